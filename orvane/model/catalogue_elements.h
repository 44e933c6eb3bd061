#pragma once

// The catalogue elements (period and epoch from a star file, a PERANSO header or the GCVS/VSX look-up) belong to
// the star they were taken for: the curve of another star read into the same window does not take them.

#include <string>
#include <string_view>

#include "orvane/model/light_curve_model.h"

namespace orvane {

// Two names of one star: the same words, without regard to case, order, blanks or underscores ("Lyr RR",
// "RR_LYR").
bool SameStar(std::string_view a, std::string_view b);

struct CatalogueElements {
    double period = 1.0; // 1.0: none
    double epoch = 0;
};

// The catalogue elements as taken for `star`.
void TakeCatalogueElements(LightCurveModel& v, double period, double epoch, const std::string& star);

// The catalogue elements of `star`: those taken for it (or for a star not known), else none.
CatalogueElements CatalogueElementsOf(const LightCurveModel& v, std::string_view star);

// The star's own texts (BAV name, type, MiniMax comment, catalogue magnitude range and GCVS line) belong to the
// star they were given for in the same way. With another star in the window they are dropped, and the texts given
// next belong to the star now shown. Called before these texts are shown, used or given.
void KeepStarTextsWithTheirStar(LightCurveModel& v);

} // namespace orvane
