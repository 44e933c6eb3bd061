/*
 * Builds the four inspection dialogs from templates written in code and handles their setup and
 * buttons. Each constructor hands its template to platform::Dialog. onInit then derives working
 * state from the fields the view filled before opening: patch statistics for Lupe, the largest
 * value and y scale for Profil, the zoom for Statistic, the info texts for Stern. Button handlers
 * change a scale, channel or display mode and invalidate the drawing area so that its onPaint
 * redraws. Profil hands its result back through m_nResult and choice(); Stern hands its result
 * back through exchange, m_bCancelled and m_bPresetTaken.
 */
#include "brelmo/workspace/look_dialogs.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"

namespace brelmo {

using namespace platform;

namespace {

// Drawing areas are sized in dialog units to hold their drawings in pixels at the usual dialog fonts (about
// 1.5 pixels a unit across and 1.6 down).
DialogTemplate lupeTemplate() {
    // Every Lupe button sits in one row at y 236 and is 50 x 14 units, so only the id, x and label
    // vary; each x is 54 units after the previous one.
    const auto button = [](int id, int x, const char* text) {
        return ControlTemplate{id, ControlKind::PushButton, dialogRect(x, 236, 50, 14), text, StyleNone};
    };
    // At about 1.5 pixels a unit, the 636-unit-wide area is about 954 pixels across. That holds
    // the 20 number columns of 38 pixels (up to 760) and the preview from 770 to 930. Ids 1082 to
    // 1085 become channels 0 to 3 in onCommand.
    return {132,
            "Numerical view",
            {650, 258},
            "MS Shell Dlg",
            8,
            {{kLupeArea, ControlKind::DrawingArea, dialogRect(7, 7, 636, 222), "", StyleBorder},
             {1008, ControlKind::Static, dialogRect(400, 238, 170, 10), "", StyleNone},
             button(1082, 7, "Brightness"),
             button(1083, 61, "RED"),
             button(1084, 115, "GREEN"),
             button(1085, 169, "BLUE"),
             button(1025, 233, "brighter"),
             button(1026, 287, "darker"),
             {IDOK, ControlKind::PushButton, dialogRect(593, 236, 50, 14), "OK", StyleDefaultButton}}};
}

DialogTemplate profilTemplate() {
    // Like Lupe's buttons, with a width per button because the arrow labels need more room.
    const auto button = [](int id, int x, int width, const char* text) {
        return ControlTemplate{id, ControlKind::PushButton, dialogRect(x, 236, width, 14), text, StyleNone};
    };
    // The area of 370 x 222 units is about 555 x 355 pixels, enough for the plot's axis to x 511
    // and its label at y 330. 1100 and 1101 scale y by 0.7 and 1.3; 1103 and 1104 double and halve
    // the x scale.
    return {149,
            "Helligkeit Profile",
            {384, 258},
            "MS Shell Dlg",
            8,
            {{kProfilArea, ControlKind::DrawingArea, dialogRect(7, 7, 370, 222), "", StyleBorder},
             button(1100, 7, 40, "x 0,7"),
             button(1101, 51, 40, "x 1,3"),
             button(1102, 95, 40, "Max"),
             button(1103, 139, 40, "<----->"),
             button(1104, 183, 60, "---->    <----"),
             button(1203, 247, 40, "Ende"),
             {IDOK, ControlKind::PushButton, dialogRect(327, 236, 50, 14), "OK", StyleDefaultButton}}};
}

// The area of 356 x 214 units is about 534 x 342 pixels: the 512-pixel axis, 300-pixel bars up
// from y 310 and labels at y 318.
DialogTemplate statisticTemplate() {
    return {136,
            "Statistic of pixel-brightness",
            {370, 250},
            "MS Shell Dlg",
            8,
            {{kStatisticArea, ControlKind::DrawingArea, dialogRect(7, 7, 356, 214), "", StyleBorder},
             {IDOK, ControlKind::PushButton, dialogRect(259, 228, 50, 14), "OK", StyleDefaultButton},
             {IDCANCEL, ControlKind::PushButton, dialogRect(313, 228, 50, 14), "Abbrechen", StyleNone}}};
}

DialogTemplate sternTemplate() {
    // Labels carry id -1 because nothing addresses them.
    const auto label = [](int x, int y, int w, const char* text) {
        return ControlTemplate{-1, ControlKind::Static, dialogRect(x, y, w, 10), text, StyleNone};
    };
    const auto edit = [](int id, int x, int y, int w) {
        return ControlTemplate{id, ControlKind::Edit, dialogRect(x, y, w, 13), "", StyleBorder | StyleAutoHScroll};
    };
    const auto check = [](int id, int x, int y, int w, const char* text) {
        return ControlTemplate{id, ControlKind::CheckBox, dialogRect(x, y, w, 10), text, StyleNone};
    };
    const auto button = [](int id, int x, int y, int w, const char* text) {
        return ControlTemplate{id, ControlKind::PushButton, dialogRect(x, y, w, 14), text, StyleNone};
    };
    // The 170 x 170 unit area is about 255 x 272 pixels. It holds the 82 x 82 pixel patch from y
    // 30 or the profile box down to y 231. The check boxes A to E are those of kMarkBoxes.
    return {134,
            "Dialog star",
            {400, 260},
            "MS Shell Dlg",
            8,
            {{kSternArea, ControlKind::DrawingArea, dialogRect(7, 7, 170, 170), "", StyleBorder},
             button(kSternDisplay, 7, 182, 52, "Anzeige"),
             button(kSternBrighter, 66, 182, 52, "Heller"),
             button(kSternDarker, 125, 182, 52, "Dunkler"),
             {1010, ControlKind::MultiLineEdit, dialogRect(185, 7, 208, 70), "", StyleReadOnly | StyleBorder},
             {1021, ControlKind::MultiLineEdit, dialogRect(185, 81, 208, 16), "", StyleReadOnly},
             label(185, 103, 30, "RA"),
             edit(1015, 215, 101, 25),
             edit(1016, 243, 101, 25),
             edit(1017, 271, 101, 40),
             button(kSternP1, 318, 101, 34, "P1"),
             label(185, 119, 30, "DE"),
             edit(1011, 215, 117, 25),
             edit(1013, 243, 117, 25),
             edit(1014, 271, 117, 40),
             button(kSternP2, 318, 117, 34, "P2"),
             check(1018, 185, 137, 110, "Kalibrierstern Helligkeit"),
             label(297, 137, 47, "Katalog mag"),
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
             label(185, 195, 48, "Bemerkung:"),
             edit(1089, 235, 193, 158),
             check(1090, 185, 213, 110, "OK + Report speichern"),
             {IDOK, ControlKind::PushButton, dialogRect(285, 238, 50, 14), "OK", StyleDefaultButton},
             {IDCANCEL, ControlKind::PushButton, dialogRect(343, 238, 50, 14), "Abbrechen", StyleNone}}};
}

// Check boxes A to E in order. Index m pairs with m_afPresetMag[m] in onCommand and with
// m_abMark[m] in exchange.
constexpr int kMarkBoxes[5] = {1076, 1077, 1080, 1081, 1082};

} // namespace

// ---- Lupe ----

Lupe::Lupe() : Dialog(lupeTemplate()) {}

// Fills all four planes' statistics from their 400 samples: the sum, the mean, and the sum of
// squared deviations that onPaint turns into a standard deviation. For example, 399 samples of 100
// and one of 500 give a sum of 40400, a mean of 101 and squares of 159600, shown as 101.0 +/-
// 20.0.
bool Lupe::onInit() {
    Dialog::onInit();
    // An empty title is set here first, then replaced with "Lupe" at the end.
    setWindowText(m_strTitle);
    for (int c = 0; c < 4; ++c) {
        m_adSum[c] = 0;
        for (int i = 0; i < 400; ++i) m_adSum[c] += m_anPatch[c][i];
        m_adMean[c] = m_adSum[c] / 400;
        m_adSquares[c] = 0;
        for (int i = 0; i < 400; ++i)
            m_adSquares[c] += (m_anPatch[c][i] - m_adMean[c]) * (m_anPatch[c][i] - m_adMean[c]);
    }
    // Min and max come from the brightness plane only, whichever channel is shown later.
    m_dMax = m_dMin = m_anPatch[0][0];
    for (int i = 0; i < 400; ++i) {
        m_dMax = std::max<double>(m_dMax, m_anPatch[0][i]);
        m_dMin = std::min<double>(m_dMin, m_anPatch[0][i]);
    }
    // The brightest sample maps to level 256, which the preview caps at 254. For example, a
    // maximum of 1024 gives a scale of 0.25. A patch with no positive sample keeps scale 1.
    m_fScale = m_dMax > 0 ? static_cast<float>(256.0 / m_dMax) : 1.0f;
    // Every opening starts on the brightness channel, whatever was chosen before.
    std::fill(std::begin(m_anChannel), std::end(m_anChannel), 0);
    m_anChannel[0] = 1;
    if (m_strTitle.empty()) setWindowText("Lupe");
    return true;
}

// The first channel flagged wins; 0 when none is flagged.
int Lupe::channel() const {
    for (int c = 0; c < 4; ++c)
        if (m_anChannel[c]) return c;
    return 0;
}

// A colour channel on a monochrome picture is refused and the flags stay as they were. Brighter
// and darker change the scale by a factor of 1.2. Ids not handled return without a repaint.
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
    } else {
        return;
    }
    invalidateItem(kLupeArea);
}

// ---- Profil ----

Profil::Profil() : Dialog(profilTemplate()) {}

// Each opening starts with no choice. The largest value is taken over at most the first 400
// values, so with m_nValues 1000 the values from index 400 on do not raise it. The y scale puts
// the largest value 300 pixels up: 150 gives a scale of 2.
bool Profil::onInit() {
    Dialog::onInit();
    setWindowText(m_strTitle);
    m_nResult = -1;
    m_choice = {};
    m_fMax = 0;
    for (int i = 0; i < std::clamp(m_nValues, 0, 400); ++i) m_fMax = std::max(m_fMax, m_afValues[i]);
    m_fYScale = ProfilYScale(m_fMax);
    if (m_strXLabel.empty()) m_strXLabel = "X-Achse";
    return true;
}

// Only clicks count. "Max" restores the scale from m_fMax. "Ende" closes with IDOK just as OK
// does, so only choice() shows that it was "Ende".
void Profil::onCommand(int id, ControlEvent event) {
    if (event != ControlEvent::Clicked) return;
    switch (id) {
        case 1102: m_fYScale = ProfilYScale(m_fMax); break;
        case 1100: m_fYScale *= 0.7f; break;
        case 1101: m_fYScale *= 1.3f; break;
        case 1103: m_fXScale *= 2; break;
        case 1104: m_fXScale /= 2; break;
        case 1203:
            m_nResult = -1;
            m_choice = {ProfilChoice::Kind::End, -1};
            endDialog(IDOK);
            return;
        default: return;
    }
    invalidateItem(kProfilArea);
}

// ProfilIndexAt finds the clicked point, or -1 when no point is within 5 pixels, and m_nClicked
// shows its number in the plot. Yes closes with ShowStar. No keeps the dialog open, leaves 9999
// and clears the choice. Any other answer closes with ShowLightCurve and the negated index.
void Profil::onAreaClick(int id, Point point) {
    if (id != kProfilArea) return;
    const int index = ProfilIndexAt(*this, point);
    if (index < 0) return;
    m_nClicked = index;
    invalidateItem(kProfilArea);
    const int answer = host().messageBox(format("Stern-Nr: %i\n\nNein = weiter\nCancel=LightCurve anzeigen", index),
                                         "Stern in Master-Bild anzeigen?", Buttons::YesNoCancel);
    if (answer == IDYES) {
        m_nResult = index;
        m_choice = {ProfilChoice::Kind::ShowStar, index};
        endDialog(IDOK);
    } else if (answer == IDNO) {
        m_nResult = 9999;
        m_choice = {};
    } else {
        m_nResult = -index;
        m_choice = {ProfilChoice::Kind::ShowLightCurve, index};
        endDialog(IDOK);
    }
}

// ---- Statistic ----

Statistic::Statistic() : Dialog(statisticTemplate()) {}

// Each opening shows the bars unzoomed.
bool Statistic::onInit() {
    Dialog::onInit();
    m_fZoom = 1;
    return true;
}

// With one value a bin, the axis keeps what it was set to. Otherwise the first and last bins that
// hold pixels are found among bins 0 to 998, and the span is widened to at least 50 bins and
// capped at 512. The start is then pulled back so the span ends by bin 998. For example, pixels in
// bins 300 to 320 give bins 300 to 349, and pixels in bins 980 to 990 give bins 949 to 998. An
// empty histogram gives bins 0 to 49.
void Statistic::showBinsInUse(int binValues) {
    m_nBinValues = binValues;
    if (binValues <= 1) return;
    int first = 0, last = -1;
    for (int bin = 0; bin < 999; ++bin)
        if (m_anHistogram[bin] > 0) {
            if (last < 0) first = bin;
            last = bin;
        }
    m_nBinsShown = std::clamp(last - first + 1, kLeastBinsShown, kAxisPixels);
    m_nFirstBin = std::clamp(first, 0, 999 - m_nBinsShown);
}

// ---- Stern ----

Stern::Stern() : Dialog(sternTemplate()) {}

// Only the two read-only texts are set here; the edit fields and check boxes go through exchange.
bool Stern::onInit() {
    Dialog::onInit();
    setWindowText("Identifzierter Stern");
    setItemText(1010, m_strInfo);
    setItemText(1021, m_strValues);
    return true;
}

// Each member is paired with its control. The declination degrees stay text so that a typed minus
// on 0 degrees survives.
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

// The declination is split from its magnitude, and its sign is written before the degrees as text.
// An angle just south of the equator therefore gives degrees "-0" plus its minutes and seconds,
// which a number field could not carry.
SternPosition SternPositionOf(const arcus& ra, const arcus& dec) {
    SternPosition p;
    p.raHours = ra.GetHours();
    p.raMinutes = ra.GetTimeMinutes();
    p.raSeconds = ra.GetTimeSeconds();
    arcus size;
    size.m_dAngle = std::fabs(dec.m_dAngle);
    p.decDegrees = format("%s%i", dec.m_dAngle < 0 ? "-" : "", size.GetDegrees());
    p.decMinutes = size.GetArcMinutes();
    p.decSeconds = size.GetArcSeconds();
    return p;
}

// Writes the preset into the six position controls through a DataExchange with false, using a copy
// because the exchange calls take their values by reference. Sets the flag and ticks the box: 1019
// for P1 or 1085 for P2.
void Stern::takePreset(const SternPosition& preset, int checkBox) {
    SternPosition p = preset;
    DataExchange load(*this, false);
    load.number(1015, p.raHours);
    load.number(1016, p.raMinutes);
    load.number(1017, p.raSeconds);
    load.text(1011, p.decDegrees);
    load.number(1013, p.decMinutes);
    load.number(1014, p.decSeconds);
    m_bPresetTaken = 1;
    setChecked(checkBox, 1);
}

// Ticking one of A to E puts its preset magnitude into "Katalog mag" and ticks the brightness
// calibration box; unticking changes nothing. The display mode cycles 1 to 2 to 3 to 1. Brighter
// doubles only while the scale is below 20, so it stops after 16 becomes 32. Darker halves without
// a limit.
void Stern::onCommand(int id, ControlEvent event) {
    if (event != ControlEvent::Clicked) return;
    for (int m = 0; m < 5; ++m) {
        if (id != kMarkBoxes[m] || !isChecked(id)) continue;
        float magnitude = m_afPresetMag[m];
        DataExchange load(*this, false);
        load.number(1023, magnitude);
        setChecked(1018, 1);
        return;
    }
    switch (id) {
        case 1090: // "OK + Report speichern" ticks itself, takes the fields and closes.
            setChecked(1090, 1);
            onOk();
            return;
        case kSternP1: takePreset(m_aPresetP1, 1019); return;
        case kSternP2: takePreset(m_aPresetP2, 1085); return;
        case kSternDisplay: m_nDisplayMode = m_nDisplayMode % 3 + 1; break;
        case kSternBrighter:
            if (m_fScale < 20) m_fScale *= 2;
            break;
        case kSternDarker: m_fScale /= 2; break;
        default: return;
    }
    invalidateItem(kSternArea);
}

// The flag is set before the default cancel closes the dialog.
void Stern::onCancel() {
    m_bCancelled = 1;
    Dialog::onCancel();
}

} // namespace brelmo
