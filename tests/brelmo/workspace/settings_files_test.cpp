/*
 * Checks how brelmo.ini and brelmo_path.ini are written and read back. The first test gives every
 * value its own number, saves, and compares the exact text. It then starts a second window on that
 * file and reads the members back. The damaged-file cases start a fresh window for each file,
 * queue the messages that start must show, and check which values were taken. The path test covers
 * a first line too short to be the header, and folders longer than 300 characters that must
 * survive both reading and the write on close.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/files.h"
#include "tests/support/brelmo_window.h"

using namespace brelmo;

using testing_support::BrelmoWindow;
using testing_support::StartedBrelmo;
using namespace std::string_literals;

TEST_F(StartedBrelmo, SettingsWrittenAndReadBackGiveTheSameThirtyValues) {
    CBrelmoView& v = view();
    // Counting up from 3 gives each member its own value, so a field written or read in the wrong
    // place shows up as a wrong number.
    int value = 3;
    for (std::int32_t* member :
         {&v.m_nDeltaHell,         &v.m_nWantedStars,   &v.m_nFilterRuns,       &v.m_nAreaMode,
          &v.m_rcArea[0],          &v.m_rcArea[1],      &v.m_rcArea[2],         &v.m_rcArea[3],
          &v.m_nSmoothings,        &v.m_nBrighterSteps, &v.m_nSmallerSteps,     &v.m_bStdSearchStars,
          &v.m_bStdMeasure,        &v.m_bStdCentroid,   &v.m_bStdRingMax,       &v.m_bMethodAperture,
          &v.m_bMethodRing,        &v.m_bMethodMaximum, &v.m_bMethodBorderline, &v.m_nRangePixels,
          &v.m_bStdSubtract,       &v.m_bStdFlatten,    &v.m_bStdPsfFilter,     &v.m_nApertureRadius,
          &v.m_nEnvironmentRadius, &v.m_nFixRing,       &v.m_bStdHotPixel})
        *member = value++;
    v.m_bFirstIsMaster = 7; // written as 1
    // 4.25 is exact in binary, so it prints as 4.250000 and reads back equal.
    v.m_fMinStarDistance = 4.25f;
    std::strcpy(v.m_szTimeZone, "_MESZ");
    v.OnFileSaveIni();

    const auto text = platform::readWholeFile(folder.file("brelmo.ini"));
    ASSERT_TRUE(text);
    // The file holds a header line and one value line. The distance comes third, the area
    // rectangle is 7 to 10, the time zone sits between fix ring 28 and hot pixel 29, and the
    // master flag comes last as 1.
    EXPECT_EQ(*text, "Einstellungen Brelmo\r\n3 4 4.250000 5 6   7 8 9 10   11 12 13 14 15 16 17   18 19 20 21   22 23 "
                     "24 25   26 27   28 _MESZ 29 1\r\n");

    BrelmoWindow second;
    second.folder.write("brelmo.ini", *text);
    ASSERT_TRUE(second.start());
    CBrelmoView& w = second.view();
    EXPECT_EQ(w.m_nDeltaHell, 3);
    EXPECT_EQ(w.m_nWantedStars, 4);
    EXPECT_FLOAT_EQ(w.m_fMinStarDistance, 4.25f);
    EXPECT_EQ(w.m_nSmoothings, 11);
    EXPECT_EQ(w.m_nFixRing, 28);
    EXPECT_STREQ(w.m_szTimeZone, "_MESZ");
    EXPECT_EQ(w.m_bStdHotPixel, 29);
    EXPECT_EQ(w.m_bFirstIsMaster, 1);
    // The area values read from the file hold until the first reset; the window start read them last.
    EXPECT_EQ(w.m_rcArea[3], 10);
}

TEST(BrelmoSettings, DamagedSettingsFilesKeepTheStartValuesAndSaySo) {
    struct Case {
        std::string ini;
        std::vector<std::string> messages;
        const char* timeZone;
        int hotPixel;
        int fixRing;
    };
    // Values before a break are kept. The first case stops after its 27th value, so fix ring 9 is
    // taken while time zone and hot pixel keep the start values "_" and 0. In the nan and 1e39
    // cases (1e39 lies beyond the float range) the scan ends at the third value, so the 9 later in
    // the line never reaches the fix ring. The last case cuts the word to 19 characters and still
    // reads the values after it in order, giving hot pixel 1.
    const Case cases[] = {
        // The value line ends after value 27.
        {"Einstellungen Brelmo\r\n60 2 5.0 1 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 0 20 0 0 0 5 2 9\r\n",
         {" es konnten nicht alle Parameter in .ini gelesen werden"},
         "_",
         0,
         9},
        {"Einstellungen Orvane\r\n60 2 5.0\r\n", {"Falsche ini-Datei"}, "_", 0, 0},
        // A time-zone word of NUL bytes is none: it would be written back as an empty word.
        {"Einstellungen Brelmo\r\n60 2 5.0 1 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 0 20 0 0 0 5 2 9 \0\0 1 0\r\n"s,
         {" es konnten nicht alle Parameter in .ini gelesen werden"},
         "_",
         0,
         9},
        // A distance that is no finite number ends the scan there.
        {"Einstellungen Brelmo\r\n60 2 nan 1 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 0 20 0 0 0 5 2 9 _ 1 0\r\n",
         {" es konnten nicht alle Parameter in .ini gelesen werden"},
         "_",
         0,
         0},
        {"Einstellungen Brelmo\r\n60 2 1e39 1 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 0 20 0 0 0 5 2 9 _ 1 0\r\n",
         {" es konnten nicht alle Parameter in .ini gelesen werden"},
         "_",
         0,
         0},
        // A time-zone word longer than its member is cut, not written past it.
        {"Einstellungen Brelmo\r\n60 2 5.0 1 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 0 20 0 0 0 5 2 0 "
         "_AVERYLONGTIMEZONEWORDTHATNEVERENDS 1 0\r\n",
         {},
         "_AVERYLONGTIMEZONEW",
         1,
         0},
    };
    for (const Case& c : cases) {
        BrelmoWindow brelmo;
        brelmo.folder.write("brelmo.ini", c.ini);
        for (const std::string& m : c.messages) brelmo.host.answerMessage(m);
        ASSERT_TRUE(brelmo.start());
        EXPECT_STREQ(brelmo.view().m_szTimeZone, c.timeZone) << c.ini.c_str();
        EXPECT_EQ(brelmo.view().m_bStdHotPixel, c.hotPixel) << c.ini.c_str();
        EXPECT_EQ(brelmo.view().m_nFixRing, c.fixRing) << c.ini.c_str();
        // Whatever the distance text was, including nan and 1e39, the member must stay finite.
        EXPECT_TRUE(std::isfinite(brelmo.view().m_fMinStarDistance)) << c.ini.c_str();
    }
}

TEST(BrelmoSettings, PathFileWithAShortFirstLineIsTreatedAsMissingAndLongFoldersAreKeptWhole) {
    {
        BrelmoWindow brelmo;
        // The first line "x" is taken as a damaged header. Two warnings are expected, and the
        // default path then falls back to the test folder itself.
        brelmo.folder.write("brelmo_path.ini", "x\r\n/somewhere/\r\n/a/\r\n/b/\r\n/c/");
        brelmo.host.answerMessage(brelmo.folder.path() + "brelmo_path.ini", "Warnung: erste Zeile fast leer und falsch",
                                  platform::IDOK);
        brelmo.host.answerMessage("brelmo_path.ini",
                                  "Warnung: brelmo_path.ini konnte nicht geöffnet werden; Datei neu wird angelegt",
                                  platform::IDOK);
        ASSERT_TRUE(brelmo.start());
        EXPECT_EQ(brelmo.view().m_strDefaultPath, brelmo.folder.path());
    }
    // 10 + 300 + 1 gives a 311-character folder, used for both the default folder line and the
    // dark folder line.
    const std::string longFolder = "/pictures/" + std::string(300, 'd') + "/";
    BrelmoWindow brelmo;
    brelmo.folder.write("brelmo_path.ini",
                        "brelmo_path.ini  defaultPath, settingsBibFolder, darkFolder, flatFolder\r\n" + longFolder +
                            "\r\n/s/\r\n" + longFolder + "\r\n/f/");
    ASSERT_TRUE(brelmo.start());
    EXPECT_EQ(brelmo.view().m_strDefaultPath, longFolder);
    EXPECT_EQ(brelmo.view().m_szDarkFolder, longFolder);
    // Closing writes brelmo_path.ini again, and the folders must appear whole and in the same
    // order.
    brelmo.app.closeAll();
    const auto written = platform::readWholeFile(brelmo.folder.file("brelmo_path.ini"));
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("\r\n" + longFolder + "\r\n/s/\r\n" + longFolder + "\r\n/f/"), std::string::npos);
}
