/*
 * Tests the batch conversions between brightness and magnitude on each calculation path the
 * processor offers (exact, AVX2, AVX-512) against the scalar MagnitudeOf and BrightnessOf.
 * NearMidpoints supplies inputs where rounding is hardest to settle. The EveryPath fixture picks a
 * path through UseMathPath in SetUp and puts back the best available one in TearDown. The
 * selection is shared state, so later tests would otherwise run on whatever path was chosen last.
 */
#include "orvane/files/magnitude_math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "orvane/files/magnitude.h"

using namespace orvane;

namespace {

// Compares the bytes, not the values, so a NaN matches an identical NaN and 0.0 differs from -0.0,
// which == would not do.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Values whose magnitude lies on the midpoint between two floats, or a little off it (a few hundred to a few
// hundred thousand units in the last place of a double): the hardest to settle.
std::vector<double> NearMidpoints(std::mt19937& random, int count) {
    // Divided by -2.5 below, this range gives f in (-10, 4.8].
    std::uniform_real_distribution<float> magnitude(-12, 25);
    std::vector<double> x;
    for (int i = 0; i < count; ++i) {
        const float f = magnitude(random) / -2.5f;
        // The next float above f is added in double, where the sum and the halving are exact, so
        // mid lies exactly halfway between two floats.
        const double mid = (static_cast<double>(f) + std::nextafter(f, 1e30f)) / 2;
        // Every third value stays on the midpoint; the others move by mid times 2^-44 to 2^-34,
        // with the sign alternating with i. For example, i = 4 gives -mid * 2^-40.
        const double off = i % 3 == 0 ? 0 : std::ldexp((i % 2 ? 1 : -1) * mid, -52 + 8 + i % 11);
        x.push_back(std::pow(10.0, mid + off));
    }
    return x;
}

// Each way of calculating this processor offers, taken in turn; the best one again at the end.
class EveryPath : public testing::TestWithParam<MathPath> {
protected:
    // A path the processor lacks is refused by UseMathPath, and the test is skipped rather than
    // failed.
    void SetUp() override {
        if (!UseMathPath(GetParam())) GTEST_SKIP() << "not on this processor";
    }
    // The paths are tried fastest first, and the loop stops at the first one accepted.
    void TearDown() override {
        for (MathPath best : {MathPath::kAvx512, MathPath::kAvx2, MathPath::kExact})
            if (UseMathPath(best)) break;
    }
};

INSTANTIATE_TEST_SUITE_P(MagnitudeMath, EveryPath,
                         testing::Values(MathPath::kExact, MathPath::kAvx2, MathPath::kAvx512));

// The approximating ways only: the exact way has exact brightnesses, so its sums carry no uncertainty.
class ApproximatingPath : public EveryPath {};

INSTANTIATE_TEST_SUITE_P(MagnitudeMath, ApproximatingPath, testing::Values(MathPath::kAvx2, MathPath::kAvx512));

} // namespace

TEST_P(EveryPath, MagnitudesEqualTheExactOnesBitForBit) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> exponent(-300, 300);
    std::vector<double> x = NearMidpoints(random, 3000);
    // Brightnesses spread over 10^-30 to 10^30.
    for (int i = 0; i < 20000; ++i) x.push_back(std::pow(10.0, exponent(random) / 10));
    for (int k = -20; k <= 20; ++k) x.push_back(std::pow(10.0, k)), x.push_back(std::ldexp(1.0, k));
    // Next to 1, where the logarithm is small, and on both sides of every sixteenth of an octave.
    for (int k = 1; k <= 52; ++k) x.push_back(1 + std::ldexp(1.0, -k)), x.push_back(1 - std::ldexp(1.0, -k - 1));
    // Each edge is (1 + j/16) * 2^e, taken with its neighbours on both sides. For example, e = 1
    // and j = 8 gives 3.
    for (int e : {-40, -1, 0, 1, 7, 33})
        for (int j = 0; j <= 16; ++j) {
            const double edge = std::ldexp(1 + j / 16.0, e);
            x.insert(x.end(), {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 1e300)});
        }
    // Zeros, a negative value, a subnormal, the largest double, the infinities and NaN must also
    // match the exact path.
    const double edges[] = {0.0,
                            -0.0,
                            -3.5,
                            1.0,
                            std::nextafter(1.0, 2.0),
                            std::nextafter(1.0, 0.0),
                            DBL_MIN,
                            DBL_MIN / 8,
                            DBL_MAX,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    x.insert(x.end(), std::begin(edges), std::end(edges));
    // Every length, so that each tail of lanes is taken.
    for (int n : {static_cast<int>(x.size()), 1, 2, 3, 5, 7, 9, 15}) {
        // Each length takes the last n inputs, so the short runs include the special values at the
        // end.
        std::vector<float> out(static_cast<std::size_t>(n));
        // The flags are prefilled with 7, so a flag the path never writes would fail the check
        // below.
        std::vector<unsigned char> unsettled(static_cast<std::size_t>(n), 7);
        // Without uncertainties (nullptr), no value may be left unsettled: the count returned and
        // every flag must be 0.
        EXPECT_EQ(MagnitudesOf(x.data() + x.size() - n, nullptr, out.data(), unsettled.data(), n), 0);
        for (int i = 0; i < n; ++i) {
            const double v = x[x.size() - n + i];
            // ASSERT stops the loop at the first mismatch and prints the input.
            ASSERT_TRUE(SameBits(out[i], MagnitudeOf(v))) << v;
            EXPECT_EQ(unsettled[i], 0);
        }
    }
}

TEST_P(ApproximatingPath, UncertainValuesAreSettledOnlyWhenTheirWholeRangeAgrees) {
    std::mt19937 random(9);
    std::vector<double> exact = NearMidpoints(random, 2000);
    std::uniform_real_distribution<double> spread(-1, 1), exponent(-30, 10);
    for (int i = 0; i < 20000; ++i) exact.push_back(std::pow(10.0, exponent(random)));
    const int n = static_cast<int>(exact.size());
    std::vector<double> given(exact.size()), uncertainty(exact.size());
    for (std::size_t i = 0; i < exact.size(); ++i) {
        // The relative uncertainties cycle through three sizes: 2^-30, 2^-42 and the wide 2^-12.
        uncertainty[i] = i % 3 == 0 ? 0x1p-30 : i % 3 == 1 ? 0x1p-42 : 0x1p-12;
        // Each given value is the exact one moved by up to its relative uncertainty, so the exact
        // value lies within the range the path must consider.
        given[i] = exact[i] * (1 + uncertainty[i] * spread(random));
    }
    std::vector<float> out(exact.size());
    std::vector<unsigned char> unsettled(exact.size());
    const int open = MagnitudesOf(given.data(), uncertainty.data(), out.data(), unsettled.data(), n);
    int counted = 0;
    for (int i = 0; i < n; ++i) {
        counted += unsettled[i];
        // A settled result must equal the magnitude of the true value, whichever point of its
        // range that value is. Only unsettled ones may differ.
        if (!unsettled[i]) {
            ASSERT_TRUE(SameBits(out[i], MagnitudeOf(exact[i]))) << i;
        }
    }
    // The returned count must equal the sum of the flags, which also requires each flag to be 0 or
    // 1.
    EXPECT_EQ(open, counted);
    EXPECT_LT(open, n / 2); // the wide uncertainties and the midpoints, not the rest
}

TEST_P(EveryPath, BrightnessesWithinTheirBound) {
    std::vector<float> m;
    // About 63 000 magnitudes from -60 to just under 800, in steps of 0.0137.
    for (float v = -60; v < 800; v += 0.0137f) m.push_back(v);
    m.push_back(std::numeric_limits<float>::infinity());
    m.push_back(-std::numeric_limits<float>::infinity());
    m.push_back(std::numeric_limits<float>::quiet_NaN());
    m.push_back(-800);
    std::vector<double> out(m.size());
    BrightnessesOf(m.data(), out.data(), static_cast<int>(m.size()));
    for (std::size_t i = 0; i < m.size(); ++i) {
        const double exact = BrightnessOf(m[i]);
        // Where the exact brightness is infinite, NaN, zero or subnormal, the batch result must be
        // identical to it (NaN matching NaN). Everywhere else a relative error up to
        // kBrightnessUncertainty is allowed.
        if (!std::isfinite(exact) || exact == 0 || exact < DBL_MIN) {
            EXPECT_TRUE(out[i] == exact || (std::isnan(out[i]) && std::isnan(exact))) << m[i];
            continue;
        }
        ASSERT_LE(std::abs(out[i] - exact), kBrightnessUncertainty * exact) << m[i];
    }
}
