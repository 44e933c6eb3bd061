// The result file as the series capture composes it: compared byte for byte with the layout that the
// light-curve program reads, then read back through its own parser.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "brelmo/picture/result_rows.h"
#include "orvane/files/result_file.h"
#include "platform/text.h"
#include "tests/support/result_arrays.h"

using namespace orvane;

namespace {

using brelmo::ComposeResultHeader;
using brelmo::ResultBlock;
using brelmo::RowStar;

std::string Row(std::string_view date, const std::vector<RowStar>& stars, bool colour, double peak,
                std::string_view path) {
    std::string row = "left from the last row";
    brelmo::ComposeResultRow(row, date, stars, colour, peak, path);
    return row;
}

// A mono block of three stars. The empty temperature and telescope and the all-blank chart come
// out as "ka" in the expected header, "Check 1" comes out as "Check_1", and the RA/Dec values land
// on the line of star 0.
ResultBlock MonoBlock() {
    ResultBlock block;
    block.exposure = "60";
    block.temperature = ""; // no temperature in the picture
    block.filter = "V";
    block.chart = "   "; // a header value of blanks only
    block.camera = "ST-8_LT";
    block.telescope = "";
    block.stars = {{512, 300, "V1234Cyg", {33.333f, 33.333f, 33.333f}},
                   {400, 620, "Check 1", {11.2f, 12.0f, 10.9f}},
                   {700, 100, "C2", {10.5f, 11.0f, 10.1f}}};
    block.raHours = 19;
    block.raMinutes = 53.25f;
    block.decDegrees = 35.5f;
    block.checkStar = "112";
    return block;
}

// Nets are written truncated, so 12345.6 becomes 12345. Row two's error number is 11001: 10000
// because its last star's 50 is below 100, plus the counters 1 and 1000. Row three's is 11000:
// 10000 for its net of 0, plus 1000.
std::string MonoFileText() {
    std::string text = ComposeResultHeader(MonoBlock(), false);
    text += Row("'2024-03-05T20:00:00'", {{12345.6, 0, 0, 0, 0}, {20000.9, 0, 0, 0, 0}, {30000.2, 0, 0, 0, 0}}, false,
                0, "/data/V1234Cyg_001.fit");
    // Second picture: the check star hit the box edge, the last star was saturated and faint.
    text += Row("'2024-03-05T20:05:00'", {{12001, 0, 0, 0, 0}, {19999.99, 0, 0, 0, 1}, {50.5, 0, 0, 0, 1000}}, false, 0,
                "/data/V1234Cyg_002.fit");
    // Third picture: the variable's position was refused, its net is 0.
    text += Row("'2024-03-05T20:10:00'", {{0, 0, 0, 0, 1000}, {20000, 0, 0, 0, 0}, {30000, 0, 0, 0, 0}}, false, 0,
                "/data/V1234Cyg_003.fit");
    // Each composed row starts with "\n", so the file ends without a line break after its last
    // row; toCrLf turns every break into the CRLF the reader's layout has.
    return platform::toCrLf(text);
}

// Parses the text once into fresh arrays so each test reads both the parse summary and the stored
// values.
struct Read {
    testing_support::ResultArrays arrays{8, 6};
    ResultParse parse;
    explicit Read(const std::string& text) { parse = ParseResultText(text, ResultReadOptions{}, arrays.target()); }
    // The flux planes are star-major: star 2 of row 0 sits at plane[2 * rows].
    double flux(const double* plane, int star, int row) const { return plane[star * arrays.rows + row]; }
};

// The mono file is checked byte for byte against the reader's layout, then read back field by
// field.
TEST(ResultFileWriter, MonoBlockMatchesTheLayoutByteForByteAndReadsBack) {
    const std::string expected =
        "RESULT6.TXT    AnzahlselSterne= 3   60  ka  V  ka  ST-8_LT  ka [AnzahlselSterne (3=1Var+2VerglSterne)  "
        "BelZeit  Temp  Filter Chart Kamera Teleskop]\r\n"
        "Star 0  512 300 V1234Cyg  33.333  33.333 33.333        RA_DE=   19 53.25    35.50\r\n"
        "Star 1  400 620 Check_1  11.200  12.000 10.900        AAVSO-checkstar=   112   Chart= ka\r\n"
        "Star 2  700 100 C2  10.500  11.000 10.100\r\n"
        "'2024-03-05T20:00:00'     12345     20000     30000  E0  /data/V1234Cyg_001.fit\r\n"
        "'2024-03-05T20:05:00'     12001     19999        50  E11001  /data/V1234Cyg_002.fit\r\n"
        "'2024-03-05T20:10:00'         0     20000     30000  E11000  /data/V1234Cyg_003.fit";
    const std::string text = MonoFileText();
    EXPECT_EQ(text, expected);

    Read read(text);
    ASSERT_TRUE(read.parse.accepted);
    EXPECT_EQ(read.parse.colour, 0);
    EXPECT_EQ(read.parse.header.stars, 3);
    // The empty temperature was written as "ka" and is read back as that text.
    EXPECT_STREQ(read.parse.header.chipTemp, "ka");
    EXPECT_STREQ(read.parse.header.camera, "ST-8_LT");
    EXPECT_STREQ(read.parse.header.telescope, "ka");
    EXPECT_STREQ(read.arrays.names[1], "Check_1");
    EXPECT_EQ(read.arrays.x[2], 700);
    EXPECT_EQ(read.arrays.y[0], 300);
    EXPECT_FLOAT_EQ(read.arrays.magV[1], 11.2f);
    EXPECT_EQ(read.arrays.raHours[0], 19);
    EXPECT_FLOAT_EQ(read.arrays.decDegrees[0], 35.5f);
    EXPECT_STREQ(read.arrays.checkStar, "112");
    // The row of the refused star does not enter the curve.
    ASSERT_EQ(read.parse.rowsStored, 2);
    // The stored second row is the 20:05 picture. The 20:10 row, with its net of 0, is the one
    // missing.
    EXPECT_EQ(read.arrays.dates[1].minute, 5);
    EXPECT_DOUBLE_EQ(read.flux(read.arrays.fluxV.data(), 0, 0), 12345);
    EXPECT_DOUBLE_EQ(read.flux(read.arrays.fluxV.data(), 2, 0), 30000);
    EXPECT_DOUBLE_EQ(read.flux(read.arrays.fluxV.data(), 1, 1), 19999);

    // The marked row is the one a reader that drops error rows leaves out.
    ResultReadOptions drop;
    drop.dropErrorRows = true;
    testing_support::ResultArrays arrays(8, 6);
    const ResultParse dropped = ParseResultText(text, drop, arrays.target());
    EXPECT_EQ(dropped.rowsStored, 1);
    EXPECT_EQ(dropped.rowsLeftOut, 1);
}

// A colour block adds "COLOR_VBR" and a tab to the header line.
TEST(ResultFileWriter, ColourRowsOfAQhy8PictureMatchTheLayoutAndReadAsThreeChannels) {
    ResultBlock block;
    block.exposure = "30";
    block.temperature = "-10";
    block.filter = "RGGB";
    block.chart = "X12345";
    block.camera = "QHY8";
    block.telescope = "Newton 200"; // a blank inside a header text
    block.colour = true;
    block.stars = {{10, 20, "RRLyr", {7.1f, 7.5f, 6.9f}}, {30, 40, "C1", {8.0f, 8.4f, 7.7f}}};
    block.checkStar = "";
    std::string text = ComposeResultHeader(block, false);
    // Of the first four values per star, the row writes the second, third and fourth as V, B and
    // R. The first value and the path are not written, and the peak comes last, truncated to
    // 41234.
    text += Row("'2024-06-01T22:10:30.5'", {{9000, 4000, 3000, 2000, 0}, {5000.5, 2500.9, 1500.1, 999.7, 0}}, true,
                41234.8, "/p/RRLyr_001.fit");
    text = platform::toCrLf(text);
    // The blank in "Newton 200" becomes an underscore, the empty check star is written as "ka",
    // and unset RA/Dec appear as zeros.
    const std::string expected =
        "RESULT6.TXT    AnzahlselSterne= 2   30  -10  RGGB  X12345  QHY8  Newton_200 [AnzahlselSterne "
        "(3=1Var+2VerglSterne)  BelZeit  Temp  Filter Chart Kamera Teleskop] COLOR_VBR\t\r\n"
        "Star 0  10 20 RRLyr  7.100  7.500 6.900        RA_DE=   0  0.00     0.00\r\n"
        "Star 1  30 40 C1  8.000  8.400 7.700        AAVSO-checkstar=   ka   Chart= X12345\r\n"
        "'2024-06-01T22:10:30.5'     4000     2500  E0     3000     1500       2000      999              41234 ";
    EXPECT_EQ(text, expected);

    Read read(text);
    ASSERT_TRUE(read.parse.accepted);
    EXPECT_EQ(read.parse.colour, 1);
    EXPECT_STREQ(read.parse.header.telescope, "Newton_200");
    ASSERT_EQ(read.parse.rowsStored, 1);
    // V, B and R read back from the second, third and fourth values: 2500 for star 1, 3000 for
    // star 0, and 999 for star 1.
    EXPECT_DOUBLE_EQ(read.flux(read.arrays.fluxV.data(), 1, 0), 2500);
    EXPECT_DOUBLE_EQ(read.flux(read.arrays.fluxB.data(), 0, 0), 3000);
    EXPECT_DOUBLE_EQ(read.flux(read.arrays.fluxR.data(), 1, 0), 999);
    EXPECT_FLOAT_EQ(read.arrays.magB[0], 7.5f);
}

TEST(ResultFileWriter, ABlockAppendedToAFileIsTheOnlyOneRead) {
    std::string text = MonoFileText();
    ResultBlock second = MonoBlock();
    second.stars[0].x = 515;
    std::string more = ComposeResultHeader(second, true);
    more += Row("'2024-03-06T21:00:00'", {{500, 0, 0, 0, 0}, {600, 0, 0, 0, 0}, {700, 0, 0, 0, 0}}, false, 0,
                "/data/V1234Cyg_001.fit");
    text += platform::toCrLf(more);
    EXPECT_NE(text.find("V1234Cyg_003.fit\r\nRESULT6.TXT"), std::string::npos);

    Read read(text);
    ASSERT_TRUE(read.parse.accepted);
    ASSERT_EQ(read.parse.rowsStored, 1);
    EXPECT_EQ(read.arrays.dates[0].day, 6);
    EXPECT_DOUBLE_EQ(read.flux(read.arrays.fluxV.data(), 2, 0), 700);
    // The star position also comes from the last block's header: 515, not 512.
    EXPECT_EQ(read.arrays.x[0], 515);
}

TEST(ResultFileWriter, NetsErrorNumbersAndTruncation) {
    // The ring without pixels gives nets of 0 instead of a division by zero.
    const brelmo::StarNets empty = brelmo::ComputeNets({1000, 50, 0, 0, 0, 0, 20, 0}, false);
    EXPECT_TRUE(empty.noRing);
    EXPECT_EQ(empty.net, 0);

    // Aperture of 20 pixels, ring of 80 pixels with 4 per pixel: net = 1000 - 320 / 80 x 20.
    const brelmo::StarNets mono = brelmo::ComputeNets({1000, 320, 0, 0, 0, 0, 20, 80}, false);
    EXPECT_DOUBLE_EQ(mono.net, 920);
    // Colour nets take the ring mean per channel times the 20 aperture pixels. Green is 500 -
    // 160/80*20 = 460, red is 300 - 80/80*20 = 280, and blue is the rest of the mono net: 920 -
    // 460 - 280 = 180.
    const brelmo::StarNets colour = brelmo::ComputeNets({1000, 320, 500, 160, 300, 80, 20, 80}, true);
    EXPECT_DOUBLE_EQ(colour.green, 460);
    EXPECT_DOUBLE_EQ(colour.red, 280);
    EXPECT_DOUBLE_EQ(colour.blue, 920 - 460 - 280);

    struct Case {
        double net;
        std::int64_t written;
    };
    // Truncation goes toward zero (-12.7 becomes -12). Values beyond the int64 range clamp to its
    // ends, and NaN is written as 0.
    const Case cases[] = {{99.99, 99},
                          {-0.5, 0},
                          {-12.7, -12},
                          {3e9, 3000000000LL},
                          {1e30, std::numeric_limits<std::int64_t>::max()},
                          {-1e30, std::numeric_limits<std::int64_t>::min()},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(brelmo::TruncatedNet(c.net), c.written) << c.net;

    // 10000 for each star below 100 after truncation, plus the problem counters.
    EXPECT_EQ(brelmo::RowErrorNumber({{100.0, 0, 0, 0, 0}, {99.9, 0, 0, 0, 1}, {5e3, 0, 0, 0, 1000}}), 11001);
    // A ten-digit net still appears whole after the date, and a line break inside the path is
    // written as an underscore.
    const std::string big = Row("'2024-01-01T00:00:00'", {{3e9, 0, 0, 0, 0}}, false, 0, "a\nb.fit");
    EXPECT_EQ(big, "\n'2024-01-01T00:00:00' 3000000000  E0  a_b.fit");
}

TEST(ResultFileWriter, ColourRowsBelongToTheColourCameraTypesOnly) {
    // Only these six camera types get colour rows; the false cases include neighbours of them and
    // 99.
    for (int type : {2, 21, 6, 10, 8, 30}) EXPECT_TRUE(brelmo::IsColourCameraType(type)) << type;
    for (int type : {0, 1, 3, 4, 5, 7, 11, 12, 13, 14, 99}) EXPECT_FALSE(brelmo::IsColourCameraType(type)) << type;
}

TEST(ResultFileWriter, FileNameFromStarAndDate) {
    struct Case {
        const char* star;
        const char* date;
        const char* name;
    };
    // The cases show that blanks and slashes become underscores, an empty star name becomes "ka",
    // and the time after the day is dropped. A short date keeps its closing quote as a trailing
    // underscore.
    const Case cases[] = {
        {"V1234Cyg", "'2024-03-05T20:00:00'", "/p/Result_V1234Cyg_2024-03-05.txt"},
        {"RR Lyr", "'2024-03-05T20:00:00'", "/p/Result_RR_Lyr_2024-03-05.txt"},
        {"V1/Cyg", "'05/03/24'", "/p/Result_V1_Cyg_05_03_24_.txt"},
        {"", "'2024-03-05'", "/p/Result_ka_2024-03-05.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(brelmo::ResultFileName("/p/", c.star, c.date), c.name) << c.star;
}

TEST(ResultFileWriter, PoorMeasurementsAgainstThePreviousPicture) {
    struct Case {
        double saved[2];
        double current[2];
        int poor;
    };
    const Case cases[] = {
        {{0, 5000}, {10, 10}, 0},        // no previous picture
        {{5000, 8000}, {4000, 7000}, 0}, // both fine
        {{5000, 8000}, {2400, 7000}, 1}, // star 0 lost more than half
        {{5000, 8}, {4000, 200}, 1},     // tiny saved net
        {{5000, 8000}, {4000, 50}, 2},   // below 100 and below half
    };
    for (const Case& c : cases) EXPECT_EQ(brelmo::CountPoor(c.saved, c.current, 2), c.poor);
}

} // namespace
