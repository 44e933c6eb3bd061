#pragma once

// A started orvane with its one light-curve window, for tests. The program folder (and with it the settings
// file) is a scratch folder of the test; message boxes and dialogs are answered from the test's script.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "orvane/app/period_app.h"
#include "orvane/workspace/period_view.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

namespace testing_support {

// Text and caption of message boxes.
using Messages = std::vector<std::pair<std::string, std::string>>;

class OrvaneWindow {
public:
    // With answerEverything, questions the script does not name are answered with their default.
    explicit OrvaneWindow(const std::string& commandLine = "", bool answerEverything = false) : app(host) {
        host.setProgramFolder(folder.path());
        host.allowUnscripted(answerEverything);
        app.setCommandLine(commandLine);
        EXPECT_TRUE(app.initInstance());
    }
    ~OrvaneWindow() { orvane::g_strCmdLine.clear(); }

    orvane::CPeriodView& view() { return *static_cast<orvane::CPeriodView*>(app.activeView()); }
    Messages messages() const {
        Messages shown;
        for (const auto& m : host.messages()) shown.emplace_back(m.text, m.caption);
        return shown;
    }

    ScratchFolder folder;
    TestHost host;
    orvane::CPeriodApp app;
};

} // namespace testing_support
