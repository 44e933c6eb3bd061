#pragma once

// A generated night of pictures for the series capture: a field with a variable on a known smooth curve, a
// check star and two comparison stars of constant brightness, Gaussian stars drifting a little from picture
// to picture on a noisy sky, DATE-OBS five minutes apart, and the settings file that names the stars.

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/support/fits_writer.h"

namespace testing_support {

inline constexpr int kSeriesWidth = 200;
inline constexpr int kSeriesHeight = 160;
inline constexpr int kSeriesPictures = 30;

struct FieldStar {
    double x, y, flux;
};

// The variable's flux on picture k (0-based): a smooth curve that never loses half its flux between two
// pictures.
inline double VariableFlux(int k) { return 60000 + 30000 * std::sin(k * 0.21); }

// Stars in picture coordinates: 0 the variable, 1 the check star, 2 and 3 comparison stars, drifting a
// little from picture to picture.
inline std::vector<FieldStar> Field(int k) {
    const double dx = 0.3 * (k % 5), dy = -0.25 * (k % 4);
    return {{60 + dx, 50 + dy, VariableFlux(k)},
            {130 + dx, 45 + dy, 80000},
            {90 + dx, 110 + dy, 100000},
            {150 + dx, 120 + dy, 70000}};
}

inline int MinutesOf(int k) { return 20 * 60 + 5 * k; }

// A 16-bit picture of Gaussian stars (sigma 1.6 pixels, total counts `flux`) on a sky of 1000 with noise;
// star positions count y from the picture's top, and the file's first row is the picture's bottom row.
inline FitsPicture FieldFits(int width, int height, const std::vector<FieldStar>& stars, const std::string& dateObs,
                             std::mt19937& random) {
    FitsPicture fits;
    fits.width = width;
    fits.height = height;
    fits.pixels.resize(static_cast<std::size_t>(width) * height);
    std::normal_distribution<double> noise(0, 8);
    for (double& v : fits.pixels) v = 1000 + noise(random);
    // Each star within 10 sigma of its centre; beyond, it adds less than a thousandth of a count.
    const double sigma = 1.6, reach = 10 * sigma;
    for (const FieldStar& s : stars) {
        const double peak = s.flux / (2 * M_PI * sigma * sigma);
        for (int row = std::max(0, static_cast<int>(height - s.y - reach));
             row < std::min(height, static_cast<int>(height - s.y + reach) + 1); ++row) {
            const double y = height - row;
            for (int x = std::max(0, static_cast<int>(s.x - reach));
                 x < std::min(width, static_cast<int>(s.x + reach) + 1); ++x) {
                const double d2 = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);
                fits.pixels[static_cast<std::size_t>(row) * width + x] += peak * std::exp(-d2 / (2 * sigma * sigma));
            }
        }
    }
    for (double& v : fits.pixels) v = std::min(v, 65000.0);
    fits.cards = {fitsValueCard("DATE-OBS", fitsString(dateObs)), fitsValueCard("EXPTIME", "60.0"),
                  fitsValueCard("INSTRUME", fitsString("TestCam"))};
    return fits;
}

inline std::string FieldPicture(int width, int height, const std::vector<FieldStar>& stars, const std::string& dateObs,
                                std::mt19937& random) {
    return fitsBytes(FieldFits(width, height, stars, dateObs, random));
}

inline std::string SeriesPicture(int k, std::mt19937& random) {
    const int minutes = MinutesOf(k);
    return FieldPicture(kSeriesWidth, kSeriesHeight, Field(k),
                        platform::format("2024-03-05T%02d:%02d:07", minutes / 60, minutes % 60), random);
}

inline constexpr char kSeriesSettings[] =
    "SETTINGS6 for Astroart4 plug-in USEPOS\r\n"
    "R= 5 \r\nU= 10 \r\nS= 15 \r\nRpos= 2 \r\nDIST_NSOW= 4   1 1 1 1 \r\n"
    "Star  0    60   50            V1234Cyg  33.333  33.333 33.333\r\n"
    "Star  1   130   45              Check1  11.200  12.000 10.900   AAVSO-checkstar= 112   Chart= X25\r\n"
    "Star  2    90  110                  C1  10.500  11.000 10.100\r\n"
    "Star  3   150  120                  C2  10.900  11.400 10.500\r\n";

} // namespace testing_support
