#pragma once

// The result of the Blazhko search on magnitudes as the closing message and the result panel give it.

#include <string>

namespace orvane {

// "Beste Blazhko-Periode mag", "Suche von ...d bis ...d" and "Beste BL-Periode = ..." joined by `separator`. The
// range searched shows as it is: with one decimal where that shows it, with more where one would show another
// number.
std::string BlazhkoMagnitudeResultText(double from, double to, double best, const char* separator);

} // namespace orvane
