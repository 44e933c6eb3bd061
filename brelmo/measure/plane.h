#pragma once

// The picture as the measuring functions see it: the view's planes (row stride 5000) and the picture size.
// Pixels are read as unsigned 32-bit numbers, as the display reads them.

#include <cstdint>

namespace brelmo {

constexpr int kPlaneStride = 5000;
constexpr int kPlaneRows = 3501;

struct Picture {
    const std::int32_t* plane0 = nullptr; // brightness, or red + green + blue
    const std::int32_t* plane1 = nullptr; // red
    const std::int32_t* plane2 = nullptr; // green
    int width = 0;
    int height = 0;

    std::uint32_t p0(int x, int y) const { return static_cast<std::uint32_t>(plane0[y * kPlaneStride + x]); }
    std::uint32_t p1(int x, int y) const { return static_cast<std::uint32_t>(plane1[y * kPlaneStride + x]); }
    std::uint32_t p2(int x, int y) const { return static_cast<std::uint32_t>(plane2[y * kPlaneStride + x]); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The overlay mask (codes 253, 254, 255) of the picture; marks outside the picture are not drawn.
struct Overlay {
    std::uint8_t* cells = nullptr;
    int width = 0;
    int height = 0;

    void set(int x, int y, std::uint8_t code) const {
        if (cells != nullptr && x >= 0 && y >= 0 && x < width && y < height) cells[y * kPlaneStride + x] = code;
    }
    std::uint8_t at(int x, int y) const { return cells[y * kPlaneStride + x]; }
};

// Overlay codes: the three mark colours.
constexpr std::uint8_t kMark253 = 253;
constexpr std::uint8_t kMark254 = 254;
constexpr std::uint8_t kMark255 = 255;

// Flag byte of a found star.
constexpr std::uint8_t kFlagCalibration = 0x01;
constexpr std::uint8_t kFlagPositionRef = 0x02;
constexpr std::uint8_t kFlagHasComponents = 0x04;
constexpr std::uint8_t kFlagIsComponent = 0x08;
constexpr std::uint8_t kFlagCatalogue = 0x40;
constexpr std::uint8_t kFlagRemoved = 0x80;

// Clamps a wide sum into the int32 columns of the star tables.
inline std::int32_t clampToInt32(long long value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}
inline std::int32_t clampToInt32(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

} // namespace brelmo
