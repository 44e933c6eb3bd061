// The transformation.ini parser on arbitrary bytes: either nothing or seven finite coefficients.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/require.h"
#include "orvane/files/colour_transformation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto coefficients = orvane::ParseTransformationIni(text))
        for (float c : *coefficients) Require(std::isfinite(c));
    return 0;
}
