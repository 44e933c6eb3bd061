#pragma once

// JPEG pictures become BMP files before they are read, as the program always did; the decoding is done here
// with libjpeg instead of an outside converter.

#include <string>
#include <string_view>

namespace brelmo {

// Decodes a JPEG (grey or colour) into the bytes of an uncompressed 24-bit BMP file. Pictures wider than
// 5000 or taller than 3500 pixels (the size rule of every picture) are refused. False with a reason in `error` when the
// JPEG cannot be read.
bool JpegToBmp(std::string_view jpeg, std::string& bmp, std::string& error);

} // namespace brelmo
