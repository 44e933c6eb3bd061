#include "orvane/analysis/extrema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace orvane;

using extrema::Found;
using extrema::Kind;

namespace {

constexpr double kT0 = 2460123.4567; // time of the extremum in every shape

// Light-curve shapes with a minimum of light (largest magnitude) at kT0; a maximum is the mirror image.
struct Shape {
    const char* name;
    std::function<double(double)> minimum; // magnitude at a time
};

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"sine", [](double t) { return 12 + 0.4 * std::cos(2 * M_PI * (t - kT0) / 0.8); }},
        {"eclipse", [](double t) { return 12 + 0.7 * std::exp(-std::pow((t - kT0) / 0.05, 2)); }},
        {"flat-bottomed eclipse",
         [](double t) { return 12 + 0.7 * std::clamp((0.06 - std::fabs(t - kT0)) / 0.04, 0.0, 1.0); }},
        {"parabola", [](double t) { return 12.5 - 30 * (t - kT0) * (t - kT0); }},
    };
    return shapes;
}

double Magnitude(const Shape& shape, Kind kind, double t) {
    const double m = shape.minimum(t);
    return kind == Kind::Minimum ? m : 24 - m;
}

struct Sampled {
    std::vector<double> jd;
    std::vector<float> mag;
};

// Points from kT0 - before to kT0 + after; even spacing, or steps drawn from 0.5 .. 1.5 of the cadence.
Sampled Sample(const Shape& shape, Kind kind, double cadence, double before, double after, bool uneven,
               unsigned seed = 7) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> step(0.5 * cadence, 1.5 * cadence);
    Sampled s;
    for (double t = kT0 - before; t <= kT0 + after; t += uneven ? step(random) : cadence) {
        s.jd.push_back(t);
        s.mag.push_back(static_cast<float>(Magnitude(shape, kind, t)));
    }
    return s;
}

int Count(const Sampled& s) { return static_cast<int>(s.jd.size()); }

std::string Case(const Shape& shape, Kind kind, bool uneven = false) {
    return std::string(shape.name) + (kind == Kind::Maximum ? " maximum" : " minimum") + (uneven ? " uneven" : " even");
}

// A switched-off point and a point outside the zoom, both more extreme than the curve, at the ends of the data.
void AddDecoys(Sampled& s, Kind kind) {
    const float extreme = kind == Kind::Maximum ? 5.0f : 20.0f;
    s.jd[3] = -s.jd[3];
    s.mag[3] = extreme;
    s.mag[Count(s) - 4] = extreme;
}

} // namespace

TEST(ExtremumTiming, GridOnAKnownSeriesIsWithinHalfAStep) {
    for (const Shape& shape : Shapes()) {
        if (std::string(shape.name) == "flat-bottomed eclipse") continue; // no single extreme time
        for (Kind kind : {Kind::Maximum, Kind::Minimum}) {
            // Windows off-centre on either side.
            for (auto [low, high] : {std::pair{kT0 - 0.03, kT0 + 0.09}, std::pair{kT0 - 0.11, kT0 + 0.02}}) {
                auto found = extrema::GridExtreme([&](double t) { return Magnitude(shape, kind, t); }, low, high, kind);
                ASSERT_TRUE(found) << Case(shape, kind);
                EXPECT_LE(std::fabs(found->time - kT0), (high - low) / 1000 / 2 + 1e-9) << Case(shape, kind);
                EXPECT_NEAR(found->mag, Magnitude(shape, kind, kT0), 1e-4) << Case(shape, kind);
            }
        }
    }
}

TEST(ExtremumTiming, GridSamplesEveryStepOfADeepZoomAndFindsNothingOnAFlatSeries) {
    // A window far narrower than the resolution of a JD: adding the step would never reach the end.
    const double low = kT0, high = kT0 + 1e-9;
    int samples = 0;
    auto found = extrema::GridExtreme(
        [&](double t) {
            ++samples;
            return (t - kT0) * 1e9;
        },
        low, high, Kind::Minimum);
    EXPECT_EQ(samples, 1000);
    ASSERT_TRUE(found);
    EXPECT_GE(found->time, low);

    EXPECT_FALSE(extrema::GridExtreme([](double) { return 0.0; }, kT0, kT0 + 1, Kind::Maximum));
    EXPECT_FALSE(extrema::GridExtreme([](double t) { return t; }, kT0, kT0, Kind::Maximum));
    EXPECT_FALSE(extrema::GridExtreme([](double t) { return t; }, kT0, NAN, Kind::Maximum));
    // The first of equal samples wins.
    auto tie = extrema::GridExtreme([](double t) { return t < kT0 + 0.5 ? 0.0 : 1.0; }, kT0, kT0 + 1, Kind::Maximum);
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->time, kT0);
}

TEST(ExtremumTiming, PlainAndRunningMeanOnEvenDataAreWithinHalfAStepAndIgnoreDecoys) {
    const double cadence = 0.002;
    for (const Shape& shape : Shapes()) {
        const bool flat = std::string(shape.name) == "flat-bottomed eclipse";
        for (Kind kind : {Kind::Maximum, Kind::Minimum}) {
            Sampled s = Sample(shape, kind, cadence, 0.2, 0.2, false);
            AddDecoys(s, kind);
            // The zoom leaves out the decoy near the end.
            const double low = s.jd[0], high = s.jd[Count(s) - 6];
            if (!flat) {
                auto plain = extrema::ExtremePoint(s.jd.data(), s.mag.data(), Count(s), low, high, kind);
                ASSERT_TRUE(plain) << Case(shape, kind);
                EXPECT_LE(std::fabs(plain->time - kT0), cadence / 2 + 1e-9) << Case(shape, kind);
            }
            // A window (0.06 d) wider than the flat bottom (0.04 d).
            auto mean =
                extrema::RunningMeanExtreme(s.jd.data(), s.mag.data(), Count(s), flat ? 15 : 3, low, high, kind);
            ASSERT_TRUE(mean) << Case(shape, kind);
            EXPECT_LE(std::fabs(mean->time - kT0), cadence / 2 + 1e-9) << Case(shape, kind);
        }
    }
}

TEST(ExtremumTiming, PlainAndRunningMeanKeepTheirIndexRanges) {
    // The brightest point at each of the ends that the plain method never takes.
    const std::vector<double> jd = {1e6 + 1, 1e6 + 2, 1e6 + 3, 1e6 + 4, 1e6 + 5, 1e6 + 6};
    for (int brightest : {0, 1, 4, 5}) {
        std::vector<float> mag = {12.0f, 12.0f, 11.9f, 11.95f, 12.0f, 12.0f};
        mag[brightest] = 10.0f;
        auto found = extrema::ExtremePoint(jd.data(), mag.data(), 6, 0, 1e7, Kind::Maximum);
        ASSERT_TRUE(found) << brightest;
        EXPECT_EQ(found->time, jd[2]) << brightest;
        EXPECT_FLOAT_EQ(found->mag, 11.9f);
    }
    // Running mean with k = 2: only the centres 2 .. n-3, and the centre's own time.
    std::vector<float> mag = {9.0f, 12.0f, 12.0f, 12.0f, 12.0f, 12.0f};
    auto mean = extrema::RunningMeanExtreme(jd.data(), mag.data(), 6, 2, 0, 1e7, Kind::Maximum);
    ASSERT_TRUE(mean);
    EXPECT_EQ(mean->time, jd[2]);
    EXPECT_FLOAT_EQ(mean->mag, 11.4f);
    // Every point switched off: nothing is found.
    std::vector<double> off(jd);
    for (double& t : off) t = -t;
    EXPECT_FALSE(extrema::ExtremePoint(off.data(), mag.data(), 6, -1e7, 1e7, Kind::Minimum));
    EXPECT_FALSE(extrema::RunningMeanExtreme(off.data(), mag.data(), 6, 1, -1e7, 1e7, Kind::Minimum));
}

TEST(ExtremumTiming, ParabolaVertexIsExactOnAParabolaAtAnySpacing) {
    const Shape& parabola = Shapes()[3];
    std::mt19937 random(11);
    std::uniform_real_distribution<double> offset(-0.03, 0.03), gap(0.001, 0.02);
    for (int draw = 0; draw < 50; ++draw) {
        const double middle = kT0 + offset(random);
        const double t[3] = {middle - gap(random), middle, middle + gap(random)};
        const double m[3] = {parabola.minimum(t[0]), parabola.minimum(t[1]), parabola.minimum(t[2])};
        const Found vertex = extrema::ParabolaVertex(t, m);
        EXPECT_NEAR(vertex.time, kT0, 1e-9) << draw;
        EXPECT_NEAR(vertex.mag, 12.5, 1e-9) << draw;
    }
    // Points on a line, or times out of order: the middle point.
    const double line[3] = {1, 2, 3}, lineTimes[3] = {10, 11, 12}, swapped[3] = {11, 10, 12};
    EXPECT_EQ(extrema::ParabolaVertex(lineTimes, line).time, 11);
    EXPECT_EQ(extrema::ParabolaVertex(swapped, line).time, 10);
}

TEST(ExtremumTiming, WalkTimesEveryShapeWithinFivePercentOfTheCadence) {
    const double cadence = 0.004;
    for (const Shape& shape : Shapes()) {
        if (std::string(shape.name) == "flat-bottomed eclipse") continue; // no point beats its neighbours
        for (Kind kind : {Kind::Maximum, Kind::Minimum}) {
            // The extremum at a point or between two (half-way, two equal points, has no strict extreme).
            for (double offset : {0.2, 0.5, 0.7, 0.9}) {
                Sampled s = Sample(shape, kind, cadence, 0.05 + offset * cadence, 0.05, false);
                auto found = extrema::WalkExtrema(s.jd.data(), s.mag.data(), Count(s), kind, 5, 20, 0, 998);
                ASSERT_EQ(found.size(), 1u) << Case(shape, kind) << offset;
                EXPECT_LE(std::fabs(found[0].time - kT0), 0.05 * cadence) << Case(shape, kind) << offset;
            }
        }
    }
    // Uneven spacing on the parabola: exact but for the single-precision magnitudes.
    Sampled s = Sample(Shapes()[3], Kind::Minimum, cadence, 0.05, 0.05, true);
    auto found = extrema::WalkExtrema(s.jd.data(), s.mag.data(), Count(s), Kind::Minimum, 5, 20, 0, 998);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].time, kT0, 1e-5);
}

TEST(ExtremumTiming, FinderTestOfAPoint) {
    // A minimum at index 6 of 13 points.
    std::vector<double> jd(13);
    std::vector<float> mag(13);
    for (int i = 0; i < 13; ++i) {
        jd[i] = 2460000 + i * 0.01;
        mag[i] = 12.0f + 0.1f * static_cast<float>(6 - std::abs(i - 6));
    }
    auto test = [&](int i, float from = 5, float to = 20) {
        return extrema::IsFinderCandidate(jd.data(), mag.data(), 13, i, Kind::Minimum, from, to);
    };
    EXPECT_TRUE(test(6));
    EXPECT_FALSE(extrema::IsFinderCandidate(jd.data(), mag.data(), 13, 6, Kind::Maximum, 5, 20));
    EXPECT_FALSE(test(5));
    // The magnitude window is open at both ends.
    EXPECT_FALSE(test(6, 12.6f, 20));
    EXPECT_FALSE(test(6, 5, 12.6f));
    // A neighbour equal to the point, or a switched-off neighbour in time.
    mag[1] = mag[6];
    EXPECT_FALSE(test(6));
    mag[1] = 12.1f;
    jd[7] = -jd[7];
    EXPECT_FALSE(test(6));
    jd[7] = -jd[7];
    // The point too near the ends.
    EXPECT_FALSE(extrema::IsFinderCandidate(jd.data(), mag.data(), 11, 6, Kind::Minimum, 5, 20));
}

TEST(ExtremumTiming, WalkKeepsOrderAndCapacity) {
    // Minima every 20 points over 2,000 points: 100 of them, raw points with correction -1.
    std::vector<double> jd(2000);
    std::vector<float> mag(2000);
    for (int i = 0; i < 2000; ++i) {
        jd[i] = 2460000 + i * 0.01;
        mag[i] = 12.0f + 0.5f * static_cast<float>(std::cos(2 * M_PI * (i - 10) / 20.0));
    }
    auto all = extrema::WalkExtrema(jd.data(), mag.data(), 2000, Kind::Minimum, 5, 20, -1, 998);
    ASSERT_EQ(all.size(), 100u);
    for (std::size_t k = 0; k < all.size(); ++k) EXPECT_EQ(all[k].time, jd[10 + 20 * k]);
    EXPECT_EQ(extrema::WalkExtrema(jd.data(), mag.data(), 2000, Kind::Minimum, 5, 20, -1, 40).size(), 40u);
}

TEST(ExtremumTiming, ErrorEstimateRefusesMeaninglessCases) {
    // 2 * 0.01 * 0.5 / (sqrt(99) * 0.5)
    auto error = extrema::ExtremumTimeError(0.01, 0.5, 100, 12.5, 12.0);
    ASSERT_TRUE(error);
    EXPECT_NEAR(*error, 0.02 / std::sqrt(99.0), 1e-12);
    EXPECT_TRUE(extrema::ExtremumTimeError(0.01, 0.5, 2, 12.5, 12.0)); // three points

    struct Refused {
        const char* name;
        double rms;
        int indexSpan;
        double magMin, magMax;
    };
    for (const Refused& r :
         {Refused{"zero amplitude", 0.01, 100, 12, 12}, Refused{"negative amplitude", 0.01, 100, 12, 12.5},
          Refused{"two points", 0.01, 1, 12.5, 12}, Refused{"one point", 0.01, 0, 12.5, 12},
          Refused{"no fit error", 0, 100, 12.5, 12}, Refused{"amplitude NaN", 0.01, 100, NAN, 12}})
        EXPECT_FALSE(extrema::ExtremumTimeError(r.rms, 0.5, r.indexSpan, r.magMin, r.magMax)) << r.name;
}
