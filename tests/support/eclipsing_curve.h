#pragma once

// A seeded, long light curve of an eclipsing binary as a space telescope delivers it: an even cadence, a deep
// primary and a shallow secondary eclipse, gaps of half a cycle now and then, and switched-off points outside
// the eclipses. The true times of the primary minima come with it.

#include <cmath>
#include <random>
#include <vector>

namespace testing_support {

struct EclipsingCurve {
    std::vector<double> jd;
    std::vector<float> mag;
    std::vector<double> minima; // primary minima inside the data, ascending
    double cadence = 0;
};

inline EclipsingCurve MakeEclipsingCurve(int points, double period, unsigned seed = 3) {
    constexpr double kStart = 2455000.0, kCadence = 0.0204, kWidth = 0.06, kNoise = 0.0005;
    std::mt19937_64 random(seed);
    std::normal_distribution<double> noise(0.0, kNoise);
    const double epoch = kStart + 0.37 * period;
    auto phaseOf = [&](double t) {
        const double phase = (t - epoch) / period;
        return phase - std::floor(phase + 0.5); // -0.5 .. 0.5, primary at 0
    };
    EclipsingCurve curve;
    curve.cadence = kCadence;
    for (long k = 0; static_cast<int>(curve.jd.size()) < points; ++k) {
        const double t = kStart + k * kCadence;
        const long cycle = std::lround((t - epoch) / period);
        const double phase = phaseOf(t);
        // A gap over the middle of every 37th cycle, away from the primary eclipse.
        if (cycle % 37 == 5 && std::fabs(phase) > 0.2) continue;
        const double primary = 0.5 * std::exp(-std::pow(phase * period / kWidth, 2) / 2);
        const double away = phase > 0 ? phase - 0.5 : phase + 0.5;
        const double secondary = 0.1 * std::exp(-std::pow(away * period / kWidth, 2) / 2);
        double jd = t;
        if (curve.jd.size() % 997 == 11 && std::fabs(phase) > 0.15) jd = -t;
        curve.jd.push_back(jd);
        curve.mag.push_back(static_cast<float>(12.0 + primary + secondary + noise(random)));
    }
    const double first = curve.jd.front(), last = std::fabs(curve.jd.back());
    for (long c = static_cast<long>(std::ceil((first - epoch) / period)); epoch + c * period < last; ++c) {
        const double t = epoch + c * period;
        if (t > first + 0.3 && t < last - 0.3) curve.minima.push_back(t);
    }
    return curve;
}

} // namespace testing_support
