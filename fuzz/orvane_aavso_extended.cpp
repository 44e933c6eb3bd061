// The AAVSO Extended parser on arbitrary bytes: as the first file of a window and appended just below the
// window's capacity.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/orvane_import_checks.h"
#include "fuzz/require.h"
#include "orvane/files/aavso_file.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int firstRow : {0, 60}) {
        AavsoExtendedOptions options;
        options.firstRow = firstRow;
        options.capacity = 64;
        ReaderDialogue dialogue;
        const AavsoExtendedParse parse = ParseAavsoExtended(text, options, dialogue);
        fuzz_import::RequireSoundPoints(parse.points, options.capacity - firstRow);
        Require(!parse.refused || parse.points.empty());
        for (const ImportedPoint& p : parse.points) Require(p.jd >= 100 && p.jd <= 2500000);
    }
    return 0;
}
