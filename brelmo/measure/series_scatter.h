#pragma once

// The scatter of every master star over a series: each star's flux relative to the mean of the other valid
// stars of its picture, the mean of that relative flux, its standard deviation (SA) and its differential
// standard deviation (dSA, from picture to picture), all relative to the mean; the text of the results, the
// list of all fluxes, and the graphs the profile dialog shows of them.

#include <cstdint>
#include <string>
#include <vector>

namespace brelmo {

// At most picture numbers 0 .. 198 and 998 master stars are evaluated.
constexpr int kScatterLastPicture = 198;
constexpr int kScatterStars = 998;

// A [star][picture] matrix of the window: row r begins at cells + r * stride.
struct FluxRows {
    const std::int32_t* cells;
    int stride;
    std::int32_t at(int star, int picture) const { return cells[static_cast<std::size_t>(star) * stride + picture]; }
};
struct RelFluxRows {
    float* cells;
    int stride;
    float& at(int star, int picture) const { return cells[static_cast<std::size_t>(star) * stride + picture]; }
};

// Where the evaluation writes: per star the valid flag (a flux above 0 in every picture), mean, SA and dSA.
struct ScatterResults {
    RelFluxRows relFlux;
    std::int32_t* valid;
    float* mean;
    float* sa;
    float* dsa;
};

// Evaluates master stars 0 .. stars-1 over pictures 0 .. lastPicture. False, with nothing written, when a star
// would have no other valid star to be compared with.
bool EvaluateScatter(FluxRows flux, int stars, int lastPicture, const ScatterResults& out);
// The valid stars among master stars 0 .. stars-1: those with a flux above 0 in every picture 0 .. lastPicture.
int CountValidStars(FluxRows flux, int stars, int lastPicture);

// "Auswertung Sterne in allen Bildern" with one line per star (LF line ends).
std::string ComposeScatterText(int stars, const std::int32_t* valid, const float* mean, const float* sa,
                               const float* dsa);

// "AllStarsAllPic.txt": the measuring radii, per picture 1 .. lastPicture its found stars, shift and peak, per
// master star its position and fluxes of pictures 0 .. lastPicture (LF line ends).
struct PictureShift {
    std::int32_t foundStars;
    std::int32_t shiftX;
    std::int32_t shiftY;
    float shiftPeak;
};
std::string ComposeAllStarsText(int apertureRadius, int environmentRadius, int lastPicture,
                                const std::vector<PictureShift>& pictures, int masterStars, const std::int32_t* masterX,
                                const std::int32_t* masterY, FluxRows flux);

// A graph of the profile dialog: values from index 0, `xScale` pixels per value, `marked` the star number it
// shows (-1 none), points joined by lines when `connect`.
struct ProfilePlot {
    std::string title;
    std::string xLabel;
    std::vector<float> values;
    float xScale = 1;
    int marked = -1;
    bool connect = false;
};

// The scatter of the evaluated stars: type 1 SA, type 2 SA / dSA; 0 for stars that are not valid.
ProfilePlot ScatterPlot(int type, int stars, const std::int32_t* valid, const float* sa, const float* dsa);
// The relative flux of one star over pictures 0 .. lastPicture.
ProfilePlot LightCurvePlot(int star, RelFluxRows relFlux, int lastPicture);

// What a star number handed back by the scatter graph asks for: show that star in the master picture, show its
// light curve (each -1 for no), given how many stars were evaluated. 9999 ("none"), -1 ("Ende") and numbers of
// stars not evaluated ask for nothing; 0 asks for both.
struct ScatterRequest {
    int showStar = -1;
    int curveStar = -1;
};
ScatterRequest ScatterHandBack(int result, int evaluatedStars);

} // namespace brelmo
