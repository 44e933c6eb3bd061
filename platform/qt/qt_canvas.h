#pragma once

// A canvas that paints with a QPainter on a widget or a QImage, with the pixel rules of the Windows device
// context: lines leave out their end pixel, rectangles and ellipses leave out the right and bottom edge, and
// text is placed by the top-left corner of its cell. No antialiasing of shapes and images.

#include <QFont>
#include <QPainter>
#include <vector>

#include "platform/canvas.h"

class QImage;

namespace platform {

class QtCanvas : public Canvas {
public:
    // The painter must be active and outlive the canvas. The canvas keeps the pen of its last line on the
    // painter between calls (setting a pen costs more than the line) and gives the painter its own pen back
    // when it goes; everything else is restored after every call. On a 32-bit image painted without
    // transform, clip, opacity or another composition (as the painter is when the canvas is made) fills and
    // pixels are written straight into the image: the same pixels, without a trip through the paint engine.
    explicit QtCanvas(QPainter& painter);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

protected:
    void deviceLine(Point from, Point to) override;
    void deviceRectangle(const Rect& rect) override;
    void deviceEllipse(const Rect& rect) override;
    void devicePolyline(const std::vector<Point>& points) override;
    void deviceSetPixel(Point p, Color color) override;
    // Reads the image under a QImage painter; a widget reads white. Outside the image: 0xFFFFFFFF.
    Color deviceGetPixel(Point p) const override;
    void deviceText(Point p, const std::string& text) override;
    Size deviceTextExtent(const std::string& text) const override;
    void deviceImage(const Rect& rect, const PixelView& pixels) override;
    void deviceFill(const Rect& rect, Color color) override;
    // The painter is clipped to the repaint area, and so are the pixels written straight into the image.
    void repaintAreaChanged() override;

private:
    QPen qtPen() const;
    // Puts the selected pen on the painter unless it is there already.
    void applyPen();
    QBrush qtBrush() const;
    // The selected font at its device size; kept until another font or mapping asks for a new one.
    const QFont& qtFont() const;
    const QImage* image() const;
    // A rectangle of one opaque colour, straight into the image where that is possible.
    void fill(const QRect& rect, QRgb color);

    QImage* directImage_ = nullptr;
    uchar* directBits_ = nullptr;
    qsizetype directStride_ = 0;
    int directWidth_ = 0;
    int directHeight_ = 0;
    std::vector<Rect> directClip_; // empty: the whole image
    QPainter& painter_;
    QPen originalPen_;
    bool penApplied_ = false;
    Pen appliedPen_;
    int appliedWidth_ = 0;
    mutable QFont cachedFont_;
    mutable Font cachedFor_;
    mutable int cachedHeight_ = 0;
    mutable bool cacheValid_ = false;
};

} // namespace platform
