/*
 * Builds the O-C and light-curve settings dialog from a template made in code, moves the public
 * fields of Periode into and out of its controls, and on OK checks the period and its divisor
 * before closing. periodeTemplate lays out each row from a running vertical position, so the order
 * of its calls fixes the layout. exchange ties each control id to one field in both directions,
 * and onOk calls it through updateData: first to read, then to show the divided period before
 * endDialog.
 */
#include "orvane/workspace/periode_dialog.h"

#include <cmath>

namespace orvane {

using namespace platform;

namespace {

// The ids that tie each control in the template to its field in exchange; each must be unique in
// the dialog, and their order here is not their numeric order.
enum Control : int {
    kStarName = 1002,
    kEpoch = 1000,
    kPeriod = 1001,
    kSommerzeit = 1003,
    kBlazhkoAmp = 1005,
    kBlazhkoPeriod = 1006,
    kBlazhkoPhase = 1007,
    kBlazhkoTo = 1009,
    kBlazhkoFrom = 1008,
    kErrorLimit = 1010,
    kPeriodTo = 1064,
    kPeriodStep = 1066,
    kPeriodFrom = 1065,
    kDivisor = 1077,
    kPeriodDelta = 1078,
    kEpochDelta = 1079,
    kOCCycles = 1004,
    kOCOffset = 1081,
    kFixRight = 1011,
    kFixLeft = 1012,
    kQuadTerm = 1013,
};

// The running y is in dialog units, and every lambda reads it when called, so the rows stand in
// call order; a group box is pushed after its contents and spans from its top to the current y
// plus 2. Traced: the search group starts at 101 and ends at y 146, so it is 47 high; the Blazhko
// group runs from 151 to 311, 162 high, which ends at 313 above the buttons.
DialogTemplate periodeTemplate() {
    DialogTemplate t{130, "Settings for O-C and light curves", {202, 345}, "MS Sans Serif", 8, {}};
    auto& c = t.controls;
    int y = 6;
    // Labels have id 0 and sit 2 units lower than the edit of the same row, which lines their text
    // up with it.
    auto label = [&](int x, int width, int height, const char* text) {
        c.push_back({0, ControlKind::Static, dialogRect(x, y + 2, width, height), text, StyleNone});
    };
    auto edit = [&](int id, int x, int width, unsigned style = StyleNone) {
        c.push_back({id, ControlKind::Edit, dialogRect(x, y, width, 12), "", StyleBorder | StyleAutoHScroll | style});
    };
    // A label and a wide edit in one row; two-line labels take a taller row.
    auto row = [&](const char* text, int id, unsigned style = StyleNone, bool twoLines = false) {
        label(10, 96, twoLines ? 18 : 10, text);
        edit(id, 110, 82, style);
        y += twoLines ? 21 : 15;
    };
    auto group = [&](int top, const char* text) {
        c.push_back({0, ControlKind::GroupBox, dialogRect(4, top, 194, y - top + 2), text, StyleNone});
    };

    row("Star\nname", kStarName, StyleNone, true);
    row("Epoch", kEpoch);
    row("Period", kPeriod);
    row("div by", kDivisor);
    label(10, 58, 10, "Schritt  bei P++");
    edit(kPeriodDelta, 68, 32);
    label(104, 58, 10, "Schritt  bei E++");
    edit(kEpochDelta, 162, 30);
    y += 15;
    c.push_back({kSommerzeit, ControlKind::CheckBox, dialogRect(10, y, 150, 10), "daylight savings", StyleNone});
    y += 14;

    const int searchTop = y;
    y += 10;
    label(10, 45, 10, "Period from");
    edit(kPeriodFrom, 58, 40);
    label(104, 20, 10, "to");
    edit(kPeriodTo, 128, 64);
    y += 15;
    label(10, 45, 10, "Steps");
    // The step count can't be typed; exchange only shows it.
    edit(kPeriodStep, 58, 40, StyleDisabled);
    label(104, 88, 18, "default \n4000 steps");
    y += 20;
    group(searchTop, "Period search");
    y += 5;

    const int blazhkoTop = y;
    y += 10;
    row("Blazhko-Amplitude (Periods)      0.1 .... 0.6", kBlazhkoAmp, StyleNone, true);
    row("Blazhko-Period  (Days)", kBlazhkoPeriod, StyleDisabled);
    row("Blazhko-Phase (0 ... 2pi)", kBlazhkoPhase, StyleDisabled);
    label(10, 96, 18, "Blazhko-Period search\n from  ... to     (days)");
    edit(kBlazhkoFrom, 110, 40);
    edit(kBlazhkoTo, 152, 40);
    y += 21;
    row("Limit für ERROR\n0...1 (keine...alle)", kErrorLimit, StyleNone, true);
    row("display Periods (y)   max 5", kOCCycles);
    row("PhasenOffset", kOCOffset);
    row("quadrat Koeff", kQuadTerm);
    c.push_back({kFixRight, ControlKind::CheckBox, dialogRect(10, y, 90, 10), "O-C-Curve fix right", StyleNone});
    c.push_back({kFixLeft, ControlKind::CheckBox, dialogRect(104, y, 90, 10), "O-C-Curve fix left", StyleNone});
    y += 12;
    group(blazhkoTop, "O-C or  Folding   Blazhko Search");
    // The buttons use a fixed y rather than the running one, so rows added above must still end
    // above 324 inside the 345-unit height.
    c.push_back({IDOK, ControlKind::PushButton, dialogRect(40, 324, 50, 14), "OK", StyleDefaultButton});
    c.push_back({IDCANCEL, ControlKind::PushButton, dialogRect(112, 324, 50, 14), "Abbrechen", StyleNone});
    return t;
}

} // namespace

Periode::Periode() : Dialog(periodeTemplate()) {}

void Periode::exchange(DataExchange& dx) {
    // The disabled fields only show what the searches and buttons set: OK neither checks nor reads them, so a
    // value the user cannot edit never keeps the dialog from closing.
    const auto shown = [&](int id, double& value) {
        if (!dx.saving()) dx.number(id, value);
    };
    dx.text(kStarName, m_strStarName);
    dx.number(kEpoch, m_dEpoch);
    dx.number(kPeriod, m_dPeriod);
    dx.check(kSommerzeit, m_nSommerzeit);
    dx.number(kBlazhkoAmp, m_dBlazhkoAmp);
    shown(kBlazhkoPeriod, m_dBlazhkoPeriod);
    shown(kBlazhkoPhase, m_dBlazhkoPhase);
    dx.number(kBlazhkoTo, m_dBlazhkoTo);
    dx.number(kBlazhkoFrom, m_dBlazhkoFrom);
    // The bounds passed here match the 0...1 range that the label gives for the error limit.
    dx.number(kErrorLimit, m_fErrorLimit, 0.0f, 1.0f);
    dx.number(kPeriodTo, m_dPeriodTo);
    shown(kPeriodStep, m_dPeriodStep);
    dx.number(kPeriodFrom, m_dPeriodFrom);
    dx.number(kDivisor, m_fDivisor);
    dx.number(kPeriodDelta, m_fPeriodDelta);
    dx.number(kEpochDelta, m_fEpochDelta);
    // The bounds 0.001 to 5 match the "max 5" in the label for the displayed periods.
    dx.number(kOCCycles, m_fOCCycles, 0.001f, 5.0f);
    dx.number(kOCOffset, m_fOCOffset);
    dx.check(kFixRight, m_bOCFixRight);
    dx.check(kFixLeft, m_bOCFixLeft);
    dx.number(kQuadTerm, m_dQuadTerm);
}

void Periode::onOk() {
    // A failed read leaves the dialog open with the fields as the user typed them.
    if (!updateData(true)) return;
    const char* refusal = nullptr;
    // Dividing before the checks is harmless: a divisor of 0 or a non-finite one is caught first,
    // so its message wins over the period message even though the quotient is then infinite or
    // NaN.
    const double period = m_dPeriod / m_fDivisor;
    // The negated test !(period > 0) also rejects NaN, which every comparison fails.
    if (m_fDivisor == 0.0f || !std::isfinite(m_fDivisor))
        refusal = "Der Teiler der Periode darf nicht 0 sein.";
    else if (!(period > 0) || !std::isfinite(period))
        refusal = "Die Periode muss eine positive Zahl sein.";
    if (refusal) {
        host().messageBox(refusal);
        return;
    }
    // Only the quotient is kept; for example, a period of 0.5 with divisor 2 stores 0.25, and
    // updateData(false) shows it in the field before the dialog ends.
    m_dPeriod = period;
    updateData(false);
    endDialog(IDOK);
}

} // namespace orvane
