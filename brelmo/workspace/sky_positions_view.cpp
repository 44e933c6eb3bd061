// Sky positions of the found stars from the two position references, and the identification of the found
// stars in a planetarium program's star export.

#include <algorithm>
#include <cmath>
#include <string>

#include "brelmo/measure/catalogue_match.h"
#include "brelmo/measure/sky_position.h"
#include "brelmo/picture/catalogue_file.h"
#include "brelmo/workspace/brelmo_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

using platform::format;

namespace {

// One arcsecond in radians: a radian holds 648000/π arcseconds.
constexpr double kArcsec = CBrelmoView::m_dPi / 648000.0;
// Longer star lists in a message box are cut.
constexpr std::size_t kListLimit = 2000;

// Once the list reaches kListLimit characters, further items are dropped and " ..." is added a
// single time. Appending it makes the size at least kListLimit + 4, which fails the check from
// then on. The item that crosses the limit is still added whole.
void appendCut(std::string& list, const std::string& item) {
    if (list.size() >= kListLimit) {
        if (list.size() < kListLimit + 4) list += " ...";
        return;
    }
    list += item;
}

} // namespace

// Clears both reference numbers, the scale, both coordinate sets and the reference flag. A
// reference number of 0 is taken as unset.
void CBrelmoView::OnClearPositions() {
    m_nP1Star = m_nP2Star = 0;
    m_dPixelScale = 0;
    for (int i = 0; i < kStars - 1; ++i) {
        m_aarcStarRa[i].m_dAngle = m_aarcStarDec[i].m_dAngle = 0;
        m_aarcStarRa2[i].m_dAngle = m_aarcStarDec2[i].m_dAngle = 0;
        m_abStarFlags[i] &= static_cast<std::uint8_t>(~brelmo::kFlagPositionRef);
    }
}

// Pixel positions come from the found-star coordinates. The sky positions come from the second
// coordinate set, which holds the references' given positions; the first set holds computed ones.
brelmo::PositionReference CBrelmoView::PositionReferences() const {
    const auto pixel = [this](int i) { return PixelPoint{m_anStarX[i], m_anStarY[i]}; };
    const auto sky = [this](int i) { return SkyPoint{m_aarcStarRa2[i].m_dAngle, m_aarcStarDec2[i].m_dAngle}; };
    return {pixel(m_nP1Star), pixel(m_nP2Star), sky(m_nP1Star), sky(m_nP2Star)};
}

// The pixel scale is recomputed from the references on every call and stored in the member.
void CBrelmoView::ComputeStarPosition(int i) {
    const brelmo::PositionReference ref = PositionReferences();
    m_dPixelScale = brelmo::PixelScale(ref);
    const SkyPoint at = brelmo::ComputeSkyPosition(ref, PixelPoint{m_anStarX[i], m_anStarY[i]});
    m_aarcStarRa[i].m_dAngle = at.ra;
    m_aarcStarDec[i].m_dAngle = at.dec;
}

void CBrelmoView::OnCalculatePosition() {
    // Clamping m_nStars keeps a count outside 0..kStars from indexing past the star arrays.
    const int stars = std::clamp(m_nStars, 0, kStars);
    // Star 0 can never be a reference, since 0 means unset. A reference must also lie among the
    // found stars and carry the reference flag.
    const auto usable = [&](int p) { return p > 0 && p < stars && (m_abStarFlags[p] & brelmo::kFlagPositionRef) != 0; };
    if (m_nP1Star == 0 || m_nP2Star == 0 || !usable(m_nP1Star) || !usable(m_nP2Star)) {
        host().messageBox("Referenzstern(e) fehlen", "Abbruch !");
        return;
    }
    const float p = brelmo::PixelDistance({m_anStarX[m_nP1Star], m_anStarY[m_nP1Star]},
                                          {m_anStarX[m_nP2Star], m_anStarY[m_nP2Star]});
    // The checks run in order. Two references under 10 pixels apart or at the same sky position
    // stop the calculation. Distances under 300 or over 10000 pixels only warn.
    if (p < 10) {
        host().messageBox("Distanz AB zu klein (< 10 Pixel)", "ABBRUCH");
        return;
    }
    const brelmo::PositionReference ref = PositionReferences();
    if (brelmo::SkyDistance(ref.s1, ref.s2) <= 0) {
        host().messageBox("Referenzsterne mit gleicher Position", "ABBRUCH");
        return;
    }
    if (p < 300) host().messageBox("Distanz AB sehr klein (< 300 Pixel)", "WARNUNG");
    if (p > 10000) host().messageBox("Distanz AB sehr gro\xC3\x9F (> 10000 Pixel)", "WARNUNG");
    // After the swap, P1 holds the larger given right ascension of the two.
    if (m_aarcStarRa2[m_nP2Star].m_dAngle > m_aarcStarRa2[m_nP1Star].m_dAngle) {
        host().messageBox("P1 und P2 werden getauscht! ", "Hinweis");
        std::swap(m_nP1Star, m_nP2Star);
    }
    host().setCursor(platform::CursorShape::Wait);
    // Every found star, the brightest (number 0) too.
    for (int i = 0; i < stars; ++i) {
        // The references take their given coordinates instead of computed ones.
        if (i == m_nP1Star || i == m_nP2Star) {
            m_aarcStarRa[i] = m_aarcStarRa2[i];
            m_aarcStarDec[i] = m_aarcStarDec2[i];
        } else {
            ComputeStarPosition(i);
        }
    }
    host().setCursor(platform::CursorShape::PictureNormal);
}

void CBrelmoView::OnReadCatalogue() {
    if (m_bInfoMode) host().messageBox("Sterndaten aus Ciel-Datei (*.txt) lesen");
    platform::FileDialogRequest request;
    request.defaultExtension = "txt";
    request.initialName = "*.txt";
    const std::vector<std::string> chosen = host().fileDialog(request);
    if (chosen.empty()) return;
    const std::optional<std::string> file = platform::readWholeFile(chosen.front());
    if (!file) {
        host().messageBox("Kann '*.txt' Datei nicht \xC3\xB6"
                          "ffnen");
        return;
    }
    const std::vector<std::string_view> lines = platform::splitLines(*file);
    // The third line must be the catalogue header. Star lines start after kCatalogueHeaderLines.
    if (lines.size() < 3 || !brelmo::IsCatalogueHeader(lines[2])) {
        host().messageBox("Falsche Catalog-Datei");
        return;
    }
    const int stars = std::clamp(m_nStars, 0, kStars);
    // Old identifications are cleared before matching. Magnitude 100 marks a star without a
    // catalogue value.
    for (int p = 0; p < stars; ++p) {
        m_abStarFlags[p] &= static_cast<std::uint8_t>(~(brelmo::kFlagCalibration | brelmo::kFlagCatalogue));
        m_afStarCatMag[p] = 100;
    }
    KennzeichnungSterne(1, m_nStars);

    // Computed positions side by side for the matcher.
    std::vector<double> ra(static_cast<std::size_t>(stars)), dec(static_cast<std::size_t>(stars));
    for (int p = 0; p < stars; ++p) {
        ra[static_cast<std::size_t>(p)] = m_aarcStarRa[p].m_dAngle;
        dec[static_cast<std::size_t>(p)] = m_aarcStarDec[p].m_dAngle;
    }
    // The tolerance is in radians, as OnSettings converts it from arcseconds.
    brelmo::CatalogueMatcher matcher(ra.data(), dec.data(), stars, m_fCatalogTolerance);

    int catalogueStars = 0, matches = 0, ambiguous = 0, badLines = 0;
    std::string ambiguousList;
    for (std::size_t n = brelmo::kCatalogueHeaderLines; n < lines.size(); ++n) {
        brelmo::CatalogueLine line = brelmo::ReadCatalogueLine(lines[n]);
        // Lines that are no star are not counted. Lines with bad coordinates count both as
        // catalogue stars and as bad lines.
        if (line.kind == brelmo::CatalogueLineKind::NotAStar) continue;
        ++catalogueStars;
        if (line.kind != brelmo::CatalogueLineKind::Star) {
            // The first bad line is shown; further ones are counted in the summary.
            if (++badLines == 1) {
                const std::string text(lines[n]);
                if (line.kind == brelmo::CatalogueLineKind::BadRa)
                    host().messageBox(text, "Fehler beim Lesen Rekt.");
                else if (line.kind == brelmo::CatalogueLineKind::BadDec)
                    host().messageBox(text, "Fehler beim Lesen Dekl.");
                const std::string raText = line.ra.FormatHours();
                host().messageBox(format("%s  %s    %6.2f ", raText.c_str(), line.dec.FormatDegrees(),
                                         static_cast<double>(line.magnitude)),
                                  text);
            }
            continue;
        }
        const SkyPoint at{line.ra.m_dAngle, line.dec.m_dAngle};
        // One catalogue star can match several found stars, and each match counts. A found star
        // already flagged by an earlier line counts as ambiguous: it is listed, marked with
        // MarkFoundStar, and takes the later line's magnitude.
        for (int p : matcher.matches(at)) {
            // The right-ascension difference is wrapped before it is turned into arcseconds. For
            // example, 1e-5 rad gives about 2.06".
            const double dRa = brelmo::WrapRaDifference(m_aarcStarRa[p].m_dAngle - at.ra) / kArcsec;
            const double dDec = (m_aarcStarDec[p].m_dAngle - at.dec) / kArcsec;
            if (m_abStarFlags[p] & brelmo::kFlagCatalogue) {
                if (m_bInfoMode)
                    host().messageBox(format("SternNr: %i DiffRA: %f\"  DiffDE: %f\"", p, dRa, dDec),
                                      "Vergleich Mehrdeutigkeit!!");
                ++ambiguous;
                appendCut(ambiguousList, format("%i ", p));
                MarkFoundStar(p);
            }
            m_afStarCatMag[p] = line.magnitude;
            m_abStarFlags[p] |= brelmo::kFlagCatalogue;
            if (m_bInfoMode)
                host().messageBox(format("KatalogsternNr: %i\n  SternNr Bild: %i\n  RA: Katalog:%f   Bild:%f  Diff: "
                                         "%f\"\n  DE: Katalog:%f   Bild:%f  Diff: %f\"",
                                         catalogueStars, p, m_aarcStarRa[p].m_dAngle, at.ra, dRa,
                                         m_aarcStarDec[p].m_dAngle, at.dec, dDec),
                                  "Vergleich positv");
            ++matches;
        }
    }
    // The summary shows m_nStars as given, not the clamped count used for the loops.
    std::string summary = format("Anzahl Katalogsterne:     %i \nAnzahl Sterne im Bild:    %i \nAnzahl "
                                 "\xC3\x9C"
                                 "bereinstimmungen: %i \nAnzahl Mehrdeutige:       %i",
                                 catalogueStars, m_nStars, matches, ambiguous);
    if (badLines > 0) summary += format("\nFehlerhafte Zeilen:       %i", badLines);
    host().messageBox(summary, "Katalog");
    if (!ambiguousList.empty()) host().messageBox(ambiguousList, "Mehrdeutige Sterne:");
    std::string missing = "Stern-Nr.:";
    int unidentified = 0;
    // Every found star without the catalogue flag after matching is listed as unidentified, and
    // the count covers all of them even when the list is cut.
    for (int p = 0; p < stars; ++p) {
        if (m_abStarFlags[p] & brelmo::kFlagCatalogue) continue;
        ++unidentified;
        appendCut(missing, format("%i ", p));
    }
    missing += format("\nAnzahl: %i ", unidentified);
    host().messageBox(missing, "Nicht identifizierte Sterne: ");
    RenderByDepth();
    invalidate();
}

} // namespace brelmo
