#pragma once

// CDib: a device-independent bitmap (40-byte header, colour table, bottom-up rows padded to four bytes) with a
// working byte buffer beside it. It reads and writes BMP files and is the display bitmap of the picture view:
// the renderers write the buffer (rows of whole pixels, top row first, no fill bytes) and copy it into the
// bitmap in one call; the readers copy the bitmap out into the buffer to get at the pixels. The display is
// true colour, so palettes are kept as data only. The bitmap's bits and the buffer are zero pages from the
// kernel until written: a large picture's display costs only the rows that are drawn.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/host.h"
#include "platform/large_block.h"

namespace brelmo {

struct BitmapInfoHeader {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};

class CDib {
public:
    // The largest picture at three bytes a pixel fits the buffer.
    static constexpr std::size_t kBufferBytes = 72000000;

    CDib() { Clear(); }
    ~CDib() = default;
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    void Clear();
    // Exchanges bitmaps (not the working buffers) with another object.
    void Swap(CDib& other);
    // Reads a BMP file of 1, 4, 8 or 24 bits, uncompressed, bottom-up, into the bitmap. Messages of a damaged
    // file go to the host; returns 1 or 0. A refused file leaves the bitmap empty.
    int ReadSection(std::FILE* file, platform::Host& host);
    int Read(std::FILE* file, platform::Host& host);
    int Write(std::FILE* file, platform::Host& host) const;
    // The BMP file of the bitmap, as Write writes it; empty without a bitmap.
    std::string FileBytes() const;

    void ComputerMetrics(platform::Host& host);
    void CountColours(int bitCount);
    int BuildPalette();
    void MakeHalftonePalette() {}
    void SelectIntoDc(bool /*background*/) {}

    // (width, height) of the bitmap; (0, 0) without one.
    platform::Size GetSize() const;
    int BitCount() const { return m_header.empty() ? 0 : Header().biBitCount; }
    int ColourEntries() const { return m_nColorTableEntries; }
    std::size_t PaletteSize() const { return m_palette.size(); }
    std::uint32_t ImageSize() const { return m_dwSizeImage; }
    // Bytes of one bitmap row, fill bytes included.
    std::size_t RowStride() const;
    const std::uint8_t* Bits() const { return m_image.data(); }

    // Stretches the whole bitmap into the rectangle at (x, y) of width and height (logical units; a negative
    // height in the metric mode runs downwards). Returns 0 without a bitmap.
    int DrawStretched(platform::Canvas& canvas, int x, int y, int width, int height) const;
    // A 24-bit bitmap of this size, all black.
    void CreateDisplaySection(int height, int width);

    // Buffer <-> bitmap. The buffer holds rows of rowWidth pixels, top row first, 3 bytes (blue, green, red) a
    // pixel when colour, else one. Each copies at most what both sides hold: min(rowWidth, bitmap width)
    // pixels of each row, for min(rows, bitmap height) rows. The bitmap's own pixel size decides how many
    // bytes a bitmap pixel has. CopyBitsOut sets the part of each buffer row beyond the bitmap to 0.
    void CopyBitsOut(bool colour, int rowWidth, int rows);
    // Rows firstRow .. rows-1 only, when firstRow is given.
    void CopyBitsIn(bool colour, int rowWidth, int rows, int firstRow = 0);
    // The working buffer, grown (never shrunk) to at least `bytes`, at most kBufferBytes; bytes not yet
    // written are 0.
    std::uint8_t* Buffer(std::size_t bytes);
    std::size_t BufferSize() const { return m_bufferSize; }

private:
    const BitmapInfoHeader& Header() const { return *reinterpret_cast<const BitmapInfoHeader*>(m_header.data()); }
    BitmapInfoHeader& Header() { return *reinterpret_cast<BitmapInfoHeader*>(m_header.data()); }
    int ReadBmp(std::FILE* file, platform::Host& host, const char* readError1, const char* readError2,
                const char* failure);

    platform::ZeroBlock m_buffer; // kBufferBytes from the first use on
    std::size_t m_bufferSize = 0;
    std::vector<std::uint8_t> m_header; // 40-byte header and the colour table behind it
    platform::ZeroBlock m_image;        // pixel bits
    std::uint32_t m_dwSizeImage = 0;
    int m_nColorTableEntries = 0;
    std::vector<std::uint32_t> m_palette; // 0x00RRGGBB per colour-table entry
};

} // namespace brelmo
