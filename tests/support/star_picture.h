#pragma once

// Synthetic sky pictures for the star measurement: Gaussian stars of known flux and centre on flat or
// sloped sky with seeded noise, hot pixels and streaks, written into planes as the FITS reader leaves them
// (row stride 5000, row 0 empty, values 0..65535, planes 1 and 2 a third of plane 0).

#include <cstdint>
#include <vector>

#include "brelmo/measure/plane.h"

namespace testing_support {

struct SyntheticStar {
    double x = 0, y = 0; // centre in pixel coordinates (pixel k covers k - 0.5 .. k + 0.5)
    double flux = 0;     // total counts above the sky
    double sigma = 1.5;
};

class StarPicture {
public:
    // A picture of `width` columns and `height` rows (row 0 stays empty, as NAXIS2 = height - 1).
    StarPicture(int width, int height);

    StarPicture& sky(double level, double slopeX = 0, double slopeY = 0);
    StarPicture& noise(double sigma, std::uint32_t seed);
    StarPicture& star(const SyntheticStar& s);
    StarPicture& star(double x, double y, double flux, double sigma = 1.5) { return star({x, y, flux, sigma}); }
    // A single pixel `above` counts over the sky.
    StarPicture& hotPixel(int x, int y, double above);
    // A row (horizontal) or column streak of `length` pixels starting at (x, y), `above` counts over the sky.
    StarPicture& streak(int x, int y, int length, bool horizontal, double above);

    // Rounds, clips to 0..65535 and fills the three planes. Call after the last change.
    StarPicture& render();

    brelmo::Picture picture() const;
    int width() const { return width_; }
    int height() const { return height_; }
    int naxis1() const { return width_; }
    int naxis2() const { return height_ - 1; }
    std::int32_t* plane0() { return plane0_.data(); }
    std::int32_t* plane1() { return plane1_.data(); }
    std::int32_t* plane2() { return plane2_.data(); }
    std::uint32_t at(int x, int y) const { return static_cast<std::uint32_t>(plane0_[y * brelmo::kPlaneStride + x]); }
    // Sky level without noise at a pixel.
    double skyAt(int x, int y) const { return skyLevel_ + slopeX_ * x + slopeY_ * y; }
    const std::vector<SyntheticStar>& stars() const { return stars_; }

private:
    int width_, height_;
    double skyLevel_ = 0, slopeX_ = 0, slopeY_ = 0;
    std::vector<double> value_; // width x height, before rounding
    struct PlaneBuffer {
        explicit PlaneBuffer(std::size_t count);
        ~PlaneBuffer();
        PlaneBuffer(const PlaneBuffer&) = delete;
        PlaneBuffer& operator=(const PlaneBuffer&) = delete;
        std::int32_t* data() const { return cells; }
        std::int32_t& operator[](std::size_t i) const { return cells[i]; }
        std::int32_t* cells;
        std::size_t bytes;
    };
    PlaneBuffer plane0_, plane1_, plane2_;
    std::vector<SyntheticStar> stars_;
};

// A zero overlay or star map as large as the planes' rows of a picture.
struct OverlayBuffer {
    explicit OverlayBuffer(int height) : cells(static_cast<std::size_t>(height) * brelmo::kPlaneStride, 0) {}
    std::vector<std::uint8_t> cells;
    brelmo::Overlay overlay(int width, int height) { return brelmo::Overlay{cells.data(), width, height}; }
};

} // namespace testing_support
