#include "brelmo/workspace/look_dialogs.h"

#include <algorithm>

namespace brelmo {

using namespace platform;

namespace {

DialogTemplate lupeTemplate() {
    return {132,
            "Numerical view",
            {500, 160},
            "MS Shell Dlg",
            8,
            {{1007, ControlKind::Static, dialogRect(7, 7, 380, 120), "", StyleBorder},
             {1008, ControlKind::Static, dialogRect(7, 132, 380, 20), "", StyleNone},
             {1082, ControlKind::PushButton, dialogRect(395, 7, 50, 14), "Brightness", StyleNone},
             {1083, ControlKind::PushButton, dialogRect(395, 25, 50, 14), "RED", StyleNone},
             {1084, ControlKind::PushButton, dialogRect(395, 43, 50, 14), "GREEN", StyleNone},
             {1085, ControlKind::PushButton, dialogRect(395, 61, 50, 14), "BLUE", StyleNone},
             {1025, ControlKind::PushButton, dialogRect(450, 7, 45, 14), "brighter", StyleNone},
             {1026, ControlKind::PushButton, dialogRect(450, 25, 45, 14), "darker", StyleNone},
             {IDOK, ControlKind::PushButton, dialogRect(445, 138, 50, 14), "OK", StyleDefaultButton}}};
}

DialogTemplate profilTemplate() {
    return {149,
            "Helligkeit Profile",
            {360, 240},
            "MS Shell Dlg",
            8,
            {{1099, ControlKind::Static, dialogRect(7, 7, 346, 200), "", StyleBorder},
             {1100, ControlKind::PushButton, dialogRect(7, 216, 40, 14), "x 0,7", StyleNone},
             {1101, ControlKind::PushButton, dialogRect(51, 216, 40, 14), "x 1,3", StyleNone},
             {1102, ControlKind::PushButton, dialogRect(95, 216, 40, 14), "Max", StyleNone},
             {1103, ControlKind::PushButton, dialogRect(139, 216, 40, 14), "<----->", StyleNone},
             {1104, ControlKind::PushButton, dialogRect(183, 216, 56, 14), "---->    <----", StyleNone},
             {1203, ControlKind::PushButton, dialogRect(243, 216, 40, 14), "Ende", StyleNone},
             {IDOK, ControlKind::PushButton, dialogRect(303, 216, 50, 14), "OK", StyleDefaultButton}}};
}

DialogTemplate sternTemplate() {
    const auto label = [](int x, int y, int w, const char* text) {
        return ControlTemplate{-1, ControlKind::Static, dialogRect(x, y, w, 10), text, StyleNone};
    };
    const auto edit = [](int id, int x, int y, int w) {
        return ControlTemplate{id, ControlKind::Edit, dialogRect(x, y, w, 13), "", StyleBorder | StyleAutoHScroll};
    };
    const auto check = [](int id, int x, int y, int w, const char* text) {
        return ControlTemplate{id, ControlKind::CheckBox, dialogRect(x, y, w, 10), text, StyleNone};
    };
    return {134,
            "Dialog star",
            {400, 260},
            "MS Shell Dlg",
            8,
            {{1028, ControlKind::Static, dialogRect(7, 7, 170, 170), "", StyleBorder},
             {1010, ControlKind::MultiLineEdit, dialogRect(185, 7, 208, 70), "", StyleReadOnly | StyleBorder},
             {1021, ControlKind::MultiLineEdit, dialogRect(185, 81, 208, 16), "", StyleReadOnly},
             label(185, 103, 30, "RA"),
             edit(1015, 215, 101, 25),
             edit(1016, 243, 101, 25),
             edit(1017, 271, 101, 40),
             label(185, 119, 30, "DE"),
             edit(1011, 215, 117, 25),
             edit(1013, 243, 117, 25),
             edit(1014, 271, 117, 40),
             check(1018, 185, 137, 110, "Kalibrierstern Helligkeit"),
             label(300, 137, 45, "Katalog mag"),
             edit(1023, 345, 135, 45),
             check(1076, 185, 151, 22, "A"),
             check(1077, 209, 151, 22, "B"),
             check(1080, 233, 151, 22, "C"),
             check(1081, 257, 151, 22, "D"),
             check(1082, 281, 151, 22, "E"),
             check(1019, 185, 165, 110, "Kalibrierstern Position 1"),
             check(1085, 300, 165, 60, "Stern 2"),
             check(1107, 185, 179, 60, "PSF-Stern"),
             check(1109, 250, 179, 60, "Variabler"),
             label(185, 195, 40, "Bemerkung:"),
             edit(1089, 228, 193, 165),
             check(1090, 185, 213, 110, "OK + Report speichern"),
             {IDOK, ControlKind::PushButton, dialogRect(285, 238, 50, 14), "OK", StyleDefaultButton},
             {IDCANCEL, ControlKind::PushButton, dialogRect(343, 238, 50, 14), "Abbrechen", StyleNone}}};
}

} // namespace

// ---- Lupe ----

Lupe::Lupe() : Dialog(lupeTemplate()) {}

bool Lupe::onInit() {
    Dialog::onInit();
    setWindowText(m_strTitle);
    for (int c = 0; c < 4; ++c) {
        m_adSum[c] = 0;
        for (int i = 0; i < 400; ++i) m_adSum[c] += m_anPatch[c][i];
        m_adMean[c] = m_adSum[c] / 400;
        m_adSquares[c] = 0;
        for (int i = 0; i < 400; ++i)
            m_adSquares[c] += (m_anPatch[c][i] - m_adMean[c]) * (m_anPatch[c][i] - m_adMean[c]);
    }
    m_dMax = 0;
    m_dMin = 64000;
    for (int i = 0; i < 400; ++i) {
        m_dMax = std::max<double>(m_dMax, m_anPatch[0][i]);
        m_dMin = std::min<double>(m_dMin, m_anPatch[0][i]);
    }
    m_fScale = m_dMax > 0 ? static_cast<float>(256.0 / m_dMax) : 1.0f;
    std::fill(std::begin(m_anChannel), std::end(m_anChannel), 0);
    m_anChannel[0] = 1;
    return true;
}

void Lupe::onCommand(int id, ControlEvent) {
    if (id >= 1082 && id <= 1085) {
        const int channel = id - 1082;
        if (channel > 0 && !m_bColour) {
            host().messageBox("this is a monochrome camera", "No Color");
            return;
        }
        std::fill(std::begin(m_anChannel), std::end(m_anChannel), 0);
        m_anChannel[channel] = 1;
    } else if (id == 1025) {
        m_fScale *= 1.2f;
    } else if (id == 1026) {
        m_fScale /= 1.2f;
    } else if (id == 1027) {
        m_fScale = 1.0f;
    }
}

// ---- Profil ----

Profil::Profil() : Dialog(profilTemplate()) {}

bool Profil::onInit() {
    Dialog::onInit();
    setWindowText(m_strTitle);
    m_nResult = -1;
    m_fMax = 0;
    for (int i = 0; i < std::min(m_nValues, 400); ++i) m_fMax = std::max(m_fMax, m_afValues[i]);
    m_fYScale = m_fMax > 0 ? 300.0f / m_fMax : 1.0f;
    if (m_strXLabel.empty()) m_strXLabel = "X-Achse";
    return true;
}

// ---- Stern ----

Stern::Stern() : Dialog(sternTemplate()) {}

bool Stern::onInit() {
    Dialog::onInit();
    setWindowText("Identifzierter Stern");
    setItemText(1010, m_strInfo);
    setItemText(1021, m_strValues);
    return true;
}

void Stern::exchange(DataExchange& dx) {
    dx.number(1015, m_nRaHours);
    dx.number(1016, m_nRaMinutes);
    dx.number(1017, m_fRaSeconds);
    dx.text(1011, m_strDecDegrees, 8);
    dx.number(1013, m_nDecMinutes);
    dx.number(1014, m_fDecSeconds);
    dx.check(1018, m_bCalibration);
    dx.number(1023, m_fCatalogMag);
    dx.check(1076, m_abMark[0]);
    dx.check(1077, m_abMark[1]);
    dx.check(1080, m_abMark[2]);
    dx.check(1081, m_abMark[3]);
    dx.check(1082, m_abMark[4]);
    dx.check(1019, m_bP1);
    dx.check(1085, m_bP2);
    dx.text(1089, m_strRemark, 30);
    dx.check(1090, m_bReport);
    dx.check(1107, m_bPsf);
    dx.check(1109, m_bVariable);
}

void Stern::onCommand(int id, ControlEvent event) {
    // "OK + Report speichern" ticks itself, takes the fields and closes.
    if (id == 1090 && event == ControlEvent::Clicked) {
        setChecked(1090, 1);
        onOk();
    }
}

void Stern::onCancel() {
    m_bCancelled = 1;
    Dialog::onCancel();
}

} // namespace brelmo
