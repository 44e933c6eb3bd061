#pragma once

// The view as a black-and-white BMP file of 1400 x 924 pixels: rows of 176 bytes hold the painted columns 0 to
// 1407, the bottom row first, the leftmost pixel in the highest bit. A pixel is white only when all three colour
// parts are 255, so coloured marks stay black.

#include <string>

#include "platform/host.h"

namespace orvane {

constexpr int kBmpWidth = 1400;      // declared width
constexpr int kBmpPaintWidth = 1408; // columns held by a row
constexpr int kBmpHeight = 924;
constexpr int kBmpFileSize = 162686;

// The whole file. Pixels outside the picture count as white.
std::string PackViewBmp(const platform::RgbPicture& picture);

} // namespace orvane
