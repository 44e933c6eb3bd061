#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

using platform::DialogStep;
using testing_support::OrvaneWindow;

namespace {

constexpr int kValueDialog = 144;
constexpr int kValueEdit = 1085;

// n points, one every 0.1 day from JD 2459000.05; V magnitude 10 + 0.1 i, comparison star 1 at 12 with the
// fluxes that give those magnitudes. Mode 1 takes the magnitudes as final, mode 2 computes them from the fluxes.
void LoadCurve(CPeriodView& v, int n, int mode) {
    v.m_nComputeMode = mode;
    v.m_nStars = 2;
    v.m_iStar = 1;
    v.m_fCompMagV[1] = 12.0f;
    v.m_bLightCurveView = 0; // the calculation leaves the period alone
    for (int i = 0; i < n; ++i) {
        v.m_dJD[i] = 2459000.05 + 0.1 * i;
        v.m_fMag[i] = 10.0f + 0.1f * static_cast<float>(i);
        v.m_dStarFlux[1][i] = 1e6;
        v.m_dStarFlux[0][i] = 1e6 * std::pow(10.0, -0.4 * (v.m_fMag[i] - 12.0));
        v.m_fStarMag[1][i] = 12.0f;
    }
    v.m_nPoints = n;
    v.m_dJDmin = v.m_dJD[0];
    v.m_dJDmax = v.m_dJD[n - 1];
    v.m_iJDmin = 0;
    v.m_iJDmax = n - 1;
}

// An AAVSO Extended file of one line per (time, magnitude, filter); comparison and check star as the format
// writes them.
std::string AavsoExtended(const std::vector<std::tuple<double, double, const char*>>& lines) {
    std::string text = "#TYPE=EXTENDED\n#DELIM=,\n#DATE=JD\n";
    for (const auto& [jd, mag, filter] : lines)
        text += platform::format("RR_LYR,%.4f,%.2f,0.01,%s,NO,STD,C1,11.2,K1,12.1,1.2,na,X123,n\n", jd, mag, filter);
    return text;
}

void AnswerValue(OrvaneWindow& w, const std::string& value) {
    w.host.answerDialog(kValueDialog, {DialogStep::setText(kValueEdit, value), DialogStep::ok()});
}

// Answers the value dialog with `answer` and runs "mag correction / shift" (direction 0) or the pier-flip
// correction in `direction` with its boundary between point `boundary` and the next.
void CorrectWith(OrvaneWindow& w, const std::string& answer, float direction, int boundary) {
    CPeriodView& v = w.view();
    AnswerValue(w, answer);
    if (direction == 0) {
        w.app.routeCommand(kMagCorrection);
    } else {
        v.m_dSelJDFrom = (v.m_dJD[boundary] + v.m_dJD[boundary + 1]) / 2;
        v.m_dSelJDTo = 0;
        v.PierFlipCorrection(direction);
    }
}

} // namespace

TEST(KillOutlier, RefusesWithoutSigmaOrRowAndSwitchesOffOutsideTheBand) {
    struct Case {
        int k;
        int stars;
        int answer;
        const char* message; // expected after the question; none: the command ran
        bool ran;
    };
    const Case cases[] = {
        {1, 2, platform::IDNO, nullptr, false},
        {0, 2, platform::IDYES, "ist Null", false},
        {1, 0, platform::IDYES, "kein Vergleichsstern", false}, // survey curve: no comparison rows
        {1, 2, platform::IDYES, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k * 10 + c.stars);
        OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadCurve(v, 10, 1);
        v.m_nStars = c.stars;
        v.m_nOutlierSigma = c.k;
        v.m_fStarMag[1][3] = 12.5f;
        v.m_fStarMag[1][7] = 11.5f;
        v.m_fStarAvg[1] = 12.0f;
        v.m_fStarSigma[1] = 0.1f;
        w.host.answerMessage("Sigma eliminieren", "Start", c.answer);
        if (c.message) w.host.answerMessage(c.message, "Hinweis", platform::IDOK);
        w.app.routeCommand(kKillOutlier);
        EXPECT_EQ(v.m_dJD[3] < 0, c.ran);
        EXPECT_EQ(v.m_dJD[7] < 0, c.ran);
        EXPECT_GT(v.m_dJD[4], 0);
        w.host.verifyDone();
    }
}

// A clean-up that would switch off every point is refused: a comparison row without magnitudes (the comparison
// columns of an AAVSO file of one band), or a band no point lies in.
TEST(KillOutlier, RefusesToSwitchOffTheWholeCurve) {
    for (const bool aavso : {true, false}) {
        SCOPED_TRACE(aavso ? "AAVSO V file" : "no point inside the band");
        OrvaneWindow w("", true);
        CPeriodView& v = w.view();
        if (aavso) {
            std::vector<std::tuple<double, double, const char*>> lines;
            for (int i = 0; i < 20; ++i) lines.emplace_back(2459000.40 + 0.01 * i, 12.0 + 0.02 * (i % 3), "V");
            w.host.answerFileDialog({w.folder.write("v.txt", AavsoExtended(lines))});
            ASSERT_TRUE(w.app.routeCommand(kOpenAavsoExtended));
        } else {
            LoadCurve(v, 20, 1);
            for (int i = 0; i < 20; ++i) v.m_fStarMag[1][i] = 13.0f;
            v.m_fStarAvg[1] = 12.0f;
            v.m_fStarSigma[1] = 0.1f;
        }
        ASSERT_EQ(v.m_nPoints, 20);
        v.m_nOutlierSigma = 3;
        w.host.answerMessage("Sigma eliminieren", "Start", platform::IDYES);
        w.host.answerMessage(aavso ? "hat keine Helligkeiten" : "kein Messpunkt liegt innerhalb von 3 Sigma", "Hinweis",
                             platform::IDOK);
        ASSERT_TRUE(w.app.routeCommand(kKillOutlier));
        w.host.verifyDone();
        ASSERT_TRUE(w.app.routeCommand(kDataCleaning));
        EXPECT_EQ(v.m_nPoints, 20);
    }
}

// The count after the edit is every point left on in the shown interval, its first and last point included, as
// "AnzValid" and the MiniMax report give it.
TEST(KillOutlier, CountsEveryPointLeftOn) {
    OrvaneWindow w;
    CPeriodView& v = w.view();
    LoadCurve(v, 30, 1);
    v.m_nOutlierSigma = 2;
    v.m_fStarAvg[1] = 12.0f;
    v.m_fStarSigma[1] = 0.1f;
    for (int i : {3, 9, 14, 20, 27}) v.m_fStarMag[1][i] = i % 2 ? 12.5f : 11.5f;
    w.host.answerMessage("Sigma eliminieren", "Start", platform::IDYES);
    ASSERT_TRUE(w.app.routeCommand(kKillOutlier));
    w.host.verifyDone();
    int on = 0;
    for (int i = 0; i < 30; ++i) on += v.m_dJD[i] > 0;
    ASSERT_EQ(on, 25);
    EXPECT_EQ(v.m_nPointsRead, 25);
}

// Removing outliers shows the curve again but keeps the elements the user found: the fold, the O-C settings and
// the report go on with them, not with the span of the curve.
TEST(KillOutlier, KeepsThePeriodAndEpoch) {
    OrvaneWindow w;
    CPeriodView& v = w.view();
    LoadCurve(v, 30, 1);
    v.m_nOutlierSigma = 2;
    v.m_fStarAvg[1] = 12.0f;
    v.m_fStarSigma[1] = 0.1f;
    v.m_fStarMag[1][12] = 12.5f;
    v.m_dPeriod = 0.8372;
    v.m_dEpoch = 2458999.31;
    w.host.answerMessage("Sigma eliminieren", "Start", platform::IDYES);
    ASSERT_TRUE(w.app.routeCommand(kKillOutlier));
    w.host.verifyDone();
    ASSERT_LT(v.m_dJD[12], 0);
    EXPECT_EQ(v.m_dPeriod, 0.8372);
    EXPECT_EQ(v.m_dEpoch, 2458999.31);
}

TEST(MaximaOnly, KeepsThePointsAtOrBelowTheMeanOfUsablePointsThatAreOn) {
    OrvaneWindow w;
    CPeriodView& v = w.view();
    LoadCurve(v, 7, 1);       // 10.0 .. 10.6, mean 10.3 without the two below
    v.m_fMag[6] = 99.9f;      // a missing value
    v.m_dJD[5] = -v.m_dJD[5]; // 10.5, off
    w.app.routeCommand(kMaximaOnly);
    // Mean of 10.0 .. 10.4: 10.2.
    ASSERT_EQ(v.m_nPoints, 3);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(v.m_fMag[i], 10.0f + 0.1f * static_cast<float>(i));
    EXPECT_EQ(w.host.beeps().back().frequency, 400);
}

// Each band is judged by itself: the B points of a two-band AAVSO file are kept at or below the mean of B.
TEST(MaximaOnly, JudgesEachBandByItself) {
    OrvaneWindow w("", true);
    CPeriodView& v = w.view();
    const double vMags[] = {12.0, 12.1, 12.2, 12.3, 12.4, 12.5, 12.4, 12.3, 12.2, 12.1, 12.0}; // mean 12.23
    std::vector<std::tuple<double, double, const char*>> lines;
    for (int i = 0; i < 11; ++i) {
        lines.emplace_back(2459000.40 + 0.01 * i, vMags[i], "V");
        lines.emplace_back(2459000.405 + 0.01 * i, i % 2 ? 13.0 : 12.8, "B"); // mean 12.89
    }
    w.host.answerFileDialog({w.folder.write("vb.txt", AavsoExtended(lines))});
    ASSERT_TRUE(w.app.routeCommand(kOpenAavsoExtended));
    ASSERT_EQ(v.m_nPoints, 22);
    ASSERT_TRUE(w.app.routeCommand(kMaximaOnly));
    std::vector<float> vKept, bKept;
    for (int i = 0; i < v.m_nPoints; ++i)
        (v.m_fMag[i] < 33 ? vKept : bKept).push_back(v.m_fMag[i] < 33 ? v.m_fMag[i] : v.m_fMagB[i]);
    EXPECT_EQ(vKept, (std::vector<float>{12.0f, 12.1f, 12.2f, 12.2f, 12.1f, 12.0f}));
    EXPECT_EQ(bKept, std::vector<float>(6, 12.8f));
}

// "AnzValid= n von m" and the MiniMax report count the valid points: an edit that removes or merges points
// leaves every point it keeps valid.
TEST(PointEdits, CountTheValidPointsThatAreLeft) {
    struct Case {
        int command;
        int points; // left after the edit; 0: whatever the edit leaves
    };
    const Case cases[] = {{kDataCleaning, 29}, {kAverageTwoValues, 14}, {kAverageDay, 3}, {kMaximaOnly, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadCurve(v, 30, 1); // three days of ten points
        v.m_dJD[5] = -v.m_dJD[5];
        v.m_nPointsRead = 30;
        w.app.routeCommand(c.command);
        if (c.points > 0) {
            EXPECT_EQ(v.m_nPoints, c.points);
        }
        EXPECT_GT(v.m_nPoints, 0);
        EXPECT_EQ(v.m_nPointsRead, v.m_nPoints);
    }
}

// While the O-C view shows a list, an edit of the light curve leaves the diagram's time axis.
TEST(PointEdits, TheOCViewKeepsItsAxis) {
    for (const int command : {kDataCleaning, kAverageTwoValues, kAverageDay, kMaximaOnly}) {
        SCOPED_TRACE(command);
        OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadCurve(v, 30, 1);
        v.m_dJD[5] = -v.m_dJD[5];
        v.m_bBRView = 1;
        v.m_dJDmin = 2455100.5;
        v.m_dJDmax = 2455300.5;
        ASSERT_TRUE(w.app.routeCommand(command));
        EXPECT_LT(v.m_nPoints, 30);
        EXPECT_EQ(v.m_dJDmin, 2455100.5);
        EXPECT_EQ(v.m_dJDmax, 2455300.5);
    }
}

// An edit that removes or merges points ends a cut-out and shows the whole curve: the light-curve view draws it
// on the whole curve's time axis, so that the window, its count and the points the calculations take agree. The
// phase view keeps the period and epoch it folds on.
TEST(PointEdits, AnEditInACutOutShowsTheWholeCurveOnItsAxis) {
    for (const bool phaseView : {false, true})
        for (const int command : {kDataCleaning, kAverageTwoValues, kAverageDay}) {
            SCOPED_TRACE(platform::format("command %d, %s", command, phaseView ? "phase view" : "light-curve view"));
            OrvaneWindow w;
            CPeriodView& v = w.view();
            LoadCurve(v, 30, 1); // three days of ten points
            v.m_bLightCurveView = 1;
            v.m_dJD[5] = -v.m_dJD[5];
            v.m_dSelJDFrom = 2459001.02; // points 10 .. 19
            v.m_dSelJDTo = 2459002.02;
            v.ZoomToSelection();
            ASSERT_EQ(v.m_nZoomLevel, 1);
            if (phaseView) {
                v.m_bLightCurveView = 0;
                v.m_bPhaseView = 1;
                v.m_dPeriod = 0.8372;
                v.m_dEpoch = 2458999.31;
            }
            ASSERT_TRUE(w.app.routeCommand(command));
            EXPECT_EQ(v.m_nZoomLevel, 0);
            EXPECT_EQ(v.m_iJDmin, 0);
            EXPECT_EQ(v.m_iJDmax, v.m_nPoints - 1);
            EXPECT_EQ(v.m_nPointsRead, v.m_nPoints);
            EXPECT_LT(v.m_dJDmin, 2459000.6); // the first day's points are shown again
            EXPECT_GT(v.m_dJDmax, 2459002.4); // and the last day's
            if (phaseView) {
                EXPECT_EQ(v.m_dPeriod, 0.8372);
                EXPECT_EQ(v.m_dEpoch, 2458999.31);
            } else {
                EXPECT_EQ(v.m_dEpoch, v.m_dJDmin);
                EXPECT_DOUBLE_EQ(v.m_dPeriod, v.m_dJDmax - v.m_dJDmin);
            }
            // Esc has no cut-out to go back to: the whole curve stays.
            const double jdMin = v.m_dJDmin, jdMax = v.m_dJDmax, epoch = v.m_dEpoch;
            w.app.keyPress(platform::VK_ESCAPE, 0, 27);
            EXPECT_EQ(v.m_dJDmin, jdMin);
            EXPECT_EQ(v.m_dJDmax, jdMax);
            EXPECT_EQ(v.m_dEpoch, epoch);
        }
}

TEST(MagCorrection, CorrectsTheShownTimesWithBothEndsAndChangesNothingWithoutANumber) {
    struct Case {
        const char* answer; // null: Cancel
        int mode;
        bool zoomed;
        float c;
        bool refused = false; // said so with a message
    };
    const Case cases[] = {
        {"0.25", 1, false, 0.25f},
        {"0.25", 2, false, 0.25f},
        {"0.25", 1, true, 0.25f},
        {nullptr, 1, false, 0.0f},
        {"abc", 1, false, 0.0f},
        {"0,25", 1, false, 0.25f},
        {" -0,25 ", 2, true, -0.25f}, // a decimal comma
        // Corrections beyond any magnitude scale would push the fluxes past infinity.
        {"-99999", 2, false, 0.0f, true},
        {"1000", 1, false, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer ? c.answer : "Cancel") + " mode " + std::to_string(c.mode));
        OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadCurve(v, 10, c.mode);
        v.m_dJD[3] = -v.m_dJD[3]; // switched off: corrected all the same
        const int first = c.zoomed ? 2 : 0, last = c.zoomed ? 5 : 9;
        v.m_dJDmin = std::fabs(v.m_dJD[first]);
        v.m_dJDmax = std::fabs(v.m_dJD[last]);
        v.m_fClickMags[0] = 0.125f;
        std::vector<DialogStep> steps = {
            DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.itemText(kValueEdit), "0.125"); })};
        if (c.answer) {
            steps.push_back(DialogStep::setText(kValueEdit, c.answer));
            steps.push_back(DialogStep::ok());
        } else {
            steps.push_back(DialogStep::cancel());
        }
        w.host.answerDialog(kValueDialog, steps);
        if (c.refused) w.host.answerMessage("höchstens 100 mag", "falsche Parameter", platform::IDOK);
        w.app.routeCommand(kMagCorrection);
        for (int i = 0; i < 10; ++i) {
            const bool inside = i >= first && i <= last;
            if (c.mode == 2 && i == 3) continue; // the calculation skips a switched-off point's magnitude
            EXPECT_NEAR(v.m_fMag[i], 10.0f + 0.1f * static_cast<float>(i) + (inside ? c.c : 0.0f), 1e-4) << i;
        }
        EXPECT_EQ(v.m_fMagShift, 0.0f);
        EXPECT_EQ(w.messages().size(), c.refused ? 1u : 0u);
        w.host.verifyDone();
    }
}

// The calculation a correction runs may switch points off (here the faint-point clean-up): the count of valid
// points shown is that of the points left switched on within the times shown. So after the calculation of a
// cut-out's interval (settings OK, Esc).
TEST(MagCorrection, CountsThePointsTheCalculationLeftSwitchedOn) {
    const struct {
        const char* name;
        int first, last, valid;
        bool shownInterval = false; // the calculation of the interval shown, not the correction
    } cases[] = {{"whole curve", 0, 9, 8}, {"cut-out", 2, 5, 3}, {"cut-out, its interval calculated", 2, 5, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadCurve(v, 10, 2);
        v.m_dJDmin = v.m_dJD[c.first];
        v.m_dJDmax = v.m_dJD[c.last];
        v.m_iJDmin = c.first;
        v.m_iJDmax = c.last;
        v.m_nPointsRead = c.last - c.first + 1;
        v.m_fElimLow = 0.5f;
        v.m_dStarFlux[1][4] = v.m_dStarFlux[1][7] = 1e5; // the comparison star faint: switched off
        if (c.shownInterval) {
            v.CalculateMagnitudesInShownInterval();
        } else {
            AnswerValue(w, "0.0");
            w.app.routeCommand(kMagCorrection);
        }
        w.host.verifyDone();
        EXPECT_LT(v.m_dJD[4], 0);
        EXPECT_LT(v.m_dJD[7], 0);
        EXPECT_EQ(v.m_nPointsRead, c.valid);
    }
}

// The corrections of computed magnitudes run the magnitude calculation again; the light-curve view stays as
// it was: the cut-out shown, its points, and the elements the user found.
TEST(MagCorrection, AndPierFlipKeepTheCutOutAndTheElementsOfTheLightCurveView) {
    for (const bool pierFlip : {false, true}) {
        SCOPED_TRACE(pierFlip ? "pier flip" : "mag correction");
        OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadCurve(v, 30, 2);
        v.m_bLightCurveView = 1;
        v.m_dSelJDFrom = 2459001.02; // points 10 .. 19
        v.m_dSelJDTo = 2459002.02;
        v.ZoomToSelection();
        v.m_dPeriod = 0.8372;
        v.m_dEpoch = 2458999.31;
        if (pierFlip) {
            v.m_dSelJDFrom = 2459001.42; // between points 13 and 14
            v.m_dSelJDTo = 0;
            AnswerValue(w, "0.1  1.0");
            v.PierFlipCorrection(-1);
        } else {
            AnswerValue(w, "0.1");
            w.app.routeCommand(kMagCorrection);
        }
        w.host.verifyDone();
        EXPECT_NEAR(v.m_fMag[15], 11.5f + (pierFlip ? -0.1f : 0.1f), 1e-4); // the correction acted
        EXPECT_EQ(v.m_dPeriod, 0.8372);
        EXPECT_EQ(v.m_dEpoch, 2458999.31);
        EXPECT_EQ(v.m_dJDmin, 2459001.02);
        EXPECT_EQ(v.m_dJDmax, 2459002.02);
        EXPECT_EQ(v.m_iJDmin, 10);
        EXPECT_EQ(v.m_iJDmax, 19);
    }
}

// Averaged points are means of magnitudes; the means of their fluxes give other magnitudes. The corrections move
// the means themselves: by the correction within the shown times, and after the pier-flip boundary about the
// first point behind it. The variable's row of the star table moves with them.
TEST(MagCorrection, AndPierFlipMoveTheMeansOfAnAveragedCurve) {
    struct Case {
        const char* name;
        int average;
        const char* answer;
        float direction; // 0: mag correction
        float slope;     // about the first point after the boundary
        float step;
    };
    const Case cases[] = {
        {"pairs, correction", kAverageTwoValues, "0.3", 0, 1.0f, 0.3f},
        {"nights, correction", kAverageDay, "-0.3", 0, 1.0f, -0.3f},
        {"pairs, U shift", kAverageTwoValues, "0.2 1.0", -1, 1.0f, -0.2f},
        {"nights, Z shift", kAverageDay, "0.2 1.0", +1, 1.0f, 0.2f},
        {"pairs, U scale", kAverageTwoValues, "0.0 0.9", -1, 1.1f, 0.0f},
        {"nights, Z scale", kAverageDay, "0.0 0.9", +1, 0.9f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadCurve(v, 40, 2); // four days of ten points
        // Neighbours a magnitude apart: a mean of magnitudes lies far from the magnitude of the mean flux.
        for (int i = 0; i < 40; ++i) {
            v.m_fMag[i] = 10.0f + static_cast<float>(i % 2) + 0.01f * static_cast<float>(i);
            v.m_dStarFlux[0][i] = 1e6 * std::pow(10.0, -0.4 * (v.m_fMag[i] - 12.0));
        }
        v.OnMagCalculation();
        ASSERT_TRUE(w.app.routeCommand(c.average));
        const int n = v.m_nPoints;
        ASSERT_GE(n, 4);
        const std::vector<float> means(v.m_fMag, v.m_fMag + n);
        const int boundary = c.direction == 0 ? -1 : n / 2 - 1; // the last point before it
        CorrectWith(w, c.answer, c.direction, boundary);
        w.host.verifyDone();
        const float m0 = means[static_cast<std::size_t>(boundary + 1)];
        for (int i = 0; i < n; ++i) {
            const float m = means[static_cast<std::size_t>(i)];
            const float expected = i <= boundary ? m : m0 + c.slope * (m - m0) + c.step;
            EXPECT_NEAR(v.m_fMag[i], expected, 2e-4) << i;
            EXPECT_FLOAT_EQ(v.m_fStarMag[0][i], v.m_fMag[i]) << i;
        }
    }
}

// On final magnitudes nothing is calculated after a correction: the variable's row of the star table and its mean,
// which the averaged reports write, move with the magnitudes.
TEST(MagCorrection, AndPierFlipMoveTheVariableRowOfFinalMagnitudes) {
    struct Case {
        const char* name;
        const char* answer;
        float direction; // 0: mag correction
        float step;      // for the points after the boundary (all points for the correction)
    };
    const Case cases[] = {
        {"correction", "0.5", 0, 0.5f},
        {"U shift", "0.2 1.0", -1, -0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow w("", true);
        CPeriodView& v = w.view();
        std::vector<std::tuple<double, double, const char*>> lines;
        for (int i = 0; i < 20; ++i) lines.emplace_back(2459000.40 + 0.01 * i, 12.0, "TG");
        w.host.answerFileDialog({w.folder.write("tg.txt", AavsoExtended(lines))});
        ASSERT_TRUE(w.app.routeCommand(kOpenAavsoExtended));
        ASSERT_EQ(v.m_nPoints, 20);
        const int boundary = c.direction == 0 ? -1 : 9; // the last point before it
        CorrectWith(w, c.answer, c.direction, boundary);
        float sum = 0;
        for (int i = 0; i < 20; ++i) {
            EXPECT_NEAR(v.m_fMag[i], i <= boundary ? 12.0f : 12.0f + c.step, 1e-5) << i;
            EXPECT_EQ(v.m_fStarMag[0][i], v.m_fMag[i]) << i;
            sum += v.m_fMag[i];
        }
        EXPECT_NEAR(v.m_fStarAvg[0], sum / 20, 1e-5);
    }
}

TEST(MagShift, ShiftsEveryUsablePointByTheChangeOfTheCatalogueMagnitude) {
    OrvaneWindow w;
    CPeriodView& v = w.view();
    LoadCurve(v, 10, 1);
    v.m_iJDmin = 2; // zoomed: the shift still covers every point
    v.m_iJDmax = 5;
    v.m_fMag[4] = kNoMagnitude;
    v.ApplyMagShift(12.0f);
    v.ApplyMagShift(11.5f);
    for (int i : {0, 1, 5, 9}) EXPECT_NEAR(v.m_fMag[i], 21.5f + 0.1f * static_cast<float>(i), 1e-4) << i;
    EXPECT_EQ(v.m_fMag[4], kNoMagnitude);
    EXPECT_NEAR(v.m_dStarFlux[0][9], 1e6 * std::pow(10.0, -0.4 * (10.9 + 11.5 - 12.0)), 1e-3);
    v.ApplyMagShift(kNoMagnitude); // no catalogue magnitude: no shift
    EXPECT_NEAR(v.m_fMag[9], 10.9f, 1e-4);
    EXPECT_EQ(v.m_fMagShift, 0.0f);
}

TEST(PierFlip, ShiftsOrRescalesThePointsAfterTheBoundary) {
    struct Case {
        const char* name;
        const char* answer; // null: no dialog expected, the kept parameters act
        float direction;
        int presses;
        int mode;
        float slope; // about the first point after the boundary
        float step;  // per press
    };
    const Case cases[] = {
        {"U twice", "0.2 1.0", -1, 2, 1, 1.0f, -0.2f},
        {"Z", "0.2 1.0", +1, 1, 1, 1.0f, 0.2f},
        {"U scale 0.9", "0.0 0.9", -1, 1, 1, 1.1f, 0.0f},
        {"Z scale 0.9", "0.0 0.9", +1, 1, 1, 0.9f, 0.0f},
        {"U scale 0.9 computed", "0.0 0.9", -1, 1, 2, 1.1f, 0.0f},
        {"shift computed", "0.2 1.0", -1, 1, 2, 1.0f, -0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadCurve(v, 10, c.mode);
        v.m_dJD[6] = -v.m_dJD[6];    // switched off: corrected all the same
        v.m_dSelJDFrom = 2459000.42; // between points 3 and 4
        v.m_dSelJDTo = 0;
        AnswerValue(w, c.answer);
        for (int p = 0; p < c.presses; ++p) v.PierFlipCorrection(c.direction);
        for (int i = 0; i < 10; ++i) {
            if (c.mode == 2 && i == 6) continue;
            const float m = 10.0f + 0.1f * static_cast<float>(i);
            const float expected = i < 4 ? m : 10.4f + std::pow(c.slope, c.presses) * (m - 10.4f) + c.step * c.presses;
            EXPECT_NEAR(v.m_fMag[i], expected, 2e-4) << i;
        }
        w.host.verifyDone();
    }
}

// A rescaling turns about the first switched-on point with a V magnitude after the boundary in time: not about a
// switched-off outlier, a point of another band, or a point of a later night stored before the boundary's night.
TEST(PierFlip, RescalesAboutTheFirstUsablePointAfterTheBoundaryInTime) {
    struct Case {
        const char* name;
        void (*prepare)(OrvaneWindow& w); // the curve; leaves the boundary in m_dSelJDFrom
        double pivot;                     // time of the point that keeps its magnitude
    };
    const Case cases[] = {
        {"switched-off outlier first",
         [](OrvaneWindow& w) {
             LoadCurve(w.view(), 10, 1);
             w.view().m_fMag[4] = 14.5f;
             w.view().m_dJD[4] = -w.view().m_dJD[4];
             w.view().m_dSelJDFrom = 2459000.42; // between points 3 and 4
         },
         2459000.55},
        {"no V magnitude first",
         [](OrvaneWindow& w) {
             LoadCurve(w.view(), 10, 1);
             w.view().m_fMag[4] = 99.9f;
             w.view().m_dSelJDFrom = 2459000.42;
         },
         2459000.55},
        {"later night stored first",
         [](OrvaneWindow& w) {
             CPeriodView& v = w.view();
             LoadCurve(v, 10, 1);
             for (int i = 0; i < 10; ++i) { // the later night at 0..4, the earlier one added behind it
                 v.m_dJD[i] = i < 5 ? 2459001.05 + 0.1 * i : 2459000.05 + 0.1 * (i - 5);
                 v.m_fMag[i] = i < 5 ? 11.0f + 0.1f * static_cast<float>(i) : 10.0f + 0.1f * static_cast<float>(i - 5);
                 v.m_dStarFlux[0][i] = 1e6 * std::pow(10.0, -0.4 * (v.m_fMag[i] - 12.0));
             }
             v.m_dJDmin = 2459000.05;
             v.m_dJDmax = 2459001.45;
             v.m_dSelJDFrom = 2459000.22; // in the earlier night, between .15 and .25
         },
         2459000.25},
        {"AAVSO file of V and B points",
         [](OrvaneWindow& w) {
             std::vector<std::tuple<double, double, const char*>> lines;
             for (int i = 0; i < 10; ++i) {
                 lines.emplace_back(2459000.05 + 0.1 * i, 10.0 + 0.1 * i, "V");
                 lines.emplace_back(2459000.07 + 0.1 * i, 10.5 + 0.1 * i, "B");
             }
             w.host.answerFileDialog({w.folder.write("vb.txt", AavsoExtended(lines))});
             ASSERT_TRUE(w.app.routeCommand(kOpenAavsoExtended));
             w.view().m_dSelJDFrom = 2459000.46; // after the V point at .45, before its B point at .47
         },
         2459000.55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow w("", true);
        CPeriodView& v = w.view();
        c.prepare(w);
        v.m_dSelJDTo = 0;
        const int n = v.m_nPoints;
        const std::vector<double> jd(v.m_dJD, v.m_dJD + n);
        const std::vector<float> before(v.m_fMag, v.m_fMag + n);
        float m0 = 0;
        for (int i = 0; i < n; ++i)
            if (std::fabs(jd[static_cast<std::size_t>(i)] - c.pivot) < 1e-6) m0 = before[static_cast<std::size_t>(i)];
        ASSERT_GT(m0, 0);
        AnswerValue(w, "0.0 0.9");
        v.PierFlipCorrection(-1);
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const bool after = std::fabs(jd[k]) > v.m_dSelJDFrom && IsUsableMagnitude(before[k]);
            EXPECT_NEAR(v.m_fMag[i], after ? m0 + 1.1f * (before[k] - m0) : before[k], 2e-4) << i;
        }
    }
}

TEST(PierFlip, RefusesWrongParametersAndAsksAgainAfterTheReset) {
    OrvaneWindow w;
    CPeriodView& v = w.view();
    LoadCurve(v, 10, 1);
    v.m_dSelJDFrom = 2459000.42;
    for (const char* wrong : {"0.0 2.0", "0.0 nan", "x"}) {
        AnswerValue(w, wrong);
        w.host.answerMessage("Amplitudenänderung", "falsche Parameter", platform::IDOK);
        v.PierFlipCorrection(-1);
        EXPECT_FLOAT_EQ(v.m_fMag[9], 10.9f) << wrong;
    }
    // Cancel, and a boundary after the last point, change nothing.
    w.host.answerDialog(kValueDialog, {DialogStep::cancel()});
    v.PierFlipCorrection(-1);
    v.m_dSelJDFrom = 2459999.0;
    AnswerValue(w, "0.3 1.0");
    v.PierFlipCorrection(-1);
    EXPECT_FLOAT_EQ(v.m_fMag[9], 10.9f);
    // The reset makes the next press ask again.
    v.ResetPierFlip();
    v.m_dSelJDFrom = 2459000.42;
    AnswerValue(w, "0.1 1.0");
    v.PierFlipCorrection(+1);
    EXPECT_NEAR(v.m_fMag[9], 11.0f, 1e-5);
    // Two clicks or none: refused with the rule.
    v.m_dSelJDTo = 2459000.8;
    w.host.answerMessage("nicht 2 x Mausklick", "PierFlip-Korrektur Warnung", platform::IDOK);
    v.PierFlipCorrection(+1);
    EXPECT_NEAR(v.m_fMag[9], 11.0f, 1e-5);
    w.host.verifyDone();
}

// The boundary belongs to the curve it was chosen on: after a fresh curve U refuses with the rule and changes
// nothing until a boundary is chosen on the new curve.
TEST(PierFlip, AFreshCurveHasNoBoundary) {
    const std::string sample = std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt";
    for (const int fresh : {kOpenResult, kRenew}) {
        SCOPED_TRACE(fresh == kRenew ? "Renew" : "file opened again");
        OrvaneWindow w;
        CPeriodView& v = w.view();
        w.host.answerFileDialog({sample});
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        ASSERT_GT(v.m_nPoints, 300);
        v.m_dSelJDFrom = (v.m_dJD[199] + v.m_dJD[200]) / 2; // 'a' and one click
        v.m_dSelJDTo = 0;
        const float before = v.m_fMag[300];
        AnswerValue(w, "0.2  1.0");
        w.app.keyPress('U', 0, 'u');
        ASSERT_NEAR(v.m_fMag[300], before - 0.2f, 1e-4);

        if (fresh == kOpenResult) w.host.answerFileDialog({sample});
        ASSERT_TRUE(w.app.routeCommand(fresh));
        const float freshMag = v.m_fMag[300];
        w.host.answerMessage("Die Zeitgrenze/PierFlip muss mit 'a' und einmal Mausklick links definiert sein.\n"
                             "Hinweis: nicht 2 x Mausklick.",
                             "PierFlip-Korrektur Warnung", platform::IDOK);
        w.app.keyPress('U', 0, 'u');
        w.host.verifyDone();
        EXPECT_EQ(v.m_fMag[300], freshMag);
    }
}
