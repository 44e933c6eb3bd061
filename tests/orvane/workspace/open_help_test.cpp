// Help mode on the open commands: the topic opens in place of the file dialog, and help mode ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

TEST(OpenCommandsHelp, EachOpensItsTopicInsteadOfAFile) {
    struct Case {
        int command;
        const char* topic;
    };
    // Both JD-mag commands open the same topic file.
    const Case cases[] = {
        {kOpenAavsoExtended, "Help/Hilfe_AAVSO_extended.rtf"}, {kOpenJDMag, "Help/Hilfe_JDmag.rtf"},
        {kOpenJDMagLightCurve, "Help/Hilfe_JDmag.rtf"},        {kOpenPhoranso, "Help/Hilfe_PHORANSO.rtf"},
        {kOpenAavsoDownload, "Help/Hilfe_AAVSO_JD_mag.rtf"},
    };
    // Each topic gets a fresh window, so help state, launched processes and dialogs of one case
    // cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        testing_support::OrvaneWindow w;
        CPeriodView& v = w.view();
        v.m_bHelpMode = 1;
        // With help mode on, the command must launch exactly one process whose only argument is
        // the topic under the program folder. It must also clear help mode, open no file dialog
        // and load no point.
        ASSERT_TRUE(w.app.routeCommand(c.command));
        ASSERT_EQ(w.host.processes().size(), 1u);
        EXPECT_EQ(w.host.processes()[0].arguments, std::vector<std::string>{w.folder.path() + c.topic});
        EXPECT_EQ(v.m_bHelpMode, 0);
        EXPECT_TRUE(w.host.fileDialogs().empty());
        EXPECT_EQ(v.m_nPoints, 0);
    }
}
