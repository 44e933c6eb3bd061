#include "orvane/files/magnitude_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "orvane/files/magnitude.h"
#include "platform/processor.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orvane {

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

namespace {

#if defined(__x86_64__)
const bool kAvx2 = platform::hasAvx2();
#endif

#if defined(__x86_64__)

// Adds the values of one point of four rows (one lane each) that are usable (finite and below kNoMagnitude's
// range) and switched on: the values, or with `mean` the squares of their differences from it. A value that is
// not used adds 0, which leaves a sum that started at 0 as it was.
__attribute__((target("avx2"), always_inline)) inline void AddPoint(__m128 v, bool on, const __m256d* mean,
                                                                    __m256d& sum, __m128i& count) {
    __m128 ok = _mm_and_ps(_mm_cmplt_ps(v, _mm_set1_ps(33.3f)),
                           _mm_cmpgt_ps(v, _mm_set1_ps(-std::numeric_limits<float>::infinity())));
    if (!on) ok = _mm_setzero_ps();
    __m256d d = _mm256_cvtps_pd(v);
    if (mean) {
        d = _mm256_sub_pd(d, *mean);
        d = _mm256_mul_pd(d, d);
    }
    const __m128i okBits = _mm_castps_si128(ok);
    sum = _mm256_add_pd(sum, _mm256_and_pd(d, _mm256_castsi256_pd(_mm256_cvtepi32_epi64(okBits))));
    count = _mm_sub_epi32(count, okBits);
}

// Sums over the points of eight rows at once, each row in its own lane and in the order of its points, so that
// every sum is the one a loop over the row alone forms.
__attribute__((target("avx2"))) void SumRows8(const float* const row[8], const double* jd, int points,
                                              const double* mean, double sum[8], int count[8]) {
    __m256d sums[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
    __m128i counts[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
    __m256d means[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
    if (mean) means[0] = _mm256_loadu_pd(mean), means[1] = _mm256_loadu_pd(mean + 4);
    int p = 0;
    for (; p + 4 <= points; p += 4)
        for (int g = 0; g < 2; ++g) {
            const __m256d* m = mean ? &means[g] : nullptr;
            __m128 a0 = _mm_loadu_ps(row[4 * g] + p), a1 = _mm_loadu_ps(row[4 * g + 1] + p);
            __m128 a2 = _mm_loadu_ps(row[4 * g + 2] + p), a3 = _mm_loadu_ps(row[4 * g + 3] + p);
            _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
            AddPoint(a0, jd[p] > 0, m, sums[g], counts[g]);
            AddPoint(a1, jd[p + 1] > 0, m, sums[g], counts[g]);
            AddPoint(a2, jd[p + 2] > 0, m, sums[g], counts[g]);
            AddPoint(a3, jd[p + 3] > 0, m, sums[g], counts[g]);
        }
    for (; p < points; ++p)
        for (int g = 0; g < 2; ++g)
            AddPoint(_mm_setr_ps(row[4 * g][p], row[4 * g + 1][p], row[4 * g + 2][p], row[4 * g + 3][p]), jd[p] > 0,
                     mean ? &means[g] : nullptr, sums[g], counts[g]);
    for (int g = 0; g < 2; ++g) {
        _mm256_storeu_pd(sum + 4 * g, sums[g]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(count + 4 * g), counts[g]);
    }
}

#endif

} // namespace

void MagnitudeStatisticsOfRows(const float* first, std::ptrdiff_t stride, int rows, const double* jd, int points,
                               MagnitudeStatistics* out) {
    int k = 0;
#if defined(__x86_64__)
    for (; kAvx2 && k < rows; k += 8) {
        // A group short of eight rows repeats its last one.
        const float* row[8];
        for (int j = 0; j < 8; ++j) row[j] = first + std::min(k + j, rows - 1) * stride;
        double sum[8], mean[8], squares[8];
        int count[8], ignored[8];
        SumRows8(row, jd, points, nullptr, sum, count);
        bool scatter = false;
        for (int j = 0; j < 8; ++j) {
            mean[j] = count[j] > 0 ? sum[j] / count[j] : 0.0;
            scatter |= count[j] >= 2;
        }
        if (scatter) SumRows8(row, jd, points, mean, squares, ignored);
        for (int j = 0; j < 8 && k + j < rows; ++j) {
            MagnitudeStatistics& s = out[k + j];
            if (count[j] == 0)
                s = {};
            else if (count[j] < 2)
                s = {static_cast<float>(mean[j]), 0.0f};
            else
                s = {static_cast<float>(mean[j]), static_cast<float>(std::sqrt(squares[j] / (count[j] - 1)))};
        }
    }
#endif
    for (; k < rows; ++k) out[k] = MagnitudeStatisticsOf(first + k * stride, jd, points);
}

void MeanMagnitudesOfRows(const double* first, std::ptrdiff_t stride, int rows, int points, float* out) {
    // Eight rows side by side: eight sums that do not wait for each other, each in the order of its points.
    constexpr int kRows = 8;
    for (int k = 0; k < rows; k += kRows) {
        const double* row[kRows];
        for (int j = 0; j < kRows; ++j) row[j] = first + std::min(k + j, rows - 1) * stride;
        double sum[kRows] = {};
        for (int p = 0; p < points; ++p)
            for (int j = 0; j < kRows; ++j) sum[j] += row[j][p];
        for (int j = 0; j < kRows && k + j < rows; ++j) out[k + j] = MagnitudeOf(sum[j] / points);
    }
}

} // namespace orvane
