#pragma once

// Sensor PGM files for tests: a header as given and the samples of a function, 16 bits big-endian, or one
// byte each when the maximum is below 256.

#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

inline std::string sensorPgm(const std::string& header, int width, int height, int maxValue,
                             const std::function<int(int, int)>& sample) {
    std::string bytes = header;
    bytes.reserve(header.size() + static_cast<std::size_t>(width) * height * 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = sample(x, y);
            if (maxValue >= 256) bytes.push_back(static_cast<char>(v >> 8 & 0xFF));
            bytes.push_back(static_cast<char>(v & 0xFF));
        }
    return bytes;
}

// The plain header dcraw writes: "P5\n<width> <height>\n<max>\n".
inline std::string sensorPgm(int width, int height, const std::function<int(int, int)>& sample, int maxValue = 65535) {
    return sensorPgm("P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n" + std::to_string(maxValue) +
                         "\n",
                     width, height, maxValue, sample);
}

} // namespace testing_support

namespace testing_support {

// A camera RAW file that dcraw reads: "NOKIARAW", then at 300 the data offset, data size, width and height
// (little-endian), and 8-bit samples at offset 512.
inline std::string nokiaRaw(int width, int height, const std::function<int(int, int)>& sample) {
    std::string bytes = "NOKIARAW" + std::string(512 - 8, '\0');
    const auto put = [&](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    };
    put(300, 512, 4);
    put(304, static_cast<std::uint32_t>(width * height), 4);
    put(308, static_cast<std::uint32_t>(width), 2);
    put(310, static_cast<std::uint32_t>(height), 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bytes.push_back(static_cast<char>(sample(x, y)));
    return bytes;
}

} // namespace testing_support
