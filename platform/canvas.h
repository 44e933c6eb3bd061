#pragma once

// The device context: mapping modes, selected pen, brush and font, text colours and the drawing calls.
// The base class keeps the state and converts logical to device coordinates; a backend draws device pixels.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// A colour as the programs write it: 0x00BBGGRR.
using Color = std::uint32_t;
constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int redOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

struct Pen {
    enum class Style { Solid, Dash, Dot, Null };
    Style style = Style::Solid;
    int width = 1;
    Color color = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    enum class Style { Solid, Null };
    Style style = Style::Solid;
    Color color = rgb(255, 255, 255);
    friend bool operator==(const Brush&, const Brush&) = default;
};

struct Font {
    std::string face = "System";
    int height = 16;    // cell height in logical units (negative: character height)
    int width = 0;      // 0: the face's own aspect
    int escapement = 0; // text direction in tenths of a degree, counter-clockwise
    int orientation = 0;
    int weight = 400; // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class MapMode {
    Text,     // one unit = one device pixel, y grows downward
    LoMetric, // one unit = 0.1 mm, y grows upward
};

enum class BackgroundMode { Opaque, Transparent };

// Pixels handed to stretchImage; the canvas does not own them.
struct PixelView {
    enum class Format { Grey8, Bgr24, Bgra32 };
    Format format = Format::Bgr24;
    int width = 0;
    int height = 0;
    int stride = 0;        // bytes per row
    bool bottomUp = false; // first row in memory is the bottom row of the picture
    const std::uint8_t* data = nullptr;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // Mapping. The window origin is in logical units, the viewport origin in device pixels. Per axis:
    //   device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg
    // and the inverse, rounded to the nearest integer with halves away from zero (as MulDiv rounds). The extents
    // follow from the mode and the dpi: Text (1, 1) to (1, 1); LoMetric (254, 254) to (dpi, -dpi). A round trip
    // is exact in Text mode and in LoMetric at 254 dpi and above, and off by at most one unit down to 85 dpi.
    // Rectangles convert both corners and stay unnormalised.
    void setMapMode(MapMode mode);
    MapMode mapMode() const { return mapMode_; }
    Point setWindowOrg(Point org);
    Point windowOrg() const { return windowOrg_; }
    Point setViewportOrg(Point org);
    Point viewportOrg() const { return viewportOrg_; }
    Size windowExt() const;
    Size viewportExt() const;
    void setDpi(int dpi); // pixels per inch of the device, used by the metric mode; kept within 1..100000
    int dpi() const { return dpi_; }
    Point toDevice(Point logical) const;
    Point toLogical(Point device) const;
    Rect toDevice(const Rect& logical) const;
    Rect toLogical(const Rect& device) const;

    // Objects: selecting returns the one selected before.
    Pen selectPen(const Pen& pen);
    Brush selectBrush(const Brush& brush);
    Font selectFont(const Font& font);
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    const Font& font() const { return font_; }
    Color setTextColor(Color color);
    Color textColor() const { return textColor_; }
    Color setBkColor(Color color);
    Color bkColor() const { return bkColor_; }
    BackgroundMode setBkMode(BackgroundMode mode);
    BackgroundMode bkMode() const { return bkMode_; }

    // Drawing in logical coordinates. Rectangles, ellipses and fills are normalised in device pixels and cover
    // left..right-1 and top..bottom-1; stretchImage keeps the corners as mapped, so swapped corners mirror.
    Point moveTo(int x, int y);
    Point currentPosition() const { return position_; }
    void lineTo(int x, int y); // the end point itself is not drawn; it becomes the current position
    void rectangle(int left, int top, int right, int bottom);
    void ellipse(int left, int top, int right, int bottom);
    void polyline(const std::vector<Point>& points); // neither uses nor moves the current position
    Color setPixel(int x, int y, Color color);       // returns the colour set
    Color getPixel(int x, int y) const;
    void textOut(int x, int y, const std::string& text); // (x, y) is the top-left corner of the text cell
    Size textExtent(const std::string& text) const;      // in logical units
    void stretchImage(const Rect& destination, const PixelView& pixels);
    void fillRect(const Rect& rect, Color color);

    // The part of the device being repainted, as rectangles of device pixels (right and bottom excluded).
    // Drawing calls that lie wholly outside every one of them are dropped before they reach the backend; an
    // empty list (the default) lets every call through.
    void setRepaintArea(std::vector<Rect> device);
    const std::vector<Rect>& repaintArea() const { return repaintArea_; }

protected:
    // Told when the repaint area changed, so that a backend can clip the calls that reach partly outside it.
    virtual void repaintAreaChanged() {}

    // Backend: device coordinates, state as selected (pen width and font sizes are in logical units: convert
    // them with toDeviceSize).
    // deviceLine draws from `from` up to but not including `to`, so that joined lines set each pixel once.
    virtual void deviceLine(Point from, Point to) = 0;
    // Rectangle and ellipse: normalised; fill with the brush, outline with the pen, right and bottom excluded.
    virtual void deviceRectangle(const Rect& rect) = 0;
    virtual void deviceEllipse(const Rect& rect) = 0;
    // At least two points; like deviceLine, the last point itself is not drawn.
    virtual void devicePolyline(const std::vector<Point>& points) = 0;
    virtual void deviceSetPixel(Point p, Color color) = 0;
    virtual Color deviceGetPixel(Point p) const = 0;
    // p is the top-left corner of the text cell; the font's escapement turns the text about p.
    virtual void deviceText(Point p, const std::string& text) = 0;
    virtual Size deviceTextExtent(const std::string& text) const = 0; // in device pixels
    // Nearest neighbour; rect as mapped, left > right mirrors horizontally, top > bottom vertically.
    virtual void deviceImage(const Rect& rect, const PixelView& pixels) = 0;
    // Normalised; right and bottom excluded.
    virtual void deviceFill(const Rect& rect, Color color) = 0;

    // Lengths (signs dropped) between logical units and device pixels, rounded like the point conversions.
    Size toDeviceSize(Size logical) const;
    Size toLogicalSize(Size device) const;

    // For backends that record: the logical points of the drawing call in progress, as the caller gave them
    // (line start and end, the two corners of a rectangle, ellipse, image or fill, the polyline's points, the
    // pixel's or text's position). Empty outside a drawing call.
    std::span<const Point> callPoints() const { return callPoints_; }

private:
    void beginCall(Point only);
    void beginCall(Point first, Point second);
    void endCall();
    // Whether a call covering this device box (normalised, right and bottom excluded) misses the repaint area;
    // the outline adds the selected pen's width on every side.
    bool missesRepaint(Rect box, bool outlined) const;
    bool missesText(Point device, const std::string& text) const;

    std::vector<Rect> repaintArea_;
    MapMode mapMode_ = MapMode::Text;
    Point windowOrg_;
    Point viewportOrg_;
    int dpi_ = 96;
    Pen pen_;
    Brush brush_;
    Font font_;
    Color textColor_ = 0;
    Color bkColor_ = rgb(255, 255, 255);
    BackgroundMode bkMode_ = BackgroundMode::Opaque;
    Point position_;
    std::span<const Point> callPoints_;
    Point callCorners_[2];
};

} // namespace platform
