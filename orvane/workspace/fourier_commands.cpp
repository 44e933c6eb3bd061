// The Fourier series of the light curve: its evaluation, the two fits, the shift and level scans and the
// commands of the light-curve menu and the toolbar.

#include <algorithm>
#include <cmath>
#include <vector>

#include "orvane/analysis/fourier.h"
#include "orvane/analysis/fourier_scans.h"
#include "orvane/analysis/period_search.h"
#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr float kMagStep = 0.002f;
const char* const kFourierCaption = "Abbruch Fourier";

// Order of a fit or an evaluation kept inside the coefficient arrays.
int ClampOrder(int n) { return std::clamp(n, 1, fourier::kMaxOrder); }

// The points of a fit: times and magnitudes.
struct FitPoints {
    std::vector<double> time;
    std::vector<double> mag;
};

// The switched-on points the range takes (indices first..last, inclusive, whose times it takes) with a measured
// magnitude.
FitPoints CollectPoints(const double* jd, const float* mag, const CPeriodView::IndexRange& range) {
    FitPoints points;
    for (int i = range.first; i <= range.last; ++i) {
        if (!(jd[i] > 0) || !IsUsableMagnitude(mag[i]) || !range.takes(jd[i])) continue;
        points.time.push_back(jd[i]);
        points.mag.push_back(mag[i]);
    }
    return points;
}

std::vector<double> Angles(const std::vector<double>& time, double origin, double period) {
    std::vector<double> theta(time.size());
    for (std::size_t i = 0; i < time.size(); ++i)
        theta[i] = fourier::Theta(time[i], origin, period, fourier::kPiSingle);
    return theta;
}

bool UsablePeriod(double period) { return period > 0 && std::isfinite(period); }

// The time origin of the series: the one its coefficients were fitted at, so that narrowing or widening the
// shown interval changes what is shown of the curve, not where it lies. Before any fit, the interval's start.
double Origin(const LightCurveModel& v) { return v.m_dFourierOrigin != 0 ? v.m_dFourierOrigin : v.m_dJDmin; }

} // namespace

// ---- evaluation ----

double CPeriodView::FourierValue(double t, int n) {
    return fourier::Value(m_dFourierA, m_dFourierB, ClampOrder(n),
                          fourier::Theta(t, Origin(*this), FourierFitPeriod(), fourier::kPiSingle));
}

double CPeriodView::FourierDerivative(double t, int n) {
    return fourier::Derivative(m_dFourierA, m_dFourierB, ClampOrder(n),
                               fourier::Theta(t, Origin(*this), FourierFitPeriod(), fourier::kPiDouble));
}

double CPeriodView::FourierSecondDerivative(double t, int n) {
    return fourier::SecondDerivative(m_dFourierA, m_dFourierB, ClampOrder(n),
                                     fourier::Theta(t, Origin(*this), FourierFitPeriod(), fourier::kPiSingle));
}

double CPeriodView::FourierValueShifted(double t, int n, float shift) {
    const double theta = ((t - Origin(*this)) + shift) * 2.0 * fourier::kPiSingle / FourierFitPeriod();
    return fourier::Value(m_dFourierA, m_dFourierB, ClampOrder(n), theta);
}

// ---- the fits ----

// Channel R, then B, then V into the fit's magnitudes, so that V wins over B and B over R.
void CPeriodView::CopyFourierChannel() {
    const int selected = (m_bChannelV ? 1 : 0) + (m_bChannelB ? 1 : 0) + (m_bChannelR ? 1 : 0);
    if (selected != 1 && m_nInfoMode == 1) host().messageBox("Bitte nur eine Farbe Wählen!", "Abbruch FOURIER");
    const int n = std::clamp(m_nPoints, 0, kMaxPoints);
    if (m_bChannelR) std::copy(m_fMagR, m_fMagR + n, m_fFourierMag);
    if (m_bChannelB) std::copy(m_fMagB, m_fMagB + n, m_fFourierMag);
    if (m_bChannelV) std::copy(m_fMag, m_fMag + n, m_fFourierMag);
}

// The checks before a fit changes anything; true (after the message) when the fit cannot run.
bool CPeriodView::RefuseFourierFit() {
    const int n = std::clamp(m_nPoints, 0, kMaxPoints);
    if (n == 0 || m_iJDmin < 0 || m_iJDmin >= n || m_iJDmax < 0 || m_iJDmax >= n) {
        host().messageBox("Wahrscheinlich sind noch keine Messwerte gelden.", kFourierCaption);
        return true;
    }
    const IndexRange range = ActiveRange();
    if (CollectPoints(m_dJD, m_fFourierMag, range).time.size() < 3) {
        host().messageBox("Zu wenige Messwerte für die Fourier-Approximation: im aktiven Bereich werden "
                          "mindestens 3 Punkte gebraucht.",
                          kFourierCaption);
        return true;
    }
    if (!UsablePeriod(m_dFourierPeriod)) {
        host().messageBox("Die Periode der Fourier-Reihe muss eine positive Zahl sein.", kFourierCaption);
        return true;
    }
    return false;
}

// A fit of order n starts: running flag and wait cursor on, the input channel copied; false, with the fit
// ended again, when the checks refuse it.
bool CPeriodView::BeginFourierFit(int n) {
    m_nFourierOrder = n;
    m_bFitRunning = 1;
    host().setCursor(platform::CursorShape::Wait);
    CopyFourierChannel();
    if (RefuseFourierFit()) {
        EndFourierFit();
        return false;
    }
    return true;
}

void CPeriodView::EndFourierFit() {
    m_bFitRunning = 0;
    host().setCursor(platform::CursorShape::Arrow);
}

void CPeriodView::DeferDerivativeMaxima(bool defer) {
    m_bDerivativeMaximaDeferred = defer ? 1 : 0;
    if (!defer && m_bDerivativeMaximaPending) ComputeDerivativeMaxima();
}

// Largest first and second derivative over the point times, for the scale of the drawn derivative curves.
void CPeriodView::ComputeDerivativeMaxima() {
    m_bDerivativeMaximaPending = m_bDerivativeMaximaDeferred;
    if (m_bDerivativeMaximaDeferred) return;
    m_fMaxDeriv1 = 1e-6f;
    m_fMaxDeriv2 = 1e-6f;
    const int n = std::clamp(m_nPoints, 0, kMaxPoints);
    for (int i = 0; i < n; ++i) {
        const float d1 = static_cast<float>(std::fabs(FourierDerivative(m_dJD[i], m_nFourierOrder)));
        const float d2 = static_cast<float>(std::fabs(FourierSecondDerivative(m_dJD[i], m_nFourierOrder)));
        if (d1 > m_fMaxDeriv1) m_fMaxDeriv1 = d1;
        if (d2 > m_fMaxDeriv2) m_fMaxDeriv2 = d2;
    }
}

CPeriodView::FitEnd CPeriodView::RunFourierSearch(int n, double* rmsBefore, double* rmsAfter) {
    n = ClampOrder(n);
    if (!BeginFourierFit(n)) return FitEnd::Refused;
    const IndexRange range = ActiveRange();

    // Start level: the mean of the file added last, or of the active range when that is empty.
    if (m_dFourierA[0] == 0) {
        float sum = 0;
        int count = 0;
        auto add = [&](int from, int to) {
            for (int i = from; i <= to; ++i)
                if (m_dJD[i] > 0 && IsUsableMagnitude(m_fMag[i]) && range.takes(m_dJD[i])) {
                    sum += m_fMag[i];
                    ++count;
                }
        };
        add(std::clamp(m_nPointsBeforeAdd, 0, kMaxPoints), std::clamp(m_nPoints, 0, kMaxPoints) - 1);
        if (count == 0) add(range.first, range.last);
        if (count > 0) m_dFourierA[0] = sum / static_cast<float>(count);
    }

    // The search goes on from the coefficients as they are, at their origin, with the base period now set.
    m_dFourierOrigin = Origin(*this);
    m_dFourierFitPeriod = m_dFourierPeriod;
    const FitPoints points = CollectPoints(m_dJD, m_fFourierMag, range);
    const fourier::Basis basis(Angles(points.time, m_dFourierOrigin, m_dFourierPeriod), n);
    std::vector<double> x = fourier::ToColumns(m_dFourierA, m_dFourierB, n);
    std::vector<double> residual(points.mag);
    for (int j = 0; j < basis.columns(); ++j)
        for (int i = 0; i < basis.rows(); ++i) residual[i] -= x[j] * basis.column(j)[i];
    const double divisor = range.last - range.first - 1 - range.outside;
    const auto rmsOf = [&] {
        double sum = 0;
        for (double r : residual) sum += r * r;
        return std::sqrt(sum / divisor);
    };
    if (rmsBefore) *rmsBefore = rmsOf();

    for (int sweep = 1; sweep <= 49; ++sweep) {
        const float step = 0.005f / static_cast<float>(sweep);
        const double before = fourier::CoordinateSweep(basis, residual, x, step);
        fourier::FromColumns(x, n, m_dFourierA, m_dFourierB);
        m_dFourierRms = static_cast<float>(std::sqrt(before / divisor));
        host().pump(30);
        if (m_bFitRunning == 0) {
            // Stopped by the right button: the coefficients of the last full sweep stay.
            if (rmsAfter) *rmsAfter = rmsOf();
            EndFourierFit();
            return FitEnd::Stopped;
        }
    }
    if (rmsAfter) *rmsAfter = rmsOf();
    ComputeDerivativeMaxima();
    host().beep(900, 100);
    EndFourierFit();
    return FitEnd::Finished;
}

int CPeriodView::FitFourierSearch(int n) { return RunFourierSearch(n) == FitEnd::Finished ? 1 : -1; }

CPeriodView::FitEnd CPeriodView::RunFourierLeastSquares(int n) {
    n = ClampOrder(n);
    const int orderBefore = m_nFourierOrder;
    if (!BeginFourierFit(n)) return FitEnd::Refused;
    const IndexRange range = ActiveRange();
    const FitPoints points = CollectPoints(m_dJD, m_fFourierMag, range);
    // With more coefficients than points the points do not fix the series: it swings freely between them and is
    // no fit of the curve. The fit before stays. (Columns the solver finds dependent within rounding get 0: a fit
    // of lower order.)
    const int coefficients = 2 * n + 1, count = static_cast<int>(points.time.size());
    if (coefficients > count) {
        m_nFourierOrder = orderBefore;
        host().messageBox(platform::format("Die Messwerte bestimmen die Fourier-Reihe der Ordnung %d nicht: sie hat "
                                           "%d Koeffizienten, im aktiven Bereich liegen %d Punkte.\nDie Anpassung "
                                           "wird nicht übernommen; bitte die Ordnung senken.",
                                           n, coefficients, count),
                          kFourierCaption);
        EndFourierFit();
        return FitEnd::Refused;
    }
    for (int i = 0; i <= 20; ++i) {
        m_dFourierA[i] = 0;
        m_dFourierB[i] = 0;
    }
    // The exact least-squares series at the fixed base period; its angles count from the start of the shown
    // interval, and the coefficients keep that origin.
    m_dFourierOrigin = m_dJDmin;
    m_dFourierFitPeriod = m_dFourierPeriod;
    const fourier::Basis basis(Angles(points.time, m_dFourierOrigin, m_dFourierPeriod), n);
    fourier::FitLeastSquares(basis, points.mag, m_dFourierA, m_dFourierB);
    const double sum = fourier::SumSquares(basis, points.mag, fourier::ToColumns(m_dFourierA, m_dFourierB, n));
    m_dFourierRms = static_cast<float>(std::sqrt(sum / (range.last - range.first - 1 - range.outside)));
    ComputeDerivativeMaxima();
    host().beep(800, 200);
    EndFourierFit();
    return FitEnd::Finished;
}

int CPeriodView::FitFourierLeastSquares(int n) { return RunFourierLeastSquares(n) == FitEnd::Finished ? 1 : -1; }

// Change of the RMS when each coefficient is raised by 1e-5 (not divided by the step).
void CPeriodView::FourierGradient(int n) {
    n = ClampOrder(n);
    const IndexRange range = ActiveRange();
    if (range.empty() || !UsablePeriod(FourierFitPeriod())) return;
    const FitPoints points = CollectPoints(m_dJD, m_fFourierMag, range);
    const fourier::Basis basis(Angles(points.time, Origin(*this), FourierFitPeriod()), n);
    const double divisor = std::max(1, range.last - range.first - range.outside);
    std::vector<double> x = fourier::ToColumns(m_dFourierA, m_dFourierB, n);
    const double r0 = std::sqrt(fourier::SumSquares(basis, points.mag, x) / divisor);
    std::vector<double> gradient(x.size());
    for (std::size_t j = 0; j < x.size(); ++j) {
        const double kept = x[j];
        x[j] += 1e-5;
        gradient[j] = std::sqrt(fourier::SumSquares(basis, points.mag, x) / divisor) - r0;
        x[j] = kept;
    }
    fourier::FromColumns(gradient, n, m_dFourierGradA, m_dFourierGradB);
}

// ---- the scans ----

namespace {

// The points of the scans: those of the active range, which the fit was made on (a cut-out: only its points),
// with positive time and a measured magnitude of channel V.
FitPoints ScanPoints(const CPeriodView& view) { return CollectPoints(view.m_dJD, view.m_fMag, view.ActiveRange()); }

} // namespace

void CPeriodView::FindFourierShift() {
    const FitPoints points = ScanPoints(*this);
    if (points.time.size() < 2 || !UsablePeriod(FourierFitPeriod())) return;
    const int n = ClampOrder(m_nFourierOrder);
    const fourier::Basis basis(Angles(points.time, Origin(*this), FourierFitPeriod()), n);
    const fourier::ScanResult scan =
        fourier::ScanShifts(basis, points.mag, m_dFourierA, m_dFourierB, FourierFitPeriod(),
                            static_cast<float>(FourierFitPeriod() * 0.001));
    // Without a sum below the starting bound the shift and the mean error stay.
    if (scan.found) {
        m_dFourierRms = static_cast<float>(std::sqrt(scan.best / static_cast<float>(points.time.size() - 1)));
        m_dFourierShift = scan.value;
    }
    invalidate();
}

void CPeriodView::OnFourierMagFit() {
    const FitPoints points = ScanPoints(*this);
    if (points.time.size() < 2 || !UsablePeriod(FourierFitPeriod())) return;
    const int n = ClampOrder(m_nFourierOrder);
    const fourier::Basis basis(Angles(points.time, Origin(*this), FourierFitPeriod()), n);
    const float level = static_cast<float>(m_dFourierA[0]);
    const float shift = static_cast<float>(m_dFourierShift);
    const double delta = shift * 2.0 * fourier::kPiSingle / FourierFitPeriod();
    // Residuals of the shifted series without its level; each trial level then costs one pass.
    double a[kFourierTerms];
    std::copy(m_dFourierA, m_dFourierA + kFourierTerms, a);
    a[0] = 0;
    std::vector<double> rest;
    fourier::SumSquaresTurned(basis, points.mag, a, m_dFourierB, delta, rest);
    const fourier::ScanResult scan = fourier::ScanLevels(rest, level);
    if (scan.found) {
        m_dFourierRms = static_cast<float>(std::sqrt(scan.best / static_cast<float>(points.time.size() - 1)));
        m_dFourierA[0] = scan.value;
    }
    invalidate();
}

// ---- commands ----

void CPeriodView::OnFourierApproximation() {
    if (RunFourierLeastSquares(m_nFourierOrder) != FitEnd::Finished) return; // a refusal changes nothing
    m_nFourierMode = 1;
    m_dFourierShift = 0;
    invalidate();
}

void CPeriodView::OnFourierContinue() {
    double before = 0, after = 0;
    if (RunFourierSearch(m_nFourierOrder, &before, &after) == FitEnd::Refused) return;
    m_dFourierShift = 0;
    // The search moves each coefficient in small steps; from the least-squares series of F it finds nothing
    // better, and the curve would not move. The status line says what the run achieved.
    const double beforeMmag = before * 1000, afterMmag = after * 1000;
    host().setStatusText(
        afterMmag < beforeMmag - 0.05
            ? platform::format("Fourier-Approximation CONTINUE: mittlerer Fehler %.1f mmag (vorher %.1f mmag)",
                               afterMmag, beforeMmag)
            : platform::format("Fourier-Approximation CONTINUE: keine Verbesserung, mittlerer Fehler bleibt %.1f mmag",
                               beforeMmag));
    invalidate();
}

void CPeriodView::OnFourierTimeErrorReduce() { FindFourierShift(); }

void CPeriodView::OnFourierOrderPlus2() { m_nFourierOrder = std::min(m_nFourierOrder + 2, 20); }

void CPeriodView::OnMagMinus() {
    m_dFourierA[0] = m_dFourierA[0] - kMagStep;
    FindFourierShift();
    invalidate();
}

void CPeriodView::OnMagPlus() {
    m_dFourierA[0] = m_dFourierA[0] + kMagStep;
    FindFourierShift();
    invalidate();
}

void CPeriodView::OnFourierOrderUp() {
    if (m_nFourierOrder < 20) ++m_nFourierOrder;
    m_strMethodNote.clear();
    invalidate();
}

void CPeriodView::OnFourierOrderDown() {
    if (m_nFourierOrder > 1) --m_nFourierOrder;
    m_strMethodNote.clear();
    invalidate();
}

void CPeriodView::OnFourierShow() {
    m_nFourierMode = 1;
    invalidate();
}

void CPeriodView::OnFourierHide() {
    m_nFourierMode = 0;
    invalidate();
}

// The span in single precision; a span that is not positive keeps the base period.
void CPeriodView::OnFourierPeriodTwiceSpan() {
    const float span = static_cast<float>(m_dJDmax - m_dJDmin);
    if (span > 0 && std::isfinite(span)) m_dFourierPeriod = span * 2.0;
    invalidate();
}

void CPeriodView::OnFourierPeriodSpan() {
    const float span = static_cast<float>(m_dJDmax - m_dJDmin);
    if (span > 0 && std::isfinite(span)) m_dFourierPeriod = span;
    invalidate();
}

} // namespace orvane
