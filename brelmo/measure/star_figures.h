#pragma once

// Finding a figure of selected stars (a triangle, a quadrangle, or up to six stars) among the found stars of a
// picture by the distances between them. The found stars are the first `count` entries of a star list; sides
// are distances truncated to integers.

#include <array>
#include <cstdint>
#include <vector>

#include "brelmo/measure/picture_match.h"

namespace brelmo {

// Truncated distances between the first n stars; 0 = pair not considered.
struct DistanceMatrix {
    int n = 0;
    std::vector<std::int32_t> cells;
    std::int32_t& at(int e, int f) { return cells[static_cast<std::size_t>(e) * n + f]; }
    std::int32_t at(int e, int f) const { return cells[static_cast<std::size_t>(e) * n + f]; }
};

// The distances that lie within `tolerance` of one of `sides` and not above `limit`; all others 0.
DistanceMatrix sideMatrix(const StarPoints& stars, int count, const std::vector<int>& sides, int tolerance, int limit);

// Clears, entry by entry in row order, a non-zero entry whose row holds fewer than `minEntries` non-zero entries,
// else one whose column does; the counts follow the clearing.
void pruneMatrix(DistanceMatrix& rr, int minEntries);

// Per star, the first 29 stars of its row (or column) with a non-zero entry.
std::vector<std::vector<int>> rowPartners(const DistanceMatrix& rr);
std::vector<std::vector<int>> columnPartners(const DistanceMatrix& rr);

// The triangle of selected stars 0, 1, 2 with sides a = d01, b = d02, c = d12, found by a vote over the pairs
// that fit a side (tolerance 3). Per selected star the found star with the most votes (the lowest number of
// equal ones), -1 when none got a vote.
std::array<int, 3> matchTriangle(const StarPoints& stars, int count, int a, int b, int c);

// The quadrangle of selected stars 0 to 3 with sides d01, d02, d03, d12, d13, d23 (tolerance 5). An edge votes
// only when more than one third star fits it. Winners as above.
std::array<int, 4> matchQuad(const StarPoints& stars, int count, const std::array<int, 6>& sides);

// Candidate figures of n = 3..6 stars: triangles of stars 0, 1, 2 within `tolerance` of their sides whose star 0
// passes the active-area test (area: left x, right x, bottom y, top y), then extended star by star within twice
// the tolerance. Stars of one candidate are distinct; later fits overwrite earlier ones; -1 = not found.
struct FigureCandidates {
    std::vector<std::array<int, 6>> figures; // at most 39
    int found4 = 0, found5 = 0, found6 = 0;  // fits of star 3, 4, 5 over all candidates
    bool many = false;                       // 38 or more candidates
};
FigureCandidates figureCandidates(const StarPoints& stars, int count, int n, const int (&sides)[6][6], int tolerance,
                                  const std::int32_t (&area)[4]);

} // namespace brelmo
