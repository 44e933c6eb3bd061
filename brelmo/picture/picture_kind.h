#pragma once

// The kind of a picture file by the ending of its name, as the open dialogs of the kinds filter them: which open
// command reads a file that was chosen without one (Öffnen, the recent files).

#include <string>

namespace brelmo {

enum class PictureFileKind { Fit, Bmp, Jpg, Pgm, Raw };

// ".fit*" and ".fts" are FITS, ".bmp" BMP, ".jpg" and ".jpeg" JPEG, ".pgm*" PGM, in any case; every other file
// (".cr2", ".crw", ".raw", ... or no ending) goes to dcraw as a camera RAW file, which says what it cannot read.
PictureFileKind PictureFileKindOf(const std::string& path);

} // namespace brelmo
