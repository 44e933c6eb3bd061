// The about box, with two buttons that open help texts.

#include "orvane/app/period_app.h"
#include "orvane/workspace/period_view.h"

namespace orvane {

using namespace platform;

namespace {

// Shown as one static text in the 310 by 80 dialog-unit box at (10, 88) in aboutTemplate. Each
// newline starts a new row, so any added row must still fit that box.
constexpr const char* kKeySummary =
    "F1 Hilfe-Modus,  F Fourier,  C Fourier continue,  P Periodensuche,  1..5 Suchbereich + Periodensuche\n"
    "A Ausschnitt (Lichtkurve) / Zyklen (Faltung),  Esc zurück,  I Linie / Punktinfo,  J Uhrzeit,  R renew\n"
    "L LiKu2-Report,  M MiniMax + BAV-Report,  S Fehlerbereich,  U / Z Pier-Flip,  T FileName >> Clipboard\n"
    "V nächster Vergleichsstern,  W SWASP-Punkte zurück,  + Zeilenfilter AAVSO,  Space Stop,  Strg+2 Mittelwert\n"
    "Shift+S Settings,  Shift+D Zeitdifferenz messen,  Shift+G GCVS/VSX,  Shift+L / Shift+M mit Anzeige\n"
    "Rechte Maustaste: Punkt aus/ein,  Linke Maustaste: Extremum, Ausschnitt, Messung";

// Dialog 100, 330 by 200 dialog units. Controls with id -1 are labels that onCommand ignores. 1087
// and 1088 are the two help buttons that onCommand answers. IDOK is the default button.
DialogTemplate aboutTemplate() {
    return {100,
            "Info about Orvane",
            {330, 200},
            "MS Shell Dlg",
            8,
            {{-1, ControlKind::Static, dialogRect(10, 10, 200, 10), "Orvane, Version 2.2", StyleNone},
             {1087, ControlKind::PushButton, dialogRect(220, 8, 100, 14), "Hilfe zu  Zeitangaben", StyleNone},
             {1088, ControlKind::PushButton, dialogRect(220, 26, 100, 14), "Hilfe zur Faltung", StyleNone},
             {-1, ControlKind::Static, dialogRect(10, 28, 200, 10), "This programm creates: ", StyleNone},
             {-1, ControlKind::Static, dialogRect(20, 40, 190, 30),
              "- light curves, convolution of light curves\n- O - C - diagrams,\n- screen-shots and repots", StyleNone},
             {-1, ControlKind::Static, dialogRect(10, 76, 200, 10), "Information to key and mouse-click:", StyleNone},
             {-1, ControlKind::Static, dialogRect(10, 88, 310, 80), kKeySummary, StyleNone},
             {IDOK, ControlKind::PushButton, dialogRect(270, 178, 50, 14), "OK", StyleDefaultButton}}};
}

} // namespace

CAboutDlg::CAboutDlg() : Dialog(aboutTemplate()) {}

// Only clicks count. Each of the two help button ids opens its RTF file through OpenHelpInWordpad
// with the dialog's host, and any other id does nothing here.
void CAboutDlg::onCommand(int id, ControlEvent event) {
    if (event != ControlEvent::Clicked) return;
    if (id == 1087) OpenHelpInWordpad(host(), "Hilfe_Zeit.rtf");
    if (id == 1088) OpenHelpInWordpad(host(), "Hilfe_Faltung.rtf");
}

} // namespace orvane
