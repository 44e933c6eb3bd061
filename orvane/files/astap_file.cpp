// Reading ASTAP photometry files into the light-curve model.

#include "orvane/files/astap_file.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

// Every line after the title that holds more than blanks becomes a row, faulty ones included, so a
// caller can report each bad line by its number and text; an empty text gives an empty title, no
// heliocentric flag and no rows.
AstapParse ParseAstap(std::string_view text) {
    AstapParse out;
    const std::vector<std::string_view> lines = platform::splitLines(text);
    if (!lines.empty()) out.line1 = std::string(lines[0]);
    out.heliocentric = out.line1.find("HJD") != std::string::npos;
    std::vector<std::string_view> fields;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (TrimField(line).empty()) continue;
        std::string decimal(line);
        // Decimal commas become points before the split; ";" is the only separator, so "2459000,5"
        // reads as 2459000.5.
        std::replace(decimal.begin(), decimal.end(), ',', '.');
        fields.clear();
        std::string_view rest = decimal;
        // A line "a;b;" gives the fields "a", "b" and a final empty one.
        for (std::size_t at; (at = rest.find(';')) != std::string_view::npos; rest.remove_prefix(at + 1))
            fields.push_back(rest.substr(0, at));
        fields.push_back(rest);
        // A field beyond the line's end reads as empty text, which fails to parse and so marks the
        // row faulty.
        const auto field = [&](std::size_t index) {
            return index < fields.size() ? fields[index] : std::string_view();
        };

        AstapRow row;
        row.line = std::string(line);
        row.lineNumber = static_cast<int>(i) + 1;
        const bool jdRead = ParseFiniteDouble(field(11), row.jd);
        const bool magRead = ParseFiniteFloat(field(12), row.mag);
        // An empty check-star field is no check magnitude, which a magnitude of 0 would pass for.
        if (!ParseFiniteFloat(field(14), row.check)) row.check = kNoChannelMagnitude;
        // The blank-line check above leaves at least one character in the line, so line[0] exists.
        row.faulty = !jdRead || row.jd < 55000 || !magRead || row.mag == 0 || line[0] == '#';
        if (!jdRead) row.jd = 0;
        // Filter and binning are overwritten on every row, so the last non-blank line decides
        // them; the binning keeps a trailing blank.
        out.filter = std::string(TrimField(field(8)));
        out.binning = std::string(TrimField(field(3))) + " ";
        out.rows.push_back(std::move(row));
    }
    return out;
}

// After the fourth character the name part ends at the next "_", else the next blank, else the
// next ".", else the end: "CYG_V1500.csv" finds no "_" or blank after position 4, stops at the "."
// and gives part2 "V1500".
AstapStarName AstapStarNameOf(const std::string& path) {
    const std::string name = platform::fileNameOf(path);
    AstapStarName n;
    if (name.size() > 4 && (name[3] == '_' || name[3] == ' ')) {
        std::size_t end = name.find('_', 4);
        if (end == std::string::npos) end = name.find(' ', 4);
        if (end == std::string::npos) end = name.find('.', 4);
        if (end == std::string::npos) end = name.size();
        n.part1 = name.substr(0, 3);
        n.part2 = name.substr(4, end - 4);
        n.name = n.part1 + " " + n.part2;
    } else {
        n.part1 = "STB";
        n.part2 = "SternName";
        n.name = "STB Stername";
    }
    return n;
}

} // namespace orvane
