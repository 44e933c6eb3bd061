// The side roads of the series capture, each driven once as a user drives it: the per-picture dialog's repeat
// buttons, a poor picture measured again, the figure searches of the dialog on a shifted picture, a colour
// series, stars added automatically with the star list files, a missing settings file, and the settings
// file's way to and from the starFiles folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/picture/series_files.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/series_capture_window.h"

using namespace brelmo;

namespace {

using platform::DialogStep;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using testing_support::Field;
using testing_support::FieldStar;

// The series field with a margin of sky around it, so that the star search, which keeps 50 pixels from the
// picture's edges, sees all four stars.
constexpr int kMargin = 60;
constexpr int kWidth = testing_support::kSeriesWidth + 2 * kMargin;
constexpr int kHeight = testing_support::kSeriesHeight + 2 * kMargin;

std::vector<FieldStar> RoomyField(int k) {
    std::vector<FieldStar> stars = Field(k);
    for (FieldStar& s : stars) s.x += kMargin, s.y += kMargin;
    return stars;
}

// The settings file naming the field's stars, the first `count` of them.
std::string RoomySettings(int count = 4) {
    const char* names[] = {"V1234Cyg  33.333  33.333 33.333", "Check1  11.200  12.000 10.900",
                           "C1  10.500  11.000 10.100", "C2  10.900  11.400 10.500"};
    std::string text = "SETTINGS6 for Astroart4 plug-in USEPOS\r\nR= 5 \r\nU= 10 \r\nS= 15 \r\nRpos= 2 \r\n"
                       "DIST_NSOW= 4   1 1 1 1 \r\n";
    const std::vector<FieldStar> stars = RoomyField(0);
    for (int i = 0; i < count; ++i)
        text += platform::format("Star  %d  %4.0f %4.0f  %s%s\r\n", i, stars[i].x, stars[i].y, names[i],
                                 i == 1 ? "   AAVSO-checkstar= 112   Chart= X25" : "");
    return text;
}

class SeriesCapturePaths : public testing_support::SeriesCaptureWindow {
protected:
    void SetUp() override {
        SeriesCaptureWindow::SetUp();
        platform::writeWholeFile(folder.file("orvane"), "");
        view().m_nWantedStars = 4; // the star search takes the field's four stars
    }
    // Pictures V1234Cyg_001 .. of the roomy field and their settings file in a folder of their own.
    std::string WriteNight(int count, const std::string& night) {
        std::filesystem::create_directories(night);
        for (int k = 0; k < count; ++k) Rewrite(night, k, [](std::vector<FieldStar>&) {});
        platform::writeWholeFile(night + "settings_V1234Cyg.txt", RoomySettings());
        return night;
    }
    // Picture k of the night written with its stars as `change` leaves them.
    void Rewrite(const std::string& night, int k, const std::function<void(std::vector<FieldStar>&)>& change) {
        std::vector<FieldStar> stars = RoomyField(k);
        change(stars);
        std::mt19937 random(5 + k);
        platform::writeWholeFile(night + platform::format("V1234Cyg_%03d.fit", k + 1),
                                 testing_support::FieldPicture(kWidth, kHeight, stars, DateOf(k), random));
    }
    static std::string DateOf(int k) {
        const int minutes = testing_support::MinutesOf(k);
        return platform::format("2024-03-05T%02d:%02d:07", minutes / 60, minutes % 60);
    }
    // The selected stars are where the field's stars of picture k lie, moved by (dx, dy).
    void ExpectStarsOf(int k, double dx = 0, double dy = 0) {
        const std::vector<FieldStar> field = RoomyField(k);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(view().m_aSelStars[i].x, field[i].x + dx, 1.5) << i;
            EXPECT_NEAR(view().m_aSelStars[i].y, field[i].y + dy, 1.5) << i;
        }
    }
    void ClickVariableAndCheckStar() {
        const std::vector<FieldStar> field = RoomyField(0);
        CBrelmoView& v = view();
        v.m_nSelStarsClicked = 2;
        for (int i = 0; i < 2; ++i) {
            v.m_anSelMasterX[i] = static_cast<int>(field[i].x);
            v.m_anSelMasterY[i] = static_cast<int>(field[i].y);
        }
    }
    std::string result(const std::string& night) const { return night + "Result_V1234Cyg_2024-03-05.txt"; }
};

// Each repeat button measures the first picture again with its change in force.
TEST_F(SeriesCapturePaths, TheRepeatButtonsMeasureThePictureAgainWithTheirChange) {
    const std::string night = WriteNight(1, folder.path() + "night/");
    struct Case {
        const char* name;
        int button;
        std::function<void(const CBrelmoView&, platform::Dialog&)> expect; // in the dialog of the repeat
    };
    const Case cases[] = {
        {"x 2", 1207,
         [](const CBrelmoView&, platform::Dialog& d) {
             EXPECT_NE(d.itemText(1125).find("Problem Search: last.xy=120 110"), std::string::npos);
         }},
        {"R-", 1200,
         [](const CBrelmoView& v, platform::Dialog&) {
             EXPECT_EQ(v.m_nR, 4);
             EXPECT_EQ(v.m_nRSettings, 4);
             EXPECT_EQ(v.m_nApertureRadius, 4);
         }},
        {"U+", 1201,
         [](const CBrelmoView& v, platform::Dialog&) {
             EXPECT_EQ(v.m_nU, 11);
             EXPECT_EQ(v.m_nUSettings, 11);
             EXPECT_EQ(v.m_nEnvironmentRadius, 11);
         }},
        {"U-", 1202, [](const CBrelmoView& v, platform::Dialog&) { EXPECT_EQ(v.m_nU, 9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view().m_nRSettings = view().m_nUSettings = 0; // the last case's change is not read into this one
        Open(night + "V1234Cyg_001.fit");
        host.answerDialog(151, {DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(c.button)});
        host.answerDialog(
            153, {DialogStep::run([&](platform::Dialog& d) { c.expect(view(), d); }), DialogStep::click(1124)});
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        EXPECT_EQ(view().m_nSeriesPicture, 0);
    }
}

// A picture whose variable lost most of its light is measured once more in the automatic run, then the user
// is asked after "Versuch=2"; what the user accepts is written.
TEST_F(SeriesCapturePaths, APoorPictureIsMeasuredAgainThenAskedAbout) {
    const std::string night = WriteNight(3, folder.path() + "night/");
    Rewrite(night, 1, [](std::vector<FieldStar>& stars) { stars[0].flux *= 0.1; });
    Open(night + "V1234Cyg_001.fit");
    AutoRun();
    host.answerMessage("Versuch=2", IDOK);
    host.answerDialog(153, {DialogStep::run([](platform::Dialog& d) {
                                EXPECT_NE(d.itemText(1125).find("Problem Search: last.xy="), std::string::npos);
                                EXPECT_NE(d.itemText(1110).find("V1234Cyg_002.fit"), std::string::npos);
                            }),
                            DialogStep::click(1120)});
    host.answerDialog(153, {DialogStep::click(1124)}); // the third picture: asked again, Series BREAK
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(Rows(result(night)).first, 2);
    // Two measurements of the poor picture: a warning each, the second one lower.
    using Beep = platform::ScriptHost::Beep;
    const std::vector<Beep> warnings = {{2000, 50}, {1000, 50}, {2000, 50}, {400, 100}};
    const std::vector<Beep>& beeps = host.beeps();
    EXPECT_NE(std::search(beeps.begin(), beeps.end(), warnings.begin(), warnings.end()), beeps.end());
}

// A picture that gets no row (not accepted, or refused for a net count not above 0) may have drawn the stars off
// their places, onto the sky's noise or the edge of a dark patch; the next picture starts from where the last
// picture with a row had them and measures every star centred.
TEST_F(SeriesCapturePaths, APictureWithoutARowLeavesNoPlacesToTheNext) {
    const auto clouded = [](std::vector<FieldStar>& stars) {
        for (FieldStar& s : stars) s.flux *= 0.001;
    };
    // The variable gone, in a patch of sky darker than the ring around it.
    const auto darkPatch = [](std::vector<FieldStar>& stars) {
        const FieldStar variable = stars[0];
        stars[0].flux = 0;
        for (int dx = -9; dx <= 9; dx += 2)
            for (int dy = -9; dy <= 9; dy += 2)
                if (dx * dx + dy * dy <= 81) stars.push_back({variable.x + dx, variable.y + dy, -1200});
    };
    struct Case {
        const char* name;
        std::vector<int> changed; // the pictures that get no row
        std::function<void(std::vector<FieldStar>&)> change;
        std::function<void()> refuse; // the answers to those pictures
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"two clouded pictures not accepted",
         {1, 2},
         clouded,
         [this] {
             host.answerMessage("Versuch=2", IDOK);
             host.answerDialog(153, {DialogStep::click(1121)});
             host.answerDialog(153, {DialogStep::click(1121)});
         },
         {"V1234Cyg_001.fit", "V1234Cyg_004.fit"}},
        {"a picture with no net for the variable, accepted",
         {1},
         darkPatch,
         [this] {
             host.answerMessage("Versuch=2", IDOK);
             host.answerDialog(153, {DialogStep::click(1120)});
             host.answerMessage("Nettozählung", "Keine Zeile geschrieben", IDOK);
         },
         {"V1234Cyg_001.fit", "V1234Cyg_003.fit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int next = c.changed.back() + 1;
        const std::string night = WriteNight(next + 1, folder.path() + platform::format("night%d/", next));
        for (const int k : c.changed) Rewrite(night, k, c.change);
        Open(night + "V1234Cyg_001.fit");
        AutoRun();
        c.refuse();
        host.answerDialog(153,
                          {DialogStep::run([&](platform::Dialog&) { ExpectStarsOf(next); }), DialogStep::click(1120)});
        host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        EXPECT_EQ(RowPictures(result(night)), c.rows);
        EXPECT_EQ(Rows(result(night)), std::make_pair(2, 2)) << "no star measured off its centre";
    }
}

// A picture shifted beyond the re-centring box: the dialog's wide search and its triangulation each find the
// selected stars in it.
TEST_F(SeriesCapturePaths, TheDialogsFigureSearchesFindTheStarsOfAShiftedPicture) {
    const std::string night = WriteNight(2, folder.path() + "night/");
    Rewrite(night, 1, [](std::vector<FieldStar>& stars) {
        for (FieldStar& s : stars) s.x += 12, s.y += 9;
    });
    struct Case {
        const char* name;
        int check;
        std::vector<std::string> warnings; // text and caption of each message the search shows
    };
    const Case cases[] = {
        {"WIDESEARCH (sfift)", 1144, {}},
        {"WIDESEARCH (Triang)", 1195, {"AnzahlSterne wird auf 399 gesetzt", "(<10) zu gering"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(night + "V1234Cyg_001.fit");
        view().m_nPicture = -1;
        host.answerDialog(151, {DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(c.check), DialogStep::click(1120)});
        for (std::size_t i = 0; i < c.warnings.size(); i += 2)
            host.answerMessage(c.warnings[i], c.warnings[i + 1], IDOK);
        host.answerDialog(
            153, {DialogStep::run([&](platform::Dialog&) { ExpectStarsOf(1, 12, 9); }), DialogStep::click(1124)});
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        EXPECT_EQ(Rows(result(night)).first, 1);
    }
}

// A colour camera's series: the header says so and every row holds the green, blue and red nets.
TEST_F(SeriesCapturePaths, AColourSeriesWritesColourRows) {
    const std::string night = WriteNight(0, folder.path() + "colour/");
    std::mt19937 random(9);
    for (int k = 0; k < 2; ++k) {
        // Each pixel of the field as a 2 x 2 cell of a colour camera's picture, whose columns run from the right.
        const testing_support::FitsPicture grey =
            testing_support::FieldFits(kWidth, kHeight, RoomyField(k), DateOf(k), random);
        testing_support::FitsPicture colour = grey;
        colour.width = 2 * grey.width;
        colour.height = 2 * grey.height;
        colour.pixels.assign(static_cast<std::size_t>(colour.width) * colour.height, 1000);
        for (int r = 0; r < colour.height; ++r) {
            for (int c = 0; c < colour.width; ++c) {
                const int x = grey.width + 1 - c / 2;
                if (x < grey.width)
                    colour.pixels[static_cast<std::size_t>(r) * colour.width + c] =
                        grey.pixels[static_cast<std::size_t>(r / 2) * grey.width + x];
            }
        }
        colour.cards.back() = testing_support::fitsValueCard("INSTRUME", testing_support::fitsString("QHY8"));
        platform::writeWholeFile(night + platform::format("V1234Cyg_%03d.fit", k + 1),
                                 testing_support::fitsBytes(colour));
    }
    Open(night + "V1234Cyg_001.fit");
    AutoRun();
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    const std::string text = platform::readWholeFile(result(night)).value_or("");
    EXPECT_NE(text.find("Kamera Teleskop] COLOR_VBR\t\r\n"), std::string::npos) << text;
    int rows = 0;
    for (std::string_view line : platform::splitLines(text)) {
        if (line.empty() || line.front() != '\'') continue;
        ++rows;
        // Date, four green nets, the error number, four blue and four red nets and the peak of the variable.
        std::vector<std::string> words;
        std::string word;
        while (platform::scanToken(line, word)) words.push_back(word);
        ASSERT_EQ(words.size(), 15u) << line;
        EXPECT_EQ(words[5], "E0");
        for (const int i : {1, 6, 10}) EXPECT_GT(std::stoll(words[i]), 10000) << line; // the variable's nets
    }
    EXPECT_EQ(rows, 2);
}

// "add stars automatically" takes the found stars that no selected star claims; with "create a result-file"
// the master star list is written before the series and a star list after each accepted picture.
TEST_F(SeriesCapturePaths, StarsAddedAutomaticallyAndTheStarListFiles) {
    const std::string night = WriteNight(2, folder.path() + "night/");
    platform::writeWholeFile(night + "settings_V1234Cyg.txt", RoomySettings(3)); // the fourth star is not selected
    Open(night + "V1234Cyg_001.fit");
    ASSERT_TRUE(app.routeCommand(kStarsSearch));
    host.answerDialog(151, {DialogStep::setText(1190, "4"), DialogStep::click(1192), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();

    CBrelmoView& v = view();
    ASSERT_EQ(v.m_nSelStars, 4);
    EXPECT_STREQ(v.m_aSelStars[3].szName, "S03");
    ExpectStarsOf(1);
    EXPECT_NE(platform::readWholeFile(result(night)).value_or("").find("AnzahlselSterne= 4 "), std::string::npos);
    EXPECT_EQ(Rows(result(night)), std::make_pair(2, 2));
    const std::string master = platform::readWholeFile(night + "V1234Cyg_001_master.txt").value_or("");
    EXPECT_EQ(master.rfind("Sterndaten Master\r\n", 0), 0u);
    EXPECT_NE(master.find("\r\n  3\t210\t180\t            S03 "), std::string::npos) << master;
    // The "found" column names a star of the picture's own list: the second picture's list has none.
    const struct {
        const char* list;
        const char* variable;
    } lists[] = {{"V1234Cyg_001.txt", "\t    3\t        V1234Cyg "},
                 {"V1234Cyg_002.txt", "\t   -1\t        V1234Cyg "}};
    for (const auto& l : lists) {
        const std::string text = platform::readWholeFile(night + l.list).value_or("");
        EXPECT_EQ(text.rfind("Sterndaten\r\nStern Liste ", 0), 0u) << l.list;
        EXPECT_NE(text.find(" S03 \tmag="), std::string::npos) << l.list;
        EXPECT_NE(text.find(l.variable), std::string::npos) << text;
    }
}

// A star added automatically has no catalogue magnitudes: where an earlier series had a named star in its place,
// that star's magnitudes do not stay with the added one.
TEST_F(SeriesCapturePaths, AStarAddedAutomaticallyHasNoCatalogueMagnitudes) {
    const std::string night = WriteNight(1, folder.path() + "night/");
    Open(night + "V1234Cyg_001.fit");
    AutoRun();
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();

    platform::writeWholeFile(night + "settings_V1234Cyg.txt", RoomySettings(3));
    ASSERT_TRUE(app.routeCommand(kStarsSearch));
    host.answerDialog(151, {DialogStep::setText(1190, "4"), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    const std::string text = platform::readWholeFile(result(night)).value_or("");
    const std::size_t star3 = text.rfind("\r\nStar 3 ");
    ASSERT_NE(star3, std::string::npos);
    EXPECT_EQ(text.substr(star3 + 2, text.find('\r', star3 + 2) - star3 - 2),
              "Star 3  210 101 S03  33.333  33.333 33.333");
}

// Stars added automatically are named by their number only: "Weiter" in a second night goes on under the first
// night's header only where its added stars lie where the header has them, beside the variable as it is found
// in the picture; stars added elsewhere, even a few pixels away, are other stars, and the continuation is
// refused with the first night's file as it was. A night whose whole field lies a little elsewhere goes on.
TEST_F(SeriesCapturePaths, WeiterGoesOnOnlyWithTheAddedStarsOfItsHeader) {
    const struct {
        const char* name;
        double x, y;   // where night B has the star that is added
        double dx, dy; // how far night B's whole field lies from night A's
        bool continues;
    } cases[] = {{"the added star where it was", 210, 180, 0, 0, true},
                 {"another star added", 100, 200, 0, 0, false},
                 {"another star 12 pixels away", 222, 180, 0, 0, false},
                 {"the field drifted with the added star", 210, 180, 3, -3, true},
                 {"the field drifted, another star 12 pixels away", 222, 180, 3, -3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = WriteNight(2, folder.path() + c.name + "/a/");
        platform::writeWholeFile(a + "settings_V1234Cyg.txt", RoomySettings(3));
        view().m_bContinue = 0;
        Open(a + "V1234Cyg_001.fit");
        ASSERT_TRUE(app.routeCommand(kStarsSearch));
        host.answerDialog(151, {DialogStep::setText(1190, "4"), DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
        host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        const std::string before = platform::readWholeFile(result(a)).value_or("");
        ASSERT_EQ(Rows(result(a)).first, 2);

        const std::string b = folder.path() + c.name + "/b/";
        std::filesystem::create_directories(b);
        for (int k = 0; k < 2; ++k)
            Rewrite(b, k, [&c](std::vector<FieldStar>& stars) {
                stars[3] = {c.x, c.y, 70000};
                for (FieldStar& s : stars) s.x += c.dx, s.y += c.dy;
            });
        platform::writeWholeFile(b + "settings_V1234Cyg.txt", RoomySettings(3));
        Open(b + "V1234Cyg_001.fit");
        ASSERT_TRUE(app.routeCommand(kStarsSearch));
        if (c.continues) {
            AutoRun();
            host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
        } else {
            host.answerDialog(151, {DialogStep::ok()});
            host.answerMessage("S03", "Kann Serie nicht fortsetzen:", IDOK);
        }
        ASSERT_TRUE(app.routeCommand(kContinueSeries));
        host.verifyDone();
        EXPECT_STREQ(view().m_aSelStars[3].szName, "S03");
        if (c.continues)
            EXPECT_EQ(Rows(result(a)).first, 4);
        else
            EXPECT_EQ(platform::readWholeFile(result(a)).value_or(""), before);
    }
}

// Without a settings file in the picture folder: one taken from starFiles, or the settings of a new file,
// which SAVEPOS writes with the clicked stars.
TEST_F(SeriesCapturePaths, AMissingSettingsFileIsTakenFromStarFilesOrMadeNew) {
    const std::string night = WriteNight(1, folder.path() + "night/");
    std::filesystem::remove(night + "settings_V1234Cyg.txt");
    const std::string kept = folder.write("starFiles/settings_V1234Cyg.txt", RoomySettings());

    Open(night + "V1234Cyg_001.fit");
    host.answerMessage("Search the settings-file in the folder 'starFiles'", "Settings-file exist not in series folder",
                       IDYES);
    host.answerFileDialog({kept});
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(host.fileDialogs().back().initialFolder, folder.path() + "starFiles/");
    EXPECT_EQ(platform::readWholeFile(night + "settings_V1234Cyg.txt"), RoomySettings());
    EXPECT_EQ(view().m_nSelStars, 4);

    std::filesystem::remove(night + "settings_V1234Cyg.txt");
    ClickVariableAndCheckStar();
    host.answerMessage("Search the settings-file", "Settings-file exist not in series folder", IDNO);
    host.answerMessage("settings_default.txt will be created", "settings_default.txt will be created", IDOK);
    host.answerDialog(151, {DialogStep::run([](platform::Dialog& d) {
                                EXPECT_EQ(d.itemText(1126), "8");
                                EXPECT_EQ(d.itemText(1084), "16");
                                EXPECT_EQ(d.itemText(1085), "24");
                                EXPECT_EQ(d.isChecked(1132), 1); // SAVE POS: stars were clicked
                            }),
                            DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    SeriesSettings read{};
    SettingsFileStars stars;
    std::vector<SeriesNotice> notices;
    ParseSeriesSettings(platform::readWholeFile(night + "settings_2stars_V1234Cyg.txt").value_or(""), read, stars,
                        notices);
    EXPECT_EQ(read.m_nR, 8);
    EXPECT_EQ(read.m_nU, 16);
    EXPECT_EQ(stars.starLines, 2);
    EXPECT_EQ(stars.stars[1].x, 190);
}

// The settings dialog's buttons for the starFiles folder and the editor: the settings file copied there, one
// from there put in its place, and the file edited and read again before the series starts.
TEST_F(SeriesCapturePaths, SettingsFileToAndFromStarFilesAndEdited) {
    const std::string night = WriteNight(1, folder.path() + "night/");
    const std::string settings = night + "settings_V1234Cyg.txt";
    const std::string other = folder.write("starFiles/settings_Other.txt", "SETTINGS\r\nR= 6 \r\nU= 12 \r\n");
    Open(night + "V1234Cyg_001.fit");
    ClickVariableAndCheckStar(); // SAVE POS: the file is written with the clicked stars first

    host.answerDialog(151, {DialogStep::click(1153)});
    host.answerMessage("Dateiname in starFiles", "Soll dieses settingsfile in Ordner 'starFiles' aufgenommen werden?",
                       IDYES);
    host.answerFileDialog({folder.file("starFiles/settings_V1234Cyg.txt")});
    host.answerDialog(153, {DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(host.fileDialogs().back().initialName, "settings_V1234Cyg.txt");
    const auto saved = platform::readWholeFile(settings);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rfind("SETTINGS6 for Astroart4 plug-in", 0), 0u);
    EXPECT_EQ(platform::readWholeFile(folder.file("starFiles/settings_V1234Cyg.txt")), saved);

    view().m_nSelStarsClicked = 0;
    host.answerDialog(151, {DialogStep::click(1202)});
    host.answerMessage("wird im SerienVerzeichnis gelöscht", "Open starFiles?", IDYES);
    host.answerFileDialog({other});
    // The file taken is read and shown; it names no stars, so the series does not start.
    host.answerDialog(
        151, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.itemText(1126), "6"); }), DialogStep::ok()});
    host.answerMessage("Anzahl selektierter Sterne = 0", "Kein Stern selektiert oder Fehler in Koordinaten:", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(platform::readWholeFile(settings), platform::readWholeFile(other));

    host.answerDialog(151, {DialogStep::click(1152)});
    host.answerDialog(151, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.itemText(1126), "6"); }),
                            DialogStep::ok()});                                        // read again after the editor
    host.answerMessage("", "Kein Stern selektiert oder Fehler in Koordinaten:", IDOK); // the file has no Star lines
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    ASSERT_FALSE(host.processes().empty());
    EXPECT_TRUE(host.processes().back().wait);
    EXPECT_EQ(host.processes().back().arguments, std::vector<std::string>{settings});
}

// Saving the clicked stars on a full disk: the message says the settings file could not be written, names it
// and gives the system's reason; the old file stays as it was and the series goes on.
TEST_F(SeriesCapturePaths, ASettingsFileThatCannotBeWrittenIsNamedWithTheCause) {
    const std::string night = WriteNight(1, folder.path() + "night/");
    const std::string settings = night + "settings_V1234Cyg.txt";
    Open(night + "V1234Cyg_001.fit");
    ClickVariableAndCheckStar();
    host.answerDialog(151, {DialogStep::ok()});
    host.answerMessage("Settings-File konnte nicht geschrieben werden:\n" + settings + "\n" +
                           platform::describeError(EFBIG),
                       "Kann File nicht schreiben:", IDOK);
    host.answerDialog(153, {DialogStep::click(1124)});
    {
        testing_support::FileSizeLimit fullDisk(200);
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    }
    host.verifyDone();
    EXPECT_EQ(platform::readWholeFile(settings), RoomySettings());
}

} // namespace
