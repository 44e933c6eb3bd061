// Switched-off points and missing magnitudes take part in nothing: not in the phase view, not in the period
// measure, not in either Fourier fit.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "platform/recording_canvas.h"

#include "tests/support/curve_in_window.h"
#include "tests/support/orvane_window.h"
#include "tests/support/synthetic_curve.h"

using namespace orvane;

namespace {

using testing_support::LoadCurve;

// The results compared between the clean and the spoiled curve. The pixels form a set, so drawing
// order and repeated pixels don't count.
struct Outcome {
    std::set<std::pair<int, int>> drawn; // pixels of the phase view
    float measure;
    std::vector<double> leastSquares;
    // The Fourier coefficients after FitFourierSearch, laid out as in leastSquares.
    std::vector<double> search;
};

// Loads the curve and draws only the phase view, at a fixed epoch and period. It then measures bin
// scatter and fits order 3 by least squares and then by search, keeping A0 to A3 and B1 to B3 each
// time.
Outcome Evaluate(CPeriodView& view, const testing_support::SyntheticCurve& curve) {
    LoadCurve(view, curve.jd, curve.mag);
    Outcome outcome;
    view.m_dEpoch = 2460000.5;
    view.m_dPeriod = 0.37;
    view.m_bPhaseView = 1;
    view.m_bLightCurveView = 0;
    platform::RecordingCanvas canvas;
    view.prepareCanvas(canvas);
    view.OnDraw(canvas);
    for (const auto* pixel : canvas.ofKind(platform::RecordingCanvas::Kind::Pixel))
        outcome.drawn.insert({pixel->logical[0].x, pixel->logical[0].y});
    // Widening the JD range by a day on each side puts every switched-on point inside it.
    outcome.measure = view.PhaseBinScatter(view.m_dJD, view.m_fMag, view.m_nPoints, 2460000.5, 0.37, view.m_dJDmin - 1,
                                           view.m_dJDmax + 1);
    view.m_dFourierPeriod = 0.37;
    view.FitFourierLeastSquares(3);
    outcome.leastSquares.assign(view.m_dFourierA, view.m_dFourierA + 4);
    outcome.leastSquares.insert(outcome.leastSquares.end(), view.m_dFourierB + 1, view.m_dFourierB + 4);
    view.FitFourierSearch(3); // continues from the least-squares series
    outcome.search.assign(view.m_dFourierA, view.m_dFourierA + 4);
    outcome.search.insert(outcome.search.end(), view.m_dFourierB + 1, view.m_dFourierB + 4);
    return outcome;
}

TEST(ExcludedPoints, SwitchedOffAndMissingValuesChangeNoResult) {
    const auto clean = testing_support::MakeCurve(5, testing_support::CurveShape::Sinusoid, 0.37, 2460000.5, 6, 15);
    struct Case {
        const char* what;
        double jd; // 0: the time of the neighbour
        float mag;
    };
    // Each case inserts its bad point three times into the clean curve.
    const Case cases[] = {
        {"switched-off outlier", -1, 3.0f},
        {"AAVSO's missing value", 0, 99.9f},
        {"not a number", 0, std::numeric_limits<float>::quiet_NaN()},
        {"infinite", 0, std::numeric_limits<float>::infinity()},
    };
    // One window is reused for all cases; Evaluate reloads the curve every time.
    testing_support::OrvaneWindow window("", true);
    const Outcome expected = Evaluate(window.view(), clean);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto spoiled = clean;
        // Each bad point takes the time of the point it is inserted before (negated when switched
        // off), so times stay ordered. The indices ascend, so each insert also shifts the later
        // positions.
        for (std::size_t at : {std::size_t{7}, std::size_t{30}, std::size_t{55}}) {
            const double t = spoiled.jd[at];
            spoiled.jd.insert(spoiled.jd.begin() + at, c.jd < 0 ? -t : t);
            spoiled.mag.insert(spoiled.mag.begin() + at, c.mag);
        }
        const Outcome outcome = Evaluate(window.view(), spoiled);
        // The pixels and the scatter measure must match exactly; the fits may differ only by
        // rounding, within 1e-9.
        EXPECT_EQ(outcome.drawn, expected.drawn);
        EXPECT_EQ(outcome.measure, expected.measure);
        for (std::size_t i = 0; i < expected.leastSquares.size(); ++i) {
            EXPECT_NEAR(outcome.leastSquares[i], expected.leastSquares[i], 1e-9) << i;
            EXPECT_NEAR(outcome.search[i], expected.search[i], 1e-9) << i;
        }
    }
}

} // namespace
