/*
 * Drives the ASAS and value input dialogs through scripted steps and checks what they show, what
 * they return and which members they write back. Each test registers a list of steps for a dialog
 * number with answerDialog. runModal then plays those steps in order against the dialog and
 * returns the button code that ended it. The value dialog cases show that a short value is held
 * back by the first OK and ticks item 1101, that blanks do not count toward its length, and that
 * cancel resets m_nResult to zero.
 */
#include <gtest/gtest.h>

#include "orvane/workspace/input_dialogs.h"
#include "tests/support/test_host.h"

using namespace orvane;

using platform::DialogStep;
using platform::IDCANCEL;
using platform::IDOK;
using testing_support::TestHost;

// The value is written back only on OK. Cancelling after the edit leaves "1", and the same dialog
// object run again with OK takes the edited "7".
TEST(AsasDialog, ShowsTitleAndPromptAndReturnsTheValueOnlyAfterOk) {
    TestHost host;
    ASAS_Dlg dialog;
    dialog.m_strTitle = "ASAS";
    dialog.m_strPrompt = "Nummer der Lichtkurve";
    // A one-character literal is assigned as a string: GCC 12 at -O3 warns falsely of overlapping copies otherwise.
    dialog.m_strValue = std::string("1");
    // The first step only inspects the dialog as it opens, so the title, prompt and starting value
    // must already be in place before any edit. The edit of item 1080 and the cancel follow.
    host.answerDialog(135, {DialogStep::run([](platform::Dialog& d) {
                                EXPECT_EQ(d.windowText(), "ASAS");
                                EXPECT_EQ(d.itemText(1079), "Nummer der Lichtkurve");
                                EXPECT_EQ(d.itemText(1080), "1");
                            }),
                            DialogStep::setText(1080, "7"), DialogStep::cancel()});
    EXPECT_EQ(host.runModal(dialog), IDCANCEL);
    EXPECT_EQ(dialog.m_strValue, "1");

    host.answerDialog(135, {DialogStep::setText(1080, "7"), DialogStep::ok()});
    EXPECT_EQ(host.runModal(dialog), IDOK);
    EXPECT_EQ(dialog.m_strValue, "7");
}

TEST(ValueDialog, AShortValueNeedsASecondOkAndBlanksDoNotCount) {
    struct Case {
        std::string value;
        int oksNeeded;
    };
    // Both "12" and "1 2" have two non-blank characters and take two OKs. "123" and "0.5" have
    // three and take one.
    const Case cases[] = {{"12", 2}, {"1 2", 2}, {"123", 1}, {"0.5", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TestHost host;
        ValueDlg dialog;
        dialog.m_strValue = c.value;
        std::vector<DialogStep> steps{DialogStep::ok()};
        // For a short value the middle step runs between the two OKs. It checks that the first OK
        // left the dialog open with box 1101 ticked, which is why m_bCheck2 comes back as 1.
        if (c.oksNeeded == 2)
            steps = {DialogStep::ok(), DialogStep::run([](platform::Dialog& d) {
                         EXPECT_FALSE(d.ended());
                         EXPECT_EQ(d.isChecked(1101), 1);
                     }),
                     DialogStep::ok()};
        host.answerDialog(144, steps);
        EXPECT_EQ(host.runModal(dialog), IDOK);
        EXPECT_EQ(dialog.m_nResult, 1);
        EXPECT_EQ(dialog.m_strValue, c.value);
        EXPECT_EQ(dialog.m_bCheck2, c.oksNeeded == 2 ? 1 : 0);
    }
}

TEST(ValueDialog, EditingTracksTheShortValueCheckAndCancelGivesResultZero) {
    TestHost host;
    ValueDlg dialog;
    dialog.m_strValue = "2451545";
    dialog.m_nResult = 7;
    // Item 1101 follows the text as it is typed: "ab" ticks it and sets m_bEdited, "abc" clears it
    // again. Cancel then sets m_nResult to 0 whatever it held, here 7.
    host.answerDialog(144, {DialogStep::setText(1085, "ab"), DialogStep::run([&](platform::Dialog& d) {
                                EXPECT_EQ(d.isChecked(1101), 1);
                                EXPECT_EQ(dialog.m_bEdited, 1);
                            }),
                            DialogStep::setText(1085, "abc"),
                            DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.isChecked(1101), 0); }),
                            DialogStep::cancel()});
    EXPECT_EQ(host.runModal(dialog), IDCANCEL);
    EXPECT_EQ(dialog.m_nResult, 0);
}

// Without captions, boxes 1100 and 1101 stay hidden, yet m_bCheck1 still comes back from
// m_nCheck1Init. With captions both boxes show, and a click on 1100 yields m_bCheck1 = 1.
TEST(ValueDialog, CheckBoxesAppearOnlyWithCaptionsAndStillComeBackHidden) {
    TestHost host;
    ValueDlg dialog;
    dialog.m_strTitle = "Pier flip";
    dialog.m_strPrompt1 = "Erster Text";
    dialog.m_strValue = "0.125";
    dialog.m_nCheck1Init = 1;
    host.answerDialog(144, {DialogStep::run([](platform::Dialog& d) {
                                EXPECT_EQ(d.windowText(), "Pier flip");
                                EXPECT_EQ(d.itemText(1089), "Erster Text");
                                EXPECT_FALSE(d.isVisible(1100));
                                EXPECT_FALSE(d.isVisible(1101));
                            }),
                            DialogStep::ok()});
    host.runModal(dialog);
    EXPECT_EQ(dialog.m_bCheck1, 1);
    EXPECT_EQ(dialog.m_bCheck2, 0);

    // A dialog with no title set opens with the window text "Value Input".
    ValueDlg titled;
    titled.m_strCheck1Caption = "alle Dateien";
    titled.m_strCheck2Caption = "zweite";
    titled.m_strValue = "100";
    host.answerDialog(144, {DialogStep::run([](platform::Dialog& d) {
                                EXPECT_EQ(d.windowText(), "Value Input");
                                EXPECT_TRUE(d.isVisible(1100));
                                EXPECT_EQ(d.itemText(1100), "alle Dateien");
                                EXPECT_TRUE(d.isVisible(1101));
                            }),
                            DialogStep::click(1100), DialogStep::ok()});
    host.runModal(titled);
    EXPECT_EQ(titled.m_bCheck1, 1);
}
