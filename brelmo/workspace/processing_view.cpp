// The View, ImageProcessing and Analysis commands that change the planes or measure them: each asks what it
// needs, calls the pixel work of brelmo/picture and renders the result.

#include <algorithm>
#include <cstring>
#include <string>

#include "brelmo/app/command_ids.h"
#include "brelmo/picture/processing.h"
#include "brelmo/picture/statistics.h"
#include "brelmo/workspace/brelmo_view.h"
#include "brelmo/workspace/look_dialogs.h"
#include "brelmo/workspace/processing_dialogs.h"
#include "platform/text.h"

namespace brelmo {

using platform::format;

void CBrelmoView::OnProcessHotPix500() {
    RemoveHotPixels500(PlanesRef(), m_nMeanValue);
    ForgetStatistics();
    // An 8-bit picture is drawn grey, from plane 0.
    RenderByDepth();
}

void CBrelmoView::OnHotPix100() {
    RemoveHotPixels100(PlanesRef());
    ForgetStatistics();
    RenderByDepth();
}

// The standard processing names the hot-pixel step by its threshold; there is one such step.
void CBrelmoView::RemoveHotPixels(int) { OnProcessHotPix500(); }

void CBrelmoView::OnSmooth() {
    m_bLabels = 0;
    const PixelPlanes p = PlanesRef();
    SmoothPlane(p.plane0, &m_anWork[0][0], p.width, p.height);
    if (m_nBitsPerPixel == 24) {
        SmoothPlane(p.plane1, &m_anWork[0][0], p.width, p.height);
        SmoothPlane(p.plane2, &m_anWork[0][0], p.width, p.height);
    }
    ForgetStatistics();
    RenderByDepth();
    invalidate();
}

void CBrelmoView::NormaliseBrightness(float factor, bool withinDepth) {
    // An 8-bit picture is grey in plane 0 alone: its top is 255. The brightest pixel is sought inside the border
    // and the channels scale with the sum: a brighter border pixel or a pure colour would leave the picture's
    // depth, so the menu's normalisation holds them within it. The PSF filter scales beyond the depth on purpose
    // (its brightest pixel to twice 764), so that the stars it sharpened keep their order for the measurement.
    const bool grey = m_nBitsPerPixel == 8;
    const PlaneLimit limit = !withinDepth ? PlaneLimit::None : grey ? PlaneLimit::Grey : PlaneLimit::Colour;
    if (!NormalisePlanes(PlanesRef(), m_nBorder, factor, grey ? 255u : 764u, limit)) {
        host().messageBox("Pmax == 0", "FEHLER:");
        return;
    }
    ForgetStatistics();
    RenderByDepth();
    invalidate();
}

// The menu's normalisation brings the brightest pixel to 764, the top of an 8-bit colour picture (255 for a grey
// one): a picture of more channel bits would lose its values, so it is refused.
void CBrelmoView::OnNormaliseBrightness() {
    if (m_nBitsPerPixel != 8 && m_nBitsPerPixel != 24) {
        host().messageBox(format("Normalisation brightness nur für 8-Bit-Bilder (BMP, JPG):\ndas Bild mit %s je "
                                 "Pixel bleibt unverändert",
                                 DepthText(m_nBitsPerPixel).c_str()),
                          "Normalisation brightness");
        return;
    }
    NormaliseBrightness(1.0f, true);
}

// 8-bit pictures are inverted within their byte, grey pictures of more bits over their own range; colour
// pictures are left as they are, with a word.
void CBrelmoView::OnInvertGrey() {
    if (m_nBitsPerPixel == 24 || (m_nBitsPerPixel != 8 && m_bColour == 1)) {
        host().messageBox("Invert (B/W only): ein Farbbild bleibt unverändert", "Invert (B/W only)");
        return;
    }
    if (m_nBitsPerPixel == 8) {
        InvertGreyPlane(PlanesRef());
    } else {
        // The display is inverted with the values: a pixel shown at d is shown at 255 - d, so the sky that was
        // dark is light and the stars dark, and the display commands go on from there.
        const std::uint32_t top = InvertGreyPlaneOverItsRange(PlanesRef());
        m_nBrightness = static_cast<std::int32_t>(
            std::clamp(255.0 - m_nBrightness - static_cast<double>(top) / 3.0 * m_fContrast, -2.0e9, 2.0e9));
        if (m_nMeanValue >= 0 && static_cast<std::uint32_t>(m_nMeanValue) <= top)
            m_nMeanValue = static_cast<std::int32_t>(top - static_cast<std::uint32_t>(m_nMeanValue));
    }
    ForgetStatistics();
    RenderByDepth();
    invalidate();
}

void CBrelmoView::OnInvertColour() {
    if (m_nBitsPerPixel != 24) return;
    InvertColourPlanes(PlanesRef());
    ForgetStatistics();
    RenderColourBitmap();
}

void CBrelmoView::OnGreyImage() {
    if (m_nBitsPerPixel != 24) return;
    GreyPlanes(PlanesRef());
    ForgetStatistics();
    RenderColourBitmap();
}

void CBrelmoView::OnSubtractDark() {
    if (m_nBitsPerPixel != 24) {
        host().messageBox("Baustelle");
        return;
    }
    // The statistics of the picture shown give the darkest sum of its three channels; each channel loses a third
    // of it. A new picture and every command that changes the values forget them: the user is told to take them
    // first. This command keeps them, so a second Ausgleich takes the same level again.
    if (m_nHistMaxCount == 0) {
        host().messageBox("Dunkelwert unbekannt: erst Bildstatistik ermitteln\n(Analysis of image > Image statistics)",
                          "Ausgleich (Dunkelwert)");
        return;
    }
    SubtractLevel(PlanesRef(), static_cast<std::uint32_t>(std::max(m_nHistMin, 0) / 3));
    RenderColourBitmap();
}

void CBrelmoView::OnDivide() {
    inputW dialog;
    // Cancel leaves the picture as it is: there is no divisor.
    if (host().runModal(dialog) != platform::IDOK) return;
    if (m_nBitsPerPixel != 24) {
        host().messageBox("Baustelle");
        return;
    }
    DividePlanes(PlanesRef(), dialog.m_fValue);
    ForgetStatistics();
    RenderColourBitmap();
}

// ---- statistics and background ----

namespace {

// Pictures of FITS depths (16-bit, 32-bit and floating-point values) are binned 100 values a bin; 8 and 24-bit
// pictures one value a bin.
bool binnedByHundreds(int bitsPerPixel) { return bitsPerPixel == 16 || bitsPerPixel == 32 || bitsPerPixel == -32; }

} // namespace

bool CBrelmoView::ComputeImageStatistics() {
    host().setCursor(platform::CursorShape::Wait);
    const PixelPlanes p = PlanesRef();
    if (p.width < 2 * m_nBorder || p.height < 2 * m_nBorder) host().messageBox(" Rand größer als Bild");
    if (p.width < 8 || p.height < 8) {
        host().setCursor(platform::CursorShape::Arrow);
        host().messageBox("kein oder zu kleines Bild geladen");
        return false;
    }
    const HistogramSummary s = ComputeHistogram(p.plane0, p.width, p.height, m_nBorder,
                                                binnedByHundreds(m_nBitsPerPixel), m_anHistogram, m_anBackgroundGrid);
    m_nHistMaxCount = s.maxCount;
    m_nHistMode = s.mode;
    m_nHistMin = s.min;
    m_nHistMax = s.max;
    m_fHistMean = s.mean;
    host().setCursor(platform::CursorShape::Arrow);
    return true;
}

void CBrelmoView::OnImageStatistics() {
    if (m_nWidth < 8 || m_nHeight < 8) {
        host().messageBox("kein oder zu kleines Bild geladen");
        return;
    }
    if (!ComputeImageStatistics()) return;
    std::string text = format("häufigste Helligkeit: %i   (%i mal)  Mittelwert=%3.2f    (für 16 Bit)\n\r", m_nHistMode,
                              m_nHistMaxCount, static_cast<double>(m_fHistMean));
    text += format("minimale  Helligkeit: %i       maximale Helligkeit: %i\n\r", m_nHistMin, m_nHistMax);
    text += "ADC\t+0\t+5000\t+10000\t+15000\t+20000\t+25000\t+30000\t+35000\n\r";
    for (int r = 0; r < 50; ++r) {
        const std::int32_t* h = m_anHistogram;
        text += format("%3i:\t%i\t%i\t%i\t%i\t%i\t%i\t%i\t%i , \t%i\t%i\t%i\n\r", r * 100, h[r], h[r + 50], h[r + 100],
                       h[r + 150], h[r + 200], h[r + 250], h[r + 300], h[r + 350], h[r + 400], h[r + 450], h[r + 500]);
    }
    host().messageBox(text);
}

void CBrelmoView::OnStatisticDialog() {
    if (m_nWidth < 8 || m_nHeight < 8) {
        host().messageBox("kein oder zu kleines Bild geladen");
        return;
    }
    if (!ComputeImageStatistics()) return;
    Statistic dialog;
    std::copy(m_anHistogram, m_anHistogram + 999, dialog.m_anHistogram);
    dialog.m_nMaxCount = m_nHistMaxCount;
    // A 16-bit picture's bins hold 100 values each, and its pixels lie in a few of them.
    dialog.showBinsInUse(binnedByHundreds(m_nBitsPerPixel) ? 100 : 1);
    host().runModal(dialog);
}

void CBrelmoView::OnBackgroundView() {
    if (host().messageBox("Anzeige Hintergrund\nBildinhalt wird zerstört\nAbbrechen?",
                          "Warnung:", platform::Buttons::YesNo) == platform::IDYES)
        return;
    // The background grid is kept for pictures binned one value a bin only.
    if (binnedByHundreds(m_nBitsPerPixel)) {
        host().messageBox("Baustelle");
        return;
    }
    if (!ComputeImageStatistics()) return;
    const PixelPlanes p = PlanesRef();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::int32_t cell = m_anBackgroundGrid[y / 100][x / 100];
            m_anPix[y][x] = cell;
            if (m_nBitsPerPixel != 8)
                m_anPixR[y][x] = m_anPixG[y][x] = static_cast<std::int32_t>(static_cast<std::uint32_t>(cell) / 3u);
        }
    ForgetStatistics();
    RenderByDepth();
    invalidate();
}

// ---- PSF ----

void CBrelmoView::OnPsfFind() {
    if (m_bInfoMode) host().messageBox("PSF wird ermittelt, vorher PSF-Sterne festlegen");
    // A search that stops changes nothing: the PSF found before stays ready for the filter.
    if (m_nStars <= 0) {
        host().messageBox("erst Sterne ermitteln!");
        return;
    }
    std::int32_t kernel[brelmo::kRingBox][brelmo::kRingBox];
    const PsfOutcome psf = AveragePsf(PictureRef(), m_anStarX, m_anStarY, m_anStarRadius, m_abStarFlags,
                                      std::min(m_nStars, kStars), kernel);
    if (psf.stars > 0 && psf.radius == 0) host().messageBox("RandRing aller PSF-Sterne ist 0", "Warnung");
    if (psf.stars == 0) {
        host().messageBox("Bitte vorher PSF-Sterne festlegen (rechte Maustaste auf PSF-Stern)", "Abbruch!");
        return;
    }
    std::memcpy(m_anPsf, kernel, sizeof m_anPsf);
    m_nPsfStars = psf.stars;
    m_nPsfRadius = psf.radius;
    m_nPsfCentre = psf.centre;
    SListeMin list;
    list.m_strList = format("AnzPSF=%i  radiusPSF=%i", psf.stars, psf.radius);
    for (int row = 20 - psf.radius; row < 20 + psf.radius; ++row) {
        list.m_strList += "\n";
        for (int col = 20 - psf.radius; col < 20 + psf.radius; ++col)
            list.m_strList += format("%3i\t", m_anPsf[row][col]);
    }
    host().runModal(list);
}

// ---- commands that start other work ----

void CBrelmoView::OnProfile() {
    host().messageBox("Profil zwischen 2 Punkten, 2x linke Maustaste drücken\n oder: Taste 'p' drücken",
                      "Profil zwischen 2 Punkten");
    m_nProfileMode = 1;
}

void CBrelmoView::OnDistanceMeasurement() { m_nDistanceMode = 1; }

void CBrelmoView::OnDefineActiveArea() {
    host().messageBox("Bitte Taste 'a' drücken");
    OnKeyDown('A');
}

// The display is copied back for 8, 16 and 24-bit pictures; a picture of 32-bit or floating-point values is left
// as it is, with a word.
void CBrelmoView::OnCreateNewImage() {
    if (m_nBitsPerPixel == 32 || m_nBitsPerPixel == -32) {
        host().messageBox(format("Ceate new image nur f\xC3\xBCr Bilder mit 8, 16 oder 24 Bit/Pixel:\ndas Bild mit %s "
                                 "je Pixel bleibt unver\xC3\xA4ndert",
                                 DepthText(m_nBitsPerPixel).c_str()),
                          "Ceate new image");
        return;
    }
    DibToPlanes();
}

void CBrelmoView::RegisterProcessingCommands() {
    addCommand(kInvertColour, &CBrelmoView::OnInvertColour);
    addCommand(kBackgroundView, &CBrelmoView::OnBackgroundView);
    addCommand(kProfile, &CBrelmoView::OnProfile);
    addCommand(kDistanceMeasurement, &CBrelmoView::OnDistanceMeasurement);
    addCommand(kImageStatistics, &CBrelmoView::OnImageStatistics);
    addCommand(kStatisticDialog, &CBrelmoView::OnStatisticDialog);
    addCommand(kListStars, &CBrelmoView::OnListStars);
    addCommand(kInvertGrey, &CBrelmoView::OnInvertGrey);
    addCommand(kSmooth, &CBrelmoView::OnSmooth);
    addCommand(kGreyImage, &CBrelmoView::OnGreyImage);
    addCommand(kHighPass, &CBrelmoView::OnHighPass);
    addCommand(kSubtractDark, &CBrelmoView::OnSubtractDark);
    addCommand(kDivide, &CBrelmoView::OnDivide);
    addCommand(kProcessHotPix500, &CBrelmoView::OnProcessHotPix500);
    addCommand(kHotPix100, &CBrelmoView::OnHotPix100);
    addCommand(kNormaliseBrightness, &CBrelmoView::OnNormaliseBrightness);
    addCommand(kPsfFind, &CBrelmoView::OnPsfFind);
    addCommand(kSharpen, &CBrelmoView::OnPsfFilter);
    addCommand(kPsfFilterStar, &CBrelmoView::OnPsfFilter);
    addCommand(kStandardProcessing, &CBrelmoView::StandardProcessing);
    addCommand(kCreateNewImage, &CBrelmoView::OnCreateNewImage);
    addCommand(kDefineActiveArea, &CBrelmoView::OnDefineActiveArea);
}

} // namespace brelmo

namespace brelmo {

void CBrelmoView::OnHighPass() {
    host().setCursor(platform::CursorShape::Wait);
    HighPassPlanes(PlanesRef(), &m_anWork[0][0], std::clamp(m_nRangePixels, 0, 1000), m_nBitsPerPixel == 8);
    ForgetStatistics();
    host().setCursor(platform::CursorShape::Arrow);
    RenderByDepth();
}

} // namespace brelmo
