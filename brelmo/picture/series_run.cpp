#include "brelmo/picture/series_run.h"

#include "brelmo/picture/series_files.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

bool ResultWriter::Open(const std::string& path, bool newFile) {
    Close();
    rows_ = 0;
    file_ = std::fopen(path.c_str(), newFile ? "wb+" : "ab+");
    if (file_ == nullptr) return false;
    std::fseek(file_, 0, SEEK_END);
    hasText_ = std::ftell(file_) > 0;
    return true;
}

// Writes the text with CR LF line ends and flushes it, so that what was written is on disk.
bool ResultWriter::Put(std::string_view text) {
    if (file_ == nullptr) return false;
    const bool any = !text.empty();
    bool ok = true;
    while (ok && !text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::size_t run = lf == std::string_view::npos ? text.size() : lf;
        const bool crBefore = run > 0 && text[run - 1] == '\r';
        ok = std::fwrite(text.data(), 1, run, file_) == run;
        if (ok && lf != std::string_view::npos) ok = std::fputs(crBefore ? "\n" : "\r\n", file_) >= 0;
        text.remove_prefix(lf == std::string_view::npos ? run : run + 1);
    }
    ok = std::fflush(file_) == 0 && ok;
    hasText_ = hasText_ || (ok && any);
    return ok;
}

bool ResultWriter::WriteBlock(const ResultBlock& block) { return Put(ComposeResultHeader(block, hasText_)); }

bool ResultWriter::WriteRow(std::string_view row) {
    if (!Put(row)) return false;
    ++rows_;
    return true;
}

bool ResultWriter::Close() {
    if (file_ == nullptr) return true;
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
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

bool PictureSequence::OpenList(const std::string& listPath) {
    std::FILE* file = std::fopen(listPath.c_str(), "rb");
    if (file == nullptr) return false;
    CloseList();
    list_ = file;
    last_.clear();
    std::string line;
    ReadLine(line); // the header line
    // The empty line behind the header; the first picture line is kept for Next.
    hasPending_ = false;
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
    std::string path;
    if (!hasPending_ || ReadListLine(pending_, path) != ListLineKind::Path || path != loadedPath) return false;
    hasPending_ = false;
    return true;
}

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
        switch (CountUpPictureNumber(path)) {
            case CountStep::Counted: return Step::Path;
            default: return Step::End;
        }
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
    constexpr int kMostMissesInOneStep = 10;
    int missesThisStep = 0;
    for (;;) {
        switch (sequence.Next(state.path)) {
            case PictureSequence::Step::Path: break;
            case PictureSequence::Step::End: return LoadOutcome::SeriesEnded;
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
