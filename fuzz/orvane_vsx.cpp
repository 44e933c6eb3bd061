// vsx.dat look-ups on arbitrary bytes: the hit test for names with and without constellation, and the
// columns of every line.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/require.h"
#include "orvane/files/catalogue_lookup.h"
#include "orvane/files/survey_files.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const VsxQuery queries[] = {VsxQueryOf("CYG V1143"), VsxQueryOf("SGR V12345"), VsxQueryOf("V1143")};
    LineCursor lines(text);
    std::string_view line;
    while (lines.next(line)) {
        for (const VsxQuery& query : queries) Require(!IsVsxHit(line, query) || query.valid);
        const VsxEntry e = VsxEntryOf(line);
        Require(e.name.size() <= 39 && e.coordinates.size() <= 18 && e.type.size() <= 10);
        Require(std::isfinite(e.period) && std::isfinite(e.epoch) && std::isfinite(e.ra));
    }
    return 0;
}
