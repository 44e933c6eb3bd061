// "Binning V=R+V+B": the three colour channels of the variable and of the comparison stars combined into V.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "orvane/app/command_ids.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

TEST(ColourBinning, SwitchedOffPointsGoAndEveryChannelOfTheRestIsCombined) {
    testing_support::OrvaneWindow w;
    CPeriodView& v = w.view();
    const int n = 6;
    v.m_bThreeColours = 1;
    v.m_nInfoMode = 1;
    v.m_nPoints = n;
    v.m_nStars = 3;
    for (int i = 0; i < n; ++i) {
        v.m_dJD[i] = 2460000.5 + 0.1 * i;
        v.m_fMag[i] = 12.0f + 0.1f * i;
        v.m_fMagB[i] = 12.5f + 0.2f * i;
        v.m_fMagR[i] = 11.8f - 0.05f * i;
        for (int star = 1; star < 3; ++star) {
            v.m_fStarMag[star][i] = 10.0f + star + 0.01f * i;
            v.m_fStarMagB[star][i] = 10.6f + star;
            v.m_fStarMagR[star][i] = 9.7f + star - 0.02f * i;
        }
    }
    v.m_dJD[2] = -v.m_dJD[2]; // switched off
    const auto combined = [](float value, float blue, float red) { return (2 * value + red + blue) / 4; };
    std::vector<float> mags, star1;
    for (int i = 0; i < n; ++i)
        if (i != 2) {
            mags.push_back(combined(v.m_fMag[i], v.m_fMagB[i], v.m_fMagR[i]));
            star1.push_back(combined(v.m_fStarMag[1][i], v.m_fStarMagB[1][i], v.m_fStarMagR[1][i]));
        }

    w.host.answerMessage("Es werde alle 3 Farbkanäle addiert V = R + V + B\nGelösche werden eliminiert", "Achtung!",
                         platform::IDOK);
    ASSERT_TRUE(w.app.routeCommand(kBinningColours));
    w.host.verifyDone();
    ASSERT_EQ(v.m_nPoints, n - 1);
    float mean = 0;
    for (int i = 0; i < n - 1; ++i) {
        EXPECT_FLOAT_EQ(v.m_fMag[i], mags[i]) << i;
        EXPECT_FLOAT_EQ(v.m_fStarMag[1][i], star1[i]) << i;
        EXPECT_GT(v.m_dJD[i], 0) << i;
        mean += star1[i] / (n - 1);
    }
    EXPECT_FLOAT_EQ(v.m_fMagMin, *std::min_element(mags.begin(), mags.end()));
    EXPECT_FLOAT_EQ(v.m_fMagMax, *std::max_element(mags.begin(), mags.end()));
    EXPECT_NEAR(v.m_fStarAvg[1], mean, 1e-5); // the statistics follow the combined magnitudes
    EXPECT_STREQ(v.m_szFilter, "R+2V+B");
}
