#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "orvane/files/aavso_export.h"
#include "orvane/files/bav_report.h"
#include "platform/keys.h"
#include "platform/profile.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/orvane/files/import_test_support.h"
#include "tests/support/survey_texts.h"

using namespace orvane;

namespace {

using import_test::Reader;
using platform::DialogStep;

struct ReaderCase {
    const char* name;
    int command;
    const char* fileName;
    std::string text;
    std::function<void(Reader&)> script; // answers beyond the file dialog
};

const char kMuniwinLine2[] = "JD: geocentric, Filter: V, Aperture: 3";

// Reads the case's file through its command, with the answers it needs.
void ReadCase(Reader& r, const ReaderCase& c) {
    r.host.answerFileDialog({r.write(c.fileName, c.text)});
    if (c.script) c.script(r);
    r.run(c.command);
}

// The curve a second read finds: the result file of three stars measured against comparison star 1 of V 11.2.
void OpenResultCurve(Reader& r) {
    r.host.answerFileDialog({r.write("Result_a.txt", import_test::ResultFileText(20000))});
    r.run(kOpenResult);
}

std::vector<ReaderCase> Cases() {
    return {
        {"AAVSO Extended", kOpenAavsoExtended, "ext.txt",
         "#TYPE=EXTENDED\n#DELIM=,\nRR_LYR,2459000.5,12.0,0.01,V,NO,STD,C1,11.2,K1,12.1,1.2,na,X,n\n"
         "RR_LYR,2459000.6,12.2,0.01,V,NO,STD,C1,11.2,K1,12.1,1.2,na,X,n\n",
         nullptr},
        {"AAVSO archive", kOpenAavsoDownload, "archive.csv",
         "JD,Magnitude,Uncertainty,Band\n2459000.6,12.2,0.1,V\n2459000.5,12.0,0.1,V\n", nullptr},
        {"MUNIWIN differential", kOpenMuniwin, "CYG_V1500_a.txt",
         std::string("JD V-C s1 V-K1 s2\n") + kMuniwinLine2 +
             "\n2459000.5 0.5 0.01 1.2 0.01\n2459000.6 0.6 0.01 1.2 0.01\n",
         nullptr},
        {"MUNIWIN instrumental", kOpenMuniwin, "CYG_V1500_b.txt",
         std::string("JD V s1 C s2 K1 s3\n") + kMuniwinLine2 +
             "\n2459000.5 12.0 0.01 11.0 0.01 11.5 0.01\n2459000.6 12.2 0.01 11.0 0.01 11.5 0.01\n",
         nullptr},
        {"CBA/PERANSO", kOpenPhoranso, "cba.txt",
         "x\nPHOTOMETRIC CCD\nV1500 Cyg\nStar1: C1 ; V = 11.0\n JD (JD) V C1\n2459000.5 12.0 x 11.0\n2459000.6 12.2 x "
         "11.0\n",
         nullptr},
        {"ASTAP", kOpenAstap, "CYG_V1500.csv",
         "a;b;c;d;e;f;g;h;i;j;k;HJD;m\n;;;;;;;;V;;;2459000,5;12,0;;12,5\n;;;;;;;;V;;;2459000,6;12,2;;12,5\n", nullptr},
        {"JD magnitudes", kOpenJDMag, "jdmag.txt", "HJD var comp\n2459000.5 12.0 11.0\n2459000.6 12.2 11.0\n",
         [](Reader& r) {
             r.host.answerDialog(144, {DialogStep::setText(1085, "0 1 2"), DialogStep::ok()});
         }},
    };
}

} // namespace

TEST(ReadersTogether, ReadOnlyFilesBehindAResultFileKeepTheirTimesAndMagnitudesThroughACalculation) {
    for (const ReaderCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        // The Extended reader appends, and not behind calculated magnitudes: it reads into the empty window. The
        // others start a fresh curve.
        if (c.command != kOpenAavsoExtended) {
            OpenResultCurve(orvane);
            ASSERT_EQ(v.m_nPoints, 2);
            ASSERT_GT(v.m_date[0].year, 0);
        }

        const std::string path = orvane.write(c.fileName, c.text);
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        orvane.host.answerFileDialog({path});
        if (c.script) c.script(orvane);
        orvane.run(c.command);
        const int p = 0;
        ASSERT_EQ(v.m_nPoints, p + 2);
        EXPECT_EQ(v.m_dJD[p], 2459000.5);
        EXPECT_EQ(v.m_dJD[p + 1], 2459000.6);
        const float rise = v.m_fMag[p + 1] - v.m_fMag[p];
        EXPECT_NEAR(rise, std::string(c.name) == "MUNIWIN differential" ? 0.1f : 0.2f, 1e-4);
        const float first = v.m_fMag[p];

        orvane.run(kMagCalculation);
        EXPECT_EQ(v.m_dJD[p], 2459000.5);
        EXPECT_EQ(v.m_dJD[p + 1], 2459000.6);
        EXPECT_NEAR(v.m_fMag[p], first, 1e-5);
        EXPECT_NEAR(v.m_fMag[p + 1] - v.m_fMag[p], rise, 1e-5);
        EXPECT_TRUE(std::isfinite(v.m_fMag[p]));
    }
}

TEST(ReadersTogether, AFiftyFirstDataFileIsRefusedByEveryOpener) {
    for (int command : {kOpenAavsoFile, kOpenAavsoExtended, kOpenMuniwin, kOpenJDMag}) {
        SCOPED_TRACE(command);
        Reader orvane;
        CPeriodView& v = orvane.view();
        v.m_nDataSet = kMaxDataFiles;
        v.m_nPoints = 20; // JD-magnitude files then ask whether to add: the user keeps the curve
        orvane.host.answerFileDialog({orvane.write("any.txt", "#TYPE=EXTENDED\n")});
        if (command == kOpenJDMag)
            orvane.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", platform::IDYES);
        orvane.run(command);
        EXPECT_EQ(orvane.messages().back().first, "Mehr als 50 Dateien in einem Fenster: die Datei wird nicht gelesen");
        EXPECT_EQ(v.m_nDataSet, kMaxDataFiles);
        EXPECT_EQ(v.m_nPoints, 20);
    }
}

TEST(ReadersTogether, AFileWithoutPointsKeepsRangesPeriodAndEpoch) {
    Reader orvane;
    CPeriodView& v = orvane.view();
    orvane.host.answerFileDialog({orvane.write(
        "v.txt", "#TYPE=EXTENDED\n#DELIM=,\nRR_LYR,2459000.4,12.0,0.01,V,NO,STD,C1,11.2,K1,12.1,1.2,na,X,n\n"
                 "RR_LYR,2459000.6,12.2,0.01,V,NO,STD,C1,11.2,K1,12.1,1.2,na,X,n\n")});
    orvane.run(kOpenAavsoExtended);
    const double period = v.m_dPeriod, epoch = v.m_dEpoch, jdMin = v.m_dJDmin, jdMax = v.m_dJDmax;
    ASSERT_GT(period, 0);
    orvane.host.answerFileDialog({orvane.write(
        "i.txt", "#TYPE=EXTENDED\n#DELIM=,\nRR_LYR,2459000.5,12.0,0.01,I,NO,STD,C1,11.2,K1,12.1,1.2,na,X,n\n")});
    orvane.run(kOpenAavsoExtended);
    EXPECT_EQ(v.m_nDataSet, 2) << "the closing steps ran";
    EXPECT_EQ(v.m_dPeriod, period);
    EXPECT_EQ(v.m_dEpoch, epoch);
    EXPECT_EQ(v.m_dJDmin, jdMin);
    EXPECT_EQ(v.m_dJDmax, jdMax);
}

// A night with other comparison stars than the loaded one cannot share its ensemble: the file is refused with the
// cause, and the loaded night stays as it was (its points on, its magnitudes finite).
TEST(ReadersTogether, AFileWithAnotherStarCountIsNotAddedToTheLoadedNight) {
    using import_test::ModelSnapshot;
    const std::string resultFourComparisons =
        "RESULT6.TXT    AnzahlselSterne= 5   30  -10C  V  X25  Atik_UT  Newton8\r\n"
        "Star 0  100 200 RRLYR  33.333  33.333 33.333        RA_DE=   19 25.46    42.78\r\n"
        "Star 1  110 210 TYC3142-1  11.200  11.800 10.900\r\n"
        "Star 2  120 220 TYC3142-2  12.000  12.500 11.600\r\n"
        "Star 3  130 230 TYC3142-3  12.300  12.900 11.900\r\n"
        "Star 4  140 240 TYC3142-4  12.600  13.100 12.200\r\n"
        "'2024-03-16T21:00:00 20000     40000     16000   12000   9000   E0  p1.fit\r\n"
        "'2024-03-16T21:02:00 21000     40100     16100   12100   9100   E0  p2.fit\r\n";
    const std::string muniwinLine2 = "JD: geocentric, Filter: V, Aperture: 3\n";
    struct Case {
        const char* name;
        int firstCommand;
        std::string firstName, firstText;
        int addCommand;
        std::string addName, addText;
        const char* answerYesTo; // the question that offers to add
    };
    const Case cases[] = {
        {"result file ADD", kOpenResult, "Result_a.txt", import_test::ResultFileText(20000), kOpenResultAdd,
         "Result_b.txt", resultFourComparisons, nullptr},
        {"MUNIWIN with more columns", kOpenMuniwin, "CYG_V1500_a.txt",
         "JD V s1 C s2 K1 s3\n" + muniwinLine2 +
             "2459000.50 12.0 0.01 11.0 0.01 11.5 0.01\n"
             "2459000.51 12.2 0.01 11.0 0.01 11.5 0.01\n",
         kOpenMuniwin, "CYG_V1500_b.txt",
         "JD V s1 C1 s2 C2 s3 K1 s4 K2 s5\n" + muniwinLine2 +
             "2459001.50 12.0 0.01 11.0 0.01 11.2 0.01 11.5 0.01 11.9 0.01\n"
             "2459001.51 12.2 0.01 11.0 0.01 11.2 0.01 11.5 0.01 11.9 0.01\n",
         "Add the data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.write(c.firstName, c.firstText)});
        orvane.run(c.firstCommand);
        ASSERT_EQ(v.m_nPoints, 2);
        const ModelSnapshot before(v);
        const std::size_t shown = orvane.messages().size();

        orvane.host.answerFileDialog({orvane.write(c.addName, c.addText)});
        if (c.answerYesTo) orvane.host.answerMessage(c.answerYesTo, "ADDITION", platform::IDYES);
        orvane.run(c.addCommand);
        for (int p = 0; p < v.m_nPoints; ++p) {
            EXPECT_GT(v.m_dJD[p], 2400000) << p;
            EXPECT_TRUE(IsUsableMagnitude(v.m_fMag[p])) << p;
        }
        EXPECT_EQ(ModelSnapshot(v), before) << ModelSnapshot(v);
        const import_test::Messages said = orvane.messagesFrom(shown);
        if (said.empty()) {
            ADD_FAILURE() << "the refusal says nothing";
            continue;
        }
        EXPECT_NE(said.back().first.find("Sternliste"), std::string::npos) << said.back().first;
    }
}

// A result file's times and magnitudes come from the calculation, which a curve holding final magnitudes or times
// no longer runs, and its net counts would stand beside fluxes a JD-magnitude file formed from magnitudes: ADD
// and the open without reset refuse with that cause before they ask for a file, and the loaded curve stays as it
// was.
TEST(ReadersTogether, AResultFileIsNotAddedBehindFinalMagnitudes) {
    using import_test::ModelSnapshot;
    const std::string line2 = "JD: geocentric, Filter: V, Aperture: 3\n";
    std::string jdMag = "JD var c1 c2\n", instrumental = "JD V s1 C s2 K1 s3\n" + line2;
    for (int i = 0; i < 12; ++i) {
        jdMag += platform::format("%.2f 12.%d 11.0 11.5\n", 2460385.30 + 0.01 * i, i % 10);
        instrumental += platform::format("%.2f 12.%d 0.01 11.0 0.01 11.5 0.01\n", 2460385.20 + 0.01 * i, i % 10);
    }
    const auto readJDMag = [&jdMag](Reader& r) {
        r.host.answerFileDialog({r.write("jd.txt", jdMag)});
        r.host.answerMessage("HJD", "Sind die Daten HJD", platform::IDNO);
        r.host.answerDialog(144, {DialogStep::setText(1085, "0 1 2 3"), DialogStep::ok()});
        r.run(kOpenJDMag);
    };
    const std::vector<ReaderCase> loaded = {
        {"AAVSO", kOpenAavsoFile, "ext.txt",
         "#TYPE=EXTENDED\n#DELIM=,\nRR_LYR,2460386.5,12.0,0.01,V,NO,STD,C1,11.2,K1,12.1,1.2,na,X,n\n"
         "RR_LYR,2460386.6,12.2,0.01,V,NO,STD,C1,11.2,K1,12.1,1.2,na,X,n\n",
         nullptr},
        {"JD magnitudes with comparison stars", 0, "", "", readJDMag},
        {"JD magnitudes added to MUNIWIN instrumental magnitudes", kOpenMuniwin, "CYG_V1500_b.txt", instrumental,
         [&readJDMag](Reader& r) {
             r.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", platform::IDYES);
             readJDMag(r);
         }},
    };
    for (const ReaderCase& c : loaded)
        for (int addCommand : {kOpenResultAdd, kOpenResultFile}) {
            SCOPED_TRACE(std::string(c.name) + (addCommand == kOpenResultAdd ? ", ADD" : ", without reset"));
            Reader orvane;
            CPeriodView& v = orvane.view();
            if (c.command != 0) {
                orvane.host.answerFileDialog({orvane.write(c.fileName, c.text)});
                orvane.run(c.command);
            }
            if (c.script) c.script(orvane);
            ASSERT_GT(v.m_nPoints, 0);
            const std::size_t dialogs = orvane.host.fileDialogs().size();
            const ModelSnapshot before(v);
            const std::size_t shown = orvane.messages().size();

            orvane.run(addCommand);
            EXPECT_EQ(ModelSnapshot(v), before) << ModelSnapshot(v);
            for (int p = 0; p < v.m_nPoints; ++p) EXPECT_GT(v.m_dJD[p], 2400000) << p;
            const import_test::Messages said = orvane.messagesFrom(shown);
            EXPECT_EQ(said.size(), 1u);
            if (!said.empty()) {
                EXPECT_NE(said[0].first.find("fertige Helligkeiten"), std::string::npos) << said[0].first;
                EXPECT_EQ(said[0].second, "ADD - Abbruch:");
            }
            EXPECT_EQ(orvane.host.fileDialogs().size(), dialogs) << "no dialog for a file that cannot be added";
            orvane.host.verifyDone();
        }
}

// Final magnitudes of a JD-magnitude file added behind an AAVSO curve take part in no calculation: the curve keeps
// its star columns (comparison and check star) and the one on show, whatever columns the file names.
TEST(ReadersTogether, FinalJDMagnitudesAddedBehindAnAavsoCurveKeepItsStarColumns) {
    std::string aavso = "#TYPE=EXTENDED\n#DELIM=,\n";
    for (int i = 0; i < 12; ++i)
        aavso += platform::format("RR_LYR,%.2f,12.%d,0.01,V,NO,STD,C1,11.2,K1,12.1,1.2,na,X,n\n", 2460386.30 + 0.01 * i,
                                  i % 10);
    const std::string jdMag = "JD var c1 c2\n2460386.505 12.1 11.0 11.5\n2460386.515 12.3 11.0 11.5\n";
    struct Case {
        const char* name;
        const char* columns;
        bool onlyShow;
    };
    const Case cases[] = {
        {"no comparison column", "0 1", false},
        {"a comparison column, shown only", "0 1 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.write("ext.txt", aavso)});
        orvane.run(kOpenAavsoFile);
        ASSERT_EQ(v.m_nPoints, 12);
        ASSERT_EQ(v.m_nComputeMode, 1);
        const int stars = v.m_nStars;
        ASSERT_EQ(stars, 3);
        v.m_iStar = 2; // the check star on show

        orvane.host.answerFileDialog({orvane.write("jd.txt", jdMag)});
        orvane.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", platform::IDYES);
        orvane.host.answerMessage("HJD", "Sind die Daten HJD", platform::IDNO);
        std::vector<DialogStep> steps = {DialogStep::setText(1085, c.columns)};
        if (c.onlyShow) steps.push_back(DialogStep::click(1101));
        steps.push_back(DialogStep::ok());
        orvane.host.answerDialog(144, steps);
        orvane.run(kOpenJDMag);
        ASSERT_EQ(v.m_nPoints, 14) << "the file is added";
        EXPECT_EQ(v.m_nStars, stars);
        EXPECT_EQ(v.m_iStar, 2);
        EXPECT_EQ(v.m_nComputeMode, 1);
        orvane.host.verifyDone();
    }
}

// Differences to a comparison star (final), instrumental magnitudes (fluxes the calculation turns into
// magnitudes) and a result file's fluxes are of other kinds: a MUNIWIN file of another kind than the loaded curve
// is not added. The box names both kinds, and the loaded curve stays as it was.
TEST(ReadersTogether, AMuniwinFileOfAnotherKindIsNotAddedToTheLoadedCurve) {
    using import_test::ModelSnapshot;
    const std::string line2 = "JD: geocentric, Filter: V, Aperture: 3\n";
    const std::string differential = "JD V-C s1 V-K1 s2\n" + line2 +
                                     "2459000.50 0.5 0.01 1.2 0.01\n"
                                     "2459000.51 0.6 0.01 1.2 0.01\n";
    // Instrumental files of the variable and one comparison star (no check star measured), and of three stars.
    const std::string instrumental = "JD V s1 C s2 K1 s3\n" + line2 +
                                     "2459001.50 12.0 0.01 11.0 0.01 0 0\n"
                                     "2459001.51 12.2 0.01 11.0 0.01 0 0\n";
    const std::string instrumentalThree = "JD V s1 C s2 K1 s3\n" + line2 +
                                          "2459001.50 12.0 0.01 11.0 0.01 11.5 0.01\n"
                                          "2459001.51 12.2 0.01 11.0 0.01 11.5 0.01\n";
    struct Case {
        const char* name;
        int firstCommand;
        std::string firstName, firstText;
        std::string addText;
        const char* fileKind;
        const char* curveKind;
    };
    const Case cases[] = {
        {"instrumental behind differential", kOpenMuniwin, "CYG_V1500_a.txt", differential, instrumental,
         "instrumentelle", "Differenz"},
        {"differential behind instrumental", kOpenMuniwin, "CYG_V1500_a.txt", instrumental, differential, "Differenz",
         "instrumentelle"},
        {"instrumental behind a result file with as many stars", kOpenResult, "Result_a.txt",
         import_test::ResultFileText(20000), instrumentalThree, "instrumentelle", "Result-Datei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.write(c.firstName, c.firstText)});
        orvane.run(c.firstCommand);
        ASSERT_EQ(v.m_nPoints, 2);
        ASSERT_EQ(v.m_nStars, c.firstCommand == kOpenResult ? 3 : 2) << "as many star columns as the file added";
        const ModelSnapshot before(v);
        const std::size_t shown = orvane.messages().size();

        orvane.host.answerFileDialog({orvane.write("CYG_V1500_b.txt", c.addText)});
        orvane.host.answerMessage("Add the data", "ADDITION", platform::IDYES);
        orvane.run(kOpenMuniwin);
        orvane.host.verifyDone();
        EXPECT_EQ(ModelSnapshot(v), before) << ModelSnapshot(v);
        const import_test::Messages said = orvane.messagesFrom(shown);
        ASSERT_FALSE(said.empty()) << "the refusal says nothing";
        EXPECT_EQ(said.back().second, "ADD - Abbruch:");
        const std::string& text = said.back().first;
        const std::size_t file = text.find(c.fileKind), curve = text.find(c.curveKind, text.find("Lichtkurve"));
        EXPECT_NE(file, std::string::npos) << text;
        EXPECT_NE(curve, std::string::npos) << text;
    }
}

// A file read into a window that showed another star starts that star's curve: no comparison star, catalogue
// magnitude or picture name of the curve before is used or reported, and the magnitudes are those the file gives
// in a window of its own.
TEST(ReadersTogether, AFreshCurveTakesNoComparisonStarsOrPictureNameOfTheCurveBefore) {
    for (const ReaderCase& c : Cases()) {
        if (c.command == kOpenAavsoExtended) continue; // it appends to the loaded curve
        SCOPED_TRACE(c.name);
        Reader alone;
        ReadCase(alone, c);
        ASSERT_EQ(alone.view().m_nPoints, 2);

        Reader orvane;
        CPeriodView& v = orvane.view();
        OpenResultCurve(orvane);
        ASSERT_FLOAT_EQ(v.m_fCompMagV[1], 11.2f);
        platform::copyText(v.m_szPngName, sizeof v.m_szPngName, "LYR_RR_60385_ABC.png"); // as a MiniMax forms it
        ReadCase(orvane, c);
        ASSERT_EQ(v.m_nPoints, 2);

        EXPECT_NEAR(v.m_fMag[0], alone.view().m_fMag[0], 1e-4) << "magnitudes against the file's own stars";
        EXPECT_NEAR(v.m_fMag[1], alone.view().m_fMag[1], 1e-4);
        for (int k = 1; k < 10; ++k) {
            EXPECT_EQ(v.m_fCompMagV[k], alone.view().m_fCompMagV[k]) << k;
            EXPECT_EQ(v.m_fCompMagB[k], alone.view().m_fCompMagB[k]) << k;
            EXPECT_EQ(v.m_fCompMagR[k], alone.view().m_fCompMagR[k]) << k;
            EXPECT_STREQ(v.m_szStarNames[k], alone.view().m_szStarNames[k]) << k;
        }
        EXPECT_STREQ(v.m_szPngName, alone.view().m_szPngName) << "the picture of this curve has no BAV name yet";
    }
}

// A fresh curve read behind a colour result curve has no colour flag, star count, instrumental magnitude, star
// name or source program of that curve: the report lists its points as it does in a window of its own.
TEST(ReadersTogether, AFreshCurveKeepsNoColourDataOfTheColourCurveBefore) {
    std::string colour = "RESULT6.TXT    AnzahlselSterne= 3   30  -10C  V  X25  Atik_UT  Newton8 COLOR_VBR\t\r\n"
                         "Star 0  100 200 RRLYR  33.333  33.333 33.333        RA_DE=   19 25.46    42.78\r\n"
                         "Star 1  110 210 TYC3142-1  11.200  11.800 10.900\r\n"
                         "Star 2  120 220 TYC3142-2  12.000  12.500 11.600\r\n";
    for (int i = 0; i < 4; ++i)
        colour +=
            platform::format("'2024-03-15T20:%02i:00 %8i %8i %8i  E0 %8i %8i %8i   %8i %8i %8i   %8i \r\n", 10 + i,
                             20000 + 100 * i, 40000, 16000, 10000, 20000, 8000, 30000, 60000, 24000, 5000);
    const auto pointList = [](const CPeriodView& v) {
        const std::string report = ComposeBavReport(v);
        return report.substr(std::min(report.find("              mags"), report.size()));
    };
    for (const ReaderCase& c : Cases()) {
        if (c.command == kOpenAavsoExtended) continue; // it appends to the loaded curve
        SCOPED_TRACE(c.name);
        Reader alone;
        ReadCase(alone, c);
        ASSERT_EQ(alone.view().m_nPoints, 2);

        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.write("Result_c.txt", colour)});
        orvane.run(kOpenResult);
        ASSERT_EQ(v.m_nPoints, 4);
        ASSERT_EQ(v.m_bThreeColours, 1);
        ReadCase(orvane, c);
        ASSERT_EQ(v.m_nPoints, 2);

        EXPECT_EQ(v.m_bThreeColours, alone.view().m_bThreeColours);
        EXPECT_EQ(v.m_nStars, alone.view().m_nStars);
        EXPECT_EQ(v.m_strStarName, alone.view().m_strStarName);
        EXPECT_EQ(v.m_strSourceProgram, alone.view().m_strSourceProgram);
        EXPECT_EQ(pointList(v), pointList(alone.view()));
    }
}

// The rows of one curve share one ensemble of comparison stars: "open result.txt ADD" of a night measured against
// other stars (other names or other catalogue magnitudes of the channels the curve measures: V, or V, B and R in
// colour) is refused with the cause, and the loaded night keeps its magnitudes. A night of the same stars is added,
// also where a star file has left one of them out of the ensemble.
TEST(ReadersTogether, AResultFileOfOtherComparisonStarsIsNotAdded) {
    using import_test::ModelSnapshot;
    const auto night = [](const char* star1, const char* star2, bool colour = false) {
        return std::string("RESULT6.TXT    AnzahlselSterne= 3   30  -10C  V  X25  Atik_UT  Newton8") +
               (colour ? " COLOR_VBR\t" : "") +
               "\r\nStar 0  100 200 RRLYR  33.333  33.333 33.333        RA_DE=   19 25.46    42.78\r\n"
               "Star 1  110 210 " +
               star1 + "\r\nStar 2  120 220 " + star2 +
               (colour ? "\r\n'2024-03-16T21:00:00 20000  90000  60000  E0  9000  18000  7000  11000  22000  9000  "
                         "q1.fit\r\n'2024-03-16T21:02:00 21000  90100  60100  E0  9100  18100  7100  11100  22100  "
                         "9100  q2.fit\r\n"
                       : "\r\n'2024-03-16T21:00:00 20000     90000     60000   E0  q1.fit\r\n"
                         "'2024-03-16T21:02:00 21000     90100     60100   E0  q2.fit\r\n");
    };
    const char kStar1[] = "TYC3142-1  11.200  11.800 10.900", kStar2[] = "TYC3142-2  12.000  12.500 11.600";
    // What happens to the first file on disk after it was read: nothing, removed, or measured again against the
    // stars of the file added (the loaded rows were still measured against the first stars).
    enum class FirstFile { kKept, kRemoved, kMeasuredAgain };
    struct Case {
        const char* name;
        std::string text;
        bool added;
        FirstFile first = FirstFile::kKept;
        bool colour = false; // both nights in V, B and R
    };
    const std::string otherV = night("TYC3142-1  10.000  11.800 10.900", kStar2);
    const Case cases[] = {
        {"other names", night("TYC3142-77  11.200  11.800 10.900", "TYC3142-78  12.000  12.500 11.600"), false},
        {"another V", otherV, false},
        {"another R", night(kStar1, "TYC3142-2  12.000  12.500 11.000"), true}, // one colour: V only
        {"another B", night(kStar1, "TYC3142-2  12.000  12.900 11.600"), true},
        {"another R, in colour", night(kStar1, "TYC3142-2  12.000  12.500 11.000", true), false, FirstFile::kKept,
         true},
        {"another B, in colour", night(kStar1, "TYC3142-2  12.000  12.900 11.600", true), false, FirstFile::kKept,
         true},
        {"the same stars, in colour", night(kStar1, kStar2, true), true, FirstFile::kKept, true},
        {"the same stars", night(kStar1, kStar2), true},
        {"another V, the first file removed", otherV, false, FirstFile::kRemoved},
        {"another V, the first file measured again against it", otherV, false, FirstFile::kMeasuredAgain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        const std::string first =
            orvane.write("Result_a.txt", c.colour ? night(kStar1, kStar2, true) : import_test::ResultFileText(20000));
        orvane.host.answerFileDialog({first});
        orvane.run(kOpenResult);
        if (c.first == FirstFile::kRemoved) std::filesystem::remove(first);
        if (c.first == FirstFile::kMeasuredAgain) orvane.write("Result_a.txt", c.text);
        ASSERT_EQ(v.m_nPoints, 2);
        v.m_fCompMagV[2] = kNoMagnitude; // as a star file without a magnitude for comparison star 2 leaves it
        const ModelSnapshot before(v);
        const std::size_t shown = orvane.messages().size();

        orvane.host.answerFileDialog({orvane.write("Result_b.txt", c.text)});
        orvane.run(kOpenResultAdd);
        const import_test::Messages said = orvane.messagesFrom(shown);
        if (c.added) {
            EXPECT_EQ(v.m_nPoints, 4);
            EXPECT_EQ(said, import_test::Messages{});
            continue;
        }
        EXPECT_EQ(ModelSnapshot(v), before) << ModelSnapshot(v);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].second, "ADD - Abbruch:");
        EXPECT_NE(said[0].first.find("Vergleichsstern"), std::string::npos) << said[0].first;
    }
}

// A catalogue magnitude corrected in the settings stays through "open result.txt ADD": a night whose star lines
// are those of the loaded rows, or give the corrected value, is added and the whole curve is calculated with the
// corrected value; a night of another value is refused, and the box names the value the curve calculates with.
TEST(ReadersTogether, AnAddKeepsTheComparisonMagnitudeCorrectedInTheSettings) {
    const auto night = [](const char* star1) {
        return std::string("RESULT6.TXT    AnzahlselSterne= 3   30  -10C  V  X25  Atik_UT  Newton8\r\n"
                           "Star 0  100 200 RRLYR  33.333  33.333 33.333        RA_DE=   19 25.46    42.78\r\n") +
               "Star 1  110 210 " + star1 +
               "\r\nStar 2  120 220 TYC3142-2  12.000  12.500 11.600\r\n"
               "'2024-03-16T21:00:00 20000     90000     60000   E0  q1.fit\r\n"
               "'2024-03-16T21:02:00 21000     90100     60100   E0  q2.fit\r\n";
    };
    struct Case {
        const char* name;
        const char* star1;
        bool added;
    };
    const Case cases[] = {
        {"the stars of the loaded rows", "TYC3142-1  11.200  11.800 10.900", true},
        {"the corrected magnitude", "TYC3142-1  11.500  11.800 10.900", true},
        {"another magnitude", "TYC3142-1  10.000  11.800 10.900", false},
    };
    // The variable against both comparison stars, of catalogue V 11.5 (corrected) and 12.0.
    const auto expected = [](const CPeriodView& v, int p) {
        const double ensemble = std::pow(10.0, -0.4 * 11.5) + std::pow(10.0, -0.4 * 12.0);
        return -2.5 * std::log10(v.m_dStarFlux[0][p] / (v.m_dStarFlux[1][p] + v.m_dStarFlux[2][p])) -
               2.5 * std::log10(ensemble);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        OpenResultCurve(orvane);
        ASSERT_EQ(v.m_nPoints, 2);
        orvane.host.answerDialog(131, {DialogStep::setText(1027, "11.500"), DialogStep::ok()});
        orvane.run(kLightCurveSettings);
        orvane.run(kMagCalculation);
        ASSERT_FLOAT_EQ(v.m_fCompMagV[1], 11.5f);
        ASSERT_NEAR(v.m_fMag[0], expected(v, 0), 2e-4);
        const std::size_t shown = orvane.messages().size();

        orvane.host.answerFileDialog({orvane.write("Result_b.txt", night(c.star1))});
        orvane.run(kOpenResultAdd);
        const import_test::Messages said = orvane.messagesFrom(shown);
        EXPECT_FLOAT_EQ(v.m_fCompMagV[1], 11.5f);
        EXPECT_STREQ(v.m_szStarNames[1], "TYC3142-1");
        if (c.added) {
            EXPECT_EQ(said, import_test::Messages{});
            ASSERT_EQ(v.m_nPoints, 4);
        } else {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0].second, "ADD - Abbruch:");
            EXPECT_NE(said[0].first.find("TYC3142-1  11.500 11.800 10.900 in der Lichtkurve"), std::string::npos)
                << said[0].first;
            ASSERT_EQ(v.m_nPoints, 2);
        }
        for (int p = 0; p < v.m_nPoints; ++p) EXPECT_NEAR(v.m_fMag[p], expected(v, p), 2e-4) << p;
    }
}

// A timing belongs to the curve it was made on: a fresh curve has none until one is made, and the MiniMax report
// stops instead of reporting the curve before's minimum under the new curve's name.
TEST(ReadersTogether, AFreshCurveHasNoTimingOfTheCurveBefore) {
    std::vector<ReaderCase> readers;
    for (const ReaderCase& c : Cases())
        if (c.command != kOpenAavsoExtended) readers.push_back(c); // it appends to the loaded curve
    readers.push_back({"ASAS", kOpenAsas2023, "HER_AR.txt", testing_support::Asas3Text(), nullptr});
    readers.push_back({"Catalina", kOpenCss, "HER_AR.csv",
                       "MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n"
                       "1109065026725,14.60,0.08,230.40905,-0.08564,53464.25,0\n"
                       "1109065026725,14.65,0.07,230.40910,-0.08570,53465.5,0\n",
                       nullptr});
    for (const ReaderCase& c : readers) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        OpenResultCurve(orvane);
        // What timing a minimum and a maximum leaves.
        v.m_nExtremaMin = 1;
        v.m_dJDMinimum = 2460385.3755;
        v.m_dJDMinimumHel = 2460385.3785;
        v.m_dJDMaximum = 2460385.3655;
        v.m_dJDMaximumHel = 2460385.3685;
        for (int channel = 0; channel < 3; ++channel) v.m_fMinMag[channel] = v.m_fMaxMag[channel] = 12.3f;

        ReadCase(orvane, c);
        ASSERT_GE(v.m_nPoints, 2);
        EXPECT_EQ(v.m_dJDMinimum, 0);
        EXPECT_EQ(v.m_dJDMinimumHel, 0);
        EXPECT_EQ(v.m_dJDMaximum, 0);
        EXPECT_EQ(v.m_dJDMaximumHel, 0);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(v.m_fMinMag[channel], 0) << channel;
            EXPECT_EQ(v.m_fMaxMag[channel], 0) << channel;
        }
        if (v.m_bNoCompStrip == 1) continue; // survey reports take the time shown, without a stop
        const std::size_t shown = orvane.messages().size();
        orvane.run(kBavMiniMax);
        const import_test::Messages said = orvane.messagesFrom(shown);
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back().second, "Abbruch:");
        EXPECT_EQ(said.back().first.rfind("Fehler beim Minimum", 0), 0u) << said.back().first;
    }
}

// What the window keeps of a curve beside its points belongs to that curve: a fresh curve, whichever reader
// brings it, has no method note of the curve before (which its MiniMax report would write as its remark), no
// note of a fold converted there, no time distance, error range, search range or O-C window whose clicks were
// begun there, no SuperWASP kill mode (which keeps the right button from switching points off) and no result panel
// of a period or Blazhko search made there.
TEST(ReadersTogether, AFreshCurveKeepsNoNoteOrWaitingClickOfTheCurveBefore) {
    const auto paint = [](CPeriodView& v) {
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.OnDraw(canvas);
        return canvas;
    };
    const auto click = [](Reader& r, platform::Point at) {
        r.app.mouseInput(r.view(), platform::MouseInput::LButtonDown, platform::MK_LBUTTON, at);
        r.app.mouseInput(r.view(), platform::MouseInput::LButtonUp, 0, at);
    };
    const auto shiftD = [](Reader& r) {
        r.host.setKeyDown(platform::VK_SHIFT, true);
        r.app.keyPress('D', platform::ModShift, 0);
        r.host.setKeyDown(platform::VK_SHIFT, false);
    };
    struct Leftover {
        const char* name;
        std::function<void(Reader&)> leave;
    };
    const Leftover leftovers[] = {
        {"fold, then L",
         [&](Reader& r) {
             r.run(kViewFold);
             r.app.keyPress('L', 0, 'l');
         }},
        {"a time distance measured",
         [&](Reader& r) {
             shiftD(r);
             click(r, {400, 300});
             click(r, {600, 300});
         }},
        {"a fold converted",
         [&](Reader& r) {
             CPeriodView& v = r.view();
             r.run(kViewFold);
             const double period = (v.m_dJDmax - v.m_dJDmin) / 3.2;
             v.m_dPeriod = period;
             r.host.answerMessage("origial-Daten gehen verloren", "Umwandlung der Faltung", platform::IDYES);
             r.run(kFoldToLightCurve);
             // The note gives the period folded on, not the span of the converted points.
             const platform::RecordingCanvas canvas = paint(v);
             const auto* note = canvas.findText("Repräsentative Lichtkurve");
             ASSERT_NE(note, nullptr);
             const std::string p = platform::format("P=%f", period);
             EXPECT_EQ(note->text.substr(note->text.size() - p.size()), p) << note->text;
         }},
        {"Shift+D and one click",
         [&](Reader& r) {
             shiftD(r);
             click(r, {400, 300});
         }},
        {"S and one click",
         [&](Reader& r) {
             r.app.keyPress('S', 0, 's');
             click(r, {400, 300});
         }},
        {"A on the period search panel",
         [&](Reader& r) {
             r.run(kViewFold);
             r.view().m_bSearchPanel = 1; // as after a period search
             r.app.keyPress('A', 0, 'a');
             ASSERT_EQ(r.view().m_nSearchRangeState, 1);
             r.app.keyPress('L', 0, 'l');
         }},
        {"A in the O-C view and one click",
         [&](Reader& r) {
             r.run(kViewOcDiagram);
             r.app.keyPress('A', 0, 'a');
             click(r, {400, 300});
             ASSERT_GE(r.view().m_nOCClickState, 1);
             r.run(kViewLightCurve);
         }},
        {"D", [&](Reader& r) { r.app.keyPress('D', 0, 'd'); }},
        {"a Blazhko search on the magnitudes",
         [&](Reader& r) {
             r.view().m_nBlazhkoMode = 10; // as the search leaves it, with its best period
             r.view().m_dBlazhkoBest = 21.5;
             ASSERT_NE(paint(r.view()).findText("Beste Blazhko-Periode mag"), nullptr);
         }},
    };
    std::vector<ReaderCase> readers = {
        {"result file", kOpenResult, "Result_b.txt", import_test::ResultFileText(20000), nullptr}};
    for (const ReaderCase& c : Cases())
        if (c.command != kOpenAavsoExtended) readers.push_back(c); // it appends to the loaded curve
    readers.push_back({"ASAS", kOpenAsas2023, "HER_AR.txt", testing_support::Asas3Text(), nullptr});
    for (const Leftover& left : leftovers)
        for (const ReaderCase& c : readers) {
            SCOPED_TRACE(platform::format("%s, then %s", left.name, c.name));
            Reader orvane;
            CPeriodView& v = orvane.view();
            v.setClientSize({1280, 800});
            OpenResultCurve(orvane);
            paint(v);
            left.leave(orvane);

            ReadCase(orvane, c);
            ASSERT_GE(v.m_nPoints, 2);
            EXPECT_EQ(v.m_strMethodNote.find("Faltung"), std::string::npos) << v.m_strMethodNote;
            EXPECT_EQ(v.m_strMethodNote.find("P0"), std::string::npos) << v.m_strMethodNote;
            EXPECT_EQ(v.m_nMeasureState, 0);
            EXPECT_EQ(v.m_nErrorRangeState, 0);
            EXPECT_EQ(v.m_nSearchRangeState, 0);
            EXPECT_EQ(v.m_nOCClickState, 0);
            EXPECT_EQ(v.m_bSwaspKillMode, 0);
            EXPECT_EQ(paint(v).findText("Repräsentative"), nullptr);
            const std::size_t shown = orvane.messages().size();
            const double fourierPeriod = v.m_dFourierPeriod;
            click(orvane, {420, 300});
            for (const auto& [text, caption] : orvane.messagesFrom(shown)) EXPECT_NE(caption, "JD Differenz") << text;
            EXPECT_EQ(v.m_dFourierPeriod, fourierPeriod);
            // No result panel of a search on the curve before, in the light-curve view or in the fold.
            EXPECT_EQ(paint(v).findText("Beste Blazhko-Periode"), nullptr);
            orvane.run(kViewFold);
            EXPECT_EQ(paint(v).findText("Beste Periode nach Suche"), nullptr);
            EXPECT_EQ(paint(v).findText("Beste Blazhko-Periode"), nullptr);
        }
}

// The chart, camera, telescope and instrument details a file names belong to its curve: a fresh curve of a file
// that names none goes into the reports with the observer's own (from the settings), and an ASTAP file with its
// own; each as in a window of its own.
TEST(ReadersTogether, AFreshCurveTakesNoInstrumentTextsOfTheFileBefore) {
    const auto ownTexts = [](Reader& r) {
        r.write("orvane22.ini", "[Teleskop]\r\nTeleskop=C8\r\nBrennweite=f=2032mm\r\n[Kamera]\r\nKamera=QHY8L\r\n"
                                "Filter=TG\r\nChipsize=23 x 15 mm\r\nPixelabstand=3,8 µm\r\nBelichtung=60s\r\n"
                                "ChipTemp=-20C\r\nBinning=2x2\r\n");
        r.view().ReadSettings();
        // The chart entered in the settings dialog is the observer's own too.
        r.host.answerDialog(131, {DialogStep::setText(1059, "X99"), DialogStep::ok()});
        r.run(kLightCurveSettings);
        ASSERT_STREQ(r.view().m_szChart, "X99");
    };
    const auto instrumentTexts = [](const CPeriodView& v) {
        std::vector<std::string> texts;
        for (const char* text : {v.m_szChart, v.m_szCamera, v.m_szTelescope, v.m_szFocalLength, v.m_szFilter,
                                 v.m_szChipSize, v.m_szPixelPitch, v.m_szExposure, v.m_szChipTemp, v.m_szBinning})
            texts.emplace_back(text);
        return texts;
    };
    std::string result = import_test::ResultFileText(20000);
    result.replace(result.find("Atik_UT"), 7, "Artemis4021_UT"); // a camera whose chip and telescope the reader knows
    const std::vector<ReaderCase> before = {
        {"result file", kOpenResult, "Result_a.txt", result, nullptr},
        {"Catalina", kOpenCss, "HER_AR.csv",
         "MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n1109065026725,14.60,0.08,230.40905,-0.08564,53464.25,0\n"
         "1109065026725,14.65,0.07,230.40910,-0.08570,53465.5,0\n",
         nullptr},
    };
    for (const ReaderCase& first : before)
        for (const ReaderCase& c : Cases()) {
            if (c.command == kOpenAavsoExtended) continue; // it appends to the loaded curve
            SCOPED_TRACE(std::string(first.name) + ", then " + c.name);
            Reader alone;
            ownTexts(alone);
            ReadCase(alone, c);
            ASSERT_EQ(alone.view().m_nPoints, 2);

            Reader orvane;
            CPeriodView& v = orvane.view();
            ownTexts(orvane);
            ReadCase(orvane, first);
            ASSERT_EQ(v.m_nPoints, 2);
            if (first.command == kOpenResult) {
                ASSERT_STREQ(v.m_szChart, "X25");
                ASSERT_STREQ(v.m_szCamera, "Art4021");
                ASSERT_STREQ(v.m_szTelescope, "Newton8");
                ASSERT_STREQ(v.m_szFocalLength, "f=1.0m");
                ASSERT_STREQ(v.m_szFilter, "V");
            } else {
                ASSERT_STREQ(v.m_szTelescope, "Catalina1 Sky Survey");
            }

            ReadCase(orvane, c);
            ASSERT_EQ(v.m_nPoints, 2);
            const bool astap = c.command == kOpenAstap;
            EXPECT_STREQ(v.m_szChart, astap ? "na" : "X99");
            EXPECT_STREQ(v.m_szCamera, astap ? "na" : "QHY8L");
            EXPECT_STREQ(v.m_szTelescope, astap ? "ASTAP" : "C8");
            EXPECT_EQ(instrumentTexts(v), instrumentTexts(alone.view()));
        }
    // A result file names its chart and telescope but no camera the reader knows: after a survey curve, the
    // camera is the observer's own, not the survey's, and so are the details the file does not name.
    Reader alone;
    ownTexts(alone);
    OpenResultCurve(alone);
    Reader orvane;
    CPeriodView& v = orvane.view();
    ownTexts(orvane);
    ReadCase(orvane, before[1]);
    ASSERT_STREQ(v.m_szTelescope, "Catalina1 Sky Survey");
    OpenResultCurve(orvane);
    EXPECT_STREQ(v.m_szChart, "X25");
    EXPECT_STREQ(v.m_szCamera, "QHY8L");
    EXPECT_STREQ(v.m_szTelescope, "Newton8");
    EXPECT_EQ(instrumentTexts(v), instrumentTexts(alone.view()));
}

// Closing the window stores the observer's own instrument, not the one of the file last read: the next window
// (and its reports) names the observer's telescope and camera again. A value typed in the settings is stored.
TEST(ReadersTogether, TheSettingsFileKeepsTheObserversOwnInstrumentAfterAnyFile) {
    const std::pair<const char*, const char*> keys[] = {
        {"Teleskop", "Teleskop"}, {"Teleskop", "Brennweite"}, {"Kamera", "Kamera"},
        {"Kamera", "Filter"},     {"Kamera", "Chipsize"},     {"Kamera", "Pixelabstand"},
        {"Kamera", "Belichtung"}, {"Kamera", "ChipTemp"},     {"Kamera", "Binning"},
    };
    const std::vector<std::string> own = {"C8", "2000", "QHY8L", "V", "23 x 15 mm", "3,8", "60", "-20C", "1x1"};
    const auto stored = [&](Reader& r) {
        std::vector<std::string> values;
        for (const auto& [section, key] : keys)
            values.push_back(platform::getProfileString(r.folder.file("orvane22.ini"), section, key, "?", 100));
        return values;
    };
    std::string result = import_test::ResultFileText(20000);
    result.replace(result.find("Atik_UT"), 7, "ST-7_UT");
    std::vector<ReaderCase> cases = Cases();
    cases.push_back({"result file", kOpenResult, "Result_a.txt", result, nullptr});
    cases.push_back({"Catalina", kOpenCss, "HER_AR.csv",
                     "MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n1109065026725,14.60,0.08,230.40905,-0.08564,53464.25,0\n"
                     "1109065026725,14.65,0.07,230.40910,-0.08570,53465.5,0\n",
                     nullptr});
    for (const bool typed : {false, true})
        for (const ReaderCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (typed ? ", telescope typed in the settings" : ""));
            Reader r;
            CPeriodView& v = r.view();
            r.write("orvane22.ini", "[Teleskop]\r\nTeleskop=C8\r\nBrennweite=2000\r\n[Kamera]\r\nKamera=QHY8L\r\n"
                                    "Filter=V\r\nChipsize=23 x 15 mm\r\nPixelabstand=3,8\r\nBelichtung=60\r\n"
                                    "ChipTemp=-20C\r\nBinning=1x1\r\n");
            v.ReadSettings();
            ReadCase(r, c);
            ASSERT_EQ(v.m_nPoints, 2);
            std::vector<std::string> expected = own;
            if (typed) {
                r.host.answerDialog(131, {DialogStep::setText(1053, "C11"), DialogStep::ok()});
                r.run(kLightCurveSettings);
                expected[0] = "C11";
            }
            v.WriteSettings(); // as the window does when it closes
            EXPECT_EQ(stored(r), expected);
            v.ReadSettings(); // the next window
            EXPECT_STREQ(v.m_szOwnTelescope, expected[0].c_str());
            EXPECT_STREQ(v.m_szOwnCamera, "QHY8L");
            EXPECT_STREQ(v.m_szExposure, "60");
        }
}

// Own measurements read after a survey curve are no survey data: no survey credit, source tag or coordinates of
// the survey star stay, and the comparison strip is back.
TEST(ReadersTogether, OwnDataAfterASurveyCurveCarriesNoSurveyMarks) {
    struct Survey {
        const char* name;
        int command;
        const char* fileName;
        std::string text;
    };
    const Survey surveys[] = {{"ASAS", kOpenAsas2023, "HER_AR.txt", testing_support::Asas3Text()},
                              {"Catalina", kOpenCss, "HER_AR.csv",
                               "MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n"
                               "1109065026725,14.60,0.08,230.40905,-0.08564,53464.25,0\n"
                               "1109065026725,14.65,0.07,230.40910,-0.08570,53465.5,0\n"}};
    for (const Survey& survey : surveys) {
        for (const ReaderCase& c : Cases()) {
            if (c.command == kOpenAavsoExtended) continue; // it appends to the loaded curve
            SCOPED_TRACE(std::string(survey.name) + " then " + c.name);
            Reader orvane;
            CPeriodView& v = orvane.view();
            orvane.host.answerFileDialog({orvane.write(survey.fileName, survey.text)});
            orvane.run(survey.command);
            ASSERT_EQ(v.m_bNoCompStrip, 1);
            ReadCase(orvane, c);
            ASSERT_EQ(v.m_nPoints, 2);
            EXPECT_EQ(v.m_bNoCompStrip, 0);
            EXPECT_EQ(v.m_nAsasCurves, 0);
            EXPECT_EQ(v.m_bSrcCss + v.m_bSrcNsvs + v.m_bSrcSwasp + v.m_bSrcKepler + v.m_bSrcOgle + v.m_nSrcKws +
                          v.m_bSrcTarot + v.m_bSrcLinear + v.m_nSrcMacho,
                      0);
            EXPECT_STREQ(v.m_szSurveyId1, "");
            EXPECT_STREQ(v.m_szSurveyId2, "");
        }
    }
}

// After a read the count shown as valid ("AnzValid= n von m", "n Aufnahmen") is that of the points switched on
// within the curve's range, as every reader's closing leaves it: a point the user switched off before a file was
// added to the curve is not counted again.
TEST(ReadersTogether, TheValidCountAfterAnAddedFileLeavesSwitchedOffPointsOut) {
    struct Case {
        const char* name;
        int command;
        std::string first, second; // the loaded file and the one added
        std::function<void(Reader&)> addScript;
    };
    const std::string jdMagRows = [] {
        std::string rows = "JD var comp\n";
        for (int i = 0; i < 11; ++i) rows += platform::format("2459000.%02d 12.%d 11.0\n", 10 + i, i % 10);
        return rows;
    }();
    const auto extended = [](const char* jd) {
        return std::string("#TYPE=EXTENDED\n#DELIM=,\nRR_LYR,") + jd +
               "5,12.0,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n" + "RR_LYR," + jd +
               "6,12.2,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n";
    };
    const auto muniwin = [](const char* jd) {
        return std::string("JD V-C s1 V-K1 s2\n") + kMuniwinLine2 + "\n" + jd + "5 0.5 0.01 1.2 0.01\n" + jd +
               "6 0.6 0.01 1.2 0.01\n";
    };
    const auto columns = [](Reader& r) {
        r.host.answerDialog(144, {DialogStep::setText(1085, "0 1 2"), DialogStep::ok()});
    };
    const Case cases[] = {
        {"AAVSO Extended", kOpenAavsoExtended, extended("2459000."), extended("2459001."), nullptr},
        {"AAVSO files", kOpenAavsoFile, extended("2459000."), extended("2459001."), nullptr},
        {"MUNIWIN", kOpenMuniwin, muniwin("2459000."), muniwin("2459001."),
         [](Reader& r) { r.host.answerMessage("Add the data", "ADDITION", platform::IDYES); }},
        {"JD magnitudes", kOpenJDMag, jdMagRows, "JD var comp\n2459001.5 12.0 11.0\n2459001.6 12.2 11.0\n",
         [columns](Reader& r) {
             r.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", platform::IDYES);
             columns(r);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.write("CYG_V1500_a.txt", c.first)});
        if (c.command == kOpenJDMag) columns(orvane);
        orvane.run(c.command);
        const int loaded = v.m_nPoints;
        ASSERT_GE(loaded, 2);
        v.m_dJD[0] = -v.m_dJD[0]; // switched off by the user

        orvane.host.answerFileDialog({orvane.write("CYG_V1500_b.txt", c.second)});
        if (c.addScript) c.addScript(orvane);
        orvane.run(c.command);
        ASSERT_EQ(v.m_nPoints, loaded + 2);
        EXPECT_EQ(v.m_nPointsRead, loaded + 1);
    }
}

// A file added while the fold or the O-C view is shown leaves what that view was set to: the fold's elements (an
// epoch moved by a click), and the O-C ephemeris and diagram axis. The light-curve view takes the curve's first
// time and span, as its axis is drawn from them.
TEST(ReadersTogether, AnAddedFileKeepsTheElementsOfTheFoldAndOfTheOCView) {
    struct Case {
        const char* name;
        int command, addCommand;
        std::string first, second; // the loaded file and the one added
        std::function<void(Reader&)> firstScript, addScript;
    };
    std::string jdMagRows = "JD var comp\n", nextNight = import_test::ResultFileText(20000);
    for (int i = 0; i < 11; ++i) jdMagRows += platform::format("2459000.%02d 12.%d 11.0\n", 10 + i, i % 10);
    for (std::size_t at = nextNight.find("2024-03-15"); at != std::string::npos; at = nextNight.find("2024-03-15"))
        nextNight.replace(at, 10, "2024-03-16");
    const auto extended = [](const char* jd) {
        return std::string("#TYPE=EXTENDED\n#DELIM=,\nRR_LYR,") + jd +
               "5,12.0,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n" + "RR_LYR," + jd +
               "6,12.2,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n";
    };
    const auto instrumental = [](const char* jd) {
        return std::string("JD V s1 C s2 K1 s3\n") + kMuniwinLine2 + "\n" + jd + "5 12.0 0.01 11.0 0.01 11.5 0.01\n" +
               jd + "6 12.2 0.01 11.0 0.01 11.5 0.01\n";
    };
    const auto columns = [](Reader& r) {
        r.host.answerDialog(144, {DialogStep::setText(1085, "0 1 2"), DialogStep::ok()});
    };
    const Case cases[] = {
        {"result file", kOpenResult, kOpenResultFile, import_test::ResultFileText(20000), nextNight, nullptr, nullptr},
        {"AAVSO Extended", kOpenAavsoExtended, kOpenAavsoExtended, extended("2459000."), extended("2459001."), nullptr,
         nullptr},
        {"MUNIWIN", kOpenMuniwin, kOpenMuniwin, instrumental("2459000."), instrumental("2459001."), nullptr,
         [](Reader& r) { r.host.answerMessage("Add the data", "ADDITION", platform::IDYES); }},
        {"JD magnitudes", kOpenJDMag, kOpenJDMag, jdMagRows, "JD var comp\n2459001.5 12.0 11.0\n2459001.6 12.2 11.0\n",
         columns,
         [columns](Reader& r) {
             r.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", platform::IDYES);
             columns(r);
         }},
    };
    enum class View { LightCurve, Fold, OC };
    for (const Case& c : cases)
        for (const View view : {View::LightCurve, View::Fold, View::OC}) {
            SCOPED_TRACE(platform::format("%s, view %d", c.name, static_cast<int>(view)));
            Reader orvane;
            CPeriodView& v = orvane.view();
            orvane.host.answerFileDialog(
                {orvane.write(c.command == kOpenResult ? "Result_a.txt" : "CYG_V1500_a.txt", c.first)});
            if (c.firstScript) c.firstScript(orvane);
            orvane.run(c.command);
            const int loaded = v.m_nPoints;
            ASSERT_GE(loaded, 2);
            if (view != View::LightCurve) {
                v.m_bLightCurveView = 0;
                v.m_bPhaseView = view == View::Fold;
                v.m_bBRView = view == View::OC;
                v.m_dPeriod = 0.234;
                v.m_dEpoch = 2450000.5;
            }
            if (view == View::OC) { // the time axis of the list read, far from the curve
                v.m_dJDmin = 2455100.5;
                v.m_dJDmax = 2455300.5;
            }

            orvane.host.answerFileDialog(
                {orvane.write(c.addCommand == kOpenResultFile ? "Result_b.txt" : "CYG_V1500_b.txt", c.second)});
            if (c.addScript) c.addScript(orvane);
            orvane.run(c.addCommand);
            ASSERT_EQ(v.m_nPoints, loaded + 2);
            const double first = *std::min_element(v.m_dJD, v.m_dJD + v.m_nPoints);
            const double last = *std::max_element(v.m_dJD, v.m_dJD + v.m_nPoints);
            EXPECT_EQ(v.m_dEpoch, view == View::LightCurve ? first : 2450000.5);
            EXPECT_EQ(v.m_dPeriod, view == View::LightCurve ? last - first : 0.234);
            EXPECT_EQ(v.m_dJDmin, view == View::OC ? 2455100.5 : first);
            EXPECT_EQ(v.m_dJDmax, view == View::OC ? 2455300.5 : last);
        }
}

// Cleaning, the night means and ETD (which cleans first) leave fewer points than were read, and an O-C column file
// keeps the curve: a file added next follows the points the curve holds, and no removed point comes back as a copy.
TEST(ReadersTogether, AFileAddedAfterPointsWereRemovedFollowsTheKeptPoints) {
    std::string nextNight = import_test::ResultFileText(20000);
    for (std::size_t at = nextNight.find("2024-03-15"); at != std::string::npos; at = nextNight.find("2024-03-15"))
        nextNight.replace(at, 10, "2024-03-16");
    const std::string extended = "#TYPE=EXTENDED\n#DELIM=,\n"
                                 "RR_LYR,2460385.50,12.0,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
                                 "RR_LYR,2460385.51,12.1,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
                                 "RR_LYR,2460385.52,12.2,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n";
    const std::string oneMore =
        "#TYPE=EXTENDED\n#DELIM=,\nRR_LYR,2460390.5,12.3,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n";
    struct Case {
        const char* name;
        int firstCommand;
        std::string firstText;
        std::function<void(Reader&)> shrink;
        int kept;
        int addCommand;
        std::string addText;
        int added;
        double firstAddedJD;
    };
    const Case cases[] = {
        {"Clean Data, then result ADD", kOpenResult, import_test::ResultFileText(20000),
         [](Reader& r) {
             r.view().m_dJD[1] = -r.view().m_dJD[1];
             r.run(kDataCleaning);
         },
         1, kOpenResultAdd, nextNight, 2, 2460386.375},
        {"night means, then result ADD", kOpenResult, import_test::ResultFileText(20000),
         [](Reader& r) { r.run(kAverageDay); }, 1, kOpenResultAdd, nextNight, 2, 2460386.375},
        {"ETD, then AAVSO Extended", kOpenAavsoFile, extended,
         [](Reader& r) {
             r.view().m_dJD[0] = -r.view().m_dJD[0];
             r.run(kExportJDMag);
         },
         2, kOpenAavsoExtended, oneMore, 1, 2460390.5},
        {"O-C column file, then AAVSO Extended", kOpenAavsoFile, extended,
         [](Reader& r) {
             r.host.answerFileDialog({r.write("minima.txt", "x\nhjd\n2455200.5\n2455100.5\n")});
             r.run(kOcReadJDFirst);
         },
         3, kOpenAavsoExtended, oneMore, 1, 2460390.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.write("first.txt", c.firstText)});
        orvane.run(c.firstCommand);
        ASSERT_GE(v.m_nPoints, 2);
        c.shrink(orvane);
        ASSERT_EQ(v.m_nPoints, c.kept);

        orvane.host.answerFileDialog({orvane.write("second.txt", c.addText)});
        orvane.run(c.addCommand);
        EXPECT_EQ(v.m_nPoints, c.kept + c.added);
        EXPECT_NEAR(v.m_dJD[c.kept], c.firstAddedJD, 0.01);
        for (int p = 0; p < v.m_nPoints; ++p)
            for (int q = p + 1; q < v.m_nPoints; ++q) EXPECT_NE(std::fabs(v.m_dJD[p]), std::fabs(v.m_dJD[q])) << p << q;
    }
}

// Averaged points are means of magnitudes, and their fluxes means of fluxes, which give other magnitudes: a file
// added behind them gets the magnitudes its own fluxes give, and the means stay as they were.
TEST(ReadersTogether, AFileAddedBehindAveragedPointsLeavesTheirMeans) {
    const std::string stars = "Star 0  100 200 RRLYR  33.333  33.333 33.333        RA_DE=   19 25.46    42.78\r\n"
                              "Star 1  110 210 TYC3142-1  11.200  11.800 10.900\r\n"
                              "Star 2  120 220 TYC3142-2  12.000  12.500 11.600\r\n";
    const std::string header = "RESULT6.TXT    AnzahlselSterne= 3   30  -10C  V  X25  Atik_UT  Newton8";
    // Neighbouring pictures a magnitude apart; in colour the green, blue and red nets of each star.
    std::string result = header + "\r\n" + stars, colour = header + " COLOR_VBR\t\r\n" + stars;
    const std::string resultNight = result + "'2024-03-16T21:00:00 30000 40000 16000 E0 q1.fit\r\n"
                                             "'2024-03-16T21:10:00 35000 40000 16000 E0 q2.fit\r\n";
    const std::string colourNight =
        colour + "'2024-03-16T21:00:00 30000 40000 16000 E0 13000 18000 7000 16000 22000 9000 900 q1.fit\r\n"
                 "'2024-03-16T21:10:00 35000 40000 16000 E0 15000 18000 7000 19000 22000 9000 900 q2.fit\r\n";
    std::string jdMag = "JD var comp\n", muniwin = std::string("JD V s1 C s2 K1 s3\n") + kMuniwinLine2 + "\n";
    for (int i = 0; i < 24; ++i) {
        const bool faint = i % 2 == 0;
        result +=
            platform::format("'2024-03-15T21:%02d:00 %d 40000 16000 E0 p%d.fit\r\n", 2 * i, faint ? 20000 : 50000, i);
        colour += platform::format("'2024-03-15T21:%02d:00 %d 40000 16000 E0 %d 18000 7000 %d 22000 9000 900 "
                                   "p%d.fit\r\n",
                                   2 * i, faint ? 20000 : 50000, faint ? 9000 : 22000, faint ? 11000 : 27000, i);
        jdMag += platform::format("%.2f %.2f 11.0\n", 2459000.30 + 0.01 * i, 12.0 + i % 2 + 0.01 * i);
        muniwin += platform::format("%.2f %.2f 0.01 11.0 0.01 11.5 0.01\n", 2459000.30 + i / 12 + 0.01 * i,
                                    12.0 + i % 2 + 0.01 * i);
    }
    // The variable against the two comparison stars of the result files, in the channel of the catalogue
    // magnitudes given. V is calculated with the curve's catalogue values set below, which the added file's star
    // lines do not replace.
    const auto ensemble = [](double net, double c1, double c2, double m1, double m2) {
        return -2.5 * std::log10(net / (c1 + c2)) -
               2.5 * std::log10(std::pow(10.0, -0.4 * m1) + std::pow(10.0, -0.4 * m2));
    };
    const auto mono = [&](double net) { return ensemble(net, 40000, 16000, 11.0, 11.5); };
    const auto binned = [&](double g, double b, double r) {
        return (2 * ensemble(g, 40000, 16000, 11.0, 11.5) + ensemble(r, 22000, 9000, 10.9, 11.6) +
                ensemble(b, 18000, 7000, 11.8, 12.5)) /
               4;
    };
    struct Case {
        const char* name;
        int command, addCommand;
        std::vector<int> edits;
        std::string first, added;
        std::function<void(Reader&)> firstScript, addScript;
        std::vector<double> expected; // magnitudes of the added points
    };
    const auto columns = [](Reader& r) {
        r.host.answerDialog(144, {DialogStep::setText(1085, "0 1 2"), DialogStep::ok()});
    };
    const Case cases[] = {
        {"result file, pair means",
         kOpenResult,
         kOpenResultAdd,
         {kAverageTwoValues},
         result,
         resultNight,
         nullptr,
         nullptr,
         {mono(30000), mono(35000)}},
        {"binned colours, pair means",
         kOpenResult,
         kOpenResultAdd,
         {kBinningColours, kAverageTwoValues},
         colour,
         colourNight,
         nullptr,
         nullptr,
         {binned(30000, 13000, 16000), binned(35000, 15000, 19000)}},
        {"JD magnitudes, pair means",
         kOpenJDMag,
         kOpenJDMag,
         {kAverageTwoValues},
         jdMag,
         "JD var comp\n2459001.50 12.3 11.0\n2459001.60 12.5 11.1\n",
         columns,
         [columns](Reader& r) {
             r.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", platform::IDYES);
             columns(r);
         },
         {12.3, 12.4}},
        {"MUNIWIN, night means",
         kOpenMuniwin,
         kOpenMuniwin,
         {kAverageDay},
         muniwin,
         std::string("JD V s1 C s2 K1 s3\n") + kMuniwinLine2 +
             "\n2459002.50 12.3 0.01 11.0 0.01 11.5 0.01\n2459002.60 12.5 0.01 11.1 0.01 11.6 0.01\n",
         nullptr,
         [](Reader& r) { r.host.answerMessage("Add the data", "ADDITION", platform::IDYES); },
         {12.3, 12.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.write("CYG_V1500_a.txt", c.first)});
        if (c.firstScript) c.firstScript(orvane);
        orvane.run(c.command);
        ASSERT_EQ(v.m_nPoints, 24);
        for (const int edit : c.edits) orvane.run(edit);
        const int n = v.m_nPoints;
        ASSERT_GE(n, 2);
        const std::vector<float> means(v.m_fMag, v.m_fMag + n);
        // Catalogue magnitudes equal to the comparison stars' own: the added points keep the variable's.
        v.m_fCompMagV[1] = 11.0f;
        v.m_fCompMagV[2] = 11.5f;

        orvane.host.answerFileDialog({orvane.write("CYG_V1500_b.txt", c.added)});
        if (c.addScript) c.addScript(orvane);
        orvane.run(c.addCommand);
        ASSERT_EQ(v.m_nPoints, n + 2);
        for (int p = 0; p < n; ++p) EXPECT_FLOAT_EQ(v.m_fMag[p], means[static_cast<std::size_t>(p)]) << p;
        for (int k = 0; k < 2; ++k) EXPECT_NEAR(v.m_fMag[n + k], c.expected[static_cast<std::size_t>(k)], 1e-4) << k;
    }
}

// Differences to a comparison star and final magnitudes cannot share one curve: an AAVSO file is not added to
// MUNIWIN V-C differences (the whole curve would pass for standard magnitudes and go out to the AAVSO as such).
TEST(ReadersTogether, AnAavsoFileIsNotAddedToDifferencesToTheComparisonStar) {
    using import_test::ModelSnapshot;
    const std::string differences = std::string("JD V-C s1 V-K1 s2 C-K1 s3\n") + kMuniwinLine2 +
                                    "\n2459000.40 0.512 0.01 1.2 0.01 0.3 0.01\n"
                                    "2459000.41 0.520 0.01 1.2 0.01 0.3 0.01\n";
    const std::string extended = "#TYPE=EXTENDED\n#DELIM=,\n"
                                 "CYG V1500,2459000.5,12.0,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
                                 "CYG V1500,2459000.6,12.2,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n";
    for (int command : {kOpenAavsoExtended, kOpenAavsoFile}) {
        SCOPED_TRACE(command);
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.write("CYG_V1500.txt", differences)});
        orvane.run(kOpenMuniwin);
        ASSERT_EQ(v.m_nPoints, 2);
        ASSERT_EQ(v.m_bDiffMagnitudes, 1);
        const ModelSnapshot before(v);
        const std::size_t shown = orvane.messages().size();

        orvane.host.answerFileDialog({orvane.write("ext.txt", extended)});
        orvane.run(command);
        EXPECT_EQ(ModelSnapshot(v), before) << ModelSnapshot(v);
        EXPECT_EQ(v.m_bDiffMagnitudes, 1);
        import_test::Messages said = orvane.messagesFrom(shown);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].second, "ADD - Abbruch:");
        EXPECT_NE(said[0].first.find("Differenzhelligkeiten (V-C)"), std::string::npos) << said[0].first;

        platform::copyText(v.m_szFilter, sizeof v.m_szFilter, "TG");
        orvane.run(kBavAavsoLightCurve);
        said = orvane.messagesFrom(shown + 1);
        ASSERT_FALSE(said.empty());
        EXPECT_NE(said[0].first.find("Differenzen zum Vergleichsstern"), std::string::npos) << said[0].first;
    }
}

// One-colour and three-colour rows cannot share one curve (the one-colour rows have no B and R fluxes, and the
// colour mode is the curve's): "open result.txt ADD" of a file of the other colour mode is refused with the cause.
TEST(ReadersTogether, AResultFileOfTheOtherColourModeIsNotAdded) {
    using import_test::ModelSnapshot;
    const std::string mono = import_test::ResultFileText(20000);
    const std::string colour = "RESULT6.TXT    AnzahlselSterne= 3   30  -10C  V  X25  Atik_UT  Newton8 COLOR_VBR\t\r\n"
                               "Star 0  100 200 RRLYR  33.333  33.333 33.333        RA_DE=   19 25.46    42.78\r\n"
                               "Star 1  110 210 TYC3142-1  11.200  11.800 10.900\r\n"
                               "Star 2  120 220 TYC3142-2  12.000  12.500 11.600\r\n"
                               "'2024-03-16T21:00:00 20000  40000  16000  E0  9000  18000  7000  11000  22000  9000  "
                               "p1.fit\r\n"
                               "'2024-03-16T21:02:00 21000  40100  16100  E0  9100  18100  7100  11100  22100  9100  "
                               "p2.fit\r\n";
    struct Case {
        const char* name;
        const std::string &first, &added;
    };
    const Case cases[] = {{"colour behind one colour", mono, colour}, {"one colour behind colour", colour, mono}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.write("Result_a.txt", c.first)});
        orvane.run(kOpenResult);
        ASSERT_EQ(v.m_nPoints, 2);
        const int colours = v.m_bThreeColours;
        const ModelSnapshot before(v);
        const std::size_t shown = orvane.messages().size();

        orvane.host.answerFileDialog({orvane.write("Result_b.txt", c.added)});
        orvane.run(kOpenResultAdd);
        EXPECT_EQ(ModelSnapshot(v), before) << ModelSnapshot(v);
        EXPECT_EQ(v.m_bThreeColours, colours);
        for (int p = 0; p < v.m_nPoints; ++p) EXPECT_TRUE(std::isfinite(v.m_fMagB[p])) << p;
        const import_test::Messages said = orvane.messagesFrom(shown);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].second, "ADD - Abbruch:");
        EXPECT_NE(said[0].first.find("Farb"), std::string::npos) << said[0].first;
    }
}

// Two nights of result files read in either order: the start date drawn and the AAVSO light-curve file's name
// run from the earliest night to the latest, not from the night read first.
TEST(ReadersTogether, StartDateAndExportNameTakeTheEarliestNightInEitherReadingOrder) {
    std::string early = import_test::ResultFileText(21000);
    for (std::size_t at; (at = early.find("2024-03-15")) != std::string::npos;) early.replace(at, 10, "2024-03-10");
    const std::string late = import_test::ResultFileText(20000);
    for (const bool earlyFirst : {false, true}) {
        SCOPED_TRACE(earlyFirst ? "early night read first" : "early night added");
        Reader r;
        CPeriodView& v = r.view();
        r.host.answerFileDialog({r.write("Result_a.txt", earlyFirst ? early : late)});
        r.run(kOpenResult);
        r.host.answerFileDialog({r.write("Result_b.txt", earlyFirst ? late : early)});
        r.run(kOpenResultAdd);
        ASSERT_EQ(v.m_nPoints, 4);
        // A switched-off point (its time negative) of the later night counts by its time all the same.
        for (const bool lateOff : {false, true}) {
            SCOPED_TRACE(lateOff ? "a point of the later night switched off" : "all points on");
            if (lateOff) v.m_dJD[earlyFirst ? 2 : 0] *= -1;
            platform::RecordingCanvas canvas;
            v.prepareCanvas(canvas);
            v.OnDraw(canvas);
            const auto* start = canvas.findText("Start:");
            ASSERT_NE(start, nullptr);
            EXPECT_EQ(start->text, "Start: 10.3. 2024");
            const auto* axis = canvas.findText("Zeitachse");
            ASSERT_NE(axis, nullptr);
            EXPECT_EQ(axis->text, "Zeitachse  JD und UTC         Beginn: 2024-03-10   21:00");
            EXPECT_EQ(AavsoLightCurveFileName(v, "RRLYR"), "_20240310-20240315_RRLYR_.txt");
        }
    }
}

// Nights added out of time order (early, late, middle) are not sorted in, and a survey file may list its rows out
// of time order: with the whole curve shown, every shown point is active, so that the fit and the searches take
// them all.
TEST(ReadersTogether, EveryShownPointIsActiveAfterNightsReadOutOfTimeOrder) {
    const auto extended = [](const char* night) {
        return std::string("#TYPE=EXTENDED\n#DELIM=,\nRR_LYR,") + night +
               "5,12.0,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\nRR_LYR," + night +
               "6,12.2,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n";
    };
    const auto muniwin = [](const char* night) {
        return std::string("JD V-C s1 V-K1 s2\n") + kMuniwinLine2 + "\n" + night + "5 0.5 0.01 1.2 0.01\n" + night +
               "6 0.6 0.01 1.2 0.01\n";
    };
    const auto jdMag = [](const char* night) { // enough rows that the next file is offered for adding
        std::string rows = "JD var comp\n";
        for (int i = 0; i < 11; ++i) rows += platform::format("%s%02d 12.%d 11.0\n", night, 10 + i, i % 10);
        return rows;
    };
    const auto columns = [](Reader& r) {
        r.host.answerDialog(144, {DialogStep::setText(1085, "0 1 2"), DialogStep::ok()});
    };
    struct Case {
        const char* name;
        int command;
        std::vector<std::string> files; // read one after the other
        int points;                     // of all of them
        std::function<void(Reader&)> firstScript, addScript;
    };
    const char* nights[] = {"2459000.", "2459002.", "2459001."}; // early, late, middle
    const auto each = [&](const auto& text) {
        std::vector<std::string> files;
        for (const char* night : nights) files.push_back(text(night));
        return files;
    };
    const Case cases[] = {
        {"AAVSO Extended", kOpenAavsoExtended, each(extended), 6, nullptr, nullptr},
        {"AAVSO files", kOpenAavsoFile, each(extended), 6, nullptr, nullptr},
        {"MUNIWIN", kOpenMuniwin, each(muniwin), 6, nullptr,
         [](Reader& r) { r.host.answerMessage("Add the data", "ADDITION", platform::IDYES); }},
        {"JD magnitudes", kOpenJDMag, each(jdMag), 33, columns,
         [columns](Reader& r) {
             r.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", platform::IDYES);
             columns(r);
         }},
        {"Catalina rows out of time order",
         kOpenCss,
         {"MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n"
          "1109065026725,14.60,0.08,230.40905,-0.08564,53464.25,0\n"
          "1109065026725,14.65,0.07,230.40910,-0.08570,53466.5,0\n"
          "1109065026725,14.70,0.07,230.40910,-0.08570,53465.5,0\n"},
         3,
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        for (std::size_t f = 0; f < c.files.size(); ++f) {
            orvane.host.answerFileDialog(
                {orvane.write(platform::format("CYG_V1500_%c.txt", static_cast<int>('a' + f)), c.files[f])});
            const auto& script = f == 0 ? c.firstScript : c.addScript;
            if (script) script(orvane);
            orvane.run(c.command);
        }
        ASSERT_EQ(v.m_nPoints, c.points);
        ASSERT_EQ(v.m_nZoomLevel, 0);
        const CPeriodView::IndexRange active = v.ActiveRange();
        int shown = 0, inactive = 0;
        for (int i = 0; i < v.m_nPoints; ++i) {
            if (!(v.m_dJD[i] >= v.m_dJDmin && v.m_dJD[i] <= v.m_dJDmax)) continue;
            ++shown;
            if (!active.reversed && (i < active.first || i > active.last)) ++inactive;
        }
        EXPECT_EQ(shown, v.m_nPoints);
        EXPECT_EQ(inactive, 0);
        orvane.host.verifyDone();
    }
}

// A fresh curve with fewer stars than the curve before shows one of its own comparison stars, as in a window of its
// own: the one on show before (here comparison star 2 of a result file of three stars) lies beyond its stars.
TEST(ReadersTogether, AFreshCurveWithFewerStarsShowsOneOfItsOwnComparisonStars) {
    for (const ReaderCase& c : Cases()) {
        if (c.command == kOpenAavsoExtended) continue; // it appends to the loaded curve
        SCOPED_TRACE(c.name);
        Reader alone;
        ReadCase(alone, c);
        ASSERT_EQ(alone.view().m_nPoints, 2);

        Reader orvane;
        CPeriodView& v = orvane.view();
        OpenResultCurve(orvane);
        ASSERT_EQ(v.m_nStars, 3);
        v.m_iStar = 2;
        ReadCase(orvane, c);
        ASSERT_EQ(v.m_nPoints, 2);
        EXPECT_LT(v.m_iStar, std::max(v.m_nStars, 2)) << v.m_nStars << " star columns";
        if (v.m_nStars < 3) {
            EXPECT_EQ(v.m_iStar, alone.view().m_iStar); // comparison star 2 is none of the new curve's
        }
    }
}

// A file that gives no point, or whose reading the user ends at its first line, replaces nothing: the loaded
// curve keeps its points, name, title and the file "renew" reads, and a message naming the file says so.
TEST(ReadersTogether, AFileWithoutAPointLeavesTheLoadedCurve) {
    using import_test::ModelSnapshot;
    const char kLetter[] = "HJD Dear reader\nthis is a letter\nand no light curve\n";
    const auto columns = [](Reader& r) {
        r.host.answerDialog(144, {DialogStep::setText(1085, "0 1 2"), DialogStep::ok()});
    };
    const std::vector<ReaderCase> cases = {
        {"JD magnitudes, a letter", kOpenJDMag, "letter.txt", kLetter, columns},
        {"JD magnitudes, ended at the first line", kOpenJDMag, "jd.txt",
         "HJD var c1\n12 12.0 11.0\n2459000.52 12.1 11.0\n",
         [&](Reader& r) {
             columns(r);
             r.host.answerMessage("JD-Spalte ist nicht JD", "12 12.0 11.0", platform::IDYES);
         }},
        {"ASTAP, a letter", kOpenAstap, "CYG_V1500_letter.txt", kLetter, nullptr},
        {"CBA/PERANSO, header only", kOpenPhoranso, "cba.txt",
         "x\nPHOTOMETRIC CCD\nV1500 Cyg\nStar1: C1 ; V = 11.0\n JD (JD) V C1\n", nullptr},
        {"MUNIWIN, header only, not added", kOpenMuniwin, "CYG_V1500_b.txt",
         std::string("JD V s1 C s2 K1 s3\n") + kMuniwinLine2 + "\n",
         [](Reader& r) { r.host.answerMessage("Add the data", "ADDITION", platform::IDNO); }},
        {"AAVSO archive, a line filter matching nothing", kOpenAavsoDownload, "archive.csv",
         "JD,Magnitude,Uncertainty,Band\n2459000.6,12.2,0.1,V\n2459000.5,12.0,0.1,V\n",
         [](Reader& r) {
             r.view().m_bAskLineFilter = 1; // Shift and "+": the offered ",B," is taken
             r.host.answerDialog(144, {DialogStep::ok()});
         }},
        {"AAVSO archive, header only", kOpenAavsoDownload, "archive.csv", "JD,Magnitude,Uncertainty,Band\n", nullptr},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reader orvane;
        CPeriodView& v = orvane.view();
        OpenResultCurve(orvane);
        ASSERT_EQ(v.m_nPoints, 2);
        const ModelSnapshot before(v);
        const std::string path = v.m_szFilePath, title = v.m_pMainWnd->windowText();
        const std::size_t shown = orvane.messages().size();

        const std::string chosen = orvane.write(c.fileName, c.text);
        orvane.host.answerFileDialog({chosen});
        if (c.script) c.script(orvane);
        orvane.run(c.command);
        EXPECT_EQ(ModelSnapshot(v), before) << ModelSnapshot(v);
        EXPECT_EQ(std::string(v.m_szFilePath), path);
        EXPECT_EQ(v.m_pMainWnd->windowText(), title);
        const import_test::Messages said = orvane.messagesFrom(shown);
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back().second, chosen);
        EXPECT_NE(said.back().first.find("Lichtkurve bleibt"), std::string::npos) << said.back().first;
    }
}
