#include "orvane/analysis/time_conversion.h"

#include <gtest/gtest.h>
#include <libnova/libnova.h>

#include <cmath>
#include <random>

using namespace orvane;

namespace {

constexpr double kOneTenthSecond = 0.1 / 86400.0;

struct DateCase {
    int year, month, day, hour, minute, second;
    double expectedJD;
};

TEST(DateToJD, KnownDates) {
    const DateCase cases[] = {
        {2000, 1, 1, 12, 0, 0, 2451545.0}, // J2000.0
        {1583, 1, 1, 0, 0, 0, 2299238.5},  // first accepted year
        {1999, 12, 31, 0, 0, 0, 2451543.5},
        {2000, 2, 29, 0, 0, 0, 2451603.5}, // February as month 14 of 1999
        {2000, 3, 1, 0, 0, 0, 2451604.5},
        {2001, 0, 31, 0, 0, 0, 2451909.5}, // month 0 is December of the year before
        {2024, 2, 29, 18, 0, 0, 2460370.25},
        {2100, 12, 31, 0, 0, 0, 2488433.5},
        // 1 + 86399/86400 - 13 summed in single precision rounds to a multiple
        // of 2^-20: -11.0000114441 instead of -11.0000115741.
        {2000, 1, 1, 23, 59, 59, 2451545.4999885559},
        {1582, 12, 31, 0, 0, 0, -1.0}, // years before 1583 are refused
        {1, 1, 1, 0, 0, 0, -1.0},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute
                                        << ':' << c.second);
        EXPECT_NEAR(DateToJD(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expectedJD, 1e-9);
    }
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The single-precision day fraction costs up to about 0.09 s.
TEST(DateToJD, AgreesWithLibnovaOverGregorianDates) {
    std::mt19937 random(20240101);
    for (int i = 0; i < 5000; ++i) {
        const int year = std::uniform_int_distribution<int>(1583, 2100)(random);
        const int month = std::uniform_int_distribution<int>(1, 12)(random);
        const int day = std::uniform_int_distribution<int>(1, DaysInMonth(year, month))(random);
        const int hour = std::uniform_int_distribution<int>(0, 23)(random);
        const int minute = std::uniform_int_distribution<int>(0, 59)(random);
        const int second = std::uniform_int_distribution<int>(0, 59)(random);
        ln_date date{year, month, day, hour, minute, static_cast<double>(second)};
        ASSERT_NEAR(DateToJD(year, month, day, hour, minute, second), ln_get_julian_day(&date), 2e-6)
            << year << '-' << month << '-' << day << ' ' << hour << ':' << minute << ':' << second;
    }
}

// libnova uses the VSOP87 Earth in the J2000.0 frame, the true obliquity of
// date and 0.0057755 d per AU; against our solar theory and 0.005776 d the
// two differ by at most about 0.06 s.
TEST(HeliocentricCorrection, AgreesWithLibnova) {
    std::mt19937 random(1990);
    std::uniform_real_distribution<double> jdRange(DateToJD(1990, 1, 1, 0, 0, 0), DateToJD(2041, 1, 1, 0, 0, 0));
    std::uniform_real_distribution<double> raRange(0.0, 360.0);
    std::uniform_real_distribution<double> deRange(-90.0, 90.0);
    for (int i = 0; i < 5000; ++i) {
        const double jd = jdRange(random);
        ln_equ_posn star{raRange(random), deRange(random)};
        // Every tenth date looks at the ecliptic poles.
        if (i % 10 == 0)
            star = {270.0, 66.56};
        else if (i % 10 == 5)
            star = {90.0, -66.56};
        const double expected = ln_get_heliocentric_time_diff(jd, &star);
        ASSERT_NEAR(HeliocentricCorrection(jd - 2400000.0, star.ra, star.dec), expected, kOneTenthSecond)
            << "JD " << jd << " RA " << star.ra << " Dec " << star.dec;
    }
}

// At the pole of the ecliptic of date rounding can push the sine of the
// latitude past 1; the correction must still come out as 0.
TEST(HeliocentricCorrection, EclipticPoleGetsNone) {
    for (double jd0 = 47892.5; jd0 < 66154.0; jd0 += 5.0) {
        const double t = (jd0 - 51545.0) / 36525.0;
        const double obliquity = 23.4392911 - 0.0130042 * t;
        const double north = HeliocentricCorrection(jd0, 270.0, 90.0 - obliquity);
        const double south = HeliocentricCorrection(jd0, 90.0, obliquity - 90.0);
        ASSERT_TRUE(std::isfinite(north) && std::isfinite(south)) << "jd0 " << jd0;
        ASSERT_LT(std::fabs(north), 1e-9) << "jd0 " << jd0;
        ASSERT_LT(std::fabs(south), 1e-9) << "jd0 " << jd0;
    }
}

// Light from a star in the ecliptic behind the Sun passes the Sun 0.005776 r
// days before it reaches the Earth; at opposition it reaches the Earth first.
TEST(HeliocentricCorrection, StarInTheEclipticInLineWithTheSun) {
    struct Case {
        int year, month, day;
        double aboutToward; // for the star at the Sun's longitude
    };
    const Case cases[] = {
        {2000, 1, 3, -0.00568}, {2020, 1, 5, -0.00568}, {2000, 7, 4, -0.00587}, {2030, 7, 5, -0.00587}};
    for (const Case& c : cases) {
        const double jd = DateToJD(c.year, c.month, c.day, 0, 0, 0);
        ln_helio_posn sun;
        ln_get_solar_geom_coords(jd, &sun);
        for (const double side : {1.0, -1.0}) {
            SCOPED_TRACE(testing::Message()
                         << c.year << '-' << c.month << '-' << c.day << (side > 0 ? " toward" : " opposite"));
            ln_lnlat_posn ecliptic{side > 0 ? sun.L : std::fmod(sun.L + 180.0, 360.0), 0.0};
            ln_equ_posn star;
            ln_get_equ_from_ecl(&ecliptic, jd, &star);
            const double correction = HeliocentricCorrection(jd - 2400000.0, star.ra, star.dec);
            EXPECT_NEAR(correction, side * c.aboutToward, 5e-6);
            EXPECT_NEAR(correction, -side * 0.005776 * sun.R, 3e-7);
        }
    }
}

} // namespace
