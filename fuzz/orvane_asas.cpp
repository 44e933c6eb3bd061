// The ASAS reader on arbitrary bytes: its three layouts, coordinate lines and repeated frames.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/require.h"
#include "orvane/files/survey_files.h"

using namespace orvane;

namespace {

// Passed to the parser as the most points it may return.
constexpr int kRoom = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const AsasRead read = ParseAsasText(text, kRoom);
    Require(static_cast<int>(read.points.size()) <= kRoom && read.rowsLeftOver >= 0);
    // An unknown layout must yield no points and exactly one notice.
    Require(read.layout != AsasLayout::Unknown || (read.points.empty() && read.notices.size() == 1));
    // Both coordinate texts must be shorter than kSurveyIdSize.
    Require(read.raText.size() < kSurveyIdSize && read.deText.size() < kSurveyIdSize);
    for (std::size_t i = 0; i < read.points.size(); ++i) {
        Require(read.points[i].mag < 25 && std::isfinite(read.points[i].jd));
        // No time twice.
        for (std::size_t j = 0; j < i; ++j) Require(read.points[j].jd != read.points[i].jd);
    }
    return 0;
}
