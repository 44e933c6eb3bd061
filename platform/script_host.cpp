/*
 * Answers the host's questions from queues filled by the answer calls, and records every request
 * in vectors that tests read back. Each show call compares or takes the front entry of its own
 * queue, so answers must be scripted in the order the questions come. A question that does not
 * match the front entry gets the safe default and, unless unscripted questions are allowed, is
 * reported through fail. Modal dialogs are driven step by step, and their drawing areas are
 * repainted onto fresh recording canvases. verifyDone reports what was never used and empties the
 * script; clearRecords empties the records but not the script or the counters.
 */
#include "platform/script_host.h"

#include <algorithm>
#include <cstdio>

#include "platform/process.h"
#include "platform/view.h"

namespace platform {

namespace {

// The answer a careful user gives to a question nobody expected: the one that changes least.
int safeAnswer(Buttons buttons) {
    // Ok has only one choice; YesNo has no Cancel, so it gets No; OkCancel and YesNoCancel get
    // Cancel.
    switch (buttons) {
        case Buttons::Ok: return IDOK;
        case Buttons::YesNo: return IDNO;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel: return IDCANCEL;
    }
    // Reached only for a value outside the four enumerators the switch covers.
    return IDOK;
}

// An empty part is found at position 0, so an empty scripted text or caption matches any message.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

ScriptHost::ScriptHost() { setAppTitle("Script"); }

ScriptHost::~ScriptHost() = default;

// Every failure is kept in failures_ whether or not a handler is set; a handler, when given,
// replaces the stderr line, so a test can turn failures into assertions.
void ScriptHost::fail(const std::string& message) {
    failures_.push_back(message);
    if (onFailure_)
        onFailure_(message);
    else
        std::fprintf(stderr, "ScriptHost: %s\n", message.c_str());
}

// This form stores an empty caption, which matches any caption.
ScriptHost& ScriptHost::answerMessage(const std::string& textContains, int answer) {
    messageAnswers_.push_back({textContains, {}, answer});
    return *this;
}

ScriptHost& ScriptHost::answerMessage(const std::string& textContains, const std::string& captionContains, int answer) {
    messageAnswers_.push_back({textContains, captionContains, answer});
    return *this;
}

ScriptHost& ScriptHost::answerFileDialog(std::vector<std::string> paths) {
    fileAnswers_.push_back(std::move(paths));
    return *this;
}

ScriptHost& ScriptHost::answerDialog(int dialogId, std::vector<DialogStep> steps) {
    dialogAnswers_.push_back({dialogId, std::move(steps)});
    return *this;
}

ScriptHost& ScriptHost::answerPrint(PrintOutcome outcome) {
    printAnswers_.push_back(std::move(outcome));
    return *this;
}

// The outcome defaults to Cancelled, which is what an unscripted print gets. The job is recorded
// in every case, with a page only when the outcome is Printed.
PrintOutcome ScriptHost::print(View& view, bool preview) {
    PrintJob job;
    job.preview = preview;
    PrintOutcome outcome{PrintOutcome::Kind::Cancelled, {}};
    if (printAnswers_.empty()) {
        if (!allowUnscripted_) fail(preview ? "unexpected print preview" : "unexpected print");
    } else {
        outcome = std::move(printAnswers_.front());
        printAnswers_.pop_front();
    }
    if (outcome.kind == PrintOutcome::Kind::Printed) {
        job.page = std::make_unique<RecordingCanvas>();
        // The view draws its page once, onto a fresh recording canvas owned by the job, so tests
        // can read it through printJobs.
        view.printPage(*job.page);
    }
    printJobs_.push_back(std::move(job));
    return outcome;
}

// Several actions may share one pump number; the multimap keeps them in the order they were added,
// and pumpMessages runs them in that order.
ScriptHost& ScriptHost::atPump(int n, std::function<void()> action) {
    pumpActions_.emplace(n, std::move(action));
    return *this;
}

ScriptHost& ScriptHost::processOutcome(const std::string& programContains, ProcessOutcome outcome) {
    processOutcomes_.emplace_back(programContains, outcome);
    return *this;
}

// startProcess checks these before the processOutcome entries, so a program that matches both is
// really started.
ScriptHost& ScriptHost::runProcessesReally(const std::string& programContains) {
    realPrograms_.push_back(programContains);
    return *this;
}

void ScriptHost::setKeyDown(unsigned virtualKey, bool down) {
    if (down)
        keysDown_.insert(virtualKey);
    else
        keysDown_.erase(virtualKey);
}

// Only a timer started through startTimer and not stopped since will fire; the event runs at once
// in the target, with no delay.
bool ScriptHost::fireTimer(TimerTarget& target, int id) {
    if (!timerRunning(target, id)) return false;
    target.onTimer(id);
    return true;
}

// A view that was never invalidated reads 0; only whole-view invalidations are counted here.
int ScriptHost::repaintCount(const View& view) const {
    auto it = viewRepaints_.find(&view);
    return it == viewRepaints_.end() ? 0 : it->second;
}

bool ScriptHost::timerRunning(const TimerTarget& target, int id) const { return timers_.count({&target, id}) > 0; }

// The scripted answers, timers, counters, clipboard, frames and failures are left as they are.
void ScriptHost::clearRecords() {
    messages_.clear();
    beeps_.clear();
    processes_.clear();
    offscreenPaints_.clear();
    screenGrabs_.clear();
    fileDialogs_.clear();
    dialogsRun_.clear();
    areaPaints_.clear();
    mainTitles_.clear();
    statusTexts_.clear();
    cursors_.clear();
    partRepaints_.clear();
    printJobs_.clear();
}

// Each leftover answer is one failure. A pump action counts as undelivered only when its pump
// number has not been reached yet, so an action scheduled for a pump that has already passed is
// dropped here without a failure. Everything scripted is then forgotten, so the host can be
// scripted afresh.
void ScriptHost::verifyDone() {
    for (const MessageAnswer& a : messageAnswers_) fail("scripted message box never came: \"" + a.text + "\"");
    for (std::size_t i = 0; i < fileAnswers_.size(); ++i) fail("scripted file dialog never came");
    for (std::size_t i = 0; i < printAnswers_.size(); ++i) fail("scripted print never came");
    for (const DialogAnswer& a : dialogAnswers_) fail("scripted dialog never came: " + std::to_string(a.id));
    for (const auto& [n, action] : pumpActions_)
        if (n > pumps_) fail("scripted input at pump " + std::to_string(n) + " never delivered");
    messageAnswers_.clear();
    fileAnswers_.clear();
    dialogAnswers_.clear();
    printAnswers_.clear();
    pumpActions_.clear();
}

// Only the front answer is compared. A box that does not match it leaves the answer queued for a
// later box and gets the safe answer; for example, an unscripted YesNoCancel box returns IDCANCEL.
int ScriptHost::showMessage(const MessageRequest& request) {
    int answer = safeAnswer(request.buttons);
    bool matched = false;
    if (!messageAnswers_.empty()) {
        const MessageAnswer& next = messageAnswers_.front();
        if (contains(request.text, next.text) && contains(request.caption, next.caption)) {
            answer = next.answer;
            matched = true;
            messageAnswers_.pop_front();
        }
    }
    if (!matched && !allowUnscripted_) {
        std::string expected =
            messageAnswers_.empty() ? std::string("none") : "\"" + messageAnswers_.front().text + "\"";
        fail("unexpected message box \"" + request.text + "\" (caption \"" + request.caption + "\"); expected " +
             expected);
    }
    // The record holds the answer actually returned, whether scripted or safe.
    messages_.push_back({request.text, request.caption, request.buttons, answer});
    return answer;
}

// The request is recorded before anything else, so a cancelled or unexpected dialog still shows in
// fileDialogs; the caller sees an empty list as a cancel.
std::vector<std::string> ScriptHost::showFileDialog(const FileDialogRequest& request) {
    fileDialogs_.push_back(request);
    if (fileAnswers_.empty()) {
        if (!allowUnscripted_) fail("unexpected file dialog \"" + request.title + "\" (" + request.filter + ")");
        return {};
    }
    std::vector<std::string> paths = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return paths;
}

int ScriptHost::showModal(Dialog& dialog) {
    // The id is recorded first, so unexpected dialogs appear in dialogsRun too.
    dialogsRun_.push_back(dialog.id());
    // A dialog whose id differs from the front answer is not run from the script. The answer stays
    // queued, and the dialog is cancelled through its own onCancel; endDialog(IDCANCEL) is called
    // only when onCancel did not end it.
    if (dialogAnswers_.empty() || dialogAnswers_.front().id != dialog.id()) {
        if (!allowUnscripted_)
            fail("unexpected dialog " + std::to_string(dialog.id()) + " \"" + dialog.windowText() + "\"");
        dialog.onCancel();
        if (!dialog.ended()) dialog.endDialog(IDCANCEL);
        return dialog.result();
    }
    // The steps are moved out and the answer removed before any step runs, so a step that opens
    // another modal dialog meets the next scripted answer, not this one.
    std::vector<DialogStep> steps = std::move(dialogAnswers_.front().steps);
    dialogAnswers_.pop_front();
    // The dialog shows itself: every drawing area is painted, and again whenever a step asks for it.
    std::vector<int> areas, dirty;
    for (const ControlState& c : dialog.controls())
        if (c.def.kind == ControlKind::DrawingArea) areas.push_back(c.def.id);
    for (int id : areas) paintArea(dialog, id);
    // The observer is told of every control that asks for a repaint. It keeps drawing areas only,
    // each once, in the order first asked; for example, requests for 5, 7, 5 leave dirty as 5, 7.
    dialog.setObserver([&](int id) {
        if (std::find(areas.begin(), areas.end(), id) != areas.end() &&
            std::find(dirty.begin(), dirty.end(), id) == dirty.end())
            dirty.push_back(id);
    });
    for (const DialogStep& step : steps) {
        if (dialog.ended()) {
            fail("dialog " + std::to_string(dialog.id()) + " closed before all its scripted steps ran");
            break;
        }
        switch (step.kind) {
            case DialogStep::Kind::SetText:
                if (!dialog.control(step.id)) fail("dialog has no control " + std::to_string(step.id));
                dialog.userSetText(step.id, step.text);
                break;
            case DialogStep::Kind::Click:
                // IDOK and IDCANCEL may be clicked even when the dialog has no such control; in
                // that case the dialog's onOk or onCancel is called directly.
                if (!dialog.control(step.id) && step.id != IDOK && step.id != IDCANCEL)
                    fail("dialog has no control " + std::to_string(step.id));
                if (step.id == IDCANCEL && !dialog.control(IDCANCEL))
                    dialog.onCancel();
                else if (step.id == IDOK && !dialog.control(IDOK))
                    dialog.onOk();
                else
                    dialog.userClick(step.id);
                break;
            case DialogStep::Kind::Leave: dialog.userLeave(step.id); break;
            case DialogStep::Kind::Select: dialog.userSelect(step.id, step.index); break;
            case DialogStep::Kind::Timer: dialog.onTimer(step.id); break;
            case DialogStep::Kind::Run: step.action(dialog); break;
            case DialogStep::Kind::ClickAt:
                if (!dialog.control(step.id)) fail("dialog has no control " + std::to_string(step.id));
                dialog.userClickAt(step.id, step.point);
                break;
        }
        // Areas are repainted only while the dialog is open; dirty is cleared either way, so
        // requests never carry over to the next step.
        if (!dialog.ended())
            for (int id : dirty) paintArea(dialog, id);
        dirty.clear();
    }
    // The observer captures this function's locals by reference, so it is removed before they go
    // out of scope.
    dialog.setObserver({});
    // A script that leaves the dialog open is a failure, and the dialog is ended with IDCANCEL so
    // the caller still gets a result.
    if (!dialog.ended()) {
        fail("dialog " + std::to_string(dialog.id()) + " still open after its scripted steps");
        dialog.endDialog(IDCANCEL);
    }
    return dialog.result();
}

// A hidden area is not painted and leaves no record. Each paint gets its own canvas, so earlier
// paints stay readable.
void ScriptHost::paintArea(Dialog& dialog, int id) {
    if (!dialog.isVisible(id)) return;
    auto canvas = std::make_unique<RecordingCanvas>();
    dialog.onPaint(id, *canvas);
    areaPaints_.push_back({dialog.id(), id, std::move(canvas)});
}

// Searches from the newest record backwards, so the first match is the latest paint.
const RecordingCanvas* ScriptHost::lastAreaPaint(int dialogId, int controlId) const {
    for (auto it = areaPaints_.rbegin(); it != areaPaints_.rend(); ++it)
        if (it->dialogId == dialogId && it->controlId == controlId) return it->canvas.get();
    return nullptr;
}

ScriptHost& ScriptHost::offscreenPicture(RgbPicture picture) {
    offscreenPicture_ = std::move(picture);
    return *this;
}

ScriptHost& ScriptHost::screenGrabOutcome(ScreenGrab outcome) {
    grabOutcome_ = std::move(outcome);
    return *this;
}

// With no picture scripted, the result is white: 3 bytes of 255 per pixel, so a size of 4 x 2
// gives 24 bytes. A negative width or height counts as 0 bytes.
RgbPicture ScriptHost::paintOffscreen(View&, Size size) {
    offscreenPaints_.push_back(size);
    if (offscreenPicture_) return *offscreenPicture_;
    RgbPicture white{size.cx, size.cy, {}};
    white.rgb.assign(
        static_cast<std::size_t>(std::max(size.cx, 0)) * static_cast<std::size_t>(std::max(size.cy, 0)) * 3, 255);
    return white;
}

// Every grab returns the same scripted outcome; only the path and the cut are recorded.
ScreenGrab ScriptHost::grabScreen(const std::string& path, const std::optional<Rect>& cut) {
    screenGrabs_.push_back({path, cut});
    return grabOutcome_;
}

void ScriptHost::beep(int frequency, int milliseconds) { beeps_.push_back({frequency, milliseconds}); }

void ScriptHost::setCursor(CursorShape shape) { cursors_.push_back(shape); }

void ScriptHost::setStatusText(const std::string& text) { statusTexts_.push_back(text); }

void ScriptHost::setMainTitle(const std::string& title) { mainTitles_.push_back(title); }

// The latest title set, or empty before any has been set.
std::string ScriptHost::mainTitle() const { return mainTitles_.empty() ? std::string() : mainTitles_.back(); }

bool ScriptHost::setClipboardText(const std::string& text) {
    clipboardText_ = text;
    return true;
}

std::string ScriptHost::clipboardText() const { return clipboardText_; }

// Only the dimensions and format are kept; with data nulled, the host holds no pointer into a
// buffer that the caller may free.
bool ScriptHost::setClipboardImage(const PixelView& pixels) {
    clipboardImage_ = pixels;
    clipboardImage_.data = nullptr; // the pixels belong to the caller
    return true;
}

bool ScriptHost::isKeyDown(unsigned virtualKey) const { return keysDown_.count(virtualKey) > 0; }

// Every request is recorded first. Real programs take precedence over scripted outcomes. Among
// scripted outcomes, the first added whose text occurs in the program name wins. An unmatched
// program reports started with exit code 0.
ProcessOutcome ScriptHost::startProcess(const ProcessRequest& request) {
    processes_.push_back(request);
    for (const std::string& part : realPrograms_)
        if (contains(request.program, part)) {
            // The real start gets the request's arguments, wait flag, working folder, output and
            // error files and time limit; its result is turned into an outcome.
            const ProcessResult result =
                platform::startProcess(request.program, request.arguments, request.wait, request.workingFolder,
                                       {request.outputFile, request.errorFile, request.timeLimitMs});
            return {result.started, result.exitCode, result.timedOut};
        }
    for (const auto& [part, outcome] : processOutcomes_)
        if (contains(request.program, part)) return outcome;
    return {true, 0};
}

// Each call counts as one pump, whether or not actions are due. The actions due at this count are
// moved out and erased before any of them runs, so an action that pumps again or adds actions does
// not meet this pump's entries. At most maxMessages actions run and the rest of this pump's
// actions are discarded; for example, two actions at pump 3 with maxMessages 1 run only the first.
int ScriptHost::pumpMessages(int maxMessages) {
    ++pumps_;
    int delivered = 0;
    auto [first, last] = pumpActions_.equal_range(pumps_);
    std::vector<std::function<void()>> due;
    for (auto it = first; it != last; ++it) due.push_back(std::move(it->second));
    pumpActions_.erase(first, last);
    for (auto& action : due) {
        if (delivered >= maxMessages) break;
        action();
        ++delivered;
    }
    return delivered;
}

// The interval is ignored, because timers fire only through fireTimer. Starting a timer that is
// already running still leaves one entry.
void ScriptHost::startTimer(TimerTarget& target, int id, int) { timers_.insert({&target, id}); }

void ScriptHost::stopTimer(TimerTarget& target, int id) { timers_.erase({&target, id}); }

// Removes every timer of this target, whatever its id.
void ScriptHost::stopAllTimers(TimerTarget& target) {
    std::erase_if(timers_, [&](const auto& timer) { return timer.first == &target; });
}

// A whole-view invalidation counts towards both the total and the view's own count; a partial one,
// in the overload below, is only recorded.
void ScriptHost::invalidate(View& view) {
    ++repaints_;
    ++viewRepaints_[&view];
}

void ScriptHost::invalidate(View& view, const Rect& logical) { partRepaints_.push_back({&view, logical}); }

// framesCreated keeps every frame ever created, while framesOpen goes down again when a frame is
// destroyed.
void ScriptHost::frameCreated(ChildFrame& frame) {
    framesCreated_.push_back(&frame);
    ++framesOpen_;
}

void ScriptHost::frameDestroyed(ChildFrame&) { --framesOpen_; }

} // namespace platform
