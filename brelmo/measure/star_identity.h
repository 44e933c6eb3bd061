#pragma once

// The stars of a new search of the same picture told apart from those of the search before: a star found
// again at its place is the same star, whatever number the new search gives it.

#include <cstdint>
#include <vector>

namespace brelmo {

// For each of the new stars, the number of the earlier star at the same place (the nearest within `reach`
// pixels in x and y), or -1. Each earlier star is taken by one new star at most, the new stars in their order.
std::vector<int> matchStarsByPlace(const std::int32_t* oldX, const std::int32_t* oldY, int oldCount,
                                   const std::int32_t* newX, const std::int32_t* newY, int newCount, int reach);

// The largest reach (box half-width) within which a place lies nearer to one of these stars than to any other:
// the box's corner stays inside half the smallest distance between two of them. 0 for fewer than two stars.
int UniquePlaceReach(const std::int32_t* x, const std::int32_t* y, int count);

} // namespace brelmo
