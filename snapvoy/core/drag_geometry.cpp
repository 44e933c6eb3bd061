/*
 * Converts overlay pointer positions to device pixels of the screenshot, cuts selections and
 * grabbed windows to bounds, and builds the dotted drag frame whose dashes move as the timer
 * advances the phase mask.
 */
#include "snapvoy/core/drag_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace snapvoy {

Rect NormalizeRect(const Rect& rect) { return rect.normalized(); }

Point devicePixel(PointF at, double pixelRatio) {
    // position / ratio * ratio may land a hair below the pixel it came from.
    constexpr double kAllowance = 1e-6;
    const auto device = [&](double v) {
        // The allowance lifts such near misses: at ratio 1.5, logical 2 gives floor(3.0), which is
        // device pixel 3.
        const double pixel = std::floor(v * pixelRatio + kAllowance);
        if (pixel >= 1e9) return 1000000000;
        return pixel > -1e9 ? static_cast<int>(pixel) : -1000000000; // not a number too
    };
    return {device(at.x), device(at.y)};
}

std::optional<Rect> selectionFromDrag(PointF start, PointF end, Size overlay, double pixelRatio) {
    if (overlay.cx <= 0 || overlay.cy <= 0 || !(pixelRatio > 0)) return std::nullopt;
    // The overlay's device size, rounded: 853 logical pixels at ratio 1.5 give 1280.
    const int deviceWidth = static_cast<int>(std::lround(overlay.cx * pixelRatio));
    const int deviceHeight = static_cast<int>(std::lround(overlay.cy * pixelRatio));
    const Point from = devicePixel(start, pixelRatio), to = devicePixel(end, pixelRatio);
    // Clamping to the width itself rather than width - 1 lets a drag to the far edge include the
    // last pixel, because the end is exclusive.
    auto clampX = [&](int x) { return std::clamp(x, 0, deviceWidth); };
    auto clampY = [&](int y) { return std::clamp(y, 0, deviceHeight); };
    const Rect device = NormalizeRect({clampX(from.x), clampY(from.y), clampX(to.x), clampY(to.y)});
    if (device.width() <= 0 || device.height() <= 0) return std::nullopt;
    return device;
}

Rect primaryScreenRect(const std::vector<ScreenInfo>& screens) {
    for (const ScreenInfo& screen : screens)
        if (screen.primary) return screen.geometry;
    return screens.empty() ? Rect{} : screens.front().geometry;
}

std::optional<Rect> clipToBounds(const Rect& window, const Rect& bounds) {
    // The intersection of the two rectangles; edges that only touch leave zero width and give
    // nullopt.
    const Rect cut{std::max(window.left, bounds.left), std::max(window.top, bounds.top),
                   std::min(window.right, bounds.right), std::min(window.bottom, bounds.bottom)};
    if (cut.width() <= 0 || cut.height() <= 0) return std::nullopt;
    return cut;
}

namespace {

// The points of a line without its end point, as the system's line walker gives them.
void walkLine(Point from, Point to, std::vector<Point>& out) {
    const int dx = to.x - from.x, dy = to.y - from.y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // Integer division truncates: a line from (0,0) to (3,1) gives (0,0), (1,0) and (2,0).
    for (int i = 0; i < steps; ++i) out.push_back({from.x + dx * i / steps, from.y + dy * i / steps});
}

} // namespace

std::vector<FramePoint> framePoints(const Rect& drag, unsigned char phase) {
    std::vector<Point> line;
    const Point a{drag.left, drag.top}, b{drag.right, drag.top}, c{drag.right, drag.bottom}, d{drag.left, drag.bottom};
    walkLine(a, b, line);
    walkLine(b, c, line);
    walkLine(c, d, line);
    walkLine(d, a, line);
    std::vector<FramePoint> points;
    points.reserve(line.size());
    unsigned char pattern = phase;
    for (Point p : line) {
        // The mask moves one bit per point and restarts at 1 after the top bit, a cycle of 8 in
        // which bits 5 to 7 are red. From phase 0x80 the points run 1, 2, 4, 8 and 16 white, then
        // 32, 64 and 128 red.
        pattern = static_cast<unsigned char>(pattern << 1);
        if (pattern == 0) pattern = 1;
        points.push_back({p, (pattern & 0xe0) != 0});
    }
    return points;
}

unsigned char nextFramePhase(unsigned char phase) {
    phase = static_cast<unsigned char>(phase >> 2);
    return phase == 0 ? 0x80 : phase;
}

} // namespace snapvoy
