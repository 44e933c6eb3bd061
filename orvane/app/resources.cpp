// Menus, toolbar, accelerators and string table of orvane.

#include "orvane/app/command_ids.h"
#include "orvane/app/period_app.h"
#include "platform/keys.h"

namespace orvane {

using platform::MenuItem;

namespace {

// Shorthand for a command entry, so the tables below read as id and text pairs; MenuItem::line()
// and MenuItem::popup() supply the separators and submenus.
MenuItem item(int id, const char* text) { return MenuItem::command(id, text); }

// Menu bar stored as menu 128, the id CMainFrame is created with in CPeriodApp::initInstance. It
// holds only file, view and about entries. Its ids appear again in lightCurveMenu, so these
// commands are reached under the same id whichever bar is shown.
std::vector<MenuItem> menuWithoutWindow() {
    // An & before a letter marks that letter for keyboard selection. The text after \t is only a
    // hint: Strg+N and Strg+O work because the accelerator table in OrvaneResources binds 'N' and
    // 'O' with ModControl to these ids, and changing one side does not change the other.
    return {
        MenuItem::popup("&Datei", {item(57600, "&Neu\tStrg+N"), item(57601, "Ö&ffnen...\tStrg+O"),
                                   MenuItem::line(), item(57606, "Drucker&einrichtung..."), MenuItem::line(),
                                   item(57616, "Letzte Datei"), MenuItem::line(), item(57665, "&Beenden")}),
        MenuItem::popup("&Ansicht", {item(59392, "&Symbolleiste"), item(59393, "S&tatusleiste")}),
        MenuItem::popup("&?", {item(57664, "Inf&o über period...")}),
    };
}

// Menu bar stored as menu 129, the same id under which CPeriodApp::initInstance registers the
// light-curve document template with CPeriodDoc, CChildFrame and CPeriodView. Entries with
// k-prefixed names are program commands. The plain numbers are the shared file, view and help ids
// of menuWithoutWindow, plus edit and window ids found only here.
std::vector<MenuItem> lightCurveMenu() {
    // Key hints inside labels, such as Taste 'r', Ctrl 2 or Taste 'G', are part of the text, as
    // are the runs of spaces before them and leading = signs. Of the single-key hints, only f has
    // an entry in the accelerator table: 'F' without a modifier, for kFourierApproximation.
    return {
        MenuItem::popup(
            "File",
            {item(57600, "&Neu\tStrg+N"), item(57601, "Ö&ffnen.....rpt.\tStrg+O"), item(57602, "&Schließen"),
             item(57603, "S&peichern\tStrg+S"), item(57604, "Speichern &unter..."), MenuItem::line(),
             item(kSaveAsBmp, "Speichern als BMP"), item(kScreenToPng, "Screen to png"),
             item(kFullScreenToPng, "Full-Screen to PNG"), item(kStartSnapvoy, "= Open  Screen to jpg"),
             item(kCopyFileName, "= FileName >> Clipboard       t"), MenuItem::line(),
             item(57607, "&Drucken...\tStrg+P"), item(57609, "Sei&tenansicht"), item(57606, "Drucker&einrichtung..."),
             MenuItem::line(), item(57616, "Letzte Datei"), MenuItem::line(), item(57665, "&Beenden")}),
        MenuItem::popup("&Bearbeiten",
                        {item(57643, "&Rückgängig\tStrg+Z"), MenuItem::line(), item(57635, "&Ausschneiden\tStrg+X"),
                         item(57634, "&Kopieren\tStrg+C"), item(57637, "E&infügen\tStrg+V")}),
        MenuItem::popup("View", {item(59392, "&Symbolleiste"), item(59393, "S&tatusleiste"), item(kViewTest, "test")}),
        MenuItem::popup(
            "== &Light curve ==",
            {item(kOpenResult, "&open  result.txt"),
             item(kOpenResultAdd, "open result.txt ADD"),
             item(kRenew, "renew                                       Taste   'r'"),
             item(kOpenMuniwin, "open MUNIWIN-file (*.mun,  *.*)"),
             item(kOpenAstap, "open ASTAP "),
             item(kOpenPhoranso, "open CBA PHORANSO"),
             item(kOpenJDMagLightCurve, "open JD mag ..."),
             item(kOpenAavsoExtended, "open AAVSO file (#TYPE=), SIPS AAVSO"),
             item(kOpenAavsoDownload, "open AAVSO-File (JD mag ...)                     +"),
             MenuItem::line(),
             item(kLightCurveSettings, "&S e t t i n g s   Lichtkurve"),
             item(kColourTransformation, "Farbtransformation"),
             item(kMagCorrection, "mag correction / shift  (nur Auswahl)"),
             item(kAllJDToJDhel, "all   JD --> JDhel"),
             MenuItem::line(),
             item(kDataCleaning, "&Data cleaning"),
             item(kAverageTwoValues, "Average   2 value                                               Ctrl  2"),
             item(kKillOutlier, "Kill outlier"),
             item(kAverageDay, "Average day"),
             item(kBinningColours, "Binning V=R+V+B"),
             item(kMaximaOnly, "Maxima only"),
             MenuItem::line(),
             item(kBavReport, "BAV Report"),
             item(kBavReportAdd, "BAV-Report  ADD"),
             item(kExportJDMag, "Export  JD mag                    = ETD-Report"),
             item(kHadsReport, "HADS-Report"),
             item(kLiku2Report, "LiKu2-Report .txt             Taste 'l'   ohne,  'L' mit Anzeige"),
             item(kBavMiniMax, "BAV MiniMax                   Taste  'm'  ohne, 'M' mit Anzeige"),
             item(kBavAavsoReportAverage, "BAV/AAVSO Report (average)"),
             item(kBavAavsoLightCurve, "BAV/AASVO light curve"),
             MenuItem::line(),
             item(kImageCutOut, "Image cut out                 Taste 'a'   +  2x LButton"),
             item(kFourierApproximation, "&Fourier Approximation                          Taste 'f'"),
             item(kFourierContinue, "Fourier-Approximation &CONTINUE     Taste 'c'"),
             item(kReadFourierCoefficients, "read Fourier coefficients from report"),
             item(kFourierTimeErrorReduce, "Fourier-&Zeit-error reduce"),
             item(kFourierMagFit, "Fourier-mag-Fit"),
             item(kSearchMaximum, "Search Ma&ximum"),
             item(kSearchMinimum, "Search Minimum"),
             item(kFourierOrderPlus2, "FourierFreqenzen+2"),
             MenuItem::line(),
             item(kSearchGcvsVsx, "Name im &GCVS und VSX suchen               Taste 'G'"),
             MenuItem::line(),
             item(kTransformationSave, "Transformation save"),
             item(kTransformationOpen, "Tranformation open")}),
        MenuItem::popup("DataMining", {item(kOpenAsas2023, "Open ASAS 2023"),
                                       item(kOpenAsasVBand, "Open ASAS-File   V-Band"),
                                       item(kAsasGotoCurve, "Open ASAS goto LiKu"),
                                       item(kAsasBreak, "          ASAS break"),
                                       MenuItem::line(),
                                       item(kOpenMacho, "open MACHO photometr"),
                                       item(kMachoNextStar, "next MACHO star        n"),
                                       item(kMachoNextVar, "nextMACHO var          v"),
                                       item(kSaveMachoVar, "saveMACHO var         x"),
                                       MenuItem::line(),
                                       item(kOpenCss, "Open CSS-File    (csv.File)"),
                                       item(kOpenNsvs, "Open NSVS-File"),
                                       item(kOpenOgle, "Open OGLE-File"),
                                       item(kOpenLinear, "Open LINEAR-File"),
                                       item(kOpenSwasp, "Open SWASP csv-Files"),
                                       item(kOpenKwsV, "Open KWS-File   V"),
                                       item(kOpenKwsIc, "Open KWS-File   Ic"),
                                       item(kOpenTarot, "Open TAROT-File"),
                                       MenuItem::line(),
                                       item(kKeplerWget, "Kepler   wget  bat "),
                                       item(kOpenKepler, "Open Kepler File     (tlb-Files)"),
                                       item(kFindMaxima, "       ==> Find Maxima"),
                                       item(kFindMinima, "       ==> Find Minima"),
                                       item(kFindSecondaryMinima, "       ==> Find NMinima"),
                                       item(kShowNextExtremum, "                   display next"),
                                       MenuItem::line(),
                                       item(kViewFold, "View  Faltung"),
                                       item(kViewLightCurve, "View Lightcurve                  l"),
                                       item(kFoldToLightCurve, "Transfer FA --> LiKu"),
                                       MenuItem::line(),
                                       item(kAsasSearchGcvs, "ASAS-Star search in GCVS"),
                                       item(kCopySurveyCoordinates, "transfer  RA DE in Clipboard"),
                                       item(kOpenVsx, "AAVSO  VSX aufrufen")}),
        MenuItem::popup("Convolution (Faltung)",
                        {item(kViewPartFold, "View Convolution (new)"),
                         item(kViewFoldContinue, "View Convolution - continue from LCurve"),
                         MenuItem::line(),
                         item(kOpenResultFile, "Open &result.txt"),
                         item(kOpenJDMag, "Open   JD mag"),
                         item(kOpenAavsoFile, "open AAVSO-file"),
                         item(kAllDataJDgeoToJDhel, "All Data  JDgeo -->  JDhel"),
                         MenuItem::line(),
                         item(kFoldSettings, "Faltung  S e t t i n g s"),
                         item(kFoldLightCurveSettings, "<---  LichtKurve Settings"),
                         item(kMagCalculation, "mag calculation"),
                         MenuItem::line(),
                         item(kPeriodSearch, "Periodensuche                                          'P'"),
                         item(kBlazhkoPeriodSearchJD, "Blazhko Periode Suchen JD"),
                         item(kBlazhkoPeriodSearchMag, "Blazhkwo Periode Suchem MAG"),
                         item(kPeriodDiv2, "Periode / 2"),
                         item(kPeriodDiv3, "Periode / 3"),
                         item(kMirror, "Spiegeln"),
                         MenuItem::line(),
                         item(kFoldViewLightCurve, "View Lightcurve")}),
        MenuItem::popup(
            "O - C - Diagram",
            {item(kViewOcDiagram, "Ansicht B-R-Diagramm"), MenuItem::line(),
             item(kOcReadJDFirst, "Daten Lesen,  JD in erster Spalte"),
             item(kOcReadColumn, "Daten lesen    Spalte X oder TOM"), item(kOcReadTom, "TOM read  (Standard-File)"),
             item(kOcReadGeos, "GEOS read"), item(kOcBinning, "Binning"), item(kOcReadLcdb, "LcDB+ read"),
             item(kOcSaveLcdb, "LcDB save Data"), MenuItem::line(),
             item(kOcSettings, "S e t t i n g s   Periode und Blazhko"), item(kOcBestEpoch, "beste Epoche suchen"),
             item(kOcPeriodSearch, "Periodensuche von ... bis ...  (Space=STOP)"),
             item(kOcSearchBlazhkoPeriod, "Blazhko-Periode suchen"), MenuItem::line(),
             item(kOcViewLightCurve, "Ansicht Lichtkurve                    'l'")}),
        MenuItem::popup("Tools", {item(kJulianDate, "Julian Date"), item(kMagPlus, "mag++"), item(kMagMinus, "mag--")}),
        MenuItem::popup("&Fenster", {item(57648, "Neues &Fenster"), item(57650, "Über&lappend"),
                                     item(57651, "&Nebeneinander"), item(57649, "&Symbole anordnen")}),
        MenuItem::popup("&?", {item(57664, "Inf&o über Orvane")}),
    };
}

}  // namespace

// Builds a fresh Resources on every call. CPeriodApp's constructor stores the result in
// resources() before it reads AFX_IDS_APP_TITLE from it, and initInstance later reads string 129
// from the same table. The toolbar and the accelerators exist only for id 128.
platform::Resources OrvaneResources() {
    using namespace platform;
    Resources r;
    r.menus[128] = menuWithoutWindow();
    r.menus[129] = lightCurveMenu();

    // Ids in the order the buttons appear. Each non-zero id has exactly one entry in buttons
    // below, and 0 entries have none. The loop below files labels by id, so a new button needs
    // both an id here and an entry there. kToolbarPeriodDiv2, kToolbarPeriodDiv3, kFourierOrderUp
    // and kFourierShow also get empty handlers in CMainFrame.
    r.toolbars[128] = {57601, 57603, 0, 57607, 0, 57664, 0,
                       kNextStar, 0,
                       kUnusedPeriodButton, kEpochPlusStep, kEpochMinusStep, 0,
                       kPeriodPlusTenthStep, kPeriodMinusTenthStep, 0,
                       kPeriodPlusStep, kPeriodMinusStep, kQuadraticTermUp, kQuadraticTermDown, kToolbarPeriodDiv2,
                       kPeriodTimes2, kToolbarPeriodDiv3, kPeriodTimes3, 0,
                       kUnusedBlazhkoButton, 0,
                       kBlazhkoPhasePlus, kBlazhkoPhaseMinus, 0,
                       kBlazhkoPhasePlusSmall, kBlazhkoPhaseMinusSmall, kSearchBlazhkoPhase, 0,
                       kBlazhkoPeriodPlusPercent, kBlazhkoPeriodMinusPercent, 0,
                       kBlazhkoPeriodPlusQuarterPercent, kBlazhkoPeriodMinusQuarterPercent, 0,
                       kOcSearchBlazhkoPeriodButton, kAsasToolbar, 0,
                       kFourierPeriodTwiceSpan, kFourierPeriodSpan, kFourierOrderUp, kFourierOrderDown,
                       kAverageTwoButton, kToolbarSearchMaximum, kToolbarSearchMinimum, kFourierHide, kFourierShow,
                       kEstimateExtremumError};

    // The buttons carry no pictures: a short label each, and a status text that is also the tooltip.
    struct Button {
        int id;
        const char* label;
        const char* status;  // none: the command's menu text or string serves
    };
    // Labels stay a few characters long, such as P+/10 or PB+¼%, and status texts write decimals
    // with a comma, as in Blazhko-Phase + 0,002. A null status appears for the four plain-numbered
    // commands and for kPeriodTimes3.
    const Button buttons[] = {
        {57601, "Öffnen", nullptr},
        {57603, "Speich.", nullptr},
        {57607, "Druck", nullptr},
        {57664, "Info", nullptr},
        {kNextStar, "Vgl+1", "Nächster Vergleichsstern"},
        {kUnusedPeriodButton, "\u2013", "Ohne Funktion"},
        {kEpochPlusStep, "E0+", "Epoche + Schrittweite"},
        {kEpochMinusStep, "E0-", "Epoche - Schrittweite"},
        {kPeriodPlusTenthStep, "P+/10", "Periode + Schrittweite/10"},
        {kPeriodMinusTenthStep, "P-/10", "Periode - Schrittweite/10"},
        {kPeriodPlusStep, "P+", "Periode + Schrittweite"},
        {kPeriodMinusStep, "P-", "Periode - Schrittweite"},
        {kQuadraticTermUp, "Q*1.1", "Quadratisches Glied * 1,1"},
        {kQuadraticTermDown, "Q/1.1", "Quadratisches Glied / 1,1"},
        {kToolbarPeriodDiv2, "P/2", "Periode / 2"},
        {kPeriodTimes2, "P*2", "Periode * 2"},
        {kToolbarPeriodDiv3, "P/3", "Periode / 3"},
        {kPeriodTimes3, "P*3", nullptr},
        {kUnusedBlazhkoButton, "\u2013", "Ohne Funktion"},
        {kBlazhkoPhasePlus, "BΦ++", "Blazhko-Phase + 0,1"},
        {kBlazhkoPhaseMinus, "BΦ--", "Blazhko-Phase - 0,1"},
        {kBlazhkoPhasePlusSmall, "BΦ+", "Blazhko-Phase + 0,002"},
        {kBlazhkoPhaseMinusSmall, "BΦ-", "Blazhko-Phase - 0,002"},
        {kSearchBlazhkoPhase, "BΦ?", "Blazhko-Phase suchen"},
        {kBlazhkoPeriodPlusPercent, "PB+1%", "Blazhko-Periode + 1 %"},
        {kBlazhkoPeriodMinusPercent, "PB-1%", "Blazhko-Periode - 1 %"},
        {kBlazhkoPeriodPlusQuarterPercent, "PB+¼%", "Blazhko-Periode + 0,25 %"},
        {kBlazhkoPeriodMinusQuarterPercent, "PB-¼%", "Blazhko-Periode - 0,25 %"},
        {kOcSearchBlazhkoPeriodButton, "BL?", "Blazhko-Periode im O-C-Diagramm suchen"},
        {kAsasToolbar, "ASAS", "ASAS-Datei lesen"},
        {kFourierPeriodTwiceSpan, "PF=2T", "Fourier-Periode = 2 x Zeitspanne"},
        {kFourierPeriodSpan, "PF=T", "Fourier-Periode = Zeitspanne"},
        {kFourierOrderUp, "F+", "Fourier-Ordnung + 1"},
        {kFourierOrderDown, "F-", "Fourier-Ordnung - 1"},
        {kAverageTwoButton, "Mit2", "Mittelwert aus je 2 Werten"},
        {kToolbarSearchMaximum, "Max", "Maximum suchen"},
        {kToolbarSearchMinimum, "Min", "Minimum suchen"},
        {kFourierHide, "F aus", "Fourier-Kurve ausblenden"},
        {kFourierShow, "F an", "Fourier-Kurve anzeigen"},
        {kEstimateExtremumError, "±T", "Fehler der Extremumszeit schätzen"},
    };

    // Accelerators for the main frame's id 128, each given as key, modifier and command. Four
    // commands have two keys: 57634 on Ctrl+C and Ctrl+Insert, 57637 on Ctrl+V and Shift+Insert,
    // 57643 on Ctrl+Z and Alt+Backspace, and 57635 on Ctrl+X and Shift+Delete. The menu texts name
    // only the Strg key of each. F6 and Shift+F6 go to 57680 and 57681, which no menu here lists.
    // 'F' with ModNone fires kFourierApproximation on a plain F key press.
    r.accelerators[128] = {
        {'C', ModControl, 57634}, {VK_INSERT, ModControl, 57634}, {'N', ModControl, 57600},
        {'O', ModControl, 57601}, {'P', ModControl, 57607},       {'S', ModControl, 57603},
        {'V', ModControl, 57637}, {VK_INSERT, ModShift, 57637},   {VK_BACK, ModAlt, 57643},
        {'Z', ModControl, 57643}, {VK_DELETE, ModShift, 57635},   {'X', ModControl, 57635},
        {VK_F6, ModNone, 57680},  {VK_F6, ModShift, 57681},       {'F', ModNone, kFourierApproximation},
    };

    // Strings by id. AFX_IDS_APP_TITLE is the title CPeriodApp sets. 129 is read by initInstance
    // for the document template and holds seven fields split by newlines, of which the first,
    // fourth and fifth are empty. Entries keyed by a command id give that command its status text.
    r.strings = {
        {128, "Orvane 2.2"},
        {129, "\nP\nP\n\n\nP Document\nP Document"},
        {AFX_IDS_APP_TITLE, "Orvane"},
        {AFX_IDS_IDLEMESSAGE, "Bereit"},
        {kOpenResultFile, "Offnen einer result.txt Datei  vom Programm Brelmo"},
        {kFourierApproximation, "Berechnung der Fourierkoeffozienten wird gestartet"},
        {kDataCleaning, "Beseitigt unsichtbare Messwerte"},
        {kOpenAavsoFile, "AAVSO-Dateien lesen"},
        {kOcSearchBlazhkoPeriod, "Blazhko Parameter bitte vorher im Settings-Dialog eingeben"},
        {kBinningColours, "alle 3 Farbkanäle werden addiert"},
        {kSearchMinimum, "search Minimum, Fourier-Fit must be executed"},
        {kSaveAsBmp, "Nicht verwenden"},
        {kAsasSearchGcvs, "Stern an Hand der Koordinaten im GCVS suchen"},
        {kOpenVsx, "Aufruf des Internetexplorers  AAVSO-VSX"},
        {kPeriodTimes2Button, "Periode * 2"},
        {kCopyFileName, "Kopiert den BAV-FileNamen in die Zwischenablage"},
        {kFourierCoefficientsPlus2, "FourierKoeffizienten + 2"},
        {kOpenMuniwinAdd, "open MUNIWIN-file, Addition of new Points"},
        {kMagCorrection, "Correction/shift of all mag"},
        {kHadsReport, "HADS Report HJD mag"},
        {kPeriodTimes3, "Periode * 3"},
    };
    // Runs after r.strings is assigned, because that assignment replaces the whole table and would
    // drop any status text added earlier. A null status adds nothing, so kPeriodTimes3 keeps
    // 'Periode * 3' from the table above, and the four plain-numbered buttons get no text here.
    for (const Button& button : buttons) {
        r.buttonLabels[button.id] = button.label;
        if (button.status) r.strings.emplace(button.id, button.status);
    }
    return r;
}

}  // namespace orvane
