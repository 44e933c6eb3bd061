#pragma once

// The sample picture series of the README: thirty 16-bit FITS pictures of one field, six minutes apart in the
// night of 2024-08-15 to 16, with the eclipsing binary Cyg_SynEA of the sample light curve going through a
// primary minimum of its ephemeris, three comparison stars and some sixty further stars of the field, a slow
// drift and noise. Beside the pictures: the series settings file that names the stars with their catalogue
// magnitudes and the variable's sky position, and a catalogue export of the field as "Katalogdaten lesen"
// reads it. Deterministic: the same files on every machine.

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/series_field.h"

namespace testing_support {

inline constexpr int kSampleWidth = 480;
inline constexpr int kSampleHeight = 360;
inline constexpr int kSamplePictures = 30;
// The minimum of the sample light curve's ephemeris (JD 2460533.4583 + 6 x 0.8372 d), in minutes after
// 2024-08-15 0h UT.
inline constexpr double kSampleMinimumMinutes = (2460538.4815 - 2460537.5) * 1440;
inline constexpr double kSampleDepth = 0.95; // magnitudes
inline constexpr char kSampleStar[] = "Cyg_SynEA";
inline constexpr char kSampleResultName[] = "Result_Cyg_SynEA_2024-08-15.txt";
inline constexpr char kSampleCatalogueName[] = "catalogue_Cyg_SynEA.txt";
inline constexpr char kSampleFilter[] = "TG";

// Picture k (from 0) is taken at these minutes after 2024-08-15 0h UT; the last ones after midnight.
inline int SampleMinutesOf(int k) { return 22 * 60 + 6 + 6 * k; }

inline std::string SamplePictureName(int k) { return platform::format("Cyg_SynEA_%03d.fit", k + 1); }

// The binary's magnitude at a time of the night: 11.5 out of eclipse, a Gaussian eclipse of 34 minutes.
inline double SampleVariableMag(double minutes) {
    const double d = (minutes - kSampleMinimumMinutes) / 34.0;
    return 11.5 + kSampleDepth * std::exp(-d * d / 2);
}

// Counts of a star of magnitude m.
inline double SampleFlux(double m) { return 60000 * std::pow(10.0, -0.4 * (m - 11.5)); }

// A star of the field: its place in the first picture (y from the top; north is up, east left), its catalogue
// name and V magnitude (0 for the variable, whose light changes).
struct SampleFieldStar {
    double x, y;
    std::string name;
    double magnitude;
};

// 0 the variable, 1 to 3 the comparison stars of the settings, a brighter field star, and the two stars near
// the corners that lie far enough apart (more than 300 pixels) to serve as the position references P1 (east)
// and P2 (west); then fainter stars of 12.8 to 15.5 mag scattered over the field, as a sky in the Milky Way
// shows them, none closer than 25 pixels to a star of the settings.
inline std::vector<SampleFieldStar> SampleStars() {
    std::vector<SampleFieldStar> stars = {{240, 180, "Cyg_SynEA", 0},    {330, 130, "TYC3161-1", 11.2},
                                          {170, 260, "TYC3161-2", 11.9}, {350, 250, "TYC3161-3", 12.4},
                                          {150, 120, "TYC3161-4", 11.7}, {75, 72, "TYC3161-5", 12.1},
                                          {405, 288, "TYC3161-6", 12.3}};
    std::mt19937 random(3161);
    std::uniform_real_distribution<double> x(12, kSampleWidth - 12), y(12, kSampleHeight - 12), m(12.8, 15.5);
    auto apart = [&](double px, double py) {
        for (std::size_t i = 0; i < stars.size(); ++i) {
            const double near = i < 4 ? 25 : 12;
            if (std::hypot(stars[i].x - px, stars[i].y - py) < near) return false;
        }
        return true;
    };
    while (stars.size() < 7 + 60) {
        const double px = std::round(x(random)), py = std::round(y(random)), pm = std::round(m(random) * 100) / 100;
        if (apart(px, py)) stars.push_back({px, py, platform::format("GSC3161-%04zu", stars.size()), pm});
    }
    return stars;
}

// Stars of picture k; the field drifts slowly.
inline std::vector<FieldStar> SampleField(int k) {
    const double dx = 0.15 * k, dy = -0.1 * k;
    std::vector<FieldStar> field;
    for (const SampleFieldStar& s : SampleStars()) {
        const double m = s.magnitude > 0 ? s.magnitude : SampleVariableMag(SampleMinutesOf(k));
        field.push_back({s.x + dx, s.y + dy, SampleFlux(m)});
    }
    return field;
}

// Sky position of a pixel of the first picture: the variable (240, 180) at 20h41m30s +38°12'00", 2" a pixel.
struct SkyPosition {
    double raHours, decDegrees;
};
inline SkyPosition SampleSkyPosition(double x, double y) {
    constexpr double kScale = 2.0 / 3600; // degrees a pixel
    const double dec = 38.2 + (180 - y) * kScale;
    const double ra = 20 + 41.5 / 60 + (240 - x) * kScale / std::cos(dec * M_PI / 180) / 15;
    return {ra, dec};
}

// "20h41m30.00s" and "+38°12'00.0''" as planetarium programs write them.
inline std::string SampleHours(double hours) {
    const double seconds = std::round(hours * 360000) / 100;
    return platform::format("%02dh%02dm%05.2fs", static_cast<int>(seconds / 3600),
                            static_cast<int>(std::fmod(seconds, 3600) / 60), std::fmod(seconds, 60));
}
inline std::string SampleDegrees(double degrees) {
    const double seconds = std::round(degrees * 36000) / 10;
    return platform::format("+%02d\xC2\xB0%02d'%04.1f''", static_cast<int>(seconds / 3600),
                            static_cast<int>(std::fmod(seconds, 3600) / 60), std::fmod(seconds, 60));
}

// The catalogue export of the field: three lines of heading, the third with "Cat:", a line of column titles,
// then one line a star with its position and magnitude; two stars lie beyond the picture's edges.
inline std::string SampleCatalogue() {
    std::string text = "Cyg_SynEA field, synthetic star catalogue of the sample picture series\r\n"
                       "Centre 20h41m30s +38\xC2\xB0"
                       "12', 16' x 12', epoch J2000\r\n"
                       "Cat: synthetic, V magnitudes\r\n"
                       "Name          Right ascension  Declination      Magnitude\r\n";
    std::vector<SampleFieldStar> stars = SampleStars();
    stars[0].magnitude = 11.5; // out of eclipse
    stars.push_back({-60, 40, "TYC3161-7", 10.9});
    stars.push_back({300, 430, "TYC3161-8", 12.0});
    for (const SampleFieldStar& s : stars) {
        const SkyPosition p = SampleSkyPosition(s.x, s.y);
        text += platform::format("%-13s %s     %s    m: %5.2f\r\n", s.name.c_str(), SampleHours(p.raHours).c_str(),
                                 SampleDegrees(p.decDegrees).c_str(), s.magnitude);
    }
    return text;
}

inline constexpr char kSampleSettings[] =
    "SETTINGS6 for Astroart4 plug-in USEPOS\r\n"
    "R= 5 \r\nU= 10 \r\nS= 15 \r\nRpos= 2 \r\nDIST_NSOW= 4   1 1 1 1    RA_DE= 20 41.50 38.20\r\n"
    "Star  0   240  180           Cyg_SynEA  33.333  33.333 33.333\r\n"
    "Star  1   330  130           TYC3161-1  11.200  11.850 10.800   AAVSO-checkstar= 000-BMQ-412   Chart= X27312\r\n"
    "Star  2   170  260           TYC3161-2  11.900  12.600 11.450\r\n"
    "Star  3   350  250           TYC3161-3  12.400  12.950 12.050\r\n";

// The sample camera's header: what the result file and the reports carry.
inline std::string SamplePicture(int k, const std::string& dateObs, std::mt19937& random) {
    FitsPicture fits = FieldFits(kSampleWidth, kSampleHeight, SampleField(k), dateObs, random);
    std::erase_if(fits.cards, [](const std::string& card) { return card.rfind("INSTRUME", 0) == 0; });
    for (const auto& [keyword, value] : {std::pair{"OBJECT", fitsString(kSampleStar)},
                                         {"OBJCTRA", fitsString("20 41 30.0")},
                                         {"OBJCTDEC", fitsString("+38 12 00")},
                                         {"FILTER", fitsString(kSampleFilter)},
                                         {"CCD-TEMP", "-15.0"},
                                         {"INSTRUME", fitsString("Atik383L")},
                                         {"TELESCOP", fitsString("Newton200")}})
        fits.cards.push_back(fitsValueCard(keyword, value));
    return fitsBytes(fits);
}

// Writes Cyg_SynEA_001.fit .. Cyg_SynEA_030.fit, each dated as taken (the end of its exposure), the settings
// file and the catalogue export into the folder (with its trailing '/'); false when a file could not be
// written.
inline bool WriteSampleSeries(const std::string& folder) {
    constexpr std::int64_t kNightStart = 1723680000; // 2024-08-15 0h UT in seconds since 1970
    std::mt19937 random(20240815);
    for (int k = 0; k < kSamplePictures; ++k) {
        const int minutes = SampleMinutesOf(k);
        const std::string date =
            platform::format("2024-08-%02dT%02d:%02d:00", 15 + minutes / 1440, minutes % 1440 / 60, minutes % 60);
        const std::string path = folder + SamplePictureName(k);
        if (!platform::writeWholeFile(path, SamplePicture(k, date, random)) ||
            !platform::setFileModifiedTime(path, kNightStart + minutes * 60 + 60))
            return false;
    }
    return platform::writeWholeFile(folder + "settings_Cyg_SynEA.txt", kSampleSettings) &&
           platform::writeWholeFile(folder + kSampleCatalogueName, SampleCatalogue());
}

} // namespace testing_support
