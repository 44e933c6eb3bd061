#pragma once

// QtHost: the host of a program on the desktop. Message boxes, file dialogs and modal dialogs are Qt dialogs;
// frames, menus and bars live in the main window it is given; timers are Qt timers.

#include <memory>
#include <string>
#include <vector>

#include <Qt>

#include "platform/host.h"

class QPrinter;
class QWidget;

namespace platform {

class AlsaBeeper;
class QtDialog;
class QtMainWindow;

// The Qt cursor that stands for one of ours.
Qt::CursorShape qtCursor(CursorShape shape);

class QtHost : public Host {
public:
    QtHost();
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // The window that shows the frames, menus and bars; null detaches it (the window does so when it goes).
    void setMainWindow(QtMainWindow* window);
    QtMainWindow* mainWindow() const { return mainWindow_; }
    // The window that owns dialogs while there is no main window of the framework (a program whose main
    // window is its own widget).
    void setDialogOwner(QWidget* owner) { dialogOwner_ = owner; }

    // Runs the event loop until the program quits; returns its exit code. When quit was asked for before,
    // returns 0 at once.
    int exec();
    bool quitRequested() const { return quitRequested_; }

    // Whether a key is held down: only Shift, Ctrl and Alt (VK_MENU) can be asked; other keys read as up.
    bool isKeyDown(unsigned virtualKey) const override;

    void beep(int frequency, int milliseconds) override;
    void setCursor(CursorShape shape) override;
    void setStatusText(const std::string& text) override;
    void setMainTitle(const std::string& title) override;
    std::string mainTitle() const override { return mainTitle_; }
    bool setClipboardText(const std::string& text) override;
    std::string clipboardText() const override;
    bool setClipboardImage(const PixelView& pixels) override;
    Size screenSize() const override;
    ProcessOutcome startProcess(const ProcessRequest& request) override;
    RgbPicture paintOffscreen(View& view, Size size) override;
    PrintOutcome print(View& view, bool preview) override;
    void printerSetup() override;
    // The printer and page of every print, as the page setup and the print dialogs leave them.
    QPrinter& printer();
    ScreenGrab grabScreen(const std::string& path, const std::optional<Rect>& cut) override;
    int pumpMessages(int maxMessages) override;
    void startTimer(TimerTarget& target, int id, int milliseconds) override;
    void stopTimer(TimerTarget& target, int id) override;
    void stopAllTimers(TimerTarget& target) override;
    void invalidate(View& view) override;
    void invalidate(View& view, const Rect& logical) override;
    void frameCreated(ChildFrame& frame) override;
    void frameDestroyed(ChildFrame& frame) override;
    void frameTitleChanged(ChildFrame& frame) override;
    void frameActivated(ChildFrame* frame) override;
    void mainFrameChanged() override;
    void arrangeChildren(int command) override;
    void quit() override;

protected:
    int showMessage(const MessageRequest& request) override;
    std::vector<std::string> showFileDialog(const FileDialogRequest& request) override;
    int showModal(Dialog& dialog) override;

private:
    class Timers;
    // The window that a new dialog belongs to: the innermost running dialog, else the main window.
    QWidget* dialogParent() const;
    // A timer may have ended a running dialog; its window closes then.
    void closeEndedDialogs();

    QtMainWindow* mainWindow_ = nullptr;
    QWidget* dialogOwner_ = nullptr;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<AlsaBeeper> beeper_;
    std::unique_ptr<QPrinter> printer_;
    std::vector<QtDialog*> runningDialogs_;
    std::string mainTitle_;
    bool overrideCursor_ = false;
    bool running_ = false;
    bool quitRequested_ = false;
};

} // namespace platform
