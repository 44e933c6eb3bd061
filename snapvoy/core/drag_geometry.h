#pragma once

// Geometry of the capture overlays: which part of the frozen screen a drag selects, where the overlays go, and
// the crawling dashes of the drag frame.

#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace snapvoy {

using platform::Point;
using platform::Rect;
using platform::Size;

// Corners in any order become left <= right, top <= bottom.
Rect NormalizeRect(const Rect& rect);

// A pointer position in the overlay's own (logical) pixels; on a scaled screen it lies between them.
struct PointF {
    double x = 0;
    double y = 0;
};

// The device pixel of the screenshot under a pointer position: the pointer on a device pixel gives that pixel
// at any ratio.
Point devicePixel(PointF at, double pixelRatio);

// The part of the frozen screen that a drag from start to end selects, in device pixels of the screenshot: the
// device pixels from the one under start up to the one under end, that one excluded, clamped to the overlay. A
// click or a drag of zero width or height selects nothing.
std::optional<Rect> selectionFromDrag(PointF start, PointF end, Size overlay, double pixelRatio);

struct ScreenInfo {
    Rect geometry; // in the desktop's coordinates
    bool primary = false;
};

// The rectangle of the primary screen, origin included; the first screen when none is marked; empty when
// there is none.
Rect primaryScreenRect(const std::vector<ScreenInfo>& screens);

// A window's rectangle cut to the bounds it is grabbed from; nullopt when nothing of it is inside.
std::optional<Rect> clipToBounds(const Rect& window, const Rect& bounds);

// The drag frame: the points of the four edges clockwise from the start corner, each edge without its end
// point, and whether each is red (dashes of 3 red and 5 white points that run on from edge to edge). phase is
// the start mask of the redraw ($80, $20, $08, $02, then $80 again, one step per timer tick).
struct FramePoint {
    Point at;
    bool red = false;
};
std::vector<FramePoint> framePoints(const Rect& drag, unsigned char phase);
unsigned char nextFramePhase(unsigned char phase);

} // namespace snapvoy
