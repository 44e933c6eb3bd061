// Menus, toolbar, accelerators and string table of brelmo.

#include "brelmo/app/brelmo_app.h"
#include "brelmo/app/command_ids.h"
#include "platform/keys.h"

namespace brelmo {

using platform::MenuItem;

namespace {

// Shorthand for a plain command entry. Text after a tab, such as Strg+N, is only shown as a hint.
// The keys themselves are bound by the accelerator table that BrelmoResources fills, so the hints
// and that table must be kept in step by hand.
MenuItem item(int id, const char* text) { return MenuItem::command(id, text); }

// Menu 128 is the main frame's menu while no picture window is open, since initInstance creates
// the main frame with id 128. It offers only new, open, printer setup, the recent files, exit, the
// toolbar and status bar toggles, and the about box. The about box is reached through the command
// that the CBrelmoApp constructor registers for ID_APP_ABOUT.
std::vector<MenuItem> menuWithoutWindow() {
    return {
        MenuItem::popup("&Datei", {item(platform::ID_FILE_NEW, "&Neu\tStrg+N"),
                                   item(platform::ID_FILE_OPEN, "Ö&ffnen...\tStrg+O"), MenuItem::line(),
                                   item(platform::ID_FILE_PRINT_SETUP, "Drucker&einrichtung..."), MenuItem::line(),
                                   item(platform::ID_FILE_MRU_FILE1, "Letzte Datei"), MenuItem::line(),
                                   item(platform::ID_APP_EXIT, "&Beenden")}),
        MenuItem::popup("&Ansicht", {item(platform::ID_VIEW_TOOLBAR, "&Symbolleiste"),
                                     item(platform::ID_VIEW_STATUS_BAR, "S&tatusleiste")}),
        MenuItem::popup("&?", {item(platform::ID_APP_ABOUT, "Inf&o über Brelmo...")}),
    };
}

// The command menu of a picture window; further items arrive with the work that handles them.
std::vector<MenuItem> pictureMenu() {
    // Menu 129 is tied to picture windows through the document template with id 129 in
    // initInstance. Its items are enabled by the picture window's handlers and the table in
    // command_rules: zoom needs a loaded picture, magnitude measurement a finished star search,
    // and the mass-centre and position items are always off. The star-count items here use
    // kMoreStars and kFewerStars, while the toolbar uses the separate ids kMoreStarsButton and
    // kFewerStarsButton. A handler must therefore be bound to each id it should serve.
    return {
        MenuItem::popup("&File", {item(platform::ID_FILE_NEW, "&Neu\tStrg+N"),
                                  item(kFileOpenFit, "Open    *.FIT, *.fits  16/32 Bit"),
                                  item(kFileOpenDarkFlat, "Open dark or flat*.FIT"),
                                  item(kFileOpenBmp, "Open  *.BMP"),
                                  item(kFileOpenJpg, "Open  *.JPG"),
                                  item(kFileOpenRaw, "Open    *.RAW, *.CR2, ..."),
                                  item(kFileOpenRawNegative, "Open    *.RAW, *.CR2, .. Negativ"),
                                  item(kFileOpenPgm, "Open      *.pgm"),
                                  item(kFileClearPgm, "Clear      *.pgm"),
                                  MenuItem::line(),
                                  item(kCloseFile, "Close File"),
                                  item(platform::ID_FILE_CLOSE, "&Close Serie"),
                                  MenuItem::line(),
                                  item(platform::ID_FILE_SAVE, "S&ave\tStrg+S"),
                                  item(platform::ID_FILE_SAVE_AS, "Save &as..."),
                                  item(kFileSaveAsFit, "Save as FIT"),
                                  MenuItem::line(),
                                  item(kFileSaveIni, "Save *.ini"),
                                  item(kFileSettings, "Settings"),
                                  item(kTestPattern, "Testmuster erzeugen"),
                                  item(kReadCatalogue, "Katalogdaten lesen"),
                                  item(kOpenPictureData, "Open Picture Data"),
                                  item(kSavePictureData, "Save Picture Data"),
                                  MenuItem::line(),
                                  item(platform::ID_FILE_PRINT, "&Drucken...\tStrg+P"),
                                  item(platform::ID_FILE_PRINT_SETUP, "Drucker&einrichtung..."),
                                  MenuItem::line(),
                                  item(platform::ID_FILE_MRU_FILE1, "Letzte Datei"),
                                  MenuItem::line(),
                                  item(platform::ID_APP_EXIT, "&Beenden")}),
        MenuItem::popup("&Edit", {item(platform::ID_EDIT_UNDO, "&Rückgängig\tStrg+Z"), MenuItem::line(),
                                  item(platform::ID_EDIT_CUT, "&Ausschneiden\tStrg+X"),
                                  item(platform::ID_EDIT_COPY, "&Kopieren\tStrg+C"),
                                  item(platform::ID_EDIT_PASTE, "E&infügen\tStrg+V"), MenuItem::line(),
                                  item(kScreenToJpg, "Screen to jpg")}),
        MenuItem::popup("&View",
                        {item(platform::ID_VIEW_TOOLBAR, "&Symbolleiste"),
                         item(platform::ID_VIEW_STATUS_BAR, "S&tatusleiste"), MenuItem::line(),
                         item(kRenewPicture, "Renew Picture"), item(kDarker, "darker"), item(kBrighter, "brighter"),
                         item(kNewBrightness, "new Brightness"), item(kContrastLower, "Contrast lower"),
                         item(kContrastHigher, "Contrast higher"), MenuItem::line(), item(kLabelsOn, "Labeling ON"),
                         item(kLabelsOff, "Labeling OFF"), MenuItem::line(), item(kZoomOut, "ZOOM-"),
                         item(kZoomIn, "ZOOM+"), MenuItem::line(), item(kInvertColour, "Invert"),
                         item(kBackgroundView, "Background view"), item(kProfile, "Profile")}),
        MenuItem::popup(
            "&Stars",
            {item(kStarsSearch, "Stars search"), item(kMoreStars, "Mehr Sterne"), item(kFewerStars, "Weniger Sterne"),
             item(kSearchAndMeasure, "Stars search + measure magnitude"),
             item(kMeasureMagnitude, "Measurement  magnitude"), MenuItem::line(),
             item(kRingMaxCorrection, "RingMax-Position berechnen"),
             item(kMassCentre, "Calculation of mass centre of stars"),
             item(kShowStarPosition, "Show positions of stars"), MenuItem::line(),
             item(kClearPositions, "Clear all positions-comp stars"), item(kCalculatePosition, "Caluculation position"),
             MenuItem::line(), item(kDefineActiveArea, "Define active area"), item(kStarsSettings, "Settings (ini)")}),
        MenuItem::popup("&Analysis of image",
                        {item(kStatisticDialog, "Statistic of pixel-brightness (grafic)"),
                         item(kListStars, "List of Stars in actual Picture"), item(kStarListRing, "Sternliste  (Ring)"),
                         item(kSaveSummary, "Speichern Zusammenfassung"), MenuItem::line(),
                         item(kDistanceMeasurement, "Distance measurement  2 x L-Click"),
                         item(kImageStatistics, "Image statistics")}),
        MenuItem::popup("Addition (Stacking)", {item(kSetStackMaster, "This image = Master for stacking"),
                                                item(kStackSeries, "Stacking of a series of images"),
                                                item(kWriteAddList, "Output file list")}),
        MenuItem::popup("ImageProcessing",
                        {item(kInvertGrey, "Invert (B/W only)"), item(kSmooth, "Flatten"),
                         item(kGreyImage, "Gray image  R=B=G"), item(kHighPass, "High pass"),
                         item(kSubtractDark, "Ausgleich (Dunkelwert)"), item(kDivide, "Divid all pixel by X "),
                         MenuItem::line(), item(kProcessHotPix500, "HotPix  +500"),
                         item(kHotPix100, "HotPix  +100 !!!"), item(kNormaliseBrightness, "Normalisation brightness"),
                         MenuItem::line(), item(kPsfFind, "PSF find out"), item(kSharpen, "Sharpen"),
                         item(kPsfFilterStar, "Sternfilter Bildstern"), MenuItem::line(),
                         item(kStandardProcessing, "Standard processing"), item(kCreateNewImage, "Ceate new image")}),
        MenuItem::popup("Darkfied && Flatfield",
                        {item(kDarkFlatStatus, "Status Dark & Flat"), item(kClearDarks, "Clear Darkfields"),
                         item(kClearFlats, "Clear Flatfields")}),
        MenuItem::popup("&Lightcurve", {item(kResetSelectedStars, "Var + comp stars clicken"),
                                        item(kCaptureLightCurve, "Capture light curce, filename_XXX"),
                                        item(kCaptureLightCurveContinue, "Capture lightcurve, continue")}),
        MenuItem::popup("&Fenster", {item(platform::ID_WINDOW_NEW, "Neues &Fenster"),
                                     item(platform::ID_WINDOW_CASCADE, "Über&lappend"),
                                     item(platform::ID_WINDOW_TILE_HORZ, "&Nebeneinander"),
                                     item(platform::ID_WINDOW_ARRANGE, "&Symbole anordnen")}),
        MenuItem::popup("&?",
                        {item(kHelpOverview, "Brelmo Hilfe"), item(platform::ID_APP_ABOUT, "Inf&o über Brelmo...")}),
    };
}

} // namespace

// Builds all of brelmo's resources as one value. The CBrelmoApp constructor installs it through
// resources() as the first step of its body and reads the application title from it at once, so
// every table must be complete here. Ids pair up across tables: 128 is the main frame's menu,
// toolbar, accelerator table and string, and 129 is the picture window's menu and document string.
platform::Resources BrelmoResources() {
    using namespace platform;
    Resources r;
    r.menus[128] = menuWithoutWindow();
    r.menus[129] = pictureMenu();

    // Toolbar 128, set by CMainFrame::onCreate, where a 0 entry is a separator between button
    // groups. Each of the 24 buttons has a label in buttonLabels and a status string below, so a
    // new button needs both. Several ids appear only here and in no menu: kFileOpenFitList,
    // kMakeMasterPicture, kClickSelStars, kStartPhotometry, kContinueSeries, the two star-count
    // button ids and kToggleSelLabels.
    r.toolbars[128] = {platform::ID_FILE_OPEN,
                       platform::ID_FILE_SAVE,
                       0,
                       platform::ID_EDIT_CUT,
                       platform::ID_EDIT_COPY,
                       platform::ID_EDIT_PASTE,
                       0,
                       platform::ID_FILE_PRINT,
                       0,
                       platform::ID_APP_ABOUT,
                       0,
                       kZoomIn,
                       kZoomOut,
                       0,
                       kContrastHigher,
                       kContrastLower,
                       0,
                       kDarker,
                       0,
                       kBrighter,
                       0,
                       kRenewPicture,
                       0,
                       kLabelsOn,
                       kLabelsOff,
                       kFileOpenFitList,
                       0,
                       kMakeMasterPicture,
                       kClickSelStars,
                       kStartPhotometry,
                       kContinueSeries,
                       kFewerStarsButton,
                       kMoreStarsButton,
                       0,
                       kToggleSelLabels};

    // Accelerator table 128, installed by setAcceleratorTable in initInstance. Letter keys are
    // written as upper-case characters with their modifier. Undo, cut, copy and paste each have
    // two bindings: the Ctrl letter and, in turn, Alt+Backspace, Shift+Delete, Ctrl+Insert and
    // Shift+Insert. F6 and Shift+F6 step to the next and previous pane. The Strg hints in the
    // menus match the Ctrl letters here.
    r.accelerators[128] = {
        {'N', ModControl, platform::ID_FILE_NEW},   {'O', ModControl, platform::ID_FILE_OPEN},
        {'S', ModControl, platform::ID_FILE_SAVE},  {'P', ModControl, platform::ID_FILE_PRINT},
        {'Z', ModControl, platform::ID_EDIT_UNDO},  {VK_BACK, ModAlt, platform::ID_EDIT_UNDO},
        {'X', ModControl, platform::ID_EDIT_CUT},   {VK_DELETE, ModShift, platform::ID_EDIT_CUT},
        {'C', ModControl, platform::ID_EDIT_COPY},  {VK_INSERT, ModControl, platform::ID_EDIT_COPY},
        {'V', ModControl, platform::ID_EDIT_PASTE}, {VK_INSERT, ModShift, platform::ID_EDIT_PASTE},
        {VK_F6, ModNone, platform::ID_NEXT_PANE},   {VK_F6, ModShift, platform::ID_PREV_PANE},
    };

    // The toolbar has no pictures here: each button shows a short label, and its string gives the status
    // text and, after a line feed, the tooltip.
    r.buttonLabels = {
        {platform::ID_FILE_OPEN, "Öffnen"},
        {platform::ID_FILE_SAVE, "Speichern"},
        {platform::ID_EDIT_CUT, "Ausschn."},
        {platform::ID_EDIT_COPY, "Kopieren"},
        {platform::ID_EDIT_PASTE, "Einfügen"},
        {platform::ID_FILE_PRINT, "Drucken"},
        {platform::ID_APP_ABOUT, "Info"},
        {kZoomIn, "Zoom +"},
        {kZoomOut, "Zoom -"},
        {kContrastHigher, "Kontrast +"},
        {kContrastLower, "Kontrast -"},
        {kDarker, "Dunkler"},
        {kBrighter, "Heller"},
        {kRenewPicture, "Zeichnen"},
        {kLabelsOn, "Marken ein"},
        {kLabelsOff, "Marken aus"},
        {kFileOpenFitList, "Dark/Flat"},
        {kMakeMasterPicture, "Master"},
        {kClickSelStars, "Var+Vergl"},
        {kStartPhotometry, "Fotometrie"},
        {kContinueSeries, "Weiter"},
        {kFewerStarsButton, "Sterne -"},
        {kMoreStarsButton, "Sterne +"},
        {kToggleSelLabels, "Namen"},
    };

    // String table. Entry 129 is handed to addDocTemplate as the picture document's description,
    // with its fields split by line feeds. AFX_IDS_APP_TITLE becomes the application title in the
    // CBrelmoApp constructor. The toolbar entries follow the status-text and tooltip layout
    // described above, and several of them, among them the last eight, repeat the same text in
    // both parts.
    r.strings = {
        {128, "Brelmo 13.04 (7/2025)"},
        {129, "\nBrelmo 13\nBrelmo\n\n\nBrelmo.Document\nBrelmo Document"},
        {AFX_IDS_APP_TITLE, "Brelmo"},
        {AFX_IDS_IDLEMESSAGE, "Bereit"},
        {platform::ID_FILE_OPEN, "Öffnet ein Dokument\nÖffnen"},
        {platform::ID_FILE_SAVE, "Speichert das Bild als BMP\nSpeichern"},
        {platform::ID_EDIT_CUT, "Ausschneiden\nAusschneiden"},
        {platform::ID_EDIT_COPY, "Kopieren\nKopieren"},
        {platform::ID_EDIT_PASTE, "Einfügen\nEinfügen"},
        {platform::ID_FILE_PRINT, "Drucken\nDrucken"},
        {platform::ID_APP_ABOUT, "Zeigt Programminformationen an\nInfo"},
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

} // namespace brelmo
