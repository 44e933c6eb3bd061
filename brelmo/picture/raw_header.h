#pragma once

// What the first bytes of a camera RAW file tell about the picture: the file type, the camera and the time.

#include <string>
#include <string_view>

namespace brelmo {

struct RawHeader {
    std::string fileType; // the 3 bytes at offset 8, the third plus 48 ("CR" and 2: "CR2")
    std::string camera;   // 16 bytes from offset byte[12] + 16, else after the first "Canon" from 294 on
    std::string time;     // 19 characters around the first "..:..:" from offset byte[12] on
};

// Reads only the bytes given (at most the first 500 are looked at); texts end at a NUL byte, and bytes
// that do not print become '?'.
RawHeader ParseRawHeader(std::string_view bytes);

} // namespace brelmo
