#pragma once

// File helpers: whole-file reads and writes, a text file that writes CR LF line ends as the Windows programs
// did, path pieces that accept both '/' and '\\', wildcard search and file times.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::optional<std::string> readWholeFile(const std::string& path);

// Writes `data` as the whole new content of a file. The bytes go to a temporary file in the same folder, which
// is flushed to the disk and renamed over the old file only when every byte is written (one atomic step on one
// file system); the new file keeps the old one's permissions, and a read-only file is refused. On failure the
// temporary file goes, the old file stays exactly as it was, and `error` (when given) names the cause.
bool writeWholeFile(const std::string& path, std::string_view data, std::string* error = nullptr);

// Removes the temporary files "<name>.tmp<process>-<n>" (for a name too long for that, its start, "~" and a hash of
// the name in place of "<name>") that writeWholeFile made beside `path` and that a stopped
// program left behind: those whose writing process no longer runs (or is this one, which writes one file at a
// time). A temporary file of a program that still runs stays. Cheap only in small folders, such as settings ones.
void removeStaleTemporaryFiles(const std::string& path);

// Appends `data` to a file (created when missing) as one record: either every byte lands, or the file is cut
// back to its old length. On failure `error` (when given) names the cause.
bool appendWhole(const std::string& path, std::string_view data, std::string* error = nullptr);

// The system's words for an errno value, such as "No space left on device".
std::string describeError(int errorNumber);

// A C stream used the way the Windows programs used text mode: printf turns each "\n" into "\r\n", readLine
// accepts CR LF and LF. Opened in binary underneath, so what is written is exactly what lands in the file.
// A file opened to be written anew ("w", "w+") is written whole or not at all: the text goes to a temporary file
// that close() renames over the old one only when every write succeeded. A file opened to append ("a", "a+")
// takes what is written between open and close as one record: when a write or the close fails, close() cuts the
// file back to its length at open.
class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile() { close(); }

    // mode is a C stream mode such as "r", "w+" or "a+".
    bool open(const std::string& path, const char* mode);
    bool isOpen() const { return file_ != nullptr; }
    // Returns the number of characters formatted (before line-end conversion), or -1 on failure.
    int printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Writes a text as it is but for its line ends ("\n" as "\r\n"); false on failure. For long texts.
    bool write(std::string_view text);
    // The next line without its line end; false at the end of the file or on failure.
    bool readLine(std::string& line);
    // False when buffered output could not be written; then the file is as it was before open.
    bool close();
    // The cause of the last failure of open, a write or close ("" when none).
    const std::string& error() const { return error_; }

private:
    void fail();

    std::FILE* file_ = nullptr;
    std::string path_;             // the file the caller named
    std::string temporaryPath_;    // where a file written anew goes until close
    long long appendStart_ = -1;   // the length at open of a file opened to append
    bool createdByAppend_ = false; // the append made the file: a failed one removes it again
    bool failed_ = false;
    std::string error_;
};

// Paths. Both '/' and '\\' count as separators when taking paths apart.
std::string folderOf(const std::string& path);   // up to and including the last separator; "" when none
std::string fileNameOf(const std::string& path); // after the last separator
std::string toSlashes(std::string path);
std::string joinPath(const std::string& folder, const std::string& name);
bool isAbsolutePath(const std::string& path);
// A name as the programs use it: absolute names stay, relative ones are taken from `folder`.
std::string resolveAgainst(const std::string& folder, const std::string& name);

// '*' and '?' matched without regard to ASCII case, as the Windows file finder does; "*.*" also matches
// names without an extension.
bool matchesWildcard(std::string_view name, std::string_view pattern);
// Names (not paths) of the regular files in `folder` that match `pattern`, sorted by name.
std::vector<std::string> findFiles(const std::string& folder, const std::string& pattern);
// Names of the sub-folders of `folder` (without "." and ".."), sorted by name.
std::vector<std::string> findFolders(const std::string& folder);

std::optional<std::int64_t> fileModifiedTime(const std::string& path); // seconds since the epoch
// Sets the access and modification times of a file; false when that fails.
bool setFileModifiedTime(const std::string& path, std::int64_t seconds);
bool fileExists(const std::string& path); // an existing regular file

} // namespace platform
