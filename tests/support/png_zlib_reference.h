/*
 * Encodes a picture as an 8-bit RGB PNG using zlib. Each row is unpacked to three bytes per pixel
 * and run through all five PNG filters by filterRow. The filtered row with the smallest
 * signed-magnitude sum is fed into one deflate stream. The compressed bytes collect in a growing
 * buffer and are then wrapped as IHDR, IDAT chunks of at most 1 MiB and IEND, each closed by its
 * CRC. Failures come back as an error text in the result, not as an exception.
 */
#pragma once

// The PNG encoder as it was before its compression moved to libdeflate: every row filtered as today, the whole
// stream deflated by zlib at its default level. Tests compare the filtered rows and benchmarks the file size.

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <limits>

#include "snapvoy/core/pixels.h"

namespace snapvoy_test {

using snapvoy::Encoded;
using snapvoy::Pixels;

namespace detail {

inline void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// The length goes first but lies outside the CRC, so start marks the type bytes and the CRC covers
// type and data only. The size check keeps IEND's null data pointer out of insert.
inline void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
    putBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(size + 4));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The predictor that lies closest to a + b - c, in the order a, b, c on ties; without branches, so that the
// loop below runs on vectors.
inline std::uint8_t paeth(int a, int b, int c) {
    // pa, pb and pc are the distances of a + b - c to a, b and c. For example, a=10, b=20, c=15
    // gives pa=5, pb=5, pc=0. The tie picks a at distance 5, but 0 is smaller, so the result is
    // c=15.
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int ab = pa <= pb ? a : b;
    const int pab = pa <= pb ? pa : pb;
    return static_cast<std::uint8_t>(pab <= pc ? ab : c);
}

inline std::uint64_t signedSum(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Each byte counts as the magnitude of its signed value, so 0xFF costs 1 and 0x80 costs
        // 128, and small differences in either direction score low.
        const int v = static_cast<std::int8_t>(bytes[i]);
        sum += static_cast<std::uint64_t>(v < 0 ? -v : v);
    }
    return sum;
}

// The five filters of a row into their own buffers (each led by its type byte); returns the filter whose
// bytes, taken as signed, have the smallest sum of magnitudes.
inline int filterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t size,
                     std::array<std::vector<std::uint8_t>, 5>& out) {
    // With three bytes per pixel, the left neighbour of byte i is byte i - 3. The first pixel has
    // no left neighbour, so a and c are taken as zero there.
    constexpr std::size_t bpp = 3;
    std::uint8_t* none = out[0].data() + 1;
    std::uint8_t* sub = out[1].data() + 1;
    std::uint8_t* up = out[2].data() + 1;
    std::uint8_t* average = out[3].data() + 1;
    std::uint8_t* pa = out[4].data() + 1;
    for (std::size_t i = 0; i < size; ++i) none[i] = row[i];
    for (std::size_t i = 0; i < size; ++i) up[i] = static_cast<std::uint8_t>(row[i] - above[i]);
    for (std::size_t i = 0; i < bpp && i < size; ++i) {
        sub[i] = row[i];
        average[i] = static_cast<std::uint8_t>(row[i] - (above[i] >> 1));
        pa[i] = static_cast<std::uint8_t>(row[i] - above[i]); // with a = c = 0 the predictor is b
    }
    for (std::size_t i = bpp; i < size; ++i) sub[i] = static_cast<std::uint8_t>(row[i] - row[i - bpp]);
    for (std::size_t i = bpp; i < size; ++i)
        average[i] = static_cast<std::uint8_t>(row[i] - ((row[i - bpp] + above[i]) >> 1));
    for (std::size_t i = bpp; i < size; ++i)
        pa[i] = static_cast<std::uint8_t>(row[i] - paeth(row[i - bpp], above[i], above[i - bpp]));
    // Only a strictly lower cost replaces the choice, so ties go to the lower filter number.
    int best = 0;
    std::uint64_t lowest = 0;
    for (int f = 0; f < 5; ++f) {
        out[f][0] = static_cast<std::uint8_t>(f);
        const std::uint64_t cost = signedSum(out[f].data() + 1, size);
        if (f == 0 || cost < lowest) {
            best = f;
            lowest = cost;
        }
    }
    return best;
}

} // namespace detail

inline Encoded encodePngWithZlib(const Pixels& pixels) {
    Encoded out;
    if (pixels.empty()) {
        out.error = "the picture is empty";
        return out;
    }
    const std::size_t rowSize = static_cast<std::size_t>(pixels.width) * 3;
    // A filtered row and its type byte go to deflate in a single call, so their count must fit
    // avail_in's uInt.
    if (rowSize + 1 > std::numeric_limits<uInt>::max()) {
        out.error = "the picture is too wide for PNG";
        return out;
    }

    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK) {
        out.error = "the compressor could not start";
        return out;
    }
    std::vector<std::uint8_t> compressed(deflateBound(&stream, static_cast<uLong>(rowSize + 1)) + 1024);
    std::size_t used = 0;
    // above starts as zeros, which the Up, Average and Paeth filters take as the row above the
    // first.
    std::vector<std::uint8_t> row(rowSize), above(rowSize, 0);
    std::array<std::vector<std::uint8_t>, 5> filtered;
    for (auto& f : filtered) f.resize(rowSize + 1);

    int status = Z_OK;
    // One pass after the last row feeds no input and only finishes the stream.
    for (int y = 0; y <= pixels.height && status == Z_OK; ++y) {
        const bool last = y == pixels.height;
        if (!last) {
            const std::uint32_t* source = pixels.row(y);
            for (int x = 0; x < pixels.width; ++x) {
                // The three bytes come from bits 16-23, 8-15 and 0-7 of the pixel, in that order.
                row[3 * x] = static_cast<std::uint8_t>(source[x] >> 16);
                row[3 * x + 1] = static_cast<std::uint8_t>(source[x] >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(source[x]);
            }
            const int best = detail::filterRow(row.data(), above.data(), rowSize, filtered);
            stream.next_in = filtered[best].data();
            stream.avail_in = static_cast<uInt>(rowSize + 1);
            // The swap keeps this row as the next row's above. deflate reads from filtered[best],
            // so the swap does not disturb its input.
            row.swap(above);
        }
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        // The loop runs until deflate has taken the whole row and left output room unused; when
        // finishing, it runs until the status leaves Z_OK.
        do {
            // At least 64 KiB of room is kept. next_out is set only after this, because the resize
            // may move the buffer.
            if (compressed.size() - used < 64 * 1024) compressed.resize(compressed.size() * 2 + 64 * 1024);
            stream.next_out = compressed.data() + used;
            const std::size_t room = std::min<std::size_t>(compressed.size() - used, std::numeric_limits<uInt>::max());
            stream.avail_out = static_cast<uInt>(room);
            status = deflate(&stream, flush);
            used += room - stream.avail_out;
        } while (status == Z_OK && (last || stream.avail_in > 0 || stream.avail_out == 0));
    }
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        out.error = "the compressor failed";
        return out;
    }

    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.bytes.assign(signature, signature + 8);
    std::vector<std::uint8_t> header;
    detail::putBigEndian(header, static_cast<std::uint32_t>(pixels.width));
    detail::putBigEndian(header, static_cast<std::uint32_t>(pixels.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, adaptive filters, no interlace
    detail::putChunk(out.bytes, "IHDR", header.data(), header.size());
    // Each IDAT chunk carries at most 1 MiB of the single compressed stream, which keeps every
    // chunk length well inside 32 bits.
    constexpr std::size_t chunk = 1 << 20;
    for (std::size_t at = 0; at < used; at += chunk)
        detail::putChunk(out.bytes, "IDAT", compressed.data() + at, std::min(chunk, used - at));
    detail::putChunk(out.bytes, "IEND", nullptr, 0);
    return out;
}

} // namespace snapvoy_test
