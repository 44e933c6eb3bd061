#include "platform/files.h"

#include "platform/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace platform {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Plain '*' / '?' matching; on a mismatch after a '*' the star takes one more character.
bool globMatch(std::string_view name, std::string_view pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++n;
            ++p;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

} // namespace

std::optional<std::string> readWholeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (file == nullptr) return std::nullopt;
    std::string data;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.append(buffer, count);
    const bool failed = std::ferror(file) != 0; // e.g. the path is a folder
    std::fclose(file);
    if (failed) return std::nullopt;
    return data;
}

bool writeWholeFile(const std::string& path, std::string_view data) {
    std::FILE* file = std::fopen(path.c_str(), "wbe");
    if (file == nullptr) return false;
    const bool written = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && written;
}

bool TextFile::open(const std::string& path, const char* mode) {
    close();
    if (mode == nullptr || mode[0] == '\0' || std::strchr("rwa", mode[0]) == nullptr) return false;
    std::string streamMode = mode;
    if (streamMode.find('b') == std::string::npos) streamMode += 'b';
    streamMode += 'e'; // close on exec: started programs must not inherit the file
    file_ = std::fopen(path.c_str(), streamMode.c_str());
    return file_ != nullptr;
}

int TextFile::printf(const char* fmt, ...) {
    if (file_ == nullptr) return -1;
    va_list args;
    va_start(args, fmt);
    const std::string text = formatArgs(fmt, args);
    va_end(args);

    std::string converted;
    converted.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n') converted += '\r';
        converted += c;
    }
    if (std::fwrite(converted.data(), 1, converted.size(), file_) != converted.size()) return -1;
    return static_cast<int>(text.size());
}

bool TextFile::write(std::string_view text) {
    if (file_ == nullptr) return false;
    // The runs between line ends go out as they are, straight into the stream's buffer.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t run = end == std::string_view::npos ? text.size() : end;
        if (std::fwrite(text.data(), 1, run, file_) != run) return false;
        if (end == std::string_view::npos) break;
        if (std::fwrite("\r\n", 1, 2, file_) != 2) return false;
        text.remove_prefix(end + 1);
    }
    return true;
}

bool TextFile::readLine(std::string& line) {
    line.clear();
    if (file_ == nullptr) return false;
    int c = EOF;
    bool readAny = false;
    while ((c = std::getc(file_)) != EOF) {
        readAny = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (c == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
    return readAny;
}

bool TextFile::close() {
    if (file_ == nullptr) return true;
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

std::string folderOf(const std::string& path) {
    const std::size_t last = path.find_last_of("/\\");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t last = path.find_last_of("/\\");
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::string toSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return isSeparator(folder.back()) ? folder + name : folder + '/' + name;
}

bool isAbsolutePath(const std::string& path) { return !path.empty() && isSeparator(path.front()); }

std::string resolveAgainst(const std::string& folder, const std::string& name) {
    std::string path = toSlashes(name);
    if (isAbsolutePath(path)) return path;
    return joinPath(toSlashes(folder), path);
}

bool matchesWildcard(std::string_view name, std::string_view pattern) {
    if (globMatch(name, pattern)) return true;
    // A name without a dot has an empty extension, which "x.*" and "x." accept as the Windows finder does.
    if (name.find('.') == std::string_view::npos) {
        if (pattern.ends_with(".*")) return globMatch(name, pattern.substr(0, pattern.size() - 2));
        if (pattern.ends_with('.')) return globMatch(name, pattern.substr(0, pattern.size() - 1));
    }
    return false;
}

namespace {

// The sorted names of the entries of a folder (the current one when empty) that keep(entry, name) accepts.
// A folder that cannot be read, or stops reading, gives the names found so far.
template <typename Keep>
std::vector<std::string> sortedEntryNames(const std::string& folder, Keep keep) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (keep(*it, name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::vector<std::string> findFiles(const std::string& folder, const std::string& pattern) {
    return sortedEntryNames(folder, [&](const std::filesystem::directory_entry& entry, const std::string& name) {
        std::error_code typeError;
        return entry.is_regular_file(typeError) && matchesWildcard(name, pattern);
    });
}

std::vector<std::string> findFolders(const std::string& folder) {
    return sortedEntryNames(folder, [](const std::filesystem::directory_entry& entry, const std::string&) {
        std::error_code typeError;
        return entry.is_directory(typeError);
    });
}

std::optional<std::int64_t> fileModifiedTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::int64_t>(info.st_mtime);
}

bool setFileModifiedTime(const std::string& path, std::int64_t seconds) {
    const timespec times[2] = {{static_cast<std::time_t>(seconds), 0}, {static_cast<std::time_t>(seconds), 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace platform
