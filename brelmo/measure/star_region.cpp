/*
 * Grows a star on a 41 x 41 label grid centred on (x, y) and measures its members, edge and
 * surroundings. It also links stars to their fainter components. measureStarRegion seeds the
 * centre and the component positions as members and grows them in repeated passes. It then labels
 * the members that touch outside cells as edge, and the outside cells next to the region as
 * surroundings, and sums the pixels per label. Peak, extents and edge extremes accumulate across
 * calls through the region passed in, while the other results are overwritten. findComponents
 * fills star k's component slots and flags from the other stars inside k's extent box.
 */
#include "brelmo/measure/star_region.h"

#include <algorithm>

namespace brelmo {

void measureStarRegion(const Picture& picture, int x, int y, const RegionSeed* seeds, int seedCount,
                       StarRegion& region) {
    // Cleared on every call. The running fields of `region` are not reset.
    auto& grid = region.labels; // grid[column cell][row cell]: columns outer, as the growth walks
    for (auto& column : grid)
        for (auto& cell : column) cell = 0;
    grid[20][20] = 3;
    for (int i = 0; i < seedCount; ++i) {
        // A seed at (x + 5, y - 3) lands in cell [25][17]; one 21 pixels off falls outside the
        // grid.
        const long long cx = static_cast<long long>(seeds[i].x) - x + 20,
                        cy = static_cast<long long>(seeds[i].y) - y + 20;
        if (cx >= 0 && cx < kRegionBox && cy >= 0 && cy < kRegionBox) grid[cx][cy] = 3;
    }
    region.measured = false;
    // A too-close star keeps only its seed labels and skips growth and all measurement. Otherwise
    // the whole box from x - 20 to x + 20 lies inside the picture.
    if (x <= 20 || y <= 20 || x >= picture.width - 20 || y >= picture.height - 20) return;
    region.measured = true;
    const auto pix = [&](int cx, int cy) { return picture.p0(x + cx - 20, y + cy - 20); };
    const std::uint32_t centre = picture.p0(x, y);

    // Growth in place; a pass that changes nothing ends it, since every later pass would repeat it.
    for (int pass = 0; pass < 60; ++pass) {
        bool changed = false;
        // The outer ring of cells never grows, so the neighbour reads below stay inside the grid.
        for (int cx = 1; cx < kRegionBox - 1; ++cx) {
            for (int cy = 1; cy < kRegionBox - 1; ++cy) {
                if (grid[cx][cy] == 3) continue;
                const std::uint32_t v = pix(cx, cy);
                bool member = false;
                for (int ex = -1; ex <= 1 && !member; ++ex) {
                    for (int ey = -1; ey <= 1 && !member; ++ey) {
                        if ((ex == 0 && ey == 0) || grid[cx + ex][cy + ey] < 2) continue;
                        // A cell joins beside a member when it is fainter than that member or
                        // equal to the centre. Growth thus descends from the peak and stops where
                        // pixels rise again toward a neighbour.
                        member = v == centre || v < pix(cx + ex, cy + ey);
                    }
                }
                if (member) {
                    grid[cx][cy] = 3;
                    changed = true;
                }
            }
        }
        if (!changed) break;
    }
    const auto direct = [&](int cx, int cy, auto test) {
        return test(grid[cx - 1][cy]) || test(grid[cx + 1][cy]) || test(grid[cx][cy - 1]) || test(grid[cx][cy + 1]);
    };
    // A member with an outside cell among its four direct neighbours becomes edge. A 2 is not 0,
    // so the order of this pass does not matter.
    for (int cx = 1; cx < kRegionBox - 1; ++cx)
        for (int cy = 1; cy < kRegionBox - 1; ++cy)
            if (grid[cx][cy] == 3 && direct(cx, cy, [](int l) { return l == 0; })) grid[cx][cy] = 2;
    // Surroundings are a one-cell ring of outside cells directly touching edge or members.
    for (int cx = 1; cx < kRegionBox - 1; ++cx)
        for (int cy = 1; cy < kRegionBox - 1; ++cy)
            if (grid[cx][cy] == 0 && direct(cx, cy, [](int l) { return l == 2 || l == 3; })) grid[cx][cy] = 1;

    std::int64_t s3 = 0, s2 = 0, s1 = 0, n3 = 0, n2 = 0, n1 = 0;
    for (int cx = 1; cx < kRegionBox - 1; ++cx) {
        for (int cy = 1; cy < kRegionBox - 1; ++cy) {
            const std::uint32_t v = pix(cx, cy);
            const std::int32_t value = clampToInt32(static_cast<long long>(v));
            switch (grid[cx][cy]) {
                case 3:
                    s3 += v;
                    ++n3;
                    region.peak = std::max(region.peak, value);
                    // Extents are in cells from the centre: left, right, down (growing cy) and up.
                    region.extent[0] = std::max(region.extent[0], 20 - cx);
                    region.extent[1] = std::max(region.extent[1], cx - 20);
                    region.extent[2] = std::max(region.extent[2], cy - 20);
                    region.extent[3] = std::max(region.extent[3], 20 - cy);
                    break;
                case 2:
                    s2 += v;
                    ++n2;
                    region.edgeMax = std::max(region.edgeMax, value);
                    region.edgeMin = std::min(region.edgeMin, value);
                    break;
                case 1:
                    s1 += v;
                    ++n1;
                    break;
                default: break;
            }
        }
    }
    // Means of empty sets are 0.
    const double m3 = n3 > 0 ? static_cast<double>(s3) / n3 : 0.0;
    const double m2 = n2 > 0 ? static_cast<double>(s2) / n2 : 0.0;
    const double m1 = n1 > 0 ? static_cast<double>(s1) / n1 : 0.0;
    region.members = n3;
    region.edge = n2;
    region.surroundings = n1;
    region.memberMean = m3;
    region.edgeMean = m2;
    region.surroundMean = m1;
    // Member light above the edge level. Ten members summing 5000 with edge mean 100 give 4000.
    const std::int64_t flux = static_cast<std::int64_t>(static_cast<double>(s3) - static_cast<double>(n3) * m2);
    region.borderFlux = clampToInt32(static_cast<long long>(flux));

    // The peak may come from an earlier call, because region.peak only grows.
    const double h = region.peak - m2;
    const std::int64_t m2Whole = static_cast<std::int64_t>(m2);
    std::int64_t a = 0, b = 0, c = 0;
    for (int cx = 1; cx < kRegionBox - 1; ++cx) {
        for (int cy = 1; cy < kRegionBox - 1; ++cy) {
            // Over members and edge, the excess above the edge mean of the pixels that lie below
            // 75 %, 50 % and 25 % of the height h.
            if (grid[cx][cy] < 2) continue;
            const std::uint32_t v = pix(cx, cy);
            const double above = v - m2;
            const std::int64_t part = static_cast<std::int64_t>(v) - m2Whole;
            if (0.75 * h > above) a += part;
            if (0.5 * h > above) b += part;
            if (0.25 * h > above) c += part;
        }
    }
    // At 1 or below, the shape keeps its earlier values, and the division is never reached with 0.
    region.shapeSet = region.borderFlux > 1;
    if (region.shapeSet) {
        // As a percentage of border flux: a = 3000 with border flux 4000 gives 75.
        region.shape[0] = static_cast<std::uint8_t>(a * 100 / region.borderFlux);
        region.shape[1] = static_cast<std::uint8_t>(b * 100 / region.borderFlux);
        region.shape[2] = static_cast<std::uint8_t>(c * 100 / region.borderFlux);
    }
}

int findComponents(const Picture& picture, const ComponentColumns& stars, int k, bool& tooMany) {
    int seen = 0;
    const long long xk = stars.x[k], yk = stars.y[k];
    for (int j = 1; j <= stars.count && j < kMaxStars; ++j) {
        if (j == k) continue;
        const long long xj = stars.x[j], yj = stars.y[j];
        // The bounds are strict: x in (xk - left, xk + right), y in (yk - up, yk + down).
        if (!(xk - static_cast<long long>(stars.extent[0][k]) < xj &&
              xj < xk + static_cast<long long>(stars.extent[1][k]) &&
              yk - static_cast<long long>(stars.extent[3][k]) < yj &&
              yj < yk + static_cast<long long>(stars.extent[2][k])))
            continue;
        // This count includes stars that go on to fail the tests below, and it also counts when k
        // is itself a component.
        ++seen;
        if ((stars.flags[k] & kFlagIsComponent) != 0) continue;
        // Both centres must lie in the picture before their pixels are read, and j's must be
        // strictly fainter.
        if (!picture.contains(stars.x[j], stars.y[j]) || !picture.contains(stars.x[k], stars.y[k]) ||
            picture.p0(stars.x[j], stars.y[j]) >= picture.p0(stars.x[k], stars.y[k]))
            continue;
        // Both bits are cleared first, so k ends up as a star with components only and j as a
        // component only.
        stars.flags[k] =
            static_cast<std::uint8_t>((stars.flags[k] & ~(kFlagHasComponents | kFlagIsComponent)) | kFlagHasComponents);
        stars.flags[j] =
            static_cast<std::uint8_t>((stars.flags[j] & ~(kFlagHasComponents | kFlagIsComponent)) | kFlagIsComponent);
        bool stored = false;
        // The first free slot (0) takes j.
        for (int slot = 0; slot < 3 && !stored; ++slot) {
            if (stars.component[slot][k] == 0) {
                stars.component[slot][k] = j;
                stored = true;
            }
        }
        if (!stored) tooMany = true;
    }
    return seen;
}

} // namespace brelmo
