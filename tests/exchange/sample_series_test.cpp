// The README's walks with the sample picture series: brelmo opens the first picture, captures the light curve
// from a list file of the series with AUTO RUN and starts orvane on the result file, which shows the eclipse;
// and the sky positions of the first picture from two reference stars, identified in the shipped catalogue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "orvane/app/command_ids.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/orvane_window.h"
#include "tests/support/sample_series.h"

namespace {

using platform::DialogStep;
using testing_support::kSamplePictures;

// brelmo started for the first time, on a program folder without settings files, with the first picture open.
class SampleSeries : public testing::Test, protected testing_support::BrelmoWindow {
protected:
    SampleSeries() : BrelmoWindow(true) {}
    void SetUp() override {
        host.answerMessage("Erster Start: die Einstellungen beginnen mit Standardwerten.", "brelmo", platform::IDOK);
        ASSERT_TRUE(start());
        host.verifyDone();
        host.clearRecords();
        std::filesystem::create_directories(night);
        ASSERT_TRUE(testing_support::WriteSampleSeries(night));
        host.answerFileDialog({night + testing_support::SamplePictureName(0)});
        ASSERT_TRUE(app.routeCommand(brelmo::kFileOpenFit));
    }

    // The client point of the middle of a picture pixel.
    platform::Point client(int x, int y) {
        platform::RecordingCanvas canvas;
        view().prepareCanvas(canvas);
        const float zoom = view().m_fZoom;
        return canvas.toDevice(
            platform::Point{static_cast<int>(100 + (x + 0.5f) * zoom), static_cast<int>(-(100 + (y + 0.5f) * zoom))});
    }

    // A right click on the star at (x, y) of the first picture opens its star dialog; the user types the star's
    // sky position from the catalogue and ticks the reference box.
    void enterReference(const testing_support::SampleFieldStar& star, int referenceBox) {
        const testing_support::SkyPosition sky = testing_support::SampleSkyPosition(star.x, star.y);
        const double ra = std::round(sky.raHours * 360000) / 100, de = std::round(sky.decDegrees * 36000) / 10;
        host.answerDialog(134, {DialogStep::setText(1015, std::to_string(static_cast<int>(ra / 3600))),
                                DialogStep::setText(1016, std::to_string(static_cast<int>(std::fmod(ra, 3600) / 60))),
                                DialogStep::setText(1017, platform::format("%.2f", std::fmod(ra, 60))),
                                DialogStep::setText(1011, std::to_string(static_cast<int>(de / 3600))),
                                DialogStep::setText(1013, std::to_string(static_cast<int>(std::fmod(de, 3600) / 60))),
                                DialogStep::setText(1014, platform::format("%.1f", std::fmod(de, 60))),
                                DialogStep::click(referenceBox), DialogStep::ok()});
        view().onRButtonDown(platform::MK_RBUTTON, client(static_cast<int>(star.x), static_cast<int>(star.y)));
    }

    const std::string night = folder.path() + "samples/Cyg_SynEA/";
};

TEST_F(SampleSeries, TheReadmeWalkEndsInADrawnEclipseWithOneBoxAtTheEnd) {
    folder.write("orvane", ""); // the program folder holds orvane

    // "Capture light curve": "Create a FileListe" and OK; the list opens for editing; AUTO RUN and "USE --> next
    // picture". The list's end ends the series with one box.
    host.answerDialog(151, {DialogStep::click(1154), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("Anzahl Bilder = 30", "Serie Beendet", platform::IDOK);
    ASSERT_TRUE(app.routeCommand(brelmo::kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(messages().size(), 1u);
    ASSERT_EQ(host.processes().size(), 2u);
    EXPECT_EQ(host.processes()[0].arguments, std::vector<std::string>{night + "ListFile.txt"});
    const platform::ProcessRequest& start = host.processes()[1];
    ASSERT_EQ(start.arguments.size(), 1u);
    EXPECT_NE(start.arguments[0].find(testing_support::kSampleResultName), std::string::npos);

    // orvane, started on the result: "open result.txt" reads it, after the note on the command line.
    testing_support::OrvaneWindow orvane(start.arguments[0]);
    orvane.host.answerMessage("periode: CmdLine Create:", platform::IDOK);
    ASSERT_TRUE(orvane.app.routeCommand(orvane::kOpenResult));
    orvane.host.verifyDone();
    orvane::CPeriodView& v = orvane.view();
    ASSERT_EQ(v.m_nPoints, kSamplePictures);
    // What the header carries: a name of the constellation style, the comparison stars with their catalogue
    // magnitudes, a filter that the AAVSO exports take, the chart, check star and sky position of the field.
    EXPECT_EQ(v.m_strStarName, "Cyg SynEA");
    EXPECT_STREQ(v.m_szFilter, testing_support::kSampleFilter);
    EXPECT_STREQ(v.m_szChart, "X27312");
    EXPECT_STREQ(v.m_szCheckStar, "000-BMQ-412");
    EXPECT_EQ(v.m_nStars, 4);
    for (int j = 1; j < 4; ++j) EXPECT_NEAR(v.m_fCompMagV[j], testing_support::SampleStars()[j].magnitude, 1e-4);
    EXPECT_EQ(v.m_nRAh, 20);
    EXPECT_FLOAT_EQ(v.m_fRAmin, 41.5f);
    EXPECT_FLOAT_EQ(v.m_fDEdeg, 38.2f);

    // The eclipse: out of it the binary's catalogue-based magnitude, at its middle the depth, at the time of the
    // sample light curve's ephemeris.
    const int middle = static_cast<int>(std::max_element(v.m_fMag, v.m_fMag + kSamplePictures) - v.m_fMag);
    EXPECT_NEAR(v.m_dJD[middle], 2460538.4815, 0.005);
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

TEST_F(SampleSeries, SkyPositionsFromTwoReferencesIdentifyTheFieldInTheShippedCatalogue) {
    brelmo::CBrelmoView& v = view();
    ASSERT_TRUE(app.routeCommand(brelmo::kStarsSearch));
    ASSERT_GE(v.m_nStars, 40);

    // P1 east of P2 and more than 300 pixels from it: no hint, no warning.
    const std::vector<testing_support::SampleFieldStar> stars = testing_support::SampleStars();
    enterReference(stars[5], 1019);
    enterReference(stars[6], 1085);
    EXPECT_TRUE(messages().empty());

    host.answerFileDialog({night + testing_support::kSampleCatalogueName});
    std::string summary;
    host.answerMessage("Anzahl Katalogsterne:", "Katalog", platform::IDOK);
    host.answerMessage("Anzahl:", "Nicht identifizierte Sterne", platform::IDOK);
    ASSERT_TRUE(app.routeCommand(brelmo::kReadCatalogue));
    host.verifyDone();
    summary = messages().at(0).first;
    // Every catalogue line is a star, and (nearly) every found star is identified, none twice.
    EXPECT_NE(summary.find("Anzahl Katalogsterne:     69"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Anzahl Mehrdeutige:       0"), std::string::npos) << summary;
    int identified = 0;
    for (int i = 0; i < v.m_nStars; ++i) {
        if (!(v.m_abStarFlags[i] & 0x40)) continue;
        ++identified;
        // The catalogue magnitude of the star nearest to the found one.
        const auto nearest = std::min_element(stars.begin(), stars.end(), [&](const auto& a, const auto& b) {
            return std::hypot(a.x - v.m_anStarX[i], a.y - v.m_anStarY[i]) <
                   std::hypot(b.x - v.m_anStarX[i], b.y - v.m_anStarY[i]);
        });
        EXPECT_NEAR(v.m_afStarCatMag[i], nearest == stars.begin() ? 11.5 : nearest->magnitude, 0.005) << i;
    }
    EXPECT_GE(identified, v.m_nStars * 9 / 10);
    EXPECT_NE(summary.find(platform::format("Anzahl Übereinstimmungen: %i", identified)), std::string::npos) << summary;
}

} // namespace
