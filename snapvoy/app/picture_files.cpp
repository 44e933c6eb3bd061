/*
 * Turns a picture into file bytes and runs the save and open steps, with the user's dialogs and
 * messages going through the host. savePictureAs asks for a name and hands it to savePictureTo.
 * savePictureTo gets the path and format from saveTargetFor, asks before replacing a file when an
 * extension was added, encodes the picture and writes it with replaceFile. encodePicture converts
 * the picture to RGB32 and passes a borrowed pixel view to the JPEG, PNG and GIF encoders. BMP
 * goes through Qt's own writer instead. Each failure is shown in a message box and gives false or
 * no picture.
 */
#include "snapvoy/app/picture_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/text.h"
#include "snapvoy/core/file_output.h"
#include "snapvoy/core/gif_writer.h"
#include "snapvoy/core/jpeg_writer.h"
#include "snapvoy/core/png_writer.h"

namespace snapvoy {

namespace {

// The filter lists pairs of a description and its patterns, separated by bars, and ends with a
// double bar.
const char* const kSaveFilter =
    "JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG (*.png)|*.png|GIF (*.gif)|*.gif|Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||";
const char* const kOpenFilter = "Bitmaps (*.bmp)|*.bmp||";

// A null picture and a picture with a zero width or height both count as empty.
bool isEmpty(const QImage& picture) { return picture.isNull() || picture.width() <= 0 || picture.height() <= 0; }

Encoded encodeBmp(const QImage& picture) {
    // Captures are written with 24 bits per pixel, which the photometry program reads.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Converting to RGB888 makes Qt write 24 bits per pixel.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // On failure there are no bytes, only the reason.
    if (rgb.isNull() || !rgb.save(&buffer, "BMP")) return {{}, "the BMP writer failed"};
    return {std::vector<std::uint8_t>(data.begin(), data.end()), {}};
}

} // namespace

Pixels pixelsOf(const QImage& rgb32) {
    Pixels pixels;
    // A picture in the wrong format, or a null one, gives a default-constructed Pixels.
    if (rgb32.format() != QImage::Format_RGB32 || rgb32.isNull()) return pixels;
    pixels.width = rgb32.width();
    pixels.height = rgb32.height();
    // The stride is counted in pixels, not bytes. For example, 4096 bytes per line gives a stride
    // of 1024.
    pixels.stride = rgb32.bytesPerLine() / 4;
    // The pointer is borrowed from the image. It is valid only while rgb32 lives and is not
    // changed.
    pixels.data = reinterpret_cast<const std::uint32_t*>(rgb32.constBits());
    return pixels;
}

Encoded encodePicture(const QImage& picture, PictureFormat format) {
    if (isEmpty(picture)) return {{}, "the picture is empty"};
    // rgb32 stays alive until the switch returns, which keeps the pointers from pixelsOf valid
    // while each encoder runs.
    const QImage rgb32 = picture.convertToFormat(QImage::Format_RGB32);
    if (rgb32.isNull()) return {{}, "there is not enough memory for the picture"};
    switch (format) {
        // JPEG files are written at quality 90.
        case PictureFormat::Jpeg: return encodeJpeg(pixelsOf(rgb32), 90);
        case PictureFormat::Png: return encodePng(pixelsOf(rgb32));
        case PictureFormat::Gif: return encodeGif(pixelsOf(rgb32));
        case PictureFormat::Bmp: return encodeBmp(rgb32);
        case PictureFormat::Unknown: break;
    }
    return {{}, "the format is unknown"};
}

bool savePictureAs(platform::Host& host, const QImage& picture) {
    // An empty picture is refused before the dialog, so the user is not asked for a name for
    // nothing.
    if (isEmpty(picture)) {
        host.messageBox("Nothing to save: the picture is empty.", {}, platform::Buttons::Ok, platform::Icon::Warning);
        return false;
    }
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Save;
    request.filter = kSaveFilter;
    // mustExist is false, so the user can type a new name.
    request.mustExist = false;
    const std::vector<std::string> chosen = host.fileDialog(request);
    if (chosen.empty()) return false;
    return savePictureTo(host, picture, chosen.front());
}

bool savePictureTo(platform::Host& host, const QImage& picture, const std::string& chosenPath) {
    if (isEmpty(picture)) {
        host.messageBox("Nothing to save: the picture is empty.", {}, platform::Buttons::Ok, platform::Icon::Warning);
        return false;
    }
    // saveTargetFor decides the final path, the format and whether an extension was added, based
    // on the resolved name.
    const SaveTarget target = saveTargetFor(chosenFilePath(host, chosenPath));
    // An unknown extension is refused before anything is encoded or written.
    if (target.format == PictureFormat::Unknown) {
        host.messageBox(platform::format("\"%s\" was not saved: snapvoy saves pictures as %s files.",
                                         target.path.c_str(), knownSaveExtensions()),
                        {}, platform::Buttons::Ok, platform::Icon::Warning);
        return false;
    }
    // The dialog asked about the name as chosen; the name with ".jpg" is asked about here.
    if (target.extensionAppended && platform::fileExists(target.path) &&
        host.messageBox(platform::format("%s already exists.\nDo you want to replace it?", target.path.c_str()), {},
                        platform::Buttons::YesNo, platform::Icon::Question, 1) != platform::IDYES)
        return false;

    // The picture is encoded fully before the file is touched. An encoder failure skips
    // replaceFile and shows its reason.
    const Encoded encoded = encodePicture(picture, target.format);
    const std::string error = encoded.ok() ? replaceFile(target.path, encoded.bytes) : encoded.error;
    // An empty error string counts as success.
    if (!error.empty()) {
        host.messageBox(platform::format("Could not save \"%s\": %s.", target.path.c_str(), error.c_str()), {},
                        platform::Buttons::Ok, platform::Icon::Error);
        return false;
    }
    return true;
}

std::optional<QImage> openBitmap(platform::Host& host, const std::string& path) {
    QImage picture;
    // The file is read as BMP whatever its name. A file that reads but has a zero size is refused
    // in the same way.
    if (!picture.load(QString::fromStdString(path), "BMP") || isEmpty(picture)) {
        host.messageBox(platform::format("Cannot open \"%s\": it is not a BMP picture that can be read.", path.c_str()),
                        {}, platform::Buttons::Ok, platform::Icon::Error);
        return std::nullopt;
    }
    return picture;
}

std::string chosenFilePath(const platform::Host& host, const std::string& chosen) {
    // A name starting with '/' is kept as it is. Any other name, including an empty one, is
    // resolved through the host.
    return !chosen.empty() && chosen.front() == '/' ? chosen : host.resolvePath(chosen);
}

std::string pictureFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The home folder is used when Qt gives no pictures location or that location is not a folder.
    return (!pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath()).toStdString();
}

const char* bitmapOpenFilter() { return kOpenFilter; }

} // namespace snapvoy
