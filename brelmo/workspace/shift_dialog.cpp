/*
 * Builds and runs the dialog that aligns a new picture against the master before stacking. The
 * template is made in code: a drawing area, eight arrow buttons, four search buttons, five
 * read-only value fields and three closing buttons. Every change of the shift, by arrow or by
 * SearchShift, ends in showValues, which recomputes the ShiftDisplay and asks for a repaint.
 * onPaint only draws what that display holds. A nonzero m_nMode set by the caller makes onInit
 * start a one-shot timer whose handler searches, beeps and closes with IDOK. The repeat buttons
 * set that mode themselves before closing.
 */
#include "brelmo/workspace/shift_dialog.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/host.h"
#include "platform/text.h"

namespace brelmo {

using namespace platform;

namespace {

constexpr int kTimer = 1;
constexpr int kDisplay = 1040;
constexpr int kMaxDifference = 1041;
constexpr int kMaxSum = 1042;
constexpr int kShiftX = 1044;
constexpr int kShiftY = 1045;
constexpr int kDifferenceSum = 1048;
constexpr int kSearchBrightest = 1046;
constexpr int kSearchDifference = 1047;
constexpr int kRepeatBrightest = 1049;
constexpr int kRepeatDifference = 1051;
constexpr int kStopSeries = 1184;

struct Arrow {
    int id;
    const char* caption;
    int x, y;
};
// Each entry holds a button id, its caption and the step it adds to the shift. Single arrows move
// one pixel and doubled arrows five.
constexpr Arrow kArrows[] = {{1036, "^", 0, -1},  {1037, "v", 0, 1},  {1038, ">", 1, 0},  {1039, "<", -1, 0},
                             {1050, "^^", 0, -5}, {1053, "vv", 0, 5}, {1054, ">>", 5, 0}, {1055, "<<", -5, 0}};

DialogTemplate shiftTemplate() {
    DialogTemplate t{142, "Stacking of images", {520, 300}, "MS Shell Dlg", 8, {}};
    auto& c = t.controls;
    c.push_back({kDisplay, ControlKind::DrawingArea, dialogRect(7, 7, 506, 206), "", StyleBorder});
    int x = 7;
    // The arrow buttons stand in kArrows order, left to right, 28 dialog units apart.
    for (const Arrow& a : kArrows) {
        c.push_back({a.id, ControlKind::PushButton, dialogRect(x, 218, 24, 14), a.caption, StyleNone});
        x += 28;
    }
    c.push_back({kSearchBrightest, ControlKind::PushButton, dialogRect(7, 238, 120, 14),
                 "automatisch -> max Helligkeit", StyleNone});
    c.push_back({kSearchDifference, ControlKind::PushButton, dialogRect(7, 256, 120, 14),
                 "automatisch -> min Differenz ", StyleNone});
    c.push_back({kRepeatBrightest, ControlKind::PushButton, dialogRect(132, 238, 120, 14),
                 "autorepeat -> min Differenz", StyleNone});
    c.push_back({kRepeatDifference, ControlKind::PushButton, dialogRect(132, 256, 120, 14),
                 "autorepeat  -> max Helligkeit", StyleNone});
    const char* const labels[] = {"Maximum der Differnz", "Maximum der Summe", "X Shift", "Y Shift",
                                  "Summe der Differenzen"};
    const int fields[] = {kMaxDifference, kMaxSum, kShiftX, kShiftY, kDifferenceSum};
    for (int i = 0; i < 5; ++i) {
        // The labels take ids 2000 to 2004. Each edit field sits on the label's row of 16 units,
        // two units higher.
        c.push_back({2000 + i, ControlKind::Static, dialogRect(260, 218 + 16 * i, 90, 10), labels[i], StyleNone});
        c.push_back(
            {fields[i], ControlKind::Edit, dialogRect(352, 216 + 16 * i, 60, 13), "", StyleReadOnly | StyleBorder});
    }
    c.push_back({2010, ControlKind::Static, dialogRect(7, 276, 250, 10),
                 "links Masterbild, rechts neues Bild,  Differenz oben, Summe untern", StyleNone});
    c.push_back({IDOK, ControlKind::PushButton, dialogRect(440, 218, 70, 14), "OK", StyleDefaultButton});
    c.push_back({IDCANCEL, ControlKind::PushButton, dialogRect(440, 236, 70, 14), "Abbrechen", StyleNone});
    c.push_back({kStopSeries, ControlKind::PushButton, dialogRect(440, 254, 70, 14), "Serie abbrechen", StyleNone});
    return t;
}

} // namespace

ShiftDialog::ShiftDialog() : Dialog(shiftTemplate()) {}

// The outcome is reset before the first showValues, so the display opens at zero shift. m_nMode
// stays as the caller set it.
bool ShiftDialog::onInit() {
    m_nDx = m_nDy = 0;
    m_bSkip = m_bStopSeries = 0;
    showValues();
    if (m_nMode != 0) setTimer(kTimer, 200);
    return true;
}

// The timer is killed first so the search runs only once. Mode 1 searches by brightness, and any
// other nonzero mode by smallest difference.
void ShiftDialog::onTimer(int id) {
    if (id != kTimer) return;
    killTimer(kTimer);
    search(m_nMode == 1 ? ShiftSearch::Brightest : ShiftSearch::SmallestDifference);
    host().beep(800, 50);
    endDialog(IDOK);
}

// The search starts from the current shift. When nothing is found, the shift and the pair sum stay
// as they were, but the display is still refreshed.
void ShiftDialog::search(ShiftSearch kind) {
    const ShiftResult r = SearchShift(m_master, m_picture, m_nOriginX, m_nOriginY, m_nDx, m_nDy, kind);
    if (r.found) {
        m_nDx = r.dx;
        m_nDy = r.dy;
        m_nPairSum = r.pairSum;
    }
    showValues();
}

// The window at origin plus shift must stay inside the smaller of the two pictures. With origin
// 20, the shift reaches from -20 (window at column 0) up to width − kAlignWindow − 20. std::max
// keeps the upper bound no lower than the lower one, as std::clamp needs. When the picture is too
// small for the window, the shift is pinned to -origin.
void ShiftDialog::move(int x, int y) {
    const int width = std::min(m_master.width, m_picture.width), height = std::min(m_master.height, m_picture.height);
    m_nDx = std::clamp(m_nDx + x, -m_nOriginX, std::max(width - kAlignWindow - m_nOriginX, -m_nOriginX));
    m_nDy = std::clamp(m_nDy + y, -m_nOriginY, std::max(height - kAlignWindow - m_nOriginY, -m_nOriginY));
    showValues();
}

// The pair sum shown is the one from the last successful search; a move by hand does not recompute
// it.
void ShiftDialog::showValues() {
    ComputeShiftDisplay(m_master, m_picture, m_nOriginX, m_nOriginY, m_nDx, m_nDy, m_nDivisor, m_display);
    setItemText(kShiftX, format("%i", m_nDx));
    setItemText(kShiftY, format("%i", m_nDy));
    setItemText(kMaxSum, format("%lli", static_cast<long long>(m_nPairSum)));
    setItemText(kMaxDifference, format("%i", m_display.maxDifference));
    setItemText(kDifferenceSum, format("%lli", static_cast<long long>(m_display.differenceSum)));
    invalidateItem(kDisplay);
}

// Left the master, right the new picture, each with the window's surroundings; in the middle the window's
// differences, doubled, over its pair sums, two pixels a value.
void ShiftDialog::onPaint(int id, Canvas& canvas) {
    if (id != kDisplay) return;
    const auto grey = [](const std::uint8_t* data, int side) {
        return PixelView{PixelView::Format::Grey8, side, side, side, false, data};
    };
    const int top = 125 + kShiftSurroundStart;
    canvas.stretchImage(
        {41 + kShiftSurroundStart, top, 41 + kShiftSurroundStart + kShiftSurround, top + kShiftSurround},
        grey(m_display.master, kShiftSurround));
    canvas.stretchImage(
        {381 + kShiftSurroundStart, top, 381 + kShiftSurroundStart + kShiftSurround, top + kShiftSurround},
        grey(m_display.picture, kShiftSurround));
    // The differences fill the top band of 2·kAlignWindow rows, and the pair sums fill the band
    // directly below it.
    canvas.stretchImage({170, 0, 170 + 2 * kAlignWindow, 2 * kAlignWindow}, grey(m_display.difference, kAlignWindow));
    canvas.stretchImage({170, 2 * kAlignWindow, 170 + 2 * kAlignWindow, 4 * kAlignWindow},
                        grey(m_display.sums, kAlignWindow));
}

void ShiftDialog::onCommand(int id, ControlEvent event) {
    if (event != ControlEvent::Clicked) return;
    // Arrow clicks are found by table lookup, before the switch.
    for (const Arrow& a : kArrows)
        if (a.id == id) return move(a.x, a.y);
    switch (id) {
        case kSearchBrightest: search(ShiftSearch::Brightest); break;
        case kSearchDifference: search(ShiftSearch::SmallestDifference); break;
        case kRepeatBrightest:
            // This button's caption names the difference, yet it searches by brightness (mode 1).
            m_nMode = 1;
            search(ShiftSearch::Brightest);
            endDialog(IDOK);
            break;
        case kRepeatDifference:
            // The mode stays in the member after the dialog closes, for the caller to read.
            m_nMode = 2;
            search(ShiftSearch::SmallestDifference);
            endDialog(IDOK);
            break;
        case kStopSeries:
            // Yes sets m_bStopSeries and closes with IDCANCEL. No leaves the dialog open and the
            // shift unchanged.
            if (host().messageBox("Sind Sie sicher", "Abbruch der Serie", Buttons::YesNo) == IDYES) {
                m_bStopSeries = 1;
                endDialog(IDCANCEL);
            } else {
                host().messageBox("L\xC3\xB6schen des neuen Bildes veranlassen (funktioniert noch nicht)");
            }
            break;
        default: break;
    }
}

// Only m_bSkip, not m_bStopSeries, tells the caller that this picture is skipped, since both paths
// close with IDCANCEL. No keeps the dialog open.
void ShiftDialog::onCancel() {
    if (host().messageBox("Sind Sie sicher", "Abbruch", Buttons::YesNo) == IDYES) {
        m_bSkip = 1;
        endDialog(IDCANCEL);
    } else {
        host().messageBox("L\xC3\xB6schen des neuen Bildes veranlassen (funktioniert noch nicht)");
    }
}

} // namespace brelmo
