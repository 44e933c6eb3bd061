/*
 * Tests how result files from the photometry program are read into the period view and what
 * messages the reading raises. ResultText builds each file line by line, and Reader writes it to a
 * scratch folder, points m_szFilePath at it and calls ReadResultFile, while the host records every
 * message box as a (text, caption) pair. The table-driven test runs each layout with both LF and
 * CR LF line ends on a fresh window and compares the model fields with the complete message list.
 * Further tests cover appending a second file as a new data set, local against universal time,
 * refused star counts, missing files and full windows, the point limit, spreading stalled clock
 * times and keeping them, date arithmetic, and ParseResultText writing into plain arrays.
 */
#include "orvane/files/result_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvane/analysis/time_conversion.h"
#include "orvane/app/command_ids.h"
#include "orvane/app/period_app.h"
#include "orvane/files/stalled_clock.h"
#include "orvane/workspace/period_view.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"
#include "tests/support/result_arrays.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

using namespace orvane;

using testing_support::ScratchFolder;
using testing_support::TestHost;

namespace {

using testing_support::Messages;

// Result-file text as the photometry program writes it: every line begins with its line feed.
class ResultText {
public:
    // The header is written at once, so every text made with this constructor begins with a
    // RESULT6.TXT line.
    explicit ResultText(int stars, const std::string& camera = "Atik_UT", const std::string& telescope = "Newton8",
                        bool colour = false) {
        header(stars, camera, telescope, colour);
    }
    // This is for header lines in other layouts, such as old formats or bad star counts; it uses
    // the private default constructor so no standard header comes first.
    static ResultText withHeader(const std::string& headerLine) {
        ResultText text;
        text.text_ = headerLine;
        return text;
    }

    // The header is preceded by a line feed only when text already exists, so a second call starts
    // a second block in the same file. The exposure "30" is read back as "30.00".
    ResultText& header(int stars, const std::string& camera, const std::string& telescope, bool colour) {
        if (!text_.empty()) text_ += "\n";
        text_ += platform::format("RESULT6.TXT    AnzahlselSterne= %i   %s  %s  %s  %s  %s  %s [AnzahlselSterne "
                                  "(3=1Var+2VerglSterne)  BelZeit  Temp  Filter Chart Kamera Teleskop]",
                                  stars, "30", "-10C", "V", "X25", camera.c_str(), telescope.c_str());
        // The COLOR_VBR marker makes the reader take the rows as three-colour rows.
        if (colour) text_ += " COLOR_VBR\t";
        return *this;
    }
    // The flags are 100 + 10·index and 200 + 10·index, so star 2 gives 120 and 220. The behind
    // text comes after the R magnitude and carries keys such as RA_DE=, AAVSO-checkstar= or Trbg=.
    ResultText& star(int index, const std::string& name, double v, double b, double r, const std::string& behind = "") {
        text_ += platform::format("\nStar %i  %i %i %s  %5.3f  %5.3f %5.3f", index, 100 + 10 * index, 200 + 10 * index,
                                  name.c_str(), v, b, r) +
                 behind;
        return *this;
    }
    // The three stars of most files: the variable and two comparison stars.
    ResultText& standardStars(const std::string& behindLast = "") {
        // With these values the standard file raises no message, even though 33.333 lies above the
        // 33.332 bound that the comparison-star warning names.
        star(0, "RRLYR", 33.333, 33.333, 33.333, "        RA_DE=   19 25.46    42.78");
        star(1, "TYC3142-1", 11.2, 11.8, 10.9, "        AAVSO-checkstar=   000-BCD-123   Chart= X25");
        return star(2, "TYC3142-2", 12.0, 12.5, 11.6, behindLast);
    }
    // A row is the date token, each net count in nine columns, then E with the error count and the
    // picture path. A nonzero error count makes it an error row.
    ResultText& mono(const std::string& date, const std::vector<long long>& nets, int errors = 0,
                     const std::string& path = "C:\\Bilder\\M56_001.fit") {
        text_ += "\n" + date + " ";
        for (long long net : nets) text_ += platform::format("%9lld ", net);
        text_ += platform::format(" E%i  %s", errors, path.c_str());
        return *this;
    }
    // The row layout is G nets, E0, B nets, then R nets, followed by a fixed 60000 field and the
    // tail. The tail can carry a picture path such as one containing Fitswork.
    ResultText& colour(const std::string& date, const std::vector<long long>& g, const std::vector<long long>& b,
                       const std::vector<long long>& r, const std::string& tail = "") {
        text_ += "\n" + date + " ";
        for (long long net : g) text_ += platform::format("%8lld ", net);
        text_ += " E0 ";
        for (long long net : b) text_ += platform::format("%8lld ", net);
        text_ += "  ";
        for (long long net : r) text_ += platform::format("%8lld ", net);
        text_ += platform::format("          %8i ", 60000) + tail;
        return *this;
    }
    ResultText& line(const std::string& text) {
        text_ += "\n" + text;
        return *this;
    }
    // The text keeps LF line ends; the tests convert it with toCrLf for the CR LF runs.
    const std::string& lf() const { return text_; }

private:
    ResultText() = default;
    std::string text_;
};

// Picture time on 15 March 2024, minutes after 21:00.
std::string At(int minutes, const char* day = "2024-03-15") {
    // Minutes above 59 carry into the hour, so At(62) gives '2024-03-15T22:02:00. The opening
    // apostrophe is what the reader needs at the start of a row.
    return platform::format("'%sT%02d:%02d:00", day, 21 + minutes / 60, minutes % 60);
}

// The standard file: three rows, two minutes apart; one time carries fractions of a second.
ResultText StandardMono() {
    ResultText text(3);
    text.standardStars();
    // The fractional seconds are dropped: row 1 is read as second 0.
    text.mono(At(0), {20000, 40000, 16000}).mono(At(2) + ".250'", {21000, 40100, 16100});
    return text.mono(At(4), {22000, 39900, 15900});
}

// A started orvane whose window reads result files; every message is recorded and answered with OK unless
// a test scripts another answer.
struct Reader : testing_support::OrvaneWindow {
    Reader() : OrvaneWindow("", true) {}
    // The path goes into m_szFilePath before ReadResultFile because that is where the reader takes
    // its file from. The path is returned for the title check.
    std::string read(const std::string& content, const std::string& name = "Result_RRLYR_2024-03-15.txt") {
        const std::string path = folder.write(name, content);
        platform::copyText(view().m_szFilePath, sizeof view().m_szFilePath, path);
        view().ReadResultFile();
        return path;
    }
};

// Doubles are compared exactly. Listing zeros for stars the file lacks checks that reading cleared
// those columns.
void ExpectRow(const CPeriodView& v, int row, const std::vector<double>& fluxes) {
    for (std::size_t star = 0; star < fluxes.size(); ++star)
        EXPECT_EQ(v.m_dStarFlux[star][row], fluxes[star]) << "row " << row << " star " << star;
}

const std::pair<std::string, std::string> kBadStart{
    "Zeitstring beginnt nicht mit '  oder letzte Zeile ist leer oder unvollständig", "Abbruch"};

} // namespace

TEST(ResultFile, ReadsEveryLayoutIntoTheModelWithItsMessages) {
    struct Case {
        const char* name;
        std::string text;
        // prepare presets model fields before the read; check inspects them afterwards.
        std::function<void(CPeriodView&)> prepare;
        std::function<void(const CPeriodView&)> check;
        // This is the exact, ordered list of (text, caption) pairs the window showed; empty means
        // no message at all.
        Messages messages;
    };
    const auto none = [](CPeriodView&) {};
    // The 300-character path makes the date-error row longer than the 150 characters the message
    // shows.
    const std::string longPath = "C:\\" + std::string(300, 'p') + ".fit";
    const Case cases[] = {
        {"mono rows, star lines and keys",
         StandardMono().lf(),
         [](CPeriodView& v) { v.m_dStarFlux[5][1] = 7; },
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nStars, 3);
             EXPECT_EQ(v.m_nPoints, 3);
             EXPECT_EQ(v.m_nRowsRead, 3);
             EXPECT_EQ(v.m_nDataSet, 1);
             EXPECT_EQ(v.m_bThreeColours, 0);
             ExpectRow(v, 0, {20000, 40000, 16000, 0, 0, 0});
             ExpectRow(v, 1, {21000, 40100, 16100, 0, 0, 0});
             ExpectRow(v, 2, {22000, 39900, 15900, 0, 0, 0});
             EXPECT_EQ(v.m_date[1].year, 2024);
             EXPECT_EQ(v.m_date[1].month, 3);
             EXPECT_EQ(v.m_date[1].day, 15);
             EXPECT_EQ(v.m_date[1].hour, 21);
             EXPECT_EQ(v.m_date[1].minute, 2);
             EXPECT_EQ(v.m_date[1].second, 0);
             EXPECT_EQ(v.m_nPointDataSet[2], 0);
             EXPECT_STREQ(v.m_szStarNames[0], "RRLYR");
             EXPECT_STREQ(v.m_szStarNames[2], "TYC3142-2");
             EXPECT_EQ(v.m_nStarFlagA[2], 120);
             EXPECT_EQ(v.m_nStarFlagB[2], 220);
             EXPECT_FLOAT_EQ(v.m_fCompMagV[0], 33.333f);
             EXPECT_FLOAT_EQ(v.m_fCompMagV[1], 11.2f);
             // One-colour star lines give B and R too, for the reports.
             EXPECT_FLOAT_EQ(v.m_fCompMagB[1], 11.8f);
             EXPECT_FLOAT_EQ(v.m_fCompMagR[2], 11.6f);
             // Stars 3 to 6, which the file does not have, get the name "_" and magnitude 99.
             for (int star = 3; star <= 6; ++star) {
                 EXPECT_STREQ(v.m_szStarNames[star], "_");
                 EXPECT_EQ(v.m_fCompMagV[star], 99.0f);
             }
             EXPECT_EQ(v.m_nRAh, 19);
             EXPECT_FLOAT_EQ(v.m_fRAmin, 25.46f);
             EXPECT_FLOAT_EQ(v.m_fDEdeg, 42.78f);
             EXPECT_STREQ(v.m_szCheckStar, "000-BCD-123");
             // The variable's name RRLYR becomes RR LYR for the model.
             EXPECT_EQ(v.m_strStarName, "RR LYR");
             EXPECT_STREQ(v.m_szExposure, "30.00");
             EXPECT_STREQ(v.m_szChipTemp, "-10C");
             EXPECT_STREQ(v.m_szFilter, "V");
             EXPECT_STREQ(v.m_szChart, "X25");
             EXPECT_STREQ(v.m_szResultCamera, "Atik_UT");
             EXPECT_STREQ(v.m_szResultTelescope, "Newton8");
             EXPECT_STREQ(v.m_szTelescope, "Newton8");
             EXPECT_EQ(v.m_nPointsBeforeAdd, 3);
         },
         {}},
        {"colour rows",
         [] {
             ResultText text(3, "QHY_color", "Newton8", true);
             text.standardStars();
             text.colour(At(0), {20000, 40000, 16000}, {9000, 18000, 7000}, {11000, 22000, 9000});
             text.colour(At(2), {21000, 40100, 16100}, {9100, 18100, 7100}, {11100, 22100, 9100});
             return text.lf();
         }(),
         none,
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_bThreeColours, 1);
             EXPECT_EQ(v.m_nPoints, 2);
             ExpectRow(v, 1, {21000, 40100, 16100});
             EXPECT_EQ(v.m_dStarFluxB[1][0], 18000);
             EXPECT_EQ(v.m_dStarFluxB[2][1], 7100);
             EXPECT_EQ(v.m_dStarFluxR[0][1], 11100);
             EXPECT_EQ(v.m_dStarFluxR[2][0], 9000);
             EXPECT_FLOAT_EQ(v.m_fCompMagB[1], 11.8f);
             EXPECT_FLOAT_EQ(v.m_fCompMagR[2], 11.6f);
         },
         {}},
        {"two blocks: rows of the last block, star lines of both, header of the first",
         [] {
             ResultText text(3, "Atik_UT");
             text.standardStars().mono(At(0), {1000, 2000, 3000}).mono(At(2), {1100, 2100, 3100});
             // The second header starts a new block: only its rows are kept, its star lines
             // override the earlier ones, but camera fields come from the first header.
             text.header(3, "OtherCam", "Newton8", false);
             text.star(0, "RRLYR", 33.333, 33.333, 33.333).star(1, "TYC3142-1", 11.2, 11.8, 10.9);
             text.star(2, "TYC-NEW", 12.3, 12.5, 11.6);
             text.mono(At(10), {20000, 40000, 16000}).mono(At(12), {21000, 40100, 16100});
             return text.lf();
         }(),
         none,
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nPoints, 2);
             ExpectRow(v, 0, {20000, 40000, 16000});
             EXPECT_EQ(v.m_date[0].minute, 10);
             EXPECT_STREQ(v.m_szStarNames[2], "TYC-NEW");
             EXPECT_FLOAT_EQ(v.m_fCompMagV[2], 12.3f);
             EXPECT_STREQ(v.m_szResultCamera, "Atik_UT");
         },
         {}},
        {"the last block begins at the last line that begins with the marker, not at the marker in its text",
         [] {
             ResultText text(2, "Atik_UT");
             text.star(0, "RRLYR", 33.333, 33.333, 33.333).star(1, "TYC3142-1", 11.2, 11.8, 10.9);
             text.mono(At(0), {1000, 2000});
             text.header(3, "OtherCam", "Newton8", false);
             text.star(0, "RRLYR", 33.333, 33.333, 33.333).star(1, "TYC3142-1", 11.2, 11.8, 10.9);
             // Both the star name and the picture path contain the marker text, yet neither starts
             // a block, because neither line begins with it.
             text.star(2, "X_RESULT6.TXT", 12.3, 12.5, 11.6);
             text.mono(At(10), {20000, 40000, 16000});
             text.mono(At(12), {21000, 40100, 16100}, 0, "C:\\RESULT6.TXT\\M56_002.fit");
             return text.lf();
         }(),
         none,
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nStars, 3);
             EXPECT_EQ(v.m_nPoints, 2);
             ExpectRow(v, 0, {20000, 40000, 16000});
             ExpectRow(v, 1, {21000, 40100, 16100});
             EXPECT_STREQ(v.m_szStarNames[2], "X_RESULT6.TXT");
         },
         {}},
        {"rows that do not begin with an apostrophe are skipped with one message",
         [] {
             ResultText text(3);
             text.standardStars().mono(At(0), {20000, 40000, 16000});
             // The line without an apostrophe and the empty line together give a single message.
             text.line("2024-03-15T21:01:00  garbage without apostrophe");
             text.line("");
             text.mono(At(2), {21000, 40100, 16100});
             return text.lf();
         }(),
         none,
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nPoints, 2);
             ExpectRow(v, 1, {21000, 40100, 16100});
         },
         {kBadStart}},
        {"a negative or zero net count drops the row; the next row takes its slot",
         [] {
             ResultText text(3);
             // The rows at minutes 1 and 2 are dropped, so the row at minute 3 lands in slot 1.
             text.standardStars().mono(At(0), {20000, 40000, 16000}).mono(At(1), {20500, 40000, -5});
             text.mono(At(2), {20500, 0, 16000}).mono(At(3), {21000, 40100, 16100});
             return text.lf();
         }(),
         none,
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nPoints, 2);
             ExpectRow(v, 1, {21000, 40100, 16100});
             EXPECT_EQ(v.m_date[1].minute, 3);
         },
         {}},
        {"a value scan stops at the end of its row",
         [] {
             ResultText text(3);
             text.standardStars().mono(At(0), {20000, 40000, 16000});
             // The row has values for only two of the three stars; it is dropped silently rather
             // than being completed from the next line.
             text.line(At(1) + "     20500     40000");
             text.mono(At(2), {21000, 40100, 16100});
             return text.lf();
         }(),
         none,
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nPoints, 2);
             ExpectRow(v, 1, {21000, 40100, 16100});
         },
         {}},
        {"error rows stay while the elimination is off",
         [] {
             ResultText text(3);
             // E1000 makes the second row an error row.
             text.standardStars().mono(At(0), {20000, 40000, 16000}).mono(At(2), {21000, 40100, 16100}, 1000);
             return text.mono(At(4), {22000, 39900, 15900}).lf();
         }(),
         none,
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nPoints, 3);
             EXPECT_EQ(v.m_nResultFlag, 0);
         },
         {}},
        {"error rows are left out and counted while the elimination is on",
         [] {
             ResultText text(3);
             text.standardStars().mono(At(0), {20000, 40000, 16000}).mono(At(2), {21000, 40100, 16100}, 1000);
             return text.mono(At(4), {22000, 39900, 15900}).lf();
         }(),
         [](CPeriodView& v) { v.m_bElimErrors = 1; },
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nPoints, 2);
             // m_nResultFlag turns to 1 once a row has been eliminated, and the row at minute 4
             // moves up into slot 1.
             EXPECT_EQ(v.m_nResultFlag, 1);
             ExpectRow(v, 1, {22000, 39900, 15900});
         },
         {}},
        {"a date after 2050 ends the reading after its row, which stays",
         [] {
             ResultText text(3);
             text.standardStars();
             text.mono("'2050-12-31T22:00:00", {20000, 40000, 16000});
             text.mono("'2050-12-31T23:00:00", {21000, 40100, 16100});
             // The 2051 row is stored as the third point and reading ends there, so the 23:30 row
             // after it is never read.
             text.mono("'2051-01-01T00:30:00", {22000, 39900, 15900});
             text.mono("'2050-12-31T23:30:00", {23000, 39900, 15900});
             return text.lf();
         }(),
         none,
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nPoints, 3);
             EXPECT_EQ(v.m_date[2].year, 2051);
             ExpectRow(v, 2, {22000, 39900, 15900});
         },
         {{"MW=2\n '2051-01-01T00:30:00     22000     39900     15900  E0  C:\\Bilder\\M56_001.fit",
           "ABBRUCH Datenfehler im Datum/Zeit:"}}},
        {"the date message shows at most 150 characters of its row",
         [&longPath] {
             ResultText text(3);
             // Hour 24 is refused: that row is left out, yet the next row is still read as point
             // 0, so one point results.
             text.standardStars().mono("'2024-03-15T24:00:00", {20000, 40000, 16000}, 0, longPath);
             return text.mono(At(2), {21000, 40100, 16100}).lf();
         }(),
         none,
         [](const CPeriodView& v) { EXPECT_EQ(v.m_nPoints, 1); },
         {{"MW=0\n " + ("'2024-03-15T24:00:00     20000     40000     16000  E0  " + longPath).substr(0, 150),
           "ABBRUCH Datenfehler im Datum/Zeit:"}}},
        {"an old header whose telescope field is the legend",
         ResultText::withHeader(
             "RESULT6.TXT    AnzahlselSterne= 3   30  -10C  V  X25  Atik_UT   [AnzahlselSterne (3=1Var+2VerglSterne)]")
             .standardStars()
             .mono(At(0), {20000, 40000, 16000})
             .lf(),
         none,
         [](const CPeriodView& v) {
             EXPECT_STREQ(v.m_szResultTelescope, "ka");
             EXPECT_STREQ(v.m_szTelescope, "ka");
         },
         {}},
        {"the instrument table names the telescope an old header lacks",
         ResultText::withHeader(
             "RESULT6.TXT    AnzahlselSterne= 3   30  -10C  V  X25  Artemis4021   [AnzahlselSterne (3=1Var)]")
             .standardStars()
             .mono(At(0), {20000, 40000, 16000})
             .lf(),
         none,
         [](const CPeriodView& v) {
             // An Artemis4021 camera in a header without a telescope gets its camera, telescope
             // and focal length from a table.
             EXPECT_STREQ(v.m_szTelescope, "10inchSNewton");
             EXPECT_STREQ(v.m_szCamera, "Art4021");
             EXPECT_STREQ(v.m_szFocalLength, "f=1.0m");
         },
         {}},
        {"Fitswork in a picture path switches the file to three colours",
         [] {
             ResultText text(3);
             text.standardStars();
             text.colour(At(0), {20000, 40000, 16000}, {9000, 18000, 7000}, {11000, 22000, 9000},
                         " D:\\Fitswork\\M56_001.fit");
             return text.lf();
         }(),
         none,
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_bThreeColours, 1);
             EXPECT_STREQ(v.m_szCamera, "EOS???D_Fitsw");
             EXPECT_STREQ(v.m_szChipSize, "22,2 x 14,7 mm");
             EXPECT_STREQ(v.m_szPixelPitch, "5,2 µm");
             EXPECT_EQ(v.m_bChannelV + v.m_bChannelB + v.m_bChannelR, 3);
             EXPECT_EQ(v.m_bShowBV + v.m_bShowVR, 0);
             EXPECT_EQ(v.m_nPoints, 1);
             EXPECT_EQ(v.m_dStarFluxB[1][0], 18000);
         },
         {}},
        {"Trbg= gives Tr, Tb, Tg",
         [] {
             ResultText text(3);
             text.standardStars("  Trbg= 0.11 0.22 0.33").mono(At(0), {20000, 40000, 16000});
             return text.lf();
         }(),
         none,
         [](const CPeriodView& v) {
             // Trbg values go in the order Tr, Tb, Tg, into indexes 0, 2 and 1.
             EXPECT_FLOAT_EQ(v.m_fTrans[0], 0.11f);
             EXPECT_FLOAT_EQ(v.m_fTrans[2], 0.22f);
             EXPECT_FLOAT_EQ(v.m_fTrans[1], 0.33f);
         },
         {}},
        {"an incomplete Trbg= is reported once, though every star line finds it",
         [] {
             ResultText text(3);
             text.standardStars("  Trbg= 0.11").mono(At(0), {20000, 40000, 16000});
             return text.lf();
         }(),
         [](CPeriodView& v) { v.m_fTrans[0] = 0.5f; },
         [](const CPeriodView& v) { EXPECT_EQ(v.m_fTrans[0], 0.0f); },
         {{"Tregb= Tr Tg Tb nicht korrekt", "Warnung Transformationskoeffizienten fehlen"}}},
        {"an incomplete RA_DE= clears the coordinates",
         [] {
             ResultText text(3);
             text.star(0, "RRLYR", 33.333, 33.333, 33.333, "        RA_DE=   19 xx");
             text.star(1, "TYC3142-1", 11.2, 11.8, 10.9).star(2, "TYC3142-2", 12.0, 12.5, 11.6);
             return text.mono(At(0), {20000, 40000, 16000}).lf();
         }(),
         [](CPeriodView& v) {
             // The presets check that a broken RA_DE= clears the coordinates instead of leaving
             // them as they were.
             v.m_nRAh = 5;
             v.m_fDEdeg = 10;
         },
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nRAh, 0);
             EXPECT_EQ(v.m_fDEdeg, 0.0f);
         },
         {{"RA_DE=  nicht korrekt", "Warnung Koordinaten fehlen oder falsch"}}},
        {"short star lines keep what they gave and are reported once",
         [] {
             ResultText text(4);
             text.star(0, "RRLYR", 33.333, 33.333, 33.333).star(1, "TYC3142-1", 11.2, 11.8, 10.9);
             // Star 2 gives only its flags and keeps the default name "Vergleichsstern"; star 3
             // gives just one flag. The two short lines still raise only one message.
             text.line("Star 2  120 220").line("Star 3  130");
             return text.mono(At(0), {20000, 40000, 16000, 12000}).lf();
         }(),
         none,
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nStarFlagA[2], 120);
             EXPECT_EQ(v.m_nStarFlagB[2], 220);
             EXPECT_STREQ(v.m_szStarNames[2], "Vergleichsstern");
         },
         // Stars 2 and 3 have no catalogue magnitude beside that of star 1.
         {{"bei color==0 weniger als 5 Werte gelesen", "Warnung:"},
          {"mag Vergleichssterne unvollständig", "Warnung:"}}},
        {"star lines outside the 200 columns are skipped with one message",
         [] {
             ResultText text(3);
             // Star numbers 250 and -1 both fall outside 0 to 199; the two skipped lines give one
             // message.
             text.standardStars().line("Star 250  1 2 FAR 12.000  12.000 12.000");
             text.line("Star -1  1 2 FAR 12.000  12.000 12.000");
             return text.mono(At(0), {20000, 40000, 16000}).lf();
         }(),
         none,
         [](const CPeriodView& v) { EXPECT_EQ(v.m_nPoints, 1); },
         {{"Sternnummer außerhalb 0 .. 199: die Zeile wird übersprungen", "Warnung:"}}},
        {"comparison stars without catalogue magnitude are reported once",
         [] {
             ResultText text(4);
             text.star(0, "RRLYR", 33.333, 33.333, 33.333).star(1, "TYC3142-1", 11.2, 11.8, 10.9);
             // Star 2 has 99 and star 3 has -1 as V, so both trigger the magnitude warning, and
             // the incomplete-magnitude warning follows.
             text.star(2, "TYC3142-2", 99.0, 99.0, 99.0).star(3, "TYC3142-3", -1.0, 99.0, 99.0);
             return text.mono(At(0), {20000, 40000, 16000, 12000}).lf();
         }(),
         none,
         [](const CPeriodView& v) { EXPECT_EQ(v.m_nPoints, 1); },
         {{"Helligkeiten der Vergleichssterne problematisch  < 0 oder > 33.332", "WARNUNG:"},
          {"mag Vergleichssterne unvollständig", "Warnung:"}}},
        {"header and star lines without rows",
         ResultText(3).standardStars().lf(),
         none,
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nPoints, 0);
             EXPECT_EQ(v.m_nRowsRead, 0); // a file added next starts at the first slot
             EXPECT_EQ(v.m_nDataSet, 0);  // refused: it takes no data set
         },
         {{"MW=1 gesetzt", "Keine gültigen Messwerte gelesen, MW == 0"}}},
        {"a file that is not a result file: only the box that names the cause",
         "JD mag\n2460385.5 12.3\n2460385.6 12.4\n",
         none,
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_nPoints, 0);
             EXPECT_EQ(v.m_nDataSet, 0);
         },
         {{"Datenfehler, möglicherweise altes Format", ""}}},
        {"rows all taken at one time",
         [] {
             ResultText text(3);
             text.standardStars().mono(At(0), {20000, 40000, 16000}).mono(At(0), {21000, 40100, 16100});
             return text.mono(At(0), {22000, 39900, 15900}).lf();
         }(),
         none,
         [](const CPeriodView& v) { EXPECT_EQ(v.m_nPoints, 3); },
         {{"Zeitifferenzen zwischen Messungen kleiner als 1 min", "W a r n u n g"}}},
    };
    // Each case runs on a fresh window for both line ends, so messages and model state do not
    // carry over between runs.
    for (const Case& c : cases) {
        for (bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (crlf ? " (CR LF)" : " (LF)"));
            Reader reader;
            c.prepare(reader.view());
            reader.read(crlf ? platform::toCrLf(c.text) : c.text);
            c.check(reader.view());
            EXPECT_EQ(reader.messages(), c.messages);
        }
    }
}

TEST(ResultFile, TheTitleNamesTheFileAndTheTimesComeFromThePictureDates) {
    Reader reader;
    const std::string path = reader.read(StandardMono().lf());
    CPeriodView& v = reader.view();
    // The title is the main title, " - ----  " and the file path.
    EXPECT_EQ(reader.host.mainTitle(), v.m_strMainTitle + " - ----  " + path);
    // The Atik_UT camera means universal time, so picture times turn into JD without any shift.
    EXPECT_DOUBLE_EQ(v.m_dJD[0], DateToJD(2024, 3, 15, 21, 0, 0));
    EXPECT_DOUBLE_EQ(v.m_dJDmin, v.m_dJD[0]);
    EXPECT_DOUBLE_EQ(v.m_dJDmax, DateToJD(2024, 3, 15, 21, 4, 0));
    EXPECT_EQ(v.m_iJDmin, 0);
    EXPECT_EQ(v.m_iJDmax, 2);
    // The epoch is set to the first time and the period to the whole span, here four minutes.
    EXPECT_DOUBLE_EQ(v.m_dEpoch, v.m_dJDmin);
    EXPECT_DOUBLE_EQ(v.m_dPeriod, v.m_dJDmax - v.m_dJDmin);
}

TEST(ResultFile, AFileReadWithoutResetIsAppendedAsTheNextDataSet) {
    Reader reader;
    reader.read(StandardMono().lf(), "Result_a.txt");
    ResultText second(3);
    second.standardStars().mono(At(60), {30000, 41000, 17000}).mono(At(62), {31000, 41100, 17100});
    // The second file's first row fills this slot, replacing the -5 of a switched-off point.
    reader.view().m_dJD[3] = -5; // a slot switched off by an earlier curve
    reader.read(second.lf(), "Result_b.txt");
    const CPeriodView& v = reader.view();
    EXPECT_DOUBLE_EQ(v.m_dJD[3], DateToJD(2024, 3, 15, 22, 0, 0));
    EXPECT_EQ(v.m_nPoints, 5);
    EXPECT_EQ(v.m_nDataSet, 2);
    ExpectRow(v, 3, {30000, 41000, 17000});
    // Points of the first file keep data set 0; the second file's points get data set 1.
    EXPECT_EQ(v.m_nPointDataSet[2], 0);
    EXPECT_EQ(v.m_nPointDataSet[3], 1);
    EXPECT_EQ(v.m_nPointDataSet[4], 1);
    EXPECT_EQ(v.m_date[4].hour, 22);
    EXPECT_EQ(reader.messages(), Messages{});
}

// Each file keeps its own kind of clock time, whichever file came last: a file in universal time added to one
// in local summer time (or the other way round) moves no time of the other.
TEST(ResultFile, FilesInLocalAndUniversalTimeKeepTheirOwnTimesInOneCurve) {
    for (bool localFirst : {true, false}) {
        SCOPED_TRACE(localFirst ? "local time first" : "universal time first");
        Reader reader;
        ResultText local(3, "Canon_LT");
        // At(60) is 22:00 local summer time on 15 July, which the check expects as 20:00 universal
        // time.
        local.standardStars().mono(At(60, "2024-07-15"), {20000, 40000, 16000});
        local.mono(At(62, "2024-07-15"), {21000, 40100, 16100});
        ResultText universal(3, "Atik_UT");
        universal.standardStars().mono(At(60, "2024-07-16"), {20000, 40000, 16000});
        universal.mono(At(62, "2024-07-16"), {21000, 40100, 16100});
        reader.read((localFirst ? local : universal).lf(), "Result_a.txt");
        reader.read((localFirst ? universal : local).lf(), "Result_b.txt");

        const CPeriodView& v = reader.view();
        ASSERT_EQ(v.m_nPoints, 4);
        const int firstLocal = localFirst ? 0 : 2;
        const int firstUniversal = localFirst ? 2 : 0;
        EXPECT_NEAR(v.m_dJD[firstLocal], DateToJD(2024, 7, 15, 20, 0, 0), 1e-6); // summer time: two hours
        EXPECT_NEAR(v.m_dJD[firstUniversal], DateToJD(2024, 7, 16, 22, 0, 0), 1e-6);
        EXPECT_NEAR(v.m_dJD[firstUniversal + 1], DateToJD(2024, 7, 16, 22, 2, 0), 1e-6);
        EXPECT_EQ(reader.messages(), Messages{});
    }
}

TEST(ResultFile, AnUnusableStarCountLeavesTheModelAsItWas) {
    const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
        {"199", {"zu viele Vergeichssterne, mehr als 199", ""}},
        {"5000000", {"zu viele Vergeichssterne, mehr als 199", ""}},
        {"0", {"Die Zahl der Sterne im Dateikopf fehlt oder ist kleiner als 1", "Abbruch"}},
        {"-3", {"Die Zahl der Sterne im Dateikopf fehlt oder ist kleiner als 1", "Abbruch"}},
        {"drei", {"Die Zahl der Sterne im Dateikopf fehlt oder ist kleiner als 1", "Abbruch"}},
    };
    for (const auto& [count, message] : cases) {
        SCOPED_TRACE(count);
        Reader reader;
        reader.read(StandardMono().lf());
        ResultText bad = ResultText::withHeader("RESULT6.TXT    AnzahlselSterne= " + count +
                                                "   60  -20C  B  Y99  Other_LT  Big  [AnzahlselSterne]");
        bad.standardStars().mono(At(30), {1, 2, 3});
        reader.read(bad.lf());
        const CPeriodView& v = reader.view();
        // After each refused count the three points, the first data set and the star count of the
        // first file are unchanged, and slot 3 stays empty.
        EXPECT_EQ(v.m_nPoints, 3);
        EXPECT_EQ(v.m_nRowsRead, 3);
        EXPECT_EQ(v.m_nDataSet, 1);
        EXPECT_EQ(v.m_nStars, 3);
        EXPECT_STREQ(v.m_szResultCamera, "Atik_UT");
        ExpectRow(v, 0, {20000, 40000, 16000});
        EXPECT_EQ(v.m_dStarFlux[0][3], 0.0);
        EXPECT_EQ(reader.messages(), (Messages{message}));
    }
}

TEST(ResultFile, MissingFilesAndAFullWindowReadNothing) {
    Reader reader;
    CPeriodView& v = reader.view();
    platform::copyText(v.m_szFilePath, sizeof v.m_szFilePath, reader.folder.file("Result_none.txt"));
    v.ReadResultFile();
    EXPECT_EQ(v.m_nDataSet, 0);
    // A missing file only raises a message naming the path and adds no data set.
    EXPECT_EQ(reader.messages(), (Messages{{"File existiert nicht", reader.folder.file("Result_none.txt")}}));

    // Something is there that cannot be read: the message names that cause, not a missing file.
    const std::string folder = reader.folder.file("Result_folder.txt");
    std::filesystem::create_directory(folder);
    platform::copyText(v.m_szFilePath, sizeof v.m_szFilePath, folder);
    v.ReadResultFile();
    EXPECT_EQ(v.m_nDataSet, 0);
    EXPECT_EQ(reader.messages().back(),
              (std::pair<std::string, std::string>{"File kann nicht gelesen werden:\nIs a directory", folder}));

    // With the data-set count at kMaxDataFiles the read stores no point and shows one message.
    v.m_nDataSet = kMaxDataFiles;
    reader.read(StandardMono().lf());
    EXPECT_EQ(v.m_nPoints, 0);
    EXPECT_EQ(v.m_nDataSet, kMaxDataFiles);
    EXPECT_EQ(reader.messages().back(), (std::pair<std::string, std::string>{kTooManyDataFilesText, "Abbruch"}));
}

TEST(ResultFile, ReadingStopsAtTheLastPointTheWindowHolds) {
    ResultText text(3);
    text.standardStars();
    // The file has kMaxPoints + 1 rows; only the last one is not read.
    for (int row = 0; row <= kMaxPoints; ++row) {
        const int seconds = row * 10; // far enough apart to raise no time warning
        // The day moves on every 86400 seconds, so all times stay valid.
        text.mono(platform::format("'2024-03-%02dT%02d:%02d:%02d", 10 + seconds / 86400, seconds / 3600 % 24,
                                   seconds / 60 % 60, seconds % 60),
                  {20000 + row, 40000, 16000});
    }
    Reader reader;
    reader.read(text.lf());
    const CPeriodView& v = reader.view();
    EXPECT_EQ(v.m_nPoints, kMaxPoints);
    ExpectRow(v, kMaxPoints - 1, {20000.0 + kMaxPoints - 1, 40000, 16000});
    EXPECT_EQ(reader.messages(),
              (Messages{{"Mehr als 50000 Messpunkte: die weiteren Zeilen werden nicht gelesen", "Warnung:"}}));
}

TEST(ResultFile, EqualTimesBehindTheFirstStepCanBeSpreadEvenly) {
    for (int answer : {platform::IDYES, platform::IDNO}) {
        SCOPED_TRACE(answer == platform::IDYES ? "yes" : "no");
        ResultText text(3);
        text.standardStars().mono(At(0), {20000, 40000, 16000}).mono(At(2), {21000, 40100, 16100});
        text.mono(At(2), {22000, 39900, 15900}).mono(At(2), {23000, 39900, 15900});
        Reader reader;
        // The first step is two minutes, 0.00139 days in the question. Rows 2 and 3 share row 1's
        // time.
        const double step = DateToJD(2024, 3, 15, 21, 2, 0) - DateToJD(2024, 3, 15, 21, 0, 0);
        const std::string question =
            platform::format("Zeitdifferenz erste und zweite Aufnahme = %.5f (= %.2fmin)", step, step * 24 * 60) +
            "\nWeitere Zeitdifferenzen sind nahe Null.\nSoll extrapoliert werden?";
        reader.host.answerMessage(question, "Achtung: Zeiten können extrapoliert werden", answer);
        reader.read(text.lf());
        const CPeriodView& v = reader.view();
        const double spread = answer == platform::IDYES ? step : 0.0;
        // Yes spreads rows 2 and 3 to 21:04 and 21:06; No keeps their differences at zero.
        EXPECT_NEAR(v.m_dJD[2] - v.m_dJD[1], spread, 1e-9);
        EXPECT_NEAR(v.m_dJD[3] - v.m_dJD[2], spread, 1e-9);
        EXPECT_DOUBLE_EQ(v.m_dJDmax, v.m_dJD[3]);
        EXPECT_EQ(reader.host.messages().size(), 1u);
        // The question is the only message, and it offers Yes and No.
        EXPECT_EQ(reader.host.messages()[0].buttons, platform::Buttons::YesNo);
    }
}

// Once accepted, the spread times are the points' times: no later calculation takes them back to the stalled
// clock, whether a second file of the same dialog, the magnitude calculation or a magnitude correction runs it.
TEST(ResultFile, AcceptedSpreadTimesOutliveEveryLaterCalculation) {
    ResultText stalled(3);
    stalled.standardStars().mono(At(0), {20000, 40000, 16000});
    // One row at minute 0 and four at minute 2 give five stalled times to spread; the later file
    // adds three more points from 22:00.
    for (int row = 0; row < 4; ++row) stalled.mono(At(2), {21000 + 500 * row, 40100, 16100});
    ResultText later(3);
    later.standardStars().mono(At(60), {20000, 40000, 16000}).mono(At(62), {21000, 40100, 16100});
    later.mono(At(64), {22000, 39900, 15900});
    const double step = DateToJD(2024, 3, 15, 21, 2, 0) - DateToJD(2024, 3, 15, 21, 0, 0);

    Reader reader;
    CPeriodView& v = reader.view();
    // One answer of the file dialog holds both paths, so a single open command reads the two files
    // in turn.
    reader.host.answerFileDialog(
        {reader.folder.write("Result_a.txt", stalled.lf()), reader.folder.write("Result_b.txt", later.lf())});
    reader.host.answerMessage("Soll extrapoliert werden?", "Achtung: Zeiten können extrapoliert werden",
                              platform::IDYES);
    const auto expectSpread = [&](const char* after) {
        SCOPED_TRACE(after);
        // Points 0 to 4 must stay two minutes apart, and point 5 must keep its own time at 22:00.
        for (int i = 1; i < 5; ++i) EXPECT_NEAR(v.m_dJD[i] - v.m_dJD[i - 1], step, 2e-6) << i;
        EXPECT_NEAR(v.m_dJD[5], DateToJD(2024, 3, 15, 22, 0, 0), 2e-6);
    };
    EXPECT_TRUE(reader.app.routeCommand(kOpenResult));
    ASSERT_EQ(v.m_nPoints, 8);
    expectSpread("the second file of the dialog");

    EXPECT_TRUE(reader.app.routeCommand(kMagCalculation));
    expectSpread("mag calculation");

    // The JD range is set over all eight points before the correction runs.
    v.m_dJDmin = v.m_dJD[0];
    v.m_dJDmax = v.m_dJD[7];
    reader.host.answerDialog(144, {platform::DialogStep::setText(1085, "0.1"), platform::DialogStep::ok()});
    EXPECT_TRUE(reader.app.routeCommand(kMagCorrection));
    expectSpread("magnitude correction");
    reader.host.verifyDone();
}

TEST(ResultFile, SpreadDatesCrossMidnightMonthsAndYears) {
    struct Case {
        DateTimeRecord from;
        long long seconds;
        DateTimeRecord to;
    };
    const Case cases[] = {
        {{2024, 12, 31, 23, 59, 30}, 45, {2025, 1, 1, 0, 0, 15}},
        {{2024, 2, 28, 23, 0, 0}, 3600, {2024, 2, 29, 0, 0, 0}},
        {{2023, 2, 28, 23, 0, 0}, 3600, {2023, 3, 1, 0, 0, 0}},
        {{2024, 3, 1, 0, 0, 10}, -20, {2024, 2, 29, 23, 59, 50}},
    };
    for (const Case& c : cases) {
        const DateTimeRecord d = DateAfterSeconds(c.from, c.seconds);
        EXPECT_EQ(std::vector<int>({d.year, d.month, d.day, d.hour, d.minute, d.second}),
                  std::vector<int>({c.to.year, c.to.month, c.to.day, c.to.hour, c.to.minute, c.to.second}))
            << c.seconds;
    }
}

TEST(ResultFile, TheParserWritesIntoArraysOfAnyRowCapacity) {
    constexpr int kRows = 4;
    testing_support::ResultArrays arrays(kRows, kZeroedFluxColumns);
    // The -1 fill shows which slots the parser writes; slots it leaves alone keep -1.
    std::fill(arrays.fluxV.begin(), arrays.fluxV.end(), -1);
    std::fill(arrays.dataSets.begin(), arrays.dataSets.end(), -1);
    const ResultTarget target = arrays.target();
    const std::vector<double>& fluxV = arrays.fluxV;
    const std::vector<int>& dataSets = arrays.dataSets;
    const std::vector<DateTimeRecord>& dates = arrays.dates;
    const auto& names = arrays.names;
    const char* checkStar = arrays.checkStar;

    ResultText text(3);
    text.standardStars();
    for (int row = 0; row < 6; ++row) text.mono(At(2 * row), {100 + row, 200 + row, 300 + row});
    ResultReadOptions options;
    options.firstRow = 1;
    options.dataSet = 7;
    // firstRow 1 moves file row k into slot k + 1, so only file rows 0 to 2 fit into the four
    // slots.
    const ResultParse parse = ParseResultText(platform::toCrLf(text.lf()), options, target);

    EXPECT_TRUE(parse.accepted);
    EXPECT_EQ(parse.header.stars, 3);
    EXPECT_STREQ(parse.header.camera, "Atik_UT");
    EXPECT_EQ(parse.rowsStored, 3);
    // The layout is star · kRows + row: slot 3 of star 2 holds file row 2, which is 300 + 2 = 302.
    EXPECT_EQ(fluxV[0 * kRows + 0], -1); // in front of the first row: untouched
    EXPECT_EQ(fluxV[0 * kRows + 1], 100);
    EXPECT_EQ(fluxV[2 * kRows + 3], 302);
    // Star 5 lies beyond the file's three stars and is set to zero, unlike the untouched -1 slots.
    EXPECT_EQ(fluxV[5 * kRows + 3], 0);
    EXPECT_EQ(dataSets[3], 7);
    EXPECT_EQ(dates[3].minute, 4);
    EXPECT_STREQ(names[1], "TYC3142-1");
    EXPECT_STREQ(checkStar, "000-BCD-123");
    ASSERT_EQ(parse.notices.size(), 1u);
    // The notice names the row capacity of the given arrays, here 4.
    EXPECT_EQ(parse.notices[0].text, "Mehr als 4 Messpunkte: die weiteren Zeilen werden nicht gelesen");
}
