#pragma once

// Histogram and image statistics of plane 0 inside a border, with the per-cell minima of 100 x 100 pixels.

#include <cstdint>

#include "brelmo/measure/plane.h"

namespace brelmo {

constexpr int kHistogramBins = 1000;
constexpr int kGridRows = kPlaneRows / 100 + 1;
constexpr int kGridColumns = kPlaneStride / 100;

struct HistogramSummary {
    std::int32_t maxCount = 0;
    std::int32_t mode = 0;
    std::int32_t min = 998;
    std::int32_t max = 0;
    float mean = 0;
};

// Bins plane 0 in rows and columns border + 1 .. size - border - 2: for 16 bits a bin holds 100 values and the
// mean is the plain mean; for the other depths a bin is one value, the mean is ten times the mean, and each
// grid cell gets the smallest value seen in it (0 for a cell without pixels). Bins and grid are cleared first.
HistogramSummary ComputeHistogram(const std::int32_t* plane0, int width, int height, int border, bool sixteenBits,
                                  std::int32_t* histogram, std::int32_t (*grid)[kGridColumns]);

} // namespace brelmo
