// A series taken up again after it stopped: "Weiter" (continue mode) and the capture that resumes a stopped
// list series. The result file gets each picture once, in the order of the series, under one header.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/series_capture_window.h"

using namespace brelmo;

namespace {

using platform::DialogStep;
using platform::IDOK;
using platform::IDYES;

class SeriesContinue : public testing_support::SeriesCaptureWindow {
protected:
    void SetUp() override {
        SeriesCaptureWindow::SetUp();
        platform::writeWholeFile(folder.file("orvane"), "");
    }
    // The first per-picture dialog of a capture names this picture; AUTO RUN and USE there.
    void AutoRunFrom(const std::string& picture) {
        host.answerDialog(153, {DialogStep::run([picture](platform::Dialog& d) {
                                    EXPECT_EQ(platform::fileNameOf(d.itemText(1110)), picture);
                                }),
                                DialogStep::click(1139), DialogStep::click(1120)});
    }
    std::vector<std::string> Names(const std::string& stem, int count) {
        std::vector<std::string> names;
        for (int k = 0; k < count; ++k) names.push_back(platform::format("%s_%c.fit", stem.c_str(), 'a' + k));
        return names;
    }
};

// A list series ended by "Series BREAK" on its third picture: Weiter measures that picture and goes on behind
// it in the list, not from the top.
TEST_F(SeriesContinue, WeiterOnAnEndedListSeriesGoesOnBehindItsLastPicture) {
    const std::string night = WriteListSeries(Names("Vl", 4), folder.path() + "list/");
    Open(night + "Vl_a.fit");
    host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
    host.answerDialog(151, {DialogStep::setText(1137, "Vl"), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1120)});
    host.answerDialog(153, {DialogStep::click(1120)});
    host.answerDialog(153, {DialogStep::click(1124)}); // c: Series BREAK
    host.answerMessage("Anzahl Bilder = 3", "Serie Beendet", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    ASSERT_EQ(RowPictures(ResultOf(night)), (std::vector<std::string>{"Vl_a.fit", "Vl_b.fit"}));

    host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
    host.answerDialog(151, {DialogStep::ok()});
    AutoRunFrom("Vl_c.fit");
    host.answerMessage("Anzahl Bilder = 2", "Serie Beendet", IDOK);
    ASSERT_TRUE(app.routeCommand(kContinueSeries));
    host.verifyDone();
    EXPECT_EQ(RowPictures(ResultOf(night)), Names("Vl", 4));
    EXPECT_EQ(Blocks(ResultOf(night)), 1);
}

// A click or key that stops AUTO RUN: the picture measured when it came keeps its row, and the series taken up
// again starts behind it, so that every picture is written once.
TEST_F(SeriesContinue, AStopDuringAutoRunWritesEachPictureOnce) {
    struct Case {
        const char* name;
        bool list;
        std::function<void()> stop;            // the user's input at the fourth picture
        std::vector<DialogStep> stoppedDialog; // the dialog that input opens, if any
        int resume;                            // the command that takes the series up again
    };
    const Case cases[] = {
        {"a click in a counted series, Weiter",
         false,
         [this] {
             app.mouseInput(view(), platform::MouseInput::LButtonDown, 0, {300, -300});
         },
         {},
         kContinueSeries},
        {"Space in a counted series, USE in the dialog, Weiter",
         false,
         [this] { app.keyPress(platform::VK_SPACE, 0, ' '); },
         {DialogStep::click(1120)},
         kContinueSeries},
        {"a key in a list series, the capture resumes it",
         true,
         [this] { app.keyPress('K', 0, 'k'); },
         {},
         kCaptureLightCurve},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string night = folder.path() + "night/";
        std::filesystem::remove_all(night);
        view().m_bContinue = view().m_bListMode = 0; // the series before was continued
        std::vector<std::string> all;
        if (c.list) {
            all = Names("Vl", 6);
            WriteListSeries(all, night);
            Open(night + all[0]);
            host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
            host.answerDialog(151, {DialogStep::setText(1137, "Vl"), DialogStep::ok()});
        } else {
            WriteSeries(6, night);
            for (int k = 1; k <= 6; ++k) all.push_back(platform::format("V1234Cyg_%03d.fit", k));
            Open(night + all[0]);
            host.answerDialog(151, {DialogStep::ok()});
        }
        host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
        host.atPump(host.pumpCount() + 4, c.stop);
        if (!c.stoppedDialog.empty()) host.answerDialog(153, c.stoppedDialog);
        if (c.list) host.answerMessage("Anzahl Bilder = 4", "Serie wird unterbrochen", IDOK);
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        ASSERT_EQ(RowPictures(ResultOf(night)), std::vector<std::string>(all.begin(), all.begin() + 4));

        host.answerDialog(151, {DialogStep::ok()});
        AutoRunFrom(all[4]);
        if (c.list)
            host.answerMessage("Anzahl Bilder = 2", "Serie Beendet", IDOK);
        else
            host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
        ASSERT_TRUE(app.routeCommand(c.resume));
        host.verifyDone();
        EXPECT_EQ(RowPictures(ResultOf(night)), all);
        EXPECT_EQ(Blocks(ResultOf(night)), 1);
    }
}

// A series taken up again from a picture before its last row (reopened by hand): the pictures that have their
// row already are measured but not written again, so each picture stays once in the block. The same when
// "continue series" is ticked for a capture started from the first picture.
TEST_F(SeriesContinue, TakenUpFromAnEarlierPictureEachPictureIsWrittenOnce) {
    struct Case {
        const char* name;
        int command;
        std::vector<DialogStep> settings;
    };
    const Case cases[] = {
        {"Weiter", kContinueSeries, {DialogStep::ok()}},
        {"continue series ticked", kCaptureLightCurve, {DialogStep::click(1147), DialogStep::ok()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string night = folder.path() + "night/";
        std::filesystem::remove_all(night);
        view().m_bContinue = 0;
        WriteSeries(4, night);
        Open(night + "V1234Cyg_001.fit");
        host.answerDialog(151, {DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(1120)});
        host.answerDialog(153, {DialogStep::click(1120)});
        host.answerDialog(153, {DialogStep::click(1124)}); // Series BREAK on the third picture
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        ASSERT_EQ(RowPictures(ResultOf(night)), (std::vector<std::string>{"V1234Cyg_001.fit", "V1234Cyg_002.fit"}));

        Open(night + "V1234Cyg_001.fit");
        host.answerDialog(151, c.settings);
        AutoRunFrom("V1234Cyg_001.fit");
        host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
        ASSERT_TRUE(app.routeCommand(c.command));
        host.verifyDone();
        EXPECT_EQ(RowPictures(ResultOf(night)), (std::vector<std::string>{"V1234Cyg_001.fit", "V1234Cyg_002.fit",
                                                                          "V1234Cyg_003.fit", "V1234Cyg_004.fit"}));
        EXPECT_EQ(Blocks(ResultOf(night)), 1);
    }
}

// A block whose first row was never written gets its header with the first row that is: after a failed first
// row, Weiter; and continue mode on a result file deleted meanwhile starts a new block.
TEST_F(SeriesContinue, ContinuedRowsAlwaysFollowAHeader) {
    struct Case {
        const char* name;
        std::function<void(const std::string& night)> before; // leaves the window with a series to continue
        int command;
    };
    const Case cases[] = {
        {"the first row failed, Weiter",
         [this](const std::string& night) {
             Open(night + "V1234Cyg_001.fit");
             host.answerDialog(151, {DialogStep::ok()});
             host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
             host.answerMessage("Result.txt konnte nicht beschrieben werden", "ERROR4711", IDOK);
             testing_support::FileSizeLimit fullDisk(40);
             ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
         },
         kContinueSeries},
        {"the result file deleted, continue",
         [this](const std::string& night) {
             Open(night + "V1234Cyg_001.fit");
             AutoRun();
             host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
             ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
             std::filesystem::remove(ResultOf(night));
             Open(night + "V1234Cyg_001.fit");
         },
         kCaptureLightCurveContinue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string night = folder.path() + "night/";
        std::filesystem::remove_all(night);
        WriteSeries(3, night);
        c.before(night);
        host.verifyDone();
        ASSERT_EQ(RowPictures(ResultOf(night)).size(), 0u);

        host.answerDialog(151, {DialogStep::ok()});
        AutoRunFrom("V1234Cyg_001.fit");
        host.answerMessage("zu viele fehlende Dateien", "Abbruch der Serie", IDYES);
        ASSERT_TRUE(app.routeCommand(c.command));
        host.verifyDone();
        const std::string text = platform::readWholeFile(ResultOf(night)).value_or("");
        EXPECT_EQ(text.rfind("RESULT6.TXT", 0), 0u) << text;
        EXPECT_EQ(Blocks(ResultOf(night)), 1);
        EXPECT_EQ(RowPictures(ResultOf(night)).size(), 3u);
    }
}

// Rows continued under a block's header are read by that header's number of stars: a settings file edited to
// name more or fewer stars does not continue the block (nothing is written), and says why. A star named like
// the header's marker does not hide the header.
TEST_F(SeriesContinue, WeiterWithAnotherNumberOfStarsIsRefusedAndWritesNothing) {
    const std::string star = "Star  3   150  120                  C2  10.900  11.400 10.500\r\n";
    const std::string fourStars = testing_support::kSeriesSettings;
    const std::string threeStars = fourStars.substr(0, fourStars.find(star));
    const std::string fiveStars = fourStars + "Star  4    30   30                  C3  11.000  11.500 10.600\r\n";
    const std::string markerNamed = threeStars + "Star  3   150  120         RESULT6.TXT  10.900  11.400 10.500\r\n" +
                                    fourStars.substr(threeStars.size() + star.size());
    const struct {
        std::string first, edited;
    } cases[] = {{fourStars, threeStars}, {fourStars, fiveStars}, {markerNamed, threeStars}};
    for (const auto& [first, edited] : cases) {
        SCOPED_TRACE(first.size() + edited.size());
        const std::string night = folder.path() + "night/";
        std::filesystem::remove_all(night);
        view().m_bContinue = 0;
        WriteSeries(4, night);
        platform::writeWholeFile(night + "settings_V1234Cyg.txt", first);
        Open(night + "V1234Cyg_001.fit");
        host.answerDialog(151, {DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(1120)});
        host.answerDialog(153, {DialogStep::click(1124)}); // Series BREAK on the second picture
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        const std::string before = platform::readWholeFile(ResultOf(night)).value_or("");
        ASSERT_EQ(RowPictures(ResultOf(night)), (std::vector<std::string>{"V1234Cyg_001.fit"}));

        platform::writeWholeFile(night + "settings_V1234Cyg.txt", edited);
        host.answerDialog(151, {DialogStep::ok()});
        host.answerMessage("4 Sterne", "Kann Serie nicht fortsetzen:", IDOK);
        ASSERT_TRUE(app.routeCommand(kContinueSeries));
        host.verifyDone();
        EXPECT_EQ(platform::readWholeFile(ResultOf(night)).value_or(""), before);
    }
}

} // namespace
