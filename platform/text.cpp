/*
 * Text helpers that do not depend on the process locale: printf-style formatting under the C
 * locale, and scanners that read a number or token from the front of a string_view and advance it
 * only on success. It also provides ASCII-only case folding and trimming, and conversion between
 * Windows-1252 and UTF-8. The scanners share skipSpace, and the real-number scanners read with
 * from_chars, falling back to strtod on overflow. The encoders share one table for the bytes
 * 0x80..0x9F and one UTF-8 decoder that rejects malformed sequences.
 */
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <stdlib.h>

namespace platform {

namespace {

// The "C" locale, created once; used so that formatting never depends on the process locale.
locale_t cLocale() {
    // The locale is created on first use and kept for the life of the process; a function-local
    // static makes that creation happen once even when several threads call this.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only ASCII letters change; bytes 0x80 and above pass through unchanged, so UTF-8 and
// Windows-1252 letters keep their case.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The count of leading white-space characters, which is also the position of the first other
// character.
std::size_t skipSpace(std::string_view in) {
    std::size_t pos = 0;
    while (pos < in.size() && isSpace(in[pos])) ++pos;
    return pos;
}

// strtod-style reading of a double or float at the start of `in` after white space.
template <typename Real>
bool scanReal(std::string_view& in, Real& out, Real (*strtoReal)(const char*, char**, locale_t)) {
    std::size_t pos = skipSpace(in);
    bool negative = false;
    // The sign is taken here because from_chars does not accept a leading '+'. A second sign is
    // refused, since from_chars would otherwise read "+-5" as -5.
    if (pos < in.size() && (in[pos] == '+' || in[pos] == '-')) {
        negative = in[pos] == '-';
        ++pos;
        if (pos < in.size() && (in[pos] == '+' || in[pos] == '-')) return false;
    }
    const char* first = in.data() + pos;
    const char* last = in.data() + in.size();
    Real value = 0;
    // The general format accepts both fixed and exponent forms, such as "12.5" and "1e-3", and
    // stops at the first character that cannot continue the number.
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone here; strtod gives the overflow or underflow result.
        std::string number(first, end);
        value = strtoReal(number.c_str(), nullptr, cLocale());
    } else if (error != std::errc()) {
        return false;
    }
    // The sign is applied after the fallback, so "-1e999" gives minus infinity for a double.
    out = negative ? -value : value;
    // Consumes the leading spaces, the sign and the number; the rest of the string stays in `in`.
    in.remove_prefix(static_cast<std::size_t>(end - in.data()));
    return true;
}

// Windows-1252 bytes 0x80..0x9F as Unicode. The five bytes that Windows-1252 leaves undefined keep their
// C1 code point so that they survive a round trip.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Encodes one code point no greater than U+10FFFF as one to four bytes; for example, U+00E9 gives
// 0xC3 0xA9. Callers pass only single bytes and table entries.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes the UTF-8 sequence at text[pos]; returns its length, or 0 when it is not valid (truncated,
// overlong, surrogate or beyond U+10FFFF).
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& cp) {
    // pos must lie inside text.
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // The whole sequence must fit in what is left of text.
    if (text.size() - pos < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms: for example, 0xC0 0xAF decodes to 0x2F, which is below the two-byte
    // minimum of 0x80, and so gives 0.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// U+0000..U+007F and U+00A0..U+00FF are the same byte in Windows-1252. A code point found in the
// table becomes 0x80 plus its index. Anything else, including the C1 controls not in the table,
// becomes '?'.
char toWindows1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    auto hit = std::find(kHighControls.begin(), kHighControls.end(), cp);
    if (hit != kHighControls.end()) return static_cast<char>(0x80 + (hit - kHighControls.begin()));
    return '?';
}

} // namespace

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = formatArgs(fmt, args);
    va_end(args);
    return text;
}

std::string formatArgs(const char* fmt, va_list args) {
    // uselocale switches this thread only, so other threads keep their locale.
    const locale_t previous = uselocale(cLocale());
    va_list sizing;
    va_copy(sizing, args);
    // The first pass, on a copy of the list, only measures: vsnprintf uses up a va_list, so the
    // real pass needs its own.
    const int length = std::vsnprintf(nullptr, 0, fmt, sizing);
    va_end(sizing);
    std::string text;
    // A length of 0 and a negative encoding error both give an empty string.
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        // The size passed includes the terminator, which lands in the std::string's own
        // terminating slot, so no byte of the text is cut off.
        std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    }
    // The thread's previous locale is restored, so code outside this function sees no change.
    uselocale(previous);
    return text;
}

// Copies at most destSize - 1 bytes and always adds a terminator; for example, "hello" into 4
// bytes gives "hel". A null or zero-size destination is left untouched.
void copyText(char* dest, std::size_t destSize, std::string_view src) {
    if (dest == nullptr || destSize == 0) return;
    const std::size_t count = std::min(src.size(), destSize - 1);
    std::memcpy(dest, src.data(), count);
    dest[count] = '\0';
}

bool scanInt(std::string_view& in, int& out) {
    std::size_t pos = skipSpace(in);
    bool negative = false;
    if (pos < in.size() && (in[pos] == '+' || in[pos] == '-')) {
        negative = in[pos] == '-';
        ++pos;
    }
    const std::size_t digitsStart = pos;
    constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    // The value is capped at INT_MAX + 1 while reading, so a long run of digits cannot overflow.
    // Once the sign is applied and the value clamped, "-2147483648" gives INT_MIN and
    // "99999999999" gives INT_MAX.
    for (; pos < in.size() && isDigit(in[pos]); ++pos) value = std::min(value * 10 + (in[pos] - '0'), limit);
    // A sign with no digits after it fails and leaves `in` unchanged.
    if (pos == digitsStart) return false;
    value = negative ? -value : value;
    out = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    in.remove_prefix(pos);
    return true;
}

bool scanDouble(std::string_view& in, double& out) { return scanReal<double>(in, out, strtod_l); }

bool scanFloat(std::string_view& in, float& out) { return scanReal<float>(in, out, strtof_l); }

// Reads from a copy, so `in` moves only when the value is finite; for example, "1e40" overflows a
// float to infinity and is refused with `in` unchanged.
bool scanFiniteFloat(std::string_view& in, float& out) {
    std::string_view rest = in;
    float value = 0;
    if (!scanFloat(rest, value) || !std::isfinite(value)) return false;
    in = rest;
    out = value;
    return true;
}

// A token longer than the buffer is cut short by copyText, but `in` still moves past the whole
// token.
bool scanToken(std::string_view& in, char* dest, std::size_t destSize) {
    if (dest == nullptr || destSize == 0) return false;
    std::string token;
    if (!scanToken(in, token)) return false;
    copyText(dest, destSize, token);
    return true;
}

// A token is the run of non-space characters after any leading white space; the white space after
// it stays in `in`.
bool scanToken(std::string_view& in, std::string& out) {
    const std::size_t start = skipSpace(in);
    std::size_t end = start;
    while (end < in.size() && !isSpace(in[end])) ++end;
    if (end == start) return false;
    out.assign(in.substr(start, end - start));
    in.remove_prefix(end);
    return true;
}

// text is a copy of the view, so scanning it moves nothing for the caller; text that does not
// start with a number gives 0.
double atofC(std::string_view text) {
    double value = 0;
    return scanDouble(text, value) ? value : 0.0;
}

int atoiC(std::string_view text) {
    int value = 0;
    return scanInt(text, value) ? value : 0;
}

// An empty pattern matches at 0, and a pattern longer than the text never matches; writing the
// bound as pos + size keeps the arithmetic from wrapping below zero.
std::size_t findNoCase(std::string_view text, std::string_view pattern) {
    for (std::size_t pos = 0; pos + pattern.size() <= text.size(); ++pos) {
        if (equalsNoCase(text.substr(pos, pattern.size()), pattern)) return pos;
    }
    return std::string::npos;
}

// The sizes must match, and letters are compared ignoring ASCII case only.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string toLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    return lower;
}

// Trims fewer characters than isSpace skips: space, tab, CR and LF go, but vertical tab and form
// feed stay.
std::string trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Bytes below 0x80 stay one byte; 0x80..0x9F go through the table; 0xA0..0xFF map to the same code
// point and become two bytes each.
std::string windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        appendUtf8(out, (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : byte);
    }
    return out;
}

// Each invalid position yields one '?' and moves on by one byte. For example, a text ending in
// 0xE2 0x82 gives two '?': the lead byte needs three bytes, and the lone continuation byte is not
// a lead.
std::string utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(text, pos, cp);
        out += length == 0 ? '?' : toWindows1252(cp);
        pos += std::max<std::size_t>(length, 1);
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(text, pos, cp);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// Valid UTF-8, which includes every pure ASCII text, is kept as it is; anything else is taken as
// Windows-1252.
std::string toUtf8(std::string_view maybe1252) {
    return isValidUtf8(maybe1252) ? std::string(maybe1252) : windows1252ToUtf8(maybe1252);
}

// Adds a CR before each LF that lacks one; existing CR LF pairs and lone CRs are left unchanged.
// The reserve guesses one extra byte per 16.
std::string toCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// Lines end at LF, and one CR just before it is dropped. A final newline adds no empty line, so
// "a\r\nb\n" gives "a" and "b", "\n" gives one empty line, and an empty text gives none. The views
// point into text, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        std::size_t end = newline;
        if (end > start && text[end - 1] == '\r') --end;
        lines.push_back(text.substr(start, end - start));
        start = newline + 1;
    }
    return lines;
}

} // namespace platform
