#pragma once

// The FITS file of a stacked sum or of a 16-bit picture: the mandatory cards with the picture's sizes, BZERO
// 32768 and BSCALE 1, then the last picture's other cards (but none that would make a reader take the data
// as 2 x 2 colour cells or unflipped rows), END, and the plane rows from NAXIS2 down to 1 as 16-bit values,
// each block padded to 2880 bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace brelmo {

// `header`: the cards of the last picture read (80 columns each, END and what follows ignored). `plane` has
// `stride` values a row and at least naxis2 + 1 rows; values are clamped to 0 .. 65535.
std::string FormatSumFits(std::string_view header, const std::int32_t* plane, int stride, int naxis1, int naxis2);

// Writes the bytes under a temporary name beside `path` and renames it; false when anything fails (the old file
// then stays as it was).
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

} // namespace brelmo
