/*
 * Splits the text at each LF and strips the CR that must come before it, then walks the lines. A
 * '#' line registers a parameter name and checks DATE; every other line is split at commas and
 * checked field by field. The required parameters are looked up only after the last line, so their
 * order and position are not checked. An empty result means no problem was found; each problem is
 * one readable string, and record problems end with the record's text.
 */
#pragma once

// A check of an AAVSO Extended file by the published rules: the parameter lines (TYPE, OBSCODE, SOFTWARE, DELIM,
// DATE, OBSTYPE), then records of 15 non-empty fields with the allowed filter codes, TRANS and MTYPE values,
// numbers where numbers belong, "na" CMAG for an ensemble and the field widths. Returns the problems found.

#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<std::string> AavsoExtendedProblems(const std::string& file) {
    std::vector<std::string> problems;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The text after the last LF is kept as a final line and is not checked for CR, so the last
    // line may end without CR LF.
    while (start <= file.size()) {
        const std::size_t end = file.find('\n', start);
        std::string line = file.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end != std::string::npos) {
            if (line.empty() || line.back() != '\r')
                problems.push_back("line without CR LF: " + line);
            else
                line.pop_back();
        }
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    auto upper = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    std::set<std::string> params;
    if (lines.empty() || upper(lines[0]) != "#TYPE=EXTENDED") problems.push_back("first line is not #TYPE=EXTENDED");
    auto number = [](const std::string& s) {
        char* end = nullptr;
        std::strtod(s.c_str(), &end);
        // strtod must consume the whole string: "11.25" and "1e3" pass, while "11.25 ", "na" and
        // the empty string fail.
        return !s.empty() && end == s.c_str() + s.size();
    };
    static const std::set<std::string> kFilters = {
        "U",  "B",  "V",   "R",   "I",   "J",   "H",     "K",     "TG", "TB", "TR", "CV", "CR", "SZ", "SU",  "SG",
        "SR", "SI", "STU", "STV", "STB", "STY", "STHBW", "STHBN", "MA", "MB", "MI", "ZS", "Y",  "HA", "HAC", "O"};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.empty()) {
            problems.push_back("empty line " + std::to_string(n));
            continue;
        }
        if (line[0] == '#') {
            const std::size_t eq = line.find('=');
            // The name is what lies between '#' and the first '=', upper-cased: "#obscode=XYZ"
            // registers OBSCODE, and a '#' line without '=' registers nothing.
            if (eq != std::string::npos) params.insert(upper(line.substr(1, eq - 1)));
            if (upper(line.substr(0, 6)) == "#DATE=" && upper(line.substr(6)) != "JD" && upper(line.substr(6)) != "HJD")
                problems.push_back("DATE is neither JD nor HJD");
            continue;
        }
        // Splits at every comma with no quoting and keeps spaces: 14 commas give the 15 fields,
        // and a comma inside NOTES adds a field.
        std::vector<std::string> f(1);
        for (char c : line) {
            if (c == ',')
                f.emplace_back();
            else
                f.back() += c;
        }
        const std::string at = " in record " + line;
        if (f.size() != 15) {
            problems.push_back("not 15 fields" + at);
            continue;
        }
        for (const auto& field : f)
            if (field.find_first_not_of(' ') == std::string::npos) problems.push_back("empty field" + at);
        if (f[0].size() > 30) problems.push_back("NAME too long" + at);
        if (!number(f[1])) problems.push_back("DATE" + at);
        if (!number(f[2])) problems.push_back("MAG" + at);
        if (f[3] != "na" && !number(f[3])) problems.push_back("MERR" + at);
        // Filter codes are matched as written, without upper-casing, unlike TRANS.
        if (!kFilters.count(f[4])) problems.push_back("FILT" + at);
        if (upper(f[5]) != "YES" && upper(f[5]) != "NO") problems.push_back("TRANS" + at);
        if (f[6] != "STD" && f[6] != "DIF") problems.push_back("MTYPE" + at);
        // Fields 7, 9 and 13 are CNAME, KNAME and CHART.
        if (f[7].size() > 20 || f[9].size() > 20 || f[13].size() > 20) problems.push_back("name width" + at);
        if (f[7] == "ENSEMBLE" && f[8] != "na") problems.push_back("ensemble CMAG" + at);
        if (f[10] != "na" && !number(f[10])) problems.push_back("KMAG" + at);
        if (f[11] != "na" && !number(f[11])) problems.push_back("AMASS" + at);
        if (f[14].size() > 100) problems.push_back("NOTES too long" + at);
    }
    for (const char* p : {"TYPE", "OBSCODE", "SOFTWARE", "DELIM", "DATE", "OBSTYPE"})
        if (!params.count(p)) problems.push_back(std::string("missing #") + p);
    return problems;
}

} // namespace testing_support
