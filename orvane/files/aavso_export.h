#pragma once

// The light curve in the AAVSO Extended Format: point by point or averaged per night, and the averaged report of
// one observation per channel. Texts only, composed before any file exists so that a file without rows is never
// made; each "\n" becomes CR LF when the text is written. Missing values follow the published rules: a row without
// a magnitude is left out, a missing error or check-star magnitude is "na", an empty text "na", and a comma or
// semicolon inside a text becomes a blank.

#include <optional>
#include <string>

#include "orvane/model/light_curve_model.h"

namespace orvane {

// NAME of the rows: "_" as blanks, up to four double blanks made single. None when the star name has neither a
// blank nor "_".
std::optional<std::string> AavsoStarName(const std::string& starName);

// A field wider than the format allows: its name, its text, the width allowed, and for a number the DATE of its
// row.
struct AavsoLongField {
    std::string field;
    std::string text;
    std::size_t limit = 0;
    double date = 0;
};

// The first of NAME (30 characters), KNAME and CHART (20 each) that is too wide; CNAME and CMAG are fixed texts.
std::optional<AavsoLongField> AavsoLongTextField(const LightCurveModel& model, const std::string& name);

// Rows appended to an AAVSO file follow the last "#OBSCODE=" and "#DATE=" lines before them. Where the model's
// observer code or date type (JD or HJD) differs from the file's, the lines to write before the rows, each
// beginning with "\n"; else nothing.
std::string AavsoAppendedParameters(const std::string& fileText, const LightCurveModel& model);

// A text as one field: empty or blank gives "na", ',' and ';' become blanks, line breaks too.
std::string AavsoTextField(const std::string& text);

// The header: "#TYPE=Extended" and the parameter lines, ending with the column line.
std::string AavsoHeader(const LightCurveModel& model, bool averaged);

// The variable's magnitudes are differences to comparison star 1 as read (a MUNIWIN V-C file) that no star file
// has yet turned into magnitudes by the comparison star's catalogue magnitude. The format takes such values as
// standard magnitudes, so they are not written.
bool HoldsDifferencesToComparison(const LightCurveModel& model);

// The filters the exports know, compared whole.
bool IsAavsoLightCurveFilter(const std::string& filter);

struct AavsoRows {
    std::string text; // the rows, each beginning with "\n"
    int rows = 0;
    int colourRows = 0; // B, V, R rows (transformed data)
    // Channels with a row: V (or TG, CV), B, R.
    bool channelWritten[3] = {};
    // Check-star means over the switched-on points (light curve) or the star means (averaged): G, B, R.
    float checkMean[3] = {};
    // The first MERR (6 characters) or KMAG (8 characters) that is too wide.
    std::optional<AavsoLongField> longNumber;
    // The first NOTES (camera and telescope, 100 characters) that is too wide.
    std::optional<AavsoLongField> longNotes;
};

// The rows of the light curve; with m_bDayAveraged, one set per night (a run of switched-on points of one whole
// JD day, dated by its last point). The errors of a 4x-binned point are its pair scatters (m_fPairScatter).
AavsoRows AavsoLightCurveRows(const LightCurveModel& model, const std::string& name);

// After the light curve was written point by point from 4x-binned data: m_fMagError takes the pair scatters of
// the last switched-on point, whose rows used them last.
void KeepLastPointErrors(LightCurveModel& model);

// What the averaged report gives per channel (V, B, R): the variable's mean and scatter and the check star's mean.
struct AavsoAverageValues {
    float mean[3] = {};
    float sigma[3] = {};
    float checkMean[3] = {};
};

// The values of the averaged report: those of the points shown (m_dJDmin .. m_dJDmax). While the whole curve is
// shown they are the curve's statistics (m_fStarAvg, m_fStarSigma and their B and R planes); a cut-out that
// leaves switched-on points out gets its own, over the switched-on points of its interval, so that the report
// never dates the mean of other nights inside the cut-out.
AavsoAverageValues AavsoReportValues(const LightCurveModel& model);

// The rows of the averaged report at `date`, of the given values or of AavsoReportValues.
AavsoRows AavsoAverageRows(const LightCurveModel& model, const AavsoAverageValues& values, const std::string& name,
                           double date);
AavsoRows AavsoAverageRows(const LightCurveModel& model, const std::string& name, double date);

// File names (without folder). Light curve: "<obs>_<first date>-<last date>_<name>_.txt", or "<name>_<JD>.txt"
// with the JD of the last point switched on when the dates are not known; averaged: "<obs>_<date>GMT<hhmm>_<name>.txt"
// after the first switched-on point shown ("<obs>_JD<JD>_<name>.txt" without dates). Blanks become "_".
std::string AavsoLightCurveFileName(const LightCurveModel& model, const std::string& name);
std::string AavsoAverageFileName(const LightCurveModel& model, const std::string& name);

} // namespace orvane
