#pragma once

// Seeded synthetic light curves: nights of observations with cloud gaps, a periodic shape and noise.

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace testing_support {

enum class CurveShape { Sinusoid, Sawtooth };

struct SyntheticCurve {
    std::vector<double> jd;
    std::vector<float> mag;
};

// About `nights` nights from jdStart, each clear with probability 0.7, with perNight random times within the
// first 0.4 d of the night; magnitude 12 plus the shape of full amplitude `amplitude` at period `period` and
// epoch `epoch`, plus Gaussian noise.
inline SyntheticCurve MakeCurve(unsigned seed, CurveShape shape, double period, double epoch, int nights = 90,
                                int perNight = 20, double amplitude = 0.4, double noise = 0.01,
                                double jdStart = 2460000.5) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> gauss(0.0, noise);
    SyntheticCurve curve;
    for (int night = 0; night < nights; ++night) {
        if (uniform(random) > 0.7) continue;
        std::vector<double> times;
        for (int k = 0; k < perNight; ++k) times.push_back(jdStart + night + 0.4 * uniform(random));
        std::sort(times.begin(), times.end());
        for (double t : times) {
            double phase = (t - epoch) / period;
            phase -= std::floor(phase);
            double shapeValue = shape == CurveShape::Sinusoid ? 0.5 * std::sin(2 * M_PI * phase) : phase - 0.5;
            curve.jd.push_back(t);
            curve.mag.push_back(static_cast<float>(12.0 + amplitude * shapeValue + gauss(random)));
        }
    }
    return curve;
}

} // namespace testing_support
