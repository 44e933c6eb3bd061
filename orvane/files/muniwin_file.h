#pragma once

// Light-curve files of MUNIWIN: line 1 the column titles, line 2 the time base, aperture and filter, then one
// line per picture with the JD and up to 17 numbers. A differential file (V-C, C-K1, ...) carries final
// magnitudes; an instrumental file the magnitudes of the variable, a comparison and up to five check stars.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/files/light_curve_import.h"

namespace orvane {

enum class MuniwinLayout { Unknown, Differential, Instrumental };

struct MuniwinHeader {
    MuniwinLayout layout = MuniwinLayout::Unknown;
    std::string line1, line2;
    int hjd = -1; // 0 geocentric, 1 heliocentric, -1 not named
    bool hasAperture = false;
    int aperture = 0;
    std::string filter = "na";
    int ck1Column = -1;      // column of "C-K1": the blanks in front of it
    int trailingColumns = 0; // HELCOR, AIRMASS, ALTITUDE: no star columns
};

MuniwinHeader ParseMuniwinHeader(std::string_view text);

struct MuniwinRows {
    std::vector<ImportedPoint> points;
    int stars = 0;             // instrumental: star columns the first point carries
    bool noComparison = false; // instrumental: the first point has no comparison star
    bool moreThanFive = false; // instrumental: every star column of the first point is filled
    int rowsLeft = 0;          // lines beyond the window's capacity
};

// The data lines behind the two header lines; `room` points fit into the window.
MuniwinRows ParseMuniwinRows(std::string_view text, const MuniwinHeader& header, int room);

// Why a file of this layout cannot be added to the loaded curve, whose kind the calculation mode and the V-C
// mark tell: V-C differences are final, instrumental magnitudes become fluxes for the calculation, and a result
// file's fluxes are counts. None when the kinds agree.
std::optional<ResultNotice> MuniwinKindNotice(bool differential, int computeMode, int diffMagnitudes);

struct MuniwinStarName {
    std::string name, part1, part2;
    bool unusual = false; // the 4th character is neither a blank nor "_"
};

// Star name and its two parts from the file name: CYG_V1500_night2.txt gives CYG_V1500, CYG and V1500.
MuniwinStarName MuniwinStarNameOf(const std::string& path);

} // namespace orvane
