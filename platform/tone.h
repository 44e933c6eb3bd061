#pragma once

// The samples of a beep: a sine of the given pitch and length, mono, signed 16 bits, with short fades at both
// ends so that it starts and stops without a click.

#include <cstdint>
#include <vector>

namespace platform {

// Pitches a beep can have, as the programs have always been allowed to ask for, and the longest beep played.
constexpr int kLowestBeep = 37;
constexpr int kHighestBeep = 32767;
constexpr int kLongestBeepMs = 5000;

// Empty for a pitch outside the range, a pitch at or above half the sample rate, or a length of 0 or less;
// a length above the longest is cut to it.
std::vector<std::int16_t> BeepSamples(int frequency, int milliseconds, int sampleRate);

} // namespace platform
