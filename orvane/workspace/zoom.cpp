// Cut-out of a time interval of the light curve with two clicks, and the way back through the zoom history.

#include <algorithm>
#include <cmath>
#include <utility>

#include "orvane/files/light_curve_import.h"
#include "orvane/model/point_interval.h"
#include "orvane/workspace/kept_view_elements.h"
#include "orvane/workspace/period_view.h"

namespace orvane {

namespace {

constexpr int kTopLevel = kZoomLevels - 1; // a cut-out at this level overwrites it

// Widens a bound pair with a magnitude below the missing-value mark.
void widen(float value, float& low, float& high) {
    if (!IsUsableMagnitude(value)) return;
    if (value < low) low = value;
    if (value > high) high = value;
}

// The valid count of an interval: its switched-on points among those the calculations take (the indices of the
// interval whose times lie in it: a night stored between them out of time order is not counted); none when no
// point lies in it.
int SwitchedOnPoints(const double* jd, int n, const IndexInterval& range, double from, double to) {
    if (!range.holdsPoints) return 0;
    int count = 0;
    for (int i = std::max(range.first, 0); i <= std::min(range.last, n - 1); ++i)
        if (jd[i] > 0 && jd[i] >= from && jd[i] <= to) ++count;
    return count;
}

} // namespace

void CPeriodView::OnImageCutOut() {
    m_dSelJDFrom = 0;
    m_dSelJDTo = 0;
    m_bCutOutMode = 1;
    host().beep(350, 100);
}

void CPeriodView::ZoomToSelection() {
    // A cut-out chosen from right to left is the same interval.
    if (m_dSelJDFrom > m_dSelJDTo) std::swap(m_dSelJDFrom, m_dSelJDTo);
    const double from = m_dSelJDFrom, to = m_dSelJDTo;
    const int n = ClampedCount(m_nPoints, kMaxPoints);

    IndexInterval range = PointsOfInterval(m_dJD, n, from, to);

    if (m_nZoomLevel < kTopLevel) ++m_nZoomLevel;
    if (m_nZoomLevel < 0) m_nZoomLevel = 0;
    m_dZoomJDmin[m_nZoomLevel] = m_dJDmin;
    m_dZoomJDmax[m_nZoomLevel] = m_dJDmax;
    m_fZoomMagMin[m_nZoomLevel] = m_fMagMin;
    m_fZoomMagMax[m_nZoomLevel] = m_fMagMax;

    // Only the time axis narrows: the magnitude bounds are those of the whole curve.
    m_fMagMin = m_fMagMinB = m_fMagMinR = 40;
    m_fMagMax = m_fMagMaxB = m_fMagMaxR = -5;
    for (int i = 0; i < n; ++i) {
        if (!(m_dJD[i] > 100)) continue;
        widen(m_fMag[i], m_fMagMin, m_fMagMax);
        widen(m_fMagB[i], m_fMagMinB, m_fMagMaxB);
        widen(m_fMagR[i], m_fMagMinR, m_fMagMaxR);
    }

    m_dJDmin = from;
    m_dJDmax = to;
    if (m_fMagMin == m_fMagMax) {
        m_fMagMin -= 0.01f;
        m_fMagMax += 0.01f;
    }
    if (m_dJDmin == m_dJDmax) {
        m_dJDmin -= 0.01;
        m_dJDmax += 0.01;
    }

    // A cut-out of one time (a double click) is widened above: it takes the points the widened interval shows,
    // also where a point lies at that very time.
    if (from == to) range = PointsOfInterval(m_dJD, n, m_dJDmin, m_dJDmax);
    m_iJDmin = range.first;
    m_iJDmax = range.last;
    m_nPointsRead = SwitchedOnPoints(m_dJD, n, range, m_dJDmin, m_dJDmax);
    m_dPeriod = m_dJDmax - m_dJDmin;
    m_dEpoch = m_dJDmin;

    m_dSelJDFrom = 0;
    m_dSelJDTo = 0;
    m_bCutOutMode = 0;
    ComputeColumnStatistics();
    invalidate();
}

void CPeriodView::ZoomBack() {
    const int level = m_nZoomLevel;
    const bool cutOutPending = m_bCutOutMode == 1;
    if (level > 0 && level < kZoomLevels) {
        m_nPointsBeforeAdd = 0;
        m_nPointsRead = 0;
        m_dJDmin = m_dZoomJDmin[level];
        m_dJDmax = m_dZoomJDmax[level];
        m_fMagMin = m_fZoomMagMin[level];
        m_fMagMax = m_fZoomMagMax[level];
        m_nZoomLevel = level - 1;

        // The restored level takes the points its cut-out chose, also where its edges lie beyond the data.
        const int n = ClampedCount(m_nPoints, kMaxPoints);
        const IndexInterval range = PointsOfInterval(m_dJD, n, m_dJDmin, m_dJDmax);
        m_iJDmin = range.first;
        m_iJDmax = range.last;
        // The points of the range that are switched on: one switched off by the right button is not valid.
        m_nPointsRead = SwitchedOnPoints(m_dJD, n, range, m_dJDmin, m_dJDmax);
        m_dPeriod = m_dJDmax - m_dJDmin;
        m_dEpoch = m_dJDmin;

        // The magnitudes are calculated again, unless they are means of merged points (the means of their fluxes
        // give other magnitudes); the magnitude bounds are those of the level just restored.
        const float magMin = m_fMagMin, magMax = m_fMagMax;
        if (!m_bPointsMerged) CalculateMagnitudesInShownInterval();
        m_fMagMin = magMin;
        m_fMagMax = magMax;
        ComputeColumnStatistics();
        invalidate();
    }
    // A cut-out whose first click waits ends as well: that click's time belongs to the scale just left.
    if (m_nZoomLevel <= 0 || cutOutPending) {
        m_bCutOutMode = 0;
        m_bCursorLine = 0;
    }
}

void CPeriodView::CalculateMagnitudesInShownInterval() {
    // The calculation takes the time bounds of the whole curve, which would lose the shown interval.
    const double jdMin = m_dJDmin, jdMax = m_dJDmax, period = m_dPeriod, epoch = m_dEpoch;
    const int indexMin = m_iJDmin, indexMax = m_iJDmax;
    OnMagCalculation();
    m_dJDmin = jdMin;
    m_dJDmax = jdMax;
    m_dPeriod = period;
    m_dEpoch = epoch;
    m_iJDmin = indexMin;
    m_iJDmax = indexMax;
    m_nPointsRead = CountPointsInRange(*this); // the calculation may have switched points of the interval off
}

void CPeriodView::CalculateMagnitudesKeepingElements() {
    // The fold's epoch (moved by a click), the O-C ephemeris and the O-C diagram's axis are the user's: only the
    // light-curve view takes the first time and the span of the curve as its own. A shown cut-out stays, with
    // the elements of its span.
    if (m_nZoomLevel > 0) {
        CalculateMagnitudesInShownInterval();
        return;
    }
    const KeepViewElements kept(*this);
    OnMagCalculation();
}

} // namespace orvane
