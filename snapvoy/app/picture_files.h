#pragma once

// Saving a picture by the extension of the chosen name and opening BMP files, with the user's questions and
// messages through the host.

#include <QImage>
#include <optional>
#include <string>

#include "snapvoy/core/pixels.h"
#include "snapvoy/core/save_format.h"

namespace platform {
class Host;
}

namespace snapvoy {

// The pixels of a picture in the encoders' layout; rgb32 must be QImage::Format_RGB32.
Pixels pixelsOf(const QImage& rgb32);

// The file's bytes in the format; an empty picture or a failed encoder gives the reason instead.
Encoded encodePicture(const QImage& picture, PictureFormat format);

// Save As on a picture: asks for the name, then writes it by its extension (a name without one gets ".jpg",
// after asking before it replaces a file of that name). An empty picture, an extension of no known format and
// a failed write are said, and leave no file and any old file intact. Returns whether a file was written.
bool savePictureAs(platform::Host& host, const QImage& picture);

// Writes the picture under a name that the user chose; the part of savePictureAs after its dialog.
bool savePictureTo(platform::Host& host, const QImage& picture, const std::string& chosenPath);

// The path of a name that a file dialog gave: an absolute one as it is, since a backslash is an ordinary
// character of a name here; a bare name in the current folder.
std::string chosenFilePath(const platform::Host& host, const std::string& chosen);

// Where the file dialogs start: the user's pictures folder (the desktop's, such as ~/Pictures or ~/Bilder) when
// it exists, else the home folder.
std::string pictureFolder();

// The open dialog's filter: BMP files.
const char* bitmapOpenFilter();

// Reads a BMP file; a file that is no readable BMP is said, and gives no picture.
std::optional<QImage> openBitmap(platform::Host& host, const std::string& path);

} // namespace snapvoy
