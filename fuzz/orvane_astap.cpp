// The ASTAP parser and the star name of a file name, on arbitrary bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/orvane_import_checks.h"
#include "fuzz/require.h"
#include "orvane/files/astap_file.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const AstapParse parse = ParseAstap(text);
    for (const AstapRow& row : parse.rows) {
        Require(std::isfinite(row.jd) && std::isfinite(row.mag) && std::isfinite(row.check));
        // A row is either flagged faulty, or has a JD of at least 55000 and a nonzero magnitude.
        Require(row.faulty || (row.jd >= 55000 && row.mag != 0));
    }
    // Only the first 300 bytes serve as the file name.
    const AstapStarName name = AstapStarNameOf(std::string(text.substr(0, 300)));
    // The first name part must be three characters long for any name.
    Require(name.part1.size() == 3);
    return 0;
}
