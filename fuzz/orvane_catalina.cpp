// The Catalina reader on arbitrary bytes, answering the question about faulty rows alternately.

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
    int asked = 0;
    // The callback answers the faulty-row question: every third call answers no, the others yes,
    // and each line offered must fit within the input.
    const CatalinaRead read = ParseCatalinaText(text, kRoom, [&](std::string_view line) {
        Require(line.size() <= text.size());
        return ++asked % 3 != 0;
    });
    Require(static_cast<int>(read.points.size()) <= kRoom);
    // A stopped parse is allowed only when the last answer was no, that is when asked is a
    // multiple of three.
    Require(!read.stopped || asked % 3 == 0);
    // Answering yes every time must never stop the parse and must give at least as many points.
    const CatalinaRead all = ParseCatalinaText(text, kRoom, [](std::string_view) { return true; });
    Require(!all.stopped && all.points.size() >= read.points.size());
    return 0;
}
