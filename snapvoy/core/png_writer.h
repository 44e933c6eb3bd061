#pragma once

#include "snapvoy/core/pixels.h"

namespace snapvoy {

// PNG of 8-bit RGB in one zlib stream, deflated by libdeflate; each row takes the filter that leaves the
// smallest sum of absolute differences.
Encoded encodePng(const Pixels& pixels);

} // namespace snapvoy
