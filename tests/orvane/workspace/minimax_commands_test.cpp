/*
 * Tests of the MiniMax report command and its direct call WriteBavMiniMaxReport, run against a
 * CPeriodView held in an OrvaneWindow with a scripted host. Each test prepares the view's fields,
 * or loads a sample night and times it through routed commands. It queues the answers for the
 * message boxes and dialogs it expects, then runs the command. It checks the "*MiniMax.txt" files
 * written, their comma-separated records, the picture names left on the view, and the host's
 * clipboard, launched processes, beeps and screen grabs. Report, Records, CopySample and
 * WriteMiniMaxRecords are shared helpers for the fixture, parsing, sample copying and writing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/curve_in_window.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

using testing_support::OrvaneWindow;

namespace {

// Fixture with a star, station "ABC", filter, equipment and a shown interval of JD 2460123.3 to
// 2460123.6 already set. Tests change only the fields their case is about. Its default directory
// points into "data/", so reports land at folder.path() + "data/", which is where the cases look
// for them.
struct Report : OrvaneWindow {
    // Bound at construction to the window's view, so the set-up lambdas and the routed commands
    // all act on the same object.
    CPeriodView& v = view();
    Report() {
        v.m_strStarName = "And V0425";
        platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "ABC");
        platform::copyText(v.m_szFilter, sizeof v.m_szFilter, "V");
        // The comma in the camera name shows up as "ATIK; 414" in the expected records, which
        // keeps the record at 16 comma-separated fields.
        platform::copyText(v.m_szCamera, sizeof v.m_szCamera, "ATIK, 414");
        platform::copyText(v.m_szTelescope, sizeof v.m_szTelescope, "C8");
        platform::copyText(v.m_szFocalLength, sizeof v.m_szFocalLength, "2000mm");
        v.m_nPointsRead = 321;
        v.m_strMethodNote = "note";
        v.m_strMiniMaxNote1 = "CompStars: x";
        // A file path: the report is written beside it, in "data/", not at this name.
        v.m_strDefaultDir = folder.path() + "data/Result_x.txt";
        v.m_dJDmin = 2460123.3;
        v.m_dJDmax = 2460123.6;
        v.m_dPeriod = 0.3;
        // Both extremum counts start at zero, so no extremum is chosen until a case sets one. The
        // "no extremum chosen" stop relies on this.
        v.m_nExtremaMax = 0;
        v.m_nExtremaMin = 0;
        // 0.01 for both errors is what appears as the "0.01000" field of every expected record.
        v.m_fErrMax = v.m_fErrMin = 0.01f;
        // The empty placeholder creates the "data/" folder that the default directory points into.
        folder.write("data/keep", "");
    }
    // The report files in the data folder.
    std::vector<std::string> reports() const { return platform::findFiles(folder.path() + "data/", "*MiniMax.txt"); }
};

// Fields of the record lines, split at the commas.
std::vector<std::vector<std::string>> Records(const std::string& report) {
    // Lines starting with '#' are skipped, which drops the two header lines, so only record lines
    // are returned.
    std::vector<std::vector<std::string>> records;
    for (std::string_view line : platform::splitLines(report)) {
        // rfind at position 0 is a starts-with test: it matches only a '#' in the first column.
        if (line.rfind("#", 0) == 0) continue;
        // Starts with one empty field and opens a new one at each comma, so n commas give n + 1
        // fields. A line with no comma gives one field, and adjacent commas give an empty field.
        std::vector<std::string> fields(1);
        for (char c : line) {
            if (c == ',')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        records.push_back(fields);
    }
    return records;
}

// The sample night copied into the window's folder: its path.
std::string CopySample(OrvaneWindow& w) {
    // The sample is copied so that opening it and writing beside it touches only the window's own
    // folder. std::filesystem::copy_file throws if the target already exists, so each window
    // copies it once.
    const std::string sample = w.folder.file("Result_Cyg_SynEA_2024-08-10.txt");
    std::filesystem::copy_file(std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt", sample);
    return sample;
}

// Writes the MiniMax report of the curve shown (as station "ABC") into the window's folder and gives its records;
// none when not exactly one report was written.
std::vector<std::vector<std::string>> WriteMiniMaxRecords(OrvaneWindow& w) {
    // Forces station "ABC" and a default directory in the folder root, so the report's name and
    // place are known whatever the earlier steps left.
    CPeriodView& v = w.view();
    platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "ABC");
    v.m_strDefaultDir = w.folder.path() + "Result_x.txt";
    EXPECT_TRUE(w.app.routeCommand(kBavMiniMax));
    const std::vector<std::string> files = platform::findFiles(w.folder.path(), "*MiniMax.txt");
    EXPECT_EQ(files.size(), 1u);
    // Returns nothing on zero or several files, so callers fail on the record count rather than
    // reading the wrong report.
    if (files.size() != 1) return {};
    return Records(platform::readWholeFile(w.folder.path() + files[0]).value_or(""));
}

} // namespace

// Each case sets one kind of timing, answers the expected messages, and compares the whole report
// byte for byte. It also checks the derived names: the JPEG and PNG names on the view, the
// clipboard text, the single waited process, the beeps and the screen grab.
TEST(MiniMaxReport, WrittenBytesNamesClipboardAndWordpad) {
    struct Case {
        const char* name;
        std::function<void(CPeriodView&)> setUp;
        std::vector<std::string> messages; // parts of the texts of the messages expected, in order
        const char* file;
        const char* picture; // without extension
        const char* records; // behind the two header lines
    };
    const Case cases[] = {
        {"geocentric maximum",
         [](CPeriodView& v) {
             // Worked example: JD 2460123.45678 minus 2400000 is written as 60123.45678 and HJD
             // 2460123.46012 as 60123.46012. The file and picture names use the HJD to three
             // places, 60123.460, and "X" marks a maximum.
             v.m_nExtremaMax = 1;
             v.m_dJDMaximum = 2460123.45678;
             v.m_dJDMaximumHel = 2460123.46012;
             v.m_fMaxMag[0] = 11.4567f;
         },
         {},
         "And_V0425_60123.460_V_ABC_X__MiniMax.txt",
         "And_V0425_60123.460_V_ABC",
         "And,V0425,X,60123.45678,60123.46012,0.01000,na,na,11.457,CCD,ATIK; 414,V,321,ABC,na,C8 2000mm note "
         "CompStars: x"},
        {"geocentric maximum whose HJD is on the next day",
         [](CPeriodView& v) {
             v.m_nExtremaMax = 1;
             // The HJD 2460124.00212 falls on the next day. The expected record gives "na" for the
             // HJD field while the names still carry 60124.002.
             v.m_dJDMaximum = 2460123.99878;
             v.m_dJDMaximumHel = 2460124.00212;
             v.m_fMaxMag[0] = 11.4567f;
         },
         {},
         "And_V0425_60124.002_V_ABC_X__MiniMax.txt",
         "And_V0425_60124.002_V_ABC",
         "And,V0425,X,60123.99878,na,0.01000,na,na,11.457,CCD,ATIK; 414,V,321,ABC,na,C8 2000mm note CompStars: x"},
        {"heliocentric secondary minimum without a shown channel",
         [](CPeriodView& v) {
             // Two minima requested with only the HJD set: the record holds "N" with "s" in field
             // 7, and the name suffix is "Ns". Channel V is hidden, yet the magnitude written is
             // m_fMinMag[0], 12.100, not the 11.1 in slot 2.
             v.m_nHJD = 1;
             v.m_nExtremaMin = 2;
             v.m_dJDMinimumHel = 2460123.41234;
             v.m_fMinMag[0] = 12.1f;
             v.m_fMinMag[2] = 11.1f;
             v.m_bChannelV = 0;
         },
         {},
         "And_V0425_60123.412_V_ABC_Ns__MiniMax.txt",
         "And_V0425_60123.412_V_ABC",
         "And,V0425,N,na,60123.41234,0.01000,na,s,12.100,CCD,ATIK; 414,V,321,ABC,na,C8 2000mm note CompStars: x"},
        {"survey minimum in the phase view reports the drawn time",
         [](CPeriodView& v) {
             // In the phase view the drawn value 2455123.51234 is reported, not m_dJDMinimumHel
             // 2455100.1. The name gains "_KEPLER" and the note ends in "Faltungskurve" instead of
             // the CompStars text.
             v.m_bNoCompStrip = 1;
             v.m_bSrcKepler = 1;
             v.m_bPhaseView = 1;
             v.m_bLightCurveView = 0;
             v.m_nHJD = 1;
             v.m_dPeriod = 0.5;
             v.m_nExtremaMin = 1;
             v.m_dJDMinimumHel = 2455100.1;
             v.m_dDrawnValue = 2455123.51234;
             v.m_fMinMag[0] = 12.5f;
         },
         {},
         "And_V0425_55123.512_V_ABC_N_KEPLER_MiniMax.txt",
         "And_V0425_55123.512_V_ABC",
         "And,V0425,N,na,55123.51234,0.01000,na,na,12.500,CCD,ATIK; 414,V,321,ABC,na,C8 2000mm noteFaltungskurve"},
        {"a finder list",
         [](CPeriodView& v) {
             // Two finder entries give two records joined by "\r\n", at 55100.10000 and
             // 55103.20000, with magnitudes 12.500 and 12.250. The name uses the shown first
             // entry, 55100.100.
             v.m_bNoCompStrip = 1;
             v.m_bSrcKepler = 1;
             v.m_nHJD = 1;
             v.m_nExtremaMin = 1;
             v.m_dJDMinimumHel = 2455100.1;
             v.m_nMinFound = 2;
             v.m_nMinShown = 1; // the finder shows its first entry
             v.m_dFoundMinJD[1] = 2455100.1;
             v.m_dFoundMinJD[2] = 2455103.2;
             v.m_fFoundMinMag[1] = 12.5f;
             v.m_fFoundMinMag[2] = 12.25f;
         },
         {},
         "And_V0425_55100.100_V_ABC_N_KEPLER_MiniMax.txt",
         "And_V0425_55100.100_V_ABC",
         "And,V0425,N,na,55100.10000,0.01000,na,na,12.500,CCD,ATIK; 414,V,321,ABC,na,C8 2000mm note CompStars: "
         "x\r\nAnd,V0425,N,na,55103.20000,0.01000,na,na,12.250,CCD,ATIK; 414,V,321,ABC,na,C8 2000mm note "
         "CompStars: x"},
        {"both kinds, an eight-letter code and a team",
         [](CPeriodView& v) {
             // Worked example: the eight-letter code "ABCDEFGH" with second code "XY" becomes
             // "ABCDEFGXY" in names and records. The questioned-code message and two messages
             // naming it are answered OK. With both kinds the suffix is "XN" and the name takes
             // the minimum's time, 60123.550.
             v.m_nHJD = 1;
             v.m_nExtremaMax = 1;
             v.m_nExtremaMin = 1;
             v.m_dJDMaximumHel = 2460123.35;
             v.m_dJDMinimumHel = 2460123.55;
             v.m_fMaxMag[0] = 11.5f;
             v.m_fMinMag[0] = 12.5f;
             platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "ABCDEFGH");
             platform::copyText(v.m_szBavCode2, sizeof v.m_szBavCode2, "XY");
             v.m_strBavTeams = "TEAM, BAVT";
         },
         {"BAV Kürzel möglicherweise falsch,", "ABCDEFGXY", "ABCDEFGXY"},
         "And_V0425_60123.550_V_ABCDEFGXY_XN__MiniMax.txt",
         "And_V0425_60123.550_V_ABCDEFGXY",
         "And,V0425,X,na,60123.35000,0.01000,na,na,11.500,CCD,ATIK; 414,V,321,ABCDEFGXY,na,C8 2000mm note "
         "CompStars: x\r\nAnd,V0425,N,na,60123.55000,0.01000,na,na,12.500,CCD,ATIK; 414,V,321,ABCDEFGXY,na,C8 "
         "2000mm note CompStars: x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report r;
        c.setUp(r.v);
        // Answers are queued in the order the boxes are expected, each with OK.
        for (const std::string& m : c.messages) r.host.answerMessage(m, platform::IDOK);
        ASSERT_TRUE(r.app.routeCommand(kBavMiniMax));
        const std::string folder = r.folder.path() + "data/";
        const std::string path = folder + c.file;
        const auto written = platform::readWholeFile(path);
        // On a missing file, the count of reports actually found is printed, which tells a wrong
        // name apart from no write at all.
        ASSERT_TRUE(written) << platform::format("%zu files", r.reports().size());
        // The two header lines end in "\r\n" and the records follow with no line end after the
        // last one.
        EXPECT_EQ(*written, std::string("#TYPE= BAVMiniMax\r\n#DELIM=,\r\n") + c.records);
        for (const auto& fields : Records(*written)) {
            // Every record keeps exactly 16 fields. Field 4 is either "na" or a reduced value like
            // 60123.46, never a small number.
            EXPECT_EQ(fields.size(), 16u);
            EXPECT_TRUE(fields[4] == "na" || platform::atofC(fields[4]) > 10000) << fields[4];
        }
        // The picture names beside it, the JPEG name on the clipboard, the report in WordPad.
        const std::string picture = c.picture;
        EXPECT_STREQ(r.v.m_szMiniMaxFile, (folder + picture + ".jpg").c_str());
        EXPECT_STREQ(r.v.m_szPngName, (folder + picture + ".png").c_str());
        EXPECT_EQ(r.host.clipboardText(), folder + picture + ".jpg");
        ASSERT_EQ(r.host.processes().size(), 1u);
        // Exactly one process is started, with the report path as its only argument, and the
        // command waits for it.
        EXPECT_EQ(r.host.processes()[0].arguments, std::vector<std::string>{path});
        EXPECT_TRUE(r.host.processes()[0].wait);
        // The report's beep, then the two of its screen picture.
        EXPECT_EQ(r.host.beeps(), (std::vector<platform::ScriptHost::Beep>{{800, 100}, {400, 200}, {800, 200}}));
        ASSERT_EQ(r.host.screenGrabs().size(), 1u);
        EXPECT_EQ(r.host.screenGrabs()[0].path, folder + picture + ".png");
    }
}

// Each case ends the command before anything is written. The scripted host is given the message
// text and caption fragment expected, and afterwards no report exists and no process was started.
TEST(MiniMaxReport, StopsWriteNothing) {
    struct Case {
        const char* name;
        std::function<void(CPeriodView&)> setUp;
        std::vector<std::pair<std::string, std::string>> messages; // text and caption parts
    };
    const Case cases[] = {
        {"no extremum chosen", [](CPeriodView&) {}, {{"weder Max- noch Minimum angeklickt", "Abbruch:"}}},
        {"shown interval not a JD",
         [](CPeriodView& v) {
             v.m_nExtremaMin = 1;
             // 5000 is not a plausible JD for the shown interval's start, so the command stops
             // with "JDmin falsch".
             v.m_dJDmin = 5000;
         },
         {{"JDmin falsch", "Abbruch:"}}},
        // An extremum not timed yet: the stop names that, and no box asks for coordinates.
        {"geocentric maximum not timed",
         [](CPeriodView& v) { v.m_nExtremaMax = 1; },
         {{"Fehler beim Maximum\nJD ist geo JDmaximum(geo) ist 0", "Abbruch:"}}},
        {"geocentric minimum not timed, coordinates given",
         [](CPeriodView& v) {
             // The coordinates are given so that the stop for an untimed minimum is seen to come
             // without any request for coordinates.
             v.m_nExtremaMin = 1;
             v.m_nRAh = 20;
             v.m_fRAmin = 41.5f;
             v.m_fDEdeg = 38.2f;
         },
         {{"Fehler beim Minimum\nJD ist geo JDminimum(geo) ist 0", "Abbruch:"}}},
        {"heliocentric minimum not timed",
         [](CPeriodView& v) {
             v.m_nHJD = 1;
             v.m_nExtremaMin = 1;
             // Only the geocentric time is set while the data are heliocentric, so the missing
             // heliocentric minimum stops the command.
             v.m_dJDMinimum = 2460123.5;
         },
         {{"Fehler beim Minimumhel", "Abbruch:"}}},
        // Survey data without a time: after the warning there is nothing to report.
        {"survey minimum not timed",
         [](CPeriodView& v) {
             v.m_bNoCompStrip = 1;
             v.m_nHJD = 1;
             v.m_nExtremaMin = 1;
         },
         {{"kein Minimum vorhanden", "Warnung!"}}},
        {"survey fold without a drawn time",
         [](CPeriodView& v) {
             v.m_bNoCompStrip = 1;
             v.m_nHJD = 1;
             v.m_nExtremaMax = 1;
             v.m_dJDMaximumHel = 2460123.45;
             v.m_bLightCurveView = 0;
             v.m_bPhaseView = 1;
             v.m_dDrawnValue = 0;
         },
         {{"kein Max/min vorhanden", "Faltung - Warnung!"}}},
        {"folder that cannot be written",
         [](CPeriodView& v) {
             v.m_nHJD = 1;
             v.m_nExtremaMin = 1;
             v.m_dJDMinimumHel = 2460123.5;
             // Appending to the default file path makes a directory below a file, which cannot be
             // created, and the system's "No such file or directory" is shown.
             v.m_strDefaultDir += "/missing/";
         },
         {{"No such file or directory", "Fehler: File konnte nicht geschrieben werden"}}},
        {"folder too long for a path",
         [](CPeriodView& v) {
             v.m_nHJD = 1;
             v.m_nExtremaMin = 1;
             v.m_dJDMinimumHel = 2460123.5;
             // A 5000-character folder makes the report path too long, and the message quotes the
             // start of the folder.
             v.m_strDefaultDir = std::string(5000, 'd') + "/";
         },
         {{"ddd", "zu lang"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report r;
        c.setUp(r.v);
        for (const auto& [text, caption] : c.messages) r.host.answerMessage(text, caption, platform::IDOK);
        ASSERT_TRUE(r.app.routeCommand(kBavMiniMax));
        EXPECT_EQ(r.reports(), std::vector<std::string>{});
        EXPECT_TRUE(r.host.processes().empty());
    }
}

// The point and running-mean timings time channel V: with V and B shown, or B alone, the record carries V's
// magnitude, not that of an earlier timing left in B or V.
TEST(MiniMaxReport, TheMagnitudeIsThatOfTheTimedChannel) {
    // Runs all four combinations of plain and running-mean timing with V and B shown, or B alone.
    for (const int smooth : {0, 1})
        for (const bool vShown : {true, false}) {
            SCOPED_TRACE(testing::Message() << "smooth " << smooth << (vShown ? ", V and B" : ", B alone"));
            Report r;
            std::vector<double> jd;
            std::vector<float> mag;
            // 61 points at 0.005-day steps from 2460123.3 to 2460123.6. The curve is a dip 0.6 mag
            // deep centred on .45, so the faintest value is 12.6.
            for (int i = 0; i < 61; ++i) {
                jd.push_back(2460123.3 + 0.005 * i);
                mag.push_back(static_cast<float>(12.0 + 0.6 * std::exp(-std::pow((jd.back() - 2460123.45) / 0.03, 2))));
            }
            testing_support::LoadCurve(r.v, jd, mag);
            r.v.m_nHJD = 1;
            r.v.m_bChannelV = vShown ? 1 : 0;
            r.v.m_bChannelB = 1;
            // Stale magnitudes of 7.5 in V and B would show up in field 8 if the record took a
            // channel this timing did not fill.
            r.v.m_fMinMag[0] = r.v.m_fMinMag[1] = 7.5f; // left from an earlier timing
            r.v.m_nFourierMode = 0;
            r.v.m_bSmoothExtrema = smooth;
            r.v.m_nSmoothHalf = 1;
            ASSERT_TRUE(r.app.routeCommand(kSearchMinimum));
            r.v.m_nExtremaMin = 1;
            const auto records = WriteMiniMaxRecords(r);
            ASSERT_EQ(records.size(), 1u);
            ASSERT_GT(records[0].size(), 8u);
            // Field 8 is the magnitude; 12.6 is the bottom of the generated dip.
            EXPECT_NEAR(std::stod(records[0][8]), 12.6, 0.02);
        }
}

// A Fourier timing fills the shown channels; a channel not shown keeps no magnitude of an earlier timing, so a
// record written after the channel is shown again does not pair the new time with the old magnitude.
TEST(MiniMaxReport, AFourierTimingLeavesNoMagnitudeOfAnEarlierTiming) {
    struct Case {
        const char* name;
        int v, b; // channels shown for the second timing
    };
    for (const Case& c : {Case{"V alone", 1, 0}, Case{"B alone", 0, 1}}) {
        SCOPED_TRACE(c.name);
        Report r;
        // An eclipsing night: primary minimum 12.9 at .40, secondary 12.3 at .70.
        std::vector<double> jd;
        std::vector<float> mag;
        const double t1 = 2460123.40, t2 = 2460123.70;
        for (int i = 0; i < 201; ++i) {
            const double t = 2460123.25 + 0.003 * i;
            jd.push_back(t);
            mag.push_back(static_cast<float>(12.0 + 0.9 * std::exp(-std::pow((t - t1) / 0.03, 2) / 2) +
                                             0.3 * std::exp(-std::pow((t - t2) / 0.03, 2) / 2)));
        }
        testing_support::LoadCurve(r.v, jd, mag);
        std::copy(mag.begin(), mag.end(), r.v.m_fMagB); // the same curve in B
        r.v.m_nHJD = 1;
        r.v.m_nInfoMode = 0; // no note on a fit with two channels shown
        // The cut-out from .. to, fitted and timed.
        const auto timeIn = [&r](double from, double to) {
            r.v.m_dJDmin = from;
            r.v.m_dJDmax = to;
            r.v.m_iJDmin = static_cast<int>(std::ceil((from - 2460123.25) / 0.003 - 1e-9));
            r.v.m_iJDmax = static_cast<int>(std::floor((to - 2460123.25) / 0.003 + 1e-9));
            r.v.m_nZoomLevel = 1;
            // The Fourier period is twice the cut width, so the fit spans the cut out as half a
            // cycle.
            r.v.m_dFourierPeriod = 2 * (to - from);
            ASSERT_EQ(r.v.FitFourierLeastSquares(6), 1);
            r.v.m_nFourierMode = 1;
            r.v.m_dFourierShift = 0;
            ASSERT_TRUE(r.app.routeCommand(kSearchMinimum));
        };
        r.v.m_bChannelV = r.v.m_bChannelB = 1;
        timeIn(2460123.30, 2460123.50);
        // Slot 1 is B here: the first timing with both channels shown fills it with the primary's
        // 12.9.
        ASSERT_NEAR(r.v.m_fMinMag[1], 12.9, 0.01);
        r.v.m_bChannelV = c.v;
        r.v.m_bChannelB = c.b;
        timeIn(2460123.60, 2460123.80);
        // After the second timing only the shown channel holds the secondary's 12.3. The hidden
        // channel and slot 2 are zero, not the 12.9 from before.
        EXPECT_NEAR(r.v.m_fMinMag[c.v ? 0 : 1], 12.3, 0.01);
        EXPECT_EQ(r.v.m_fMinMag[c.v ? 1 : 0], 0.0f);
        EXPECT_EQ(r.v.m_fMinMag[2], 0.0f);
        r.v.m_bChannelV = r.v.m_bChannelB = 1;
        r.v.m_nExtremaMin = 1;
        const auto records = WriteMiniMaxRecords(r);
        ASSERT_EQ(records.size(), 1u);
        ASSERT_GT(records[0].size(), 8u);
        // Field 4 is the reduced HJD, 2460123.70 minus 2400000, and field 8 the new magnitude. The
        // old 12.9 never appears beside the new time.
        EXPECT_NEAR(std::stod(records[0][4]), 60123.70, 0.002);
        EXPECT_NEAR(std::stod(records[0][8]), 12.3, 0.01);
    }
}

TEST(MiniMaxReport, WarningsLeaveTheReportWritten) {
    Report r;
    r.v.m_nHJD = 1;
    r.v.m_nExtremaMax = 1;
    r.v.m_dJDMaximumHel = 2460123.45;
    // 0.1 against the 0.3-day shown span triggers the scatter warning, which is answered OK like
    // the three after it.
    r.v.m_fErrMax = 0.1f; // a third of the shown span
    r.v.m_strStarName = "And V 425 b";
    platform::copyText(r.v.m_szFilter, sizeof r.v.m_szFilter, "Rc");
    r.v.m_nInfoMode = 1;
    // The four answers follow the order the warnings come in: scatter, blank in the name, filter,
    // blank in the picture name. Each is answered OK and none stops the write.
    r.host.answerMessage("LK: Streuung für Maximum-Zeitpunkt wahrscheinlich zu groß, > 25%", "Warnung", platform::IDOK);
    r.host.answerMessage("dürfen keine Leerzeichen enthalten", "Problem aufgetreten!", platform::IDOK);
    r.host.answerMessage("Filter sollte TR, TG, TB", "Warnung Filter", platform::IDOK);
    r.host.answerMessage("_60123.450_Rc_ABC.png", "Abbruch: Dateiname (Sternname) enthält Space", platform::IDOK);
    // Called directly, with no routed command, and expected to start no process.
    r.v.WriteBavMiniMaxReport(0);
    // The first blank of the name becomes '!'.
    EXPECT_EQ(r.reports(), std::vector<std::string>{"And_V!425 b_60123.450_Rc_ABC_X__MiniMax.txt"});
    EXPECT_TRUE(r.host.processes().empty()); // without WordPad
}

// A timed geocentric time without its heliocentric twin: the warning says what to do, and the report is written.
TEST(MiniMaxReport, TheMissingHeliocentricTimeIsNamedWithWhatToDo) {
    // Without coordinates the warning asks for them. With a declination given it asks to time the
    // extremum again. In both cases one report is still written.
    for (const bool coordinates : {false, true}) {
        SCOPED_TRACE(coordinates ? "coordinates given" : "no coordinates");
        Report r;
        r.v.m_nExtremaMax = 1;
        r.v.m_dJDMaximum = 2460123.45;
        r.v.m_fErrMax = 0.01f;
        if (coordinates) r.v.m_fDEdeg = 38.2f;
        r.host.answerMessage(coordinates ? "bitte das Extremum neu bestimmen!" : "Bitte Koordinaten eingeben!",
                             "Warnung für das Maximum:", platform::IDOK);
        r.v.WriteBavMiniMaxReport(0);
        EXPECT_EQ(r.reports().size(), 1u);
    }
}

TEST(MiniMaxReport, NamesFormedForAnOverlongDesignationAndWithoutADefaultFolder) {
    struct Case {
        const char* name;
        std::function<void(Report&)> setUp;
        std::vector<std::string> reports; // in the data folder
        std::function<std::string(const Report&)> png;
    };
    // 300 characters make a file name no file system accepts, while the PNG name on the view is
    // still expected in full.
    const std::string designation(300, 'v');
    const Case cases[] = {
        // No file system takes a name that long; the name is still formed whole, and the failed write is said.
        {"overlong designation",
         [&](Report& r) {
             r.v.m_strStarName = "And " + designation;
             r.host.answerMessage("File name too long", "Fehler: File konnte nicht geschrieben werden", platform::IDOK);
         },
         {},
         [&](const Report& r) { return r.folder.path() + "data/And_" + designation + "_60123.500_V_ABC.png"; }},
        {"no default folder: the current folder",
         [](Report& r) {
             // With no default directory the report goes to the host's current folder, and the PNG
             // name is then the bare file name without a folder.
             r.v.m_strDefaultDir.clear();
             r.host.setCurrentFolder(r.folder.path() + "data/");
         },
         {"And_V0425_60123.500_V_ABC_N__MiniMax.txt"},
         [](const Report&) { return std::string("And_V0425_60123.500_V_ABC.png"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report r;
        r.v.m_nHJD = 1;
        r.v.m_nExtremaMin = 1;
        r.v.m_dJDMinimumHel = 2460123.5;
        c.setUp(r);
        r.v.WriteBavMiniMaxReport(0);
        EXPECT_EQ(r.reports(), c.reports);
        EXPECT_EQ(std::string(r.v.m_szPngName), c.png(r));
        // Fails if a queued answer was not used, so each case proves its message actually
        // appeared.
        r.host.verifyDone();
    }
}

TEST(MiniMaxReport, AReportThatCannotBeWrittenLeavesTheOldOneAndSaysWhy) {
    // Two failing writes: a size limit below the new report's length, and a directory standing at
    // the report's path. The message is expected to be the path, a newline and the system's cause.
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "full disk" : "a folder where the file should be");
        Report r;
        r.v.m_nHJD = 1;
        r.v.m_nExtremaMin = 1;
        r.v.m_dJDMinimumHel = 2460123.5;
        const std::string path = r.folder.path() + "data/And_V0425_60123.500_V_ABC_N__MiniMax.txt";
        const std::string old = "#TYPE= BAVMiniMax\r\n#DELIM=,\r\nan earlier record";
        // The old report is the same size as the limit, so its presence shows the failed write did
        // not replace it.
        if (fullDisk)
            r.folder.write("data/And_V0425_60123.500_V_ABC_N__MiniMax.txt", old);
        else
            std::filesystem::create_directory(path);
        const char* cause = fullDisk ? "File too large" : "Is a directory";
        r.host.answerMessage(cause, "Fehler: File konnte nicht geschrieben werden", platform::IDOK);
        {
            // The limit holds only inside this block, so the checks below run without it.
            testing_support::FileSizeLimit limit(old.size());
            r.v.WriteBavMiniMaxReport(1);
        }
        ASSERT_EQ(r.host.messages().size(), 1u);
        EXPECT_EQ(r.host.messages()[0].text, path + "\n" + cause);
        if (fullDisk) {
            EXPECT_EQ(platform::readWholeFile(path), old);
        }
        EXPECT_EQ(r.reports(),
                  (fullDisk ? std::vector<std::string>{platform::fileNameOf(path)} : std::vector<std::string>{}));
        EXPECT_TRUE(r.host.processes().empty()); // no WordPad, no screen picture
        EXPECT_TRUE(r.host.screenGrabs().empty());
    }
}

// The finders keep the curve's own times. On the geocentric sample a minimum of "Find Minima" goes into the report
// as its JD, with its HJD where the star's coordinates give it; after "all JD --> JDhel" the list holds HJDs and
// they go out as such, whether the conversion came before the finder or after it.
TEST(MiniMaxReport, FinderRecordsCarryTheTimeInItsOwnBase) {
    // Four time bases: geocentric with and without coordinates, and heliocentric converted before
    // or after the finder ran. Each gives fields 3 (JD) and 4 (HJD) computed from the finder's own
    // times.
    enum class Base { GeocentricWithCoordinates, GeocentricWithout, Heliocentric, HeliocentricAfterTheFinder };
    for (const Base base : {Base::GeocentricWithCoordinates, Base::GeocentricWithout, Base::Heliocentric,
                            Base::HeliocentricAfterTheFinder}) {
        SCOPED_TRACE(static_cast<int>(base));
        OrvaneWindow w("", true);
        CPeriodView& v = w.view();
        const std::string sample = CopySample(w);
        w.host.answerFileDialog({sample});
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        ASSERT_EQ(v.m_nHJD, 0);
        // Zeroing RA and Dec leaves no coordinates, so the HJD field stays "na" for a geocentric
        // list.
        if (base == Base::GeocentricWithout) v.m_nRAh = 0, v.m_fRAmin = 0, v.m_fDEdeg = 0;
        // Converts the whole curve to heliocentric times, answering the confirmation with Yes. It
        // must leave m_nHJD at 1.
        const auto convert = [&] {
            w.host.answerMessage("Sollen ALLE JD in JD-heliozentrisch umgewandelt werden", "Frage:", platform::IDYES);
            ASSERT_TRUE(w.app.routeCommand(kAllJDToJDhel));
            ASSERT_EQ(v.m_nHJD, 1);
        };
        if (base == Base::Heliocentric) convert();
        w.host.answerDialog(135,
                            {platform::DialogStep::setText(1080, "12.0 14.0 -1 1.0 10"), platform::DialogStep::ok()});
        ASSERT_TRUE(w.app.routeCommand(kFindMinima));
        ASSERT_EQ(v.m_nMinFound, 2);
        // Kept before any later conversion, so the expected fields can be computed from the times
        // as the finder found them.
        const std::vector<double> found = {v.m_dFoundMinJD[1], v.m_dFoundMinJD[2]};
        if (base == Base::HeliocentricAfterTheFinder) convert();
        const std::vector<std::vector<std::string>> records = WriteMiniMaxRecords(w);
        ASSERT_EQ(records.size(), 2u);
        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE(k);
            const std::vector<std::string>& fields = records[k - 1];
            ASSERT_GE(fields.size(), 5u);
            const double t = found[k - 1];
            // Default for a geocentric list: the JD reduced by 2400000 to five places, and no HJD.
            std::string jd = platform::format("%10.5f", t - 2400000), hjd = "na";
            if (base == Base::Heliocentric) jd = "na", hjd = platform::format("%10.5f", t - 2400000);
            if (base == Base::HeliocentricAfterTheFinder)
                jd = "na", hjd = platform::format("%10.5f", v.HeliocentricJD(t) - 2400000);
            if (base == Base::GeocentricWithCoordinates)
                hjd = platform::format("%10.5f", v.HeliocentricJD(t) - 2400000);
            EXPECT_EQ(fields[3], jd);
            EXPECT_EQ(fields[4], hjd);
            // The list keeps the curve's own times.
            EXPECT_EQ(v.m_dFoundMinJD[k], base == Base::HeliocentricAfterTheFinder ? v.HeliocentricJD(t) : t);
        }
    }
}

// A minimum timed by hand after "Find Minima" is what the window shows: the report holds it, under the name it
// gives, and not the finder's list. "Find Minima" again shows its first entry, and the list is reported.
TEST(MiniMaxReport, AMinimumTimedAfterTheFinderIsReportedInsteadOfTheList) {
    OrvaneWindow w("", true);
    CPeriodView& v = w.view();
    const std::string sample = CopySample(w);
    w.host.answerFileDialog({sample});
    ASSERT_TRUE(w.app.routeCommand(kOpenResult));
    platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "ABC");
    const auto findMinima = [&] {
        w.host.answerDialog(135,
                            {platform::DialogStep::setText(1080, "12.0 14.0 -1 1.0 10"), platform::DialogStep::ok()});
        ASSERT_TRUE(w.app.routeCommand(kFindMinima));
        ASSERT_EQ(v.m_nMinFound, 2);
    };
    // Each call writes into its own subfolder, so the earlier report is not counted, and returns
    // the file name with its records.
    const auto report = [&](const std::string& folder) {
        v.m_strDefaultDir = w.folder.path() + folder + "/Result_x.txt";
        w.folder.write(folder + "/keep", "");
        EXPECT_TRUE(w.app.routeCommand(kBavMiniMax));
        const std::vector<std::string> files = platform::findFiles(w.folder.path() + folder + "/", "*MiniMax.txt");
        EXPECT_EQ(files.size(), 1u);
        return files.empty()
                   ? std::make_pair(std::string(), std::vector<std::vector<std::string>>{})
                   : std::make_pair(
                         files[0],
                         Records(platform::readWholeFile(w.folder.path() + folder + "/" + files[0]).value_or("")));
    };

    findMinima();
    // The eclipse of the third night, timed on its points.
    ASSERT_TRUE(w.app.routeCommand(kImageCutOut));
    // Selects 2.0 to 2.25 days after the shown start, the third night's eclipse, and zooms to it
    // before timing on the points.
    v.m_dSelJDFrom = v.m_dJDmin + 2.0;
    v.m_dSelJDTo = v.m_dJDmin + 2.25;
    v.ZoomToSelection();
    ASSERT_TRUE(w.app.routeCommand(kSearchMinimum));
    const double timed = v.m_dJDMinimum;
    // The hand timing must differ from both finder entries, or the check on field 3 could not tell
    // them apart.
    ASSERT_NE(timed, v.m_dFoundMinJD[1]);
    ASSERT_NE(timed, v.m_dFoundMinJD[2]);
    const auto [name, records] = report("byHand");
    // The name carries the hand timing's HJD to three places, not a finder time.
    EXPECT_NE(name.find(platform::format("_%5.3f_", v.m_dJDMinimumHel - 2400000)), std::string::npos) << name;
    ASSERT_EQ(records.size(), 1u);
    ASSERT_GE(records[0].size(), 5u);
    EXPECT_EQ(records[0][3], platform::format("%10.5f", timed - 2400000));
    EXPECT_EQ(records[0][4], platform::format("%10.5f", v.m_dJDMinimumHel - 2400000));

    // Running the finder again makes the list what is shown, so the next report holds both entries
    // in field 3.
    findMinima();
    const auto [listName, listRecords] = report("list");
    ASSERT_EQ(listRecords.size(), 2u);
    for (int k = 1; k <= 2; ++k) {
        ASSERT_GE(listRecords[k - 1].size(), 5u);
        EXPECT_EQ(listRecords[k - 1][3], platform::format("%10.5f", v.m_dFoundMinJD[k] - 2400000));
    }
}

// Data of undetermined time base (a file naming neither JD nor HJD): a timing of them fits in no field of the
// report, and the refusal says so instead of calling the data heliocentric.
TEST(MiniMaxReport, ATimingOfUndeterminedTimeBaseIsRefusedWithItsCause) {
    Report r;
    CPeriodView& v = r.v;
    // -1 marks the time base as unknown. The geocentric time is set, the heliocentric time is
    // zero, and the command is expected to refuse with that cause.
    v.m_nHJD = -1;
    v.m_nExtremaMin = 1;
    v.m_dJDMinimum = 2460123.45678;
    v.m_dJDMinimumHel = 0;
    v.m_fMinMag[0] = 12.5f;
    r.host.answerMessage("Fehler beim Minimum\nDie Zeitbasis der Daten ist unbestimmt (JD oder HJD?)", "Abbruch:", 1);
    ASSERT_TRUE(r.app.routeCommand(kBavMiniMax));
    r.host.verifyDone();
    EXPECT_TRUE(r.reports().empty());
    // No message may call the data heliocentric.
    for (const auto& [text, caption] : r.messages()) EXPECT_EQ(text.find("heliozentrisch"), std::string::npos) << text;
}

// A finder's kind of extremum belongs to its list: a fresh curve forgets the list and reports the kind the
// settings ask for again. The settings dialog run in between, closed without a change of the kinds it shows,
// does not make the finder's kinds the settings' own.
TEST(MiniMaxReport, AFreshCurveReportsTheKindsOfTheSettingsAgain) {
    const char* maxima = "11.0 14.0 0 1.0 10";
    // Each case pairs settings for one kind with a finder for the other kind, then a timing of the
    // settings' kind after the curve is opened again.
    const struct {
        const char* what;
        int settingsMax, settingsMin;
        int finder;
        const char* answer;
        int timing;
        int settingsClosedWith; // 0: no settings run between the finder and the fresh curve
    } cases[] = {
        {"Find Maxima after settings of minima", 0, 1, kFindMaxima, maxima, kSearchMinimum, 0},
        {"Find Minima after settings of maxima", 1, 0, kFindMinima, "12.0 14.0 -1 1.0 10", kSearchMaximum, 0},
        {"Find Maxima, then the settings closed with OK untouched", 0, 1, kFindMaxima, maxima, kSearchMinimum,
         platform::IDOK},
        {"Find Maxima, then the settings left with Abbrechen", 0, 1, kFindMaxima, maxima, kSearchMinimum,
         platform::IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrvaneWindow w("", true);
        CPeriodView& v = w.view();
        const std::string sample = CopySample(w);
        w.host.answerFileDialog({sample});
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        v.m_nExtremaMax = c.settingsMax;
        v.m_nExtremaMin = c.settingsMin;
        w.host.answerDialog(135, {platform::DialogStep::setText(1080, c.answer), platform::DialogStep::ok()});
        ASSERT_TRUE(w.app.routeCommand(c.finder));
        ASSERT_GT(v.m_nMinFound + v.m_nMaxFound, 0);
        // Opens the settings dialog between the finder and the fresh curve and leaves it with OK
        // or Cancel, changing nothing in it.
        if (c.settingsClosedWith != 0) {
            w.host.answerDialog(131, {platform::DialogStep::click(c.settingsClosedWith)});
            ASSERT_TRUE(w.app.routeCommand(kLightCurveSettings));
        }

        w.host.answerFileDialog({sample});
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        // After reopening, the kinds are the settings' again, not the finder's.
        EXPECT_EQ(v.m_nExtremaMax, c.settingsMax);
        EXPECT_EQ(v.m_nExtremaMin, c.settingsMin);
        ASSERT_TRUE(w.app.routeCommand(c.timing));
        const double timed = c.timing == kSearchMinimum ? v.m_dJDMinimum : v.m_dJDMaximum;
        ASSERT_GT(timed, 2460000);
        const std::vector<std::vector<std::string>> records = WriteMiniMaxRecords(w);
        ASSERT_EQ(records.size(), 1u);
        ASSERT_GE(records[0].size(), 5u);
        // Field 3 must hold the fresh timing's reduced JD, which shows the finder's list was not
        // reported.
        EXPECT_EQ(records[0][3], platform::format("%10.5f", timed - 2400000));
    }
}

// The picture name a MiniMax report formed belongs to its curve: after a fresh curve key T gives the provisional
// name and the hint again.
TEST(MiniMaxReport, AFreshCurveForgetsThePictureNameOfTheReport) {
    OrvaneWindow w("", true);
    CPeriodView& v = w.view();
    const std::string sample = CopySample(w);
    w.host.answerFileDialog({sample});
    ASSERT_TRUE(w.app.routeCommand(kOpenResult));
    ASSERT_TRUE(w.app.routeCommand(kSearchMinimum));
    platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "ABC");
    v.m_strDefaultDir = w.folder.path() + "Result_x.txt";
    ASSERT_TRUE(w.app.routeCommand(kBavMiniMax));
    // After the report the view holds its JPEG picture name.
    ASSERT_NE(std::string(v.m_szMiniMaxFile).find(".jpg"), std::string::npos);

    w.host.answerFileDialog({sample});
    ASSERT_TRUE(w.app.routeCommand(kOpenResult));
    // On the fresh curve key T must show this hint again and put the provisional placeholder name
    // on the clipboard.
    w.host.answerMessage("erst MiniMax-File speichern\nhier nur ein Provisorium", "Hinweis", platform::IDOK);
    w.app.keyPress('T', 0, 't');
    w.host.verifyDone();
    EXPECT_EQ(w.host.clipboardText(), "STB_Sternname_JDhel_Bem_Kürzel.jpg");
}
