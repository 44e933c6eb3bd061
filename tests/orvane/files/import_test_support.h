#pragma once

// Shared pieces of the reader tests: a started orvane whose questions are answered from the script or with their
// safe default, and a snapshot of the model that shows whether a refused file changed anything.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvane/workspace/period_view.h"
#include "tests/support/orvane_window.h"

namespace import_test {

using testing_support::Messages;

struct Reader : testing_support::OrvaneWindow {
    Reader() : OrvaneWindow("", true) {}
    void run(int command) { EXPECT_TRUE(app.routeCommand(command)); }
    // The path of a file written into the test's folder.
    std::string write(const std::string& name, const std::string& text) { return folder.write(name, text); }
    Messages messagesFrom(std::size_t first) const {
        Messages all = messages();
        return Messages(all.begin() + static_cast<long>(std::min(first, all.size())), all.end());
    }
};

// What a reader may change, taken before and compared after.
struct ModelSnapshot {
    explicit ModelSnapshot(const orvane::CPeriodView& v)
        : points(v.m_nPoints), rows(v.m_nRowsRead), dataSet(v.m_nDataSet), stars(v.m_nStars),
          computeMode(v.m_nComputeMode), hjd(v.m_nHJD), threeColours(v.m_bThreeColours),
          fourierOrder(v.m_nFourierOrder), jdMin(v.m_dJDmin), jdMax(v.m_dJDmax), period(v.m_dPeriod), epoch(v.m_dEpoch),
          magMin(v.m_fMagMin), magMax(v.m_fMagMax), magShift(v.m_fMagShift), starName(v.m_strStarName),
          source(v.m_strSourceProgram) {
        for (int p = 0; p < 8; ++p) {
            jd.push_back(v.m_dJD[p]);
            mag.push_back(v.m_fMag[p]);
            flux.push_back(v.m_dStarFlux[0][p]);
            sets.push_back(v.m_nPointDataSet[p]);
        }
    }
    bool operator==(const ModelSnapshot&) const = default;

    int points, rows, dataSet, stars, computeMode, hjd, threeColours, fourierOrder;
    double jdMin, jdMax, period, epoch;
    float magMin, magMax, magShift;
    std::string starName, source;
    std::vector<double> jd;
    std::vector<float> mag;
    std::vector<double> flux;
    std::vector<int> sets;
};

inline std::ostream& operator<<(std::ostream& out, const ModelSnapshot& s) {
    return out << "points " << s.points << " rows " << s.rows << " set " << s.dataSet << " mode " << s.computeMode
               << " star " << s.starName << " source " << s.source << " jd0 " << s.jd[0] << " mag0 " << s.mag[0];
}

// A result file of the photometry program with two pictures.
inline std::string ResultFileText(int firstNet) {
    return "RESULT6.TXT    AnzahlselSterne= 3   30  -10C  V  X25  Atik_UT  Newton8\r\n"
           "Star 0  100 200 RRLYR  33.333  33.333 33.333        RA_DE=   19 25.46    42.78\r\n"
           "Star 1  110 210 TYC3142-1  11.200  11.800 10.900\r\n"
           "Star 2  120 220 TYC3142-2  12.000  12.500 11.600\r\n"
           "'2024-03-15T21:00:00 " +
           std::to_string(firstNet) +
           "     40000     16000   E0  p1.fit\r\n"
           "'2024-03-15T21:02:00 " +
           std::to_string(firstNet + 1000) + "     40100     16100   E0  p2.fit\r\n";
}

} // namespace import_test
