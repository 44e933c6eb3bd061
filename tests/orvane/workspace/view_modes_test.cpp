#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

using testing_support::OrvaneWindow;

namespace {

// Points at the given times with magnitudes 10 + i/10.
void loadPoints(CPeriodView& v, std::initializer_list<double> times) {
    int i = 0;
    for (double t : times) {
        v.m_dJD[i] = t;
        v.m_fMag[i] = 10.0f + static_cast<float>(i) / 10;
        ++i;
    }
    v.m_nPoints = i;
}

} // namespace

TEST(ViewModes, LightCurveViewScansTheValidPointsAndKeepsWiderMagnitudeBounds) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    loadPoints(v, {2459000.6, -2459000.1, 2459000.3, 2459001.2});
    v.m_fMag[2] = 99.9f; // missing
    v.m_fMag[3] = INFINITY;
    v.m_fMagMin = 9.5f; // wider than the data: stays
    v.m_fMagMax = 9.8f; // narrower: grows
    v.m_bPhaseView = 1;
    v.m_bBRView = 1;
    v.m_nOCCount = 12;
    orvane.app.routeCommand(kViewLightCurve);
    EXPECT_EQ(v.m_bLightCurveView, 1);
    EXPECT_EQ(v.m_bPhaseView, 0);
    EXPECT_EQ(v.m_bBRView, 0);
    EXPECT_EQ(v.m_dJDmin, 2459000.3);
    EXPECT_EQ(v.m_iJDmin, 0); // point 0 is shown: it is active although a later index holds the earliest time
    EXPECT_EQ(v.m_dJDmax, 2459001.2);
    EXPECT_EQ(v.m_iJDmax, 3);
    EXPECT_DOUBLE_EQ(v.m_dPeriod, 2459001.2 - 2459000.3);
    EXPECT_EQ(v.m_dEpoch, 2459000.3);
    EXPECT_EQ(v.m_fMagMin, 9.5f);
    EXPECT_EQ(v.m_fMagMax, 10.0f); // point 0 only: the others are off, missing or not finite
    EXPECT_EQ(v.m_nOCCount, 0);

    // Without any valid point the shown interval stays as it was.
    for (int i = 0; i < v.m_nPoints; ++i) v.m_dJD[i] = -std::fabs(v.m_dJD[i]);
    orvane.app.routeCommand(kFoldViewLightCurve);
    EXPECT_EQ(v.m_dJDmin, 2459000.3);
    EXPECT_EQ(v.m_dJDmax, 2459001.2);
}

TEST(ViewModes, FoldCommandsSetThePhaseViewAndHelpModeOpensTheTopicInstead) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    v.m_nPoints = 30;
    v.m_nDataSet = 3;
    v.m_dUnfoldJDmax = 2459001;
    orvane.app.routeCommand(kViewFold);
    EXPECT_EQ(v.m_bPhaseView, 1);
    EXPECT_EQ(v.m_bLightCurveView, 0);
    EXPECT_EQ(v.m_dUnfoldJDmax, 0);
    EXPECT_EQ(v.m_strMethodNote, "Faltung von Lichtkurven");
    EXPECT_EQ(v.m_nPoints, 30);

    orvane.host.answerMessage("Die geladene Lichtkurve", "View Convolution (new)", platform::IDYES);
    orvane.app.routeCommand(kViewPartFold);
    EXPECT_EQ(v.m_nPoints, 0);
    EXPECT_EQ(v.m_nDataSet, 0);
    EXPECT_EQ(v.m_bColouredFold, 1);
    EXPECT_EQ(v.m_dJDmin, 246400000.0);
    EXPECT_EQ(v.m_strMethodNote, "Faltung von Teil-Lichtkurven");

    // In help mode the fold command opens its help file and leaves the view as it is.
    orvane.app.routeCommand(kViewLightCurve);
    v.m_bHelpMode = 1;
    orvane.app.routeCommand(kViewFold);
    EXPECT_EQ(v.m_bLightCurveView, 1);
    EXPECT_EQ(v.m_bHelpMode, 0);
    ASSERT_EQ(orvane.host.processes().size(), 1u);
    EXPECT_EQ(orvane.host.processes()[0].arguments[0], orvane.folder.path() + "Help/Hilfe_Faltung.rtf");
}

// "View Convolution (new)" empties the model: it asks first when a curve is loaded, and No keeps the curve and
// its fit. An emptied model shows no values of the curve before nor the scan starts in the light-curve view
// (key L): no begin and end of the data, no counts of the old points, no Fourier statistics or curve, no time
// axis. An O-C read keeps the curve, and the light-curve view shows it again.
TEST(ViewModes, EmptyingTheCurveAsksAndAnEmptyModelShowsNoValuesOfIt) {
    const auto paint = [](CPeriodView& v) {
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.OnDraw(canvas);
        return canvas;
    };
    const auto expectNothingOfACurve = [](const platform::RecordingCanvas& canvas) {
        for (const char* text : {"LK-JDbegin", "LK-JDende", "JDende-JDbegin", "JDFehlerSimple", "Mittlere Fehler",
                                 "Fourier Approx.", "AnzValid= 3", "AnzValid= 4", "Beginn:", "Start: 10.8. 2024"})
            EXPECT_EQ(canvas.findText(text), nullptr) << text;
        // Neither time labels under the plot box nor strokes of a curve inside it.
        for (const auto* t : canvas.texts())
            EXPECT_FALSE(t->logical[0].y == 610 && t->logical[0].x > 100 && t->logical[0].x < 1100) << t->text;
        EXPECT_TRUE(canvas.ofKind(platform::RecordingCanvas::Kind::Polyline).empty());
    };
    for (const bool byOC : {false, true}) {
        SCOPED_TRACE(byOC ? "O-C read" : "View Convolution (new)");
        OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt"});
        ASSERT_TRUE(orvane.app.routeCommand(kOpenResult));
        ASSERT_TRUE(orvane.app.routeCommand(kFourierApproximation));
        const int points = v.m_nPoints;
        ASSERT_GT(points, 300);
        ASSERT_NE(paint(v).findText("JDFehlerSimple"), nullptr);

        if (byOC) {
            orvane.host.answerMessage("Erste Zeile wird überlesen", "B-R-Diagramm Datenstrukur", platform::IDOK);
            orvane.host.answerFileDialog({std::string(SAMPLES_DIR) + "/OC_Cyg_SynEA_minima.txt"});
            ASSERT_TRUE(orvane.app.routeCommand(kOcReadJDFirst));
            EXPECT_EQ(v.m_nPoints, points);
            ASSERT_TRUE(orvane.app.routeCommand(kOcViewLightCurve));
            orvane.host.verifyDone();
            const platform::RecordingCanvas canvas = paint(v);
            EXPECT_NE(canvas.findText("LK-JDbegin"), nullptr);
            EXPECT_NE(canvas.findText(platform::format("AnzValid= %d", points)), nullptr);
            continue;
        } else {
            // No keeps the curve, its view and its fit.
            orvane.host.answerMessage("Die geladene Lichtkurve", "View Convolution (new)", platform::IDNO);
            ASSERT_TRUE(orvane.app.routeCommand(kViewPartFold));
            orvane.host.verifyDone();
            EXPECT_EQ(v.m_nPoints, points);
            EXPECT_EQ(v.m_bLightCurveView, 1);
            EXPECT_EQ(v.m_bColouredFold, 0);
            EXPECT_EQ(v.m_nFourierMode, 1);
            orvane.host.answerMessage("Die geladene Lichtkurve", "View Convolution (new)", platform::IDYES);
            ASSERT_TRUE(orvane.app.routeCommand(kViewPartFold));
            orvane.host.verifyDone();
            EXPECT_EQ(v.m_nPoints, 0);
            ASSERT_TRUE(orvane.app.routeCommand(kViewLightCurve));
            // An empty model asks nothing.
            ASSERT_TRUE(orvane.app.routeCommand(kViewPartFold));
            orvane.host.verifyDone();
            ASSERT_TRUE(orvane.app.routeCommand(kViewLightCurve));
        }
        orvane.host.verifyDone();
        const platform::RecordingCanvas canvas = paint(v);
        expectNothingOfACurve(canvas);
        EXPECT_NE(canvas.findText("AnzValid= 0 von 0"), nullptr);
    }
}

TEST(ViewModes, FoldToLightCurveMovesEveryPointIntoTheMiddleCycleAndKeepsSwitchedOffPointsOff) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    loadPoints(v, {2459000.25, 2459001.5, -2459003.75, 2459010.0});
    v.m_dEpoch = 2459000.0;
    v.m_dPeriod = 2.0;
    v.m_dJDmin = 2459000.25;
    v.m_dJDmax = 2459010.0; // 4 whole cycles: the middle one is cycle 2
    orvane.host.answerMessage("origial-Daten gehen verloren", "Umwandlung der Faltung", platform::IDYES);
    orvane.app.routeCommand(kFoldToLightCurve);
    EXPECT_DOUBLE_EQ(v.m_dJD[0], 2459004.25);
    EXPECT_DOUBLE_EQ(v.m_dJD[1], 2459005.5);
    EXPECT_DOUBLE_EQ(v.m_dJD[2], -2459005.75); // still switched off
    EXPECT_DOUBLE_EQ(v.m_dJD[3], 2459004.0);
    EXPECT_EQ(v.m_dUnfoldJDmin, 2459000.25);
    EXPECT_EQ(v.m_dUnfoldJDmax, 2459010.0);
    EXPECT_DOUBLE_EQ(v.m_dJDmin, 2459004.0);
    EXPECT_DOUBLE_EQ(v.m_dJDmax, 2459005.5);
    EXPECT_EQ(v.m_bLightCurveView, 1);

    // No: nothing changes.
    orvane.host.answerMessage("origial-Daten gehen verloren", "Umwandlung der Faltung", platform::IDNO);
    orvane.app.routeCommand(kFoldToLightCurve);
    EXPECT_DOUBLE_EQ(v.m_dJD[1], 2459005.5);

    // A period that is not positive is refused before anything is asked or changed.
    for (double period : {0.0, -1.0, std::nan("")}) {
        v.m_dPeriod = period;
        orvane.host.answerMessage("Periode muss größer als 0", "Umwandlung der Faltung", platform::IDOK);
        orvane.app.routeCommand(kFoldToLightCurve);
        EXPECT_DOUBLE_EQ(v.m_dJD[1], 2459005.5);
    }
}

// The fold of a cut-out shows only the cut-out's points: those become the light curve. The others keep their
// times, switched off, so that nothing of them is lost; also a night stored between two nights of the cut-out (as
// when it was added after a later one).
TEST(ViewModes, TheTransferOfACutOutsFoldConvertsOnlyItsPoints) {
    const struct {
        const char* what;
        std::vector<double> times;
        double from, to, period, epoch;
        std::vector<int> keptOff, converted, offBefore;
    } cases[] = {
        {"points in time order",
         {2459000.0, 2459000.1, 2459000.2, 2459000.3, -2459000.4, 2459000.5, 2459000.6, 2459000.7, -2459000.8,
          2459000.9},
         2459000.25,
         2459000.65,
         0.15,
         2459000.3,
         {0, 1, 2, 7, 8, 9},
         {3, 5, 6},
         {4}},
        {"a later night stored between two nights of the cut-out",
         {2459000.0, 2459000.05, 2459000.1, 2459000.15, 2459000.2, 2459020.0, 2459020.05, 2459020.1, 2459020.15,
          2459020.2, 2459010.0, 2459010.05, 2459010.1, 2459010.15, 2459010.2},
         2458999.9,
         2459010.5,
         0.8372,
         2459000.0,
         {5, 6, 7, 8, 9},
         {0, 1, 2, 3, 4, 10, 11, 12, 13, 14},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            v.m_dJD[i] = c.times[i];
            v.m_fMag[i] = 10.0f + static_cast<float>(i) / 10;
        }
        v.m_nPoints = static_cast<int>(c.times.size());
        orvane.app.routeCommand(kViewLightCurve);
        v.OnImageCutOut();
        v.m_dSelJDFrom = c.from;
        v.m_dSelJDTo = c.to;
        v.ZoomToSelection();
        ASSERT_EQ(v.m_nZoomLevel, 1);
        ASSERT_TRUE(orvane.app.routeCommand(kViewFold));
        v.m_dPeriod = c.period;
        v.m_dEpoch = c.epoch;
        orvane.host.answerMessage("origial-Daten gehen verloren", "Umwandlung der Faltung", platform::IDYES);
        ASSERT_TRUE(orvane.app.routeCommand(kFoldToLightCurve));
        for (int i : c.keptOff) EXPECT_DOUBLE_EQ(v.m_dJD[i], -std::fabs(c.times[i])) << i; // off, times kept
        for (int i : c.converted) {
            EXPECT_GT(v.m_dJD[i], 0) << i;
            EXPECT_LT(v.m_dJD[i] - v.m_dJDmin, c.period) << i;
        }
        for (int i : c.offBefore) EXPECT_LT(v.m_dJD[i], 0) << i; // switched off before: stays off
        EXPECT_LT(v.m_dJDmax - v.m_dJDmin, c.period);
    }
}

// A fold that shows no switched-on point has nothing to become a light curve: the conversion is refused before
// its question, and the curve, its interval and its cut-out stay as they were.
TEST(ViewModes, ATransferWithoutAPointShownChangesNothing) {
    struct Case {
        const char* name;
        double from, to;            // the cut-out; none when from is 0
        std::vector<int> offByUser; // switched off with the right button before the fold
    };
    const Case cases[] = {
        {"a cut-out between two points", 2459000.42, 2459000.48, {}},
        {"a cut-out whose points are all off", 2459000.25, 2459000.65, {3, 5, 6}},
        {"the whole curve with every point off", 0, 0, {0, 1, 2, 3, 5, 6, 7, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        loadPoints(v, {2459000.0, 2459000.1, 2459000.2, 2459000.3, -2459000.4, 2459000.5, 2459000.6, 2459000.7,
                       -2459000.8, 2459000.9});
        orvane.app.routeCommand(kViewLightCurve);
        const int level = c.from > 0 ? 1 : 0;
        if (c.from > 0) {
            v.OnImageCutOut();
            v.m_dSelJDFrom = c.from;
            v.m_dSelJDTo = c.to;
            v.ZoomToSelection();
        }
        for (int i : c.offByUser) v.m_dJD[i] = -v.m_dJD[i];
        const double jdMin = v.m_dJDmin, jdMax = v.m_dJDmax;
        double before[10];
        for (int i = 0; i < 10; ++i) before[i] = v.m_dJD[i];
        ASSERT_TRUE(orvane.app.routeCommand(kViewFold));
        v.m_dPeriod = 0.15;
        orvane.host.answerMessage("Die Faltung zeigt keinen Punkt", "Umwandlung der Faltung", platform::IDOK);
        ASSERT_TRUE(orvane.app.routeCommand(kFoldToLightCurve));
        orvane.host.verifyDone();
        for (int i = 0; i < 10; ++i) EXPECT_EQ(v.m_dJD[i], before[i]) << i;
        EXPECT_EQ(v.m_dJDmin, jdMin);
        EXPECT_EQ(v.m_dJDmax, jdMax);
        EXPECT_EQ(v.m_nZoomLevel, level);
        EXPECT_EQ(v.m_bPhaseView, 1);
    }
}

// A result file's times come from its dates at every magnitude calculation; the converted curve keeps its own
// times after it, and is a curve of its own: Esc has no cut-out of the curve before to go back to.
TEST(ViewModes, AConvertedFoldStaysConvertedAfterEsc) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    v.setClientSize({1280, 800});
    orvane.host.answerFileDialog({std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt"});
    ASSERT_TRUE(orvane.app.routeCommand(kOpenResult));
    ASSERT_EQ(v.m_nComputeMode, 0);
    const auto paint = [&] {
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.OnDraw(canvas);
    };
    paint();
    // Key A and two clicks: a cut-out of the first days.
    orvane.app.keyPress('A', 0, 'a');
    for (const platform::Point at : {platform::Point{240, 300}, platform::Point{700, 300}}) {
        orvane.app.mouseInput(v, platform::MouseInput::LButtonDown, platform::MK_LBUTTON, at);
        orvane.app.mouseInput(v, platform::MouseInput::LButtonUp, 0, at);
    }
    ASSERT_EQ(v.m_nZoomLevel, 1);
    ASSERT_TRUE(orvane.app.routeCommand(kViewFold));
    v.m_dPeriod = 0.8;
    v.m_dEpoch = 2460533.4;
    orvane.host.answerMessage("origial-Daten gehen verloren", "Umwandlung der Faltung", platform::IDYES);
    ASSERT_TRUE(orvane.app.routeCommand(kFoldToLightCurve));
    const double first = v.m_dJD[0], last = v.m_dJD[v.m_nPoints - 1], jdMin = v.m_dJDmin, jdMax = v.m_dJDmax;
    ASSERT_LT(jdMax - jdMin, 0.8 + 1e-9);
    EXPECT_EQ(v.m_nZoomLevel, 0);
    paint();
    orvane.app.keyPress(platform::VK_ESCAPE, 0, 27);
    EXPECT_EQ(v.m_dJD[0], first);
    EXPECT_EQ(v.m_dJD[v.m_nPoints - 1], last);
    EXPECT_EQ(v.m_dJDmin, jdMin);
    EXPECT_EQ(v.m_dJDmax, jdMax);
    orvane.host.verifyDone();
}

// Key L in the phase view shows the whole curve: its count is that of the whole curve, and a cut-out made before
// the fold (done, or waiting for its second click) is over: Esc stays on the whole curve, a click cuts nothing.
TEST(ViewModes, KeyLAfterACutOutAndAFoldShowsTheWholeCurveWithItsCount) {
    for (bool halfChosen : {false, true}) {
        SCOPED_TRACE(halfChosen ? "cut-out waiting for its second click" : "cut-out done");
        OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        loadPoints(v, {2459000.1, 2459000.2, -2459000.3, 2459000.4, 2459000.5, 2459000.6, 2459000.7});
        orvane.app.routeCommand(kViewLightCurve);
        orvane.app.routeCommand(kImageCutOut);
        v.m_dSelJDFrom = 2459000.15; // the first click, which shows its line
        v.m_bCursorLine = 1;
        if (!halfChosen) {
            v.m_dSelJDTo = 2459000.45; // the second click, which removes it
            v.m_bCursorLine = 0;
            v.ZoomToSelection();
            ASSERT_EQ(v.m_nPointsRead, 2);
        }
        orvane.app.routeCommand(kViewFold);
        orvane.app.keyPress('L', 0, 'l');
        ASSERT_EQ(v.m_bLightCurveView, 1);
        EXPECT_EQ(v.m_nPointsRead, 6);
        EXPECT_EQ(v.m_nZoomLevel, 0);
        EXPECT_EQ(v.m_bCutOutMode, 0);
        EXPECT_EQ(v.m_bCursorLine, 0);
        orvane.app.keyPress(platform::VK_ESCAPE, 0, 27);
        EXPECT_EQ(v.m_dJDmin, 2459000.1);
        EXPECT_EQ(v.m_dJDmax, 2459000.7);
    }
}

// Where the whole curve is shown, the fit and the searches take every shown point, also when the points are not
// stored in time order: nights added out of order, or a fold converted into one cycle.
TEST(ViewModes, EveryShownPointIsActiveWhenTheWholeCurveIsShown) {
    const std::string sample = std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt";
    const std::string sampleText = platform::readWholeFile(sample).value();
    // The sample's nights moved by text: "2024-08-1x" becomes `replacement` followed by x.
    const auto moved = [&](const char* replacement) {
        std::string text = sampleText;
        for (std::size_t at; (at = text.find("2024-08-1")) != std::string::npos;) text.replace(at, 9, replacement);
        return text;
    };
    struct Case {
        const char* name;
        int afterwards; // a command run once the nights are read, or 0
    };
    const Case cases[] = {
        {"nights added early, late, middle", 0},
        {"then View Lightcurve", kViewLightCurve},
        {"then the magnitude calculation", kMagCalculation},
        {"the fold converted into a light curve", kFoldToLightCurve},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane(std::string(), true);
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({sample});
        ASSERT_TRUE(orvane.app.routeCommand(kOpenResult));
        if (c.afterwards == kFoldToLightCurve) {
            ASSERT_TRUE(orvane.app.routeCommand(kViewFold));
            v.m_dPeriod = 0.8372;
            orvane.host.answerMessage("origial-Daten gehen verloren", "Umwandlung der Faltung", platform::IDYES);
        } else {
            for (const char* later : {"2024-09-2", "2024-08-2"}) {
                orvane.host.answerFileDialog(
                    {orvane.folder.write(std::string("Result_") + later + ".txt", moved(later))});
                ASSERT_TRUE(orvane.app.routeCommand(kOpenResultAdd));
            }
            ASSERT_EQ(v.m_nPoints, 1200);
        }
        if (c.afterwards != 0) {
            ASSERT_TRUE(orvane.app.routeCommand(c.afterwards));
        }
        ASSERT_EQ(v.m_nZoomLevel, 0);
        const CPeriodView::IndexRange active = v.ActiveRange();
        int shown = 0, inactive = 0;
        for (int i = 0; i < v.m_nPoints; ++i) {
            if (!(v.m_dJD[i] >= v.m_dJDmin && v.m_dJD[i] <= v.m_dJDmax)) continue;
            ++shown;
            if (!active.reversed && (i < active.first || i > active.last)) ++inactive;
        }
        EXPECT_EQ(shown, v.m_nPoints);
        EXPECT_EQ(inactive, 0);
    }
}

TEST(ViewModes, NextStarCyclesThroughTheComparisonStarsAndJulianDateShowsJD) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    struct Case {
        int stars;
        std::vector<int> sequence;
    };
    const Case cases[] = {{3, {2, 1, 2}}, {2, {1, 1}}, {1, {1, 1}}, {0, {1}}, {5, {2, 3, 4, 1}}};
    for (const Case& c : cases) {
        v.m_nStars = c.stars;
        v.m_iStar = 1;
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.sequence.size(); ++i) {
            orvane.app.routeCommand(kNextStar);
            seen.push_back(v.m_iStar);
        }
        EXPECT_EQ(seen, c.sequence) << c.stars << " star columns";
    }
    orvane.host.answerMessage("JD");
    orvane.app.routeCommand(kJulianDate);
    EXPECT_EQ(orvane.messages().back().first, "JD");
}

TEST(StarStatistics, MeansAndDeviationsOverThePointsWithGuardedCounts) {
    OrvaneWindow orvane;
    CPeriodView& v = orvane.view();
    v.m_nStars = 2;
    const double times[] = {2459000.1, 2459000.2, -2459000.3, 2459000.4};
    const float star0[] = {10.0f, 10.2f, 10.4f, 10.6f};
    const float star1[] = {12.0f, 12.0f, 12.0f, 12.0f};
    for (int i = 0; i < 4; ++i) {
        v.m_dJD[i] = times[i];
        v.m_fMag[i] = star0[i];
        v.m_fStarMag[0][i] = star0[i];
        v.m_fStarMag[1][i] = star1[i];
    }
    v.m_nPoints = 4;

    v.ComputeStarStatistics(); // all points, the switched-off one too
    EXPECT_NEAR(v.m_fStarAvg[0], 10.3f, 1e-5);
    EXPECT_NEAR(v.m_fStarSigma[0], std::sqrt(0.2f / 3), 1e-5);
    EXPECT_EQ(v.m_fStarSigma[1], 0.0f);

    v.m_fMag[3] = 99.9f; // a missing variable magnitude leaves the point out of the deviation only
    v.ComputeColumnStatistics();
    EXPECT_NEAR(v.m_fStarAvg[0], (10.0f + 10.2f + 10.6f) / 3, 1e-5);
    const float mean = v.m_fStarAvg[0];
    const float squares = (10.0f - mean) * (10.0f - mean) + (10.2f - mean) * (10.2f - mean);
    EXPECT_NEAR(v.m_fStarSigma[0], std::sqrt(squares / 2), 1e-5); // divisor: points of the mean - 1

    // One point or none: finite values, never a division by 0.
    for (int points : {1, 0}) {
        v.m_nPoints = points;
        v.ComputeStarStatistics();
        v.ComputeColumnStatistics();
        for (int star = 0; star < 6; ++star) {
            EXPECT_TRUE(std::isfinite(v.m_fStarAvg[star])) << points;
            EXPECT_EQ(v.m_fStarSigma[star], 0.0f) << points;
        }
    }
}
