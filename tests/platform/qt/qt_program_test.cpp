// A tiny program on the Qt layer: main window, MDI child with its view, menus, toolbar, status bar, keys,
// mouse and painting, driven through Qt events on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/keys.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_run.h"
#include "platform/qt/qt_view_widget.h"

namespace {

using namespace platform;

// Command ids shared by the menus, toolbar and accelerators below. kUnhandled has no handler in
// the view, so its menu item and button must stay disabled.
constexpr int kHandled = 32800;
constexpr int kUnhandled = 32801;
constexpr int kCloseWindow = 32802;
constexpr int kToggleHandled = kCloseWindow + 1; // switches kHandled on and off

// Outlives every view, because the fixture owns it, so counts such as viewsDestroyed can still be
// read after a frame and its view are gone. handledEnabled is read by the update handler for
// kHandled each time command states are refreshed.
struct Record {
    std::vector<std::string> events;
    int paints = 0;
    int handledRuns = 0;
    bool handledEnabled = true;
    int viewsDestroyed = 0;
};

// Logs each key and mouse call as one text entry in record.events, so a test can compare both the
// calls made and their order.
class RecordingView : public View {
public:
    // kCloseWindow closes the view's own frame from inside its own command, which the closing test
    // relies on. The update handler for kHandled enables the command only while
    // record.handledEnabled is true, and kToggleHandled flips that flag.
    explicit RecordingView(Record& record) : record_(record) {
        addCommand(kHandled, [this] { ++record_.handledRuns; });
        addCommand(kCloseWindow, [this] { app().closeFrame(*frame()); });
        addUpdate(kHandled, [this](CommandState& s) { s.enabled = record_.handledEnabled; });
        addCommand(kToggleHandled, [this] { record_.handledEnabled = !record_.handledEnabled; });
    }
    ~RecordingView() override { ++record_.viewsDestroyed; }

    // 2540 x 5080 LoMetric units of 0.1 mm are 25.4 x 50.8 cm, which is 960 x 1920 pixels at 96
    // dpi, as the scrolling test checks.
    void onInitialUpdate() override { setScrollSizes(MapMode::LoMetric, {2540, 5080}); }
    // Each paint is counted so a test can tell that a grab really drew the view.
    void onDraw(Canvas& canvas) override {
        ++record_.paints;
        canvas.rectangle(0, 0, 100, -100);
    }
    void onKeyDown(unsigned key, unsigned, unsigned) override { add("down " + std::to_string(key)); }
    void onChar(unsigned character, unsigned, unsigned) override { add("char " + std::to_string(character)); }
    void onLButtonDown(unsigned flags, Point p) override { add(mouse("ldown", flags, p)); }
    void onLButtonUp(unsigned flags, Point p) override { add(mouse("lup", flags, p)); }
    void onLButtonDblClk(unsigned flags, Point p) override { add(mouse("ldbl", flags, p)); }
    void onRButtonDown(unsigned flags, Point p) override { add(mouse("rdown", flags, p)); }
    void onMouseMove(unsigned flags, Point p) override { add(mouse("move", flags, p)); }

private:
    void add(std::string event) { record_.events.push_back(std::move(event)); }
    // Produces entries such as "ldown 5 5,7": the event name, the button and modifier flags, then
    // the client x,y position.
    static std::string mouse(const char* name, unsigned flags, Point p) {
        return std::string(name) + " " + std::to_string(flags) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    Record& record_;
};

class TestMainFrame : public MainFrame {
public:
    int onCreate() override {
        // 128 selects resources().toolbars[128] and its ids. The three indicator labels appear as
        // status-bar panes, and the start test looks for "NUM" among them.
        setToolbar(128);
        setStatusIndicators({"UF", "NUM", "RF"});
        return 0;
    }
};

class TestApp : public Application {
public:
    TestApp(Host& host, Record& record) : Application(host), record_(record) {}

    // Menu 128 is the main frame's menu while no child is open, and menu 129 comes from the
    // document template and replaces it for child windows. Accelerator table 128 maps a plain F to
    // kHandled and Ctrl+N to new file. The string for kHandled is split at the newline into a
    // status prompt and a tooltip, so the tooltip test expects "Handled". The document template is
    // expected to title the first child "T1".
    bool initInstance() override {
        using M = MenuItem;
        resources().menus[128] = {M::popup(
            "&Datei", {M::command(ID_FILE_NEW, "&Neu\tStrg+N"), M::line(), M::command(ID_APP_EXIT, "&Beenden")})};
        resources().menus[129] = {
            M::popup("&Datei", {M::command(ID_FILE_NEW, "&Neu\tStrg+N"), M::command(ID_FILE_CLOSE, "&Schließen")}),
            M::popup("&Test", {M::command(kHandled, "&Handled\tF"), M::command(kUnhandled, "&Unhandled"),
                               M::command(ID_VIEW_TOOLBAR, "&Symbolleiste")})};
        resources().toolbars[128] = {ID_FILE_NEW, 0, kHandled, kUnhandled, kToggleHandled};
        resources().accelerators[128] = {{'F', ModNone, kHandled}, {'N', ModControl, ID_FILE_NEW}};
        resources().strings[128] = "Testprogramm";
        resources().strings[AFX_IDS_IDLEMESSAGE] = "Bereit";
        resources().strings[kHandled] = "Runs the handled command\nHandled";
        addDocTemplate({129, "\nT\nT\n\n\nT Document\nT Document", nullptr, nullptr,
                        [this] { return std::make_unique<RecordingView>(record_); }});
        // A false result here is what makes the program fail to start, as the FailingApp test
        // shows with initInstance.
        return createMainFrame(std::make_unique<TestMainFrame>(), 128);
    }

private:
    Record& record_;
};

// processEvents alone does not run deleteLater requests, so DeferredDelete events are sent
// explicitly, and closed sub-windows and frames are really destroyed before a test checks them.
void processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Finds an item by its top-level menu title and the command id stored in the action's data;
// returns nullptr if either is missing.
QAction* menuAction(QMenuBar& bar, const QString& menuTitle, int id) {
    for (QAction* top : bar.actions())
        if (top->menu() && top->text() == menuTitle)
            for (QAction* action : top->menu()->actions())
                if (action->data().toInt() == id) return action;
    return nullptr;
}

// Looks up the toolbar by its object name "toolbar" and then the button whose data holds the id.
QAction* toolbarAction(QMainWindow& window, int id) {
    for (QAction* action : window.findChild<QToolBar*>("toolbar")->actions())
        if (action->data().toInt() == id) return action;
    return nullptr;
}

std::vector<QString> menuTitles(QMenuBar& bar) {
    std::vector<QString> titles;
    for (QAction* action : bar.actions()) titles.push_back(action->text());
    return titles;
}

class QtProgram : public ::testing::Test {
protected:
    // The numeric locale is set to German first so the start test can see that starting the
    // program sets it back to "C". Where that locale is not installed, setlocale fails and the
    // locale simply stays as it was.
    void SetUp() override {
        std::setlocale(LC_NUMERIC, "de_DE.utf8"); // a decimal comma, where the system has it
        window = startQtProgram(app, host);
        ASSERT_TRUE(window);
    }
    // The window is destroyed and deferred deletes are run while host and app still exist, since
    // members are torn down only after TearDown returns.
    void TearDown() override {
        window.reset();
        processEvents();
    }

    // The new-file command as the user gives it from the menu.
    void newWindowFromMenu() {
        QAction* action = menuAction(*window->menuBar(), "&Datei", ID_FILE_NEW);
        ASSERT_TRUE(action);
        action->trigger();
        processEvents();
    }

    // Returns nullptr while no child frame is active.
    QtViewWidget* activeViewWidget() const {
        return app.activeView() ? window->viewWidget(*app.activeView()) : nullptr;
    }

    // The event is sent straight to the target, so delivery does not depend on which widget has
    // focus on the offscreen platform.
    void sendKey(QWidget& target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&target, &press);
    }

    void sendMouse(QWidget& target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers, QPoint at) {
        // The global position is mapped from the target, so local and global coordinates stay
        // consistent.
        QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), button, buttons, modifiers);
        QCoreApplication::sendEvent(&target, &event);
    }

    // Declaration order matters: record and host must exist before app, which keeps references to
    // both.
    Record record;
    QtHost host;
    TestApp app{host, record};
    std::unique_ptr<QtMainWindow> window;
};

TEST_F(QtProgram, StartsWithMainWindowMenusBarsAndNumbersWithDecimalPoint) {
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(host.mainWindow(), window.get());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Testprogramm");
    ASSERT_TRUE(window->mdiArea());
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(menuTitles(*window->menuBar()), std::vector<QString>{"&Datei"});
    // Status bar: the idle message and the indicator panes.
    EXPECT_EQ(window->statusBar()->findChild<QLabel*>("message")->text(), "Bereit");
    std::vector<QString> labels;
    for (QLabel* label : window->statusBar()->findChildren<QLabel*>()) labels.push_back(label->text());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "NUM"), labels.end());
    // setStatusText replaces the message pane's text directly.
    host.setStatusText("Rechne ...");
    EXPECT_EQ(window->statusBar()->findChild<QLabel*>("message")->text(), "Rechne ...");
    // A menu item or button under the pointer shows its prompt; leaving it brings the idle message back.
    QStatusTipEvent hover("Runs the handled command");
    QCoreApplication::sendEvent(window.get(), &hover);
    EXPECT_EQ(window->statusBar()->findChild<QLabel*>("message")->text(), "Runs the handled command");
    // A status tip with empty text stands for the pointer leaving an item and brings back the idle
    // string "Bereit".
    QStatusTipEvent leave("");
    QCoreApplication::sendEvent(window.get(), &leave);
    EXPECT_EQ(window->statusBar()->findChild<QLabel*>("message")->text(), "Bereit");
}

TEST_F(QtProgram, NewFileOpensOneMaximisedSubWindowWithItsMenus) {
    newWindowFromMenu();
    const QList<QMdiSubWindow*> windows = window->mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.front()->windowTitle(), "T1");
    EXPECT_EQ(window->windowTitle(), "Testprogramm - T1");
    EXPECT_TRUE(qobject_cast<QtViewWidget*>(windows.front()->widget()));
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), windows.front());
    // With a child open, the menu bar shows menu 129 in place of the main frame's menu.
    EXPECT_EQ(menuTitles(*window->menuBar()), (std::vector<QString>{"&Datei", "&Test"}));
    // The shortcut text is only a label after the tab; the accelerators do the work.
    QAction* handled = menuAction(*window->menuBar(), "&Test", kHandled);
    ASSERT_TRUE(handled);
    EXPECT_EQ(handled->text(), "&Handled\tF");
    // The action has no shortcut, so keys go only through the accelerator table and are never
    // handled twice.
    EXPECT_TRUE(handled->shortcut().isEmpty());
}

TEST_F(QtProgram, MenuAndToolbarEnableOnlyHandledCommands) {
    newWindowFromMenu();
    QAction* handled = menuAction(*window->menuBar(), "&Test", kHandled);
    QAction* unhandled = menuAction(*window->menuBar(), "&Test", kUnhandled);
    QAction* toolbarShown = menuAction(*window->menuBar(), "&Test", ID_VIEW_TOOLBAR);
    ASSERT_TRUE(handled && unhandled && toolbarShown);
    // Emitting aboutToShow is what makes the menu ask each command's update handler for its state.
    for (QAction* top : window->menuBar()->actions())
        if (top->menu() && top->text() == "&Test") emit top->menu()->aboutToShow();
    EXPECT_TRUE(handled->isEnabled());
    EXPECT_FALSE(unhandled->isEnabled());
    // The toolbar-visibility item is checked because the toolbar is shown.
    EXPECT_TRUE(toolbarShown->isChecked());

    // The toolbar is not refreshed by opening the menu, so its states are updated explicitly here.
    window->updateCommandStates();
    ASSERT_TRUE(toolbarAction(*window, kHandled) && toolbarAction(*window, kUnhandled));
    EXPECT_TRUE(toolbarAction(*window, kHandled)->isEnabled());
    EXPECT_FALSE(toolbarAction(*window, kUnhandled)->isEnabled());
    EXPECT_EQ(toolbarAction(*window, kHandled)->toolTip(), "Handled");

    // A toolbar button runs its command once the click is over; a disabled one runs nothing.
    toolbarAction(*window, kHandled)->trigger();
    processEvents();
    EXPECT_EQ(record.handledRuns, 1);

    // The toolbar command hides the toolbar.
    toolbarShown->trigger();
    processEvents();
    EXPECT_FALSE(window->findChild<QToolBar*>("toolbar")->isVisible());
}

// What is enabled is decided anew at once after a command and whenever the window comes back from another
// program, not only by the idle update.
TEST_F(QtProgram, ToolbarFollowsTheRulesAfterEveryCommandAndWhenTheWindowBecomesActive) {
    newWindowFromMenu();
    window->updateCommandStates();
    QAction* handled = toolbarAction(*window, kHandled);
    ASSERT_TRUE(handled && handled->isEnabled());
    // No explicit updateCommandStates call follows: running any command must itself refresh the
    // enabled states.
    toolbarAction(*window, kToggleHandled)->trigger();
    processEvents();
    EXPECT_FALSE(handled->isEnabled());

    // The flag is changed behind the window's back, so only the WindowActivate event can refresh
    // the button.
    record.handledEnabled = true; // changed while another program had the focus
    QEvent activated(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window.get(), &activated);
    EXPECT_TRUE(handled->isEnabled());
}

TEST_F(QtProgram, KeysReachTheViewAsKeyDownThenCharacterUnlessAnAcceleratorTakesThem) {
    newWindowFromMenu();
    QtViewWidget* view = activeViewWidget();
    ASSERT_TRUE(view);
    // 'a' gives key-down 65 and char 97; keypad '+' gives VK_ADD (107) and char 43; Left has empty
    // text, so only its key-down (37) arrives.
    sendKey(*view, Qt::Key_A, Qt::NoModifier, "a");
    sendKey(*view, Qt::Key_Plus, Qt::KeypadModifier, "+");
    sendKey(*view, Qt::Key_Left, Qt::NoModifier, "");
    EXPECT_EQ(record.events, (std::vector<std::string>{"down 65", "char 97", "down 107", "char 43", "down 37"}));

    record.events.clear();
    // A plain F matches the accelerator, so the command runs once and the view sees neither a
    // key-down nor a char.
    sendKey(*view, Qt::Key_F, Qt::NoModifier, "f");
    EXPECT_EQ(record.handledRuns, 1);
    EXPECT_TRUE(record.events.empty()) << "the accelerator's key does not reach the view";

    // Shift+F is another key than the accelerator's.
    sendKey(*view, Qt::Key_F, Qt::ShiftModifier, "F");
    EXPECT_EQ(record.events, (std::vector<std::string>{"down 70", "char 70"}));
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
}

TEST_F(QtProgram, AcceleratorsWorkWithoutAnyChildWindow) {
    // Ctrl+N is sent to the main window itself, with no child open, and must still open exactly
    // one child.
    sendKey(*window, Qt::Key_N, Qt::ControlModifier, "\x0e");
    EXPECT_EQ(app.frames().size(), 1u);
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);
}

TEST_F(QtProgram, MouseReachesTheViewInClientPixelsWithButtonFlags) {
    newWindowFromMenu();
    QtViewWidget* view = activeViewWidget();
    ASSERT_TRUE(view);
    QWidget& client = *view->viewport();
    // The expected flags are sums: left 1 plus Shift 4 gives 5; the move with left held gives 1;
    // the release gives 0; the double click with left 1 plus Control 8 gives 9; the right button
    // gives 2.
    sendMouse(client, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, {5, 7});
    sendMouse(client, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, {6, 8});
    sendMouse(client, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, {6, 8});
    sendMouse(client, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, {6, 8});
    sendMouse(client, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::NoModifier, {1, 2});
    EXPECT_EQ(record.events,
              (std::vector<std::string>{"ldown 5 5,7", "move 1 6,8", "lup 0 6,8", "ldbl 9 6,8", "rdown 2 1,2"}));
}

TEST_F(QtProgram, ViewPaintsAndScrollsInDevicePixelsOfItsMapping) {
    newWindowFromMenu();
    QtViewWidget* widget = activeViewWidget();
    ASSERT_TRUE(widget);
    View& view = *app.activeView();
    widget->resize(300, 200);
    processEvents();
    // grab forces a paint even on the offscreen platform.
    widget->grab(); // paints
    EXPECT_GT(record.paints, 0);
    // 2540 x 5080 units of 0.1 mm are 960 x 1920 pixels at 96 dpi.
    const QSize client = widget->viewport()->size();
    EXPECT_EQ(view.clientSize(), (Size{client.width(), client.height()}));
    // A scroll maximum is the content size minus the viewport size, so the viewport is sized first
    // and read back here.
    EXPECT_EQ(widget->horizontalScrollBar()->maximum(), 960 - client.width());
    EXPECT_EQ(widget->verticalScrollBar()->maximum(), 1920 - client.height());
    EXPECT_EQ(widget->verticalScrollBar()->pageStep(), 192);

    // Moving the Qt scroll bar must update the view's own scroll position.
    widget->verticalScrollBar()->setValue(100);
    EXPECT_EQ(view.scrollPosition(), (Point{0, 100}));
    // New sizes and an invalidate bring the bars back to the view's position.
    view.setScrollSizes(MapMode::Text, {400, 400});
    view.invalidate();
    EXPECT_EQ(widget->verticalScrollBar()->value(), 0);
    EXPECT_EQ(widget->verticalScrollBar()->maximum(), std::max(0, 400 - widget->viewport()->height()));
}

TEST_F(QtProgram, ClosingWindowsByUserOrCommandDestroysTheirViews) {
    newWindowFromMenu();
    newWindowFromMenu();
    ASSERT_EQ(app.frames().size(), 2u);

    // The user closes the active sub-window: the frame goes once the close event is over.
    QMdiSubWindow* active = window->mdiArea()->activeSubWindow();
    ASSERT_TRUE(active);
    // The frame is removed only once the close event finishes, which is why processEvents runs
    // before the counts are checked.
    active->close();
    processEvents();
    EXPECT_EQ(app.frames().size(), 1u);
    EXPECT_EQ(record.viewsDestroyed, 1);
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);

    // A key whose command closes the window it was typed in.
    app.resources().accelerators[128].push_back({'W', ModControl, kCloseWindow});
    QtViewWidget* view = activeViewWidget();
    ASSERT_TRUE(view);
    // The command closes the very frame whose view received the key. Afterwards no frames are left
    // and the menu bar returns to menu 128.
    sendKey(*view, Qt::Key_W, Qt::ControlModifier, "\x17");
    processEvents();
    EXPECT_TRUE(app.frames().empty());
    EXPECT_EQ(record.viewsDestroyed, 2);
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(menuTitles(*window->menuBar()), std::vector<QString>{"&Datei"}) << "the main frame's menu again";
}

TEST_F(QtProgram, UserActivatingASubWindowActivatesItsFrame) {
    newWindowFromMenu();
    ChildFrame* first = app.activeFrame();
    newWindowFromMenu();
    ASSERT_NE(app.activeFrame(), first);
    // Activation comes from the Qt side here, and the app's active frame and the main title must
    // follow it.
    window->mdiArea()->setActiveSubWindow(window->subWindow(*first));
    EXPECT_EQ(app.activeFrame(), first);
    EXPECT_EQ(window->windowTitle(), "Testprogramm - T1");
}

TEST_F(QtProgram, CascadedAndTiledWindowsKeepAUsableSize) {
    window->resize(1200, 900);
    processEvents();
    newWindowFromMenu();
    newWindowFromMenu();
    const QSize area = window->mdiArea()->viewport()->size();
    for (int command : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ}) {
        SCOPED_TRACE(command);
        window->arrange(command);
        processEvents();
        for (QMdiSubWindow* sub : window->mdiArea()->subWindowList()) {
            // The minus 1 allows for integer halving when Qt splits the area.
            EXPECT_GE(sub->width(), area.width() / 2 - 1);
            EXPECT_GE(sub->height(), area.height() / 2 - 1);
            EXPECT_LE(sub->geometry().right(), area.width());
            EXPECT_LE(sub->geometry().bottom(), area.height());
        }
    }
}

TEST_F(QtProgram, ClosingTheMainWindowClosesEveryViewAndQuits) {
    newWindowFromMenu();
    newWindowFromMenu();
    // Closing happens synchronously, so no event processing is needed before frames and views are
    // checked. The quit request is remembered, and exec returns 0 at once.
    window->close();
    EXPECT_TRUE(app.frames().empty());
    EXPECT_EQ(record.viewsDestroyed, 2);
    EXPECT_TRUE(host.quitRequested());
    EXPECT_EQ(host.exec(), 0) << "a quit asked for before the loop ends it at once";
}

TEST(QtRun, FailedStartEndsWithoutWindow) {
    class FailingApp : public Application {
    public:
        using Application::Application;
        bool initInstance() override { return false; }
    };
    QtHost host;
    FailingApp app(host);
    // When initInstance returns false, runQtProgram returns 1 and no main window is ever set.
    EXPECT_EQ(runQtProgram(app, host), 1);
    EXPECT_EQ(host.mainWindow(), nullptr);
}

} // namespace
