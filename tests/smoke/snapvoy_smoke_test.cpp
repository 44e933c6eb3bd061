// snapvoy started as orvane starts it: by the path orvane's Snapvoy command builds from its own folder.

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/orvane_window.h"

TEST(SnapvoySmoke, OrvanesSnapvoyCommandStartsAProgramThatKeepsRunning) {
    testing_support::OrvaneWindow orvane;
    orvane.view().OnStartSnapvoy();
    ASSERT_EQ(orvane.host.processes().size(), 1u);
    const std::string program = orvane.host.processes().front().program;
    ASSERT_EQ(program.rfind(orvane.folder.path(), 0), 0u) << program;
    // The same name in the folder where orvane is built.
    const std::string path = std::filesystem::path(ORVANE_EXECUTABLE).parent_path().string() + "/" +
                             program.substr(orvane.folder.path().size());
    ASSERT_TRUE(std::filesystem::exists(path)) << path;

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // A program that fails to start or crashes ends within moments; a good one waits for its user.
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    ASSERT_GE(handle, 0);
    pollfd ended{handle, POLLIN, 0};
    EXPECT_EQ(poll(&ended, 1, 2000), 0) << "snapvoy ended";
    close(handle);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}
