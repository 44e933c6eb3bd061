// The star tables' reset, the angle conversions, the star search and its commands, the refinements and
// marks of the Stars menu, and the standard processing that ends every picture load.

#include <algorithm>
#include <cstring>

#include "brelmo/app/command_ids.h"
#include "brelmo/measure/star_identity.h"
#include "brelmo/measure/star_marks.h"
#include "brelmo/workspace/brelmo_view.h"
#include "brelmo/workspace/star_dialogs.h"
#include "platform/side_by_side.h"
#include "platform/text.h"

namespace brelmo {

using platform::format;

brelmo::Picture CBrelmoView::PictureRef() const {
    return brelmo::Picture{&m_anPix[0][0], &m_anPixR[0][0], &m_anPixG[0][0], std::clamp(m_nWidth, 0, kPlaneColumns),
                           std::clamp(m_nHeight, 0, kPlaneRows)};
}

brelmo::Overlay CBrelmoView::OverlayRef() {
    return brelmo::Overlay{&m_acOverlay[0][0], std::clamp(m_nWidth, 0, kPlaneColumns),
                           std::clamp(m_nHeight, 0, kPlaneRows)};
}

brelmo::StarMap CBrelmoView::StarMapRef() {
    return brelmo::StarMap{&m_acStarMap[0][0], std::clamp(m_nWidth, 0, kPlaneColumns),
                           std::clamp(m_nHeight, 0, kPlaneRows)};
}

void CBrelmoView::RenderForMarks() {
    RenderByDepth();
    invalidate();
}

void CBrelmoView::ResetStarTables() {
    // A slot counts as free only while its index, x and y are 0, so all three are cleared.
    for (int slot = 0; slot < 4; ++slot)
        for (int v = 0; v < 3; ++v) m_aCalibMarks.slot[slot][v] = 0;
    m_aCalibMarks.variableX = 0;
    m_bStarsSearched = 0;
    m_starsBeforeArea.reset();
    ResetStarColumns();
    const int height = std::clamp(m_nHeight, 0, kPlaneRows), width = std::clamp(m_nWidth, 0, kPlaneColumns);
    // A large picture's rows in bands side by side: often the first touches of these pages.
    const int bands = platform::partsFor(static_cast<long long>(height) * width, 1 << 20, 4);
    platform::runSideBySide(bands, [&](int band) {
        for (int y = height * band / bands; y < height * (band + 1) / bands; ++y) {
            std::memset(m_acOverlay[y], 0, static_cast<std::size_t>(width));
            std::memset(m_acStarMap[y], ' ', static_cast<std::size_t>(width));
        }
    });
    m_nSearchState = 0;
    // The references and their scale belong to the stars just cleared.
    m_nP1Star = m_nP2Star = 0;
    m_dPixelScale = 0;
}

int CBrelmoView::RadToDegrees(double x) const { return brelmo::RadToDegrees(x, m_dPi); }
int CBrelmoView::RadToArcMin(double x) const { return brelmo::RadToArcMin(x, m_dPi); }
float CBrelmoView::RadToArcSec(double x) const { return brelmo::RadToArcSec(x, m_dPi); }

void CBrelmoView::RegisterStarCommands() {
    addCommand(kStarsSearch, &CBrelmoView::OnStarsSearch);
    addCommand(kMoreStars, &CBrelmoView::OnMoreStars);
    addCommand(kMoreStarsButton, &CBrelmoView::OnMoreStars);
    addCommand(kFewerStars, &CBrelmoView::OnFewerStars);
    addCommand(kFewerStarsButton, &CBrelmoView::OnFewerStars);
    addCommand(kSearchAndMeasure, &CBrelmoView::OnSearchAndMeasure);
    addCommand(kRingMaxCorrection, &CBrelmoView::OnRingMaxCorrection);
    addCommand(kMassCentre, &CBrelmoView::MassCentre);
    addCommand(kShowStarPosition, &CBrelmoView::OnShowStarPosition);
    addCommand(kMeasureMagnitude, &CBrelmoView::OnMeasureMagnitude);
    addCommand(kStarListRing, &CBrelmoView::OnStarListRing);
    addCommand(kSaveSummary, &CBrelmoView::OnSaveSummary);
    addCommand(kClearPositions, &CBrelmoView::OnClearPositions);
    addCommand(kCalculatePosition, &CBrelmoView::OnCalculatePosition);
    addCommand(kReadCatalogue, &CBrelmoView::OnReadCatalogue);
    addCommand(kOpenPictureData, &CBrelmoView::OnOpenPictureData);
    addCommand(kSavePictureData, &CBrelmoView::OnSavePictureData);
}

// ---- the search ----

void CBrelmoView::OnStarsSearch() { SterneSuchen2(); }

void CBrelmoView::OnMoreStars() {
    m_nWantedStars = std::clamp(static_cast<int>(m_nWantedStars * 1.5), 2, brelmo::kMaxDetections);
    SterneSuchen2();
}

void CBrelmoView::OnFewerStars() {
    m_nWantedStars = std::clamp(static_cast<int>(m_nWantedStars * 0.75), 2, brelmo::kMaxDetections);
    SterneSuchen2();
}

void CBrelmoView::OnSearchAndMeasure() {
    SterneSuchen2();
    MeasureChosenRingAndBorderline();
}

void CBrelmoView::OnRingMaxCorrection() { RingMaxCorrection(m_nFixRing); }

namespace {
void showEdgeRefusal(platform::Host& host, const brelmo::Refusal& refusal) {
    host.messageBox(format("x=%i y=%i\nYES = n\xC3\xA4"
                           "chstes Bild\nNO  = weiter",
                           refusal.x, refusal.y),
                    refusal.edge == brelmo::EdgeRefusal::FarEdge ? "Sternposition zu nahe am Max-Rand"
                                                                 : "Sternposition zu nahe am 0-Rand",
                    platform::Buttons::YesNo);
}
} // namespace

// The search's settings: the window's radii, wanted count and picture with the given threshold, star distance
// and active area.
brelmo::SearchSettings CBrelmoView::SearchSettingsWith(int deltaHell, float minStarDistance,
                                                       const std::int32_t area[4]) const {
    brelmo::SearchSettings settings;
    settings.deltaHell = deltaHell;
    settings.minStarDistance = minStarDistance;
    settings.apertureRadius = m_nApertureRadius;
    settings.environmentRadius = m_nEnvironmentRadius;
    settings.wantedStars = m_nWantedStars;
    settings.area = brelmo::Area{area[0], area[1], area[2], area[3]};
    // Below three times the sky's noise a peak is noise: the threshold is neither lowered nor set below that.
    settings.lowestDeltaHell =
        brelmo::significantDeltaHell(PictureRef(), settings.area, minStarDistance, m_nApertureRadius);
    settings.naxis1 = m_nNaxis1;
    settings.naxis2 = m_nNaxis2;
    // Planes 1 and 2 of an 8-bit picture hold an earlier picture: its flux is the plane-0 net.
    settings.greenNet = m_nBitsPerPixel != 8;
    return settings;
}

// The number of stars a search with these settings would find, the window left as it is.
int CBrelmoView::CountStarsWith(int deltaHell, float minStarDistance, const std::int32_t area[4]) {
    host().setCursor(platform::CursorShape::Wait);
    const int count =
        brelmo::searchStars(PictureRef(), SearchSettingsWith(deltaHell, minStarDistance, area), nullptr, 0, nullptr)
            .count;
    host().setCursor(platform::CursorShape::Arrow);
    return count;
}

void CBrelmoView::SterneSuchen2() {
    host().setCursor(platform::CursorShape::Wait);
    m_nR = m_nApertureRadius;
    m_nU = m_nEnvironmentRadius;
    const brelmo::SearchSettings settings = SearchSettingsWith(m_nDeltaHell, m_fMinStarDistance, m_rcArea);
    const brelmo::Overlay overlay = OverlayRef();
    // What the user gave the stars of an earlier search of this picture goes with each star found again.
    // Key A emptied the list for a new area: the stars it held then are the stars before.
    StarsBefore before = !m_bStarsSearched                    ? StarsBefore{}
                         : m_nStars == 0 && m_starsBeforeArea ? *m_starsBeforeArea
                                                              : KeepStarsBefore();
    // The search decides afresh which stars of a close pair are removed.
    for (StarsBefore::Data& data : before.data) data.flags &= static_cast<std::uint8_t>(~brelmo::kFlagRemoved);
    m_starsBeforeArea.reset();
    const brelmo::SearchOutcome out = brelmo::searchStars(PictureRef(), settings, m_abStarFlags, kStars, &overlay);
    // The search is done; its messages are answered with the normal cursor.
    host().setCursor(platform::CursorShape::Arrow);
    if (out.overflow) host().messageBox("mehr als 9998 Sterne gefunden", "Warnung SterneSuchen2");
    for (int level = 0; level < out.levels; ++level) host().beep(800, 50);
    if (out.refused > 0) {
        m_nNoConfirm = 0;
        showEdgeRefusal(host(), out.firstRefusal);
    }

    const brelmo::StarMap map = StarMapRef();
    for (int y = 0; y < map.height; ++y) std::memset(m_acStarMap[y], ' ', static_cast<std::size_t>(map.width));
    for (std::size_t i = 0; i < out.stars.size(); ++i) {
        const brelmo::FoundStar& star = out.stars[i];
        m_anStarX[i] = star.x;
        m_anStarY[i] = star.y;
        m_anStarLevel[i] = brelmo::clampToInt32(static_cast<long long>(star.level));
        m_anStarFlux[i] = star.flux;
    }
    std::copy(out.flags.begin(), out.flags.end(), m_abStarFlags);
    // The measured stars are the found ones up to the wanted count: exactly the stars that stay.
    for (int i = 0; i < out.count; ++i) m_anSelId[i] = -200;
    m_fMinStarDistance = out.minStarDistance;
    m_nDeltaHell = out.deltaHell;
    m_nStars = out.count;
    if (m_bStarsSearched) GiveStarsTheirData(before);
    if (out.thresholdStuck)
        host().setStatusText(format("Nur %i von %i gewünschten Sternen gefunden: schwächere heben sich nicht vom "
                                    "Rauschen des Himmels ab (DeltaHell=%i = 3 x Rauschen)",
                                    m_nStars, m_nWantedStars, out.lastDeltaHell));

    const int found = std::clamp(m_nStars, 0, brelmo::kMaxStars);
    for (int k = 0; k < found; ++k) {
        MarkFoundStar(k);
        map.set(m_anStarX[k], m_anStarY[k], '*');
    }
    for (int k = 0; k < m_nMasterStars; ++k) MarkMasterStar(k);
    m_bLabels = 1;
    RenderByDepth();
    invalidate();
    m_bStarsSearched = 1;
    m_nSearchState = 1;
    for (int level = 0; level < out.levels; ++level) host().beep(900, 50);
}

// Places and per-star data of the stars found so far.
CBrelmoView::StarsBefore CBrelmoView::KeepStarsBefore() const {
    StarsBefore before;
    const int n = std::clamp(m_nStars, 0, kStars - 1);
    before.x.assign(m_anStarX, m_anStarX + n);
    before.y.assign(m_anStarY, m_anStarY + n);
    for (int p = 0; p < n; ++p)
        before.data.push_back({m_abStarFlags[p], m_afStarCatMag[p], m_aarcStarRa[p].m_dAngle, m_aarcStarDec[p].m_dAngle,
                               m_aarcStarRa2[p].m_dAngle, m_aarcStarDec2[p].m_dAngle});
    before.measured.resize(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p) {
        StarsBefore::Measured& m = before.measured[static_cast<std::size_t>(p)];
        for (int q = 0; q < brelmo::kRings; ++q) m.ringSum[q] = m_anRingSum[q][p];
        m.radius = m_anStarRadius[p];
        m.ringFluxStop = m_anRingFluxStop[p];
        m.ringFlux = m_anRingFlux[p];
        m.ringBackground = m_afRingBackground[p];
        m.colour = m_afStarColour[p];
        m.borderFlux = m_anBorderFlux[p];
        m.peak = m_anStarPeak[p];
        m.edgeMax = m_anEdgeMax[p];
        m.edgeMin = m_anEdgeMin[p];
        for (int s = 0; s < 3; ++s) m.shape[s] = m_abStarShape[s][p];
        for (int d = 0; d < 4; ++d) m.extent[d] = m_anStarExtent[d][p];
        for (int s = 0; s < 3; ++s) m.component[s] = m_anComponent[s][p];
    }
    before.p1 = m_nP1Star;
    before.p2 = m_nP2Star;
    return before;
}

// The flags, catalogue magnitude, sky positions and ring and borderline measures of each star found again at
// its place (within two pixels) come back to its new number; the other entries start empty. P1 and P2 and
// the components follow their stars.
void CBrelmoView::GiveStarsTheirData(const StarsBefore& before) {
    const int n = std::clamp(m_nStars, 0, kStars - 1);
    const std::vector<int> match = brelmo::matchStarsByPlace(
        before.x.data(), before.y.data(), static_cast<int>(before.x.size()), m_anStarX, m_anStarY, n, 2);
    // The new number of each star before, for the components.
    std::vector<int> newNumber(before.x.size(), 0);
    for (int p = 0; p < n; ++p)
        if (match[static_cast<std::size_t>(p)] >= 0)
            newNumber[static_cast<std::size_t>(match[static_cast<std::size_t>(p)])] = p;
    m_nP1Star = m_nP2Star = 0;
    for (int p = 0; p < kStars - 1; ++p) {
        const int k = p < n ? match[static_cast<std::size_t>(p)] : -1;
        const StarsBefore::Data kept = k >= 0 ? before.data[static_cast<std::size_t>(k)] : StarsBefore::Data{};
        m_abStarFlags[p] = kept.flags;
        m_afStarCatMag[p] = kept.catalogueMagnitude;
        m_aarcStarRa[p].m_dAngle = kept.ra;
        m_aarcStarDec[p].m_dAngle = kept.dec;
        m_aarcStarRa2[p].m_dAngle = kept.enteredRa;
        m_aarcStarDec2[p].m_dAngle = kept.enteredDec;
        if (k >= 0 && k == before.p1 && before.p1 > 0 && p > 0) m_nP1Star = p;
        if (k >= 0 && k == before.p2 && before.p2 > 0 && p > 0) m_nP2Star = p;
        const bool wasMeasured = k >= 0 && k < static_cast<int>(before.measured.size());
        const StarsBefore::Measured m =
            wasMeasured ? before.measured[static_cast<std::size_t>(k)] : StarsBefore::Measured{};
        for (int q = 0; q < brelmo::kRings; ++q) m_anRingSum[q][p] = m.ringSum[q];
        m_anStarRadius[p] = m.radius;
        m_anRingFluxStop[p] = m.ringFluxStop;
        m_anRingFlux[p] = m.ringFlux;
        m_afRingBackground[p] = m.ringBackground;
        m_afStarColour[p] = m.colour;
        m_anBorderFlux[p] = m.borderFlux;
        m_anStarPeak[p] = m.peak;
        m_anEdgeMax[p] = m.edgeMax;
        m_anEdgeMin[p] = m.edgeMin;
        for (int s = 0; s < 3; ++s) m_abStarShape[s][p] = m.shape[s];
        for (int d = 0; d < 4; ++d) m_anStarExtent[d][p] = m.extent[d];
        // A component not found again is dropped.
        for (int s = 0; s < 3; ++s) {
            const int j = m.component[s];
            m_anComponent[s][p] =
                j > 0 && j < static_cast<int>(newNumber.size()) ? newNumber[static_cast<std::size_t>(j)] : 0;
        }
    }
    // A reference whose star is not found again, or is now star 0 (0 means "no reference"), is given up, and
    // the user is told so that the sky positions are not computed from a reference that is gone.
    const int atZero = n > 0 ? match[0] : -1;
    const struct {
        int was, now;
        const char* name;
    } references[] = {{before.p1, m_nP1Star, "P1"}, {before.p2, m_nP2Star, "P2"}};
    for (const auto& reference : references) {
        if (reference.was <= 0 || reference.now > 0) continue;
        const bool isStarZero = atZero == reference.was;
        if (isStarZero) m_abStarFlags[0] &= static_cast<std::uint8_t>(~kFlagPositionRef);
        host().messageBox(format("Der Positions-Referenzstern %s ist nach der neuen Suche %s.\nBitte %s im "
                                 "Sterndialog neu wählen.",
                                 reference.name,
                                 isStarZero ? "Stern 0 und kann nicht Referenz sein" : "nicht mehr gefunden",
                                 reference.name),
                          "Referenzstern verloren");
    }
}

void CBrelmoView::MeasureStars(int count) {
    count = std::clamp(std::min(count, m_nStars), 0, kStars);
    m_nR = m_nApertureRadius;
    m_nU = m_nEnvironmentRadius;
    brelmo::ApertureSettings aperture;
    aperture.R = m_nR;
    aperture.U = m_nU;
    aperture.colour = m_nBitsPerPixel != 8; // the green net, or the plane-0 net of 8-bit pictures
    aperture.red = false;
    aperture.clipRing = true;
    aperture.naxis1 = m_nNaxis1;
    aperture.naxis2 = m_nNaxis2;
    const brelmo::Overlay overlay = OverlayRef();
    brelmo::Refusal refusal;
    const int refused = brelmo::measureStarFluxes(PictureRef(), aperture, m_nBitsPerPixel != 8, m_anStarX, m_anStarY,
                                                  m_anStarFlux, count, &overlay, &refusal);
    if (refused > 0) {
        m_nNoConfirm = 0;
        showEdgeRefusal(host(), refusal);
    }
    if (2.0f * m_nApertureRadius > m_fMinStarDistance) m_fMinStarDistance = 2.0f * m_nApertureRadius;
    for (int i = 0; i < count; ++i) m_anSelId[i] = -200;
    MoveStars(brelmo::orderByKeyDescending(m_anStarFlux, count));
}

// ---- refinements ----

void CBrelmoView::RemoveCloseStars() {
    if (m_nStars <= 1) return;
    brelmo::removeCloseStars(
        brelmo::StarColumns{m_anStarX, m_anStarY, m_anStarFlux, m_abStarFlags, std::min(m_nStars, kStars)},
        m_fMinStarDistance, StarMapRef());
}

void CBrelmoView::MassCentre() {
    if (m_nStars < 2)
        host().messageBox("vor der Schwerpunktberechung sollen Sterne gesucht sein\n und Helligkeit berechnet sein",
                          "Hinweis");
    if (!m_bMethodRing) host().messageBox("Schwerpunkt ist nur mit Methode Ringe sinnvoll", "Hinweis");
    brelmo::massCentre(
        PictureRef(),
        brelmo::StarColumns{m_anStarX, m_anStarY, m_anStarFlux, m_abStarFlags, std::min(m_nStars, kStars)},
        m_anStarRadius, m_anRingSum, m_anStarLevel, StarMapRef());
    RemoveCloseStars();
    RemoveCloseStars();
    invalidate();
}

void CBrelmoView::RingMaxCorrection(int R) {
    if (m_nStars < 2)
        host().messageBox(
            "vor der RingMax  Koorektur m\xC3\xBCssen Sterne gesucht sein\n und Helligkeit berechnet sein", "Hinweis");
    brelmo::ringMaxCorrection(
        PictureRef(),
        brelmo::StarColumns{m_anStarX, m_anStarY, m_anStarFlux, m_abStarFlags, std::min(m_nStars, kStars)}, R,
        StarMapRef());
    invalidate();
}

// ---- marks ----

void CBrelmoView::MarkFoundStar(int k) {
    if (k >= 0 && k < std::min(m_nStars, kStars))
        brelmo::markStarCross(OverlayRef(), m_anStarX[k], m_anStarY[k], brelmo::kMark253);
}

void CBrelmoView::MarkMasterStar(int k) {
    if (k >= 0 && k < std::min(m_nMasterStars, kStars))
        brelmo::markMasterCross(OverlayRef(), m_anMasterX[k], m_anMasterY[k]);
}

void CBrelmoView::MarkSelectedStar(int k) {
    if (k < 0 || k >= std::min(m_nSelStars, kMaxSelStars)) {
        host().messageBox("Selektierte Sterne: Nummer zu hoch", "WARNUNG: den Stern gibt's nicht");
        return;
    }
    brelmo::markStarCross(OverlayRef(), m_anSelX[k], m_anSelY[k], brelmo::kMark254);
}

void CBrelmoView::OnShowStarPosition() {
    SternNummer dialog;
    dialog.m_strPrompt = "Stern wird gekennzeichnet.\nSternnummer eingeben";
    host().runModal(dialog);
    if (dialog.m_bSelected)
        MarkSelectedStar(dialog.m_nNumber);
    else
        MarkFoundStar(dialog.m_nNumber);
    RenderForMarks();
}

// ---- PSF filter and standard processing ----

void CBrelmoView::OnPsfFilter() { PsfFilter(); }

void CBrelmoView::PsfFilter() {
    // A PSF of radius 0 leaves its divisor 0: there is nothing to filter with.
    if (m_anPsf[20][20] == 0 || m_nPsfCentre == 0) {
        host().messageBox("PSF noch nicht ermittelt", "Abbruch");
        return;
    }
    host().setCursor(platform::CursorShape::Wait);
    const int radius = std::clamp(m_nPsfRadius, 0, 20);
    const int width = std::clamp(m_nWidth, 0, kPlaneColumns), height = std::clamp(m_nHeight, 0, kPlaneRows);
    for (int y = 20; y < height - 20; ++y) {
        for (int x = 20; x < width - 20; ++x) {
            std::int64_t sum = 0;
            for (int dy = -radius; dy < radius; ++dy)
                for (int dx = -radius; dx < radius; ++dx)
                    sum += static_cast<std::int64_t>(static_cast<std::uint32_t>(m_anPix[y + dy][x + dx])) *
                           m_anPsf[20 + dy][20 + dx];
            if (sum < 0) sum = 0;
            m_anWork[y][x] = brelmo::clampToInt32(static_cast<long long>(sum / m_nPsfCentre));
        }
    }
    for (int y = 20; y < height - 20; ++y) {
        for (int x = 20; x < width - 20; ++x) {
            m_anPix[y][x] = m_anWork[y][x];
            m_anPixR[y][x] = m_anPixG[y][x] =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(m_anWork[y][x]) / 3u);
        }
    }
    ForgetStatistics();
    RenderByDepth();
    if (m_nBitsPerPixel == 8 || m_nBitsPerPixel == 16)
        host().messageBox("Baustelle");
    else if (m_nBitsPerPixel == 24)
        NormaliseBrightness(0.5f);
    host().setCursor(platform::CursorShape::Arrow);
    invalidate();
}

void CBrelmoView::StandardProcessing() {
    host().setCursor(platform::CursorShape::Wait);
    if (m_bInfoMode) host().messageBox("Standardbehandlung wird durchgef\xC3\xBChrt");
    if (m_bStdHotPixel) RemoveHotPixels(500);
    for (int i = 0; i < m_nSmoothings; ++i) OnSmooth();
    for (int i = 0; i < m_nSmallerSteps; ++i) OnZoomOut();
    for (int i = 0; i < m_nBrighterSteps; ++i) OnBrighter();
    if (m_bStdPsfFilter) PsfFilter();
    if (m_bStdSearchStars) {
        SterneSuchen2();
        invalidate();
    }
    if (m_bStdCentroid) {
        MeasureRingMethod();
        MassCentre();
    }
    if (m_bStdSearchStars && m_bStdMeasure) {
        MeasureChosenRingAndBorderline();
        if (m_bMethodAperture && HellBerechnenLochblende(1, m_nWantedStars) < 0) host().messageBox("ERR_Lochblende03");
    }
    host().setCursor(platform::CursorShape::Arrow);
}

} // namespace brelmo
