// The list file's lines as the series capture reads them, on arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "brelmo/picture/series_files.h"
#include "fuzz/require.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string path;
    for (std::string_view line : platform::splitLines(text)) {
        switch (brelmo::ReadListLine(line, path)) {
            case brelmo::ListLineKind::Path:
                // One word: no blank, no line end, and part of the line.
                Require(!path.empty() && path.find_first_of(" \t\r\n") == std::string::npos);
                Require(line.find(path) != std::string_view::npos);
                break;
            case brelmo::ListLineKind::Blank: Require(!path.empty()); break;
            case brelmo::ListLineKind::End:
            case brelmo::ListLineKind::Empty: Require(path.empty()); break;
        }
    }
    const brelmo::ListSearch search = brelmo::SplitListSearch(text);
    Require(search.count >= 0 && search.count <= 3);
    brelmo::NumbersKey(text);
    std::string counted(text);
    brelmo::CountUpPictureNumber(counted);
    Require(counted.size() == size);
    return 0;
}
