#pragma once

// What the alignment dialog shows: the master and the new picture around the alignment window in grey bytes,
// placed so that they look alike when the shift is right, and the difference and pair sums of the window at
// the current shift. Pixels outside a picture show black.

#include <cstdint>

#include "brelmo/picture/stacking.h"

namespace brelmo {

// The surroundings shown reach from 40 before the window origin to 120 after it.
constexpr int kShiftSurround = 160;
constexpr int kShiftSurroundStart = -40;

struct ShiftDisplay {
    std::uint8_t master[kShiftSurround * kShiftSurround];  // read at window position - shift
    std::uint8_t picture[kShiftSurround * kShiftSurround]; // read at window position
    std::uint8_t difference[kAlignWindow * kAlignWindow];  // |m - n| scaled, doubled
    std::uint8_t sums[kAlignWindow * kAlignWindow];        // m + n scaled
    std::int32_t maxDifference = 0;                        // largest |m - n| of the window
    std::int64_t differenceSum = 0;                        // sum of |m - n| of the window
};

// Master and picture compared as the search does (the picture read at window + shift, values taken as
// 0..65535); `divisor` brings values to grey steps (16 for 16-bit pictures, 3 for 24-bit sums, 1 for bytes).
void ComputeShiftDisplay(const StackPlane& master, const StackPlane& picture, int originX, int originY, int dx, int dy,
                         int divisor, ShiftDisplay& out);

} // namespace brelmo
