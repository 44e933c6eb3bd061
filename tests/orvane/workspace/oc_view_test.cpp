// The O-C view in its window: element buttons, the searches with Space, and the drawing of the B-R view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orvane/analysis/oc_diagram.h"
#include "orvane/app/command_ids.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"
#include "tests/support/text_boxes.h"

using namespace orvane;
using platform::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

namespace {

// Load places each entry at kE0 plus its cycle times kP, so with the same epoch and period every
// entry's O-C starts at zero.
constexpr double kE0 = 2450000.3;
constexpr double kP = 0.8372;

// Each test fills the view's O-C list directly through Load, then drives commands through
// app.routeCommand or renders with Paint and inspects what was recorded.
class OCView : public testing::Test, protected testing_support::OrvaneWindow {
protected:
    // Minima at the given cycles, shown as a B-R diagram.
    void Load(const std::vector<int>& cycles, const char* type = "min") {
        // Load needs at least one cycle in ascending order, because the shown range is taken from
        // entry 0 and the last entry.
        CPeriodView& v = view();
        v.m_nOCCount = static_cast<int>(cycles.size());
        for (std::size_t i = 0; i < cycles.size(); ++i) {
            v.m_dOCJD[i] = kE0 + cycles[i] * kP;
            platform::copyText(v.m_szOCType[i], sizeof v.m_szOCType[i], type);
        }
        v.m_dJDmin = v.m_dOCJDFrom = v.m_dOCJD[0];
        v.m_dJDmax = v.m_dOCJDTo = v.m_dOCJD[cycles.size() - 1];
        v.m_dEpoch = kE0;
        v.m_dPeriod = kP;
        v.m_fOCCycles = 1;
        v.m_bBRView = 1;
        v.m_bLightCurveView = 0;
        ComputeOC(v, kE0, kP);
    }
    // prepareCanvas runs before OnDraw so that the recording holds the view's drawing on a canvas
    // set up the way the window sets it up.
    RecordingCanvas Paint() {
        RecordingCanvas canvas;
        view().prepareCanvas(canvas);
        view().OnDraw(canvas);
        return canvas;
    }
    // Rectangles of the main height (5 x 5 around the entry).
    static std::vector<const RecordingCanvas::Record*> Marks(const RecordingCanvas& canvas) {
        std::vector<const RecordingCanvas::Record*> marks;
        for (const auto* r : canvas.ofKind(Kind::Rectangle))
            if (r->logical[1].x - r->logical[0].x == 4 && r->logical[1].y - r->logical[0].y == 4 &&
                r->logical[0].y < 700)
                marks.push_back(r);
        return marks;
    }
};

} // namespace

// The expected values are cumulative, and the deltas are floats, so kE0 + 0.1f carries the float
// rounding of 0.1f. The quadratic step down is expected as the previous value times 0.9090909 with
// a tolerance of 1e-17, so the command must use that factor.
TEST_F(OCView, ElementButtonsMoveTheDiagram) {
    Load({0, 100, 200, 300});
    CPeriodView& v = view();
    v.m_fPeriodDelta = 0.01f;
    v.m_fEpochDelta = 0.1f;
    v.m_dQuadTerm = 1e-6;
    struct Step {
        int command;
        double epoch, period, quad;
    };
    const Step steps[] = {
        {kEpochPlusStep, kE0 + 0.1f, kP, 1e-6},
        {kEpochMinusStep, kE0 + 0.1f - 0.1f, kP, 1e-6},
        {kPeriodPlusStep, kE0, kP + 0.01f, 1e-6},
        {kPeriodMinusTenthStep, kE0, kP + 0.01f - 0.01f / 10, 1e-6},
        {kQuadraticTermUp, kE0, kP + 0.01f - 0.01f / 10, 1.1e-6},
        {kQuadraticTermDown, kE0, kP + 0.01f - 0.01f / 10, 1.1e-6 * 0.9090909},
    };
    for (const Step& s : steps) {
        // Reading m_nOCPlot[1][3] before every command and requiring it to differ afterwards shows
        // that each button recomputes the diagram, not just the element.
        const int y = v.m_nOCPlot[1][3];
        ASSERT_TRUE(app.routeCommand(s.command));
        EXPECT_NEAR(v.m_dEpoch, s.epoch, 1e-6);
        EXPECT_NEAR(v.m_dPeriod, s.period, 1e-12);
        EXPECT_NEAR(v.m_dQuadTerm, s.quad, 1e-17);
        EXPECT_NE(v.m_nOCPlot[1][3], y) << s.command;
    }
}

// E0- also moves the start of the O-C diagram's time axis; in the light curve and the fold that start is the
// curve's own shown interval, which the epoch does not touch.
TEST_F(OCView, EpochMinusMovesOnlyTheOCDiagramsAxis) {
    struct Case {
        const char* view;
        bool oc, lightCurve, phase;
        double axisShift;
    };
    // Only the O-C view expects m_dJDmin to move by the epoch step; m_dJDmax is expected unchanged
    // in all three views.
    const Case cases[] = {
        {"O-C", true, false, false, -0.1},
        {"light curve", false, true, false, 0},
        {"fold", false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Load({0, 100, 200, 300});
        CPeriodView& v = view();
        v.m_fEpochDelta = 0.1f;
        v.m_bBRView = c.oc;
        v.m_bLightCurveView = c.lightCurve;
        v.m_bPhaseView = c.phase;
        const double start = v.m_dJDmin, end = v.m_dJDmax;
        ASSERT_TRUE(app.routeCommand(kEpochMinusStep));
        EXPECT_NEAR(v.m_dEpoch, kE0 - 0.1f, 1e-6);
        EXPECT_NEAR(v.m_dJDmin, start + c.axisShift, 1e-6);
        EXPECT_EQ(v.m_dJDmax, end);
    }
}

// The cycles run 0, 37, ... 3996, which is 109 entries. Space arrives at the second pump, which
// comes after trial 100, so the search stops there. With 400 trials across 2 % of kP, the period
// can lie at most 100 steps of kP * 0.02 / 400 above the lower bound.
TEST_F(OCView, PeriodSearchStopsOnSpaceWithTheBestSoFar) {
    std::vector<int> cycles;
    for (int n = 0; n < 4000; n += 37) cycles.push_back(n);
    Load(cycles);
    CPeriodView& v = view();
    v.m_dPeriodFrom = kP * 0.99;
    v.m_dPeriodTo = kP * 1.01;
    host.atPump(2, [&] { v.onKeyDown(platform::VK_SPACE, 1, 0); });
    app.routeCommand(kOcPeriodSearch);
    EXPECT_EQ(host.pumpCount(), 2); // after trials 50 and 100
    EXPECT_EQ(v.m_bSearchPanel, 0);
    EXPECT_GE(v.m_dPeriod, kP * 0.99);
    EXPECT_LE(v.m_dPeriod, kP * 0.99 + 100 * kP * 0.02 / 400); // only the first 100 trials ran
    // Slot 100 belongs to the first trial that never ran, and it is expected to still hold 100.0.
    EXPECT_EQ(v.m_dSearchResidual[100], 100.0);

    // A range without width: a message, nothing changed.
    v.m_dPeriodFrom = v.m_dPeriodTo = kP;
    // A range of zero width must bring the message and leave the period as it was.
    const double period = v.m_dPeriod;
    host.answerMessage("Suchbereich");
    app.routeCommand(kOcPeriodSearch);
    host.verifyDone();
    EXPECT_EQ(v.m_dPeriod, period);
}

// A negative amplitude is refused like a zero one. Even so, the Blazhko mode is expected set to 1
// and the best value to 1000.
TEST_F(OCView, BlazhkoSearchRefusesWithoutAmplitude) {
    Load({0, 10, 20});
    view().m_dBlazhkoAmp = -0.1;
    host.answerMessage("Blazhko Amplitudde ist Null", "ABBRUCH:", platform::IDOK);
    app.routeCommand(kOcSearchBlazhkoPeriod);
    host.verifyDone();
    EXPECT_EQ(view().m_nBlazhkoMode, 1);
    EXPECT_EQ(view().m_dSearchBest, 1000);
}

// The window ends at entry 3, so entry 4 draws no mark but stays in the list. Entry 4 lies at
// 2450000.3 + 200 * 0.8372 = 2450167.74, which is the text "004     2450167.740". The first three
// marks are expected red, blue and black.
TEST_F(OCView, DrawingColoursWindowFramesAndList) {
    Load({0, 50, 100, 150, 200}, "min");
    CPeriodView& v = view();
    platform::copyText(v.m_szOCType[1], 5, "MAXp");
    platform::copyText(v.m_szOCType[2], 5, "max");
    v.m_dJDMaximumHel = v.m_dOCJD[1]; // the current timing is entry 1, not entry 0
    v.m_dOCJDTo = v.m_dOCJD[3];
    ComputeOC(v, kE0, kP);
    const RecordingCanvas canvas = Paint();
    const auto marks = Marks(canvas);
    ASSERT_EQ(marks.size(), 4u); // entry 4 is outside the window
    EXPECT_EQ(marks[0]->pen.color, platform::rgb(255, 0, 0));
    EXPECT_EQ(marks[1]->pen.color, platform::rgb(0, 0, 255));
    EXPECT_EQ(marks[2]->pen.color, platform::rgb(0, 0, 0));
    // Exactly one 12-wide rectangle is expected, centred 6 units in from its left edge on
    // m_nOCPlot[0][1].
    int frames = 0;
    for (const auto* r : canvas.ofKind(Kind::Rectangle))
        if (r->logical[1].x - r->logical[0].x == 12) {
            ++frames;
            EXPECT_EQ(r->logical[0].x + 6, v.m_nOCPlot[0][1]);
        }
    EXPECT_EQ(frames, 1);
    EXPECT_NE(canvas.findText("004     2450167.740"), nullptr);
    EXPECT_EQ(canvas.findText("quardKoeff"), nullptr);
    EXPECT_NE(canvas.findText("Auswahl: 4 von: 5"), nullptr);
}

// A single entry draws one mark at 500. A zero period or an empty list draws none.
TEST_F(OCView, DrawingOfOneEntryNoPeriodAndAnEmptyListAndTheLongList) {
    Load({7});
    EXPECT_EQ(Marks(Paint()).size(), 1u);
    EXPECT_EQ(view().m_nOCPlot[0][0], 500);
    view().m_dPeriod = 0;
    ComputeOC(view(), kE0, 0);
    EXPECT_TRUE(Marks(Paint()).empty());
    view().m_nOCCount = 0;
    EXPECT_TRUE(Marks(Paint()).empty());

    std::vector<int> many;
    for (int n = 0; n < 120; ++n) many.push_back(n);
    Load(many);
    // With 120 entries, row 048 and row 119 appear but row 049 does not, so the long list leaves
    // out a stretch in its middle.
    const RecordingCanvas canvas = Paint();
    EXPECT_NE(canvas.findText("048     "), nullptr);
    EXPECT_EQ(canvas.findText("049     "), nullptr);
    EXPECT_NE(canvas.findText("119     "), nullptr);
    view().m_bSearchPanel = 1;
    EXPECT_NE(Paint().findText("Ergebnisse Periodensuche:"), nullptr);
    view().m_nBlazhkoMode = 1;
    EXPECT_NE(Paint().findText("Blazhko-Perioden-Suche"), nullptr);
}

// With either search panel beside it, no text of the B-R view covers another, and none of the panel's reaches
// the list of entries or crosses the panel's frame.
TEST_F(OCView, TheSearchPanelsKeepTheirTextsClearOfTheListTheFrameAndEachOther) {
    std::vector<int> many;
    for (int n = 0; n < 120; ++n) many.push_back(n);
    Load(many);
    CPeriodView& v = view();
    v.m_dBlazhkoFrom = 20;
    v.m_dBlazhkoTo = 200;
    v.m_dBlazhkoBest = 123.456789;
    v.m_dBestPeriod = v.m_dBestEpoch = 2450000.123456789;
    for (int i = 0; i < 400; ++i) v.m_dSearchResidual[i] = 0.1 + 0.05 * std::sin(i / 20.0);
    for (const int blazhko : {1, 0}) {
        SCOPED_TRACE(blazhko ? "Blazhko search" : "period search");
        v.m_nBlazhkoMode = blazhko;
        v.m_bSearchPanel = 1;
        const RecordingCanvas canvas = Paint();
        EXPECT_EQ(testing_support::OverlappingTexts(canvas), std::vector<std::string>{});
        // The panel's frame starts at 1100 for the Blazhko search and at 1000 for the period
        // search.
        const int left = blazhko ? 1100 : 1000;
        for (const testing_support::TextBox& t : testing_support::TextBoxes(canvas)) {
            // Texts starting at or beyond the list column belong to the list, and those starting
            // more than 60 left of the frame belong to the diagram. The remaining texts must end
            // before the list and must not straddle the frame's left edge between heights 100 and
            // 700.
            if (t.box.left >= CPeriodView::kOCListLeft || t.box.left < left - 60) continue; // the list, the diagram
            EXPECT_LT(t.box.right, CPeriodView::kOCListLeft) << t.text;
            const bool crossesFrame = t.box.left < left && t.box.right > left && t.box.bottom > 100 && t.box.top < 700;
            EXPECT_FALSE(crossesFrame) << t.text;
        }
    }
}

// The scale of the B-R period panel (its largest residual, half of it and zero) stands within the 1400 columns
// that the pictures of the view hold ("Speichern als BMP", the PNG of the report), beside its frame's right edge.
TEST_F(OCView, ThePeriodPanelsScaleStandsWithinThePicturesOfTheView) {
    std::vector<int> cycles;
    for (int n = 0; n < 40; ++n) cycles.push_back(3 * n);
    Load(cycles);
    CPeriodView& v = view();
    for (int i = 0; i < 400; ++i) v.m_dSearchResidual[i] = 0.2 + 0.1 * std::sin(i / 30.0);
    v.m_nBlazhkoMode = 0;
    v.m_bSearchPanel = 1;
    const RecordingCanvas canvas = Paint();
    // The top label is the largest residual printed as %5.4f. The middle label is half of it, and
    // the bottom one is 0, at heights 100, 400 and 700 within 20 units.
    double scale = 0;
    for (int i = 0; i < 400; ++i) scale = std::max(scale, v.m_dSearchResidual[i]);
    const std::vector<std::string> labels = {platform::format("%5.4f", scale), platform::format("%5.4f", scale / 2),
                                             "0"};
    const int heights[] = {100, 400, 700};
    for (std::size_t k = 0; k < labels.size(); ++k) {
        SCOPED_TRACE(labels[k]);
        bool found = false;
        for (const testing_support::TextBox& t : testing_support::TextBoxes(canvas)) {
            // Texts left of 1000 are skipped, so a matching string elsewhere in the diagram cannot
            // satisfy or fail the check.
            if (t.text != labels[k] || t.box.left < 1000) continue;
            found = true;
            EXPECT_LE(t.box.right, 1400);
            EXPECT_GT(t.box.right, 1300); // at the right edge, clear of the diagram's band labels
            EXPECT_LE(std::abs((t.box.top + t.box.bottom) / 2 - heights[k]), 20);
        }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(testing_support::OverlappingTexts(canvas), std::vector<std::string>{});
}
