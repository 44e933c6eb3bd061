#include "brelmo/picture/render.h"

#include <algorithm>
#include <vector>

#include "platform/side_by_side.h"

namespace brelmo {

namespace {

// A plane value read as unsigned 32-bit, scaled and shifted. Only whether the result is below 1 or above 254
// matters beyond the byte range, so it is limited before the conversion to an integer.
inline int displayLevel(std::int32_t value, float contrast, float brightness) {
    const float level = static_cast<float>(static_cast<std::uint32_t>(value)) * contrast + brightness;
    return static_cast<int>(std::clamp(level, -1.0f, 256.0f));
}

// Renders of about this many pixels on run in bands of rows on several threads.
constexpr long long kThreadedRenderPixels = 1 << 18;

// band(first row, end row) over rows 0 .. rows-1 in `bands` bands side by side (0: by the size and the
// machine's cores). Every row belongs to one band, and a row's bytes depend on that row alone.
template <typename Band>
void inBands(int rows, int width, int bands, const Band& band) {
    if (bands <= 0) bands = platform::partsFor(static_cast<long long>(rows) * width, kThreadedRenderPixels, 8);
    bands = std::clamp(bands, 1, std::max(rows, 1));
    platform::runSideBySide(bands, [&](int b) {
        band(static_cast<int>(static_cast<long long>(rows) * b / bands),
             static_cast<int>(static_cast<long long>(rows) * (b + 1) / bands));
    });
}

// The levels of the usual 16-bit values are worked out once for a render of at least as many values.
constexpr std::uint32_t kTable = 65536;

// Rows y0 .. y1-1 of the colour display; with a table, the levels of values below 65536 come from it.
// Everything it reads is a parameter: the byte stores cannot make the compiler read it again.
template <bool kWithTable>
void renderColourBand(const PlaneRows planes, const int width, const int y0, const int y1, const std::int16_t* table,
                      const float contrast, const float offset, const bool labels, const bool whiteSaturation,
                      std::uint8_t* const out) {
    auto level = [&](std::int32_t value) {
        const std::uint32_t v = static_cast<std::uint32_t>(value);
        if constexpr (kWithTable)
            if (v < kTable) return static_cast<int>(table[v]);
        return displayLevel(value, contrast, offset);
    };
    for (int y = y0; y < y1; ++y) {
        const std::int32_t* pix = planes.pix + static_cast<std::ptrdiff_t>(y) * planes.stride;
        const std::int32_t* red = planes.red + static_cast<std::ptrdiff_t>(y) * planes.stride;
        const std::int32_t* green = planes.green + static_cast<std::ptrdiff_t>(y) * planes.stride;
        std::uint8_t* o = out + static_cast<std::ptrdiff_t>(y) * width * 3;
        // Without branches, so that the loop runs at memory speed: a saturated pixel gets all bits set.
        for (int x = 0; x < width; ++x) {
            // Wrapping arithmetic: the planes are read as unsigned numbers.
            const std::int32_t blueValue =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(pix[x]) - static_cast<std::uint32_t>(red[x]) -
                                          static_cast<std::uint32_t>(green[x]));
            const int b = level(blueValue);
            const int g = level(green[x]);
            const int r = level(red[x]);
            const int saturated = -static_cast<int>(whiteSaturation & ((b > 254) | (g > 254) | (r > 254)));
            o[3 * x] = static_cast<std::uint8_t>(std::clamp(b, 0, 255) | saturated);
            o[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255) | saturated);
            o[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(r, 0, 255) | saturated);
        }
        if (!labels) continue;
        const std::uint8_t* overlay = planes.overlay + static_cast<std::ptrdiff_t>(y) * planes.stride;
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = o + 3 * x;
            switch (overlay[x]) {
                case 255: p[0] = 254, p[1] = 150, p[2] = 150; break;
                case 254: p[0] = 150, p[1] = 255, p[2] = 150; break;
                case 253: p[0] = 150, p[1] = 150, p[2] = 254; break;
                default: break;
            }
        }
    }
}

// Rows y0 .. y1-1 of the grey display, from parameters only as above.
void renderGreyBand(const PlaneRows planes, const int width, const int y0, const int y1, const float contrast,
                    const int brightness, const bool labels, std::uint8_t* const out) {
    for (int y = y0; y < y1; ++y) {
        const std::int32_t* pix = planes.pix + static_cast<std::ptrdiff_t>(y) * planes.stride;
        const std::uint8_t* overlay = planes.overlay + static_cast<std::ptrdiff_t>(y) * planes.stride;
        std::uint8_t* o = out + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // The integer part of the scaled value first, then the offset.
            const float scaled = static_cast<float>(static_cast<std::uint32_t>(pix[x])) * contrast;
            const long long d =
                static_cast<long long>(std::clamp(scaled, -1.0e9f, 1.0e9f)) + static_cast<long long>(brightness);
            std::uint8_t byte = static_cast<std::uint8_t>(std::clamp<long long>(d, 0, 255));
            if (labels && overlay[x] > 128) byte = 254;
            if (d >= 255) byte = 255;
            o[x] = byte;
        }
    }
}

} // namespace

void RenderColourRows(const PlaneRows& planes, int width, int rows, float contrast, int brightness, bool labels,
                      std::uint8_t* out, int bands, bool whiteSaturation) {
    const float offset = static_cast<float>(brightness);
    // A few rows (the window draws the rows that come into view) are cheaper without the table.
    if (static_cast<long long>(rows) * width * 3 < kTable) {
        renderColourBand<false>(planes, width, 0, rows, nullptr, contrast, offset, labels, whiteSaturation, out);
        return;
    }
    // The levels of the usual 16-bit values, worked out once; larger values are worked out per pixel.
    std::vector<std::int16_t> table(kTable);
    for (std::uint32_t v = 0; v < table.size(); ++v)
        table[v] = static_cast<std::int16_t>(displayLevel(static_cast<std::int32_t>(v), contrast, offset));
    inBands(rows, width, bands, [&](int y0, int y1) {
        renderColourBand<true>(planes, width, y0, y1, table.data(), contrast, offset, labels, whiteSaturation, out);
    });
}

void RenderGreyRows(const PlaneRows& planes, int width, int rows, float contrast, int brightness, bool labels,
                    std::uint8_t* out, int bands) {
    inBands(rows, width, bands,
            [&](int y0, int y1) { renderGreyBand(planes, width, y0, y1, contrast, brightness, labels, out); });
}

} // namespace brelmo
