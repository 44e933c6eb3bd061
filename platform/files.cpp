#include "platform/files.h"

#include "platform/text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void setError(std::string* error, int errorNumber) {
    if (error != nullptr) *error = describeError(errorNumber);
}

// The file a new content of `path` replaces: the target of a symbolic link, so that the link stays.
std::string replacedFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : target.string();
}

// Whether `path` may be replaced: a missing file may; an existing one when it is a writable non-folder, whose
// mode then goes into `oldMode`. Otherwise false with errno set.
bool mayReplace(const std::string& path, std::optional<mode_t>& oldMode) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // A read-only file stays unchanged, even for a user who could replace it through the folder.
    if ((info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
        errno = EACCES;
        return false;
    }
    oldMode = info.st_mode;
    return true;
}

// Where the file's own name begins in a path of this system, whose names may hold a '\\'.
std::size_t systemNameStart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// The name of the temporary file that process `process` uses for the `counter`th new content of the file `name`:
// "<name>.tmp<process>-<counter>". A name too long for that keeps as many whole characters of its start as fit and
// gets "~" and a hash of the whole name in place of the rest, so that the temporary name is a valid one and still
// belongs to this one file.
std::string temporaryNameFor(std::string_view name, unsigned long long process, unsigned long long counter) {
    const std::string suffix = ".tmp" + std::to_string(process) + "-" + std::to_string(counter);
    if (name.size() + suffix.size() <= NAME_MAX) return std::string(name) + suffix;
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char mark[16];
    std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(hash));
    std::size_t kept = NAME_MAX - suffix.size() - std::strlen(mark);
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xc0) == 0x80) --kept; // not inside a character
    return std::string(name.substr(0, kept)) + mark + suffix;
}

// Makes a new empty file beside `path` to hold its next content; -1 with errno set when that fails.
int createTemporaryBeside(const std::string& path, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = path.substr(0, systemNameStart(path));
    const std::string name = path.substr(folder.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + temporaryNameFor(name, static_cast<unsigned long long>(::getpid()), counter++);
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Puts a completely written temporary file in the place of `path`: the old file's mode, flushed to the disk,
// renamed over it. False with errno set when a step fails; the caller then removes the temporary file.
bool moveIntoPlace(int fd, const std::string& temporary, const std::string& path) {
    std::optional<mode_t> oldMode;
    if (!mayReplace(path, oldMode)) return false;
    if (oldMode && ::fchmod(fd, *oldMode & 07777) != 0) return false;
    if (::fsync(fd) != 0) return false;
    return ::rename(temporary.c_str(), path.c_str()) == 0;
}

// The process id in a temporary file's name made for the file `name` (see temporaryNameFor), or none when the
// name is not one.
std::optional<pid_t> temporaryFileProcess(std::string_view candidate, std::string_view name) {
    const std::size_t tmp = candidate.rfind(".tmp");
    if (tmp == std::string_view::npos) return std::nullopt;
    const std::string_view rest = candidate.substr(tmp + 4);
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    unsigned long long process = 0;
    unsigned long long counter = 0;
    auto number = [](std::string_view text, unsigned long long& value) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size();
    };
    if (!number(rest.substr(0, dash), process) || !number(rest.substr(dash + 1), counter)) return std::nullopt;
    if (process == 0 || process > 0x7fffffffULL) return std::nullopt;
    // Only the name this file's writer gives (no leading zeros, no other file's start) counts.
    if (temporaryNameFor(name, process, counter) != candidate) return std::nullopt;
    return static_cast<pid_t>(process);
}

bool processRuns(pid_t process) { return ::kill(process, 0) == 0 || errno == EPERM; }

} // namespace

void removeStaleTemporaryFiles(const std::string& path) {
    const std::size_t nameStart = systemNameStart(path);
    const std::string name = path.substr(nameStart);
    if (name.empty()) return;
    // A bare name lies in the current folder. (The folder is not assigned a one-character literal: GCC 12 warns
    // falsely of overlapping copies there at -O3.)
    const std::string inFolder = path.substr(0, nameStart);
    const std::filesystem::path folder =
        inFolder.empty() ? std::filesystem::path(".") : std::filesystem::path(inFolder);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        const std::optional<pid_t> process = temporaryFileProcess(candidate, name);
        if (!process || (*process != ::getpid() && processRuns(*process))) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
    }
}

std::string describeError(int errorNumber) { return std::strerror(errorNumber); }

bool writeWholeFile(const std::string& path, std::string_view data, std::string* error) {
    const std::string target = replacedFile(path);
    std::optional<mode_t> oldMode;
    std::string temporary;
    int fd = -1;
    if (!mayReplace(target, oldMode) || (fd = createTemporaryBeside(target, temporary)) < 0) {
        setError(error, errno);
        return false;
    }
    bool ok = writeAll(fd, data) && moveIntoPlace(fd, temporary, target);
    const int errorNumber = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok) return true;
    ::unlink(temporary.c_str());
    setError(error, errorNumber != 0 ? errorNumber : EIO);
    return false;
}

bool appendWhole(const std::string& path, std::string_view data, std::string* error) {
    bool created = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0) {
        setError(error, errno);
        return false;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (known && writeAll(fd, data)) {
        if (::close(fd) == 0) return true;
        fd = -1;
    }
    const int errorNumber = errno;
    if (fd >= 0) {
        if (known && ::ftruncate(fd, info.st_size) != 0) { /* nothing more can be done */
        }
        ::close(fd);
    } else if (known) {
        ::truncate(path.c_str(), info.st_size);
    }
    if (created) ::unlink(path.c_str());
    setError(error, errorNumber);
    return false;
}

void TextFile::fail() {
    if (!failed_) error_ = describeError(errno != 0 ? errno : EIO);
    failed_ = true;
}

bool TextFile::open(const std::string& path, const char* mode) {
    close();
    error_.clear();
    failed_ = false;
    if (mode == nullptr || mode[0] == '\0' || std::strchr("rwa", mode[0]) == nullptr) {
        error_ = describeError(EINVAL);
        return false;
    }
    const bool update = std::strchr(mode, '+') != nullptr;
    if (mode[0] == 'w') {
        path_ = replacedFile(path);
        std::optional<mode_t> oldMode;
        const int fd = mayReplace(path_, oldMode) ? createTemporaryBeside(path_, temporaryPath_) : -1;
        if (fd < 0) {
            error_ = describeError(errno);
            temporaryPath_.clear();
            return false;
        }
        file_ = ::fdopen(fd, update ? "w+b" : "wb");
        if (file_ == nullptr) {
            error_ = describeError(errno);
            ::close(fd);
            ::unlink(temporaryPath_.c_str());
            temporaryPath_.clear();
        }
        return file_ != nullptr;
    }
    path_ = path;
    createdByAppend_ = mode[0] == 'a' && !fileExists(path);
    std::string streamMode = mode;
    if (streamMode.find('b') == std::string::npos) streamMode += 'b';
    streamMode += 'e'; // close on exec: started programs must not inherit the file
    file_ = std::fopen(path.c_str(), streamMode.c_str());
    if (file_ == nullptr) {
        error_ = describeError(errno);
        return false;
    }
    if (mode[0] == 'a') {
        struct stat info {};
        if (::fstat(::fileno(file_), &info) != 0) {
            error_ = describeError(errno);
            std::fclose(file_);
            file_ = nullptr;
            return false;
        }
        appendStart_ = info.st_size;
    }
    return true;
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
    if (std::fwrite(converted.data(), 1, converted.size(), file_) != converted.size()) {
        fail();
        return -1;
    }
    return static_cast<int>(text.size());
}

bool TextFile::write(std::string_view text) {
    if (file_ == nullptr) return false;
    // The runs between line ends go out as they are, straight into the stream's buffer.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t run = end == std::string_view::npos ? text.size() : end;
        if (std::fwrite(text.data(), 1, run, file_) != run ||
            (end != std::string_view::npos && std::fwrite("\r\n", 1, 2, file_) != 2)) {
            fail();
            return false;
        }
        if (end == std::string_view::npos) break;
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
    if (std::fflush(file_) != 0) fail();
    const int fd = ::fileno(file_);
    if (!temporaryPath_.empty()) {
        if (!failed_ && !moveIntoPlace(fd, temporaryPath_, path_)) fail();
    } else if (appendStart_ >= 0 && failed_) {
        if (::ftruncate(fd, appendStart_) != 0) { /* the error already stands */
        }
    }
    if (std::fclose(file_) != 0) fail();
    file_ = nullptr;
    if (failed_ && !temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
    if (failed_ && appendStart_ >= 0 && createdByAppend_) ::unlink(path_.c_str());
    temporaryPath_.clear();
    appendStart_ = -1;
    return !failed_;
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
