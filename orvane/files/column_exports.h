#pragma once

// The small column exports of a light curve: the transit database format (ETD), the report for high-amplitude
// delta Scuti stars (HADS) and the input file of LiKu2. Names and texts only; each "\n" becomes a line end when
// the text is written.

#include <string>

#include "orvane/model/light_curve_model.h"

namespace orvane {

// "ETD-Report-<star>.txt", blanks of the star name as "_", in `folder`.
std::string EtdReportPath(const LightCurveModel& model, const std::string& folder);
// Every point: JD, magnitude and the scatter of the first comparison star.
std::string ComposeEtdReport(const LightCurveModel& model);

// "HADS-Report-<star>.txt", blanks of the star name removed, in `folder`.
std::string HadsReportPath(const LightCurveModel& model, const std::string& folder);
// Header of object, observer and equipment, then JD and magnitude of the points with a JD above 100.
std::string ComposeHadsReport(const LightCurveModel& model);

// "LiKu2-Report-<star>_<JDmin>_<observer>_<filter>.txt" with every blank as "_" (no folder).
std::string LiKu2ReportName(const LightCurveModel& model);
// JD, magnitude and the weight 10 of the points with a JD above 1000.
std::string ComposeLiKu2Report(const LightCurveModel& model);

} // namespace orvane
