// The commands of the O-C view that act on a list already read: the empty view, the fold settings, the best
// epoch, the Blazhko buttons and the O-C Blazhko search, and the binning of the plot.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvane/analysis/oc_diagram.h"
#include "orvane/app/command_ids.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"

using namespace orvane;
using platform::DialogStep;

namespace {

constexpr double kE0 = 2450000.3, kP = 0.5667;
// The Blazhko term the list below carries: amplitude in cycles, period in days, phase in radians.
constexpr double kA = 0.08, kPB = 40.0, kPhi = 1.3;
// 2 pi in single precision, as the O-C model's sine uses it.
constexpr double kTwoPi = 6.283185005187988;

class OCCommands : public testing::Test, protected testing_support::OrvaneWindow {
protected:
    // Maxima about every 3 days over 300 days whose O-C is the Blazhko term with the opposite sign: with the
    // elements and that term the diagram is flat.
    void LoadModulated(double amplitude = kA) {
        CPeriodView& v = view();
        const int count = 100;
        v.m_nOCCount = count;
        for (int i = 0; i < count; ++i) {
            const double t0 = kE0 + 5.0 * i * kP;
            v.m_dOCJD[i] = t0 - amplitude * kP * std::sin(kTwoPi * t0 / kPB + kPhi);
            platform::copyText(v.m_szOCType[i], sizeof v.m_szOCType[i], "max");
        }
        v.m_dJDmin = v.m_dOCJDFrom = v.m_dOCJD[0];
        v.m_dJDmax = v.m_dOCJDTo = v.m_dOCJD[count - 1];
        v.m_dEpoch = kE0;
        v.m_dPeriod = kP;
        v.m_dBlazhkoAmp = amplitude;
        v.m_dBlazhkoPeriod = kPB;
        v.m_dBlazhkoPhase = kPhi;
        v.m_fOCCycles = 1;
        v.m_bBRView = 1;
        v.m_bLightCurveView = 0;
        ComputeOC(v, kE0, kP);
    }
    int Repaints() { return host.repaintCount(view()); }
};

} // namespace

TEST_F(OCCommands, ViewBRDiagramShowsAnEmptyDiagram) {
    LoadModulated();
    CPeriodView& v = view();
    v.m_bBRView = 0;
    v.m_bPhaseView = 1;
    v.m_nBlazhkoMode = 1;
    v.m_bSearchPanel = 1;
    const int repaints = Repaints();
    ASSERT_TRUE(app.routeCommand(kViewOcDiagram));
    EXPECT_EQ(v.m_bBRView, 1);
    EXPECT_EQ(v.m_bPhaseView, 0);
    EXPECT_EQ(v.m_bLightCurveView, 0);
    EXPECT_EQ(v.m_nBlazhkoMode, 0);
    EXPECT_EQ(v.m_bSearchPanel, 0);
    EXPECT_EQ(v.m_nOCCount, 0);
    EXPECT_GT(Repaints(), repaints);
    platform::RecordingCanvas canvas;
    v.prepareCanvas(canvas);
    v.OnDraw(canvas);
    EXPECT_NE(canvas.findText("von: 0 "), nullptr);
    for (const auto* r : canvas.ofKind(platform::RecordingCanvas::Kind::Rectangle))
        EXPECT_FALSE(r->logical[0].y > 100 && r->logical[1].y < 700 && r->logical[1].x - r->logical[0].x <= 4);
}

TEST_F(OCCommands, SettingsAndBestEpochRecomputeTheDiagram) {
    LoadModulated(0);
    CPeriodView& v = view();
    // The fold settings with a new period: the diagram follows it.
    host.answerDialog(130, {DialogStep::setText(1001, "0.5687"), DialogStep::ok()});
    ASSERT_TRUE(app.routeCommand(kOcSettings));
    host.verifyDone();
    EXPECT_EQ(v.m_dPeriod, 0.5687);
    EXPECT_EQ(v.m_dFourierPeriod, 0.5687); // copied by the O-C computation
    EXPECT_GT(v.m_dOCScatter, 0.01);       // five cycles apart, each entry 0.018 cycles on

    // The best epoch, a third of a cycle away from the right one, on the right period.
    v.m_dPeriod = kP;
    v.m_dEpoch = kE0 - 0.3 * kP;
    const int repaints = Repaints();
    ASSERT_TRUE(app.routeCommand(kOcBestEpoch));
    EXPECT_NEAR(v.m_dEpoch, kE0, kP / 2000);
    EXPECT_LT(v.m_dOCScatter, 1e-3);
    EXPECT_GT(Repaints(), repaints);
}

// The commands of the fold menu and the period toolbar that change the period, used in the O-C view: the diagram
// shows the new period at once (the plot equals a fresh computation with the shown elements), and the fold
// settings leave the O-C view in place instead of drawing an empty phase view over it.
TEST_F(OCCommands, TheFoldMenuChangesTheDiagramOfTheOCView) {
    CPeriodView& v = view();
    const auto expectDiagramOfTheShownElements = [&] {
        const double scatter = v.m_dOCScatter;
        std::vector<int> rows;
        for (int i = 0; i < v.m_nOCCount; ++i) rows.push_back(v.m_nOCPlot[1][i]);
        ComputeOC(v, v.m_dEpoch, v.m_dPeriod);
        EXPECT_EQ(scatter, v.m_dOCScatter);
        for (int i = 0; i < v.m_nOCCount; ++i) ASSERT_EQ(rows[static_cast<std::size_t>(i)], v.m_nOCPlot[1][i]) << i;
    };
    struct Case {
        int command;
        double factor;
    };
    for (const Case c : {Case{kPeriodDiv2, 0.5}, Case{kPeriodDiv3, 1.0 / 3}, Case{kToolbarPeriodDiv2, 0.5},
                         Case{kToolbarPeriodDiv3, 1.0 / 3}, Case{kPeriodTimes2, 2}, Case{kPeriodTimes3, 3}}) {
        SCOPED_TRACE(c.command);
        LoadModulated();
        const double flat = v.m_dOCScatter;
        ASSERT_TRUE(app.routeCommand(c.command));
        EXPECT_NEAR(v.m_dPeriod, kP * c.factor, 1e-12);
        EXPECT_NE(v.m_dOCScatter, flat);
        expectDiagramOfTheShownElements();
    }

    LoadModulated();
    v.m_dCatPeriod = 1.0;
    host.answerDialog(130, {DialogStep::setText(1001, "0.5687"), DialogStep::ok()});
    ASSERT_TRUE(app.routeCommand(kFoldSettings));
    host.verifyDone();
    EXPECT_EQ(v.m_dPeriod, 0.5687);
    EXPECT_EQ(v.m_bBRView, 1);
    EXPECT_EQ(v.m_bPhaseView, 0);
    expectDiagramOfTheShownElements();
    platform::RecordingCanvas canvas;
    v.prepareCanvas(canvas);
    v.OnDraw(canvas);
    EXPECT_NE(canvas.findText("Periode = 0.5687"), nullptr);
    EXPECT_EQ(canvas.findText("Keine Messpunkte"), nullptr);
}

TEST_F(OCCommands, BlazhkoButtonsStepThePhaseOrThePeriodAndRescanThePhase) {
    struct Case {
        int command;
        double phaseStep;    // the phase buttons: the step; the others 0
        double periodFactor; // the period buttons: what they multiply the period by; the others 1
        bool repaint;
    };
    const Case cases[] = {
        {kBlazhkoPhasePlus, 0.1, 1, true},
        {kBlazhkoPhaseMinus, -0.1, 1, true},
        {kBlazhkoPhasePlusSmall, 0.002, 1, true},
        {kBlazhkoPhaseMinusSmall, -0.002, 1, true},
        {kBlazhkoPeriodPlusPercent, 0, 1 + 1.0 / 100, true},
        {kBlazhkoPeriodMinusPercent, 0, 1 - 1.0 / 100, true},
        {kBlazhkoPeriodPlusQuarterPercent, 0, 1 + 1.0 / 400, true},
        {kBlazhkoPeriodMinusQuarterPercent, 0, 1 - 1.0 / 400, true},
        {kSearchBlazhkoPhase, 0, 1, false}, // the new phase shows at the next repaint
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        OCCommands::LoadModulated();
        CPeriodView& v = view();
        v.m_nBlazhkoMode = 0;
        const double flat = v.m_dOCScatter;
        if (c.phaseStep == 0) {
            // Off the term's period by one step, or (the scan alone) off its phase: the button finds both back.
            v.m_dBlazhkoPeriod = kPB / c.periodFactor;
            v.m_dBlazhkoPhase = 0;
        }
        const int repaints = Repaints();
        ASSERT_TRUE(app.routeCommand(c.command));
        EXPECT_EQ(Repaints() > repaints, c.repaint);
        if (c.phaseStep != 0) {
            EXPECT_EQ(v.m_dBlazhkoPhase, kPhi + c.phaseStep);
            EXPECT_GT(v.m_dOCScatter, flat); // computed anew for the phase moved off the term's
            continue;
        }
        EXPECT_NEAR(v.m_dBlazhkoPeriod, kPB, 1e-9);
        EXPECT_NEAR(v.m_dBlazhkoPhase, kPhi, 0.01);
        EXPECT_EQ(v.m_nBlazhkoMode, 1);
        EXPECT_NEAR(v.m_dOCScatter, flat, 1e-3);
    }
}

TEST_F(OCCommands, BlazhkoSearchFindsThePeriodAndItsPhaseAndStopsOnSpace) {
    LoadModulated();
    CPeriodView& v = view();
    v.m_dBlazhkoFrom = 30;
    v.m_dBlazhkoTo = 50;
    v.m_dBlazhkoPeriod = 33;
    v.m_dBlazhkoPhase = 0;
    ASSERT_TRUE(app.routeCommand(kOcSearchBlazhkoPeriod));
    EXPECT_NEAR(v.m_dBlazhkoBest, kPB, (50.0 - 30.0) / 400 / 2);
    EXPECT_EQ(v.m_dBlazhkoPeriod, v.m_dBlazhkoBest);
    EXPECT_NEAR(v.m_dBlazhkoPhase, kPhi, 0.01); // the phase scanned anew for the best period
    EXPECT_EQ(v.m_dSearchBest, v.m_dOCScatter);
    EXPECT_EQ(host.pumpCount(), 40); // one message after every tenth trial
    EXPECT_EQ(host.beeps().back(), (platform::ScriptHost::Beep{700, 300}));
    EXPECT_EQ(v.m_bSearchPanel, 0);
    EXPECT_EQ(v.m_nBlazhkoMode, 1); // the panel stays in the diagram

    // Space at the second message: twenty trials, the best of them.
    v.m_dBlazhkoPeriod = 33;
    host.clearRecords();
    const int pumps = host.pumpCount();
    host.atPump(pumps + 2, [&] { v.onKeyDown(platform::VK_SPACE, 1, 0); });
    ASSERT_TRUE(app.routeCommand(kOcSearchBlazhkoPeriodButton));
    EXPECT_EQ(host.pumpCount(), pumps + 2);
    EXPECT_GT(v.m_dSearchResidual[19], 0);
    EXPECT_EQ(v.m_dSearchResidual[20], 0);
    EXPECT_LT(v.m_dBlazhkoBest, 30 + 20 * (50.0 - 30.0) / 400);
    EXPECT_EQ(v.m_dBlazhkoPeriod, v.m_dBlazhkoBest);
    EXPECT_EQ(host.beeps().back(), (platform::ScriptHost::Beep{700, 300}));
}

TEST_F(OCCommands, BinningAveragesThePlotInGroups) {
    struct Case {
        const char* name;
        std::vector<DialogStep> steps;
        std::vector<int> groups; // the first entry of each group; empty: the plot stays
    };
    const Case cases[] = {
        {"groups of three", {DialogStep::setText(1080, "3"), DialogStep::ok()}, {0, 3, 6}},
        {"groups of one", {DialogStep::setText(1080, "1"), DialogStep::ok()}, {}},
        {"no group", {DialogStep::setText(1080, "0"), DialogStep::ok()}, {}},
        {"Abbrechen", {DialogStep::setText(1080, "3"), DialogStep::cancel()}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OCCommands::LoadModulated(0);
        CPeriodView& v = view();
        v.m_nOCCount = 7;
        ComputeOC(v, kE0, kP);
        for (int i = 0; i < 7; ++i) v.m_nOCPlot[1][i] = 300 + 10 * i; // heights that differ
        int before[3][7];
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 7; ++i) before[row][i] = v.m_nOCPlot[row][i];
        std::vector<DialogStep> steps = {
            DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.itemText(1080), "0"); })};
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        host.answerDialog(135, steps);
        ASSERT_TRUE(app.routeCommand(kOcBinning));
        host.verifyDone();
        std::vector<int> firsts = c.groups;
        if (firsts.empty())
            for (int i = 0; i < 7; ++i) firsts.push_back(i);
        firsts.push_back(7);
        for (std::size_t g = 0; g + 1 < firsts.size(); ++g)
            for (int row = 0; row < 3; ++row) {
                int sum = 0;
                for (int i = firsts[g]; i < firsts[g + 1]; ++i) sum += before[row][i];
                for (int i = firsts[g]; i < firsts[g + 1]; ++i)
                    EXPECT_EQ(v.m_nOCPlot[row][i], sum / (firsts[g + 1] - firsts[g])) << row << " " << i;
            }
    }
}
