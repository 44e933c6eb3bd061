/*
 * Reads binary PGM (P5) files of a camera sensor and turns them into the three picture planes.
 * ParsePgmHeader checks the header and the data length and fills the header only when it passes,
 * or for TooLarge so the sizes can be reported. DecodeSensorPgm relies on that header to read each
 * 2 x 2 sensor cell into one pixel, with plane rows spaced kPlaneStride apart. InvertRawPlanes may
 * then be run on the same planes.
 */
#include "brelmo/picture/pgm_reader.h"

#include <cstring>

#include "brelmo/model/picture_model.h"

namespace brelmo {

namespace {

// The six ASCII whitespace bytes of the PGM format.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips whitespace and comments, then reads a decimal number of at most 9 digits.
bool readNumber(std::string_view bytes, std::size_t& at, int& value) {
    // A comment runs to the line end, and the line end is then skipped as whitespace on the next
    // pass.
    while (at < bytes.size()) {
        if (isSpace(bytes[at])) {
            ++at;
        } else if (bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
        } else {
            break;
        }
    }
    // Nine digits at most keep the value below 2^31 - 1; a tenth digit fails. No digit at all,
    // such as a letter, also fails.
    int digits = 0;
    long long number = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
        if (++digits > 9) return false;
        number = number * 10 + (bytes[at++] - '0');
    }
    value = static_cast<int>(number);
    return digits > 0;
}

} // namespace

PgmProblem ParsePgmHeader(std::string_view bytes, PgmHeader& header) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '5') return PgmProblem::NotP5;
    std::size_t at = 2;
    // At least one whitespace byte or a comment must follow "P5", so "P5x" is refused.
    if (at >= bytes.size() || !(isSpace(bytes[at]) || bytes[at] == '#')) return PgmProblem::BadHeader;
    PgmHeader h;
    if (!readNumber(bytes, at, h.width) || !readNumber(bytes, at, h.height) || !readNumber(bytes, at, h.maxValue))
        return PgmProblem::BadHeader;
    // Only one whitespace byte is consumed after the maximum, because binary data may begin with
    // bytes that look like whitespace.
    if (at >= bytes.size() || !isSpace(bytes[at])) return PgmProblem::BadHeader;
    h.dataOffset = at + 1;
    if (h.maxValue < 1 || h.maxValue > 65535) return PgmProblem::BadHeader;
    // Two-byte samples are big-endian, as the sample lambda reads them.
    h.bytesPerSample = h.maxValue < 256 ? 1 : 2;
    // A width of 3 gives (1 & ~1) = 0 and is refused; a height of 1 gives 0 rows and is refused.
    if (PgmPictureWidth(h) < 2 || PgmPictureHeight(h) < 1) return PgmProblem::BadHeader;
    if (!PictureSizeFits(PgmPictureWidth(h), PgmPictureHeight(h))) {
        header = h; // the sizes for the message
        return PgmProblem::TooLarge;
    }
    // Computed in size_t, so large sizes cannot overflow int. Extra bytes after the data are
    // allowed.
    const std::size_t dataBytes = static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height) *
                                  static_cast<std::size_t>(h.bytesPerSample);
    // The check at 371 keeps dataOffset within bytes.size(), so this subtraction cannot wrap.
    if (bytes.size() - h.dataOffset < dataBytes) return PgmProblem::Truncated;
    header = h;
    return PgmProblem::None;
}

void DecodeSensorPgm(std::string_view bytes, const PgmHeader& header, BayerPattern pattern, const PixelPlanes& planes) {
    const int cells = PgmPictureWidth(header), pairs = PgmPictureHeight(header);
    const int bps = header.bytesPerSample;
    const std::size_t rowBytes = static_cast<std::size_t>(header.width) * bps;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data()) + header.dataOffset;
    // Two-byte example: 0x12 0x34 gives 0x1234 = 4660.
    const auto sample = [bps](const unsigned char* row, int index) -> std::int32_t {
        return bps == 1 ? row[index] : (row[2 * index] << 8 | row[2 * index + 1]);
    };
    // Where red lies in the cell; blue lies diagonally across from it, the greens in the other two places.
    const int redColumn = pattern == BayerPattern::GRBG || pattern == BayerPattern::BGGR ? 1 : 0;
    const int redRow = pattern == BayerPattern::GBRG || pattern == BayerPattern::BGGR ? 1 : 0;
    // Only the first `cells` values of row 0 are cleared.
    std::memset(planes.plane0, 0, static_cast<std::size_t>(cells) * sizeof(std::int32_t));
    std::memset(planes.plane1, 0, static_cast<std::size_t>(cells) * sizeof(std::int32_t));
    std::memset(planes.plane2, 0, static_cast<std::size_t>(cells) * sizeof(std::int32_t));
    // Plane row i is built from sensor rows 2(i-1) and 2i-1.
    for (int i = 1; i <= pairs; ++i) {
        const unsigned char* rows[2];
        rows[0] = data + static_cast<std::size_t>(2 * (i - 1)) * rowBytes;
        rows[1] = rows[0] + rowBytes;
        const unsigned char* redRowBytes = rows[redRow];
        const unsigned char* blueRowBytes = rows[1 - redRow];
        const std::size_t offset = static_cast<std::size_t>(i) * kPlaneStride;
        std::int32_t* p0 = planes.plane0 + offset;
        std::int32_t* p1 = planes.plane1 + offset;
        std::int32_t* p2 = planes.plane2 + offset;
        for (int k = 0; k < cells; ++k) {
            // Sensor columns from 2 x cells on are skipped: a width of 7 gives 2 cells, which read
            // columns 0..3.
            const std::int32_t red = sample(redRowBytes, 2 * k + redColumn);
            const std::int32_t green1 = sample(redRowBytes, 2 * k + 1 - redColumn);
            const std::int32_t green2 = sample(blueRowBytes, 2 * k + redColumn);
            const std::int32_t blue = sample(blueRowBytes, 2 * k + 1 - redColumn);
            p1[k] = red;
            // The green mean truncates, so greens of 3 and 4 give 3.
            p2[k] = (green1 + green2) / 2;
            // The sum is at most 3 x 65535 = 196605.
            p0[k] = p2[k] + red + blue;
        }
    }
}

// Row 0 is left as it is. 196608 = 3 x 65536, so inverted plane 0 equals the sum of the inverted
// red, green and blue: (65536-r)+(65536-g)+(65536-b).
void InvertRawPlanes(const PixelPlanes& planes) {
    for (int y = 1; y <= planes.height; ++y) {
        const std::size_t offset = static_cast<std::size_t>(y) * kPlaneStride;
        for (int x = 0; x < planes.width; ++x) {
            planes.plane0[offset + x] = 196608 - planes.plane0[offset + x];
            planes.plane1[offset + x] = 65536 - planes.plane1[offset + x];
            planes.plane2[offset + x] = 65536 - planes.plane2[offset + x];
        }
    }
}

} // namespace brelmo
