/*
 * Builds the settings dialog for O-C and light curves from a template, moves its values between
 * the controls and the Periode members, and checks the period on OK. Each Control id below ties
 * one template control to one exchange call, so a value appears only if both use the same id. onOk
 * reads the controls, refuses a zero divisor or a period that is not positive, and otherwise
 * stores period divided by divisor before closing.
 */
#include "orvane/analysis/periode_dialog.h"

#include <cmath>
#include <vector>

using namespace platform;

namespace {

// The enumerators are not listed in numeric order; only their values matter, and each must stay
// distinct.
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

DialogTemplate periodeTemplate() {
    // The controls vector starts empty and is filled in top-to-bottom order by the helpers below,
    // using the running y.
    DialogTemplate t{130, "Settings for O-C and light curves", {202, 345}, "MS Sans Serif", 8, {}};
    auto& c = t.controls;
    int y = 6;
    // A label and an edit in one row; two-line labels take a taller row.
    auto row = [&](const char* label, int id, unsigned style = StyleNone, int height = 12) {
        c.push_back({0, ControlKind::Static, dialogRect(10, y + 2, 96, height), label, StyleNone});
        c.push_back({id, ControlKind::Edit, dialogRect(110, y, 82, 12), "", StyleBorder | StyleAutoHScroll | style});
        // A default row advances y by 15 and a two-line row (height 18) by 21, which leaves 3
        // units between rows.
        y += height + 3;
    };
    auto check = [&](const char* label, int id) {
        c.push_back({id, ControlKind::CheckBox, dialogRect(10, y, 150, 10), label, StyleNone});
        y += 13;
    };
    row("Star\nname", kStarName, StyleNone, 18);
    row("Epoch", kEpoch);
    row("Period", kPeriod);
    row("div by", kDivisor);
    row("Schritt  bei P++", kPeriodDelta);
    row("Schritt  bei E++", kEpochDelta);
    check("daylight savings", kSommerzeit);

    // The group box is added only after its rows, since its height (y - searchTop) is known only
    // then; the extra 10 leaves room for its caption.
    const int searchTop = y;
    y += 10;
    row("Period from", kPeriodFrom);
    row("to", kPeriodTo);
    c.push_back({0, ControlKind::Static, dialogRect(10, y + 2, 50, 12), "Steps", StyleNone});
    // The step count is shown but disabled, so the user cannot edit it.
    c.push_back({kPeriodStep, ControlKind::Edit, dialogRect(60, y, 60, 12), "", StyleBorder | StyleDisabled});
    c.push_back({0, ControlKind::Static, dialogRect(126, y - 2, 66, 18), "default \n4000 steps", StyleNone});
    y += 18;
    c.push_back({0, ControlKind::GroupBox, dialogRect(4, searchTop, 194, y - searchTop), "Period search", StyleNone});
    y += 4;

    const int blazhkoTop = y;
    y += 10;
    row("Blazhko-Amplitude (Periods)      0.1 .... 0.6", kBlazhkoAmp, StyleNone, 18);
    row("Blazhko-Period  (Days)", kBlazhkoPeriod, StyleDisabled);
    row("Blazhko-Phase (0 ... 2pi)", kBlazhkoPhase, StyleDisabled);
    c.push_back({0, ControlKind::Static, dialogRect(10, y, 96, 18), "Blazhko-Period search\n from  ... to     (days)",
                 StyleNone});
    c.push_back({kBlazhkoFrom, ControlKind::Edit, dialogRect(110, y, 40, 12), "", StyleBorder | StyleAutoHScroll});
    c.push_back({kBlazhkoTo, ControlKind::Edit, dialogRect(152, y, 40, 12), "", StyleBorder | StyleAutoHScroll});
    // The advance of 21 matches a two-line row, because this label takes 18.
    y += 21;
    row("Limit für ERROR\n0...1 (keine...alle)", kErrorLimit, StyleNone, 18);
    row("display Periods (y)   max 5", kOCCycles);
    row("PhasenOffset", kOCOffset);
    check("O-C-Curve fix right", kFixRight);
    check("O-C-Curve fix left", kFixLeft);
    row("quadrat Koeff", kQuadTerm);
    c.push_back({0, ControlKind::GroupBox, dialogRect(4, blazhkoTop, 194, y - blazhkoTop),
                 "O-C or  Folding   Blazhko Search", StyleNone});
    // The buttons sit at a fixed y of 325 inside the 345-high template and do not follow the
    // running y.
    c.push_back({IDOK, ControlKind::PushButton, dialogRect(40, 325, 50, 14), "OK", StyleDefaultButton});
    c.push_back({IDCANCEL, ControlKind::PushButton, dialogRect(112, 325, 50, 14), "Abbrechen", StyleNone});
    return t;
}

}  // namespace

Periode::Periode() : Dialog(periodeTemplate()) {}

void Periode::exchange(DataExchange& dx) {
    dx.text(kStarName, m_strStarName);
    dx.number(kEpoch, m_dEpoch);
    dx.number(kPeriod, m_dPeriod);
    dx.check(kSommerzeit, m_nSommerzeit);
    dx.number(kBlazhkoAmp, m_dBlazhkoAmp);
    // The two extra arguments give the lower and upper bound for this value; the same holds for
    // the error limit (0 to 1) and the O-C cycles (0.001 to 5).
    dx.number(kBlazhkoPeriod, m_dBlazhkoPeriod, 0.001, 10000.0);
    dx.number(kBlazhkoPhase, m_dBlazhkoPhase);
    dx.number(kBlazhkoTo, m_dBlazhkoTo);
    dx.number(kBlazhkoFrom, m_dBlazhkoFrom);
    dx.number(kErrorLimit, m_fErrorLimit, 0.0f, 1.0f);
    dx.number(kPeriodTo, m_dPeriodTo);
    dx.number(kPeriodStep, m_dPeriodStep);
    dx.number(kPeriodFrom, m_dPeriodFrom);
    dx.number(kDivisor, m_fDivisor);
    dx.number(kPeriodDelta, m_fPeriodDelta);
    dx.number(kEpochDelta, m_fEpochDelta);
    dx.number(kOCCycles, m_fOCCycles, 0.001f, 5.0f);
    dx.number(kOCOffset, m_fOCOffset);
    dx.check(kFixRight, m_bOCFixRight);
    dx.check(kFixLeft, m_bOCFixLeft);
    dx.number(kQuadTerm, m_dQuadTerm);
}

void Periode::onOk() {
    // A refused period must not reach the caller through Abbrechen afterwards.
    const double keptPeriod = m_dPeriod;
    const float keptDivisor = m_fDivisor;
    // If the controls cannot be read, the dialog stays open and nothing is refused or restored.
    if (!updateData(true)) return;
    const char* refusal = nullptr;
    // The stored period is the entered one divided by the divisor. For example, 0.5 with divisor 2
    // gives 0.25. A negative divisor or period makes the quotient non-positive and is refused
    // below.
    const double period = m_dPeriod / m_fDivisor;
    if (m_fDivisor == 0.0f || !std::isfinite(m_fDivisor))
        refusal = "Der Teiler der Periode darf nicht 0 sein.";
    else if (!(period > 0) || !std::isfinite(period))
        refusal = "Die Periode muss eine positive Zahl sein.";
    if (refusal) {
        // Only the period and divisor are restored; every other member keeps what updateData(true)
        // read.
        m_dPeriod = keptPeriod;
        m_fDivisor = keptDivisor;
        host().messageBox(refusal);
        return;
    }
    m_dPeriod = period;
    // Writes the divided period back into the Period edit before the dialog closes; the divisor
    // edit keeps the value that was typed.
    updateData(false);
    endDialog(IDOK);
}
