#pragma once

// Checks every fuzz target of the light-curve readers makes on the points a parse returned.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "fuzz/require.h"
#include "orvane/files/light_curve_import.h"

namespace fuzz_import {

// At most `capacity` points; finite JDs, magnitudes and fluxes.
inline void RequireSoundPoints(const std::vector<orvane::ImportedPoint>& points, int capacity) {
    Require(static_cast<int>(points.size()) <= capacity);
    for (const orvane::ImportedPoint& p : points) {
        Require(std::isfinite(p.jd));
        for (float m : p.mag) Require(std::isfinite(m));
        for (const auto& channel : p.star)
            for (float m : channel) Require(std::isfinite(m));
        for (double f : p.flux) Require(std::isfinite(f) && f >= 0);
    }
}

} // namespace fuzz_import
