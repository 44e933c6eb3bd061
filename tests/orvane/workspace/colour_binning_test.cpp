// "Binning V=R+V+B": the three colour channels of the variable and of the comparison stars combined into V.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/keys.h"
#include "tests/support/colour_field.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

TEST(ColourBinning, SwitchedOffPointsGoAndEveryChannelOfTheRestIsCombined) {
    testing_support::OrvaneWindow w;
    CPeriodView& v = w.view();
    const int n = 6;
    // Three-colour mode is switched on so that binning reads the B and R arrays next to V.
    v.m_bThreeColours = 1;
    v.m_nInfoMode = 1;
    v.m_nPoints = n;
    v.m_nStars = 3;
    for (int i = 0; i < n; ++i) {
        v.m_dJD[i] = 2460000.5 + 0.1 * i;
        v.m_fMag[i] = 12.0f + 0.1f * i;
        v.m_fMagB[i] = 12.5f + 0.2f * i;
        v.m_fMagR[i] = 11.8f - 0.05f * i;
        // Only stars 1 and 2 are filled, because the loop starts at 1; the test then checks star 1
        // alone.
        for (int star = 1; star < 3; ++star) {
            v.m_fStarMag[star][i] = 10.0f + star + 0.01f * i;
            v.m_fStarMagB[star][i] = 10.6f + star;
            v.m_fStarMagR[star][i] = 9.7f + star - 0.02f * i;
        }
    }
    // A negated date marks point 2 as switched off. Binning must drop it, so the expected vectors
    // below skip index 2 and the point count falls from 6 to 5.
    v.m_dJD[2] = -v.m_dJD[2]; // switched off
    // V is weighted twice. For point 0: (2 * 12.0 + 11.8 + 12.5) / 4 = 12.075.
    const auto combined = [](float value, float blue, float red) { return (2 * value + red + blue) / 4; };
    std::vector<float> mags, star1;
    for (int i = 0; i < n; ++i)
        if (i != 2) {
            mags.push_back(combined(v.m_fMag[i], v.m_fMagB[i], v.m_fMagR[i]));
            star1.push_back(combined(v.m_fStarMag[1][i], v.m_fStarMagB[1][i], v.m_fStarMagR[1][i]));
        }

    // The confirmation is queued with IDOK before the command runs, and verifyDone then checks
    // that it was actually shown.
    w.host.answerMessage("Es werde alle 3 Farbkanäle addiert V = R + V + B\nGelösche werden eliminiert", "Achtung!",
                         platform::IDOK);
    ASSERT_TRUE(w.app.routeCommand(kBinningColours));
    w.host.verifyDone();
    // The surviving points move up, so index i of each array lines up with entry i of the expected
    // vectors.
    ASSERT_EQ(v.m_nPoints, n - 1);
    float mean = 0;
    for (int i = 0; i < n - 1; ++i) {
        EXPECT_FLOAT_EQ(v.m_fMag[i], mags[i]) << i;
        EXPECT_FLOAT_EQ(v.m_fStarMag[1][i], star1[i]) << i;
        // Every remaining date is positive, so no switched-off point survived the compaction.
        EXPECT_GT(v.m_dJD[i], 0) << i;
        // Each of the five combined star-1 values is divided by 5 before being added, which builds
        // their plain average.
        mean += star1[i] / (n - 1);
    }
    EXPECT_FLOAT_EQ(v.m_fMagMin, *std::min_element(mags.begin(), mags.end()));
    EXPECT_FLOAT_EQ(v.m_fMagMax, *std::max_element(mags.begin(), mags.end()));
    EXPECT_NEAR(v.m_fStarAvg[1], mean, 1e-5); // the statistics follow the combined magnitudes
    EXPECT_STREQ(v.m_szFilter, "R+2V+B");
}

// The binned curve stays binned: a recalculation from the fluxes (zoom back, a magnitude correction, a pier-flip
// correction, a second binning) combines the channels again, so V keeps meaning R+2V+B as its label says, and a
// correction moves the binned curve by exactly what was typed, from the first point it acts on.
TEST(ColourBinning, StaysAfterZoomBackCorrectionAndPierFlip) {
    // Each entry recalculates the curve one way. With moved and firstMoved left at 0, the curve
    // must come back exactly to its combined values.
    const struct {
        const char* what;
        std::function<void(testing_support::OrvaneWindow&)> recalculate;
        float moved = 0;    // what the combined magnitudes move by
        int firstMoved = 0; // from this point on
    } roads[] = {
        {"cut-out and Esc",
         [](testing_support::OrvaneWindow& w) {
             CPeriodView& v = w.view();
             // The bounds fall between points 4 and 5 and between points 12 and 13, so the cut-out
             // holds points 5 to 12. Esc must then return to zoom level 0, which recalculates from
             // the fluxes.
             v.m_dSelJDFrom = (v.m_dJD[4] + v.m_dJD[5]) / 2;
             v.m_dSelJDTo = (v.m_dJD[12] + v.m_dJD[13]) / 2;
             v.ZoomToSelection();
             w.app.keyPress(platform::VK_ESCAPE, 0, 0);
             EXPECT_EQ(v.m_nZoomLevel, 0);
         }},
        {"mag correction",
         [](testing_support::OrvaneWindow& w) {
             // The correction is typed as 0, so it moves nothing and the combined curve must
             // survive unchanged.
             w.host.answerDialog(144, {platform::DialogStep::setText(1085, "0"), platform::DialogStep::ok()});
             w.app.routeCommand(kMagCorrection);
         }},
        {"pier flip",
         [](testing_support::OrvaneWindow& w) {
             CPeriodView& v = w.view();
             v.m_dSelJDFrom = (v.m_dJD[14] + v.m_dJD[15]) / 2;
             // Putting the start between points 14 and 15 with no end sets the boundary at point
             // 15. In the 0.2 variant below, points 15 to 29 are expected at combined minus 0.2,
             // while points 0 to 14 stay put.
             v.m_dSelJDTo = 0;
             w.host.answerDialog(144, {platform::DialogStep::setText(1085, "0.0  1.0"), platform::DialogStep::ok()});
             w.app.keyPress('U', 0, 'u');
         }},
        {"mag correction 0.1",
         [](testing_support::OrvaneWindow& w) {
             w.host.answerDialog(144, {platform::DialogStep::setText(1085, "0.1"), platform::DialogStep::ok()});
             w.app.routeCommand(kMagCorrection);
         },
         0.1f, 0},
        {"pier flip 0.2 after the boundary",
         [](testing_support::OrvaneWindow& w) {
             CPeriodView& v = w.view();
             v.m_dSelJDFrom = (v.m_dJD[14] + v.m_dJD[15]) / 2;
             v.m_dSelJDTo = 0;
             w.host.answerDialog(144, {platform::DialogStep::setText(1085, "0.2  1.0"), platform::DialogStep::ok()});
             w.app.keyPress('U', 0, 'u');
         },
         -0.2f, 15},
        {"magnitude shift 0.1, then cut-out and Esc",
         [](testing_support::OrvaneWindow& w) {
             CPeriodView& v = w.view();
             // The shift comes before the zoom, so the recalculation on Esc must keep it; every
             // point is expected 0.1 higher.
             v.ApplyMagShift(0.1f);
             v.m_dSelJDFrom = (v.m_dJD[4] + v.m_dJD[5]) / 2;
             v.m_dSelJDTo = (v.m_dJD[12] + v.m_dJD[13]) / 2;
             v.ZoomToSelection();
             w.app.keyPress(platform::VK_ESCAPE, 0, 0);
         },
         0.1f, 0},
        {"binning again",
         [](testing_support::OrvaneWindow& w) {
             // A second binning only shows a notice and must leave the curve as it was.
             w.host.answerMessage("Die Farbkanäle sind bereits addiert", "Hinweis", platform::IDOK);
             w.app.routeCommand(kBinningColours);
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        testing_support::OrvaneWindow w;
        CPeriodView& v = w.view();
        testing_support::MakeColourFluxField(v, testing_support::ColourTruth{}, 8, 30);
        v.m_nInfoMode = 0;
        // Magnitudes are first computed per channel from the fluxes. The expected values are taken
        // before binning overwrites m_fMag.
        ASSERT_TRUE(w.app.routeCommand(kMagCalculation));
        std::vector<float> combined;
        // This uses the same R+2V+B weighting as the combined lambda in the first test.
        for (int i = 0; i < 30; ++i) combined.push_back((2 * v.m_fMag[i] + v.m_fMagB[i] + v.m_fMagR[i]) / 4);
        ASSERT_TRUE(w.app.routeCommand(kBinningColours));
        // No point in this field is switched off, so all 30 points remain.
        ASSERT_EQ(v.m_nPoints, 30);

        road.recalculate(w);
        w.host.verifyDone();
        // Each point is compared within 1e-4, adding the entry's offset only from firstMoved
        // onward.
        for (int i = 0; i < 30; ++i)
            EXPECT_NEAR(v.m_fMag[i], combined[i] + (i >= road.firstMoved ? road.moved : 0.0f), 1e-4) << i;
        EXPECT_STREQ(v.m_szFilter, "R+2V+B");
    }
}

// The shift from the settings moves the B and R channels of a binned curve with V; a missing value keeps its mark.
TEST(ColourBinning, TheShiftMovesEveryChannelAndKeepsTheMissingMark) {
    testing_support::OrvaneWindow w;
    CPeriodView& v = w.view();
    testing_support::MakeColourFluxField(v, testing_support::ColourTruth{}, 8, 30);
    v.m_nInfoMode = 0;
    ASSERT_TRUE(w.app.routeCommand(kMagCalculation));
    ASSERT_TRUE(w.app.routeCommand(kBinningColours));
    // Point 3's B value is marked missing after binning. The shift must leave that mark alone
    // rather than add 0.1 to it.
    v.m_fMagB[3] = kNoMagnitude;
    // Point 4's B and R values are saved to check that both move by exactly the 0.1 shift.
    const float blue = v.m_fMagB[4], red = v.m_fMagR[4];
    v.ApplyMagShift(0.1f);
    EXPECT_EQ(v.m_fMagB[3], kNoMagnitude);
    EXPECT_NEAR(v.m_fMagB[4], blue + 0.1f, 1e-5);
    EXPECT_NEAR(v.m_fMagR[4], red + 0.1f, 1e-5);
}
