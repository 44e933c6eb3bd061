#include "brelmo/measure/star_search.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace brelmo {
namespace {

long long clampLL(long long v, long long lo, long long hi) { return std::min(std::max(v, lo), hi); }

int truncatedDistance(float minStarDistance) {
    if (!(minStarDistance > 0.0f)) return 0;
    if (minStarDistance >= 100000.0f) return 100000;
    return static_cast<int>(minStarDistance);
}

int scaled(int value, double factor) {
    return static_cast<int>(clampLL(static_cast<long long>(value * factor), INT_MIN, INT_MAX));
}

} // namespace

ScanRect searchScanRect(const Picture& picture, const Area& area, int pairDistance, int apertureRadius) {
    const long long margin =
        std::max({1LL, static_cast<long long>(pairDistance) + 1, static_cast<long long>(apertureRadius) - 1});
    ScanRect rect;
    const long long x0 = std::max(static_cast<long long>(area.left) + 50, margin);
    const long long x1 = std::min(static_cast<long long>(area.right) - 50, picture.width - margin);
    const long long y0 = std::max(static_cast<long long>(area.top) + 50, margin);
    const long long y1 = std::min(static_cast<long long>(area.bottom) - 50, picture.height - margin);
    rect.x0 = static_cast<int>(clampLL(x0, 0, picture.width));
    rect.x1 = static_cast<int>(clampLL(x1, 0, picture.width));
    rect.y0 = static_cast<int>(clampLL(y0, 0, picture.height));
    rect.y1 = static_cast<int>(clampLL(y1, 0, picture.height));
    return rect;
}

Detections detectStars(const Picture& picture, const DetectSettings& settings, const std::uint8_t* flags) {
    Detections result;
    const int r = truncatedDistance(settings.minStarDistance);
    const std::int64_t T = 2 * static_cast<std::int64_t>(settings.deltaHell);
    const ScanRect rect = searchScanRect(picture, settings.area, r, settings.apertureRadius);
    std::vector<FoundStar>& found = result.stars;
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
                const std::int64_t c = 2 * b - T;
                const std::int64_t E = static_cast<std::int64_t>(mid[x + r]) + mid[x + r + 1];
                if (E >= c) continue;
                const std::int64_t W = static_cast<std::int64_t>(mid[x - r]) + mid[x - r - 1];
                const std::int64_t S = static_cast<std::int64_t>(south0[x]) + south1[x];
                const std::int64_t N = static_cast<std::int64_t>(north0[x]) + north1[x];
                if (W >= c || S >= c || N >= c || (E + W + S + N) / 4 >= c) continue;
                const std::uint32_t p = mid[x];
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
    if (rect.x1 - rect.x0 > kStrip) {
        std::sort(found.begin(), found.end(),
                  [](const FoundStar& a, const FoundStar& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    }
    if (static_cast<int>(found.size()) > kMaxDetections) found.resize(kMaxDetections);
    for (std::size_t i = 0; i < found.size(); ++i) found[i].flags = flags != nullptr ? flags[i] : 0;
    result.overflow = static_cast<int>(found.size()) >= kMaxDetections;

    // Close pairs, compared with their neighbours in detection (raster) order only.
    const int n = static_cast<int>(found.size());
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
        star.x += (right - left) / 2;
        star.y += (down - up) / 2;
    }
    return result;
}

namespace {
// Asks the memory for the square around the next star while this one is measured: the stars lie far apart
// in planes of 20 KB rows, and waiting for each row in turn would cost more than the sums themselves.
void prefetchSquare(const Picture& picture, int x, int y, int half, bool green, bool red) {
    const long long lastX = std::max(picture.width - 1, 0), lastY = std::max(picture.height - 1, 0);
    const int x0 = static_cast<int>(std::clamp(static_cast<long long>(x) - half, 0LL, lastX));
    const int x1 = static_cast<int>(std::clamp(static_cast<long long>(x) + half, 0LL, lastX));
    const int y0 = static_cast<int>(std::clamp(static_cast<long long>(y) - half, 0LL, lastY));
    const int y1 = static_cast<int>(std::clamp(static_cast<long long>(y) + half, 0LL, lastY));
    for (int r = y0; r <= y1; ++r) {
        for (int c = x0; c <= x1 + 15; c += 16) {
            const int cc = std::min(c, x1);
            __builtin_prefetch(picture.plane0 + r * kPlaneStride + cc, 0, 2);
            if (red) __builtin_prefetch(picture.plane1 + r * kPlaneStride + cc, 0, 2);
            if (green) __builtin_prefetch(picture.plane2 + r * kPlaneStride + cc, 0, 2);
        }
    }
}
} // namespace

int measureStarFluxes(const Picture& picture, const ApertureSettings& aperture, bool greenNet, std::int32_t* xs,
                      std::int32_t* ys, std::int32_t* fluxes, int count, const Overlay* overlay,
                      Refusal* firstRefusal) {
    int refused = 0;
    const auto refuse = [&](int x, int y, EdgeRefusal edge) {
        if (refused == 0 && firstRefusal != nullptr) *firstRefusal = Refusal{x, y, edge};
        ++refused;
    };
    // Stars are measured row band by row band: neighbours in the order then share the pages of their rows.
    // Each star's result depends on its own square only, so the order changes nothing else.
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return ys[a] != ys[b] ? ys[a] < ys[b] : a < b; });
    const int reach = static_cast<int>(std::clamp(std::max(2LL * aperture.R, static_cast<long long>(aperture.U)) + 1,
                                                  1LL, static_cast<long long>(kPlaneStride)));
    // Squares are asked for a few stars ahead, so that they arrive while the stars before them are summed.
    constexpr std::size_t kAhead = 4;
    for (std::size_t k = 0; k < std::min(kAhead, order.size()); ++k)
        prefetchSquare(picture, xs[order[k]], ys[order[k]], reach, aperture.colour, aperture.colour && aperture.red);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int i = order[k];
        if (k + kAhead < order.size())
            prefetchSquare(picture, xs[order[k + kAhead]], ys[order[k + kAhead]], reach, aperture.colour,
                           aperture.colour && aperture.red);
        fluxes[i] = 0;
        const TrackResult tracked = trackStar(picture, aperture, xs[i], ys[i], aperture.R);
        if (tracked.status != 0) {
            refuse(xs[i], ys[i], tracked.edge == EdgeRefusal::None ? EdgeRefusal::NearEdge : tracked.edge);
            continue;
        }
        xs[i] = tracked.x;
        ys[i] = tracked.y;
        ApertureSums sums;
        const EdgeRefusal edge =
            measureAperture(picture, aperture, xs[i], ys[i], aperture.U, RingSides{}, sums, overlay, 2);
        if (edge != EdgeRefusal::None) {
            refuse(xs[i], ys[i], edge);
            continue;
        }
        if (sums.nBackPixels == 0) continue;
        const double net = greenNet ? static_cast<double>(sums.sumG) - sums.backScaledG()
                                    : static_cast<double>(sums.sum) - sums.backScaled();
        fluxes[i] = clampToInt32(net);
    }
    return refused;
}

namespace {
template <typename T>
std::vector<int> orderDescending(const T* key, int count) {
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    std::stable_sort(order.begin(), order.end(), [key](int a, int b) { return key[a] > key[b]; });
    return order;
}
} // namespace

std::vector<int> orderByKeyDescending(const std::int32_t* key, int count) { return orderDescending(key, count); }
std::vector<int> orderByKeyDescending(const std::int64_t* key, int count) { return orderDescending(key, count); }

SearchOutcome searchStars(const Picture& picture, const SearchSettings& settings, const std::uint8_t* flags,
                          int flagCount, const Overlay* overlay) {
    SearchOutcome outcome;
    outcome.deltaHell = settings.deltaHell;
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
        Detections found = detectStars(picture, detect, outcome.flags.data());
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
        for (std::size_t i = 0; i < stars.size(); ++i) outcome.flags[i] = stars[i].flags;
        if (2.0f * static_cast<float>(settings.apertureRadius) > outcome.minStarDistance)
            outcome.minStarDistance = 2.0f * static_cast<float>(settings.apertureRadius);

        outcome.stars = std::move(stars);
        outcome.count = found.count;
        if (outcome.count > 2LL * wanted) outcome.deltaHell = scaled(outcome.deltaHell, 1.2);
        if (outcome.count < wanted) {
            const int lower = scaled(outcome.deltaHell, 0.8);
            if (lower == outcome.deltaHell) {
                outcome.thresholdStuck = true;
                break;
            }
            outcome.deltaHell = lower;
            continue;
        }
        break;
    }
    outcome.count = std::min(outcome.count, wanted);
    return outcome;
}

void removeCloseStars(const StarColumns& stars, float minDistance, const StarMap& map) {
    const int n = stars.count;
    if (n <= 1) return;
    const double limit = static_cast<double>(minDistance) * minDistance;
    // Stars are bucketed on a grid as wide as the distance, so that only neighbours are compared; the pairs
    // are still visited in the order i outer, j inner, because each removal changes later decisions.
    const double reach = std::sqrt(limit);
    const long long cell = std::max(1LL, static_cast<long long>(std::min(reach, 1.0e6)) + 1);
    const auto key = [&](long long cx, long long cy) { return cx * 1000003LL + cy; };
    std::vector<std::pair<long long, int>> buckets;
    buckets.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) buckets.emplace_back(key(stars.x[i] / cell, stars.y[i] / cell), i);
    std::sort(buckets.begin(), buckets.end());
    std::vector<int> near;
    for (int i = 0; i < n; ++i) {
        near.clear();
        const long long cx = stars.x[i] / cell, cy = stars.y[i] / cell;
        for (long long gx = cx - 1; gx <= cx + 1; ++gx) {
            for (long long gy = cy - 1; gy <= cy + 1; ++gy) {
                auto it = std::lower_bound(buckets.begin(), buckets.end(), std::make_pair(key(gx, gy), INT_MIN));
                for (; it != buckets.end() && it->first == key(gx, gy); ++it) {
                    const int j = it->second;
                    const double dx = stars.x[i] - stars.x[j], dy = stars.y[i] - stars.y[j];
                    if (j != i && dx * dx + dy * dy <= limit) near.push_back(j);
                }
            }
        }
        std::sort(near.begin(), near.end());
        for (int j : near) {
            const bool jFainter = stars.flux[j] < stars.flux[i];
            const int removed = jFainter ? j : i;
            const int kept = jFainter ? i : j;
            stars.flags[removed] |= kFlagRemoved;
            stars.flux[removed] = 0;
            map.set(stars.x[removed], stars.y[removed], ' ');
            map.set(stars.x[kept], stars.y[kept], '*');
        }
    }
}

int massCentre(const Picture& picture, const StarColumns& stars, const std::int32_t* radius,
               const std::int32_t (*ringSum)[kMaxStars], const std::int32_t* level, const StarMap& map) {
    int centred = 0;
    for (int i = 1; i < stars.count; ++i) {
        const int rad = radius[i];
        const int x = stars.x[i], y = stars.y[i];
        if (rad <= 0 || rad > 20 || x < 10 || y < 10 || x >= picture.width - 10 || y >= picture.height - 10) continue;
        const long long threshold2 = static_cast<long long>(ringSum[rad][i]) + level[i];
        if (threshold2 < 0) continue;
        const std::uint32_t threshold = static_cast<std::uint32_t>(std::min<long long>(threshold2 / 2, UINT32_MAX));
        double sx = 0, sy = 0, sv = 0;
        for (int dy = -10; dy <= 10; ++dy) {
            for (int dx = -10; dx <= 10; ++dx) {
                if (dx * dx + dy * dy >= rad * rad) continue;
                const std::uint32_t v = picture.p0(x + dx, y + dy);
                if (v <= threshold) continue;
                sx += static_cast<double>(x + dx) * v;
                sy += static_cast<double>(y + dy) * v;
                sv += v;
            }
        }
        if (sv <= 0) continue;
        map.set(x, y, ' ');
        stars.x[i] = static_cast<std::int32_t>(sx / sv + 0.5);
        stars.y[i] = static_cast<std::int32_t>(sy / sv + 0.5);
        map.set(stars.x[i], stars.y[i], '*');
        ++centred;
    }
    return centred;
}

void ringMaxCorrection(const Picture& picture, const StarColumns& stars, int R, const StarMap& map) {
    if (R <= 0 || R > kPlaneStride) // no disc that large fits a picture
        return;
    const int reach = 2 * R - 1; // offset R plus the disc's R - 1
    std::vector<std::int64_t> sums;
    const int n = 2 * R + 1;
    for (int i = 0; i < stars.count; ++i) {
        const int x = stars.x[i], y = stars.y[i];
        if (!(x > 35 && y > 35 && x < picture.width - 25 && y < picture.height - 25)) continue;
        if (x < reach || y < reach || x >= picture.width - reach || y >= picture.height - reach) continue;
        apertureSumsAtOffsets(picture, x, y, R, R, R - 1, sums);
        std::int64_t best = 0;
        int bestX = x, bestY = y;
        for (int dx = -R; dx <= R; ++dx) {
            for (int dy = -R; dy <= R; ++dy) {
                const std::int64_t s = sums[static_cast<std::size_t>(dy + R) * n + dx + R];
                if (s > best) {
                    best = s;
                    bestX = x + dx;
                    bestY = y + dy;
                }
            }
        }
        if (bestX != x || bestY != y) {
            map.set(x, y, ' ');
            stars.x[i] = bestX;
            stars.y[i] = bestY;
            map.set(bestX, bestY, '*');
        }
    }
}

} // namespace brelmo
