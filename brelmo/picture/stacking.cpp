#include "brelmo/picture/stacking.h"

#include <algorithm>
#include <cstdlib>

#include "brelmo/measure/plane.h"

namespace brelmo {
namespace {

std::int32_t clamp16(std::int32_t v) { return std::clamp<std::int32_t>(v, 0, 65535); }

} // namespace

std::int32_t StackPlane::at(int x, int y) const { return values[static_cast<std::ptrdiff_t>(y) * kPlaneStride + x]; }

void PlaceAlignWindow(int alignX, int alignY, int width, int height, int& originX, int& originY) {
    originX = std::clamp(alignX - kSearchReach, 0, std::max(width - kAlignWindow, 0));
    originY = std::clamp(alignY - kSearchReach, 0, std::max(height - kAlignWindow, 0));
}

ShiftResult SearchShift(const StackPlane& master, const StackPlane& picture, int originX, int originY, int dx, int dy,
                        ShiftSearch kind) {
    ShiftResult best;
    const int width = std::min(master.width, picture.width), height = std::min(master.height, picture.height);
    if (originX < 0 || originY < 0 || originX + kAlignWindow > width || originY + kAlignWindow > height) return best;
    for (int cx = dx - kSearchReach; cx < dx + kSearchReach; ++cx) {
        if (originX + cx < 0 || originX + cx + kAlignWindow > width) continue;
        for (int cy = dy - kSearchReach; cy < dy + kSearchReach; ++cy) {
            if (originY + cy < 0 || originY + cy + kAlignWindow > height) continue;
            std::int64_t pairSum = 0, differenceSum = 0;
            for (int k = 0; k < kAlignWindow; ++k) {
                const std::int32_t* m =
                    master.values + static_cast<std::ptrdiff_t>(originY + k) * kPlaneStride + originX;
                const std::int32_t* n =
                    picture.values + static_cast<std::ptrdiff_t>(originY + k + cy) * kPlaneStride + originX + cx;
                // A row of 81 values of 16 bits sums within int32: plain loops that the compiler vectorises.
                std::int32_t rowMax = 0, rowDifference = 0;
                for (int l = 0; l < kAlignWindow; ++l) {
                    const std::int32_t a = std::min(std::max(m[l], 0), 65535), b = std::min(std::max(n[l], 0), 65535);
                    rowMax = std::max(rowMax, a + b);
                    rowDifference += std::abs(a - b);
                }
                pairSum = std::max<std::int64_t>(pairSum, rowMax);
                differenceSum += rowDifference;
            }
            const bool better = !best.found || (kind == ShiftSearch::Brightest ? pairSum > best.pairSum
                                                                               : differenceSum < best.differenceSum);
            if (better) best = {cx, cy, pairSum, differenceSum, true};
        }
    }
    return best;
}

void AddShifted(std::int32_t* sum, const StackPlane& picture, int shiftX, int shiftY, int count) {
    const int half = count / 2;
    for (int y = 0; y < picture.height; ++y) {
        std::int32_t* row = sum + static_cast<std::ptrdiff_t>(y) * kPlaneStride;
        const int sy = y - shiftY;
        const bool rowIn = sy >= 0 && sy < picture.height;
        for (int x = 0; x < picture.width; ++x) {
            const int sx = x - shiftX;
            if (rowIn && sx >= 0 && sx < picture.width)
                row[x] += clamp16(picture.at(sx, sy));
            else
                row[x] += count > 0 ? (row[x] + half) / count : 0;
        }
    }
}

void MeanIntoPlanes(const std::int32_t* sum, int width, int height, int count, std::int32_t* pix, std::int32_t* red,
                    std::int32_t* green) {
    if (count <= 0) return;
    const int half = count / 2;
    for (int y = 0; y < height; ++y) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * kPlaneStride;
        for (int x = 0; x < width; ++x) {
            const std::int32_t mean = (sum[at + x] + half) / count;
            pix[at + x] = mean;
            red[at + x] = green[at + x] = mean / 3;
        }
    }
}

} // namespace brelmo
