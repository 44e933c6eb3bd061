/*
 * Checks how AAVSO extended reports and AAVSO archive downloads become light-curve points. The
 * parsers and the record and name splitters are called directly, with a ReaderDialogue that
 * records each notice. The menu commands are run on a Reader whose host has its file dialogs,
 * questions and dialogs scripted in advance. Parser tests compare each point's JD, its three
 * channel magnitudes and its star rows. Menu tests check the view's fields and use ModelSnapshot
 * to show that a refused, cancelled or mismatched read leaves the loaded curve as it was; host
 * answers must be queued before the command runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "orvane/files/aavso_file.h"
#include "tests/orvane/files/import_test_support.h"

using namespace orvane;

namespace {

using import_test::Messages;
using import_test::ModelSnapshot;
using import_test::Reader;
using platform::IDYES;

// The value a channel or star row holds when the file gives it nothing.
constexpr float kNo = kNoChannelMagnitude;

// A minimal header: extended type, comma delimiter and geocentric JD times.
const std::string kExtendedHeader = "#TYPE=EXTENDED\n#OBSCODE=XYZ\n#DELIM=,\n#DATE=JD\n";

// Builds one comma-separated report line with NAME RR_LYR, MERR 0.01, TRANS NO, comparison star
// C1, check star K1, airmass 1.2, chart X123 and the note "note". Passing na as cmag or kmag gives
// a line without that magnitude.
std::string ExtendedLine(const char* jd, const char* mag, const char* filter, const char* cmag = "11.2",
                         const char* kmag = "12.1") {
    return std::string("RR_LYR,") + jd + "," + mag + ",0.01," + filter + ",NO,STD,C1," + cmag + ",K1," + kmag +
           ",1.2,na,X123,note\n";
}

// One parser scenario; jd, channels and starRows run in parallel, with one entry per expected
// point.
struct ExtendedCase {
    const char* name;
    std::string text;
    std::vector<double> jd;
    std::vector<std::vector<float>> channels; // V, B, R per point
    // Row 0 is the variable, row 1 the check star from KMAG and row 2 the comparison star from
    // CMAG, as the second case shows: TG fills only row 1 with 12.1, while CV fills row 1 with
    // 12.1 and row 2 with 11.2.
    std::vector<std::vector<float>> starRows; // V rows 0, 1, 2 per point
    // Expected notices in order; the text is matched as a substring and the caption exactly.
    std::vector<ResultNotice> notices;
};

} // namespace

TEST(AavsoExtended, LinesBecomePointsChannelsAndStarRows) {
    const std::vector<ExtendedCase> cases = {
        {"V, B and R at one time form one point",
         kExtendedHeader + ExtendedLine("2459000.5", "12.0", "V") + ExtendedLine("2459000.5", "12.5", "B") +
             ExtendedLine("2459000.5", "11.6", "R") + ExtendedLine("2459001.5", "12.1", "V") +
             ExtendedLine("2459001.5", "12.6", "B") + ExtendedLine("2459001.5", "11.7", "R"),
         {2459000.5, 2459001.5},
         {{12.0f, 12.5f, 11.6f}, {12.1f, 12.6f, 11.7f}},
         {{12.0f, kNo, kNo}, {12.1f, kNo, kNo}},
         {}},
        {"TG fills the check star, CV the comparison star; na is none",
         kExtendedHeader + ExtendedLine("2459000.5", "12.0", "TG") + ExtendedLine("2459000.6", "12.2", "CV") +
             ExtendedLine("2459000.7", "12.3", "CV", "na", "na"),
         {2459000.5, 2459000.6, 2459000.7},
         {{12.0f, kNo, kNo}, {12.2f, kNo, kNo}, {12.3f, kNo, kNo}},
         {{12.0f, 12.1f, kNo}, {12.2f, 12.1f, 11.2f}, {12.3f, kNo, kNo}},
         {}},
        {"a semicolon separator is told once and read",
         "#TYPE=EXTENDED\n#DELIM=;\n" +
             std::string("RR_LYR;2459000.5;12.0;0.01;V;NO;STD;C1;11.2;K1;12.1;1.2;na;X;n\n") +
             "RR_LYR;2459000.6;12.1;0.01;V;NO;STD;C1;11.2;K1;12.1;1.2;na;X;n\n",
         {2459000.5, 2459000.6},
         {{12.0f, kNo, kNo}, {12.1f, kNo, kNo}},
         {{12.0f, kNo, kNo}, {12.1f, kNo, kNo}},
         {{"#DELIM=;", "Unsicheres Trennzeichen, das Komma ist optimal"}}},
        {"the format's word tab separates at tabs",
         "#TYPE=EXTENDED\n#DELIM=tab\nRR LYR\t2459000.5\t12.0\t0.01\tV\tNO\tSTD\tC1\t11.2\tK1\t12.1\t1.2\tna\tX\tn\n",
         {2459000.5},
         {{12.0f, kNo, kNo}},
         {{12.0f, kNo, kNo}},
         {{"#DELIM=tab", "Unsicheres Trennzeichen, das Komma ist optimal"}}},
        {"an empty field shifts no later field",
         kExtendedHeader + "RR_LYR,2459000.5,12.0,,TG,NO,STD,C1,11.2,K1,12.4,,na,X123,\n",
         {2459000.5},
         {{12.0f, kNo, kNo}},
         {{12.0f, 12.4f, kNo}},
         {}},
        {"a B line of an empty model starts a point, R joins it",
         kExtendedHeader + ExtendedLine("2459000.5", "12.5", "B") + ExtendedLine("2459000.5", "11.5", "R"),
         {2459000.5},
         {{kNo, 12.5f, 11.5f}},
         {{kNo, kNo, kNo}},
         {}},
        {"filter I only: no point", kExtendedHeader + ExtendedLine("2459000.5", "12.0", "I"), {}, {}, {}, {}},
        {"a short line or an unreadable magnitude asks; No reads on",
         kExtendedHeader + "RR_LYR,2459000.5,12.0\n" + ExtendedLine("2459000.6", "nan", "V") +
             ExtendedLine("2459000.7", "12.0", "V"),
         {2459000.7},
         {{12.0f, kNo, kNo}},
         {{12.0f, kNo, kNo}},
         {{"RR_LYR,2459000.5,12.0", "WARNUNG:  Lesefehler in AAVSO-Datei,   Abbruch?"},
          {"RR_LYR,2459000.6,nan", "WARNUNG:  Lesefehler in AAVSO-Datei,   Abbruch?"}}},
        {"without EXT the read goes on",
         "#TYPE=VISUAL\n#DELIM=,\n" + ExtendedLine("2459000.5", "12.0", "G"),
         {2459000.5},
         {{12.0f, kNo, kNo}},
         {{12.0f, kNo, kNo}},
         {{"EXTENDED fehlt in erster Zeile.", "Abbruch:"}}},
    };
    for (const ExtendedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReaderDialogue dialogue;
        // The second argument is left empty here; every case must be taken as AAVSO and none
        // refused, even those that raise questions.
        const AavsoExtendedParse parse = ParseAavsoExtended(c.text, {}, dialogue);
        EXPECT_TRUE(parse.isAavso);
        EXPECT_FALSE(parse.refused);
        ASSERT_EQ(parse.points.size(), c.jd.size());
        for (std::size_t p = 0; p < c.jd.size(); ++p) {
            // Exact equality holds because each JD is parsed from the same decimal text as the
            // literal.
            EXPECT_EQ(parse.points[p].jd, c.jd[p]) << p;
            for (int ch = 0; ch < 3; ++ch) EXPECT_FLOAT_EQ(parse.points[p].mag[ch], c.channels[p][ch]) << p << ch;
            for (int row = 0; row < 3; ++row)
                EXPECT_FLOAT_EQ(parse.points[p].star[0][row], c.starRows[p][row]) << p << row;
        }
        // The count is checked first so the loop below can index both lists.
        ASSERT_EQ(dialogue.notices().size(), c.notices.size());
        for (std::size_t i = 0; i < c.notices.size(); ++i) {
            // The recorded text only has to contain the expected part, such as the offending line
            // or the #DELIM header.
            EXPECT_NE(dialogue.notices()[i].text.find(c.notices[i].text), std::string::npos)
                << dialogue.notices()[i].text;
            EXPECT_EQ(dialogue.notices()[i].caption, c.notices[i].caption);
        }
    }
}

TEST(AavsoExtended, BandRowsGoToTheirOwnPlanes) {
    ReaderDialogue dialogue;
    const AavsoExtendedParse parse =
        ParseAavsoExtended(kExtendedHeader + ExtendedLine("2459000.5", "12.0", "V") +
                               ExtendedLine("2459000.5", "12.5", "B") + ExtendedLine("2459000.5", "11.6", "R"),
                           {}, dialogue);
    // Each band's star row goes to the plane of its channel: V to star[0], B to star[1] and R to
    // star[2]. This complements the first case, which looked only at plane 0.
    ASSERT_EQ(parse.points.size(), 1u);
    EXPECT_FLOAT_EQ(parse.points[0].star[0][0], 12.0f);
    EXPECT_FLOAT_EQ(parse.points[0].star[1][0], 12.5f);
    EXPECT_FLOAT_EQ(parse.points[0].star[2][0], 11.6f);
}

TEST(AavsoExtended, AFileReadThroughTheMenuIsAFinalCurveWithItsPathAndNames) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    // The header uses CR LF line ends and #DATE=HJD; the three lines are CV, TG and V.
    const std::string path = orvane.write(
        "ext.txt", "#TYPE=EXTENDED\r\n#DELIM=,\r\n#DATE=HJD\r\n" + ExtendedLine("2459000.5", "12.0", "CV") +
                       ExtendedLine("2459000.6", "12.4", "TG") + ExtendedLine("2459000.7", "12.2", "V"));
    orvane.host.answerFileDialog({path});
    orvane.run(kOpenAavsoExtended);
    EXPECT_EQ(v.m_nPoints, 3);
    EXPECT_EQ(v.m_strDataFile[0], path);
    EXPECT_EQ(v.m_nDataSet, 1);
    EXPECT_EQ(v.m_nComputeMode, 1);
    EXPECT_EQ(v.m_nHJD, 1);
    EXPECT_EQ(v.m_strSourceProgram, "AAVSO");
    EXPECT_EQ(v.m_strStarName, "RR_LYR");
    EXPECT_STREQ(v.m_szStarNames[1], "C1");
    EXPECT_STREQ(v.m_szStarNames[2], "K1");
    EXPECT_EQ(v.m_strSettingsNote, "SIPS-Comment:    note");
    // The ranges span the three lines: JD 2459000.5 to 2459000.7, and magnitudes 12.0 to 12.4 over
    // the values 12.0, 12.4 and 12.2.
    EXPECT_EQ(v.m_dJDmin, 2459000.5);
    EXPECT_EQ(v.m_dJDmax, 2459000.7);
    EXPECT_FLOAT_EQ(v.m_fMagMin, 12.0f);
    EXPECT_FLOAT_EQ(v.m_fMagMax, 12.4f);
    EXPECT_EQ(v.m_bThreeColours, 1);
    // The read gives exactly this one message, caused by the HJD header.
    EXPECT_EQ(orvane.messages(),
              (Messages{{"Es wurden HJD Daten gelesen, alle JD sind ab jetzt HJD", "Information:"}}));

    // A second file of the same time base through the other opener is appended as data set 1.
    const std::string second =
        orvane.write("ext2.txt", "#TYPE=EXTENDED\n#DELIM=,\n#DATE=HJD\n" + ExtendedLine("2459002.5", "12.3", "V"));
    // The second file has the same HJD base, so the multi-select opener appends it: the fourth
    // point, index 3, belongs to data set 1 and the file takes slot 1.
    orvane.host.answerFileDialog({second});
    orvane.run(kOpenAavsoFile);
    EXPECT_EQ(v.m_nPoints, 4);
    EXPECT_EQ(v.m_nPointDataSet[3], 1);
    EXPECT_EQ(v.m_strDataFile[1], second);
}

TEST(AavsoExtended, YesToTheReadErrorQuestionEndsTheReadWithWhatCameBefore) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    const std::string path = orvane.write("ext.txt", kExtendedHeader + ExtendedLine("2459000.5", "12.0", "V") +
                                                         "RR_LYR,2459000.6\n" + ExtendedLine("2459000.7", "12.0", "V"));
    orvane.host.answerFileDialog({path});
    // Yes to the question about the short line stops the read there: the first line's point stays
    // and the line after it is not read.
    orvane.host.answerMessage("RR_LYR,2459000.6", "Abbruch?", IDYES);
    orvane.run(kOpenAavsoExtended);
    EXPECT_EQ(v.m_nPoints, 1);
    EXPECT_EQ(v.m_nDataSet, 1);
}

TEST(AavsoExtended, RefusedFilesLeaveTheLoadedCurve) {
    // A date that is not a JD refuses the whole file even after a good line, and a file without
    // TYPE= is refused outright. In both cases the model must match the snapshot taken after the
    // first, good file.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a DATE that is no JD",
         kExtendedHeader + ExtendedLine("2459000.5", "12.0", "V") + ExtendedLine("59000.5x", "12", "V")},
        {"no TYPE=", "#OBSCODE=X\n" + ExtendedLine("2459000.5", "12.0", "V")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog(
            {orvane.write("first.txt", kExtendedHeader + ExtendedLine("2459000.5", "11.0", "V"))});
        orvane.run(kOpenAavsoExtended);
        const ModelSnapshot before(v);
        orvane.host.answerFileDialog({orvane.write("bad.txt", text)});
        orvane.run(kOpenAavsoExtended);
        EXPECT_EQ(ModelSnapshot(v), before);
    }
}

// ---- archive files ----

namespace {

// The reader finds columns by these titles, so ArchiveRow must fill its fields in this order.
const char kArchiveTitles[] =
    "JD,Magnitude,Uncertainty,HQuncertainty,Band,Observer Code,Comment Code(s),Comp Star 1,Comp Star 2,Charts,"
    "Comments,Transfomed,Airmass,Validation Flag,Cmag,Kmag,HJD,Star Name,Observer Affiliation,Measurement Method,"
    "Grouping Method,ADS Reference,Digitizer,Credit";

// One archive row; the comment is written as given (quotes included, doubled or escaped with a backslash).
std::string ArchiveRow(const char* jd, const char* mag, const char* band, const char* comment, const char* name,
                       const char* codes = "") {
    // Fills the columns in title order: Uncertainty 0.02, an empty HQuncertainty, observer XYZ,
    // comp stars 110 and 120, Transformed 0 and validation V. The HJD column holds 2459000.0001,
    // which the reader does not take as the time, since heliocentric stays false.
    return std::string(jd) + "," + mag + ",0.02,," + band + ",XYZ," + codes + ",110,120,X123," + comment +
           ",0,,V,,,2459000.0001," + name + ",AAVSO,STD,,,,\n";
}

std::string ArchiveFile() {
    return std::string(kArchiveTitles) + "\n" +
           ArchiveRow("2459003.5", "12.50", "B", "\"dim, \"\"hazy\"\", V band nearby\"", "SS CYG", "K") +
           ArchiveRow("2459001.5", "<11.7", "Vis.", "faint", "SS CYG") +
           ArchiveRow("2459002.5", "12.10", "V", "\"a B star, in the field\"", "SS Cyg") +
           ArchiveRow("2459000.5", "11.90", "Vis.", "\"\\\"USED CMAG=13.65, KMAG=13.77\\\"\"", "SS CYG", "B") +
           ArchiveRow("2459004.5", "10.80", "I", "red", "SS CYG") +
           ArchiveRow("2459005.5", "12.30", "TG", "dslr", "SS CYG", "Z");
}

// The same rows tab-separated: every comma between fields becomes a tab, the quoted commas stay.
std::string AsTabs(const std::string& csv) {
    std::string out;
    bool quoted = false;
    char before = 0;
    for (char c : csv) {
        // A quote not preceded by a backslash flips the quoted state. A doubled quote flips it
        // twice and leaves it unchanged, and an escaped quote leaves it alone, so in the fourth
        // row the comma between the two escaped quotes stays a comma.
        if (c == '"' && before != '\\') quoted = !quoted;
        // Only commas outside quotes become tabs, which keeps the text fields the same in both
        // forms.
        out += (c == ',' && !quoted) ? '\t' : c;
        before = c;
    }
    return out;
}

} // namespace

TEST(AavsoDownload, RecordsAreSplitAtTheSeparatorOutsideQuotes) {
    // Empty fields are kept, doubled quotes give one quote, and an unclosed quote runs to the end
    // of the line. Inside quotes, a backslash before a quote gives a quote that neither ends the
    // field nor lets the following comma split it, and a backslash before anything else is kept.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a,b,,d", {"a", "b", "", "d"}},
        {"1,\"x, y\",2", {"1", "x, y", "2"}},
        {"1,\"say \"\"hi\"\"\",2", {"1", "say \"hi\"", "2"}},
        {"1,\"open, to the end", {"1", "open, to the end"}},
        {"1\t\"a\tb\"\t3", {"1", "a\tb", "3"}},
        // The archive escapes quotes inside a quoted field with a backslash.
        {"1,\"\\\"USED CMAG=13.65, KMAG=13.77\\\"\",2", {"1", "\"USED CMAG=13.65, KMAG=13.77\"", "2"}},
        {"1,\"a\\\",b\",2", {"1", "a\",b", "2"}},
        {"1,\"a\\b\",2", {"1", "a\\b", "2"}},
    };
    for (const auto& [line, fields] : cases) {
        // The separator is a tab when the line has any tab, otherwise a comma.
        const char separator = line.find('\t') != std::string::npos ? '\t' : ',';
        EXPECT_EQ(SplitCsvRecord(line, separator), fields) << line;
    }
}

TEST(AavsoDownload, StarNamesGiveConstellationAndDesignation) {
    // A two-word name gives its second word as the constellation, case kept, and its first as the
    // designation. NSV and SN names and a one-word name give constellation XXX and the whole name
    // as the designation.
    const std::vector<std::vector<std::string>> cases = {
        {"SS CYG", "CYG", "SS"},           {"SS Cyg", "Cyg", "SS"},           {"V0339 DEL", "DEL", "V0339"},
        {"NSV 12345", "XXX", "NSV 12345"}, {"SN 2011fe", "XXX", "SN 2011fe"}, {"RRLYR", "XXX", "RRLYR"},
    };
    for (const auto& c : cases) {
        std::string constellation, designation;
        SplitStarName(c[0], constellation, designation);
        EXPECT_EQ(constellation, c[1]) << c[0];
        EXPECT_EQ(designation, c[2]) << c[0];
    }
}

TEST(AavsoDownload, ArchiveRowsAreReadByTheirColumnTitles) {
    for (const bool tabs : {false, true}) {
        SCOPED_TRACE(tabs ? "tab-separated" : "comma-separated");
        ReaderDialogue dialogue;
        const std::string text = tabs ? AsTabs(ArchiveFile()) : ArchiveFile();
        const AavsoDownloadParse parse = ParseAavsoDownload(text, {}, dialogue);
        ASSERT_TRUE(parse.isAavso);
        // The HJD column is filled yet not used for the times.
        EXPECT_FALSE(parse.heliocentric) << "the times come from the JD column";
        // File order; "<11.7" and band I are no points of the curve.
        ASSERT_EQ(parse.points.size(), 4u);
        // Expected points in file order, not sorted: the B row first, then V, the Vis. row in
        // channel 0, and TG in channel 0. Each point's magnitude also fills row 0 of its channel's
        // star plane.
        const double jd[] = {2459003.5, 2459002.5, 2459000.5, 2459005.5};
        const int channel[] = {1, 0, 0, 0};
        const float mag[] = {12.5f, 12.1f, 11.9f, 12.3f};
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(parse.points[p].jd, jd[p]);
            for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(parse.points[p].mag[c], c == channel[p] ? mag[p] : kNo) << p;
            EXPECT_FLOAT_EQ(parse.points[p].star[channel[p]][0], mag[p]);
        }
        EXPECT_EQ(parse.starName, "CYG SS");
        EXPECT_EQ(parse.constellation, "CYG");
        EXPECT_EQ(parse.designation, "SS");
        EXPECT_EQ(parse.fainterThan, 1);
        EXPECT_EQ(parse.foreign, 1);
        EXPECT_EQ(parse.filter, "TG");
        // One Hinweis notice mentioning 1 Beobachtungen and one Warnung notice follow the read.
        ASSERT_EQ(dialogue.notices().size(), 2u);
        EXPECT_EQ(dialogue.notices()[0].caption, "Hinweis");
        EXPECT_NE(dialogue.notices()[0].text.find("1 Beobachtungen"), std::string::npos);
        EXPECT_EQ(dialogue.notices()[1].caption, "Warnung");
    }
}

TEST(AavsoDownload, FilesWithoutTitlesFallBackToPositionsAndWords) {
    // The titles lack Band and the lines have more fields than there are titles, so the band is
    // found as a word of the line. B goes to channel 1 and V to channel 0, and the U line is
    // counted as foreign and not stored.
    const std::vector<std::pair<const char*, std::string>> cases = {
        // No Band column: the band as a word of the line; a foreign band is not stored.
        {"positions", "JD,Magnitude\n2459000.5,12.0,0.1,x,B,y\n2459001.5,12.2,0.1,x,V,y\n2459002.5,12.4,0.1,x,U,y\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        ReaderDialogue dialogue;
        const AavsoDownloadParse parse = ParseAavsoDownload(text, {}, dialogue);
        ASSERT_EQ(parse.points.size(), 2u);
        EXPECT_FLOAT_EQ(parse.points[0].mag[1], 12.0f);
        EXPECT_FLOAT_EQ(parse.points[1].mag[0], 12.2f);
        EXPECT_EQ(parse.foreign, 1);
    }
    // Times from a column titled HJD are heliocentric.
    ReaderDialogue dialogue;
    // An HJD title in place of JD marks the times as heliocentric.
    const AavsoDownloadParse helio = ParseAavsoDownload("HJD,Magnitude,Band\n2459000.5,12.0,V\n", {}, dialogue);
    EXPECT_TRUE(helio.heliocentric);
    ASSERT_EQ(helio.points.size(), 1u);
}

TEST(AavsoDownload, UnreadableLinesAreToldAFewTimesThenCounted) {
    std::string text = std::string(kArchiveTitles) + "\n";
    // Eight lines with neither JD nor magnitude: each is counted, the first five are shown by
    // their text, and a sixth notice sums up the other three (8 - 5 = 3).
    for (int i = 0; i < 8; ++i) text += "garbage line " + std::to_string(i) + "\n";
    ReaderDialogue dialogue;
    const AavsoDownloadParse parse = ParseAavsoDownload(text, {}, dialogue);
    EXPECT_EQ(parse.unreadable, 8);
    ASSERT_EQ(dialogue.notices().size(), 6u);
    EXPECT_EQ(dialogue.notices()[0].text, "garbage line 0");
    EXPECT_EQ(dialogue.notices()[5].text, "3 weitere Zeilen ohne JD und Helligkeit wurden übersprungen");
}

TEST(AavsoDownload, TheMenuGivesAFreshCurveInTimeOrder) {
    for (const bool tabs : {false, true}) {
        SCOPED_TRACE(tabs ? "tab-separated" : "comma-separated");
        Reader orvane;
        CPeriodView& v = orvane.view();
        // A loaded curve first: the archive file replaces it.
        orvane.host.answerFileDialog({orvane.write("ext.txt", kExtendedHeader + ExtendedLine("2459000.5", "11.0", "V") +
                                                                  ExtendedLine("2459000.6", "11.0", "V"))});
        orvane.run(kOpenAavsoExtended);
        const std::size_t before = orvane.messages().size();

        v.m_nMinFound = 3; // minima found in the loaded curve
        const std::string path = orvane.write("ss.txt", tabs ? AsTabs(ArchiveFile()) : ArchiveFile());
        orvane.host.answerFileDialog({path});
        orvane.run(kOpenAavsoDownload);
        ASSERT_EQ(v.m_nPoints, 4);
        EXPECT_EQ(v.m_nMinFound, 0) << "the finder lists belong to the curve before";
        // The points now come in time order, 2459000.5 to 2459005.5, all in data set 0. The B
        // row's point at 2459003.5 has no V value, and its B magnitude also fills the B star row
        // at index 2.
        const double jd[] = {2459000.5, 2459002.5, 2459003.5, 2459005.5};
        const float magV[] = {11.9f, 12.1f, kNo, 12.3f};
        const float magB[] = {kNo, kNo, 12.5f, kNo};
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(v.m_dJD[p], jd[p]);
            EXPECT_FLOAT_EQ(v.m_fMag[p], magV[p]);
            EXPECT_FLOAT_EQ(v.m_fMagB[p], magB[p]);
            EXPECT_EQ(v.m_nPointDataSet[p], 0);
        }
        EXPECT_FLOAT_EQ(v.m_fStarMagB[0][2], 12.5f);
        EXPECT_EQ(v.m_nDataSet, 1);
        EXPECT_EQ(v.m_strDataFile[0], path);
        EXPECT_EQ(v.m_nComputeMode, 1);
        EXPECT_EQ(v.m_nHJD, 0);
        EXPECT_EQ(v.m_strStarName, "CYG SS");
        EXPECT_EQ(v.m_strStarNamePart1, "CYG");
        // These hold 0 and 3, the first and last index after sorting.
        EXPECT_EQ(v.m_iJDmin, 0);
        EXPECT_EQ(v.m_iJDmax, 3);
        EXPECT_EQ(v.m_dJDmin, 2459000.5);
        EXPECT_FLOAT_EQ(v.m_fMagMin, 11.9f);
        EXPECT_FLOAT_EQ(v.m_fMagMax, 12.3f);
        // A single B point at 12.5 gives a zero-width range, widened by 0.1 on either side to 12.4
        // and 12.6.
        EXPECT_FLOAT_EQ(v.m_fMagMinB, 12.4f); // one B point: widened
        EXPECT_FLOAT_EQ(v.m_fMagMaxB, 12.6f);
        EXPECT_FLOAT_EQ(v.m_fMagMinR, 33.3f) << "no R point: the empty range, not the loaded curve's";
        EXPECT_FLOAT_EQ(v.m_fMagMaxR, -10.0f);
        // Exactly two messages come from the archive read, matching the parser's two notices.
        EXPECT_EQ(orvane.messagesFrom(before).size(), 2u);

        // The magnitudes are final: a calculation keeps them and their times.
        orvane.run(kMagCalculation);
        EXPECT_EQ(v.m_dJD[1], 2459002.5);
        EXPECT_FLOAT_EQ(v.m_fMag[1], 12.1f);
    }
}

TEST(AavsoDownload, TheLineFilterReadsOnlyMatchingLines) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    // With m_bAskLineFilter set, the read asks dialog 144 for a filter. The text ,TG, in field
    // 1085 matches only the last archive row, whose Band field is TG, so one point remains and the
    // flag is cleared.
    v.m_bAskLineFilter = 1;
    orvane.host.answerDialog(144, {platform::DialogStep::setText(1085, ",TG,"), platform::DialogStep::ok()});
    orvane.host.answerFileDialog({orvane.write("ss.txt", ArchiveFile())});
    orvane.run(kOpenAavsoDownload);
    EXPECT_EQ(v.m_nPoints, 1);
    EXPECT_EQ(v.m_dJD[0], 2459005.5);
    EXPECT_EQ(v.m_bAskLineFilter, 0);
}

TEST(AavsoDownload, ACancelledDialogOrAForeignFileLeavesTheLoadedCurve) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "no Magnitude title");
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog(
            {orvane.write("ext.txt", kExtendedHeader + ExtendedLine("2459000.5", "11.0", "V"))});
        orvane.run(kOpenAavsoExtended);
        const ModelSnapshot before(v);
        // Either the file dialog is cancelled, or the file's titles lack Magnitude (only Mag);
        // both must leave the snapshot unchanged.
        orvane.host.answerFileDialog(cancel ? std::vector<std::string>{}
                                            : std::vector<std::string>{orvane.write("x.txt", "JD,Mag\n1,2\n")});
        orvane.run(kOpenAavsoDownload);
        EXPECT_EQ(ModelSnapshot(v), before);
    }
}

// A cancelled file dialog changes nothing: the "+" request for a line filter waits for the next read.
TEST(AavsoDownload, ACancelledFileDialogKeepsTheLineFilterRequest) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    v.m_bAskLineFilter = 1;
    orvane.host.answerDialog(144, {platform::DialogStep::setText(1085, ",TG,"), platform::DialogStep::ok()});
    orvane.host.answerFileDialog({});
    orvane.run(kOpenAavsoDownload);
    // The flag survives the cancelled file dialog and no point is read, so the second read below
    // still applies the filter.
    EXPECT_EQ(v.m_bAskLineFilter, 1);
    EXPECT_EQ(v.m_nPoints, 0);

    orvane.host.answerDialog(144, {platform::DialogStep::setText(1085, ",TG,"), platform::DialogStep::ok()});
    orvane.host.answerFileDialog({orvane.write("ss.txt", ArchiveFile())});
    orvane.run(kOpenAavsoDownload);
    EXPECT_EQ(v.m_nPoints, 1);
    EXPECT_EQ(v.m_dJD[0], 2459005.5);
    EXPECT_EQ(v.m_bAskLineFilter, 0);
    orvane.host.verifyDone();
}

TEST(AavsoExtended, BandsTakenAtTheirOwnTimesGiveTheMeanOfTheVariableInV) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    orvane.host.answerFileDialog({orvane.write(
        "bv.txt", kExtendedHeader + ExtendedLine("2459000.40", "12.0", "V") + ExtendedLine("2459000.41", "12.5", "B") +
                      ExtendedLine("2459000.42", "12.2", "V") + ExtendedLine("2459000.43", "12.5", "B"))});
    orvane.run(kOpenAavsoExtended);
    ASSERT_EQ(v.m_nPoints, 4);
    // The B points have no V value: they stay out of the V mean and scatter (shown as VarMW and VarSA).
    EXPECT_NEAR(v.m_fStarAvg[0], 12.1f, 1e-5);
    EXPECT_NEAR(v.m_fStarSigma[0], std::sqrt(0.02f), 1e-5);
}

// A report appended in the other time base gives a file of two "#DATE=" sections. One curve has one time base:
// the reader asks which rows to read, and Cancel reads nothing.
TEST(AavsoExtended, AFileOfJDAndHJDRowsReadsTheRowsOfOneTimeBase) {
    // An HJD section of two rows followed by a JD section of one row.
    const std::string mixed = "#TYPE=Extended\n#DELIM=,\n#OBSCODE=AB\n#DATE=HJD\n" +
                              ExtendedLine("2459000.5", "12.0", "TG") + ExtendedLine("2459000.6", "12.1", "TG") +
                              "#DATE=JD\n" + ExtendedLine("2459005.5", "13.0", "TG");
    struct Case {
        const char* name;
        std::string text;
        int answer; // 0: no question
        std::vector<double> jd;
        int hjd;
    };
    // Yes reads the HJD rows and No the JD rows. Two #DATE=JD sections form one time base and are
    // all read without a question.
    const Case cases[] = {
        {"HJD rows", mixed, platform::IDYES, {2459000.5, 2459000.6}, 1},
        {"JD rows", mixed, platform::IDNO, {2459005.5}, 0},
        {"one time base",
         kExtendedHeader + ExtendedLine("2459000.5", "12.0", "TG") + "#DATE=JD\n" +
             ExtendedLine("2459005.5", "13.0", "TG"),
         0,
         {2459000.5, 2459005.5},
         0},
    };
    const char* const caption = "#DATE=HJD und #DATE=JD in einer Datei";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.write("mixed.txt", c.text)});
        // The question is scripted only where one is expected, and the scan below checks that no
        // other case was asked.
        if (c.answer != 0) orvane.host.answerMessage("HJD", caption, c.answer);
        orvane.run(kOpenAavsoExtended);
        ASSERT_EQ(v.m_nPoints, static_cast<int>(c.jd.size()));
        for (std::size_t i = 0; i < c.jd.size(); ++i) EXPECT_EQ(v.m_dJD[i], c.jd[i]);
        EXPECT_EQ(v.m_nHJD, c.hjd);
        bool asked = false;
        for (const auto& m : orvane.host.messages()) asked = asked || m.caption == caption;
        EXPECT_EQ(asked, c.answer != 0);
    }

    Reader orvane;
    CPeriodView& v = orvane.view();
    orvane.host.answerFileDialog({orvane.write("first.txt", kExtendedHeader + ExtendedLine("2459000.5", "11.0", "V"))});
    orvane.run(kOpenAavsoExtended);
    const ModelSnapshot before(v);
    orvane.host.answerFileDialog({orvane.write("mixed.txt", mixed)});
    // Cancel to the question leaves the loaded curve as it was.
    orvane.host.answerMessage("HJD", caption, platform::IDCANCEL);
    orvane.run(kOpenAavsoExtended);
    EXPECT_EQ(ModelSnapshot(v), before);
}

// One curve has one time base: a file of the other base is not added to the loaded points through either opener.
// The message names the cause, and the loaded curve keeps its points and its base.
TEST(AavsoExtended, AFileOfTheOtherTimeBaseIsNotAddedToTheLoadedPoints) {
    const std::string hjdFile = "#TYPE=EXTENDED\n#DELIM=,\n#DATE=HJD\n" + ExtendedLine("2459001.5", "12.3", "TG") +
                                ExtendedLine("2459001.6", "12.4", "TG");
    const std::string jdFile =
        kExtendedHeader + ExtendedLine("2459001.5", "12.3", "TG") + ExtendedLine("2459001.6", "12.4", "TG");
    struct Case {
        const char* name;
        int loadCommand;
        const char* loadedName;
        std::string loaded;
        int addCommand;
        std::string added;
        int hjd; // of the loaded points
    };
    // Each case loads two points in one base, then adds a file of the other base; in the first
    // case the HJD column title of the loaded CSV gives an HJD curve.
    const Case cases[] = {
        {"HJD survey curve, JD file", kOpenSwasp, "HER_AR.csv",
         "HJD,camera,mag,err\n2454000.5,101,12.30,0.01\n2454001.5,102,12.40,0.02\n", kOpenAavsoExtended, jdFile, 1},
        {"HJD file, JD file", kOpenAavsoExtended, "first.txt", hjdFile, kOpenAavsoExtended, jdFile, 1},
        {"JD file, HJD file", kOpenAavsoExtended, "first.txt", jdFile, kOpenAavsoExtended, hjdFile, 0},
        {"HJD file, JD file through the multi-select opener", kOpenAavsoExtended, "first.txt", hjdFile, kOpenAavsoFile,
         jdFile, 1},
        {"JD file, HJD file through the multi-select opener", kOpenAavsoExtended, "first.txt", jdFile, kOpenAavsoFile,
         hjdFile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.write(c.loadedName, c.loaded)});
        orvane.run(c.loadCommand);
        ASSERT_EQ(v.m_nPoints, 2);
        ASSERT_EQ(v.m_nHJD, c.hjd);
        const ModelSnapshot before(v);
        const std::size_t shown = orvane.messages().size();

        orvane.host.answerFileDialog({orvane.write("added.txt", c.added)});
        orvane.run(c.addCommand);
        // On failure the snapshot is printed to show what changed.
        EXPECT_EQ(ModelSnapshot(v), before) << ModelSnapshot(v);
        const Messages said = orvane.messagesFrom(shown);
        ASSERT_EQ(said.size(), 1u) << "one refusal, and no word that every JD is HJD now";
        EXPECT_EQ(said[0].second, "ADD - Abbruch:");
        EXPECT_NE(said[0].first.find("HJD (heliozentrisch)"), std::string::npos) << said[0].first;
        EXPECT_NE(said[0].first.find("JD (geozentrisch)"), std::string::npos) << said[0].first;
    }
}

// Files of both time bases chosen in one dialog: the first file gives the curve its base, and a file of the other
// base is not added behind it (the message says which and why).
TEST(AavsoExtended, FilesOfBothTimeBasesInOneDialogKeepTheBaseOfTheFirstFile) {
    const std::string hjdFile = "#TYPE=EXTENDED\n#DELIM=,\n#DATE=HJD\n" + ExtendedLine("2459001.5", "12.3", "TG");
    const std::string jdFile = kExtendedHeader + ExtendedLine("2459002.5", "12.4", "TG");
    struct Case {
        const char* name;
        std::string first, second;
        double jd;
        int hjd;
    };
    // The first chosen file sets the base: HJD first keeps 2459001.5 with m_nHJD 1, and JD first
    // keeps 2459002.5 with 0. The second file becomes neither a data set nor a point.
    const Case cases[] = {{"HJD file first", hjdFile, jdFile, 2459001.5, 1},
                          {"JD file first", jdFile, hjdFile, 2459002.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        const std::string first = orvane.write("a.txt", c.first), second = orvane.write("b.txt", c.second);
        orvane.host.answerFileDialog({first, second});
        orvane.run(kOpenAavsoFile);
        ASSERT_EQ(v.m_nPoints, 1);
        EXPECT_EQ(v.m_dJD[0], c.jd);
        EXPECT_EQ(v.m_nHJD, c.hjd);
        EXPECT_EQ(v.m_nDataSet, 1);
        EXPECT_EQ(v.m_strDataFile[0], first);
        const Messages said = orvane.messages();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].second, "ADD - Abbruch:");
        EXPECT_NE(said[0].first.find("nicht addiert"), std::string::npos) << said[0].first;
    }
}

// The points of a result file, a MUNIWIN instrumental file or a JD-magnitude file with comparison stars get their
// magnitudes from the calculation; the final magnitudes of an AAVSO file behind them would stop it for the whole
// curve. The file is not added: the loaded curve stays, and a corrected catalogue value still moves its points.
TEST(AavsoExtended, AFileOfFinalMagnitudesIsNotAddedToCalculatedMagnitudes) {
    // There is no #DATE line here, and the lines carry final magnitudes.
    const std::string extended = "#TYPE=EXTENDED\n#DELIM=,\n" + ExtendedLine("2459001.5", "12.3", "TG") +
                                 ExtendedLine("2459001.6", "12.4", "TG");
    struct Case {
        const char* name;
        int loadCommand;
        const char* loadedName;
        std::string loaded;
        std::function<void(Reader&)> script;
    };
    // The JD-magnitude case needs its script queued before loading: No to whether the times are
    // HJD, and the text 0 1 2 in field 1085 of dialog 144.
    const Case cases[] = {
        {"result file", kOpenResult, "Result_a.txt", import_test::ResultFileText(20000), nullptr},
        {"MUNIWIN instrumental", kOpenMuniwin, "CYG_V1500_b.txt",
         "JD V s1 C s2 K1 s3\nJD: geocentric, Filter: V, Aperture: 3\n"
         "2459000.5 12.0 0.01 11.0 0.01 11.5 0.01\n2459000.6 12.2 0.01 11.0 0.01 11.5 0.01\n",
         nullptr},
        {"JD magnitudes with a comparison star", kOpenJDMag, "jdmag.txt",
         "JD var comp\n2459000.5 12.0 11.0\n2459000.6 12.2 11.0\n",
         [](Reader& r) {
             r.host.answerMessage("HJD", "Sind die Daten HJD", platform::IDNO);
             r.host.answerDialog(144, {platform::DialogStep::setText(1085, "0 1 2"), platform::DialogStep::ok()});
         }},
    };
    // Both openers are tried against each loaded kind, six runs in all.
    for (int addCommand : {kOpenAavsoExtended, kOpenAavsoFile}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (addCommand == kOpenAavsoFile ? ", multi-select" : ", Extended"));
            Reader orvane;
            CPeriodView& v = orvane.view();
            orvane.host.answerFileDialog({orvane.write(c.loadedName, c.loaded)});
            if (c.script) c.script(orvane);
            orvane.run(c.loadCommand);
            ASSERT_EQ(v.m_nPoints, 2);
            const ModelSnapshot before(v);
            const std::size_t shown = orvane.messages().size();

            orvane.host.answerFileDialog({orvane.write("ext.txt", extended)});
            orvane.run(addCommand);
            EXPECT_EQ(ModelSnapshot(v), before) << ModelSnapshot(v);
            const Messages said = orvane.messagesFrom(shown);
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0].second, "ADD - Abbruch:");
            EXPECT_NE(said[0].first.find("berechnet"), std::string::npos) << said[0].first;

            // The loaded points are still calculated: a brighter comparison star makes the variable brighter.
            const float mag = v.m_fMag[0];
            // Lowering every comparison magnitude from index 1 on by 1.0 and recalculating must
            // move the first point by the same 1.0, which happens only while the points are still
            // calculated.
            for (int k = 1; k < v.m_nStars; ++k) v.m_fCompMagV[k] -= 1.0f;
            orvane.run(kMagCalculation);
            EXPECT_NEAR(v.m_fMag[0], mag - 1.0f, 1e-3);
        }
    }
}
