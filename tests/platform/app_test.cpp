/*
 * Drives an Application built on a TestHost through command routing, command state, key and mouse
 * input, window and document lifetime, the recent-files list and repaint requests. The effects are
 * checked through a shared trace of strings and through the host's records. TraceView, TraceFrame
 * and TraceApp register handlers on overlapping ids, so the order in which a command is offered to
 * view, frame and application shows in the trace. Each test builds its own host and application
 * and calls initInstance first, which registers the document template and opens the main frame and
 * a first document.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/app.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

using namespace platform;
using testing_support::TestHost;

namespace {

// Shared by every handler and by the view destructor in this file and never reset implicitly, so
// each test clears it before the steps whose trace it compares.
std::vector<std::string> trace;

// Records every input it receives and its own destruction. It handles 100, which TraceFrame also
// handles, so view-first routing shows as "view 100". Only this view handles 103, so 103
// disappears from the command state once no view exists.
class TraceView : public View {
public:
    TraceView() {
        addCommand(100, [] { trace.push_back("view 100"); });
        // The update handler sets checked without touching enabled, so commandState(103) reports
        // both enabled, because a command handler exists, and checked.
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
    // stopInput lets a test switch the view into taking keys and the left button while one of its
    // commands pumps messages.
    bool takesStopInput() const override { return stopInput; }
    void onCloseRefused() override { trace.push_back("close refused"); }
    bool stopInput = false;
};

// Handles 100 and 101: the view shadows 100 while a view is active, and 101 here shadows the
// application's handler.
class TraceFrame : public MainFrame {
public:
    TraceFrame() {
        addCommand(100, [] { trace.push_back("frame 100"); });
        addCommand(101, [] { trace.push_back("frame 101"); });
    }
};

// Registers 101 and 102, but only 102 ever reaches the application itself. The string and
// accelerator tables under 128 belong to the main frame created with that id.
class TraceApp : public Application {
public:
    explicit TraceApp(Host& host) : Application(host) {
        addCommand(101, [] { trace.push_back("app 101"); });
        addCommand(102, [] { trace.push_back("app 102"); });
        // The main window title shows the part before the newline, as the expected "Trace 1.0 -
        // P1" in the window test shows.
        resources().strings[128] = "Trace 1.0\nsecond field";
        // Plain F with no modifier runs 102. F with Shift is not listed, so it reaches the view as
        // a key.
        resources().accelerators[128] = {{'F', ModNone, 102}};
    }
    // Returns false if the main frame or the first document cannot be created, so every test
    // asserts on the result before going on.
    bool initInstance() override {
        addDocTemplate({129, "\nP\nP\n\n\nP Document\nP Document", nullptr, nullptr,
                        [] { return std::make_unique<TraceView>(); }});
        return createMainFrame(std::make_unique<TraceFrame>(), 128) && newDocument();
    }
};

} // namespace

// Each command goes to the first of view, frame and application that has a handler and stops
// there, so 100 and 101 leave one trace entry each. An id nobody handles returns false and traces
// nothing.
TEST(Application, RoutesCommandsToViewThenFrameThenApplication) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    // Drops whatever initInstance may have traced, so only the routed commands are compared.
    trace.clear();
    EXPECT_TRUE(app.routeCommand(100));
    EXPECT_TRUE(app.routeCommand(101));
    EXPECT_TRUE(app.routeCommand(102));
    EXPECT_FALSE(app.routeCommand(999));
    EXPECT_EQ(trace, (std::vector<std::string>{"view 100", "frame 101", "app 102"}));
}

// A command is enabled when some handler along the route exists for its id. An update handler can
// add more, as the checked flag of 103 shows.
TEST(Application, CommandsWithoutHandlerAreDisabledAndUpdateHandlersDecide) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    EXPECT_FALSE(app.commandState(999).enabled);
    EXPECT_TRUE(app.commandState(101).enabled);
    EXPECT_TRUE(app.commandState(103).checked);
    // Without a window the view's commands are gone.
    app.closeAll();
    // closeAll removed the only view, and with it the command and update handlers of 103.
    EXPECT_FALSE(app.commandState(103).enabled);
    EXPECT_TRUE(app.commandState(100).enabled); // the frame still handles 100
}

// Accelerators are matched on key and exact modifiers before the view sees the key. A match runs
// the command, and the key goes no further.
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
    // F with no modifier became "app 102" only. Shift+F and G arrived as key-downs with their key
    // codes 70 and 71, each followed by its character. Both Alt presses left no trace.
    EXPECT_EQ(trace, (std::vector<std::string>{"app 102", "down 70", "char F", "down 71", "char g"}));
}

// A document's first window takes its title. A second window on the same document numbers both
// with a colon suffix, and closing back to one window drops the suffix again.
TEST(Application, WindowsAreNamedAfterTheirDocumentAndDestroyedWithIt) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    ChildFrame* first = app.activeFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), "P1");
    // The main title joins the application's first string field and the active document's title
    // with " - ".
    EXPECT_EQ(host.mainTitle(), "Trace 1.0 - P1");

    // newWindow opens another frame with a new view on the active document rather than opening a
    // new document.
    ChildFrame* second = app.newWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->title(), "P1:1");
    EXPECT_EQ(second->title(), "P1:2");
    EXPECT_NE(first->view(), second->view());
    EXPECT_EQ(app.newDocument()->title(), "P2");
    // Three frames: two on P1 and one on P2.
    EXPECT_EQ(host.framesOpen(), 3);

    trace.clear();
    app.closeFrame(*second);
    // Closing one of two windows destroys only that window's view; the document and its other
    // window stay.
    EXPECT_EQ(trace, std::vector<std::string>{"view destroyed"});
    EXPECT_EQ(first->title(), "P1");
    app.routeCommand(ID_FILE_CLOSE); // closes the active document P2
    EXPECT_EQ(host.framesOpen(), 1);
    // After P2 closes, the remaining P1 window becomes active again.
    EXPECT_EQ(app.activeFrame(), first);
    app.routeCommand(ID_FILE_CLOSE);
    EXPECT_EQ(app.activeFrame(), nullptr);
    // With no document left, the main frame's own menu 128 is in place and the title loses its
    // document part.
    EXPECT_EQ(app.currentMenuId(), 128);
    EXPECT_EQ(host.mainTitle(), "Trace 1.0");
}

// A template whose view factory returns an empty pointer makes newDocument fail, so initInstance
// returns false and no frame is left behind.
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

// The document stores nothing: an empty file would only destroy what the chosen name held.
TEST(Application, SaveAsOfADocumentThatStoresNothingWritesNoFileAndKeepsTheTitle) {
    // The scratch file stands for what a save under its name would overwrite; its contents are
    // compared afterwards.
    testing_support::ScratchFolder folder;
    const std::string kept = folder.write("kept.dat", "40055 bytes of results");
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    // Primes the host to answer IDOK to the message Save As shows. The checks that follow expect
    // exactly one message and no file dialog.
    host.answerMessage("kein eigenes Dokument", "Speichern unter", IDOK);
    app.routeCommand(ID_FILE_SAVE_AS);
    // The file is untouched and the window title stays P1, so the document was neither written nor
    // renamed.
    EXPECT_EQ(readWholeFile(kept), std::optional<std::string>("40055 bytes of results"));
    EXPECT_EQ(app.activeFrame()->title(), "P1");
    EXPECT_TRUE(host.fileDialogs().empty());
    EXPECT_EQ(host.messages().size(), 1u);
}

// Open puts its file on top of the recent files; the list is kept in the profile file, shown numbered in place of
// the menu's placeholder, and each entry opens its file as Open does.
TEST(Application, RecentFilesAreKeptShownNumberedAndOpenTheirFile) {
    // The list lives in program.ini inside the scratch folder, so a second application reading the
    // same file sees what the first stored.
    testing_support::ScratchFolder folder;
    const std::string ini = folder.file("program.ini");
    const std::string a = folder.write("a.txt", "a"), b = folder.write("b&c.txt", "b"), c = folder.write("c.txt", "c");
    TestHost host;
    TraceApp app(host);
    // A File menu where ID_FILE_MRU_FILE1 is the placeholder that the recent entries replace. It
    // is set before initInstance, as the restarted application also does.
    app.resources().menus[128] = {MenuItem::popup("&Datei", {MenuItem::command(ID_FILE_OPEN, "Ö&ffnen"),
                                                             MenuItem::command(ID_FILE_MRU_FILE1, "Letzte Datei"),
                                                             MenuItem::command(ID_APP_EXIT, "&Beenden")})};
    ASSERT_TRUE(app.initInstance());
    // Limits the list to two entries.
    app.enableRecentFiles(ini, 2);
    EXPECT_FALSE(app.commandState(ID_FILE_MRU_FILE1).enabled); // the placeholder, while the list is empty
    // Opening a, b, a, c with room for two gives [a], then [b, a], then [a, b] as the reopened
    // file moves to the top, then [c, a] as b falls off the end.
    for (const std::string& path : {a, b, a, c}) {
        host.answerFileDialog({path});
        app.routeCommand(ID_FILE_OPEN);
    }
    EXPECT_EQ(app.recentFiles(), (std::vector<std::string>{c, a}));
    // A window opened from a file is titled with the file name alone.
    EXPECT_EQ(app.activeFrame()->title(), "c.txt");

    // A fresh host and application reading the same profile file get the stored list back
    // unchanged.
    TestHost again;
    TraceApp restarted(again);
    restarted.resources().menus[128] = app.resources().menus[128];
    ASSERT_TRUE(restarted.initInstance());
    restarted.enableRecentFiles(ini, 2);
    EXPECT_EQ(restarted.recentFiles(), (std::vector<std::string>{c, a}));
    const std::vector<MenuItem> menu = restarted.menu(128)[0].items;
    // The single placeholder gave way to the two entries, so Open, two numbered entries and Exit
    // make four items.
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[1].text, "&1 " + c);
    // Entries take consecutive ids from ID_FILE_MRU_FILE1, so the second is FILE1 + 1, and an id
    // past the end of the list is disabled.
    EXPECT_EQ(menu[2].id, ID_FILE_MRU_FILE1 + 1);
    EXPECT_TRUE(restarted.commandState(ID_FILE_MRU_FILE1 + 1).enabled);
    EXPECT_FALSE(restarted.commandState(ID_FILE_MRU_FILE1 + 2).enabled);

    // Routing the second entry opens a and moves it to the top.
    restarted.routeCommand(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(restarted.activeFrame()->title(), "a.txt");
    EXPECT_EQ(restarted.recentFiles(), (std::vector<std::string>{a, c}));
    // A '&' of a path shows as itself.
    again.answerFileDialog({b});
    restarted.routeCommand(ID_FILE_OPEN);
    // The ampersand in the path is doubled so the menu does not take it as a mnemonic marker,
    // while the leading "&1" stays one.
    EXPECT_EQ(restarted.menu(128)[0].items[1].text, "&1 " + folder.path() + "b&&c.txt");
}

// kept is opened first and gone second, so gone is on top at ID_FILE_MRU_FILE1 when it is removed
// from disk.
TEST(Application, ARecentFileThatHasGoneIsSaidSoAndLeavesTheList) {
    testing_support::ScratchFolder folder;
    const std::string ini = folder.file("program.ini");
    const std::string kept = folder.write("kept.txt", "k"), gone = folder.write("gone.txt", "g");
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    app.enableRecentFiles(ini, 4);
    for (const std::string& path : {kept, gone}) {
        host.answerFileDialog({path});
        app.routeCommand(ID_FILE_OPEN);
    }
    std::filesystem::remove(gone);
    const std::size_t windows = app.frames().size();
    // The host answers IDOK to the message about the missing file.
    host.answerMessage("gibt es nicht mehr", IDOK);
    app.routeCommand(ID_FILE_MRU_FILE1);
    // No window opens for the missing file. It leaves the list, and the shortened list is what the
    // restarted application reads.
    EXPECT_EQ(app.frames().size(), windows);
    EXPECT_EQ(app.recentFiles(), std::vector<std::string>{kept});

    TestHost again;
    TraceApp restarted(again);
    ASSERT_TRUE(restarted.initInstance());
    restarted.enableRecentFiles(ini, 4);
    EXPECT_EQ(restarted.recentFiles(), std::vector<std::string>{kept});
}

// Two programs that share the list (two processes, or two windows of one program each with its own list) each put
// their own files on top of what is stored: neither loses what the other noted, and a file one of them took out
// because it had gone does not come back with the other's next file.
TEST(Application, TwoProgramsSharingTheRecentFilesKeepEachOthersEntries) {
    // The earlier application leaves old as the only stored entry, so a and b both start from
    // [old].
    testing_support::ScratchFolder folder;
    const std::string ini = folder.file("program.ini");
    const std::string old = folder.write("old.txt", "o"), x = folder.write("x.txt", "x"),
                      y = folder.write("y.txt", "y"), z = folder.write("z.txt", "z");
    {
        TestHost host;
        TraceApp earlier(host);
        ASSERT_TRUE(earlier.initInstance());
        earlier.enableRecentFiles(ini, 4);
        earlier.addToRecentFiles(old);
    }
    TestHost hostA, hostB;
    TraceApp a(hostA), b(hostB);
    ASSERT_TRUE(a.initInstance());
    ASSERT_TRUE(b.initInstance());
    a.enableRecentFiles(ini, 4);
    b.enableRecentFiles(ini, 4);
    auto open = [](TestHost& host, TraceApp& app, const std::string& path) {
        host.answerFileDialog({path});
        app.routeCommand(ID_FILE_OPEN);
    };
    // Reads the stored list through a third application that loads the profile file without
    // initInstance.
    auto stored = [&ini] {
        TestHost host;
        TraceApp app(host);
        app.enableRecentFiles(ini, 4);
        return app.recentFiles();
    };
    // Each open puts the file on top of the stored list. After a opens x the file holds [x, old];
    // b then opens y on top of that, giving [y, x, old] both in storage and as b's own list.
    open(hostA, a, x);
    open(hostB, b, y);
    EXPECT_EQ(stored(), (std::vector<std::string>{y, x, old}));
    EXPECT_EQ(b.recentFiles(), (std::vector<std::string>{y, x, old}));
    open(hostA, a, x); // on top of this program's own list already, not of the stored one
    // a's own list was [x, old], so x stays on top and y from the stored list follows it.
    EXPECT_EQ(stored(), (std::vector<std::string>{x, y, old}));
    open(hostA, a, old);
    EXPECT_EQ(stored(), (std::vector<std::string>{old, x, y}));
    EXPECT_EQ(a.recentFiles(), (std::vector<std::string>{old, x, y}));

    std::filesystem::remove(x);
    hostA.answerMessage("gibt es nicht mehr", IDOK);
    // a's second entry is x, which is now deleted, so a drops it and stores [old, y].
    a.routeCommand(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(a.recentFiles(), (std::vector<std::string>{old, y}));
    open(hostB, b, z);
    // b's own list still held x, yet z goes on top of the stored [old, y], so x does not come
    // back.
    EXPECT_EQ(stored(), (std::vector<std::string>{z, old, y}));
    EXPECT_EQ(b.recentFiles(), (std::vector<std::string>{z, old, y}));
}

namespace {

// The test view's own open command, which reads a file of its own choosing.
constexpr int kReadOwnFile = 200;

// A view that reads the file Open gives it, refuses one that says so, and notes what its own open command reads.
class ReadingView : public TraceView {
public:
    // The view's own command notes readable as a recent file without going through Open.
    ReadingView() {
        addCommand(kReadOwnFile, [this] { noteRecentFile(readable); });
    }
    // Traces the file name and the title its frame already carries, then accepts the file unless
    // its contents are exactly "refuse". A file that cannot be read counts as empty and is
    // accepted.
    bool onOpenDocument(const std::string& path) override {
        trace.push_back("read " + fileNameOf(path) + " in " + frame()->title());
        return readWholeFile(path).value_or("") != "refuse";
    }
    // The test sets it to a path in its scratch folder before the command runs.
    static inline std::string readable;
};

// Same as TraceApp except that its documents get a ReadingView.
class ReadingApp : public TraceApp {
public:
    using TraceApp::TraceApp;
    bool initInstance() override {
        addDocTemplate({129, "\nP\nP\n\n\nP Document\nP Document", nullptr, nullptr,
                        [] { return std::make_unique<ReadingView>(); }});
        return createMainFrame(std::make_unique<TraceFrame>(), 128) && newDocument();
    }
};

} // namespace

// Open and the recent files give the file to the new window's view to read. A file it refuses closes that window
// and stays out of the list; a file a view's own command read goes to the top of the list.
TEST(Application, TheNewWindowsViewReadsTheFileAndOnlyFilesReadEnterTheRecentFiles) {
    // good is accepted and bad refused because of their contents; own.txt is what the view's own
    // command notes.
    testing_support::ScratchFolder folder;
    const std::string good = folder.write("good.txt", "g"), bad = folder.write("bad.txt", "refuse");
    ReadingView::readable = folder.write("own.txt", "o");
    TestHost host;
    ReadingApp app(host);
    ASSERT_TRUE(app.initInstance());
    app.enableRecentFiles(folder.file("program.ini"), 4);
    trace.clear();
    host.answerFileDialog({good});
    app.routeCommand(ID_FILE_OPEN);
    host.answerFileDialog({bad});
    app.routeCommand(ID_FILE_OPEN);
    // Each frame is titled after its file before the view reads it, and the refused file's view is
    // destroyed right after its read.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"read good.txt in good.txt", "read bad.txt in bad.txt", "view destroyed"}));
    // Two frames: the first document from initInstance and good.txt.
    ASSERT_EQ(app.frames().size(), 2u);
    EXPECT_EQ(app.activeFrame()->title(), "good.txt");
    EXPECT_EQ(app.recentFiles(), std::vector<std::string>{good});

    // Routed to the active view, the one of good.txt, which puts own.txt on top.
    app.routeCommand(kReadOwnFile);
    EXPECT_EQ(app.recentFiles(), (std::vector<std::string>{ReadingView::readable, good}));
    trace.clear();
    // The second entry is good.txt. Opening it from the list goes through the view's read in a new
    // window, a third frame, and moves the file back on top.
    app.routeCommand(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(trace, std::vector<std::string>{"read good.txt in good.txt"});
    EXPECT_EQ(app.frames().size(), 3u);
    EXPECT_EQ(app.recentFiles(), (std::vector<std::string>{good, ReadingView::readable}));
}

// host.atPump registers a callback the host runs while pumping. Inside it every way in is tried,
// and only those in the expected trace get through.
TEST(Application, WhileACommandPumpsOnlyMovementTheRightButtonAndSpaceGetThrough) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    View& view = *app.activeView();
    ChildFrame& frame = *app.activeFrame();
    std::vector<std::string> during;
    host.atPump(1, [&] {
        trace.clear();
        // While the pump runs, commands, including opening another window, report not handled, and
        // command states read as disabled.
        EXPECT_FALSE(app.routeCommand(100));
        EXPECT_FALSE(app.routeCommand(ID_FILE_NEW)); // opening another window
        EXPECT_FALSE(app.commandState(101).enabled);
        // Accelerators and ordinary keys leave no trace; only space reaches the view, as key 32
        // followed by its character.
        app.keyPress('F', ModNone, 'f'); // an accelerator
        app.keyPress('C', ModNone, 'c');
        app.keyPress(VK_SPACE, ModNone, ' ');
        // The left button and double-click are dropped, while movement and the right button pass.
        app.mouseInput(view, MouseInput::LButtonDown, 0, {5, 5});
        app.mouseInput(view, MouseInput::LButtonDblClk, 0, {5, 5});
        app.mouseInput(view, MouseInput::Move, 0, {6, 6});
        app.mouseInput(view, MouseInput::RButtonDown, 0, {6, 6});
        // Closing the frame is refused and the view is told through onCloseRefused. exitInstance
        // has no effect, and canExit stays false while the pump runs.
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
    // After the pump, the same command and click reach the view and exiting is allowed again.
    EXPECT_TRUE(app.routeCommand(100));
    app.mouseInput(view, MouseInput::LButtonDown, 0, {5, 5});
    EXPECT_EQ(trace, (std::vector<std::string>{"view 100", "left"}));
    EXPECT_TRUE(app.canExit());
}

// With takesStopInput true, keys and the left button reach the view while its command pumps.
// Commands, double-clicks and closing stay blocked.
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
        // The double-click is still dropped, as the expected trace shows.
        app.mouseInput(view, MouseInput::LButtonDblClk, 0, {5, 5});
        app.closeFrame(*app.activeFrame());
        during = trace;
    });
    host.pump(20);
    EXPECT_EQ(during, (std::vector<std::string>{"down 70", "char f", "left", "close refused"}));
    EXPECT_EQ(app.frames().size(), 1u);
}

// parts collects the logical rectangles of the part repaints the host recorded and clears the
// records, so each check sees only what came after the previous call.
TEST(Application, PartRepaintsAreRecordedAndHeldPartsGiveWayToAWholeRepaint) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    View& view = *app.activeView();
    auto parts = [&] {
        std::vector<Rect> rects;
        for (const auto& part : host.partRepaints()) rects.push_back(part.logical);
        host.clearRecords();
        return rects;
    };
    const int before = host.repaintCount(view);
    view.invalidate(Rect{30, 40, 10, 20}); // corners in either order
    view.invalidate(Rect{5, 5, 5, 50});    // empty: nothing
    // Only the first rectangle arrives, with its corners ordered: {30, 40, 10, 20} becomes {10,
    // 20, 30, 40}.
    EXPECT_EQ(parts(), (std::vector<Rect>{{10, 20, 30, 40}}));

    // Held parts come once each when let go, nested holds at the last let-go.
    view.holdRepaints(true);
    // Two holds need two releases, and the first release sends nothing.
    view.holdRepaints(true);
    view.invalidate(Rect{0, 0, 10, 10});
    // The same rectangle given twice while held comes out once.
    view.invalidate(Rect{0, 0, 10, 10});
    view.invalidate(Rect{50, 0, 60, 10});
    view.holdRepaints(false);
    EXPECT_TRUE(parts().empty());
    view.holdRepaints(false);
    EXPECT_EQ(parts(), (std::vector<Rect>{{0, 0, 10, 10}, {50, 0, 60, 10}}));

    // A whole repaint asked for while held covers the parts, before and after it.
    view.holdRepaints(true);
    view.invalidate(Rect{0, 0, 10, 10});
    // A whole repaint while held replaces the held parts, including one added after it.
    view.invalidate();
    view.invalidate(Rect{50, 0, 60, 10});
    view.holdRepaints(false);
    EXPECT_TRUE(parts().empty());
    // Exactly one whole repaint was requested for the held sequence.
    EXPECT_EQ(host.repaintCount(view), before + 1);
}

TEST(Application, HeldRepaintsBecomeOneRequestWhenLetGo) {
    TestHost host;
    TraceApp app(host);
    ASSERT_TRUE(app.initInstance());
    View& view = *app.activeView();
    const int before = host.repaintCount(view);
    // Two whole repaints while held collapse into a single request on release.
    view.holdRepaints(true);
    view.invalidate();
    view.invalidate();
    EXPECT_EQ(host.repaintCount(view), before);
    view.holdRepaints(false);
    EXPECT_EQ(host.repaintCount(view), before + 1);
    view.holdRepaints(true);
    view.holdRepaints(false); // nothing noted: no request
    // Outside a hold, invalidate requests a repaint at once.
    view.invalidate();
    EXPECT_EQ(host.repaintCount(view), before + 2);
}
