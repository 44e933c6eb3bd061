#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "orvane/analysis/time_conversion.h"
#include "orvane/app/command_ids.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/curve_in_window.h"
#include "tests/support/eclipsing_curve.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

using platform::DialogStep;
using testing_support::LoadCurve;
using testing_support::OrvaneWindow;

namespace {

constexpr int kAsasDialog = 135, kAsasValue = 1080;
constexpr double kT0 = 2460200.3456;
const char* const kExperimental = "Diese Funktion ist noch experimentell.";
const char* const kNotEstimable = "Varianz des Max und Min ist nicht abschätzbar";

struct Curve {
    std::vector<double> jd;
    std::vector<float> mag;
};

// A minimum of light at kT0 (or a maximum, mirrored), sampled at times drawn uniformly in [kT0 - before,
// kT0 + after], with Gaussian noise.
Curve Sampled(const std::function<double(double)>& minimum, bool maximum, int points, double before, double after,
              double noise, std::mt19937_64& random) {
    std::uniform_real_distribution<double> uniform(kT0 - before, kT0 + after);
    std::normal_distribution<double> gauss(0.0, noise > 0 ? noise : 1.0);
    Curve c;
    for (int i = 0; i < points; ++i) c.jd.push_back(uniform(random));
    std::sort(c.jd.begin(), c.jd.end());
    for (double t : c.jd) {
        const double m = minimum(t) + (noise > 0 ? gauss(random) : 0.0);
        c.mag.push_back(static_cast<float>(maximum ? 24 - m : m));
    }
    return c;
}

double Sine(double t) { return 12 + 0.3 * std::cos(2 * M_PI * (t - kT0) / 0.5); }
double Eclipse(double t) { return 12 + 0.6 * std::exp(-std::pow((t - kT0) / 0.03, 2) / 2); }

struct Window : OrvaneWindow {
    CPeriodView& v = view();
    void run(int command) { EXPECT_TRUE(app.routeCommand(command)); }
    void load(const Curve& c) { LoadCurve(v, c.jd, c.mag); }
    // The least-squares series of the given order over the loaded points, base period twice their span.
    void fit(int order) {
        v.m_dFourierPeriod = 2 * (v.m_dJDmax - v.m_dJDmin);
        ASSERT_EQ(v.FitFourierLeastSquares(order), 1);
        v.m_nFourierMode = 1;
        v.m_dFourierShift = 0;
    }
    void answerFinder(const std::string& answer) {
        host.answerDialog(kAsasDialog, {DialogStep::setText(kAsasValue, answer), DialogStep::ok()});
    }
};

} // namespace

TEST(ExtremumCommands, EveryMethodStoresTimeMagnitudeAndOneHeliocentricTime) {
    std::mt19937_64 random(5);
    const double cadence = 0.004;
    for (int method = 0; method < 3; ++method) {
        SCOPED_TRACE(method);
        Window w;
        // Even points; a switched-off point and a point outside the zoom are fainter than the minimum.
        Curve c;
        for (double t = kT0 - 0.2; t <= kT0 + 0.21; t += cadence) {
            c.jd.push_back(t);
            c.mag.push_back(static_cast<float>(Eclipse(t)));
        }
        c.mag[5] = 14;
        c.jd[5] = -c.jd[5];
        c.mag[c.mag.size() - 5] = 14;
        w.load(c);
        w.v.m_dJDmax = c.jd[c.jd.size() - 8];
        // Geocentric times of a star with coordinates.
        w.v.m_nRAh = 5;
        w.v.m_fRAmin = 30;
        w.v.m_fDEdeg = 20;
        w.v.m_bSmoothExtrema = method == 1;
        w.v.m_nSmoothHalf = 2;
        if (method == 2) {
            w.fit(8);
            w.v.m_bChannelV = 0;
            w.v.m_bChannelR = 1;
        }
        w.run(kSearchMinimum);
        const double tolerance = method == 2 ? (w.v.m_dJDmax - w.v.m_dJDmin) / 1000 : cadence / 2;
        EXPECT_NEAR(w.v.m_dJDMinimum, kT0, tolerance + 1e-9);
        EXPECT_EQ(w.v.m_dJDMinimumHel,
                  w.v.m_dJDMinimum + HeliocentricCorrection(w.v.m_dJDMinimum - 2400000.0, 82.5, 20.0));
        EXPECT_NEAR(w.v.m_fMinMag[method == 2 ? 2 : 0], 12.6, method == 0 ? 0.002 : 0.02);
        EXPECT_EQ(w.messages(), testing_support::Messages{});
    }
}

TEST(ExtremumCommands, HeliocentricDataKeepTheirTimeAsHeliocentric) {
    Window w;
    std::mt19937_64 random(1);
    w.load(Sampled(Sine, true, 60, 0.1, 0.12, 0, random));
    w.v.m_nHJD = 1;
    w.run(kSearchMaximum);
    EXPECT_NEAR(w.v.m_dJDMaximumHel, kT0, 0.01);
    EXPECT_EQ(w.v.m_dJDMaximum, 0);
    EXPECT_NEAR(w.v.m_fMaxMag[0], 11.7, 0.01);
    // A curve without a usable point: the times stay.
    w.v.m_dJDmin = w.v.m_dJDmax = 1;
    w.run(kToolbarSearchMinimum);
    EXPECT_EQ(w.v.m_dJDMinimumHel, 0);
}

// The fitted time against the truth, and the error estimate against the true error over many noisy draws.
TEST(ExtremumCommands, FittedTimesAndTheirErrorEstimates) {
    struct Case {
        const char* name;
        double (*shape)(double);
        bool maximum;
        int points;
        double before, after;
        double noise;
        int order;
    };
    const Case cases[] = {
        {"sine minimum", Sine, false, 40, 0.1, 0.14, 0.005, 2},
        {"sine maximum", Sine, true, 150, 0.13, 0.09, 0.03, 2},
        {"eclipse minimum", Eclipse, false, 150, 0.07, 0.09, 0.005, 4},
        {"eclipse maximum", Eclipse, true, 80, 0.09, 0.07, 0.02, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937_64 random(17);
        Window w;
        w.v.m_nHJD = 1;
        auto time = [&] { return c.maximum ? w.v.m_dJDMaximumHel : w.v.m_dJDMinimumHel; };

        // Without noise and with a close fit: within one step of the grid.
        w.load(Sampled(c.shape, c.maximum, c.points, c.before, c.after, 0, random));
        w.fit(c.order + 4);
        ASSERT_LT(w.v.m_dFourierRms, 0.001);
        w.run(c.maximum ? kSearchMaximum : kSearchMinimum);
        EXPECT_LE(std::fabs(time() - kT0), (w.v.m_dJDmax - w.v.m_dJDmin) / 1000);

        int withinOnce = 0, withinTwice = 0;
        const int draws = 200;
        for (int draw = 0; draw < draws; ++draw) {
            w.load(Sampled(c.shape, c.maximum, c.points, c.before, c.after, c.noise, random));
            w.fit(c.order);
            w.host.answerMessage(kExperimental, platform::IDOK);
            w.run(kEstimateExtremumError);
            const double error = std::fabs(time() - kT0);
            const double estimate = c.maximum ? w.v.m_fErrMax : w.v.m_fErrMin;
            withinOnce += error <= estimate;
            withinTwice += error <= 2 * estimate;
        }
        EXPECT_GE(withinOnce, draws / 2);
        EXPECT_GE(withinTwice, draws * 9 / 10);
    }
}

TEST(ExtremumCommands, AnEstimateWithoutMeaningKeepsTheOldErrors) {
    struct Case {
        const char* name;
        std::vector<double> jd;
        std::vector<float> mag;
        bool fitted;
    };
    const std::vector<double> many = {kT0, kT0 + 0.01, kT0 + 0.02, kT0 + 0.03, kT0 + 0.04, kT0 + 0.05};
    const Case cases[] = {
        {"no fit", many, {12, 12.1f, 12.3f, 12.2f, 12.1f, 12}, false},
        {"flat curve", many, {12, 12, 12, 12, 12, 12}, true},
        {"two points", {kT0, kT0 + 0.01}, {12, 12.3f}, true},
    };
    // Each refusal names its own cause.
    const char* const causes[] = {"Vorher muss Fourier-Approximation durchgeführt werden.",
                                  "hat kein Maximum und Minimum verschiedener Helligkeit",
                                  "zu wenige Messpunkte im Ausschnitt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* cause = causes[&c - cases];
        Window w;
        w.load({c.jd, c.mag});
        w.v.m_nHJD = 1;
        if (c.fitted) {
            w.v.m_nFourierMode = 1;
            w.v.m_dFourierPeriod = 1;
            w.v.m_dFourierA[0] = 12;
            w.v.m_dFourierA[1] = 0.1;
            w.v.m_dFourierRms = 0.01;
            if (std::string(c.name) == "flat curve") w.v.m_dFourierA[1] = 0;
        }
        w.v.m_fErrMax = 0.002f;
        w.v.m_fErrMin = 0.003f;
        w.host.answerMessage(kExperimental, "Hinweis", platform::IDOK);
        w.host.answerMessage(kNotEstimable, "Abbruch", platform::IDOK);
        w.run(kEstimateExtremumError);
        w.host.verifyDone();
        EXPECT_NE(w.messages().back().first.find(cause), std::string::npos) << w.messages().back().first;
        EXPECT_EQ(w.v.m_fErrMax, 0.002f);
        EXPECT_EQ(w.v.m_fErrMin, 0.003f);
    }
}

// The estimate's own use: a cut-out made with two clicks around one minimum of the sample (between points, as
// a user clicks), F, then ±T. The brighter end of the curve lies at the cut-out's edge, before the first point:
// its value serves the estimate, though no maximum is timed there.
TEST(ExtremumCommands, TheErrorEstimateWorksOnACutOutMadeWithTwoClicks) {
    Window w;
    w.v.setClientSize({1280, 800});
    w.host.answerFileDialog({std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt"});
    w.run(kOpenResult);
    w.run(kViewLightCurve);
    const auto paint = [&] {
        platform::RecordingCanvas canvas;
        w.v.prepareCanvas(canvas);
        w.v.OnDraw(canvas);
    };
    paint();
    // Key A, then two releases 1 h 10 min either side of the eclipse of the fourth night, between points.
    const double eclipse = DateToJD(2024, 8, 15, 23, 33, 0), from = eclipse - 71.0 / 1440, to = eclipse + 71.0 / 1440;
    const auto xOf = [&](double t) {
        return w.v.m_nPlotLeft + static_cast<int>((t - w.v.m_dJDmin) * 800 / (w.v.m_dJDmax - w.v.m_dJDmin));
    };
    w.run(kImageCutOut);
    const int x0 = xOf(from), x1 = xOf(to);
    w.app.mouseInput(w.v, platform::MouseInput::LButtonUp, platform::MK_LBUTTON, {x0, 300});
    w.app.mouseInput(w.v, platform::MouseInput::LButtonUp, platform::MK_LBUTTON, {x1, 300});
    ASSERT_EQ(w.v.m_nZoomLevel, 1);
    ASSERT_LT(w.v.m_dJDmin, w.v.m_dJD[w.v.m_iJDmin]); // the window begins before its first point
    paint();
    w.run(kFourierApproximation);
    ASSERT_GT(w.v.m_dFourierRms, 0);
    const double maximumBefore = w.v.m_dJDMaximum;
    w.v.m_fErrMin = 0.003f;

    w.host.answerMessage(kExperimental, "Hinweis", platform::IDOK);
    w.run(kEstimateExtremumError);
    w.host.verifyDone();
    EXPECT_EQ(w.messages().size(), 1u); // the note only: no refusal
    EXPECT_NE(w.v.m_fErrMin, 0.003f);
    EXPECT_GT(w.v.m_fErrMin, 0.1 / 1440);
    EXPECT_LT(w.v.m_fErrMin, 10.0 / 1440);
    EXPECT_EQ(w.v.m_fErrMax, w.v.m_fErrMin);
    EXPECT_NEAR(w.v.m_dJDMinimum, eclipse, 15.0 / 1440);
    EXPECT_EQ(w.v.m_dJDMaximum, maximumBefore); // the edge of the cut-out is no timing
}

// The estimate on a cut-out around the sample's eclipse with the running mean: the brightest mean lies at the
// first point of the cut-out, where it ends, and is no maximum; the one timed before stays (it would otherwise
// go into the report and the minima database). The minimum is timed on the points, the error estimated.
TEST(ExtremumCommands, TheErrorEstimateTimesNoEdgeOfTheCutOut) {
    for (const int smooth : {1, 0}) {
        SCOPED_TRACE(smooth);
        Window w;
        w.host.answerFileDialog({std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt"});
        w.run(kOpenResult);
        const double eclipse = DateToJD(2024, 8, 15, 23, 33, 0);
        w.run(kImageCutOut);
        w.v.m_dSelJDFrom = eclipse - 71.0 / 1440;
        w.v.m_dSelJDTo = eclipse + 71.0 / 1440;
        w.v.ZoomToSelection();
        w.run(kFourierApproximation);
        ASSERT_GT(w.v.m_dFourierRms, 0);
        w.run(kFourierHide);
        w.v.m_bSmoothExtrema = smooth;
        w.v.m_nSmoothHalf = 3;
        w.v.m_dJDMaximum = 2460533.5;
        w.v.m_dJDMaximumHel = 2460533.5034;
        w.v.m_fErrMin = 0.003f;
        w.host.answerMessage(kExperimental, "Hinweis", platform::IDOK);
        w.run(kEstimateExtremumError);
        w.host.verifyDone();
        EXPECT_EQ(w.v.m_dJDMaximum, 2460533.5);
        EXPECT_EQ(w.v.m_dJDMaximumHel, 2460533.5034);
        EXPECT_NEAR(w.v.m_dJDMinimum, eclipse, 5.0 / 1440);
        EXPECT_NE(w.v.m_fErrMin, 0.003f);
    }
}

// ---- the finders ----

namespace {

struct LongCurve : Window {
    explicit LongCurve(const testing_support::EclipsingCurve& curve) : data(curve) {
        LoadCurve(v, curve.jd, curve.mag);
        // Space photometry: heliocentric times and final magnitudes.
        v.m_nHJD = 1;
        v.m_bSrcKepler = 1;
        v.m_bNoCompStrip = 1;
        v.m_nComputeMode = 1;
    }
    const testing_support::EclipsingCurve& data;
};

const testing_support::EclipsingCurve& KeplerCurve() {
    static const testing_support::EclipsingCurve curve = testing_support::MakeEclipsingCurve(50000, 3.0);
    return curve;
}

} // namespace

TEST(ExtremumFinders, EveryMinimumOfALongCurveOnceInOrder) {
    const testing_support::EclipsingCurve& curve = KeplerCurve();
    ASSERT_GT(curve.minima.size(), 330u);
    ASSERT_LT(curve.minima.size(), 1000u);
    struct Case {
        int order;
        double tolerance; // in cadences; the first-order fit of a cut-out centred on a point is biased
    };
    for (const Case& c : {Case{-1, 0.5}, Case{0, 0.05}, Case{1, 0.3}}) {
        SCOPED_TRACE(c.order);
        LongCurve w(curve);
        const double jdMin = w.v.m_dJDmin, jdMax = w.v.m_dJDmax;
        // The elements the user has found; the walk's cut-outs are its own and leave them.
        w.v.m_dPeriod = 3.0;
        w.v.m_dEpoch = curve.minima.front();
        w.answerFinder(platform::format("12.3 13.0 %i 3.0 10", c.order));
        w.run(kFindMinima);
        ASSERT_EQ(w.v.m_nMinFound, static_cast<int>(curve.minima.size()));
        for (int k = 1; k <= w.v.m_nMinFound; ++k)
            ASSERT_NEAR(w.v.m_dFoundMinJD[k], curve.minima[k - 1], c.tolerance * curve.cadence) << k;
        // The first entry is shown; the kinds are those of a primary minimum; the view is back where it was.
        EXPECT_EQ(w.v.m_nMinShown, 1);
        EXPECT_EQ(w.v.m_dJDMinimumHel, w.v.m_dFoundMinJD[1]);
        EXPECT_EQ(w.v.m_fMinMag[0], w.v.m_fFoundMinMag[1]);
        EXPECT_NEAR(w.v.m_fFoundMinMag[1], 12.5, c.order > 0 ? 0.2 : 0.01);
        EXPECT_EQ(w.v.m_nExtremaMax, 0);
        EXPECT_EQ(w.v.m_nExtremaMin, 1);
        EXPECT_EQ(w.v.m_dJDmin, jdMin);
        EXPECT_EQ(w.v.m_dJDmax, jdMax);
        EXPECT_EQ(w.v.m_nZoomLevel, 0);
        EXPECT_EQ(w.v.m_dPeriod, 3.0);
        EXPECT_EQ(w.v.m_dEpoch, curve.minima.front());
        EXPECT_EQ(w.messages(), testing_support::Messages{});
    }
}

TEST(ExtremumFinders, ListsStopAt998AndDisplayNextStepsThroughThem) {
    const testing_support::EclipsingCurve curve = testing_support::MakeEclipsingCurve(50000, 0.85);
    ASSERT_GT(curve.minima.size(), 1100u);
    LongCurve w(curve);
    w.answerFinder("12.3 13.0 -1 3.0 10");
    w.run(kFindMinima);
    ASSERT_EQ(w.v.m_nMinFound, 998);
    EXPECT_NEAR(w.v.m_dFoundMinJD[998], curve.minima[997], curve.cadence);

    // The secondary minima and the maxima of the same curve: the maxima list holds the brightest points.
    w.answerFinder("12.05 12.2 0 3.0 10");
    w.run(kFindSecondaryMinima);
    EXPECT_EQ(w.v.m_nExtremaMin, 2);
    EXPECT_GT(w.v.m_nMinFound, 900);
    for (int k = 1; k <= w.v.m_nMinFound; ++k) {
        const double phase = (w.v.m_dFoundMinJD[k] - curve.minima[0]) / 0.85;
        ASSERT_NEAR(phase - std::floor(phase), 0.5, 0.3 * curve.cadence / 0.85) << k; // shallow: noisier
    }

    // display next: on and on, then the last entry stays.
    const int found = w.v.m_nMinFound;
    for (int k = 2; k <= found + 2; ++k) w.run(kShowNextExtremum);
    EXPECT_EQ(w.v.m_nMinShown, found);
    EXPECT_EQ(w.v.m_dJDMinimumHel, w.v.m_dFoundMinJD[found]);
}

// An empty list shows nothing and leaves the reported kinds: the maximum timed before is still the one reported.
TEST(ExtremumFinders, AnEmptyListShowsNothing) {
    LongCurve w(KeplerCurve());
    w.v.m_dJDMinimumHel = 2455555.5;
    w.v.m_nExtremaMax = 1;
    w.v.m_nExtremaMin = 0;
    w.answerFinder("15 16 -1 3.0 10"); // no minimum that faint
    w.run(kFindMinima);
    EXPECT_EQ(w.v.m_nMinFound, 0);
    EXPECT_EQ(w.v.m_nMinShown, 0);
    EXPECT_EQ(w.v.m_dJDMinimumHel, 2455555.5);
    EXPECT_EQ(w.v.m_nExtremaMax, 1);
    EXPECT_EQ(w.v.m_nExtremaMin, 0);
    EXPECT_EQ(w.v.m_bFinderKinds, 0);
    w.run(kShowNextExtremum);
    EXPECT_EQ(w.v.m_dJDMinimumHel, 2455555.5);
}

// The shown entry of a list is the timed extremum in both members as a search on the same data sets them: on
// Kepler data of time base 0 the block shows the entry's time as "JD:", not the 0 of the member left unset.
TEST(ExtremumFinders, TheShownEntryOfKeplerDataOfTimeBaseZeroIsTheBlocksTime) {
    for (const int hjd : {0, 1}) {
        SCOPED_TRACE(hjd);
        LongCurve w(KeplerCurve());
        w.v.m_nHJD = hjd;
        w.answerFinder("12.3 13.0 -1 3.0 10");
        w.run(kFindMinima);
        ASSERT_GE(w.v.m_nMinFound, 2);
        for (int shown = 1; shown <= 2; ++shown) {
            SCOPED_TRACE(shown);
            if (shown == 2) w.run(kShowNextExtremum);
            const double t = w.v.m_dFoundMinJD[shown];
            EXPECT_EQ(w.v.m_dJDMinimumHel, t);
            EXPECT_EQ(w.v.m_dJDMinimum, hjd == 0 ? t : 0);
            platform::RecordingCanvas canvas;
            w.v.prepareCanvas(canvas);
            w.v.OnDraw(canvas);
            const std::string line = platform::format(hjd == 0 ? "JD:    %9.5f  +/-" : "JDhel: %9.5f  +/-", t);
            EXPECT_NE(canvas.findText(line), nullptr) << line;
        }
    }
}

// A list entry is a timing of channel V: with V, B and R shown, the block and the marker show the entry's
// magnitude, not the B or R magnitude an earlier timing of all channels left.
TEST(ExtremumFinders, TheShownEntryLeavesNoMagnitudeOfAnEarlierTimingInBOrR) {
    struct Case {
        const char* name;
        int command;
        bool maximum;
        const char* answer;
    };
    testing_support::EclipsingCurve mirrored = testing_support::MakeEclipsingCurve(400, 3.0);
    for (float& m : mirrored.mag) m = 24 - m; // the eclipses become maxima
    for (const Case& c : {Case{"minima", kFindMinima, false, "12.3 13.0 -1 3.0 10"},
                          Case{"maxima", kFindMaxima, true, "11.4 11.6 0 3.0 10"}}) {
        SCOPED_TRACE(c.name);
        LongCurve w(c.maximum ? mirrored : KeplerCurve());
        w.v.m_bChannelV = w.v.m_bChannelB = w.v.m_bChannelR = 1;
        float* mags = c.maximum ? w.v.m_fMaxMag : w.v.m_fMinMag;
        mags[0] = 7.4f; // of an earlier Fourier timing with every channel shown
        mags[1] = 7.5f;
        mags[2] = 7.6f;
        w.answerFinder(c.answer);
        w.run(c.command);
        ASSERT_GE(c.maximum ? w.v.m_nMaxFound : w.v.m_nMinFound, 2);
        for (int shown = 1; shown <= 2; ++shown) {
            SCOPED_TRACE(shown);
            if (shown == 2) w.run(kShowNextExtremum);
            const float entry = (c.maximum ? w.v.m_fFoundMaxMag : w.v.m_fFoundMinMag)[shown];
            EXPECT_EQ(mags[0], entry);
            EXPECT_EQ(mags[1], 0);
            EXPECT_EQ(mags[2], 0);
            platform::RecordingCanvas canvas;
            w.v.prepareCanvas(canvas);
            w.v.OnDraw(canvas);
            const std::string line = platform::format(c.maximum ? "magV:  %9.3f" : "magV=  %9.3f", entry);
            EXPECT_NE(canvas.findText(line), nullptr) << line;
        }
    }
}

TEST(ExtremumFinders, CancelAndRefusedAnswersChangeNothing) {
    struct Case {
        const char* name;
        int command;
        const char* answer; // none: the dialog is cancelled
        const char* message;
        const char* caption;
    };
    const Case cases[] = {
        {"cancel", kFindMinima, nullptr, nullptr, nullptr},
        {"four numbers", kFindMinima, "12.3 13.0 1 3.0", "fünf Zahlen", "FEHLER"},
        {"not a number", kFindMinima, "12.3 13.0 1 nan 10", "fünf Zahlen", "FEHLER"},
        {"window upside down", kFindMinima, "13 12 1 3 10", "mag_von > mag_bis", "FEHLER"},
        {"order too high", kFindMinima, "12 13 20 3 10", "FourierKoeff  (-1 .. 20)", "FEHLER"},
        {"order too high for int", kFindMinima, "12 13 1e12 3 10", "FourierKoeff  (-1 .. 20)", "FEHLER"},
        {"maxima without correction", kFindMaxima, "11 13 -1 3 10", "FourierKoeff  (0 .. 20)", "FEHLER"},
        {"magnitude window", kFindSecondaryMinima, "3 13 1 3 10", "mag_von", "FEHLER"},
        {"no base period", kFindMinima, "12 13 1 0 10", "BasisPeriode", "FEHLER"},
        {"negative width", kFindMinima, "12 13 1 3 -4", "Messpunkte", "FEHLER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LongCurve w(KeplerCurve());
        w.v.m_nMinFound = 2;
        w.v.m_dFoundMinJD[1] = 1;
        w.v.m_nExtremaMin = 1;
        w.v.m_nExtremaMax = 1;
        w.v.m_nFourierMode = 1;
        w.v.m_dFourierA[1] = 0.25;
        if (c.answer)
            w.answerFinder(c.answer);
        else
            w.host.answerDialog(kAsasDialog, {DialogStep::cancel()});
        if (c.message) w.host.answerMessage(c.message, c.caption, platform::IDOK);
        w.run(c.command);
        EXPECT_EQ(w.v.m_nMinFound, 2);
        EXPECT_EQ(w.v.m_dFoundMinJD[1], 1);
        EXPECT_EQ(w.v.m_nExtremaMax, 1);
        EXPECT_EQ(w.v.m_dFourierA[1], 0.25);
        EXPECT_EQ(w.v.m_fFindMagFrom, 10.0f);
        EXPECT_EQ(w.host.pumpCount(), 0);
    }
}

TEST(ExtremumFinders, QuestionableAnswersOnlyWarn) {
    LongCurve w(KeplerCurve());
    w.answerFinder("12.3 13 -1 200 50");
    w.host.answerMessage("BasisPeriode", "Fraglich?", platform::IDOK);
    w.host.answerMessage("Messpunkte", "Fraglich", platform::IDOK);
    w.run(kFindMinima);
    EXPECT_GT(w.v.m_nMinFound, 300);
    EXPECT_EQ(w.v.m_fFindMagFrom, 12.3f);
}

// The maxima finder's last fit of each window only shows the curve: with an order its few points do not determine
// it is left out, and the walk asks nothing.
TEST(ExtremumFinders, AnOrderAboveTheWindowsPointsStopsTheWalkNowhere) {
    testing_support::EclipsingCurve curve = testing_support::MakeEclipsingCurve(400, 3.0);
    for (float& m : curve.mag) m = 24 - m; // the eclipses become maxima
    LongCurve w(curve);
    w.answerFinder("11.4 11.6 9 3.0 5");
    w.run(kFindMaxima);
    w.host.verifyDone();
    EXPECT_GE(w.v.m_nMaxFound, 2);
}

TEST(ExtremumFinders, TheWalkRefusesClosingAndOtherCommandsAtItsPumps) {
    testing_support::EclipsingCurve curve = testing_support::MakeEclipsingCurve(400, 3.0);
    LongCurve w(curve);
    bool closeTried = false, commandRefused = false;
    w.host.atPump(3, [&] {
        w.app.closeFrame(*w.app.activeFrame());
        closeTried = true;
        commandRefused = !w.app.routeCommand(kSearchMaximum);
    });
    w.answerFinder("12.3 13.0 1 3.0 10");
    w.run(kFindMinima);
    EXPECT_TRUE(closeTried);
    EXPECT_TRUE(commandRefused);
    EXPECT_EQ(w.host.framesOpen(), 1);
    EXPECT_EQ(w.v.m_nMinFound, static_cast<int>(curve.minima.size()));
}

TEST(ExtremumFinders, SpaceAtAPumpEndsTheWalkWithTheExtremaFoundSoFar) {
    testing_support::EclipsingCurve curve = testing_support::MakeEclipsingCurve(400, 3.0);
    LongCurve w(curve);
    w.host.atPump(3, [&] { w.app.keyPress(platform::VK_SPACE, 0, ' '); });
    w.answerFinder("12.3 13.0 1 3.0 10");
    w.run(kFindMinima);
    EXPECT_EQ(w.v.m_bStopSearch, 1);
    EXPECT_GE(w.v.m_nMinFound, 1);
    EXPECT_LT(w.v.m_nMinFound, static_cast<int>(curve.minima.size()));
}

TEST(ExtremumCommands, HelpModeOpensTheHelpOfTheErrorEstimateInstead) {
    Window w;
    w.v.m_bHelpMode = 1;
    w.v.m_fErrMin = 0.003f;
    w.run(kEstimateExtremumError);
    ASSERT_EQ(w.host.processes().size(), 1u);
    EXPECT_EQ(w.host.processes()[0].arguments, std::vector<std::string>{w.folder.path() + "Help/Hilfe_VarMaxMin.rtf"});
    EXPECT_EQ(w.v.m_bHelpMode, 0);
    EXPECT_EQ(w.v.m_fErrMin, 0.003f);
}

// The README's walk up to the fit: the sample, its period searched from 0.5 to 1 d, the light curve, and a
// Fourier series fitted to all four nights.
namespace {
void FitTheSampleOverAllNights(Window& w) {
    w.host.answerFileDialog({std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt"});
    w.run(kOpenResult);
    w.v.m_dPeriodFrom = 0.5;
    w.v.m_dPeriodTo = 1;
    w.run(kPeriodSearch);
    w.run(kViewLightCurve);
    w.run(kFourierApproximation);
}
} // namespace

// The walk of the README: the sample's period, its light curve, a Fourier fit of the whole curve, a cut-out of
// the fourth night, Search Minimum. The cut-out changes what is shown of the fitted curve, not where it lies.
TEST(ExtremumCommands, ACutOutAfterTheFitTimesTheMinimumOfTheSameCurve) {
    Window w;
    FitTheSampleOverAllNights(w);
    ASSERT_EQ(w.v.m_nFourierOrder, 3);

    // The faintest point of the fitted curve in the fourth night (21:00 to 02:00 UT), before any cut-out.
    const double night = DateToJD(2024, 8, 15, 21, 0, 0), eclipse = DateToJD(2024, 8, 15, 23, 33, 0);
    double faintest = night, faintestMag = -100;
    for (double t = night; t < night + 5.0 / 24; t += 5.0 / 86400) {
        const double m = w.v.FourierValue(t, 3);
        if (m > faintestMag) {
            faintestMag = m;
            faintest = t;
        }
    }
    ASSERT_NEAR(faintest, eclipse, 15.0 / 1440);

    const double hour = 1.0 / 24;
    const double cutOuts[][2] = {{night - hour, night + 6 * hour}, {night + hour, night + 4 * hour}};
    for (const auto& cut : cutOuts) {
        SCOPED_TRACE(w.v.JDToClockText(cut[0], "GMT"));
        w.run(kImageCutOut);
        w.v.m_dSelJDFrom = cut[0];
        w.v.m_dSelJDTo = cut[1];
        w.v.ZoomToSelection();
        EXPECT_EQ(w.v.FourierValue(faintest, 3), faintestMag);
        w.run(kSearchMinimum);
        EXPECT_NEAR(w.v.m_dJDMinimum, faintest, (cut[1] - cut[0]) / 1000 + 1e-9);
        EXPECT_EQ(w.messages(), testing_support::Messages{});
        w.v.ZoomBack();
    }
}

// The README's Fourier walk with its numbers: the series of order 3 fitted to all four nights is a compromise
// between them, and its minimum in the cut-out of the fourth night lies minutes before that night's own
// minimum (23:33 UT); F again on the cut-out fits the night's own shape and times it there.
TEST(ExtremumCommands, TheReadmeFourierWalkTimesTheNightsOwnMinimumAfterAFitOfTheCutOut) {
    Window w;
    FitTheSampleOverAllNights(w);
    const double night = DateToJD(2024, 8, 15, 21, 0, 0), eclipse = DateToJD(2024, 8, 15, 23, 33, 0);
    w.run(kImageCutOut);
    w.v.m_dSelJDFrom = night;
    w.v.m_dSelJDTo = night + 5.0 / 24;
    w.v.ZoomToSelection();
    w.run(kSearchMinimum);
    const double ofAllNights = w.v.m_dJDMinimum;
    w.run(kFourierApproximation);
    w.run(kSearchMinimum);
    const double ofTheNight = w.v.m_dJDMinimum;
    EXPECT_EQ(w.messages(), testing_support::Messages{});
    // 23:26, seven minutes early; then 23:33.
    EXPECT_NEAR(ofAllNights, eclipse - 7.0 / 1440, 1.0 / 1440) << w.v.JDToClockText(ofAllNights, "GMT");
    EXPECT_NEAR(ofTheNight, eclipse, 1.0 / 1440) << w.v.JDToClockText(ofTheNight, "GMT");
}

// A time of the Fourier curve where no point holds it is no timing: before or after every point of the shown
// interval, or in a gap far wider than their spacing. The times found before stay.
TEST(ExtremumCommands, AFittedTimeAwayFromThePointsIsRefusedWithItsCause) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> pointSpans; // days from the fitted extremum at kT0
        bool maximum;
        const char* refusal; // none: the time is taken
    };
    const Case cases[] = {
        {"among the points", {{-0.4, 0.4}}, false, nullptr},
        {"among the points, a maximum", {{-0.4, 0.4}}, true, nullptr},
        {"a gap of a few spacings", {{-0.4, -0.02}, {0.02, 0.4}}, false, nullptr},
        {"after every point", {{-0.45, -0.1}}, false, "Das Minimum der Fourier-Kurve bei JD 2460200.34"},
        {"before every point", {{0.1, 0.45}}, true, "Das Maximum der Fourier-Kurve bei JD 2460200.34"},
        {"in a wide gap", {{-0.45, -0.1}, {0.1, 0.45}}, false, "in einer Lücke der Messpunkte von 288 Minuten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        Curve curve;
        for (const auto& [from, to] : c.pointSpans)
            for (int k = 0; from + k * 0.005 <= to + 1e-9; ++k) {
                curve.jd.push_back(kT0 + from + k * 0.005);
                curve.mag.push_back(12.0f);
            }
        w.load(curve);
        w.v.m_nRAh = 5;
        w.v.m_fDEdeg = 20;
        // The shown interval reaches beyond the points on both sides.
        w.v.m_dJDmin = kT0 - 0.5;
        w.v.m_dJDmax = kT0 + 0.5;
        // A series with its faintest (cosine) or brightest (minus cosine) light at kT0, and its other extreme
        // half a period away, outside the shown interval.
        w.v.m_nFourierMode = 1;
        w.v.m_nFourierOrder = 1;
        w.v.m_dFourierPeriod = 2.0;
        w.v.m_dFourierOrigin = kT0;
        w.v.m_dFourierA[0] = 12;
        w.v.m_dFourierA[1] = c.maximum ? -0.5 : 0.5;
        w.v.m_dJDMaximum = w.v.m_dJDMinimum = 2460100.5;
        if (c.refusal) w.host.answerMessage(c.refusal, "Abbruch", platform::IDOK);
        w.run(c.maximum ? kSearchMaximum : kSearchMinimum);
        w.host.verifyDone();
        const double found = c.maximum ? w.v.m_dJDMaximum : w.v.m_dJDMinimum;
        if (c.refusal)
            EXPECT_EQ(found, 2460100.5);
        else
            EXPECT_NEAR(found, kT0, 0.001);
    }
}

// A point without a magnitude (33.333 left by the magnitude calculation, 99.9 in V on the B lines of an AAVSO
// file) is neither timed nor averaged by the point and running-mean searches.
TEST(ExtremumCommands, PointsWithoutAMagnitudeAreNeitherTimedNorAveraged) {
    for (const float missing : {33.333f, 99.9f})
        for (int method = 0; method < 2; ++method) {
            SCOPED_TRACE(testing::Message() << missing << " method " << method);
            Window w;
            Curve c;
            for (double t = kT0 - 0.2; t <= kT0 + 0.21; t += 0.004) {
                c.jd.push_back(t);
                c.mag.push_back(c.jd.size() % 3 == 0 ? missing : static_cast<float>(Eclipse(t)));
            }
            w.load(c);
            w.v.m_nRAh = 5;
            w.v.m_fDEdeg = 20;
            w.v.m_bSmoothExtrema = method;
            w.v.m_nSmoothHalf = 2;
            w.run(kSearchMinimum);
            w.run(kSearchMaximum);
            EXPECT_NEAR(w.v.m_dJDMinimum, kT0, 0.006);
            EXPECT_NEAR(w.v.m_fMinMag[0], 12.6, 0.02);
            EXPECT_GT(w.v.m_dJDMaximum, 0);
            EXPECT_NEAR(w.v.m_fMaxMag[0], 12.0, 0.01);
        }
}
