#pragma once

// Means and scatter of the magnitude rows of a light curve, and the magnitudes of the mean fluxes of the
// comparison stars. Plain functions over star-major planes (row k at first + k * stride).

#include <cstddef>

namespace orvane {

struct MagnitudeStatistics {
    float mean = 0;
    float sigma = 0; // sample standard deviation; 0 with fewer than two values
};

// Mean and scatter of one star's magnitudes over the points that are switched on (JD above 0), leaving out
// magnitudes that are not finite or stand for none. Without any such value the mean is 0.
MagnitudeStatistics MagnitudeStatisticsOf(const float* magnitudes, const double* jd, int points);

// The same of rows 0 .. rows-1 of a plane (row k at first + k * stride), several rows at once.
void MagnitudeStatisticsOfRows(const float* first, std::ptrdiff_t stride, int rows, const double* jd, int points,
                               MagnitudeStatistics* out);

// The magnitude of the mean of each row's values over all points 0 .. points-1 (row k at first + k * stride),
// each summed in the order of its points.
void MeanMagnitudesOfRows(const double* first, std::ptrdiff_t stride, int rows, int points, float* out);

} // namespace orvane
