/*
 * Fits five colour transformations from a light-curve model's comparison stars and turns the
 * result into text: the report block, the report file's name and the transformation.ini contents
 * that ParseTransformationIni reads back. FitColourTransformation puts one row per suitable star
 * into each ColourRegression, solves each fit by least squares and packs five slopes and two
 * intercepts into the seven coefficients. ComposeTransformationReport prints those same rows and
 * results, so it needs the ColourFit the fit returned. Characters splits UTF-8, so name shortening
 * and CharacterCount work on characters rather than bytes.
 */
#include "orvane/files/colour_transformation.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/text.h"

namespace orvane {

namespace {

// The UTF-8 characters of a text, one string each; a stray byte counts as one character.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        chars.emplace_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

// Least squares over the rows; false without two rows or spread in x.
bool Solve(ColourRegression& r) {
    const double n = static_cast<double>(r.rows.size());
    if (r.rows.size() < 2) return false;
    double sx = 0, sy = 0;
    for (const auto& row : r.rows) {
        sx += row.x;
        sy += row.y;
    }
    const double mx = sx / n, my = sy / n;
    double sxx = 0, sxy = 0, syy = 0;
    for (const auto& row : r.rows) {
        sxx += (row.x - mx) * (row.x - mx);
        sxy += (row.x - mx) * (row.y - my);
        syy += (row.y - my) * (row.y - my);
    }
    // sxx is zero when every star has the same x, and the slope would then divide by zero; the
    // negated test also rejects a NaN sum.
    if (!(sxx > 0) || !std::isfinite(sxx) || !std::isfinite(sxy)) return false;
    // Example: rows (0,1), (1,3), (2,5) give mx 1, my 3, sxx 2, sxy 4, so the slope is 2 and the
    // intercept 1.
    r.slope = sxy / sxx;
    // With no spread in y, every point lies on one horizontal line, so the correlation is set to 1
    // instead of dividing by zero.
    r.correlation = syy > 0 ? sxy / std::sqrt(sxx * syy) : 1.0;
    r.intercept = my - r.slope * mx;
    return std::isfinite(r.slope) && std::isfinite(r.intercept);
}

bool Finite(float value) { return std::isfinite(value); }

} // namespace

std::size_t CharacterCount(std::string_view text) { return Characters(text).size(); }

std::optional<ColourFit> FitColourTransformation(const LightCurveModel& v) {
    ColourFit fit;
    auto& [tr, tg, tb, tbv, tvr] = fit.regressions;
    const int stars = ClampedCount(v.EnsembleStars(), kMaxStars); // a star left out has no catalogue values
    const int points = ClampedCount(v.m_nPoints, kMaxPoints);
    // The loop starts at 1, so index 0 never becomes a row.
    for (int i = 1; i < stars; ++i) {
        const float g = v.m_fInstMeanG[i], b = v.m_fInstMeanB[i], r = v.m_fInstMeanR[i];
        const float catG = v.m_fCompMagV[i], catB = v.m_fCompMagB[i], catR = v.m_fCompMagR[i];
        const bool useG = IsUsableMagnitude(catG), useB = IsUsableMagnitude(catB), useR = IsUsableMagnitude(catR);
        // Tr: the mean instrumental g - r over the switched-on points.
        if (useR && Finite(r) && Finite(g)) {
            double sum = 0;
            int count = 0;
            for (int j = 0; j < points; ++j) {
                // A point whose JD is not above 0 counts as switched off and stays out of the
                // mean.
                if (!(v.m_dJD[j] > 0)) continue;
                const float d = v.m_fInstMagG[i][j] - v.m_fInstMagR[i][j];
                if (!Finite(d)) continue;
                sum += d;
                ++count;
            }
            if (count > 0) tr.rows.push_back({i, sum / count, static_cast<double>(catR) - r});
        }
        // Without finite g and b, none of the four remaining fits can take this star.
        if (!Finite(g) || !Finite(b)) continue;
        const double bg = static_cast<double>(b) - g;
        if (useG) tg.rows.push_back({i, bg, static_cast<double>(catG) - g});
        if (useB) tb.rows.push_back({i, bg, static_cast<double>(catB) - b});
        if (useB && useG) tbv.rows.push_back({i, bg, static_cast<double>(catB) - catG});
        if (useG && useR && Finite(r))
            tvr.rows.push_back({i, static_cast<double>(g) - r, static_cast<double>(catG) - catR});
    }
    // One fit that cannot be solved voids the whole result, so a single band without two usable
    // stars gives none.
    for (auto& regression : fit.regressions)
        if (!Solve(regression)) return std::nullopt;
    // The order is that of TransformationCoefficients: the five slopes, then the Tbv and Tvr
    // intercepts as Cbvo and Cvro.
    fit.coefficients = {static_cast<float>(tr.slope),     static_cast<float>(tg.slope),
                        static_cast<float>(tb.slope),     static_cast<float>(tbv.slope),
                        static_cast<float>(tvr.slope),    static_cast<float>(tbv.intercept),
                        static_cast<float>(tvr.intercept)};
    return fit;
}

std::string ComposeTransformationReport(const LightCurveModel& v, const ColourFit& fit) {
    using platform::format;
    const auto& [tr, tg, tb, tbv, tvr] = fit.regressions;
    std::string text = format("\nReport-Datei %s   Farbtransformation\n", v.m_strStarName.c_str());
    text += "\n\n Transformationskoeff. berechnet aus Vergl.-Sternen:\nTr   x__y     -> y = T x";
    for (const auto& row : tr.rows)
        text += format("\n g-r__R-r   %5.3f  %5.3f (g=%5.3f r=%5.3f)", row.x, row.y, v.m_fInstMeanG[row.star],
                       v.m_fInstMeanR[row.star]);
    text += format("   Tr = %4.3f KorrKoeff= %4.3f", tr.slope, tr.correlation);

    text += "\n\nTv   x__y";
    for (const auto& row : tg.rows) text += format("\n b-g__G-g   %5.3f  %5.3f ", row.x, row.y);
    text += format("   Tg = %4.3f KorrKoeff= %4.3f", tg.slope, tg.correlation);

    text += "\n\nTb   x__y";
    for (const auto& row : tb.rows) text += format("\n b-g__B-b   %5.3f  %5.3f ", row.x, row.y);
    text += format("   Tb = %4.3f KorrKoeff= %4.3f", tb.slope, tb.correlation);

    // The Tbv and Tvr rows print y before x, matching their "B-G__b-g" and "G-R__g-r" labels.
    text += "\n\nTbv   y__x";
    for (const auto& row : tbv.rows) text += format("\n B-G__b-g   %5.3f  %5.3f ", row.y, row.x);
    text += format("   Tbv  = %4.3f KorrKoeff= %4.3f", tbv.slope, tbv.correlation);
    text += format("   Cbvo = %4.3f", tbv.intercept);

    text += "\n\nTvr   y__x";
    for (const auto& row : tvr.rows) text += format("\n G-R__g-r   %5.3f  %5.3f ", row.y, row.x);
    text += format("   Tvr  = %4.3f KorrKoeff= %4.3f", tvr.slope, tvr.correlation);
    text += format("   Cvro = %4.3f", tvr.intercept);

    if (v.m_nFourierMode >= 1) {
        text += format("\n\nFourier Approx.: %i Freq.", v.m_nFourierOrder);
        text += format("\n\nMittlere Fehler= %f mag", v.m_dFourierRms);
        text += format("\n\nPeriode= %f Tage", v.FourierFitPeriod());
        // A period of 0 prints a frequency of 0 instead of dividing by zero.
        text += format("\nGrund-Frequenz = %f  1/Tage", v.FourierFitPeriod() != 0 ? 1 / v.FourierFitPeriod() : 0.0);
        text += "\nFourierKoeffizienten: n   A[n]  B[n]";
        // Within the Fourier block, twenty coefficient pairs are printed, starting at n = 0.
        for (int n = 0; n < 20; ++n) text += format("\n %2i  %7.7f  %7.7f", n, v.m_dFourierA[n], v.m_dFourierB[n]);
    }
    text += "\n\n\n";
    return text;
}

std::string TransformationReportName(const std::string& starName, double jdMin, const std::string& observer,
                                     bool binned) {
    std::vector<std::string> chars = Characters(starName);
    for (auto& c : chars)
        if (c == "_") c = " ";
    // While ten or more characters remain, the first blank is removed, or the first character when
    // there is no blank. Example: "V1234_Cygni" becomes "V1234 Cygni", then "V1234Cygni", then
    // "1234Cygni" (nine), which gives the single-word name.
    while (chars.size() >= 10) {
        std::size_t at = 0;
        while (at < chars.size() && chars[at] != " ") ++at;
        chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(at < chars.size() ? at : 0));
    }
    std::string shortened;
    for (const auto& c : chars) shortened += c;
    std::istringstream words(shortened);
    std::string first, second;
    words >> first >> second;
    const char* tail = binned ? "_report_4xbin.txt" : "_report.txt";
    // The JD is printed less 2400000 with no decimals, so 2459000.4 gives "59000".
    if (second.empty())
        return platform::format("%s_%5.0f_%s%s", first.c_str(), jdMin - 2400000, observer.c_str(), tail);
    // Only the first two words are used, and they are swapped: "RR Lyr" gives "Lyr_RR_...".
    return platform::format("%s_%s_%5.0f_%s%s", second.c_str(), first.c_str(), jdMin - 2400000, observer.c_str(), tail);
}

std::string FormatTransformationIni(const float (&t)[7]) {
    // The words "TrTgTb=" and "TbvTvrCbvoCvro" are the labels that ParseTransformationIni skips as
    // words; lines end in "\r\n".
    return "TransformationINI\r\n" +
           platform::format("TrTgTb= %f %f %f\r\nTbvTvrCbvoCvro %f %f %f %f", t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
}

std::optional<TransformationCoefficients> ParseTransformationIni(std::string_view text) {
    static constexpr std::string_view kMarker = "TransformationINI";
    const std::string head(text.substr(0, 200));
    // The marker must stand at the very start of the text.
    if (head.compare(0, kMarker.size(), kMarker) != 0) return std::nullopt;
    char word1[64], word2[64], word3[64];
    float t[7];
    // The marker and the two labels are read as words of at most 63 characters; all ten
    // conversions must succeed, so a missing number gives none.
    if (std::sscanf(head.c_str(), "%63s %63s %f %f %f %63s %f %f %f %f", word1, word2, &t[0], &t[1], &t[2], word3,
                    &t[3], &t[4], &t[5], &t[6]) != 10)
        return std::nullopt;
    TransformationCoefficients coefficients;
    for (int k = 0; k < 7; ++k) {
        // A number that %f read as infinite or NaN rejects the whole file.
        if (!std::isfinite(t[k])) return std::nullopt;
        coefficients[static_cast<std::size_t>(k)] = t[k];
    }
    return coefficients;
}

} // namespace orvane
