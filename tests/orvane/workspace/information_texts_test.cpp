#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/files.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"
#include "tests/support/survey_texts.h"

using namespace orvane;

using platform::RecordingCanvas;
using testing_support::OrvaneWindow;

namespace {

RecordingCanvas Paint(CPeriodView& view) {
    RecordingCanvas canvas;
    view.prepareCanvas(canvas);
    view.OnDraw(canvas);
    return canvas;
}

// The texts written at one place.
std::vector<std::string> TextsAt(const RecordingCanvas& canvas, int x, int y) {
    std::vector<std::string> found;
    for (const auto* text : canvas.texts())
        if (text->logical[0] == platform::Point{x, y}) found.push_back(text->text);
    return found;
}

std::string TextAt(const RecordingCanvas& canvas, int x, int y) {
    const std::vector<std::string> found = TextsAt(canvas, x, y);
    return found.empty() ? "(none)" : found.back();
}

struct Window : OrvaneWindow {
    CPeriodView& v = view();
    Window() {
        // One point: a model with data shows the values of its curve.
        v.m_nPoints = 1;
        v.m_dJD[0] = 2460123.45;
        v.m_dJDmin = 2460123.3;
        v.m_dJDmax = 2460123.6;
        v.m_dEpoch = v.m_dJDmin;
        v.m_dPeriod = 0.3;
        v.m_nExtremaMax = 0;
        v.m_nExtremaMin = 0;
    }
};

} // namespace

TEST(InformationTexts, SevenComparisonStarsGiveTheRemarkTextsOfTheReport) {
    Window w;
    w.v.m_nStars = 7;
    const float mags[7] = {0, 11.2f, 0, 12.5f, 10.0f, 9.875f, 0};
    for (int i = 0; i < 7; ++i) {
        platform::copyText(w.v.m_szStarNames[i], kStarNameSize, platform::format("C%i", i));
        w.v.m_fCompMagV[i] = mags[i];
    }
    w.v.m_strSubtitle = "Sub";
    w.v.m_strSettingsNote = "#TYP=EA";
    w.v.m_nFourierMode = 1;
    w.v.m_nFourierOrder = 7;
    const RecordingCanvas canvas = Paint(w.v);
    EXPECT_EQ(w.v.m_strMiniMaxNote1, "CompStars: C1 (11.200) C2 C3 (12.500) C4 (10.000) ");
    EXPECT_EQ(w.v.m_strCompStars2, " C5 (9.875)  C6 ");
    EXPECT_EQ(w.v.m_strMethodNote, " C5 (9.875)  C6  Sub  #TYP=EA Fourier-Approx 7 Freq.; ");
    EXPECT_EQ(TextAt(canvas, 10, 770), w.v.m_strMiniMaxNote1);
    EXPECT_EQ(TextAt(canvas, 107, 790), w.v.m_strMethodNote);
    // The fit's statistics in their colour.
    const auto* order = canvas.findText("Fourier Approx.: 7 Freq.");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->textColor, platform::rgb(20, 20, 150));
    EXPECT_EQ(canvas.findText("mag ohne Farbkorrektur")->textColor, platform::rgb(0, 0, 0));

    EXPECT_EQ(TextAt(canvas, 10, 48), "Sub");

    // The "_" a saved star file keeps for an empty second title stands for nothing: it is neither drawn under
    // the start date nor written into the remark before the Fourier note.
    w.v.m_strSubtitle = "_";
    const RecordingCanvas placeholder = Paint(w.v);
    EXPECT_EQ(TextAt(placeholder, 10, 48), "");
    EXPECT_EQ(w.v.m_strMethodNote, " C5 (9.875)  C6    #TYP=EA Fourier-Approx 7 Freq.; ");

    // Survey data keep the texts of the last paint with comparison stars.
    w.v.m_bNoCompStrip = 1;
    w.v.m_nStars = 2;
    Paint(w.v);
    EXPECT_EQ(w.v.m_strCompStars2, " C5 (9.875)  C6 ");
}

// The clock lines of a timing on heliocentric data: the UT of the observation the star's coordinates give
// back, and without coordinates the heliocentric clock, labelled as such, never under a UT label.
TEST(InformationTexts, AMaximumOnHeliocentricDataInThreeTimeZones) {
    struct Case {
        bool coordinates;
        const char* summer;
        const char* winter;
        const char* universal;
    };
    const Case cases[] = {
        {true, "MESZ: 00:15:00 ", "MEZ:   23:15:00 ", "GMT:   22:15:00 "},
        {false, "MESZ helioz.: 00:06:46 ", "MEZ helioz.:   23:06:46 ", "GMT helioz.:   22:06:46 "},
    };
    const double observed = 2460123.0 + (10.0 + 15.0 / 60) / 24; // 22:15:00 UT
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coordinates);
        Window w;
        // RA 5h 30.0m, DE +20 degrees: in July, near the Sun, the heliocentric time is eight minutes earlier.
        w.v.m_nRAh = 5;
        w.v.m_fRAmin = 30.0f;
        w.v.m_fDEdeg = 20.0f;
        const double heliocentric = w.v.HeliocentricJD(observed);
        if (!c.coordinates) w.v.m_nRAh = 0, w.v.m_fRAmin = 0, w.v.m_fDEdeg = 0;
        w.v.m_nHJD = 1;
        w.v.m_nExtremaMax = 1;
        w.v.m_bSommerzeit = 1;
        w.v.m_dJDMaximumHel = heliocentric;
        w.v.m_fErrMax = 0.0021f;
        w.v.m_fMaxMag[0] = 11.25f;
        const RecordingCanvas canvas = Paint(w.v);
        EXPECT_EQ(TextAt(canvas, 10, 650), "Maximum:");
        EXPECT_EQ(TextAt(canvas, 120, 650), c.summer);
        EXPECT_EQ(TextAt(canvas, 120, 670), c.winter);
        EXPECT_EQ(TextAt(canvas, 120, 690), c.universal);
        EXPECT_EQ(TextAt(canvas, 120, 710), "(none)"); // no geocentric line
        EXPECT_EQ(TextAt(canvas, 120, 730), platform::format("JDhel: %9.5f  +/-0.0021", heliocentric));
        EXPECT_EQ(TextAt(canvas, 120, 750), "magV:     11.250");
        EXPECT_EQ(TextAt(canvas, 1070, 220), "JD ist heliozentrisch");
    }
}

TEST(InformationTexts, SurveyMinimumBesideAMaximum) {
    Window w;
    w.v.m_bNoCompStrip = 1;
    w.v.m_nHJD = 0;
    w.v.m_nExtremaMax = 1;
    w.v.m_nExtremaMin = 2;
    w.v.m_dJDMaximum = 2460123.4;
    w.v.m_dJDMinimum = 2460123.5;
    w.v.m_fErrMax = 0.01f;
    w.v.m_fErrMin = 0.0123f;
    w.v.m_fMinMag[0] = 12.75f;
    const RecordingCanvas canvas = Paint(w.v);
    EXPECT_EQ(TextAt(canvas, 10, 650), "Maximum:");
    EXPECT_EQ(TextAt(canvas, 120, 650), "JD:    2460123.40000  +/-0.0100");
    EXPECT_EQ(TextAt(canvas, 460, 650), "NebenMin:");
    EXPECT_EQ(TextAt(canvas, 570, 650), "JD:    2460123.50000  +/-0.0123");
    EXPECT_EQ(TextAt(canvas, 570, 680), "magV=     12.750");
    EXPECT_EQ(TextAt(canvas, 1070, 220), "JD ist geozentrisch");
    EXPECT_EQ(canvas.findText("CompStars"), nullptr);
    EXPECT_EQ(canvas.findText("Vergleichsstern"), nullptr);
}

TEST(InformationTexts, LinesThatStayAway) {
    struct Case {
        const char* name;
        void (*setUp)(CPeriodView&);
        int x, y;
        const char* absent;
    };
    const Case cases[] = {
        {"undetermined time base", [](CPeriodView& v) { v.m_nHJD = -1; }, 1070, 220, nullptr},
        {"one ASAS curve",
         [](CPeriodView& v) {
             v.m_nAsasCurves = 1;
             v.m_nAsasCurve = 1;
         },
         1070, 80, "ASAS-Liku"},
        {"no channel shown",
         [](CPeriodView& v) {
             v.m_nExtremaMin = 1;
             v.m_bChannelV = 0;
         },
         120, 750, "magV="},
        {"no finder list", [](CPeriodView&) {}, 1070, 550, "Anzahl Minima"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        c.setUp(w.v);
        const RecordingCanvas canvas = Paint(w.v);
        EXPECT_EQ(TextsAt(canvas, c.x, c.y), std::vector<std::string>{});
        if (c.absent) {
            EXPECT_EQ(canvas.findText(c.absent), nullptr);
        }
    }
    Window w;
    w.v.m_nAsasCurves = 1;
    w.v.m_nAsasCurve = 3;
    w.v.m_nMinFound = 12;
    const RecordingCanvas canvas = Paint(w.v);
    EXPECT_EQ(TextAt(canvas, 1070, 80), "ASAS-Liku: 3");
    EXPECT_EQ(TextAt(canvas, 1070, 550), "Anzahl Minima: 12");
    EXPECT_EQ(TextAt(canvas, 120, 770), "ASAS The All Sky Automated Survey");
    EXPECT_EQ(TextAt(canvas, 120, 810), "light curve made with orvane");
    // One start line, the survey's own.
    EXPECT_EQ(TextsAt(canvas, 10, 30), std::vector<std::string>{"Start: 2023/06/27"});
}

TEST(InformationTexts, TitlesEquipmentAndTimeAxisCaption) {
    Window w;
    w.v.m_strStarName = "And V0425";
    platform::copyText(w.v.m_szCamera, sizeof w.v.m_szCamera, "ATIK 414");
    platform::copyText(w.v.m_szObserverName2, sizeof w.v.m_szObserverName2, "&Erika Muster");
    platform::copyText(w.v.m_szBavCode2, sizeof w.v.m_szBavCode2, "EM");
    w.v.m_date[0] = {2024, 3, 15, 21, 5, 0};
    w.v.m_dJD[0] = 2460385.38;
    w.v.m_nPoints = 1;
    w.v.m_nPointsRead = 1;
    RecordingCanvas canvas = Paint(w.v);
    EXPECT_EQ(TextAt(canvas, 10, 5), "And V0425");
    EXPECT_EQ(TextAt(canvas, 10, 30), "Start: 15.3. 2024");
    EXPECT_EQ(TextAt(canvas, 10, 130), "Kamera:");
    EXPECT_EQ(TextAt(canvas, 10, 150), "ATIK 414");
    EXPECT_EQ(TextAt(canvas, 10, 570), "Analyser:");
    EXPECT_EQ(TextAt(canvas, 20, 590), "Erika Muster EM");
    EXPECT_EQ(TextAt(canvas, 10, 400), "1 Aufnahmen");
    // One caption, never a second one over it; without a date record the general one.
    EXPECT_EQ(TextsAt(canvas, 450, 630),
              std::vector<std::string>{"Zeitachse  JD und UTC         Beginn: 2024-03-15   21:05"});
    w.v.m_nHJD = 1;
    EXPECT_EQ(TextsAt(Paint(w.v), 450, 630),
              std::vector<std::string>{"Zeitachse HJD und UTC-helioz. Beginn: 2024-03-15   21:05"});
    w.v.m_date[0] = {};
    EXPECT_EQ(TextsAt(Paint(w.v), 450, 630), std::vector<std::string>{"Zeitachse HJD (Uhrzeit=UTC-helioz.)"});
    w.v.m_nHJD = 0;
    EXPECT_EQ(TextsAt(Paint(w.v), 450, 630), std::vector<std::string>{"Zeitachse (Uhrzeit=UTC)"});
    w.v.m_date[0] = {2024, 3, 15, 21, 5, 0};
    // With a time difference the shown interval moves to 2450000 when it lies before.
    w.v.m_fTimeDiff = 1;
    w.v.m_dJDmin = 2440000;
    canvas = Paint(w.v);
    EXPECT_EQ(w.v.m_dJDmin, 2450000);
    EXPECT_EQ(w.v.m_dJDmax, 2450001);
    EXPECT_EQ(TextsAt(canvas, 450, 630),
              std::vector<std::string>{"Zeitachse (Uhrzeit=UTC):  1995/10/ 9  -  1995/10/10"});
}

TEST(InformationTexts, TheFitsStatisticsShareNoPlaceWithTheStarMapOrTheFinderCounts) {
    Window w;
    w.v.m_nFourierMode = 1;
    w.v.m_dFourierRms = 0.0042;
    w.v.m_dFourierA[0] = 12.5;
    w.v.m_nMinFound = 346;
    w.v.m_nMaxFound = 12;
    // Without the star-position map the coefficients stand in one column.
    RecordingCanvas canvas = Paint(w.v);
    EXPECT_EQ(TextAt(canvas, 1400, 470), "A,B[00] 12.500000 0.000000");
    EXPECT_EQ(TextsAt(canvas, 1070, 360), std::vector<std::string>{"Mittlere Fehler= 4.200000 mmag"});
    EXPECT_EQ(TextsAt(canvas, 1070, 340), std::vector<std::string>{"Fourier Approx.: 3 Freq."});
    EXPECT_EQ(TextAt(canvas, 1070, 530), "Anzahl Maxima: 12");

    // With it (own photometry, star positions known) they go below it.
    w.v.m_nStarFlagA[0] = 812;
    w.v.m_nStarFlagB[0] = 604;
    canvas = Paint(w.v);
    EXPECT_EQ(TextAt(canvas, 1400, 725), "A,B[00] 12.500000 0.000000");
    EXPECT_EQ(TextAt(canvas, 1650, 860), "A,B[19] 0.000000 0.000000");
    for (const auto* text : canvas.texts())
        if (text->text.rfind("A,B[", 0) == 0) {
            EXPECT_GE(text->logical[0].y, 720) << text->text;
        }
}

// A window without points has nothing timed and no plotted range of a curve to tell: no extremum block, no
// "LK_mag" line, whichever extremum kinds the settings want. With one point they are written.
TEST(InformationTexts, AWindowWithoutPointsShowsNoTimingAndNoRange) {
    for (int points : {0, 1}) {
        SCOPED_TRACE(points == 0 ? "empty" : "one point");
        Window w;
        w.v.m_nPoints = points;
        w.v.m_nExtremaMax = 1;
        w.v.m_nExtremaMin = 1;
        const RecordingCanvas canvas = Paint(w.v);
        for (const char* text : {"Maximum:", "Minimum:", "JDgeo", "JDhel", "magV:", "magV=", "MEZ", "GMT", "LK_mag="})
            EXPECT_EQ(canvas.findText(text) != nullptr, points == 1) << text;
    }
}

// The right column shows the marks of the curve shown: a CBA/PERANSO curve read after a result file shows neither
// the result file's status line nor its count of rows left out, and a result file read after an ASAS curve has
// no ASAS curve number.
TEST(InformationTexts, TheRightColumnShowsNoMarkOfTheCurveBefore) {
    OrvaneWindow w("", true);
    CPeriodView& v = w.view();
    v.m_bElimErrors = 1;
    std::string result =
        platform::readWholeFile(std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt").value_or("");
    result.replace(result.find(" E0 "), 4, " E1 ");
    const std::string resultPath = w.folder.write("Result.txt", result);
    w.host.answerFileDialog({resultPath});
    ASSERT_TRUE(w.app.routeCommand(kOpenResult));
    ASSERT_EQ(v.m_nResultFlag, 1);
    ASSERT_NE(Paint(v).findText("Brelmo Result"), nullptr);

    std::string peranso = "CBA light curve\nPHOTOMETRIC CCD OBSERVATIONS\nV1500 Cyg\nProduced by Peranso 2.5.0.1\n"
                          "Star1: C1 ; V = 11.50\nStar2: C2 ; V = 12.00\n   JD    (HJD) Var C1 C2\n";
    for (int i = 0; i < 60; ++i)
        peranso += platform::format("%.5f %.3f 0.01 %.3f %.3f\n", 2459000.3 + 0.01 * i, 12.0 + 0.3 * std::sin(i * 0.5),
                                    11.0, 11.5);
    w.host.answerFileDialog({w.folder.write("cba.txt", peranso)});
    ASSERT_TRUE(w.app.routeCommand(kOpenPhoranso));
    const RecordingCanvas canvas = Paint(v);
    EXPECT_EQ(canvas.findText("Brelmo Result"), nullptr);
    EXPECT_NE(canvas.findText("Anz FullScale= 0"), nullptr);

    w.host.answerFileDialog({w.folder.write("HYA_V0001.txt", testing_support::Asas3Text())});
    ASSERT_TRUE(w.app.routeCommand(kOpenAsas2023));
    ASSERT_GT(v.m_nAsasCurve, 0);
    w.host.answerFileDialog({resultPath});
    ASSERT_TRUE(w.app.routeCommand(kOpenResult));
    EXPECT_EQ(v.m_nAsasCurve, 0);
}
