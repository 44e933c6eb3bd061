#pragma once

// The sample picture series of the README: thirty 16-bit FITS pictures of one field, six minutes apart on the
// night of 2024-08-15, with an eclipsing binary going through its primary minimum in the middle of the night,
// a check star and three comparison stars, a slow drift of the field and noise; and the series settings file
// that names the stars with their catalogue magnitudes. Deterministic: the same files on every machine.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/series_field.h"

namespace testing_support {

inline constexpr int kSampleWidth = 320;
inline constexpr int kSampleHeight = 240;
inline constexpr int kSamplePictures = 30;
inline constexpr double kSampleMinimumMinutes = 22 * 60 + 30; // UT of the primary minimum
inline constexpr double kSampleDepth = 0.95;                  // magnitudes

inline int SampleMinutesOf(int k) { return 21 * 60 + 6 * k; }

// The binary's magnitude at a time of the night: 11.5 out of eclipse, a Gaussian eclipse of 34 minutes.
inline double SampleVariableMag(double minutes) {
    const double d = (minutes - kSampleMinimumMinutes) / 34.0;
    return 11.5 + kSampleDepth * std::exp(-d * d / 2);
}

// Counts of a star of magnitude m.
inline double SampleFlux(double m) { return 60000 * std::pow(10.0, -0.4 * (m - 11.5)); }

// Stars of picture k: 0 the variable, 1 the check star, 2 to 4 the comparison stars; the field drifts slowly.
inline std::vector<FieldStar> SampleField(int k) {
    const double dx = 0.15 * k, dy = -0.1 * k;
    return {{150 + dx, 110 + dy, SampleFlux(SampleVariableMag(SampleMinutesOf(k)))},
            {80 + dx, 60 + dy, SampleFlux(11.7)},
            {230 + dx, 70 + dy, SampleFlux(11.2)},
            {100 + dx, 180 + dy, SampleFlux(11.9)},
            {250 + dx, 170 + dy, SampleFlux(12.4)}};
}

inline constexpr char kSampleSettings[] =
    "SETTINGS6 for Astroart4 plug-in USEPOS\r\n"
    "R= 5 \r\nU= 10 \r\nS= 15 \r\nRpos= 2 \r\nDIST_NSOW= 4   1 1 1 1 \r\n"
    "Star  0   150  110               SynEA  33.333  33.333 33.333\r\n"
    "Star  1    80   60              Check1  11.700  12.300 11.400   AAVSO-checkstar= 117   Chart= X27312\r\n"
    "Star  2   230   70                  C1  11.200  11.850 10.800\r\n"
    "Star  3   100  180                  C2  11.900  12.600 11.450\r\n"
    "Star  4   250  170                  C3  12.400  12.950 12.050\r\n";

// Writes SynEA_001.fit .. SynEA_030.fit and settings_SynEA.txt into the folder (with its trailing '/');
// false when a file could not be written.
inline bool WriteSampleSeries(const std::string& folder) {
    std::mt19937 random(20240815);
    for (int k = 0; k < kSamplePictures; ++k) {
        const int minutes = SampleMinutesOf(k);
        const std::string date = platform::format("2024-08-15T%02d:%02d:00", minutes / 60, minutes % 60);
        if (!platform::writeWholeFile(folder + platform::format("SynEA_%03d.fit", k + 1),
                                      FieldPicture(kSampleWidth, kSampleHeight, SampleField(k), date, random)))
            return false;
    }
    return platform::writeWholeFile(folder + "settings_SynEA.txt", kSampleSettings);
}

} // namespace testing_support
