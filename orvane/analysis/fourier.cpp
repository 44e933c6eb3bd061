/*
 * Fits and evaluates truncated Fourier series m(theta) = a0 + sum of ai cos(i theta) + bi sin(i
 * theta), with orders clamped to kMaxOrder. Coefficients are held either in two arrays a and b
 * indexed by harmonic, or in one vector x laid out as a0, a1..an, b1..bn, and ToColumns and
 * FromColumns convert between the two. Basis holds the design matrix for a set of phases in the
 * same column order, stored column by column. SolveLeastSquares and FitLeastSquares fit against
 * it, while SumSquares, SumSquaresTurned and CoordinateSweep measure or nudge a fit against
 * measured values.
 */
#include "orvane/analysis/fourier.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orvane {

namespace fourier {

// Fills cos(i theta) and sin(i theta) for i = 0 .. order from one cos and one sin call, so both
// arrays need order + 1 entries.
void Terms(double theta, int order, double* cosines, double* sines) {
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    cosines[0] = 1.0;
    sines[0] = 0.0;
    // Angle addition keeps the error of the higher terms small.
    for (int i = 1; i <= order; ++i) {
        cosines[i] = cosines[i - 1] * c - sines[i - 1] * s;
        sines[i] = sines[i - 1] * c + cosines[i - 1] * s;
    }
}

double Value(const double* a, const double* b, int order, double theta) {
    double cosines[kMaxOrder + 1], sines[kMaxOrder + 1];
    // Clamping keeps the order within the stack buffers of kMaxOrder + 1 terms.
    order = std::clamp(order, 0, kMaxOrder);
    Terms(theta, order, cosines, sines);
    double sum = a[0];
    for (int i = 1; i <= order; ++i) sum += a[i] * cosines[i] + b[i] * sines[i];
    return sum;
}

double Derivative(const double* a, const double* b, int order, double theta) {
    double cosines[kMaxOrder + 1], sines[kMaxOrder + 1];
    order = std::clamp(order, 0, kMaxOrder);
    Terms(theta, order, cosines, sines);
    double sum = 0;
    // Each harmonic i contributes its derivative in theta, i (b_i cos - a_i sin).
    for (int i = 1; i <= order; ++i) sum += i * (-a[i] * sines[i] + b[i] * cosines[i]);
    return sum;
}

double SecondDerivative(const double* a, const double* b, int order, double theta) {
    double cosines[kMaxOrder + 1], sines[kMaxOrder + 1];
    order = std::clamp(order, 0, kMaxOrder);
    Terms(theta, order, cosines, sines);
    double sum = 0;
    // Each harmonic is scaled by -i^2, so the higher harmonics weigh more in the curvature.
    for (int i = 1; i <= order; ++i) sum -= static_cast<double>(i) * i * (a[i] * cosines[i] + b[i] * sines[i]);
    return sum;
}

// Entry (row r, column j) sits at j * rows + r. Column 0 is all ones, columns 1 .. order hold
// cos(i theta), and columns order + 1 .. 2 order hold sin(i theta).
Basis::Basis(const std::vector<double>& theta, int order)
    : rows_(static_cast<int>(theta.size())), order_(std::clamp(order, 0, kMaxOrder)), columns_(2 * order_ + 1),
      data_(static_cast<std::size_t>(rows_) * columns_) {
    double cosines[kMaxOrder + 1], sines[kMaxOrder + 1];
    for (int r = 0; r < rows_; ++r) {
        Terms(theta[r], order_, cosines, sines);
        data_[r] = 1.0;
        for (int i = 1; i <= order_; ++i) {
            data_[static_cast<std::size_t>(i) * rows_ + r] = cosines[i];
            data_[static_cast<std::size_t>(order_ + i) * rows_ + r] = sines[i];
        }
    }
}

std::vector<double> ToColumns(const double* a, const double* b, int order) {
    // With order 2 the vector is {a0, a1, a2, b1, b2}; b[0] is not used.
    std::vector<double> x(2 * order + 1);
    x[0] = a[0];
    for (int i = 1; i <= order; ++i) {
        x[i] = a[i];
        x[order + i] = b[i];
    }
    return x;
}

void FromColumns(const std::vector<double>& x, int order, double* a, double* b) {
    a[0] = x[0];
    for (int i = 1; i <= order; ++i) {
        a[i] = x[i];
        b[i] = x[order + i];
    }
}

namespace {

// scratch = y - A x; returns the sum of its squares.
double Residuals(const Basis& basis, const std::vector<double>& y, const double* x, std::vector<double>& scratch) {
    const int n = basis.rows();
    scratch.assign(y.begin(), y.end());
    double* r = scratch.data();
    // One column is subtracted at a time, so x must hold basis.columns() entries.
    for (int j = 0; j < basis.columns(); ++j) {
        const double* column = basis.column(j);
        const double c = x[j];
        for (int i = 0; i < n; ++i) r[i] -= c * column[i];
    }
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += r[i] * r[i];
    return sum;
}

} // namespace

double SumSquares(const Basis& basis, const std::vector<double>& y, const std::vector<double>& x) {
    std::vector<double> scratch;
    return Residuals(basis, y, x.data(), scratch);
}

void TurnedColumns(const double* a, const double* b, int order, double delta, double* x) {
    x[0] = a[0];
    // cos(i(theta + delta)) and sin(i(theta + delta)) by the addition theorems: the series turned by delta
    // is the series with turned coefficients.
    for (int i = 1; i <= order; ++i) {
        // A delta of 0 leaves a and b unchanged; the constant term never turns.
        const double c = std::cos(i * delta), s = std::sin(i * delta);
        x[i] = a[i] * c + b[i] * s;
        x[order + i] = b[i] * c - a[i] * s;
    }
}

double SumSquaresTurned(const Basis& basis, const std::vector<double>& y, const double* a, const double* b,
                        double delta, std::vector<double>& scratch) {
    double x[kMaxColumns];
    TurnedColumns(a, b, basis.order(), delta, x);
    return Residuals(basis, y, x, scratch);
}

// Solves min |A x - y| by Householder QR with column pivoting and returns the numerical rank. x
// gets one entry per column, and columns dropped as dependent stay zero.
int SolveLeastSquares(const Basis& basis, const std::vector<double>& y, std::vector<double>& x) {
    const int m = basis.rows();
    const int p = basis.columns();
    x.assign(p, 0.0);
    // With no rows or no columns the rank is 0 and x is all zeros.
    if (m == 0 || p == 0) return 0;
    // Working copy, column by column, and the right-hand side.
    std::vector<std::vector<double>> a(p);
    for (int j = 0; j < p; ++j) a[j].assign(basis.column(j), basis.column(j) + m);
    std::vector<double> rhs(y);
    std::vector<int> permutation(p);
    std::iota(permutation.begin(), permutation.end(), 0);
    std::vector<double> diagonal(p, 0.0);

    // There are at most min(rows, columns) reflections, so with fewer points than columns the rank
    // cannot exceed the number of points.
    const int steps = std::min(m, p);
    int rank = 0;
    double firstDiagonal = 0;
    // A remaining column shorter than this part of the first is taken as dependent: points at the same
    // angle differ in their higher terms only by rounding, and solving for that noise gives wild values.
    const double tolerance = 1e-10;
    for (int k = 0; k < steps; ++k) {
        // Pivot: the column with the largest remaining norm (norms formed afresh, no downdating).
        int best = k;
        double bestNorm = -1;
        for (int j = k; j < p; ++j) {
            double norm = 0;
            for (int i = k; i < m; ++i) norm += a[j][i] * a[j][i];
            if (norm > bestNorm) {
                bestNorm = norm;
                best = j;
            }
        }
        // Columns and the permutation are swapped together, so back substitution can put each
        // solved entry back at its original column.
        std::swap(a[k], a[best]);
        std::swap(permutation[k], permutation[best]);
        const double norm = std::sqrt(bestNorm);
        if (k == 0) firstDiagonal = norm;
        if (!(norm > tolerance * firstDiagonal) || norm == 0) break;

        // Householder reflection that maps a[k][k..m) onto alpha e_k.
        std::vector<double>& v = a[k];
        // alpha takes the sign opposite to v[k], so v[k] - alpha adds magnitudes instead of
        // cancelling them.
        const double alpha = v[k] > 0 ? -norm : norm;
        const double head = v[k];
        v[k] -= alpha;
        // Only v[k] changed, so the new squared norm follows from the old one without another pass
        // over the column.
        const double vNorm2 = bestNorm - head * head + v[k] * v[k]; // |v|^2 after the change of v[k]
        // a[k] now holds the reflection vector, not a column of R. R's diagonal is kept apart in
        // diagonal, and its entries above the diagonal stay in the later columns at a[j][k].
        diagonal[k] = alpha;
        auto reflect = [&](std::vector<double>& w) {
            double dot = 0;
            for (int i = k; i < m; ++i) dot += v[i] * w[i];
            const double f = 2.0 * dot / vNorm2;
            for (int i = k; i < m; ++i) w[i] -= f * v[i];
        };
        if (vNorm2 > 0) {
            // Every later column and the right-hand side get the same reflection, so rhs ends up
            // as Q^T y.
            for (int j = k + 1; j < p; ++j) reflect(a[j]);
            reflect(rhs);
        }
        rank = k + 1;
    }

    // Back substitution in the leading rank x rank triangle; the dropped columns stay 0.
    std::vector<double> z(rank, 0.0);
    for (int k = rank - 1; k >= 0; --k) {
        double sum = rhs[k];
        // For j > k, a[j][k] is the R entry in row k, column j.
        for (int j = k + 1; j < rank; ++j) sum -= a[j][k] * z[j];
        z[k] = sum / diagonal[k];
    }
    for (int k = 0; k < rank; ++k) x[permutation[k]] = z[k];
    return rank;
}

int FitLeastSquares(const Basis& basis, const std::vector<double>& y, double* a, double* b) {
    double mean = 0;
    for (double value : y) mean += value;
    // The guard keeps an empty y from dividing by zero.
    if (!y.empty()) mean /= static_cast<double>(y.size());
    std::vector<double> centred(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) centred[i] = y[i] - mean;
    std::vector<double> x;
    const int rank = SolveLeastSquares(basis, centred, x);
    // The mean taken out before the solve is added back to the constant term, so a0 carries it
    // even when the constant column was dropped as dependent.
    x[0] += mean;
    FromColumns(x, basis.order(), a, b);
    return rank;
}

// Nudges each coefficient in turn by a fixed step, ten times per column, to lower the residual sum
// of squares. residual must equal y - A x on entry and is kept in step with x. With step 0.01,
// each coefficient moves by at most 0.1 per sweep.
double CoordinateSweep(const Basis& basis, std::vector<double>& residual, std::vector<double>& x, double step) {
    const int n = basis.rows();
    double* r = residual.data();
    double before = 0;
    for (int j = 0; j < basis.columns(); ++j) {
        const double* column = basis.column(j);
        for (int pass = 0; pass < 10; ++pass) {
            double sumBefore = 0, sumAfter = 0;
            for (int i = 0; i < n; ++i) {
                const double moved = r[i] - step * column[i];
                sumBefore += r[i] * r[i];
                sumAfter += moved * moved;
            }
            // +step when that did not make it worse, else -step (the second position is not tested).
            const double move = sumAfter > sumBefore ? -step : step;
            x[j] += move;
            for (int i = 0; i < n; ++i) r[i] -= move * column[i];
            before = sumBefore;
        }
    }
    // The value returned is the sum of squares measured before the last move of the last column,
    // not after it.
    return before;
}

} // namespace fourier

} // namespace orvane
