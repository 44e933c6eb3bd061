/*
 * Supplies the view's default handlers and shared plumbing: links to frame and host, printing
 * routed through onPreparePrinting and the host, repaint requests either sent to the host or noted
 * while holdRepaints counts nested holds, timers through the host, and scroll state that
 * prepareCanvas turns into canvas origins for painting and for point mapping.
 */
#include "platform/view.h"

#include <algorithm>

#include "platform/app.h"

namespace platform {

View::~View() = default;

bool View::create(ChildFrame& frame) {
    frame_ = &frame;
    // A host given to the constructor is kept; otherwise the frame's application supplies it.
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

void View::onFilePrint() { print(false); }

void View::onFilePrintPreview() { print(true); }

void View::print(bool preview) {
    if (!onPreparePrinting()) return;
    const PrintOutcome outcome = host().print(*this, preview);
    // Only a failed outcome is reported; any other outcome passes silently.
    if (outcome.kind == PrintOutcome::Kind::Failed)
        host().messageBox("Drucken ist fehlgeschlagen: " + outcome.cause, {}, Buttons::Ok, Icon::Error);
}

// The page's upper left corner is the origin: no scroll position counts on paper.
void View::printPage(Canvas& canvas) {
    onBeginPrinting(canvas);
    // Set after onBeginPrinting, so onPrint always sees the view's mapping mode with zero origins.
    canvas.setMapMode(mapMode_);
    canvas.setWindowOrg({0, 0});
    canvas.setViewportOrg({0, 0});
    onPrint(canvas);
    onEndPrinting(canvas);
}

void View::invalidate() {
    if (repaintHolds_ > 0) {
        repaintNoted_ = true;
        // A whole-view request covers every part, so noted parts are dropped, and later parts are
        // not kept while repaintNoted_ is set.
        partsNoted_.clear();
        return;
    }
    if (host_) host_->invalidate(*this);
}

void View::invalidate(const Rect& logical) {
    const Rect part = logical.normalized();
    // Normalizing first lets a rectangle given right to left still count.
    if (part.width() <= 0 || part.height() <= 0) return;
    if (repaintHolds_ > 0) {
        // Duplicate parts are noted once.
        if (!repaintNoted_ && std::find(partsNoted_.begin(), partsNoted_.end(), part) == partsNoted_.end())
            partsNoted_.push_back(part);
        return;
    }
    if (host_) host_->invalidate(*this, part);
}

void View::holdRepaints(bool hold) {
    if (hold) {
        ++repaintHolds_;
        return;
    }
    // A release without a hold is ignored so the count never goes negative; only the release
    // reaching zero replays the noted requests.
    if (repaintHolds_ == 0 || --repaintHolds_ > 0) return;
    if (repaintNoted_) {
        repaintNoted_ = false;
        invalidate();
        return;
    }
    // A moved-from vector is valid but unspecified, hence the clear; the replayed calls run with
    // no hold and go straight to the host.
    const std::vector<Rect> parts = std::move(partsNoted_);
    partsNoted_.clear();
    for (const Rect& part : parts) invalidate(part);
}

Host& View::host() const { return host_ ? *host_ : app().host(); }

Application& View::app() const { return frame_->app(); }

Document* View::document() const { return frame_ ? frame_->document() : nullptr; }

bool View::onOpenDocument(const std::string&) { return true; }

// A view made without a window (a reader's test) keeps no list.
void View::noteRecentFile(const std::string& path) {
    if (frame_) app().addToRecentFiles(path);
}

void View::setTimer(int id, int milliseconds) { host().startTimer(*this, id, milliseconds); }

void View::killTimer(int id) { host().stopTimer(*this, id); }

void View::setScrollSizes(MapMode mode, Size total, Size page, Size line) {
    mapMode_ = mode;
    total_ = total;
    page_ = page;
    line_ = line;
    // New sizes return the scroll position to the top left.
    scroll_ = {};
}

// Negative coordinates are clamped to 0; no upper bound is applied here.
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

// A throwaway canvas set up as for painting makes the conversion follow the current mapping mode
// and scroll position.
Point View::toLogical(Point client) const {
    MappingOnly canvas;
    prepareCanvas(canvas);
    return canvas.toLogical(client);
}

Rect View::toDevice(const Rect& logical) const {
    MappingOnly canvas;
    prepareCanvas(canvas);
    return canvas.toDevice(logical).normalized();
}

} // namespace platform
