/*
 * Drives the survey readers of a started window, plus the MACHO stepping and saving commands, and
 * checks the curve each leaves in the view. Survey writes each chosen file under data/ of its
 * scratch folder and queues it as the next file-dialog answer. FlagsOf lists the source flags in a
 * fixed order, and StateOf captures what a loaded curve shows so a failed read can be compared in
 * one assertion. LoadOwnCurve puts a two-point own curve into the view before a read, so each test
 * sees what a reader resets or keeps. The MACHO tests build their files from MachoText lines
 * through MachoStars.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "orvane/app/command_ids.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"
#include "tests/support/survey_texts.h"

using namespace orvane;

using testing_support::MachoText;
using testing_support::Messages;

namespace {

// A started orvane whose file dialogs are answered with files of its scratch folder; questions nobody
// scripted get their safe default.
struct Survey : testing_support::OrvaneWindow {
    Survey() : OrvaneWindow("", true) {}
    void run(int command) { EXPECT_TRUE(app.routeCommand(command)); }
    // The file goes under data/ and its path is queued for the next file dialog only; the caller
    // then runs the command that asks for it.
    std::string choose(const std::string& name, const std::string& content) {
        const std::string path = folder.write("data/" + name, content);
        host.answerFileDialog({path});
        return path;
    }
};

// The source flags, in one list: Catalina, NSVS, SuperWASP, Kepler, OGLE, KWS, TAROT, LINEAR, MACHO.
std::vector<int> FlagsOf(const CPeriodView& v) {
    return {v.m_bSrcCss, v.m_bSrcNsvs,  v.m_bSrcSwasp,  v.m_bSrcKepler, v.m_bSrcOgle,
            v.m_nSrcKws, v.m_bSrcTarot, v.m_bSrcLinear, v.m_nSrcMacho};
}

// What a loaded curve shows, to see that a failed read leaves it alone.
struct CurveState {
    int points;
    double jd0, jd1;
    float mag0;
    int hjd, computeMode, dataSet, asasCurves, noCompStrip, minimaFound;
    std::vector<int> flags;
    std::string name, telescope, filter, surveyId1;
    // Defaulted equality compares every field, flags vector and strings included, so one EXPECT_EQ
    // covers the whole state.
    bool operator==(const CurveState&) const = default;
};

CurveState StateOf(const CPeriodView& v) {
    // Only slots 0 and 1 of the arrays are taken, the two points LoadOwnCurve sets.
    return {v.m_nPoints,      v.m_dJD[0],      v.m_dJD[1],      v.m_fMag[0],      v.m_nHJD,
            v.m_nComputeMode, v.m_nDataSet,    v.m_nAsasCurves, v.m_bNoCompStrip, v.m_nMinFound,
            FlagsOf(v),       v.m_strStarName, v.m_szTelescope, v.m_szFilter,     v.m_szSurveyId1};
}

// The state after a result file: two points with calendar dates, geocentric, three stars.
void LoadOwnCurve(CPeriodView& v) {
    // Fields are set directly rather than by a command: two points 0.01 day apart with magnitudes
    // 12.0 and 12.1, on one calendar date.
    v.m_nPoints = v.m_nRowsRead = v.m_nPointsRead = 2;
    v.m_nStars = 3;
    for (int i = 0; i < 2; ++i) {
        v.m_dJD[i] = 2460384.375 + i * 0.01;
        v.m_fMag[i] = 12.0f + 0.1f * i;
        v.m_date[i] = {2024, 3, 15, 21, 0, 0};
    }
    v.m_nHJD = 0;
    v.m_nComputeMode = 0;
    v.m_nDataSet = 1;
    v.m_nMinFound = 2; // minima timed on the curve
    v.m_strStarName = "LYR RR";
    platform::copyText(v.m_szTelescope, sizeof v.m_szTelescope, "Newton8");
    platform::copyText(v.m_szFilter, sizeof v.m_szFilter, "V");
    platform::copyText(v.m_szSurveyId1, sizeof v.m_szSurveyId1, "own");
}

// A two-row CSV that the Catalina reader accepts as two points.
const char kCssText[] = "MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n"
                        "1109065026725,14.60,0.08,230.40905,-0.08564,53464.25,0\n"
                        "1109065026725,14.65,0.07,230.40910,-0.08570,53465.5,0\n";
const char kSwaspText[] = "HJD,camera,mag,err\n2454000.5,101,12.30,0.01\n2454001.5,102,12.40,0.02\n";
// The time reference comes from the BJDREFI and BJDREFF header lines; without them the table is
// refused, as the failed-read cases show.
const char kKeplerText[] = "\\BJDREFI = 2454833\n\\BJDREFF = 0.0\n\\EXPOSURE = 0.5\n|TIME|\n 131.5 0.001 1000 1.0 0.1\n"
                           " 132.5 0.001 1001 100 0.1\n";
// Two V rows and one Ic row: the V command loads 2 points, the Ic command 1.
const char kKwsText[] = "123.45 -12.345 2010-05-06 21:30:00 12.345 0.012 V\n"
                        "123.45 -12.345 2010-05-06 21:40:00 11.100 0.010 Ic\n"
                        "123.45 -12.345 2010-05-06 21:50:00 12.400 0.012 V\n";

// Each pair is a star number and its line count. Line i of star s lies at 49000.5 + s + 0.01 i, so
// each star starts one day after star 0, and all lines share the values -9.0 and -8.5.
std::string MachoStars(const std::vector<std::pair<int, int>>& starsAndLines) {
    std::string text;
    for (const auto& [star, lines] : starsAndLines)
        for (int i = 0; i < lines; ++i) text += MachoText(1, 2, star, 49000.5 + star + 0.01 * i, -9.0, -8.5) + "\n";
    return text;
}

} // namespace

TEST(OpenSurvey, AsasBlocksLoadInTimeOrderWithoutRepeatedFrames) {
    Survey orvane;
    CPeriodView& v = orvane.view();
    const std::string path = orvane.choose("HER_AR.txt", testing_support::Asas3Text());
    // The five expected points come in rising JD, with no JD twice.
    orvane.run(kOpenAsas2023);

    const std::vector<std::pair<double, float>> expected = {
        {2452621.5, 10.95f}, {2452623.5, 10.9f}, {2452624.5, 11.1f}, {2452625.5, 11.2f}, {2455620.5, 10.8f}};
    ASSERT_EQ(v.m_nPoints, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v.m_dJD[i], expected[i].first) << i;
        EXPECT_FLOAT_EQ(v.m_fMag[i], expected[i].second) << i;
        EXPECT_EQ(v.m_fStarMag[0][i], v.m_fMag[i]) << i;
        EXPECT_EQ(v.m_nPointDataSet[i], 0);
    }
    // After sorting, the first and last index bound the curve. The period is preset to the span,
    // 2455620.5 - 2452621.5 = 2999 days, with the epoch at the first point.
    EXPECT_EQ(v.m_iJDmin, 0);
    EXPECT_EQ(v.m_iJDmax, 4);
    EXPECT_EQ(v.m_dPeriod, 2455620.5 - 2452621.5);
    EXPECT_EQ(v.m_dEpoch, 2452621.5);
    EXPECT_FLOAT_EQ(v.m_fMagMin, 10.8f);
    EXPECT_EQ(v.m_strStarName, "HER AR");
    EXPECT_STREQ(v.m_szSurveyId1, "08:13:49.8");
    EXPECT_STREQ(v.m_szSurveyId2, "+01:43:24");
    EXPECT_FLOAT_EQ(v.m_fSurveyRA, 123.4575f);
    EXPECT_EQ(v.m_nHJD, 1);
    EXPECT_EQ(v.m_nComputeMode, 1);
    EXPECT_EQ(v.m_nDataSet, 1);
    EXPECT_EQ(v.m_strDataFile[0], path);
    // m_nAsasCurve counts the ASAS opens in a row: the next open below makes it 2.
    EXPECT_EQ(v.m_nAsasCurves, 10);
    EXPECT_EQ(v.m_nAsasCurve, 1);
    EXPECT_EQ(v.m_fpData, nullptr);
    EXPECT_STREQ(v.m_szTelescope, "ASAS");
    EXPECT_STREQ(v.m_szBinning, "Binning: 1x1");
    ASSERT_EQ(orvane.host.messages().size(), 1u);
    EXPECT_EQ(orvane.host.messages()[0].caption, "ASAS");

    // Without a name in the file name the coordinates name the star; without coordinates it stays unnamed.
    orvane.choose("ARHER.txt", testing_support::Asas3Text());
    orvane.run(kOpenAsas2023);
    // The name is built from the float RA and DE with %f, so the expected text uses the same
    // format.
    EXPECT_EQ(v.m_strStarName, platform::format("ra=%f_de=%f", 123.4575f, 1.72333f));
    EXPECT_EQ(v.m_nAsasCurve, 2);
    orvane.choose("ARHER.txt", "# The All Sky Automated Survey Data\n 2621.5 10.9\n");
    orvane.run(kOpenAsas2023);
    // With no coordinates the default name stays, and the survey id and RA are emptied.
    EXPECT_EQ(v.m_strStarName, "Sternname");
    EXPECT_STREQ(v.m_szSurveyId1, "");
    EXPECT_EQ(v.m_fSurveyRA, 0);

    // The break resets both ASAS counters and clears m_bNoCompStrip.
    orvane.run(kAsasBreak);
    EXPECT_EQ(v.m_nAsasCurves, 0);
    EXPECT_EQ(v.m_nAsasCurve, 0);
    EXPECT_EQ(v.m_bNoCompStrip, 0);
}

TEST(OpenSurvey, EveryReaderLoadsItsFileAsItsSurvey) {
    struct Case {
        int command;
        const char* file;
        std::string text;
        int points;
        int hjd;
        std::vector<int> flags;
        const char* name;
        const char* telescope;
        const char* filter;
    };
    // HER_AR becomes HER AR for most readers. The Catalina reader keeps its default name, the
    // Kepler reader turns CYG_V1143 round and the MACHO reader names the star by its numbers. Both
    // KWS commands read the same file: V takes two rows and sets the KWS flag to 1, Ic takes one
    // row and sets it to 2.
    const Case cases[] = {
        {kOpenAsas2023,
         "HER_AR.txt",
         "# The All Sky Automated Survey Data\n 2621.5 10.9 A\n 2622.5 11.0 B\n",
         2,
         1,
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         "HER AR",
         "ASAS",
         "TG"},
        {kOpenCss,
         "HER_AR.csv",
         kCssText,
         2,
         0,
         {1, 0, 0, 0, 0, 0, 0, 0, 0},
         "Sternname",
         "Catalina1 Sky Survey",
         "CV"},
        {kOpenSwasp, "CYG_V1143.csv", kSwaspText, 2, 1, {0, 0, 1, 0, 0, 0, 0, 0, 0}, "CYG V1143", "SuperWASP", "CV"},
        {kOpenKepler,
         "CYG_V1143.tbl",
         kKeplerText,
         2,
         1,
         {0, 0, 0, 1, 0, 0, 0, 0, 0},
         "V1143 CYG",
         "Schmidt-Spiegel 95cm",
         ""},
        {kOpenNsvs,
         "HER_AR.dat",
         "1234.5 12.3 0.02 0\n1235.5 12.4 0.02 0\n",
         2,
         0,
         {0, 1, 0, 0, 0, 0, 0, 0, 0},
         "HER AR",
         "Northern Sky Var Survey 200/1.8",
         "I (wide R)"},
        {kOpenOgle,
         "HER_AR.dat",
         "2345.5 15.1 0.01\n",
         1,
         1,
         {0, 0, 0, 0, 1, 0, 0, 0, 0},
         "HER AR",
         "OGLE 1,3m",
         "V or I"},
        {kOpenKwsV, "HER_AR.dat", kKwsText, 2, 0, {0, 0, 0, 0, 0, 1, 0, 0, 0}, "HER AR", "KWS", "V"},
        {kOpenKwsIc, "HER_AR.dat", kKwsText, 1, 0, {0, 0, 0, 0, 0, 2, 0, 0, 0}, "HER AR", "KWS", "Ic"},
        {kOpenTarot, "HER_AR.dat", "2455000.25 13.0 0.05\n", 1, 0, {0, 0, 0, 0, 0, 0, 1, 0, 0}, "HER AR", "TAROT", ""},
        {kOpenLinear,
         "HER_AR.dat",
         "a b c 55000.25 16.0 0.1\n",
         1,
         0,
         {0, 0, 0, 0, 0, 0, 0, 1, 0},
         "HER AR",
         "LINEAR D=1m",
         "no filter"},
        {kOpenMacho,
         "HER_AR.dat",
         MachoStars({{0, 3}, {1, 2}}),
         3,
         1,
         {0, 0, 0, 0, 0, 0, 0, 0, 1},
         "1-2-0",
         "MACHO",
         "R"},
    };
    // One window serves all cases; LoadOwnCurve before each read restores the own curve, so every
    // reader starts from the same state.
    Survey orvane;
    CPeriodView& v = orvane.view();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        LoadOwnCurve(v);
        const std::string path = orvane.choose(c.file, c.text);
        chmod(path.c_str(), 0444); // survey downloads are only read
        orvane.run(c.command);
        EXPECT_EQ(v.m_nPoints, c.points);
        EXPECT_EQ(v.m_nHJD, c.hjd);
        EXPECT_EQ(FlagsOf(v), c.flags);
        EXPECT_EQ(v.m_strStarName, c.name);
        EXPECT_STREQ(v.m_szTelescope, c.telescope);
        EXPECT_STREQ(v.m_szFilter, c.filter);
        EXPECT_EQ(v.m_nComputeMode, 1);
        EXPECT_EQ(v.m_nDataSet, 1);
        EXPECT_EQ(v.m_nMinFound, 0); // they belonged to the curve before
        EXPECT_EQ(v.m_bNoCompStrip, 1);
        // Every reader presets the epoch to the first JD and a positive period.
        EXPECT_EQ(v.m_dEpoch, v.m_dJDmin);
        EXPECT_GT(v.m_dPeriod, 0);
    }
    // The streamed text is evaluated only when the comparison fails, so messages()[0] is read only
    // when a message exists.
    EXPECT_EQ(orvane.messages(), Messages{}) << orvane.messages()[0].first;
}

TEST(OpenSurvey, AFailedReadLeavesTheCurveAlone) {
    struct Case {
        int command;
        // "" = the dialog is cancelled, which says nothing; "missing" = a file that is not there; "folder" = a
        // folder at the path, which is there but cannot be read
        std::string file;
        std::string text;
        std::string answerYesTo; // a question answered with Yes
        std::vector<std::string> messages;
    };
    // A CSV whose header lacks the expected columns.
    const std::string cssNoHeader = "ID,mag\n1,14.6,0.08,230.4,-0.08,53464.25\n";
    // Each case's messages are prefixes of the texts shown, in order. A non-empty answerYesTo
    // scripts Yes for the question matching it, and even after that Yes the curve must stay. The
    // NSVS file of three-column rows reports its two bad rows and then finds no point.
    const std::vector<Case> cases = {
        {kOpenAsas2023, "", "", "", {}},
        {kOpenAsas2023, "missing", "", "", {"File existiert nicht"}},
        {kOpenAsas2023, "folder", "", "", {"File kann nicht gelesen werden:\nIs a directory"}},
        {kOpenAsas2023, "HER_AR.txt", "JD MAG\n2455000.1 12.5\n", "", {"JD MAG"}},
        {kOpenAsas2023,
         "HER_AR.txt",
         "# The All Sky Automated Survey Data\n 2621.5 29.999\n",
         "",
         {"Keine Messpunkte"}},
        {kOpenCss, "", "", "", {}},
        {kOpenCss, "missing", "", "", {"File existiert nicht"}},
        {kOpenCss, "folder", "", "", {"File kann nicht gelesen werden:\nIs a directory"}},
        {kOpenCss, "HER_AR.csv", cssNoHeader, "keine CCS Datei", {" das ist keine CCS Datei"}},
        {kOpenCss,
         "HER_AR.csv",
         std::string(kCssText) + "1109065026725,14.7\n",
         "1109065026725,14.7",
         {"1109065026725,14.7"}},
        {kOpenSwasp, "", "", "", {}},
        {kOpenSwasp, "missing", "", "", {"File existiert nicht"}},
        {kOpenSwasp, "HER_AR.csv", "JD,mag\n2454000.5,101,12.3,0.01\n", "", {"Das ist keine SWASP Datei"}},
        {kOpenSwasp, "HER_AR.csv", std::string(kSwaspText) + "2454002.5,103\n", "2454002.5,103", {"2454002.5,103"}},
        {kOpenKepler, "", "", "", {}},
        {kOpenKepler, "missing", "", "", {"File existiert nicht"}},
        {kOpenKepler, "HER_AR.tbl", " 131.5 0.001 1000 1.0 0.1\n", "", {"Die Tabelle nennt keinen Zeitbezug"}},
        {kOpenOgle, "", "", "", {}},
        {kOpenOgle, "missing", "", "", {"File existiert nicht"}},
        {kOpenNsvs,
         "HER_AR.dat",
         "# NSVS light curve\n1234.5 12.3 0.02\n",
         "",
         {"# NSVS light curve\n\n(2 fehlerhafte Zeilen übergangen)", "Keine Messpunkte"}},
        {kOpenTarot, "HER_AR.dat", "2.5 13.0 0.05\n", "", {"Keine Messpunkte"}}, // no time above JD 1000
        {kOpenMacho, "", "", "", {}},
        {kOpenMacho, "missing", "", "", {"File existiert nicht"}},
        {kOpenMacho, "folder", "", "", {"File kann nicht gelesen werden:\nIs a directory"}},
        {kOpenMacho, "HER_AR.dat", "no MACHO line\n" + MachoText(1, 2, 0, 49000.5, -9.0, -8.5, 2.5) + "\n", "", {}},
    };
    Survey orvane;
    CPeriodView& v = orvane.view();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.file + " " + c.text);
        LoadOwnCurve(v);
        const std::size_t earlier = orvane.host.messages().size();
        const CurveState before = StateOf(v);
        if (c.file.empty())
            orvane.host.answerFileDialog({});
        else if (c.file == "missing")
            orvane.host.answerFileDialog({orvane.folder.file("data/missing.txt")});
        else if (c.file == "folder")
            orvane.host.answerFileDialog({orvane.folder.path()});
        else
            orvane.choose(c.file, c.text);
        if (!c.answerYesTo.empty()) orvane.host.answerMessage(c.answerYesTo, platform::IDYES);
        orvane.run(c.command);
        // The state after the failed read must equal the one before, and no survey file may be
        // left open.
        EXPECT_EQ(StateOf(v), before);
        EXPECT_EQ(v.m_fpData, nullptr);
        std::vector<std::string> shown;
        for (std::size_t i = earlier; i < orvane.host.messages().size(); ++i)
            shown.push_back(orvane.host.messages()[i].text);
        ASSERT_EQ(shown.size(), c.messages.size());
        // rfind(prefix, 0) == 0 holds only when the shown text starts with the expected one.
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].rfind(c.messages[i], 0), 0u) << shown[i];
    }
}

TEST(OpenSurvey, SurveyMagnitudesStayWhenTheMagnitudesAreCalculatedAgain) {
    Survey orvane;
    CPeriodView& v = orvane.view();
    LoadOwnCurve(v); // fluxes and calendar dates of an own curve lie behind the survey points
    for (int i = 0; i < 2; ++i)
        for (int star = 0; star < 3; ++star) v.m_dStarFlux[star][i] = 1000.0 * (star + 1);
    orvane.choose("CYG_V1143.csv", kSwaspText);
    orvane.run(kOpenSwasp);
    // The survey times, magnitudes, error and camera stay. The variable's flux becomes 10^(-0.4 m)
    // times 1e13 of its magnitude, about 1.2e8 for 12.3.
    orvane.run(kMagCalculation);
    EXPECT_EQ(v.m_dJD[0], 2454000.5);
    EXPECT_EQ(v.m_dJD[1], 2454001.5);
    EXPECT_FLOAT_EQ(v.m_fMag[0], 12.3f);
    EXPECT_FLOAT_EQ(v.m_fMag[1], 12.4f);
    EXPECT_FLOAT_EQ(v.m_fMagErr[1], 0.02f);
    EXPECT_EQ(v.m_nCamera[1], 102);
    EXPECT_NEAR(v.m_dStarFlux[0][0], std::pow(10.0, -0.4 * 12.3f) * 1e13, 1e-3);
}

TEST(OpenSurvey, TheSurveyFileIsClosedByEveryoneWhoOpensAnother) {
    auto orvane = std::make_unique<Survey>();
    CPeriodView* v = &orvane->view();
    orvane->choose("stars.dat", MachoStars({{0, 3}, {1, 2}}));
    orvane->run(kOpenMacho);
    // The MACHO open keeps its file open for stepping.
    EXPECT_NE(v->m_fpData, nullptr);

    // An ASAS read closes the MACHO file; the MACHO commands then know there is none.
    orvane->choose("HER_AR.txt", testing_support::Asas3Text());
    orvane->run(kOpenAsas2023);
    EXPECT_EQ(v->m_fpData, nullptr);
    EXPECT_EQ(v->m_nSrcMacho, 0);
    // With no MACHO file, next star shows the end-of-file message and keeps the five ASAS points.
    orvane->run(kMachoNextStar);
    EXPECT_EQ(v->m_nPoints, 5);
    EXPECT_EQ(orvane->messages().back(), (std::pair<std::string, std::string>{"Dateiende", "MACHO Datei"}));

    // A new MACHO file replaces the open one; the break closes it.
    orvane->choose("stars.dat", MachoStars({{0, 3}, {1, 2}}));
    orvane->run(kOpenMacho);
    orvane->choose("stars.dat", MachoStars({{0, 4}, {1, 2}}));
    // The second open replaces the file; its star 0 has 4 lines, so 4 points show the new file was
    // read.
    orvane->run(kOpenMacho);
    EXPECT_EQ(v->m_nPoints, 4);
    orvane->run(kAsasBreak);
    EXPECT_EQ(v->m_fpData, nullptr);

    // Closing the window with a file open closes it once.
    orvane->choose("stars.dat", MachoStars({{0, 3}, {1, 2}}));
    orvane->run(kOpenMacho);
    EXPECT_NE(v->m_fpData, nullptr);
    // The window is closed while m_fpData is still set; the window object itself goes at scope
    // end.
    orvane->app.closeAll();
}

TEST(OpenSurvey, MachoStepsThroughStarsWithoutLosingALine) {
    Survey orvane;
    CPeriodView& v = orvane.view();
    std::string text = MachoStars({{0, 3}, {1, 2}});
    text += MachoText(1, 2, 2, 49002.5, -9.0, -8.5, 2.5) + "\n"; // star 2: no usable measurement
    text += MachoStars({{5, 4}});                                // a gap in the numbers
    orvane.choose("stars.dat", text);
    orvane.run(kOpenMacho);
    // The open shows star 0 with its 3 lines. The expected magnitude, B magnitude and first JD are
    // what the reader makes of the MachoText values, and a beep closes the load.
    EXPECT_EQ(v.m_nPoints, 3);
    EXPECT_EQ(v.m_strStarName, "1-2-0");
    EXPECT_NEAR(v.m_fMag[0], 14.610, 0.0005);
    EXPECT_NEAR(v.m_fMagB[0], 14.923, 0.0005);
    EXPECT_EQ(v.m_fStarMagB[0][0], v.m_fMagB[0]);
    EXPECT_EQ(v.m_dJD[0], 2449001.0);
    EXPECT_EQ(v.m_bThreeColours, 1);
    EXPECT_EQ(orvane.host.beeps().back(), (platform::ScriptHost::Beep{400, 3}));

    // Next star steps from 0 to 1 and then to 5, passing over star 2 and the gap without losing a
    // line. Star 5 starts 5 days after star 0, at 2449006.0, with all 4 of its lines, and reaching
    // the end closes the file.
    orvane.run(kMachoNextStar);
    EXPECT_EQ(v.m_strStarName, "1-2-1");
    EXPECT_EQ(v.m_nPoints, 2);
    orvane.run(kMachoNextStar);
    EXPECT_EQ(v.m_strStarName, "1-2-5");
    EXPECT_EQ(v.m_nPoints, 4);
    EXPECT_EQ(v.m_dJD[0], 2449006.0);
    EXPECT_EQ(orvane.messages(), (Messages{{"Dateiende", "MACHO Datei"}})); // star 5 ended the file
    EXPECT_EQ(v.m_fpData, nullptr);
}

TEST(OpenSurvey, MachoNextVariableSkipsAConstantStar) {
    Survey orvane;
    CPeriodView& v = orvane.view();
    std::string text;
    for (int star = 0; star < 3; ++star)
        for (int i = 0; i < 60; ++i) {
            // i / 10 % 2 flips every 10 lines, so star 1 holds -9.0 for 10 lines, then -7.0, in
            // six blocks.
            const double r = star == 1 ? -9.0 + 2.0 * (i / 10 % 2) : -9.0; // star 1 swings by 2 mag
            text += MachoText(1, 2, star, 49000.5 + i, r, r + 0.5) + "\n";
        }
    orvane.choose("stars.dat", text);
    orvane.run(kOpenMacho);
    EXPECT_EQ(v.m_nPoints, 60);
    // Star 0 is constant: sigma 0, the method note gives 0.000, and its colour, the 0.5 between
    // its two values, prints as 0.500.
    EXPECT_FLOAT_EQ(v.m_fStarSigma[0], 0);
    EXPECT_NE(v.m_strMethodNote.find("VarQuali = 0.000"), std::string::npos) << v.m_strMethodNote;
    EXPECT_STREQ(v.m_szMachoColour, "0.500");

    // The first call lands on star 1, whose sigma exceeds 0.6; the second lands on star 2 and
    // meets the end of the file.
    orvane.run(kMachoNextVar);
    EXPECT_EQ(v.m_strStarName, "1-2-1");
    EXPECT_GT(v.m_fStarSigma[0], 0.6f);
    EXPECT_EQ(orvane.messages(), Messages{});
    orvane.run(kMachoNextVar);
    EXPECT_EQ(v.m_strStarName, "1-2-2");
    EXPECT_EQ(orvane.messages(), (Messages{{"Dateiende", "MACHO Datei"}}));
}

TEST(OpenSurvey, MachoVariableGoesIntoTheListWithItsDumpValues) {
    Survey orvane;
    CPeriodView& v = orvane.view();
    orvane.choose("stars.dat", MachoStars({{3, 12}}));
    // The save takes the fourth and fifth fields of the dump line that matches the star, A and B,
    // not those of the first line.
    orvane.folder.write("data/DumpStar_1.txt", "11;2;3;X;Y;wrong\n1;2;3;A;B;right\n");
    orvane.run(kOpenMacho);
    orvane.run(kMachoNextStar); // the open showed star 3, the only one: stepping on finds the end and keeps it
    ASSERT_EQ(v.m_strStarName, "1-2-3");
    // A period of 0.0005 counts as not determined: the hint is answered and the saved period is
    // 0.0.
    v.m_dPeriodCopy = 0.0005;
    orvane.host.answerMessage("Periode ist noch nicht bestimmt", platform::IDOK);
    // Yes to the print question appends the line; the image name goes to the clipboard and a beep
    // follows.
    orvane.host.answerMessage("1-2-3 & A & B", "print in file", platform::IDYES);
    orvane.run(kSaveMachoVar);
    const std::optional<std::string> list = platform::readWholeFile(orvane.folder.file("data/MACHOvarStars.txt"));
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, platform::format("1-2-3 & A & B & %.3f & %.1f & %.3f & %.3f & 0.0  & %s\r\n", v.m_dJDmin,
                                      v.m_dJDmax - v.m_dJDmin, v.m_fMagMin, v.m_fMagMax, v.m_szMachoColour));
    EXPECT_EQ(orvane.host.clipboardText(), "MACHO_1-2-3.jpg");
    EXPECT_EQ(orvane.host.beeps().back(), (platform::ScriptHost::Beep{500, 200}));

    // Without a dump file the values are "Error"; No leaves the list as it is.
    std::filesystem::remove(orvane.folder.file("data/DumpStar_1.txt"));
    orvane.run(kSaveMachoVar);
    // The list must equal its earlier content, and the last message starts with the star name and
    // Error.
    EXPECT_EQ(*platform::readWholeFile(orvane.folder.file("data/MACHOvarStars.txt")), *list);
    EXPECT_EQ(orvane.messages().back().first.rfind("1-2-3 & Error & ", 0), 0u);
}

// A period found for one star is not the next star's: saving a star whose period was not searched gives the hint
// and period 0.
TEST(OpenSurvey, MachoSaveOfTheNextStarHasNoPeriodOfTheStarBefore) {
    Survey orvane;
    CPeriodView& v = orvane.view();
    orvane.choose("stars.dat", MachoStars({{0, 12}, {1, 12}}));
    orvane.folder.write("data/DumpStar_1.txt", "1;2;0;A;B;x\n1;2;1;C;D;x\n");
    orvane.run(kOpenMacho);
    ASSERT_EQ(v.m_strStarName, "1-2-0");
    orvane.run(kPeriodDiv2); // half the span: a period of star 0
    // The period found for star 0 must appear in the list with one decimal.
    const double period = v.m_dPeriodCopy;
    ASSERT_GT(period, 0.001);
    orvane.host.answerMessage("1-2-0 & A & B", "print in file", platform::IDYES);
    orvane.run(kSaveMachoVar);

    // After stepping to star 1 with no search, the save must show the hint first and write 0.0 as
    // the period of the second line.
    orvane.run(kMachoNextStar);
    ASSERT_EQ(v.m_strStarName, "1-2-1");
    const std::size_t shown = orvane.messages().size();
    orvane.host.answerMessage("Periode ist noch nicht bestimmt", platform::IDOK);
    orvane.host.answerMessage("1-2-1 & C & D", "print in file", platform::IDYES);
    orvane.run(kSaveMachoVar);
    const Messages all = orvane.messages();
    ASSERT_GT(all.size(), shown);
    const Messages said(all.begin() + static_cast<long>(shown), all.end());
    EXPECT_EQ(said.front(), (std::pair<std::string, std::string>{"Periode ist noch nicht bestimmt", "Hinweis"}));
    const std::string list = platform::readWholeFile(orvane.folder.file("data/MACHOvarStars.txt")).value_or("");
    const std::size_t second = list.find("1-2-1 & C & D & ");
    ASSERT_NE(second, std::string::npos) << list;
    // The star-0 period is searched in the whole list, the 0.0 only from the second line on.
    EXPECT_NE(list.find(platform::format(" & %.1f  & ", period)), std::string::npos) << list;
    EXPECT_NE(list.find(" & 0.0  & ", second), std::string::npos) << list;
}

TEST(OpenSurvey, KeplerDownloadListLosesItsFitsLines) {
    Survey orvane;
    // One .fits and one .tbl line: the new list keeps only the .tbl line, its quotes turned into
    // spaces and ended by CRLF.
    orvane.choose("get.bat", "wget -O 'a.fits' 'http://x/a.fits'\nwget -O 'a.tbl' 'http://x/a.tbl'\n");
    orvane.run(kKeplerWget);
    EXPECT_EQ(platform::readWholeFile(orvane.folder.file("data/new_get.bat")),
              std::optional<std::string>("wget -O  a.tbl   http://x/a.tbl \r\n"));
    EXPECT_EQ(orvane.messages(), Messages{});

    // A folder in place of new_blocked.bat makes the write fail; the one message names that path
    // as its caption.
    std::filesystem::create_directories(orvane.folder.file("data/new_blocked.bat"));
    orvane.choose("blocked.bat", "wget -O 'a.tbl' 'http://x/a.tbl'\n");
    orvane.run(kKeplerWget);
    ASSERT_EQ(orvane.messages().size(), 1u);
    EXPECT_EQ(orvane.messages()[0].second, orvane.folder.file("data/new_blocked.bat"));
}

TEST(OpenSurvey, AsasGotoReadsFilesUpToTheAskedCurve) {
    Survey orvane;
    CPeriodView& v = orvane.view();
    const std::string asas = "# The All Sky Automated Survey Data\n 2621.5 10.9\n 2622.5 11.0\n";
    orvane.choose("HER_AR.txt", asas);
    orvane.run(kOpenAsas2023);
    ASSERT_EQ(v.m_nAsasCurve, 1);

    using platform::DialogStep;
    // The dialog first shows curve 1 in its field. Setting 3 reads two more files, curves 2 and 3,
    // and the star is named after the last file.
    orvane.host.answerDialog(135, {DialogStep::run([](platform::Dialog& d) {
                                       EXPECT_EQ(d.windowText(), "ASAS-Lichtkurve");
                                       EXPECT_EQ(d.itemText(1080), "1");
                                   }),
                                   DialogStep::setText(1080, "3"), DialogStep::ok()});
    orvane.choose("HER_AR.txt", asas);
    orvane.choose("CYG_V1143.txt", asas);
    orvane.run(kAsasGotoCurve);
    EXPECT_EQ(v.m_nAsasCurve, 3);
    EXPECT_EQ(v.m_strStarName, "CYG V1143");

    // A cancelled file dialog ends the walk; a number not above the count only warns.
    orvane.host.answerDialog(135, {DialogStep::setText(1080, "5"), DialogStep::ok()});
    // A cancel in the first dialog of the walk stops it at curve 3.
    orvane.host.answerFileDialog({});
    orvane.run(kAsasGotoCurve);
    EXPECT_EQ(v.m_nAsasCurve, 3);
    orvane.host.answerDialog(135, {DialogStep::setText(1080, "3"), DialogStep::ok()});
    // 3 is not above the current 3, so only the warning shows and no file dialog opens. That makes
    // four dialogs in all: the open, two for the walk and the cancelled one.
    orvane.run(kAsasGotoCurve);
    EXPECT_EQ(orvane.messages().back(),
              (std::pair<std::string, std::string>{"geht nur vorwärts, Wert zu klein", "Warnung"}));
    EXPECT_EQ(orvane.host.fileDialogs().size(), 4u);
}

TEST(OpenSurvey, AResultFileAfterASurveyCurveIsNoSurveyCurve) {
    Survey orvane;
    CPeriodView& v = orvane.view();
    orvane.choose("HER_AR.dat", "2345.5 15.1 0.01\n");
    orvane.run(kOpenOgle);
    ASSERT_EQ(v.m_bSrcOgle, 1);
    orvane.choose("Result_a.txt",
                  "RESULT6.TXT    AnzahlselSterne= 2   30  -10C  V  X25  Atik_UT  Newton8 [legend]\n"
                  "Star 0  100 200 RRLYR  33.333  33.333 33.333\nStar 1  110 210 TYC1  11.200  11.800 10.900\n"
                  "'2024-03-15T21:00:00     20000     40000   E0  p1.fit\n");
    orvane.run(kOpenResult); // open result.txt
    // One row, all nine flags 0, strip and compute mode back to 0: the result file makes an own
    // curve again.
    EXPECT_EQ(v.m_nPoints, 1);
    EXPECT_EQ(FlagsOf(v), std::vector<int>(9, 0));
    EXPECT_EQ(v.m_bNoCompStrip, 0);
    EXPECT_EQ(v.m_nComputeMode, 0);
}

TEST(OpenSurvey, RowsWithoutANumberForTimeOrMagnitudeAreNoPoints) {
    struct Case {
        int command;
        const char* file;
        const char* text;
    };
    // Each text holds two good rows among rows with nan, inf or 1e30 in time or magnitude. Only
    // the good ones become points, and a message tells that rows were passed over.
    const Case cases[] = {
        {kOpenCss, "HER_AR.csv",
         "MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n1,14.60,0.08,230.4,-0.08,53464.25,0\n"
         "1,nan,0.07,230.4,-0.08,53465.5,0\n1,14.65,0.07,230.4,-0.08,inf,0\n1,1e30,0.07,230.4,-0.08,53466.5,0\n"
         "1,14.70,0.07,230.4,-0.08,53467.5,0\n"},
        {kOpenSwasp, "1SWASP_J1.csv",
         "HJD,camera,mag,err\n2454000.5,101,12.5,0.01\n2454000.6,101,nan,0.01\nnan,101,12.5,0.01\n"
         "2454000.7,101,12.6,0.01\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Survey s;
        CPeriodView& v = s.view();
        s.choose(c.file, c.text);
        s.run(c.command);
        ASSERT_EQ(v.m_nPoints, 2);
        for (int i = 0; i < v.m_nPoints; ++i) {
            EXPECT_TRUE(std::isfinite(v.m_dJD[i])) << i;
            EXPECT_TRUE(IsUsableMagnitude(v.m_fMag[i])) << i << " " << v.m_fMag[i];
        }
        EXPECT_TRUE(std::isfinite(v.m_dJDmax));
        // A maximum below 20 shows that 1e30 did not enter the magnitude range.
        EXPECT_LT(v.m_fMagMax, 20.0f);
        bool told = false;
        for (const auto& [text, caption] : s.messages()) told = told || text.find("übergangen") != std::string::npos;
        EXPECT_TRUE(told) << "the user hears that rows were left out";
    }
}

// MACHO measures two channels. A MACHO star read after a three-colour curve has no R: none of its points shows
// one, and the report writes "na" for R and B-R.
TEST(OpenSurvey, AMachoStarAfterAThreeColourCurveHasNoRedChannel) {
    Survey orvane;
    CPeriodView& v = orvane.view();
    // Three times, each with a V, a B and an R row, make a three-colour curve.
    std::string bvr = "#TYPE=EXTENDED\n#DELIM=,\n#DATE=HJD\n";
    for (const char* time : {"2459000.40", "2459000.41", "2459000.42"})
        for (const auto& [mag, band] : {std::pair{"12.0", "V"}, {"12.5", "B"}, {"11.6", "R"}})
            bvr += platform::format("AR_HER,%s,%s,0.01,%s,NO,STD,C1,11.2,K1,12.1,1,na,X,n\n", time, mag, band);
    orvane.choose("bvr.txt", bvr);
    orvane.run(kOpenAavsoExtended);
    ASSERT_EQ(v.m_bThreeColours, 1);
    ASSERT_FLOAT_EQ(v.m_fMagR[0], 11.6f);

    orvane.choose("stars.dat", MachoStars({{0, 3}}));
    orvane.run(kOpenMacho);
    ASSERT_EQ(v.m_strStarName, "1-2-0");
    ASSERT_EQ(v.m_nPoints, 3);
    for (int i = 0; i < v.m_nPoints; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(IsUsableMagnitude(v.m_fMagR[i])) << v.m_fMagR[i];
        EXPECT_FALSE(IsUsableMagnitude(v.m_fStarMagR[0][i])) << v.m_fStarMagR[0][i];
        EXPECT_FALSE(v.LightCurveMarkDrawn(i, 2));
        EXPECT_TRUE(v.LightCurveMarkDrawn(i, 1));
    }
    EXPECT_GT(v.m_fMagMinR, v.m_fMagMaxR) << "R has the empty range";

    // The default directory names a file inside reports/, and the keep file makes that folder
    // exist for the report.
    v.m_strDefaultDir = orvane.folder.path() + "reports/any.txt";
    orvane.folder.write("reports/keep", "");
    v.m_strStarName = "1_2-0"; // the report takes the name apart at its "_"
    orvane.run(kBavReport);
    const std::string report = platform::readWholeFile(v.m_szReportFile).value_or("");
    // The report line of point 0 writes na for R and for B-R.
    EXPECT_NE(report.find("2449001.000000   14.610  14.923     na  (G,B,R)  B-R=    na"), std::string::npos) << report;
}

// The open shows the file's first star, whatever its number, and enters MACHO mode: the keys then step on. A
// first star without a usable measurement is stepped over as "next MACHO star" steps over one.
TEST(OpenSurvey, MachoOpenShowsTheFirstStarOfTheFile) {
    struct Case {
        const char* name;
        std::string text;
        const char* first;  // shown by the open
        const char* second; // after key N
    };
    const std::vector<Case> cases = {
        {"stars 3 to 5", MachoStars({{3, 12}, {4, 12}, {5, 12}}), "1-2-3", "1-2-4"},
        {"star 3 unusable",
         MachoText(1, 2, 3, 49003.5, -9.0, -8.5, 2.5) + "\n" + MachoStars({{4, 12}, {6, 12}, {7, 12}}), "1-2-4",
         "1-2-6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Survey orvane;
        CPeriodView& v = orvane.view();
        LoadOwnCurve(v);
        orvane.choose("stars.dat", c.text);
        orvane.run(kOpenMacho);
        EXPECT_EQ(v.m_strStarName, c.first);
        EXPECT_EQ(v.m_nPoints, 12);
        EXPECT_EQ(v.m_nSrcMacho, 1);
        const int shownStar = v.m_iStar;
        // Key N steps to the next star, and m_iStar must not change.
        orvane.app.keyPress('N', platform::ModNone, 0);
        EXPECT_EQ(v.m_strStarName, c.second);
        EXPECT_EQ(v.m_iStar, shownStar);
        EXPECT_EQ(orvane.messages(), Messages{});
    }
}

// A star of 10 points or fewer is saved with its own mean colour, not with the colour of the star before.
TEST(OpenSurvey, MachoSaveOfAStarWithFewPointsNamesItsOwnColour) {
    Survey orvane;
    CPeriodView& v = orvane.view();
    std::string text = MachoStars({{0, 12}}); // b - r = 0.5
    // Star 1 has five lines, 10 or fewer, with -9.0 and -7.5, a colour of 1.5.
    for (int i = 0; i < 5; ++i) text += MachoText(1, 2, 1, 49001.5 + 0.01 * i, -9.0, -7.5) + "\n";
    orvane.choose("stars.dat", text);
    orvane.run(kOpenMacho);
    ASSERT_STREQ(v.m_szMachoColour, "0.500");
    orvane.run(kMachoNextStar);
    ASSERT_EQ(v.m_strStarName, "1-2-1");
    ASSERT_EQ(v.m_nPoints, 5);
    // The colour shown is star 1's own 1.500, not star 0's 0.500, and the saved line ends with it
    // after period 0.0.
    EXPECT_STREQ(v.m_szMachoColour, "1.500");
    orvane.host.answerMessage("1-2-1 & ", "print in file", platform::IDYES);
    orvane.run(kSaveMachoVar);
    const std::string list = platform::readWholeFile(orvane.folder.file("data/MACHOvarStars.txt")).value_or("");
    EXPECT_NE(list.find(" & 0.0  & 1.500\r\n"), std::string::npos) << list;
}

// An open of a file that cannot be read keeps the MACHO file being stepped through, and its place in it.
TEST(OpenSurvey, AFailedMachoOpenKeepsTheFileBeingSteppedThrough) {
    Survey orvane;
    CPeriodView& v = orvane.view();
    orvane.choose("stars.dat", MachoStars({{0, 3}, {1, 3}, {2, 3}}));
    orvane.run(kOpenMacho);
    orvane.run(kMachoNextStar);
    ASSERT_EQ(v.m_strStarName, "1-2-1");
    // The missing file gives one message captioned with its bare name; the open MACHO file keeps
    // its place, so next star goes from 1 to 2.
    orvane.host.answerFileDialog({orvane.folder.file("data/missing.dat")});
    orvane.run(kOpenMacho);
    EXPECT_EQ(orvane.messages(), (Messages{{"File existiert nicht", "missing.dat"}}));
    EXPECT_EQ(v.m_strStarName, "1-2-1");
    orvane.run(kMachoNextStar);
    EXPECT_EQ(v.m_strStarName, "1-2-2");
    EXPECT_EQ(v.m_nPoints, 3);
}

// A survey curve keeps its file's name without the folder and is no result file: "renew" says what it reads and
// leaves the curve as it is.
TEST(OpenSurvey, RenewOfASurveyCurveLeavesTheCurve) {
    struct Case {
        int command;
        const char* file;
        std::string text;
    };
    const std::vector<Case> cases = {
        {kOpenSwasp, "CYG_V1143.csv", kSwaspText},
        {kOpenAsas2023, "HER_AR.txt", testing_support::Asas3Text()},
        {kOpenMacho, "stars.dat", MachoStars({{0, 3}, {1, 3}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Survey orvane;
        CPeriodView& v = orvane.view();
        orvane.choose(c.file, c.text);
        orvane.run(c.command);
        // State and message count are taken after the read. Renew must keep the state and show
        // exactly one message captioned with m_szFilePath.
        const CurveState before = StateOf(v);
        const std::size_t shown = orvane.messages().size();
        orvane.run(kRenew);
        EXPECT_EQ(StateOf(v), before);
        const Messages all = orvane.messages();
        EXPECT_EQ(Messages(all.begin() + static_cast<long>(shown), all.end()),
                  (Messages{{"renew liest eine Result-Datei neu.\nEine Survey-Lichtkurve wird mit ihrem Befehl im "
                             "Menü DataMining neu gelesen.",
                             v.m_szFilePath}}));
    }
}
