#pragma once

// The scroll view: the window that shows one document. A program's view class derives from it, paints in
// onDraw and receives the keyboard and the mouse. Points given to the mouse handlers are client pixels.

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/commands.h"
#include "platform/geometry.h"
#include "platform/host.h"

namespace platform {

class Application;
class ChildFrame;
class Document;

class View : public CommandTarget, public TimerTarget {
public:
    View() = default;
    // A view that needs the host before its window exists (to read settings in its constructor).
    explicit View(Host& host) : host_(&host) {}
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Window creation inside its frame. A view may override it to set its defaults first and then call the
    // base, whose result it returns.
    virtual bool create(ChildFrame& frame);
    virtual void onInitialUpdate() {}
    // Reads the file that the framework's Open or a recent-file entry chose for this new window; false when it
    // cannot be read (the view has said why), and the window closes again. The base reads nothing.
    virtual bool onOpenDocument(const std::string& path);
    virtual void onDraw(Canvas& canvas) = 0;

    virtual void onKeyDown(unsigned key, unsigned repeat, unsigned flags);
    virtual void onChar(unsigned character, unsigned repeat, unsigned flags);
    virtual void onLButtonDown(unsigned flags, Point point);
    virtual void onLButtonUp(unsigned flags, Point point);
    virtual void onLButtonDblClk(unsigned flags, Point point);
    virtual void onRButtonDown(unsigned flags, Point point);
    virtual void onRButtonUp(unsigned flags, Point point);
    virtual void onMouseMove(unsigned flags, Point point);
    void onTimer(int id) override;

    // Printing. A view that prints registers onFilePrint and onFilePrintPreview for the framework's print and
    // preview commands. Each page is drawn through printPage: onBeginPrinting, onPrint (by default onDraw) at
    // the page's upper left corner in the view's mapping mode, onEndPrinting. onPreparePrinting may refuse.
    virtual bool onPreparePrinting() { return true; }
    virtual void onBeginPrinting(Canvas&) {}
    virtual void onPrint(Canvas& canvas) { onDraw(canvas); }
    virtual void onEndPrinting(Canvas&) {}
    void onFilePrint();
    void onFilePrintPreview();
    void printPage(Canvas& canvas);

    // While a command pumps messages: a view whose running command stops on any key or a left click takes
    // them (other views get only Space), and a close of its window, which is refused then, is told to it so
    // that it can stop the command and close the window itself when the command ends.
    virtual bool takesStopInput() const { return false; }
    virtual void onCloseRefused() {}

    // Asks for a repaint of the whole view.
    void invalidate();
    // Asks for a repaint of a part of the view, in logical units; an empty part asks for nothing.
    void invalidate(const Rect& logical);
    // While repaints are held, invalidate only notes the request; letting go of the last hold asks once for
    // the whole view when any request was for it, else once for each part noted. Holds nest. A long command
    // holds them so that it repaints a few times a second instead of after every step, and a handler so that
    // its steps ask for one repaint.
    void holdRepaints(bool hold);
    Host& host() const;
    Application& app() const;
    ChildFrame* frame() const { return frame_; }
    Document* document() const;
    // A file that a command of this view read goes to the top of the program's recent files.
    void noteRecentFile(const std::string& path);
    void setTimer(int id, int milliseconds);
    void killTimer(int id);

    // Scrolling. Sizes are in logical units of the mapping mode.
    void setScrollSizes(MapMode mode, Size total, Size page = {}, Size line = {});
    MapMode mapMode() const { return mapMode_; }
    Size totalSize() const { return total_; }
    Size pageSize() const { return page_; }
    Size lineSize() const { return line_; }
    Point scrollPosition() const { return scroll_; } // device pixels
    void scrollTo(Point devicePosition);
    // Sets mapping mode and origins of a canvas for the current scroll position, as before every paint.
    void prepareCanvas(Canvas& canvas) const;
    // A client pixel as a logical point of the view's mapping, and a logical rectangle in client pixels.
    Point toLogical(Point client) const;
    Rect toDevice(const Rect& logical) const;
    // The cursor over the view, applied by the host whenever the mouse moves over it.
    void setCursor(CursorShape shape) { cursor_ = shape; }
    CursorShape cursor() const { return cursor_; }
    // The client area, as the host reports it.
    void setClientSize(Size size) { client_ = size; }
    Size clientSize() const { return client_; }

private:
    void print(bool preview);

    Host* host_ = nullptr;
    ChildFrame* frame_ = nullptr;
    MapMode mapMode_ = MapMode::Text;
    Size total_{100, 100};
    Size page_;
    Size line_;
    Point scroll_;
    Size client_{800, 600};
    CursorShape cursor_ = CursorShape::Arrow;
    int repaintHolds_ = 0;
    bool repaintNoted_ = false;
    std::vector<Rect> partsNoted_;
};

} // namespace platform
