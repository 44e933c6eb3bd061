/*
 * Tests the period-search, fold-settings and period-button commands of the period view. Commands
 * go through the app's command routing or are called on the view directly. A scripted host answers
 * dialogs and messages and records beeps and cursors, so each test queues its answers before the
 * command runs. After the command, each test checks the view's fields and calls verifyDone on the
 * host. The fixture loads a synthetic sinusoid whose period is a known trial of the 0.25 .. 1
 * search range, so the search result can be compared against it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "orvane/analysis/period_search.h"
#include "orvane/app/command_ids.h"
#include "tests/support/curve_in_window.h"
#include "tests/support/oc_files.h"
#include "tests/support/oc_list_window.h"
#include "tests/support/orvane_window.h"
#include "tests/support/synthetic_curve.h"

using namespace orvane;

using platform::DialogStep;
using testing_support::CurveShape;
using testing_support::LoadCurve;
using testing_support::MakeCurve;

namespace {

// Dialog id the scripted host answers for the fold, O-C and element settings commands.
constexpr int kPeriodeDialog = 130;
// Base Julian date for every synthetic and hand-made curve in this file.
constexpr double kEpoch = 2460000.5;

// Joins a gtest fixture with OrvaneWindow, which supplies view(), app and host to every test
// below.
class FoldCommands : public testing::Test, protected testing_support::OrvaneWindow {
protected:
    // A sinusoid of period 0.25 + 1000 x 0.75 / 4000, a trial period of the default-free range 0.25 .. 1.
    void LoadSinusoid() {
        curve = MakeCurve(21, CurveShape::Sinusoid, kPeriod, kEpoch, 40);
        LoadCurve(view(), curve.jd, curve.mag);
        view().m_dPeriodFrom = 0.25;
        view().m_dPeriodTo = 1.0;
    }
    // Worked value: 0.25 + 1000 × 0.0001875 = 0.4375, the same period the O-C test below builds
    // its curve with.
    static constexpr double kPeriod = 0.25 + 1000 * 0.75 / 4000;
    // Kept so tests can compare the view's epoch and time bounds against the generated times.
    testing_support::SyntheticCurve curve;
};

TEST_F(FoldCommands, SearchFoldsOnTheBestPeriodAndShowsThePhaseView) {
    LoadSinusoid();
    // A start period outside the search range, so the test can tell that the search overwrote it.
    view().m_dPeriod = 3.0;
    app.routeCommand(kPeriodSearch);
    // The tolerance is one trial step (0.75 / 4000) plus 0.1%, so the neighbouring trial also
    // passes.
    EXPECT_NEAR(view().m_dPeriod, kPeriod, 0.75 / 4000 * 1.001);
    EXPECT_EQ(view().m_dBestPeriod, view().m_dPeriod);
    EXPECT_EQ(view().m_dFourierPeriod, view().m_dPeriod);
    EXPECT_EQ(view().m_dPeriodCopy, view().m_dPeriod);
    EXPECT_EQ(view().m_dEpoch, curve.jd.front()); // the epoch stays
    // The step is the range width 0.75 split into 4000 trials.
    EXPECT_DOUBLE_EQ(view().m_dPeriodStep, 0.75 / 4000);
    EXPECT_EQ(view().m_bPhaseView, 1);
    EXPECT_EQ(view().m_bColouredFold, 1);
    EXPECT_EQ(view().m_bSearchPanel, 0);
    // A finished search ends with a beep of {1500, 100} and restores the arrow cursor.
    EXPECT_EQ(host.beeps().back(), (platform::ScriptHost::Beep{1500, 100}));
    EXPECT_EQ(host.cursors().back(), platform::CursorShape::Arrow);
    EXPECT_LT(view().m_dSearchResidual[133], 1000.0); // the slot of the best trial holds its measure
    // Slot 401 is expected to still hold exactly 1000.0, the bound that slot 133 is compared
    // against.
    EXPECT_EQ(view().m_dSearchResidual[401], 1000.0);
}

TEST_F(FoldCommands, SearchRangesThatAreTooNarrowTooLowOrNotFiniteAreReplaced) {
    struct Case {
        double from, to;
        bool replaced;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Each case gives a range and whether the command must replace it with 0.001 .. 100.
    const Case cases[] = {
        {0.001, 100, true},                          // the lower end is below 0.01
        {0.01, 0.0102, false}, {0.01, 0.0101, true}, // just below 0.0001 wide in double precision
        {0.5, 0.3, true},                            // reversed
        {0.25, inf, true},     {std::nan(""), 1.0, true},
    };
    LoadSinusoid();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " .. " << c.to);
        view().m_dPeriodFrom = c.from;
        view().m_dPeriodTo = c.to;
        // A message answer is queued only for replaced cases, and verifyDone after each call
        // checks the exchange for that case alone.
        if (c.replaced) host.answerMessage("Perioden-Suchbereich mit < 0.001d zu klein");
        view().OnPeriodSearch();
        host.verifyDone();
        EXPECT_EQ(view().m_dPeriodFrom, c.replaced ? 0.001 : c.from);
        EXPECT_EQ(view().m_dPeriodTo, c.replaced ? 100.0 : c.to);
        // Whether or not the range was replaced, the found period must lie inside the range the
        // view ends with.
        EXPECT_TRUE(view().m_dPeriod >= view().m_dPeriodFrom && view().m_dPeriod <= view().m_dPeriodTo);
    }
}

TEST_F(FoldCommands, SearchWithFewerThanThreePointsKeepsTheElements) {
    // Four points at uneven spacing, too few for the search once the window and last index are
    // applied.
    LoadCurve(view(), {kEpoch, kEpoch + 0.3, kEpoch + 0.7, kEpoch + 1.1}, {12.0f, 12.2f, 12.1f, 12.3f});
    view().m_dPeriod = 0.77;
    view().m_dPeriodFrom = 0.25;
    view().m_dPeriodTo = 1.0;
    // The strict time window and the excluded last index leave two points.
    host.answerMessage("mindestens 3 Punkte");
    view().OnPeriodSearch();
    // A refused search leaves the period untouched, gives no beep, keeps the panel hidden and
    // restores the arrow cursor.
    EXPECT_EQ(view().m_dPeriod, 0.77);
    EXPECT_TRUE(host.beeps().empty());
    EXPECT_EQ(view().m_bSearchPanel, 0);
    EXPECT_EQ(host.cursors().back(), platform::CursorShape::Arrow);
}

TEST_F(FoldCommands, ReversedActiveRangeSearchesAllLoadedPoints) {
    LoadSinusoid();
    // A file of earlier dates added behind later ones: the index of the smallest time is the larger.
    view().m_iJDmin = view().m_nPoints - 1;
    // With first and last indices swapped, the search is still expected to find the sinusoid's
    // period.
    view().m_iJDmax = 0;
    view().OnPeriodSearch();
    EXPECT_NEAR(view().m_dPeriod, kPeriod, 0.75 / 4000 * 1.001);
    // Indices beyond the loaded points are held to them.
    view().m_iJDmin = -5;
    view().m_iJDmax = 60000;
    // ActiveRange clamps out-of-range indices: -5 becomes 0 and 60000 becomes m_nPoints - 1.
    const auto range = view().ActiveRange();
    EXPECT_EQ(range.first, 0);
    EXPECT_EQ(range.last, view().m_nPoints - 1);
}

TEST_F(FoldCommands, PhaseBinScatterTakesTheActiveRangeAndSkipsItsLastIndex) {
    // Phases 0.105, 0.205 and 0.305 fold to distinct bins; the fourth magnitude 14.0 would add a
    // large jump if it were counted.
    LoadCurve(view(), {kEpoch + 0.105, kEpoch + 0.205, kEpoch + 0.305, kEpoch + 0.405}, {12.0f, 12.5f, 12.2f, 14.0f});
    // Bins 10, 20, 30: the two jumps; the point at index m_iJDmax stays out.
    EXPECT_NEAR(view().PhaseBinScatter(view().m_dJD, view().m_fMag, 4, kEpoch, 1.0, 0, 1e300), 0.8f, 1e-5);
}

TEST_F(FoldCommands, FoldSettingsDividesThePeriodAndRefusesAZeroDivisor) {
    view().m_dPeriod = 0.8;
    // Item 1077 is the divisor, shown as "1"; entering 2 halves 0.8 to 0.4 on OK and switches to
    // the phase view.
    host.answerDialog(kPeriodeDialog, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.itemText(1077), "1"); }),
                                       DialogStep::setText(1077, "2"), DialogStep::ok()});
    app.routeCommand(kFoldSettings);
    EXPECT_DOUBLE_EQ(view().m_dPeriod, 0.4);
    EXPECT_EQ(view().m_bPhaseView, 1);
    EXPECT_EQ(view().m_bLightCurveView, 0);

    // Divisor 0, then a period that is not positive: messages, the dialog stays open; Abbrechen keeps 0.4.
    host.answerDialog(kPeriodeDialog,
                      {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.itemText(1077), "1"); }),
                       DialogStep::setText(1077, "0"), DialogStep::ok(),
                       DialogStep::run([](platform::Dialog& d) { EXPECT_FALSE(d.ended()); }),
                       DialogStep::setText(1077, "1"), DialogStep::setText(1001, "-3"), DialogStep::ok(),
                       DialogStep::run([](platform::Dialog& d) { EXPECT_FALSE(d.ended()); }), DialogStep::cancel()});
    // Messages are queued in the order the two refused OKs raise them: the divisor first, then the
    // period check.
    host.answerMessage("Teiler");
    host.answerMessage("positive Zahl");
    app.routeCommand(kFoldSettings);
    EXPECT_DOUBLE_EQ(view().m_dPeriod, 0.4);
}

// The dialog offers the star's catalogue elements; Abbrechen keeps the elements the user found, in the fold
// settings and in the O-C settings alike.
TEST_F(FoldCommands, ElementSettingsCancelKeepsTheFoundElements) {
    // The same cancel rule is checked for the fold settings and the O-C settings, chosen by which
    // view is on.
    for (const bool oc : {false, true}) {
        SCOPED_TRACE(oc ? "O-C settings" : "fold settings");
        CPeriodView& v = view();
        v.m_dPeriod = 0.8;
        v.m_dEpoch = kEpoch;
        v.m_dCatPeriod = 0.3456;
        v.m_dCatEpoch = 2450000.123;
        v.m_bBRView = oc ? 1 : 0;
        v.m_bLightCurveView = oc ? 0 : 1;
        v.m_bPhaseView = 0;
        host.answerDialog(kPeriodeDialog,
                          {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(std::stod(d.itemText(1001)), 0.3456); }),
                           DialogStep::setText(1001, "5"), DialogStep::cancel()});
        ASSERT_TRUE(app.routeCommand(oc ? kOcSettings : kFoldSettings));
        host.verifyDone();
        EXPECT_EQ(v.m_dPeriod, 0.8);
        EXPECT_EQ(v.m_dEpoch, kEpoch);
        // Even on cancel, the fold settings command turns on the phase view, while the O-C
        // settings leave it off.
        EXPECT_EQ(v.m_bPhaseView, oc ? 0 : 1);
    }
}

TEST_F(FoldCommands, FoldSettingsCancelAfterARefusedOkTakesNothingOver) {
    CPeriodView& v = view();
    v.m_strStarName = "RR Lyr";
    v.m_dPeriod = 0.8;
    v.m_dEpoch = kEpoch;
    // Item 1010 receives 5, which fails the range check after the other three fields have already
    // been read.
    v.m_fErrorLimit = 0.5f;
    // Name, epoch and period are read before the error limit fails its range check.
    host.answerDialog(kPeriodeDialog,
                      {DialogStep::setText(1002, "SZ Lyn"), DialogStep::setText(1000, "2460100.5"),
                       DialogStep::setText(1001, "0.5"), DialogStep::setText(1010, "5"), DialogStep::ok(),
                       DialogStep::run([](platform::Dialog& d) { EXPECT_FALSE(d.ended()); }), DialogStep::cancel()});
    host.answerMessage("Geben Sie eine Zahl zwischen");
    app.routeCommand(kFoldSettings);
    host.verifyDone();
    // None of the values read before the failed check survive the cancel.
    EXPECT_EQ(v.m_strStarName, "RR Lyr");
    EXPECT_EQ(v.m_dPeriod, 0.8);
    EXPECT_EQ(v.m_dEpoch, kEpoch);
    EXPECT_EQ(v.m_fErrorLimit, 0.5f);
}

TEST_F(FoldCommands, FoldSettingsShowButNeverCheckTheFieldsTheUserCannotEdit) {
    CPeriodView& v = view();
    v.m_dPeriod = 0.8;
    v.m_dBlazhkoPeriod = 15025.5; // as an O-C Blazhko search over 10001 .. 20000 d leaves it
    // An extreme phase that OK must leave unchanged, showing that no check or write-back touches
    // it.
    v.m_dBlazhkoPhase = 1e9;
    host.answerDialog(kPeriodeDialog, {DialogStep::run([](platform::Dialog& d) {
                                           EXPECT_EQ(d.itemText(1006), "15025.5");
                                           // The Blazhko period is shown but disabled, so OK must
                                           // not read or validate it.
                                           EXPECT_FALSE(d.isEnabled(1006));
                                       }),
                                       DialogStep::setText(1001, "0.5"), DialogStep::ok()});
    app.routeCommand(kFoldSettings);
    host.verifyDone();
    EXPECT_EQ(v.m_dPeriod, 0.5);
    EXPECT_EQ(v.m_dBlazhkoPeriod, 15025.5);
    EXPECT_EQ(v.m_dBlazhkoPhase, 1e9);
}

TEST_F(FoldCommands, PeriodButtonsUndoEachOtherExactlyAndMirrorToggles) {
    view().m_dPeriod = 0.7134567891;
    view().m_fPeriodDelta = 0.013f;
    const double period = view().m_dPeriod;
    // Copies taken before the buttons run, to check that a round trip restores them.
    const float delta = view().m_fPeriodDelta;
    app.routeCommand(kToolbarPeriodDiv2); // toolbar /2
    // Halving stores the result in m_dPeriodCopy as well; halving and doubling are exact in
    // binary, so equality holds.
    EXPECT_EQ(view().m_dPeriodCopy, period / 2);
    app.routeCommand(kPeriodTimes2); // toolbar x2
    EXPECT_EQ(view().m_dPeriod, period);
    EXPECT_EQ(view().m_fPeriodDelta, delta);
    app.routeCommand(kPeriodDiv3);
    app.routeCommand(kPeriodTimes3);
    // Division by 3 is not exact in binary, so this round trip gets a 1e-15 tolerance.
    EXPECT_NEAR(view().m_dPeriod, period, 1e-15);
    // Each mirror command flips m_bMirror between 1 and 0.
    app.routeCommand(kMirror);
    EXPECT_EQ(view().m_bMirror, 1);
    app.routeCommand(kMirror);
    EXPECT_EQ(view().m_bMirror, 0);
}

} // namespace

// A period search started in the O-C view searches the loaded light curve, not the time span of the O-C list,
// and shows the fold alone: key P in it runs no O-C period search besides.
TEST(PeriodSearchFromTheOCView, SearchesTheLoadedCurve) {
    // The curve uses the fixture's period 0.4375, which is a trial of the 0.25 .. 1 range.
    const testing_support::SyntheticCurve curve = MakeCurve(21, CurveShape::Sinusoid, 0.4375, kEpoch, 40);
    // Two ways to start a search from the O-C view: the menu command, or the fold view followed by
    // key P.
    const struct {
        const char* what;
        std::function<void(testing_support::OrvaneWindow&)> search;
    } roads[] = {
        {"menu Periodensuche", [](testing_support::OrvaneWindow& w) { w.app.routeCommand(kPeriodSearch); }},
        {"View Faltung, then key P",
         [](testing_support::OrvaneWindow& w) {
             w.app.routeCommand(kViewFold);
             w.app.keyPress('P', 0, 'p');
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        // A fresh O-C window per road, so the first road's search cannot affect the second.
        testing_support::OCListWindow w("TOM");
        CPeriodView& v = w.view();
        LoadCurve(v, curve.jd, curve.mag);
        // Two TOM minima far apart in time give an O-C list whose span differs from the light
        // curve's.
        w.folder.write("TOM/BAVD_MM_TOM.txt",
                       "BAV TOM export\n" + testing_support::TomLine("Cyg", "V0425", "min", "2455100.5", "A") + "\n" +
                           testing_support::TomLine("Cyg", "V0425", "min", "2458100.9", "A") + "\n");
        // Reading the file switches the view to O-C with both entries loaded.
        ASSERT_TRUE(w.app.routeCommand(kOcReadTom));
        ASSERT_EQ(v.m_bBRView, 1);
        ASSERT_EQ(v.m_nOCCount, 2);
        // The same search on the curve in the light-curve view, with the elements the O-C read left.
        testing_support::OrvaneWindow reference;
        CPeriodView& r = reference.view();
        LoadCurve(r, curve.jd, curve.mag);
        // The reference gets the epoch the O-C read left, so both searches start from the same
        // elements.
        r.m_dEpoch = v.m_dEpoch;
        r.m_dPeriodFrom = v.m_dPeriodFrom = 0.25;
        r.m_dPeriodTo = v.m_dPeriodTo = 1.0;
        reference.app.routeCommand(kPeriodSearch);
        reference.host.verifyDone();
        ASSERT_NEAR(r.m_dPeriod, 0.4375, 0.75 / 4000 * 1.001);

        // Runs the road under test on the O-C window, which holds the same curve and range.
        road.search(w);
        w.host.verifyDone(); // no refusal
        EXPECT_EQ(v.m_dPeriod, r.m_dPeriod);
        EXPECT_EQ(v.m_dBestPeriod, r.m_dPeriod);
        EXPECT_EQ(v.m_bPhaseView, 1);
        EXPECT_EQ(v.m_bBRView, 0);
        // The time bounds are expected to span the loaded curve, not the O-C span of 2455100.5 ..
        // 2458100.9.
        EXPECT_EQ(v.m_dJDmin, curve.jd.front());
        EXPECT_EQ(v.m_dJDmax, curve.jd.back());
    }
}
