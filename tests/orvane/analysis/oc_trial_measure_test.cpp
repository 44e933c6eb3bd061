#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "orvane/analysis/oc_diagram.h"

using namespace orvane;

namespace {

// The measure as the searches first computed it, entry by entry: the jumps in four running sums (entry i in
// sum i mod 4, the last few in sum 0), each value through OCValueAtRate.
double ReferenceMeasure(const OCTrialPoints& p, double epoch, double period, double blazhkoPhase) {
    const int n = p.count();
    if (n == 0 || !(period > 0 && std::isfinite(period))) return std::numeric_limits<double>::quiet_NaN();
    const double cp = std::cos(blazhkoPhase), sp = std::sin(blazhkoPhase);
    double sums[4] = {0, 0, 0, 0}, last = 0;
    for (int i = 0; i < n; ++i) {
        const double term = p.sine.empty() ? 0.0 : p.sine[i] * cp + p.cosine[i] * sp;
        const double d = OCValueAtRate(p.t[i], epoch, 1 / period, p.quad, term, p.offset);
        sums[i < n / 4 * 4 ? i % 4 : 0] += std::fabs(d - last);
        last = d;
    }
    return ((sums[0] + sums[1]) + (sums[2] + sums[3])) / n;
}

OCTrialPoints RandomPoints(int count, bool blazhko, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> gap(1, 5);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    OCTrialPoints p;
    p.quad = 1e-10;
    p.offset = 0.07f;
    int cycle = -count; // times before and after the epoch
    for (int i = 0; i < count; ++i, cycle += gap(random)) {
        const double t = 2450000.3 + cycle * 0.5668 + jitter(random) * 0.5668;
        p.t.push_back(t);
        if (!blazhko) continue;
        p.sine.push_back(0.02 * std::sin(t / 40));
        p.cosine.push_back(0.02 * std::cos(t / 40));
    }
    return p;
}

void ExpectSameBits(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b)) << a << " against " << b;
}

} // namespace

TEST(OCTrialMeasure, EqualsTheEntryByEntryMeasureBitForBit) {
    for (const int count : {0, 1, 2, 3, 4, 5, 7, 8, 255, 256, 257, 1021, 5003})
        for (const bool blazhko : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << " entries, Blazhko term " << blazhko);
            const OCTrialPoints p = RandomPoints(count, blazhko, 11 + count);
            for (const double period : {0.5668, 0.5668 * 1.0003, 0.01, 3.7, 1e-9, 0.0, -1.0, 1e300})
                for (const double phase : {0.0, 1.3, 6.27})
                    ExpectSameBits(OCTrialMeasure(p, 2450000.3, period, phase),
                                   ReferenceMeasure(p, 2450000.3, period, phase));
        }
}

// Values on the fold (exactly whole cycles, exactly half a cycle), cycle counts past 2^52 and times that are not
// numbers or infinite.
TEST(OCTrialMeasure, EqualsTheEntryByEntryMeasureOnEdgeValues) {
    OCTrialPoints p;
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    for (const double t : {100.0, 100.5, 101.0, 99.5, 1e17, -1e17, 100.25, inf, 100.75, -inf, nan, 102.0, 103.5})
        p.t.push_back(t);
    for (const float offset : {0.0f, 0.5f, -0.25f}) {
        p.offset = offset;
        for (const double quad : {0.0, 1e-3}) {
            p.quad = quad;
            ExpectSameBits(OCTrialMeasure(p, 100, 1, 0), ReferenceMeasure(p, 100, 1, 0));
            ExpectSameBits(OCTrialMeasure(p, 100, 0.5, 0), ReferenceMeasure(p, 100, 0.5, 0));
        }
    }
    // On the fold alone: whole cycles count 0 and half cycles +0.5, so eight jumps of 0.5 after the first of 0.
    p.t = {100.0, 100.5, 101.0, 99.5, 102.0, 103.5, 100.0, 101.5, 104.0};
    p.quad = 0;
    p.offset = 0;
    EXPECT_EQ(OCTrialMeasure(p, 100, 1, 0), 8 * 0.5 / 9);
}
