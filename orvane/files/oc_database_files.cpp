/*
 * Reads timing lists in two text layouts into OCEntry lists, and decides which of the loaded
 * curve's own extrema to add. It also builds the paths of star files and picks file names that
 * match a star, and writes records for appending. Both parsers share Take: entries beyond `room`
 * are not stored but counted in timesLeft. LcdbAppendText writes only times that no line of the
 * file already holds when both are rounded to four decimals.
 */
#include "orvane/files/oc_database_files.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"

namespace orvane {

namespace {

// The leading number of a line (blanks before it skipped), when it is finite.
bool LeadingNumber(std::string_view line, double& out) { return platform::scanDouble(line, out) && std::isfinite(out); }

// The number after a key such as "PER=", when the line holds the key and a finite number follows.
std::optional<double> NumberAfter(std::string_view line, std::string_view key) {
    // Only the first occurrence of the key is used. When no finite number follows it, the result
    // is none, even if a later occurrence is followed by one.
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    double value = 0;
    if (!LeadingNumber(line.substr(at + key.size()), value)) return std::nullopt;
    return value;
}

// Appends the entry, or counts it when the list is full.
void Take(OCListParse& parse, int room, OCEntry entry) {
    if (static_cast<int>(parse.entries.size()) >= room)
        ++parse.timesLeft;
    else
        parse.entries.push_back(std::move(entry));
}

} // namespace

OCListParse ParseGeosFile(std::string_view text, int room) {
    OCListParse parse;
    const std::vector<std::string_view> lines = platform::splitLines(text);
    std::string line;
    // Every line goes through LeadingNumber, so a line whose first text is not a number is
    // skipped.
    for (std::size_t i = 1; i < lines.size(); ++i) { // the first line names the columns
        line.assign(lines[i]);
        // Quotes and semicolons become blanks so that a line such as "2455000.123";"x" starts with
        // a number that LeadingNumber can read after skipping blanks.
        std::replace_if(
            line.begin(), line.end(), [](char c) { return c == '"' || c == ';'; }, ' ');
        double time = 0;
        // Each time above 2400000 is taken as a maximum. Smaller numbers are skipped.
        if (LeadingNumber(line, time) && time > 2400000) Take(parse, room, {time, "max", ""});
    }
    return parse;
}

LcdbParse ParseLcdbFile(std::string_view text, int room) {
    LcdbParse parse;
    for (std::string_view line : platform::splitLines(text)) {
        // The first positive period other than exactly 1.0 is kept and later ones are ignored.
        // Likewise the first nonzero epoch is kept.
        if (const std::optional<double> period = NumberAfter(line, "PER=");
            !parse.period && period && *period > 0 && *period != 1.0)
            parse.period = period;
        if (const std::optional<double> epoch = NumberAfter(line, "EPO="); !parse.epoch && epoch && *epoch != 0)
            parse.epoch = epoch;
        double time = 0;
        // Lines without a leading number above 1000 add no timing.
        if (!LeadingNumber(line, time) || !(time > 1000)) continue;
        std::string type;
        // "_max_" is tested second, so a line holding both becomes "MAX". A line holding neither
        // keeps an empty type.
        if (line.find("_min_") != std::string_view::npos) type = "MIN";
        if (line.find("_max_") != std::string_view::npos) type = "MAX";
        Take(parse, room, {time, type, ""});
    }
    return parse;
}

std::vector<OCEntry> OwnLcdbTimings(const LightCurveModel& m, int listCount) {
    std::vector<OCEntry> own;
    const double maximum = ReportedMaximumHel(m), minimum = ReportedMinimumHel(m);
    // The maximum is added only to an empty list. The minimum is added while the list and what was
    // just added come to at most one entry. With listCount 0 both can be added, with 1 only the
    // minimum, with 2 neither.
    if (listCount == 0 && IsTimingAbove(maximum, 2400000)) own.push_back({maximum, "MAXp", ""});
    if (listCount + static_cast<int>(own.size()) <= 1 && IsTimingAbove(minimum, 2400000))
        own.push_back({minimum, "MINp", ""});
    return own;
}

double ReportedMaximumHel(const LightCurveModel& m) { return m.m_nExtremaMax > 0 ? m.m_dJDMaximumHel : 0; }

double ReportedMinimumHel(const LightCurveModel& m) {
    // Only a minimum count of 1 or 2 reports the time. Any other count, 0 included, gives 0.
    return m.m_nExtremaMin == 1 || m.m_nExtremaMin == 2 ? m.m_dJDMinimumHel : 0;
}

std::string LcdbFolder(const std::string& programDir) { return programDir + "MINIMA_LcDB/"; }

std::string LcdbFileOfStar(const std::string& programDir, const OCStarName& star) {
    return LcdbFolder(programDir) + star.constellation + star.designation + ".txt";
}

std::string LcdbFileOfNumber(const std::string& programDir, int number) {
    // The number is padded to six digits: 42 gives "000042.txt" in that folder.
    return LcdbFolder(programDir) + platform::format("%06i.txt", number);
}

std::vector<std::string> LcdbCandidates(const std::vector<std::string>& names, const OCStarName& star) {
    // A constellation starting with '?' matches any file name.
    const bool anyConstellation = !star.constellation.empty() && star.constellation[0] == '?';
    std::vector<std::string> found;
    for (const std::string& name : names) {
        // Both tests ignore case. The designation is looked for from the fourth character on, and
        // names shorter than three characters are dropped.
        if (!anyConstellation && platform::findNoCase(name, star.constellation) == std::string::npos) continue;
        if (name.size() < 3 ||
            platform::findNoCase(std::string_view(name).substr(3), star.designation) == std::string::npos)
            continue;
        found.push_back(name);
    }
    return found;
}

std::string StarNameOfLcdbFile(std::string_view fileName) {
    std::string name(fileName);
    if (name.size() >= 4 && platform::equalsNoCase(std::string_view(name).substr(name.size() - 4), ".txt"))
        name.resize(name.size() - 4);
    // "CYGV1500.txt" gives "CYG V1500". ".TXT" is cut the same way.
    if (name.size() > 3) name.insert(name.begin() + 3, ' ');
    return name;
}

std::string LcdbRecord(double time, std::string_view observer, std::string_view label) {
    // A tab-separated line: the time to four decimals, the fixed fields "4", "X" and "X", the
    // observer followed by " private", the label, and two empty fields.
    return platform::format("%.4f\t4\tX\tX\t%s private\t%s\t\t\n", time, std::string(observer).c_str(),
                            std::string(label).c_str());
}

std::string LcdbAppendText(std::string_view fileText, double minimumHel, double maximumHel, std::string_view observer) {
    // Times are compared as their four-decimal text, so 2459000.12341 counts as held when the file
    // has 2459000.1234. The whole file is scanned for each time.
    const auto held = [&](double time) {
        const std::string key = platform::format("%.4f", time);
        for (std::string_view line : platform::splitLines(fileText)) {
            double t = 0;
            if (LeadingNumber(line, t) && platform::format("%.4f", t) == key) return true;
        }
        return false;
    };
    std::string text;
    if (IsTimingAbove(minimumHel, 2400000) && !held(minimumHel)) text += LcdbRecord(minimumHel, observer, "MINp");
    if (IsTimingAbove(maximumHel, 2400000) && !held(maximumHel)) text += LcdbRecord(maximumHel, observer, "MAXp");
    // When the file does not end in a newline, one is put in front so that the first new record
    // starts its own line.
    if (!text.empty() && !fileText.empty() && fileText.back() != '\n') return '\n' + text;
    return text;
}

} // namespace orvane
