#pragma once

#include "snapvoy/core/pixels.h"

namespace snapvoy {

// Baseline JPEG of three components (libjpeg's defaults) at the given quality.
Encoded encodeJpeg(const Pixels& pixels, int quality = 90);

} // namespace snapvoy
