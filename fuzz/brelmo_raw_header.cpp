// The first 500 bytes of a camera RAW file: file type, camera and time, as the RAW reader shows them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "brelmo/picture/raw_header.h"
#include "fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const brelmo::RawHeader h = brelmo::ParseRawHeader(std::string_view(reinterpret_cast<const char*>(data), size));
    Require(h.fileType.size() <= 3 && h.camera.size() <= 16 && h.time.size() <= 19);
    for (const std::string* text : {&h.fileType, &h.camera, &h.time})
        for (char c : *text) Require(c >= 32 && c < 127);
    return 0;
}
