#pragma once

// A picture as the encoders see it: 32-bit pixels 0xffRRGGBB (the layout of QImage::Format_RGB32), rows top
// down. The picture belongs to the caller; the view only borrows it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace snapvoy {

struct Pixels {
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0; // pixels from one row to the next
    const std::uint32_t* data = nullptr;

    bool empty() const { return width <= 0 || height <= 0 || data == nullptr; }
    const std::uint32_t* row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * stride; }
    std::uint32_t rgb(int x, int y) const { return row(y)[x] & 0xffffffu; }
};

// The bytes of an encoded file, or why there are none.
struct Encoded {
    std::vector<std::uint8_t> bytes;
    std::string error;
    bool ok() const { return error.empty(); }
};

} // namespace snapvoy
