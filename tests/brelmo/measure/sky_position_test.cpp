// Sky positions from two references, checked against cfitsio's gnomonic projection of a 5000 x 3500 field
// at 1" per pixel in several places of the sky and turned in steps.

#include <gtest/gtest.h>

#include <fitsio.h>

#include <cmath>
#include <vector>

#include "brelmo/measure/sky_position.h"

using namespace brelmo;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kArcsec = kPi / 648000.0;
constexpr int kWidth = 5000, kHeight = 3500;

// A field with north up and east left, centred on (ra, dec) and turned by `rotation` degrees.
struct Field {
    double ra, dec, rotation;
    // Plane (x, y) is FITS pixel (x + 1, NAXIS2 + 1 - y).
    SkyPoint at(PixelPoint p) const {
        double outRa = 0, outDec = 0;
        int status = 0;
        char type[] = "-TAN";
        fits_pix_to_world(p.x + 1.0, kHeight + 1.0 - p.y, ra, dec, kWidth / 2.0, kHeight / 2.0, -1.0 / 3600, 1.0 / 3600,
                          rotation, type, &outRa, &outDec, &status);
        EXPECT_EQ(status, 0);
        return SkyPoint{WrapRa(outRa * kDeg), outDec * kDeg};
    }
};

double separationArcsec(SkyPoint a, SkyPoint b) { return SkyDistance(a, b) / kArcsec; }

std::vector<PixelPoint> grid() {
    std::vector<PixelPoint> stars;
    for (int y = 0; y <= kHeight - 1; y += 437)
        for (int x = 0; x <= kWidth - 1; x += 555) stars.push_back({x, y});
    stars.push_back({kWidth - 1, kHeight - 1});
    return stars;
}

} // namespace

TEST(SkyPosition, EveryStarWithinHalfAnArcsecondAcrossTheSky) {
    const Field fields[] = {{359.99, 30, 0}, {0.01, -45, 0}, {180, 89.9, 0}, {120, -89.95, 0}, {45, 0, 0}};
    const double rotations[] = {0, 33, 90, 121, 179};
    // Both orders of the references: the one further east is not always P1.
    const PixelPoint pairs[][2] = {{{300, 400}, {4700, 3100}}, {{4700, 300}, {200, 3300}}, {{2500, 200}, {2400, 3300}}};
    for (const Field& base : fields) {
        for (double rotation : rotations) {
            Field f = base;
            f.rotation = rotation;
            for (const auto& pair : pairs) {
                const PositionReference ref{pair[0], pair[1], f.at(pair[0]), f.at(pair[1])};
                double worst = 0;
                for (PixelPoint star : grid())
                    worst = std::max(worst, separationArcsec(ComputeSkyPosition(ref, star), f.at(star)));
                EXPECT_LT(worst, 0.5) << f.ra << " " << f.dec << " turned " << rotation << " refs " << pair[0].x;
            }
        }
    }
}

TEST(SkyPosition, StarOnTheFirstReferenceAndCloseReferences) {
    const Field f{10, 20, 15};
    const PixelPoint p1{1000, 1000}, p2{1009, 1000};
    const PositionReference ref{p1, p2, f.at(p1), f.at(p2)};
    const SkyPoint same = ComputeSkyPosition(ref, p1);
    EXPECT_DOUBLE_EQ(same.ra, ref.s1.ra);
    EXPECT_DOUBLE_EQ(same.dec, ref.s1.dec);
    EXPECT_NEAR(PixelScale(ref) / kArcsec, 1.0, 1e-3);
    EXPECT_FALSE(std::isnan(ComputeSkyPosition(ref, {1009, 1000}).dec));
    EXPECT_EQ(PixelScale(PositionReference{p1, p1, ref.s1, ref.s2}), 0.0);
}

TEST(SkyPosition, RightAscensionWraps) {
    EXPECT_NEAR(WrapRa(-0.1), 2 * kPi - 0.1, 1e-12);
    EXPECT_NEAR(WrapRa(2 * kPi + 0.1), 0.1, 1e-12);
    EXPECT_NEAR(WrapRaDifference(2 * kPi - 0.001), -0.001, 1e-12);
    EXPECT_NEAR(WrapRaDifference(-2 * kPi + 0.001), 0.001, 1e-12);
    EXPECT_NEAR(SkyDistance({0.0001, 0.5}, {2 * kPi - 0.0001, 0.5}), 0.0002 * std::cos(0.5), 1e-9);
}
