// The Blazhko searches of the folded light curve run as commands: the phase view, the best period, the closing
// message and beep, and the elements left as they were.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/curve_in_window.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

namespace {

constexpr double kEpoch = 2460000.3, kPeriod = 0.57, kFrom = 20, kTo = 80;
// A trial period of the searches.
const double kBlazhko = kFrom + 133 * (kTo - kFrom) / 400;

// Six points a night on most of 120 nights of a curve modulated as the searches model it: a time shift of 0.02 d
// with the phase timePhase and a magnitude shift of 0.1 mag with the phase magPhase (in cycles).
void LoadModulatedCurve(CPeriodView& v, double timePhase, double magPhase) {
    std::vector<double> jd;
    std::vector<float> mag;
    for (int night = 0; night < 120; night += 1 + night % 3) {
        for (int k = 0; k < 6; ++k) {
            const double t = kEpoch + night + 0.05 * k;
            const double angle = t / kBlazhko * 6.28318;
            const float dt = static_cast<float>(0.02f * std::sin(angle + timePhase * 6.28318));
            const float dm = static_cast<float>(0.1f * std::sin(angle + magPhase * 6.28318));
            double phase = (t + dt - kEpoch) / kPeriod;
            phase -= std::floor(phase);
            const double shape = 0.4 * std::cos(2 * M_PI * phase) + 0.15 * std::cos(4 * M_PI * phase + 0.5);
            jd.push_back(t);
            mag.push_back(static_cast<float>(12 + shape) - dm);
        }
    }
    testing_support::LoadCurve(v, jd, mag);
    v.m_dEpoch = kEpoch;
    v.m_dPeriod = kPeriod;
    v.m_dBlazhkoAmp = 0.02;
    v.m_dBlazhkoMagAmp = 0.1;
    v.m_dBlazhkoFrom = kFrom;
    v.m_dBlazhkoTo = kTo;
    v.m_dBlazhkoPeriod = 33;
    v.m_dBlazhkoPhase = 0.7;
}

// The O-C view shown with a list of two entries whose axis ends before the curve's times.
void ShowOCListBeforeTheCurve(CPeriodView& v) {
    v.m_bBRView = 1;
    v.m_bLightCurveView = 0;
    v.m_nOCCount = 2;
    v.m_dOCJD[0] = 2455100.5;
    v.m_dOCJD[1] = 2455300.5;
    v.m_dJDmin = v.m_dOCJDFrom = 2455100.5;
    v.m_dJDmax = v.m_dOCJDTo = 2455300.5;
}

} // namespace

TEST(LightCurveBlazhkoCommands, FindTheModulationInThePhaseViewAndKeepTheElements) {
    struct Case {
        const char* name;
        int command;
        double timePhase, magPhase;
        int mode;
        std::string text, caption; // the closing message
        bool fromOCView;           // started while the O-C view shows a list far from the curve
    };
    const std::string magResult =
        platform::format("Beste Blazhko-Periode mag\nSuche von 20.0d bis 80.0d\nBeste BL-Periode = %.2f", kBlazhko);
    const Case cases[] = {
        {"JD", kBlazhkoPeriodSearchJD, 0.3, 0, 1, "Baustelle", "", false},
        {"MAG", kBlazhkoPeriodSearchMag, 0, 0.3, 10, magResult, "Ergebnis ", false},
        {"JD from the O-C view", kBlazhkoPeriodSearchJD, 0.3, 0, 1, "Baustelle", "", true},
        {"MAG from the O-C view", kBlazhkoPeriodSearchMag, 0, 0.3, 10, magResult, "Ergebnis ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadModulatedCurve(v, c.timePhase, c.magPhase);
        if (c.fromOCView) ShowOCListBeforeTheCurve(v);
        w.host.answerMessage(c.text, c.caption, platform::IDOK);
        ASSERT_TRUE(w.app.routeCommand(c.command));
        w.host.verifyDone();
        EXPECT_EQ(w.host.messages().back().text, c.text);
        EXPECT_NEAR(v.m_dBlazhkoBest, kBlazhko, 1e-4);
        EXPECT_EQ(v.m_bPhaseView, 1);
        EXPECT_EQ(v.m_bBRView, 0);
        EXPECT_EQ(v.m_nBlazhkoMode, c.mode);
        EXPECT_EQ(v.m_bSearchPanel, 0);
        for (int k = 0; k <= 400; ++k) EXPECT_LT(v.m_dSearchResidual[k], 10000) << k; // every trial measured
        EXPECT_EQ(w.host.beeps().back(), (platform::ScriptHost::Beep{1500, 100}));
        EXPECT_EQ(v.cursor(), platform::CursorShape::Arrow);
        // The result is the best period and its residuals only.
        EXPECT_EQ(v.m_dBlazhkoPeriod, 33);
        EXPECT_EQ(v.m_dBlazhkoPhase, 0.7);
        EXPECT_EQ(v.m_dPeriod, kPeriod);
        EXPECT_EQ(v.m_dEpoch, kEpoch);
    }
}

// The light-curve searches start with the fold: outside the phase view help mode opens the fold's help and runs
// nothing, as the fold command does. In the phase view they have no help of their own: they run, and help mode
// stays on.
TEST(LightCurveSearches, HelpModeOutsideThePhaseViewOpensTheFoldsHelpAndRunsNothing) {
    enum class View { LightCurve, Phase, OC };
    struct Case {
        const char* name;
        int command;
        View view;
    };
    const Case cases[] = {
        {"Blazhko JD from the O-C view", kBlazhkoPeriodSearchJD, View::OC},
        {"Blazhko MAG from the O-C view", kBlazhkoPeriodSearchMag, View::OC},
        {"Blazhko MAG from the light curve", kBlazhkoPeriodSearchMag, View::LightCurve},
        {"period search from the O-C view", kPeriodSearch, View::OC},
        {"period search from the light curve", kPeriodSearch, View::LightCurve},
        {"period search in the phase view", kPeriodSearch, View::Phase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadModulatedCurve(v, 0, 0.3);
        v.m_dPeriodFrom = 0.5;
        v.m_dPeriodTo = 0.7;
        if (c.view == View::Phase) {
            v.m_bPhaseView = 1;
            v.m_bLightCurveView = 0;
        }
        if (c.view == View::OC) ShowOCListBeforeTheCurve(v);
        const double jdMin = v.m_dJDmin, jdMax = v.m_dJDmax;
        v.m_bHelpMode = 1;
        ASSERT_TRUE(w.app.routeCommand(c.command));
        if (c.view == View::Phase) {
            EXPECT_EQ(v.m_bHelpMode, 1);
            EXPECT_TRUE(w.host.processes().empty());
            EXPECT_EQ(w.host.beeps().back(), (platform::ScriptHost::Beep{1500, 100})); // the search ran
            continue;
        }
        EXPECT_EQ(v.m_bHelpMode, 0);
        ASSERT_EQ(w.host.processes().size(), 1u);
        EXPECT_EQ(w.host.processes()[0].arguments[0], w.folder.path() + "Help/Hilfe_Faltung.rtf");
        EXPECT_EQ(w.messages(), testing_support::Messages{});
        EXPECT_TRUE(w.host.beeps().empty());
        EXPECT_EQ(v.m_bBRView, c.view == View::OC ? 1 : 0);
        EXPECT_EQ(v.m_bLightCurveView, c.view == View::LightCurve ? 1 : 0);
        EXPECT_EQ(v.m_bPhaseView, 0);
        EXPECT_EQ(v.m_dJDmin, jdMin);
        EXPECT_EQ(v.m_dJDmax, jdMax);
        EXPECT_EQ(v.m_dPeriod, kPeriod);
        EXPECT_EQ(v.m_nBlazhkoMode, 0);
        EXPECT_EQ(v.m_bSearchPanel, 0);
    }
}

// A search that cannot run says why, as the O-C Blazhko search does, and changes nothing: a range whose lower end
// is 0 or below, and (for the JD search, which shifts the points in time by it) a Blazhko amplitude of 0, which
// a fresh start has until the user sets one.
TEST(LightCurveBlazhkoCommands, ASearchThatCannotRunSaysWhy) {
    struct Case {
        const char* name;
        int command;
        double from, to, amplitude;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {"JD from 0", kBlazhkoPeriodSearchJD, 0, 50, 0.02,
         "Der Suchbereich von 0.000000 bis 50.000000 ist nicht brauchbar", ""},
        {"MAG from 0", kBlazhkoPeriodSearchMag, 0, 50, 0.02,
         "Der Suchbereich von 0.000000 bis 50.000000 ist nicht brauchbar", ""},
        {"JD from below 0", kBlazhkoPeriodSearchJD, -5, 50, 0.02,
         "Der Suchbereich von -5.000000 bis 50.000000 ist nicht brauchbar", ""},
        {"MAG from below 0", kBlazhkoPeriodSearchMag, -5, 50, 0.02,
         "Der Suchbereich von -5.000000 bis 50.000000 ist nicht brauchbar", ""},
        {"JD without amplitude", kBlazhkoPeriodSearchJD, kFrom, kTo, 0, "Blazhko Amplitudde ist Null", "ABBRUCH:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadModulatedCurve(v, 0.3, 0);
        v.m_dBlazhkoFrom = c.from;
        v.m_dBlazhkoTo = c.to;
        v.m_dBlazhkoAmp = c.amplitude;
        v.m_dBlazhkoBest = 7;
        w.host.answerMessage(c.text, c.caption, platform::IDOK);
        ASSERT_TRUE(w.app.routeCommand(c.command));
        w.host.verifyDone();
        EXPECT_EQ(w.host.messages().size(), 1u);
        EXPECT_EQ(v.m_dBlazhkoBest, 7);
        EXPECT_EQ(v.m_nBlazhkoMode, 0);
        EXPECT_EQ(v.m_bLightCurveView, 1);
        EXPECT_TRUE(w.host.beeps().empty());
    }
}

// Values far beyond what a Blazhko search can mean are refused with their cause before any trial, in each of the
// three searches: a range end outside 0.001 to 100000 days (the best period of 1e-300 was stored as 0, an end of
// 1e300 was printed with 300 digits) and an amplitude above 1000 (the O-C measure overflowed and was reported
// as an empty time window).
TEST(BlazhkoCommands, ValuesBeyondASaneRangeAreRefusedWithTheirCause) {
    struct Case {
        const char* name;
        int command;
        double from, to, amplitude;
        const char* text;
    };
    const char kRange[] = "Blazhko-Suchbereich";
    const char kAmplitude[] = "Die Blazhko-Amplitude 1e+300 ist nicht brauchbar";
    const Case cases[] = {
        {"MAG up to 1e300", kBlazhkoPeriodSearchMag, 1, 1e300, 0.02, kRange},
        {"JD over 1e-300 to 1e-299", kBlazhkoPeriodSearchJD, 1e-300, 1e-299, 0.02, kRange},
        {"O-C up to 1e300", kOcSearchBlazhkoPeriodButton, 1, 1e300, 0.3, kRange},
        {"MAG amplitude 1e300", kBlazhkoPeriodSearchMag, kFrom, kTo, 1e300, kAmplitude},
        {"JD amplitude 1e300", kBlazhkoPeriodSearchJD, kFrom, kTo, 1e300, kAmplitude},
        {"O-C amplitude 1e300", kOcSearchBlazhkoPeriodButton, kFrom, kTo, 1e300, kAmplitude},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadModulatedCurve(v, 0.3, 0);
        v.m_nOCCount = 3;
        for (int i = 0; i < 3; ++i) v.m_dOCJD[i] = kEpoch + 100 * i * kPeriod;
        v.m_dBlazhkoFrom = c.from;
        v.m_dBlazhkoTo = c.to;
        v.m_dBlazhkoAmp = c.amplitude;
        v.m_dBlazhkoBest = 7;
        w.host.answerMessage(c.text, "", platform::IDOK);
        ASSERT_TRUE(w.app.routeCommand(c.command));
        w.host.verifyDone();
        ASSERT_EQ(w.host.messages().size(), 1u);
        EXPECT_LT(w.host.messages()[0].text.size(), 200u);
        EXPECT_EQ(v.m_dBlazhkoBest, 7);
        EXPECT_EQ(v.m_nBlazhkoMode, 0);
        EXPECT_EQ(v.m_bLightCurveView, 1);
        EXPECT_TRUE(w.host.beeps().empty());
    }
}

// The message and the panel of the magnitude search give the range searched as it is: one decimal where that shows
// it, more where one would show another number.
TEST(LightCurveBlazhkoCommands, TheMagnitudeSearchShowsTheRangeItSearched) {
    struct Case {
        double from, to;
        const char* range;
    };
    const Case cases[] = {
        {20, 80, "Suche von 20.0d bis 80.0d"},
        {0.05, 0.25, "Suche von 0.05d bis 0.25d"},
        {12.345, 30.5, "Suche von 12.345d bis 30.5d"},
        {5, 7.25, "Suche von  5.0d bis 7.25d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        testing_support::OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadModulatedCurve(v, 0, 0.3);
        v.m_dBlazhkoFrom = c.from;
        v.m_dBlazhkoTo = c.to;
        w.host.answerMessage("Beste Blazhko-Periode mag", "Ergebnis ", platform::IDOK);
        ASSERT_TRUE(w.app.routeCommand(kBlazhkoPeriodSearchMag));
        w.host.verifyDone();
        EXPECT_NE(w.host.messages().back().text.find(std::string("\n") + c.range + "\n"), std::string::npos)
            << w.host.messages().back().text;
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.OnDraw(canvas);
        const platform::RecordingCanvas::Record* panel = canvas.findText("Beste Blazhko-Periode mag");
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(panel->text.find(std::string("  ") + c.range + "  "), std::string::npos) << panel->text;
    }
}
