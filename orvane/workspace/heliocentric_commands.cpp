// Heliocentric times of the loaded light curve: the timed maximum and minimum, and every point at once.

#include <algorithm>
#include <cmath>
#include <optional>

#include "orvane/analysis/time_conversion.h"
#include "orvane/workspace/period_view.h"

namespace orvane {

namespace {

// Fills the heliocentric twin of a timed extremum. Afterwards `heliocentric` holds the time to report, and
// `geocentric` is 0 where the source times were heliocentric already.
void ExtremumToHeliocentric(CPeriodView& v, double& geocentric, double& heliocentric, const char* noCoordinates) {
    const double found = geocentric;
    if (v.m_bSrcSwasp == 0 && v.m_nAsasCurves == 0) {
        if (v.m_nHJD == 0) {
            if (v.HasStarCoordinates()) {
                heliocentric = v.HeliocentricJD(geocentric);
            } else {
                heliocentric = 0;
                v.host().messageBox(noCoordinates, "Warnung");
            }
        } else if (v.m_nHJD == 1) {
            heliocentric = geocentric;
            geocentric = 0;
        }
    }
    // Kepler times are heliocentric: the time as found, even where the step above has cleared it.
    if (v.m_bSrcKepler == 1) heliocentric = found;
    // SuperWASP and ASAS deliver heliocentric times.
    if (v.m_bSrcSwasp != 0 || v.m_nAsasCurves > 0) {
        heliocentric = geocentric;
        geocentric = 0;
    }
}

} // namespace

bool CPeriodView::HasStarCoordinates() const { return !(m_nRAh == 0 && m_fRAmin == 0 && m_fDEdeg == 0); }

double CPeriodView::HeliocentricJD(double jd) const {
    const double rightAscension = 15.0 * m_nRAh + 15.0 * m_fRAmin / 60.0;
    return jd + HeliocentricCorrection(jd - 2400000.0, rightAscension, m_fDEdeg);
}

bool CPeriodView::CurveTimesAreHeliocentric() const {
    return m_nHJD == 1 || m_bSrcKepler == 1 || m_bSrcSwasp != 0 || m_nAsasCurves > 0;
}

std::optional<double> CPeriodView::GeocentricJD(double hjd) const {
    if (!HasStarCoordinates() || !std::isfinite(hjd)) return std::nullopt;
    // The correction changes by well under a second within its own size, so a few steps settle it.
    double jd = hjd;
    for (int step = 0; step < 3; ++step) jd = hjd - (HeliocentricJD(jd) - jd);
    return jd;
}

void CPeriodView::ComputeJDmaximumhel() {
    m_strTimingStar = m_strStarName;
    ExtremumToHeliocentric(*this, m_dJDMaximum, m_dJDMaximumHel,
                           "JDmaximumhel kann nicht berechnet werden,\nKoordinaten sind RA=0 DE=0\n\n"
                           "Eintrag in 'Settings' hilft.");
}

void CPeriodView::ComputeJDminimumhel() {
    m_strTimingStar = m_strStarName;
    ExtremumToHeliocentric(*this, m_dJDMinimum, m_dJDMinimumHel,
                           "JDminimumhel kann nicht berechnet werden, \nKoordinaten sind RA=0 DE=0\n\n"
                           "Eintrag in 'Settings' hilft.");
}

void CPeriodView::OnAllJDToJDhel() {
    if (host().messageBox("Sollen ALLE JD in JD-heliozentrisch umgewandelt werden",
                          "Frage:", platform::Buttons::YesNo) != platform::IDYES)
        return;
    if (!HasStarCoordinates()) {
        host().messageBox("Umwandlung in JDhel nicht möglich, weil Rektaszension und Deklination fehlen", "Abbruch:");
        return;
    }
    if (m_nHJD != 0) {
        host().messageBox("Umwandlung in JDhel nicht möglich, da JD bereits JDhel ist", "Information:");
        return;
    }
    const int points = m_nPoints < kMaxPoints ? m_nPoints : kMaxPoints;
    for (int i = 0; i < points; ++i)
        if (m_dJD[i] > 0) m_dJD[i] = HeliocentricJD(m_dJD[i]); // switched-off points keep their time
    // The O-C view shows its diagram's bounds and elements: they are not the curve's and stay. The curve gets its
    // own bounds back when it is shown again.
    const bool ocView = m_bBRView == 1;
    if (!ocView) {
        m_dJDmax = HeliocentricJD(m_dJDmax);
        m_dJDmin = HeliocentricJD(m_dJDmin);
        // A selection or pier-flip boundary set on the curve waits for the next key or click: it moves as well.
        if (m_dSelJDFrom > 1000) m_dSelJDFrom = HeliocentricJD(m_dSelJDFrom);
        if (m_dSelJDTo > 1000) m_dSelJDTo = HeliocentricJD(m_dSelJDTo);
    }
    // A fitted Fourier series moves with its points.
    if (m_dFourierOrigin != 0) m_dFourierOrigin = HeliocentricJD(m_dFourierOrigin);
    // So do the extrema the finders found on them: the lists hold the curve's own times.
    const auto convertList = [this](double* times, int found) {
        for (int k = 1; k <= std::min(found, kFoundSlots - 1); ++k)
            if (times[k] > 0) times[k] = HeliocentricJD(times[k]);
    };
    convertList(m_dFoundMinJD, m_nMinFound);
    convertList(m_dFoundMaxJD, m_nMaxFound);
    // And the bounds of the cut-outs made before: Esc goes back to the same part of the converted curve.
    for (int level = 1; level <= std::min(m_nZoomLevel, kZoomLevels - 1); ++level) {
        m_dZoomJDmin[level] = HeliocentricJD(m_dZoomJDmin[level]);
        m_dZoomJDmax[level] = HeliocentricJD(m_dZoomJDmax[level]);
    }
    if (!ocView) m_dEpoch = m_dJDmin;
    m_nHJD = 1;
    invalidate();
}

void CPeriodView::OnAllDataJDgeoToJDhel() { OnAllJDToJDhel(); }

} // namespace orvane
