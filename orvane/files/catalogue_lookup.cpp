// GCVS and VSX look-ups over the catalogue text.

#include "orvane/files/catalogue_lookup.h"

#include <algorithm>
#include <cmath>

#include "orvane/files/survey_files.h"
#include "platform/text.h"

namespace orvane {

namespace {

// "|" counts as a separator, so a word in a bar-delimited catalogue ends at the bar.
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '|'; }

// A number that fills the whole text.
std::optional<double> wholeNumber(std::string_view text) {
    std::string_view in = text;
    double value = 0;
    // The scan must use up the whole text: "12.5x" and non-finite values give no number.
    if (!platform::scanDouble(in, value) || !in.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// An unsigned whole number that fills the whole text.
std::optional<int> wholeDigits(std::string_view text) {
    // Digits only, so a sign, a decimal point or empty text gives no number: "-3" and "12.5" are
    // refused.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return platform::atoiC(text);
}

// "%s": the leading number of the text behind a position, 0 without one.
double numberFrom(std::string_view line, std::size_t position) {
    // A position past the end, or a non-finite reading, gives 0.
    if (position >= line.size()) return 0;
    const double value = platform::atofC(line.substr(position));
    return std::isfinite(value) ? value : 0;
}

std::string sliceFrom(std::string_view line, std::size_t position, std::size_t width) {
    // substr clips the width at the line's end, so a short line gives a shorter slice.
    if (position >= line.size()) return {};
    return std::string(line.substr(position, width));
}

// Degrees or hours from a sign and three parts.
double sexagesimal(bool negative, double a, double b, double c) {
    // 1, 30 and 0 give 1.5; the sign applies to the whole value, so -0° 30' is kept as -0.5.
    const double value = a + b / 60 + c / 3600;
    return negative ? -value : value;
}

} // namespace

// The first word inside the column's slice, leading separators skipped: a slice "  SS  " gives
// "SS", and a column starting past the line's end gives empty text.
std::string_view FieldWord(std::string_view line, CatalogueField field) {
    if (field.position >= line.size()) return {};
    std::string_view slice = line.substr(field.position, field.width);
    std::size_t start = 0;
    while (start < slice.size() && isSeparator(slice[start])) ++start;
    std::size_t end = start;
    while (end < slice.size() && !isSeparator(slice[end])) ++end;
    return slice.substr(start, end - start);
}

// Needs exactly three unsigned parts joined by two colons, minutes and seconds below 60; a third
// colon makes the last piece fail as a number. "+12:30:00" gives 12.5, "12:60:00" gives none.
std::optional<double> ParseSexagesimal(std::string_view text) {
    std::string trimmed = platform::trim(text);
    std::string_view in = trimmed;
    bool negative = false;
    if (!in.empty() && (in[0] == '+' || in[0] == '-')) {
        negative = in[0] == '-';
        in.remove_prefix(1);
    }
    double part[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t colon = i < 2 ? in.find(':') : std::string_view::npos;
        if (i < 2 && colon == std::string_view::npos) return std::nullopt;
        const std::string_view piece = in.substr(0, colon);
        if (piece.empty() || piece[0] == '+' || piece[0] == '-') return std::nullopt;
        const std::optional<double> value = wholeNumber(piece);
        if (!value || *value < 0) return std::nullopt;
        part[i] = *value;
        if (i < 2) in.remove_prefix(colon + 1);
    }
    if (part[1] >= 60 || part[2] >= 60) return std::nullopt;
    return sexagesimal(negative, part[0], part[1], part[2]);
}

// The shorter way round the 24-hour circle: 23.5 and 0.5 give fmod 23, so min(23, 1) = 1.
double RaDistance(double hoursA, double hoursB) {
    const double d = std::fmod(std::fabs(hoursA - hoursB), 24.0);
    return std::min(d, 24.0 - d);
}

std::optional<SkyPosition> GcvsLinePosition(std::string_view line) {
    using C = GcvsCoordinateColumns;
    const auto h = wholeDigits(FieldWord(line, C::raHours));
    const auto m = wholeDigits(FieldWord(line, C::raMinutes));
    const auto s = wholeDigits(FieldWord(line, C::raSeconds));
    std::string_view degreesText = FieldWord(line, C::deDegrees);
    // The sign is read from the degrees text and stripped before the digit check, so "-00" yields
    // a southern position that a number alone could not show.
    const bool negative = !degreesText.empty() && degreesText[0] == '-';
    if (!degreesText.empty() && (degreesText[0] == '-' || degreesText[0] == '+')) degreesText.remove_prefix(1);
    const auto d = wholeDigits(degreesText);
    const auto dm = wholeDigits(FieldWord(line, C::deMinutes));
    const auto ds = wholeDigits(FieldWord(line, C::deSeconds));
    // Every part must be plain digits; a decimal in the seconds column rejects the whole line.
    if (!h || !m || !s || !d || !dm || !ds) return std::nullopt;
    return SkyPosition{sexagesimal(false, *h, *m, *s), sexagesimal(negative, *d, *dm, *ds)};
}

std::optional<SkyPosition> GcvsFieldPosition(std::string_view field) {
    double ra = 0, de = 0;
    std::string_view probe = field;
    // Both coordinates come as packed numbers, hhmmss and ±ddmmss: an RA of 123045.5 splits into
    // 12, 30 and 45.5, about 12.5126 hours.
    if (!platform::scanDouble(probe, ra)) return std::nullopt;
    // The sign of the declination stands in its text: "-000030" is south although its number is small.
    while (!probe.empty() && (probe[0] == ' ' || probe[0] == '\t')) probe.remove_prefix(1);
    const bool negative = !probe.empty() && probe[0] == '-';
    if (!platform::scanDouble(probe, de) || !std::isfinite(ra) || !std::isfinite(de) || ra < 0) return std::nullopt;
    const auto split = [](double value, double& a, double& b, double& c) {
        a = std::floor(value / 10000);
        b = std::floor((value - a * 10000) / 100);
        c = value - a * 10000 - b * 100;
    };
    double h, m, s, d, dm, dsec;
    split(ra, h, m, s);
    // The declination is split as its absolute value and the sign taken from the text: "-000030"
    // gives 0, 0, 30 and so -30 arc seconds, about -0.00833°.
    split(std::fabs(de), d, dm, dsec);
    return SkyPosition{sexagesimal(false, h, m, s), sexagesimal(negative, d, dm, dsec)};
}

// Names compare without case; the scan runs to the end, so when several lines match, the last one
// fills the result. A blank constellation or designation gives no match.
GcvsNameMatch FindGcvsByName(std::string_view catalogue, std::string_view constellation, std::string_view designation) {
    using C = GcvsNameColumns;
    GcvsNameMatch match;
    const std::string con = platform::trim(constellation);
    const std::string desig = platform::trim(designation);
    if (con.empty() || desig.empty()) return match;
    LineCursor lines(catalogue);
    std::string_view line;
    lines.next(line); // the column names
    while (lines.next(line)) {
        if (!platform::equalsNoCase(FieldWord(line, C::constellation), con) ||
            !platform::equalsNoCase(FieldWord(line, C::designation), desig))
            continue;
        match.found = true;
        match.number = platform::atoiC(FieldWord(line, C::number));
        match.type = std::string(FieldWord(line, C::type).substr(0, 19));
        match.magnitude1 = platform::atofC(FieldWord(line, C::magnitude1));
        match.magnitude2 = platform::atofC(FieldWord(line, C::magnitude2));
        match.epoch = platform::atofC(FieldWord(line, C::epoch));
        const double period = platform::atofC(FieldWord(line, C::period));
        // The period is kept only when positive and finite.
        match.period = period > 0 && std::isfinite(period) ? std::optional<double>(period) : std::nullopt;
    }
    return match;
}

GcvsCoordinateMatch FindGcvsByCoordinates(std::string_view catalogue, SkyPosition target, double tolerance) {
    using C = GcvsCoordinateColumns;
    GcvsCoordinateMatch match;
    LineCursor lines(catalogue);
    std::string_view line;
    lines.next(line); // the column names
    // RA distances are held to 15 times the tolerance and declinations to the tolerance itself.
    const double raWindow = 15 * tolerance;
    while (lines.next(line)) {
        // Lines too short to reach the declination seconds column cannot hold a full position and
        // are skipped.
        if (line.size() <= C::deSeconds.position) continue;
        const std::optional<SkyPosition> at = GcvsLinePosition(line);
        if (!at || RaDistance(at->raHours, target.raHours) > raWindow ||
            std::fabs(at->deDegrees - target.deDegrees) > tolerance)
            continue;
        const std::string desig(FieldWord(line, C::designation));
        const std::string con(FieldWord(line, C::constellation));
        // The first hit gives "desig con"; each further one appends " oder desig con found=n" with
        // n the hits so far, and after the loop two or more hits end in " ++". The other fields
        // keep the last hit.
        if (match.count == 0)
            match.starName = desig + " " + con;
        else
            match.starName += platform::format(" oder %s %s found=%i", desig.c_str(), con.c_str(), match.count);
        ++match.count;
        std::string epoch(FieldWord(line, C::epoch));
        std::string period(FieldWord(line, C::period));
        // An epoch or period of two characters or fewer shows as "?".
        if (epoch.size() <= 2) epoch.assign(1, '?');
        if (period.size() <= 2) period.assign(1, '?');
        match.gcvsLine =
            platform::format("%s max=%smag  E=%s  P=%s", std::string(FieldWord(line, C::firstText)).c_str(),
                             std::string(FieldWord(line, C::magnitude)).c_str(), epoch.c_str(), period.c_str());
        match.designation = desig;
        match.constellation = con;
        match.raText = std::string(FieldWord(line, C::raText));
    }
    if (match.count == 0) match.starName = "no GCVS";
    if (match.count > 1) match.starName += " ++";
    return match;
}

// The designation, blank included, must stand at column 8 without regard to case, while the
// constellation may appear anywhere in the line; a line shorter than 8 plus the designation's
// length fails.
bool IsGcvsNameLine(std::string_view line, std::string_view constellation, std::string_view designationBlank) {
    if (designationBlank.empty() || line.size() < 8 + designationBlank.size()) return false;
    return platform::equalsNoCase(line.substr(8, designationBlank.size()), designationBlank) &&
           platform::findNoCase(line, constellation) != std::string::npos;
}

// At most 12 bar-separated fields, each cut to 30 characters; text after the twelfth bar is
// dropped, and missing fields are empty: "a|b" gives "a", "b" and ten empty strings.
std::vector<std::string> SplitGcvsFields(std::string_view line) {
    std::vector<std::string> fields;
    while (fields.size() < 12) {
        const std::size_t bar = line.find('|');
        fields.emplace_back(line.substr(0, std::min<std::size_t>(bar, 30)));
        if (bar == std::string_view::npos) break;
        line.remove_prefix(bar + 1);
    }
    fields.resize(12);
    return fields;
}

VsxQuery VsxQueryOf(std::string_view starName) {
    VsxQuery query;
    std::string_view in = starName;
    std::string first, second;
    // Without two tokens the query stays invalid and IsVsxHit never matches.
    if (!platform::scanToken(in, first) || !platform::scanToken(in, second)) return query;
    query.valid = true;
    query.constellation = first.substr(0, 49);
    // The trailing blank makes the designation match only as a whole word followed by a blank:
    // "CYG V1500" gives "CYG" and "V1500 ". A designation of six or more characters, such as
    // "J123456", drops the blank and sets the constellation to "XXX".
    query.designation = second.substr(0, 49) + " ";
    if (query.designation.size() > 6) {
        query.constellation = "XXX";
        query.designation.pop_back();
    }
    return query;
}

bool IsVsxHit(std::string_view line, const VsxQuery& query) {
    if (!query.valid) return false;
    const std::size_t p = platform::findNoCase(line, query.designation);
    if (p == std::string::npos) return false;
    // 999 stands for a constellation not found; "XXX" is set to 1 so that only the designation's
    // position decides.
    std::size_t c = 999;
    if (query.constellation == "XXX") {
        c = 1;
    } else if (const std::size_t at = platform::findNoCase(line, query.constellation); at != std::string::npos) {
        c = at;
    }
    // A hit needs the designation at column 8 with the constellation before column 40, or the
    // designation before column 40 with c equal to 1.
    return (p == 8 && c < 40) || (p < 40 && c == 1);
}

VsxEntry VsxEntryOf(std::string_view line) {
    using C = VsxColumns;
    VsxEntry e;
    e.name = platform::trim(sliceFrom(line, C::name, C::nameWidth));
    e.coordinates = platform::trim(sliceFrom(line, C::coordinates, C::coordinatesWidth));
    e.type = platform::trim(sliceFrom(line, C::type, C::typeWidth));
    if (C::coordinates < line.size()) {
        std::string_view in = line.substr(C::coordinates);
        // RA and declination are read as two numbers from the coordinates column; if either fails
        // or is not finite, both are set to 0.
        if (!platform::scanDouble(in, e.ra) || !platform::scanDouble(in, e.de) || !std::isfinite(e.ra) ||
            !std::isfinite(e.de))
            e.ra = e.de = 0;
    }
    e.magnitude = numberFrom(line, C::magnitude);
    e.epoch = numberFrom(line, C::epoch);
    e.period = numberFrom(line, C::period);
    return e;
}

} // namespace orvane
