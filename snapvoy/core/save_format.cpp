/*
 * Turns a chosen file name into the path to write and its PictureFormat, judged by the lower-cased
 * extension of the name's last part. A name with no extension becomes JPEG with ".jpg" appended,
 * and an unknown extension keeps the path with format Unknown.
 */
#include "snapvoy/core/save_format.h"

#include "platform/files.h"
#include "platform/text.h"

namespace snapvoy {

SaveTarget saveTargetFor(const std::string& chosenPath) {
    SaveTarget target{chosenPath, PictureFormat::Unknown, false};
    // Only the file name can carry the extension: a dot in a folder name does not count.
    const std::string name = platform::fileNameOf(chosenPath);
    const std::size_t dot = name.rfind('.');
    // A trailing dot, as in "shot.", gives the extension "." and so Unknown, not an appended
    // ".jpg".
    std::string extension = dot == std::string::npos ? std::string() : platform::toLower(name.substr(dot));
    if (extension.empty()) {
        target.path += ".jpg";
        target.extensionAppended = true;
        extension = ".jpg";
    }
    if (extension == ".jpg" || extension == ".jpeg")
        target.format = PictureFormat::Jpeg;
    else if (extension == ".png")
        target.format = PictureFormat::Png;
    else if (extension == ".gif")
        target.format = PictureFormat::Gif;
    else if (extension == ".bmp")
        target.format = PictureFormat::Bmp;
    return target;
}

const char* knownSaveExtensions() { return ".jpg, .jpeg, .png, .gif and .bmp"; }

} // namespace snapvoy
