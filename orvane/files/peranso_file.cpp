// Reading CBA/PERANSO "PHOTOMETRIC CCD" files into the light-curve model.

#include "orvane/files/peranso_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::size_t kMaxTokens = 30;

// substr(0, n) clamps to the text, so a text shorter than the prefix compares unequal instead of
// throwing, and an empty prefix matches any text.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The first token among 0 .. last that starts with the prefix; -1 when none.
int TokenStarting(const std::vector<std::string_view>& tokens, std::string_view prefix, int last) {
    // The search ends at index last or at the end of the tokens, whichever comes first, so a short
    // line yields -1 instead of indexing past the vector.
    for (int i = 0; i <= last && i < static_cast<int>(tokens.size()); ++i)
        if (StartsWith(tokens[i], prefix)) return i;
    return -1;
}

// The number that follows "X =" in a comparison-star line.
bool ValueBehind(std::string_view line, std::string_view key, float& out) {
    // The key is three characters such as "V =", and the value is read from four characters after
    // its start, one past the key: in "V = 12.35" the scan starts at "12.35".
    const std::size_t at = line.find(key);
    if (at == npos || at + 4 > line.size()) return false;
    std::string_view in = line.substr(at + 4);
    float value = 0;
    // On failure out keeps its previous value, so a star without a B or R entry keeps the 99 that
    // PeransoComparison starts with.
    if (!platform::scanFloat(in, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string Replaced(std::string_view text, std::string_view what, char by) {
    std::string out(text);
    // After each change the search starts again from the beginning. A multi-byte what, such as the
    // UTF-8 degree sign, shrinks to the one character.
    for (std::size_t at; (at = out.find(what)) != std::string::npos;) out.replace(at, what.size(), 1, by);
    return out;
}

} // namespace

bool VersionBelow(std::string_view version, std::string_view than) {
    // Splits a dotted version into its numbers and stops at the first part that does not scan or
    // is not followed by a dot.
    const auto parts = [](std::string_view text) {
        std::vector<int> numbers;
        while (!text.empty()) {
            int n = 0;
            if (!platform::scanInt(text, n)) break;
            numbers.push_back(n);
            if (text.empty() || text[0] != '.') break;
            text.remove_prefix(1);
        }
        return numbers;
    };
    return parts(version) < parts(than);
}

int LeaveOutRowsWithoutComparisonStars(PeransoParse& parse) {
    std::vector<int> ensemble;
    // The ensemble holds every comparison star from 1 up to stars - 1, and below kImportStars,
    // that had a Star line with a usable V. Stars without a catalogue V never cause a row to be
    // dropped.
    for (int k = 1; k < std::min(parse.stars, kImportStars); ++k)
        if (parse.comparison[k].given && IsUsableMagnitude(parse.comparison[k].v)) ensemble.push_back(k);
    const auto lacksOne = [&](const ImportedPoint& point) {
        return std::any_of(ensemble.begin(), ensemble.end(),
                           [&](int k) { return !(point.flux[k] > 0) || !IsUsableMagnitude(point.star[0][k]); });
    };
    const std::size_t before = parse.points.size();
    // remove_if keeps the surviving rows in file order, and the count returned is the difference
    // in size.
    parse.points.erase(std::remove_if(parse.points.begin(), parse.points.end(), lacksOne), parse.points.end());
    return static_cast<int>(before - parse.points.size());
}

ResultNotice RowsWithoutComparisonStarNotice(int rows) {
    return {platform::format("%d Zeilen ohne Helligkeit eines Vergleichssterns wurden nicht gelesen", rows),
            "Warnung:"};
}

PeransoParse ParsePeranso(std::string_view raw, int room, ReaderDialogue& dialogue) {
    PeransoParse out;
    const std::string text = platform::toUtf8(raw);
    const std::vector<std::string_view> lines = platform::splitLines(text);
    // Index 1 is the file's second line. Without "PHOTOMETRIC CCD" there, the parse returns with
    // isPeranso false and nothing else read.
    if (lines.size() > 1) out.line2 = std::string(lines[1]);
    if (out.line2.find("PHOTOMETRIC CCD") == std::string::npos) return out;
    out.isPeranso = true;

    if (lines.size() > 2) {
        const std::vector<std::string_view> t = BlankTokens(lines[2], 2);
        out.designation = t.size() > 0 ? std::string(t[0]) : "";
        std::string constellation = t.size() > 1 ? std::string(t[1]) : "";
        // The constellation is kept only when it is exactly three letters: "Lyr" stays, while "Ly"
        // or "Lyr1" becomes "XXX". starName puts it first, so the tokens "RR Lyr" give "Lyr RR".
        bool letters = constellation.size() == 3;
        for (char c : constellation) letters = letters && std::isalpha(static_cast<unsigned char>(c));
        out.constellation = letters ? constellation : "XXX";
        out.starName = out.constellation + " " + out.designation;
    }

    bool filterNext = false;
    bool dataSeen = false;
    // Keywords and data rows are recognised on any line from the fourth on, so their place in the
    // file matters only for the filter line and the JD/HJD marker.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::vector<std::string_view> t = BlankTokens(line, kMaxTokens);
        const auto tok = [&](int index) -> std::string_view {
            return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : std::string_view();
        };
        // filterNext was set by the previous line's "Filter" heading. Clearing it first makes it
        // apply to exactly one line, and a "Filter" on this line can set it again.
        if (filterNext) {
            filterNext = false;
            // The first of tokens 0 .. 17 that has no dot is taken as the filter name, and the
            // token three places after it becomes the exposure text.
            for (int k = 0; k <= 17 && k < static_cast<int>(t.size()); ++k)
                if (t[k].find('.') == npos) {
                    out.hasFilter = true;
                    out.filter = std::string(t[k]);
                    out.exposure = std::string(tok(k + 3));
                    break;
                }
        }
        if (StartsWith(tok(0), "Prod")) {
            out.version = std::string(tok(3));
            out.oldVersion = !out.version.empty() && VersionBelow(out.version, "1.0.5.7");
            if (out.oldVersion)
                dialogue.tell("Version:" + out.version + "\nMöglicher Datenverlust\nExpTime nicht korrekt",
                              "Alte Version von Phoranso ( < 1.0.5.7)");
        }
        if (StartsWith(tok(0), "Obj1:")) {
            // RA is searched among tokens 0 .. 7. The hours and minutes are two tokens after it
            // and the declination five tokens after it.
            if (const int ra = TokenStarting(t, "RA", 7); ra >= 0) {
                // Worked: "12h34.5m" becomes "12 34.5 ", which is read as hours 12 and minutes
                // 34.5.
                const std::string hm = Replaced(Replaced(tok(ra + 2), "h", ' '), "m", ' ');
                std::string_view in = hm;
                int hours = 0;
                float minutes = 0, degrees = 0;
                if (platform::scanInt(in, hours) && platform::scanFloat(in, minutes)) {
                    out.hasCoordinates = true;
                    out.raHours = hours;
                    out.raMinutes = minutes;
                }
                // The declination is read on its own: the degree sign becomes a space and only the
                // first number is read. decDegrees is set even when the RA failed, and
                // hasCoordinates is left as it is.
                const std::string dec = Replaced(tok(ra + 5), "°", ' ');
                std::string_view din = dec;
                if (platform::scanFloat(din, degrees) && std::isfinite(degrees)) out.decDegrees = degrees;
            }
        }
        if (tok(0).find("Observer") != npos && tok(1).find('=') != npos) {
            out.hasObserver = true;
            // Tokens 2 and 3 are joined, so an observer named by two words after the "=" is kept
            // whole.
            out.observer = std::string(TrimField(std::string(tok(2)) + " " + std::string(tok(3))));
        }
        // A line that holds "range" from the seventh column on is the catalogue line, and range,
        // type, period and epoch are all read from it.
        if (const std::size_t at = line.find("range"); at != npos && at >= 6) {
            if (!StartsWith(tok(1), "range")) {
                dialogue.tell("'range' nicht gefunden", "Warnung");
            } else {
                double high = 0, low = 0;
                if (ParseFiniteDouble(tok(3), high)) {
                    out.hasRange = true;
                    out.gcvsMax = high;
                    const std::string_view six = tok(6);
                    // With a parenthesis, the number after it is an amplitude added to the
                    // maximum: maximum 7.1 and "(0.8" give a minimum of 7.9. Otherwise token 6 is
                    // the minimum itself, or 0 when it does not parse.
                    if (const std::size_t paren = six.find('('); paren != npos) {
                        std::string_view in = six.substr(paren + 1);
                        double amplitude = 0;
                        if (platform::scanDouble(in, amplitude) && std::isfinite(amplitude)) low = high + amplitude;
                    } else if (!ParseFiniteDouble(six, low)) {
                        low = 0;
                    }
                    out.gcvsMin = low;
                }
            }
            if (const int k = TokenStarting(t, "type", 15); k >= 0) {
                out.hasType = true;
                out.type = Replaced(tok(k + 2), ";", ' ');
                out.type = std::string(TrimField(out.type));
            } else {
                dialogue.tell("'type' nicht gefunden", "Warnung");
            }
            double value = 0;
            if (const int k = TokenStarting(t, "Period", 14); k >= 0) {
                // The period is three tokens after "Period" and the epoch two tokens after
                // "Epoch". A value that does not parse leaves the flag false and the number 0.
                out.hasPeriod = ParseFiniteDouble(tok(k + 3), value);
                out.period = out.hasPeriod ? value : 0;
            } else {
                dialogue.tell("'Period' nicht gefunden", "Warnung");
            }
            if (const int k = TokenStarting(t, "Epoch", 18); k >= 0) {
                out.hasEpoch = ParseFiniteDouble(tok(k + 2), value);
                out.epoch = out.hasEpoch ? value : 0;
            } else {
                dialogue.tell("'Epoch' nicht gefunden", "Warnung");
            }
        }
        if (const std::size_t at = line.find("aperture"); at != npos && at >= 5 && StartsWith(tok(1), "aperture")) {
            std::string_view in = tok(2);
            // hasAperture is true only when token 2 scans as an integer.
            out.hasAperture = platform::scanInt(in, out.aperture);
        }
        // Only a "Filter" that starts at column 52 or later counts as the heading.
        if (const std::size_t at = line.find("Filter"); at != npos && at >= 51) filterNext = true;
        if (StartsWith(tok(0), "Star")) {
            // "Star" and the star's number as a whole: Star10 is star 10, not star 1.
            std::string_view digits = tok(0).substr(4);
            int k = 0;
            std::size_t n = 0;
            // At most three digits are read. The whole check then rejects "Star1234" because a
            // fourth digit follows, while "Star10" gives 10 and "Star1:" gives 1.
            while (n < digits.size() && n < 3 && std::isdigit(static_cast<unsigned char>(digits[n])))
                k = k * 10 + (digits[n++] - '0');
            const bool whole = n > 0 && (n == digits.size() || !std::isdigit(static_cast<unsigned char>(digits[n])));
            // Star numbers outside 1 .. 10 are ignored.
            if (whole && k >= 1 && k <= kPeransoComparisonStars) {
                PeransoComparison& c = out.comparison[k];
                c.given = true;
                ValueBehind(line, "V =", c.v);
                ValueBehind(line, "B =", c.b);
                ValueBehind(line, "R =", c.r);
                if (line.size() > 6) {
                    const std::string_view rest = line.substr(6);
                    // The name runs from column 6 to the first semicolon and is trimmed. Without a
                    // semicolon find returns npos, and min keeps the whole rest of the line.
                    c.name = std::string(TrimField(rest.substr(0, std::min(rest.find(';'), rest.size()))));
                }
                // stars follows the latest accepted Star line and is capped at kImportStars - 1.
                out.stars = std::min(k + 1, kImportStars - 1);
            }
        }
        // Only markers before the first data row set hjd, and hjd stays -1 when neither marker
        // appears.
        if (!dataSeen && StartsWith(tok(1), "(JD)")) out.hjd = 0;
        if (!dataSeen && StartsWith(tok(1), "(HJD)")) out.hjd = 1;

        double jd = 0, variable = 0;
        // A data row has a first token between 2400000 and 2600000 and a second token under 1000
        // in size. Any other line falls through to the next iteration.
        if (ParseFiniteDouble(tok(0), jd) && jd > 2400000 && jd < 2600000 && ParseFiniteDouble(tok(1), variable) &&
            std::fabs(variable) < 1000) {
            dataSeen = true;
            // Once room points are held, further rows are only counted in rowsLeft, which is
            // reported after the loop.
            if (static_cast<int>(out.points.size()) >= room) {
                ++out.rowsLeft;
                continue;
            }
            ImportedPoint point;
            point.jd = jd;
            point.star[0][0] = static_cast<float>(variable);
            point.flux[0] = FluxOfMagnitude(variable);
            // Comparison stars up to the first token the row lacks; the others keep flux 0.
            for (int k = 1; k < kImportStars; ++k) {
                double m = 0;
                // Token 2 is not read: comparison star k comes from token k + 2, so star 1 is
                // token 3.
                if (!ParseFiniteDouble(tok(k + 2), m) || std::fabs(m) >= 1000) break;
                point.star[0][k] = static_cast<float>(m);
                point.flux[k] = FluxOfMagnitude(m);
            }
            out.points.push_back(point);
        }
    }
    // One notice is given for all the rows left out, once the whole file has been read.
    if (out.rowsLeft > 0) {
        const ResultNotice notice = PointLimitNotice(out.rowsLeft);
        dialogue.tell(notice.text, notice.caption);
    }
    return out;
}

} // namespace orvane
