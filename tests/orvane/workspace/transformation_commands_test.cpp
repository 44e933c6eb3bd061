/*
 * Tests the colour-transformation command and the commands that save and open the transformation
 * coefficients, each on a scripted window. A fixture fills the view with a synthetic colour field
 * and with a star name, time and code, so the report's path is known in advance. Each test queues
 * the host's answers to message boxes, file dialogs and dialogs, then routes a command. It then
 * checks the view's seven coefficients, the validity flag, the report file, started processes and
 * recorded messages. Refusals, averaged curves and failed writes must leave the state that
 * `unchanged()` checks. The calculations must also keep the view's elements, axis and cut-out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "orvane/app/command_ids.h"
#include "orvane/files/colour_transformation.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "tests/support/colour_field.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/orvane_window.h"

using namespace orvane;
using testing_support::OrvaneWindow;

namespace {

// Fixture for most tests: a window whose view holds a colour field made by MakeColourField from
// the default ColourTruth, ready for the transformation command.
struct Transformation : OrvaneWindow {
    // Bound after the OrvaneWindow base is constructed, so `view()` runs on a finished window; the
    // constructor body then works through `v`.
    CPeriodView& v = view();
    Transformation() : OrvaneWindow("", true) {
        testing_support::MakeColourField(v, testing_support::ColourTruth{}, 6, 4);
        v.m_strStarName = "AR_HER";
        v.m_dJDmin = 2460000.3;
        // `reportPath()` hard-codes the file name expected from the star name, minimum time and
        // code set here, so changing any of them means changing that name too.
        platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "ABC");
        // The report is expected in the test folder, which is made the current folder here.
        host.setCurrentFolder(folder.path());
        // Drops messages and processes recorded while the field was built, so the tests' checks
        // see only what their own commands record.
        host.clearRecords();
    }
    std::string reportPath() const { return folder.path() + "HER_AR_60000_ABC_report.txt"; }
    // True only in the state a refused or failed transformation must leave: the seven coefficients
    // at {0,0,0,1,1,0,0}, the validity flag 0 and no report file name.
    bool unchanged() const {
        const float defaults[7] = {0, 0, 0, 1, 1, 0, 0};
        // Exact float comparison on purpose: any coefficient the command writes, even to a nearby
        // value, counts as a change.
        for (int k = 0; k < 7; ++k)
            if (v.m_fTrans[k] != defaults[k]) return false;
        return v.m_bTransValid == 0 && v.m_szReportFile[0] == '\0';
    }
};

} // namespace

// A confirmed transformation sets the flag, the report path and the filter "RGB", and starts a
// process on the report. A second run on the same field appends an identical block.
TEST(ColourTransformationCommand, FitsReportsAndAppendsOnASecondRun) {
    Transformation t;
    // The answer is queued before the command, which asks its question while it runs.
    t.host.answerMessage("Transformationkeffizienten", "Farbkorrektur durchführen?", platform::IDYES);
    ASSERT_TRUE(t.app.routeCommand(kColourTransformation));
    EXPECT_EQ(t.v.m_bTransValid, 1);
    EXPECT_EQ(std::string(t.v.m_szReportFile), t.reportPath());
    // The fit must recover the field's true first coefficient within 1e-4.
    EXPECT_NEAR(t.v.m_fTrans[0], testing_support::ColourTruth{}.tr, 1e-4);
    EXPECT_STREQ(t.v.m_szFilter, "RGB");
    ASSERT_FALSE(t.host.processes().empty());
    // The last argument of the last started process is the report path.
    EXPECT_EQ(t.host.processes().back().arguments.back(), t.reportPath());
    const std::string first = platform::readWholeFile(t.reportPath()).value_or("");
    // `rfind(x, 0) == 0` tests that the report starts with x.
    EXPECT_EQ(first.rfind("\r\nReport-Datei AR_HER   Farbtransformation\r\n", 0), 0u);
    EXPECT_NE(first.find("\r\n g-r__R-r   "), std::string::npos);
    EXPECT_EQ(first.find("Fourier"), std::string::npos);
    // The report ends with three CRLF pairs, so the last six characters are "\r\n\r\n\r\n".
    EXPECT_EQ(first.substr(first.size() - 6), "\r\n\r\n\r\n");

    // The magnitude calculation has measured the field's (absent) fluxes: the same field again.
    testing_support::MakeColourField(t.v, testing_support::ColourTruth{}, 6, 4);
    // The second run needs its own Yes, since the first answer was used up.
    t.host.answerMessage("Transformationkeffizienten", "Farbkorrektur durchführen?", platform::IDYES);
    ASSERT_TRUE(t.app.routeCommand(kColourTransformation));
    // Appended, not replaced: the file is exactly the first block twice.
    EXPECT_EQ(platform::readWholeFile(t.reportPath()).value_or(""), first + first);
}

// For both settings of m_bUseTbvTvr, magnitude calculation followed by the transformation gives V,
// B and R within 1e-3 of VariableTruth for each of the 30 points.
TEST(ColourTransformationCommand, TransformedVariableMatchesTheStandardMagnitudes) {
    const testing_support::ColourTruth truth;
    for (const int useTbvTvr : {0, 1}) {
        Transformation t;
        testing_support::MakeColourFluxField(t.v, truth, 8, 30);
        t.v.m_bUseTbvTvr = useTbvTvr;
        // The flux field holds no magnitudes yet; the magnitude calculation must run before the
        // transformation.
        ASSERT_TRUE(t.app.routeCommand(kMagCalculation));
        t.host.answerMessage("Transformationkeffizienten", "Farbkorrektur durchführen?", platform::IDYES);
        ASSERT_TRUE(t.app.routeCommand(kColourTransformation));
        ASSERT_EQ(t.v.m_bTransValid, 1);
        // All 30 points stay active after the transformation.
        ASSERT_EQ(t.v.m_nPointsRead, 30);
        for (int j = 0; j < 30; ++j) {
            const testing_support::ColourMagnitudes m = testing_support::VariableTruth(truth, j);
            EXPECT_NEAR(t.v.m_fMag[j], m.g, 1e-3) << "V " << j << " " << useTbvTvr;
            EXPECT_NEAR(t.v.m_fMagB[j], m.b, 1e-3) << "B " << j << " " << useTbvTvr;
            EXPECT_NEAR(t.v.m_fMagR[j], m.r, 1e-3) << "R " << j << " " << useTbvTvr;
        }
    }
}

// The filter "RGB" and the catalogue magnitudes belong to the transformed three-colour field: a one-colour curve
// of another star read next is neither calculated with those catalogue values nor submitted as transformed.
TEST(ColourTransformationCommand, TheNextOneColourCurveIsNeitherTransformedNorOnTheFieldsCatalogue) {
    // A two-point one-colour file that both windows read the same way.
    const std::string text = "JD Var C1 C2\n2459000.50 13.0 12.0 12.5\n2459000.51 13.1 12.0 12.5\n";
    // Reference window: reads the file with no transformation before it, so its magnitudes are the
    // untransformed ones.
    OrvaneWindow alone("", true); // a window of its own
    alone.host.answerFileDialog({alone.folder.write("CYG_V1500.txt", text)});
    alone.host.answerMessage("HJD", "Sind die Daten HJD", platform::IDNO);
    alone.host.answerDialog(144, {platform::DialogStep::setText(1085, "0 1 2 3"), platform::DialogStep::ok()});
    ASSERT_TRUE(alone.app.routeCommand(kOpenJDMag));
    ASSERT_EQ(alone.view().m_nPoints, 2);

    Transformation t;
    testing_support::MakeColourFluxField(t.v, testing_support::ColourTruth{}, 8, 30);
    ASSERT_TRUE(t.app.routeCommand(kMagCalculation));
    t.host.answerMessage("Transformationkeffizienten", "Farbkorrektur durchführen?", platform::IDYES);
    ASSERT_TRUE(t.app.routeCommand(kColourTransformation));
    ASSERT_STREQ(t.v.m_szFilter, "RGB");
    // No to the question whether to add, so the file replaces the transformed field instead of
    // joining it.
    t.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", platform::IDNO);
    t.host.answerFileDialog({t.folder.write("CYG_V1500.txt", text)});
    t.host.answerMessage("HJD", "Sind die Daten HJD", platform::IDNO);
    t.host.answerDialog(144, {platform::DialogStep::setText(1085, "0 1 2 3"), platform::DialogStep::ok()});
    ASSERT_TRUE(t.app.routeCommand(kOpenJDMag));
    ASSERT_EQ(t.v.m_nPoints, 2);
    // Matching the reference window shows that no catalogue value of the earlier field entered the
    // calculation.
    EXPECT_NEAR(t.v.m_fMag[0], alone.view().m_fMag[0], 1e-4) << "no catalogue magnitude of the field";
    EXPECT_STRNE(t.v.m_szFilter, "RGB");

    t.v.m_strStarName = "CYG V1500";
    // Points the export into reports/; the "keep" file creates that folder, so an export could be
    // written there and its absence means a refusal.
    t.v.m_strDefaultDir = t.folder.path() + "reports/any.txt";
    t.folder.write("reports/keep", "");
    // Cleared so that `messages().back()` is the export's own message.
    t.host.clearRecords();
    ASSERT_TRUE(t.app.routeCommand(kBavAavsoLightCurve));
    EXPECT_EQ(platform::findFiles(t.folder.path() + "reports/", "*.txt").size(), 0u)
        << "no rows of untransformed data marked transformed";
    ASSERT_FALSE(t.host.messages().empty());
    // The refusal's text starts with "Filter muss".
    EXPECT_EQ(t.host.messages().back().text.rfind("Filter muss", 0), 0u) << t.host.messages().back().text;
}

namespace {

// A three-colour result file of four comparison stars whose colours differ, one night of two pictures.
std::string ColourResultFile(const char* day, const std::string& firstRow, const std::string& secondRow) {
    // The header line, five star rows and two picture rows whose dates carry `day`; firstRow and
    // secondRow hold each picture's values.
    return std::string("RESULT6.TXT    AnzahlselSterne= 5   30  -10C  TG  X25  Atik_UT  Newton8 COLOR_VBR\t\r\n") +
           "Star 0  100 200 RRLYR  33.333  33.333 33.333        RA_DE=   19 25.46    42.78\r\n"
           "Star 1  110 210 TYC3142-1  11.200  11.800 10.900\r\n"
           "Star 2  120 220 TYC3142-2  12.000  12.900 11.400\r\n"
           "Star 3  130 230 TYC3142-3  11.500  11.900 11.200\r\n"
           "Star 4  140 240 TYC3142-4  12.500  13.600 11.800\r\n"
           "'2024-03-" +
           day + "T21:00:00 " + firstRow + "  p1.fit\r\n'2024-03-" + day + "T21:02:00 " + secondRow + "  p2.fit\r\n";
}

// FILT and TRANS of every row of an AAVSO light-curve export.
std::vector<std::string> FilterColumns(const std::string& file) {
    // Only text ended by a comma is collected as a field, so the text after a row's last comma is
    // dropped. A row counts once at least six fields are collected.
    std::vector<std::string> columns;
    for (const std::string_view line : platform::splitLines(file)) {
        // Empty lines and '#' header lines carry no data row.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::string field;
        for (char c : line) {
            if (c != ',')
                field += c;
            else
                fields.push_back(std::exchange(field, {}));
        }
        // Fields 4 and 5, joined with a comma, for comparison as one string per row.
        if (fields.size() > 5) columns.push_back(fields[4] + "," + fields[5]);
    }
    return columns;
}

} // namespace

// The coefficients of a transformation stay for the window's life, and the calculation applies them to every
// three-colour curve: a three-colour file read afterwards, fresh or added, holds transformed magnitudes. It is
// labelled and exported as the curve of the transformation itself, not as untransformed TG rows.
TEST(ColourTransformationCommand, AColourFileReadAfterATransformationIsNotExportedAsUntransformed) {
    const std::string night15 = ColourResultFile("15",
                                                 "7258 19989 9358 15389 5818  E0  2911 8017 2992 7178 1600  "
                                                 "14191 35810 22284 27164 15346",
                                                 "6931 19989 9358 15389 5818  E0  2780 8017 2992 7178 1600  "
                                                 "13552 35810 22284 27164 15346");
    const std::string night16 = ColourResultFile("16",
                                                 "6619 19989 9358 15389 5818  E0  2655 8017 2992 7178 1600  "
                                                 "12942 35810 22284 27164 15346",
                                                 "6321 19989 9358 15389 5818  E0  2535 8017 2992 7178 1600  "
                                                 "12359 35810 22284 27164 15346");
    // kOpenResult replaces the first night with the second; kOpenResultAdd adds it, giving four
    // points instead of two.
    for (const int command : {kOpenResult, kOpenResultAdd}) {
        SCOPED_TRACE(command == kOpenResult ? "fresh" : "added");
        OrvaneWindow w("", true);
        CPeriodView& v = w.view();
        w.host.answerFileDialog({w.folder.write("Result_RR_LYR_15.txt", night15)});
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        ASSERT_EQ(v.m_bThreeColours, 1);
        w.host.answerMessage("Transformationkeffizienten", "Farbkorrektur durchführen?", platform::IDYES);
        ASSERT_TRUE(w.app.routeCommand(kColourTransformation));
        ASSERT_EQ(v.m_bTransValid, 1);
        // The export after the transformation gives the reference FILT,TRANS pairs of two
        // pictures.
        ASSERT_TRUE(w.app.routeCommand(kBavAavsoLightCurve));
        const std::vector<std::string> transformed =
            FilterColumns(platform::readWholeFile(v.m_strExportFile).value_or(""));
        ASSERT_FALSE(transformed.empty());

        w.host.answerFileDialog({w.folder.write("Result_RR_LYR_16.txt", night16)});
        ASSERT_TRUE(w.app.routeCommand(command));
        ASSERT_EQ(v.m_nPoints, command == kOpenResult ? 2 : 4);
        // The filter stays "RGB" after the second read, whether fresh or added.
        EXPECT_STREQ(v.m_szFilter, "RGB");
        ASSERT_TRUE(w.app.routeCommand(kBavAavsoLightCurve));
        std::vector<std::string> expected = transformed; // the rows of two pictures
        // Added: the first night's two rows and the second night's two rows, each with the same
        // transformed columns.
        if (command == kOpenResultAdd) expected.insert(expected.end(), transformed.begin(), transformed.end());
        EXPECT_EQ(FilterColumns(platform::readWholeFile(v.m_strExportFile).value_or("")), expected);
    }
}

// Each case prepares a refusal on a fresh fixture. It then checks that nothing changed, no report
// was written and either a beep or the expected message came.
TEST(ColourTransformationCommand, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        void (*prepare)(CPeriodView&);
        const char* message; // none: only the beep
    };
    const Case cases[] = {
        {"one colour", [](CPeriodView& v) { v.m_bThreeColours = 0; }, nullptr},
        {"final magnitudes", [](CPeriodView& v) { v.m_nComputeMode = 1; }, nullptr},
        {"41 characters", [](CPeriodView& v) { v.m_strStarName = "AR_" + std::string(38, 'x'); }, "BAV Abbruch"},
        {"one word", [](CPeriodView& v) { v.m_strStarName = "ARHER"; }, "Name muss _ oder Space enthalten"},
        {"one comparison star", [](CPeriodView& v) { v.m_nStars = 2; }, "Zu wenige Vergleichssterne"},
        {"no catalogue values",
         [](CPeriodView& v) {
             // Every star from index 1 on loses its R catalogue value, leaving none usable.
             for (int i = 1; i < v.m_nStars; ++i) v.m_fCompMagR[i] = kNoMagnitude;
         },
         "Zu wenige Vergleichssterne"},
    };
    for (const Case& c : cases) {
        Transformation t;
        c.prepare(t.v);
        // Only the cases with a message get the "Transformationkeffizienten" question answered
        // Yes; the beep cases are refused before any question.
        if (c.message) t.host.answerMessage("Transformationkeffizienten", platform::IDYES);
        ASSERT_TRUE(t.app.routeCommand(kColourTransformation));
        EXPECT_TRUE(t.unchanged()) << c.what;
        EXPECT_FALSE(platform::fileExists(t.reportPath())) << c.what;
        const auto messages = t.messages();
        if (!c.message) {
            EXPECT_TRUE(messages.empty()) << c.what;
            EXPECT_EQ(t.host.beeps().back(), (platform::ScriptHost::Beep{800, 500})) << c.what;
        } else {
            // The answered question is the first message and the refusal the second, so the
            // refusal text is looked for in the second message's text and caption together.
            ASSERT_EQ(messages.size(), 2u) << c.what;
            EXPECT_NE((messages[1].first + messages[1].second).find(c.message), std::string::npos) << c.what;
        }
    }
}

// Means of merged points are no magnitudes the calculation could give again from their fluxes: the menu's
// magnitude calculation and the colour transformation keep them and say so, for pair means as for night means.
TEST(ColourTransformationCommand, MeansOfAnAveragedCurveAreKept) {
    // Both averaging commands with both calculations: four runs on fresh fixtures.
    for (const int average : {kAverageTwoValues, kAverageDay})
        for (const int command : {kMagCalculation, kColourTransformation}) {
            SCOPED_TRACE(std::string(average == kAverageDay ? "night means, " : "pair means, ") +
                         (command == kMagCalculation ? "mag calculation" : "colour transformation"));
            Transformation t;
            testing_support::MakeColourFluxField(t.v, testing_support::ColourTruth{}, 8, 30);
            ASSERT_TRUE(t.app.routeCommand(kMagCalculation));
            // Averaging after the calculation merges points, so fewer than 30 remain.
            ASSERT_TRUE(t.app.routeCommand(average));
            const int n = t.v.m_nPoints;
            ASSERT_LT(n, 30);
            // Copies of the means, compared exactly after the command.
            const std::vector<float> v(t.v.m_fMag, t.v.m_fMag + n), b(t.v.m_fMagB, t.v.m_fMagB + n),
                r(t.v.m_fMagR, t.v.m_fMagR + n);
            // Cleared so exactly one message, the one about means, is counted.
            t.host.clearRecords();

            ASSERT_TRUE(t.app.routeCommand(command));
            for (int i = 0; i < n; ++i) {
                const auto at = static_cast<std::size_t>(i);
                EXPECT_EQ(t.v.m_fMag[i], v[at]) << i;
                EXPECT_EQ(t.v.m_fMagB[i], b[at]) << i;
                EXPECT_EQ(t.v.m_fMagR[i], r[at]) << i;
            }
            EXPECT_TRUE(t.unchanged());
            EXPECT_FALSE(platform::fileExists(t.reportPath()));
            const auto messages = t.messages();
            EXPECT_EQ(messages.size(), 1u);
            if (!messages.empty()) {
                EXPECT_NE(messages[0].first.find("Mittelwerte"), std::string::npos) << messages[0].first;
            }
        }
}

// A calculation of the magnitudes leaves what the shown view was set to: the fold's elements (an epoch moved by a
// click), and the O-C ephemeris and diagram axis. The light-curve view takes the curve's first time and span, as
// its axis is drawn from them.
TEST(ColourTransformationCommand, TheCalculationKeepsTheElementsOfTheFoldAndOfTheOCView) {
    struct View {
        const char* name;
        int lightCurve, phase, oc;
    };
    for (const int command : {kMagCalculation, kColourTransformation})
        for (const View view : {View{"light curve", 1, 0, 0}, View{"fold", 0, 1, 0}, View{"O-C view", 0, 0, 1}}) {
            SCOPED_TRACE(std::string(command == kMagCalculation ? "mag calculation, " : "colour transformation, ") +
                         view.name);
            Transformation t;
            testing_support::MakeColourFluxField(t.v, testing_support::ColourTruth{}, 8, 30);
            ASSERT_TRUE(t.app.routeCommand(kMagCalculation));
            // The curve's first and last time after the calculation, before the view is switched.
            const double first = t.v.m_dJDmin, last = t.v.m_dJDmax;
            ASSERT_LT(first, last);
            t.v.m_bLightCurveView = view.lightCurve;
            t.v.m_bPhaseView = view.phase;
            t.v.m_bBRView = view.oc;
            t.v.m_dPeriod = 0.234;
            t.v.m_dEpoch = 2450000.5;
            if (view.oc) { // the time axis of the list read, far from the curve
                t.v.m_dJDmin = 2455100.5;
                t.v.m_dJDmax = 2460300.5;
            }
            if (command == kColourTransformation)
                t.host.answerMessage("Transformationkeffizienten", "Farbkorrektur durchführen?", platform::IDYES);
            ASSERT_TRUE(t.app.routeCommand(command));
            t.host.verifyDone();
            // Only the light-curve view takes the curve's first time as epoch and its span as
            // period; a fold or O-C view keeps 2450000.5 and 0.234.
            EXPECT_EQ(t.v.m_dEpoch, view.lightCurve ? first : 2450000.5);
            EXPECT_EQ(t.v.m_dPeriod, view.lightCurve ? last - first : 0.234);
            // Only the O-C view keeps its own axis, 2455100.5 to 2460300.5; the others show first
            // to last.
            EXPECT_EQ(t.v.m_dJDmin, view.oc ? 2455100.5 : first);
            EXPECT_EQ(t.v.m_dJDmax, view.oc ? 2460300.5 : last);
        }
}

// In a cut-out both calculations keep it, as the settings' OK does: its interval, level, elements and count stay,
// and Esc goes back to the whole curve.
TEST(ColourTransformationCommand, TheCalculationInACutOutKeepsTheCutOut) {
    for (const int command : {kMagCalculation, kColourTransformation}) {
        SCOPED_TRACE(command == kMagCalculation ? "mag calculation" : "colour transformation");
        Transformation t;
        testing_support::MakeColourFluxField(t.v, testing_support::ColourTruth{}, 8, 30);
        ASSERT_TRUE(t.app.routeCommand(kMagCalculation));
        const double first = t.v.m_dJDmin, last = t.v.m_dJDmax;
        t.v.OnImageCutOut();
        // The middle half of the curve: with a first time of 0 and a last time of 4, the cut-out
        // runs from 1 to 3.
        t.v.m_dSelJDFrom = first + 0.25 * (last - first);
        t.v.m_dSelJDTo = first + 0.75 * (last - first);
        t.v.ZoomToSelection();
        ASSERT_EQ(t.v.m_nZoomLevel, 1);
        const double from = t.v.m_dJDmin, to = t.v.m_dJDmax, period = t.v.m_dPeriod, epoch = t.v.m_dEpoch;
        const int count = t.v.m_nPointsRead, indexFrom = t.v.m_iJDmin, indexTo = t.v.m_iJDmax;
        ASSERT_GT(count, 0);
        // Fewer points are active than exist, so the cut-out really narrows the curve.
        ASSERT_LT(count, t.v.m_nPoints);
        if (command == kColourTransformation)
            t.host.answerMessage("Transformationkeffizienten", "Farbkorrektur durchführen?", platform::IDYES);
        ASSERT_TRUE(t.app.routeCommand(command));
        t.host.verifyDone();
        EXPECT_EQ(t.v.m_nZoomLevel, 1);
        EXPECT_EQ(t.v.m_dJDmin, from);
        EXPECT_EQ(t.v.m_dJDmax, to);
        EXPECT_EQ(t.v.m_iJDmin, indexFrom);
        EXPECT_EQ(t.v.m_iJDmax, indexTo);
        EXPECT_EQ(t.v.m_dPeriod, period);
        EXPECT_EQ(t.v.m_dEpoch, epoch);
        EXPECT_EQ(t.v.m_nPointsRead, count);
        // Esc after the calculation must still find the whole curve to go back to.
        t.app.keyPress(platform::VK_ESCAPE, 0, 27);
        EXPECT_EQ(t.v.m_nZoomLevel, 0);
        EXPECT_EQ(t.v.m_dJDmin, first);
        EXPECT_EQ(t.v.m_dJDmax, last);
    }
}

// In both cases the report cannot be written: no change to the view, no process started, the old
// file kept, and a message naming the path and its cause.
TEST(ColourTransformationCommand, AReportThatCannotBeWrittenKeepsTheOldFileAndChangesNothing) {
    struct Case {
        const char* what;
        bool folderAtPath;
        const char* cause;
        const char* caption;
    };
    const Case cases[] = {
        {"a folder where the file should be", true, "Is a directory", "Fehler: File konnte nicht geöffnet werden"},
        {"a full disk", false, "File too large", "Fehler: File konnte nicht geschrieben werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transformation t;
        const std::string old = "an earlier block\r\n";
        // A folder at the report path makes opening fail; otherwise an old file is placed there
        // and the size limit makes appending fail.
        if (c.folderAtPath)
            std::filesystem::create_directory(t.reportPath());
        else
            t.folder.write(platform::fileNameOf(t.reportPath()), old);
        t.host.answerMessage("Transformationkeffizienten", platform::IDYES);
        {
            // Only 100 bytes more than the old content are allowed; the limit ends with the block,
            // before the file is read back.
            testing_support::FileSizeLimit fullDisk(old.size() + 100);
            ASSERT_TRUE(t.app.routeCommand(kColourTransformation));
        }
        EXPECT_TRUE(t.unchanged());
        EXPECT_TRUE(t.host.processes().empty());
        if (!c.folderAtPath) {
            EXPECT_EQ(platform::readWholeFile(t.reportPath()), old);
        }
        ASSERT_FALSE(t.messages().empty());
        // The message text begins with the report path, a newline and the cause; the caption names
        // whether opening or writing failed.
        EXPECT_EQ(t.messages().back().first.rfind(t.reportPath() + "\n" + c.cause, 0), 0u) << t.messages().back().first;
        EXPECT_EQ(t.messages().back().second, c.caption);
    }
}

// Save writes exactly FormatTransformationIni of the coefficients and Open reads them back. A
// damaged file warns and a missing one reports its path, both leaving the coefficients as they
// were.
TEST(TransformationIniCommands, SaveOpenAndBadFiles) {
    Transformation t;
    // The file the test writes into its folder under this name is expected at this path in the
    // program folder.
    const std::string ini = t.v.m_strProgramDir + "transformation.ini";
    // A longer old file is replaced whole.
    t.folder.write("transformation.ini", std::string(300, 'x'));
    const float saved[7] = {0.1f, 0.2f, 0.3f, 1.1f, 0.9f, -0.2f, 0.25f};
    for (int k = 0; k < 7; ++k) t.v.m_fTrans[k] = saved[k];
    ASSERT_TRUE(t.app.routeCommand(kTransformationSave));
    // Equal to the formatted text alone: none of the 300 characters of the old file is left.
    EXPECT_EQ(platform::readWholeFile(ini).value_or(""), FormatTransformationIni(saved));
    // Zeroed so that the open has to restore every value.
    for (float& c : t.v.m_fTrans) c = 0;
    ASSERT_TRUE(t.app.routeCommand(kTransformationOpen));
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(t.v.m_fTrans[k], saved[k], 1e-6);
    EXPECT_TRUE(t.messages().empty());

    // Damaged: the warning, nothing changed.
    t.folder.write("transformation.ini", "TransformationINI\r\nTrTgTb= 9 9 9\r\n");
    ASSERT_TRUE(t.app.routeCommand(kTransformationOpen));
    EXPECT_EQ(t.messages().back(), (std::pair<std::string, std::string>{"INI nicht korrekt", "WARNUNG"}));
    // The damaged file's values are not taken: the saved ones stay.
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(t.v.m_fTrans[k], saved[k], 1e-6);

    // Missing.
    std::filesystem::remove(ini);
    ASSERT_TRUE(t.app.routeCommand(kTransformationOpen));
    // Caption of the missing-file message is the path of the file looked for.
    EXPECT_EQ(t.messages().back(), (std::pair<std::string, std::string>{"File existiert nicht", ini}));
}

// A save that cannot write reports the path and its cause in one message. A full disk keeps the
// old file, and no extra file is left in the folder.
TEST(TransformationIniCommands, ASaveThatCannotWriteKeepsTheOldFileAndSaysWhy) {
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "full disk" : "folder at the path");
        Transformation t;
        const std::string ini = t.v.m_strProgramDir + "transformation.ini";
        const std::string old = "TransformationINI\r\nTrTgTb= 1 2 3\r\nTbvTvrCbvoCvro 4 5 6 7";
        if (fullDisk)
            t.folder.write("transformation.ini", old);
        else
            std::filesystem::create_directory(ini);
        {
            // A limit of 20 bytes, below the length of any full coefficient file, so the save
            // cannot complete.
            testing_support::FileSizeLimit limit(20);
            ASSERT_TRUE(t.app.routeCommand(kTransformationSave));
        }
        ASSERT_EQ(t.messages().size(), 1u);
        EXPECT_EQ(t.messages()[0].first.rfind(ini + "\n" + (fullDisk ? "File too large" : "Is a directory"), 0), 0u)
            << t.messages()[0].first;
        EXPECT_EQ(t.messages()[0].second, "Fehler: File konnte nicht geschrieben werden");
        if (fullDisk) {
            EXPECT_EQ(platform::readWholeFile(ini), old);
        }
        // No file named "transformation.ini" followed by more characters may remain in the folder.
        EXPECT_EQ(platform::findFiles(t.folder.path(), "transformation.ini?*"), std::vector<std::string>{});
    }
}
