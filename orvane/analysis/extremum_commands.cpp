// Timing of maxima and minima on the loaded curve: the searches of the menu and the toolbar, the error
// estimate, the finders that walk through a long curve, and the way through their lists.

#include <algorithm>

#include "orvane/analysis/extrema.h"
#include "orvane/workspace/period_view.h"

void CPeriodView::ClearFoundExtrema() {
    m_nMinFound = 0;
    m_nMaxFound = 0;
    m_nMinShown = 0;
    m_nMaxShown = 0;
}

void CPeriodView::OnShowNextExtremum() {
    if (m_bSrcKepler != 1) return;
    if (m_nMinFound > 0) {
        if (m_nMinShown < m_nMinFound) ++m_nMinShown;
        m_nMinShown = std::clamp(m_nMinShown, 1, std::min(m_nMinFound, kFoundSlots - 1));
        m_dJDMinimumHel = m_dFoundMinJD[m_nMinShown];
        m_fMinMag[0] = m_fFoundMinMag[m_nMinShown];
        invalidate();
    }
    if (m_nMaxFound > 0) {
        if (m_nMaxShown < m_nMaxFound) ++m_nMaxShown;
        m_nMaxShown = std::clamp(m_nMaxShown, 1, std::min(m_nMaxFound, kFoundSlots - 1));
        m_dJDMaximumHel = m_dFoundMaxJD[m_nMaxShown];
        m_fMaxMag[0] = m_fFoundMaxMag[m_nMaxShown];
        invalidate();
    }
}
