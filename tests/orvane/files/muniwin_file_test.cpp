/*
 * Tests the reading of MUNIWIN photometry exports. ParseMuniwinHeader turns the title line and the
 * second header line into a layout, time base, filter, aperture and column positions.
 * ParseMuniwinRows then uses that header to turn data lines into points, skipping unusable lines
 * and stopping at a row cap, and MuniwinStarNameOf splits a file path into star-name parts. The
 * remaining tests queue file-dialog and message answers on an import_test Reader before running
 * the kOpenMuniwin command, then check the CPeriodView fields the import sets, including how a
 * second file is appended, refused or left out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "orvane/files/muniwin_file.h"
#include "platform/text.h"
#include "tests/orvane/files/import_test_support.h"

using namespace orvane;

namespace {

using import_test::Messages;
using import_test::ModelSnapshot;
using import_test::Reader;
using platform::IDNO;
using platform::IDYES;

// Instrumental title line: the JD, then V, C and K1, each followed by its own s column.
const char kInstrumentalTitles[] = "JD V s1 C s2 K1 s3";
// Differential title line: V-C, V-K1 and C-K1, each followed by an s column; counting the JD as
// column 0, C-K1 sits in column 5, which is the ck1Column the header test expects.
const char kDifferentialTitles[] = "JD V-C s1 V-K1 s2 C-K1 s3";
// The geocentric second line names Red before V, yet the header test expects the filter V and the
// aperture 3; the heliocentric line is what makes a later file differ in time base.
const char kLine2Geo[] = "JD: geocentric, mag: differential, Filter: Red, V, Aperture: 3";
const char kLine2Helio[] = "JD: heliocentric, Filter: V, Aperture: 2";

// Each line, headers included, ends with CRLF; an empty rows list gives a header-only text, used
// where only the header is needed.
std::string MuniwinFile(const char* titles, const char* line2, const std::vector<std::string>& rows) {
    std::string text = std::string(titles) + "\r\n" + line2 + "\r\n";
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

} // namespace

TEST(Muniwin, HeaderGivesLayoutTimeBaseFilterAndColumns) {
    // hjd is 0 for geocentric, 1 for heliocentric and -1 when the second line names neither; ck1
    // is -1 when the titles hold no C-K1; trailing counts the columns after the last s column,
    // e.g. HELCOR and AIRMASS give 2.
    struct Case {
        const char* line1;
        const char* line2;
        MuniwinLayout layout;
        int hjd;
        const char* filter;
        int ck1;
        int trailing;
    };
    // The third case has no Filter: label, yet its bare words still give the time base and the
    // filter Green; the last case's titles fit neither layout and give Unknown, hjd -1 and the
    // filter na.
    const Case cases[] = {
        {kInstrumentalTitles, kLine2Geo, MuniwinLayout::Instrumental, 0, "V", -1, 0},
        {"JD V s1 C1 s2 C2 s3 K1 s4 HELCOR AIRMASS", kLine2Helio, MuniwinLayout::Instrumental, 1, "V", -1, 2},
        {kDifferentialTitles, "heliocentric Green", MuniwinLayout::Differential, 1, "Green", 5, 0},
        {"JD V s1", "nothing here", MuniwinLayout::Unknown, -1, "na", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line1);
        const MuniwinHeader h = ParseMuniwinHeader(std::string(c.line1) + "\n" + c.line2 + "\n");
        EXPECT_EQ(h.layout, c.layout);
        EXPECT_EQ(h.hjd, c.hjd);
        EXPECT_EQ(h.filter, c.filter);
        EXPECT_EQ(h.ck1Column, c.ck1);
        EXPECT_EQ(h.trailingColumns, c.trailing);
    }
    // The aperture is read even when the second line has no line end after it.
    EXPECT_EQ(ParseMuniwinHeader(std::string(kInstrumentalTitles) + "\n" + kLine2Geo).aperture, 3);
}

TEST(Muniwin, RowsSkipMissingMeasurementsButNotJDsHolding99) {
    // A header-only file is parsed so the same differential header serves both row parses below.
    const MuniwinHeader diff = ParseMuniwinHeader(MuniwinFile(kDifferentialTitles, kLine2Geo, {}));
    // Only the first and third rows become points: the second holds 99.99999 in V-C, the fourth
    // has nan, the fifth has V-C alone, and the sixth's oversized V-C is also rejected; the first
    // row's JD holds the text 99. and is still kept.
    const std::string text = MuniwinFile(kDifferentialTitles, kLine2Geo,
                                         {"2459099.51234 0.512 0.01 1.2 0.01 0.31 0.01",    // JD holds "99."
                                          "2459099.52 99.99999 9.99999 1.2 0.01 0.31 0.01", // a missing V-C
                                          "2459099.53 0.520 0.01 1.2 0.01",                 // no C-K1 in this line
                                          "2459099.54 nan 0.01 1.2", "2459099.55 0.1",
                                          "2459099.56 12888888888888888888888888888888888 0.01 1.2"});
    // A cap of 100 is more than the file holds, so every usable row is taken.
    const MuniwinRows rows = ParseMuniwinRows(text, diff, 100);
    ASSERT_EQ(rows.points.size(), 2u);
    EXPECT_EQ(rows.points[0].jd, 2459099.51234);
    EXPECT_FLOAT_EQ(rows.points[0].mag[0], 0.512f);
    EXPECT_FLOAT_EQ(rows.points[0].star[0][1], 0.31f);
    // The third row stops after V-K1, so its C-K1 slot stays 0 rather than taking a value from
    // elsewhere.
    EXPECT_FLOAT_EQ(rows.points[1].star[0][1], 0.0f) << "a C-K1 the line lacks is not taken";

    // With a cap of 1 one point is kept and rowsLeft is 1: only the one further usable row is
    // counted, not the four rejected ones.
    const MuniwinRows capped = ParseMuniwinRows(text, diff, 1);
    EXPECT_EQ(capped.points.size(), 1u);
    EXPECT_EQ(capped.rowsLeft, 1);
}

TEST(Muniwin, InstrumentalColumnsBecomeFluxesAndTheStarCount) {
    struct Case {
        const char* titles;
        const char* row;
        int stars;
        bool noComparison;
        bool moreThanFive;
    };
    // The second case's HELCOR value must not count as a star; the third gives C a magnitude of 0,
    // leaving one star with noComparison set; the fourth has seven magnitude-s pairs under
    // three-star titles, giving a count of 6 with moreThanFive set.
    const Case cases[] = {
        {kInstrumentalTitles, "2459000.5 12.0 0.01 11.0 0.01 11.5 0.01", 3, false, false},
        {"JD V s1 C s2 K1 s3 HELCOR", "2459000.5 12.0 0.01 11.0 0.01 11.5 0.01 0.0031", 3, false, false},
        {kInstrumentalTitles, "2459000.5 12.0 0.01 0 0.01 11.5 0.01", 1, true, false},
        {kInstrumentalTitles, "2459000.5 12 0.1 11 0.1 11.5 0.1 11.6 0.1 11.7 0.1 11.8 0.1 11.9 0.1", 6, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string text = MuniwinFile(c.titles, kLine2Geo, {c.row});
        const MuniwinRows rows = ParseMuniwinRows(text, ParseMuniwinHeader(text), 100);
        ASSERT_EQ(rows.points.size(), 1u);
        EXPECT_EQ(rows.stars, c.stars);
        EXPECT_EQ(rows.noComparison, c.noComparison);
        EXPECT_EQ(rows.moreThanFive, c.moreThanFive);
        // In every case the variable's flux is 10^(-0.4*12.0)*1e13 = 10^8.2, about 1.585e8.
        EXPECT_NEAR(rows.points[0].flux[0], std::pow(10.0, -0.4 * 12.0) * 1e13, 1e-3);
    }
}

TEST(Muniwin, StarNameComesFromTheFileName) {
    // In the first two cases the name drops the last underscore piece (night2) and the dot in the
    // folder v1.2 changes nothing. Where no split is accepted, part1 is XXX and part2 is the whole
    // name; of those, only V1500_Cyg is marked unusual.
    const std::vector<std::vector<std::string>> cases = {
        // path, name, part 1, part 2, unusual
        {"/data/CYG_V1500_night2.txt", "CYG_V1500", "CYG", "V1500", "0"},
        {"/data/v1.2/CYG_V1500_night2.txt", "CYG_V1500", "CYG", "V1500", "0"},
        {"/data/V1500_Cyg.txt", "V1500_Cyg", "XXX", "V1500_Cyg", "1"},
        {"/data/CYG_V1.txt", "CYG_V1", "XXX", "CYG_V1", "0"},
    };
    for (const auto& c : cases) {
        const MuniwinStarName n = MuniwinStarNameOf(c[0]);
        EXPECT_EQ(n.name, c[1]) << c[0];
        EXPECT_EQ(n.part1, c[2]) << c[0];
        EXPECT_EQ(n.part2, c[3]) << c[0];
        EXPECT_EQ(n.unusual, c[4] == "1") << c[0];
    }
}

TEST(Muniwin, AnInstrumentalFileIsMeasuredAgainstItsComparisonStar) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    const std::string path = orvane.write(
        "CYG_V1500_n1.txt",
        MuniwinFile(kInstrumentalTitles, kLine2Geo,
                    {"2459000.50 12.0 0.01 11.0 0.01 11.5 0.01", "2459000.51 12.2 0.01 11.0 0.01 11.5 0.01"}));
    // The dialog answer is queued before the command runs, so kOpenMuniwin opens this path.
    orvane.host.answerFileDialog({path});
    orvane.run(kOpenMuniwin);
    ASSERT_EQ(v.m_nPoints, 2);
    EXPECT_EQ(v.m_nStars, 3);
    EXPECT_EQ(v.m_nDataSet, 1);
    EXPECT_EQ(v.m_strDataFile[0], path);
    // The instrumental layout gives compute mode 2, and the geocentric second line gives m_nHJD 0.
    EXPECT_EQ(v.m_nComputeMode, 2);
    EXPECT_EQ(v.m_nHJD, 0);
    EXPECT_EQ(v.m_nMuniwinComps, 3);
    EXPECT_STREQ(v.m_szFilter, "V");
    EXPECT_EQ(v.m_strStarName, "CYG_V1500");
    EXPECT_STREQ(v.m_szStarNames[1], "VerglStern1");
    EXPECT_STREQ(v.m_szStarNames[3], "-");
    // The status mark carries 2, one less than m_nStars.
    EXPECT_EQ(v.m_strStatusMark, "MUNIWIN instr-mag VerglSterne=2 ");
    EXPECT_EQ(v.m_dJD[1], 2459000.51);
    // Without catalogue magnitudes the variable is measured against the comparison's flux: 12.0 - 11.0 and on.
    const float first = v.m_fMag[0];
    // The second row's 12.2 against the same comparison 11.0 gives 1.2 rather than 1.0, so the two
    // magnitudes differ by 0.2 whatever the zero point.
    EXPECT_NEAR(v.m_fMag[1] - first, 0.2f, 1e-4);
    EXPECT_EQ(v.m_dJDmin, 2459000.50);

    // A calculation later keeps the JDs: no earlier file's date is left at these indices.
    orvane.run(kMagCalculation);
    EXPECT_EQ(v.m_dJD[0], 2459000.50);
    // After kMagCalculation, the first JD is unchanged and the magnitude moves by less than 1e-5.
    EXPECT_NEAR(v.m_fMag[0], first, 1e-5);
}

TEST(Muniwin, AddingAHeliocentricFileToAGeocentricOneAsksAndNoChangesNothing) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    orvane.host.answerFileDialog({orvane.write(
        "CYG_V1500_a.txt", MuniwinFile(kInstrumentalTitles, kLine2Geo, {"2459000.50 12.0 0.01 11.0 0.01 11.5 0.01"}))});
    orvane.run(kOpenMuniwin);
    // This snapshot of the model after the first file is what a refused addition must leave
    // intact.
    const ModelSnapshot before(v);
    const std::size_t shown = orvane.messages().size();

    const std::string helio = orvane.write(
        "CYG_V1500_b.txt", MuniwinFile(kInstrumentalTitles, kLine2Helio, {"2459001.50 12.0 0.01 11.0 0.01 11.5 0.01"}));
    orvane.host.answerFileDialog({helio});
    orvane.host.answerMessage("Add the data", "ADDITION", IDYES);
    // Yes to adding the file, but No to the geocentric-to-heliocentric conflict question.
    orvane.host.answerMessage("Änderung geo -> hel", "Konflikt", IDNO);
    orvane.run(kOpenMuniwin);
    EXPECT_EQ(ModelSnapshot(v), before);
    // Exactly the two questions were shown, and the model equals the snapshot.
    EXPECT_EQ(orvane.messagesFrom(shown).size(), 2u);

    // Yes to both: the file is appended as data set 1.
    orvane.host.answerFileDialog({helio});
    orvane.host.answerMessage("Add the data", "ADDITION", IDYES);
    orvane.host.answerMessage("Änderung geo -> hel", "Konflikt", IDYES);
    orvane.run(kOpenMuniwin);
    EXPECT_EQ(v.m_nPoints, 2);
    // The appended point is marked as data set 1, and the data set count rises to 2.
    EXPECT_EQ(v.m_nPointDataSet[1], 1);
    EXPECT_EQ(v.m_nDataSet, 2);
}

// A file that names no time base added to one that does (or the other way round): the curve's times are of no
// single known base, so none is claimed for them (the AAVSO writers then ask); files of one base keep it.
TEST(Muniwin, FilesOfAKnownAndAnUnknownTimeBaseTogetherClaimNone) {
    const char* none = "Filter: V, Aperture: 3";
    const struct {
        const char* first;
        const char* added;
        int hjd;
    } cases[] = {{kLine2Helio, none, -1}, {none, kLine2Helio, -1}, {kLine2Helio, kLine2Helio, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " + " + c.added);
        // Each case starts with a fresh Reader, so each pair of files begins from an empty model.
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog(
            {orvane.write("CYG_V1500_a.txt",
                          MuniwinFile(kInstrumentalTitles, c.first, {"2459000.50 12.0 0.01 11.0 0.01 11.5 0.01"}))});
        orvane.run(kOpenMuniwin);
        orvane.host.answerFileDialog(
            {orvane.write("CYG_V1500_b.txt",
                          MuniwinFile(kInstrumentalTitles, c.added, {"2459001.50 12.0 0.01 11.0 0.01 11.5 0.01"}))});
        orvane.host.answerMessage("Add the data", "ADDITION", IDYES);
        orvane.run(kOpenMuniwin);
        ASSERT_EQ(v.m_nPoints, 2);
        EXPECT_EQ(v.m_nHJD, c.hjd);
    }
}

TEST(Muniwin, AnUnknownLayoutLeavesTheLoadedCurve) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    orvane.host.answerFileDialog({orvane.write(
        "CYG_V1500_a.txt", MuniwinFile(kDifferentialTitles, kLine2Geo, {"2459000.50 0.5 0.01 1.2 0.01 0.3 0.01"}))});
    orvane.run(kOpenMuniwin);
    // A differential file gives compute mode 1 and two stars, where the instrumental file gives
    // mode 2 and three.
    EXPECT_EQ(v.m_nComputeMode, 1);
    EXPECT_EQ(v.m_nStars, 2);
    const ModelSnapshot before(v);
    orvane.host.answerFileDialog({orvane.write("CYG_V1500_b.txt", MuniwinFile("JD V s1", kLine2Geo, {"2459001 1 1"}))});
    orvane.host.answerMessage("Add the data", "ADDITION", IDNO);
    orvane.run(kOpenMuniwin);
    // Even with No to adding, the title line JD V s1 is reported as unrecognised in the last
    // message, and the model equals the snapshot.
    EXPECT_EQ(ModelSnapshot(v), before);
    EXPECT_EQ(orvane.messages().back(),
              (std::pair<std::string, std::string>{"Das ist ein nicht erkanntes MUNIWIN-Format.", "JD V s1"}));
}

TEST(Muniwin, AMissingFileIsTold) {
    Reader orvane;
    const std::string path = orvane.folder.file("none.txt");
    orvane.host.answerFileDialog({path});
    orvane.run(kOpenMuniwin);
    // The single message names the missing path, and no data set is counted.
    EXPECT_EQ(orvane.messages(), (Messages{{"File existiert nicht", path}}));
    EXPECT_EQ(orvane.view().m_nDataSet, 0);
}

TEST(FindStarFile, OffersMatchingStarFilesInNameOrderUntilOneIsTaken) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    testing_support::ScratchFolder stars;
    // Of these files, only the three whose names hold CYG_V1500 and end in .star are offered;
    // CYG_other.star and the .txt file never are.
    stars.write("a_CYG_V1500.star", "x");
    stars.write("CYG_other.star", "x");
    stars.write("b_sub/CYG_V1500_old.star", "x");
    stars.write("c_sub/CYG_V1500.star", "x");
    stars.write("CYG_V1500.txt", "x");
    v.m_strStarFileDir = stars.path();
    platform::copyText(v.m_szFilter, sizeof v.m_szFilter, "TG");

    // A file taken opens the settings dialog.
    orvane.host.answerMessage("a_CYG_V1500.star", "star-Datei gefunden, laden?", IDNO);
    orvane.host.answerMessage("b_sub-->CYG_V1500_old.star", "star-Datei gefunden, laden?", IDNO);
    orvane.host.answerMessage("c_sub-->CYG_V1500.star", "star-Datei gefunden, laden?", IDYES);
    // The settings dialog opened by the taken file is cancelled, and FindStarFile still returns 2
    // with m_strStarFileDir set to the taken file's path.
    orvane.host.answerDialog(131, {platform::DialogStep::cancel()});
    EXPECT_EQ(v.FindStarFile("CYG", "V1500"), 2);
    EXPECT_EQ(v.m_strStarFileDir, stars.path() + "c_sub/CYG_V1500.star");
    EXPECT_EQ(orvane.messages().size(), 3u);

    // The next search looks in the folder of the star file taken.
    orvane.host.answerMessage("CYG_V1500.star", "star-Datei gefunden, laden?", IDYES);
    orvane.host.answerDialog(131, {platform::DialogStep::cancel()});
    // The search now offers the file by its bare name and returns 1; m_strStarFileDir keeps the
    // same path.
    EXPECT_EQ(v.FindStarFile("CYG", "V1500"), 1);
    EXPECT_EQ(v.m_strStarFileDir, stars.path() + "c_sub/CYG_V1500.star");
    // A constellation that matches no file gives 0.
    EXPECT_EQ(v.FindStarFile("AND", "V1500"), 0);
}

// The catalogue magnitude of comparison star 1 (a valid star file) is added once to every V-C magnitude of the
// curve: a second differential file added after it gets the same shift, and a later star file moves the points
// of both files by the same amount, none twice.
TEST(Muniwin, AnAddedDifferentialFileTakesTheShiftOfTheLoadedCurve) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    constexpr int kSettingsDialog = 131;
    // applyStarFile replaces the text 11.200 for each run; Cvalid=1 makes the file count as valid.
    const std::string starFile =
        "[StarName]\r\nname=Cyg V1500\r\n[CompStars]\r\nName1=C1\r\nmag1=11.200\r\nName2=-\r\nmag2=0.000\r\n"
        "[VALID]\r\nCvalid=1\r\n[Fourier]\r\nKoeff=3\r\n[Camera]\r\nFilter=TG\r\n";
    // Writes the star file into a stars subfolder with mag1 swapped in, then runs the light-curve
    // settings command, whose dialog gets a click on control 1085 and then OK.
    const auto applyStarFile = [&](const char* name, const char* mag1) {
        std::string text = starFile;
        text.replace(text.find("11.200"), 6, mag1);
        orvane.host.answerFileDialog({orvane.write(std::string("stars/") + name, text)});
        orvane.host.answerDialog(kSettingsDialog, {platform::DialogStep::click(1085), platform::DialogStep::ok()});
        orvane.run(kLightCurveSettings);
    };

    orvane.host.answerFileDialog({orvane.write(
        "CYG_V1500_a.txt", MuniwinFile(kDifferentialTitles, kLine2Geo, {"2459000.5 0.5 0.01 1.2 0.01 0.7 0.01"}))});
    orvane.run(kOpenMuniwin);
    applyStarFile("Cyg_a.star", "11.200");
    // V-C 0.5 plus the catalogue 11.2 gives 11.7.
    ASSERT_NEAR(v.m_fMag[0], 11.7f, 1e-4);

    orvane.host.answerFileDialog({orvane.write(
        "CYG_V1500_b.txt", MuniwinFile(kDifferentialTitles, kLine2Geo, {"2459001.5 0.6 0.01 1.2 0.01 0.7 0.01"}))});
    orvane.host.answerMessage("Add the data", "ADDITION", IDYES);
    orvane.run(kOpenMuniwin);
    ASSERT_EQ(v.m_nPoints, 2);
    EXPECT_NEAR(v.m_fMag[0], 11.7f, 1e-4) << "the loaded point keeps its magnitude";
    // The added file's 0.6 plus the same 11.2 gives 11.8, with no second shift of point 0.
    EXPECT_NEAR(v.m_fMag[1], 11.8f, 1e-4) << "the added point is shifted like the loaded one";

    applyStarFile("Cyg_b.star", "11.000");
    // A new catalogue value of 11.0 moves each point by -0.2: 11.7 to 11.5 and 11.8 to 11.6, and
    // the minimum and maximum follow.
    EXPECT_NEAR(v.m_fMag[0], 11.5f, 1e-4);
    EXPECT_NEAR(v.m_fMag[1], 11.6f, 1e-4);
    EXPECT_NEAR(v.m_fMagMin, 11.5f, 1e-4);
    EXPECT_NEAR(v.m_fMagMax, 11.6f, 1e-4);
}
