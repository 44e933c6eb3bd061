#include "orvane/app/period_app.h"

#include "orvane/app/command_ids.h"
#include "orvane/workspace/period_view.h"

namespace orvane {

std::string g_strCmdLine;

CPeriodApp::CPeriodApp(platform::Host& host) : platform::Application(host) {
    resources() = OrvaneResources();
    host.setAppTitle(resources().string(platform::AFX_IDS_APP_TITLE));
    addCommand(platform::ID_APP_ABOUT, [this] { OnAppAbout(); });
    // The framework's open serves only while no light-curve window is active; inside one the view opens files.
    addUpdate(platform::ID_FILE_OPEN, [this](platform::CommandState& s) { s.enabled = activeFrame() == nullptr; });
}

bool CPeriodApp::initInstance() {
    platform::Host& desktop = host();
    addDocTemplate({129, resources().string(129), [] { return std::make_unique<CPeriodDoc>(); },
                    [] { return std::make_unique<CChildFrame>(); },
                    [&desktop]() -> std::unique_ptr<platform::View> {
                        // Null when the memory for the model is not there: the window is then refused.
                        return std::unique_ptr<platform::View>(new (std::nothrow) CPeriodView(desktop));
                    }});
    if (!createMainFrame(std::make_unique<CMainFrame>(), 128)) return false;
    enableRecentFiles(desktop.programFolder() + "orvane22.ini", 4);
    setOpenFileFilter("Result Files (Result*.txt)|*.txt|Alle Dateien (*.*)|*.*||");
    g_strCmdLine = commandLine();
    if (!newDocument()) return false;
    mainFrame()->activateFrame();
    return true;
}

void CPeriodApp::OnAppAbout() {
    CAboutDlg about;
    host().runModal(about);
}

// ---- document ----

// The window's data live in its view; what is worth keeping, the report and export commands write.
void CPeriodDoc::onFileSaveAs() {
    app().host().messageBox(
        "Das Lichtkurvenfenster hat kein eigenes Dokument, das gespeichert werden könnte: es wird keine "
        "Datei geschrieben.\nSeine Daten schreiben die Report- und Export-Befehle des Menüs "
        "\"== Light curve ==\".",
        "Speichern unter", platform::Buttons::Ok, platform::Icon::Information);
}

// ---- frames ----

CMainFrame::CMainFrame() {
    // Toolbar buttons that the light-curve view runs when a window is active; here they do nothing.
    for (int id : {kToolbarPeriodDiv2, kToolbarPeriodDiv3, kPeriodTimes2Button, kFourierOrderUp, kFourierShow})
        addCommand(id, [] {});
}

bool CMainFrame::preCreateWindow(platform::Rect& rect) {
    platform::Size screen = host().screenSize();
    rect = {0, 0, screen.cx, screen.cy};
    return true;
}

int CMainFrame::onCreate() {
    setToolbar(128);
    setStatusIndicators({"UF", "NUM", "RF"}); // beside the message pane
    return 0;
}

void CMainFrame::activateFrame() {
    setMaximized(true);
    host().mainFrameChanged();
}

bool CChildFrame::preCreateWindow() {
    setMaximized(true);
    return true;
}

} // namespace orvane
