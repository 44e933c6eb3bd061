/*
 * Describes the layouts of two modal dialogs, a divisor entry and a read-only text list with an
 * export check box, and connects their controls to member fields. Each constructor passes its
 * template to the Dialog base. Each exchange method pairs a control id from that template with the
 * field that holds its value.
 */
#include "brelmo/workspace/processing_dialogs.h"

namespace brelmo {

using namespace platform;

namespace {

// These ids tie each template entry to the field its exchange method binds, so a changed id must
// change in both places.
constexpr int kValue = 1116;
constexpr int kList = 1024;
constexpr int kExport = 1063;

// Labels take id -1 because no field reads them. The range label shows the same bounds the
// exchange enforces.
DialogTemplate divisionTemplate() {
    return {152,
            "Division",
            {186, 62},
            "MS Shell Dlg",
            8,
            {{-1, ControlKind::Static, dialogRect(7, 9, 110, 8), "Alle Pixel teilen durch X =", StyleNone},
             {kValue, ControlKind::Edit, dialogRect(7, 21, 80, 14), "", StyleBorder | StyleAutoHScroll},
             {-1, ControlKind::Static, dialogRect(7, 41, 120, 8), "(0.001 ... 10000)", StyleNone},
             {IDOK, ControlKind::PushButton, dialogRect(129, 7, 50, 14), "OK", StyleDefaultButton},
             {IDCANCEL, ControlKind::PushButton, dialogRect(129, 25, 50, 14), "Abbrechen", StyleNone}}};
}

DialogTemplate starListTemplate() {
    return {137,
            "Starlist of the current picture",
            {414, 240},
            "MS Shell Dlg",
            8,
            // Wide enough for the star list's eight tab-separated columns; longer lines scroll.
            {{kList, ControlKind::MultiLineEdit, dialogRect(7, 7, 400, 204), "",
              StyleReadOnly | StyleBorder | StyleAutoHScroll},
             {kExport, ControlKind::CheckBox, dialogRect(7, 220, 120, 10), "Export in Datei", StyleNone},
             {IDOK, ControlKind::PushButton, dialogRect(296, 218, 50, 14), "OK", StyleDefaultButton},
             {IDCANCEL, ControlKind::PushButton, dialogRect(357, 218, 50, 14), "Abbrechen", StyleNone}}};
}

} // namespace

inputW::inputW() : Dialog(divisionTemplate()) {}

// The bounds match the label "(0.001 ... 10000)", and the field's default of 1 lies inside them.
void inputW::exchange(DataExchange& dx) { dx.number(kValue, m_fValue, 0.001f, 10000.0f); }

SListeMin::SListeMin() : Dialog(starListTemplate()) {}

void SListeMin::exchange(DataExchange& dx) {
    dx.text(kList, m_strList);
    dx.check(kExport, m_bExport);
}

} // namespace brelmo
