/*
 * Drives the AAVSO export commands through the window's command routing and checks what they leave
 * behind: the files in a scratch folder, the view's remembered export path, the messages shown and
 * the processes started. Each case builds an Export, which fills the view from the fixture for one
 * filter, points the default folder at "my data/" and clears the host's records, so later checks
 * see only the command under test. Written text is compared byte for byte, passed through the
 * format validator, or parsed back with the reader. Refusals are checked by the absence of any
 * AB_* file, an empty export path and the last message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "orvane/app/command_ids.h"
#include "orvane/files/aavso_file.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/aavso_export_fixture.h"
#include "tests/support/aavso_validator.h"
#include "tests/support/orvane_window.h"

using namespace orvane;
using testing_support::OrvaneWindow;

namespace {

// Test window preloaded with the fixture curve. Construct a fresh one per case, because commands
// change the view and the folder.
struct Export : OrvaneWindow {
    // A reference member is bound after the OrvaneWindow base is built, so view() is valid here
    // and the constructor body can fill it.
    CPeriodView& v = view();
    explicit Export(const char* filter) : OrvaneWindow("", true) {
        testing_support::FillAavsoFixture(v, filter);
        // The folder name holds a space. Only the folder is used; the export names its own file,
        // as the name checked in the first test shows.
        v.m_strDefaultDir = folder.path() + "my data/Result_x.txt";
        // The first and last point dates give the file names: the light curve becomes
        // AB_20230605-20230606_..., and the averaged report uses the first date and time,
        // AB_20230605GMT2107_....
        v.m_date[0] = {2023, 6, 5, 21, 7, 0};
        v.m_date[3] = {2023, 6, 6, 1, 0, 0};
        // Writing a placeholder creates the "my data" folder. Its name does not match AB_*, so
        // files() never counts it.
        folder.write("my data/keep", "");
        host.setCurrentFolder(folder.path());
        // Drops what setup recorded, so messages() and processes() hold only what the routed
        // command produced.
        host.clearRecords();
    }
    std::string file(const std::string& name) const { return folder.path() + "my data/" + name; }
    // A missing file reads as "", so a comparison fails with a readable difference instead of
    // stopping the test.
    std::string read(const std::string& name) const { return platform::readWholeFile(file(name)).value_or(""); }
    // Lists only exported names. An empty result proves a refusal wrote nothing.
    std::vector<std::string> files() const { return platform::findFiles(folder.path() + "my data/", "AB_*"); }
};

// The light-curve header has a descriptive MERR column and no trailing line break; each row is
// prefixed with "\r\n". The averaged report's header differs, adding #BAVCAT=AAVSO and a plain
// MERR.
const char* const kLightCurveHeader =
    "#TYPE=Extended\r\n#DELIM=,\r\n#OBSCODE=AB\r\n#OBSTYPE=CCD\r\n#DATE=JD\r\n#SOFTWARE=private software\r\n"
    "#NAME,DATE,MAG,MERR=root-mean-square error,FILT,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,AMASS,GROUP,CHART,NOTES";

} // namespace

TEST(AavsoLightCurveCommand, WritesTheFileValidAndReadableBack) {
    Export e("TG");
    // routeCommand returning true only means the command was handled; the file checks show whether
    // it wrote.
    ASSERT_TRUE(e.app.routeCommand(kBavAavsoLightCurve));
    const std::string name = "AB_20230605-20230606_AR_HER_.txt";
    // Only three rows appear: the fixture's switched-on points. JDs have four decimals and
    // magnitudes three.
    EXPECT_EQ(e.read(name),
              std::string(kLightCurveHeader) +
                  "\r\nAR HER,2460100.4000,11.100,0.0120,TG,NO,STD,ENSEMBLE,na,K1,10.000,na,na,X27,CCD:ATIK C8"
                  "\r\nAR HER,2460100.5000,11.500,0.0120,TG,NO,STD,ENSEMBLE,na,K1,10.020,na,na,X27,CCD:ATIK C8"
                  "\r\nAR HER,2460101.4000,11.400,0.0120,TG,NO,STD,ENSEMBLE,na,K1,10.030,na,na,X27,CCD:ATIK C8");
    EXPECT_EQ(e.v.m_strExportFile, e.file(name)); // the folder keeps its blank
    // The export starts a process whose last argument is the written file.
    EXPECT_EQ(e.host.processes().back().arguments.back(), e.file(name));
    // The check-star mean 10.017 is the rounded mean of the three KMAG values: (10.000 + 10.020 +
    // 10.030) / 3 = 10.0167. The catalogue value follows in parentheses.
    EXPECT_EQ(e.messages().back(),
              (std::pair<std::string, std::string>{"Quality check-star:   magG= 10.017 (10.000) ",
                                                   "Check-Star: Mittelwert von Messwert (Katalogwert)"}));
}

// Each kind of export must pass the validator and read back to the view's own times and
// magnitudes.
TEST(AavsoLightCurveCommand, EveryKindPassesTheRulesAndReadsBack) {
    struct Case {
        const char* filter;
        bool nights;
        int hjd;
        // The three-channel kinds also compare the B and R magnitudes read back.
        int channels; // rows per point read back
    };
    for (const Case c : {Case{"TG", false, 1, 1}, Case{"CV", false, 0, 1}, Case{"RGB", false, 0, 3},
                         Case{"TRTGTB", false, 1, 3}, Case{"TG", true, 0, 1}, Case{"RGB", true, 1, 3}}) {
        Export e(c.filter);
        e.v.m_bDayAveraged = c.nights ? 1 : 0;
        e.v.m_nHJD = c.hjd;
        if (std::string(c.filter) == "RGB") e.v.m_fTrans[0] = 0.1f;
        ASSERT_TRUE(e.app.routeCommand(kBavAavsoLightCurve));
        // The file name depends on the kind, so it is taken from the path the view remembers.
        const std::string text = platform::readWholeFile(e.v.m_strExportFile).value_or("");
        const std::string what = std::string(c.filter) + (c.nights ? " nights" : "");
        // The validator lists the rule breaches it finds; an empty list means the file conforms.
        EXPECT_EQ(testing_support::AavsoExtendedProblems(text), std::vector<std::string>{}) << what;

        ReaderDialogue dialogue;
        const AavsoExtendedParse parse = ParseAavsoExtended(text, {}, dialogue);
        EXPECT_TRUE(dialogue.notices().empty()) << what;
        EXPECT_EQ(parse.heliocentric, c.hjd == 1) << what;
        EXPECT_EQ(parse.starName, "AR_HER") << what; // the reader's own form of the name
        // With night means the reader gets two points, matched against points 2 and 3; otherwise
        // it gets the three switched-on points 0, 2 and 3.
        const std::vector<int> on = c.nights ? std::vector<int>{2, 3} : std::vector<int>{0, 2, 3};
        ASSERT_EQ(parse.points.size(), on.size()) << what;
        for (std::size_t k = 0; k < on.size(); ++k) {
            const ImportedPoint& p = parse.points[k];
            // 5e-5 days is half a unit in the fourth written decimal, and 5e-4 mag half a unit in
            // the third, so only rounding is tolerated.
            EXPECT_NEAR(p.jd, e.v.m_dJD[on[k]], 5e-5) << what;
            // Night rows hold means, so their magnitudes are not compared with single points.
            if (c.nights) continue;
            EXPECT_NEAR(p.mag[0], e.v.m_fMag[on[k]], 5e-4) << what;
            if (c.channels == 3) {
                EXPECT_NEAR(p.mag[1], e.v.m_fMagB[on[k]], 5e-4) << what;
                EXPECT_NEAR(p.mag[2], e.v.m_fMagR[on[k]], 5e-4) << what;
            }
        }
        // The first c.channels flags must be set and the rest clear. One channel gives {true,
        // false, false}.
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(parse.channel[ch], ch < c.channels) << what;
    }
}

TEST(AavsoLightCurveCommand, RefusalsMakeNoFile) {
    struct Case {
        const char* what;
        const char* filter;
        // Captureless lambdas convert to this plain function pointer.
        void (*prepare)(CPeriodView&);
        const char* message;
    };
    const Case cases[] = {
        {"filter that only contains TG", "TGX", [](CPeriodView&) {}, "Filter muss TG"},
        {"no point on", "TG",
         [](CPeriodView& v) {
             // A negative time marks a point as switched off; negating all four leaves nothing to
             // export.
             for (int i = 0; i < 4; ++i) v.m_dJD[i] = -std::abs(v.m_dJD[i]);
         },
         "Nichts zu schreiben"},
        {"RGB without channels", "RGB", [](CPeriodView& v) { v.m_bChannelB = v.m_bChannelV = v.m_bChannelR = 0; },
         "Nichts zu schreiben"},
        {"night TRTGTB", "TRTGTB", [](CPeriodView& v) { v.m_bDayAveraged = 1; }, "noch nicht programmiert"},
        {"TRTGTB transformed", "TRTGTB", [](CPeriodView& v) { v.m_fTrans[1] = 0.1f; }, "Tr=Tv=Tb=0"},
        {"binned and nights", "TG",
         [](CPeriodView& v) {
             v.m_bDayAveraged = 1;
             v.m_b4xBinned = 1;
         },
         "das geht nicht"},
        {"one word", "TG", [](CPeriodView& v) { v.m_strStarName = "ARHER"; }, "Name muss"},
    };
    // A fresh Export per case keeps one refusal from affecting the next.
    for (const Case& c : cases) {
        Export e(c.filter);
        c.prepare(e.v);
        ASSERT_TRUE(e.app.routeCommand(kBavAavsoLightCurve));
        EXPECT_TRUE(e.files().empty()) << c.what;
        EXPECT_TRUE(e.v.m_strExportFile.empty()) << c.what;
        ASSERT_FALSE(e.messages().empty()) << c.what;
        // Only a fragment of the message is required, found anywhere in its text.
        EXPECT_NE(e.messages().back().first.find(c.message), std::string::npos) << c.what;
        // A refusal must also start no process.
        EXPECT_TRUE(e.host.processes().empty()) << c.what;
    }
}

// A star name that would turn the rows into comments or move the file, and fields wider than the format allows,
// are refused by both exports with a message that names them; nothing is written.
TEST(AavsoExportCommands, RefuseNamesAndFieldsTheFormatCannotHold) {
    // Each case breaks one rule, and both export commands must refuse it.
    struct Case {
        const char* what;
        void (*prepare)(CPeriodView&);
        const char* message;
    };
    const Case cases[] = {
        {"name beginning with #", [](CPeriodView& v) { v.m_strStarName = "#AR_HER"; }, "Sonderzeichen"},
        {"name with a slash", [](CPeriodView& v) { v.m_strStarName = "AR_HER/2"; }, "Sonderzeichen"},
        {"name of 31 characters", [](CPeriodView& v) { v.m_strStarName = "AR_" + std::string(28, 'x'); },
         "NAME darf höchstens 30 Zeichen"},
        {"check star of 21 characters",
         [](CPeriodView& v) { platform::copyText(v.m_szCheckStar, sizeof v.m_szCheckStar, std::string(21, 'k')); },
         "KNAME darf höchstens 20 Zeichen"},
        {"chart of 21 characters",
         [](CPeriodView& v) { platform::copyText(v.m_szChart, sizeof v.m_szChart, std::string(21, 'c')); },
         "CHART darf höchstens 20 Zeichen"},
        {"error of 7 characters",
         [](CPeriodView& v) {
             // Both the error and the sigma are set, so either source formats as "12.5000": seven
             // characters against a limit of six.
             v.m_fMagError[0] = 12.5f;
             v.m_fStarSigma[0] = 12.5f;
         },
         "MERR darf höchstens 6 Zeichen lang sein: 12.5000"},
        {"check magnitude of 9 characters",
         [](CPeriodView& v) {
             // "-1000.000" has nine characters against a limit of eight; the mean is set too so
             // every source of KMAG is too wide.
             v.m_fStarMag[1][3] = -1000.0f;
             v.m_fStarAvg[1] = -1000.0f;
         },
         "KMAG darf höchstens 8 Zeichen lang sein: -1000.000"},
    };
    // Every case runs under both the light curve and the averaged report.
    for (const int command : {kBavAavsoLightCurve, kBavAavsoReportAverage}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(command));
            Export e("TG");
            c.prepare(e.v);
            ASSERT_TRUE(e.app.routeCommand(command));
            EXPECT_TRUE(e.files().empty());
            EXPECT_TRUE(e.v.m_strExportFile.empty());
            ASSERT_FALSE(e.messages().empty());
            EXPECT_NE(e.messages().back().first.find(c.message), std::string::npos) << e.messages().back().first;
        }
    }
    // The widest fields the format allows pass.
    Export e("TG");
    // "AR_" plus 27 characters is exactly 30, the NAME limit.
    e.v.m_strStarName = "AR_" + std::string(27, 'x');
    platform::copyText(e.v.m_szCheckStar, sizeof e.v.m_szCheckStar, std::string(20, 'k'));
    platform::copyText(e.v.m_szChart, sizeof e.v.m_szChart, std::string(20, 'c'));
    // 9.5 formats as "9.5000", six characters: at the MERR limit.
    e.v.m_fMagError[0] = 9.5f;
    // "-100.000" is eight characters: at the KMAG limit.
    e.v.m_fStarMag[1][3] = -100.0f;
    ASSERT_TRUE(e.app.routeCommand(kBavAavsoLightCurve));
    EXPECT_EQ(testing_support::AavsoExtendedProblems(platform::readWholeFile(e.v.m_strExportFile).value_or("")),
              std::vector<std::string>{});
}

// NOTES, made of camera and telescope, may be 100 characters wide: wider notes in any kind of row are refused
// with a message that names the field, and nothing is written.
TEST(AavsoExportCommands, RefuseNotesWiderThanTheFormatAllows) {
    struct Case {
        const char* what;
        int command;
        const char* filter;
        bool nights;
        std::size_t camera, telescope; // characters
        bool refused;
    };
    // For point rows NOTES is "CCD:" (4) + camera (60) + a space + telescope, so a 35-character
    // telescope gives 100 and 36 gives 101.
    const Case cases[] = {
        {"point rows of 100 characters", kBavAavsoLightCurve, "TG", false, 60, 35, false}, // "CCD:" camera telescope
        {"point rows of 101 characters", kBavAavsoLightCurve, "TG", false, 60, 36, true},
        {"night rows", kBavAavsoLightCurve, "TG", true, 60, 20, true}, // "Average of  2 Pic CCD:" in front
        {"averaged three colours", kBavAavsoReportAverage, "TRTGTB", false, 60, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Export e(c.filter);
        e.v.m_bDayAveraged = c.nights ? 1 : 0;
        platform::copyText(e.v.m_szCamera, sizeof e.v.m_szCamera, std::string(c.camera, 'c'));
        platform::copyText(e.v.m_szTelescope, sizeof e.v.m_szTelescope, std::string(c.telescope, 't'));
        ASSERT_TRUE(e.app.routeCommand(c.command));
        // The case at the limit must be written and accepted by the validator.
        if (!c.refused) {
            EXPECT_EQ(testing_support::AavsoExtendedProblems(platform::readWholeFile(e.v.m_strExportFile).value_or("")),
                      std::vector<std::string>{});
            continue;
        }
        EXPECT_TRUE(e.files().empty());
        EXPECT_TRUE(e.v.m_strExportFile.empty());
        ASSERT_FALSE(e.messages().empty());
        // Refused cases must name the NOTES field and its limit.
        EXPECT_NE(e.messages().back().first.find("NOTES darf höchstens 100 Zeichen"), std::string::npos)
            << e.messages().back().first;
    }
}

// Rows appended after the curve went heliocentric, or under another observer code, come behind "#DATE=" and
// "#OBSCODE=" lines of their own; an append that changes neither writes none.
TEST(AavsoAverageCommand, AppendedRowsCarryTheirOwnDateTypeAndObserver) {
    Export e("TG");
    ASSERT_TRUE(e.app.routeCommand(kBavAavsoLightCurve));
    const std::string path = e.v.m_strExportFile;
    const std::string written = platform::readWholeFile(path).value_or("");

    // Shifting every time by 0.004 d moves the appended row to 2460100.9040, against 2460100.9000
    // unshifted.
    e.v.m_nHJD = 1; // all JD --> JDhel
    for (int i = 0; i < 4; ++i) e.v.m_dJD[i] += 0.004;
    e.v.m_dJDmin += 0.004;
    e.v.m_dJDmax += 0.004;
    // A new observer code must produce its own #OBSCODE line before the appended row.
    platform::copyText(e.v.m_szBavCode, sizeof e.v.m_szBavCode, "XY");
    // The append question is answered in advance; the answer is matched to the message text and
    // caption.
    e.host.answerMessage(path, "Ergebnis an Datei anhängen?", platform::IDYES);
    ASSERT_TRUE(e.app.routeCommand(kBavAavsoReportAverage));
    const std::string row = "\r\nAR HER,2460100.9040,11.300,0.0500,TG,NO,STD,ENSEMBLE,na,K1,10.010,na,na,X27,ATIK ";
    // Both changed header lines come once, before the first appended row.
    EXPECT_EQ(platform::readWholeFile(path).value_or(""), written + "\r\n#OBSCODE=XY\r\n#DATE=HJD" + row);

    e.host.answerMessage(path, "Ergebnis an Datei anhängen?", platform::IDYES);
    ASSERT_TRUE(e.app.routeCommand(kBavAavsoReportAverage));
    const std::string twice = platform::readWholeFile(path).value_or("");
    // The second append changes nothing in the header state, so only the row is added.
    EXPECT_EQ(twice, written + "\r\n#OBSCODE=XY\r\n#DATE=HJD" + row + row);
    // Header lines in the middle of the file must still validate.
    EXPECT_EQ(testing_support::AavsoExtendedProblems(twice), std::vector<std::string>{});
}

TEST(AavsoAverageCommand, NewAppendedNoAndGone) {
    Export e("TG");
    // Untimed reports are named after the first point's date and time, 21:07 here.
    e.v.m_dJDMaximum = 0; // untimed: dated in the middle, left untimed
    ASSERT_TRUE(e.app.routeCommand(kBavAavsoReportAverage));
    const std::string name = "AB_20230605GMT2107_AR_HER.txt";
    const std::string row = "\r\nAR HER,2460100.9000,11.300,0.0500,TG,NO,STD,ENSEMBLE,na,K1,10.010,na,na,X27,ATIK ";
    // Header of the averaged report: #BAVCAT=AAVSO and a plain MERR column.
    const std::string first =
        "#TYPE=Extended\r\n#DELIM=,\r\n#OBSCODE=AB\r\n#OBSTYPE=CCD\r\n#DATE=JD\r\n#SOFTWARE=private software\r\n"
        "#BAVCAT=AAVSO\r\n#NAME,DATE,MAG,MERR,FILT,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,AMASS,GROUP,CHART,NOTES" +
        row;
    EXPECT_EQ(e.read(name), first);
    EXPECT_EQ(e.v.m_dJDMaximum, 0);
    EXPECT_EQ(testing_support::AavsoExtendedProblems(first), std::vector<std::string>{});

    // Yes appends to the file asked about, even after the first point's date changed.
    e.v.m_date[0].minute = 8;
    e.host.answerMessage(e.file(name), "Ergebnis an Datei anhängen?", platform::IDYES);
    ASSERT_TRUE(e.app.routeCommand(kBavAavsoReportAverage));
    EXPECT_EQ(e.read(name), first + row);
    // The append must not create a second file.
    EXPECT_EQ(e.files().size(), 1u);

    // No: a new file under the new name.
    e.host.answerMessage(e.file(name), "Ergebnis an Datei anhängen?", platform::IDNO);
    ASSERT_TRUE(e.app.routeCommand(kBavAavsoReportAverage));
    // The name built from the changed minute: 21:08.
    const std::string second = "AB_20230605GMT2108_AR_HER.txt";
    EXPECT_EQ(e.read(second), first);
    EXPECT_EQ(e.v.m_strExportFile, e.file(second));

    // Yes to a file that is gone: written anew with its header.
    std::filesystem::remove(e.file(second));
    // Yes to a missing file must not produce a headerless file; the full first text is expected.
    e.host.answerMessage(e.file(second), "Ergebnis an Datei anhängen?", platform::IDYES);
    ASSERT_TRUE(e.app.routeCommand(kBavAavsoReportAverage));
    EXPECT_EQ(e.read(second), first);
}

// Three-colour data without valid transformation coefficients are refused; once they are valid,
// exactly one valid file follows.
TEST(AavsoAverageCommand, UntransformedColoursWriteNothing) {
    Export e("RGB");
    e.v.m_bThreeColours = 1;
    ASSERT_TRUE(e.app.routeCommand(kBavAavsoReportAverage));
    EXPECT_TRUE(e.files().empty());
    EXPECT_EQ(e.messages().back().first, "Nichts zu schreiben: keine gültigen Messwerte für diesen Filter");
    e.v.m_bTransValid = 1;
    ASSERT_TRUE(e.app.routeCommand(kBavAavsoReportAverage));
    ASSERT_EQ(e.files().size(), 1u);
    EXPECT_EQ(testing_support::AavsoExtendedProblems(platform::readWholeFile(e.v.m_strExportFile).value_or("")),
              std::vector<std::string>{});
}

// Night means formed by "Average day" go out as the export would have formed them from the pictures: the same
// magnitude, its standard error and the number of pictures, never MERR 0.1 and "1 Pic".
TEST(AavsoLightCurveCommand, NightMeansAlreadyFormedKeepTheirErrorAndPictureCount) {
    // MAG, MERR and NOTES of each row.
    const auto fields = [](const std::string& text) {
        // Splits each data line on commas without quoting rules; lines starting with '#' and empty
        // lines are skipped.
        std::vector<std::vector<std::string>> rows;
        for (const std::string_view line : platform::splitLines(text)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> all;
            std::string field;
            for (char ch : line) {
                if (ch == ',') {
                    all.push_back(field);
                    field.clear();
                } else {
                    field += ch;
                }
            }
            all.push_back(field);
            // Only rows with all 15 fields are kept, taking fields 2, 3, 4 and 14, which the
            // header names MAG, MERR, FILT and NOTES.
            if (all.size() == 15) rows.push_back({all[2], all[3], all[4], all[14]});
        }
        return rows;
    };
    for (const char* filter : {"TG", "RGB"}) {
        SCOPED_TRACE(filter);
        Export fromPictures(filter);
        fromPictures.v.m_bDayAveraged = 1;
        ASSERT_TRUE(fromPictures.app.routeCommand(kBavAavsoLightCurve));
        const auto expected = fields(platform::readWholeFile(fromPictures.v.m_strExportFile).value_or(""));
        ASSERT_FALSE(expected.empty());
        // Index 3 is NOTES; the fixture's nights hold two pictures each.
        EXPECT_NE(expected[0][3].find("2 Pic"), std::string::npos) << expected[0][3];

        Export fromMeans(filter);
        // Forms the night means in the view first, so the export receives already-averaged points
        // and must produce the same fields.
        ASSERT_TRUE(fromMeans.app.routeCommand(kAverageDay));
        ASSERT_TRUE(fromMeans.app.routeCommand(kBavAavsoLightCurve));
        EXPECT_EQ(fields(platform::readWholeFile(fromMeans.v.m_strExportFile).value_or("")), expected);
    }
}

// The scatter warnings of the averaged report name only the channels it writes: one-colour data have no blue and
// red scatter to warn about.
TEST(AavsoAverageCommand, ScatterWarningsOnlyForTheChannelsWritten) {
    struct Case {
        const char* filter;
        bool transformed;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"TG", false, {"Streuung visuell (G) problematisch, < 0,01, > 2.0"}},
        {"RGB",
         true,
         {"Streuung visuell (G) problematisch, < 0,01, > 2.0", "Streuung Rot problematisch, < 0,01, > 2.0",
          "Streuung Blau problematisch, < 0,01, > 2.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        Export e(c.filter);
        e.v.m_bThreeColours = c.transformed ? 1 : 0;
        e.v.m_bTransValid = c.transformed ? 1 : 0;
        e.v.m_fTrans[0] = 0.1f;                                                // no warning about the coefficients
        // Zero scatter in every channel lies below the 0.01 bound in each warning text.
        e.v.m_fStarSigma[0] = e.v.m_fStarSigmaB[0] = e.v.m_fStarSigmaR[0] = 0; // all three odd
        ASSERT_TRUE(e.app.routeCommand(kBavAavsoReportAverage));
        std::vector<std::string> warnings;
        // Only messages captioned "Warnung!" count as scatter warnings.
        for (const auto& [text, caption] : e.messages())
            if (caption == "Warnung!") warnings.push_back(text);
        EXPECT_EQ(warnings, c.warnings);
        // Warnings do not stop the report: one file is still written.
        EXPECT_EQ(e.files().size(), 1u);
    }
}

// A curve read from an AAVSO file carries no dates: its light-curve file is named after the last point the file
// holds, which is the last one switched on, never a switched-off one with its negative time.
TEST(AavsoLightCurveCommand, ACurveWithoutDatesIsNamedAfterItsLastPointSwitchedOn) {
    OrvaneWindow orvane("", true);
    CPeriodView& v = orvane.view();
    // The file dialog is answered with the path of a freshly written three-point file.
    orvane.host.answerFileDialog({orvane.folder.write(
        "night.txt", "#TYPE=EXTENDED\n#DELIM=,\nAR_HER,2459000.40,12.0,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
                     "AR_HER,2459000.45,12.2,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
                     "AR_HER,2459010.40,13.0,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n")});
    ASSERT_TRUE(orvane.app.routeCommand(kOpenAavsoExtended));
    ASSERT_EQ(v.m_nPoints, 3);
    // The last point is at 2459010.40. Switched off, it must not name the file.
    v.m_dJD[2] = -v.m_dJD[2]; // switched off by the user
    v.m_strDefaultDir = orvane.folder.path() + "reports/any.txt";
    orvane.folder.write("reports/keep", "");
    ASSERT_TRUE(orvane.app.routeCommand(kBavAavsoLightCurve));
    const std::vector<std::string> files = platform::findFiles(orvane.folder.path() + "reports/", "*.txt");
    ASSERT_EQ(files.size(), 1u);
    // The last switched-on point is 2459000.45, whose whole day 2459000 follows the star name.
    EXPECT_EQ(files[0], "AR_HER_2459000.txt");
}

// The averaged report of a cut-out averages the points it shows and is named after the first of them: a night
// whose mean differs clearly from the whole curve's. The statistics the other views show stay those of the whole
// curve.
TEST(AavsoAverageCommand, ACutOutIsAveragedOverThePointsItShows) {
    struct Case {
        const char* name;
        double from, to; // the cut-out; 0, 0 for none
        std::string file, date, mag, merr, kmag, quality;
        std::string storedBetween; // a night stored between the two, as when it was added out of time order
    };
    // Whole curve: the mean of 12.0, 12.2, 13.0 and 13.2 is 12.600. The sample standard deviation
    // is sqrt(1.04 / 3) = 0.5888, and KMAG is the mean of 12.1 ×2 and 12.3 ×2, 12.200. The second
    // night gives a mean of 13.100 and sqrt(0.02 / 1) = 0.1414.
    const Case cases[] = {
        {"whole curve", 0, 0, "AB_JD2459000.4000_AR_HER.txt", "2459002.9250", "12.600", "0.5888", "12.200",
         "Quality check-star:  magG= 12.200 (0.000)", ""},
        {"second night", 2459005.3, 2459005.5, "AB_JD2459005.4000_AR_HER.txt", "2459005.4000", "13.100", "0.1414",
         "12.300", "Quality check-star:  magG= 12.300 (0.000)", ""},
        // The cut-out holds the two nights; the later night stored between them lies outside its times.
        {"both nights, a later night stored between", 2459000.3, 2459005.5, "AB_JD2459000.4000_AR_HER.txt",
         "2459002.9000", "12.600", "0.5888", "12.200", "Quality check-star:  magG= 12.200 (0.000)",
         "AR_HER,2459010.40,15.0,0.01,TG,NO,STD,C1,11.2,K1,14.1,1,na,X,n\n"
         "AR_HER,2459010.45,15.2,0.01,TG,NO,STD,C1,11.2,K1,14.1,1,na,X,n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane("", true);
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({orvane.folder.write(
            "nights.txt", "#TYPE=EXTENDED\n#DELIM=,\n#DATE=JD\n"
                          "AR_HER,2459000.40,12.0,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n"
                          "AR_HER,2459000.45,12.2,0.01,TG,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n" +
                              c.storedBetween +
                              "AR_HER,2459005.40,13.0,0.01,TG,NO,STD,C1,11.2,K1,12.3,1,na,X,n\n"
                              "AR_HER,2459005.45,13.2,0.01,TG,NO,STD,C1,11.2,K1,12.3,1,na,X,n\n")});
        ASSERT_TRUE(orvane.app.routeCommand(kOpenAavsoExtended));
        // The extra night adds two points.
        ASSERT_EQ(v.m_nPoints, c.storedBetween.empty() ? 4 : 6);
        if (c.to > 0) {
            v.m_dSelJDFrom = c.from;
            v.m_dSelJDTo = c.to;
            // Narrows the view to the cut-out; the report should average only the points inside
            // it.
            v.ZoomToSelection();
        }
        platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "AB");
        platform::copyText(v.m_szCheckStar, sizeof v.m_szCheckStar, "K1");
        // An untimed report, named after the first shown point's JD.
        v.m_dJDMaximum = 0;
        v.m_strDefaultDir = orvane.folder.path() + "reports/any.txt";
        orvane.folder.write("reports/keep", "");
        ASSERT_TRUE(orvane.app.routeCommand(kBavAavsoReportAverage));

        const std::string text = platform::readWholeFile(orvane.folder.path() + "reports/" + c.file).value_or("");
        const std::size_t row = text.find("\r\nAR HER,");
        ASSERT_NE(row, std::string::npos) << text;
        const std::string expected =
            "\r\nAR HER," + c.date + "," + c.mag + "," + c.merr + ",TG,NO,STD,ENSEMBLE,na,K1," + c.kmag + ",na,na,";
        // Only the fields up to GROUP are compared; CHART and NOTES are left out.
        EXPECT_EQ(text.substr(row, expected.size()), expected);
        EXPECT_EQ(orvane.messages().back().first, c.quality);
        // The information area's mean is the whole curve's.
        EXPECT_NEAR(v.m_fStarAvg[0], c.storedBetween.empty() ? 12.6f : 80.6f / 6, 1e-4f);
    }
}
