// The master picture of a series, the shift of the current picture against it, Peer Flip, the near-star
// look-ups and the analysis file of the star lists.

#include <algorithm>
#include <cstring>

#include "brelmo/measure/picture_match.h"
#include "brelmo/measure/star_marks.h"
#include "brelmo/picture/starlist_analysis.h"
#include "brelmo/workspace/brelmo_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;

namespace {

constexpr int kMinMatchStars = 5; // PicMatch needs more than 4 stars on each side
constexpr int kLastPictureNumber = kMaxPictures - 1;

} // namespace

int CBrelmoView::SetMasterPicture() {
    if (m_bInfoMode &&
        host().messageBox("Sterne in diesem Bild bilden den Master-Datensatz,\nden Datensatz 0.\nAlle Sterne aller "
                          "Bilder werden vermessen.",
                          "Dieses Bild wird zum Masterbild definiert", platform::Buttons::YesNo) == platform::IDNO)
        return -1;
    // The search writes no flux column; the picture becomes the master only once its stars pass the checks.
    SterneSuchen2();
    if (m_nStars < 3) {
        host().messageBox("Zu wenig Sterne!!");
        return -1;
    }
    if (m_anStarFlux[2] == 0) {
        host().messageBox("Helligkeiten sind nicht vermessen", "Abbruch");
        return -1;
    }
    if (m_anStarX[2] == 0) {
        host().messageBox("Positionen der Sterne sind nicht vermessen", "Abbruch");
        return -1;
    }
    m_nPicture = 0;
    copyText(m_szMasterFileName, sizeof m_szMasterFileName, m_szFileName);
    m_bMasterListTurned = 0;
    m_nMasterStars = std::min(m_nStars, kStars);
    for (int i = 0; i < m_nMasterStars; ++i) {
        m_anMasterX[i] = m_anStarX[i];
        m_anMasterY[i] = m_anStarY[i];
        m_anMasterFlux[i] = m_anStarFlux[i];
        m_anFluxMatrix[i][0] = m_anStarFlux[i];
    }
    // Clicks in an earlier master picture would name stars of another list; its evaluation is stale.
    std::fill(std::begin(m_anMatchX), std::end(m_anMatchX), 0);
    std::fill(std::begin(m_anMatchY), std::end(m_anMatchY), 0);
    ClearSeriesEvaluation();
    m_vColumnPictures.push_back(host().resolvePath(m_szMasterFileName));
    return 0;
}

float CBrelmoView::PicMatch() {
    if (m_nMasterStars < kMinMatchStars) {
        host().messageBox("Zu wenig Sterne im MasterBild");
        return -1;
    }
    if (m_nStars < kMinMatchStars) {
        host().messageBox("Zu wenig Sterne im aktuellen Bild");
        return -1;
    }
    if (m_nPicture <= 0) {
        host().messageBox("Masterbild nicht definiert oder ein n\xC3\xA4"
                          "chstes Bild noch nicht analysiert");
        return -1;
    }
    // The master picture shown again (by the scatter graph, or opened once more) is no next picture; another
    // picture shown (again, or through another open command) would overwrite the last column.
    if (ShowsMasterPicture() || !ShowsPictureOfLastColumn()) {
        host().messageBox("Masterbild nicht definiert oder ein n\xC3\xA4"
                          "chstes Bild noch nicht analysiert");
        return -1;
    }
    if (m_nPicture > kLastPictureNumber) {
        host().messageBox("Mehr als 999 Bilder: das Bild wird nicht zugeordnet");
        return -1;
    }
    const brelmo::StarPoints master{m_anMasterX, m_anMasterY, std::min(m_nMasterStars, kStars)};
    const brelmo::StarPoints found{m_anStarX, m_anStarY, std::min(m_nStars, kStars)};
    const brelmo::ShiftVote vote = brelmo::voteShift(master, found, m_anVoteGrid, m_vVoteCells);
    m_ptShift = {vote.shiftX, vote.shiftY};
    PictureRecord& record = m_aPictures[m_nPicture];
    record.ShiftX = vote.shiftX;
    record.ShiftY = vote.shiftY;
    record.ShiftPeak = vote.peakPercent(master.count);
    MatchMasterStars();
    // A picture matched by hand (opened after the master picture, or PicMATCH) is part of the series that
    // "List of all Stars in all Pics" evaluates.
    if (record.ShiftPeak >= 2) m_nAllStarsPicture = m_nPicture;
    return record.ShiftPeak;
}

void CBrelmoView::MirrorMasterList() {
    for (int i = 0; i < std::min(m_nMasterStars, kStars); ++i) {
        m_anMasterX[i] = m_nNaxis1 - m_anMasterX[i];
        m_anMasterY[i] = m_nNaxis2 - m_anMasterY[i];
    }
    m_bMasterListTurned = !m_bMasterListTurned;
}

bool CBrelmoView::ShowsMasterPicture() {
    return m_nPicture >= 0 && m_szMasterFileName[0] != 0 && m_szFileName[0] != 0 &&
           host().resolvePath(m_szFileName) == host().resolvePath(m_szMasterFileName);
}

int CBrelmoView::ColumnOfPicture(const std::string& path) const {
    const auto at = std::find(m_vColumnPictures.begin(), m_vColumnPictures.end(), path);
    return path.empty() || at == m_vColumnPictures.end() ? -1 : static_cast<int>(at - m_vColumnPictures.begin());
}

bool CBrelmoView::ShowsPictureOfLastColumn() {
    if (m_nPicture < 0 || m_nPicture >= static_cast<int>(m_vColumnPictures.size()) ||
        m_vColumnPictures[m_nPicture].empty())
        return true;
    return m_szFileName[0] != 0 && host().resolvePath(m_szFileName) == m_vColumnPictures[m_nPicture];
}

void CBrelmoView::TakeColumn(const std::string& path) {
    ++m_nPicture;
    if (m_nPicture < 0) return;
    m_vColumnPictures.resize(static_cast<std::size_t>(m_nPicture));
    m_vColumnPictures.push_back(path);
}

// The column keeps what the failed match wrote until the next picture fills it; nothing evaluates it.
void CBrelmoView::GiveBackColumn() {
    if (m_nPicture <= 0) return;
    if (m_nPicture < static_cast<int>(m_vColumnPictures.size()))
        m_vColumnPictures.resize(static_cast<std::size_t>(m_nPicture));
    --m_nPicture;
    m_nAllStarsPicture = std::min(m_nAllStarsPicture, m_nPicture);
}

void CBrelmoView::OnPicMatch() {
    const float peak = PicMatch();
    if (peak < 0 || peak >= 2.0f) return;
    GiveBackColumn();
    host().messageBox("no MATCH: das Bild wird nicht zugeordnet", "PicMATCH");
}

void CBrelmoView::OnPeerFlip() {
    host().messageBox("Sterne im MasterBild werden um 180 Grd gedreht.", "Peer Flip");
    MirrorMasterList();
}

int CBrelmoView::FindStarAt(int x, int y, int box) const {
    const int i = brelmo::nearestStarInBox({m_anStarX, m_anStarY, std::clamp(m_nStars, 0, kStars)}, x, y, box);
    return i < 0 ? kNoFoundStar : i;
}

int CBrelmoView::FindMasterStarAt(int x, int y, int box) const {
    const int i =
        brelmo::nearestStarInBox({m_anMasterX, m_anMasterY, std::clamp(m_nMasterStars, 0, kStars)}, x, y, box);
    return i < 0 ? kNoMasterStar : i;
}

float CBrelmoView::StarDistance(int i, int j) const {
    return brelmo::starDistance({m_anStarX, m_anStarY, kStars}, i, j);
}
float CBrelmoView::MasterDistance(int i, int j) const {
    return brelmo::starDistance({m_anMasterX, m_anMasterY, kStars}, i, j);
}
float CBrelmoView::SelStarDistance(int i, int j) const {
    return brelmo::starDistance({m_anSelX, m_anSelY, kMaxSelStars}, i, j);
}

void CBrelmoView::OnSaveStarlist() {
    // The reference triangle: the master stars nearest to the first three clicked positions.
    std::optional<std::array<int, 3>> sides;
    int corner[3];
    bool all = true;
    for (int k = 0; k < 3; ++k) {
        corner[k] = FindMasterStarAt(m_anSelMasterX[k], m_anSelMasterY[k], m_nR);
        all = all && corner[k] != kNoMasterStar;
    }
    if (all)
        sides = std::array<int, 3>{static_cast<int>(MasterDistance(corner[0], corner[1])),
                                   static_cast<int>(MasterDistance(corner[1], corner[2])),
                                   static_cast<int>(MasterDistance(corner[2], corner[0]))};
    const brelmo::StarlistAnalysis analysis = brelmo::starlistAnalysis(
        {m_anMasterX, m_anMasterY, std::clamp(m_nMasterStars, 0, kStars)}, m_anMasterFlux, m_nNaxis1,
        {m_anStarX, m_anStarY, std::clamp(m_nStars, 0, kStars)}, m_anStarFlux, sides);
    const std::string name = brelmo::exportFileName(m_szFileName, "_starlist.txt");
    if (!platform::writeWholeFile(host().resolvePath(name), platform::toCrLf(analysis.text))) {
        host().messageBox("Kann *.dat Datei nicht \xC3\xB6"
                          "ffnen");
        return;
    }
    if (!analysis.matrices) return;
    if (analysis.hits.empty()) {
        host().messageBox("keine \xC3\x9C"
                          "bereinstimmung",
                          "MATCH");
        return;
    }
    ClearOverlay();
    m_bLabels = 1;
    for (const int k : analysis.hits) MarkFoundStar(k);
    RenderForMarks();
}

} // namespace brelmo
