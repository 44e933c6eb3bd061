// A result file that brelmo's capture wrote in more than one block, read by orvane: the rows of the last
// block are taken apart by that block's own header.

#include <gtest/gtest.h>

#include <string>

#include "brelmo/app/command_ids.h"
#include "orvane/files/result_file.h"
#include "platform/files.h"
#include "tests/support/result_arrays.h"
#include "tests/support/series_capture_window.h"

namespace {

using platform::DialogStep;

class ResultBlocks : public testing_support::SeriesCaptureWindow {
protected:
    void SetUp() override {
        SeriesCaptureWindow::SetUp();
        platform::writeWholeFile(folder.file("orvane"), "");
    }
    // A capture of the night from its first picture, AUTO RUN to the end; "delete result.txt" cleared when
    // the block is to follow the one before.
    void Capture(const std::string& night, bool keepFile) {
        Open(night + "V1234Cyg_001.fit");
        std::vector<DialogStep> settings;
        if (keepFile) settings.push_back(DialogStep::click(1141));
        settings.push_back(DialogStep::ok());
        host.answerDialog(151, settings);
        host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
        host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", platform::IDYES);
        ASSERT_TRUE(app.routeCommand(brelmo::kCaptureLightCurve));
        host.verifyDone();
    }
};

// The night captured again with settings that name fewer or more stars, the file kept: orvane reads every row
// of the new block with all its stars.
TEST_F(ResultBlocks, ABlockWithAnotherNumberOfStarsIsReadByItsOwnHeader) {
    const std::string star3 = "Star  3   150  120                  C2  10.900  11.400 10.500\r\n";
    const std::string fourStars = testing_support::kSeriesSettings;
    const std::string threeStars = fourStars.substr(0, fourStars.find(star3));
    const struct {
        std::string first, second;
        int stars;
    } cases[] = {{fourStars, threeStars, 3}, {threeStars, fourStars, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        const std::string night = folder.path() + "night/";
        std::filesystem::remove_all(night);
        WriteSeries(3, night);
        platform::writeWholeFile(night + "settings_V1234Cyg.txt", c.first);
        Capture(night, false);
        platform::writeWholeFile(night + "settings_V1234Cyg.txt", c.second);
        Capture(night, true);
        ASSERT_EQ(Blocks(ResultOf(night)), 2);

        testing_support::ResultArrays arrays(16, 8);
        const orvane::ResultParse parse = orvane::ParseResultText(platform::readWholeFile(ResultOf(night)).value(),
                                                                  orvane::ResultReadOptions{}, arrays.target());
        ASSERT_TRUE(parse.accepted);
        EXPECT_EQ(parse.header.stars, c.stars);
        ASSERT_EQ(parse.rowsStored, 3);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(arrays.dates[row].minute, 5 * row);
            // The comparison stars are constant: C1 near 100000 counts, C2 (the fourth star) near 70000.
            EXPECT_NEAR(arrays.fluxV[2 * arrays.rows + row], 98000, 2000);
            EXPECT_NEAR(arrays.fluxV[3 * arrays.rows + row], c.stars == 4 ? 69000 : 0, 2000);
        }
    }
}

} // namespace
