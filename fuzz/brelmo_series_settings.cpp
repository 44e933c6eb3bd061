// The series settings file's parser on arbitrary bytes, then the file composed from what it read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "brelmo/picture/series_files.h"
#include "fuzz/require.h"

namespace {

// True when a NUL lies within the first size bytes, so a fixed text member ends inside its own
// storage; memchr stops at size and never reads past the member.
bool Terminated(const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    brelmo::SeriesSettings s{};
    brelmo::SettingsFileStars file;
    std::vector<brelmo::SeriesNotice> notices;
    brelmo::ParseSeriesSettings(text, s, file, notices);

    Require(Terminated(s.m_szCheckStar, sizeof s.m_szCheckStar) && Terminated(s.m_szChart, sizeof s.m_szChart));
    // The star line count is held to zero .. size: a count of lines read cannot exceed the bytes
    // they were read from.
    Require(file.starLines >= 0 && static_cast<std::size_t>(file.starLines) <= size);
    brelmo::SettingsStarsToSave save;
    // The composed file gets a fixed picture size of 1000 x 700, whatever the input held.
    save.width = 1000;
    save.height = 700;
    for (const brelmo::SettingsStar& star : file.stars) {
        Require(Terminated(star.name, sizeof star.name));
        // Stars not present are still checked for termination above, but only present ones go into
        // the composed file.
        if (!star.present) continue;
        save.starLines.push_back({star.x, star.y, star.name, {star.mag[0], star.mag[1], star.mag[2]}});
        save.chartStars.emplace_back(star.x, star.y);
    }
    const std::string composed = brelmo::ComposeSeriesSettings(s, save);
    // rfind with position 0 tests a prefix: the composed text must begin with SETTINGS6.
    Require(composed.rfind("SETTINGS6", 0) == 0);

    // What was saved reads back with the same star count.
    brelmo::SeriesSettings again{};
    brelmo::SettingsFileStars againStars;
    notices.clear();
    brelmo::ParseSeriesSettings(composed, again, againStars, notices);
    Require(againStars.hasSettingsWord);
    // At least as many star lines as were saved must come back; more are allowed.
    Require(againStars.starLines >= static_cast<int>(save.starLines.size()));
    return 0;
}
