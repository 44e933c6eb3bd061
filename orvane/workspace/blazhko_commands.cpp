// The Blazhko searches of the folded light curve: the curve is shifted in time (JD) or in magnitude by sines
// of trial periods PB, folded with the current elements and measured in phase bins.

#include <algorithm>
#include <cmath>

#include "orvane/analysis/blazhko_search.h"
#include "orvane/analysis/oc_diagram.h"
#include "orvane/workspace/blazhko_texts.h"
#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

void CPeriodView::RunLightCurveBlazhkoSearch(bool magnitude) {
    // Outside the phase view the search starts with the fold: in help mode the fold's help opens and nothing runs.
    if (m_bPhaseView != 1 && ShowFoldHelpInstead()) return;
    // Values far beyond any meaning are refused first, without the warning of a narrow range.
    if (const std::optional<std::string> refusal = BlazhkoValuesRefusal(m_dBlazhkoFrom, m_dBlazhkoTo, m_dBlazhkoAmp)) {
        host().messageBox(*refusal);
        return;
    }
    const double width = m_dBlazhkoTo - m_dBlazhkoFrom;
    const bool narrow = !(width >= 0.0001);
    if (narrow) host().messageBox("Blazhko-Perioden-Suchbereich mit < 0.01d ist zu klein");
    // A range that cannot be searched is said so, as the O-C Blazhko search does; the narrow one was just said.
    if (!UsableSearchRange(m_dBlazhkoFrom, m_dBlazhkoTo)) {
        if (!narrow || !(m_dBlazhkoFrom > 0))
            host().messageBox(platform::format(kBadSearchRangeText, m_dBlazhkoFrom, m_dBlazhkoTo));
        return;
    }
    // The JD search shifts the points in time by the amplitude: without one every trial is the same.
    if (!magnitude && !(m_dBlazhkoAmp >= 0.00001)) {
        host().messageBox("Blazhko Amplitudde ist Null, macht keinen Sinn", "ABBRUCH:");
        return;
    }
    // The O-C view's time bounds are those of its diagram: the light curve is folded first, on its own bounds.
    if (m_bBRView == 1) OnViewFold();
    BlazhkoShiftedCurve curve(m_dJD, m_fMag, ClampedCount(m_nPoints, kMaxPoints), m_dJDmin, m_dJDmax);
    if (!(m_dPeriod > 0) || !std::isfinite(m_dPeriod) || curve.count() < 3) {
        host().messageBox("Die Blazhko-Suche braucht eine Periode über 0 und mindestens 3 Messwerte im "
                          "Zeitbereich der Kurve.");
        return;
    }
    const float timeAmp = static_cast<float>(m_dBlazhkoAmp);
    const float magAmp = static_cast<float>(m_dBlazhkoMagAmp);
    if (m_bPhaseView != 1) OnViewFold();
    m_bSearchPanel = 0;
    m_nBlazhkoMode = magnitude ? 10 : 1;
    host().setCursor(platform::CursorShape::Wait);

    std::fill(m_dSearchResidual, m_dSearchResidual + 401, 10000.0);
    const LightCurveBlazhkoResult result = SearchLightCurveBlazhko(
        curve, m_dEpoch, m_dPeriod, m_dBlazhkoFrom, m_dBlazhkoTo, timeAmp, magAmp, magnitude, m_dSearchResidual);
    m_dBlazhkoBest = result.bestPeriod;

    if (magnitude)
        host().messageBox(BlazhkoMagnitudeResultText(m_dBlazhkoFrom, m_dBlazhkoTo, m_dBlazhkoBest, "\n"), "Ergebnis ");
    else
        host().messageBox("Baustelle");
    invalidate();
    host().setCursor(platform::CursorShape::Arrow);
    host().beep(1500, 100);
}

void CPeriodView::OnBlazhkoSearchJD() { RunLightCurveBlazhkoSearch(false); }

void CPeriodView::OnBlazhkoSearchMag() { RunLightCurveBlazhkoSearch(true); }

} // namespace orvane
