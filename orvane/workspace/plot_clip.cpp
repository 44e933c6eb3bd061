/*
 * Cuts a segment to a rectangle with the Liang-Barsky method and draws only the part inside.
 * ClippedLine asks ClipSegment for that part and draws nothing when none remains.
 */
#include "orvane/workspace/plot_clip.h"

#include <cmath>

namespace orvane {

std::optional<std::pair<platform::Point, platform::Point>> ClipSegment(const platform::Rect& box, platform::Point a,
                                                                       platform::Point b) {
    // Liang-Barsky: the segment a + t (b - a), t in [0, 1], cut by the four edges.
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    double t0 = 0, t1 = 1;
    // Each edge narrows [t0, t1]. With p < 0 the segment enters and t0 may rise; with p > 0 it
    // leaves and t1 may fall; with p == 0 it runs parallel and stays only if q >= 0. Example: a.x
    // = -10, b.x = 10, left = 0 gives p = -20, q = -10, so t0 = 0.5.
    const auto cut = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
        return true;
    };
    if (!cut(-dx, a.x - static_cast<double>(box.left)) || !cut(dx, static_cast<double>(box.right) - a.x) ||
        !cut(-dy, a.y - static_cast<double>(box.top)) || !cut(dy, static_cast<double>(box.bottom) - a.y))
        return std::nullopt;
    const auto at = [&](double t) {
        return platform::Point{static_cast<int>(std::lround(a.x + t * dx)),
                               static_cast<int>(std::lround(a.y + t * dy))};
    };
    // Ends left uncut are returned exactly as given, so rounding never moves them.
    return std::make_pair(t0 == 0 ? a : at(t0), t1 == 1 ? b : at(t1));
}

void ClippedLine(platform::Canvas& dc, const platform::Rect& box, platform::Point a, platform::Point b) {
    const auto part = ClipSegment(box, a, b);
    if (!part) return;
    dc.moveTo(part->first.x, part->first.y);
    dc.lineTo(part->second.x, part->second.y);
}

} // namespace orvane
