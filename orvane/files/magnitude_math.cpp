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

// e^a of four doubles with |a| < 700, within a few units in the last place: a = k ln 2 + r, |r| <= ln 2 / 2,
// e^r summed to r^12.
__attribute__((target("avx2,fma"), always_inline)) inline __m256d Exp4(__m256d a) {
    const __m256d k = _mm256_round_pd(_mm256_mul_pd(a, _mm256_set1_pd(1.44269504088896340736)),
                                      _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    __m256d r = _mm256_fnmadd_pd(k, _mm256_set1_pd(6.93147180369123816490e-01), a);
    r = _mm256_fnmadd_pd(k, _mm256_set1_pd(1.90821492927058770002e-10), r);
    // 1/j! for j = 12 down to 0.
    static constexpr double kInverseFactorial[13] = {
        1.0 / 479001600, 1.0 / 39916800, 1.0 / 3628800, 1.0 / 362880, 1.0 / 40320, 1.0 / 5040, 1.0 / 720,
        1.0 / 120,       1.0 / 24,       1.0 / 6,       1.0 / 2,      1.0,         1.0};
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

bool HasAvx2AndFma() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

const bool kFast = HasAvx2AndFma();

#else

constexpr bool kFast = false;

#endif

} // namespace

void BrightnessesOf(const float* m, double* out, int n) {
#if defined(__x86_64__)
    if (kFast) return FastBrightnesses(m, out, n);
#endif
    ExactBrightnesses(m, out, n);
}

int MagnitudesOf(const double* x, const double* uncertainty, float* out, unsigned char* unsettled, int n) {
#if defined(__x86_64__)
    if (kFast) return FastMagnitudes(x, uncertainty, out, unsettled, n);
#endif
    return ExactMagnitudes(x, uncertainty, out, unsettled, n);
}

} // namespace orvane
