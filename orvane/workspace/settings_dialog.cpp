// The settings dialog's values and handlers: data exchange, the channel, unit, camera and comment handlers, and
// "Calculation + OK". The camera, observer and star files are in settings_dialog_files.cpp.

#include "orvane/workspace/settings_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "orvane/workspace/settings_dialog_controls.h"
#include "platform/text.h"

namespace orvane {

using namespace platform;
using namespace settings_dialog;

namespace {

const char* kMiniMaxPlaceholder = "Comment MiniMax";
const char* kReportPlaceholder = "Comment Report-File";
constexpr float kDaysPerMinute = 6.944e-4f;
// An error (of an extremum in either unit, of a magnitude) is never negative; the bound only keeps a slipped
// number out. A reader may leave a large magnitude error of its last row, which stays acceptable.
constexpr float kLargestError = 100000.0f;

} // namespace

SET_Lichtkurve::SET_Lichtkurve() : Dialog(SettingsDialogTemplate()) {}

std::string SET_Lichtkurve::WithoutPlaceholder(const std::string& text, const std::string& placeholder) {
    std::string result = text;
    for (std::size_t at; (at = result.find(placeholder)) != std::string::npos;) result.erase(at, placeholder.size());
    const std::size_t first = result.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : result.substr(first);
}

void SET_Lichtkurve::ShowCatalogueElements() {
    m_strCatPeriodShown = m_strCatPeriod = format("%4.6f", m_dCatPeriod);
    m_strCatEpochShown = m_strCatEpoch = format("%4.6f", m_dCatEpoch);
}

// OK, the star file's "save" and the comment button take the elements as the fields show them. A field the user
// changed is parsed, with a decimal comma as a point (as the magnitude fields take it); a text that is no number
// gives 0. An untouched field keeps the number behind it exactly.
void SET_Lichtkurve::TakeCatalogueElements() {
    auto parse = [](std::string text) {
        std::replace(text.begin(), text.end(), ',', '.');
        return std::strtod(text.c_str(), nullptr);
    };
    if (m_strCatPeriod != m_strCatPeriodShown) m_dCatPeriod = parse(m_strCatPeriod);
    if (m_strCatEpoch != m_strCatEpochShown) m_dCatEpoch = parse(m_strCatEpoch);
}

bool SET_Lichtkurve::onInit() {
    if (m_strMiniMaxComment.empty()) m_strMiniMaxComment = kMiniMaxPlaceholder;
    if (m_strReportComment.empty()) m_strReportComment = kReportPlaceholder;
    ShowCatalogueElements();
    return Dialog::onInit();
}

void SET_Lichtkurve::exchange(DataExchange& dx) {
    dx.text(kStarName, m_strStarName);
    dx.text(kBavName, m_strBavName);
    dx.text(kType, m_strType, 20);
    // Coordinates out of the sky would give every heliocentric time silently wrong.
    dx.number(kRAh, m_nRAh, 0, 23);
    dx.number(kRAm, m_fRAmin, 0.0f, 60.0f);
    dx.number(kDE, m_fDEdeg, -90.0f, 90.0f);
    dx.check(kMaximum, m_bMaximum);
    dx.check(kMinimum, m_bMinimum);
    dx.check(kSecMinimum, m_bSecMinimum);
    dx.text(kStatus, m_strStatus);
    dx.check(kCompValid, m_bCompValid);
    for (int k = 0; k < 5; ++k) {
        dx.text(kCompNameIds[k], m_strCompName[k]);
        dx.number(kCompMagIds[k], m_fCompMag[k]);
    }
    dx.check(kBlue, m_bBlue);
    dx.check(kVisual, m_bVisual);
    dx.check(kRed, m_bRed);
    dx.check(kShowBV, m_bShowBV);
    dx.check(kShowVR, m_bShowVR);
    dx.number(kErrMax, m_fErrMax, 0.0f, kLargestError);
    dx.number(kErrMin, m_fErrMin, 0.0f, kLargestError);
    dx.radio(kMinutes, m_nErrUnit);
    dx.text(kChipTemp, m_strChipTemp);
    dx.text(kExposure, m_strExposure);
    dx.text(kAperture, m_strAperture);
    dx.text(kCamera, m_strCamera);
    dx.text(kChipSize, m_strChipSize);
    dx.text(kPixelPitch, m_strPixelPitch, 100);
    dx.text(kBinning, m_strBinning, 100);
    dx.text(kISO, m_strISO);
    dx.text(kFilter, m_strFilter);
    dx.text(kTelescope, m_strTelescope);
    dx.text(kFocalLength, m_strFocalLength);
    dx.text(kObserver, m_strObserver, 90);
    dx.text(kBavCode, m_strBavCode);
    dx.text(kLocation, m_strLocation, 90);
    dx.text(kObserver2, m_strObserver2);
    dx.text(kBavCode2, m_strBavCode2);
    dx.number(kMagTop, m_fPlotMagTop);
    dx.number(kMagBottom, m_fPlotMagBottom);
    dx.check(kFixedRange, m_bFixedRange);
    dx.check(kBigPoints, m_bBigPoints);
    dx.check(kColouredFold, m_bColouredFold);
    dx.check(kFourier, m_bFourier);
    dx.check(kDerivatives, m_bDerivatives);
    dx.number(kFourierOrder, m_nFourierOrder, 1, 22);
    dx.number(kFourierPeriod, m_dFourierPeriod);
    dx.check(kMovingAverage, m_bMovingAverage);
    dx.number(kMovingCount, m_nMovingAverage, 3, 50);
    dx.number(kCurrentStar, m_iStar, 0, 199);
    dx.text(kCatPeriod, m_strCatPeriod);
    dx.text(kCatEpoch, m_strCatEpoch);
    dx.check(kDayAveraged, m_bDayAveraged);
    dx.number(kMagError, m_fMagError, 0.0f, kLargestError);
    dx.text(kCheckStar, m_strCheckStar);
    dx.check(kUseTbvTvr, m_bUseTbvTvr);
    dx.number(kTb, m_fTb);
    dx.number(kTg, m_fTg);
    dx.number(kTr, m_fTr);
    dx.number(kTbv, m_fTbv);
    dx.number(kTvr, m_fTvr);
    dx.number(kCbvo, m_fCbvo);
    dx.number(kCvro, m_fCvro);
    dx.text(kChart, m_strChart, 400);
    dx.number(kOutlierSigma, m_nOutlierSigma, 0, 5);
    dx.number(kElimLow, m_fElimLow, 0.0f, 1.0f);
    dx.check(kElimErrors, m_bElimErrors);
    dx.check(kDaylight, m_bDaylightSaving);
    dx.check(kDetails, m_bDetailsAllowed);
    dx.number(kTimeDiff, m_fTimeDiff);
    dx.number(kSwaspMaxErr, m_fSwaspMaxErr, 0.0f, kLargestError);
    dx.text(kMiniMaxComment, m_strMiniMaxComment);
    dx.text(kReportComment, m_strReportComment);
}

void SET_Lichtkurve::onCommand(int id, ControlEvent event) {
    const bool clicked = event == ControlEvent::Clicked, left = event == ControlEvent::LostFocus;
    if (clicked && id == kMinimum && isChecked(kMinimum)) setChecked(kSecMinimum, 0);
    if (clicked && id == kSecMinimum && isChecked(kSecMinimum)) setChecked(kMinimum, 0);
    if (clicked && id == kBlue) OnColourChannel(id, m_bBlue, "TB");
    if (clicked && id == kVisual) OnColourChannel(id, m_bVisual, "TG");
    if (clicked && id == kRed) OnColourChannel(id, m_bRed, "TR");
    if (event == ControlEvent::Changed && id == kFilter) m_strFilter = itemText(kFilter);
    if (left && id == kCamera) OnCameraLeft();
    for (int k = 0; k < 5; ++k)
        if (left && id == kCompMagIds[k]) {
            std::string text = itemText(id);
            std::replace(text.begin(), text.end(), ',', '.');
            setItemText(id, text);
            updateData(true);
        }
    if (left && (id == kMagTop || id == kMagBottom)) {
        m_bFixedRange = 1;
        setChecked(kFixedRange, 1);
    }
    if (clicked && id == kSpanPeriod) {
        m_dFourierPeriod = m_dJDmax - m_dJDmin;
        updateData(false);
    }
    if (clicked && id == kDoublePeriod) {
        m_dFourierPeriod *= 2;
        updateData(false);
    }
    if (clicked && id == kMinutes) OnErrorUnit(0);
    if (clicked && id == kDays) OnErrorUnit(1);
    if (clicked && id == kCommentFromData) OnCommentFromData();
    if (!clicked) return;
    switch (id) {
        case kReadCamera: OnReadCamera(); break;
        case kSaveCamera: OnSaveCamera(); break;
        case kReadObserver: OnReadObserver(); break;
        case kSaveObserver: OnSaveObserver(); break;
        case kReadStar: OnReadStar(); break;
        case kSaveStar: OnSaveStar(); break;
        default: break;
    }
}

// The check was toggled by the click; the filter follows it, and every control shows the values again.
void SET_Lichtkurve::OnColourChannel(int id, int& value, const char* filter) {
    value = isChecked(id);
    m_strFilter = value ? filter : "";
    updateData(false);
}

void SET_Lichtkurve::OnErrorUnit(int unit) {
    const int before = m_nErrUnit;
    // Without the numbers the errors cannot be converted: the clicked button goes back to the unit they are in.
    if (!updateData(true)) {
        m_nErrUnit = before;
        setChecked(kMinutes, before == 0);
        setChecked(kDays, before == 1);
        return;
    }
    if (before == 1 && unit == 0) {
        m_fErrMax /= kDaysPerMinute;
        m_fErrMin /= kDaysPerMinute;
    } else if (before == 0 && unit == 1) {
        m_fErrMax *= kDaysPerMinute;
        m_fErrMin *= kDaysPerMinute;
    }
    m_nErrUnit = unit;
    updateData(false);
}

void SET_Lichtkurve::OnCameraLeft() {
    const std::string camera = itemText(kCamera);
    m_strCamera = camera;
    const char* preset[3] = {nullptr, nullptr, nullptr};
    if (camera == "QHY8" || camera == "QHY8L") {
        preset[0] = "17,4 x 25,1 mm";
        preset[1] = "7,8 µm";
        preset[2] = "1 x 1";
    } else if (camera.find("4021") != std::string::npos) {
        preset[0] = "15,2 x 15,2 mm";
        preset[1] = "7,4 µm";
        preset[2] = "2 x 2";
    }
    if (!preset[0]) return;
    setItemText(kChipSize, m_strChipSize = preset[0]);
    setItemText(kPixelPitch, m_strPixelPitch = preset[1]);
    setItemText(kBinning, m_strBinning = preset[2]);
}

void SET_Lichtkurve::OnCommentFromData() {
    if (!updateData(true)) return;
    TakeCatalogueElements();
    if (!m_strType.empty()) m_strMiniMaxComment = format("#TYP=%s ", m_strType.c_str());
    if (m_dCatPeriod > 0.001) m_strMiniMaxComment += " #PER= " + format("%4.6f", m_dCatPeriod);
    if (m_dCatEpoch > 1000) m_strMiniMaxComment += " #EPO= " + format("%6.6f", m_dCatEpoch);
    updateData(false);
}

void SET_Lichtkurve::onOk() {
    // An OK that leaves the dialog open takes nothing over, so that Abbrechen afterwards finds the values as
    // they were; the controls keep what was typed for the next OK.
    SET_LichtkurveValues& values = *this;
    const SET_LichtkurveValues before = values;
    if (!updateData(true)) {
        values = before;
        return;
    }
    if (!m_bMaximum && !m_bMinimum && !m_bSecMinimum &&
        host().messageBox("Es wird weder Max noch Min gesucht.\nzurück?", "Hinweis:", Buttons::YesNo) == IDYES) {
        values = before;
        return;
    }
    m_strMiniMaxComment = WithoutPlaceholder(m_strMiniMaxComment, kMiniMaxPlaceholder);
    m_strReportComment = WithoutPlaceholder(m_strReportComment, kReportPlaceholder);
    TakeCatalogueElements();
    updateData(false);
    endDialog(IDOK);
}
} // namespace orvane
