#pragma once

// The dialogs of a picture series: Bildserie (the series settings before a capture), KurveXXX (what to do
// with the picture just measured) and AllStars (the search string of a list file). The caller fills the
// members, runs the dialog and reads the members afterwards.

#include <string>

#include "brelmo/model/series_settings.h"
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

    // The settings the dialog edits; the sky position and the chart (at most 19 characters) pass through
    // the texts of their fields.
    SeriesSettings m_settings{};
    std::string m_strSearch;
    int m_nSortMode = 0; // 0 CreaTime, 1 Numbers
    int m_nClicked = 0, m_nCaptured = 0;
    std::string m_strRaDe, m_strChart;
    // VARstar and Comp-star 2 to 5: names and magnitudes V, B, R.
    std::string m_strName[5];
    float m_fMag[5][3] = {};
    std::string m_strCatalogue = "GSC";
    std::string m_strStarName;
    std::string m_strPath;
    int m_nRequest = kNone;

private:
    void CloseWith(Request request);
    bool RaDeReadable();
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
    int m_bDouble = 0;     // "x 2"
    int m_nRadiusStep = 0; // 1 R+, 2 R-, 3 U+, 4 U-
    int m_nOffset = 0;     // horizontal offset of the dialog, moved by >> and <<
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

} // namespace brelmo
