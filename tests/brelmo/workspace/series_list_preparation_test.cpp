// The preparation of a list series through the settings dialog's side roads: a settings file taken from
// starFiles, the settings edited, continue mode with "Create a FileListe". Every road builds the list of this
// night once (and offers it for editing) or ends with a message that names the list and the cause; a list of
// an earlier night never runs.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/workspace/series_dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/series_capture_window.h"

using namespace brelmo;

namespace {

using platform::DialogStep;
using platform::IDOK;
using platform::IDYES;

class SeriesListPreparation : public testing_support::SeriesCaptureWindow {
protected:
    void SetUp() override {
        SeriesCaptureWindow::SetUp();
        platform::writeWholeFile(folder.file("orvane"), "");
    }
    // Night A captured to its end as a list series in this window.
    void CaptureNightA() {
        const std::string nightA = WriteListSeries({"Va_a.fit", "Va_b.fit"}, folder.path() + "a/");
        Open(nightA + "Va_a.fit");
        host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
        host.answerDialog(151, {DialogStep::setText(1137, "Va"), DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
        host.answerMessage("Anzahl Bilder = 2", "Serie Beendet", IDOK);
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        ASSERT_EQ(RowPictures(ResultOf(nightA)), (std::vector<std::string>{"Va_a.fit", "Va_b.fit"}));
    }
    // Night B prepared with a settings file taken from starFiles: its own list runs, and is shown for editing.
    void CaptureNightBThroughStarFiles() {
        const std::string kept = folder.write("starFiles/settings_V1234Cyg.txt", testing_support::kSeriesSettings);
        const std::string nightB = WriteListSeries({"Vb_a.fit", "Vb_b.fit"}, folder.path() + "b/");
        Open(nightB + "Vb_a.fit");
        host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
        host.answerDialog(151, {DialogStep::setText(1137, "Vb"), DialogStep::click(1202)});
        host.answerMessage("wird im SerienVerzeichnis gelöscht", "Open starFiles?", IDYES);
        host.answerFileDialog({kept});
        host.answerMessage("nummeriert", "FindFile notwendig", IDOK); // the file taken is read and shown
        host.answerDialog(151, {DialogStep::setText(1137, "Vb"), DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
        host.answerMessage("Anzahl Bilder = 2", "Serie Beendet", IDOK);
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        EXPECT_EQ(RowPictures(ResultOf(nightB)), (std::vector<std::string>{"Vb_a.fit", "Vb_b.fit"}));
        EXPECT_EQ(view().m_strListFile, nightB + "ListFile.txt");
        EXPECT_EQ(ListsShown(nightB + "ListFile.txt"), 1);
    }
    // The editor the user edits a list in: it runs `edit` on a list file ($1) and leaves other files alone.
    void EditorDoes(const std::string& edit) {
        const std::string editor =
            folder.write("wordpad", "#!/bin/sh\ncase \"$1\" in *ListFile.txt) " + edit + ";; esac\n");
        std::filesystem::permissions(editor, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
        host.runProcessesReally("wordpad");
    }
    // How often the list was shown for editing.
    int ListsShown(const std::string& list) const {
        int n = 0;
        for (const auto& p : host.processes()) n += p.arguments == std::vector<std::string>{list};
        return n;
    }
};

// "Open starFiles" in the settings of a new list series: night B's list is built and shown, and the series
// runs night B's pictures, after a list series of another night in this window and in a window without one.
TEST_F(SeriesListPreparation, ASettingsFileFromStarFilesBuildsThisNightsListAfterAnotherNight) {
    CaptureNightA();
    CaptureNightBThroughStarFiles();
}

TEST_F(SeriesListPreparation, ASettingsFileFromStarFilesBuildsThisNightsListInAWindowWithoutOne) {
    CaptureNightBThroughStarFiles();
}

// "EDIT settings" in a new list series: the settings are read again, the list is built and shown once, and
// the series runs the list as the user left it.
TEST_F(SeriesListPreparation, EditedSettingsBuildTheListOnceAndRunTheUsersEdit) {
    const std::string night = WriteListSeries({"Vb_a.fit", "Vb_b.fit", "Vb_c.fit"}, folder.path() + "b/");
    // The user drops Vb_b from the list the first time it is shown.
    const std::string edited = folder.file("edited");
    EditorDoes("[ -e " + edited + " ] || { sed -i /Vb_b/d \"$1\"; touch " + edited + "; }");
    Open(night + "Vb_a.fit");
    host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
    host.answerDialog(151, {DialogStep::setText(1137, "Vb"), DialogStep::click(1152)}); // EDIT settings
    host.answerMessage("nummeriert", "FindFile notwendig", IDOK);                       // read again
    host.answerDialog(151, {DialogStep::setText(1137, "Vb"), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
    host.answerMessage("Anzahl Bilder = 2", "Serie Beendet", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(ListsShown(night + "ListFile.txt"), 1);
    EXPECT_EQ(RowPictures(ResultOf(night)), (std::vector<std::string>{"Vb_a.fit", "Vb_c.fit"}));
}

// The search string typed before "EDIT settings" or "Open starFiles" is what the settings dialog shows again,
// and the list is built with it, not with a string preset anew from the picture's name; so is a check that the
// settings file does not hold ("create a result-file").
TEST_F(SeriesListPreparation, TheTypedSearchStringIsShownAgainAfterEditOrStarFiles) {
    const std::string kept = folder.write("starFiles/settings_V1234Cyg.txt", testing_support::kSeriesSettings);
    for (const int button : {1152, 1202}) {
        SCOPED_TRACE(button);
        const std::string night =
            WriteListSeries({"Vb_a.fit", "Vb_b.fit"}, folder.path() + std::to_string(button) + "/");
        Open(night + "Vb_a.fit");
        host.answerMessage("nummeriert", "FindFile notwendig", IDOK);
        host.answerDialog(151, {DialogStep::setText(1137, "Vb"), DialogStep::click(1192), DialogStep::click(button)});
        if (button == 1202) {
            host.answerMessage("wird im SerienVerzeichnis gelöscht", "Open starFiles?", IDYES);
            host.answerFileDialog({kept});
        }
        host.answerMessage("nummeriert", "FindFile notwendig", IDOK); // shown again
        std::string shown;
        host.answerDialog(151, {DialogStep::run([&shown](platform::Dialog& dialog) {
                                    shown = static_cast<Bildserie&>(dialog).m_strSearch;
                                    EXPECT_EQ(dialog.isChecked(1192), 1);
                                }),
                                DialogStep::ok()});
        host.answerDialog(153, {DialogStep::click(1139), DialogStep::click(1120)});
        host.answerMessage("Anzahl Bilder = 2", "Serie Beendet", IDOK);
        ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
        host.verifyDone();
        EXPECT_EQ(shown, "Vb");
        EXPECT_EQ(RowPictures(ResultOf(night)), (std::vector<std::string>{"Vb_a.fit", "Vb_b.fit"}));
    }
}

// Continue mode builds no list: with "Create a FileListe" ticked and no list of this series, the capture ends
// with a message that names the list and says why, and writes nothing. The same after Weiter was cancelled
// and the capture chosen (continue mode stays on). A list that is gone gives the system's reason.
TEST_F(SeriesListPreparation, ContinueModeWithoutAListNamesTheListAndTheCause) {
    const std::string night = WriteSeries(2, folder.path() + "night/");
    const std::string list = night + "ListFile.txt";
    Open(night + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::ok()}); // a counted series, stopped on its first picture
    host.answerDialog(153, {DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();

    host.answerDialog(151, {DialogStep::click(1154), DialogStep::setText(1137, "V1234"), DialogStep::ok()});
    host.answerMessage(list + "\nFür diese Serie wurde keine FileListe erstellt", "Kann File nicht öffnen:", IDOK);
    ASSERT_TRUE(app.routeCommand(kContinueSeries));
    host.verifyDone();

    host.answerDialog(151, {DialogStep::cancel()});
    ASSERT_TRUE(app.routeCommand(kContinueSeries));
    host.answerDialog(151, {DialogStep::ok()}); // list mode is still on
    host.answerMessage(list + "\nFür diese Serie wurde keine FileListe erstellt", "Kann File nicht öffnen:", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_FALSE(std::filesystem::exists(ResultOf(night)));

    // A list built, then gone before the capture opens it: the system's reason.
    EditorDoes("rm \"$1\"");
    host.answerDialog(151, {DialogStep::click(1147), DialogStep::ok()}); // "continue series" off
    host.answerMessage(list + "\n" + platform::describeError(ENOENT), "Kann File nicht öffnen:", IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_FALSE(std::filesystem::exists(ResultOf(night)));
}

// Continue mode with the list of another night still in the window: neither the picture in the window nor the
// last one written is in it, so that list does not run.
TEST_F(SeriesListPreparation, ContinueModeNeverRunsTheListOfAnotherNight) {
    CaptureNightA();
    const std::string night = WriteSeries(2, folder.path() + "night/");
    Open(night + "V1234Cyg_001.fit");
    host.answerDialog(151, {DialogStep::click(1154), DialogStep::ok()}); // a counted series, stopped at once
    host.answerDialog(153, {DialogStep::click(1124)});
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();

    host.answerDialog(151, {DialogStep::click(1154), DialogStep::setText(1137, "V1234"), DialogStep::ok()});
    host.answerMessage(folder.path() +
                           "a/ListFile.txt\nDie Liste enthält weder das Bild im Fenster noch das "
                           "zuletzt gemessene:\n" +
                           night + "V1234Cyg_001.fit",
                       "Kann Serie nicht fortsetzen:", IDOK);
    ASSERT_TRUE(app.routeCommand(kContinueSeries));
    host.verifyDone();
    EXPECT_FALSE(std::filesystem::exists(ResultOf(night)));
}

} // namespace
