#pragma once

// Finding the stars of a picture inside the active area, measuring and ordering them, and the position
// refinements and close-pair removal of the Stars menu. Everything here works on plain arrays.

#include <climits>
#include <cstdint>
#include <vector>

#include "brelmo/measure/aperture.h"
#include "brelmo/measure/plane.h"

namespace brelmo {

constexpr int kMaxStars = 10000;     // entries of the star tables
constexpr int kMaxDetections = 9999; // detections one search keeps

// The active area: left x, right x, bottom y, top y (top y is the smaller row number).
struct Area {
    int left = 0, right = 0, bottom = 0, top = 0;
};

// The rows and columns a search scans: 50 pixels inside the area, cut to the picture far enough inside
// that every read (pair sums r + 1 away, the 3 x 3 block, the refinement R - 1 away) lies in it.
// Upper bounds are excluded.
struct ScanRect {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};
ScanRect searchScanRect(const Picture& picture, const Area& area, int pairDistance, int apertureRadius);

// The noise of the sky over a scan: the standard deviation of single pixels, taken from the differences of
// pixels eight columns apart (far enough that a smoothing does not tie them together, near enough that a
// sloping sky adds nothing), with stars and hot pixels clipped off at three standard deviations. 0 for an
// empty scan.
double skyNoise(const Picture& picture, const ScanRect& rect);

// The lowest threshold at which a detection still stands out of the sky of the area the search scans: three
// times the sky's noise, rounded up. A noise peak never gets near it, a star of the picture does.
int significantDeltaHell(const Picture& picture, const Area& area, float minStarDistance, int apertureRadius);

struct FoundStar {
    std::int32_t x = 0, y = 0;
    std::int64_t level = 0;    // 3 x 3 mean where the star was detected; 0 = dropped as the fainter of a pair
    std::int64_t ringMean = 0; // mean of the eight pair pixels around the detection
    std::int32_t flux = 0;
    std::uint8_t flags = 0; // the table's flag byte travels with its entry through every sort
};

struct DetectSettings {
    int deltaHell = 0;
    float minStarDistance = 0;
    int apertureRadius = 0;
    Area area;
};

// One level of the search: candidates and local maxima (at most 9,999), close pairs in detection order,
// the stable sort by level and the refinement of the stars. `flags` are the table's flag bytes, entry by
// entry; the detections take them in detection order and carry them along.
struct Detections {
    std::vector<FoundStar> stars; // every detection, sorted by level
    int count = 0;                // leading detections with a level above 0
    bool overflow = false;        // the detection list filled up
};
Detections detectStars(const Picture& picture, const DetectSettings& settings, const std::uint8_t* flags);

// Measures entries 0 .. count-1: the tracked position and the net flux of the aperture (ring clipped,
// all planes). `greenNet` takes the green-plane net (colour and FITS pictures); otherwise the plane-0 net
// (8-bit pictures, whose planes 1 and 2 hold an earlier picture). A refused position keeps its place and
// gets flux 0; so does a star without ring pixels. Returns the number of refused stars; `firstRefusal`
// receives the first refused position and why.
struct Refusal {
    int x = 0, y = 0;
    EdgeRefusal edge = EdgeRefusal::None;
};
int measureStarFluxes(const Picture& picture, const ApertureSettings& aperture, bool greenNet, std::int32_t* xs,
                      std::int32_t* ys, std::int32_t* fluxes, int count, const Overlay* overlay, Refusal* firstRefusal);

// The stable order of entries 0 .. count-1 by a key, largest first: entry k of the result is the old index
// of the new entry k.
std::vector<int> orderByKeyDescending(const std::int32_t* key, int count);
std::vector<int> orderByKeyDescending(const std::int64_t* key, int count);

// Moves the entries 0 .. order.size()-1 of one column into the given order.
template <typename T>
void applyOrder(T* column, const std::vector<int>& order) {
    std::vector<T> copy(column, column + order.size());
    for (std::size_t k = 0; k < order.size(); ++k) column[k] = copy[static_cast<std::size_t>(order[k])];
}

// The whole search: levels of detection and measuring that lower the threshold while fewer stars than
// wanted are found, and stop at the latest when the threshold no longer changes. No level runs below
// `lowestDeltaHell`: a threshold below it (from the settings or from lowering) is raised to it.
struct SearchSettings {
    int deltaHell = 0;
    int lowestDeltaHell = INT_MIN;
    float minStarDistance = 0;
    int apertureRadius = 0;    // R
    int environmentRadius = 0; // U
    int wantedStars = 0;
    Area area;
    int naxis1 = 0, naxis2 = 0;
    bool greenNet = true;
};
struct SearchOutcome {
    std::vector<FoundStar> stars; // every detection of the last level; the first `count` are the stars
    int count = 0;
    int levels = 0;            // searches run (threshold lowered levels - 1 times)
    int deltaHell = 0;         // threshold for the next search
    int lastDeltaHell = 0;     // threshold of the last level
    float minStarDistance = 0; // raised to 2 R by the measuring
    bool overflow = false;
    bool thresholdStuck = false; // fewer stars than wanted and the threshold could not be lowered further
    int refused = 0;
    Refusal firstRefusal;
    std::vector<std::uint8_t> flags; // the table's flag bytes after the sorts
};
SearchOutcome searchStars(const Picture& picture, const SearchSettings& settings, const std::uint8_t* flags,
                          int flagCount, const Overlay* overlay);

// The star map beside the planes: ' ' nothing, '*' a star's position.
struct StarMap {
    char* cells = nullptr;
    int width = 0, height = 0;
    void set(int x, int y, char c) const {
        if (cells != nullptr && x >= 0 && y >= 0 && x < width && y < height) cells[y * kPlaneStride + x] = c;
    }
};

// The columns of the found-star table that the refinements touch.
struct StarColumns {
    std::int32_t* x = nullptr;
    std::int32_t* y = nullptr;
    std::int32_t* flux = nullptr;
    std::uint8_t* flags = nullptr;
    int count = 0; // found stars: entries 0 .. count-1
};

// For every ordered pair of found stars no farther apart than minDistance, the fainter (on equal flux the
// one of lower index in the pair's first place) is removed: flag 0x80, flux 0, its star-map cell blank and
// the other's an asterisk. Pairs are visited in the order i outer, j inner.
void removeCloseStars(const StarColumns& stars, float minDistance, const StarMap& map);

// Intensity-weighted centroid of stars 1 .. count-1 over their 21 x 21 box, pixels strictly inside the stop
// ring above (stop-ring mean + level) / 2. Stars without a ring radius, whose box leaves the picture or
// whose weights sum to 0 are skipped. Returns the number of stars moved or kept by the centroid.
int massCentre(const Picture& picture, const StarColumns& stars, const std::int32_t* radius,
               const std::int32_t (*ringSum)[kMaxStars], const std::int32_t* level, const StarMap& map);

// Moves each found star to the offset within +-R whose disc of radius R holds the largest sum. Only stars
// whose discs stay inside the picture (and that lie 35 / 25 pixels inside as before) are considered.
void ringMaxCorrection(const Picture& picture, const StarColumns& stars, int R, const StarMap& map);

} // namespace brelmo
