#include "orvane/analysis/time_conversion.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kRad = kPi / 180.0;

// Light time of one astronomical unit in days.
constexpr double kAuLightDays = 0.005776;

// Kepler's equation converges in a handful of steps for the Earth's orbit;
// the cap only keeps a NaN argument from looping forever.
constexpr int kMaxKeplerSteps = 100;

} // namespace

double DateToJD(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1583) return -1.0;

    // January and February count as months 13 and 14 of the year before.
    int y = year;
    int m = month;
    if (month <= 2) {
        y = year - 1;
        m = month + 12;
    }

    const float dayFraction = hour / 24.0f + minute / 1440.0f + second / 86400.0f;

    // Gregorian correction.
    const int a = y / 100;
    const double b = 2 - a + std::trunc(a / 4.0);

    const float dayTerm = static_cast<float>(day) + dayFraction + static_cast<float>(b);
    return std::trunc((y + 4716.0) * 365.25) + std::trunc((m + 1.0) * 30.6001) + static_cast<double>(dayTerm) - 1524.5;
}

double HeliocentricCorrection(double jd0, double raDeg, double deDeg) {
    const double t = (jd0 - 51545.0) / 36525.0; // Julian centuries from J2000.0

    // Elements of the Sun's apparent orbit.
    const double perigee = 282.940369 + 1.719879 * t + 0.000361 * t * t;
    const double e = 0.01670924 - 0.0000418 * t;
    const double eps = (23.4392911 - 0.0130042 * t) * kRad;
    const double semiMajorAxis = 1.000000031;
    double meanAnomaly = 357.525445 + 35999.04945 * t - 0.00015 * t * t;

    // Ecliptic latitude and longitude of the star. The two-argument arc
    // tangents stay finite at the ecliptic poles, where both quotients are 0/0.
    const double alpha = raDeg * kRad;
    const double delta = deDeg * kRad;
    const double s = std::cos(eps) * std::sin(delta) - std::sin(eps) * std::cos(delta) * std::sin(alpha);
    const double beta = std::atan2(s, std::sqrt(std::max(0.0, 1.0 - s * s)));
    double halfLambda = std::atan2(std::sin(eps) * std::sin(delta) + std::cos(eps) * std::cos(delta) * std::sin(alpha),
                                   std::cos(beta) + std::cos(delta) * std::cos(alpha));
    // Fold into the range of the one-argument arc tangent (the two differ by pi
    // when the denominator is negative), so lambda keeps its usual range.
    if (halfLambda > kPi / 2)
        halfLambda -= kPi;
    else if (halfLambda < -kPi / 2)
        halfLambda += kPi;
    double lambda = 2.0 * halfLambda / kRad;
    if (lambda < 0.0) lambda += 360.0;

    meanAnomaly = 360.0 * (meanAnomaly / 360.0 - std::floor(meanAnomaly / 360.0));
    if (meanAnomaly < 0.0) meanAnomaly += 360.0;

    // Eccentric anomaly from Kepler's equation.
    const double m = meanAnomaly * kRad;
    double eccentric = m + e * std::sin(m);
    for (int step = 0; step < kMaxKeplerSteps; ++step) {
        const double next = m + e * std::sin(eccentric);
        const bool converged = std::fabs(next - eccentric) < 1e-7;
        eccentric = next;
        if (converged) break;
    }

    // True anomaly; at E = pi the tangent of E/2 is infinite.
    double trueAnomaly = 180.0;
    if (std::fabs(eccentric) / 4.0 != kPi / 4.0) {
        double q = std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::sin(eccentric / 2.0) / std::cos(eccentric / 2.0));
        if (q < 0.0) q += kPi;
        trueAnomaly = 2.0 * q / kRad;
    }

    double r = semiMajorAxis * (1.0 - e * std::cos(eccentric));
    double sunLongitude = trueAnomaly + perigee;
    if (sunLongitude > 360.0) sunLongitude -= 360.0;

    // Perturbations by the Moon and the planets.
    const double d = 297.853 + 445267.1113 * t - 0.00144 * t * t;
    const double pa = 351.984 + 22518.7541 * t;
    const double pb = 2.0 * pa + 270.11;
    const double pj = 157.048 + 32964.3577 * t;
    const double pk = 2.0 * pj + 88.02;
    const double pg = 231.19 + 20.2 * t;
    sunLongitude += 0.00179 * std::sin(d * kRad) + 0.00134 * std::cos(pa * kRad) + 0.00154 * std::cos(pb * kRad) +
                    0.002 * std::cos(pj * kRad) + 0.00178 * std::sin(pg * kRad);
    r += 0.00003076 * std::cos(d * kRad) + 0.00000543 * std::sin(pa * kRad) + 0.00001575 * std::sin(pb * kRad) +
         0.00001627 * std::sin(pj * kRad) + 0.00000927 * std::sin(pk * kRad);

    // Back to the equinox of J2000.0, the frame of the star's coordinates.
    sunLongitude -= 1.3969713 * t + 0.0003088 * t * t;

    return -kAuLightDays * r * std::cos(beta) * std::cos((sunLongitude - lambda) * kRad);
}

} // namespace orvane
