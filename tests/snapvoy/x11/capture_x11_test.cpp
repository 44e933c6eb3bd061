// The captures on a real X server (run under a virtual one): a pattern window with a native child is captured
// in every mode and compared pixel for pixel with what the window draws.

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "snapvoy/app/main_form.h"
#include "snapvoy/app/screen_capture.h"
#include "snapvoy/app/x11_windows.h"
#include "tests/snapvoy/test_pictures.h"
#include "tests/snapvoy/x11/overlay_input.h"
#include "tests/support/test_host.h"

using namespace snapvoy;
using snapvoy_test::click;
using snapvoy_test::drag;
using snapvoy_test::OnOverlay;
using snapvoy_test::post;

namespace {

// Four coloured quarters; the native child is an X window of its own, filled with one colour.
class PatternWindow : public QWidget {
public:
    PatternWindow() {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(100, 120, 200, 150);
        child = new QWidget(this);
        child->setAttribute(Qt::WA_NativeWindow);
        child->setAutoFillBackground(true);
        QPalette colours = child->palette();
        colours.setColor(QPalette::Window, QColor(255, 0, 255));
        child->setPalette(colours);
        child->setGeometry(120, 90, 60, 30);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(0, 0, 100, 75, QColor(200, 30, 30));
        p.fillRect(100, 0, 100, 75, QColor(30, 200, 30));
        p.fillRect(0, 75, 100, 75, QColor(30, 30, 200));
        p.fillRect(100, 75, 100, 75, QColor(230, 230, 40));
        p.fillRect(10, 10, 5, 5, Qt::white); // asymmetric
    }
    QWidget* child;
};

// Lets events through until the condition holds (bounded, so that a broken server fails the test).
bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

class X11Capture : public ::testing::Test {
protected:
    // Gives the pattern window the server's input focus, as every test begins, and waits until Qt has read every
    // event the server sent up to then (the focus events among them): a mark written on the window comes back
    // behind them. Asking Qt alone is not enough: while Qt still holds the window for active (a focus change it
    // has not read yet) activateWindow() asks nothing of the server, and a request stamped with Qt's last event
    // time loses against a change the server made later at its current time.
    static bool FocusPatternWindow() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11) return false;
        xcb_connection_t* c = x11->connection();
        const auto id = static_cast<xcb_window_t>(window->winId());
        if (xcb_generic_error_t* error = xcb_request_check(
                c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_POINTER_ROOT, id, XCB_CURRENT_TIME))) {
            std::free(error);
            return false;
        }
        static const char name[] = "_SUITE_TEST_MARK";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        if (!atom) return false;
        MarkFilter mark(id, atom->atom);
        std::free(atom);
        QCoreApplication::instance()->installNativeEventFilter(&mark);
        const std::uint32_t value = 1;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, mark.atom, XCB_ATOM_CARDINAL, 32, 1, &value);
        xcb_flush(c);
        const bool marked = waitFor([&] { return mark.seen; });
        QCoreApplication::instance()->removeNativeEventFilter(&mark);
        return marked && waitFor([] { return QApplication::activeWindow() == window; });
    }
    // Sees the property change of the mark on the window.
    struct MarkFilter : QAbstractNativeEventFilter {
        MarkFilter(xcb_window_t on, xcb_atom_t name) : marked(on), atom(name) {}
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
            if (type != "xcb_generic_event_t") return false;
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
            const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
            seen = seen || (property->window == marked && property->atom == atom);
            return false;
        }
        xcb_window_t marked;
        xcb_atom_t atom;
        bool seen = false;
    };

    static void SetUpTestSuite() {
        ASSERT_TRUE(onX11()) << "run on an X server";
        window = new PatternWindow;
        window->show();
        ASSERT_TRUE(waitFor([] { return window->windowHandle()->isExposed(); }));
        window->activateWindow();
        ASSERT_TRUE(waitFor([] { return QApplication::activeWindow() == window; }));
        expected = new QImage(window->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    static void TearDownTestSuite() {
        delete window;
        delete expected;
    }
    void SetUp() override {
        capture.Minimize = false;
        capture.Delay = 20;
        capture.Auto = false;
        QGuiApplication::clipboard()->setText("the user's text");
        // An overlay of the test before took the focus; a bare X server gives it to no window when it goes.
        ASSERT_TRUE(FocusPatternWindow());
    }
    // The window's part of a picture of the whole screen.
    static QImage windowPart(const QImage& screen) { return screen.copy(window->geometry()); }

    static PatternWindow* window;
    static QImage* expected;
    testing_support::TestHost host;
    TQelScreenCapture capture{host};
};

PatternWindow* X11Capture::window = nullptr;
QImage* X11Capture::expected = nullptr;

TEST_F(X11Capture, DesktopIsThePrimaryScreen) {
    const std::optional<QImage> shot = capture.CaptureDesktop();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->size(), QSize(1280, 1024));
    EXPECT_TRUE(snapvoy_test::samePixels(windowPart(*shot), *expected));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's text") << "Auto is off";
}

TEST_F(X11Capture, ActiveWindowIsTheFocusedTopLevelWindow) {
    const std::optional<QImage> shot = capture.CaptureActiveWindow();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(snapvoy_test::samePixels(*shot, *expected));
}

TEST_F(X11Capture, ObjectIsTheDeepestWindowUnderThePointer) {
    struct Case {
        QPoint at; // in the pattern window
        QRect part;
    };
    for (const Case& c : {Case{{20, 20}, QRect(0, 0, 200, 150)}, Case{{130, 100}, QRect(120, 90, 60, 30)}}) {
        QCursor::setPos(window->mapToGlobal(c.at));
        OnOverlay release("Capture Object", [&](QWidget* overlay) {
            const QPoint at = overlay->mapFromGlobal(window->mapToGlobal(c.at));
            post(overlay, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
            post(overlay, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        });
        const std::optional<QImage> shot = capture.CaptureObject();
        ASSERT_TRUE(shot);
        EXPECT_TRUE(snapvoy_test::samePixels(*shot, expected->copy(c.part))) << c.at.x();
    }
}

// The same for the object overlay: only a click on it picks the window, the one where the click was.
TEST_F(X11Capture, AReleaseWithoutAPressOnTheObjectOverlayLeavesItOpen) {
    QCursor::setPos(window->mapToGlobal(QPoint(20, 20)));
    OnOverlay clicking("Capture Object", [&](QWidget* overlay) {
        const QPoint first = overlay->mapFromGlobal(window->mapToGlobal(QPoint(20, 20)));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(first), QPointF(overlay->mapToGlobal(first)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(overlay, &release);
        if (!overlay->isVisible()) return;
        QCursor::setPos(window->mapToGlobal(QPoint(130, 100)));
        click(overlay, overlay->mapFromGlobal(window->mapToGlobal(QPoint(130, 100))));
    });
    const std::optional<QImage> shot = capture.CaptureObject();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(snapvoy_test::samePixels(*shot, expected->copy(QRect(120, 90, 60, 30))))
        << shot->width() << " x " << shot->height();
}

// The window picked is the one clicked: a pointer that moves on while the overlay vanishes (the delay) does not
// change it, and a click where no window is (the bare desktop) takes the whole screen.
TEST_F(X11Capture, ObjectIsTheWindowWhereTheClickWasAndTheDesktopWhereNoneIs) {
    struct Case {
        QPoint clicked;   // on the screen
        QPoint movedOnTo; // where the pointer goes during the delay
        QRect part;       // of the pattern window, or null for the whole screen
    };
    const QPoint origin = window->pos();
    const Case cases[] = {
        {origin + QPoint(130, 100), origin + QPoint(20, 20), QRect(120, 90, 60, 30)},
        {origin + QPoint(20, 20), origin + QPoint(130, 100), QRect(0, 0, 200, 150)},
        {QPoint(1200, 1000), origin + QPoint(20, 20), QRect()},
    };
    capture.Delay = 300;
    for (const Case& c : cases) {
        QCursor::setPos(c.clicked);
        OnOverlay clicking("Capture Object", [&](QWidget* overlay) {
            click(overlay, overlay->mapFromGlobal(c.clicked));
            QTimer::singleShot(20, [&] { QCursor::setPos(c.movedOnTo); });
        });
        const std::optional<QImage> shot = capture.CaptureObject();
        ASSERT_TRUE(shot) << c.clicked.x();
        if (c.part.isNull()) {
            EXPECT_EQ(shot->size(), QSize(1280, 1024));
            EXPECT_TRUE(snapvoy_test::samePixels(windowPart(*shot), *expected));
        } else {
            EXPECT_TRUE(snapvoy_test::samePixels(*shot, expected->copy(c.part)))
                << c.clicked.x() << ": " << shot->width() << " x " << shot->height();
        }
    }
}

TEST_F(X11Capture, RectangleDraggedInAnyDirectionIsCutFromTheFrozenScreen) {
    const QRect part = window->geometry().adjusted(30, 20, -50, -40);
    const QPoint corners[4][2] = {{part.topLeft(), part.bottomRight() + QPoint(1, 1)},
                                  {part.bottomRight() + QPoint(1, 1), part.topLeft()},
                                  {QPoint(part.left(), part.bottom() + 1), QPoint(part.right() + 1, part.top())},
                                  {QPoint(part.right() + 1, part.top()), QPoint(part.left(), part.bottom() + 1)}};
    for (const auto& corner : corners) {
        OnOverlay dragging("Capture Rect", [&](QWidget* overlay) {
            // A right click does not close the rectangle overlay.
            post(overlay, QEvent::MouseButtonPress, {3, 3}, Qt::RightButton, Qt::RightButton);
            post(overlay, QEvent::MouseButtonRelease, {3, 3}, Qt::RightButton, Qt::NoButton);
            drag(overlay, overlay->mapFromGlobal(corner[0]), overlay->mapFromGlobal(corner[1]));
        });
        const std::optional<QImage> shot = capture.CaptureRect();
        ASSERT_TRUE(shot);
        EXPECT_TRUE(snapvoy_test::samePixels(*shot, expected->copy(part.translated(-window->pos()))))
            << "from " << corner[0].x() << "," << corner[0].y();
    }
}

// A button pressed before the overlay showed (during the delay) and released on it selects nothing: the overlay
// stays for the drag the user makes then.
TEST_F(X11Capture, AReleaseWithoutAPressOnTheRectangleOverlayLeavesItOpen) {
    const QRect part = window->geometry().adjusted(40, 30, -60, -50);
    OnOverlay dragging("Capture Rect", [&](QWidget* overlay) {
        const QPoint inside = overlay->mapFromGlobal(window->geometry().center());
        const QPoint global = overlay->mapToGlobal(inside);
        QMouseEvent move(QEvent::MouseMove, inside, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(overlay, &move);
        QCoreApplication::sendEvent(overlay, &release);
        if (overlay->isVisible())
            drag(overlay, overlay->mapFromGlobal(part.topLeft()),
                 overlay->mapFromGlobal(part.bottomRight() + QPoint(1, 1)));
    });
    const std::optional<QImage> shot = capture.CaptureRect();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(snapvoy_test::samePixels(*shot, expected->copy(part.translated(-window->pos()))))
        << shot->width() << " x " << shot->height();
}

TEST_F(X11Capture, AutoPutsTheCaptureOnTheClipboard) {
    capture.Auto = true;
    int notified = 0;
    capture.OnCapture = [&](TQelScreenCapture* sender) { notified += sender == &capture; };
    const std::optional<QImage> shot = capture.CaptureActiveWindow();
    ASSERT_TRUE(shot);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(snapvoy_test::samePixels(QGuiApplication::clipboard()->image(), *shot));
}

TEST_F(X11Capture, ClickAndEscapeCancelAndKeepPictureAndClipboard) {
    ASSERT_TRUE(capture.CaptureActiveWindow());
    capture.Auto = true;
    const QImage before = capture.bitmap();
    {
        OnOverlay clicking("Capture Rect", [](QWidget* overlay) { click(overlay, {300, 300}); });
        EXPECT_FALSE(capture.CaptureRect());
    }
    {
        OnOverlay escape("Capture Rect", [](QWidget* overlay) {
            QCoreApplication::postEvent(overlay, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        EXPECT_FALSE(capture.CaptureRect());
    }
    {
        OnOverlay escape("Capture Object", [](QWidget* overlay) {
            QCoreApplication::postEvent(overlay, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        EXPECT_FALSE(capture.CaptureObject());
    }
    EXPECT_EQ(capture.bitmap(), before);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's text");
}

TEST_F(X11Capture, WithoutAnActiveWindowItSaysSoAndKeepsPictureAndClipboard) {
    ASSERT_TRUE(capture.CaptureActiveWindow());
    const QImage before = capture.bitmap();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                        XCB_CURRENT_TIME);
    capture.Auto = true;
    host.answerMessage("no active window");
    EXPECT_FALSE(capture.CaptureActiveWindow());
    EXPECT_EQ(capture.bitmap(), before);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's text");
}

// The set-up's focus holds when the server's focus was moved behind Qt's back (as the tests of no active window
// move it) and Qt has not read that yet: Qt then still holds the pattern window for active.
TEST_F(X11Capture, TheFocusOfTheSetUpHoldsAfterTheServerMovedItBehindQtsBack) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    xcb_connection_t* c = x11->connection();
    ASSERT_FALSE(xcb_request_check(c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_POINTER_ROOT,
                                                                  XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME)));
    ASSERT_TRUE(FocusPatternWindow());
    const std::optional<QImage> shot = capture.CaptureActiveWindow();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(snapvoy_test::samePixels(*shot, *expected));
}

// A window manager that reports no active window keeps the input focus on a helper window of its own: an
// unmanaged 1x1 window off the screen. That window is not the active one.
TEST_F(X11Capture, WhenTheWindowManagerReportsNoActiveWindowItSaysSo) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    xcb_connection_t* c = x11->connection();
    // A test before may have moved the server's focus away behind Qt's back.
    ASSERT_FALSE(xcb_request_check(c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_POINTER_ROOT,
                                                                  static_cast<xcb_window_t>(window->winId()),
                                                                  XCB_CURRENT_TIME)));
    ASSERT_TRUE(capture.CaptureActiveWindow());
    const QImage before = capture.bitmap();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    static const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    ASSERT_TRUE(atom);
    const xcb_atom_t activeAtom = atom->atom;
    std::free(atom);
    const xcb_window_t none = XCB_WINDOW_NONE;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, activeAtom, XCB_ATOM_WINDOW, 32, 1, &none);
    const xcb_window_t helper = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, helper, root, -100, -100, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    // The other tests run on a bare server, where the window with the input focus is the active one.
    struct Restore {
        xcb_connection_t* c;
        xcb_window_t root, helper;
        xcb_atom_t activeAtom;
        ~Restore() {
            xcb_delete_property(c, root, activeAtom);
            xcb_destroy_window(c, helper);
            xcb_flush(c);
        }
    } restore{c, root, helper, activeAtom};
    ASSERT_FALSE(xcb_request_check(c, xcb_map_window_checked(c, helper)));
    ASSERT_FALSE(
        xcb_request_check(c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_POINTER_ROOT, helper, XCB_CURRENT_TIME)));
    capture.Auto = true;
    host.answerMessage("There is no active window to capture.");
    EXPECT_FALSE(capture.CaptureActiveWindow());
    EXPECT_EQ(capture.bitmap(), before);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's text");
}

TEST_F(X11Capture, MainWindowShowsACaptureInANewChild) {
    testing_support::TestHost formHost;
    TMainForm form(formHost);
    form.capture().Minimize = false;
    form.capture().Delay = 20;
    form.CaptureDesktop1Execute();
    ASSERT_TRUE(form.activeChild());
    EXPECT_EQ(form.activeChild()->windowTitle(), "Captured Desktop");
    EXPECT_EQ(form.activeChild()->picture().size(), QSize(1280, 1024));
    EXPECT_TRUE(form.FileSaveAs1->isEnabled());
    EXPECT_TRUE(snapvoy_test::samePixels(QGuiApplication::clipboard()->image(), form.activeChild()->picture()));
}

} // namespace
