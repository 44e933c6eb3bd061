// The series capture through its commands, as a user drives it: a generated night of FITS pictures, the
// settings file naming the stars, the capture to its end, the result file and the start of orvane. With
// SERIES_ROUNDTRIP_DIR set, the night lies there and the argument orvane got is kept for orvane's side of the
// round trip (tests/exchange).

#include <gtest/gtest.h>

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
#include "tests/support/brelmo_window.h"
#include "tests/support/series_field.h"

using namespace brelmo;

namespace {

using platform::DialogStep;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using testing_support::kSeriesPictures;

class SeriesCapture : public testing_support::StartedBrelmo {
protected:
    // The pictures V1234Cyg_001 .. and the settings file in a folder of their own.
    std::string WriteSeries(int count, const std::string& night) {
        std::filesystem::create_directories(night);
        std::mt19937 random(7);
        for (int k = 0; k < count; ++k)
            platform::writeWholeFile(night + platform::format("V1234Cyg_%03d.fit", k + 1),
                                     testing_support::SeriesPicture(k, random));
        platform::writeWholeFile(night + "settings_V1234Cyg.txt", testing_support::kSeriesSettings);
        return night;
    }
    // Pictures of a night that are not numbered, written a minute apart.
    std::string WriteListSeries(const std::vector<std::string>& names, const std::string& night) {
        std::filesystem::create_directories(night);
        std::mt19937 random(11);
        const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
        for (std::size_t k = 0; k < names.size(); ++k) {
            const std::string path = night + names[k];
            platform::writeWholeFile(path, testing_support::SeriesPicture(static_cast<int>(k), random));
            std::filesystem::last_write_time(path, start + std::chrono::minutes(k));
        }
        platform::writeWholeFile(night + "settings_V1234Cyg.txt", testing_support::kSeriesSettings);
        return night;
    }
    void Open(const std::string& path) {
        host.answerFileDialog({path});
        ASSERT_TRUE(app.routeCommand(kFileOpenFit));
    }
    int OrvaneStarts() const {
        int n = 0;
        for (const auto& p : host.processes()) n += p.program.find("orvane") != std::string::npos;
        return n;
    }
    // Counts the blocks (header lines) of a result file.
    static int Blocks(const std::string& path) {
        int n = 0;
        if (const auto text = platform::readWholeFile(path))
            for (std::string_view line : platform::splitLines(*text)) n += line.rfind("RESULT6.TXT", 0) == 0;
        return n;
    }
    // Rows of a result file, and the rows among them without an error mark.
    static std::pair<int, int> Rows(const std::string& path) {
        int rows = 0, clean = 0;
        if (const auto text = platform::readWholeFile(path)) {
            for (std::string_view line : platform::splitLines(*text)) {
                rows += !line.empty() && line.front() == '\'';
                clean += line.find(" E0  ") != std::string_view::npos;
            }
        }
        return {rows, clean};
    }
};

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

    // Continue mode appends rows and does not start orvane, even in a window that has not started it.
    view().m_bCurveProgramStarted = 0;
    Open(night + "V1234Cyg_005.fit");
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.isChecked(1145), 0); }),
                            DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurveContinue));
    host.verifyDone();
    EXPECT_EQ(Rows(result).first, 6);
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
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(view().m_nSelStars, 4);
    EXPECT_EQ(view().m_nR, 10);
    EXPECT_EQ(view().m_nRSettings, 10);
    // R 10 with U 10 leaves no ring: every star's nets are 0 and its row is marked, nothing is divided by 0.
    const std::string result = night + "Result_V1234Cyg_2024-03-05.txt";
    EXPECT_EQ(Rows(result), std::make_pair(3, 0));
    EXPECT_NE(platform::readWholeFile(result)->find("         0         0         0         0  E44000  "),
              std::string::npos);
}

// Each stop or failure ends the series with a closed result file of the pictures done.
TEST_F(SeriesCapture, StopsAndFailuresLeaveAFileOfThePicturesDone) {
    using Setup = std::function<void(const std::string& night)>;
    const auto autoRun = [this] {
        host.answerDialog(151, {DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    };
    struct Case {
        const char* name;
        Setup setup;
        int rows;
    };
    const Case cases[] = {
        {"Space at a pump",
         [&](const std::string&) {
             autoRun();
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
             autoRun();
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
             autoRun();
             host.allowUnscripted(true); // the reader's message, the misses behind the last picture
         },
         9},
        {"a gap of two numbers",
         [&](const std::string& night) {
             std::filesystem::remove(night + "V1234Cyg_004.fit");
             std::filesystem::remove(night + "V1234Cyg_005.fit");
             autoRun();
             host.allowUnscripted(true);
         },
         8},
        {"the window closed",
         [&](const std::string&) {
             autoRun();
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

} // namespace
