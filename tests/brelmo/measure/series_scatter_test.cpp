/*
 * Tests EvaluateScatter, ComposeScatterText and ScatterHandBack on star-by-picture flux matrices.
 * Matrix keeps the fluxes and every output column of one evaluation side by side, and `evaluate`
 * hands them over as row pointers with a stride of one picture count. NoisyNight builds a
 * reproducible night of constant stars plus one slow variable, so the noise figures can be checked
 * against known sigmas. The other cases cover a star dropped for a zero flux, sums too large for
 * 32 bits, a table worked out by hand, evaluations that write nothing, and the hand-back mapping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "brelmo/measure/series_scatter.h"

using namespace brelmo;

namespace {

// A star-by-picture matrix with its evaluation.
struct Matrix {
    // The vectors start zeroed: `rel` holds one value per flux, and `valid`, `mean`, `sa` and
    // `dsa` hold one value per star.
    Matrix(int starCount, int pictureCount)
        : stars(starCount), pictures(pictureCount), flux(static_cast<std::size_t>(starCount) * pictureCount),
          rel(flux.size()), valid(starCount), mean(starCount), sa(starCount), dsa(starCount) {}
    // Row-major with one row per star; the size_t cast keeps r * pictures from overflowing int on
    // large matrices.
    std::int32_t& at(int r, int s) { return flux[static_cast<std::size_t>(r) * pictures + s]; }
    bool evaluate() {
        // The return value tells whether anything was evaluated; a false result leaves every
        // output column as it was.
        return EvaluateScatter({flux.data(), pictures}, stars, pictures - 1,
                               {{rel.data(), pictures}, valid.data(), mean.data(), sa.data(), dsa.data()});
    }
    // Yields a header followed by one tab-separated line per star, as the hand-computed case
    // spells out.
    std::string text() const { return ComposeScatterText(stars, valid.data(), mean.data(), sa.data(), dsa.data()); }
    int stars, pictures;
    std::vector<std::int32_t> flux;
    std::vector<float> rel;
    std::vector<std::int32_t> valid;
    std::vector<float> mean, sa, dsa;
};

// Stars 0..499 are the constant ones, and index 500 is the variable.
constexpr int kConstantStars = 500;
constexpr int kNight = 199;

// 500 constant stars of 2e4..2e5 counts with 0.5 to 5 % noise, and behind them a slow variable: 1 % noise and a
// sine of 5 % over the night. The noise of each star is handed back.
Matrix NoisyNight(std::vector<double>& sigma, double scale = 1) {
    // The fixed seed gives every call the same matrix, so tests that build two nights can compare
    // them value for value.
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> logFlux(std::log(2e4), std::log(2e5)), noiseLevel(0.005, 0.05);
    std::normal_distribution<double> normal(0, 1);
    Matrix m(kConstantStars + 1, kNight);
    // Index 500 keeps the 0.01 default, which is the variable's 1 % noise.
    sigma.assign(kConstantStars + 1, 0.01);
    for (int r = 0; r < kConstantStars; ++r) {
        const double f = std::exp(logFlux(random));
        sigma[r] = noiseLevel(random);
        for (int s = 0; s < kNight; ++s) m.at(r, s) = static_cast<std::int32_t>(f * (1 + sigma[r] * normal(random)));
    }
    for (int s = 0; s < kNight; ++s)
        m.at(kConstantStars, s) =
            static_cast<std::int32_t>(1e5 * (1 + 0.05 * std::sin(2 * M_PI * s / kNight) + 0.01 * normal(random)));
    // Scaling happens after the truncation to whole counts, so a night built with scale 100 holds
    // exactly 100 times the default night's values.
    for (std::int32_t& v : m.flux) v = static_cast<std::int32_t>(v * scale);
    return m;
}

// Takes a copy, so the caller's order survives the sort; for an even size this picks the upper
// middle value.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

TEST(SeriesScatter, ConstantStarsShowTheirNoiseAndTheVariableStandsOut) {
    std::vector<double> sigma;
    Matrix m = NoisyNight(sigma);
    ASSERT_TRUE(m.evaluate());
    std::vector<double> saRatio, dsaRatio;
    for (int r = 0; r < kConstantStars; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(m.valid[r], 1);
        EXPECT_NEAR(m.sa[r] / sigma[r], 1.0, 0.2);
        EXPECT_NEAR(m.dsa[r] / (sigma[r] / std::sqrt(2.0)), 1.0, 0.2);
        saRatio.push_back(m.sa[r] / sigma[r]);
        dsaRatio.push_back(m.dsa[r] / (sigma[r] / std::sqrt(2.0)));
    }
    EXPECT_NEAR(Median(saRatio), 1.0, 0.03);
    EXPECT_NEAR(Median(dsaRatio), 1.0, 0.03);
    const auto ratio = [&](int r) { return m.sa[r] / m.dsa[r]; };
    // The slow sine raises SA but hardly dSA, so only the variable's SA/dSA climbs above every
    // constant star's and past 4.
    for (int r = 0; r < kConstantStars; ++r) EXPECT_LT(ratio(r), ratio(kConstantStars)) << r;
    EXPECT_GT(ratio(kConstantStars), 4.0);
}

TEST(SeriesScatter, AStarMissingOnceIsLeftOutOfEveryComparison) {
    std::vector<double> sigma;
    Matrix missing = NoisyNight(sigma), absent = NoisyNight(sigma);
    // One zero flux is enough to make star 17 invalid; the exact equality below shows it then
    // counts for no other star, just like a star absent all night.
    missing.at(17, 120) = 0;
    for (int s = 0; s < kNight; ++s) absent.at(17, s) = 0;
    ASSERT_TRUE(missing.evaluate());
    ASSERT_TRUE(absent.evaluate());
    EXPECT_EQ(missing.valid[17], 0);
    EXPECT_EQ(missing.mean[17], 0);
    EXPECT_EQ(missing.sa[17], 0);
    EXPECT_EQ(missing.dsa[17], -1);
    EXPECT_NE(missing.text().find("\n0017 [0]\t      0.0\t    0.000\t   -1.000\t -0.00\n"), std::string::npos);
    for (int r = 0; r <= kConstantStars; ++r) {
        if (r == 17) continue;
        EXPECT_EQ(missing.valid[r], 1);
        EXPECT_EQ(missing.sa[r], absent.sa[r]) << r;
        EXPECT_EQ(missing.dsa[r], absent.dsa[r]) << r;
    }
}

TEST(SeriesScatter, FluxesSummingPastTwoToTheThirtyFirstGiveTheResultsOfAHundredthOfThem) {
    std::vector<double> sigma;
    Matrix small = NoisyNight(sigma), large = NoisyNight(sigma, 100);
    double sum = 0;
    for (int r = 0; r <= kConstantStars; ++r) sum += large.at(r, 0);
    // An int32 sum of one picture's fluxes would overflow here, because the total exceeds 1.5
    // times 2^31.
    ASSERT_GT(sum, 1.5 * (1u << 31));
    ASSERT_TRUE(small.evaluate());
    ASSERT_TRUE(large.evaluate());
    for (int r = 0; r <= kConstantStars; ++r) {
        EXPECT_NEAR(large.mean[r], small.mean[r], 1e-4 * small.mean[r]) << r;
        EXPECT_NEAR(large.sa[r], small.sa[r], 1e-3 * small.sa[r]) << r;
        EXPECT_NEAR(large.dsa[r], small.dsa[r], 1e-3 * small.dsa[r]) << r;
    }
}

TEST(SeriesScatter, ThreeStarsOverThreePicturesAsComputedByHand) {
    Matrix m(3, 3);
    const std::int32_t flux[3][3] = {{100, 200, 100}, {100, 101, 100}, {300, 300, 240}};
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s) m.at(r, s) = flux[r][s];
    ASSERT_TRUE(m.evaluate());
    // Picture 1 of star 0: the others sum to 401, their mean is 200 in whole counts.
    EXPECT_FLOAT_EQ(m.rel[1], 1.0f);
    // Star 1 in picture 1: the other stars have 200 + 300, mean 250, so 101 / 250.
    EXPECT_FLOAT_EQ(m.rel[3 + 1], 101.0f / 250);
    // Star 2 in picture 2: the other stars have 100 + 100, mean 100, so 240 / 100 = 2.4.
    EXPECT_FLOAT_EQ(m.rel[6 + 2], 2.4f);
    EXPECT_EQ(m.text(), "Auswertung Sterne in allen Bildern\nNrMaster [comp] MWdiff\t    SA\t   dSA\t   SA/dSA\n"
                        "0000 [1]\t      0.7\t    0.313\t    0.329\t 0.95\n"
                        "0001 [1]\t      0.5\t    0.151\t    0.148\t 1.02\n"
                        "0002 [1]\t      2.5\t    0.167\t    0.154\t 1.08\n");
    EXPECT_NEAR(m.sa[0], 0.3130438, 1e-5);
    EXPECT_NEAR(m.dsa[1], 0.1476634, 1e-5);
}

TEST(SeriesScatter, WithoutAComparisonStarNothingIsWritten) {
    // One valid star has no other to be compared with; a lone picture gives no dSA.
    Matrix m(3, 2);
    // Star 1 has a zero in picture 1 and star 2 has one in picture 0, so star 0 is the only valid
    // star; the 7.0 fill shows that nothing is written.
    m.at(0, 0) = 100, m.at(0, 1) = 100;
    m.at(1, 0) = 100, m.at(1, 1) = 0;
    m.at(2, 0) = 0, m.at(2, 1) = 50;
    std::fill(m.sa.begin(), m.sa.end(), 7.0f);
    EXPECT_FALSE(m.evaluate());
    EXPECT_EQ(m.sa, std::vector<float>(3, 7.0f));
    EXPECT_EQ(m.rel, std::vector<float>(6, 0.0f));

    Matrix lone(2, 1);
    lone.at(0, 0) = 100, lone.at(1, 0) = 300;
    ASSERT_TRUE(lone.evaluate());
    // The mean is 100 over the comparison star's 300.
    EXPECT_FLOAT_EQ(lone.mean[0], 1.0f / 3);
    EXPECT_EQ(lone.sa[0], 0);
    EXPECT_FLOAT_EQ(lone.dsa[0], -3.0f);
}

TEST(SeriesScatter, HandBacksAskOnlyForEvaluatedStars) {
    struct Case {
        int result, stars, show, curve;
    };
    // Results inside the star range with either sign pick a star, except -1; ±stars, 9999, INT_MIN
    // (written this way because 2147483648 does not fit an int) and an empty set pick none.
    for (const Case& c :
         {Case{9999, 5, -1, -1}, Case{-1, 5, -1, -1}, Case{0, 5, 0, 0}, Case{3, 5, 3, -1}, Case{-3, 5, -1, 3},
          Case{5, 5, -1, -1}, Case{-5, 5, -1, -1}, Case{0, 0, -1, -1}, Case{-2147483647 - 1, 5, -1, -1}}) {
        SCOPED_TRACE(testing::Message() << c.result << " of " << c.stars);
        const ScatterRequest request = ScatterHandBack(c.result, c.stars);
        EXPECT_EQ(request.showStar, c.show);
        EXPECT_EQ(request.curveStar, c.curve);
    }
}
