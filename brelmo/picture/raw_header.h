#pragma once

// What a camera RAW file tells about its picture: the file type, the camera and the time from its first bytes
// (the layout of Canon's files), and what dcraw reports of it ("dcraw -i -v": camera, time stamp, the colours
// of the sensor's cells), which describes the files of every other maker.

#include <optional>
#include <string>
#include <string_view>

#include "brelmo/picture/pgm_reader.h"

namespace brelmo {

struct RawHeader {
    std::string fileType; // the 3 bytes at offset 8, the third plus 48 ("CR" and 2: "CR2")
    std::string camera;   // 16 bytes from offset byte[12] + 16, else after the first "Canon" from 294 on
    std::string time;     // 19 characters around the first "..:..:" from offset byte[12] on
};

// Reads only the bytes given (at most the first 500 are looked at); texts end at a NUL byte, and bytes
// that do not print become '?'.
RawHeader ParseRawHeader(std::string_view bytes);

// What dcraw's identification says: the lines "Camera:", "Timestamp:" and "Filter pattern:".
struct DcrawReport {
    std::string camera;                  // printable, at most 64 characters
    std::string time;                    // "yyyy:mm:dd hh:mm:ss"; empty when none or not set (1970)
    std::optional<BayerPattern> pattern; // when the sensor has 2 x 2 cells of red, green and blue
};
DcrawReport ParseDcrawReport(std::string_view text);

// The picture's description: the first bytes' where they hold it (Canon's files), else dcraw's.
struct RawDescription {
    std::string fileType;    // shown; the file name's extension when the first bytes name none
    std::string camera;      // shown
    std::string time;        // shown, "yyyy:mm:dd hh:mm:ss"; empty when neither knows it
    std::string pictureTime; // the picture time "'yyyy-mm-ddThh:mm:ss'", or empty
    BayerPattern pattern = BayerPattern::RGGB;
};
RawDescription DescribeRawPicture(const RawHeader& header, const DcrawReport& report, std::string_view path);

} // namespace brelmo
