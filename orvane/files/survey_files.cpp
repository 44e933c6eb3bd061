// Taking survey-archive light curves apart: the rules every survey reader shares and the line layouts of
// each archive.

#include "orvane/files/survey_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "orvane/analysis/time_conversion.h"
#include "orvane/model/point_interval.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// These are the six characters that C's isspace takes in the "C" locale; testing them directly
// leaves out locale and the sign of char.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void skipSpace(std::string_view& in) {
    std::size_t pos = 0;
    while (pos < in.size() && isSpace(in[pos])) ++pos;
    in.remove_prefix(pos);
}

// "%s": one whitespace-free word.
bool scanWord(std::string_view& in, std::string_view& word) {
    skipSpace(in);
    std::size_t end = 0;
    while (end < in.size() && !isSpace(in[end])) ++end;
    if (end == 0) return false;
    word = in.substr(0, end);
    in.remove_prefix(end);
    return true;
}

bool skipWord(std::string_view& in) {
    std::string_view ignored;
    return scanWord(in, ignored);
}

// "%2d": after white space at most `width` characters, the sign included.
bool scanIntWidth(std::string_view& in, std::size_t width, int& out) {
    // platform::scanInt sees only the first `width` characters and advances that narrowed view.
    // The input is then shortened by as much as the view was. For "0512" with width 2, it reads 5
    // and leaves "12".
    skipSpace(in);
    std::string_view field = in.substr(0, std::min(width, in.size()));
    const std::size_t before = field.size();
    if (!platform::scanInt(field, out)) return false;
    in.remove_prefix(before - field.size());
    return true;
}

// A literal character of a scan format.
bool expect(std::string_view& in, char c) {
    if (in.empty() || in[0] != c) return false;
    in.remove_prefix(1);
    return true;
}

// The line with every character of `from` turned into a blank, in a buffer reused from line to line.
std::string_view blanked(std::string_view line, const char* from, std::string& buffer) {
    // std::strchr also finds the terminating '\0' of `from`, so a NUL byte of the line would
    // match. The c != '\0' test keeps such bytes as they are.
    buffer.assign(line);
    for (char& c : buffer)
        if (std::strchr(from, c) && c != '\0') c = ' ';
    return buffer;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != npos; }

// substr clamps the length, so a text shorter than `size` is kept whole.
std::string shortened(std::string_view text, std::size_t size) { return std::string(text.substr(0, size)); }

} // namespace

// Splits on LF and drops one CR before it, so CRLF and LF text read alike. A last line without LF
// is still returned. A text ending in LF yields no extra empty line, and an empty text yields no
// line.
bool LineCursor::next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const std::size_t lf = text_.find('\n', pos_);
    const std::size_t end = lf == npos ? text_.size() : lf;
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = lf == npos ? text_.size() : lf + 1;
    return true;
}

// An empty line counts as blank.
bool IsBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return isSpace(c); });
}

// Points beyond the capacity are not stored, only counted, so a notice can report them.
void SurveyRead::add(const SurveyPoint& point, int capacity) {
    if (static_cast<int>(points.size()) < capacity)
        points.push_back(point);
    else
        ++rowsLeftOver;
}

// Expects a name whose fourth character is '_': that '_' and the next '_' (or, without one, the
// next '.') become blanks, and the first two words are joined. For "XYZ_0123_rest.dat" this gives
// "XYZ 0123", or "0123 XYZ" with secondWordFirst. Names that are too short, or that lack the
// marks, give the fixed texts returned here.
std::string SurveyStarName(std::string_view fileName, bool secondWordFirst) {
    if (fileName.size() <= 5) return "Stern Name";
    if (fileName[3] != '_') return "Sternname";
    std::string text(fileName);
    text[3] = ' ';
    std::size_t at = text.find('_', 4);
    if (at == std::string::npos) at = text.find('.', 4);
    if (at == std::string::npos) return "Stern Name";
    text[at] = ' ';
    std::string_view in = text;
    std::string_view first, second;
    if (!scanWord(in, first) || !scanWord(in, second)) return "Stern Name";
    return secondWordFirst ? std::string(second) + " " + std::string(first)
                           : std::string(first) + " " + std::string(second);
}

// Only points whose JD lies above jdThreshold count; a NaN JD fails the test and is left out.
// magMax starts at magMaxStart, so the upper magnitude never lies below it.
SurveyRanges SurveyRangesOf(const double* jd, const float* mag, int points, double jdThreshold, float magStep,
                            float magMaxStart) {
    SurveyRanges r;
    r.magMax = magMaxStart;
    for (int i = 0; i < points; ++i) {
        if (!(jd[i] > jdThreshold)) continue;
        r.any = true;
        r.magMin = std::min(r.magMin, mag[i]);
        r.magMax = std::max(r.magMax, mag[i]);
        r.jdMin = std::min(r.jdMin, jd[i]);
        r.jdMax = std::max(r.jdMax, jd[i]);
    }
    // A range of zero width is widened, by magStep on each side for the magnitudes and by 0.1 day
    // for the JDs.
    if (r.magMin == r.magMax) {
        r.magMin -= magStep;
        r.magMax += magStep;
    }
    if (r.jdMin == r.jdMax) {
        r.jdMin -= 0.1;
        r.jdMax += 0.1;
    }
    // Every point of the time range is active, also where the rows are not in time order.
    if (r.any) {
        const IndexInterval shown = PointsOfInterval(jd, points, r.jdMin, r.jdMax);
        r.iJDmin = shown.first;
        r.iJDmax = shown.last;
    }
    return r;
}

// ---- ASAS ----

AsasLayout AsasLayoutOf(std::string_view firstLine) {
    AsasLayout layout = AsasLayout::Unknown;
    if (contains(firstLine, "HJD,camera,mag") || contains(firstLine, "hjd,camera,mag")) layout = AsasLayout::Csv;
    if (contains(firstLine, "HJD;UT Date;Camera;")) layout = AsasLayout::Semicolon;
    if (contains(firstLine, "# The All Sky Automated Survey Data")) layout = AsasLayout::Asas3;
    return layout;
}

namespace {

// "#ra=  123.45  08:13:49.8": the key, the value, the text. The value is taken from behind the key, so that
// it may also follow the "=" without a blank.
void readCoordinateLine(std::string_view line, std::string_view key, bool& found, float& value, std::string& text) {
    // Callers pass only lines that contain the key, so find does not fail here. When no number
    // follows, `found`, the value and the text stay as they were.
    std::string_view in = line.substr(line.find(key) + key.size());
    float read = 0;
    if (!platform::scanFloat(in, read)) return;
    found = true;
    value = read;
    std::string_view word;
    text = scanWord(in, word) ? shortened(word, kSurveyIdSize - 1) : std::string();
}

// One data row of an ASAS layout: the JD and the magnitude, when the row gives its layout's fields.
bool readAsasRow(std::string_view in, AsasLayout layout, double& jd, float& mag) {
    // Csv has one word (the camera) between the JD and the magnitude, Semicolon has three, and
    // Asas3 has none.
    if (!platform::scanDouble(in, jd)) return false;
    switch (layout) {
        case AsasLayout::Csv:
            if (!skipWord(in)) return false;
            break;
        case AsasLayout::Semicolon:
            if (!skipWord(in) || !skipWord(in) || !skipWord(in)) return false;
            break;
        case AsasLayout::Asas3: break;
        case AsasLayout::Unknown: return false;
    }
    if (!platform::scanFloat(in, mag)) return false;
    // An Asas3 JD below 9999 gets 2450000 added, e.g. 3456.78 becomes 2453456.78.
    if (layout == AsasLayout::Asas3 && jd < 9999) jd += 2450000;
    return true;
}

// Leaves out every point whose JD an earlier point gave; returns how many. Equal JDs are found through an
// order of indices, so the points keep their file order.
int dropRepeatedTimes(std::vector<SurveyPoint>& points) {
    // The sort is by JD, then by file index, so among equal JDs the earliest row comes first and
    // is kept. JDs [5, 3, 5] give the order [1, 0, 2]; index 2 is marked, and the result is [5, 3]
    // in file order.
    const std::size_t n = points.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return points[a].jd < points[b].jd || (points[a].jd == points[b].jd && a < b);
    });
    std::vector<char> repeated(n, 0);
    int count = 0;
    for (std::size_t k = 1; k < n; ++k)
        if (points[order[k]].jd == points[order[k - 1]].jd) {
            repeated[order[k]] = 1;
            ++count;
        }
    if (count == 0) return 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!repeated[i]) points[kept++] = points[i];
    points.resize(kept);
    return count;
}

} // namespace

AsasRead ParseAsasText(std::string_view text, int capacity) {
    AsasRead out;
    LineCursor lines(text);
    std::string_view line;
    // An empty text gives an empty first line, which no layout matches.
    if (!lines.next(line)) line = {};
    out.layout = AsasLayoutOf(line);
    if (out.layout == AsasLayout::Unknown) {
        out.notices.push_back({platform::toUtf8(line.substr(0, 2000)), "falsches Format"});
        return out;
    }
    std::string buffer;
    while (lines.next(line)) {
        // The coordinate lines begin with '#', so they are read before comment lines are skipped.
        if (contains(line, "#ra=")) readCoordinateLine(line, "#ra=", out.raFound, out.ra, out.raText);
        if (contains(line, "#dec=")) readCoordinateLine(line, "#dec=", out.decFound, out.de, out.deText);
        if (!line.empty() && line[0] == '#') continue;
        std::string_view row = line;
        // Commas and semicolons are blanked only in rows without '#' that are longer than 10
        // characters. Other rows are scanned as they are.
        if (!contains(line, "#") && line.size() > 10) row = blanked(line, ",;", buffer);
        SurveyPoint p;
        if (!readAsasRow(row, out.layout, p.jd, p.mag)) continue;
        // A row with a non-finite value, or with a magnitude of 25 or more (NaN included), gives
        // no point.
        if (!std::isfinite(p.jd) || !std::isfinite(p.mag) || !(p.mag < 25)) continue;
        out.points.push_back(p);
    }
    // Repeated times are dropped before the capacity cut, so rowsLeftOver counts only distinct
    // times beyond the capacity.
    out.repeatedFrames = dropRepeatedTimes(out.points);
    if (static_cast<int>(out.points.size()) > capacity) {
        out.rowsLeftOver = static_cast<int>(out.points.size()) - capacity;
        out.points.resize(static_cast<std::size_t>(std::max(capacity, 0)));
    }
    if (out.repeatedFrames > 0)
        out.notices.push_back(
            {platform::format("%d Zeilen wiederholen einen schon gelesenen Zeitpunkt (HJD) und wurden übergangen",
                              out.repeatedFrames),
             "ASAS"});
    if (out.rowsLeftOver > 0) out.notices.push_back(PointLimitNotice(out.rowsLeftOver));
    return out;
}

// ---- Catalina and SuperWASP ----

namespace {

// Calls row(line, fields) for each row behind the first line (the column names), blank lines skipped, with the
// row's commas blanked in fields; stops at the first row for which it returns false.
template <typename Row>
void forEachCommaRow(std::string_view text, Row row) {
    LineCursor lines(text);
    std::string_view line;
    // The first line is dropped as column names whatever it holds.
    lines.next(line); // the column names
    std::string buffer;
    while (lines.next(line)) {
        if (IsBlankLine(line)) continue;
        // `line` is the row as read, for messages; the blanked copy lives in `buffer` and is valid
        // only during this call.
        if (!row(line, blanked(line, ",", buffer))) return;
    }
}

} // namespace

CatalinaRead ParseCatalinaText(std::string_view text, int capacity, const FaultyRowHandler& onFaultyRow) {
    CatalinaRead out;
    // The row holds a first word (skipped), then magnitude, error, RA, Dec and MJD; the MJD
    // becomes a JD by adding 2400000.5.
    forEachCommaRow(text, [&](std::string_view line, std::string_view in) {
        float mag = 0, error = 0, ra = 0, de = 0;
        double mjd = 0;
        const bool complete = skipWord(in) && platform::scanFloat(in, mag) && platform::scanFloat(in, error) &&
                              platform::scanFloat(in, ra) && platform::scanFloat(in, de) &&
                              platform::scanDouble(in, mjd);
        if (!complete) {
            // The time is the last field: a faulty row never gave it, so it is not stored.
            out.stopped = !onFaultyRow(line);
            return !out.stopped;
        }
        out.anyRow = true;
        // The last error, RA and Dec are those of the last complete row, including rows beyond the
        // capacity.
        out.lastError = error;
        out.lastRA = ra;
        out.lastDE = de;
        SurveyPoint p;
        p.jd = mjd + 2400000.5;
        p.mag = mag;
        p.error = error;
        out.add(p, capacity);
        return true;
    });
    if (!out.stopped && out.rowsLeftOver > 0) out.notices.push_back(PointLimitNotice(out.rowsLeftOver));
    return out;
}

SwaspRead ParseSwaspText(std::string_view text, int capacity, const FaultyRowHandler& onFaultyRow) {
    SwaspRead out;
    forEachCommaRow(text, [&](std::string_view line, std::string_view in) {
        SurveyPoint p;
        int fields = 0;
        // Fields count only in order: each scan runs only when all earlier ones succeeded.
        if (platform::scanDouble(in, p.jd)) ++fields;
        if (fields == 1 && platform::scanInt(in, p.camera)) ++fields;
        if (fields == 2 && platform::scanFloat(in, p.mag)) ++fields;
        if (fields == 3 && platform::scanFloat(in, p.error)) ++fields;
        if (fields < 4) {
            if (!onFaultyRow(line)) {
                out.stopped = true;
                return false;
            }
            // A row with its JD, camera and magnitude but no error goes to the handler. If reading
            // goes on, the row is kept with error 0.
            if (fields < 3) return true; // without its time and magnitude the row gives no point
            p.error = 0;
        }
        out.add(p, capacity);
        return true;
    });
    if (!out.stopped && out.rowsLeftOver > 0) out.notices.push_back(PointLimitNotice(out.rowsLeftOver));
    return out;
}

// ---- Kepler ----

namespace {

// "\KEY = value": the value behind the "=".
bool keywordValue(std::string_view line, std::string_view& value) {
    // The value starts right behind the "=", with its leading blanks left for the number scanners.
    std::string_view in = line;
    if (!skipWord(in)) return false;
    skipSpace(in);
    if (!expect(in, '=')) return false;
    value = in;
    return true;
}

// The key must be followed by the end of the line, white space or "=", so "\RA_OBJ" does not match
// "\RA_OBJX".
bool keywordIs(std::string_view line, std::string_view key) {
    if (line.substr(0, key.size()) != key) return false;
    return line.size() == key.size() || isSpace(line[key.size()]) || line[key.size()] == '=';
}

} // namespace

KeplerRead ParseKeplerText(std::string_view text, int capacity) {
    KeplerRead out;
    LineCursor lines(text);
    std::string_view line;
    // The keywords stand in front of the data; a table without its time reference gives no point.
    struct Row {
        double time;
        double flux;
    };
    std::vector<Row> rows;
    while (lines.next(line)) {
        if (line.empty()) continue;
        if (line[0] == '\\') {
            // A keyword line containing "null" anywhere is skipped, so that field keeps its
            // earlier value.
            if (contains(line, "null")) continue;
            std::string_view value;
            if (!keywordValue(line, value)) continue;
            if (keywordIs(line, "\\RA_OBJ")) {
                // Once a value was read, found stays true, even if a later repeat of the keyword
                // cannot be read.
                out.raFound = platform::scanFloat(value, out.ra) || out.raFound;
            } else if (keywordIs(line, "\\DEC_OBJ")) {
                out.deFound = platform::scanFloat(value, out.de) || out.deFound;
            } else if (keywordIs(line, "\\BJDREFI")) {
                out.hasRefI = platform::scanDouble(value, out.refI) || out.hasRefI;
            } else if (keywordIs(line, "\\BJDREFF")) {
                platform::scanDouble(value, out.refF);
            } else if (keywordIs(line, "\\EXPOSURE")) {
                std::string_view word;
                if (scanWord(value, word)) out.exposure = shortened(word, 99);
            } else if (keywordIs(line, "\\GMAG")) {
                platform::scanFloat(value, out.gmag);
            } else if (keywordIs(line, "\\RMAG")) {
                platform::scanFloat(value, out.rmag);
            }
            continue;
        }
        // Data rows begin with a blank; any other line is ignored.
        if (line[0] != ' ') continue;
        std::string_view in = line;
        double time = 0, flux = 0, second = 0;
        // Columns: time, a second number, a word (skipped), flux.
        if (!platform::scanDouble(in, time) || !platform::scanDouble(in, second) || !skipWord(in) ||
            !platform::scanDouble(in, flux))
            continue;
        // log10 needs a positive flux; a NaN flux fails !(flux > 0) as well.
        if (!(flux > 0) || !std::isfinite(flux) || !std::isfinite(time)) continue;
        if (static_cast<int>(rows.size()) < capacity)
            rows.push_back({time, flux});
        else
            ++out.rowsLeftOver;
    }
    // Without BJDREFI no row can be placed in time, so no points are returned and the left-over
    // count is cleared, which gives no notice.
    if (!out.hasRefI) {
        out.rowsLeftOver = 0;
        return out;
    }
    out.points.reserve(rows.size());
    for (const Row& row : rows) {
        SurveyPoint p;
        p.jd = row.time + out.refI + out.refF;
        // For example, flux 10000 gives −2.5 · 4 + 25.3 = 15.3.
        p.mag = static_cast<float>(-2.5 * std::log10(row.flux) + 25.3);
        out.points.push_back(p);
    }
    if (out.rowsLeftOver > 0) out.notices.push_back(PointLimitNotice(out.rowsLeftOver));
    return out;
}

std::string KeplerIdOf(std::string_view fileName) {
    const std::size_t at = fileName.find("kplr");
    if (at == npos) return {};
    // At most 13 characters from "kplr" on; fewer when the name ends before.
    return std::string(fileName.substr(at, 13));
}

// Lines containing "fits" are left out, single quotes become blanks, and every kept line, the last
// one too, ends in CRLF.
std::string KeplerWgetList(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    LineCursor lines(text);
    std::string_view line;
    while (lines.next(line)) {
        if (contains(line, "fits")) continue;
        for (char c : line) out += c == '\'' ? ' ' : c;
        out += "\r\n";
    }
    return out;
}

// ---- NSVS, OGLE, KWS, TAROT, LINEAR ----

namespace {

// The row of a KWS file with its date and time separators blanked: the first two "-" from the eleventh
// character on and the first two ":".
std::string_view kwsBlanked(std::string_view line, std::string& buffer) {
    buffer.assign(line);
    int dashes = 0, colons = 0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // A '-' within the first ten characters is kept, so it still reads as a sign. "2012-05-12
        // 03:04:05" becomes "2012 05 12 03 04 05".
        if (buffer[i] == '-' && i >= 10 && dashes < 2) {
            buffer[i] = ' ';
            ++dashes;
        } else if (buffer[i] == ':' && colons < 2) {
            buffer[i] = ' ';
            ++colons;
        }
    }
    return buffer;
}

// A KWS row: 11 fields, the band in the last. Gives the point when the band is the one asked for.
bool readKwsRow(std::string_view in, char band, SurveyPoint& p) {
    float ra = 0, de = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::string_view bandWord;
    if (!platform::scanFloat(in, ra) || !platform::scanFloat(in, de) || !platform::scanInt(in, year) ||
        !scanIntWidth(in, 2, month) || !scanIntWidth(in, 2, day) || !scanIntWidth(in, 2, hour) ||
        !scanIntWidth(in, 2, minute) || !scanIntWidth(in, 2, second) || !platform::scanFloat(in, p.mag) ||
        !platform::scanFloat(in, p.error) || !scanWord(in, bandWord))
        return false;
    // Only the band's first character is compared, so 'I' matches a band written "Ic".
    if (bandWord[0] != band) return false;
    p.jd = DateToJD(year, month, day, hour, minute, second);
    return true;
}

} // namespace

const char* SurveyTextFaultCaption(SurveyTextKind kind) {
    switch (kind) {
        case SurveyTextKind::Nsvs: return "NSVS: Fehler in Zeile";
        case SurveyTextKind::Ogle: return "OLGE: Fehler in Zeile";
        case SurveyTextKind::Tarot: return "TAROT: Fehler in Zeile";
        case SurveyTextKind::Linear: return "LINEAR: Fehler in Zeile";
        case SurveyTextKind::KwsV:
        // The KWS kinds have no caption, so their faulty rows never produce a notice.
        case SurveyTextKind::KwsIc: return nullptr;
    }
    return nullptr;
}

SurveyTextRead ParseSurveyText(std::string_view text, SurveyTextKind kind, int capacity) {
    SurveyTextRead out;
    LineCursor lines(text);
    std::string_view line;
    std::string buffer;
    while (lines.next(line)) {
        if (IsBlankLine(line)) continue;
        SurveyPoint p;
        if (kind == SurveyTextKind::KwsV || kind == SurveyTextKind::KwsIc) {
            if (!readKwsRow(kwsBlanked(line, buffer), kind == SurveyTextKind::KwsV ? 'V' : 'I', p)) continue;
            out.anyRow = true;
            out.lastError = p.error;
            out.add(p, capacity);
            continue;
        }
        std::string_view in = line;
        int words = 0; // the leading words of a LINEAR row
        // A LINEAR row begins with three words that are skipped; a row with fewer cannot be
        // complete.
        if (kind == SurveyTextKind::Linear)
            while (words < 3 && skipWord(in)) ++words;
        // A row is taken only when it gives exactly this many fields: LINEAR 3 words plus JD,
        // magnitude and error, NSVS those three plus a flag, others JD, magnitude and error.
        const int needed = kind == SurveyTextKind::Linear ? 6 : kind == SurveyTextKind::Nsvs ? 4 : 3;
        const double offset = kind == SurveyTextKind::Linear ? 2400000.5
                              : kind == SurveyTextKind::Nsvs ? 2450000.5
                              : kind == SurveyTextKind::Ogle ? 2450000
                                                             : 0;
        int fields = words;
        int flag = 0;
        // Each ++fields gives at least 1, so it never breaks the && chain; it only counts how far
        // the scan got.
        if ((kind != SurveyTextKind::Linear || words == 3) && platform::scanDouble(in, p.jd) && ++fields &&
            platform::scanFloat(in, p.mag) && ++fields && platform::scanFloat(in, p.error) && ++fields &&
            (kind == SurveyTextKind::Nsvs || kind == SurveyTextKind::Ogle) && platform::scanInt(in, flag))
            ++fields;
        if (fields != needed) {
            // Every faulty row is counted, but only the first one's text (at most 800 characters)
            // is kept for the notice.
            if (out.faultyRows++ == 0) out.firstFaultyRow = platform::toUtf8(line.substr(0, 800));
            continue;
        }
        // Offsets to full JD: LINEAR 2400000.5, NSVS 2450000.5, OGLE 2450000, TAROT 0. An NSVS
        // time of 1234.5 becomes 2451235.0.
        p.jd += offset;
        out.anyRow = true;
        out.lastError = p.error;
        out.add(p, capacity);
    }
    if (const char* caption = SurveyTextFaultCaption(kind); caption && out.faultyRows > 0)
        out.notices.push_back(
            {platform::format("%s\n\n(%d fehlerhafte Zeilen übergangen)", out.firstFaultyRow.c_str(), out.faultyRows),
             caption});
    if (out.rowsLeftOver > 0) out.notices.push_back(PointLimitNotice(out.rowsLeftOver));
    return out;
}

// ---- MACHO ----

std::optional<MachoLine> ParseMachoLine(std::string_view in) {
    // The line begins with ';'. Then come field, tile, star, the MJD, an integer, one character,
    // exposure, airmass, r and its error, ten integers, a real, two integers, then b and its
    // error. Every field but the last needs a ';' behind it, and any failure gives no line.
    MachoLine m;
    int ignoredInt = 0;
    float ignoredFloat = 0;
    const auto integer = [&](int& out) { return platform::scanInt(in, out) && expect(in, ';'); };
    const auto real = [&](float& out) { return platform::scanFloat(in, out) && expect(in, ';'); };
    if (!expect(in, ';') || !integer(m.field) || !integer(m.tile) || !integer(m.star)) return std::nullopt;
    if (!platform::scanDouble(in, m.mjd) || !expect(in, ';') || !integer(ignoredInt)) return std::nullopt;
    // "%c": one character, whatever it is.
    if (in.empty()) return std::nullopt;
    in.remove_prefix(1);
    if (!expect(in, ';') || !integer(m.exposure) || !real(m.airmass) || !real(m.r) || !real(m.rError))
        return std::nullopt;
    for (int field = 11; field <= 20; ++field)
        if (!integer(ignoredInt)) return std::nullopt;
    if (!real(ignoredFloat) || !integer(ignoredInt) || !integer(ignoredInt)) return std::nullopt;
    if (!real(m.b)) return std::nullopt;
    // The last field needs no ";" behind it.
    if (!platform::scanFloat(in, m.bError)) return std::nullopt;
    return m;
}

// Reads only the leading ";field;tile;star" and returns the star number.
std::optional<int> MachoStarOf(std::string_view in) {
    int field = 0, tile = 0, star = 0;
    if (!expect(in, ';') || !platform::scanInt(in, field) || !expect(in, ';') || !platform::scanInt(in, tile) ||
        !expect(in, ';') || !platform::scanInt(in, star))
        return std::nullopt;
    return star;
}

float MachoRedMagnitude(const MachoLine& m) {
    const double colour = static_cast<double>(m.b) - m.r;
    // With r −9, b −8.5, airmass 1 and exposure 100: colour 0.5, (0.022 − 0.2) · 0.5 = −0.089, 2.5
    // · log10(100) = 5, giving 14.170.
    return static_cast<float>(m.r + 18.259 + (0.022 * m.airmass - 0.2) * colour + 2.5 * std::log10(m.exposure));
}

float MachoBlueMagnitude(const MachoLine& m) {
    const double colour = static_cast<double>(m.b) - m.r;
    return static_cast<float>(m.b + 17.972 + 0.022 * m.airmass * colour + 2.5 * std::log10(m.exposure));
}

// Usable when r lies strictly between −30 and 30 and both errors are below 2.
bool MachoLineUsable(const MachoLine& m) { return m.r > -30 && m.r < 30 && m.rError < 2 && m.bError < 2; }

MachoStatistics MachoStatisticsOf(const float* mag, int n) {
    MachoStatistics s;
    // With 10 points or fewer the statistics stay as the struct's defaults.
    if (n <= 10) return s;
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += mag[i];
    const double mean = sum / n;
    double spread = 0, steps = 0;
    for (int i = 0; i < n; ++i) spread += (mean - mag[i]) * (mean - mag[i]);
    for (int i = 1; i < n; ++i) steps += (static_cast<double>(mag[i]) - mag[i - 1]) * (mag[i] - mag[i - 1]);
    s.mean = static_cast<float>(mean);
    s.scatter = static_cast<float>(std::sqrt(spread / (n - 1)));
    // pointScatter comes from the squared differences of neighbouring points, so a slow variation
    // adds little to it but much to scatter, and quality rises. quality is 0 when pointScatter is
    // 0.
    s.pointScatter = static_cast<float>(std::sqrt(steps / 4 / (n - 1)));
    s.quality = s.pointScatter > 0 ? s.scatter / s.pointScatter : 0;
    return s;
}

bool MachoLooksVariable(int points, const MachoStatistics& s) {
    // Needs more than 50 points, and either a quality above 3 or a scatter above 0.6 mag.
    return points > 50 && (s.quality > 3 || s.scatter > 0.6f);
}

std::string DumpStarValues(std::string_view dumpText, std::string_view starName) {
    // The name reads as "field-tile-star", e.g. "5-123-456", which gives the key "5;123;456;".
    std::string_view in = starName;
    int field = 0, tile = 0, star = 0;
    if (!platform::scanInt(in, field) || !expect(in, '-') || !platform::scanInt(in, tile) || !expect(in, '-') ||
        !platform::scanInt(in, star))
        return "Error";
    const std::string key = platform::format("%i;%i;%i;", field, tile, star);
    LineCursor lines(dumpText);
    std::string_view line;
    std::string buffer;
    while (lines.next(line)) {
        if (line.substr(0, key.size()) != key) continue;
        buffer.assign(line);
        int semicolons = 0;
        // Only the first five ';' are blanked, so words 0 to 4 are the first five fields. For
        // "5;123;456;A;B;C" the result is "A & B", each part at most 19 characters.
        for (char& c : buffer)
            if (c == ';' && semicolons < 5) {
                c = ' ';
                ++semicolons;
            }
        std::string_view words = buffer;
        std::string_view word[5];
        for (auto& w : word)
            if (!scanWord(words, w)) return "Error";
        return shortened(word[3], 19) + " & " + shortened(word[4], 19);
    }
    // "Error" also when no line begins with the key, or when the name cannot be read.
    return "Error";
}

} // namespace orvane
