#include "orvane/files/magnitude_math.h"

#include <algorithm>
#include <cstdint>

#include "orvane/files/magnitude.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orvane {

namespace {

void ExactBrightnesses(const float* m, double* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = BrightnessOf(m[i]);
}

// Without the approximation every value is calculated exactly, so none is ever unsettled.
int ExactMagnitudes(const double* x, const double*, float* out, unsigned char* unsettled, int n) {
    for (int i = 0; i < n; ++i) out[i] = MagnitudeOf(x[i]);
    if (unsettled) std::fill_n(unsettled, n, 0);
    return 0;
}

#if defined(__x86_64__)

// a + b z.
__attribute__((target("avx2,fma"), always_inline)) inline __m256d Pair(double a, double b, __m256d z) {
    return _mm256_fmadd_pd(_mm256_set1_pd(b), z, _mm256_set1_pd(a));
}

// Natural logarithm of four positive normal doubles, within a few units in the last place: x = 2^e m with m
// in [sqrt(1/2), sqrt(2)), ln m = 2 atanh(s) with s = (m-1)/(m+1), |s| <= 0.172, summed to s^17.
__attribute__((target("avx2,fma"), always_inline)) inline __m256d Log4(__m256d x) {
    const __m256i bits = _mm256_castpd_si256(x);
    __m256i e = _mm256_sub_epi64(_mm256_srli_epi64(bits, 52), _mm256_set1_epi64x(1023));
    __m256d m = _mm256_castsi256_pd(_mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi64x(0x000fffffffffffffLL)),
                                                    _mm256_set1_epi64x(0x3ff0000000000000LL)));
    const __m256d large = _mm256_cmp_pd(m, _mm256_set1_pd(1.41421356237309504880), _CMP_GT_OQ);
    m = _mm256_blendv_pd(m, _mm256_mul_pd(m, _mm256_set1_pd(0.5)), large);
    e = _mm256_sub_epi64(e, _mm256_castpd_si256(large)); // a true lane is -1
    // A small integer to double through the bits of 1.5 * 2^52.
    const __m256d magic = _mm256_set1_pd(6755399441055744.0);
    const __m256d ed = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_add_epi64(e, _mm256_castpd_si256(magic))), magic);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d s = _mm256_div_pd(_mm256_sub_pd(m, one), _mm256_add_pd(m, one));
    const __m256d z = _mm256_mul_pd(s, s);
    // 1/3 + z/5 + ... + z^7/17 in pairs (Estrin), so that few operations wait for each other.
    const __m256d z2 = _mm256_mul_pd(z, z);
    const __m256d z4 = _mm256_mul_pd(z2, z2);
    const __m256d low = _mm256_fmadd_pd(Pair(1.0 / 7, 1.0 / 9, z), z2, Pair(1.0 / 3, 1.0 / 5, z));
    const __m256d high = _mm256_fmadd_pd(Pair(1.0 / 15, 1.0 / 17, z), z2, Pair(1.0 / 11, 1.0 / 13, z));
    const __m256d p = _mm256_fmadd_pd(high, z4, low);
    const __m256d twoS = _mm256_add_pd(s, s);
    const __m256d lnM = _mm256_fmadd_pd(_mm256_mul_pd(twoS, z), p, twoS);
    return _mm256_fmadd_pd(ed, _mm256_set1_pd(0.69314718055994530942), lnM);
}

// 1/j! for j = 12 down to 0: the series of e^r.
constexpr double kInverseFactorial[13] = {
    1.0 / 479001600, 1.0 / 39916800, 1.0 / 3628800, 1.0 / 362880, 1.0 / 40320, 1.0 / 5040, 1.0 / 720,
    1.0 / 120,       1.0 / 24,       1.0 / 6,       1.0 / 2,      1.0,         1.0};

// e^a of four doubles with |a| < 700, within a few units in the last place: a = k ln 2 + r, |r| <= ln 2 / 2,
// e^r summed to r^12.
__attribute__((target("avx2,fma"), always_inline)) inline __m256d Exp4(__m256d a) {
    const __m256d k = _mm256_round_pd(_mm256_mul_pd(a, _mm256_set1_pd(1.44269504088896340736)),
                                      _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    __m256d r = _mm256_fnmadd_pd(k, _mm256_set1_pd(6.93147180369123816490e-01), a);
    r = _mm256_fnmadd_pd(k, _mm256_set1_pd(1.90821492927058770002e-10), r);
    __m256d p = _mm256_set1_pd(kInverseFactorial[0]);
    for (int j = 1; j < 13; ++j) p = _mm256_fmadd_pd(p, r, _mm256_set1_pd(kInverseFactorial[j]));
    const __m256d magic = _mm256_set1_pd(6755399441055744.0);
    const __m256i ki = _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(k, magic)), _mm256_castpd_si256(magic));
    const __m256d scale = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_add_epi64(ki, _mm256_set1_epi64x(1023)), 52));
    return _mm256_mul_pd(p, scale);
}

__attribute__((target("avx2,fma"))) void FastBrightnesses(const float* m, double* out, int n) {
    const __m256d limit = _mm256_set1_pd(700.0);
    const __m256d signBit = _mm256_set1_pd(-0.0);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d a = _mm256_mul_pd(_mm256_set1_pd(kBrightnessScale), _mm256_cvtps_pd(_mm_loadu_ps(m + i)));
        const __m256d inside = _mm256_cmp_pd(_mm256_andnot_pd(signBit, a), limit, _CMP_LT_OQ);
        _mm256_storeu_pd(out + i, Exp4(a));
        const int outside = ~_mm256_movemask_pd(inside) & 0xf;
        if (outside)
            for (int j = 0; j < 4; ++j)
                if (outside & (1 << j)) out[i + j] = BrightnessOf(m[i + j]);
    }
    ExactBrightnesses(m + i, out + i, n - i);
}

// Four magnitudes: the lanes whose float is settled are stored, the others are calculated exactly and returned
// as a bit mask.
__attribute__((target("avx2,fma"), always_inline)) inline int Magnitudes4(const double* x, __m256d u, float* out) {
    const __m256d v = _mm256_loadu_pd(x);
    const __m256d signBit = _mm256_set1_pd(-0.0);
    // Positive normal values only; a NaN fails every comparison.
    const __m256d normal = _mm256_and_pd(_mm256_cmp_pd(v, _mm256_set1_pd(0x1p-1022), _CMP_GE_OQ),
                                         _mm256_cmp_pd(v, _mm256_set1_pd(0x1.fffffffffffffp1023), _CMP_LE_OQ));
    const __m256d p = _mm256_mul_pd(Log4(v), _mm256_set1_pd(0.43429448190325182765));
    const __m128 f = _mm256_cvtpd_ps(p);
    const __m256d back = _mm256_cvtps_pd(f);
    const __m256d size = _mm256_andnot_pd(signBit, back);
    // The bound of the difference from the exact calculation: this approximation and the library's logarithm
    // each far within 2^-43 relative, and an uncertain value's logarithm moving by at most 1.01 u.
    const __m256d bound = _mm256_fmadd_pd(_mm256_andnot_pd(signBit, p), _mm256_set1_pd(0x1p-43),
                                          _mm256_mul_pd(u, _mm256_set1_pd(0.43429448190325182765 * 1.01)));
    const __m256d distance = _mm256_add_pd(_mm256_andnot_pd(signBit, _mm256_sub_pd(p, back)), bound);
    // Half the spacing of the floats beside `back`: 2^(e-24) for |back| in [2^e, 2^(e+1)), half that below a
    // power of two.
    const __m256d power = _mm256_and_pd(size, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7ff0000000000000LL)));
    const __m256d half = _mm256_mul_pd(power, _mm256_blendv_pd(_mm256_set1_pd(0x1p-24), _mm256_set1_pd(0x1p-25),
                                                               _mm256_cmp_pd(size, power, _CMP_EQ_OQ)));
    __m256d settled = _mm256_cmp_pd(distance, half, _CMP_LT_OQ);
    settled = _mm256_and_pd(settled, _mm256_cmp_pd(size, _mm256_set1_pd(0x1p-126), _CMP_GE_OQ));
    settled = _mm256_and_pd(settled, _mm256_cmp_pd(size, _mm256_set1_pd(0x1.fffffep127), _CMP_LE_OQ));
    settled = _mm256_and_pd(settled, _mm256_cmp_pd(u, _mm256_set1_pd(0x1p-20), _CMP_LT_OQ));
    settled = _mm256_and_pd(settled, normal);
    _mm_storeu_ps(out, _mm_mul_ps(f, _mm_set1_ps(-2.5f)));
    const int open = ~_mm256_movemask_pd(settled) & 0xf;
    if (open)
        for (int j = 0; j < 4; ++j)
            if (open & (1 << j)) out[j] = MagnitudeOf(x[j]);
    return open;
}

__attribute__((target("avx2,fma"))) int FastMagnitudes(const double* x, const double* uncertainty, float* out,
                                                       unsigned char* unsettled, int n) {
    int count = 0;
    // An exact value calculated exactly is settled: only uncertain values can be left open.
    const auto mark = [&](int i, int open, int lanes) {
        if (!unsettled) return;
        for (int j = 0; j < lanes; ++j) {
            const bool left = uncertainty && (open & (1 << j)) && uncertainty[i + j] != 0;
            unsettled[i + j] = left ? 1 : 0;
            count += left ? 1 : 0;
        }
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const int open =
            Magnitudes4(x + i, uncertainty ? _mm256_loadu_pd(uncertainty + i) : _mm256_setzero_pd(), out + i);
        if (open == 0 && unsettled)
            std::fill_n(unsettled + i, 4, 0);
        else
            mark(i, open, 4);
    }
    if (i < n) {
        // The last few values go through the same lanes, padded with a value of no interest.
        const int lanes = n - i;
        double xs[4] = {2, 2, 2, 2}, us[4] = {0, 0, 0, 0};
        float fs[4];
        std::copy_n(x + i, lanes, xs);
        if (uncertainty) std::copy_n(uncertainty + i, lanes, us);
        const int open = Magnitudes4(xs, _mm256_loadu_pd(us), fs);
        std::copy_n(fs, lanes, out + i);
        mark(i, open, lanes);
    }
    return count;
}

// The same with AVX-512 on eight values at once. The logarithm needs no division: the mantissa, in [0.75, 1.5),
// is divided by the nearest of 16 centres c (a product with 1/c from a table held in two registers), leaving
// r = m/c - 1 with |r| <= 1/16, whose ln(1 + r) a series to r^10 gives within 2^-43 of it.
#define AVX512 target("avx512f,avx512dq,avx512vl,avx512bw")

// 1/c per table index: the mantissa's top four bits, which select [1 + j/16, 1 + (j+1)/16) for j < 8 and half of
// that for the others. The intervals touching 1 keep c = 1, so that a value near 1 loses nothing to cancellation.
alignas(64) constexpr double kInverseCentre[16] = {
    0x1.0000000000000p+0, 0x1.d41d41d41d41dp-1, 0x1.bacf914c1bad0p-1, 0x1.a41a41a41a41ap-1,
    0x1.8f9c18f9c18fap-1, 0x1.7d05f417d05f4p-1, 0x1.6c16c16c16c17p-1, 0x1.5c9882b931057p-1,
    0x1.4e5e0a72f0539p+0, 0x1.4141414141414p+0, 0x1.3521cfb2b78c1p+0, 0x1.29e4129e4129ep+0,
    0x1.1f7047dc11f70p+0, 0x1.15b1e5f75270dp+0, 0x1.0c9714fbcda3bp+0, 0x1.0000000000000p+0};
// -ln of each entry above, rounded to double.
alignas(64) constexpr double kLogCentre[16] = {0x0.0p+0,
                                               0x1.6f0d28ae56b4ep-4,
                                               0x1.29552f81ff521p-3,
                                               0x1.9525a9cf456b6p-3,
                                               0x1.fb9186d5e3e29p-3,
                                               0x1.2e8e2bae11d31p-2,
                                               0x1.5d1bdbf5809cap-2,
                                               0x1.89a3386c1425bp-2,
                                               -0x1.1178e8227e47ap-2,
                                               -0x1.d1037f2655e7bp-3,
                                               -0x1.823c16551a3c0p-3,
                                               -0x1.365fcb0159014p-3,
                                               -0x1.da7276384469ep-4,
                                               -0x1.4d3115d207eacp-4,
                                               -0x1.894aa149fb34bp-5,
                                               0x0.0p+0};

// Natural logarithm of eight positive normal doubles, within 2^-43 of it relative.
__attribute__((AVX512, always_inline)) inline __m512d Log8(__m512d x) {
    const __m512d one = _mm512_set1_pd(1.0);
    const __m512d m = _mm512_maskz_getmant_pd(0xff, x, _MM_MANT_NORM_p75_1p5, _MM_MANT_SIGN_src);
    __m512d e = _mm512_maskz_getexp_pd(0xff, x);
    e = _mm512_mask_add_pd(e, _mm512_cmp_pd_mask(m, one, _CMP_LT_OQ), e, one);
    // The table index sits in bits 48 .. 51; the permutation reads only the four lowest bits of each lane.
    const __m512i j = _mm512_maskz_srli_epi64(0xff, _mm512_castpd_si512(m), 48);
    const __m512d inverse =
        _mm512_permutex2var_pd(_mm512_load_pd(kInverseCentre), j, _mm512_load_pd(kInverseCentre + 8));
    const __m512d logC = _mm512_permutex2var_pd(_mm512_load_pd(kLogCentre), j, _mm512_load_pd(kLogCentre + 8));
    const __m512d r = _mm512_fmsub_pd(m, inverse, one);
    // ln(1 + r) = r (1 - r/2 + r^2/3 - ... - r^9/10).
    __m512d p = _mm512_set1_pd(-1.0 / 10);
    static constexpr double kSeries[9] = {1.0 / 9, -1.0 / 8, 1.0 / 7, -1.0 / 6, 1.0 / 5, -1.0 / 4, 1.0 / 3, -0.5, 1.0};
    for (double c : kSeries) p = _mm512_fmadd_pd(p, r, _mm512_set1_pd(c));
    const __m512d base = _mm512_fmadd_pd(e, _mm512_set1_pd(0.69314718055994530942), logC);
    return _mm512_fmadd_pd(p, r, base);
}

// Whether the floats of eight exact values, known within `bound` of them, are settled: the bound and the distance
// to the float rounding's nearest midpoint (half the spacing of the floats beside `back`: 2^(e-24) for |back|
// in [2^e, 2^(e+1)), half that at 2^e).
__attribute__((AVX512, always_inline)) inline __mmask8 SettledWithin(__m512d p, __m512d bound, __m256 f) {
    const __m512d back = _mm512_maskz_cvtps_pd(0xff, f);
    const __m512d distance = _mm512_add_pd(_mm512_abs_pd(_mm512_sub_pd(p, back)), bound);
    const __m512d size = _mm512_abs_pd(back);
    const __m512d power = _mm512_and_pd(size, _mm512_castsi512_pd(_mm512_set1_epi64(0x7ff0000000000000LL)));
    __m512d half = _mm512_mul_pd(power, _mm512_set1_pd(0x1p-24));
    half = _mm512_mask_mul_pd(half, _mm512_cmp_pd_mask(size, power, _CMP_EQ_OQ), half, _mm512_set1_pd(0.5));
    // Floats neither zero, subnormal, infinite nor NaN.
    return _mm512_cmp_pd_mask(distance, half, _CMP_LT_OQ) & static_cast<__mmask8>(~_mm256_fpclass_ps_mask(f, 0xbf));
}

// Eight magnitudes of the lanes in `lanes`: those whose float is settled are stored, the others are calculated
// exactly and returned as a mask. With `kUncertain` the values stand for exact ones within u relative.
template <bool kUncertain>
__attribute__((AVX512, always_inline)) inline __mmask8 Magnitudes8(const double* x, __m512d v, __m512d u, float* out,
                                                                   __mmask8 lanes) {
    const __m512d p = _mm512_mul_pd(Log8(v), _mm512_set1_pd(0.43429448190325182765));
    const __m256 f = _mm512_maskz_cvtpd_ps(0xff, p);
    __mmask8 settled;
    if (kUncertain) {
        // This approximation and the library's logarithm together within 2^-40 relative, and an uncertain
        // value's logarithm moving by at most 1.01 u.
        const __m512d bound = _mm512_fmadd_pd(_mm512_abs_pd(p), _mm512_set1_pd(0x1p-40),
                                              _mm512_mul_pd(u, _mm512_set1_pd(0.43429448190325182765 * 1.01)));
        settled = SettledWithin(p, bound, f) & _mm512_cmp_pd_mask(u, _mm512_set1_pd(0x1p-20), _CMP_LT_OQ);
    } else {
        // The 29 bits of p below a float's precision place it between two floats: 2^28 is the midpoint. This
        // approximation and the library's logarithm together within 2^-42 relative, the exact value lies within
        // 2^11 units 2^(e-52) of p for |p| in [2^e, 2^(e+1)); where the midpoint is more than 2^13 units off,
        // both round alike. (Just above a power of two the midpoint below lies 2^27 units off, still far beyond
        // that.) A magnitude too small for a normal float is left to the exact calculation.
        const __m512i low = _mm512_and_si512(_mm512_castpd_si512(p), _mm512_set1_epi64(0x1fffffff));
        const __m512i offMidpoint = _mm512_maskz_abs_epi64(0xff, _mm512_sub_epi64(low, _mm512_set1_epi64(0x10000000)));
        settled = _mm512_cmpgt_epi64_mask(offMidpoint, _mm512_set1_epi64(0x2000)) &
                  _mm512_cmp_pd_mask(_mm512_abs_pd(p), _mm512_set1_pd(0x1p-126), _CMP_GE_OQ);
    }
    // Only positive normal values.
    settled &= static_cast<__mmask8>(~_mm512_fpclass_pd_mask(v, 0xff));
    _mm256_mask_storeu_ps(out, lanes, _mm256_mul_ps(f, _mm256_set1_ps(-2.5f)));
    const __mmask8 open = lanes & static_cast<__mmask8>(~settled);
    if (open)
        for (int j = 0; j < 8; ++j)
            if (open & (1 << j)) out[j] = MagnitudeOf(x[j]);
    return open;
}

__attribute__((AVX512)) int Avx512Magnitudes(const double* x, const double* uncertainty, float* out,
                                             unsigned char* unsettled, int n) {
    int count = 0;
    for (int i = 0; i < n; i += 8) {
        const __mmask8 lanes = n - i >= 8 ? 0xff : static_cast<__mmask8>((1u << (n - i)) - 1);
        // Lanes past the end hold a value of no interest.
        const __m512d v = _mm512_mask_loadu_pd(_mm512_set1_pd(2.0), lanes, x + i);
        if (!uncertainty) {
            Magnitudes8<false>(x + i, v, _mm512_setzero_pd(), out + i, lanes);
            if (unsettled) std::fill_n(unsettled + i, std::min(8, n - i), 0);
            continue;
        }
        const __m512d u = _mm512_maskz_loadu_pd(lanes, uncertainty + i);
        const __mmask8 open = Magnitudes8<true>(x + i, v, u, out + i, lanes);
        if (!unsettled) continue;
        // An exact value calculated exactly is settled: only uncertain values can be left open.
        const __mmask8 left = open & _mm512_cmp_pd_mask(u, _mm512_setzero_pd(), _CMP_NEQ_OQ);
        _mm_mask_storeu_epi8(unsettled + i, lanes, _mm_maskz_set1_epi8(left, 1));
        count += __builtin_popcount(left);
    }
    return count;
}

// e^a of eight doubles with |a| < 700, as Exp4 forms it; the power of two applied by scaling.
__attribute__((AVX512, always_inline)) inline __m512d Exp8(__m512d a) {
    const __m512d k = _mm512_maskz_roundscale_pd(0xff, _mm512_mul_pd(a, _mm512_set1_pd(1.44269504088896340736)),
                                                 _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    __m512d r = _mm512_fnmadd_pd(k, _mm512_set1_pd(6.93147180369123816490e-01), a);
    r = _mm512_fnmadd_pd(k, _mm512_set1_pd(1.90821492927058770002e-10), r);
    __m512d p = _mm512_set1_pd(kInverseFactorial[0]);
    for (int j = 1; j < 13; ++j) p = _mm512_fmadd_pd(p, r, _mm512_set1_pd(kInverseFactorial[j]));
    return _mm512_maskz_scalef_pd(0xff, p, k);
}

__attribute__((AVX512)) void Avx512Brightnesses(const float* m, double* out, int n) {
    for (int i = 0; i < n; i += 8) {
        const __mmask8 lanes = n - i >= 8 ? 0xff : static_cast<__mmask8>((1u << (n - i)) - 1);
        const __m512d a = _mm512_mul_pd(_mm512_set1_pd(kBrightnessScale),
                                        _mm512_maskz_cvtps_pd(0xff, _mm256_maskz_loadu_ps(lanes, m + i)));
        _mm512_mask_storeu_pd(out + i, lanes, Exp8(a));
        const __mmask8 outside = lanes & _mm512_cmp_pd_mask(_mm512_abs_pd(a), _mm512_set1_pd(700.0), _CMP_NLT_UQ);
        if (outside)
            for (int j = 0; j < 8; ++j)
                if (outside & (1 << j)) out[i + j] = BrightnessOf(m[i + j]);
    }
}

#undef AVX512

MathPath BestPath() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512bw"))
        return MathPath::kAvx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return MathPath::kAvx2;
    return MathPath::kExact;
}

#else

MathPath BestPath() { return MathPath::kExact; }

#endif

const MathPath kBestPath = BestPath();
MathPath path = kBestPath;

} // namespace

void BrightnessesOf(const float* m, double* out, int n) {
#if defined(__x86_64__)
    if (path == MathPath::kAvx512) return Avx512Brightnesses(m, out, n);
    if (path == MathPath::kAvx2) return FastBrightnesses(m, out, n);
#endif
    ExactBrightnesses(m, out, n);
}

int MagnitudesOf(const double* x, const double* uncertainty, float* out, unsigned char* unsettled, int n) {
#if defined(__x86_64__)
    if (path == MathPath::kAvx512) return Avx512Magnitudes(x, uncertainty, out, unsettled, n);
    if (path == MathPath::kAvx2) return FastMagnitudes(x, uncertainty, out, unsettled, n);
#endif
    return ExactMagnitudes(x, uncertainty, out, unsettled, n);
}

MathPath CurrentMathPath() { return path; }

bool UseMathPath(MathPath wanted) {
    if (static_cast<int>(wanted) > static_cast<int>(kBestPath)) return false;
    path = wanted;
    return true;
}

} // namespace orvane
