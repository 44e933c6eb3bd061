#pragma once

// Which format a chosen file name is saved in: by its extension, in any case; a name without extension is
// saved as JPEG with ".jpg" appended.

#include <string>

namespace snapvoy {

enum class PictureFormat { Unknown, Jpeg, Png, Gif, Bmp };

struct SaveTarget {
    std::string path; // the name to write, ".jpg" appended when it had no extension
    PictureFormat format = PictureFormat::Unknown;
    bool extensionAppended = false;
};

SaveTarget saveTargetFor(const std::string& chosenPath);

// The extensions that saveTargetFor knows, for a message.
const char* knownSaveExtensions();

} // namespace snapvoy
