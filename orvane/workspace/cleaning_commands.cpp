// The commands that clean, thin and correct the light curve: they ask and tell, the work is done by the plain
// functions of orvane/analysis.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "orvane/analysis/data_cleaning.h"
#include "orvane/analysis/magnitude_corrections.h"
#include "orvane/analysis/point_averaging.h"
#include "orvane/files/light_curve_import.h"
#include "orvane/workspace/input_dialogs.h"
#include "orvane/workspace/kept_view_elements.h"
#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

namespace {

// The largest magnitude correction taken: a hundred magnitudes is beyond any use already.
constexpr float kMaxMagCorrection = 100.0f;

// The number at the start of a text, when it is a finite one. A decimal comma counts as the decimal point
// (a text without a point), so that "0,15" is 0.15 and not 0 followed by something else.
bool ParseFinite(std::string text, float& value) {
    if (text.find('.') == std::string::npos)
        if (const std::size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
    const char* begin = text.c_str();
    char* end = nullptr;
    const float parsed = std::strtof(begin, &end);
    if (end == begin || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// After an edit that removes or merges points the whole curve is shown again: the count of valid points that
// the texts and the MiniMax report give is that of the points left switched on.
void CountValidPoints(CPeriodView& v) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    v.m_nPointsRead = static_cast<int>(std::count_if(v.m_dJD, v.m_dJD + n, [](double t) { return t > 0; }));
}

// The edit ended the cut-out the light-curve view showed: the whole curve goes on the time axis in place of
// the cut-out, as its bounds and count already say. The phase view keeps the elements it folds on.
void ShowTheWholeCurveAfterACutOut(CPeriodView& v, int levelBefore) {
    if (levelBefore <= 0 || v.m_nZoomLevel != 0 || v.m_bLightCurveView != 1 || !(v.m_dJDmax >= v.m_dJDmin)) return;
    v.m_dPeriod = v.m_dJDmax - v.m_dJDmin;
    v.m_dEpoch = v.m_dJDmin;
}

// Averaged points are means of magnitudes, which the means of their fluxes do not give again: the correction has
// moved the means themselves. The variable's row of the star table, the column means and the V range follow them.
void TakeCorrectedMeans(CPeriodView& v) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    const bool binned = v.m_bColoursBinned && v.m_bThreeColours == 1;
    v.m_fMagMin = 30;
    v.m_fMagMax = -10;
    for (int i = 0; i < n; ++i) {
        v.m_fStarMag[0][i] = v.m_fMag[i];
        if (binned) {
            v.m_fStarMagB[0][i] = v.m_fMagB[i];
            v.m_fStarMagR[0][i] = v.m_fMagR[i];
        }
        if (v.m_dJD[i] > 100 && IsUsableMagnitude(v.m_fMag[i])) {
            v.m_fMagMin = std::min(v.m_fMagMin, v.m_fMag[i]);
            v.m_fMagMax = std::max(v.m_fMagMax, v.m_fMag[i]);
        }
    }
    v.ComputeColumnStatistics();
}

// The mean and sigma of the variable's row over the points that are on, as the readers of final magnitudes give
// them.
void TakeVariableRowMean(CPeriodView& v) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    const float* row = v.m_fStarMag[0];
    float sum = 0;
    int used = 0;
    for (int i = 0; i < n; ++i)
        if (v.m_dJD[i] > 100 && IsUsableMagnitude(row[i])) {
            sum += row[i];
            ++used;
        }
    const float mean = used > 0 ? sum / static_cast<float>(used) : 0.0f;
    float squares = 0;
    for (int i = 0; i < n; ++i)
        if (v.m_dJD[i] > 100 && v.m_fMag[i] < 33 && IsUsableMagnitude(row[i]))
            squares += (row[i] - mean) * (row[i] - mean);
    v.m_fStarAvg[0] = mean;
    v.m_fStarSigma[0] = used > 1 ? std::sqrt(squares / static_cast<float>(used - 1)) : 0.0f;
}

// A correction of the magnitudes computes them anew from the fluxes (averaged points keep their corrected means);
// the times did not change, so the light curve stays as shown: the cut-out, its points and the elements the user
// found (the calculation would put the whole curve on the axis and fold over its span).
void RecalculateMagnitudesKeepingTheView(CPeriodView& v) {
    const double period = v.m_dPeriod, epoch = v.m_dEpoch, jdMin = v.m_dJDmin, jdMax = v.m_dJDmax;
    const int first = v.m_iJDmin, last = v.m_iJDmax;
    if (v.m_bPointsMerged)
        TakeCorrectedMeans(v);
    else if (v.m_nComputeMode == 1)
        TakeVariableRowMean(v); // final magnitudes: nothing is calculated, the variable's row moved with them
    else
        v.OnMagCalculation();
    v.m_dPeriod = period;
    v.m_dEpoch = epoch;
    v.m_dJDmin = jdMin;
    v.m_dJDmax = jdMax;
    v.m_iJDmin = first;
    v.m_iJDmax = last;
    v.m_nPointsRead = CountPointsInRange(v); // of the times shown, after the calculation switched some off
}

} // namespace

void CPeriodView::OnDataCleaning() {
    const KeepOCAxis axis(*this);
    const int level = m_nZoomLevel;
    std::vector<int> scratch;
    CleanPoints(*this, scratch);
    CountValidPoints(*this);
    ShowTheWholeCurveAfterACutOut(*this, level);
    invalidate();
}

void CPeriodView::OnKillOutlier() {
    const int k = m_nOutlierSigma;
    const std::string question =
        platform::format("Ausreißer größer %i Sigma eliminieren\nGrundlage ist der angezeigte Vergleichsstern", k);
    if (host().messageBox(question, "Start", platform::Buttons::YesNo) != platform::IDYES) return;
    if (k <= 0) {
        host().messageBox("Operation wurde nicht ausgeführt\n'AusreisserEliminieren' in Settings ist Null", "Hinweis");
        return;
    }
    // Survey curves have no comparison-star rows to test against.
    if (m_iStar < 1 || m_iStar >= std::min(m_nStars, kMaxStars)) {
        host().messageBox("Operation wurde nicht ausgeführt\nkein Vergleichsstern angezeigt", "Hinweis");
        return;
    }
    // A row without magnitudes (the comparison columns of an AAVSO file hold none), or a band no point lies in,
    // would switch off the whole curve.
    const OutlierBandCount band = CountOutlierBand(*this, m_iStar, k);
    if (band.measured == 0) {
        host().messageBox("Operation wurde nicht ausgeführt\nder angezeigte Vergleichsstern hat keine Helligkeiten",
                          "Hinweis");
        return;
    }
    if (band.inside == 0) {
        host().messageBox(
            platform::format("Operation wurde nicht ausgeführt\nkein Messpunkt liegt innerhalb von %i Sigma", k),
            "Hinweis");
        return;
    }
    SwitchOffOutliers(*this, m_iStar, k);
    m_dSelJDFrom = m_dJDmin;
    m_dSelJDTo = m_dJDmax;
    // The selection shows the curve again; unlike a cut-out the user chose, it keeps the elements the user found
    // (a cut-out folds over its own span).
    const double period = m_dPeriod, epoch = m_dEpoch;
    ZoomToSelection();
    m_dPeriod = period;
    m_dEpoch = epoch;
    // The count describes the data after the edit: every point left on in the shown interval, its first and last
    // point included.
    const int n = ClampedCount(m_nPoints, kMaxPoints);
    m_nPointsRead = static_cast<int>(
        std::count_if(m_dJD, m_dJD + n, [this](double t) { return t > 1000 && t >= m_dJDmin && t <= m_dJDmax; }));
    invalidate();
}

void CPeriodView::OnMaximaOnly() {
    SwitchOffFainterThanMean(*this);
    OnDataCleaning();
    host().beep(400, 600);
}

void CPeriodView::OnAverageTwoValues() { AverageTwoValues(); }

void CPeriodView::OnToolbarAverageTwoValues() { AverageTwoValues(); }

void CPeriodView::AverageTwoValues() {
    const KeepOCAxis axis(*this);
    const int level = m_nZoomLevel;
    std::vector<int> scratch;
    AveragePointPairs(*this, scratch);
    CountValidPoints(*this);
    ShowTheWholeCurveAfterACutOut(*this, level);
    invalidate();
}

void CPeriodView::OnAverageDay() {
    const KeepOCAxis axis(*this);
    const int level = m_nZoomLevel;
    std::vector<int> scratch;
    AveragePointDays(*this, scratch);
    CountValidPoints(*this);
    ShowTheWholeCurveAfterACutOut(*this, level);
    invalidate();
}

void CPeriodView::OnBinningRVB() {
    // V holds the combined channels already: combining it again would count it twice.
    if (m_bColoursBinned && m_bThreeColours == 1) {
        host().messageBox("Die Farbkanäle sind bereits addiert", "Hinweis");
        return;
    }
    if (m_nInfoMode == 1)
        host().messageBox("Es werde alle 3 Farbkanäle addiert V = R + V + B\nGelösche werden eliminiert", "Achtung!");
    // One-colour data keep comparison stars 1 and 2 in the B and R channels.
    if (m_bThreeColours != 1) {
        host().messageBox("Binning V=R+V+B braucht die drei Farbkanäle V, B und R", "Hinweis");
        return;
    }
    OnDataCleaning();
    CombineColourChannels(*this);
    m_bColoursBinned = 1;
    CountValidPoints(*this);
    ComputeStarStatistics();
    platform::copyText(m_szFilter, sizeof m_szFilter, "R+2V+B");
    invalidate();
}

void CPeriodView::OnMagCorrection() {
    if (ShowHelpInstead("Help\\Hilfe_mag_correction.rtf")) return;
    ValueDlg dialog;
    dialog.m_strTitle = "Correction of Magnitude\r\nEffect only for Vmag";
    dialog.m_strPrompt1 = "magCorrection:\r\nAddition";
    dialog.m_strValue = platform::format("%4.3f", m_fClickMags[0]);
    if (host().runModal(dialog) != platform::IDOK) return;
    float c = 0;
    if (!ParseFinite(dialog.m_strValue, c)) return;
    // Beyond any magnitude scale the flux factor 10^(-c/2.5) leaves the numbers a double holds.
    if (std::fabs(c) > kMaxMagCorrection) {
        host().messageBox(platform::format("magCorrection %g: höchstens %g mag", c, kMaxMagCorrection),
                          "falsche Parameter");
        return;
    }
    const int n = ClampedCount(m_nPoints, kMaxPoints);
    if (m_iJDmin < 0 || m_iJDmax < 3) {
        m_iJDmin = 0;
        m_iJDmax = std::max(n - 1, 0);
    }
    CorrectMagnitudes(*this, m_dJDmin, m_dJDmax, c);
    RecalculateMagnitudesKeepingTheView(*this);
    invalidate();
}

void CPeriodView::ApplyMagShift(float newShift) {
    ShiftMagnitudes(*this, newShift);
    invalidate();
}

void CPeriodView::ResetPierFlip() {
    m_fPierFlipShift = 0;
    m_fMagScale = 1.0f;
}

void CPeriodView::PierFlipCorrection(float direction) {
    const char* boundaryRule = "Die Zeitgrenze/PierFlip muss mit 'a' und einmal Mausklick links definiert sein.\n"
                               "Hinweis: nicht 2 x Mausklick.";
    if (m_dSelJDTo > 1) {
        host().messageBox(std::string(boundaryRule) + "\njetzt nit Esc zurück.", "PierFlip-Korrektur Warnung");
        return;
    }
    if (m_dSelJDFrom < 1) {
        host().messageBox(boundaryRule, "PierFlip-Korrektur Warnung");
        return;
    }

    if (std::fabs(m_fPierFlipShift) < 1e-4f && m_fMagScale == 1.0f) {
        ValueDlg dialog;
        dialog.m_strTitle = "Correction of Magnitude\r\nEffect: right side from click\r\nSkalierung 0.9...1.1\r\nu  z "
                            "change\r\nU new parameter";
        dialog.m_strPrompt1 = "Magnitude  Scalierung\r\n(Subtraction  Multiplikation)";
        dialog.m_strValue = platform::format("0.0  %.1f", m_fMagScale);
        if (host().runModal(dialog) != platform::IDOK) return;
        float shift = 0, scale = m_fMagScale;
        const int read = std::sscanf(dialog.m_strValue.c_str(), "%f %f", &shift, &scale);
        const char* wrongText = "erster Parameter = mag shift\nzweiter Parameter = Amplitudenänderung(Skalierung)";
        // A scale of 0 or 2 flattens the curve, beyond it turns it upside down.
        if (read < 1 || !std::isfinite(shift) || !std::isfinite(scale) || !(scale > 0 && scale < 2)) {
            host().messageBox(wrongText, "falsche Parameter");
            return;
        }
        if (read < 2) host().messageBox(wrongText, "falsche Parameter");
        m_fPierFlipShift = shift;
        m_fMagScale = scale;
    }

    const float s = PierFlipFactor(m_fMagScale, direction);
    const float step = m_fMagScale != 1.0f ? 0.0f : (direction < 0 ? -m_fPierFlipShift : m_fPierFlipShift);
    if (ApplyPierFlip(*this, m_dSelJDFrom, s, step) == 0) return;
    RecalculateMagnitudesKeepingTheView(*this);
    invalidate();
}

} // namespace orvane
