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

namespace {

// The search as the dialog describes it, candidate by candidate and value by value.
ShiftResult referenceSearch(const StackPlane& m, const StackPlane& n, int ox, int oy, int dx, int dy,
                            ShiftSearch kind) {
    ShiftResult best;
    const auto value = [](const StackPlane& p, int x, int y) { return std::clamp<std::int64_t>(p.at(x, y), 0, 65535); };
    for (int cx = dx - 30; cx < dx + 30; ++cx)
        for (int cy = dy - 30; cy < dy + 30; ++cy) {
            if (ox + cx < 0 || oy + cy < 0 || ox + cx + 81 > n.width || oy + cy + 81 > n.height) continue;
            std::int64_t pair = 0, difference = 0;
            for (int k = 0; k < 81; ++k)
                for (int l = 0; l < 81; ++l) {
                    const std::int64_t a = value(m, ox + l, oy + k), b = value(n, ox + l + cx, oy + k + cy);
                    pair = std::max(pair, a + b);
                    difference += std::abs(a - b);
                }
            const bool better =
                !best.found || (kind == ShiftSearch::Brightest ? pair > best.pairSum : difference < best.differenceSum);
            if (better) best = {cx, cy, pair, difference, true};
        }
    return best;
}

} // namespace

TEST(Stacking, SearchAddAndMeanAgreeWithTheirPlainDefinitions) {
    // Noise over the whole 16-bit range and beyond it, so that ties, clamping and the window's edges all count.
    std::vector<std::int32_t> master(static_cast<std::size_t>(kH) * kPlaneStride), picture(master.size());
    unsigned seed = 7;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int32_t>(seed >> 8) % 90000 - 10000;
    };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            master[static_cast<std::size_t>(y) * kPlaneStride + x] = next();
            picture[static_cast<std::size_t>(y) * kPlaneStride + x] = y % 7 == 0 ? 250000 : next() / 8;
        }
    const StackPlane m{master.data(), kW, kH}, n{picture.data(), kW, kH};
    struct Case {
        int ox, oy, dx, dy;
    };
    for (const Case& c :
         {Case{60, 50, 0, 0}, Case{0, 0, 0, 0}, Case{kW - 81, kH - 81, -10, 25}, Case{100, 40, 35, -20}})
        for (ShiftSearch kind : {ShiftSearch::Brightest, ShiftSearch::SmallestDifference}) {
            SCOPED_TRACE(testing::Message()
                         << c.ox << " " << c.oy << " " << c.dx << " " << c.dy << " " << static_cast<int>(kind));
            const ShiftResult got = SearchShift(m, n, c.ox, c.oy, c.dx, c.dy, kind);
            const ShiftResult want = referenceSearch(m, n, c.ox, c.oy, c.dx, c.dy, kind);
            ASSERT_EQ(got.found, want.found);
            EXPECT_EQ(got.dx, want.dx);
            EXPECT_EQ(got.dy, want.dy);
            EXPECT_EQ(got.pairSum, want.pairSum);
            EXPECT_EQ(got.differenceSum, want.differenceSum);
        }

    // Adding with shifts inside, at and beyond the picture's edges, and the rounded means of extreme sums.
    for (const auto& [sx, sy] : {std::pair{3, -2}, std::pair{-kW + 1, 0}, std::pair{kW, 5}, std::pair{0, kH}}) {
        std::vector<std::int32_t> sum(master.size(), 0), want(master.size(), 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                sum[y * kPlaneStride + x] = want[y * kPlaneStride + x] = (x * 31 + y) % 5000 * 3;
        AddShifted(sum.data(), n, sx, sy, 3);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                std::int32_t& w = want[y * kPlaneStride + x];
                const bool in = x - sx >= 0 && x - sx < kW && y - sy >= 0 && y - sy < kH;
                w += in ? std::clamp(n.at(x - sx, y - sy), 0, kMaxStackValue) : (w + 1) / 3;
            }
        EXPECT_EQ(sum, want) << sx << " " << sy;
    }
    std::vector<std::int32_t> sums(kPlaneStride, 0), pix(kPlaneStride), red(kPlaneStride), green(kPlaneStride);
    for (const int count : {1, 2, 3, 7, 1000, kMaxStackedPictures}) {
        const std::int32_t top = kMaxStackValue * count;
        for (int x = 0; x < kW; ++x)
            sums[x] = x < 3 ? top - x : static_cast<std::int32_t>((x * 2654435761u) % (top + 1u));
        MeanIntoPlanes(sums.data(), kW, 1, count, pix.data(), red.data(), green.data());
        for (int x = 0; x < kW; ++x) {
            const std::int32_t mean =
                static_cast<std::int32_t>((static_cast<std::int64_t>(sums[x]) + count / 2) / count);
            ASSERT_EQ(pix[x], mean) << count << " " << sums[x];
            ASSERT_EQ(red[x], mean / 3);
        }
    }
}
