// Folding and period search commands of the light-curve window.

#include <algorithm>
#include <cmath>

#include "orvane/analysis/period_search.h"
#include "orvane/model/catalogue_elements.h"
#include "orvane/workspace/period_view.h"
#include "orvane/workspace/periode_dialog.h"

namespace orvane {

CPeriodView::IndexRange CPeriodView::ActiveRange() const {
    IndexRange range;
    const int n = std::clamp(m_nPoints, 0, kMaxPoints);
    if (n == 0) return range;
    const int first = std::clamp(m_iJDmin, 0, n - 1), last = std::clamp(m_iJDmax, 0, n - 1);
    // A cut-out without a point keeps the neighbours of its interval (or the point next to it beyond the data):
    // its first index lies after the shown interval or its last one before it. It has no point to take.
    if (m_nZoomLevel > 0 && (std::fabs(m_dJD[first]) > m_dJDmax || std::fabs(m_dJD[last]) < m_dJDmin)) return range;
    range.reversed = m_iJDmin > m_iJDmax;
    range.first = range.reversed ? 0 : first;
    range.last = range.reversed ? n - 1 : last;
    if (m_nZoomLevel > 0) {
        range.from = m_dJDmin;
        range.to = m_dJDmax;
        for (int i = range.first; i <= range.last; ++i) range.outside += m_dJD[i] > 0 && !range.takes(m_dJD[i]);
    }
    return range;
}

namespace {

// The points of a search: the active range without its last index (a reversed range: all loaded points).
period_search::PhaseBinMeasure SearchPoints(const CPeriodView& view, const double* jd, const float* mag, double epoch,
                                            double jdLow, double jdHigh) {
    const CPeriodView::IndexRange range = view.ActiveRange();
    const int end = range.empty() ? 0 : (range.reversed ? range.last + 1 : range.last);
    return period_search::PhaseBinMeasure(jd, mag, range.empty() ? 0 : range.first, end, jdLow, jdHigh, epoch);
}

} // namespace

float CPeriodView::PhaseBinScatter(const double* jd, const float* mag, int, double epoch, double period, double jdLow,
                                   double jdHigh) {
    period_search::PhaseBinMeasure measure = SearchPoints(*this, jd, mag, epoch, jdLow, jdHigh);
    return measure(period);
}

void CPeriodView::OnPeriodSearch() {
    // Outside the phase view the search starts with the fold: in help mode the fold's help opens and nothing runs.
    if (m_bPhaseView != 1 && ShowFoldHelpInstead()) return;
    if (m_bPhaseView != 1) OnViewFold();
    m_nBlazhkoMode = 0;
    m_bSearchPanel = 1;
    m_bColouredFold = 1;
    if (m_bCutOutMode == 1) host().messageBox("Ausschnitt ist aktiv", "Daten werden verändert");
    host().setCursor(platform::CursorShape::Wait);

    // A range that is too narrow, too low or not finite is replaced.
    if (!(m_dPeriodTo - m_dPeriodFrom >= 0.0001) || m_dPeriodFrom < 0.01 || m_dPeriodTo < 0.01 ||
        !std::isfinite(m_dPeriodFrom) || !std::isfinite(m_dPeriodTo)) {
        host().messageBox("Perioden-Suchbereich mit < 0.001d zu klein");
        m_dPeriodFrom = 0.001;
        m_dPeriodTo = 100;
    }

    period_search::PhaseBinMeasure measure = SearchPoints(*this, m_dJD, m_fMag, m_dEpoch, m_dJDmin, m_dJDmax);
    if (measure.count() < 3) {
        host().setCursor(platform::CursorShape::Arrow);
        m_bSearchPanel = 0;
        host().messageBox("Zu wenige Messwerte für die Periodensuche: im Zeitbereich der Kurve werden mindestens "
                          "3 Punkte gebraucht.");
        invalidate();
        return;
    }
    m_dPeriodStep = (m_dPeriodTo - m_dPeriodFrom) / period_search::kTrials;
    std::fill(m_dSearchResidual, m_dSearchResidual + period_search::kTrials, 1000.0);
    const period_search::SearchResult result =
        period_search::SearchPeriods(measure, m_dPeriodFrom, m_dPeriodTo, m_dSearchResidual);

    m_dPeriod = result.bestPeriod;
    m_dBestPeriod = result.bestPeriod;
    m_dFourierPeriod = result.bestPeriod;
    m_dPeriodCopy = result.bestPeriod;
    invalidate();
    host().setCursor(platform::CursorShape::Arrow);
    host().beep(1500, 100);
    m_bSearchPanel = 0;
}

// In the O-C view the settings act as the O-C settings do: the diagram follows the elements, and no empty phase
// view is drawn over it (the list could not be shown again without reading it anew).
void CPeriodView::OnFoldSettings() {
    if (m_bBRView == 1) {
        OnOcSettings();
        return;
    }
    RunPeriodeDialog();
    m_bPhaseView = 1;
    m_bLightCurveView = 0;
    invalidate();
}

// A new period shows in the view; in the O-C view the diagram is computed for it.
void CPeriodView::ShowChangedPeriod() {
    if (m_bBRView == 1)
        RecomputeOC();
    else
        invalidate();
}

// The fold settings dialog with the window's values, the catalogue elements of the star shown offered as epoch
// and period; they come back only when OK closed it. Abbrechen takes nothing over (not even the fields an OK
// refused by a range check had read): the elements the user found stay.
void CPeriodView::RunPeriodeDialog() {
    Periode dialog;
    dialog.m_strStarName = m_strStarName;
    // Only the catalogue elements of the star shown: those of a star read before are none of its.
    const CatalogueElements own = CatalogueElementsOf(*this, m_strStarName);
    const bool catalogue = own.period != 1.0;
    dialog.m_dEpoch = catalogue ? own.epoch : m_dEpoch;
    dialog.m_dPeriod = catalogue ? own.period : m_dPeriod;
    dialog.m_nSommerzeit = setSommerzeit;
    dialog.m_dBlazhkoAmp = m_dBlazhkoAmp;
    dialog.m_dBlazhkoPeriod = m_dBlazhkoPeriod;
    dialog.m_dBlazhkoPhase = m_dBlazhkoPhase;
    dialog.m_dBlazhkoTo = m_dBlazhkoTo;
    dialog.m_dBlazhkoFrom = m_dBlazhkoFrom;
    dialog.m_fErrorLimit = m_fErrorLimit;
    dialog.m_dPeriodTo = m_dPeriodTo;
    dialog.m_dPeriodStep = m_dPeriodStep;
    dialog.m_dPeriodFrom = m_dPeriodFrom;
    dialog.m_fPeriodDelta = m_fPeriodDelta;
    dialog.m_fEpochDelta = m_fEpochDelta;
    dialog.m_fOCCycles = m_fOCCycles;
    dialog.m_fOCOffset = m_fOCOffset;
    dialog.m_bOCFixRight = m_bOCFixRight;
    dialog.m_bOCFixLeft = m_bOCFixLeft;
    dialog.m_dQuadTerm = m_dQuadTerm;

    if (host().runModal(dialog) != platform::IDOK) return;
    m_strStarName = dialog.m_strStarName;
    m_dEpoch = dialog.m_dEpoch;
    m_dPeriod = dialog.m_dPeriod;
    setSommerzeit = dialog.m_nSommerzeit;
    m_dBlazhkoAmp = dialog.m_dBlazhkoAmp;
    m_dBlazhkoPeriod = dialog.m_dBlazhkoPeriod;
    m_dBlazhkoPhase = dialog.m_dBlazhkoPhase;
    m_dBlazhkoTo = dialog.m_dBlazhkoTo;
    m_dBlazhkoFrom = dialog.m_dBlazhkoFrom;
    m_fErrorLimit = dialog.m_fErrorLimit;
    m_dPeriodTo = dialog.m_dPeriodTo;
    m_dPeriodStep = dialog.m_dPeriodStep;
    m_dPeriodFrom = dialog.m_dPeriodFrom;
    m_fPeriodDelta = dialog.m_fPeriodDelta;
    m_fEpochDelta = dialog.m_fEpochDelta;
    m_fOCCycles = dialog.m_fOCCycles;
    m_fOCOffset = dialog.m_fOCOffset;
    m_bOCFixRight = dialog.m_bOCFixRight;
    m_bOCFixLeft = dialog.m_bOCFixLeft;
    m_dQuadTerm = dialog.m_dQuadTerm;
}

void CPeriodView::OnPeriodDiv2() {
    m_dPeriod = m_dPeriod / 2;
    m_fPeriodDelta /= 2;
    m_dPeriodCopy = m_dPeriod;
    ShowChangedPeriod();
}

void CPeriodView::OnPeriodDiv3() {
    m_dPeriod = m_dPeriod / 3;
    m_fPeriodDelta /= 3;
    m_dPeriodCopy = m_dPeriod;
    ShowChangedPeriod();
}

void CPeriodView::OnToolbarPeriodDiv2() { OnPeriodDiv2(); }

void CPeriodView::OnToolbarPeriodDiv3() { OnPeriodDiv3(); }

void CPeriodView::OnPeriodTimes2() {
    m_dPeriod = 2 * m_dPeriod;
    m_fPeriodDelta *= 2;
    m_dPeriodCopy = m_dPeriod;
    ShowChangedPeriod();
}

void CPeriodView::OnPeriodTimes3() {
    m_dPeriod = 3 * m_dPeriod;
    m_fPeriodDelta *= 3;
    m_dPeriodCopy = m_dPeriod;
    ShowChangedPeriod();
}

void CPeriodView::OnMirror() {
    m_bMirror = 1 - m_bMirror;
    invalidate();
}

} // namespace orvane
