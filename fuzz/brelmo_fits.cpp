// A FITS picture opened as a user opens it: the file is read by the picture window's FITS reader into its
// planes and rendered. Every question is answered with its default. The inputs share one started brelmo, which
// is started anew every few hundred inputs; the host forgets its records after each input.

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
    const std::string path = brelmo.folder.write("fuzz.fit", std::string(reinterpret_cast<const char*>(data), size));
    std::strcpy(v.m_szFileName, path.c_str());
    const int result = v.ReadFitsFile(0, 1, 1, 0);
    v.EnsureRendered();
    Require(result == 0 || result == -3 || result == -4 || result == -5 || result == -8 || result == -12);
    Require(v.m_nWidth >= 0 && v.m_nWidth <= kPlaneColumns && v.m_nHeight >= 0 && v.m_nHeight <= kPlaneRows);
    Require(v.m_sizePicture.cx == v.m_nWidth && v.m_sizePicture.cy == v.m_nHeight);
    brelmo.host.clearRecords();
    return 0;
}
