#include "brelmo/app/brelmo_app.h"

#include "brelmo/app/command_ids.h"
#include "brelmo/workspace/brelmo_view.h"

namespace brelmo {

CBrelmoApp::CBrelmoApp(platform::Host& host) : platform::Application(host) {
    resources() = BrelmoResources();
    host.setAppTitle(resources().string(platform::AFX_IDS_APP_TITLE));
    addCommand(platform::ID_APP_ABOUT, [this] { OnAppAbout(); });
}

bool CBrelmoApp::initInstance() {
    platform::Host& desktop = host();
    addDocTemplate({129, resources().string(129), [] { return std::make_unique<CBrelmoDoc>(); },
                    [] { return std::make_unique<CChildFrame>(); },
                    [&desktop]() -> std::unique_ptr<platform::View> {
                        // Null when the memory for the planes is not there: the window is then refused.
                        return std::unique_ptr<platform::View>(new (std::nothrow) CBrelmoView(desktop));
                    }});
    setAcceleratorTable(128);
    if (!createMainFrame(std::make_unique<CMainFrame>(), 128)) return false;
    // brelmo's own settings files have a layout of their own; the recent files have a profile file.
    enableRecentFiles(desktop.programFolder() + "brelmo_recent.ini", 16);
    setOpenFileFilter("Bilder (*.fit*;*.fts;*.bmp;*.jpg;*.jpeg;*.pgm;*.cr2;*.crw;*.raw)|"
                      "*.fit*;*.fts;*.bmp;*.jpg;*.jpeg;*.pgm;*.cr2;*.crw;*.raw|Alle Dateien (*.*)|*.*||");
    if (!newDocument()) return false;
    mainFrame()->activateFrame();
    return true;
}

void CBrelmoApp::OnAppAbout() {
    CAboutDlg about;
    host().runModal(about);
}

// ---- frames ----

CMainFrame::CMainFrame() {
    // "This picture becomes the master picture" does nothing while no picture window is open.
    addCommand(kMakeMasterPicture, [] {});
}

bool CMainFrame::preCreateWindow(platform::Rect& rect) {
    const platform::Size screen = host().screenSize();
    rect = {0, 0, screen.cx, screen.cy};
    setMaximized(true);
    return true;
}

int CMainFrame::onCreate() {
    setToolbar(128);
    setStatusIndicators({"UF", "NUM", "RF"}); // Caps Lock, Num Lock and Scroll Lock beside the message pane
    return 0;
}

void CMainFrame::activateFrame() {
    setMaximized(true);
    host().mainFrameChanged();
}

// The picture window fills the main window.
bool CChildFrame::preCreateWindow() {
    setMaximized(true);
    return true;
}

} // namespace brelmo
