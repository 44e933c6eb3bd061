#pragma once

// The BAV report: equipment and observer, comparison stars with catalogue values, means and scatter, colour
// coefficients, the Fourier fit and every measured point. Name and text only; each "\n" becomes a line end when
// the text is written.

#include <optional>
#include <string>

#include "orvane/model/light_curve_model.h"

namespace orvane {

// The star name split for the report's file name: "_" read as blanks, the first word, and the rest with its
// blanks as "-". None when the name has neither a blank nor "_".
struct BavReportStar {
    std::string first;
    std::string rest;
};
std::optional<BavReportStar> SplitBavReportStar(const std::string& starName);

// "<first>_<rest>_<JDmin>_<observer codes>_report.txt" (or "_report_4xbin.txt").
std::string BavReportName(const LightCurveModel& model, const BavReportStar& star);

// Characters a star name may not hold in a report, and the message that says so.
constexpr const char* kForbiddenNameCharacters = "#%&<>/{}|;";
constexpr const char* kForbiddenNameText = "Sonderzeichen  #%&<>/{}|  im Sternnamen sind nicht erlaubt";

// Whether folder and name, after their first character, hold one of the forbidden characters; the folder's own
// '/' separators do not count.
bool HasForbiddenReportCharacter(const std::string& folder, const std::string& name);

std::string ComposeBavReport(const LightCurveModel& model);

} // namespace orvane
