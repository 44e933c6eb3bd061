#include "snapvoy/core/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace snapvoy {

namespace {

std::string systemError() { return std::strerror(errno); }

// The mode a new file gets from the process's umask (mkstemp makes 0600).
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string replaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::vector<char> temporary(path.begin(), path.end());
    const char suffix[] = ".partXXXXXX";
    temporary.insert(temporary.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return systemError();

    std::string error;
    std::size_t written = 0;
    while (error.empty() && written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? systemError() : "nothing could be written";
        else
            written += static_cast<std::size_t>(n);
    }
    struct stat old {};
    const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (error.empty() && fchmod(fd, mode) != 0) error = systemError();
    if (error.empty() && fsync(fd) != 0) error = systemError();
    if (close(fd) != 0 && error.empty()) error = systemError();
    if (error.empty() && std::rename(temporary.data(), path.c_str()) != 0) error = systemError();
    if (!error.empty()) unlink(temporary.data());
    return error;
}

} // namespace snapvoy
