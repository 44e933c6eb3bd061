/*
 * Keeps a bitmap as its 40-byte info header with the colour table behind it in m_header, its pixel
 * rows in m_image and the table's colours in m_palette. ReadBmp checks a BMP file step by step and
 * cuts any accepted header down to 40 bytes. It then calls ComputerMetrics, CountColours and
 * BuildPalette in that order before reading the pixels. FileBytes puts the same layout behind a
 * new file header. The working buffer is separate: renderers fill it, CopyBitsIn flips it into the
 * bottom-up bitmap, and CopyBitsOut goes the other way.
 */
#include "brelmo/picture/dib.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/side_by_side.h"

namespace brelmo {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
// The largest bitmap read: what the working buffer can take.
constexpr std::uint64_t kMaxImageBytes = CDib::kBufferBytes;

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void putLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Row bytes rounded up to whole 32-bit words: 24 bits at width 5 are 120 bits, and (119 / 32 + 1)
// * 4 = 16 bytes.
std::uint64_t strideOf(std::uint64_t bitCount, std::uint64_t width) { return ((bitCount * width - 1) / 32 + 1) * 4; }

// What a copy between the bitmap and the working buffer covers: the bytes of a pixel on each side, the columns
// and rows that both hold, and the bitmap's height and row stride.
struct CopyShape {
    int bitmapBytes;
    int bufferBytes;
    int width;
    int rows;
    int height;
    std::size_t stride;
};

// Empty when a bitmap pixel has no whole byte or the buffer rows hold nothing.
std::optional<CopyShape> shapeOfCopy(const CDib& dib, bool colour, int rowWidth, int rows) {
    // Depths below 8 bits give 0 bytes a pixel and are not copied.
    const int bitmapBytes = dib.BitCount() / 8;
    if (bitmapBytes == 0 || rowWidth <= 0 || rows <= 0) return std::nullopt;
    const platform::Size size = dib.GetSize();
    // Width and rows are clamped to the bitmap, but height stays the full bitmap height, because
    // buffer row y sits at bitmap row height - 1 - y.
    return CopyShape{bitmapBytes, colour ? 3 : 1, std::min(rowWidth, size.cx), std::min(rows, size.cy),
                     size.cy,     dib.RowStride()};
}

} // namespace

// Leaves the working buffer and its recorded size alone.
void CDib::Clear() {
    m_header.clear();
    m_image = {};
    m_palette.clear();
    m_dwSizeImage = 0;
    m_nColorTableEntries = 0;
}

void CDib::Swap(CDib& other) {
    m_header.swap(other.m_header);
    std::swap(m_image, other.m_image);
    m_palette.swap(other.m_palette);
    std::swap(m_dwSizeImage, other.m_dwSizeImage);
    std::swap(m_nColorTableEntries, other.m_nColorTableEntries);
}

platform::Size CDib::GetSize() const {
    if (m_header.empty()) return {0, 0};
    return {Header().biWidth, Header().biHeight};
}

std::size_t CDib::RowStride() const {
    // 0 for an empty header or a width of 0 or less, which keeps strideOf from being called with
    // width 0.
    if (m_header.empty() || Header().biWidth <= 0) return 0;
    return static_cast<std::size_t>(strideOf(Header().biBitCount, static_cast<std::uint64_t>(Header().biWidth)));
}

void CDib::ComputerMetrics(platform::Host& host) {
    // Only reports a header size other than 40 and goes on; ReadBmp sets biSize to 40 before it
    // calls this.
    if (Header().biSize != kInfoHeaderBytes)
        host.messageBox("cdib ComputerMetrics() Kein gültiges Windows-Bitmap -- wahrscheinlich OS/2-Bitmap");
    m_dwSizeImage = Header().biSizeImage;
    // A header size of 0 is computed as stride times height: 24 bits, width 5 and height 3 give 16
    // * 3 = 48 bytes.
    if (m_dwSizeImage == 0 && Header().biWidth > 0 && Header().biHeight > 0)
        m_dwSizeImage =
            static_cast<std::uint32_t>(strideOf(Header().biBitCount, static_cast<std::uint64_t>(Header().biWidth)) *
                                       static_cast<std::uint64_t>(Header().biHeight));
}

void CDib::CountColours(int bitCount) {
    // A non-zero biClrUsed wins; otherwise the depth decides, and a depth not listed keeps the
    // previous count.
    if (Header().biClrUsed != 0) {
        m_nColorTableEntries = static_cast<int>(Header().biClrUsed);
        return;
    }
    switch (bitCount) {
        case 1: m_nColorTableEntries = 2; break;
        case 4: m_nColorTableEntries = 16; break;
        case 8: m_nColorTableEntries = 256; break;
        case 16:
        case 24:
        case 32: m_nColorTableEntries = 0; break;
        default: break;
    }
}

int CDib::BuildPalette() {
    // Without a table the palette is left as it is and 0 is returned.
    if (m_nColorTableEntries == 0) return 0;
    m_palette.clear();
    const std::uint8_t* table = m_header.data() + kInfoHeaderBytes;
    for (int i = 0; i < m_nColorTableEntries; ++i) {
        const std::uint8_t* e = table + 4 * i;
        // Table entries are stored blue, green, red, reserved; each becomes 0x00RRGGBB.
        m_palette.push_back(static_cast<std::uint32_t>(e[2]) << 16 | static_cast<std::uint32_t>(e[1]) << 8 | e[0]);
    }
    return 1;
}

int CDib::ReadSection(std::FILE* file, platform::Host& host) {
    return ReadBmp(file, host, "Lesefehler1 cdib ReadSection()", "Lesefehler2 cdib ReadSection()",
                   "Fehler in ReadSection");
}

int CDib::Read(std::FILE* file, platform::Host& host) {
    return ReadBmp(file, host, "Lesefehler1 cdib Read()", "Lesefehler2 cdib Read()", "Lesefehler");
}

// Every offset and size of the file is checked before it is used: a damaged or foreign file is refused with
// a message and leaves the bitmap empty.
int CDib::ReadBmp(std::FILE* file, platform::Host& host, const char* readError1, const char* readError2,
                  const char* failure) {
    Clear();
    std::uint8_t fileHeader[kFileHeaderBytes];
    if (!file || std::fread(fileHeader, 1, kFileHeaderBytes, file) != kFileHeaderBytes) {
        host.messageBox(readError1);
        return 0;
    }
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') {
        host.messageBox(readError2);
        return 0;
    }
    // Where the pixel data starts, counted from the start of the file: bytes 10..13 of the file
    // header, little-endian.
    const std::uint32_t pixelOffset = le32(fileHeader + 10);
    std::uint8_t sizeBytes[4];
    if (std::fread(sizeBytes, 1, 4, file) != 4) {
        host.messageBox(failure);
        return 0;
    }
    // A version 4 or 5 header starts with the 40-byte header and adds fields that are not needed here.
    const std::uint32_t headerSize = le32(sizeBytes);
    if (headerSize != kInfoHeaderBytes && headerSize != 108 && headerSize != 124) {
        host.messageBox("cdib ComputerMetrics() Kein gültiges Windows-Bitmap -- wahrscheinlich OS/2-Bitmap");
        host.messageBox(failure);
        return 0;
    }
    // The pixels must start behind the headers and at most 4 * 256 + 1024 bytes further on, which
    // also bounds the size of raw below.
    if (pixelOffset < kFileHeaderBytes + headerSize || pixelOffset > kFileHeaderBytes + headerSize + 4 * 256 + 1024) {
        host.messageBox(failure);
        return 0;
    }
    // raw holds the info header, any extra header fields and the colour table; the 4 size bytes
    // already read are put in front.
    std::vector<std::uint8_t> raw(pixelOffset - kFileHeaderBytes);
    std::memcpy(raw.data(), sizeBytes, 4);
    if (std::fread(raw.data() + 4, 1, raw.size() - 4, file) != raw.size() - 4) {
        host.messageBox(failure);
        return 0;
    }
    BitmapInfoHeader info;
    std::memcpy(&info, raw.data(), kInfoHeaderBytes);
    if (info.biCompression != 0) {
        host.messageBox("Lesefehler3 cdib ReadSection()");
        return 0;
    }
    const int bits = info.biBitCount;
    const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const std::uint64_t width = info.biWidth > 0 ? static_cast<std::uint64_t>(info.biWidth) : 0;
    const std::uint64_t height = info.biHeight > 0 ? static_cast<std::uint64_t>(info.biHeight) : 0;
    // Both the padded rows and a copy at 3 bytes a pixel must fit kMaxImageBytes, the size of the
    // working buffer.
    if (!knownDepth || width == 0 || height == 0 || strideOf(bits, width) * height > kMaxImageBytes ||
        width * height * 3 > kMaxImageBytes) {
        host.messageBox(failure);
        return 0;
    }
    const std::uint64_t tableSpace = raw.size() - headerSize;
    int entries = 0;
    // biClrUsed is capped at 257, so a depth of 8 bits or less that claims more than 1 << bits
    // entries is still refused below.
    if (info.biClrUsed != 0)
        entries = static_cast<int>(std::min<std::uint64_t>(info.biClrUsed, 257));
    else if (bits <= 8)
        entries = 1 << bits;
    // The table must fit in the bytes between the end of the header and the pixel offset.
    if ((bits <= 8 && entries > (1 << bits)) || static_cast<std::uint64_t>(entries) * 4 > tableSpace) {
        host.messageBox(failure);
        return 0;
    }

    // Header and colour table kept as one 40-byte header with the table right behind it.
    m_header.assign(kInfoHeaderBytes + 4 * static_cast<std::size_t>(entries), 0);
    std::memcpy(m_header.data(), raw.data(), kInfoHeaderBytes);
    std::memcpy(m_header.data() + kInfoHeaderBytes, raw.data() + headerSize, 4 * static_cast<std::size_t>(entries));
    // The stored header is 40 bytes, so biSize is rewritten. biClrUsed records the entries kept,
    // and biSizeImage is cleared so that ComputerMetrics works it out from the stride.
    Header().biSize = kInfoHeaderBytes;
    Header().biClrUsed = static_cast<std::uint32_t>(entries);
    Header().biSizeImage = 0;
    ComputerMetrics(host);
    Header().biSizeImage = m_dwSizeImage;
    // CountColours sees the biClrUsed just written, so m_nColorTableEntries ends up equal to
    // entries.
    CountColours(bits);
    BuildPalette();
    SelectIntoDc(false);

    // The file is now at the pixel offset, because exactly pixelOffset bytes have been read so
    // far.
    m_image = platform::ZeroBlock(m_dwSizeImage);
    if (std::fread(m_image.data(), 1, m_image.size(), file) != m_image.size()) {
        // A short pixel read undoes the header and table, so a refused file leaves the bitmap
        // empty.
        Clear();
        host.messageBox(failure);
        return 0;
    }
    return 1;
}

std::string CDib::FileBytes() const {
    if (m_header.empty()) return {};
    // Only the signature and the pixel offset at byte 10 are set; bytes 2..9 stay 0.
    std::uint8_t fileHeader[kFileHeaderBytes] = {'B', 'M'};
    // Pixel offset = 14 + 40 + 4 bytes per table entry, which matches the layout appended below:
    // 256 entries give 1078.
    putLe32(fileHeader + 10, static_cast<std::uint32_t>(kFileHeaderBytes + kInfoHeaderBytes) +
                                 4 * static_cast<std::uint32_t>(m_nColorTableEntries));
    std::string bytes;
    bytes.reserve(kFileHeaderBytes + m_header.size() + m_image.size());
    bytes.append(reinterpret_cast<const char*>(fileHeader), kFileHeaderBytes);
    bytes.append(reinterpret_cast<const char*>(m_header.data()), m_header.size());
    bytes.append(reinterpret_cast<const char*>(m_image.data()), m_image.size());
    return bytes;
}

int CDib::Write(std::FILE* file, platform::Host& host) const {
    const std::string bytes = FileBytes();
    // Evaluated left to right: with no file or no bitmap nothing is written, and a failed flush
    // also counts as a failure.
    const bool ok = file && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                    std::fflush(file) == 0;
    if (!ok) host.messageBox("CDib Write: Fehler beim Schreiben");
    return ok ? 1 : 0;
}

// Rows of 24 bits at width 5 take 15 bytes padded to 16; the bits start out zero, which is black.
void CDib::CreateDisplaySection(int height, int width) {
    Clear();
    if (height <= 0 || width <= 0) return;
    m_header.assign(kInfoHeaderBytes, 0);
    BitmapInfoHeader& h = Header();
    h.biSize = kInfoHeaderBytes;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    m_dwSizeImage = static_cast<std::uint32_t>(strideOf(24, static_cast<std::uint64_t>(width)) *
                                               static_cast<std::uint64_t>(height));
    h.biSizeImage = m_dwSizeImage;
    m_image = platform::ZeroBlock(m_dwSizeImage);
}

std::uint8_t* CDib::Buffer(std::size_t bytes) {
    // The request is capped at kBufferBytes. The whole block is made once at the first growth and
    // only the recorded size grows after that, so later calls return the same pointer.
    bytes = std::min(bytes, kBufferBytes);
    if (bytes > m_bufferSize) {
        if (m_buffer.empty()) m_buffer = platform::ZeroBlock(kBufferBytes);
        m_bufferSize = bytes;
    }
    return m_buffer.data();
}

void CDib::CopyBitsIn(bool colour, int rowWidth, int rows, int firstRow) {
    const std::optional<CopyShape> shape = shapeOfCopy(*this, colour, rowWidth, rows);
    if (!shape) return;
    const CopyShape& copy = *shape; // by name: not every compiler lets a lambda take a structured binding
    const std::uint8_t* buffer = Buffer(static_cast<std::size_t>(rowWidth) * copy.rows * copy.bufferBytes);
    const int first = std::max(firstRow, 0);
    const auto copyRows = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* from = buffer + static_cast<std::size_t>(y) * rowWidth * copy.bufferBytes;
            // Buffer row y goes to bitmap row height - 1 - y, because the bitmap stores its bottom
            // row first.
            std::uint8_t* to = m_image.data() + static_cast<std::size_t>(copy.height - 1 - y) * copy.stride;
            if (copy.bufferBytes == copy.bitmapBytes) {
                std::memcpy(to, from, static_cast<std::size_t>(copy.width) * copy.bufferBytes);
                continue;
            }
            for (int x = 0; x < copy.width; ++x, from += copy.bufferBytes, to += copy.bitmapBytes) {
                // A grey buffer byte fills every bitmap byte. From three buffer bytes, bitmap
                // bytes past the third repeat red: a 32-bit pixel gets blue, green, red, red.
                for (int c = 0; c < copy.bitmapBytes; ++c) to[c] = from[copy.bufferBytes == 3 ? std::min(c, 2) : 0];
            }
        }
    };
    // A large copy in bands of rows side by side: the first touches of the bitmap's pages are spread too.
    const int count = std::max(copy.rows - first, 0);
    // Band b covers rows first + count*b/bands up to first + count*(b+1)/bands, so the bands tile
    // the rows with no gap or overlap: 10 rows in 3 bands give 0..3, 3..6 and 6..10.
    const int bands = platform::partsFor(static_cast<long long>(count) * copy.width, 1 << 18, 8);
    platform::runSideBySide(bands, [&](int b) {
        copyRows(first + static_cast<int>(static_cast<long long>(count) * b / bands),
                 first + static_cast<int>(static_cast<long long>(count) * (b + 1) / bands));
    });
}

void CDib::CopyBitsOut(bool colour, int rowWidth, int rows) {
    const std::optional<CopyShape> shape = shapeOfCopy(*this, colour, rowWidth, rows);
    if (!shape) return;
    const auto [bitmapBytes, bufferBytes, width, copiedRows, height, stride] = *shape;
    std::uint8_t* buffer = Buffer(static_cast<std::size_t>(rowWidth) * copiedRows * bufferBytes);
    for (int y = 0; y < copiedRows; ++y) {
        std::uint8_t* to = buffer + static_cast<std::size_t>(y) * rowWidth * bufferBytes;
        const std::uint8_t* from = m_image.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        // The part of each buffer row past the bitmap width is zeroed: rowWidth 10 over a bitmap 8
        // wide clears 2 pixels.
        std::memset(to + static_cast<std::size_t>(width) * bufferBytes, 0,
                    static_cast<std::size_t>(rowWidth - width) * bufferBytes);
        if (bufferBytes == bitmapBytes) {
            std::memcpy(to, from, static_cast<std::size_t>(width) * bufferBytes);
            continue;
        }
        for (int x = 0; x < width; ++x, from += bitmapBytes, to += bufferBytes) {
            // A grey bitmap byte fills all three buffer bytes; a wider bitmap pixel gives only its
            // first bytes, so grey takes blue.
            for (int c = 0; c < bufferBytes; ++c) to[c] = from[std::min(c, bitmapBytes - 1)];
        }
    }
}

int CDib::DrawStretched(platform::Canvas& canvas, int x, int y, int width, int height) const {
    if (m_header.empty()) return 0;
    platform::PixelView pixels;
    // Only 8-, 24- and 32-bit bitmaps are drawn; any other depth returns 0 without drawing.
    switch (BitCount()) {
        case 8: pixels.format = platform::PixelView::Format::Grey8; break;
        case 24: pixels.format = platform::PixelView::Format::Bgr24; break;
        case 32: pixels.format = platform::PixelView::Format::Bgra32; break;
        default: return 0;
    }
    const platform::Size size = GetSize();
    pixels.width = size.cx;
    pixels.height = size.cy;
    pixels.stride = static_cast<int>(RowStride());
    pixels.bottomUp = true;
    pixels.data = m_image.data();
    canvas.stretchImage({x, y, x + width, y + height}, pixels);
    return 1;
}

} // namespace brelmo
