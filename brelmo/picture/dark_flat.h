#pragma once

// Dark and flat frames as plain functions over the picture planes (row stride kPlaneStride): building the
// running-mean frames from calibration pictures and correcting other pictures with them.

#include <cstdint>
#include <string_view>

#include "brelmo/measure/plane.h"

namespace brelmo {

// The three planes of a picture that may be changed: brightness (or R+G+B), red, green.
struct PixelPlanes {
    std::int32_t* plane0 = nullptr;
    std::int32_t* plane1 = nullptr;
    std::int32_t* plane2 = nullptr;
    int width = 0;
    int height = 0;
};

// What a picture's full path says it is: DARK and FLAT in any case.
struct CalibrationKind {
    bool dark = false;
    bool flat = false;
};
CalibrationKind CalibrationKindOfPath(std::string_view path);

// The range of values a picture of this many bits per pixel holds, as a dark knows it: 8 for 8-bit and 24 for
// 24-bit BMP and JPEG pictures, 16 for the FITS, PGM and RAW pictures of up to 65535 a sample, 32 and -32 for
// FITS pictures of 32-bit and floating-point values, whose range is their own.
int CalibrationDepth(int bitsPerPixel);

// Adds plane 0 as the n-th picture into a running-mean frame: frame x (n - 1) / n + plane / n.
void AverageIntoFrame(std::int32_t* frame, const std::int32_t* plane0, int width, int height, int n);

// The smallest value of a frame compared unsigned, starting from 300000.
std::int32_t DarkFrameMinimum(const std::int32_t* frame, int width, int height);

// Mean of plane values over the central half (every third row and column), summed in 64 bits; 0 when the
// picture is too small to have a central half.
double CentralMean(const std::int32_t* plane, int width, int height);

// Subtracts the dark frame: plane 0 becomes p - d + darkMin (darkMin where p < d), planes 1 and 2 lose
// (d - darkMin) / 3 but not below 0. Returns the count of pixels darker than the dark.
long long ApplyDarkFrame(const PixelPlanes& planes, const std::int32_t* dark, std::int32_t darkMin);

// Divides the three planes by flat / flatMean. Pixels whose flat is 0 stay; a mean of 0 or less changes
// nothing; results beyond int32 are clamped.
void ApplyFlatFrame(const PixelPlanes& planes, const std::int32_t* flat, double flatMean);

} // namespace brelmo
