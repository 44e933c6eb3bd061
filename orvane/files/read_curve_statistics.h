#pragma once

// Means and scatter of a curve whose magnitudes were read as final (survey and archive files): they describe
// the curve loaded, so that the averaged report, the ETD export and the information area never show values of the
// curve read before it.

#include "orvane/model/light_curve_model.h"

namespace orvane {

// Stores mean and scatter of rows 0 .. rows-1 of the first `channels` star planes (V; V and B; V, B and R) over
// the points switched on, and clears those of every further star and channel, which the curve does not have.
void StoreReadCurveStatistics(LightCurveModel& v, int rows, int channels);

} // namespace orvane
