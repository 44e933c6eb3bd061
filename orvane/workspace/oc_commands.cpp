// Commands of the O-C view: the view itself, the element buttons, the best epoch, the O-C period search, the
// Blazhko buttons and the O-C Blazhko search, and the binning of the plot.

#include <algorithm>
#include <cmath>

#include "orvane/analysis/blazhko_search.h"
#include "orvane/analysis/oc_diagram.h"
#include "orvane/workspace/input_dialogs.h"
#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

namespace {

// Both searches show this when their result reports that nothing was found.
const char kNoMeasureText[] = "Im Zeitfenster liegt kein O-C-Wert: die Elemente bleiben unverändert.";

} // namespace

// Switches to the O-C view alone by clearing the light-curve, phase, Blazhko and search-panel
// flags. Unlike ShowOCList, it also sets m_nOCCount to zero and repaints without calling
// ComputeOC.
void CPeriodView::OnViewBRDiagram() {
    m_bBRView = 1;
    m_nBlazhkoMode = 0;
    m_bLightCurveView = 0;
    m_bPhaseView = 0;
    m_nOCCount = 0;
    m_bSearchPanel = 0;
    invalidate();
}

void CPeriodView::OnOcSettings() {
    // The dialog may change the epoch and the period, so the O-C values are computed again from
    // whatever it left.
    RunPeriodeDialog();
    ComputeOC(*this, m_dEpoch, m_dPeriod);
    invalidate();
}

// Every element button ends here, so the plotted O-C values always follow the epoch and period
// just changed.
void CPeriodView::RecomputeOC() {
    ComputeOC(*this, m_dEpoch, m_dPeriod);
    invalidate();
}

void CPeriodView::OnEpochMinus() {
    m_dEpoch -= m_fEpochDelta;
    // The start of the O-C diagram's time axis moves with the epoch; in the light curve and the fold it is the
    // start of the curve's shown interval, which the epoch does not touch.
    if (m_bBRView) m_dJDmin -= m_fEpochDelta;
    RecomputeOC();
}

void CPeriodView::OnEpochPlus() {
    m_dEpoch += m_fEpochDelta;
    RecomputeOC();
}

void CPeriodView::OnPeriodMinus() {
    m_dPeriod -= m_fPeriodDelta;
    RecomputeOC();
}

void CPeriodView::OnPeriodPlus() {
    m_dPeriod += m_fPeriodDelta;
    RecomputeOC();
}

void CPeriodView::OnPeriodMinusTenth() {
    // This moves the period by a tenth of the step, so a step of 0.001 moves it by 0.0001.
    m_dPeriod -= m_fPeriodDelta / 10;
    RecomputeOC();
}

void CPeriodView::OnPeriodPlusTenth() {
    m_dPeriod += m_fPeriodDelta / 10;
    RecomputeOC();
}

void CPeriodView::OnQuadTermUp() {
    // The quadratic term grows by ten percent. A zero term stays zero with both buttons.
    m_dQuadTerm = 1.1 * m_dQuadTerm;
    RecomputeOC();
}

void CPeriodView::OnQuadTermDown() {
    // 0.9090909 is close to 1/1.1, so Down undoes Up apart from rounding: 2e-10 becomes 2.2e-10
    // and then returns to about 2e-10.
    m_dQuadTerm = 0.9090909 * m_dQuadTerm;
    RecomputeOC();
}

void CPeriodView::OnFindBestEpoch() {
    // Only a repaint follows here; no ComputeOC is called in this command.
    FindBestEpoch(*this, m_dPeriod);
    invalidate();
}

void CPeriodView::OnOcPeriodSearch() {
    // A range the check refuses is reported with both bounds, and nothing is changed.
    if (!UsableSearchRange(m_dPeriodFrom, m_dPeriodTo)) {
        host().messageBox(platform::format(kBadSearchRangeText, m_dPeriodFrom, m_dPeriodTo));
        return;
    }
    m_bSearchPanel = 1;
    m_nBlazhkoMode = 0;
    invalidate();
    m_bStopSearch = 0;
    // The best measure starts at 1000 and each of the 1000 residual slots starts at 100 before the
    // trials fill them.
    m_dSearchBest = 1000;
    std::fill(m_dSearchResidual, m_dSearchResidual + 1000, 100.0);
    // For example, a range from 0.5 to 0.6 split into 500 trials gives a step of 0.0002.
    m_dPeriodStep = (m_dPeriodTo - m_dPeriodFrom) / kOCPeriodTrials;
    FindBestEpoch(*this, m_dPeriod); // this epoch stays for every trial period

    const double epoch = EffectiveOCEpoch(*this, m_dEpoch);
    // The callback returns true to go on and false to end the search.
    const OCPeriodSearchResult result = SearchOCPeriods(PrepareOCTrials(*this), epoch, m_dPeriodFrom, m_dPeriodTo,
                                                        m_dBlazhkoPhase, m_dSearchResidual, [this](int k) {
                                                            // Only every 50th trial (k = 49, 99, ...) pumps
                                                            // messages and repaints. The stop flag is therefore
                                                            // only read at those trials.
                                                            if ((k + 1) % 50 != 0) return true;
                                                            host().pump(1);
                                                            invalidate();
                                                            return m_bStopSearch != 1;
                                                        });
    // When a period is found it becomes both the current and the best period, and the best epoch
    // takes the epoch fixed before the trials.
    if (result.found) {
        m_dSearchBest = result.bestMeasure;
        m_dPeriod = m_dBestPeriod = result.bestPeriod;
        m_dBestEpoch = m_dEpoch;
    } else {
        host().messageBox(kNoMeasureText);
    }
    // O-C values are recomputed with the final elements before the panel flag is cleared.
    ComputeOC(*this, m_dEpoch, m_dPeriod);
    invalidate();
    m_bSearchPanel = 0;
}

// ---- Blazhko term ----

void CPeriodView::OnBlazhkoPeriodSearch() {
    // The mode stays 1 even when the search below refuses to start.
    m_nBlazhkoMode = 1;
    OnOcBlazhkoSearch();
}

void CPeriodView::OnOcBlazhkoSearch() {
    m_dSearchBest = 1000;
    // Unlike the period search, the residuals start at 0 here. They are cleared before the checks,
    // so a refused search still leaves them cleared.
    std::fill(m_dSearchResidual, m_dSearchResidual + 1000, 0.0);
    // Written as a negation, the test also refuses an amplitude that is NaN.
    if (!(m_dBlazhkoAmp >= 0.00001)) {
        host().messageBox("Blazhko Amplitudde ist Null, macht keinen Sinn", "ABBRUCH:");
        return;
    }
    if (!UsableSearchRange(m_dBlazhkoFrom, m_dBlazhkoTo)) {
        host().messageBox(platform::format(kBadSearchRangeText, m_dBlazhkoFrom, m_dBlazhkoTo));
        return;
    }
    if (const std::optional<std::string> refusal = BlazhkoValuesRefusal(m_dBlazhkoFrom, m_dBlazhkoTo, m_dBlazhkoAmp)) {
        host().messageBox(*refusal);
        return;
    }
    m_nBlazhkoMode = 1;
    m_bSearchPanel = 1;
    m_bStopSearch = 0;
    invalidate();

    const BlazhkoSearchResult result = SearchOCBlazhko(*this, EffectiveOCEpoch(*this, m_dEpoch), m_dPeriod,
                                                       m_dBlazhkoFrom, m_dBlazhkoTo, m_dSearchResidual, [this](int k) {
                                                           // Messages are pumped every 10th trial, but the stop
                                                           // flag is read after every trial.
                                                           if ((k + 1) % 10 == 0) {
                                                               host().pump(1);
                                                               invalidate();
                                                           }
                                                           return m_bStopSearch != 1;
                                                       });
    if (result.found) {
        m_dSearchBest = result.bestMeasure;
        m_dBlazhkoBest = m_dBlazhkoPeriod = result.bestPeriod;
        // A found Blazhko period is followed by a phase scan. When nothing is found, O-C is only
        // recomputed with the current elements.
        ScanBlazhkoPhase(*this);
    } else {
        host().messageBox(kNoMeasureText);
        ComputeOC(*this, m_dEpoch, m_dPeriod);
    }
    invalidate();
    host().beep(700, 300);
    m_bSearchPanel = 0;
}

void CPeriodView::StepBlazhkoPeriod(double fraction) {
    // The step is relative to the period: 40 with 1/400 gives 40.1, and stepping down from there
    // gives 39.99975, not exactly 40.
    m_dBlazhkoPeriod += m_dBlazhkoPeriod * fraction;
    ScanBlazhkoPhase(*this);
    invalidate();
}

void CPeriodView::OnBlazhkoPeriodDown400() { StepBlazhkoPeriod(-1.0 / 400); }
void CPeriodView::OnBlazhkoPeriodUp400() { StepBlazhkoPeriod(1.0 / 400); }
void CPeriodView::OnBlazhkoPeriodDown100() { StepBlazhkoPeriod(-1.0 / 100); }
void CPeriodView::OnBlazhkoPeriodUp100() { StepBlazhkoPeriod(1.0 / 100); }

// The new phase shows at the next repaint.
void CPeriodView::OnBlazhkoPhaseScan() { ScanBlazhkoPhase(*this); }

void CPeriodView::StepBlazhkoPhase(double step) {
    // The phase step is added, not scaled, and then O-C is recomputed.
    m_dBlazhkoPhase += step;
    RecomputeOC();
}

void CPeriodView::OnBlazhkoPhaseDownFine() { StepBlazhkoPhase(-0.002); }
void CPeriodView::OnBlazhkoPhaseUpFine() { StepBlazhkoPhase(0.002); }
void CPeriodView::OnBlazhkoPhaseDownCoarse() { StepBlazhkoPhase(-0.1); }
void CPeriodView::OnBlazhkoPhaseUpCoarse() { StepBlazhkoPhase(0.1); }

// ---- binning ----

void CPeriodView::OnOcBinning() {
    ASAS_Dlg dialog;
    dialog.m_strTitle = "B-R-Kurve";
    dialog.m_strPrompt = "Anzahl der Max/Min\r\ndie zusammengefasst werder sollen:\r\n2 heißt, je 2 Max/min werden "
                         "zusammengefasst";
    // The dialog starts with the current m_nAsasCurve. A count below 1 leaves the plot as it is.
    dialog.m_strValue = platform::format("%i", m_nAsasCurve);
    if (host().runModal(dialog) != platform::IDOK) return;
    const int g = platform::atoiC(dialog.m_strValue);
    if (g < 1) return;
    BinOCPlot(*this, g);
    invalidate();
}

} // namespace orvane
