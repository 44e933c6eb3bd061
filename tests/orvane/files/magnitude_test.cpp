/*
 * Tests the magnitude calculation of the light-curve window, its summer-time rule, and the kernels
 * MeasureMagnitudes and the magnitude statistics working on plain arrays. The MagnitudeCalculation
 * fixture writes points, dates, fluxes and catalogue magnitudes straight into the CPeriodView. It
 * then runs OnMagCalculation and checks the magnitudes, Julian dates, ranges, switched-off points,
 * repaints and message boxes. The message boxes expected from a run are answered through the test
 * host beforehand. The last tests compare MeasureMagnitudes, on every calculation path the
 * processor offers, byte for byte with a single-threaded reference.
 */
#include "orvane/files/magnitude.h"
#include "orvane/files/magnitude_math.h"
#include "orvane/files/magnitude_statistics.h"
#include "orvane/files/summer_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "orvane/analysis/time_conversion.h"
#include "orvane/app/command_ids.h"
#include "orvane/app/period_app.h"
#include "orvane/workspace/period_view.h"
#include "platform/text.h"
#include "tests/orvane/files/magnitude_reference.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

using testing_support::ScratchFolder;
using testing_support::TestHost;

namespace {

using Shown = testing_support::Messages;

// Flux of a star of the given magnitude, as the readers store it.
double FluxOf(double magnitude) { return std::pow(10.0, -0.4 * magnitude) * 1e13; }

// A started orvane with its light-curve window holding a curve of points on consecutive nights of 2024.
class MagnitudeCalculation : public testing::Test, protected testing_support::OrvaneWindow {
protected:
    // Points at 22:00 clock time from 1 March 2024 on, one night apart.
    void SetPoints(int points) {
        // A point count of p fills dates 1 March, 2 March and so on. The day of the month is not
        // checked, so p must stay within the month.
        CPeriodView& v = view();
        v.m_nPoints = points;
        // Mode 0 computes the Julian dates from the dates. Modes 1 and 2 are tested in
        // ComputeModesOneAndTwo.
        v.m_nComputeMode = 0;
        for (int p = 0; p < points; ++p) v.m_date[p] = {2024, 3, 1 + p, 22, 0, 0};
    }
    // Star k with catalogue magnitude V and its V flux at each point; a single flux holds at every point.
    void SetStar(int k, float catalogueV, std::vector<double> flux) {
        CPeriodView& v = view();
        v.m_fCompMagV[k] = catalogueV;
        // With one flux given, every point gets it. With a list, flux.at throws if the list is
        // shorter than m_nPoints.
        for (int p = 0; p < v.m_nPoints; ++p) v.m_dStarFlux[k][p] = flux.size() == 1 ? flux[0] : flux.at(p);
        // The star count only grows to cover k; setting a lower star leaves it as it is.
        if (v.m_nStars <= k) v.m_nStars = k + 1;
    }
    void ExpectMessages(const Shown& messages) {
        // Queues an IDOK answer for each expected message box.
        for (const auto& [text, caption] : messages) host.answerMessage(text, caption, platform::IDOK);
    }
};

TEST_F(MagnitudeCalculation, VariableTwiceAsBrightAsASingleComparisonStar) {
    // Star 0 is the variable; its catalogue magnitude 0 is not used by these runs.
    SetPoints(2);
    SetStar(0, 0, {2 * FluxOf(12)});
    SetStar(1, 12.000f, {FluxOf(12)});
    CPeriodView& v = view();
    const int repaints = host.repaintCount();
    v.OnMagCalculation();

    // Twice the flux of a star of magnitude 12 gives 12 - 2.5 log10 2 = 12 - 0.7526 = 11.2474.
    EXPECT_NEAR(v.m_fMag[0], 11.247f, 0.0005f);
    EXPECT_FLOAT_EQ(v.m_fMag[0], 11.247425f);
    // The variable's row of the star magnitudes mirrors m_fMag.
    EXPECT_EQ(v.m_fStarMag[0][1], v.m_fMag[1]);
    // The only ensemble star has nothing to be compared with.
    EXPECT_EQ(v.m_fStarMag[1][0], kNoMagnitude);
    EXPECT_EQ(v.m_nPointsRead, 2);
    // A camera name without "_LT" and m_fTimeDiff left at 0 take the clock time unchanged.
    EXPECT_NEAR(v.m_dJD[0], DateToJD(2024, 3, 1, 22, 0, 0), 1e-9);
    EXPECT_EQ(v.m_dJDmin, v.m_dJD[0]);
    EXPECT_EQ(v.m_dJDmax, v.m_dJD[1]);
    EXPECT_EQ(v.m_iJDmax, 1);
    EXPECT_EQ(v.m_dEpoch, v.m_dJDmin);
    // With the two points one night apart, the period comes out as one day.
    EXPECT_NEAR(v.m_dPeriod, 1.0, 1e-6);
    EXPECT_EQ(v.m_fMagMin, v.m_fMag[0]);
    // Star 1's entry holds its flux at one point, not a sum over the two points, which would be
    // twice as large.
    EXPECT_EQ(v.m_dStarFluxSum[1], FluxOf(12));
    EXPECT_TRUE(messages().empty());
    // Each run repaints exactly once.
    EXPECT_EQ(host.repaintCount(), repaints + 1);
}

// Stars 1 and 2 form the ensemble (catalogue 12 and 13). Stars 3 and 4 carry 33.333 and are
// measured against the ensemble without joining it.
TEST_F(MagnitudeCalculation, EnsembleMembersAreMeasuredAgainstTheOthersAndOutsidersAgainstAll) {
    SetPoints(1);
    SetStar(0, 0, {FluxOf(12.5)});
    SetStar(1, 12.0f, {FluxOf(12.0)});
    SetStar(2, 13.0f, {FluxOf(13.0)});
    SetStar(3, 33.333f, {FluxOf(11.0)}); // no catalogue magnitude, brighter than the whole ensemble
    SetStar(4, 33.333f, {FluxOf(14.0)});
    CPeriodView& v = view();
    v.OnMagCalculation();

    // The measured ensemble flux F(12) + F(13) matches its catalogue flux, so the variable comes
    // out at exactly 12.5.
    EXPECT_NEAR(v.m_fMag[0], 12.5f, 1e-4f); // the outsiders do not disturb the ensemble
    // Each ensemble star is measured against the other members only: star 1 against star 2 alone
    // gives back 12.0.
    EXPECT_NEAR(v.m_fStarMag[1][0], 12.0f, 1e-4f);
    EXPECT_NEAR(v.m_fStarMag[2][0], 13.0f, 1e-4f);
    EXPECT_NEAR(v.m_fStarMag[3][0], 11.0f, 1e-4f);
    EXPECT_NEAR(v.m_fStarMag[4][0], 14.0f, 1e-4f);
    EXPECT_TRUE(messages().empty()); // an outsider brighter than the ensemble is no data error
}

// Cameras whose name ends in "_LT" have their clock times taken back one hour in winter and two in
// summer, and m_fTimeDiff is overwritten with that offset. Other cameras take m_fTimeDiff as set:
// 1.5 turns 22:00 into 20:30.
TEST_F(MagnitudeCalculation, LocalClockTimesTakeOffOneHourInWinterAndTwoInSummer) {
    struct Case {
        const char* camera;
        DateTimeRecord date;
        float timeDiff; // the setting before the run
        double expectedJD;
        float timeDiffAfter;
    };
    const Case cases[] = {
        {"Canon_LT", {2024, 7, 15, 22, 0, 0}, 0, DateToJD(2024, 7, 15, 20, 0, 0), 2},
        {"Canon_LT", {2024, 1, 15, 22, 0, 0}, 0, DateToJD(2024, 1, 15, 21, 0, 0), 1},
        {"Canon_LT", {2024, 3, 30, 22, 0, 0}, 5, DateToJD(2024, 3, 30, 21, 0, 0), 1}, // before the last Sunday
        {"Canon", {2024, 7, 15, 22, 0, 0}, 1.5f, DateToJD(2024, 7, 15, 20, 30, 0), 1.5f},
        {"Canon", {2024, 7, 15, 22, 0, 0}, 0, DateToJD(2024, 7, 15, 22, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camera << ' ' << c.date.month << " diff " << c.timeDiff);
        CPeriodView& v = view();
        SetPoints(1);
        v.m_date[0] = c.date;
        SetStar(0, 0, {FluxOf(12)});
        SetStar(1, 12, {FluxOf(12)});
        std::snprintf(v.m_szResultCamera, sizeof v.m_szResultCamera, "%s", c.camera);
        v.m_fTimeDiff = c.timeDiff;
        v.OnMagCalculation();
        EXPECT_NEAR(v.m_dJD[0], c.expectedJD, 1e-6);
        EXPECT_EQ(v.m_fTimeDiff, c.timeDiffAfter);
        // Date-based times are computed anew on every run: a time difference is never applied twice.
        v.OnMagCalculation();
        EXPECT_NEAR(v.m_dJD[0], c.expectedJD, 1e-6);
    }
}

// In 2024 summer time runs from 31 March, the last Sunday of March, to 26 October. The last Sunday
// of October, 27 October, already counts as winter. Months outside 1 to 12 give false.
TEST(SummerTime, EuropeanRuleByWholeDaysIn2024) {
    struct Case {
        int month, day;
        bool summer;
    };
    const Case cases[] = {
        {1, 15, false}, {2, 29, false},  {3, 1, false},  {3, 30, false},  {3, 31, true},   {4, 1, true},
        {7, 15, true},  {9, 30, true},   {10, 1, true},  {10, 26, true},  {10, 27, false}, {10, 31, false},
        {11, 1, false}, {12, 31, false}, {0, 10, false}, {13, 10, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSummerTime(2024, c.month, c.day), c.summer) << c.month << '-' << c.day;
}

// Sunday is 0, so 1 January 2000 (a Saturday) gives 6. A month outside 1 to 12 gives -1.
TEST(SummerTime, DayOfWeekCountsFromSunday) {
    struct Case {
        int year, month, day, weekday;
    };
    const Case cases[] = {
        {2024, 3, 31, 0},
        {2024, 10, 27, 0},
        {2024, 1, 1, 1},
        {2024, 2, 29, 4},
        {2000, 1, 1, 6},
        {1970, 1, 1, 4},
        {2023, 12, 31, 0},
        {1583, 1, 1, 6},
        {2024, 0, 1, -1},
        {2024, 13, 1, -1},
        // A garbled year of a result row reaches the rule too: no overflow at the ends of the range.
        {2147483647, 3, 31, 0},
        {-2147483647 - 1, 1, 1, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayOfWeek(c.year, c.month, c.day), c.weekday) << c.year << '-' << c.month << '-' << c.day;
}

// Setting 1 forces summer time and 0 winter time. Setting 2 takes it from the date, and 1 March is
// winter, so 1 becomes 0. Any other setting, 7 here, leaves the stored flag as it was. The return
// value always equals the stored flag.
TEST_F(MagnitudeCalculation, SummerTimeOfAPointFollowsTheSetting) {
    CPeriodView& v = view();
    SetPoints(1);
    v.m_date[0] = {2024, 3, 1, 22, 0, 0};
    struct Case {
        int setting;
        int before;
        int expected;
    };
    const Case cases[] = {{2, 1, 0}, {1, 0, 1}, {0, 1, 0}, {7, 1, 1}, {7, 0, 0}};
    for (const Case& c : cases) {
        v.setSommerzeit = c.setting;
        v.m_bSommerzeit = c.before;
        EXPECT_EQ(v.OnSommerzeit(0), c.expected) << "setting " << c.setting;
        EXPECT_EQ(v.m_bSommerzeit, c.expected);
    }
    EXPECT_TRUE(messages().empty());
}

// A fixed setting (0) warns once per run, not once for each of the four points. The second run
// adds exactly one more warning.
TEST_F(MagnitudeCalculation, FixedSummerTimeSettingWarnsOncePerRun) {
    SetPoints(4);
    SetStar(0, 0, {FluxOf(12)});
    SetStar(1, 12, {FluxOf(12)});
    CPeriodView& v = view();
    v.setSommerzeit = 0;
    const Shown warning = {{"setSommerzeit != 2", "OnSommerzeit() WARNUNG"}};
    ExpectMessages(warning);
    v.OnMagCalculation();
    EXPECT_EQ(messages(), warning);
    ExpectMessages(warning);
    v.OnMagCalculation();
    EXPECT_EQ(messages().size(), 2u);
}

// The time difference of 2 hours must not touch the stored JDs in either mode.
TEST_F(MagnitudeCalculation, ComputeModesOneAndTwo) {
    SetPoints(2);
    SetStar(0, 0, {2 * FluxOf(12)});
    SetStar(1, 12, {FluxOf(12)});
    CPeriodView& v = view();
    v.m_dJD[0] = 2460100.25;
    v.m_dJD[1] = 2460101.25;
    v.m_fTimeDiff = 2;

    // Final magnitudes: nothing at all happens.
    v.m_nComputeMode = 1;
    // Values that a computing run would overwrite; mode 1 must leave all of them.
    v.m_fMag[0] = 9.5f;
    v.m_nPointsRead = 77;
    const int repaints = host.repaintCount();
    v.OnMagCalculation();
    EXPECT_EQ(v.m_fMag[0], 9.5f);
    EXPECT_EQ(v.m_dJD[0], 2460100.25);
    EXPECT_EQ(v.m_nPointsRead, 77);
    EXPECT_EQ(host.repaintCount(), repaints);

    // Final times: the stored JDs stay, the magnitudes are computed.
    v.m_nComputeMode = 2;
    // An absurd value that mode 2 must replace with star 1's flux.
    v.m_dStarFluxSum[1] = 1e30; // reset in this mode
    v.OnMagCalculation();
    EXPECT_EQ(v.m_dJD[0], 2460100.25);
    EXPECT_EQ(v.m_dJD[1], 2460101.25);
    EXPECT_NEAR(v.m_fMag[0], 11.247f, 0.0005f);
    EXPECT_EQ(v.m_dStarFluxSum[1], FluxOf(12));
    EXPECT_EQ(v.m_nPointsRead, 2);
}

// Star 2 has no catalogue magnitude, and at point 2 it falls to V 35. That point is switched off
// by negating its time.
TEST_F(MagnitudeCalculation, AbsurdComparisonStarSwitchesThePointOffForGood) {
    SetPoints(3);
    SetStar(0, 0, {FluxOf(12)});
    SetStar(1, 12, {FluxOf(12)});
    SetStar(2, 33.333f, {FluxOf(13), FluxOf(13), FluxOf(35)}); // V 35 at the last point
    CPeriodView& v = view();
    v.OnMagCalculation();
    const double timeOfPoint2 = DateToJD(2024, 3, 3, 22, 0, 0);
    EXPECT_NEAR(v.m_fStarMag[2][2], 35.0f, 1e-3f);
    // The sign marks the point as off while the time itself is kept.
    EXPECT_NEAR(v.m_dJD[2], -timeOfPoint2, 1e-9); // negated: switching it on again restores the time
    EXPECT_EQ(v.m_nPointsRead, 2);                // the valid points: those left switched on
    // The switched-off point is left out of the time range and the means.
    EXPECT_EQ(v.m_iJDmax, 1);
    EXPECT_EQ(v.m_dJDmax, v.m_dJD[1]);
    // The 35 at point 2 is left out, so star 2's mean is 13.
    EXPECT_NEAR(v.m_fStarAvg[2], 13.0f, 1e-4f);

    // On a second run a switched-off point is neither measured nor switched on: values written
    // into it stay, and its time stays negative.
    v.m_fMag[2] = 1.5f;
    v.m_fStarMag[2][2] = 1.5f;
    v.OnMagCalculation();
    EXPECT_EQ(v.m_fMag[2], 1.5f);
    EXPECT_EQ(v.m_fStarMag[2][2], 1.5f);
    EXPECT_LT(v.m_dJD[2], 0);
    EXPECT_EQ(v.m_nPointsRead, 2);
}

// m_fElimLow is a fraction of a reference flux of the current comparison star m_iStar. In these
// cases that reference is the star's largest flux. Star 1 (largest 100, half 50) loses points 1
// (40) and 3 (49) but keeps point 2 (60). Star 2 (largest 300, half 150) loses only point 0 (100).
// Star 0, and indices beyond the stars such as 3 and 250, remove nothing.
TEST_F(MagnitudeCalculation, FaintCurrentComparisonStarRemovesPoints) {
    struct Case {
        float limit;
        int current;
        std::vector<bool> off;
    };
    const Case cases[] = {
        {0.5f, 1, {false, true, false, true, false}},   // star 1 below half of its 100
        {1.5f, 1, {false, false, false, false, false}}, // above 1: nothing is removed
        {0.5f, 2, {true, false, false, false, false}},  // star 2 below half of its 300
        {0.5f, 0, {false, false, false, false, false}}, // no comparison star current
        {0.5f, 3, {false, false, false, false, false}}, {0.5f, 250, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << " star " << c.current);
        CPeriodView& v = view();
        SetPoints(5);
        // Positive times, so that a negative one afterwards means the run switched the point off.
        for (int p = 0; p < 5; ++p) v.m_dJD[p] = 1;
        SetStar(0, 0, {100});
        SetStar(1, 12, {100, 40, 60, 49, 100});
        SetStar(2, 12, {100, 300, 200, 200, 200});
        v.m_fElimLow = c.limit;
        v.m_iStar = c.current;
        v.OnMagCalculation();
        for (int p = 0; p < 5; ++p) EXPECT_EQ(v.m_dJD[p] < 0, c.off[p]) << "point " << p;
    }
}

// A result file of three pictures whose comparison star 1 gives the net counts `star1` (half of it at the
// second picture); the variable and comparison star 2 stay constant.
std::string ResultFileWithComparison(int star1) {
    return platform::toCrLf(
        platform::format("RESULT6.TXT    AnzahlselSterne= 3   30  -10C  V  X25  Atik_UT  Newton8 [AnzahlselSterne "
                         "(3=1Var+2VerglSterne)  BelZeit  Temp  Filter Chart Kamera Teleskop]"
                         "\nStar 0  100 200 RRLYR  33.333  33.333 33.333        RA_DE=   19 25.46    42.78"
                         "\nStar 1  110 210 TYC3142-1  11.200  11.800 10.900"
                         "\nStar 2  120 220 TYC3142-2  12.000  12.500 11.600"
                         "\n'2024-03-15T21:00:00     20000 %9d     16000   E0  C:\\Bilder\\p1.fit"
                         "\n'2024-03-15T21:02:00     20000 %9d     16000   E0  C:\\Bilder\\p2.fit"
                         "\n'2024-03-15T21:04:00     20000 %9d     16000   E0  C:\\Bilder\\p3.fit",
                         star1, star1 / 2, star1));
}

// With limit 0.6, the faint file's picture 2 (4000) lies below 0.6 * 8000 = 4800 and is switched
// off. Measured against the bright file's 1 000 000, all three pictures would fall below the
// limit.
TEST_F(MagnitudeCalculation, AFaintFileAfterABrightOneKeepsItsPointsAndItsOwnReference) {
    // Each file is measured against its own comparison star 1: a bright file read before leaves no trace.
    const std::string bright = folder.write("Result_bright.txt", ResultFileWithComparison(1000000));
    const std::string faint = folder.write("Result_faint.txt", ResultFileWithComparison(8000));
    CPeriodView& v = view();
    v.m_iStar = 1;
    v.m_fElimLow = 0.6f;
    for (const std::string& path : {bright, faint}) {
        host.answerFileDialog({path});
        ASSERT_TRUE(app.routeCommand(kOpenResult));
    }
    ASSERT_EQ(v.m_nPoints, 3);
    // The reference now comes from the faint file: 8000, not the bright file's 1 000 000.
    EXPECT_EQ(v.m_dStarFluxSum[1], 8000);
    // Only the picture where the star lost half its light is switched off.
    EXPECT_GT(v.m_dJD[0], 0);
    EXPECT_LT(v.m_dJD[1], 0);
    EXPECT_GT(v.m_dJD[2], 0);
    EXPECT_TRUE(messages().empty());

    // Final magnitudes of another program carry no flux scale: the transparency curve has no reference.
    host.answerFileDialog({folder.write("V1500.csv", "Nr;Date;Time;Binning;a;b;c;d;Filter;e;f;HJD;Var;Comp;Check\n"
                                                     "1;2024;12:00;2x2;a;b;c;d;V;e;f;2460000,5;11,2;0;12,5\n")});
    ASSERT_TRUE(app.routeCommand(kOpenAstap));
    EXPECT_EQ(v.m_nPoints, 1);
    EXPECT_EQ(v.m_dStarFluxSum[1], 0);
}

// The variable's mean of 12.0, 12.2 and 12.4 is 12.2. Its scatter is the sample deviation:
// sqrt((0.04 + 0 + 0.04) / 2) = 0.2.
TEST_F(MagnitudeCalculation, MeansAndScatterTakeOnlyUsableMagnitudes) {
    SetPoints(5);
    // The variable at 12.0, 12.2 and 12.4; point 3 has no flux; point 4 is switched off.
    SetStar(0, 0, {FluxOf(12.0), FluxOf(12.2), FluxOf(12.4), 0, FluxOf(5)});
    SetStar(1, 12, {FluxOf(12)});
    CPeriodView& v = view();
    v.m_dJD[4] = -1;
    v.OnMagCalculation();
    // A point with zero flux gets an infinite magnitude, yet still counts as read: 4 of 5 points,
    // the fifth being switched off.
    EXPECT_FALSE(std::isfinite(v.m_fMag[3]));
    EXPECT_EQ(v.m_nPointsRead, 4);
    EXPECT_NEAR(v.m_fStarAvg[0], 12.2f, 1e-4f);
    EXPECT_NEAR(v.m_fStarSigma[0], 0.2f, 1e-4f);
    EXPECT_NEAR(v.m_fMagMin, 12.0f, 1e-4f);
    EXPECT_NEAR(v.m_fMagMax, 12.4f, 1e-4f); // the infinite magnitude stays out of the range
    // Star 1 is the only ensemble star, so it has no magnitude at any point, and its mean and
    // scatter fall back to 0.
    EXPECT_EQ(v.m_fStarAvg[1], 0.0f);       // nothing but missing values
    EXPECT_EQ(v.m_fStarSigma[1], 0.0f);
}

// The first point's infinite magnitude is left out, so the minimum and maximum both come from
// point 1.
TEST_F(MagnitudeCalculation, ZeroFluxOfTheVariableAtTheFirstPointDoesNotStopTheRun) {
    SetPoints(2);
    SetStar(0, 0, {0, 2 * FluxOf(12)});
    SetStar(1, 12, {FluxOf(12)});
    CPeriodView& v = view();
    v.OnMagCalculation();
    EXPECT_EQ(v.m_nPointsRead, 2);
    EXPECT_NEAR(v.m_fMag[1], 11.247f, 0.0005f);
    EXPECT_EQ(v.m_fMagMin, v.m_fMag[1]);
    EXPECT_EQ(v.m_fMagMax, v.m_fMag[1]);
    EXPECT_EQ(v.m_fStarSigma[0], 0.0f); // one usable value
}

TEST_F(MagnitudeCalculation, NothingToMeasure) {
    struct Case {
        const char* name;
        int points;
        int stars;
    };
    // Each case must reset the count of points read to 0 and leave the times and the repaint count
    // untouched.
    const Case cases[] = {{"no points", 0, 2}, {"negative count", -3, 2}, {"no star", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPeriodView& v = view();
        v.m_nPoints = c.points;
        v.m_nStars = c.stars;
        v.m_nPointsRead = 9;
        v.m_dJD[0] = 1;
        const int repaints = host.repaintCount();
        v.OnMagCalculation();
        EXPECT_EQ(v.m_nPointsRead, 0);
        EXPECT_EQ(v.m_dJD[0], 1);
        EXPECT_EQ(host.repaintCount(), repaints);
    }
}

// A star count far above the columns is limited to kMaxStars; the last column is still measured.
TEST_F(MagnitudeCalculation, StarCountAboveTheColumnsIsCut) {
    SetPoints(2);
    SetStar(0, 0, {2 * FluxOf(12)});
    SetStar(1, 12, {FluxOf(12)});
    CPeriodView& v = view();
    for (int k = 2; k < kMaxStars; ++k) SetStar(k, 33.333f, {FluxOf(14)});
    v.m_nStars = 100000;
    v.OnMagCalculation();
    EXPECT_EQ(v.m_nPointsRead, 2);
    EXPECT_NEAR(v.m_fMag[0], 11.247f, 0.0005f);
    EXPECT_NEAR(v.m_fStarMag[kMaxStars - 1][1], 14.0f, 1e-4f);
}

// Each fault is reported once per run with its number of points, not once per point. The numbers
// shown with Z= are taken as they stand.
TEST_F(MagnitudeCalculation, FaultyFluxesAreReportedOnceWithTheirCount) {
    SetPoints(4);
    SetStar(0, 0, {FluxOf(12)});
    SetStar(1, 12, {100, 100, 100, 100});
    SetStar(2, 12, {-50, 100, -50, -50}); // negative at three points
    SetStar(3, 33.333f, {30});            // outside the ensemble
    CPeriodView& v = view();
    const Shown expected = {{"I<0 Z=3423\n(3 Punkte)", ""}, {"Datenfehler Z=3496\n(3 Punkte)", ""}};
    ExpectMessages(expected);
    v.OnMagCalculation();
    EXPECT_EQ(messages(), expected);
    // At point 0 star 1 is measured against star 2 alone, whose flux of -50 leaves it brighter
    // than the whole ensemble, so it gets kNoMagnitude.
    EXPECT_EQ(v.m_fStarMag[1][0], kNoMagnitude); // brighter than the whole ensemble
    EXPECT_NEAR(v.m_fStarMag[1][1], 12.0f, 1e-4f);
    // An outsider is still measured against the whole ensemble.
    EXPECT_NEAR(v.m_fStarMag[3][0], -2.5 * std::log10(30.0 / 50.0) - 2.5 * std::log10(2 * std::pow(10.0, -4.8)), 1e-4);
}

// Only information mode 1 warns about an incomplete catalogue. The cases with 99 for both stars,
// or 99 and -1, warn. 99 beside 12 does not, and 33.333, which marks stars outside the ensemble,
// does not either.
TEST_F(MagnitudeCalculation, IncompleteCatalogueIsReportedInInformationMode) {
    struct Case {
        float second, third;
        int infoMode;
        bool warned;
    };
    const Case cases[] = {
        {99, 99, 1, true}, {99, -1, 1, true}, {99, 99, 0, false}, {99, 12, 1, false}, {33.333f, 33.333f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.second << ' ' << c.third << " info " << c.infoMode);
        CPeriodView& v = view();
        SetPoints(1);
        SetStar(0, 0, {FluxOf(12)});
        SetStar(1, 12, {FluxOf(12)});
        SetStar(2, c.second, {FluxOf(12)});
        SetStar(3, c.third, {FluxOf(12)});
        v.m_nInfoMode = c.infoMode;
        const std::size_t before = host.messages().size();
        if (c.warned) ExpectMessages({{"mag Vergleichssterne unvollständig", "Warnung:"}});
        v.OnMagCalculation();
        EXPECT_EQ(host.messages().size() - before, c.warned ? 1u : 0u);
    }
}

TEST_F(MagnitudeCalculation, TimeRangeChecks) {
    struct Case {
        const char* name;
        double first, last;
        Shown messages;
    };
    const Case cases[] = {
        {"span above 5000 days", 2451545.0, 2460000.0, {{"JDmax-JDmin größer als 5000 Tage", "FEHLER:"}}},
        {"reduced JD", 50000.5, 50001.5, {{"JDmin < 54000", "FEHLER:"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPeriodView& v = view();
        // Mode 2 keeps the stored JDs, so the times given here reach the checks unchanged.
        v.m_nComputeMode = 2;
        v.m_nPoints = 2;
        v.m_dJD[0] = c.first;
        v.m_dJD[1] = c.last;
        SetStar(0, 0, {100});
        SetStar(1, 12, {100});
        const std::size_t before = host.messages().size();
        ExpectMessages(c.messages);
        v.OnMagCalculation();
        const Shown shown = messages();
        EXPECT_EQ(Shown(shown.begin() + static_cast<std::ptrdiff_t>(before), shown.end()), c.messages);
        // After either error the time range falls back to 0 to 1, while the epoch is still the
        // first time.
        EXPECT_EQ(v.m_dJDmin, 0);
        EXPECT_EQ(v.m_dJDmax, 1);
        EXPECT_EQ(v.m_dEpoch, c.first);
    }
}

// With m_bCheckFiles set, the ranges start from their present values instead of being reset. The
// minimum 5 stays below 11.247 and the maximum 8 grows to it. JDmin stays, as the March 2024 times
// lie later, and JDmax becomes point 1's time.
TEST_F(MagnitudeCalculation, RangesGrowFromTheirValuesWhenFilesAreChecked) {
    SetPoints(2);
    SetStar(0, 0, {2 * FluxOf(12)});
    SetStar(1, 12, {FluxOf(12)});
    CPeriodView& v = view();
    v.m_bCheckFiles = 1;
    v.m_fMagMin = 5;
    v.m_fMagMax = 8;
    v.m_dJDmin = 2460000.5;
    v.m_dJDmax = 2460001.5;
    v.OnMagCalculation();
    EXPECT_EQ(v.m_fMagMin, 5);
    EXPECT_NEAR(v.m_fMagMax, 11.247f, 0.0005f);
    EXPECT_EQ(v.m_dJDmin, 2460000.5);
    EXPECT_EQ(v.m_dJDmax, v.m_dJD[1]);
}

// Three channels of stars whose instrumental magnitudes follow colour-dependent responses:
// v = V - Tg (b-g) + Z, b = B - Tb (b-g) + Z, r = R - Tr (g-r) + Z. The transformation must give back
// the catalogue magnitudes of the variable and of every ensemble star.
TEST_F(MagnitudeCalculation, ColourTransformationRecoversTrueMagnitudes) {
    struct TrueStar {
        double v, b, r;
    };
    const TrueStar stars[] = {{12.3, 13.1, 11.9}, {11.8, 12.2, 11.5}, {12.6, 13.5, 12.0}, {13.0, 13.4, 12.8}};
    const float tg = -0.08f, tb = 0.12f, tr = 0.05f;
    const double zero = -20;
    SetPoints(2);
    CPeriodView& v = view();
    v.m_bThreeColours = 1;
    v.m_fTrans[kTr] = tr;
    v.m_fTrans[kTg] = tg;
    v.m_fTrans[kTb] = tb;
    v.m_nStars = 4;
    for (int k = 0; k < 4; ++k) {
        const TrueStar& s = stars[k];
        // From b - g = (B - V) - (Tb - Tg)(b - g) it follows that b - g = (B - V) / (1 + Tb - Tg).
        const double bg = (s.b - s.v) / (1 + tb - tg);
        const double g = s.v - tg * bg + zero;
        // From r = R - Tr (g - r) + Z it follows that g - r = (g - R - Z) / (1 - Tr).
        const double gr = (g - s.r - zero) / (1 - tr);
        for (int p = 0; p < 2; ++p) {
            // Each channel's flux is 10^(-0.4 m) of its instrumental magnitude, the same at both
            // points.
            v.m_dStarFlux[k][p] = std::pow(10.0, -0.4 * g);
            v.m_dStarFluxB[k][p] = std::pow(10.0, -0.4 * (g + bg));
            v.m_dStarFluxR[k][p] = std::pow(10.0, -0.4 * (g - gr));
        }
        // Star 0, the variable, gets no catalogue magnitudes.
        if (k > 0) {
            v.m_fCompMagV[k] = static_cast<float>(s.v);
            v.m_fCompMagB[k] = static_cast<float>(s.b);
            v.m_fCompMagR[k] = static_cast<float>(s.r);
        }
    }
    v.OnMagCalculation();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "star " << k);
        EXPECT_NEAR(v.m_fStarMag[k][1], stars[k].v, 2e-3);
        EXPECT_NEAR(v.m_fStarMagB[k][1], stars[k].b, 2e-3);
        EXPECT_NEAR(v.m_fStarMagR[k][1], stars[k].r, 2e-3);
        EXPECT_NEAR(v.m_fStarAvgB[k], stars[k].b, 2e-3);
    }
    EXPECT_EQ(v.m_fMagB[1], v.m_fStarMagB[0][1]);
    EXPECT_NEAR(v.m_fMagMinR, stars[0].r, 2e-3);
    // The stored instrumental magnitudes and the catalogue corrected by the last point's colour.
    const float bg1 = v.m_fInstMagB[1][1] - v.m_fInstMagG[1][1];
    EXPECT_NEAR(bg1, (stars[1].b - stars[1].v) / (1 + tb - tg), 1e-4);
    // The corrected catalogue magnitude takes the colour b - g of the last point.
    EXPECT_FLOAT_EQ(v.m_fCompMagCorrV[1], v.m_fCompMagV[1] - bg1 * tg);
    EXPECT_NEAR(v.m_fInstMeanG[2], -2.5 * std::log10(v.m_dStarFlux[2][0]), 1e-4);

    // B and R taken from V with Tbv, Tvr and the zero points.
    v.m_bUseTbvTvr = 1;
    v.m_fTrans[kTbv] = 1.1f;
    v.m_fTrans[kTvr] = 0.9f;
    v.m_fTrans[kCbvo] = 0.05f;
    v.m_fTrans[kCvro] = 0.02f;
    v.OnMagCalculation();
    const float bg0 = v.m_fInstMagB[0][0] - v.m_fInstMagG[0][0];
    const float gr0 = v.m_fInstMagG[0][0] - v.m_fInstMagR[0][0];
    EXPECT_FLOAT_EQ(v.m_fMagB[0], v.m_fMag[0] + bg0 * 1.1f + 0.05f);
    EXPECT_FLOAT_EQ(v.m_fMagR[0], v.m_fMag[0] - gr0 * 0.9f - 0.02f);
}

TEST_F(MagnitudeCalculation, ZeroFluxInOneChannelLeavesTheOthersWithoutColourTerms) {
    SetPoints(1);
    CPeriodView& v = view();
    v.m_bThreeColours = 1;
    // With Tb and Tg at 0, the missing B flux of the variable must leave V and R finite, and only
    // B infinite.
    v.m_fTrans[kTr] = 0.1f; // only R depends on the colour V-R
    v.m_nStars = 2;
    for (int k = 0; k < 2; ++k) {
        v.m_dStarFlux[k][0] = v.m_dStarFluxR[k][0] = 100;
        v.m_dStarFluxB[k][0] = k == 0 ? 0 : 100;
        v.m_fCompMagV[k] = v.m_fCompMagB[k] = v.m_fCompMagR[k] = 12;
    }
    v.OnMagCalculation();
    EXPECT_NEAR(v.m_fMag[0], 12.0f, 1e-4f);
    EXPECT_NEAR(v.m_fMagR[0], 12.0f, 1e-4f);
    EXPECT_FALSE(std::isfinite(v.m_fMagB[0]));
}

TEST(MeasureMagnitudes, OneColourRunOnPlainArrays) {
    // Three stars by four points, star-major; comparison stars 1 and 2 at 12 and 13.
    const int stars = 3, points = 4;
    std::vector<double> flux(stars * points);
    const double curve[points] = {12.0, 12.5, 13.0, 12.5};
    for (int p = 0; p < points; ++p) {
        flux[0 * points + p] = FluxOf(curve[p]);
        flux[1 * points + p] = FluxOf(12);
        flux[2 * points + p] = FluxOf(13);
    }
    const float catalogue[stars] = {0, 12, 13};
    std::vector<float> variable(points), magnitudes(stars * points);
    // The negative time marks point 1 as already switched off, so only three points are measured.
    std::vector<double> jd = {2460000.5, -2460001.5, 2460002.5, 2460003.5};
    PhotometryInput in;
    in.stars = stars;
    in.points = points;
    in.stride = points;
    in.flux[kChannelV] = flux.data();
    in.catalogue[kChannelV] = catalogue;
    PhotometryOutput out;
    out.variable[kChannelV] = variable.data();
    out.starMagnitude[kChannelV] = magnitudes.data();
    const PhotometryRun run = MeasureMagnitudes(in, out, jd.data());
    EXPECT_EQ(run.measured, 3);
    // The count covers only points the run switches off itself, so the point already off is not
    // counted.
    EXPECT_EQ(run.switchedOffPoints, 0);
    EXPECT_NEAR(variable[0], 12.0f, 1e-4f);
    // The vector starts at zero, and the skipped point keeps that value.
    EXPECT_EQ(variable[1], 0.0f); // switched off: untouched
    EXPECT_NEAR(variable[2], 13.0f, 1e-4f);
    EXPECT_NEAR(magnitudes[2 * points + 3], 13.0f, 1e-4f);
    const MagnitudeStatistics stats = MagnitudeStatisticsOf(variable.data(), jd.data(), points);
    // The switched-off point is left out: mean (12 + 13 + 12.5) / 3 = 12.5, and sample deviation
    // sqrt((0.25 + 0.25 + 0) / 2) = 0.5.
    EXPECT_NEAR(stats.mean, 12.5f, 1e-4f);
    EXPECT_NEAR(stats.sigma, 0.5f, 1e-4f);
}

TEST(MagnitudeStatistics, RowsAtOnceGiveWhatEachRowAloneGives) {
    std::mt19937 random(23);
    std::uniform_real_distribution<float> unit(0, 1);
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         kNoMagnitude,
                         33.29f,
                         -0.0f};
    // Row and point counts on both sides of small powers of two. Each row has three padding
    // entries of -5 beyond its points, which must be ignored.
    for (int rows : {1, 7, 8, 9, 17})
        for (int points : {1, 3, 4, 5, 1001}) {
            SCOPED_TRACE(std::to_string(rows) + " rows, " + std::to_string(points) + " points");
            const int stride = points + 3;
            std::vector<float> plane(static_cast<std::size_t>(rows) * stride, -5.0f);
            std::vector<double> jd(static_cast<std::size_t>(points));
            // About a tenth of the points carry a negative time, which marks them as switched off.
            for (int p = 0; p < points; ++p) jd[p] = unit(random) < 0.1f ? -2460000.5 : 2460000.5 + p;
            for (int k = 0; k < rows; ++k)
                for (int p = 0; p < points; ++p) {
                    const float u = unit(random);
                    float& m = plane[static_cast<std::size_t>(k) * stride + p];
                    // Row 2 has nothing usable, row 3 a single usable value; the others mostly ordinary values.
                    if (k == 2 || (k == 3 && p > 0))
                        m = kNoMagnitude;
                    else
                        m = u < 0.05f ? odd[static_cast<int>(u * 120) % 6] : 8 + 6 * unit(random);
                }
            std::vector<MagnitudeStatistics> stats(static_cast<std::size_t>(rows));
            MagnitudeStatisticsOfRows(plane.data(), stride, rows, jd.data(), points, stats.data());
            for (int k = 0; k < rows; ++k) {
                const MagnitudeStatistics alone =
                    MagnitudeStatisticsOf(plane.data() + static_cast<std::size_t>(k) * stride, jd.data(), points);
                // Comparing bytes makes NaN results and the sign of zero count too.
                EXPECT_EQ(std::memcmp(&stats[k].mean, &alone.mean, sizeof(float)), 0) << k;
                EXPECT_EQ(std::memcmp(&stats[k].sigma, &alone.sigma, sizeof(float)), 0) << k;
            }
        }
}

TEST(MagnitudeStatistics, MeanMagnitudesOfRowsSumEachRowInTheOrderOfItsPoints) {
    std::mt19937 random(29);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int rows : {1, 8, 13})
        for (int points : {1, 7, 1000}) {
            SCOPED_TRACE(std::to_string(rows) + " rows, " + std::to_string(points) + " points");
            const int stride = points + 1;
            std::vector<double> plane(static_cast<std::size_t>(rows) * stride);
            // Values of very different sizes, so that another order of the additions rounds otherwise; row 1
            // sums to 0 and row 2 below it.
            for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = std::pow(10.0, 12 * unit(random)) * unit(random);
            if (rows > 2)
                for (int p = 0; p < points; ++p) plane[stride + p] = 0, plane[2 * stride + p] = -1.5;
            std::vector<float> out(static_cast<std::size_t>(rows));
            MeanMagnitudesOfRows(plane.data(), stride, rows, points, out.data());
            for (int k = 0; k < rows; ++k) {
                double sum = 0;
                for (int p = 0; p < points; ++p) sum += plane[static_cast<std::size_t>(k) * stride + p];
                const float expected = MagnitudeOf(sum / points);
                EXPECT_EQ(std::memcmp(&out[k], &expected, sizeof(float)), 0) << k;
            }
        }
}

// Every output of a run, byte for byte (NaN and infinite magnitudes included).
struct RunOutputs {
    // Every plane starts at -1, so a cell that one run writes and the other skips shows up as a
    // difference.
    std::vector<float> planes[3][4]; // per channel: variable, star magnitudes, instrumental, corrected catalogue
    std::vector<double> jd;
    // Points into the planes, so the RunOutputs must not be copied or moved while output is in
    // use.
    PhotometryOutput output;
    RunOutputs(int stars, int points, const std::vector<double>& times) : jd(times) {
        for (int c = 0; c < kChannelCount; ++c) {
            planes[c][0].assign(static_cast<std::size_t>(points), -1.0f);
            planes[c][1].assign(static_cast<std::size_t>(stars) * points, -1.0f);
            planes[c][2].assign(static_cast<std::size_t>(stars) * points, -1.0f);
            planes[c][3].assign(static_cast<std::size_t>(stars), -1.0f);
            output.variable[c] = planes[c][0].data();
            output.starMagnitude[c] = planes[c][1].data();
            output.instrumental[c] = planes[c][2].data();
            output.correctedCatalogue[c] = planes[c][3].data();
        }
    }
};

bool SameBytes(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(MeasureMagnitudes, SharedOutOverThreadsGivesWhatOneThreadGave) {
    struct Case {
        const char* what;
        int stars, points;
        bool threeColours, tbvTvr;
        float coefficients[kColourCoefficientCount];
        // Star 1's catalogue magnitude is set to -6.
        bool outshining = false;   // star 1 far brighter than the rest of the ensemble together
        bool deepNegative = false; // negative fluxes that leave the rest of the ensemble below nothing
    };
    const Case cases[] = {
        {"one colour, small", 4, 700, false, false, {}},
        {"one colour, threaded", 25, 41000, false, false, {}},
        {"three colours, threaded", 40, 9001, true, false, {0.05f, 0.08f, -0.03f, 0, 0, 0, 0}},
        {"three colours with Tbv and Tvr, one coefficient 0",
         30,
         12345,
         true,
         true,
         {0.05f, 0, -0.03f, 0.9f, 1.1f, 0.1f, 0.2f}},
        {"three colours, one star outshining the others", 12, 3000, true, false, {0.05f, 0.08f, -0.03f}, true},
        {"three colours without colour terms", 9, 1001, true, false, {}},
        {"a single comparison star: the whole ensemble", 2, 777, true, false, {0.05f, 0.08f, -0.03f}},
        {"one point", 6, 1, true, false, {0.05f, 0.08f, -0.03f}},
        {"one colour, a few points", 3, 9, false, false, {}},
        {"one colour, fluxes beyond the ensemble", 5, 3001, false, false, {}, false, true},
        {"three colours, fluxes beyond the ensemble", 5, 3001, true, false, {0.05f, 0.08f, -0.03f}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 random(17);
        std::uniform_real_distribution<double> unit(0, 1);
        const std::size_t cells = static_cast<std::size_t>(c.stars) * c.points;
        std::vector<double> flux[3];
        std::vector<float> catalogue[3];
        for (int ch = 0; ch < kChannelCount; ++ch) {
            flux[ch].resize(cells);
            for (std::size_t i = 0; i < cells; ++i) {
                const double u = unit(random);
                // Mostly ordinary fluxes, now and then none, a negative one or one beyond the ensemble.
                flux[ch][i] = u < 0.002   ? 0.0
                              : u < 0.004 ? (c.deepNegative ? -5e5 : -50.0)
                              : u < 0.005 ? 1e12
                                          : 1e4 * (1 + 10 * unit(random));
            }
            catalogue[ch].resize(static_cast<std::size_t>(c.stars));
            for (int k = 0; k < c.stars; ++k)
                catalogue[ch][static_cast<std::size_t>(k)] =
                    k % 5 == 3 ? 99.0f : static_cast<float>(9 + 4 * unit(random));
            if (c.outshining) catalogue[ch][1] = -6.0f;
        }
        std::vector<double> times(static_cast<std::size_t>(c.points));
        for (int p = 0; p < c.points; ++p)
            times[static_cast<std::size_t>(p)] = (p % 97 == 5 ? -1 : 1) * (2460000.5 + p);
        PhotometryInput in;
        in.stars = c.stars;
        in.points = c.points;
        in.stride = c.points;
        in.threeColours = c.threeColours;
        in.useTbvTvr = c.tbvTvr;
        in.coefficients = c.coefficients;
        for (int ch = 0; ch < kChannelCount; ++ch) {
            in.flux[ch] = flux[ch].data();
            in.catalogue[ch] = catalogue[ch].data();
        }
        RunOutputs single(c.stars, c.points, times);
        // The single-threaded reference writes its own copy of the outputs and times, to be
        // compared with every path.
        const PhotometryRun expected = reference::MeasureMagnitudesReference(in, single.output, single.jd.data());
        // The larger cases are expected to switch points off, so that path is exercised.
        if (c.stars > 2 && c.points >= 700) {
            EXPECT_GT(expected.switchedOffPoints, 0);
        }
        if (c.deepNegative) {
            EXPECT_GT(expected.dataErrorPoints, 0);
        }
        // Every way of calculating the processor offers gives the same.
        for (MathPath path : {MathPath::kExact, MathPath::kAvx2, MathPath::kAvx512}) {
            if (!UseMathPath(path)) continue;
            SCOPED_TRACE(static_cast<int>(path));
            RunOutputs threaded(c.stars, c.points, times);
            const PhotometryRun run = MeasureMagnitudes(in, threaded.output, threaded.jd.data());
            EXPECT_EQ(run.measured, expected.measured);
            EXPECT_EQ(run.negativeFluxPoints, expected.negativeFluxPoints);
            EXPECT_EQ(run.dataErrorPoints, expected.dataErrorPoints);
            EXPECT_EQ(run.switchedOffPoints, expected.switchedOffPoints);
            // Runs negate the times of points they switch off, so the times must match as well.
            EXPECT_EQ(threaded.jd, single.jd);
            for (int ch = 0; ch < kChannelCount; ++ch)
                for (int plane = 0; plane < 4; ++plane)
                    EXPECT_TRUE(SameBytes(threaded.planes[ch][plane], single.planes[ch][plane])) << ch << " " << plane;
        }
        // Puts back the fastest available path for the tests that follow.
        for (MathPath best : {MathPath::kAvx512, MathPath::kAvx2, MathPath::kExact})
            if (UseMathPath(best)) break;
    }
}

} // namespace
