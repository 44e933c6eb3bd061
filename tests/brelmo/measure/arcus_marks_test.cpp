// Angles parsed and written as text, the marks' shapes and the names of export files.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "brelmo/measure/arcus.h"
#include "brelmo/measure/star_marks.h"
#include "tests/support/star_picture.h"

using namespace brelmo;

TEST(Arcus, ParsesDegreeAndHourTexts) {
    struct Case {
        const char* text;
        bool hours;
        int ok;
        int whole, minutes;
        float seconds;
    };
    const Case cases[] = {
        {"  12\xC2\xB0 30' 15.0", false, 1, 12, 30, 15.0f}, // UTF-8 degree sign
        {"  12\xB0 30' 15.0", false, 1, 12, 30, 15.0f},     // Windows-1252 degree sign
        {"  359\xB0 60' 0", false, 1, 359, 60, 0.0f},       // 60 minutes are accepted
        {"12\xB0 30' 15.0", false, 0, 0, 0, 0},             // the sign among the first 4 characters
        {"  12\xB0 30' 60.0001", false, 0, 0, 0, 0},
        {"  -5\xB0 30' 15.0", false, 0, 0, 0, 0}, // southern values are refused
        {"  -0\xB0 30' 15.0", false, 0, 0, 0, 0}, // also with a whole part of 0
        {"  12\xB0", false, 0, 0, 0, 0},          // too short
        {"1\xB0 2'", false, 0, 0, 0, 0},
        {"  361\xB0 0' 0", false, 0, 0, 0, 0},
        {" 05h 30m 12.50s", true, 1, 5, 30, 12.5f},
        {" 25h 00m 00.00s", true, 1, 25, 0, 0.0f}, // whole part up to 360
        {"-0h 30m 12s xx", true, 0, 0, 0, 0},
        {"ab", true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        arcus a;
        a.m_dAngle = 0.123;
        const int ok = c.hours ? a.ParseHours(c.text) : a.ParseDegrees(c.text);
        ASSERT_EQ(ok, c.ok);
        if (ok == 0) {
            EXPECT_EQ(a.m_dAngle, 0.123) << "a refused text keeps the angle";
            continue;
        }
        arcus want;
        if (c.hours)
            want.SetHours(c.whole, c.minutes, c.seconds);
        else
            want.SetDegrees(c.whole, c.minutes, c.seconds);
        EXPECT_EQ(a.m_dAngle, want.m_dAngle);
    }
    EXPECT_EQ(arcus().ParseDegrees(nullptr), 0);
}

TEST(Arcus, FormatsWhatItParsed) {
    arcus a;
    ASSERT_EQ(a.ParseDegrees("  12\xB0 30' 15.0"), 1);
    EXPECT_EQ(a.GetDegrees(), 12);
    EXPECT_EQ(a.GetArcMinutes(), 30);
    EXPECT_NEAR(a.GetArcSeconds(), 15.0f, 0.05f);
    EXPECT_STREQ(a.FormatDegrees(), "12\xC2\xB0 30' 15.0'' ");
    arcus b;
    ASSERT_EQ(b.ParseDegrees(a.FormatDegrees()), 0) << "its degree sign stands among the first 4 characters";
    const std::string padded = std::string("  ") + a.FormatDegrees();
    ASSERT_EQ(b.ParseDegrees(padded.c_str()), 1);
    EXPECT_NEAR(b.m_dAngle, a.m_dAngle, 1e-7);
    arcus h;
    h.SetHours(5, 30, 12.5f);
    EXPECT_STREQ(h.FormatHours(), "05h 30m 12.50s ");
    EXPECT_EQ(RadToDegrees(a.m_dAngle), 12);
    EXPECT_EQ(RadToArcMin(a.m_dAngle), 30);
    EXPECT_NEAR(RadToArcSec(a.m_dAngle), 15.0f, 0.05f);
}

TEST(StarMarks, ShapesAndClipping) {
    testing_support::OverlayBuffer buffer(100);
    const Overlay ov = buffer.overlay(100, 100);
    // The aperture method's cross with gap 5 and length 20: arms of 15 pixels, nothing within 5 of the centre.
    markGapCross(ov, 50, 50, 5, 20);
    int marked = 0, nearCentre = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (ov.at(x, y) == 0) continue;
            ++marked;
            nearCentre += std::abs(x - 50) < 5 && std::abs(y - 50) < 5;
        }
    }
    EXPECT_EQ(marked, 4 * 15 * 2);
    EXPECT_EQ(nearCentre, 0);
    // Marks at the corners of the picture draw only what lies inside it (the sanitizers watch the rest).
    clearOverlay(ov);
    markStarCross(ov, 0, 0, kMark253);
    markMasterCross(ov, 99, 99);
    markRadiusTicks(ov, 1, 98, 8, 16, kFlagCalibration);
    markClickedStar(ov, 2, 2);
    markAreaCorner(ov, 90, 90);
    markAreaFrameDouble(ov, Area{-5, 99, 130, 10});
    EXPECT_EQ(ov.at(24, 24), kMark253);
    EXPECT_EQ(ov.at(12, 2), kMark255);
    EXPECT_EQ(ov.at(99, 60), kMark255) << "the frame's right edge, inside the picture";
    EXPECT_EQ(ov.at(0, 10), kMark255) << "the frame's top edge from the picture's first column";
    // Positions and radii from files may be anything: far-off ones draw nothing (the sanitizers watch).
    clearOverlay(ov);
    markStarCross(ov, INT_MAX, INT_MIN, kMark254);
    markMasterCross(ov, INT_MIN, 5);
    markGapCross(ov, 50, 50, INT_MIN, INT_MAX);
    markRadiusTicks(ov, 50, 50, INT_MAX, INT_MIN, 0);
    markAreaFrameDouble(ov, Area{INT_MIN, INT_MAX, INT_MAX, INT_MIN});
    markClickedStar(ov, INT_MAX, 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(ov.at(x, y), 0) << x << "," << y;
}

// Only the picture's extension goes, so that pictures whose names differ after a dot (a date) get files of their own.
TEST(ExportNames, CutTheExtensionOfTheFileNameNotTheFolder) {
    struct Case {
        const char* path;
        const char* want;
    };
    const Case cases[] = {
        {"/data/m31/pic001.fits", "/data/m31/pic001.lst"},
        {"/data/run.2024/pic001.fits", "/data/run.2024/pic001.lst"},
        {"/data/run.2024/pic001", "/data/run.2024/pic001.lst"},
        {"C:\\obs.d\\v1.fit.gz", "C:\\obs.d\\v1.lst"},
        {"pic", "pic.lst"},
        {"/data/SSCyg_2024.03.05_001.fit", "/data/SSCyg_2024.03.05_001.lst"},
        {"/data/SSCyg_2024.03.05_002.fit", "/data/SSCyg_2024.03.05_002.lst"},
        {"m13.v.FIT", "m13.v.lst"},
        {"/data/run.2024/.fit", "/data/run.2024/.lst"},
    };
    for (const Case& c : cases) EXPECT_EQ(exportFileName(c.path, ".lst"), c.want);
}

TEST(ArcusSign, SouthernAnglesCarryOneSignBeforeTheDegrees) {
    arcus a;
    a.SetSignedDegrees(true, 5, 30, 0.0f);
    EXPECT_NEAR(a.m_dAngle, -5.5 * kArcusPi / 180, 1e-7);
    EXPECT_STREQ(a.FormatDegrees(), "-5\xC2\xB0 30' 0.0'' ");
    a.SetSignedDegrees(true, 0, 30, 0.0f);
    EXPECT_NEAR(a.m_dAngle, -0.5 * kArcusPi / 180, 1e-7);
    const std::string text = a.FormatDegrees();
    EXPECT_EQ(text.rfind("-0\xC2\xB0 ", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '-'), 1) << text;
    a.SetSignedDegrees(false, 12, 3, 4.5f);
    EXPECT_STREQ(a.FormatDegrees(), "12\xC2\xB0 03' 4.5'' ");
}
