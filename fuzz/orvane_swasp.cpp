// The SuperWASP reader on arbitrary bytes, answering the question about faulty rows alternately.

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
    // asked counts the questions of the first read only.
    int asked = 0;
    // The third, sixth and every further third question get a no, all others a yes, so this read
    // may stop early.
    const SwaspRead read = ParseSwaspText(text, kRoom, [&](std::string_view) { return ++asked % 3 != 0; });
    Require(static_cast<int>(read.points.size()) <= kRoom);
    // Answering yes every time, the read never stops and keeps at least as many points as the
    // first read.
    const SwaspRead all = ParseSwaspText(text, kRoom, [](std::string_view) { return true; });
    Require(!all.stopped && all.points.size() >= read.points.size());
    // Points plus leftover rows never exceed the input's byte count.
    Require(all.points.size() + static_cast<std::size_t>(all.rowsLeftOver) <= text.size());
    return 0;
}
