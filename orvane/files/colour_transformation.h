#pragma once

// Colour transformation coefficients: their fit from the comparison stars of three-colour data, the text of the
// work for the star's report file, the name of that file, and the small file transformation.ini that keeps the
// seven coefficients. No window and no file access here: the commands gather, ask and write.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/model/light_curve_model.h"

namespace orvane {

// Tr, Tg, Tb, Tbv, Tvr, Cbvo, Cvro: the order of m_fTrans.
using TransformationCoefficients = std::array<float, 7>;

// One straight-line fit y = T x + C over the comparison stars that have what it uses.
struct ColourRegression {
    struct Row {
        int star = 0;
        double x = 0;
        double y = 0;
    };
    std::vector<Row> rows;
    double slope = 0;
    double correlation = 0;
    double intercept = 0;
};

// The five fits in the order Tr, Tg, Tb, Tbv, Tvr.
struct ColourFit {
    std::array<ColourRegression, 5> regressions;
    TransformationCoefficients coefficients{};
};

// Fits the coefficients from comparison stars 1 .. m_nStars-1. Each fit uses the stars whose catalogue values it
// needs are usable and whose instrumental values are finite; Tr's x is the mean g - r over the switched-on
// points. None when any fit has fewer than two stars or no spread in x.
std::optional<ColourFit> FitColourTransformation(const LightCurveModel& model);

// The block the fit appends to the report file: header, rows and results of the five fits, and the Fourier fit
// when there is one.
std::string ComposeTransformationReport(const LightCurveModel& model, const ColourFit& fit);

// The report file's name (without folder) for a star name: "_" read as blanks, shortened below ten characters,
// then "second_first_JD_observer_report.txt" (or "first_JD_..." when one word is left).
std::string TransformationReportName(const std::string& starName, double jdMin, const std::string& observer,
                                     bool binned);

// Characters (not bytes) of a UTF-8 text.
std::size_t CharacterCount(std::string_view text);

// The contents of transformation.ini.
std::string FormatTransformationIni(const float (&coefficients)[7]);

// The seven coefficients of a transformation.ini text: the marker line first, then all seven numbers finite;
// none otherwise. Only the first 200 bytes count.
std::optional<TransformationCoefficients> ParseTransformationIni(std::string_view text);

} // namespace orvane
