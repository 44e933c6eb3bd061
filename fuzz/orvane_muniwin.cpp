// The MUNIWIN header and row parsers and the star name of a file name, on arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/orvane_import_checks.h"
#include "fuzz/require.h"
#include "orvane/files/muniwin_file.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MuniwinHeader header = ParseMuniwinHeader(text);
    // hjd stays within -1 to 1 and trailingColumns within 0 to 3, whatever the header text.
    Require(header.hjd >= -1 && header.hjd <= 1);
    Require(header.trailingColumns >= 0 && header.trailingColumns <= 3);
    // Each layout is forced on a copy of the parsed header, so the rows are read both ways,
    // whichever layout the header chose.
    for (MuniwinLayout layout : {MuniwinLayout::Differential, MuniwinLayout::Instrumental}) {
        MuniwinHeader forced = header;
        forced.layout = layout;
        const MuniwinRows rows = ParseMuniwinRows(text, forced, 64);
        fuzz_import::RequireSoundPoints(rows.points, 64);
        // Only an Instrumental read that gives points has to count between one and six stars.
        Require(rows.points.empty() || layout == MuniwinLayout::Differential || (rows.stars >= 1 && rows.stars <= 6));
    }
    // The star name is taken from at most the first 300 bytes.
    const MuniwinStarName name = MuniwinStarNameOf(std::string(text.substr(0, 300)));
    // If part1 is empty, the name must be empty too, since neither "XXX" nor a three-character
    // part1 can then hold.
    Require(!name.part1.empty() || name.name.empty() || name.part1 == "XXX" || name.part1.size() == 3);
    return 0;
}
