// A JPEG picture as the picture window takes it: decoded into a BMP, which is then read back as a BMP file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "brelmo/picture/dib.h"
#include "brelmo/picture/jpeg_bmp.h"
#include "fuzz/require.h"
#include "platform/script_host.h"

using namespace brelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bmp, error;
    if (!JpegToBmp(std::string_view(reinterpret_cast<const char*>(data), size), bmp, error)) {
        Require(bmp.empty() && !error.empty());
        return 0;
    }
    // What the decoder writes must be a BMP that the program reads without a word.
    platform::ScriptHost host;
    std::FILE* file = fmemopen(bmp.data(), bmp.size(), "rb");
    Require(file != nullptr);
    CDib dib;
    Require(dib.ReadSection(file, host) == 1);
    std::fclose(file);
    Require(host.messages().empty() && dib.BitCount() == 24);
    Require(dib.GetSize().cx > 0 && dib.GetSize().cx <= 5000 && dib.GetSize().cy > 0 && dib.GetSize().cy <= 3500);
    return 0;
}
