// The Kepler table reader and the download-list filter on arbitrary bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "orvane/files/survey_files.h"

using namespace orvane;

namespace {

constexpr int kRoom = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const KeplerRead read = ParseKeplerText(text, kRoom);
    Require(static_cast<int>(read.points.size()) <= kRoom);
    // Without hasRefI set, the read must come back with no points and no rows left over.
    Require(read.hasRefI || (read.points.empty() && read.rowsLeftOver == 0));
    for (const SurveyPoint& p : read.points) Require(!std::isnan(p.mag));
    Require(read.exposure.size() < 100);
    // The star id's result is dropped; the call only runs the id lookup on the same bytes.
    KeplerIdOf(text);
    const std::string list = KeplerWgetList(text);
    // Whatever the input, the wget list never holds "fits" or a single quote.
    Require(list.find("fits") == std::string::npos && list.find('\'') == std::string::npos);
    return 0;
}
