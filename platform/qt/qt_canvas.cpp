#include "platform/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_pixels.h"

namespace platform {

namespace {

QColor qtColor(Color color) { return QColor(redOf(color), greenOf(color), blueOf(color)); }
QRgb qtRgb(Color color) { return qRgb(redOf(color), greenOf(color), blueOf(color)); }

QRect qtRect(const Rect& rect) { return QRect(rect.left, rect.top, rect.width(), rect.height()); }

// Windows fonts know nine weights; Qt 6 uses the same numbers.
QFont::Weight qtWeight(int weight) {
    if (weight <= 0) return QFont::Normal;
    return static_cast<QFont::Weight>(std::clamp((weight + 50) / 100 * 100, 100, 900));
}

// The cell height a font of height 0 gets.
constexpr int kDefaultCellHeight = 16;

} // namespace

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter), originalPen_(painter.pen()) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QPaintDevice* device = painter_.device();
    if (device && device->devType() == QInternal::Image && painter_.deviceTransform().isIdentity() &&
        !painter_.hasClipping() && painter_.compositionMode() == QPainter::CompositionMode_SourceOver &&
        painter_.opacity() == 1.0) {
        auto* target = static_cast<QImage*>(device);
        const QImage::Format format = target->format();
        if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
            format == QImage::Format_ARGB32_Premultiplied) {
            directImage_ = target;
            directBits_ = target->bits();
            directStride_ = target->bytesPerLine();
            directWidth_ = target->width();
            directHeight_ = target->height();
        }
    }
}

void QtCanvas::fill(const QRect& rect, QRgb color) {
    if (!directImage_) {
        painter_.fillRect(rect, QColor::fromRgb(color));
        return;
    }
    // Whole-pixel clamps, without Qt's rectangle arithmetic: the paints of large views fill this way per mark.
    auto write = [&](int left, int top, int right, int bottom) { // right and bottom excluded
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, directWidth_);
        bottom = std::min(bottom, directHeight_);
        if (left >= right) return;
        for (int y = top; y < bottom; ++y) {
            auto* row = reinterpret_cast<QRgb*>(directBits_ + y * directStride_);
            std::fill(row + left, row + right, color); // opaque: the same in all three formats
        }
    };
    const int left = rect.left(), top = rect.top(), right = left + rect.width(), bottom = top + rect.height();
    if (directClip_.empty()) {
        write(left, top, right, bottom);
        return;
    }
    for (const Rect& clip : directClip_)
        write(std::max(left, clip.left), std::max(top, clip.top), std::min(right, clip.right),
              std::min(bottom, clip.bottom));
}

void QtCanvas::repaintAreaChanged() {
    directClip_ = repaintArea();
    QRegion region;
    for (const Rect& part : repaintArea()) region += qtRect(part);
    if (repaintArea().empty())
        painter_.setClipping(false);
    else
        painter_.setClipRegion(region);
}

QtCanvas::~QtCanvas() {
    if (penApplied_) painter_.setPen(originalPen_);
}

void QtCanvas::applyPen() {
    const int width = toDeviceSize({pen().width, 0}).cx;
    if (penApplied_ && appliedPen_ == pen() && appliedWidth_ == width) return;
    painter_.setPen(qtPen());
    penApplied_ = true;
    appliedPen_ = pen();
    appliedWidth_ = width;
}

const QImage* QtCanvas::image() const {
    QPaintDevice* device = painter_.device();
    return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device) : nullptr;
}

// A one-pixel pen leaves out the end pixel of a line (flat cap), as the Windows line does; a wider pen has
// round ends, which up to three pixels cover the same pixels as square ones (a disc of radius 1.5 about a
// pixel covers its 3 x 3 square), and square ends are drawn several times faster. Dashes and dots exist only for
// one-pixel pens, in the Windows pattern lengths.
QPen QtCanvas::qtPen() const {
    const Pen& selected = pen();
    if (selected.style == Pen::Style::Null) return Qt::NoPen;
    const int width = std::max(1, toDeviceSize({selected.width, 0}).cx);
    const Qt::PenCapStyle cap = width == 1 ? Qt::FlatCap : (width <= 3 ? Qt::SquareCap : Qt::RoundCap);
    QPen result(qtColor(selected.color), width, Qt::SolidLine, cap, Qt::RoundJoin);
    if (width == 1 && selected.style == Pen::Style::Dash) result.setDashPattern({18, 6});
    if (width == 1 && selected.style == Pen::Style::Dot) result.setDashPattern({3, 3});
    return result;
}

QBrush QtCanvas::qtBrush() const {
    const Brush& selected = brush();
    return selected.style == Brush::Style::Null ? QBrush(Qt::NoBrush) : QBrush(qtColor(selected.color));
}

// A positive height is the cell height (ascent + descent), a negative one the character height, which is
// Qt's pixel size. For a cell height the pixel size is scaled by how the face's cell relates to its size.
const QFont& QtCanvas::qtFont() const {
    const Font& selected = font();
    const int logicalHeight = selected.height == 0 ? kDefaultCellHeight : selected.height;
    const int deviceHeight = std::max(1, toDeviceSize({0, logicalHeight}).cy);
    if (cacheValid_ && cachedFor_ == selected && cachedHeight_ == deviceHeight) return cachedFont_;

    QFont result(QString::fromStdString(selected.face));
    result.setStyleHint(QFont::SansSerif);
    result.setWeight(qtWeight(selected.weight));
    result.setItalic(selected.italic);
    result.setUnderline(selected.underline);
    result.setPixelSize(deviceHeight);
    if (logicalHeight > 0) {
        const int cell = QFontMetrics(result, painter_.device()).height();
        if (cell > 0) result.setPixelSize(std::max(1, (deviceHeight * deviceHeight + cell / 2) / cell));
    }
    cachedFont_ = result;
    cachedFor_ = selected;
    cachedHeight_ = deviceHeight;
    cacheValid_ = true;
    return cachedFont_;
}

void QtCanvas::deviceLine(Point from, Point to) {
    if (from == to) return;
    applyPen();
    painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void QtCanvas::devicePolyline(const std::vector<Point>& points) {
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& p : points) polygon << QPoint(p.x, p.y);
    applyPen();
    painter_.drawPolyline(polygon);
}

// The rectangle covers left..right-1 and top..bottom-1: filled with the brush, outlined on its outermost
// pixels. A solid pen up to three pixels wide is laid as four bands around those pixels, as Qt would stroke it
// (a round corner of radius 1.5 covers the whole corner square), without Qt's slow and uneven round joins;
// wider pens are stroked by Qt, which strokes a QRect one pixel wider than its size, hence the outline
// rectangle one smaller.
void QtCanvas::deviceRectangle(const Rect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const bool filled = brush().style != Brush::Style::Null;
    if (pen().style == Pen::Style::Null) {
        if (filled) fill(qtRect(rect), qtRgb(brush().color));
        return;
    }
    const QRgb penColor = qtRgb(pen().color);
    if (rect.width() == 1 || rect.height() == 1) {
        fill(qtRect(rect), penColor);
        return;
    }
    const int width = std::max(1, toDeviceSize({pen().width, 0}).cx);
    if (width <= 3 && (width > 1 || pen().style == Pen::Style::Solid)) {
        // The band around an outline pixel c covers c - below .. c + above; the brush fills what lies inside
        // the bands. A small rectangle, such as a point mark, is then one block of the pen's colour.
        const int below = width / 2, above = (width - 1) / 2;
        const int left = rect.left, top = rect.top, right = rect.right - 1, bottom = rect.bottom - 1;
        const int across = right - left + below + above + 1, down = bottom - top + below + above + 1;
        const QRect inside(QPoint(left + above + 1, top + above + 1), QPoint(right - below - 1, bottom - below - 1));
        if (!inside.isValid()) {
            fill(QRect(left - below, top - below, across, down), penColor);
            return;
        }
        if (filled) fill(inside, qtRgb(brush().color));
        fill(QRect(left - below, top - below, across, width), penColor);
        fill(QRect(left - below, bottom - below, across, width), penColor);
        fill(QRect(left - below, top - below, width, down), penColor);
        fill(QRect(right - below, top - below, width, down), penColor);
        return;
    }
    if (filled) fill(qtRect(rect), qtRgb(brush().color));
    painter_.save();
    painter_.setPen(qtPen());
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRect(rect.left, rect.top, rect.width() - 1, rect.height() - 1));
    painter_.restore();
}

// The ellipse is rasterised here rather than by Qt, whose aliased ellipses reach a pixel beyond their
// rectangle: a pixel belongs to the ellipse inscribed in left..right, top..bottom when its centre lies inside.
// The pen covers the pixels of the ellipse that border on the outside, and for a wider pen also those outside
// the ellipse shrunk by the pen width; the brush fills the rest.
void QtCanvas::deviceEllipse(const Rect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const double centreX = (rect.left + rect.right) / 2.0, centreY = (rect.top + rect.bottom) / 2.0;
    const double radiusX = rect.width() / 2.0, radiusY = rect.height() / 2.0;
    struct Span {
        int from = 1, to = 0; // empty when from > to
    };
    // The pixels of row y whose centres lie inside the ellipse with these radii.
    auto span = [&](int y, double rx, double ry) {
        const double dy = (y + 0.5 - centreY) / ry;
        if (rx <= 0 || ry <= 0 || dy * dy > 1) return Span{};
        const double half = rx * std::sqrt(1 - dy * dy);
        return Span{static_cast<int>(std::ceil(centreX - half - 0.5)),
                    static_cast<int>(std::floor(centreX + half - 0.5))};
    };
    const bool outlined = pen().style != Pen::Style::Null;
    const bool filled = brush().style != Brush::Style::Null;
    const int penWidth = outlined ? std::max(1, toDeviceSize({pen().width, 0}).cx) : 0;
    const QRgb penColor = qtRgb(pen().color), brushColor = qtRgb(brush().color);
    auto fill = [&](int from, int to, int y, QRgb color) {
        if (from <= to) this->fill(QRect(from, y, to - from + 1, 1), color);
    };
    for (int y = rect.top; y < rect.bottom; ++y) {
        const Span row = span(y, radiusX, radiusY);
        if (row.from > row.to) continue;
        if (!outlined) {
            if (filled) fill(row.from, row.to, y, brushColor);
            continue;
        }
        // Inside: within the row, within the rows above and below, and within the shrunk ellipse.
        const Span above = span(y - 1, radiusX, radiusY), below = span(y + 1, radiusX, radiusY);
        const Span inner = span(y, radiusX - (penWidth - 1), radiusY - (penWidth - 1));
        Span inside{std::max({row.from + 1, above.from, below.from, inner.from}),
                    std::min({row.to - 1, above.to, below.to, inner.to})};
        if (above.from > above.to || below.from > below.to || inner.from > inner.to) inside = Span{};
        if (inside.from > inside.to) {
            fill(row.from, row.to, y, penColor);
            continue;
        }
        fill(row.from, inside.from - 1, y, penColor);
        if (filled) fill(inside.from, inside.to, y, brushColor);
        fill(inside.to + 1, row.to, y, penColor);
    }
}

void QtCanvas::deviceSetPixel(Point p, Color color) { fill(QRect(p.x, p.y, 1, 1), qtRgb(color)); }

Color QtCanvas::deviceGetPixel(Point p) const {
    const QImage* target = image();
    if (!target) return rgb(255, 255, 255);
    if (!target->valid(p.x, p.y)) return 0xFFFFFFFF;
    const QColor c = target->pixelColor(p.x, p.y);
    return rgb(c.red(), c.green(), c.blue());
}

void QtCanvas::deviceText(Point p, const std::string& text) {
    const QFont& qfont = qtFont();
    const QFontMetrics metrics(qfont, painter_.device());
    const QString string = QString::fromStdString(text);
    painter_.save();
    painter_.translate(p.x, p.y);
    // Escapement turns counter-clockwise; Qt's rotation on a y-down device turns clockwise.
    if (font().escapement != 0) painter_.rotate(-font().escapement / 10.0);
    if (bkMode() == BackgroundMode::Opaque)
        painter_.fillRect(QRect(0, 0, metrics.horizontalAdvance(string), metrics.height()), qtColor(bkColor()));
    painter_.setFont(qfont);
    painter_.setPen(qtColor(textColor()));
    painter_.drawText(QPoint(0, metrics.ascent()), string);
    painter_.restore();
}

Size QtCanvas::deviceTextExtent(const std::string& text) const {
    const QFontMetrics metrics(qtFont(), painter_.device());
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

// Nearest neighbour into the rectangle as mapped: swapped corners mirror, and so does a bottom-up picture,
// whose first row in memory belongs at the bottom.
void QtCanvas::deviceImage(const Rect& rect, const PixelView& pixels) {
    const QImage source = wrapPixels(pixels);
    const Rect target = rect.normalized();
    if (source.isNull() || target.width() == 0 || target.height() == 0) return;
    const bool mirrorX = rect.left > rect.right;
    const bool mirrorY = (rect.top > rect.bottom) != pixels.bottomUp;
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.translate(mirrorX ? target.left + target.right : 0, mirrorY ? target.top + target.bottom : 0);
    painter_.scale(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
    painter_.drawImage(QRectF(target.left, target.top, target.width(), target.height()), source,
                       QRectF(0, 0, source.width(), source.height()));
    painter_.restore();
}

void QtCanvas::deviceFill(const Rect& rect, Color color) { fill(qtRect(rect), qtRgb(color)); }

} // namespace platform
