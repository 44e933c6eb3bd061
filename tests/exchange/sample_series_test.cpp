// The README's walk with the sample picture series: brelmo opens the first picture, captures the light curve
// with AUTO RUN and starts orvane on the result file; orvane opens it and shows the eclipse.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "orvane/app/command_ids.h"
#include "platform/files.h"
#include "platform/recording_canvas.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/orvane_window.h"
#include "tests/support/sample_series.h"

namespace {

using platform::DialogStep;
using testing_support::kSamplePictures;

class SampleSeries : public testing_support::StartedBrelmo {};

TEST_F(SampleSeries, TheReadmeWalkEndsInADrawnEclipse) {
    const std::string night = folder.path() + "samples/SynEA/";
    std::filesystem::create_directories(night);
    ASSERT_TRUE(testing_support::WriteSampleSeries(night));
    folder.write("orvane", ""); // the program folder holds orvane

    // brelmo: open the first picture, "Capture light curve", OK, AUTO RUN; the count runs past the last picture
    // and the fifth missing number asks whether the series has ended.
    host.answerFileDialog({night + "SynEA_001.fit"});
    ASSERT_TRUE(app.routeCommand(brelmo::kFileOpenFit));
    host.answerDialog(151, {DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)}); // AUTO RUN, USE
    host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", platform::IDYES);
    ASSERT_TRUE(app.routeCommand(brelmo::kCaptureLightCurve));
    host.verifyDone();
    ASSERT_EQ(host.processes().size(), 1u);
    const platform::ProcessRequest& start = host.processes()[0];
    ASSERT_EQ(start.arguments.size(), 1u);
    EXPECT_NE(start.arguments[0].find("Result_SynEA_2024-08-15.txt"), std::string::npos);

    // orvane, started on the result: "open result.txt" reads it.
    testing_support::OrvaneWindow orvane(start.arguments[0], true);
    ASSERT_TRUE(orvane.app.routeCommand(orvane::kOpenResult));
    orvane::CPeriodView& v = orvane.view();
    ASSERT_EQ(v.m_nPoints, kSamplePictures);
    // The eclipse: out of it the binary's catalogue-based magnitude, at its middle the depth.
    const int middle = static_cast<int>(std::max_element(v.m_fMag, v.m_fMag + kSamplePictures) - v.m_fMag);
    EXPECT_NEAR(middle, 15, 1);
    EXPECT_NEAR(v.m_fMag[0], 11.5, 0.1);
    EXPECT_NEAR(v.m_fMag[middle] - v.m_fMag[0], testing_support::kSampleDepth, 0.1);

    // Drawn: every point inside the plot box, the eclipse's point the lowest.
    platform::RecordingCanvas canvas;
    v.prepareCanvas(canvas);
    v.OnDraw(canvas);
    std::vector<platform::Point> points;
    for (const auto* r : canvas.ofKind(platform::RecordingCanvas::Kind::Rectangle))
        if (r->pen == orvane::LightCurveKit().darkGreenThick && r->logical[0].y < v.m_nPlotTop + 500)
            points.push_back({(r->logical[0].x + r->logical[1].x) / 2, (r->logical[0].y + r->logical[1].y) / 2});
    ASSERT_EQ(points.size(), static_cast<std::size_t>(kSamplePictures));
    const auto lowest =
        std::max_element(points.begin(), points.end(), [](auto a, auto b) { return a.y < b.y; }) - points.begin();
    EXPECT_EQ(lowest, middle);
    for (const platform::Point p : points) {
        EXPECT_GE(p.x, v.m_nPlotLeft);
        EXPECT_LE(p.x, v.m_nPlotLeft + 800);
        EXPECT_GE(p.y, v.m_nPlotTop);
    }
    EXPECT_GT(points[middle].y - points[0].y, 300); // the eclipse spans most of the box
}

} // namespace
