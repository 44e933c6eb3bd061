/*
 * Checks ScriptHost, a host that answers message boxes, file dialogs and modal dialogs from queued
 * scripted answers instead of a user, and also fires callbacks at given pump counts. It records
 * what it showed, including message texts and drawing-area paints, until clearRecords. Tests queue
 * answers, make the calls, then call verifyDone so unused answers are reported. CollectingHost
 * routes each failure into a list, so a test can count failures without failing itself.
 */
#include <gtest/gtest.h>

#include "platform/script_host.h"

using namespace platform;

namespace {

// A script host whose failures are collected instead of failing the test.
struct CollectingHost : ScriptHost {
    CollectingHost() {
        // Each failure message is appended in the order it is reported.
        setFailureHandler([this](const std::string& m) { collected.push_back(m); });
    }
    std::vector<std::string> collected;
};

class Empty : public Dialog {
public:
    // Dialog 300 has no controls, so only its script can close it.
    Empty() : Dialog({300, "Empty", {100, 50}, "MS Shell Dlg", 8, {}}) {}
};

} // namespace

TEST(ScriptHost, AnswersMessageBoxesInOrderAndRecordsThem) {
    CollectingHost host;
    // Answers are chainable and used in queue order. The text given must occur within the message,
    // so "erste" matches "die erste Frage". The three-argument form also gives a caption text,
    // here "Frage", and the recorded caption is "Frage:".
    host.answerMessage("erste", IDYES).answerMessage("zweite", "Frage", IDNO);
    EXPECT_EQ(host.messageBox("die erste Frage", "", Buttons::YesNo), IDYES);
    EXPECT_EQ(host.messageBox("die zweite", "Frage:", Buttons::YesNo), IDNO);
    host.verifyDone();
    EXPECT_TRUE(host.collected.empty());
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[1].caption, "Frage:");

    // Clearing the records empties the message list but does not affect answers still queued.
    host.clearRecords();
    host.answerMessage("dritte");
    host.messageBox("die dritte");
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, "die dritte");
}

// Five failures are expected: the unanswered message box, file dialog and modal dialog, plus the
// two answers left unused at verifyDone. Unanswered calls fall back to IDNO, no files and
// IDCANCEL.
TEST(ScriptHost, SurprisesAndUnusedAnswersFail) {
    CollectingHost host;
    // An unexpected question gets the answer that changes least.
    EXPECT_EQ(host.messageBox("Soll alles gelöscht werden?", "", Buttons::YesNo), IDNO);
    EXPECT_EQ(host.fileDialog({}).size(), 0u);
    Empty dialog;
    EXPECT_EQ(host.runModal(dialog), IDCANCEL);
    host.answerMessage("never asked").answerFileDialog({"a.txt"});
    host.verifyDone();
    EXPECT_EQ(host.collected.size(), 5u);
}

TEST(ScriptHost, AMessageThatDoesNotMatchTheNextAnswerFails) {
    CollectingHost host;
    host.answerMessage("expected text");
    // A mismatched message counts as one failure but leaves the answer queued, so the next
    // matching message still consumes it, and verifyDone adds nothing.
    host.messageBox("other text");
    EXPECT_EQ(host.collected.size(), 1u);
    host.messageBox("the expected text");
    host.verifyDone();
    EXPECT_EQ(host.collected.size(), 1u);
}

TEST(ScriptHost, ADialogLeftOpenByItsScriptFails) {
    CollectingHost host;
    Empty dialog;
    // An empty step list leaves the dialog open, so runModal returns IDCANCEL and records one
    // failure.
    host.answerDialog(300, {});
    EXPECT_EQ(host.runModal(dialog), IDCANCEL);
    EXPECT_EQ(host.collected.size(), 1u);
}

TEST(ScriptHost, FileDialogChoiceMovesTheCurrentFolder) {
    CollectingHost host;
    host.setCurrentFolder("/start");
    // The chosen files move the current folder to their folder, with a trailing '/'. The following
    // empty answer stands for a cancel and leaves the folder unchanged.
    host.answerFileDialog({"/data/series/Result_a.txt", "/data/series/Result_b.txt"}).answerFileDialog({});
    EXPECT_EQ(host.fileDialog({}).size(), 2u);
    EXPECT_EQ(host.currentFolder(), "/data/series/");
    EXPECT_TRUE(host.fileDialog({}).empty()); // cancelled: the folder stays
    EXPECT_EQ(host.currentFolder(), "/data/series/");
    // A relative path has its '\\' turned into '/' and is joined to the current folder; an
    // absolute path is returned unchanged.
    EXPECT_EQ(host.resolvePath("Help\\Hilfe.rtf"), "/data/series/Help/Hilfe.rtf");
    EXPECT_EQ(host.resolvePath("/abs/x.txt"), "/abs/x.txt");
    // A '\\' in a chosen file's name is part of the name on this system, no folder.
    host.answerFileDialog({"/data/pictures/c\\d.bmp"});
    host.fileDialog({});
    EXPECT_EQ(host.currentFolder(), "/data/pictures/");
}

TEST(ScriptHost, PumpDeliversScriptedInputAtItsTurn) {
    CollectingHost host;
    int stopAt = 0;
    // The callback runs on the third pump, when pumpCount is 3, so the loop stops early and
    // nothing scripted is left over.
    host.atPump(3, [&] { stopAt = host.pumpCount(); });
    for (int i = 0; i < 5 && stopAt == 0; ++i) host.pump(1);
    EXPECT_EQ(stopAt, 3);
    host.verifyDone();
    EXPECT_TRUE(host.collected.empty());
}

namespace {

// A dialog with a drawing area that draws a dot where it was last clicked and a button that hides the area.
class Dotted : public Dialog {
public:
    // Drawing area 10 has a border, button 11 hides that area, and OK closes the dialog.
    Dotted()
        : Dialog({301,
                  "Dotted",
                  {100, 80},
                  "MS Shell Dlg",
                  8,
                  {{10, ControlKind::DrawingArea, dialogRect(5, 5, 90, 50), "", StyleBorder},
                   {11, ControlKind::PushButton, dialogRect(5, 60, 40, 14), "weg", StyleNone},
                   {IDOK, ControlKind::PushButton, dialogRect(50, 60, 40, 14), "OK", StyleDefaultButton}}}) {}
    void onPaint(int id, Canvas& canvas) override {
        if (id == 10) canvas.textOut(dot.x, dot.y, "*");
    }
    void onAreaClick(int id, Point point) override {
        clicks.push_back({id, point});
        dot = point;
        // The invalidate makes the host paint the area again, and that paint is recorded.
        invalidateItem(id);
    }
    void onCommand(int id, ControlEvent) override {
        if (id == 11) showItem(10, false);
    }
    Point dot{1, 2};
    std::vector<std::pair<int, Point>> clicks;
};

} // namespace

TEST(ScriptHost, DrawingAreasArePaintedWhenShownAndWhenAskedAndHearClicks) {
    CollectingHost host;
    Dotted dialog;
    // Trace of the steps: the first click lands in area 10 at 30,40 and causes a repaint. The
    // click on 11 hides the area. The later clicks at 7,8 and 50,60 hit a hidden area, and the
    // clickAt on button 11 is no area click. With no OK, the dialog stays open and one failure is
    // recorded.
    host.answerDialog(301, {DialogStep::clickAt(10, {30, 40}), DialogStep::click(11), DialogStep::clickAt(10, {7, 8}),
                            DialogStep::clickAt(11, {3, 3}), DialogStep::clickAt(10, {50, 60})});
    host.runModal(dialog); // the area is hidden after two steps, and the dialog stays open
    ASSERT_EQ(dialog.clicks.size(), 1u) << "a hidden area and a button hear no click";
    EXPECT_EQ(dialog.clicks[0].second, (Point{30, 40}));
    ASSERT_EQ(host.areaPaints().size(), 2u) << "when opened and after the click; the hidden area is not painted";
    const RecordingCanvas* first = host.areaPaints()[0].canvas.get();
    ASSERT_NE(first->findText("*"), nullptr);
    EXPECT_EQ(first->findText("*")->logical[0], (Point{1, 2}));
    // Button 11 is not a drawing area, so no paint is recorded for it.
    EXPECT_EQ(host.lastAreaPaint(301, 10)->findText("*")->logical[0], (Point{30, 40}));
    EXPECT_EQ(host.lastAreaPaint(301, 11), nullptr);
    EXPECT_EQ(host.collected.size(), 1u) << "the dialog left open";

    // The second run opens a fresh dialog: painted when shown, after the click, but not after OK closed it.
    Dotted second;
    // This run adds an opening paint and a paint after the click, making 4 in total. OK closes the
    // dialog without a further paint.
    host.answerDialog(301, {DialogStep::clickAt(10, {20, 25}), DialogStep::ok()});
    host.runModal(second);
    EXPECT_EQ(host.areaPaints().size(), 4u);
    EXPECT_EQ(host.lastAreaPaint(301, 10)->findText("*")->logical[0], (Point{20, 25}));
    host.clearRecords();
    EXPECT_TRUE(host.areaPaints().empty());
}
