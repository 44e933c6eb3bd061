// A second series in a window that captured one before: what the first left behind (a stopped list, continue
// mode, clicked stars, a settings file taken from starFiles) never decides the stars, the settings or the
// pictures of the next night.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/series_capture_window.h"

using namespace brelmo;

namespace {

using platform::DialogStep;
using platform::IDOK;
using platform::IDYES;

class SeriesSecondNight : public testing_support::SeriesCaptureWindow {
protected:
    void SetUp() override {
        SeriesCaptureWindow::SetUp();
        platform::writeWholeFile(folder.file("orvane"), "");
    }
    // The series settings naming `star` as the variable, its stars where night A has them.
    static std::string SettingsOf(const std::string& star) {
        std::string text = testing_support::kSeriesSettings;
        text.replace(text.find("V1234Cyg"), 8, star);
        return text;
    }
    // A one-picture night whose settings file leaves out Star line `left`; gives the file's text.
    std::string WriteNightWithoutStarLine(const std::string& night, int left) {
        WriteSeries(1, night);
        std::string settings = testing_support::kSeriesSettings;
        const std::size_t line = settings.find(platform::format("Star  %d", left));
        settings.erase(line, settings.find('\n', line) + 1 - line);
        platform::writeWholeFile(night + "settings_V1234Cyg.txt", settings);
        return settings;
    }
    // Index, position and name of the "Star i x y name ..." lines of a result file's header.
    static std::vector<std::string> StarLines(const std::string& result) {
        std::vector<std::string> lines;
        if (const auto text = platform::readWholeFile(result)) {
            for (std::string_view line : platform::splitLines(*text)) {
                if (line.rfind("Star ", 0) != 0) continue;
                char name[40] = "";
                int i = 0, x = 0, y = 0;
                std::sscanf(std::string(line).c_str(), "Star %d %d %d %39s", &i, &x, &y, name);
                lines.push_back(platform::format("%d %d %d %s", i, x, y, name));
            }
        }
        return lines;
    }
    // A left click on picture position (x, y).
    void Click(int x, int y) {
        platform::RecordingCanvas canvas;
        view().prepareCanvas(canvas);
        const float zoom = view().m_fZoom;
        view().onLButtonDown(platform::MK_LBUTTON,
                             canvas.toDevice(platform::Point{static_cast<int>(100 + (x + 0.5f) * zoom),
                                                             static_cast<int>(-(100 + (y + 0.5f) * zoom))}));
    }
};

// Night A's list series stopped by a key; night B opened and captured with "continue series" cleared: B's own
// list is built and runs, A's stopped list is dropped.
TEST_F(SeriesSecondNight, ANewListSeriesAfterAStoppedOneRunsItsOwnList) {
    const std::string a = WriteListSeries({"Va_a.fit", "Va_b.fit", "Va_c.fit", "Va_d.fit"}, folder.path() + "a/");
    Open(a + "Va_a.fit");
    host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
    host.answerDialog(151, {DialogStep::setText(1137, "Va"), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.atPump(host.pumpCount() + 2, [this] { app.keyPress('K', 0, 'k'); });
    host.answerMessage("Anzahl Bilder = 2", "Serie wird unterbrochen", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    ASSERT_EQ(view().m_bStopSeries, 1);

    const std::string b = WriteListSeries({"Vb_a.fit", "Vb_b.fit"}, folder.path() + "b/");
    platform::writeWholeFile(b + "settings_V1234Cyg.txt", SettingsOf("NightB"));
    Open(b + "Vb_a.fit");
    host.answerDialog(151, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.isChecked(1147), 1); }),
                            DialogStep::click(1141), DialogStep::setText(1137, "Vb"), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("Anzahl Bilder = 2", "Serie Beendet", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(RowPictures(ResultOf(b, "NightB")), (std::vector<std::string>{"Vb_a.fit", "Vb_b.fit"}));
    EXPECT_EQ(view().m_strListFile, b + "ListFile.txt");
    EXPECT_EQ(view().m_bStopSeries, 0);
    EXPECT_EQ(RowPictures(ResultOf(a, "V1234Cyg")), (std::vector<std::string>{"Va_a.fit", "Va_b.fit"}));
}

// After "Weiter" on night A, continue mode is still on when night B is opened; with "continue series" cleared
// B's series reads the settings file of B's folder, not A's.
TEST_F(SeriesSecondNight, ANewSeriesAfterWeiterReadsTheSettingsOfItsOwnFolder) {
    const std::string a = WriteSeries(3, folder.path() + "a/");
    Open(a + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1120)});
    host.answerDialog(153, {DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1120)});
    host.answerDialog(153, {DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kContinueSeries));
    host.verifyDone();
    ASSERT_EQ(view().m_bContinue, 1);

    const std::string b = WriteSeries(2, folder.path() + "b/");
    platform::writeWholeFile(b + "settings_V1234Cyg.txt", SettingsOf("NightB"));
    Open(b + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::run([b](platform::Dialog& d) {
                                EXPECT_EQ(d.itemText(1110), b + "settings_V1234Cyg.txt");
                                EXPECT_EQ(d.itemText(1158), "NightB");
                            }),
                            DialogStep::click(1141), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_STREQ(view().m_szSettingsFile, (b + "settings_V1234Cyg.txt").c_str());
    EXPECT_EQ(RowPictures(ResultOf(b, "NightB")).size(), 2u);
    EXPECT_EQ(RowPictures(ResultOf(a, "V1234Cyg")).size(), 2u);
}

// "Open starFiles": the series runs with the settings file just taken (its radius and stars), shown once more
// in the settings dialog.
TEST_F(SeriesSecondNight, ASettingsFileFromStarFilesIsTheOneTheSeriesRuns) {
    const std::string night = WriteSeries(1, folder.path() + "night/");
    std::string other = SettingsOf("OtherVar");
    other.replace(other.find("R= 5"), 4, "R= 7");
    const std::string kept = folder.write("starFiles/settings_OtherVar.txt", other);
    Open(night + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::click(1202)});
    host.answerMessage("wird im SerienVerzeichnis gelöscht", "Open starFiles?", IDYES);
    host.answerFileDialog({kept});
    host.answerDialog(151, {DialogStep::run([](platform::Dialog& d) {
                                EXPECT_EQ(d.itemText(1126), "7");
                                EXPECT_EQ(d.itemText(1158), "OtherVar");
                            }),
                            DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(view().m_nR, 7);
    EXPECT_STREQ(view().m_aSelStars[0].szName, "OtherVar");
    EXPECT_STREQ(view().m_szResultFile, ResultOf(night, "OtherVar").c_str());
}

// A series whose stars come from its settings file shows them in its header, not the stars clicked for the
// series before.
TEST_F(SeriesSecondNight, TheHeaderShowsThePositionsThisSeriesUses) {
    const std::string a = WriteSeries(1, folder.path() + "a/");
    Open(a + "V1234Cyg_001.fit");
    CBrelmoView& v = view();
    v.ResetSelectedStars();
    const int xs[4] = {61, 131, 91, 151}, ys[4] = {51, 46, 111, 121};
    v.m_nSelStarsClicked = v.m_nClickIndex = 4;
    for (int i = 0; i < 4; ++i) v.m_anSelMasterX[i] = xs[i], v.m_anSelMasterY[i] = ys[i];
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1120)});
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    ASSERT_EQ(StarLines(ResultOf(a, "V1234Cyg"))[0], "0 61 110 V1234Cyg");

    const std::string b = WriteSeries(1, folder.path() + "b/");
    std::string settings = SettingsOf("NightB");
    settings.replace(settings.find("  60   50"), 9, "  63   53");
    platform::writeWholeFile(b + "settings_V1234Cyg.txt", settings);
    Open(b + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1120)});
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    const std::vector<std::string> stars = StarLines(ResultOf(b, "NightB"));
    ASSERT_EQ(stars.size(), 4u);
    EXPECT_EQ(stars[0], "0 63 108 NightB");
    EXPECT_EQ(stars[3], "3 150 41 C2");
}

// The variable and the check star clicked, USE POS chosen: the comparison stars not clicked are measured where
// the settings file has them.
TEST_F(SeriesSecondNight, UsePosWithTwoStarsClickedKeepsTheFilesOtherStars) {
    const std::string night = WriteSeries(1, folder.path() + "night/");
    Open(night + "V1234Cyg_001.fit");
    ASSERT_TRUE(app.routeCommand(kResetSelectedStars));
    Click(61, 51);
    Click(131, 46);
    host.answerDialog(151, {DialogStep::click(1131), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(StarLines(ResultOf(night)),
              (std::vector<std::string>{"0 61 110 V1234Cyg", "1 131 115 Check1", "2 90 51 C1", "3 150 41 C2"}));
    EXPECT_EQ(Rows(ResultOf(night)), std::make_pair(1, 1));
}

// The stars clicked for night A are that series' stars only: a single click in night B's picture afterwards
// opens the magnifier, and B's series takes the stars of its own settings file and leaves that file as it is.
TEST_F(SeriesSecondNight, ClicksOfACapturedNightAreNotTheNextNightsStars) {
    const std::string a = WriteSeries(2, folder.path() + "a/");
    Open(a + "V1234Cyg_001.fit");
    ASSERT_TRUE(app.routeCommand(kResetSelectedStars));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{60, 50}, {130, 45}, {90, 110}, {150, 120}}) Click(x, y);
    AutoRun();
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();

    const std::string b = WriteSeries(1, folder.path() + "b/");
    std::string settings = SettingsOf("NightB");
    settings.replace(settings.find("  60   50"), 9, "  63   53");
    platform::writeWholeFile(b + "settings_V1234Cyg.txt", settings);
    Open(b + "V1234Cyg_001.fit");
    host.answerDialog(132, {DialogStep::ok()});
    Click(110, 80);
    host.verifyDone();
    AutoRun();
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(platform::readWholeFile(b + "settings_V1234Cyg.txt"), settings);
    const std::vector<std::string> stars = StarLines(ResultOf(b, "NightB"));
    ASSERT_EQ(stars.size(), 4u);
    EXPECT_EQ(stars[0], "0 63 108 NightB");
}

// A capture begun in night B's picture and cancelled in its settings leaves the stars clicked in night A's
// picture: A's series then takes them.
TEST_F(SeriesSecondNight, ACancelledCaptureInAnotherFolderLeavesTheClicks) {
    const std::string a = WriteSeries(1, folder.path() + "a/");
    const std::string b = WriteSeries(1, folder.path() + "b/");
    Open(a + "V1234Cyg_001.fit");
    ASSERT_TRUE(app.routeCommand(kResetSelectedStars));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{61, 51}, {130, 45}, {90, 110}, {150, 120}}) Click(x, y);

    Open(b + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::cancel()});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(view().m_nSelStarsClicked, 4);

    Open(a + "V1234Cyg_001.fit");
    host.answerDialog(
        151, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.itemText(1150), "4"); }), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    const std::vector<std::string> stars = StarLines(ResultOf(a));
    ASSERT_EQ(stars.size(), 4u);
    EXPECT_EQ(stars[0], "0 61 110 V1234Cyg");
}

// "Weiter" in night B whose settings name another variable: B's stars are not appended under the header of
// A's variable; the continuation is refused and A's file stays as it was.
TEST_F(SeriesSecondNight, WeiterOnAnotherVariableIsRefusedAndWritesNothing) {
    const std::string a = WriteSeries(3, folder.path() + "a/");
    Open(a + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1120)});
    host.answerDialog(153, {DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    const std::string before = platform::readWholeFile(ResultOf(a)).value_or("");
    ASSERT_EQ(RowPictures(ResultOf(a)).size(), 1u);

    const std::string b = WriteSeries(2, folder.path() + "b/");
    platform::writeWholeFile(b + "settings_V1234Cyg.txt", SettingsOf("NightBVar"));
    Open(b + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::ok()});
    host.answerMessage("NightBVar", "Kann Serie nicht fortsetzen:", IDOK);
    ASSERT_TRUE(app.routeCommand(kContinueSeries));
    host.verifyDone();
    EXPECT_EQ(platform::readWholeFile(ResultOf(a)).value_or(""), before);
    EXPECT_FALSE(platform::fileExists(ResultOf(b, "NightBVar")));
}

// A comparison star's line deleted from the settings file (lines 0, 1 and 3 left): the next series takes the
// three stars of the file in their order, never the deleted star kept from the read before.
TEST_F(SeriesSecondNight, AStarLineLeftOutTakesTheLinesThatAreThere) {
    const std::string night = WriteSeries(1, folder.path() + "night/");
    Open(night + "V1234Cyg_001.fit");
    AutoRun();
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    ASSERT_EQ(StarLines(ResultOf(night)).size(), 4u);

    std::string settings = testing_support::kSeriesSettings;
    const std::size_t c1 = settings.find("Star  2");
    settings.erase(c1, settings.find('\n', c1) + 1 - c1);
    platform::writeWholeFile(night + "settings_V1234Cyg.txt", settings);
    Open(night + "V1234Cyg_001.fit");
    AutoRun();
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(StarLines(ResultOf(night)),
              (std::vector<std::string>{"0 60 111 V1234Cyg", "1 130 116 Check1", "2 150 41 C2"}));
}

// Abbrechen in the settings shown again after "EDIT settings" ends the capture: no picture is asked about and
// the night's result file stays as it was.
TEST_F(SeriesSecondNight, CancelAfterEditSettingsEndsTheCapture) {
    const std::string night = WriteSeries(1, folder.path() + "night/");
    Open(night + "V1234Cyg_001.fit");
    AutoRun();
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    const std::string before = platform::readWholeFile(ResultOf(night)).value_or("");

    host.answerDialog(151, {DialogStep::click(1152)});
    host.answerDialog(151, {DialogStep::cancel()});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(platform::readWholeFile(ResultOf(night)).value_or(""), before);
}

// A southern declination typed in the settings dialog is saved with the clicked stars and read back by the
// next series of the night: both blocks carry it.
TEST_F(SeriesSecondNight, ASouthernDeclinationSavedIsReadBack) {
    const std::string night = WriteSeries(1, folder.path() + "night/");
    Open(night + "V1234Cyg_001.fit");
    ASSERT_TRUE(app.routeCommand(kResetSelectedStars));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{60, 50}, {130, 45}, {90, 110}, {150, 120}}) Click(x, y);
    host.answerDialog(151, {DialogStep::setText(1138, "5 35.5 -5.4"), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_NE(platform::readWholeFile(night + "settings_V1234Cyg.txt").value_or("").find("RA_DE= 5 35.50 -5.40"),
              std::string::npos);

    AutoRun();
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_NE(platform::readWholeFile(ResultOf(night)).value_or("").find("RA_DE=   5 35.50    -5.40"),
              std::string::npos);
}

// The Star lines 0 (the variable) and 1 (the check star) give their stars' roles: with one of them left out, the
// stars behind it are not moved up into its role (the check star measured as the variable). The file's stars are
// not taken, the user is told which line is missing, and the capture ends before it measures anything.
TEST_F(SeriesSecondNight, AVariableOrCheckStarLineLeftOutIsNamedAndNoStarTakesItsRole) {
    for (const int left : {0, 1}) {
        SCOPED_TRACE(left);
        const std::string night = folder.path() + platform::format("night%d/", left);
        WriteNightWithoutStarLine(night, left);
        Open(night + "V1234Cyg_001.fit");
        host.answerMessage(platform::format("Star-Zeile %d", left), "settings-Datei", IDOK);
        host.answerDialog(151, {DialogStep::ok()});
        host.answerMessage("Anzahl selektierter Sterne = 0", "Kein Stern selektiert", IDOK);
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        EXPECT_FALSE(platform::fileExists(ResultOf(night)));
        EXPECT_EQ(view().m_nSelStars, 0);
    }
}

// Stars clicked for such a file measure the night, but the file keeps its names and catalogue magnitudes: a file
// whose stars were not taken is not rewritten with the clicked positions.
TEST_F(SeriesSecondNight, AFileWithAStarLineLeftOutIsNotRewrittenWithClickedStars) {
    for (const int left : {0, 1}) {
        SCOPED_TRACE(left);
        const std::string night = folder.path() + platform::format("clicked%d/", left);
        const std::string settings = WriteNightWithoutStarLine(night, left);
        Open(night + "V1234Cyg_001.fit");
        ASSERT_TRUE(app.routeCommand(kResetSelectedStars));
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{60, 50}, {130, 45}, {90, 110}, {150, 120}})
            Click(x, y);
        host.answerMessage(platform::format("Star-Zeile %d", left), "settings-Datei", IDOK);
        AutoRun();
        host.allowUnscripted(true); // the end of the one-picture series
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        EXPECT_TRUE(platform::fileExists(ResultOf(night))) << "the clicked stars measure the night";
        EXPECT_EQ(platform::readWholeFile(night + "settings_V1234Cyg.txt"), settings);
    }
}

// Weiter continues a block only where the settings name the stars of its header: another comparison star, their
// order, a catalogue magnitude or the check star changed is refused and nothing is written. A name typed in the
// settings dialog for the block is the series' name: Weiter goes on under it though the file names the star
// as before.
TEST_F(SeriesSecondNight, WeiterGoesOnOnlyUnderAHeaderThatNamesItsStars) {
    const std::string c1 = "Star  2    90  110                  C1  10.500  11.000 10.100";
    const std::string c2 = "Star  3   150  120                  C2  10.900  11.400 10.500";
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        const char* name;
        std::vector<DialogStep> firstSettings;               // the settings dialog of the capture that began the block
        std::function<std::string(const std::string&)> edit; // the settings file as changed before Weiter
        std::string variable;                                // the variable's name in the result file
        const char* refusal;                                 // a text of the refusal; none: the block goes on
    };
    const Case cases[] = {
        {"the comparison stars exchanged",
         {DialogStep::ok()},
         [&](const std::string& s) {
             return replaced(replaced(s, c1, "Star  2" + c2.substr(7)), c2, "Star  3" + c1.substr(7));
         },
         "V1234Cyg",
         "C2 10.900"},
        {"a comparison star's magnitude changed",
         {DialogStep::ok()},
         [&](const std::string& s) { return replaced(s, "C1  10.500", "C1  10.600"); },
         "V1234Cyg",
         "10.600"},
        {"the check star renamed",
         {DialogStep::ok()},
         [&](const std::string& s) { return replaced(s, "Check1", "Check2"); },
         "V1234Cyg",
         "Check2"},
        {"the variable's name typed in the dialog",
         {DialogStep::setText(1158, "V1234_Cyg"), DialogStep::ok()},
         [](const std::string& s) { return s; },
         "V1234_Cyg",
         nullptr},
        {"a comparison star's name typed in the dialog",
         {DialogStep::setText(1160, "GSC1234"), DialogStep::ok()},
         [](const std::string& s) { return s; },
         "V1234Cyg",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string night = folder.path() + "night/";
        std::filesystem::remove_all(night);
        view().m_bContinue = 0;
        WriteSeries(3, night);
        Open(night + "V1234Cyg_001.fit");
        host.answerDialog(151, c.firstSettings);
        host.answerDialog(153, {DialogStep::click(1120)});
        host.answerDialog(153, {DialogStep::click(1124)}); // Series BREAK on the second picture
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        const std::string result = ResultOf(night, c.variable);
        const std::string before = platform::readWholeFile(result).value_or("");
        ASSERT_EQ(RowPictures(result).size(), 1u);

        const std::string settings = c.edit(testing_support::kSeriesSettings);
        platform::writeWholeFile(night + "settings_V1234Cyg.txt", settings);
        host.answerDialog(151, {DialogStep::ok()});
        if (c.refusal != nullptr) {
            host.answerMessage(c.refusal, "Kann Serie nicht fortsetzen:", IDOK);
        } else {
            host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
            host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
        }
        ASSERT_TRUE(app.routeCommand(kContinueSeries));
        host.verifyDone();
        if (c.refusal != nullptr) {
            EXPECT_EQ(platform::readWholeFile(result).value_or(""), before);
        } else {
            EXPECT_EQ(RowPictures(result),
                      (std::vector<std::string>{"V1234Cyg_001.fit", "V1234Cyg_002.fit", "V1234Cyg_003.fit"}));
            EXPECT_EQ(Blocks(result), 1);
            EXPECT_EQ(StarLines(result)[0], "0 60 111 " + c.variable);
        }
        EXPECT_EQ(platform::readWholeFile(night + "settings_V1234Cyg.txt"), settings);
    }
}

// Stars clicked in night A's picture for a capture that took no picture (Abbrechen in the settings, or Series
// BREAK on the first picture) are not night B's stars: B's capture runs from B's own settings file and leaves it
// as it is.
TEST_F(SeriesSecondNight, ClicksOfACaptureThatTookNoPictureStayInTheirNight) {
    struct Case {
        const char* name;
        std::function<void()> capture; // the capture of night A, scripted and run
    };
    const Case cases[] = {
        {"Abbrechen in the settings",
         [this] {
             host.answerDialog(151, {DialogStep::cancel()});
             ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
         }},
        {"Series BREAK on the first picture",
         [this] {
             host.answerDialog(151, {DialogStep::ok()});
             host.answerDialog(153, {DialogStep::click(1124)});
             ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.path() + "a/");
        std::filesystem::remove_all(folder.path() + "b/");
        const std::string a = WriteSeries(2, folder.path() + "a/");
        Open(a + "V1234Cyg_001.fit");
        ASSERT_TRUE(app.routeCommand(kResetSelectedStars));
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{60, 50}, {130, 45}, {90, 110}, {150, 120}})
            Click(x, y);
        c.capture();
        host.verifyDone();

        const std::string b = WriteSeries(1, folder.path() + "b/");
        std::string settings = SettingsOf("NightB");
        settings.replace(settings.find("  60   50"), 9, "  63   53");
        platform::writeWholeFile(b + "settings_V1234Cyg.txt", settings);
        Open(b + "V1234Cyg_001.fit");
        AutoRun();
        host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        EXPECT_EQ(platform::readWholeFile(b + "settings_V1234Cyg.txt"), settings);
        const std::vector<std::string> stars = StarLines(ResultOf(b, "NightB"));
        ASSERT_EQ(stars.size(), 4u);
        EXPECT_EQ(stars[0], "0 63 108 NightB");
    }
}

// Weiter after a capture that wrote no row (Series BREAK on its first picture): there is no block to continue,
// so night B's capture of another variable is a series of its own, in B's folder; night A's folder gets
// nothing.
TEST_F(SeriesSecondNight, WeiterWithNoBlockToContinueWritesWhereANewSeriesWould) {
    const std::string a = WriteSeries(3, folder.path() + "a/");
    Open(a + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    ASSERT_FALSE(platform::fileExists(ResultOf(a)));

    const std::string b = WriteSeries(2, folder.path() + "b/");
    platform::writeWholeFile(b + "settings_V1234Cyg.txt", SettingsOf("NightBVar"));
    Open(b + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kContinueSeries));
    host.verifyDone();
    EXPECT_FALSE(platform::fileExists(ResultOf(a)));
    EXPECT_FALSE(platform::fileExists(ResultOf(a, "NightBVar")));
    EXPECT_EQ(RowPictures(ResultOf(b, "NightBVar")),
              (std::vector<std::string>{"V1234Cyg_001.fit", "V1234Cyg_002.fit"}));
    EXPECT_EQ(Blocks(ResultOf(b, "NightBVar")), 1);
}

// A stopped list series goes on with its own pictures: Weiter on another night's picture is refused and writes
// nothing, the list stays ready; Weiter on a later picture of the list goes on with the list's next picture, so
// the rows keep the order of the list.
TEST_F(SeriesSecondNight, AStoppedListGoesOnOnlyWithItsOwnPicturesInTheirOrder) {
    const std::string a = WriteListSeries({"Va_a.fit", "Va_b.fit", "Va_c.fit", "Va_d.fit"}, folder.path() + "a/");
    Open(a + "Va_a.fit");
    host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
    host.answerDialog(151, {DialogStep::setText(1137, "Va"), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.atPump(host.pumpCount() + 2, [this] { app.keyPress('K', 0, 'k'); });
    host.answerMessage("Anzahl Bilder = 2", "Serie wird unterbrochen", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    const std::string before = platform::readWholeFile(ResultOf(a)).value_or("");
    ASSERT_EQ(RowPictures(ResultOf(a)), (std::vector<std::string>{"Va_a.fit", "Va_b.fit"}));

    const std::string b = WriteListSeries({"Vb_a.fit", "Vb_b.fit"}, folder.path() + "b/");
    std::string settings = testing_support::kSeriesSettings;
    settings.replace(settings.find("R= 5"), 4, "R= 7");
    platform::writeWholeFile(b + "settings_V1234Cyg.txt", settings);
    Open(b + "Vb_a.fit");
    host.answerDialog(151, {DialogStep::ok()});
    host.answerMessage("Vb_a.fit", "Kann Serie nicht fortsetzen:", IDOK);
    ASSERT_TRUE(app.routeCommand(kContinueSeries));
    host.verifyDone();
    EXPECT_EQ(platform::readWholeFile(ResultOf(a)).value_or(""), before);
    EXPECT_FALSE(platform::fileExists(ResultOf(b)));
    EXPECT_EQ(view().m_bStopSeries, 1);

    Open(a + "Va_d.fit");
    host.answerDialog(
        151, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.itemText(1126), "5"); }), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::run([](platform::Dialog& d) {
                                EXPECT_EQ(platform::fileNameOf(d.itemText(1110)), "Va_c.fit");
                            }),
                            DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("Anzahl Bilder = 2", "Serie Beendet", IDOK);
    ASSERT_TRUE(app.routeCommand(kContinueSeries));
    host.verifyDone();
    EXPECT_EQ(RowPictures(ResultOf(a)), (std::vector<std::string>{"Va_a.fit", "Va_b.fit", "Va_c.fit", "Va_d.fit"}));
    EXPECT_EQ(Blocks(ResultOf(a)), 1);
}

// "Open starFiles" with no settings file taken (the file dialog cancelled, or the copy failed) changes nothing:
// the settings are shown again as they were typed, and their Abbrechen ends the capture before any picture;
// the night's result file and settings file stay as they were.
TEST_F(SeriesSecondNight, OpenStarFilesWithNothingTakenShowsTheSettingsAgain) {
    const std::string night = WriteSeries(1, folder.path() + "night/");
    Open(night + "V1234Cyg_001.fit");
    AutoRun();
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    const std::string before = platform::readWholeFile(ResultOf(night)).value_or("");
    ASSERT_EQ(RowPictures(ResultOf(night)).size(), 1u);
    const std::string gone = folder.path() + "starFiles/settings_gone.txt";

    const struct {
        const char* name;
        std::vector<std::string> chosen;
        bool copyFails;
    } cases[] = {{"the file dialog cancelled", {}, false}, {"the copy failed", {gone}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t dialogsBefore = host.dialogsRun().size();
        host.answerDialog(151, {DialogStep::setText(1126, "7"), DialogStep::setText(1158, "TypedVar"),
                                DialogStep::click(1192), DialogStep::click(1202)});
        host.answerMessage("wird im SerienVerzeichnis gelöscht", "Open starFiles?", IDYES);
        host.answerFileDialog(c.chosen);
        if (c.copyFails) host.answerMessage("Copy fehlgeschlagen", IDOK);
        host.answerDialog(151, {DialogStep::run([](platform::Dialog& d) {
                                    EXPECT_EQ(d.itemText(1126), "7");
                                    EXPECT_EQ(d.itemText(1158), "TypedVar");
                                    EXPECT_EQ(d.isChecked(1192), 1);
                                }),
                                DialogStep::cancel()});
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        EXPECT_EQ(
            std::vector<int>(host.dialogsRun().begin() + static_cast<long>(dialogsBefore), host.dialogsRun().end()),
            (std::vector<int>{151, 151}));
        EXPECT_EQ(platform::readWholeFile(ResultOf(night)).value_or(""), before);
        EXPECT_EQ(platform::readWholeFile(night + "settings_V1234Cyg.txt"), testing_support::kSeriesSettings);
    }
}

} // namespace
