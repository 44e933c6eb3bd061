#pragma once

// The inspection dialogs: the magnifier Lupe, the profile and scatter plot Profil, the histogram Statistic and
// the star dialog Stern. The view fills their fields before they open and reads them back; each paints its
// drawing area in pixels.

#include <cstdint>
#include <string>

#include "brelmo/measure/arcus.h"
#include "platform/canvas.h"
#include "platform/dialog.h"

namespace brelmo {

// The drawing areas, and the buttons of Stern that have no id of their own in the dialog resources.
constexpr int kLupeArea = 1007;
constexpr int kProfilArea = 1099;
constexpr int kStatisticArea = 1022;
constexpr int kSternArea = 1028;
constexpr int kSternP1 = 1120;
constexpr int kSternP2 = 1121;
constexpr int kSternDisplay = 1122;
constexpr int kSternBrighter = 1123;
constexpr int kSternDarker = 1124;

class Lupe : public platform::Dialog {
public:
    Lupe();
    bool onInit() override;
    void onCommand(int id, platform::ControlEvent event) override;
    void onPaint(int id, platform::Canvas& canvas) override;

    std::string m_strTitle;
    std::int32_t m_anPatch[4][400] = {}; // brightness, red, green, blue; 20 x 20 each
    char m_acMarks[20][20] = {};         // '*' where a found star lies
    int m_anChannel[4] = {1, 0, 0, 0};
    int m_bFit = 0;
    int m_bColour = 0;
    float m_fScale = 1.0f;
    // Statistics of the patch, computed when the dialog opens.
    double m_adSum[4] = {};
    double m_adSquares[4] = {};
    double m_adMean[4] = {};
    double m_dMax = 0;
    double m_dMin = 0;

private:
    int channel() const;
};

// What Profil draws: value i as a point at x 10 + i * x scale, y 320 - value * y scale over an axis at y 320,
// joined by lines when the connect flag is 1. The series evaluation fills it for its scatter and light-curve
// graphs, the brightness profile for the pixels between two points.
struct ProfilGraph {
    std::string m_strTitle;
    std::string m_strXLabel;
    float m_afValues[2000] = {};
    int m_nValues = 0;
    float m_fMax = 0;
    float m_fYScale = 1;
    float m_fXScale = 1;
    int m_bConnect = 0;
    int m_nClicked = -1; // the value index last clicked, shown as "SternNr"
};

// 300 pixels for the largest value; a largest value of 0 or below counts as 1.
float ProfilYScale(float largest);
// The value at the top of the scale, as a user reads it.
std::string ProfilScaleText(float yScale);
void DrawProfilGraph(platform::Canvas& canvas, const ProfilGraph& graph);
// The value index whose point a click at `at` (drawing-area pixels) hits, or -1: within 5 pixels of the point
// in x and y, valid indices and a positive finite x scale only.
int ProfilIndexAt(const ProfilGraph& graph, platform::Point at);

// What the user chose in Profil, as the caller acts on it.
struct ProfilChoice {
    enum class Kind {
        None,           // closed with OK or without a choice
        End,            // "Ende": stop
        ShowStar,       // Yes to the question: show the star in the master picture
        ShowLightCurve, // Cancel to the question: show its light curve
    };
    Kind kind = Kind::None;
    int index = -1; // the value (star) index for ShowStar and ShowLightCurve
};

class Profil : public platform::Dialog, public ProfilGraph {
public:
    Profil();
    bool onInit() override;
    void onCommand(int id, platform::ControlEvent event) override;
    void onPaint(int id, platform::Canvas& canvas) override;
    void onAreaClick(int id, platform::Point point) override;

    // The hand-back: the index, 9999 (clicked, then "No"), minus the index, or -1. Index 0 makes the star and
    // the light curve alike here; choice() tells them apart.
    int m_nResult = -1;
    ProfilChoice choice() const { return m_choice; }

private:
    ProfilChoice m_choice;
};

class Statistic : public platform::Dialog {
public:
    Statistic();
    bool onInit() override;
    void onPaint(int id, platform::Canvas& canvas) override;
    // For bins of more than one value (16-bit pictures): the axis spans the bins that hold pixels, at least
    // kLeastBinsShown of them, so that the picture's brightness spreads over it.
    void showBinsInUse(int binValues);

    static constexpr int kAxisPixels = 512;
    static constexpr int kLeastBinsShown = 50;
    std::int32_t m_anHistogram[1000] = {};
    float m_fZoom = 1;
    std::int32_t m_nMaxCount = 0; // count of the fullest bin
    // The axis: bins m_nFirstBin .. m_nFirstBin + m_nBinsShown - 1 over its 512 pixels, labelled in brightness
    // (m_nBinValues values a bin). At the start, bins 0 .. 511 of one value each.
    int m_nFirstBin = 0;
    int m_nBinsShown = kAxisPixels;
    int m_nBinValues = 1;
};

// The six position fields of Stern. The degrees are kept as typed: a minus before them ("-0" too) makes the
// whole declination southern.
struct SternPosition {
    int raHours = 0, raMinutes = 0;
    float raSeconds = 0;
    std::string decDegrees = "0";
    int decMinutes = 0;
    float decSeconds = 0;
};

SternPosition SternPositionOf(const arcus& ra, const arcus& dec);

class Stern : public platform::Dialog {
public:
    Stern();
    bool onInit() override;
    void exchange(platform::DataExchange& dx) override;
    void onCommand(int id, platform::ControlEvent event) override;
    void onCancel() override;
    void onPaint(int id, platform::Canvas& canvas) override;

    // Sky position of the star.
    int m_nRaHours = 0, m_nRaMinutes = 0;
    float m_fRaSeconds = 0;
    // The degrees as typed: a minus before them ("-0" too) makes the whole declination southern.
    std::string m_strDecDegrees = "0";
    int m_nDecMinutes = 0;
    float m_fDecSeconds = 0;
    std::string m_strInfo;    // 1010
    std::string m_strValues;  // 1021
    int m_bCalibration = 0;   // "Kalibrierstern Helligkeit"
    float m_fCatalogMag = 0;  // "Katalog mag"
    int m_abMark[5] = {};     // A to E
    int m_bP1 = 0, m_bP2 = 0; // "Kalibrierstern Position 1", "Stern 2"
    std::string m_strRemark;
    int m_bReport = 0;
    int m_bPsf = 0;
    int m_bVariable = 0;
    // The picture around the star and what the view knows of its shape.
    std::int32_t m_anPatch[41][50] = {};
    int m_anExtent[4] = {}; // right, left, up, down
    int m_nRadius = 21;     // ring radius; 21 = none
    int m_nRingSum = 0;     // background level
    std::int32_t m_anLabels[41][41] = {};
    int m_nPictureHeight = 0;
    int m_nClickX = 0, m_nClickY = 0;
    float m_afPresetMag[5] = {};
    // Positions preset for P1 and P2 (those of the view's reference stars).
    SternPosition m_aPresetP1;
    SternPosition m_aPresetP2;
    float m_fScale = 1.0f;
    int m_nDisplayMode = 2; // 1 patch with extent and ring, 2 patch, 3 profiles
    int m_bCancelled = 0;
    int m_bPresetTaken = 0;

private:
    void takePreset(const SternPosition& preset, int checkBox);
};

} // namespace brelmo
