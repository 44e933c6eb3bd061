// MACHO measurement lines and star dump files on arbitrary bytes: every line is parsed and calibrated, the
// magnitudes get their statistics, and the bytes are searched as a dump file.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "orvane/files/survey_files.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<float> magnitudes;
    LineCursor lines(text);
    std::string_view line;
    while (lines.next(line)) {
        const std::optional<MachoLine> m = ParseMachoLine(line);
        if (m) Require(MachoStarOf(line) == m->star);
        if (!m || !MachoLineUsable(*m)) continue;
        const float red = MachoRedMagnitude(*m);
        MachoBlueMagnitude(*m);
        if (red > 6 && red < 25) magnitudes.push_back(red);
    }
    const MachoStatistics stats = MachoStatisticsOf(magnitudes.data(), static_cast<int>(magnitudes.size()));
    Require(stats.scatter >= 0 && stats.quality >= 0);
    Require(magnitudes.size() > 10 || stats.scatter == 0);
    const std::string values = DumpStarValues(text, "1-2-3");
    Require(values == "Error" || values.size() <= 19 + 3 + 19);
    return 0;
}
