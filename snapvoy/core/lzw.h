#pragma once

// The variable-length LZW of GIF: codes from minCodeSize + 1 up to 12 bits, packed from the lowest bit; a clear
// code first and whenever the table is full, an end code last.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace snapvoy {

// minCodeSize is 2 to 8; every index must be below 1 << minCodeSize.
std::vector<std::uint8_t> lzwEncode(const std::uint8_t* indices, std::size_t count, int minCodeSize);

} // namespace snapvoy
