#pragma once

// Fourier series in time: the terms of one angle by recurrences, the value and its derivatives, residual
// sums over a set of points, the exact least-squares fit (Householder QR with column pivoting) and the step
// of the coordinate search. Coefficients: a[0] is the mean, a[1..n] the cosine and b[1..n] the sine
// amplitudes.

#include <vector>

namespace orvane {

namespace fourier {

constexpr int kMaxOrder = 20;
constexpr int kMaxColumns = 2 * kMaxOrder + 1;
// pi as the value, the second derivative and the shifted value take it (single precision), and as the
// first derivative takes it.
constexpr double kPiSingle = static_cast<double>(3.14159f);
constexpr double kPiDouble = 3.14159;

// The angle of time t: (t - origin) 2 pi / period.
inline double Theta(double t, double origin, double period, double pi) { return (t - origin) * 2.0 * pi / period; }

// cosines[i] = cos(i theta), sines[i] = sin(i theta) for i = 0 .. order.
void Terms(double theta, int order, double* cosines, double* sines);

double Value(const double* a, const double* b, int order, double theta);
double Derivative(const double* a, const double* b, int order, double theta);
double SecondDerivative(const double* a, const double* b, int order, double theta);

// The terms of a set of points, column by column: column 0 holds 1, column i the cosines of i theta and
// column order + i the sines, for i = 1 .. order.
class Basis {
public:
    Basis(const std::vector<double>& theta, int order);
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int order() const { return order_; }
    const double* column(int j) const { return data_.data() + static_cast<std::size_t>(j) * rows_; }

private:
    int rows_;
    int order_;
    int columns_;
    std::vector<double> data_;
};

// The coefficients in basis order (a0, a1..an, b1..bn) and back.
std::vector<double> ToColumns(const double* a, const double* b, int order);
void FromColumns(const std::vector<double>& x, int order, double* a, double* b);

// Sum of (y - model)^2 over the points of the basis, the model given in basis order.
double SumSquares(const Basis& basis, const std::vector<double>& y, const std::vector<double>& x);

// The coefficients, in basis order, of the series turned by the angle delta (the series of t + shift,
// delta = shift 2 pi / period); x holds 2 order + 1 values.
void TurnedColumns(const double* a, const double* b, int order, double delta, double* x);

// The sum of squares for the series turned by the angle delta.
double SumSquaresTurned(const Basis& basis, const std::vector<double>& y, const double* a, const double* b,
                        double delta, std::vector<double>& scratch);

// Least squares: the x that minimises |A x - y|. Columns whose part is dependent on the columns chosen before
// (within rounding) get 0, so the solution stays finite when the matrix has not full rank. Returns the rank.
int SolveLeastSquares(const Basis& basis, const std::vector<double>& y, std::vector<double>& x);

// The least-squares series of the points (magnitudes centred for the solve); a[0..order], b[1..order].
int FitLeastSquares(const Basis& basis, const std::vector<double>& y, double* a, double* b);

// One sweep of the coordinate search: for each coefficient in basis order, ten passes that move it by +step
// when that lowers the sum and by -step otherwise. residual holds y - model and is kept up to date. Returns
// the sum before the last pass.
double CoordinateSweep(const Basis& basis, std::vector<double>& residual, std::vector<double>& x, double step);

} // namespace fourier

} // namespace orvane
