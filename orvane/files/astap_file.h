#pragma once

// Photometry files of ASTAP: a title line naming HJD, then ";"-separated lines with decimal commas. Field 3 is
// the binning, 8 the filter, 11 the JD, 12 the variable's and 14 the check star's magnitude; they are final.

#include <string>
#include <string_view>
#include <vector>

#include "orvane/files/light_curve_import.h"

namespace orvane {

struct AstapRow {
    double jd = 0;
    float mag = 0;
    float check = kNoChannelMagnitude;
    bool faulty = false; // a JD below 55000, a magnitude of 0 or unreadable, or a line beginning with "#"
    std::string line;    // as read, for the message about a faulty line
    int lineNumber = 0;  // from 1, the title line counted
};

struct AstapParse {
    std::string line1;
    bool heliocentric = false; // "HJD" in line 1
    std::vector<AstapRow> rows;
    std::string filter, binning; // fields 8 and 3 of the last line
};

AstapParse ParseAstap(std::string_view text);

struct AstapStarName {
    std::string name, part1, part2;
};

// CYG_V1500.csv gives CYG V1500; a name whose 4th character is neither "_" nor a blank gives "STB Stername".
AstapStarName AstapStarNameOf(const std::string& path);

} // namespace orvane
