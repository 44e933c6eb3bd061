// The TOM and column-file commands in their window: the standard collection, several files at once, the
// user's own timings, and the refusals and cancels that leave the window as it was.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/oc_list_window.h"

using namespace orvane;
using platform::DialogStep;
using platform::IDNO;
using platform::IDYES;
using testing_support::TomLine;

namespace {

constexpr int kValueDialog = 144;
constexpr int kValueEdit = 1085;
constexpr char kNotFound[] = "'Sternbild'   'Sternname' nicht gefunden";

class TomCommands : public testing::Test, protected testing_support::OCListWindow {
protected:
    TomCommands() : OCListWindow("TOM") {}
    // A collection file with minima of the star at the given times (and a line of another star).
    std::string Collection(const std::string& name, const std::vector<std::string>& times,
                           const std::string& more = "") {
        std::string text = "BAV TOM export\n" + TomLine("Cyg", "V0426", "min", "2455000.5", "") + "\n";
        for (const std::string& t : times) text += TomLine("Cyg", "V0425", "min", t, "Agerer") + "\n";
        return folder.write(name, text + more);
    }
    void ExpectEarlierList() {
        OCListWindow::ExpectEarlierList();
        EXPECT_EQ(view().m_dOCJD[1], 2440010.5);
    }
};

} // namespace

TEST_F(TomCommands, StandardCollectionReplacesTheListAndLeavesTheLightCurveAlone) {
    CPeriodView& v = view();
    EarlierList();
    v.m_nPoints = 7;
    v.m_nHJD = 0;
    std::FILE* walk = std::tmpfile();
    v.m_fpData = walk;
    // A file an ASTAP read left behind is no collection to read.
    platform::copyText(v.m_szFilePath2, sizeof v.m_szFilePath2, Collection("astap.txt", {"2450000.5"}));
    // The star named after character 40 is not taken.
    Collection("TOM/BAVD_MM_TOM.txt", {"2455100.5", "55200.5", "2455300.5"},
               std::string(40, ' ') + TomLine("Cyg", "V0425", "min", "2455400.5", "") + "\n");

    ASSERT_TRUE(app.routeCommand(kOcReadTom));
    host.verifyDone();
    EXPECT_EQ(Times(), (std::vector<double>{2455100.5, 2455200.5, 2455300.5}));
    EXPECT_STREQ(v.m_szOCType[0], "min");
    EXPECT_STREQ(v.m_szOCType2[0], "Agerer");
    EXPECT_EQ(v.m_dJDmin, 2455100.5);
    EXPECT_EQ(v.m_dOCJDTo, 2455300.5);
    EXPECT_EQ(v.m_dPeriod, 0.8372); // from the catalogue
    EXPECT_EQ(v.m_dGcvsPeriod, 0.8372);
    EXPECT_DOUBLE_EQ(v.m_dEpoch, 2442852.9301); // the catalogue's reduced epoch as a full JD
    EXPECT_FLOAT_EQ(v.m_fPeriodDelta, static_cast<float>(0.1 * 0.8372 / 200));
    EXPECT_FLOAT_EQ(v.m_fEpochDelta, static_cast<float>(0.008372));
    EXPECT_EQ(v.m_strOCSource, "Data from BAV-TOM ");
    EXPECT_EQ(v.m_bBRView, 1);
    EXPECT_EQ(v.m_nOCTimeBase, 1);
    EXPECT_EQ(v.m_nPoints, 7);
    EXPECT_EQ(v.m_nHJD, 0);
    EXPECT_EQ(v.m_fpData, walk);
    std::fclose(walk);
    v.m_fpData = nullptr;

    // One entry has no span: the period step stays.
    Collection("TOM/BAVD_MM_TOM.txt", {"2455100.5"});
    ASSERT_TRUE(app.routeCommand(kOcReadTom));
    EXPECT_EQ(v.m_nOCCount, 1);
    EXPECT_FLOAT_EQ(v.m_fPeriodDelta, static_cast<float>(0.1 * 0.8372 / 200));
}

TEST_F(TomCommands, SeveralFilesAddUpAndOwnTimingsAreAskedOnce) {
    CPeriodView& v = view();
    EarlierList();
    v.m_nExtremaMax = 1; // a maximum kind without a timed maximum adds nothing
    v.m_dJDMinimumHel = 2460100.5;
    const std::vector<std::string> files = {Collection("TOM/a.txt", {"2455100.5"}),
                                            Collection("TOM/b.txt", {"2455200.5", "2455201.5"}),
                                            folder.write("c.txt", "Own minima\nCyg V0425 2455300.5 min\n")};
    for (int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        host.answerFileDialog(files);
        host.answerDialog(kValueDialog, {DialogStep::ok(), DialogStep::ok()}); // "3  4": OK twice
        host.answerMessage("Soll es anzeigen werden?", answer);
        ASSERT_TRUE(app.routeCommand(kOcReadColumn));
        host.verifyDone();
        std::vector<double> expected = {2455100.5, 2455200.5, 2455201.5, 2455300.5};
        if (answer == IDYES) expected.insert(expected.begin(), 2460100.5);
        EXPECT_EQ(Times(), expected);
        EXPECT_STREQ(v.m_szOCType[0], "min");
        EXPECT_STREQ(v.m_szOCType2[0], answer == IDYES ? "" : "Agerer");
        EXPECT_EQ(v.m_dJDmax, answer == IDYES ? 2460100.5 : 2455300.5);
        EXPECT_EQ(v.m_dJDMinimumHel, 2460100.5); // No keeps the timing for the report
        EXPECT_EQ(v.m_bOCAppend, 0);
    }

    // The standard collection afterwards replaces the list again.
    Collection("TOM/BAVD_MM_TOM.txt", {"2455500.5"});
    host.answerMessage("Soll es anzeigen werden?", IDNO);
    ASSERT_TRUE(app.routeCommand(kOcReadTom));
    EXPECT_EQ(Times(), (std::vector<double>{2455500.5}));
}

// Every O-C reader's file dialog: Cancel says nothing and leaves the list and the light curve as they were.
TEST_F(TomCommands, ACancelledFileDialogSaysNothing) {
    struct Case {
        int command;
        const char* note; // the format note shown before the dialog, or none
    };
    const Case cases[] = {
        {kOcReadJDFirst, "Erste Zeile wird überlesen"}, {kOcReadColumn, nullptr}, {kOcReadGeos, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EarlierList();
        view().m_nPoints = 7;
        host.clearRecords();
        if (c.note) host.answerMessage(c.note, "B-R-Diagramm Datenstrukur", 1);
        host.answerFileDialog({});
        ASSERT_TRUE(app.routeCommand(c.command));
        host.verifyDone();
        EXPECT_EQ(messages().size(), c.note ? 1u : 0u);
        ExpectEarlierList();
        EXPECT_EQ(view().m_nPoints, 7);
    }
}

TEST_F(TomCommands, RefusalsLeaveTheWindowAsItWas) {
    CPeriodView& v = view();
    const std::string tom = Collection("TOM/x.txt", {"2455100.5"});
    const std::string columns = folder.write("c.txt", "x\nCyg V0425 2455300.5 min\n");
    struct Case {
        const char* name;
        const char* starName;
        std::function<void()> script;
    };
    const Case cases[] = {
        {"missing file", "Cyg V0425",
         [&] { host.answerFileDialog({folder.file("TOM/gone.txt")}).answerMessage("gone.txt", "File existiert", 1); }},
        {"star not in the file", "Cyg V0427 ",
         [&] { host.answerFileDialog({tom}).answerMessage(kNotFound, "Cyg V0427", 1); }},
        {"name without designation", "Cyg", [&] { host.answerFileDialog({tom}).answerMessage(kNotFound, "Cyg", 1); }},
        {"column dialog cancelled", "Cyg V0425",
         [&] { host.answerFileDialog({columns}).answerDialog(kValueDialog, {DialogStep::cancel()}); }},
        {"column beyond the fields", "Cyg V0425",
         [&] {
             host.answerFileDialog({tom, columns})
                 .answerDialog(kValueDialog, {DialogStep::setText(kValueEdit, "3 18"), DialogStep::ok()})
                 .answerMessage("Eingabe;\n3 18", "Es müssen 2 Zahlen eingegeben werden", 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EarlierList();
        v.m_strStarName = c.starName;
        c.script();
        ASSERT_TRUE(app.routeCommand(kOcReadColumn));
        host.verifyDone();
        ExpectEarlierList();
    }
}

TEST_F(TomCommands, ListStopsAtItsLimitAndSaysHowManyWereLeft) {
    std::string text;
    const std::string head = "  17|Cyg|V0425 |min|E|";
    for (int i = 0; i <= kMaxOCEntries; ++i) text += head + std::to_string(2400000 + 10 * i) + ".5\n";
    folder.write("TOM/BAVD_MM_TOM.txt", text);
    view().m_nExtremaMax = 1;
    view().m_dJDMaximumHel = 2460100.5;
    host.answerMessage("Soll es anzeigen werden?", IDYES);
    host.answerMessage("Mehr als 50000 Zeiten: 2 weitere wurden nicht gelesen", "Warnung:", 1);
    ASSERT_TRUE(app.routeCommand(kOcReadTom));
    host.verifyDone();
    EXPECT_EQ(view().m_nOCCount, kMaxOCEntries);
    EXPECT_EQ(view().m_dOCJD[0], 2460100.5);
}
