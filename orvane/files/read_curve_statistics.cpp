/*
 * Stores each star's mean and scatter in V, B and R. Stars from `rows` on, and channels from
 * `channels` on, keep default-constructed statistics. Rows are clamped to 0 .. kMaxStars and
 * points to kMaxPoints.
 */
#include "orvane/files/read_curve_statistics.h"

#include <algorithm>

#include "orvane/files/magnitude_statistics.h"

namespace orvane {

void StoreReadCurveStatistics(LightCurveModel& v, int rows, int channels) {
    const int points = ClampedCount(v.m_nPoints, kMaxPoints);
    rows = std::clamp(rows, 0, kMaxStars);
    for (int k = 0; k < kMaxStars; ++k) {
        MagnitudeStatistics s[3];
        const float* planes[3] = {v.m_fStarMag[k], v.m_fStarMagB[k], v.m_fStarMagR[k]};
        // The loop tests `k < rows`, so a star past the rows skips every channel. With channels =
        // 1, only s[0] is computed, and B and R get the default values.
        for (int c = 0; k < rows && c < channels && c < 3; ++c)
            s[c] = MagnitudeStatisticsOf(planes[c], v.m_dJD, points);
        v.m_fStarAvg[k] = s[0].mean;
        v.m_fStarSigma[k] = s[0].sigma;
        v.m_fStarAvgB[k] = s[1].mean;
        v.m_fStarSigmaB[k] = s[1].sigma;
        v.m_fStarAvgR[k] = s[2].mean;
        v.m_fStarSigmaR[k] = s[2].sigma;
    }
}

} // namespace orvane
