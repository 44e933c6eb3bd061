/*
 * Builds a picture in double values, then render converts them into three integer planes laid out
 * as the measurement code expects. Calls to sky, noise, star, hotPixel and streak add up in value_
 * in any order, and render must come after the last of them. Rows start at 1 because row 0 stays
 * empty.
 */
#include "tests/support/star_picture.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <random>

#include <sys/mman.h>

namespace testing_support {

// Zeroed planes of their own mapping, with huge pages asked for as the view's planes get them.
StarPicture::PlaneBuffer::PlaneBuffer(std::size_t count) : cells(nullptr), bytes(count * sizeof(std::int32_t)) {
    // Anonymous mappings come zeroed, so cells that render never writes read as 0: row 0 and the
    // columns past the width.
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    // The huge-page request is only advice and its result is not checked, so the planes work
    // without huge pages.
    madvise(block, bytes, MADV_HUGEPAGE);
    cells = static_cast<std::int32_t*>(block);
}

StarPicture::PlaneBuffer::~PlaneBuffer() { munmap(cells, bytes); }

StarPicture::StarPicture(int width, int height)
    : width_(width), height_(height), value_(static_cast<std::size_t>(width) * height, 0.0),
      plane0_(static_cast<std::size_t>(height) * brelmo::kPlaneStride),
      plane1_(static_cast<std::size_t>(height) * brelmo::kPlaneStride),
      plane2_(static_cast<std::size_t>(height) * brelmo::kPlaneStride) {}

StarPicture& StarPicture::sky(double level, double slopeX, double slopeY) {
    // Row 0 is skipped to keep it empty; skyLevel_ and the slopes add up over calls so that skyAt
    // matches the values.
    for (int y = 1; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            value_[static_cast<std::size_t>(y) * width_ + x] += level + slopeX * x + slopeY * y;
    skyLevel_ += level;
    slopeX_ += slopeX;
    slopeY_ += slopeY;
    return *this;
}

StarPicture& StarPicture::noise(double sigma, std::uint32_t seed) {
    // Box-Muller on a fixed generator, so that the pictures are the same with every standard library.
    std::mt19937 random(seed);
    // Adding 0.5 before dividing by 2^32 keeps the values strictly inside (0, 1), so the log never
    // gets zero; a draw of 0 gives about 1.2e-10.
    const auto uniform = [&] { return (static_cast<double>(random()) + 0.5) / 4294967296.0; };
    for (int y = 1; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const double g = std::sqrt(-2.0 * std::log(uniform())) * std::cos(2.0 * M_PI * uniform());
            value_[static_cast<std::size_t>(y) * width_ + x] += sigma * g;
        }
    }
    return *this;
}

StarPicture& StarPicture::star(const SyntheticStar& s) {
    stars_.push_back(s);
    // Each pixel gets the Gaussian's integral over its area, so that the pixels sum to the flux.
    const auto cumulative = [&](double edge, double centre) {
        return 0.5 * std::erfc(-(edge - centre) / (s.sigma * std::sqrt(2.0)));
    };
    // With sigma 1.5 the reach is 13, so the star fills at most a 27 by 27 window; flux past the
    // picture's edges or row 0 is lost.
    const int reach = static_cast<int>(std::ceil(8 * s.sigma)) + 1;
    const int x0 = std::max(0, static_cast<int>(s.x) - reach), x1 = std::min(width_ - 1, static_cast<int>(s.x) + reach);
    const int y0 = std::max(1, static_cast<int>(s.y) - reach),
              y1 = std::min(height_ - 1, static_cast<int>(s.y) + reach);
    for (int y = y0; y <= y1; ++y) {
        // The Gaussian is separable, so the row factor is worked out once per row.
        const double fy = cumulative(y + 0.5, s.y) - cumulative(y - 0.5, s.y);
        for (int x = x0; x <= x1; ++x) {
            const double fx = cumulative(x + 0.5, s.x) - cumulative(x - 0.5, s.x);
            value_[static_cast<std::size_t>(y) * width_ + x] += s.flux * fx * fy;
        }
    }
    return *this;
}

StarPicture& StarPicture::hotPixel(int x, int y, double above) {
    value_[static_cast<std::size_t>(y) * width_ + x] += above;
    return *this;
}

StarPicture& StarPicture::streak(int x, int y, int length, bool horizontal, double above) {
    for (int i = 0; i < length; ++i) hotPixel(horizontal ? x + i : x, horizontal ? y : y + i, above);
    return *this;
}

StarPicture& StarPicture::render() {
    for (int y = 1; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Rounded, then clipped: 70000.4 becomes 65535 and -3 becomes 0.
            const double v = std::clamp(std::round(value_[static_cast<std::size_t>(y) * width_ + x]), 0.0, 65535.0);
            const std::size_t at = static_cast<std::size_t>(y) * brelmo::kPlaneStride + x;
            plane0_[at] = static_cast<std::int32_t>(v);
            // Integer division, so a value of 1000 gives 333.
            plane1_[at] = plane0_[at] / 3;
            plane2_[at] = plane0_[at] / 3;
        }
    }
    return *this;
}

brelmo::Picture StarPicture::picture() const {
    // The picture points into this object's mapped planes and is valid only while it lives.
    return brelmo::Picture{plane0_.data(), plane1_.data(), plane2_.data(), width_, height_};
}

} // namespace testing_support
