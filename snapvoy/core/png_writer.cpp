#include "snapvoy/core/png_writer.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/large_block.h"
#include "platform/side_by_side.h"

namespace snapvoy {

namespace {

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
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
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int ab = pa <= pb ? a : b;
    const int pab = pa <= pb ? pa : pb;
    return static_cast<std::uint8_t>(pab <= pc ? ab : c);
}

// The filters of a row by their type: each byte less the predictor of its left (a), upper (b) and upper left (c)
// neighbours; a and c are 0 in the first pixel.
template <int Type>
inline std::uint8_t predictor(int a, int b, int c) {
    if constexpr (Type == 0) return 0;
    if constexpr (Type == 1) return static_cast<std::uint8_t>(a);
    if constexpr (Type == 2) return static_cast<std::uint8_t>(b);
    if constexpr (Type == 3) return static_cast<std::uint8_t>((a + b) >> 1);
    if constexpr (Type == 4) return paeth(a, b, c);
}

constexpr std::size_t kBytesPerPixel = 3;

// Calls take(i, filtered byte) for every byte of the row.
template <int Type, typename Take>
inline void filterBytes(const std::uint8_t* row, const std::uint8_t* above, std::size_t size, Take take) {
    for (std::size_t i = 0; i < kBytesPerPixel && i < size; ++i)
        take(i, static_cast<std::uint8_t>(row[i] - predictor<Type>(0, above[i], 0)));
    for (std::size_t i = kBytesPerPixel; i < size; ++i)
        take(i, static_cast<std::uint8_t>(
                    row[i] - predictor<Type>(row[i - kBytesPerPixel], above[i], above[i - kBytesPerPixel])));
}

// The sum of magnitudes of a row's filtered bytes taken as signed.
template <int Type>
std::uint64_t filterCost(const std::uint8_t* row, const std::uint8_t* above, std::size_t size) {
    std::uint64_t sum = 0;
    filterBytes<Type>(row, above, size, [&sum](std::size_t, std::uint8_t v) {
        const int s = static_cast<std::int8_t>(v);
        sum += static_cast<std::uint64_t>(s < 0 ? -s : s);
    });
    return sum;
}

template <int Type>
void writeFiltered(const std::uint8_t* row, const std::uint8_t* above, std::size_t size, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(Type);
    filterBytes<Type>(row, above, size, [out](std::size_t i, std::uint8_t v) { out[i + 1] = v; });
}

// A row filtered by the filter whose bytes, taken as signed, have the smallest sum of magnitudes (the first
// of equal ones), led by its type byte: the costs are summed without keeping the bytes, and only the chosen
// filter is written.
void filterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t size, std::uint8_t* out) {
    const std::uint64_t costs[5] = {filterCost<0>(row, above, size), filterCost<1>(row, above, size),
                                    filterCost<2>(row, above, size), filterCost<3>(row, above, size),
                                    filterCost<4>(row, above, size)};
    int best = 0;
    for (int f = 1; f < 5; ++f)
        if (costs[f] < costs[best]) best = f;
    switch (best) {
        case 0: return writeFiltered<0>(row, above, size, out);
        case 1: return writeFiltered<1>(row, above, size, out);
        case 2: return writeFiltered<2>(row, above, size, out);
        case 3: return writeFiltered<3>(row, above, size, out);
        default: return writeFiltered<4>(row, above, size, out);
    }
}

// One row of pixels as bytes R, G, B.
void toBytes(const std::uint32_t* source, int width, std::uint8_t* row) {
    for (int x = 0; x < width; ++x) {
        row[3 * x] = static_cast<std::uint8_t>(source[x] >> 16);
        row[3 * x + 1] = static_cast<std::uint8_t>(source[x] >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(source[x]);
    }
}

// Filtered bytes below which one more thread does not pay.
constexpr std::size_t kBytesPerFilterThread = 1 << 20;

// A buffer of its own mapping.
struct LargeBuffer {
    explicit LargeBuffer(std::size_t bytes)
        : size(bytes), data(static_cast<std::uint8_t*>(platform::AllocateLargeBlock(bytes))) {}
    ~LargeBuffer() { platform::FreeLargeBlock(data, size); }
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;
    std::size_t size;
    std::uint8_t* data;
};

// libdeflate's level whose files are no larger than zlib's default level on screens of text, panels and sky.
constexpr int kPngCompressionLevel = 5;

} // namespace

Encoded encodePng(const Pixels& pixels) {
    Encoded out;
    if (pixels.empty()) {
        out.error = "the picture is empty";
        return out;
    }
    const std::size_t rowSize = static_cast<std::size_t>(pixels.width) * 3;
    if (rowSize + 1 > std::numeric_limits<std::uint32_t>::max() / 4) {
        out.error = "the picture is too wide for PNG";
        return out;
    }

    // Every row filtered into one buffer, each led by its filter type, then deflated in one piece. The two
    // buffers of a screen are tens of megabytes: mapped afresh, they take huge pages and no zero-filling.
    const std::size_t filteredSize = (rowSize + 1) * static_cast<std::size_t>(pixels.height);
    const LargeBuffer filteredRows(filteredSize);
    if (!filteredRows.data) {
        out.error = "no memory for the picture";
        return out;
    }
    // Rows are filtered in bands side by side: a row's filters need only it and the row above.
    const int threads = platform::partsFor(static_cast<long long>(filteredSize), 2 * kBytesPerFilterThread,
                                           static_cast<int>(filteredSize / kBytesPerFilterThread));
    const auto filterBand = [&](int band) {
        const int y0 = static_cast<int>(static_cast<long long>(pixels.height) * band / threads);
        const int y1 = static_cast<int>(static_cast<long long>(pixels.height) * (band + 1) / threads);
        std::vector<std::uint8_t> row(rowSize), above(rowSize, 0);
        if (y0 > 0) toBytes(pixels.row(y0 - 1), pixels.width, above.data());
        for (int y = y0; y < y1; ++y) {
            toBytes(pixels.row(y), pixels.width, row.data());
            filterRow(row.data(), above.data(), rowSize, filteredRows.data + (rowSize + 1) * y);
            row.swap(above);
        }
    };
    platform::runSideBySide(threads, filterBand);

    libdeflate_compressor* compressor = libdeflate_alloc_compressor(kPngCompressionLevel);
    if (!compressor) {
        out.error = "the compressor could not start";
        return out;
    }
    const LargeBuffer compressed(libdeflate_zlib_compress_bound(compressor, filteredSize));
    const std::size_t used = compressed.data ? libdeflate_zlib_compress(compressor, filteredRows.data, filteredSize,
                                                                        compressed.data, compressed.size)
                                             : 0;
    libdeflate_free_compressor(compressor);
    if (used == 0) {
        out.error = "the compressor failed";
        return out;
    }

    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.bytes.assign(signature, signature + 8);
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(pixels.width));
    putBigEndian(header, static_cast<std::uint32_t>(pixels.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, adaptive filters, no interlace
    putChunk(out.bytes, "IHDR", header.data(), header.size());
    constexpr std::size_t chunk = 1 << 20;
    for (std::size_t at = 0; at < used; at += chunk)
        putChunk(out.bytes, "IDAT", compressed.data + at, std::min(chunk, used - at));
    putChunk(out.bytes, "IEND", nullptr, 0);
    return out;
}

} // namespace snapvoy
