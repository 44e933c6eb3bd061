#pragma once

// The star list files of a series capture: the master list before the first picture (the selected stars and
// the found stars with their distances to the first four selected stars) and one list per accepted picture
// (the selected stars with net counts and rough magnitudes, then the found stars).

#include <cstdint>
#include <string>
#include <vector>

namespace brelmo {

struct ListedSelStar {
    int x = 0, y = 0;
    double net = 0;
    int match = -1; // the found star it was assigned to
    std::string name;
    float mag[3] = {33.333f, 33.333f, 33.333f};
};

struct ListedFoundStar {
    int x = 0, y = 0;
    std::int64_t brightness = 0;
    int selId = -100;       // the selected star matched to it; -100 none
    float distance[4] = {}; // to the first four selected stars
};

// Rough magnitude against selected star 2 (the first comparison star): -2.5 log10(flux / its net) + its
// first magnitude; 99.99 when either flux is not positive or there is no star 2.
double RoughMagnitude(double flux, const std::vector<ListedSelStar>& selected);

// "<path>.txt" content, written after an accepted picture.
std::string ComposeStarList(const std::vector<ListedSelStar>& selected, const std::vector<ListedFoundStar>& found);
// "<path>_master.txt" content, written before the first picture.
std::string ComposeMasterStarList(const std::vector<ListedSelStar>& selected,
                                  const std::vector<ListedFoundStar>& found);

} // namespace brelmo
