// The star count, the variable and the star lines of the last block's header in a result file, on arbitrary
// bytes: then the same bytes with a block appended as the series capture appends one, whose own count (of the
// header and of its star lines) must be the one read back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "brelmo/picture/result_rows.h"
#include "fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int stars = brelmo::LastBlockStars(text);
    Require(stars >= -1);
    Require(stars == -1 || text.find("RESULT6.TXT") != std::string_view::npos);
    Require(brelmo::LastBlockVariable(text).size() <= size);
    Require(brelmo::LastBlockStarTexts(text).size() <= size);
    Require(brelmo::LastBlockStarPlaces(text).size() <= brelmo::LastBlockStarTexts(text).size());

    // The block's texts and star names come from the same bytes, so that they can hold whatever a user typed.
    brelmo::ResultBlock block;
    const std::string_view head = text.substr(0, 40);
    block.exposure = block.chart = block.checkStar = std::string(head);
    block.colour = size % 2 == 1;
    const int count = static_cast<int>(size % 7);
    for (int i = 0; i < count; ++i)
        block.stars.push_back({i, i, std::string(text.substr(std::min<std::size_t>(size, 10u * i), 30))});
    const std::string appended = std::string(text) + brelmo::ComposeResultHeader(block, !text.empty());
    Require(brelmo::LastBlockStars(appended) == count);
    Require(brelmo::LastBlockVariable(appended).size() <= appended.size());
    Require(brelmo::LastBlockStarTexts(appended).size() == static_cast<std::size_t>(count));
    return 0;
}
