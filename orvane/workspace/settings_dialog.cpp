#include "orvane/workspace/settings_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "orvane/files/settings_files.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

using namespace platform;

namespace {

enum Control : int {
    kReadStar = 1085,
    kSaveStar = 1084,
    kStarName = 1013,
    kBavName = 1092,
    kType = 1093,
    kRAh = 1066,
    kRAm = 1067,
    kDE = 1065,
    kMaximum = 1011,
    kMinimum = 1012,
    kSecMinimum = 1024,
    kStatus = 1074,
    kCompValid = 1057,
    kBlue = 1036,
    kVisual = 1037,
    kRed = 1038,
    kShowBV = 1039,
    kShowVR = 1040,
    kErrMax = 1016,
    kErrMin = 1019,
    kMinutes = 1062,
    kDays = 1063,
    kChipTemp = 1025,
    kExposure = 1029,
    kAperture = 1055,
    kReadCamera = 1086,
    kSaveCamera = 1087,
    kCamera = 1058,
    kChipSize = 1064,
    kPixelPitch = 1070,
    kBinning = 1071,
    kISO = 1095,
    kFilter = 1032,
    kTelescope = 1053,
    kFocalLength = 1054,
    kReadObserver = 1098,
    kSaveObserver = 1099,
    kObserver = 1068,
    kBavCode = 1072,
    kLocation = 1069,
    kObserver2 = 1096,
    kBavCode2 = 1097,
    kMagTop = 1014,
    kMagBottom = 1015,
    kFixedRange = 1060,
    kBigPoints = 1035,
    kColouredFold = 1091,
    kFourier = 1050,
    kDerivatives = 1061,
    kFourierOrder = 1052,
    kFourierPeriod = 1051,
    kSpanPeriod = 1082,
    kDoublePeriod = 1083,
    kMovingAverage = 1021,
    kMovingCount = 1018,
    kCurrentStar = 1022,
    kCatPeriod = 1090,
    kCatEpoch = 1089,
    kDayAveraged = 1041,
    kMagError = 1033,
    kCheckStar = 1034,
    kUseTbvTvr = 1047,
    kTb = 1042,
    kTg = 1043,
    kTr = 1044,
    kTbv = 1045,
    kTvr = 1046,
    kCbvo = 1048,
    kCvro = 1049,
    kChart = 1059,
    kOutlierSigma = 1023,
    kElimLow = 1026,
    kElimErrors = 1031,
    kDaylight = 1003,
    kDetails = 1028,
    kTimeDiff = 1073,
    kSwaspMaxErr = 1076,
    kCommentFromData = 1094,
    kMiniMaxComment = 1017,
    kReportComment = 1020,
};

constexpr int kCompNameIds[5] = {1077, 1078, 1079, 1080, 1081};
constexpr int kCompMagIds[5] = {1027, 1030, 1056, 1075, 1088};

const char* kMiniMaxPlaceholder = "Comment MiniMax";
const char* kReportPlaceholder = "Comment Report-File";
constexpr float kDaysPerMinute = 6.944e-4f;

DialogTemplate SettingsTemplate() {
    DialogTemplate t{131, "Settings  Orvane", {512, 353}, "MS Sans Serif", 8, {}};
    auto& c = t.controls;
    auto label = [&](int x, int y, int w, int h, const char* text) {
        c.push_back({0, ControlKind::Static, dialogRect(x, y + 2, w, h), text, StyleNone});
    };
    auto edit = [&](int id, int x, int y, int w, unsigned style = StyleNone) {
        c.push_back({id, ControlKind::Edit, dialogRect(x, y, w, 12), "", StyleBorder | StyleAutoHScroll | style});
    };
    auto check = [&](int id, int x, int y, int w, const char* text, unsigned style = StyleNone) {
        c.push_back({id, ControlKind::CheckBox, dialogRect(x, y, w, 10), text, style});
    };
    auto button = [&](int id, int x, int y, int w, int h, const char* text) {
        c.push_back({id, ControlKind::PushButton, dialogRect(x, y, w, h), text, StyleNone});
    };
    auto group = [&](int x, int y, int w, int h, const char* text) {
        c.push_back({0, ControlKind::GroupBox, dialogRect(x, y, w, h), text, StyleNone});
    };

    // Left column: star, comparison stars, colour channels, errors, the comment button and the closing buttons.
    group(4, 2, 170, 112, "Stars");
    button(kReadStar, 10, 12, 40, 12, "read");
    button(kSaveStar, 54, 12, 40, 12, "save");
    label(10, 28, 70, 10, "VarName  Her  AR");
    edit(kStarName, 82, 28, 86);
    label(10, 42, 70, 10, "BAV Name:");
    edit(kBavName, 82, 42, 86);
    label(10, 56, 70, 10, "Type:");
    edit(kType, 82, 56, 86);
    label(10, 70, 70, 10, "RAh RAm DE");
    edit(kRAh, 82, 70, 22);
    edit(kRAm, 106, 70, 30);
    edit(kDE, 138, 70, 30);
    check(kMaximum, 10, 86, 50, "Maximum");
    check(kMinimum, 70, 86, 60, "Minimum");
    check(kSecMinimum, 10, 99, 100, "Secondary minimum");

    group(4, 116, 170, 92, "C-Stars       mag");
    edit(kStatus, 10, 126, 120, StyleReadOnly);
    check(kCompValid, 136, 127, 32, "val");
    for (int k = 0; k < 5; ++k) {
        edit(kCompNameIds[k], 10, 141 + 13 * k, 110);
        edit(kCompMagIds[k], 124, 141 + 13 * k, 44);
    }

    group(4, 210, 170, 38, "Farbkanäle");
    check(kBlue, 10, 220, 40, "BLUE");
    check(kVisual, 56, 220, 60, "VISUAL (G)");
    check(kRed, 122, 220, 40, "RED");
    check(kShowBV, 10, 234, 40, "B-V");
    check(kShowVR, 56, 234, 40, "V-R");

    group(4, 250, 170, 38, "Estimated error");
    label(10, 260, 34, 10, "for MAX ");
    edit(kErrMax, 44, 260, 36);
    label(88, 260, 34, 10, "for MIN");
    edit(kErrMin, 124, 260, 44);
    c.push_back({kMinutes, ControlKind::RadioButton, dialogRect(10, 274, 50, 10), "Minutes", StyleGroup});
    c.push_back({kDays, ControlKind::RadioButton, dialogRect(70, 274, 50, 10), "Days", StyleNone});

    c.push_back({kCommentFromData, ControlKind::PushButton, dialogRect(4, 293, 82, 24),
                 "Type, Period, Epoch\nData --> Comment", StyleNone});
    c.push_back({IDOK, ControlKind::PushButton, dialogRect(90, 291, 84, 14), "Calculation + OK", StyleDefaultButton});
    c.push_back({IDCANCEL, ControlKind::PushButton, dialogRect(90, 307, 84, 14), "Abbrechen", StyleNone});

    // Middle column: photo, camera and telescope, observers, the outliers of a read.
    group(178, 2, 162, 52, "Photo");
    label(184, 12, 70, 10, "Chip Temperature");
    edit(kChipTemp, 258, 12, 76);
    label(184, 26, 70, 10, "Exposure time");
    edit(kExposure, 258, 26, 76);
    label(184, 40, 70, 10, "Measure Aperture");
    edit(kAperture, 258, 40, 76);

    group(178, 56, 162, 150, "Cam + Tel");
    button(kReadCamera, 184, 66, 40, 12, "read");
    button(kSaveCamera, 228, 66, 40, 12, "save");
    const char* camLabels[] = {"Camera", "Chip size", "Pixel distance", "Binning", "ISO/ GAIN", "Filter"};
    const int camIds[] = {kCamera, kChipSize, kPixelPitch, kBinning, kISO, kFilter};
    for (int k = 0; k < 6; ++k) {
        label(184, 80 + 13 * k, 70, 10, camLabels[k]);
        edit(camIds[k], 258, 80 + 13 * k, 76);
    }
    label(184, 157, 150, 20, "Filter= CV(none), TG,-Ir, TRTGTB, RGB=Farbkorr.");
    label(184, 179, 70, 10, "Telescope");
    edit(kTelescope, 258, 179, 76);
    label(184, 192, 70, 10, "Focal length");
    edit(kFocalLength, 258, 192, 76);

    group(178, 208, 162, 82, "Observer");
    button(kReadObserver, 184, 218, 40, 12, "read");
    button(kSaveObserver, 228, 218, 40, 12, "save");
    label(184, 231, 60, 20, "Observer+\nBAV-abbr");
    edit(kObserver, 246, 234, 56);
    edit(kBavCode, 304, 234, 30);
    label(184, 254, 60, 10, "Location");
    edit(kLocation, 246, 254, 88);
    label(184, 266, 60, 20, "Observer2+\nBAV-abbr");
    edit(kObserver2, 246, 269, 56);
    edit(kBavCode2, 304, 269, 30);

    label(180, 292, 112, 20, "Ausreißer beim lesen eliminieren\n0,1,2,3");
    edit(kOutlierSigma, 294, 294, 16);
    label(312, 294, 28, 10, "Sigma");

    // Right column: display and Fourier, colour correction, the other options.
    group(344, 2, 164, 164, "Display");
    label(350, 12, 62, 10, "max Helligkeit");
    edit(kMagTop, 414, 12, 40);
    check(kFixedRange, 462, 18, 40, "fix");
    label(350, 25, 62, 10, "min Helligkeit");
    edit(kMagBottom, 414, 25, 40);
    check(kBigPoints, 350, 39, 60, "big points");
    check(kFourier, 414, 39, 90, "Fourier Approx.");
    check(kColouredFold, 350, 52, 150, "- colored conv.  - Vergleich");
    check(kDerivatives, 350, 65, 90, "1.+2. derivation");
    label(350, 78, 62, 10, "Coeff.  1...20");
    edit(kFourierOrder, 414, 78, 24);
    label(350, 91, 62, 10, "Period  (days)");
    edit(kFourierPeriod, 414, 91, 60);
    button(kSpanPeriod, 414, 104, 56, 12, "AnzBereich");
    button(kDoublePeriod, 474, 104, 28, 12, "x2");
    check(kMovingAverage, 350, 106, 62, "Moving average");
    label(350, 116, 122, 20, "Number of values for moving average\n(odd number)");
    edit(kMovingCount, 474, 119, 28);
    edit(kCurrentStar, 474, 91, 28, StyleHidden);
    label(350, 139, 62, 10, "Kat.-Periode");
    edit(kCatPeriod, 414, 139, 88);
    label(350, 152, 62, 10, "Kat-Epoche");
    edit(kCatEpoch, 414, 152, 88);

    group(344, 168, 164, 112, "Color Correction  +  AAVSO");
    check(kDayAveraged, 350, 178, 80, "average of day");
    label(350, 191, 66, 10, "MAG ERROR (mag)");
    edit(kMagError, 418, 191, 40);
    label(350, 204, 66, 10, "KNAME (check star)");
    edit(kCheckStar, 418, 204, 84);
    c.push_back({kUseTbvTvr, ControlKind::CheckBox, dialogRect(350, 217, 62, 20), "use  Tbv Tvr \nCbv Cvr", StyleNone});
    const char* coefLabels[] = {"Tb", "Tg", "Tr", "Tbv", "Tvr", "Cbvo", "Cvro"};
    const int coefIds[] = {kTb, kTg, kTr, kTbv, kTvr, kCbvo, kCvro};
    for (int k = 0; k < 3; ++k) {
        label(414 + 30 * k, 220, 10, 10, coefLabels[k]);
        edit(coefIds[k], 425 + 30 * k, 220, 18);
    }
    for (int k = 3; k < 7; ++k) {
        label(350 + 39 * (k - 3), 240, 18, 10, coefLabels[k]);
        edit(coefIds[k], 369 + 39 * (k - 3), 240, 18);
    }
    label(350, 253, 24, 10, "Chart");
    edit(kChart, 376, 253, 126);
    check(kDaylight, 350, 267, 70, "Daylight saving", StyleDisabled);
    check(kDetails, 424, 267, 80, "DETAILs allowed", StyleDisabled);

    label(346, 283, 86, 10, "Elimination low values");
    edit(kElimLow, 434, 283, 30);
    label(468, 283, 38, 10, "0...1.0");
    check(kElimErrors, 346, 296, 96, "E elimination of errors");
    label(444, 296, 36, 10, "max Error");
    edit(kSwaspMaxErr, 482, 296, 26);
    label(346, 309, 76, 10, "Time difference(h)");
    edit(kTimeDiff, 424, 309, 30, StyleDisabled);

    // The two comments, one line across the dialog each.
    edit(kMiniMaxComment, 4, 324, 504);
    edit(kReportComment, 4, 338, 504);
    return t;
}

} // namespace

SET_Lichtkurve::SET_Lichtkurve() : Dialog(SettingsTemplate()) {}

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
    dx.number(kRAh, m_nRAh);
    dx.number(kRAm, m_fRAmin);
    dx.number(kDE, m_fDEdeg);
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
    dx.number(kErrMax, m_fErrMax);
    dx.number(kErrMin, m_fErrMin);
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
    dx.number(kMagError, m_fMagError);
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
    dx.number(kSwaspMaxErr, m_fSwaspMaxErr);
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
    if (!updateData(true)) return;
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
    if (!m_strType.empty()) m_strMiniMaxComment = format("#TYP=%s ", m_strType.c_str());
    if (m_dCatPeriod > 0.001) m_strMiniMaxComment += " #PER= " + format("%4.6f", m_dCatPeriod);
    if (m_dCatEpoch > 1000) m_strMiniMaxComment += " #EPO= " + format("%6.6f", m_dCatEpoch);
    updateData(false);
}

void SET_Lichtkurve::onOk() {
    if (!updateData(true)) return;
    if (!m_bMaximum && !m_bMinimum && !m_bSecMinimum &&
        host().messageBox("Es wird weder Max noch Min gesucht.\nzurück?", "Hinweis:", Buttons::YesNo) == IDYES)
        return;
    m_strMiniMaxComment = WithoutPlaceholder(m_strMiniMaxComment, kMiniMaxPlaceholder);
    m_strReportComment = WithoutPlaceholder(m_strReportComment, kReportPlaceholder);
    // An untouched field keeps the number behind it exactly.
    if (m_strCatPeriod != m_strCatPeriodShown) m_dCatPeriod = std::strtod(m_strCatPeriod.c_str(), nullptr);
    if (m_strCatEpoch != m_strCatEpochShown) m_dCatEpoch = std::strtod(m_strCatEpoch.c_str(), nullptr);
    updateData(false);
    endDialog(IDOK);
}

// ---- camera, observer and star files ----

std::string SET_Lichtkurve::UserFilesPath(const std::string& name) const {
    return m_strProgramDir + "userFiles/" + name;
}

std::string SET_Lichtkurve::StarFolder() const { return m_strProgramDir + "starFiles"; }

CameraFileFields SET_Lichtkurve::CameraFields() const {
    return {m_strCamera, m_strChipSize, m_strPixelPitch, m_strBinning, m_strISO, m_strTelescope, m_strFocalLength};
}

ObserverFileFields SET_Lichtkurve::ObserverFields() const {
    return {m_strObserver, m_strLocation, m_strBavCode, m_strObserver2, m_strBavCode2};
}

namespace {

std::string OpenOne(Host& host, const std::string& folder, const std::string& name, const std::string& filter,
                    const std::string& title) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.initialFolder = folder;
    request.initialName = name;
    request.filter = filter;
    request.title = title;
    request.mustExist = true;
    const std::vector<std::string> chosen = host.fileDialog(request);
    return chosen.empty() ? std::string() : chosen.front();
}

// A kept star-file path may name a folder (the settings file keeps one).
bool isFolder(const std::string& path) {
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) return true;
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

const char* kNotChosen = "Kann Datei nicht lesen oder Datei nicht ausgewählt";

} // namespace

void SET_Lichtkurve::OnReadCamera() {
    const std::string path = OpenOne(host(), UserFilesPath(""), "*.cam", "Camera Files(*.cam)|*.cam||", "");
    if (path.empty()) {
        host().messageBox(kNotChosen);
        return;
    }
    host().messageBox(path, "Camera-Datei wird gelesen");
    updateData(true);
    CameraFileFields f = CameraFields();
    const SettingsFileResult read = ReadCameraFile(path, f);
    if (read.outcome == SettingsFileRead::WrongFile || read.outcome == SettingsFileRead::Unreadable) {
        host().messageBox(path, "Keine Camera-Datei, Felder bleiben");
        return;
    }
    m_strCamera = f.camera;
    m_strChipSize = f.chipSize;
    m_strPixelPitch = f.pixelPitch;
    m_strBinning = f.binning;
    m_strISO = f.iso;
    m_strTelescope = f.telescope;
    m_strFocalLength = f.focalLength;
    if (read.outcome == SettingsFileRead::Incomplete) host().messageBox(path, "Daten sind unvollständig, leere Felder");
    updateData(false);
}

void SET_Lichtkurve::OnSaveCamera() {
    if (!updateData(true)) return;
    if (IsRefusedNamePart(m_strCamera)) {
        host().messageBox("Kameraname enthält '/' oder ';'", "Abbruch");
        return;
    }
    const std::string path = UserFilesPath(m_strCamera + ".cam");
    host().messageBox(path, "Camera-Datei wird gespeichert");
    if (!WriteCameraFile(path, CameraFields())) host().messageBox(path, "Beim speichern ist ein Fehler aufgetreten");
}

void SET_Lichtkurve::OnReadObserver() {
    const std::string path = OpenOne(host(), UserFilesPath(""), "*.obs", "Observer Files(*.obs)|*.obs||", "");
    if (path.empty()) {
        host().messageBox(kNotChosen);
        return;
    }
    host().messageBox(path, "Observer-Datei wird gelesen");
    updateData(true);
    ObserverFileFields f = ObserverFields();
    const SettingsFileRead outcome = ReadObserverFile(path, f).outcome;
    if (outcome == SettingsFileRead::WrongFile || outcome == SettingsFileRead::Unreadable) {
        host().messageBox(path, "Keine Observer-Datei, Felder bleiben");
        return;
    }
    m_strObserver = f.name;
    m_strLocation = f.location;
    m_strBavCode = f.code;
    m_strObserver2 = f.name2;
    m_strBavCode2 = f.code2;
    if (outcome == SettingsFileRead::Incomplete) host().messageBox(path, "Daten sind unvollständig");
    updateData(false);
}

void SET_Lichtkurve::OnSaveObserver() {
    if (!updateData(true)) return;
    if (IsRefusedNamePart(m_strObserver) || IsRefusedNamePart(m_strLocation) || IsRefusedNamePart(m_strBavCode)) {
        host().messageBox("Text enthält '/' oder ';'", "Abbruch");
        return;
    }
    const std::string path = UserFilesPath(m_strObserver + "_" + m_strLocation + "_" + m_strBavCode + ".obs");
    host().messageBox(path, "Observer-Datei wird gespeichert");
    if (!WriteObserverFile(path, ObserverFields()))
        host().messageBox(path, "Beim speichern ist ein Fehler aufgetreten");
}

StarFileFields SET_Lichtkurve::StarFields() const {
    StarFileFields f;
    f.name = m_strStarName;
    f.bavName = m_strBavName;
    f.fourierPeriod = m_dFourierPeriod;
    f.extremaMax = m_bMaximum;
    f.extremaMin = m_bSecMinimum ? 2 : m_bMinimum;
    for (int k = 0; k < 5; ++k) {
        f.compNames[k] = m_strCompName[k];
        f.compMags[k] = m_fCompMag[k];
    }
    f.raH = m_nRAh;
    f.raMin = m_fRAmin;
    f.deDeg = m_fDEdeg;
    f.errMax = m_fErrMax;
    f.errMin = m_fErrMin;
    f.errUnit = m_nErrUnit;
    f.compValid = m_bCompValid;
    f.fourierOrder = m_nFourierOrder;
    f.catPeriod = m_dCatPeriod;
    f.catEpoch = m_dCatEpoch;
    f.type = m_strType;
    f.filter = m_strFilter;
    return f;
}

void SET_Lichtkurve::TakeStarFields(const StarFileFields& f) {
    m_strStarName = f.name;
    m_strBavName = f.bavName;
    m_dFourierPeriod = f.fourierPeriod;
    m_bMaximum = f.extremaMax;
    m_bMinimum = f.extremaMin == 1 || (f.extremaMin != 0 && f.extremaMin != 2);
    m_bSecMinimum = f.extremaMin == 2;
    for (int k = 0; k < 5; ++k) {
        m_strCompName[k] = f.compNames[k];
        m_fCompMag[k] = f.compMags[k];
    }
    m_nRAh = f.raH;
    m_fRAmin = f.raMin;
    m_fDEdeg = f.deDeg;
    m_fErrMax = f.errMax;
    m_fErrMin = f.errMin;
    m_nErrUnit = f.errUnit == 0 || f.errUnit == 1 ? f.errUnit : -1;
    m_bCompValid = f.compValid;
    m_nFourierOrder = f.fourierOrder;
    m_dCatPeriod = f.catPeriod;
    m_dCatEpoch = f.catEpoch;
    m_strType = f.type;
    m_strFilter = f.filter;
}

void SET_Lichtkurve::OnReadStar() {
    const bool pathKept = m_strStarFilePath.size() > 5 && !isFolder(m_strStarFilePath);
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.initialFolder =
        pathKept ? folderOf(m_strStarFilePath) : (m_strStarFilePath.size() > 5 ? m_strStarFilePath : StarFolder());
    request.initialName = pathKept ? m_strStarFilePath : "*.star";
    request.filter = format("Star Files(*.star)|*.star|All Files(*name*.star)|*%s*.star||", m_strStarName.c_str());
    request.title = "read star-File";
    request.mustExist = true;
    const std::vector<std::string> chosen = host().fileDialog(request);
    if (chosen.empty()) {
        host().messageBox(kNotChosen);
        return;
    }
    const std::string path = chosen.front();
    m_strStarFilePath = path;
    if (m_nInfoMode == 1) host().messageBox(path, "Stern-Datei wird gelesen");
    updateData(true);
    StarFileFields f = StarFields();
    const SettingsFileResult read = ReadStarFile(path, f, m_strFilter.empty());
    if (read.outcome == SettingsFileRead::Unreadable) {
        host().messageBox(path, "star-Datei kann nicht geöffnet werden");
        return;
    }
    if (read.outcome == SettingsFileRead::Invalid) {
        host().messageBox(read.firstLine, "star-Datei ungültig");
        return;
    }
    TakeStarFields(f);
    if (m_bMinimum && m_bSecMinimum) m_bSecMinimum = 0;
    m_nStars = StarCountOf(f.compMags);
    ShowCatalogueElements();
    updateData(false);
    if (read.outcome == SettingsFileRead::Incomplete)
        host().messageBox(path, "Hinweis: Die gelesenen Daten sind unvollständig.");
}

void SET_Lichtkurve::OnSaveStar() {
    if (!updateData(true)) return;
    if (IsRefusedNamePart(m_strStarName)) {
        host().messageBox("Sternname enthält '/' oder ';'", "Abbruch");
        return;
    }
    // A kept folder (the settings file keeps one) gets the star's own file name.
    std::string path = StarFolder() + "/" + m_strStarName + ".star";
    if (m_strStarFilePath.size() > 5)
        path = isFolder(m_strStarFilePath) ? joinPath(m_strStarFilePath, m_strStarName + ".star") : m_strStarFilePath;
    if (host().messageBox(path + "\nJa    = speichern\nNein = anderen Dateinamen wählen",
                          "Stern-Datei wird gespeichert", Buttons::YesNo) != IDYES) {
        FileDialogRequest request;
        request.kind = FileDialogRequest::Kind::Save;
        request.filter = format("Star Files(*.star)|*.star|All Files(*name*.star)|*%s*.star||", m_strStarName.c_str());
        request.initialFolder = folderOf(path);
        request.initialName = path;
        request.mustExist = false;
        const std::vector<std::string> chosen = host().fileDialog(request);
        if (chosen.empty()) return; // declined: nothing written
        path = chosen.front();
    }
    if (m_strBavName.empty()) m_strBavName = "_";
    if (m_strType.empty()) m_strType = "_";
    if (m_strFilter.empty()) m_strFilter = "_";
    if (m_bSecMinimum) {
        m_bSecMinimum = 0;
        m_bMinimum = 1;
    }
    updateData(false);
    if (WriteStarFile(path, StarFields()))
        host().beep(800, 300);
    else
        host().messageBox(path + "\nexistiert Verzeichnis 'starFiles'?", "Beim speichern ist ein Fehler aufgetreten");
}

} // namespace orvane
