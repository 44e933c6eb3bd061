#include "brelmo/picture/processing.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/large_block.h"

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

bool NormalisePlanes(const PixelPlanes& planes, int border, float factor, std::uint32_t top, PlaneLimit limit) {
    std::uint32_t brightest = 0;
    for (int y = border + 1; y <= planes.height - border - 2; ++y)
        for (int x = border + 1; x <= planes.width - border - 2; ++x)
            brightest = std::max(brightest, u(planes.plane0[rowStart(y) + x]));
    const double scaled = static_cast<double>(brightest) * factor;
    const std::uint64_t c = scaled >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(scaled);
    if (c == 0) return false;
    const auto scale = [top, c](std::uint64_t v) { return v * top / c; };
    for (int y = 0; y < planes.height; ++y) {
        std::int32_t* p0 = planes.plane0 + rowStart(y);
        std::int32_t* p1 = planes.plane1 + rowStart(y);
        std::int32_t* p2 = planes.plane2 + rowStart(y);
        for (int x = 0; x < planes.width; ++x) {
            const std::uint64_t all = u(p0[x]), r = u(p1[x]), g = u(p2[x]);
            std::uint64_t all2 = scale(all), r2 = scale(r), g2 = scale(g);
            if (limit == PlaneLimit::Grey) {
                all2 = std::min<std::uint64_t>(all2, top);
            } else if (limit == PlaneLimit::Colour) {
                // A channel that the scale takes beyond its byte is held at 255, and plane 0 becomes the sum of
                // the channels, so what one loses is not given to blue (the rest of plane 0). Elsewhere plane 0
                // stays the scaled sum.
                const std::uint64_t b2 = scale(all > r + g ? all - r - g : 0);
                if (r2 > 255 || g2 > 255 || b2 > 255) {
                    r2 = std::min<std::uint64_t>(r2, 255);
                    g2 = std::min<std::uint64_t>(g2, 255);
                    all2 = r2 + g2 + std::min<std::uint64_t>(b2, 255);
                }
            }
            p0[x] = s(all2);
            p1[x] = s(r2);
            p2[x] = s(g2);
        }
    }
    return true;
}

void InvertGreyPlane(const PixelPlanes& planes) {
    for (int y = 0; y < planes.height; ++y) {
        std::int32_t* row = planes.plane0 + rowStart(y);
        for (int x = 0; x < planes.width; ++x) row[x] = 255 - (row[x] & 0xFF);
    }
}

std::uint32_t InvertGreyPlaneOverItsRange(const PixelPlanes& planes) {
    std::uint32_t top = 65535;
    for (int y = 0; y < planes.height; ++y)
        for (int x = 0; x < planes.width; ++x) top = std::max(top, u(planes.plane0[rowStart(y) + x]));
    for (int y = 0; y < planes.height; ++y)
        for (int x = 0; x < planes.width; ++x) {
            const std::size_t at = rowStart(y) + x;
            const std::uint32_t inverted = top - u(planes.plane0[at]);
            planes.plane0[at] = s(inverted);
            planes.plane1[at] = planes.plane2[at] = s(inverted / 3);
        }
    return top;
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

// The high pass works on plane-0 values cut at kHighPassValueCap (the largest minimum it keeps), which fit 16
// bits, so that the running minima take twice as many pixels per vector step.
using Value = std::int16_t;

// out[i] = min(a[i], b[i]).
void minInto(Value* __restrict out, const Value* __restrict a, const Value* __restrict b, int n) {
    for (int i = 0; i < n; ++i) out[i] = std::min(a[i], b[i]);
}
// row[i] = min(row[i], other[i]).
void lowerTo(Value* __restrict row, const Value* __restrict other, int n) {
    for (int i = 0; i < n; ++i) row[i] = std::min(row[i], other[i]);
}

// The minima are computed row by row as a chain of stages, each handing out the rows of its result top to
// bottom and taking those of the stage before it as it needs them; a stage holds only the rows its window
// spans, so the whole chain stays small whatever the picture.
class Rows {
public:
    virtual ~Rows() = default;
    // The next row of the stage's columns.
    virtual const Value* next() = 0;
};

// Plane-0 values, cut, of n columns from x0, row after row from y0.
class PlaneRows final : public Rows {
public:
    PlaneRows(const std::int32_t* plane0, int x0, int n, int y0)
        : plane0_(plane0), x0_(x0), y_(y0), row_(static_cast<std::size_t>(n)) {}
    const Value* next() override {
        const std::int32_t* in = plane0_ + rowStart(y_++) + x0_;
        for (std::size_t i = 0; i < row_.size(); ++i)
            row_[i] = static_cast<Value>(std::min(u(in[i]), kHighPassValueCap));
        return row_.data();
    }

private:
    const std::int32_t* plane0_;
    int x0_, y_;
    std::vector<Value> row_;
};

// The L rows a stage of running minima along lines holds: touched anew at every run and, for wide windows,
// megabytes, so they are mapped on their own, offered huge pages (a whole number of them when larger than one).
class ValueBlock {
public:
    explicit ValueBlock(std::size_t values) : bytes_(roundedBytes(values)) {
        data_ = static_cast<Value*>(platform::AllocateLargeBlock(bytes_));
        if (data_ == nullptr) throw std::bad_alloc();
    }
    ~ValueBlock() { platform::FreeLargeBlock(data_, bytes_); }
    ValueBlock(const ValueBlock&) = delete;
    ValueBlock& operator=(const ValueBlock&) = delete;
    Value* data() const { return data_; }

private:
    static std::size_t roundedBytes(std::size_t values) {
        constexpr std::size_t kHugePage = std::size_t{2} << 20;
        const std::size_t bytes = values * sizeof(Value);
        return bytes > kHugePage ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
    }
    std::size_t bytes_;
    Value* data_ = nullptr;
};

// Van Herk / Gil-Werman running minima: a line is cut into blocks of the window's length L, so a window spans
// at most two blocks, and its minimum is that of the first block from the window's start to the block's end
// and that of the second from its start to the window's end: three comparisons a sample whatever L.

// Along rows: out[i] = min over t in [lo, hi] of in[i - lo + t], n values from n + hi - lo source values.
class RowMinima final : public Rows {
public:
    RowMinima(Rows& source, int lo, int hi, int n)
        : source_(source), L_(hi - lo + 1), n_(n), forward_(static_cast<std::size_t>(n + L_ - 1)),
          backward_(forward_.size()), out_(static_cast<std::size_t>(n)) {}
    const Value* next() override {
        const Value* s = source_.next();
        const int count = n_ + L_ - 1;
        for (int b = 0; b < count; b += L_) {
            const int e = std::min(b + L_, count) - 1;
            forward_[b] = s[b];
            for (int j = b + 1; j <= e; ++j) forward_[j] = std::min(forward_[j - 1], s[j]);
            backward_[e] = s[e];
            for (int j = e - 1; j >= b; --j) backward_[j] = std::min(backward_[j + 1], s[j]);
        }
        minInto(out_.data(), backward_.data(), forward_.data() + L_ - 1, n_);
        return out_.data();
    }

private:
    Rows& source_;
    int L_, n_;
    std::vector<Value> forward_, backward_, out_;
};

// Along the lines of direction (sigma, 1), sigma -1, 0 or 1: out(x, y) = min over t in [lo, hi] of
// in(x + sigma t, y + t), n columns. The source hands out rows from y + lo of the first output row on, with
// the columns the windows reach (n + |sigma| (hi - lo)). Blocks are rows of every line alike, so each step
// works on whole rows: a row's minimum from its block's start is the row before's (shifted by sigma) and its
// own; a block's minima towards its end are made once the block is complete, in place of its rows.
class LineMinima final : public Rows {
public:
    LineMinima(Rows& source, int sigma, int lo, int hi, int n)
        : source_(source), sigma_(sigma), L_(hi - lo + 1), n_(n), width_(n + std::abs(sigma) * (hi - lo)),
          atLo_(sigma * lo - std::min(sigma * lo, sigma * hi)), atHi_(sigma * hi - std::min(sigma * lo, sigma * hi)),
          block_(static_cast<std::size_t>(L_) * width_), forward_(2 * static_cast<std::size_t>(width_)),
          out_(static_cast<std::size_t>(n)) {}

    const Value* next() override {
        // Output row k spans the source rows k .. k + L - 1 (counted from the first). Source row j is kept in
        // slot j mod L: row k + L - 1 takes the slot of row k - 1, whose minimum towards its block's end has
        // served output k - 1.
        const int first = emitted_++, last = first + L_ - 1;
        for (; pulled_ <= last; ++pulled_) {
            const Value* s = source_.next();
            const int slot = pulled_ % L_;
            std::copy(s, s + width_, row(block_.data(), slot));
            Value* f = row(forward_, pulled_ & 1);
            if (slot == 0)
                std::copy(s, s + width_, f);
            else
                inherit(f, row(forward_, (pulled_ - 1) & 1), s, sigma_);
        }
        if (first % L_ == 0) // the block first .. last is complete: its minima towards its end, bottom up
            for (int q = L_ - 2; q >= 0; --q) lowerFrom(row(block_.data(), q), row(block_.data(), q + 1), -sigma_);
        minInto(out_.data(), row(block_.data(), first % L_) + atLo_, row(forward_, last & 1) + atHi_, n_);
        return out_.data();
    }

private:
    Value* row(std::vector<Value>& rows, int k) { return row(rows.data(), k); }
    Value* row(Value* rows, int k) const { return rows + static_cast<std::size_t>(k) * width_; }
    // to[i] = min(from[i - shift], s[i]); a line cut by the first (shift 1) or last (shift -1) column starts
    // anew there (those minima reach no output).
    void inherit(Value* to, const Value* from, const Value* s, int shift) const {
        if (shift == 0) return minInto(to, from, s, width_);
        const int i0 = shift > 0 ? 1 : 0, edge = shift > 0 ? 0 : width_ - 1;
        to[edge] = s[edge];
        minInto(to + i0, from + i0 - shift, s + i0, width_ - 1);
    }
    // to[i] = min(to[i], from[i - shift]).
    void lowerFrom(Value* to, const Value* from, int shift) const {
        const int i0 = shift > 0 ? 1 : 0;
        lowerTo(to + i0, from + i0 - shift, width_ - std::abs(shift));
    }

    Rows& source_;
    int sigma_, L_, n_, width_, atLo_, atHi_;
    ValueBlock block_;
    std::vector<Value> forward_, out_;
    int pulled_ = 0, emitted_ = 0;
};

// Into work: the smallest cut plane-0 value of the window dx, dy in [-D, D) with |dx| + |dy| <= R
// (D >= 4, R = int(1.5 D) - 1) for the pixels x0 .. x1, y0 .. y1, whose windows lie inside the picture. The
// window is the octagon |dx|, |dy| < D, |dx| + |dy| <= R, plus its column dx = -D and its row dy = -D
// (|.| <= R - D). The octagon is the sum of the rectangle [-(D - 1), -(D - 1) + 2c] x [-c, c] (c = R - D + 1)
// and the segments (t, t) and (t, -t), t in [0, m] (m = 2 D - 2 - R), so its minimum is four running minima
// in turn.
void windowMinima(const std::int32_t* plane0, int D, int R, int x0, int x1, int y0, int y1, std::int32_t* work) {
    const int hw = D - 1, c = R - hw, m = 2 * hw - R, a = R - D, n = x1 - x0 + 1;
    PlaneRows picture(plane0, x0 - hw, n + 2 * m + 2 * c, y0 - m - c);
    RowMinima rectRows(picture, -hw, -hw + 2 * c, n + 2 * m);
    LineMinima rect(rectRows, 0, -c, c, n + 2 * m);
    LineMinima diagonal(rect, 1, 0, m, n + m);
    LineMinima octagon(diagonal, -1, -m, 0, n);
    PlaneRows leftPicture(plane0, x0 - D, n, y0 - a);
    LineMinima left(leftPicture, 0, -a, a, n);
    PlaneRows topPicture(plane0, x0 - a, n + 2 * a, y0 - D);
    RowMinima top(topPicture, -a, a, n);
    for (int y = y0; y <= y1; ++y) {
        const Value *p = octagon.next(), *l = left.next(), *t = top.next();
        std::int32_t* out = work + rowStart(y) + x0;
        for (int i = 0; i < n; ++i) out[i] = std::min(p[i], std::min(l[i], t[i]));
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
                std::uint32_t least = kHighPassValueCap;
                for (int dy = -D; dy < D; ++dy)
                    for (int dx = -D; dx < D; ++dx)
                        if (std::abs(dx) + std::abs(dy) < reach)
                            least = std::min(least, u(planes.plane0[rowStart(y + dy) + x + dx]));
                work[rowStart(y) + x] = static_cast<std::int32_t>(least);
            }
    } else {
        windowMinima(planes.plane0, D, reach - 1, first, last, D, planes.height - D - 1, work);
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
