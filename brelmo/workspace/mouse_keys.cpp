// Keys, clicks and mouse movement over the picture: the active area, selected-star clicks, the stacking
// alignment click, distances, brightness profiles, the magnifier and the star dialog.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "brelmo/measure/star_marks.h"
#include "brelmo/workspace/brelmo_view.h"
#include "brelmo/workspace/look_dialogs.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/text.h"

namespace brelmo {

namespace {

// Blue is what plane 0 (the sum) leaves beside red and green. Where processing of plane 0 alone (high pass,
// flatten) left less than red plus green there is no blue, not a wrapped-around huge value.
std::int32_t BlueOf(std::int32_t sum, std::int32_t red, std::int32_t green) {
    const long long blue = static_cast<long long>(sum) - red - green;
    return static_cast<std::int32_t>(std::clamp<long long>(blue, 0, INT32_MAX));
}

} // namespace

using platform::format;
using platform::Point;

void CBrelmoView::onChar(unsigned character, unsigned, unsigned) { OnChar(character); }
void CBrelmoView::onLButtonDown(unsigned, Point point) { OnLButtonDown(point); }
void CBrelmoView::onRButtonDown(unsigned, Point point) { OnRButtonDown(point); }
void CBrelmoView::onMouseMove(unsigned, Point) { OnMouseMove(); }

Point CBrelmoView::ClickToPicture(Point client) const { return LogicalToPicture(toLogical(client)); }

void CBrelmoView::OnKeyDown(unsigned key) {
    if (key == platform::VK_F1) {
        ToggleHelpMode();
        return;
    }
    if (m_bStopOnInput == 1) {
        m_bStopOnInput = 0;
        m_bStopSeries = 1;
        return;
    }
    if (key == 'A') {
        // The area in force stays until the new one is clicked and accepted.
        if (m_nAreaMode == 0 || m_nAreaMode == 3)
            std::copy(std::begin(m_rcArea), std::end(m_rcArea), m_rcAreaBeforeKey);
        if (m_nAreaMode == 0) {
            if (m_bInfoMode) host().messageBox("linke obere Ecke des aktiven Fensters mit linker Maustaste festlegen");
            KeepStarsForNewArea();
            m_nStars = 0;
            m_nAreaMode = 1;
            m_bCursorNormal = 0;
            m_bCursorCorner1 = 1;
        } else if (m_nAreaMode == 3) {
            host().messageBox("Neues aktives Fenster wird festgelegt, \n\raltes aktives Fenster und Kennzeichnung "
                              "werden gel\xC3\xB6scht");
            KeepStarsForNewArea();
            m_nStars = 0;
            ClearOverlay();
            m_nAreaMode = 1;
            m_bCursorNormal = 0;
            m_bCursorCorner1 = 1;
            m_bCursorCorner2 = 0;
        }
    } else if (key == 'P') {
        m_nProfileMode = 1;
        if (m_bInfoMode) host().messageBox("Profil zeichnen, linker Mausklick");
    } else if (key == 'S') {
        ShowScatter(1);
    }
    OnMouseMove();
}

// Key A empties the star list until the next search; what was entered per star is kept for that search.
void CBrelmoView::KeepStarsForNewArea() {
    if (m_bStarsSearched && m_nStars > 0) m_starsBeforeArea = KeepStarsBefore();
}

void CBrelmoView::OnChar(unsigned character) {
    if (character == ' ') {
        m_nNoConfirm = -2;
        host().beep(200, 20);
    }
}

void CBrelmoView::OnMouseMove() {
    if (m_bCursorCorner1) setCursor(platform::CursorShape::CornerUpperLeft);
    if (m_bCursorCorner2) setCursor(platform::CursorShape::CornerLowerRight);
    if (m_bCursorNormal) setCursor(platform::CursorShape::PictureNormal);
    if (m_bStackClick == 1) setCursor(platform::CursorShape::AlignPoint);
    if (m_nProfileMode != 0) setCursor(platform::CursorShape::ProfilePoint);
}

// The picture shown was read from a FITS file (or is the sum of FITS pictures); m_bColourRedraw only tells that
// one was read in this window at some time.
bool CBrelmoView::IsFitsPicture() const { return m_nBitpix == 16 || m_nBitpix == 32 || m_nBitpix == -32; }

void CBrelmoView::OnLButtonDown(Point client) {
    if (m_bStopOnInput == 1) {
        m_bStopOnInput = 0;
        m_bStopSeries = 1;
        return;
    }
    const Point at = ClickToPicture(client);
    const int x = at.x, y = at.y;
    const std::string coordinates = format("Koo: x=%i  y=%i ", x, y);
    const brelmo::Overlay overlay = OverlayRef();
    // A click that sets an area corner, a profile point, a distance point or the stacking alignment serves only
    // that: it is no selected star.
    const bool otherClickMode = m_nAreaMode == 1 || m_nAreaMode == 2 || m_nProfileMode != 0 || m_nDistanceMode != 0 ||
                                m_bDistancePointA != 0 || m_bStackClick == 1;

    if ((m_nAreaMode == 0 || m_nAreaMode == 3) && m_bStackClick == 0 && m_nProfileMode == 0 && m_nClickIndex == 100) {
        if (15 < x && x < m_nWidth - 15 && 25 < y && y < m_nHeight - 15) {
            // The opening test keeps the 20 x 20 patch inside the picture.
            Lupe lupe;
            lupe.m_strTitle = coordinates;
            lupe.m_bColour = m_bColour;
            lupe.m_bFit = IsFitsPicture() ? 1 : 0;
            for (int r = 0; r < 20; ++r) {
                for (int c = 0; c < 20; ++c) {
                    const int px = x - 10 + c, py = y - 10 + r, i = r * 20 + c;
                    lupe.m_anPatch[0][i] = m_anPix[py][px];
                    lupe.m_anPatch[1][i] = m_anPixR[py][px];
                    lupe.m_anPatch[2][i] = m_anPixG[py][px];
                    lupe.m_anPatch[3][i] = BlueOf(m_anPix[py][px], m_anPixR[py][px], m_anPixG[py][px]);
                    lupe.m_acMarks[r][c] = m_acStarMap[py][px];
                }
            }
            host().runModal(lupe);
        } else if (m_bInfoMode) {
            host().messageBox("Click Au\xC3\x9F"
                              "erhalb des Bildes !");
        }
    }

    if (m_nClickIndex >= 0 && m_nClickIndex < 30 && !otherClickMode) {
        const int index = m_nClickIndex;
        m_anSelMasterX[index] = x;
        m_anSelMasterY[index] = y;
        if (m_nPicture == 0) {
            m_anMatchX[index] = x;
            m_anMatchY[index] = y;
        }
        if (index == 5) host().beep(450, 200);
        m_bLabels = 1;
        brelmo::markClickedStar(overlay, x, y);
        RenderByDepth();
        host().beep(900, 200);
        ++m_nClickIndex;
        m_nSelStarsClicked = m_nClickIndex;
        m_strClickFolder = platform::folderOf(host().resolvePath(m_szFileName));
        if (m_nClickIndex > 29) host().messageBox("mehr als 30 Vergleichssterne geklickt", "WARNUNG:");
        invalidate();
    }

    const bool secondCorner = m_nAreaMode == 2;
    if (secondCorner) {
        m_rcArea[1] = x;
        m_rcArea[2] = y;
        brelmo::markAreaFrameDouble(overlay, brelmo::Area{m_rcArea[0], m_rcArea[1], m_rcArea[2], m_rcArea[3]});
        m_nAreaMode = 3;
        m_bCursorCorner2 = 0;
        m_bCursorNormal = 1;
        if (m_rcArea[2] < m_rcArea[3] || m_rcArea[1] < m_rcArea[0]) {
            host().messageBox("Ung\xC3\xBCltges Fenster ");
            m_nAreaMode = 0;
            // A refused window is no area: the search keeps to the area before key A.
            std::copy(std::begin(m_rcAreaBeforeKey), std::end(m_rcAreaBeforeKey), m_rcArea);
        }
        RenderByDepth();
        invalidate();
        if (m_bInfoMode)
            host().messageBox(format("Aktives Fenster:\n\rXaleft =%3i Yaleft =%3i \n\rXaright=%3i Yaright=%3i",
                                     m_rcArea[0], m_rcArea[3], m_rcArea[1], m_rcArea[2]));
    }
    if (!secondCorner && m_nAreaMode == 1) {
        m_rcArea[0] = x;
        m_rcArea[3] = y;
        brelmo::markAreaCorner(overlay, x, y);
        m_nAreaMode = 2;
        m_bCursorNormal = 0;
        m_bCursorCorner1 = 0;
        m_bCursorCorner2 = 1;
        if (m_bInfoMode) host().messageBox("Nun: rechte untere Ecke anklicken");
        m_bLabels = 1;
        RenderByDepth();
        invalidate();
    }

    if (m_bStackClick == 1) {
        m_bStackClick = 0;
        m_ptAlign = {x, y};
        AddPicture();
    }

    if (m_bDistancePointA) {
        m_ptDistanceB = {x, y};
        const double dx = m_ptDistanceB.x - m_ptDistanceA.x, dy = m_ptDistanceB.y - m_ptDistanceA.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        const double angle = d * m_dPixelScale;
        host().messageBox(format("Abstandmessung:\nxA = %3i\t  yA = %3i\nxB = %3i\t  yB = %3i\nAbstand =  %5.1f Pix\n"
                                 "Abstand = %7.6f Bogen\nAbstand = %3i G   %02i'  %3.1f''",
                                 m_ptDistanceA.x, m_ptDistanceA.y, m_ptDistanceB.x, m_ptDistanceB.y, d, angle,
                                 RadToDegrees(angle), RadToArcMin(angle), static_cast<double>(RadToArcSec(angle))));
        m_nDistanceMode = 0;
        m_bDistancePointA = 0;
    } else if (m_nDistanceMode) {
        m_bDistancePointA = 1;
        m_ptDistanceA = {x, y};
        if (m_bInfoMode) host().messageBox("Messpunkt A wurde gespeichert, nun Punkt B klicken");
    }

    // Profile points lie in the picture: a click in the margin or past it takes the nearest pixel.
    const auto inside = [&](Point p) {
        return Point{std::clamp(p.x, 0, std::max(m_nWidth - 1, 0)), std::clamp(p.y, 0, std::max(m_nHeight - 1, 0))};
    };
    if (m_nProfileMode == 2) {
        m_ptProfileB = inside({x, y});
        const int dx = m_ptProfileB.x - m_ptProfileA.x, dy = m_ptProfileB.y - m_ptProfileA.y;
        const int n = std::max(std::abs(dx), std::abs(dy));
        Profil profil;
        profil.m_strTitle = "Helligkeit Profil";
        profil.m_nValues = std::min(n, 2000);
        profil.m_fXScale = n > 0 ? 500.0f / static_cast<float>(n) : 1.0f;
        profil.m_bConnect = 1;
        for (int k = 0; k < profil.m_nValues; ++k) {
            const int px = m_ptProfileA.x + static_cast<int>(static_cast<long long>(k) * dx / n);
            const int py = m_ptProfileA.y + static_cast<int>(static_cast<long long>(k) * dy / n);
            profil.m_afValues[k] = static_cast<float>(static_cast<std::uint32_t>(m_anPix[py][px]));
            MarkDisplayPixel(px, py);
            MarkDisplayPixel(px, py + 1);
        }
        ShowDisplayBuffer();
        // Two clicks on one pixel give no profile.
        if (n > 0) host().runModal(profil);
        m_nProfileMode = 0;
    } else if (m_nProfileMode == 1) {
        m_ptProfileA = inside({x, y});
        m_nProfileMode = 2;
        MarkDisplayPixel(m_ptProfileA.x, m_ptProfileA.y);
        ShowDisplayBuffer();
    }
    OnMouseMove();
}

void CBrelmoView::OnRButtonDown(Point client) {
    const Point at = ClickToPicture(client);
    const int x = at.x, y = at.y;
    if (m_nStars <= 0) return;
    for (int i = 0; i < std::min(m_nStars, kStars); ++i) {
        const int sx = m_anStarX[i], sy = m_anStarY[i];
        if (std::llabs(static_cast<long long>(sx) - x) > 5 || std::llabs(static_cast<long long>(sy) - y) > 5 ||
            m_abStarFlags[i] >= 0x80)
            continue;
        Stern stern;
        const int link = m_anSelId[i];
        stern.m_strInfo =
            format("_________________________________\nStern-Nr:     %i\nX=%i \tY=%i\t Art=%i\nADCSumme = %i "
                   "\nselID[i] = %i. selektierter Stern\n\nSternName: ",
                   i, sx, sy, m_abStarFlags[i], m_anStarFlux[i], link);
        // The link names a selected star only within the selected stars.
        if (link >= 0 && link < std::min(m_nSelStars, kMaxSelStars)) {
            const SelStarRecord& sel = m_aSelStars[link];
            stern.m_strInfo += format("  %s", std::string(sel.szName, strnlen(sel.szName, sizeof sel.szName)).c_str());
            stern.m_strInfo += format("\nkorrADCSum   =  %6.0f", static_cast<double>(sel.fNet));
            stern.m_strInfo += format("\nmittl.ADCUmg =  %6.0f",
                                      sel.nBackPixels > 0 ? static_cast<double>(sel.fBack) / sel.nBackPixels : 0.0);
        }
        const bool inPicture = sx >= 0 && sy >= 0 && sx < m_nWidth && sy < m_nHeight;
        if (inPicture) {
            const std::uint32_t red = static_cast<std::uint32_t>(m_anPixR[sy][sx]);
            const std::uint32_t green = static_cast<std::uint32_t>(m_anPixG[sy][sx]);
            const std::uint32_t blue =
                static_cast<std::uint32_t>(BlueOf(m_anPix[sy][sx], m_anPixR[sy][sx], m_anPixG[sy][sx]));
            if (red > 65000 || green > 65000 || blue > 65000) stern.m_strInfo += "\n---!!!S\xC3\xA4ttigung!!!---";
        }
        stern.m_strValues = "Me\xC3\x9Fwerte:";
        stern.m_nRaHours = m_aarcStarRa2[i].GetHours();
        stern.m_nRaMinutes = m_aarcStarRa2[i].GetTimeMinutes();
        stern.m_fRaSeconds = m_aarcStarRa2[i].GetTimeSeconds();
        {
            arcus size;
            size.m_dAngle = std::fabs(m_aarcStarDec2[i].m_dAngle);
            stern.m_strDecDegrees = format("%s%i", m_aarcStarDec2[i].m_dAngle < 0 ? "-" : "", size.GetDegrees());
            stern.m_nDecMinutes = size.GetArcMinutes();
            stern.m_fDecSeconds = size.GetArcSeconds();
        }
        const bool wasCalibration = (m_abStarFlags[i] & brelmo::kFlagCalibration) != 0;
        stern.m_bCalibration = wasCalibration ? 1 : 0;
        stern.m_bVariable = m_aCalibMarks.variableX == sx && m_aCalibMarks.variableY == sy ? 1 : 0;
        stern.m_bPsf = (m_abStarFlags[i] & brelmo::kFlagCatalogue) != 0 ? 1 : 0;
        const bool wasPosition = (m_abStarFlags[i] & brelmo::kFlagPositionRef) != 0;
        stern.m_bP1 = wasPosition && m_nP1Star == i ? 1 : 0;
        stern.m_bP2 = wasPosition && m_nP2Star == i ? 1 : 0;
        stern.m_fCatalogMag = m_afStarCatMag[i];
        for (int m = 0; m < 5; ++m) stern.m_afPresetMag[m] = m_afCalibMag[m];
        if (m_nP1Star > 0 && m_nP1Star < kStars)
            stern.m_aPresetP1 = SternPositionOf(m_aarcStarRa2[m_nP1Star], m_aarcStarDec2[m_nP1Star]);
        if (m_nP2Star > 0 && m_nP2Star < kStars)
            stern.m_aPresetP2 = SternPositionOf(m_aarcStarRa2[m_nP2Star], m_aarcStarDec2[m_nP2Star]);
        stern.m_anExtent[0] = m_anStarExtent[1][i];
        stern.m_anExtent[1] = m_anStarExtent[0][i];
        stern.m_anExtent[2] = m_anStarExtent[3][i];
        stern.m_anExtent[3] = m_anStarExtent[2][i];
        stern.m_nRadius = m_bMethodRing ? m_anStarRadius[i] : 11;
        if (m_bMethodAperture) stern.m_nRadius = m_nApertureRadius;
        // Ring sums exist for radii 0 to 20 only.
        stern.m_nRingSum = stern.m_nRadius >= 0 && stern.m_nRadius <= 20 ? m_anRingSum[stern.m_nRadius][i] : 0;
        for (int r = 0; r < 41; ++r)
            for (int c = 0; c < 41; ++c) stern.m_anLabels[r][c] = m_anRingLabels[r][c];
        stern.m_nPictureHeight = m_nHeight;
        stern.m_nClickX = x;
        stern.m_nClickY = y;
        // The patch reads 0 outside the picture.
        for (int r = 0; r < 41; ++r) {
            for (int c = 0; c < 41; ++c) {
                const int px = sx - 20 + c, py = sy - 20 + r;
                const bool in = px >= 0 && py >= 0 && px < m_nWidth && py < m_nHeight;
                const std::int32_t v = in ? m_anPix[py][px] : 0;
                stern.m_anPatch[r][c] =
                    IsFitsPicture() ? static_cast<std::int32_t>(static_cast<std::uint32_t>(v) / 256u) : v;
            }
        }
        if (host().runModal(stern) != platform::IDOK) return;

        m_afStarCatMag[i] = stern.m_fCatalogMag;
        bool calibration = stern.m_bCalibration != 0;
        for (int m = 0; m < 5; ++m) {
            if (stern.m_abMark[m]) {
                m_afStarCatMag[i] = m_afCalibMag[m];
                calibration = true;
            }
        }
        if (stern.m_bVariable) {
            m_aCalibMarks.variableX = sx;
            m_aCalibMarks.variableY = sy;
        }
        if (calibration && !wasCalibration) {
            m_abStarFlags[i] |= brelmo::kFlagCalibration;
            // A slot is free while its index, x and y are all 0: star 0 is a star like any other.
            int slot = 0;
            const auto used = [&](int s) {
                return m_aCalibMarks.slot[s][0] != 0 || m_aCalibMarks.slot[s][1] != 0 || m_aCalibMarks.slot[s][2] != 0;
            };
            while (slot < 4 && used(slot)) ++slot;
            if (slot < 4) {
                m_aCalibMarks.slot[slot][0] = i;
                m_aCalibMarks.slot[slot][1] = sx;
                m_aCalibMarks.slot[slot][2] = sy;
                m_afCalibMag[slot] = m_afStarCatMag[i];
            } else {
                host().messageBox("Es sind bereits 4 Hell. Kalibriersterne definiert");
            }
        } else if (!calibration) {
            m_abStarFlags[i] &= static_cast<std::uint8_t>(~brelmo::kFlagCalibration);
            // An unticked calibration star frees its slot for the next one.
            if (wasCalibration) FreeCalibrationSlot(sx, sy);
        }
        if (stern.m_bPsf)
            m_abStarFlags[i] |= brelmo::kFlagCatalogue;
        else
            m_abStarFlags[i] &= static_cast<std::uint8_t>(~brelmo::kFlagCatalogue);
        if (stern.m_bP1 || stern.m_bP2 || wasPosition) {
            m_aarcStarRa2[i].SetHours(stern.m_nRaHours, stern.m_nRaMinutes, stern.m_fRaSeconds);
            std::string_view degrees = stern.m_strDecDegrees;
            while (!degrees.empty() && degrees.front() == ' ') degrees.remove_prefix(1);
            const bool south = !degrees.empty() && degrees.front() == '-';
            if (south) degrees.remove_prefix(1);
            int whole = 0;
            platform::scanInt(degrees, whole);
            m_aarcStarDec2[i].SetSignedDegrees(south, whole, stern.m_nDecMinutes, stern.m_fDecSeconds);
        }
        if ((stern.m_bP1 || stern.m_bP2) && i == 0) {
            // Star number 0 means "none" for P1 and P2: the brightest star cannot be recorded as one.
            host().messageBox("Stern 0 kann nicht als Positionsstern gew\xC3\xA4hlt werden", "Hinweis");
        } else {
            // An unticked reference frees its place for a new choice; a star is never P1 and P2 at once, so one
            // moved from P1 to P2 gives P1 up.
            const bool heldBefore = m_nP1Star == i || m_nP2Star == i;
            if (!stern.m_bP1 && m_nP1Star == i) m_nP1Star = 0;
            if (!stern.m_bP2 && m_nP2Star == i) m_nP2Star = 0;
            const bool holds = m_nP1Star == i || m_nP2Star == i;
            if (stern.m_bP1 && m_nP1Star == 0 && !holds) {
                m_nP1Star = i;
                m_abStarFlags[i] |= brelmo::kFlagPositionRef;
            } else if (stern.m_bP2 && m_nP2Star == 0 && !holds) {
                m_nP2Star = i;
                m_abStarFlags[i] |= brelmo::kFlagPositionRef;
                OnCalculatePosition();
            } else if ((!stern.m_bP1 && !stern.m_bP2) || (heldBefore && !holds)) {
                m_abStarFlags[i] &= static_cast<std::uint8_t>(~brelmo::kFlagPositionRef);
            }
        }
    }
}

// Frees the calibration slot A to D of the star at (x, y): a slot is free while its index, x and y are all 0.
void CBrelmoView::FreeCalibrationSlot(int x, int y) {
    for (int s = 0; s < 4; ++s) {
        std::int32_t* slot = m_aCalibMarks.slot[s];
        if (slot[1] == x && slot[2] == y) slot[0] = slot[1] = slot[2] = 0;
    }
}

// Called by every picture load: a first point of the picture before is no point of the new one. A defined area
// stays (its frame is the reader's business); one half clicked is dropped.
void CBrelmoView::ForgetUnfinishedClicks() {
    if (m_nAreaMode == 1 || m_nAreaMode == 2) {
        m_nAreaMode = 0;
        m_bCursorCorner1 = m_bCursorCorner2 = 0;
        m_bCursorNormal = 1;
    }
    m_nProfileMode = 0;
    m_nDistanceMode = m_bDistancePointA = 0;
}

} // namespace brelmo
