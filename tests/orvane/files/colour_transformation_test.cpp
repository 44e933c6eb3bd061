/*
 * Checks the colour-transformation fit and the files around it. Fitted coefficients are compared
 * against the terms a made-up field was built with, or against regressions done here in double
 * precision. The tests also cover which stars each regression keeps, when the fit gives nothing,
 * how report names are built, and the text form of the seven coefficients. Each test builds its
 * own model, so nothing passes between tests.
 */
#include "orvane/files/colour_transformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/colour_field.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;
using testing_support::ColourTruth;
using testing_support::MakeColourField;
using testing_support::NewLightCurveModel;

namespace {

// The test's own least-squares slope and intercept in double precision.
struct Line {
    double slope, intercept;
};
// Least squares of y on x over indices 1 to stars − 1, so stars = 12 uses n = 11 points. Sums
// taken around the means give slope Σ(x−x̄)(y−ȳ)/Σ(x−x̄)² and intercept ȳ − slope·x̄.
template <class X, class Y>
Line FitLine(int stars, X x, Y y) {
    double sx = 0, sy = 0;
    const int n = stars - 1;
    for (int i = 1; i < stars; ++i) sx += x(i), sy += y(i);
    double sxx = 0, sxy = 0;
    for (int i = 1; i < stars; ++i) {
        sxx += (x(i) - sx / n) * (x(i) - sx / n);
        sxy += (x(i) - sx / n) * (y(i) - sy / n);
    }
    return {sxy / sxx, sy / n - sxy / sxx * sx / n};
}

} // namespace

TEST(ColourTransformationFit, NoiseFreeFieldGivesTheCameraTerms) {
    auto v = NewLightCurveModel();
    const ColourTruth t;
    MakeColourField(*v, t, 8, 20);
    const auto fit = FitColourTransformation(*v);
    ASSERT_TRUE(fit);
    // Coefficient order is Tr, Tg, Tb, Tbv, Tvr, then the two intercepts Cbvo and Cvro.
    const double expected[7] = {t.tr, t.tg, t.tb, t.tbv(), t.tvr(), t.cbvo(), t.cvro()};
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(fit->coefficients[static_cast<std::size_t>(k)], expected[k], 1e-4) << k;
}

// Noise of 0.02 moves the fit off the truth, so the reference is this file's own five regressions
// on the same means. The tolerance is 1e-5·(1+|x|), e.g. 2.25e-5 for a coefficient of 1.25.
TEST(ColourTransformationFit, NoisyFieldMatchesADoublePrecisionFit) {
    auto v = NewLightCurveModel();
    MakeColourField(*v, ColourTruth{}, 12, 5, 0.02);
    const auto fit = FitColourTransformation(*v);
    ASSERT_TRUE(fit);
    auto g = [&](int i) { return double(v->m_fInstMeanG[i]); };
    auto b = [&](int i) { return double(v->m_fInstMeanB[i]); };
    auto r = [&](int i) { return double(v->m_fInstMeanR[i]); };
    auto G = [&](int i) { return double(v->m_fCompMagV[i]); };
    auto B = [&](int i) { return double(v->m_fCompMagB[i]); };
    auto R = [&](int i) { return double(v->m_fCompMagR[i]); };
    const Line tr = FitLine(
        12, [&](int i) { return g(i) - r(i); }, [&](int i) { return R(i) - r(i); });
    const Line tg = FitLine(
        12, [&](int i) { return b(i) - g(i); }, [&](int i) { return G(i) - g(i); });
    const Line tb = FitLine(
        12, [&](int i) { return b(i) - g(i); }, [&](int i) { return B(i) - b(i); });
    const Line tbv = FitLine(
        12, [&](int i) { return b(i) - g(i); }, [&](int i) { return B(i) - G(i); });
    const Line tvr = FitLine(
        12, [&](int i) { return g(i) - r(i); }, [&](int i) { return G(i) - R(i); });
    // The last two coefficients are the intercepts of the Tbv and Tvr lines, not of Tr, Tg or Tb.
    const double expected[7] = {tr.slope, tg.slope, tb.slope, tbv.slope, tvr.slope, tbv.intercept, tvr.intercept};
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(fit->coefficients[static_cast<std::size_t>(k)], expected[k], 1e-5 * (1 + std::abs(expected[k])))
            << k;
}

TEST(ColourTransformationFit, StarsWithoutWhatAFitUsesAreLeftOutOfIt) {
    auto v = NewLightCurveModel();
    const ColourTruth t;
    MakeColourField(*v, t, 8, 20);
    v->m_fCompMagB[3] = kNoMagnitude; // out of Tb and Tbv only
    v->m_fInstMagG[5][2] = NAN;       // one point of Tr's mean
    v->m_dJD[4] = -v->m_dJD[4];       // switched off: its g - r never counts
    // Star 6 gets a g − r of 40 at the switched-off point 4; Tr still comes out at t.tr only if
    // that point stays out of the star's mean.
    v->m_fInstMagR[6][4] = v->m_fInstMagG[6][4] - 40;
    const auto fit = FitColourTransformation(*v);
    ASSERT_TRUE(fit);
    // 8 stars give 7 comparison rows. Tr keeps all 7 because only single points changed, while
    // star 3 without a catalogue B leaves Tb and Tbv with 6 each.
    EXPECT_EQ(fit->regressions[0].rows.size(), 7u);
    EXPECT_EQ(fit->regressions[2].rows.size(), 6u);
    EXPECT_EQ(fit->regressions[3].rows.size(), 6u);
    EXPECT_NEAR(fit->coefficients[0], t.tr, 1e-4);
    EXPECT_NEAR(fit->coefficients[2], t.tb, 1e-4);
    EXPECT_NEAR(fit->coefficients[3], t.tbv(), 1e-4);
}

// Two stars leave one comparison star, too few for a line. In the other case every comparison star
// gets b − g = g − r = 0.5, so the colours have no spread and no slope exists.
TEST(ColourTransformationFit, TooFewStarsOrNoColourSpreadGiveNothing) {
    struct Case {
        const char* what;
        int stars;
        bool sameColours;
    };
    for (const Case c : {Case{"one comparison star", 2, false}, Case{"equal colours", 6, true}}) {
        auto v = NewLightCurveModel();
        MakeColourField(*v, ColourTruth{}, c.stars, 3);
        if (c.sameColours)
            for (int i = 1; i < c.stars; ++i) {
                v->m_fInstMeanB[i] = v->m_fInstMeanG[i] + 0.5f;
                v->m_fInstMeanR[i] = v->m_fInstMeanG[i] - 0.5f;
                // The per-point R magnitudes follow the means, so a fit that takes g − r from the
                // points finds no spread either.
                for (int j = 0; j < 3; ++j) v->m_fInstMagR[i][j] = v->m_fInstMagG[i][j] - 0.5f;
            }
        EXPECT_FALSE(FitColourTransformation(*v)) << c.what;
    }
}

TEST(ColourTransformationReport, NameCases) {
    struct Case {
        const char* star;
        bool binned;
        const char* name;
    };
    // JD 2460123.4 gives 60123, the whole part after subtracting 2400000; binned names end in
    // _4xbin.
    const Case cases[] = {
        {"AR_HER", false, "HER_AR_60123_ABC_report.txt"},
        {"AR HER", true, "HER_AR_60123_ABC_report_4xbin.txt"},
        // 12 characters with one blank: the blank goes, then the first two characters; one word is left.
        {"GSC 12345678", false, "C12345678_60123_ABC_report.txt"},
        {"V1143 Cyg", false, "Cyg_V1143_60123_ABC_report.txt"},
        {"Är Über", false, "Über_Är_60123_ABC_report.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransformationReportName(c.star, 2460123.4, "ABC", c.binned), c.name) << c.star;
    // Counts characters, not bytes: each umlaut counts once, which gives 10.
    EXPECT_EQ(CharacterCount("Ärger Über"), 10u);
}

TEST(TransformationIni, RoundTripAndRefusals) {
    const float coefficients[7] = {0.125f, -0.0625f, 0.5f, 1.25f, 0.75f, -0.375f, 0.03125f};
    // Six decimals, CRLF between lines and no line end after the last value.
    const std::string text = FormatTransformationIni(coefficients);
    EXPECT_EQ(text, "TransformationINI\r\nTrTgTb= 0.125000 -0.062500 0.500000\r\n"
                    "TbvTvrCbvoCvro 1.250000 0.750000 -0.375000 0.031250");
    // Text after the seventh value is ignored. Each coefficient is a sum of powers of two, so six
    // decimals carry it exactly and EXPECT_EQ on floats holds.
    const auto read = ParseTransformationIni(text + "  0.99 trailing words of a longer old file");
    ASSERT_TRUE(read);
    for (int k = 0; k < 7; ++k) EXPECT_EQ((*read)[static_cast<std::size_t>(k)], coefficients[k]);

    const char* const damaged[] = {
        "",
        "TrTgTb= 0.1 0.2 0.3\r\nTbvTvrCbvoCvro 1 1 0 0",                  // no marker
        "TransformationINI\r\nTrTgTb= 0.1 0.2 0.3\r\nTbvTvrCbvoCvro 1 1", // cut short
        "TransformationINI\r\nTrTgTb= 0.1 nan 0.3\r\nTbvTvrCbvoCvro 1 1 0 0",
        "TransformationINI\r\nTrTgTb= 0.1 0.2 0.3\r\nTbvTvrCbvoCvro 1 1 0 inf",
        "x TransformationINI\r\nTrTgTb= 0.1 0.2 0.3\r\nTbvTvrCbvoCvro 1 1 0 0",
    };
    // Each must be refused: empty text, no marker, fewer than seven values, nan or inf, or text
    // before the marker.
    for (const char* d : damaged) EXPECT_FALSE(ParseTransformationIni(d)) << d;
    // Only the first 200 bytes count.
    EXPECT_FALSE(ParseTransformationIni("TransformationINI" + std::string(200, ' ') + "a b 1 2 3 c 4 5 6 7"));
}
