// Measuring one star, the brightness methods and their command, components, and the ties of the found stars
// to the master list and the selected stars.

#include <algorithm>
#include <string>

#include "brelmo/measure/aperture.h"
#include "brelmo/measure/picture_match.h"
#include "brelmo/measure/ring_profile.h"
#include "brelmo/measure/star_region.h"
#include "brelmo/workspace/brelmo_view.h"
#include "platform/text.h"

namespace brelmo {

using platform::format;

// Writes the position into m_measure first, so even a refused measure leaves x and y set. The ring
// is clipped only when m_nMeasureFlag is exactly 1. The return value is -1 for a star too close to
// an edge, and otherwise the saturation value from the aperture sums.
int CBrelmoView::MeasureStar(int x, int y, int kind, int box, int s1, int s2, int s3, int s4) {
    m_measure.x = x;
    m_measure.y = y;
    brelmo::ApertureSettings settings;
    settings.R = m_nR;
    settings.U = m_nU;
    settings.colour = m_bColour != 0;
    settings.clipRing = m_nMeasureFlag == 1;
    settings.naxis1 = m_nNaxis1;
    settings.naxis2 = m_nNaxis2;
    brelmo::ApertureSums sums;
    const brelmo::Overlay overlay = OverlayRef();
    const brelmo::EdgeRefusal edge = brelmo::measureAperture(
        PictureRef(), settings, x, y, box, brelmo::RingSides{s1 != 0, s2 != 0, s3 != 0, s4 != 0}, sums, &overlay, kind);
    // On a refusal the Yes/No box only shows the position, and its answer is not read.
    // m_nNoConfirm is reset, and the sums, background and peak in m_measure keep their values from
    // the previous star.
    if (edge != brelmo::EdgeRefusal::None) {
        host().messageBox(format("x=%i y=%i\nYES = n\xC3\xA4"
                                 "chstes Bild\nNO  = weiter",
                                 x, y),
                          edge == brelmo::EdgeRefusal::FarEdge ? "Sternposition zu nahe am Max-Rand"
                                                               : "Sternposition zu nahe am 0-Rand",
                          platform::Buttons::YesNo);
        m_nNoConfirm = 0;
        return -1;
    }
    // The sums are narrowed to float here; the two pixel counts keep their integer type.
    m_measure.fSum = static_cast<float>(sums.sum);
    m_measure.fSumR = static_cast<float>(sums.sumR);
    m_measure.fSumG = static_cast<float>(sums.sumG);
    m_measure.fBack = static_cast<float>(sums.back);
    m_measure.fBackR = static_cast<float>(sums.backR);
    m_measure.fBackG = static_cast<float>(sums.backG);
    m_measure.fPeak = static_cast<float>(sums.peak);
    m_measure.nPixels = sums.nPixels;
    m_measure.nBackPixels = sums.nBackPixels;
    return sums.saturated;
}

// Tracking yields only a position. fSum is cleared before the track, so a failed track also leaves
// a zero sum. A caller that wants fluxes must measure the star again at the new position.
int CBrelmoView::TrackStar(int x, int y, int box) {
    m_measure.fSum = 0;
    brelmo::ApertureSettings settings;
    settings.R = m_nR;
    settings.U = m_nU;
    settings.naxis1 = m_nNaxis1;
    settings.naxis2 = m_nNaxis2;
    const brelmo::TrackResult tracked = brelmo::trackStar(PictureRef(), settings, x, y, box);
    // A nonzero status is returned unchanged. The edge message appears only when the failure was
    // an edge refusal; other failures are silent here.
    if (tracked.status != 0) {
        if (tracked.edge != brelmo::EdgeRefusal::None) {
            host().messageBox(format("x=%i y=%i\nYES = n\xC3\xA4"
                                     "chstes Bild\nNO  = weiter",
                                     x, y),
                              tracked.edge == brelmo::EdgeRefusal::FarEdge ? "Sternposition zu nahe am Max-Rand"
                                                                           : "Sternposition zu nahe am 0-Rand",
                              platform::Buttons::YesNo);
            m_nNoConfirm = 0;
        }
        return tracked.status;
    }
    // A track that ended on the box border still succeeds, but it is counted in nProblems.
    if (tracked.onBorder) ++m_measure.nProblems;
    m_measure.x = tracked.x;
    m_measure.y = tracked.y;
    m_measure.fBack = 0;
    m_measure.fSum = 0;
    return 0;
}

// Indices outside 0..kStars-1 are ignored. Only the first two component slots seed the region, and
// a component index of 0 counts as none. For example, components {5, 0} give a single seed at star
// 5's position.
void CBrelmoView::MeasureStarRegion(int k) {
    if (k < 0 || k >= kStars) return;
    host().setCursor(platform::CursorShape::Wait);
    brelmo::RegionSeed seeds[2];
    int seedCount = 0;
    for (int slot = 0; slot < 2; ++slot) {
        const int j = m_anComponent[slot][k];
        if (j > 0 && j < kStars) seeds[seedCount++] = brelmo::RegionSeed{m_anStarX[j], m_anStarY[j]};
    }
    brelmo::StarRegion region;
    // The region starts from the star's stored peak, edge extremes and extents, so the measure
    // grows from them rather than from zero.
    region.peak = m_anStarPeak[k];
    region.edgeMax = m_anEdgeMax[k];
    region.edgeMin = m_anEdgeMin[k];
    for (int d = 0; d < 4; ++d) region.extent[d] = m_anStarExtent[d][k];
    brelmo::measureStarRegion(PictureRef(), m_anStarX[k], m_anStarY[k], seeds, seedCount, region);
    // The view keeps the grid row by row, as the info text and the star dialog show it.
    for (int c = 0; c < brelmo::kRegionBox; ++c)
        for (int r = 0; r < brelmo::kRegionBox; ++r) m_anRingLabels[r][c] = region.labels[c][r];
    // The label grid above is copied even when nothing was measured. The star's own values change
    // only on a measured region, and the shape flags only when shapeSet is true.
    if (region.measured) {
        m_anStarPeak[k] = region.peak;
        m_anEdgeMax[k] = region.edgeMax;
        m_anEdgeMin[k] = region.edgeMin;
        for (int d = 0; d < 4; ++d) m_anStarExtent[d][k] = region.extent[d];
        m_anBorderFlux[k] = region.borderFlux;
        if (region.shapeSet)
            for (int s = 0; s < 3; ++s) m_abStarShape[s][k] = region.shape[s];
        if (m_bInfoMode) {
            std::string text =
                format("Stern%3i AnzMembers=%lli  %4.2f   AnzRand=%lli  %4.2f   AnzUmg=%lli  %4.2f", k,
                       static_cast<long long>(region.members), region.memberMean, static_cast<long long>(region.edge),
                       region.edgeMean, static_cast<long long>(region.surroundings), region.surroundMean);
            for (int r = 0; r < brelmo::kRegionBox; ++r) {
                text += format("\n\r%02i: ", r);
                // Each label is printed as '0' plus its value, so labels 0..9 appear as single
                // digits.
                for (int c = 0; c < brelmo::kRegionBox; ++c) text += format("%c ", '0' + region.labels[c][r]);
            }
            host().messageBox(text);
        }
    }
    host().setCursor(platform::CursorShape::Arrow);
}

// Both methods may run, ring first. Each is followed by its own repaint.
void CBrelmoView::MeasureChosenRingAndBorderline() {
    if (m_bMethodRing) {
        MeasureRingMethod();
        invalidate();
    }
    if (m_bMethodBorderline) {
        MeasureBorderline();
        invalidate();
    }
}

// The star search always runs first, so every method works on a fresh star list. The aperture
// method runs last, capped at m_nWantedStars and marking the stars; any negative return is
// reported.
void CBrelmoView::OnMeasureMagnitude() {
    SterneSuchen2();
    MeasureChosenRingAndBorderline();
    if (m_bMethodAperture) {
        if (HellBerechnenLochblende(1, m_nWantedStars) < 0) host().messageBox("ERR_Lochblende04");
        invalidate();
    }
}

// Returns -1 with no stars, -2 when the aperture radius is not smaller than the surrounding radius
// (e.g. R=8, U=8), and 0 after measuring. Only the first min(m_nStars, kStars) stars are measured.
int CBrelmoView::HellBerechnenLochblende(int mark, int maxStars) {
    if (m_nStars <= 0) return -1;
    const int R = m_nApertureRadius, U = m_nEnvironmentRadius;
    if (R >= U) {
        host().messageBox("LochRadius ist gr\xC3\xB6\xC3\x9F"
                          "er als UmgebungsRadius",
                          "Abbruch der Helligkeitsmessung!");
        return -2;
    }
    const int stars = std::min(m_nStars, kStars);
    bool emptyAnnulus = false;
    for (int i = 0; i < stars; ++i) {
        const brelmo::LochblendeResult result = brelmo::lochblendeFlux(PictureRef(), m_anStarX[i], m_anStarY[i], R, U);
        emptyAnnulus = emptyAnnulus || result.emptyAnnulus;
        m_anStarFlux[i] = result.flux;
    }
    // The empty-annulus message is given once for the whole run, however many stars had an empty
    // annulus.
    if (emptyAnnulus) host().messageBox("HellBerechnenLochblende", "AnzPixU==0");
    // The minimum star distance is only ever raised. For example, R=6 lifts a distance of 10 to
    // 12, but leaves 15 unchanged.
    if (2.0f * R > m_fMinStarDistance) m_fMinStarDistance = 2.0f * R;
    for (int i = 0; i < stars; ++i) m_anSelId[i] = -200;
    // The sort moves each star's data with it; P1 and P2 are given their stars' new numbers as after a search
    // (a reference cut off by maxStars is given up and said).
    const StarsBefore before = KeepStarsBefore();
    MoveStars(brelmo::orderByKeyDescending(m_anStarFlux, stars));
    while (m_nStars > 1 && m_abStarFlags[m_nStars - 1] == brelmo::kFlagRemoved) --m_nStars;
    // A negative maxStars means no cap. For example, 40 stars with maxStars 25 leave 25.
    if (maxStars >= 0 && maxStars < m_nStars) m_nStars = maxStars;
    GiveStarsTheirData(before);
    if (mark == 1) KennungSterne(1, R, 20, m_nStars);
    return 0;
}

// Stars must have been searched first. The ring table is built once, when m_anRingCount[19] is
// still 0, and the info mode shows it only on that first build.
void CBrelmoView::MeasureRingMethod() {
    if (!m_bStarsSearched) {
        host().messageBox("erst Sterne suchen!");
        return;
    }
    if (m_bInfoMode) host().messageBox("Helligkeit berechnen: Methode Ringe");
    host().setCursor(platform::CursorShape::Wait);
    if (m_anRingCount[19] == 0) {
        brelmo::buildRingTable(m_anRingIndex, m_anRingCount);
        if (m_bInfoMode) {
            std::string table;
            for (int r = 0; r < brelmo::kRingBox; ++r) {
                for (int s = 0; s < brelmo::kRingBox; ++s) table += format("%2i ", m_anRingIndex[r][s]);
                table += "\n";
            }
            table += format("\n Kreis[20][20]=%2i ", m_anRingIndex[20][20]);
            host().messageBox(table);
            host().messageBox(format("Kreise %i  %i  %i  %i %i %i %i %i %i %i %i .. %i\n\rSumme: %i", m_anRingCount[0],
                                     m_anRingCount[1], m_anRingCount[2], m_anRingCount[3], m_anRingCount[4],
                                     m_anRingCount[5], m_anRingCount[6], m_anRingCount[7], m_anRingCount[8],
                                     m_anRingCount[9], m_anRingCount[10], m_anRingCount[20], m_anRingCount[21]));
        }
    }
    // A stop ring from brelmo.ini outside 0..20 is clamped by the ring measure.
    const int fixRing = m_nFixRing;
    const brelmo::Picture picture = PictureRef();
    // Star 0 is skipped. A star that fails the inside test keeps all its earlier ring values.
    for (int p = 1; p <= std::min(m_nStars, kStars - 1); ++p) {
        if (!brelmo::ringStarInside(picture, m_anStarX[p], m_anStarY[p])) continue;
        const brelmo::RingStar star =
            brelmo::measureRingStar(picture, m_anStarX[p], m_anStarY[p], fixRing, m_anRingIndex, m_anRingCount);
        for (int q = 0; q < brelmo::kRings; ++q) m_anRingSum[q][p] = star.ringMean[q];
        m_anStarRadius[p] = star.stopRing;
        m_anRingFluxStop[p] = star.fluxStop;
        m_anRingFlux[p] = star.flux;
        // The background is taken only when the stop ring is 18 or less; otherwise the earlier
        // background stays.
        if (star.stopRing <= 18) m_afRingBackground[p] = star.background;
        m_afStarColour[p] = star.colour;
    }
    if (m_bInfoMode) host().messageBox(format("%i ProblemSterne", 0));
    OnRenewPicture();
    KennzeichnungSterne(1, m_nStars);
    host().setCursor(platform::CursorShape::Arrow);
}

// Regions are measured twice. The first pass gives the extents that component finding uses, and
// the second pass uses the found components as seeds.
void CBrelmoView::MeasureBorderline() {
    if (!m_bStarsSearched) {
        host().messageBox("erst Sterne suchen!", "Abbruch!");
        return;
    }
    host().setCursor(platform::CursorShape::Wait);
    const int last = std::min(m_nStars, kStars - 1);
    // Extents, peaks, edge extremes and components grow from their values: a new run starts them afresh.
    for (int p = 1; p <= last; ++p) {
        m_anStarPeak[p] = 0;
        m_anEdgeMax[p] = 0;
        // The edge minimum starts at 255, so any measured edge value can only lower it.
        m_anEdgeMin[p] = 255;
        for (int d = 0; d < 4; ++d) m_anStarExtent[d][p] = 0;
        for (int s = 0; s < 3; ++s) m_anComponent[s][p] = 0;
    }
    for (int p = 1; p <= last; ++p) MeasureStarRegion(p);
    for (int p = 1; p <= last; ++p) FindComponents(p);
    for (int p = 1; p <= last; ++p) MeasureStarRegion(p);
    host().setCursor(platform::CursorShape::Arrow);
}

// Component search covers stars up to min(m_nStars, kStars-1). In info mode, one message box
// appears for each component seen.
void CBrelmoView::FindComponents(int k) {
    if (k < 0 || k >= kStars) return;
    bool tooMany = false;
    const brelmo::ComponentColumns columns{m_anStarX,     m_anStarY,     m_anStarExtent,
                                           m_abStarFlags, m_anComponent, std::min(m_nStars, kStars - 1)};
    const int seen = brelmo::findComponents(PictureRef(), columns, k, tooMany);
    if (m_bInfoMode) {
        for (int i = 0; i < seen; ++i) host().messageBox("Komponente gefunden");
        if (tooMany) host().messageBox("Einige Sterne haben mehr als 3 Komponenten");
    }
}

// Only picture indices in 0..kMaxPictures-1 are handled. Each master star, shifted by m_ptShift,
// takes the nearest found star within twice the aperture radius.
void CBrelmoView::MatchMasterStars() {
    const int pic = m_nPicture;
    if (pic < 0 || pic >= kMaxPictures) return;
    for (int i = 0; i < std::min(m_nStars, kStars); ++i) m_anFluxMatrix[i][pic] = -1;
    int found = 0;
    // FindStarAt for every master star, through one index of the found stars.
    const brelmo::NearStarIndex stars({m_anStarX, m_anStarY, std::clamp(m_nStars, 0, kStars)});
    for (int k = 0; k < std::min(m_nMasterStars, kStars); ++k) {
        const int near =
            stars.nearest(m_anMasterX[k] + m_ptShift.x, m_anMasterY[k] + m_ptShift.y, 2 * m_nApertureRadius);
        // A miss stores kNoFoundStar as the index and 0 as the flux. Only hits count toward
        // FoundStars.
        const int index = near < 0 ? kNoFoundStar : near;
        m_anIndexMatrix[k][pic] = index;
        const bool hit = index >= 0 && index < kStars && index != kNoFoundStar;
        m_anFluxMatrix[k][pic] = hit ? m_anStarFlux[index] : 0;
        found += hit ? 1 : 0;
    }
    m_aPictures[pic].FoundStars = found;
}

// Mode 0 matches the current selected positions and records bAssigned and the match. Any other
// mode matches the saved positions and only sets m_anSelId.
void CBrelmoView::AssignRefStars(int mode) {
    const int stars = std::min(m_nStars, kStars);
    for (int i = 0; i < stars; ++i) m_anSelId[i] = -100;
    for (int k = 0; k < std::min(m_nSelStars, kMaxSelStars); ++k) {
        const int sx = mode == 0 ? m_anSelX[k] : m_aSelStarsSaved[k].x;
        const int sy = mode == 0 ? m_anSelY[k] : m_aSelStarsSaved[k].y;
        // The start value 1000 limits a match to a squared distance below 1000. For example, dx=30
        // and dy=10 give exactly 1000, which is no match.
        long long best = 1000;
        int match = -1;
        for (int i = 0; i < stars; ++i) {
            const long long dx = m_anStarX[i] - sx, dy = m_anStarY[i] - sy;
            // With the strict comparison, the first of two equally near stars wins.
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                match = i;
            }
        }
        // A selected star with no found star near it stays unassigned.
        if (match >= 0) m_anSelId[match] = k;
        if (mode == 0) {
            m_aSelStars[k].bAssigned = match >= 0 ? 1 : 0;
            m_anSelStarMatch[k] = match;
        }
    }
}

} // namespace brelmo
