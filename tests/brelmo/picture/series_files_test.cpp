// The series settings file and the list file: parsing small files, saving and reading back, the numbered
// picture names and the order of a list.

#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "brelmo/picture/series_files.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace brelmo;

// Parsed runs ParseSeriesSettings once, at construction, and keeps the three things it fills: the
// settings, the per-file star record and the notices raised. Each test block then checks all three
// through one object.
struct Parsed {
    SeriesSettings s{};
    SettingsFileStars file;
    std::vector<SeriesNotice> notices;
    explicit Parsed(const std::string& text) {
        s.m_nS = 77; // values a read leaves when the file lacks their key
        s.m_nRpos = 7;
        s.m_nAlignDist = 6;
        // All four sides start at 1. A DIST_NSOW line that switches any side off therefore shows
        // up as a drop in their sum.
        for (int& side : s.m_anSides) side = 1;
        ParseSeriesSettings(text, s, file, notices);
    }
    // said matches a notice by its whole caption, so a caption with extra text around the wanted
    // words does not count.
    bool said(const std::string& caption) const {
        for (const SeriesNotice& n : notices)
            if (n.caption == caption) return true;
        return false;
    }
};

TEST(SeriesSettingsFile, KeysFlagsAndLimitsOfSmallFiles) {
    {
        // The first line holds the SETTINGS word and two keywords. The line ends mix CRLF and LF,
        // and DIST_NSOW and RA_DE share one line, so both keys must be found past the start of a
        // line.
        Parsed p("SETTINGS6 INFOMODE SAVEPOS\r\nR= 7 \r\nU= 14\nS= 21\nRpos= 3\nDIST_NSOW= 5   1 0 1 0 RA_DE= 19 53.25 "
                 "35.50");
        EXPECT_TRUE(p.file.hasSettingsWord);
        EXPECT_TRUE(p.s.m_bSeriesInfoMode && p.s.m_bSavePos);
        EXPECT_FALSE(p.s.m_bSeriesDetail || p.s.m_bUsePos || p.s.m_nNoConfirm || p.s.m_bVarInCentre ||
                     p.s.m_bWideSearch);
        EXPECT_EQ(p.s.m_nR, 7);
        EXPECT_TRUE(p.file.rRead);
        EXPECT_EQ(p.s.m_nU, 14);
        EXPECT_EQ(p.s.m_nS, 21);
        EXPECT_EQ(p.s.m_nRpos, 3);
        EXPECT_EQ(p.s.m_nAlignDist, 5);
        // With "1 0 1 0", two sides are on. The sum of 2 and side 1 at 0 show that the digits are
        // kept as written, unlike the one-side case below.
        EXPECT_EQ(p.s.m_anSides[0] + p.s.m_anSides[1] + p.s.m_anSides[2] + p.s.m_anSides[3], 2);
        EXPECT_EQ(p.s.m_anSides[1], 0);
        EXPECT_EQ(p.s.m_nRaHours, 19);
        EXPECT_FLOAT_EQ(p.s.m_fDecDegrees, 35.5f);
        EXPECT_TRUE(p.notices.empty());
        // A file without problems raises no notice, and SettingsRangeProblem returns an empty
        // string for its values.
        EXPECT_TRUE(SettingsRangeProblem(p.s).empty());
    }
    {
        // No SETTINGS word: one message, the keys still count; keywords only on line 1.
        Parsed p("my stars\nR= 9\nSAVEPOS\nU=abc");
        EXPECT_FALSE(p.file.hasSettingsWord);
        EXPECT_TRUE(p.said("1. Zeile in 'settings.txt' muss das Wort 'SETTINGS' enthalten!"));
        EXPECT_EQ(p.s.m_nR, 9);
        EXPECT_FALSE(p.s.m_bSavePos);
        EXPECT_EQ(p.s.m_nU, 9); // the default of a read when the value does not scan
        // S, Rpos and DIST_NSOW are absent, so the constructor's marks 77, 7 and 6 survive the
        // parse.
        EXPECT_EQ(p.s.m_nS, 77);
        EXPECT_EQ(p.s.m_nRpos, 7);
        EXPECT_EQ(p.s.m_nAlignDist, 6);
    }
    {
        Parsed p("SETTINGS\nDIST_NSOW= 6  1 0 0 0"); // one side on: all four
        EXPECT_EQ(p.s.m_nAlignDist, 6);
        // With only side 0 on, all four sides read back as 1, not as 1 0 0 0.
        for (int side : p.s.m_anSides) EXPECT_EQ(side, 1);
    }
    // Each text has a bad RA_DE: 25 hours, a declination of -95 or 95, or only two numbers. Every
    // case must raise the warning and leave hours and minutes at 0.
    for (const char* bad : {"SETTINGS\nRA_DE= 25 10 10", "SETTINGS\nRA_DE= 10 10 -95", "SETTINGS\nRA_DE= 10 10 95",
                            "SETTINGS\nRA_DE= 10 10"}) {
        Parsed p(bad);
        EXPECT_TRUE(p.said("RA_DE - Warnung")) << bad;
        EXPECT_EQ(p.s.m_nRaHours, 0) << bad;
        EXPECT_EQ(p.s.m_fRaMinutes, 0) << bad;
    }
    {
        Parsed p("SETTINGS\nR= 151\nU= 1\nS= 501");
        // The problem text names Rpos, R, U and S together. Rpos=7 is the constructor's mark,
        // because this file has no Rpos key.
        EXPECT_EQ(SettingsRangeProblem(p.s), "Rpos=7 R= 151   U= 1   S= 501");
    }
}

TEST(SeriesSettingsFile, StarLinesNamesCheckStarAndChart) {
    // Both texts are longer than their fields, to check that the name and the check star are cut.
    const std::string longName(60, 'N');
    const std::string longCheck(150, 'c');
    Parsed p("SETTINGS\n"
             "Star  0   512  300            V1234Cyg  33.333  33.333 33.333\n"
             "Star  1   400  620 " +
             longName + "  11.2  12 10.9   AAVSO-checkstar= " + longCheck +
             "   Chart= X1\n"
             "Star 50   10 10 Fifty 1 2 3\n"
             "Star  3   90\n"
             "Farbindex 0.5 0.6 0.7\n");
    // Only the lines for stars 0, 1 and 3 are recorded. The Star 50 line adds no entry, and index
    // 2 stays absent.
    EXPECT_EQ(p.file.starLines, 3);
    EXPECT_TRUE(p.file.stars[0].present && p.file.stars[1].present && p.file.stars[3].present);
    EXPECT_FALSE(p.file.stars[2].present);
    EXPECT_STREQ(p.file.stars[0].name, "V1234Cyg");
    EXPECT_EQ(p.file.stars[1].x, 400);
    // The name is cut to kSettingsNameSize - 1 characters, the room a terminated char field
    // leaves.
    EXPECT_EQ(std::string(p.file.stars[1].name), longName.substr(0, kSettingsNameSize - 1));
    EXPECT_FLOAT_EQ(p.file.stars[1].mag[2], 10.9f);
    // A short line keeps the defaults of a Star line behind what it holds.
    EXPECT_EQ(p.file.stars[3].x, 90);
    // "SNam" and kNoMagnitude are what a Star line holds when the line ends before those fields.
    EXPECT_STREQ(p.file.stars[3].name, "SNam");
    EXPECT_FLOAT_EQ(p.file.stars[3].mag[0], kNoMagnitude);
    EXPECT_EQ(std::string(p.s.m_szCheckStar), longCheck.substr(0, sizeof p.s.m_szCheckStar - 1));
    EXPECT_STREQ(p.s.m_szChart, "X1");
    EXPECT_TRUE(p.file.colourRead);
    EXPECT_FLOAT_EQ(p.file.colourIndex[2], 0.7f);
    // The colour line is kept whole as text, besides its three numbers.
    EXPECT_EQ(p.s.m_strColourLine, "Farbindex 0.5 0.6 0.7");

    Parsed none("SETTINGS\n");
    // With no AAVSO-checkstar key, the check star reads "999".
    EXPECT_STREQ(none.s.m_szCheckStar, "999");
}

// These values cover every part of the composed file: three flags, sides 1 1 0 1, RA 19h 53.25m,
// declination 35.5, and a check star with a blank in it.
SeriesSettings SettingsToSave() {
    SeriesSettings s{};
    s.m_bSeriesInfoMode = s.m_bSavePos = s.m_bVarInCentre = 1;
    s.m_nR = 8;
    s.m_nU = 16;
    s.m_nS = 24;
    s.m_nRpos = 4;
    s.m_nAlignDist = 8;
    s.m_anSides[0] = s.m_anSides[1] = s.m_anSides[3] = 1;
    s.m_nRaHours = 19;
    s.m_fRaMinutes = 53.25f;
    s.m_fDecDegrees = 35.5f;
    platform::copyText(s.m_szCheckStar, sizeof s.m_szCheckStar, "112 a");
    s.m_strColourLine = "Farbindex 0.5";
    return s;
}

// Three star lines, the second with an empty name. The fourth chart point exists only in
// chartStars, so it gets no Star line.
SettingsStarsToSave StarsToSave() {
    SettingsStarsToSave s;
    s.starLines = {{512, 300, "V1234 Cyg", {33.333f, 33.333f, 33.333f}},
                   {400, 620, "", {11.2f, 12.0f, 10.9f}},
                   {700, 100, "C2", {10.5f, 11.0f, 10.1f}}};
    s.chartStars = {{512, 300}, {400, 620}, {700, 100}, {990, 999}}; // the last one added automatically
    s.width = 1000;
    s.height = 1000;
    return s;
}

TEST(SeriesSettingsFile, SavedFileReadsBackWithBlanksReplaced) {
    const SeriesSettings settings = SettingsToSave();
    const SettingsStarsToSave saved = StarsToSave();
    const std::string text = ComposeSeriesSettings(settings, saved);
    EXPECT_EQ(text.substr(0, text.find('\n')), "SETTINGS6 for Astroart4 plug-in INFOMODE SAVEPOS VARinCENTR ");
    // The sides come from m_anSides as 1 1 0 1, and the declination is written with two decimals,
    // 35.50.
    EXPECT_NE(text.find("\nDIST_NSOW= 8   1 1 0 1    RA_DE= 19 53.25 35.50"), std::string::npos);
    // The blank in "V1234 Cyg" is saved as an underscore. The empty chart field is saved as "ka".
    EXPECT_NE(text.find("\nStar  0   512  300           V1234_Cyg  33.333  33.333 33.333"), std::string::npos);
    EXPECT_NE(text.find("AAVSO-checkstar= 112_a   Chart= ka"), std::string::npos);

    // Reading back the CRLF form checks that the parser strips the carriage returns.
    Parsed p(platform::toCrLf(text));
    EXPECT_TRUE(p.s.m_bSeriesInfoMode && p.s.m_bSavePos && p.s.m_bVarInCentre);
    EXPECT_EQ(p.s.m_nR, 8);
    EXPECT_EQ(p.s.m_nU, 16);
    EXPECT_EQ(p.s.m_nS, 24);
    EXPECT_EQ(p.s.m_nRpos, 4);
    // Three sides on are kept as written; only a single side on turns all four on.
    EXPECT_EQ(p.s.m_anSides[2], 0);
    EXPECT_EQ(p.s.m_nRaHours, 19);
    EXPECT_FLOAT_EQ(p.s.m_fRaMinutes, 53.25f);
    // The automatically added star has no Star line; its digit is in the chart only.
    EXPECT_EQ(p.file.starLines, 3);
    EXPECT_STREQ(p.file.stars[0].name, "V1234_Cyg");
    // The empty name of star 1 comes back as "ka".
    EXPECT_STREQ(p.file.stars[1].name, "ka");
    EXPECT_EQ(p.file.stars[2].y, 100);
    EXPECT_FLOAT_EQ(p.file.stars[2].mag[1], 11.0f);
    EXPECT_STREQ(p.s.m_szCheckStar, "112_a");
    EXPECT_STREQ(p.s.m_szChart, "ka");
    EXPECT_EQ(p.s.m_strColourLine, "Farbindex 0.5");
    // All four chart points of StarsToSave pass the position check in the 1000 by 1000 picture.
    EXPECT_TRUE(SettingsStarsInside(saved));
}

TEST(SeriesSettingsFile, ChartAndPositionCheck) {
    // Stars at and beyond the picture's edge stay inside the chart's border.
    const auto chart = SettingsChart({{0, 0}, {5000, 3500}, {-20, 500}, {500, 500}}, 1000, 1000);
    ASSERT_EQ(chart.size(), 40u);
    for (const std::string& line : chart) ASSERT_EQ(line.size(), 99u);
    EXPECT_EQ(chart[0][0], '0');
    EXPECT_EQ(chart[39][98], '1');
    EXPECT_EQ(chart[19][0], '2');
    EXPECT_EQ(chart[19][49], '3');
    // A row without stars shows only the border: a dot at each end and blanks between.
    EXPECT_EQ(chart[10], "." + std::string(97, ' ') + ".");
    // Star numbers past '~' are drawn as '*'.
    std::vector<std::pair<int, int>> many(80, {500, 500});
    many[79] = {100, 100};
    EXPECT_EQ(SettingsChart(many, 1000, 1000)[3][9], '*');

    SettingsStarsToSave s = StarsToSave();
    s.width = 5000;
    s.chartStars = {{4000, 10}}; // a large picture: beyond 3400 is fine
    EXPECT_TRUE(SettingsStarsInside(s));
    // x = 9 and x = 4991 lie 9 from the left and right edges of the 5000-wide picture, and 0 lies
    // on the edge. Each fails the check.
    for (int x : {9, 4991, 0}) {
        s.chartStars = {{x, 10}};
        EXPECT_FALSE(SettingsStarsInside(s)) << x;
    }
}

TEST(SeriesSettingsFile, FieldTexts) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"V1234Cyg", "V1234Cyg"}, {"  RR Lyr ", "RR_Lyr"}, {"", "ka"}, {" \t ", "ka"}, {"a\tb c", "a_b_c"}};
    for (const Case& c : cases) EXPECT_EQ(FieldText(c.in), c.out) << c.in;
}

TEST(SeriesSettingsFile, FoundByTheFileNameNotByTheFolder) {
    testing_support::ScratchFolder scratch;
    const std::string folder = scratch.path() + "settings_test/";
    std::filesystem::create_directories(folder);
    platform::writeWholeFile(folder + "Result_V1234Cyg_2024-03-05.txt", "RESULT6.TXT");
    // The folder name contains "settings" and a result file is present, yet neither is taken. With
    // no matching file, the fallback path nosett.txt in the folder is returned.
    EXPECT_EQ(FindSeriesSettingsFile(folder), folder + "nosett.txt");
    platform::writeWholeFile(folder + "zeta_settings.txt", "SETTINGS");
    platform::writeWholeFile(folder + "settings.dat", "SETTINGS");
    // settings.dat is passed over, and the .txt name that contains "settings" is returned.
    EXPECT_EQ(FindSeriesSettingsFile(folder), folder + "zeta_settings.txt");
}

TEST(SeriesNames, StemsPresetsAndNewSettingsNames) {
    struct Case {
        const char* path;
        const char* settingsStem;
        const char* seriesStem;
    };
    // The settings stem drops the trailing number. The series stem also stops at '-'. A short stem
    // such as "ab" is replaced by "Stern", and a long one is cut to 10 characters, as "VeryLongSt"
    // shows. The dot in "/a.b/" is not taken as an extension.
    const Case cases[] = {
        {"/a.b/V1234Cyg_001.fit", "V1234Cyg", "V1234Cyg"},
        {"C:\\obs\\M42-light-001.fit", "M42-light", "M42"},
        {"/p/ab_001.fit", "ab", "Stern"},
        {"/p/VeryLongStarName_001.fit", "VeryLongStarName", "VeryLongSt"},
        {"/p/plain.fit", "plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsStemOf(c.path), c.settingsStem) << c.path;
        EXPECT_EQ(SeriesStemOf(c.path), c.seriesStem) << c.path;
    }
    // The new name joins the folder, the star count and the settings stem of the picture.
    EXPECT_EQ(NewSettingsFileName("/p/", 3, "/p/V1234Cyg_001.fit"), "/p/settings_3stars_V1234Cyg.txt");
    // The preset drops the last underscore part; a name without an underscore is kept whole.
    EXPECT_EQ(ListSearchPreset("V1234Cyg_001"), "V1234Cyg");
    EXPECT_EQ(ListSearchPreset("M42_light_001"), "M42_light");
    EXPECT_EQ(ListSearchPreset("short"), "short");
}

TEST(NumberedPictures, NumberTestAndCounting) {
    struct Numbered {
        const char* path;
        bool numbered;
    };
    // A name with no underscore, or whose only digits are in the folder, does not count as
    // numbered.
    const Numbered names[] = {{"/p/V1234Cyg_001.fit", true}, {"/p/M31_a.fit", false},  {"/p/01.fit", false},
                              {"/p.001/M31_a.fit", false},   {"/p/x_123.a.fit", true}, {"/p/nodot", false}};
    for (const Numbered& n : names) EXPECT_EQ(IsNumberedPictureName(n.path), n.numbered) << n.path;

    struct Count {
        const char* from;
        CountStep step;
        const char* to;
    };
    // Counting keeps the width of the number: 009 becomes 010 and 099 becomes 100. Two letters
    // after the digits are kept, but three make the name unnumbered. 999 and the four-digit 1999
    // count as exhausted.
    const Count counts[] = {
        {"/p/M42_009.fit", CountStep::Counted, "/p/M42_010.fit"},
        {"/p/M42_099.fit", CountStep::Counted, "/p/M42_100.fit"},
        {"/p/M42_123ab.fit", CountStep::Counted, "/p/M42_124ab.fit"},
        {"/p/M42_1999.fit", CountStep::Exhausted, "/p/M42_1999.fit"},
        {"/p/M42_999.fit", CountStep::Exhausted, "/p/M42_999.fit"},
        {"/p/M42_123abc.fit", CountStep::NotNumbered, "/p/M42_123abc.fit"},
        {"/p.12/name", CountStep::NotNumbered, "/p.12/name"},
        {"", CountStep::NotNumbered, ""},
    };
    // The path is changed in place, and only in the Counted case.
    for (const Count& c : counts) {
        std::string path = c.from;
        EXPECT_EQ(CountUpPictureNumber(path), c.step) << c.from;
        EXPECT_EQ(path, c.to);
    }
}

TEST(ListFile, NumbersKeysSaturate) {
    struct Case {
        const char* name;
        std::int64_t key;
    };
    // NumbersKey multiplies the digit groups of the name: img-5-003 gives 5 × 3 = 15. Only six
    // groups are used, so 2·3·4·5·6 = 720 and the 7 and 8 are ignored. An empty group between
    // underscores is skipped. Any group or product too large for int64 gives its maximum.
    const Case cases[] = {
        {"img-5-003.fit", 15},
        {"V1234Cyg_001.fit", 1},
        {"a_2_3_4_5_6_7_8.fit", 2 * 3 * 4 * 5 * 6}, // six parts at most
        {"x__2.fit", 2},
        {"99999999999_99999999999_99999.fit", std::numeric_limits<std::int64_t>::max()},
        {"999999999999999999999999999.fit", std::numeric_limits<std::int64_t>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(NumbersKey(c.name), c.key) << c.name;
}

// The target Unix time is turned into a file-clock time by adding its distance from the system
// clock's now to the file clock's now. This works without the two clocks sharing an epoch.
void SetTime(const std::string& path, std::int64_t seconds) {
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() +
                  std::chrono::seconds(seconds - std::chrono::duration_cast<std::chrono::seconds>(
                                                     std::chrono::system_clock::now().time_since_epoch())
                                                     .count()));
}

TEST(ListFile, OrderedByFileTimeFromThePictureOn) {
    testing_support::ScratchFolder scratch;
    const std::int64_t t0 = 1718000000; // June 2024
    const struct {
        const char* name;
        std::int64_t minutes;
    } files[] = {{"V1_c.fit", 30},    {"V1_a.fit", 0},  {"V1_b.fit", 10}, {"V1_d.fit", 10},
                 {"V1_old.fit", -60}, {"V1_x.jpg", 20}, {"W2_e.fit", 40}, {"V1_f.FIT", 50}};
    for (const auto& f : files) SetTime(scratch.write(f.name, "x"), t0 + f.minutes * 60);

    // The list starts at V1_a, minute 0, so V1_old at -60 is left out. The jpg and the W2 file do
    // not qualify, while V1_f.FIT with its upper-case extension does. A result of 1 marks a
    // written list.
    ListBuild build = WriteListFile(scratch.path(), scratch.file("V1_a.fit"), "V1", ListSort::CreaTime, false);
    ASSERT_EQ(build.result, 1);
    std::vector<std::string> names;
    for (const ListEntry& e : build.entries) names.push_back(platform::fileNameOf(e.path));
    EXPECT_EQ(names, (std::vector<std::string>{"V1_a.fit", "V1_b.fit", "V1_d.fit", "V1_c.fit", "V1_f.FIT"}));
    // V1_b and V1_d share minute 10, so their keys are equal.
    EXPECT_EQ(build.entries[1].key, build.entries[2].key);
    EXPECT_EQ(build.entries[0].key % 100, CreationTimeKey(t0) % 100);

    const auto written = platform::readWholeFile(build.listPath);
    ASSERT_TRUE(written);
    EXPECT_EQ(build.listPath, scratch.file("ListFile.txt"));
    // The file begins with the search words joined by " & ", then an empty line. It ends with the
    // count line holding 5.
    EXPECT_EQ(written->substr(0, 33), "Listfile  Bedingung: V1 &  & \r\n\r\n");
    EXPECT_NE(written->find("\r\nende Anzahl Files 5\r\n"), std::string::npos);

    // Read back as the capture reads it: the header, the empty line, then whole paths.
    std::vector<std::string> paths;
    bool ended = false;
    for (std::string_view line : platform::splitLines(*written)) {
        std::string path;
        const ListLineKind kind = ReadListLine(line, path);
        if (kind == ListLineKind::End) {
            ended = true;
            break;
        }
        // The header contains no slash, so only the five picture paths are kept.
        if (kind == ListLineKind::Path && path.find('/') != std::string::npos) paths.push_back(path);
    }
    EXPECT_TRUE(ended);
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[0], scratch.file("V1_a.fit"));

    ListBuild none = WriteListFile(scratch.path(), scratch.file("V1_a.fit"), "Z9", ListSort::CreaTime, false);
    // No name contains Z9, so the result is -1 with exactly one notice.
    EXPECT_EQ(none.result, -1);
    ASSERT_EQ(none.notices.size(), 1u);
    EXPECT_EQ(none.notices[0].caption, "Kein File mit diesen Kriterien gefunden!");

    ListBuild numbers = CollectListEntries(scratch.path(), scratch.file("V1_a.fit"), "_", ListSort::Numbers, false);
    // The Numbers sort with "_" takes all seven .fit names, V1_old and W2_e too. Only the jpg is
    // left out.
    EXPECT_EQ(numbers.entries.size(), 7u); // every .fit file, old ones too
}

TEST(ListFile, SubfoldersAndTheNumbersModeRefusal) {
    testing_support::ScratchFolder scratch;
    const std::string night1 = scratch.path() + "n1/", night2 = scratch.path() + "n2/";
    std::filesystem::create_directories(night1);
    std::filesystem::create_directories(night2);
    const std::string picture = night1 + "V1_001.fit";
    platform::writeWholeFile(picture, "x");
    platform::writeWholeFile(night2 + "V1_002.fit", "x");
    platform::writeWholeFile(scratch.path() + "V1_000.fit", "x");
    SetTime(picture, 1718000000);
    SetTime(night2 + "V1_002.fit", 1718000600);
    SetTime(scratch.path() + "V1_000.fit", 1718000300);
    // With subfolders on, the parent folder and its other night folder are searched too. The
    // entries follow file time: the picture, then V1_000 at +300, then V1_002 at +600.
    ListBuild build = CollectListEntries(night1, picture, "V1", ListSort::CreaTime, true);
    ASSERT_EQ(build.entries.size(), 3u);
    EXPECT_EQ(build.entries[0].path, picture);
    EXPECT_TRUE(build.entries[0].inSubfolder);
    EXPECT_FALSE(build.entries[1].inSubfolder);
    EXPECT_EQ(build.entries[2].path, night2 + "V1_002.fit");

    ListBuild refused = CollectListEntries(night1, picture, "V1", ListSort::Numbers, true);
    // The Numbers sort together with subfolders is refused with -1 and one notice.
    EXPECT_EQ(refused.result, -1);
    ASSERT_EQ(refused.notices.size(), 1u);
    EXPECT_EQ(refused.notices[0].caption, "Abbruch");
}

TEST(ListFile, LinesAsTheCaptureReadsThem) {
    struct Case {
        const char* line;
        ListLineKind kind;
        const char* path;
    };
    // The path is the text before the first blank, and a trailing carriage return is dropped.
    // "ende" inside a path does not end the list. A blank inside a path gives Blank with only the
    // part before it.
    const Case cases[] = {
        {"/p/V1_001.fit 202406100913\r", ListLineKind::Path, "/p/V1_001.fit"},
        {"/p/V1_001.fit", ListLineKind::Path, "/p/V1_001.fit"},
        {"/p/ende_001.fit 202406100913", ListLineKind::Path, "/p/ende_001.fit"},
        {"ende Anzahl Files 3", ListLineKind::End, ""},
        {"", ListLineKind::Empty, ""},
        {" \r", ListLineKind::Empty, ""},
        {"/p/my pic.fit 202406100913", ListLineKind::Blank, "/p/my"},
    };
    for (const Case& c : cases) {
        // The path starts as "stale", so each case also shows that every kind overwrites it,
        // clearing it where no path is read.
        std::string path = "stale";
        EXPECT_EQ(ReadListLine(c.line, path), c.kind) << c.line;
        EXPECT_EQ(path, c.path) << c.line;
    }
    // Leading blanks are skipped, and only the first three words count.
    EXPECT_EQ(SplitListSearch("  sUma C2 0823 extra").count, 3);
    ListSearch search = SplitListSearch("sUma C2");
    EXPECT_TRUE(ListNameQualifies("x_sUma_C2_001.fit", ".fit", search));
    // The match is case-sensitive: "suma" does not match "sUma".
    EXPECT_FALSE(ListNameQualifies("x_suma_C2_001.fit", ".fit", search));
    EXPECT_FALSE(
        ListNameQualifies(".fit_sUma_C2", ".fit", search)); // the extension is searched from the third character
}

} // namespace
