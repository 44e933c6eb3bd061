/*
 * Tests the light-curve window's starting model, how much memory opening windows touches, and how
 * the window reads, corrects and writes back the settings file orvane22.ini in the program folder.
 * They also cover help mode, starting outside programs, the clipboard and FindNoCase. Each test
 * builds a ScratchFolder, points a TestHost at it, and starts a CPeriodApp through the Orvane
 * helper, whose constructor runs initInstance so one window exists from the start. Settings are
 * read when a window is created and written when it closes, whether through closeFrame, closeAll
 * or the Orvane leaving its scope. That is why tests that check the file read it only after a
 * block ends. Messages, dialogs and process outcomes the code will meet are scripted on the host
 * before the call that triggers them.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>

#include "orvane/app/command_ids.h"
#include "orvane/app/period_app.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/mapped_pages.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

using namespace orvane;

using testing_support::ScratchFolder;
using testing_support::TestHost;

namespace {

// A started orvane with its one light-curve window, the program folder in a scratch folder.
struct Orvane {
    // host is declared before app, so it is built first and app receives a finished host; swapping
    // the two fields would hand app an unconstructed host. The program folder is set before
    // initInstance because the window reads its settings from that folder while it is created.
    explicit Orvane(const std::string& programFolder) : app(host) {
        host.setProgramFolder(programFolder);
        EXPECT_TRUE(app.initInstance());
    }
    // The cast holds only while the active view is a light-curve window. After newDocument the new
    // window is the active one, so this reaches that window's model.
    CPeriodView& view() { return *static_cast<CPeriodView*>(app.activeView()); }

    TestHost host;
    CPeriodApp app;
};

} // namespace

TEST(LightCurveModel, ANewWindowHoldsNoPointsAndTheDefaults) {
    ScratchFolder folder;
    Orvane orvane(folder.path());
    CPeriodView& v = orvane.view();
    EXPECT_EQ(v.m_nPoints, 0);
    // Every time slot starts at 1.0, not zero, from the first to the last.
    EXPECT_EQ(v.m_dJD[0], 1.0);
    EXPECT_EQ(v.m_dJD[kMaxPoints - 1], 1.0); // below 1000: a cleaning would drop every point
    // Minimum and maximum time are equal, so a new window has an empty time range.
    EXPECT_EQ(v.m_dJDmin, 2458000.0);
    EXPECT_EQ(v.m_dJDmax, 2458000.0);
    EXPECT_EQ(v.m_fMagMin, 17.0f);
    EXPECT_EQ(v.m_fMagMax, -1.0f);
    // Column 0 is never taken as the comparison star.
    EXPECT_EQ(v.m_iStar, 1); // the current comparison star is column 1, not 0
    EXPECT_EQ(v.m_bLightCurveView, 1);
    EXPECT_EQ(v.m_nHJD, 0);
    EXPECT_EQ(v.m_dPeriod, 1.0);
    EXPECT_EQ(v.m_dGcvsPeriod, 1.0);
    EXPECT_EQ(v.m_fFileTimeDiff, 99.0f);
    EXPECT_EQ(v.setSommerzeit, 2);
    EXPECT_EQ(v.m_nFourierOrder, 3);
    EXPECT_EQ(v.m_nSmoothHalf, 24);
    EXPECT_FLOAT_EQ(v.m_fErrMax, 0.0034722f);
    EXPECT_EQ(v.m_fTrans[3], 1.0f);
    EXPECT_EQ(v.m_fTrans[5], 0.0f);
    // Entry 9 has a name of its own and entry 10 is empty, so only entries up to 9 receive default
    // names.
    EXPECT_STREQ(v.m_szStarNames[9], "Vergleichsstern");
    EXPECT_STREQ(v.m_szStarNames[10], "");
    EXPECT_EQ(v.m_strStarName, "STB SternName");
    EXPECT_EQ(v.m_strStatusMark, "----  ");
    EXPECT_STREQ(v.m_szPngName, "STB_SN_JD_KZ.png");
    EXPECT_STREQ(v.m_szChart, "na");
    EXPECT_STREQ(v.m_szCheckStar, "na");
    EXPECT_STREQ(v.m_szAperture, "na."); // no settings file
    EXPECT_EQ(v.m_nExtremaMin, 1);       // minima are timed by default
    EXPECT_EQ(v.m_nInfoMode, 1);
    // The window's main-window pointer is the application's main frame.
    EXPECT_EQ(v.m_pMainWnd, orvane.app.mainFrame());
    // Members no default names stay zero, the large arrays included.
    EXPECT_EQ(v.m_fStarMag[199][kMaxPoints - 1], 0.0f);
    EXPECT_EQ(v.m_dStarFluxR[100][12345], 0.0);
    // These members get no value from the defaults or from an empty settings folder.
    EXPECT_EQ(v.m_nSelCamera, 0);
    EXPECT_EQ(v.m_dPeriodFromSaved, 0.0);
    EXPECT_EQ(v.m_szOCType2[49999][0], '\0');
    EXPECT_EQ(v.m_fpData, nullptr);
}

// Pages this process has touched for the first time so far.
long MinorPageFaults() {
    // Zero-initialised so that a failed getrusage leaves the count at 0 rather than at garbage.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_minflt counts minor page faults, which includes the first touch of each freshly mapped
    // zero page.
    return usage.ru_minflt;
}

TEST(LightCurveModel, WindowsOpenAndCloseWithoutTouchingTheirModels) {
    ScratchFolder folder;
    Orvane orvane(folder.path());
    const long faultsBefore = MinorPageFaults();
    for (int i = 0; i < 4; ++i) {
        platform::ChildFrame* frame = orvane.app.newDocument();
        ASSERT_NE(frame, nullptr);
        auto& view = *static_cast<CPeriodView*>(frame->view());
        // Each window gets its own model: the value a closed window wrote never shows up in the
        // next new window.
        EXPECT_EQ(view.m_dJD[100], 1.0);
        // This write touches one page of the new model, so it adds only a few faults to the count.
        view.m_dJD[100] = 2460000.5;
        // The new window is the active one, so orvane.view() sees the write made through the
        // frame.
        EXPECT_EQ(orvane.view().m_dJD[100], 2460000.5);
        orvane.app.closeFrame(*frame);
    }
    // Creating a window must not touch the whole model (about 120,000 pages): four windows together stay below
    // two models' worth of first touches.
    EXPECT_LT(MinorPageFaults() - faultsBefore, 2 * 120000);
    // After the extra windows close, the first window is active again and its slot was never
    // written.
    EXPECT_EQ(orvane.view().m_dJD[100], 1.0);
}

TEST(LightCurveModel, ClosingAWindowClosesItsOpenDataFile) {
    ScratchFolder folder;
    Orvane orvane(folder.path());
    // folder.write returns the full path of the file it created, so fopen opens that file.
    std::FILE* file = std::fopen(folder.write("data.txt", "x").c_str(), "r");
    ASSERT_NE(file, nullptr);
    int descriptor = fileno(file);
    // The open file now belongs to the window, which has to close it when it closes.
    orvane.view().m_fpData = file;
    orvane.app.closeAll();
    // F_GETFD on a descriptor that is no longer open returns -1.
    EXPECT_EQ(fcntl(descriptor, F_GETFD), -1);
}

TEST(LightCurveModel, AWindowWhoseConstructionThrowsGivesItsBlockBack) {
    struct ThrowingView : CPeriodView {
        // The base constructor has already run and built the whole model when this throws.
        explicit ThrowingView(platform::Host& host) : CPeriodView(host) { throw std::runtime_error("refused"); }
    };
    // The same size guarantees that the block the failing new takes is as large as a real model.
    static_assert(sizeof(ThrowingView) == sizeof(CPeriodView));
    ScratchFolder folder;
    TestHost host;
    host.setProgramFolder(folder.path());
    // Counted before the allocation, so only what the failed construction leaves mapped is
    // measured.
    const long before = testing_support::MappedPages();
    // A zero count would make the comparison below meaningless.
    ASSERT_GT(before, 0);
    // std::nothrow affects only the allocation; an exception from the constructor still
    // propagates, and the language then hands the storage back through the matching operator
    // delete.
    EXPECT_THROW((void)new (std::nothrow) ThrowingView(host), std::runtime_error);
    // Number of pages the model covers, computed as sizeof(CPeriodView) divided by the system page
    // size.
    const long model = static_cast<long>(sizeof(CPeriodView) / static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
    // Less than half the model's pages may remain mapped, so the block must have been returned
    // rather than kept.
    EXPECT_LT(testing_support::MappedPages() - before, model / 2);
}

// ---- settings file ----

TEST(SettingsFile, ReadsEveryKeyAndCorrectsThreeValuesAtWindowCreation) {
    // Each case writes one settings file with CRLF line ends, starts a fresh program on it, and
    // checks the window's members.
    struct Case {
        const char* name;
        std::string ini;
        std::function<void(const CPeriodView&)> check;
    };
    // 200 characters is longer than the 190 the window keeps, so the cut becomes visible.
    const std::string longFolder(200, 'a');
    // The corrections are these. An empty InfoMode becomes 1. A column list of nine digits falls
    // back to "0123456", while six or seven digits stay. The extrema pair 0/0 turns into minimum
    // 1, while 1/0 stays. Over-long texts are cut, and a filter of "_" reads as no filter.
    const Case cases[] = {
        {"empty info mode gives 1", "[InfoMode]\r\nInfoMode=\r\n", [](auto& v) { EXPECT_EQ(v.m_nInfoMode, 1); }},
        {"stored info mode 0", "[InfoMode]\r\nInfoMode=0\r\n", [](auto& v) { EXPECT_EQ(v.m_nInfoMode, 0); }},
        {"seven column digits", "[InfoMode]\r\nJDmagSpalten=0123456\r\n",
         [](auto& v) { EXPECT_STREQ(v.m_szJDmagSpalten, "0123456"); }},
        {"six column digits stay", "[InfoMode]\r\nJDmagSpalten=210345\r\n",
         [](auto& v) { EXPECT_STREQ(v.m_szJDmagSpalten, "210345"); }},
        {"too many column digits", "[InfoMode]\r\nJDmagSpalten=987654321\r\n",
         [](auto& v) { EXPECT_STREQ(v.m_szJDmagSpalten, "0123456"); }},
        {"extrema pair 0 0", "[Extrema]\r\nMaximum=0\r\nMinimum=0\r\n",
         [](auto& v) {
             EXPECT_EQ(v.m_nExtremaMax, 0);
             // With neither maximum nor minimum chosen, timing of minima is switched on.
             EXPECT_EQ(v.m_nExtremaMin, 1);
         }},
        {"extrema pair 1 0 stays", "[Extrema]\r\nMaximum=1\r\nMinimum=0\r\n",
         [](auto& v) {
             EXPECT_EQ(v.m_nExtremaMax, 1);
             EXPECT_EQ(v.m_nExtremaMin, 0);
         }},
        {"long folder cut to 190", "[Pfade]\r\ndefault=" + longFolder + "\r\n",
         [](auto& v) { EXPECT_EQ(v.m_strDefaultDir.size(), 190u); }},
        {"texts cut to their arrays", "[Beobachter]\r\nBAV_Kurzel=ABCDEFGHIJKL\r\nName=Hans Muster\r\n",
         [](auto& v) {
             EXPECT_STREQ(v.m_szBavCode, "ABCDEFGHI");
             EXPECT_STREQ(v.m_szObserverName, "Hans Muster");
         }},
        {"aperture kept", "[Kamera]\r\nBlende=5 px\r\n", [](auto& v) { EXPECT_STREQ(v.m_szAperture, "5 px"); }},
        {"a star file's mark of an empty filter is no filter", "[Kamera]\r\nFilter=_\r\n",
         [](auto& v) { EXPECT_STREQ(v.m_szFilter, ""); }},
        {"team codes", "[Beobachter]\r\nBAV_Teams=ABCD, EFGH\r\n",
         [](auto& v) { EXPECT_EQ(v.m_strBavTeams, "ABCD, EFGH"); }},
        {"no team codes", "", [](auto& v) { EXPECT_EQ(v.m_strBavTeams, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own folder, so a file that one case writes back on close cannot
        // reach the next one.
        ScratchFolder folder;
        folder.write("orvane22.ini", c.ini);
        Orvane orvane(folder.path());
        c.check(orvane.view());
    }
}

TEST(SettingsFile, ClosingAWindowWritesTheSettingsBack) {
    ScratchFolder folder;
    // write returns the file's full path, which the read lambda below uses.
    const std::string ini = folder.write("orvane22.ini", "[Extrema]\r\nMaximum=0\r\nMinimum=0\r\n");
    {
        Orvane orvane(folder.path());
        CPeriodView& v = orvane.view();
        // A path to a file is stored without its file name, and only the folder up to the last
        // slash is written.
        v.m_strStarFileDir = "/home/obs/stars/RR_Lyr.txt";
        v.m_strOCDir = "/home/obs/oc/";
        platform::copyText(v.m_szObserverName, sizeof v.m_szObserverName, "Hans Muster");
        v.m_strBavTeams = "ABCD,EFGH";
    }
    // The default "?" tells a missing key apart from a key written with an empty value.
    auto read = [&](const char* section, const char* key) {
        return platform::getProfileString(ini, section, key, "?", 600);
    };
    EXPECT_EQ(read("Extrema", "Maximum"), "0");
    EXPECT_EQ(read("Extrema", "Minimum"), "1"); // the corrected pair comes back
    // Only the folder of the star file was written back, not RR_Lyr.txt.
    EXPECT_EQ(read("Pfade", "starDateiPfad"), "/home/obs/stars/");
    EXPECT_EQ(read("Pfade", "O_C_Pfad"), "/home/obs/oc/");
    EXPECT_EQ(read("Beobachter", "Name"), "Hans Muster");
    EXPECT_EQ(read("Beobachter", "BAV_Teams"), "ABCD,EFGH");
    EXPECT_EQ(read("InfoMode", "InfoMode"), "1");
    // With no aperture in the file, the default "na." is written.
    EXPECT_EQ(read("Kamera", "Blende"), "na.");

    {
        Orvane orvane(folder.path());
        // A value without any slash has no folder part at all.
        orvane.view().m_strStarFileDir = "no-folder.txt";
    }
    // So the key is written empty.
    EXPECT_EQ(read("Pfade", "starDateiPfad"), "");
}

TEST(SettingsFile, EveryKeyComesBackInANewWindowAndTheWindowClosedLastWins) {
    ScratchFolder folder;
    {
        Orvane orvane(folder.path());
        CPeriodView& v = orvane.view();
        // These four folders and the texts below are set in a closing window and expected back in
        // the next one.
        v.m_strDefaultDir = "/data/curves/";
        v.m_strStarFileDir = "/data/stars/";
        v.m_strOCDir = "/data/oc/";
        v.m_strGeosDir = "/data/geos/";
        // The instrument stored is the observer's own (a data file's one is only shown).
        char* texts[] = {v.m_szObserverName, v.m_szObserverName2, v.m_szBavCode,        v.m_szBavCode2,
                         v.m_szLocation,     v.m_szOwnTelescope,  v.m_szOwnFocalLength, v.m_szOwnCamera,
                         v.m_szOwnFilter,    v.m_szOwnChipSize,   v.m_szOwnPixelPitch,  v.m_szOwnExposure,
                         v.m_szISO,          v.m_szOwnChipTemp,   v.m_szOwnBinning,     v.m_szAperture};
        int k = 0;
        // Each text receives "v0" to "v15", which fits in the 8 bytes passed.
        for (char* text : texts) platform::copyText(text, 8, platform::format("v%i", k++));
        // Three digits stay as written, since no correction applies to them.
        platform::copyText(v.m_szJDmagSpalten, sizeof v.m_szJDmagSpalten, "210");
        v.m_nExtremaMax = 1;
        // The pair 1/2 is not 0/0, so it comes back unchanged.
        v.m_nExtremaMin = 2;
        v.m_nInfoMode = 0;
    }
    {
        Orvane orvane(folder.path());
        const CPeriodView& v = orvane.view();
        EXPECT_EQ(v.m_strDefaultDir, "/data/curves/");
        EXPECT_EQ(v.m_strStarFileDir, "/data/stars/");
        EXPECT_EQ(v.m_strOCDir, "/data/oc/");
        EXPECT_EQ(v.m_strGeosDir, "/data/geos/");
        // The order matches the list above: the observer's own instrument comes back in the shown
        // instrument fields.
        const char* texts[] = {v.m_szObserverName, v.m_szObserverName2, v.m_szBavCode,     v.m_szBavCode2,
                               v.m_szLocation,     v.m_szTelescope,     v.m_szFocalLength, v.m_szCamera,
                               v.m_szFilter,       v.m_szChipSize,      v.m_szPixelPitch,  v.m_szExposure,
                               v.m_szISO,          v.m_szChipTemp,      v.m_szBinning,     v.m_szAperture};
        int k = 0;
        for (const char* text : texts) EXPECT_EQ(std::string(text), platform::format("v%i", k++));
        EXPECT_STREQ(v.m_szJDmagSpalten, "210");
        EXPECT_EQ(v.m_nExtremaMax, 1);
        EXPECT_EQ(v.m_nExtremaMin, 2);
        EXPECT_EQ(v.m_nInfoMode, 0);
    }

    // Two windows read the same file; each writes its own values when it closes, so the last one wins.
    for (bool firstClosesLast : {false, true}) {
        SCOPED_TRACE(firstClosesLast);
        Orvane orvane(folder.path());
        platform::ChildFrame* second = orvane.app.newDocument();
        ASSERT_NE(second, nullptr);
        // frames().front() is the window the program opened at start.
        auto& first = *static_cast<CPeriodView*>(orvane.app.frames().front()->view());
        auto& other = *static_cast<CPeriodView*>(second->view());
        EXPECT_STREQ(other.m_szObserverName, first.m_szObserverName); // both read the same file
        platform::copyText(first.m_szObserverName, 100, "first");
        platform::copyText(other.m_szObserverName, 100, "second");
        // Whichever frame is picked here closes first; closeAll then closes the other, which
        // writes last.
        platform::ChildFrame& closedFirst = firstClosesLast ? *second : *orvane.app.frames().front();
        orvane.app.closeFrame(closedFirst);
        orvane.app.closeAll();
        // The window closed last wrote its name over the other's: "first" when the first window
        // closed last.
        EXPECT_EQ(platform::getProfileString(folder.file("orvane22.ini"), "Beobachter", "Name", "", 100),
                  firstClosesLast ? "first" : "second");
    }
}

TEST(SettingsFile, AValueWithALineBreakKeepsItsFirstLineAndAddsNoKey) {
    ScratchFolder folder;
    {
        Orvane orvane(folder.path());
        // A line break followed by a section header and a key is placed inside a folder value.
        orvane.view().m_strOCDir = "/data/odd\n[Pfade]\ndefault=/elsewhere/";
        orvane.view().m_strDefaultDir = "/data/curves/";
    }
    const std::string ini = folder.file("orvane22.ini");
    // Only the text before the line break is stored.
    EXPECT_EQ(platform::getProfileString(ini, "Pfade", "O_C_Pfad", "?", 600), "/data/odd");
    // The injected "default=" line did not become a key, so the folder set for this key stays.
    EXPECT_EQ(platform::getProfileString(ini, "Pfade", "default", "?", 600), "/data/curves/");
}

// Two orvane programs on the same settings file: the one closed last writes back only what it changed, so the
// observer the other one set stays, and its own change is kept as well.
TEST(SettingsFile, ASecondProgramClosedLastKeepsWhatTheFirstStored) {
    ScratchFolder folder;
    // The empty keys and the filter TG are what both programs read at start.
    folder.write("orvane22.ini", "[Beobachter]\r\nName=\r\nBAV_Kurzel=\r\n[Kamera]\r\nFilter=TG\r\n");
    Orvane first(folder.path());
    Orvane second(folder.path()); // started from brelmo while the first one runs
    // Scripts the dialog the settings command opens: two texts are set, then OK is pressed. The
    // third program below shows these texts end up as observer name and BAV code.
    first.host.answerDialog(131, {platform::DialogStep::setText(1068, "Tester"),
                                  platform::DialogStep::setText(1072, "TST"), platform::DialogStep::ok()});
    // routeCommand returns true when a handler took the command.
    ASSERT_TRUE(first.app.routeCommand(kLightCurveSettings));
    EXPECT_STREQ(first.view().m_szObserverName, "Tester");
    // The first program writes the observer while the second is still running.
    first.app.closeAll();
    second.view().m_strDefaultDir = "/data/night2/";
    // The second program changed only the default folder. Since it writes back only what it
    // changed, the observer the first one stored survives.
    second.app.closeAll();
    first.host.verifyDone();

    Orvane third(folder.path());
    EXPECT_STREQ(third.view().m_szObserverName, "Tester");
    EXPECT_STREQ(third.view().m_szBavCode, "TST");
    EXPECT_EQ(third.view().m_strDefaultDir, "/data/night2/");
    // The filter was changed by neither program, so the value from the file is kept.
    EXPECT_STREQ(third.view().m_szFilter, "TG");
}

// A save of the settings is one write: a disk that fills up part-way leaves the old file whole (and says so once),
// never some keys old and some new. A temporary file that an interrupted save left behind goes with the next save;
// one of a program that still runs stays.
TEST(SettingsFile, OneSaveIsOneWholeWriteAndLeavesNoStaleTemporaryFile) {
    ScratchFolder folder;
    // The file the failing save must leave untouched, byte for byte.
    const std::string old = "[Pfade]\r\ndefault=\r\n[Beobachter]\r\nName=Erika\r\n";
    const std::string ini = folder.write("orvane22.ini", old);
    {
        Orvane orvane(folder.path());
        orvane.view().m_strDefaultDir = "/d/";
        // A 90-character name makes the new file larger than the limit set below.
        platform::copyText(orvane.view().m_szObserverName, 100, std::string(90, 'o'));
        // Expected exactly once, for the save that fails.
        orvane.host.answerMessage("mindestens ein Fehler", "Problem", platform::IDOK);
        testing_support::FileSizeLimit fullDisk(old.size() + 8); // room for the folder, not for the name
        orvane.app.closeAll();
    }
    // The whole file is still the old one: neither the new folder nor the long name landed in it.
    EXPECT_EQ(platform::readWholeFile(ini), old);

    // Left behind by an interrupted save of this settings file. It differs from the next file only
    // in the number after .tmp.
    const std::string stale = folder.write("orvane22.ini.tmp2147483646-3", "[Pfade]\r\ndefault=/half");
    // Same base name, but this one belongs to a running program, so the save must not remove it.
    const std::string running = folder.write("orvane22.ini.tmp1-0", "");
    // A temporary file of a different base name.
    const std::string other = folder.write("other.ini.tmp2147483646-0", "");
    {
        Orvane orvane(folder.path());
        orvane.view().m_strDefaultDir = "/d/";
    }
    // The second save succeeded, since no size limit applies any more.
    EXPECT_EQ(platform::getProfileString(ini, "Pfade", "default", "?", 600), "/d/");
    EXPECT_FALSE(platform::fileExists(stale));
    EXPECT_TRUE(platform::fileExists(running));
    EXPECT_TRUE(platform::fileExists(other)) << "a temporary file of another file stays";
}

TEST(SettingsFile, AFailedWriteIsReportedOnceAndTheWindowStillCloses) {
    ScratchFolder folder;
    // The program folder does not exist, so writing the settings fails on close.
    Orvane orvane(folder.path() + "missing/");
    orvane.host.answerMessage("mindestens ein Fehler", "Problem", platform::IDOK);
    orvane.app.closeAll();
    // The failure was reported and the window closed anyway.
    EXPECT_EQ(orvane.host.framesOpen(), 0);
}

// ---- program folder, help and outside programs ----

TEST(ProgramServices, ABlankInTheProgramFolderIsWarnedAboutAndTheWindowStillOpens) {
    ScratchFolder folder;
    TestHost host;
    // The folder has a blank in it, and "./" is part of the path.
    host.setProgramFolder(folder.path() + "with blank/./bin/");
    // The warning is expected before initInstance runs.
    host.answerMessage("Im Pfad von orvane.exe darf kein Space sein.", "Grundsätzliche Warnung", platform::IDOK);
    CPeriodApp app(host);
    ASSERT_TRUE(app.initInstance());
    auto& view = *static_cast<CPeriodView*>(app.activeView());
    // The stored program folder has "./" removed and keeps the blank.
    EXPECT_EQ(view.m_strProgramDir, folder.path() + "with blank/bin/");
    host.answerMessage("mindestens ein Fehler"); // the folder does not exist: the settings cannot be written
    app.closeAll();
}

TEST(ProgramServices, HelpModeOpensTheTopicOfTheProgramFolderOnceAndF1Toggles) {
    ScratchFolder folder;
    Orvane orvane(folder.path());
    CPeriodView& v = orvane.view();
    // F1 switches help mode on and beeps at 1200 Hz.
    orvane.app.keyPress(platform::VK_F1, 0, 0);
    EXPECT_EQ(v.m_bHelpMode, 1);
    // A file dialog has moved the current folder elsewhere; help files still come from the program folder.
    orvane.host.setCurrentFolder("/somewhere/else");
    // While help mode is on, the call shows the topic instead of the normal action, returns true
    // and switches help mode off.
    EXPECT_TRUE(v.ShowHelpInstead("Help\\Hilfe_Faltung.rtf"));
    EXPECT_EQ(v.m_bHelpMode, 0);
    // With help mode off, no topic is shown and the caller goes on normally.
    EXPECT_FALSE(v.ShowHelpInstead("Help\\Hilfe_Faltung.rtf"));
    ASSERT_EQ(orvane.host.processes().size(), 1u);
    const platform::ProcessRequest& started = orvane.host.processes()[0];
    // The viewer of a help topic is waited for.
    EXPECT_TRUE(started.wait);
    EXPECT_EQ(started.program, "xdg-open"); // no own wordpad in the program folder
    // The backslash becomes a slash, and the path is built on the program folder, not on the
    // current folder.
    EXPECT_EQ(started.arguments, std::vector<std::string>{folder.path() + "Help/Hilfe_Faltung.rtf"});

    // On, then off: 1200 Hz for on, 800 Hz for off.
    orvane.app.keyPress(platform::VK_F1, 0, 0);
    orvane.app.keyPress(platform::VK_F1, 0, 0);
    EXPECT_EQ(v.m_bHelpMode, 0);
    using Beep = platform::ScriptHost::Beep;
    // Three beeps, one for each F1 press; showing the topic added none.
    EXPECT_EQ(orvane.host.beeps(), (std::vector<Beep>{{1200, 200}, {1200, 200}, {800, 200}}));
}

TEST(ProgramServices, AnOwnWordpadInTheProgramFolderIsPreferred) {
    ScratchFolder folder;
    // A file named wordpad in the program folder is taken in place of xdg-open.
    folder.write("wordpad", "#!/bin/sh\n");
    Orvane orvane(folder.path());
    // The report path passed is the full path that write returned.
    orvane.view().RunWordpad(folder.write("report.txt", "report"));
    ASSERT_EQ(orvane.host.processes().size(), 1u);
    EXPECT_EQ(orvane.host.processes()[0].program, folder.path() + "wordpad");
    EXPECT_TRUE(orvane.host.processes()[0].wait);
}

// xdg-open ends with a code other than 0 when it finds no program for the file (no desktop, nothing for text
// files) or the file is missing: the user learns where the file lies.
TEST(ProgramServices, AFileTheViewerDidNotShowIsNamedWithItsFullPath) {
    struct Case {
        const char* what;
        platform::ProcessOutcome outcome;
        bool written;
        const char* box; // nullptr: shown, no box
    };
    // The outcome pairs whether the program started with its exit code. Exit code 3 means no
    // program for the file, a failed start gives its own message, and code 2 with a missing file
    // gives "not found".
    const Case cases[] = {
        {"shown", {true, 0}, true, nullptr},
        {"no program for it", {true, 3}, true, "xdg-open fand kein Programm zum Anzeigen"},
        {"no xdg-open", {false, -1}, true, "xdg-open ließ sich nicht starten."},
        {"no file", {true, 2}, false, "Datei nicht gefunden:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        if (c.written) folder.write("reports/report.txt", "report");
        Orvane orvane(folder.path());
        // The name given to RunWordpad is relative, and it resolves against this current folder.
        orvane.host.setCurrentFolder(folder.path() + "reports/");
        orvane.host.processOutcome("xdg-open", c.outcome);
        if (c.box) orvane.host.answerMessage(c.box, "Anzeige nicht möglich", platform::IDOK);
        orvane.view().RunWordpad("report.txt");
        orvane.host.verifyDone();
        ASSERT_EQ(orvane.host.processes().size(), 1u);
        // xdg-open always receives the full path, whatever the outcome.
        EXPECT_EQ(orvane.host.processes()[0].arguments, std::vector<std::string>{folder.path() + "reports/report.txt"});
        if (c.box) {
            // The message names the file's full path on a line of its own.
            EXPECT_NE(orvane.host.messages().at(0).text.find("\n" + folder.path() + "reports/report.txt"),
                      std::string::npos);
        }
    }
}

TEST(ProgramServices, SnapvoyStartsFromTheProgramFolderWithoutWaiting) {
    ScratchFolder folder;
    Orvane orvane(folder.path());
    // The start is fire-and-forget: no wait and no arguments.
    orvane.app.routeCommand(kStartSnapvoy);
    ASSERT_EQ(orvane.host.processes().size(), 1u);
    EXPECT_EQ(orvane.host.processes()[0].program, folder.path() + "snapvoy");
    EXPECT_FALSE(orvane.host.processes()[0].wait);
    EXPECT_TRUE(orvane.host.processes()[0].arguments.empty());

    // This time the start fails, and the message with an empty caption is expected.
    orvane.host.processOutcome("snapvoy", {false, -1});
    orvane.host.answerMessage("snapvoy failed", "", platform::IDOK);
    orvane.app.routeCommand(kStartSnapvoy);
}

TEST(ProgramServices, CopyToClipboardAndFindNoCase) {
    ScratchFolder folder;
    Orvane orvane(folder.path());
    // Returns 1 once the text is on the host's clipboard.
    EXPECT_EQ(orvane.view().CopyToClipboard("RR Lyr 12.3"), 1);
    EXPECT_EQ(orvane.host.clipboardText(), "RR Lyr 12.3");

    struct Case {
        std::string text, pattern;
        std::optional<std::size_t> found;
    };
    // FindNoCase gives the position of the first match ignoring case. An empty pattern matches at
    // 0, even in empty text, and a pattern longer than the text gives nullopt. Example: "bc" in
    // "xxABC" is at 3.
    const Case cases[] = {
        {"V0345 CYG EA", "cyg", 6},    {"anything", "", 0}, {"", "", 0},
        {"abc", "abcd", std::nullopt}, {"xxABC", "bc", 3},  {"abc", "x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FindNoCase(c.text, c.pattern), c.found) << c.text << " / " << c.pattern;
}
