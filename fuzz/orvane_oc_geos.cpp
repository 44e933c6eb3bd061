// The GEOS export parser on arbitrary bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/require.h"
#include "orvane/files/oc_database_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // No more than 32 entries are stored, and timesLeft never goes negative.
    const orvane::OCListParse parse = orvane::ParseGeosFile(text, 32);
    Require(parse.entries.size() <= 32 && parse.timesLeft >= 0);
    for (const orvane::OCEntry& e : parse.entries)
        Require(std::isfinite(e.time) && e.time > 2400000 && e.type == "max");
    return 0;
}
