// Marks of measured stars and the two star lists with their export files.

#include <algorithm>
#include <cstring>
#include <string>

#include "brelmo/measure/star_marks.h"
#include "brelmo/workspace/brelmo_view.h"
#include "brelmo/workspace/star_dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

using platform::format;

// The overlay reference is clamped to the plane size, so the whole visible picture is cleared.
void CBrelmoView::ClearOverlay() { brelmo::clearOverlay(OverlayRef()); }

// With clear == 1 the overlay is emptied before the count is checked. With last = 10 and 8 stars
// found, the old marks are gone and no cross is drawn.
void CBrelmoView::KennungSterne(int clear, int gap, int length, int last) {
    if (clear == 1) ClearOverlay();
    if (m_nStars < last) {
        host().messageBox("Es sollen mehr Sterne gekennzeichnet werden als gefunden wurden", "KennungSterne()");
        return;
    }
    const brelmo::Overlay overlay = OverlayRef();
    // The loop is capped at kStars even when last is larger, and stars flagged removed get no
    // mark.
    for (int i = 0; i < std::min(last, kStars); ++i)
        if ((m_abStarFlags[i] & brelmo::kFlagRemoved) == 0)
            brelmo::markGapCross(overlay, m_anStarX[i], m_anStarY[i], gap, length);
    m_bLabels = 1;
    RenderForMarks();
}

// This works like KennungSterne, but it draws radius ticks for the aperture and environment radii.
void CBrelmoView::KennzeichnungSterne(int clear, int last) {
    if (clear == 1) ClearOverlay();
    if (m_nStars < last) {
        host().messageBox("Es sollen mehr Sterne gekennzeichnet werden als gefunden wurden", "KennzeichnungSterne()");
        return;
    }
    const brelmo::Overlay overlay = OverlayRef();
    for (int i = 0; i < std::min(last, kStars); ++i)
        if ((m_abStarFlags[i] & brelmo::kFlagRemoved) == 0)
            brelmo::markRadiusTicks(overlay, m_anStarX[i], m_anStarY[i], m_nApertureRadius, m_nEnvironmentRadius,
                                    m_abStarFlags[i]);
    // The active-area frame is drawn once after the stars, whether or not any star was marked.
    brelmo::markAreaFrame(overlay, brelmo::Area{m_rcArea[0], m_rcArea[1], m_rcArea[2], m_rcArea[3]});
    m_bLabels = 1;
    RenderForMarks();
}

namespace {
// The ring means of rings 9 down to 1 of star p.
std::string ringMeans(const CBrelmoView& v, int p, const char* each) {
    std::string text;
    // Ring 0 is left out, and the rings run outer to inner to match the dialog's m(9)…m(1)
    // columns.
    for (int q = 9; q >= 1; --q) text += format(each, v.m_anRingSum[q][p]);
    return text;
}
} // namespace

void CBrelmoView::OnStarListRing() {
    Sternliste dialog;
    if (m_nStars <= 0) {
        dialog.m_strList = "Keine Sterne gefunden";
    } else {
        // Up to 25 stars all of them, else the first 35, never more than were found.
        const int n = m_nStars <= 25 ? m_nStars : std::min(m_nStars, 35);
        dialog.m_strList = format("Liste Methode-Ring %i Sterne\n\r", m_nStars);
        // Star 0 is not listed, because the loop starts at 1.
        for (int p = 1; p < n; ++p) {
            if (m_abStarFlags[p] & brelmo::kFlagRemoved) continue;
            const auto m = [&](int q) { return m_anRingSum[q][p]; };
            dialog.m_strList += format(
                "%3i\tX=%3i\tY=%3i\t H3=%4i\t %4i\t%4i\t%4i\t%4i\t%4i\t%4i\t%4i\t%4i%4i RR %i Art=%0X m=%3.1f\n\r", p,
                m_anStarX[p], m_anStarY[p], m_anRingFlux[p], m(9), m(8), m(7), m(6), m(5), m(4), m(3), m(2), m(1),
                m_anStarRadius[p], m_abStarFlags[p], static_cast<double>(m_afStarMag[p]));
        }
    }
    dialog.m_bExport = 0;
    // The export goes ahead only on OK with the box checked and a picture name long enough for a
    // file name.
    if (host().runModal(dialog) != platform::IDOK || !dialog.m_bExport || !PictureNamedForExport()) return;
    const std::string name = brelmo::exportFileName(m_szFileName, ".lstr");
    host().messageBox(name, "Export in:");
    const std::string path = host().resolvePath(name);
    // Yes leaves out every star whose catalogue magnitude is exactly 100.0.
    const bool catalogueOnly = host().messageBox(path, "Export Sterndaten: Nur Katalogsterne speichern?",
                                                 platform::Buttons::YesNo) == platform::IDYES;
    std::string text = "Sternliste Methode Ringe\n";
    // The file takes all found stars up to kStars, not the 35 the dialog shows.
    for (int p = 1; p < std::min(m_nStars, kStars); ++p) {
        if ((m_abStarFlags[p] & brelmo::kFlagRemoved) || (catalogueOnly && m_afStarCatMag[p] == 100.0f)) continue;
        text += format("%3i\tX= %4i\tY= %4i\tH3= %6i ", p, m_anStarX[p], m_anStarY[p], m_anRingFlux[p]) +
                ringMeans(*this, p, "%4i") +
                format("\tRR %i Art=%0X  m=%3.1f %4.2f\n", m_anStarRadius[p], m_abStarFlags[p],
                       static_cast<double>(m_afStarMag[p]), static_cast<double>(m_afStarCatMag[p]));
    }
    if (!platform::writeWholeFile(path, platform::toCrLf(text)))
        host().messageBox("Kann *.dat Datei nicht \xC3\xB6"
                          "ffnen");
}

// The export files are named after the picture: without a picture name they would be nameless hidden files.
bool CBrelmoView::PictureNamedForExport() {
    // Only names longer than two characters are accepted.
    if (std::strlen(m_szFileName) > 2) return true;
    host().messageBox("Dateiname nicht vorhanden oder zu kurz", "Warnung");
    return false;
}

void CBrelmoView::OnSaveSummary() {
    if (!PictureNamedForExport()) return;
    const std::string name = brelmo::exportFileName(m_szFileName, ".lst");
    const bool catalogueOnly = host().messageBox(name, "Export Sterndaten: Nur Katalogsterne speichern?",
                                                 platform::Buttons::YesNo) == platform::IDYES;
    // 648000/π ≈ 206265 arcseconds per radian, so a scale of 1e-5 radians per pixel prints
    // 2.062648''/Pixel. The size is printed height first.
    std::string text = format("Sternliste   Bild: %ix%i Bogen/Pixel=%7.6f  %7.6f''/Pixel:\n", m_nHeight, m_nWidth,
                              m_dPixelScale, m_dPixelScale * 648000 / m_dPi);
    for (int p = 1; p < std::min(m_nStars, kStars); ++p) {
        if ((m_abStarFlags[p] & brelmo::kFlagRemoved) || (catalogueOnly && m_afStarCatMag[p] == 100.0f)) continue;
        const std::string ra = m_aarcStarRa[p].FormatHours();
        const std::string dec = m_aarcStarDec[p].FormatDegrees();
        text += format("\n%03i\t%s\t%s\tm: %5.2f\t B/R: %5.3f \tmK:%5.2f", p, ra.c_str(), dec.c_str(),
                       static_cast<double>(m_afStarMag[p]), static_cast<double>(m_afStarColour[p]),
                       static_cast<double>(m_afStarCatMag[p]));
    }
    // A failed write is reported, but the text built so far is not kept.
    if (!platform::writeWholeFile(host().resolvePath(name), platform::toCrLf(text)))
        host().messageBox("Kann *.dat Datei nicht \xC3\xB6"
                          "ffnen");
}

} // namespace brelmo
