// The CBA/PERANSO parser on arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/orvane_import_checks.h"
#include "fuzz/require.h"
#include "orvane/files/peranso_file.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReaderDialogue dialogue;
    const PeransoParse parse = ParsePeranso(text, 64, dialogue);
    fuzz_import::RequireSoundPoints(parse.points, 64);
    Require(parse.isPeranso || parse.points.empty());
    Require(parse.stars >= 1 && parse.stars <= 6);
    Require(parse.hjd >= -1 && parse.hjd <= 1);
    for (const ImportedPoint& p : parse.points) Require(p.jd > 2400000 && p.jd < 2600000);
    // Leaving out the rows that lack a comparison star of the ensemble only takes rows away.
    PeransoParse kept = parse;
    const int leftOut = LeaveOutRowsWithoutComparisonStars(kept);
    Require(leftOut >= 0 && kept.points.size() + static_cast<std::size_t>(leftOut) == parse.points.size());
    return 0;
}
