#pragma once

// printf onto the end of a string: the writers of reports build one text of many rows without a temporary
// string per field.

#include <cstdarg>
#include <cstdio>
#include <string>

namespace orvane {

inline void AppendFormat(std::string& text, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

inline void AppendFormat(std::string& text, const char* fmt, ...) {
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    if (n < 0) return;
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        text.append(buffer, static_cast<std::size_t>(n));
        return;
    }
    const std::size_t at = text.size();
    text.resize(at + static_cast<std::size_t>(n) + 1);
    va_start(args, fmt);
    std::vsnprintf(text.data() + at, static_cast<std::size_t>(n) + 1, fmt, args);
    va_end(args);
    text.resize(at + static_cast<std::size_t>(n));
}

} // namespace orvane
