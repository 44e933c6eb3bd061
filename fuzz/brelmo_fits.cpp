// A FITS picture read by the FITS reader into a picture model, as a window reads file after file, then drawn.
// Every question is answered with its default; the host forgets its records after each input.

#include <cstddef>
#include <cstdint>

#include "brelmo/picture/picture_reading.h"
#include "fuzz/shared_picture_model.h"

using namespace brelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PictureFuzzing& f = SharedPictureFuzzing();
    PictureModel& m = *f.model;
    std::FILE* file = PictureFuzzing::open(data, size);
    const PictureRead read = ReadFitsPicture(m, file, f.host, f.rowBuffer.data(), false);
    std::fclose(file);
    const int r = read.result;
    Require(r == 0 || r == -3 || r == -4 || r == -5 || r == -8 || r == -12);
    Require(read.rowsWritten >= 0 && read.rowsWritten <= kPlaneRows);
    if (r == 0) {
        Require(m.m_sizePicture.cx == m.m_nWidth && m.m_sizePicture.cy == m.m_nHeight);
        const PlaneArea a = PictureDataArea(m);
        Require(a.width >= 0 && a.height >= 0 && a.left + a.width <= m.m_nWidth && a.top + a.height <= m.m_nHeight);
    }
    f.render();
    f.host.clearRecords();
    return 0;
}
