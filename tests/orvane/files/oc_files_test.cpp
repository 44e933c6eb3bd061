/*
 * Tests reading O-C timing lists from column text files. ParseOCColumnFile finds the times, a gjd
 * or hjd word, an optional RA_DE line or a MiniMax report, and asks through the ReaderDialogue
 * when no time-base word is found. TakeOCColumnTimes puts the times into the model as full
 * heliocentric JDs in time order, and sets the list's first and last time and the epoch. A last
 * test runs kOcReadJDFirst on a window and checks which answers leave the view as it was and which
 * switch it to the O-C list.
 */
#include "orvane/files/oc_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orvane/analysis/minimax_report.h"
#include "orvane/analysis/time_conversion.h"
#include "orvane/app/command_ids.h"
#include "tests/support/light_curve_model.h"
#include "tests/support/orvane_window.h"

using namespace orvane;
using platform::IDNO;
using platform::IDYES;

namespace {

// RA 20h 41.5m, DE 38.2 degrees.
constexpr double kRaDegrees = 15.0 * 20 + 15.0 * 41.5 / 60.0;

} // namespace

// The geocentric cases get the correction added, reduced times are made full JDs, gjd and hjd
// together count as heliocentric, decimal commas are read as points, and Yes takes the times as
// heliocentric while 999 is dropped.
TEST(OCColumnFile, TimeBasesCoordinatesAndReducedTimes) {
    struct Case {
        const char* name;
        std::string text;
        int answer; // to the question for the time base; 0 when none is asked
        int timeBase;
        std::vector<double> expected; // heliocentric times after the take, in time order
    };
    // c1 and c2 are the corrections expected for the reduced times (JD - 2400000) at the RA_DE
    // coordinates 20 41.5 38.2.
    const double t1 = 2455123.567, t2 = 2455100.25;
    const double c1 = HeliocentricCorrection(t1 - 2400000, kRaDegrees, 38.2f);
    const double c2 = HeliocentricCorrection(t2 - 2400000, kRaDegrees, 38.2f);
    const Case cases[] = {
        {"gjd with RA_DE",
         "header\ngjd\n2455123.567\n2455100,25\nRA_DE= 20 41.5 38.2\n",
         0,
         kOCTimeGeocentric,
         {t2 + c2, t1 + c1}},
        {"reduced gjd made a full JD and corrected",
         "x\ngjd\n55123.567\nRA_DE= 20 41.5 38.2\n",
         0,
         kOCTimeGeocentric,
         {t1 + c1}},
        {"reduced hjd", "x\nhjd\n55123.567\n", 0, kOCTimeHeliocentric, {2455123.567}},
        {"both words", "x gjd\nhjd\n2455123.567\n", 0, kOCTimeHeliocentric, {2455123.567}},
        {"neither, Yes", "x\n2455123.567\n999\n", IDYES, kOCTimeHeliocentric, {2455123.567}},
        {"spreadsheet export with decimal commas",
         "hjd;Typ;Beobachter\r\n2455123,4567;Min;Agt\r\n2455200,1234;Min;Agt\r\n",
         0,
         kOCTimeHeliocentric,
         {2455123.4567, 2455200.1234}},
        {"comma-separated with decimal points",
         "hjd,Typ\r\n2455123.4567,Min\r\n2455200.1234,Min\r\n",
         0,
         kOCTimeHeliocentric,
         {2455123.4567, 2455200.1234}},
    };
    auto m = testing_support::NewLightCurveModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        // Counts the questions asked, checks each one's caption and returns the case's answer.
        ReaderDialogue dialogue([&](const std::string&, const std::string& caption, platform::Buttons, int) {
            ++asked;
            EXPECT_EQ(caption, "gjd oder hjd nicht gefunden!!");
            return c.answer;
        });
        const OCColumnParse parse = ParseOCColumnFile(c.text, dialogue);
        EXPECT_EQ(asked, c.answer ? 1 : 0);
        EXPECT_EQ(parse.timeBase, c.timeBase);
        ASSERT_TRUE(TakeOCColumnTimes(*m, parse));
        ASSERT_EQ(m->m_nOCCount, static_cast<int>(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(m->m_dOCJD[i], c.expected[i], 1e-9);
        // The list runs from its first to its last sorted time, and the epoch is set to the first.
        EXPECT_EQ(m->m_dOCJDFrom, m->m_dOCJD[0]);
        EXPECT_EQ(m->m_dEpoch, m->m_dOCJD[0]);
        EXPECT_EQ(m->m_dOCJDTo, m->m_dOCJD[m->m_nOCCount - 1]);
    }

    // No to the question: nothing is read. Geocentric times without coordinates: nothing is taken.
    ReaderDialogue no([](const std::string&, const std::string&, platform::Buttons, int) { return IDNO; });
    EXPECT_TRUE(ParseOCColumnFile("x\n2455123.567\n", no).refused);
    ReaderDialogue quiet;
    // Zero coordinates leave geocentric times uncorrectable, so the take fails and the earlier
    // count of 3 is kept.
    m->m_nRAh = 0;
    m->m_fRAmin = m->m_fDEdeg = 0;
    m->m_nOCCount = 3;
    EXPECT_FALSE(TakeOCColumnTimes(*m, ParseOCColumnFile("x\ngjd\n2455123.567\n", quiet)));
    EXPECT_EQ(m->m_nOCCount, 3);
}

TEST(OCColumnFile, MiniMaxReportIsReadBackRecordForRecord) {
    std::vector<minimax::Record> records(3);
    const char* hjd[] = {"60123.45678", "na", "59001.12345"};
    for (int i = 0; i < 3; ++i) {
        records[i].constellation = "Cyg";
        records[i].designation = "V0425";
        records[i].hjdText = hjd[i];
        records[i].observer = "A very long observer name without commas";
    }
    // A comment line starting with # follows the report and must give no time.
    const std::string report = minimax::ComposeReport(records) + "\r\n#comment,1,2,3,99999.9";
    ReaderDialogue dialogue;
    const OCColumnParse parse = ParseOCColumnFile(report, dialogue);
    EXPECT_TRUE(parse.miniMax);
    EXPECT_EQ(parse.timeBase, kOCTimeMiniMax);
    // The na record and the comment line give no time, and the times stay in report order until
    // taken.
    EXPECT_EQ(parse.times, (std::vector<double>{60123.45678, 59001.12345}));
    // The report holds HJD - 2400000: the list takes the full HJD.
    auto m = testing_support::NewLightCurveModel();
    ASSERT_TRUE(TakeOCColumnTimes(*m, parse));
    ASSERT_EQ(m->m_nOCCount, 2);
    EXPECT_NEAR(m->m_dOCJD[0], 2459001.12345, 1e-9);
    // Taken, they gain 2400000 and are sorted: 59001.12345 becomes the first entry.
    EXPECT_NEAR(m->m_dOCJD[1], 2460123.45678, 1e-9);
}

TEST(OCColumnFile, ListStopsAtItsLimitAndSaysSo) {
    std::string text = "x\nhjd\n";
    // One time more than kMaxOCEntries is written, so exactly one is left over.
    for (int i = 0; i <= kMaxOCEntries; ++i) text += std::to_string(2450000 + i) + ".5\n";
    ReaderDialogue dialogue;
    const OCColumnParse parse = ParseOCColumnFile(text, dialogue);
    EXPECT_EQ(parse.times.size(), static_cast<std::size_t>(kMaxOCEntries));
    EXPECT_EQ(parse.timesLeft, 1);
    ASSERT_EQ(dialogue.notices().size(), 1u);
    // The single notice is the limit notice for one time left.
    EXPECT_EQ(dialogue.notices()[0].text, OCLimitNotice(1).text);
}

class OCReadCommand : public testing::Test, protected testing_support::OrvaneWindow {
protected:
    OCReadCommand() : OrvaneWindow("", false) {}
};

TEST_F(OCReadCommand, ShowsTheListOrChangesNothing) {
    CPeriodView& v = view();
    // Seven points and an open data file stand in the view for a loaded light curve that the
    // command must leave in place.
    v.m_nPoints = v.m_nPointsRead = 7;
    v.m_nHJD = 0;
    std::FILE* walk = std::tmpfile();
    v.m_fpData = walk;
    const std::string good = folder.write("minima.txt", "x\nhjd\n2455200.5\n2455100.5\n");
    const std::string neither = folder.write("plain.txt", "x\n2455100.5\n");

    // A missing file and No leave the window as it was.
    host.answerMessage("Erste Zeile").answerFileDialog({folder.file("gone.txt")});
    host.answerMessage("File existiert nicht");
    app.routeCommand(kOcReadJDFirst);
    host.answerMessage("Erste Zeile").answerFileDialog({neither});
    // The file without gjd or hjd raises the time-base question, and No leaves the view as before.
    host.answerMessage("Soll HJD gesetzt werden?", IDNO);
    app.routeCommand(kOcReadJDFirst);
    EXPECT_EQ(v.m_nPoints, 7);
    EXPECT_EQ(v.m_bBRView, 0);
    EXPECT_EQ(v.m_nOCCount, 0);

    host.answerMessage("Erste Zeile").answerFileDialog({good});
    app.routeCommand(kOcReadJDFirst);
    host.verifyDone();
    EXPECT_EQ(v.m_bBRView, 1);
    EXPECT_EQ(v.m_bLightCurveView, 0);
    EXPECT_EQ(v.m_nPoints, 7); // the light curve stays, as the other O-C readers leave it
    EXPECT_EQ(v.m_nPointsRead, 7);
    ASSERT_EQ(v.m_nOCCount, 2);
    EXPECT_EQ(v.m_dOCJD[0], 2455100.5); // sorted
    // m_dJDmax becomes the last sorted timing.
    EXPECT_EQ(v.m_dJDmax, 2455200.5);
    EXPECT_EQ(v.m_nOCUsed, 2);
    EXPECT_EQ(v.m_nHJD, 0);
    // m_nHJD stays 0, and the data file pointer is left open and unchanged.
    EXPECT_EQ(v.m_fpData, walk);
    EXPECT_EQ(v.m_strOCDir, folder.path());
    // The test closes its temporary file itself and clears the pointer.
    std::fclose(walk);
    v.m_fpData = nullptr;
}
