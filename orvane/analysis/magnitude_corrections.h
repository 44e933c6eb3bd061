#pragma once

// Corrections of the variable's V magnitudes: a constant added over a time range, the shift by the catalogue
// magnitude of comparison star 1, and the pier-flip correction of everything after a boundary. Each changes the
// magnitude and the variable's flux together, so a later magnitude calculation gives the same result; on a curve
// whose colour channels are binned into V, the B and R channels and fluxes of the variable move with V.

namespace orvane {

struct LightCurveModel;

// Adds c to the V magnitude of every point whose |JD| lies within from .. to (bounds included, switched-off points
// too) and scales its flux by 10^(-c/2.5); the V range moves by c. Returns the points corrected.
int CorrectMagnitudes(LightCurveModel& v, double from, double to, float c);

// Replaces the shift m_fMagShift applied to every point by newShift (0 when newShift is no usable magnitude):
// usable magnitudes and the range move by the difference, the fluxes with them, and so do the variable's row of
// the star table and its mean.
void ShiftMagnitudes(LightCurveModel& v, float newShift);

// Scale factor of the pier-flip correction: U (direction < 0) rescales by 2 - scale, Z by scale.
float PierFlipFactor(float scale, float direction);

// After the boundary (|JD| > boundary) every V magnitude m becomes m0 + s (m - m0) + step, m0 the magnitude of
// the earliest switched-on point after the boundary that has a V magnitude, and its flux moves with it; switched-off
// points move with the rest. Returns the points changed (0: none after the boundary, or a rescaling without such a
// point: nothing changed).
int ApplyPierFlip(LightCurveModel& v, double boundary, float s, float step);

} // namespace orvane
