// View modes of the light-curve window.

#include "orvane/workspace/period_view.h"

void CPeriodView::OnViewFold() {
    if (ShowHelpInstead("Help\\Hilfe_Faltung.rtf")) return;
    m_bPhaseView = 1;
    m_bLightCurveView = 0;
    m_dUnfoldJDmin = 0;
    m_dUnfoldJDmax = 0;
    m_strMethodNote = "Faltung von Lichtkurven";
    invalidate();
}
