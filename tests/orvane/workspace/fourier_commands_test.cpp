#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "orvane/analysis/fourier.h"
#include "orvane/app/command_ids.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/curve_in_window.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

using testing_support::LoadCurve;

namespace {

constexpr double kStart = 2460000.3;

class FourierCommands : public testing::Test, protected testing_support::OrvaneWindow {
protected:
    // One night around a minimum: n points over 0.25 d with 0.01 mag noise; P_F twice the span.
    void LoadNight(int n = 200, unsigned seed = 3) {
        std::mt19937_64 random(seed);
        std::normal_distribution<double> noise(0.0, 0.01);
        jd.clear();
        mag.clear();
        for (int i = 0; i < n; ++i) {
            const double t = kStart + 0.25 * i / (n - 1);
            const double x = (t - kStart) / 0.25 - 0.45;
            jd.push_back(t);
            mag.push_back(static_cast<float>(12.0 + 0.8 * x * x - 0.3 * x * x * x + noise(random)));
        }
        LoadCurve(view(), jd, mag);
        view().m_dFourierPeriod = 2 * 0.25;
        view().m_nFourierOrder = 4;
    }
    std::vector<double> Coefficients() const {
        auto& v = const_cast<FourierCommands*>(this)->view();
        std::vector<double> c(v.m_dFourierA, v.m_dFourierA + 21);
        c.insert(c.end(), v.m_dFourierB, v.m_dFourierB + 21);
        return c;
    }
    std::vector<double> jd;
    std::vector<float> mag;
};

TEST_F(FourierCommands, LeastSquaresStoresTheExactFitItsMeanErrorAndTheDerivativeScales) {
    LoadNight();
    view().m_bChannelB = 1; // V and B chosen: V is fitted, after the message in info mode
    view().m_nInfoMode = 1;
    host.answerMessage("Bitte nur eine Farbe Wählen!", "Abbruch FOURIER", platform::IDOK);
    view().m_dFourierShift = 0.01;
    app.routeCommand(kFourierApproximation);

    std::vector<double> theta;
    std::vector<double> y(mag.begin(), mag.end());
    for (double t : jd) theta.push_back(fourier::Theta(t, view().m_dJDmin, 0.5, fourier::kPiSingle));
    double a[21] = {}, b[21] = {};
    const fourier::Basis basis(theta, 4);
    fourier::FitLeastSquares(basis, y, a, b);
    for (int i = 0; i <= 4; ++i) EXPECT_NEAR(view().m_dFourierA[i], a[i], 1e-9) << i;
    const double sum = fourier::SumSquares(basis, y, fourier::ToColumns(a, b, 4));
    EXPECT_EQ(view().m_dFourierRms, static_cast<float>(std::sqrt(sum / (200 - 2))));
    EXPECT_NEAR(view().FourierValue(jd[50], 4), mag[50], 0.04);
    EXPECT_GT(view().m_fMaxDeriv1, 1e-6f);
    EXPECT_GT(view().m_fMaxDeriv2, 1e-6f);
    EXPECT_EQ(view().m_nFourierMode, 1);
    EXPECT_EQ(view().m_dFourierShift, 0);
    EXPECT_EQ(view().m_bFitRunning, 0);
    EXPECT_EQ(host.beeps().back(), (platform::ScriptHost::Beep{800, 200}));
    EXPECT_EQ(host.cursors().back(), platform::CursorShape::Arrow);
}

TEST_F(FourierCommands, FitsRefuseUnusableInputAndChangeNothing) {
    struct Case {
        const char* what;
        int points;
        double periodF;
        int iJDmax; // -1: the last point
        const char* message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"no points", 0, 0.5, -1, "noch keine Messwerte"},
        {"two points", 2, 0.5, -1, "mindestens 3 Punkte"},
        {"period 0", 50, 0.0, -1, "positive Zahl"},
        {"period NaN", 50, nan, -1, "positive Zahl"},
        {"index beyond the points", 50, 0.5, 70, "noch keine Messwerte"},
    };
    for (const Case& c : cases)
        for (int command : {kFourierApproximation, kFourierContinue}) {
            SCOPED_TRACE(testing::Message() << c.what << " command " << command);
            if (c.points > 0) {
                LoadNight(c.points);
            } else {
                view().m_nPoints = 0;
                view().m_iJDmin = view().m_iJDmax = 0;
            }
            view().m_dFourierPeriod = c.periodF;
            if (c.iJDmax >= 0) view().m_iJDmax = c.iJDmax;
            for (int i = 0; i < 21; ++i) view().m_dFourierA[i] = view().m_dFourierB[i] = 0.5 + i;
            view().m_dFourierRms = 0.123;
            view().m_dFourierShift = 0.02;
            const auto before = Coefficients();
            host.answerMessage(c.message);
            app.routeCommand(command);
            host.verifyDone();
            EXPECT_EQ(Coefficients(), before);
            EXPECT_EQ(view().m_dFourierRms, 0.123);
            EXPECT_EQ(view().m_dFourierShift, 0.02);
            EXPECT_EQ(view().m_bFitRunning, 0);
            EXPECT_EQ(host.cursors().back(), platform::CursorShape::Arrow);
        }
}

// A least-squares series with more coefficients than points is not determined by them and swings freely between
// them: it is refused and the fit before stays.
TEST_F(FourierCommands, ALeastSquaresFitWithMoreCoefficientsThanPointsIsRefused) {
    struct Case {
        const char* what;
        int points;
        int order;
        const char* message; // none: the fit is taken
    };
    const Case cases[] = {
        {"order 20 on 40 points", 40, 20, "41 Koeffizienten, im aktiven Bereich liegen 40 Punkte"},
        {"order 20 on 12 points", 12, 20, "Fourier-Reihe der Ordnung 20 nicht"},
        {"order 4 on 8 points", 8, 4, "9 Koeffizienten, im aktiven Bereich liegen 8 Punkte"},
        {"order 4 on 9 points", 9, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadNight(c.points);
        view().FitFourierLeastSquares(2);
        const auto before = Coefficients();
        const float rms = view().m_dFourierRms;
        const double origin = view().m_dFourierOrigin;
        view().m_nFourierOrder = c.order;
        if (c.message) host.answerMessage(c.message, "Abbruch Fourier", platform::IDOK);
        app.routeCommand(kFourierApproximation);
        host.verifyDone();
        if (c.message) {
            EXPECT_EQ(Coefficients(), before);
            EXPECT_EQ(view().m_dFourierRms, rms);
            EXPECT_EQ(view().m_dFourierOrigin, origin);
        } else {
            EXPECT_NE(Coefficients(), before);
        }
        EXPECT_EQ(view().m_nFourierOrder, c.order);
        EXPECT_EQ(view().m_bFitRunning, 0);
        EXPECT_EQ(host.cursors().back(), platform::CursorShape::Arrow);
    }
}

TEST_F(FourierCommands, LeastSquaresFitsAFullWindow) {
    std::vector<double> times;
    std::vector<float> values;
    for (int i = 0; i < kMaxPoints; ++i) {
        times.push_back(kStart + 0.02 * i);
        // With the series' own pi: over 1,640 cycles the true pi would drift by a thousandth of a cycle.
        values.push_back(
            static_cast<float>(12.0 + 0.3 * std::sin(2 * fourier::kPiSingle * (times.back() - kStart) / 0.61)));
    }
    LoadCurve(view(), times, values);
    view().m_dFourierPeriod = 0.61;
    EXPECT_EQ(view().FitFourierLeastSquares(10), 1);
    EXPECT_LT(view().m_dFourierRms, 1e-5);
    EXPECT_NEAR(std::hypot(view().m_dFourierA[1], view().m_dFourierB[1]), 0.3, 1e-5);
}

TEST_F(FourierCommands, SearchFitStartsAfterAReadAndStopsOnTheRightButton) {
    LoadNight();
    // Right after a result file: the last file added is empty, the level comes from the active range.
    view().m_nPointsBeforeAdd = view().m_nPoints;
    std::vector<double> atThirdPump;
    host.atPump(3, [&] {
        atThirdPump = Coefficients();
        app.mouseInput(view(), platform::MouseInput::RButtonDown, 0, {10, 10});
    });
    EXPECT_EQ(view().FitFourierSearch(4), -1);
    EXPECT_EQ(Coefficients(), atThirdPump); // the last full sweep
    EXPECT_TRUE(std::isfinite(view().m_dFourierA[0]));
    EXPECT_NEAR(view().m_dFourierA[0], 12.1, 0.3);
    EXPECT_TRUE(std::isfinite(view().m_dFourierRms));
    EXPECT_TRUE(host.beeps().empty());
    EXPECT_EQ(view().m_bFitRunning, 0);
    EXPECT_EQ(host.cursors().back(), platform::CursorShape::Arrow);

    // Continued to the end, the search gets near the least-squares error.
    EXPECT_EQ(view().FitFourierSearch(4), 1);
    EXPECT_EQ(host.beeps().back(), (platform::ScriptHost::Beep{900, 100}));
    const double searched = view().m_dFourierRms;
    view().FitFourierLeastSquares(4);
    EXPECT_LE(view().m_dFourierRms, searched * 1.0001);
    EXPECT_LT(searched, 3 * view().m_dFourierRms);
}

TEST_F(FourierCommands, ContinueSaysWhatTheSearchAchieved) {
    LoadNight();
    // From the start level the search lowers the mean error; the status line gives both.
    app.routeCommand(kFourierContinue);
    ASSERT_FALSE(host.statusTexts().empty());
    EXPECT_EQ(host.statusTexts().back().rfind("Fourier-Approximation CONTINUE: mittlerer Fehler ", 0), 0u)
        << host.statusTexts().back();
    EXPECT_NE(host.statusTexts().back().find("(vorher "), std::string::npos);

    // After the least-squares fit there is nothing to improve, and the line says so.
    app.routeCommand(kFourierApproximation);
    const std::vector<double> fitted = Coefficients();
    app.routeCommand(kFourierContinue);
    EXPECT_EQ(host.statusTexts().back(),
              platform::format("Fourier-Approximation CONTINUE: keine Verbesserung, mittlerer Fehler bleibt %.1f mmag",
                               view().m_dFourierRms * 1000));
    for (std::size_t i = 0; i < fitted.size(); ++i) EXPECT_NEAR(Coefficients()[i], fitted[i], 1e-12) << i;
}

TEST_F(FourierCommands, WhileTheSearchFitPumpsOtherCommandsAndClosingAreRefused) {
    LoadNight(60);
    const double period = view().m_dPeriod;
    platform::ChildFrame* frame = app.activeFrame();
    host.atPump(1, [&] {
        EXPECT_FALSE(app.routeCommand(kFourierContinue)); // C: a second fit
        EXPECT_FALSE(app.routeCommand(kPeriodSearch));    // a search
        EXPECT_FALSE(app.routeCommand(platform::ID_FILE_OPEN));
        app.keyPress('F', 0, 'f'); // the accelerator of the least-squares fit
        app.closeFrame(*frame);
        EXPECT_EQ(view().m_dPeriod, period);
        EXPECT_EQ(view().m_nFourierMode, 0); // F did not run
        app.keyPress(platform::VK_SPACE, 0, ' ');
        app.mouseInput(view(), platform::MouseInput::RButtonDown, 0, {1, 1});
    });
    EXPECT_EQ(view().FitFourierSearch(3), -1);
    EXPECT_EQ(app.activeFrame(), frame);
    EXPECT_TRUE(host.fileDialogs().empty());
}

TEST_F(FourierCommands, ShiftScanFindsAKnownShift) {
    LoadNight(150);
    view().FitFourierLeastSquares(4);
    // Magnitudes of the series 37 steps of P_F / 1000 later.
    const float step = static_cast<float>(view().m_dFourierPeriod * 0.001);
    const float shift = 37 * step;
    for (int i = 0; i < view().m_nPoints; ++i)
        view().m_fMag[i] = static_cast<float>(view().FourierValueShifted(view().m_dJD[i], 4, shift));
    app.routeCommand(kFourierTimeErrorReduce);
    EXPECT_EQ(view().m_dFourierShift, shift);
    EXPECT_LT(view().m_dFourierRms, 1e-4);

    // mag++ then mag-- give back the level exactly.
    const double level = view().m_dFourierA[0];
    app.routeCommand(kMagPlus);
    EXPECT_NE(view().m_dFourierA[0], level);
    app.routeCommand(kMagMinus);
    EXPECT_EQ(view().m_dFourierA[0], level);

    // The level scan finds the level back to its step of 0.001.
    view().m_dFourierA[0] = level + 0.1;
    app.routeCommand(kFourierMagFit);
    EXPECT_NEAR(view().m_dFourierA[0], level, 0.0006);

    // A model far from every point gives no sum below the starting bound: shift, level and error stay.
    view().m_dFourierA[0] = 40.0;
    view().m_dFourierRms = 0.5;
    app.routeCommand(kFourierTimeErrorReduce);
    app.routeCommand(kFourierMagFit);
    EXPECT_EQ(view().m_dFourierShift, shift);
    EXPECT_EQ(view().m_dFourierA[0], 40.0);
    EXPECT_EQ(view().m_dFourierRms, 0.5);
}

// After a fit on a cut-out the scans measure the series against the points of the cut-out, not against a second
// night outside it.
TEST_F(FourierCommands, ScansTakeThePointsOfTheCutOutTheFitWasMadeOn) {
    LoadNight(150);
    for (int i = 0; i < 150; ++i) {
        jd.push_back(kStart + 1 + 0.25 * i / 149);
        mag.push_back(13.5f);
    }
    LoadCurve(view(), jd, mag);
    view().m_bLightCurveView = 1;
    view().m_dSelJDFrom = kStart - 0.01;
    view().m_dSelJDTo = kStart + 0.26;
    view().ZoomToSelection();
    view().m_dFourierPeriod = 0.5;
    ASSERT_EQ(view().FitFourierLeastSquares(4), 1);
    view().m_dFourierShift = 0;
    const double level = view().m_dFourierA[0];
    const float rms = view().m_dFourierRms;
    app.routeCommand(kFourierTimeErrorReduce);
    EXPECT_NEAR(view().m_dFourierShift, 0, 0.5 * 0.001 * 3);
    EXPECT_LT(view().m_dFourierRms, 1.2f * rms);
    app.routeCommand(kFourierMagFit);
    EXPECT_NEAR(view().m_dFourierA[0], level, 0.0015);
    EXPECT_LT(view().m_dFourierRms, 1.2f * rms);
}

TEST_F(FourierCommands, GradientPointsUphillFromTheLeastSquaresSeries) {
    LoadNight(100);
    view().FitFourierLeastSquares(3);
    const double level = view().m_dFourierA[0];
    for (double offset : {0.05, -0.05}) {
        view().m_dFourierA[0] = level + offset;
        view().m_dFourierB[2] += offset;
        view().FourierGradient(3);
        EXPECT_GT(view().m_dFourierGradA[0] * offset, 0) << offset;
        EXPECT_GT(view().m_dFourierGradB[2] * offset, 0) << offset;
        view().m_dFourierB[2] -= offset;
    }
}

// The period search and every O-C computation set the base period of the next fit; the fit already made keeps
// the base period it was fitted with, so its curve and the extremum timed on it stay where they were.
TEST_F(FourierCommands, AFitKeepsItsBasePeriodWhenTheElementsChange) {
    const struct {
        const char* what;
        std::function<void(CPeriodView&)> change;
    } roads[] = {
        {"period search",
         [this](CPeriodView& v) {
             v.m_dPeriodFrom = 0.3;
             v.m_dPeriodTo = 0.9;
             app.routeCommand(kPeriodSearch);
         }},
        {"E+ in the O-C view",
         [this](CPeriodView& v) {
             app.routeCommand(kViewOcDiagram);
             v.m_nOCCount = 2;
             v.m_dOCJD[0] = 2440000.5;
             v.m_dOCJD[1] = 2440010.5;
             v.m_dJDmin = v.m_dOCJDFrom = 2440000.5;
             v.m_dJDmax = v.m_dOCJDTo = 2440010.5;
             v.m_dEpoch = 2440000.4;
             v.m_dPeriod = 0.8372;
             app.routeCommand(kEpochPlusStep);
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        LoadNight();
        view().m_nRAh = 20; // a star with coordinates: the timing gets its heliocentric time
        view().m_fDEdeg = 40;
        app.routeCommand(kFourierApproximation);
        app.routeCommand(kSearchMaximum);
        const double maximum = view().m_dJDMaximum;
        const double value = view().FourierValue(jd[50], 4);
        ASSERT_NEAR(maximum, kStart + 0.25 * 0.45, 0.01);

        road.change(view());
        ASSERT_NE(view().m_dFourierPeriod, 0.5); // the setting for the next fit moved
        app.routeCommand(kViewLightCurve);
        view().m_dJDMaximum = 0;
        app.routeCommand(kSearchMaximum);
        EXPECT_NEAR(view().m_dJDMaximum, maximum, 1e-6);
        EXPECT_NEAR(view().FourierValue(jd[50], 4), value, 1e-9);
    }
}

TEST_F(FourierCommands, OrderAndPeriodCommandsStayInTheirLimits) {
    view().m_nFourierOrder = 19;
    app.routeCommand(kFourierOrderPlus2);
    EXPECT_EQ(view().m_nFourierOrder, 20);
    view().m_strMethodNote = "Fourier";
    app.routeCommand(kFourierOrderUp);
    EXPECT_EQ(view().m_nFourierOrder, 20);
    EXPECT_EQ(view().m_strMethodNote, "");
    view().m_nFourierOrder = 1;
    app.routeCommand(kFourierOrderDown);
    EXPECT_EQ(view().m_nFourierOrder, 1);

    view().m_dFourierPeriod = 0.7;
    view().m_dJDmin = view().m_dJDmax = kStart; // an empty window: no span
    app.routeCommand(kFourierPeriodTwiceSpan);
    app.routeCommand(kFourierPeriodSpan);
    EXPECT_EQ(view().m_dFourierPeriod, 0.7);
    view().m_dJDmax = kStart + 0.3;
    app.routeCommand(kFourierPeriodTwiceSpan);
    EXPECT_EQ(view().m_dFourierPeriod, 2.0 * static_cast<float>(0.3 + kStart - kStart));
}

} // namespace

// A fit belongs to the curve it was made on: Renew and a re-opened file start a fresh curve, which clears the
// fit as it clears the timings, and so does the conversion of a fold into a light curve, which gives the points
// new times. The curve is neither drawn nor its statistics shown over the new points.
TEST(FourierFitOfACurve, RenewAndAReopenedFileClearTheFit) {
    const std::string sample = std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt";
    const struct {
        const char* what;
        std::function<void(testing_support::OrvaneWindow&)> reread;
    } roads[] = {
        {"Renew", [](testing_support::OrvaneWindow& orvane) { ASSERT_TRUE(orvane.app.routeCommand(kRenew)); }},
        {"file opened again",
         [&sample](testing_support::OrvaneWindow& orvane) {
             orvane.host.answerFileDialog({sample});
             ASSERT_TRUE(orvane.app.routeCommand(kOpenResult));
         }},
        {"fold turned into a light curve",
         [](testing_support::OrvaneWindow& orvane) {
             CPeriodView& v = orvane.view();
             ASSERT_TRUE(orvane.app.routeCommand(kViewFold));
             v.m_dPeriod = 0.8372;
             v.m_dEpoch = 2460533.4583;
             orvane.host.answerMessage("origial-Daten gehen verloren", "Umwandlung der Faltung", platform::IDYES);
             ASSERT_TRUE(orvane.app.routeCommand(kFoldToLightCurve));
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        testing_support::OrvaneWindow orvane;
        CPeriodView& v = orvane.view();
        orvane.host.answerFileDialog({sample});
        ASSERT_TRUE(orvane.app.routeCommand(kOpenResult));
        // A cut-out of seven points, fitted.
        v.m_dSelJDFrom = (v.m_dJD[99] + v.m_dJD[100]) / 2;
        v.m_dSelJDTo = (v.m_dJD[106] + v.m_dJD[107]) / 2;
        v.ZoomToSelection();
        ASSERT_TRUE(orvane.app.routeCommand(kFourierApproximation));
        ASSERT_EQ(v.m_nFourierMode, 1);

        road.reread(orvane);
        orvane.host.verifyDone();
        ASSERT_GT(v.m_nPoints, 300);
        EXPECT_EQ(v.m_nFourierMode, 0);
        EXPECT_EQ(v.m_dFourierRms, 0);
        for (int i = 0; i <= 20; ++i) {
            EXPECT_EQ(v.m_dFourierA[i], 0) << i;
            EXPECT_EQ(v.m_dFourierB[i], 0) << i;
        }
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.OnDraw(canvas);
        EXPECT_EQ(canvas.findText("Mittlere Fehler"), nullptr);
        // The error estimate needs a fit again.
        orvane.host.answerMessage("Diese Funktion ist noch experimentell.", "Hinweis", platform::IDOK);
        orvane.host.answerMessage("Vorher muss Fourier-Approximation durchgeführt werden.", "Abbruch", platform::IDOK);
        ASSERT_TRUE(orvane.app.routeCommand(kEstimateExtremumError));
        orvane.host.verifyDone();
    }
}
