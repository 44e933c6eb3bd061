/*
 * Builds the two star dialogs from templates kept in code. Each constructor hands its template to
 * platform::Dialog, and the control ids below tie each template entry to the value its exchange
 * method moves. SternNummer writes the caller's m_strPrompt into its read-only field in onInit and
 * exchanges the star number and the checkbox. Sternliste exchanges the caller's m_strList text and
 * the export checkbox. The caller sets the prompt or the list before it runs the dialog, and reads
 * the number and checks after it.
 */
#include "brelmo/workspace/star_dialogs.h"

namespace brelmo {

using namespace platform;

namespace {

// These ids link template entries to exchange calls, so an id changed in a template must change in
// exchange too.
constexpr int kNumber = 1087;
constexpr int kPrompt = 1096;
constexpr int kSelected = 1189;
constexpr int kList = 1009;
constexpr int kExport = 1063;

DialogTemplate numberTemplate() {
    return {146,
            "Stern mit Kreuz kennzeichnen",
            {186, 92},
            "MS Shell Dlg",
            8,
            {{kPrompt, ControlKind::MultiLineEdit, dialogRect(7, 7, 120, 34), "", StyleReadOnly},
             {kNumber, ControlKind::Edit, dialogRect(7, 47, 60, 14), "", StyleBorder | StyleAutoHScroll},
             {kSelected, ControlKind::CheckBox, dialogRect(7, 69, 110, 10), "angeklickter Stern", StyleNone},
             {IDOK, ControlKind::PushButton, dialogRect(132, 7, 50, 14), "OK", StyleDefaultButton},
             {IDCANCEL, ControlKind::PushButton, dialogRect(132, 25, 50, 14), "Abbrechen", StyleNone}}};
}

DialogTemplate listTemplate() {
    return {133,
            "List of stars",
            {420, 260},
            "MS Shell Dlg",
            8,
            {{kList, ControlKind::MultiLineEdit, dialogRect(7, 7, 406, 222), "", StyleReadOnly | StyleBorder},
             {kExport, ControlKind::CheckBox, dialogRect(7, 238, 150, 10), "Export in Datei", StyleNone},
             {IDOK, ControlKind::PushButton, dialogRect(300, 236, 50, 14), "OK", StyleDefaultButton},
             {IDCANCEL, ControlKind::PushButton, dialogRect(360, 236, 50, 14), "Abbrechen", StyleNone}}};
}

} // namespace

SternNummer::SternNummer() : Dialog(numberTemplate()) {}

bool SternNummer::onInit() {
    Dialog::onInit();
    // The prompt is a read-only multi-line field, so it is set here as text, not exchanged.
    setItemText(kPrompt, m_strPrompt);
    return true;
}

void SternNummer::exchange(DataExchange& dx) {
    dx.number(kNumber, m_nNumber);
    dx.check(kSelected, m_bSelected);
}

Sternliste::Sternliste() : Dialog(listTemplate()) {}

void Sternliste::exchange(DataExchange& dx) {
    dx.text(kList, m_strList);
    dx.check(kExport, m_bExport);
}

} // namespace brelmo
