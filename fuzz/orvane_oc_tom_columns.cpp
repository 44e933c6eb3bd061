// The TOM reader on blank-separated column files: the input's first line is the user's column answer, the rest
// the file; and the entries appended behind a list near its limit.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz/require.h"
#include "orvane/files/tom_file.h"
#include "tests/support/light_curve_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto model = testing_support::NewLightCurveModel();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\n');
    const std::string_view answer = input.substr(0, end);
    const std::string_view text = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
    const std::optional<orvane::TomLayout> layout = orvane::TomColumnLayout(answer);
    if (!layout) return 0;
    Require(layout->jdField >= 0 && layout->jdField < orvane::kTomFields);
    Require(layout->typeField >= 0 && layout->typeField < orvane::kTomFields);
    const orvane::OCListParse parse = orvane::ParseTomFile(text, orvane::SplitOCStarName("Cyg V0425"), *layout, 16);
    Require(parse.entries.size() <= 16);
    for (const orvane::OCEntry& e : parse.entries)
        Require(std::isfinite(e.time) && e.type.size() <= orvane::kOCTypeLength &&
                e.observer.size() <= orvane::kOCObserverLength);

    // Behind a list that holds all but three entries: the rest is counted, nothing written past the list.
    const int first = orvane::kMaxOCEntries - 3;
    const int left = orvane::StoreOCEntries(*model, first, parse.entries);
    Require(model->m_nOCCount <= orvane::kMaxOCEntries);
    Require(left == std::max(0, static_cast<int>(parse.entries.size()) - 3));
    return 0;
}
