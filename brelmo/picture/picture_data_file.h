#pragma once

// The picture data file next to a picture (its name cut at the first "." plus ".dat"): the settings the star
// search depends on, the number of found stars and one line per star with its position, catalogue magnitude,
// entered sky position and flags, so that the same stars can be found and restored later. Each line ends with
// "\n\r" as written in text mode (CR LF CR on disk); the reader takes that, CR LF and LF.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brelmo {

struct PictureDataSettings {
    std::int32_t deltaHell = 0;
    float minStarDistance = 0.0f;
    std::int32_t areaMode = 0;
    std::int32_t area[4] = {}; // left x, right x, bottom y, top y
    std::int32_t smoothings = 0;
    std::int32_t brighterSteps = 0;
    std::int32_t smallerSteps = 0;
};

struct PictureDataStar {
    std::int32_t number = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float catalogueMagnitude = 0.0f;
    double ra = 0.0; // entered position, radians
    double dec = 0.0;
    std::uint8_t flags = 0;
};

struct PictureData {
    PictureDataSettings settings;
    std::int32_t starCount = 0;
    std::vector<PictureDataStar> stars;
};

// The whole file as text (LF CR line ends, before text mode makes LF a CR LF).
std::string FormatPictureData(const PictureData& data, std::string_view picturePath);

// The file's lines checked as a whole. On failure `errorLine` is the 1-based line at fault.
struct PictureDataResult {
    bool ok = false;
    int errorLine = 0;
    PictureData data;
};
// The picture's planes bound the active area; star numbers must be below the file's star count (old files
// numbered 1 to the count: those are taken too).
PictureDataResult ParsePictureData(std::string_view text, int planeColumns, int planeRows);

// The list of the picture's found stars as the star list dialog shows and exports it: position, detection
// level, flux, instrumental magnitude and flags of the first (brightest) 51 of `stars`.
std::string StarListText(const std::int32_t* x, const std::int32_t* y, const std::int32_t* level,
                         const std::int32_t* flux, const std::uint8_t* flags, int stars);

} // namespace brelmo
