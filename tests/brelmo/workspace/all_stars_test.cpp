/*
 * Tests the all-stars evaluation of a picture series by planting a flux matrix and master star
 * positions into the view of a started application. They then run the evaluation, the scatter
 * graphs, the light curves and the two text files through direct calls, routed commands or the S
 * key. Before each call, the scripted host is given the profile dialogs and message boxes it
 * should answer, in the order they are expected, and verifyDone follows. HandBack lets a test
 * choose what a profile dialog returns and keep what it displayed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/workspace/look_dialogs.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/script_host.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/series_field.h"

using namespace brelmo;
using platform::DialogStep;

namespace {

// Dialog number under which the host answers every profile graph, scatter graphs and light curves
// alike.
constexpr int kProfilDialog = 149;

// The profile dialog hands back `result`; what it was shown is kept.
struct ShownProfil {
    std::string title, xLabel;
    // Copy of the m_nValues values the dialog plotted, so the size tells how many stars or
    // pictures it showed.
    std::vector<float> values;
    float xScale = 0;
    // Stays -1 unless a dialog filled the record.
    int clicked = -1;
};
// The returned step captures `shown` as a pointer, so the record must outlive the dialog run; the
// dialog's caller then reads `result` from m_nResult as the user's answer.
DialogStep HandBack(int result, ShownProfil* shown = nullptr) {
    return DialogStep::run([result, shown](platform::Dialog& dialog) {
        // The host passes the dialog as platform::Dialog; the cast assumes the dialog run under
        // kProfilDialog is a Profil.
        auto& profil = static_cast<Profil&>(dialog);
        if (shown)
            *shown = {profil.m_strTitle, profil.m_strXLabel,
                      std::vector<float>(profil.m_afValues, profil.m_afValues + profil.m_nValues), profil.m_fXScale,
                      profil.m_nClicked};
        profil.m_nResult = result;
    });
}

// Fixture for one started application with its view and scripted host; `master` holds the path of
// the generated master picture.
class AllStarsOfASeries : public testing_support::StartedBrelmo {
protected:
    // Master stars over pictures 0 .. last, their fluxes given per star; the master picture a field of the
    // generated series.
    void SetMatrix(const std::vector<std::vector<int>>& flux) {
        CBrelmoView& v = view();
        v.m_nMasterStars = static_cast<int>(flux.size());
        for (std::size_t r = 0; r < flux.size(); ++r) {
            // Star r sits at x = 30 + 30r, y = 40 + 20r, so star 2 is at (90, 80), as the brackets
            // in the flux file show.
            v.m_anMasterX[r] = 30 + 30 * static_cast<int>(r);
            v.m_anMasterY[r] = 40 + 20 * static_cast<int>(r);
            for (std::size_t s = 0; s < flux[r].size(); ++s) v.m_anFluxMatrix[r][s] = flux[r][s];
        }
        // The last picture index is the column count minus one: three columns give 2. flux must
        // have a first row, and every row is taken to have that length.
        v.m_nPicture = v.m_nAllStarsPicture = static_cast<int>(flux[0].size()) - 1;
        // A fixed seed makes the generated master picture the same on every run.
        std::mt19937 random(3);
        master = folder.write("field_001.fit", testing_support::SeriesPicture(0, random));
        std::strcpy(v.m_szMasterFileName, master.c_str());
    }
    // Every flux is nonzero, so all five stars count in all three pictures.
    void FiveStars() {
        SetMatrix({{1000, 1010, 990}, {2000, 2100, 1900}, {1500, 1500, 1480}, {800, 700, 900}, {3000, 3050, 2990}});
        view().EvaluateSeries(0);
        ASSERT_EQ(view().m_nEvaluatedStars, 5);
    }
    // The pixel three to the right of and three below the star's master position is taken as the
    // sign that the star was marked.
    bool Marked(int k) {
        const CBrelmoView& v = view();
        return v.m_acOverlay[v.m_anMasterY[k] + 3][v.m_anMasterX[k] + 3] == kMark253;
    }
    std::string master;
};

} // namespace

TEST_F(AllStarsOfASeries, ScatterHandBacksShowOnlyEvaluatedStars) {
    FiveStars();
    struct Case {
        int result;
        int shown; // the master star marked in the master picture loaded again, -1 none
        int curve; // the master star whose light curve follows, -1 none
    };
    // Result 9999 and -1 show nothing; 0 both marks star 0 and follows with its curve; 3 marks
    // only; -3 shows star 3's curve without a mark; 5 and -5 lie outside the five stars and do
    // nothing.
    for (const Case& c : {Case{9999, -1, -1}, Case{-1, -1, -1}, Case{0, 0, 0}, Case{3, 3, -1}, Case{-3, -1, 3},
                          Case{5, -1, -1}, Case{-5, -1, -1}}) {
        SCOPED_TRACE(c.result);
        // File name and overlay are reset each round, so a reload or mark from an earlier case
        // cannot pass for this one.
        view().m_szFileName[0] = '\0';
        view().ClearOverlay();
        ShownProfil scatter, curve;
        host.answerDialog(kProfilDialog, {HandBack(c.result, &scatter), DialogStep::ok()});
        // The curve dialog is queued only when a curve is expected, after the scatter dialog.
        if (c.curve >= 0) host.answerDialog(kProfilDialog, {HandBack(0, &curve), DialogStep::ok()});
        view().ShowScatter(1);
        host.verifyDone();
        EXPECT_EQ(scatter.values.size(), 5u);
        // A marked star reloads the master picture, which sets the file name to its path.
        EXPECT_EQ(std::string(view().m_szFileName), c.shown >= 0 ? master : "");
        for (int k = 0; k < 5; ++k) EXPECT_EQ(Marked(k), k == c.shown) << k;
        if (c.curve >= 0) {
            EXPECT_EQ(curve.title, "Lichkurve Stern Master-ID = " + std::to_string(c.curve));
            EXPECT_EQ(curve.clicked, c.curve);
            EXPECT_EQ(curve.values.size(), 3u);
        }
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(AllStarsOfASeries, ScatterGraphsOfBothKindsAndTheSKey) {
    FiveStars();
    CBrelmoView& v = view();
    // A zero flux in picture 1 makes star 3 invalid when the series is evaluated again.
    v.m_anFluxMatrix[3][1] = 0; // star 3 is no longer valid
    v.EvaluateSeries(0);
    ShownProfil sa, ratio;
    host.answerDialog(kProfilDialog, {HandBack(9999, &sa), DialogStep::ok()});
    // The S key shows the SA/mean graph; kShowScatterDSA shows the SA/dSA ratio.
    app.keyPress('S', 0, 's');
    host.answerDialog(kProfilDialog, {HandBack(9999, &ratio), DialogStep::ok()});
    app.routeCommand(kShowScatterDSA);
    host.verifyDone();
    EXPECT_EQ(sa.title, "Streuung Sterne Standardabweichung/MW");
    EXPECT_EQ(ratio.title, "Streuung Sterne Standardabweichung / differentielle Standardabweichung");
    EXPECT_EQ(sa.xLabel, "Stern-Nr  0...5");
    EXPECT_FLOAT_EQ(sa.xScale, 100.0f);
    ASSERT_EQ(sa.values.size(), 5u);
    for (int r = 0; r < 5; ++r) {
        // An invalid star still has its slot in both graphs but plots 0.
        EXPECT_EQ(sa.values[r], r == 3 ? 0.0f : v.m_afStarSA[r]) << r;
        EXPECT_EQ(ratio.values[r], r == 3 ? 0.0f : v.m_afStarSA[r] / v.m_afStarDSA[r]) << r;
    }

    // Nothing evaluated (no master stars): no graph, and the user is told what to run first.
    v.m_nMasterStars = 0;
    // With no master stars the evaluation refuses; the scatter graph then names the measuring
    // command instead of drawing.
    host.answerMessage("Keine Sterne im Masterbild", "Keine Auswertung:", platform::IDOK);
    v.EvaluateSeries(0);
    host.answerMessage("Mesure all stars all pictures", "Keine Auswertung:", platform::IDOK);
    v.ShowScatter(1);
    host.verifyDone();
}

// The scatter graphs and the light curves before any evaluation: each command and the S key say what to run
// first, instead of doing nothing.
TEST_F(AllStarsOfASeries, ScatterAndCurvesBeforeAnEvaluationSayWhatToRunFirst) {
    // The four ways into the graphs, each checked separately.
    const std::vector<std::function<void()>> commands = {
        [this] { app.routeCommand(kShowScatterSA); }, [this] { app.routeCommand(kShowScatterDSA); },
        [this] { app.routeCommand(kShowLightCurves); }, [this] { app.keyPress('S', 0, 's'); }};
    for (const auto& command : commands) {
        host.answerMessage("Noch keine Sterne ausgewertet.\nZuerst 'All Pictures > Mesure all stars all pictures'",
                           "Keine Auswertung:", platform::IDOK);
        command();
        host.verifyDone();
    }
    // No profile dialog ran for any of them.
    EXPECT_TRUE(host.dialogsRun().empty());
}

// Both evaluations with no master picture chosen have no stars: they say so and write no file of a heading only.
TEST_F(AllStarsOfASeries, AnEvaluationWithoutAMasterPictureSaysWhyAndWritesNothing) {
    CBrelmoView& v = view();
    std::filesystem::create_directories(folder.path() + "night");
    // Result files go next to the default path, in the night folder.
    v.m_strDefaultPath = folder.path() + "night/field_001.fit";
    ASSERT_EQ(v.m_nMasterStars, 0);
    const struct {
        int command;
        const char* file;
    } cases[] = {{kEvaluateSeries, "AllStars_MW_SA.txt"}, {kWriteAllStarsAllPic, "AllStarsAllPic.txt"}};
    for (const auto& c : cases) {
        host.answerMessage("Keine Sterne im Masterbild", "Keine Auswertung:", platform::IDOK);
        app.routeCommand(c.command);
        host.verifyDone();
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "night/" + c.file)) << c.file;
        // No process was started for either command, so no file was opened.
        EXPECT_TRUE(host.processes().empty()) << c.file;
        EXPECT_EQ(v.m_nEvaluatedStars, 0) << c.file;
    }
}

TEST_F(AllStarsOfASeries, LightCurvesOfTheFiveMasterStarsUntilOneIsEnded) {
    FiveStars();
    std::vector<ShownProfil> shown(5);
    // Each curve answered with 0 lets the run go on to the next star, one dialog per master star
    // in order.
    for (int k = 0; k < 5; ++k) host.answerDialog(kProfilDialog, {HandBack(0, &shown[k]), DialogStep::ok()});
    app.routeCommand(kShowLightCurves);
    host.verifyDone();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(shown[k].title, "Lichkurve Stern Master-ID = " + std::to_string(k));
        EXPECT_EQ(shown[k].xLabel, "Bild-Nr");
        EXPECT_FLOAT_EQ(shown[k].xScale, 250.0f);
        ASSERT_EQ(shown[k].values.size(), 3u);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(shown[k].values[s], view().m_afRelFlux[k][s]);
    }
    // "Ende" in the second curve stops the run.
    host.answerDialog(kProfilDialog, {HandBack(0), DialogStep::ok()});
    host.answerDialog(kProfilDialog, {HandBack(-1), DialogStep::ok()});
    app.routeCommand(kShowLightCurves);
    host.verifyDone();
}

TEST_F(AllStarsOfASeries, BothTextFilesOfThreeStarsOverThreePictures) {
    SetMatrix({{100, 200, 100}, {100, 101, 100}, {300, 300, 240}});
    CBrelmoView& v = view();
    std::filesystem::create_directories(folder.path() + "night");
    v.m_strDefaultPath = folder.path() + "night/field_001.fit";
    v.m_nApertureRadius = 5;
    v.m_nEnvironmentRadius = 16;
    // A picture entry holds X shift, Y shift, peak and found stars: picture 2 gives -11, 7, a peak
    // of 66.7 written as 67, and 2 found.
    v.m_aPictures[1] = {10, -4, 95.0f, 3};
    v.m_aPictures[2] = {-11, 7, 66.7f, 2};
    // The evaluation runs first; the flux file follows.
    app.routeCommand(kEvaluateSeries);
    app.routeCommand(kWriteAllStarsAllPic);
    const std::string evaluation = folder.path() + "night/AllStars_MW_SA.txt";
    const std::string fluxes = folder.path() + "night/AllStarsAllPic.txt";
    EXPECT_EQ(platform::readWholeFile(evaluation),
              "Auswertung Sterne in allen Bildern\r\nNrMaster [comp] MWdiff\t    SA\t   dSA\t   SA/dSA\r\n"
              "0000 [1]\t      0.7\t    0.313\t    0.329\t 0.95\r\n"
              "0001 [1]\t      0.5\t    0.151\t    0.148\t 1.02\r\n"
              "0002 [1]\t      2.5\t    0.167\t    0.154\t 1.08\r\n");
    // The header rows list pictures 1 and 2 only; each star row gives its index, its master
    // position from SetMatrix and its raw fluxes in all three pictures.
    EXPECT_EQ(platform::readWholeFile(fluxes),
              "ILochBlende r = 5 Pix, Radius Umgebung = 16 Pix, ADC-Summe aller Sterne in allen Bildern Anzahl "
              "Bilder = 2  AnzSterneMaster = 3\r\n"
              "Found Stars                   \t       3\t       2\r\n"
              "ShiftX                         \t      10\t     -11\r\n"
              "ShiftY                         \t      -4\t       7\r\n"
              "ShiftPeak                      \t      95\t      67\r\n"
              "0000  [0030  0040] \t     100\t     200\t     100\r\n"
              "0001  [0060  0060] \t     100\t     101\t     100\r\n"
              "0002  [0090  0080] \t     300\t     300\t     240\r\n");
    // Each written file is the last argument of a started process, and the run waits for the first
    // one.
    ASSERT_EQ(host.processes().size(), 2u);
    EXPECT_EQ(host.processes()[0].arguments.back(), evaluation);
    EXPECT_EQ(host.processes()[1].arguments.back(), fluxes);
    EXPECT_TRUE(host.processes()[0].wait);

    // A folder that is not there: said, nothing shown.
    v.m_strDefaultPath = folder.path() + "gone/field_001.fit";
    // The message names the file that could not be created, and no third process starts.
    host.answerMessage(folder.path() + "gone/AllStars_MW_SA.txt", "File konnte nicht angelegt werden:", platform::IDOK);
    app.routeCommand(kEvaluateSeries);
    host.verifyDone();
    EXPECT_EQ(host.processes().size(), 2u);
}

TEST_F(AllStarsOfASeries, LimitsKeepTheMasterListAndAFailedEvaluationKeepsTheLastResults) {
    CBrelmoView& v = view();
    // 1200 stars over 250 pictures exceed both limits. Flux is 1000 + r + (s·7 + r) mod 13, so
    // every value is nonzero; star 0 in picture 1 gives 1007.
    std::vector<std::vector<int>> many(1200, std::vector<int>(250, 0));
    for (std::size_t r = 0; r < many.size(); ++r)
        for (int s = 0; s < 250; ++s) many[r][s] = 1000 + static_cast<int>(r) + (s * 7 + static_cast<int>(r)) % 13;
    SetMatrix(many);
    // Both warnings come before the evaluation: pictures are capped at 198 and stars at 998.
    host.answerMessage("Anzahl Bilder > 199\nAnzBilder ==> 198", "Warnung", platform::IDOK);
    host.answerMessage("Anzahl Sterne > 999\nAnzahlSterneMaster ==> 998", "Warnung", platform::IDOK);
    v.EvaluateSeries(0);
    host.verifyDone();
    // The master list keeps all 1200 stars; only the evaluation is capped.
    EXPECT_EQ(v.m_nMasterStars, 1200);
    EXPECT_EQ(v.m_nEvaluatedStars, 998);
    EXPECT_EQ(v.m_nEvaluatedPicture, 198);
    EXPECT_EQ(v.m_anStarValid[997], 1);
    // Kept to show that the failed evaluation below leaves this value alone.
    const float sa = v.m_afStarSA[5];

    // Only one valid star left: the refusal says how many stars were found in every picture and what to do, and
    // the results stay as they were.
    for (int r = 1; r < 1200; ++r) v.m_anFluxMatrix[r][3] = 0;
    // Eleven pictures stay under the picture limit, so only the star warning appears before the
    // refusal.
    v.m_nAllStarsPicture = 10;
    host.answerMessage("Anzahl Sterne > 999", "Warnung", platform::IDOK);
    host.answerMessage("nur 1 der 998 Sterne des Masterbilds wurden in allen 11 Bildern gefunden", "Warnung",
                       platform::IDOK);
    v.EvaluateSeries(0);
    host.verifyDone();
    // The refusal ends with advice on how to choose the master stars.
    EXPECT_NE(host.messages().back().text.find("Abhilfe: im Masterbild nur deutliche Sterne suchen"),
              std::string::npos);
    // The star count, the picture count and the per-star results from the earlier evaluation are
    // unchanged.
    EXPECT_EQ(v.m_nEvaluatedStars, 998);
    EXPECT_EQ(v.m_nEvaluatedPicture, 198);
    EXPECT_EQ(v.m_afStarSA[5], sa);
    EXPECT_EQ(v.m_anStarValid[5], 1);
}
