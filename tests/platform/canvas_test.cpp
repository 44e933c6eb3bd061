/*
 * Checks RecordingCanvas, a Canvas that records each drawing call instead of painting, against
 * logical and device coordinates, the selected pen, brush, font and colours, and its pixel memory.
 * The mapping tests fix how logical points become device pixels. Text mode applies origins only.
 * LoMetric mode uses 0.1 mm units with y up, scales by the dpi and rounds to nearest, with halves
 * away from zero. Drawing records keep both the given logical points and their mapped device
 * points. A repaint area in device pixels keeps calls that fall wholly outside it out of the
 * records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/recording_canvas.h"

namespace platform {
namespace {

using Kind = RecordingCanvas::Kind;

constexpr Color kRed = rgb(255, 0, 0);
constexpr Color kGreen = rgb(0, 255, 0);
constexpr Color kBlue = rgb(0, 0, 255);
constexpr Color kWhite = rgb(255, 255, 255);

// LoMetric maps 254 logical units to dpi device pixels, so at the default 96 dpi one logical unit
// is about 0.378 pixels.
void useLoMetric(Canvas& canvas, int dpi = 96) {
    canvas.setDpi(dpi);
    canvas.setMapMode(MapMode::LoMetric);
}

// One row of the mapping table: logical maps to device, and device maps back to back, which can
// differ from logical where rounding lost precision.
struct MappingCase {
    const char* name;
    MapMode mode;
    int dpi;
    Point windowOrg;
    Point viewportOrg;
    Point logical;
    Point device;
    Point back; // toLogical(device)
};

TEST(CanvasMapping, ConvertsBetweenLogicalAndDevice) {
    // Text mode gives device = logical - windowOrg + viewportOrg, e.g. 10 - 5 + 0 = 5. In LoMetric
    // at 96 dpi, 100 * 96 / 254 = 37.8 rounds to 38, and back 38 * 254 / 96 = 100.5 rounds to 101;
    // y is flipped, so -100 gives +38. At 127 dpi a unit is exactly half a pixel, so 1 rounds to 1
    // and -1 to -1, and each pixel maps back to two units.
    const MappingCase cases[] = {
        {"text", MapMode::Text, 96, {0, 0}, {0, 0}, {10, 20}, {10, 20}, {10, 20}},
        {"text window origin", MapMode::Text, 96, {5, 7}, {0, 0}, {10, 20}, {5, 13}, {10, 20}},
        {"text viewport origin", MapMode::Text, 96, {0, 0}, {100, 50}, {10, 20}, {110, 70}, {10, 20}},
        {"text both origins", MapMode::Text, 96, {5, 7}, {100, 50}, {10, 20}, {105, 63}, {10, 20}},
        {"metric rounds to nearest", MapMode::LoMetric, 96, {0, 0}, {0, 0}, {100, -100}, {38, 38}, {101, -101}},
        {"metric one inch", MapMode::LoMetric, 96, {0, 0}, {0, 0}, {254, -254}, {96, 96}, {254, -254}},
        {"metric y up", MapMode::LoMetric, 96, {0, 0}, {0, 0}, {-254, 254}, {-96, -96}, {-254, 254}},
        {"metric window origin", MapMode::LoMetric, 96, {100, 100}, {0, 0}, {354, -154}, {96, 96}, {354, -154}},
        {"metric viewport origin", MapMode::LoMetric, 96, {0, 0}, {10, 500}, {254, 254}, {106, 404}, {254, 254}},
        {"metric both origins", MapMode::LoMetric, 96, {100, 100}, {10, 500}, {354, -154}, {106, 596}, {354, -154}},
        {"metric half rounds away from zero", MapMode::LoMetric, 127, {0, 0}, {0, 0}, {1, -1}, {1, 1}, {2, -2}},
        {"metric negative half", MapMode::LoMetric, 127, {0, 0}, {0, 0}, {-1, 1}, {-1, -1}, {-2, 2}},
        {"metric printer", MapMode::LoMetric, 300, {0, 0}, {0, 0}, {254, -254}, {300, 300}, {254, -254}},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        canvas.setDpi(c.dpi);
        canvas.setMapMode(c.mode);
        canvas.setWindowOrg(c.windowOrg);
        canvas.setViewportOrg(c.viewportOrg);
        EXPECT_EQ(canvas.toDevice(c.logical), c.device);
        EXPECT_EQ(canvas.toLogical(c.device), c.back);
    }
}

// At 300 and 600 dpi each logical unit spans more than one pixel, so the round trip is exact. At
// 96 dpi several units share a pixel, and the error stays within one unit.
TEST(CanvasMapping, RoundTripIsExactInTextModeAndWithinOneUnitInMetricMode) {
    struct Case {
        MapMode mode;
        int dpi;
        int maxError;
    };
    const Case cases[] = {
        {MapMode::Text, 96, 0},
        {MapMode::LoMetric, 96, 1},
        {MapMode::LoMetric, 300, 0},
        {MapMode::LoMetric, 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        RecordingCanvas canvas;
        canvas.setDpi(c.dpi);
        canvas.setMapMode(c.mode);
        canvas.setWindowOrg({37, -11});
        canvas.setViewportOrg({5, 9});
        int worst = 0;
        // Sweeps 6001 points whose x and y have opposite signs, so both axes and both signs are
        // covered, and keeps the largest error.
        for (int v = -3000; v <= 3000; ++v) {
            const Point back = canvas.toLogical(canvas.toDevice(Point{v, -v}));
            worst = std::max({worst, std::abs(back.x - v), std::abs(back.y + v)});
        }
        EXPECT_LE(worst, c.maxError);
    }
}

// Rectangles map corner by corner. With y flipped, the device rectangle has its bottom above its
// top and is returned as is. It maps back exactly because 254 and 96 correspond.
TEST(CanvasMapping, RectanglesConvertBothCornersWithoutNormalising) {
    RecordingCanvas canvas;
    useLoMetric(canvas);
    const Rect logical{0, 0, 254, 254};
    EXPECT_EQ(canvas.toDevice(logical), (Rect{0, 0, 96, -96}));
    EXPECT_EQ(canvas.toLogical(Rect{0, 0, 96, -96}), logical);
}

// Setting the mode replaces the extents (LoMetric: 254 by 254 window and dpi by minus dpi
// viewport; Text: 1 by 1) and leaves both origins as they were. The origin setters return the
// previous origin.
TEST(CanvasMapping, ModeSetsExtentsAndKeepsOrigins) {
    RecordingCanvas canvas;
    EXPECT_EQ(canvas.mapMode(), MapMode::Text);
    EXPECT_EQ(canvas.setWindowOrg({5, 6}), (Point{0, 0}));
    EXPECT_EQ(canvas.setWindowOrg({7, 8}), (Point{5, 6}));
    EXPECT_EQ(canvas.setViewportOrg({3, 4}), (Point{0, 0}));
    EXPECT_EQ(canvas.setViewportOrg({1, 2}), (Point{3, 4}));

    canvas.setMapMode(MapMode::LoMetric);
    EXPECT_EQ(canvas.windowExt(), (Size{254, 254}));
    EXPECT_EQ(canvas.viewportExt(), (Size{96, -96}));
    EXPECT_EQ(canvas.windowOrg(), (Point{7, 8}));
    EXPECT_EQ(canvas.viewportOrg(), (Point{1, 2}));
    // Changing the dpi later recomputes the viewport extent in place.
    canvas.setDpi(300);
    EXPECT_EQ(canvas.viewportExt(), (Size{300, -300}));

    canvas.setMapMode(MapMode::Text);
    EXPECT_EQ(canvas.windowExt(), (Size{1, 1}));
    EXPECT_EQ(canvas.viewportExt(), (Size{1, 1}));
    EXPECT_EQ(canvas.windowOrg(), (Point{7, 8}));
    EXPECT_EQ(canvas.viewportOrg(), (Point{1, 2}));
}

// A dpi of zero or less is stored as 1, so the scale never becomes zero: 254 logical units become
// one pixel and come back as 254.
TEST(CanvasMapping, NonPositiveDpiKeepsTheMappingUsable) {
    for (int dpi : {0, -96}) {
        RecordingCanvas canvas;
        useLoMetric(canvas, dpi);
        EXPECT_EQ(canvas.dpi(), 1);
        EXPECT_EQ(canvas.toLogical(canvas.toDevice(Point{254, -254})), (Point{254, -254}));
    }
}

// Pen{}, Brush{} and Font{} compare equal to the defaults, which is why the first select of each
// returns a default-constructed object.
TEST(CanvasState, DefaultsAndSelectionReturnThePrevious) {
    RecordingCanvas canvas;
    EXPECT_EQ(canvas.pen(), (Pen{Pen::Style::Solid, 1, 0}));
    EXPECT_EQ(canvas.brush(), (Brush{Brush::Style::Solid, kWhite}));
    EXPECT_EQ(canvas.font().face, "System");
    EXPECT_EQ(canvas.font().height, 16);
    EXPECT_EQ(canvas.textColor(), 0u);
    EXPECT_EQ(canvas.bkColor(), kWhite);
    EXPECT_EQ(canvas.bkMode(), BackgroundMode::Opaque);

    const Pen red{Pen::Style::Dash, 2, kRed};
    const Brush green{Brush::Style::Solid, kGreen};
    Font arial;
    arial.face = "Arial";
    arial.height = -12;
    EXPECT_EQ(canvas.selectPen(red), Pen{});
    EXPECT_EQ(canvas.selectPen(Pen{}), red);
    EXPECT_EQ(canvas.selectBrush(green), Brush{});
    EXPECT_EQ(canvas.selectBrush(Brush{}), green);
    EXPECT_EQ(canvas.selectFont(arial), Font{});
    EXPECT_EQ(canvas.selectFont(Font{}), arial);
    EXPECT_EQ(canvas.setTextColor(kBlue), 0u);
    EXPECT_EQ(canvas.setTextColor(0), kBlue);
    EXPECT_EQ(canvas.setBkColor(kRed), kWhite);
    EXPECT_EQ(canvas.setBkColor(kWhite), kRed);
    EXPECT_EQ(canvas.setBkMode(BackgroundMode::Transparent), BackgroundMode::Opaque);
    EXPECT_EQ(canvas.setBkMode(BackgroundMode::Opaque), BackgroundMode::Transparent);
}

// With the viewport origin at y 200 and y pointing up, logical (254, 254) lands at device (96, 200
// - 96 = 104).
TEST(CanvasDrawing, LineToDrawsFromTheCurrentPositionAndMovesIt) {
    RecordingCanvas canvas;
    useLoMetric(canvas);
    canvas.setViewportOrg({0, 200});
    EXPECT_EQ(canvas.moveTo(0, 0), (Point{0, 0}));
    canvas.lineTo(254, 254);
    canvas.lineTo(508, 0);
    EXPECT_EQ(canvas.currentPosition(), (Point{508, 0}));
    EXPECT_EQ(canvas.moveTo(1, 1), (Point{508, 0}));

    const auto& records = canvas.records();
    ASSERT_EQ(records.size(), 2u); // moveTo draws nothing
    EXPECT_EQ(records[0].kind, Kind::Line);
    EXPECT_EQ(records[0].logical, (std::vector<Point>{{0, 0}, {254, 254}}));
    EXPECT_EQ(records[0].device, (std::vector<Point>{{0, 200}, {96, 104}}));
    // The second line starts where the first one ended.
    EXPECT_EQ(records[1].logical, (std::vector<Point>{{254, 254}, {508, 0}}));
    EXPECT_EQ(records[1].device, (std::vector<Point>{{96, 104}, {192, 200}}));
}

// Rectangle and ellipse records keep the given corners in order as logical points but normalise
// the device rectangle. So the y flip of LoMetric or swapped corners still give left below right
// and top below bottom.
TEST(CanvasDrawing, RectangleAndEllipseCornersAreNormalisedInDevicePixels) {
    struct Case {
        const char* name;
        MapMode mode;
        Rect given;
        Rect device;
    };
    const Case cases[] = {
        {"text", MapMode::Text, {10, 20, 50, 40}, {10, 20, 50, 40}},
        {"text swapped", MapMode::Text, {50, 40, 10, 20}, {10, 20, 50, 40}},
        {"metric y up", MapMode::LoMetric, {0, 0, 254, -254}, {0, 0, 96, 96}},
        {"metric bottom first", MapMode::LoMetric, {0, -254, 254, 0}, {0, 0, 96, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        canvas.setMapMode(c.mode);
        canvas.rectangle(c.given.left, c.given.top, c.given.right, c.given.bottom);
        canvas.ellipse(c.given.left, c.given.top, c.given.right, c.given.bottom);
        const std::vector<Point> corners{{c.given.left, c.given.top}, {c.given.right, c.given.bottom}};
        ASSERT_EQ(canvas.records().size(), 2u);
        EXPECT_EQ(canvas.records()[0].kind, Kind::Rectangle);
        EXPECT_EQ(canvas.records()[1].kind, Kind::Ellipse);
        for (const auto& record : canvas.records()) {
            EXPECT_EQ(record.deviceRect, c.device);
            EXPECT_EQ(record.logical, corners);
        }
    }
}

// Each record stores the pen and brush selected when it was drawn, and restoring the previous
// objects shows on the third rectangle.
TEST(CanvasDrawing, RecordsCarryTheSelectedObjects) {
    RecordingCanvas canvas;
    const Pen red{Pen::Style::Solid, 1, kRed};
    const Brush blue{Brush::Style::Solid, kBlue};
    canvas.rectangle(0, 0, 5, 5);
    const Pen oldPen = canvas.selectPen(red);
    const Brush oldBrush = canvas.selectBrush(blue);
    canvas.rectangle(10, 10, 20, 20);
    canvas.selectPen(oldPen);
    canvas.selectBrush(oldBrush);
    canvas.rectangle(30, 30, 40, 40);

    std::vector<Rect> drawnRed;
    // ofKind returns pointers to the records of one kind in drawing order.
    for (const auto* record : canvas.ofKind(Kind::Rectangle)) {
        if (record->pen == red) drawnRed.push_back(record->deviceRect);
    }
    EXPECT_EQ(drawnRed, (std::vector<Rect>{{10, 10, 20, 20}}));
    EXPECT_EQ(canvas.records()[1].brush, blue);
    EXPECT_EQ(canvas.records()[2].brush, Brush{});
}

// Polyline draws from its own points into one record, and fewer than two points record nothing.
// The later lineTo still starts at the moveTo point (5, 5).
TEST(CanvasDrawing, PolylineNeitherUsesNorMovesTheCurrentPosition) {
    RecordingCanvas canvas;
    canvas.setViewportOrg({1, 2});
    canvas.moveTo(5, 5);
    canvas.polyline({{0, 0}, {10, 0}, {10, 10}});
    canvas.polyline({{3, 3}}); // a single point joins nothing
    canvas.polyline({});
    canvas.lineTo(6, 6);

    const auto& records = canvas.records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, Kind::Polyline);
    EXPECT_EQ(records[0].logical, (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(records[0].device, (std::vector<Point>{{1, 2}, {11, 2}, {11, 12}}));
    EXPECT_EQ(records[1].logical, (std::vector<Point>{{5, 5}, {6, 6}}));
}

// Logical (100, -100) in LoMetric at 96 dpi maps to (38, 38). The record keeps the background
// colour even in transparent mode.
TEST(CanvasText, RecordsPositionFontAndColours) {
    RecordingCanvas canvas;
    useLoMetric(canvas);
    Font rotated;
    rotated.face = "Arial";
    rotated.height = -40;
    rotated.escapement = 900;
    canvas.selectFont(rotated);
    canvas.setTextColor(kRed);
    canvas.setBkMode(BackgroundMode::Transparent);
    canvas.textOut(100, -100, "V 1234 Aur");
    canvas.selectFont(Font{});
    canvas.textOut(0, 0, "JD");

    ASSERT_EQ(canvas.texts().size(), 2u);
    // findText matches a substring of the recorded text and returns null when no record contains
    // it.
    const auto* star = canvas.findText("1234");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->text, "V 1234 Aur");
    EXPECT_EQ(star->logical, (std::vector<Point>{{100, -100}}));
    EXPECT_EQ(star->device, (std::vector<Point>{{38, 38}}));
    EXPECT_EQ(star->font, rotated);
    EXPECT_EQ(star->textColor, kRed);
    EXPECT_EQ(star->bkMode, BackgroundMode::Transparent);
    EXPECT_EQ(star->bkColor, kWhite);
    EXPECT_EQ(canvas.findText("JD")->font, Font{});
    EXPECT_EQ(canvas.findText("absent"), nullptr);
}

// With the default 16-pixel font each character is 8 pixels wide, and an empty string still
// reports the font height.
TEST(CanvasText, ExtentUsesFixedMetricsInDevicePixels) {
    RecordingCanvas canvas;
    EXPECT_EQ(canvas.textExtent("abcd"), (Size{32, 16}));
    EXPECT_EQ(canvas.textExtent("Grad\xC2\xB0"), (Size{40, 16})); // the degree sign is one character
    EXPECT_EQ(canvas.textExtent(""), (Size{0, 16}));

    // 4 mm is 15 pixels at 96 dpi, so a character is 7 pixels wide; the extent comes back in 0.1 mm.
    useLoMetric(canvas);
    Font font;
    font.height = -40;
    canvas.selectFont(font);
    // Four characters of 7 pixels make 28 pixels, and 28 * 254 / 96 = 74.1 gives 74. The 15-pixel
    // height gives 15 * 254 / 96 = 39.7, so 40.
    EXPECT_EQ(canvas.textExtent("abcd"), (Size{74, 40}));
}

// Colours are stored per device pixel and read back white where nothing was set; setPixel returns
// the colour it set.
TEST(CanvasPixels, SetPixelAndGetPixelWorkOnDevicePixels) {
    RecordingCanvas canvas;
    EXPECT_EQ(canvas.getPixel(3, 4), kWhite);
    EXPECT_EQ(canvas.setPixel(3, 4, kRed), kRed);
    EXPECT_EQ(canvas.getPixel(3, 4), kRed);
    EXPECT_EQ(canvas.getPixel(4, 3), kWhite);

    // Two logical points on the same device pixel read the same colour.
    useLoMetric(canvas);
    // 101 * 96 / 254 = 38.2 and 100 * 96 / 254 = 37.8 both round to 38, so the two logical points
    // share device pixel (38, 38).
    canvas.setPixel(100, -100, kBlue);
    EXPECT_EQ(canvas.getPixel(101, -101), kBlue);

    // The first pixel record is the Text-mode one at (3, 4).
    const auto pixels = canvas.ofKind(Kind::Pixel);
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[1]->device, (std::vector<Point>{{38, 38}}));
    EXPECT_EQ(pixels[1]->color, kBlue);

    // clear empties the record list but keeps the stored pixel colours.
    canvas.clear();
    EXPECT_TRUE(canvas.records().empty());
    EXPECT_EQ(canvas.getPixel(100, -100), kBlue);
}

// stretchImage keeps the mapped corners in the order given, so an image rectangle with its bottom
// edge first stays flipped in device space. fillRect normalises like rectangle.
TEST(CanvasDrawing, ImagesKeepTheMappedCornersAndFillsAreNormalised) {
    RecordingCanvas canvas;
    useLoMetric(canvas);
    const std::uint8_t data[4 * 3] = {};
    // A 4 by 3 greyscale picture; only its size ends up in the record.
    const PixelView picture{PixelView::Format::Grey8, 4, 3, 4, false, data};
    canvas.stretchImage({0, 0, 254, -254}, picture);
    canvas.stretchImage({0, -254, 254, 0}, picture); // bottom edge first: shown upside down
    canvas.fillRect({0, -254, 254, 0}, kGreen);

    const auto& records = canvas.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind, Kind::Image);
    EXPECT_EQ(records[0].deviceRect, (Rect{0, 0, 96, 96}));
    EXPECT_EQ(records[0].imageSize, (Size{4, 3}));
    EXPECT_EQ(records[0].logical, (std::vector<Point>{{0, 0}, {254, -254}}));
    EXPECT_EQ(records[1].deviceRect, (Rect{0, 96, 96, 0}));
    EXPECT_EQ(records[2].kind, Kind::Fill);
    EXPECT_EQ(records[2].deviceRect, (Rect{0, 0, 96, 96}));
    EXPECT_EQ(records[2].color, kGreen);
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// A repaint area set in device pixels filters calls by their device bounds, and a call whose
// bounds miss every rectangle of the area is not recorded. With the viewport origin at x -50,
// device x is logical x minus 50.
TEST(CanvasRepaintArea, CallsWhollyOutsideNeverReachTheBackend) {
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        bool reaches;
    };
    // The area: device 100..199 x 100..199; the view scrolled by 50 in x.
    const Case cases[] = {
        {"line inside",
         [](Canvas& c) {
             // Logical 200..220 is device 150..170 at y 150, inside the area.
             c.moveTo(200, 150);
             c.lineTo(220, 150);
         },
         true},
        {"line crossing",
         [](Canvas& c) {
             c.moveTo(0, 150);
             c.lineTo(400, 150);
         },
         true},
        {"line left of it",
         [](Canvas& c) {
             // Device -50..90 ends before the area's left edge at 100.
             c.moveTo(0, 150);
             c.lineTo(140, 150);
         },
         false},
        {"wide pen reaching in",
         [](Canvas& c) {
             // At device x 96, four pixels left of the area, only the pen width of 5 brings the
             // line's bounds into it.
             c.selectPen({Pen::Style::Solid, 5, 0});
             c.moveTo(146, 120);
             c.lineTo(146, 130);
         },
         true},
        {"rectangle below", [](Canvas& c) { c.rectangle(150, 210, 200, 260); }, false},
        {"pixel at the right edge", [](Canvas& c) { c.setPixel(249, 199, 0); }, true},
        {"pixel beyond it", [](Canvas& c) { c.setPixel(252, 150, 0); }, false},
        {"text starting left of it", [](Canvas& c) { c.textOut(100, 150, "a text long enough"); }, true},
        {"text above it", [](Canvas& c) { c.textOut(150, 10, "x"); }, false},
        {"turned text",
         [](Canvas& c) {
             // The turned font carries the text's extent into the area, although its start at
             // device (70, 230) lies below it.
             c.selectFont({"Arial", 18, 0, 450, 450, 300});
             c.textOut(120, 230, "turned upward");
         },
         true},
        {"fill far away",
         [](Canvas& c) {
             // Device 950..1050 in both axes, far from the area.
             c.fillRect({1000, 1000, 1100, 1100}, 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        canvas.setViewportOrg({-50, 0});
        // The area covers device 100..199 on both axes. A pixel at logical 249 (device 199) is
        // inside, and one at 252 (device 202) is outside. A text starting at device x 50 reaches
        // in because its 18 characters of 8 pixels run to 194.
        canvas.setRepaintArea({{100, 100, 200, 200}});
        c.draw(canvas);
        EXPECT_EQ(canvas.records().size(), c.reaches ? 1u : 0u);
    }
    // No area: everything; an area of empty rectangles: nothing.
    RecordingCanvas canvas;
    canvas.setRepaintArea({{10, 10, 20, 20}});
    // An empty list clears the area, so the far pixel is recorded. An area made only of a
    // zero-width rectangle lets nothing through, so the pixel at its edge is not.
    canvas.setRepaintArea({});
    canvas.setPixel(500, 500, 0);
    canvas.setRepaintArea({{10, 10, 10, 20}});
    canvas.setPixel(10, 15, 0);
    EXPECT_EQ(canvas.records().size(), 1u);
}

} // namespace
} // namespace platform
