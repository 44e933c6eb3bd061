/*
 * Provides the framework's host services on Qt: message boxes, file and modal dialogs, timers, the
 * cursor, the clipboard, screen grabs, offscreen painting, processes, printing and the main
 * window's frames. Running modal dialogs form a stack in runningDialogs_, whose top becomes the
 * parent of any further box or dialog. Every timer event ends with closeEndedDialogs, so a dialog
 * ended by a timer closes. Calls that concern windows are forwarded to the main window and do
 * nothing until setMainWindow has given one. exec and quit share quitRequested_, so that a quit
 * asked for before the loop starts makes exec return at once.
 */
#include "platform/qt/qt_host.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScreen>
#include <QTimerEvent>
#include <algorithm>
#include <map>
#include <utility>

#include "platform/files.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/qt/alsa_beeper.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_pixels.h"
#include "platform/qt/qt_print.h"
#include "platform/view.h"

namespace platform {

namespace {

// Windows does not run timers faster than every 10 ms.
constexpr int kShortestTimer = 10;

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
        case Icon::None: return QMessageBox::NoIcon;
        case Icon::Information: return QMessageBox::Information;
        case Icon::Warning: return QMessageBox::Warning;
        case Icon::Error: return QMessageBox::Critical;
        case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The buttons of a set, in the order that the default button's index counts.
std::vector<QMessageBox::StandardButton> buttonsOf(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok: return {QMessageBox::Ok};
        case Buttons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
        case Buttons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
        case Buttons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

// A code that is not one of the four standard buttons means the box was closed without a button.
int answerOf(int button, Buttons buttons) {
    switch (button) {
        case QMessageBox::Ok: return IDOK;
        case QMessageBox::Cancel: return IDCANCEL;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        default: break;
    }
    // Closed without a button: the way out that the set offers.
    switch (buttons) {
        // For example, YesNo gives IDNO, while OkCancel and YesNoCancel give IDCANCEL.
        case Buttons::Ok: return IDOK;
        case Buttons::YesNo: return IDNO;
        default: return IDCANCEL;
    }
}

} // namespace

Qt::CursorShape qtCursor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Arrow: return Qt::ArrowCursor;
        case CursorShape::Wait: return Qt::WaitCursor;
        case CursorShape::Cross: return Qt::CrossCursor;
        case CursorShape::IBeam: return Qt::IBeamCursor;
        case CursorShape::Hand: return Qt::PointingHandCursor;
        case CursorShape::SizeAll: return Qt::SizeAllCursor;
        // Several shapes share one Qt cursor: both corners map to the diagonal resize cursor, and
        // PictureNormal maps to the cross.
        case CursorShape::CornerUpperLeft: return Qt::SizeFDiagCursor;
        case CursorShape::CornerLowerRight: return Qt::SizeFDiagCursor;
        case CursorShape::PictureNormal: return Qt::CrossCursor;
        case CursorShape::AlignPoint: return Qt::PointingHandCursor;
        case CursorShape::ProfilePoint: return Qt::UpArrowCursor;
    }
    return Qt::ArrowCursor;
}

// One Qt timer per (target, id). Qt timers may be killed and started from inside their own event, which
// a dialog or view does when it stops or restarts its timer in onTimer.
class QtHost::Timers : public QObject {
public:
    explicit Timers(QtHost& host) : host_(host) {}

    // Restarting the same (target, id) first stops the old timer, so each key holds at most one Qt
    // timer. Intervals under 10 ms are raised to 10, so 0 runs every 10 ms.
    void start(TimerTarget& target, int id, int milliseconds) {
        stop(target, id);
        const int qtId = QObject::startTimer(std::max(milliseconds, kShortestTimer));
        // QObject::startTimer returns 0 when Qt could not start a timer; nothing is recorded then.
        if (qtId == 0) return;
        // The two maps are kept in step: byKey_ finds the Qt id to kill, and byQtId_ finds the
        // target when the event arrives.
        byKey_[{&target, id}] = qtId;
        byQtId_[qtId] = {&target, id};
    }

    void stop(TimerTarget& target, int id) {
        auto it = byKey_.find({&target, id});
        if (it == byKey_.end()) return;
        killTimer(it->second);
        byQtId_.erase(it->second);
        byKey_.erase(it);
    }

    void stopAll(TimerTarget& target) {
        // Ids are collected first because stop erases entries from byKey_ while this loop would
        // still be walking it.
        std::vector<int> ids;
        for (const auto& [key, qtId] : byKey_)
            if (key.first == &target) ids.push_back(key.second);
        for (int id : ids) stop(target, id);
    }

protected:
    void timerEvent(QTimerEvent* event) override {
        auto it = byQtId_.find(event->timerId());
        // An event for a Qt id that is no longer in the map, because it was killed since, is
        // ignored.
        if (it == byQtId_.end()) return;
        // The pair is copied out before onTimer runs, because onTimer may stop or restart this
        // timer and erase the entry it came from.
        const auto [target, id] = it->second;
        target->onTimer(id);
        // After any timer, modal dialogs that the handler ended are closed.
        host_.closeEndedDialogs();
    }

private:
    QtHost& host_;
    std::map<std::pair<TimerTarget*, int>, int> byKey_;
    std::map<int, std::pair<TimerTarget*, int>> byQtId_;
};

// Relative names resolve against the folder the program was started in, named in full, so that paths the
// programs show (in boxes, titles, reports) are whole paths and do not pile up "./" when resolved again.
QtHost::QtHost() : timers_(std::make_unique<Timers>(*this)) { setCurrentFolder(QDir::currentPath().toStdString()); }

QtHost::~QtHost() {
    // Pops the override cursor that setCursor left, so it does not outlive the host.
    if (overrideCursor_) QApplication::restoreOverrideCursor();
}

void QtHost::setMainWindow(QtMainWindow* window) {
    mainWindow_ = window;
    // Applies a title that was set before the window existed.
    if (mainWindow_) mainWindow_->setWindowTitle(QString::fromStdString(mainTitle_));
}

int QtHost::exec() {
    // quit only calls QCoreApplication::quit while the loop runs, so a quit asked for earlier is
    // kept in quitRequested_ and returns 0 here without entering the loop.
    if (quitRequested_) return 0;
    running_ = true;
    const int code = QApplication::exec();
    running_ = false;
    return code;
}

void QtHost::quit() {
    quitRequested_ = true;
    if (running_) QCoreApplication::quit();
}

QWidget* QtHost::dialogParent() const {
    // The innermost running modal dialog comes first, then the main window, then dialogOwner_.
    if (!runningDialogs_.empty()) return runningDialogs_.back();
    if (mainWindow_) return mainWindow_;
    return dialogOwner_;
}

int QtHost::showMessage(const MessageRequest& request) {
    const std::vector<QMessageBox::StandardButton> order = buttonsOf(request.buttons);
    QMessageBox::StandardButtons set;
    for (QMessageBox::StandardButton button : order) set |= button;
    const std::string& caption = request.caption.empty() ? appTitle() : request.caption;
    QMessageBox box(qtIcon(request.icon), QString::fromStdString(caption), QString::fromStdString(request.text), set,
                    dialogParent());
    box.setTextFormat(Qt::PlainText);
    fitCaption(box, QString::fromStdString(caption));
    // A negative index counts as 0, and an index past the set is clamped to its last button:
    // defaultButton 5 on YesNo gives No.
    const std::size_t index = static_cast<std::size_t>(std::max(0, request.defaultButton));
    box.setDefaultButton(order[std::min(index, order.size() - 1)]);
    return answerOf(box.exec(), request.buttons);
}

std::vector<std::string> QtHost::showFileDialog(const FileDialogRequest& request) {
    return runFileDialog(request, currentFolder(), dialogParent());
}

int QtHost::showModal(Dialog& dialog) {
    QtDialog window(dialog, dialogParent());
    // The window lives on this stack frame. It is on runningDialogs_ only while run is active and
    // is popped before it is destroyed.
    runningDialogs_.push_back(&window);
    const int result = window.run();
    runningDialogs_.pop_back();
    return result;
}

void QtHost::closeEndedDialogs() {
    // Checks every running dialog, not only the innermost one, because a timer may end an outer
    // dialog.
    for (QtDialog* dialog : runningDialogs_) dialog->closeIfEnded();
}

// Played through the sound card without waiting; the first beep starts the player.
void QtHost::beep(int frequency, int milliseconds) {
    if (!beeper_) beeper_ = std::make_unique<AlsaBeeper>();
    beeper_->play(frequency, milliseconds);
}

// Shapes other than the arrow stay until the arrow is asked for again, as an application cursor.
void QtHost::setCursor(CursorShape shape) {
    // The arrow pops the one override cursor this host pushed. Other shapes replace a pushed one
    // with changeOverrideCursor rather than pushing again, so at most one of this host's cursors
    // is ever on Qt's override stack.
    if (shape == CursorShape::Arrow) {
        if (overrideCursor_) QApplication::restoreOverrideCursor();
        overrideCursor_ = false;
        return;
    }
    const QCursor cursor(qtCursor(shape));
    if (overrideCursor_)
        QApplication::changeOverrideCursor(cursor);
    else
        QApplication::setOverrideCursor(cursor);
    overrideCursor_ = true;
}

void QtHost::setStatusText(const std::string& text) {
    if (mainWindow_) mainWindow_->setMessage(text);
}

void QtHost::setMainTitle(const std::string& title) {
    mainTitle_ = title;
    if (mainWindow_) mainWindow_->setWindowTitle(QString::fromStdString(title));
}

bool QtHost::setClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setText(QString::fromStdString(text));
    return true;
}

std::string QtHost::clipboardText() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text().toStdString() : std::string();
}

bool QtHost::setClipboardImage(const PixelView& pixels) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QImage image = copyPixels(pixels);
    // Fails when there is no clipboard or when the pixels could not be copied into an image.
    if (!clipboard || image.isNull()) return false;
    clipboard->setImage(image);
    return true;
}

RgbPicture QtHost::paintOffscreen(View& view, Size size) {
    // Negative sizes count as 0. The image starts white, so any part the view does not draw stays
    // white.
    RgbPicture out{std::max(size.cx, 0), std::max(size.cy, 0), {}};
    QImage image(out.width, out.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        view.prepareCanvas(canvas);
        view.onDraw(canvas);
    }
    // Stores 3 bytes per pixel, row by row, with red first: a 2x1 picture takes 6 bytes.
    out.rgb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
    std::size_t at = 0;
    for (int y = 0; y < out.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            out.rgb[at++] = static_cast<std::uint8_t>(qRed(row[x]));
            out.rgb[at++] = static_cast<std::uint8_t>(qGreen(row[x]));
            out.rgb[at++] = static_cast<std::uint8_t>(qBlue(row[x]));
        }
    }
    return out;
}

ScreenGrab QtHost::grabScreen(const std::string& path, const std::optional<Rect>& cut) {
    // Pending events other than user input, such as repaints, are handled before the grab.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {false, "no screen"};
    const QRect whole(0, 0, screen->geometry().width(), screen->geometry().height());
    QRect area = whole;
    // The cut is clipped to the primary screen, whose pixels count from 0,0; a cut lying wholly
    // outside it gives an empty area.
    if (cut) area = whole.intersected(QRect(cut->left, cut->top, cut->width(), cut->height()));
    if (area.isEmpty()) return {false, "the part lies off the screen"};
    const QPixmap pixels = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (pixels.isNull()) return {false, "the screen could not be read"};
    // Encoded in memory and written whole, so that a failed write leaves an older picture of that name intact.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !pixels.toImage().save(&buffer, "PNG"))
        return {false, "the picture could not be encoded"};
    std::string error;
    if (!writeWholeFile(path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())), &error))
        return {false, error};
    return {true, {}};
}

Size QtHost::screenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, a fixed 1024x768 is reported.
    if (!screen) return {1024, 768};
    const QRect geometry = screen->geometry();
    return {geometry.width(), geometry.height()};
}

// The state as of the input being handled, not of the keyboard now: a Shift released before the program came to
// a key pressed with it still counts for that key.
bool QtHost::isKeyDown(unsigned virtualKey) const {
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    switch (virtualKey) {
        case VK_SHIFT: return modifiers & Qt::ShiftModifier;
        case VK_CONTROL: return modifiers & Qt::ControlModifier;
        case VK_MENU: return modifiers & Qt::AltModifier;
        // Only Shift, Control and Alt are known here; any other key reads as up.
        default: return false;
    }
}

// A bare program name is looked for in the program folder first, then on the path. The shell's open verb
// is the desktop's xdg-open.
ProcessOutcome QtHost::startProcess(const ProcessRequest& request) {
    std::string program = request.program;
    std::vector<std::string> arguments = request.arguments;
    if (request.shellOpen) {
        // Only the first argument, or the program itself when there is none, is handed to
        // xdg-open.
        const std::string target = arguments.empty() ? program : arguments.front();
        program = "xdg-open";
        arguments = {target};
    } else if (program.find('/') == std::string::npos) {
        const std::string found = findProgram(program, programFolder());
        if (!found.empty()) program = found;
    }
    const ProcessResult result = platform::startProcess(program, arguments, request.wait, request.workingFolder,
                                                        {request.outputFile, request.errorFile, request.timeLimitMs});
    return {result.started, result.exitCode, result.timedOut};
}

// Each round lets through what is waiting now, without blocking; rounds stop when nothing was waiting.
int QtHost::pumpMessages(int maxMessages) {
    // Returns the number of rounds that handled something, at most maxMessages; it is 0 when there
    // is no dispatcher or maxMessages is 0 or less.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) return 0;
    int rounds = 0;
    while (rounds < maxMessages && dispatcher->processEvents(QEventLoop::AllEvents)) ++rounds;
    return rounds;
}

// Timer calls are forwarded to Timers, which keys them by target and id.
void QtHost::startTimer(TimerTarget& target, int id, int milliseconds) { timers_->start(target, id, milliseconds); }

void QtHost::stopTimer(TimerTarget& target, int id) { timers_->stop(target, id); }

void QtHost::stopAllTimers(TimerTarget& target) { timers_->stopAll(target); }

void QtHost::invalidate(View& view) {
    if (mainWindow_) mainWindow_->invalidate(view);
}

void QtHost::invalidate(View& view, const Rect& logical) {
    // The logical rectangle is turned into device pixels with the view's own toDevice before the
    // main window repaints it.
    if (mainWindow_) mainWindow_->invalidate(view, view.toDevice(logical));
}

void QtHost::frameCreated(ChildFrame& frame) {
    if (mainWindow_) mainWindow_->addFrame(frame);
}

void QtHost::frameDestroyed(ChildFrame& frame) {
    if (mainWindow_) mainWindow_->removeFrame(frame);
}

void QtHost::frameTitleChanged(ChildFrame& frame) {
    if (mainWindow_) mainWindow_->setFrameTitle(frame);
}

void QtHost::frameActivated(ChildFrame* frame) {
    if (mainWindow_) mainWindow_->showActiveFrame(frame);
}

QPrinter& QtHost::printer() {
    // The printer is created on first use and then kept, so page setup and later prints share its
    // settings.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

PrintOutcome QtHost::print(View& view, bool preview) { return printView(view, printer(), preview, dialogParent()); }

void QtHost::printerSetup() { runPageSetup(printer(), dialogParent()); }

void QtHost::mainFrameChanged() {
    if (mainWindow_) mainWindow_->refreshFrame();
}

void QtHost::arrangeChildren(int command) {
    if (mainWindow_) mainWindow_->arrange(command);
}

} // namespace platform
