#include <gtest/gtest.h>

#include <string>

#include "orvane/app/command_ids.h"
#include "orvane/files/view_bitmap.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"

using namespace orvane;
using testing_support::OrvaneWindow;

namespace {

struct Pictures : OrvaneWindow {
    CPeriodView& v = view();
    Pictures() : OrvaneWindow("", true) {
        host.setCurrentFolder(folder.path());
        host.clearRecords();
    }
    // Data with which the MiniMax report forms its names: a survey curve with two timed minima.
    void PrepareMiniMax() {
        v.m_strStarName = "And V0425";
        platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "ABC");
        platform::copyText(v.m_szFilter, sizeof v.m_szFilter, "V");
        v.m_nPointsRead = 321;
        v.m_strDefaultDir = folder.path() + "data/Result_x.txt";
        folder.write("data/keep", "");
        v.m_dJDmin = 2455100.0;
        v.m_dJDmax = 2455104.0;
        v.m_dPeriod = 0.3;
        v.m_fErrMax = v.m_fErrMin = 0.01f;
        v.m_bNoCompStrip = 1;
        v.m_bSrcKepler = 1;
        v.m_nHJD = 1;
        v.m_nExtremaMin = 1;
        v.m_dJDMinimumHel = 2455100.1;
        v.m_nMinFound = 1;
        v.m_dFoundMinJD[1] = 2455100.1;
        v.m_fFoundMinMag[1] = 12.5f;
    }
};

} // namespace

TEST(ViewBmpCommand, PaintsOffscreenAndWrites) {
    Pictures p;
    const std::string path = p.folder.path() + "view.bmp";
    p.host.answerFileDialog({path});
    ASSERT_TRUE(p.app.routeCommand(kSaveAsBmp));
    EXPECT_EQ(p.host.fileDialogs().back().initialName, "*.bmp");
    EXPECT_EQ(p.host.fileDialogs().back().defaultExtension, "bmp"); // added to a name typed without one
    EXPECT_EQ(p.host.offscreenPaints(), (std::vector<platform::Size>{{kBmpPaintWidth, kBmpHeight}}));
    EXPECT_EQ(platform::readWholeFile(path).value_or("").size(), static_cast<std::size_t>(kBmpFileSize));
    EXPECT_EQ(p.host.beeps().back(), (platform::ScriptHost::Beep{800, 50}));

    // Cancel says nothing, as every file dialog.
    const std::size_t shown = p.messages().size();
    p.host.answerFileDialog({});
    ASSERT_TRUE(p.app.routeCommand(kSaveAsBmp));
    EXPECT_EQ(p.messages().size(), shown);

    const std::string unwritable = p.folder.path() + "missing/view.bmp";
    p.host.answerFileDialog({unwritable});
    ASSERT_TRUE(p.app.routeCommand(kSaveAsBmp));
    // The box names the cause of a failed write, not a missing file.
    EXPECT_EQ(p.messages().back(), (std::pair<std::string, std::string>{unwritable + "\nNo such file or directory",
                                                                        "Datei konnte nicht geschrieben werden"}));
    EXPECT_FALSE(platform::fileExists(unwritable));
}

TEST(ScreenPngCommand, NamesCutsAndFailures) {
    {
        // No to the question: the pattern name, the fixed part of the screen.
        Pictures p;
        p.host.answerMessage("Der BAV-Filename ist noch nicht gebildet", "MiniMax erzeugen?", platform::IDNO);
        EXPECT_EQ(p.v.SaveScreenPng(1), 0);
        ASSERT_EQ(p.host.screenGrabs().size(), 1u);
        EXPECT_EQ(p.host.screenGrabs()[0].path, p.folder.path() + "STB_Sternname_JD_BAVKürzel.png");
        EXPECT_EQ(p.host.screenGrabs()[0].cut, (platform::Rect{5, 75, 1400, 1050}));
        EXPECT_EQ(p.host.beeps().back(), (platform::ScriptHost::Beep{800, 200}));
        // Whole screen with the name now formed: nothing asked.
        EXPECT_EQ(p.v.SaveScreenPng(0), 0);
        EXPECT_EQ(p.host.screenGrabs().back().cut, std::nullopt);
        EXPECT_EQ(p.messages().size(), 1u);
    }
    {
        // A blank in the file name (not in the folder) stops before any grab.
        Pictures p;
        const std::string name = p.folder.path() + "a folder/STB_And V0425_55100_ABC.png";
        platform::copyText(p.v.m_szPngName, sizeof p.v.m_szPngName, name);
        EXPECT_EQ(p.v.SaveScreenPng(1), -1);
        EXPECT_TRUE(p.host.screenGrabs().empty());
        EXPECT_EQ(p.messages().back(),
                  (std::pair<std::string, std::string>{name, "Abbruch: Dateiname (Sternname) enthält Space"}));
        platform::copyText(p.v.m_szPngName, sizeof p.v.m_szPngName, p.folder.path() + "a folder/STB_And_V0425.png");
        EXPECT_EQ(p.v.SaveScreenPng(1), 0);
    }
    {
        Pictures p;
        platform::copyText(p.v.m_szPngName, sizeof p.v.m_szPngName, "STB_And_V0425_55100_ABC.png");
        p.host.screenGrabOutcome({false, "no screen"});
        EXPECT_EQ(p.v.SaveScreenPng(1), -2);
        EXPECT_EQ(p.messages().back(),
                  (std::pair<std::string, std::string>{p.folder.path() + "STB_And_V0425_55100_ABC.png\nno screen",
                                                       "boxcutter failed"}));
    }
}

// The MiniMax report's picture, or any other file under the picture name, is replaced only on Yes; where the
// picture went is shown.
TEST(ScreenPngCommand, AnExistingPictureIsReplacedOnlyOnYes) {
    Pictures p;
    const std::string path = p.folder.path() + "Cyg_SynEA_60538.485_CV_.png";
    p.folder.write("Cyg_SynEA_60538.485_CV_.png", "MiniMax picture");
    platform::copyText(p.v.m_szPngName, sizeof p.v.m_szPngName, "Cyg_SynEA_60538.485_CV_.png");
    for (const int command : {kScreenToPng, kFullScreenToPng}) {
        p.host.answerMessage(path, "Bild ersetzen?", platform::IDNO);
        ASSERT_TRUE(p.app.routeCommand(command));
    }
    EXPECT_TRUE(p.host.screenGrabs().empty());
    EXPECT_EQ(platform::readWholeFile(path), "MiniMax picture");
    EXPECT_TRUE(p.host.statusTexts().empty());

    p.host.answerMessage(path, "Bild ersetzen?", platform::IDYES);
    ASSERT_TRUE(p.app.routeCommand(kFullScreenToPng));
    ASSERT_EQ(p.host.screenGrabs().size(), 1u);
    EXPECT_EQ(p.host.screenGrabs()[0].path, path);
    EXPECT_EQ(p.host.statusTexts().back(), "Bild gespeichert: " + path);
}

TEST(ScreenPngCommand, OneGrabWithTheReport) {
    {
        // Yes: the report forms the name and takes no picture of its own; this command takes one.
        Pictures p;
        p.PrepareMiniMax();
        p.host.answerMessage("Der BAV-Filename ist noch nicht gebildet", "MiniMax erzeugen?", platform::IDYES);
        EXPECT_EQ(p.v.SaveScreenPng(0), 0);
        ASSERT_EQ(p.host.screenGrabs().size(), 1u);
        EXPECT_EQ(p.host.screenGrabs()[0].path, std::string(p.v.m_szPngName));
        EXPECT_EQ(p.host.screenGrabs()[0].cut, std::nullopt);
        EXPECT_NE(std::string(p.v.m_szPngName).find("data/"), std::string::npos);
    }
    {
        // The report on its own takes its cut once.
        Pictures p;
        p.PrepareMiniMax();
        ASSERT_TRUE(p.app.routeCommand(kBavMiniMax));
        ASSERT_EQ(p.host.screenGrabs().size(), 1u);
        EXPECT_EQ(p.host.screenGrabs()[0].cut, (platform::Rect{5, 75, 1400, 1050}));
    }
    {
        // Yes, but the report forms no name: no picture.
        Pictures p;
        p.host.answerMessage("Der BAV-Filename ist noch nicht gebildet", "MiniMax erzeugen?", platform::IDYES);
        EXPECT_EQ(p.v.SaveScreenPng(1), -2);
        EXPECT_TRUE(p.host.screenGrabs().empty());
    }
}
