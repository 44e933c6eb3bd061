// orvane's side of the series round trip: the light-curve window opens the result file of the capture of
// tests/brelmo/picture/series_capture_test.cpp with the argument that orvane was started with. It runs after
// that test (the CTest fixture series_roundtrip), which leaves the night in SERIES_ROUNDTRIP_DIR.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "orvane/analysis/time_conversion.h"
#include "orvane/app/command_ids.h"
#include "platform/files.h"
#include "tests/support/orvane_window.h"
#include "tests/support/series_field.h"

using namespace orvane;

namespace {

using testing_support::kSeriesPictures;

TEST(SeriesRoundTrip, OrvaneReadsTheCapturedCurve) {
    const char* handOff = std::getenv("SERIES_ROUNDTRIP_DIR");
    if (!handOff) GTEST_SKIP() << "runs as the CTest test series_roundtrip_orvane, after the capture";
    const auto argument = platform::readWholeFile(std::string(handOff) + "/argument.txt");
    ASSERT_TRUE(argument) << "the capture's side did not run";

    testing_support::OrvaneWindow orvane(*argument, true);
    ASSERT_TRUE(orvane.app.routeCommand(kOpenResult));
    CPeriodView& v = orvane.view();
    ASSERT_EQ(v.m_nPoints, kSeriesPictures);
    EXPECT_STREQ(v.m_szStarNames[0], "V1234Cyg");
    for (int k = 0; k < kSeriesPictures; ++k) {
        SCOPED_TRACE(k);
        const int minutes = testing_support::MinutesOf(k);
        EXPECT_EQ(v.m_dJD[k], DateToJD(2024, 3, 5, minutes / 60, minutes % 60, 7));
        EXPECT_NEAR(v.m_dJD[k], 2460374.5 + minutes / 1440.0 + 7 / 86400.0, 2e-6);
        // The variable on its curve and the check star constant, against the first comparison star.
        const double comparison = v.m_dStarFlux[2][k];
        EXPECT_NEAR(v.m_dStarFlux[0][k] / comparison, testing_support::VariableFlux(k) / 100000, 0.01);
        EXPECT_NEAR(v.m_dStarFlux[1][k] / comparison, 0.8, 0.01);
    }
}

} // namespace
