/*
 * Reads a star's timing entries from "|"-separated collection lines or from blank-separated column
 * files whose columns the user names. ParseTomFile gives each column-file line a leading blank and
 * turns its tabs into blanks. It keeps the lines whose first 40 characters hold both the
 * constellation and the designation framed by separator and blank. SplitFields cuts a kept line
 * into fields, and the JD, type and observer fields become OCEntry records. TomColumnLayout builds
 * the column layout from the user's answer.
 */
#include "orvane/files/tom_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text.h"

namespace orvane {

namespace {

// Characters at the start of a line in which the star's name must stand.
constexpr std::size_t kNameZone = 40;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first kTomFields fields of a line: at every "|", or at every run of blanks and tabs (the line already
// starts with one, so field 0 is empty).
std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Only the first kTomFields fields are cut; anything behind the eighteenth is never looked at.
    while (static_cast<int>(fields.size()) < kTomFields) {
        if (separator == '|') {
            const std::size_t end = line.find('|', start);
            fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            // Without a further "|" the last field runs to the line's end and the split ends
            // there.
            if (end == std::string_view::npos) break;
            start = end + 1;
        } else {
            std::size_t end = start;
            while (end < line.size() && !IsBlank(line[end])) ++end;
            fields.push_back(line.substr(start, end - start));
            while (end < line.size() && IsBlank(line[end])) ++end;
            // Trailing blanks end the split without an empty last field: " 2450000.5  Min " gives
            // "", "2450000.5" and "Min".
            if (end >= line.size()) break;
            start = end;
        }
    }
    return fields;
}

std::string_view FieldOrEmpty(const std::vector<std::string_view>& fields, int n) {
    return n >= 0 && n < static_cast<int>(fields.size()) ? fields[n] : std::string_view{};
}

} // namespace

bool IsTomCollectionPath(std::string_view path) {
    return path.find("\\TOM\\") != std::string_view::npos || path.find("/TOM/") != std::string_view::npos;
}

std::optional<TomLayout> TomColumnLayout(std::string_view answer) {
    TomLayout layout;
    layout.separator = ' ';
    // Both numbers must be read and lie within 0 .. 17; the observer field keeps its default 15.
    if (!platform::scanInt(answer, layout.jdField) || !platform::scanInt(answer, layout.typeField)) return std::nullopt;
    const auto inside = [](int field) { return field >= 0 && field < kTomFields; };
    if (!inside(layout.jdField) || !inside(layout.typeField)) return std::nullopt;
    return layout;
}

OCListParse ParseTomFile(std::string_view text, const OCStarName& star, const TomLayout& layout, int room) {
    OCListParse parse;
    if (!star.usable()) return parse;
    const bool columns = layout.separator != '|';
    // For designation "RZ" the pattern is " RZ " in column files and "|RZ " in the collection; the
    // trailing blank keeps "RZ" from matching "RZA".
    const std::string name = (columns ? " " : "|") + star.designation + " ";
    std::string line;
    for (std::string_view raw : platform::splitLines(text)) {
        if (columns) {
            // The leading blank lets a name standing in the first column match the pattern and
            // makes field 0 empty.
            line.assign(1, ' ');
            line.append(raw);
            std::replace(line.begin(), line.end(), '\t', ' ');
        } else {
            line.assign(raw);
        }
        const std::string_view zone = std::string_view(line).substr(0, kNameZone);
        if (zone.find(star.constellation) == std::string_view::npos || zone.find(name) == std::string_view::npos)
            continue;

        const std::vector<std::string_view> fields = SplitFields(line, layout.separator);
        std::string_view jdText = FieldOrEmpty(fields, layout.jdField);
        double time = 0;
        if (!platform::scanDouble(jdText, time) || !std::isfinite(time) || !(time > 0)) continue;
        // A shortened JD such as 50123.4 becomes 2450123.4.
        if (time < 2400000) time += 2400000;
        // Once `room` entries are stored, further valid times are only counted.
        if (static_cast<int>(parse.entries.size()) >= room) {
            ++parse.timesLeft;
            continue;
        }
        OCEntry entry;
        entry.time = time;
        const std::string type = platform::trim(FieldOrEmpty(fields, layout.typeField));
        // A type longer than kOCTypeLength is not stored as the label.
        if (type.size() <= kOCTypeLength) entry.type = type;
        entry.observer = platform::trim(FieldOrEmpty(fields, layout.observerField)).substr(0, kOCObserverLength);
        parse.entries.push_back(std::move(entry));
    }
    return parse;
}

} // namespace orvane
