/*
 * Tests the conversion of geocentric JD times to heliocentric ones (HJD). The all-points command
 * first asks for confirmation. It refuses without coordinates or when the time base is already
 * heliocentric or undetermined. Otherwise it converts the active points and moves the range,
 * epoch, Fourier origin and a waiting selection boundary along with them, though not the O-C
 * view's own axis. Other cases cover recalculated magnitudes keeping HJD, heliocentric times for
 * timed extrema from various data sources, and sample-file runs with a cut-out or an added result
 * file. The Heliocentric helper recomputes the expected times with the same correction function,
 * so exact equality is expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "orvane/analysis/time_conversion.h"
#include "orvane/app/command_ids.h"
#include "orvane/app/period_app.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

using testing_support::ScratchFolder;
using testing_support::TestHost;

namespace {

using Shown = testing_support::Messages;

// These texts must match the shown messages character for character, because queued answers and
// the message logs are compared by text and caption.
const char* const kAskAll = "Sollen ALLE JD in JD-heliozentrisch umgewandelt werden";
const char* const kNoCoordinates = "Umwandlung in JDhel nicht möglich, weil Rektaszension und Deklination fehlen";
const char* const kAlreadyHeliocentric = "Umwandlung in JDhel nicht möglich, da JD bereits JDhel ist";
const char* const kMaximumWarning =
    "JDmaximumhel kann nicht berechnet werden,\nKoordinaten sind RA=0 DE=0\n\nEintrag in 'Settings' hilft.";
// Unlike kMaximumWarning, this text has a space before the first line break, and it must be kept
// that way to match.
const char* const kMinimumWarning =
    "JDminimumhel kann nicht berechnet werden, \nKoordinaten sind RA=0 DE=0\n\nEintrag in 'Settings' hilft.";

// RA 5h 30.0m, DE +20 degrees: near the ecliptic, so the correction is large.
constexpr double kRaDegrees = 82.5;
// This matches SetCoordinates: (5 + 30.0 / 60) h × 15 = 82.5 degrees of RA, and +20 degrees of
// declination.
constexpr double kDeDegrees = 20.0;

// The correction takes the JD minus 2400000 (for 2460100.25 that is 60100.25) plus the coordinates
// in degrees, and it is added to the JD.
double Heliocentric(double jd) { return jd + HeliocentricCorrection(jd - 2400000.0, kRaDegrees, kDeDegrees); }

// Deriving from OrvaneWindow gives each test view(), host, app, folder and messages() directly.
class HeliocentricTimes : public testing::Test, protected testing_support::OrvaneWindow {
protected:
    void SetCoordinates() {
        view().m_nRAh = 5;
        view().m_fRAmin = 30.0f;
        view().m_fDEdeg = 20.0f;
    }
    // Three points, the middle one switched off.
    void SetCurve() {
        CPeriodView& v = view();
        v.m_nPoints = 3;
        v.m_dJD[0] = 2460100.25;
        // A negative time marks a switched-off point; m_dJDmin and m_dJDmax are set from the two
        // active points only.
        v.m_dJD[1] = -2460100.5;
        v.m_dJD[2] = 2460101.75;
        v.m_dJDmin = 2460100.25;
        v.m_dJDmax = 2460101.75;
    }
};

TEST_F(HeliocentricTimes, AllPointsConvertedOnce) {
    SetCurve();
    SetCoordinates();
    CPeriodView& v = view();
    // The origin equals the first point, so after conversion it must equal the converted first
    // point.
    v.m_dFourierOrigin = 2460100.25; // of a series fitted to the geocentric points
    host.answerMessage(kAskAll, "Frage:", platform::IDYES);
    // The count is taken before the command, so exactly one repaint is required.
    const int repaints = host.repaintCount();
    app.routeCommand(kAllJDToJDhel);

    EXPECT_EQ(v.m_dJD[0], Heliocentric(2460100.25));
    EXPECT_NE(v.m_dJD[0], 2460100.25);
    EXPECT_EQ(v.m_dJD[1], -2460100.5); // switched off: keeps its geocentric time
    EXPECT_EQ(v.m_dJD[2], Heliocentric(2460101.75));
    EXPECT_EQ(v.m_dJDmin, v.m_dJD[0]);
    EXPECT_EQ(v.m_dJDmax, v.m_dJD[2]);
    EXPECT_EQ(v.m_dEpoch, v.m_dJD[0]);
    EXPECT_EQ(v.m_dFourierOrigin, v.m_dJD[0]); // the fitted curve moves with its points
    EXPECT_EQ(v.m_nHJD, 1);
    EXPECT_EQ(host.repaintCount(), repaints + 1);

    // A second run is refused and changes nothing.
    host.answerMessage(kAskAll, "Frage:", platform::IDYES);
    // kAllDataJDgeoToJDhel asks the same question again before refusing, so both answers are
    // queued.
    host.answerMessage(kAlreadyHeliocentric, "Information:", platform::IDOK);
    app.routeCommand(kAllDataJDgeoToJDhel);
    EXPECT_EQ(v.m_dJD[0], Heliocentric(2460100.25));
    EXPECT_EQ(messages(), (Shown{{kAskAll, "Frage:"}, {kAskAll, "Frage:"}, {kAlreadyHeliocentric, "Information:"}}));
}

// A boundary set with 'a' and one click waits on the curve's time axis: it moves with the points, so that the
// pier flip then starts at the same point. In the O-C view the bounds and the epoch are the diagram's and stay.
TEST_F(HeliocentricTimes, AWaitingBoundaryMovesAndTheOCViewKeepsItsAxis) {
    for (const bool ocView : {false, true}) {
        SCOPED_TRACE(ocView ? "O-C view" : "light-curve view");
        SetCurve();
        SetCoordinates();
        CPeriodView& v = view();
        v.m_nHJD = 0;
        v.m_dSelJDFrom = 2460101.0;
        // With only the from-boundary set and m_dSelJDTo at 0, the selection is a boundary waiting
        // for its second click.
        v.m_dSelJDTo = 0;
        if (ocView) {
            // m_bBRView selects the O-C view; its range and epoch are set far from the curve so
            // that any movement would show.
            v.m_bBRView = 1;
            v.m_dJDmin = 2455100.5;
            v.m_dJDmax = 2455300.5;
            v.m_dEpoch = 2442852.9301;
        }
        host.answerMessage(kAskAll, "Frage:", platform::IDYES);
        app.routeCommand(kAllJDToJDhel);
        ASSERT_EQ(v.m_dJD[2], Heliocentric(2460101.75));
        EXPECT_EQ(v.m_dSelJDFrom, ocView ? 2460101.0 : Heliocentric(2460101.0));
        EXPECT_EQ(v.m_dSelJDTo, 0);
        EXPECT_EQ(v.m_dJDmin, ocView ? 2455100.5 : v.m_dJD[0]);
        EXPECT_EQ(v.m_dJDmax, ocView ? 2455300.5 : v.m_dJD[2]);
        EXPECT_EQ(v.m_dEpoch, ocView ? 2442852.9301 : v.m_dJD[0]);
    }
}

TEST_F(HeliocentricTimes, PointsTimedByTheirDatesStayHeliocentricWhenMagnitudesAreCalculatedAgain) {
    CPeriodView& v = view();
    SetCoordinates();
    v.m_nStars = 2;
    v.m_nPoints = 2;
    v.m_fCompMagV[1] = 12.0f;
    for (int p = 0; p < 2; ++p) {
        // Both points get calendar dates ten minutes apart (22:00 and 22:10), so OnMagCalculation
        // derives their times from the dates.
        v.m_date[p] = {2024, 7, 15, 22, 10 * p, 0};
        v.m_dStarFlux[0][p] = 2000;
        v.m_dStarFlux[1][p] = 1000;
    }
    v.OnMagCalculation();
    const double geocentric = v.m_dJD[1];
    host.answerMessage(kAskAll, "Frage:", platform::IDYES);
    app.routeCommand(kAllJDToJDhel);
    ASSERT_EQ(v.m_dJD[1], Heliocentric(geocentric));
    // Recalculation rebuilds the times from the dates, so with m_nHJD at 1 the heliocentric
    // correction must be applied again rather than lost.
    v.OnMagCalculation(); // as after a change of settings
    EXPECT_EQ(v.m_nHJD, 1);
    EXPECT_EQ(v.m_dJD[1], Heliocentric(geocentric));
}

TEST_F(HeliocentricTimes, AllPointsConversionRefused) {
    struct Case {
        const char* name;
        int answer;
        bool coordinates;
        int hjd;
        Shown messages;
    };
    const Case cases[] = {
        {"answered no", platform::IDNO, true, 0, {{kAskAll, "Frage:"}}},
        {"no coordinates", platform::IDYES, false, 0, {{kAskAll, "Frage:"}, {kNoCoordinates, "Abbruch:"}}},
        {"undetermined time base",
         platform::IDYES,
         true,
         -1,
         {{kAskAll, "Frage:"}, {kAlreadyHeliocentric, "Information:"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own host and app, so the queued answers and the message log start
        // empty.
        TestHost localHost;
        CPeriodApp localApp(localHost);
        localHost.setProgramFolder(folder.path());
        ASSERT_TRUE(localApp.initInstance());
        CPeriodView& v = *static_cast<CPeriodView*>(localApp.activeView());
        v.m_nPoints = 1;
        v.m_dJD[0] = 2460100.25;
        v.m_dEpoch = 5;
        v.m_nHJD = c.hjd;
        if (c.coordinates) v.m_fDEdeg = 20.0f; // one coordinate other than 0 is enough
        localHost.answerMessage(kAskAll, "Frage:", c.answer);
        // The answer to the question is already queued; every later message is answered with OK.
        for (std::size_t i = 1; i < c.messages.size(); ++i)
            localHost.answerMessage(c.messages[i].first, c.messages[i].second, platform::IDOK);
        v.OnAllJDToJDhel();
        Shown shown;
        for (const auto& m : localHost.messages()) shown.emplace_back(m.text, m.caption);
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(v.m_dJD[0], 2460100.25);
        EXPECT_EQ(v.m_dEpoch, 5);
        EXPECT_EQ(v.m_nHJD, c.hjd);
    }
}

TEST_F(HeliocentricTimes, TimedExtremaMadeHeliocentric) {
    constexpr double kFound = 2460100.4;
    struct Case {
        const char* name;
        int hjd;
        bool coordinates;
        int swasp, asas, kepler;
        double geocentricAfter, heliocentricAfter;
        bool warned;
    };
    // Columns are the time base, coordinates, the SuperWASP, ASAS and Kepler flags, the expected
    // geocentric and heliocentric extremum times, and whether warnings appear. For example,
    // heliocentric data clear the geocentric field to 0 and copy kFound to the heliocentric one;
    // an undetermined base leaves the marker 99 in place.
    const Case cases[] = {
        {"geocentric data", 0, true, 0, 0, 0, kFound, Heliocentric(kFound), false},
        {"no coordinates", 0, false, 0, 0, 0, kFound, 0, true},
        {"heliocentric data", 1, true, 0, 0, 0, 0, kFound, false},
        {"undetermined time base", -1, true, 0, 0, 0, kFound, 99, false},
        {"SuperWASP", 0, true, 1, 0, 0, 0, kFound, false},
        {"ASAS", 1, false, 0, 10, 0, 0, kFound, false},
        {"Kepler, geocentric flag", 0, true, 0, 0, 1, kFound, kFound, false},
        {"Kepler, heliocentric flag", 1, true, 0, 0, 1, 0, kFound, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPeriodView& v = view();
        v.m_nHJD = c.hjd;
        // The fixture's view is shared by all cases, so the coordinates are cleared first and only
        // set again where the case asks for them.
        v.m_nRAh = 0;
        v.m_fRAmin = 0;
        v.m_fDEdeg = 0;
        if (c.coordinates) SetCoordinates();
        v.m_bSrcSwasp = c.swasp;
        v.m_nAsasCurves = c.asas;
        v.m_bSrcKepler = c.kepler;
        v.m_dJDMaximum = v.m_dJDMinimum = kFound;
        // 99 marks "not written", which shows whether the method touched the heliocentric fields.
        v.m_dJDMaximumHel = v.m_dJDMinimumHel = 99;
        const std::size_t before = host.messages().size();
        if (c.warned) {
            host.answerMessage(kMaximumWarning, "Warnung", platform::IDOK);
            host.answerMessage(kMinimumWarning, "Warnung", platform::IDOK);
        }
        v.ComputeJDmaximumhel();
        v.ComputeJDminimumhel();
        EXPECT_EQ(v.m_dJDMaximum, c.geocentricAfter);
        EXPECT_EQ(v.m_dJDMaximumHel, c.heliocentricAfter);
        EXPECT_EQ(v.m_dJDMinimum, c.geocentricAfter);
        EXPECT_EQ(v.m_dJDMinimumHel, c.heliocentricAfter);
        const Shown shown = messages();
        const Shown expected = c.warned ? Shown{{kMaximumWarning, "Warnung"}, {kMinimumWarning, "Warnung"}} : Shown{};
        // Only the messages added by this case are compared, starting from the count taken before
        // it.
        EXPECT_EQ(Shown(shown.begin() + static_cast<std::ptrdiff_t>(before), shown.end()), expected);
    }
}

// A cut-out made before the conversion is a cut-out of the converted curve: Esc goes back to the whole curve in
// HJD, every point in the active range, and the period search finds what it finds on the converted curve without
// the cut-out (the sample: 400 points in four nights, true period 0.8372 d).
TEST(HeliocentricSample, ACutOutMadeBeforeTheConversionGoesBackToTheWholeConvertedCurve) {
    // Index 0 holds the period found without a cut-out, index 1 the period found with one.
    double periods[2] = {0, 0};
    for (const bool cutOut : {false, true}) {
        SCOPED_TRACE(cutOut);
        testing_support::OrvaneWindow w("", true);
        CPeriodView& v = w.view();
        w.host.answerFileDialog({std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt"});
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        const int n = v.m_nPoints;
        ASSERT_EQ(n, 400);
        if (cutOut) {
            ASSERT_TRUE(w.app.routeCommand(kImageCutOut));
            // The cut-out covers 1.0 to 1.2 days after the first time.
            v.m_dSelJDFrom = v.m_dJDmin + 1;
            v.m_dSelJDTo = v.m_dJDmin + 1.2;
            v.ZoomToSelection();
        }
        w.host.answerMessage(kAskAll, "Frage:", platform::IDYES);
        ASSERT_TRUE(w.app.routeCommand(kAllJDToJDhel));
        if (cutOut) {
            // Escape must return to zoom level 0, with the whole converted curve as the active
            // range (checked below).
            w.app.keyPress(platform::VK_ESCAPE, 0, 0);
            EXPECT_EQ(v.m_nZoomLevel, 0);
        }
        EXPECT_EQ(v.m_dJDmin, v.m_dJD[0]);
        EXPECT_EQ(v.m_dJDmax, v.m_dJD[n - 1]);
        EXPECT_EQ(v.m_iJDmin, 0);
        EXPECT_EQ(v.m_iJDmax, n - 1);
        v.m_dPeriodFrom = 0.5;
        v.m_dPeriodTo = 1;
        ASSERT_TRUE(w.app.routeCommand(kPeriodSearch));
        periods[cutOut ? 1 : 0] = v.m_dPeriod;
    }
    EXPECT_NEAR(periods[0], 0.8372, 0.002);
    // Exact equality is required: the earlier cut-out must leave no trace in the search.
    EXPECT_EQ(periods[1], periods[0]);
}

// A result file added to a curve converted to HJD is timed in HJD as well: the times of one curve share one base,
// with the finder's HJD list. Where the added file brings no coordinates, the curve is geocentric again: the user
// is told, and the HJD list goes with the base it belonged to.
TEST(HeliocentricSample, AResultFileAddedToAnHJDCurveSharesItsTimeBase) {
    const std::string august = std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt";
    for (const bool coordinates : {true, false}) {
        SCOPED_TRACE(coordinates ? "added file with coordinates" : "added file without coordinates");
        testing_support::OrvaneWindow w("", true);
        CPeriodView& v = w.view();
        std::string later = platform::readWholeFile(august).value();
        // Every "2024-08-1" becomes "2024-09-2", for example 2024-08-10 becomes 2024-09-20. The
        // search restarts from the beginning each time and ends because the replacement never
        // contains the pattern.
        for (std::size_t at; (at = later.find("2024-08-1")) != std::string::npos;) later.replace(at, 9, "2024-09-2");
        // The coordinate entry is overwritten, so the reader shows the "nicht korrekt" message
        // queued at 849 and 866.
        if (!coordinates) later.replace(later.find("RA_DE="), 26, "RA_DE=   unknown");
        const std::string laterPath = w.folder.write("Result_later.txt", later);

        // The geocentric times of both files, each read alone.
        w.host.answerFileDialog({laterPath});
        if (!coordinates) w.host.answerMessage("RA_DE=  nicht korrekt");
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        // The later file is read alone first to record its geocentric first time; opening the
        // August file then replaces the curve.
        const double laterFirst = v.m_dJD[0];
        w.host.answerFileDialog({august});
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        const int n = v.m_nPoints;
        const double first = v.m_dJD[0];

        // One found minimum, stored at index 1, is set so that its conversion and its fate after
        // the add can be checked.
        v.m_nMinFound = 1; // a minimum the finder found, converted with the curve
        v.m_dFoundMinJD[1] = v.m_dJD[10];
        w.host.answerMessage(kAskAll, "Frage:", platform::IDYES);
        ASSERT_TRUE(w.app.routeCommand(kAllJDToJDhel));
        ASSERT_EQ(v.m_dJD[0], v.HeliocentricJD(first));
        const double foundMinimum = v.m_dFoundMinJD[1];

        w.host.answerFileDialog({laterPath});
        if (!coordinates) {
            w.host.answerMessage("RA_DE=  nicht korrekt");
            w.host.answerMessage("wieder geozentrisch");
        }
        // Adding appends the later file's points after the first n, giving 2n points.
        ASSERT_TRUE(w.app.routeCommand(kOpenResultAdd));
        w.host.verifyDone();
        ASSERT_EQ(v.m_nPoints, 2 * n);
        if (coordinates) {
            EXPECT_EQ(v.m_nHJD, 1);
            EXPECT_EQ(v.m_dJD[0], v.HeliocentricJD(first));
            EXPECT_EQ(v.m_dJD[n], v.HeliocentricJD(laterFirst));
            EXPECT_EQ(v.m_nMinFound, 1);
            // With coordinates, the found-minimum list keeps its converted value.
            EXPECT_EQ(v.m_dFoundMinJD[1], foundMinimum);
        } else {
            EXPECT_EQ(v.m_nHJD, 0);
            EXPECT_EQ(v.m_dJD[0], first);
            EXPECT_EQ(v.m_dJD[n], laterFirst);
            // Without coordinates, the curve falls back to geocentric times and the HJD list is
            // cleared.
            EXPECT_EQ(v.m_nMinFound, 0);
        }
    }
}

} // namespace
