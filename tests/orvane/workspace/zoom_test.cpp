#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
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

// 100 points, one every 0.01 day from JD 2459000, whose magnitudes the calculation takes from the fluxes of
// the variable and one comparison star.
void loadCurve(CPeriodView& v) {
    v.m_nComputeMode = 2;
    v.m_nStars = 2;
    v.m_fCompMagV[1] = 12.0f;
    for (int i = 0; i < 100; ++i) {
        v.m_dJD[i] = 2459000.0 + 0.01 * i;
        v.m_dStarFlux[0][i] = 1000.0 * (1 + 0.3 * (i % 7));
        v.m_dStarFlux[1][i] = 2000.0;
    }
    v.m_nPoints = v.m_nRowsRead = 100;
    v.OnMagCalculation();
}

void cutOut(CPeriodView& v, double first, double second) {
    v.OnImageCutOut();
    v.m_dSelJDFrom = first;
    v.m_dSelJDTo = second;
    v.ZoomToSelection();
}

} // namespace

TEST(Zoom, CutOutNarrowsTheTimeAxisOnlyInEitherClickOrder) {
    for (bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft);
        OrvaneWindow orvane(std::string(), true);
        CPeriodView& v = orvane.view();
        loadCurve(v);
        const float magMin = v.m_fMagMin, magMax = v.m_fMagMax;
        orvane.app.routeCommand(kImageCutOut);
        EXPECT_EQ(v.m_bCutOutMode, 1);
        EXPECT_EQ(orvane.host.beeps().back().frequency, 350u);
        if (rightToLeft)
            cutOut(v, 2459000.405, 2459000.205);
        else
            cutOut(v, 2459000.205, 2459000.405);
        EXPECT_EQ(v.m_dJDmin, 2459000.205);
        EXPECT_EQ(v.m_dJDmax, 2459000.405);
        EXPECT_NEAR(v.m_dPeriod, 0.2, 1e-9);
        EXPECT_EQ(v.m_dEpoch, 2459000.205);
        EXPECT_EQ(v.m_iJDmin, 21);
        EXPECT_EQ(v.m_iJDmax, 40);
        EXPECT_EQ(v.m_nPointsRead, 20);
        EXPECT_EQ(v.m_fMagMin, magMin); // the magnitude bounds stay those of the whole curve
        EXPECT_EQ(v.m_fMagMax, magMax);
        EXPECT_EQ(v.m_nZoomLevel, 1);
        EXPECT_EQ(v.m_bCutOutMode, 0);
    }
}

TEST(Zoom, CutOutsAtTheEdgesOfTheDataAndOfZeroWidth) {
    struct Case {
        const char* name;
        double from, to;
        int first, last;
        double width;
    };
    const Case cases[] = {
        {"between the first two points", 2459000.005, 2459000.035, 1, 3, 0.03},
        {"before the first point", 2458999.5, 2459000.025, 0, 2, 0.525},
        {"beyond the last point", 2459000.955, 2459002.0, 96, 99, 1.045},
        {"beyond all data", 2459005.0, 2459006.0, 99, 99, 1.0},
        // widened by 0.01 day each way, it takes the points it shows on either side of the one at that time
        {"both clicks on one time", 2459000.5, 2459000.5, 49, 51, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane(std::string(), true);
        CPeriodView& v = orvane.view();
        loadCurve(v);
        cutOut(v, c.from, c.to);
        EXPECT_EQ(v.m_iJDmin, c.first);
        EXPECT_EQ(v.m_iJDmax, c.last);
        EXPECT_NEAR(v.m_dJDmax - v.m_dJDmin, c.width, 1e-9);
    }
}

TEST(Zoom, TwentyLevelsAndOneMoreThenBackThroughTheHistory) {
    OrvaneWindow orvane(std::string(), true);
    CPeriodView& v = orvane.view();
    loadCurve(v);
    std::vector<std::pair<double, double>> shown = {{v.m_dJDmin, v.m_dJDmax}};
    for (int k = 1; k <= 21; ++k) {
        cutOut(v, 2459000.0 + 0.01 * k, 2459000.99 - 0.01 * k);
        shown.emplace_back(v.m_dJDmin, v.m_dJDmax);
    }
    EXPECT_EQ(v.m_nZoomLevel, 19);

    // Back: the 20th and 21st cut-outs overwrote level 19, so the first Esc shows the bounds before the 21st,
    // the next one those before the 18th, and so on down to the whole curve.
    v.ZoomBack();
    EXPECT_EQ(v.m_nZoomLevel, 18);
    EXPECT_EQ(v.m_dJDmin, shown[20].first);
    EXPECT_EQ(v.m_dJDmax, shown[20].second);
    for (int level = 18; level >= 1; --level) {
        v.ZoomBack();
        EXPECT_EQ(v.m_nZoomLevel, level - 1);
        EXPECT_EQ(v.m_dJDmin, shown[level - 1].first) << level;
        EXPECT_EQ(v.m_dJDmax, shown[level - 1].second) << level;
        EXPECT_DOUBLE_EQ(v.m_dPeriod, v.m_dJDmax - v.m_dJDmin);
        EXPECT_EQ(v.m_dEpoch, v.m_dJDmin);
        EXPECT_EQ(v.m_nPointsRead, v.m_iJDmax - v.m_iJDmin + 1);
    }
    EXPECT_EQ(v.m_dJDmin, shown[0].first);
    EXPECT_EQ(v.m_dJDmax, shown[0].second);
    EXPECT_EQ(v.m_iJDmin, 0);
    EXPECT_EQ(v.m_iJDmax, 99);

    // Esc at level 0 changes no bound; it only ends a pending cut-out and removes its line.
    v.OnImageCutOut();
    v.m_bCursorLine = 1;
    v.ZoomBack();
    EXPECT_EQ(v.m_nZoomLevel, 0);
    EXPECT_EQ(v.m_bCutOutMode, 0);
    EXPECT_EQ(v.m_bCursorLine, 0);
    EXPECT_EQ(v.m_dJDmin, shown[0].first);
}

// Esc back to a level whose bounds reach before the first or beyond the last point: every point inside them is in
// the active range again, not only those of the cut-out left.
TEST(Zoom, BackToALevelReachingBeyondThePointsTakesThemAll) {
    struct Case {
        const char* name;
        double from, to;
        int first, last;
    };
    const Case cases[] = {
        {"before the first point", 2458999.5, 2459000.605, 0, 60},
        {"beyond the last point", 2459000.305, 2459002.0, 31, 99},
        {"around all points", 2458999.5, 2459002.0, 0, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane(std::string(), true);
        CPeriodView& v = orvane.view();
        loadCurve(v);
        cutOut(v, c.from, c.to);
        cutOut(v, 2459000.405, 2459000.505);
        ASSERT_EQ(v.m_iJDmin, 41);
        orvane.app.keyPress(platform::VK_ESCAPE, 0, 0);
        EXPECT_EQ(v.m_nZoomLevel, 1);
        EXPECT_EQ(v.m_dJDmin, c.from);
        EXPECT_EQ(v.m_dJDmax, c.to);
        EXPECT_EQ(v.m_iJDmin, c.first);
        EXPECT_EQ(v.m_iJDmax, c.last);
        EXPECT_EQ(v.m_nPointsRead, c.last - c.first + 1);
    }
}

// Esc back to a level gives it the points it had when it was cut out, also when its edges lie beyond the data
// or between two points: the fit and the period search take the active range, which must be the points shown.
TEST(Zoom, EscBackToALevelRestoresItsPointsAsTheCutOutChoseThem) {
    struct Case {
        const char* name;
        double from, to;
    };
    const Case cases[] = {
        {"from before the first point", 2458999.5, 2459000.505},
        {"to beyond the last point", 2459000.495, 2459001.5},
        {"around all data", 2458999.5, 2459001.5},
        {"edges between points", 2459000.105, 2459000.805},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane(std::string(), true);
        CPeriodView& v = orvane.view();
        loadCurve(v);
        cutOut(v, c.from, c.to);
        const int first = v.m_iJDmin, last = v.m_iJDmax, count = v.m_nPointsRead;
        cutOut(v, 2459000.405, 2459000.455);
        orvane.app.keyPress(platform::VK_ESCAPE, platform::ModNone, 0);
        EXPECT_EQ(v.m_nZoomLevel, 1);
        EXPECT_EQ(v.m_dJDmin, c.from);
        EXPECT_EQ(v.m_dJDmax, c.to);
        EXPECT_EQ(v.m_iJDmin, first);
        EXPECT_EQ(v.m_iJDmax, last);
        EXPECT_EQ(v.m_nPointsRead, count);
    }
}

// A night added after a later one stands behind it in the points: a cut-out of the earlier night (and the way
// back to it) takes only that night's points into the active range, which the fit and the search take.
TEST(Zoom, ACutOutOfANightAddedBehindALaterOneTakesOnlyItsPoints) {
    OrvaneWindow orvane(std::string(), true);
    CPeriodView& v = orvane.view();
    loadCurve(v);
    for (int i = 0; i < 100; ++i) v.m_dJD[i] = i < 50 ? 2459001.0 + 0.01 * i : 2459000.0 + 0.01 * (i - 50);
    v.OnMagCalculation();
    const auto expectOnlyShownPoints = [&] {
        EXPECT_EQ(v.m_iJDmin, 61);
        EXPECT_EQ(v.m_iJDmax, 80);
        const CPeriodView::IndexRange active = v.ActiveRange();
        for (int i = active.first; i <= active.last; ++i) {
            EXPECT_GE(v.m_dJD[i], v.m_dJDmin) << i;
            EXPECT_LE(v.m_dJD[i], v.m_dJDmax) << i;
        }
    };
    cutOut(v, 2459000.105, 2459000.305);
    expectOnlyShownPoints();
    EXPECT_EQ(v.m_nPointsRead, 20);
    cutOut(v, 2459000.155, 2459000.205);
    orvane.app.keyPress(platform::VK_ESCAPE, platform::ModNone, 0);
    expectOnlyShownPoints();
}

// A cut-out across nights stored out of time order (early, late, middle; the cut-out over the early and the middle
// night) takes the points whose times lie in it, as a window without the late night does: the valid count, the
// Fourier fit, the points of its fold and the transfer of that fold into a light curve.
TEST(Zoom, ACutOutAcrossNightsStoredOutOfTimeOrderTakesThePointsWithinItsTimes) {
    const double early = 2459000.0, late = 2459002.0, middle = 2459001.0;
    const auto load = [](CPeriodView& v, std::initializer_list<double> nights) {
        int i = 0;
        for (double night : nights)
            for (int k = 0; k < 20; ++k, ++i) {
                v.m_dJD[i] = night + 0.02 * k;
                // The late night 0.3 mag fainter: taken in, it would change the fit and the fold.
                v.m_fMag[i] = (night == 2459002.0 ? 12.3f : 12.0f) +
                              0.5f * static_cast<float>(std::sin(v.m_dJD[i] / 0.31 * 6.283185307179586));
            }
        v.m_nPoints = v.m_nRowsRead = i;
        v.m_bColouredFold = 0;
    };
    OrvaneWindow unsorted(std::string(), true), alone(std::string(), true);
    load(unsorted.view(), {early, late, middle});
    load(alone.view(), {early, middle});
    struct Seen {
        int valid = 0;
        std::vector<double> fit;
        std::set<std::pair<int, int>> foldPixels;
        std::vector<double> transferred; // the times switched on after the transfer, in time order
        int lateOn = 0;                  // late points switched on after the transfer
    };
    const auto run = [&](OrvaneWindow& orvane) {
        CPeriodView& v = orvane.view();
        orvane.app.routeCommand(kViewLightCurve);
        cutOut(v, early, middle + 0.5);
        Seen seen;
        seen.valid = v.m_nPointsRead;
        v.m_dFourierPeriod = 0.31;
        v.m_nFourierOrder = 2;
        orvane.app.routeCommand(kFourierApproximation);
        seen.fit.assign(v.m_dFourierA, v.m_dFourierA + 3);
        seen.fit.insert(seen.fit.end(), v.m_dFourierB + 1, v.m_dFourierB + 3);
        seen.fit.push_back(v.m_dFourierRms);
        v.m_nFourierMode = 0;
        orvane.app.routeCommand(kViewFold);
        v.m_dPeriod = 0.31;
        v.m_dEpoch = early;
        v.m_bFixedMagRange = 1;
        v.m_fPlotMagTop = 11.0f;
        v.m_fPlotMagBottom = 13.0f;
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.OnDraw(canvas);
        for (const auto* pixel : canvas.ofKind(platform::RecordingCanvas::Kind::Pixel))
            seen.foldPixels.insert({pixel->device[0].x, pixel->device[0].y});
        orvane.host.answerMessage("origial-Daten gehen verloren", "Umwandlung der Faltung", platform::IDYES);
        orvane.app.routeCommand(kFoldToLightCurve);
        for (int i = 0; i < v.m_nPoints; ++i) {
            if (v.m_dJD[i] > 0) seen.transferred.push_back(v.m_dJD[i]);
            if (std::fabs(v.m_dJD[i]) >= late && std::fabs(v.m_dJD[i]) < late + 1) seen.lateOn += v.m_dJD[i] > 0;
        }
        std::sort(seen.transferred.begin(), seen.transferred.end());
        orvane.host.verifyDone();
        return seen;
    };
    const Seen own = run(alone), across = run(unsorted);
    ASSERT_EQ(own.valid, 40);
    EXPECT_EQ(across.valid, own.valid);
    ASSERT_EQ(across.fit.size(), own.fit.size());
    for (std::size_t k = 0; k < own.fit.size(); ++k) EXPECT_NEAR(across.fit[k], own.fit[k], 1e-6) << k;
    EXPECT_FALSE(own.foldPixels.empty());
    EXPECT_TRUE(across.foldPixels == own.foldPixels)
        << "fold points drawn: " << across.foldPixels.size() << " against " << own.foldPixels.size();
    EXPECT_EQ(across.transferred, own.transferred);
    EXPECT_EQ(across.lateOn, 0) << "the late night is switched off, its times kept";
    for (int i = 20; i < 40; ++i) EXPECT_DOUBLE_EQ(unsorted.view().m_dJD[i], -(late + 0.02 * (i - 20))) << i;
}

// A new curve brings no level of the one before: Esc after it has nowhere to go back to. The sample night and
// the same night 41 days later, opened one after the other, the first one cut out before the second came.
TEST(Zoom, ANewCurveStartsWithoutTheHistoryOfTheCurveBefore) {
    OrvaneWindow orvane(std::string(), true);
    CPeriodView& v = orvane.view();
    std::string later = platform::readWholeFile(std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt").value();
    for (std::size_t at; (at = later.find("2024-08-1")) != std::string::npos;) later.replace(at, 9, "2024-09-2");
    const std::string laterPath = orvane.folder.write("Result_later.txt", later);

    struct Case {
        const char* name;
        std::function<void()> fresh; // what brings the whole curve of a file
    };
    const Case cases[] = {
        {"another file",
         [&] {
             orvane.host.answerFileDialog({laterPath});
             orvane.app.routeCommand(kOpenResult);
         }},
        {"the same file again (renew)", [&] { orvane.app.routeCommand(kRenew); }},
    };
    orvane.host.answerFileDialog({std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt"});
    orvane.app.routeCommand(kOpenResult);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double first = v.m_dJDmin, last = v.m_dJDmax;
        cutOut(v, first + 0.3 * (last - first), first + 0.5 * (last - first));
        ASSERT_EQ(v.m_nZoomLevel, 1);
        c.fresh();
        const double freshFirst = v.m_dJDmin, freshLast = v.m_dJDmax;
        EXPECT_EQ(v.m_nZoomLevel, 0);
        v.ZoomBack();
        EXPECT_EQ(v.m_dJDmin, freshFirst);
        EXPECT_EQ(v.m_dJDmax, freshLast);
    }
}

// Esc while the first click of a cut-out waits ends that choice at every level: the time of the first click
// belongs to the scale that Esc leaves.
TEST(Zoom, EscEndsAHalfChosenCutOutAtEveryLevel) {
    for (int levels : {0, 1, 2}) {
        SCOPED_TRACE(levels);
        OrvaneWindow orvane(std::string(), true);
        CPeriodView& v = orvane.view();
        loadCurve(v);
        for (int k = 1; k <= levels; ++k) cutOut(v, 2459000.0 + 0.1 * k, 2459000.99 - 0.1 * k);
        orvane.app.routeCommand(kImageCutOut);
        v.m_dSelJDFrom = 2459000.45; // the first click
        v.m_bCursorLine = 1;
        v.ZoomBack();
        EXPECT_EQ(v.m_nZoomLevel, levels > 0 ? levels - 1 : 0);
        EXPECT_EQ(v.m_bCutOutMode, 0);
        EXPECT_EQ(v.m_bCursorLine, 0);
    }
}

// A fresh curve starts without the cut-outs of the curve before: Esc on it neither shows the old curve's time range
// nor moves the elements there.
TEST(Zoom, AFreshCurveForgetsTheCutOutsOfTheCurveBefore) {
    OrvaneWindow w("", true);
    CPeriodView& v = w.view();
    const std::string august = std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt";
    w.host.answerFileDialog({august});
    ASSERT_TRUE(w.app.routeCommand(kOpenResult));
    v.m_dSelJDFrom = v.m_dJDmin + 1.5;
    v.m_dSelJDTo = v.m_dJDmin + 2.5;
    v.m_bCutOutMode = 1;
    v.ZoomToSelection();
    ASSERT_EQ(v.m_nZoomLevel, 1);

    // The same nights a month later.
    std::string text = platform::readWholeFile(august).value_or("");
    for (std::size_t p = text.find("2024-08-"); p != std::string::npos; p = text.find("2024-08-", p)) text[p + 6] = '9';
    w.host.answerFileDialog({w.folder.write("Result_Cyg_SynEA_2024-09-10.txt", text)});
    ASSERT_TRUE(w.app.routeCommand(kOpenResult));
    ASSERT_GT(v.m_dJDmin, 2460560);
    EXPECT_EQ(v.m_nZoomLevel, 0);
    const double jdMin = v.m_dJDmin, jdMax = v.m_dJDmax, epoch = v.m_dEpoch, period = v.m_dPeriod;
    w.app.keyPress(platform::VK_ESCAPE, platform::ModNone, 0);
    EXPECT_EQ(v.m_dJDmin, jdMin);
    EXPECT_EQ(v.m_dJDmax, jdMax);
    EXPECT_EQ(v.m_dEpoch, epoch);
    EXPECT_EQ(v.m_dPeriod, period);
}

// A file read while a cut-out waits for its second click ends that choice, and its line goes with it: the line
// would stay drawn and follow the mouse although no key asked for it.
TEST(Zoom, AFileReadWhileACutOutWaitsEndsItsLine) {
    const std::string august = std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt";
    for (const int command : {kOpenResult, kOpenResultAdd}) {
        SCOPED_TRACE(command);
        OrvaneWindow w("", true);
        CPeriodView& v = w.view();
        v.setClientSize({1280, 800});
        w.host.answerFileDialog({august});
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        w.app.keyPress('A', platform::ModNone, 0);
        w.app.mouseInput(v, platform::MouseInput::LButtonUp, platform::MK_LBUTTON, {600, 300});
        ASSERT_EQ(v.m_bCursorLine, 1);
        w.host.answerFileDialog({august});
        ASSERT_TRUE(w.app.routeCommand(command));
        EXPECT_EQ(v.m_bCutOutMode, 0);
        EXPECT_EQ(v.m_bCursorLine, 0);
    }
}

// A cut-out without a point (between two points, after or before all data) gives the calculations no point: the
// fit and the period search refuse with their messages instead of taking points that are not shown.
TEST(Zoom, ACutOutWithoutAPointGivesTheFitAndTheSearchNoPoint) {
    struct Case {
        const char* name;
        double from, to;
    };
    const Case cases[] = {
        {"between two points", 2459000.005, 2459000.008},
        {"after all data", 2459005.0, 2459006.0},
        {"before all data", 2458990.0, 2458991.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane(std::string(), true);
        CPeriodView& v = orvane.view();
        loadCurve(v);
        v.m_dFourierPeriod = 0.3;
        cutOut(v, c.from, c.to);
        EXPECT_EQ(v.m_nPointsRead, 0);
        EXPECT_TRUE(v.ActiveRange().empty());
        orvane.host.answerMessage("Zu wenige Messwerte für die Fourier-Approximation");
        orvane.app.routeCommand(kFourierApproximation);
        orvane.host.answerMessage("Zu wenige Messwerte für die Periodensuche");
        orvane.app.routeCommand(kPeriodSearch);
        orvane.host.verifyDone();
        EXPECT_EQ(v.m_dFourierRms, 0);
    }
}

// A file added while a cut-out is shown brings the whole curve into view: the levels of the curve before the ADD
// are no levels of it, so Esc neither narrows to the curve without the added file nor leaves its points out.
TEST(Zoom, AFileAddedWhileZoomedShowsTheWholeCurveAndEscStaysThere) {
    constexpr int kValueDialog = 144; // the column dialog of the JD-magnitude reader
    struct Case {
        const char* name;
        std::function<void(OrvaneWindow&)> open, add;
    };
    const std::string august = std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt";
    const auto jdMagFile = [](OrvaneWindow& w, const char* name, double start) {
        std::string text = "JD HJD var comp\n";
        for (int i = 0; i < 20; ++i) text += platform::format("%.3f %.3f 11.0\n", start + 0.013 * i, 12.0 + 0.01 * i);
        return w.folder.write(name, text);
    };
    const Case cases[] = {
        {"result file ADD",
         [&](OrvaneWindow& w) {
             w.host.answerFileDialog({august});
             w.app.routeCommand(kOpenResult);
         },
         [&](OrvaneWindow& w) {
             std::string later = platform::readWholeFile(august).value();
             for (std::size_t at; (at = later.find("2024-08-1")) != std::string::npos;)
                 later.replace(at, 9, "2024-09-2");
             w.host.answerFileDialog({w.folder.write("Result_later.txt", later)});
             w.app.routeCommand(kOpenResultAdd);
         }},
        {"JD mag file added",
         [&](OrvaneWindow& w) {
             w.host.answerFileDialog({jdMagFile(w, "first.txt", 2459000.3)});
             w.host.answerDialog(kValueDialog,
                                 {platform::DialogStep::setText(1085, "0 1 2"), platform::DialogStep::ok()});
             w.app.routeCommand(kOpenJDMag);
         },
         [&](OrvaneWindow& w) {
             w.host.answerFileDialog({jdMagFile(w, "later.txt", 2459010.3)});
             w.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", platform::IDYES);
             w.host.answerDialog(kValueDialog, {platform::DialogStep::ok()});
             w.app.routeCommand(kOpenJDMag);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow orvane(std::string(), true);
        CPeriodView& v = orvane.view();
        c.open(orvane);
        const double first = v.m_dJDmin, last = v.m_dJDmax;
        cutOut(v, first + 0.3 * (last - first), first + 0.5 * (last - first));
        ASSERT_EQ(v.m_nZoomLevel, 1);
        const int before = v.m_nPoints;
        c.add(orvane);
        ASSERT_GT(v.m_nPoints, before);
        const double wholeFirst = v.m_dJDmin, wholeLast = v.m_dJDmax;
        EXPECT_EQ(v.m_nZoomLevel, 0);
        orvane.app.keyPress(platform::VK_ESCAPE, platform::ModNone, 0);
        orvane.host.verifyDone();
        EXPECT_EQ(v.m_dJDmin, wholeFirst);
        EXPECT_EQ(v.m_dJDmax, wholeLast);
        EXPECT_GT(wholeLast, last);
    }
}

// Averaged points are means of magnitudes: their fluxes are means as well, from which the calculation would give
// other magnitudes. Going into a cut-out and back out keeps the means that were made.
TEST(Zoom, EscKeepsTheMeansOfAnAveragedCurve) {
    for (const int command : {kAverageDay, kAverageTwoValues}) {
        SCOPED_TRACE(command == kAverageDay ? "night means" : "pair means");
        OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt"});
        ASSERT_TRUE(orvane.app.routeCommand(kOpenResult));
        ASSERT_TRUE(orvane.app.routeCommand(command));
        const int n = v.m_nPoints;
        ASSERT_GT(n, 2);
        const std::vector<float> means(v.m_fMag, v.m_fMag + n);
        cutOut(v, v.m_dJD[0] - 0.01, v.m_dJD[1] + 0.01);
        ASSERT_EQ(v.m_nZoomLevel, 1);
        orvane.app.keyPress(platform::VK_ESCAPE, 0, 27);
        ASSERT_EQ(v.m_nZoomLevel, 0);
        for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(v.m_fMag[i], means[static_cast<std::size_t>(i)]) << i;
        orvane.host.verifyDone();
    }
}
