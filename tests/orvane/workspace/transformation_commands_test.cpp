#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "orvane/files/colour_transformation.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/colour_field.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/orvane_window.h"

using namespace orvane;
using testing_support::OrvaneWindow;

namespace {

struct Transformation : OrvaneWindow {
    CPeriodView& v = view();
    Transformation() : OrvaneWindow("", true) {
        testing_support::MakeColourField(v, testing_support::ColourTruth{}, 6, 4);
        v.m_strStarName = "AR_HER";
        v.m_dJDmin = 2460000.3;
        platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "ABC");
        host.setCurrentFolder(folder.path());
        host.clearRecords();
    }
    std::string reportPath() const { return folder.path() + "HER_AR_60000_ABC_report.txt"; }
    bool unchanged() const {
        const float defaults[7] = {0, 0, 0, 1, 1, 0, 0};
        for (int k = 0; k < 7; ++k)
            if (v.m_fTrans[k] != defaults[k]) return false;
        return v.m_bTransValid == 0 && v.m_szReportFile[0] == '\0';
    }
};

} // namespace

TEST(ColourTransformationCommand, FitsReportsAndAppendsOnASecondRun) {
    Transformation t;
    t.host.answerMessage("Transformationkeffizienten", "Farbkorrektur durchführen?", platform::IDYES);
    ASSERT_TRUE(t.app.routeCommand(kColourTransformation));
    EXPECT_EQ(t.v.m_bTransValid, 1);
    EXPECT_EQ(std::string(t.v.m_szReportFile), t.reportPath());
    EXPECT_NEAR(t.v.m_fTrans[0], testing_support::ColourTruth{}.tr, 1e-4);
    EXPECT_STREQ(t.v.m_szFilter, "RGB");
    ASSERT_FALSE(t.host.processes().empty());
    EXPECT_EQ(t.host.processes().back().arguments.back(), t.reportPath());
    const std::string first = platform::readWholeFile(t.reportPath()).value_or("");
    EXPECT_EQ(first.rfind("\r\nReport-Datei AR_HER   Farbtransformation\r\n", 0), 0u);
    EXPECT_NE(first.find("\r\n g-r__R-r   "), std::string::npos);
    EXPECT_EQ(first.find("Fourier"), std::string::npos);
    EXPECT_EQ(first.substr(first.size() - 6), "\r\n\r\n\r\n");

    // The magnitude calculation has measured the field's (absent) fluxes: the same field again.
    testing_support::MakeColourField(t.v, testing_support::ColourTruth{}, 6, 4);
    t.host.answerMessage("Transformationkeffizienten", "Farbkorrektur durchführen?", platform::IDYES);
    ASSERT_TRUE(t.app.routeCommand(kColourTransformation));
    EXPECT_EQ(platform::readWholeFile(t.reportPath()).value_or(""), first + first);
}

TEST(ColourTransformationCommand, TransformedVariableMatchesTheStandardMagnitudes) {
    const testing_support::ColourTruth truth;
    for (const int useTbvTvr : {0, 1}) {
        Transformation t;
        testing_support::MakeColourFluxField(t.v, truth, 8, 30);
        t.v.m_bUseTbvTvr = useTbvTvr;
        ASSERT_TRUE(t.app.routeCommand(kMagCalculation));
        t.host.answerMessage("Transformationkeffizienten", "Farbkorrektur durchführen?", platform::IDYES);
        ASSERT_TRUE(t.app.routeCommand(kColourTransformation));
        ASSERT_EQ(t.v.m_bTransValid, 1);
        ASSERT_EQ(t.v.m_nPointsRead, 30);
        for (int j = 0; j < 30; ++j) {
            const testing_support::ColourMagnitudes m = testing_support::VariableTruth(truth, j);
            EXPECT_NEAR(t.v.m_fMag[j], m.g, 1e-3) << "V " << j << " " << useTbvTvr;
            EXPECT_NEAR(t.v.m_fMagB[j], m.b, 1e-3) << "B " << j << " " << useTbvTvr;
            EXPECT_NEAR(t.v.m_fMagR[j], m.r, 1e-3) << "R " << j << " " << useTbvTvr;
        }
    }
}

// The filter "RGB" and the catalogue magnitudes belong to the transformed three-colour field: a one-colour curve
// of another star read next is neither calculated with those catalogue values nor submitted as transformed.
TEST(ColourTransformationCommand, TheNextOneColourCurveIsNeitherTransformedNorOnTheFieldsCatalogue) {
    const std::string text = "JD Var C1 C2\n2459000.50 13.0 12.0 12.5\n2459000.51 13.1 12.0 12.5\n";
    OrvaneWindow alone("", true); // a window of its own
    alone.host.answerFileDialog({alone.folder.write("CYG_V1500.txt", text)});
    alone.host.answerMessage("HJD", "Sind die Daten HJD", platform::IDNO);
    alone.host.answerDialog(144, {platform::DialogStep::setText(1085, "0 1 2 3"), platform::DialogStep::ok()});
    ASSERT_TRUE(alone.app.routeCommand(kOpenJDMag));
    ASSERT_EQ(alone.view().m_nPoints, 2);

    Transformation t;
    testing_support::MakeColourFluxField(t.v, testing_support::ColourTruth{}, 8, 30);
    ASSERT_TRUE(t.app.routeCommand(kMagCalculation));
    t.host.answerMessage("Transformationkeffizienten", "Farbkorrektur durchführen?", platform::IDYES);
    ASSERT_TRUE(t.app.routeCommand(kColourTransformation));
    ASSERT_STREQ(t.v.m_szFilter, "RGB");
    t.host.answerMessage("Es sind bereits Daten geladen", "ADDIEREN ?", platform::IDNO);
    t.host.answerFileDialog({t.folder.write("CYG_V1500.txt", text)});
    t.host.answerMessage("HJD", "Sind die Daten HJD", platform::IDNO);
    t.host.answerDialog(144, {platform::DialogStep::setText(1085, "0 1 2 3"), platform::DialogStep::ok()});
    ASSERT_TRUE(t.app.routeCommand(kOpenJDMag));
    ASSERT_EQ(t.v.m_nPoints, 2);
    EXPECT_NEAR(t.v.m_fMag[0], alone.view().m_fMag[0], 1e-4) << "no catalogue magnitude of the field";
    EXPECT_STRNE(t.v.m_szFilter, "RGB");

    t.v.m_strStarName = "CYG V1500";
    t.v.m_strDefaultDir = t.folder.path() + "reports/any.txt";
    t.folder.write("reports/keep", "");
    t.host.clearRecords();
    ASSERT_TRUE(t.app.routeCommand(kBavAavsoLightCurve));
    EXPECT_EQ(platform::findFiles(t.folder.path() + "reports/", "*.txt").size(), 0u)
        << "no rows of untransformed data marked transformed";
    ASSERT_FALSE(t.host.messages().empty());
    EXPECT_EQ(t.host.messages().back().text.rfind("Filter muss", 0), 0u) << t.host.messages().back().text;
}

TEST(ColourTransformationCommand, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        void (*prepare)(CPeriodView&);
        const char* message; // none: only the beep
    };
    const Case cases[] = {
        {"one colour", [](CPeriodView& v) { v.m_bThreeColours = 0; }, nullptr},
        {"final magnitudes", [](CPeriodView& v) { v.m_nComputeMode = 1; }, nullptr},
        {"41 characters", [](CPeriodView& v) { v.m_strStarName = "AR_" + std::string(38, 'x'); }, "BAV Abbruch"},
        {"one word", [](CPeriodView& v) { v.m_strStarName = "ARHER"; }, "Name muss _ oder Space enthalten"},
        {"one comparison star", [](CPeriodView& v) { v.m_nStars = 2; }, "Zu wenige Vergleichssterne"},
        {"no catalogue values",
         [](CPeriodView& v) {
             for (int i = 1; i < v.m_nStars; ++i) v.m_fCompMagR[i] = kNoMagnitude;
         },
         "Zu wenige Vergleichssterne"},
    };
    for (const Case& c : cases) {
        Transformation t;
        c.prepare(t.v);
        if (c.message) t.host.answerMessage("Transformationkeffizienten", platform::IDYES);
        ASSERT_TRUE(t.app.routeCommand(kColourTransformation));
        EXPECT_TRUE(t.unchanged()) << c.what;
        EXPECT_FALSE(platform::fileExists(t.reportPath())) << c.what;
        const auto messages = t.messages();
        if (!c.message) {
            EXPECT_TRUE(messages.empty()) << c.what;
            EXPECT_EQ(t.host.beeps().back(), (platform::ScriptHost::Beep{800, 500})) << c.what;
        } else {
            ASSERT_EQ(messages.size(), 2u) << c.what;
            EXPECT_NE((messages[1].first + messages[1].second).find(c.message), std::string::npos) << c.what;
        }
    }
}

TEST(ColourTransformationCommand, AReportThatCannotBeWrittenKeepsTheOldFileAndChangesNothing) {
    struct Case {
        const char* what;
        bool folderAtPath;
        const char* cause;
        const char* caption;
    };
    const Case cases[] = {
        {"a folder where the file should be", true, "Is a directory", "Fehler: File konnte nicht geöffnet werden"},
        {"a full disk", false, "File too large", "Fehler: File konnte nicht geschrieben werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transformation t;
        const std::string old = "an earlier block\r\n";
        if (c.folderAtPath)
            std::filesystem::create_directory(t.reportPath());
        else
            t.folder.write(platform::fileNameOf(t.reportPath()), old);
        t.host.answerMessage("Transformationkeffizienten", platform::IDYES);
        {
            testing_support::FileSizeLimit fullDisk(old.size() + 100);
            ASSERT_TRUE(t.app.routeCommand(kColourTransformation));
        }
        EXPECT_TRUE(t.unchanged());
        EXPECT_TRUE(t.host.processes().empty());
        if (!c.folderAtPath) {
            EXPECT_EQ(platform::readWholeFile(t.reportPath()), old);
        }
        ASSERT_FALSE(t.messages().empty());
        EXPECT_EQ(t.messages().back().first.rfind(t.reportPath() + "\n" + c.cause, 0), 0u) << t.messages().back().first;
        EXPECT_EQ(t.messages().back().second, c.caption);
    }
}

TEST(TransformationIniCommands, SaveOpenAndBadFiles) {
    Transformation t;
    const std::string ini = t.v.m_strProgramDir + "transformation.ini";
    // A longer old file is replaced whole.
    t.folder.write("transformation.ini", std::string(300, 'x'));
    const float saved[7] = {0.1f, 0.2f, 0.3f, 1.1f, 0.9f, -0.2f, 0.25f};
    for (int k = 0; k < 7; ++k) t.v.m_fTrans[k] = saved[k];
    ASSERT_TRUE(t.app.routeCommand(kTransformationSave));
    EXPECT_EQ(platform::readWholeFile(ini).value_or(""), FormatTransformationIni(saved));
    for (float& c : t.v.m_fTrans) c = 0;
    ASSERT_TRUE(t.app.routeCommand(kTransformationOpen));
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(t.v.m_fTrans[k], saved[k], 1e-6);
    EXPECT_TRUE(t.messages().empty());

    // Damaged: the warning, nothing changed.
    t.folder.write("transformation.ini", "TransformationINI\r\nTrTgTb= 9 9 9\r\n");
    ASSERT_TRUE(t.app.routeCommand(kTransformationOpen));
    EXPECT_EQ(t.messages().back(), (std::pair<std::string, std::string>{"INI nicht korrekt", "WARNUNG"}));
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(t.v.m_fTrans[k], saved[k], 1e-6);

    // Missing.
    std::filesystem::remove(ini);
    ASSERT_TRUE(t.app.routeCommand(kTransformationOpen));
    EXPECT_EQ(t.messages().back(), (std::pair<std::string, std::string>{"File existiert nicht", ini}));
}

TEST(TransformationIniCommands, ASaveThatCannotWriteKeepsTheOldFileAndSaysWhy) {
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "full disk" : "folder at the path");
        Transformation t;
        const std::string ini = t.v.m_strProgramDir + "transformation.ini";
        const std::string old = "TransformationINI\r\nTrTgTb= 1 2 3\r\nTbvTvrCbvoCvro 4 5 6 7";
        if (fullDisk)
            t.folder.write("transformation.ini", old);
        else
            std::filesystem::create_directory(ini);
        {
            testing_support::FileSizeLimit limit(20);
            ASSERT_TRUE(t.app.routeCommand(kTransformationSave));
        }
        ASSERT_EQ(t.messages().size(), 1u);
        EXPECT_EQ(t.messages()[0].first.rfind(ini + "\n" + (fullDisk ? "File too large" : "Is a directory"), 0), 0u)
            << t.messages()[0].first;
        EXPECT_EQ(t.messages()[0].second, "Fehler: File konnte nicht geschrieben werden");
        if (fullDisk) {
            EXPECT_EQ(platform::readWholeFile(ini), old);
        }
        EXPECT_EQ(platform::findFiles(t.folder.path(), "transformation.ini?*"), std::vector<std::string>{});
    }
}
