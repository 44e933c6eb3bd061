#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "orvane/app/command_ids.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/orvane/files/import_test_support.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

using platform::DialogStep;
using testing_support::OrvaneWindow;

namespace {

constexpr int kSettingsDialog = 131;

// A star file as the dialog writes it: four comparison stars (mag4 0), catalogue period of nine decimals.
constexpr const char* kStarFile =
    "[StarName]\r\nname=Cyg SynEA\r\nBAVname=SynEA "
    "Cyg\r\n[FPeriode]\r\nFPeriode=0.812345\r\n[Extrema]\r\nAuswahlMax=0\r\nAuswahlMin=1\r\n[CompStars]\r\nName1="
    "C1\r\nmag1=11.200\r\nName2=C2\r\nmag2=11.800\r\nName3=C3\r\nmag3=12.100\r\nName4=-\r\nmag4=0.000\r\nName5=-"
    "\r\nmag5=0.000\r\n[Coord]\r\nRAh=20\r\nRAm=12.500\r\nDE=40.250\r\n[ERROR]\r\nMax=5.000\r\nMin=5.000\r\nMinuten="
    "0\r\n[VALID]\r\nCvalid=1\r\n[Fourier]\r\nKoeff=6\r\n[VAR]\r\nKPeriode=0.123456789\r\nKEpoche=2459000."
    "123456\r\nTyp=EA\r\n[Camera]\r\nFilter=TG\r\n";

// A loaded one-colour curve of ten points and three star columns, with a maximum timed and a known filter so
// that no question comes up unasked.
void LoadCurve(CPeriodView& v, int stars = 3) {
    v.m_nPoints = 10;
    v.m_nStars = stars;
    for (int i = 0; i < 10; ++i) {
        v.m_dJD[i] = 2459000.1 + 0.01 * i;
        v.m_fMagErr[i] = 0.1f * static_cast<float>(i);
    }
    v.m_nExtremaMax = 1;
    platform::copyText(v.m_szFilter, sizeof v.m_szFilter, "TG");
}

void RunSettings(OrvaneWindow& w, std::vector<DialogStep> steps) {
    w.host.answerDialog(kSettingsDialog, std::move(steps));
    w.app.routeCommand(kLightCurveSettings);
}

// 100 points `step` days apart whose magnitudes the calculation makes from the fluxes of the variable and one
// comparison star of catalogue magnitude 12.
void CalculateFluxCurve(CPeriodView& v, double step) {
    v.m_nComputeMode = 2;
    v.m_nStars = 2;
    v.m_fCompMagV[1] = 12.0f;
    v.m_nExtremaMax = 1;
    platform::copyText(v.m_szFilter, sizeof v.m_szFilter, "TG");
    for (int i = 0; i < 100; ++i) {
        v.m_dJD[i] = 2459000.0 + step * i;
        v.m_dStarFlux[0][i] = 1000.0 * (1 + 0.3 * (i % 7));
        v.m_dStarFlux[1][i] = 2000.0;
    }
    v.m_nPoints = v.m_nRowsRead = 100;
    v.OnMagCalculation();
}

// The fluxes of the variable and its three comparison stars in every row of a result file, read here.
std::vector<std::array<double, 4>> FluxRows(const std::string& text) {
    std::vector<std::array<double, 4>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '\'') continue;
        std::istringstream fields(line);
        std::string date;
        std::array<double, 4> flux{};
        fields >> date >> flux[0] >> flux[1] >> flux[2] >> flux[3];
        rows.push_back(flux);
    }
    return rows;
}

// Magnitudes of the variable (0) and the comparison stars (1 to 3) from one row's fluxes and the catalogue V of
// the comparison stars of the ensemble (0 = out of it): a star of the ensemble against the others, every other
// star against the whole ensemble.
std::array<double, 4> EnsembleMagnitudes(const std::array<double, 4>& flux, const std::array<double, 4>& catalogue) {
    double fluxSum = 0, brightnessSum = 0;
    for (int j = 1; j < 4; ++j)
        if (catalogue[j] > 0) {
            fluxSum += flux[j];
            brightnessSum += std::pow(10.0, -0.4 * catalogue[j]);
        }
    std::array<double, 4> m{};
    for (int j = 0; j < 4; ++j) {
        const bool member = j > 0 && catalogue[j] > 0;
        const double others = member ? fluxSum - flux[j] : fluxSum;
        const double brightness = member ? brightnessSum - std::pow(10.0, -0.4 * catalogue[j]) : brightnessSum;
        // A star alone in the ensemble has no other to be compared with.
        m[j] = others > 0 ? -2.5 * std::log10(flux[j] / others) - 2.5 * std::log10(brightness) : kNoMagnitude;
    }
    return m;
}

// Every point of the curve holds a row of the files in order: its fluxes, and magnitudes made from them.
void ExpectPointsOfRows(const CPeriodView& v, const std::vector<std::array<double, 4>>& rows,
                        const std::array<double, 4>& catalogue) {
    ASSERT_EQ(v.m_nPoints, static_cast<int>(rows.size()));
    for (int i = 0; i < v.m_nPoints; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GT(v.m_dJD[i], 0);
        const std::array<double, 4>& flux = rows[static_cast<std::size_t>(i)];
        const std::array<double, 4> m = EnsembleMagnitudes(flux, catalogue);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(v.m_dStarFlux[j][i], flux[j]) << "star " << j;
        EXPECT_NEAR(v.m_fMag[i], m[0], 2e-4);
        for (int j = 1; j < 4; ++j) EXPECT_NEAR(v.m_fStarMag[j][i], m[j], 2e-4) << "star " << j;
    }
}

// The BAV report of the curve, written into the test's folder.
std::string BavReportOf(OrvaneWindow& w) {
    const std::string folder = w.folder.path() + "reports/";
    std::filesystem::remove_all(folder);
    w.folder.write("reports/keep", "");
    w.view().m_strDefaultDir = folder + "any.txt";
    EXPECT_TRUE(w.app.routeCommand(kBavReport));
    const std::vector<std::string> reports = platform::findFiles(folder, "*report*");
    EXPECT_EQ(reports.size(), 1u);
    return reports.empty() ? std::string() : platform::readWholeFile(folder + reports[0]).value_or("");
}

} // namespace

TEST(LightCurveSettings, TakeBackTableWithOkAndAbbrechen) {
    struct Case {
        const char* name;
        std::function<void(CPeriodView&)> before;
        std::vector<DialogStep> steps; // the closing button follows
        std::function<void(const CPeriodView&)> after;
    };
    const Case cases[] = {
        {"star name normalised",
         [](CPeriodView& v) { v.m_strStarName = " Cyg__SynEA"; },
         {},
         [](const CPeriodView& v) { EXPECT_EQ(v.m_strStarName, "Cyg SynEA"); }},
        {"placeholders never reach the notes",
         [](CPeriodView& v) { v.m_strSettingsNote.clear(); },
         {},
         [](const CPeriodView& v) {
             EXPECT_EQ(v.m_strSettingsNote, "");
             EXPECT_EQ(v.m_strReportComment, "");
         }},
        {"derivatives alone give mode 2",
         [](CPeriodView&) {},
         {DialogStep::click(1061)},
         [](const CPeriodView& v) { EXPECT_EQ(v.m_nFourierMode, 2); }},
        {"comparison star 150 of 199",
         [](CPeriodView& v) { v.m_nStars = 199; },
         {DialogStep::setText(1022, "150")},
         [](const CPeriodView& v) { EXPECT_EQ(v.m_iStar, 150); }},
        {"five minutes",
         [](CPeriodView&) {},
         {DialogStep::setText(1016, "5")},
         [](const CPeriodView& v) { EXPECT_NEAR(v.m_fErrMax, 0.0034722, 1e-7); }},
        {"big points",
         [](CPeriodView& v) { v.m_nPointSize = 1; },
         {DialogStep::click(1035)},
         [](const CPeriodView& v) { EXPECT_EQ(v.m_nPointSize, 2); }},
        {"untouched period kept exactly",
         [](CPeriodView& v) { v.m_dCatPeriod = 0.123456789; },
         {},
         [](const CPeriodView& v) { EXPECT_EQ(v.m_dCatPeriod, 0.123456789); }},
        {"edited period parsed",
         [](CPeriodView&) {},
         {DialogStep::setText(1090, "0.5")},
         [](const CPeriodView& v) { EXPECT_EQ(v.m_dCatPeriod, 0.5); }},
    };
    for (const Case& c : cases)
        for (bool ok : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (ok ? " OK" : " Abbrechen"));
            // Abbrechen takes back what was filled in: only the cases without edits hold for it.
            if (!ok && !c.steps.empty()) continue;
            OrvaneWindow w;
            CPeriodView& v = w.view();
            LoadCurve(v);
            c.before(v);
            std::vector<DialogStep> steps = c.steps;
            steps.push_back(ok ? DialogStep::ok() : DialogStep::cancel());
            RunSettings(w, steps);
            c.after(v);
            w.host.verifyDone();
        }
}

TEST(LightCurveSettings, StarFileReadKeepsItsElementsAndCannotAddColumns) {
    OrvaneWindow w;
    CPeriodView& v = w.view();
    LoadCurve(v, 3);
    v.m_nInfoMode = 0;
    const std::string folder = w.folder.path() + "starFiles/";
    std::filesystem::create_directories(folder);
    w.folder.write("starFiles/Cyg_SynEA.star", kStarFile);
    // A file offered when the curve was read: the read button starts on it.
    v.m_strStarFileDir = folder + "Cyg_SynEA.star";
    w.host.answerFileDialog({folder + "Cyg_SynEA.star"});
    RunSettings(w, {DialogStep::click(1085), DialogStep::run([](platform::Dialog& d) {
                        EXPECT_EQ(d.itemText(1090), "0.123457");
                        EXPECT_EQ(d.itemText(1013), "Cyg SynEA");
                    }),
                    DialogStep::ok()});
    ASSERT_FALSE(w.host.fileDialogs().empty());
    EXPECT_EQ(w.host.fileDialogs().front().initialName, folder + "Cyg_SynEA.star");
    EXPECT_EQ(v.m_dCatPeriod, 0.123456789);
    EXPECT_EQ(v.m_dCatEpoch, 2459000.123456);
    EXPECT_EQ(v.m_nStars, 3); // the file names four stars, the curve has three columns
    EXPECT_FLOAT_EQ(v.m_fCompMagV[1], 11.2f);
    EXPECT_EQ(v.m_nExtremaMin, 1);
    EXPECT_EQ(v.m_nFourierOrder, 6);
    w.host.verifyDone();
}

// A star file with fewer comparison magnitudes than the loaded curve has comparison stars (its star count stops
// at the first magnitude 0) leaves the stars from that count on out of the ensemble and keeps their columns and
// catalogue values: the dialog shows and saves what the file said, the report lists no magnitude for them, the
// next night of the same stars is added and calculated with the same ensemble, and a fresh curve has them all.
TEST(LightCurveSettings, AStarFileWithFewerMagnitudesLeavesStarsOutOfTheEnsemble) {
    struct Case {
        const char* name;
        const char* mag2; // the star file's C2 and C3
        const char* mag3;
        std::array<double, 4> ensemble; // catalogue V of the stars in the ensemble, 0 for those out
    };
    const Case cases[] = {
        {"the last star without a magnitude", "11.800", "0.000", {0, 11.2, 11.8, 0}},
        {"a star without a magnitude before one with", "0.000", "12.100", {0, 11.2, 0, 0}},
    };
    const std::string sample = std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt";
    const std::string firstNight = platform::readWholeFile(sample).value();
    std::string nextNight = firstNight;
    for (std::size_t at; (at = nextNight.find("2024-08-1")) != std::string::npos;)
        nextNight.replace(at, 9, "2024-09-2");
    std::vector<std::array<double, 4>> rows = FluxRows(firstNight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow w(std::string(), true);
        CPeriodView& v = w.view();
        w.host.answerFileDialog({sample});
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        ASSERT_EQ(v.m_nStars, 4); // the variable and three comparison stars (11.2, 11.9, 12.4)

        std::string starFile = kStarFile;
        starFile.replace(starFile.find("mag2=11.800"), 11, std::string("mag2=") + c.mag2);
        starFile.replace(starFile.find("mag3=12.100"), 11, std::string("mag3=") + c.mag3);
        const std::string starPath = w.folder.write("Cyg_SynEA.star", starFile);
        w.host.answerFileDialog({starPath});
        RunSettings(w, {DialogStep::click(1085), DialogStep::ok()});
        EXPECT_EQ(v.m_nStars, 4);
        ASSERT_TRUE(w.app.routeCommand(kMagCalculation));
        ExpectPointsOfRows(v, rows, c.ensemble);

        // The dialog shows the star file's values and saves them as they were; its OK keeps the ensemble.
        std::filesystem::remove(starPath);
        w.host.answerMessage(starPath, "Stern-Datei wird gespeichert", platform::IDYES);
        RunSettings(w, {DialogStep::run([&](platform::Dialog& d) {
                            EXPECT_EQ(std::stof(d.itemText(1030)), std::stof(c.mag2));
                            EXPECT_EQ(std::stof(d.itemText(1056)), std::stof(c.mag3));
                        }),
                        DialogStep::click(1084), DialogStep::ok()});
        const std::string saved = platform::readWholeFile(starPath).value_or("");
        EXPECT_NE(saved.find(std::string("mag2=") + c.mag2 + "\r\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find(std::string("mag3=") + c.mag3 + "\r\n"), std::string::npos) << saved;
        ASSERT_TRUE(w.app.routeCommand(kMagCalculation));
        ExpectPointsOfRows(v, rows, c.ensemble);

        // The report lists the catalogue magnitudes of the stars in the ensemble only (named as the star file
        // names them).
        const std::string report = BavReportOf(w);
        for (int k = 1; k < 4; ++k) {
            const std::string name = "\n C" + std::to_string(k);
            EXPECT_EQ(report.find(name + "  ") != std::string::npos, c.ensemble[k] > 0) << k << report;
            EXPECT_EQ(report.find(name + " \t Katalog_V") != std::string::npos, c.ensemble[k] > 0) << k;
        }
        EXPECT_NE(report.find("\n C1  11.200"), std::string::npos) << report;
        EXPECT_EQ(report.find("33.333"), std::string::npos) << report;

        // The next night of the same stars is added; the whole curve keeps the ensemble.
        std::vector<std::array<double, 4>> both = rows;
        for (const auto& row : FluxRows(nextNight)) both.push_back(row);
        const std::size_t shown = w.messages().size();
        w.host.answerFileDialog({w.folder.write("Result_next.txt", nextNight)});
        ASSERT_TRUE(w.app.routeCommand(kOpenResultAdd));
        for (std::size_t m = shown; m < w.messages().size(); ++m)
            EXPECT_EQ(w.messages()[m].second.find("ADD - Abbruch"), std::string::npos) << w.messages()[m].first;
        ExpectPointsOfRows(v, both, c.ensemble);

        // A fresh curve has every comparison star of its file in the ensemble.
        w.host.answerFileDialog({sample});
        ASSERT_TRUE(w.app.routeCommand(kOpenResult));
        ExpectPointsOfRows(v, rows, {0, 11.2, 11.9, 12.4});
    }
}

// With three colours a star the star file leaves out is out of the B and R ensembles as well: the curve calculates
// as one that never had the star's column.
TEST(LightCurveSettings, AStarLeftOutByAStarFileIsOutOfEveryColourEnsemble) {
    const auto load = [](CPeriodView& v, int stars) {
        v.m_nComputeMode = 2;
        v.m_bThreeColours = 1;
        v.m_nStars = stars;
        v.m_nExtremaMax = 1;
        platform::copyText(v.m_szFilter, sizeof v.m_szFilter, "TG");
        for (int k = 1; k < 4; ++k) {
            v.m_fCompMagV[k] = 11.0f + 0.5f * static_cast<float>(k);
            v.m_fCompMagB[k] = 11.6f + 0.5f * static_cast<float>(k);
            v.m_fCompMagR[k] = 10.7f + 0.5f * static_cast<float>(k);
        }
        for (int i = 0; i < 10; ++i) {
            v.m_dJD[i] = 2459000.1 + 0.01 * i;
            for (int k = 0; k < stars; ++k) {
                const double base = 1000.0 * (k == 0 ? 1 + 0.1 * i : 4 - k);
                v.m_dStarFlux[k][i] = base;
                // Comparison star 3 is odd in B and R.
                v.m_dStarFluxB[k][i] = k == 3 ? base * 3 : base * 0.8;
                v.m_dStarFluxR[k][i] = k == 3 ? base * 0.2 : base * 1.2;
            }
        }
        v.m_nPoints = v.m_nRowsRead = 10;
        v.OnMagCalculation();
    };
    std::string starFile = kStarFile; // C1, C2 and no magnitude for C3
    starFile.replace(starFile.find("mag3=12.100"), 11, "mag3=0.000");
    OrvaneWindow kept(std::string(), true), without(std::string(), true);
    load(kept.view(), 4);
    load(without.view(), 3);
    for (OrvaneWindow* w : {&kept, &without}) {
        w->host.answerFileDialog({w->folder.write("Cyg_SynEA.star", starFile)});
        RunSettings(*w, {DialogStep::click(1085), DialogStep::ok()});
    }
    const CPeriodView &a = kept.view(), &b = without.view();
    ASSERT_EQ(a.m_nStars, 4);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(a.m_fMag[i], b.m_fMag[i], 1e-5);
        EXPECT_NEAR(a.m_fMagB[i], b.m_fMagB[i], 1e-5);
        EXPECT_NEAR(a.m_fMagR[i], b.m_fMagR[i], 1e-5);
    }
}

TEST(LightCurveSettings, SwaspPointsAreSwitchedByErrorOnlyWhenTheLimitChanged) {
    OrvaneWindow w;
    CPeriodView& v = w.view();
    LoadCurve(v);
    v.m_bSrcSwasp = 1;
    v.m_fSwaspMaxErr = 0.5f;
    v.m_dJD[1] = -v.m_dJD[1]; // switched off by the user
    RunSettings(w, {DialogStep::ok()});
    EXPECT_LT(v.m_dJD[1], 0);
    EXPECT_GT(v.m_dJD[8], 0);
    RunSettings(w, {DialogStep::setText(1076, "0.35"), DialogStep::ok()});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(v.m_dJD[i] > 0, i <= 3) << i;
    w.host.verifyDone();
}

// A star file keeps an empty BAV name, type and filter as "_"; neither saving nor reading it back puts that mark
// into the curve, where it would become a filter in the reports or a type in the MiniMax comment.
TEST(LightCurveSettings, TheStarFileMarkOfAnEmptyTextStaysInTheFile) {
    OrvaneWindow w;
    CPeriodView& v = w.view();
    LoadCurve(v);
    v.m_szFilter[0] = '\0';
    v.m_strStarName = "Cyg SynEA";
    v.m_strStarFileDir = w.folder.path() + "starFiles/";
    std::filesystem::create_directories(v.m_strStarFileDir);
    const std::string file = v.m_strStarFileDir + "Cyg SynEA.star";
    auto expectNoMark = [&v] {
        EXPECT_STREQ(v.m_szFilter, "");
        EXPECT_EQ(v.m_strHeaderNote, "");
        EXPECT_EQ(v.m_strSubtitle, "");
        EXPECT_EQ(v.m_strSettingsNote.find('_'), std::string::npos) << v.m_strSettingsNote;
    };
    auto expectEmptyFields = [](platform::Dialog& d) {
        EXPECT_EQ(d.itemText(1032), "");
        EXPECT_EQ(d.itemText(1093), "");
        EXPECT_EQ(d.itemText(1092), "");
    };

    w.host.answerMessage(file, "Stern-Datei wird gespeichert", platform::IDYES);
    w.host.answerMessage("Filter sollte", "Warnung Filter", platform::IDOK);
    RunSettings(w, {DialogStep::click(1084), DialogStep::run(expectEmptyFields), DialogStep::ok()});
    const std::string saved = platform::readWholeFile(file).value_or("");
    for (const char* key : {"BAVname=_\r\n", "Typ=_\r\n", "Filter=_\r\n"})
        EXPECT_NE(saved.find(key), std::string::npos) << key;
    expectNoMark();

    // Read back, with the comment made from the type.
    v.m_strStarFileDir = file;
    w.host.answerFileDialog({file});
    w.host.answerMessage(file, "Stern-Datei wird gelesen", platform::IDOK);
    w.host.answerMessage("Filter sollte", "Warnung Filter", platform::IDOK);
    RunSettings(
        w, {DialogStep::click(1085), DialogStep::run(expectEmptyFields), DialogStep::click(1094), DialogStep::ok()});
    expectNoMark();
    w.host.verifyDone();
}

// A save that cannot write its file leaves what was at the path: a folder of the file's name, or a file that
// cannot be read, stays as it was, and the box says why.
TEST(LightCurveSettings, AFailedSaveOfACameraObserverOrStarFileLeavesWhatWasThere) {
    struct Case {
        const char* name;
        int button;
        std::string path;            // below the program folder
        std::string question;        // the box before the save, answered Yes
        std::string questionCaption; //
    };
    const Case cases[] = {
        {"camera", 1087, "userFiles/QHY8L.cam", "userFiles/QHY8L.cam", "Camera-Datei wird gespeichert"},
        {"observer", 1099, "userFiles/Erika_Berlin_MUS.obs", "Erika_Berlin_MUS.obs", "Observer-Datei wird gespeichert"},
        {"star", 1084, "starFiles/Cyg SynEA.star", "Cyg SynEA.star\nJa", "Stern-Datei wird gespeichert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadCurve(v);
        v.m_strStarName = "Cyg SynEA";
        platform::copyText(v.m_szCamera, sizeof v.m_szCamera, "QHY8L");
        platform::copyText(v.m_szObserverName, sizeof v.m_szObserverName, "Erika");
        platform::copyText(v.m_szLocation, sizeof v.m_szLocation, "Berlin");
        platform::copyText(v.m_szBavCode, sizeof v.m_szBavCode, "MUS");
        const std::string path = w.folder.file(c.path);
        std::filesystem::create_directories(path); // an empty folder where the file would go
        w.host.answerMessage(c.question, c.questionCaption, platform::IDYES);
        w.host.answerMessage(path, "Beim speichern ist ein Fehler aufgetreten", platform::IDOK);
        RunSettings(w, {DialogStep::click(c.button), DialogStep::ok()});
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_NE(w.messages().back().first.find("Is a directory"), std::string::npos) << w.messages().back().first;
        w.host.verifyDone();
    }
}

// On a fresh program folder there is no userFiles and no starFiles: the box names the missing folder.
TEST(LightCurveSettings, ASaveIntoAMissingFolderNamesTheFolder) {
    struct Case {
        const char* name;
        int button;
        std::string question, questionCaption, folder, file;
    };
    const Case cases[] = {
        {"camera", 1087, "userFiles/QHY8L.cam", "Camera-Datei wird gespeichert", "userFiles/", "QHY8L.cam"},
        {"observer", 1099, "Erika__.obs", "Observer-Datei wird gespeichert", "userFiles/", "Erika__.obs"},
        {"star", 1084, "Cyg SynEA.star\nJa", "Stern-Datei wird gespeichert", "starFiles/", "Cyg SynEA.star"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadCurve(v);
        v.m_strStarName = "Cyg SynEA";
        platform::copyText(v.m_szCamera, sizeof v.m_szCamera, "QHY8L");
        platform::copyText(v.m_szObserverName, sizeof v.m_szObserverName, "Erika");
        w.host.answerMessage(c.question, c.questionCaption, platform::IDYES);
        w.host.answerMessage("", "Beim speichern ist ein Fehler aufgetreten", platform::IDOK);
        RunSettings(w, {DialogStep::click(c.button), DialogStep::ok()});
        const std::string text = w.messages().back().first;
        EXPECT_EQ(text.rfind(w.folder.file(c.folder + c.file), 0), 0u) << text;
        EXPECT_NE(text.find("Das Verzeichnis " + w.folder.file(c.folder) + " gibt es nicht"), std::string::npos)
            << text;
        EXPECT_FALSE(std::filesystem::exists(w.folder.file(c.folder)));
        w.host.verifyDone();
    }
}

// The star file's "save" and the comment button take the elements typed into the dialog, as OK does, and a
// period typed with a decimal comma is that period.
TEST(LightCurveSettings, SaveAndCommentTakeTheTypedCatalogueElements) {
    OrvaneWindow w;
    CPeriodView& v = w.view();
    LoadCurve(v);
    v.m_strStarName = "Cyg SynEA";
    v.m_dCatPeriod = 0.3;
    v.m_dCatEpoch = 2458000.5;
    std::filesystem::create_directories(w.folder.file("starFiles"));
    const std::string file = w.folder.file("starFiles/Cyg SynEA.star");
    w.host.answerMessage(file, "Stern-Datei wird gespeichert", platform::IDYES);
    RunSettings(w, {DialogStep::setText(1093, "EA"), DialogStep::setText(1090, "0,5234"),
                    DialogStep::setText(1089, "2459000,25"), DialogStep::click(1084), DialogStep::click(1094),
                    DialogStep::ok()});
    const std::string saved = platform::readWholeFile(file).value_or("");
    EXPECT_NE(saved.find("KPeriode=0.523400000\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("KEpoche=2459000.250000\r\n"), std::string::npos) << saved;
    EXPECT_EQ(v.m_dCatPeriod, 0.5234);
    EXPECT_EQ(v.m_dCatEpoch, 2459000.25);
    EXPECT_EQ(v.m_strSettingsNote, "#TYP=EA  #PER= 0.523400 #EPO= 2459000.250000");
    w.host.verifyDone();
}

// A star file edited by hand with a number no field can hold: the field is 0 and the read says the data are
// incomplete, whatever the number (RAh=2222222222 is past an int).
TEST(LightCurveSettings, AStarFileNumberOutsideItsFieldIsNotTaken) {
    OrvaneWindow w;
    CPeriodView& v = w.view();
    LoadCurve(v);
    v.m_nInfoMode = 0;
    std::string text = kStarFile;
    text.replace(text.find("RAh=20"), 6, "RAh=2222222222");
    text.replace(text.find("RAm=12.500"), 10, "RAm=1e300");
    const std::string file = w.folder.write("starFiles/Cyg_SynEA.star", text);
    w.host.answerFileDialog({file});
    w.host.answerMessage(file, "Hinweis: Die gelesenen Daten sind unvollständig.", platform::IDOK);
    RunSettings(w, {DialogStep::click(1085), DialogStep::ok()});
    EXPECT_EQ(v.m_nRAh, 0);
    EXPECT_EQ(v.m_fRAmin, 0.0f);
    EXPECT_FLOAT_EQ(v.m_fDEdeg, 40.25f);
    w.host.verifyDone();
}

// A star file edited by hand with coordinates out of the sky and negative error limits: these fields are 0 after
// OK and after Abbrechen alike (heliocentric times would use them), the read says once that the data are
// incomplete, and the rest of the file is taken.
TEST(LightCurveSettings, AStarFileNumberOutsideItsFieldsRangeIsNotTaken) {
    std::string text = kStarFile;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"RAh=20", "RAh=30"},
                                   {"RAm=12.500", "RAm=75.5"},
                                   {"DE=40.250", "DE=120.5"},
                                   {"Max=5.000", "Max=-5"},
                                   {"Min=5.000", "Min=-0.5"}})
        text.replace(text.find(from), from.size(), to);
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Abbrechen");
        OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadCurve(v);
        v.m_nInfoMode = 0;
        const std::string file = w.folder.write("starFiles/Cyg_SynEA.star", text);
        w.host.answerFileDialog({file});
        w.host.answerMessage(file, "Hinweis: Die gelesenen Daten sind unvollständig.", platform::IDOK);
        RunSettings(w, {DialogStep::click(1085), ok ? DialogStep::ok() : DialogStep::cancel()});
        EXPECT_EQ(v.m_nRAh, 0);
        EXPECT_EQ(v.m_fRAmin, 0.0f);
        EXPECT_EQ(v.m_fDEdeg, 0.0f);
        EXPECT_EQ(v.m_fErrMax, 0.0f);
        EXPECT_EQ(v.m_fErrMin, 0.0f);
        EXPECT_EQ(v.m_strStarName, "Cyg SynEA");
        EXPECT_EQ(v.m_nFourierOrder, 6);
        w.host.verifyDone();
    }
}

// A star file marked "comparison values valid" adds the catalogue magnitude of comparison star 1 to magnitudes
// that are differences to that star (MUNIWIN V-C files). Final magnitudes stay as they are, and Abbrechen
// changes no magnitude whatever the dialog read.
TEST(LightCurveSettings, AValidStarFileShiftsOnlyDifferentialMagnitudesAndOnlyWithOk) {
    using import_test::Reader;
    struct Case {
        const char* name;
        int command;
        const char* fileName;
        std::string text;
        std::function<void(Reader&)> script; // answers beyond the file dialog
        float shiftWithOk;
    };
    const Case cases[] = {
        {"Catalina", kOpenCss, "HER_AR.csv",
         "MasterID,Mag,Magerr,RA,Dec,MJD,Blend\n1109065026725,14.60,0.08,230.40905,-0.08564,53464.25,0\n"
         "1109065026725,14.65,0.07,230.40910,-0.08570,53465.5,0\n",
         nullptr, 0.0f},
        {"AAVSO Extended", kOpenAavsoExtended, "ext.txt",
         "#TYPE=EXTENDED\n#DELIM=,\nHER_AR,2459000.5,14.6,0.01,V,NO,STD,C1,11.2,K1,12.1,1.2,na,X,n\n"
         "HER_AR,2459000.6,14.7,0.01,V,NO,STD,C1,11.2,K1,12.1,1.2,na,X,n\n",
         nullptr, 0.0f},
        {"ASTAP", kOpenAstap, "HER_AR.csv",
         "a;b;c;d;e;f;g;h;i;j;k;HJD;m\n;;;;;;;;V;;;2459000,5;14,6;;12,5\n;;;;;;;;V;;;2459000,6;14,7;;12,5\n", nullptr,
         0.0f},
        {"JD magnitudes without comparison stars", kOpenJDMag, "jdmag.txt", "HJD var\n2459000.5 14.6\n2459000.6 14.7\n",
         [](Reader& r) {
             r.host.answerDialog(144, {DialogStep::setText(1085, "0 1"), DialogStep::ok()});
         },
         0.0f},
        {"MUNIWIN differential", kOpenMuniwin, "CYG_V1500_a.txt",
         "JD V-C s1 V-K1 s2\nJD: geocentric, Filter: V, Aperture: 3\n2459000.5 0.5 0.01 1.2 0.01\n"
         "2459000.6 0.6 0.01 1.2 0.01\n",
         nullptr, 11.2f},
    };
    for (const Case& c : cases)
        for (bool ok : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (ok ? " OK" : " Abbrechen"));
            Reader orvane;
            CPeriodView& v = orvane.view();
            orvane.host.answerFileDialog({orvane.write(c.fileName, c.text)});
            if (c.script) c.script(orvane);
            orvane.run(c.command);
            ASSERT_EQ(v.m_nPoints, 2);
            const float before[2] = {v.m_fMag[0], v.m_fMag[1]};

            const std::string star = orvane.write("stars/Sgr_Other.star", kStarFile);
            orvane.host.answerFileDialog({star});
            orvane.host.answerDialog(kSettingsDialog,
                                     {DialogStep::click(1085), ok ? DialogStep::ok() : DialogStep::cancel()});
            orvane.run(kLightCurveSettings);
            EXPECT_EQ(v.m_bCompValid, 1);
            const float shift = ok ? c.shiftWithOk : 0.0f;
            for (int p = 0; p < 2; ++p) EXPECT_NEAR(v.m_fMag[p], before[p] + shift, 1e-4) << p;

            // The settings keep what the dialog read, as after every Abbrechen: the next OK applies the shift
            // once, and never a second time.
            orvane.host.answerDialog(kSettingsDialog, {DialogStep::ok()});
            orvane.run(kLightCurveSettings);
            for (int p = 0; p < 2; ++p) EXPECT_NEAR(v.m_fMag[p], before[p] + c.shiftWithOk, 1e-4) << p;
            orvane.host.verifyDone();
        }
}

// OK while a cut-out is shown applies the changed comparison magnitude at once and keeps the shown interval:
// 100 points whose magnitudes the calculation makes from the fluxes of the variable and one comparison star.
TEST(LightCurveSettings, OkWhileZoomedCalculatesTheMagnitudesAndKeepsTheCutOut) {
    OrvaneWindow w(std::string(), true);
    CPeriodView& v = w.view();
    CalculateFluxCurve(v, 0.01);
    const float before = v.m_fMag[30];
    v.OnImageCutOut();
    v.m_dSelJDFrom = 2459000.205;
    v.m_dSelJDTo = 2459000.405;
    v.ZoomToSelection();
    const float magMin = v.m_fMagMin, magMax = v.m_fMagMax;

    RunSettings(w, {DialogStep::setText(1027, "11.0"), DialogStep::ok()});
    EXPECT_NEAR(v.m_fMag[30], before - 1.0f, 1e-4);
    EXPECT_EQ(v.m_nZoomLevel, 1);
    EXPECT_EQ(v.m_dJDmin, 2459000.205);
    EXPECT_EQ(v.m_dJDmax, 2459000.405);
    EXPECT_NEAR(v.m_dPeriod, 0.2, 1e-9);
    EXPECT_EQ(v.m_dEpoch, 2459000.205);
    EXPECT_EQ(v.m_iJDmin, 21);
    EXPECT_EQ(v.m_iJDmax, 40);
    EXPECT_EQ(v.m_nPointsRead, 20);
    EXPECT_NEAR(v.m_fMagMin, magMin - 1.0f, 1e-4); // the bounds of the whole curve, moved with it
    EXPECT_NEAR(v.m_fMagMax, magMax - 1.0f, 1e-4);
    // Esc still goes back to the whole curve.
    v.ZoomBack();
    EXPECT_EQ(v.m_nZoomLevel, 0);
    EXPECT_EQ(v.m_dJDmin, 2459000.0);
    EXPECT_NEAR(v.m_fMag[30], before - 1.0f, 1e-4);
}

// The OK calculates the magnitudes of the whole curve again; the elements the user set for the fold (also the
// epoch a click moved) and the O-C ephemeris stay, and the light-curve view keeps showing the whole span.
TEST(LightCurveSettings, OkKeepsTheElementsOfEveryView) {
    struct Case {
        const char* name;
        int view;
        bool click; // the epoch moved by a click into the fold
    };
    for (const Case c : {Case{"fold", kViewFold, false}, Case{"fold after a click", kViewFold, true},
                         Case{"O-C view", kViewOcDiagram, false}, Case{"light curve", kViewLightCurve, false}}) {
        SCOPED_TRACE(c.name);
        OrvaneWindow w(std::string(), true);
        CPeriodView& v = w.view();
        v.setClientSize({1280, 800});
        CalculateFluxCurve(v, 0.01);
        ASSERT_TRUE(w.app.routeCommand(c.view));
        if (c.view != kViewLightCurve) {
            w.host.answerDialog(
                130, {DialogStep::setText(1000, "2450000.5"), DialogStep::setText(1001, "0.234"), DialogStep::ok()});
            ASSERT_TRUE(w.app.routeCommand(kFoldSettings));
        }
        if (c.click) {
            platform::RecordingCanvas canvas;
            v.prepareCanvas(canvas);
            v.OnDraw(canvas); // the plot the click falls on
            w.app.mouseInput(v, platform::MouseInput::LButtonDown, platform::MK_LBUTTON, {500, 300});
            w.app.mouseInput(v, platform::MouseInput::LButtonUp, platform::MK_LBUTTON, {500, 300});
            ASSERT_NE(v.m_dEpoch, 2450000.5);
        }
        if (c.view == kViewOcDiagram) { // the time axis of the list read, far from the curve
            v.m_dJDmin = 2455100.5;
            v.m_dJDmax = 2460300.5;
        }
        const double epoch = v.m_dEpoch, period = v.m_dPeriod, jdMin = v.m_dJDmin, jdMax = v.m_dJDmax;
        RunSettings(w, {DialogStep::ok()});
        w.host.verifyDone();
        EXPECT_EQ(v.m_dEpoch, epoch);
        EXPECT_EQ(v.m_dPeriod, period);
        EXPECT_EQ(v.m_dJDmin, jdMin);
        EXPECT_EQ(v.m_dJDmax, jdMax);
    }
}

// Means of merged points are no magnitudes the calculation could give again from their fluxes: the settings
// say so and keep them, for pair means as for night means.
TEST(LightCurveSettings, OkKeepsTheMeansOfAnAveragedCurve) {
    for (const int command : {kAverageTwoValues, kAverageDay}) {
        SCOPED_TRACE(command == kAverageDay ? "night means" : "pair means");
        OrvaneWindow w;
        CPeriodView& v = w.view();
        CalculateFluxCurve(v, 0.1);
        ASSERT_TRUE(w.app.routeCommand(command));
        const int n = v.m_nPoints;
        const std::vector<float> means(v.m_fMag, v.m_fMag + n);
        w.host.answerMessage("Helligkeiten werden nicht neu berechnet", "WARNUNG", platform::IDOK);
        RunSettings(w, {DialogStep::ok()});
        w.host.verifyDone();
        for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(v.m_fMag[i], means[static_cast<std::size_t>(i)]) << i;
    }
}

// An OK that did not close the dialog (a value out of its range, or Yes to the question about the extrema)
// takes nothing over: Abbrechen afterwards leaves what was filled in.
TEST(LightCurveSettings, AbbrechenAfterARefusedOkTakesNoTypedValue) {
    struct Case {
        const char* name;
        int extremaMax;
        std::vector<DialogStep> refusal;
    };
    const Case cases[] = {
        {"order out of range", 1, {DialogStep::setText(1052, "0"), DialogStep::ok()}},
        {"Yes to the extrema question", 0, {DialogStep::ok()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneWindow w;
        CPeriodView& v = w.view();
        LoadCurve(v);
        v.m_nExtremaMax = c.extremaMax;
        v.m_nExtremaMin = 0;
        v.m_strStarName = "Cyg SynEA";
        v.m_fCompMagV[1] = 11.2f;
        v.m_nFourierOrder = 3;
        if (c.extremaMax == 1)
            w.host.answerMessage("zwischen 1 und 22");
        else
            w.host.answerMessage("Es wird weder Max noch Min gesucht.\nzurück?", "Hinweis:", platform::IDYES);
        std::vector<DialogStep> steps = {DialogStep::setText(1013, "Typed Name"), DialogStep::setText(1027, "9.5")};
        steps.insert(steps.end(), c.refusal.begin(), c.refusal.end());
        steps.push_back(DialogStep::cancel());
        RunSettings(w, steps);
        EXPECT_EQ(v.m_strStarName, "Cyg SynEA");
        EXPECT_EQ(v.m_fCompMagV[1], 11.2f);
        EXPECT_EQ(v.m_nFourierOrder, 3);
        w.host.verifyDone();
    }
}

// A file refused as no star file does not become the star file: "save" after it writes the star's own file and
// leaves the refused one (here an observer file chosen by mistake) as it was.
TEST(LightCurveSettings, AFileRefusedAsNoStarFileIsNotWhereSaveWrites) {
    OrvaneWindow w;
    CPeriodView& v = w.view();
    LoadCurve(v);
    v.m_nInfoMode = 0;
    v.m_strStarName = "Cyg SynEA";
    v.m_strStarFileDir = w.folder.path() + "starFiles/";
    std::filesystem::create_directories(v.m_strStarFileDir);
    const std::string observer = w.folder.write("observer_Erika.ini", "[Beobachter]\r\nName=Erika\r\n");
    const std::string star = v.m_strStarFileDir + "Cyg SynEA.star";

    w.host.answerFileDialog({observer});
    w.host.answerMessage("[Beobachter]", "star-Datei ungültig", platform::IDOK);
    w.host.answerMessage(star, "Stern-Datei wird gespeichert", platform::IDYES);
    RunSettings(w, {DialogStep::click(1085), DialogStep::click(1084), DialogStep::cancel()});
    EXPECT_EQ(platform::readWholeFile(observer).value_or(""), "[Beobachter]\r\nName=Erika\r\n");
    EXPECT_NE(platform::readWholeFile(star).value_or("").find("name=Cyg SynEA"), std::string::npos);
    w.host.verifyDone();
}

// A catalogue magnitude of 0 typed for a comparison star is none, as 0 is in a star file: the star stays out of
// the ensemble of the others, which give the variable's magnitude, and counts for the warning on missing
// catalogue magnitudes.
TEST(LightCurveSettings, ACatalogueMagnitudeOfZeroKeepsTheStarOutOfTheEnsemble) {
    // The variable and four comparison stars of catalogue V 11.2, 12.0, 12.3 and 12.6 on two pictures.
    const std::string fourComparisons =
        "RESULT6.TXT    AnzahlselSterne= 5   30  -10C  V  X25  Atik_UT  Newton8\r\n"
        "Star 0  100 200 RRLYR  33.333  33.333 33.333        RA_DE=   19 25.46    "
        "42.78\r\n"
        "Star 1  110 210 TYC3142-1  11.200  11.800 10.900\r\n"
        "Star 2  120 220 TYC3142-2  12.000  12.500 11.600\r\n"
        "Star 3  130 230 TYC3142-3  12.300  12.900 11.900\r\n"
        "Star 4  140 240 TYC3142-4  12.600  13.100 12.200\r\n"
        "'2024-03-16T21:00:00 20000     40000     16000   12000   9000   E0  p1.fit\r\n"
        "'2024-03-16T21:02:00 21000     40100     16100   12100   9100   E0  p2.fit\r\n";
    const double catalogue[] = {0, 11.2, 12.0, 12.3, 12.6};
    // Net counts of both files (the three-star file has the first three columns).
    const double flux[2][5] = {{20000, 40000, 16000, 12000, 9000}, {21000, 40100, 16100, 12100, 9100}};
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> typed; // C1, C2, ...
        std::vector<int> ensemble;
        bool warned;
    };
    const Case cases[] = {
        {"C1 typed 0", import_test::ResultFileText(20000), {"0"}, {2}, false},
        {"C1 typed 33.333", import_test::ResultFileText(20000), {"33.333"}, {2}, false},
        {"C1 and C2 typed 0 of four", fourComparisons, {"0", "0"}, {3, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        import_test::Reader w;
        CPeriodView& v = w.view();
        w.host.answerFileDialog({w.write("Result_a.txt", c.file)});
        w.run(kOpenResult);
        ASSERT_EQ(v.m_nPoints, 2);
        ASSERT_EQ(v.m_nInfoMode, 1);
        std::vector<DialogStep> steps;
        const int fields[] = {1027, 1030}; // C1 and C2 magnitudes
        for (std::size_t k = 0; k < c.typed.size(); ++k) steps.push_back(DialogStep::setText(fields[k], c.typed[k]));
        steps.push_back(DialogStep::ok());
        RunSettings(w, steps);
        const std::size_t shown = w.messages().size();
        w.run(kMagCalculation);

        for (int p = 0; p < 2; ++p) {
            double sumFlux = 0, sumBrightness = 0;
            for (int k : c.ensemble) {
                sumFlux += flux[p][k];
                sumBrightness += std::pow(10.0, -0.4 * catalogue[k]);
            }
            EXPECT_NEAR(v.m_fMag[p], -2.5 * std::log10(flux[p][0] / sumFlux) - 2.5 * std::log10(sumBrightness), 1e-3)
                << p;
        }
        bool warned = false;
        for (const auto& [text, caption] : w.messagesFrom(shown))
            warned |= text == "mag Vergleichssterne unvollständig" && caption == "Warnung:";
        EXPECT_EQ(warned, c.warned);
    }
}
