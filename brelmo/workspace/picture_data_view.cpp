// The picture data file of the window's picture: saving the search settings with the found stars' data, and
// restoring them by searching again with the saved settings; the list of the brightest found stars.

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "brelmo/measure/plane.h"
#include "brelmo/measure/star_identity.h"
#include "brelmo/measure/star_marks.h"
#include "brelmo/picture/picture_data_file.h"
#include "brelmo/workspace/brelmo_view.h"
#include "brelmo/workspace/processing_dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

using platform::format;

namespace {

const char* const kCannotOpen = "Kann *.dat Datei nicht \xC3\xB6"
                                "ffnen";

// The whole text lands under a temporary name first, so a failed write leaves the old file as it was.
bool replaceFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    if (!platform::writeWholeFile(temporary, text)) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

} // namespace

void CBrelmoView::OnSavePictureData() {
    if (m_bInfoMode) {
        host().messageBox("Die Daten zu den Sternen werden in einer Datei mit dem Namen dateiname.dat gespeichert");
        host().messageBox(m_szFileName);
    }
    if (!m_bStarsSearched) {
        host().messageBox(" Es gibt noch keine Bilddaten zum Speichern, es sind noch keine Sterne gesucht");
        return;
    }
    if (!PictureNamedForExport()) return;
    brelmo::PictureData data;
    data.settings = {
        m_nDeltaHell,  m_fMinStarDistance, m_nAreaMode,    {m_rcArea[0], m_rcArea[1], m_rcArea[2], m_rcArea[3]},
        m_nSmoothings, m_nBrighterSteps,   m_nSmallerSteps};
    data.starCount = std::clamp(m_nStars, 0, kStars);
    for (int p = 0; p < data.starCount; ++p)
        data.stars.push_back({p, m_anStarX[p], m_anStarY[p], m_afStarCatMag[p], m_aarcStarRa2[p].m_dAngle,
                              m_aarcStarDec2[p].m_dAngle, m_abStarFlags[p]});
    const std::string name = brelmo::exportFileName(m_szFileName, ".dat");
    host().messageBox(name, "Speichern in");
    if (!replaceFile(host().resolvePath(name), platform::toCrLf(brelmo::FormatPictureData(data, m_szFileName))))
        host().messageBox(kCannotOpen);
}

void CBrelmoView::OnOpenPictureData() {
    if (m_szFileName[0] == '\0') {
        host().messageBox("Erst Bild laden", "ABBRUCH:");
        return;
    }
    if (m_bInfoMode) {
        host().messageBox("Die Daten zu den Sternen werden aus der Datei dateiname.dat gelesen");
        host().messageBox(m_szFileName);
    }
    const std::string name = brelmo::exportFileName(m_szFileName, ".dat");
    host().messageBox(name);
    const std::optional<std::string> text = platform::readWholeFile(host().resolvePath(name));
    if (!text) {
        host().messageBox(kCannotOpen);
        return;
    }
    // The whole file is checked before anything of the window changes.
    const brelmo::PictureDataResult read = brelmo::ParsePictureData(*text, kPlaneColumns, kPlaneRows);
    if (!read.ok) {
        host().messageBox(format("%s\nZeile %i ist fehlerhaft, nichts wurde \xC3\xBC"
                                 "bernommen",
                                 name.c_str(), read.errorLine),
                          "ABBRUCH:");
        return;
    }
    const brelmo::PictureDataSettings& s = read.data.settings;
    const int n = read.data.starCount;
    const auto refuse = [&](int found) {
        host().messageBox("Sternzahlen stimmem nicht \xC3\xBC"
                          "berein\nMaxima wurden mit anderen Parametern gesucht\n Abbruch!!!");
        host().messageBox(format("alt in Datei: %i  neu: %i", n, found));
    };
    host().messageBox("Jetzt werden mit gelesenen Parametern Maxima suchen");
    // The file's settings find another star count: the window keeps its stars and settings.
    const int found = CountStarsWith(s.deltaHell, s.minStarDistance, s.area);
    if (found != n) {
        refuse(found);
        return;
    }
    ResetStarTables();
    m_nDeltaHell = s.deltaHell;
    m_fMinStarDistance = s.minStarDistance;
    // An area clicked half (corner 1 or 2 of key A) is no area: the next click is no corner.
    m_nAreaMode = s.areaMode == 3 ? 3 : 0;
    if (m_bCursorCorner1 || m_bCursorCorner2) {
        m_bCursorCorner1 = m_bCursorCorner2 = 0;
        m_bCursorNormal = 1;
    }
    std::copy(std::begin(s.area), std::end(s.area), m_rcArea);
    m_nSmoothings = s.smoothings;
    m_nBrighterSteps = s.brighterSteps;
    m_nSmallerSteps = s.smallerSteps;
    SterneSuchen2();
    if (m_nStars != n) {
        refuse(m_nStars);
        return;
    }
    // Each saved line goes to the star found at its place: the search's order follows the brightness within
    // the aperture radius, which may have changed since the file was saved.
    std::vector<brelmo::PictureDataStar> lines;
    std::vector<std::int32_t> savedX, savedY;
    for (const brelmo::PictureDataStar& star : read.data.stars) {
        // Older files numbered the stars 1 to the count; the last of those was not a star.
        if (star.number >= n) continue;
        lines.push_back(star);
        savedX.push_back(star.x);
        savedY.push_back(star.y);
    }
    // A search with another radius may place a narrow star a few pixels off: a line goes to the found star
    // nearest to it as far as no other found star could be meant, and no farther than half the smallest star
    // distance (at least the aperture radius): in a sparse field a star found elsewhere is another star.
    const int nearest = static_cast<int>(std::clamp(m_fMinStarDistance / 2.0f, 2.0f, 1000.0f));
    const int reach = std::max(2, std::min(nearest, brelmo::UniquePlaceReach(m_anStarX, m_anStarY, n)));
    const std::vector<int> saved = brelmo::matchStarsByPlace(
        savedX.data(), savedY.data(), static_cast<int>(lines.size()), m_anStarX, m_anStarY, n, reach);
    int placed = 0;
    for (int j = 0; j < n; ++j) {
        if (saved[static_cast<std::size_t>(j)] < 0) continue;
        const brelmo::PictureDataStar& star = lines[static_cast<std::size_t>(saved[static_cast<std::size_t>(j)])];
        if (m_bInfoMode)
            host().messageBox(format("%i %i %i %f %f %f %i", j, star.x, star.y,
                                     static_cast<double>(star.catalogueMagnitude), star.ra, star.dec, star.flags));
        m_afStarCatMag[j] = star.catalogueMagnitude;
        m_aarcStarRa2[j].m_dAngle = star.ra;
        m_aarcStarDec2[j].m_dAngle = star.dec;
        m_abStarFlags[j] = star.flags;
        ++placed;
    }
    if (placed < static_cast<int>(lines.size()))
        host().messageBox(format("%i Sterne der Datei stehen an keinem gefundenen Stern, ihre Daten wurden nicht "
                                 "\xC3\xBC"
                                 "bernommen",
                                 static_cast<int>(lines.size()) - placed),
                          "Warnung");
    // The first two position references become P1 and P2 again; star 0 cannot be one.
    for (int p = 1; p < n; ++p) {
        if (!(m_abStarFlags[p] & brelmo::kFlagPositionRef)) continue;
        if (m_nP1Star == 0)
            m_nP1Star = p;
        else if (m_nP2Star == 0)
            m_nP2Star = p;
    }
    KennzeichnungSterne(1, m_nStars);
}

void CBrelmoView::OnListStars() {
    SListeMin list;
    list.m_strList = brelmo::StarListText(m_anStarX, m_anStarY, m_anStarLevel, m_anStarFlux, m_abStarFlags,
                                          std::clamp(m_nStars, 0, kStars));
    list.m_bExport = 1;
    // Only OK with the box ticked writes the list: the file would replace the summary of the star lists.
    if (host().runModal(list) != platform::IDOK || !list.m_bExport || !PictureNamedForExport()) return;
    const std::string name = brelmo::exportFileName(m_szFileName, ".lst");
    host().messageBox(name, "Export in:");
    if (!replaceFile(host().resolvePath(name), platform::toCrLf(list.m_strList))) host().messageBox(kCannotOpen);
}

} // namespace brelmo
