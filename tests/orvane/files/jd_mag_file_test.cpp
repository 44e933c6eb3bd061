/*
 * Tests reading of JD-magnitude text files at two levels. ParseJDMag is called directly with a
 * column choice and a ReaderDialogue to check which lines become points, which comparison fluxes
 * they carry and which notices they raise. The other tests start a scripted application and queue
 * file-dialog, message and column-dialog answers on its host before each command. They then run
 * the command and inspect the shared CPeriodView. They cover sorting of shuffled files, files
 * without a comparison star, replacing versus adding, refused adds, and cancelling the column
 * dialog.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "orvane/app/command_ids.h"
#include "orvane/files/jd_mag_file.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/orvane/files/import_test_support.h"

using namespace orvane;

namespace {

using import_test::Messages;
using import_test::Reader;
using platform::DialogStep;
using platform::IDYES;

// Dialog that each scripted open answers, usually by putting the column digits into field 1085
// before OK.
constexpr int kValueDialog = 144;

// Options with a preset column choice, one digit per column index. With "012" the JD comes from
// column 0, the variable from 1 and the first comparison star from 2, as the cases below rely on.
JDMagOptions Columns(const char* digits) {
    JDMagOptions options;
    options.columns.digits = digits;
    return options;
}

// Expected comparison flux for magnitude m, scaled by 1e13: for m = 11 it is 10^-4.4 · 1e13 ≈
// 3.98e8.
double Flux(double m) { return std::pow(10.0, -0.4 * m) * 1e13; }

} // namespace

TEST(JDMag, LinesBecomePointsWithTheirComparisonFluxes) {
    struct Case {
        const char* name;
        const char* digits;
        std::string body;
        std::vector<double> jd;
        std::vector<double> comparisonFlux; // of V1 per point
        std::vector<std::string> captions;
    };
    // A short JD such as 59000.51 gets its leading 24 back. A whole-number JD, a variable of 25 or
    // nan, and comment lines give no point. An unreadable comparison star keeps the point with
    // flux 0 and a Hinweis. A JD that is none, or one whose comparison lies above 33.3, is shown
    // with its line as the caption.
    const std::vector<Case> cases = {
        {"semicolons, columns 0 1 2",
         "012",
         "2459000.51;12.0;11.0\n2459000.52;12.1;11.0\n",
         {2459000.51, 2459000.52},
         {Flux(11.0), Flux(11.0)},
         {}},
        {"a JD without its leading 24", "012", "59000.51 12.0 11.0\n", {2459000.51}, {Flux(11.0)}, {}},
        {"a whole-number JD is dropped",
         "012",
         "2459000 12.0 11.0\n2459000.5 12.0 11.0\n",
         {2459000.5},
         {Flux(11.0)},
         {}},
        {"a variable of 25 is dropped silently", "012", "2459000.51 25.0 11.0\n", {}, {}, {}},
        {"nan and comment lines are skipped",
         "012",
         "# x\n2459000.51 nan 11\n2459000.52, 12.0, 11.0\n",
         {2459000.52},
         {Flux(11.0)},
         {}},
        {"an unreadable variable drops its line after the message",
         "012",
         "2459000.51 x 11.0\n",
         {},
         {},
         {"Lesefehler Var"}},
        {"an unreadable comparison star gets no flux", "012", "2459000.51 12.0 -\n", {2459000.51}, {0}, {"Hinweis"}},
        {"a text that is no light curve gives one message per kind, not one per line",
         "012",
         "Dear reader, this\nis a letter and\nno light curve at all\n2459000.51 12.0 -\n2459000.52 12.1 -\n",
         {2459000.51, 2459000.52},
         {0, 0},
         {"Lesefehler Var", "Hinweis"}},
        {"a column the line lacks is unreadable",
         "0123",
         "2459000.51 12.0 11.0\n",
         {2459000.51},
         {Flux(11.0)},
         {"Hinweis"}},
        {"a JD that is none asks; No reads on",
         "012",
         "12.5 12.0 11.0\n2459000.51 12 11\n",
         {2459000.51},
         {Flux(11.0)},
         {"12.5 12.0 11.0"}},
        {"a comparison above 33.3 makes the JD none", "012", "2459000.51 12.0 40\n", {}, {}, {"2459000.51 12.0 40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReaderDialogue dialogue;
        // Each body is read behind a header line, as a file's first line would be.
        const JDMagParse parse = ParseJDMag(std::string("JD mag\n") + c.body, Columns(c.digits), dialogue);
        ASSERT_EQ(parse.points.size(), c.jd.size());
        for (std::size_t p = 0; p < c.jd.size(); ++p) {
            EXPECT_DOUBLE_EQ(parse.points[p].jd, c.jd[p]);
            // The tolerance is 1e-9 of the expected flux, so an expected flux of 0 must be met
            // exactly.
            EXPECT_NEAR(parse.points[p].flux[1], c.comparisonFlux[p], c.comparisonFlux[p] * 1e-9);
        }
        // Counting the notices checks that many bad lines of one kind raise a single notice, not
        // one per line.
        ASSERT_EQ(dialogue.notices().size(), c.captions.size());
        // Only the letter case fits this test. Its 3 text lines are the skipped ones, and together
        // with the two "-" comparison values they make the 5 unreadable V1 values.
        if (!c.captions.empty() && c.captions[0] == "Lesefehler Var" && c.jd.size() == 2) {
            EXPECT_EQ(dialogue.notices()[0].text, "Dear reader, this\n\n(3 fehlerhafte Zeilen übergangen)");
            EXPECT_EQ(dialogue.notices()[1].text, "Lesefehler V1\n\n(5 Werte nicht lesbar)");
        }
        for (std::size_t i = 0; i < c.captions.size(); ++i) EXPECT_EQ(dialogue.notices()[i].caption, c.captions[i]);
    }
}

// The column answer is checked against the 3 fields of the line; each case gives the choice kept
// afterwards and the notice texts in order.
TEST(JDMag, ColumnAnswersAreCheckedBeforeTheyAreTaken) {
    struct Case {
        const char* answer;
        const char* digits; // the choice after the dialog; "0123456" = unchanged
        std::vector<std::string> texts;
    };
    // A 13 is dropped from "0 1 13" with both notices, leaving "01". A negative column refuses the
    // whole answer. A single value or text keeps the old choice silently. Two of three columns are
    // taken with a notice.
    const Case cases[] = {
        {"0 1 2", "012", {}},
        {"2 0 1", "201", {}},
        {"0 1 13", "01", {"Es werden von 3 nur 2 Spalten gelesen", "Es können maximal 12 Spalten gelesen werden"}},
        {"0 -1 2", "0123456", {"Es können maximal 12 Spalten gelesen werden"}},
        {"0", "0123456", {}},
        {"x", "0123456", {}},
        {"0 1", "01", {"Es werden von 3 nur 2 Spalten gelesen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        JDMagOptions options = Columns("0123456");
        options.askColumns = [&](const std::string&, int fields, const JDMagColumns&) {
            EXPECT_EQ(fields, 3);
            JDMagColumnAnswer answer;
            answer.ok = true;
            answer.value = c.answer;
            answer.ignoreBad = true; // no messages about the lines themselves
            return answer;
        };
        ReaderDialogue dialogue;
        const JDMagParse parse = ParseJDMag("JD\n1.5 2 3\n", options, dialogue);
        EXPECT_EQ(parse.columns.digits, c.digits);
        EXPECT_EQ(parse.columns.fields, 3);
        std::vector<std::string> texts;
        for (const ResultNotice& n : dialogue.notices()) texts.push_back(n.text);
        EXPECT_EQ(texts, c.texts);
    }
}

// Two files of 12 lines interleave: the first holds the even steps in order, the second the odd
// steps shuffled. After the add and the sort, the 24 points must run in steps of 0.01 day with
// data sets alternating 0, 1.
TEST(JDMag, ShuffledFilesAreSortedWithEveryArrayAndKeepTheirMagnitudesThroughACalculation) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    // The difference variable - comparison tells each JD apart: 0.01 per step of 0.01 day.
    const auto line = [](int i) {
        return platform::format("%.2f %.3f %.3f\n", 2459000.01 + 0.01 * i, 12.0 + 0.01 * i, 11.0);
    };
    std::string ordered = "JD HJD var comp\n";
    for (int i = 0; i < 12; ++i) ordered += line(2 * i); // even steps: data set 0
    std::string shuffled = "JD HJD var comp\n";
    for (int i : {11, 3, 7, 0, 9, 5, 1, 10, 2, 8, 4, 6}) shuffled += line(2 * i + 1); // odd steps: data set 1

    orvane.host.answerFileDialog({orvane.write("a.txt", ordered)});
    // The first open fixes the columns, which are then stored as "012".
    orvane.host.answerDialog(kValueDialog, {DialogStep::setText(1085, "0 1 2"), DialogStep::ok()});
    orvane.run(kOpenJDMag);
    ASSERT_EQ(v.m_nPoints, 12);
    EXPECT_EQ(v.m_nStars, 2);
    EXPECT_STREQ(v.m_szJDmagSpalten, "012");

    orvane.host.answerFileDialog({orvane.write("b.txt", shuffled)});
    orvane.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", IDYES);
    // OK without new text keeps the stored columns for the added file.
    orvane.host.answerDialog(kValueDialog, {DialogStep::ok()});
    // The added file is out of order; Yes lets it be sorted into the loaded points.
    orvane.host.answerMessage("ungeordnet", "Frage:", IDYES);
    orvane.run(kOpenJDMag);
    ASSERT_EQ(v.m_nPoints, 24);
    EXPECT_EQ(v.m_nDataSet, 2);

    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        // Magnitudes are taken relative to point 0, so the check holds for any zero point: point p
        // must lie 0.01·p above it.
        float zero = v.m_fMag[0];
        for (int p = 0; p < 24; ++p) {
            EXPECT_NEAR(v.m_dJD[p], 2459000.01 + 0.01 * p, 1e-9) << p;
            EXPECT_NEAR(v.m_fMag[p] - zero, 0.01f * p, 1e-4) << p;
            EXPECT_EQ(v.m_nPointDataSet[p], p % 2) << p;
        }
    };
    check("sorted");
    // A recalculation must keep the sorted order and the magnitudes, and the JD extremes must then
    // be the first and last index, 0 and 23.
    orvane.run(kMagCalculation);
    check("calculated again");
    EXPECT_EQ(v.m_iJDmin, 0);
    EXPECT_EQ(v.m_iJDmax, 23);
}

// With only a JD and a magnitude column there is no comparison star. The points stay in compute
// mode 1, a message says no calculation is possible, and a later calculation leaves 12.2 and the
// JD as read.
TEST(JDMag, WithoutComparisonStarThePointsStayAsReadAndFinal) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    orvane.host.answerFileDialog({orvane.write("a.txt", "HJD mag\n2459000.51 12.0\n2459000.52 12.2\n")});
    // A short value checks "mag nur visualisieren" in the dialog; the user clears it again.
    orvane.host.answerDialog(kValueDialog,
                             {DialogStep::setText(1085, "0 1"), DialogStep::click(1101), DialogStep::ok()});
    orvane.run(kOpenJDMag);
    ASSERT_EQ(v.m_nPoints, 2);
    EXPECT_EQ(v.m_nComputeMode, 1);
    EXPECT_EQ(orvane.messages().back(), (std::pair<std::string, std::string>{
                                            "Berechnung nicht möglich, keine Vergleichssterne angegeben", "Abbruch"}));
    orvane.run(kMagCalculation);
    EXPECT_FLOAT_EQ(v.m_fMag[1], 12.2f);
    EXPECT_EQ(v.m_dJD[1], 2459000.52);
}

// Only m_nPoints is set, which is enough to decide whether the add question comes. 10 points are
// replaced without it; with 11 it is asked and No replaces them. Either way one point in data set
// 0 remains.
TEST(JDMag, TenLoadedPointsAreReplacedWithoutAskingElevenAsk) {
    for (const int loaded : {10, 11}) {
        SCOPED_TRACE(loaded);
        Reader orvane;
        CPeriodView& v = orvane.view();
        v.m_nPoints = loaded;
        v.m_nDataSet = 1;
        orvane.host.answerFileDialog({orvane.write("a.txt", "HJD var comp\n2459000.51 12.0 11.0\n")});
        if (loaded == 11) orvane.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", platform::IDNO);
        orvane.host.answerDialog(kValueDialog, {DialogStep::setText(1085, "0 1 2"), DialogStep::ok()});
        orvane.run(kOpenJDMag);
        EXPECT_EQ(v.m_nPoints, 1);
        EXPECT_EQ(v.m_nPointDataSet[0], 0);
        EXPECT_EQ(v.m_nDataSet, 1);
    }
}

// A header naming HJD sets the time base without a question; otherwise the HJD question decides
// it. An added file of the other base must leave the 12 points, their base and the one data set as
// they were, with a "nicht addiert" message.
TEST(JDMag, AFileOfTheOtherTimeBaseIsNotAddedToTheLoadedPoints) {
    struct Case {
        const char* what;
        const char* loadedHeader;
        int loadedAnswer; // to the time-base question; 0 where the header names HJD
        const char* addedHeader;
        int addedAnswer;
        int hjd; // of the loaded points
    };
    const Case cases[] = {{"HJD points, JD file", "HJD mag", 0, "JD mag", platform::IDNO, 1},
                          {"JD points, HJD file", "JD mag", platform::IDNO, "HJD mag", 0, 0},
                          {"JD points, file answered HJD", "JD mag", platform::IDNO, "time mag", IDYES, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reader orvane;
        CPeriodView& v = orvane.view();
        std::string loaded = std::string(c.loadedHeader) + "\n";
        // Twelve points, more than the 10 that are replaced without asking, so the add question
        // comes.
        for (int i = 0; i < 12; ++i) loaded += platform::format("%.2f 12.%d\n", 2459000.40 + 0.01 * i, i % 10);
        orvane.host.answerFileDialog({orvane.write("a.txt", loaded)});
        if (c.loadedAnswer != 0) orvane.host.answerMessage("HJD", "Sind die Daten HJD", c.loadedAnswer);
        orvane.host.answerDialog(kValueDialog, {DialogStep::setText(1085, "0 1"), DialogStep::ok()});
        orvane.run(kOpenJDMag);
        ASSERT_EQ(v.m_nPoints, 12);
        ASSERT_EQ(v.m_nHJD, c.hjd);

        orvane.host.answerFileDialog(
            {orvane.write("b.txt", std::string(c.addedHeader) + "\n2459001.40 12.0\n2459001.41 12.2\n")});
        orvane.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", IDYES);
        if (c.addedAnswer != 0) orvane.host.answerMessage("HJD", "Sind die Daten HJD", c.addedAnswer);
        orvane.run(kOpenJDMag);
        EXPECT_EQ(v.m_nPoints, 12) << "one curve holds times of one kind";
        EXPECT_EQ(v.m_nHJD, c.hjd);
        EXPECT_EQ(v.m_nDataSet, 1);
        ASSERT_FALSE(orvane.messages().empty());
        EXPECT_NE(orvane.messages().back().first.find("nicht addiert"), std::string::npos)
            << orvane.messages().back().first;
    }
}

// The loaded curve goes only when a chosen file can be read: a folder or an unreadable file leaves it as it was.
TEST(JDMag, AFileThatCannotBeReadLeavesTheLoadedCurve) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    orvane.host.answerFileDialog({orvane.write("Result_a.txt", import_test::ResultFileText(20000))});
    orvane.run(kOpenResult);
    ASSERT_EQ(v.m_nPoints, 2);
    // The snapshot holds what a reader may change; after the failed open it must compare equal.
    const import_test::ModelSnapshot before(v);
    // Writing a file into "night" makes the folder that is then chosen in place of a file.
    orvane.folder.write("night/keep", "");
    orvane.host.answerFileDialog({orvane.folder.path() + "night"});
    orvane.run(kOpenJDMag);
    EXPECT_EQ(import_test::ModelSnapshot(v), before) << import_test::ModelSnapshot(v);
    ASSERT_FALSE(orvane.messages().empty());
    EXPECT_NE(orvane.messages().back().first.find("File kann nicht gelesen werden"), std::string::npos);
}

// An added file's points join the loaded ones in one calculation: a file with another comparison-star list, one
// whose magnitudes are calculated behind final magnitudes (or the other way round), or one whose fluxes, formed
// from magnitudes, would stand beside a result file's net counts, would change the loaded points; final
// magnitudes behind differences to the comparison star would make the differences pass as final magnitudes.
// Such a file is not added; the message says why, and the loaded curve stays as it was.
TEST(JDMag, AddRefusesAnotherStarListAndAnotherKindOfMagnitudes) {
    const auto twelve = [](const char* header, const char* row) {
        std::string text = std::string(header) + "\n";
        for (int i = 0; i < 12; ++i) text += platform::format(row, 2459000.40 + 0.01 * i, 12.0 + 0.01 * i);
        return text;
    };
    std::string catalina = "MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n";
    for (int i = 0; i < 12; ++i)
        catalina += platform::format("1109065026725,14.%02d,0.08,230.4,-0.08,%.2f,0\n", 60 + i, 59000.0 + i);
    // Net counts of three stars in twelve pictures: the fluxes a JD-magnitude file gives are of another scale.
    std::string result = "RESULT6.TXT    AnzahlselSterne= 3   30  -10C  V  X25  Atik_UT  Newton8\r\n"
                         "Star 0  100 200 RRLYR  33.333  33.333 33.333        RA_DE=   19 25.46    42.78\r\n"
                         "Star 1  110 210 TYC3142-1  11.200  11.800 10.900\r\n"
                         "Star 2  120 220 TYC3142-2  12.000  12.500 11.600\r\n";
    for (int i = 0; i < 12; ++i)
        result += platform::format("'2020-05-31T20:%02d:00 %d     40000     16000   E0  p%d.fit\r\n", 10 + i,
                                   20000 + 500 * i, i);
    std::string differences = "JD V-C s1 V-K1 s2\nJD: geocentric, Filter: TG, Aperture: 3\n";
    for (int i = 0; i < 12; ++i)
        differences += platform::format("%.2f 0.%d 0.01 1.2 0.01\n", 2459000.40 + 0.01 * i, 3 + i % 5);
    struct Case {
        const char* what;
        int firstCommand;
        std::string firstText;
        const char* firstColumns; // none for a survey file
        std::string addText;
        const char* addColumns;
        bool onlyShow;
        const char* cause;
    };
    const Case cases[] = {
        {"one comparison star behind three", kOpenJDMag, twelve("HJD var c1 c2 c3", "%.2f %.2f 11.0 11.5 12.0\n"),
         "0 1 2 3 4", "HJD var c1\n2459001.40 12.0 11.0\n2459001.41 12.1 11.0\n", "0 1 2", false, "Sternliste"},
        {"calculated behind a survey", kOpenCss, catalina, nullptr,
         "JD var c1\n2459001.40 12.0 11.0\n2459001.41 12.1 11.0\n", "0 1 2", false, "fertige"},
        {"shown only behind calculated", kOpenJDMag, twelve("HJD var c1", "%.2f %.2f 11.0\n"), "0 1 2",
         "HJD var c1\n2459001.40 12.0 11.0\n2459001.41 12.1 11.0\n", "0 1 2", true, "berechnet"},
        {"calculated behind a result file with as many stars", kOpenResult, result, nullptr,
         "JD var c1 c2\n2458999.40 12.0 11.0 11.5\n2458999.41 12.1 11.0 11.5\n", "0 1 2 3", false, "Result-Datei"},
        {"final behind differences to the comparison star", kOpenMuniwin, differences, nullptr,
         "JD mag\n2459001.40 12.30\n2459001.41 12.35\n", "0 1", false, "V-C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reader orvane;
        CPeriodView& v = orvane.view();
        const char* firstName = c.firstCommand == kOpenCss       ? "HER_AR.csv"
                                : c.firstCommand == kOpenMuniwin ? "CYG_V1500_a.txt"
                                : c.firstCommand == kOpenResult  ? "Result_a.txt"
                                                                 : "a.txt";
        orvane.host.answerFileDialog({orvane.write(firstName, c.firstText)});
        // Only the JD-magnitude first load asks for columns; the other readers get no column
        // dialog answered.
        if (c.firstColumns)
            orvane.host.answerDialog(kValueDialog, {DialogStep::setText(1085, c.firstColumns), DialogStep::ok()});
        orvane.run(c.firstCommand);
        ASSERT_EQ(v.m_nPoints, 12);
        const import_test::ModelSnapshot before(v);
        const std::size_t shown = orvane.messages().size();

        orvane.host.answerFileDialog({orvane.write("b.txt", c.addText)});
        orvane.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", IDYES);
        // rfind at position 0 tests whether the added text begins with HJD. Otherwise the
        // time-base question comes, and No keeps JD.
        if (c.addText.rfind("HJD", 0) != 0) orvane.host.answerMessage("HJD", "Sind die Daten HJD", platform::IDNO);
        std::vector<DialogStep> steps = {DialogStep::setText(1085, c.addColumns)};
        // Clicking 1101 marks the added magnitudes as only shown, which the loaded calculated
        // points must refuse.
        if (c.onlyShow) steps.push_back(DialogStep::click(1101));
        steps.push_back(DialogStep::ok());
        orvane.host.answerDialog(kValueDialog, steps);
        orvane.run(kOpenJDMag);
        EXPECT_EQ(import_test::ModelSnapshot(v), before) << import_test::ModelSnapshot(v);
        // The refused add must not have left an unusable magnitude in any loaded point.
        for (int p = 0; p < v.m_nPoints; ++p) EXPECT_TRUE(IsUsableMagnitude(v.m_fMag[p])) << p;
        const Messages said = orvane.messagesFrom(shown);
        ASSERT_FALSE(said.empty()) << "the refusal says nothing";
        // Only messages after the first load are taken, so the refusal must be the last of them,
        // with this caption.
        EXPECT_EQ(said.back().second, "ADD - Abbruch:");
        EXPECT_NE(said.back().first.find(c.cause), std::string::npos) << said.back().first;
    }
}

// Points of one band added to a three-colour curve leave the loaded points their colours: the curve stays one of
// three colours, and the BAV report lists B and R of the loaded points and none for the added ones.
TEST(JDMag, AnAddKeepsTheColoursOfTheLoadedPoints) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    std::string extended = "#TYPE=EXTENDED\n#DELIM=,\n#DATE=JD\n";
    for (int i = 0; i < 12; ++i)
        for (const auto& [band, mag] : {std::pair{"B", "12.5"}, std::pair{"V", "12.0"}, std::pair{"R", "11.6"}})
            extended += platform::format("RR_LYR,2460385.%02d,%s,0.01,%s,NO,STD,C1,11.2,K1,12.1,1.2,na,X,n\n", 20 + i,
                                         mag, band);
    orvane.host.answerFileDialog({orvane.write("ext.txt", extended)});
    orvane.run(kOpenAavsoExtended);
    ASSERT_EQ(v.m_nPoints, 12);
    ASSERT_EQ(v.m_bThreeColours, 1);

    orvane.host.answerFileDialog({orvane.write("b.txt", "JD mag\n2460385.40 12.30\n2460385.41 12.35\n")});
    orvane.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", IDYES);
    orvane.host.answerMessage("HJD", "Sind die Daten HJD", platform::IDNO);
    orvane.host.answerDialog(kValueDialog, {DialogStep::setText(1085, "0 1"), DialogStep::ok()});
    orvane.run(kOpenJDMag);
    ASSERT_EQ(v.m_nPoints, 14);
    EXPECT_EQ(v.m_bThreeColours, 1);
    EXPECT_FLOAT_EQ(v.m_fMagB[0], 12.5f);
    EXPECT_FLOAT_EQ(v.m_fMagR[0], 11.6f);
    EXPECT_FALSE(IsUsableMagnitude(v.m_fMagB[12]));

    // The report goes into the test folder, where exactly one *_report.txt must then exist.
    orvane.host.setCurrentFolder(orvane.folder.path());
    orvane.run(kBavReport);
    const std::vector<std::string> found = platform::findFiles(orvane.folder.path(), "*_report.txt");
    ASSERT_EQ(found.size(), 1u);
    const std::string report = platform::readWholeFile(orvane.folder.path() + found[0]).value_or("");
    // Returns the report line that starts with the given JD, or an empty string when there is
    // none.
    const auto row = [&report](const char* jd) {
        const std::size_t at = report.find(std::string("\n") + jd);
        return at == std::string::npos ? std::string() : report.substr(at + 1, report.find('\n', at + 1) - at - 1);
    };
    // The loaded JD .20 row must carry B 12.500 and R 11.600, and the added JD .40 row its 12.300.
    EXPECT_NE(row("2460385.200000").find("12.500"), std::string::npos) << report;
    EXPECT_NE(row("2460385.200000").find("11.600"), std::string::npos) << report;
    EXPECT_NE(row("2460385.400000").find("12.300"), std::string::npos) << report;
}

// Abbrechen in the column dialog reads nothing of the file: the loaded curve, its data sets, its time base, the
// start of the points added last and the stored column choice stay as they were, after a result file as well as
// behind JD-magnitude points of another layout, also when those are pair means (which start no added file).
TEST(JDMag, CancelInTheColumnDialogReadsNothing) {
    const auto points = [](int n) {
        std::string text = "HJD var c1\n";
        for (int i = 0; i < n; ++i) text += platform::format("%.2f 12.%d 11.0\n", 2460385.30 + 0.01 * i, i % 10);
        return text;
    };
    struct Case {
        const char* what;
        bool resultFirst; // else twelve JD-magnitude points read with the columns 0 1 2
        const char* cancelled;
        bool pairMeans = false; // twenty-four points averaged in pairs
    };
    const Case cases[] = {
        {"fresh after a result file", true, "HJD var c1 c2 extra\n2459000.51 12.0 11.0 11.5 1\n"},
        {"added behind another layout", false, "HJD c1 var x\n2460386.30 11.0 13.0 5\n2460386.31 11.0 13.1 5\n"},
        {"added behind pair means", false, "HJD c1 var x\n2460386.30 11.0 13.0 5\n2460386.31 11.0 13.1 5\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reader orvane;
        CPeriodView& v = orvane.view();
        if (c.resultFirst) {
            orvane.host.answerFileDialog({orvane.write("Result_a.txt", import_test::ResultFileText(20000))});
            orvane.run(kOpenResult);
            ASSERT_EQ(v.m_nPoints, 2);
        } else {
            // Pair means start from 24 points that averaging in pairs turns into 12, so both
            // JD-magnitude cases hold 12 loaded points.
            orvane.host.answerFileDialog({orvane.write("jd.txt", points(c.pairMeans ? 24 : 12))});
            orvane.host.answerDialog(kValueDialog, {DialogStep::setText(1085, "0 1 2"), DialogStep::ok()});
            orvane.run(kOpenJDMag);
            if (c.pairMeans) orvane.run(kAverageTwoValues);
            ASSERT_EQ(v.m_nPoints, 12);
        }
        const import_test::ModelSnapshot before(v);
        const std::string columns = v.m_szJDmagSpalten, path = v.m_szFilePath, title = v.m_pMainWnd->windowText();
        const int sets = v.m_nDataSet, addedFrom = v.m_nPointsBeforeAdd;

        orvane.host.answerFileDialog({orvane.write("jd2.txt", c.cancelled)});
        // The add question is scripted only where JD-magnitude points are loaded; behind the
        // result file none is answered.
        if (!c.resultFirst) orvane.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", IDYES);
        orvane.host.answerDialog(kValueDialog, {DialogStep::cancel()});
        orvane.run(kOpenJDMag);
        EXPECT_EQ(import_test::ModelSnapshot(v), before) << import_test::ModelSnapshot(v);
        EXPECT_EQ(v.m_nDataSet, sets);
        EXPECT_EQ(v.m_nPointsBeforeAdd, addedFrom);
        EXPECT_EQ(std::string(v.m_szJDmagSpalten), columns);
        EXPECT_EQ(std::string(v.m_szFilePath), path) << "renew reads the loaded curve's file";
        EXPECT_EQ(v.m_pMainWnd->windowText(), title);
        // No loaded magnitude may have dropped to zero or below through the cancelled open.
        for (int p = 0; p < v.m_nPoints; ++p) EXPECT_GT(v.m_fMag[p], 0) << p;
    }
}
