#include "brelmo/picture/stacking.h"

#include <algorithm>
#include <cstdlib>

#include "brelmo/measure/plane.h"

namespace brelmo {
namespace {

std::int32_t clamp16(std::int32_t v) { return std::clamp<std::int32_t>(v, 0, 65535); }

// The rounded mean (sum + count / 2) / count of a sum of 0 .. kMaxStackedPictures values of 0 .. kMaxStackValue,
// without a division per pixel: (n + 0.5) / count lies at least 0.5 / count from a whole number, far beyond the
// rounding error of a double, so the truncated product with the reciprocal is exact. A count of 0 or below gives 0.
class RoundedMean {
public:
    explicit RoundedMean(int count) : half_(count > 0 ? count / 2 : 0), inverse_(count > 0 ? 1.0 / count : 0.0) {}
    std::int32_t operator()(std::int32_t sum) const {
        return static_cast<std::int32_t>((static_cast<double>(sum) + half_ + 0.5) * inverse_);
    }

private:
    int half_;
    double inverse_;
};

} // namespace

std::int32_t StackedValue(std::int32_t value) { return std::clamp<std::int32_t>(value, 0, kMaxStackValue); }

std::int32_t StackPlane::at(int x, int y) const { return values[static_cast<std::ptrdiff_t>(y) * kPlaneStride + x]; }

void PlaceAlignWindow(int alignX, int alignY, int width, int height, int& originX, int& originY) {
    originX = std::clamp(alignX - kSearchReach, 0, std::max(width - kAlignWindow, 0));
    originY = std::clamp(alignY - kSearchReach, 0, std::max(height - kAlignWindow, 0));
}

namespace {

constexpr int kReach = kAlignWindow + 2 * kSearchReach - 1;
using Window = std::int32_t[kAlignWindow][kAlignWindow];
using Reached = std::int32_t[kReach][kReach];

// The largest m + n and the sum of |m - n| of the window against the part of `reached` from row k0, column l0.
// Rows of 81 values of 16 bits sum within int32: plain loops that the compiler vectorises.
std::int64_t PairSum(const Window& window, const Reached& reached, int k0, int l0) {
    // Eight running maxima side by side, so that no maximum waits for the one before it.
    constexpr int kLanes = 8, kWhole = kAlignWindow / kLanes * kLanes;
    std::int32_t lanes[kLanes] = {};
    std::int32_t largest = 0;
    for (int k = 0; k < kAlignWindow; ++k) {
        const std::int32_t *m = window[k], *n = &reached[k0 + k][l0];
        for (int l = 0; l < kWhole; l += kLanes)
            for (int j = 0; j < kLanes; ++j) lanes[j] = std::max(lanes[j], m[l + j] + n[l + j]);
        for (int l = kWhole; l < kAlignWindow; ++l) largest = std::max(largest, m[l] + n[l]);
    }
    for (const std::int32_t lane : lanes) largest = std::max(largest, lane);
    return largest;
}

std::int64_t DifferenceSum(const Window& window, const Reached& reached, int k0, int l0) {
    std::int64_t total = 0;
    for (int k = 0; k < kAlignWindow; ++k) {
        const std::int32_t *m = window[k], *n = &reached[k0 + k][l0];
        std::int32_t row = 0;
        for (int l = 0; l < kAlignWindow; ++l) row += std::abs(m[l] - n[l]);
        total += row;
    }
    return total;
}

} // namespace

ShiftResult SearchShift(const StackPlane& master, const StackPlane& picture, int originX, int originY, int dx, int dy,
                        ShiftSearch kind) {
    ShiftResult best;
    const int width = std::min(master.width, picture.width), height = std::min(master.height, picture.height);
    if (originX < 0 || originY < 0 || originX + kAlignWindow > width || originY + kAlignWindow > height) return best;
    // The master's window and the part of the picture that the candidates reach, taken as 0..65535 once and
    // kept without gaps; the search compares by its own measure and works out the other for the winner only.
    Window window;
    Reached reached;
    for (int k = 0; k < kAlignWindow; ++k)
        for (int l = 0; l < kAlignWindow; ++l) window[k][l] = clamp16(master.at(originX + l, originY + k));
    const int left = dx - kSearchReach, top = dy - kSearchReach;
    for (int k = 0; k < kReach; ++k)
        for (int l = 0; l < kReach; ++l) {
            const int x = originX + left + l, y = originY + top + k;
            reached[k][l] = x >= 0 && y >= 0 && x < width && y < height ? clamp16(picture.at(x, y)) : 0;
        }
    const bool brightest = kind == ShiftSearch::Brightest;
    std::int64_t bestValue = 0;
    for (int cx = dx - kSearchReach; cx < dx + kSearchReach; ++cx) {
        if (originX + cx < 0 || originX + cx + kAlignWindow > width) continue;
        for (int cy = dy - kSearchReach; cy < dy + kSearchReach; ++cy) {
            if (originY + cy < 0 || originY + cy + kAlignWindow > height) continue;
            const std::int64_t value = brightest ? PairSum(window, reached, cy - top, cx - left)
                                                 : DifferenceSum(window, reached, cy - top, cx - left);
            if (!best.found || (brightest ? value > bestValue : value < bestValue)) {
                bestValue = value;
                best.dx = cx;
                best.dy = cy;
                best.found = true;
            }
        }
    }
    if (best.found) {
        best.pairSum = PairSum(window, reached, best.dy - top, best.dx - left);
        best.differenceSum = DifferenceSum(window, reached, best.dy - top, best.dx - left);
    }
    return best;
}

void AddShifted(std::int32_t* sum, const StackPlane& picture, int shiftX, int shiftY, int count) {
    const RoundedMean mean(count);
    // Columns x0 .. x1 - 1 take the picture; the others, and rows it does not reach, their own mean.
    const int x0 = std::clamp(shiftX, 0, picture.width), x1 = std::clamp(picture.width + shiftX, 0, picture.width);
    for (int y = 0; y < picture.height; ++y) {
        std::int32_t* row = sum + static_cast<std::ptrdiff_t>(y) * kPlaneStride;
        const int sy = y - shiftY;
        if (sy < 0 || sy >= picture.height || x0 >= x1) {
            for (int x = 0; x < picture.width; ++x) row[x] += mean(row[x]);
            continue;
        }
        for (int x = 0; x < x0; ++x) row[x] += mean(row[x]);
        const std::int32_t* source = picture.values + static_cast<std::ptrdiff_t>(sy) * kPlaneStride - shiftX;
        for (int x = x0; x < x1; ++x) row[x] += StackedValue(source[x]);
        for (int x = x1; x < picture.width; ++x) row[x] += mean(row[x]);
    }
}

void MeanIntoPlanes(const std::int32_t* sum, int width, int height, int count, std::int32_t* pix, std::int32_t* red,
                    std::int32_t* green) {
    if (count <= 0) return;
    const RoundedMean mean(count);
    for (int y = 0; y < height; ++y) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * kPlaneStride;
        for (int x = 0; x < width; ++x) {
            const std::int32_t m = mean(sum[at + x]);
            pix[at + x] = m;
            red[at + x] = green[at + x] = static_cast<std::int32_t>(static_cast<std::uint32_t>(m) / 3u);
        }
    }
}

} // namespace brelmo
