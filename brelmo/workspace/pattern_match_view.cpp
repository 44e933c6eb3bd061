// Finding the selected stars again by the figure they form: the triangle and quadrangle votes of the menu,
// the triangulation and the wide search of the capture.

#include <algorithm>
#include <array>
#include <vector>

#include "brelmo/measure/star_figures.h"
#include "brelmo/measure/wide_search.h"
#include "brelmo/workspace/brelmo_view.h"
#include "platform/text.h"

namespace brelmo {

using platform::format;

namespace {

constexpr int kTriangleStars = 199; // the distance tables hold 400 x 400 entries
constexpr int kQuadStars = 399;
constexpr char kNoMatch[] = "keine \xC3\x9C"
                            "bereinstimmung";

} // namespace

// Copies the master click positions into the selection, at most kMaxSelStars of them. Without a
// click nothing changes.
void CBrelmoView::TakeClickedStars() {
    if (m_nSelStarsClicked <= 0) return;
    m_nSelStars = std::min(m_nSelStarsClicked, kMaxSelStars);
    for (int i = 0; i < m_nSelStars; ++i) {
        m_anSelX[i] = m_aSelStars[i].x = m_anSelMasterX[i];
        m_anSelY[i] = m_aSelStars[i].y = m_anSelMasterY[i];
    }
}

// Fills sides[i][j] with the distance between figure stars i and j for the first n stars (n
// clamped to 0..6). It uses master-star distances only when every one of the n positions hits a
// master star, and otherwise the selection's own distances. clickedInMaster picks the positions
// looked up: the match positions, or the master click positions.
void CBrelmoView::FigureSides(int n, bool clickedInMaster, int (&sides)[6][6]) {
    n = std::clamp(n, 0, 6);
    // Clicked in the master picture: the master stars at the clicked positions, when each has one.
    std::array<int, 6> master{};
    // A first match position above 10 in both x and y is taken as the sign that master positions
    // are there to look up.
    bool fromMaster = m_anMatchX[0] > 10 && m_anMatchY[0] > 10;
    if (fromMaster) {
        const std::int32_t* px = clickedInMaster ? m_anMatchX : m_anSelMasterX;
        const std::int32_t* py = clickedInMaster ? m_anMatchY : m_anSelMasterY;
        for (int k = 0; k < n; ++k) {
            master[k] = FindMasterStarAt(px[k], py[k], m_nR);
            // A missing star switches the whole table to selection distances, but the loop goes on
            // so that each missing star is reported.
            if (master[k] != kNoMasterStar) continue;
            fromMaster = false;
            if (clickedInMaster)
                host().beep(200, 100);
            else
                host().messageBox(format("Stern%i nicht im Masterbild gefunden", k), "");
        }
    }
    // The whole table is zeroed first, so the diagonal and every entry beyond n stay 0.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) sides[i][j] = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j)
                sides[i][j] =
                    static_cast<int>(fromMaster ? MasterDistance(master[i], master[j]) : SelStarDistance(i, j));
}

// Needs exactly 3 selected stars, else returns -1. It returns 1 even when some role found no star.
int CBrelmoView::MATCH_selTriangle() {
    if (m_nSelStars != 3) {
        host().messageBox("Vorher m\xC3\xBCssen 3 Sterne im MasterBild angeklickt worden sein",
                          "MATCH_selTriangle: ABBRUCH");
        return -1;
    }
    // The star count is clamped to the table size and then capped. For example, 250 stars reach
    // 200 or more and are cut to 199.
    int count = std::clamp(m_nStars, 0, kStars);
    if (count >= kTriangleStars + 1) {
        host().messageBox("Anzahl Sterne wird auf 399 gesetzt wegen RR[400][400]", "Warnung");
        count = kTriangleStars;
    }
    if (m_nPicture == -1) host().messageBox("MasterBild nicht definiert");
    int d[6][6];
    // The three sides of the triangle are d[0][1], d[0][2] and d[1][2], taken from the selection
    // positions.
    FigureSides(3, false, d);
    const auto winners = brelmo::matchTriangle({m_anStarX, m_anStarY, count}, count, d[0][1], d[0][2], d[1][2]);
    m_bLabels = 1;
    // winners holds one star index per role, or -1 when that role got no votes. Each found star is
    // marked before the single render.
    for (const int w : winners)
        if (w >= 0) MarkFoundStar(w);
    RenderForMarks();
    if (std::find(winners.begin(), winners.end(), -1) != winners.end()) host().messageBox(kNoMatch, "MATCH_selTrnagle");
    // A role without votes keeps its position.
    for (int k = 0; k < 3; ++k) {
        if (winners[k] < 0) continue;
        m_aSelStars[k].x = m_anStarX[winners[k]];
        m_aSelStars[k].y = m_anStarY[winners[k]];
    }
    return 1;
}

// Needs exactly 4 selected stars (else -1). It returns -2, leaving the selection as it was, when
// any role stays unfound.
int CBrelmoView::MATCH_selQuad() {
    if (m_nSelStars != 4) {
        host().messageBox("Vorher m\xC3\xBCssen 4 Sterne angeklickt worden sein", "MATCH_selQuad: ABBRUCH444");
        return -1;
    }
    int count = std::clamp(m_nStars, 0, kStars);
    // For example, 420 stars reach 399 and are cut to 399, while 398 stays 398.
    if (count >= kQuadStars) {
        host().messageBox("Anzahl Sterne wird auf 399 gesetzt", "Warnung");
        count = kQuadStars;
    }
    int d[6][6];
    // With true, the master stars are looked up at the match positions rather than at the master
    // click positions.
    FigureSides(4, true, d);
    const auto winners =
        brelmo::matchQuad({m_anStarX, m_anStarY, count}, count, {d[0][1], d[0][2], d[0][3], d[1][2], d[1][3], d[2][3]});
    m_bLabels = 1;
    for (const int w : winners)
        if (w >= 0) MarkFoundStar(w);
    RenderForMarks();
    if (std::find(winners.begin(), winners.end(), -1) != winners.end()) {
        host().messageBox("nicht alle Sterne wurden gefunden", " MATCH_selQuad");
        return -2;
    }
    // The master click positions move too, so a later FigureSides call starts from the found
    // stars.
    for (int k = 0; k < 4; ++k) {
        m_aSelStars[k].x = m_anSelMasterX[k] = m_anStarX[winners[k]];
        m_aSelStars[k].y = m_anSelMasterY[k] = m_anStarY[winners[k]];
    }
    return 1;
}

// Makes sure there is a master picture, searches stars when fewer than 10 are known, and then
// matches 3 to 6 selected stars. It always returns 0.
int CBrelmoView::Triangulation() {
    if (m_nPicture < 0) SetMasterPicture();
    if (m_nPicture < 0) return 0;
    if (m_nStars < 10) {
        SterneSuchen2();
        if (m_bStdHotPixel) RemoveHotPixels(500);
    }
    if (m_nSelStars > 6)
        host().messageBox("mehr als 6 Sterne", "Triangulation nicht m\xC3\xB6glich");
    else if (m_nSelStars >= 3)
        MATCH_selTriangle2(m_nSelStars);
    return 0;
}

// n must lie in 3..6 and equal the selection count. A candidate that is taken, and the case where
// every candidate is declined, both return 0.
int CBrelmoView::MATCH_selTriangle2(int n) {
    if (n < 3 || n > 6 || m_nSelStars != n) {
        host().messageBox(format("Vorher m\xC3\xBCssen %i Sterne im MasterBild angeklickt worden sein", n),
                          "MATCH_selTriangle2: ABBRUCH");
        return -1;
    }
    int count = std::clamp(m_nStars, 0, kStars);
    // Counts above 398 are cut to 399. For example, 400 becomes 399.
    if (count > kQuadStars - 1) {
        host().messageBox("Anzahl Sterne wird auf 399 gesetzt, wegen RR[400][400]", "Warnung: AnzahlSterne zu hoch");
        count = kQuadStars;
    } else if (count < 10) {
        // Only the stars found take part: entries behind them are left from earlier pictures.
        host().messageBox("AnzahlSterne wird auf 399 gesetzt",
                          "MATCH_selTriangle2 Warnung: Anzahl Sterne (<10) zu gering");
    }
    // The distance tolerance grows with the aperture radius. For example, m_nR = 5 gives 6.
    const int tolerance = static_cast<int>(1.2 * m_nR);
    int d[6][6];
    FigureSides(n, false, d);
    const brelmo::FigureCandidates found =
        brelmo::figureCandidates({m_anStarX, m_anStarY, count}, count, n, d, tolerance, m_rcArea);
    if (found.many) host().messageBox("mehr als 38 Dreiecke gefunden.", "MATCH_selTriangle2 Warnung");
    // fits[k-3] is the count reported for star k+1. A zero means no candidate placed that star.
    const int fits[3] = {found.found4, found.found5, found.found6};
    for (int k = 3; k < n; ++k)
        if (fits[k - 3] == 0)
            host().messageBox(
                format("%i. Stern nicht gefunden.\nM\xC3\xB6glicherweise wurden zu wenig Sterne gesucht.", k + 1),
                "MATCH_selTriangle2 Problem");
    const int candidates = static_cast<int>(found.figures.size());
    if (candidates == 0) {
        host().messageBox(format("kein Dreieck gefunden\nToleranz diff=%i", tolerance), "MATCH_selTriangle2 Abbruch");
        return -1;
    }
    // More than one way to place the figure: each complete candidate is shown and offered.
    const bool ask = n == 3 ? candidates > 1 : fits[n - 4] > 1;
    for (int c = 0; c < candidates; ++c) {
        const std::array<int, 6>& figure = found.figures[c];
        // Candidates with -1 among their first n entries are skipped.
        if (std::find(figure.begin(), figure.begin() + n, -1) != figure.begin() + n) continue;
        m_bLabels = 1;
        // The overlay is cleared so that only this candidate's marks are seen while the user
        // decides.
        ClearOverlay();
        for (int k = 0; k < n; ++k) MarkFoundStar(figure[k]);
        RenderForMarks();
        if (ask) {
            const std::string text =
                format("Mehrfache Kofiguration\n%i Dreiecke gefunden,[%i]\nAnz4=%i\nAnz5=%i\nAnz6=%i ", candidates, c,
                       found.found4, found.found5, found.found6);
            // With No the next candidate is shown. When all are declined, the selection stays
            // unchanged and the last candidate's marks remain.
            if (host().messageBox(text, "Diese Konfiguration verwenden?", platform::Buttons::YesNo) != platform::IDYES)
                continue;
        }
        for (int k = 0; k < n; ++k) {
            m_aSelStars[k].x = m_anStarX[figure[k]];
            m_aSelStars[k].y = m_anStarY[figure[k]];
        }
        return 0;
    }
    return 0;
}

// Places the saved figure, relative to its star 0, at each peak in the search square and keeps the
// peak with the highest score. Returns -2 when a measurement fails, -1 when no peak scores above
// 0, and 0 after moving the selection.
int CBrelmoView::wideSearch(int stars, int searchWidth) {
    const int n = std::clamp(stars, 0, kMaxSelStars);
    std::vector<std::int32_t> sx(static_cast<std::size_t>(n)), sy(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        sx[k] = m_aSelStarsSaved[k].x;
        sy[k] = m_aSelStarsSaved[k].y;
    }
    bool found = false;
    int bestX = 0, bestY = 0;
    if (n > 0) {
        const brelmo::SearchSquare square =
            brelmo::wideSearchSquare({sx.data(), sy.data(), n}, searchWidth, m_nU, m_nNaxis1, m_nNaxis2);
        // best starts at 0, so only a positive score can win.
        float best = 0;
        for (const auto& [x, y] : brelmo::widePeaks(PictureRef(), square)) {
            // The peak's score is the faintest aperture sum of the figure placed there.
            float score = 0;
            for (int k = 0; k < n; ++k) {
                // Star k is measured at the peak shifted by its saved offset from star 0.
                if (MeasureStar(x + sx[k] - sx[0], y + sy[k] - sy[0], 0, m_nU, m_anSides[0], m_anSides[1], m_anSides[2],
                                m_anSides[3]) < 0)
                    return -2;
                // For example, sums of 120, 80 and 200 give the peak a score of 80.
                score = k == 0 ? m_measure.fSum : std::min(score, m_measure.fSum);
            }
            if (score > best) {
                best = score;
                bestX = x;
                bestY = y;
                found = true;
            }
        }
    }
    if (!found) {
        host().messageBox("kein Maximum gefunden", "Fehler in wideSearch");
        return -1;
    }
    // The whole selection moves by the shift of star 0. For example, saved (50,60) with the best
    // peak at (55,58) moves every star by (+5,-2).
    for (int k = 0; k < n; ++k) {
        m_aSelStars[k].x = sx[k] + bestX - sx[0];
        m_aSelStars[k].y = sy[k] + bestY - sy[0];
    }
    return 0;
}

} // namespace brelmo
