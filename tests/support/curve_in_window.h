#pragma once

// Puts a light curve into a light-curve window as a reader leaves it: the points, the active range over all
// of them, the time and magnitude limits of the switched-on points, epoch at the first time and period the span.

#include <algorithm>
#include <cmath>
#include <vector>

#include "orvane/workspace/period_view.h"

namespace testing_support {

inline void LoadCurve(orvane::CPeriodView& view, const std::vector<double>& jd, const std::vector<float>& mag) {
    const int n = static_cast<int>(jd.size());
    view.m_nPoints = n;
    view.m_nPointsRead = n;
    view.m_nPointsBeforeAdd = 0;
    view.m_nDataSet = 1;
    for (int i = 0; i < n; ++i) {
        view.m_dJD[i] = jd[i];
        view.m_fMag[i] = mag[i];
        view.m_nPointDataSet[i] = 0;
    }
    view.m_iJDmin = 0;
    view.m_iJDmax = n - 1;
    // Limits over the points that are switched on.
    view.m_dJDmin = 1e300;
    view.m_dJDmax = -1e300;
    for (double t : jd)
        if (t > 0) {
            view.m_dJDmin = std::min(view.m_dJDmin, t);
            view.m_dJDmax = std::max(view.m_dJDmax, t);
        }
    view.m_fMagMin = 1e30f;
    view.m_fMagMax = -1e30f;
    for (int i = 0; i < n; ++i)
        if (jd[i] > 0 && std::isfinite(mag[i]) && mag[i] < 33.0f) {
            view.m_fMagMin = std::min(view.m_fMagMin, mag[i]);
            view.m_fMagMax = std::max(view.m_fMagMax, mag[i]);
        }
    view.m_dEpoch = view.m_dJDmin;
    view.m_dPeriod = view.m_dJDmax - view.m_dJDmin;
}

} // namespace testing_support
