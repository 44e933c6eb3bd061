/*
 * Gives the frames their behaviour: a child frame's title change reaches the host once an
 * application owns it, and the main frame registers a handler and an update routine for each view
 * and window menu command, all acting through its application's host.
 */
#include "platform/frame.h"

#include "platform/app.h"

namespace platform {

ChildFrame::~ChildFrame() = default;

void ChildFrame::setTitle(const std::string& title) {
    title_ = title;
    // A frame with no application yet keeps the title without telling any host.
    if (app_) app_->host().frameTitleChanged(*this);
}

MainFrame::MainFrame() {
    addCommand(ID_VIEW_TOOLBAR, [this] {
        toolbarVisible_ = !toolbarVisible_;
        host().mainFrameChanged();
    });
    addUpdate(ID_VIEW_TOOLBAR, [this](CommandState& s) { s.checked = toolbarVisible_; });
    addCommand(ID_VIEW_STATUS_BAR, [this] {
        statusBarVisible_ = !statusBarVisible_;
        host().mainFrameChanged();
    });
    addUpdate(ID_VIEW_STATUS_BAR, [this](CommandState& s) { s.checked = statusBarVisible_; });
    for (int id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE}) {
        // id is captured by value, so each of the three lambdas passes its own command to the
        // host.
        addCommand(id, [this, id] { host().arrangeChildren(id); });
        addUpdate(id, [this](CommandState& s) { s.enabled = app().activeFrame() != nullptr; });
    }
}

MainFrame::~MainFrame() = default;

bool MainFrame::preCreateWindow(Rect&) { return true; }

int MainFrame::onCreate() { return 0; }

Host& MainFrame::host() const { return app_->host(); }

void MainFrame::setWindowText(const std::string& text) { host().setMainTitle(text); }

std::string MainFrame::windowText() const { return host().mainTitle(); }

} // namespace platform
