/*
 * Measures stars on the picture planes with a circular aperture and a background ring, and draws
 * the matching circles into an overlay. measureAperture refuses positions near an edge through
 * apertureEdge, sums the aperture and the enabled sides of the ring row by row, and can clip the
 * ring to values near its mean before storing the sums. With an overlay it then calls
 * markAperture, which builds offsets with apertureMarks and writes them with drawMarks. trackStar
 * moves a position to the brightest aperture, using apertureSumsAtOffsets to get every aperture
 * sum over a square of offsets from row prefix sums. lochblendeFlux is a separate plain loop that
 * returns the aperture sum minus the background.
 */
#include "brelmo/measure/aperture.h"

#include <algorithm>
#include <cmath>

namespace brelmo {
namespace {

// r <= d < r + 0.5: the circle that the marks draw.
bool onCircle(std::int64_t d2, int r) {
    // Example r = 3: outer = 7, so 9 <= d2 and 4·d2 < 49, which keeps d2 from 9 to 12, such as
    // (3,0) and (3,1) but not (2,2) with 8. r = 0 marks only the centre, and a negative r marks
    // nothing because outer is then not positive.
    const std::int64_t outer = 2 * static_cast<std::int64_t>(r) + 1;
    return (r <= 0 || d2 >= static_cast<std::int64_t>(r) * r) && outer > 0 && 4 * d2 < outer * outer;
}

bool onSide(RingSides sides, int cc, int rr, int x, int y) {
    // With x = y = 0, as apertureMarks calls it, dy > 0 needs s2, dy < 0 needs s1, dx > 0 needs s4
    // and dx < 0 needs s3. A point on a centre line needs both sides of that line, which is the
    // same choice measureAperture makes for the ring.
    return (rr < y || sides.s2) && (rr > y || sides.s1) && (cc < x || sides.s4) && (cc > x || sides.s3);
}

// Largest k >= 0 with k² < n, or -1 when there is none.
long long largestBelow(long long n) {
    if (n <= 0) return -1;
    // The square root of the double only gives a start, and the two loops step it until it is
    // exact even where rounding misses. Example: n = 10 gives 3 and n = 9 gives 2, while
    // largestAtMost(9) asks largestBelow(10) and gives 3.
    long long k = static_cast<long long>(std::sqrt(static_cast<double>(n)));
    while (k * k >= n) --k;
    while ((k + 1) * (k + 1) < n) ++k;
    return k;
}
// Largest k >= 0 with k² <= n, or -1 when there is none.
long long largestAtMost(long long n) { return n < 0 ? -1 : largestBelow(n + 1); }

// Per-thread buffers of ring pixel values, one per plane. They are reused between calls, and
// resize keeps their capacity.
struct RingLists {
    std::vector<std::uint32_t> v0, v1, v2;
};

} // namespace

// Coordinates are widened to long long, so adding box cannot overflow. Example with box 20: x = 29
// gives 9 < 10 and so NearEdge. On the far side the square must reach no further than naxis1 - 10
// and naxis2 - 10, and it must also stay inside the picture's own width and height.
EdgeRefusal apertureEdge(const Picture& picture, const ApertureSettings& settings, int x, int y, int box) {
    const long long xl = x, yl = y, b = box;
    if (xl - b < 10 || yl - b < 10) return EdgeRefusal::NearEdge;
    if (settings.naxis1 - 10LL < xl + b || settings.naxis2 - 10LL < yl + b || xl + b >= picture.width ||
        yl + b >= picture.height)
        return EdgeRefusal::FarEdge;
    return EdgeRefusal::None;
}

// Fills sums with the aperture and ring totals around (x, y) within a square of half-side box. On
// a refusal it returns the edge and leaves sums as they were, because the reset comes after the
// check. kind matters only for the marks drawn when overlay is given.
EdgeRefusal measureAperture(const Picture& picture, const ApertureSettings& settings, int x, int y, int box,
                            RingSides sides, ApertureSums& sums, const Overlay* overlay, int kind) {
    const EdgeRefusal edge = apertureEdge(picture, settings, x, y, box);
    if (edge != EdgeRefusal::None) return edge;
    sums = ApertureSums{};
    // Lists as large as the scanned square, so that no ring can outgrow them.
    thread_local RingLists lists;
    const std::size_t side = box >= 0 ? 2 * static_cast<std::size_t>(box) + 1 : 0;
    lists.v0.resize(side * side);
    // red selects the second plane. With colour but not red, list1 and r1 stay null, the
    // second-plane sums stay 0, and v1 reads as 0 in the saturation test.
    const bool red = settings.colour && settings.red;
    if (settings.colour) {
        lists.v1.resize(side * side);
        lists.v2.resize(side * side);
    }
    // Each row of the square holds the aperture as one run of columns and the ring as up to three runs
    // (left of the centre, the centre column, right of it), found from the integer squares once per row.
    // The sums stay in locals: the list stores would otherwise make the compiler keep them in memory.
    std::uint32_t* list0 = lists.v0.data();
    std::uint32_t* list1 = red ? lists.v1.data() : nullptr;
    std::uint32_t* list2 = settings.colour ? lists.v2.data() : nullptr;
    // The sums are 64-bit because many 32-bit pixel values are added into them.
    std::int64_t sum0 = 0, sum1 = 0, sum2 = 0, back0 = 0, back1 = 0, back2 = 0;
    std::uint32_t peak = 0;
    int saturated = 0, nPixels = 0, ringCount = 0;
    const long long r2R = static_cast<long long>(settings.R) * settings.R;
    const long long r2U = static_cast<long long>(settings.U) * settings.U;
    for (int rr = y - box; rr <= y + box; ++rr) {
        const long long dy = rr - y;
        const long long dy2 = dy * dy;
        const auto* r0 = reinterpret_cast<const std::uint32_t*>(picture.plane0 + rr * kPlaneStride);
        const auto* r1 = red ? reinterpret_cast<const std::uint32_t*>(picture.plane1 + rr * kPlaneStride) : nullptr;
        const auto* r2 =
            settings.colour ? reinterpret_cast<const std::uint32_t*>(picture.plane2 + rr * kPlaneStride) : nullptr;
        // Aperture: |dx| <= a; ring: b < |dx| <= c (b = -1: the centre column too).
        const long long a = settings.R > 0 ? std::min<long long>(largestBelow(r2R - dy2), box) : -1;
        // Worked row dy = 0 with R = 3 and U = 6: a = 2 gives aperture columns x-2..x+2, and b = 3
        // with c = 5 gives ring columns x±4..x±5. The columns x±3, where d² = R², belong to
        // neither. So the aperture is d² < R² and the ring is R² < d² < U². Where R² - dy² < 0, b
        // is -1 and the centre column joins the ring.
        const long long b = settings.R < 0 ? -1 : largestAtMost(r2R - dy2);
        const long long c = settings.U > 0 ? std::min<long long>(largestBelow(r2U - dy2), box) : -1;
        // The aperture ignores sides; only the ring is cut by them.
        if (a >= 0) {
            const int from = static_cast<int>(x - a), to = static_cast<int>(x + a);
            nPixels += to - from + 1;
            if (settings.colour) {
                for (int cc = from; cc <= to; ++cc) {
                    const std::uint32_t v0 = r0[cc], v1 = r1 != nullptr ? r1[cc] : 0u, v2 = r2[cc];
                    sum0 += v0;
                    sum1 += v1;
                    sum2 += v2;
                    peak = std::max(peak, v0);
                    // In colour one pixel can add up to three saturation counts: the third plane
                    // above 64000, the second plane above 64000, and the difference v0 - v1 - v2,
                    // taken in unsigned 32-bit arithmetic, above 64000.
                    saturated += (v2 > 64000u) + (v1 > 64000u) + (v0 - v1 - v2 > 64000u);
                }
            } else {
                for (int cc = from; cc <= to; ++cc) {
                    const std::uint32_t v0 = r0[cc];
                    sum0 += v0;
                    peak = std::max(peak, v0);
                    // In mono the test is v0 >= 64000, one value lower than the colour test.
                    saturated += v0 > 63999u;
                }
            }
        }
        const bool rowOn = dy < 0 ? sides.s1 : dy > 0 ? sides.s2 : (sides.s1 && sides.s2);
        // Rows with no ring are skipped: here dy² >= U², or the inner bound already reaches the
        // outer one.
        if (!rowOn || c < 0 || b >= c) continue;
        const auto addRing = [&](int from, int to) {
            for (int cc = from; cc <= to; ++cc) {
                const std::uint32_t v0 = r0[cc];
                back0 += v0;
                list0[ringCount] = v0;
                if (list2 != nullptr) {
                    back2 += r2[cc];
                    list2[ringCount] = r2[cc];
                }
                if (list1 != nullptr) {
                    back1 += r1[cc];
                    list1[ringCount] = r1[cc];
                }
                ++ringCount;
            }
        };
        // first keeps the two side runs off the centre column. That column is added once by the
        // middle call, and only when both s3 and s4 are set, which matches onSide for dx = 0.
        const long long first = std::max<long long>(b + 1, 1);
        if (sides.s3 && first <= c) addRing(static_cast<int>(x - c), static_cast<int>(x - first));
        if (b < 0 && sides.s3 && sides.s4) addRing(x, x);
        if (sides.s4 && first <= c) addRing(static_cast<int>(x + first), static_cast<int>(x + c));
    }
    sums.sum = sum0;
    sums.sumR = sum1;
    sums.sumG = sum2;
    sums.back = back0;
    sums.backR = back1;
    sums.backG = back2;
    sums.peak = peak;
    sums.saturated = saturated;
    sums.nPixels = nPixels;
    int kept = ringCount;
    // Example ring 10, 10, 10, 14: sum 44, squares 496, and n·squares - total² = 1984 - 1936 = 48.
    // The variance is 48 / 16 = 3 and sd = √2, giving the range ceil(9.59) = 10 to floor(12.41) =
    // 12. The three 10s stay, so back becomes 30 over 3 pixels.
    if (settings.clipRing && ringCount > 0) {
        // Mean and variance from exact integer sums; a value is kept when it lies within one (reduced)
        // standard deviation of the mean, which for integer values is an integer range.
        using Wide = unsigned __int128;
        // 128-bit integers hold n times the sum of squares, which can exceed 64 bits for large
        // rings of bright pixels.
        Wide squares = 0;
        for (int i = 0; i < ringCount; ++i)
            squares += static_cast<Wide>(static_cast<std::uint64_t>(list0[i]) * list0[i]);
        const Wide n = static_cast<Wide>(ringCount);
        const Wide total = static_cast<Wide>(back0);
        const double mean = static_cast<double>(back0) / ringCount;
        const double variance =
            static_cast<double>(n * squares - total * total) / (static_cast<double>(ringCount) * ringCount);
        // Below a variance of 1, such as a ring of equal values, no clipping happens and every
        // ring pixel counts.
        if (variance >= 1.0) {
            const double sd = std::sqrt(variance - 1.0);
            const double low = std::ceil(mean - sd), high = std::floor(mean + sd);
            const std::uint32_t lo = low <= 0 ? 0u : static_cast<std::uint32_t>(std::min(low, 4294967295.0));
            const std::uint32_t hi = high < 0 ? 0u : static_cast<std::uint32_t>(std::min(high, 4294967295.0));
            std::int64_t keep0 = 0, keep1 = 0, keep2 = 0;
            int stay = 0;
            // When high < 0, stay remains 0 and the ring stays unclipped.
            if (high >= 0) {
                for (int i = 0; i < ringCount; ++i) {
                    const std::uint32_t v = list0[i];
                    if (v < lo || v > hi) continue;
                    ++stay;
                    keep0 += v;
                    if (list2 != nullptr) keep2 += list2[i];
                    if (list1 != nullptr) keep1 += list1[i];
                }
            }
            // A ring of two equally frequent values would lose every value: it stays unclipped.
            if (stay > 0) {
                sums.back = keep0;
                sums.backR = keep1;
                sums.backG = keep2;
                kept = stay;
            }
        }
    }
    // nBackPixels counts only the kept ring pixels, so it pairs with the possibly clipped back
    // sums.
    sums.nBackPixels = kept;

    // Marks are drawn only after a successful measurement, never for a refused position.
    if (overlay != nullptr) markAperture(settings, x, y, box, sides, *overlay, kind);
    return EdgeRefusal::None;
}

// Returns offsets from the centre rather than coordinates, so one set can be drawn at many
// positions. A kind of 0 or less draws nothing and 1 draws only the aperture circle. A kind of 2
// or more also draws the ring circle on its enabled sides, and kind 3 uses the other mark code.
ApertureMarks apertureMarks(const ApertureSettings& settings, int box, RingSides sides, int kind) {
    ApertureMarks marks;
    if (kind < 1) return marks;
    marks.code = kind == 3 ? kMark255 : kMark253;
    for (int dy = -box; dy <= box; ++dy) {
        for (int dx = -box; dx <= box; ++dx) {
            const std::int64_t d2 = static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy;
            const bool outer = kind >= 2 && onCircle(d2, settings.U) && onSide(sides, dx, dy, 0, 0);
            if (outer || onCircle(d2, settings.R)) {
                // Each circle pixel is written together with (dx+1, dy) and (dx, dy+1), which
                // thickens the line. Hits next to each other can repeat an offset.
                marks.offsets.push_back({dx, dy});
                marks.offsets.push_back({dx + 1, dy});
                marks.offsets.push_back({dx, dy + 1});
            }
        }
    }
    return marks;
}

void drawMarks(const ApertureMarks& marks, int x, int y, const Overlay& overlay) {
    for (const auto& [dx, dy] : marks.offsets) overlay.set(x + dx, y + dy, marks.code);
}

void markAperture(const ApertureSettings& settings, int x, int y, int box, RingSides sides, const Overlay& overlay,
                  int kind) {
    drawMarks(apertureMarks(settings, box, sides, kind), x, y, overlay);
}

// Fills out row-major with (2·range + 1)² sums on plane 0: out[(dy + range)·n + dx + range] is the
// sum of pixels with a² + b² < radius² and |a|, |b| <= box, centred on (x + dx, y + dy). It reads
// the square reaching range + box from (x, y) without checks, so the caller must keep that square
// inside the picture.
void apertureSumsAtOffsets(const Picture& picture, int x, int y, int range, int radius, int box,
                           std::vector<std::int64_t>& out) {
    range = std::max(range, 0);
    box = std::max(box, 0);
    const int n = 2 * range + 1;
    out.assign(static_cast<std::size_t>(n) * n, 0);
    // Half-width of the aperture in each row of the square: a² + b² < radius², |a| <= box.
    thread_local std::vector<int> halfWidth;
    halfWidth.assign(2 * static_cast<std::size_t>(box) + 1, -1);
    // A radius of 0 or less leaves every half-width at -1, so out stays all zero.
    const std::int64_t r2 = radius > 0 ? static_cast<std::int64_t>(radius) * radius : 0;
    for (int b = -box; b <= box; ++b) {
        const std::int64_t left = r2 - static_cast<std::int64_t>(b) * b;
        if (left <= 0) continue;
        std::int64_t w = static_cast<std::int64_t>(std::sqrt(static_cast<double>(left)));
        while (w * w >= left) --w;
        while ((w + 1) * (w + 1) < left) ++w;
        halfWidth[b + box] = static_cast<int>(std::min<std::int64_t>(w, box));
    }
    // Running sums along each row of the region that the offsets reach.
    const int reach = range + box;
    const int cols = 2 * reach + 1;
    thread_local std::vector<std::int64_t> prefix;
    // Each prefix row has cols + 1 entries with a leading 0, so the sum of columns i..j is row[j +
    // 1] - row[i].
    prefix.assign(static_cast<std::size_t>(cols + 1) * cols, 0);
    for (int r = 0; r < cols; ++r) {
        std::int64_t* row = &prefix[static_cast<std::size_t>(r) * (cols + 1)];
        const int py = y - reach + r;
        for (int c = 0; c < cols; ++c) row[c + 1] = row[c] + picture.p0(x - reach + c, py);
    }
    // For one row offset of the aperture, the contributions to all column offsets are adjacent differences
    // of one row of running sums: a loop the compiler can vectorise.
    for (int dy = -range; dy <= range; ++dy) {
        std::int64_t* acc = &out[static_cast<std::size_t>(dy + range) * n];
        for (int b = -box; b <= box; ++b) {
            const int w = halfWidth[b + box];
            if (w < 0) continue;
            const std::int64_t* row = &prefix[static_cast<std::size_t>(dy + b + reach) * (cols + 1)];
            // Example with range 1, box 2 and radius 2: reach is 3, the half-width is 1 for b =
            // -1..1 and -1 for b = ±2, so each out value is a 3 x 3 block sum. For k = 0 (dx = -1)
            // and w = 1, hi - lo spans prefix columns 1..3, which are x-2..x.
            const std::int64_t* hi = row + (reach - range) + w + 1;
            const std::int64_t* lo = row + (reach - range) - w;
            for (int k = 0; k < n; ++k) acc[k] += hi[k] - lo[k];
        }
    }
}

// Moves (x, y) to the offset within ±box whose aperture of radius settings.R holds the largest
// positive sum. A status of -1 means x - box < 0 or an edge refusal, and -2 means y - box < 0.
TrackResult trackStar(const Picture& picture, const ApertureSettings& settings, int x, int y, int box) {
    TrackResult result;
    result.x = x;
    result.y = y;
    box = std::max(box, 0);
    if (static_cast<long long>(x) - box < 0) {
        result.status = -1;
        return result;
    }
    if (static_cast<long long>(y) - box < 0) {
        result.status = -2;
        return result;
    }
    // Every position of the box must be measurable: its two extreme corners decide.
    result.edge = apertureEdge(picture, settings, x - box, y - box, box);
    // The sums read up to 2·box from (x, y), because both range and box equal box. Checking the
    // corners (x - box, y - box) and (x + box, y + box) with the same box covers exactly that
    // square.
    if (result.edge == EdgeRefusal::None) result.edge = apertureEdge(picture, settings, x + box, y + box, box);
    if (result.edge != EdgeRefusal::None) {
        result.status = -1;
        return result;
    }
    thread_local std::vector<std::int64_t> sums;
    apertureSumsAtOffsets(picture, x, y, box, settings.R, box, sums);
    const int n = 2 * box + 1;
    std::int64_t best = 0;
    bool found = false;
    for (int dy = -box; dy <= box; ++dy) {
        for (int dx = -box; dx <= box; ++dx) {
            const std::int64_t s = sums[static_cast<std::size_t>(dy + box) * n + dx + box];
            // The comparison is strict: among equal sums the first in row order wins, and a sum of
            // 0 or less never moves the position.
            if (s > best) {
                best = s;
                result.x = x + dx;
                result.y = y + dy;
                found = true;
            }
        }
    }
    // onBorder flags a best position on the rim of the search square, where a larger sum could lie
    // beyond it. With no positive sum it is set only when box is 0.
    if (found)
        result.onBorder = result.x == x - box || result.x == x + box || result.y == y - box || result.y == y + box;
    else
        result.onBorder = box == 0;
    return result;
}

// Uses plane 0 with an inclusive aperture d² <= R², unlike measureAperture's d² < R², and a ring
// R² < d² <= U², or d² <= U² when R < 0. Example R = 2, U = 4: there are 13 aperture pixels, so an
// aperture sum of 5000 and a ring mean of 100 give 5000 - 13·100 = 3700.
LochblendeResult lochblendeFlux(const Picture& picture, int x, int y, int R, int U) {
    LochblendeResult result;
    const int w = picture.width, h = picture.height;
    // Positions within 31 pixels of any border return the default result untouched.
    if (x <= 30 || x >= w - 31 || y <= 30 || y >= h - 31) return result;
    // A negative U shrinks the scanned square to the centre pixel alone.
    const int half = std::max(U, 0);
    if (static_cast<long long>(x) - half < 0 || static_cast<long long>(x) + half >= w ||
        static_cast<long long>(y) - half < 0 || static_cast<long long>(y) + half >= h)
        return result;
    const std::int64_t r2 = static_cast<std::int64_t>(R) * R;
    const std::int64_t u2 = static_cast<std::int64_t>(U) * U;
    std::int64_t a = 0, b = 0, n = 0, m = 0;
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            const std::int64_t d2 = static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy;
            const std::int64_t v = picture.plane0[(y + dy) * kPlaneStride + x + dx];
            if (R >= 0 && d2 <= r2) {
                a += v;
                ++n;
            } else if ((R < 0 || d2 > r2) && d2 <= u2) {
                b += v;
                ++m;
            }
        }
    }
    // An empty ring is flagged and treated as zero background, and setting m to 1 avoids a
    // division by zero.
    if (m == 0) {
        result.emptyAnnulus = true;
        b = 0;
        m = 1;
    }
    // The subtraction is done in float before the result is clamped to the int32 range.
    const float flux = static_cast<float>(a) - static_cast<float>(n) * static_cast<float>(b) / static_cast<float>(m);
    result.flux = clampToInt32(static_cast<double>(flux));
    return result;
}

} // namespace brelmo
