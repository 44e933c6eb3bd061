#pragma once

// The ring method: mean brightness per ring around a star in its 41 x 41 box; the star ends where the
// profile stops falling.

#include <cstdint>

#include "brelmo/measure/plane.h"

namespace brelmo {

constexpr int kRingBox = 41;
constexpr int kRings = 21;

// Ring number of every cell of the box (truncated single-precision distance from the centre), the cells
// per ring 0..20 and, in entry 21, their total. Corner cells beyond ring 20 belong to no ring.
void buildRingTable(std::int32_t ringIndex[kRingBox][kRingBox], std::int32_t ringCount[kRings + 1]);

struct RingStar {
    std::int32_t ringMean[kRings] = {}; // truncated means of rings 0..20
    int stopRing = 20;
    std::int32_t fluxStop = 0; // against the stop ring's mean
    std::int32_t flux = 0;     // against the mean of three rings; 0 when the stop ring lies beyond 18
    float background = 0.0f;   // per pixel, from three rings (kept 0 when the stop ring lies beyond 18)
    float colour = 0.0f;       // blue / red inside the stop ring; 0 without red
};

// Whether a star at (x, y) can be measured: 20 < x < width - 21 and 20 < y < height - 21.
bool ringStarInside(const Picture& picture, int x, int y);

// Measures one star. `fixRing` (clamped to 0..20) replaces the stop ring when not 0.
RingStar measureRingStar(const Picture& picture, int x, int y, int fixRing,
                         const std::int32_t ringIndex[kRingBox][kRingBox], const std::int32_t ringCount[kRings + 1]);

} // namespace brelmo
