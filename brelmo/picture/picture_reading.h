#pragma once

// The picture readers as plain functions into the picture model: FITS, BMP and sensor PGM files into the planes
// and the picture description. They tell the user through the host, as the window's commands do, and leave
// what only a window has (the display bitmap's rendering, the dark and flat correction, the star tables, the
// standard processing) to the window that called them. A refused file leaves the planes as they were.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "brelmo/model/picture_model.h"
#include "brelmo/picture/pgm_reader.h"
#include "platform/host.h"

namespace brelmo {

struct PictureRead {
    int result = 0;               // 0 read; otherwise the reader's failure code
    int rowsWritten = 0;          // plane rows the read may have changed, also when it failed part-way
    long long limitedSamples = 0; // pixels whose samples the reader limited to the largest value a plane holds
};

// The FITS picture at `path` (its name as the user knows it is m_szFileName): header, camera, time and
// description, the data decoded into the planes, the mean, the display gain and offset and the active area.
// Results: 0, -1 no file, -3 BITPIX not 16, 32 or -32, -4 not a picture the planes hold, -5 damaged or short
// file, -8 bad time in the header, -12 compressed file. `rowBuffer` holds kFitsRowBufferBytes. The header text
// is shown when showHeader is set or in info mode.
PictureRead ReadFitsPicture(PictureModel& m, const std::string& path, platform::Host& host, std::uint8_t* rowBuffer,
                            bool showHeader);
// The same from an open file at its start (a file without a modification time counts as written at 0).
PictureRead ReadFitsPicture(PictureModel& m, std::FILE* file, platform::Host& host, std::uint8_t* rowBuffer,
                            bool showHeader);

// The BMP picture at `path` (8 or 24 bits): its bitmap becomes the display bitmap m_dibDisplay, its pixels the
// planes; the file time is the picture time. Results: 0, 2 refused (the display bitmap then stays).
PictureRead ReadBmpPicture(PictureModel& m, const std::string& path, platform::Host& host);
PictureRead ReadBmpPicture(PictureModel& m, std::FILE* file, platform::Host& host);

// The display bitmap's pixels into the planes by m_nBitsPerPixel: 8 bits plane 0, 24 bits plane 0 the sum and
// planes 1 and 2 red and green; 16 bits: plane 0 as displayed, at 16-bit scale. Returns the rows written.
int DisplayBitmapIntoPlanes(PictureModel& m);

// What is known of a sensor picture besides its samples.
struct SensorPicture {
    std::string camera = "PGM";
    BayerPattern pattern = BayerPattern::RGGB;
    std::string time;     // "'yyyy-mm-ddThh:mm:ss'"; empty: the modification time of the picture file
    std::string timeFile; // the picture file whose time counts (the RAW file behind a conversion)
};

// A sensor PGM at `path` (shown to the user as `name`): each 2 x 2 colour cell becomes one pixel of the three
// planes, inverted when m_bInvertRaw is set. Counts the picture in m_nStackCount. Results: 0, -1 refused.
PictureRead ReadPgmPicture(PictureModel& m, const std::string& path, const std::string& name,
                           const SensorPicture& sensor, platform::Host& host);
// The same from the file's bytes.
PictureRead ReadPgmBytes(PictureModel& m, std::string_view bytes, const std::string& name, const SensorPicture& sensor,
                         platform::Host& host);

} // namespace brelmo
