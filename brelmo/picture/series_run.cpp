/*
 * Carries out the series capture steps that need no picture data. ResultWriter holds a block
 * header until the block's first row, then sends header and row as one CR LF record through the
 * platform's whole-file write or append. PictureSequence either counts the picture number up
 * through CountUpPictureNumber or reads a list file line by line. It keeps one read-ahead line in
 * pending_, which Next, DropFirstIf and ResumeAfter use before reading on, so OpenList must come
 * first in list mode. LoadNextPicture loops Next and the caller's load callback until a picture
 * loads or the series ends, and StartCurveProgram launches the curve program without waiting.
 */
#include "brelmo/picture/series_run.h"

#include <cerrno>
#include <filesystem>

#include "brelmo/picture/series_files.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

namespace {

// Appends `text` to `out` with CR LF line ends.
void AppendCrLf(std::string_view text, std::string& out) {
    // A CR goes in only when the LF does not already follow one in `out`, so "a\nb" becomes
    // "a\r\nb" and "a\r\nb" stays as it is.
    for (const char c : text) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
}

} // namespace

// Every field is reset first, so a failed Open leaves path_ empty and WriteRow refuses until a
// later Open succeeds.
bool ResultWriter::Open(const std::string& path, bool newFile) {
    path_.clear();
    header_.clear();
    rows_ = 0;
    error_.clear();
    // Opened for appending, which changes nothing; a file the check made goes again.
    std::error_code ec;
    // Opening with "ab" creates a missing file, so the file is removed again below when it did not
    // exist before the check.
    const bool existed = std::filesystem::exists(path, ec);
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        error_ = platform::describeError(errno);
        return false;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    if (!existed) std::remove(path.c_str());
    path_ = path;
    replace_ = newFile;
    // Only an append onto a non-empty file counts as text to follow; a replacing open starts with
    // none.
    hasText_ = !newFile && size > 0;
    return true;
}

// hasText_ lets the header start on a line of its own behind text already in the file.
void ResultWriter::BeginBlock(const ResultBlock& block) { header_ = ComposeResultHeader(block, hasText_); }

// The record is the pending header, if any, plus the row, written in one call.
bool ResultWriter::WriteRow(std::string_view row) {
    if (path_.empty()) return false;
    record_.clear();
    AppendCrLf(header_, record_);
    AppendCrLf(row, record_);
    error_.clear();
    if (!(replace_ ? platform::writeWholeFile(path_, record_, &error_)
                   : platform::appendWhole(path_, record_, &error_)))
        return false;
    // State changes only after a successful write: on failure the header, replace mode and text
    // flag stay, so a retried row sends the header again and still replaces the file.
    header_.clear();
    replace_ = false;
    hasText_ = true;
    ++rows_;
    return true;
}

PictureKind KindOfPicture(const std::string& path) {
    const std::string name = platform::fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return PictureKind::Other;
    const std::string extension = platform::toLower(name.substr(dot));
    if (extension == ".fit" || extension == ".fits" || extension == ".fts") return PictureKind::Fits;
    if (extension == ".cr2" || extension == ".crw") return PictureKind::Raw;
    return PictureKind::Other;
}

// Returns true when any byte was read, so an empty line inside the file still counts; only end of
// file with nothing read gives false. One trailing CR is dropped.
bool PictureSequence::ReadLine(std::string& line) {
    line.clear();
    if (list_ == nullptr) return false;
    int c;
    bool any = false;
    while ((c = std::fgetc(list_)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

bool PictureSequence::OpenList(const std::string& listPath, std::string* error) {
    std::FILE* file = std::fopen(listPath.c_str(), "rb");
    if (file == nullptr) {
        if (error != nullptr) *error = platform::describeError(errno);
        return false;
    }
    // The old list is closed only once the new one has opened, so a failed open leaves it in use.
    CloseList();
    list_ = file;
    last_.clear();
    std::string line;
    ReadLine(line); // the header line
    // The empty line behind the header; the first picture line is kept for Next.
    hasPending_ = false;
    // Lines that read as Empty are skipped; the first other line (Path, End or Blank) waits in
    // pending_.
    while (ReadLine(line)) {
        std::string path;
        if (ReadListLine(line, path) != ListLineKind::Empty) {
            pending_ = line;
            hasPending_ = true;
            break;
        }
    }
    return true;
}

bool PictureSequence::DropFirstIf(const std::string& loadedPath) {
    // The waiting line is consumed only when it is a Path equal to `loadedPath`; otherwise it
    // stays for Next.
    if (!hasPending_) hasPending_ = ReadLine(pending_);
    std::string path;
    if (!hasPending_ || ReadListLine(pending_, path) != ListLineKind::Path || path != loadedPath) return false;
    hasPending_ = false;
    return true;
}

// A match anywhere in a line is enough, and the matching line is consumed, so Next goes on behind
// it. An empty `lastPath` reads to the end and gives false.
bool PictureSequence::ResumeAfter(const std::string& lastPath) {
    if (!lastPath.empty() && lastPath == last_) return true;
    std::string line;
    if (hasPending_) {
        hasPending_ = false;
        if (!lastPath.empty() && pending_.find(lastPath) != std::string::npos) return true;
    }
    while (ReadLine(line))
        if (!lastPath.empty() && line.find(lastPath) != std::string::npos) return true;
    return false;
}

void PictureSequence::CloseList() {
    if (list_ != nullptr) std::fclose(list_);
    list_ = nullptr;
    hasPending_ = false;
}

PictureSequence::Step PictureSequence::Next(std::string& path) {
    if (list_ == nullptr) {
        // Counted mode: `path` is changed in place, e.g. "x009.fit" becomes "x010.fit".
        switch (CountUpPictureNumber(path)) {
            case CountStep::Counted: return Step::Path;
            case CountStep::Exhausted: return Step::LastNumber;
            case CountStep::NotNumbered: return Step::End;
        }
        return Step::End;
    }
    std::string line;
    if (hasPending_) {
        line = pending_;
        hasPending_ = false;
    } else if (!ReadLine(line)) {
        return Step::ListExhausted;
    }
    std::string word;
    switch (ReadListLine(line, word)) {
        case ListLineKind::Path:
            path = word;
            last_ = word;
            return Step::Path;
        case ListLineKind::Blank: path = line; return Step::Refused;
        case ListLineKind::End:
        case ListLineKind::Empty: return Step::End;
    }
    return Step::End;
}

LoadOutcome LoadNextPicture(platform::Host& host, PictureSequence& sequence, LoadState& state,
                            const std::function<bool(const std::string&)>& load) {
    // state.misses lasts across calls while missesThisStep counts only this call. Misses 1 to 3
    // beep and the fifth asks; answering No resets the count, so the next question comes five
    // misses later. The eleventh miss in one call ends the series.
    constexpr int kMostMissesInOneStep = 10;
    int missesThisStep = 0;
    for (;;) {
        switch (sequence.Next(state.path)) {
            case PictureSequence::Step::Path: break;
            case PictureSequence::Step::End: return LoadOutcome::SeriesEnded;
            case PictureSequence::Step::LastNumber: return LoadOutcome::LastNumber;
            case PictureSequence::Step::ListExhausted:
                host.messageBox("dateiname", "Abbruch ListFile 4712");
                return LoadOutcome::ListExhausted;
            case PictureSequence::Step::Refused:
                host.messageBox(state.path, "Dateipfad enthält Space");
                return LoadOutcome::SeriesEnded;
        }
        if (load(state.path)) {
            host.beep(1000, 20);
            return LoadOutcome::Loaded;
        }
        ++state.misses;
        ++missesThisStep;
        state.automatic = false;
        if (state.misses <= 3) host.beep(500, 100);
        if (state.misses >= 5) {
            if (host.messageBox("Serie beendet oder\nzu viele fehlende Dateien in der Serie\nAbbruch?",
                                "Abbruch der Serie", platform::Buttons::YesNo) == platform::IDYES)
                return LoadOutcome::SeriesEnded;
            state.misses = 0;
        }
        if (missesThisStep > kMostMissesInOneStep) return LoadOutcome::SeriesEnded;
    }
}

bool StartCurveProgram(platform::Host& host, const std::string& programFolder, const std::string& resultPath) {
    // programFolder is joined without a separator, so it must end with one. A missing program only
    // warns here, and the bare name on the system path is still tried below.
    const std::string inFolder = programFolder + "orvane";
    if (!platform::fileExists(inFolder)) host.messageBox("orvane", "... fehlt im brelmo Verzeichnis");
    platform::ProcessRequest request;
    request.arguments = {" " + resultPath + " "};
    request.wait = false;
    request.program = inFolder;
    if (platform::fileExists(inFolder) && host.startProcess(request).started) return true;
    request.program = "orvane"; // the system path, never the current folder
    if (host.startProcess(request).started) return true;
    host.messageBox(inFolder, "Start von 'orvane' fehlgeschlagen");
    return false;
}

} // namespace brelmo
