/*
 * Builds a beep in one pass: after the range checks the length is cut to kLongestBeepMs, and each
 * sample is a sine at a fixed phase step, scaled by a linear ramp over the first and last fade
 * samples.
 */
#include "platform/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kAmplitude = 0.3 * 32767; // loud enough to hear, far from clipping
constexpr double kFadeSeconds = 0.005;

} // namespace

std::vector<std::int16_t> BeepSamples(int frequency, int milliseconds, int sampleRate) {
    if (frequency < kLowestBeep || frequency > kHighestBeep || 2 * frequency >= sampleRate || milliseconds <= 0)
        return {};
    const long count = static_cast<long>(sampleRate) * std::min(milliseconds, kLongestBeepMs) / 1000;
    // At 44100 Hz and 100 ms, count is 4410 and fade is min(220, 2205) = 220; at least 1 keeps the
    // divisions valid.
    const long fade = std::max(1L, std::min(static_cast<long>(sampleRate * kFadeSeconds), count / 2));
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    const double step = 2 * std::numbers::pi * frequency / sampleRate;
    for (long i = 0; i < count; ++i) {
        const double edge = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(count - 1 - i) / fade});
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::lround(kAmplitude * edge * std::sin(step * i)));
    }
    return samples;
}

} // namespace platform
