#pragma once

// Sky positions of found stars from two reference stars of known position: the pixel scale comes from the
// references, each star's direction and distance from the first reference give its position on the sphere.
// Angles are radians; pixel positions are those of the picture planes (y grows downward, north up, east left).

namespace brelmo {

struct SkyPoint {
    double ra = 0.0;  // 0 .. 2 pi
    double dec = 0.0; // -pi/2 .. pi/2
};

struct PixelPoint {
    int x = 0;
    int y = 0;
};

// Great-circle distance of two positions.
double SkyDistance(SkyPoint a, SkyPoint b);
// Distance of two pixels, in single precision.
float PixelDistance(PixelPoint a, PixelPoint b);
// A right ascension wrapped into 0 .. 2 pi, a difference of two into -pi .. pi.
double WrapRa(double ra);
double WrapRaDifference(double difference);

// The two references with their pixels and sky positions.
struct PositionReference {
    PixelPoint p1, p2;
    SkyPoint s1, s2;
};

// Radians per pixel; 0 when the references share a pixel.
double PixelScale(const PositionReference& ref);
// The position of the star at `star`. A star on P1's pixel gets P1's position.
SkyPoint ComputeSkyPosition(const PositionReference& ref, PixelPoint star);

} // namespace brelmo
