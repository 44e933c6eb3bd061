/*
 * Tests startProcess, findProgram and executableFolder against real child processes on a POSIX
 * system. The fixture gives each test its own temporary folder and writes small shell scripts into
 * it, with or without execute permission. Results are checked through the ProcessResult fields
 * started, exitCode and timedOut, and through files the children write. They are also checked
 * through /proc, which childCount scans to see whether a child started without waiting gets
 * reaped. The eventually helper polls, so effects that happen later are waited for within a bound
 * rather than after a fixed sleep.
 */
#include "platform/process.h"

#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed afterwards.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs and different tests out of each other's
        // folders. The remove_all first clears whatever an earlier crashed run left there.
        folder_ = fs::temp_directory_path() / ("platform_process_" + std::to_string(::getpid()) + "_" + test->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // owner_all makes the script runnable. owner_read alone leaves it present but not executable,
    // which is the case startProcess and findProgram must refuse.
    void writeScript(const std::string& name, bool executable) {
        ASSERT_TRUE(platform::writeWholeFile(path(name), "#!/bin/sh\nexit 0\n"));
        fs::permissions(path(name), executable ? fs::perms::owner_all : fs::perms::owner_read);
    }

private:
    fs::path folder_;
};

// Polls for a condition that should come true soon; gives up after ten seconds so a fault fails the test
// instead of hanging it.
template <typename Condition>
bool eventually(Condition condition) {
    // 1000 rounds of 10 ms make up the ten-second bound.
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Child processes of this process, finished or not, from /proc.
int childCount() {
    int count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Entries that are not processes, or that vanished during the scan, cannot be read and are
        // skipped.
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...; comm may hold blanks and parentheses, so read after the last ')'.
        const std::size_t close = line.rfind(')');
        char state = 0;
        long parent = 0;
        // The state is read only to get past it to the parent id. A child counts whatever its
        // state, so an unreaped zombie still counts.
        if (close != std::string::npos && std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 &&
            parent == ::getpid())
            ++count;
    }
    return count;
}

TEST(Process, WaitsAndReportsTheExitCode) {
    struct Case {
        std::string program;
        std::vector<std::string> args;
        int exitCode;
    };
    const Case cases[] = {
        {"/bin/true", {}, 0},
        {"/bin/false", {}, 1},
        {"sh", {"-c", "exit 7"}, 7}, // found on PATH
        {"/bin/sh", {"-c", "kill -TERM $$"}, 128 + 15},
    };
    for (const Case& c : cases) {
        const platform::ProcessResult result = platform::startProcess(c.program, c.args, true);
        EXPECT_TRUE(result.started) << c.program;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.program;
    }
}

TEST_F(ProcessTest, ProgramsThatCannotRunAreNotStarted) {
    writeScript("not_executable", false);
    for (const std::string& program :
         {path("missing"), std::string("no-such-program-here"), path("not_executable"), path(""), std::string()}) {
        const platform::ProcessResult result = platform::startProcess(program, {}, true);
        EXPECT_FALSE(result.started) << program;
        EXPECT_EQ(result.exitCode, -1) << program;
    }
    // A working folder that does not exist also prevents the start, even for a program that runs.
    EXPECT_FALSE(platform::startProcess("/bin/true", {}, true, path("missing")).started);
}

TEST_F(ProcessTest, ArgumentsReachTheProgramUnchanged) {
    // The argument holds doubled blanks, both kinds of quote, a variable reference, a semicolon
    // and a glob. Reading it back byte for byte shows nothing reparsed it on the way.
    const std::string argument = "two  words 'single' \"double\" $HOME;*";
    const std::string output = path("out file.txt");
    const platform::ProcessResult result =
        platform::startProcess("/bin/sh", {"-c", "printf %s \"$1\" > \"$2\"", "sh", argument, output}, true);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(platform::readWholeFile(output), argument);
}

TEST_F(ProcessTest, RunsInTheGivenWorkingFolder) {
    const platform::ProcessResult result =
        platform::startProcess("/bin/sh", {"-c", "pwd -P > here.txt"}, true, path(""));
    ASSERT_TRUE(result.started);
    // pwd -P resolves links, so it is compared with the canonical path, since the temporary folder
    // may be reached through a link.
    EXPECT_EQ(platform::readWholeFile(path("here.txt")), fs::canonical(path("")).string() + "\n");
}

TEST_F(ProcessTest, WithoutWaitingReturnsAtOnceAndLeavesNoZombie) {
    // The child waits for a signal file (for ten seconds at most), so a start that waited would find the
    // marker already written.
    const std::string script =
        "i=0; while [ ! -e go ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done; echo done > marker";
    const platform::ProcessResult result = platform::startProcess("/bin/sh", {"-c", script}, false, path(""));
    ASSERT_TRUE(result.started);
    // Checked right after the start returns, while the child still waits for the go file.
    EXPECT_FALSE(fs::exists(path("marker")));

    ASSERT_TRUE(platform::writeWholeFile(path("go"), ""));
    EXPECT_TRUE(eventually([&] { return platform::readWholeFile(path("marker")) == "done\n"; }));
    // A count above zero would mean the finished child still sits as a zombie of this process.
    EXPECT_TRUE(eventually([] { return childCount() == 0; })) << "the finished child was not reaped";
}

TEST_F(ProcessTest, FindProgramLooksInTheFirstFolderThenOnPath) {
    fs::create_directories(path("a"));
    fs::create_directories(path("b"));
    writeScript("a/tool", true);
    writeScript("b/tool", true);
    writeScript("a/plain", false);
    writeScript("b/only_b", true);
    fs::create_directories(path("a/folder"));

    const char* saved = std::getenv("PATH");
    const std::string savedPath = saved != nullptr ? saved : "";
    ::setenv("PATH", ("::" + path("a") + ":" + path("b")).c_str(), 1);

    EXPECT_EQ(platform::findProgram("tool", ""), path("a/tool"));
    // A given first folder wins over PATH, with or without a trailing slash.
    EXPECT_EQ(platform::findProgram("tool", path("b")), path("b/tool"));
    EXPECT_EQ(platform::findProgram("tool", path("b") + "/"), path("b/tool"));
    // A first folder that does not exist falls back to PATH.
    EXPECT_EQ(platform::findProgram("tool", path("missing")), path("a/tool"));
    // A name absent from the first folder is still found on PATH.
    EXPECT_EQ(platform::findProgram("only_b", path("a")), path("b/only_b"));
    EXPECT_EQ(platform::findProgram("plain", path("a")), "");  // not executable
    EXPECT_EQ(platform::findProgram("folder", path("a")), ""); // a folder is no program
    EXPECT_EQ(platform::findProgram("absent", path("a")), "");

    ::setenv("PATH", savedPath.c_str(), 1);
}

TEST(Process, ExecutableFolderHoldsThisProgram) {
    const std::string folder = platform::executableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    // program_invocation_name holds the name this process was started under. Its file name must
    // exist in the reported folder.
    EXPECT_TRUE(platform::fileExists(folder + platform::fileNameOf(program_invocation_name)));
}

} // namespace

namespace {

TEST_F(ProcessTest, OutputAndErrorGoToFilesAndATimeLimitEndsTheProgram) {
    // The last field is the time limit in milliseconds. With 0, the first run finishes on its own
    // and reports no timeout.
    platform::ProcessStreams streams{path("out.txt"), path("err.txt"), 0};
    const platform::ProcessResult done =
        platform::startProcess("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}, true, path(""), streams);
    ASSERT_TRUE(done.started);
    EXPECT_EQ(done.exitCode, 3);
    EXPECT_FALSE(done.timedOut);
    EXPECT_EQ(platform::readWholeFile(path("out.txt")), "out\n");
    EXPECT_EQ(platform::readWholeFile(path("err.txt")), "err\n");

    streams.timeLimitMs = 100;
    const platform::ProcessResult endless =
        platform::startProcess("/bin/sh", {"-c", "exec sleep 100"}, true, "", streams);
    ASSERT_TRUE(endless.started);
    EXPECT_TRUE(endless.timedOut);
    // A kill at the limit shows as 128 plus SIGKILL, the same encoding as the TERM case above.
    EXPECT_EQ(endless.exitCode, 128 + SIGKILL);
    // The second run reuses out.txt but writes nothing to it, so an empty file shows it was
    // truncated on opening, not appended to.
    EXPECT_EQ(platform::readWholeFile(path("out.txt")), "");
}

} // namespace
