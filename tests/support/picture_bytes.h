#pragma once

// BMP and JPEG files for tests: a BMP of 8 (grey palette) or 24 bits from a pixel function, and a JPEG made
// with libjpeg.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace testing_support {

inline void putLe(std::string& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A BMP of 8 (grey palette) or 24 bits; pixel(x, y) gives the byte of a grey picture or blue + 256 x green +
// 65536 x red of a colour one, y = 0 the top row.
inline std::string bmpBytes(int bits, int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
    const int entries = bits == 8 ? 256 : 0;
    const int stride = (width * bits / 8 + 3) / 4 * 4;
    const int offset = 54 + 4 * entries;
    std::string out(static_cast<std::size_t>(offset) + static_cast<std::size_t>(stride) * height, '\0');
    out[0] = 'B';
    out[1] = 'M';
    putLe(out, 2, static_cast<std::uint32_t>(out.size()), 4);
    putLe(out, 10, offset, 4);
    putLe(out, 14, 40, 4);
    putLe(out, 18, width, 4);
    putLe(out, 22, height, 4);
    putLe(out, 26, 1, 2);
    putLe(out, 28, bits, 2);
    for (int i = 0; i < entries; ++i) putLe(out, 54 + 4 * i, i * 0x010101u, 4);
    for (int y = 0; y < height; ++y) {
        char* row = out.data() + offset + static_cast<std::size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = pixel(x, y);
            if (bits == 8)
                row[x] = static_cast<char>(v);
            else
                putLe(out, static_cast<std::size_t>(row - out.data()) + 3 * x, v, 3);
        }
    }
    return out;
}

// A JPEG of quality 100 made with libjpeg: the left half red, the right half blue.
inline std::string jpegBytes(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(3 * width);
    for (int x = 0; x < width; ++x) {
        const bool left = x < width / 2;
        row[3 * x] = left ? 255 : 0;
        row[3 * x + 2] = left ? 0 : 255;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

} // namespace testing_support
