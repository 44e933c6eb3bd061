/*
 * Checks ChildWindowRect, which sizes a window to its picture plus the frame, cuts it to the area
 * and cascades it by index. Rects read left, top, right, bottom. For example, 300 x 200 plus the
 * 10 x 30 frame gives 310 x 230, and index 2 shifts it by 2 × 25 = 50.
 */
#include <gtest/gtest.h>

#include "snapvoy/core/child_window_geometry.h"

using snapvoy::ChildWindowRect;

TEST(ChildWindowGeometry, PictureSizeCutToTheAreaAndCascadedInsideIt) {
    struct Case {
        const char* name;
        platform::Size picture;
        int index;
        platform::Rect expected;
    };
    // Frame 10 x 30, area 800 x 600, cascade step 25.
    const Case cases[] = {
        {"small picture at its size", {300, 200}, 0, {0, 0, 310, 230}},
        {"the next one cascaded", {300, 200}, 2, {50, 50, 360, 280}},
        {"large picture cut to the area", {3000, 2000}, 0, {0, 0, 800, 600}},
        {"a cut window has no other place", {3000, 2000}, 3, {0, 0, 800, 600}},
        {"places start again before the window leaves the area", {300, 500}, 3, {0, 0, 310, 530}},
        {"a tiny picture gets a usable window", {10, 10}, 0, {0, 0, 160, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At index 3 the 530-high window would end at 75 + 530 = 605 > 600, so it returns to 0,0.
        EXPECT_EQ(ChildWindowRect(c.picture, {10, 30}, {800, 600}, c.index, 25), c.expected);
    }
}
