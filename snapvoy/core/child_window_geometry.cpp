/*
 * Sizes a new child window from its picture, frame and area, and picks its cascade offset.
 */
#include "snapvoy/core/child_window_geometry.h"

#include <algorithm>

namespace snapvoy {

platform::Rect ChildWindowRect(platform::Size picture, platform::Size frame, platform::Size area, int index, int step) {
    constexpr int kSmallest = 160;
    const int width = std::max(std::min(picture.cx + frame.cx, area.cx), std::min(kSmallest, area.cx));
    const int height = std::max(std::min(picture.cy + frame.cy, area.cy), std::min(kSmallest, area.cy));
    // The cascade places that keep the whole window inside the area.
    const int places = step > 0 ? std::max(std::min((area.cx - width) / step, (area.cy - height) / step), 0) + 1 : 1;
    // Example: area 800x600, window 400x300, step 20 give 16 places, so index 17 wraps to place 1
    // at offset 20.
    const int offset = (std::max(index, 0) % places) * std::max(step, 0);
    return {offset, offset, offset + width, offset + height};
}

} // namespace snapvoy
