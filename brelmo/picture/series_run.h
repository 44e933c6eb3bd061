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

// The result file of a running series. Nothing is written until the first row: a block's header goes with its
// first row, and a new file ("delete result.txt") replaces the old one only then, through a temporary file
// renamed over it. Every later row is appended as one record: whole, or the file is cut back to its length
// before it. A failed write leaves the file as it was and names the cause.
class ResultWriter {
public:
    // Checks that the file can be written (the old file stays as it is); false with the cause when not.
    bool Open(const std::string& path, bool newFile);
    // Header and star lines of a new block, written with the block's first row; behind text already in the
    // file the block begins on a line of its own.
    void BeginBlock(const ResultBlock& block);
    bool WriteRow(std::string_view row);
    int rows() const { return rows_; }
    // The file held text when it was opened (for appending).
    bool hasText() const { return hasText_; }
    // A block's header waits for its first row.
    bool headerPending() const { return !header_.empty(); }
    // The cause of the last failure ("" when none).
    const std::string& error() const { return error_; }

private:
    std::string path_;
    std::string header_;   // the block header waiting for its first row
    std::string record_;   // the text of one write with CR LF line ends, kept so that rows reuse its room
    bool replace_ = false; // the first row replaces the old file
    bool hasText_ = false; // the file holds text the new block follows
    int rows_ = 0;
    std::string error_;
};

enum class PictureKind { Fits, Raw, Other };
// By the file name's extension, in any case: ".fit" (".fits" too) and ".fts" are FITS, ".cr2" and ".crw" RAW.
PictureKind KindOfPicture(const std::string& path);

// The next paths of a series: counted up from the current one, or read from the list file.
class PictureSequence {
public:
    enum class Step { Path, End, LastNumber, ListExhausted, Refused };

    PictureSequence() = default;
    PictureSequence(const PictureSequence&) = delete;
    PictureSequence& operator=(const PictureSequence&) = delete;
    ~PictureSequence() { CloseList(); }

    // List mode: opens the list and reads past its header to the first picture line; false when the list
    // cannot be opened (nothing else changes then; `error` tells the cause).
    bool OpenList(const std::string& listPath, std::string* error = nullptr);
    bool ListOpen() const { return list_ != nullptr; }
    // The next picture line names the picture already loaded: it is not loaded again.
    bool DropFirstIf(const std::string& loadedPath);
    // Reads on behind the line that holds `lastPath` (a stopped series resumes there), unless that was the
    // last path read; false at the end.
    bool ResumeAfter(const std::string& lastPath);
    void CloseList();

    // The path behind `path`: in list mode the next list line, else the number counted up (LastNumber when
    // it ends in 999). `path` becomes the new path on Step::Path and holds the refused text on Step::Refused.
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
// than ten misses in one step give up. Loaded: a picture is in the view; every other outcome ends the series
// (LastNumber: a counted series reached the number 999).
enum class LoadOutcome { Loaded, SeriesEnded, LastNumber, ListExhausted };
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
