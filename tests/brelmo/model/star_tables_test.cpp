// The star tables: their reset, the saved selected stars, and sorts that move every value of a star.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "brelmo/model/star_tables.h"

using namespace brelmo;

namespace {

// The tables come from calloc, so they are released with std::free.
struct FreeDeleter {
    void operator()(StarTables* t) const { std::free(t); }
};
// Zero-filled like the view that holds the tables.
std::unique_ptr<StarTables, FreeDeleter> freshTables() {
    // calloc zero-fills one StarTables, just as the holding view starts zeroed.
    return std::unique_ptr<StarTables, FreeDeleter>(static_cast<StarTables*>(std::calloc(1, sizeof(StarTables))));
}

} // namespace

TEST(StarTables, ResetGivesEmptyValuesUpToTheLastEntry) {
    auto t = freshTables();
    // Entries 0, 5000, 9998 and 9999 are set so that the reset's upper end can be checked.
    for (int i : {0, 5000, 9998, 9999}) {
        t->m_afStarMag[i] = 3.5f;
        t->m_anStarRadius[i] = 7;
        t->m_anEdgeMin[i] = 9;
        t->m_anRingSum[20][i] = 4;
        t->m_abStarFlags[i] = 0x80;
        t->m_aarcStarDec2[i].m_dAngle = 1.0;
    }
    // The reset gives magnitudes of 100, radii of -1, edge minima of 255, and zeroed ring sums,
    // flags and angles.
    t->ResetStarColumns();
    for (int i : {0, 5000, 9998}) {
        EXPECT_EQ(t->m_afStarMag[i], 100.0f);
        EXPECT_EQ(t->m_afStarCatMag[i], 100.0f);
        EXPECT_EQ(t->m_anStarRadius[i], -1);
        EXPECT_EQ(t->m_anEdgeMin[i], 255);
        EXPECT_EQ(t->m_anRingSum[20][i], 0);
        EXPECT_EQ(t->m_abStarFlags[i], 0);
        EXPECT_EQ(t->m_aarcStarDec2[i].m_dAngle, 0.0);
    }
    // Entry 9999 is outside the reset's range.
    EXPECT_EQ(t->m_afStarMag[9999], 3.5f) << "the last entry keeps its value";
}

TEST(StarTables, SavedSelectedStars) {
    auto t = freshTables();
    t->m_aSelStars[0] = SelStarRecord{};
    t->m_aSelStars[0].x = 10;
    t->m_aSelStars[0].fNet = 500;
    t->m_aSelStars[1].x = 20;
    t->m_aSelStars[1].fNet = 300;
    // Saving copies the first two records; changing and restoring them brings back x 10 and 20.
    t->SaveSelStars(2);
    t->m_aSelStars[0].x = 11;
    t->m_aSelStars[1].x = 21;
    t->RestoreSelStars(2);
    EXPECT_EQ(t->m_aSelStars[0].x, 10);
    EXPECT_EQ(t->m_aSelStars[1].x, 20);
    // After clearing, restore leaves the records as they are.
    t->ClearSavedSelStars(2);
    t->m_aSelStars[0].x = 12;
    t->RestoreSelStars(2);
    EXPECT_EQ(t->m_aSelStars[0].x, 12) << "nothing saved: nothing restored";
    t->SaveSelStars(5000); // counts beyond the records are cut
}

TEST(StarTables, SortMovesEveryValueOfAStar) {
    auto t = freshTables();
    for (int i = 0; i < 3; ++i) {
        t->m_anStarX[i] = 100 + i;
        t->m_anStarFlux[i] = 10 * i;
        t->m_abStarFlags[i] = static_cast<std::uint8_t>(i + 1);
        t->m_anStarLevel[i] = 1000 + i;
        t->m_anRingSum[7][i] = 70 + i;
        t->m_afStarMag[i] = 12.0f + i;
        t->m_aarcStarRa[i].m_dAngle = 0.1 * i;
    }
    // Fluxes 0, 10 and 20 give the descending order 2, 1, 0. MoveStars applies that order to every
    // column, so entry 0 takes star 2's x, flags, level, ring sum, magnitude and angle, and entry
    // 2 takes star 0's.
    t->MoveStars(brelmo::orderByKeyDescending(t->m_anStarFlux, 3));
    EXPECT_EQ(t->m_anStarX[0], 102);
    EXPECT_EQ(t->m_abStarFlags[0], 3);
    EXPECT_EQ(t->m_anStarLevel[0], 1002);
    EXPECT_EQ(t->m_anRingSum[7][0], 72);
    EXPECT_EQ(t->m_afStarMag[0], 14.0f);
    EXPECT_DOUBLE_EQ(t->m_aarcStarRa[0].m_dAngle, 0.2);
    EXPECT_EQ(t->m_anStarX[2], 100);
}
