/*
 * Tests the File menu entries. Save, Print and Print Preview only show a notice: the model's
 * bytes, the files in the folder, the started processes and the file dialogs all stay as they
 * were. The T key and the copy-file-name command put the picture name on the clipboard and show
 * the placeholder hint only once; in MACHO mode the name is built from the star name. The
 * remaining entries are enabled, Ctrl+O in help mode opens the reader's help file, and the two PNG
 * commands grab either a fixed rectangle or the whole screen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "tests/support/curve_in_window.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

using testing_support::Messages;
using testing_support::OrvaneWindow;
using Beep = platform::ScriptHost::Beep;

namespace {

// The model's bytes from the counts to its end (every scalar, text and the smaller tables) and the per-point
// values of the loaded points.
std::vector<char> snapshot(const CPeriodView& v) {
    const LightCurveModel& m = v;
    // The copy starts at m_nPoints and runs to the end of the LightCurveModel object, so members
    // laid out before the counts are not compared.
    const char* from = reinterpret_cast<const char*>(&m.m_nPoints);
    const char* end = reinterpret_cast<const char*>(&m) + sizeof(LightCurveModel);
    std::vector<char> bytes(from, end);
    // Only the first m_nPoints times and magnitudes are appended, so array entries beyond the
    // loaded curve never affect the comparison.
    for (int i = 0; i < m.m_nPoints; ++i) {
        const char* jd = reinterpret_cast<const char*>(&m.m_dJD[i]);
        const char* mag = reinterpret_cast<const char*>(&m.m_fMag[i]);
        bytes.insert(bytes.end(), jd, jd + sizeof(double));
        bytes.insert(bytes.end(), mag, mag + sizeof(float));
    }
    return bytes;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    // The listing is not recursive and holds full paths, so a new file anywhere directly in the
    // folder makes the two lists differ.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().string());
    return names;
}

} // namespace

TEST(FileMenu, SavePrintAndPreviewOnlyTellAndChangeNothing) {
    OrvaneWindow orvane;
    // Pointing the current folder at the scratch folder means anything Save wrote would land where
    // filesIn looks.
    orvane.host.setCurrentFolder(orvane.folder.path());
    CPeriodView& v = orvane.view();
    testing_support::LoadCurve(v, {2460000.5, 2460000.6, 2460000.7}, {12.1f, 12.4f, 12.2f});
    v.m_strStarName = "SY Cyg";
    const std::vector<char> before = snapshot(v);
    const std::vector<std::string> filesBefore = filesIn(orvane.folder.path());

    // One OK answer is queued for each caption before any command runs, because every notice is a
    // message box that waits for an answer.
    for (const char* caption : {"FileSave", "FilePrint", "FilePrintPreview"})
        orvane.host.answerMessage("Hier ist noch eine Baustelle", caption, platform::IDOK);
    // Save and Print are reached through their Ctrl accelerators and Print Preview through
    // routeCommand, so both paths are exercised.
    orvane.app.keyPress('S', platform::ModControl, 0);
    orvane.app.keyPress('P', platform::ModControl, 0);
    orvane.app.routeCommand(platform::ID_FILE_PRINT_PREVIEW);
    const std::string notice = "Hier ist noch eine Baustelle";
    EXPECT_EQ(orvane.messages(), (Messages{{notice, "FileSave"}, {notice, "FilePrint"}, {notice, "FilePrintPreview"}}));
    EXPECT_TRUE(snapshot(v) == before);
    EXPECT_EQ(filesIn(orvane.folder.path()), filesBefore);
    EXPECT_TRUE(orvane.host.processes().empty());
    EXPECT_TRUE(orvane.host.fileDialogs().empty());
}

TEST(FileMenu, TTwiceGivesTheHintOnceAndThePlaceholderNameTwice) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    // The hint is queued only once; a second showing would find no answer, and the count check at
    // 75 would also fail.
    orvane.host.answerMessage("erst MiniMax-File speichern\nhier nur ein Provisorium", "Hinweis", platform::IDOK);
    orvane.app.keyPress('T', 0, 't');
    orvane.app.keyPress('T', 0, 't');
    EXPECT_EQ(orvane.host.messages().size(), 1u);
    EXPECT_EQ(orvane.host.clipboardText(), "STB_Sternname_JDhel_Bem_Kürzel.jpg");
    EXPECT_STREQ(v.m_szMiniMaxFile, "STB_Sternname_JDhel_Bem_Kürzel.jpg");
    EXPECT_EQ(orvane.host.beeps(), (std::vector<Beep>{{600, 800}, {600, 800}}));

    // A name the MiniMax report formed goes as it is; the menu command does the same as the key.
    std::strcpy(v.m_szMiniMaxFile, "SYCyg_2460000.6123_p_XYZ.jpg");
    // kCopyFileName must behave like the T key, and since the name is no longer the placeholder no
    // hint appears (checked at 84).
    orvane.app.routeCommand(kCopyFileName);
    EXPECT_EQ(orvane.host.clipboardText(), "SYCyg_2460000.6123_p_XYZ.jpg");
    EXPECT_EQ(orvane.host.messages().size(), 1u);
}

TEST(FileMenu, InMachoModeTheStarNameMakesThePictureName) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    // With m_nSrcMacho set, the clipboard gets "MACHO" + star name + ".jpg", and m_szMiniMaxFile
    // stays empty.
    v.m_nSrcMacho = 1;
    v.m_strStarName = "1.3449.27";
    orvane.app.routeCommand(kCopyFileName);
    EXPECT_EQ(orvane.host.clipboardText(), "MACHO1.3449.27.jpg");
    EXPECT_EQ(v.m_szMiniMaxFile[0], '\0');
    EXPECT_EQ(orvane.host.beeps(), (std::vector<Beep>{{600, 800}}));
}

TEST(FileMenu, TheOtherEntriesReachTheirCommands) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    // The `<< id` names the failing command id if one is disabled.
    for (int id : std::initializer_list<int>{platform::ID_FILE_OPEN, platform::ID_FILE_SAVE, platform::ID_FILE_PRINT,
                                             platform::ID_FILE_PRINT_PREVIEW, kCopyFileName, kStartSnapvoy, kSaveAsBmp,
                                             kScreenToPng, kFullScreenToPng})
        EXPECT_TRUE(orvane.app.commandState(id).enabled) << id;

    // Open is the MUNIWIN reader, with its help topic.
    v.m_bHelpMode = 1;
    // In help mode Ctrl+O starts exactly one process whose only argument is the MUNIWIN help file
    // in the program folder, and help mode is switched off again.
    orvane.app.keyPress('O', platform::ModControl, 0);
    ASSERT_EQ(orvane.host.processes().size(), 1u);
    EXPECT_EQ(orvane.host.processes()[0].arguments,
              std::vector<std::string>{orvane.folder.path() + "Help/Hilfe_MUNIWIN.rtf"});
    EXPECT_EQ(v.m_bHelpMode, 0);

    // "Screen to png" takes the fixed part of the screen, "Full-Screen to PNG" all of it.
    platform::copyText(v.m_szPngName, sizeof v.m_szPngName, "STB_And_V0425_55100_ABC.png");
    orvane.app.routeCommand(kScreenToPng);
    orvane.app.routeCommand(kFullScreenToPng);
    ASSERT_EQ(orvane.host.screenGrabs().size(), 2u);
    // The first grab is cut to the rectangle {5, 75, 1400, 1050}; the second has no cut, so it is
    // the whole screen.
    EXPECT_EQ(orvane.host.screenGrabs()[0].cut, (platform::Rect{5, 75, 1400, 1050}));
    EXPECT_EQ(orvane.host.screenGrabs()[1].cut, std::nullopt);
}
