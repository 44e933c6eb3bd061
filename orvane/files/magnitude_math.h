#pragma once

// Magnitudes and catalogue brightnesses many at a time. Where the processor has AVX-512, eight values are
// approximated at once, with AVX2 and FMA four, and each magnitude is kept only when its approximation, with its error
// bound, cannot round to another float than the exact calculation (MagnitudeOf) gives; the others are calculated
// exactly. So the magnitudes are the same bit for bit, at a fraction of the cost of one logarithm each.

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

// The ways of calculating, from the exact one to the widest lanes. The best the processor has is taken.
enum class MathPath { kExact, kAvx2, kAvx512 };

// The way taken; the loops around these functions follow it.
MathPath CurrentMathPath();

// Takes a narrower way than the best, so that tests can compare each with the exact one; false where the
// processor lacks it.
bool UseMathPath(MathPath path);

} // namespace orvane
