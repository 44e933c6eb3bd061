// Finding the star in GCVS_iii.sdx and vsx.dat of the program folder, by name or by the coordinates of
// survey data, and the two small survey helpers: the index's web search and the coordinates on the clipboard.

#include <cmath>
#include <cstring>

#include "orvane/files/catalogue_lookup.h"
#include "orvane/files/survey_files.h"
#include "orvane/model/catalogue_elements.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

// These texts are shown in message boxes; the caption passed with them is the box's title.
const char kGcvsMissingText[] = "GCVS_iii.sdx Datei konnte nicht geöffnet werden";
const char kNoCoordinatesText[] = "Stern kann nicht gesucht werden, es liegen keine Koordinaten vor";
const char kOtherCoordinatesText[] =
    "Stern kann nicht nach Koordinaten gesucht werden: diese Suche nimmt RA und DE aus einer ASAS-Datei.\n"
    "Die Koordinaten der geladenen Lichtkurve sind anderer Herkunft.\n"
    "Nach dem Namen suchen: Shift+G (Name im GCVS und VSX suchen).";
const char kNoCoordinatesCaption[] = "Abbruch GCVS-Stern-Suche für ASAS-Sterne";
const char kVsxSearchPage[] = "https://www.aavso.org/vsx/index.php?view=search.top";

// The file is read whole from the program folder. On failure the user is told with the "Abbruch"
// caption and an empty result is returned, so callers only stop.
std::optional<std::string> ReadCatalogue(CPeriodView& v, const char* name, const char* missingText) {
    std::optional<std::string> text = platform::readWholeFile(v.m_strProgramDir + name);
    if (!text) v.host().messageBox(missingText, "Abbruch");
    return text;
}

// Hours outside 0 up to, but not including, 24, or degrees beyond ±90, are refused like unreadable
// text, and the coordinate search then answers "no GCVS".
std::optional<SkyPosition> TargetOf(const std::string& ra, const std::string& de) {
    const std::optional<double> hours = ParseSexagesimal(ra);
    const std::optional<double> degrees = ParseSexagesimal(de);
    if (!hours || !degrees || *hours < 0 || *hours >= 24 || std::fabs(*degrees) > 90) return std::nullopt;
    return SkyPosition{*hours, *degrees};
}

// A catalogue period of 0 or none would be divided by: the model keeps "none" (1.0) instead.
double UsablePeriod(double period) { return period > 0 && std::isfinite(period) ? period : 1.0; }

// Decimal hours are split into whole hours and minutes: 5.75 gives 5 h and 45 min.
void TakeRightAscension(CPeriodView& v, double hours) {
    v.m_nRAh = static_cast<int>(std::floor(hours));
    v.m_fRAmin = static_cast<float>((hours - v.m_nRAh) * 60);
}

} // namespace

// Return values are -5 for an empty constellation, -6 for an empty designation, -2 when the
// catalogue can't be read, 0 when found and -1 when not. Working and GCVS elements are always set
// together.
int CPeriodView::SearchGcvsByName(const std::string& constellation, const std::string& designation) {
    KeepStarTextsWithTheirStar(*this);
    if (platform::trim(constellation).empty()) return -5;
    if (platform::trim(designation).empty()) return -6;
    const std::optional<std::string> catalogue = ReadCatalogue(*this, "GCVS_iii.sdx", kGcvsMissingText);
    if (!catalogue) return -2;
    const GcvsNameMatch match = FindGcvsByName(*catalogue, constellation, designation);
    // Catalogue elements taken for another star are none of this one's.
    const CatalogueElements own = CatalogueElementsOf(*this, constellation + " " + designation);
    if (match.found) {
        // A match without a period keeps this star's own catalogue period, but the epoch always
        // comes from the match.
        m_dPeriod = m_dGcvsPeriod = match.period.value_or(own.period);
        m_dEpoch = m_dGcvsEpoch = match.epoch;
        m_nLcdbNumber = match.number;
        platform::copyText(m_szGcvsType, sizeof m_szGcvsType, match.type);
        // magnitude1 goes to the minimum and magnitude2 to the maximum.
        m_dGcvsMin = match.magnitude1;
        m_dGcvsMax = match.magnitude2;
        return 0;
    }
    // Without a match the star's own catalogue elements stay and the LCDB number is cleared.
    m_dPeriod = m_dGcvsPeriod = own.period;
    m_dEpoch = m_dGcvsEpoch = own.epoch;
    m_nLcdbNumber = 0;
    return -1;
}

// The result is "no GCVS" for unreadable coordinates or no match, and "NOT Found" when the
// catalogue is missing, whose message was already shown. Otherwise it is a summary. Name and GCVS
// line are taken from the match even when it counts none.
std::string CPeriodView::SearchGcvsByCoordinates(const std::string& ra, const std::string& de, float tolerance) {
    const std::optional<SkyPosition> target = TargetOf(ra, de);
    if (!target) return "no GCVS";
    const std::optional<std::string> catalogue = ReadCatalogue(*this, "GCVS_iii.sdx", kGcvsMissingText);
    if (!catalogue) return "NOT Found";
    const GcvsCoordinateMatch match = FindGcvsByCoordinates(*catalogue, *target, tolerance);
    m_strStarName = match.starName;
    KeepStarTextsWithTheirStar(*this);
    m_strGcvsLine = match.gcvsLine;
    invalidate();
    if (match.count == 0) return "no GCVS";
    return platform::format("%s %s\nsuchen nach:  %s  %s\ngefunden: %s \n%i Ergebnisse", match.designation.c_str(),
                            match.constellation.c_str(), ra.c_str(), de.c_str(), match.raText.c_str(), match.count);
}

void CPeriodView::OnAsasSearchGcvs() {
    const std::string ra = m_szSurveyId1;
    std::string de = m_szSurveyId2;
    if (ra.empty() && de.empty()) {
        // Coordinates of own photometry or of another survey are there, but are not what this search reads.
        const bool others = !(m_nRAh == 0 && m_fRAmin == 0 && m_fDEdeg == 0) || m_fSurveyRA != 0 || m_fSurveyDE != 0;
        host().messageBox(others ? kOtherCoordinatesText : kNoCoordinatesText, kNoCoordinatesCaption);
        return;
    }
    // Length is tested before the sign is added, so an added "+" does not help a short declination
    // pass.
    const bool complete = ra.size() > 7 && de.size() > 7;
    // A declination without a sign gets "+" before it is parsed and searched.
    if (!de.empty() && de[0] != '-' && de[0] != '+') de = "+" + de;
    if (!complete || !TargetOf(ra, de)) {
        host().messageBox(platform::format("Stern kann nicht gesucht werden, die Koordinaten sind nicht lesbar:\n"
                                           "RA= %s\nDE= %s",
                                           m_szSurveyId1, m_szSurveyId2),
                          kNoCoordinatesCaption);
        return;
    }
    // The first search is narrow; the retry uses three times the tolerance and only runs when the
    // user agrees.
    const std::string result = SearchGcvsByCoordinates(ra, de, 0.002f);
    // This is a prefix test: anything that does not start with "no " ends the command here,
    // including "NOT Found".
    if (result.rfind("no ", 0) != 0) return;
    if (host().messageBox("in GCVS keinen Stern gefunden\nNochmal suchen mit größerem Bereich (ca. 2')?",
                          "Nochmal suchen?", platform::Buttons::YesNo) != platform::IDYES)
        return;
    const std::string second = SearchGcvsByCoordinates(ra, de, 0.006f);
    // The second result is shown only when a star was found.
    if (second.rfind("no ", 0) != 0 && second != "NOT Found") host().messageBox(second, "gefunden:");
}

void CPeriodView::OnSearchGcvsVsx() {
    if (ShowHelpInstead("Help\\Hilfe_GCVS_VSX.rtf")) return;
    std::string_view in = m_strStarName;
    std::string constellation, designation;
    // The && stops after the first failed scan, leaving the designation empty.
    platform::scanToken(in, constellation) && platform::scanToken(in, designation);
    constellation = constellation.substr(0, 49);
    // The trailing space reaches the matching; an empty designation becomes a single space, which
    // the loop's size() > 1 test refuses.
    designation = designation.substr(0, 49) + " ";

    if (const std::optional<std::string> catalogue = ReadCatalogue(*this, "GCVS_iii.sdx", kGcvsMissingText)) {
        bool hit = false;
        LineCursor lines(*catalogue);
        std::string_view line;
        // The first line holds column names and is skipped before matching.
        lines.next(line); // the column names
        // A name without its two words finds nothing.
        while (!constellation.empty() && designation.size() > 1 && lines.next(line)) {
            if (!IsGcvsNameLine(line, constellation, designation)) continue;
            const std::vector<std::string> f = SplitGcvsFields(line);
            // After the line test, field 1 must also contain the constellation, ignoring case.
            if (platform::findNoCase(f[1], constellation) == std::string::npos) continue;
            hit = true;
            const std::string text = platform::format(
                "Stern  = %s\nGCVS-Nr=  %s\nKoord = %s\nType  = %s\nMax    = %s\nMin1   = %s\nMin2   = %s\n"
                "Periode= %s\nEpoche=  %s",
                f[1].c_str(), f[0].c_str(), f[2].c_str(), f[3].c_str(), f[4].c_str(), f[5].c_str(), f[6].c_str(),
                f[10].c_str(), f[8].c_str());
            // Yes takes the elements, No moves on to the next match, and Cancel leaves the whole
            // command, the VSX search included.
            const int answer = host().messageBox(platform::toUtf8(text), "GCVS: Per, Epo und Koord. übernehmen?",
                                                 platform::Buttons::YesNoCancel);
            if (answer == platform::IDCANCEL) return;
            if (answer == platform::IDYES) {
                // A catalogue period of 0 becomes 1.0. Coordinates are taken only when field 2
                // reads as a position.
                TakeCatalogueElements(*this, UsablePeriod(platform::atofC(f[10])), platform::atofC(f[8]),
                                      m_strStarName);
                if (const std::optional<SkyPosition> at = GcvsFieldPosition(f[2])) {
                    TakeRightAscension(*this, at->raHours);
                    m_fDEdeg = static_cast<float>(at->deDegrees);
                }
            }
        }
        if (!hit) host().messageBox(m_strStarName, "Stern nicht im GCVS gefunden: ");
    }
    // The VSX search follows whether or not the GCVS file was read or held the star.
    SearchVsx();
}

void CPeriodView::SearchVsx() {
    const VsxQuery query = VsxQueryOf(m_strStarName);
    // A wrong name only warns; the search still runs on the query.
    if (!query.valid) host().messageBox(m_strStarName, "Sternname falsch,VSX");
    const std::optional<std::string> catalogue =
        ReadCatalogue(*this, "vsx.dat", "vsx.dat Datei konnte nicht geöffnet werden");
    if (!catalogue) return;
    host().setCursor(platform::CursorShape::Wait);
    bool hit = false;
    LineCursor lines(*catalogue);
    std::string_view line;
    // Every matching line is offered in turn. The wait cursor is reset both on Cancel and after
    // the last line.
    while (lines.next(line)) {
        if (!IsVsxHit(line, query)) continue;
        hit = true;
        const VsxEntry e = VsxEntryOf(line);
        const std::string text =
            platform::format("%s\nKoo = %10s\nTyp = %s\nPer = %f d\nEpo = %f\nmag = %f", e.name.c_str(),
                             e.coordinates.c_str(), e.type.c_str(), e.period, e.epoch, e.magnitude);
        const int answer = host().messageBox(platform::toUtf8(text), "VSX found, Per, Epo, Koord übernehmen?",
                                             platform::Buttons::YesNoCancel);
        if (answer == platform::IDCANCEL) {
            host().setCursor(platform::CursorShape::Arrow);
            return;
        }
        if (answer == platform::IDYES) {
            TakeCatalogueElements(*this, UsablePeriod(e.period), e.epoch, m_strStarName);
            // VSX right ascension is in degrees; dividing by 15 gives hours, so 90° becomes 6 h.
            TakeRightAscension(*this, e.ra / 15);
            m_fDEdeg = static_cast<float>(e.de);
        }
    }
    host().setCursor(platform::CursorShape::Arrow);
    if (!hit)
        host().messageBox("Im VSX nicht gefunden.\n\nWenn Sternbild unbekannt,\ndann XXX als Sternbild eintragen.",
                          m_strStarName);
}

// The search page opens without waiting. Only a failed start is reported, with the page's address
// in the text.
void CPeriodView::OnOpenVsx() {
    platform::ProcessRequest request;
    request.program = "xdg-open";
    request.arguments = {kVsxSearchPage};
    request.wait = false;
    if (!host().startProcess(request).started)
        host().messageBox(std::string("xdg-open ließ sich nicht starten.\n\nDie Seite lässt sich von Hand öffnen:\n") +
                              kVsxSearchPage,
                          "Browser nicht gestartet");
}

void CPeriodView::OnCopySurveyCoordinates() {
    // The two survey fields, RA and DE, are joined by two spaces.
    CopyToClipboard(platform::format("%s  %s", m_szSurveyId1, m_szSurveyId2));
}

} // namespace orvane
