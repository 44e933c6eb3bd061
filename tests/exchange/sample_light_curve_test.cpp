// The README's first walk: orvane on the sample light curve, the observer code typed into the light-curve
// settings, and an AAVSO report of the curve that opens in the desktop's viewer; a report is written whether or
// not a viewer shows it, and without one the user learns where it lies.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvane/app/command_ids.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "tests/support/orvane_window.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(SampleLightCurve, TheAavsoReportCarriesTheObserverCodeAndOpensInTheViewerOrIsNamed) {
    struct Case {
        const char* what;
        platform::ProcessOutcome viewer;
        const char* box; // nullptr: the viewer shows the report
    };
    const Case cases[] = {
        {"a desktop with a text viewer", {true, 0}, nullptr},
        {"no program for text files", {true, 3}, "xdg-open fand kein Programm zum Anzeigen"},
        {"no xdg-open", {false, -1}, "xdg-open ließ sich nicht starten."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScratchFolder data;
        const std::string sample = data.path() + "Result_Cyg_SynEA_2024-08-10.txt";
        std::filesystem::copy_file(std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt", sample);
        // A first start: the program folder holds no settings file, and no box asks about it.
        testing_support::OrvaneWindow orvane(sample);
        platform::ScriptHost& host = orvane.host;
        host.processOutcome("xdg-open", c.viewer);

        // "== Light curve == > open result.txt", the note on the command line confirmed.
        host.answerMessage("periode: CmdLine Create:", platform::IDOK);
        ASSERT_TRUE(orvane.app.routeCommand(orvane::kOpenResult));
        // "S e t t i n g s   Lichtkurve": the code beside "Observer+ BAV-abbr".
        host.answerDialog(131, {platform::DialogStep::setText(1072, "XYZ"), platform::DialogStep::ok()});
        ASSERT_TRUE(orvane.app.routeCommand(orvane::kLightCurveSettings));
        // "BAV/AASVO light curve": the check star's quality, then the report in the viewer.
        host.answerMessage("Quality check-star:   magG= 11.20", "Check-Star", platform::IDOK);
        const std::string report = data.path() + "XYZ_20240810-20240816_Cyg_SynEA_.txt";
        if (c.box) host.answerMessage(c.box, "Anzeige nicht möglich", platform::IDOK);
        ASSERT_TRUE(orvane.app.routeCommand(orvane::kBavAavsoLightCurve));
        host.verifyDone();

        ASSERT_EQ(host.processes().size(), 1u);
        EXPECT_EQ(host.processes()[0].program, "xdg-open");
        EXPECT_EQ(host.processes()[0].arguments, std::vector<std::string>{report});
        if (c.box) {
            EXPECT_NE(host.messages().back().text.find("\n" + report), std::string::npos);
        }
        const std::optional<std::string> text = platform::readWholeFile(report);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->rfind("#TYPE=Extended\r\n#DELIM=,\r\n#OBSCODE=XYZ\r\n", 0), 0u);
        EXPECT_NE(text->find("\r\nCyg SynEA,2460533.3750,"), std::string::npos);
        EXPECT_NE(text->find(",TG,NO,STD,ENSEMBLE,na,000-BMQ-412,"), std::string::npos);

        // The settings keep the code for the next start.
        orvane.app.closeAll();
        EXPECT_EQ(
            platform::getProfileString(orvane.folder.path() + "orvane22.ini", "Beobachter", "BAV_Kurzel", "", 100),
            "XYZ");
    }
}

} // namespace
