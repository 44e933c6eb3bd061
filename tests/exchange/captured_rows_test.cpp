// The rows a series capture writes, read back by the light-curve program's result reader: every row in the file
// is a point of the curve.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "orvane/files/result_file.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/result_arrays.h"
#include "tests/support/series_capture_window.h"

namespace {

using platform::DialogStep;
using platform::IDOK;
using platform::IDYES;

class CapturedRows : public testing_support::SeriesCaptureWindow {};

// In the second picture comparison star C2 lies in a dark dip of the sky: its net count is below 0, which gives no
// brightness. USE on that picture writes no row and a box names the star and the picture; the rows that are
// written all read back.
TEST_F(CapturedRows, APictureWithANetCountNotAboveZeroGetsNoRowAndABox) {
    platform::writeWholeFile(folder.file("orvane"), "");
    const std::string night = WriteSeries(3, folder.path() + "night/");
    // C2 gone from the second picture, and a broad dip of the sky where it was: its aperture is darker than its
    // ring.
    std::vector<testing_support::FieldStar> stars = testing_support::Field(1);
    const testing_support::FieldStar c2 = stars[3];
    stars.pop_back();
    std::mt19937 random(3);
    const int minutes = testing_support::MinutesOf(1);
    testing_support::FitsPicture dip =
        testing_support::FieldFits(testing_support::kSeriesWidth, testing_support::kSeriesHeight, stars,
                                   platform::format("2024-03-05T%02d:%02d:07", minutes / 60, minutes % 60), random);
    for (int row = 0; row < dip.height; ++row)
        for (int x = 0; x < dip.width; ++x) {
            const double dx = x - c2.x, dy = dip.height - row - c2.y;
            dip.pixels[static_cast<std::size_t>(row) * dip.width + x] -= 900 * std::exp(-(dx * dx + dy * dy) / 50);
        }
    platform::writeWholeFile(night + "V1234Cyg_002.fit", testing_support::fitsBytes(dip));
    Open(night + "V1234Cyg_001.fit");
    AutoRun();
    host.answerMessage("Versuch=2", IDOK); // the poor picture measured a second time: the dialog asks
    host.answerDialog(153, {DialogStep::click(1120)});
    host.answerMessage("Stern 3 (C2)", "Keine Zeile geschrieben", IDOK);
    host.answerDialog(153, {DialogStep::click(1120)}); // C2 is looked for again from where the dip left it
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
    ASSERT_TRUE(app.routeCommand(brelmo::kCaptureLightCurve));
    host.verifyDone();

    const std::string text = platform::readWholeFile(ResultOf(night)).value_or("");
    EXPECT_EQ(RowPictures(ResultOf(night)), (std::vector<std::string>{"V1234Cyg_001.fit", "V1234Cyg_003.fit"}));
    testing_support::ResultArrays arrays(8, 4);
    const orvane::ResultParse parse = orvane::ParseResultText(text, orvane::ResultReadOptions{}, arrays.target());
    EXPECT_EQ(parse.rowsStored, static_cast<int>(RowPictures(ResultOf(night)).size()));
}

} // namespace
