#pragma once

// Aperture photometry of one star: the sums of a circular aperture and of a background ring around it in
// the three planes, the re-centring that tries every position of a small box, and the aperture method's
// own flux. Distances are tested on the integer dx² + dy², which below a radius of 1,000 picks exactly the
// pixels that the single-precision root picks.

#include <cstdint>
#include <utility>
#include <vector>

#include "brelmo/measure/plane.h"

namespace brelmo {

struct ApertureSettings {
    int R = 0;             // aperture: d < R
    int U = 0;             // ring: R < d < U
    bool colour = false;   // sum planes 1 and 2 as well
    bool red = true;       // with colour: plane 1 too (without it the red sums stay 0 and the saturation
                           // count is not meaningful; the search needs only the green net)
    bool clipRing = false; // drop ring values farther than one standard deviation from the mean
    int naxis1 = 0;        // far-edge test (header width and height)
    int naxis2 = 0;
};

// Which half rings count: a ring pixel at (cc, rr) counts when (rr < y or s2) and (rr > y or s1) and
// (cc < x or s4) and (cc > x or s3).
struct RingSides {
    bool s1 = true, s2 = true, s3 = true, s4 = true;
};

enum class EdgeRefusal { None, NearEdge, FarEdge };

struct ApertureSums {
    std::int64_t sum = 0, sumR = 0, sumG = 0;    // aperture, planes 0, 1, 2
    std::int64_t back = 0, backR = 0, backG = 0; // ring after clipping
    std::uint32_t peak = 0;                      // largest plane-0 value in the aperture
    int nPixels = 0;
    int nBackPixels = 0;
    int saturated = 0;

    // Background of the aperture area from the ring mean; 0 when no ring pixel is left.
    double backScaled() const { return nBackPixels > 0 ? static_cast<double>(back) / nBackPixels * nPixels : 0.0; }
    double backScaledG() const { return nBackPixels > 0 ? static_cast<double>(backG) / nBackPixels * nPixels : 0.0; }
    double backScaledR() const { return nBackPixels > 0 ? static_cast<double>(backR) / nBackPixels * nPixels : 0.0; }
};

// Whether the square of half-width `box` around (x, y) is too near an edge to be measured: 10 pixels from
// the 0 edges, 10 from the header's far edges, and never past the picture itself.
EdgeRefusal apertureEdge(const Picture& picture, const ApertureSettings& settings, int x, int y, int box);

// Sums the aperture and the ring over the square of half-width `box` around (x, y). Refused positions
// leave `sums` untouched. With an overlay, kind 1 draws the aperture circle, kind 2 also the outer circle,
// kind 3 as 2 in code 255 instead of 253.
EdgeRefusal measureAperture(const Picture& picture, const ApertureSettings& settings, int x, int y, int box,
                            RingSides sides, ApertureSums& sums, const Overlay* overlay = nullptr, int kind = 0);
// The marks of a measured aperture as measureAperture draws them (kind as there; nothing below 1).
void markAperture(const ApertureSettings& settings, int x, int y, int box, RingSides sides, const Overlay& overlay,
                  int kind);
// The same marks worked out once for many apertures: the cells they set, as offsets from the centre (every
// cell of the circles with its right and lower neighbour), and their code.
struct ApertureMarks {
    std::vector<std::pair<int, int>> offsets;
    std::uint8_t code = 0;
};
ApertureMarks apertureMarks(const ApertureSettings& settings, int box, RingSides sides, int kind);
void drawMarks(const ApertureMarks& marks, int x, int y, const Overlay& overlay);

// Re-centring: the plane-0 aperture sum (aperture d < R cut to the square of half-width `box`) at every
// position of the box around (x, y), rows outer, columns inner; the first strictly largest sum wins.
struct TrackResult {
    int status = 0;   // 0 done, -1 refused in x (or by the edge test), -2 refused in y
    int x = 0, y = 0; // best position; (x, y) itself when no sum exceeds 0
    bool onBorder = false;
    EdgeRefusal edge = EdgeRefusal::None;
};
TrackResult trackStar(const Picture& picture, const ApertureSettings& settings, int x, int y, int box);

// The aperture sum of plane 0 at every offset (dx, dy), |dx|, |dy| <= range, of the aperture d < radius cut
// to the square of half-width `box`, from running row sums instead of a rescan per offset. The caller makes
// sure that every read lies in the picture. Entry (dy + range) * (2 range + 1) + dx + range.
void apertureSumsAtOffsets(const Picture& picture, int x, int y, int range, int radius, int box,
                           std::vector<std::int64_t>& out);

// The aperture method of one star: aperture dx² + dy² <= R², annulus R² < dx² + dy² <= U², plane 0.
// Flux 0 for stars within 31 pixels of an edge or whose square of half-width U leaves the picture.
struct LochblendeResult {
    std::int32_t flux = 0;
    bool emptyAnnulus = false; // no annulus pixel: the background counts as 0
};
LochblendeResult lochblendeFlux(const Picture& picture, int x, int y, int R, int U);

} // namespace brelmo
