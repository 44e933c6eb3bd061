#include "snapvoy/core/png_writer.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <thread>

#include "platform/large_block.h"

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

std::uint64_t signedSum(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const int v = static_cast<std::int8_t>(bytes[i]);
        sum += static_cast<std::uint64_t>(v < 0 ? -v : v);
    }
    return sum;
}

// The five filters of a row into their own buffers (each led by its type byte); returns the filter whose
// bytes, taken as signed, have the smallest sum of magnitudes.
int filterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t size,
              std::array<std::vector<std::uint8_t>, 5>& out) {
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
    // Rows are filtered in bands on the hardware threads: a row's filters need only it and the row above.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                   std::max(1, static_cast<int>(filteredSize / kBytesPerFilterThread)));
    const auto filterBand = [&](int band) {
        const int y0 = static_cast<int>(static_cast<long long>(pixels.height) * band / threads);
        const int y1 = static_cast<int>(static_cast<long long>(pixels.height) * (band + 1) / threads);
        std::vector<std::uint8_t> row(rowSize), above(rowSize, 0);
        std::array<std::vector<std::uint8_t>, 5> filtered;
        for (auto& f : filtered) f.resize(rowSize + 1);
        if (y0 > 0) toBytes(pixels.row(y0 - 1), pixels.width, above.data());
        for (int y = y0; y < y1; ++y) {
            toBytes(pixels.row(y), pixels.width, row.data());
            const int best = filterRow(row.data(), above.data(), rowSize, filtered);
            std::copy(filtered[best].begin(), filtered[best].end(), filteredRows.data + (rowSize + 1) * y);
            row.swap(above);
        }
    };
    {
        std::vector<std::jthread> workers;
        for (int band = 1; band < threads; ++band) workers.emplace_back(filterBand, band);
        filterBand(0);
    }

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
