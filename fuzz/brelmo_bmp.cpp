// A BMP picture opened as a user opens it: read by the picture window into its display bitmap and planes, then
// rendered again with another brightness. Every question is answered with its default; the inputs share one
// started brelmo, started anew every few hundred inputs; the host forgets its records after each input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/require.h"
#include "fuzz/shared_brelmo.h"

using namespace brelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::BrelmoWindow& brelmo = NextSharedBrelmo();
    CBrelmoView& v = brelmo.view();
    const std::string path = brelmo.folder.write("fuzz.bmp", std::string(reinterpret_cast<const char*>(data), size));
    std::strcpy(v.m_szFileName, path.c_str());
    const int result = v.LoadBmp();
    Require(result == 0 || result == 2);
    if (result == 0) {
        Require(v.m_nBitsPerPixel == 8 || v.m_nBitsPerPixel == 24);
        Require(v.m_nWidth > 0 && v.m_nWidth <= kPlaneColumns && v.m_nHeight > 0 && v.m_nHeight <= kPlaneRows);
        v.OnBrighter();
        v.EnsureRendered();
    }
    brelmo.host.clearRecords();
    return 0;
}
