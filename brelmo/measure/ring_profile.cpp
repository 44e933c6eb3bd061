/*
 * Measures a star with rings: a table built once gives each cell of the 41 x 41 box its ring, and
 * each measurement sums the brightness plane per ring, finds where the mean profile stops falling
 * and subtracts a background taken at that ring. The same stop ring bounds the colour sums over
 * the three planes. measureRingStar reads 20 pixels on each side without checks, so ringStarInside
 * must hold first.
 */
#include "brelmo/measure/ring_profile.h"

#include <algorithm>
#include <cmath>

namespace brelmo {

void buildRingTable(std::int32_t ringIndex[kRingBox][kRingBox], std::int32_t ringCount[kRings + 1]) {
    for (int q = 0; q <= kRings; ++q) ringCount[q] = 0;
    for (int r = 0; r < kRingBox; ++r) {
        for (int s = 0; s < kRingBox; ++s) {
            // Example: cell (0, 0) lies sqrt(800) = 28.28 from the centre, ring 28, and counts in
            // no ring; cell (20, 0) is ring 20.
            const int ring = static_cast<int>(std::sqrt(static_cast<float>((20 - s) * (20 - s) + (20 - r) * (20 - r))));
            ringIndex[r][s] = ring;
            if (ring < kRings) {
                ++ringCount[ring];
                ++ringCount[kRings];
            }
        }
    }
}

bool ringStarInside(const Picture& picture, int x, int y) {
    // x > 20 keeps the box's left column at 1 or more; the right bound leaves the same margin.
    return x > 20 && x < picture.width - 21 && y > 20 && y < picture.height - 21;
}

RingStar measureRingStar(const Picture& picture, int x, int y, int fixRing,
                         const std::int32_t ringIndex[kRingBox][kRingBox], const std::int32_t ringCount[kRings + 1]) {
    RingStar star;
    std::int64_t sum[kRings] = {};
    // Row r of the table is the row offset, column s the column offset.
    for (int r = 0; r < kRingBox; ++r) {
        for (int s = 0; s < kRingBox; ++s) {
            const int q = ringIndex[r][s];
            if (q < kRings) sum[q] += picture.p0(x + s - 20, y + r - 20);
        }
    }
    float mean[kRings];
    for (int q = 0; q < kRings; ++q) {
        mean[q] = ringCount[q] > 0 ? static_cast<float>(sum[q]) / static_cast<float>(ringCount[q]) : 0.0f;
        star.ringMean[q] = clampToInt32(static_cast<double>(mean[q]));
    }
    // The stop ring is the first ring from 5 on whose outer neighbour is not darker, or 20 when
    // the profile keeps falling. Example: means 100, 80, 85 for rings 5, 6, 7 give stop 6.
    int stop = 20;
    for (int q = 5; q <= 19; ++q) {
        if (mean[q + 1] >= mean[q]) {
            stop = q;
            break;
        }
    }
    if (fixRing != 0) stop = std::clamp(fixRing, 0, 20);
    star.stopRing = stop;
    double inner = 0, cells = 0;
    for (int q = 0; q < stop; ++q) {
        inner += static_cast<double>(ringCount[q]) * mean[q];
        cells += ringCount[q];
    }
    // ringCount times mean gives back each ring's sum, so fluxStop is the light inside the stop
    // ring above the stop ring's level.
    star.fluxStop = clampToInt32(inner - cells * mean[stop]);
    // Rings stop .. stop + 2 must exist, so flux and background stay 0 beyond ring 18.
    if (stop <= 18) {
        const float back = (mean[stop] + mean[stop + 1] + mean[stop + 2]) / 3.0f;
        star.background = back;
        star.flux = clampToInt32(inner - cells * back);
    }
    std::int64_t red = 0, blue = 0;
    for (int r = 0; r < kRingBox; ++r) {
        for (int s = 0; s < kRingBox; ++s) {
            // Cells at or beyond the stop ring are skipped, and so are the corners with no ring; a
            // stop of 0 leaves red 0 and colour 0.
            if (ringIndex[r][s] >= stop) continue;
            const int px = x + s - 20, py = y + r - 20;
            const std::uint32_t v0 = picture.p0(px, py), v1 = picture.p1(px, py), v2 = picture.p2(px, py);
            red += v1;
            // Plane 0 is red + green + blue, so what remains after planes 1 and 2 is blue.
            blue += static_cast<std::int64_t>(v0) - v1 - v2;
        }
    }
    star.colour = red != 0 ? static_cast<float>(static_cast<double>(blue) / static_cast<double>(red)) : 0.0f;
    return star;
}

} // namespace brelmo
