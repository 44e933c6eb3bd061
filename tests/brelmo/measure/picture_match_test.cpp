// Matching star lists: the vote-grid shift of a picture against its master list under known shifts and turns,
// the figure matches (triangle, quadrangle, up to six stars) under turns and mirroring, and the wide-search
// square and peaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "brelmo/measure/picture_match.h"
#include "brelmo/measure/star_figures.h"
#include "brelmo/measure/wide_search.h"

using namespace brelmo;

namespace {

struct StarList {
    std::vector<std::int32_t> x, y;
    StarPoints points() const { return {x.data(), y.data(), static_cast<int>(x.size())}; }
    void add(double px, double py) {
        x.push_back(static_cast<std::int32_t>(std::lround(px)));
        y.push_back(static_cast<std::int32_t>(std::lround(py)));
    }
};

// Stars at least `spacing` pixels apart, seeded.
StarList randomField(int count, int width, int height, std::uint32_t seed, int spacing = 8) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> ux(40, width - 40), uy(40, height - 40);
    StarList list;
    while (static_cast<int>(list.x.size()) < count) {
        const int px = ux(random), py = uy(random);
        bool free = true;
        for (std::size_t i = 0; i < list.x.size() && free; ++i)
            free = std::abs(list.x[i] - px) >= spacing || std::abs(list.y[i] - py) >= spacing;
        if (free) list.add(px, py);
    }
    return list;
}

struct GridBox {
    VoteGrid cells;
};

// A zero vote grid on the heap (2.5 MB).
std::unique_ptr<GridBox> zeroGrid() { return std::make_unique<GridBox>(); }

bool gridIsZero(const VoteGrid& grid) {
    return std::all_of(&grid[0][0], &grid[0][0] + kVoteCells * kVoteCells, [](std::int32_t v) { return v == 0; });
}

TEST(PictureShift, VoteFindsKnownShiftsAndFailsOnATurnedCopy) {
    const int width = 2000, height = 1500;
    const StarList master = randomField(150, width, height, 7);
    struct Row {
        int sx, sy;
        bool turned;
        int expectX, expectY; // the cell's shift: halved and truncated toward zero, doubled
    };
    const Row rows[] = {
        {0, 0, false, 0, 0},           {10, -6, false, 10, -6}, {11, 7, false, 10, 6},
        {-610, 420, false, -610, 420}, {25, -14, true, 0, 0},
    };
    auto grid = zeroGrid();
    std::vector<int> touched;
    for (const Row& row : rows) {
        // The copy: the stars that stay inside the picture, in another order, with three stars of its own.
        StarList copy;
        for (int i = static_cast<int>(master.x.size()) - 1; i >= 0; --i) {
            const int x = row.turned ? width - master.x[i] + row.sx : master.x[i] + row.sx;
            const int y = row.turned ? height - master.y[i] + row.sy : master.y[i] + row.sy;
            if (x > 0 && x < width && y > 0 && y < height) copy.add(x, y);
        }
        copy.add(17, 33);
        copy.add(1500, 900);
        copy.add(333, 1222);
        const ShiftVote vote = voteShift(master.points(), copy.points(), grid->cells, touched);
        const float peak = vote.peakPercent(150);
        if (row.turned) {
            EXPECT_LT(peak, 2.0f);
        } else {
            EXPECT_EQ(vote.shiftX, row.expectX) << row.sx;
            EXPECT_EQ(vote.shiftY, row.expectY) << row.sy;
            EXPECT_GE(peak, 2.0f);
        }
        EXPECT_TRUE(gridIsZero(grid->cells));
    }

    // A copy holding 6 stars, and a field of 2,000 stars.
    StarList six;
    for (int i = 0; i < 6; ++i) six.add(master.x[i * 20] - 40, master.y[i * 20] + 22);
    const ShiftVote sixVote = voteShift(master.points(), six.points(), grid->cells, touched);
    EXPECT_EQ(sixVote.shiftX, -40);
    EXPECT_EQ(sixVote.shiftY, 22);
    const StarList big = randomField(2000, 5000, 3500, 11, 4);
    StarList bigCopy;
    for (std::size_t i = 0; i < big.x.size(); ++i) bigCopy.add(big.x[i] + 37, big.y[i] - 21);
    const ShiftVote bigVote = voteShift(big.points(), bigCopy.points(), grid->cells, touched);
    EXPECT_EQ(bigVote.shiftX, 36);
    EXPECT_EQ(bigVote.shiftY, -20);
    EXPECT_TRUE(gridIsZero(grid->cells));
}

TEST(PictureShift, CellsBesideTheVotePeakDoNotWinItsMean) {
    // One clean peak: its four neighbours share the five-cell sum; the peak's own votes decide.
    StarList master, copy;
    for (int i = 0; i < 8; ++i) {
        master.add(100 + 90 * i, 100 + 37 * i);
        copy.add(110 + 90 * i, 94 + 37 * i);
    }
    auto grid = zeroGrid();
    std::vector<int> touched;
    const ShiftVote vote = voteShift(master.points(), copy.points(), grid->cells, touched);
    EXPECT_EQ(vote.shiftX, 10);
    EXPECT_EQ(vote.shiftY, -6);
    EXPECT_EQ(vote.peakVotes, 8);
    EXPECT_FLOAT_EQ(vote.peakPercent(8), 8 / 5.0f * 100 / 8);
}

TEST(NearestStar, NearestInTheBoxWinsAndTheLaterOfEqualOnes) {
    StarList stars;
    stars.add(10, 10); // 0
    stars.add(13, 10); // 1
    stars.add(10, 14); // 2
    stars.add(50, 50); // 3
    struct Row {
        int x, y, box, expect;
    };
    const Row rows[] = {
        {30, 30, 3, -1}, // no star in the box
        {12, 10, 2, 1},  // one: star 0 lies on the box edge, which is outside
        {10, 12, 3, 2},  // two at equal distance: the later
        {12, 11, 4, 1},  // three: the middle one is the nearest
    };
    for (const Row& row : rows) {
        EXPECT_EQ(nearestStarInBox(stars.points(), row.x, row.y, row.box), row.expect) << row.x << "," << row.y;
        EXPECT_EQ(NearStarIndex(stars.points()).nearest(row.x, row.y, row.box), row.expect) << row.x << "," << row.y;
    }
    // The index answers as the walk over all stars, ties included, on a dense field.
    const StarList dense = randomField(400, 200, 200, 3, 2);
    const NearStarIndex index(dense.points());
    std::mt19937 random(8);
    std::uniform_int_distribution<int> u(-10, 210);
    for (int q = 0; q < 2000; ++q) {
        const int x = u(random), y = u(random);
        ASSERT_EQ(index.nearest(x, y, 6), nearestStarInBox(dense.points(), x, y, 6)) << x << "," << y;
    }
}

// ---- figures ----

struct Transform {
    double degrees = 0;
    bool mirror = false;
    double sx = 0, sy = 0;
};

// The field turned about its centre (after mirroring x), shifted, rounded, and listed in another order; `where`
// gives the new index of every old star.
StarList transformed(const StarList& field, const Transform& t, double cx, double cy, std::vector<int>& where) {
    const double a = t.degrees * M_PI / 180;
    std::vector<int> order(field.x.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    StarList out;
    where.assign(field.x.size(), -1);
    for (const int i : order) {
        double x = field.x[i] - cx, y = field.y[i] - cy;
        if (t.mirror) x = -x;
        const double rx = x * std::cos(a) - y * std::sin(a), ry = x * std::sin(a) + y * std::cos(a);
        where[i] = static_cast<int>(out.x.size());
        out.add(cx + rx + t.sx, cy + ry + t.sy);
    }
    return out;
}

int side(const StarList& s, int i, int j) { return static_cast<int>(starDistance(s.points(), i, j)); }

TEST(FigureMatch, TriangleQuadAndSixStarsAreFoundAgainAfterTurnsAndMirroring) {
    const int width = 2000, height = 1500;
    StarList field = randomField(150, width, height, 21);
    // The figure: six stars near the middle (star 0 left of 0.7 of the width and above 0.7 of the height) whose
    // fifteen distances differ by 8 pixels or more.
    const std::array<std::array<int, 2>, 6> figure = {
        {{936, 738}, {881, 779}, {978, 832}, {1037, 838}, {1068, 827}, {917, 661}}};
    std::vector<int> figureIndex;
    for (const auto& p : figure) {
        // Room around each star of the figure.
        for (std::size_t i = 0; i < field.x.size();)
            if (std::abs(field.x[i] - p[0]) < 12 && std::abs(field.y[i] - p[1]) < 12) {
                field.x.erase(field.x.begin() + static_cast<long>(i));
                field.y.erase(field.y.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
    }
    for (const auto& p : figure) {
        figureIndex.push_back(static_cast<int>(field.x.size()));
        field.add(p[0], p[1]);
    }
    int sides[6][6];
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) sides[i][j] = side(field, figureIndex[i], figureIndex[j]);

    const Transform transforms[] = {{20, false, 15, -9}, {100, false, -30, 12}, {0, true, 4, 6}};
    for (const Transform& t : transforms) {
        std::vector<int> where;
        const StarList copy = transformed(field, t, width / 2.0, height / 2.0, where);
        std::array<int, 6> truth;
        for (int k = 0; k < 6; ++k) truth[k] = where[figureIndex[k]];
        const int count = static_cast<int>(copy.x.size());

        const auto tri = matchTriangle(copy.points(), count, sides[0][1], sides[0][2], sides[1][2]);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(tri[k], truth[k]) << t.degrees << " star " << k;

        const auto quad = matchQuad(copy.points(), count,
                                    {sides[0][1], sides[0][2], sides[0][3], sides[1][2], sides[1][3], sides[2][3]});
        for (int k = 0; k < 4; ++k) EXPECT_EQ(quad[k], truth[k]) << t.degrees << " star " << k;

        const std::int32_t area[4] = {0, width, height, 0};
        for (const int n : {3, 4, 6}) {
            const FigureCandidates found = figureCandidates(copy.points(), count, n, sides, 3, area);
            int complete = 0;
            bool truthFound = false;
            for (const auto& c : found.figures) {
                if (std::find(c.begin(), c.begin() + n, -1) != c.begin() + n) continue;
                ++complete;
                truthFound = truthFound || std::equal(c.begin(), c.begin() + n, truth.begin());
                for (int a = 0; a < n; ++a)
                    for (int b = a + 1; b < n; ++b) EXPECT_NE(c[a], c[b]);
            }
            EXPECT_EQ(complete, 1) << t.degrees << " n=" << n;
            EXPECT_TRUE(truthFound) << t.degrees << " n=" << n;
        }
    }
}

TEST(FigureMatch, ATriangleTwiceGoesToTheLowerStarNumbers) {
    StarList stars;
    for (const int dx : {0, 300}) {
        stars.add(100 + dx, 100);
        stars.add(160 + dx, 100);
        stars.add(110 + dx, 180);
    }
    stars.add(700, 700);
    const auto w = matchTriangle(stars.points(), static_cast<int>(stars.x.size()), side(stars, 0, 1), side(stars, 0, 2),
                                 side(stars, 1, 2));
    EXPECT_EQ(w, (std::array<int, 3>{0, 1, 2}));
    // No triangle of these sides: no winners.
    StarList none;
    none.add(10, 10);
    none.add(500, 500);
    none.add(900, 40);
    EXPECT_EQ(matchTriangle(none.points(), 3, 30, 40, 50), (std::array<int, 3>{-1, -1, -1}));
}

TEST(FigureMatch, AQuadrangleNeedsAllFourCorners) {
    StarList quad;
    quad.add(100, 100);
    quad.add(180, 100);
    quad.add(100, 170);
    quad.add(190, 180);
    const std::array<int, 6> sides = {side(quad, 0, 1), side(quad, 0, 2), side(quad, 0, 3),
                                      side(quad, 1, 2), side(quad, 1, 3), side(quad, 2, 3)};
    EXPECT_EQ(matchQuad(quad.points(), 4, sides), (std::array<int, 4>{0, 1, 2, 3}));
    // Three corners and a star at d03 from corner 0 only: every edge has one fitting third star at most.
    StarList three;
    for (int i = 0; i < 3; ++i) three.add(quad.x[i], quad.y[i]);
    three.add(100 + sides[2], 100); // at d03 from corner 0 only
    EXPECT_EQ(matchQuad(three.points(), 4, sides), (std::array<int, 4>{-1, -1, -1, -1}));
}

TEST(FigureMatch, CandidatesNeedTheActiveArea) {
    StarList stars;
    stars.add(100, 100);
    stars.add(160, 100);
    stars.add(110, 180);
    int sides[6][6] = {};
    sides[0][1] = side(stars, 0, 1);
    sides[0][2] = side(stars, 0, 2);
    sides[1][2] = side(stars, 1, 2);
    const std::int32_t whole[4] = {0, 400, 400, 0};
    const std::int32_t zero[4] = {0, 0, 0, 0};
    EXPECT_EQ(figureCandidates(stars.points(), 3, 3, sides, 3, whole).figures.size(), 1u);
    EXPECT_TRUE(figureCandidates(stars.points(), 3, 3, sides, 3, zero).figures.empty());
    // A side below the tolerance never pairs a star with itself.
    int tiny[6][6] = {};
    EXPECT_TRUE(figureCandidates(stars.points(), 3, 3, tiny, 3, whole).figures.empty());
}

// ---- wide search ----

TEST(WideSearch, TheSquareIsNarrowedAtEachEdge) {
    StarList stars; // star 0 and a star 40 to the right and 30 down
    stars.add(500, 400);
    stars.add(540, 430);
    struct Row {
        int x0, y0;
        SearchSquare expect;
    };
    const int S = 100, U = 9, W = 1000, H = 800;
    const Row rows[] = {
        {500, 400, {400, 600, 300, 500}},             // inside
        {50, 400, {U + 11, 150, 300, 500}},           // left
        {950, 400, {850, W - U - 11 - 40, 300, 500}}, // right, star 1 nearer to the edge
        {500, 40, {400, 600, U + 11, 140}},           // top
        {500, 760, {400, 600, 660, H - U - 11 - 30}}, // bottom
    };
    for (const Row& row : rows) {
        StarList s;
        s.add(row.x0, row.y0);
        s.add(row.x0 + 40, row.y0 + 30);
        const SearchSquare q = wideSearchSquare(s.points(), S, U, W, H);
        EXPECT_EQ(q.xmin, row.expect.xmin) << row.x0 << "," << row.y0;
        EXPECT_EQ(q.xmax, row.expect.xmax) << row.x0 << "," << row.y0;
        EXPECT_EQ(q.ymin, row.expect.ymin) << row.x0 << "," << row.y0;
        EXPECT_EQ(q.ymax, row.expect.ymax) << row.x0 << "," << row.y0;
    }
}

TEST(WideSearch, PeaksExceedTwelveNeighboursByMoreThanTwentyWithoutWrap) {
    const int w = 40, h = 30;
    std::vector<std::int32_t> plane(static_cast<std::size_t>(h) * kPlaneStride, 100);
    const auto at = [&](int x, int y) -> std::int32_t& {
        return plane[static_cast<std::size_t>(y) * kPlaneStride + x];
    };
    at(10, 10) = 121; // a peak
    at(20, 10) = 120; // exactly 20 above: none
    at(30, 10) = 200; // its pixel two to the right is as bright: none
    at(32, 10) = 200;
    at(10, 20) = 5; // among pixels near 2^32 read unsigned: none
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx != 0 || dy != 0) at(10 + dx, 20 + dy) = -1;
    at(1, 1) = 5000; // at the border: its neighbours are outside
    Picture picture;
    picture.plane0 = plane.data();
    picture.width = w;
    picture.height = h;
    const auto peaks = widePeaks(picture, SearchSquare{-10, w + 10, -10, h + 10});
    ASSERT_EQ(peaks.size(), 1u);
    EXPECT_EQ(peaks[0], std::make_pair(10, 10));
}

} // namespace
