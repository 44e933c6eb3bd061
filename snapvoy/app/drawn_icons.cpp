/*
 * Draws the program's icons and its pointing-hand cursor with QPainter at run time, so no picture
 * files are needed. Each icon goes through drawIcon, which gives a drawing callback a transparent
 * 24 by 24 pixmap with antialiasing off and wraps the result in a QIcon. The four capture icons
 * draw the same monitor first and then add their own mark on its screen area. The cursor is a
 * closed outline path, filled white with a black edge, on a 32 by 32 pixmap.
 */
#include "snapvoy/app/drawn_icons.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace snapvoy {

namespace {

QIcon drawIcon(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Antialiasing is off so that edges fall on whole pixels and the small shapes stay sharp at 24
    // by 24.
    painter.setRenderHint(QPainter::Antialiasing, false);
    draw(painter);
    // The painter is ended before the pixmap goes into the icon, so nothing is still being drawn
    // on it.
    painter.end();
    return QIcon(pixmap);
}

// A monitor with its stand; the screen area is (3, 3) to (21, 16).
void drawMonitor(QPainter& p, const QColor& screen) {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(90, 90, 90));
    // With a 1-pixel pen and no antialiasing, the outline covers x 1 to 22 and y 1 to 17, one
    // pixel more than the given size each way. The screen fill below then covers the 18 by 13
    // pixels inside it.
    p.drawRect(1, 1, 21, 16);
    p.fillRect(3, 3, 18, 13, screen);
    // The stand's neck covers y 18 to 20, just under the frame, and its base covers y 21 to 22.
    p.fillRect(10, 18, 4, 3, QColor(90, 90, 90));
    p.fillRect(6, 21, 12, 2, QColor(60, 60, 60));
}

} // namespace

QIcon desktopIcon() {
    return drawIcon([](QPainter& p) {
        drawMonitor(p, QColor(0, 120, 200));
        // The task bar covers y 12 to 14, which is inside the screen area that ends at y 15.
        p.fillRect(4, 12, 16, 3, QColor(200, 200, 200)); // a task bar
        p.fillRect(5, 5, 3, 3, QColor(255, 255, 255));   // desktop icons
        p.fillRect(5, 9, 3, 2, QColor(255, 255, 255));
    });
}

QIcon areaIcon() {
    return drawIcon([](QPainter& p) {
        drawMonitor(p, QColor(0, 120, 200));
        QPen dashes(QColor(255, 0, 0));
        dashes.setDashPattern({2, 2});
        p.setPen(dashes);
        p.setBrush(Qt::NoBrush);
        // A dashed red rectangle inside the screen marks the selected area.
        p.drawRect(6, 5, 11, 8);
    });
}

QIcon activeWindowIcon() {
    return drawIcon([](QPainter& p) {
        drawMonitor(p, QColor(0, 120, 200));
        p.setPen(QColor(20, 20, 20));
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(5, 5, 13, 9);
        p.fillRect(6, 6, 12, 3, QColor(0, 40, 140)); // title bar
    });
}

QIcon objectIcon() {
    return drawIcon([](QPainter& p) {
        drawMonitor(p, QColor(0, 120, 200));
        p.setPen(QColor(20, 20, 20));
        p.setBrush(QColor(220, 220, 220));
        p.drawRect(5, 6, 9, 5); // a button
        p.setBrush(QColor(255, 255, 255));
        // These seven points form a mouse arrow. Its tip at (12, 8) lies on the button drawn
        // above, which covers x 5 to 14 and y 6 to 11.
        const QPoint arrow[] = {{12, 8}, {12, 17}, {14, 15}, {16, 19}, {18, 18}, {16, 14}, {19, 14}};
        p.drawPolygon(arrow, 7);
    });
}

QIcon saveIcon() {
    return drawIcon([](QPainter& p) {
        p.setPen(QColor(20, 20, 60));
        p.setBrush(QColor(40, 70, 160));
        p.drawRect(2, 2, 19, 19);
        p.fillRect(6, 3, 11, 7, QColor(240, 240, 240)); // label
        p.fillRect(7, 14, 9, 7, QColor(170, 170, 180)); // shutter
        // A slot is drawn in the shutter using the disk body's colour.
        p.fillRect(12, 15, 2, 5, QColor(40, 70, 160));
    });
}

// The main window and every child window use the desktop picture as their icon.
QIcon programIcon() { return desktopIcon(); }

QCursor pointingHandCursor() {
    // The hand points up and to the left: the index finger runs diagonally from the tip at (0, 0).
    QPainterPath hand;
    hand.moveTo(0, 0);
    hand.lineTo(4, 1);
    hand.lineTo(13, 10);
    hand.lineTo(15, 9);
    hand.lineTo(18, 11);
    hand.lineTo(20, 11);
    hand.lineTo(23, 14);
    hand.lineTo(25, 15);
    hand.lineTo(27, 19);
    hand.lineTo(26, 25);
    hand.lineTo(21, 30);
    hand.lineTo(14, 29);
    hand.lineTo(8, 22);
    hand.lineTo(6, 15);
    hand.lineTo(8, 13);
    hand.lineTo(10, 15);
    hand.lineTo(1, 4);
    hand.closeSubpath();

    // The path spans x 0 to 27 and y 0 to 30, so it fits in a 32 by 32 pixmap.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(hand);
    painter.drawLine(14, 17, 19, 22); // knuckle lines
    painter.drawLine(17, 15, 22, 20);
    painter.end();
    // The hot spot is the path's first point, so a click lands at the fingertip.
    return QCursor(pixmap, 0, 0);
}

} // namespace snapvoy
