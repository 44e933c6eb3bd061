/*
 * Builds the layouts of two modal input dialogs and their behaviour. ASAS_Dlg writes the caller's
 * title and prompt into the window and exchanges only the typed value. ValueDlg shows each check
 * box only when it has a caption and sets box 1100 from m_nCheck1Init. Each change of the value
 * re-runs the short-value test on box 1101 and marks the dialog as edited. OK or Cancel records
 * m_nResult.
 */
#include "orvane/workspace/input_dialogs.h"

#include <algorithm>

namespace orvane {

using namespace platform;

namespace {

// Control ids that the templates and the exchange methods share; a changed id must change in both
// places.
constexpr int kAsasPrompt = 1079;
constexpr int kAsasValue = 1080;

constexpr int kValue = 1085;
constexpr int kPrompt1 = 1089;
constexpr int kPrompt2 = 1092;
constexpr int kCheck1 = 1100;
constexpr int kCheck2 = 1101;

DialogTemplate asasTemplate() {
    return {135,
            "Dialog",
            {283, 62},
            "MS Sans Serif",
            8,
            {{kAsasPrompt, ControlKind::MultiLineEdit, dialogRect(7, 7, 111, 48), "", StyleReadOnly | StyleBorder},
             {kAsasValue, ControlKind::Edit, dialogRect(122, 7, 154, 15), "", StyleAutoHScroll | StyleBorder},
             {IDOK, ControlKind::PushButton, dialogRect(226, 27, 50, 14), "OK", StyleDefaultButton},
             {IDCANCEL, ControlKind::PushButton, dialogRect(226, 41, 50, 14), "Abbrechen", StyleNone}}};
}

DialogTemplate valueTemplate() {
    return {144,
            "Value Input",
            {275, 111},
            "MS Shell Dlg",
            8,
            {{kValue, ControlKind::Edit, dialogRect(211, 57, 57, 14), "", StyleAutoHScroll | StyleBorder},
             {kPrompt1, ControlKind::MultiLineEdit, dialogRect(7, 4, 261, 48), "", StyleDisabled},
             {kPrompt2, ControlKind::MultiLineEdit, dialogRect(7, 57, 143, 24), "", StyleDisabled},
             {kCheck1, ControlKind::CheckBox, dialogRect(8, 86, 121, 10), "", StyleHidden},
             {kCheck2, ControlKind::CheckBox, dialogRect(8, 98, 121, 10), "", StyleHidden},
             {IDOK, ControlKind::PushButton, dialogRect(233, 74, 35, 14), "OK", StyleDefaultButton},
             {IDCANCEL, ControlKind::PushButton, dialogRect(227, 96, 41, 14), "Abbrechen", StyleNone}}};
}

} // namespace

// ---- ASAS_Dlg ----

ASAS_Dlg::ASAS_Dlg() : Dialog(asasTemplate()) {}

bool ASAS_Dlg::onInit() {
    Dialog::onInit();
    setWindowText(m_strTitle);
    setItemText(kAsasPrompt, m_strPrompt);
    return true;
}

void ASAS_Dlg::exchange(DataExchange& dx) { dx.text(kAsasValue, m_strValue); }

// ---- ValueDlg ----

ValueDlg::ValueDlg() : Dialog(valueTemplate()) {}

bool ValueDlg::onInit() {
    Dialog::onInit();
    // Both boxes are StyleHidden in the template, so an empty caption leaves the box hidden.
    if (!m_strCheck1Caption.empty()) {
        setItemText(kCheck1, m_strCheck1Caption);
        showItem(kCheck1, true);
    }
    if (!m_strCheck2Caption.empty()) {
        setItemText(kCheck2, m_strCheck2Caption);
        showItem(kCheck2, true);
    }
    if (!m_strTitle.empty()) setWindowText(m_strTitle);
    setChecked(kCheck1, m_nCheck1Init);
    // Cleared after setup so that onOk can tell whether any change of the value arrived since the
    // dialog opened.
    m_bEdited = 0;
    return true;
}

void ValueDlg::exchange(DataExchange& dx) {
    dx.text(kValue, m_strValue);
    dx.text(kPrompt1, m_strPrompt1);
    dx.text(kPrompt2, m_strPrompt2);
    dx.check(kCheck1, m_bCheck1);
    dx.check(kCheck2, m_bCheck2);
}

void ValueDlg::onCommand(int id, ControlEvent event) {
    if (id == kValue && event == ControlEvent::Changed) OnValueChanged();
}

// A value of fewer than three characters, blanks not counted, checks box 1101.
void ValueDlg::OnValueChanged() {
    // Reads the edit text into m_strValue first; otherwise the test would measure the text from
    // before the change.
    updateData(true);
    std::string compact = m_strValue;
    std::erase(compact, ' ');
    // For example, "a b" becomes "ab", whose size 2 checks the box, while "abc" clears it.
    setChecked(kCheck2, compact.size() < 3 ? 1 : 0);
    m_bEdited = 1;
}

void ValueDlg::onOk() {
    // An untouched value is tested once here; a second OK passes because the test set m_bEdited.
    if (m_bEdited == 0 && !isChecked(kCheck2)) {
        OnValueChanged();
        if (isChecked(kCheck2)) return; // OK must be pressed again
    }
    m_nResult = 1;
    Dialog::onOk();
}

void ValueDlg::onCancel() {
    m_nResult = 0;
    Dialog::onCancel();
}

} // namespace orvane
