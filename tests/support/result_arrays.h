#pragma once

// Plain arrays of the shape a result-file read writes into, and the target that points at them: for the tests
// and benchmarks that parse result text without a light-curve window.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "orvane/files/result_file.h"

namespace testing_support {

struct ResultArrays {
    // Room for `rowCount` rows of `stars` stars (at least the columns every read fills with zeros).
    ResultArrays(int rowCount, int stars)
        : rows(rowCount), planeSize(static_cast<std::size_t>(std::max(stars, orvane::kZeroedFluxColumns)) * rowCount),
          x(orvane::kMaxStars), y(orvane::kMaxStars), raHours(1), dataSets(rowCount), magV(orvane::kMaxStars),
          magB(orvane::kMaxStars), magR(orvane::kMaxStars), trans(7), raMinutes(1), decDegrees(1),
          names(std::make_unique<char[][orvane::kStarNameSize]>(orvane::kMaxStars)), dates(rowCount), fluxV(planeSize),
          fluxB(planeSize), fluxR(planeSize) {}

    orvane::ResultTarget target() {
        orvane::ResultTarget t;
        t.starX = x.data();
        t.starY = y.data();
        t.starNames = names.get();
        t.magV = magV.data();
        t.magB = magB.data();
        t.magR = magR.data();
        t.trans = trans.data();
        t.raHours = raHours.data();
        t.raMinutes = raMinutes.data();
        t.decDegrees = decDegrees.data();
        t.checkStar = checkStar;
        t.checkStarSize = sizeof checkStar;
        t.dates = dates.data();
        t.dataSets = dataSets.data();
        t.fluxV = fluxV.data();
        t.fluxB = fluxB.data();
        t.fluxR = fluxR.data();
        t.starStride = static_cast<std::size_t>(rows);
        t.rowCapacity = rows;
        return t;
    }

    int rows;
    std::size_t planeSize;
    std::vector<int> x, y, raHours, dataSets;
    std::vector<float> magV, magB, magR, trans, raMinutes, decDegrees;
    std::unique_ptr<char[][orvane::kStarNameSize]> names;
    char checkStar[52] = {};
    std::vector<orvane::DateTimeRecord> dates;
    std::vector<double> fluxV, fluxB, fluxR;
};

} // namespace testing_support
