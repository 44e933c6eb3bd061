// Camera RAW and PGM pictures: the open commands, the PGM reader that fills the planes from the sensor's colour
// cells, the RAW reader that has dcraw convert the RAW file into a temporary PGM, and the clearing of left-over
// PGM files. A picture that cannot be read leaves the previous one in the window.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "brelmo/picture/pgm_reader.h"
#include "brelmo/picture/raw_header.h"
#include "brelmo/workspace/brelmo_view.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;
using platform::FileDialogRequest;

int CBrelmoView::ReadPgmFile(const std::string& path) { return ReadSensorPgm(path, "PGM"); }

int CBrelmoView::ReadSensorPgm(const std::string& path, const std::string& camera) {
    const std::optional<std::string> bytes = platform::readWholeFile(host().resolvePath(path));
    if (!bytes) {
        host().messageBox(path, "File kommte nicht geöffnet werden");
        return -1;
    }
    PgmHeader header;
    switch (ParsePgmHeader(*bytes, header)) {
        case PgmProblem::None: break;
        case PgmProblem::NotP5: host().messageBox(path, "File ist kein pgm-File, P5 fehlt"); return -1;
        case PgmProblem::TooLarge:
            host().messageBox(
                platform::format("Breit=%i\nHoch=%i\nerlaubt sind 5000x3500", header.width / 2, header.height / 2),
                "Bild zu groß");
            return -1;
        case PgmProblem::BadHeader:
        case PgmProblem::Truncated:
            host().messageBox("pgm-Datei ist unvollständig oder ihr Kopf ist fehlerhaft:\n" + path,
                              "Abbruch Dateilesen");
            return -1;
    }

    // The picture's time is the file time of the picture the user chose (the RAW file behind a conversion).
    struct stat info {};
    if (stat(host().resolvePath(m_szFileName).c_str(), &info) == 0)
        m_fileStatus = {static_cast<std::int64_t>(info.st_mtime), static_cast<std::int64_t>(info.st_size)};
    copyText(m_szPictureDate, sizeof m_szPictureDate, LocalTimeText(m_fileStatus.mtime, "'%Y-%m-%dT%H:%M:%S'"));
    m_strFileDate = LocalTimeText(m_fileStatus.mtime, "%d.%m.%Y  %H:%M:%S");

    const int width = PgmPictureWidth(header), rows = PgmPictureHeight(header);
    TouchRows(rows + 1);
    const PixelPlanes planes{&m_anPix[0][0], &m_anPixR[0][0], &m_anPixG[0][0], width, rows};
    DecodeSensorPgm(*bytes, header, planes);
    if (m_bInvertRaw == 1) InvertRawPlanes(planes);

    m_nBitsPerPixel = 16;
    ++m_nStackCount;
    if (m_nStackCount <= 1 || m_dibDisplay.GetSize().cx != width || m_dibDisplay.GetSize().cy != rows)
        CreateDisplayBitmap(rows, width);
    m_nNaxis1 = width;
    m_nNaxis2 = rows;
    m_nCameraType = 6;
    m_bColour = 1;
    m_nMeanValue = static_cast<std::int32_t>(CentralMean(&m_anPix[1][0], width, rows));
    m_nWidth = width;
    m_nHeight = rows + 1;
    m_sizePicture = {m_nWidth, m_nHeight};
    if (m_nStackCount == 1) {
        m_fContrast = m_nMeanValue <= 10000 ? 0.2f : 0.1f;
        m_nBrightness = static_cast<std::int32_t>(50 - m_nMeanValue * m_fContrast / 3);
    }
    m_bAreaIsPicture = 1;
    m_rcArea[0] = 0;
    m_rcArea[1] = m_nWidth;
    m_rcArea[2] = m_nHeight;
    m_rcArea[3] = 0;
    // The description of a picture without a FITS header, as for BMP pictures.
    copyText(m_szCamera, sizeof m_szCamera, camera);
    m_szTimeKind[0] = '\0';
    copyText(m_szCcdTemp, sizeof m_szCcdTemp, "ungekühlt");
    copyText(m_szColourPattern, sizeof m_szColourPattern, "TRTGTB");
    copyText(m_szExposure, sizeof m_szExposure, "ka");
    copyText(m_szHeaderText1, sizeof m_szHeaderText1, "ka");

    DarkFlatCorrection();
    m_nStars = 0;
    ResetStarTables();
    m_nBitpix = 2;
    m_bPictureLoaded = 1;
    UpdateScrollSizes();
    RenderColourBitmap();
    return 0;
}

void CBrelmoView::OnFileOpenPgm() {
    FileDialogRequest request;
    request.defaultExtension = "pgm";
    request.filter = "fit*-Dateien(*.pgm*)|*.pgm*|*.crw|All Files(*.*)|*.*||";
    request.initialFolder = platform::folderOf(m_strDefaultPath);
    request.initialName = platform::fileNameOf(m_strDefaultPath);
    const auto paths = host().fileDialog(request);
    if (paths.empty()) {
        host().messageBox("pgm-Datei nicht lesbar oder Auswahl nicht erfolgt");
        return;
    }
    const std::string previousName = m_szFileName;
    copyText(m_szFileName, sizeof m_szFileName, paths[0]);
    m_strDefaultPath = paths[0];
    host().messageBox(
        "pgm-Dateien haben meist keinen Header, der die Zeit enthält.\nDeshalb bitte die Zeitangaben prüfen.",
        "H i n w e i s");
    m_nStackCount = 0;
    if (ReadPgmFile(paths[0]) != 0) copyText(m_szFileName, sizeof m_szFileName, previousName);
}

void CBrelmoView::OnFileClearPgm() {
    const std::string folder = platform::folderOf(host().resolvePath(m_szFileName[0] ? m_szFileName : "x"));
    if (host().messageBox(folder, "Alle PGM-Files (*.pgm) hier löschen?", platform::Buttons::YesNo) != platform::IDYES)
        return;
    namespace fs = std::filesystem;
    int left = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (name.size() < 4) continue;
        std::string ending = name.substr(name.size() - 4);
        for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::error_code kind;
        if (ending != ".pgm" || !entry.is_regular_file(kind)) continue;
        std::error_code removed;
        if (!fs::remove(entry.path(), removed)) ++left;
    }
    if (error || left > 0)
        host().messageBox(platform::format("%i PGM-Dateien konnten nicht gelöscht werden", left), folder);
    else
        host().messageBox("PGM-Dateien geöscht");
}

} // namespace brelmo

namespace brelmo {

namespace {

// A fresh empty file of the system's temporary folder; "" when none can be made.
std::string freshTemporaryFile(const char* pattern) {
    std::error_code error;
    std::string path = (std::filesystem::temp_directory_path(error) / pattern).string();
    if (error) return {};
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) return {};
    close(fd);
    return path;
}

// Removes the converter's files whichever way the reading ends.
struct TemporaryFiles {
    std::string output, errors;
    ~TemporaryFiles() {
        std::error_code ignored;
        if (!output.empty()) std::filesystem::remove(output, ignored);
        if (!errors.empty()) std::filesystem::remove(errors, ignored);
    }
};

// The first line of dcraw's error output, at most 200 characters.
std::string firstLine(const std::string& path) {
    std::string text = platform::readWholeFile(path).value_or("");
    text = text.substr(0, text.find_first_of("\r\n"));
    return text.substr(0, 200);
}

} // namespace

int CBrelmoView::ReadRawFile(const std::string& path) {
    const std::string rawPath = host().resolvePath(path);
    std::string start;
    {
        std::FILE* file = std::fopen(rawPath.c_str(), "rb");
        if (!file) {
            host().messageBox("Problem beim öffnen oder Datei existiert nicht\nVielleicht besser weiter mit FileListe",
                              path);
            return -1;
        }
        char bytes[500];
        start.assign(bytes, std::fread(bytes, 1, sizeof bytes, file));
        std::fclose(file);
    }
    const RawHeader header = ParseRawHeader(start);
    if (m_nStackCount == 0)
        host().messageBox(platform::format("FileType: %s \nCamera: %s \nTime: %s", header.fileType.c_str(),
                                           header.camera.c_str(), header.time.c_str()),
                          "Kamera-Daten in RAW-Datei:");

    const std::string converter = platform::findProgram("dcraw", GetProgramFolder());
    TemporaryFiles files{freshTemporaryFile("brelmo-raw-XXXXXX.pgm"), freshTemporaryFile("brelmo-dcraw-XXXXXX.txt")};
    const std::vector<std::string> arguments = {"-c", "-D", "-4", "-t", "0", rawPath};
    const auto missing = [&] {
        host().messageBox(platform::format("dcraw fehlt?\nprogpath=%s\n %s\nFName=%s\nArgument=%s",
                                           GetProgramFolder().c_str(), converter.c_str(), files.output.c_str(),
                                           ("-c -D -4 -t 0 " + rawPath).c_str()),
                          "Problem nach Aufruf von dcraw");
        return -1;
    };
    if (converter.empty() || files.output.empty() || files.errors.empty()) return missing();

    platform::ProcessRequest request;
    request.program = converter;
    request.arguments = arguments;
    request.wait = true;
    request.outputFile = files.output;
    request.errorFile = files.errors;
    request.timeLimitMs = m_nConverterTimeLimitMs;
    host().setCursor(platform::CursorShape::Wait);
    const platform::ProcessOutcome outcome = host().startProcess(request);
    host().setCursor(platform::CursorShape::Arrow);
    if (!outcome.started) return missing();
    if (outcome.timedOut) {
        host().messageBox(files.output,
                          ".pgm-File existiert (noch) nicht, Konvertierung nicht beendet, Rechner ggf. zu langsam");
        return -1;
    }
    std::error_code error;
    if (outcome.exitCode != 0 || std::filesystem::file_size(files.output, error) == 0 || error) {
        host().messageBox("Umwandlung mit dcraw fehlgeschlagen (Kamera nicht unterstützt oder Datei beschädigt)\n" +
                              firstLine(files.errors),
                          path);
        return -1;
    }
    std::string camera = header.camera.empty() ? std::string("RAW") : header.camera;
    std::replace(camera.begin(), camera.end(), ' ', '_');
    return ReadSensorPgm(files.output, camera) == 0 ? 0 : -1;
}

void CBrelmoView::OnFileOpenRaw() {
    FileDialogRequest request;
    request.defaultExtension = "crw";
    request.filter = "Bild-Dateien(*.cr2*)|*.cr2*|crw-Dateien(*.crw)|*.crw|All Files(*.*)|*.*||";
    request.initialFolder = platform::folderOf(m_strDefaultPath);
    request.initialName = platform::fileNameOf(m_strDefaultPath);
    const auto paths = host().fileDialog(request);
    if (paths.empty()) {
        host().messageBox("raw-Datei nicht lesbar oder Auswahl nicht erfolgt");
        return;
    }
    const std::string previousName = m_szFileName;
    const float previousZoom = m_fZoom;
    copyText(m_szFileName, sizeof m_szFileName, paths[0]);
    m_strDefaultPath = paths[0];
    m_fZoom = 2.0f;
    m_nStackCount = 0;
    if (ReadRawFile(paths[0]) != 0) {
        copyText(m_szFileName, sizeof m_szFileName, previousName);
        m_fZoom = previousZoom;
    }
}

void CBrelmoView::OnFileOpenRawNegative() {
    m_bInvertRaw = 1;
    OnFileOpenRaw();
}

} // namespace brelmo
