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

#include "brelmo/picture/picture_reading.h"
#include "brelmo/picture/raw_header.h"
#include "brelmo/workspace/brelmo_view.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;
using platform::FileDialogRequest;

// A plain PGM brings no camera, colour pattern or picture time, so it reads with a default
// SensorPicture.
int CBrelmoView::ReadPgmFile(const std::string& path) { return ReadSensorPgm(path, SensorPicture{}); }

int CBrelmoView::ReadSensorPgm(const std::string& path, const SensorPicture& sensor) {
    SensorPicture picture = sensor;
    // ReadRawFile passes the RAW file here, so the time comes from it and not from the temporary
    // PGM. A plain PGM falls back to the file the window has just been named after.
    if (picture.timeFile.empty()) picture.timeFile = host().resolvePath(m_szFileName);
    const PictureRead read = ReadPgmPicture(*this, host().resolvePath(path), path, picture, host());
    // The rows written are handed on before the result is checked, so a read that fails partway
    // still reports the rows it changed.
    TouchRows(read.rowsWritten);
    if (read.result != 0) return -1;
    ForgetStatistics();
    // The display bitmap is kept only while m_nStackCount is above 1 and the bitmap already has
    // the picture's size. The open commands set m_nStackCount to 0, so each opened picture gets a
    // new bitmap.
    if (m_nStackCount <= 1 || m_dibDisplay.GetSize().cx != m_nWidth || m_dibDisplay.GetSize().cy != m_nNaxis2)
        CreateDisplayBitmap(m_nNaxis2, m_nWidth);
    DarkFlatCorrection();
    // The stars found and any half-finished clicks belong to the previous picture, so they are
    // dropped.
    m_nStars = 0;
    ResetStarTables();
    ForgetUnfinishedClicks();
    UpdateScrollSizes();
    RenderColourBitmap();
    return 0;
}

void CBrelmoView::OnFileOpenPgm() {
    FileDialogRequest request;
    request.defaultExtension = "pgm";
    request.filter = "fit*-Dateien(*.pgm*)|*.pgm*|*.crw|All Files(*.*)|*.*||";
    request.initialFolder = platform::folderOf(PictureDialogStart());
    request.initialName = platform::fileNameOf(PictureDialogStart());
    const auto paths = host().fileDialog(request);
    // An empty result covers both a cancelled dialog and a failed one, and nothing has been
    // changed yet.
    if (paths.empty()) {
        host().messageBox("pgm-Datei nicht lesbar oder Auswahl nicht erfolgt");
        return;
    }
    OpenPgmFile(paths[0]);
}

bool CBrelmoView::OpenPgmFile(const std::string& path) {
    // NamePicture renames the window before anything is read, so the old name and title are kept
    // to be put back on failure.
    const std::string previousName = m_szFileName;
    const std::string previousTitle = m_szFileTitle;
    NamePicture(path);
    m_strDefaultPath = path;
    host().messageBox(
        "pgm-Dateien haben meist keinen Header, der die Zeit enthält.\nDeshalb bitte die Zeitangaben prüfen.",
        "H i n w e i s");
    m_nStackCount = 0;
    if (ReadPgmFile(path) != 0) {
        // The planes still hold the previous picture, so it keeps its name.
        copyText(m_szFileName, sizeof m_szFileName, previousName);
        copyText(m_szFileTitle, sizeof m_szFileTitle, previousTitle);
        return false;
    }
    // Only a picture that was read is added to the recent files.
    noteRecentFile(path);
    return true;
}

void CBrelmoView::OnFileClearPgm() {
    const std::string folder = platform::folderOf(host().resolvePath(m_szFileName[0] ? m_szFileName : "x"));
    if (host().messageBox(folder, "Alle PGM-Files (*.pgm) hier löschen?", platform::Buttons::YesNo) != platform::IDYES)
        return;
    namespace fs = std::filesystem;
    int left = 0;
    std::error_code error;
    // With the error code, a folder that cannot be listed ends the loop at once and sets error,
    // and the message then reports 0 files.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        // The last four characters are compared in lower case, so "A.PGM" matches. A name shorter
        // than four characters cannot end in ".pgm".
        if (name.size() < 4) continue;
        std::string ending = name.substr(name.size() - 4);
        for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::error_code kind;
        // A failed status check counts as not regular, so only entries known to be regular files
        // are removed.
        if (ending != ".pgm" || !entry.is_regular_file(kind)) continue;
        std::error_code removed;
        // remove returns false when the file is already gone or cannot be deleted, and both cases
        // count as left.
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
    // mkstemps replaces the six X just before the last four characters and creates the file, so
    // each pattern must end in a four-character extension. The file is closed at once and stays on
    // disk, empty, for dcraw to fill.
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) return {};
    close(fd);
    return path;
}

// Removes the converter's files whichever way the reading ends.
struct TemporaryFiles {
    // These are filled in declaration order (output, errors, report). An empty name is one that
    // could not be made, and it is not removed.
    std::string output, errors, report;
    ~TemporaryFiles() {
        std::error_code ignored;
        for (const std::string* file : {&output, &errors, &report})
            if (!file->empty()) std::filesystem::remove(*file, ignored);
    }
};

// The first line of dcraw's error output, at most 200 characters.
std::string firstLine(const std::string& path) {
    // A file that cannot be read counts as empty. With no line break, find_first_of gives npos and
    // the whole text stays before the 200-character cut.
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
        // Only the first 500 bytes go to the header parser. A shorter file gives fewer, because
        // assign takes the count fread returns.
        char bytes[500];
        start.assign(bytes, std::fread(bytes, 1, sizeof bytes, file));
        std::fclose(file);
    }
    const std::string converter = platform::findProgram("dcraw", GetProgramFolder());
    TemporaryFiles files{freshTemporaryFile("brelmo-raw-XXXXXX.pgm"), freshTemporaryFile("brelmo-dcraw-XXXXXX.txt"),
                         freshTemporaryFile("brelmo-dcraw-XXXXXX.txt")};
    const auto missing = [&] {
        host().messageBox(platform::format("dcraw fehlt?\nprogpath=%s\n %s\nFName=%s\nArgument=%s",
                                           GetProgramFolder().c_str(), converter.c_str(), files.output.c_str(),
                                           ("-c -D -4 -t 0 " + rawPath).c_str()),
                          "Problem nach Aufruf von dcraw");
        return -1;
    };
    const auto tooSlow = [&] {
        host().messageBox(files.output,
                          ".pgm-File existiert (noch) nicht, Konvertierung nicht beendet, Rechner ggf. zu langsam");
        return -1;
    };
    if (converter.empty() || files.output.empty() || files.errors.empty() || files.report.empty()) return missing();
    // Each run waits for dcraw and writes its standard output to the given file and its error
    // output to the shared error file. It stops after m_nConverterTimeLimitMs.
    const auto run = [&](std::vector<std::string> arguments, const std::string& output) {
        platform::ProcessRequest request;
        request.program = converter;
        request.arguments = std::move(arguments);
        request.wait = true;
        request.outputFile = output;
        request.errorFile = files.errors;
        request.timeLimitMs = m_nConverterTimeLimitMs;
        host().setCursor(platform::CursorShape::Wait);
        const platform::ProcessOutcome outcome = host().startProcess(request);
        host().setCursor(platform::CursorShape::Arrow);
        return outcome;
    };

    // dcraw's own report tells what the first bytes leave open: the camera and time of other makers' files and
    // the colours of the sensor's cells.
    const platform::ProcessOutcome identified = run({"-i", "-v", rawPath}, files.report);
    if (!identified.started) return missing();
    if (identified.timedOut) return tooSlow();
    // A report run that exits with an error leaves an empty report, so the description rests on
    // the first bytes alone.
    const DcrawReport report =
        identified.exitCode == 0 ? ParseDcrawReport(platform::readWholeFile(files.report).value_or("")) : DcrawReport{};
    const RawDescription description = DescribeRawPicture(ParseRawHeader(start), report, rawPath);
    // The camera data are shown only while m_nStackCount is 0, as OpenRawFile sets it.
    if (m_nStackCount == 0)
        host().messageBox(platform::format("FileType: %s \nCamera: %s \nTime: %s", description.fileType.c_str(),
                                           description.camera.c_str(), description.time.c_str()),
                          "Kamera-Daten in RAW-Datei:");

    // dcraw writes the undemosaiced sensor values (-D) as linear 16-bit (-4), unrotated (-t 0), to
    // standard output (-c), which the run captures into the output file.
    const platform::ProcessOutcome outcome = run({"-c", "-D", "-4", "-t", "0", rawPath}, files.output);
    if (!outcome.started) return missing();
    if (outcome.timedOut) return tooSlow();
    std::error_code error;
    // When the output file is missing, file_size returns its error value rather than 0, so the
    // error code is checked as well.
    if (outcome.exitCode != 0 || std::filesystem::file_size(files.output, error) == 0 || error) {
        host().messageBox("Umwandlung mit dcraw fehlgeschlagen (Kamera nicht unterstützt oder Datei beschädigt)\n" +
                              firstLine(files.errors),
                          path);
        return -1;
    }
    SensorPicture sensor;
    sensor.camera = description.camera.empty() ? std::string("RAW") : description.camera;
    std::replace(sensor.camera.begin(), sensor.camera.end(), ' ', '_');
    sensor.pattern = description.pattern;
    sensor.time = description.pictureTime;
    sensor.timeFile = rawPath;
    // Any nonzero result becomes -1. The temporary files are removed when files goes out of scope,
    // after the PGM has been read.
    return ReadSensorPgm(files.output, sensor) == 0 ? 0 : -1;
}

void CBrelmoView::OnFileOpenRaw() {
    FileDialogRequest request;
    request.defaultExtension = "crw";
    request.filter = "Bild-Dateien(*.cr2*)|*.cr2*|crw-Dateien(*.crw)|*.crw|All Files(*.*)|*.*||";
    request.initialFolder = platform::folderOf(PictureDialogStart());
    request.initialName = platform::fileNameOf(PictureDialogStart());
    const auto paths = host().fileDialog(request);
    if (paths.empty()) {
        host().messageBox("raw-Datei nicht lesbar oder Auswahl nicht erfolgt");
        return;
    }
    OpenRawFile(paths[0]);
}

bool CBrelmoView::OpenRawFile(const std::string& path) {
    const std::string previousName = m_szFileName;
    const std::string previousTitle = m_szFileTitle;
    // A RAW picture opens at zoom 2, so the zoom is saved with the name and title, and a failed
    // read puts all three back.
    const float previousZoom = m_fZoom;
    NamePicture(path);
    m_strDefaultPath = path;
    m_fZoom = 2.0f;
    m_nStackCount = 0;
    if (ReadRawFile(path) != 0) {
        copyText(m_szFileName, sizeof m_szFileName, previousName);
        copyText(m_szFileTitle, sizeof m_szFileTitle, previousTitle);
        m_fZoom = previousZoom;
        return false;
    }
    noteRecentFile(path);
    return true;
}

// Inverts the picture it opens; whether later RAW and PGM pictures are inverted stays the Settings dialog's switch.
void CBrelmoView::OnFileOpenRawNegative() {
    // The switch is forced on only for this open and is restored afterwards, whether or not a
    // picture was read.
    const std::int32_t invertSwitch = m_bInvertRaw;
    m_bInvertRaw = 1;
    OnFileOpenRaw();
    m_bInvertRaw = invertSwitch;
}

} // namespace brelmo
