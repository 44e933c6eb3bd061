#pragma once

// Lines of the plot kept inside the plot box: the part of a segment that lies in the box, and a polyline
// drawn through it piece by piece.

#include <optional>
#include <utility>

#include "platform/canvas.h"

namespace orvane {

// The part of the segment a-b inside the box (edges included), or none when it misses the box.
std::optional<std::pair<platform::Point, platform::Point>> ClipSegment(const platform::Rect& box, platform::Point a,
                                                                       platform::Point b);

// Draws a line from a to b, only where it lies in the box.
void ClippedLine(platform::Canvas& dc, const platform::Rect& box, platform::Point a, platform::Point b);

// A polyline whose segments are drawn only inside the box.
class ClippedPolyline {
public:
    ClippedPolyline(platform::Canvas& dc, const platform::Rect& box) : dc_(dc), box_(box) {}
    void add(platform::Point p) {
        if (last_) ClippedLine(dc_, box_, *last_, p);
        last_ = p;
    }

private:
    platform::Canvas& dc_;
    platform::Rect box_;
    std::optional<platform::Point> last_;
};

} // namespace orvane
