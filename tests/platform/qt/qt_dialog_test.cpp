/*
 * Tests QtDialog, the Qt window built from a Dialog and its DialogTemplate, using RecordingDialog,
 * which exchanges one edit with its value field and logs each onCommand call. The fixture calls
 * begin(host) on the dialog before any window is built, and the window takes the dialog's state at
 * construction. Later setter calls on the dialog update the widgets without coming back as events,
 * while user input reaches the dialog as ControlEvents in order. Widgets are found by
 * controlWidget(id) or, inside modal runs, by an object name equal to the decimal id. A zero-delay
 * QTimer acting on activeModalWidget plays the user while host.runModal blocks.
 */
#include "platform/qt/qt_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/dialog.h"
#include "platform/qt/qt_host.h"

namespace {

using namespace platform;

// Control ids the tests use to reach both the dialog's items and their widgets; IDOK and IDCANCEL
// are the button ids that come back as results.
enum : int {
    kValue = 1000,
    kCheck = 1001,
    kLabel = 1002,
    kPrompt = 1003,
    kFirst = 1004,
    kSecond = 1005,
    kHidden = 1006,
    kChoice = 1007
};

// Each control entry is its id, kind, rectangle in dialog units, text and style flags. kLabel's
// text carries both a mnemonic ampersand and a doubled one, kHidden starts hidden, and kFirst
// opens a radio group with kSecond.
DialogTemplate testTemplate() {
    return {200,
            "Eingabe",
            {200, 120},
            "MS Shell Dlg",
            8,
            {{kValue, ControlKind::Edit, dialogRect(10, 10, 100, 14), "", StyleBorder | StyleAutoHScroll},
             {kCheck, ControlKind::CheckBox, dialogRect(10, 30, 100, 10), "&Prüfen", StyleNone},
             {kLabel, ControlKind::Static, dialogRect(10, 45, 100, 10), "&Wert && Fehler:", StyleNone},
             {kPrompt, ControlKind::MultiLineEdit, dialogRect(10, 60, 100, 20), "", StyleNone},
             {kFirst, ControlKind::RadioButton, dialogRect(120, 30, 50, 10), "A", StyleGroup},
             {kSecond, ControlKind::RadioButton, dialogRect(120, 42, 50, 10), "B", StyleNone},
             {kHidden, ControlKind::CheckBox, dialogRect(10, 85, 100, 10), "", StyleHidden},
             {kChoice, ControlKind::ComboBox, dialogRect(120, 60, 60, 50), "", StyleNone},
             {IDOK, ControlKind::PushButton, dialogRect(140, 100, 50, 14), "OK", StyleDefaultButton},
             {IDCANCEL, ControlKind::PushButton, dialogRect(80, 100, 50, 14), "Abbrechen", StyleNone}}};
}

class RecordingDialog : public Dialog {
public:
    RecordingDialog() : Dialog(testTemplate()) {}
    // exchange binds kValue to value: "alt" shows in the edit once the window is built, and a
    // typed text reaches value only through OK.
    void exchange(DataExchange& dx) override { dx.text(kValue, value); }
    void onCommand(int id, ControlEvent event) override { events.emplace_back(id, event); }

    std::string value = "alt";
    std::vector<std::pair<int, ControlEvent>> events;
};

// Checks the widget's Qt class as well as its presence, so a control built as the wrong kind fails
// the test.
template <class W>
W& widget(const QtDialog& window, int id) {
    W* found = qobject_cast<W*>(window.controlWidget(id));
    if (!found) ADD_FAILURE() << "no widget of the expected kind for control " << id;
    return *found;
}

// Sends a press only, synchronously, so its effect on the widget and the dialog can be checked on
// the next line.
void typeKey(QWidget& target, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&target, &press);
}

using Events = std::vector<std::pair<int, ControlEvent>>;

class QtDialogTest : public ::testing::Test {
protected:
    void SetUp() override { dialog.begin(host); }
    QtHost host;
    RecordingDialog dialog;
};

TEST_F(QtDialogTest, ControlsSitAtTheirDialogUnitsAndShowTheDialogsState) {
    QtDialog window(dialog, nullptr);
    EXPECT_EQ(window.windowTitle(), "Eingabe");
    EXPECT_EQ(window.size(), window.toPixels({0, 0, 200, 120}).size());
    EXPECT_EQ(window.controlWidget(kValue)->geometry(), window.toPixels(dialogRect(10, 10, 100, 14)));
    // Dialog units follow the font: four horizontal units are an average character, eight vertical its height.
    const QRect unit = window.toPixels({0, 0, 4, 8});
    EXPECT_NEAR(unit.width(), QFontMetrics(window.font()).averageCharWidth(), 3);
    EXPECT_EQ(unit.height(), QFontMetrics(window.font()).height());

    EXPECT_EQ(widget<QLineEdit>(window, kValue).text(), "alt") << "onInit filled the edit";
    // The label shows the lone ampersand dropped and the doubled one made single, while the check
    // box keeps "&Prüfen" as it is.
    EXPECT_EQ(widget<QLabel>(window, kLabel).text(), "Wert & Fehler:");
    EXPECT_EQ(widget<QCheckBox>(window, kCheck).text(), "&Prüfen");
    EXPECT_TRUE(widget<QCheckBox>(window, kHidden).isHidden());
    EXPECT_FALSE(widget<QCheckBox>(window, kCheck).isHidden());
    EXPECT_TRUE(widget<QPushButton>(window, IDOK).isDefault());
    EXPECT_FALSE(widget<QPushButton>(window, IDCANCEL).isDefault());
    // The template gives kPrompt no StyleBorder, so the plain-text edit has no frame.
    EXPECT_EQ(widget<QPlainTextEdit>(window, kPrompt).frameShape(), QFrame::NoFrame) << "no border asked for";
    // An id not in the template yields nullptr.
    EXPECT_EQ(window.controlWidget(4711), nullptr);
}

TEST_F(QtDialogTest, UserEditsReachTheDialogAndItsOwnChangesDoNotComeBack) {
    QtDialog window(dialog, nullptr);
    QLineEdit& edit = widget<QLineEdit>(window, kValue);
    // Selecting everything first makes the typed "x" replace "alt", giving the dialog "x" and
    // exactly one Changed event.
    edit.selectAll();
    typeKey(edit, Qt::Key_X, "x");
    EXPECT_EQ(dialog.itemText(kValue), "x");
    EXPECT_EQ(dialog.events, (Events{{kValue, ControlEvent::Changed}}));

    dialog.events.clear();
    // Each of these setter calls must reach its widget, yet the event log must stay empty.
    dialog.setItemText(kValue, "abc");
    dialog.setChecked(kCheck, 1);
    dialog.showItem(kHidden, true);
    dialog.enableItem(kValue, false);
    dialog.setWindowText("Neu");
    // The dialog's CR LF line end arrives as a single LF in the plain-text edit.
    dialog.setItemText(kPrompt, "Zeile 1\r\nZeile 2");
    EXPECT_EQ(edit.text(), "abc");
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_TRUE(widget<QCheckBox>(window, kCheck).isChecked());
    EXPECT_FALSE(widget<QCheckBox>(window, kHidden).isHidden());
    EXPECT_EQ(window.windowTitle(), "Neu");
    EXPECT_EQ(widget<QPlainTextEdit>(window, kPrompt).toPlainText(), "Zeile 1\nZeile 2");
    EXPECT_TRUE(dialog.events.empty()) << "programmatic changes are no user events";

    // Typing in the multi-line edit gives the dialog CR LF line ends.
    QPlainTextEdit& prompt = widget<QPlainTextEdit>(window, kPrompt);
    prompt.moveCursor(QTextCursor::End);
    // Control+Return inserts a line break; a plain Return presses the default button instead.
    typeKey(prompt, Qt::Key_Return, "\r", Qt::ControlModifier);
    typeKey(prompt, Qt::Key_3, "3");
    EXPECT_EQ(dialog.itemText(kPrompt), "Zeile 1\r\nZeile 2\r\n3");
}

TEST_F(QtDialogTest, ClicksSelectionsAndLeavingGoToTheDialog) {
    QtDialog window(dialog, nullptr);
    widget<QCheckBox>(window, kCheck).click();
    EXPECT_EQ(dialog.isChecked(kCheck), 1);
    // Clicking kSecond and then kFirst leaves only kFirst checked, both in the dialog and on the
    // widgets.
    widget<QRadioButton>(window, kSecond).click();
    widget<QRadioButton>(window, kFirst).click();
    EXPECT_EQ(dialog.isChecked(kFirst), 1);
    EXPECT_EQ(dialog.isChecked(kSecond), 0);
    EXPECT_FALSE(widget<QRadioButton>(window, kSecond).isChecked());
    // The dialog's state may clear a whole group, which an exclusive Qt group would refuse.
    dialog.setChecked(kFirst, 0);
    EXPECT_FALSE(widget<QRadioButton>(window, kFirst).isChecked());

    // setItems fills the combo box and setSelection(1) picks its second entry, "R".
    dialog.setItems(kChoice, {"V", "R", "B"});
    dialog.setSelection(kChoice, 1);
    QComboBox& combo = widget<QComboBox>(window, kChoice);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "R");
    // Emitting activated plays a user pick: the dialog's selection becomes 2, and itemText reports
    // that entry's text.
    emit combo.activated(2);
    EXPECT_EQ(dialog.selection(kChoice), 2);
    EXPECT_EQ(dialog.itemText(kChoice), "B");

    // Focus moving to another control yields LostFocus. Focus lost because another window became
    // active yields nothing, so the log ends with one LostFocus.
    QFocusEvent toAnotherControl(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(window.controlWidget(kValue), &toAnotherControl);
    QFocusEvent toAnotherWindow(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(window.controlWidget(kValue), &toAnotherWindow);

    EXPECT_EQ(dialog.events, (Events{{kCheck, ControlEvent::Clicked},
                                     {kSecond, ControlEvent::Clicked},
                                     {kFirst, ControlEvent::Clicked},
                                     {kChoice, ControlEvent::SelectionChanged},
                                     {kValue, ControlEvent::LostFocus}}));
}

// A caption of several lines would show as boxes in the title bar: its first line is the title, the rest stands in
// front of the prompt, the first control that only shows a text; the dialog's own texts stay as they were.
TEST_F(QtDialogTest, ACaptionOfSeveralLinesGivesTheTitleItsFirstLineAndThePromptTheRest) {
    // Both texts are set before the window exists, so construction splits the title. The label
    // shows the caption's rest, a LF, then its own text with LF line ends.
    dialog.setItemText(kLabel, "magCorrection:\r\nAddition");
    dialog.setWindowText("Correction of Magnitude\r\nEffect only for Vmag");
    QtDialog window(dialog, nullptr);
    EXPECT_EQ(window.windowTitle(), "Correction of Magnitude");
    EXPECT_EQ(widget<QLabel>(window, kLabel).text(), "Effect only for Vmag\nmagCorrection:\nAddition");
    EXPECT_EQ(dialog.itemText(kLabel), "magCorrection:\r\nAddition");
    EXPECT_EQ(dialog.windowText(), "Correction of Magnitude\r\nEffect only for Vmag");

    // Setting a one-line title on the live window removes the earlier prefix from the label.
    dialog.setWindowText("Einzeilig");
    EXPECT_EQ(window.windowTitle(), "Einzeilig");
    EXPECT_EQ(widget<QLabel>(window, kLabel).text(), "magCorrection:\nAddition");
}

TEST_F(QtDialogTest, ADialogGivenAPlaceOpensThere) {
    dialog.setPosition({500, 100});
    bool placed = false;
    // The zero-delay timer fires once runModal's loop runs. It checks the frame's top-left, not
    // the client area, and closes the window so runModal returns.
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_TRUE(shown);
        placed = shown->frameGeometry().topLeft() == QPoint(500, 100);
        shown->close();
    });
    host.runModal(dialog);
    EXPECT_TRUE(placed);
}

TEST_F(QtDialogTest, EnterInAMultiLineEditPressesTheDefaultButton) {
    QtDialog window(dialog, nullptr);
    // Plain Return in the multi-line edit ends the dialog with IDOK and leaves its text empty.
    typeKey(widget<QPlainTextEdit>(window, kPrompt), Qt::Key_Return, "\r");
    EXPECT_TRUE(dialog.ended());
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.itemText(kPrompt), "") << "no line break typed";
}

// Runs the dialog modally; `act` runs as the user once the dialog shows.
int runWithUser(QtHost& host, Dialog& dialog, std::function<void(QWidget&)> act) {
    QTimer::singleShot(0, [act] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_TRUE(shown);
        act(*shown);
    });
    return host.runModal(dialog);
}

TEST(QtDialogRun, OkTakesTheTypedValueAndEscapeCancels) {
    QtHost host;
    RecordingDialog dialog;
    const int result = runWithUser(host, dialog, [](QWidget& shown) {
        auto* edit = shown.findChild<QLineEdit*>(QString::number(kValue));
        ASSERT_TRUE(edit);
        edit->selectAll();
        typeKey(*edit, Qt::Key_Y, "y");
        // Clicking OK runs exchange, so value takes the typed "y".
        shown.findChild<QPushButton*>(QString::number(IDOK))->click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.value, "y");

    RecordingDialog cancelled;
    // Escape ends with IDCANCEL without the exchange, so value keeps "alt".
    EXPECT_EQ(runWithUser(host, cancelled, [](QWidget& shown) { typeKey(shown, Qt::Key_Escape, ""); }), IDCANCEL);
    EXPECT_EQ(cancelled.value, "alt");
}

TEST(QtDialogRun, ADialogThatRefusesToCloseStaysOpen) {
    class Refusing : public RecordingDialog {
    public:
        // The first close reaches onCancel, which does not end the dialog, so the window stays
        // shown; the second close ends it with IDCANCEL.
        void onCancel() override {
            if (++cancels == 2) endDialog(IDCANCEL);
        }
        int cancels = 0;
    };
    QtHost host;
    Refusing dialog;
    bool stillShownAfterFirst = false;
    const int result = runWithUser(host, dialog, [&](QWidget& shown) {
        shown.close(); // the window's close button
        stillShownAfterFirst = shown.isVisible();
        shown.close();
    });
    EXPECT_TRUE(stillShownAfterFirst);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.cancels, 2);
}

TEST(QtDialogRun, ADialogTimerCanEndTheDialog) {
    class Timed : public RecordingDialog {
    public:
        bool onInit() override {
            // Starts timer 3 and still calls the base onInit, so the edit is filled as usual.
            setTimer(3, 10);
            return RecordingDialog::onInit();
        }
        void onTimer(int id) override {
            // Stops timer 3 and ends with IDYES, the value runModal returns.
            killTimer(id);
            endDialog(IDYES);
        }
    };
    QtHost host;
    Timed dialog;
    EXPECT_EQ(host.runModal(dialog), IDYES);
}

} // namespace

TEST(QtDialogDrawingArea, PaintsInItsOwnPixelsAndReportsLeftClicksThere) {
    // A red cell at the area's pixel (3, 4); a left click moves it and asks for a repaint; OK by a click at
    // the lower right.
    class Painted : public Dialog {
    public:
        Painted()
            : Dialog({302,
                      "Zeichnung",
                      {120, 90},
                      "MS Shell Dlg",
                      8,
                      {{20, ControlKind::DrawingArea, dialogRect(10, 10, 100, 60), "", StyleBorder},
                       {IDOK, ControlKind::PushButton, dialogRect(60, 72, 50, 14), "OK", StyleDefaultButton}}}) {}
        // fillRect excludes its right and bottom edges: with the cell at (3, 4), pixels (3, 4) and
        // (4, 5) turn red but (5, 4) does not.
        void onPaint(int, Canvas& canvas) override { canvas.fillRect({cell.x, cell.y, cell.x + 2, cell.y + 2}, red); }
        void onAreaClick(int, Point point) override {
            clicks.push_back(point);
            // The last press, two pixels inside the area's right edge, lies past x 100 and ends
            // the dialog.
            if (point.x > 100) endDialog(IDOK);
            cell = point;
            invalidateItem(20);
        }
        const Color red = rgb(255, 0, 0);
        Point cell{3, 4};
        std::vector<Point> clicks;
    };
    QtHost host;
    Painted dialog;
    dialog.begin(host);
    QtDialog window(dialog, nullptr);
    auto* area = qobject_cast<QFrame*>(window.controlWidget(20));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->geometry(), window.toPixels(dialogRect(10, 10, 100, 60)));
    // Clicks and painting are measured from the contents rectangle, past the StyleBorder frame, so
    // every test point is offset by it.
    const QPoint inside = area->contentsRect().topLeft();
    // grab renders the widget into a pixmap, so painting is checked without showing the window.
    const auto redAt = [&](QPoint p) { return area->grab().toImage().pixelColor(inside + p) == QColor(255, 0, 0); };
    EXPECT_TRUE(redAt({3, 4}));
    EXPECT_TRUE(redAt({4, 5}));
    EXPECT_FALSE(redAt({5, 4}));

    const auto press = [&](QPoint p, Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(inside + p), area->mapToGlobal(QPointF(inside + p)), button,
                          button, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &event);
    };
    // The right press is ignored; only the left one is recorded as (30, 12), moves the cell and
    // repaints.
    press({30, 12}, Qt::RightButton);
    press({30, 12}, Qt::LeftButton);
    EXPECT_EQ(dialog.clicks, (std::vector<Point>{{30, 12}})) << "left clicks only, in the area's pixels";
    EXPECT_TRUE(redAt({30, 12}));
    EXPECT_FALSE(redAt({3, 4}));
    press({area->contentsRect().width() - 2, 5}, Qt::LeftButton);
    EXPECT_TRUE(dialog.ended());
}
