/*
 * Checks that the enabled state of each picture command follows its rule from PictureCommandRules
 * in each of the window states below. Each WindowState pairs a name with a function that drives a
 * freshly started window into that state, plus the loaded and searched flags expected there. A
 * rule's command must be enabled exactly when its rule holds for those flags and the view handles
 * the command. A few commands are checked apart, as always enabled or always disabled, and a last
 * test presses Control+S on a fresh window.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/app/command_rules.h"
#include "platform/keys.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/sensor_pgm.h"
#include "tests/support/series_field.h"

using namespace brelmo;
using testing_support::StartedBrelmo;

namespace {

struct WindowState {
    const char* name;
    std::function<void(testing_support::BrelmoWindow&)> reach;
    bool loaded;
    bool searched;
};

void openFile(testing_support::BrelmoWindow& w, int command, const std::string& name, const std::string& bytes) {
    w.host.answerFileDialog({w.folder.write(name, bytes)});
    w.app.routeCommand(command);
}

void openFits(testing_support::BrelmoWindow& w) {
    // A fixed seed, so the series picture is the same on every run.
    std::mt19937 random(7);
    openFile(w, kFileOpenFit, "field_001.fit", testing_support::SeriesPicture(0, random));
}

// A grey ramp from 0 to 199; for example, grey(1, 1) = 20.
int grey(int x, int y) { return (x * 13 + y * 7) % 200; }

} // namespace

// Each state of a window against the commands of every rule, the settings, the unserved menu items and a
// command without a rule.
TEST(CommandRules, TheMenuFollowsThePictureAndItsSearch) {
    // A folder that the RAW state points TMPDIR at, removed at the end.
    const std::string tmp = testing::TempDir() + "command_rules_tmp/";
    std::filesystem::create_directories(tmp);
    const std::vector<WindowState> states = {
        {"fresh", [](auto&) {}, false, false},
        {"FITS", openFits, true, false},
        {"BMP", [](auto& w) { openFile(w, kFileOpenBmp, "grey.bmp", testing_support::bmpBytes(8, 16, 8, grey)); }, true,
         false},
        {"JPEG", [](auto& w) { openFile(w, kFileOpenJpg, "colour.jpg", testing_support::jpegBytes(16, 8)); }, true,
         false},
        {"PGM", [](auto& w) { openFile(w, kFileOpenPgm, "sensor.pgm", testing_support::sensorPgm(16, 8, grey)); }, true,
         false},
        {"RAW",
         [&](auto& w) {
             // TMPDIR belongs to the whole process and stays set until after the loop.
             setenv("TMPDIR", tmp.c_str(), 1);
             // This state starts the real dcraw rather than a scripted outcome.
             w.host.runProcessesReally("dcraw");
             openFile(w, kFileOpenRaw, "camera.raw", testing_support::nokiaRaw(32, 24, grey));
         },
         true, false},
        {"refused file", [](auto& w) { openFile(w, kFileOpenFit, "broken.fit", "SIMPLE  =  T"); }, false, false},
        {"searched",
         [](auto& w) {
             openFits(w);
             w.app.routeCommand(kStarsSearch);
         },
         true, true},
        {"closed",
         [](auto& w) {
             openFits(w);
             w.app.routeCommand(kCloseFile);
         },
         false, false},
        // "Ceate new image" copies the display into the planes: without a picture there is none to copy.
        {"fresh, new image", [](auto& w) { w.app.routeCommand(kCreateNewImage); }, false, false},
        {"closed, new image",
         [](auto& w) {
             openFits(w);
             w.app.routeCommand(kCloseFile);
             w.app.routeCommand(kCreateNewImage);
         },
         false, false},
    };
    for (const WindowState& state : states) {
        SCOPED_TRACE(state.name);
        // A fresh window for each state, so no state inherits another's picture or search.
        testing_support::BrelmoWindow w;
        w.host.allowUnscripted(true); // file dates, camera notes and refusals
        ASSERT_TRUE(w.start());
        state.reach(w);
        // Stops if a state did not reach the picture state it claims, before the menu is judged by
        // it.
        ASSERT_EQ(w.view().m_bPictureLoaded, state.loaded ? 1 : 0);
        for (const CommandRuleEntry& entry : PictureCommandRules()) {
            bool expected = false;
            switch (entry.rule) {
                case CommandRule::PictureLoaded: expected = state.loaded; break;
                case CommandRule::Searched: expected = state.searched; break;
                case CommandRule::Never: expected = false; break;
                case CommandRule::Always: expected = true; break;
            }
            // A rule never enables what nothing serves (the inspection commands of other work).
            expected = expected && w.view().handlesCommand(entry.id);
            EXPECT_EQ(w.app.commandState(entry.id).enabled, expected) << entry.id;
        }
        // These stay enabled in every state, with or without a picture.
        EXPECT_TRUE(w.app.commandState(kStarsSettings).enabled);
        EXPECT_TRUE(w.app.commandState(kFileOpenFit).enabled);
        EXPECT_TRUE(w.app.commandState(kMeasureAllPictures).enabled);
        // These stay disabled in every state.
        for (int id : std::initializer_list<int>{kFileOpenIni, platform::ID_EDIT_UNDO, platform::ID_EDIT_CUT,
                                                 platform::ID_EDIT_COPY, platform::ID_EDIT_PASTE})
            EXPECT_FALSE(w.app.commandState(id).enabled) << id;
    }
    unsetenv("TMPDIR");
    std::filesystem::remove_all(tmp);
}

TEST_F(StartedBrelmo, ControlSOnAFreshWindowDoesNothing) {
    // Control+S with no picture opens no save dialog and shows no box.
    app.keyPress('S', platform::ModControl, 0);
    EXPECT_TRUE(host.fileDialogs().empty());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(view().m_bPictureLoaded, 0);
}
