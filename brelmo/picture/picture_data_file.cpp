/*
 * Writes and reads the text of the picture data file, and builds the text of the star list.
 * FormatPictureData writes a caption line, a settings line, a count line and one line per star.
 * ParsePictureData expects the same order, checks each line on its own and stops at the first bad
 * one, reporting its line number. StarListText is independent of the file and formats the arrays
 * of a star search.
 */
#include "brelmo/picture/picture_data_file.h"

#include <algorithm>
#include <cmath>

#include "brelmo/measure/star_search.h"
#include "platform/text.h"

namespace brelmo {
namespace {

// Upper bound for the smoothing and step counts of the settings line.
constexpr int kMaxProcessingCount = 100;

// Reads count integers, consuming them from `in`; on the first failure it returns false, keeping
// the values already stored.
bool ints(std::string_view& in, std::int32_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        int v = 0;
        if (!platform::scanInt(in, v)) return false;
        out[i] = v;
    }
    return true;
}

// Refuses lines that carry text after their last expected field.
bool onlyBlanks(std::string_view rest) { return platform::trim(rest).empty(); }

// Splits at LF; a CR at either end of a line belongs to the line ends.
std::vector<std::string_view> dataLines(std::string_view text) {
    // Because lines end with "\n\r", splitting at LF puts each CR at the start of the next line,
    // which is why leading CRs are stripped as well.
    std::vector<std::string_view> lines;
    for (std::string_view line : platform::splitLines(text)) {
        while (!line.empty() && line.front() == '\r') line.remove_prefix(1);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

} // namespace

// The first line is a fixed caption that the reader skips. The path stands after the count, where
// the reader ignores it.
std::string FormatPictureData(const PictureData& data, std::string_view picturePath) {
    const PictureDataSettings& s = data.settings;
    std::string text = "F\xC3\xBCr Sternfindung wichtige Einstellungen Astro\n\r";
    text += platform::format("%i %f %i %i %i %i %i %i %i %i\n\r", s.deltaHell, static_cast<double>(s.minStarDistance),
                             s.areaMode, s.area[0], s.area[1], s.area[2], s.area[3], s.smoothings, s.brighterSteps,
                             s.smallerSteps);
    text += platform::format("%i Sterne     Daten zur Datei %s\n\r", data.starCount, std::string(picturePath).c_str());
    for (const PictureDataStar& star : data.stars)
        text += platform::format("%i %i %i %f %f %f %i\n\r", star.number, star.x, star.y,
                                 static_cast<double>(star.catalogueMagnitude), star.ra, star.dec, star.flags);
    return text;
}

PictureDataResult ParsePictureData(std::string_view text, int planeColumns, int planeRows) {
    PictureDataResult result;
    const std::vector<std::string_view> lines = dataLines(text);
    // errorLine is the first missing line: two lines give 3.
    if (lines.size() < 3) {
        result.errorLine = static_cast<int>(lines.size()) + 1;
        return result;
    }
    PictureData& data = result.data;
    PictureDataSettings& s = data.settings;
    std::string_view in = lines[1];
    const bool settingsRead = platform::scanInt(in, s.deltaHell) && platform::scanFloat(in, s.minStarDistance) &&
                              ints(in, &s.areaMode, 1) && ints(in, s.area, 4) && ints(in, &s.smoothings, 1) &&
                              ints(in, &s.brighterSteps, 1) && ints(in, &s.smallerSteps, 1) && onlyBlanks(in);
    const auto count = [](std::int32_t v) { return v >= 0 && v <= kMaxProcessingCount; };
    // Requires 0 <= area[0] <= area[1] <= planeColumns and 0 <= area[3] <= area[2] <= planeRows.
    // isfinite refuses infinite or NaN numbers that scanning accepted.
    const bool settingsValid = settingsRead && s.deltaHell >= 0 && std::isfinite(s.minStarDistance) &&
                               s.minStarDistance >= 0 && s.areaMode >= 0 && s.areaMode <= 3 && s.area[0] >= 0 &&
                               s.area[0] <= s.area[1] && s.area[1] <= planeColumns && s.area[3] >= 0 &&
                               s.area[3] <= s.area[2] && s.area[2] <= planeRows && count(s.smoothings) &&
                               count(s.brighterSteps) && count(s.smallerSteps);
    if (!settingsValid) {
        result.errorLine = 2;
        return result;
    }
    in = lines[2];
    // Only the count is read; the rest of the line is not checked.
    if (!platform::scanInt(in, data.starCount) || data.starCount < 0 || data.starCount > kMaxStars) {
        result.errorLine = 3;
        return result;
    }
    // The number of star lines is not compared with starCount.
    for (std::size_t n = 3; n < lines.size(); ++n) {
        in = lines[n];
        PictureDataStar star;
        int flags = 0;
        const bool read = ints(in, &star.number, 1) && ints(in, &star.x, 1) && ints(in, &star.y, 1) &&
                          platform::scanFloat(in, star.catalogueMagnitude) && platform::scanDouble(in, star.ra) &&
                          platform::scanDouble(in, star.dec) && platform::scanInt(in, flags) && onlyBlanks(in);
        // Numbers 0 .. count-1, or 1 .. count as older files wrote them.
        const bool valid = read && star.number >= 0 && star.number <= data.starCount && star.number < kMaxStars &&
                           std::isfinite(star.catalogueMagnitude) && std::isfinite(star.ra) &&
                           std::isfinite(star.dec) && flags >= 0 && flags <= 255;
        if (!valid) {
            result.errorLine = static_cast<int>(n) + 1;
            return result;
        }
        star.flags = static_cast<std::uint8_t>(flags);
        // Stars keep the order of the file.
        data.stars.push_back(star);
    }
    result.ok = true;
    return result;
}

// The arrays hold `stars` entries, brightest first; only the first 51 are listed.
std::string StarListText(const std::int32_t* x, const std::int32_t* y, const std::int32_t* level,
                         const std::int32_t* flux, const std::uint8_t* flags, int stars) {
    if (stars <= 0) return "Keine Sterne gefunden";
    std::string text = platform::format("Stern Liste %i Sterne\n\r", stars);
    text += " n\t X\t Y\tHellMax\t\tILoch\t mag inst \tArt";
    // The brightest 51 stars; a flux of 0 or below has no magnitude and shows 100.
    for (int p = 0; p < std::min(stars, 51); ++p) {
        // Magnitudes are measured against a flux of 5,000,000: a flux of 50,000 gives -2.5 x
        // log10(0.01) = 5.000.
        const double magnitude = flux[p] > 0 ? -2.5 * std::log10(flux[p] / 5000000.0) : 100.0;
        // Flags are shown in hex in two columns: 10 becomes " A".
        text += platform::format("\n%3i\t%3i\t%3i\t%9i\t%9i\t %5.3f%2X", p, x[p], y[p], level[p], flux[p], magnitude,
                                 static_cast<unsigned>(flags[p]));
    }
    return text;
}

} // namespace brelmo
