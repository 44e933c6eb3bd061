#include <gtest/gtest.h>

#include "platform/script_host.h"

using namespace platform;

namespace {

// A script host whose failures are collected instead of failing the test.
struct CollectingHost : ScriptHost {
    CollectingHost() {
        setFailureHandler([this](const std::string& m) { collected.push_back(m); });
    }
    std::vector<std::string> collected;
};

class Empty : public Dialog {
public:
    Empty() : Dialog({300, "Empty", {100, 50}, "MS Shell Dlg", 8, {}}) {}
};

} // namespace

TEST(ScriptHost, AnswersMessageBoxesInOrderAndRecordsThem) {
    CollectingHost host;
    host.answerMessage("erste", IDYES).answerMessage("zweite", "Frage", IDNO);
    EXPECT_EQ(host.messageBox("die erste Frage", "", Buttons::YesNo), IDYES);
    EXPECT_EQ(host.messageBox("die zweite", "Frage:", Buttons::YesNo), IDNO);
    host.verifyDone();
    EXPECT_TRUE(host.collected.empty());
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[1].caption, "Frage:");

    host.clearRecords();
    host.answerMessage("dritte");
    host.messageBox("die dritte");
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, "die dritte");
}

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
    host.messageBox("other text");
    EXPECT_EQ(host.collected.size(), 1u);
    host.messageBox("the expected text");
    host.verifyDone();
    EXPECT_EQ(host.collected.size(), 1u);
}

TEST(ScriptHost, ADialogLeftOpenByItsScriptFails) {
    CollectingHost host;
    Empty dialog;
    host.answerDialog(300, {});
    EXPECT_EQ(host.runModal(dialog), IDCANCEL);
    EXPECT_EQ(host.collected.size(), 1u);
}

TEST(ScriptHost, FileDialogChoiceMovesTheCurrentFolder) {
    CollectingHost host;
    host.setCurrentFolder("/start");
    host.answerFileDialog({"/data/series/Result_a.txt", "/data/series/Result_b.txt"}).answerFileDialog({});
    EXPECT_EQ(host.fileDialog({}).size(), 2u);
    EXPECT_EQ(host.currentFolder(), "/data/series/");
    EXPECT_TRUE(host.fileDialog({}).empty()); // cancelled: the folder stays
    EXPECT_EQ(host.currentFolder(), "/data/series/");
    EXPECT_EQ(host.resolvePath("Help\\Hilfe.rtf"), "/data/series/Help/Hilfe.rtf");
    EXPECT_EQ(host.resolvePath("/abs/x.txt"), "/abs/x.txt");
}

TEST(ScriptHost, PumpDeliversScriptedInputAtItsTurn) {
    CollectingHost host;
    int stopAt = 0;
    host.atPump(3, [&] { stopAt = host.pumpCount(); });
    for (int i = 0; i < 5 && stopAt == 0; ++i) host.pump(1);
    EXPECT_EQ(stopAt, 3);
    host.verifyDone();
    EXPECT_TRUE(host.collected.empty());
}
