/*
 * Builds a single-image GIF89a in memory. The pixels are first reduced to an indexed picture,
 * which is checked and then written as a header, a global colour table, an image descriptor, and
 * LZW data split into sub-blocks, followed by the trailer.
 */
#include "snapvoy/core/gif_writer.h"

#include "snapvoy/core/lzw.h"

#include <string_view>

namespace snapvoy {

namespace {

// GIF stores width and height as 16-bit little-endian fields.
constexpr int kLargestSide = 65535;

void putLittleEndian16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

} // namespace

Encoded encodeGif(const Pixels& pixels) {
    // Sizes are checked before quantising, so a picture that GIF cannot hold costs no colour
    // counting.
    if (pixels.width > kLargestSide || pixels.height > kLargestSide) return {{}, "the picture is too large for GIF"};
    if (pixels.empty()) return {{}, "the picture is empty"};
    return encodeGif(quantise(pixels));
}

Encoded encodeGif(const IndexedPicture& picture) {
    Encoded out;
    if (picture.width <= 0 || picture.height <= 0) {
        out.error = "the picture is empty";
        return out;
    }
    if (picture.width > kLargestSide || picture.height > kLargestSide) {
        out.error = "the picture is too large for GIF";
        return out;
    }
    // Every pixel needs an index, so the number of indices must equal width times height.
    if (picture.palette.empty() || picture.palette.size() > 256 ||
        picture.indices.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        out.error = "the picture has no valid palette";
        return out;
    }
    // The table holds 2^bits entries, at least two; LZW needs codes of at least two bits.
    int tableBits = 1;
    while ((std::size_t{1} << tableBits) < picture.palette.size()) ++tableBits;
    // Example: 3 colours give tableBits 2 and a 4-entry table, while one colour gives tableBits 1
    // but a minimum code size of 2.
    const int minCodeSize = std::max(2, tableBits);

    std::vector<std::uint8_t>& bytes = out.bytes;
    for (const char c : std::string_view("GIF89a")) bytes.push_back(static_cast<std::uint8_t>(c));
    putLittleEndian16(bytes, picture.width);
    putLittleEndian16(bytes, picture.height);
    // Besides the table flag and the colour resolution, the low three bits store tableBits - 1,
    // because the table holds 2^(field+1) entries.
    bytes.push_back(static_cast<std::uint8_t>(0x80 | 0x70 | (tableBits - 1))); // global table, 8-bit colour
    bytes.push_back(0);                                                        // background colour
    bytes.push_back(0);                                                        // no aspect ratio
    for (std::size_t i = 0; i < (std::size_t{1} << tableBits); ++i) {
        // Slots past the palette are padded with black.
        const std::uint32_t rgb = i < picture.palette.size() ? picture.palette[i] : 0;
        bytes.push_back(static_cast<std::uint8_t>(rgb >> 16));
        bytes.push_back(static_cast<std::uint8_t>(rgb >> 8));
        bytes.push_back(static_cast<std::uint8_t>(rgb));
    }

    bytes.push_back(0x2c); // image descriptor: the whole screen, no local table, not interlaced
    putLittleEndian16(bytes, 0);
    putLittleEndian16(bytes, 0);
    putLittleEndian16(bytes, picture.width);
    putLittleEndian16(bytes, picture.height);
    bytes.push_back(0);

    bytes.push_back(static_cast<std::uint8_t>(minCodeSize));
    const std::vector<std::uint8_t> codes = lzwEncode(picture.indices.data(), picture.indices.size(), minCodeSize);
    // The data goes in sub-blocks of at most 255 bytes, each after its length byte, so 600 bytes
    // become 255, 255 and 90.
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
        bytes.push_back(static_cast<std::uint8_t>(n));
        bytes.insert(bytes.end(), codes.begin() + static_cast<std::ptrdiff_t>(at),
                     codes.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    bytes.push_back(0);    // end of the picture's data
    bytes.push_back(0x3b); // trailer
    return out;
}

} // namespace snapvoy
