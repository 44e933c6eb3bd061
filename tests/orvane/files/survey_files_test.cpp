/*
 * Tests for the survey readers: star names taken from file names, plot ranges, and the ASAS,
 * Catalina, SuperWASP, Kepler, NSVS, OGLE, TAROT, LINEAR and KWS text parsers. The MACHO line and
 * statistics helpers and the dump lookup are tested too. Each parser takes the whole text and a
 * room, the most points it may store, and returns the points in file order together with notices
 * for the user. Rows beyond the room are counted in rowsLeftOver, not stored. The Catalina and
 * SuperWASP parsers hand each faulty row to a callback and stop, setting stopped, when it returns
 * false.
 */
#include "orvane/files/survey_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvane/analysis/time_conversion.h"
#include "platform/text.h"
#include "tests/support/survey_texts.h"

using namespace orvane;

namespace {

// Large enough that no test reaches the limit unless it passes a smaller room itself.
constexpr int kRoom = 50000;

// Collects the JD of every stored point in order, so one comparison checks which rows were kept
// and in what sequence.
std::vector<double> TimesOf(const SurveyRead& read) {
    std::vector<double> jd;
    for (const SurveyPoint& p : read.points) jd.push_back(p.jd);
    return jd;
}

} // namespace

// Constellation and star are split at the underscore, and secondFirst swaps the two parts. A third
// part such as "_asas" is dropped. A name without an underscore, or a whole path, gives
// "Sternname", and names too short to split give "Stern Name".
TEST(SurveyStarName, ComesFromTheFileName) {
    struct Case {
        const char* file;
        bool secondFirst;
        const char* name;
    };
    const Case cases[] = {
        {"CYG_V1143.dat", false, "CYG V1143"},
        {"CYG_V1143.tbl", true, "V1143 CYG"},
        {"HER_AR.txt", false, "HER AR"},
        {"HER_AR_asas.txt", false, "HER AR"},
        {"ARHER.txt", false, "Sternname"},
        {"/data/CYG_V1143.csv", true, "Sternname"}, // the Catalina reader passes its whole path
        {"A.txt", false, "Stern Name"},             // too short: never the previous star's name
        {"ABC_DEFG", false, "Stern Name"},          // nothing behind the fourth character to split at
        {"ABC_.", false, "Stern Name"},
    };
    for (const Case& c : cases) EXPECT_EQ(SurveyStarName(c.file, c.secondFirst), c.name) << c.file;
}

TEST(SurveyRanges, TakeThePointsAboveTheThresholdAndWidenEqualLimits) {
    const double jd[] = {2455000.5, 500.0, 2455002.5, 2455002.5};
    const float mag[] = {12.0f, 3.0f, 12.5f, 12.25f};
    // Arguments are times, magnitudes, count, a JD threshold and a magnitude margin; only points
    // with a JD above 1000 enter the ranges.
    const SurveyRanges r = SurveyRangesOf(jd, mag, 4, 1000, 0.1f);
    EXPECT_TRUE(r.any);
    EXPECT_FLOAT_EQ(r.magMin, 12.0f); // the point at JD 500 does not count
    EXPECT_FLOAT_EQ(r.magMax, 12.5f);
    EXPECT_EQ(r.jdMin, 2455000.5);
    EXPECT_EQ(r.iJDmin, 0);
    EXPECT_EQ(r.iJDmax, 3); // of equal times the later point

    const double one[] = {2455000.5};
    const float flat[] = {12.0f};
    // With one point the minimum equals the maximum, so the magnitudes widen by the margin of 0.01
    // and the JD limits widen by 0.1 on each side.
    const SurveyRanges single = SurveyRangesOf(one, flat, 1, 1000, 0.01f);
    EXPECT_FLOAT_EQ(single.magMin, 11.99f);
    EXPECT_FLOAT_EQ(single.magMax, 12.01f);
    EXPECT_DOUBLE_EQ(single.jdMin, 2455000.4);
    EXPECT_DOUBLE_EQ(single.jdMax, 2455000.6);

    // The one point given lies at JD 500, below the threshold, so nothing is counted.
    EXPECT_FALSE(SurveyRangesOf(jd + 1, mag + 1, 1, 1000, 0.1f).any);
}

// The shared text repeats one frame; it is stored once and counted in repeatedFrames. The times
// stay in file order, not sorted. The coordinates come from the last block.
TEST(AsasText, Asas3BlocksGiveEachFrameOnceWithTheLastCoordinates) {
    const std::string text = testing_support::Asas3Text();
    const AsasRead read = ParseAsasText(text, kRoom);
    EXPECT_EQ(read.layout, AsasLayout::Asas3);
    EXPECT_EQ(TimesOf(read), (std::vector<double>{2452623.5, 2452621.5, 2452624.5, 2452625.5, 2455620.5}));
    EXPECT_FLOAT_EQ(read.points[0].mag, 10.9f);
    EXPECT_EQ(read.repeatedFrames, 1);
    EXPECT_FLOAT_EQ(read.ra, 123.4575f);
    EXPECT_FLOAT_EQ(read.de, 1.72333f);
    EXPECT_EQ(read.raText, "08:13:49.8");
    EXPECT_EQ(read.deText, "+01:43:24");
    ASSERT_EQ(read.notices.size(), 1u);
    EXPECT_NE(read.notices[0].text.find("1 Zeilen"), std::string::npos);
}

TEST(AsasText, TheFirstLineTellsTheLayout) {
    struct Case {
        const char* text;
        AsasLayout layout;
        std::vector<double> jd;
    };
    // A comma header starting with HJD, in any case, means Csv. A semicolon header means
    // Semicolon. The ASAS banner means Asas3. In both header layouts, a row with magnitude 25.0
    // and a row with too few fields are dropped.
    const Case cases[] = {
        {"HJD,camera,mag,err\n2455000.1,cam1,12.5,0.1\n2455000.2,cam1,25.0,0.1\n2455000.3,12.5\n",
         AsasLayout::Csv,
         {2455000.1}},
        {"hjd,camera,mag\n2455000.1,cam1,12.5\n", AsasLayout::Csv, {2455000.1}},
        {"HJD;UT Date;Camera;Grade;mag\n2455000.1;2009-06-18;01:23:00;N;12.5\n2455000.2;2009-06-18;12.5\n",
         AsasLayout::Semicolon,
         {2455000.1}},
        {"# The All Sky Automated Survey Data\n9998.5 12.0\n10000.5 12.0\n", AsasLayout::Asas3, {2459998.5, 10000.5}},
    };
    for (const Case& c : cases) {
        const AsasRead read = ParseAsasText(c.text, kRoom);
        EXPECT_EQ(read.layout, c.layout) << c.text;
        EXPECT_EQ(TimesOf(read), c.jd) << c.text;
    }
    // An unknown first line yields no points and one notice that shows that line.
    const AsasRead refused = ParseAsasText("JD MAG\n2455000.1 12.5\n", kRoom);
    EXPECT_EQ(refused.layout, AsasLayout::Unknown);
    EXPECT_TRUE(refused.points.empty());
    ASSERT_EQ(refused.notices.size(), 1u);
    EXPECT_EQ(refused.notices[0].text, "JD MAG");
    EXPECT_EQ(refused.notices[0].caption, "falsches Format");
}

TEST(AsasText, LongCoordinateWordsAreCutAndRowsBehindTheLimitAreCounted) {
    const std::string word(60, '9');
    // The 60-character RA word is cut to 39 characters, and the DEC value is read right behind the
    // "=" sign.
    std::string text = "# The All Sky Automated Survey Data\n#ra= 1.5 " + word + "\n#dec=-2.25 -02:15:00\n";
    for (int i = 0; i < 5; ++i) text += platform::format("%d.5 12.0\n", 2600 + i);
    // A room of 3 for five rows stores three, counts two as left over and adds one warning.
    const AsasRead read = ParseAsasText(text, 3);
    EXPECT_EQ(read.raText, std::string(39, '9'));
    EXPECT_FLOAT_EQ(read.de, -2.25f); // a value right behind the "="
    EXPECT_EQ(read.deText, "-02:15:00");
    EXPECT_EQ(read.points.size(), 3u);
    EXPECT_EQ(read.rowsLeftOver, 2);
    ASSERT_EQ(read.notices.size(), 1u);
    EXPECT_EQ(read.notices[0].caption, "Warnung:");
}

TEST(CatalinaText, ModifiedJulianDatesAndFaultyRows) {
    const std::string text = "MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n"
                             "1109065026725,14.60,0.08,230.40905,-0.08564,53464.25,0\n"
                             "\n"
                             "1109065026725,14.70\n"
                             "1109065026725,14.65,0.07,230.40910,-0.08570,53465.5,0\n";
    std::vector<std::string> asked;
    // The blank line is skipped silently; only the short row reaches the callback. Returning true
    // lets parsing go on.
    const CatalinaRead read = ParseCatalinaText(text, kRoom, [&](std::string_view line) {
        asked.emplace_back(line);
        return true;
    });
    // MJD plus 2400000.5: 53464.25 becomes 2453464.75.
    EXPECT_EQ(TimesOf(read), (std::vector<double>{2453464.75, 2453466.0})); // 6 h UT lands on .75
    EXPECT_EQ(asked, (std::vector<std::string>{"1109065026725,14.70"}));
    // The error and declination come from the last good row.
    EXPECT_FLOAT_EQ(read.lastError, 0.07f);
    EXPECT_FLOAT_EQ(read.lastDE, -0.0857f);

    const CatalinaRead stopped = ParseCatalinaText(text, kRoom, [](std::string_view) { return false; });
    EXPECT_TRUE(stopped.stopped);
}

TEST(SwaspText, AFaultyRowKeepsOnlyWhatGaveTimeAndMagnitude) {
    const std::string text = "HJD,camera,mag,err\n"
                             "2454000.5,101,12.30,0.01\n"
                             "2454001.5,102,12.40\n"
                             "2454002.5,103\n"
                             "2454003.5,104,12.60,0.02\n";
    int asked = 0;
    // The callback always returns true, so it counts the faulty rows: two. The row with time and
    // magnitude but no error is kept with error 0; the row without a magnitude is dropped.
    const SwaspRead read = ParseSwaspText(text, kRoom, [&](std::string_view) { return ++asked > 0; });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(TimesOf(read), (std::vector<double>{2454000.5, 2454001.5, 2454003.5}));
    EXPECT_EQ(read.points[1].camera, 102);
    EXPECT_FLOAT_EQ(read.points[1].error, 0);
    EXPECT_FLOAT_EQ(read.points[2].error, 0.02f);
    EXPECT_TRUE(ParseSwaspText(text, kRoom, [](std::string_view) { return false; }).stopped);
}

TEST(KeplerText, FluxesBecomeMagnitudesOnTheTimeReference) {
    const std::string text = "\\RA_OBJ = 290.9\n"
                             "\\DEC_OBJ = 44.5\n"
                             "\\BJDREFI = 2454833\n"
                             "\\BJDREFF = 0.25\n"
                             "\\EXPOSURE = 0.5\n"
                             "\\GMAG = 12.1\n"
                             "\\RMAG = null\n"
                             "|TIME |TIMECORR |CADENCENO |SAP_FLUX |SAP_FLUX_ERR|\n"
                             " 131.5 0.001 1000 1.0 0.1\n"
                             " 132.5 0.001 1001 100 0.1\n"
                             " null 0.001 1002 50 0.1\n"
                             " 133.5 0.001 1003 null 0.1\n"
                             " 134.5 0.001 1004 -5 0.1\n";
    const KeplerRead read = ParseKeplerText(text, kRoom);
    ASSERT_TRUE(read.hasRefI);
    EXPECT_EQ(TimesOf(read), (std::vector<double>{2454964.75, 2454965.75}));
    EXPECT_FLOAT_EQ(read.points[0].mag, 25.3f);
    EXPECT_FLOAT_EQ(read.points[1].mag, 20.3f);
    EXPECT_FLOAT_EQ(read.ra, 290.9f);
    EXPECT_EQ(read.exposure, "0.5");
    EXPECT_FLOAT_EQ(read.gmag, 12.1f);
    EXPECT_FLOAT_EQ(read.rmag, 0); // a "null" keyword is not read

    // Without a BJDREFI keyword no time can be formed, so no point is stored.
    const KeplerRead noReference = ParseKeplerText(" 131.5 0.001 1000 1.0 0.1\n", kRoom);
    EXPECT_FALSE(noReference.hasRefI);
    EXPECT_TRUE(noReference.points.empty());
    // The Kepler name yields its part before the first hyphen; the other name yields an empty
    // string.
    EXPECT_EQ(KeplerIdOf("kplr010001145-2009131105131_llc.tbl"), "kplr010001145");
    EXPECT_EQ(KeplerIdOf("CYG_V1143.tbl"), "");
}

TEST(KeplerWgetList, LeavesOutFitsLinesAndApostrophes) {
    // Lines that name a .fits file are dropped, and apostrophes become blanks. Every output line
    // ends in one CR LF, even where the input already had CR LF.
    EXPECT_EQ(KeplerWgetList("#!/bin/sh\nwget -O 'a.fits' 'http://x/a.fits'\nwget -O 'a.tbl' 'http://x/a.tbl'\r\n"),
              "#!/bin/sh\r\nwget -O  a.tbl   http://x/a.tbl \r\n");
}

TEST(SurveyText, EachSurveyHasItsLayoutAndTimeOffset) {
    struct Case {
        SurveyTextKind kind;
        const char* text;
        std::vector<double> jd;
        int faulty;
    };
    const double kws = DateToJD(2010, 5, 6, 21, 30, 0);
    // NSVS adds 2450000.5 (1234.5 becomes 2451235.0), OGLE adds 2450000, TAROT keeps full JDs and
    // LINEAR adds 2400000.5 (55000.25 becomes 2455000.75). KWS turns date and time into a JD and
    // keeps only rows of its own band. The other-band row is not counted as faulty. Rows with the
    // wrong field count are.
    const Case cases[] = {
        {SurveyTextKind::Nsvs, "1234.5 12.3 0.02 0\n1234.6 12.3 0.02\n", {2451235.0}, 1},
        {SurveyTextKind::Ogle, "2345.5 15.1 0.01\n2345.6 15.1 0.01 7\n", {2452345.5}, 1},
        {SurveyTextKind::Tarot, "2455000.25 13.0 0.05\n", {2455000.25}, 0},
        {SurveyTextKind::Linear, "a b c 55000.25 16.0 0.1\na b 55000.5 16.0 0.1\n", {2455000.75}, 1},
        {SurveyTextKind::KwsV,
         "123.45 -12.345 2010-05-06 21:30:00 12.345 0.012 V\n123.45 -12.345 2010-05-06 21:40:00 11.1 0.01 Ic\n",
         {kws},
         0},
        {SurveyTextKind::KwsIc, "123.45 -12.345 2010-05-06 21:30:00 12.345 0.012 V\n", {}, 0},
    };
    for (const Case& c : cases) {
        const SurveyTextRead read = ParseSurveyText(c.text, c.kind, kRoom);
        EXPECT_EQ(TimesOf(read), c.jd) << c.text;
        EXPECT_EQ(read.faultyRows, c.faulty) << c.text;
    }
}

TEST(SurveyText, FaultyRowsGiveOneNoticeAndBlankLinesNone) {
    // Blank and whitespace-only lines are neither stored nor counted; the two bad rows give a
    // single notice. It holds the first bad row and the total count.
    const SurveyTextRead read =
        ParseSurveyText("\n   \nbad row one\n2345.5 15.1 0.01\nbad row two\n\n", SurveyTextKind::Ogle, kRoom);
    EXPECT_EQ(read.points.size(), 1u);
    ASSERT_EQ(read.notices.size(), 1u);
    EXPECT_EQ(read.notices[0].text, "bad row one\n\n(2 fehlerhafte Zeilen übergangen)");
    EXPECT_EQ(read.notices[0].caption, "OLGE: Fehler in Zeile");
}

TEST(SurveyText, KwsRowsBehindTheLimitAreCountedNotStored) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += platform::format("1.0 2.0 2010-05-06 21:3%d:00 12.0 0.01 V\n", i);
    // With a room of 2, the KWS reader stores two of four rows and counts the other two.
    const SurveyTextRead read = ParseSurveyText(text, SurveyTextKind::KwsV, 2);
    EXPECT_EQ(read.points.size(), 2u);
    EXPECT_EQ(read.rowsLeftOver, 2);
}

using testing_support::MachoText;

TEST(MachoLines, CalibratedMagnitudesOfAMeasurement) {
    // MachoText builds a line from field, tile, star, date and the red and blue raw values; raw
    // values of -9.0 and -8.5 calibrate to about 14.610 and 14.923.
    const std::optional<MachoLine> m = ParseMachoLine(MachoText(1, 3441, 15, 49000.5, -9.0, -8.5));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->field, 1);
    EXPECT_EQ(m->tile, 3441);
    EXPECT_EQ(m->star, 15);
    EXPECT_NEAR(MachoRedMagnitude(*m), 14.610, 0.0005);
    EXPECT_NEAR(MachoBlueMagnitude(*m), 14.923, 0.0005);
    EXPECT_TRUE(MachoLineUsable(*m));

    const auto faint = ParseMachoLine(MachoText(1, 1, 1, 49000.5, 16.0, 16.5));
    EXPECT_GT(MachoRedMagnitude(*faint), 25);
    // The optional seventh value of 2.0 makes the line unusable.
    EXPECT_FALSE(MachoLineUsable(*ParseMachoLine(MachoText(1, 1, 1, 49000.5, -9, -8.5, 2.0))));

    const std::string full = MachoText(1, 2, 3, 49000.5, -9.0, -8.5);
    // Cutting the last eight characters removes the blue error, and the line is refused.
    EXPECT_FALSE(ParseMachoLine(full.substr(0, full.size() - 8))); // the blue error is missing
    EXPECT_FALSE(ParseMachoLine(full.substr(1)));                  // a line begins with ";"
    // Only the third field after the leading ";" is read, so trailing garbage does not matter; a
    // line with two fields gives no star.
    EXPECT_EQ(MachoStarOf(";1;2;3;garbage"), 3);
    EXPECT_FALSE(MachoStarOf(";1;2"));
}

TEST(MachoStatistics, MeanAndScatterOverEveryPoint) {
    const std::vector<float> flat(60, 15.0f);
    const MachoStatistics constant = MachoStatisticsOf(flat.data(), 60);
    EXPECT_FLOAT_EQ(constant.mean, 15.0f);
    EXPECT_FLOAT_EQ(constant.scatter, 0);
    EXPECT_FLOAT_EQ(constant.quality, 0); // no point-to-point scatter
    EXPECT_FALSE(MachoLooksVariable(60, constant));

    std::vector<float> eleven(11, 12.0f);
    eleven[0] = 10.0f;
    // The mean counts every point: (10 + 10 × 12) / 11 = 130 / 11.
    EXPECT_NEAR(MachoStatisticsOf(eleven.data(), 11).mean, 130.0 / 11, 1e-5);

    std::vector<float> swinging(60);
    // Runs of ten at 14 and ten at 16. The mean is 15 and each deviation is 1, so the scatter is
    // sqrt(60/59), about 1.0085: the standard deviation with n − 1.
    for (int i = 0; i < 60; ++i) swinging[i] = 14.0f + 2.0f * (i / 10 % 2);
    const MachoStatistics varying = MachoStatisticsOf(swinging.data(), 60);
    EXPECT_NEAR(varying.scatter, 1.0085, 1e-3);
    EXPECT_TRUE(MachoLooksVariable(60, varying));
    // The same swing is judged variable over 60 points but not over 40; the first ten points are
    // all 14, so their scatter is 0.
    EXPECT_FALSE(MachoLooksVariable(40, MachoStatisticsOf(swinging.data(), 40)));
    EXPECT_FLOAT_EQ(MachoStatisticsOf(swinging.data(), 10).scatter, 0);
}

TEST(DumpStar, TheKeyMustBeginTheLine) {
    // The key "1-2-3" matches only "1;2;3;" at the start of a line, so "11;2;3" and "x1;2;3" are
    // skipped. The fourth and fifth fields are joined with " & ", and the fourth is cut to 19
    // characters.
    const std::string dump = "11;2;3;X;Y;wrong\nx1;2;3;X;Y;wrong\n1;2;3;A;B;right\n4;5;6;only\n";
    EXPECT_EQ(DumpStarValues(dump, "1-2-3"), "A & B");
    EXPECT_EQ(DumpStarValues(dump, "7-8-9"), "Error");
    EXPECT_EQ(DumpStarValues(dump, "4-5-6"), "Error"); // fewer than five words
    EXPECT_EQ(DumpStarValues(dump, "Stern Name"), "Error");
    EXPECT_EQ(DumpStarValues("1;2;3;" + std::string(30, 'a') + ";b\n", "1-2-3"), std::string(19, 'a') + " & b");
}
