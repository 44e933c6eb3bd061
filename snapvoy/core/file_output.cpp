/*
 * Writes bytes to a path through the platform's whole-file writer and turns the outcome into an
 * error string.
 */
#include "snapvoy/core/file_output.h"

#include <string_view>

#include "platform/files.h"

namespace snapvoy {

std::string replaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string error;
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (platform::writeWholeFile(path, data, &error)) return {};
    // The text is never empty on failure.
    return error.empty() ? "the file could not be written" : error;
}

} // namespace snapvoy
