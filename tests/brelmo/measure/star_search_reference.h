/*
 * A reference star search built from two functions. detectStarsReference scans the search
 * rectangle for pixel maxima whose 3x3 mean stands above four two-pixel samples of a ring of
 * radius r. It drops the weaker star of each close pair, sorts by level and nudges each position
 * toward its brighter side. searchStarsReference runs that detection one threshold level after
 * another: it measures the wanted brightest with measureStarFluxes, reorders by flux, and lowers
 * deltaHell until enough stars appear or the threshold can no longer change. Flags travel from
 * level to level by list position.
 */
#pragma once

// The star search as it was before its levels shared one scan: every level scans the whole picture in strips
// and measures every star it keeps. Tests compare the search against it.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "brelmo/measure/star_search.h"

namespace brelmo::reference {

inline long long clampLL(long long v, long long lo, long long hi) { return std::min(std::max(v, lo), hi); }

// NaN, zero and negative distances give 0 because the comparison fails; distances of 100000 or
// more cap there so the int conversion stays defined; all others truncate, so 7.9 becomes 7.
inline int truncatedDistance(float minStarDistance) {
    if (!(minStarDistance > 0.0f)) return 0;
    if (minStarDistance >= 100000.0f) return 100000;
    return static_cast<int>(minStarDistance);
}

// The product is truncated toward zero and then saturated to the int range; 0.8 of 1000 gives 800,
// and 1.2 of 4 gives 4 again.
inline int scaled(int value, double factor) {
    return static_cast<int>(clampLL(static_cast<long long>(value * factor), INT_MIN, INT_MAX));
}

inline Detections detectStarsReference(const Picture& picture, const DetectSettings& settings,
                                       const std::uint8_t* flags) {
    Detections result;
    const int r = truncatedDistance(settings.minStarDistance);
    const std::int64_t T = 2 * static_cast<std::int64_t>(settings.deltaHell);
    const ScanRect rect = searchScanRect(picture, settings.area, r, settings.apertureRadius);
    std::vector<FoundStar>& found = result.stars;
    // Reads reach r + 1 rows and columns away from (x, y), so the scan rectangle must leave that
    // margin inside the plane.
    const auto row = [&](int y) { return reinterpret_cast<const std::uint32_t*>(picture.plane0 + y * kPlaneStride); };
    // The picture is scanned in strips of 1024 columns, so that the seven rows each pixel reads stay in the
    // nearest cache whatever the picture's width; the detections are put back into raster order afterwards.
    // A strip keeps at most 9,999 of its own: one beyond that cannot be among the first 9,999 of the picture.
    constexpr int kStrip = 1024;
    for (int sx = rect.x0; sx < rect.x1; sx += kStrip) {
        const int sx1 = std::min(rect.x1, sx + kStrip);
        int inStrip = 0;
        for (int y = rect.y0; y < rect.y1 && inStrip < kMaxDetections; ++y) {
            const std::uint32_t* up = row(y - 1);
            const std::uint32_t* mid = row(y);
            const std::uint32_t* down = row(y + 1);
            const std::uint32_t* north0 = row(y - r);
            const std::uint32_t* north1 = row(y - r - 1);
            const std::uint32_t* south0 = row(y + r);
            const std::uint32_t* south1 = row(y + r + 1);
            // The row that the next line of the scan reads first, asked for ahead of time.
            if (y + r + 2 < picture.height)
                for (int x = sx; x < sx1; x += 16) __builtin_prefetch(row(y + r + 2) + x, 0, 2);
            for (int x = sx; x < sx1; ++x) {
                const std::uint64_t block = static_cast<std::uint64_t>(up[x - 1]) + up[x] + up[x + 1] + mid[x - 1] +
                                            mid[x] + mid[x + 1] + down[x - 1] + down[x] + down[x + 1];
                const std::int64_t b = static_cast<std::int64_t>(block / 9);
                // Each direction sums two ring pixels, so a pair sum below 2b - 2·deltaHell means
                // their mean lies more than deltaHell below the block mean. For example, b = 1500
                // and deltaHell = 200 give c = 2600, and a pair of 1300 + 1299 = 2599 passes.
                const std::int64_t c = 2 * b - T;
                const std::int64_t E = static_cast<std::int64_t>(mid[x + r]) + mid[x + r + 1];
                // East is tested alone first, so most pixels are rejected after reading only two
                // ring pixels.
                if (E >= c) continue;
                const std::int64_t W = static_cast<std::int64_t>(mid[x - r]) + mid[x - r - 1];
                const std::int64_t S = static_cast<std::int64_t>(south0[x]) + south1[x];
                const std::int64_t N = static_cast<std::int64_t>(north0[x]) + north1[x];
                if (W >= c || S >= c || N >= c || (E + W + S + N) / 4 >= c) continue;
                const std::uint32_t p = mid[x];
                // Strict on the left and above, lenient on the right and below: a run of equal
                // maxima is found once, at its leftmost or topmost pixel.
                if (!(mid[x - 1] < p && p >= mid[x + 1] && up[x] < p && p >= down[x])) continue;
                if (inStrip >= kMaxDetections) break;
                FoundStar star;
                star.x = x;
                star.y = y;
                star.level = b;
                star.ringMean = (E + W + S + N) / 8;
                found.push_back(star);
                ++inStrip;
            }
        }
    }
    // Only a rectangle wider than one strip can leave the list out of raster order.
    if (rect.x1 - rect.x0 > kStrip) {
        std::sort(found.begin(), found.end(),
                  [](const FoundStar& a, const FoundStar& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    }
    if (static_cast<int>(found.size()) > kMaxDetections) found.resize(kMaxDetections);
    for (std::size_t i = 0; i < found.size(); ++i) found[i].flags = flags != nullptr ? flags[i] : 0;
    // Also set when exactly the cap is reached.
    result.overflow = static_cast<int>(found.size()) >= kMaxDetections;

    // Close pairs, compared with their neighbours in detection (raster) order only.
    const int n = static_cast<int>(found.size());
    // Pairs further apart in the list than this window are never compared. Closeness is a square
    // test on both axes, and equal levels spare both stars. A removed star gets level 0, so it
    // sorts to the end and cannot remove others.
    for (int p = 0; p + 1 < n; ++p) {
        for (int q = std::max(0, p - 100); q <= std::min(n - 1, p + 99); ++q) {
            if (q == p) continue;
            FoundStar& a = found[static_cast<std::size_t>(p)];
            FoundStar& b = found[static_cast<std::size_t>(q)];
            if (static_cast<float>(std::abs(a.x - b.x)) < settings.minStarDistance &&
                static_cast<float>(std::abs(a.y - b.y)) < settings.minStarDistance && a.level > b.level) {
                b.x = 0;
                b.y = 0;
                b.level = 0;
            }
        }
    }
    // Brightest first; every value of a detection moves with it, equal levels keep their order.
    std::stable_sort(found.begin(), found.end(),
                     [](const FoundStar& a, const FoundStar& b) { return a.level > b.level; });
    while (result.count < n && found[static_cast<std::size_t>(result.count)].level > 0) ++result.count;

    // Refinement: the star's pixel moves toward the side where more pixels exceed its own ring mean.
    const int reach = settings.apertureRadius - 1;
    for (int k = 0; k < result.count; ++k) {
        FoundStar& star = found[static_cast<std::size_t>(k)];
        int right = 0, left = 0, down = 0, up = 0;
        for (int d = 1; d <= reach; ++d) {
            right += picture.p0(star.x + d, star.y) > star.ringMean;
            left += picture.p0(star.x - d, star.y) > star.ringMean;
            down += picture.p0(star.x, star.y + d) > star.ringMean;
            up += picture.p0(star.x, star.y - d) > star.ringMean;
        }
        // Half the count difference, truncated toward zero: 5 brighter pixels to the right and 2
        // to the left move the star one pixel right.
        star.x += (right - left) / 2;
        star.y += (down - up) / 2;
    }
    return result;
}

inline SearchOutcome searchStarsReference(const Picture& picture, const SearchSettings& settings,
                                          const std::uint8_t* flags, int flagCount, const Overlay* overlay) {
    SearchOutcome outcome;
    // The first level never starts below lowestDeltaHell.
    outcome.deltaHell = std::max(settings.deltaHell, settings.lowestDeltaHell);
    outcome.minStarDistance = settings.minStarDistance;
    outcome.flags.assign(kMaxStars, 0);
    if (flags != nullptr) std::copy(flags, flags + std::clamp(flagCount, 0, kMaxStars), outcome.flags.begin());
    ApertureSettings aperture;
    aperture.R = settings.apertureRadius;
    aperture.U = settings.environmentRadius;
    // The flux is the green-plane net (or the plane-0 net): the red plane is not needed.
    aperture.colour = settings.greenNet;
    aperture.red = false;
    aperture.clipRing = true;
    aperture.naxis1 = settings.naxis1;
    aperture.naxis2 = settings.naxis2;
    const int wanted = std::clamp(settings.wantedStars, 0, kMaxDetections);

    for (;;) {
        ++outcome.levels;
        outcome.lastDeltaHell = outcome.deltaHell;
        DetectSettings detect;
        detect.deltaHell = outcome.deltaHell;
        detect.minStarDistance = outcome.minStarDistance;
        detect.apertureRadius = settings.apertureRadius;
        detect.area = settings.area;
        // Every level detects afresh with its own threshold and distance, giving the i-th
        // detection the flags left at position i.
        Detections found = detectStarsReference(picture, detect, outcome.flags.data());
        outcome.overflow = found.overflow;
        std::vector<FoundStar>& stars = found.stars;

        // Measuring: the wanted stars among those found, then brightest flux first.
        const int measured = std::min(wanted, found.count);
        std::vector<std::int32_t> xs(static_cast<std::size_t>(measured)), ys(xs.size()), fluxes(xs.size());
        for (int i = 0; i < measured; ++i) {
            xs[static_cast<std::size_t>(i)] = stars[static_cast<std::size_t>(i)].x;
            ys[static_cast<std::size_t>(i)] = stars[static_cast<std::size_t>(i)].y;
        }
        Refusal refusal;
        // Positions may come back changed and are copied into the stars. Only the first refusal of
        // the whole search is kept, while the counts add up over all levels.
        const int refused = measureStarFluxes(picture, aperture, settings.greenNet, xs.data(), ys.data(), fluxes.data(),
                                              measured, overlay, &refusal);
        if (refused > 0 && outcome.refused == 0) outcome.firstRefusal = refusal;
        outcome.refused += refused;
        for (int i = 0; i < measured; ++i) {
            FoundStar& star = stars[static_cast<std::size_t>(i)];
            star.x = xs[static_cast<std::size_t>(i)];
            star.y = ys[static_cast<std::size_t>(i)];
            star.flux = fluxes[static_cast<std::size_t>(i)];
        }
        const std::vector<int> order = orderByKeyDescending(fluxes.data(), measured);
        applyOrder(stars.data(), order);
        // The flags are written back by position, which is where the next level's detections read
        // them.
        for (std::size_t i = 0; i < stars.size(); ++i) outcome.flags[i] = stars[i].flags;
        // From the second level on, the close-pair distance is at least one aperture diameter.
        if (2.0f * static_cast<float>(settings.apertureRadius) > outcome.minStarDistance)
            outcome.minStarDistance = 2.0f * static_cast<float>(settings.apertureRadius);

        outcome.stars = std::move(stars);
        outcome.count = found.count;
        // A raised threshold is only recorded: the loop still ends below, since a count above
        // twice wanted cannot also be below wanted.
        if (outcome.count > 2LL * wanted) outcome.deltaHell = scaled(outcome.deltaHell, 1.2);
        if (outcome.count < wanted) {
            // For example, 1000 drops to 800. Once the floor stops the value from changing, the
            // search ends with thresholdStuck set.
            const int lower = std::max(scaled(outcome.deltaHell, 0.8), settings.lowestDeltaHell);
            if (lower == outcome.deltaHell) {
                outcome.thresholdStuck = true;
                break;
            }
            outcome.deltaHell = lower;
            continue;
        }
        break;
    }
    // Only the count is capped; `stars` keeps every detection of the last level.
    outcome.count = std::min(outcome.count, wanted);
    return outcome;
}

} // namespace brelmo::reference
