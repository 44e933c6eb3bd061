#pragma once

// One light-curve window of a started orvane for benchmarks: a script host that answers every question with
// its default, the program folder in a scratch folder of its own.

#include <filesystem>
#include <string>

#include <unistd.h>

#include "orvane/app/period_app.h"
#include "orvane/workspace/period_view.h"
#include "platform/script_host.h"

class BenchWindow {
public:
    BenchWindow() : app_(host_) {
        folder_ =
            (std::filesystem::temp_directory_path() / ("orvane-bench-" + std::to_string(getpid()))).string() + "/";
        std::filesystem::create_directories(folder_);
        host_.allowUnscripted(true);
        host_.setFailureHandler([](const std::string&) {});
        host_.setProgramFolder(folder_);
        app_.initInstance();
    }
    ~BenchWindow() {
        app_.closeAll();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    orvane::CPeriodView& view() { return *static_cast<orvane::CPeriodView*>(app_.activeView()); }
    // For answers the benchmark scripts, such as the file a dialog returns.
    platform::ScriptHost& host() { return host_; }
    // Runs a command as the menu does.
    bool run(int command) { return app_.routeCommand(command); }
    const std::string& folder() const { return folder_; }

private:
    platform::ScriptHost host_;
    orvane::CPeriodApp app_;
    std::string folder_;
};
