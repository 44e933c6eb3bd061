#pragma once

// The borderline method: the star grows from its peak down to the valley toward its neighbours inside its
// 41 x 41 box; members, edge and surroundings are measured.

#include <cstdint>

#include "brelmo/measure/plane.h"
#include "brelmo/measure/star_search.h"

namespace brelmo {

constexpr int kRegionBox = 41;

// Label grid: 3 member, 2 edge, 1 surrounding, 0 outside; row index = row offset + 20.
struct StarRegion {
    std::int32_t labels[kRegionBox][kRegionBox] = {};
    // Running results of the star: peak, extents and edge extremes only grow (shrink) from their values.
    std::int32_t peak = 0;
    std::int32_t edgeMax = 0;
    std::int32_t edgeMin = 255;
    std::int32_t extent[4] = {}; // left, right, down, up
    // Results of this run.
    std::int32_t borderFlux = 0;
    std::uint8_t shape[3] = {};
    bool shapeSet = false;
    std::int64_t members = 0, edge = 0, surroundings = 0; // counts
    double memberMean = 0, edgeMean = 0, surroundMean = 0;
    bool measured = false; // false: the star lies within 20 pixels of an edge
};

struct RegionSeed {
    int x = 0, y = 0;
};

// Grows and measures the star at (x, y). Seeds (components of the star) farther than 20 pixels in either
// axis lie outside the grid and are skipped. `region` carries the star's earlier peak, extents and edge
// extremes in and the updated ones out.
void measureStarRegion(const Picture& picture, int x, int y, const RegionSeed* seeds, int seedCount,
                       StarRegion& region);

// Components of star k: the stars 1 .. count (j != k) strictly inside k's extent box whose centre pixel is
// fainter than k's. k gets bit 0x04, each component bit 0x08, and the component numbers fill k's three
// slots. Nothing happens for a star that is itself a component. Returns the components seen (for the
// info message) and sets `tooMany` when a fourth one found no slot.
struct ComponentColumns {
    const std::int32_t* x = nullptr;
    const std::int32_t* y = nullptr;
    const std::int32_t (*extent)[kMaxStars] = nullptr; // left, right, down, up
    std::uint8_t* flags = nullptr;
    std::int32_t (*component)[kMaxStars] = nullptr; // three slots, 0 = free
    int count = 0;                                  // stars 1 .. count
};
int findComponents(const Picture& picture, const ComponentColumns& stars, int k, bool& tooMany);

} // namespace brelmo
