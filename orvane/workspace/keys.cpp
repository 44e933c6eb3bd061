// The keyboard of the light-curve window: three tables of rows (whatever Shift does, with Shift, without
// Shift). A key runs every row of its tables whose condition holds, in table order; each condition is tested
// when its row is reached, so a row sees what the rows before it changed.

#include <span>

#include "orvane/analysis/data_cleaning.h"
#include "orvane/analysis/oc_diagram.h"
#include "orvane/workspace/period_view.h"
#include "platform/keys.h"

namespace orvane {

namespace {

using platform::VK_CONTROL;
using platform::VK_ESCAPE;
using platform::VK_F1;
using platform::VK_OEM_PLUS;
using platform::VK_SPACE;

struct KeyRow {
    unsigned key;
    bool (*when)(CPeriodView&);
    void (*action)(CPeriodView&);
};

bool always(CPeriodView&) { return true; }
bool lightCurveView(CPeriodView& v) { return v.m_bLightCurveView == 1; }
bool phaseView(CPeriodView& v) { return v.m_bPhaseView == 1; }
bool ocView(CPeriodView& v) { return v.m_bBRView == 1; }
bool machoMode(CPeriodView& v) { return v.m_nSrcMacho == 1; }
bool ctrlUp(CPeriodView& v) { return !v.host().isKeyDown(VK_CONTROL); }
bool ctrlDown(CPeriodView& v) { return v.host().isKeyDown(VK_CONTROL); }

// Digits 1 to 5 choose a period search range in days and search it; 0.05 and 9.9 in single precision.
template <int digit>
void searchRange(CPeriodView& v) {
    constexpr double ranges[5][2] = {{0.05f, 0.25}, {0.25, 1}, {1, 9.9f}, {10, 100}, {100, 1000}};
    v.m_dPeriodFrom = ranges[digit - 1][0];
    v.m_dPeriodTo = ranges[digit - 1][1];
    v.OnPeriodSearch();
}

// A mouse aid (the cursor line, the point probe) off, repainted so that it disappears, or on: it shows with
// the next mouse movement.
template <int LightCurveModel::*aid>
void switchAid(CPeriodView& v) {
    if (v.*aid > 0) {
        v.*aid = 0;
        v.invalidate();
    } else {
        v.*aid = 1;
    }
}

// Esc on the search panel goes back to the range before the last choice made on it. Only a completed choice
// leaves a saved range behind; before any, there is nothing to go back to.
void restoreSearchRange(CPeriodView& v) {
    if (!UsableSearchRange(v.m_dPeriodFromSaved, v.m_dPeriodToSaved)) return;
    v.m_dPeriodFrom = v.m_dPeriodFromSaved;
    v.m_dPeriodTo = v.m_dPeriodToSaved;
    v.invalidate();
}

const KeyRow kAnyShift[] = {
    {VK_F1, always, [](CPeriodView& v) { v.ToggleHelpMode(); }},
    {VK_OEM_PLUS, always,
     [](CPeriodView& v) {
         v.m_bAskLineFilter = 1;
         v.host().beep(400, 50);
     }},
    {VK_ESCAPE, lightCurveView, [](CPeriodView& v) { v.ZoomBack(); }},
    {VK_ESCAPE, ocView,
     [](CPeriodView& v) {
         RestoreOCWindow(v);
         v.invalidate();
     }},
    {VK_ESCAPE, [](CPeriodView& v) { return phaseView(v) && v.m_bSearchPanel == 1 && v.m_nSearchRangeState <= 0; },
     restoreSearchRange},
    {VK_ESCAPE, [](CPeriodView& v) { return phaseView(v) && v.m_bSearchPanel != 1; },
     [](CPeriodView& v) {
         v.m_nPhaseCycles = 1;
         v.invalidate();
         v.host().beep(400, 100);
     }},
    {VK_ESCAPE, [](CPeriodView& v) { return phaseView(v) && v.m_bCursorLine == 1; },
     [](CPeriodView& v) {
         v.m_bCursorLine = 0;
         v.invalidate();
     }},
    {'W', always,
     [](CPeriodView& v) {
         v.host().beep(1200, 200);
         if (v.m_bSrcSwasp != 1) return;
         SwitchOnCamera(v, v.m_nSelCamera);
         v.invalidate();
     }},
    {'P', [](CPeriodView& v) { return phaseView(v) || lightCurveView(v); }, [](CPeriodView& v) { v.OnPeriodSearch(); }},
    {'P', ocView, [](CPeriodView& v) { v.OnOcPeriodSearch(); }},
    {'1', ctrlUp, searchRange<1>},
    {'2', ctrlUp, searchRange<2>},
    {'3', ctrlUp, searchRange<3>},
    {'4', ctrlUp, searchRange<4>},
    {'5', ctrlUp, searchRange<5>},
    {'2', ctrlDown, [](CPeriodView& v) { v.AverageTwoValues(); }},
    {'I', [](CPeriodView& v) { return !phaseView(v); }, switchAid<&CPeriodView::m_bCursorLine>},
    {'I', phaseView, switchAid<&CPeriodView::m_nProbeState>},
    {'J', always,
     [](CPeriodView& v) {
         v.m_bClockLabels = v.m_bClockLabels ? 0 : 1;
         v.invalidate();
     }},
    {'C', always, [](CPeriodView& v) { v.OnFourierContinue(); }},
    {'R', always, [](CPeriodView& v) { v.OnRenew(); }},
    {'T', always, [](CPeriodView& v) { v.OnFileNameToClipboard(); }},
    {'N', [](CPeriodView& v) { return v.m_bSrcKepler == 1 && (v.m_nMaxFound > 0 || v.m_nMinFound > 0); },
     [](CPeriodView& v) { v.OnShowNextExtremum(); }},
    {'N', machoMode, [](CPeriodView& v) { v.OnMachoNextStar(); }},
    {'V', machoMode, [](CPeriodView& v) { v.OnMachoNextVar(); }},
    {'V', [](CPeriodView& v) { return !machoMode(v); }, [](CPeriodView& v) { v.OnNextStar(); }},
    {VK_SPACE, always, [](CPeriodView& v) { v.m_bStopSearch = 1; }},
    {'X', machoMode, [](CPeriodView& v) { v.OnSaveMachoVar(); }},
};

const KeyRow kWithShift[] = {
    {'A', always, [](CPeriodView& v) { v.ReadAsasFile(); }},
    {'D', always,
     [](CPeriodView& v) {
         v.m_nMeasureState = 1;
         v.host().beep(200, 300);
     }},
    {'S', always,
     [](CPeriodView& v) {
         v.host().beep(200, 200);
         v.OnSettingsLichtkurve();
     }},
    {'G', always, [](CPeriodView& v) { v.OnSearchGcvsVsx(); }},
    {'L', always, [](CPeriodView& v) { v.WriteLiKu2Report(1); }},
    {'M', always,
     [](CPeriodView& v) {
         v.WriteBavMiniMaxReport(1);
         v.WriteBavReport(0, 1);
     }},
    {'U', always,
     [](CPeriodView& v) {
         v.ResetPierFlip();
         v.PierFlipCorrection(-1);
     }},
};

const KeyRow kWithoutShift[] = {
    {'G', always, [](CPeriodView& v) { v.OnAsasSearchGcvs(); }},
    {'L', lightCurveView, [](CPeriodView& v) { v.WriteLiKu2Report(0); }},
    {'L', [](CPeriodView& v) { return !lightCurveView(v); }, [](CPeriodView& v) { v.OnViewLightCurve(); }},
    {'M', always,
     [](CPeriodView& v) {
         v.WriteBavMiniMaxReport(0);
         v.WriteBavReport(0, 0);
     }},
    {'A', lightCurveView, [](CPeriodView& v) { v.OnImageCutOut(); }},
    {'A', [](CPeriodView& v) { return v.m_bSearchPanel == 1; },
     [](CPeriodView& v) {
         v.m_nSearchRangeState = 1;
         v.host().beep(150, 200);
     }},
    {'A', ocView,
     [](CPeriodView& v) {
         v.m_nOCClickState = 1;
         v.host().beep(300, 100);
     }},
    {'A', [](CPeriodView& v) { return phaseView(v) && v.m_bSearchPanel != 1; },
     [](CPeriodView& v) {
         v.m_nPhaseCycles = v.m_nPhaseCycles == 1 ? 2 : 1;
         v.invalidate();
         v.host().beep(300, 100);
     }},
    {'D', always,
     [](CPeriodView& v) {
         v.m_bSwaspKillMode = 1;
         v.host().beep(1200, 200);
     }},
    {'S', always,
     [](CPeriodView& v) {
         v.host().messageBox("1. Linke Maustaste, Linke Grenze\n2. Linke Maustaste, Rechte Grenze",
                             "Fehlerbereich festlegen");
         v.m_nErrorRangeState = 1;
     }},
    {'U', always,
     [](CPeriodView& v) {
         v.host().beep(900, 50);
         v.PierFlipCorrection(-1);
     }},
    {'Z', always,
     [](CPeriodView& v) {
         v.host().beep(800, 50);
         v.PierFlipCorrection(1);
     }},
};

void runRows(CPeriodView& v, std::span<const KeyRow> rows, unsigned key) {
    for (const KeyRow& row : rows)
        if (row.key == key && row.when(v)) row.action(v);
}

} // namespace

void CPeriodView::onKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    // Shift as it is held now, read before any row runs: a row may show a dialog.
    const bool shift = host().isKeyDown(platform::VK_SHIFT);
    runRows(*this, kAnyShift, key);
    runRows(*this, shift ? std::span<const KeyRow>(kWithShift) : std::span<const KeyRow>(kWithoutShift), key);
    if (shift && key == 'U') return; // Shift+U ends here
    platform::View::onKeyDown(key, repeat, flags);
}

} // namespace orvane
