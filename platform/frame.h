#pragma once

// The MDI frames: the main window with menu, toolbar and status bar, and the child window of one view.

#include <memory>
#include <string>
#include <vector>

#include "platform/commands.h"
#include "platform/geometry.h"

namespace platform {

class Application;
class Document;
class Host;
class View;

class ChildFrame : public CommandTarget {
public:
    ChildFrame() = default;
    ~ChildFrame() override;
    ChildFrame(const ChildFrame&) = delete;
    ChildFrame& operator=(const ChildFrame&) = delete;

    // Called before the window is made; a frame may change how it is shown. False refuses the window.
    virtual bool preCreateWindow() { return true; }

    View* view() const { return view_.get(); }
    Document* document() const { return document_; }
    Application& app() const { return *app_; }
    int templateId() const { return templateId_; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    bool maximized() const { return maximized_; }
    void setMaximized(bool maximized) { maximized_ = maximized; }

private:
    friend class Application;
    Application* app_ = nullptr;
    Document* document_ = nullptr;
    std::unique_ptr<View> view_;
    int templateId_ = 0;
    std::string title_;
    bool maximized_ = false;
};

class MainFrame : public CommandTarget {
public:
    MainFrame();
    ~MainFrame() override;
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    // Window creation steps a program may override: the rectangle before the window exists, then the bars.
    // onCreate returns 0, or -1 to fail the creation.
    virtual bool preCreateWindow(Rect& rect);
    virtual int onCreate();
    // Shows the frame; the base shows it as it is.
    virtual void activateFrame() {}

    Application& app() const { return *app_; }
    Host& host() const;
    int resourceId() const { return resourceId_; }

    // Title of the main window.
    void setWindowText(const std::string& text);
    std::string windowText() const;

    // Bars, as onCreate sets them up.
    void setToolbar(int toolbarId) { toolbarId_ = toolbarId; }
    int toolbarId() const { return toolbarId_; }
    void setStatusIndicators(std::vector<std::string> indicators) { indicators_ = std::move(indicators); }
    const std::vector<std::string>& statusIndicators() const { return indicators_; }
    bool toolbarVisible() const { return toolbarVisible_; }
    bool statusBarVisible() const { return statusBarVisible_; }
    const Rect& rect() const { return rect_; }
    bool maximized() const { return maximized_; }
    void setMaximized(bool maximized) { maximized_ = maximized; }

private:
    friend class Application;
    Application* app_ = nullptr;
    int resourceId_ = 0;
    int toolbarId_ = 0;
    std::vector<std::string> indicators_;
    bool toolbarVisible_ = true;
    bool statusBarVisible_ = true;
    bool maximized_ = false;
    Rect rect_;
};

} // namespace platform
