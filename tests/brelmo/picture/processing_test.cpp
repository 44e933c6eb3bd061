/*
 * Checks the picture processing steps and the histogram statistics on small planes built by
 * TestPlanes. Each result is compared with values worked by hand or with a brute-force version of
 * the step's definition written in the test. Planes follow the window's layout: rows are
 * kPlaneStride apart, p0 holds r + g + b, p1 red and p2 green, so blue is p0 - p1 - p2. The work
 * plane is scratch space for smoothing and the high pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "brelmo/picture/processing.h"
#include "brelmo/picture/statistics.h"

using namespace brelmo;

namespace {

// Three planes of the window's row stride, of a given height.
struct TestPlanes {
    // One row more than the height is allocated. Red and green start at a third of the grey fill,
    // 1000 giving 333, and work starts at 0.
    TestPlanes(int width, int height, std::int32_t fill = 0)
        : p0(static_cast<std::size_t>(height + 1) * kPlaneStride, fill), p1(p0.size(), fill / 3),
          p2(p0.size(), fill / 3), work(p0.size(), 0), w(width), h(height) {}
    PixelPlanes planes() { return {p0.data(), p1.data(), p2.data(), w, h}; }
    std::int32_t& at(std::vector<std::int32_t>& plane, int x, int y) {
        return plane[static_cast<std::size_t>(y) * kPlaneStride + x];
    }
    // Keeps p0 equal to r + g + b, the layout the colour steps expect.
    void colour(int x, int y, std::int32_t r, std::int32_t g, std::int32_t b) {
        at(p1, x, y) = r, at(p2, x, y) = g, at(p0, x, y) = r + g + b;
    }
    std::vector<std::int32_t> p0, p1, p2, work;
    int w, h;
};

} // namespace

TEST(HotPixels, AgainstTheirBackgroundOnEveryRowAndColumnOfThePicture) {
    // A tall picture: rows far below its width are treated too.
    TestPlanes tall(8, 3000, 1000);
    // A hot 2000 on a background of 1000 in row 2900, far below the width of 8.
    tall.at(tall.p0, 3, 2900) = 2000;
    tall.at(tall.p0, 3, 1) = 2000; // rows 0 and 1 stay untreated
    RemoveHotPixels500(tall.planes(), 1000);
    EXPECT_EQ(tall.at(tall.p0, 3, 2900), 1000);
    // The replaced pixel's red plane gets a third of its new value: 1000 / 3 = 333.
    EXPECT_EQ(tall.at(tall.p1, 3, 2900), 333);
    EXPECT_EQ(tall.at(tall.p0, 3, 1), 2000);

    // The widest picture: the second-to-last column is treated, the last is not read beyond.
    TestPlanes wide(5000, 6, 1000);
    wide.at(wide.p0, 4998, 3) = 2000;
    // 1600 in the last column stays as it is, and it still counts as a neighbour of column 4998.
    wide.at(wide.p0, 4999, 3) = 1600;
    wide.at(wide.p0, 10, 3) = 1400; // not 500 above its neighbours
    RemoveHotPixels500(wide.planes(), 1000);
    EXPECT_EQ(wide.at(wide.p0, 4998, 3), 1150); // its right neighbour is hot too: (1000 + 1000 + 1000 + 1600) / 4
    EXPECT_EQ(wide.at(wide.p0, 4999, 3), 1600);
    EXPECT_EQ(wide.at(wide.p0, 10, 3), 1400);

    // On a nebula whose neighbour mean reaches 1.4 x the picture mean, a hot pixel stays.
    TestPlanes nebula(10, 10, 1400);
    nebula.at(nebula.p0, 5, 5) = 3000;
    RemoveHotPixels500(nebula.planes(), 1000);
    EXPECT_EQ(nebula.at(nebula.p0, 5, 5), 3000);

    // The +100 step has no background condition and checks across, then up and down.
    TestPlanes small(10, 10, 1000);
    // 1101 is just over 1000 + 100. Its vertical neighbours of 800 decide its new value, 800, and
    // green becomes 800 / 3 = 266.
    small.at(small.p0, 5, 5) = 1101;
    small.at(small.p0, 5, 4) = 800;
    small.at(small.p0, 5, 6) = 800;
    RemoveHotPixels100(small.planes());
    EXPECT_EQ(small.at(small.p0, 5, 5), 800);
    EXPECT_EQ(small.at(small.p2, 5, 5), 266);
}

TEST(Smoothing, FourNeighboursInsideAndTheBorderKept) {
    TestPlanes t(5, 5);
    t.at(t.p0, 2, 2) = 400;
    t.at(t.p0, 0, 2) = 80;
    std::fill(t.work.begin(), t.work.end(), 7777); // whatever the work plane held before
    // Worked: (2, 1) has neighbours 400, 0, 0 and 0, giving 100. (1, 2) has 400 + 80, giving 120.
    // (2, 2) has only zero neighbours, giving 0. The border column keeps 80.
    SmoothPlane(t.p0.data(), t.work.data(), 5, 5);
    EXPECT_EQ(t.at(t.p0, 2, 2), 0);
    EXPECT_EQ(t.at(t.p0, 2, 1), 100);
    EXPECT_EQ(t.at(t.p0, 1, 2), 120);
    EXPECT_EQ(t.at(t.p0, 0, 2), 80);
    EXPECT_EQ(t.at(t.p0, 4, 4), 0);
    // Sums of four values near 2^32 do not wrap.
    TestPlanes big(3, 3, -2);
    SmoothPlane(big.p0.data(), big.work.data(), 3, 3);
    EXPECT_EQ(static_cast<std::uint32_t>(big.at(big.p0, 1, 1)), 4294967294u);
}

TEST(Normalisation, ThirtyTwoBitValuesAndTheBorder) {
    TestPlanes t(20, 20, 1000);
    // 3000000000 does not fit int32 and is stored as its unsigned bit pattern; it must count as
    // the maximum.
    t.at(t.p0, 10, 10) = static_cast<std::int32_t>(3000000000u);
    t.at(t.p0, 11, 10) = 1500000000;
    t.at(t.p0, 1, 1) = -1; // inside the border of 1: not the maximum
    ASSERT_TRUE(NormalisePlanes(t.planes(), 1, 1.0f));
    // Half the value gives half the result: 764 and 382.
    EXPECT_EQ(t.at(t.p0, 10, 10), 764);
    EXPECT_EQ(t.at(t.p0, 11, 10), 382);
    EXPECT_EQ(t.at(t.p0, 1, 1), 1093);
    EXPECT_EQ(t.at(t.p0, 10, 20), 1000) << "nothing beyond the picture is touched";
    TestPlanes dark(20, 20, 0);
    dark.at(dark.p0, 0, 0) = 5;
    // A picture whose only nonzero value lies in the border has no maximum, so normalising returns
    // false and changes nothing.
    EXPECT_FALSE(NormalisePlanes(dark.planes(), 1, 1.0f));
    EXPECT_EQ(dark.at(dark.p0, 0, 0), 5);
}

TEST(ColourSteps, WorkedByHand) {
    TestPlanes t(4, 1);
    t.at(t.p0, 0, 0) = 300;
    InvertGreyPlane(t.planes());
    // 300 inverted gives 211.
    EXPECT_EQ(t.at(t.p0, 0, 0), 211);

    t.colour(0, 0, 5, 5, 5);
    t.colour(1, 0, 10, 254, 100);
    t.colour(2, 0, 3, 10, 7);
    t.colour(3, 0, 0, 0, 0);
    // Red 5 / 2 gives 2, and p0 is rebuilt as 2 + 2 + 2 = 6 rather than 15 / 2.
    DividePlanes(t.planes(), 2.0);
    EXPECT_EQ(t.at(t.p1, 0, 0), 2);
    EXPECT_EQ(t.at(t.p0, 0, 0), 6);
    // Pixel 1 after halving is r 5, g 127, b 50. Inverting gives 254 minus each, 249, 127 and 204,
    // and p0 is their sum, 580.
    InvertColourPlanes(t.planes());
    EXPECT_EQ(t.at(t.p1, 1, 0), 254 - 5);
    EXPECT_EQ(t.at(t.p2, 1, 0), 254 - 127);
    EXPECT_EQ(t.at(t.p0, 1, 0), 249 + 127 + 204);
    t.colour(2, 0, 3, 10, 7);
    // (3, 10, 7) less 5 gives red 0, clamped, green 5 and blue 2, so p0 is 7.
    SubtractLevel(t.planes(), 5);
    EXPECT_EQ(t.at(t.p1, 2, 0), 0);
    EXPECT_EQ(t.at(t.p2, 2, 0), 5);
    EXPECT_EQ(t.at(t.p0, 2, 0), 7);
    t.at(t.p0, 3, 0) = 900;
    t.at(t.p0, 2, 0) = 300;
    // 300 splits into 100 per colour and keeps p0 at 300. 900 comes back as 765, which is 3 x 255.
    GreyPlanes(t.planes());
    EXPECT_EQ(t.at(t.p0, 3, 0), 765);
    EXPECT_EQ(t.at(t.p1, 2, 0), 100);
    EXPECT_EQ(t.at(t.p0, 2, 0), 300);
}

TEST(HighPass, EqualsTheWindowMinimumOfItsDefinition) {
    for (const int D : {0, 1, 2, 3, 4, 5, 6, 7, 20, 33}) {
        for (const bool eight : {true, false}) {
            SCOPED_TRACE(testing::Message() << "D=" << D << (eight ? " 8 bits" : " colour"));
            const int W = 100, H = 90;
            TestPlanes t(W, H), expected(W, H);
            std::uint32_t seed = 99u + D;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    const int r = static_cast<int>(seed >> 22) + 3000, g = static_cast<int>(seed >> 23) + 100;
                    const int b = static_cast<int>((seed >> 8) % 40000);
                    t.colour(x, y, r, g, b);
                    expected.colour(x, y, r, g, b);
                }
            HighPassPlanes(t.planes(), t.work.data(), D, eight);
            // reach is floor(1.5 D). The window spans -D..D-1 on each axis without cells whose
            // |dx| + |dy| reaches reach, and its minimum is capped at kHighPassValueCap. With D =
            // 4, reach is 6, which cuts the corners off the 8 x 8 window.
            const int reach = static_cast<int>(D * 1.5);
            for (int y = D; y < H - D && D > 0; ++y)
                for (int x = D; x < W - D; ++x) {
                    std::uint32_t least = kHighPassValueCap;
                    for (int dy = -D; dy < D; ++dy)
                        for (int dx = -D; dx < D; ++dx)
                            if (std::abs(dx) + std::abs(dy) < reach)
                                least = std::min(least,
                                                 static_cast<std::uint32_t>(expected.at(expected.p0, x + dx, y + dy)));
                    // A third of the window minimum is taken from each colour.
                    const std::int32_t c = static_cast<std::int32_t>(least / 3);
                    std::int32_t& p0 = expected.at(expected.work, x, y);
                    p0 = 0;
                    // In 8-bit mode 3c is subtracted from the grey value. In colour mode c is
                    // subtracted from each of r, g and b = p0 - r - g, each clamped at 0, and p0
                    // becomes their sum.
                    if (eight) {
                        const std::int32_t v = expected.at(expected.p0, x, y);
                        p0 = v > 3 * c ? v - 3 * c : 0;
                    } else {
                        const std::int32_t r = expected.at(expected.p1, x, y), g = expected.at(expected.p2, x, y);
                        const std::int32_t b = expected.at(expected.p0, x, y) - r - g;
                        p0 = (r > c ? r - c : 0) + (g > c ? g - c : 0) + (b > c ? b - c : 0);
                    }
                }
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // Pixels within D of an edge, and every pixel when D is 0, keep their value.
                    const bool inside = D > 0 && y >= D && y < H - D && x >= D && x < W - D;
                    const std::int32_t want =
                        inside ? expected.at(expected.work, x, y) : expected.at(expected.p0, x, y);
                    // Only the first two mismatches are reported; wrong still counts them all.
                    if (t.at(t.p0, x, y) != want && ++wrong < 3) ADD_FAILURE() << x << "," << y;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// The work plane of the high pass against the window's definition, over the whole unsigned range (values above
// the cap, above 2^31), on pictures wide, tall and barely larger than the window, every D from 2 to 12 and
// some far larger ones; outside the treated pixels the work plane stays untouched.
TEST(HighPass, WorkPlaneHoldsTheWindowMinimumOfAnyValues) {
    struct Shape {
        int w, h;
        std::vector<int> Ds;
    };
    // 131 x 131 with D = 64 leaves only three treated rows and columns.
    const Shape shapes[] = {{61, 57, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 19, 28}},
                            {300, 41, {4, 7, 13, 20}},
                            {35, 160, {4, 9, 16}},
                            {131, 131, {40, 64}}};
    for (const Shape& shape : shapes)
        for (const int D : shape.Ds) {
            SCOPED_TRACE(testing::Message() << shape.w << " x " << shape.h << ", D=" << D);
            TestPlanes t(shape.w, shape.h);
            std::uint32_t seed = 7u + static_cast<std::uint32_t>(D * shape.w);
            for (int y = 0; y < shape.h; ++y)
                for (int x = 0; x < shape.w; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    // The top two bits of seed choose among any 32-bit value, values within 5000
                    // of the cap and values mostly below the cap.
                    const std::uint32_t kind = seed >> 30;
                    // Any 32-bit value, values around the cap, and values mostly below it.
                    const std::uint32_t v = kind == 0   ? seed
                                            : kind == 1 ? kHighPassValueCap - 5000 + (seed >> 8) % 10000
                                                        : (seed >> 10) % (kHighPassValueCap + 2000);
                    t.at(t.p0, x, y) = static_cast<std::int32_t>(v);
                }
            // -1 marks work cells that the high pass must not touch.
            std::fill(t.work.begin(), t.work.end(), -1);
            // p0 is copied first because the high pass rewrites it.
            const std::vector<std::int32_t> p0 = t.p0;
            HighPassPlanes(t.planes(), t.work.data(), D, true);
            const int reach = static_cast<int>(D * 1.5);
            int wrong = 0;
            for (int y = 0; y < shape.h; ++y)
                for (int x = 0; x < shape.w; ++x) {
                    // Outside the treated area the work plane still holds -1. Inside it holds the
                    // capped unsigned window minimum itself, not a third of it.
                    std::int64_t want = -1;
                    if (y >= D && y < shape.h - D && x >= D && x < shape.w - D) {
                        std::uint32_t least = kHighPassValueCap;
                        for (int dy = -D; dy < D; ++dy)
                            for (int dx = -D; dx < D; ++dx)
                                if (std::abs(dx) + std::abs(dy) < reach)
                                    least = std::min(least,
                                                     static_cast<std::uint32_t>(
                                                         p0[static_cast<std::size_t>(y + dy) * kPlaneStride + x + dx]));
                        want = least;
                    }
                    if (t.at(t.work, x, y) != want && ++wrong < 3) ADD_FAILURE() << x << "," << y;
                }
            EXPECT_EQ(wrong, 0);
        }
}

TEST(Psf, MeanOfTheMarkedStarsLessTheirCentre) {
    TestPlanes t(100, 100, 100);
    // Adds 1000 / (1 + dx^2 + dy^2) over a 7 x 7 square, so a star's centre is 100 + 1000 = 1100.
    const auto star = [&](int cx, int cy) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) t.at(t.p0, cx + dx, cy + dy) += 1000 / (1 + dx * dx + dy * dy);
    };
    star(30, 30);
    star(60, 60);
    star(10, 50);
    const Picture picture{t.p0.data(), t.p1.data(), t.p2.data(), 100, 100};
    // Entry 4 at (70, 70) has flag 0 and no star drawn.
    const std::int32_t xs[] = {30, 30, 60, 10, 70}, ys[] = {30, 30, 60, 50, 70}, radii[] = {9, 3, 2, 8, 9};
    const std::uint8_t flags[] = {0x40, 0x40, 0x40, 0x40, 0};
    std::int32_t kernel[41][41];
    // The second run reuses the kernel filled by the first and must give the same outcome.
    for (int run = 0; run < 2; ++run) {
        const PsfOutcome psf = AveragePsf(picture, xs, ys, radii, flags, 5, kernel);
        EXPECT_EQ(psf.stars, 2); // star 0 is not a found star, the one at x = 10 is too near the edge
        EXPECT_EQ(psf.radius, 3);
        EXPECT_EQ(psf.centre, 36);
        // The kernel corner holds the background of 100.
        EXPECT_EQ(kernel[0][0], 100);
        long long centre = 0;
        // Rows and columns 17..22 around the kernel centre (20, 20) sum to within 36 of 0, so the
        // centre was subtracted.
        for (int r = 17; r < 23; ++r)
            for (int c = 17; c < 23; ++c) centre += kernel[r][c];
        EXPECT_LE(std::llabs(centre), 36);
        EXPECT_GT(kernel[20][20], 500);
    }
    const std::int32_t flat[] = {0, 0, 0, 0, 0};
    // With every radius 0, no centre is subtracted, and kernel[20][20] holds the star's 1100.
    const PsfOutcome none = AveragePsf(picture, xs, ys, flat, flags, 3, kernel);
    EXPECT_EQ(none.centre, 0);
    EXPECT_EQ(kernel[20][20], 1100); // nothing subtracted
}

TEST(Statistics, HistogramMeanAndBackgroundCells) {
    TestPlanes grey(30, 30, 100);
    std::int32_t histogram[kHistogramBins];
    static std::int32_t grid[kGridRows][kGridColumns];
    // A stale 55 that the call must clear.
    histogram[999] = 55;
    HistogramSummary s = ComputeHistogram(grey.p0.data(), 30, 30, 2, false, histogram, grid);
    EXPECT_EQ(s.mode, 100);
    EXPECT_EQ(s.min, 100);
    EXPECT_EQ(s.max, 100);
    EXPECT_FLOAT_EQ(s.mean, 1000.0f);
    EXPECT_EQ(histogram[999], 0);
    // Grid cell [0][0] holds the grey value 100, and cell [1][0] covers no pixels, so it holds 0.
    EXPECT_EQ(grid[0][0], 100);
    EXPECT_EQ(grid[1][0], 0) << "a cell without pixels";

    TestPlanes wide(300, 10, 5000);
    wide.at(wide.p0, 150, 5) = 123456; // not binned, in the mean
    s = ComputeHistogram(wide.p0.data(), 300, 10, 0, true, histogram, grid);
    EXPECT_EQ(s.mode, 5000);
    EXPECT_EQ(s.max, 5000);
    EXPECT_GT(s.mean, 5000.0f);
    // Bin 50 counts 298 x 8 - 1 = 2383 pixels of 5000: the counted area less the single 123456
    // pixel, which goes into the mean only.
    EXPECT_EQ(histogram[50], 298 * 8 - 1);

    // A border of 500 leaves no pixel of the 300 x 10 picture counted, so the mean is 0 and min
    // and max keep their starting values, 99800 and 0.
    s = ComputeHistogram(wide.p0.data(), 300, 10, 500, true, histogram, grid);
    EXPECT_EQ(s.mean, 0.0f);
    EXPECT_EQ(s.min, 99800);
    EXPECT_EQ(s.max, 0);
}
