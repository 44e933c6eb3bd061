/*
 * Tests QtHost's services: message boxes, timers, event pumping, clipboard, cursor, path
 * resolution, starting processes, beeps and painting a view off the screen. Modal boxes are driven
 * by zero-delay timers that find activeModalWidget and press a key on it. Timer and pump checks
 * run the Qt event loop through runEventLoopFor and waitFor rather than sleeping, since Qt timers
 * fire only while events are processed.
 */
#include "platform/qt/qt_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/qt/alsa_beeper.h"
#include "platform/view.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace platform;

// Runs the event loop for a while: long enough for short timers to fire a few times.
void runEventLoopFor(int milliseconds) {
    QEventLoop loop;
    // The local loop quits on its own single-shot timer, and any other due timers fire while exec
    // runs.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the condition holds, at most a few seconds.
bool waitFor(const std::function<bool()>& condition) {
    // At most 500 rounds of 10 milliseconds, about five seconds; the final check is returned so
    // the caller can assert it.
    for (int i = 0; i < 500 && !condition(); ++i) runEventLoopFor(10);
    return condition();
}

void pressKey(QWidget& target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
}

TEST(QtHost, MessageBoxesAnswerWithTheirButtonsAndShowTheAppTitle) {
    struct Case {
        Buttons buttons;
        int defaultButton;
        int key;
        std::string caption;
        int expected;
        QString expectedTitle;
    };
    // The default index picks the button Return presses: YesNoCancel with 1 gives IDNO, with 0
    // IDYES, and OkCancel with 1 IDCANCEL. Escape gives Cancel, or No for YesNo and OK for Ok. An
    // empty caption shows the app title; a given one replaces it.
    const Case cases[] = {
        {Buttons::YesNoCancel, 1, Qt::Key_Return, "", IDNO, "Orvane"},
        {Buttons::YesNoCancel, 0, Qt::Key_Return, "Frage", IDYES, "Frage"},
        {Buttons::YesNoCancel, 0, Qt::Key_Escape, "", IDCANCEL, "Orvane"},
        {Buttons::YesNo, 0, Qt::Key_Escape, "", IDNO, "Orvane"},
        {Buttons::OkCancel, 1, Qt::Key_Return, "", IDCANCEL, "Orvane"},
        {Buttons::Ok, 0, Qt::Key_Escape, "", IDOK, "Orvane"},
    };
    for (const Case& c : cases) {
        QtHost host;
        host.setAppTitle("Orvane");
        QString title;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box);
            title = box->windowTitle();
            pressKey(*box, c.key);
        });
        EXPECT_EQ(host.messageBox("Weiter?", c.caption, c.buttons, Icon::Question, c.defaultButton), c.expected)
            << "default " << c.defaultButton << " key " << c.key;
        EXPECT_EQ(title, c.expectedTitle);
    }
}

// The captions are often whole sentences: the box is wide enough for its caption in a bold title bar, and a caption
// too long for any box is shown in the box as well. A short caption changes nothing.
TEST(QtHost, MessageBoxesShowTheirWholeCaption) {
    const std::string sentence = "Warnung: brelmo_path.ini konnte nicht geöffnet werden; Datei neu wird angelegt";
    const std::string tooLong = sentence + "; " + sentence + "; " + sentence;
    struct Seen {
        int width = 0;
        QString labels;
    };
    auto show = [](const std::string& caption) {
        QtHost host;
        Seen seen;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box);
            seen.width = box->width();
            for (QLabel* label : box->findChildren<QLabel*>()) seen.labels += label->text() + "|";
            pressKey(*box, Qt::Key_Return);
        });
        host.messageBox("/tmp/x.ini", caption);
        return seen;
    };
    QFont bold = QApplication::font("QMessageBox");
    bold.setBold(true);
    const Seen wide = show(sentence);
    // The box must be at least the caption's bold width plus 100 pixels, and a caption that fits
    // stays out of the box's labels.
    EXPECT_GE(wide.width, QFontMetrics(bold).horizontalAdvance(QString::fromStdString(sentence)) + 100);
    EXPECT_FALSE(wide.labels.contains("Warnung"));
    // A caption too long for any box appears among the labels beside the text, and the box gets
    // wider still.
    const Seen inside = show(tooLong);
    EXPECT_TRUE(inside.labels.contains(QString::fromStdString(tooLong))) << inside.labels.toStdString();
    EXPECT_TRUE(inside.labels.contains("/tmp/x.ini"));
    EXPECT_GT(inside.width, wide.width);
    const Seen plain = show("Hinweis");
    // A short caption adds no label, so the label count equals the one for the fitting sentence.
    EXPECT_EQ(plain.labels.count("|"), wide.labels.count("|"));
    EXPECT_LT(plain.width, wide.width);
}

struct TimerRecorder : TimerTarget {
    std::vector<int> fired;
    std::function<void(int)> then;
    // Records each id in firing order; then lets a test act from inside the timer event.
    void onTimer(int id) override {
        fired.push_back(id);
        if (then) then(id);
    }
};

TEST(QtHost, TimersFireUntilStoppedEvenFromTheirOwnEvent) {
    QtHost host;
    TimerRecorder target;
    // Stopping from within its own event must hold: 80 more milliseconds bring no second 7.
    target.then = [&](int id) { host.stopTimer(target, id); };
    host.startTimer(target, 7, 10);
    ASSERT_TRUE(waitFor([&] { return !target.fired.empty(); }));
    runEventLoopFor(80);
    EXPECT_EQ(target.fired, std::vector<int>{7}) << "stopped in its own event";

    // Starting a running timer again replaces it: one stop ends it.
    TimerRecorder restarted;
    host.startTimer(restarted, 1, 10);
    host.startTimer(restarted, 1, 10);
    host.startTimer(restarted, 2, 10);
    ASSERT_TRUE(waitFor([&] { return restarted.fired.size() >= 4; }));
    // One stopTimer ends id 1 despite its two starts, and stopAllTimers ends id 2, so nothing
    // fires after the log is cleared.
    host.stopTimer(restarted, 1);
    host.stopAllTimers(restarted);
    restarted.fired.clear();
    runEventLoopFor(80);
    EXPECT_TRUE(restarted.fired.empty());
}

TEST(QtHost, PumpLetsWaitingInputThrough) {
    struct KeyCounter : QWidget {
        int keys = 0;
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    } widget;
    QtHost host;
    // The key waits in the queue. pump(0) delivers nothing and returns 0, while pump(10) delivers
    // it and returns at least 1.
    QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    EXPECT_EQ(host.pump(0), 0);
    EXPECT_EQ(widget.keys, 0);
    EXPECT_GE(host.pump(10), 1);
    EXPECT_EQ(widget.keys, 1);
}

TEST(QtHost, ClipboardKeepsTextAndTheImageUpright) {
    QtHost host;
    // Tabs and CR LF line ends come back unchanged.
    ASSERT_TRUE(host.setClipboardText("JD\tmag\r\n2450000.5\t12.3"));
    EXPECT_EQ(host.clipboardText(), "JD\tmag\r\n2450000.5\t12.3");

    // Two rows stored bottom-up: the first row in memory is the blue bottom row.
    const unsigned char rows[] = {255, 0, 0, 0, 0, 0, 255, 0};
    // Width 1, height 2, stride 4, rows stored bottom-up. Bgr24 reads bytes 255, 0, 0 as blue, the
    // bottom row. The row at offset 4 reads 0, 0, 255 as red, the top row.
    ASSERT_TRUE(host.setClipboardImage({PixelView::Format::Bgr24, 1, 2, 4, true, rows}));
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_EQ(image.size(), QSize(1, 2));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(0, 1), QColor(0, 0, 255));

    // A stride of 2 cannot hold one three-byte pixel, so the image is refused.
    EXPECT_FALSE(host.setClipboardImage({PixelView::Format::Bgr24, 1, 2, 2, false, rows})) << "stride too short";
}

TEST(QtHost, CursorShapesStayUntilTheArrowComesBack) {
    QtHost host;
    // Each shape replaces the override cursor rather than stacking it: after Wait and Cross, one
    // Arrow leaves no override at all.
    host.setCursor(CursorShape::Wait);
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    host.setCursor(CursorShape::Cross);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    host.setCursor(CursorShape::Arrow);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtHost, RelativeNamesResolveToWholePathsOfTheStartFolder) {
    QtHost host;
    const std::string start = std::filesystem::current_path().string();
    // Relative names resolve against the current folder at the time of the call.
    EXPECT_EQ(host.resolvePath("samples/a.txt"), start + "/samples/a.txt");
    // A path made of a resolved one resolves to itself.
    EXPECT_EQ(host.resolvePath(host.resolvePath("b.txt")), start + "/b.txt");
}

TEST(QtHost, BareProgramNamesAreFoundInTheProgramFolderFirst) {
    testing_support::ScratchFolder folder;
    // The script writes its first argument to the file named by its second and exits with 3;
    // owner_all makes it executable.
    const std::string script = folder.write("helper", "#!/bin/sh\necho \"$1\" > \"$2\"\nexit 3\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    QtHost host;
    host.setProgramFolder(folder.path());
    const ProcessOutcome outcome =
        host.startProcess({"helper", {"a b", folder.file("out.txt")}, true, false, {}, {}, {}, 0});
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_TRUE(std::filesystem::exists(folder.file("out.txt")));

    // A program found nowhere reports started as false.
    EXPECT_FALSE(host.startProcess({"no-such-program-here", {}, true, false, {}, {}, {}, 0}).started);
}

} // namespace

namespace {

// Paints a red block and one black pixel, nothing else.
class PatternView : public View {
public:
    void onDraw(Canvas& canvas) override {
        // The right and bottom edges are excluded: (29, 24) turns red, (30, 24) stays white.
        // (1407, 923) is the last pixel of a 1408 by 924 picture.
        canvas.fillRect({10, 20, 30, 25}, rgb(255, 0, 0));
        canvas.setPixel(1407, 923, rgb(0, 0, 0));
    }
};

} // namespace

TEST(QtHost, BeepsNeitherWaitNorFailWithoutASoundDevice) {
    {
        QtHost host;
        // Fifty short beeps and a long one are queued, then the host is destroyed at once; the
        // scope must end without waiting them out.
        for (int i = 0; i < 50; ++i) host.beep(800, 20); // a run of switched-off points
        host.beep(1200, 200);
    } // the host goes at once, with beeps still queued
    AlsaBeeper beeper;
    beeper.play(440, 30);
    // Neither an unplayable pitch nor an overlong duration may block, and waitIdle must return.
    beeper.play(10, 30);     // no pitch a speaker plays
    beeper.play(600, 10000); // more than is ever queued
    beeper.waitIdle();
    // Without a sound card the first beep finds that out, and later ones are dropped at once.
    if (!std::filesystem::exists("/dev/snd")) {
        EXPECT_TRUE(beeper.unavailable());
    }
    beeper.play(440, 30);
    beeper.waitIdle();
}

TEST(QtHost, PaintsAViewOffTheScreenOverWhite) {
    QtHost host;
    PatternView view;
    const RgbPicture picture = host.paintOffscreen(view, {1408, 924});
    ASSERT_EQ(picture.width, 1408);
    ASSERT_EQ(picture.height, 924);
    ASSERT_EQ(picture.rgb.size(), 1408u * 924u * 3u);
    auto at = [&](int x, int y) {
        // Rows are packed with three bytes a pixel: (1407, 923) starts at (923 * 1408 + 1407) * 3
        // = 3902973, the last triple of 3902976 bytes.
        const std::size_t i = (static_cast<std::size_t>(y) * 1408 + static_cast<std::size_t>(x)) * 3;
        return rgb(picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]);
    };
    // Pixels the view does not draw come back white.
    EXPECT_EQ(at(0, 0), rgb(255, 255, 255));
    EXPECT_EQ(at(10, 20), rgb(255, 0, 0));
    EXPECT_EQ(at(29, 24), rgb(255, 0, 0));
    EXPECT_EQ(at(30, 24), rgb(255, 255, 255));
    EXPECT_EQ(at(1407, 923), rgb(0, 0, 0));
}
