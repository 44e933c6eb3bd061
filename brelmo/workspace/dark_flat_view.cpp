// The window's side of the dark and flat frames: which picture builds which frame, the questions and
// messages, and the status and clear commands. The pixel work is in brelmo/picture/dark_flat.

#include <algorithm>
#include <cstring>
#include <string>

#include "brelmo/workspace/brelmo_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

PixelPlanes CBrelmoView::PlanesRef() {
    return PixelPlanes{&m_anPix[0][0], &m_anPixR[0][0], &m_anPixG[0][0], std::clamp(m_nWidth, 0, kPlaneColumns),
                       std::clamp(m_nHeight, 0, kPlaneRows)};
}

bool CBrelmoView::DarkFlatCorrection() {
    const std::string path = m_szFileName;
    CalibrationKind kind = CalibrationKindOfPath(path);
    // A word found only in a folder's name ("darksky_site", "Flatirons") may name a light picture: the user
    // decides, and a picture turned down as a frame is corrected like any other.
    const CalibrationKind byName = CalibrationKindOfPath(platform::fileNameOf(path));
    const bool darkByFolder = kind.dark && !byName.dark, flatByFolder = kind.flat && !byName.flat;
    const PixelPlanes planes = PlanesRef();
    const int width = planes.width, height = planes.height;
    const int depth = CalibrationDepth(m_nBitsPerPixel);

    if (kind.dark && kind.flat) host().messageBox("dark && flat gefunden", "FEHLER in Datei oder Verzeichnisnamen:");
    if (kind.dark && m_bColour == 1) {
        host().messageBox(path, "Dark-Korrektur ist bei Farb-Bildern noch nicht möglich");
        return false;
    }
    const std::string darkQuestion =
        std::string("Als Dark-Field speichern?\nDarks werden gemittelt.") +
        (darkByFolder ? "\n\nNein: kein Dark, das Bild wird wie jedes andere Bild behandelt." : "");
    const bool storeDark =
        kind.dark && host().messageBox(darkQuestion, path, platform::Buttons::YesNo) == platform::IDYES;
    if (darkByFolder && !storeDark) kind.dark = false;
    if (storeDark) {
        // A dark of another size starts the frame anew: averaging it into the stored one would mix pixels.
        if (m_nDarks > 0 && (width != m_nDarkWidth || height != m_nDarkHeight)) {
            host().messageBox(
                "Dark hat eine andere Bildgröße als die gespeicherten Darks\nDark-Field wird neu begonnen",
                "Dark-Field");
            m_nDarks = 0;
        }
        if (m_nDarks > 0 && depth != m_nDarkDepth) {
            host().messageBox("Dark hat eine andere Bittiefe als die gespeicherten Darks\nDark-Field wird neu begonnen",
                              "Dark-Field");
            m_nDarks = 0;
        }
        m_nDarkWidth = width;
        m_nDarkHeight = height;
        m_nDarkDepth = depth;
        ++m_nDarks;
        AverageIntoFrame(&m_anDark[0][0], planes.plane0, width, height, m_nDarks);
        // Over the cells that hold the picture: a FITS picture leaves row 0 (or its last row) empty.
        const PlaneArea data = PictureDataArea(*this);
        m_nDarkMin = DarkFrameMinimum(&m_anDark[data.top][data.left], data.width, data.height);
    }
    if (flatByFolder &&
        host().messageBox(path + "\n\nAbbrechen: kein Flat, das Bild wird wie jedes andere Bild behandelt.",
                          "Wird als Flat-Field gespeichert", platform::Buttons::OkCancel) != platform::IDOK)
        kind.flat = false;
    else if (kind.flat && !flatByFolder)
        host().messageBox(path, "Wird als Flat-Field gespeichert");
    if (kind.flat) {
        if (m_nFlats > 0 && (width != m_nFlatWidth || height != m_nFlatHeight)) {
            host().messageBox(
                "Flat hat eine andere Bildgröße als die gespeicherten Flats\nFlat-Field wird neu begonnen",
                "Flat-Field");
            m_nFlats = 0;
        }
        ++m_nFlats;
        AverageIntoFrame(&m_anFlat[0][0], planes.plane0, width, height, m_nFlats);
        m_fFlatMean = static_cast<float>(CentralMean(&m_anFlat[0][0], width, height));
        m_nFlatWidth = width;
        if (!kind.dark) m_nFlatHeight = height;
    }
    if (kind.dark || kind.flat) return false;

    bool corrected = false;

    if (m_nDarks > 0) {
        if (height != m_nDarkHeight || width != m_nDarkWidth) {
            host().messageBox("dark und aktuelle Datei haben nicht das gleiche Bildgröße", "Abbruch dark-Field");
            m_nDarks = 0;
        } else if (depth != m_nDarkDepth) {
            // Its pixels would all lie below a dark of another range (or far above it): the picture stays as read,
            // and the darks stay for the pictures they belong to.
            host().messageBox(platform::format("Dark (%s) und aktuelle Datei (%s) haben nicht die gleiche "
                                               "Bittiefe\nDas Bild wird nicht dark-korrigiert",
                                               DepthText(m_nDarkDepth).c_str(), DepthText(depth).c_str()),
                              "Abbruch dark-Field");
        } else {
            corrected = true;
            if (ApplyDarkFrame(planes, &m_anDark[0][0], m_nDarkMin) > 1000000) {
                host().messageBox("dark-File ist heller als Bild\nAnzdark wird auf 0 gesetzt", "dark unwirksam");
                m_nDarks = 0;
            }
            m_nMeanValue = static_cast<std::int32_t>(CentralMean(planes.plane0, width, height));
            // The offset puts the sky of a FITS, PGM or RAW picture near the bottom of the display. A BMP or JPEG
            // is shown (and saved) as its bytes are, so its values keep their place.
            if (depth != 8 && depth != 24)
                m_nBrightness = static_cast<std::int32_t>(30 - m_nMeanValue * m_fContrast / 3);
        }
    }
    if (m_nFlats > 0 && (height != m_nFlatHeight || width != m_nFlatWidth)) {
        host().messageBox("flat und aktuelle Datei haben nicht das gleich Bildformat", "Abbruch flat.Field");
        m_nFlats = 0;
    }
    if (m_nFlats > 0) {
        ApplyFlatFrame(planes, &m_anFlat[0][0], m_fFlatMean);
        corrected = true;
    }
    return corrected;
}

void CBrelmoView::OnDarkFlatStatus() {
    host().messageBox(platform::format("Anzahl geladener und gemittelter   Darkfield-Dateien:  %i\n"
                                       "                                Minimum Dark-Fields:  %i\n\n"
                                       "Anzahl geladener und gemittelter Flatfield-Dateien:  %i\n"
                                       "                                      Flat Mittelwert:   %6.0f",
                                       m_nDarks, m_nDarkMin, m_nFlats, static_cast<double>(m_fFlatMean)),
                      "Dark & Flatfield Status");
}

void CBrelmoView::OnClearDarks() {
    host().messageBox("Darkfields werden gelöscht");
    m_nDarks = 0;
    std::memset(m_anDark, 0, sizeof m_anDark);
}

void CBrelmoView::OnClearFlats() {
    host().messageBox("Flatfields werden gelöscht");
    m_nFlats = 0;
    std::memset(m_anFlat, 0, sizeof m_anFlat);
}

} // namespace brelmo
