/*
 * Drives a modal dialog through a scripted test host and checks how values move between members
 * and controls. SampleDialog declares its controls in the constructor and binds members to them in
 * exchange, which the framework runs to fill the controls when the dialog opens and to read them
 * back on OK. The host is primed first: answerDialog gives the steps to play against dialog 200,
 * answerMessage the text the framework is expected to show. Only then does runModal start the
 * dialog and return the id that ended it.
 */
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "tests/support/test_host.h"

using namespace platform;
using testing_support::TestHost;

namespace {

// A dialog with a ranged number, a limited text, a double and a float, a check box pair, a radio group and
// OK/Cancel.
class SampleDialog : public Dialog {
public:
    // Dialog 200 holds nine controls; 20 is hidden, and 30 starts a radio group that 31 joins
    // because it has no group style of its own.
    SampleDialog()
        : Dialog({200,
                  "Sample",
                  {200, 100},
                  "MS Shell Dlg",
                  8,
                  {{10, ControlKind::Edit, dialogRect(5, 5, 50, 12), "", StyleNone},
                   {11, ControlKind::Edit, dialogRect(5, 20, 50, 12), "", StyleNone},
                   {12, ControlKind::Edit, dialogRect(5, 35, 50, 12), "", StyleNone},
                   {13, ControlKind::Edit, dialogRect(60, 35, 50, 12), "", StyleNone},
                   {20, ControlKind::CheckBox, dialogRect(5, 50, 50, 10), "Check", StyleHidden},
                   {30, ControlKind::RadioButton, dialogRect(5, 60, 50, 10), "A", StyleGroup},
                   {31, ControlKind::RadioButton, dialogRect(5, 70, 50, 10), "B", StyleNone},
                   {1, ControlKind::PushButton, dialogRect(150, 5, 40, 14), "OK", StyleDefaultButton},
                   {2, ControlKind::PushButton, dialogRect(150, 25, 40, 14), "Abbrechen", StyleNone}}}) {}

    void exchange(DataExchange& dx) override {
        // The limits make 1 to 22 the accepted range, so "23" fails with the range message while "
        // 22 " is taken as 22.
        dx.number(10, order, 1, 22);
        // At most 5 characters are taken: "abc" fits, "abcdef" is refused.
        dx.text(11, name, 5);
        // period is a double and step a float, so each number call checks against its own type's
        // range: 1e39 is refused for step but would fit period.
        dx.number(12, period);
        dx.number(13, step);
        dx.check(20, checked);
        // unit is the position within the group that starts at 30: its starting 1 checks 31 and
        // clears 30, and clicking 30 gives back 0.
        dx.radio(30, unit);
    }
    // Records every command event in order, for the event test to compare.
    void onCommand(int id, ControlEvent event) override { events.push_back({id, event}); }
    // Returning before the base call leaves the dialog open, which OnOkCanRefuseToClose relies on.
    void onOk() override {
        if (refuse) return;
        Dialog::onOk();
    }

    // These starting values are what the load test expects in the controls and what the
    // failed-check test expects to survive.
    int order = 3;
    std::string name = "abc";
    double period = 0.5;
    float step = 0.25f;
    int checked = 1;
    int unit = 1;
    bool refuse = false;
    std::vector<std::pair<int, ControlEvent>> events;
};

} // namespace

// The run step looks at the controls right after loading; cancelling then ends the dialog without
// taking any value over.
TEST(Dialog, LoadsMembersIntoControlsWhenItOpens) {
    TestHost host;
    SampleDialog dialog;
    host.answerDialog(200, {DialogStep::run([](Dialog& d) {
                                EXPECT_EQ(d.itemText(10), "3");
                                EXPECT_EQ(d.itemText(11), "abc");
                                EXPECT_EQ(d.itemText(12), "0.5");
                                EXPECT_EQ(d.isChecked(31), 1);
                                EXPECT_EQ(d.isChecked(30), 0);
                            }),
                            DialogStep::cancel()});
    EXPECT_EQ(host.runModal(dialog), IDCANCEL);
}

TEST(Dialog, FailedChecksShowTheFrameworkMessageAndKeepTheDialogOpen) {
    struct Case {
        int control;
        std::string entered;
        std::string message;
    };
    // Each case enters one wrong value; the framework's message must match exactly, and OK must
    // not end the dialog.
    const Case cases[] = {
        {10, "23", "Geben Sie eine ganze Zahl zwischen 1 und 22 ein."},
        {10, "2x", "Geben Sie eine ganze Zahl ein."},
        {10, "", "Geben Sie eine ganze Zahl ein."},
        {12, "0,5", "Geben Sie eine Zahl ein."},
        // A number beyond what its field holds is no number for it, nor is infinity or "not a number".
        {13, "1e39", "Geben Sie eine Zahl ein."},
        {13, "-3.5e38", "Geben Sie eine Zahl ein."},
        {12, "1e309", "Geben Sie eine Zahl ein."},
        {12, "-1e400", "Geben Sie eine Zahl ein."},
        {12, "inf", "Geben Sie eine Zahl ein."},
        {13, "-Infinity", "Geben Sie eine Zahl ein."},
        {12, "nan", "Geben Sie eine Zahl ein."},
        {11, "abcdef", "Geben Sie nicht mehr als 5 Zeichen ein."},
    };
    for (const Case& c : cases) {
        // Labels each failure with the entered text, since all cases share one loop.
        SCOPED_TRACE(c.entered);
        // Each case gets its own host and dialog, so no value or expected message carries over to
        // the next.
        TestHost host;
        SampleDialog dialog;
        // After OK fails the check, the run step confirms the dialog is still open, and cancel
        // then closes it.
        host.answerMessage(c.message).answerDialog(200, {DialogStep::setText(c.control, c.entered), DialogStep::ok(),
                                                         DialogStep::run([](Dialog& d) { EXPECT_FALSE(d.ended()); }),
                                                         DialogStep::cancel()});
        EXPECT_EQ(host.runModal(dialog), IDCANCEL);
        EXPECT_EQ(dialog.order, 3); // nothing taken over after a failed check
        EXPECT_EQ(dialog.name, "abc");
        EXPECT_EQ(dialog.period, 0.5);
        EXPECT_EQ(dialog.step, 0.25f);
    }
}

TEST(Dialog, OkTakesEveryValueOverIncludingHiddenControls) {
    TestHost host;
    SampleDialog dialog;
    // Each value sits at an edge: spaces around the upper limit 22, a double whose fraction .125
    // is exact in binary, and a float near the negative end of its range.
    host.answerDialog(200, {DialogStep::setText(10, " 22 "), DialogStep::setText(12, "2451545.125"),
                            DialogStep::setText(13, "-3.4e38"), DialogStep::click(30), DialogStep::ok()});
    EXPECT_EQ(host.runModal(dialog), IDOK);
    EXPECT_EQ(dialog.order, 22);
    EXPECT_DOUBLE_EQ(dialog.period, 2451545.125);
    EXPECT_EQ(dialog.step, -3.4e38f); // the largest floats are still taken
    EXPECT_EQ(dialog.checked, 1);     // the hidden check box still comes back
    EXPECT_EQ(dialog.unit, 0);        // clicking A cleared B
}

TEST(Dialog, OnOkCanRefuseToClose) {
    TestHost host;
    SampleDialog dialog;
    dialog.refuse = true;
    // The first OK is refused; the run step checks the dialog is still open and lifts the refusal,
    // so the second OK ends it with IDOK.
    host.answerDialog(200, {DialogStep::ok(), DialogStep::run([](Dialog& d) {
                                EXPECT_FALSE(d.ended());
                                static_cast<SampleDialog&>(d).refuse = false;
                            }),
                            DialogStep::ok()});
    EXPECT_EQ(host.runModal(dialog), IDOK);
}

TEST(Dialog, TypingFiresAChangeEventAndLeavingALostFocusEvent) {
    TestHost host;
    SampleDialog dialog;
    // Only edit control 11 reports: typing gives Changed and leaving gives LostFocus.
    host.answerDialog(
        200, {DialogStep::setText(11, "x"), DialogStep::leave(11), DialogStep::click(20), DialogStep::cancel()});
    host.runModal(dialog);
    // The hidden check box cannot be clicked.
    ASSERT_EQ(dialog.events.size(), 2u);
    EXPECT_EQ(dialog.events[0], std::make_pair(11, ControlEvent::Changed));
    EXPECT_EQ(dialog.events[1], std::make_pair(11, ControlEvent::LostFocus));
}

TEST(Dialog, NumbersUseADecimalPointUnderAGermanLocale) {
    // The locale name is copied before it changes, as the C library may overwrite the string
    // setlocale returns on its next call; null falls back to "C".
    const char* before = setlocale(LC_ALL, nullptr);
    std::string saved = before ? before : "C";
    // Under this locale the C library writes and reads a comma as the decimal separator, so the
    // checks show the dialog keeps to a point; the test stops here if the locale is not installed.
    ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    TestHost host;
    SampleDialog dialog;
    dialog.period = 1.25;
    host.answerDialog(200, {DialogStep::run([](Dialog& d) { EXPECT_EQ(d.itemText(12), "1.25"); }),
                            DialogStep::setText(12, "3.5"), DialogStep::ok()});
    host.runModal(dialog);
    // Put back right after the dialog runs, so later tests see the old locale.
    setlocale(LC_ALL, saved.c_str());
    EXPECT_DOUBLE_EQ(dialog.period, 3.5);
}
