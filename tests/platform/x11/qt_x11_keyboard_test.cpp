// The keyboard on a real X server (a virtual one, keys sent through the XTEST extension by xdotool): Shift with
// a digit and the '+' key reach the programs as the key, whatever the layout types, and the status bar's lock
// indicators follow Caps Lock and Num Lock.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_run.h"
#include "platform/qt/qt_x11_keyboard.h"

namespace {

using namespace platform;

// Pumps Qt events in waits of up to 50 ms until the condition holds or 10 seconds pass. It then
// returns the condition's final value, so a success that arrives exactly at the deadline still
// counts.
bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

void tool(const std::string& program, const std::vector<std::string>& arguments) {
    const ProcessResult result = startProcess(program, arguments, true, {}, {{}, {}, 30000});
    // A tool that fails to start or exits nonzero fails the test. A fatal assertion here only
    // returns from tool, though, so the caller goes on.
    ASSERT_TRUE(result.started && result.exitCode == 0) << program << " " << arguments.back();
}

class KeyWindow : public QWidget {
public:
    KeyWindow() { setGeometry(0, 0, 200, 100); }
    std::vector<unsigned> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Shift presses are dropped so that only the keys typed with it are recorded, each as its
        // Windows key code.
        if (event->key() != Qt::Key_Shift) keys.push_back(windowsKeyCode(*event));
    }
};

// The key codes of `keys` (xdotool's names) typed into a focused window.
std::vector<unsigned> typed(const std::vector<std::string>& keys) {
    KeyWindow window;
    window.show();
    window.activateWindow();
    EXPECT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    // --clearmodifiers makes xdotool release any modifiers already held while it types, so only
    // the ones named in the key apply.
    for (const std::string& key : keys) tool("xdotool", {"key", "--clearmodifiers", key});
    // The count is not asserted here; a missing key shows up in the caller's comparison instead.
    waitFor([&] { return window.keys.size() >= keys.size(); });
    return window.keys;
}

class LockApp : public Application {
public:
    using Application::Application;
    bool initInstance() override {
        struct Frame : MainFrame {
            int onCreate() override {
                // The three slots stand for Caps Lock, Num Lock and Scroll Lock, in that order, as
                // the lock test reads them by index.
                setStatusIndicators({"UF", "NUM", "RF"});
                return 0;
            }
        };
        return createMainFrame(std::make_unique<Frame>(), 128);
    }
};

} // namespace

TEST(X11Keyboard, ShiftedDigitsAndThePlusKeyAreTakenByTheKeyInEveryLayout) {
    tool("setxkbmap", {"us"});
    // On the US layout Shift+1 types another character, yet the code must be the digit. Both '='
    // and Shift+'=' must give VK_OEM_PLUS.
    EXPECT_EQ(typed({"shift+1", "shift+5", "equal", "shift+equal"}),
              (std::vector<unsigned>{'1', '5', VK_OEM_PLUS, VK_OEM_PLUS}));
    // On the German layout '+' has its own key, and the codes must still match the US ones.
    tool("setxkbmap", {"de"});
    EXPECT_EQ(typed({"shift+2", "plus", "shift+plus"}), (std::vector<unsigned>{'2', VK_OEM_PLUS, VK_OEM_PLUS}));
    // Puts the US layout back so the later tests see the usual keys.
    tool("setxkbmap", {"us"});
}

TEST(X11Keyboard, LockIndicatorsShowWhileTheirLockIsOn) {
    QtHost host;
    LockApp app(host);
    const std::unique_ptr<QtMainWindow> window = startQtProgram(app, host);
    ASSERT_TRUE(window);
    auto shown = [&] {
        window->updateCommandStates();
        std::vector<std::string> texts;
        for (QLabel* label : window->statusBar()->findChildren<QLabel*>())
            if (label->objectName() != "message") texts.push_back(label->text().toStdString());
        return texts;
    };
    // Without a readable lock state the test cannot run, so this assertion guards the dereferences
    // below.
    ASSERT_TRUE(x11LockKeys().has_value());
    const LockKeys before = *x11LockKeys();
    // Both locks are turned off first, so each slot starts blank whatever state the server was in.
    // Scroll Lock is left alone, so its slot shows its current state.
    if (before.caps) tool("xdotool", {"key", "Caps_Lock"});
    if (before.num) tool("xdotool", {"key", "Num_Lock"});
    // Key events reach the server asynchronously, so the test waits for the new lock state before
    // reading the indicators.
    ASSERT_TRUE(waitFor([] { return !x11LockKeys()->caps && !x11LockKeys()->num; }));
    EXPECT_EQ(shown(), (std::vector<std::string>{"", "", before.scroll ? "RF" : ""}));

    tool("xdotool", {"key", "Caps_Lock"});
    ASSERT_TRUE(waitFor([] { return x11LockKeys()->caps; }));
    EXPECT_EQ(shown()[0], "UF");
    tool("xdotool", {"key", "Num_Lock"});
    ASSERT_TRUE(waitFor([] { return x11LockKeys()->num; }));
    EXPECT_EQ(shown()[1], "NUM");
    // Toggling both locks again turns them off, and the Caps Lock slot must go blank.
    tool("xdotool", {"key", "Caps_Lock"});
    tool("xdotool", {"key", "Num_Lock"});
    ASSERT_TRUE(waitFor([] { return !x11LockKeys()->caps && !x11LockKeys()->num; }));
    EXPECT_EQ(shown()[0], "");
}
