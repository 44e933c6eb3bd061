/*
 * Canvas keeps the mapping state (mode, window and viewport origins, dpi) and the selected pen,
 * brush, font and colours, and turns logical coordinates into device pixels axis by axis with
 * 64-bit intermediates that are clamped back into int. Each drawing method maps its input to
 * device pixels and asks missesRepaint or missesText whether it can touch the repaint area. Only
 * then does it call the backend's device method, bracketed by beginCall and endCall so that
 * callPoints() shows the caller's logical points during that call. setRepaintArea stores
 * normalised, non-empty rectangles and then calls repaintAreaChanged.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace platform {

namespace {

constexpr int kMinDpi = 1;
constexpr int kMaxDpi = 100000; // keeps every product below in 64 bits

// value * numerator / denominator, rounded to the nearest integer with halves away from zero (MulDiv's rule).
std::int64_t mulDiv(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    // The divisor is never zero here: every extent passed in is 1, 254 or the dpi, and setDpi
    // keeps the dpi at 1 or more.
    const std::int64_t product = value * numerator;
    // Rounding works on magnitudes and restores the sign afterwards, so halves go away from zero
    // on both sides: 1 * 127 / 254 gives 1 and -1 * 127 / 254 gives -1.
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t magnitude = product < 0 ? -product : product;
    const std::int64_t divisor = denominator < 0 ? -denominator : denominator;
    const std::int64_t quotient = (magnitude + divisor / 2) / divisor;
    return negative ? -quotient : quotient;
}

// Results beyond int saturate at INT_MIN or INT_MAX rather than wrapping.
int clampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

// One axis of the mapping: from the `from` space (origin, extent) into the `to` space.
// Equal extents (the text mode) need no division: the paints of large views map every point this way.
int mapAxis(int value, int fromOrg, int fromExt, int toOrg, int toExt) {
    // Done in 64 bits because value minus origin can leave int, as with INT_MAX - (-1).
    const std::int64_t offset = static_cast<std::int64_t>(value) - fromOrg;
    if (fromExt == toExt) return clampToInt(offset + toOrg);
    // LoMetric at 96 dpi, origins 0: x = 100 gives (9600 + 127) / 254 = 38, while y = 100 uses
    // extent -96 and gives -38, so logical y upward becomes device y downward.
    return clampToInt(mulDiv(offset, toExt, fromExt) + toOrg);
}

int mapLength(int length, int fromExt, int toExt) {
    // Negated in 64 bits so that the magnitude of INT_MIN still fits.
    const std::int64_t magnitude = length < 0 ? -static_cast<std::int64_t>(length) : length;
    // Extents of equal magnitude need no scaling once signs are dropped.
    if (fromExt == toExt || fromExt == -toExt) return clampToInt(magnitude);
    // A pen 10 units wide in LoMetric at 96 dpi becomes 10 * 96 / 254 = 3.78, rounded to 4 pixels.
    return clampToInt(mulDiv(magnitude, toExt < 0 ? -toExt : toExt, fromExt < 0 ? -fromExt : fromExt));
}

} // namespace

// The points are copied into callCorners_ so that the span stays valid after the arguments are
// gone.
void Canvas::beginCall(Point only) {
    callCorners_[0] = only;
    callPoints_ = std::span<const Point>(callCorners_, 1);
}

void Canvas::beginCall(Point first, Point second) {
    callCorners_[0] = first;
    callCorners_[1] = second;
    callPoints_ = callCorners_;
}

// Clearing the span makes callPoints() empty between drawing calls.
void Canvas::endCall() { callPoints_ = {}; }

void Canvas::setRepaintArea(std::vector<Rect> device) {
    repaintArea_.clear();
    for (const Rect& rect : device) {
        // Normalising lets swapped corners count; a rectangle with zero width or height is
        // dropped.
        const Rect part = rect.normalized();
        if (part.width() > 0 && part.height() > 0) repaintArea_.push_back(part);
    }
    // Rectangles that were all empty repaint nothing: one rectangle no call can meet stands for them.
    if (repaintArea_.empty() && !device.empty()) repaintArea_.push_back({INT_MIN, INT_MIN, INT_MIN + 1, INT_MIN + 1});
    // The backend is told only after the list is final.
    repaintAreaChanged();
}

bool Canvas::missesRepaint(Rect box, bool outlined) const {
    // With no repaint area every call is let through.
    if (repaintArea_.empty()) return false;
    // Wide pens and the ends of lines reach beyond the points they join.
    const std::int64_t reach =
        (outlined && pen_.style != Pen::Style::Null ? toDeviceSize({pen_.width, 0}).cx : 0) + std::int64_t{1};
    // 64-bit edges keep box plus reach from overflowing near INT_MAX. For a pen 10 units wide in
    // LoMetric at 96 dpi the reach is 4 + 1 = 5 pixels on each side; a Text-mode pen 1 pixel wide
    // gives 2.
    const std::int64_t left = box.left - reach, top = box.top - reach;
    const std::int64_t right = box.right + reach, bottom = box.bottom + reach;
    // Half-open overlap test: touching one part of the area is enough to keep the call.
    for (const Rect& part : repaintArea_)
        if (left < part.right && part.left < right && top < part.bottom && part.top < bottom) return false;
    return true;
}

// A text cell is taken generously: no character is wider than the cell is high, and a turned text may reach
// its length in every direction.
bool Canvas::missesText(Point device, const std::string& text) const {
    if (repaintArea_.empty()) return false;
    // A font height of 0 is measured as 16; toDeviceSize drops the sign, so a negative height
    // counts by its magnitude.
    const int height = toDeviceSize({0, font_.height == 0 ? 16 : font_.height}).cy;
    // One and a half heights plus 2: a 16-pixel height gives a cell of 16 + 8 + 2 = 26.
    const int cell = height + height / 2 + 2;
    // One cell for each character plus one: "abc" at cell 26 reaches 26 * 4 = 104 pixels.
    const long long length = static_cast<long long>(cell) * static_cast<long long>(text.size() + 1);
    // Capped at INT_MAX / 4, so long strings cannot overflow the box arithmetic.
    const int reach = static_cast<int>(std::min<long long>(length, INT_MAX / 4));
    const auto at = [](int base, long long offset) { return clampToInt(static_cast<std::int64_t>(base) + offset); };
    // Turned text is tested against a square of reach on every side of its anchor.
    if (font_.escapement != 0)
        return missesRepaint({at(device.x, -reach), at(device.y, -reach), at(device.x, reach), at(device.y, reach)},
                             false);
    // Unturned text reaches only right and down from its top-left corner: reach wide and one cell
    // high.
    return missesRepaint({device.x, device.y, at(device.x, reach), at(device.y, cell)}, false);
}

void Canvas::setMapMode(MapMode mode) { mapMode_ = mode; }

Point Canvas::setWindowOrg(Point org) { return std::exchange(windowOrg_, org); }

Point Canvas::setViewportOrg(Point org) { return std::exchange(viewportOrg_, org); }

// In LoMetric, 254 units of 0.1 mm make one inch, which is dpi pixels; the viewport's negative y
// extent flips the vertical axis.
Size Canvas::windowExt() const { return mapMode_ == MapMode::LoMetric ? Size{254, 254} : Size{1, 1}; }

Size Canvas::viewportExt() const { return mapMode_ == MapMode::LoMetric ? Size{dpi_, -dpi_} : Size{1, 1}; }

// Out-of-range values are clamped, so 0 becomes 1 and 200000 becomes 100000.
void Canvas::setDpi(int dpi) { dpi_ = std::clamp(dpi, kMinDpi, kMaxDpi); }

Point Canvas::toDevice(Point logical) const {
    const Size window = windowExt();
    const Size viewport = viewportExt();
    return {mapAxis(logical.x, windowOrg_.x, window.cx, viewportOrg_.x, viewport.cx),
            mapAxis(logical.y, windowOrg_.y, window.cy, viewportOrg_.y, viewport.cy)};
}

// Uses the same mapAxis with window and viewport swapped, so each direction rounds on its own.
Point Canvas::toLogical(Point device) const {
    const Size window = windowExt();
    const Size viewport = viewportExt();
    return {mapAxis(device.x, viewportOrg_.x, viewport.cx, windowOrg_.x, window.cx),
            mapAxis(device.y, viewportOrg_.y, viewport.cy, windowOrg_.y, window.cy)};
}

// Each corner is mapped alone and the result is not normalised; drawing methods normalise it where
// they need to.
Rect Canvas::toDevice(const Rect& logical) const {
    const Point topLeft = toDevice(Point{logical.left, logical.top});
    const Point bottomRight = toDevice(Point{logical.right, logical.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

Rect Canvas::toLogical(const Rect& device) const {
    const Point topLeft = toLogical(Point{device.left, device.top});
    const Point bottomRight = toLogical(Point{device.right, device.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

Size Canvas::toDeviceSize(Size logical) const {
    const Size window = windowExt();
    const Size viewport = viewportExt();
    return {mapLength(logical.cx, window.cx, viewport.cx), mapLength(logical.cy, window.cy, viewport.cy)};
}

Size Canvas::toLogicalSize(Size device) const {
    const Size window = windowExt();
    const Size viewport = viewportExt();
    return {mapLength(device.cx, viewport.cx, window.cx), mapLength(device.cy, viewport.cy, window.cy)};
}

// Each select and set method stores the new value and returns the old one, so a caller can restore
// it afterwards.
Pen Canvas::selectPen(const Pen& pen) { return std::exchange(pen_, pen); }

Brush Canvas::selectBrush(const Brush& brush) { return std::exchange(brush_, brush); }

Font Canvas::selectFont(const Font& font) { return std::exchange(font_, font); }

Color Canvas::setTextColor(Color color) { return std::exchange(textColor_, color); }

Color Canvas::setBkColor(Color color) { return std::exchange(bkColor_, color); }

BackgroundMode Canvas::setBkMode(BackgroundMode mode) { return std::exchange(bkMode_, mode); }

// Only the logical position is stored; it is mapped when lineTo runs, so a mapping change in
// between also moves the start point.
Point Canvas::moveTo(int x, int y) { return std::exchange(position_, Point{x, y}); }

void Canvas::lineTo(int x, int y) {
    const Point from = toDevice(position_), to = toDevice(Point{x, y});
    // The outline test adds the pen width, since a wide pen reaches beyond the segment's box.
    if (!missesRepaint(Rect{from.x, from.y, to.x, to.y}.normalized(), true)) {
        beginCall(position_, {x, y});
        deviceLine(from, to);
        endCall();
    }
    // The position advances even when the line was skipped, so the next lineTo continues from
    // here.
    position_ = {x, y};
}

void Canvas::rectangle(int left, int top, int right, int bottom) {
    // Normalised in device pixels, while callPoints keeps the caller's corners exactly as given.
    const Rect device = toDevice(Rect{left, top, right, bottom}).normalized();
    if (missesRepaint(device, true)) return;
    beginCall({left, top}, {right, bottom});
    deviceRectangle(device);
    endCall();
}

void Canvas::ellipse(int left, int top, int right, int bottom) {
    const Rect device = toDevice(Rect{left, top, right, bottom}).normalized();
    if (missesRepaint(device, true)) return;
    beginCall({left, top}, {right, bottom});
    deviceEllipse(device);
    endCall();
}

void Canvas::polyline(const std::vector<Point>& points) {
    if (points.size() < 2) return; // nothing to join, as GDI draws nothing
    std::vector<Point> device;
    device.reserve(points.size());
    // The box starts inverted, so the first point sets all four edges.
    Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Point& p : points) {
        device.push_back(toDevice(p));
        box = {std::min(box.left, device.back().x), std::min(box.top, device.back().y),
               std::max(box.right, device.back().x), std::max(box.bottom, device.back().y)};
    }
    if (missesRepaint(box, true)) return;
    callPoints_ = points; // the caller's points outlive the call
    devicePolyline(device);
    endCall();
}

Color Canvas::setPixel(int x, int y, Color color) {
    const Point device = toDevice(Point{x, y});
    // A one-pixel box with no outline.
    if (missesRepaint({device.x, device.y, device.x + 1, device.y + 1}, false)) return color;
    beginCall({x, y});
    deviceSetPixel(device, color);
    endCall();
    // The requested colour is returned whether or not it was drawn; nothing is read back.
    return color;
}

// Reads go straight to the backend and are not tested against the repaint area.
Color Canvas::getPixel(int x, int y) const { return deviceGetPixel(toDevice(Point{x, y})); }

void Canvas::textOut(int x, int y, const std::string& text) {
    const Point device = toDevice(Point{x, y});
    if (missesText(device, text)) return;
    beginCall({x, y});
    deviceText(device, text);
    endCall();
}

// The backend measures in pixels; the result is converted into logical lengths with signs dropped.
Size Canvas::textExtent(const std::string& text) const { return toLogicalSize(deviceTextExtent(text)); }

void Canvas::stretchImage(const Rect& destination, const PixelView& pixels) {
    // Kept unnormalised so that swapped corners still mirror the image; only the repaint test uses
    // a normalised copy.
    const Rect device = toDevice(destination);
    if (missesRepaint(device.normalized(), false)) return;
    beginCall({destination.left, destination.top}, {destination.right, destination.bottom});
    deviceImage(device, pixels);
    endCall();
}

void Canvas::fillRect(const Rect& rect, Color color) {
    const Rect device = toDevice(rect).normalized();
    // Fills have no outline, so the pen adds nothing to the repaint test.
    if (missesRepaint(device, false)) return;
    beginCall({rect.left, rect.top}, {rect.right, rect.bottom});
    deviceFill(device, color);
    endCall();
}

} // namespace platform
