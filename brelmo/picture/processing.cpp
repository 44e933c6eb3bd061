#include "brelmo/picture/processing.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace brelmo {

namespace {

std::size_t rowStart(int y) { return static_cast<std::size_t>(y) * kPlaneStride; }
std::uint32_t u(std::int32_t v) { return static_cast<std::uint32_t>(v); }
std::int32_t s(std::uint64_t v) { return static_cast<std::int32_t>(std::min<std::uint64_t>(v, INT32_MAX)); }

// Calls f(red, green, blue) for each pixel of a colour picture and stores the colours it returns.
template <class F>
void forEachColour(const PixelPlanes& planes, F f) {
    for (int y = 0; y < planes.height; ++y) {
        std::int32_t* p0 = planes.plane0 + rowStart(y);
        std::int32_t* p1 = planes.plane1 + rowStart(y);
        std::int32_t* p2 = planes.plane2 + rowStart(y);
        for (int x = 0; x < planes.width; ++x) {
            // Blue is what plane 0 holds beyond red and green; none when it holds less.
            const std::uint64_t all = u(p0[x]), rg = static_cast<std::uint64_t>(u(p1[x])) + u(p2[x]);
            std::uint32_t r = u(p1[x]), g = u(p2[x]), b = static_cast<std::uint32_t>(all > rg ? all - rg : 0);
            f(r, g, b);
            p1[x] = static_cast<std::int32_t>(r);
            p2[x] = static_cast<std::int32_t>(g);
            p0[x] = s(static_cast<std::uint64_t>(r) + g + b);
        }
    }
}

} // namespace

void RemoveHotPixels500(const PixelPlanes& planes, std::int32_t meanValue) {
    const float background = static_cast<float>(meanValue) * 1.4f;
    for (int y = planes.height - 2; y >= 2; --y) {
        std::int32_t* p0 = planes.plane0 + rowStart(y);
        const std::int32_t* up = p0 - kPlaneStride;
        const std::int32_t* down = p0 + kPlaneStride;
        for (int x = 1; x < planes.width - 1; ++x) {
            const std::uint64_t sum = static_cast<std::uint64_t>(u(up[x])) + u(down[x]) + u(p0[x - 1]) + u(p0[x + 1]);
            const float mean = static_cast<float>(sum) / 4.0f;
            if (background > mean && static_cast<float>(u(p0[x])) > mean + 500.0f) {
                p0[x] = static_cast<std::int32_t>(static_cast<std::uint32_t>(mean));
                planes.plane1[rowStart(y) + x] = planes.plane2[rowStart(y) + x] =
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(mean / 3.0f));
            }
        }
    }
}

void RemoveHotPixels100(const PixelPlanes& planes) {
    for (int y = planes.height - 2; y >= 2; --y) {
        std::int32_t* p0 = planes.plane0 + rowStart(y);
        for (int x = 1; x < planes.width - 1; ++x) {
            const auto treat = [&](std::uint64_t a, std::uint64_t b) {
                const std::uint64_t mean = (a + b) / 2;
                if (u(p0[x]) > mean + 100) {
                    p0[x] = s(mean);
                    planes.plane1[rowStart(y) + x] = planes.plane2[rowStart(y) + x] = s(mean / 3);
                }
            };
            treat(u(p0[x - 1]), u(p0[x + 1]));
            treat(u(p0[x - kPlaneStride]), u(p0[x + kPlaneStride]));
        }
    }
}

void SmoothPlane(std::int32_t* plane, std::int32_t* work, int width, int height) {
    for (int y = 1; y < height - 1; ++y) {
        const std::int32_t* in = plane + rowStart(y);
        std::int32_t* out = work + rowStart(y);
        for (int x = 1; x < width - 1; ++x) {
            const std::uint64_t sum = static_cast<std::uint64_t>(u(in[x - kPlaneStride])) + u(in[x + kPlaneStride]) +
                                      u(in[x - 1]) + u(in[x + 1]);
            out[x] = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum >> 2));
        }
    }
    for (int y = 1; y < height - 1; ++y)
        std::memcpy(plane + rowStart(y) + 1, work + rowStart(y) + 1,
                    static_cast<std::size_t>(std::max(width - 2, 0)) * sizeof(std::int32_t));
}

bool NormalisePlanes(const PixelPlanes& planes, int border, float factor) {
    std::uint32_t brightest = 0;
    for (int y = border + 1; y <= planes.height - border - 2; ++y)
        for (int x = border + 1; x <= planes.width - border - 2; ++x)
            brightest = std::max(brightest, u(planes.plane0[rowStart(y) + x]));
    const double scaled = static_cast<double>(brightest) * factor;
    const std::uint64_t c = scaled >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(scaled);
    if (c == 0) return false;
    for (std::int32_t* plane : {planes.plane0, planes.plane1, planes.plane2})
        for (int y = 0; y < planes.height; ++y) {
            std::int32_t* row = plane + rowStart(y);
            for (int x = 0; x < planes.width; ++x) row[x] = s(static_cast<std::uint64_t>(u(row[x])) * 764u / c);
        }
    return true;
}

void InvertGreyPlane(const PixelPlanes& planes) {
    for (int y = 0; y < planes.height; ++y) {
        std::int32_t* row = planes.plane0 + rowStart(y);
        for (int x = 0; x < planes.width; ++x) row[x] = 255 - (row[x] & 0xFF);
    }
}

void InvertColourPlanes(const PixelPlanes& planes) {
    forEachColour(planes, [](std::uint32_t& r, std::uint32_t& g, std::uint32_t& b) {
        r = r <= 253 ? 254 - r : 0;
        g = g <= 253 ? 254 - g : 0;
        b = b < 254 ? 254 - b : 0;
    });
}

void GreyPlanes(const PixelPlanes& planes) {
    for (int y = 0; y < planes.height; ++y)
        for (int x = 0; x < planes.width; ++x) {
            const std::size_t at = rowStart(y) + x;
            const std::int32_t a = static_cast<std::int32_t>(std::min<std::uint32_t>(u(planes.plane0[at]) / 3, 255));
            planes.plane1[at] = planes.plane2[at] = a;
            planes.plane0[at] = 3 * a;
        }
}

void SubtractLevel(const PixelPlanes& planes, std::uint32_t level) {
    forEachColour(planes, [level](std::uint32_t& r, std::uint32_t& g, std::uint32_t& b) {
        r = r > level ? r - level : 0;
        g = g > level ? g - level : 0;
        b = b > level ? b - level : 0;
    });
}

void DividePlanes(const PixelPlanes& planes, double divisor) {
    if (!(divisor > 0)) return;
    forEachColour(planes, [divisor](std::uint32_t& r, std::uint32_t& g, std::uint32_t& b) {
        const auto divide = [divisor](std::uint32_t c) {
            return static_cast<std::uint32_t>(std::min(c / divisor, 2147483647.0));
        };
        r = divide(r);
        g = divide(g);
        b = divide(b);
    });
}

} // namespace brelmo

namespace brelmo {

PsfOutcome AveragePsf(const Picture& picture, const std::int32_t* xs, const std::int32_t* ys, const std::int32_t* radii,
                      const std::uint8_t* flags, int count, std::int32_t (*kernel)[41]) {
    constexpr std::uint8_t kPsfStar = 0x40;
    static thread_local std::int64_t sums[41][41];
    std::memset(sums, 0, sizeof sums);
    PsfOutcome out;
    for (int i = 1; i < count; ++i) {
        if ((flags[i] & kPsfStar) == 0) continue;
        const int x = xs[i], y = ys[i];
        if (x - 20 < 0 || y - 20 < 0 || x + 20 >= picture.width || y + 20 >= picture.height) continue;
        ++out.stars;
        out.radius = std::max(out.radius, std::clamp(radii[i], 0, 20));
        for (int row = 0; row < 41; ++row)
            for (int col = 0; col < 41; ++col) sums[row][col] += picture.p0(x - 20 + col, y - 20 + row);
    }
    for (int row = 0; row < 41; ++row)
        for (int col = 0; col < 41; ++col)
            kernel[row][col] = out.stars ? clampToInt32(static_cast<long long>(sums[row][col] / out.stars)) : 0;
    if (out.stars == 0 || out.radius == 0) return out;
    const int first = 20 - out.radius, last = 20 + out.radius - 1;
    std::int64_t sum = 0;
    for (int row = first; row <= last; ++row)
        for (int col = first; col <= last; ++col) sum += kernel[row][col], ++out.centre;
    const std::int32_t mean = static_cast<std::int32_t>(static_cast<double>(sum) / out.centre);
    for (int row = first; row <= last; ++row)
        for (int col = first; col <= last; ++col) kernel[row][col] -= mean;
    return out;
}

} // namespace brelmo

namespace brelmo {

namespace {

// out[i] = min(row[i + lo .. i + hi]) for i in [first, last], by running minima over blocks of the window's
// length (van Herk / Gil-Werman): three comparisons a pixel whatever the length.
void slidingMin(const std::uint32_t* row, int lo, int hi, int first, int last, std::vector<std::uint32_t>& forward,
                std::vector<std::uint32_t>& backward, std::uint32_t* out) {
    const int length = hi - lo + 1;
    const int begin = first + lo, end = last + hi; // the samples read, inclusive
    const int n = end - begin + 1;
    forward.resize(static_cast<std::size_t>(n));
    backward.resize(static_cast<std::size_t>(n));
    const std::uint32_t* in = row + begin;
    for (int i = 0; i < n; ++i) forward[i] = i % length == 0 ? in[i] : std::min(forward[i - 1], in[i]);
    for (int i = n - 1; i >= 0; --i)
        backward[i] = (i + 1) % length == 0 || i == n - 1 ? in[i] : std::min(backward[i + 1], in[i]);
    for (int i = first; i <= last; ++i) {
        const int s = i - first; // window start in the samples read
        out[i] = std::min(backward[s], forward[s + length - 1]);
    }
}

} // namespace

void HighPassPlanes(const PixelPlanes& planes, std::int32_t* work, int D, bool eightBits) {
    if (D <= 0) return;
    const int reach = static_cast<int>(D * 1.5);
    const int first = D, last = planes.width - D - 1;
    if (last < first || planes.height - D - 1 < D) return;
    std::vector<std::uint32_t> forward, backward, window(static_cast<std::size_t>(planes.width));
    std::vector<std::uint32_t> least(static_cast<std::size_t>(planes.width));
    for (int y = D; y <= planes.height - D - 1; ++y) {
        std::fill(least.begin(), least.end(), 30000u);
        for (int dy = -D; dy < D; ++dy) {
            // The columns of this window row: |dx| <= reach - 1 - |dy| within [-D, D).
            const int spread = reach - 1 - std::abs(dy);
            if (spread < 0) continue;
            const int lo = std::max(-D, -spread), hi = std::min(D - 1, spread);
            const std::uint32_t* row = reinterpret_cast<const std::uint32_t*>(planes.plane0 + rowStart(y + dy));
            slidingMin(row, lo, hi, first, last, forward, backward, window.data());
            for (int x = first; x <= last; ++x) least[x] = std::min(least[x], window[x]);
        }
        for (int x = first; x <= last; ++x) work[rowStart(y) + x] = static_cast<std::int32_t>(least[x]);
    }
    for (int y = D; y <= planes.height - D - 1; ++y)
        for (int x = first; x <= last; ++x) {
            const std::size_t at = rowStart(y) + x;
            const std::uint32_t c = u(work[at]) / 3;
            if (eightBits) {
                planes.plane0[at] =
                    u(planes.plane0[at]) > 3 * c ? static_cast<std::int32_t>(u(planes.plane0[at]) - 3 * c) : 0;
                continue;
            }
            const std::uint64_t all = u(planes.plane0[at]),
                                rg = static_cast<std::uint64_t>(u(planes.plane1[at])) + u(planes.plane2[at]);
            std::uint32_t r = u(planes.plane1[at]), g = u(planes.plane2[at]),
                          b = static_cast<std::uint32_t>(all > rg ? all - rg : 0);
            r = r > c ? r - c : 0;
            g = g > c ? g - c : 0;
            b = b > c ? b - c : 0;
            planes.plane1[at] = static_cast<std::int32_t>(r);
            planes.plane2[at] = static_cast<std::int32_t>(g);
            planes.plane0[at] = s(static_cast<std::uint64_t>(r) + g + b);
        }
}

} // namespace brelmo
