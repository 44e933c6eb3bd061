#include "orvane/analysis/magnitude_corrections.h"

#include <cmath>

#include "orvane/model/light_curve_model.h"

namespace orvane {

namespace {

// Moves point i's V magnitude by delta and its flux by the same amount. While V holds the binned channels, the
// B and R fluxes move with it: the next calculation combines all three again, and the binned value moves by delta.
void MovePoint(LightCurveModel& v, int i, float delta) {
    const double factor = std::pow(10.0, -delta / 2.5);
    v.m_fMag[i] += delta;
    v.m_dStarFlux[0][i] *= factor;
    if (v.m_bColoursBinned && v.m_bThreeColours == 1) {
        if (IsUsableMagnitude(v.m_fMagB[i])) v.m_fMagB[i] += delta;
        if (IsUsableMagnitude(v.m_fMagR[i])) v.m_fMagR[i] += delta;
        v.m_dStarFluxB[0][i] *= factor;
        v.m_dStarFluxR[0][i] *= factor;
    }
}

// MovePoint and the variable's row of the star table with it, where both hold a magnitude: on final magnitudes no
// calculation derives that row from the moved flux again, and the reports write its means.
void MovePointAndVariableRow(LightCurveModel& v, int i, float delta) {
    if (IsUsableMagnitude(v.m_fMag[i]) && IsUsableMagnitude(v.m_fStarMag[0][i])) v.m_fStarMag[0][i] += delta;
    MovePoint(v, i, delta);
}

} // namespace

int CorrectMagnitudes(LightCurveModel& v, double from, double to, float c) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    int corrected = 0;
    for (int i = 0; i < n; ++i) {
        const double t = std::fabs(v.m_dJD[i]);
        if (t < from || t > to) continue;
        MovePointAndVariableRow(v, i, c);
        ++corrected;
    }
    v.m_fMagMax += c;
    v.m_fMagMin += c;
    return corrected;
}

void ShiftMagnitudes(LightCurveModel& v, float newShift) {
    if (!IsUsableMagnitude(newShift)) newShift = 0;
    const float delta = newShift - v.m_fMagShift;
    v.m_fMagShift = newShift;
    if (delta == 0) return;
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    bool variableRow = false;
    for (int i = 0; i < n; ++i) {
        if (IsUsableMagnitude(v.m_fMag[i])) MovePoint(v, i, delta);
        // Row 0 of the star table is the variable, whose means the reports write: it moves with the magnitudes.
        if (IsUsableMagnitude(v.m_fStarMag[0][i])) {
            v.m_fStarMag[0][i] += delta;
            variableRow = true;
        }
    }
    if (variableRow) v.m_fStarAvg[0] += delta;
    v.m_fMagMin += delta;
    v.m_fMagMax += delta;
}

float PierFlipFactor(float scale, float direction) { return direction < 0 ? 2 - scale : scale; }

int ApplyPierFlip(LightCurveModel& v, double boundary, float s, float step) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    // The pivot is the first point after the boundary in time that the user sees: switched on and with a V
    // magnitude. Points of another night may be stored in any order; a switched-off outlier or a point of another
    // band would shift the whole side.
    int pivot = -1;
    for (int i = 0; i < n; ++i)
        if (v.m_dJD[i] > boundary && IsUsableMagnitude(v.m_fMag[i]) && (pivot < 0 || v.m_dJD[i] < v.m_dJD[pivot]))
            pivot = i;
    if (pivot < 0 && s != 1) return 0; // nothing to rescale about; a plain shift needs no pivot
    const float m0 = pivot < 0 ? 0.0f : v.m_fMag[pivot];
    int changed = 0;
    for (int i = 0; i < n; ++i) {
        if (!(std::fabs(v.m_dJD[i]) > boundary) || !IsUsableMagnitude(v.m_fMag[i])) continue;
        MovePointAndVariableRow(v, i, (s - 1) * (v.m_fMag[i] - m0) + step);
        ++changed;
    }
    return changed;
}

} // namespace orvane
