// Menus, toolbar, accelerators and string table of brelmo.

#include "brelmo/app/brelmo_app.h"
#include "brelmo/app/command_ids.h"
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
        MenuItem::popup("&File", {item(57600, "&Neu\tStrg+N"),
                                  item(kFileOpenFit, "Open    *.FIT, *.fits  16/32 Bit"),
                                  item(kFileOpenDarkFlat, "Open dark or flat*.FIT"),
                                  item(kFileOpenBmp, "Open  *.BMP"),
                                  item(kFileOpenJpg, "Open  *.JPG"),
                                  MenuItem::line(),
                                  item(kCloseFile, "Close File"),
                                  item(57602, "&Close Serie"),
                                  MenuItem::line(),
                                  item(57603, "S&ave\tStrg+S"),
                                  item(57604, "Save &as..."),
                                  item(kFileSaveAsFit, "Save as FIT"),
                                  MenuItem::line(),
                                  item(kFileSaveIni, "Save *.ini"),
                                  item(kTestPattern, "Testmuster erzeugen"),
                                  MenuItem::line(),
                                  item(57607, "&Drucken...\tStrg+P"),
                                  item(57606, "Drucker&einrichtung..."),
                                  MenuItem::line(),
                                  item(57616, "Letzte Datei"),
                                  MenuItem::line(),
                                  item(57665, "&Beenden")}),
        MenuItem::popup("&Edit",
                        {item(57643, "&Rückgängig\tStrg+Z"), MenuItem::line(), item(57635, "&Ausschneiden\tStrg+X"),
                         item(57634, "&Kopieren\tStrg+C"), item(57637, "E&infügen\tStrg+V"), MenuItem::line(),
                         item(kScreenToJpg, "Screen to jpg")}),
        MenuItem::popup("&View", {item(59392, "&Symbolleiste"), item(59393, "S&tatusleiste"), MenuItem::line(),
                                  item(kRenewPicture, "Renew Picture"), item(kDarker, "darker"),
                                  item(kBrighter, "brighter"), item(kNewBrightness, "new Brightness"),
                                  item(kContrastLower, "Contrast lower"), item(kContrastHigher, "Contrast higher"),
                                  MenuItem::line(), item(kLabelsOn, "Labeling ON"), item(kLabelsOff, "Labeling OFF"),
                                  MenuItem::line(), item(kZoomOut, "ZOOM-"), item(kZoomIn, "ZOOM+")}),
        MenuItem::popup(
            "&Stars", {item(kStarsSearch, "Stars search"), item(kMoreStars, "Mehr Sterne"),
                       item(kFewerStars, "Weniger Sterne"), item(kSearchAndMeasure, "Stars search + measure magnitude"),
                       item(kMeasureMagnitude, "Measurement  magnitude"), MenuItem::line(),
                       item(kRingMaxCorrection, "RingMax-Position berechnen"),
                       item(kMassCentre, "Calculation of mass centre of stars"),
                       item(kShowStarPosition, "Show positions of stars")}),
        MenuItem::popup("&Analysis of image",
                        {item(kStarListRing, "Sternliste  (Ring)"), item(kSaveSummary, "Speichern Zusammenfassung")}),
        MenuItem::popup("&Lightcurve", {item(kResetSelectedStars, "Var + comp stars clicken"),
                                        item(kCaptureLightCurve, "Capture light curce, filename_XXX"),
                                        item(kCaptureLightCurveContinue, "Capture lightcurve, continue")}),
        MenuItem::popup("&Fenster", {item(57648, "Neues &Fenster"), item(57650, "Über&lappend"),
                                     item(57651, "&Nebeneinander"), item(57649, "&Symbole anordnen")}),
        MenuItem::popup("&?", {item(kHelpOverview, "Brelmo Hilfe"), item(57664, "Inf&o über Brelmo...")}),
    };
}

}  // namespace

platform::Resources BrelmoResources() {
    using namespace platform;
    Resources r;
    r.menus[128] = menuWithoutWindow();
    r.menus[129] = pictureMenu();

    r.toolbars[128] = {57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 0, 57664, 0,
                       kZoomIn, kZoomOut, 0,
                       kContrastHigher, kContrastLower, 0,
                       kDarker, 0,
                       kBrighter, 0,
                       kRenewPicture, 0,
                       kLabelsOn, kLabelsOff, kFileOpenFitList, 0,
                       kMakeMasterPicture, kClickSelStars, kStartPhotometry, kContinueSeries, kFewerStarsButton,
                       kMoreStarsButton, 0,
                       kToggleSelLabels};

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
        {57601, "Öffnen"},          {57603, "Speichern"},              {57635, "Ausschn."},
        {57634, "Kopieren"},        {57637, "Einfügen"},               {57607, "Drucken"},
        {57664, "Info"},            {kZoomIn, "Zoom +"},               {kZoomOut, "Zoom -"},
        {kContrastHigher, "Kontrast +"}, {kContrastLower, "Kontrast -"}, {kDarker, "Dunkler"},
        {kBrighter, "Heller"},      {kRenewPicture, "Zeichnen"},       {kLabelsOn, "Marken ein"},
        {kLabelsOff, "Marken aus"}, {kFileOpenFitList, "Dark/Flat"},   {kMakeMasterPicture, "Master"},
        {kClickSelStars, "Var+Vergl"}, {kStartPhotometry, "Fotometrie"}, {kContinueSeries, "Weiter"},
        {kFewerStarsButton, "Sterne -"}, {kMoreStarsButton, "Sterne +"}, {kToggleSelLabels, "Namen"},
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
        {kZoomIn, "Bild vergrößern\nZoom +"},
        {kZoomOut, "Bild verkleinern\nZoom -"},
        {kContrastHigher, "Kontrast erhöhen\nKontrast +"},
        {kContrastLower, "Kontrast verringern\nKontrast -"},
        {kDarker, "Bild dunkler\nDunkler"},
        {kBrighter, "Bild heller\nHeller"},
        {kRenewPicture, "Bild neu zeichnen\nNeu zeichnen"},
        {kLabelsOn, "Markierungen anzeigen\nMarkierungen ein"},
        {kLabelsOff, "Markierungen ausblenden\nMarkierungen aus"},
        {kFileOpenFitList, "Dark oder Flat Datei laden\nDark oder Flat Datei laden"},
        {kMakeMasterPicture, "Dieses Bild wird Masterbild\nDieses Bild wird Masterbild"},
        {kClickSelStars, "Var + Vergl clicken\nVar + Vergl clicken"},
        {kStartPhotometry, "Öffnet Settings und beginnt Fotometrie\nÖffnet Settings und beginnt Fotometrie"},
        {kContinueSeries, "Setzt nach BREAK Serie fort\nSetzt nach BREAK Serie fort"},
        {kFewerStarsButton, "Weniger Sterne\nWeniger Sterne"},
        {kMoreStarsButton, "Mehr Sterne\nMehr Sterne"},
        {kToggleSelLabels, "Bezeichnung löschen\nBezeichnung löschen"},
    };
    return r;
}

}  // namespace brelmo
