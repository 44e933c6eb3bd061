#pragma once

// The dialogs of a picture series: Bildserie (the series settings before a capture), KurveXXX (what to do
// with the picture just measured) and AllStars (the search string of a list file). The caller fills the
// members, runs the dialog and reads the members afterwards.

#include <string>

#include "platform/dialog.h"

namespace brelmo {

class Bildserie : public platform::Dialog {
public:
    // What the dialog was closed for besides OK and Cancel.
    enum Request { kNone = 0, kEditSettings = 1, kCopyToStarFiles = 2, kOpenStarFiles = 3 };

    Bildserie();
    bool onInit() override;
    void exchange(platform::DataExchange& dx) override;
    void onCommand(int id, platform::ControlEvent event) override;
    void onOk() override;

    int m_nR = 8, m_nS = 24, m_nU = 16, m_nRpos = 4, m_nAlignDist = 8;
    int m_bNorth = 1, m_bSouth = 1, m_bEast = 1, m_bWest = 1;
    int m_bInfoMode = 0, m_bDetail = 0, m_bWideSearch = 0, m_bUsePos = 0, m_bSavePos = 0, m_bVarInCentre = 1;
    int m_bNewResultFile = 1, m_bContinue = 0, m_bListMode = 0, m_bSubfolders = 0;
    std::string m_strSearch;
    int m_nSortMode = 0;  // 0 CreaTime, 1 Numbers
    int m_bHotPixel = 0, m_bKillAnomaly = 0, m_nSeriesCount = 0, m_bWriteStarList = 0;
    int m_nClicked = 0, m_nCaptured = 0;
    std::string m_strRaDe, m_strChart, m_strCheckStar;
    // VARstar and Comp-star 2 to 5: names and magnitudes V, B, R.
    std::string m_strName[5];
    float m_fMag[5][3] = {};
    std::string m_strCatalogue = "GSC";
    std::string m_strStarName;
    std::string m_strPath;
    int m_nRequest = kNone;

private:
    void CloseWith(Request request);
};

class KurveXXX : public platform::Dialog {
public:
    KurveXXX();
    bool onInit() override;
    void exchange(platform::DataExchange& dx) override;
    void onCommand(int id, platform::ControlEvent event) override;
    void onCancel() override;

    // Outcome of the buttons; reset each time the dialog opens.
    int m_bAccept = 0, m_bBreak = 0, m_bListBreak = 0, m_bRepeat = 0;
    int m_bDouble = 0;        // "x 2"
    int m_nRadiusStep = 0;    // 1 R+, 2 R-, 3 U+, 4 U-
    int m_nOffset = 0;        // horizontal offset of the dialog, moved by >> and <<
    // Check boxes, kept between pictures.
    int m_bDisplay = 1, m_bAutoRun = 0, m_bCallSettings = 0, m_bWideShift = 0, m_bWideTriang = 0;
    int m_bIgnoreWarning = 0, m_bCallOrvane = 1;
    std::string m_strProblem;
    std::string m_strPath;
};

class AllStars : public platform::Dialog {
public:
    AllStars();
    bool onInit() override;
    void exchange(platform::DataExchange& dx) override;
    void onCommand(int id, platform::ControlEvent event) override;

    std::string m_strPath;
    std::string m_strSearch;
    int m_bSubfolders = 0;
};

}  // namespace brelmo
