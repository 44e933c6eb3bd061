/*
 * Picks the reader for a picture file from the ending after the last dot of its name, compared in
 * lower case. Files with no dot or an unknown ending are treated as camera RAW files.
 */
#include "brelmo/picture/picture_kind.h"

#include <cctype>

#include "platform/files.h"

namespace brelmo {

PictureFileKind PictureFileKindOf(const std::string& path) {
    const std::string name = platform::fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return PictureFileKind::Raw;
    std::string ending = name.substr(dot + 1);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // rfind(..., 0) == 0 is a prefix test, so "fit", "fits" and "fitx" all count as FITS.
    if (ending.rfind("fit", 0) == 0 || ending == "fts") return PictureFileKind::Fit;
    if (ending == "bmp") return PictureFileKind::Bmp;
    if (ending == "jpg" || ending == "jpeg") return PictureFileKind::Jpg;
    if (ending.rfind("pgm", 0) == 0) return PictureFileKind::Pgm;
    // A name ending in a dot has an empty ending and lands here.
    return PictureFileKind::Raw;
}

} // namespace brelmo
