// The README's O-C walk: orvane reads the sample's timed minima ("Daten Lesen,  JD in erster Spalte"), takes the
// period 0.8372 in the fold settings and finds the best epoch; the minima then lie on a slow wave around zero.
// A fresh start carries no Blazhko term, so the epoch is the one of the plain elements; a term the user typed
// into the settings is kept and bends the diagram.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "tests/support/orvane_window.h"
#include "tests/support/scratch_folder.h"

namespace {

using platform::DialogStep;

constexpr double kPeriod = 0.8372;

// The Part's measure of the diagram at one epoch, computed here on its own: the mean jump of the O-C value
// (the fractional cycle brought into -0.5 .. 0.5) from one time to the next.
double MeanJump(const orvane::CPeriodView& v, double epoch) {
    double sum = 0, previous = 0;
    int used = 0;
    for (int i = 0; i < v.m_nOCCount; ++i) {
        const double t = v.m_dOCJD[i];
        if (t < 1000) continue;
        const double e = (t - epoch) / kPeriod;
        double d = e - std::floor(e);
        if (d > 0.5) d -= 1;
        sum += std::fabs(d - previous);
        previous = d;
        ++used;
    }
    return sum / used;
}

struct Walk {
    testing_support::ScratchFolder data;
    testing_support::OrvaneWindow orvane;
    orvane::CPeriodView& v = orvane.view();

    // "Daten Lesen,  JD in erster Spalte" on the sample, then the period (and what else the test types) in
    // "S e t t i n g s   Periode und Blazhko".
    void ReadAndSetPeriod(std::vector<DialogStep> more = {}) {
        const std::string minima = data.path() + "OC_Cyg_SynEA_minima.txt";
        std::filesystem::copy_file(std::string(SAMPLES_DIR) + "/OC_Cyg_SynEA_minima.txt", minima);
        platform::ScriptHost& host = orvane.host;
        host.answerMessage("Erste Zeile wird überlesen", "B-R-Diagramm Datenstrukur", platform::IDOK);
        host.answerFileDialog({minima});
        ASSERT_TRUE(orvane.app.routeCommand(orvane::kOcReadJDFirst));
        ASSERT_GT(v.m_nOCCount, 100);
        std::vector<DialogStep> steps{DialogStep::setText(1001, "0.8372")};
        steps.insert(steps.end(), more.begin(), more.end());
        steps.push_back(DialogStep::ok());
        host.answerDialog(130, steps);
        ASSERT_TRUE(orvane.app.routeCommand(orvane::kOcSettings));
        host.verifyDone();
        ASSERT_EQ(v.m_dPeriod, kPeriod);
        ASSERT_EQ(v.m_bBRView, 1);
    }
};

TEST(SampleOCDiagram, TheBestEpochLaysTheMinimaOnASlowWaveAroundZero) {
    Walk walk;
    orvane::CPeriodView& v = walk.v;
    EXPECT_EQ(v.m_dBlazhkoAmp, 0); // a fresh start: no Blazhko term
    walk.ReadAndSetPeriod();
    ASSERT_TRUE(walk.orvane.app.routeCommand(orvane::kOcBestEpoch));

    // The epoch of the smallest measure over the trial epochs, one step of P/2000 apart.
    EXPECT_NEAR(v.m_dEpoch, 2449718.399620, kPeriod / 2000);
    for (double e : {v.m_dEpoch - kPeriod / 2000, v.m_dEpoch + kPeriod / 2000})
        EXPECT_LE(MeanJump(v, v.m_dEpoch), MeanJump(v, e));
    EXPECT_NEAR(v.m_dOCScatter, MeanJump(v, v.m_dEpoch), 1e-12);

    // Every minimum within a tenth of a cycle of zero, and neighbours close to each other: a slow wave.
    for (int i = 0; i < v.m_nOCCount; ++i) {
        const double e = (v.m_dOCJD[i] - v.m_dEpoch) / kPeriod;
        EXPECT_LT(std::fabs(e - std::round(e)), 0.1) << v.m_dOCJD[i];
    }
    EXPECT_LT(v.m_dOCScatter, 0.01);
}

TEST(SampleOCDiagram, ABlazhkoTermTypedIntoTheSettingsIsKept) {
    Walk walk;
    orvane::CPeriodView& v = walk.v;
    walk.ReadAndSetPeriod({DialogStep::setText(1005, "0.01")});
    EXPECT_EQ(v.m_dBlazhkoAmp, 0.01);
    ASSERT_TRUE(walk.orvane.app.routeCommand(orvane::kOcBestEpoch));
    EXPECT_EQ(v.m_dBlazhkoAmp, 0.01);
    // The term moves each value by up to a hundredth of a cycle with the hour of the observation.
    EXPECT_NE(v.m_dOCScatter, MeanJump(v, v.m_dEpoch));
}

} // namespace
