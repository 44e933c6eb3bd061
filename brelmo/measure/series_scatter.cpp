/*
 * Evaluates a series' flux matrix: a star is valid when its flux is above 0 in every picture, each
 * star's flux is divided by the mean of the other valid stars of that picture, and the mean, SA
 * and dSA of that relative flux fill the result arrays. The text and graph functions only read
 * those arrays and the flux matrix, so EvaluateScatter runs before them. ScatterHandBack turns the
 * graph's answer into requests.
 */
#include "brelmo/measure/series_scatter.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"

namespace brelmo {

namespace {

bool FoundInEveryPicture(FluxRows flux, int star, int pictures) {
    for (int s = 0; s < pictures; ++s)
        if (flux.at(star, s) <= 0) return false;
    return true;
}

} // namespace

int CountValidStars(FluxRows flux, int stars, int lastPicture) {
    // At most 999 stars and pictures 0 .. 199 are read; picture 0 is always read.
    stars = std::clamp(stars, 0, kScatterStars + 1);
    const int pictures = std::clamp(lastPicture, 0, kScatterLastPicture + 1) + 1;
    int valid = 0;
    for (int r = 0; r < stars; ++r) valid += FoundInEveryPicture(flux, r, pictures) ? 1 : 0;
    return valid;
}

bool EvaluateScatter(FluxRows flux, int stars, int lastPicture, const ScatterResults& out) {
    stars = std::clamp(stars, 0, kScatterStars + 1);
    lastPicture = std::clamp(lastPicture, 0, kScatterLastPicture + 1);
    const int pictures = lastPicture + 1;

    // Valid stars and, per picture, the total of their fluxes; a star's comparison mean is that total minus its
    // own flux, divided by the other valid stars.
    std::vector<std::int32_t> valid(static_cast<std::size_t>(stars));
    std::vector<std::int64_t> total(static_cast<std::size_t>(pictures), 0);
    int validCount = 0;
    for (int r = 0; r < stars; ++r) {
        const bool ok = FoundInEveryPicture(flux, r, pictures);
        valid[r] = ok ? 1 : 0;
        if (!ok) continue;
        ++validCount;
        for (int s = 0; s < pictures; ++s) total[s] += flux.at(r, s);
    }
    // Checked before anything is written, so false leaves out untouched: with one valid star that
    // star has no others, with none every star has none.
    for (int r = 0; r < stars; ++r)
        if (validCount - valid[r] == 0) return false;

    for (int r = 0; r < stars; ++r) {
        // For an invalid star the others are all valid stars, and its own flux is not taken out of
        // the total.
        const int others = validCount - valid[r];
        float* rel = &out.relFlux.at(r, 0);
        for (int s = 0; s < pictures; ++s) {
            const std::int32_t own = flux.at(r, s);
            // Every valid flux is at least 1, so the mean of the others is at least 1.
            const std::int64_t mean = (total[s] - (valid[r] ? own : 0)) / others;
            rel[s] = static_cast<float>(own) / static_cast<float>(mean);
        }

        double mw = 0;
        // Invalid stars keep mw 0, which below sets their SA to 0 and dSA to -1.
        if (valid[r]) {
            double sum = 0;
            for (int s = 0; s < pictures; ++s) sum += rel[s];
            mw = sum / pictures;
        }
        double squares = 0, steps = 0;
        int counted = 0, stepCount = 0;
        // Pictures with a relative flux of 0 or less are skipped, and a step counts only between
        // two neighbouring pictures that both pass; for a valid star every picture passes.
        for (int s = 0; s < pictures; ++s) {
            if (rel[s] <= 0) continue;
            squares += (rel[s] - mw) * (rel[s] - mw);
            ++counted;
            if (s > 0 && rel[s - 1] > 0) {
                const double d = rel[s] - rel[s - 1];
                // Each squared step is divided by 4, so dSA is half the RMS of the
                // picture-to-picture change.
                steps += d * d / 4;
                ++stepCount;
            }
        }
        double sa = counted > 0 ? std::sqrt(squares / counted) : -1;
        double dsa = stepCount > 0 ? std::sqrt(steps / stepCount) : -1;
        // No steps, or a zero or NaN result, gives dSA -1.
        if (!(dsa > 0)) dsa = -1;
        // Both become relative to mw; example: mw 0.5 and SA 0.02 give 0.04.
        sa = mw == 0 ? 0 : sa / mw;
        dsa = mw == 0 ? -1 : dsa / mw;

        out.valid[r] = valid[r];
        out.mean[r] = static_cast<float>(mw);
        out.sa[r] = static_cast<float>(sa);
        out.dsa[r] = static_cast<float>(dsa);
    }
    return true;
}

std::string ComposeScatterText(int stars, const std::int32_t* valid, const float* mean, const float* sa,
                               const float* dsa) {
    std::string text = "Auswertung Sterne in allen Bildern\nNrMaster [comp] MWdiff\t    SA\t   dSA\t   SA/dSA\n";
    for (int r = 0; r < stars; ++r)
        text += platform::format("%04i [%i]\t %8.1f\t %8.3f\t %8.3f\t %3.2f\n", r, valid[r], mean[r], sa[r], dsa[r],
                                 sa[r] / dsa[r]);
    return text;
}

std::string ComposeAllStarsText(int apertureRadius, int environmentRadius, int lastPicture,
                                const std::vector<PictureShift>& pictures, int masterStars, const std::int32_t* masterX,
                                const std::int32_t* masterY, FluxRows flux) {
    // Columns end at the last entry of pictures even when lastPicture is larger; the header still
    // prints lastPicture.
    const int last = std::min(lastPicture, static_cast<int>(pictures.size()) - 1);
    std::string text = platform::format("ILochBlende r = %i Pix, Radius Umgebung = %i Pix, ADC-Summe aller Sterne in "
                                        "allen Bildern Anzahl Bilder = %i  AnzSterneMaster = %i",
                                        apertureRadius, environmentRadius, lastPicture, masterStars);
    text += "\nFound Stars                   ";
    // Picture rows start at picture 1, while the flux rows below start at picture 0 and so carry
    // one more column.
    for (int p = 1; p <= last; ++p) text += platform::format("\t%8i", pictures[p].foundStars);
    text += "\nShiftX                         ";
    for (int p = 1; p <= last; ++p) text += platform::format("\t%8i", pictures[p].shiftX);
    text += "\nShiftY                         ";
    for (int p = 1; p <= last; ++p) text += platform::format("\t%8i", pictures[p].shiftY);
    text += "\nShiftPeak                      ";
    for (int p = 1; p <= last; ++p) text += platform::format("\t%8.0f", pictures[p].shiftPeak);
    text += "\n";
    for (int r = 0; r < masterStars; ++r) {
        text += platform::format("%04i  [%04i  %04i] ", r, masterX[r], masterY[r]);
        for (int p = 0; p <= last; ++p) text += platform::format("\t%8i", flux.at(r, p));
        text += "\n";
    }
    return text;
}

ProfilePlot ScatterPlot(int type, int stars, const std::int32_t* valid, const float* sa, const float* dsa) {
    ProfilePlot plot;
    plot.title = type == 1 ? "Streuung Sterne Standardabweichung/MW"
                           : "Streuung Sterne Standardabweichung / differentielle Standardabweichung";
    plot.xLabel = platform::format("Stern-Nr  0...%i", stars);
    plot.values.resize(static_cast<std::size_t>(std::max(stars, 0)));
    // Any type other than 1 plots SA / dSA.
    for (int r = 0; r < stars; ++r) plot.values[r] = valid[r] == 0 ? 0.0f : type == 1 ? sa[r] : sa[r] / dsa[r];
    // The graph spans 500 pixels: 250 stars give 2 pixels per value; the max keeps 0 stars from
    // dividing by 0.
    plot.xScale = 500.0f / static_cast<float>(std::max(stars, 1));
    return plot;
}

ProfilePlot LightCurvePlot(int star, RelFluxRows relFlux, int lastPicture) {
    ProfilePlot plot;
    plot.title = platform::format("Lichkurve Stern Master-ID = %i", star);
    plot.xLabel = "Bild-Nr";
    // Copies lastPicture + 1 values of the star's row; a negative lastPicture still copies picture
    // 0.
    plot.values.assign(&relFlux.at(star, 0), &relFlux.at(star, 0) + std::max(lastPicture, 0) + 1);
    plot.xScale = 500.0f / static_cast<float>(std::max(lastPicture, 1));
    plot.marked = star;
    return plot;
}

ScatterRequest ScatterHandBack(int result, int evaluatedStars) {
    ScatterRequest request;
    // -1 is taken as Ende before the curve test, so it never yields curveStar 1.
    if (result == 9999 || result == -1) return request;
    // Example with 100 evaluated stars: 37 shows star 37, -37 its light curve, 0 both, 150 or -150
    // nothing.
    if (result >= 0 && result < evaluatedStars) request.showStar = result;
    if (result <= 0 && result > -evaluatedStars) request.curveStar = -result;
    return request;
}

} // namespace brelmo
