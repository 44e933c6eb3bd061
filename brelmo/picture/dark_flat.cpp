/*
 * Plain functions over planes with row stride kPlaneStride, each reading samples as unsigned
 * 32-bit values. AverageIntoFrame builds a calibration frame one picture at a time.
 * DarkFrameMinimum and CentralMean then give the floor and the level that ApplyDarkFrame and
 * ApplyFlatFrame take, so a dark is applied with its own minimum and a flat is divided by its own
 * central mean. CalibrationKindOfPath decides from the path which kind a picture is.
 */
#include "brelmo/picture/dark_flat.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>

namespace brelmo {

namespace {

// Index of pixel (x, y), computed in size_t so that the row times the stride is not limited to
// int.
std::size_t at(int x, int y) { return static_cast<std::size_t>(y) * kPlaneStride + static_cast<std::size_t>(x); }

// Clamps a 64-bit result into 0..INT32_MAX, so a negative difference becomes 0.
std::int32_t clampUnsigned(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, INT32_MAX));
}

} // namespace

CalibrationKind CalibrationKindOfPath(std::string_view path) {
    std::string upper(path);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return {upper.find("DARK") != std::string::npos, upper.find("FLAT") != std::string::npos};
}

int CalibrationDepth(int bitsPerPixel) { return bitsPerPixel; }

void AverageIntoFrame(std::int32_t* frame, const std::int32_t* plane0, int width, int height, int n) {
    if (n <= 0) return;
    // With n = 4 the frame keeps 3/4 of its old value and gains sample/4, and the integer division
    // happens first: old 100 and sample 203 give 75 + 50 = 125.
    const double keep = static_cast<double>(n - 1) / n;
    const std::uint32_t divisor = static_cast<std::uint32_t>(n);
    for (int y = 0; y < height; ++y) {
        std::int32_t* out = frame + at(0, y);
        const std::int32_t* in = plane0 + at(0, y);
        for (int x = 0; x < width; ++x) {
            const double value = out[x] * keep + static_cast<double>(static_cast<std::uint32_t>(in[x]) / divisor);
            out[x] = clampToInt32(value);
        }
    }
}

std::int32_t DarkFrameMinimum(const std::int32_t* frame, int width, int height) {
    std::uint32_t least = 300000;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) least = std::min(least, static_cast<std::uint32_t>(frame[at(x, y)]));
    return static_cast<std::int32_t>(least);
}

double CentralMean(const std::int32_t* plane, int width, int height) {
    std::uint64_t sum = 0;
    std::uint64_t count = 0;
    // Every third row and column of [size/4, 3*size/4); a width or height of 1 leaves the range
    // empty, so count stays 0 and 0.0 is returned.
    for (int y = height / 4; y < 3 * height / 4; y += 3)
        for (int x = width / 4; x < 3 * width / 4; x += 3, ++count) sum += static_cast<std::uint32_t>(plane[at(x, y)]);
    return count ? static_cast<double>(sum) / static_cast<double>(count) : 0.0;
}

long long ApplyDarkFrame(const PixelPlanes& planes, const std::int32_t* dark, std::int32_t darkMin) {
    const std::uint32_t least = static_cast<std::uint32_t>(darkMin);
    const std::int32_t leastThird = static_cast<std::int32_t>(least / 3u);
    long long darker = 0;
    for (int y = 0; y < planes.height; ++y) {
        std::int32_t* p0 = planes.plane0 + at(0, y);
        std::int32_t* p1 = planes.plane1 + at(0, y);
        std::int32_t* p2 = planes.plane2 + at(0, y);
        const std::int32_t* d0 = dark + at(0, y);
        for (int x = 0; x < planes.width; ++x) {
            const std::uint32_t p = static_cast<std::uint32_t>(p0[x]);
            const std::uint32_t d = static_cast<std::uint32_t>(d0[x]);
            // A pixel darker than the dark is set to the floor darkMin in plane 0 and to a third
            // of it in the colour planes, and it is counted.
            if (p < d) {
                p0[x] = static_cast<std::int32_t>(least);
                p1[x] = p2[x] = leastThird;
                ++darker;
                continue;
            }
            // Example: p = 500, d = 120, darkMin = 100 make plane 0 480, and the colour planes
            // lose (120 - 100) / 3 = 6 each.
            p0[x] = clampUnsigned(static_cast<std::int64_t>(p) - d + least);
            const std::int64_t lower = d > least ? (d - least) / 3u : 0;
            const std::int64_t r = static_cast<std::uint32_t>(p1[x]), g = static_cast<std::uint32_t>(p2[x]);
            p1[x] = clampUnsigned(r > lower ? r - lower : 0);
            p2[x] = clampUnsigned(g > lower ? g - lower : 0);
        }
    }
    return darker;
}

void ApplyFlatFrame(const PixelPlanes& planes, const std::int32_t* flat, double flatMean) {
    // Written as a negated comparison, so a NaN mean also returns without changing anything.
    if (!(flatMean > 0)) return;
    for (int y = 0; y < planes.height; ++y) {
        std::int32_t* rows[3] = {planes.plane0 + at(0, y), planes.plane1 + at(0, y), planes.plane2 + at(0, y)};
        const std::int32_t* f = flat + at(0, y);
        for (int x = 0; x < planes.width; ++x) {
            const std::uint32_t level = static_cast<std::uint32_t>(f[x]);
            // A zero flat sample would divide by zero, so that pixel keeps its values.
            if (level == 0) continue;
            // Example: mean 1000 and flat 800 give a gain of 1.25, so a sample of 400 becomes 500
            // in each plane.
            const double gain = flatMean / level;
            for (std::int32_t* row : rows) row[x] = clampToInt32(static_cast<std::uint32_t>(row[x]) * gain);
        }
    }
}

} // namespace brelmo
