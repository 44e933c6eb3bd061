#pragma once

// ScriptHost: a host without a screen. It answers message boxes, file dialogs and modal dialogs from a script
// written in advance, runs scripted input when a command pumps messages, and records everything it was asked,
// so that tests (and headless runs) can drive commands and check what they did. An unexpected question and an
// answer left unused are failures, reported through the failure handler.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/host.h"
#include "platform/recording_canvas.h"

namespace platform {

// One step of the user inside a scripted dialog.
struct DialogStep {
    enum class Kind { SetText, Click, Leave, Select, Timer, Run, ClickAt };
    Kind kind = Kind::Click;
    int id = 0;
    std::string text;
    int index = 0;
    std::function<void(Dialog&)> action;
    Point point; // ClickAt: in the drawing area's pixels

    static DialogStep setText(int id, std::string text) { return {Kind::SetText, id, std::move(text), 0, {}, {}}; }
    static DialogStep click(int id) { return {Kind::Click, id, {}, 0, {}, {}}; }
    static DialogStep ok() { return click(IDOK); }
    static DialogStep cancel() { return click(IDCANCEL); }
    static DialogStep leave(int id) { return {Kind::Leave, id, {}, 0, {}, {}}; }
    static DialogStep select(int id, int index) { return {Kind::Select, id, {}, index, {}, {}}; }
    static DialogStep timer(int id) { return {Kind::Timer, id, {}, 0, {}, {}}; }
    static DialogStep run(std::function<void(Dialog&)> action) { return {Kind::Run, 0, {}, 0, std::move(action), {}}; }
    static DialogStep clickAt(int id, Point point) { return {Kind::ClickAt, id, {}, 0, {}, point}; }
};

class ScriptHost : public Host {
public:
    struct MessageRecord {
        std::string text;
        std::string caption;
        Buttons buttons = Buttons::Ok;
        int answer = IDOK;
    };
    struct Beep {
        int frequency = 0;
        int milliseconds = 0;
        friend bool operator==(const Beep&, const Beep&) = default;
    };

    ScriptHost();
    ~ScriptHost() override;

    // ---- the script, consumed in order ----
    // The next message box must contain this text (and this caption, when one is given); it gets the answer.
    ScriptHost& answerMessage(const std::string& textContains, int answer = IDOK);
    ScriptHost& answerMessage(const std::string& textContains, const std::string& captionContains, int answer);
    // The next file dialog returns these paths; none means cancelled.
    ScriptHost& answerFileDialog(std::vector<std::string> paths);
    // The next modal dialog must have this id; the steps run in order and must end it.
    ScriptHost& answerDialog(int dialogId, std::vector<DialogStep> steps);
    // The next print or print preview ends so; a printed one draws its page on a recording canvas.
    ScriptHost& answerPrint(PrintOutcome outcome);
    // At the n-th call of pump (counted from 1), the action runs as waiting input.
    ScriptHost& atPump(int n, std::function<void()> action);
    // Outcome of starting a program whose name contains this text (default: started, exit code 0).
    ScriptHost& processOutcome(const std::string& programContains, ProcessOutcome outcome);
    // The picture that off-screen paints give (default: white of the size asked for), and the outcome of screen
    // grabs (default: written, no file made).
    ScriptHost& offscreenPicture(RgbPicture picture);
    ScriptHost& screenGrabOutcome(ScreenGrab outcome);
    // Programs whose name contains this text are really started (and recorded), not answered.
    ScriptHost& runProcessesReally(const std::string& programContains);
    // Questions that nobody scripted are answered with the safe default instead of failing.
    void allowUnscripted(bool allow) { allowUnscripted_ = allow; }

    void setKeyDown(unsigned virtualKey, bool down);
    void setScreenSize(Size size) { screen_ = size; }
    // Runs a timer's event now, as if it elapsed; false when that timer is not running.
    bool fireTimer(TimerTarget& target, int id);

    // ---- records ----
    const std::vector<MessageRecord>& messages() const { return messages_; }
    const std::vector<Beep>& beeps() const { return beeps_; }
    const std::vector<ProcessRequest>& processes() const { return processes_; }
    struct GrabRecord {
        std::string path;
        std::optional<Rect> cut;
    };
    const std::vector<Size>& offscreenPaints() const { return offscreenPaints_; }
    const std::vector<GrabRecord>& screenGrabs() const { return screenGrabs_; }
    const std::vector<FileDialogRequest>& fileDialogs() const { return fileDialogs_; }
    const std::vector<int>& dialogsRun() const { return dialogsRun_; }
    const std::vector<std::string>& mainTitles() const { return mainTitles_; }
    const std::vector<std::string>& statusTexts() const { return statusTexts_; }
    const std::vector<CursorShape>& cursors() const { return cursors_; }
    // Every paint of a drawing area of a scripted dialog: each area once when the dialog opens, and again after
    // each step that asked for it while the dialog stays open.
    struct AreaPaint {
        int dialogId = 0;
        int controlId = 0;
        std::unique_ptr<RecordingCanvas> canvas;
    };
    const std::vector<AreaPaint>& areaPaints() const { return areaPaints_; }
    // The last paint of that area, or nullptr.
    const RecordingCanvas* lastAreaPaint(int dialogId, int controlId) const;
    // Requests to repaint a whole view; the parts asked for, in logical units, are kept apart.
    int repaintCount(const View& view) const;
    int repaintCount() const { return repaints_; }
    struct PartRepaint {
        const View* view = nullptr;
        Rect logical;
    };
    const std::vector<PartRepaint>& partRepaints() const { return partRepaints_; }
    int pumpCount() const { return pumps_; }
    // Every print and print preview asked for, with the page drawn when it was printed.
    struct PrintJob {
        bool preview = false;
        std::unique_ptr<RecordingCanvas> page; // null unless printed
    };
    const std::vector<PrintJob>& printJobs() const { return printJobs_; }
    int printerSetups() const { return printerSetups_; }
    const std::vector<const ChildFrame*>& framesCreated() const { return framesCreated_; }
    int framesOpen() const { return framesOpen_; }
    bool timerRunning(const TimerTarget& target, int id) const;
    bool quitRequested() const { return quit_; }
    // Forgets the messages, beeps, processes, dialogs, area paints, titles, status texts, cursors and repainted
    // parts recorded so far (not the counts of whole repaints), so that a long run of commands keeps its memory flat.
    void clearRecords();

    // ---- checking ----
    // Reports every scripted answer that was not used.
    void verifyDone();
    void setFailureHandler(std::function<void(const std::string&)> handler) { onFailure_ = std::move(handler); }
    const std::vector<std::string>& failures() const { return failures_; }

    // ---- Host ----
    void beep(int frequency, int milliseconds) override;
    void setCursor(CursorShape shape) override;
    void setStatusText(const std::string& text) override;
    void setMainTitle(const std::string& title) override;
    std::string mainTitle() const override;
    bool setClipboardText(const std::string& text) override;
    std::string clipboardText() const override;
    bool setClipboardImage(const PixelView& pixels) override;
    Size screenSize() const override { return screen_; }
    bool isKeyDown(unsigned virtualKey) const override;
    ProcessOutcome startProcess(const ProcessRequest& request) override;
    RgbPicture paintOffscreen(View& view, Size size) override;
    PrintOutcome print(View& view, bool preview) override;
    void printerSetup() override { ++printerSetups_; }
    ScreenGrab grabScreen(const std::string& path, const std::optional<Rect>& cut) override;
    void startTimer(TimerTarget& target, int id, int milliseconds) override;
    void stopTimer(TimerTarget& target, int id) override;
    void stopAllTimers(TimerTarget& target) override;
    void invalidate(View& view) override;
    void invalidate(View& view, const Rect& logical) override;
    void frameCreated(ChildFrame& frame) override;
    void frameDestroyed(ChildFrame& frame) override;
    void frameTitleChanged(ChildFrame&) override {}
    void frameActivated(ChildFrame*) override {}
    void mainFrameChanged() override {}
    void arrangeChildren(int) override {}
    void quit() override { quit_ = true; }

    // The clipboard image, as set last (width, height, format only).
    const PixelView& clipboardImage() const { return clipboardImage_; }

protected:
    int showMessage(const MessageRequest& request) override;
    std::vector<std::string> showFileDialog(const FileDialogRequest& request) override;
    int showModal(Dialog& dialog) override;
    int pumpMessages(int maxMessages) override;

private:
    struct MessageAnswer {
        std::string text;
        std::string caption;
        int answer;
    };
    struct DialogAnswer {
        int id;
        std::vector<DialogStep> steps;
    };
    void fail(const std::string& message);
    void paintArea(Dialog& dialog, int id);

    std::deque<MessageAnswer> messageAnswers_;
    std::deque<std::vector<std::string>> fileAnswers_;
    std::deque<DialogAnswer> dialogAnswers_;
    std::deque<PrintOutcome> printAnswers_;
    std::vector<PrintJob> printJobs_;
    int printerSetups_ = 0;
    std::multimap<int, std::function<void()>> pumpActions_;
    std::vector<std::pair<std::string, ProcessOutcome>> processOutcomes_;
    std::vector<std::string> realPrograms_;
    bool allowUnscripted_ = false;

    std::vector<MessageRecord> messages_;
    std::vector<Beep> beeps_;
    std::vector<ProcessRequest> processes_;
    std::optional<RgbPicture> offscreenPicture_;
    ScreenGrab grabOutcome_{true, {}};
    std::vector<Size> offscreenPaints_;
    std::vector<GrabRecord> screenGrabs_;
    std::vector<FileDialogRequest> fileDialogs_;
    std::vector<int> dialogsRun_;
    std::vector<AreaPaint> areaPaints_;
    std::vector<std::string> mainTitles_;
    std::vector<std::string> statusTexts_;
    std::vector<CursorShape> cursors_;
    std::map<const View*, int> viewRepaints_;
    std::vector<PartRepaint> partRepaints_;
    int repaints_ = 0;
    int pumps_ = 0;
    std::vector<const ChildFrame*> framesCreated_;
    int framesOpen_ = 0;
    std::set<std::pair<const TimerTarget*, int>> timers_;
    std::set<unsigned> keysDown_;
    std::string clipboardText_;
    PixelView clipboardImage_;
    Size screen_{1920, 1080};
    bool quit_ = false;

    std::function<void(const std::string&)> onFailure_;
    std::vector<std::string> failures_;
};

} // namespace platform
