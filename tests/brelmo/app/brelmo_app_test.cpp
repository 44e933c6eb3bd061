/*
 * Checks the brelmo application at start and through a few commands: the first window and its
 * view's start values, the toolbar and menu resources, the settings files of a first start, help
 * mode, starting the screen capture tool, the about box and the recent-file list. Tests run on a
 * StartedBrelmo fixture or on their own BrelmoWindow, whose host records messages, dialogs,
 * processes and beeps. Replies are scripted on the host before the step that asks for them, so
 * each answerMessage, answerDialog, answerFileDialog and processOutcome call comes before the
 * start or command it serves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>

#include "brelmo/app/brelmo_app.h"
#include "brelmo/app/command_ids.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/profile.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/fits_writer.h"

using namespace brelmo;

using testing_support::BrelmoWindow;
using testing_support::StartedBrelmo;

TEST_F(StartedBrelmo, OpensOnePictureWindowWithMenusToolbarAndNoPicture) {
    ASSERT_EQ(app.frames().size(), 1u);
    EXPECT_TRUE(app.activeFrame()->maximized());
    EXPECT_TRUE(app.mainFrame()->maximized());
    // Menu 129 and toolbar 128 are the resource ids that the other tests here look up as well.
    EXPECT_EQ(app.currentMenuId(), 129);
    EXPECT_EQ(app.mainFrame()->toolbarId(), 128);
    EXPECT_EQ(app.mainFrame()->statusIndicators(), (std::vector<std::string>{"UF", "NUM", "RF"}));
    EXPECT_EQ(host.mainTitle(), "Brelmo 13.04 (7/2025) - Brelmo1");
    EXPECT_TRUE(messages().empty());

    // These are the view's values before any picture or settings change them; a changed default in
    // the view fails here.
    CBrelmoView& v = view();
    EXPECT_EQ(v.m_bPictureLoaded, 0);
    EXPECT_EQ(v.m_nPicture, -1);
    EXPECT_EQ(v.m_fZoom, 4.0f);
    EXPECT_EQ(v.m_bShowSelLabels, 1);
    EXPECT_EQ(v.m_bAreaIsPicture, 1);
    EXPECT_EQ(v.m_nClickIndex, 100);
    EXPECT_EQ(v.m_nDeltaHell, 50);
    EXPECT_EQ(v.m_bMethodRing, 1);
    EXPECT_EQ(v.m_nRangePixels, 20);
    EXPECT_STREQ(v.m_szTimeZone, "_");
    EXPECT_EQ(v.m_strDefaultPath, folder.path());

    // Picture commands are there (those that need a picture wait for one); the frame's master button does
    // nothing.
    for (int id : std::initializer_list<int>{kFileOpenFit, kFileOpenDarkFlat, kFileOpenFitList, kFileOpenBmp,
                                             kFileOpenJpg, kFileSaveAsFit, kTestPattern, kToggleSelLabels,
                                             kFewerStarsButton, kMoreStarsButton})
        EXPECT_TRUE(app.commandState(id).enabled) << id;
    for (int id : {platform::ID_EDIT_CUT, platform::ID_EDIT_COPY, platform::ID_EDIT_PASTE})
        EXPECT_FALSE(app.commandState(id).enabled) << id;
    app.closeAll();
    // Checked after closeAll, so this command stays enabled with no picture window open.
    EXPECT_TRUE(app.commandState(kMakeMasterPicture).enabled);
}

TEST(BrelmoResources, EveryToolbarButtonHasALabelAndATooltip) {
    const platform::Resources r = BrelmoResources();
    for (int id : r.toolbars.at(128)) {
        // Ids of 0 are skipped; every other toolbar id needs a label that is not all digits, and a
        // string whose newline separates status text from tooltip.
        if (id == 0) continue;
        ASSERT_TRUE(r.buttonLabels.count(id)) << id;
        const std::string& label = r.buttonLabels.at(id);
        EXPECT_FALSE(label.empty()) << id;
        EXPECT_FALSE(std::all_of(label.begin(), label.end(), ::isdigit)) << id;
        EXPECT_NE(r.string(id).find('\n'), std::string::npos) << "status text and tooltip of " << id;
    }
    EXPECT_EQ(r.accelerator(128, 'S', platform::ModControl), platform::ID_FILE_SAVE);
    EXPECT_EQ(r.accelerator(128, platform::VK_F6, platform::ModShift), platform::ID_PREV_PANE);
}

// A first start, without settings files: the start values and the folders of the program folder are written at
// once, and one box says so, with every line readable; a second start says nothing.
TEST(BrelmoStart, AFirstStartWritesTheSettingsAndSaysSoOnce) {
    BrelmoWindow brelmo(true);
    const std::string folder = brelmo.folder.path();
    // Scripted before start, as the box appears during it; the text must name both files with the
    // program folder's path.
    brelmo.host.answerMessage("Erster Start: die Einstellungen beginnen mit Standardwerten.\nAngelegt: " + folder +
                                  "brelmo.ini\nAngelegt: " + folder + "brelmo_path.ini",
                              "brelmo", platform::IDOK);
    ASSERT_TRUE(brelmo.start());
    brelmo.host.verifyDone();
    CBrelmoView& v = brelmo.view();
    EXPECT_EQ(v.m_strDefaultPath, folder);
    // Each folder is the program folder plus its subfolder, with a trailing slash.
    EXPECT_STREQ(v.m_szDarkFolder, (folder + "dark/").c_str());
    EXPECT_STREQ(v.m_szFlatFolder, (folder + "flat/").c_str());
    EXPECT_STREQ(v.m_szSettingsBibFolder, (folder + "starFiles/").c_str());
    // Start values a first search works with.
    EXPECT_EQ(v.m_nWantedStars, 50);
    EXPECT_EQ(v.m_nEnvironmentRadius, 16);
    const auto ini = platform::readWholeFile(brelmo.folder.file("brelmo.ini"));
    ASSERT_TRUE(ini);
    // rfind from position 0 is a starts-with test, so only the file's opening is fixed.
    EXPECT_EQ(ini->rfind("Einstellungen Brelmo\r\n50 50 5.000000 ", 0), 0u) << *ini;
    // The folder file must match exactly: a header line, then the four folders, joined by CRLF
    // with no final line break.
    const std::string folders = "brelmo_path.ini  defaultPath, settingsBibFolder, darkFolder, flatFolder\r\n" + folder +
                                "\r\n" + folder + "starFiles/\r\n" + folder + "dark/\r\n" + folder + "flat/";
    EXPECT_EQ(platform::readWholeFile(brelmo.folder.file("brelmo_path.ini")), folders);

    // A second window on the same program folder finds both files, so no box appears, and closing
    // it leaves the folder file as it was.
    BrelmoWindow second(true);
    second.host.setProgramFolder(folder);
    ASSERT_TRUE(second.start());
    EXPECT_TRUE(second.messages().empty());
    second.app.closeAll();
    EXPECT_EQ(platform::readWholeFile(brelmo.folder.file("brelmo_path.ini")), folders);
}

// A first start on a full disk: the start values hold, and the one box names the files it could not write and why.
TEST(BrelmoStart, AFirstStartThatCannotWriteSaysWhy) {
    BrelmoWindow brelmo(true);
    const std::string folder = brelmo.folder.path();
    {
        // The size limit ends with this block, so the checks below run without it.
        testing_support::FileSizeLimit fullDisk(20);
        // Only the start of the box is scripted; the rest of its text is read back from messages()
        // below.
        brelmo.host.answerMessage("Nicht angelegt: " + folder + "brelmo.ini (", "brelmo", platform::IDOK);
        ASSERT_TRUE(brelmo.start());
    }
    brelmo.host.verifyDone();
    const std::string text = brelmo.messages().back().first;
    EXPECT_NE(text.find("\nNicht angelegt: " + folder + "brelmo_path.ini ("), std::string::npos) << text;
    EXPECT_EQ(brelmo.view().m_nWantedStars, 50);
    // The start values are kept in memory while brelmo.ini does not exist.
    EXPECT_FALSE(std::filesystem::exists(brelmo.folder.file("brelmo.ini")));
}

TEST_F(StartedBrelmo, HelpModeOpensTheButtonsHelpInsteadOfRunningThem) {
    // F1 turns help mode on; the next command then opens its help file and turns help mode off.
    view().onKeyDown(platform::VK_F1, 1, 0);
    EXPECT_EQ(view().m_bHelpMode, 1);
    app.routeCommand(kStartPhotometry);
    EXPECT_EQ(view().m_bHelpMode, 0);
    ASSERT_EQ(host.processes().size(), 1u);
    EXPECT_TRUE(host.processes()[0].wait);
    EXPECT_EQ(host.processes()[0].arguments,
              (std::vector<std::string>{folder.path() + "Help/QV_Hilfe_Klick_Settings.rtf"}));
    view().onKeyDown(platform::VK_F1, 1, 0);
    view().onKeyDown(platform::VK_F1, 1, 0);
    // Counting the press at the start, the beeps are on, on, off: help mode comes on again, then
    // goes off, the last beep at a lower pitch.
    EXPECT_EQ(host.beeps(), (std::vector<platform::ScriptHost::Beep>{{1200, 200}, {1200, 200}, {800, 200}}));

    // A help file that cannot be shown is named with its full path: one missing, one without a program for it.
    view().onKeyDown(platform::VK_F1, 1, 0);
    host.processOutcome("xdg-open", {true, 3});
    host.answerMessage("Datei nicht gefunden:\n" + folder.path() + "Help/QV_Hilfe_Klick_Vergleichssterne.rtf");
    app.routeCommand(kClickSelStars);
    // With the file in place, the failure reported next is xdg-open's, not a missing file.
    folder.write("Help/QV_Hilfe_Klick_Settings.rtf", "help");
    view().onKeyDown(platform::VK_F1, 1, 0);
    host.answerMessage("xdg-open fand kein Programm zum Anzeigen");
    app.routeCommand(kStartPhotometry);

    // The overview starts without waiting, so it looks for its file first.
    host.answerMessage("Datei nicht gefunden:\n" + folder.path() + "Help/QV_Hilfe_Uebersicht.rtf");
    app.routeCommand(kHelpOverview);
    // Three processes: the first help request and the two requests above; the overview with a
    // missing file started none.
    EXPECT_EQ(host.processes().size(), 3u);
    folder.write("Help/QV_Hilfe_Uebersicht.rtf", "help");
    app.routeCommand(kHelpOverview);
    ASSERT_EQ(host.processes().size(), 4u);
    // Index 3 is the overview's process, started without waiting, unlike a button's help.
    EXPECT_FALSE(host.processes()[3].wait);
}

TEST(BrelmoStart, TheScreenCaptureToolStartsFromTheProgramFolderWithoutDotSegments) {
    BrelmoWindow brelmo;
    // The "./" must not reach the started program's path.
    brelmo.host.setProgramFolder(brelmo.folder.path() + "./");
    ASSERT_TRUE(brelmo.start());
    // A box naming the tool's path comes first; the scripted failure of the process then leads to
    // the second box.
    brelmo.host.answerMessage(brelmo.folder.path() + "snapvoy", "Sceen to jpg", platform::IDOK);
    brelmo.host.processOutcome("snapvoy", {false, -1});
    brelmo.host.answerMessage("snapvoy failed");
    brelmo.app.routeCommand(kScreenToJpg);
    ASSERT_EQ(brelmo.host.processes().size(), 1u);
    EXPECT_EQ(brelmo.host.processes()[0].program, brelmo.folder.path() + "snapvoy");
    EXPECT_FALSE(brelmo.host.processes()[0].wait);
}

TEST_F(StartedBrelmo, AboutBoxIsDialog100) {
    // The about command runs dialog 100, closed here by OK.
    host.answerDialog(100, {platform::DialogStep::ok()});
    app.routeCommand(platform::ID_APP_ABOUT);
    EXPECT_EQ(host.dialogsRun(), (std::vector<int>{100}));
}

// The framework's Open reads the picture and keeps up to 16 files in a profile file of their own: brelmo's settings
// files have their own layout.
TEST_F(StartedBrelmo, FilesOpenedAreKeptInTheRecentFileList) {
    // A 2 by 2 FITS picture with an observation date card, enough for Open to read.
    testing_support::FitsPicture fits;
    fits.width = 2;
    fits.height = 2;
    fits.pixels = {1, 2, 3, 4};
    fits.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")};
    const std::string picture = folder.write("m42.fit", testing_support::fitsBytes(fits));
    host.answerFileDialog({picture});
    app.routeCommand(platform::ID_FILE_OPEN);
    EXPECT_EQ(app.recentFiles(), std::vector<std::string>{picture});
    // Kept under File1 of the Recent File List section in brelmo_recent.ini.
    EXPECT_EQ(platform::getProfileString(folder.file("brelmo_recent.ini"), "Recent File List", "File1", "", 400),
              picture);
    const std::vector<platform::MenuItem> file = app.menu(129)[0].items;
    const auto entry = std::find_if(file.begin(), file.end(),
                                    [](const platform::MenuItem& m) { return m.id == platform::ID_FILE_MRU_FILE1; });
    ASSERT_NE(entry, file.end());
    // The menu entry carries the number 1 marked as its key, then the full path.
    EXPECT_EQ(entry->text, "&1 " + picture);
}

// A '&' in a menu text marks the next letter as the item's key; one followed by a blank would mark the blank and
// show as an underscore ("Status Dark _Flat"). A shown '&' is written "&&".
TEST(BrelmoMenus, NoMenuTextMarksABlankAsItsKey) {
    std::vector<std::string> marked;
    // Held in a std::function so the lambda can call itself for each submenu.
    std::function<void(const std::vector<platform::MenuItem>&)> walk = [&](const auto& items) {
        for (const platform::MenuItem& item : items) {
            for (std::size_t i = 0; i < item.text.size(); ++i) {
                if (item.text[i] != '&') continue;
                // "&&" is a shown ampersand, so both characters are skipped.
                if (i + 1 < item.text.size() && item.text[i + 1] == '&') {
                    ++i;
                    continue;
                }
                // An '&' that is last in the text or sits before a blank or tab marks no letter;
                // for example, "Dark & Flat" is reported.
                if (i + 1 == item.text.size() || item.text[i + 1] == ' ' || item.text[i + 1] == '\t')
                    marked.push_back(item.text);
            }
            walk(item.items);
        }
    };
    const platform::Resources resources = BrelmoResources();
    for (const auto& [id, menu] : resources.menus) walk(menu);
    // Only the first offending text is printed.
    EXPECT_TRUE(marked.empty()) << (marked.empty() ? std::string() : marked.front());
}
