#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvane/workspace/plot_clip.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"
#include "tests/support/text_boxes.h"

using namespace orvane;

using platform::Point;
using platform::RecordingCanvas;
using testing_support::OrvaneWindow;
using Kind = RecordingCanvas::Kind;
using Record = RecordingCanvas::Record;

namespace {

constexpr int X0 = 250, Y0 = 10;
const DrawingKit& kit = LightCurveKit();

RecordingCanvas paint(CPeriodView& view) {
    RecordingCanvas canvas;
    view.prepareCanvas(canvas);
    view.OnDraw(canvas);
    return canvas;
}

const Record* textEqualTo(const RecordingCanvas& canvas, const std::string& text) {
    for (const auto* t : canvas.texts())
        if (t->text == text) return t;
    return nullptr;
}

std::vector<const Record*> rectanglesWith(const RecordingCanvas& canvas, const platform::Pen& pen) {
    std::vector<const Record*> found;
    for (const auto* r : canvas.ofKind(Kind::Rectangle))
        if (r->pen == pen) found.push_back(r);
    return found;
}

// A light curve over one day from JD 2459000 at 10 mag + 0.1 mag per point, shown over that day with the
// magnitude range 10 to 12 (y = Y0 + 250 * (m - 10)), comparison star 1 at 12 mag with mean 12.
void loadCurve(CPeriodView& v, int points) {
    for (int i = 0; i < points; ++i) {
        v.m_dJD[i] = 2459000.0 + static_cast<double>(i) / points;
        v.m_fMag[i] = 10.0f + 0.1f * static_cast<float>(i % 20);
        v.m_fStarMag[1][i] = 12.0f;
    }
    v.m_fStarAvg[1] = 12.0f;
    v.m_nPoints = points;
    v.m_nStars = 2;
    v.m_dJDmin = v.m_dEpoch = 2459000.0;
    v.m_dJDmax = 2459001.0;
    v.m_dPeriod = 1.0;
    v.m_bFixedMagRange = 1;
    v.m_fPlotMagTop = 10.0f;
    v.m_fPlotMagBottom = 12.0f;
}

int xOf(double t) { return X0 + static_cast<int>(800 * (t - 2459000.0)); }
int yOf(double mag) { return Y0 + 500 - static_cast<int>((12.0 - mag) * 250); }

} // namespace

TEST(LightCurvePoints, OneChannelPointsWithTheirStripSquaresAndTheFileLegend) {
    for (int size : {1, 2}) {
        SCOPED_TRACE(size);
        OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        loadCurve(v, 4);
        v.m_nPointSize = size;
        v.m_dJD[2] = -v.m_dJD[2];   // switched off: not drawn
        v.m_fStarMag[1][3] = 12.1f; // 0.1 mag fainter than its mean
        v.m_dJDmax = 2459000.75;    // the last point lies on the edge of the interval: drawn
        v.m_strDataFile[0] = "/home/obs/" + std::string(45, 'a') + "-tail";
        v.m_nPointDataSet[3] = 1;
        v.m_strDataFile[1] = "C:\\Daten\\second.txt";
        const RecordingCanvas canvas = paint(v);

        std::vector<std::vector<Point>> points, strip;
        for (const auto* r : rectanglesWith(canvas, kit.darkGreenThick))
            (r->logical[0].y < Y0 + 600 ? points : strip).push_back(r->logical);
        const std::vector<int> drawn = {0, 1, 3};
        ASSERT_EQ(points.size(), drawn.size());
        ASSERT_EQ(strip.size(), drawn.size());
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            const int i = drawn[k];
            const int x = xOf(2459000.0 + i / 4.0), y = yOf(v.m_fMag[i]);
            EXPECT_EQ(points[k], (std::vector<Point>{{x - size, y - size}, {x + size, y + size}})) << i;
        }
        // The strip's zero line is the star's mean; 0.1 mag is a twentieth of the box height.
        EXPECT_EQ(strip[0][0].y, Y0 + 860 - size);
        EXPECT_EQ(strip[2][0].y, Y0 + 860 - 25 - size);

        std::vector<const Record*> legend;
        for (const auto* t : canvas.texts())
            if (t->logical[0].x == 1450) legend.push_back(t);
        ASSERT_EQ(legend.size(), 2u);
        EXPECT_EQ(legend[0]->text, std::string(40, 'a'));
        EXPECT_EQ(legend[0]->logical[0].y, 10);
        EXPECT_EQ(legend[1]->text, "second.txt");
        EXPECT_EQ(legend[1]->logical[0].y, 25);
    }
}

TEST(LightCurvePoints, ThreeChannelsColourIndicesAndTwoColouredFiles) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    loadCurve(v, 2);
    v.m_bThreeColours = 1;
    v.m_bChannelV = v.m_bChannelR = 1;
    v.m_bShowBV = 1;
    for (int i = 0; i < 2; ++i) {
        v.m_fMagB[i] = v.m_fMag[i] + 0.5f; // B-V 0.5 at both points: each index equals its mean
        v.m_fMagR[i] = v.m_fMag[i] - 0.3f;
    }
    v.m_fMagR[1] = 99.0f; // missing: not drawn
    RecordingCanvas canvas = paint(v);
    EXPECT_FLOAT_EQ(v.m_fMeanBV, 0.5f);
    ASSERT_NE(canvas.findText("<<  0.50 B-V"), nullptr);
    EXPECT_EQ(canvas.findText("<<  0.50 B-V")->logical[0], (Point{1060, Y0 + 166}));
    EXPECT_EQ(canvas.findText("V-R"), nullptr);

    const auto green = rectanglesWith(canvas, kit.darkGreenThick);
    const auto red = rectanglesWith(canvas, kit.lightRedThick);
    const auto blue = rectanglesWith(canvas, kit.lightBlueThick);
    EXPECT_EQ(green.size(), 2u + 2u); // V points and their strip squares
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0]->logical[0], (Point{xOf(2459000.0) - 1, yOf(9.7) - 1}));
    // B-V marks, flat, a third of the box below its top when the index equals its mean.
    ASSERT_EQ(blue.size(), 2u);
    EXPECT_EQ(blue[0]->logical,
              (std::vector<Point>{{xOf(2459000.0) - 1, Y0 + 167 - 1}, {xOf(2459000.0) + 1, Y0 + 168}}));

    // One channel, two files folded in colour: each point gets a second square, blue then red.
    OrvaneWindow second;
    CPeriodView& w = second.view();
    loadCurve(w, 4);
    w.m_bColouredFold = 1;
    w.m_nDataSet = 2;
    canvas = paint(w);
    const auto firstHalf = rectanglesWith(canvas, kit.lightBlueThick);
    const auto secondHalf = rectanglesWith(canvas, kit.lightRedThick);
    ASSERT_EQ(firstHalf.size(), 2u);
    ASSERT_EQ(secondHalf.size(), 2u);
    EXPECT_EQ(firstHalf[1]->logical[0].x, xOf(2459000.25) - 1);
    EXPECT_EQ(secondHalf[0]->logical[0].x, xOf(2459000.5) - 1);
}

TEST(LightCurvePoints, RunningMeanNearBothEndsAndAcrossSwitchedOffPoints) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    loadCurve(v, 10);
    v.m_bSmoothExtrema = 1;
    v.m_nSmoothHalf = 3;

    // Mean of point i: points i, i, i+1, i-1, i+2, i-2 until three are taken (the loop adds in pairs).
    auto meanPoint = [&](std::vector<int> used) {
        double t = 0, m = 0;
        for (int j : used) {
            t += v.m_dJD[j];
            m += v.m_fMag[j];
        }
        return Point{xOf(t / used.size()), yOf(m / used.size())};
    };
    RecordingCanvas canvas = paint(v);
    auto curve = [&] {
        std::vector<const Record*> lines;
        for (const auto* l : canvas.ofKind(Kind::Line))
            if (l->pen == kit.greenMedium) lines.push_back(l);
        return lines;
    };
    auto lines = curve();
    // Means of points 3 to 6: the curve starts at the 4th point and ends 3 before the last.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->logical[0], meanPoint({3, 3, 4, 2}));
    EXPECT_EQ(lines[2]->logical[1], meanPoint({6, 6, 7, 5}));

    // An interval behind the curve's first point: it starts at the first mean in the interval.
    v.m_dJDmin = 2459000.45;
    canvas = paint(v);
    lines = curve();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->logical[0], meanPoint({5, 5, 6, 4}));

    // Hardly any valid neighbours: the mean takes what there is and the paint ends.
    v.m_dJDmin = 2459000.0;
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8, 9}) v.m_dJD[i] = -v.m_dJD[i];
    v.m_nPoints = 7;
    canvas = paint(v);
    EXPECT_TRUE(curve().empty()); // a single mean: a start and no line
}

TEST(LightCurvePoints, TransparencyCurveSuperWaspCamerasAndTheStarMap) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    loadCurve(v, 3);
    v.m_dStarFluxSum[1] = 1000;
    v.m_dStarFlux[1][0] = 500;  // 50 %
    v.m_dStarFlux[1][1] = 1000; // not below the reference: no mark
    v.m_dStarFlux[1][2] = 250;
    v.m_nStarFlagA[0] = 400, v.m_nStarFlagB[0] = 300;
    v.m_nStarFlagA[1] = 100, v.m_nStarFlagB[1] = 50;
    v.m_nStarFlagA[2] = 900, v.m_nStarFlagB[2] = 900; // no third star column: not written
    RecordingCanvas canvas = paint(v);
    std::vector<Point> dark;
    for (const auto* p : canvas.ofKind(Kind::Pixel))
        if (p->color == platform::rgb(150, 0, 0)) dark.push_back(p->logical[0]);
    EXPECT_EQ(dark, (std::vector<Point>{{xOf(2459000.0), Y0 + 860},
                                        {xOf(2459000.0) - 1, Y0 + 860},
                                        {xOf(2459000.0 + 2.0 / 3), Y0 + 885},
                                        {xOf(2459000.0 + 2.0 / 3) - 1, Y0 + 885}}));

    // The map: the picture frame, the variable's mark, numbers of the stars read and the caption. Wider than the
    // room right of 1300, it moves left to end before column 1400, where the view's pictures (BMP, MiniMax PNG)
    // end; a number near the frame is moved in so that it does not cross it.
    const auto frame = rectanglesWith(canvas, kit.greyThin);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0]->logical, (std::vector<Point>{{1236, 700}, {1236 + 160 + 2, 702 - 120}}));
    const auto mark = rectanglesWith(canvas, kit.lightRedThick);
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(mark[0]->logical[0], (Point{1316, 640}));
    ASSERT_NE(textEqualTo(canvas, "1"), nullptr);
    EXPECT_EQ(textEqualTo(canvas, "1")->logical[0], (Point{1256, 700 - 1 - 15}));
    EXPECT_EQ(textEqualTo(canvas, "1")->font, kit.small);
    EXPECT_EQ(textEqualTo(canvas, "2"), nullptr);
    ASSERT_NE(canvas.findText("Pos. Vergleichssterne"), nullptr);

    // A star beyond the map gets no number; a variable far up in a large picture gives a map scaled down to
    // stay below the texts of the right-hand column.
    v.m_nStars = 3;
    canvas = paint(v);
    EXPECT_EQ(textEqualTo(canvas, "2"), nullptr);
    v.m_nStarFlagA[0] = 2000, v.m_nStarFlagB[0] = 1500;
    canvas = paint(v);
    const auto scaled = rectanglesWith(canvas, kit.greyThin);
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_GE(scaled[0]->logical[1].y, 570);
    EXPECT_LE(scaled[0]->logical[1].x, 1398);
    EXPECT_GE(scaled[0]->logical[0].x, 1070); // right of the texts of the left-hand part

    // A small picture with stars near its lower and right edges: every number and the V stay inside the frame,
    // and the caption ends before column 1400.
    const int stars[5][2] = {{150, 130}, {80, 180}, {230, 170}, {100, 60}, {298, 2}};
    v.m_nStars = 5;
    for (int s = 0; s < 5; ++s) v.m_nStarFlagA[s] = stars[s][0], v.m_nStarFlagB[s] = stars[s][1];
    canvas = paint(v);
    const auto small = rectanglesWith(canvas, kit.greyThin);
    ASSERT_EQ(small.size(), 1u);
    const platform::Rect inside{small[0]->logical[0].x + 1, small[0]->logical[1].y + 1, small[0]->logical[1].x - 1,
                                small[0]->logical[0].y - 1};
    int labels = 0;
    for (const testing_support::TextBox& t : testing_support::TextBoxes(canvas)) {
        if (t.text.size() != 1 || t.box.left <= 1060) continue; // not the strip's "0"
        ++labels;
        EXPECT_GE(t.box.left, inside.left) << t.text;
        EXPECT_GE(t.box.top, inside.top) << t.text;
        EXPECT_LE(t.box.right, inside.right) << t.text;
        EXPECT_LE(t.box.bottom, inside.bottom) << t.text;
    }
    EXPECT_EQ(labels, 5);
    for (const testing_support::TextBox& t : testing_support::TextBoxes(canvas)) {
        if (t.text == "Pos. Vergleichssterne") {
            EXPECT_LE(t.box.right, 1400);
        }
    }
    v.m_nStars = 2;

    // SuperWASP cameras: their pens, and the brush of the last filled camera stays for what follows.
    v.m_bSrcSwasp = 1;
    v.m_nCamera[0] = 148;
    v.m_nCamera[1] = 143;
    v.m_nCamera[2] = 150; // no such camera: no mark
    canvas = paint(v);
    const auto cam148 = rectanglesWith(canvas, kit.lightBlueThick);
    ASSERT_EQ(cam148.size(), 1u);
    EXPECT_EQ(cam148[0]->brush, kit.blueBrush);
    EXPECT_EQ(cam148[0]->logical[1].y - cam148[0]->logical[0].y, 2);
    const auto cam143 = rectanglesWith(canvas, kit.redThin);
    ASSERT_EQ(cam143.size(), 1u);
    EXPECT_EQ(cam143[0]->brush, kit.blueBrush);
}

TEST(LightCurvePoints, ExtremumMarkersOnTheShownChannel) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    loadCurve(v, 2);
    v.m_nExtremaMax = 1;
    v.m_nExtremaMin = 1;
    v.m_dJDMaximum = 2459000.25;
    v.m_dJDMaximumHel = 2459000.5;
    v.m_dJDMinimum = 2459000.75;
    v.m_fMaxMag[0] = 10.5f;
    v.m_fMinMag[0] = 11.5f;
    auto markers = [&](const RecordingCanvas& canvas) {
        std::vector<std::vector<Point>> found;
        for (const auto* l : canvas.ofKind(Kind::Line))
            if (l->pen == kit.blackThin) found.push_back(l->logical);
        return found;
    };
    auto found = markers(paint(v));
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], (std::vector<Point>{{450, Y0 + 10}, {450, Y0 + 500}}));
    EXPECT_EQ(found[1], (std::vector<Point>{{370, Y0 + 125}, {530, Y0 + 125}}));
    EXPECT_EQ(found[2][0].x, 850);
    EXPECT_EQ(found[3][0].y, Y0 + 375);

    v.m_nHJD = 1; // heliocentric times
    v.m_nExtremaMin = 0;
    found = markers(paint(v));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0][0].x, 650);

    // V and B shown, only V timed (the point and running-mean timings): the marker and the text are V's.
    v.m_bChannelB = 1;
    v.m_fMaxMag[1] = 0;
    const RecordingCanvas canvas = paint(v);
    found = markers(canvas);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1][0].y, Y0 + 125);
    EXPECT_NE(canvas.findText("magV:     10.500"), nullptr);
}

TEST(LightCurvePoints, PaintEndsOnHostileModels) {
    struct Case {
        const char* name;
        std::function<void(CPeriodView&)> spoil;
    };
    const Case cases[] = {
        {"infinite magnitude",
         [](CPeriodView& v) {
             v.m_fMag[1] = INFINITY;
             v.m_fMagMax = INFINITY;
             v.m_bFixedMagRange = 0;
         }},
        {"not a number",
         [](CPeriodView& v) {
             v.m_fMag[1] = NAN;
             v.m_fMagMin = NAN;
             v.m_dJD[2] = NAN;
             v.m_bFixedMagRange = 0;
         }},
        {"huge magnitudes",
         [](CPeriodView& v) {
             v.m_fMagMin = -1e30f;
             v.m_fMag[0] = -1e30f;
             v.m_bFixedMagRange = 0;
         }},
        {"all points off",
         [](CPeriodView& v) {
             for (int i = 0; i < v.m_nPoints; ++i) v.m_dJD[i] = -v.m_dJD[i];
         }},
        {"one point",
         [](CPeriodView& v) {
             v.m_nPoints = 1;
             v.m_dJDmax = v.m_dJDmin;
             v.m_dPeriod = 0;
             v.m_bSmoothExtrema = 1;
         }},
        {"empty range", [](CPeriodView& v) { v.m_fPlotMagBottom = v.m_fPlotMagTop; }},
        {"upside-down range", [](CPeriodView& v) { v.m_fPlotMagBottom = 5; }},
        {"no time span",
         [](CPeriodView& v) {
             v.m_dJDmin = NAN;
             v.m_dPeriod = -1;
             v.m_nExtremaMax = 1;
         }},
        {"indices out of range",
         [](CPeriodView& v) {
             v.m_nPoints = kMaxPoints + 7;
             v.m_iStar = 900;
             v.m_nPointDataSet[0] = -3;
             v.m_nPointDataSet[1] = 99;
             v.m_nStars = -2;
             v.m_bSmoothExtrema = 1;
             v.m_nSmoothHalf = 40000;
         }},
        {"fresh window",
         [](CPeriodView& v) {
             v.m_nPoints = 0;
             v.m_bFixedMagRange = 0;
             v.m_fMagMin = 17;
             v.m_fMagMax = -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        loadCurve(v, 5);
        v.m_dStarFluxSum[1] = 1;
        c.spoil(v);
        const RecordingCanvas canvas = paint(v);
        EXPECT_FALSE(canvas.records().empty());
        for (const Record& r : canvas.records())
            for (const Point& p : r.logical) EXPECT_LE(std::abs(p.y), 2000000) << c.name;
    }
}

TEST(LightCurvePoints, TheSampleResultFileIsReadAndDrawnWithoutAQuestion) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    const std::string sample = std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt";
    platform::copyText(v.m_szFilePath, sizeof v.m_szFilePath, sample);
    v.m_strDataFile[0] = sample;
    v.ReadResultFile();
    EXPECT_TRUE(orvane.messages().empty());
    EXPECT_EQ(v.m_nPoints, 400);
    EXPECT_EQ(v.m_nStars, 4);
    EXPECT_EQ(v.m_strStarName, "Cyg SynEA");
    EXPECT_NEAR(v.m_fMagMin, 11.45, 0.05); // out of eclipse
    EXPECT_NEAR(v.m_fMagMax, 12.45, 0.1);  // deepest primary minimum
    EXPECT_NEAR(v.m_dJDmax - v.m_dJDmin, 5.2, 0.1);

    const RecordingCanvas canvas = paint(v);
    EXPECT_EQ(rectanglesWith(canvas, kit.darkGreenThick).size(), 2u * 400); // points and strip squares
    EXPECT_NE(textEqualTo(canvas, "Result_Cyg_SynEA_2024-08-10.txt"), nullptr);
    EXPECT_NE(textEqualTo(canvas, "Pos. Vergleichssterne"), nullptr);
}

TEST(LightCurvePoints, CurvesAndMarkersStayInsideThePlotBox) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    loadCurve(v, 20);
    // A fit with large coefficients swings far above and below the box; its derivatives too.
    v.m_nFourierMode = 2;
    v.m_nFourierOrder = 10;
    v.m_dFourierPeriod = 0.3;
    v.m_dFourierA[0] = 11.0;
    for (int k = 1; k <= 10; ++k) v.m_dFourierA[k] = v.m_dFourierB[k] = 3.0 / k;
    v.m_fMaxDeriv1 = v.m_fMaxDeriv2 = 1.0f;
    // A maximum timed beside the shown interval, a minimum near its right edge, a running mean.
    v.m_nExtremaMax = v.m_nExtremaMin = 1;
    v.m_dJDMaximum = 2458999.5;
    v.m_dJDMinimum = 2459000.99;
    v.m_fMaxMag[0] = 10.5f;
    v.m_fMinMag[0] = 13.0f;
    v.m_bSmoothExtrema = 1;
    v.m_nSmoothHalf = 2;
    for (int i = 0; i < 20; ++i) v.m_fMag[i] = i % 2 ? 8.0f : 14.0f;
    const RecordingCanvas canvas = paint(v);

    const platform::Rect box{X0, Y0, X0 + 800, Y0 + 500};
    const auto inside = [&](Point p) {
        return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
    };
    int curveLines = 0;
    for (const auto* line : canvas.ofKind(Kind::Line)) {
        // The derivatives' zero lines run beyond the box by design, as the grid lines reach into the labels.
        const bool zeroLine = line->logical[0].y == Y0 + 250 && line->logical[1].y == Y0 + 250;
        if (line->pen == kit.greyThin || zeroLine) continue;
        ++curveLines;
        for (Point p : line->logical) EXPECT_TRUE(inside(p)) << p.x << "," << p.y;
    }
    EXPECT_GT(curveLines, 50); // the curves are drawn where they lie in the box
}

TEST(LightCurvePoints, ClipSegmentKeepsThePartInsideTheBox) {
    const platform::Rect box{0, 0, 100, 50};
    struct Case {
        Point a, b;
        bool hits;
        Point from, to;
    };
    const Case cases[] = {
        {{10, 10}, {20, 20}, true, {10, 10}, {20, 20}},     // inside: unchanged
        {{-50, 25}, {150, 25}, true, {0, 25}, {100, 25}},   // across
        {{50, -1000}, {50, 1000}, true, {50, 0}, {50, 50}}, // steep
        {{-10, -10}, {-1, 60}, false, {}, {}},              // beside
        {{0, 100}, {100, 60}, false, {}, {}},               // below
        {{50, 25}, {250, 125}, true, {50, 25}, {100, 50}},  // leaves through the corner
    };
    for (const Case& c : cases) {
        const auto part = ClipSegment(box, c.a, c.b);
        ASSERT_EQ(part.has_value(), c.hits) << c.a.x << "," << c.a.y;
        if (!part) continue;
        EXPECT_EQ(part->first, c.from);
        EXPECT_EQ(part->second, c.to);
    }
}
