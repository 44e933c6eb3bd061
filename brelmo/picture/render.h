#pragma once

// The two renderers of the picture display as plain functions: they turn the integer planes into display
// bytes with the display gain and offset, show saturation as white and lay the overlay marks over it.

#include <cstdint>

namespace brelmo {

struct PlaneRows {
    const std::int32_t* pix;   // plane 0: grey, or red + green + blue
    const std::int32_t* red;   // plane 1
    const std::int32_t* green; // plane 2
    const std::uint8_t* overlay;
    int stride; // elements from one row to the next
};

// Rows 0 .. rows-1, columns 0 .. width-1, into 3 bytes (blue, green, red) a pixel at 3 x (y x width + x).
// Both renderers work in `bands` bands of rows side by side (0: as many as the size and the machine's cores
// make worthwhile); the bytes are the same for any number. Without whiteSaturation a channel above 254 is
// written as 255 on its own (a picture file keeps its colours; only the screen marks saturation white).
void RenderColourRows(const PlaneRows& planes, int width, int rows, float contrast, int brightness, bool labels,
                      std::uint8_t* out, int bands = 0, bool whiteSaturation = true);

// Plane 0 only, one byte a pixel at y x width + x.
void RenderGreyRows(const PlaneRows& planes, int width, int rows, float contrast, int brightness, bool labels,
                    std::uint8_t* out, int bands = 0);

} // namespace brelmo
