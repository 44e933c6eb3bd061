// Magnitude calculation of a light curve: JD of every point from its date, differential magnitudes of
// the variable and of every comparison star against the ensemble, per-star means and scatter, removal of points
// where the current comparison star is too faint, and the time and magnitude ranges of the drawing.

#include "orvane/files/magnitude.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "orvane/analysis/time_conversion.h"

namespace orvane {

namespace {

// Points measured together. The per-star planes are read star by star over a block of points, so that every
// read is a contiguous run of a few kilobytes instead of one value per plane row.
constexpr int kBlockPoints = 512;
// Below this many star-points times channels one thread measures everything.
constexpr long long kThreadedStarPoints = 1000000;

// A comparison star whose V comes out beyond these limits switches its point off.
constexpr float kAbsurdBright = -10.0f;
constexpr float kAbsurdFaint = 33.334f;

// ln 10. The decimal power goes through the natural one, which is markedly faster and agrees with it to the
// last bit or so of a double: far below the single precision of a magnitude.
constexpr double kLn10 = 2.30258509299404568402;

// 10^(-0.4 m): the brightness of a catalogue magnitude.
double BrightnessOf(float magnitude) { return std::exp(-0.4 * kLn10 * magnitude); }

// A colour term. A coefficient of 0 leaves the term out, so that a zero flux in one channel cannot spoil a
// channel that does not depend on it.
float ColourTerm(float colour, float coefficient) { return coefficient == 0.0f ? 0.0f : colour * coefficient; }

// One run of the ensemble photometry over all points, block by block.
class EnsembleMeasurement {
public:
    EnsembleMeasurement(const PhotometryInput& input, const PhotometryOutput& output, double* jd)
        : in_(input), out_(output), jd_(jd), channels_(input.threeColours ? kChannelCount : 1) {
        const std::size_t stars = static_cast<std::size_t>(in_.stars);
        for (int c = 0; c < channels_; ++c) {
            varying_[c] = in_.threeColours && Coefficient(c) != 0.0f;
            member_[c].assign(stars, 0);
            for (int k = 1; k < in_.stars; ++k) member_[c][k] = IsUsableMagnitude(in_.catalogue[c][k]);
            if (varying_[c])
                brightness_[c].assign(stars * kBlockPoints, 0.0);
            else
                PrepareConstantChannel(c);
        }
        // Without a colour correction the catalogue stays as it is.
        for (int c = 0; c < kChannelCount; ++c) {
            if (varying_[c] || !out_.correctedCatalogue[c] || !in_.catalogue[c]) continue;
            std::copy(in_.catalogue[c], in_.catalogue[c] + in_.stars, out_.correctedCatalogue[c]);
        }
    }

    // Measures the points from .. to-1, block by block; blocks start at multiples of kBlockPoints from `from`.
    PhotometryRun Run(int from, int to) {
        for (int first = from; first < to; first += kBlockPoints)
            MeasureBlock(first, std::min(kBlockPoints, to - first));
        return run_;
    }
    // Whether some point of the run was measured: then its corrected catalogue is that of its last one.
    bool MeasuredAny() const { return run_.measured > 0; }

private:
    float Coefficient(int channel) const {
        static constexpr int kOfChannel[kChannelCount] = {kTg, kTb, kTr};
        return in_.coefficients ? in_.coefficients[kOfChannel[channel]] : 0.0f;
    }
    const double* Flux(int channel, int star, int first) const { return in_.flux[channel] + star * in_.stride + first; }
    float* Plane(float* const planes[], int channel, int star, int first) const {
        return planes[channel] + star * in_.stride + first;
    }
    // The instrumental colour of a star at a point that the colour term of a channel uses: B-V for V and B,
    // V-R for R.
    float Colour(int channel, int star, int point) const {
        const float g = Plane(out_.instrumental, kChannelV, star, point)[0];
        if (channel == kChannelR) return g - Plane(out_.instrumental, kChannelR, star, point)[0];
        return Plane(out_.instrumental, kChannelB, star, point)[0] - g;
    }

    // Without a colour correction the ensemble's catalogue brightness is the same at every point.
    void PrepareConstantChannel(int c) {
        double sum = 0;
        for (int k = 1; k < in_.stars; ++k)
            if (member_[c][k]) sum += BrightnessOf(in_.catalogue[c][k]);
        ensembleTerm_[c] = MagnitudeOf(sum);
        othersTerm_[c].assign(static_cast<std::size_t>(in_.stars), 0.0f);
        for (int k = 1; k < in_.stars; ++k)
            if (member_[c][k]) othersTerm_[c][k] = MagnitudeOf(sum - BrightnessOf(in_.catalogue[c][k]));
    }

    // -2.5 log10 of the ensemble's catalogue brightness at point i of the block, and the same without star k.
    float EnsembleTerm(int c, int i) const {
        return varying_[c] ? MagnitudeOf(ensembleBrightnessAt_[c][i]) : ensembleTerm_[c];
    }
    float OthersTerm(int c, int k, int i) const {
        if (!varying_[c]) return othersTerm_[c][k];
        return MagnitudeOf(ensembleBrightnessAt_[c][i] - brightness_[c][k * kBlockPoints + i]);
    }

    void MeasureBlock(int first, int count) {
        int last = -1;
        for (int i = 0; i < count; ++i) {
            active_[i] = jd_[first + i] >= 0;
            negativeFlux_[i] = dataError_[i] = switchOff_[i] = 0;
            if (active_[i]) last = i;
        }
        if (last < 0) return;

        for (int c = 0; c < channels_; ++c)
            for (int i = 0; i < count; ++i) ensembleFlux_[c][i] = ensembleBrightnessAt_[c][i] = 0;
        for (int k = 0; k < in_.stars; ++k) PrepareStar(k, first, count, last);
        for (int k = 0; k < in_.stars; ++k) MeasureStar(k, first, count);

        for (int i = 0; i < count; ++i) {
            if (!active_[i]) continue;
            ++run_.measured;
            run_.negativeFluxPoints += negativeFlux_[i];
            run_.dataErrorPoints += dataError_[i];
            if (switchOff_[i]) {
                double& t = jd_[first + i];
                t = t > 0 ? -t : -1.0; // negated, so that switching it on again restores its time
                ++run_.switchedOffPoints;
            }
        }
    }

    // Star k's share of the block's preparation: its instrumental magnitudes (three colours), its catalogue
    // corrected by its colour at each point, and its flux and catalogue brightness added to the ensemble sums.
    void PrepareStar(int k, int first, int count, int last) {
        if (in_.threeColours)
            for (int c = 0; c < kChannelCount; ++c) {
                const double* flux = Flux(c, k, first);
                float* instrumental = Plane(out_.instrumental, c, k, first);
                for (int i = 0; i < count; ++i)
                    if (active_[i]) instrumental[i] = MagnitudeOf(flux[i]);
            }
        for (int c = 0; c < channels_; ++c) {
            if (varying_[c]) CorrectCatalogue(k, c, first, count, last);
            if (!member_[c][k]) continue;
            const double* flux = Flux(c, k, first);
            for (int i = 0; i < count; ++i) {
                if (!active_[i]) continue;
                ensembleFlux_[c][i] += flux[i]; // a negative flux is reported, and summed all the same
                if (c == kChannelV && flux[i] < 0) negativeFlux_[i] = 1;
            }
        }
    }

    // The catalogue magnitude of star k corrected by its colour at each point; for a star of the ensemble its
    // brightness, added to the ensemble's.
    void CorrectCatalogue(int k, int c, int first, int count, int last) {
        const float coefficient = Coefficient(c);
        if (out_.correctedCatalogue[c])
            out_.correctedCatalogue[c][k] = in_.catalogue[c][k] - ColourTerm(Colour(c, k, first + last), coefficient);
        if (!member_[c][k]) return;
        double* brightness = &brightness_[c][k * kBlockPoints];
        for (int i = 0; i < count; ++i) {
            if (!active_[i]) continue;
            brightness[i] = BrightnessOf(in_.catalogue[c][k] - ColourTerm(Colour(c, k, first + i), coefficient));
            ensembleBrightnessAt_[c][i] += brightness[i];
        }
    }

    // Star k at every active point of the block: its magnitude in each channel, then the colour terms, and for
    // a comparison star the check of its V.
    void MeasureStar(int k, int first, int count) {
        for (int c = 0; c < kChannelCount; ++c) {
            std::fill_n(magnitude_[c], count, kNoMagnitude);
            std::fill_n(missing_[c], count, 1);
        }
        for (int c = 0; c < channels_; ++c) MeasureChannel(k, c, first, count);
        for (int i = 0; i < count; ++i) {
            if (!active_[i]) continue;
            float magnitude[kChannelCount];
            bool missing[kChannelCount];
            for (int c = 0; c < kChannelCount; ++c) {
                magnitude[c] = magnitude_[c][i];
                missing[c] = missing_[c][i];
            }
            if (in_.threeColours) AddColourTerms(k, first + i, magnitude, missing);
            if (k > 0 && !missing[kChannelV] &&
                (magnitude[kChannelV] < kAbsurdBright || magnitude[kChannelV] > kAbsurdFaint))
                switchOff_[i] = 1;
            Store(k, first + i, magnitude);
        }
    }

    // Star k in one channel over the block. A star of the ensemble is measured against the others; the variable
    // and the comparison stars outside the ensemble against the whole ensemble. The logarithms are taken in a
    // loop of their own, where they overlap.
    void MeasureChannel(int k, int c, int first, int count) {
        const double* flux = Flux(c, k, first);
        const double* ensemble = ensembleFlux_[c];
        float* magnitude = magnitude_[c];
        unsigned char* missing = missing_[c];
        if (k > 0 && member_[c][k]) {
            for (int i = 0; i < count; ++i) {
                if (!active_[i]) continue;
                const float rest = static_cast<float>(ensemble[i] - flux[i]);
                if (rest == 0.0f) continue; // it is the whole ensemble: nothing to compare with
                if (flux[i] > ensemble[i]) {
                    dataError_[i] = 1;
                    continue;
                }
                quotient_[i] = static_cast<float>(flux[i]) / rest; // in single precision
                missing[i] = 0;
            }
            for (int i = 0; i < count; ++i)
                if (!missing[i]) magnitude[i] = MagnitudeOf(quotient_[i]) + OthersTerm(c, k, i);
        } else {
            for (int i = 0; i < count; ++i) {
                if (!active_[i]) continue;
                quotient_[i] = static_cast<double>(static_cast<float>(flux[i])) / ensemble[i];
                missing[i] = 0;
            }
            for (int i = 0; i < count; ++i)
                if (!missing[i]) magnitude[i] = MagnitudeOf(quotient_[i]) + EnsembleTerm(c, i);
        }
    }

    void AddColourTerms(int k, int point, float magnitude[], const bool missing[]) const {
        const float* t = in_.coefficients;
        const float bv = Colour(kChannelV, k, point);
        const float vr = Colour(kChannelR, k, point);
        if (!missing[kChannelV]) magnitude[kChannelV] += ColourTerm(bv, t[kTg]);
        if (!missing[kChannelB]) magnitude[kChannelB] += ColourTerm(bv, t[kTb]);
        if (!missing[kChannelR]) magnitude[kChannelR] += ColourTerm(vr, t[kTr]);
        if (in_.useTbvTvr) {
            if (missing[kChannelV]) {
                magnitude[kChannelB] = magnitude[kChannelR] = kNoMagnitude;
            } else {
                magnitude[kChannelB] = magnitude[kChannelV] + ColourTerm(bv, t[kTbv]) + t[kCbvo];
                magnitude[kChannelR] = magnitude[kChannelV] - ColourTerm(vr, t[kTvr]) - t[kCvro];
            }
        }
    }

    void Store(int k, int point, const float magnitude[]) {
        if (k == 0) {
            // Row 0 of the star magnitudes repeats the variable's curve.
            for (int c = 0; c < kChannelCount; ++c) {
                if (!out_.variable[c]) continue;
                if (c < channels_) out_.variable[c][point] = magnitude[c];
                if (out_.starMagnitude[c]) Plane(out_.starMagnitude, c, 0, point)[0] = out_.variable[c][point];
            }
            return;
        }
        for (int c = 0; c < kChannelCount; ++c)
            if (out_.starMagnitude[c]) Plane(out_.starMagnitude, c, k, point)[0] = magnitude[c];
    }

    const PhotometryInput& in_;
    const PhotometryOutput out_; // a copy: each run may write its own corrected catalogue
    double* jd_;
    const int channels_; // 1 (V) or 3
    PhotometryRun run_;

    // Per channel: whether each star belongs to the ensemble, and whether the catalogue changes per point.
    std::vector<unsigned char> member_[kChannelCount];
    bool varying_[kChannelCount] = {};
    // Channels without colour correction: the magnitude of the ensemble's catalogue brightness, and per star of
    // the ensemble that of the others.
    float ensembleTerm_[kChannelCount] = {};
    std::vector<float> othersTerm_[kChannelCount];
    // Channels with colour correction: each ensemble star's catalogue brightness per point of the block.
    std::vector<double> brightness_[kChannelCount];

    // Per point of the block.
    double ensembleFlux_[kChannelCount][kBlockPoints] = {};
    double ensembleBrightnessAt_[kChannelCount][kBlockPoints] = {};
    double quotient_[kBlockPoints] = {};
    float magnitude_[kChannelCount][kBlockPoints] = {};
    unsigned char missing_[kChannelCount][kBlockPoints] = {};
    unsigned char active_[kBlockPoints] = {};
    unsigned char negativeFlux_[kBlockPoints] = {};
    unsigned char dataError_[kBlockPoints] = {};
    unsigned char switchOff_[kBlockPoints] = {};
};

} // namespace

bool IsSummerTime(int year, int month, int day) {
    if (month == 3) return day >= 31 - DayOfWeek(year, 3, 31);       // from the last Sunday of March
    if (month == 10) return day <= 31 - DayOfWeek(year, 10, 31) - 1; // to the day before the last Sunday
    return month >= 4 && month <= 9;
}

int DayOfWeek(int year, int month, int day) {
    static constexpr int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 1 || month > 12) return -1;
    // Wide arithmetic: a garbled year of a data row may lie anywhere in the int range.
    long long y = year;
    if (month < 3) --y;
    const long long sum = y + y / 4 - y / 100 + y / 400 + kMonthOffset[month - 1] + day;
    return static_cast<int>((sum % 7 + 7) % 7);
}

PhotometryRun MeasureMagnitudes(const PhotometryInput& input, const PhotometryOutput& output, double* jd) {
    if (input.stars < 1 || input.points < 1 || !jd) return {};
    const int channels = input.threeColours ? kChannelCount : 1;
    for (int c = 0; c < channels; ++c)
        if (!input.flux[c] || !input.catalogue[c]) return {};
    if (input.threeColours && (!input.coefficients || !output.instrumental[kChannelV] ||
                               !output.instrumental[kChannelB] || !output.instrumental[kChannelR]))
        return {};
    // The points are shared out in runs of whole blocks over the hardware threads; every point is measured
    // alone, so each run writes only its own points. The corrected catalogue, which the last point measured
    // leaves, is kept per run and taken from the last run that measured a point.
    const long long work = static_cast<long long>(input.points) * input.stars * channels;
    const int blocks = (input.points + kBlockPoints - 1) / kBlockPoints;
    const int runs =
        work < kThreadedStarPoints ? 1 : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, blocks);
    std::vector<std::vector<float>> corrected(static_cast<std::size_t>(runs) * kChannelCount);
    std::vector<std::unique_ptr<EnsembleMeasurement>> measurements;
    for (int run = 0; run < runs; ++run) {
        PhotometryOutput own = output;
        for (int c = 0; c < kChannelCount; ++c) {
            if (!output.correctedCatalogue[c]) continue;
            std::vector<float>& copy = corrected[static_cast<std::size_t>(run) * kChannelCount + c];
            copy.assign(output.correctedCatalogue[c], output.correctedCatalogue[c] + input.stars);
            own.correctedCatalogue[c] = copy.data();
        }
        // The block buffers are a few dozen kilobytes: on the heap, once per run.
        measurements.push_back(std::make_unique<EnsembleMeasurement>(input, own, jd));
    }
    std::vector<PhotometryRun> results(static_cast<std::size_t>(runs));
    const auto measure = [&](int run) {
        const int from = std::min(input.points, run * blocks / runs * kBlockPoints);
        const int to = std::min(input.points, (run + 1) * blocks / runs * kBlockPoints);
        results[static_cast<std::size_t>(run)] = measurements[static_cast<std::size_t>(run)]->Run(from, to);
    };
    {
        std::vector<std::jthread> workers;
        for (int run = 1; run < runs; ++run) workers.emplace_back(measure, run);
        measure(0);
    }
    PhotometryRun total;
    int last = 0;
    for (int run = 0; run < runs; ++run) {
        const PhotometryRun& r = results[static_cast<std::size_t>(run)];
        total.measured += r.measured;
        total.negativeFluxPoints += r.negativeFluxPoints;
        total.dataErrorPoints += r.dataErrorPoints;
        total.switchedOffPoints += r.switchedOffPoints;
        if (measurements[static_cast<std::size_t>(run)]->MeasuredAny()) last = run;
    }
    for (int c = 0; c < kChannelCount; ++c) {
        const std::vector<float>& copy = corrected[static_cast<std::size_t>(last) * kChannelCount + c];
        if (output.correctedCatalogue[c]) std::copy(copy.begin(), copy.end(), output.correctedCatalogue[c]);
    }
    return total;
}

MagnitudeStatistics MagnitudeStatisticsOf(const float* magnitudes, const double* jd, int points) {
    double sum = 0;
    int count = 0;
    for (int p = 0; p < points; ++p)
        if (jd[p] > 0 && IsUsableMagnitude(magnitudes[p])) {
            sum += magnitudes[p];
            ++count;
        }
    if (count == 0) return {};
    const double mean = sum / count;
    if (count < 2) return {static_cast<float>(mean), 0.0f};
    double squares = 0;
    for (int p = 0; p < points; ++p)
        if (jd[p] > 0 && IsUsableMagnitude(magnitudes[p])) squares += (magnitudes[p] - mean) * (magnitudes[p] - mean);
    return {static_cast<float>(mean), static_cast<float>(std::sqrt(squares / (count - 1)))};
}

PhotometryInput PhotometryOf(LightCurveModel& v, int stars, int points) {
    PhotometryInput in;
    in.stars = stars;
    in.points = points;
    in.stride = kMaxPoints;
    in.flux[kChannelV] = v.m_dStarFlux[0];
    in.flux[kChannelB] = v.m_dStarFluxB[0];
    in.flux[kChannelR] = v.m_dStarFluxR[0];
    in.catalogue[kChannelV] = v.m_fCompMagV;
    in.catalogue[kChannelB] = v.m_fCompMagB;
    in.catalogue[kChannelR] = v.m_fCompMagR;
    in.threeColours = v.m_bThreeColours != 0;
    in.coefficients = v.m_fTrans;
    in.useTbvTvr = v.m_bUseTbvTvr != 0;
    return in;
}

PhotometryOutput MagnitudesOf(LightCurveModel& v) {
    PhotometryOutput out;
    out.variable[kChannelV] = v.m_fMag;
    out.variable[kChannelB] = v.m_fMagB;
    out.variable[kChannelR] = v.m_fMagR;
    out.starMagnitude[kChannelV] = v.m_fStarMag[0];
    out.starMagnitude[kChannelB] = v.m_fStarMagB[0];
    out.starMagnitude[kChannelR] = v.m_fStarMagR[0];
    out.instrumental[kChannelV] = v.m_fInstMagG[0];
    out.instrumental[kChannelB] = v.m_fInstMagB[0];
    out.instrumental[kChannelR] = v.m_fInstMagR[0];
    out.correctedCatalogue[kChannelV] = v.m_fCompMagCorrV;
    out.correctedCatalogue[kChannelB] = v.m_fCompMagCorrB;
    out.correctedCatalogue[kChannelR] = v.m_fCompMagCorrR;
    return out;
}

} // namespace orvane
