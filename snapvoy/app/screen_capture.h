#pragma once

// TQelScreenCapture: takes a picture of the screen in one of four modes (the desktop, the active window, the
// window picked on an overlay, a rectangle dragged on a frozen copy of the screen). Each capture can minimise
// the program first and waits Delay milliseconds; a successful one keeps its picture in FBitmap and, with Auto,
// puts it on the clipboard. A failure says why and keeps FBitmap and the clipboard; a cancelled overlay says
// nothing and keeps them too.

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace platform {
class Host;
}

namespace snapvoy {

class TQelScreenCapture : public QObject {
public:
    explicit TQelScreenCapture(platform::Host& host, QObject* owner = nullptr);

    bool Auto = true;     // every capture also goes to the clipboard
    int Delay = 500;      // milliseconds to wait before a capture and after an overlay closed
    bool Minimize = true; // minimise the program's windows while capturing
    std::function<void(TQelScreenCapture* sender)> OnCapture;

    QString Version() const { return "TQelScreenCapture v1.0"; }
    void setVersion(const QString&) {}

    std::optional<QImage> CaptureDesktop();
    std::optional<QImage> CaptureActiveWindow();
    std::optional<QImage> CaptureObject();
    std::optional<QImage> CaptureRect();

    // Puts FBitmap on the clipboard; an empty picture never goes there.
    void CopyToClipboard();

    const QImage& bitmap() const { return FBitmap; }

private:
    // The common frame: minimise, wait, take, keep, clipboard, notify, restore.
    std::optional<QImage> capture(const std::function<std::optional<QImage>()>& take);
    // Waits Delay milliseconds without user input, then lets the X server and the windows catch up.
    void settle();
    // The primary screen's pixels, or a message and null.
    QImage grabPrimaryScreen();
    QImage grabWindowRect(const std::optional<QRect>& rect, const char* whenNone);

    platform::Host& host_;
    QImage FBitmap;
};

} // namespace snapvoy
