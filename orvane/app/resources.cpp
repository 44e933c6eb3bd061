// Menus, toolbar, accelerators and string table of orvane.

#include "orvane/app/period_app.h"
#include "platform/keys.h"

namespace orvane {

using platform::MenuItem;

namespace {

MenuItem item(int id, const char* text) { return MenuItem::command(id, text); }

std::vector<MenuItem> menuWithoutWindow() {
    return {
        MenuItem::popup("&Datei", {item(57600, "&Neu\tStrg+N"), item(57601, "Ö&ffnen...\tStrg+O"),
                                   MenuItem::line(), item(57606, "Drucker&einrichtung..."), MenuItem::line(),
                                   item(57616, "Letzte Datei"), MenuItem::line(), item(57665, "&Beenden")}),
        MenuItem::popup("&Ansicht", {item(59392, "&Symbolleiste"), item(59393, "S&tatusleiste")}),
        MenuItem::popup("&?", {item(57664, "Inf&o über period...")}),
    };
}

std::vector<MenuItem> lightCurveMenu() {
    return {
        MenuItem::popup("File",
                        {item(57600, "&Neu\tStrg+N"), item(57601, "Ö&ffnen.....rpt.\tStrg+O"),
                         item(57602, "&Schließen"), item(57603, "S&peichern\tStrg+S"),
                         item(57604, "Speichern &unter..."), MenuItem::line(), item(32843, "Speichern als BMP"),
                         item(32922, "Screen to png"), item(32923, "Full-Screen to PNG"),
                         item(32868, "= Open  Screen to jpg"), item(32869, "= FileName >> Clipboard       t"),
                         MenuItem::line(), item(57607, "&Drucken...\tStrg+P"), item(57609, "Sei&tenansicht"),
                         item(57606, "Drucker&einrichtung..."), MenuItem::line(), item(57616, "Letzte Datei"),
                         MenuItem::line(), item(57665, "&Beenden")}),
        MenuItem::popup("&Bearbeiten", {item(57643, "&Rückgängig\tStrg+Z"), MenuItem::line(),
                                        item(57635, "&Ausschneiden\tStrg+X"), item(57634, "&Kopieren\tStrg+C"),
                                        item(57637, "E&infügen\tStrg+V")}),
        MenuItem::popup("View", {item(59392, "&Symbolleiste"), item(59393, "S&tatusleiste"), item(32935, "test")}),
        MenuItem::popup(
            "== &Light curve ==",
            {item(32796, "&open  result.txt"), item(32806, "open result.txt ADD"),
             item(32812, "renew                                       Taste   'r'"),
             item(32892, "open MUNIWIN-file (*.mun,  *.*)"), item(32931, "open ASTAP "),
             item(32934, "open CBA PHORANSO"), item(32913, "open JD mag ..."),
             item(32809, "open AAVSO file (#TYPE=), SIPS AAVSO"),
             item(32893, "open AAVSO-File (JD mag ...)                     +"), MenuItem::line(),
             item(32797, "&S e t t i n g s   Lichtkurve"), item(32906, "Farbtransformation"),
             item(32895, "mag correction / shift  (nur Auswahl)"), item(32828, "all   JD --> JDhel"),
             MenuItem::line(), item(32820, "&Data cleaning"),
             item(32819, "Average   2 value                                               Ctrl  2"),
             item(32927, "Kill outlier"), item(32914, "Average day"), item(32840, "Binning V=R+V+B"),
             item(32898, "Maxima only"), MenuItem::line(), item(32827, "BAV Report"),
             item(32877, "BAV-Report  ADD"), item(32841, "Export  JD mag                    = ETD-Report"),
             item(32896, "HADS-Report"), item(32912, "LiKu2-Report .txt             Taste 'l'   ohne,  'L' mit Anzeige"),
             item(32826, "BAV MiniMax                   Taste  'm'  ohne, 'M' mit Anzeige"),
             item(32807, "BAV/AAVSO Report (average)"), item(32810, "BAV/AASVO light curve"), MenuItem::line(),
             item(32811, "Image cut out                 Taste 'a'   +  2x LButton"),
             item(32813, "&Fourier Approximation                          Taste 'f'"),
             item(32837, "Fourier-Approximation &CONTINUE     Taste 'c'"),
             item(32830, "read Fourier coefficients from report"), item(32831, "Fourier-&Zeit-error reduce"),
             item(32836, "Fourier-mag-Fit"), item(32799, "Search Ma&ximum"), item(32842, "Search Minimum"),
             item(32881, "FourierFreqenzen+2"), MenuItem::line(),
             item(32921, "Name im &GCVS und VSX suchen               Taste 'G'"), MenuItem::line(),
             item(32818, "Transformation save"), item(32817, "Tranformation open")}),
        MenuItem::popup(
            "DataMining",
            {item(32929, "Open ASAS 2023"), item(32847, "Open ASAS-File   V-Band"),
             item(32863, "Open ASAS goto LiKu"), item(32850, "          ASAS break"), MenuItem::line(),
             item(32900, "open MACHO photometr"), item(32901, "next MACHO star        n"),
             item(32902, "nextMACHO var          v"), item(32903, "saveMACHO var         x"), MenuItem::line(),
             item(32848, "Open CSS-File    (csv.File)"), item(32849, "Open NSVS-File"), item(32878, "Open OGLE-File"),
             item(32891, "Open LINEAR-File"), item(32846, "Open SWASP csv-Files"), item(32879, "Open KWS-File   V"),
             item(32880, "Open KWS-File   Ic"), item(32889, "Open TAROT-File"), MenuItem::line(),
             item(32875, "Kepler   wget  bat "), item(32871, "Open Kepler File     (tlb-Files)"),
             item(32876, "       ==> Find Maxima"), item(32872, "       ==> Find Minima"),
             item(32874, "       ==> Find NMinima"), item(32873, "                   display next"),
             MenuItem::line(), item(32852, "View  Faltung"), item(32853, "View Lightcurve                  l"),
             item(32864, "Transfer FA --> LiKu"), MenuItem::line(), item(32862, "ASAS-Star search in GCVS"),
             item(32865, "transfer  RA DE in Clipboard"), item(32866, "AAVSO  VSX aufrufen")}),
        MenuItem::popup(
            "Convolution (Faltung)",
            {item(32780, "View Convolution (new)"), item(32924, "View Convolution - continue from LCurve"),
             MenuItem::line(), item(32783, "Open &result.txt"), item(32822, "Open   JD mag"),
             item(32823, "open AAVSO-file"), item(32829, "All Data  JDgeo -->  JDhel"), MenuItem::line(),
             item(32772, "Faltung  S e t t i n g s"), item(32821, "<---  LichtKurve Settings"),
             item(32795, "mag calculation"), MenuItem::line(),
             item(32854, "Periodensuche                                          'P'"),
             item(32897, "Blazhko Periode Suchen JD"), item(32899, "Blazhkwo Periode Suchem MAG"),
             item(32855, "Periode / 2"), item(32856, "Periode / 3"), item(32870, "Spiegeln"), MenuItem::line(),
             item(32937, "View Lightcurve")}),
        MenuItem::popup(
            "O - C - Diagram",
            {item(32779, "Ansicht B-R-Diagramm"), MenuItem::line(), item(32777, "Daten Lesen,  JD in erster Spalte"),
             item(32936, "Daten lesen    Spalte X oder TOM"), item(32915, "TOM read  (Standard-File)"),
             item(32917, "GEOS read"), item(32890, "Binning"), item(32916, "LcDB+ read"),
             item(32928, "LcDB save Data"), MenuItem::line(), item(32778, "S e t t i n g s   Periode und Blazhko"),
             item(32825, "beste Epoche suchen"), item(32824, "Periodensuche von ... bis ...  (Space=STOP)"),
             item(32838, "Blazhko-Periode suchen"), MenuItem::line(),
             item(32844, "Ansicht Lichtkurve                    'l'")}),
        MenuItem::popup("Tools", {item(32771, "Julian Date"), item(32834, "mag++"), item(32835, "mag--")}),
        MenuItem::popup("&Fenster", {item(57648, "Neues &Fenster"), item(57650, "Über&lappend"),
                                     item(57651, "&Nebeneinander"), item(57649, "&Symbole anordnen")}),
        MenuItem::popup("&?", {item(57664, "Inf&o über Orvane")}),
    };
}

}  // namespace

platform::Resources OrvaneResources() {
    using namespace platform;
    Resources r;
    r.menus[128] = menuWithoutWindow();
    r.menus[129] = lightCurveMenu();

    r.toolbars[128] = {57601, 57603, 0,     57607, 0,     57664, 0,     32805, 0,     32857, 32800, 32801,
                       0,     32773, 32774, 0,     32775, 32776, 32919, 32861, 32858, 32920, 32859, 32905,
                       0,     32786, 0,     32789, 32790, 0,     32784, 32785, 32793, 0,     32791, 32792,
                       0,     32787, 32788, 0,     32794, 32851, 0,     32908, 32887, 32883, 32907, 32909,
                       32910, 32911, 32886, 32885, 32888};

    // The buttons carry no pictures: a short label each, and a status text that is also the tooltip.
    struct Button {
        int id;
        const char* label;
        const char* status;  // none: the command's menu text or string serves
    };
    const Button buttons[] = {
        {57601, "Öffnen", nullptr},
        {57603, "Speich.", nullptr},
        {57607, "Druck", nullptr},
        {57664, "Info", nullptr},
        {32805, "Vgl+1", "Nächster Vergleichsstern"},
        {32857, "\u2013", "Ohne Funktion"},
        {32800, "E0+", "Epoche + Schrittweite"},
        {32801, "E0-", "Epoche - Schrittweite"},
        {32773, "P+/10", "Periode + Schrittweite/10"},
        {32774, "P-/10", "Periode - Schrittweite/10"},
        {32775, "P+", "Periode + Schrittweite"},
        {32776, "P-", "Periode - Schrittweite"},
        {32919, "Q*1.1", "Quadratisches Glied * 1,1"},
        {32861, "Q/1.1", "Quadratisches Glied / 1,1"},
        {32858, "P/2", "Periode / 2"},
        {32920, "P*2", "Periode * 2"},
        {32859, "P/3", "Periode / 3"},
        {32905, "P*3", nullptr},
        {32786, "\u2013", "Ohne Funktion"},
        {32789, "BΦ++", "Blazhko-Phase + 0,1"},
        {32790, "BΦ--", "Blazhko-Phase - 0,1"},
        {32784, "BΦ+", "Blazhko-Phase + 0,002"},
        {32785, "BΦ-", "Blazhko-Phase - 0,002"},
        {32793, "BΦ?", "Blazhko-Phase suchen"},
        {32791, "PB+1%", "Blazhko-Periode + 1 %"},
        {32792, "PB-1%", "Blazhko-Periode - 1 %"},
        {32787, "PB+¼%", "Blazhko-Periode + 0,25 %"},
        {32788, "PB-¼%", "Blazhko-Periode - 0,25 %"},
        {32794, "BL?", "Blazhko-Periode im O-C-Diagramm suchen"},
        {32851, "ASAS", "ASAS-Datei lesen"},
        {32908, "PF=2T", "Fourier-Periode = 2 x Zeitspanne"},
        {32887, "PF=T", "Fourier-Periode = Zeitspanne"},
        {32883, "F+", "Fourier-Ordnung + 1"},
        {32907, "F-", "Fourier-Ordnung - 1"},
        {32909, "Mit2", "Mittelwert aus je 2 Werten"},
        {32910, "Max", "Maximum suchen"},
        {32911, "Min", "Minimum suchen"},
        {32886, "F aus", "Fourier-Kurve ausblenden"},
        {32885, "F an", "Fourier-Kurve anzeigen"},
        {32888, "±T", "Fehler der Extremumszeit schätzen"},
    };

    r.accelerators[128] = {
        {'C', ModControl, 57634},     {VK_INSERT, ModControl, 57634}, {'N', ModControl, 57600},
        {'O', ModControl, 57601},     {'P', ModControl, 57607},       {'S', ModControl, 57603},
        {'V', ModControl, 57637},     {VK_INSERT, ModShift, 57637},   {VK_BACK, ModAlt, 57643},
        {'Z', ModControl, 57643},     {VK_DELETE, ModShift, 57635},   {'X', ModControl, 57635},
        {VK_F6, ModNone, 57680},      {VK_F6, ModShift, 57681},       {'F', ModNone, 32813},
    };

    r.strings = {
        {128, "Orvane 2.2"},
        {129, "\nP\nP\n\n\nP Document\nP Document"},
        {AFX_IDS_APP_TITLE, "Orvane"},
        {AFX_IDS_IDLEMESSAGE, "Bereit"},
        {32783, "Offnen einer result.txt Datei  vom Programm Brelmo"},
        {32813, "Berechnung der Fourierkoeffozienten wird gestartet"},
        {32820, "Beseitigt unsichtbare Messwerte"},
        {32823, "AAVSO-Dateien lesen"},
        {32838, "Blazhko Parameter bitte vorher im Settings-Dialog eingeben"},
        {32840, "alle 3 Farbkanäle werden addiert"},
        {32842, "search Minimum, Fourier-Fit must be executed"},
        {32843, "Nicht verwenden"},
        {32862, "Stern an Hand der Koordinaten im GCVS suchen"},
        {32866, "Aufruf des Internetexplorers  AAVSO-VSX"},
        {32867, "Periode * 2"},
        {32869, "Kopiert den BAV-FileNamen in die Zwischenablage"},
        {32882, "FourierKoeffizienten + 2"},
        {32894, "open MUNIWIN-file, Addition of new Points"},
        {32895, "Correction/shift of all mag"},
        {32896, "HADS Report HJD mag"},
        {32905, "Periode * 3"},
    };
    for (const Button& button : buttons) {
        r.buttonLabels[button.id] = button.label;
        if (button.status) r.strings.emplace(button.id, button.status);
    }
    return r;
}

}  // namespace orvane
