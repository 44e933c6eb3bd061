#include "platform/process.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

int waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Waits until the program ends or the time runs out; true when it ended (it is then still to be reaped).
bool waitUntil(pid_t pid, int milliseconds) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd entry{fd, POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        int ready = 0;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
            if (ready >= 0 || errno != EINTR) break;
        }
        ::close(fd);
        return ready > 0;
    }
    // Without process descriptors: look every 10 ms.
    for (int waited = 0; waited < milliseconds; waited += 10) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            return true;
        ::usleep(10000);
    }
    return false;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string executableFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : folderOf(exe.string());
}

ProcessResult startProcess(const std::string& program, const std::vector<std::string>& args, bool wait,
                           const std::string& workingFolder, const ProcessStreams& streams) {
    if (program.empty()) return {};
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdin, stdout and stderr reach the new program, even if some code opened a file without O_CLOEXEC.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The output files are opened before a working folder is taken, as they are named from here.
    if (!streams.outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, streams.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!streams.errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, streams.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());

    // The new program starts with no blocked signals and SIGPIPE at its default, whatever this process set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // glibc's posix_spawnp reports a failed chdir or exec as its own error (the child shares our memory
    // until exec), so an error here reliably means the program did not start.
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return {};

    if (wait && streams.timeLimitMs > 0) {
        if (waitUntil(pid, streams.timeLimitMs)) return {true, waitForExit(pid), false};
        ::kill(pid, SIGKILL);
        return {true, waitForExit(pid), true};
    }
    if (wait) return {true, waitForExit(pid)};

    // Nobody waits for this program, so a detached thread reaps it when it ends; that keeps it from staying
    // a zombie without touching SIGCHLD, which belongs to the whole process.
    try {
        std::thread([pid] { waitForExit(pid); }).detach();
    } catch (...) {
        // No thread to be had: the program still runs; it stays a zombie until this process ends.
    }
    return {true, -1};
}

std::string findProgram(const std::string& name, const std::string& firstFolder) {
    if (name.empty()) return {};
    if (!firstFolder.empty()) {
        const std::string candidate = joinPath(firstFolder, name);
        if (isExecutableFile(candidate)) return candidate;
    }
    const char* pathVariable = std::getenv("PATH");
    std::string_view folders = pathVariable != nullptr ? pathVariable : "/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string folder(folders.substr(0, colon));
        folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
        if (folder.empty())
            continue; // an empty entry would mean the current folder, which is no place to look for programs
        const std::string candidate = joinPath(folder, name);
        if (isExecutableFile(candidate)) return candidate;
    }
    return {};
}

} // namespace platform
