// Menus, toolbar, accelerators and string table of brelmo.

#include "brelmo/app/brelmo_app.h"
#include "platform/keys.h"

namespace brelmo {

using platform::MenuItem;

namespace {

MenuItem item(int id, const char* text) { return MenuItem::command(id, text); }

std::vector<MenuItem> menuWithoutWindow() {
    return {
        MenuItem::popup("&Datei", {item(57600, "&Neu\tStrg+N"), item(57601, "Ö&ffnen...\tStrg+O"), MenuItem::line(),
                                   item(57606, "Drucker&einrichtung..."), MenuItem::line(),
                                   item(57616, "Letzte Datei"), MenuItem::line(), item(57665, "&Beenden")}),
        MenuItem::popup("&Ansicht", {item(59392, "&Symbolleiste"), item(59393, "S&tatusleiste")}),
        MenuItem::popup("&?", {item(57664, "Inf&o über Brelmo...")}),
    };
}

// The command menu of a picture window; further items arrive with the work that handles them.
std::vector<MenuItem> pictureMenu() {
    return {
        MenuItem::popup("&File",
                        {item(57600, "&Neu\tStrg+N"), item(32856, "Open    *.FIT, *.fits  16/32 Bit"),
                         item(32876, "Open dark or flat*.FIT"), item(32771, "Open  *.BMP"),
                         item(32805, "Open  *.JPG"), MenuItem::line(), item(32807, "Close File"),
                         item(57602, "&Close Serie"), MenuItem::line(), item(57603, "S&ave\tStrg+S"),
                         item(57604, "Save &as..."), item(32857, "Save as FIT"), MenuItem::line(),
                         item(32795, "Save *.ini"), item(32834, "Testmuster erzeugen"), MenuItem::line(),
                         item(57607, "&Drucken...\tStrg+P"), item(57606, "Drucker&einrichtung..."),
                         MenuItem::line(), item(57616, "Letzte Datei"), MenuItem::line(),
                         item(57665, "&Beenden")}),
        MenuItem::popup("&Edit", {item(57643, "&Rückgängig\tStrg+Z"), MenuItem::line(),
                                  item(57635, "&Ausschneiden\tStrg+X"), item(57634, "&Kopieren\tStrg+C"),
                                  item(57637, "E&infügen\tStrg+V"), MenuItem::line(),
                                  item(32908, "Screen to jpg")}),
        MenuItem::popup("&View",
                        {item(59392, "&Symbolleiste"), item(59393, "S&tatusleiste"), MenuItem::line(),
                         item(32777, "Renew Picture"), item(32781, "darker"), item(32780, "brighter"),
                         item(32880, "new Brightness"), item(32830, "Contrast lower"),
                         item(32829, "Contrast higher"), MenuItem::line(), item(32799, "Labeling ON"),
                         item(32800, "Labeling OFF"), MenuItem::line(), item(32772, "ZOOM-"), item(32774, "ZOOM+")}),
        MenuItem::popup("&Stars", {item(32779, "Stars search"), item(32899, "Mehr Sterne"), item(32900, "Weniger Sterne"),
                                   item(32804, "Stars search + measure magnitude"),
                                   item(32787, "Measurement  magnitude"), MenuItem::line(),
                                   item(32854, "RingMax-Position berechnen"),
                                   item(32839, "Calculation of mass centre of stars"),
                                   item(32836, "Show positions of stars")}),
        MenuItem::popup("&Analysis of image",
                        {item(32786, "Sternliste  (Ring)"), item(32812, "Speichern Zusammenfassung")}),
        MenuItem::popup("&Lightcurve", {item(32877, "Var + comp stars clicken"),
                                        item(32878, "Capture light curce, filename_XXX"),
                                        item(32879, "Capture lightcurve, continue")}),
        MenuItem::popup("&Fenster", {item(57648, "Neues &Fenster"), item(57650, "Über&lappend"),
                                     item(57651, "&Nebeneinander"), item(57649, "&Symbole anordnen")}),
        MenuItem::popup("&?", {item(32785, "Brelmo Hilfe"), item(57664, "Inf&o über Brelmo...")}),
    };
}

}  // namespace

platform::Resources BrelmoResources() {
    using namespace platform;
    Resources r;
    r.menus[128] = menuWithoutWindow();
    r.menus[129] = pictureMenu();

    r.toolbars[128] = {57601, 57603, 0,     57635, 57634, 57637, 0,     57607, 0,     57664, 0,     32774,
                       32772, 0,     32829, 32830, 0,     32781, 0,     32780, 0,     32777, 0,     32799,
                       32800, 32872, 0,     32883, 32861, 32862, 32869, 32901, 32902, 0,     32909};

    r.accelerators[128] = {
        {'N', ModControl, 57600},   {'O', ModControl, 57601},     {'S', ModControl, 57603},
        {'P', ModControl, 57607},   {'Z', ModControl, 57643},     {VK_BACK, ModAlt, 57643},
        {'X', ModControl, 57635},   {VK_DELETE, ModShift, 57635}, {'C', ModControl, 57634},
        {VK_INSERT, ModControl, 57634}, {'V', ModControl, 57637}, {VK_INSERT, ModShift, 57637},
        {VK_F6, ModNone, 57680},    {VK_F6, ModShift, 57681},
    };

    // The toolbar has no pictures here: each button shows a short label, and its string gives the status
    // text and, after a line feed, the tooltip.
    r.buttonLabels = {
        {57601, "Öffnen"},      {57603, "Speichern"},  {57635, "Ausschn."},   {57634, "Kopieren"},
        {57637, "Einfügen"},    {57607, "Drucken"},    {57664, "Info"},       {32774, "Zoom +"},
        {32772, "Zoom -"},      {32829, "Kontrast +"}, {32830, "Kontrast -"}, {32781, "Dunkler"},
        {32780, "Heller"},      {32777, "Zeichnen"},        {32799, "Marken ein"}, {32800, "Marken aus"},
        {32872, "Dark/Flat"},   {32883, "Master"},     {32861, "Var+Vergl"},  {32862, "Fotometrie"},
        {32869, "Weiter"},      {32901, "Sterne -"},   {32902, "Sterne +"},   {32909, "Namen"},
    };

    r.strings = {
        {128, "Brelmo 13.04 (7/2025)"},
        {129, "\nBrelmo 13\nBrelmo\n\n\nBrelmo.Document\nBrelmo Document"},
        {AFX_IDS_APP_TITLE, "Brelmo"},
        {AFX_IDS_IDLEMESSAGE, "Bereit"},
        {57601, "Öffnet ein Dokument\nÖffnen"},
        {57603, "Speichert das Bild als BMP\nSpeichern"},
        {57635, "Ausschneiden\nAusschneiden"},
        {57634, "Kopieren\nKopieren"},
        {57637, "Einfügen\nEinfügen"},
        {57607, "Drucken\nDrucken"},
        {57664, "Zeigt Programminformationen an\nInfo"},
        {32774, "Bild vergrößern\nZoom +"},
        {32772, "Bild verkleinern\nZoom -"},
        {32829, "Kontrast erhöhen\nKontrast +"},
        {32830, "Kontrast verringern\nKontrast -"},
        {32781, "Bild dunkler\nDunkler"},
        {32780, "Bild heller\nHeller"},
        {32777, "Bild neu zeichnen\nNeu zeichnen"},
        {32799, "Markierungen anzeigen\nMarkierungen ein"},
        {32800, "Markierungen ausblenden\nMarkierungen aus"},
        {32872, "Dark oder Flat Datei laden\nDark oder Flat Datei laden"},
        {32883, "Dieses Bild wird Masterbild\nDieses Bild wird Masterbild"},
        {32861, "Var + Vergl clicken\nVar + Vergl clicken"},
        {32862, "Öffnet Settings und beginnt Fotometrie\nÖffnet Settings und beginnt Fotometrie"},
        {32869, "Setzt nach BREAK Serie fort\nSetzt nach BREAK Serie fort"},
        {32901, "Weniger Sterne\nWeniger Sterne"},
        {32902, "Mehr Sterne\nMehr Sterne"},
        {32909, "Bezeichnung löschen\nBezeichnung löschen"},
    };
    return r;
}

}  // namespace brelmo
