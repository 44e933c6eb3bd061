#pragma once

// Differential photometry of a light curve against an ensemble of comparison stars. These functions know
// nothing of windows or hosts: they work on plain arrays and the light-curve model, so the light-curve window,
// the tests and the benchmarks call them alike.

#include <cmath>
#include <cstddef>

#include "orvane/model/light_curve_model.h"

namespace orvane {

// -2.5 log10(x): the logarithm in double precision, rounded to single precision before it is scaled. The
// decimal logarithm goes through the natural one (times log10 e), which is markedly faster and agrees with it
// to the last bit or so of a double: far below the single precision of a magnitude.
inline float MagnitudeOf(double x) { return -2.5f * static_cast<float>(std::log(x) * 0.43429448190325182765); }

// -0.4 ln 10. The decimal power goes through the natural one, which is markedly faster and agrees with it to the
// last bit or so of a double: far below the single precision of a magnitude.
inline constexpr double kBrightnessScale = -0.4 * 2.30258509299404568402;

// 10^(-0.4 m): the brightness of a catalogue magnitude.
inline double BrightnessOf(float magnitude) { return std::exp(kBrightnessScale * magnitude); }

// Colour channels: V (green), B (blue), R (red).
enum PhotometryChannel { kChannelV = 0, kChannelB = 1, kChannelR = 2, kChannelCount = 3 };

// Positions of the colour transformation coefficients.
enum ColourCoefficient { kTr = 0, kTg, kTb, kTbv, kTvr, kCbvo, kCvro, kColourCoefficientCount };

// What the measurement reads. Per-star planes are star-major: star k's value at point p is at k * stride + p.
struct PhotometryInput {
    int stars = 0;                 // star columns; column 0 is the variable, the others are comparison stars
    int ensembleStars = kMaxStars; // comparison stars from this column on are measured, but out of the ensemble
    int points = 0;                // points 0 .. points-1
    std::ptrdiff_t stride = 0;
    const double* flux[kChannelCount] = {};     // fluxes per star and point (B and R only with three colours)
    const float* catalogue[kChannelCount] = {}; // catalogue magnitudes per star; not usable: none
    bool threeColours = false;                  // without: only channel V is measured
    const float* coefficients = nullptr;        // kColourCoefficientCount values (three colours only)
    bool useTbvTvr = false;                     // B and R from V with Tbv, Tvr, Cbvo, Cvro
};

// Where the measurement writes.
struct PhotometryOutput {
    float* variable[kChannelCount] = {};           // the variable's magnitude per point
    float* starMagnitude[kChannelCount] = {};      // per star and point, laid out like the fluxes; row 0 = variable
    float* instrumental[kChannelCount] = {};       // -2.5 log10(flux) per star and point (three colours only)
    float* correctedCatalogue[kChannelCount] = {}; // per star: catalogue after the colour correction of the last
                                                   // point measured
};

struct PhotometryRun {
    int measured = 0;           // points that got magnitudes
    int negativeFluxPoints = 0; // points where a star of the V ensemble had a negative flux
    int dataErrorPoints = 0;    // points where an ensemble star's flux exceeded the whole ensemble's
    int switchedOffPoints = 0;  // points switched off because a comparison star's V was absurd
};

// Whether some comparison star (columns 1 .. stars-1) has a catalogue magnitude of a channel other than 0: then a
// 0 is no magnitude, as in star files and the settings. Files of instrumental magnitudes give none, and their
// stars take part in the ensemble with 0: the magnitudes are then differences to the ensemble.
inline bool CatalogueGiven(const float* catalogue, int stars) {
    for (int k = 1; k < stars; ++k)
        if (IsUsableMagnitude(catalogue[k]) && catalogue[k] != 0.0f) return true;
    return false;
}

// Whether a comparison star of this catalogue magnitude takes part in the ensemble of its channel.
inline bool InEnsemble(float catalogue, bool catalogueGiven) {
    return IsUsableMagnitude(catalogue) && (catalogue != 0.0f || !catalogueGiven);
}

// Measures every point whose JD is not negative. The variable is measured against the summed flux and the
// summed catalogue brightness of the ensemble: the comparison stars with a catalogue magnitude of that channel
// (InEnsemble).
// A star of the ensemble is measured against the ensemble without itself (kNoMagnitude when it is the
// whole ensemble, or brighter than it), any other comparison star against the whole ensemble. With three colours
// the catalogue magnitudes are corrected by each star's instrumental colour at each point and the colour terms
// added to the results. A comparison star whose V comes out below -10 or above 33.334 switches its point off
// (the JD is negated). Magnitudes are single precision; the logarithms are taken in double precision. A zero or
// negative flux gives a magnitude that is not finite. In one-colour data the B and R rows of the comparison
// stars get kNoMagnitude. Needs the V planes, and with three colours the B and R planes, the instrumental
// planes and the coefficients; without them it measures nothing. Nothing is allocated per point.
PhotometryRun MeasureMagnitudes(const PhotometryInput& input, const PhotometryOutput& output, double* jd);

// The measurement's input and output over the planes of a light-curve model: its fluxes, catalogue magnitudes
// and coefficients in, its magnitude planes out.
PhotometryInput PhotometryOf(LightCurveModel& v, int stars, int points);
PhotometryOutput MagnitudesOf(LightCurveModel& v);

} // namespace orvane
