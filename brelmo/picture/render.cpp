#include "brelmo/picture/render.h"

#include <algorithm>

namespace {

// A plane value read as unsigned 32-bit, scaled and shifted. Only whether the result is below 1 or above 254
// matters beyond the byte range, so it is limited before the conversion to an integer.
inline int displayLevel(std::int32_t value, float contrast, float brightness) {
    const float level = static_cast<float>(static_cast<std::uint32_t>(value)) * contrast + brightness;
    return static_cast<int>(std::clamp(level, -1.0f, 256.0f));
}

}  // namespace

void RenderColourRows(const PlaneRows& planes, int width, int rows, float contrast, int brightness, bool labels,
                      std::uint8_t* out) {
    const float offset = static_cast<float>(brightness);
    for (int y = 0; y < rows; ++y) {
        const std::int32_t* pix = planes.pix + static_cast<std::ptrdiff_t>(y) * planes.stride;
        const std::int32_t* red = planes.red + static_cast<std::ptrdiff_t>(y) * planes.stride;
        const std::int32_t* green = planes.green + static_cast<std::ptrdiff_t>(y) * planes.stride;
        const std::uint8_t* overlay = planes.overlay + static_cast<std::ptrdiff_t>(y) * planes.stride;
        std::uint8_t* o = out + static_cast<std::ptrdiff_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, o += 3) {
            // Wrapping arithmetic: the planes are read as unsigned numbers.
            const std::int32_t blueValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(pix[x]) -
                                                                     static_cast<std::uint32_t>(red[x]) -
                                                                     static_cast<std::uint32_t>(green[x]));
            const int b = displayLevel(blueValue, contrast, offset);
            const int g = displayLevel(green[x], contrast, offset);
            const int r = displayLevel(red[x], contrast, offset);
            if (b > 254 || g > 254 || r > 254) {
                o[0] = o[1] = o[2] = 255;
            } else {
                o[0] = static_cast<std::uint8_t>(b > 0 ? b : 0);
                o[1] = static_cast<std::uint8_t>(g > 0 ? g : 0);
                o[2] = static_cast<std::uint8_t>(r > 0 ? r : 0);
            }
            if (labels) {
                switch (overlay[x]) {
                    case 255: o[0] = 254, o[1] = 150, o[2] = 150; break;
                    case 254: o[0] = 150, o[1] = 255, o[2] = 150; break;
                    case 253: o[0] = 150, o[1] = 150, o[2] = 254; break;
                    default: break;
                }
            }
        }
    }
}

void RenderGreyRows(const PlaneRows& planes, int width, int rows, float contrast, int brightness, bool labels,
                    std::uint8_t* out) {
    for (int y = 0; y < rows; ++y) {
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
