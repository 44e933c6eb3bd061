#pragma once

// A started brelmo for tests of the series capture: nights of generated FITS pictures with the settings file
// that names their stars, opened as a user opens them, and the result file read back.

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/series_field.h"

namespace testing_support {

class SeriesCaptureWindow : public StartedBrelmo {
protected:
    // The pictures V1234Cyg_<first> .. and the settings file in a folder of their own.
    std::string WriteSeries(int count, const std::string& night, int first = 1) {
        std::filesystem::create_directories(night);
        std::mt19937 random(7);
        for (int k = 0; k < count; ++k)
            platform::writeWholeFile(night + platform::format("V1234Cyg_%03d.fit", first + k),
                                     SeriesPicture(k, random));
        platform::writeWholeFile(night + "settings_V1234Cyg.txt", kSeriesSettings);
        return night;
    }
    // Pictures of a night that are not numbered, written a minute apart.
    std::string WriteListSeries(const std::vector<std::string>& names, const std::string& night) {
        std::filesystem::create_directories(night);
        std::mt19937 random(11);
        const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
        for (std::size_t k = 0; k < names.size(); ++k) {
            const std::string path = night + names[k];
            platform::writeWholeFile(path, SeriesPicture(static_cast<int>(k), random));
            std::filesystem::last_write_time(path, start + std::chrono::minutes(k));
        }
        platform::writeWholeFile(night + "settings_V1234Cyg.txt", kSeriesSettings);
        return night;
    }
    void Open(const std::string& path) {
        host.answerFileDialog({path});
        ASSERT_TRUE(app.routeCommand(brelmo::kFileOpenFit));
    }
    // The settings dialog taken as it is, then AUTO RUN and "USE --> next picture" on the first picture.
    void AutoRun() {
        host.answerDialog(151, {platform::DialogStep::ok()});
        host.answerDialog(153, {platform::DialogStep::click(1139), platform::DialogStep::click(1120)});
    }
    int OrvaneStarts() const {
        int n = 0;
        for (const auto& p : host.processes()) n += p.program.find("orvane") != std::string::npos;
        return n;
    }
    // Counts the blocks (header lines) of a result file.
    static int Blocks(const std::string& path) {
        int n = 0;
        if (const auto text = platform::readWholeFile(path))
            for (std::string_view line : platform::splitLines(*text)) n += line.rfind("RESULT6.TXT", 0) == 0;
        return n;
    }
    // Rows of a result file, and the rows among them without an error mark.
    static std::pair<int, int> Rows(const std::string& path) {
        int rows = 0, clean = 0;
        if (const auto text = platform::readWholeFile(path)) {
            for (std::string_view line : platform::splitLines(*text)) {
                rows += !line.empty() && line.front() == '\'';
                clean += line.find(" E0  ") != std::string_view::npos;
            }
        }
        return {rows, clean};
    }
    // The result file a capture of the series in folder `night` writes for `star` (pictures of 2024-03-05).
    static std::string ResultOf(const std::string& night, const std::string& star = "V1234Cyg") {
        return night + "Result_" + star + "_2024-03-05.txt";
    }
    // The file names of the pictures of a result file's rows, in their order.
    static std::vector<std::string> RowPictures(const std::string& result) {
        std::vector<std::string> names;
        if (const auto text = platform::readWholeFile(result))
            for (std::string_view line : platform::splitLines(*text))
                if (!line.empty() && line.front() == '\'') names.push_back(platform::fileNameOf(std::string(line)));
        return names;
    }
};

} // namespace testing_support
