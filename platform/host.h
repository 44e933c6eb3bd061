#pragma once

// Host: every service that a command asks of the desktop. The Qt host shows real windows; the script host
// answers from a queue and records what it was asked (tests and headless runs).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/geometry.h"

namespace platform {

class Dialog;
class View;
class ChildFrame;

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

// Results of message boxes and modal dialogs, with the values the programs compare against.
enum Answer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

enum class Icon { None, Information, Warning, Error, Question };

struct MessageRequest {
    std::string text;
    std::string caption; // empty: the application title is shown
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 0; // 0 first, 1 second, 2 third
};

struct FileDialogRequest {
    enum class Kind { Open, OpenMultiple, Save };
    Kind kind = Kind::Open;
    std::string title;
    std::string filter; // "Text (*.txt)|*.txt|All Files (*.*)|*.*||"
    std::string defaultExtension;
    std::string initialFolder; // empty: the current folder
    std::string initialName;
    bool mustExist = true;
    bool hideReadOnly = true;
};

struct ProcessRequest {
    std::string program; // a path, or a bare name searched on the system's path
    std::vector<std::string> arguments;
    bool wait = false;
    bool shellOpen = false; // open the first argument with the desktop's default application
    std::string workingFolder;
    // Files that receive the program's standard output and error (replaced); empty: this program's own.
    std::string outputFile;
    std::string errorFile;
    // With wait: milliseconds after which the program is ended; 0 waits as long as it runs.
    int timeLimitMs = 0;
};

struct ProcessOutcome {
    bool started = false;
    int exitCode = -1;
    bool timedOut = false; // ended by the time limit
};

// Pixels of a picture, rows top first, three bytes per pixel: red, green, blue.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// What a screen grab did: the file written, or why not.
struct ScreenGrab {
    bool written = false;
    std::string cause;
};

// The last five are the picture view's own: corner awaited (upper left, lower right), normal picture cursor,
// alignment click awaited, profile point awaited.
enum class CursorShape {
    Arrow,
    Wait,
    Cross,
    IBeam,
    Hand,
    SizeAll,
    CornerUpperLeft,
    CornerLowerRight,
    PictureNormal,
    AlignPoint,
    ProfilePoint
};

// What became of a print or a print preview.
struct PrintOutcome {
    enum class Kind { Printed, Cancelled, Failed };
    Kind kind = Kind::Printed;
    std::string cause; // why it failed
};

// Receives the timers started for it.
class TimerTarget {
public:
    virtual ~TimerTarget() = default;
    virtual void onTimer(int id) = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // The application title: the caption of message boxes that name none.
    void setAppTitle(const std::string& title) { appTitle_ = title; }
    const std::string& appTitle() const { return appTitle_; }

    // Message boxes; returns IDOK, IDCANCEL, IDYES or IDNO.
    int messageBox(const std::string& text, const std::string& caption = {}, Buttons buttons = Buttons::Ok,
                   Icon icon = Icon::None, int defaultButton = 0);

    // File dialogs: the chosen paths, none when cancelled. A choice moves the current folder to the
    // folder of the chosen files.
    std::vector<std::string> fileDialog(const FileDialogRequest& request);

    // Runs a dialog until it ends; returns the value given to endDialog (IDOK, IDCANCEL, ...).
    int runModal(Dialog& dialog);

    virtual void beep(int frequency, int milliseconds) = 0;
    virtual void setCursor(CursorShape shape) = 0;
    virtual void setStatusText(const std::string& text) = 0;
    virtual void setMainTitle(const std::string& title) = 0;
    virtual std::string mainTitle() const = 0;

    virtual bool setClipboardText(const std::string& text) = 0;
    virtual std::string clipboardText() const = 0;
    virtual bool setClipboardImage(const PixelView& pixels) = 0;

    virtual Size screenSize() const = 0;
    // Whether a key (VK_SHIFT, VK_CONTROL, ...) is held down now.
    virtual bool isKeyDown(unsigned virtualKey) const = 0;

    virtual ProcessOutcome startProcess(const ProcessRequest& request) = 0;

    // Paints a view over white into a picture of the given size, off the screen: what the view draws, whatever
    // covers or shrinks its window.
    virtual RgbPicture paintOffscreen(View& view, Size size) = 0;
    // Saves the primary screen, or the part of `cut` (screen pixels) that lies on it, as a PNG file, once the
    // paints that are waiting went through.
    virtual ScreenGrab grabScreen(const std::string& path, const std::optional<Rect>& cut) = 0;

    // Printing a view: the print dialog (or the preview window), then the page drawn through View::printPage.
    virtual PrintOutcome print(View& view, bool preview) = 0;
    // The page setup dialog; the printer and page chosen there serve every later print of the program.
    virtual void printerSetup() = 0;

    // Lets up to maxMessages waiting input events through while a command runs; returns how many. While a
    // command pumps, the application refuses other commands and the closing of windows and of the program:
    // only paints, mouse movement, the right button and Space reach the views.
    int pump(int maxMessages);
    bool pumping() const { return pumpDepth_ > 0; }

    virtual void startTimer(TimerTarget& target, int id, int milliseconds) = 0;
    virtual void stopTimer(TimerTarget& target, int id) = 0;
    virtual void stopAllTimers(TimerTarget& target) = 0;

    // Window bookkeeping, told by the framework.
    virtual void invalidate(View& view) = 0;
    // A repaint of a part of the view only, in the view's logical units.
    virtual void invalidate(View& view, const Rect& logical) = 0;
    virtual void frameCreated(ChildFrame& frame) = 0;
    virtual void frameDestroyed(ChildFrame& frame) = 0;
    virtual void frameTitleChanged(ChildFrame& frame) = 0;
    virtual void frameActivated(ChildFrame* frame) = 0;
    // The main frame's menu, bars or title changed and should be shown anew.
    virtual void mainFrameChanged() = 0;
    // Cascade, tile or arrange the child windows (the window menu's command id).
    virtual void arrangeChildren(int command) = 0;
    // The program should end once the running command returns.
    virtual void quit() = 0;

    // The program folder (with a trailing '/') and the current folder that bare file names resolve against.
    void setProgramFolder(const std::string& folder);
    const std::string& programFolder() const { return programFolder_; }
    void setCurrentFolder(const std::string& folder);
    const std::string& currentFolder() const { return currentFolder_; }
    // A bare or relative name is taken from the current folder; backslashes become '/'.
    std::string resolvePath(const std::string& name) const;

protected:
    virtual int showMessage(const MessageRequest& request) = 0;
    virtual std::vector<std::string> showFileDialog(const FileDialogRequest& request) = 0;
    virtual int showModal(Dialog& dialog) = 0;
    // Delivers up to maxMessages waiting input events; returns how many.
    virtual int pumpMessages(int maxMessages) = 0;

private:
    int pumpDepth_ = 0;
    std::string appTitle_;
    std::string programFolder_ = "./";
    std::string currentFolder_ = "./";
};

} // namespace platform
