/*
 * Checks that the Blazhko period search finds the modulation period of a synthetic curve, in both
 * the time-shift and the magnitude-shift mode, and that the search commands leave the result alone
 * on ranges or curves they cannot use. ModulatedCurve builds a pulsating curve whose timing or
 * brightness is shifted sinusoidally with period kBlazhko. SearchLightCurveBlazhko runs over that
 * curve and fills one residual per trial period. BlazhkoBinScatter is then called on its own at
 * kBlazhko and must give the same measure as the search's best trial.
 */
#include "orvane/analysis/blazhko_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "orvane/app/command_ids.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

namespace {

// The search spans 20 to 80 d in 400 steps of 0.15 d, so kBlazhko = 20 + 133 * 0.15 = 39.95 d is
// trial 133 exactly.
constexpr double kEpoch = 2460000.3, kPeriod = 0.57, kFrom = 20, kTo = 80;
// A trial of the search, near 40 d: the modulation is that sharp at these dates.
const double kBlazhko = kFrom + 133 * (kTo - kFrom) / 400;

// Parallel arrays with one time and one magnitude per point.
struct Curve {
    std::vector<double> jd;
    std::vector<float> mag;
};

// An RR Lyr-like curve on nights with gaps, modulated by the search's own model: its time term has the phase
// timePhase, its magnitude term magPhase (in cycles).
Curve ModulatedCurve(double timePhase, double magPhase, float timeAmp, float magAmp) {
    // A fixed seed gives the same gaps and noise on every call, so the JD and MAG curves share
    // their times.
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0, 0.005);
    Curve c;
    // Nights advance by 1 to 3 days, which leaves gaps. Each night gets 6 points spread over 0.3
    // d.
    for (int night = 0; night < 120; night += 1 + static_cast<int>(random() % 3)) {
        for (int k = 0; k < 6; ++k) {
            const double jd = kEpoch + night + 0.3 * k / 6;
            // The modulation angle at this time. 6.28318 is used as 2π for both the time term and
            // the magnitude term.
            const double angle = jd / kBlazhko * 6.28318;
            const float dt = static_cast<float>(timeAmp * std::sin(angle + timePhase * 6.28318));
            const float dm = static_cast<float>(magAmp * std::sin(angle + magPhase * 6.28318));
            // The time shift moves the pulsation phase, which is then folded into [0, 1).
            double phase = (jd + dt - kEpoch) / kPeriod;
            phase -= std::floor(phase);
            const double shape = 0.4 * std::cos(2 * M_PI * phase) + 0.15 * std::cos(4 * M_PI * phase + 0.5);
            c.jd.push_back(jd);
            c.mag.push_back(static_cast<float>(12 + shape + noise(random)) - dm);
        }
    }
    return c;
}

} // namespace

// Each mode gets a curve modulated only in its own quantity, at phase 0.3 cycles. The amplitudes
// 0.02 and 0.1 are the same ones passed to the search.
TEST(LightCurveBlazhko, BothSearchesFindTheModulationPeriod) {
    for (bool magnitude : {false, true}) {
        SCOPED_TRACE(magnitude ? "MAG" : "JD");
        const Curve c = magnitude ? ModulatedCurve(0, 0.3, 0.02f, 0.1f) : ModulatedCurve(0.3, 0, 0.02f, 0.1f);
        // The time window 0 to 1e300 admits every point.
        BlazhkoShiftedCurve curve(c.jd.data(), c.mag.data(), static_cast<int>(c.jd.size()), 0, 1e300);
        std::vector<double> residual(401, 10000);
        const LightCurveBlazhkoResult result =
            SearchLightCurveBlazhko(curve, kEpoch, kPeriod, kFrom, kTo, 0.02f, 0.1f, magnitude, residual.data());
        EXPECT_NEAR(result.bestPeriod, kBlazhko, (kTo - kFrom) / 400);
        // The best measure must be the one stored at kBlazhko's trial, index 133.
        EXPECT_EQ(residual[133], result.bestMeasure);
        // The single measure of the interface agrees with the search's.
        EXPECT_EQ(BlazhkoBinScatter(c.jd.data(), c.mag.data(), static_cast<int>(c.jd.size()), kEpoch, kPeriod, kBlazhko,
                                    magnitude ? 0 : 0.30000000000000004, magnitude ? 0.30000000000000004 : 0, 0.02, 0.1,
                                    0, 1e300),
                  result.bestMeasure);
    }
}

// Fixture with a view and a host; each message a command is expected to show is queued before the
// command runs.
class LightCurveBlazhkoCommand : public testing::Test, protected testing_support::OrvaneWindow {};

TEST_F(LightCurveBlazhkoCommand, RangesAndCurvesThatCannotBeSearchedChangeNothing) {
    CPeriodView& v = view();
    v.m_dBlazhkoBest = 7;
    for (auto [from, to] : {std::pair{40.0, 40.0}, {40.0, 30.0}, {0.0, 30.0}}) {
        v.m_dBlazhkoFrom = from;
        v.m_dBlazhkoTo = to;
        // The expected message for each case: {40, 40} and {40, 30} fail the width check, and {0,
        // 30} fails the start check, so each case answers exactly one message.
        if (!(to - from >= 0.0001)) host.answerMessage("Blazhko-Perioden-Suchbereich mit < 0.01d ist zu klein");
        if (!(from > 0)) host.answerMessage("Der Suchbereich von 0.000000 bis 30.000000 ist nicht brauchbar");
        app.routeCommand(kBlazhkoPeriodSearchJD);
    }
    // The range and period are valid now, but the model holds no points, so the magnitude search
    // must stop at the point-count message.
    v.m_dBlazhkoFrom = 20;
    v.m_dBlazhkoTo = 80;
    v.m_dPeriod = 0.5;
    host.answerMessage("mindestens 3 Messwerte"); // no points
    app.routeCommand(kBlazhkoPeriodSearchMag);
    host.verifyDone();
    // The value 7 set before the runs shows that no refused run wrote a result.
    EXPECT_EQ(v.m_dBlazhkoBest, 7);
}
