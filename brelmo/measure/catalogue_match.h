#pragma once

// Finds the found stars whose computed positions lie within a tolerance of a catalogue position, in right
// ascension (wrapped across 0 h) and in declination separately. The stars are sorted by declination once, so a
// line costs a binary search and the few stars of its declination band.

#include <vector>

#include "brelmo/measure/sky_position.h"

namespace brelmo {

class CatalogueMatcher {
public:
    // ra and dec of stars 0 .. count-1.
    CatalogueMatcher(const double* ra, const double* dec, int count, double tolerance);
    // Star numbers matching `at`, ascending.
    const std::vector<int>& matches(SkyPoint at);

private:
    const double* ra_;
    std::vector<double> sortedDec_;
    std::vector<int> order_;
    double tolerance_;
    std::vector<int> found_;
};

} // namespace brelmo
