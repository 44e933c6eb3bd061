// The series capture through its commands, as a user drives it: a generated night of FITS pictures, the
// settings file naming the stars, the capture to its end, the result file and the start of orvane. With
// SERIES_ROUNDTRIP_DIR set, the night lies there and the argument orvane got is kept for orvane's side of the
// round trip (tests/exchange).

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/picture/series_files.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/series_capture_window.h"

using namespace brelmo;

namespace {

using platform::copyText;
using platform::DialogStep;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using testing_support::kSeriesPictures;

class SeriesCapture : public testing_support::SeriesCaptureWindow {};

TEST_F(SeriesCapture, ThirtyPicturesGiveThirtyCleanRowsAndStartOrvane) {
    const char* handOff = std::getenv("SERIES_ROUNDTRIP_DIR");
    const std::string night = handOff ? std::string(handOff) + "/" : folder.path() + "night/";
    std::filesystem::remove_all(night);
    WriteSeries(kSeriesPictures, night);
    platform::writeWholeFile(folder.file("orvane"), ""); // the program folder holds orvane
    Open(night + "V1234Cyg_001.fit");

    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)}); // AUTO RUN, USE
    // Counting runs into _031 and beyond: the first misses beep, the fifth asks.
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();

    const std::string result = night + "Result_V1234Cyg_2024-03-05.txt";
    EXPECT_EQ(Rows(result), std::make_pair(kSeriesPictures, kSeriesPictures));
    ASSERT_EQ(host.processes().size(), 1u);
    const platform::ProcessRequest& start = host.processes()[0];
    EXPECT_EQ(start.program, folder.file("orvane"));
    ASSERT_EQ(start.arguments, std::vector<std::string>{" " + result + " "});
    EXPECT_FALSE(start.wait);
    if (handOff) platform::writeWholeFile(night + "argument.txt", start.arguments[0]);
}

// A list series: the list built from the file times, "ende" inside a name read as a name, a break that keeps
// the list open, and the capture that resumes behind the last picture into the same block.
TEST_F(SeriesCapture, ListSeriesBreaksAndResumes) {
    platform::writeWholeFile(folder.file("orvane"), "");
    const std::string night =
        WriteListSeries({"Vende_a.fit", "Vende_b.fit", "Vende_c.fit", "Vende_d.fit"}, folder.path() + "list/");
    Open(night + "Vende_a.fit");

    host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
    host.answerDialog(151, {DialogStep::setText(1137, "Vende"), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1120)}); // a: USE
    host.answerDialog(153, {DialogStep::click(1177)}); // b: ListingSeries BREAK
    host.answerMessage("Anzahl Bilder = 2", "Serie wird unterbrochen", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    const std::string result = night + "Result_V1234Cyg_2024-03-05.txt";
    EXPECT_EQ(Rows(result).first, 1);
    EXPECT_EQ(view().m_bStopSeries, 1);
    EXPECT_EQ(OrvaneStarts(), 0);
    ASSERT_EQ(host.processes().size(), 1u); // the list shown for editing, waited for
    EXPECT_TRUE(host.processes()[0].wait);
    EXPECT_STREQ(view().m_szFileName, (night + "Vende_b.fit").c_str());

    // Resumed: continue preset, the picture of the break measured again, then the rest of the list.
    host.answerDialog(
        151, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.isChecked(1147), 1); }), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("Anzahl Bilder = 3", "Serie Beendet", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(Rows(result), std::make_pair(4, 4));
    EXPECT_EQ(Blocks(result), 1);
    EXPECT_EQ(view().m_bStopSeries, 0);
    EXPECT_EQ(OrvaneStarts(), 1);
}

// Night B's list cannot be built: its capture ends before any picture, with the reason, and never runs
// night A's list.
TEST_F(SeriesCapture, AListThatCannotBeBuiltEndsThePreparationInsteadOfRunningTheLastOne) {
    platform::writeWholeFile(folder.file("orvane"), "");
    const std::string nightA = WriteListSeries({"Va_a.fit", "Va_b.fit"}, folder.path() + "a/");
    Open(nightA + "Va_a.fit");
    host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
    host.answerDialog(151, {DialogStep::setText(1137, "Va"), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("Anzahl Bilder = 2", "Serie Beendet", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    ASSERT_EQ(Rows(nightA + "Result_V1234Cyg_2024-03-05.txt").first, 2);

    struct Case {
        const char* name;
        const char* search;
        bool listIsAFolder;
        std::string text, caption; // of the message that says why
    };
    const std::string nightB = WriteListSeries({"Vb_a.fit", "Vb_b.fit"}, folder.path() + "b/");
    const Case cases[] = {
        {"nothing matches", "Vx", false, "Vx\nSuche in: " + nightB, "Kein File mit diesen Kriterien gefunden!"},
        {"the list's name is a folder", "Vb", true, nightB + "ListFile.txt\n", "Kann File nicht öffnen:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.listIsAFolder) std::filesystem::create_directory(nightB + "ListFile.txt");
        Open(nightB + "Vb_a.fit");
        host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
        host.answerDialog(151, {DialogStep::setText(1137, c.search), DialogStep::ok()});
        host.answerMessage(c.text, c.caption, IDOK);
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        EXPECT_FALSE(std::filesystem::exists(nightB + "Result_V1234Cyg_2024-03-05.txt"));
        EXPECT_EQ(view().m_strListFile, "");
    }
    EXPECT_EQ(OrvaneStarts(), 1);
}

// A result row that cannot be written (a full disk): the result file keeps its old bytes, the user is told
// once with the cause, and the series stops at that picture.
TEST_F(SeriesCapture, ARowThatCannotBeWrittenLeavesTheOldFileAndStopsTheSeries) {
    const std::string night = WriteSeries(3, folder.path() + "night/");
    const std::string result = night + "Result_V1234Cyg_2024-03-05.txt";
    const std::string old = "RESULT6.TXT of an earlier capture\r\n'2024-03-05T19:00:00'       500  E0  x.fit\r\n";
    struct Case {
        const char* name;
        std::vector<DialogStep> settings;
    };
    const Case cases[] = {
        {"a new file replaces the old one", {DialogStep::ok()}},
        {"a block appended to the old file", {DialogStep::click(1141), DialogStep::ok()}}, // "delete result.txt" off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::writeWholeFile(result, old);
        Open(night + "V1234Cyg_001.fit");
        host.answerDialog(151, c.settings);
        host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
        host.answerMessage("Result.txt konnte nicht beschrieben werden", "ERROR4711", IDOK);
        {
            testing_support::FileSizeLimit fullDisk(old.size() + 40);
            ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        }
        host.verifyDone();
        EXPECT_EQ(*platform::readWholeFile(result), old);
        const std::string& told = host.messages().back().text;
        EXPECT_NE(told.find(platform::describeError(EFBIG)), std::string::npos) << told;
        EXPECT_EQ(view().m_nSeriesPicture, 0);
        EXPECT_STREQ(view().m_szFileName, (night + "V1234Cyg_001.fit").c_str());
    }
    EXPECT_EQ(OrvaneStarts(), 0);
}

// A picture in which a selected star could not be measured (its position lies beyond the picture) gets no row,
// even when the user takes it: the star's zeros would stand in the file as a measurement, which orvane then
// leaves out without a word. The user is told which star and picture; the pictures measured in full keep theirs.
TEST_F(SeriesCapture, APictureWithAStarThatCouldNotBeMeasuredGetsNoRow) {
    platform::writeWholeFile(folder.file("orvane"), "");
    const std::string night = WriteSeries(2, folder.path() + "night/");
    // The second picture is cut on the right: star 3 (C2, x 150) lies too near its edge to be measured.
    std::mt19937 random(3);
    platform::writeWholeFile(night + "V1234Cyg_002.fit",
                             testing_support::FieldPicture(160, testing_support::kSeriesHeight,
                                                           testing_support::Field(1), "2024-03-05T20:05:07", random));
    Open(night + "V1234Cyg_001.fit");
    AutoRun();
    host.answerMessage("YES = n", "Sternposition zu nahe am Max-Rand", IDNO);
    host.answerMessage("Alignment Fehler", "Info", IDOK);
    host.answerMessage("YES = n", "Sternposition zu nahe am Max-Rand", IDNO);
    host.answerMessage("Fehler bei Sternsuche", "ABBRUCH", IDOK);
    host.answerDialog(153, {DialogStep::click(1120)}); // USE
    host.answerMessage("Stern 3 (C2)", "Keine Zeile", IDOK);
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();

    const std::string result = ResultOf(night);
    EXPECT_EQ(Rows(result), std::make_pair(1, 1));
    EXPECT_EQ(RowPictures(result), std::vector<std::string>{"V1234Cyg_001.fit"});
    const auto told = std::find_if(host.messages().begin(), host.messages().end(),
                                   [](const auto& m) { return m.caption.find("Keine Zeile") != std::string::npos; });
    ASSERT_NE(told, host.messages().end());
    EXPECT_NE(told->text.find("V1234Cyg_002.fit"), std::string::npos) << told->text;
}

// The last number a counted series can reach ends it with a message that names the last picture.
TEST_F(SeriesCapture, ACountedSeriesEndsAtNumber999WithAMessage) {
    platform::writeWholeFile(folder.file("orvane"), "");
    const std::string night = WriteSeries(2, folder.path() + "night/", 998);
    Open(night + "V1234Cyg_998.fit");
    AutoRun();
    host.answerMessage("Anzahl Bilder = 2\nLetzte Bildnummer erreicht: " + night + "V1234Cyg_999.fit", "Serie Beendet",
                       IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(Rows(night + "Result_V1234Cyg_2024-03-05.txt").first, 2);
    EXPECT_EQ(OrvaneStarts(), 1);
}

// A list longer than a series may be stops after the most pictures with the count right, and a capture
// resumes behind the last picture measured.
TEST_F(SeriesCapture, AListLongerThanTheLimitStopsThereAndResumes) {
    platform::writeWholeFile(folder.file("orvane"), "");
    // One small picture of one star, listed 1002 times under as many names.
    const std::string night = folder.path() + "long/";
    std::filesystem::create_directories(night);
    std::mt19937 random(3);
    const std::string first = night + "L0000.fit";
    platform::writeWholeFile(first,
                             testing_support::FieldPicture(48, 40, {{24, 20, 60000}}, "2024-03-05T20:00:00", random));
    for (int k = 1; k < 1002; ++k) std::filesystem::create_hard_link(first, night + platform::format("L%04d.fit", k));
    platform::writeWholeFile(night + "settings_L.txt", "SETTINGS\r\nR= 5 \r\nU= 10 \r\nS= 15 \r\nRpos= 2 \r\n"
                                                       "DIST_NSOW= 4   1 1 1 1 \r\nStar  0    24   20   L  33.333  "
                                                       "33.333 33.333\r\n");
    const std::string result = night + "Result_L_2024-03-05.txt";
    Open(first);
    host.answerDialog(151, {DialogStep::click(1154), DialogStep::setText(1137, "L"), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1140), DialogStep::click(1139), DialogStep::click(1120)}); // no DISPLAY
    host.answerMessage("Anzahl Bilder = 1000\nHöchstzahl von 1000 Bildern einer Serie erreicht.\nZuletzt gemessen: " +
                           night + "L0999.fit\nWeiter ab: " + night + "L1000.fit",
                       "Serie wird unterbrochen", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(Rows(result).first, 1000);
    EXPECT_EQ(view().m_bStopSeries, 1);
    EXPECT_EQ(OrvaneStarts(), 0);

    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1140), DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("Anzahl Bilder = 2", "Serie Beendet", IDOK);
    ASSERT_TRUE(app.routeCommand(kContinueSeries));
    host.verifyDone();
    EXPECT_EQ(Rows(result), std::make_pair(1002, 1002));
    EXPECT_EQ(Blocks(result), 1);
    const std::string text = *platform::readWholeFile(result);
    EXPECT_NE(text.find("L0999.fit\r\n'2024-03-05T20:00:00'"), std::string::npos);
    EXPECT_EQ(text.find("L1000.fit"), text.rfind("L1000.fit"));
    EXPECT_EQ(OrvaneStarts(), 1);
}

// The wide search on the first picture, asked for with "once again" or taking effect on the next picture
// after "not accept", starts from where the stars were measured, not from the corner of the picture.
TEST_F(SeriesCapture, TheWideSearchOnTheFirstPictureStartsFromItsStars) {
    const std::string night = WriteSeries(2, folder.path() + "night/");
    struct Case {
        const char* name;
        int button;
        int picture; // the picture the second dialog asks about
    };
    for (const Case& c : {Case{"once again", 1172, 0}, Case{"not accept", 1121, 1}}) {
        SCOPED_TRACE(c.name);
        Open(night + "V1234Cyg_001.fit");
        host.answerDialog(151, {DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(1144), DialogStep::click(c.button)}); // WIDESEARCH (sfift)
        host.answerDialog(153, {DialogStep::run([&](platform::Dialog&) {
                                    const auto field = testing_support::Field(c.picture);
                                    for (int k = 0; k < 4; ++k) {
                                        EXPECT_NEAR(view().m_aSelStars[k].x, field[k].x, 1.5) << k;
                                        EXPECT_NEAR(view().m_aSelStars[k].y, field[k].y, 1.5) << k;
                                    }
                                }),
                                DialogStep::click(1124)}); // Series BREAK
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        EXPECT_EQ(view().m_nSeriesPicture, c.picture);
    }
}

// "Fotometrie" starts the capture with the selected stars' names and magnitudes anew; "Weiter" continues it,
// in help mode too.
TEST_F(SeriesCapture, TheToolbarButtonsStartAndContinueTheCapture) {
    const std::string night = WriteSeries(3, folder.path() + "night/");
    const std::string result = night + "Result_V1234Cyg_2024-03-05.txt";
    Open(night + "V1234Cyg_001.fit");
    copyText(view().m_aSelStars[7].szName, sizeof view().m_aSelStars[7].szName, "Old7");
    view().m_aSelStars[7].fMag1 = 9.5f;
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1124)}); // Series BREAK on the first picture
    ASSERT_TRUE(app.routeCommand(kStartPhotometry));
    host.verifyDone();
    EXPECT_STREQ(view().m_aSelStars[7].szName, "SternN");
    EXPECT_FLOAT_EQ(view().m_aSelStars[7].fMag1, kNoMagnitude);
    EXPECT_EQ(view().m_nSelStars, 4);

    view().m_bHelpMode = 1;
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1120)});
    host.answerDialog(153, {DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kContinueSeries));
    host.verifyDone();
    EXPECT_EQ(view().m_bContinue, 1);
    EXPECT_EQ(Rows(result).first, 1);
    EXPECT_EQ(view().m_bHelpMode, 1);
}

// orvane starts once per window: not again at a second capture, not in continue mode.
TEST_F(SeriesCapture, OrvaneStartsOncePerWindow) {
    platform::writeWholeFile(folder.file("orvane"), "");
    const std::string night = folder.path() + "night/";
    WriteSeries(6, night);
    const std::string result = night + "Result_V1234Cyg_2024-03-05.txt";
    Open(night + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.atPump(3, [this] { app.mouseInput(view(), platform::MouseInput::LButtonDown, 0, {300, -300}); });
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    EXPECT_EQ(Rows(result).first, 3);
    EXPECT_EQ(OrvaneStarts(), 1);

    // Captured again from the picture where it stopped: a new file of the rest, no second start.
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(Rows(result).first, 4);
    EXPECT_EQ(Blocks(result), 1);
    EXPECT_EQ(OrvaneStarts(), 1);

    // Continue mode does not start orvane, even in a window that has not started it; from a picture that has its
    // row already it writes no row a second time.
    view().m_bCurveProgramStarted = 0;
    Open(night + "V1234Cyg_005.fit");
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.isChecked(1145), 0); }),
                            DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurveContinue));
    host.verifyDone();
    EXPECT_EQ(RowPictures(result), (std::vector<std::string>{"V1234Cyg_003.fit", "V1234Cyg_004.fit", "V1234Cyg_005.fit",
                                                             "V1234Cyg_006.fit"}));
    EXPECT_EQ(Blocks(result), 1);
    EXPECT_EQ(OrvaneStarts(), 0 + 1);
}

// SAVEPOS writes the clicked positions into the settings file; a check that fails leaves the file as it was.
TEST_F(SeriesCapture, ClickedStarsAreSavedOnlyWhenTheyPassTheChecks) {
    platform::writeWholeFile(folder.file("orvane"), "");
    const std::string night = folder.path() + "night/";
    WriteSeries(1, night);
    const std::string settings = night + "settings_V1234Cyg.txt";
    const auto click = [this](std::vector<std::pair<int, int>> stars) {
        CBrelmoView& v = view();
        v.m_nSelStarsClicked = static_cast<int>(stars.size());
        for (std::size_t i = 0; i < stars.size(); ++i) {
            v.m_anSelMasterX[i] = stars[i].first;
            v.m_anSelMasterY[i] = stars[i].second;
        }
    };

    // A clicked star too near the edge: the star lines are shown, nothing is written, no capture.
    Open(night + "V1234Cyg_001.fit");
    click({{61, 50}, {5, 45}});
    host.answerDialog(
        151, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.isChecked(1132), 1); }), DialogStep::ok()});
    host.answerMessage("Star  1     5   45", "Kein Stern selektiert oder Fehler in Koordinaten:", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(*platform::readWholeFile(settings), testing_support::kSeriesSettings);

    // SAVE POS ticked by hand with no star clicked.
    click({});
    view().m_anSelMasterX[0] = 0;
    host.answerDialog(151, {DialogStep::click(1132), DialogStep::ok()});
    host.answerMessage("SAVEPOS ist falsch, es sind keine Sterne angeklickt", "Abbruch:", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(*platform::readWholeFile(settings), testing_support::kSeriesSettings);

    // Two stars clicked: they are saved with the names read, the file reads back with their positions.
    click({{61, 51}, {131, 44}});
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1124)}); // Series BREAK after the first picture
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    SeriesSettings read{};
    brelmo::SettingsFileStars readStars;
    std::vector<brelmo::SeriesNotice> notices;
    brelmo::ParseSeriesSettings(*platform::readWholeFile(settings), read, readStars, notices);
    EXPECT_TRUE(read.m_bSavePos);
    EXPECT_EQ(readStars.starLines, 2);
    EXPECT_EQ(readStars.stars[0].x, 61);
    EXPECT_EQ(readStars.stars[1].y, 44);
    EXPECT_STREQ(readStars.stars[1].name, "Check1");
    EXPECT_STREQ(read.m_szCheckStar, "112");
    EXPECT_EQ(read.m_nR, 5);
    EXPECT_FALSE(std::filesystem::exists(settings + ".part"));
}

// Refusals before the series, and the per-picture dialog's settings call and radius step in the middle of it.
TEST_F(SeriesCapture, RefusalsAndChangesInTheMiddleOfASeries) {
    platform::writeWholeFile(folder.file("orvane"), "");
    // No picture loaded.
    host.answerMessage("Problem mit Pathname, wahrscheinlich undefiniert", "Abbruch:", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();

    // A settings file without Star lines and no star clicked: nothing to measure.
    const std::string night = folder.path() + "night/";
    WriteSeries(3, night);
    const std::string settings = night + "settings_V1234Cyg.txt";
    platform::writeWholeFile(settings, "SETTINGS\r\nR= 5\r\nU= 10\r\n");
    Open(night + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::ok()});
    host.answerMessage("", "Kein Stern selektiert oder Fehler in Koordinaten:", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_FALSE(std::filesystem::exists(night + "Result_V1234Cyg_2024-03-05.txt"));

    // "Call Settings" and R+ on the first picture: the settings are read again (R set to 9 there), the stars
    // stay, R grows by one and the picture is measured again.
    platform::writeWholeFile(settings, testing_support::kSeriesSettings);
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1142), DialogStep::click(1199)});
    host.answerDialog(151, {DialogStep::setText(1126, "9"), DialogStep::ok()}); // the settings call
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    for (int k = 1; k <= 3; ++k)
        host.answerMessage(platform::format("Stern 0 (V1234Cyg) konnte in diesem Bild nicht gemessen werden.\nDas "
                                            "Bild bekommt keine Zeile in der Ergebnisdatei:\n%sV1234Cyg_%03d.fit",
                                            night.c_str(), k),
                           "Keine Zeile geschrieben", IDOK);
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(view().m_nSelStars, 4);
    EXPECT_EQ(view().m_nR, 10);
    EXPECT_EQ(view().m_nRSettings, 10);
    // R 10 with U 10 leaves no ring: no star is measured (nothing is divided by 0), so no picture gets a row of
    // zeros; each picture says so, and a capture without a row leaves no result file.
    EXPECT_FALSE(std::filesystem::exists(night + "Result_V1234Cyg_2024-03-05.txt"));
}

// "Call Settings" in the middle of a series: its dialog taken with OK sets the radii, a wide search ticked with it
// stays on; the dialog cancelled changes nothing.
TEST_F(SeriesCapture, CallSettingsTakesItsDialogOnlyOnOk) {
    platform::writeWholeFile(folder.file("orvane"), "");
    const std::string night = folder.path() + "night/";
    WriteSeries(1, night);
    Open(night + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::ok()});
    // WIDESEARCH (sfift), "Call Settings", "once again"; R typed 7 in the settings.
    host.answerDialog(153, {DialogStep::click(1144), DialogStep::click(1142), DialogStep::click(1172)});
    host.answerDialog(151, {DialogStep::setText(1126, "7"), DialogStep::ok()});
    const auto taken = [this](platform::Dialog&) {
        EXPECT_EQ(view().m_nR, 7);
        EXPECT_EQ(view().m_nApertureRadius, 7);
        EXPECT_EQ(view().m_bWideSearch, 1);
    };
    host.answerDialog(153, {DialogStep::run(taken), DialogStep::click(1142), DialogStep::click(1172)});
    host.answerDialog(151, {DialogStep::cancel()});
    host.answerDialog(153, {DialogStep::run(taken), DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
}

// "Call Settings" shows and edits the settings file the series runs with, wherever the picture in hand lies and
// whether or not that file can still be read: a list series over the sub-folders on a picture of a folder without
// a settings file, and a series whose settings file was taken away, both keep their radii, stars and file.
TEST_F(SeriesCapture, CallSettingsShowsTheSettingsTheSeriesRunsWith) {
    platform::writeWholeFile(folder.file("orvane"), "");
    const struct {
        const char* name;
        bool fileGone; // the series' settings file is taken away before "Call Settings"
    } cases[] = {{"a picture of another sub-folder", false}, {"the settings file taken away", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string parent = folder.path() + (c.fileGone ? "gone/" : "sub/");
        const std::string n1 = WriteListSeries({"Vb_a.fit"}, parent + "n1/");
        const std::string n2 = WriteListSeries({"Vb_b.fit"}, parent + "n2/");
        std::filesystem::remove(n2 + "settings_V1234Cyg.txt");
        std::filesystem::last_write_time(n2 + "Vb_b.fit",
                                         std::filesystem::last_write_time(n1 + "Vb_a.fit") + std::chrono::minutes(5));
        const std::string settings = n1 + "settings_V1234Cyg.txt";
        view().m_bListSubfolders = 0; // the check box below turns it on
        Open(n1 + "Vb_a.fit");
        host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
        host.answerDialog(151, {DialogStep::setText(1137, "Vb"), DialogStep::click(1155), DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(1120)});
        host.answerDialog(153, {DialogStep::run([&](platform::Dialog& d) {
                                    ASSERT_EQ(d.itemText(1110), n2 + "Vb_b.fit");
                                    if (c.fileGone) std::filesystem::remove(settings);
                                }),
                                DialogStep::click(1142), DialogStep::click(1172)});
        host.answerDialog(151, {DialogStep::run([&](platform::Dialog& d) {
                                    EXPECT_EQ(d.itemText(1126), "5");
                                    EXPECT_EQ(d.itemText(1084), "10");
                                    EXPECT_EQ(d.itemText(1085), "15");
                                    EXPECT_EQ(d.itemText(1164), "112");
                                    EXPECT_EQ(d.itemText(1110), settings);
                                }),
                                DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(1120)});
        host.answerMessage("Anzahl Bilder = 2", "Serie Beendet", IDOK);
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        EXPECT_EQ(view().m_nR, 5);
        EXPECT_EQ(view().m_nU, 10);
        EXPECT_STREQ(view().m_szSettingsFile, settings.c_str());
        EXPECT_EQ(view().m_nSelStars, 4);
        EXPECT_EQ(RowPictures(ResultOf(n1)), (std::vector<std::string>{"Vb_a.fit", "Vb_b.fit"}));
        EXPECT_EQ(Blocks(ResultOf(n1)), 1);
        EXPECT_TRUE(platform::findFiles(n2, "settings*").empty());
    }
}

// "ListingSeries  BREAK" in a counted series has no effect: the same picture is asked about again.
TEST_F(SeriesCapture, ListingSeriesBreakInACountedSeriesAsksAgain) {
    platform::writeWholeFile(folder.file("orvane"), "");
    const std::string night = folder.path() + "night/";
    WriteSeries(2, night);
    Open(night + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1177)});
    host.answerMessage("Funktioniert nur bei Datei-Listen Serie", "Keine Wirkung:", IDOK);
    host.answerDialog(
        153, {DialogStep::run([&](platform::Dialog& d) { EXPECT_EQ(d.itemText(1110), night + "V1234Cyg_001.fit"); }),
              DialogStep::click(1120)});
    host.answerDialog(153, {DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(RowPictures(ResultOf(night)), std::vector<std::string>{"V1234Cyg_001.fit"});
}

// Each stop or failure ends the series with a closed result file of the pictures done.
TEST_F(SeriesCapture, StopsAndFailuresLeaveAFileOfThePicturesDone) {
    using Setup = std::function<void(const std::string& night)>;
    struct Case {
        const char* name;
        Setup setup;
        int rows;
    };
    const Case cases[] = {
        {"Space at a pump",
         [&](const std::string&) {
             AutoRun();
             host.atPump(host.pumpCount() + 4, [this] { app.keyPress(platform::VK_SPACE, 0, ' '); });
             host.answerDialog(153, {DialogStep::run([](platform::Dialog& d) {
                                         EXPECT_NE(d.itemText(1125).find("Abbruch durch Benutzer, Taste SPACE"),
                                                   std::string::npos);
                                     }),
                                     DialogStep::click(1120)});
         },
         4},
        {"a click",
         [&](const std::string&) {
             AutoRun();
             host.atPump(host.pumpCount() + 4, [this] {
                 app.mouseInput(view(), platform::MouseInput::LButtonDown, 0, {300, -300});
             });
         },
         4},
        {"a truncated picture",
         [&](const std::string& night) {
             testing_support::FitsPicture cut;
             cut.width = cut.height = 100;
             cut.cutBytes = 5000;
             platform::writeWholeFile(night + "V1234Cyg_005.fit", testing_support::fitsBytes(cut));
             AutoRun();
             host.allowUnscripted(true); // the reader's message, the misses behind the last picture
         },
         9},
        {"a gap of two numbers",
         [&](const std::string& night) {
             std::filesystem::remove(night + "V1234Cyg_004.fit");
             std::filesystem::remove(night + "V1234Cyg_005.fit");
             AutoRun();
             host.allowUnscripted(true);
         },
         8},
        {"the window closed",
         [&](const std::string&) {
             AutoRun();
             host.atPump(host.pumpCount() + 4, [this] { app.closeFrame(*app.activeFrame()); });
         },
         4},
    };
    platform::writeWholeFile(folder.file("orvane"), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string night = folder.path() + "night/";
        std::filesystem::remove_all(night);
        WriteSeries(10, night);
        Open(night + "V1234Cyg_001.fit");
        c.setup(night);
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        EXPECT_EQ(Rows(night + "Result_V1234Cyg_2024-03-05.txt"), std::make_pair(c.rows, c.rows));
        EXPECT_EQ(view().m_bCaptureRunning, 0);
        EXPECT_EQ(view().m_bStopSeries, 0); // a counted series never waits to resume
        host.allowUnscripted(false);
        host.verifyDone();
    }
    // The window whose close stopped the series is still there, and closes now.
    ASSERT_EQ(app.frames().size(), 1u);
    app.closeFrame(*app.activeFrame());
    EXPECT_TRUE(app.frames().empty());
}

// Numbers of the settings file that are not finite ("nan", "inf", beyond a float) are not taken: the sky position
// is refused as any position outside the sky, and a magnitude stays "none" in the result file's header.
TEST_F(SeriesCapture, SettingsNumbersThatAreNotFiniteAreNotTaken) {
    platform::writeWholeFile(folder.file("orvane"), "");
    const std::string night = folder.path() + "night/";
    WriteSeries(2, night);
    std::string settings = testing_support::kSeriesSettings;
    const std::string check = "Check1  11.200  12.000 10.900";
    settings.replace(settings.find(check), check.size(), "Check1  nan  inf 1e39");
    const std::string raDe = "DIST_NSOW= 4   1 1 1 1 ";
    for (const char* position : {"20 nan 38.20", "20 41.50 nan"}) {
        SCOPED_TRACE(position);
        std::filesystem::remove(night + "Result_V1234Cyg_2024-03-05.txt");
        std::string text = settings;
        text.insert(text.find(raDe) + raDe.size(), std::string("   RA_DE= ") + position);
        platform::writeWholeFile(night + "settings_V1234Cyg.txt", text);
        Open(night + "V1234Cyg_001.fit");
        host.answerMessage("sind falsch und werden gel", "RA_DE - Warnung", IDOK);
        host.answerDialog(151, {DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(1120)});
        host.answerDialog(153, {DialogStep::click(1124)}); // Series BREAK on the second picture
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        const std::string header = platform::readWholeFile(night + "Result_V1234Cyg_2024-03-05.txt").value_or("");
        EXPECT_NE(header.find("RA_DE=   0  0.00     0.00"), std::string::npos) << header;
        EXPECT_NE(header.find("Check1  33.333  33.333 33.333"), std::string::npos) << header;
    }
}

} // namespace
