/*
 * Tests the Fourier-series helpers against direct formulas and a long-double oracle. Terms, Value
 * and the derivatives are checked against std::cos, std::sin and central differences.
 * FitLeastSquares, SumSquares, SumSquaresTurned and CoordinateSweep work on a Basis built from the
 * angles and on coefficients in a, b or column layout. Most data comes from NightAroundExtremum, a
 * noisy cubic sampled over one night.
 */
#include "orvane/analysis/fourier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace orvane;

namespace {

using fourier::Basis;

// Oracle: the normal equations in long double, solved by Gaussian elimination with partial pivoting, the
// terms taken straight from cosl and sinl.
std::vector<long double> NormalEquationsFit(const std::vector<double>& theta, const std::vector<double>& y, int order) {
    // Unknowns are ordered as constant, then order cosines, then order sines; order 3 gives p = 7.
    const int p = 2 * order + 1;
    // Maps column j to its basis function. With order 3, j = 5 is sin(2·angle).
    auto term = [&](int j, double angle) -> long double {
        if (j == 0) return 1.0L;
        if (j <= order) return std::cos(static_cast<long double>(j) * angle);
        return std::sin(static_cast<long double>(j - order) * angle);
    };
    // Augmented matrix: the p by p block collects the sums of t_i·t_j, and column p collects the
    // sums of t_i·y.
    std::vector<std::vector<long double>> m(p, std::vector<long double>(p + 1, 0.0L));
    for (std::size_t r = 0; r < theta.size(); ++r)
        for (int i = 0; i < p; ++i) {
            const long double ti = term(i, theta[r]);
            for (int j = 0; j < p; ++j) m[i][j] += ti * term(j, theta[r]);
            m[i][p] += ti * y[r];
        }
    // Forward elimination. Moving the row with the largest |m[i][k]| into place keeps every factor
    // f within [-1, 1].
    for (int k = 0; k < p; ++k) {
        int pivot = k;
        for (int i = k + 1; i < p; ++i)
            if (std::fabs(m[i][k]) > std::fabs(m[pivot][k])) pivot = i;
        std::swap(m[k], m[pivot]);
        for (int i = k + 1; i < p; ++i) {
            const long double f = m[i][k] / m[k][k];
            // j starts at k because the columns to the left are already zero below the diagonal.
            for (int j = k; j <= p; ++j) m[i][j] -= f * m[k][j];
        }
    }
    std::vector<long double> x(p);
    // Back substitution from the last row upwards.
    for (int k = p - 1; k >= 0; --k) {
        long double sum = m[k][p];
        for (int j = k + 1; j < p; ++j) sum -= m[k][j] * x[j];
        x[k] = sum / m[k][k];
    }
    return x;
}

// Evaluates the series in long double from coefficients in the oracle's layout, where b_i sits at
// x[order + i].
long double OracleSumSquares(const std::vector<double>& theta, const std::vector<double>& y,
                             const std::vector<long double>& x, int order) {
    long double sum = 0;
    for (std::size_t r = 0; r < theta.size(); ++r) {
        long double model = x[0];
        for (int i = 1; i <= order; ++i)
            model += x[i] * std::cos(static_cast<long double>(i) * theta[r]) +
                     x[order + i] * std::sin(static_cast<long double>(i) * theta[r]);
        sum += (y[r] - model) * (y[r] - model);
    }
    return sum;
}

// Parallel vectors: y[i] is the value observed at angle theta[i].
struct Points {
    std::vector<double> theta;
    std::vector<double> y;
};

// One night's light curve around an extremum: n times over `span` days, the angle of P_F = periodFactor x span.
Points NightAroundExtremum(int n, double span, double periodFactor, unsigned seed) {
    // A fixed seed gives every run the same noise.
    std::mt19937_64 random(seed);
    std::normal_distribution<double> noise(0.0, 0.01);
    Points points;
    const double origin = 2460000.3;
    for (int i = 0; i < n; ++i) {
        // Times run from origin to origin + span inclusive, which needs n ≥ 2.
        const double t = origin + span * i / (n - 1);
        points.theta.push_back(fourier::Theta(t, origin, periodFactor * span, fourier::kPiSingle));
        // x runs from -0.45 to 0.55. The slope of 0.8x² − 0.3x³ is zero at x = 0, so the extremum
        // lies at 0.45·span.
        const double x = (t - origin) / span - 0.45;
        points.y.push_back(12.0 + 0.8 * x * x - 0.3 * x * x * x + noise(random));
    }
    return points;
}

// theta = 30.5 makes each of the kMaxOrder multiple-angle terms far from small angles.
TEST(FourierTerms, RecurrencesMatchTheDirectTerms) {
    double cosines[fourier::kMaxOrder + 1], sines[fourier::kMaxOrder + 1];
    for (double theta : {0.0, 0.3, -2.1, 30.5}) {
        fourier::Terms(theta, fourier::kMaxOrder, cosines, sines);
        for (int i = 0; i <= fourier::kMaxOrder; ++i) {
            EXPECT_NEAR(cosines[i], std::cos(i * theta), 1e-12) << theta << " " << i;
            EXPECT_NEAR(sines[i], std::sin(i * theta), 1e-12) << theta << " " << i;
        }
    }
}

TEST(FourierValue, DerivativesFollowTheSeries) {
    const double a[] = {12.0, 0.3, -0.1, 0.05};
    const double b[] = {0.0, 0.2, 0.07, -0.02};
    for (double theta : {0.1, 1.7, 4.0}) {
        // A central difference has an error of order h², about 1e-10 here, well inside the 1e-8
        // tolerance.
        const double h = 1e-5;
        const double numeric1 = (fourier::Value(a, b, 3, theta + h) - fourier::Value(a, b, 3, theta - h)) / (2 * h);
        const double numeric2 =
            (fourier::Derivative(a, b, 3, theta + h) - fourier::Derivative(a, b, 3, theta - h)) / (2 * h);
        EXPECT_NEAR(fourier::Derivative(a, b, 3, theta), numeric1, 1e-8);
        EXPECT_NEAR(fourier::SecondDerivative(a, b, 3, theta), numeric2, 1e-8);
    }
}

TEST(FourierLeastSquares, AgreesWithLongDoubleNormalEquations) {
    for (int order : {1, 3, 5})
        for (double periodFactor : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << "order " << order << " P_F " << periodFactor << " x span");
            // The seed 40 + order gives each order its own noise.
            const Points points = NightAroundExtremum(200, 0.25, periodFactor, 40 + order);
            double a[fourier::kMaxOrder + 1] = {}, b[fourier::kMaxOrder + 1] = {};
            Basis basis(points.theta, order);
            // FitLeastSquares returns a count. With 200 points it must be the full 2·order + 1,
            // for example 11 at order 5.
            EXPECT_EQ(fourier::FitLeastSquares(basis, points.y, a, b), 2 * order + 1);
            const std::vector<long double> oracle = NormalEquationsFit(points.theta, points.y, order);
            const double oracleSum = static_cast<double>(OracleSumSquares(points.theta, points.y, oracle, order));
            const double sum = fourier::SumSquares(basis, points.y, fourier::ToColumns(a, b, order));
            // Sums of squares are compared relative to their size, because they agree even where
            // the coefficients may not.
            EXPECT_NEAR(sum, oracleSum, 1e-9 * oracleSum);
            // Where the problem is well conditioned the coefficients agree too.
            if (order <= 3 && periodFactor == 1.0)
                for (int i = 1; i <= order; ++i) {
                    EXPECT_NEAR(a[i], static_cast<double>(oracle[i]), 1e-6);
                    EXPECT_NEAR(b[i], static_cast<double>(oracle[order + i]), 1e-6);
                }
        }
}

// The 300 times span 3.9 days over a period of 1.7, so the noiseless series is fitted back
// exactly. b[0] multiplies sin(0) and is not checked.
TEST(FourierLeastSquares, RecoversKnownCoefficientsWithoutNoise) {
    const int order = 4;
    const double a[] = {11.5, 0.25, -0.08, 0.03, 0.01};
    const double b[] = {0.0, -0.12, 0.05, 0.02, -0.005};
    std::vector<double> theta, y;
    for (int i = 0; i < 300; ++i) {
        theta.push_back(fourier::Theta(2460000.0 + 0.013 * i, 2460000.0, 1.7, fourier::kPiSingle));
        y.push_back(fourier::Value(a, b, order, theta.back()));
    }
    double fa[fourier::kMaxOrder + 1] = {}, fb[fourier::kMaxOrder + 1] = {};
    fourier::FitLeastSquares(Basis(theta, order), y, fa, fb);
    for (int i = 0; i <= order; ++i) {
        EXPECT_NEAR(fa[i], a[i], 1e-8) << i;
        if (i > 0) {
            EXPECT_NEAR(fb[i], b[i], 1e-8) << i;
        }
    }
}

TEST(FourierLeastSquares, RankDeficientSystemsGetFiniteSolutions) {
    // Twelve points at order 10 (21 coefficients): the series passes through every point.
    Points few = NightAroundExtremum(12, 0.2, 2.0, 9);
    double a[fourier::kMaxOrder + 1] = {}, b[fourier::kMaxOrder + 1] = {};
    Basis fewBasis(few.theta, 10);
    // Twelve rows allow at most 12 independent columns, so the returned count cannot exceed 12.
    EXPECT_LE(fourier::FitLeastSquares(fewBasis, few.y, a, b), 12);
    for (int i = 0; i <= 10; ++i) ASSERT_TRUE(std::isfinite(a[i]) && std::isfinite(b[i])) << i;
    EXPECT_LT(fourier::SumSquares(fewBasis, few.y, fourier::ToColumns(a, b, 10)), 1e-12);

    // Points at two phases only: what is left is the scatter about the two means.
    std::vector<double> theta, y;
    const double values[] = {12.00, 12.02, 11.99, 12.51, 12.49, 12.47};
    for (int i = 0; i < 6; ++i) {
        // Each angle is 0.4 or 2.2 plus a multiple of 2π, so every column takes only two values
        // and the count is 2.
        theta.push_back(i < 3 ? 0.4 + 2 * M_PI * i : 2.2 + 2 * M_PI * i);
        y.push_back(values[i]);
    }
    Basis twoBasis(theta, 5);
    EXPECT_EQ(fourier::FitLeastSquares(twoBasis, y, a, b), 2);
    for (int i = 0; i <= 5; ++i) ASSERT_TRUE(std::isfinite(a[i]) && std::isfinite(b[i])) << i;
    const double meanLow = (12.00 + 12.02 + 11.99) / 3, meanHigh = (12.51 + 12.49 + 12.47) / 3;
    double expected = 0;
    for (int i = 0; i < 6; ++i) expected += std::pow(values[i] - (i < 3 ? meanLow : meanHigh), 2);
    // Worked example: the means are 12.00333 and 12.49, so the squares sum to 4.667e-4 + 8e-4 =
    // 1.267e-3.
    EXPECT_NEAR(fourier::SumSquares(twoBasis, y, fourier::ToColumns(a, b, 5)), expected, 1e-12);
}

// Turning by delta must equal evaluating the series at theta + delta. scratch is a buffer owned by
// the caller.
TEST(FourierSums, TurnedSeriesIsTheSeriesOfTheShiftedTime) {
    const double a[] = {12.0, 0.3, -0.1};
    const double b[] = {0.0, 0.2, 0.07};
    std::vector<double> theta = {0.1, 0.9, 2.5, 4.4};
    std::vector<double> y = {12.1, 11.8, 12.3, 12.0};
    const double delta = 0.37;
    double direct = 0;
    for (std::size_t i = 0; i < theta.size(); ++i)
        direct += std::pow(y[i] - fourier::Value(a, b, 2, theta[i] + delta), 2);
    std::vector<double> scratch;
    EXPECT_NEAR(fourier::SumSquaresTurned(Basis(theta, 2), y, a, b, delta, scratch), direct, 1e-12);
}

TEST(FourierSearchStep, MovesEachCoefficientTowardsTheMinimumAndKeepsResiduals) {
    const double a[] = {12.0, 0.3};
    const double b[] = {0.0, -0.2};
    std::vector<double> theta, y;
    for (int i = 0; i < 50; ++i) {
        theta.push_back(0.13 * i);
        y.push_back(fourier::Value(a, b, 1, theta.back()));
    }
    Basis basis(theta, 1);
    // Column layout {a0, a1, b1}, so x[1] starts 0.05 below the true a1.
    std::vector<double> x = {12.0, 0.25, -0.2}; // a1 0.05 too small
    std::vector<double> residual(y.size());
    for (std::size_t i = 0; i < y.size(); ++i)
        residual[i] = y[i] - (12.0 + 0.25 * basis.column(1)[i] - 0.2 * basis.column(2)[i]);
    fourier::CoordinateSweep(basis, residual, x, 0.005);
    // The tolerance is one step of 0.005 plus a margin.
    EXPECT_NEAR(x[1], 0.3, 0.0051);
    const double kept = [&] {
        double s = 0;
        for (double r : residual) s += r * r;
        return s;
    }();
    // After the sweep the kept residuals must equal y minus the model of the updated x.
    EXPECT_NEAR(kept, fourier::SumSquares(basis, y, x), 1e-12);
}

} // namespace
