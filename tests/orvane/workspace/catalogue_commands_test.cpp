#include <gtest/gtest.h>

#include <string>

#include "orvane/app/command_ids.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"
#include "tests/support/survey_texts.h"

using namespace orvane;

using testing_support::Messages;

namespace {

// A fixed-column line with texts put at their positions.
std::string Columns(std::initializer_list<std::pair<std::size_t, std::string>> texts) {
    std::string line;
    for (const auto& [position, text] : texts) {
        if (line.size() < position + text.size()) line.resize(position + text.size(), ' ');
        line.replace(position, text.size(), text);
    }
    return line;
}

// GCVS lines as each look-up reads them.
std::string CoordinateLine(const std::string& desig, const std::string& ra, const std::string& de) {
    return Columns({{0, "0100001"},
                    {8, desig},
                    {14, "CYG"},
                    {20, ra},
                    {28, de},
                    {37, "EA"},
                    {49, "5.9"},
                    {74, "2442852.9"},
                    {94, "7.6407"}});
}
std::string NameLine(const std::string& desig, const std::string& period) {
    return Columns({{0, "0100001"},
                    {8, desig},
                    {14, "CYG"},
                    {41, "EA/DM"},
                    {53, "5.87"},
                    {63, "6.20"},
                    {91, "42852.9301"},
                    {111, period}});
}
// The "|" form the interactive look-up splits.
std::string BarLine(const std::string& period) {
    return "0100001|V1143 CYG|  193442.5-053000|EA/DM  |5.87|6.20|6.13|x|2442852.9301|y|" + period + "|";
}

struct Catalogue : testing_support::OrvaneWindow {
    Catalogue() : OrvaneWindow("", true) {}
    void run(int command) { EXPECT_TRUE(app.routeCommand(command)); }
    void gcvs(const std::string& lines) { folder.write("GCVS_iii.sdx", "GCVS export\n" + lines); }
    void vsx(const std::string& lines) { folder.write("vsx.dat", lines); }
    void surveyTexts(const char* ra, const char* de) {
        platform::copyText(view().m_szSurveyId1, sizeof view().m_szSurveyId1, ra);
        platform::copyText(view().m_szSurveyId2, sizeof view().m_szSurveyId2, de);
    }
};

} // namespace

TEST(CatalogueCommands, SurveyCoordinatesFindTheStarAndAskForAWiderWindow) {
    Catalogue orvane;
    CPeriodView& v = orvane.view();
    orvane.gcvs(CoordinateLine("V1143", "193442.0", "+383437") + "\n");

    orvane.surveyTexts("19:34:42.0", "38:34:37"); // an unsigned declination is north
    orvane.run(kAsasSearchGcvs);
    EXPECT_EQ(v.m_strStarName, "V1143 CYG");
    EXPECT_EQ(v.m_strGcvsLine, "EA max=5.9mag  E=2442852.9  P=7.6407");
    EXPECT_STREQ(v.m_szSurveyId2, "38:34:37");
    EXPECT_EQ(orvane.messages(), Messages{});

    // 10 arcseconds off: found only in the wider window.
    orvane.surveyTexts("19:34:42.0", "+38:34:47");
    orvane.host.answerMessage("in GCVS keinen Stern gefunden", "Nochmal suchen?", platform::IDYES);
    orvane.run(kAsasSearchGcvs);
    EXPECT_EQ(v.m_strStarName, "V1143 CYG");
    ASSERT_EQ(orvane.messages().size(), 2u);
    EXPECT_EQ(orvane.messages()[1],
              (std::pair<std::string, std::string>{
                  "V1143 CYG\nsuchen nach:  19:34:42.0  +38:34:47\ngefunden: 193442.0 \n1 Ergebnisse", "gefunden:"}));

    // The same star south of the equator is not the northern one.
    orvane.surveyTexts("19:34:42.0", "-38:34:37");
    orvane.run(kAsasSearchGcvs); // the wider search is declined
    EXPECT_EQ(v.m_strStarName, "no GCVS");
    EXPECT_EQ(v.m_strGcvsLine, "");

    // Each refusal names its cause: no coordinates at all, coordinates this search does not read (those of
    // own photometry), or texts that are no coordinates.
    const char* caption = "Abbruch GCVS-Stern-Suche für ASAS-Sterne";
    orvane.surveyTexts("", "");
    orvane.run(kAsasSearchGcvs);
    EXPECT_EQ(orvane.messages().back(),
              (std::pair<std::string, std::string>{"Stern kann nicht gesucht werden, es liegen keine Koordinaten vor",
                                                   caption}));
    v.m_nRAh = 19;
    v.m_fRAmin = 34.7f;
    v.m_fDEdeg = 38.58f;
    orvane.run(kAsasSearchGcvs);
    EXPECT_EQ(orvane.messages().back().first.rfind("Stern kann nicht nach Koordinaten gesucht werden", 0), 0u);
    EXPECT_NE(orvane.messages().back().first.find("anderer Herkunft"), std::string::npos);
    for (const auto& [ra, de] : {std::pair{"19:34:42.0", "+38"}, std::pair{"xx:yy:zz", "+38:34:37"}}) {
        orvane.surveyTexts(ra, de);
        orvane.run(kAsasSearchGcvs);
        EXPECT_EQ(orvane.messages().back(),
                  (std::pair<std::string, std::string>{
                      platform::format("Stern kann nicht gesucht werden, die Koordinaten sind nicht lesbar:\n"
                                       "RA= %s\nDE= %s",
                                       ra, de),
                      caption}));
    }
    EXPECT_EQ(v.m_strStarName, "no GCVS"); // no refusal touched the name
}

// The search reads the coordinates of an ASAS curve: after a curve of another star (another survey, own
// measurements) it has none, says so, and leaves that curve's name.
TEST(CatalogueCommands, SurveyCoordinatesOfAnEarlierAsasCurveAreNotSearched) {
    const struct {
        const char* what;
        int command;
        const char* fileName;
        const char* text;
    } next[] = {{"Catalina", kOpenCss, "LYR_RR.csv",
                 "MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n1109065026725,14.60,0.08,230.4,-0.08,53464.25,0\n"},
                {"ASTAP", kOpenAstap, "LYR_RR.csv", "a;HJD\n;;;;;;;;V;;;2459000,5;12,0;;12,5\n"}};
    for (const auto& n : next) {
        SCOPED_TRACE(n.what);
        Catalogue orvane;
        CPeriodView& v = orvane.view();
        orvane.gcvs(CoordinateLine("V0001", "081349.8", "+014324") + "\n"); // the ASAS star
        orvane.host.answerFileDialog({orvane.folder.write("HYA_V0001.txt", testing_support::Asas3Text())});
        orvane.run(kOpenAsas2023);
        ASSERT_STREQ(v.m_szSurveyId1, "08:13:49.8");
        orvane.host.answerFileDialog({orvane.folder.write(n.fileName, n.text)});
        orvane.run(n.command);
        const std::string name = v.m_strStarName;

        orvane.run(kAsasSearchGcvs);
        EXPECT_EQ(v.m_strStarName, name);
        ASSERT_FALSE(orvane.messages().empty());
        EXPECT_EQ(orvane.messages().back().second, "Abbruch GCVS-Stern-Suche für ASAS-Sterne");
    }
}

TEST(CatalogueCommands, SearchByNameTakesPeriodAndEpoch) {
    Catalogue orvane;
    CPeriodView& v = orvane.view();
    v.m_dCatPeriod = 1.0;
    v.m_dCatEpoch = 2450000;
    v.m_dPeriod = 3.5;
    EXPECT_EQ(v.SearchGcvsByName("CYG", ""), -6);
    EXPECT_EQ(v.SearchGcvsByName("", "V1143"), -5);
    EXPECT_EQ(v.m_dPeriod, 3.5);
    EXPECT_EQ(v.SearchGcvsByName("CYG", "V1143"), -2);
    EXPECT_EQ(orvane.messages(), (Messages{{"GCVS_iii.sdx Datei konnte nicht geöffnet werden", "Abbruch"}}));

    orvane.gcvs(NameLine("V1143", "7.6407") + "\n" + NameLine("V1", "") + "\n");
    EXPECT_EQ(v.SearchGcvsByName("CYG", "V1143"), 0);
    EXPECT_EQ(v.m_dPeriod, 7.6407);
    EXPECT_EQ(v.m_dGcvsPeriod, 7.6407);
    EXPECT_EQ(v.m_dGcvsEpoch, 42852.9301);
    EXPECT_EQ(v.m_dEpoch, 42852.9301);
    EXPECT_EQ(v.m_nLcdbNumber, 100001);
    EXPECT_STREQ(v.m_szGcvsType, "EA/DM");

    // A star without period keeps "none"; a star that is not there takes the catalogue elements.
    EXPECT_EQ(v.SearchGcvsByName("CYG", "V1"), 0);
    EXPECT_EQ(v.m_dPeriod, 1.0);
    EXPECT_EQ(v.SearchGcvsByName("CYG", "V11"), -1);
    EXPECT_EQ(v.m_dPeriod, 1.0);
    EXPECT_EQ(v.m_dEpoch, 2450000);
    EXPECT_EQ(v.m_nLcdbNumber, 0);
}

TEST(CatalogueCommands, NameSearchOffersGcvsAndVsxElements) {
    Catalogue orvane;
    CPeriodView& v = orvane.view();
    v.m_strStarName = "CYG V1143";
    orvane.gcvs(BarLine("7.6407") + "\n");
    orvane.vsx(Columns({{0, "00012345"}, {8, "V1143 Cyg"}, {41, "293.75 +38.5"}, {138, "2442852.5"}, {158, "7.5"}}) +
               "\n");
    orvane.host.answerMessage("Stern  = V1143 CYG\nGCVS-Nr=  0100001\nKoord =   193442.5-053000",
                              "GCVS: Per, Epo und Koord. übernehmen?", platform::IDYES);
    orvane.host.answerMessage("V1143 Cyg", "VSX found", platform::IDNO);
    orvane.run(kSearchGcvsVsx);
    EXPECT_EQ(v.m_dCatPeriod, 7.6407);
    EXPECT_EQ(v.m_dCatEpoch, 2442852.9301);
    EXPECT_EQ(v.m_nRAh, 19);
    EXPECT_NEAR(v.m_fRAmin, 34 + 42.5 / 60, 1e-4);
    EXPECT_FLOAT_EQ(v.m_fDEdeg, -5.5f);
    EXPECT_EQ(orvane.host.messages().size(), 2u);

    // VSX elements on Yes; a GCVS line without period keeps "none".
    orvane.gcvs(BarLine("") + "\n");
    orvane.host.answerMessage("Stern  = V1143 CYG", platform::IDYES);
    orvane.host.answerMessage("V1143 Cyg", platform::IDYES);
    orvane.run(kSearchGcvsVsx);
    EXPECT_EQ(v.m_dCatPeriod, 7.5);
    EXPECT_EQ(v.m_dCatEpoch, 2442852.5);
    EXPECT_EQ(v.m_nRAh, 19);
    EXPECT_NEAR(v.m_fRAmin, 35.0, 1e-4);
    EXPECT_FLOAT_EQ(v.m_fDEdeg, 38.5f);

    // Cancel in GCVS ends the command before VSX.
    orvane.host.answerMessage("Stern  = V1143 CYG", platform::IDCANCEL);
    orvane.run(kSearchGcvsVsx);
    EXPECT_EQ(orvane.host.messages().size(), 5u);

    // A star in neither catalogue.
    v.m_strStarName = "HER AR";
    orvane.run(kSearchGcvsVsx);
    EXPECT_EQ(orvane.host.messages().size(), 7u);
    EXPECT_EQ(orvane.host.messages()[5].caption, "Stern nicht im GCVS gefunden: ");
    EXPECT_EQ(orvane.host.messages()[6].caption, "HER AR");

    // A name of one word finds nothing in either.
    v.m_strStarName = "V1143";
    orvane.run(kSearchGcvsVsx);
    const Messages shown = orvane.messages();
    const Messages last(shown.end() - 3, shown.end());
    EXPECT_EQ(last[0].second, "Stern nicht im GCVS gefunden: ");
    EXPECT_EQ(last[1].second, "Sternname falsch,VSX");
    EXPECT_EQ(last[2].second, "V1143");
}

TEST(CatalogueCommands, WebSearchAndCoordinatesOnTheClipboard) {
    Catalogue orvane;
    orvane.surveyTexts("08:13:49.8", "+01:43:24");
    orvane.run(kCopySurveyCoordinates);
    EXPECT_EQ(orvane.host.clipboardText(), "08:13:49.8  +01:43:24");
    orvane.run(kOpenVsx);
    ASSERT_EQ(orvane.host.processes().size(), 1u);
    EXPECT_EQ(orvane.host.processes()[0].program, "xdg-open");
    EXPECT_EQ(orvane.host.processes()[0].arguments,
              std::vector<std::string>{"https://www.aavso.org/vsx/index.php?view=search.top"});
    EXPECT_FALSE(orvane.host.processes()[0].wait);

    // Without xdg-open the page is named, to be opened by hand.
    orvane.host.processOutcome("xdg-open", {false, -1});
    orvane.host.answerMessage("\nhttps://www.aavso.org/vsx/index.php?view=search.top", "Browser nicht gestartet",
                              platform::IDOK);
    orvane.run(kOpenVsx);
}

TEST(CatalogueCommands, HelpModeOpensTheHelpFileInstead) {
    Catalogue orvane;
    orvane.view().m_bHelpMode = 1;
    orvane.run(kSearchGcvsVsx);
    EXPECT_EQ(orvane.view().m_bHelpMode, 0);
    ASSERT_EQ(orvane.host.processes().size(), 1u);
    EXPECT_EQ(orvane.host.processes()[0].arguments.back(), orvane.folder.file("Help/Hilfe_GCVS_VSX.rtf"));
    EXPECT_EQ(orvane.messages(), Messages{}); // no catalogue was opened
}

// Catalogue elements looked up for one star are none of the next star's: the fold settings of a curve of another
// star show its own elements and OK or Abbrechen keep them, the settings' MiniMax comment names no period of the
// other star, and the O-C fallback for a star not in GCVS takes none. The star looked up, under another spelling,
// still takes them.
TEST(CatalogueCommands, ElementsLookedUpForOneStarAreNotTakenForAnother) {
    constexpr int kPeriodeDialog = 130, kSettingsDialog = 131;
    struct Case {
        const char* name;
        const char* star; // of the curve shown; empty: the one its file gives
        platform::DialogStep close;
        bool catalogue; // the fold settings take the catalogue elements
    };
    const Case cases[] = {
        {"another star, OK", "", platform::DialogStep::ok(), false},
        {"another star, Abbrechen", "", platform::DialogStep::cancel(), false},
        {"the star looked up, spelt otherwise, OK", "V1143_Cyg", platform::DialogStep::ok(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catalogue orvane;
        CPeriodView& v = orvane.view();
        v.m_strStarName = "CYG V1143";
        orvane.gcvs(BarLine("7.6407") + "\n");
        orvane.vsx("\n");
        orvane.host.answerMessage("Stern  = V1143 CYG", "GCVS: Per, Epo und Koord. übernehmen?", platform::IDYES);
        orvane.host.answerMessage("Im VSX nicht gefunden.");
        orvane.run(kSearchGcvsVsx);
        ASSERT_EQ(v.m_dCatPeriod, 7.6407);

        orvane.host.answerFileDialog({std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt"});
        orvane.run(kOpenResult);
        ASSERT_GT(v.m_nPoints, 0);
        if (*c.star) v.m_strStarName = c.star;
        const double period = v.m_dPeriod, epoch = v.m_dEpoch;
        orvane.host.answerDialog(kPeriodeDialog, {platform::DialogStep::setText(1079, "0.01"), c.close});
        orvane.run(kFoldSettings);
        // OK takes the fields back as the dialog shows them, with 15 significant digits.
        EXPECT_NEAR(v.m_dPeriod, c.catalogue ? 7.6407 : period, 1e-9);
        EXPECT_NEAR(v.m_dEpoch, c.catalogue ? 2442852.9301 : epoch, 1e-6);
        if (c.catalogue) continue;

        orvane.host.answerDialog(kSettingsDialog, {platform::DialogStep::click(1094), platform::DialogStep::ok()});
        orvane.run(kLightCurveSettings);
        EXPECT_EQ(v.m_strSettingsNote.find("7.6407"), std::string::npos) << v.m_strSettingsNote;

        EXPECT_EQ(v.SearchGcvsByName("CYG", "V11"), -1);
        EXPECT_EQ(v.m_dPeriod, 1.0);
        EXPECT_EQ(v.m_dEpoch, 0);
        orvane.host.verifyDone();
    }
}

// The texts given for one star (BAV name, type and the MiniMax comment made of its elements, the catalogue range
// and the GCVS line) are drawn and composed into the report's comment for a night of that star only, not for the
// curve of another star read after them.
TEST(CatalogueCommands, TextsGivenForOneStarStayWithThatStar) {
    struct Case {
        const char* name;
        const char* fileStar; // the star of the result file read afterwards
        bool same;
    };
    for (const Case& c :
         {Case{"another star", "Cyg_SynEA", false}, Case{"a night of the same star", "Cyg_V1143", true}}) {
        SCOPED_TRACE(c.name);
        Catalogue orvane;
        CPeriodView& v = orvane.view();
        orvane.gcvs(CoordinateLine("V1143", "193442.0", "+383437") + "\n" + NameLine("V1143", "7.6407") + "\n");
        orvane.surveyTexts("19:34:42.0", "+38:34:37");
        orvane.run(kAsasSearchGcvs);
        ASSERT_EQ(v.m_strStarName, "V1143 CYG");
        ASSERT_EQ(v.SearchGcvsByName("CYG", "V1143"), 0);
        orvane.host.answerDialog(131, {platform::DialogStep::setText(1092, "BAV V1143 Cyg"),
                                       platform::DialogStep::setText(1093, "EA/DM"),
                                       platform::DialogStep::setText(1090, "7.6407"), platform::DialogStep::click(1094),
                                       platform::DialogStep::ok()});
        orvane.run(kLightCurveSettings);
        ASSERT_NE(v.m_strSettingsNote.find("#TYP=EA/DM"), std::string::npos);

        std::string text =
            platform::readWholeFile(std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt").value_or("");
        text.replace(text.find("Cyg_SynEA"), 9, c.fileStar);
        orvane.host.answerFileDialog({orvane.folder.write("Result.txt", text)});
        orvane.run(kOpenResult);
        ASSERT_GT(v.m_nPoints, 0);
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.OnDraw(canvas);
        EXPECT_EQ(canvas.findText("BAV V1143 Cyg") != nullptr, c.same);
        EXPECT_EQ(canvas.findText("Katalog_mag=") != nullptr, c.same);
        EXPECT_EQ(canvas.findText("GCVS: EA") != nullptr, c.same);
        EXPECT_EQ(v.m_strMethodNote.find("#TYP=EA/DM  #PER= 7.640700") != std::string::npos, c.same)
            << v.m_strMethodNote;
    }
}
