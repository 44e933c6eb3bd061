// File commands of the picture window: open FITS, dark and flat files, BMP and JPEG pictures, save, close and
// the test pattern.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "brelmo/picture/fits_reader.h"
#include "brelmo/picture/jpeg_bmp.h"
#include "brelmo/picture/picture_reading.h"
#include "brelmo/picture/sum_fits.h"
#include "brelmo/workspace/brelmo_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;
using platform::FileDialogRequest;

namespace {

bool statusOf(const std::string& path, FileStatus& status) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    status = {static_cast<std::int64_t>(info.st_mtime), static_cast<std::int64_t>(info.st_size)};
    return true;
}

// Name without folder and extension.
std::string titleOf(const std::string& path) {
    std::string name = platform::fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool isBmpPath(const std::string& path) {
    return path.size() >= 4 && platform::equalsNoCase(std::string_view(path).substr(path.size() - 4), ".bmp");
}

FileDialogRequest dialog(FileDialogRequest::Kind kind, const std::string& extension, const std::string& filter,
                         const std::string& initial) {
    FileDialogRequest request;
    request.kind = kind;
    request.defaultExtension = extension;
    request.filter = filter;
    request.initialFolder = platform::folderOf(initial);
    request.initialName = platform::fileNameOf(initial);
    request.mustExist = kind != FileDialogRequest::Kind::Save;
    return request;
}

constexpr const char* kFitFilter = "fit*-Dateien(*.fit*)|*.fit*|fts-Dateien(*.fts)|*.fts|All Files(*.*)|*.*||";

} // namespace

// ---- FITS ----

std::string CBrelmoView::PictureDialogStart() const {
    const std::string program = GetProgramFolder();
    // The default path is the program folder itself until a picture is chosen.
    if (!m_strDefaultPath.empty() && m_strDefaultPath != program) return m_strDefaultPath;
    const std::string samples = program + "samples/Cyg_SynEA/";
    std::error_code error;
    return std::filesystem::is_directory(samples, error) ? samples : program;
}

void CBrelmoView::OnFileOpenFit() {
    const auto paths =
        host().fileDialog(dialog(FileDialogRequest::Kind::Open, "fit", kFitFilter, PictureDialogStart()));
    if (paths.empty()) {
        host().messageBox("FIT-Datei nicht lesbar oder Auswahl nicht erfolgt");
        return;
    }
    OpenFitFile(paths[0]);
}

// Samples beyond the largest value a plane holds were limited to it by the reader: stars above it read as one
// flat value, so the user is told how many pixels that concerns.
void CBrelmoView::SayLimitedSamples() {
    if (m_nLimitedSamples > 0)
        host().messageBox(platform::format("%lli Pixel mit Werten ab %i auf %i begrenzt", m_nLimitedSamples,
                                           kMaxSampleValue, kMaxSampleValue),
                          "FIT-Datei");
}

void CBrelmoView::NamePicture(const std::string& path) {
    copyText(m_szFileName, sizeof m_szFileName, path);
    copyText(m_szFileTitle, sizeof m_szFileTitle, titleOf(path));
}

// A floating-point picture is read as the integer part of each value, so a picture scaled to 0..1 reads as 0
// everywhere: the user is told why it is black.
void CBrelmoView::SayFloatBelowOne() {
    if (m_nBitsPerPixel != -32) return;
    const int rows = std::clamp(m_nNaxis2, 0, kPlaneRows), columns = std::clamp(m_nNaxis1, 0, kPlaneColumns);
    std::int32_t largest = 0;
    long long zeros = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            largest = std::max(largest, m_anPix[y][x]);
            zeros += m_anPix[y][x] == 0;
        }
    if (largest > 1) return;
    host().messageBox(platform::format("Gleitkomma-Bild: gelesen wird der ganzzahlige Teil jedes Werts, Werte unter 1 "
                                       "werden 0.\nDas Bild hat keinen Wert über %i, %lli von %lli Pixeln sind 0: es "
                                       "erscheint schwarz.",
                                       largest, zeros, static_cast<long long>(rows) * columns),
                      "FIT-Datei");
}

bool CBrelmoView::OpenFitFile(const std::string& path) {
    const std::string previousName = m_szFileName;
    const std::string previousTitle = m_szFileTitle;
    NamePicture(path);
    m_strDefaultPath = path;
    if (ReadFitsFile(0, 1, 1, 0) != 0) {
        // The planes still hold the previous picture, so it keeps its name.
        copyText(m_szFileName, sizeof m_szFileName, previousName);
        copyText(m_szFileTitle, sizeof m_szFileTitle, previousTitle);
        return false;
    }
    noteRecentFile(path);
    SayLimitedSamples();
    SayFloatBelowOne();
    // With a master picture, every further picture is searched and matched against it; a dark or flat frame
    // and the master picture itself are no pictures of the series. A frame is known as dark or flat by its file
    // name: pictures of a folder named, say, "darksky_site" are pictures of the series.
    // A picture that has a column already is only shown: it fills no second one.
    const CalibrationKind calibration = CalibrationKindOfPath(platform::fileNameOf(path));
    const std::string resolved = host().resolvePath(path);
    if (m_nPicture >= 0 && !calibration.dark && !calibration.flat && !ShowsMasterPicture() &&
        ColumnOfPicture(resolved) < 0) {
        TakeColumn(resolved);
        if (m_nPicture > 0) {
            SterneSuchen2();
            // A refused match (-1, said already) is no sign of a turned picture.
            float peak = PicMatch();
            if (peak >= 0 && peak < 2.0f && m_nPicture < kMaxPictures) {
                invalidate();
                if (host().messageBox("no MATCH", "PeerFlip?", platform::Buttons::YesNo) == platform::IDYES) {
                    MirrorMasterList();
                    peak = PicMatch();
                }
            }
            // A picture that did not match (or was refused) takes no column: the next picture takes it.
            if (peak < 2.0f) GiveBackColumn();
        }
    }
    m_bPictureLoaded = 1;
    invalidate();
    return true;
}

void CBrelmoView::OnFileOpenDarkFlat() {
    const auto paths = host().fileDialog(
        dialog(FileDialogRequest::Kind::OpenMultiple, "fit",
               "dark Files (*dark*.fit*)|*dark*.fit*|flat Files (*flat*.fit*)|*flat*.fit*|All Files(*.*)|*.*||",
               m_szDarkFolder));
    if (paths.empty()) {
        host().messageBox("FIT-Datei nicht lesbar oder Auswahl nicht erfolgt");
        return;
    }
    // A refused file leaves the picture in the planes, which keeps its own name (Save writes to it) and title.
    std::string shown = m_szFileName;
    bool loaded = false;
    for (const std::string& path : paths) {
        copyText(m_szFileName, sizeof m_szFileName, path);
        copyText(m_szDarkFolder, sizeof m_szDarkFolder, platform::folderOf(path));
        if (ReadFitsFile(0, 1, 1, 0) == 0) {
            loaded = true;
            shown = path;
            SayLimitedSamples();
        }
    }
    copyText(m_szFileName, sizeof m_szFileName, shown);
    if (!loaded) return;
    NamePicture(shown);
    if (m_bAreaIsPicture == 1) {
        m_rcArea[0] = 0;
        m_rcArea[1] = m_nWidth;
        m_rcArea[2] = m_nHeight;
        m_rcArea[3] = 0;
    }
    m_bPictureLoaded = 1;
    invalidate();
}

void CBrelmoView::OnFileOpenFitList() {
    const auto paths =
        host().fileDialog(dialog(FileDialogRequest::Kind::OpenMultiple, "fit", kFitFilter, m_szDarkFolder));
    if (paths.empty()) {
        host().messageBox("Dateiliste ist leer");
        return;
    }
    m_strDefaultPath = platform::folderOf(paths[0]);
    std::string shown = m_szFileName;
    bool loaded = false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        copyText(m_szFileName, sizeof m_szFileName, paths[i]);
        // Later files of the list reuse the display bitmap of the first.
        if (ReadFitsFile(0, 1, i == 0 ? 1 : 0, 0) == 0) {
            loaded = true;
            shown = paths[i];
            SayLimitedSamples();
        }
    }
    copyText(m_szFileName, sizeof m_szFileName, shown);
    if (loaded) {
        NamePicture(shown);
        m_bPictureLoaded = 1;
    }
    invalidate();
}

// ---- BMP and JPEG ----

void CBrelmoView::OnFileOpenBmp() {
    const auto paths = host().fileDialog(
        dialog(FileDialogRequest::Kind::Open, "bmp", "", platform::folderOf(PictureDialogStart()) + "*.bmp"));
    if (paths.empty()) {
        host().messageBox("Kann Bitmap-Datei nicht lesen oder Auswahl nicht erfolgt");
        return;
    }
    OpenBmpFile(paths[0]);
}

bool CBrelmoView::OpenBmpFile(const std::string& path) {
    m_strDefaultPath = path;
    const std::string previousName = m_szFileName, previousTitle = m_szFileTitle;
    NamePicture(path);
    if (LoadBmp() != 0) {
        copyText(m_szFileName, sizeof m_szFileName, previousName);
        copyText(m_szFileTitle, sizeof m_szFileTitle, previousTitle);
        return false;
    }
    noteRecentFile(path);
    return true;
}

void CBrelmoView::OnFileOpenJpg() {
    const auto paths = host().fileDialog(
        dialog(FileDialogRequest::Kind::Open, "jpg", "", platform::folderOf(PictureDialogStart()) + "*.jpg"));
    if (paths.empty()) return;
    OpenJpgFile(paths[0]);
}

// The list keeps the JPEG, so that a reopen reads the picture the user chose.
bool CBrelmoView::OpenJpgFile(const std::string& path) {
    m_strDefaultPath = path;
    if (m_bInfoMode) host().messageBox("JPG wird in BMP umgewandelt und dann geladen, BMP bleibt erhalten");
    const std::string previousName = m_szFileName, previousTitle = m_szFileTitle;
    copyText(m_szJpgPath, sizeof m_szJpgPath, path);
    // Titled by the JPEG the user chose, whatever name its BMP gets.
    NamePicture(path);
    if (!ConvertJpgToBmp() || LoadBmp() != 0) {
        copyText(m_szFileName, sizeof m_szFileName, previousName);
        copyText(m_szFileTitle, sizeof m_szFileTitle, previousTitle);
        return false;
    }
    noteRecentFile(path);
    return true;
}

// Decodes the JPEG named by m_szJpgPath into a BMP beside it (its name with ".bmp" in place of the extension)
// and names that BMP in m_szFileName.
bool CBrelmoView::ConvertJpgToBmp() {
    const std::string jpgPath = host().resolvePath(m_szJpgPath);
    // The JPEG's time goes to the BMP written from it, and from there to the picture when that BMP is loaded: a
    // JPEG that is not loaded leaves the picture shown its own time.
    FileStatus jpegStatus{};
    const bool jpegTimed = statusOf(jpgPath, jpegStatus);
    if (jpegTimed) host().messageBox(LocalTimeText(jpegStatus.mtime, "%d.%m.%Y  %H:%M:%S"));
    const std::optional<std::string> jpeg = platform::readWholeFile(jpgPath);
    std::string bmp;
    std::string error = "Datei fehlt";
    if (!jpeg || !JpegToBmp(*jpeg, bmp, error)) {
        host().messageBox("JPG-Datei kann nicht gelesen werden:\n" + error, "FEHLER:");
        return false;
    }
    const std::size_t dot = jpgPath.rfind('.');
    const std::size_t slash = jpgPath.find_last_of("/\\");
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? jpgPath.substr(0, dot) : jpgPath;
    std::string bmpPath = stem + ".bmp";
    const auto present = [](const std::string& path) {
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
    };
    // A BMP of that name may be the user's work (a processed picture saved with Save): it is never replaced. The
    // JPEG is converted under the first free name, when the user agrees.
    if (present(bmpPath)) {
        std::string freeName;
        for (int n = 1; n < 1000 && freeName.empty(); ++n) {
            const std::string candidate = stem + "_" + std::to_string(n) + ".bmp";
            if (!present(candidate)) freeName = candidate;
        }
        if (freeName.empty()) {
            host().messageBox("Die Datei " + bmpPath +
                                  " existiert bereits und bleibt erhalten.\nEs gibt keinen freien "
                                  "Namen für die Umwandlung des JPG.",
                              "JPG öffnen");
            return false;
        }
        if (host().messageBox("Die Datei " + bmpPath + " existiert bereits und bleibt erhalten.\n\nDas JPG als " +
                                  platform::fileNameOf(freeName) + " umwandeln und laden?",
                              "JPG öffnen", platform::Buttons::YesNo) != platform::IDYES)
            return false;
        bmpPath = freeName;
    }
    error.clear();
    if (!platform::writeWholeFile(bmpPath, bmp, &error)) {
        host().messageBox("BMP-Datei kann nicht geschrieben werden:\n" + bmpPath + "\n" + error, "FEHLER:");
        return false;
    }
    copyText(m_szFileName, sizeof m_szFileName, bmpPath);
    if (m_bInfoMode) host().messageBox(bmpPath);
    if (jpegTimed) platform::setFileModifiedTime(bmpPath, jpegStatus.mtime);
    return true;
}

int CBrelmoView::LoadBmp() {
    const PictureRead read = ReadBmpPicture(*this, ResolvedFileName(), host());
    TouchRows(read.rowsWritten);
    if (read.result != 0) return 2;
    ForgetStatistics();
    // The file's bitmap is the display until the next render, unless a dark or a flat changed the planes: then
    // the corrected picture is shown, and it is what Save writes and "Ceate new image" copies back.
    m_render.kind = 0;
    m_vDisplayMarks.clear();
    invalidate();
    if (m_nStackCount <= 0) m_szAddList = std::string("Brelmo: Dateiliste Addition ") + "\n\r" + m_szFileName;
    if (DarkFlatCorrection()) RenderByDepth();
    m_nStars = 0;
    ResetStarTables();
    ForgetUnfinishedClicks();
    ++m_nStackCount;
    UpdateScrollSizes();
    StandardProcessing();
    return 0;
}

// The picture becomes what the display shows, in every row and without the screen's marks; a BMP picture's
// display settings then show its new values as they are, so it looks as before.
void CBrelmoView::DibToPlanes() {
    host().setCursor(platform::CursorShape::Wait);
    if (m_nBitsPerPixel != 16) RenderWithoutMarks();
    const int rows = DisplayBitmapIntoPlanes(*this);
    TouchRows(rows);
    // A window without a picture has no display to copy and stays without one.
    if (rows > 0) {
        m_bPictureLoaded = 1;
        ForgetStatistics();
        if (m_nBitsPerPixel == 8 || m_nBitsPerPixel == 24) {
            m_fContrast = 1.0f;
            m_nBrightness = 0;
        }
    }
    if (m_render.kind != 0) RenderByDepth();
    host().setCursor(platform::CursorShape::Arrow);
}

// ---- close and save ----

void CBrelmoView::CloseFile() { ClosePicture(); }

bool CBrelmoView::ClosePicture() {
    if (m_bInfoMode && host().messageBox("Datei schließen: Sind Sie sicher ?", m_szFileName,
                                         platform::Buttons::YesNo) == platform::IDNO)
        return false;
    m_nPicture = -1;
    m_nMasterStars = 0;
    ClearSeriesEvaluation(); // the series closes with its master picture: nothing of it is evaluated any more
    m_nStars = 0;
    m_dibDisplay.Clear();
    ResetPictureData();
    m_szFileTitle[0] = '\0'; // the title goes with the picture's name
    invalidate();
    return true;
}

namespace {

// Writes the bitmap whole or not at all: a failed write leaves the old file.
bool writeBitmap(const CDib& dib, const std::string& path, platform::Host& host) {
    const std::string bytes = dib.FileBytes();
    std::string error = "kein Bild";
    if (!bytes.empty() && platform::writeWholeFile(path, bytes, &error)) return true;
    host.messageBox("Fehler beim Schreiben einer BitMap-Datei\n" + path + "\n" + error, "FEHLER");
    return false;
}

} // namespace

// The whole display bitmap as the picture is, without what the screen marks over it: a saturated channel
// white, the overlay's marks (active area frame, clicked stars, labels) and the info mark. A bitmap that is the
// file's own is left as it is. Returns what the screen's render was.
CBrelmoView::RenderRequest CBrelmoView::RenderWithoutMarks() {
    const RenderRequest screen = m_render;
    if (m_render.kind != 0) {
        m_render.whiteSaturation = false;
        m_render.labels = false;
        m_render.infoMark = false;
        std::memset(m_abRowRendered, 0, sizeof m_abRowRendered);
    }
    EnsureRendered();
    return screen;
}

// The file keeps the picture's pixels as they are; the screen is rendered with its marks again afterwards.
bool CBrelmoView::WritePictureBitmap(const std::string& path) {
    const RenderRequest screen = RenderWithoutMarks();
    const bool written = writeBitmap(m_dibDisplay, path, host());
    if (screen.kind != 0) {
        m_render = screen;
        std::memset(m_abRowRendered, 0, sizeof m_abRowRendered);
        invalidate();
    }
    return written;
}

// Only a picture read from a BMP file is saved in place; any other picture file would be overwritten with a
// BMP, so its name is asked for as with Save as.
void CBrelmoView::OnFileSave() {
    if (!isBmpPath(m_szFileName)) {
        OnFileSaveAs();
        return;
    }
    if (m_bInfoMode && host().messageBox(m_szFileName, "Bild speichern ?", platform::Buttons::YesNo) == platform::IDNO)
        return;
    if (WritePictureBitmap(ResolvedFileName())) invalidate();
}

void CBrelmoView::OnFileSaveAs() {
    if (m_bInfoMode &&
        host().messageBox("Bild in neue Datei speichern ?", "Frage", platform::Buttons::YesNo) == platform::IDNO)
        return;
    const auto paths = host().fileDialog(dialog(FileDialogRequest::Kind::Save, "bmp", "", "*.bmp"));
    if (paths.empty()) return;
    RenderByDepth();
    if (!WritePictureBitmap(paths[0])) return;
    host().messageBox(LocalTimeText(m_fileStatus.mtime, "%d.%m.%Y  %H:%M:%S"), paths[0]);
    platform::setFileModifiedTime(paths[0], m_fileStatus.mtime);
    copyText(m_szFileName, sizeof m_szFileName, paths[0]);
}

// Asks for a name and writes a 16-bit FITS picture as the stacked sum is written. Only a picture read from a
// 16-bit FITS file has cards of its own to write it under.
void CBrelmoView::OnFileSaveAsFit() {
    if (m_bPictureLoaded != 1) {
        host().messageBox("Es muss mindestens ein Bild geladen sein", "Abbruch");
        return;
    }
    const auto paths = host().fileDialog(dialog(FileDialogRequest::Kind::Save, "fit", "", "*.fit"));
    if (paths.empty()) return;
    if (m_nBitpix != 16) {
        host().messageBox("Die aktuelle Datei ist kein 16 Bit FIT-File", "Abbruch");
        return;
    }
    WriteSumFits(paths[0]);
}

void CBrelmoView::WriteSumFits(const std::string& path) {
    const PlaneArea picture = PictureDataArea(*this);
    const std::string bytes =
        brelmo::FormatSumFits(std::string_view(m_acFitsHeader, sizeof m_acFitsHeader),
                              &m_anPix[picture.top][picture.left], kPlaneColumns, picture.width, picture.height);
    const std::string written = host().resolvePath(path);
    std::string error;
    if (!platform::writeWholeFile(written, bytes, &error)) {
        host().messageBox("FIT-Datei kann nicht geschrieben werden:\n" + written + "\n" + error, "FEHLER");
        return;
    }
    host().messageBox(LocalTimeText(m_fileStatus.mtime, "%d.%m.%Y  %H:%M:%S"), path);
    platform::setFileModifiedTime(written, m_fileStatus.mtime);
}

// ---- test pattern ----

// The pattern is a picture of its own over the size of the picture before it: it has no file yet and no FITS
// cards, so Save asks for its name and Save as FIT refuses it, and it is shown in a colour bitmap.
void CBrelmoView::OnTestPattern() {
    ForgetStatistics();
    m_nBitsPerPixel = 24;
    m_nBitpix = 0;
    m_szFileName[0] = '\0';
    // It has no title, picture time, camera or other description of its own, and none of the picture before; it
    // is a colour picture.
    for (char* text : {m_szFileTitle, m_szPictureDate, m_szCcdTemp, m_szColourPattern, m_szExposure, m_szHeaderText1,
                       m_szCamera, m_szTimeKind})
        text[0] = '\0';
    m_bColour = 1;
    // Its time is the time it is made: Save as gives the new file that time, not that of the picture before.
    m_fileStatus = {static_cast<std::int64_t>(std::time(nullptr)), 0};
    m_strFileDate = LocalTimeText(m_fileStatus.mtime, "%Y-%m-%dT%H:%M:%S");
    // The stars found and marked in the picture before are none of the pattern's.
    m_nStars = 0;
    ResetStarTables();
    const int width = std::clamp(m_nWidth, 0, kPlaneColumns);
    const int height = std::clamp(m_nHeight, 0, kPlaneRows);
    const platform::Size bitmap = m_dibDisplay.GetSize();
    if (bitmap.cx > 0 && bitmap.cy > 0 && m_dibDisplay.BitCount() != 24) CreateDisplayBitmap(bitmap.cy, bitmap.cx);
    TouchRows(std::max(height, 701));
    // The sky's noise is 0..4 counts: random numbers are taken in 0..32767 whatever range the C library has
    // (glibc's reaches 2^31-1, which gave a sky of up to 268,000 in a 24-bit picture).
    auto noise = [] { return (std::rand() % 32768) / 8000; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            m_anPix[y][x] = noise() + 89;
            m_anPixR[y][x] = noise() + 29;
            m_anPixG[y][x] = noise() + 29;
        }
    }
    for (int i = 1; i <= 4; ++i) {
        int a = 10;
        for (int j = 1; j <= 4; ++j) {
            for (int row : {150 + 23 * i + j, 151 + 23 * i + j}) {
                for (int column : {30 * j, 30 * j + 1}) {
                    m_anPix[row][column] = 3 * a + 90;
                    m_anPixR[row][column] = m_anPixG[row][column] = a + 30;
                }
            }
            a = static_cast<int>(a * 2.5);
        }
    }
    m_anPixR[100][100] = m_anPixG[100][100] = 250;
    // The nine bright points are as bright as a colour pixel's blue can be, over their own red and green: a plane 0
    // beyond red + green + 255 is no colour picture, and it was saved clipped and measured as it never showed.
    for (int y : {100, 400, 700})
        for (int x : {100, 400, 700})
            m_anPix[y][x] = std::clamp(m_anPixR[y][x], 0, 255) + std::clamp(m_anPixG[y][x], 0, 255) + 255;
    // Shown as its bytes are, as a BMP is, whatever display gain and offset the picture before had.
    m_fContrast = 1.0f;
    m_nBrightness = 0;
    m_nMeanValue = FitsMeanValue(&m_anPix[0][0], kPlaneColumns, width, height);
    RenderColourBitmap();
}

} // namespace brelmo
