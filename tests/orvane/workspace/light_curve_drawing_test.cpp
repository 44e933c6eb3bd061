/*
 * Tests how the light-curve view paints by recording every canvas call and checking the geometry
 * and text that come out: the magnitude range and grid, the time-axis ticks and labels, scrolling,
 * the restoring of the canvas's selected objects, and the date and clock text helpers. Each test
 * builds a fresh OrvaneWindow, sets fields on its view directly, paints through paint(), then
 * filters the recorded lines and texts by pen, font and position using the helpers in the
 * anonymous namespace. Positions are compared against X0 and Y0, the logical top-left corner of
 * the plot box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

using platform::RecordingCanvas;
using testing_support::OrvaneWindow;
using Kind = RecordingCanvas::Kind;

namespace {

// Logical top-left of the plot box, which is 800 wide and 500 high. The strip box below it spans
// Y0 + 810 to Y0 + 910.
constexpr int X0 = 250, Y0 = 10;

// The canvas is prepared before OnDraw, and the recording is returned so callers can filter it by
// kind, pen or font.
RecordingCanvas paint(CPeriodView& view) {
    RecordingCanvas canvas;
    view.prepareCanvas(canvas);
    view.OnDraw(canvas);
    return canvas;
}

// Lines drawn with a pen, as logical start and end points.
std::vector<const RecordingCanvas::Record*> linesWith(const RecordingCanvas& canvas, const platform::Pen& pen) {
    // Matches keep the canvas's drawing order, so callers may index the first or last line drawn
    // with the pen.
    std::vector<const RecordingCanvas::Record*> found;
    for (const auto* record : canvas.ofKind(Kind::Line))
        if (record->pen == pen) found.push_back(record);
    return found;
}

// The magnitude grid: y of the horizontal grey lines that start left of the box, and the labels beside it.
struct Grid {
    std::vector<int> lineYs;
    std::vector<std::pair<int, std::string>> labels; // y, text
};

Grid gridOf(const RecordingCanvas& canvas) {
    Grid grid;
    // A default LightCurveKit supplies the same thin grey pen the view draws grid lines and ticks
    // with.
    for (const auto* line : linesWith(canvas, LightCurveKit().greyThin)) {
        const platform::Point a = line->logical[0];
        // Grid lines start 2 pixels left of the box. The one at Y0 + 860, in the middle of the
        // strip box, is left out because it is no magnitude grid line.
        if (a.x == X0 - 2 && a.y != Y0 + 860) grid.lineYs.push_back(a.y);
    }
    // Magnitude labels start 50 to 90 pixels left of the box and above Y0 + 500, which keeps out
    // the time-axis labels at Y0 + 610.
    for (const auto* text : canvas.texts())
        if (text->logical[0].x <= X0 - 50 && text->logical[0].x >= X0 - 90 && text->logical[0].y < Y0 + 500)
            grid.labels.emplace_back(text->logical[0].y, text->text);
    return grid;
}

} // namespace

TEST(LightCurveDrawing, MagnitudeRangeAndGridStepFollowTheShownChannels) {
    struct Case {
        const char* name;
        float vMin, vMax;
        int fixed;         // with a fixed range, top and bottom below are the settings dialog's
        float top, bottom; // expected plotted range
        int stepPixels;    // grid step in pixels
        const char* secondLabel;
    };
    // Each step is a round magnitude step mapped onto the 500-pixel box. For "2 mag", 10 to 12
    // gives 0.2 mag per 50 pixels, so the second label reads 10.20. For "rounded outward", 10.23
    // to 10.42 gives 0.01 mag per about 26 pixels.
    const Case cases[] = {
        {"2 mag", 10.0f, 12.0f, 0, 10.0f, 12.0f, 50, "10.20"},
        {"0.02 mag", 10.0f, 10.015f, 0, 10.0f, 10.02f, 25, "10.001"},
        {"rounded outward", 10.234f, 10.411f, 0, 10.23f, 10.42f, 26, "10.24"},
        {"over half a magnitude to tenths", 9.87f, 10.51f, 0, 9.8f, 10.6f, 62, " 9.90"},
        {"fixed range", 10.0f, 12.0f, 1, 8.5f, 9.0f, 100, " 8.60"},
        {"below 0.0005", 10.0f, 10.0f, 0, 9.999f, 10.001f, 250, "10.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        v.m_fMagMin = c.vMin;
        v.m_fMagMax = c.vMax;
        v.m_bFixedMagRange = c.fixed;
        // Only with a fixed range are the plotted bounds set beforehand; otherwise OnDraw derives
        // them from the channel range.
        if (c.fixed) {
            v.m_fPlotMagTop = c.top;
            v.m_fPlotMagBottom = c.bottom;
        }
        // Painting writes the plotted range back into m_fPlotMagTop and m_fPlotMagBottom, which
        // the next two checks read.
        const Grid grid = gridOf(paint(v));
        EXPECT_NEAR(v.m_fPlotMagTop, c.top, 1e-5);
        EXPECT_NEAR(v.m_fPlotMagBottom, c.bottom, 1e-5);
        ASSERT_GE(grid.lineYs.size(), 2u);
        // The first grid line lies one step below the top edge, because the top edge itself is no
        // grid line.
        EXPECT_NEAR(grid.lineYs[0], Y0 + c.stepPixels, 1);
        EXPECT_NEAR(grid.lineYs[1] - grid.lineYs[0], c.stepPixels, 1);
        EXPECT_LE(grid.lineYs.back(), Y0 + 500);
        ASSERT_GE(grid.labels.size(), 2u);
        // The first label sits 8 pixels above the top edge, so it belongs to the top edge and not
        // to a grid line.
        EXPECT_EQ(grid.labels[0].first, Y0 - 8);
        EXPECT_EQ(grid.labels[1].second, c.secondLabel);
        // A label at the top edge and one at each line, but none at the bottom edge, where the first date
        // label of the time axis ends.
        const auto labelled =
            std::count_if(grid.lineYs.begin(), grid.lineYs.end(), [](int y) { return y <= Y0 + 490; });
        // Lines within 10 pixels of the bottom edge get no label, so the count is the lines down
        // to Y0 + 490 plus the top-edge label.
        EXPECT_EQ(grid.labels.size(), static_cast<std::size_t>(labelled) + 1);
        EXPECT_LT(grid.labels.back().first, Y0 + 500 - 8);
    }
}

TEST(LightCurveDrawing, NoTwoMagnitudeLabelsAreEqualOrOverlap) {
    // Ranges from 0.004 to 4 magnitudes, including ones whose label steps need a third decimal.
    const std::pair<float, float> ranges[] = {{11.20f, 11.23f}, {10.0f, 10.015f}, {10.0f, 10.004f},
                                              {10.0f, 10.2f},   {9.0f, 13.0f},    {11.0f, 11.06f}};
    for (const auto& [low, high] : ranges) {
        SCOPED_TRACE(high - low);
        OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        v.m_fMagMin = low;
        v.m_fMagMax = high;
        const Grid grid = gridOf(paint(v));
        ASSERT_GE(grid.labels.size(), 2u);
        for (std::size_t i = 1; i < grid.labels.size(); ++i) {
            EXPECT_NE(grid.labels[i].second, grid.labels[i - 1].second);
            EXPECT_GE(grid.labels[i].first - grid.labels[i - 1].first, 20); // a font height apart
        }
    }
    // Steps of 0.01 and coarser get two decimals, and 0.004 and finer get three, as the 10.001
    // label of the 0.02-mag case shows.
    EXPECT_EQ(MagnitudeLabelDecimals(0.4), 2);
    EXPECT_EQ(MagnitudeLabelDecimals(0.01), 2);
    EXPECT_EQ(MagnitudeLabelDecimals(0.004), 3);
    EXPECT_EQ(MagnitudeLabelDecimals(0.001), 3);
}

// A scale typed far beyond any star's magnitudes still draws: its grid lines lie too close for more than one label.
TEST(LightCurveDrawing, AMagnitudeRangeOfAnySizeDrawsOneLabelAtLeast) {
    // Symmetric fixed ranges from 2e4 up to 2e30 magnitudes.
    for (const float half : {1e4f, 1e9f, 1e30f}) {
        SCOPED_TRACE(half);
        OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        v.m_bFixedMagRange = 1; // the settings dialog's range
        v.m_fPlotMagTop = -half;
        v.m_fPlotMagBottom = half;
        const Grid grid = gridOf(paint(v));
        EXPECT_GE(grid.labels.size(), 1u);
    }
}

// With all three channels shown, the plotted range spans every channel: the top is the least
// minimum (B, 9.5) and the bottom the greatest maximum (R, 12.2).
TEST(LightCurveDrawing, ThreeChannelsCoverEveryChannelAndALaterChannelReplacesAnEarlierOne) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    v.m_fMagMin = 10.0f, v.m_fMagMax = 11.0f;
    v.m_fMagMinB = 9.5f, v.m_fMagMaxB = 10.5f;
    v.m_fMagMinR = 10.2f, v.m_fMagMaxR = 12.2f;
    v.m_bChannelB = v.m_bChannelR = 1;
    paint(v);
    EXPECT_NEAR(v.m_fPlotMagTop, 9.5f, 1e-5);
    EXPECT_NEAR(v.m_fPlotMagBottom, 12.2f, 1e-5);

    // V's own bottom of 11.0 is dropped here, since the result is 10.5.
    v.m_bChannelR = 0; // V and B: the range of B alone
    paint(v);
    EXPECT_NEAR(v.m_fPlotMagTop, 9.5f, 1e-5);
    EXPECT_NEAR(v.m_fPlotMagBottom, 10.5f, 1e-5);

    // A channel bound that is not finite takes no part; the grid stays bounded.
    v.m_fMagMaxB = INFINITY;
    // With B's maximum infinite, the range must stay finite and the grid must keep to at most 501
    // lines.
    const Grid grid = gridOf(paint(v));
    EXPECT_TRUE(std::isfinite(v.m_fPlotMagTop) && std::isfinite(v.m_fPlotMagBottom));
    EXPECT_LE(grid.lineYs.size(), 501u);
}

TEST(LightCurveDrawing, TimeAxisTicksAndLabelsForLongSpans) {
    struct Case {
        double span;
        const char* firstLabel;
    };
    // Labels give the calendar date, then the Julian date less 2400000. A 30-day span shows two
    // decimals and a 5-day span three.
    const Case cases[] = {{30, "2020/05/31   59000.50"}, {5, "2020/05/31   59000.500"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span);
        OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        v.m_dJDmin = 2459000.5;
        v.m_dJDmax = 2459000.5 + c.span;
        // A single point at the start is enough to make the view draw its time axis.
        v.m_nPoints = 1; // an empty model has no time axis
        v.m_dJD[0] = v.m_dJDmin;
        const RecordingCanvas canvas = paint(v);
        std::vector<int> ticks;
        for (const auto* line : linesWith(canvas, LightCurveKit().greyThin))
            if (line->logical[0].y == Y0 && line->logical[1].y == Y0 + 505) ticks.push_back(line->logical[0].x);
        ASSERT_EQ(ticks.size(), 21u);
        // 21 ticks split the 800-pixel width into 20 steps of 40 pixels.
        for (int i = 0; i <= 20; ++i) EXPECT_EQ(ticks[i], X0 + 40 * i);
        std::vector<const RecordingCanvas::Record*> labels;
        for (const auto* text : canvas.texts())
            if (text->font == LightCurveKit().slanted) labels.push_back(text);
        ASSERT_EQ(labels.size(), 21u);
        EXPECT_EQ(labels[0]->text, c.firstLabel);
        // Each label starts 119 pixels left of its tick and 610 pixels below the box top. Label 10
        // thus sits at the tick at X0 + 400.
        EXPECT_EQ(labels[0]->logical[0], (platform::Point{X0 - 105 - 14, Y0 + 610}));
        EXPECT_EQ(labels[10]->logical[0], (platform::Point{X0 + 400 - 105 - 14, Y0 + 610}));
        // Every tick of the strip box too.
        int stripTicks = 0;
        for (const auto* line : linesWith(canvas, LightCurveKit().greyThin))
            if (line->logical[0].y == Y0 + 810 && line->logical[1].y == Y0 + 910) ++stripTicks;
        EXPECT_EQ(stripTicks, 21);
    }
}

TEST(LightCurveDrawing, ShortSpansGetClockTicksWithTheirLabelsAtTheTicks) {
    struct Case {
        const char* name;
        double start, minutes;
        int stepMinutes; // 0: two halves of the span
        const char* firstClock;
    };
    // Julian days begin at noon UT, so .25 is 18:00 and ten minutes more gives 18:10.
    const double at1810 = 2459000.25 + 10.0 / 1440; // 18:10 UT
    const Case cases[] = {
        {"3 hours: 20-minute steps", at1810, 180, 20, "18:20"},
        {"2 hours: 10-minute steps", at1810, 120, 10, "18:20"},
        {"20 minutes", at1810 + 3.0 / 1440, 20, 10, "18:20"},
        {"12 minutes: two halves", at1810 + 3.0 / 1440, 12, 0, "18:13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        // The period is set equal to the span, so the 800-pixel box covers exactly the span, which
        // the check of tick positions relies on.
        v.m_dJDmin = v.m_dEpoch = c.start;
        v.m_dJDmax = c.start + c.minutes / 1440;
        v.m_dPeriod = v.m_dJDmax - v.m_dJDmin;
        v.m_nPoints = 1; // an empty model has no time axis
        v.m_dJD[0] = v.m_dJDmin;
        const RecordingCanvas canvas = paint(v);
        std::vector<int> ticks;
        int minuteTicks = 0;
        for (const auto* line : linesWith(canvas, LightCurveKit().greyThin)) {
            if (line->logical[0].y == Y0 && line->logical[1].y == Y0 + 505) ticks.push_back(line->logical[0].x);
            // Minute ticks are short marks from Y0 + 490 to Y0 + 499 inside the box.
            if (line->logical[0].y == Y0 + 490 && line->logical[1].y == Y0 + 499) ++minuteTicks;
        }
        std::vector<const RecordingCanvas::Record*> labels;
        for (const auto* text : canvas.texts())
            if (text->font == LightCurveKit().slanted) labels.push_back(text);
        ASSERT_FALSE(ticks.empty());
        ASSERT_EQ(labels.size(), ticks.size());
        EXPECT_NE(labels[0]->text.find(c.firstClock), std::string::npos) << labels[0]->text;
        // For 180 minutes, ceil(179) - 1 gives 178 minute ticks. For 12 minutes it gives 10.
        EXPECT_EQ(minuteTicks, static_cast<int>(std::ceil(c.minutes - 1)) - 1);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            // The label ends 100 pixels right of where it starts, at its tick, and names the tick's time.
            EXPECT_NEAR(labels[i]->logical[0].x + 100, ticks[i], 1) << i;
            // The label's number is parsed back into a full Julian date by adding 2400000.
            const double t = platform::atofC(labels[i]->text) + 2400000;
            // The time a label names must map to its tick's x within 4 pixels.
            EXPECT_NEAR(X0 + 800 * (t - c.start) / v.m_dPeriod, ticks[i], 4) << i;
            if (c.stepMinutes > 0 && i > 0) {
                // For example, 20-minute steps over 180 minutes lie 800 * 20 / 180, about 89
                // pixels, apart.
                EXPECT_NEAR(ticks[i] - ticks[i - 1], 800.0 * c.stepMinutes / c.minutes, 1) << i;
            }
        }
    }
}

TEST(LightCurveDrawing, AScrolledPaintMovesEveryDevicePointByTheScrollPosition) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    // Scrolling shifts device coordinates only. Logical coordinates stay as drawn.
    v.scrollTo({120, 45});
    const RecordingCanvas canvas = paint(v);
    const auto rectangles = canvas.ofKind(Kind::Rectangle);
    ASSERT_GE(rectangles.size(), 2u);
    EXPECT_EQ(rectangles[0]->logical[0], (platform::Point{X0, Y0}));
    // The device rectangle is the logical box moved left by 120 and up by 45.
    EXPECT_EQ(rectangles[0]->deviceRect, (platform::Rect{X0 - 120, Y0 - 45, X0 + 800 - 120, Y0 + 500 - 45}));
    for (const auto* text : canvas.texts())
        EXPECT_EQ(text->device[0], (platform::Point{text->logical[0].x - 120, text->logical[0].y - 45}));
}

TEST(LightCurveDrawing, PaintGivesTheDeviceItsObjectsBackAndDrawsTheCursorLine) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    v.m_bCursorLine = 1;
    v.m_nCursorX = 432;
    v.m_bSrcSwasp = 1; // selects a brush of its own
    // The test selects objects of its own after preparing the canvas, so it can see whether OnDraw
    // puts them back.
    RecordingCanvas canvas;
    v.prepareCanvas(canvas);
    const platform::Pen pen{platform::Pen::Style::Dash, 2, platform::rgb(1, 2, 3)};
    const platform::Brush brush{platform::Brush::Style::Null, platform::rgb(4, 5, 6)};
    const platform::Font font{"Mono", 11};
    canvas.selectPen(pen);
    canvas.selectBrush(brush);
    canvas.selectFont(font);
    canvas.setTextColor(platform::rgb(7, 8, 9));
    v.OnDraw(canvas);
    EXPECT_EQ(canvas.pen(), pen);
    EXPECT_EQ(canvas.brush(), brush);
    EXPECT_EQ(canvas.font(), font);
    EXPECT_EQ(canvas.textColor(), platform::rgb(7, 8, 9));
    // The cursor line is drawn last, at the given x, from the box top down to logical y 1000.
    const auto& last = canvas.records().back();
    EXPECT_EQ(last.kind, Kind::Line);
    EXPECT_EQ(last.logical, (std::vector<platform::Point>{{432, 10}, {432, 1000}}));

    // The frame: plot box, strip box and the strip's zero line; no strip box for survey data.
    const auto boxes = canvas.ofKind(Kind::Rectangle);
    ASSERT_GE(boxes.size(), 2u);
    // The second rectangle is the strip box under the plot, as wide as the plot box.
    EXPECT_EQ(boxes[1]->logical, (std::vector<platform::Point>{{X0, Y0 + 810}, {X0 + 800, Y0 + 910}}));
    // With no comparison strip, no rectangle may start at the strip box's top.
    v.m_bNoCompStrip = 1;
    const RecordingCanvas survey = paint(v);
    for (const auto* box : survey.ofKind(Kind::Rectangle)) EXPECT_NE(box->logical[0].y, Y0 + 810);
}

TEST(TimeTexts, DatesClocksAndYearsOfJulianDates) {
    struct Case {
        double jd;
        const char* date;
        const char* zone;
        const char* clock;
    };
    // The date is the UT calendar day before the clock is rounded, and the zone shifts only the
    // clock. So 23:59:59.6 UT reads 00:00:00 beside the old date, and MEZ adds one hour and MESZ
    // two.
    const Case cases[] = {
        {2451545.0, "2000/01/ 1", "GMT", "12:00:00 "},
        {2451545.25, "2000/01/ 1", "MEZ", "19:00:00 "},
        {2451545.25, "2000/01/ 1", "MESZ", "20:00:00 "},
        {2451545.5, "2000/01/ 2", "GMT", "00:00:00 "},
        {2451545.99, "2000/01/ 2", "MEZ", "12:45:36 "},
        {2459000.5, "2020/05/31", "GMT", "00:00:00 "},
        {2299160.5, "1582/10/15", "GMT", "00:00:00 "},
        {2460310.5 + 0.4993056, "2024/01/ 1", "GMT", "11:59:00 "},
        // Clock times round to the nearest second and carry into minutes and hours.
        {2460538.48125, "2024/08/15", "GMT", "23:33:00 "},
        {2460538.48125 - 0.4 / 86400, "2024/08/15", "GMT", "23:33:00 "},
        {2460538.5 - 0.6 / 86400, "2024/08/15", "MEZ", "00:59:59 "},
        {2460538.5 - 0.4 / 86400, "2024/08/15", "GMT", "00:00:00 "},
        {2460676.5 - 0.4 / 86400, "2024/12/31", "GMT", "00:00:00 "},
        {2460552.5 - 0.4 / 86400, "2024/08/29", "MESZ", "02:00:00 "},
        {2460538.0 + 59.5 / 86400, "2024/08/15", "GMT", "12:01:00 "},
    };
    for (const Case& c : cases) {
        // Single-digit days are padded with a space, as in "2000/01/ 1", and clock texts end with
        // a space.
        EXPECT_EQ(CPeriodView::JDToDateText(c.jd), c.date) << c.jd;
        EXPECT_EQ(CPeriodView::JDToClockText(c.jd, c.zone), c.clock) << c.jd << " " << c.zone;
    }
    // Times that are no numbers give some text and no fault.
    EXPECT_FALSE(CPeriodView::JDToDateText(std::nan("")).empty());
    EXPECT_FALSE(CPeriodView::JDToClockText(INFINITY, "GMT").empty());

    // A date given less 2400000 yields the same year as the full Julian date, while 5000.0 yields
    // a year of zero.
    EXPECT_EQ(CPeriodView::JDToYear(58000.0), CPeriodView::JDToYear(2458000.0));
    EXPECT_NEAR(CPeriodView::JDToYear(2451545.0), 2000.0, 0.01);
    EXPECT_EQ(CPeriodView::JDToYear(5000.0), 0.0f);
}
