#pragma once

// A field of comparison stars on a colour locus, observed through a camera with known colour terms: per star
// the catalogue G, B, R and the instrumental g, b, r that the magnitude calculation would give, constant over
// the points. Colours b-g follow the locus b-g = slope (g-r) + offset, so G-R is a straight line in g-r too.

#include <cmath>
#include <cstdint>
#include <random>

#include "orvane/model/light_curve_model.h"

namespace testing_support {

struct ColourTruth {
    double tr = 0.12, tg = -0.08, tb = 0.21; // colour terms
    double zg = 21.3, zb = 21.9, zr = 20.7;  // zero points
    double locusSlope = 1.4, locusOffset = 0.05;
    // The coefficients the fit should find.
    double tbv() const { return 1 + tb - tg; }
    double cbvo() const { return zb - zg; }
    double tvr() const { return 1 - tr + tg * locusSlope; }
    double cvro() const { return zg - zr + tg * locusOffset; }
};

// Fills stars 1 .. stars-1 and `points` switched-on points; noise (in magnitudes) is added to the catalogue
// values with a fixed seed.
inline void MakeColourField(orvane::LightCurveModel& v, const ColourTruth& t, int stars, int points, double noise = 0,
                            std::uint32_t seed = 7) {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0, 1);
    v.m_nStars = stars;
    v.m_nPoints = points;
    v.m_bThreeColours = 1;
    for (int j = 0; j < points; ++j) v.m_dJD[j] = 2460000.3 + 0.01 * j;
    for (int i = 1; i < stars; ++i) {
        const double g = -8.0 - 0.3 * i;
        const double gr = 0.1 + 0.9 * i / stars + 0.07 * (i % 3);
        const double r = g - gr;
        const double b = g + t.locusSlope * gr + t.locusOffset;
        v.m_fInstMeanG[i] = static_cast<float>(g);
        v.m_fInstMeanB[i] = static_cast<float>(b);
        v.m_fInstMeanR[i] = static_cast<float>(r);
        for (int j = 0; j < points; ++j) {
            v.m_fInstMagG[i][j] = static_cast<float>(g);
            v.m_fInstMagB[i][j] = static_cast<float>(b);
            v.m_fInstMagR[i][j] = static_cast<float>(r);
        }
        v.m_fCompMagV[i] = static_cast<float>(g + t.zg + t.tg * (b - g) + noise * gauss(random));
        v.m_fCompMagB[i] = static_cast<float>(b + t.zb + t.tb * (b - g) + noise * gauss(random));
        v.m_fCompMagR[i] = static_cast<float>(r + t.zr + t.tr * (g - r) + noise * gauss(random));
    }
}

// Instrumental g, b, r of the variable at point j: it varies in brightness and colour along the locus.
struct ColourMagnitudes {
    double g, b, r;
};
inline ColourMagnitudes VariableInstrumental(const ColourTruth& t, int j) {
    const double g = -7.6 + 0.4 * std::sin(0.7 * j);
    const double gr = 0.55 + 0.2 * std::cos(0.3 * j);
    return {g, g + t.locusSlope * gr + t.locusOffset, g - gr};
}

// The variable's standard V, B, R at point j.
inline ColourMagnitudes VariableTruth(const ColourTruth& t, int j) {
    const ColourMagnitudes m = VariableInstrumental(t, j);
    return {m.g + t.zg + t.tg * (m.b - m.g), m.b + t.zb + t.tb * (m.b - m.g), m.r + t.zr + t.tr * (m.g - m.r)};
}

// The field of MakeColourField (noise free) as the fluxes a result file holds, with the variable in star column
// 0, for the magnitude calculation to measure; the JDs are final.
inline void MakeColourFluxField(orvane::LightCurveModel& v, const ColourTruth& t, int stars, int points) {
    MakeColourField(v, t, stars, points);
    v.m_nComputeMode = 2;
    auto flux = [](double magnitude) { return std::pow(10.0, -0.4 * magnitude); };
    for (int j = 0; j < points; ++j) {
        const ColourMagnitudes m = VariableInstrumental(t, j);
        v.m_dStarFlux[0][j] = flux(m.g);
        v.m_dStarFluxB[0][j] = flux(m.b);
        v.m_dStarFluxR[0][j] = flux(m.r);
        for (int i = 1; i < stars; ++i) {
            v.m_dStarFlux[i][j] = flux(v.m_fInstMeanG[i]);
            v.m_dStarFluxB[i][j] = flux(v.m_fInstMeanB[i]);
            v.m_dStarFluxR[i][j] = flux(v.m_fInstMeanR[i]);
        }
    }
}

} // namespace testing_support
