#pragma once

// A canvas that draws nothing and keeps every drawing call, so that tests can ask what was drawn where and with
// which pen, brush, font and colours.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/canvas.h"

namespace platform {

class RecordingCanvas : public Canvas {
public:
    struct Record {
        // moveTo is not a drawing call and is not recorded; lineTo is.
        enum class Kind { Line, Rectangle, Ellipse, Polyline, Pixel, Text, Image, Fill };
        Kind kind = Kind::Line;
        // As the caller gave them: line start and end; the two corners of a rectangle, ellipse, image or fill;
        // the polyline's points; the pixel's or text's position.
        std::vector<Point> logical;
        // Line, Polyline, Pixel, Text: the points the backend received, in the order of `logical`.
        std::vector<Point> device;
        // Rectangle, Ellipse, Fill (normalised) and Image (as mapped): the rectangle the backend received.
        Rect deviceRect;
        std::string text; // Text
        Color color = 0;  // Pixel and Fill: the colour
        Size imageSize;   // Image: the picture's width and height in pixels
        // The state when the call was made.
        Pen pen;
        Brush brush;
        Font font;
        Color textColor = 0;
        BackgroundMode bkMode = BackgroundMode::Opaque;
        Color bkColor = 0;
    };
    using Kind = Record::Kind;

    const std::vector<Record>& records() const { return records_; }
    std::vector<const Record*> texts() const { return ofKind(Kind::Text); }
    // The first text whose string contains `contains`, or nullptr.
    const Record* findText(std::string_view contains) const;
    std::vector<const Record*> ofKind(Kind kind) const;
    // Forgets the records; pixels set with setPixel stay.
    void clear() { records_.clear(); }

protected:
    void deviceLine(Point from, Point to) override;
    void deviceRectangle(const Rect& rect) override;
    void deviceEllipse(const Rect& rect) override;
    void devicePolyline(const std::vector<Point>& points) override;
    // Pixels are kept per device point; a pixel never set reads white. Other drawing calls leave them alone.
    void deviceSetPixel(Point p, Color color) override;
    Color deviceGetPixel(Point p) const override;
    void deviceText(Point p, const std::string& text) override;
    // Fixed metrics in device pixels: height = |font height| in pixels, width = characters (UTF-8 code points)
    // x (height / 2, rounded down). In Text mode a 16-unit font gives 8 units a character and 16 in height.
    Size deviceTextExtent(const std::string& text) const override;
    void deviceImage(const Rect& rect, const PixelView& pixels) override;
    void deviceFill(const Rect& rect, Color color) override;

private:
    // A record of the call in progress with the current state and logical points filled in.
    Record& add(Kind kind);

    std::vector<Record> records_;
    std::map<std::pair<int, int>, Color> pixels_;
};

} // namespace platform
