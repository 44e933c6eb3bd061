#pragma once

// The analysis file "_starlist.txt": the master list and the found stars of the current picture and, for short
// lists, the distance matrices that show where the triangle of three clicked master stars lies in the picture.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brelmo/measure/picture_match.h"

namespace brelmo {

struct StarlistAnalysis {
    std::string text;      // the file's text with \n line ends
    bool matrices = false; // the matrices were written
    std::vector<int> hits; // found stars of the triangles found, in ascending order
};

// sides: the reference triangle d01, d12, d20 of the clicked master stars; without it only the lists are
// written. Master stars are listed when 0 < x < naxis1.
StarlistAnalysis starlistAnalysis(const StarPoints& master, const std::int32_t* masterFlux, int naxis1,
                                  const StarPoints& found, const std::int32_t* foundFlux,
                                  const std::optional<std::array<int, 3>>& sides);

} // namespace brelmo
