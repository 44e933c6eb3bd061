// A sensor PGM read by the PGM reader into a picture model (colour cells of each sensor pattern, inversion), as a
// window reads file after file, then drawn. Every question is answered with its default; the host forgets its
// records after each input.

#include <cstddef>
#include <cstdint>

#include "brelmo/picture/picture_reading.h"
#include "fuzz/shared_picture_model.h"

using namespace brelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PictureFuzzing& f = SharedPictureFuzzing();
    PictureModel& m = *f.model;
    m.m_bInvertRaw = size % 2;
    SensorPicture sensor;
    sensor.pattern = static_cast<BayerPattern>(size / 2 % 4);
    const PictureRead read =
        ReadPgmBytes(m, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.pgm", sensor, f.host);
    Require(read.result == 0 || read.result == -1);
    Require(read.rowsWritten >= 0 && read.rowsWritten <= kPlaneRows);
    f.render();
    f.host.clearRecords();
    return 0;
}
