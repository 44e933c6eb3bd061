// The picture data file on arbitrary bytes: parsed on its own, then read by a picture window holding a small
// picture with ten found stars (the search runs again with the file's settings). Every question is answered
// with its default.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "brelmo/app/command_ids.h"
#include "brelmo/measure/plane.h"
#include "brelmo/picture/picture_data_file.h"
#include "fuzz/require.h"
#include "fuzz/shared_brelmo.h"

using namespace brelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PictureDataResult parsed = ParsePictureData(text, kPlaneColumns, kPlaneRows);
    if (parsed.ok) {
        const PictureDataSettings& s = parsed.data.settings;
        Require(s.area[0] <= s.area[1] && s.area[1] <= kPlaneColumns && s.area[3] <= s.area[2] &&
                s.area[2] <= kPlaneRows);
        for (const PictureDataStar& star : parsed.data.stars)
            Require(star.number >= 0 && star.number <= parsed.data.starCount);
    } else {
        Require(parsed.errorLine >= 1);
    }

    testing_support::BrelmoWindow& brelmo = NextSharedBrelmo();
    CBrelmoView& v = brelmo.view();
    // A 48 x 40 picture with a few bright pixels on a flat sky.
    v.m_nWidth = v.m_nNaxis1 = 48;
    v.m_nHeight = v.m_nNaxis2 = 40;
    v.m_nBitsPerPixel = 16;
    v.m_sizePicture = {48, 40};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            const int value = (x % 12 == 6 && y % 10 == 5) ? 30000 : 1000;
            v.m_anPix[y][x] = 3 * value;
            v.m_anPixR[y][x] = v.m_anPixG[y][x] = value;
        }
    v.CreateDisplayBitmap(40, 48);
    v.m_bPictureLoaded = 1;
    const std::string path = brelmo.folder.write("fuzz.dat", text);
    std::strcpy(v.m_szFileName, (brelmo.folder.path() + "fuzz.fit").c_str());
    Require(brelmo.app.routeCommand(kOpenPictureData));
    Require(v.m_nStars >= 0 && v.m_nStars <= kMaxStars);
    Require(v.m_nP1Star >= 0 && v.m_nP1Star < kMaxStars && v.m_nP2Star >= 0 && v.m_nP2Star < kMaxStars);
    brelmo.host.clearRecords();
    return 0;
}
