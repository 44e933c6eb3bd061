/*
 * TQelScreenCapture runs every capture through capture(). It refuses to run outside X11, may
 * minimise the program's windows, waits in settle, and then calls the given grab function. A
 * picture that is not null is kept in FBitmap, copied to the clipboard when Auto is set, and
 * reported through OnCapture. The object and area captures first grab the whole primary screen and
 * show it in a modal overlay. After the overlay is gone, they wait again before looking up the
 * click or returning the selection.
 */
#include "snapvoy/app/screen_capture.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "snapvoy/app/capture_overlays.h"
#include "snapvoy/app/x11_windows.h"

namespace snapvoy {

namespace {

const char* const kNeedsX11 =
    "The screen cannot be captured here. Screen captures need an X11 session; Wayland does not allow a program "
    "to read the screen.";

// Minimises the program's visible windows for the life of the object, then gives each its state back.
class MinimizedWindows {
public:
    // Hidden windows, windows already minimised and tool tips are skipped, so only windows that
    // this object minimised are restored later.
    explicit MinimizedWindows(bool minimize) {
        if (!minimize) return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || widget->isMinimized() || widget->windowType() == Qt::ToolTip) continue;
            // The window's state is saved so that a maximised window comes back maximised.
            windows_.emplace_back(widget, widget->windowState());
            widget->showMinimized();
        }
    }
    ~MinimizedWindows() {
        for (auto& [widget, state] : windows_) {
            // The QPointer is null when the window was deleted in the meantime, so that window is
            // skipped.
            if (!widget) continue;
            widget->setWindowState(state);
            widget->show();
        }
    }
    MinimizedWindows(const MinimizedWindows&) = delete;
    MinimizedWindows& operator=(const MinimizedWindows&) = delete;

private:
    std::vector<std::pair<QPointer<QWidget>, Qt::WindowStates>> windows_;
};

} // namespace

TQelScreenCapture::TQelScreenCapture(platform::Host& host, QObject* owner) : QObject(owner), host_(host) {}

void TQelScreenCapture::settle() {
    // Delay is in milliseconds. The nested loop keeps handling events except user input, so no
    // click or key reaches the program while it waits.
    if (Delay > 0) {
        QEventLoop loop;
        QTimer::singleShot(Delay, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // What was sent before (minimising, closing an overlay) is done once the server answers; windows that
    // came to light then repaint before the grab.
    x11RoundTrip();
    // Events are handled between two server round trips, so repaints caused by the first round
    // trip are done and flushed before the grab.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    x11RoundTrip();
}

std::optional<QImage> TQelScreenCapture::capture(const std::function<std::optional<QImage>()>& take) {
    if (!onX11()) {
        // The capture stops here without minimising anything.
        host_.messageBox(kNeedsX11, {}, platform::Buttons::Ok, platform::Icon::Warning);
        return std::nullopt;
    }
    std::optional<QImage> picture;
    {
        MinimizedWindows minimized(Minimize);
        settle();
        picture = take();
    }
    // A failed or cancelled capture gives no picture and leaves FBitmap unchanged.
    if (!picture || picture->isNull()) return std::nullopt;
    FBitmap = *picture;
    if (Auto) CopyToClipboard();
    if (OnCapture) OnCapture(this);
    return FBitmap;
}

QImage TQelScreenCapture::grabPrimaryScreen() {
    QImage picture = grabRoot(primaryScreenRect());
    // A null grab of the primary screen is reported as the screen being unreadable.
    if (picture.isNull()) host_.messageBox(kNeedsX11, {}, platform::Buttons::Ok, platform::Icon::Warning);
    return picture;
}

QImage TQelScreenCapture::grabWindowRect(const std::optional<QRect>& rect, const char* whenNone) {
    if (!rect) {
        // Without a window rectangle there is nothing to grab. The null image returned here makes
        // capture() return no picture.
        host_.messageBox(whenNone, {}, platform::Buttons::Ok, platform::Icon::Warning);
        return {};
    }
    QImage picture = grabRoot(*rect);
    if (picture.isNull())
        host_.messageBox("The window could not be captured: it lies outside the screen or is gone.", {},
                         platform::Buttons::Ok, platform::Icon::Warning);
    return picture;
}

std::optional<QImage> TQelScreenCapture::CaptureDesktop() {
    return capture([this]() -> std::optional<QImage> { return grabPrimaryScreen(); });
}

std::optional<QImage> TQelScreenCapture::CaptureActiveWindow() {
    return capture([this]() -> std::optional<QImage> {
        return grabWindowRect(activeWindowRect(), "There is no active window to capture.");
    });
}

std::optional<QImage> TQelScreenCapture::CaptureObject() {
    return capture([this]() -> std::optional<QImage> {
        const QImage screenShot = grabPrimaryScreen();
        if (screenShot.isNull()) return std::nullopt;
        QPoint clicked;
        {
            // The overlay lives inside this block, so it is destroyed before settle runs below.
            TCaptureObjectForm overlay(primaryScreenRect(), screenShot);
            // A cancelled overlay ends the capture without a message.
            if (overlay.exec() != QDialog::Accepted) return std::nullopt;
            clicked = overlay.clickedAt();
        }
        settle(); // the overlay is gone from the screen before the window where the click was is looked up
        return grabWindowRect(windowAtRect(clicked), "There is no window where the click was to capture.");
    });
}

std::optional<QImage> TQelScreenCapture::CaptureRect() {
    return capture([this]() -> std::optional<QImage> {
        const QImage screenShot = grabPrimaryScreen();
        if (screenShot.isNull()) return std::nullopt;
        QImage selection;
        {
            TCaptureRectForm overlay(primaryScreenRect(), screenShot);
            if (overlay.exec() != QDialog::Accepted) return std::nullopt;
            // The selection comes from the overlay, cut from the screenshot taken before it
            // opened.
            selection = overlay.selection();
        }
        // As in CaptureObject, settle runs after the overlay has been destroyed.
        settle();
        return selection;
    });
}

void TQelScreenCapture::CopyToClipboard() {
    // A null or zero-sized picture leaves the clipboard as it is.
    if (FBitmap.isNull() || FBitmap.width() == 0 || FBitmap.height() == 0) return;
    QGuiApplication::clipboard()->setImage(FBitmap);
}

} // namespace snapvoy
