#pragma once

// The inspection dialogs that the picture view opens from the mouse: the magnifier Lupe, the profile plot
// Profil and the star dialog Stern. The view fills their fields before they open and reads them back.

#include <cstdint>
#include <string>

#include "platform/dialog.h"

namespace brelmo {

class Lupe : public platform::Dialog {
public:
    Lupe();
    bool onInit() override;
    void onCommand(int id, platform::ControlEvent event) override;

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
    double m_dMin = 64000;
};

class Profil : public platform::Dialog {
public:
    Profil();
    bool onInit() override;

    std::string m_strTitle;
    std::string m_strXLabel;
    float m_afValues[2000] = {};
    int m_nValues = 0;
    int m_nDisplayMode = 1;
    float m_fMax = 0;
    float m_fYScale = 1;
    float m_fXScale = 1;
    int m_nResult = -1;
    int m_nClicked = -1;
    int m_bConnect = 0;
};

class Stern : public platform::Dialog {
public:
    Stern();
    bool onInit() override;
    void exchange(platform::DataExchange& dx) override;
    void onCommand(int id, platform::ControlEvent event) override;
    void onCancel() override;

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
    int m_nRadius = 21;
    int m_nRingSum = 0;
    std::int32_t m_anLabels[41][41] = {};
    int m_nPictureHeight = 0;
    int m_nClickX = 0, m_nClickY = 0;
    float m_afPresetMag[5] = {};
    // Preset positions of P1 and P2: hours, minutes, seconds, degrees, minutes, seconds.
    double m_adPresetP1[6] = {};
    double m_adPresetP2[6] = {};
    float m_fScale = 1.0f;
    int m_nDisplayMode = 2;
    int m_bCancelled = 0;
    int m_bPresetTaken = 0;
};

} // namespace brelmo
