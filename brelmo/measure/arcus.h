#pragma once

// An angle kept in radians, split into degrees / arc minutes / arc seconds or hours / minutes / seconds of
// time, written as text in either form and parsed back. Deliberately without virtual functions: the star
// tables hold 40,000 of them and nothing derives from it.

namespace brelmo {

// The program's own pi (not the full double pi): every unit below is computed from it.
constexpr double kArcusPi = 3.141592653;

class arcus {
public:
    double m_dAngle = 0.0; // radians

    int GetDegrees() const;
    int GetArcMinutes() const;
    float GetArcSeconds() const;
    int GetHours() const;
    int GetTimeMinutes() const;
    float GetTimeSeconds() const;

    void SetDegrees(int degrees, int minutes, float seconds);
    // The whole angle southern (negative) when `south`; the parts are taken as their sizes.
    void SetSignedDegrees(bool south, int degrees, int minutes, float seconds);
    void SetHours(int hours, int minutes, float seconds);

    // Texts "%i° %02i' %03.1f'' " and "%02ih %02im %04.2fs " (UTF-8); valid until the next formatting. A
    // negative angle gets one minus, before the degrees.
    const char* FormatDegrees();
    const char* FormatHours();

    // 1 = parsed and set, 0 = refused (the angle keeps its value). The degree sign may be UTF-8 or the
    // single Windows-1252 byte 0xB0. A minus before the whole part is refused.
    int ParseDegrees(const char* text);
    int ParseHours(const char* text);

private:
    char m_szText[200] = {};
};

// Conversions of a radian value with a given pi (the view passes its own).
int RadToDegrees(double x, double pi = kArcusPi);
int RadToArcMin(double x, double pi = kArcusPi);
float RadToArcSec(double x, double pi = kArcusPi);

} // namespace brelmo
