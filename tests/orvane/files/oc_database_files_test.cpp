/*
 * Tests the readers for two timing-list formats. ParseGeosFile reads semicolon rows, quoted or
 * not, after a header line, as maxima. ParseLcdbFile reads tab rows with their min/max labels, and
 * takes the period and epoch from PER= and EPO= lines. The tests also cover how file paths and
 * candidate file names are built from a split star name, and how the model's own maximum and
 * minimum times become records that are appended once and read back as the times saved.
 */
#include "orvane/files/oc_database_files.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/support/light_curve_model.h"

using namespace orvane;

TEST(GeosFile, MaximaAfterTheHeader) {
    // Only the first two data rows are kept: 2400000 itself is rejected, the reduced 55123.4 is
    // not taken, and the nan and empty rows are skipped.
    const std::string text = "\"HJD\";\"Star\";\"Observer\"\r\n"
                             "\"2455123.4567\";\"RR Lyr\";\"Le Borgne\"\r\n"
                             "2455200.25;RR Lyr;x\r\n"
                             "\"2400000\";\"at the limit\"\r\n"
                             "\"55123.4\";\"reduced\"\r\n"
                             "\"nan\";\"\"\r\n"
                             ";;\r\n";
    const OCListParse parse = ParseGeosFile(text);
    EXPECT_EQ(parse.entries, (std::vector<OCEntry>{{2455123.4567, "max", ""}, {2455200.25, "max", ""}}));
    EXPECT_TRUE(ParseGeosFile("2455123.4567\n").entries.empty()); // the header line is never a time

    // A cap of 1 keeps one entry, and the other valid row is counted in timesLeft.
    const OCListParse cut = ParseGeosFile(text, 1);
    EXPECT_EQ(cut.entries.size(), 1u);
    EXPECT_EQ(cut.timesLeft, 1);
}

TEST(LcdbFile, TimesLabelsAndElements) {
    // _min_ and _max_ in the fifth field give MIN and MAX; the reduced 55200.5 is kept with an
    // empty label, unlike in the GEOS reader, while 999 is dropped; the first usable PER=/EPO=
    // line gives the elements.
    const std::string text = "Cyg V0425  PER= 0.8372  EPO= 2450000.1234\n"
                             "2455123.4567\t4\tV\tCCD\tBAVM 212 _min_\tAgt\t\t\n"
                             "2455124.0001\t4\tV\tCCD\tBAVM 212 _max_\tAgt\t\t\n"
                             "55200.5\t2\tvis\n"
                             "999\tno time\n"
                             "PER= 1.0 EPO= 0\n"
                             "PER= 0.5 EPO= 2440000\n";
    const LcdbParse parse = ParseLcdbFile(text);
    EXPECT_EQ(parse.entries,
              (std::vector<OCEntry>{{2455123.4567, "MIN", ""}, {2455124.0001, "MAX", ""}, {55200.5, "", ""}}));
    EXPECT_EQ(parse.period, 0.8372);
    EXPECT_EQ(parse.epoch, 2450000.1234);

    // A period of 1.0 or below 0 and an epoch of 0 stand for none: the next ones are taken.
    const LcdbParse later = ParseLcdbFile("PER= 1.0 EPO= 0\nPER= -2\nPER= 0.5 EPO= 2440000\n");
    EXPECT_EQ(later.period, 0.5);
    EXPECT_EQ(later.epoch, 2440000);
    // A nan period leaves the period empty.
    EXPECT_FALSE(ParseLcdbFile("PER= nan EPO=\n").period.has_value());
}

TEST(LcdbFile, OwnTimingsGoInFrontOfASmallList) {
    auto m = testing_support::NewLightCurveModel();
    m->m_nExtremaMax = 1; // the settings report both kinds
    m->m_nExtremaMin = 1;
    m->m_dJDMaximumHel = 2460100.25;
    m->m_dJDMinimumHel = 2460100.5;
    // Index 0 gives both own timings, maximum first, labelled MAXp and MINp; index 1 gives the
    // minimum alone and index 2 gives none.
    EXPECT_EQ(OwnLcdbTimings(*m, 0), (std::vector<OCEntry>{{2460100.25, "MAXp", ""}, {2460100.5, "MINp", ""}}));
    EXPECT_EQ(OwnLcdbTimings(*m, 1), (std::vector<OCEntry>{{2460100.5, "MINp", ""}}));
    EXPECT_TRUE(OwnLcdbTimings(*m, 2).empty());
    // A zero or an infinite time counts as no timing, so neither is given.
    m->m_dJDMaximumHel = 0;
    m->m_dJDMinimumHel = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(OwnLcdbTimings(*m, 0).empty());
}

TEST(LcdbFile, FilesOfTheStarAndTheTolerantSearch) {
    const OCStarName star = SplitOCStarName("Cyg V0425");
    // The file name joins the two name parts without the space, under the MINIMA_LcDB folder.
    EXPECT_EQ(LcdbFileOfStar("/prog/", star), "/prog/MINIMA_LcDB/CygV0425.txt");
    EXPECT_EQ(LcdbFileOfNumber("/prog/", 100001), "/prog/MINIMA_LcDB/100001.txt");

    const std::vector<std::string> names = {"CygV0425.txt", "cygv0425a.txt", "LyrV0425.txt", "V0425Cyg.txt",
                                            "CygV0426.txt"};
    EXPECT_EQ(LcdbCandidates(names, star), (std::vector<std::string>{"CygV0425.txt", "cygv0425a.txt"}));
    EXPECT_EQ(LcdbCandidates(names, SplitOCStarName("??? V0425")),
              (std::vector<std::string>{"CygV0425.txt", "cygv0425a.txt", "LyrV0425.txt"}));
    EXPECT_EQ(StarNameOfLcdbFile("CygV0425.txt"), "Cyg V0425");
    // Without a designation, the name is the part before the extension, whatever the extension's
    // case.
    EXPECT_EQ(StarNameOfLcdbFile("Cyg.TXT"), "Cyg");
}

TEST(LcdbFile, SavedRecordsAreAppendedOnce) {
    // A record is the time to four decimals, fixed fields, the observer followed by private, and
    // the label.
    EXPECT_EQ(LcdbRecord(2460100.5, "Agerer", "MINp"), "2460100.5000\t4\tX\tX\tAgerer private\tMINp\t\t\n");
    const std::string file = "2455123.4567\t4\tV\tCCD\tBAVM 212 _min_\tAgt\t\t\n";
    // The minimum record comes before the maximum record.
    const std::string both = LcdbAppendText(file, 2460100.5, 2460100.25, "Agerer");
    EXPECT_EQ(both, "2460100.5000\t4\tX\tX\tAgerer private\tMINp\t\t\n"
                    "2460100.2500\t4\tX\tX\tAgerer private\tMAXp\t\t\n");
    // Saved once, the times are in the file and nothing more is added.
    EXPECT_EQ(LcdbAppendText(file + both, 2460100.5, 2460100.25, "Agerer"), "");
    // Timings not made (0) or not times add nothing; a last line without its end gets one first.
    EXPECT_EQ(LcdbAppendText(file, 0, 2399999, "Agerer"), "");
    EXPECT_EQ(LcdbAppendText("2455123.4567", 2460100.5, 0, "A"), "\n2460100.5000\t4\tX\tX\tA private\tMINp\t\t\n");
    // The round trip: the records read back as the times saved.
    const LcdbParse back = ParseLcdbFile(file + both);
    ASSERT_EQ(back.entries.size(), 3u);
    EXPECT_EQ(back.entries[1].time, 2460100.5);
    EXPECT_EQ(back.entries[2].time, 2460100.25);
}
