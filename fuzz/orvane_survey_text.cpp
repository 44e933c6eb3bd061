// The reader of NSVS, OGLE, KWS, TAROT and LINEAR files on arbitrary bytes, in every layout.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/require.h"
#include "orvane/files/survey_files.h"

using namespace orvane;

namespace {

constexpr int kRoom = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The same bytes are parsed once in each of the six layouts.
    for (SurveyTextKind kind : {SurveyTextKind::Nsvs, SurveyTextKind::Ogle, SurveyTextKind::KwsV, SurveyTextKind::KwsIc,
                                SurveyTextKind::Tarot, SurveyTextKind::Linear}) {
        const SurveyTextRead read = ParseSurveyText(text, kind, kRoom);
        Require(static_cast<int>(read.points.size()) <= kRoom && read.faultyRows >= 0);
        // The faulty-row count is zero exactly when no first faulty row is kept.
        Require((read.faultyRows == 0) == read.firstFaultyRow.empty());
        // A read gives at most two notices.
        Require(read.notices.size() <= 2);
    }
    return 0;
}
