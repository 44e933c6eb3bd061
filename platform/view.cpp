#include "platform/view.h"

#include <algorithm>

#include "platform/app.h"

namespace platform {

View::~View() = default;

bool View::create(ChildFrame& frame) {
    frame_ = &frame;
    if (!host_) host_ = &frame.app().host();
    return true;
}

void View::onKeyDown(unsigned, unsigned, unsigned) {}
void View::onChar(unsigned, unsigned, unsigned) {}
void View::onLButtonDown(unsigned, Point) {}
void View::onLButtonUp(unsigned, Point) {}
void View::onLButtonDblClk(unsigned, Point) {}
void View::onRButtonDown(unsigned, Point) {}
void View::onRButtonUp(unsigned, Point) {}
void View::onMouseMove(unsigned, Point) {}
void View::onTimer(int) {}

void View::invalidate() {
    if (repaintsHeld_) {
        repaintNoted_ = true;
        return;
    }
    if (host_) host_->invalidate(*this);
}

void View::holdRepaints(bool hold) {
    repaintsHeld_ = hold;
    if (!hold && repaintNoted_) {
        repaintNoted_ = false;
        invalidate();
    }
}

Host& View::host() const { return host_ ? *host_ : app().host(); }

Application& View::app() const { return frame_->app(); }

Document* View::document() const { return frame_ ? frame_->document() : nullptr; }

void View::setTimer(int id, int milliseconds) { host().startTimer(*this, id, milliseconds); }

void View::killTimer(int id) { host().stopTimer(*this, id); }

void View::setScrollSizes(MapMode mode, Size total, Size page, Size line) {
    mapMode_ = mode;
    total_ = total;
    page_ = page;
    line_ = line;
    scroll_ = {};
}

void View::scrollTo(Point devicePosition) { scroll_ = {std::max(0, devicePosition.x), std::max(0, devicePosition.y)}; }

void View::prepareCanvas(Canvas& canvas) const {
    canvas.setMapMode(mapMode_);
    canvas.setWindowOrg({0, 0});
    canvas.setViewportOrg({-scroll_.x, -scroll_.y});
}

// A canvas that only maps; it is never drawn on.
namespace {
class MappingOnly : public Canvas {
protected:
    void deviceLine(Point, Point) override {}
    void deviceRectangle(const Rect&) override {}
    void deviceEllipse(const Rect&) override {}
    void devicePolyline(const std::vector<Point>&) override {}
    void deviceSetPixel(Point, Color) override {}
    Color deviceGetPixel(Point) const override { return 0; }
    void deviceText(Point, const std::string&) override {}
    Size deviceTextExtent(const std::string&) const override { return {}; }
    void deviceImage(const Rect&, const PixelView&) override {}
    void deviceFill(const Rect&, Color) override {}
};
} // namespace

Point View::toLogical(Point client) const {
    MappingOnly canvas;
    prepareCanvas(canvas);
    return canvas.toLogical(client);
}

} // namespace platform
