/*
 * Pairs the stars of a new search with those of the earlier search by place, and gives the largest
 * reach for which that pairing cannot mix up two stars. matchStarsByPlace buckets the earlier
 * stars in a hash map of grid cells. It then walks the new stars in their order, and for each one
 * scans only the 3 x 3 cells around it for the nearest untaken earlier star. The `taken` flags
 * persist through that walk, so a new star that comes earlier claims its match first.
 * UniquePlaceReach compares all pairs to find the smallest squared distance.
 */
#include "brelmo/measure/star_identity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace brelmo {

std::vector<int> matchStarsByPlace(const std::int32_t* oldX, const std::int32_t* oldY, int oldCount,
                                   const std::int32_t* newX, const std::int32_t* newY, int newCount, int reach) {
    newCount = std::max(newCount, 0);
    oldCount = std::max(oldCount, 0);
    reach = std::max(reach, 0);
    std::vector<int> match(static_cast<std::size_t>(newCount), -1);
    // The earlier stars in cells of reach + 1 pixels: a star within reach lies in a neighbouring cell.
    const long long cell = reach + 1;
    // Cells that share a key only add candidates, and the box test below rejects those.
    const auto key = [](long long cx, long long cy) { return cx * 1000003LL + cy; };
    // Rounds down for negative values as well. With cell 4, -1 to -4 fall in cell -1 and -5 in
    // cell -2. Truncating toward zero would make cell 0 twice as wide.
    const auto cellOf = [cell](long long v) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); };
    std::unordered_map<long long, std::vector<int>> cells;
    for (int k = 0; k < oldCount; ++k) cells[key(cellOf(oldX[k]), cellOf(oldY[k]))].push_back(k);
    std::vector<bool> taken(static_cast<std::size_t>(oldCount), false);
    for (int i = 0; i < newCount; ++i) {
        const long long cx = cellOf(newX[i]), cy = cellOf(newY[i]);
        int best = -1;
        long long bestDistance = 0;
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto found = cells.find(key(cx + dx, cy + dy));
                if (found == cells.end()) continue;
                for (const int k : found->second) {
                    const long long ex = static_cast<long long>(oldX[k]) - newX[i];
                    const long long ey = static_cast<long long>(oldY[k]) - newY[i];
                    // Because |ex| and |ey| are at most reach, which is less than cell, the star
                    // lies at most one cell away.
                    if (taken[static_cast<std::size_t>(k)] || std::llabs(ex) > reach || std::llabs(ey) > reach)
                        continue;
                    const long long distance = ex * ex + ey * ey;
                    // On equal distances the lower earlier number wins, so the result does not
                    // depend on the order of the map's buckets.
                    if (best < 0 || distance < bestDistance || (distance == bestDistance && k < best)) {
                        best = k;
                        bestDistance = distance;
                    }
                }
            }
        }
        if (best >= 0) {
            match[static_cast<std::size_t>(i)] = best;
            // A later new star at the same place then gets the next nearest earlier star, or -1.
            taken[static_cast<std::size_t>(best)] = true;
        }
    }
    return match;
}

int UniquePlaceReach(const std::int32_t* x, const std::int32_t* y, int count) {
    long long smallest = -1; // squared
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const long long dx = static_cast<long long>(x[i]) - x[j], dy = static_cast<long long>(y[i]) - y[j];
            if (smallest < 0 || dx * dx + dy * dy < smallest) smallest = dx * dx + dy * dy;
        }
    }
    // Also 0 when two stars share one place.
    if (smallest <= 0) return 0;
    // A box of half-width r reaches r * sqrt(2); it must stay below half the distance d: 8 r^2 < d^2.
    int reach = static_cast<int>(std::sqrt(static_cast<double>(smallest) / 8));
    while (reach > 0 && 8LL * reach * reach >= smallest) --reach;
    return reach;
}

} // namespace brelmo
