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
bool writeWholeFile(const std::string& path, std::string_view data);

// A C stream used the way the Windows programs used text mode: printf turns each "\n" into "\r\n", readLine
// accepts CR LF and LF. Opened in binary underneath, so what is written is exactly what lands in the file.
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
    // False when buffered output could not be written.
    bool close();

private:
    std::FILE* file_ = nullptr;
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
