// Printing and the print preview of a picture window: the window's own drawing with the window title written
// under the status line, which the screen never shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/recording_canvas.h"
#include "tests/support/brelmo_window.h"

using testing_support::StartedBrelmo;

namespace {

class PictureWindowPrinting : public StartedBrelmo {};

} // namespace

TEST_F(PictureWindowPrinting, PrintAndPreviewDrawThePictureWithItsTitleUnderTheStatusLine) {
    testing_support::StarPicture picture(40, 30);
    picture.sky(1000).star(20, 15, 50000).render();
    loadPicture(picture);
    std::strcpy(view().m_szFileName, "/night/SynEA_001.fit");
    EXPECT_TRUE(app.commandState(platform::ID_FILE_PRINT).enabled);
    EXPECT_TRUE(app.commandState(platform::ID_FILE_PRINT_PREVIEW).enabled);

    host.answerPrint({platform::PrintOutcome::Kind::Printed, {}})
        .answerPrint({platform::PrintOutcome::Kind::Printed, {}});
    app.routeCommand(platform::ID_FILE_PRINT);
    app.routeCommand(platform::ID_FILE_PRINT_PREVIEW);
    ASSERT_EQ(host.printJobs().size(), 2u);
    for (const auto& job : host.printJobs()) {
        ASSERT_TRUE(job.page);
        const auto* title = job.page->findText("...");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, ".../night/SynEA_001.fit");
        EXPECT_EQ(title->logical[0], (platform::Point{0, -50}));
        EXPECT_NE(job.page->findText("40 x 30"), nullptr);
        EXPECT_EQ(job.page->ofKind(platform::RecordingCanvas::Kind::Image).size(), 1u);
    }
    EXPECT_EQ(view().m_bPrinting, 0);

    platform::RecordingCanvas screen;
    view().prepareCanvas(screen);
    view().onDraw(screen);
    EXPECT_EQ(screen.findText("..."), nullptr);
}

// On an A4 page in portrait (about 180 mm between the margins) the status line is printed whole: in two lines of a
// smaller font when one line would run past the page, above the window title, every part of it on the page.
TEST_F(PictureWindowPrinting, TheStatusLineFitsAPortraitPage) {
    testing_support::StarPicture picture(40, 30);
    picture.sky(1000).render();
    loadPicture(picture);
    brelmo::CBrelmoView& v = view();
    std::strcpy(v.m_szFileName, "/night/SynEA_001.fit");
    std::strcpy(v.m_szPictureDate, "'2024-03-01T21:05:13'");
    v.m_strFileDate = "01.03.2024  22:05:13";
    std::strcpy(v.m_szCcdTemp, "-12.5");
    std::strcpy(v.m_szColourPattern, "V");
    std::strcpy(v.m_szExposure, "30.0");
    std::strcpy(v.m_szHeaderText1, "Celestron_C14_EdgeHD");
    std::strcpy(v.m_szCamera, "ATIK_414EX_mono_UT");

    host.answerPrint({platform::PrintOutcome::Kind::Printed, {}});
    app.routeCommand(platform::ID_FILE_PRINT);
    ASSERT_EQ(host.printJobs().size(), 1u);
    const platform::RecordingCanvas& page = *host.printJobs()[0].page;
    constexpr int kPortraitWidth = 1800; // 0.1 mm
    std::string status;
    int bottom = 0;
    for (const auto* text : page.texts()) {
        if (text->text.rfind("...", 0) == 0) continue; // the title
        // The recording canvas sets a character half as wide as the font is high.
        EXPECT_LE(static_cast<int>(text->text.size()) * text->font.height / 2, kPortraitWidth) << text->text;
        bottom = std::min(bottom, text->logical[0].y - text->font.height);
        status += text->text + " ";
    }
    EXPECT_GE(bottom, -50) << "above the title";
    for (const char* part : {"40 x 30", "FIT: '2024-03-01T21:05:13'", "DeltaHell=", "-12.5°C", " V ", "30.0s",
                             "Celestron_C14_EdgeHD", "ATIK_414EX_mono_UT", "Smodi=0"})
        EXPECT_NE(status.find(part), std::string::npos) << part << " in " << status;
}
