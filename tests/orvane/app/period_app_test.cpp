#include <gtest/gtest.h>

#include <initializer_list>

#include "orvane/app/command_ids.h"
#include "orvane/app/period_app.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/profile.h"
#include "tests/orvane/files/import_test_support.h"
#include "tests/support/orvane_window.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

using namespace orvane;

using testing_support::ScratchFolder;
using testing_support::TestHost;

TEST(OrvaneStart, OpensOneEmptyLightCurveWindowAndKeepsTheCommandLineUntrimmed) {
    ScratchFolder folder;
    TestHost host;
    host.setProgramFolder(folder.path());
    host.setScreenSize({1600, 900});
    CPeriodApp app(host);
    char program[] = "orvane";
    char argument[] = " /data/Result_RRLyr_2024-07-15.txt ";
    char* argv[] = {program, argument};
    app.setCommandLine(platform::commandLineFromArguments(2, argv));
    ASSERT_TRUE(app.initInstance());

    EXPECT_EQ(g_strCmdLine, " /data/Result_RRLyr_2024-07-15.txt ");
    ASSERT_EQ(app.frames().size(), 1u);
    EXPECT_EQ(app.activeFrame()->title(), "P1");
    EXPECT_TRUE(app.activeFrame()->maximized());
    EXPECT_TRUE(app.mainFrame()->maximized());
    EXPECT_EQ(app.mainFrame()->rect(), (platform::Rect{0, 0, 1600, 900}));
    EXPECT_EQ(app.currentMenuId(), 129);
    EXPECT_EQ(app.mainFrame()->toolbarId(), 128);
    EXPECT_EQ(app.mainFrame()->statusIndicators(), (std::vector<std::string>{"UF", "NUM", "RF"}));
    // The file named on the command line is only kept, not read.
    EXPECT_EQ(static_cast<CPeriodView*>(app.activeView())->m_nPoints, 0);
    EXPECT_EQ(host.mainTitle(), "Orvane 2.2 - P1");
}

// orvane started without a command line.
class StartedOrvane : public testing::Test, protected testing_support::OrvaneWindow {};

TEST_F(StartedOrvane, CommandsWithoutHandlerAreDisabledAndTheFrameRunsItsEmptyButtons) {
    for (int id : std::initializer_list<int>{kUnusedPeriodButton, kReadFourierCoefficients, kOpenAsasVBand, kViewTest,
                                             platform::ID_EDIT_UNDO, platform::ID_EDIT_CUT, platform::ID_EDIT_COPY,
                                             platform::ID_EDIT_PASTE})
        EXPECT_FALSE(app.commandState(id).enabled) << id;
    for (int id : std::initializer_list<int>{kToolbarPeriodDiv2, kToolbarPeriodDiv3, kPeriodTimes2Button,
                                             kFourierOrderUp, kFourierShow, platform::ID_APP_ABOUT,
                                             platform::ID_FILE_NEW, platform::ID_WINDOW_NEW, platform::ID_FILE_CLOSE})
        EXPECT_TRUE(app.commandState(id).enabled) << id;
    EXPECT_TRUE(app.routeCommand(kPeriodTimes2Button));
}

TEST_F(StartedOrvane, NewAndNewWindowEachGetTheirOwnModel) {
    app.routeCommand(platform::ID_WINDOW_NEW);
    app.routeCommand(platform::ID_FILE_NEW);
    ASSERT_EQ(app.frames().size(), 3u);
    EXPECT_EQ(app.frames()[0]->title(), "P1:1");
    EXPECT_EQ(app.frames()[1]->title(), "P1:2");
    EXPECT_EQ(app.frames()[2]->title(), "P2");
    EXPECT_NE(app.frames()[0]->view(), app.frames()[1]->view());
    app.closeAll();
    EXPECT_EQ(app.currentMenuId(), 128);

    // Without a window, Open reads the chosen result file into a window named after it.
    EXPECT_TRUE(app.commandState(platform::ID_FILE_OPEN).enabled);
    host.answerFileDialog({folder.write("Result_x.txt", import_test::ResultFileText(20000))});
    app.routeCommand(platform::ID_FILE_OPEN);
    ASSERT_EQ(app.frames().size(), 1u);
    EXPECT_EQ(app.frames()[0]->title(), "Result_x.txt");
    EXPECT_EQ(static_cast<CPeriodView*>(app.activeView())->m_nPoints, 2);
    // Inside a window Open is the window's MUNIWIN opener.
    EXPECT_TRUE(app.commandState(platform::ID_FILE_OPEN).enabled);
}

TEST(OrvaneStart, TheKeyFIsTranslatedToTheFourierCommand) {
    platform::Resources resources = OrvaneResources();
    EXPECT_EQ(resources.accelerator(128, 'F', platform::ModNone), kFourierApproximation);
    EXPECT_EQ(resources.accelerator(128, 'F', platform::ModShift), std::nullopt);
    EXPECT_EQ(resources.accelerator(128, platform::VK_INSERT, platform::ModShift), platform::ID_EDIT_PASTE);
    EXPECT_EQ(resources.prompt(kOpenResultFile), "Offnen einer result.txt Datei  vom Programm Brelmo");
    EXPECT_EQ(resources.string(platform::AFX_IDS_IDLEMESSAGE), "Bereit");
}

TEST_F(StartedOrvane, AboutBoxHelpButtonsOpenTheProgramFoldersHelpFiles) {
    host.setCurrentFolder("/elsewhere");
    host.answerDialog(
        100, {platform::DialogStep::click(1087), platform::DialogStep::click(1088), platform::DialogStep::ok()});
    app.routeCommand(platform::ID_APP_ABOUT);
    ASSERT_EQ(host.processes().size(), 2u);
    EXPECT_EQ(host.processes()[0].arguments.at(0), folder.path() + "Help/Hilfe_Zeit.rtf");
    EXPECT_EQ(host.processes()[1].arguments.at(0), folder.path() + "Help/Hilfe_Faltung.rtf");

    host.processOutcome("xdg-open", {true, 2});
    host.answerMessage("Datei nicht gefunden:\n" + folder.path() + "Help/Hilfe_Zeit.rtf")
        .answerDialog(100, {platform::DialogStep::click(1087), platform::DialogStep::ok()});
    app.routeCommand(platform::ID_APP_ABOUT);
}

// Save As of a light-curve window writes nothing: its document holds no data, and an empty file over a chosen
// result file would destroy it. One box says where the data are written.
TEST_F(StartedOrvane, SaveAsWritesNoFileAndSaysThatTheReportsWriteTheData) {
    const std::string result = folder.write("Result_copy.txt", "RESULT6.TXT and 40,055 bytes");
    host.answerMessage("Report- und Export-Befehle", "Speichern unter", platform::IDOK);
    app.routeCommand(platform::ID_FILE_SAVE_AS);
    EXPECT_EQ(platform::readWholeFile(result), std::optional<std::string>("RESULT6.TXT and 40,055 bytes"));
    EXPECT_EQ(app.activeFrame()->title(), "P1");
    EXPECT_TRUE(host.fileDialogs().empty());
}

// The framework's Open, while no light-curve window is open, keeps the last four files in orvane22.ini.
TEST_F(StartedOrvane, TheLastFourFilesOpenedAreKeptInTheSettingsFile) {
    app.closeAll();
    std::vector<std::string> opened;
    for (int i = 1; i <= 5; ++i) {
        opened.push_back(folder.write("star" + std::to_string(i) + ".txt", import_test::ResultFileText(20000 + i)));
        host.answerFileDialog({opened.back()});
        app.routeCommand(platform::ID_FILE_OPEN);
        app.closeAll();
    }
    EXPECT_EQ(app.recentFiles(), (std::vector<std::string>{opened[4], opened[3], opened[2], opened[1]}));
    EXPECT_EQ(platform::getProfileString(folder.file("orvane22.ini"), "Recent File List", "File1", "", 400), opened[4]);
    EXPECT_TRUE(app.commandState(platform::ID_FILE_PRINT_SETUP).enabled);
}

// Every result file read, through the menu's open commands or Öffnen, goes to the top of the recent files, and an
// entry of the list reads its file into a new window as the result-file opener does, with or without a window
// open. A file that is no result file leaves no empty window behind and stays out of the list.
TEST_F(StartedOrvane, RecentFilesAreTheResultFilesReadAndReadThemAgain) {
    host.allowUnscripted(true); // the result file's notes
    const std::string first = folder.write("Result_first.txt", import_test::ResultFileText(20000));
    const std::string second = folder.write("Result_second.txt", import_test::ResultFileText(30000));
    host.answerFileDialog({first});
    app.routeCommand(kOpenResult);
    ASSERT_EQ(view().m_nPoints, 2);
    const double firstFlux = view().m_dStarFlux[0][0];
    host.answerFileDialog({second});
    app.routeCommand(kOpenResultAdd);
    ASSERT_EQ(view().m_nPoints, 4);
    EXPECT_EQ(app.recentFiles(), (std::vector<std::string>{second, first}));

    // From a light-curve window the list opens a further window.
    app.routeCommand(platform::ID_FILE_MRU_FILE1 + 1);
    ASSERT_EQ(app.frames().size(), 2u);
    EXPECT_EQ(app.activeFrame()->title(), "Result_first.txt");
    EXPECT_EQ(view().m_nPoints, 2);
    EXPECT_EQ(view().m_dStarFlux[0][0], firstFlux);
    EXPECT_EQ(app.recentFiles(), (std::vector<std::string>{first, second}));

    app.closeAll();
    app.routeCommand(platform::ID_FILE_MRU_FILE1 + 1);
    ASSERT_EQ(app.frames().size(), 1u);
    EXPECT_EQ(app.activeFrame()->title(), "Result_second.txt");
    EXPECT_EQ(view().m_nPoints, 2);

    app.closeAll();
    host.allowUnscripted(false);
    host.answerFileDialog({folder.write("notes.txt", "a shopping list\r\n")});
    host.answerMessage("");
    app.routeCommand(platform::ID_FILE_OPEN);
    host.verifyDone();
    EXPECT_TRUE(app.frames().empty());
    EXPECT_EQ(app.recentFiles(), (std::vector<std::string>{second, first}));
}
