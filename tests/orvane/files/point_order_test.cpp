/*
 * Tests SortPointsByJD on a LightCurveModel. FillPoint writes into every per-point array a value
 * derived from the point's index. ExpectPointCameFrom checks that each array at a new position
 * holds the values of the same original point, so a sort that moves times without their other
 * arrays fails. The tests cover equal times keeping their order, a return value that tells whether
 * anything moved, a full-size shuffled model, and ranges that reach outside the arrays.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "orvane/files/point_order.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;

namespace {

// Every value of a point derives from its original index, so a value that moved without its point shows.
void FillPoint(LightCurveModel& v, int p, double jd) {
    v.m_dJD[p] = jd;
    v.m_fMag[p] = 10.0f + p;
    v.m_fMagB[p] = 20.0f + p;
    v.m_fMagR[p] = 30.0f + p;
    v.m_nPointDataSet[p] = p;
    v.m_date[p] = {2000 + p, 1, 1, 0, 0, 0};
    v.m_nCamera[p] = p;
    v.m_fMagErr[p] = 0.5f * p;
    v.m_fFourierMag[p] = 40.0f + p;
    for (int k = 0; k < 8; ++k) {
        v.m_fStarMag[k][p] = 100.0f * k + p;
        v.m_fStarMagB[k][p] = 1000.0f * k + p;
        v.m_dStarFlux[k][p] = 1e4 * k + p;
        v.m_dStarFluxR[k][p] = 1e5 * k + p;
        v.m_fInstMagB[k][p] = 7.0f * k + p;
    }
}

// Star rows below starRows must carry the original point's values. Rows from starRows up to 7 must
// still hold the values written for position p.
void ExpectPointCameFrom(LightCurveModel& v, int p, int original, int starRows) {
    SCOPED_TRACE(testing::Message() << "point " << p << " from " << original);
    EXPECT_EQ(v.m_fMag[p], 10.0f + original);
    EXPECT_EQ(v.m_fMagB[p], 20.0f + original);
    EXPECT_EQ(v.m_fMagR[p], 30.0f + original);
    EXPECT_EQ(v.m_nPointDataSet[p], original);
    EXPECT_EQ(v.m_date[p].year, 2000 + original);
    EXPECT_EQ(v.m_nCamera[p], original);
    EXPECT_EQ(v.m_fMagErr[p], 0.5f * original);
    EXPECT_EQ(v.m_fFourierMag[p], 40.0f + original);
    for (int k = 0; k < 8; ++k) {
        const int from = k < starRows ? original : p; // rows not in use stay where they were
        EXPECT_EQ(v.m_fStarMag[k][p], 100.0f * k + from) << k;
        EXPECT_EQ(v.m_fStarMagB[k][p], 1000.0f * k + from) << k;
        EXPECT_EQ(v.m_dStarFlux[k][p], 1e4 * k + from) << k;
        EXPECT_EQ(v.m_dStarFluxR[k][p], 1e5 * k + from) << k;
        EXPECT_EQ(v.m_fInstMagB[k][p], 7.0f * k + from) << k;
    }
}

} // namespace

TEST(PointOrder, EveryArrayMovesWithItsPointAndEqualTimesKeepTheirOrder) {
    const testing_support::LightCurveModelPtr model = testing_support::NewLightCurveModel();
    LightCurveModel& v = *model;
    // Point 0 stays in front of the range; 1 .. 6 are sorted; 3 and 5 share a time.
    const std::vector<double> jd{5.0, 2459003.5, 2459001.5, 2459002.5, 2459000.5, 2459002.5, 2459000.1};
    for (int p = 0; p < static_cast<int>(jd.size()); ++p) FillPoint(v, p, jd[p]);

    EXPECT_TRUE(SortPointsByJD(v, 1, 6, 6));
    // In time order: 6 (2459000.1), 4, 2, then 3 and 5 (both 2459002.5, still 3 before 5), and
    // last 1.
    const std::vector<int> expected{0, 6, 4, 2, 3, 5, 1};
    for (int p = 0; p < 7; ++p) {
        EXPECT_EQ(v.m_dJD[p], jd[expected[p]]);
        ExpectPointCameFrom(v, p, expected[p], 6);
    }
    // A second sort finds nothing to move and returns false.
    EXPECT_FALSE(SortPointsByJD(v, 1, 6, 6)) << "sorted points do not move";
}

TEST(PointOrder, FiftyThousandShuffledPointsSortInOnePass) {
    const testing_support::LightCurveModelPtr model = testing_support::NewLightCurveModel();
    LightCurveModel& v = *model;
    std::vector<int> slot(kMaxPoints);
    for (int i = 0; i < kMaxPoints; ++i) slot[i] = i;
    // The fixed seed 7 gives the same shuffle on every run. Star row 3 holds the rank i, so it
    // shows whether that row moved with its time.
    std::shuffle(slot.begin(), slot.end(), std::mt19937(7));
    for (int i = 0; i < kMaxPoints; ++i) {
        v.m_dJD[slot[i]] = 2450000.0 + i * 0.001;
        v.m_fStarMag[3][slot[i]] = static_cast<float>(i);
    }
    EXPECT_TRUE(SortPointsByJD(v, 0, kMaxPoints, 4));
    for (int i = 0; i < kMaxPoints; ++i) {
        ASSERT_EQ(v.m_dJD[i], 2450000.0 + i * 0.001) << i;
        ASSERT_EQ(v.m_fStarMag[3][i], static_cast<float>(i)) << i;
    }
}

TEST(PointOrder, RangesOutsideTheModelAreRefused) {
    const testing_support::LightCurveModelPtr model = testing_support::NewLightCurveModel();
    LightCurveModel& v = *model;
    v.m_dJD[kMaxPoints - 1] = 2;
    v.m_dJD[kMaxPoints - 2] = 3;
    // Two points from kMaxPoints − 1 would run past the end, and a start of −1 lies before it:
    // both calls are refused.
    EXPECT_FALSE(SortPointsByJD(v, kMaxPoints - 1, 2, 1));
    EXPECT_FALSE(SortPointsByJD(v, -1, 2, 1));
    // The last two points are in range. Their times 3 and 2 swap, so the last holds 3.
    EXPECT_TRUE(SortPointsByJD(v, kMaxPoints - 2, 2, 1));
    EXPECT_EQ(v.m_dJD[kMaxPoints - 1], 3);
}
