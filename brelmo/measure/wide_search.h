#pragma once

// The wide search of the capture: a square around the variable's last position, narrowed so that every
// selected star measured relative to it stays away from the picture edges, and the bright peaks inside it.

#include <utility>
#include <vector>

#include "brelmo/measure/picture_match.h"
#include "brelmo/measure/plane.h"

namespace brelmo {

struct SearchSquare {
    int xmin = 0, xmax = -1, ymin = 0, ymax = -1; // both ends included; empty when min > max
};

// The square of half-width s around star 0 of `stars`, narrowed star by star so that star k, placed at its
// offset from star 0 with a ring of radius u, keeps 10 pixels from the edges of a naxis1 x naxis2 picture.
SearchSquare wideSearchSquare(const StarPoints& stars, int s, int u, int naxis1, int naxis2);

// The pixels of plane 0 inside the square (rows outer, columns inner) that exceed each of their eight
// neighbours and the pixels two to the left, right, up and down by more than 20. Pixels whose neighbours would
// lie outside the picture are skipped.
std::vector<std::pair<int, int>> widePeaks(const Picture& picture, const SearchSquare& square);

} // namespace brelmo
