// The text parser of result files on arbitrary bytes, writing into plain arrays: once as a fresh curve, once
// appended just below the row capacity with the rows of error pictures left out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/require.h"
#include "orvane/files/result_file.h"
#include "tests/support/result_arrays.h"

using namespace orvane;

namespace {

constexpr int kRows = 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing_support::ResultArrays arrays(kRows, kMaxResultStars);
    const ResultTarget target = arrays.target();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    ResultReadOptions appended;
    appended.firstRow = kRows - 3;
    appended.dataSet = 7;
    appended.dropErrorRows = true;
    for (const ResultReadOptions& options : {ResultReadOptions{}, appended}) {
        const ResultParse parse = ParseResultText(text, options, target);
        // A refused file stores nothing and says why; an accepted one stays within the rows it was given.
        Require(parse.accepted || (parse.rowsStored == 0 && parse.rowsLeftOut == 0 && !parse.notices.empty()));
        Require(!parse.accepted || (parse.header.stars >= kMinResultStars && parse.header.stars <= kMaxResultStars));
        Require(parse.rowsStored >= 0 && options.firstRow + parse.rowsStored <= kRows);
    }
    // The star lines an ADD is compared by: none for a refused file, at most a row's stars for an accepted one.
    Require(ResultStarLines(text).size() <= static_cast<std::size_t>(kMaxStars));
    return 0;
}
