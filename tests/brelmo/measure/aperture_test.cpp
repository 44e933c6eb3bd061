// Aperture photometry of one star against a brute-force count with the single-precision root, the known
// flux of generated stars, ring clipping, and re-centring against measuring at every box position.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "brelmo/measure/aperture.h"
#include "tests/support/star_picture.h"

using namespace brelmo;
using testing_support::StarPicture;

namespace {

// Colour sums and ring clipping are off unless asked for. naxis1 and naxis2 come from the picture,
// and the edge checks measure positions against them.
ApertureSettings settingsFor(const StarPicture& pic, int R, int U, bool colour = false, bool clip = false) {
    ApertureSettings s;
    s.R = R;
    s.U = U;
    s.colour = colour;
    s.clipRing = clip;
    s.naxis1 = pic.naxis1();
    s.naxis2 = pic.naxis2();
    return s;
}

// The sums as the distances of the single-precision root define them, without clipping.
ApertureSums bruteForce(const Picture& p, int x, int y, int box, int R, int U, RingSides sides) {
    ApertureSums s;
    // Walks the square of half-width box around (x, y). Its distance is the float root of the
    // integer squared offset, so float rounding decides the same border cases the measured sums
    // face.
    for (int rr = y - box; rr <= y + box; ++rr) {
        for (int cc = x - box; cc <= x + box; ++cc) {
            const float d = std::sqrt(static_cast<float>((cc - x) * (cc - x) + (rr - y) * (rr - y)));
            // A ring pixel with rr > y needs s2, rr < y needs s1, cc > x needs s4 and cc < x needs
            // s3. Row y needs both s1 and s2, and column x needs both s3 and s4. Aperture pixels
            // skip this test.
            const bool side =
                (rr < y || sides.s2) && (rr > y || sides.s1) && (cc < x || sides.s4) && (cc > x || sides.s3);
            // A pixel exactly at distance R is in neither sum. With R = 3 the offset (3,0) gives
            // 3.0, which is neither below 3 nor above it.
            if (d < static_cast<float>(R)) {
                s.sum += p.p0(cc, rr);
                s.sumR += p.p1(cc, rr);
                s.sumG += p.p2(cc, rr);
                ++s.nPixels;
            } else if (static_cast<float>(R) < d && d < static_cast<float>(U) && side) {
                s.back += p.p0(cc, rr);
                s.backR += p.p1(cc, rr);
                s.backG += p.p2(cc, rr);
                ++s.nBackPixels;
            }
        }
    }
    return s;
}

} // namespace

TEST(MeasureAperture, CountsAndSumsMatchTheSinglePrecisionRoot) {
    StarPicture pic(300, 200);
    // Two stars on a sloped, noisy sky give every pixel a different value, so a pixel wrongly put
    // in or left out changes the sums.
    pic.sky(1000, 0.5, -0.3).noise(20, 7).star(150.3, 100.6, 200000, 2.0).star(80, 60, 5e5, 1.2).render();
    const Picture p = pic.picture();
    struct Case {
        int R, U, box, x, y;
        RingSides sides;
    };
    // With s2 off, only rows rr < y keep ring pixels. With s1 off as well, every row fails one of
    // its row flags. With R = U, no distance lies strictly between them, and R = 0 admits no d <
    // 0.
    const Case cases[] = {
        {3, 8, 8, 150, 100, {}},
        {1, 2, 2, 150, 100, {}},
        {8, 16, 16, 150, 101, {}},
        {8, 16, 10, 150, 101, {}},                       // box smaller than the ring: the square cuts it
        {5, 12, 12, 80, 60, {true, false, true, true}},  // one half ring off
        {5, 12, 12, 80, 60, {false, false, true, true}}, // no ring pixel left
        {6, 6, 8, 150, 100, {}},                         // R = U: no ring
        {20, 57, 57, 150, 100, {}},                      // larger than the old 10,000-entry ring lists
        {0, 5, 5, 150, 100, {}},                         // empty aperture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "R=" << c.R << " U=" << c.U << " box=" << c.box);
        ApertureSums got;
        // Colour is on so the R and G sums are filled and compared. The sums are integers, so the
        // comparison is exact.
        ASSERT_EQ(measureAperture(p, settingsFor(pic, c.R, c.U, true), c.x, c.y, c.box, c.sides, got),
                  EdgeRefusal::None);
        const ApertureSums want = bruteForce(p, c.x, c.y, c.box, c.R, c.U, c.sides);
        EXPECT_EQ(got.nPixels, want.nPixels);
        EXPECT_EQ(got.nBackPixels, want.nBackPixels);
        EXPECT_EQ(got.sum, want.sum);
        EXPECT_EQ(got.sumR, want.sumR);
        EXPECT_EQ(got.sumG, want.sumG);
        EXPECT_EQ(got.back, want.back);
        EXPECT_EQ(got.backG, want.backG);
        EXPECT_EQ(got.backR, want.backR);
    }
}

// Every offset in −2..2 has dx² + dy² ≤ 8, so its root is below 3, while (3,0) lands on 3.0 and
// stays out. That gives 25 pixels of 10 each, a sum of 250.
TEST(MeasureAperture, RadiusThreeHoldsTheFiveByFiveSquare) {
    StarPicture pic(100, 100);
    pic.sky(10).render();
    ApertureSums s;
    ASSERT_EQ(measureAperture(pic.picture(), settingsFor(pic, 3, 5), 50, 50, 5, {}, s), EdgeRefusal::None);
    EXPECT_EQ(s.nPixels, 25);
    EXPECT_EQ(s.sum, 250);
}

// The block from 30 to 69 covers the whole box of half-width 16 (34..66). Two pixels of
// 2,000,000,000 already pass the 32-bit limit of 2,147,483,647, so only wider sums match the
// 64-bit products.
TEST(MeasureAperture, WideSumsOfThirtyTwoBitPictures) {
    StarPicture pic(100, 100);
    pic.render();
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 70; ++x) pic.plane0()[y * kPlaneStride + x] = 2000000000;
    ApertureSums s;
    ASSERT_EQ(measureAperture(pic.picture(), settingsFor(pic, 8, 16), 50, 50, 16, {}, s), EdgeRefusal::None);
    EXPECT_EQ(s.sum, 2000000000LL * s.nPixels);
    EXPECT_EQ(s.back, 2000000000LL * s.nBackPixels);
}

// The first measurement has colour off, so only the 64000 in plane 0 is tested.
TEST(MeasureAperture, SaturationThresholdsOfGreyAndColour) {
    StarPicture pic(100, 100);
    pic.render();
    pic.plane0()[50 * kPlaneStride + 50] = 64000; // grey: above 63999 counts
    ApertureSums s;
    measureAperture(pic.picture(), settingsFor(pic, 4, 8, false), 50, 50, 8, {}, s);
    EXPECT_EQ(s.saturated, 1);
    // Colour: a red value of 64000 is not above 64000; green 64001 is, and so is the blue it leaves.
    pic.plane0()[50 * kPlaneStride + 50] = 64000 + 64001 + 64001;
    pic.plane1()[50 * kPlaneStride + 50] = 64000;
    pic.plane2()[50 * kPlaneStride + 50] = 64001;
    measureAperture(pic.picture(), settingsFor(pic, 4, 8, true), 50, 50, 8, {}, s);
    EXPECT_EQ(s.saturated, 2);
}

TEST(MeasureAperture, RefusesPositionsNearTheEdges) {
    StarPicture pic(200, 101); // NAXIS2 = 100
    pic.render();
    struct Case {
        int x, y, box;
        EdgeRefusal want;
    };
    // The cases place the bound 10 pixels from each edge. With box 20, x = 30 reaches 10 and is
    // kept, while 29 reaches 9. On the far side, 170 + 20 = 190 = 200 − 10 is kept, and 71 + 20 =
    // 91 passes 100 − 10.
    const Case cases[] = {
        {30, 50, 20, EdgeRefusal::None},  {29, 50, 20, EdgeRefusal::NearEdge}, {50, 29, 20, EdgeRefusal::NearEdge},
        {170, 50, 20, EdgeRefusal::None}, {171, 50, 20, EdgeRefusal::FarEdge}, {50, 71, 20, EdgeRefusal::FarEdge},
        {50, 70, 20, EdgeRefusal::None},
    };
    for (const Case& c : cases) {
        ApertureSums s;
        // A sentinel value: if a refused call left the sums alone, it is still 77 afterwards.
        s.sum = 77;
        EXPECT_EQ(measureAperture(pic.picture(), settingsFor(pic, 4, 8), c.x, c.y, c.box, {}, s), c.want)
            << c.x << "," << c.y;
        if (c.want != EdgeRefusal::None) {
            EXPECT_EQ(s.sum, 77) << "a refused position changes no sum";
        }
    }
    // A header that claims more than the picture holds is no licence to read past it.
    ApertureSettings wide = settingsFor(pic, 4, 8);
    wide.naxis1 = 5000;
    wide.naxis2 = 3500;
    ApertureSums s;
    // 190 + 20 = 210 lies past the 200-pixel picture, so the oversized header still ends in a
    // refusal.
    EXPECT_EQ(measureAperture(pic.picture(), wide, 190, 50, 20, {}, s), EdgeRefusal::FarEdge);
}

TEST(MeasureAperture, NetFluxOfIsolatedStarsWithinOnePercent) {
    struct Case {
        double slopeX, slopeY, sigma, flux;
    };
    const Case cases[] = {{0, 0, 1.5, 50000}, {0.8, -0.5, 2.0, 80000}, {0, 0, 1.0, 20000}, {-1.2, 0.9, 1.5, 30000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slope " << c.slopeX << "," << c.slopeY << " sigma " << c.sigma);
        StarPicture pic(200, 200);
        pic.sky(2000, c.slopeX, c.slopeY).noise(5, 11).star(100.2, 99.7, c.flux, c.sigma).render();
        // With σ = 1.5, R = 6 + 1 = 7, so U and box are 20. With σ = 2.0, R = 9 and U = 24. The
        // square stays well inside the 200×200 picture around (100, 100).
        const int R = static_cast<int>(std::ceil(4 * c.sigma)) + 1;
        ApertureSums s;
        ASSERT_EQ(
            measureAperture(pic.picture(), settingsFor(pic, R, 2 * R + 6, true, true), 100, 100, 2 * R + 6, {}, s),
            EdgeRefusal::None);
        // The net flux is the aperture sum less backScaled(). It must land within 1% of the flux
        // the star was drawn with, despite the sky slope and noise.
        EXPECT_NEAR(static_cast<double>(s.sum) - s.backScaled(), c.flux, 0.01 * c.flux);
        // The second method gets the same R and U and must meet the same 1% bound.
        const LochblendeResult loch = lochblendeFlux(pic.picture(), 100, 100, R, 2 * R + 6);
        EXPECT_NEAR(loch.flux, c.flux, 0.01 * c.flux);
    }
}

TEST(MeasureAperture, RingClipping) {
    StarPicture pic(100, 100);
    pic.sky(100).render();
    const ApertureSettings clip = settingsFor(pic, 3, 8, false, true);
    ApertureSums flat;
    measureAperture(pic.picture(), clip, 50, 50, 8, {}, flat);
    EXPECT_GT(flat.nBackPixels, 100) << "equal ring values: nothing dropped";

    // One bright ring pixel is dropped; the rest stays.
    pic.plane0()[50 * kPlaneStride + 56] = 5000;
    ApertureSums outlier;
    measureAperture(pic.picture(), clip, 50, 50, 8, {}, outlier);
    EXPECT_EQ(outlier.nBackPixels, flat.nBackPixels - 1);
    EXPECT_EQ(outlier.back, 100LL * outlier.nBackPixels);

    // Two equally frequent values would all lie one deviation from their mean: the ring stays unclipped.
    // (Each pixel's mirror through the centre holds the other value.)
    StarPicture checker(100, 100);
    checker.render();
    for (int y = 40; y <= 60; ++y)
        for (int x = 40; x <= 60; ++x)
            checker.plane0()[y * kPlaneStride + x] = (x > 50 || (x == 50 && y > 50)) ? 100 : 200;
    ApertureSums two;
    measureAperture(checker.picture(), settingsFor(checker, 3, 8, false, true), 50, 50, 8, {}, two);
    // The unclipped brute-force sums are the expected result, since nothing may be dropped here.
    const ApertureSums want = bruteForce(checker.picture(), 50, 50, 8, 3, 8, {});
    EXPECT_EQ(two.nBackPixels, want.nBackPixels);
    EXPECT_EQ(two.back, want.back);
}

TEST(TrackStar, GivesWhatMeasuringAtEveryBoxPositionGives) {
    StarPicture pic(200, 200);
    pic.sky(500, 0.3, 0.2).noise(10, 3).star(101.4, 98.2, 60000, 1.6).star(108, 105, 40000, 1.2).render();
    const Picture p = pic.picture();
    struct Case {
        int R, box, x, y;
    };
    const Case cases[] = {{8, 8, 100, 100}, {3, 5, 97, 95}, {8, 3, 100, 100}, {5, 0, 101, 98}, {4, 6, 106, 103}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "R=" << c.R << " box=" << c.box);
        const ApertureSettings s = settingsFor(pic, c.R, c.R + 4);
        const TrackResult got = trackStar(p, s, c.x, c.y, c.box);
        ASSERT_EQ(got.status, 0);
        // best starts at 0 and only a strictly larger sum replaces it. So the first maximum in
        // row-then-column order wins, and a position with no sum above 0 never moves the star.
        std::int64_t best = 0;
        int bx = c.x, by = c.y;
        for (int i = c.y - c.box; i <= c.y + c.box; ++i) {
            for (int j = c.x - c.box; j <= c.x + c.box; ++j) {
                ApertureSums sums;
                ASSERT_EQ(measureAperture(p, s, j, i, c.box, {}, sums), EdgeRefusal::None);
                if (sums.sum > best) {
                    best = sums.sum;
                    bx = j;
                    by = i;
                }
            }
        }
        EXPECT_EQ(got.x, bx);
        EXPECT_EQ(got.y, by);
        // The winner is on the border when it lies on any edge of the searched square. With box 0
        // that square is the start position alone.
        EXPECT_EQ(got.onBorder, bx == c.x - c.box || bx == c.x + c.box || by == c.y - c.box || by == c.y + c.box);
    }
}

TEST(TrackStar, EdgesAndEmptySums) {
    StarPicture pic(200, 200);
    pic.render(); // nothing above 0
    const ApertureSettings s = settingsFor(pic, 4, 8);
    const TrackResult dark = trackStar(pic.picture(), s, 100, 90, 5);
    EXPECT_EQ(dark.status, 0);
    EXPECT_EQ(dark.x, 100) << "no sum above 0 keeps the position";
    EXPECT_EQ(dark.y, 90);
    // x = 4 with box 5 already reaches below column 0. A refused x gives −1, a refused y gives −2.
    EXPECT_EQ(trackStar(pic.picture(), s, 4, 90, 5).status, -1);
    EXPECT_EQ(trackStar(pic.picture(), s, 90, 4, 5).status, -2);
    // At x = 19 the leftmost position is 14, and its box of 5 reaches column 9, inside the
    // 10-pixel margin. At x = 181 the rightmost position, 186, reaches 191, past 190.
    EXPECT_EQ(trackStar(pic.picture(), s, 19, 90, 5).status, -1) << "a box position too near the 0 edge";
    EXPECT_EQ(trackStar(pic.picture(), s, 181, 90, 5).status, -1) << "a box position too near the far edge";
    EXPECT_TRUE(trackStar(pic.picture(), s, 100, 90, 0).onBorder) << "box 0: the only position is its border";
}

TEST(Lochblende, PixelCountsAndEdges) {
    StarPicture pic(200, 200);
    pic.sky(100).render();
    // With n aperture pixels, the aperture holds 100n + 1000. The annulus mean, 100, scaled by n
    // takes 100n away, which leaves 1000.
    pic.plane0()[100 * kPlaneStride + 100] = 1100; // 1000 above the sky at the centre
    // Aperture d² <= R² and annulus R² < d² <= U²: flat sky leaves exactly the extra counts.
    EXPECT_EQ(lochblendeFlux(pic.picture(), 100, 100, 3, 6).flux, 1000);
    // 30 pixels from an edge gives 0, 31 is measured; a square of half-width U past the edge gives 0.
    pic.plane0()[60 * kPlaneStride + 30] = 1100;
    pic.plane0()[140 * kPlaneStride + 31] = 1100;
    EXPECT_EQ(lochblendeFlux(pic.picture(), 30, 60, 3, 6).flux, 0);
    EXPECT_EQ(lochblendeFlux(pic.picture(), 31, 140, 3, 6).flux, 1000);
    EXPECT_EQ(lochblendeFlux(pic.picture(), 31, 140, 3, 40).flux, 0);
    // R = U leaves no d² with R² < d² ≤ U².
    const LochblendeResult noAnnulus = lochblendeFlux(pic.picture(), 100, 100, 5, 5);
    EXPECT_TRUE(noAnnulus.emptyAnnulus);
}

TEST(Lochblende, MatchesTheBruteForceSums) {
    StarPicture pic(300, 200);
    pic.sky(800, 0.3, 0.1).noise(15, 5).star(150.4, 99.7, 90000, 1.8).render();
    struct Case {
        int R, U, x, y;
    };
    const Case cases[] = {{3, 8, 150, 100}, {1, 2, 150, 100},   {8, 16, 151, 99},
                          {0, 5, 150, 100}, {12, 31, 150, 100}, {5, 12, 40, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "R=" << c.R << " U=" << c.U);
        // Here d² ≤ R² counts the centre even for R = 0 (n = 1), unlike the strict d < R of the
        // aperture sums above.
        long long a = 0, b = 0, n = 0, m = 0;
        for (int dy = -c.U; dy <= c.U; ++dy) {
            for (int dx = -c.U; dx <= c.U; ++dx) {
                const int d2 = dx * dx + dy * dy;
                const long long v = pic.at(c.x + dx, c.y + dy);
                if (d2 <= c.R * c.R) {
                    a += v;
                    ++n;
                } else if (d2 <= c.U * c.U) {
                    b += v;
                    ++m;
                }
            }
        }
        // The same float steps in the same order, truncated toward zero by the int cast, make an
        // exact comparison possible.
        const float want =
            static_cast<float>(a) - static_cast<float>(n) * static_cast<float>(b) / static_cast<float>(m);
        EXPECT_EQ(lochblendeFlux(pic.picture(), c.x, c.y, c.R, c.U).flux, static_cast<int>(want));
    }
} // The aperture marks come from offsets worked out once per set of settings: they set the cells that testing every
// cell of the square against both circles sets (as measuring drew them before), clipped to the overlay.
TEST(ApertureMarks, SetTheCellsOfTheCircleTest) {
    struct Case {
        int R, U, box, kind;
        RingSides sides;
    };
    const RingSides all;
    const RingSides someSides{true, false, false, true};
    // Kind 0 must leave the overlay blank. R = 0 marks only the centre, and R = U draws both
    // circles on one radius.
    const Case cases[] = {{6, 14, 14, 2, all}, {3, 8, 8, 1, all},       {5, 9, 9, 3, someSides},
                          {0, 4, 4, 2, all},   {2, 7, 9, 2, someSides}, {4, 4, 4, 0, all}};
    constexpr int kWidth = 40, kHeight = 30;
    for (const Case& c : cases) {
        ApertureSettings settings;
        settings.R = c.R;
        settings.U = c.U;
        // (1, 2) and (38, 28) put the square partly outside the 40×30 overlay. For example, 38 +
        // 14 reaches column 52, so clipping is exercised.
        for (const auto& [x, y] : {std::pair{20, 15}, std::pair{1, 2}, std::pair{38, 28}}) {
            // Rows are kPlaneStride cells apart, as the overlay addresses them, even though only
            // 40 columns are inside.
            std::vector<std::uint8_t> cells(static_cast<std::size_t>(kHeight) * kPlaneStride, 0);
            std::vector<std::uint8_t> expected = cells;
            markAperture(settings, x, y, c.box, c.sides, Overlay{cells.data(), kWidth, kHeight}, c.kind);
            // The test of every cell, as measureAperture drew its marks.
            const Overlay reference{expected.data(), kWidth, kHeight};
            // A cell is on the circle when r ≤ d < r + ½, tested without roots as d² ≥ r² and 4d²
            // < (2r + 1)². For r = 3 that is d² from 9 to 12. For r = 0 only d² = 0 passes.
            auto onCircle = [](long long d2, int r) {
                const long long outer = 2LL * r + 1;
                return (r <= 0 || d2 >= 1LL * r * r) && outer > 0 && 4 * d2 < outer * outer;
            };
            // The kind ≥ 1 check in the loop condition makes kind 0 draw nothing.
            for (int rr = y - c.box; c.kind >= 1 && rr <= y + c.box; ++rr) {
                for (int cc = x - c.box; cc <= x + c.box; ++cc) {
                    const long long d2 = 1LL * (cc - x) * (cc - x) + 1LL * (rr - y) * (rr - y);
                    const bool side = (rr < y || c.sides.s2) && (rr > y || c.sides.s1) && (cc < x || c.sides.s4) &&
                                      (cc > x || c.sides.s3);
                    // The outer circle is drawn only from kind 2 on and only on the sides allowed.
                    // The inner circle ignores the sides.
                    if ((c.kind >= 2 && onCircle(d2, c.U) && side) || onCircle(d2, c.R)) {
                        const std::uint8_t code = c.kind == 3 ? kMark255 : kMark253;
                        reference.set(cc, rr, code);
                        // Each hit marks the cell, its right neighbour and the cell below it.
                        // Cells beyond the overlay must fall away, as reference.set is expected to
                        // clip them.
                        reference.set(cc + 1, rr, code);
                        reference.set(cc, rr + 1, code);
                    }
                }
            }
            EXPECT_TRUE(cells == expected)
                << "R " << c.R << " U " << c.U << " kind " << c.kind << " at " << x << "," << y;
        }
    }
}
