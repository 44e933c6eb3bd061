#include "snapvoy/app/capture_overlays.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QtMath>

#include "snapvoy/app/drawn_icons.h"
#include "snapvoy/app/x11_windows.h"

namespace snapvoy {

namespace {

PointF pointOf(const QMouseEvent* event) { return {event->position().x(), event->position().y()}; }

// The band along the frame line (given in device pixels) in the overlay's own pixels, which a repaint must
// cover to move or remove the frame: the pixels a frame pixel touches (two where the scale splits it) and one to
// spare on each side.
QRegion frameBand(const Rect& drag, qreal ratio) {
    const Rect r = NormalizeRect(drag);
    const int left = qFloor(r.left / ratio) - 1, top = qFloor(r.top / ratio) - 1;
    const int right = qCeil((r.right + 1) / ratio) + 1, bottom = qCeil((r.bottom + 1) / ratio) + 1;
    const QRect outer(left, top, right - left + 1, bottom - top + 1);
    const QRect inner = outer.adjusted(4, 4, -4, -4);
    QRegion band(outer);
    if (inner.isValid()) band -= QRegion(inner);
    return band;
}

} // namespace

CaptureOverlay::CaptureOverlay(const QRect& screen, const QImage& screenShot, const QString& caption)
    : FScreenShot(screenShot), screen_(screen) {
    setWindowTitle(caption);
    setObjectName(caption);
    // Bypassing the window manager keeps panels and docks from covering the frozen screen.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setModal(true);
    const qreal ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    FScreenShot.setDevicePixelRatio(ratio);
    setGeometry(qRound(screen.x() / ratio), qRound(screen.y() / ratio), qRound(screen.width() / ratio),
                qRound(screen.height() / ratio));
}

void CaptureOverlay::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activateWindow();
    raise();
    // A grab needs the window mapped: let the server catch up first.
    QTimer::singleShot(0, this, [this] {
        x11RoundTrip();
        grabKeyboard();
        grabMouse();
    });
}

void CaptureOverlay::hideEvent(QHideEvent* event) {
    releaseKeyboard();
    releaseMouse();
    QDialog::hideEvent(event);
}

void CaptureOverlay::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), FScreenShot);
}

QPoint CaptureOverlay::rootPoint(const QMouseEvent* event) const {
    const QPointF at = event->position() * FScreenShot.devicePixelRatio();
    return screen_.topLeft() + QPoint(qFloor(at.x()), qFloor(at.y()));
}

TCaptureObjectForm::TCaptureObjectForm(const QRect& screen, const QImage& screenShot)
    : CaptureOverlay(screen, screenShot, "Capture Object") {
    setCursor(pointingHandCursor());
}

void TCaptureObjectForm::mousePressEvent(QMouseEvent*) { pressed_ = true; }

// A button held since before the overlay showed picks nothing: only a click on the overlay does. The window is
// the one where the click was, wherever the pointer goes while the overlay vanishes.
void TCaptureObjectForm::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) return;
    clickedAt_ = rootPoint(event);
    accept();
}

TCaptureRectForm::TCaptureRectForm(const QRect& screen, const QImage& screenShot)
    : CaptureOverlay(screen, screenShot, "Capture Rect") {
    setCursor(Qt::CrossCursor);
    connect(&Timer1, &QTimer::timeout, this, &TCaptureRectForm::Timer1Timer);
    Timer1.start(100);
}

// The drag is kept in device pixels, so that the frame shown lies on the pixels the selection takes.
void TCaptureRectForm::mousePressEvent(QMouseEvent* event) {
    EraseFrame();
    FDragStart = pointOf(event);
    const Point p = devicePixel(FDragStart, FScreenShot.devicePixelRatio());
    FDragRect = {p.x, p.y, p.x, p.y};
    FSelRect = FDragRect;
    dragging_ = event->button() == Qt::LeftButton;
    started_ = true;
}

void TCaptureRectForm::mouseMoveEvent(QMouseEvent* event) {
    if (!started_ || !(event->buttons() & Qt::LeftButton)) return;
    EraseFrame();
    const Point p = devicePixel(pointOf(event), FScreenShot.devicePixelRatio());
    FDragRect.right = p.x;
    FDragRect.bottom = p.y;
    dragging_ = true;
    DrawFrame();
    FSelRect.right = p.x;
    FSelRect.bottom = p.y;
}

void TCaptureRectForm::mouseReleaseEvent(QMouseEvent* event) {
    // A button held since before the overlay showed has no start point here: its release selects nothing.
    if (event->button() != Qt::LeftButton || !started_) return;
    const PointF end = pointOf(event);
    const Point p = devicePixel(end, FScreenShot.devicePixelRatio());
    FDragRect.right = p.x;
    FDragRect.bottom = p.y;
    FSelRect = FDragRect;
    EraseFrame();
    dragging_ = false;
    const std::optional<Rect> drag =
        selectionFromDrag(FDragStart, end, {width(), height()}, FScreenShot.devicePixelRatio());
    // On a screen scaled by a fraction the overlay's rounded size can pass the screenshot by a pixel.
    const std::optional<Rect> cut =
        drag ? clipToBounds(*drag, {0, 0, FScreenShot.width(), FScreenShot.height()}) : std::nullopt;
    if (!cut) {
        reject(); // nothing selected: a cancel, which keeps the last picture and the clipboard
        return;
    }
    FSelection = FScreenShot.copy(cut->left, cut->top, cut->width(), cut->height());
    FSelection.setDevicePixelRatio(1);
    accept();
}

void TCaptureRectForm::Timer1Timer() {
    FramePhase = nextFramePhase(FramePhase);
    DrawFrame();
}

void TCaptureRectForm::EraseFrame() { update(frameBand(FDragRect, FScreenShot.devicePixelRatio())); }

void TCaptureRectForm::DrawFrame() {
    if (dragging_) update(frameBand(FDragRect, FScreenShot.devicePixelRatio()));
}

void TCaptureRectForm::paintEvent(QPaintEvent* event) {
    CaptureOverlay::paintEvent(event);
    if (!dragging_) return;
    QPainter painter(this);
    // One frame point is one device pixel.
    const qreal ratio = FScreenShot.devicePixelRatio();
    painter.scale(1 / ratio, 1 / ratio);
    const QPen red(QColor(255, 0, 0)), white(QColor(255, 255, 255));
    for (const FramePoint& point : framePoints(FDragRect, FramePhase)) {
        painter.setPen(point.red ? red : white);
        painter.drawPoint(point.at.x, point.at.y);
    }
}

} // namespace snapvoy
