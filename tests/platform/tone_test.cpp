/*
 * Checks BeepSamples, which returns the samples of a beep for a frequency and a length in
 * milliseconds at a given sample rate. The tests verify the length, the pitch by counting zero
 * crossings, the peak level and the quiet start and end. They also check that out-of-range
 * frequencies or lengths give no samples and that very long beeps are cut short.
 */
#include "platform/tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using platform::BeepSamples;

TEST(Tone, ABeepHasItsLengthAndPitchAndStartsAndEndsQuietly) {
    struct Case {
        int frequency, milliseconds;
    };
    for (const Case c : {Case{1200, 200}, Case{150, 200}, Case{800, 20}, Case{600, 800}, Case{37, 100}}) {
        SCOPED_TRACE(c.frequency);
        const auto samples = BeepSamples(c.frequency, c.milliseconds, 48000);
        ASSERT_EQ(samples.size(), 48u * c.milliseconds);
        int crossings = 0;
        for (std::size_t i = 1; i < samples.size(); ++i)
            if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
        // A sine crosses zero twice per cycle, so 1200 Hz for 200 ms gives 2*1200*200/1000 = 480
        // crossings, give or take 2.
        const int expected = 2 * c.frequency * c.milliseconds / 1000;
        EXPECT_NEAR(crossings, expected, 2);
        const int peak = std::abs(*std::max_element(samples.begin(), samples.end()));
        // The peak is checked only from ten full cycles upward: 800 Hz for 20 ms gives 16000 and
        // is checked, while 37 Hz for 100 ms gives 3700 and is not.
        if (c.frequency * c.milliseconds >= 10000) {
            EXPECT_NEAR(peak, 9830, 100); // 0.3 of full scale
        }
        EXPECT_LE(std::abs(samples.front()), 1);
        EXPECT_LE(std::abs(samples.back()), 400) << "faded out";
    }
}

TEST(Tone, ImpossibleBeepsAreSilentAndLongOnesAreCut) {
    // 36 Hz gives nothing while 37 Hz works above, and any frequency at or above half the sample
    // rate gives nothing either.
    EXPECT_TRUE(BeepSamples(36, 100, 48000).empty());
    EXPECT_TRUE(BeepSamples(32768, 100, 48000).empty());
    EXPECT_TRUE(BeepSamples(24000, 100, 48000).empty()) << "at half the sample rate";
    EXPECT_TRUE(BeepSamples(800, 0, 48000).empty());
    EXPECT_TRUE(BeepSamples(800, -5, 48000).empty());
    // 60 seconds are cut to 5 seconds, which is 48000 * 5 samples.
    EXPECT_EQ(BeepSamples(800, 60000, 48000).size(), 48000u * 5);
}
