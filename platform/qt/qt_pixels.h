#pragma once

// Pixels of the programs (PixelView) as QImage.

#include <QImage>

#include "platform/canvas.h"

namespace platform {

// Wraps the pixels without copying them; the image is valid only as long as the pixels are. 32-bit pixels are
// the exception: their fourth byte is no alpha (often 0), and Qt would take it for one, so they are copied and
// made opaque. Rows keep their order in memory, so a bottom-up picture comes out upside down. A null image
// when the view is invalid (no data, sizes not positive, stride shorter than a row).
QImage wrapPixels(const PixelView& pixels);

// A copy that owns its pixels, top row first.
QImage copyPixels(const PixelView& pixels);

} // namespace platform
