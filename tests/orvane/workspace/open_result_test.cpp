/*
 * Drives the result-file open, ADD and renew commands of a started window through a scripted host,
 * and checks which curve the view holds afterwards. ResultFileText builds a three-star, two-row
 * result file whose first net count tells files apart, and Opener wraps a window whose run routes
 * a command and expects it to be handled. Each test writes files into a scratch folder and queues
 * dialog or message answers on the host before running a command. It then compares view fields,
 * the recorded file dialogs and the messages shown. Many tests load one curve first and check that
 * a cancelled, refused or failed read leaves its points, sets, path and labels as they were.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orvane/app/command_ids.h"
#include "orvane/app/period_app.h"
#include "orvane/files/result_file.h"
#include "orvane/workspace/period_view.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

using namespace orvane;

using testing_support::ScratchFolder;
using testing_support::TestHost;

namespace {

using testing_support::Messages;

// A result file of two pictures; the first net count of the variable tells the files apart.
std::string ResultFileText(int firstNet, int hour = 21) {
    // The format takes hour and net count for the first row, then hour and net count plus 1000 for
    // the second. With firstNet 20000 the rows carry 20000 and 21000, which later tests read back
    // as m_dStarFlux[0][0] and [0][1]. The rows lie at minute 00 and 02 of the hour, two minutes
    // apart. Tests cut the text at its CRLF line ends.
    return platform::toCrLf(
        platform::format("RESULT6.TXT    AnzahlselSterne= 3   30  -10C  V  X25  Atik_UT  Newton8 [AnzahlselSterne "
                         "(3=1Var+2VerglSterne)  BelZeit  Temp  Filter Chart Kamera Teleskop]"
                         "\nStar 0  100 200 RRLYR  33.333  33.333 33.333        RA_DE=   19 25.46    42.78"
                         "\nStar 1  110 210 TYC3142-1  11.200  11.800 10.900"
                         "\nStar 2  120 220 TYC3142-2  12.000  12.500 11.600"
                         "\n'2024-03-15T%02d:00:00 %9d     40000     16000   E0  C:\\Bilder\\p1.fit"
                         "\n'2024-03-15T%02d:02:00 %9d     40100     16100   E0  C:\\Bilder\\p2.fit",
                         hour, firstNet, hour, firstNet + 1000));
}

// A started orvane with one light-curve window; every message is recorded and answered with OK.
struct Opener : testing_support::OrvaneWindow {
    explicit Opener(const std::string& commandLine = "") : OrvaneWindow(commandLine, true) {}
    // A command the app does not route fails the test without stopping it.
    void run(int command) { EXPECT_TRUE(app.routeCommand(command)); }
};

} // namespace

TEST(OpenResult, TheCommandLineFileServesTheFirstOpenOnly) {
    ScratchFolder files;
    const std::string path = files.write("Result_RRLYR.txt", ResultFileText(20000));
    const std::string other = files.write("Result_other.txt", ResultFileText(25000, 22));
    const std::string missing = files.path() + "Result_gone.txt";
    // Only the text of the note is used; each case pairs it with the command line itself as the
    // caption.
    const std::pair<std::string, std::string> note{
        "periode: CmdLine Create: \r\nHinweis: Der Pfad darf keine Leerzeichen enthalten", ""};
    struct Case {
        std::string commandLine;
        int firstOpen;
        int pointsAfterFirst;
        Messages firstMessages;
    };
    // Both result opens read the command-line file instead of asking; a missing file gives zero
    // points and a second message naming the path. The AAVSO open's points and messages are not
    // checked, but the command line must still be empty after it.
    const Case cases[] = {
        {" " + path + " ", kOpenResult, 2, {{note.first, " " + path + " "}}},
        {" " + path + " ", kOpenResultFile, 2, {{note.first, " " + path + " "}}},
        {" " + missing + " ", kOpenResult, 0, {{note.first, " " + missing + " "}, {"File existiert nicht", missing}}},
        {" " + path + " ", kOpenAavsoFile, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine + " " + std::to_string(c.firstOpen));
        Opener orvane(c.commandLine);
        CPeriodView& v = orvane.view();
        orvane.run(c.firstOpen);
        // Whichever command ran first, the global command line is emptied and no dialog was shown,
        // so the named file serves one open only.
        EXPECT_TRUE(g_strCmdLine.empty());
        EXPECT_TRUE(orvane.host.fileDialogs().empty());
        if (c.firstOpen != kOpenAavsoFile) {
            EXPECT_EQ(v.m_nPoints, c.pointsAfterFirst);
            EXPECT_EQ(orvane.messages(), c.firstMessages);
        }
        // Dialogs and messages recorded so far are dropped, so the counts below belong to the
        // second open alone.
        orvane.host.clearRecords();

        // Found or not, the next open asks for its file, and ADD works on what it read.
        orvane.host.answerFileDialog({other});
        orvane.run(kOpenResult);
        EXPECT_EQ(orvane.host.fileDialogs().size(), 1u);
        // other holds rows 25000 and 26000, so a first flux of 25000 proves the dialog file was
        // read and not the command-line file.
        EXPECT_EQ(v.m_nPoints, 2);
        EXPECT_EQ(v.m_dStarFlux[0][0], 25000);
        orvane.host.answerFileDialog({path});
        orvane.run(kOpenResultAdd);
        // ADD of path appends its two rows as a second data set: 2 + 2 = 4 points in 2 sets, with
        // no message.
        EXPECT_EQ(v.m_nPoints, 4);
        EXPECT_EQ(v.m_nDataSet, 2);
        EXPECT_EQ(orvane.messages(), Messages{});
    }
}

// A host that paints the window whenever a message box shows, as the desktop does behind the box.
class PaintingHost : public TestHost {
public:
    // Run before each message box is handed to the base host; left empty, nothing is painted.
    std::function<void()> onMessage;

protected:
    int showMessage(const platform::MessageRequest& request) override {
        if (onMessage) onMessage();
        return TestHost::showMessage(request);
    }
};

TEST(OpenResult, TheViewBehindTheCommandLineNoteShowsNoScanStart) {
    ScratchFolder files;
    const std::string path = files.write("Result_RRLYR.txt", ResultFileText(20000));
    PaintingHost host;
    host.setProgramFolder(files.path());
    host.allowUnscripted(true);
    CPeriodApp app(host);
    // The file is named before initInstance, so the open below reads it and shows the note during
    // which the view is painted.
    app.setCommandLine(" " + path + " ");
    ASSERT_TRUE(app.initInstance());
    CPeriodView& v = *static_cast<CPeriodView*>(app.activeView());
    std::vector<std::string> textsBehindNote;
    // Each message box draws the whole view onto a recording canvas and keeps every text drawn,
    // capturing what the window shows while the box is up.
    host.onMessage = [&] {
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.OnDraw(canvas);
        for (const auto* text : canvas.texts()) textsBehindNote.push_back(text->text);
    };
    EXPECT_TRUE(app.routeCommand(kOpenResult));
    // g_strCmdLine is global, so it is emptied here before any later test runs in the same
    // process.
    g_strCmdLine.clear();
    EXPECT_EQ(v.m_nPoints, 2);
    // At least one message must have painted the view, otherwise the loop below would check
    // nothing.
    ASSERT_FALSE(textsBehindNote.empty());
    // The search's start values (JD 246400000 down to 0) are no time of any curve.
    for (const std::string& text : textsBehindNote) EXPECT_EQ(text.find("400000"), std::string::npos) << text;
}

TEST(OpenResult, SeveralFilesOfOneDialogBecomeDataSetsOfAFreshCurve) {
    Opener orvane;
    CPeriodView& v = orvane.view();
    const std::string a = orvane.folder.write("data/Result_a.txt", ResultFileText(20000, 20));
    const std::string b = orvane.folder.write("data/Result_b.txt", ResultFileText(21000, 21));
    const std::string c = orvane.folder.write("data/Result_c.txt", ResultFileText(22000, 22));
    // The default folder is the scratch root while the files lie in data/; the dialog starts at
    // the root and the folder then follows the chosen files.
    v.m_strDefaultDir = orvane.folder.path();

    // Three files in one answer make a fresh curve of 2 points per file. Point p carries data set
    // p / 2, point 4 is the first row of c with 22000, and m_szFilePath ends on the last file.
    orvane.host.answerFileDialog({a, b, c});
    orvane.run(kOpenResult);
    ASSERT_EQ(orvane.host.fileDialogs().size(), 1u);
    const platform::FileDialogRequest& request = orvane.host.fileDialogs()[0];
    EXPECT_EQ(request.kind, platform::FileDialogRequest::Kind::OpenMultiple);
    EXPECT_EQ(request.defaultExtension, "txt");
    EXPECT_EQ(request.filter, "Result Files (Result*.txt)|*.txt||");
    EXPECT_EQ(request.initialFolder, orvane.folder.path());

    EXPECT_EQ(v.m_nPoints, 6);
    EXPECT_EQ(v.m_nDataSet, 3);
    for (int point = 0; point < 6; ++point) EXPECT_EQ(v.m_nPointDataSet[point], point / 2) << point;
    EXPECT_EQ(v.m_dStarFlux[0][4], 22000);
    EXPECT_EQ(v.m_strDataFile[0], a);
    EXPECT_EQ(v.m_strDataFile[2], c);
    EXPECT_STREQ(v.m_szFilePath, c.c_str());
    EXPECT_EQ(v.m_strDefaultDir, orvane.folder.path() + "data/");

    // The next fresh curve numbers its files from 0 again, and the extrema found on the one before are gone.
    v.m_nMinFound = v.m_nMinShown = 3;
    v.m_nMaxFound = v.m_nMaxShown = 2;
    orvane.host.answerFileDialog({b});
    orvane.run(kOpenResult);
    EXPECT_EQ(v.m_nPoints, 2);
    EXPECT_EQ(v.m_nDataSet, 1);
    EXPECT_EQ(v.m_nMinFound + v.m_nMinShown + v.m_nMaxFound + v.m_nMaxShown, 0);
    EXPECT_EQ(v.m_nPointDataSet[1], 0);
    // The second dialog starts in data/, where the first files were found.
    EXPECT_EQ(orvane.host.fileDialogs()[1].initialFolder, orvane.folder.path() + "data/");
    EXPECT_EQ(orvane.messages(), Messages{});
}

TEST(OpenResult, ACancelledDialogKeepsTheLoadedCurve) {
    for (int command : {kOpenResult, kOpenResultFile, kOpenResultAdd}) {
        SCOPED_TRACE(command);
        Opener orvane;
        CPeriodView& v = orvane.view();
        // A one-file curve with rows 20000 and 21000 is loaded and then switched to phase view, so
        // each command's effect on the view choice shows.
        orvane.host.answerFileDialog({orvane.folder.write("Result_a.txt", ResultFileText(20000))});
        orvane.run(kOpenResult);
        v.m_bPhaseView = 1;
        v.m_bLightCurveView = 0;
        // An empty answer is a cancelled dialog.
        orvane.host.answerFileDialog({});
        orvane.run(command);
        EXPECT_EQ(v.m_nPoints, 2);
        EXPECT_EQ(v.m_nDataSet, 1);
        EXPECT_EQ(v.m_dStarFlux[0][1], 21000);
        EXPECT_EQ(v.m_bPhaseView, command == kOpenResultAdd ? 0 : 1); // ADD switches to the light curve first
        EXPECT_EQ(orvane.messages(), Messages{});                     // a cancel is no error
    }
}

TEST(OpenResult, AChosenFileThatIsNoResultFileKeepsTheLoadedCurve) {
    // Another star's result file whose run stopped behind its star lines, and one whose rows are all error-marked.
    std::string otherStar = ResultFileText(30000, 22);
    otherStar.replace(otherStar.find("RRLYR"), 5, "SWCYG");
    // Adding 2 to the position of the CRLF before the first row keeps the header and all star
    // lines but no row.
    const std::string headerOnly = otherStar.substr(0, otherStar.find("\r\n'") + 2);
    std::string errorMarked = otherStar;
    // Every " E0 " row mark becomes " E1 ", one replacement per row until none is left.
    for (std::size_t at; (at = errorMarked.find(" E0 ")) != std::string::npos;) errorMarked.replace(at, 4, " E1 ");
    struct Case {
        const char* what;
        std::string content; // empty: the file is gone when it is read
        Messages said;
        bool eliminateErrors;
    };
    // Each case checks only its first expected message text. The AAVSO text and the bad star count
    // are refused by the reader, an empty content removes the file, and the last two cases end
    // with the same message.
    const Case cases[] = {
        {"AAVSO file",
         "#TYPE=EXTENDED\n#DELIM=,\nAR_HER,2459000.4,12.0,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n",
         {{"Datenfehler, möglicherweise altes Format", ""}},
         false},
        {"no star count",
         "RESULT6.TXT    AnzahlselSterne= x\n",
         {{"Die Zahl der Sterne im Dateikopf fehlt oder ist kleiner als 1", "Abbruch"}},
         false},
        {"gone", "", {{"File existiert nicht", ""}}, false},
        {"header without rows", headerOnly, {{"MW=1 gesetzt", ""}}, false},
        {"only error-marked rows, eliminated", errorMarked, {{"MW=1 gesetzt", ""}}, true},
    };
    // The file is chosen in the dialog, is the loaded one read again, or is named on the command line.
    enum class Road { Dialog, Renew, CommandLine };
    for (const Case& c : cases) {
        // Each case runs three ways: Result_b chosen in the dialog, renew of the loaded Result_a
        // overwritten in place, and Result_b named on the command line with no dialog answer.
        for (const Road road : {Road::Dialog, Road::Renew, Road::CommandLine}) {
            const bool renew = road == Road::Renew;
            SCOPED_TRACE(std::string(c.what) + (renew                       ? ", renew"
                                                : road == Road::CommandLine ? ", command line"
                                                                            : ", open"));
            Opener orvane;
            CPeriodView& v = orvane.view();
            v.m_bElimErrors = c.eliminateErrors ? 1 : 0;
            const std::string a = orvane.folder.write("Result_a.txt", ResultFileText(20000));
            orvane.host.answerFileDialog({a});
            orvane.run(kOpenResult);
            ASSERT_EQ(v.m_nPoints, 2);
            // Renew reads the loaded file, so its content is replaced; the other roads use a
            // second file, which the gone case never writes.
            const std::string chosen = renew ? a : orvane.folder.file("Result_b.txt");
            if (c.content.empty())
                std::remove(chosen.c_str());
            else
                orvane.folder.write(renew ? "Result_a.txt" : "Result_b.txt", c.content);
            // Messages of the first open are counted so only those of the read below are compared.
            const std::size_t before = orvane.messages().size();
            if (road == Road::Dialog) orvane.host.answerFileDialog({chosen});
            if (road == Road::CommandLine) g_strCmdLine = " " + chosen + " ";
            orvane.run(renew ? kRenew : kOpenResult);
            // The loaded curve must stand in full: two points, one set, second flux 21000, its
            // star name and the path of Result_a.
            EXPECT_EQ(v.m_nPoints, 2);
            EXPECT_EQ(v.m_nDataSet, 1);
            EXPECT_EQ(v.m_dStarFlux[0][1], 21000);
            EXPECT_EQ(v.m_strStarName, "RR LYR");
            EXPECT_STREQ(v.m_szStarNames[0], "RRLYR");
            EXPECT_STREQ(v.m_szFilePath, a.c_str());
            Messages said = orvane.messages();
            said.erase(said.begin(), said.begin() + static_cast<long>(before));
            if (road == Road::CommandLine && !said.empty()) said.erase(said.begin()); // the note on the file
            // Apart from the command-line note exactly one message remains; its text must match
            // the case's, and captions are not compared.
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0].first, c.said[0].first);
        }
    }
}

// A MUNIWIN file that is refused (of unknown layout, or of another kind than the loaded curve) leaves the path of the
// loaded curve: "renew" reads the loaded result file again.
TEST(OpenResult, RenewAfterARefusedMuniwinFileReadsTheLoadedFile) {
    const std::string line2 = "JD: geocentric, Filter: V, Aperture: 3\n";
    struct Case {
        const char* what;
        std::string text;
    };
    // Both texts are refused by the MUNIWIN open, so neither may change the curve or its path.
    const Case cases[] = {
        {"unknown layout", "foo bar\nnothing\n2459000.5 1 2 3 4\n"},
        {"instrumental behind a result file",
         "JD V s1 C s2 K1 s3\n" + line2 + "2459001.50 12.0 0.01 11.0 0.01 11.5 0.01\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opener orvane;
        CPeriodView& v = orvane.view();
        const std::string loaded = orvane.folder.write("Result_a.txt", ResultFileText(20000));
        orvane.host.answerFileDialog({loaded});
        orvane.run(kOpenResult);
        ASSERT_EQ(v.m_nPoints, 2);
        v.m_dJD[1] = -v.m_dJD[1]; // switched off: the file read again has it on
        orvane.host.answerFileDialog({orvane.folder.write("CYG_V1500_x.txt", c.text)});
        // Yes to the addition question means the refusal comes from the file and not from a
        // declined question.
        orvane.host.answerMessage("Add the data", "ADDITION", platform::IDYES);
        orvane.run(kOpenMuniwin);
        // After the refusal the points, the path and the second data-file slot are as before.
        EXPECT_EQ(v.m_nPoints, 2);
        EXPECT_STREQ(v.m_szFilePath, loaded.c_str());
        EXPECT_TRUE(v.m_strDataFile[1].empty());

        // Renew reads Result_a again; point 1 comes back with a positive JD, which shows the path
        // still names the loaded file.
        orvane.run(kRenew);
        EXPECT_EQ(v.m_nPoints, 2);
        EXPECT_GT(v.m_dJD[1], 0);
        orvane.host.verifyDone();
    }
}

TEST(OpenResult, AddNeedsALoadedCurve) {
    Opener orvane;
    // On a window without a curve, ADD refuses before any file dialog.
    orvane.run(kOpenResultAdd);
    EXPECT_TRUE(orvane.host.fileDialogs().empty());
    EXPECT_EQ(orvane.messages(), (Messages{{"es existiert noch keine Lichtkurve", "ADD - Abbruch:"}}));
}

TEST(OpenResult, RenewReadsTheEditedFileIntoAFreshCurve) {
    Opener orvane;
    CPeriodView& v = orvane.view();
    const std::string a = orvane.folder.write("Result_a.txt", ResultFileText(20000, 20));
    const std::string b = orvane.folder.write("Result_b.txt", ResultFileText(21000, 21));
    // Two files make a two-set curve of 4 points, and renew later reads only the last one, b.
    orvane.host.answerFileDialog({a, b});
    orvane.run(kOpenResult);
    ASSERT_EQ(v.m_nPoints, 4);

    // b is rewritten with 27000 so the renewed curve can be told from the first read.
    orvane.folder.write("Result_b.txt", ResultFileText(27000, 21));
    orvane.run(kRenew);
    // Renew builds a fresh curve from b alone: 2 points, one set, flux 27000, data file 0 is b,
    // m_bRenew back to 0 and no new file dialog.
    EXPECT_EQ(v.m_nPoints, 2);
    EXPECT_EQ(v.m_nDataSet, 1);
    EXPECT_EQ(v.m_dStarFlux[0][0], 27000);
    EXPECT_EQ(v.m_strDataFile[0], b);
    EXPECT_EQ(v.m_bRenew, 0);
    EXPECT_EQ(orvane.host.fileDialogs().size(), 1u);

    // A file that went away leaves the curve as it is.
    std::remove(b.c_str());
    orvane.run(kRenew);
    EXPECT_EQ(v.m_nPoints, 2);
    EXPECT_EQ(v.m_dStarFlux[0][0], 27000);
    // The missing-file message carries the path of b as its caption.
    EXPECT_EQ(orvane.messages(), (Messages{{"File existiert nicht", b}}));
}

TEST(OpenResult, AFreshCurveKeepsNoTimingOfTheCurveBefore) {
    ScratchFolder files;
    const std::string path = files.write("Result_RRLYR.txt", ResultFileText(20000));
    Opener orvane;
    CPeriodView& v = orvane.view();
    // Timings and extreme magnitudes are set before any curve is loaded; the fresh open must zero
    // each of them.
    v.m_dJDMaximum = v.m_dJDMinimum = 2460100.4;
    v.m_dJDMaximumHel = v.m_dJDMinimumHel = 2460100.403;
    v.m_fMaxMag[0] = 11.2f;
    v.m_fMinMag[2] = 12.4f;
    orvane.host.answerFileDialog({path});
    orvane.run(kOpenResult);
    ASSERT_EQ(v.m_nPoints, 2);
    EXPECT_EQ(v.m_dJDMaximum, 0);
    EXPECT_EQ(v.m_dJDMinimum, 0);
    EXPECT_EQ(v.m_dJDMaximumHel, 0);
    EXPECT_EQ(v.m_dJDMinimumHel, 0);
    EXPECT_EQ(v.m_fMaxMag[0], 0);
    EXPECT_EQ(v.m_fMinMag[2], 0);
}

// Night means made of one curve do not turn the next file's AAVSO report into night means.
TEST(OpenResult, ADayAverageBelongsToTheCurveItWasMadeOf) {
    ScratchFolder files;
    const std::string path = files.write("Result_RRLYR.txt", ResultFileText(20000));
    const std::string astap =
        files.write("CYG_V1500.csv", "Nr;Date;Time;Binning;a;b;c;d;Filter;e;f;HJD;Var;Comp;Check\n"
                                     "1;2024;12:00;2x2;a;b;c;d;V;e;f;2460000,5;11,2;0;12,5\n");
    // The second open is another result file or an ASTAP CSV; either must clear the day-average
    // flag set by kAverageDay on the first curve.
    for (const int next : {kOpenResult, kOpenAstap}) {
        SCOPED_TRACE(next);
        Opener orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({path});
        orvane.run(kOpenResult);
        orvane.run(kAverageDay);
        ASSERT_EQ(v.m_bDayAveraged, 1);
        orvane.host.answerFileDialog({next == kOpenResult ? path : astap});
        orvane.run(next);
        EXPECT_EQ(v.m_bDayAveraged, 0);
    }
}

TEST(OpenResult, AWindowTakesFiftyFilesAndRefusesTheNext) {
    Opener orvane;
    CPeriodView& v = orvane.view();
    const std::string path = orvane.folder.write("Result_a.txt", ResultFileText(20000));
    // The dialog offers kMaxDataFiles + 2 copies of one two-point file. The window keeps the first
    // kMaxDataFiles as sets and shows the too-many message once, not once per extra file.
    orvane.host.answerFileDialog(std::vector<std::string>(kMaxDataFiles + 2, path));
    orvane.run(kOpenResult);
    EXPECT_EQ(v.m_nDataSet, kMaxDataFiles);
    EXPECT_EQ(v.m_nPoints, 2 * kMaxDataFiles);
    EXPECT_EQ(v.m_nPointDataSet[2 * kMaxDataFiles - 1], kMaxDataFiles - 1);
    EXPECT_EQ(v.m_strDataFile[kMaxDataFiles - 1], path);
    EXPECT_EQ(orvane.messages(), (Messages{{kTooManyDataFilesText, kTooManyDataFilesCaption}}));

    // With the window full, one more file through open-result-file adds no point and shows exactly
    // one more message.
    orvane.host.answerFileDialog({path});
    orvane.run(kOpenResultFile);
    EXPECT_EQ(v.m_nPoints, 2 * kMaxDataFiles);
    EXPECT_EQ(orvane.messages().size(), 2u);
}

TEST(OpenResult, ARefusedAddLeavesTitleDataSetsAndPathAsTheyWere) {
    Opener orvane;
    CPeriodView& v = orvane.view();
    const std::string loaded = orvane.folder.write("Result_a.txt", ResultFileText(20000));
    const std::string noResult = orvane.folder.write("notes.txt", "just a note\r\nsecond line\r\n");
    // Three refused files: no result header, a header with star count 900 and no star lines, and
    // header and star lines without rows.
    const std::string badStars = orvane.folder.write(
        "Result_bad.txt", "RESULT6.TXT    AnzahlselSterne= 900   30  -10C  V  X25  Atik_UT  N8\r\n");
    const std::string noRows = ResultFileText(30000);
    const std::string headerOnly = orvane.folder.write("Result_head.txt", noRows.substr(0, noRows.find("\r\n'") + 2));
    orvane.host.answerFileDialog({loaded});
    orvane.run(kOpenResult);
    ASSERT_EQ(v.m_nPoints, 2);
    // Title and message count are taken after the first load. Each refused ADD must keep them,
    // along with the one data set, set 0 on both points, the path and the data-file slots, while
    // telling at least one new message.
    const std::string title = v.m_pMainWnd->windowText();
    std::size_t told = orvane.messages().size();

    for (const std::string& refused : {noResult, badStars, headerOnly}) {
        SCOPED_TRACE(refused);
        orvane.host.answerFileDialog({refused});
        orvane.run(kOpenResultAdd);
        EXPECT_EQ(v.m_pMainWnd->windowText(), title);
        EXPECT_EQ(v.m_nDataSet, 1);
        EXPECT_EQ(v.m_nPoints, 2);
        EXPECT_EQ(v.m_nPointDataSet[0] + v.m_nPointDataSet[1], 0);
        EXPECT_STREQ(v.m_szFilePath, loaded.c_str());
        EXPECT_EQ(v.m_strDataFile[0], loaded);
        EXPECT_TRUE(v.m_strDataFile[1].empty());
        EXPECT_GT(orvane.messages().size(), told); // the refusal is told
        told = orvane.messages().size();
    }
}

// Cancelled, or a file that is no AAVSO file: the loaded curve keeps its time base, the path that "renew" reads,
// and the date of its first point, so that the next magnitude calculation moves no point against the others.
TEST(OpenResult, AnAavsoOpenThatReadsNothingLeavesTheLoadedCurve) {
    // Both AAVSO commands are run once cancelled and once with a one-line file that is no AAVSO
    // file.
    for (int command : {kOpenAavsoExtended, kOpenAavsoFile}) {
        for (const bool cancel : {true, false}) {
            SCOPED_TRACE(std::to_string(command) + (cancel ? " cancelled" : " refused"));
            Opener orvane;
            CPeriodView& v = orvane.view();
            const std::string loaded = orvane.folder.write("Result_a.txt", ResultFileText(20000));
            orvane.host.answerFileDialog({loaded});
            orvane.run(kOpenResult);
            // m_nHJD is set to 1 to see that the failed open does not touch the time base.
            v.m_nHJD = 1;
            orvane.host.answerFileDialog(cancel ? std::vector<std::string>{}
                                                : std::vector<std::string>{orvane.folder.write("notes.txt", "a\n")});
            orvane.run(command);
            EXPECT_EQ(v.m_nHJD, 1);
            EXPECT_EQ(v.m_nDataSet, 1);
            EXPECT_STREQ(v.m_szFilePath, loaded.c_str());
            EXPECT_TRUE(v.m_strDataFile[1].empty());

            // Whatever m_fTimeDiff shifts, both points must move alike: their spacing stays the
            // two minutes between the rows, 2 / 1440 day, within 1e-6.
            v.m_nHJD = 0;
            v.m_fTimeDiff = 1.0f;
            orvane.run(kMagCalculation);
            EXPECT_NEAR(v.m_dJD[1] - v.m_dJD[0], 2.0 / 1440, 1e-6);
        }
    }
}

// A result-file read that is cancelled or refused leaves the loaded curve with every label it had: the program
// its data came from (which the AAVSO files name as their software), its status mark, star name and title.
TEST(OpenResult, ACancelledOrRefusedReadKeepsTheLabelsOfTheLoadedCurve) {
    enum class Dialog { None, Cancelled, NoResultFile }; // None: the command is refused before its dialog
    struct Case {
        const char* what;
        int open;         // the command that loads the curve
        const char* file; // and its file
        std::string text; //
        int read;         // the result-file command then
        Dialog dialog;    // what its dialog gives
    };
    const std::string aavso =
        "#TYPE=EXTENDED\n#DELIM=,\nRR_LYR,2459000.5,12.0,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
        "RR_LYR,2459000.6,12.2,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n";
    const std::string jdMag = "JD var comp\n2459000.5 12.0 11.0\n2459000.6 12.2 11.0\n";
    const Case cases[] = {
        {"AAVSO curve, renew", kOpenAavsoExtended, "ext.txt", aavso, kRenew, Dialog::None},
        {"JD mag curve, ADD", kOpenJDMag, "jdmag.txt", jdMag, kOpenResultAdd, Dialog::None},
        {"result curve, ADD cancelled", kOpenResult, "Result_a.txt", ResultFileText(20000), kOpenResultAdd,
         Dialog::Cancelled},
        {"result curve, ADD of no result file", kOpenResult, "Result_a.txt", ResultFileText(20000), kOpenResultAdd,
         Dialog::NoResultFile},
        {"JD mag curve, open without reset", kOpenJDMag, "jdmag.txt", jdMag, kOpenResultFile, Dialog::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opener orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.folder.write(c.file, c.text)});
        // The JD-mag open asks a dialog first, answered by typing into one field and pressing OK.
        if (c.open == kOpenJDMag)
            orvane.host.answerDialog(144, {platform::DialogStep::setText(1085, "0 1 2"), platform::DialogStep::ok()});
        orvane.run(c.open);
        ASSERT_EQ(v.m_nPoints, 2);
        // A JD-magnitude file names no program; a result file read too early would name its own.
        ASSERT_EQ(v.m_strSourceProgram, c.open == kOpenResult ? "Brelmo" : c.open == kOpenJDMag ? "" : "AAVSO");
        // The labels are taken after the load; the later read, whether refused before its dialog,
        // cancelled or given a non-result file, must leave all four.
        const std::string source = v.m_strSourceProgram, mark = v.m_strStatusMark, star = v.m_strStarName,
                          title = v.m_pMainWnd->windowText();

        // Only cases with a dialog queue an answer: a note file for a file that is no result file,
        // an empty list for cancel.
        if (c.dialog != Dialog::None)
            orvane.host.answerFileDialog(c.dialog == Dialog::NoResultFile
                                             ? std::vector<std::string>{orvane.folder.write("notes.txt", "a note\n")}
                                             : std::vector<std::string>{});
        orvane.run(c.read);
        EXPECT_EQ(v.m_nPoints, 2);
        EXPECT_EQ(v.m_strSourceProgram, source);
        EXPECT_EQ(v.m_strStatusMark, mark);
        EXPECT_EQ(v.m_strStarName, star);
        EXPECT_EQ(v.m_pMainWnd->windowText(), title);
    }
}
