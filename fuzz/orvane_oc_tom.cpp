// The TOM collection parser on arbitrary bytes, for a star and for a star whose name the input's first line
// gives, and the take of what it read into a model.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/require.h"
#include "orvane/files/tom_file.h"
#include "tests/support/light_curve_model.h"

namespace {

void Check(const orvane::OCListParse& parse, int room) {
    Require(static_cast<int>(parse.entries.size()) <= room && parse.timesLeft >= 0);
    for (const orvane::OCEntry& e : parse.entries) {
        Require(std::isfinite(e.time) && e.time > 10000);
        Require(e.type.size() <= orvane::kOCTypeLength && e.observer.size() <= orvane::kOCObserverLength);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto model = testing_support::NewLightCurveModel();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view firstLine = text.substr(0, std::min<std::size_t>(text.find('\n'), 40));
    for (const orvane::OCStarName& star : {orvane::SplitOCStarName("Cyg V0425"), orvane::SplitOCStarName(firstLine)}) {
        const orvane::OCListParse parse = orvane::ParseTomFile(text, star, orvane::TomLayout{}, 64);
        Check(parse, 64);
        Require(orvane::StoreOCEntries(*model, 0, parse.entries) == 0);
        Require(model->m_nOCCount == static_cast<int>(parse.entries.size()));
        for (int i = 0; i < model->m_nOCCount; ++i) Require(std::isfinite(model->m_dOCJD[i]));
    }
    return 0;
}
