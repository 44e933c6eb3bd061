#pragma once

// The FITS file of a stacked sum or of a 16-bit picture: the mandatory cards with the picture's sizes, then the
// last picture's other cards (but none that would make a reader take the data as 2 x 2 colour cells or unflipped
// rows), END, and the picture's rows from its bottom row up, so that a reader puts them back as they are shown;
// each block padded to 2880 bytes. Values of 0 .. 65535 are written as 16-bit samples with BZERO 32768; a
// picture with larger values (the colour cameras' red + green + blue) as 32-bit samples.

#include <cstdint>
#include <string>
#include <string_view>

namespace brelmo {

// `header`: the cards of the last picture read (80 columns each, END and what follows ignored). `topLeft` is the
// picture's top left cell, in planes of `stride` values a row; the picture is naxis1 x naxis2 cells. Values below
// 0 are written as 0.
std::string FormatSumFits(std::string_view header, const std::int32_t* topLeft, int stride, int naxis1, int naxis2);

} // namespace brelmo
