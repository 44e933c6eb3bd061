/*
 * Records each device-level drawing call, together with the canvas state at that moment, so the
 * calls can be searched afterwards. Pixels that are set are also kept in a map for deviceGetPixel
 * to read back. Text extents come from a fixed width per code point rather than from a real font.
 */
#include "platform/recording_canvas.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace platform {

namespace {

constexpr Color kWhite = rgb(255, 255, 255);

std::int64_t countCodePoints(const std::string& text) {
    std::int64_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count; // continuation bytes belong to the code point before them
    }
    return count;
}

} // namespace

// Returns the first matching text record in recording order; an empty substring matches the first
// text record.
const RecordingCanvas::Record* RecordingCanvas::findText(std::string_view contains) const {
    for (const Record& record : records_) {
        if (record.kind == Kind::Text && record.text.find(contains) != std::string::npos) return &record;
    }
    return nullptr;
}

std::vector<const RecordingCanvas::Record*> RecordingCanvas::ofKind(Kind kind) const {
    std::vector<const Record*> found;
    for (const Record& record : records_) {
        if (record.kind == kind) found.push_back(&record);
    }
    return found;
}

RecordingCanvas::Record& RecordingCanvas::add(Kind kind) {
    // Each record copies the call's logical points and the pen, brush, font, colours and
    // background mode in effect, so later state changes do not alter it.
    Record& record = records_.emplace_back();
    record.kind = kind;
    const std::span<const Point> logical = callPoints();
    record.logical.assign(logical.begin(), logical.end());
    record.pen = pen();
    record.brush = brush();
    record.font = font();
    record.textColor = textColor();
    record.bkMode = bkMode();
    record.bkColor = bkColor();
    return record;
}

void RecordingCanvas::deviceLine(Point from, Point to) { add(Kind::Line).device = {from, to}; }

void RecordingCanvas::deviceRectangle(const Rect& rect) { add(Kind::Rectangle).deviceRect = rect; }

void RecordingCanvas::deviceEllipse(const Rect& rect) { add(Kind::Ellipse).deviceRect = rect; }

void RecordingCanvas::devicePolyline(const std::vector<Point>& points) { add(Kind::Polyline).device = points; }

void RecordingCanvas::deviceSetPixel(Point p, Color color) {
    Record& record = add(Kind::Pixel);
    record.device = {p};
    record.color = color;
    // A pixel set twice keeps the later colour; pixels never set read back as white.
    pixels_[{p.x, p.y}] = color;
}

Color RecordingCanvas::deviceGetPixel(Point p) const {
    const auto found = pixels_.find({p.x, p.y});
    return found == pixels_.end() ? kWhite : found->second;
}

void RecordingCanvas::deviceText(Point p, const std::string& text) {
    Record& record = add(Kind::Text);
    record.device = {p};
    record.text = text;
}

Size RecordingCanvas::deviceTextExtent(const std::string& text) const {
    const int height = toDeviceSize({0, font().height}).cy;
    // Each code point counts as half the font height wide. With a height of 16 device pixels,
    // "aéb" (4 bytes, 3 code points) measures 24 by 16. The width is computed in 64 bits and
    // clamped to INT_MAX.
    const std::int64_t width = countCodePoints(text) * (height / 2);
    return {static_cast<int>(std::min<std::int64_t>(width, INT_MAX)), height};
}

void RecordingCanvas::deviceImage(const Rect& rect, const PixelView& pixels) {
    Record& record = add(Kind::Image);
    record.deviceRect = rect;
    // Only the image's size is kept, not its pixels.
    record.imageSize = {pixels.width, pixels.height};
}

void RecordingCanvas::deviceFill(const Rect& rect, Color color) {
    Record& record = add(Kind::Fill);
    record.deviceRect = rect;
    record.color = color;
}

} // namespace platform
