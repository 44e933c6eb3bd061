/*
 * Fills the grey images of the alignment dialog. Two 160 by 160 views show the master and the
 * picture around the window, with the master read at position minus shift so that aligned content
 * lands on the same pixel. For the window itself, each pixel gets the difference and the sum at
 * the shift, along with the largest and total difference. Values are clamped to 0..65535, divided
 * by the divisor and clamped to 0..255.
 */
#include "brelmo/picture/shift_display.h"

#include <algorithm>
#include <cstdlib>

namespace brelmo {
namespace {

// The value at (x, y) taken as 0..65535, or -1 outside the plane.
std::int32_t valueAt(const StackPlane& plane, int x, int y) {
    // The -1 marks a pixel outside the plane apart from a real 0, because values inside are
    // clamped to 0 or more.
    if (x < 0 || y < 0 || x >= plane.width || y >= plane.height) return -1;
    return std::clamp<std::int32_t>(plane.at(x, y), 0, 65535);
}

std::uint8_t grey(std::int64_t value) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255)); }

} // namespace

void ComputeShiftDisplay(const StackPlane& master, const StackPlane& picture, int originX, int originY, int dx, int dy,
                         int divisor, ShiftDisplay& out) {
    // A divisor below 1 becomes 1, so there is never a division by zero.
    divisor = std::max(divisor, 1);
    for (int row = 0; row < kShiftSurround; ++row) {
        for (int column = 0; column < kShiftSurround; ++column) {
            // Column 0 lies 40 pixels left of the window origin.
            const int x = originX + kShiftSurroundStart + column, y = originY + kShiftSurroundStart + row;
            const std::int32_t m = valueAt(master, x - dx, y - dy), n = valueAt(picture, x, y);
            // Example: 4000 divided by 16 gives 250, while 5000 gives 312, which is clamped to
            // 255.
            out.master[row * kShiftSurround + column] = m < 0 ? 0 : grey(m / divisor);
            out.picture[row * kShiftSurround + column] = n < 0 ? 0 : grey(n / divisor);
        }
    }
    out.maxDifference = 0;
    out.differenceSum = 0;
    for (int k = 0; k < kAlignWindow; ++k) {
        for (int l = 0; l < kAlignWindow; ++l) {
            const std::int32_t m = valueAt(master, originX + l, originY + k);
            const std::int32_t n = valueAt(picture, originX + l + dx, originY + k + dy);
            const int i = k * kAlignWindow + l;
            // A pair with either pixel outside shows 0 and counts toward neither the maximum nor
            // the sum.
            if (m < 0 || n < 0) {
                out.difference[i] = out.sums[i] = 0;
                continue;
            }
            const std::int32_t difference = std::abs(m - n);
            out.maxDifference = std::max(out.maxDifference, difference);
            out.differenceSum += difference;
            // Example: a difference of 100 with divisor 16 gives 200 / 16 = 12.
            out.difference[i] = grey(2 * difference / divisor);
            // Each value is divided before adding, so m = n = 15 with divisor 16 gives 0, where
            // the sum divided would give 1.
            out.sums[i] = grey(m / divisor + n / divisor);
        }
    }
}

} // namespace brelmo
