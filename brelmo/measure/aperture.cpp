#include "brelmo/measure/aperture.h"

#include <algorithm>
#include <cmath>

namespace brelmo {
namespace {

// d < r on the integer square of the distance; no pixel is nearer than a radius of 0 or less.
bool within(std::int64_t d2, int r) { return r > 0 && d2 < static_cast<std::int64_t>(r) * r; }
// d > r; every pixel is farther than a negative radius.
bool beyond(std::int64_t d2, int r) { return r < 0 || d2 > static_cast<std::int64_t>(r) * r; }
// r <= d < r + 0.5: the circle that the marks draw.
bool onCircle(std::int64_t d2, int r)
{
    const std::int64_t outer = 2 * static_cast<std::int64_t>(r) + 1;
    return (r <= 0 || d2 >= static_cast<std::int64_t>(r) * r) && outer > 0 && 4 * d2 < outer * outer;
}

bool onSide(RingSides sides, int cc, int rr, int x, int y)
{
    return (rr < y || sides.s2) && (rr > y || sides.s1) && (cc < x || sides.s4) && (cc > x || sides.s3);
}

struct RingLists {
    std::vector<std::uint32_t> v0, v1, v2;
};

}  // namespace

EdgeRefusal apertureEdge(const Picture& picture, const ApertureSettings& settings, int x, int y, int box)
{
    const long long xl = x, yl = y, b = box;
    if (xl - b < 10 || yl - b < 10)
        return EdgeRefusal::NearEdge;
    if (settings.naxis1 - 10LL < xl + b || settings.naxis2 - 10LL < yl + b || xl + b >= picture.width
        || yl + b >= picture.height)
        return EdgeRefusal::FarEdge;
    return EdgeRefusal::None;
}

EdgeRefusal measureAperture(const Picture& picture, const ApertureSettings& settings, int x, int y, int box,
                            RingSides sides, ApertureSums& sums, const Overlay* overlay, int kind)
{
    const EdgeRefusal edge = apertureEdge(picture, settings, x, y, box);
    if (edge != EdgeRefusal::None)
        return edge;
    sums = ApertureSums{};
    // Lists as large as the scanned square, so that no ring can outgrow them.
    thread_local RingLists lists;
    const std::size_t side = box >= 0 ? 2 * static_cast<std::size_t>(box) + 1 : 0;
    lists.v0.resize(side * side);
    if (settings.colour) {
        lists.v1.resize(side * side);
        lists.v2.resize(side * side);
    }
    int ringCount = 0;
    for (int rr = y - box; rr <= y + box; ++rr) {
        const long long dy = rr - y;
        for (int cc = x - box; cc <= x + box; ++cc) {
            const long long dx = cc - x;
            const std::int64_t d2 = dx * dx + dy * dy;
            const std::uint32_t v0 = picture.p0(cc, rr);
            if (within(d2, settings.R)) {
                sums.sum += v0;
                ++sums.nPixels;
                sums.peak = std::max(sums.peak, v0);
                if (settings.colour) {
                    const std::uint32_t v1 = picture.p1(cc, rr);
                    const std::uint32_t v2 = picture.p2(cc, rr);
                    sums.sumG += v2;
                    sums.sumR += v1;
                    sums.saturated += (v2 > 64000u) + (v1 > 64000u) + (v0 - v1 - v2 > 64000u);
                } else if (v0 > 63999u) {
                    ++sums.saturated;
                }
            } else if (beyond(d2, settings.R) && within(d2, settings.U) && onSide(sides, cc, rr, x, y)) {
                sums.back += v0;
                lists.v0[ringCount] = v0;
                if (settings.colour) {
                    const std::uint32_t v1 = picture.p1(cc, rr);
                    const std::uint32_t v2 = picture.p2(cc, rr);
                    sums.backG += v2;
                    sums.backR += v1;
                    lists.v1[ringCount] = v1;
                    lists.v2[ringCount] = v2;
                }
                ++ringCount;
            }
        }
    }
    int kept = ringCount;
    if (settings.clipRing && ringCount > 0) {
        double mean = 0;
        for (int i = 0; i < ringCount; ++i)
            mean += lists.v0[i];
        mean /= ringCount;
        double variance = 0;
        for (int i = 0; i < ringCount; ++i)
            variance += (lists.v0[i] - mean) * (lists.v0[i] - mean);
        variance /= ringCount;
        if (variance >= 1.0) {
            const double sd = std::sqrt(variance - 1.0);
            const auto dropped = [&](std::uint32_t v) { return v < mean - sd || v > mean + sd; };
            int stay = 0;
            for (int i = 0; i < ringCount; ++i)
                stay += dropped(lists.v0[i]) ? 0 : 1;
            // A ring of two equally frequent values would lose every value: it stays unclipped.
            if (stay > 0) {
                sums.back = sums.backR = sums.backG = 0;
                for (int i = 0; i < ringCount; ++i) {
                    if (dropped(lists.v0[i]))
                        continue;
                    sums.back += lists.v0[i];
                    if (settings.colour) {
                        sums.backG += lists.v2[i];
                        sums.backR += lists.v1[i];
                    }
                }
                kept = stay;
            }
        }
    }
    sums.nBackPixels = kept;

    if (overlay != nullptr && kind >= 1) {
        const std::uint8_t code = kind == 3 ? kMark255 : kMark253;
        for (int rr = y - box; rr <= y + box; ++rr) {
            const long long dy = rr - y;
            for (int cc = x - box; cc <= x + box; ++cc) {
                const long long dx = cc - x;
                const std::int64_t d2 = dx * dx + dy * dy;
                const bool outer = kind >= 2 && onCircle(d2, settings.U) && onSide(sides, cc, rr, x, y);
                if (outer || onCircle(d2, settings.R)) {
                    overlay->set(cc, rr, code);
                    overlay->set(cc + 1, rr, code);
                    overlay->set(cc, rr + 1, code);
                }
            }
        }
    }
    return EdgeRefusal::None;
}

void apertureSumsAtOffsets(const Picture& picture, int x, int y, int range, int radius, int box,
                           std::vector<std::int64_t>& out)
{
    range = std::max(range, 0);
    box = std::max(box, 0);
    const int n = 2 * range + 1;
    out.assign(static_cast<std::size_t>(n) * n, 0);
    // Half-width of the aperture in each row of the square: a² + b² < radius², |a| <= box.
    thread_local std::vector<int> halfWidth;
    halfWidth.assign(2 * static_cast<std::size_t>(box) + 1, -1);
    const std::int64_t r2 = radius > 0 ? static_cast<std::int64_t>(radius) * radius : 0;
    for (int b = -box; b <= box; ++b) {
        const std::int64_t left = r2 - static_cast<std::int64_t>(b) * b;
        if (left <= 0)
            continue;
        std::int64_t w = static_cast<std::int64_t>(std::sqrt(static_cast<double>(left)));
        while (w * w >= left)
            --w;
        while ((w + 1) * (w + 1) < left)
            ++w;
        halfWidth[b + box] = static_cast<int>(std::min<std::int64_t>(w, box));
    }
    // Running sums along each row of the region that the offsets reach.
    const int reach = range + box;
    const int cols = 2 * reach + 1;
    thread_local std::vector<std::int64_t> prefix;
    prefix.assign(static_cast<std::size_t>(cols + 1) * cols, 0);
    for (int r = 0; r < cols; ++r) {
        std::int64_t* row = &prefix[static_cast<std::size_t>(r) * (cols + 1)];
        const int py = y - reach + r;
        for (int c = 0; c < cols; ++c)
            row[c + 1] = row[c] + picture.p0(x - reach + c, py);
    }
    for (int dy = -range; dy <= range; ++dy) {
        for (int dx = -range; dx <= range; ++dx) {
            std::int64_t sum = 0;
            for (int b = -box; b <= box; ++b) {
                const int w = halfWidth[b + box];
                if (w < 0)
                    continue;
                const std::int64_t* row = &prefix[static_cast<std::size_t>(dy + b + reach) * (cols + 1)];
                const int centre = dx + reach;
                sum += row[centre + w + 1] - row[centre - w];
            }
            out[static_cast<std::size_t>(dy + range) * n + dx + range] = sum;
        }
    }
}

TrackResult trackStar(const Picture& picture, const ApertureSettings& settings, int x, int y, int box)
{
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
    if (result.edge == EdgeRefusal::None)
        result.edge = apertureEdge(picture, settings, x + box, y + box, box);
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
            if (s > best) {
                best = s;
                result.x = x + dx;
                result.y = y + dy;
                found = true;
            }
        }
    }
    if (found)
        result.onBorder = result.x == x - box || result.x == x + box || result.y == y - box || result.y == y + box;
    else
        result.onBorder = box == 0;
    return result;
}

LochblendeResult lochblendeFlux(const Picture& picture, int x, int y, int R, int U)
{
    LochblendeResult result;
    const int w = picture.width, h = picture.height;
    if (x <= 30 || x >= w - 31 || y <= 30 || y >= h - 31)
        return result;
    const int half = std::max(U, 0);
    if (static_cast<long long>(x) - half < 0 || static_cast<long long>(x) + half >= w
        || static_cast<long long>(y) - half < 0 || static_cast<long long>(y) + half >= h)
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
    if (m == 0) {
        result.emptyAnnulus = true;
        b = 0;
        m = 1;
    }
    const float flux = static_cast<float>(a) - static_cast<float>(n) * static_cast<float>(b) / static_cast<float>(m);
    result.flux = clampToInt32(static_cast<double>(flux));
    return result;
}

}  // namespace brelmo
