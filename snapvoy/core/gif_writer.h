#pragma once

#include "snapvoy/core/colour_quantiser.h"
#include "snapvoy/core/pixels.h"

namespace snapvoy {

// GIF89a of one picture with a global palette of at most 256 colours (quantised when the picture has more).
Encoded encodeGif(const Pixels& pixels);
Encoded encodeGif(const IndexedPicture& picture);

} // namespace snapvoy
