// All stars of a series: the evaluation of the star-by-picture matrix, its text files, the scatter graphs and
// the light curves of single master stars.

#include <algorithm>
#include <cstring>

#include "brelmo/app/command_ids.h"
#include "brelmo/workspace/brelmo_view.h"
#include "brelmo/workspace/look_dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

void CBrelmoView::RegisterAllStarsCommands() {
    addCommand(kMeasureAllPictures, &CBrelmoView::MeasureAllPictures);
    addCommand(kEvaluateSeries, [this] { EvaluateSeries(1); });
    addCommand(kWriteAllStarsAllPic, &CBrelmoView::WriteAllStarsAllPic);
    addCommand(kShowScatterSA, [this] { ShowScatter(1); });
    addCommand(kShowScatterDSA, [this] { ShowScatter(2); });
    addCommand(kShowLightCurves, &CBrelmoView::OnShowLightCurves);
    addCommand(kPrintMatrix, [] {});
}

// The columns measured against an earlier master picture are no longer part of the series.
void CBrelmoView::ClearSeriesEvaluation() {
    m_nEvaluatedStars = 0;
    m_nEvaluatedPicture = 0;
    m_nAllStarsPicture = 0;
    m_nLastFilledColumn = 0;
    m_strLastFilledPicture.clear();
    m_vColumnPictures.clear();
}

namespace {

// Writes a text file of the evaluation with CR LF line ends; false after the message when it cannot.
bool WriteEvaluationFile(platform::Host& host, const std::string& path, const std::string& text) {
    if (platform::writeWholeFile(path, platform::toCrLf(text))) return true;
    host.messageBox(path, "File konnte nicht angelegt werden:");
    return false;
}

} // namespace

// Without master stars there is nothing to evaluate: a file of the heading only would look like a result.
bool CBrelmoView::HasMasterStars() {
    if (m_nMasterStars > 0) return true;
    host().messageBox("Keine Sterne im Masterbild.\nZuerst ein Bild als Masterbild wählen ('This is "
                      "Master Picture') oder 'All Pictures > Mesure all stars all pictures' ausführen.",
                      "Keine Auswertung:");
    return false;
}

void CBrelmoView::EvaluateSeries(int a) {
    if (!HasMasterStars()) {
        m_nEvaluatedStars = 0; // the stars of an earlier evaluation are no longer in the master list
        return;
    }
    int last = std::max(m_nAllStarsPicture, 0);
    if (last >= kScatterLastPicture + 2) {
        host().messageBox("Anzahl Bilder > 199\nAnzBilder ==> 198", "Warnung");
        last = kScatterLastPicture;
    }
    // The master list keeps its stars; only the first 998 are evaluated.
    int stars = std::clamp(m_nMasterStars, 0, kStars);
    if (stars >= kScatterStars + 2) {
        host().messageBox("Anzahl Sterne > 999\nAnzahlSterneMaster ==> 998", "Warnung");
        stars = kScatterStars;
    }
    float mean[kEvaluationStars];
    const ScatterResults out{{&m_afRelFlux[0][0], kMaxPictures}, m_anStarValid, mean, m_afStarSA, m_afStarDSA};
    const FluxRows flux{&m_anFluxMatrix[0][0], kMaxPictures};
    if (!EvaluateScatter(flux, stars, last, out)) {
        // Every star is compared with the mean of the others found in every picture: say how many there are.
        host().messageBox(
            platform::format("Zu wenige Vergleichssterne (AnzComp==0): nur %i der %i Sterne des Masterbilds wurden "
                             "in allen %i Bildern gefunden; jeder Stern braucht mindestens einen zweiten zum "
                             "Vergleich.\n\nAbhilfe: im Masterbild nur deutliche Sterne suchen (Settings: \"Limit over "
                             "environment\" höher, \"Number of stars for measurement\" kleiner) und \"Mesure all "
                             "stars all pictures\" wiederholen.",
                             CountValidStars(flux, stars, last), stars, last + 1),
            "Warnung");
        return;
    }
    m_nEvaluatedStars = stars;
    m_nEvaluatedPicture = last;
    if (a != 1) return;

    const std::string path = platform::folderOf(m_strDefaultPath) + "AllStars_MW_SA.txt";
    if (WriteEvaluationFile(host(), path, ComposeScatterText(stars, m_anStarValid, mean, m_afStarSA, m_afStarDSA)))
        OpenInWordpad(path);
}

void CBrelmoView::WriteAllStarsAllPic() {
    if (!HasMasterStars()) return;
    const int last = std::min(m_nPicture, kMaxPictures - 1);
    const int stars = std::clamp(m_nMasterStars, 0, kStars);
    std::vector<PictureShift> pictures(static_cast<std::size_t>(std::max(last + 1, 0)));
    for (int p = 0; p <= last; ++p)
        pictures[p] = {m_aPictures[p].FoundStars, m_aPictures[p].ShiftX, m_aPictures[p].ShiftY,
                       m_aPictures[p].ShiftPeak};
    const std::string text = ComposeAllStarsText(m_nApertureRadius, m_nEnvironmentRadius, m_nPicture, pictures, stars,
                                                 m_anMasterX, m_anMasterY, {&m_anFluxMatrix[0][0], kMaxPictures});
    const std::string path = platform::folderOf(m_strDefaultPath) + "AllStarsAllPic.txt";
    if (WriteEvaluationFile(host(), path, text)) OpenInWordpad(path);
}

int CBrelmoView::RunProfil(const ProfilePlot& plot) {
    Profil profil;
    profil.m_strTitle = plot.title;
    profil.m_strXLabel = plot.xLabel;
    profil.m_nValues = std::min(static_cast<int>(plot.values.size()), static_cast<int>(std::size(profil.m_afValues)));
    std::copy_n(plot.values.begin(), profil.m_nValues, profil.m_afValues);
    profil.m_fXScale = plot.xScale;
    profil.m_nClicked = plot.marked;
    profil.m_bConnect = plot.connect ? 1 : 0;
    host().runModal(profil);
    return profil.m_nResult;
}

// True when an evaluation gave stars to show; else the user is told what to run first.
bool CBrelmoView::HasSeriesEvaluation() {
    if (m_nEvaluatedStars > 0) return true;
    host().messageBox("Noch keine Sterne ausgewertet.\nZuerst 'All Pictures > Mesure all stars all pictures' "
                      "ausführen\n(nach einer Messung auch 'List of all Stars in all Pics').",
                      "Keine Auswertung:");
    return false;
}

void CBrelmoView::ShowScatter(int type) {
    // Only what the last evaluation covered is shown.
    if (!HasSeriesEvaluation()) return;
    const int result = RunProfil(ScatterPlot(type, m_nEvaluatedStars, m_anStarValid, m_afStarSA, m_afStarDSA));
    const ScatterRequest request = ScatterHandBack(result, m_nEvaluatedStars);
    if (request.showStar >= 0) ShowStarInMaster(request.showStar);
    if (request.curveStar >= 0) ShowLightCurve(request.curveStar);
}

int CBrelmoView::ShowLightCurve(int k) {
    if (k < 0 || k >= m_nEvaluatedStars) return -1;
    const int result = RunProfil(LightCurvePlot(k, {&m_afRelFlux[0][0], kMaxPictures}, m_nEvaluatedPicture));
    return result == -1 ? -1 : 0;
}

void CBrelmoView::OnShowLightCurves() {
    if (!HasSeriesEvaluation()) return;
    for (int k = 0; k < std::min(20, m_nEvaluatedStars); ++k)
        if (ShowLightCurve(k) == -1) return;
}

} // namespace brelmo
