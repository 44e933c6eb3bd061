#pragma once

// Starting other programs. Arguments go to the new process as a vector, never through a shell, so blanks and
// quotes in paths are harmless.

#include <string>
#include <vector>

namespace platform {

// The running executable's folder with a trailing '/'; "" when it cannot be found.
std::string executableFolder();

struct ProcessResult {
    bool started = false;
    int exitCode = -1;     // set when waited for; a program ended by a signal gives 128 + the signal number
    bool timedOut = false; // waited for longer than the time limit: the program was ended
};

// Where the standard output and error go (files replaced, empty: this program's own), and how long a waited-for
// program may run (milliseconds, 0: without limit).
struct ProcessStreams {
    std::string outputFile;
    std::string errorFile;
    int timeLimitMs = 0;
};

// Starts `program` (a path, or a name looked up on PATH) with `args` (without the program name itself).
// With `wait`, blocks until it ends and reports its exit code. `started` is false when the program cannot
// be found or executed. An empty workingFolder keeps the current one.
ProcessResult startProcess(const std::string& program, const std::vector<std::string>& args, bool wait,
                           const std::string& workingFolder = "", const ProcessStreams& streams = {});

// `name` in firstFolder when it is an executable file there, else the first executable hit on PATH, else "".
std::string findProgram(const std::string& name, const std::string& firstFolder);

} // namespace platform
