// Geometry of the capture overlays.

#include <gtest/gtest.h>

#include "snapvoy/core/drag_geometry.h"

using namespace snapvoy;

// selectionFromDrag orders the two corners whichever way the drag went, clamps them to the
// overlay, scales them by the pixel ratio, and gives nullopt when width or height is zero. Rects
// read left, top, right, bottom.
TEST(DragGeometry, DragToSelection) {
    struct Case {
        const char* name;
        PointF start, end;
        double ratio;
        std::optional<Rect> selection;
    };
    // The overlay is in logical units, and clamping comes before scaling. With ratio 2, an end at
    // 120,99 clamps to 100,80 and becomes 200,160.
    const Size overlay{100, 80};
    const Case cases[] = {
        {"right and down", {10, 10}, {20, 15}, 1, Rect{10, 10, 20, 15}},
        {"left and up", {20, 15}, {10, 10}, 1, Rect{10, 10, 20, 15}},
        {"right and up", {10, 15}, {20, 10}, 1, Rect{10, 10, 20, 15}},
        {"left and down", {20, 10}, {10, 15}, 1, Rect{10, 10, 20, 15}},
        {"click", {30, 30}, {30, 30}, 1, std::nullopt},
        {"zero width", {30, 10}, {30, 60}, 1, std::nullopt},
        {"zero height after clamping", {10, -5}, {60, -20}, 1, std::nullopt},
        {"off the overlay", {-50, -5}, {500, 300}, 1, Rect{0, 0, 100, 80}},
        {"pixel ratio 2", {10, 10}, {20, 15}, 2, Rect{20, 20, 40, 30}},
        {"pixel ratio 2, off the overlay", {90, 70}, {120, 99}, 2, Rect{180, 140, 200, 160}},
        // A pointer on a device pixel of a scaled screen lies between the overlay's pixels.
        {"pixel ratio 2, odd device pixels", {10, 10}, {20.5, 15.5}, 2, Rect{20, 20, 41, 31}},
        {"pixel ratio 2, one device pixel", {5.5, 6.5}, {6, 7}, 2, Rect{11, 13, 12, 14}},
        {"pixel ratio 1.5", {10 / 1.5, 10 / 1.5}, {31 / 1.5, 41 / 1.5}, 1.5, Rect{10, 10, 31, 41}},
        {"pixel ratio 1.5, one device pixel", {11 / 1.5, 13 / 1.5}, {12 / 1.5, 14 / 1.5}, 1.5, Rect{11, 13, 12, 14}},
    };
    // The 1.5 cases divide whole device pixels by 1.5, and they expect the same whole numbers
    // back, e.g. 31/1.5 → 31. The conversion must therefore not lose a pixel to floating-point
    // error.
    for (const Case& c : cases) EXPECT_EQ(selectionFromDrag(c.start, c.end, overlay, c.ratio), c.selection) << c.name;
}

// The screen marked true wins. When no screen is marked, the first one is expected, and with no
// screens an empty Rect is expected.
TEST(DragGeometry, PrimaryScreenWithItsOrigin) {
    struct Case {
        const char* name;
        std::vector<ScreenInfo> screens;
        Rect primary;
    };
    const Case cases[] = {
        {"one screen", {{{0, 0, 1280, 1024}, true}}, {0, 0, 1280, 1024}},
        {"primary right of another",
         {{{0, 0, 1920, 1080}, false}, {{1920, 0, 3200, 1024}, true}},
         {1920, 0, 3200, 1024}},
        {"primary left of another", {{{0, 0, 1920, 1080}, true}, {{1920, 0, 3200, 1024}, false}}, {0, 0, 1920, 1080}},
        {"none marked", {{{-1280, 0, 0, 1024}, false}, {{0, 0, 800, 600}, false}}, {-1280, 0, 0, 1024}},
        {"no screen", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(primaryScreenRect(c.screens), c.primary) << c.name;
}

// clipToBounds intersects a window with the grabbed area.
TEST(DragGeometry, WindowsAreCutToTheGrabbedBounds) {
    const Rect root{0, 0, 1280, 1024};
    EXPECT_EQ(clipToBounds({100, 100, 300, 200}, root), (Rect{100, 100, 300, 200}));
    // A rect starting at x 1280, the root's right edge, shares no pixel and gives nullopt, so the
    // right edge is exclusive.
    EXPECT_EQ(clipToBounds({-20, 1000, 50, 1100}, root), (Rect{0, 1000, 50, 1024}));
    EXPECT_EQ(clipToBounds({1280, 0, 1400, 100}, root), std::nullopt);
}

TEST(DragGeometry, FrameDashesCrawlClockwise) {
    // The frame of a 4 x 2 rect has 2 × (4 + 2) = 12 points.
    const Rect drag{10, 20, 14, 22}; // 4 x 2: twelve points
    std::string dashes;
    for (const FramePoint& p : framePoints(drag, 0x80)) dashes += p.red ? 'R' : 'w';
    EXPECT_EQ(dashes, "wwwwwRRRwwww");
    const std::vector<FramePoint> points = framePoints(drag, 0x80);
    EXPECT_EQ(points.front().at, (Point{10, 20}));
    // Points 0–3 run along the top (x 10–13), 4–5 down the right, 6–9 along the bottom leftwards,
    // and 10–11 up the left.
    EXPECT_EQ(points[4].at, (Point{14, 20}));  // the right edge follows the top edge
    EXPECT_EQ(points[6].at, (Point{14, 22}));  // then the bottom edge, right to left
    EXPECT_EQ(points[10].at, (Point{10, 22})); // then the left edge, upwards
    // Each tick moves the dashes two points further.
    dashes.clear();
    // The red run at points 5–7 moves to 7–9, and the run before it enters at 0–1. This fits three
    // red points in every eight, moved two points per tick.
    for (const FramePoint& p : framePoints(drag, nextFramePhase(0x80))) dashes += p.red ? 'R' : 'w';
    EXPECT_EQ(dashes, "RRwwwwwRRRww");
    unsigned char phase = 0x80;
    std::vector<int> phases;
    // Starting from 0x80, the phase is expected to cycle 0x20, 0x08, 0x02 and back to 0x80 after
    // four ticks.
    for (int i = 0; i < 5; ++i) phases.push_back(phase = nextFramePhase(phase));
    EXPECT_EQ(phases, (std::vector<int>{0x20, 0x08, 0x02, 0x80, 0x20}));
}
