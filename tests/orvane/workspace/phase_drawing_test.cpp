/*
 * Paints the light-curve window onto a RecordingCanvas and checks where phase-diagram marks,
 * texts, search-panel curves and the Fourier curve land. The fixture comes from OrvaneWindow,
 * which provides the window, its host and its app. LoadPhases turns wanted phases into times under
 * period 1 and switches the window to the phase view. The expected positions follow from the plot
 * box as the tests assume it: left edge X0, top Y0, 500 units per phase horizontally, and 500
 * units tall for magnitudes 12.0 to 13.1. MarkColumns reads back the centres of the marks along
 * one pixel row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/recording_canvas.h"
#include "tests/support/curve_in_window.h"
#include "tests/support/orvane_window.h"
#include "tests/support/text_boxes.h"

using namespace orvane;

using platform::RecordingCanvas;
using testing_support::LoadCurve;
using Kind = RecordingCanvas::Kind;

namespace {

// X0 and Y0 are the logical left and top of the plot box. Example: phase 0.25 lies 0.25 × 500 =
// 125 units right of X0.
constexpr int X0 = 250, Y0 = 100;
constexpr double kEpoch = 2460000.5;
constexpr platform::Color kWhite = platform::rgb(255, 255, 255);

RecordingCanvas Paint(CPeriodView& view) {
    RecordingCanvas canvas;
    // The canvas has to be prepared by the view before OnDraw paints into it.
    view.prepareCanvas(canvas);
    view.OnDraw(canvas);
    return canvas;
}

// Centres of the marks on row y: the middle of each run of set pixels.
std::vector<int> MarkColumns(const RecordingCanvas& canvas, int y) {
    std::vector<int> centres;
    int run = 0;
    // The scan starts 300 left of the box and ends 900 right of it, so repeated and mirrored marks
    // are seen too. A run still open at the right end is not reported.
    for (int x = X0 - 300; x < X0 + 900; ++x) {
        if (canvas.getPixel(x, y) != kWhite) {
            ++run;
            continue;
        }
        // A run that ended just before x covers x − run to x − 1. Example: pixels 124 to 126, with
        // x = 127 and run 3, give the centre 127 − 1 − 1 = 125.
        if (run > 0) centres.push_back(x - 1 - run / 2);
        run = 0;
    }
    return centres;
}

// Gives each test a started window together with the app and host used below.
class PhaseDrawing : public testing::Test, protected testing_support::OrvaneWindow {
protected:
    // Points of the given phases (period 1, epoch kEpoch) all at magnitude 12.5 in a range 12.0 .. 13.1.
    void LoadPhases(const std::vector<double>& phases, std::vector<float> mags = {}) {
        std::vector<double> jd;
        // Each point lies three cycles after the previous one, so with period 1 every point keeps
        // its own phase.
        for (std::size_t i = 0; i < phases.size(); ++i) jd.push_back(kEpoch + 3 * i + phases[i]);
        if (mags.empty()) mags.assign(phases.size(), 12.5f);
        LoadCurve(view(), jd, mags);
        view().m_fMagMin = 12.0f;
        view().m_fMagMax = 13.0f; // bottom 13.1, top 12.0
        view().m_dEpoch = kEpoch;
        view().m_dPeriod = 1.0;
        view().m_bPhaseView = 1;
        view().m_bLightCurveView = 0;
    }
    // Magnitude 13.1 maps to the bottom, Y0 + 500, and 12.0 to the top, Y0. Example: 12.5 gives
    // (0.6 × 500 / 1.1) = 272, so the row is Y0 + 228.
    static int RowOf(float mag) { return Y0 + 500 - static_cast<int>((13.1 - mag) * 500 / (13.1 - 12.0)); }
};

TEST_F(PhaseDrawing, PointsSitAtTheirPhaseWithRepetitionAndMirror) {
    struct Case {
        const char* what;
        int cycles;
        int mirror;
        double phase;
        std::vector<int> columns;
    };
    // Mirrored, phase 0.875 shows at 0.875 × 500 = 437 and at 2 − 0.875 = 1.125 of 500 = 562.
    // Unmirrored, its repetition at 1.8125 × 500 = 906 falls outside the box.
    const Case cases[] = {
        {"k 1, phase 0.25: main and repeated", 1, 0, 0.25, {X0 + 125, X0 + 625}},
        {"k 1, phase 0.8125: its repetition lies beyond the box", 1, 0, 0.8125, {X0 + 406}},
        {"k 2, phase 0.25: only repeated", 2, 0, 0.25, {X0 + 750}},
        {"k 1 mirrored, phase 0.875", 1, 1, 0.875, {X0 + 437, X0 + 562}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two points: the one looked at and the last one, which must be drawn too.
        LoadPhases({c.phase, c.phase});
        view().m_nPhaseCycles = c.cycles;
        view().m_bMirror = c.mirror;
        const RecordingCanvas canvas = Paint(view());
        std::vector<int> columns = MarkColumns(canvas, RowOf(12.5f));
        EXPECT_EQ(columns, c.columns);
    }
}

TEST_F(PhaseDrawing, TheLastIndexAndAReversedRangeAreDrawnAndSwitchedOffPointsNot) {
    LoadPhases({0.1, 0.3, 0.5}, {12.2f, 12.5f, 12.8f});
    // Point 2 is the last loaded point: 0.5 × 500 = X0 + 250.
    EXPECT_NE(Paint(view()).getPixel(X0 + 250, RowOf(12.8f)), kWhite); // index m_iJDmax
    view().m_iJDmin = 2;
    view().m_iJDmax = 0; // reversed: all loaded points
    const RecordingCanvas reversed = Paint(view());
    // Phases 0.1, 0.3 and 0.5 give 50, 150 and 250 units right of X0.
    for (auto [x, mag] : {std::pair{X0 + 50, 12.2f}, {X0 + 150, 12.5f}, {X0 + 250, 12.8f}})
        EXPECT_NE(reversed.getPixel(x, RowOf(mag)), kWhite) << x;
    // A negative time marks a point as switched off.
    view().m_dJD[1] = -view().m_dJD[1];
    // The switched-off point leaves its place white.
    EXPECT_EQ(Paint(view()).getPixel(X0 + 150, RowOf(12.5f)), kWhite);
}

TEST_F(PhaseDrawing, CycleTextsAndTheMiddleEpochFollowTheObservedSpan) {
    LoadPhases({0.0, 0.6});
    view().m_dJDmin = kEpoch;
    // The observed span of 10.6 is written as whole periods: "10 Perioden".
    view().m_dJDmax = kEpoch + 10.6; // 10.6 periods
    view().m_nExtremaMin = 1;
    view().m_nHJD = -1;
    const RecordingCanvas canvas = Paint(view());
    const auto* cycles = canvas.findText("Beobachtungszeitraum");
    ASSERT_NE(cycles, nullptr);
    EXPECT_NE(cycles->text.find("10 Perioden"), std::string::npos);
    // The middle of the span is kEpoch + 5.3, and the drawn value is the whole cycle 5 after the
    // epoch.
    EXPECT_EQ(view().m_dDrawnValue, kEpoch + 5.0);
    // An undetermined time base leaves the timing line empty.
    for (const auto* text : canvas.texts()) EXPECT_FALSE(text->logical[0] == (platform::Point{120, 700})) << text->text;
}

TEST_F(PhaseDrawing, AFoldOfPartialCurvesWritesNoResultsBeforeItsFirstPoint) {
    LoadPhases({0.0, 0.6, 0.3});
    view().m_nExtremaMin = 1;
    view().m_nHJD = 0;
    view().m_dJDMinimum = kEpoch + 3.6;
    // The heliocentric minimum time kEpoch + 3.604 is the value that appears as HJD further down.
    view().m_dJDMinimumHel = kEpoch + 3.604;
    // The part-fold command asks before it empties the loaded curve; the answer yes lets it go on.
    host.answerMessage("Die geladene Lichtkurve (3 Messwerte) wird geleert", "View Convolution (new)", platform::IDYES);
    ASSERT_TRUE(app.routeCommand(kViewPartFold));
    // No points are left after the curve is emptied.
    EXPECT_EQ(view().m_nPointsRead, 0);
    RecordingCanvas canvas = Paint(view());
    EXPECT_NE(canvas.findText("Keine Messpunkte im gewählten Teil"), nullptr);
    EXPECT_EQ(canvas.findText("Beobachtungszeitraum"), nullptr);
    EXPECT_EQ(canvas.findText("Minimum in der Mitte"), nullptr);
    EXPECT_EQ(canvas.findText("HJD ="), nullptr);

    // The first partial curve brings its interval and the timing back.
    LoadPhases({0.0, 0.6, 0.3});
    canvas = Paint(view());
    EXPECT_EQ(canvas.findText("Keine Messpunkte"), nullptr);
    EXPECT_NE(canvas.findText("Beobachtungszeitraum"), nullptr);
    // Both times are written with four decimals: 2460000.5 + 3.604 and 2460000.5 + 3.6.
    EXPECT_NE(canvas.findText("HJD = 2460004.1040 (JD = 2460004.1000)"), nullptr);
}

TEST_F(PhaseDrawing, UnusablePeriodOrRangeDrawsNoPointsButTheFrame) {
    struct Case {
        const char* what;
        double period;
        int fixed;
        float top, bottom;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A period of zero, a negative one and an infinite one give no phases; a fixed range whose top
    // equals its bottom has no height.
    const Case cases[] = {
        {"period 0", 0.0, 0, 0, 0},
        {"negative period", -2.0, 0, 0, 0},
        {"infinite period", inf, 0, 0, 0},
        {"fixed range of width 0", 1.0, 1, 12.5f, 12.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadPhases({0.2, 0.4});
        view().m_dPeriod = c.period;
        view().m_bFixedMagRange = c.fixed;
        if (c.fixed) {
            view().m_fPlotMagTop = c.top;
            view().m_fPlotMagBottom = c.bottom;
        }
        const RecordingCanvas canvas = Paint(view());
        // The frame rectangle is drawn in every case.
        EXPECT_FALSE(canvas.ofKind(Kind::Rectangle).empty());
        if (c.fixed) {
            // The zero-width fixed range was widened so that bottom lies below top.
            EXPECT_GT(view().m_fPlotMagBottom, view().m_fPlotMagTop); // widened
        } else {
            // No point marks and no cycle text with an unusable period.
            EXPECT_TRUE(canvas.ofKind(Kind::Pixel).empty());
            EXPECT_EQ(canvas.findText("Perioden"), nullptr);
        }
    }
}

TEST_F(PhaseDrawing, ColouredFoldWritesEachFileNameOnceInItsColour) {
    LoadPhases({0.1, 0.2, 0.3, 0.4});
    view().m_nDataSet = 2;
    // Points 2 and 3 belong to set 1, points 0 and 1 to set 0.
    view().m_nPointDataSet[2] = view().m_nPointDataSet[3] = 1;
    view().m_strDataFile[0] = "first.txt";
    view().m_strDataFile[1] = "second.txt";
    view().m_bColouredFold = 1;
    const RecordingCanvas canvas = Paint(view());
    int firstCount = 0;
    // A set's name is written once, however many points the set has.
    for (const auto* text : canvas.texts()) firstCount += text->text == "first.txt";
    EXPECT_EQ(firstCount, 1);
    const auto* first = canvas.findText("first.txt");
    const auto* second = canvas.findText("second.txt");
    ASSERT_TRUE(first && second);
    // The names are listed at X0 + 850, 18 units apart.
    EXPECT_EQ(first->logical[0], (platform::Point{X0 + 850, 50}));
    EXPECT_EQ(second->logical[0], (platform::Point{X0 + 850, 68}));
    // The colour of each set's last point: set 0 ends at index 1, set 1 at index 3 of 4.
    EXPECT_EQ(first->textColor, platform::rgb(0, 50, 255));
    EXPECT_EQ(second->textColor, platform::rgb(127, 150, 127));
}

TEST_F(PhaseDrawing, CompStarsNoteIsWrittenOnEveryPaint) {
    LoadPhases({0.1, 0.2});
    // Stars 1 and 2 are the comparison stars named in the note; entry 0 is not listed.
    view().m_nStars = 3;
    std::snprintf(view().m_szStarNames[1], kStarNameSize, "C1");
    std::snprintf(view().m_szStarNames[2], kStarNameSize, "C2");
    view().m_fCompMagV[1] = 11.234f;
    view().m_fCompMagV[2] = 0;
    const RecordingCanvas canvas = Paint(view());
    // The magnitude has two decimals, 11.234 giving 11.23, and a magnitude of 0 gives the name
    // followed only by a blank.
    EXPECT_EQ(view().m_strMiniMaxNote1, "CompStars:C1(11.23)  C2 ");
    EXPECT_NE(canvas.findText("CompStars:C1"), nullptr);
    // Written on every paint, together with the note.
    EXPECT_NE(canvas.findText("light curve made with orvane"), nullptr);
}

TEST_F(PhaseDrawing, SmoothingTakesTheTimesOfSwitchedOffNeighboursAsMeasured) {
    // Seven points at phase 0.5 of consecutive cycles, the third switched off: smoothing over five keeps
    // every drawn point at phase 0.5 (main mark and repetition).
    LoadPhases({0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    // Consecutive cycles, each at phase 0.5.
    for (int i = 0; i < 7; ++i) view().m_dJD[i] = kEpoch + i + 0.5;
    view().m_dJD[2] = -view().m_dJD[2];
    view().m_nSmoothHalf = 5;
    const RecordingCanvas canvas = Paint(view());
    // 0.5 × 500 = X0 + 250 for the mark and 1.5 × 500 = X0 + 750 for its repetition.
    EXPECT_EQ(MarkColumns(canvas, RowOf(12.5f)), (std::vector<int>{X0 + 250, X0 + 750}));
}

// ---- search panels ----

class SearchPanels : public PhaseDrawing {
protected:
    // The search panel begins at left and is 400 units wide, one unit per entry, so entry i ends
    // at left + i. Vertical lines such as axes are dropped.
    std::vector<const RecordingCanvas::Record*> CurveLines(const RecordingCanvas& canvas, int left) {
        std::vector<const RecordingCanvas::Record*> lines;
        for (const auto* line : canvas.ofKind(Kind::Line))
            if (line->logical[1].x >= left && line->logical[1].x < left + 400 &&
                line->logical[0].x != line->logical[1].x)
                lines.push_back(line);
        return lines;
    }
};

TEST_F(SearchPanels, PeriodPanelScalesToTheLargestFiniteResidual) {
    struct Case {
        const char* what;
        double fill;
        double special; // entry 7
        int yOfEntry3;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The panel's curve runs between 700 at the bottom and 100 at the top, so its height is 600.
    // With every entry at 0.5, entry 3 lies at the top even though entry 7 holds 100.
    const Case cases[] = {
        {"all zero: the curve runs along 700", 0.0, 0.0, 700},
        {"a residual of 100 does not set the scale", 0.5, 100.0, 700 - 600},
        {"a residual that is not a number is left out", 0.5, nan, 700 - 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadPhases({0.1, 0.2});
        for (int i = 0; i < 400; ++i) view().m_dSearchResidual[i] = c.fill;
        view().m_dSearchResidual[7] = c.special;
        view().m_bSearchPanel = 1;
        view().m_bColouredFold = 0;
        view().m_dPeriodFrom = 0.2;
        view().m_dPeriodTo = 0.6;
        const RecordingCanvas canvas = Paint(view());
        const auto lines = CurveLines(canvas, 1100);
        ASSERT_FALSE(lines.empty());
        for (const auto* line : lines)
            if (line->logical[1].x == 1103) {
                EXPECT_EQ(line->logical[1].y, c.yOfEntry3);
            }
        bool drawsSeven = false;
        for (const auto* line : lines) drawsSeven |= line->logical[1].x == 1107;
        // An entry that is not a number gets no line ending at its x.
        EXPECT_EQ(drawsSeven, !std::isnan(c.special));
        EXPECT_NE(canvas.findText("Periodensuche    Anzeige"), nullptr);
        // A quarter of the range 0.2 to 0.6 is 0.2 + 0.1 = 0.3.
        EXPECT_NE(canvas.findText("0.3000"), nullptr); // the axis label of a quarter of the range
    }
    // After a search the coloured fold hides the panel.
    view().m_bColouredFold = 1;
    // The coloured fold hides the search panel, so its title disappears.
    EXPECT_EQ(Paint(view()).findText("Periodensuche    Anzeige"), nullptr);
}

// With several files read and the period search shown, no text of the phase view covers another: the file list
// keeps to the lines above the panel's title.
TEST_F(SearchPanels, NoTextOfThePhaseViewCoversAnother) {
    LoadPhases({0.1, 0.2, 0.3, 0.4});
    view().m_nDataSet = 3;
    for (int d = 0; d < 3; ++d) view().m_strDataFile[d] = "Result_" + std::to_string(d) + ".txt";
    // Residuals that vary, so the panel draws a real curve under the file list.
    for (int i = 0; i < 400; ++i) view().m_dSearchResidual[i] = 0.1 + 0.05 * std::sin(i / 20.0);
    view().m_bSearchPanel = 1;
    view().m_dPeriodFrom = 0.2;
    view().m_dPeriodTo = 0.6;
    RecordingCanvas canvas = Paint(view());
    // OverlappingTexts returns the texts that cover one another, and none are expected.
    EXPECT_EQ(testing_support::OverlappingTexts(canvas), std::vector<std::string>{});
    // The file list still starts with the first file while the panel is shown.
    EXPECT_NE(canvas.findText("Result_0.txt"), nullptr);
    // Without the panel every file has its line.
    view().m_bSearchPanel = 0;
    canvas = Paint(view());
    EXPECT_NE(canvas.findText("Result_2.txt"), nullptr);
    EXPECT_EQ(testing_support::OverlappingTexts(canvas), std::vector<std::string>{});
}

TEST_F(SearchPanels, BlazhkoMagnitudePanelSkipsEntryZeroAndStartsAtTheCorner) {
    LoadPhases({0.1, 0.2});
    // Entries cycle through 1 to 5, so the largest value taken is 5.
    for (int i = 0; i < 400; ++i) view().m_dSearchResidual[i] = 1.0 + (i % 5);
    view().m_dSearchResidual[0] = 1e6; // would set the scale if it were taken
    view().m_nBlazhkoMode = 10;
    const RecordingCanvas canvas = Paint(view());
    const auto lines = CurveLines(canvas, 1100);
    ASSERT_FALSE(lines.empty());
    // The first line starts at the panel's top-left corner, (1100, 100).
    EXPECT_EQ(lines.front()->logical[0], (platform::Point{1100, 100}));
    EXPECT_EQ(lines.front()->logical[1].x, 1101);
    // Entry 1 holds 2.0 on a scale of 5.0: 700 − 2 × 600 / 5 = 460.
    EXPECT_EQ(lines.front()->logical[1].y, 700 - static_cast<int>(2.0 * 600 / 5.0));
    EXPECT_NE(canvas.findText("Beste Blazhko-Periode mag"), nullptr);
}

// ---- the Fourier curve over the light curve ----

TEST_F(PhaseDrawing, FourierCurveAndItsDerivativesJoinOneHundredSamples) {
    std::vector<double> jd;
    std::vector<float> mag;
    for (int i = 0; i < 120; ++i) {
        // 120 points over two days, shaped as a sine with period 0.7 and amplitude 0.2.
        jd.push_back(kEpoch + 2.0 * i / 119);
        mag.push_back(static_cast<float>(12.3 + 0.2 * std::sin(2 * M_PI * 2.0 * i / 119 / 0.7)));
    }
    LoadCurve(view(), jd, mag);
    view().m_bLightCurveView = 1;
    view().m_bPhaseView = 0;
    view().m_dFourierPeriod = 0.7;
    // A fit of order 2 to the loaded curve, for the modes drawn below.
    view().FitFourierLeastSquares(2);
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        // Mode 1 draws only the curve; mode 2 adds the two derivative curves.
        view().m_nFourierMode = mode;
        const RecordingCanvas canvas = Paint(view());
        const int plotLeft = view().m_nPlotLeft, plotTop = view().m_nPlotTop;
        // Curve segments are 8 units wide and end on multiples of 8 from the plot's left edge.
        auto samples = [&](const platform::Pen& pen) {
            std::vector<const RecordingCanvas::Record*> found;
            for (const auto* line : canvas.ofKind(Kind::Line))
                if (line->pen == pen && (line->logical[1].x - plotLeft) % 8 == 0 &&
                    line->logical[1].x - line->logical[0].x == 8)
                    found.push_back(line);
            return found;
        };
        const auto curve = samples(LightCurveKit().blackThin);
        // 99 segments join 100 samples, starting at plotLeft.
        ASSERT_EQ(curve.size(), 99u);
        EXPECT_EQ(curve.front()->logical[0].x, plotLeft);
        for (const auto* line : curve) {
            EXPECT_GE(line->logical[1].y, plotTop);
            // The curve stays within the 500-unit plot height.
            EXPECT_LE(line->logical[1].y, plotTop + 500);
        }
        for (const platform::Pen* pen : {&LightCurveKit().redThin, &LightCurveKit().darkBlueThin}) {
            const auto derivative = samples(*pen);
            EXPECT_EQ(derivative.size(), mode == 2 ? 99u : 0u);
            int largest = 0;
            for (const auto* line : derivative)
                largest = std::max(largest, std::abs(line->logical[1].y - (plotTop + 250)));
            if (mode == 2) {
                EXPECT_LE(largest, 251);
                EXPECT_GE(largest, 200); // the largest derivative reaches about 250 pixels
            }
        }
    }
}

} // namespace
