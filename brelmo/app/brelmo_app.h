#pragma once

// The application shell of brelmo: application object, main and child frames, the document that holds
// nothing, and the about box.

#include "platform/app.h"
#include "platform/dialog.h"

namespace brelmo {

// Menus, toolbar, accelerators and string table of brelmo.
platform::Resources BrelmoResources();

class CBrelmoApp : public platform::Application {
public:
    explicit CBrelmoApp(platform::Host& host);
    bool initInstance() override;
    void OnAppAbout();
};

class CMainFrame : public platform::MainFrame {
public:
    CMainFrame();
    bool preCreateWindow(platform::Rect& rect) override;
    int onCreate() override;
    void activateFrame() override;
};

class CChildFrame : public platform::ChildFrame {
public:
    bool preCreateWindow() override;
};

class CBrelmoDoc : public platform::Document {};

class CAboutDlg : public platform::Dialog {
public:
    CAboutDlg();
};

} // namespace brelmo
