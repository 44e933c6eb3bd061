#pragma once

// The two full-screen overlays of the interactive captures. Without a compositor a see-through window shows
// garbage, so both paint a frozen screenshot of the primary screen taken when they are created. They are
// frameless and on top, take the keyboard and the mouse, and Esc closes either without OK.

#include <QDialog>
#include <QImage>
#include <QTimer>

#include "snapvoy/core/drag_geometry.h"

namespace snapvoy {

class CaptureOverlay : public QDialog {
public:
    // screen: the primary screen's rectangle in root pixels; screenShot: its pixels.
    CaptureOverlay(const QRect& screen, const QImage& screenShot, const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A point of the overlay in root pixels.
    QPoint rootPoint(const QMouseEvent* event) const;

    QImage FScreenShot;
    QRect screen_;
};

// Picks a window: any button's release after a press on it closes it with OK; the capture then takes the window
// where that release was.
class TCaptureObjectForm : public CaptureOverlay {
public:
    TCaptureObjectForm(const QRect& screen, const QImage& screenShot);

    // Where the click that closed the overlay with OK was, in root pixels.
    QPoint clickedAt() const { return clickedAt_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
    QPoint clickedAt_;
};

// Drags a rectangle on the frozen screen. The left release selects the dragged part of the screenshot and
// closes with OK; a click or a drag of zero width or height closes without OK; a release without a press on
// the overlay is ignored.
class TCaptureRectForm : public CaptureOverlay {
public:
    TCaptureRectForm(const QRect& screen, const QImage& screenShot);

    // The selected part of the screenshot after an OK close; null before.
    const QImage& selection() const { return FSelection; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1Timer();
    void EraseFrame();
    void DrawFrame();

    PointF FDragStart; // where the drag began, in overlay pixels
    Rect FDragRect;    // start x, start y, current end x, current end y in device pixels
    Rect FSelRect;
    QImage FSelection;
    QTimer Timer1;
    unsigned char FramePhase = 0x80;
    bool dragging_ = false;
    bool started_ = false; // a press on the overlay has set the start of the drag
};

} // namespace snapvoy
