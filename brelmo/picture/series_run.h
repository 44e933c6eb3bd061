#pragma once

// The moving parts of a series capture that need no picture: the result file while the series runs, the
// sequence of picture paths (counted up or read from the list file), the load step with its missing-picture
// handling, and the start of the light-curve program at the end.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "brelmo/picture/result_rows.h"
#include "platform/host.h"

namespace brelmo {

// The result file of a running series: opened new ("w+") or for appending ("a+"), one block header, rows
// written and flushed one by one, closed at every end of the capture (also when the object goes).
class ResultWriter {
public:
    ResultWriter() = default;
    ResultWriter(const ResultWriter&) = delete;
    ResultWriter& operator=(const ResultWriter&) = delete;
    ~ResultWriter() { Close(); }

    bool Open(const std::string& path, bool newFile);
    bool IsOpen() const { return file_ != nullptr; }
    // Header and star lines; behind text already in the file the block begins on a line of its own.
    bool WriteBlock(const ResultBlock& block);
    bool WriteRow(std::string_view row);
    bool Close();
    int rows() const { return rows_; }

private:
    bool Put(std::string_view text);
    std::FILE* file_ = nullptr;
    bool hasText_ = false;
    int rows_ = 0;
};

enum class PictureKind { Fits, Raw, Other };
// By the file name's extension, in any case: ".fit" (".fits" too) and ".fts" are FITS, ".cr2" and ".crw" RAW.
PictureKind KindOfPicture(const std::string& path);

// The next paths of a series: counted up from the current one, or read from the list file.
class PictureSequence {
public:
    enum class Step { Path, End, ListExhausted, Refused };

    PictureSequence() = default;
    PictureSequence(const PictureSequence&) = delete;
    PictureSequence& operator=(const PictureSequence&) = delete;
    ~PictureSequence() { CloseList(); }

    // List mode: opens the list and reads past its header to the first picture line; false when the list
    // cannot be opened (nothing else changes then).
    bool OpenList(const std::string& listPath);
    bool ListOpen() const { return list_ != nullptr; }
    // The first picture line of a new list names the picture already loaded: it is not loaded again.
    bool DropFirstIf(const std::string& loadedPath);
    // Reads on behind the line that holds `lastPath` (a stopped series resumes there), unless that was the
    // last path read; false at the end.
    bool ResumeAfter(const std::string& lastPath);
    void CloseList();

    // The path behind `path`: in list mode the next list line, else the number counted up. `path` becomes
    // the new path on Step::Path and holds the refused text on Step::Refused.
    Step Next(std::string& path);

private:
    bool ReadLine(std::string& line);
    std::FILE* list_ = nullptr;
    std::string pending_; // the first picture line, read by OpenList
    std::string last_;    // the path Next gave last
    bool hasPending_ = false;
};

// The load step of the capture: takes the next path until a picture loads. Misses switch the automatic run
// off and beep for the first three; from the fifth the user is asked whether to stop (No counts again). More
// than ten misses in one step give up. Loaded: a picture is in the view; every other outcome ends the series.
enum class LoadOutcome { Loaded, SeriesEnded, ListExhausted };
struct LoadState {
    std::string path;
    int misses = 0;
    bool automatic = false; // cleared by a miss
};
LoadOutcome LoadNextPicture(platform::Host& host, PictureSequence& sequence, LoadState& state,
                            const std::function<bool(const std::string&)>& load);

// Starts the light-curve program on the result file without waiting: the program folder's "orvane", then
// the bare name on the system path. True when it started.
bool StartCurveProgram(platform::Host& host, const std::string& programFolder, const std::string& resultPath);

} // namespace brelmo
