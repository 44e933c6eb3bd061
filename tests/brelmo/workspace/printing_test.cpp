// Printing and the print preview of a picture window: the window's own drawing with the window title written
// under the status line, which the screen never shows.

#include <gtest/gtest.h>

#include <cstring>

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
