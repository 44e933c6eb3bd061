/*
 * Implements the arcus angle. The setters build the radian value from degree or hour parts, and
 * the getters split it back by truncating division. The text routines either format the angle into
 * the object's own buffer or parse it with a shared scanner. Parsing finds the unit sign, steps
 * back a fixed number of bytes, refuses a leading minus and range-checks each part before anything
 * is set, so a refused text leaves the angle as it was. The free Rad functions repeat the degree
 * split with a pi given by the caller.
 */
#include "brelmo/measure/arcus.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace brelmo {
namespace {

// Units as fractions of kArcusPi: pi is 180 degrees, 10,800 arc minutes, 648,000 arc seconds, 12
// hours, 720 time minutes or 43,200 time seconds.
constexpr double kDegree = kArcusPi / 180.0;
constexpr double kArcMinute = kArcusPi / 10800.0;
constexpr double kArcSecond = kArcusPi / 648000.0;
constexpr double kHour = kArcusPi / 12.0;
constexpr double kTimeMinute = kArcusPi / 720.0;
constexpr double kTimeSecond = kArcusPi / 43200.0;

// Each term rounded to single precision and added in single precision, as the stored angles always were.
double composeAngle(int whole, int minutes, float seconds, double unit, double minuteUnit, double secondUnit) {
    const float a = static_cast<float>(whole * unit);
    const float b = static_cast<float>(minutes * minuteUnit);
    const float c = static_cast<float>(seconds * secondUnit);
    return static_cast<double>(a + b + c);
}

// Matches one literal of the scan format: a blank matches any run of white space, other bytes themselves.
bool matchLiteral(std::string_view& in, std::string_view literal) {
    for (char ch : literal) {
        if (ch == ' ') {
            // A blank in the literal may match zero characters, so parts written without a space
            // between them still parse.
            while (!in.empty() && (in.front() == ' ' || in.front() == '\t' || in.front() == '\r' || in.front() == '\n'))
                in.remove_prefix(1);
            continue;
        }
        // The view is consumed as it matches, so after a failure `in` stays advanced past the
        // bytes that did match.
        if (in.empty() || in.front() != ch) return false;
        in.remove_prefix(1);
    }
    return true;
}

// Reads "<int><sign> <int><mark2> <float>" from text, where the first sign is found first and the scan
// starts `before` characters ahead of it. The degree sign of UTF-8 texts becomes the single byte 0xB0 first.
bool parseTriple(const char* text, char sign, std::string_view mark2, std::size_t before, int& whole, int& minutes,
                 float& seconds) {
    if (text == nullptr) return false;
    std::string bytes;
    for (const char* p = text; *p != '\0'; ++p) {
        // The two-byte UTF-8 degree sign folds to 0xB0, so the search for the sign and the
        // `before` step back count it as one byte in either encoding.
        if (static_cast<unsigned char>(p[0]) == 0xC2 && static_cast<unsigned char>(p[1]) == 0xB0) {
            bytes.push_back(static_cast<char>(0xB0));
            ++p;
        } else {
            bytes.push_back(*p);
        }
    }
    // Texts of five bytes or fewer are refused outright.
    if (bytes.size() <= 5) return false;
    const std::size_t at = bytes.find(sign);
    // The sign needs at least `before` bytes ahead of it. For example "12° 30' 15" has its sign at
    // 2, below 4, and is refused; "12h 30m 15s" has its sign at 2, below 3.
    if (at == std::string::npos || at < before) return false;
    std::string_view in(bytes);
    in.remove_prefix(at - before);
    // A southern value is refused, also when its whole part is 0 ("-0° 30'").
    std::size_t first = 0;
    while (first < in.size() && (in[first] == ' ' || in[first] == '\t')) ++first;
    if (first < in.size() && in[first] == '-') return false;
    const char signText[2] = {sign, '\0'};
    // The sign, a blank run, the minutes, mark2, a blank run and the seconds must follow in this
    // order, and any mismatch refuses the whole text.
    if (!platform::scanInt(in, whole) || !matchLiteral(in, signText) || !matchLiteral(in, " ") ||
        !platform::scanInt(in, minutes) || !matchLiteral(in, mark2) || !matchLiteral(in, " ") ||
        !platform::scanFloat(in, seconds))
        return false;
    // The whole part may reach 360 and the minutes may reach 60 inclusive, for hours as well.
    // Seconds must stay below 60.0001, which still admits 60.0.
    return whole >= 0 && whole <= 360 && minutes >= 0 && minutes <= 60 && seconds >= 0.0f && seconds < 60.0001f;
}

} // namespace

// The casts truncate toward zero, so for a negative angle every part comes out zero or negative.
int arcus::GetDegrees() const { return static_cast<int>(m_dAngle / kDegree); }
// Whole degrees are taken off before dividing. For example 12.5° gives 12 degrees, then 0.5° is
// left, which gives 30 minutes, and the seconds come out near 0.
int arcus::GetArcMinutes() const { return static_cast<int>((m_dAngle - GetDegrees() * kDegree) / kArcMinute); }
float arcus::GetArcSeconds() const {
    return static_cast<float>((m_dAngle - GetDegrees() * kDegree - GetArcMinutes() * kArcMinute) / kArcSecond);
}
int arcus::GetHours() const { return static_cast<int>(m_dAngle / kHour); }
int arcus::GetTimeMinutes() const { return static_cast<int>((m_dAngle - GetHours() * kHour) / kTimeMinute); }
float arcus::GetTimeSeconds() const {
    return static_cast<float>((m_dAngle - GetHours() * kHour - GetTimeMinutes() * kTimeMinute) / kTimeSecond);
}

void arcus::SetDegrees(int degrees, int minutes, float seconds) {
    m_dAngle = composeAngle(degrees, minutes, seconds, kDegree, kArcMinute, kArcSecond);
}

void arcus::SetSignedDegrees(bool south, int degrees, int minutes, float seconds) {
    // The sizes of the parts are used, so a negative part such as -30 minutes adds rather than
    // cancels; the sign comes only from `south`.
    SetDegrees(std::abs(degrees), std::abs(minutes), std::fabs(seconds));
    if (south) m_dAngle = -m_dAngle;
}

void arcus::SetHours(int hours, int minutes, float seconds) {
    m_dAngle = composeAngle(hours, minutes, seconds, kHour, kTimeMinute, kTimeSecond);
}

const char* arcus::FormatDegrees() {
    // The parts are split from the size, because splitting a negative angle would give negative
    // minutes and seconds. The minus is written once, in front.
    arcus size;
    size.m_dAngle = std::fabs(m_dAngle);
    platform::copyText(m_szText, sizeof m_szText,
                       platform::format("%s%i\xC2\xB0 %02i' %03.1f'' ", m_dAngle < 0 ? "-" : "", size.GetDegrees(),
                                        size.GetArcMinutes(), static_cast<double>(size.GetArcSeconds())));
    return m_szText;
}

const char* arcus::FormatHours() {
    platform::copyText(
        m_szText, sizeof m_szText,
        platform::format("%02ih %02im %04.2fs ", GetHours(), GetTimeMinutes(), static_cast<double>(GetTimeSeconds())));
    return m_szText;
}

int arcus::ParseDegrees(const char* text) {
    int whole = 0, minutes = 0;
    float seconds = 0;
    // 0xB0 is the folded degree sign, so UTF-8 and single-byte texts take the same path.
    if (!parseTriple(text, static_cast<char>(0xB0), "'", 4, whole, minutes, seconds)) return 0;
    // This runs only after every check has passed; a refusal returns 0 before m_dAngle is touched.
    SetDegrees(whole, minutes, seconds);
    return 1;
}

int arcus::ParseHours(const char* text) {
    int whole = 0, minutes = 0;
    float seconds = 0;
    if (!parseTriple(text, 'h', "m", 3, whole, minutes, seconds)) return 0;
    SetHours(whole, minutes, seconds);
    return 1;
}

// The same truncating split as GetDegrees and its neighbours, with units built from the given pi.
int RadToDegrees(double x, double pi) { return static_cast<int>(x / (pi / 180.0)); }
int RadToArcMin(double x, double pi) {
    return static_cast<int>((x - RadToDegrees(x, pi) * (pi / 180.0)) / (pi / 10800.0));
}
float RadToArcSec(double x, double pi) {
    return static_cast<float>((x - RadToDegrees(x, pi) * (pi / 180.0) - RadToArcMin(x, pi) * (pi / 10800.0)) /
                              (pi / 648000.0));
}

} // namespace brelmo
