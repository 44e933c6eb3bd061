// The commands that switch between the light-curve, phase and O-C views, the conversion of a folded curve back
// into a light curve, the next comparison star, and the star statistics other commands rely on.

#include <algorithm>
#include <cmath>
#include <string>

#include "orvane/model/point_interval.h"
#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

void CPeriodView::OnViewLightCurve() {
    m_bPhaseView = 0;
    m_bBRView = 0;
    m_bLightCurveView = 1;
    if (ShowWholeCurve()) {
        m_dPeriod = m_dJDmax - m_dJDmin;
        m_dEpoch = m_dJDmin;
    }
    m_nOCCount = 0;
    invalidate();
}

bool CPeriodView::ShowWholeCurve() {
    // Scan of the valid points. The magnitude bounds are not reset: they only grow.
    double jdMin = 2499999.0, jdMax = 2400000.0;
    bool found = false;
    int valid = 0;
    const int n = ClampedCount(m_nPoints, kMaxPoints);
    for (int i = 0; i < n; ++i) {
        const double jd = m_dJD[i];
        if (!(jd > 1000) || !std::isfinite(jd)) continue;
        if (IsUsableMagnitude(m_fMag[i])) {
            if (m_fMag[i] < m_fMagMin) m_fMagMin = m_fMag[i];
            if (m_fMag[i] > m_fMagMax) m_fMagMax = m_fMag[i];
        }
        jdMin = std::min(jdMin, jd);
        jdMax = std::max(jdMax, jd);
        found = true;
        ++valid;
    }
    // Without a valid point the scan starts would leave an upside-down interval; the shown one stays.
    if (!found) return false;
    m_dJDmin = jdMin;
    m_dJDmax = jdMax;
    // Every shown point is active, also where the points are not stored in time order (nights added out of
    // order, a converted fold): the indices of the first and the last point inside.
    const IndexInterval shown = PointsOfInterval(m_dJD, n, jdMin, jdMax);
    m_iJDmin = shown.first;
    m_iJDmax = shown.last;
    // The whole curve is shown: its valid count, and no cut-out of it (made or half chosen) is left.
    m_nPointsRead = valid;
    if (m_bCutOutMode == 1) m_bCursorLine = 0;
    ClearZoomHistory();
    return true;
}

bool CPeriodView::ShowFoldHelpInstead() { return ShowHelpInstead("Help\\Hilfe_Faltung.rtf"); }

// The fold of the O-C view's time span would hold no point of the curve: the fold ends the O-C view and shows
// the whole curve, with the elements it has.
void CPeriodView::OnViewFold() {
    if (ShowFoldHelpInstead()) return;
    if (m_bBRView == 1) {
        m_bBRView = 0;
        ShowWholeCurve();
    }
    m_bPhaseView = 1;
    m_bLightCurveView = 0;
    m_dUnfoldJDmin = 0;
    m_dUnfoldJDmax = 0;
    m_dUnfoldPeriod = 0;
    m_strMethodNote = "Faltung von Lichtkurven";
    invalidate();
}

void CPeriodView::OnViewPartFold() {
    // The fold of partial curves starts from an empty model: a loaded curve is emptied only when the user agrees.
    if (m_nPoints > 0 &&
        host().messageBox(platform::format("Die geladene Lichtkurve (%i Messwerte) wird geleert; danach gelesene "
                                           "Dateien werden als Teil-Lichtkurven gefaltet.\nFortfahren?",
                                           m_nPoints),
                          "View Convolution (new)", platform::Buttons::YesNo) != platform::IDYES)
        return;
    m_bPhaseView = 1;
    m_bLightCurveView = 0;
    m_nRowsRead = 0;
    m_nPoints = 0;
    m_nPointsRead = 0; // the counts describe the emptied model
    m_nPointsBeforeAdd = 0;
    m_nDataSet = 0;
    m_bPointsMerged = 0; // the files read next are not averaged
    ClearFoundExtrema(); // results of the emptied curve
    ClearCurveNotes();
    ClearFourierFit();
    ClearZoomHistory();
    m_dJDmin = 246400000.0;
    m_dJDmax = 0;
    m_strMethodNote = "Faltung von Teil-Lichtkurven";
    m_bColouredFold = 1;
    invalidate();
}

void CPeriodView::OnFoldToLightCurve() {
    const char* caption = "Umwandlung der Faltung in eine Lichtkurve";
    // A fold needs a period: every time would become undefined for good.
    if (!(m_dPeriod > 0) || !std::isfinite(m_dPeriod)) {
        host().messageBox("Die Periode muss größer als 0 sein.\nKeine Umwandlung.", caption);
        return;
    }
    // The fold of a cut-out shows only the cut-out's points: only those are converted. The others are switched
    // off with their times kept, so that nothing of them is lost, and the question says so. The points are those
    // of the cut-out's time interval: a night stored between two of its nights (added out of time order) is not.
    const bool cutOut = m_nZoomLevel > 0;
    const double shownFrom = m_dJDmin, shownTo = m_dJDmax;
    const auto converted = [&](int i) {
        return !cutOut || (std::fabs(m_dJD[i]) >= shownFrom && std::fabs(m_dJD[i]) <= shownTo);
    };
    const int n = ClampedCount(m_nPoints, kMaxPoints);
    // Without a switched-on point to convert, the new curve would have none at all and no time interval.
    bool anyShown = false;
    for (int i = 0; i < n && !anyShown; ++i) anyShown = m_dJD[i] > 0 && converted(i);
    if (!anyShown) {
        host().messageBox("Die Faltung zeigt keinen Punkt.\nKeine Umwandlung.", caption);
        return;
    }
    const std::string question = std::string("Achtung, origial-Daten gehen verloren\nkonvertieren?") +
                                 (cutOut ? "\nNur die Punkte des Ausschnitts werden umgewandelt; die übrigen werden "
                                           "ausgeschaltet und behalten ihre Zeiten."
                                         : "");
    if (host().messageBox(question, caption, platform::Buttons::YesNo) != platform::IDYES) return;

    // The middle cycle of the data.
    const double cycles = std::floor((m_dJDmax - m_dJDmin) / m_dPeriod);
    const double middle = std::isfinite(cycles) ? std::trunc(std::trunc(cycles) / 2) : 0;

    m_dUnfoldJDmin = m_dJDmin;
    m_dUnfoldJDmax = m_dJDmax;
    m_dUnfoldPeriod = m_dPeriod; // the light-curve view puts the span of the converted points in its place
    m_dJDmin = 5599999.0;
    m_dJDmax = 0;
    for (int i = 0; i < n; ++i) {
        if (!converted(i)) {
            m_dJD[i] = -std::fabs(m_dJD[i]);
            continue;
        }
        // A switched-off point keeps its sign, and so stays off, in the new cycle.
        const double jd = std::fabs(m_dJD[i]);
        const double q = (jd - m_dEpoch) / m_dPeriod;
        const double folded = middle * m_dPeriod + m_dEpoch + m_dPeriod * (q - std::floor(q));
        m_dJD[i] = m_dJD[i] < 0 ? -folded : folded;
        // The new time is the point's own: a later magnitude calculation no longer derives it from the date.
        m_date[i].year = 0;
        if (m_dJD[i] < 0) continue;
        if (folded < m_dJDmin) m_dJDmin = folded;
        if (folded > m_dJDmax) m_dJDmax = folded;
    }
    // The converted curve is a curve of its own: the cut-outs of the one before are no levels of it, and its fit
    // was made on the times before.
    ClearZoomHistory();
    ClearFourierFit();
    OnViewLightCurve();
}

void CPeriodView::OnNextStar() {
    if (m_iStar < m_nStars - 1)
        ++m_iStar;
    else
        m_iStar = 1;
    invalidate();
}

void CPeriodView::OnJulianDate() { host().messageBox("JD"); }

void CPeriodView::ComputeStarStatistics() {
    const int stars = ClampedCount(m_nStars, kMaxStars);
    const int n = ClampedCount(m_nPoints, kMaxPoints);
    for (int star = 0; star < stars; ++star) {
        const float* mags = m_fStarMag[star];
        float sum = 0;
        for (int i = 0; i < n; ++i) sum += mags[i];
        const float mean = n > 0 ? sum / static_cast<float>(n) : 0.0f;
        float squares = 0;
        for (int i = 0; i < n; ++i) squares += (mags[i] - mean) * (mags[i] - mean);
        m_fStarAvg[star] = mean;
        m_fStarSigma[star] = n > 1 ? std::sqrt(squares / static_cast<float>(n - 1)) : 0.0f;
    }
}

void CPeriodView::ComputeColumnStatistics() {
    constexpr int kColumns = 6;
    const int n = ClampedCount(m_nPoints, kMaxPoints);
    // All columns in one pass over the points; each column still sums in point order. A column counts only the
    // points where it holds a magnitude: the 99.9 of a point taken in another band is none.
    float sum[kColumns] = {};
    int used[kColumns] = {};
    for (int i = 0; i < n; ++i) {
        if (!(m_dJD[i] > 100)) continue;
        for (int star = 0; star < kColumns; ++star)
            if (IsUsableMagnitude(m_fStarMag[star][i])) {
                sum[star] += m_fStarMag[star][i];
                ++used[star];
            }
    }
    float mean[kColumns];
    for (int star = 0; star < kColumns; ++star)
        mean[star] = used[star] > 0 ? sum[star] / static_cast<float>(used[star]) : 0.0f;
    float squares[kColumns] = {};
    for (int i = 0; i < n; ++i) {
        if (!(m_dJD[i] > 100 && m_fMag[i] < 33)) continue;
        for (int star = 0; star < kColumns; ++star) {
            if (!IsUsableMagnitude(m_fStarMag[star][i])) continue;
            const float d = m_fStarMag[star][i] - mean[star];
            squares[star] += d * d;
        }
    }
    for (int star = 0; star < kColumns; ++star) {
        m_fStarAvg[star] = mean[star];
        m_fStarSigma[star] = used[star] > 1 ? std::sqrt(squares[star] / static_cast<float>(used[star] - 1)) : 0.0f;
    }
}

} // namespace orvane
