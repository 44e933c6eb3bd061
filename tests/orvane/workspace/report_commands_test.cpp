/*
 * Drives the BAV report and column export commands through the app's command routing, against a
 * test host that records message boxes, launched processes, beeps and file dialogs and takes
 * scripted answers in advance. The Reports fixture gives the view a two-point curve of HER AR and
 * sets the default folder to a data subfolder, so each written file can be found by name. Every
 * answer must be queued before the command that asks for it. Results are checked by reading the
 * files written and the host's records.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvane/app/command_ids.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"

using namespace orvane;
using testing_support::OrvaneWindow;

namespace {

using Message = std::pair<std::string, std::string>;

// Clearing the records after all setup leaves messages, processes and beeps empty when each test
// begins.
struct Reports : OrvaneWindow {
    CPeriodView& v = view();
    Reports() : OrvaneWindow("", true) {
        v.m_strStarName = "HER AR";
        v.m_nInfoMode = 0;
        v.m_nPoints = 2;
        v.m_nStars = 2;
        v.m_dJD[0] = 2460100.5;
        v.m_dJD[1] = 2460100.7;
        v.m_fMag[0] = 11.0f;
        v.m_fMag[1] = 11.5f;
        v.m_dJDmin = 2460100.6;
        platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "AB");
        platform::copyText(v.m_szBavCode2, sizeof v.m_szBavCode2, "C");
        platform::copyText(v.m_szFilter, sizeof v.m_szFilter, "V");
        v.m_strDefaultDir = folder.path() + "data/Result_x.txt";
        // The keep file makes the data folder exist, since the reports are written into the folder
        // of m_strDefaultDir.
        folder.write("data/keep", "");
        host.setCurrentFolder(folder.path());
        host.clearRecords();
    }
    // Full path of a file in the fixture's data folder.
    std::string data(const std::string& name) const { return folder.path() + "data/" + name; }
};

} // namespace

TEST(BavReportCommand, NewThenAddAppendsToTheSameFile) {
    Reports r;
    ASSERT_TRUE(r.app.routeCommand(kBavReport));
    // The expected name turns the blank of HER AR into _ and ends with both BAV code parts, AB
    // then C.
    const std::string path = r.data("HER_AR_60101_ABC_report.txt");
    EXPECT_EQ(std::string(r.v.m_szReportFile), path);
    const std::string once = platform::readWholeFile(path).value_or("");
    EXPECT_EQ(once.rfind("Report-Datei HER AR\r\n", 0), 0u);
    // The new report is opened in an outside program, with its path as the last argument.
    EXPECT_EQ(r.host.processes().back().arguments.back(), path);
    EXPECT_EQ(r.host.beeps().back(), (platform::ScriptHost::Beep{1000, 100}));
    // ADD writes the same block again at the end of the file named in m_szReportFile, so the file
    // then holds it twice.
    ASSERT_TRUE(r.app.routeCommand(kBavReportAdd));
    EXPECT_EQ(platform::readWholeFile(path).value_or(""), once + once);
    // A new report replaces the file, once the user agrees.
    r.host.answerMessage("Die Datei gibt es schon", "Datei ersetzen?", platform::IDYES);
    // The file exists by now, so the question is answered Yes in advance; the result holds the
    // block only once.
    ASSERT_TRUE(r.app.routeCommand(kBavReport));
    EXPECT_EQ(platform::readWholeFile(path).value_or(""), once);
}

TEST(BavReportCommand, RefusalsWriteNothing) {
    // Each refusal is one message box, checked by its title and, unless the table's text is empty,
    // by its text.
    struct Case {
        const char* what;
        void (*prepare)(Reports&);
        int command;
        Message message;
    };
    const Case cases[] = {
        {"ADD first", [](Reports&) {}, kBavReportAdd, {"Noch keine Report-Datei: zuerst BAV Report", "Abbruch:"}},
        {"41 characters",
         [](Reports& r) { r.v.m_strStarName = "HER " + std::string(37, 'x'); },
         kBavReport,
         {"HER " + std::string(37, 'x'), "BAV Abbruch: Name darf höchstens 40 Zeichen lang sein"}},
        {"one word, info mode",
         [](Reports& r) {
             // A one-word name gives a box only in info mode; below, the same name without info
             // mode ends silently.
             r.v.m_strStarName = "HERAR";
             r.v.m_nInfoMode = 1;
         },
         kBavReport,
         {"Name muss _ oder Space enthalten", "Abbruch:"}},
        {"brace in the folder",
         [](Reports& r) { r.v.m_strDefaultDir = r.folder.path() + "da{ta/Result_x.txt"; },
         kBavReport,
         {"Sonderzeichen  #%&<>/{}|  im Sternnamen sind nicht erlaubt", "Abbruch"}},
        {"unwritable folder",
         [](Reports& r) { r.v.m_strDefaultDir = r.folder.path() + "missing/Result_x.txt"; },
         kBavReport,
         {"", "Fehler: File konnte nicht geöffnet werden"}},
    };
    for (const Case& c : cases) {
        Reports r;
        c.prepare(r);
        ASSERT_TRUE(r.app.routeCommand(c.command));
        // One message, no report name, no process and no report file in data/ show that the
        // command stopped before writing.
        ASSERT_EQ(r.messages().size(), 1u) << c.what;
        if (!c.message.first.empty()) {
            EXPECT_EQ(r.messages()[0].first, c.message.first) << c.what;
        }
        EXPECT_EQ(r.messages()[0].second, c.message.second) << c.what;
        EXPECT_EQ(r.v.m_szReportFile[0], '\0') << c.what;
        EXPECT_TRUE(r.host.processes().empty()) << c.what;
        EXPECT_EQ(platform::findFiles(r.folder.path() + "data/", "*report*").size(), 0u) << c.what;
    }
    // Exactly 40 characters pass; one word without info mode ends silently.
    Reports r;
    // HER plus 36 x is exactly 40 characters, so the report is written without a message.
    r.v.m_strStarName = "HER " + std::string(36, 'x');
    ASSERT_TRUE(r.app.routeCommand(kBavReport));
    EXPECT_TRUE(r.messages().empty());
    EXPECT_NE(r.v.m_szReportFile[0], '\0');
    Reports silent;
    silent.v.m_strStarName = "HERAR";
    ASSERT_TRUE(silent.app.routeCommand(kBavReport));
    EXPECT_TRUE(silent.messages().empty());
}

// The three exports share one fixture, so later steps see what earlier ones left behind: the
// cleaned points and the HJD mark.
TEST(ColumnExportCommands, WriteShowAndAsk) {
    Reports r;
    // ETD cleans the data first: a switched-off point leaves the curve and the file.
    r.v.m_nPoints = 3;
    r.v.m_dJD[2] = r.v.m_dJD[1];
    r.v.m_fMag[2] = r.v.m_fMag[1];
    // A negative JD marks a switched-off point; the export drops it and moves the third point
    // down, leaving two.
    r.v.m_dJD[1] = -2460100.6;
    // Both rows show 0.0200 in the third column, the value put in m_fStarSigma[1].
    r.v.m_fStarSigma[1] = 0.02f;
    ASSERT_TRUE(r.app.routeCommand(kExportJDMag));
    EXPECT_EQ(r.v.m_nPoints, 2);
    EXPECT_EQ(platform::readWholeFile(r.data("ETD-Report-HER_AR.txt")).value_or(""),
              "2460100.50000   11.0000   0.0200\r\n2460100.70000   11.5000   0.0200\r\n");

    // HADS: Yes to the question ends the command; No marks the data heliocentric for good.
    r.host.answerMessage("Es wurde nicht erkannt", "HDAS-Report Warnung", platform::IDYES);
    ASSERT_TRUE(r.app.routeCommand(kHadsReport));
    EXPECT_FALSE(platform::fileExists(r.data("HADS-Report-HERAR.txt")));
    // No sets m_nHJD to 1, which answers the question for every later HADS run as well.
    r.host.answerMessage("Es wurde nicht erkannt", "HDAS-Report Warnung", platform::IDNO);
    ASSERT_TRUE(r.app.routeCommand(kHadsReport));
    EXPECT_EQ(r.v.m_nHJD, 1);
    EXPECT_NE(
        platform::readWholeFile(r.data("HADS-Report-HERAR.txt")).value_or("").find("\r\n2460100.70000   11.5000\r\n"),
        std::string::npos);
    // With m_nHJD now 1, a third run asks nothing, so the message count stays the same.
    const std::size_t asked = r.messages().size();
    ASSERT_TRUE(r.app.routeCommand(kHadsReport));
    EXPECT_EQ(r.messages().size(), asked);

    // LiKu2: the information box in info mode, the file in the current folder, shown.
    r.v.m_nInfoMode = 1;
    // With m_nInfoMode 1, LiKu2 first shows an information box, answered OK here.
    r.host.answerMessage("Diese Datei ist für das Programm LiKu2 bestimmt.", "LiKu2-Report", platform::IDOK);
    ASSERT_TRUE(r.app.routeCommand(kLiku2Report));
    // The cleaning of the ETD export has set the JD range to the points kept.
    const std::string liku2 = r.folder.path() + "LiKu2-Report-HER_AR_2460100.50_AB_V.txt";
    EXPECT_EQ(platform::readWholeFile(liku2).value_or(""),
              "2460100.50000  11.0000  10\r\n2460100.70000  11.5000  10\r\n");
    // The LiKu2 file is opened like the BAV report.
    EXPECT_EQ(r.host.processes().back().arguments.back(), liku2);
}

// The catalogue B and R magnitudes a one-colour result file gives reach the report as the file gave them.
TEST(BavReportCommand, ListsTheCatalogueMagnitudesOfTheResultFile) {
    // Each star row of the result file gives three catalogue magnitudes; Star 0 is the variable.
    OrvaneWindow orvane("", true);
    const std::string path = orvane.folder.write(
        "Result_SynEA.txt",
        platform::toCrLf("RESULT6.TXT    AnzahlselSterne= 3   60  -15C  V  X27312  Atik383L_UT  Newton200 [legend]"
                         "\nStar 0  812 604 Cyg_SynEA  33.333  33.333 33.333        RA_DE=   20 41.50    38.20"
                         "\nStar 1  655 820 TYC3161-1  11.200  11.850 10.800"
                         "\nStar 2  1040 455 TYC3161-2  11.900  12.600 11.450"
                         "\n'2024-08-10T21:00:00     60034     79063     41672  E0  p1.fit"
                         "\n'2024-08-10T21:03:00     60007     77702     41530  E0  p2.fit"));
    // The open dialog is answered with the written file before kOpenResult asks for it.
    orvane.host.answerFileDialog({path});
    ASSERT_TRUE(orvane.app.routeCommand(kOpenResult));
    ASSERT_TRUE(orvane.app.routeCommand(kBavReport));
    const std::string report = platform::readWholeFile(orvane.view().m_szReportFile).value_or("");
    // Star 1's three catalogue values reach the report in the file's order, tagged (V,B,R); Star
    // 2's second value, 12.600, appears as Katalog_B.
    EXPECT_NE(report.find("\r\n TYC3161-1  11.200  11.850  10.800   (V,B,R)"), std::string::npos) << report;
    EXPECT_NE(report.find("Katalog_B=12.600"), std::string::npos) << report;
}

// A MUNIWIN file that names no time base: the report heads its points with the base the user gives; Abbrechen
// writes nothing.
TEST(BavReportCommand, DataWithoutTimeBaseAskWhichItIs) {
    // answer is the reply to the time-base question, hjd the m_nHJD expected afterwards.
    struct Case {
        int answer;
        const char* head; // the points' head line; none when nothing is written
        int hjd;
    };
    const Case cases[] = {{platform::IDYES, "\r\n#HJD              mags ", 1},
                          {platform::IDNO, "\r\n#JD               mags ", 0},
                          {platform::IDCANCEL, "", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        OrvaneWindow orvane("", true);
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog(
            {orvane.folder.write("CYG_V1500_a.txt", "JD V s1 C s2 K1 s3\nFilter: V, Aperture: 3\n"
                                                    "2459000.5 12.5 0.01 11.2 0.01 11.9 0.01\n"
                                                    "2459000.6 12.6 0.01 11.2 0.01 11.9 0.01\n")});
        ASSERT_TRUE(orvane.app.routeCommand(kOpenMuniwin));
        // -1 after opening records that the file named no time base, which is what makes the
        // report ask.
        ASSERT_EQ(v.m_nHJD, -1);
        v.m_strDefaultDir = orvane.folder.path() + "reports/any.txt";
        // The keep file makes the folder exist and, lacking .txt, is not counted among the report
        // files.
        orvane.folder.write("reports/keep", "");
        orvane.host.answerMessage("Es wurde kein Hinweis auf JD oder HJD gefunden", "Sind die Daten HJD?", c.answer);
        ASSERT_TRUE(orvane.app.routeCommand(kBavReport));
        // Yes gives 1 and No gives 0; Abbrechen leaves -1.
        EXPECT_EQ(v.m_nHJD, c.hjd);
        const std::vector<std::string> files = platform::findFiles(orvane.folder.path() + "reports/", "*.txt");
        // An empty head marks the Abbrechen case, where no file may exist.
        if (c.head[0] == '\0') {
            EXPECT_TRUE(files.empty()) << "Abbrechen writes nothing";
            continue;
        }
        ASSERT_EQ(files.size(), 1u);
        const std::string text = platform::readWholeFile(orvane.folder.path() + "reports/" + files[0]).value_or("");
        EXPECT_NE(text.find(c.head), std::string::npos) << text;
    }
}

// Bands taken at their own times: a point holds no magnitude in the other bands, nor its comparison stars. The
// report writes "na" there and for B-R, never the 99.9 that marks the missing value; a point without any
// magnitude shown is left out.
TEST(BavReportCommand, MissingBandsAreNoMagnitudes) {
    struct Case {
        bool threeColours;
        std::vector<std::string> rows; // the point rows as they begin
    };
    // In three colours each point keeps its time and shows na for the bands it lacks; in one
    // colour the B-only point at .41 is left out.
    const Case cases[] = {
        {true,
         {"\r\n2459000.400000   12.000     na     na  (G,B,R)  B-R=    na   instr_mag",
          "\r\n2459000.410000      na  12.500     na  (G,B,R)  B-R=    na   instr_mag",
          "\r\n2459000.420000   12.100  12.600     na  (G,B,R)  B-R=    na   instr_mag"}},
        {false,
         {"\r\n2459000.400000   12.0000  \r\n", "\r\n2459000.420000   12.1000  \r\n", "\r\n     na      na \r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threeColours);
        OrvaneWindow orvane("", true);
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog(
            {orvane.folder.write("bands.txt", "#TYPE=EXTENDED\n#DELIM=,\n#DATE=HJD\n"
                                              "AR_HER,2459000.40,12.0,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
                                              "AR_HER,2459000.41,12.5,0.01,B,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
                                              "AR_HER,2459000.42,12.1,0.01,V,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
                                              "AR_HER,2459000.42,12.6,0.01,B,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n")});
        // Four rows make three points: the V and B rows at 2459000.42 share one point, the other
        // two stand alone.
        ASSERT_TRUE(orvane.app.routeCommand(kOpenAavsoExtended));
        ASSERT_EQ(v.m_nPoints, 3);
        // The flag is set after loading, so both cases report the same three points.
        v.m_bThreeColours = c.threeColours ? 1 : 0;
        v.m_strDefaultDir = orvane.folder.path() + "reports/any.txt";
        orvane.folder.write("reports/keep", "");
        ASSERT_TRUE(orvane.app.routeCommand(kBavReport));
        const std::string report = platform::readWholeFile(v.m_szReportFile).value_or("");
        // Only the text from the points' head onward is searched, so the header cannot match a row
        // or 99.9.
        const std::string points = report.substr(report.find("mags "));
        for (const std::string& row : c.rows) EXPECT_NE(points.find(row), std::string::npos) << row << points;
        EXPECT_EQ(points.find("99.9"), std::string::npos) << points;
        // The B-only point at .41 appears only in the three-colour report.
        EXPECT_EQ(points.find("2459000.41") != std::string::npos, c.threeColours);
    }
}
