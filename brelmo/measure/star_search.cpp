#include "brelmo/measure/star_search.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/side_by_side.h"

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

double skyNoise(const Picture& picture, const ScanRect& rect) {
    constexpr int kApart = 8;
    const int x1 = std::min(rect.x1, picture.width - kApart);
    if (rect.empty() || x1 <= rect.x0) return 0;
    // About 2^18 differences at most, on a regular grid over the scan.
    const double cells = static_cast<double>(x1 - rect.x0) * (rect.y1 - rect.y0);
    const int step = std::max(1, static_cast<int>(std::ceil(std::sqrt(cells / (1 << 18)))));
    std::vector<double> differences;
    differences.reserve(static_cast<std::size_t>(cells / step / step) + 1);
    for (int y = rect.y0; y < rect.y1; y += step)
        for (int x = rect.x0; x < x1; x += step)
            differences.push_back(static_cast<double>(picture.p0(x + kApart, y)) - picture.p0(x, y));
    // Clipping until the kept differences no longer change: stars fall away, the sky's spread stays.
    double mean = 0, spread = HUGE_VAL;
    std::size_t kept = differences.size() + 1;
    for (int round = 0; round < 50; ++round) {
        double sum = 0, squares = 0;
        std::size_t n = 0;
        for (const double d : differences) {
            if (!(std::abs(d - mean) <= 3 * spread)) continue;
            sum += d;
            squares += d * d;
            ++n;
        }
        if (n == 0 || n == kept) break;
        kept = n;
        mean = sum / static_cast<double>(n);
        spread = std::sqrt(std::max(0.0, squares / static_cast<double>(n) - mean * mean));
    }
    // A difference of two pixels spreads by the square root of 2 more than one pixel.
    return spread / std::sqrt(2.0);
}

int significantDeltaHell(const Picture& picture, const Area& area, float minStarDistance, int apertureRadius) {
    const ScanRect rect = searchScanRect(picture, area, truncatedDistance(minStarDistance), apertureRadius);
    return static_cast<int>(std::min(std::ceil(3 * skyNoise(picture, rect)), 1.0e9));
}

namespace {

// A peak of the scan: a pixel above its left and upper neighbours and not below its right and lower ones. It is
// a detection at threshold deltaHell exactly when 2 deltaHell < limit = 2 b - max(E, W, S, N), where b is the
// mean of its 3 x 3 block and E, W, S, N are the pixel pairs r and r + 1 away (the mean of the four pairs can
// never reach c = 2 b - 2 deltaHell while each of them stays below it).
struct Peak {
    std::int32_t x = 0, y = 0;
    std::int64_t level = 0, ringMean = 0, limit = 0;
};

// The peaks of one scan whose limit exceeds the floor, in raster order. A cut list holds only the first `cap`
// of them: it knows nothing beyond its last peak.
struct PeakList {
    int r = -1;
    ScanRect rect;
    std::int64_t floor = 0;
    bool cut = false;
    std::vector<Peak> peaks;
};

// Peaks above a floor kept by a search once its threshold is lowered: enough for every level down to the floor.
constexpr std::size_t kPeakListCap = std::size_t{1} << 20;

// The picture is scanned in strips of 1024 columns, so that the seven rows each pixel reads stay in the nearest
// cache whatever the picture's width; the peaks are put back into raster order afterwards.
constexpr int kStrip = 1024;
// Scans from about this many pixels on run their strips on several threads.
constexpr long long kThreadedScanPixels = 1 << 18;

// The peaks of the strip of columns sx .. sx1-1 above the floor, in raster order. A strip keeps at most `cap` of
// its own: one beyond that cannot be among the first `cap` of the picture. True when it had more.
bool scanStrip(const Picture& picture, const ScanRect& rect, int r, std::int64_t floor, std::size_t cap, int sx,
               int sx1, std::vector<Peak>& peaks) {
    const auto row = [&](int y) { return reinterpret_cast<const std::uint32_t*>(picture.plane0 + y * kPlaneStride); };
    std::uint8_t local[kStrip + 8];
    const int width = sx1 - sx;
    for (int y = rect.y0; y < rect.y1; ++y) {
        const std::uint32_t* up = row(y - 1) + sx;
        const std::uint32_t* mid = row(y) + sx;
        const std::uint32_t* down = row(y + 1) + sx;
        // The row that the next line of the scan reads first, asked for ahead of time.
        if (y + r + 2 < picture.height)
            for (int x = sx; x < sx1; x += 16) __builtin_prefetch(row(y + r + 2) + x, 0, 2);
        // Local maxima first, in a loop without branches that runs on vectors; most pixels end there.
        for (int i = 0; i < width; ++i) {
            const std::uint32_t p = mid[i];
            local[i] = static_cast<std::uint8_t>((mid[i - 1] < p) & (p >= mid[i + 1]) & (up[i] < p) & (p >= down[i]));
        }
        std::fill(local + width, local + width + 8, 0);
        const std::uint32_t* north0 = row(y - r) + sx;
        const std::uint32_t* north1 = row(y - r - 1) + sx;
        const std::uint32_t* south0 = row(y + r) + sx;
        const std::uint32_t* south1 = row(y + r + 1) + sx;
        // The maxima eight at a time, so that the loop does not guess wrong at every pixel.
        for (int group = 0; group < width; group += 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, local + group, sizeof bytes);
            for (; bytes != 0; bytes &= bytes - 1) {
                const int i = group + __builtin_ctzll(bytes) / 8;
                const std::uint64_t block = static_cast<std::uint64_t>(up[i - 1]) + up[i] + up[i + 1] + mid[i - 1] +
                                            mid[i] + mid[i + 1] + down[i - 1] + down[i] + down[i + 1];
                const std::int64_t b = static_cast<std::int64_t>(block / 9);
                const std::int64_t E = static_cast<std::int64_t>(mid[i + r]) + mid[i + r + 1];
                const std::int64_t W = static_cast<std::int64_t>(mid[i - r]) + mid[i - r - 1];
                const std::int64_t S = static_cast<std::int64_t>(south0[i]) + south1[i];
                const std::int64_t N = static_cast<std::int64_t>(north0[i]) + north1[i];
                const std::int64_t limit = 2 * b - std::max({E, W, S, N});
                if (limit <= floor) continue;
                if (peaks.size() >= cap) return true;
                peaks.push_back(Peak{sx + i, y, b, (E + W + S + N) / 8, limit});
            }
        }
    }
    return false;
}

PeakList findPeaks(const Picture& picture, const ScanRect& rect, int r, std::int64_t floor, std::size_t cap) {
    PeakList list;
    list.r = r;
    list.rect = rect;
    list.floor = floor;
    const int strips = rect.x1 > rect.x0 ? (rect.x1 - rect.x0 + kStrip - 1) / kStrip : 0;
    // Each strip on its own; a large scan spreads them over threads. They are joined in column order, which the
    // sort into raster order below makes no matter.
    std::vector<std::vector<Peak>> found(static_cast<std::size_t>(strips));
    std::vector<char> full(static_cast<std::size_t>(strips), 0);
    auto scan = [&](int first, int step) {
        for (int k = first; k < strips; k += step) {
            const int sx = rect.x0 + k * kStrip;
            std::vector<Peak>& peaks = found[static_cast<std::size_t>(k)];
            peaks.reserve(std::min<std::size_t>(cap, 1 << 14));
            full[static_cast<std::size_t>(k)] =
                scanStrip(picture, rect, r, floor, cap, sx, std::min(rect.x1, sx + kStrip), peaks);
        }
    };
    const long long pixels = static_cast<long long>(std::max(rect.x1 - rect.x0, 0)) * std::max(rect.y1 - rect.y0, 0);
    const int parts = platform::partsFor(pixels, kThreadedScanPixels, strips);
    platform::runSideBySide(parts, [&](int part) { scan(part, parts); });
    std::size_t total = 0;
    for (const std::vector<Peak>& peaks : found) total += peaks.size();
    list.peaks.reserve(total);
    for (int k = 0; k < strips; ++k) {
        list.peaks.insert(list.peaks.end(), found[static_cast<std::size_t>(k)].begin(),
                          found[static_cast<std::size_t>(k)].end());
        list.cut = list.cut || full[static_cast<std::size_t>(k)] != 0;
    }
    if (rect.x1 - rect.x0 > kStrip)
        std::sort(list.peaks.begin(), list.peaks.end(),
                  [](const Peak& a, const Peak& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    if (list.peaks.size() > cap) {
        list.peaks.resize(cap);
        list.cut = true;
    }
    return list;
}

// The detections of a threshold from a peak list collected down to at most that threshold: the first 9,999
// peaks above it in raster order. False when a cut list runs out before it has 9,999 of them.
bool selectDetections(const PeakList& list, std::int64_t T, std::vector<FoundStar>& found) {
    found.clear();
    for (const Peak& peak : list.peaks) {
        if (peak.limit <= T) continue;
        if (static_cast<int>(found.size()) >= kMaxDetections) return true;
        FoundStar star;
        star.x = peak.x;
        star.y = peak.y;
        star.level = peak.level;
        star.ringMean = peak.ringMean;
        found.push_back(star);
    }
    return static_cast<int>(found.size()) >= kMaxDetections || !list.cut;
}

bool sameRect(const ScanRect& a, const ScanRect& b) {
    return a.x0 == b.x0 && a.x1 == b.x1 && a.y0 == b.y0 && a.y1 == b.y1;
}

// One level of the search. With a peak list of a search, a list of the same scan collected down to this
// threshold answers it; otherwise the picture is scanned again, down to `floor` when the list shall serve the
// lower levels to come (and down to the threshold alone when that list is cut too early).
Detections detectLevel(const Picture& picture, const DetectSettings& settings, const std::uint8_t* flags,
                       PeakList* peaks, std::int64_t floor) {
    Detections result;
    const int r = truncatedDistance(settings.minStarDistance);
    const std::int64_t T = 2 * static_cast<std::int64_t>(settings.deltaHell);
    const ScanRect rect = searchScanRect(picture, settings.area, r, settings.apertureRadius);
    std::vector<FoundStar>& found = result.stars;
    const bool usable = peaks != nullptr && peaks->r == r && sameRect(peaks->rect, rect) && peaks->floor <= T;
    if (!usable || !selectDetections(*peaks, T, found)) {
        PeakList scanned = findPeaks(picture, rect, r, std::min(floor, T), floor < T ? kPeakListCap : kMaxDetections);
        if (!selectDetections(scanned, T, found)) {
            scanned = findPeaks(picture, rect, r, T, kMaxDetections);
            selectDetections(scanned, T, found);
        }
        if (peaks) *peaks = std::move(scanned);
    }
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

} // namespace

Detections detectStars(const Picture& picture, const DetectSettings& settings, const std::uint8_t* flags) {
    return detectLevel(picture, settings, flags, nullptr, 2 * static_cast<std::int64_t>(settings.deltaHell));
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

namespace {
// measureStarFluxes, with each star's refusal (None when it was measured) in `edges` when asked for.
// Measurings of about this many stars on run in parts on several threads.
constexpr long long kThreadedMeasureStars = 64;

int measureEach(const Picture& picture, const ApertureSettings& aperture, bool greenNet, std::int32_t* xs,
                std::int32_t* ys, std::int32_t* fluxes, int count, const Overlay* overlay, Refusal* firstRefusal,
                EdgeRefusal* edges) {
    if (edges != nullptr) std::fill(edges, edges + std::max(count, 0), EdgeRefusal::None);
    // Stars are measured row band by row band: neighbours in the order then share the pages of their rows.
    // Each star's result depends on its own square only, so the order changes nothing else.
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return ys[a] != ys[b] ? ys[a] < ys[b] : a < b; });
    const int reach = static_cast<int>(std::clamp(std::max(2LL * aperture.R, static_cast<long long>(aperture.U)) + 1,
                                                  1LL, static_cast<long long>(kPlaneStride)));
    // What measuring each star came to: refused, or measured (and so marked).
    std::vector<EdgeRefusal> refusal(order.size(), EdgeRefusal::None);
    std::vector<char> measured(order.size(), 0);
    // The stars order[first .. end-1]: each writes only its own entries.
    const auto measureRange = [&](std::size_t first, std::size_t end) {
        // Squares are asked for a few stars ahead, so that they arrive while the stars before them are summed.
        constexpr std::size_t kAhead = 4;
        for (std::size_t k = first; k < std::min(first + kAhead, end); ++k)
            prefetchSquare(picture, xs[order[k]], ys[order[k]], reach, aperture.colour,
                           aperture.colour && aperture.red);
        for (std::size_t k = first; k < end; ++k) {
            const int i = order[k];
            if (k + kAhead < end)
                prefetchSquare(picture, xs[order[k + kAhead]], ys[order[k + kAhead]], reach, aperture.colour,
                               aperture.colour && aperture.red);
            fluxes[i] = 0;
            const TrackResult tracked = trackStar(picture, aperture, xs[i], ys[i], aperture.R);
            if (tracked.status != 0) {
                refusal[static_cast<std::size_t>(i)] =
                    tracked.edge == EdgeRefusal::None ? EdgeRefusal::NearEdge : tracked.edge;
                continue;
            }
            xs[i] = tracked.x;
            ys[i] = tracked.y;
            ApertureSums sums;
            const EdgeRefusal edge = measureAperture(picture, aperture, xs[i], ys[i], aperture.U, RingSides{}, sums);
            if (edge != EdgeRefusal::None) {
                refusal[static_cast<std::size_t>(i)] = edge;
                continue;
            }
            measured[static_cast<std::size_t>(i)] = 1;
            if (sums.nBackPixels == 0) continue;
            const double net = greenNet ? static_cast<double>(sums.sumG) - sums.backScaledG()
                                        : static_cast<double>(sums.sum) - sums.backScaled();
            fluxes[i] = clampToInt32(net);
        }
    };
    // Many stars in contiguous parts of the order side by side; the refusals and the marks then in order.
    const int parts = platform::partsFor(static_cast<long long>(order.size()), kThreadedMeasureStars, 8);
    platform::runSideBySide(parts, [&](int part) {
        measureRange(order.size() * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts),
                     order.size() * static_cast<std::size_t>(part + 1) / static_cast<std::size_t>(parts));
    });
    // Worked out at the first star measured: only a square inside the picture is ever marked.
    std::optional<ApertureMarks> marks;
    int refused = 0;
    for (const int i : order) {
        const EdgeRefusal edge = refusal[static_cast<std::size_t>(i)];
        if (edge != EdgeRefusal::None) {
            if (refused == 0 && firstRefusal != nullptr) *firstRefusal = Refusal{xs[i], ys[i], edge};
            if (edges != nullptr) edges[i] = edge;
            ++refused;
        } else if (measured[static_cast<std::size_t>(i)] != 0 && overlay != nullptr) {
            if (!marks) marks = apertureMarks(aperture, aperture.U, RingSides{}, 2);
            drawMarks(*marks, xs[i], ys[i], *overlay);
        }
    }
    return refused;
}
} // namespace

int measureStarFluxes(const Picture& picture, const ApertureSettings& aperture, bool greenNet, std::int32_t* xs,
                      std::int32_t* ys, std::int32_t* fluxes, int count, const Overlay* overlay,
                      Refusal* firstRefusal) {
    return measureEach(picture, aperture, greenNet, xs, ys, fluxes, count, overlay, firstRefusal, nullptr);
}

namespace {
// What measuring gave for a start position. A star's measurement depends on its start position alone (its
// marks on the overlay too, all of one code), so a search measures each position once over all its levels.
struct Measurement {
    std::int32_t x = 0, y = 0, flux = 0;
    EdgeRefusal edge = EdgeRefusal::None;
};
using MeasurementMemo = std::unordered_map<std::uint64_t, Measurement>;

std::uint64_t positionKey(std::int32_t x, std::int32_t y) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 | static_cast<std::uint32_t>(y);
}

// measureStarFluxes over a level's stars, taking known positions from the memo and adding the new ones.
int measureRemembered(const Picture& picture, const ApertureSettings& aperture, bool greenNet, std::int32_t* xs,
                      std::int32_t* ys, std::int32_t* fluxes, int count, const Overlay* overlay, Refusal* firstRefusal,
                      MeasurementMemo& memo) {
    const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
    const std::vector<std::int32_t> startX(xs, xs + n), startY(ys, ys + n);
    std::vector<EdgeRefusal> edges(n);
    std::vector<int> fresh;
    for (std::size_t i = 0; i < n; ++i) {
        const auto known = memo.find(positionKey(startX[i], startY[i]));
        if (known == memo.end()) {
            fresh.push_back(static_cast<int>(i));
            continue;
        }
        xs[i] = known->second.x;
        ys[i] = known->second.y;
        fluxes[i] = known->second.flux;
        edges[i] = known->second.edge;
    }
    std::vector<std::int32_t> fx(fresh.size()), fy(fresh.size()), fflux(fresh.size());
    std::vector<EdgeRefusal> fedges(fresh.size());
    for (std::size_t k = 0; k < fresh.size(); ++k) {
        fx[k] = startX[static_cast<std::size_t>(fresh[k])];
        fy[k] = startY[static_cast<std::size_t>(fresh[k])];
    }
    measureEach(picture, aperture, greenNet, fx.data(), fy.data(), fflux.data(), static_cast<int>(fresh.size()),
                overlay, nullptr, fedges.data());
    for (std::size_t k = 0; k < fresh.size(); ++k) {
        const std::size_t i = static_cast<std::size_t>(fresh[k]);
        xs[i] = fx[k];
        ys[i] = fy[k];
        fluxes[i] = fflux[k];
        edges[i] = fedges[k];
        memo.emplace(positionKey(startX[i], startY[i]), Measurement{fx[k], fy[k], fflux[k], fedges[k]});
    }
    // The refusals counted, and the first one, in measuring order: by start row, then by index.
    std::vector<int> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return startY[a] != startY[b] ? startY[a] < startY[b] : a < b; });
    int refused = 0;
    for (int i : order) {
        if (edges[static_cast<std::size_t>(i)] == EdgeRefusal::None) continue;
        if (refused == 0 && firstRefusal != nullptr)
            *firstRefusal = Refusal{xs[i], ys[i], edges[static_cast<std::size_t>(i)]};
        ++refused;
    }
    return refused;
}
} // namespace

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
    const int lowest = settings.lowestDeltaHell;
    outcome.deltaHell = std::max(settings.deltaHell, lowest);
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
    // The first level scans for its own threshold; once the threshold is lowered, a scan keeps every peak down
    // to a quarter of it (six more lowering steps), and the levels after it only pick from that list.
    PeakList peaks;
    MeasurementMemo measurements;

    for (;;) {
        ++outcome.levels;
        outcome.lastDeltaHell = outcome.deltaHell;
        DetectSettings detect;
        detect.deltaHell = outcome.deltaHell;
        detect.minStarDistance = outcome.minStarDistance;
        detect.apertureRadius = settings.apertureRadius;
        detect.area = settings.area;
        const std::int64_t T = 2 * static_cast<std::int64_t>(outcome.deltaHell);
        Detections found = detectLevel(picture, detect, outcome.flags.data(), &peaks, outcome.levels == 1 ? T : T / 4);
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
        const int refused = measureRemembered(picture, aperture, settings.greenNet, xs.data(), ys.data(), fluxes.data(),
                                              measured, overlay, &refusal, measurements);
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
            const int lower = std::max(scaled(outcome.deltaHell, 0.8), lowest);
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
