#include "platform/qt/qt_view_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/app.h"
#include "platform/keys.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_main_window.h"
#include "platform/view.h"

namespace platform {

namespace {

// The resolution that the metric mapping of every canvas assumes.
constexpr int kScreenDpi = 96;

unsigned mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

Point clientPoint(const QMouseEvent& event) {
    const QPoint p = event.position().toPoint();
    return {p.x(), p.y()};
}

// One scroll bar: range from the total and the visible length, steps as the framework's scroll view sets
// them when the view gives none (a page is a tenth of the total, a line a tenth of a page).
void setUpBar(QScrollBar& bar, int total, int page, int line, int visible) {
    const int pageStep = std::max(1, page > 0 ? page : total / 10);
    const int lineStep = std::max(1, line > 0 ? line : pageStep / 10);
    bar.setRange(0, std::max(0, total - visible));
    bar.setPageStep(pageStep);
    bar.setSingleStep(lineStep);
}

} // namespace

int viewUnitsToPixels(MapMode mode, int units) {
    const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(units));
    if (mode == MapMode::Text) return static_cast<int>(std::min<std::int64_t>(magnitude, INT32_MAX));
    return static_cast<int>(std::min<std::int64_t>((magnitude * kScreenDpi + 127) / 254, INT32_MAX));
}

QtViewWidget::QtViewWidget(View& view, QWidget* parent) : QAbstractScrollArea(parent), view_(&view) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QtViewWidget::ScrollState QtViewWidget::currentState() const {
    ScrollState state;
    if (!view_) return state;
    state.mode = view_->mapMode();
    state.total = view_->totalSize();
    state.page = view_->pageSize();
    state.line = view_->lineSize();
    state.client = view_->clientSize();
    state.position = view_->scrollPosition();
    return state;
}

void QtViewWidget::refresh() {
    syncScrollBars();
    viewport()->update();
}

void QtViewWidget::refreshPart(const Rect& client) {
    const Rect part = client.normalized();
    viewport()->update(QRect(part.left, part.top, part.width(), part.height()));
}

void QtViewWidget::syncScrollBars() {
    if (!view_) return;
    const ScrollState state = currentState();
    if (hasApplied_ && state == applied_) return;
    const MapMode mode = state.mode;
    syncing_ = true;
    setUpBar(*horizontalScrollBar(), viewUnitsToPixels(mode, state.total.cx), viewUnitsToPixels(mode, state.page.cx),
             viewUnitsToPixels(mode, state.line.cx), viewport()->width());
    setUpBar(*verticalScrollBar(), viewUnitsToPixels(mode, state.total.cy), viewUnitsToPixels(mode, state.page.cy),
             viewUnitsToPixels(mode, state.line.cy), viewport()->height());
    horizontalScrollBar()->setValue(state.position.x);
    verticalScrollBar()->setValue(state.position.y);
    syncing_ = false;
    // The bars may have appeared or gone and changed the client area, and a position beyond the range is
    // taken back to its end.
    if (view_) {
        view_->setClientSize({viewport()->width(), viewport()->height()});
        view_->scrollTo({horizontalScrollBar()->value(), verticalScrollBar()->value()});
    }
    applied_ = currentState();
    hasApplied_ = true;
}

void QtViewWidget::scrollContentsBy(int, int) {
    if (syncing_ || !view_) return;
    view_->scrollTo({horizontalScrollBar()->value(), verticalScrollBar()->value()});
    applied_ = currentState();
    viewport()->update();
}

void QtViewWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (!view_) {
        painter.fillRect(viewport()->rect(), Qt::white);
        bufferWhole_ = false;
        return;
    }
    // The view may have set new scroll sizes without asking for a repaint; the bars follow after the paint.
    if (!hasApplied_ || currentState() != applied_)
        QMetaObject::invokeMethod(this, &QtViewWidget::syncScrollBars, Qt::QueuedConnection);
    // The view paints a picture of the client area, in which its canvas can set pixels directly.
    const qreal ratio = viewport()->devicePixelRatioF();
    const QSize size = viewport()->size() * ratio;
    if (buffer_.size() != size) {
        buffer_ = QImage(size, QImage::Format_RGB32);
        buffer_.setDevicePixelRatio(ratio);
        bufferWhole_ = false;
    }
    // Only the parts asked for are painted anew when the rest of the picture is still the last paint's.
    std::vector<Rect> parts;
    const QRegion region = event->region();
    if (bufferWhole_ && !QRegion(viewport()->rect()).subtracted(region).isEmpty())
        for (const QRect& r : region) parts.push_back({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    {
        QPainter picture(&buffer_);
        if (parts.empty())
            buffer_.fill(Qt::white);
        else
            for (const Rect& part : parts)
                picture.fillRect(QRect(part.left, part.top, part.width(), part.height()), Qt::white);
        QtCanvas canvas(picture);
        if (!parts.empty()) canvas.setRepaintArea(parts);
        view_->prepareCanvas(canvas);
        view_->onDraw(canvas);
    }
    bufferWhole_ = true;
    painter.drawImage(0, 0, buffer_);
}

void QtViewWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (!view_) return;
    view_->setClientSize({viewport()->width(), viewport()->height()});
    hasApplied_ = false;
    syncScrollBars();
}

void QtViewWidget::mousePressEvent(QMouseEvent* event) {
    if (!view_) return;
    const unsigned flags = mouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        view_->app().mouseInput(*view_, MouseInput::LButtonDown, flags, clientPoint(*event));
    else if (event->button() == Qt::RightButton)
        view_->app().mouseInput(*view_, MouseInput::RButtonDown, flags, clientPoint(*event));
    if (view_) viewport()->setCursor(qtCursor(view_->cursor()));
}

void QtViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!view_) return;
    const unsigned flags = mouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        view_->app().mouseInput(*view_, MouseInput::LButtonUp, flags, clientPoint(*event));
    else if (event->button() == Qt::RightButton)
        view_->app().mouseInput(*view_, MouseInput::RButtonUp, flags, clientPoint(*event));
}

// Qt sends press, release, double-click, release, as Windows does for a window that takes double-clicks;
// a right double-click has no handler in the view.
void QtViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!view_) return;
    if (event->button() == Qt::LeftButton)
        view_->app().mouseInput(*view_, MouseInput::LButtonDblClk, mouseFlags(event->buttons(), event->modifiers()),
                                clientPoint(*event));
}

void QtViewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!view_) return;
    view_->app().mouseInput(*view_, MouseInput::Move, mouseFlags(event->buttons(), event->modifiers()),
                            clientPoint(*event));
    // The view's own cursor; the wait cursor of a running command overrides it application-wide.
    if (view_) viewport()->setCursor(qtCursor(view_->cursor()));
}

void QtViewWidget::keyPressEvent(QKeyEvent* event) {
    if (!view_) return;
    // The key may close this window; the main window stays and shows what the key changed.
    const QPointer<QtMainWindow> main = qobject_cast<QtMainWindow*>(window());
    deliverKeyPress(view_->app(), *event);
    if (main) main->updateCommandStates();
}

bool QtViewWidget::focusNextPrevChild(bool) { return false; }

} // namespace platform
