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

constexpr std::uint32_t kEmpty = UINT32_MAX;

// Running minima along one line of n samples (stride apart): out[i] = min(in[i + lo .. i + hi]), samples
// outside the line counting as empty. Van Herk / Gil-Werman: blocks of the window's length, a minimum
// from the left and one from the right, three comparisons a sample whatever the length.
struct LineMin {
    std::vector<std::uint32_t> ext, forward, backward;
    void run(const std::uint32_t* in, std::ptrdiff_t stride, int n, int lo, int hi, std::uint32_t* out) {
        const int length = hi - lo + 1, count = n + length - 1; // ext[j] is sample j + lo
        ext.resize(static_cast<std::size_t>(count));
        forward.resize(ext.size());
        backward.resize(ext.size());
        for (int j = 0; j < count; ++j) {
            const int i = j + lo;
            ext[j] = i >= 0 && i < n ? in[i * stride] : kEmpty;
        }
        for (int j = 0; j < count; ++j) forward[j] = j % length == 0 ? ext[j] : std::min(forward[j - 1], ext[j]);
        for (int j = count - 1; j >= 0; --j)
            backward[j] = (j + 1) % length == 0 || j == count - 1 ? ext[j] : std::min(backward[j + 1], ext[j]);
        for (int i = 0; i < n; ++i) out[i * stride] = std::min(backward[i], forward[i + length - 1]);
    }
};

// A picture-sized image of unsigned values, row after row.
struct Image {
    int w, h;
    std::vector<std::uint32_t> v;
    Image(int width, int height) : w(width), h(height), v(static_cast<std::size_t>(width) * height) {}
    std::uint32_t at(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h ? v[y * static_cast<std::size_t>(w) + x] : kEmpty;
    }
};

void rowsMin(const Image& in, int lo, int hi, Image& out, LineMin& m) {
    for (int y = 0; y < in.h; ++y)
        m.run(&in.v[y * static_cast<std::size_t>(in.w)], 1, in.w, lo, hi, &out.v[y * static_cast<std::size_t>(in.w)]);
}
void columnsMin(const Image& in, int lo, int hi, Image& out, LineMin& m) {
    for (int x = 0; x < in.w; ++x) m.run(&in.v[x], in.w, in.h, lo, hi, &out.v[x]);
}
// out(x, y) = min over t in [0, k] of in(x + t, y + dir t).
void diagonalsMin(const Image& in, int dir, int k, Image& out, LineMin& m) {
    const std::ptrdiff_t step = dir > 0 ? in.w + 1 : 1 - in.w;
    const auto line = [&](int x, int y) {
        const int n = std::min(in.w - x, dir > 0 ? in.h - y : y + 1);
        const std::size_t at = y * static_cast<std::size_t>(in.w) + x;
        m.run(&in.v[at], step, n, 0, k, &out.v[at]);
    };
    for (int y = 0; y < in.h; ++y) line(0, y);
    for (int x = 1; x < in.w; ++x) line(x, dir > 0 ? 0 : in.h - 1);
}

// The smallest value of the window dx, dy in [-D, D) with |dx| + |dy| <= R, for every pixel whose window lies
// inside the picture. Per quadrant of the window its part is a rectangle plus a diamond (D >= 4): a rectangle
// by running minima along rows and columns, a diamond of radius s as two diagonal-by-antidiagonal squares
// (the points of either parity).
void windowMinima(const Image& f, int D, int R, Image& least) {
    LineMin m;
    Image rows(f.w, f.h), rect(f.w, f.h), anti(f.w, f.h), square(f.w, f.h);
    std::fill(least.v.begin(), least.v.end(), kEmpty);
    for (const int sx : {1, -1})
        for (const int sy : {1, -1}) {
            const int cx = sx < 0, cy = sy < 0;
            const int Rq = R - cx - cy;
            if (Rq < 0) continue;
            const int s = std::max(0, 2 * D - 2 - Rq), side = D - 1 - s;
            const int x0 = sx > 0 ? 0 : -(side + 1), x1 = sx > 0 ? side : -1;
            const int y0 = sy > 0 ? 0 : -(side + 1), y1 = sy > 0 ? side : -1;
            rowsMin(f, x0, x1, rows, m);
            columnsMin(rows, y0, y1, rect, m);
            if (s == 0) {
                for (std::size_t i = 0; i < least.v.size(); ++i) least.v[i] = std::min(least.v[i], rect.v[i]);
                continue;
            }
            for (const int k : {s, s - 1}) {
                diagonalsMin(rect, -1, k, anti, m);
                diagonalsMin(anti, 1, k, square, m);
                for (int y = 0; y < f.h; ++y)
                    for (int x = 0; x < f.w; ++x) {
                        std::uint32_t& out = least.v[y * static_cast<std::size_t>(f.w) + x];
                        out = std::min(out, square.at(x - k, y));
                    }
            }
        }
}

} // namespace

void HighPassPlanes(const PixelPlanes& planes, std::int32_t* work, int D, bool eightBits) {
    if (D <= 0) return;
    const int reach = static_cast<int>(D * 1.5);
    const int first = D, last = planes.width - D - 1;
    if (last < first || planes.height - D - 1 < D) return;
    if (D <= 3) {
        // Small windows directly.
        for (int y = D; y <= planes.height - D - 1; ++y)
            for (int x = first; x <= last; ++x) {
                std::uint32_t least = 30000;
                for (int dy = -D; dy < D; ++dy)
                    for (int dx = -D; dx < D; ++dx)
                        if (std::abs(dx) + std::abs(dy) < reach)
                            least = std::min(least, u(planes.plane0[rowStart(y + dy) + x + dx]));
                work[rowStart(y) + x] = static_cast<std::int32_t>(least);
            }
    } else {
        Image f(planes.width, planes.height), least(planes.width, planes.height);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x)
                f.v[y * static_cast<std::size_t>(f.w) + x] = u(planes.plane0[rowStart(y) + x]);
        windowMinima(f, D, reach - 1, least);
        for (int y = D; y <= planes.height - D - 1; ++y)
            for (int x = first; x <= last; ++x)
                work[rowStart(y) + x] = static_cast<std::int32_t>(std::min<std::uint32_t>(least.at(x, y), 30000u));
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
