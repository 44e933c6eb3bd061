#pragma once

// The marks of found, selected and master stars, of measured stars and of the active area, drawn into the
// overlay mask. Cells outside the picture are never drawn.

#include <cstdint>
#include <string>
#include <string_view>

#include "brelmo/measure/plane.h"
#include "brelmo/measure/star_search.h"

namespace brelmo {

// Diagonal cross two pixels wide with an open centre of radius 7 (found stars 253, selected stars 254).
void markStarCross(const Overlay& overlay, int x, int y, std::uint8_t code);
// Master star: a smaller diagonal cross in 253 with its outer pixels in 255.
void markMasterCross(const Overlay& overlay, int x, int y);
// Cross of the aperture method: arms from `gap` to `length` pixels, two pixels wide, code 253.
void markGapCross(const Overlay& overlay, int x, int y, int gap, int length);
// Ticks at the aperture radius R (mark code by the flag byte) and the environment radius U (254).
void markRadiusTicks(const Overlay& overlay, int x, int y, int R, int U, std::uint8_t flags);
// Frame of the active area, single line in 255.
void markAreaFrame(const Overlay& overlay, const Area& area);
// Frame of the active area as clicked, double line in 255.
void markAreaFrameDouble(const Overlay& overlay, const Area& area);
// The first corner of the area: two 30-pixel lines to the right and downwards.
void markAreaCorner(const Overlay& overlay, int x, int y);
// A clicked selected star: four double lines of 7 pixels, 10 pixels from the centre.
void markClickedStar(const Overlay& overlay, int x, int y);
// Clears the overlay of the picture.
void clearOverlay(const Overlay& overlay);

// Name of an export file: the file name of `path` cut at its first '.' plus `ending`; a name without a dot
// gets the ending appended. Dots in folder names are kept.
std::string exportFileName(std::string_view path, std::string_view ending);

} // namespace brelmo
