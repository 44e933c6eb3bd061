#pragma once

// Reduction of a picture to at most 256 colours for GIF: a picture of 256 or fewer distinct colours keeps them
// exactly; a richer one gets a palette by median cut over its distinct colours (weighted by their counts), each
// colour taking the mean of its box. No dithering.

#include <cstdint>
#include <vector>

#include "snapvoy/core/pixels.h"

namespace snapvoy {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette; // 0xRRGGBB, at most 256 entries
    std::vector<std::uint8_t> indices;  // one per pixel, rows top down
};

IndexedPicture quantise(const Pixels& pixels, int maxColours = 256);

} // namespace snapvoy
