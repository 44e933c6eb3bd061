// The star search on generated fields: which stars it finds and where, what it must not take for a star,
// close pairs, the threshold loop, and the refinements and close-pair removal after it.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "brelmo/measure/ring_profile.h"
#include "brelmo/measure/star_identity.h"
#include "brelmo/measure/star_marks.h"
#include "brelmo/measure/star_search.h"
#include "tests/brelmo/measure/star_search_reference.h"
#include "tests/support/star_picture.h"

using namespace brelmo;
using testing_support::OverlayBuffer;
using testing_support::StarPicture;
using testing_support::SyntheticStar;

namespace {

constexpr double kSky = 1000, kNoise = 10;

// Search settings that cover the whole picture, with a minimum star distance of 10, aperture 6 and
// environment 14. Tests override single fields afterwards; naxis1 and naxis2 are copied from the
// picture so that no star is refused for lying past the header size.
SearchSettings settingsFor(const StarPicture& pic, int wanted, int deltaHell = 100) {
    SearchSettings s;
    s.deltaHell = deltaHell;
    s.minStarDistance = 10;
    s.apertureRadius = 6;
    s.environmentRadius = 14;
    s.wantedStars = wanted;
    s.area = Area{0, pic.width(), pic.height(), 0};
    s.naxis1 = pic.naxis1();
    s.naxis2 = pic.naxis2();
    return s;
}

// Index of the found star nearest to (x, y) within `tolerance` in both axes, or -1.
int foundNear(const SearchOutcome& out, double x, double y, double tolerance) {
    // Each axis is tested on its own, so a tolerance of 1.0 accepts a star 1 off in x and 1 off in
    // y at once. The stars are scanned in outcome order and the first one inside the box is
    // returned.
    for (int i = 0; i < out.count; ++i) {
        const FoundStar& s = out.stars[static_cast<std::size_t>(i)];
        if (std::abs(s.x - x) <= tolerance && std::abs(s.y - y) <= tolerance) return i;
    }
    return -1;
}

// Peak height of a circular Gaussian with total `flux` and width `sigma`: flux / (2 pi sigma^2).
// For example, 3000 at sigma 1.3 gives 3000 / 10.62, about 282, or 28 times kNoise.
double peakOf(double flux, double sigma) { return flux / (2 * M_PI * sigma * sigma); }

} // namespace

// Grid rows are y 20..380 (10 rows) and columns x 20..580 (15 columns), 150 stars in all. Only x
// 60..540 and y 60..340 pass the inside test, so 13 x 8 = 104 stars are clear and 46 lie in the
// frame.
TEST(StarSearch, FindsEveryClearStarInsideTheAreaNearItsCentre) {
    StarPicture pic(600, 401);
    pic.sky(kSky, 0.03, -0.02).noise(kNoise, 21);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> where(0, 1);
    std::vector<SyntheticStar> clear, frame;
    // A grid of stars 40 pixels apart with random sub-pixel centres and brightness; some in the frame.
    for (int gy = 20; gy < 400; gy += 40) {
        for (int gx = 20; gx < 600; gx += 40) {
            const SyntheticStar s{gx + where(random), gy + where(random), 3000 + 40000 * where(random), 1.3};
            pic.star(s);
            // The extra 2 pixels keep out stars whose detected pixel could fall on either side of
            // the 50-pixel frame line.
            const bool inside = s.x > 50 + 2 && s.x < 550 - 2 && s.y > 50 + 2 && s.y < 350 - 2;
            (inside ? clear : frame).push_back(s);
        }
    }
    pic.render();
    // An aperture of about 2.3 sigma: the re-centring's sums fall off within a pixel of the centre.
    SearchSettings settings = settingsFor(pic, static_cast<int>(clear.size()), 150);
    settings.apertureRadius = 3;
    settings.environmentRadius = 10;
    settings.area = Area{0, 600, 400, 0};
    // One zeroed flag per possible star, passed with kMaxStars as its capacity.
    std::vector<std::uint8_t> flags(kMaxStars, 0);
    const SearchOutcome out = searchStars(pic.picture(), settings, flags.data(), kMaxStars, nullptr);
    for (const SyntheticStar& s : clear) {
        // A precondition on the picture, not on the search: every clear star must stand at least
        // 20 noise sigmas above the sky.
        ASSERT_GE(peakOf(s.flux, s.sigma) / kNoise, 20);
        // Pixel k covers k - 0.5 .. k + 0.5: the true centre is the generator's coordinate itself.
        EXPECT_GE(foundNear(out, s.x, s.y, 1.0), 0) << "star at " << s.x << "," << s.y << " not found";
    }
    // No found star may lie in the 50-pixel frame.
    for (int i = 0; i < out.count; ++i) {
        const FoundStar& f = out.stars[static_cast<std::size_t>(i)];
        EXPECT_TRUE(f.x >= 50 && f.x < 550 && f.y >= 50 && f.y < 350) << "a star in the 50-pixel frame";
    }
    // Equal counts mean no clear star was lost and no frame star or noise peak was added.
    EXPECT_EQ(out.count, static_cast<int>(clear.size()));
    // The outcome must be sorted by flux from bright to faint.
    for (int i = 1; i < out.count; ++i)
        EXPECT_GE(out.stars[static_cast<std::size_t>(i - 1)].flux, out.stars[static_cast<std::size_t>(i)].flux);

    // The intensity-weighted centroid after the ring method keeps them within a pixel.
    std::vector<std::int32_t> xs, ys, flux, radius(kMaxStars, -1), level;
    // Static storage keeps the kRings by kMaxStars table off the stack and starts it zeroed.
    static std::int32_t ringSum[kRings][kMaxStars];
    std::int32_t ringIndex[kRingBox][kRingBox], ringCount[kRings + 1];
    // The ring tables must be filled before measureRingStar, which reads them for every star.
    buildRingTable(ringIndex, ringCount);
    for (int i = 0; i < out.count; ++i) {
        const FoundStar& f = out.stars[static_cast<std::size_t>(i)];
        xs.push_back(f.x);
        ys.push_back(f.y);
        flux.push_back(f.flux);
        level.push_back(static_cast<std::int32_t>(f.level));
        // Each star's stop ring becomes its radius, and its per-ring means fill column i of
        // ringSum, which massCentre reads.
        const RingStar ring = measureRingStar(pic.picture(), f.x, f.y, 0, ringIndex, ringCount);
        radius[static_cast<std::size_t>(i)] = ring.stopRing;
        for (int q = 0; q < kRings; ++q) ringSum[q][i] = ring.ringMean[q];
    }
    std::vector<std::uint8_t> starFlags(xs.size(), 0);
    const StarColumns columns{xs.data(), ys.data(), flux.data(), starFlags.data(), out.count};
    // massCentre rewrites xs and ys in place. Its return value, which the MassCentre test below
    // expects to be 0 when no star is usable, must exceed half the stars here.
    EXPECT_GT(massCentre(pic.picture(), columns, radius.data(), ringSum, level.data(), StarMap{}), out.count / 2);
    // The check starts at index 1, so the brightest star's centroid is not compared.
    for (int i = 1; i < out.count; ++i) {
        bool near = false;
        for (const SyntheticStar& s : clear)
            near = near || (std::abs(xs[static_cast<std::size_t>(i)] - s.x) <= 1.0 &&
                            std::abs(ys[static_cast<std::size_t>(i)] - s.y) <= 1.0);
        EXPECT_TRUE(near) << "centroid " << xs[static_cast<std::size_t>(i)] << "," << ys[static_cast<std::size_t>(i)];
    }
}

TEST(StarSearch, HotPixelsAndStreaksAreNoStars) {
    const int deltaHell = 60;
    // Without noise, so that only the shapes decide (on noisy sky a noise peak diagonal to a streak's end may
    // pass, as it would next to any bright edge).
    StarPicture pic(300, 301);
    pic.sky(kSky);
    // Neither hot pixel is a streak, so brightness alone decides between the two.
    pic.hotPixel(100, 100, 8.9 * deltaHell); // under 9 x the threshold over the sky
    pic.hotPixel(200, 100, 40 * deltaHell);  // much brighter: found, removing it is the processing's job
    pic.streak(80, 200, 21, true, 5000);     // row streak of 2r + 1 pixels (r = 10)
    pic.streak(220, 150, 30, false, 5000);   // column streak
    pic.star(150, 150, 30000, 1.4);
    pic.render();
    DetectSettings d;
    d.deltaHell = deltaHell;
    d.minStarDistance = 10;
    d.apertureRadius = 6;
    d.area = Area{0, 300, 300, 0};
    // A single detection pass at one fixed threshold, with no flag array.
    const Detections found = detectStars(pic.picture(), d, nullptr);
    // Only the star and the bright hot pixel may pass; the faint hot pixel and both streaks must
    // not.
    ASSERT_EQ(found.count, 2);
    // Results come sorted bright to faint. The star's 30000 comes before the hot pixel's single
    // pixel, even though both peaks are near 2400 over the sky.
    EXPECT_EQ(found.stars[0].x, 150);
    EXPECT_EQ(found.stars[0].y, 150);
    EXPECT_EQ(found.stars[1].x, 200) << "the bright hot pixel";
    EXPECT_EQ(found.stars[1].y, 100);
}

TEST(StarSearch, ClosePairs) {
    struct Case {
        double dx, dy, flux2;
        int expected; // stars found of the pair
        const char* what;
    };
    // minStarDistance 10: the fainter of two detections closer than 10 in both axes is dropped. (A neighbour
    // 10 to 12 pixels away falls on the pair sums and hides the star: the cases keep clear of that.)
    const Case cases[] = {
        {6, 0, 20000, 1, "close, fainter second"},     {6, 6, 20000, 1, "close diagonally"},
        {15, 0, 20000, 2, "beyond the distance in x"}, {3, 15, 20000, 2, "beyond the distance in y"},
        {6, 0, 40000, 2, "two equal peaks both stay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StarPicture pic(200, 201);
        // The first star always carries 40000 at (90, 100); the second sits at the case's offset
        // with the case's flux, both at sigma 1.0.
        pic.sky(kSky).star(90, 100, 40000, 1.0).star(90 + c.dx, 100 + c.dy, c.flux2, 1.0).render();
        DetectSettings d;
        d.deltaHell = 100;
        d.minStarDistance = 10;
        // An aperture of 1 keeps the second star's light out of the first star's sums at a
        // separation of 6.
        d.apertureRadius = 1;
        d.area = Area{0, 200, 200, 0};
        const Detections found = detectStars(pic.picture(), d, nullptr);
        // For an offset of 6 with equal fluxes, neither detection is fainter, so both remain.
        EXPECT_EQ(found.count, c.expected);
    }
}

// On a flat sky with nothing to find, the loop keeps lowering the threshold until it reaches 0. It
// then reports thresholdStuck after more than 10 levels.
TEST(StarSearch, FlatPictureEndsWhenTheThresholdStops) {
    StarPicture pic(200, 201);
    pic.sky(500).render();
    // A null flag array with capacity 0.
    const SearchOutcome out = searchStars(pic.picture(), settingsFor(pic, 10, 100), nullptr, 0, nullptr);
    EXPECT_EQ(out.count, 0);
    EXPECT_TRUE(out.thresholdStuck);
    EXPECT_EQ(out.deltaHell, 0);
    EXPECT_GT(out.levels, 10);
}

TEST(StarSearch, ThresholdFollowsTheStarCount) {
    struct Case {
        int stars, wanted;
        int countAfter, deltaAfter;
    };
    // 30 found of 10 wanted: 10 stay and the threshold rises by a fifth; 20 found: it stays.
    const Case cases[] = {{30, 10, 10, 120}, {20, 10, 10, 100}, {10, 10, 10, 100}};
    for (const Case& c : cases) {
        StarPicture pic(500, 301);
        pic.sky(kSky);
        // Ten stars per row, 36 pixels apart from x 70, in rows at y 80, 140 and 200. Flux rises
        // by 500 per star, so the brightest are the last drawn.
        for (int i = 0; i < c.stars; ++i) pic.star(70 + (i % 10) * 36, 80 + (i / 10) * 60, 20000 + 500 * i, 1.3);
        pic.render();
        const SearchOutcome out = searchStars(pic.picture(), settingsFor(pic, c.wanted, 100), nullptr, 0, nullptr);
        EXPECT_EQ(out.count, c.countAfter);
        EXPECT_EQ(out.deltaHell, c.deltaAfter);
        // In all three cases the first level already settles the search.
        EXPECT_EQ(out.levels, 1);
    }
    // Too few stars: the threshold is lowered until they show.
    StarPicture faint(300, 301);
    // The faint star's peak is 1500 / 10.62, about 141 over the sky, under the starting threshold
    // of 400. At least one lower level is therefore needed to find it.
    faint.sky(kSky).noise(2, 4).star(100, 100, 30000, 1.3).star(200, 200, 1500, 1.3).render();
    const SearchOutcome lowered = searchStars(faint.picture(), settingsFor(faint, 2, 400), nullptr, 0, nullptr);
    EXPECT_EQ(lowered.count, 2);
    EXPECT_GT(lowered.levels, 1);
    EXPECT_LT(lowered.deltaHell, 400);
}

// Fewer stars than wanted on a noisy, sloping sky: the threshold comes down to three times the sky's noise and no
// further, so the search ends with the picture's stars and none of its noise peaks, also when it starts below.
TEST(StarSearch, LoweringStopsAtThreeTimesTheSkyNoise) {
    const SyntheticStar stars[] = {{120, 90, 30000, 1.4}, {300, 200, 12000, 1.4}, {210, 150, 4000, 1.4}};
    struct Case {
        double noise, slope;
        int deltaHell;
    };
    // The cases are noise 10 from a threshold of 200, noise 10 on a sloping sky starting from 0
    // (below the floor), and noise 3 from 200.
    for (const Case c : {Case{10, 0, 200}, Case{10, 0.5, 0}, Case{3, 0, 200}}) {
        SCOPED_TRACE(testing::Message() << "noise " << c.noise << ", slope " << c.slope << ", from " << c.deltaHell);
        StarPicture pic(400, 301);
        // The sky slopes by `slope` per column and half as much per row; noise seed 8 is used.
        pic.sky(kSky, c.slope, c.slope / 2).noise(c.noise, 8);
        for (const SyntheticStar& s : stars) pic.star(s);
        pic.render();
        SearchSettings settings = settingsFor(pic, 20, c.deltaHell);
        // The noise measured in the search's scan rectangle must be within 10 % of the generated
        // sigma, slope included.
        EXPECT_NEAR(skyNoise(pic.picture(), searchScanRect(pic.picture(), settings.area, 10, 6)), c.noise,
                    0.1 * c.noise);
        // This floor is what stops the lowering loop in searchStars.
        settings.lowestDeltaHell = significantDeltaHell(pic.picture(), settings.area, 10, 6);
        // The floor is about 3 sigma: 30 for noise 10, 9 for noise 3.
        EXPECT_NEAR(settings.lowestDeltaHell, 3 * c.noise, 0.3 * c.noise + 1);
        const SearchOutcome out = searchStars(pic.picture(), settings, nullptr, 0, nullptr);
        EXPECT_EQ(out.count, 3);
        EXPECT_TRUE(out.thresholdStuck);
        // The search ends exactly at the floor, even when it started below it at 0.
        EXPECT_EQ(out.deltaHell, settings.lowestDeltaHell);
        for (const SyntheticStar& s : stars) EXPECT_GE(foundNear(out, s.x, s.y, 1.0), 0) << s.x << "," << s.y;
    }
    StarPicture flat(200, 201);
    flat.sky(kSky).render();
    // A sky without noise gives a floor of 0.
    EXPECT_EQ(significantDeltaHell(flat.picture(), Area{0, 200, 200, 0}, 10, 6), 0);
}

TEST(StarSearch, SortsCarryEveryValueOfAStar) {
    // Detection order is raster order; the faint star comes first and must keep its own ring mean and flag.
    StarPicture pic(300, 301);
    // The sky rises by 5 per row, so each star's ring mean depends on its own row. The star at y
    // 80 is scanned first.
    pic.sky(kSky, 0, 5).star(150, 80, 3000, 1.3).star(150, 200, 60000, 1.3).render();
    std::vector<std::uint8_t> flags(kMaxStars, 0);
    // Flags are indexed by detection number, so this flag belongs to the faint star found first.
    flags[0] = kFlagCalibration; // the flag of the first detection
    DetectSettings d;
    d.deltaHell = 50;
    d.minStarDistance = 10;
    d.apertureRadius = 6;
    d.area = Area{0, 300, 300, 0};
    const Detections found = detectStars(pic.picture(), d, flags.data());
    ASSERT_EQ(found.count, 2);
    EXPECT_EQ(found.stars[0].y, 200);
    // The faint star's detected row may be off by one.
    EXPECT_NEAR(found.stars[1].y, 80, 1);
    EXPECT_EQ(found.stars[1].flags, kFlagCalibration);
    // Each ring mean is compared with the sloping sky at that star's own place, which holds only
    // if the sort moved ring means together with positions.
    for (const FoundStar& star : found.stars)
        EXPECT_NEAR(static_cast<double>(star.ringMean), pic.skyAt(star.x, star.y), 10) << "at row " << star.y;
}

TEST(StarSearch, RefusedStarsKeepTheirPlaceWithoutFlux) {
    StarPicture pic(200, 201);
    pic.sky(kSky).star(100, 100, 40000, 1.3).star(100, 190, 40000, 1.3).render();
    std::int32_t xs[] = {100, 100}, ys[] = {100, 190}, flux[] = {-5, -5};
    ApertureSettings a;
    a.R = 6;
    a.U = 14;
    a.colour = true;
    a.clipRing = true;
    a.naxis1 = pic.naxis1();
    a.naxis2 = pic.naxis2();
    Refusal first;
    // The star at y 190 with U 14 reaches past the picture's far edge and is refused. In all three
    // calls the return value equals the number of refused stars.
    EXPECT_EQ(measureStarFluxes(pic.picture(), a, true, xs, ys, flux, 2, nullptr, &first), 1);
    EXPECT_NEAR(flux[0], 40000 / 3.0, 40000 / 3.0 * 0.01) << "green-plane net of a grey picture";
    EXPECT_EQ(xs[1], 100);
    EXPECT_EQ(ys[1], 190);
    EXPECT_EQ(flux[1], 0);
    // The first refusal records which edge and at what place.
    EXPECT_EQ(first.edge, EdgeRefusal::FarEdge);
    EXPECT_EQ(first.y, 190);
    // Positions and radii far outside are refused, not overrun.
    std::int32_t farX[] = {INT_MIN, INT_MAX}, farY[] = {INT_MAX, INT_MIN};
    ApertureSettings huge = a;
    huge.R = INT_MAX;
    huge.U = INT_MAX;
    // Both extreme stars are refused, so the call returns 2.
    EXPECT_EQ(measureStarFluxes(pic.picture(), huge, true, farX, farY, flux, 2, nullptr, nullptr), 2);
    // Without ring pixels the flux is 0, not a division by zero.
    a.U = a.R;
    xs[0] = 100;
    ys[0] = 100;
    EXPECT_EQ(measureStarFluxes(pic.picture(), a, false, xs, ys, flux, 1, nullptr, nullptr), 0);
    EXPECT_EQ(flux[0], 0);
}

TEST(StarSearch, ExtremeSettingsOnAFullPictureStayInside) {
    StarPicture pic(5000, 3501);
    pic.sky(800);
    // Star places at corners, edges and the centre of the 5000 x 3501 picture.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 1},
                                                               {4998, 1},
                                                               {2, 3499},
                                                               {4999, 3500},
                                                               {2500, 1750},
                                                               {3, 1700},
                                                               {4996, 1800},
                                                               {2500, 2},
                                                               {2400, 3498}})
        pic.star(x, y, 50000, 1.5);
    // Eight more stars on a diagonal, from (400, 300) to (3900, 3100).
    for (int i = 0; i < 8; ++i) pic.star(400 + 500 * i, 300 + 400 * i, 40000, 1.5);
    pic.render();
    struct Case {
        float minDistance;
        int R, U, fixRing;
        Area area;
    };
    // Each case sets minimum distance, R, U, ring-correction radius and area. Among them are
    // negative and zero settings, radii of 160, an area far outside the picture and one with
    // corners swapped.
    const Case cases[] = {
        {10, 8, 16, 7, {0, 5000, 3501, 0}},
        {0, 1, 2, 20, {-100000, 100000, 100000, -100000}}, // an area far outside the picture
        {200, 60, 160, 40, {0, 5000, 3501, 0}},
        {-5, 0, 0, -3, {4000, 100, 50, 3000}}, // an area with its corners swapped
        {3, 2, 160, 14, {-10, 5010, 3600, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r=" << c.minDistance << " R=" << c.R << " U=" << c.U);
        SearchSettings s = settingsFor(pic, 3, 200);
        s.minStarDistance = c.minDistance;
        s.apertureRadius = c.R;
        s.environmentRadius = c.U;
        s.area = c.area;
        // A fresh overlay per case, sized to the picture; the marks below draw into it.
        OverlayBuffer overlay(pic.height());
        const Overlay ov = overlay.overlay(pic.width(), pic.height());
        const SearchOutcome out = searchStars(pic.picture(), s, nullptr, 0, &ov);
        std::vector<std::int32_t> xs, ys, flux;
        for (const FoundStar& f : out.stars) {
            xs.push_back(f.x);
            ys.push_back(f.y);
            flux.push_back(f.flux);
        }
        // Stars at the edges, as a picture data file may place them.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {4999, 3500}, {30, 3490}, {4980, 20}}) {
            xs.push_back(x);
            ys.push_back(y);
            flux.push_back(1);
        }
        std::vector<std::uint8_t> flags(xs.size(), 0);
        const StarColumns columns{xs.data(), ys.data(), flux.data(), flags.data(), static_cast<int>(xs.size())};
        // Ring correction, star marks, gap crosses, radius ticks and area frames all run with the
        // case's radii and area over every star, edge stars included. Only found positions are
        // checked afterwards.
        ringMaxCorrection(pic.picture(), columns, c.fixRing, StarMap{});
        for (std::size_t i = 0; i < xs.size(); ++i) {
            markStarCross(ov, xs[i], ys[i], kMark253);
            markGapCross(ov, xs[i], ys[i], c.R, 20);
            markRadiusTicks(ov, xs[i], ys[i], c.R, c.U, 0);
        }
        markAreaFrame(ov, c.area);
        markAreaFrameDouble(ov, c.area);
        for (const FoundStar& f : out.stars) {
            EXPECT_TRUE(pic.picture().contains(f.x, f.y));
        }
    }
}

TEST(RemoveCloseStars, MatchesTheOrderedPairWalk) {
    std::mt19937 random(17);
    for (int round = 0; round < 20; ++round) {
        const int n = 60;
        std::vector<std::int32_t> xs(n), ys(n), flux(n);
        for (int i = 0; i < n; ++i) {
            // Sixty stars in a 120 x 120 square, so close pairs occur often at distances 4 to 10.
            xs[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(random() % 120);
            ys[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(random() % 120);
            flux[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(random() % 5); // many equal fluxes
        }
        std::vector<std::int32_t> wantFlux = flux;
        std::vector<std::uint8_t> flags(n, 0), wantFlags(n, 0);
        // Distance cycles through 4..10 over the rounds.
        const float distance = 4.0f + static_cast<float>(round % 7);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const double dx = xs[static_cast<std::size_t>(i)] - xs[static_cast<std::size_t>(j)];
                const double dy = ys[static_cast<std::size_t>(i)] - ys[static_cast<std::size_t>(j)];
                // The test uses squared Euclidean distance: a pair exactly `distance` apart counts
                // as close.
                if (i == j || dx * dx + dy * dy > static_cast<double>(distance) * distance) continue;
                // The fainter star of the pair goes; on a tie, or when j is brighter, i goes.
                // Zeroed fluxes feed later pairs. For instance, fluxes 3 at i=0 and 5 at j=1
                // remove star 0; then pair (1, 0) sees 0 < 5 and removes star 0 again.
                const int removed =
                    wantFlux[static_cast<std::size_t>(j)] < wantFlux[static_cast<std::size_t>(i)] ? j : i;
                wantFlags[static_cast<std::size_t>(removed)] |= kFlagRemoved;
                wantFlux[static_cast<std::size_t>(removed)] = 0;
            }
        }
        // removeCloseStars must give exactly the fluxes and flags of this walk.
        removeCloseStars(StarColumns{xs.data(), ys.data(), flux.data(), flags.data(), n}, distance, StarMap{});
        EXPECT_EQ(flux, wantFlux);
        EXPECT_EQ(flags, wantFlags);
    }
    // Two close stars of equal flux: the one of lower index goes.
    std::int32_t xs[] = {10, 12}, ys[] = {10, 10}, flux[] = {7, 7};
    std::uint8_t flags[] = {0, 0};
    // Distance 5 against a gap of 2: the pair is close, and the tie removes index 0 just as the
    // walk does.
    removeCloseStars(StarColumns{xs, ys, flux, flags, 2}, 5, StarMap{});
    EXPECT_EQ(flags[0], kFlagRemoved);
    EXPECT_EQ(flags[1], 0);
}

TEST(MassCentre, SkipsStarsWithoutRingData) {
    StarPicture pic(100, 101);
    pic.sky(100).star(50, 50, 20000, 1.2).render();
    // Star 1 has no ring radius (-1); star 0 lies on the corner and star 3 lies on plain sky.
    std::int32_t xs[] = {0, 52, 50, 5}, ys[] = {0, 50, 50, 5}, flux[] = {0, 0, 0, 0}, radius[] = {5, -1, 6, 5};
    std::int32_t level[] = {0, 0, 1 << 30, 0}; // star 2: a threshold no pixel exceeds
    // Static storage starts the ring table zeroed.
    static std::int32_t ringSum[kRings][kMaxStars];
    std::uint8_t flags[4] = {};
    // No star is usable, so massCentre returns 0, and the checks confirm that stars 1 and 2 keep
    // their places.
    EXPECT_EQ(massCentre(pic.picture(), StarColumns{xs, ys, flux, flags, 4}, radius, ringSum, level, StarMap{}), 0);
    EXPECT_EQ(xs[1], 52);
    EXPECT_EQ(xs[2], 50);
}

TEST(RingMaxCorrection, MovesToTheBrightestDisc) {
    StarPicture pic(200, 201);
    // The star sits 3 right of and 2 above the start position (100, 100).
    pic.sky(100).star(103, 98, 50000, 1.5).render();
    std::int32_t xs[] = {100, 100}, ys[] = {100, 100}, flux[] = {0, 0};
    std::uint8_t flags[2] = {};
    // Count 1, so only entry 0 is corrected; entry 1 lies past the count.
    ringMaxCorrection(pic.picture(), StarColumns{xs, ys, flux, flags, 1}, 4, StarMap{});
    EXPECT_EQ(xs[0], 103);
    EXPECT_EQ(ys[0], 98);
    EXPECT_EQ(xs[1], 100) << "only found stars move";
    // A correction radius of 0 leaves the position as it is.
    ringMaxCorrection(pic.picture(), StarColumns{xs, ys, flux, flags, 1}, 0, StarMap{});
    EXPECT_EQ(xs[0], 103);
    // Radii and positions from settings and files may be anything.
    std::int32_t farX[] = {INT_MAX, INT_MIN}, farY[] = {INT_MIN, INT_MAX}, farFlux[] = {0, 0};
    // Extreme positions and an INT_MAX radius must complete without reading outside the picture.
    ringMaxCorrection(pic.picture(), StarColumns{farX, farY, farFlux, flags, 2}, 7, StarMap{});
    ringMaxCorrection(pic.picture(), StarColumns{xs, ys, flux, flags, 1}, INT_MAX, StarMap{});
    static std::int32_t ringSum[kRings][kMaxStars];
    std::int32_t radius[] = {5, 5}, level[] = {0, 0};
    // Stars far outside the picture are not centred.
    EXPECT_EQ(massCentre(pic.picture(), StarColumns{farX, farY, farFlux, flags, 2}, radius, ringSum, level, StarMap{}),
              0);
}

TEST(StarSearch, KeepsTheFirstDetectionsInRasterOrderWhenTheListFills) {
    // Single bright pixels every 3 pixels over a picture wider than a scan strip: more than 9,999 detections.
    StarPicture pic(2300, 121);
    pic.sky(100);
    // x runs 3..2298 (766 columns) and y runs 3..117 (39 rows), giving 29874 bright pixels, far
    // more than the list holds.
    for (int y = 3; y < 120; y += 3)
        for (int x = 3; x < 2300; x += 3) pic.hotPixel(x, y, 5000);
    pic.render();
    DetectSettings d;
    d.deltaHell = 50;
    // A distance of 1 keeps neighbours 3 pixels apart from dropping each other.
    d.minStarDistance = 1;
    d.apertureRadius = 1;
    d.area = Area{-50, 2350, 170, -50};
    const Detections found = detectStars(pic.picture(), d, nullptr);
    EXPECT_TRUE(found.overflow);
    ASSERT_EQ(found.stars.size(), static_cast<std::size_t>(kMaxDetections));
    // Every bright pixel inside the scan, row by row, up to the 9,999th.
    const ScanRect rect = searchScanRect(pic.picture(), d.area, 1, 1);
    std::size_t k = 0;
    // The k-th detection must be the k-th bright pixel met row by row inside the scan rectangle.
    for (int y = rect.y0; y < rect.y1 && k < found.stars.size(); ++y) {
        for (int x = rect.x0; x < rect.x1 && k < found.stars.size(); ++x) {
            if (x % 3 != 0 || y % 3 != 0) continue;
            ASSERT_EQ(found.stars[k].x, x) << k;
            ASSERT_EQ(found.stars[k].y, y) << k;
            ++k;
        }
    }
    // The walk must end exactly when the list is full.
    EXPECT_EQ(k, found.stars.size());
}

namespace {

void expectSameOutcome(const SearchOutcome& a, const SearchOutcome& b) {
    // ASSERT stops at the first differing star and prints both positions; the scalar fields of the
    // outcome follow.
    ASSERT_EQ(a.stars.size(), b.stars.size());
    for (std::size_t i = 0; i < a.stars.size(); ++i) {
        const FoundStar &s = a.stars[i], &t = b.stars[i];
        ASSERT_TRUE(s.x == t.x && s.y == t.y && s.level == t.level && s.ringMean == t.ringMean && s.flux == t.flux &&
                    s.flags == t.flags)
            << "star " << i << ": " << s.x << "," << s.y << " against " << t.x << "," << t.y;
    }
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.levels, b.levels);
    EXPECT_EQ(a.deltaHell, b.deltaHell);
    EXPECT_EQ(a.lastDeltaHell, b.lastDeltaHell);
    EXPECT_EQ(a.minStarDistance, b.minStarDistance);
    EXPECT_EQ(a.overflow, b.overflow);
    EXPECT_EQ(a.thresholdStuck, b.thresholdStuck);
    EXPECT_EQ(a.refused, b.refused);
    EXPECT_EQ(a.firstRefusal.x, b.firstRefusal.x);
    EXPECT_EQ(a.firstRefusal.y, b.firstRefusal.y);
    EXPECT_EQ(a.firstRefusal.edge, b.firstRefusal.edge);
    EXPECT_EQ(a.flags, b.flags);
}

} // namespace

TEST(StarSearch, LevelsGiveWhatAFullScanPerLevelGives) {
    struct Case {
        const char* what;
        int width, height, stars;
        double noise;
        int deltaHell, wanted;
        float minStarDistance;
        // A positive cut makes the header smaller than the picture, so stars near the right and
        // bottom edges are refused.
        int naxisCut; // header sizes this much smaller than the picture: stars near the far edges are refused
        int levels;   // at least
    };
    // Each row reads: name, width, height, star count, noise, threshold, wanted, minimum distance,
    // header cut, minimum levels.
    const Case cases[] = {
        {"one level", 400, 301, 30, 10, 100, 20, 10, 0, 1},
        {"many levels", 700, 501, 120, 10, 3000, 100, 10, 0, 5},
        {"several strips", 2300, 401, 200, 10, 2000, 180, 14, 0, 3},
        {"down to nothing", 300, 201, 3, 10, 40, 500, 10, 0, 10},
        {"list fills up", 1500, 301, 50, 40, -300, 9999, 2, 0, 1},
        {"refusals at the edges", 500, 401, 80, 10, 900, 70, 10, 60, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StarPicture pic(c.width, c.height);
        pic.sky(kSky, 0.02, 0.01).noise(c.noise, 9);
        std::mt19937 random(13);
        std::uniform_real_distribution<double> unit(0, 1);
        // Stars lie at least 20 pixels from every edge, with fluxes 2000..62000 and sigmas
        // 1.2..2.2, all from seed 13.
        for (int i = 0; i < c.stars; ++i)
            pic.star(20 + (c.width - 40) * unit(random), 20 + (c.height - 40) * unit(random),
                     2000 + 60000 * unit(random), 1.2 + unit(random));
        pic.render();
        SearchSettings s = settingsFor(pic, c.wanted, c.deltaHell);
        s.minStarDistance = c.minStarDistance;
        // The cut header size is what makes refusals happen.
        s.naxis1 = pic.naxis1() - c.naxisCut;
        s.naxis2 = pic.naxis2() - c.naxisCut;
        std::vector<std::uint8_t> flags(kMaxStars);
        // Every 7th flag is 0x80 and the rest are 0, 1 or 2, so a flag carried to the wrong star
        // shows up in the comparison.
        for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 0x80 : i % 3);
        OverlayBuffer overlay(pic.height()), expectedOverlay(pic.height());
        const Overlay o = overlay.overlay(pic.width(), pic.height());
        const Overlay e = expectedOverlay.overlay(pic.width(), pic.height());
        const SearchOutcome out = searchStars(pic.picture(), s, flags.data(), kMaxStars, &o);
        const SearchOutcome expected = reference::searchStarsReference(pic.picture(), s, flags.data(), kMaxStars, &e);
        expectSameOutcome(out, expected);
        EXPECT_GE(out.levels, c.levels);
        // Refusals happen exactly in the case with a header cut.
        EXPECT_EQ(out.refused > 0, c.naxisCut > 0);
        // Only the case that wants 9999 stars from a negative threshold fills the list.
        EXPECT_EQ(out.overflow, c.wanted == 9999);
        EXPECT_TRUE(overlay.cells == expectedOverlay.cells);
        // The fields are threshold, minimum distance, aperture radius and area, in that order.
        DetectSettings d{c.deltaHell, c.minStarDistance, s.apertureRadius, s.area};
        const Detections one = detectStars(pic.picture(), d, flags.data());
        const Detections oneExpected = reference::detectStarsReference(pic.picture(), d, flags.data());
        EXPECT_EQ(one.count, oneExpected.count);
        EXPECT_EQ(one.overflow, oneExpected.overflow);
        ASSERT_EQ(one.stars.size(), oneExpected.stars.size());
        for (std::size_t i = 0; i < one.stars.size(); ++i)
            ASSERT_TRUE(one.stars[i].x == oneExpected.stars[i].x && one.stars[i].y == oneExpected.stars[i].y &&
                        one.stars[i].level == oneExpected.stars[i].level &&
                        one.stars[i].flags == oneExpected.stars[i].flags)
                << i;
    }
}

// A star of a new search is the earlier star nearest to it within the reach, negative places and cell borders
// included; an earlier star is taken once, by the first new star that reaches it.
TEST(StarIdentity, NewStarsFindTheEarlierStarAtTheirPlace) {
    const std::int32_t oldX[] = {100, 103, -5, 500, 299};
    const std::int32_t oldY[] = {100, 100, 7, 500, 300};
    const std::int32_t newX[] = {102, 101, -4, 400, 301, 500};
    const std::int32_t newY[] = {101, 100, 6, 400, 299, 503};
    // Five earlier stars, six new ones and a reach of 2. Matches go new 0 to old 1 (offset 1, 0,
    // nearer than old 0's 2, 1); new 1 to old 0; new 2 to old 2 across negative x; new 4 to old 4
    // at offset (2, 1), so each axis counts on its own. New 3 has no star within reach, and new 5
    // is 3 rows from old 3.
    const std::vector<int> match = matchStarsByPlace(oldX, oldY, 5, newX, newY, 6, 2);
    EXPECT_EQ(match, (std::vector<int>{1, 0, 2, -1, 4, -1}));
    // With no earlier stars, every new star gets -1.
    EXPECT_TRUE(matchStarsByPlace(oldX, oldY, 0, newX, newY, 6, 2) == std::vector<int>(6, -1));
}
