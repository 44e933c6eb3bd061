#pragma once

// The stacking of FITS pictures: the search of a picture's shift against the master inside an 81 x 81 window
// around the alignment point, the adding of the shifted picture into the exact sum, and the mean of the sum.
// Planes are row-major int32 with kPlaneStride values a row; the picture is width x height of them.

#include <cstdint>

#include "brelmo/picture/fits_reader.h"

namespace brelmo {

constexpr int kAlignWindow = 81;
// A search tries shifts from the current one - 30 to + 29 in x and in y.
constexpr int kSearchReach = 30;
// A picture adds its plane-0 values as they are, up to the red + green + blue of a colour camera's cell; the
// sum of that many of them fits int32.
constexpr std::int32_t kMaxStackValue = kMaxSampleValue;
constexpr int kMaxStackedPictures = INT32_MAX / kMaxStackValue;

struct StackPlane {
    const std::int32_t* values;
    int width;
    int height;
    std::int32_t at(int x, int y) const;
};

// Kind 1: the largest pair sum of master and picture; kind 2: the smallest sum of differences.
enum class ShiftSearch { Brightest = 1, SmallestDifference = 2 };

struct ShiftResult {
    int dx = 0;
    int dy = 0;
    std::int64_t pairSum = 0;       // largest m + n of the chosen candidate
    std::int64_t differenceSum = 0; // sum of |m - n| of the chosen candidate
    bool found = false;             // some candidate lay inside the picture
};

// The window's upper left corner for an alignment point, moved so that the window lies in the picture.
void PlaceAlignWindow(int alignX, int alignY, int width, int height, int& originX, int& originY);

// Searches around the current shift (dx, dy): the picture is read at window position + shift. Candidates whose
// window leaves the picture are skipped; the first candidate in order (dx outer, dy inner) wins ties.
ShiftResult SearchShift(const StackPlane& master, const StackPlane& picture, int originX, int originY, int dx, int dy,
                        ShiftSearch kind);

// Adds the picture, shifted by (shiftX, shiftY) (target = source + shift), into the sum of `count` pictures; its
// values count from 0 to kMaxStackValue. Where the shifted picture does not reach, the sum takes its own mean so
// far.
void AddShifted(std::int32_t* sum, const StackPlane& picture, int shiftX, int shiftY, int count);

// What a plane value adds to the sum (the master's too): the value, limited to 0 .. kMaxStackValue.
std::int32_t StackedValue(std::int32_t value);

// The rounded mean sum / count into plane 0, and a third of it into planes 1 and 2.
void MeanIntoPlanes(const std::int32_t* sum, int width, int height, int count, std::int32_t* pix, std::int32_t* red,
                    std::int32_t* green);

} // namespace brelmo
