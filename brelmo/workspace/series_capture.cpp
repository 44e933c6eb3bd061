// The light-curve capture over a picture series: every selected star re-centred and measured picture by
// picture, the user asked (or not), one row per accepted picture in the result file, orvane started at the
// end. The loop runs inside the command and lets waiting input through after each picture.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "brelmo/measure/aperture.h"
#include "brelmo/measure/star_marks.h"
#include "brelmo/picture/result_rows.h"
#include "brelmo/picture/series_files.h"
#include "brelmo/picture/series_run.h"
#include "brelmo/picture/series_star_lists.h"
#include "brelmo/workspace/brelmo_view.h"
#include "brelmo/workspace/series_dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;

namespace {

constexpr const char kPathProblemText[] = "Problem mit Pathname, wahrscheinlich undefiniert";
constexpr int kMostSeriesPictures = 1000;
constexpr const char kRowFailedText[] = "Result.txt konnte nicht beschrieben werden";

// The picture's date text without surrounding blanks.
std::string_view TrimmedDate(const char* date) {
    std::string_view text(date);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Where a block's header places selected star i: a star clicked for this series where it was clicked, the
// others where the series takes them (the clicks of an earlier series are not this one's stars); y from the
// picture's bottom.
std::pair<int, int> HeaderPlaceOf(const CBrelmoView& v, int i) {
    const bool clicked = i < v.m_nSelStarsClicked;
    return {clicked ? v.m_anSelMasterX[i] : v.m_anSelX[i],
            v.m_nHeight - (clicked ? v.m_anSelMasterY[i] : v.m_anSelY[i])};
}

// The variable re-centred in the picture in the window from where the series takes it, y from the picture's
// bottom; where it cannot be re-centred (too near an edge), the place the series takes.
std::pair<int, int> VariablePlaceInPicture(const CBrelmoView& v) {
    brelmo::ApertureSettings settings;
    settings.R = v.m_nR;
    settings.U = v.m_nU;
    settings.naxis1 = v.m_nNaxis1;
    settings.naxis2 = v.m_nNaxis2;
    const brelmo::TrackResult tracked =
        brelmo::trackStar(v.PictureRef(), settings, v.m_anSelX[0], v.m_anSelY[0], std::max(v.m_nAlignDist, 1));
    if (tracked.status != 0) return {v.m_anSelX[0], v.m_nHeight - v.m_anSelY[0]};
    return {tracked.x, v.m_nHeight - tracked.y};
}

} // namespace

// Distances of the found stars to the first four selected stars, for the master star list.
void CBrelmoView::ComputeStarDistances() {
    const int found = std::clamp(m_nStars, 0, brelmo::kMaxStars);
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < found; ++j)
            m_afStarDistance[k][j] =
                k < m_nSelStars ? static_cast<float>(std::hypot(m_anStarX[j] - m_anSelX[k], m_anStarY[j] - m_anSelY[k]))
                                : 0.0f;
}

// Closing the window while the capture runs stops the series; the window stays until it is closed again.
void CBrelmoView::onCloseRefused() {
    if (m_bCaptureRunning) m_bStopOnInput = 0;
    if (m_bAllStarsRunning) m_bStopAllStars = 1;
}

void CBrelmoView::OnCaptureLightCurve() { CaptureLightCurve(); }

void CBrelmoView::OnCaptureLightCurveContinue() {
    m_bContinue = 1;
    CaptureLightCurve();
}

int CBrelmoView::CountPoorMeasurements(int n) {
    n = std::clamp(n, 0, kMaxSelStars);
    for (int i = 0; i < n; ++i) {
        m_adSavedNets[i] = m_aSelStarsSaved[i].fNet;
        m_adCurrentNets[i] = m_aSelStars[i].fNet;
    }
    return brelmo::CountPoor(m_adSavedNets, m_adCurrentNets, n);
}

// The clicked stars a capture sets aside (outside CaptureRun: an optional of a nested type with member
// initialisers is not constructible within the enclosing class for every compiler).
struct ClicksSetAside {
    int clicked = 0, index = 0;
    std::vector<std::pair<int, int>> at;
};

// The state of one running capture.
struct CaptureRun {
    int stars = 0;           // selected stars measured in every picture
    bool colourRows = false; // rows of green, blue and red nets
    brelmo::ResultWriter result;
    brelmo::LoadState load; // the current picture's path and the misses of the load step
    KurveXXX dialog;
    int attempt = 1;
    bool repeat = false; // the same picture is measured again
    bool accepted = true;
    bool listExhausted = false;
    bool lastNumber = false;  // a counted series reached the number 999
    bool atLimit = false;     // the picture behind the most a series measures is loaded, not measured
    bool writeFailed = false; // a row could not be written: the series stopped there
    bool skipFirst = false;   // the picture in the window has its row already: the series starts behind it
    // The current picture's positions are saved: the next picture starts from them.
    bool positionsSaved = false;
    std::string problem;
    // Stars clicked in a picture of another folder, set aside for this series; they come back when it does not
    // start.
    using ClickSet = ClicksSetAside;
    std::optional<ClickSet> clicksAside;
};

// Checks the picture, reads the series settings and sets the result file's name; false when the capture
// cannot start.
bool CBrelmoView::PrepareCapture(CaptureRun& run) {
    m_nSelStars = 0;
    m_nSeriesPicture = 0;
    m_bShowSelLabels = 1;

    const std::string picture = host().resolvePath(m_szFileName);
    const std::string folder = platform::folderOf(picture);
    // A picture must be loaded, and its folder leave room for the result file's name.
    if (!m_bPictureLoaded || folder.empty() || folder.size() + 60 >= sizeof m_szResultFile ||
        picture.size() >= sizeof m_szLastFileName) {
        host().messageBox(kPathProblemText, "Abbruch:");
        return false;
    }
    if (std::string(m_aSelStars[0].szName).find("SternN") != std::string::npos)
        copyText(m_aSelStars[0].szName, sizeof m_aSelStars[0].szName, brelmo::SeriesStemOf(picture));
    // Stars clicked in a picture of another folder belong to another night: this series takes its own.
    if (m_nSelStarsClicked > 0 && !m_strClickFolder.empty() && m_strClickFolder != folder) {
        CaptureRun::ClickSet& aside = run.clicksAside.emplace();
        aside.clicked = m_nSelStarsClicked;
        aside.index = m_nClickIndex;
        for (int i = 0; i < std::min(m_nSelStarsClicked, kMaxSelStars); ++i)
            aside.at.emplace_back(m_anSelMasterX[i], m_anSelMasterY[i]);
        EndClickSet();
    }

    if (ReadSeriesSettings() == -1) return false;
    run.stars = std::min(m_nSelStars, kMaxSelStars);
    if (run.stars < 1) {
        host().messageBox("Anzahl selektierter Sterne = 0", "Kein Stern selektiert oder Fehler in Koordinaten:");
        return false;
    }
    ClearOverlay();

    // Continue mode goes on in its result file; where that holds no block to continue, the series begins its
    // block where a new series would.
    if (!m_bContinue || (m_szResultFile[0] != '\0' && !HasBlockToContinue())) {
        const std::string name = brelmo::ResultFileName(folder, m_aSelStars[0].szName, TrimmedDate(m_szPictureDate));
        if (name != m_szResultFile) {
            // What the window knows of its result file's last block belongs to the old file.
            m_strLastRowPicture.clear();
            m_vBlockPictures.clear();
            m_vBlockTypedStars.clear();
            m_bResultHeaderPending = 0;
        }
        copyText(m_szResultFile, sizeof m_szResultFile, name);
    }
    if (std::string(m_szResultFile).size() < 3) {
        host().messageBox("resultFileName ist leer", "Abbruch");
        return false;
    }
    run.load.path = picture;
    return true;
}

std::string CBrelmoView::LastRowPicture() const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(m_szResultFile, ec);
    return !ec && size > 0 ? m_strLastRowPicture : std::string();
}

bool CBrelmoView::HasBlockToContinue() const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(m_szResultFile, ec);
    return !ec && size > 0 && !m_bResultHeaderPending;
}

void CBrelmoView::EndClickSet() {
    m_nSelStarsClicked = 0;
    m_nClickIndex = 100;
}

bool CBrelmoView::BlockNamesTheseStars(const CaptureRun& run) {
    constexpr char kOnlyTheSameStars[] = "\n'continue series' setzt eine Serie nur mit denselben Sternen fort; für "
                                         "andere Sterne 'continue series' abwählen.";
    const std::string text = platform::readWholeFile(m_szResultFile).value_or("");
    // Rows are read by the number of stars of their block's header.
    const int blockStars = brelmo::LastBlockStars(text);
    if (blockStars >= 0 && blockStars != run.stars) {
        host().messageBox(platform::format("%s\nDie Serie dieser Ergebnisdatei hat %i Sterne, die Einstellungen "
                                           "jetzt %i.",
                                           m_szResultFile, blockStars, run.stars) +
                              kOnlyTheSameStars,
                          "Kann Serie nicht fortsetzen:");
        return false;
    }
    // Each star is the one its header line names: name and catalogue magnitudes, in the same order.
    const std::vector<std::string> block = brelmo::LastBlockStarTexts(text);
    for (int i = 0; i < run.stars && i < static_cast<int>(block.size()); ++i) {
        const SelStarRecord& star = m_aSelStars[i];
        const std::string now = brelmo::ResultStarText({0, 0, star.szName, {star.fMag1, star.fMag2, star.fMag3}});
        if (now == block[static_cast<std::size_t>(i)]) continue;
        host().messageBox(platform::format("%s\nDie Serie dieser Ergebnisdatei hat Stern %i = %s, die Einstellungen "
                                           "jetzt %s.",
                                           m_szResultFile, i, block[static_cast<std::size_t>(i)].c_str(), now.c_str()) +
                              kOnlyTheSameStars,
                          "Kann Serie nicht fortsetzen:");
        return false;
    }
    // A star added automatically is named by its number only: it is the header's star only where it lies as the
    // header places it beside the variable. Both are taken from this picture (the added star where the search
    // found it, the variable re-centred), so a field that lies a little elsewhere this night moves both alike;
    // a star more than the re-centring box away is another star.
    const std::vector<std::pair<int, int>> places = brelmo::LastBlockStarPlaces(text);
    if (places.empty()) return true;
    const int tolerance = std::max(m_nAlignDist, 1);
    const auto [x0, y0] = VariablePlaceInPicture(*this);
    for (int i = 1; i < run.stars && i < static_cast<int>(places.size()); ++i) {
        if (std::string(m_aSelStars[i].szName) != platform::format("S%02i", i)) continue;
        const auto [x, y] = HeaderPlaceOf(*this, i);
        const int dx = (x - x0) - (places[static_cast<std::size_t>(i)].first - places[0].first);
        const int dy = (y - y0) - (places[static_cast<std::size_t>(i)].second - places[0].second);
        if (std::abs(dx) <= tolerance && std::abs(dy) <= tolerance) continue;
        host().messageBox(platform::format("%s\nDie Serie dieser Ergebnisdatei hat den automatisch hinzugefügten "
                                           "Stern %i = %s an einer anderen Stelle neben dem Veränderlichen (%+i "
                                           "%+i Pixel).",
                                           m_szResultFile, i, m_aSelStars[i].szName, dx, dy) +
                              kOnlyTheSameStars,
                          "Kann Serie nicht fortsetzen:");
        return false;
    }
    return true;
}

bool CBrelmoView::OpenSeriesList(const CaptureRun& run) {
    if (m_strListFile.empty()) {
        // Continue mode builds no list, and a new list series that could not build one has stopped already.
        std::string text = platform::folderOf(run.load.path) + "ListFile.txt\nFür diese Serie wurde keine FileListe "
                                                               "erstellt.";
        if (m_bContinue)
            text += "\n'continue series' erstellt keine neue Liste: für eine neue Liste 'continue series' abwählen.";
        host().messageBox(text, "Kann File nicht öffnen:");
        return false;
    }
    std::string error;
    if (!m_pListFile.OpenList(m_strListFile, &error)) {
        host().messageBox(m_strListFile + "\n" + error, "Kann File nicht öffnen:");
        return false;
    }
    // A continued list series goes on behind the last picture of its result file, as a resumed one does;
    // without such a row, behind the picture in the window.
    if (m_bContinue) {
        const auto behind = [this](const std::string& path) {
            return !path.empty() && m_pListFile.OpenList(m_strListFile) && m_pListFile.ResumeAfter(path);
        };
        if (!behind(LastRowPicture()) && !behind(run.load.path)) {
            m_pListFile.CloseList();
            host().messageBox(m_strListFile +
                                  "\nDie Liste enthält weder das Bild im Fenster noch das zuletzt "
                                  "gemessene:\n" +
                                  run.load.path,
                              "Kann Serie nicht fortsetzen:");
            return false;
        }
    }
    m_pListFile.DropFirstIf(run.load.path);
    return true;
}

// Opens the list (a stopped list series resumes it) and the result file, and sets the header of a new block
// (outside continue mode, or where there is no block to continue); false when one of them cannot be opened.
bool CBrelmoView::OpenCaptureFiles(CaptureRun& run) {
    // Rows continued under a block's header must be rows of the stars it names. Checked before anything
    // changes.
    if (m_bContinue && !m_bResultHeaderPending && !BlockNamesTheseStars(run)) return false;
    // The list first: a capture that cannot read its pictures leaves the result file untouched.
    bool behindLastMeasured = false;
    if (m_bStopSeries && m_pListFile.ListOpen()) {
        // A stopped list goes on with its own pictures: the window's picture is the one measured last or one of
        // the list's.
        const bool lastMeasured = run.load.path == m_szLastFileName;
        if (!lastMeasured &&
            !brelmo::ListHoldsPicture(platform::readWholeFile(m_strListFile).value_or(""), run.load.path)) {
            host().messageBox(m_strListFile +
                                  "\nDie angehaltene Serie dieser Liste enthält das Bild im Fenster "
                                  "nicht:\n" +
                                  run.load.path +
                                  "\n'continue series' setzt die angehaltene Serie mit ihren Bildern fort; für "
                                  "eine neue Serie 'continue series' abwählen.",
                              "Kann Serie nicht fortsetzen:");
            return false;
        }
        m_bListMode = 1;
        m_pListFile.ResumeAfter(m_szLastFileName);
        // Another picture of the list: the series goes on with the list's next picture, in the list's order.
        behindLastMeasured = !lastMeasured;
    } else {
        m_bStopSeries = 0;
        m_pListFile.CloseList();
        if (m_bListMode && !OpenSeriesList(run)) return false;
    }

    // A series taken up again whose picture in the window has its row already starts behind it.
    run.skipFirst = behindLastMeasured || (m_bContinue && !run.load.path.empty() && LastRowPicture() == run.load.path);
    // Continue mode writes no header, so it never empties the file.
    if (!run.result.Open(m_szResultFile, m_bNewResultFile != 0 && !m_bContinue)) {
        host().messageBox(std::string(m_szResultFile) + "\n" + run.result.error(), "Kann File nicht öffnen:");
        m_pListFile.CloseList();
        m_bStopSeries = 0;
        return false;
    }
    run.colourRows = brelmo::IsColourCameraType(m_nCameraType);
    // Continue mode begins a block too where the file holds none to continue: it is gone or empty, or the
    // block of the last capture never got its first row.
    if (!m_bContinue || m_bResultHeaderPending || !run.result.hasText()) {
        if (!m_bContinue || !run.result.hasText()) m_strLastRowPicture.clear();
        m_vBlockPictures.clear();
        m_vBlockTypedStars = m_vTypedStars;
        brelmo::ResultBlock block;
        block.exposure = m_szExposure;
        block.temperature = m_szCcdTemp;
        block.filter = m_szColourPattern;
        block.chart = m_szChart;
        block.camera = m_szCamera;
        block.telescope = m_szHeaderText1;
        block.colour = run.colourRows;
        for (int i = 0; i < run.stars; ++i) {
            const SelStarRecord& star = m_aSelStars[i];
            const auto [x, y] = HeaderPlaceOf(*this, i);
            block.stars.push_back({x, y, star.szName, {star.fMag1, star.fMag2, star.fMag3}});
        }
        block.raHours = m_nRaHours;
        block.raMinutes = m_fRaMinutes;
        block.decDegrees = m_fDecDegrees;
        block.checkStar = m_szCheckStar;
        run.result.BeginBlock(block);
    }
    return true;
}

// Re-centres the clicked stars on the first picture and takes their positions; the master star list.
void CBrelmoView::StartCaptureStars(CaptureRun& run) {
    if (m_nSelStarsClicked > 0) {
        for (int i = 0; i < run.stars; ++i) {
            if (TrackStar(m_anSelX[i], m_anSelY[i], m_nAlignDist) >= 0) {
                m_anSelX[i] = m_measure.x;
                m_anSelY[i] = m_measure.y;
            }
        }
    }
    for (int i = 0; i < run.stars; ++i) {
        m_aSelStars[i].x = m_anSelX[i];
        m_aSelStars[i].y = m_anSelY[i];
    }
    ClearSavedSelStars(run.stars);
    AssignRefStars(0);
    ComputeStarDistances();
    if (m_bWriteStarList) WriteStarListFile(0);
}

// Re-centres and measures every selected star in the current picture, lets waiting input through, and
// computes the nets of the row.
void CBrelmoView::MeasureSeriesPicture(CaptureRun& run) {
    if (m_bWideSearch) {
        if (run.dialog.m_bWideShift && wideSearch(run.stars, m_nSmodi) < 0) m_nNoConfirm = 0;
        if (run.dialog.m_bWideTriang) Triangulation();
    }

    for (int i = 0; i < run.stars; ++i) {
        SelStarRecord& star = m_aSelStars[i];
        star.nProblems = 0;
        m_measure.nProblems = 0;
        if (TrackStar(star.x, star.y, m_nAlignDist) >= 0) {
            star.x = m_measure.x;
            star.y = m_measure.y;
            star.fSum = star.fBack = 0;
            star.nProblems += m_measure.nProblems;
        } else {
            host().messageBox("Alignment Fehler", "Info");
        }
        const int measured =
            MeasureStar(star.x, star.y, i == 0 ? 3 : 2, m_nU, m_anSides[0], m_anSides[1], m_anSides[2], m_anSides[3]);
        if (measured < 0) {
            // A refused position gives no sums: the star's nets are 0 and the row is marked.
            host().messageBox("Fehler bei Sternsuche", "ABBRUCH");
            star.fSum = star.fSumR = star.fSumG = star.fBack = star.fBackR = star.fBackG = 0;
            star.nPixels = star.nBackPixels = 0;
            star.nProblems += 1000;
            continue;
        }
        star.nPixels = m_measure.nPixels;
        star.nBackPixels = m_measure.nBackPixels;
        star.fPeak = m_measure.fPeak;
        star.fSum = m_measure.fSum;
        star.fBack = m_measure.fBack;
        star.fSumR = m_measure.fSumR;
        star.fBackR = m_measure.fBackR;
        star.fSumG = m_measure.fSumG;
        star.fBackG = m_measure.fBackG;
        if (measured > 0) star.nProblems += 1000;
    }
    if (run.dialog.m_bDisplay) {
        RenderByDepth();
        invalidate();
    }

    host().pump(20);

    std::vector<brelmo::RowStar>& row = m_vRowStars;
    for (int i = 0; i < run.stars; ++i) {
        SelStarRecord& star = m_aSelStars[i];
        brelmo::StarSums sums;
        sums.sum = star.fSum;
        sums.back = star.fBack;
        sums.sumG = star.fSumG;
        sums.backG = star.fBackG;
        sums.sumR = star.fSumR;
        sums.backR = star.fBackR;
        sums.pixels = star.nPixels;
        sums.backPixels = star.nBackPixels;
        const brelmo::StarNets nets = brelmo::ComputeNets(sums, run.colourRows);
        if (nets.noRing && star.nProblems < 1000) star.nProblems += 1000;
        star.fBackScaled = star.nBackPixels > 0 ? star.fBack / star.nBackPixels * star.nPixels : 0;
        star.fNet = static_cast<float>(nets.net);
        star.fNetG = static_cast<float>(nets.green);
        star.fNetR = static_cast<float>(nets.red);
        star.fNetB = static_cast<float>(nets.blue);
        // A refused position leaves no pixel counts, and with them no ring: both are no measurement.
        row[i] = {nets.net, nets.green, nets.blue, nets.red, star.nProblems, !nets.noRing};
    }
}

// From the second picture on, a picture with poor measurements is not accepted and is measured again;
// each further attempt warns louder.
void CBrelmoView::JudgeSeriesPicture(CaptureRun& run) {
    if (m_nSmodi > m_nS && !run.dialog.m_bIgnoreWarning) m_nNoConfirm = -1;

    run.accepted = true;
    if (m_nSeriesPicture > 0 && CountPoorMeasurements(run.stars) > 0) {
        run.accepted = false;
        run.repeat = true;
        host().beep(2000, 50);
        if (run.attempt == 1) {
            run.problem = platform::format("Problem Search: last.xy=%i %i  m.xy=%i %i Smodi=%i", m_aSelStarsSaved[0].x,
                                           m_aSelStarsSaved[0].y, m_aSelStars[0].x, m_aSelStars[0].y, m_nSmodi);
            if (run.dialog.m_bIgnoreWarning) m_nSmodi = 2 * m_nS;
            host().beep(1000, 50);
        } else {
            m_nNoConfirm = -1;
            run.dialog.m_bIgnoreWarning = 0;
            host().messageBox(run.attempt == 2 ? "Versuch=2" : "Versuch=3");
            if (run.attempt == 2)
                host().beep(400, 100);
            else
                host().beep(200, 300);
        }
        ++run.attempt;
    } else {
        run.attempt = 1;
        run.repeat = false;
        // Space asked for the dialog: the automatic run does not skip it.
        if (run.dialog.m_bAutoRun && m_nNoConfirm != -2) m_nNoConfirm = 1;
        if (m_nSmodi > m_nS) m_nSmodi = m_nS;
    }
}

// The per-picture dialog and what its answer does.
void CBrelmoView::AskAboutSeriesPicture(CaptureRun& run) {
    KurveXXX& dialog = run.dialog;
    if (m_nNoConfirm == -1)
        run.problem = platform::format("Problem Search: last.xy=%i %i  m.xy=%i %i", m_aSelStarsSaved[0].x,
                                       m_aSelStarsSaved[0].y, m_aSelStars[0].x, m_aSelStars[0].y);
    if (m_nNoConfirm == -2) run.problem += "Abbruch durch Benutzer, Taste SPACE";
    // The dialog decides; >> and << move it and show it again.
    do {
        dialog.m_strPath = run.load.path;
        dialog.m_bCallSettings = dialog.m_bDouble = dialog.m_bIgnoreWarning = 0;
        dialog.m_bCallOrvane = m_bContinue ? 0 : 1;
        dialog.m_strProblem = run.problem;
        dialog.m_nOffset = static_cast<int>(m_fSeriesSaved);
        const int offsetBefore = dialog.m_nOffset;
        host().runModal(dialog);
        m_fSeriesSaved = static_cast<float>(dialog.m_nOffset);
        if (dialog.m_bListBreak && !m_bListMode) {
            // A counted series has no list to stop: the button does nothing, and the picture is asked about again.
            host().messageBox("Funktioniert nur bei Datei-Listen Serie", "Keine Wirkung:");
            continue;
        }
        if (dialog.m_nOffset == offsetBefore || !dialog.m_bRepeat) break;
    } while (true);

    if (dialog.m_bBreak) {
        m_bStopOnInput = 0;
        ClearSavedSelStars(run.stars);
    }
    if (dialog.m_bListBreak) { // only a list series gets here with it
        m_bStopSeries = 1;
        m_bStopOnInput = 0;
    } else {
        m_bStopSeries = 0;
    }
    run.accepted = dialog.m_bAccept != 0;
    run.repeat = dialog.m_bRepeat != 0;
    if (!run.accepted) {
        m_nNoConfirm = 0;
        dialog.m_bAutoRun = 0;
        dialog.m_bDisplay = 1;
    } else if (dialog.m_bAutoRun) {
        m_nNoConfirm = 1;
    }
    m_nSmodi = dialog.m_bDouble ? 2 * m_nS : m_nS;
    if (dialog.m_bCallSettings) CallSeriesSettings();
    // After the settings read: a wide search ticked here is not switched off by a file without the keyword.
    if (dialog.m_bWideShift || dialog.m_bWideTriang) m_bWideSearch = 1;
    switch (dialog.m_nRadiusStep) {
        case 1: m_nR = m_nRSettings = std::min(m_nR + 1, 50); break;
        case 2: m_nR = m_nRSettings = std::max(m_nR - 1, 1); break;
        case 3: m_nU = m_nUSettings = std::min(m_nU + 1, 100); break;
        case 4: m_nU = m_nUSettings = std::max(m_nU - 1, 3); break;
        default: break;
    }
    m_nApertureRadius = m_nR;
    m_nEnvironmentRadius = m_nU;
    run.attempt = 1;
    if (run.accepted && m_nSeriesPicture == 0) ComputeStarDistances();
}

// The accepted picture's row; its positions and nets become those the next picture is compared with. A row
// that cannot be written stops the series at this picture, which a continued series measures again.
void CBrelmoView::WriteSeriesRow(CaptureRun& run) {
    // A series taken up before its last row measures pictures that have their row already: each picture is
    // one point of the curve, so it is not written again.
    if (std::find(m_vBlockPictures.begin(), m_vBlockPictures.end(), run.load.path) != m_vBlockPictures.end()) {
        host().setStatusText("Bild hat schon eine Zeile in der Ergebnisdatei, nicht noch einmal geschrieben: " +
                             run.load.path);
        SaveSelStars(run.stars);
        run.positionsSaved = true;
        return;
    }
    // A star that gave no sums would stand in the row with a net of 0, which reads as a measurement of no light
    // (and orvane leaves such a row out): the picture gets no row, and the next one is compared with the last
    // picture written.
    for (int i = 0; i < run.stars; ++i) {
        if (m_vRowStars[i].measured) continue;
        host().messageBox(platform::format("Stern %i (%s) konnte in diesem Bild nicht gemessen werden.\nDas Bild "
                                           "bekommt keine Zeile in der Ergebnisdatei:\n%s",
                                           i, m_aSelStars[i].szName, run.load.path.c_str()),
                          "Keine Zeile geschrieben");
        return;
    }
    // A net count not above 0 (as written, truncated) gives no brightness, and the light-curve program leaves a
    // row holding one out: the picture gets no row, and the box says which star it was.
    for (int i = 0; i < run.stars; ++i) {
        const brelmo::RowStar& star = m_vRowStars[i];
        std::int64_t smallest = brelmo::TruncatedNet(star.net);
        if (run.colourRows)
            smallest = std::min(
                {brelmo::TruncatedNet(star.green), brelmo::TruncatedNet(star.blue), brelmo::TruncatedNet(star.red)});
        if (smallest > 0) continue;
        host().messageBox(platform::format("Stern %i (%s) hat in diesem Bild die Nettozählung %lld, die keine "
                                           "Helligkeit ergibt.\nDas Bild bekommt keine Zeile in der "
                                           "Ergebnisdatei:\n%s",
                                           i, m_aSelStars[i].szName, static_cast<long long>(smallest),
                                           run.load.path.c_str()),
                          "Keine Zeile geschrieben");
        return;
    }
    brelmo::ComposeResultRow(m_strRow, TrimmedDate(m_szPictureDate), m_vRowStars, run.colourRows, m_aSelStars[0].fPeak,
                             run.load.path);
    if (!run.result.WriteRow(m_strRow)) {
        host().messageBox(std::string(kRowFailedText) + "\n" + m_szResultFile + "\n" + run.result.error() +
                              "\nDie Serie wird angehalten.",
                          "ERROR4711");
        run.writeFailed = true;
        m_bStopOnInput = 0;
        return;
    }
    m_strLastRowPicture = run.load.path;
    m_vBlockPictures.push_back(run.load.path);
    SaveSelStars(run.stars);
    run.positionsSaved = true;
    if (m_nSeriesCount > 0 && m_bWriteStarList) WriteStarListFile(1);
}

// Loads the next picture of the series; a series that ends or runs out of pictures stops the loop.
void CBrelmoView::LoadNextSeriesPicture(CaptureRun& run) {
    run.load.automatic = m_nNoConfirm == 1;
    const auto loadPicture = [this, &run](const std::string& path) {
        m_bColourRedraw = 0;
        const brelmo::PictureKind kind = brelmo::KindOfPicture(path);
        // A missing picture is a miss the load step beeps for and counts, not a message of its own: the end of
        // every counted series is one.
        if (kind == brelmo::PictureKind::Other || !platform::fileExists(host().resolvePath(path))) return false;
        copyText(m_szFileName, sizeof m_szFileName, path);
        if (kind == brelmo::PictureKind::Raw ? ReadRawFile(path) != 0
                                             : ReadFitsFile(0, run.dialog.m_bDisplay, 0, 0) != 0)
            return false;
        if (m_nColourIndexMode) OnProcessHotPix500();
        return true;
    };
    switch (brelmo::LoadNextPicture(host(), m_pListFile, run.load, loadPicture)) {
        case brelmo::LoadOutcome::Loaded: ++m_nSeriesPicture; break;
        case brelmo::LoadOutcome::SeriesEnded: m_bStopOnInput = 0; break;
        case brelmo::LoadOutcome::LastNumber:
            m_bStopOnInput = 0;
            run.lastNumber = true;
            break;
        case brelmo::LoadOutcome::ListExhausted:
            m_bStopOnInput = 0;
            run.listExhausted = true;
            break;
    }
    if (!run.load.automatic && m_nNoConfirm == 1) m_nNoConfirm = 0;
    // The clicked stars served this series: clicking ends with them, a new set begins with a new reset.
    EndClickSet();
}

// Tells how the series ended and starts orvane once per window when it ended as a whole.
void CBrelmoView::FinishCapture(CaptureRun& run) {
    m_bStopOnInput = 0;
    m_bCaptureRunning = 0;
    // The picture loaded behind the limit stays in the window: a continued series measures it first.
    const std::string lastMeasured = m_szLastFileName;
    if (run.atLimit) copyText(m_szLastFileName, sizeof m_szLastFileName, run.load.path);
    m_bResultHeaderPending = run.result.headerPending() ? 1 : 0;
    const int measured = (run.atLimit ? m_nSeriesPicture : m_nSeriesPicture + 1) - (run.skipFirst ? 1 : 0);
    const std::string count = platform::format("Anzahl Bilder = %i", measured);
    copyText(m_szFileName, sizeof m_szFileName, m_szLastFileName);
    m_bShowSelLabels = 0;
    bool callOrvane = run.dialog.m_bCallOrvane != 0;
    if (run.atLimit || run.writeFailed) {
        // Interrupted: a list series resumes behind its last picture, a counted one goes on with "Weiter".
        m_bStopSeries = m_bListMode && m_pListFile.ListOpen() ? 1 : 0;
        callOrvane = false;
        if (run.atLimit)
            host().messageBox(count + platform::format("\nHöchstzahl von %i Bildern einer Serie erreicht."
                                                       "\nZuletzt gemessen: %s\nWeiter ab: %s",
                                                       kMostSeriesPictures, lastMeasured.c_str(), m_szLastFileName),
                              "Serie wird unterbrochen");
    } else if (run.listExhausted) {
        m_pListFile.CloseList();
        m_bStopSeries = 0;
        callOrvane = false;
    } else if (m_bListMode && m_pListFile.ListOpen()) {
        if (!m_bStopSeries) {
            m_pListFile.CloseList();
            host().messageBox(count, "Serie Beendet");
            callOrvane = true;
        } else {
            host().messageBox(count, "Serie wird unterbrochen");
            callOrvane = false;
        }
    } else {
        m_bStopSeries = 0; // a counted series cannot resume
        if (run.lastNumber) host().messageBox(count + "\nLetzte Bildnummer erreicht: " + lastMeasured, "Serie Beendet");
    }
    // A capture that wrote no row has no curve to show.
    if (callOrvane && run.result.rows() > 0 && !m_bCurveProgramStarted &&
        brelmo::StartCurveProgram(host(), GetProgramFolder(), m_szResultFile))
        m_bCurveProgramStarted = 1;
    invalidate();
}

void CBrelmoView::CaptureLightCurve() {
    if (m_bCaptureRunning) return;
    CaptureRun run;
    if (!PrepareCapture(run) || !OpenCaptureFiles(run)) {
        // A series that does not start leaves the stars clicked for another one.
        if (run.clicksAside) {
            m_nSelStarsClicked = run.clicksAside->clicked;
            m_nClickIndex = run.clicksAside->index;
            for (std::size_t i = 0; i < run.clicksAside->at.size(); ++i)
                std::tie(m_anSelMasterX[i], m_anSelMasterY[i]) = run.clicksAside->at[i];
        }
        return;
    }
    run.dialog.m_bDisplay = 1;
    m_nNoConfirm = 0;
    StartCaptureStars(run);

    m_bCaptureRunning = 1;
    m_bStopOnInput = 1;
    m_nSmodi = m_nS;
    m_vRowStars.assign(static_cast<std::size_t>(run.stars), brelmo::RowStar{});
    m_strRow.reserve(64 + 40 * static_cast<std::size_t>(run.stars) + sizeof m_szLastFileName);
    if (run.skipFirst) {
        // The stars as found in the picture in the window are where the next picture's search starts.
        for (int i = 0; i < run.stars; ++i) {
            m_aSelStarsSaved[i].x = m_aSelStars[i].x;
            m_aSelStarsSaved[i].y = m_aSelStars[i].y;
        }
        LoadNextSeriesPicture(run);
    }
    while (m_nSeriesPicture < kMostSeriesPictures && m_bStopOnInput == 1) {
        // While the capture is on its first picture, the wide search starts from where it is measured.
        if (m_nSeriesPicture == 0) {
            for (int i = 0; i < run.stars; ++i) {
                m_aSelStarsSaved[i].x = m_aSelStars[i].x;
                m_aSelStarsSaved[i].y = m_aSelStars[i].y;
            }
        }
        MeasureSeriesPicture(run);
        JudgeSeriesPicture(run);
        if (m_nNoConfirm != 1) AskAboutSeriesPicture(run);
        run.problem.clear();
        run.positionsSaved = false;
        if (run.accepted) WriteSeriesRow(run);
        copyText(m_szLastFileName, sizeof m_szLastFileName, run.load.path);
        if (!run.repeat && m_bStopOnInput == 1) {
            // A picture without a row (not accepted, or refused for a net count) may have drawn the stars off,
            // onto noise or another light: the next picture starts where the last row's picture had them.
            for (int i = 0; i < run.stars && !run.positionsSaved; ++i) {
                m_aSelStars[i].x = m_aSelStarsSaved[i].x;
                m_aSelStars[i].y = m_aSelStarsSaved[i].y;
            }
            LoadNextSeriesPicture(run);
        }
        ClearOverlay();
    }
    run.atLimit = m_bStopOnInput == 1;
    FinishCapture(run);
}

// The star list files: mode 0 the master list before the first picture (the found stars also become the
// master list, unless a master picture is set: its list belongs to the all-stars series and its flux columns),
// mode 1 the list of an accepted picture.
void CBrelmoView::WriteStarListFile(int mode) {
    const bool takeAsMaster = mode == 0 && m_nPicture < 0;
    const int selected = std::clamp(m_nSelStars, 0, kMaxSelStars);
    const int found = std::clamp(m_nStars, 0, brelmo::kMaxStars);
    std::vector<brelmo::ListedSelStar> sel(static_cast<std::size_t>(selected));
    for (int i = 0; i < selected; ++i) {
        const SelStarRecord& star = m_aSelStars[i];
        brelmo::ListedSelStar& s = sel[static_cast<std::size_t>(i)];
        s.x = mode == 0 ? m_anSelX[i] : star.x;
        s.y = mode == 0 ? m_anSelY[i] : star.y;
        s.net = star.fNet;
        s.match = m_anSelStarMatch[i];
        // The match was made among the stars found before the series: a picture's list names a found star only
        // where one of this picture lies there, as the assignment takes it (nearer than about 31 pixels).
        if (mode == 1 && s.match >= 0) {
            const long long dx = s.match < found ? m_anStarX[s.match] - static_cast<long long>(s.x) : 1000;
            const long long dy = s.match < found ? m_anStarY[s.match] - static_cast<long long>(s.y) : 1000;
            if (dx * dx + dy * dy >= 1000) s.match = -1;
        }
        s.name = star.szName;
        s.mag[0] = star.fMag1;
        s.mag[1] = star.fMag2;
        s.mag[2] = star.fMag3;
    }
    std::vector<brelmo::ListedFoundStar> stars(static_cast<std::size_t>(found));
    for (int j = 0; j < found; ++j) {
        brelmo::ListedFoundStar& f = stars[static_cast<std::size_t>(j)];
        f.x = m_anStarX[j];
        f.y = m_anStarY[j];
        f.brightness = m_anStarFlux[j];
        f.selId = m_anSelId[j];
        for (int k = 0; k < 4; ++k) f.distance[k] = m_afStarDistance[k][j];
        if (takeAsMaster) {
            m_anMasterX[j] = m_anStarX[j];
            m_anMasterY[j] = m_anStarY[j];
            m_anMasterFlux[j] = m_anStarFlux[j];
        }
    }
    if (takeAsMaster) m_nMasterStars = found;
    const std::string picture = host().resolvePath(m_szFileName);
    const std::string path = brelmo::exportFileName(picture, mode == 0 ? "_master.txt" : ".txt");
    const std::string text =
        mode == 0 ? brelmo::ComposeMasterStarList(sel, stars) : brelmo::ComposeStarList(sel, stars);
    std::string error;
    if (!platform::writeWholeFile(path, platform::toCrLf(text), &error))
        host().messageBox(
            std::string(mode == 0 ? "Kann *_master.txt Datei nicht öffnen" : "Kann *.dat Datei nicht öffnen") + "\n" +
            path + "\n" + error);
}

} // namespace brelmo
