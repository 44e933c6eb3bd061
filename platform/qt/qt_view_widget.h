#pragma once

// The window of one view: a scroll area whose scroll bars follow the view's scroll sizes, which paints
// through the view's onDraw and hands mouse and keys to the view and the application.

#include <QAbstractScrollArea>
#include <QImage>

#include "platform/canvas.h"
#include "platform/geometry.h"

namespace platform {

class View;

class QtViewWidget : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit QtViewWidget(View& view, QWidget* parent = nullptr);

    View* view() const { return view_; }
    // The view is going away: the widget no longer calls it.
    void detach() { view_ = nullptr; }
    // Scroll bars anew from the view, then a repaint.
    void refresh();
    // A repaint of a part of the client area only.
    void refreshPart(const Rect& client);
    // Sets range, steps and position of the scroll bars from the view when they changed there.
    void syncScrollBars();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab is a key for the view, not a move of the focus.
    bool focusNextPrevChild(bool next) override;

private:
    // What the scroll bars were last set from.
    struct ScrollState {
        MapMode mode = MapMode::Text;
        Size total, page, line, client;
        Point position;
        friend bool operator==(const ScrollState&, const ScrollState&) = default;
    };
    ScrollState currentState() const;

    View* view_;
    // The view paints into this picture of the client area, which then goes to the screen in one piece.
    QImage buffer_;
    // The picture holds the whole client area as last painted, so that a part can be painted alone.
    bool bufferWhole_ = false;
    ScrollState applied_;
    bool hasApplied_ = false;
    bool syncing_ = false;
};

// A length of the view's mapping in device pixels (0.1 mm at 96 dots per inch in the metric mode).
int viewUnitsToPixels(MapMode mode, int units);

} // namespace platform
