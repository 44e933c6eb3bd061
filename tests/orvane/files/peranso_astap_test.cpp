/*
 * Tests the CBA/PERANSO and ASTAP readers at two levels: the parsers ParsePeranso, ParseAstap and
 * AstapStarNameOf on strings, and the open commands through an import_test::Reader that writes a
 * file, queues answers on its host and runs a command against a CPeriodView. PeransoFile builds
 * PERANSO text from a fixed header plus the caller's rows, and AstapLine builds ASTAP rows that
 * fit the kAstapTitles header. File-dialog and message answers are queued before run, and
 * verifyDone confirms that every queued answer was used. A ModelSnapshot taken before a read shows
 * which reads must leave the loaded curve exactly as it was.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "orvane/files/astap_file.h"
#include "orvane/files/peranso_file.h"
#include "platform/text.h"
#include "tests/orvane/files/import_test_support.h"

using namespace orvane;

namespace {

using import_test::Messages;
using import_test::ModelSnapshot;
using import_test::Reader;
using platform::IDYES;

// The header holds the lines the parser reads: a marker line, the star line, the version,
// coordinates, observer, GCVS elements and two comparison stars. extraHeader goes just before the
// column title line, so a test can add more Star lines. The "(HJD)" in the title is what the tests
// expect to give hjd 1.
std::string PeransoFile(const std::string& extraHeader, const std::vector<std::string>& rows) {
    std::string text = "CBA light curve\n"
                       "PHOTOMETRIC CCD OBSERVATIONS\n"
                       "V1500 Cyg\n"
                       "Produced by Peranso 2.5.0.1\n"
                       "Obj1: V1500 RA = 21h11m36.6s Dec = +48°09'02\"\n"
                       "Observer = Jörg Müller\n"
                       "GCVS: range = 11.2 to V (0.45) type = EA; Period (d) = 1.234 Epoch = 2450000.5\n"
                       "Star1: C1 ; V = 11.50 B = 12.10 R = 11.10\n"
                       "Star2: C2 ; V = 12.00\n" +
                       extraHeader + "   JD    (HJD) Var C1 C2\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

} // namespace

TEST(Peranso, HeaderLinesGiveStarElementsAndComparisonStars) {
    ReaderDialogue dialogue;
    const PeransoParse p =
        ParsePeranso(PeransoFile("Star10: C10 ; V = 13.0\n", {"2459000.5 12.0 x 11.0 11.5"}), 100, dialogue);
    ASSERT_TRUE(p.isPeranso);
    // The star line "V1500 Cyg" comes back with the constellation first.
    EXPECT_EQ(p.starName, "Cyg V1500");
    EXPECT_EQ(p.version, "2.5.0.1");
    EXPECT_FALSE(p.oldVersion) << "2.5 is newer than 1.0.5.7";
    EXPECT_EQ(p.raHours, 21);
    EXPECT_FLOAT_EQ(p.raMinutes, 11);
    EXPECT_FLOAT_EQ(p.decDegrees, 48);
    EXPECT_EQ(p.observer, "Jörg Müller") << "UTF-8 stays UTF-8";
    EXPECT_DOUBLE_EQ(p.gcvsMax, 11.2);
    // The expected minimum is 11.2 plus the 0.45 in parentheses on the range line, which gives
    // 11.65.
    EXPECT_DOUBLE_EQ(p.gcvsMin, 11.65);
    EXPECT_EQ(p.type, "EA");
    EXPECT_DOUBLE_EQ(p.period, 1.234);
    EXPECT_DOUBLE_EQ(p.epoch, 2450000.5);
    EXPECT_FLOAT_EQ(p.comparison[1].v, 11.5f);
    EXPECT_FLOAT_EQ(p.comparison[1].b, 12.1f);
    EXPECT_EQ(p.comparison[1].name, "C1");
    // Star2's line gives only V, so its B keeps the 99.0 that stands for no value.
    EXPECT_FLOAT_EQ(p.comparison[2].b, 99.0f) << "a value the line lacks is none";
    EXPECT_FLOAT_EQ(p.comparison[10].v, 13.0f) << "Star10 is star 10";
    EXPECT_FLOAT_EQ(p.comparison[1].v, 11.5f) << "and does not overwrite star 1";
    EXPECT_EQ(p.stars, 6);
    EXPECT_EQ(p.hjd, 1);
    EXPECT_TRUE(dialogue.notices().empty());
}

TEST(Peranso, OldVersionsAndMissingElementsAreTold) {
    const std::vector<std::pair<std::string, std::string>> versions = {
        {"1.0.4", "Alte Version"}, {"1.0.5.7", ""}, {"2.5", ""}, {"1.1", ""}};
    for (const auto& [version, caption] : versions) {
        ReaderDialogue dialogue;
        ParsePeranso("x\nPHOTOMETRIC CCD\nV1 Cyg\nProduced by Peranso " + version + "\n", 10, dialogue);
        EXPECT_EQ(dialogue.notices().size(), caption.empty() ? 0u : 1u) << version;
    }
    ReaderDialogue dialogue;
    // The file has no GCVS line, so all four elements are missing: 'range' is told first and
    // 'Epoch' last. The word "range" on another line does not count as the element.
    ParsePeranso("x\nPHOTOMETRIC CCD\nV1 Cyg\nCat.  nothing range 11\n", 10, dialogue);
    const std::vector<ResultNotice>& n = dialogue.notices();
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[0].text, "'range' nicht gefunden");
    EXPECT_EQ(n[3].text, "'Epoch' nicht gefunden");
}

TEST(Peranso, RowsTakeTheirOwnFluxesOnly) {
    ReaderDialogue dialogue;
    // The third row (JD 2400000) and the fourth (magnitude nan) are dropped, so two points remain.
    const PeransoParse p = ParsePeranso(PeransoFile("", {"2459000.5 12.0 x 11.0 11.5", "2459000.6 12.1 x 11.1",
                                                         "2400000 12.0 x 11 11", "2459000.7 nan x 11 11"}),
                                        100, dialogue);
    ASSERT_EQ(p.points.size(), 2u);
    // Flux is 10^(-0.4·m)·1e13. For C2 at 11.5 that is 10^-4.6·1e13, about 2.512e8.
    EXPECT_NEAR(p.points[0].flux[2], std::pow(10.0, -0.4 * 11.5) * 1e13, 1e-3);
    EXPECT_EQ(p.points[1].flux[2], 0) << "a star the row lacks keeps no flux of the row before";
    EXPECT_NEAR(p.points[1].flux[1], std::pow(10.0, -0.4 * 11.1) * 1e13, 1e-3);

    // 3500 rows against a limit of 3200 keep 3200 points and report 300 rows left. The dialogue of
    // the first parse is reused.
    std::vector<std::string> many(3500, "2459000.5 12.0 x 11.0");
    const PeransoParse limited = ParsePeranso(PeransoFile("", many), 3200, dialogue);
    EXPECT_EQ(limited.points.size(), 3200u);
    EXPECT_EQ(limited.rowsLeft, 300);
}

TEST(Peranso, TheMenuReplacesTheCurveWithDifferentialMagnitudes) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    const std::string path =
        orvane.write("cba/v1500.txt", PeransoFile("", {"2459000.5 12.0 x 11.0 11.5", "2459000.6 12.2 x 11.0 11.5"}));
    orvane.host.answerFileDialog({path});
    orvane.run(kOpenPhoranso);
    ASSERT_EQ(v.m_nPoints, 2);
    // The three stars are the variable and the two comparison stars. Index 3 has no star, so its
    // name is "-".
    EXPECT_EQ(v.m_nStars, 3);
    EXPECT_EQ(v.m_nDataSet, 1);
    EXPECT_EQ(v.m_strDataFile[0], path);
    EXPECT_EQ(v.m_strDefaultDir, orvane.folder.path() + "cba/");
    EXPECT_EQ(v.m_strSourceProgram, "Phoranso 2.5.0.1");
    EXPECT_EQ(v.m_nHJD, 1);
    EXPECT_STREQ(v.m_szObserverName, "Jörg Müller");
    EXPECT_EQ(v.m_nComputeMode, 2);
    EXPECT_TRUE(std::isfinite(v.m_fMag[0]));
    // The comparison stars are the same in both rows, so the variable's 0.2 rise from 12.0 to 12.2
    // comes through unchanged.
    EXPECT_NEAR(v.m_fMag[1] - v.m_fMag[0], 0.2f, 1e-4);
    EXPECT_EQ(v.m_dJDmin, 2459000.5);
    EXPECT_STREQ(v.m_szStarNames[3], "-");

    EXPECT_NE(v.m_pMainWnd->windowText().find(path), std::string::npos);

    // Not a PERANSO file: the curve stays, and the title names it still.
    const ModelSnapshot before(v);
    const std::string title = v.m_pMainWnd->windowText();
    // The three-line text has no PHOTOMETRIC line, so it is refused. The last message pairs the
    // file's second line with the refusal text.
    orvane.host.answerFileDialog({orvane.write("other.txt", "a\nb\nc\n")});
    orvane.run(kOpenPhoranso);
    EXPECT_EQ(ModelSnapshot(v), before);
    EXPECT_EQ(v.m_pMainWnd->windowText(), title);
    EXPECT_EQ(orvane.messages().back(), (std::pair<std::string, std::string>{"b", "Das ist keine CBA/PERANSO-Datei"}));
}

// A row without a comparison star of the ensemble (a column it lacks, or 99.999 for a star not measured) would
// take its magnitude from an ensemble that holds the star's catalogue brightness but not its flux: such rows are
// left out, and the user is told how many. A star without a catalogue V is in no ensemble: a row without it stays.
TEST(Peranso, RowsWithoutAComparisonStarOfTheEnsembleAreLeftOut) {
    // star2 is the header line of comparison star 2, jds lists the times expected to be kept, and
    // leftOut is the count the warning must give.
    struct Case {
        const char* name;
        std::string star2;
        std::vector<std::string> rows;
        std::vector<double> jds; // the points kept; the variable is 12.0 at each
        int leftOut;
    };
    // Case one drops row 2 (no C2 column) and row 4 (99.999). Case two keeps every row, because
    // star 2 has no catalogue V. Case three keeps no row, so the no-points message follows and the
    // model is left unchanged.
    const std::vector<Case> cases = {
        {"rows lacking star 2",
         "Star2: C2 ; V = 12.0\n",
         {"2459000.5 12.0 x 11.0 12.0", "2459000.6 12.0 x 11.0", "2459000.7 12.0 x 11.0 12.0",
          "2459000.8 12.0 x 11.0 99.999"},
         {2459000.5, 2459000.7},
         2},
        {"star 2 without catalogue V",
         "Star2: C2 ;\n",
         {"2459000.5 12.0 x 11.0 12.0", "2459000.6 12.0 x 11.0"},
         {2459000.5, 2459000.6},
         0},
        {"every row lacking star 2",
         "Star2: C2 ; V = 12.0\n",
         {"2459000.5 12.0 x 11.0", "2459000.6 12.0 x 11.0"},
         {},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        // Each comparison star is measured at its catalogue V (C1 11.0, C2 12.0). The ensemble
        // then adds no offset, and the variable comes out at the 12.0 it was measured at.
        std::string text = "x\nPHOTOMETRIC CCD\nV1500 Cyg\nStar1: C1 ; V = 11.0\n" + c.star2 + " JD (JD) V C1 C2\n";
        for (const std::string& row : c.rows) text += row + "\n";
        const std::string path = orvane.write("cba.txt", text);
        const ModelSnapshot before(v);
        orvane.host.answerFileDialog({path});
        orvane.run(kOpenPhoranso);
        Messages expected;
        // The warning about the rows left out comes before any no-points message.
        if (c.leftOut > 0)
            expected.push_back(
                {platform::format("%d Zeilen ohne Helligkeit eines Vergleichssterns wurden nicht gelesen", c.leftOut),
                 "Warnung:"});
        if (c.jds.empty()) {
            expected.push_back({kNoPointsReadText, path});
            EXPECT_EQ(ModelSnapshot(v), before) << "the curve stays";
        } else {
            ASSERT_EQ(v.m_nPoints, static_cast<int>(c.jds.size()));
            for (int i = 0; i < v.m_nPoints; ++i) {
                // fabs is used because a point is switched off by making its time negative.
                EXPECT_EQ(std::fabs(v.m_dJD[i]), c.jds[i]) << i; // a point may be switched off, never lost
                EXPECT_NEAR(v.m_fMag[i], 12.0f, 1e-4) << i;
            }
        }
        EXPECT_EQ(orvane.messages(), expected);
    }
}

// ---- ASTAP ----

namespace {

// The header has fifteen semicolon fields: HJD is field 11, Var 12, Comp 13 and Check 14, counting
// from zero.
const char kAstapTitles[] = "Nr;Date;Time;Binning;a;b;c;d;Filter;e;f;HJD;Var;Comp;Check\n";

// Fields use decimal commas, and Comp is always 0. An empty check argument leaves field 14 blank.
std::string AstapLine(const char* jd, const char* mag, const char* check = "12,5") {
    return std::string("1;2024;12:00;2x2;a;b;c;d;V;e;f;") + jd + ";" + mag + ";0;" + check + "\n";
}

} // namespace

TEST(Astap, DecimalCommasReadTheSameUnderAGermanLocale) {
    // The locale is restored right after the parse, before any assertion that could end the test,
    // so later tests do not run under the German locale.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.utf8"), nullptr);
    const AstapParse parse = ParseAstap(std::string(kAstapTitles) + AstapLine("2460000,51234", "11,234"));
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(parse.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(parse.rows[0].jd, 2460000.51234);
    EXPECT_FLOAT_EQ(parse.rows[0].mag, 11.234f);
    EXPECT_FLOAT_EQ(parse.rows[0].check, 12.5f);
    EXPECT_EQ(parse.filter, "V");
    // The binning text keeps a trailing space.
    EXPECT_EQ(parse.binning, "2x2 ");
    EXPECT_TRUE(parse.heliocentric);
}

TEST(Astap, FaultyLinesAreRecognised) {
    // Only the first line is sound. The others give too small a JD, a magnitude of 0, a leading
    // '#', nan, inf, or too few fields. Each still becomes one row, flagged faulty.
    const std::vector<std::pair<std::string, bool>> cases = {
        {AstapLine("2460000,5", "11,2"), false},
        {AstapLine("54999,5", "11,2"), true},
        {AstapLine("2460000,5", "0"), true},
        // Appended, not inserted in front: GCC 12 at -O3 warns falsely of overlapping copies there.
        {std::string("#").append(AstapLine("2460000,5", "11,2")), true},
        {AstapLine("2460000,5", "nan"), true},
        {AstapLine("inf", "11,2"), true},
        {"1;2;3\n", true},
    };
    for (const auto& [row, faulty] : cases) {
        const AstapParse parse = ParseAstap(std::string(kAstapTitles) + row);
        ASSERT_EQ(parse.rows.size(), 1u) << row;
        EXPECT_EQ(parse.rows[0].faulty, faulty) << row;
    }
}

TEST(Astap, StarNameComesFromTheFileName) {
    // An underscore splits the file name into its two parts. A name without a separator falls back
    // to "STB Stername".
    EXPECT_EQ(AstapStarNameOf("/x/CYG_V1500.csv").name, "CYG V1500");
    EXPECT_EQ(AstapStarNameOf("/x/CYG V1500_b.csv").part2, "V1500");
    EXPECT_EQ(AstapStarNameOf("/x/CYGV1500.csv").name, "STB Stername");
}

TEST(Astap, FiveFaultyLinesWithYesAtTheFourthLeaveNoneAndLoseNoGoodLine) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    // A result file first: its dates must not come back.
    orvane.host.answerFileDialog({orvane.write("Result_a.txt", import_test::ResultFileText(20000))});
    orvane.run(kOpenResult);

    std::string text = kAstapTitles;
    text += AstapLine("2460000,50", "11,20");
    for (int i = 0; i < 5; ++i) text += AstapLine("0", "11,2");
    text += AstapLine("2460000,60", "11,40");
    const std::string path = orvane.write("data/CYG_V1500.csv", text);
    orvane.host.answerFileDialog({path});
    // Yes to the question drops every faulty row, leaving the two good rows.
    orvane.host.answerMessage("Es wurden mehr als 3 Fehlerhafte Zeilen erkannt.", "Alle fehlerhaften Zeilen entfernen",
                              IDYES);
    const std::size_t before = orvane.messages().size();
    orvane.run(kOpenAstap);
    const Messages shown = orvane.messagesFrom(before);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].second, "ASTAP Datenfehler in Zeile 3,  Zeile wird entfernt");
    ASSERT_EQ(v.m_nPoints, 2);
    EXPECT_EQ(v.m_dJD[1], 2460000.60);
    EXPECT_FLOAT_EQ(v.m_fMag[1], 11.4f);
    // Star index 1 holds the check star's 12.5 from field 14.
    EXPECT_FLOAT_EQ(v.m_fStarMag[1][1], 12.5f);
    EXPECT_EQ(v.m_strStarName, "CYG V1500");
    EXPECT_EQ(v.m_strDataFile[0], path);
    EXPECT_EQ(v.m_strDefaultDir, orvane.folder.path() + "data/");
    EXPECT_EQ(v.m_nDataSet, 1);
    EXPECT_EQ(v.m_nComputeMode, 1);
    EXPECT_STREQ(v.m_szFilter, "V");
    // The period is the span of the two kept times: 2460000.60 − 2460000.50 = 0.1.
    EXPECT_NEAR(v.m_dPeriod, 0.1, 1e-6);

    orvane.run(kMagCalculation); // a calculation leaves final magnitudes and their times
    EXPECT_EQ(v.m_dJD[0], 2460000.50);
    EXPECT_FLOAT_EQ(v.m_fMag[0], 11.2f);
}

// A row with an empty check-star field has no check magnitude: it does not count as one of 0 in the check star's
// mean and scatter.
TEST(Astap, AnEmptyCheckStarFieldIsNoCheckMagnitude) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    // The middle row has an empty check field.
    const std::string text = std::string(kAstapTitles) + AstapLine("2460000,50", "11,20", "12,5") +
                             AstapLine("2460000,60", "11,30", "") + AstapLine("2460000,70", "11,40", "12,7");
    orvane.host.answerFileDialog({orvane.write("CYG_V1500.csv", text)});
    orvane.run(kOpenAstap);
    ASSERT_EQ(v.m_nPoints, 3);
    EXPECT_FALSE(IsUsableMagnitude(v.m_fStarMag[1][1])) << v.m_fStarMag[1][1];
    // Only 12.5 and 12.7 count: the mean is 12.6 and the sample deviation sqrt((0.01 + 0.01) / 1)
    // ≈ 0.1414. A 0 counted for the empty field would pull the mean down to 8.4.
    EXPECT_NEAR(v.m_fStarAvg[1], 12.6f, 1e-4);
    EXPECT_NEAR(v.m_fStarSigma[1], 0.1414f, 1e-3);
    EXPECT_FLOAT_EQ(v.m_fMag[1], 11.3f) << "the variable's row stays";
}

TEST(Astap, KeptFaultyRowsStayOutOfTheRanges) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    std::string text = kAstapTitles;
    text += AstapLine("2460000,50", "11,20") + AstapLine("2460000,70", "11,60");
    // Four faulty rows with JD 0 and magnitude 40: the first three are dropped, and the fourth
    // stays because no Yes was queued.
    for (int i = 0; i < 4; ++i) text += AstapLine("0", "40");
    orvane.host.answerFileDialog({orvane.write("CYG_V1500.csv", text)});
    orvane.run(kOpenAstap); // No to the question: the fourth faulty row stays
    EXPECT_EQ(v.m_nPoints, 3);
    // The ranges come from the good rows only, so the magnitude maximum is 11.6, not 40, and index
    // 1 holds the latest time.
    EXPECT_EQ(v.m_dJDmin, 2460000.50);
    EXPECT_FLOAT_EQ(v.m_fMagMax, 11.6f);
    EXPECT_EQ(v.m_iJDmax, 1);
}

// A faulty row kept by No stays as a point without a time; the count shown and the ranges are those of the points
// the file brought, never those of the curve read before (a result file here).
TEST(Astap, ACurveOfKeptFaultyRowsShowsItsOwnRangesAndCount) {
    // shown is the number of points that are switched on and lie inside the shown JD range after
    // the read.
    struct Case {
        const char* name;
        std::vector<std::string> goodRows;
        int shown; // points switched on within the shown range
    };
    const Case cases[] = {
        {"only faulty rows", {}, 0},
        {"good rows and a kept faulty row", {AstapLine("2460000,50", "11,20"), AstapLine("2460000,70", "11,60")}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.write("Result_a.txt", import_test::ResultFileText(20000))});
        orvane.run(kOpenResult);
        ASSERT_EQ(v.m_nPoints, 2);
        const double resultJD = v.m_dJD[0];
        const float resultMag = v.m_fMag[0];

        std::string text = kAstapTitles;
        for (const std::string& row : c.goodRows) text += row;
        // The "hjd" line and the four bare numbers make five faulty rows.
        for (const char* row : {"hjd\n", "2449718.39962\n", "2449763.60940\n", "2449808.81918\n", "2449854.02896\n"})
            text += row; // rows of another file: no JD in field 11, no magnitude in field 12
        orvane.host.answerFileDialog({orvane.write("CYG_V1500.csv", text)});
        // The first question is answered No, which keeps that faulty row; the second Yes removes
        // the rest.
        orvane.host.answerMessage("Es wurden mehr als 3 Fehlerhafte Zeilen erkannt.",
                                  "Alle fehlerhaften Zeilen entfernen", platform::IDNO);
        orvane.host.answerMessage("Es wurden mehr als 3 Fehlerhafte Zeilen erkannt.",
                                  "Alle fehlerhaften Zeilen entfernen", IDYES);
        orvane.run(kOpenAstap);
        orvane.host.verifyDone();
        ASSERT_EQ(v.m_nPoints, static_cast<int>(c.goodRows.size()) + 1) << "the row answered with No stays";

        int shown = 0;
        // A point counts only with a positive time inside [m_dJDmin, m_dJDmax]. The kept faulty
        // row has none, so it never counts.
        for (int p = 0; p < v.m_nPoints; ++p)
            shown += v.m_dJD[p] > 0 && v.m_dJD[p] >= v.m_dJDmin && v.m_dJD[p] <= v.m_dJDmax;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(v.m_nPointsRead, shown) << "AnzValid counts the points switched on in the shown range";
        // The result file's first time and magnitude must lie outside the new ranges, which shows
        // those ranges were not carried over.
        EXPECT_FALSE(resultJD >= v.m_dJDmin && resultJD <= v.m_dJDmax)
            << "JD range of the curve before: " << v.m_dJDmin << " .. " << v.m_dJDmax;
        EXPECT_FALSE(resultMag >= v.m_fMagMin && resultMag <= v.m_fMagMax)
            << "magnitude range of the curve before: " << v.m_fMagMin << " .. " << v.m_fMagMax;
        EXPECT_GE(v.m_iJDmin, 0);
        EXPECT_LT(v.m_iJDmax, v.m_nPoints);
    }
}
