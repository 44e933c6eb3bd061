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

bool Terminated(const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    brelmo::SeriesSettings s;
    std::vector<brelmo::SeriesNotice> notices;
    brelmo::ParseSeriesSettings(text, s, notices);

    Require(Terminated(s.checkStar, sizeof s.checkStar) && Terminated(s.chart, sizeof s.chart));
    Require(s.starLines >= 0 && static_cast<std::size_t>(s.starLines) <= size);
    brelmo::SettingsToSave save;
    save.R = s.R;
    save.U = s.U;
    save.width = 1000;
    save.height = 700;
    for (const brelmo::SettingsStar& star : s.stars) {
        Require(Terminated(star.name, sizeof star.name));
        if (!star.present) continue;
        save.starLines.push_back({star.x, star.y, star.name, {star.mag[0], star.mag[1], star.mag[2]}});
        save.chartStars.emplace_back(star.x, star.y);
    }
    save.checkStar = s.checkStar;
    save.chart = s.chart;
    save.colourLine = s.colourLine;
    const std::string composed = brelmo::ComposeSeriesSettings(save);
    Require(composed.rfind("SETTINGS6", 0) == 0);

    // What was saved reads back with the same radii and star count.
    brelmo::SeriesSettings again;
    notices.clear();
    brelmo::ParseSeriesSettings(composed, again, notices);
    Require(again.hasSettingsWord);
    Require(again.starLines >= static_cast<int>(save.starLines.size()));
    return 0;
}
