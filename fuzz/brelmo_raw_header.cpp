// What a camera RAW file and dcraw's report of it tell: the first 500 bytes of a RAW file (file type, camera and
// time, as the RAW reader shows them) and the same bytes as dcraw's report, and the description made of both.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "brelmo/picture/raw_header.h"
#include "fuzz/require.h"

namespace {

bool printable(const std::string& text) {
    for (char c : text)
        if (c < 32 || c >= 127) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const brelmo::RawHeader h = brelmo::ParseRawHeader(bytes);
    Require(h.fileType.size() <= 3 && h.camera.size() <= 16 && h.time.size() <= 19);
    Require(printable(h.fileType) && printable(h.camera) && printable(h.time));

    const brelmo::DcrawReport r = brelmo::ParseDcrawReport(bytes);
    Require(r.camera.size() <= 64 && printable(r.camera) && (r.time.empty() || r.time.size() == 19));
    const brelmo::RawDescription d = brelmo::DescribeRawPicture(h, r, "night/picture.raw");
    Require(d.time.empty() == d.pictureTime.empty());
    Require(d.pictureTime.empty() || (d.pictureTime.size() == 21 && d.pictureTime[11] == 'T'));
    return 0;
}
