// A PGM picture opened as a user opens it: read by the picture window's PGM reader into its planes (colour cells,
// inversion, dark and flat correction) and rendered. Every question is answered with its default; the inputs
// share one started brelmo; the host forgets its records after each input.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/require.h"
#include "fuzz/shared_brelmo.h"

using namespace brelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::BrelmoWindow& brelmo = NextSharedBrelmo();
    CBrelmoView& v = brelmo.view();
    const std::string path = brelmo.folder.write("fuzz.pgm", std::string(reinterpret_cast<const char*>(data), size));
    std::strcpy(v.m_szFileName, path.c_str());
    v.m_bInvertRaw = size % 2;
    const int result = v.ReadPgmFile(path);
    Require(result == 0 || result == -1);
    v.EnsureRendered();
    Require(v.m_nWidth >= 0 && v.m_nWidth <= kPlaneColumns && v.m_nHeight >= 0 && v.m_nHeight <= kPlaneRows);
    brelmo.host.clearRecords();
    return 0;
}
