/*
 * Turns a PixelView into a QImage. wrapPixels checks the view and either wraps the caller's memory
 * or, for 32-bit pixels, returns an opaque copy. copyPixels builds on it, detaching the result and
 * flipping bottom-up rows.
 */
#include "platform/qt/qt_pixels.h"

#include <cstdint>

namespace platform {

namespace {

int bytesPerPixel(PixelView::Format format) {
    switch (format) {
        case PixelView::Format::Grey8: return 1;
        case PixelView::Format::Bgr24: return 3;
        case PixelView::Format::Bgra32: return 4;
    }
    // Reached only for a value outside the enumerators; four bytes matches qtFormat's fallback.
    return 4;
}

QImage::Format qtFormat(PixelView::Format format) {
    switch (format) {
        case PixelView::Format::Grey8: return QImage::Format_Grayscale8;
        case PixelView::Format::Bgr24: return QImage::Format_BGR888;
        // B, G, R, x in memory is 0xxxRRGGBB on a little-endian machine.
        case PixelView::Format::Bgra32: return QImage::Format_RGB32;
    }
    return QImage::Format_RGB32;
}

} // namespace

QImage wrapPixels(const PixelView& pixels) {
    if (!pixels.data || pixels.width <= 0 || pixels.height <= 0) return {};
    const std::int64_t rowBytes = static_cast<std::int64_t>(pixels.width) * bytesPerPixel(pixels.format);
    // Padding after a row is allowed: 10 Bgr24 pixels need 30 bytes, so a stride of 32 passes and
    // 28 gives a null image.
    if (pixels.stride < rowBytes) return {};
    QImage image(pixels.data, pixels.width, pixels.height, pixels.stride, qtFormat(pixels.format));
    if (pixels.format != PixelView::Format::Bgra32) return image;
    // The copy owns its memory, so setting each pixel's top byte leaves the caller's pixels
    // untouched.
    QImage opaque = image.copy();
    for (int y = 0; y < opaque.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x) row[x] |= 0xFF000000u;
    }
    return opaque;
}

QImage copyPixels(const PixelView& pixels) {
    QImage image = wrapPixels(pixels).copy();
    if (pixels.bottomUp) image.mirror(false, true);
    return image;
}

} // namespace platform
