// The ring method's profile and stop ring, and the borderline method's region growth and components.

#include <gtest/gtest.h>

#include <cmath>

#include "brelmo/measure/ring_profile.h"
#include "brelmo/measure/star_region.h"
#include "tests/support/star_picture.h"

using namespace brelmo;
using testing_support::StarPicture;

namespace {

struct RingTable {
    std::int32_t index[kRingBox][kRingBox];
    std::int32_t count[kRings + 1];
    RingTable() { buildRingTable(index, count); }
};

} // namespace

TEST(RingMethod, TableCountsEachCellOnce) {
    const RingTable t;
    EXPECT_EQ(t.count[0], 1);
    EXPECT_EQ(t.count[1], 8); // squared distances 1 and 2
    int total = 0;
    for (int q = 0; q < kRings; ++q) total += t.count[q];
    EXPECT_EQ(t.count[kRings], total);
    int inside = 0;
    for (int r = 0; r < kRingBox; ++r)
        for (int s = 0; s < kRingBox; ++s)
            inside += std::sqrt(static_cast<float>((r - 20) * (r - 20) + (s - 20) * (s - 20))) < 21.0f;
    EXPECT_EQ(total, inside);
}

TEST(RingMethod, StopRingFluxAndColour) {
    const RingTable t;
    StarPicture pic(200, 201);
    pic.sky(1000).noise(2, 5).star(100, 100, 60000, 1.5).render();
    const RingStar star = measureRingStar(pic.picture(), 100, 100, 0, t.index, t.count);
    EXPECT_GE(star.stopRing, 5);
    EXPECT_LE(star.stopRing, 12);
    EXPECT_NEAR(star.flux, 60000, 600);
    EXPECT_NEAR(star.background, 1000, 2);
    // Grey FITS planes: red and green a third each, so blue / red is about 1.
    EXPECT_NEAR(star.colour, 1.0, 0.01);

    struct Case {
        int fixRing, stop;
    };
    const Case cases[] = {{7, 7}, {20, 20}, {25, 20}, {-4, 0}}; // brelmo.ini values beyond 0..20 are clamped
    for (const Case& c : cases) {
        const RingStar fixed = measureRingStar(pic.picture(), 100, 100, c.fixRing, t.index, t.count);
        EXPECT_EQ(fixed.stopRing, c.stop) << c.fixRing;
        if (c.stop > 18) {
            EXPECT_EQ(fixed.flux, 0);
        }
    }
}

TEST(RingMethod, ProfileFallingToTheLastRing) {
    const RingTable t;
    StarPicture pic(200, 201);
    pic.render();
    for (int y = 60; y <= 140; ++y)
        for (int x = 60; x <= 140; ++x)
            pic.plane0()[y * kPlaneStride + x] = 10000 - 10 * ((x - 100) * (x - 100) + (y - 100) * (y - 100));
    const RingStar star = measureRingStar(pic.picture(), 100, 100, 0, t.index, t.count);
    EXPECT_EQ(star.stopRing, 20);
    EXPECT_EQ(star.flux, 0);
    EXPECT_EQ(star.colour, 0.0f) << "no red: no colour ratio";
}

TEST(BorderlineMethod, GrowsToTheValleyBetweenStars) {
    StarPicture pic(200, 201);
    pic.sky(1000).star(100, 100, 60000, 1.5).star(108, 100, 30000, 1.5).render();
    StarRegion region;
    measureStarRegion(pic.picture(), 100, 100, nullptr, 0, region);
    ASSERT_TRUE(region.measured);
    EXPECT_GT(region.members, 9);
    // Along the line to the neighbour the region stops at the valley, before the neighbour's peak.
    // (The grid is indexed column cell first; cell 20 is the star.)
    EXPECT_EQ(region.labels[22][20], 3);
    EXPECT_LT(region.labels[28][20], 2);
    EXPECT_LT(region.labels[27][20], 2);
    EXPECT_EQ(region.peak, static_cast<std::int32_t>(pic.at(100, 100)));
    EXPECT_GT(region.edge, 0);
    EXPECT_GT(region.surroundings, 0);
    EXPECT_NEAR(region.borderFlux, 60000, 15000);

    // Flat sky: the first sky pixels join, the next do not.
    StarPicture flat(200, 201);
    flat.sky(1000).star(100, 100, 50000, 1.2).render();
    StarRegion alone;
    measureStarRegion(flat.picture(), 100, 100, nullptr, 0, alone);
    EXPECT_LT(alone.extent[0], 20);
    EXPECT_EQ(alone.extent[0], alone.extent[1]);
}

TEST(BorderlineMethod, EdgesSeedsAndEmptySets) {
    StarPicture pic(200, 201);
    pic.sky(1000).render();
    StarRegion region;
    // Seeds farther than 20 pixels lie outside the grid and are skipped.
    const RegionSeed seeds[] = {{160, 100}, {100, 40}};
    measureStarRegion(pic.picture(), 100, 100, seeds, 2, region);
    ASSERT_TRUE(region.measured);
    // A lone centre on flat sky: members all equal to it spread over the box; the means stay numbers.
    EXPECT_FALSE(std::isnan(region.edgeMean));
    StarRegion edge;
    edge.peak = 5;
    measureStarRegion(pic.picture(), 20, 100, nullptr, 0, edge);
    EXPECT_FALSE(edge.measured);
    EXPECT_EQ(edge.peak, 5);

    // A single bright pixel: no edge value below it, and the means of empty sets are 0.
    StarPicture dark(200, 201);
    dark.render();
    dark.plane0()[100 * kPlaneStride + 100] = 500;
    StarRegion single;
    measureStarRegion(dark.picture(), 100, 100, nullptr, 0, single);
    EXPECT_EQ(single.members + single.edge, 1 + 8);
}

TEST(BorderlineMethod, Components) {
    StarPicture pic(200, 201);
    pic.sky(1000).star(100, 100, 60000, 1.5).star(104, 100, 20000, 1.5).star(140, 100, 20000, 1.5).render();
    static std::int32_t xs[kMaxStars], ys[kMaxStars], extent[4][kMaxStars], component[3][kMaxStars];
    static std::uint8_t flags[kMaxStars];
    xs[1] = 100, ys[1] = 100, xs[2] = 104, ys[2] = 100, xs[3] = 140, ys[3] = 100;
    for (int d = 0; d < 4; ++d) extent[d][1] = 6;
    const ComponentColumns stars{xs, ys, extent, flags, component, 3};
    bool tooMany = false;
    EXPECT_EQ(findComponents(pic.picture(), stars, 1, tooMany), 1);
    EXPECT_EQ(flags[1], kFlagHasComponents);
    EXPECT_EQ(flags[2], kFlagIsComponent);
    EXPECT_EQ(component[0][1], 2);
    EXPECT_EQ(component[1][1], 0);
    // A star that is itself a component takes none.
    for (int d = 0; d < 4; ++d) extent[d][2] = 10;
    findComponents(pic.picture(), stars, 2, tooMany);
    EXPECT_EQ(component[0][2], 0);
    EXPECT_FALSE(tooMany);
}
