#pragma once

// The dialog SET_Lichtkurve: star, comparison stars, colour channels, extremum errors, instrument, observers,
// display and Fourier options, colour transformation and report comments of a light curve in one dialog, with
// its camera, observer and star files. The caller fills the members, runs it and takes them back; the dialog
// never touches the window.

#include <string>

#include "platform/dialog.h"

namespace orvane {

struct CameraFileFields;
struct ObserverFileFields;
struct StarFileFields;

// The values of the dialog, one per control and a few without one.
struct SET_LichtkurveValues {
    std::string m_strProgramDir;

    // "Stars"
    std::string m_strStarName, m_strBavName, m_strType;
    int m_nRAh = 0;
    float m_fRAmin = 0, m_fDEdeg = 0;
    int m_bMaximum = 0, m_bMinimum = 0, m_bSecMinimum = 0;
    // "C-Stars"
    std::string m_strStatus;
    int m_bCompValid = 0;
    std::string m_strCompName[5];
    float m_fCompMag[5] = {};
    // "Farbkanäle"
    int m_bBlue = 0, m_bVisual = 0, m_bRed = 0, m_bShowBV = 0, m_bShowVR = 0;
    // "Estimated error"
    float m_fErrMax = 0, m_fErrMin = 0;
    int m_nErrUnit = -1; // 0 minutes, 1 days, -1 none
    // "Photo", "Cam + Tel"
    std::string m_strChipTemp, m_strExposure, m_strAperture;
    std::string m_strCamera, m_strChipSize, m_strPixelPitch, m_strBinning, m_strISO, m_strFilter;
    std::string m_strTelescope, m_strFocalLength;
    // "Observer"
    std::string m_strObserver, m_strBavCode, m_strLocation, m_strObserver2, m_strBavCode2;
    // "Display"
    float m_fPlotMagTop = 0, m_fPlotMagBottom = 0;
    int m_bFixedRange = 0, m_bBigPoints = 0, m_bColouredFold = 0, m_bFourier = 0, m_bDerivatives = 0;
    int m_nFourierOrder = 0;
    double m_dFourierPeriod = 0;
    int m_bMovingAverage = 0, m_nMovingAverage = 0;
    int m_iStar = 0;
    std::string m_strCatPeriod, m_strCatEpoch;
    // "Color Correction  +  AAVSO"
    int m_bDayAveraged = 0;
    float m_fMagError = 0;
    std::string m_strCheckStar;
    int m_bUseTbvTvr = 0;
    float m_fTb = 0, m_fTg = 0, m_fTr = 0, m_fTbv = 0, m_fTvr = 0, m_fCbvo = 0, m_fCvro = 0;
    std::string m_strChart;
    // Without a group.
    int m_nOutlierSigma = 0;
    float m_fElimLow = 0;
    int m_bElimErrors = 0, m_bDaylightSaving = 0, m_bDetailsAllowed = 0;
    float m_fTimeDiff = 0, m_fSwaspMaxErr = 0;
    std::string m_strMiniMaxComment = "comment in MiniMax", m_strReportComment = "comment in report";

    // Values without a control.
    int m_nStars = 0;
    int m_nInfoMode = 0;
    double m_dJDmin = 0, m_dJDmax = 0;
    double m_dCatPeriod = 0, m_dCatEpoch = 0;
    std::string m_strStarFilePath;
};

class SET_Lichtkurve : public platform::Dialog, public SET_LichtkurveValues {
public:
    SET_Lichtkurve();
    bool onInit() override;
    void exchange(platform::DataExchange& dx) override;
    void onCommand(int id, platform::ControlEvent event) override;
    void onOk() override;

    // The placeholders of the two comments and their removal (with leading blanks).
    static std::string WithoutPlaceholder(const std::string& text, const std::string& placeholder);

    // Program folder with a trailing '/': userFiles and starFiles lie in it.

private:
    void OnReadCamera();
    void OnSaveCamera();
    void OnReadObserver();
    void OnSaveObserver();
    void OnReadStar();
    void OnSaveStar();
    void OnColourChannel(int id, int& value, const char* filter);
    void OnErrorUnit(int unit);
    void OnCommentFromData();
    void OnCameraLeft();
    void ShowCatalogueElements();
    void TakeCatalogueElements();
    CameraFileFields CameraFields() const;
    ObserverFileFields ObserverFields() const;
    StarFileFields StarFields() const;
    void TakeStarFields(const StarFileFields& f);
    std::string UserFilesPath(const std::string& name) const;
    std::string StarFolder() const;

    // The texts of 1090 and 1089 as last shown: only a field the user changed is parsed.
    std::string m_strCatPeriodShown, m_strCatEpochShown;
};

} // namespace orvane
