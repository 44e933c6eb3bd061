#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvane/workspace/settings_dialog.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

using namespace orvane;

using platform::DialogStep;
using testing_support::ScratchFolder;
using testing_support::TestHost;

namespace {

constexpr int kDialog = 131;

} // namespace

TEST(SettingsDialog, HandlersOfChannelsUnitsCameraAndComments) {
    TestHost host;
    SET_Lichtkurve d;
    d.m_strFilter = "RGB";
    d.m_nErrUnit = 0;
    d.m_fErrMax = 5;
    d.m_fErrMin = 7;
    d.m_nFourierOrder = 3;
    d.m_nMovingAverage = 5;
    d.m_strMiniMaxComment.clear();
    d.m_strReportComment = "  Comment Report-File";
    d.m_bMaximum = 1;
    host.answerDialog(kDialog, {DialogStep::click(1036),
                                DialogStep::run([](platform::Dialog& dlg) { EXPECT_EQ(dlg.itemText(1032), "TB"); }),
                                DialogStep::click(1036), // twice: empty, whatever it held before
                                DialogStep::click(1063), DialogStep::click(1062), DialogStep::click(1063),
                                DialogStep::click(1062), DialogStep::setText(1058, "QHY8 "), DialogStep::leave(1058),
                                DialogStep::run([](platform::Dialog& dlg) { EXPECT_EQ(dlg.itemText(1064), ""); }),
                                DialogStep::setText(1058, "Atik 4021"), DialogStep::leave(1058),
                                DialogStep::setText(1027, "11,25"), DialogStep::leave(1027), DialogStep::ok()});
    EXPECT_EQ(host.runModal(d), platform::IDOK);
    EXPECT_EQ(d.m_strFilter, "");
    EXPECT_NEAR(d.m_fErrMax, 5.0f, 1e-4);
    EXPECT_NEAR(d.m_fErrMin, 7.0f, 1e-4);
    EXPECT_EQ(d.m_nErrUnit, 0);
    EXPECT_EQ(d.m_strChipSize, "15,2 x 15,2 mm");
    EXPECT_EQ(d.m_strBinning, "2 x 2");
    EXPECT_FLOAT_EQ(d.m_fCompMag[0], 11.25f);
    EXPECT_EQ(d.m_strMiniMaxComment, ""); // the placeholder of an empty comment goes again
    EXPECT_EQ(d.m_strReportComment, "");
    host.verifyDone();
}

TEST(SettingsDialog, SavesWriteNothingWhenDeclinedOrRefused) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() + "userFiles");
    std::filesystem::create_directories(folder.path() + "starFiles");
    TestHost host;
    SET_Lichtkurve d;
    d.m_strProgramDir = folder.path();
    d.m_strStarName = "Cyg SynEA";
    d.m_strCamera = "a/b";
    d.m_strObserver = "..";
    d.m_strLocation = "Ort";
    d.m_strBavCode = "ABC";
    d.m_nFourierOrder = 3;
    d.m_nMovingAverage = 5;
    d.m_bMaximum = 1;
    d.m_strStarFilePath = folder.path() + "starFiles/"; // a folder, as the settings file keeps it
    host.answerMessage("Kameraname", "Abbruch", platform::IDOK);
    host.answerMessage("Text enthält", "Abbruch", platform::IDOK);
    host.answerMessage("anderen Dateinamen", "Stern-Datei wird gespeichert", platform::IDNO);
    host.answerFileDialog({}); // declined
    host.answerMessage("starFiles/Cyg SynEA.star", "Stern-Datei wird gespeichert", platform::IDYES);
    host.answerDialog(kDialog, {DialogStep::click(1087), DialogStep::click(1099), DialogStep::click(1084),
                                DialogStep::click(1084), DialogStep::ok()});
    host.runModal(d);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() + "userFiles"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "starFiles/Cyg SynEA.star"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() + "starFiles"),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(d.m_strBavName, "_");
    host.verifyDone();
}
