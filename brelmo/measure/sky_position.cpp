/*
 * Turns pixel positions into sky positions with two reference stars: their great-circle distance
 * over their pixel distance gives radians per pixel. A star's pixel distances to both references,
 * scaled so, give its angle at the first reference; that angle, added to or taken from the
 * direction of the second reference, and the star's angular distance carry the first reference's
 * position to the star.
 */
#include "brelmo/measure/sky_position.h"

#include <algorithm>
#include <cmath>

namespace brelmo {
namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// acos of a value that rounding may have pushed past -1 .. 1.
double clampedAcos(double v) { return std::acos(std::clamp(v, -1.0, 1.0)); }

} // namespace

double SkyDistance(SkyPoint a, SkyPoint b) {
    return clampedAcos(std::sin(a.dec) * std::sin(b.dec) + std::cos(a.dec) * std::cos(b.dec) * std::cos(a.ra - b.ra));
}

float PixelDistance(PixelPoint a, PixelPoint b) {
    const float dx = static_cast<float>(a.x - b.x), dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

double WrapRa(double ra) {
    // fmod keeps the sign of ra, so negatives are lifted by 2 pi; a tiny negative can round up to
    // exactly 2 pi, which becomes 0.
    double r = std::fmod(ra, kTwoPi);
    if (r < 0) r += kTwoPi;
    return r >= kTwoPi ? 0.0 : r;
}

double WrapRaDifference(double difference) {
    double d = std::fmod(difference, kTwoPi);
    if (d > kTwoPi / 2) d -= kTwoPi;
    if (d < -kTwoPi / 2) d += kTwoPi;
    return d;
}

double PixelScale(const PositionReference& ref) {
    const float pixels = PixelDistance(ref.p1, ref.p2);
    return pixels > 0 ? SkyDistance(ref.s1, ref.s2) / pixels : 0.0;
}

SkyPoint ComputeSkyPosition(const PositionReference& ref, PixelPoint star) {
    const double scale = PixelScale(ref);
    const double a = PixelDistance(ref.p1, star) * scale;
    const double b = PixelDistance(ref.p1, ref.p2) * scale;
    const double c = PixelDistance(star, ref.p2) * scale;
    // With both references on one pixel the scale is 0, so a is 0 and every star gets P1's
    // position.
    if (a <= 0 || b <= 0) return ref.s1;
    const double a1 = ref.s1.ra, d1 = ref.s1.dec, a2 = ref.s2.ra, d2 = ref.s2.dec;
    // Angle at P1 between P2 and the star, and the direction of P2 seen from P1 (north toward west).
    const double theta = clampedAcos((a * a + b * b - c * c) / (2 * a * b));
    const double phi = std::atan2(std::sin(a1 - a2) * std::cos(d2),
                                  std::cos(d1) * std::sin(d2) - std::sin(d1) * std::cos(d2) * std::cos(a1 - a2));
    // Turning sense of P1, P2 and the star.
    const double s = static_cast<double>(ref.p2.y - star.y) * ref.p1.x +
                     static_cast<double>(star.y - ref.p1.y) * ref.p2.x +
                     static_cast<double>(ref.p1.y - ref.p2.y) * star.x;
    // The sign of s, twice the pixel triangle's signed area, tells on which side of the line P1-P2
    // the star lies.
    const double turn = s > 0 ? phi + theta : phi - theta;
    const double sinDec =
        std::clamp(std::sin(d1) * std::cos(a) + std::cos(d1) * std::sin(a) * std::cos(turn), -1.0, 1.0);
    const double dec = std::asin(sinDec);
    const double m = std::atan2(std::sin(turn) * std::sin(a) * std::cos(d1), std::cos(a) - std::sin(d1) * sinDec);
    // m is the star's right-ascension offset from P1; it is subtracted and the result wrapped into
    // 0 .. 2 pi.
    return SkyPoint{WrapRa(a1 - m), dec};
}

} // namespace brelmo
