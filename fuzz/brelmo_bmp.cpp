// A BMP picture read by the BMP reader into a picture model's display bitmap and planes, as a window reads file
// after file, then drawn. Every question is answered with its default; the host forgets its records after each
// input.

#include <cstddef>
#include <cstdint>

#include "brelmo/picture/picture_reading.h"
#include "fuzz/shared_picture_model.h"

using namespace brelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PictureFuzzing& f = SharedPictureFuzzing();
    PictureModel& m = *f.model;
    std::FILE* file = PictureFuzzing::open(data, size);
    const PictureRead read = ReadBmpPicture(m, file, f.host);
    std::fclose(file);
    Require(read.result == 0 || read.result == 2);
    if (read.result == 0) {
        Require(m.m_nBitsPerPixel == 8 || m.m_nBitsPerPixel == 24);
        Require(m.m_nWidth > 0 && m.m_nWidth <= kPlaneColumns && m.m_nHeight > 0 && m.m_nHeight <= kMaxPictureRows);
        Require(read.rowsWritten == m.m_nHeight);
    }
    f.render();
    f.host.clearRecords();
    return 0;
}
