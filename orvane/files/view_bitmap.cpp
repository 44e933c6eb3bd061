/*
 * Packs a picture into a one-bit BMP file of fixed size. The file has a 14-byte file header, a
 * 40-byte info header and a black-and-white palette, then the rows bottom-up at one bit per pixel,
 * the leftmost pixel in the top bit. Only pure white pixels, and pixels outside the picture,
 * become white; when the buffer is smaller than width times height times 3, every pixel is white.
 */
#include "orvane/files/view_bitmap.h"

#include <cstdint>

namespace orvane {

namespace {

void Put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

std::string PackViewBmp(const platform::RgbPicture& picture) {
    constexpr int kRowBytes = kBmpPaintWidth / 8;
    std::string out;
    out.reserve(kBmpFileSize);
    out += "BM";
    Put32(out, kBmpFileSize);
    Put32(out, 0);
    // The pixel data starts at byte 62: 14 header bytes, 40 info bytes and 8 palette bytes.
    Put32(out, 62);
    Put32(out, 40);
    Put32(out, kBmpWidth);
    Put32(out, kBmpHeight);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 0);
    Put32(out, kRowBytes * kBmpHeight);
    // The horizontal and vertical resolutions and both colour counts are 0.
    out.append(16, '\0');
    Put32(out, 0x000000);   // colour 0: black
    Put32(out, 0x00FFFFFF); // colour 1: white
    const bool sized =
        picture.rgb.size() >= static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3;
    for (int y = kBmpHeight - 1; y >= 0; --y) {
        for (int byte = 0; byte < kRowBytes; ++byte) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                bool white = true;
                if (sized && x < picture.width && y < picture.height) {
                    const std::uint8_t* p =
                        &picture.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                      static_cast<std::size_t>(x)) *
                                     3];
                    white = p[0] == 255 && p[1] == 255 && p[2] == 255;
                }
                // Pixel x = byte * 8 + bit sits at 0x80 >> bit, so bit 2 sets 0x20.
                if (white) bits |= 0x80u >> bit;
            }
            out += static_cast<char>(bits);
        }
    }
    return out;
}

} // namespace orvane
