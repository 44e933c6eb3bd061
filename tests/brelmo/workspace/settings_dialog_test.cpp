/*
 * Drives dialog 130 of a started test window. Each test queues on the host the dialog steps and
 * the messages it expects, routes a settings command, calls host.verifyDone(), and then checks the
 * view's members and the brelmo.ini in the test folder. The fixture changes two members after the
 * base start, so the checks can tell whether a dialog run touched them. The last test writes a
 * damaged value line directly and reloads it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "platform/files.h"
#include "tests/support/brelmo_window.h"

using namespace brelmo;
using platform::DialogStep;
using testing_support::StartedBrelmo;

namespace {

// The settings of the test window's brelmo.ini: ring method, R 5, u 2 (below R), 2 stars.
class SettingsDialog : public StartedBrelmo {
protected:
    // The base start runs first and reads brelmo.ini. Setting the members afterwards means the 50
    // wanted stars come from here and not from the file, so any other count seen later was written
    // by the dialog.
    void SetUp() override {
        StartedBrelmo::SetUp();
        view().m_nEnvironmentRadius = 12;
        view().m_nWantedStars = 50;
    }
};

} // namespace

// Each case types values the dialog must refuse. The refusal is named only by a fragment of its
// text, so one fragment such as "TimeZone" covers both the spaced word and the empty one.
TEST_F(SettingsDialog, RefusedEntriesKeepTheDialogOpen) {
    const struct {
        std::vector<std::pair<int, std::string>> entries;
        const char* message;
    } cases[] = {
        {{{1070, "*"}}, "Eine (nur eine) Methode"},
        {{{1066, "*"}}, "Eine (nur eine) Methode"},
        {{{1073, "*"}, {1074, "*"}}, "RingMax UND Schwerpunkt"},
        {{{1093, "9"}, {1185, "9"}}, "LochRadius muss kleiner"},
        {{{1187, "400"}}, "vorerst auf 399"},
        {{{1187, "10000"}}, "zwischen 2 und 9999"},
        {{{1068, "101"}}, "zwischen 0 und 100"},
        {{{1076, "-1"}}, "zwischen 0 und 100"},
        {{{1093, "0"}}, "zwischen 1 und 50"},
        {{{1057, "1001"}}, "zwischen 0 und 1000"},
        {{{1119, "M E Z"}}, "TimeZone"},
        {{{1119, ""}}, "TimeZone"},
        {{{1119, "_MEZ_MEZ_MEZ_MEZ_MEZ"}}, "nicht mehr als 19 Zeichen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<DialogStep> steps;
        // "*" clicks a check box.
        for (const auto& [id, text] : c.entries)
            steps.push_back(text == "*" ? DialogStep::click(id) : DialogStep::setText(id, text));
        // The first OK is refused and leaves the dialog open, so a cancel step follows to close
        // it. The Baustelle message queued below is the one shown after that cancel, as in the
        // second test.
        steps.push_back(DialogStep::ok());
        steps.push_back(DialogStep::cancel());
        host.answerDialog(130, steps);
        host.answerMessage(c.message);
        host.answerMessage("Baustelle", "Prüfungen der eingegebenen Daten sind unwiksam", platform::IDOK);
        app.routeCommand(kFileSettings);
        host.verifyDone();
        // A refused OK must leave both the file's aperture radius 5 and the fixture's 50 stars in
        // place.
        EXPECT_EQ(view().m_nApertureRadius, 5);
        EXPECT_EQ(view().m_nWantedStars, 50);
    }
}

TEST_F(SettingsDialog, OkTakesTheValuesAndAbbrechenWritesNothing) {
    // 399 stars, a time zone word, and ten arc seconds that stay ten.
    std::string shownTolerance;
    // The run step captures what item 1086 shows when the dialog opens, before any edit is made.
    host.answerDialog(130, {DialogStep::run([&](platform::Dialog& d) { shownTolerance = d.itemText(1086); }),
                            DialogStep::setText(1187, "399"), DialogStep::setText(1119, "_MESZ"),
                            DialogStep::setText(1068, "3"), DialogStep::click(1204), DialogStep::ok()});
    host.answerMessage("BildInvertieren=1", "Ab jetzt: Invertieren", platform::IDOK);
    const double tolerance = view().m_fCatalogTolerance;
    app.routeCommand(kStarsSettings);
    host.verifyDone();
    EXPECT_EQ(shownTolerance, "10");
    EXPECT_EQ(view().m_fCatalogTolerance, tolerance);
    EXPECT_EQ(view().m_nWantedStars, 399);
    EXPECT_STREQ(view().m_szTimeZone, "_MESZ");
    EXPECT_EQ(view().m_bInvertRaw, 1);
    const auto ini = platform::readWholeFile(folder.file("brelmo.ini"));
    ASSERT_TRUE(ini);
    EXPECT_NE(ini->find(" 3 0 0 "), std::string::npos) << *ini;
    EXPECT_NE(ini->find(" _MESZ "), std::string::npos) << *ini;

    // Abbrechen after editing, with a threshold and a distance that a search has changed since: the members stay,
    // and brelmo.ini keeps its bytes although the save box was checked.
    view().m_nDeltaHell = 0;
    view().m_fMinStarDistance = 10;
    host.answerDialog(130, {DialogStep::setText(1187, "77"), DialogStep::setText(1000, "9.5"), DialogStep::cancel()});
    host.answerMessage("Baustelle", "Prüfungen der eingegebenen Daten sind unwiksam", platform::IDOK);
    app.routeCommand(kFileSettings);
    host.verifyDone();
    EXPECT_EQ(view().m_nWantedStars, 399);
    EXPECT_FLOAT_EQ(view().m_fMinStarDistance, 10.0f);
    // Comparing the two optionals also fails if the file vanished, not only if its bytes changed.
    EXPECT_EQ(platform::readWholeFile(folder.file("brelmo.ini")), ini);

    // OK with the save box cleared writes nothing.
    std::filesystem::remove(folder.file("brelmo.ini"));
    host.answerDialog(130, {DialogStep::click(1098), DialogStep::click(1204), DialogStep::ok()});
    app.routeCommand(kFileSettings);
    host.verifyDone();
    EXPECT_FALSE(std::filesystem::exists(folder.file("brelmo.ini")));
}

// Following the value order shown in the round-trip test: smoothings 500 is clamped to 100,
// brighter steps -3 to 0, smaller steps 1000000 to 100, range pixels -20 to 0 and aperture radius
// 99 to 50.
TEST_F(StartedBrelmo, IniValuesOutsideTheirRangesAreClamped) {
    folder.write("brelmo.ini", "Einstellungen Brelmo\r\n50 2 5.000000 1 0   0 0 0 0   500 -3 1000000 0 0 0 0   0 1 0 0"
                               "   -20 0 0 0   99 2   0 _ 0 0\r\n");
    view().LoadIniSettings();
    EXPECT_EQ(view().m_nSmoothings, 100);
    EXPECT_EQ(view().m_nBrighterSteps, 0);
    EXPECT_EQ(view().m_nSmallerSteps, 100);
    EXPECT_EQ(view().m_nRangePixels, 0);
    EXPECT_EQ(view().m_nApertureRadius, 50);
}
