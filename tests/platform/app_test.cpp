#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

using namespace platform;
using testing_support::TestHost;

namespace {

std::vector<std::string> trace;

class TraceView : public View {
public:
    TraceView() {
        addCommand(100, [] { trace.push_back("view 100"); });
        addUpdate(103, [](CommandState& s) { s.checked = true; });
        addCommand(103, [] { trace.push_back("view 103"); });
    }
    ~TraceView() override { trace.push_back("view destroyed"); }
    void onDraw(Canvas&) override {}
    void onKeyDown(unsigned key, unsigned, unsigned) override { trace.push_back("down " + std::to_string(key)); }
    void onChar(unsigned ch, unsigned, unsigned) override { trace.push_back("char " + std::string(1, char(ch))); }
    void onLButtonDown(unsigned, Point) override { trace.push_back("left"); }
    void onLButtonDblClk(unsigned, Point) override { trace.push_back("double"); }
    void onRButtonDown(unsigned, Point) override { trace.push_back("right"); }
    void onMouseMove(unsigned, Point) override { trace.push_back("move"); }
    bool takesStopInput() const override { return stopInput; }
    void onCloseRefused() override { trace.push_back("close refused"); }
    bool stopInput = false;
};

class TraceFrame : public MainFrame {
public:
    TraceFrame() {
        addCommand(100, [] { trace.push_back("frame 100"); });
        addCommand(101, [] { trace.push_back("frame 101"); });
    }
};

class TraceApp : public Application {
public:
    explicit TraceApp(Host& host) : Application(host) {
        addCommand(101, [] { trace.push_back("app 101"); });
        addCommand(102, [] { trace.push_back("app 102"); });
        resources().strings[128] = "Trace 1.0\nsecond field";
        resources().accelerators[128] = {{'F', ModNone, 102}};
    }
    bool initInstance() override {
        addDocTemplate({129, "\nP\nP\n\n\nP Document\nP Document", nullptr, nullptr,
                        [] { return std::make_unique<TraceView>(); }});
        return createMainFrame(std::make_unique<TraceFrame>(), 128) && newDocument();
    }
};

} // namespace

TEST(Application, RoutesCommandsToViewThenFrameThenApplication) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    trace.clear();
    EXPECT_TRUE(app.routeCommand(100));
    EXPECT_TRUE(app.routeCommand(101));
    EXPECT_TRUE(app.routeCommand(102));
    EXPECT_FALSE(app.routeCommand(999));
    EXPECT_EQ(trace, (std::vector<std::string>{"view 100", "frame 101", "app 102"}));
}

TEST(Application, CommandsWithoutHandlerAreDisabledAndUpdateHandlersDecide) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    EXPECT_FALSE(app.commandState(999).enabled);
    EXPECT_TRUE(app.commandState(101).enabled);
    EXPECT_TRUE(app.commandState(103).checked);
    // Without a window the view's commands are gone.
    app.closeAll();
    EXPECT_FALSE(app.commandState(103).enabled);
    EXPECT_TRUE(app.commandState(100).enabled); // the frame still handles 100
}

TEST(Application, AcceleratorsRunBeforeTheViewSeesTheKeyAndAltKeysAreTheMenusOnly) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    trace.clear();
    app.keyPress('F', ModNone, 'f');
    app.keyPress('F', ModShift, 'F');
    app.keyPress('G', ModNone, 'g');
    app.keyPress('L', ModAlt, 0); // a menu's mnemonic that the menu bar did not take
    app.keyPress('G', ModAlt | ModShift, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"app 102", "down 70", "char F", "down 71", "char g"}));
}

TEST(Application, WindowsAreNamedAfterTheirDocumentAndDestroyedWithIt) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    ChildFrame* first = app.activeFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), "P1");
    EXPECT_EQ(host.mainTitle(), "Trace 1.0 - P1");

    ChildFrame* second = app.newWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->title(), "P1:1");
    EXPECT_EQ(second->title(), "P1:2");
    EXPECT_NE(first->view(), second->view());
    EXPECT_EQ(app.newDocument()->title(), "P2");
    EXPECT_EQ(host.framesOpen(), 3);

    trace.clear();
    app.closeFrame(*second);
    EXPECT_EQ(trace, std::vector<std::string>{"view destroyed"});
    EXPECT_EQ(first->title(), "P1");
    app.routeCommand(ID_FILE_CLOSE); // closes the active document P2
    EXPECT_EQ(host.framesOpen(), 1);
    EXPECT_EQ(app.activeFrame(), first);
    app.routeCommand(ID_FILE_CLOSE);
    EXPECT_EQ(app.activeFrame(), nullptr);
    EXPECT_EQ(app.currentMenuId(), 128);
    EXPECT_EQ(host.mainTitle(), "Trace 1.0");
}

TEST(Application, AViewThatCannotBeMadeRefusesTheWindow) {
    TestHost host;
    struct NoViewApp : Application {
        using Application::Application;
        bool initInstance() override {
            addDocTemplate({129, "\nP\nP", nullptr, nullptr, [] { return std::unique_ptr<View>(); }});
            return createMainFrame(std::make_unique<MainFrame>(), 128) && newDocument();
        }
    } app(host);
    EXPECT_FALSE(app.initInstance());
    EXPECT_TRUE(app.frames().empty());
}

TEST(Application, SaveAsWritesAnEmptyFileAndNamesTheWindowAfterIt) {
    testing_support::ScratchFolder folder;
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    host.answerFileDialog({folder.file("kept.dat")});
    app.routeCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(readWholeFile(folder.file("kept.dat")), std::optional<std::string>(""));
    EXPECT_EQ(app.activeFrame()->title(), "kept.dat");
    EXPECT_EQ(host.mainTitle(), "Trace 1.0 - kept.dat");

    host.answerFileDialog({folder.file("missing/x.dat")}).answerMessage("kann nicht geschrieben werden");
    app.routeCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(app.activeFrame()->title(), "kept.dat");
}

TEST(Application, WhileACommandPumpsOnlyMovementTheRightButtonAndSpaceGetThrough) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    View& view = *app.activeView();
    ChildFrame& frame = *app.activeFrame();
    std::vector<std::string> during;
    host.atPump(1, [&] {
        trace.clear();
        EXPECT_FALSE(app.routeCommand(100));
        EXPECT_FALSE(app.routeCommand(ID_FILE_NEW)); // opening another window
        EXPECT_FALSE(app.commandState(101).enabled);
        app.keyPress('F', ModNone, 'f'); // an accelerator
        app.keyPress('C', ModNone, 'c');
        app.keyPress(VK_SPACE, ModNone, ' ');
        app.mouseInput(view, MouseInput::LButtonDown, 0, {5, 5});
        app.mouseInput(view, MouseInput::LButtonDblClk, 0, {5, 5});
        app.mouseInput(view, MouseInput::Move, 0, {6, 6});
        app.mouseInput(view, MouseInput::RButtonDown, 0, {6, 6});
        app.closeFrame(frame);
        app.exitInstance();
        EXPECT_FALSE(app.canExit());
        during = trace;
    });
    EXPECT_EQ(host.pump(30), 1);
    EXPECT_EQ(during, (std::vector<std::string>{"down 32", "char  ", "move", "right", "close refused"}));
    EXPECT_EQ(app.activeView(), &view); // the window is still there
    EXPECT_EQ(app.frames().size(), 1u);

    // Once the pump is over everything works again.
    trace.clear();
    EXPECT_TRUE(app.routeCommand(100));
    app.mouseInput(view, MouseInput::LButtonDown, 0, {5, 5});
    EXPECT_EQ(trace, (std::vector<std::string>{"view 100", "left"}));
    EXPECT_TRUE(app.canExit());
}

TEST(Application, AViewThatStopsOnInputTakesKeysAndTheLeftButtonWhileItsCommandPumps) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    auto& view = static_cast<TraceView&>(*app.activeView());
    view.stopInput = true;
    std::vector<std::string> during;
    host.atPump(1, [&] {
        trace.clear();
        EXPECT_FALSE(app.routeCommand(100));
        app.keyPress('F', ModNone, 'f'); // an accelerator reaches the view as a key, not as its command
        app.mouseInput(view, MouseInput::LButtonDown, 0, {5, 5});
        app.mouseInput(view, MouseInput::LButtonDblClk, 0, {5, 5});
        app.closeFrame(*app.activeFrame());
        during = trace;
    });
    host.pump(20);
    EXPECT_EQ(during, (std::vector<std::string>{"down 70", "char f", "left", "close refused"}));
    EXPECT_EQ(app.frames().size(), 1u);
}

TEST(Application, HeldRepaintsBecomeOneRequestWhenLetGo) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    View& view = *app.activeView();
    const int before = host.repaintCount(view);
    view.holdRepaints(true);
    view.invalidate();
    view.invalidate();
    EXPECT_EQ(host.repaintCount(view), before);
    view.holdRepaints(false);
    EXPECT_EQ(host.repaintCount(view), before + 1);
    view.holdRepaints(true);
    view.holdRepaints(false); // nothing noted: no request
    view.invalidate();
    EXPECT_EQ(host.repaintCount(view), before + 2);
}
