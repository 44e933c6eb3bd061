// Printing a view through the framework: the view's own drawing on the page, wrapped in its begin and end hooks,
// at the page's corner whatever the window's scroll position; a failed print is said, a cancelled one is not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app.h"
#include "tests/support/test_host.h"

using namespace platform;
using testing_support::TestHost;

namespace {

// A view whose drawing differs between screen and page. The begin and end printing hooks flip
// `printing`, and onDraw adds "title" only while it is set. A page that holds "title" therefore
// shows the hooks wrapped the draw.
class PrintingView : public View {
public:
    PrintingView() {
        // Both commands are bound on the view, so the application's routeCommand reaches them only
        // through the active view.
        addCommand(ID_FILE_PRINT, [this] { onFilePrint(); });
        addCommand(ID_FILE_PRINT_PREVIEW, [this] { onFilePrintPreview(); });
    }
    // The LoMetric scroll size makes the view scrollable, which lets scrollTo in the first test
    // move the window away from the origin. The page is then expected to carry the same map mode.
    void onInitialUpdate() override { setScrollSizes(MapMode::LoMetric, {20000, 20000}); }
    void onBeginPrinting(Canvas&) override { printing = true; }
    void onEndPrinting(Canvas&) override { printing = false; }
    void onDraw(Canvas& canvas) override {
        // In LoMetric, y grows upward, so negative y places the text below the origin.
        canvas.textOut(0, -10, "status");
        if (printing) canvas.textOut(0, -50, "title");
    }
    bool printing = false;
};

class PrintingApp : public Application {
public:
    explicit PrintingApp(Host& host) : Application(host) {}
    bool initInstance() override {
        addDocTemplate({129, "\nP\nP\n\n\nP Document\nP Document", nullptr, nullptr,
                        [] { return std::make_unique<PrintingView>(); }});
        return createMainFrame(std::make_unique<MainFrame>(), 128) && newDocument();
    }
};

// Collects the recorded texts in drawing order, so the test checks order as well as content.
std::vector<std::string> textsOf(const RecordingCanvas& page) {
    std::vector<std::string> texts;
    for (const auto* record : page.texts()) texts.push_back(record->text);
    return texts;
}

} // namespace

TEST(Printing, PagesDrawThroughTheViewWithItsPrintingHooksAtThePageCorner) {
    TestHost host;
    PrintingApp app(host);
    ASSERT_TRUE(app.initInstance());
    auto& view = static_cast<PrintingView&>(*app.activeView());
    view.scrollTo({300, 500}); // the window shows another part; the page starts at its corner
    // Each print command takes one queued answer from the host: the first goes to print, the
    // second to preview.
    host.answerPrint({PrintOutcome::Kind::Printed, {}}).answerPrint({PrintOutcome::Kind::Printed, {}});
    app.routeCommand(ID_FILE_PRINT);
    app.routeCommand(ID_FILE_PRINT_PREVIEW);
    ASSERT_EQ(host.printJobs().size(), 2u);
    EXPECT_FALSE(host.printJobs()[0].preview);
    EXPECT_TRUE(host.printJobs()[1].preview);
    for (const auto& job : host.printJobs()) {
        ASSERT_TRUE(job.page);
        EXPECT_EQ(textsOf(*job.page), (std::vector<std::string>{"status", "title"}));
        const auto* title = job.page->findText("title");
        // The title's device position is checked against the page's own mapping of its logical
        // point. The viewport origin is expected at 0,0, not at the 300,500 scroll offset.
        EXPECT_EQ(title->device[0], job.page->toDevice(Point{0, -50}));
        EXPECT_EQ(job.page->mapMode(), MapMode::LoMetric);
        EXPECT_EQ(job.page->viewportOrg(), (Point{0, 0}));
    }
    EXPECT_FALSE(view.printing); // the screen draws as before
}

TEST(Printing, AFailedPrintIsSaidACancelledOneIsNot) {
    TestHost host;
    PrintingApp app(host);
    ASSERT_TRUE(app.initInstance());
    host.answerPrint({PrintOutcome::Kind::Cancelled, {}});
    app.routeCommand(ID_FILE_PRINT);
    EXPECT_TRUE(host.messages().empty());
    // The host also gets a queued answer, IDOK, for a message with this text. The count that
    // follows shows the failed print raised exactly one message.
    host.answerPrint({PrintOutcome::Kind::Failed, "der Drucker lp lässt sich nicht öffnen."})
        .answerMessage("der Drucker lp lässt sich nicht öffnen", IDOK);
    app.routeCommand(ID_FILE_PRINT);
    EXPECT_EQ(host.messages().size(), 1u);
}

TEST(Printing, PrinterSetupIsTheApplicationsWithOrWithoutAWindow) {
    TestHost host;
    PrintingApp app(host);
    ASSERT_TRUE(app.initInstance());
    // Printer setup is routed once with a window open and once after closeAll. It stays enabled
    // without any view, so the host counts two setups.
    app.routeCommand(ID_FILE_PRINT_SETUP);
    app.closeAll();
    EXPECT_TRUE(app.commandState(ID_FILE_PRINT_SETUP).enabled);
    app.routeCommand(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(host.printerSetups(), 2);
}
