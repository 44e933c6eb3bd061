#pragma once

// The application shell of orvane: application object, main and child frames, the document that holds
// nothing, the about box, and the command line kept for the first open command.

#include <string>

#include "platform/app.h"
#include "platform/dialog.h"

namespace orvane {

// The program's command line exactly as the system passed it: the text after the program name, unparsed and
// untrimmed. The result-file and AAVSO openers read this file instead of asking while it is not empty.
extern std::string g_strCmdLine;

// Menus, toolbar, accelerators and string table of orvane.
platform::Resources OrvaneResources();

class CPeriodApp : public platform::Application {
public:
    explicit CPeriodApp(platform::Host& host);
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

class CPeriodDoc : public platform::Document {
public:
    void onFileSaveAs() override;
};

class CAboutDlg : public platform::Dialog {
public:
    CAboutDlg();
    void onCommand(int id, platform::ControlEvent event) override;
};

} // namespace orvane
