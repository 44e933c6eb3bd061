// Differential photometry of a light curve: the magnitudes of the variable and of every comparison star
// against the ensemble of the comparison stars, block by block and shared out over the cores, and the
// measurement's input and output over the planes of a light-curve model.

#include "orvane/files/magnitude.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "orvane/files/magnitude_math.h"
#include "platform/side_by_side.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orvane {

namespace {

// Points measured together. The per-star planes are read star by star over a block of points, so that every
// read is a contiguous run of a few kilobytes instead of one value per plane row.
constexpr int kBlockPoints = 128;
// Below this many star-points times channels one thread measures everything.
constexpr long long kThreadedStarPoints = 1000000;

// A comparison star whose V comes out beyond these limits switches its point off.
constexpr float kAbsurdBright = -10.0f;
constexpr float kAbsurdFaint = 33.334f;

// A colour term. A coefficient of 0 leaves the term out, so that a zero flux in one channel cannot spoil a
// channel that does not depend on it.
float ColourTerm(float colour, float coefficient) { return coefficient == 0.0f ? 0.0f : colour * coefficient; }

// How far the ensemble's catalogue brightness summed from approximate brightnesses may lie from the exact sum,
// relative: each brightness within kBrightnessUncertainty, and the roundings of the additions of both sums (at
// most 2^-53 of the sum each), with a margin.
double EnsembleUncertainty(int stars) { return 2 * kBrightnessUncertainty + stars * 0x1p-51; }

// The loops over a block, as plain functions of their arrays, built also for AVX2 (chosen when the processor has
// it). They have no branches: what they work out for a switched-off point is passed over or written back as it
// was. AVX2 without FMA rounds every operation as the plain build does, so both give the same bits.
#if defined(__x86_64__) && !defined(__clang__)
#define BLOCK_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define BLOCK_LOOP
#endif

BLOCK_LOOP void TakeWhereOn(float* to, const float* from, const unsigned char* on, int n) {
    for (int i = 0; i < n; ++i) to[i] = on[i] ? from[i] : to[i];
}

// The values of the points that are on; when all are, without reading what they replace.
void Take(float* to, const float* from, const unsigned char* on, bool allOn, int n) {
    if (allOn)
        std::copy_n(from, n, to);
    else
        TakeWhereOn(to, from, on, n);
}

// Adding 0 leaves a sum as it was.
BLOCK_LOOP void AddWhereOn(double* sum, const double* add, const unsigned char* on, int n) {
    for (int i = 0; i < n; ++i) sum[i] += on[i] ? add[i] : 0.0;
}

BLOCK_LOOP void AddAll(double* __restrict sum, const double* __restrict add, int n) {
    for (int i = 0; i < n; ++i) sum[i] += add[i];
}

// The values of the points that are on added; when all are, without looking.
void Add(double* sum, const double* add, const unsigned char* on, bool allOn, int n) {
    if (allOn)
        AddAll(sum, add, n);
    else
        AddWhereOn(sum, add, on, n);
}

BLOCK_LOOP void MarkNegative(unsigned char* flag, const double* flux, const unsigned char* on, int n) {
    for (int i = 0; i < n; ++i) flag[i] |= on[i] & (flux[i] < 0);
}

// catalogue - (a - b) coefficient: a catalogue magnitude corrected by a colour a - b.
BLOCK_LOOP void CorrectByColour(float* out, float catalogue, float coefficient, const float* a, const float* b, int n) {
    for (int i = 0; i < n; ++i) out[i] = catalogue - (a[i] - b[i]) * coefficient;
}

// A star of the ensemble against the others: equal to the ensemble it has nothing to compare with; beyond it,
// the data are wrong. The quotient in single precision; where nothing is measured a value of no interest.
void QuotientsAgainstOthersPlain(double* quotient, unsigned char* missing, unsigned char* dataError, const double* flux,
                                 const double* ensemble, const unsigned char* on, int n) {
    for (int i = 0; i < n; ++i) {
        const double f = flux[i], e = ensemble[i];
        const float rest = static_cast<float>(e - f);
        const unsigned char some = rest != 0.0f;
        const unsigned char beyond = some & (f > e);
        const unsigned char measured = on[i] & some & (beyond ^ 1);
        dataError[i] |= on[i] & beyond;
        const float q = static_cast<float>(f) / rest;
        quotient[i] = measured ? q : 2.0;
        missing[i] = measured ^ 1;
    }
}

#if defined(__x86_64__)

// Four 0/-1 lanes of 32 bits as four bytes of 0/1.
__attribute__((target("avx2"), always_inline)) inline void StoreFlags(unsigned char* to, __m128i lanes) {
    const __m128i low = _mm_shuffle_epi8(_mm_and_si128(lanes, _mm_set1_epi32(1)),
                                         _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
    const int bytes = _mm_cvtsi128_si32(low);
    std::memcpy(to, &bytes, 4);
}

__attribute__((target("avx2"), always_inline)) inline __m128i LoadFlags(const unsigned char* from) {
    int bytes;
    std::memcpy(&bytes, from, 4);
    return _mm_cmpgt_epi32(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bytes)), _mm_setzero_si128());
}

// The same four points at a time; the compiler does not run the plain loop on several points.
__attribute__((target("avx2"))) void QuotientsAgainstOthersAvx2(double* quotient, unsigned char* missing,
                                                                unsigned char* dataError, const double* flux,
                                                                const double* ensemble, const unsigned char* on,
                                                                int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d f = _mm256_loadu_pd(flux + i), e = _mm256_loadu_pd(ensemble + i);
        const __m128 rest = _mm256_cvtpd_ps(_mm256_sub_pd(e, f));
        const __m128i some = _mm_castps_si128(_mm_cmp_ps(rest, _mm_setzero_ps(), _CMP_NEQ_UQ));
        // The comparison's 64-bit lanes narrowed to 32 bits.
        const __m128i greater = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
            _mm256_castpd_si256(_mm256_cmp_pd(f, e, _CMP_GT_OQ)), _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7)));
        const __m128i active = LoadFlags(on + i);
        const __m128i beyond = _mm_and_si128(some, greater);
        const __m128i measured = _mm_andnot_si128(beyond, _mm_and_si128(active, some));
        StoreFlags(dataError + i, _mm_or_si128(LoadFlags(dataError + i), _mm_and_si128(active, beyond)));
        const __m128 q = _mm_div_ps(_mm256_cvtpd_ps(f), rest);
        _mm256_storeu_pd(quotient + i, _mm256_blendv_pd(_mm256_set1_pd(2.0), _mm256_cvtps_pd(q),
                                                        _mm256_castsi256_pd(_mm256_cvtepi32_epi64(measured))));
        StoreFlags(missing + i, _mm_xor_si128(measured, _mm_set1_epi32(-1)));
    }
    QuotientsAgainstOthersPlain(quotient + i, missing + i, dataError + i, flux + i, ensemble + i, on + i, n - i);
}

// The same eight points at a time.
__attribute__((target("avx512f,avx512dq,avx512vl,avx512bw"))) void
QuotientsAgainstOthersAvx512(double* quotient, unsigned char* missing, unsigned char* dataError, const double* flux,
                             const double* ensemble, const unsigned char* on, int n) {
    for (int i = 0; i < n; i += 8) {
        const __mmask8 lanes = n - i >= 8 ? 0xff : static_cast<__mmask8>((1u << (n - i)) - 1);
        const __m512d f = _mm512_maskz_loadu_pd(lanes, flux + i), e = _mm512_maskz_loadu_pd(lanes, ensemble + i);
        const __m256 rest = _mm512_maskz_cvtpd_ps(0xff, _mm512_sub_pd(e, f));
        const __mmask8 some = _mm256_cmp_ps_mask(rest, _mm256_setzero_ps(), _CMP_NEQ_UQ);
        const __mmask8 beyond = some & _mm512_cmp_pd_mask(f, e, _CMP_GT_OQ);
        const __m128i onBytes = _mm_maskz_loadu_epi8(lanes, on + i);
        const __mmask8 active = static_cast<__mmask8>(_mm_test_epi8_mask(onBytes, onBytes));
        const __mmask8 measured = active & some & static_cast<__mmask8>(~beyond);
        // A data error marks its point; the others keep their marks.
        _mm_mask_storeu_epi8(dataError + i, active & beyond, _mm_set1_epi8(1));
        const __m256 q = _mm256_div_ps(_mm512_maskz_cvtpd_ps(0xff, f), rest);
        _mm512_mask_storeu_pd(quotient + i, lanes,
                              _mm512_mask_blend_pd(measured, _mm512_set1_pd(2.0), _mm512_maskz_cvtps_pd(0xff, q)));
        _mm_mask_storeu_epi8(missing + i, lanes, _mm_maskz_set1_epi8(static_cast<__mmask8>(~measured), 1));
    }
}

#endif

void QuotientsAgainstOthers(double* quotient, unsigned char* missing, unsigned char* dataError, const double* flux,
                            const double* ensemble, const unsigned char* on, int n) {
    // The way of the magnitude functions, so that tests take each.
#if defined(__x86_64__)
    const MathPath path = CurrentMathPath();
    if (path == MathPath::kAvx512)
        return QuotientsAgainstOthersAvx512(quotient, missing, dataError, flux, ensemble, on, n);
    if (path == MathPath::kAvx2) return QuotientsAgainstOthersAvx2(quotient, missing, dataError, flux, ensemble, on, n);
#endif
    QuotientsAgainstOthersPlain(quotient, missing, dataError, flux, ensemble, on, n);
}

BLOCK_LOOP void QuotientsAgainstAll(double* quotient, unsigned char* missing, const double* flux,
                                    const double* ensemble, const unsigned char* on, int n) {
    for (int i = 0; i < n; ++i) {
        const double q = static_cast<double>(static_cast<float>(flux[i])) / ensemble[i];
        quotient[i] = on[i] ? q : 2.0;
        missing[i] = !on[i];
    }
}

// The ensemble's brightness without one star, and its uncertainty relative to it: the sum's, the star's own and
// the rounding of the difference. Where the star holds at most half the sum, the rest is at least the other
// half, which bounds the uncertainty by a constant; only a star brighter than that needs the quotient.
BLOCK_LOOP void RestOfEnsemble(double* rest, double* uncertainty, const double* sum, const double* own,
                               double sumUncertainty, int n) {
    const double bounded = (2 * sumUncertainty + kBrightnessUncertainty) * (1 + 0x1p-40) + 0x1p-52;
    unsigned char brighter = 0;
    for (int i = 0; i < n; ++i) {
        const double r = sum[i] - own[i];
        rest[i] = r;
        const bool half = own[i] <= 0.5 * sum[i];
        uncertainty[i] = r > 0 && half ? bounded : 1.0;
        brighter |= (r > 0) & !half;
    }
    if (!brighter) return;
    for (int i = 0; i < n; ++i) {
        const double r = rest[i];
        if (r > 0 && !(own[i] <= 0.5 * sum[i]))
            uncertainty[i] = (sumUncertainty * sum[i] + kBrightnessUncertainty * own[i]) / r + 0x1p-52;
    }
}

BLOCK_LOOP void AddTerms(float* magnitude, const float* a, const float* b, const unsigned char* missing, int n) {
    for (int i = 0; i < n; ++i) magnitude[i] = missing[i] ? kNoMagnitude : a[i] + b[i];
}

// A colour term a - b times a coefficient added to the magnitudes that are not missing; a coefficient of 0
// adds 0.
BLOCK_LOOP void AddColourTerm(float* __restrict magnitude, const unsigned char* __restrict missing,
                              const float* __restrict a, const float* __restrict b, float coefficient, int n) {
    if (coefficient == 0.0f) {
        for (int i = 0; i < n; ++i) magnitude[i] = missing[i] ? magnitude[i] : magnitude[i] + 0.0f;
        return;
    }
    for (int i = 0; i < n; ++i) {
        const float term = (a[i] - b[i]) * coefficient;
        magnitude[i] = missing[i] ? magnitude[i] : magnitude[i] + term;
    }
}

// B or R from V with a colour a - b times a coefficient (0: none) and a zero point: v + term + zero, or with
// `subtract` v - term - zero.
BLOCK_LOOP void ColourFromV(float* __restrict out, const float* __restrict v, const unsigned char* __restrict noV,
                            const float* __restrict a, const float* __restrict b, float coefficient, float zero,
                            bool subtract, int n) {
    for (int i = 0; i < n; ++i) {
        const float term = coefficient == 0.0f ? 0.0f : (a[i] - b[i]) * coefficient;
        const float m = subtract ? v[i] - term - zero : v[i] + term + zero;
        out[i] = noV[i] ? kNoMagnitude : m;
    }
}

BLOCK_LOOP void MarkAbsurd(unsigned char* switchOff, const float* v, const unsigned char* missing,
                           const unsigned char* on, int n) {
    for (int i = 0; i < n; ++i) switchOff[i] |= on[i] & !missing[i] & ((v[i] < kAbsurdBright) | (v[i] > kAbsurdFaint));
}

// One run of the ensemble photometry over all points, block by block. The logarithms and powers of a block go
// through MagnitudesOf and BrightnessesOf many at a time; a magnitude they cannot settle is calculated exactly,
// from the exact brightnesses of its point.
class EnsembleMeasurement {
public:
    EnsembleMeasurement(const PhotometryInput& input, const PhotometryOutput& output, double* jd)
        : in_(input), out_(output), jd_(jd), channels_(input.threeColours ? kChannelCount : 1) {
        const std::size_t stars = static_cast<std::size_t>(in_.stars);
        for (int c = 0; c < channels_; ++c) {
            varying_[c] = in_.threeColours && Coefficient(c) != 0.0f;
            member_[c].assign(stars, 0);
            const bool given = CatalogueGiven(in_.catalogue[c], std::min(in_.stars, in_.ensembleStars));
            for (int k = 1; k < in_.stars; ++k)
                member_[c][k] = k < in_.ensembleStars && InEnsemble(in_.catalogue[c][k], given);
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
    // Star k's catalogue magnitude corrected by its colour at a point.
    float CorrectedCatalogue(int c, int k, int point) const {
        return in_.catalogue[c][k] - ColourTerm(Colour(c, k, point), Coefficient(c));
    }

    // Without a colour correction the ensemble's catalogue brightness is the same at every point.
    void PrepareConstantChannel(int c) {
        double sum = 0;
        for (int k = 1; k < in_.stars; ++k)
            if (member_[c][k]) sum += BrightnessOf(in_.catalogue[c][k]);
        const float term = MagnitudeOf(sum);
        ensembleTerm_[c].assign(kBlockPoints, term);
        othersTerm_[c].assign(static_cast<std::size_t>(in_.stars), 0.0f);
        for (int k = 1; k < in_.stars; ++k)
            if (member_[c][k]) othersTerm_[c][k] = MagnitudeOf(sum - BrightnessOf(in_.catalogue[c][k]));
    }

    // The exact catalogue brightness of the ensemble at point i of the block (first at `first`), summed as the
    // approximate one is; once per point and channel.
    double ExactEnsembleBrightness(int c, int first, int i) {
        if (!exactKnown_[c][i]) {
            double sum = 0;
            for (int k = 1; k < in_.stars; ++k)
                if (member_[c][k]) sum += BrightnessOf(CorrectedCatalogue(c, k, first + i));
            exactEnsemble_[c][i] = sum;
            exactKnown_[c][i] = 1;
        }
        return exactEnsemble_[c][i];
    }

    void MeasureBlock(int first, int count) {
        int last = -1;
        for (int i = 0; i < count; ++i) {
            active_[i] = jd_[first + i] >= 0;
            negativeFlux_[i] = dataError_[i] = switchOff_[i] = 0;
            if (active_[i]) last = i;
        }
        if (last < 0) return;
        allActive_ = std::count(active_, active_ + count, 1) == count;

        for (int c = 0; c < channels_; ++c)
            for (int i = 0; i < count; ++i) {
                ensembleFlux_[c][i] = ensembleBrightnessAt_[c][i] = 0;
                exactKnown_[c][i] = 0;
            }
        for (int k = 0; k < in_.stars; ++k) PrepareStar(k, first, count, last);
        for (int c = 0; c < channels_; ++c)
            if (varying_[c]) PrepareEnsembleTerm(c, first, count);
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
        // The star's fluxes of the next block are asked for now: the rows of many stars at once are more
        // streams than the processor follows by itself.
        for (int c = 0; c < channels_; ++c)
            for (int i = kBlockPoints; i < 2 * kBlockPoints; i += 8) __builtin_prefetch(Flux(c, k, first + i));
        if (in_.threeColours)
            for (int c = 0; c < kChannelCount; ++c) {
                // A switched-off point keeps what it held.
                float* instrumental = Plane(out_.instrumental, c, k, first);
                if (allActive_) {
                    MagnitudesOf(Flux(c, k, first), nullptr, instrumental, nullptr, count);
                } else {
                    MagnitudesOf(Flux(c, k, first), nullptr, scratch_, nullptr, count);
                    TakeWhereOn(instrumental, scratch_, active_, count);
                }
            }
        for (int c = 0; c < channels_; ++c) {
            if (varying_[c]) CorrectCatalogue(k, c, first, count, last);
            if (!member_[c][k]) continue;
            const double* flux = Flux(c, k, first);
            // A negative flux is reported, and summed all the same. Adding 0 leaves a sum as it was.
            Add(ensembleFlux_[c], flux, active_, allActive_, count);
            if (c == kChannelV) MarkNegative(negativeFlux_, flux, active_, count);
        }
    }

    // The catalogue magnitude of star k corrected by its colour at each point; for a star of the ensemble its
    // brightness, added to the ensemble's.
    void CorrectCatalogue(int k, int c, int first, int count, int last) {
        if (out_.correctedCatalogue[c]) out_.correctedCatalogue[c][k] = CorrectedCatalogue(c, k, first + last);
        if (!member_[c][k]) return;
        const float* g = Plane(out_.instrumental, kChannelV, k, first);
        const float* other = Plane(out_.instrumental, c == kChannelR ? kChannelR : kChannelB, k, first);
        // The colour as Colour() forms it: b - g, or g - r for R.
        if (c == kChannelR)
            CorrectByColour(scratch_, in_.catalogue[c][k], Coefficient(c), g, other, count);
        else
            CorrectByColour(scratch_, in_.catalogue[c][k], Coefficient(c), other, g, count);
        double* brightness = &brightness_[c][k * kBlockPoints];
        BrightnessesOf(scratch_, brightness, count);
        Add(ensembleBrightnessAt_[c], brightness, active_, allActive_, count);
    }

    // -2.5 log10 of the ensemble's catalogue brightness at each point of the block.
    void PrepareEnsembleTerm(int c, int first, int count) {
        float* term = ensembleTermAt_[c];
        const double* sum = ensembleBrightnessAt_[c];
        std::fill_n(uncertainty_, count, EnsembleUncertainty(in_.stars));
        if (MagnitudesOf(sum, uncertainty_, term, unsettled_, count) == 0) return;
        for (int i = 0; i < count; ++i)
            if (unsettled_[i] && active_[i]) term[i] = MagnitudeOf(ExactEnsembleBrightness(c, first, i));
    }

    // -2.5 log10 of the ensemble's catalogue brightness without star k at each point of the block.
    void PrepareOthersTerm(int c, int k, int first, int count) {
        RestOfEnsemble(others_, uncertainty_, ensembleBrightnessAt_[c], &brightness_[c][k * kBlockPoints],
                       EnsembleUncertainty(in_.stars), count);
        if (MagnitudesOf(others_, uncertainty_, othersAt_, unsettled_, count) == 0) return;
        for (int i = 0; i < count; ++i)
            if (unsettled_[i] && active_[i])
                othersAt_[i] = MagnitudeOf(ExactEnsembleBrightness(c, first, i) -
                                           BrightnessOf(CorrectedCatalogue(c, k, first + i)));
    }

    // Star k at every active point of the block: its magnitude in each channel, then the colour terms, and for
    // a comparison star the check of its V.
    void MeasureStar(int k, int first, int count) {
        for (int c = channels_; c < kChannelCount; ++c) {
            std::fill_n(magnitude_[c], count, kNoMagnitude);
            std::fill_n(missing_[c], count, 1);
        }
        for (int c = 0; c < channels_; ++c) MeasureChannel(k, c, first, count);
        if (in_.threeColours) AddColourTerms(k, first, count);
        if (k > 0) {
            MarkAbsurd(switchOff_, magnitude_[kChannelV], missing_[kChannelV], active_, count);
        }
        Store(k, first, count);
    }

    // Star k in one channel over the block. A star of the ensemble is measured against the others; the variable
    // and the comparison stars outside the ensemble against the whole ensemble.
    void MeasureChannel(int k, int c, int first, int count) {
        const double* flux = Flux(c, k, first);
        const double* ensemble = ensembleFlux_[c];
        float* magnitude = magnitude_[c];
        unsigned char* missing = missing_[c];
        const bool againstOthers = k > 0 && member_[c][k];
        if (againstOthers)
            QuotientsAgainstOthers(quotient_, missing, dataError_, flux, ensemble, active_, count);
        else
            QuotientsAgainstAll(quotient_, missing, flux, ensemble, active_, count);
        MagnitudesOf(quotient_, nullptr, scratch_, nullptr, count);
        const float* term;
        if (againstOthers && varying_[c]) {
            PrepareOthersTerm(c, k, first, count);
            term = othersAt_;
        } else if (againstOthers) {
            std::fill_n(othersAt_, count, othersTerm_[c][k]);
            term = othersAt_;
        } else {
            term = varying_[c] ? ensembleTermAt_[c] : ensembleTerm_[c].data();
        }
        AddTerms(magnitude, scratch_, term, missing, count);
    }

    // The colour terms of star k over the block.
    void AddColourTerms(int k, int first, int count) {
        const float* t = in_.coefficients;
        const float* g = Plane(out_.instrumental, kChannelV, k, first);
        const float* b = Plane(out_.instrumental, kChannelB, k, first);
        const float* r = Plane(out_.instrumental, kChannelR, k, first);
        float(*m)[kBlockPoints] = magnitude_;
        // V and B with b - g, R with g - r.
        AddColourTerm(m[kChannelV], missing_[kChannelV], b, g, t[kTg], count);
        AddColourTerm(m[kChannelB], missing_[kChannelB], b, g, t[kTb], count);
        AddColourTerm(m[kChannelR], missing_[kChannelR], g, r, t[kTr], count);
        if (in_.useTbvTvr) {
            ColourFromV(m[kChannelB], m[kChannelV], missing_[kChannelV], b, g, t[kTbv], t[kCbvo], false, count);
            ColourFromV(m[kChannelR], m[kChannelV], missing_[kChannelV], g, r, t[kTvr], t[kCvro], true, count);
        }
    }

    void Store(int k, int first, int count) {
        if (k == 0) {
            // Row 0 of the star magnitudes repeats the variable's curve.
            for (int c = 0; c < kChannelCount; ++c) {
                if (!out_.variable[c]) continue;
                float* variable = out_.variable[c] + first;
                float* row = out_.starMagnitude[c] ? Plane(out_.starMagnitude, c, 0, first) : nullptr;
                // Switched-off points keep what they held (written back as it was).
                if (c < channels_) Take(variable, magnitude_[c], active_, allActive_, count);
                if (row) Take(row, variable, active_, allActive_, count);
            }
            return;
        }
        for (int c = 0; c < kChannelCount; ++c) {
            if (!out_.starMagnitude[c]) continue;
            Take(Plane(out_.starMagnitude, c, k, first), magnitude_[c], active_, allActive_, count);
        }
    }

    const PhotometryInput& in_;
    const PhotometryOutput out_; // a copy: each run may write its own corrected catalogue
    double* jd_;
    const int channels_; // 1 (V) or 3
    PhotometryRun run_;

    // Per channel: whether each star belongs to the ensemble, and whether the catalogue changes per point.
    std::vector<unsigned char> member_[kChannelCount];
    bool varying_[kChannelCount] = {};
    // Channels without colour correction: the magnitude of the ensemble's catalogue brightness (the same at
    // every point of a block), and per star of the ensemble that of the others.
    std::vector<float> ensembleTerm_[kChannelCount];
    std::vector<float> othersTerm_[kChannelCount];
    // Channels with colour correction: each ensemble star's catalogue brightness per point of the block.
    std::vector<double> brightness_[kChannelCount];

    // Per point of the block.
    double ensembleFlux_[kChannelCount][kBlockPoints] = {};
    double ensembleBrightnessAt_[kChannelCount][kBlockPoints] = {};
    float ensembleTermAt_[kChannelCount][kBlockPoints] = {};
    double exactEnsemble_[kChannelCount][kBlockPoints] = {};
    unsigned char exactKnown_[kChannelCount][kBlockPoints] = {};
    double quotient_[kBlockPoints] = {};
    double others_[kBlockPoints] = {};
    double uncertainty_[kBlockPoints] = {};
    float othersAt_[kBlockPoints] = {};
    float scratch_[kBlockPoints] = {};
    unsigned char unsettled_[kBlockPoints] = {};
    float magnitude_[kChannelCount][kBlockPoints] = {};
    unsigned char missing_[kChannelCount][kBlockPoints] = {};
    unsigned char active_[kBlockPoints] = {};
    bool allActive_ = false;
    unsigned char negativeFlux_[kBlockPoints] = {};
    unsigned char dataError_[kBlockPoints] = {};
    unsigned char switchOff_[kBlockPoints] = {};
};

} // namespace

PhotometryRun MeasureMagnitudes(const PhotometryInput& input, const PhotometryOutput& output, double* jd) {
    if (input.stars < 1 || input.points < 1 || !jd) return {};
    const int channels = input.threeColours ? kChannelCount : 1;
    for (int c = 0; c < channels; ++c)
        if (!input.flux[c] || !input.catalogue[c]) return {};
    if (input.threeColours && (!input.coefficients || !output.instrumental[kChannelV] ||
                               !output.instrumental[kChannelB] || !output.instrumental[kChannelR]))
        return {};
    // The points are shared out in runs of whole blocks over the cores the process may use; every point is measured
    // alone, so each run writes only its own points. The corrected catalogue, which the last point measured
    // leaves, is kept per run and taken from the last run that measured a point.
    const long long work = static_cast<long long>(input.points) * input.stars * channels;
    const int blocks = (input.points + kBlockPoints - 1) / kBlockPoints;
    const int runs = platform::partsFor(work, kThreadedStarPoints, blocks);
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
    platform::runSideBySide(runs, measure);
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

PhotometryInput PhotometryOf(LightCurveModel& v, int stars, int points) {
    PhotometryInput in;
    in.stars = stars;
    in.points = points;
    in.ensembleStars = v.EnsembleStars();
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
