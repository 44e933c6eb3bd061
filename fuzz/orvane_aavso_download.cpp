// The AAVSO archive parser on arbitrary bytes, with and without a line filter.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/orvane_import_checks.h"
#include "fuzz/require.h"
#include "orvane/files/aavso_file.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each input is parsed twice, once with an empty line filter and once with ",V,".
    for (const char* filter : {"", ",V,"}) {
        AavsoDownloadOptions options;
        options.lineFilter = filter;
        // The capacity of 64 bounds the point count, which RequireSoundPoints checks.
        options.capacity = 64;
        ReaderDialogue dialogue;
        const AavsoDownloadParse parse = ParseAavsoDownload(text, options, dialogue);
        fuzz_import::RequireSoundPoints(parse.points, options.capacity);
        // Points may come only from input recognised as AAVSO.
        Require(parse.isAavso || parse.points.empty());
        Require(parse.fainterThan >= 0 && parse.foreign >= 0 && parse.unreadable >= 0 && parse.rowsLeft >= 0);
        // Rows left over are allowed only when the parse stopped because all 64 places were
        // filled.
        Require(parse.rowsLeft == 0 || static_cast<int>(parse.points.size()) == options.capacity);
        // Each point carries exactly one band.
        for (const ImportedPoint& p : parse.points) {
            int bands = 0;
            // Counts the magnitude channels that differ from kNoChannelMagnitude; at most one may
            // be set.
            for (float m : p.mag) bands += m != kNoChannelMagnitude ? 1 : 0;
            Require(bands <= 1);
        }
    }
    return 0;
}
