#pragma once

// Magnitudes and catalogue brightnesses many at a time. Where the processor has AVX2 and FMA, four values are
// approximated at once, and each magnitude is kept only when its approximation, with its error bound, cannot
// round to another float than the exact calculation (MagnitudeOf) gives; the others are calculated exactly. So
// the magnitudes are the same bit for bit, at a fraction of the cost of one logarithm each.

namespace orvane {

// The relative difference BrightnessesOf's values may have from BrightnessOf's.
inline constexpr double kBrightnessUncertainty = 0x1p-46;

// out[i] = BrightnessOf(m[i]) within kBrightnessUncertainty, for i < n.
void BrightnessesOf(const float* m, double* out, int n);

// out[i] = MagnitudeOf(x[i]) for i < n, bit for bit. With `uncertainty`, x[i] stands for an exact value known
// only within a relative uncertainty[i] of it: then out[i] is that value's magnitude wherever every value in
// that range gives the same float, and where not unsettled[i] is 1 (else 0) and out[i] is MagnitudeOf(x[i]),
// for the caller to calculate exactly. Returns the count of unsettled values.
int MagnitudesOf(const double* x, const double* uncertainty, float* out, unsigned char* unsettled, int n);

} // namespace orvane
