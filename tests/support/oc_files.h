#pragma once

// Lines of the O-C collections in their published layouts, and the catalogue the readers look the star up in.

#include <string>

namespace testing_support {

// A line of the BAV extremum collection: 18 fields separated by "|", the constellation in field 1, the
// designation (followed by a blank) in field 2, the type in field 3, the time in field 5, the observer in 15.
inline std::string TomLine(const std::string& constellation, const std::string& designation, const std::string& type,
                           const std::string& time, const std::string& observer) {
    std::string line = "  17|" + constellation + "|" + designation + " |" + type + "|E|" + time;
    for (int field = 6; field < 15; ++field) line += "|x";
    return line + "|" + observer + "|ccd|";
}

// The program folder's GCVS catalogue with one star, as the O-C readers look their star up in it: number
// 100001, the designation, "CYG", period and reduced epoch at their columns.
inline std::string GcvsCatalogue(const std::string& designation, const std::string& period) {
    std::string line(120, ' ');
    const auto put = [&line](std::size_t at, const std::string& text) { line.replace(at, text.size(), text); };
    put(0, "0100001");
    put(8, designation);
    put(14, "CYG");
    put(41, "EA/DM");
    put(91, "42852.9301");
    put(111, period);
    return "GCVS export\n" + line + "\n";
}

} // namespace testing_support
