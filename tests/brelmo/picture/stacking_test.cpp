// The stacking core on synthetic star fields: both searches find known shifts, the window stays in the picture,
// and the exact sum gives the mean of the added pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "brelmo/measure/plane.h"
#include "brelmo/picture/shift_display.h"
#include "brelmo/picture/stacking.h"

using namespace brelmo;

namespace {

constexpr int kW = 220, kH = 180;

// A sky of 1000 with a few stars, shifted by (sx, sy): the value at (x, y) is the field's at (x - sx, y - sy).
std::vector<std::int32_t> field(int sx, int sy, int sky = 1000) {
    std::vector<std::int32_t> plane(static_cast<std::size_t>(kH) * kPlaneStride, 0);
    const int stars[][3] = {{100, 90, 30000}, {120, 70, 15000}, {80, 110, 9000}, {150, 95, 20000}, {60, 40, 12000}};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            double v = sky + ((x * 7 + y * 13) % 11);
            for (const auto& s : stars) {
                const double dx = x - sx - s[0], dy = y - sy - s[1];
                v += s[2] * std::exp(-(dx * dx + dy * dy) / 8.0);
            }
            plane[static_cast<std::size_t>(y) * kPlaneStride + x] = static_cast<std::int32_t>(v);
        }
    return plane;
}

} // namespace

TEST(Stacking, BothSearchesFindKnownShifts) {
    const std::vector<std::int32_t> master = field(0, 0);
    int ox = 0, oy = 0;
    PlaceAlignWindow(100, 90, kW, kH, ox, oy);
    const int shifts[][2] = {{29, -29}, {-30, 12}, {-7, 3}};
    for (const auto& s : shifts) {
        const std::vector<std::int32_t> picture = field(s[0], s[1]);
        for (ShiftSearch kind : {ShiftSearch::Brightest, ShiftSearch::SmallestDifference}) {
            const ShiftResult r = SearchShift({master.data(), kW, kH}, {picture.data(), kW, kH}, ox, oy, 0, 0, kind);
            ASSERT_TRUE(r.found);
            EXPECT_EQ(r.dx, s[0]) << static_cast<int>(kind);
            EXPECT_EQ(r.dy, s[1]) << static_cast<int>(kind);
        }
    }
    // Beyond the reach of one search, a second one from the new shift gets there.
    const std::vector<std::int32_t> far = field(40, 0);
    const ShiftResult first =
        SearchShift({master.data(), kW, kH}, {far.data(), kW, kH}, ox, oy, 0, 0, ShiftSearch::SmallestDifference);
    const ShiftResult second = SearchShift({master.data(), kW, kH}, {far.data(), kW, kH}, ox, oy, first.dx, first.dy,
                                           ShiftSearch::SmallestDifference);
    EXPECT_EQ(second.dx, 40);
    EXPECT_EQ(second.dy, 0);
    // Skies 200 counts apart: every difference sum of the window exceeds a million, the search still moves.
    const std::vector<std::int32_t> bright = field(5, -4, 1200);
    const ShiftResult r =
        SearchShift({master.data(), kW, kH}, {bright.data(), kW, kH}, ox, oy, 0, 0, ShiftSearch::SmallestDifference);
    EXPECT_EQ(r.dx, 5);
    EXPECT_EQ(r.dy, -4);
}

TEST(Stacking, WindowStaysInThePicture) {
    int ox = 0, oy = 0;
    PlaceAlignWindow(2, 3, kW, kH, ox, oy);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
    PlaceAlignWindow(kW - 1, kH + 50, kW, kH, ox, oy);
    EXPECT_EQ(ox, kW - kAlignWindow);
    EXPECT_EQ(oy, kH - kAlignWindow);
    // At the corner only candidates inside are tried: the best one lies in the picture.
    const std::vector<std::int32_t> master = field(0, 0), picture = field(-3, -3);
    const ShiftResult r =
        SearchShift({master.data(), kW, kH}, {picture.data(), kW, kH}, ox, oy, 0, 0, ShiftSearch::SmallestDifference);
    ASSERT_TRUE(r.found);
    EXPECT_LE(ox + r.dx + kAlignWindow, kW);
    EXPECT_LE(oy + r.dy + kAlignWindow, kH);
    EXPECT_FALSE(
        SearchShift({master.data(), 60, 60}, {picture.data(), 60, 60}, 0, 0, 0, 0, ShiftSearch::Brightest).found);
}

TEST(Stacking, ExactSumGivesTheMeanOfNoisyCopies) {
    std::vector<std::int32_t> sum(static_cast<std::size_t>(kH) * kPlaneStride, 0);
    std::vector<std::int32_t> pix(sum.size()), red(sum.size()), green(sum.size());
    std::vector<std::int32_t> picture(sum.size());
    unsigned seed = 1;
    double total = 0;
    for (int n = 0; n < 50; ++n) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                seed = seed * 1103515245u + 12345u;
                picture[static_cast<std::size_t>(y) * kPlaneStride + x] =
                    1000 + static_cast<int>((seed >> 16) % 21) - 10;
            }
        total += picture[5 * kPlaneStride + 7];
        if (n == 0)
            std::copy(picture.begin(), picture.end(), sum.begin());
        else
            AddShifted(sum.data(), {picture.data(), kW, kH}, 0, 0, n);
    }
    MeanIntoPlanes(sum.data(), kW, kH, 50, pix.data(), red.data(), green.data());
    EXPECT_NEAR(pix[5 * kPlaneStride + 7], total / 50, 0.5);
    EXPECT_EQ(red[5 * kPlaneStride + 7], pix[5 * kPlaneStride + 7] / 3);

    // A shifted picture adds only where it reaches; elsewhere the mean stays.
    std::vector<std::int32_t> s2(sum.size(), 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) s2[static_cast<std::size_t>(y) * kPlaneStride + x] = 300;
    std::vector<std::int32_t> p2(sum.size(), 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) p2[static_cast<std::size_t>(y) * kPlaneStride + x] = 900;
    AddShifted(s2.data(), {p2.data(), kW, kH}, 10, -5, 1);
    MeanIntoPlanes(s2.data(), kW, kH, 2, pix.data(), red.data(), green.data());
    EXPECT_EQ(pix[50 * kPlaneStride + 50], 600);
    EXPECT_EQ(pix[50 * kPlaneStride + 5], 300);                                // left of the shifted picture
    EXPECT_EQ(pix[static_cast<std::size_t>(kH - 2) * kPlaneStride + 50], 300); // below it
}

TEST(ShiftDisplay, AtTheRightShiftBothPicturesLookAlikeAndTheWindowDiffersByTheSkyOnly) {
    const std::vector<std::int32_t> master = field(0, 0), moved = field(7, -5, 1160);
    const StackPlane m{master.data(), kW, kH}, n{moved.data(), kW, kH};
    ShiftDisplay d;
    ComputeShiftDisplay(m, n, 60, 50, 7, -5, 16, d);
    // Window origin (60, 50): the surroundings start at (20, 10) and end at (179, 169); the master is read
    // 7 to the left and 5 further down. Where both lie in their pictures they show the same stars.
    const auto at = [](const std::uint8_t* panel, int x, int y) {
        return panel[(y - 50 - kShiftSurroundStart) * kShiftSurround + (x - 60 - kShiftSurroundStart)];
    };
    const auto shown = [](std::int32_t value) { return std::min(value / 16, 255); };
    for (const auto& [x, y] : {std::pair{107, 85}, std::pair{111, 87}, std::pair{40, 30}}) {
        EXPECT_EQ(at(d.master, x, y), shown(master[(y + 5) * kPlaneStride + x - 7])) << x << " " << y;
        EXPECT_NEAR(at(d.picture, x, y), std::min(at(d.master, x, y) + 10, 255), 1) << x << " " << y;
    }
    EXPECT_EQ(at(d.picture, 107, 85), 255) << "a star core, held at white";
    // The sky differs by 160 and the fixed pattern of the field by up to 10.
    EXPECT_NEAR(d.maxDifference, 165, 5);
    EXPECT_NEAR(static_cast<double>(d.differenceSum) / (kAlignWindow * kAlignWindow), 160, 10);
    EXPECT_NEAR(d.difference[0], 20, 2) << "about 160 / 16, doubled";
    EXPECT_EQ(d.sums[0], master[50 * kPlaneStride + 60] / 16 + moved[45 * kPlaneStride + 67] / 16);

    // A wrong shift differs by stars; a window half outside the picture shows black there and counts only the
    // rest.
    ComputeShiftDisplay(m, n, 60, 50, 0, 0, 16, d);
    EXPECT_GT(d.maxDifference, 5000);
    ComputeShiftDisplay(m, n, 0, 0, 150, 0, 16, d);
    EXPECT_EQ(d.master[0], 0);
    EXPECT_EQ(d.picture[0], 0);
    EXPECT_EQ(d.picture[40 * kShiftSurround + 40], moved[0] / 16);
    EXPECT_EQ(d.difference[kAlignWindow - 1], 0);
    EXPECT_EQ(d.sums[kAlignWindow - 1], 0);
    EXPECT_GT(d.differenceSum, 0);
}
