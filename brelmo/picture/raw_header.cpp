#include "brelmo/picture/raw_header.h"

#include <algorithm>

namespace brelmo {

namespace {

// Up to `length` bytes from `offset`, ended at a NUL byte; bytes outside printable ASCII become '?'.
std::string textAt(std::string_view bytes, std::size_t offset, std::size_t length) {
    std::string text;
    for (std::size_t i = offset; i < bytes.size() && i < offset + length && bytes[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        text.push_back(c >= 32 && c < 127 ? static_cast<char>(c) : '?');
    }
    return text;
}

} // namespace

RawHeader ParseRawHeader(std::string_view bytes) {
    bytes = bytes.substr(0, std::min<std::size_t>(bytes.size(), 500));
    RawHeader h;
    if (bytes.size() > 10) {
        h.fileType = textAt(bytes, 8, 2);
        const unsigned char third = static_cast<unsigned char>(bytes[10]);
        h.fileType.push_back(third + 48 < 127 ? static_cast<char>(third + 48) : '?');
    }
    if (bytes.size() <= 12) return h;
    const std::size_t base = static_cast<unsigned char>(bytes[12]);
    h.camera = textAt(bytes, base + 16, 16);
    if (h.camera.size() < 3) {
        const std::size_t canon = bytes.find("Canon", 294);
        h.camera = canon == std::string_view::npos ? std::string() : textAt(bytes, canon, 16);
    }
    for (std::size_t p = std::max<std::size_t>(base, 4); p + 3 < bytes.size() && p <= 489; ++p)
        if (bytes[p] == ':' && bytes[p + 3] == ':') {
            h.time = textAt(bytes, p - 4, 19);
            break;
        }
    return h;
}

} // namespace brelmo
