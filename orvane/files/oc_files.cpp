#include "orvane/files/oc_files.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "orvane/analysis/oc_diagram.h"
#include "orvane/analysis/time_conversion.h"
#include "platform/text.h"

namespace orvane {

namespace {

// The lines of a text, CR LF or LF, the last one without its end.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// The n-th blank-separated word (from 0) as a finite number.
bool NumberAt(std::string_view line, std::size_t n, double& out) {
    const std::vector<std::string_view> words = BlankTokens(line, n + 1);
    if (words.size() <= n) return false;
    return ParseFiniteDouble(words[n], out);
}

// The number a line starts with, read as far as it goes as a %lf read takes it: a spreadsheet export's
// "2455123.4567;Min" (decimal commas made points) or "2455123.4567.Min" (a comma-separated one) gives its time.
bool LeadingNumber(std::string_view line, double& out) {
    double value = 0;
    if (!platform::scanDouble(line, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// A new list starts without the Blazhko term of the list before: the term belongs to that list's star, and the
// view shows it only while its search is up. Its period and phase stay as the next search's start.
void DropBlazhkoTerm(LightCurveModel& m) { m.m_dBlazhkoAmp = 0; }

} // namespace

ResultNotice OCLimitNotice(int timesLeft) {
    return {platform::format("Mehr als %d Zeiten: %d weitere wurden nicht gelesen", kMaxOCEntries, timesLeft),
            "Warnung:"};
}

OCColumnParse ParseOCColumnFile(std::string_view text, ReaderDialogue& dialogue, int room) {
    OCColumnParse parse;
    parse.miniMax = Contains(text, "BAVMiniMax");
    char delimiter = 0;
    if (parse.miniMax) {
        const std::size_t at = text.find("DELIM=");
        if (at != std::string_view::npos && at + 6 < text.size()) delimiter = text[at + 6];
        parse.timeBase = kOCTimeMiniMax;
    }
    if (Contains(text, "gjd")) parse.timeBase = kOCTimeGeocentric;
    if (Contains(text, "hjd")) parse.timeBase = kOCTimeHeliocentric;

    if (const std::size_t at = text.find("RA_DE="); at != std::string_view::npos) {
        parse.coordinates = true;
        std::string_view in = text.substr(at + 6);
        if (!(platform::scanInt(in, parse.raHours) && platform::scanFloat(in, parse.raMinutes) &&
              platform::scanFloat(in, parse.deDegrees)) ||
            !std::isfinite(parse.raMinutes) || !std::isfinite(parse.deDegrees)) {
            parse.raHours = 0;
            parse.raMinutes = parse.deDegrees = 0;
            dialogue.tell("RA_DE fehlerhaft", "RA und DE sind ungültig (=0 gesetzt)");
        }
    }
    if (parse.timeBase == kOCTimeUnknown) {
        if (dialogue.question("Soll HJD gesetzt werden? (LkDB?)", "gjd oder hjd nicht gefunden!!",
                              platform::Buttons::YesNo) != platform::IDYES) {
            parse.refused = true;
            return parse;
        }
        parse.timeBase = kOCTimeHeliocentric;
    }

    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t i = 1; i < lines.size(); ++i) { // the first line is skipped
        std::string line(lines[i]);
        double time = 0;
        if (parse.miniMax) {
            if (!line.empty() && line[0] == '#') continue;
            if (delimiter) std::replace(line.begin(), line.end(), delimiter, ' ');
            if (!NumberAt(line, 4, time)) continue;
        } else {
            std::replace(line.begin(), line.end(), ',', '.');
            if (!LeadingNumber(line, time)) continue;
        }
        if (!(time > 1000)) continue;
        if (static_cast<int>(parse.times.size()) >= room) {
            ++parse.timesLeft;
            continue;
        }
        parse.times.push_back(time);
    }
    if (parse.timesLeft > 0) {
        const ResultNotice notice = OCLimitNotice(parse.timesLeft);
        dialogue.tell(notice.text, notice.caption);
    }
    return parse;
}

bool TakeOCColumnTimes(LightCurveModel& m, const OCColumnParse& parse) {
    int raHours = m.m_nRAh;
    float raMinutes = m.m_fRAmin, deDegrees = m.m_fDEdeg;
    if (parse.coordinates) {
        raHours = parse.raHours;
        raMinutes = parse.raMinutes;
        deDegrees = parse.deDegrees;
    }
    const bool geocentric = parse.timeBase == kOCTimeGeocentric;
    if (geocentric && raHours == 0 && raMinutes == 0 && deDegrees == 0) return false;

    // (heliocentric time, time as read) in time order.
    std::vector<std::pair<double, double>> entries;
    const double ra = 15.0 * raHours + 15.0 * raMinutes / 60.0;
    for (double t : parse.times) {
        double hjd = t;
        if (geocentric) {
            // A reduced time gets 2400000 as a reduced heliocentric one does: one list holds full JDs only.
            const double full = t < 2400000 ? t + 2400000 : t;
            hjd = full + HeliocentricCorrection(full - 2400000, ra, deDegrees);
        } else if ((parse.timeBase == kOCTimeHeliocentric || parse.timeBase == kOCTimeMiniMax) && t < 2400000) {
            // A MiniMax report holds HJD - 2400000.
            hjd = t + 2400000;
        }
        if (std::isfinite(hjd)) entries.emplace_back(hjd, t); // far outside the calendar no correction exists
    }
    std::sort(entries.begin(), entries.end());

    if (parse.coordinates) {
        m.m_nRAh = raHours;
        m.m_fRAmin = raMinutes;
        m.m_fDEdeg = deDegrees;
    }
    const int count = std::min(static_cast<int>(entries.size()), kMaxOCEntries);
    for (int i = 0; i < count; ++i) {
        m.m_dOCJD[i] = entries[i].first;
        m.m_bOCOutsideWindow[i] = 0;
        m.m_dOCJDGeo[i] = geocentric ? entries[i].second : 0;
        m.m_szOCType[i][0] = '\0';
        m.m_szOCType2[i][0] = '\0';
    }
    m.m_nOCCount = count;
    DropBlazhkoTerm(m);
    if (count > 0) {
        m.m_dJDmin = m.m_dOCJD[0];
        m.m_dJDmax = m.m_dOCJD[count - 1];
    }
    m.m_dOCJDFrom = m.m_dEpoch = m.m_dJDmin;
    m.m_dOCJDTo = m.m_dJDmax;
    m.m_nOCTimeBase = kOCTimeHeliocentric;
    return true;
}

} // namespace orvane

namespace orvane {

OCStarName SplitOCStarName(std::string_view name) {
    OCStarName star;
    star.constellation = std::string(name.substr(0, 3));
    if (name.size() > 4) {
        std::string_view designation = name.substr(4);
        while (!designation.empty() && (designation.back() == ' ' || designation.back() == '\t'))
            designation.remove_suffix(1);
        star.designation = std::string(designation);
    }
    return star;
}

bool IsTimingAbove(double time, double floor) { return time > floor && std::isfinite(time); }

std::vector<OCEntry> OwnOCTimings(const LightCurveModel& m) {
    std::vector<OCEntry> own;
    // A timing of another star is none of this star's list; one whose star was never noted counts as this star's.
    if (!m.m_strTimingStar.empty() &&
        !platform::equalsNoCase(platform::trim(m.m_strTimingStar), platform::trim(m.m_strStarName)))
        return own;
    if (m.m_nExtremaMax > 0 && IsTimingAbove(m.m_dJDMaximumHel, 2100000)) own.push_back({m.m_dJDMaximumHel, "max", ""});
    if ((m.m_nExtremaMin == 1 || m.m_nExtremaMin == 2) && IsTimingAbove(m.m_dJDMinimumHel, 2100000))
        own.push_back({m.m_dJDMinimumHel, "min", ""});
    return own;
}

int StoreOCEntries(LightCurveModel& m, int first, const std::vector<OCEntry>& entries) {
    first = std::clamp(first, 0, kMaxOCEntries);
    const int count = std::min(static_cast<int>(entries.size()), kMaxOCEntries - first);
    for (int i = 0; i < count; ++i) {
        const int at = first + i;
        m.m_dOCJD[at] = entries[i].time;
        m.m_bOCOutsideWindow[at] = 0;
        m.m_dOCJDGeo[at] = 0;
        platform::copyText(m.m_szOCType[at], sizeof m.m_szOCType[at], entries[i].type);
        platform::copyText(m.m_szOCType2[at], sizeof m.m_szOCType2[at], entries[i].observer);
    }
    m.m_nOCCount = first + count;
    if (first == 0) DropBlazhkoTerm(m);

    // The window spans the whole list again, so entries an earlier window switched off are inside it; entries
    // the user deleted stay deleted.
    SpanWholeOCList(m);
    return static_cast<int>(entries.size()) - count;
}

double FullJDEpoch(double epoch) { return epoch > 1000 && epoch < 2400000 ? epoch + 2400000 : epoch; }

void SetOCElementSteps(LightCurveModel& m) {
    if (!(m.m_dPeriod > 0 && std::isfinite(m.m_dPeriod))) return;
    const double span = m.m_dJDmax - m.m_dJDmin;
    if (span > 0 && std::isfinite(span)) m.m_fPeriodDelta = static_cast<float>(0.1 * m.m_dPeriod / span);
    m.m_fEpochDelta = static_cast<float>(0.01 * m.m_dPeriod);
}

} // namespace orvane
