// The minima database parser on arbitrary bytes, and the records the user's timings add to such a file: added
// once, they read back as the times saved, and a second save adds nothing.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "orvane/files/oc_database_files.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orvane::LcdbParse parse = orvane::ParseLcdbFile(text, 32);
    Require(parse.entries.size() <= 32 && parse.timesLeft >= 0);
    for (const orvane::OCEntry& e : parse.entries) Require(std::isfinite(e.time) && e.time > 1000);
    if (parse.period) Require(std::isfinite(*parse.period) && *parse.period > 0 && *parse.period != 1.0);
    if (parse.epoch) Require(std::isfinite(*parse.epoch) && *parse.epoch != 0);

    const double minimum = 2460100.6789, maximum = 2460100.25;
    const std::string added = orvane::LcdbAppendText(text, minimum, maximum, "Agerer");
    const std::string saved = std::string(text) + added;
    Require(orvane::LcdbAppendText(saved, minimum, maximum, "Agerer").empty());
    const orvane::LcdbParse back = orvane::ParseLcdbFile(saved);
    const auto holds = [&](double t) {
        for (const orvane::OCEntry& e : back.entries)
            if (platform::format("%.4f", e.time) == platform::format("%.4f", t)) return true;
        return false;
    };
    Require(holds(minimum) && holds(maximum));
    return 0;
}
