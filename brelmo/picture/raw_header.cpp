/*
 * Reads what a RAW camera file tells of itself from two sources: its first bytes, through
 * ParseRawHeader, and dcraw's text report, through ParseDcrawReport. DescribeRawPicture then
 * merges the two. It takes the header's type, camera and time where they pass its checks, and
 * otherwise falls back to the report, the path's extension or RGGB. Times travel as "yyyy:mm:dd
 * hh:mm:ss" and become a quoted ISO form for the picture time. Text is cut to printable ASCII,
 * with other bytes as '?', so that a damaged field can be told apart later.
 */
#include "brelmo/picture/raw_header.h"

#include <algorithm>
#include <cctype>

#include "platform/text.h"

namespace brelmo {

namespace {

// Up to `length` bytes from `offset`, ended at a NUL byte; bytes outside printable ASCII become '?'.
std::string textAt(std::string_view bytes, std::size_t offset, std::size_t length) {
    std::string text;
    // Stops at the end of the bytes, after `length` bytes or at a NUL; an offset past the end
    // gives an empty string.
    for (std::size_t i = offset; i < bytes.size() && i < offset + length && bytes[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        text.push_back(c >= 32 && c < 127 ? static_cast<char>(c) : '?');
    }
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "yyyy:mm:dd hh:mm:ss", as the first bytes and EXIF write a time.
bool isCameraTime(std::string_view t) {
    // A 'd' stands for any digit; every other character must match exactly.
    static constexpr std::string_view kShape = "dddd:dd:dd dd:dd:dd";
    if (t.size() != kShape.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (kShape[i] == 'd' ? !isDigit(t[i]) : t[i] != kShape[i]) return false;
    return true;
}

// dcraw's "Thu Jan  1 00:00:00 1970" (the C library's form of a time) as "yyyy:mm:dd hh:mm:ss".
std::string cameraTimeOf(std::string_view stamp) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string weekday, month, clock;
    int day = 0, year = 0;
    // Reads, in order, the weekday, month, day, clock and year; if any one is missing the result
    // is empty.
    if (!platform::scanToken(stamp, weekday) || !platform::scanToken(stamp, month) || !platform::scanInt(stamp, day) ||
        !platform::scanToken(stamp, clock) || !platform::scanInt(stamp, year))
        return {};
    const auto found = std::find(std::begin(kMonths), std::end(kMonths), month);
    // dcraw shows the start of 1970 for a file without a time.
    if (found == std::end(kMonths) || day < 1 || day > 31 || year <= 1970 || year > 9999) return {};
    const std::string time =
        platform::format("%04i:%02i:%02i ", year, static_cast<int>(found - kMonths) + 1, day) + clock;
    // The clock token is checked only here, by the full shape test.
    return isCameraTime(time) ? time : std::string();
}

// "RG/GB", "GR/BG", "GB/RG" or "BG/GR": the sensor's rows, two colours each; a pattern of more rows must repeat
// the first two ("RG/GB/RG/GB").
std::optional<BayerPattern> patternOf(std::string_view text) {
    // Rows of two letters joined by '/' take 3n - 1 characters: 5 for two rows, 11 for four.
    if (text.size() < 5 || (text.size() + 1) % 3 != 0) return std::nullopt;
    for (std::size_t at = 2; at < text.size(); at += 3)
        if (text[at] != '/') return std::nullopt;
    // at % 6 maps each later row onto the first two, so row 3 (at 6) is compared with row 1 (at 0)
    // and row 4 (at 9) with row 2 (at 3).
    for (std::size_t at = 6; at < text.size(); at += 3)
        if (text.substr(at, 2) != text.substr(at % 6, 2)) return std::nullopt;
    const struct {
        std::string_view text;
        BayerPattern pattern;
    } kPatterns[] = {{"RG/GB", BayerPattern::RGGB},
                     {"GR/BG", BayerPattern::GRBG},
                     {"GB/RG", BayerPattern::GBRG},
                     {"BG/GR", BayerPattern::BGGR}};
    for (const auto& p : kPatterns)
        if (text.substr(0, 5) == p.text) return p.pattern;
    return std::nullopt;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

RawHeader ParseRawHeader(std::string_view bytes) {
    // Only the first 500 bytes are searched.
    bytes = bytes.substr(0, std::min<std::size_t>(bytes.size(), 500));
    RawHeader h;
    if (bytes.size() > 10) {
        h.fileType = textAt(bytes, 8, 2);
        const unsigned char third = static_cast<unsigned char>(bytes[10]);
        // Byte 10 is shifted by 48, so a value of 2 shows as '2'.
        h.fileType.push_back(third + 48 < 127 ? static_cast<char>(third + 48) : '?');
    }
    if (bytes.size() <= 12) return h;
    // Byte 12 gives the base offset; the camera name is the 16 bytes from base + 16.
    const std::size_t base = static_cast<unsigned char>(bytes[12]);
    h.camera = textAt(bytes, base + 16, 16);
    if (h.camera.size() < 3) {
        const std::size_t canon = bytes.find("Canon", 294);
        h.camera = canon == std::string_view::npos ? std::string() : textAt(bytes, canon, 16);
    }
    // The time starts 4 bytes before the first pair of colons three apart. It is not checked here;
    // DescribeRawPicture tests its shape.
    for (std::size_t p = std::max<std::size_t>(base, 4); p + 3 < bytes.size() && p <= 489; ++p)
        if (bytes[p] == ':' && bytes[p + 3] == ':') {
            h.time = textAt(bytes, p - 4, 19);
            break;
        }
    return h;
}

DcrawReport ParseDcrawReport(std::string_view text) {
    DcrawReport report;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Both CRLF and LF endings are handled. A key that repeats keeps its last value.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, colon), value = line.substr(colon + 2);
        if (key == "Camera") {
            report.camera = platform::trim(textAt(value, 0, 64));
        } else if (key == "Timestamp") {
            report.time = cameraTimeOf(value);
        } else if (key == "Filter pattern") {
            report.pattern = patternOf(platform::trim(value));
        }
    }
    return report;
}

RawDescription DescribeRawPicture(const RawHeader& header, const DcrawReport& report, std::string_view path) {
    RawDescription d;
    // A type of the first bytes begins with two letters ("CR2", "CRW"); other makers' files hold none there.
    const bool typed = header.fileType.size() == 3 && std::isalpha(static_cast<unsigned char>(header.fileType[0])) &&
                       std::isalpha(static_cast<unsigned char>(header.fileType[1]));
    const std::size_t slash = path.find_last_of("/\\"), dot = path.rfind('.');
    // Otherwise the type is the extension (up to 8 characters, upper-cased) after a dot that
    // follows the last separator, or else empty.
    d.fileType = typed ? header.fileType
                 : dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)
                     ? upper(path.substr(dot + 1, 8))
                     : std::string();
    // A '?' means the header held non-printable bytes, so the report's camera is used instead.
    const bool named = header.camera.size() >= 3 && header.camera.find('?') == std::string::npos;
    d.camera = named ? header.camera : report.camera;
    d.time = isCameraTime(header.time) ? header.time : report.time;
    if (!d.time.empty()) {
        std::string iso = d.time;
        // Positions 4 and 7 become '-' and the space at 10 becomes 'T', giving the quoted form
        // that SensorPicture::time holds.
        iso[4] = iso[7] = '-';
        iso[10] = 'T';
        d.pictureTime = "'" + iso + "'";
    }
    d.pattern = report.pattern.value_or(BayerPattern::RGGB);
    return d;
}

} // namespace brelmo
