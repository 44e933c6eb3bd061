// The trial measure of the O-C searches: the mean jump of the O-C value from one entry to the next. A search
// runs it thousands of times over the same entries, so it has a four-lane path for processors with AVX2 beside
// the portable one. Both add the jumps in the same order (entry i into lane i mod 4, the last few into lane 0)
// and form every value with the same operations, so they agree bit for bit.

#include <algorithm>
#include <limits>

#include "orvane/analysis/oc_diagram.h"
#include "platform/processor.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orvane {

namespace {

constexpr int kChunk = 256;

// O-C values of one chunk of entries.
template <bool kBlazhko>
void ChunkValues(const OCTrialPoints& p, int start, int length, double epoch, double rate, double cp, double sp,
                 double* d) {
    const double* t = p.t.data() + start;
    const double* s = kBlazhko ? p.sine.data() + start : nullptr;
    const double* c = kBlazhko ? p.cosine.data() + start : nullptr;
    const double quad = p.quad, offset = p.offset;
    for (int i = 0; i < length; ++i) {
        const double term = kBlazhko ? s[i] * cp + c[i] * sp : 0.0;
        d[i] = OCValueAtRate(t[i], epoch, rate, quad, term, offset);
    }
}

// The sum of the jumps, on any processor: chunks of values, then their jumps in four running sums.
double PortableJumpSum(const OCTrialPoints& p, double epoch, double rate, double cp, double sp) {
    const int n = p.count();
    const bool blazhko = !p.sine.empty();
    double d[kChunk + 1];
    d[0] = 0; // the first jump starts from 0
    double sum0 = 0, sum1 = 0, sum2 = 0, sum3 = 0;
    for (int start = 0; start < n; start += kChunk) {
        const int length = std::min(kChunk, n - start);
        if (blazhko)
            ChunkValues<true>(p, start, length, epoch, rate, cp, sp, d + 1);
        else
            ChunkValues<false>(p, start, length, epoch, rate, cp, sp, d + 1);
        int i = 0;
        for (; i + 4 <= length; i += 4) {
            sum0 += std::fabs(d[i + 1] - d[i]);
            sum1 += std::fabs(d[i + 2] - d[i + 1]);
            sum2 += std::fabs(d[i + 3] - d[i + 2]);
            sum3 += std::fabs(d[i + 4] - d[i + 3]);
        }
        for (; i < length; ++i) sum0 += std::fabs(d[i + 1] - d[i]);
        d[0] = d[length];
    }
    return (sum0 + sum1) + (sum2 + sum3);
}

#if defined(__x86_64__)

// The same sum four entries at a time, without fused multiply-adds (they would round differently). Floor by
// rounding instruction: it differs from FloorExact only in the sign of a zero, which no jump's size sees.
template <bool kBlazhko>
__attribute__((target("avx2"))) double Avx2JumpSum(const OCTrialPoints& p, double epoch, double rate, double cp,
                                                   double sp) {
    const int n = p.count();
    const double* t = p.t.data();
    const double* s = kBlazhko ? p.sine.data() : nullptr;
    const double* c = kBlazhko ? p.cosine.data() : nullptr;
    const __m256d vEpoch = _mm256_set1_pd(epoch), vRate = _mm256_set1_pd(rate), vQuad = _mm256_set1_pd(p.quad);
    const __m256d vOffset = _mm256_set1_pd(p.offset), vCp = _mm256_set1_pd(cp), vSp = _mm256_set1_pd(sp);
    const __m256d half = _mm256_set1_pd(0.5), one = _mm256_set1_pd(1.0), sign = _mm256_set1_pd(-0.0);
    // The values of the previous four, turned one lane up: lane 0 holds the last of them (0 before the first).
    __m256d previous = _mm256_setzero_pd();
    __m256d sums = _mm256_setzero_pd();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m256d e = _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(t + i), vEpoch), vRate);
        e = _mm256_add_pd(e, _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(vQuad, e), e), vRate));
        const __m256d term = kBlazhko ? _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(s + i), vCp),
                                                      _mm256_mul_pd(_mm256_loadu_pd(c + i), vSp))
                                      : _mm256_setzero_pd();
        __m256d d = _mm256_add_pd(_mm256_sub_pd(e, _mm256_floor_pd(e)), term);
        d = _mm256_sub_pd(d, _mm256_and_pd(_mm256_cmp_pd(d, half, _CMP_GT_OQ), one));
        d = _mm256_sub_pd(d, vOffset);
        const __m256d turned = _mm256_permute4x64_pd(d, _MM_SHUFFLE(2, 1, 0, 3));
        const __m256d before = _mm256_blend_pd(turned, previous, 0x1);
        sums = _mm256_add_pd(sums, _mm256_andnot_pd(sign, _mm256_sub_pd(d, before)));
        previous = turned;
    }
    alignas(32) double lane[4];
    _mm256_store_pd(lane, sums);
    double last = _mm256_cvtsd_f64(previous);
    for (; i < n; ++i) {
        const double term = kBlazhko ? s[i] * cp + c[i] * sp : 0.0;
        const double d = OCValueAtRate(t[i], epoch, rate, p.quad, term, p.offset);
        lane[0] += std::fabs(d - last);
        last = d;
    }
    return (lane[0] + lane[1]) + (lane[2] + lane[3]);
}

const bool kAvx2 = platform::hasAvx2();

#endif

} // namespace

double OCTrialMeasure(const OCTrialPoints& p, double epoch, double period, double blazhkoPhase) {
    const int n = p.count();
    if (n == 0 || !(period > 0 && std::isfinite(period))) return std::numeric_limits<double>::quiet_NaN();
    const double rate = 1 / period;
    const double cp = std::cos(blazhkoPhase), sp = std::sin(blazhkoPhase);
#if defined(__x86_64__)
    if (kAvx2)
        return (p.sine.empty() ? Avx2JumpSum<false>(p, epoch, rate, cp, sp)
                               : Avx2JumpSum<true>(p, epoch, rate, cp, sp)) /
               n;
#endif
    return PortableJumpSum(p, epoch, rate, cp, sp) / n;
}

} // namespace orvane
