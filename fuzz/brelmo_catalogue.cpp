// A planetarium star export read into a picture window whose found stars have sky positions: every line is
// parsed and compared, the found stars get their flags and magnitudes. Every question is answered with its
// default, the file dialog with the fuzzed file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "brelmo/app/command_ids.h"
#include "brelmo/measure/plane.h"
#include "fuzz/require.h"
#include "fuzz/shared_brelmo.h"

using namespace brelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::BrelmoWindow& brelmo = NextSharedBrelmo();
    CBrelmoView& v = brelmo.view();
    const std::string path = brelmo.folder.write("fuzz.txt", std::string(reinterpret_cast<const char*>(data), size));
    // Forty stars on a small field near 0 h, +20°, about 2" apart.
    v.m_nWidth = v.m_nHeight = 64;
    v.m_nStars = 40;
    for (int i = 0; i < v.m_nStars; ++i) {
        v.m_anStarX[i] = 3 + i;
        v.m_anStarY[i] = 60 - i;
        v.m_aarcStarRa[i].m_dAngle = (i < 20 ? 6.283 : 0.0) + i * 1e-5;
        v.m_aarcStarDec[i].m_dAngle = 0.349 + i * 1e-5;
        v.m_afStarCatMag[i] = 0;
    }
    brelmo.host.answerFileDialog({path});
    Require(brelmo.app.routeCommand(kReadCatalogue));
    for (int i = 0; i < v.m_nStars; ++i) {
        const bool identified = (v.m_abStarFlags[i] & kFlagCatalogue) != 0;
        Require(identified || v.m_afStarCatMag[i] == 100.0f || v.m_afStarCatMag[i] == 0.0f);
    }
    brelmo.host.clearRecords();
    return 0;
}
