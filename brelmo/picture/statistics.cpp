/*
 * Fills the histogram and the grid of cell minima in one pass over the inner rectangle of plane 0,
 * then takes the peak count, mode, lowest and highest used bin from the histogram and the mean
 * from the running sum.
 */
#include "brelmo/picture/statistics.h"

#include <cstddef>
#include <cstring>

namespace brelmo {

HistogramSummary ComputeHistogram(const std::int32_t* plane0, int width, int height, int border, bool sixteenBits,
                                  std::int32_t* histogram, std::int32_t (*grid)[kGridColumns]) {
    std::memset(histogram, 0, kHistogramBins * sizeof(std::int32_t));
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c) grid[r][c] = -1; // read unsigned: above every value
    std::uint64_t sum = 0, count = 0;
    // A border of 5 on a height of 100 reads rows 6 through 93.
    for (int y = border + 1; y <= height - border - 2; ++y) {
        const std::int32_t* row = plane0 + static_cast<std::size_t>(y) * kPlaneStride;
        for (int x = border + 1; x <= width - border - 2; ++x, ++count) {
            // Read unsigned, a negative value lies above every bin limit and lands in no bin.
            const std::uint32_t v = static_cast<std::uint32_t>(row[x]);
            if (sixteenBits) {
                // A 16-bit value of 12345 lands in bin 123 and adds 1234 to the sum.
                if (v < 100000) ++histogram[v / 100];
                sum += v / 10;
            } else {
                if (v < 1000) ++histogram[v];
                sum += v;
                std::int32_t& cell = grid[y / 100][x / 100];
                if (v < static_cast<std::uint32_t>(cell)) cell = static_cast<std::int32_t>(v);
            }
        }
    }
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
            if (grid[r][c] == -1) grid[r][c] = 0;

    HistogramSummary s;
    // For 16 bits the sum of tenths times 10 gives about the plain mean; the other depths give ten
    // times the mean.
    s.mean = count ? static_cast<float>(static_cast<double>(sum * 10 / count)) : 0.0f;
    for (int bin = 0; bin < kHistogramBins; ++bin) {
        if (histogram[bin] > s.maxCount) s.maxCount = histogram[bin], s.mode = bin;
        if (histogram[bin] > 0) {
            // min stays 998 until a used bin below 998 appears; bins 998 and 999 only move max.
            if (s.min == 998 && bin < 998) s.min = bin;
            s.max = bin;
        }
    }
    if (sixteenBits) s.mode *= 100, s.min *= 100, s.max *= 100;
    return s;
}

} // namespace brelmo
