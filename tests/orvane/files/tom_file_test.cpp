/*
 * Tests for ParseTomFile, which takes the text, a star split by SplitOCStarName and a TomLayout.
 * The layout is either the default field layout of the TomLine lines or a column layout from
 * TomColumnLayout. The parser returns entries of time, type label and observer for that one star
 * only, and timesLeft counts matches beyond the room. The tests also cover the path check for the
 * collection file.
 */
#include "orvane/files/tom_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/oc_files.h"

using namespace orvane;
using testing_support::TomLine;

TEST(TomFile, StarLinesTypesAndObservers) {
    const OCStarName star = SplitOCStarName("Cyg V0425");
    struct Case {
        const char* name;
        std::string line;
        std::vector<OCEntry> expected;
    };
    // A reduced time gets 2400000 added. A type longer than the accepted labels gives an empty
    // label, and the observer is cut to nine characters. The star must match exactly and start
    // before character 40. The time must be a finite number above 0, and a line with too few
    // fields yields nothing.
    const Case cases[] = {
        {"full line", TomLine("Cyg", "V0425", "min", "2455123.4567", "Agerer"), {{2455123.4567, "min", "Agerer"}}},
        {"reduced time", TomLine("Cyg", "V0425", "II", "55123.4567", ""), {{2455123.4567, "II", ""}}},
        {"long type: no label", TomLine("Cyg", "V0425", "minII", "2455123.5", ""), {{2455123.5, "", ""}}},
        {"long observer cut to fit",
         TomLine("Cyg", "V0425", "max", "2455123.5", "Hubscher-Walter"),
         {{2455123.5, "max", "Hubscher-"}}},
        {"the name after character 40", std::string(40, ' ') + TomLine("Cyg", "V0425", "min", "2455123.5", ""), {}},
        {"another star", TomLine("Cyg", "V04250", "min", "2455123.5", ""), {}},
        {"another constellation", TomLine("Lyr", "V0425", "min", "2455123.5", ""), {}},
        {"time not a number", TomLine("Cyg", "V0425", "min", "HJD", ""), {}},
        {"time not finite", TomLine("Cyg", "V0425", "min", "inf", ""), {}},
        {"time not above 0", TomLine("Cyg", "V0425", "min", "-3", ""), {}},
        {"too few fields", " 1|Cyg|V0425 |min|E", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A CR LF is appended so the parser sees Windows line ends.
        const OCListParse parse = ParseTomFile(c.line + "\r\n", star, TomLayout{});
        EXPECT_EQ(parse.entries, c.expected);
        EXPECT_EQ(parse.timesLeft, 0);
    }
}

TEST(TomFile, NamesWithoutDesignationFindNothing) {
    const std::string line = TomLine("Cyg", "V0425", "min", "2455123.5", "");
    // A constellation without a designation is not usable and finds nothing; trailing blanks on a
    // full name are trimmed.
    for (const char* name : {"", "Cyg", "Cyg ", "Cyg    "}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SplitOCStarName(name).usable());
        EXPECT_TRUE(ParseTomFile(line, SplitOCStarName(name), TomLayout{}).entries.empty());
    }
    const OCStarName star = SplitOCStarName("Cyg V0425  ");
    EXPECT_EQ(star.constellation, "Cyg");
    EXPECT_EQ(star.designation, "V0425");
}

TEST(TomFile, ColumnFilesCountFromTheBlankInFront) {
    const OCStarName star = SplitOCStarName("Cyg V0425");
    const std::string text = "header line\n"
                             "Cyg V0425 2455123.4567 min\n"
                             "  Cyg\tV0425\t\t55200.25   max   \n"
                             "Cyg V0426 2455300.5 min\n";
    // Time is taken from column 3 and type from column 4 of each line split on blanks and tabs, so
    // leading blanks and tabs do not shift the columns. The line for V0426 is skipped.
    const OCListParse parse = ParseTomFile(text, star, *TomColumnLayout("3  4"));
    EXPECT_EQ(parse.entries, (std::vector<OCEntry>{{2455123.4567, "min", ""}, {2455200.25, "max", ""}}));

    // The answer of the column dialog: two whole numbers within the fields a line is split into.
    struct Answer {
        const char* text;
        bool usable;
    };
    // Both numbers must be whole and lie between 0 and 17; one number, letters, 18, a negative
    // value or an overflowing value are refused.
    for (const Answer& a : {Answer{"3  4", true}, Answer{"0 17", true}, Answer{"3", false}, Answer{"a b", false},
                            Answer{"18 4", false}, Answer{"3 -1", false}, Answer{"99999999999 1", false}}) {
        SCOPED_TRACE(a.text);
        EXPECT_EQ(TomColumnLayout(a.text).has_value(), a.usable);
    }
}

TEST(TomFile, ListStopsAtItsRoomAndCountsTheRest) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += TomLine("Cyg", "V0425", "min", std::to_string(2455000 + i) + ".5", "") + "\n";
    // A room of 3 keeps three of the five matching lines and counts two as left.
    const OCListParse parse = ParseTomFile(text, SplitOCStarName("Cyg V0425"), TomLayout{}, 3);
    EXPECT_EQ(parse.entries.size(), 3u);
    EXPECT_EQ(parse.timesLeft, 2);
}

TEST(TomFile, CollectionPaths) {
    // The accepted paths have a folder named exactly TOM and the file BAVD_MM_TOM.txt, with either
    // separator. The folders TOMS and atom do not count.
    EXPECT_TRUE(IsTomCollectionPath("C:\\Programme\\TOM\\BAVD_MM_TOM.txt"));
    EXPECT_TRUE(IsTomCollectionPath("/home/user/orvane/TOM/BAVD_MM_TOM.txt"));
    EXPECT_FALSE(IsTomCollectionPath("/home/user/TOMS/minima.txt"));
    EXPECT_FALSE(IsTomCollectionPath("/home/user/atom/minima.txt"));
}
