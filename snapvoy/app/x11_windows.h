#pragma once

// What the captures ask of the X server: the top-level window that is active, the deepest window at a point, a
// round trip, and grabs of the root window. Only on the xcb platform: elsewhere (Wayland, offscreen)
// every question fails.

#include <QImage>
#include <QRect>
#include <optional>

namespace snapvoy {

// Whether the program runs on an X server.
bool onX11();

// Returns once the X server has handled everything sent before (minimising, unmapping an overlay).
void x11RoundTrip();

// The active top-level window with its frame and title (the root's child that holds it), in root pixels.
std::optional<QRect> activeWindowRect();

// The deepest mapped window at a point of the root, in root pixels; the primary screen where no window is there
// (the bare desktop).
std::optional<QRect> windowAtRect(const QPoint& rootPoint);

// The rectangle of the root window.
std::optional<QRect> rootRect();

// The primary screen's rectangle in root pixels.
QRect primaryScreenRect();

// The root window's pixels in a rectangle of root pixels (cut to the root's bounds); null when the grab fails.
QImage grabRoot(const QRect& rect);

} // namespace snapvoy
