#pragma once

// Writing a whole file so that a failure leaves no partial file and an old file intact: the bytes go to a
// temporary file beside the target, which replaces the target only once every write and the close succeeded.

#include <cstdint>
#include <span>
#include <string>

namespace snapvoy {

// Empty on success, else the reason (the system's error text).
std::string replaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace snapvoy
