/*
 * Tests the report text for minima and maxima. FormatRecord turns one Record into a
 * comma-separated line, and ComposeReport puts a header before the records using CRLF breaks.
 * SplitStarName, ReportFileName, PictureName and TimeText build star and file names. Each test
 * copies and alters the record built by Maximum().
 */
#include "orvane/analysis/minimax_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace orvane;

namespace {

// Fixture: a maximum with every text field filled.
minimax::Record Maximum() {
    minimax::Record r;
    r.maximum = true;
    r.constellation = "And";
    r.designation = "V0425";
    r.jdText = "60123.45678";
    r.hjdText = "60123.45712";
    r.error = 0.00123;
    r.magnitude = 11.4567;
    r.camera = "ATIK 414";
    // A one-character literal is assigned as a string: GCC 12 at -O3 warns falsely of overlapping copies otherwise.
    r.filter = std::string("V");
    r.pointsRead = 321;
    r.observer = "ABC";
    r.telescope = "C8";
    r.focalLength = "2000mm";
    r.comment = "CompStars: x";
    return r;
}

} // namespace

TEST(MiniMaxRecords, RecordsAndReportHaveTheirExactBytes) {
    minimax::Record max = Maximum();
    // A maximum is written X, and the magnitude 11.4567 is rounded to 11.457. Telescope, focal
    // length and comment share the last field, separated by blanks.
    EXPECT_EQ(
        minimax::FormatRecord(max),
        "And,V0425,X,60123.45678,60123.45712,0.00123,na,na,11.457,CCD,ATIK 414,V,321,ABC,na,C8 2000mm CompStars: x");

    minimax::Record secondary = max;
    secondary.maximum = false;
    secondary.secondary = std::string("s"); // as r.filter above
    secondary.jdText = "";                  // an absent time is written "na"
    // A minimum is written N, and the secondary text fills the eighth field.
    EXPECT_EQ(minimax::FormatRecord(secondary),
              "And,V0425,N,na,60123.45712,0.00123,na,s,11.457,CCD,ATIK 414,V,321,ABC,na,C8 2000mm CompStars: x");

    // The header alone carries no trailing CRLF. Each record is preceded by CRLF, and nothing
    // follows the last one.
    EXPECT_EQ(minimax::ComposeReport({}), "#TYPE= BAVMiniMax\r\n#DELIM=,");
    EXPECT_EQ(minimax::ComposeReport({max, secondary}), "#TYPE= BAVMiniMax\r\n#DELIM=,\r\n" +
                                                            minimax::FormatRecord(max) + "\r\n" +
                                                            minimax::FormatRecord(secondary));
}

TEST(MiniMaxRecords, CommasAndLineBreaksInTextsKeepTheFields) {
    minimax::Record r = Maximum();
    r.camera = "Canon, 600D";
    r.filter = "V,R";
    r.observer = "A,B";
    r.telescope = "C8,\r\nf/10";
    r.comment = "a, b\nc";
    const std::string line = minimax::FormatRecord(r);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    // The reader of the report replaces the separator by blanks and reads four words and a number: the fifth
    // item is the HJD, and the 15 fields stay 15.
    int fields = 1;
    for (char c : line) fields += c == ',';
    // fields starts at one, so 16 means exactly the 15 commas of the unaltered line: none of the
    // commas put into the texts remains.
    EXPECT_EQ(fields, 16);
    std::string spaced = line;
    for (char& c : spaced) c = c == ',' ? ' ' : c;
    std::istringstream words(spaced);
    std::string constellation, designation, type, jd;
    long double hjd = 0;
    // The fifth word must parse as the HJD, so the fields before it kept their places.
    words >> constellation >> designation >> type >> jd >> hjd;
    EXPECT_EQ(hjd, 60123.45712L);
}

TEST(MiniMaxRecords, StarNamesAndFileNames) {
    struct Case {
        const char* name;
        const char* constellation;
        const char* designation;
    };
    // "And V0425" and "AndXV0425" split the same way, so the fourth character is dropped whatever
    // it is. Names of three characters or fewer give an empty designation.
    for (const Case& c : {Case{"And V0425", "And", "V0425"}, Case{"AndXV0425", "And", "V0425"}, Case{"Cyg", "Cyg", ""},
                          Case{"Cy", "Cy", ""}, Case{"", "", ""}, Case{"Cyg ", "Cyg", ""}}) {
        const minimax::StarName star = minimax::SplitStarName(c.name);
        EXPECT_EQ(star.constellation, c.constellation) << c.name;
        EXPECT_EQ(star.designation, c.designation) << c.name;
    }
    const minimax::StarName star{"And", "V0425"};
    // 2460123.45678 appears as 60123.457, that is 2400000 less with three decimals.
    EXPECT_EQ(minimax::ReportFileName(star, 2460123.45678, "V", "ABC", "XN", "KEPLER"),
              "And_V0425_60123.457_V_ABC_XN_KEPLER_MiniMax.txt");
    EXPECT_EQ(minimax::PictureName("/data/", star, 2460123.45678, "V", "ABC", ".png"),
              "/data/And_V0425_60123.457_V_ABC.png");
    // An empty filter drops both its part and its underscore.
    EXPECT_EQ(minimax::PictureName("/data/", star, 2460123.45678, "", "ABC", ".jpg"),
              "/data/And_V0425_60123.457_ABC.jpg");
    // TimeText keeps five decimals: 2460123.456789 gives 60123.45679.
    EXPECT_EQ(minimax::TimeText(2460123.456789), "60123.45679");
    // A long designation is written whole.
    const std::string longName(300, 'x');
    // Length: constellation 3, underscore, 300 characters, underscore, "60000.000" 9, underscore,
    // "A", then ".png" 4.
    EXPECT_EQ(minimax::PictureName("", {"And", longName}, 2460000, "", "A", ".png").size(),
              3 + 1 + 300 + 1 + 9 + 1 + 1 + 4u);
}
