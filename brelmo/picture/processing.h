#pragma once

// Pixel work of the image-processing commands as plain functions over the planes (row stride kPlaneStride).
// Pixels are read as unsigned numbers; the picture is rows 0 .. height - 1 and columns 0 .. width - 1.

#include <cstdint>

#include "brelmo/picture/dark_flat.h"

namespace brelmo {

// Hot pixels against their background: x = mean of the four direct neighbours; where meanValue x 1.4 > x and
// the pixel exceeds x + 500, plane 0 = x and planes 1 and 2 = x / 3. Rows height - 2 down to 2, columns
// 1 .. width - 2, changed in place.
void RemoveHotPixels500(const PixelPlanes& planes, std::int32_t meanValue);

// Hot pixels against the left and right neighbours, then against the upper and lower ones (no background
// condition): a pixel above their mean + 100 takes the mean (planes 1 and 2 a third of it).
void RemoveHotPixels100(const PixelPlanes& planes);

// Each inner pixel of a plane becomes the mean of its four direct neighbours (through the work plane); the
// outermost rows and columns keep their values.
void SmoothPlane(std::int32_t* plane, std::int32_t* work, int width, int height);

// What the normalisation holds within the picture's depth: nothing; a grey picture's plane 0 within 0..top; a
// colour picture's channels within their byte.
enum class PlaneLimit { None, Grey, Colour };

// Scales all three planes so that the brightest plane-0 pixel inside the border (times factor) becomes top (764,
// the top of a colour picture's plane 0; 255 for a grey picture), then holds the values as `limit` says. Returns
// false, changing nothing, when that maximum times factor is 0.
bool NormalisePlanes(const PixelPlanes& planes, int border, float factor, std::uint32_t top = 764,
                     PlaneLimit limit = PlaneLimit::None);

// 8 bits: plane 0 = 255 - its lowest 8 bits.
void InvertGreyPlane(const PixelPlanes& planes);
// Grey pictures of more than 8 bits: plane 0 = top - value, top being 65535 or the largest value when the picture
// goes beyond it (so a 16-bit picture inverted twice is itself again); planes 1 and 2 a third of it. Returns top.
std::uint32_t InvertGreyPlaneOverItsRange(const PixelPlanes& planes);
// 24 bits: each colour c becomes 254 - c (0 from 254 on); plane 0 the sum.
void InvertColourPlanes(const PixelPlanes& planes);
// 24 bits: every colour takes a third of plane 0 (at most 255).
void GreyPlanes(const PixelPlanes& planes);
// 24 bits: every colour loses level, not below 0.
void SubtractLevel(const PixelPlanes& planes, std::uint32_t level);
// 24 bits: every colour is divided by divisor (> 0) and truncated.
void DividePlanes(const PixelPlanes& planes, double divisor);

} // namespace brelmo

namespace brelmo {

// The PSF kernel from the marked PSF stars (flag 0x40, stars 1 .. count - 1): the mean of their 41 x 41
// surroundings in plane 0, less the mean of the central square of 2 x radius cells. Stars whose surroundings
// leave the picture are skipped. The kernel is cleared first.
struct PsfOutcome {
    int stars = 0;
    int radius = 0; // the largest star radius, at most 20
    int centre = 0; // cells of the central square
};
PsfOutcome AveragePsf(const Picture& picture, const std::int32_t* xs, const std::int32_t* ys, const std::int32_t* radii,
                      const std::uint8_t* flags, int count, std::int32_t (*kernel)[41]);

} // namespace brelmo

namespace brelmo {

// The largest window minimum the high pass keeps.
constexpr std::uint32_t kHighPassValueCap = 30000;

// High pass: for columns D .. width - D - 1 and rows D .. height - D - 1 the work plane gets the smallest
// plane-0 value (at most kHighPassValueCap) of the window dx, dy in [-D, D) with |dx| + |dy| < int(1.5 D); then every
// colour of those pixels loses a third of it (8 bits: plane 0 loses three thirds), not below 0. D = 0 changes
// nothing.
void HighPassPlanes(const PixelPlanes& planes, std::int32_t* work, int D, bool eightBits);

} // namespace brelmo
