#pragma once

// Where a new picture window opens in the main window's MDI area.

#include "platform/geometry.h"

namespace snapvoy {

// The rectangle of a new child window in area coordinates: the picture's size plus the window's frame, cut to
// the area (never below a small usable size), at cascade place `index` (each place `step` pixels right of and
// below the one before); the places start again at the top left where the window would leave the area.
platform::Rect ChildWindowRect(platform::Size picture, platform::Size frame, platform::Size area, int index, int step);

} // namespace snapvoy
