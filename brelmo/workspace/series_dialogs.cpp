/*
 * Builds three dialogs from control templates and moves their values between the controls and
 * member fields. Bildserie edits the series settings: radii, ring sides, modes, sky position, star
 * names and magnitudes, and the path. It closes with a request code that tells the caller what
 * follows (none, edit, copy to starFiles, open starFiles). KurveXXX asks what to do with one
 * picture; each action button sets flags and closes it. AllStars edits a file search string and
 * can cut it at the first dash. Each exchange method pairs a control id with a member, and the
 * onCommand handlers read the same ids.
 */
#include "brelmo/workspace/series_dialogs.h"

#include "brelmo/picture/series_files.h"
#include "platform/text.h"

namespace brelmo {

using namespace platform;

namespace {

// Id given to every label and group box; no code addresses them, so they can all share it.
constexpr int kLabel = -1;

// The sky position typed as "h m d": up to three numbers, a decimal comma read as a point; false when
// anything else stands in the text or the position lies outside the sky (hours 0..23, minutes 0..60, a
// declination from pole to pole). Values not given are 0.
bool ScanRaDe(std::string text, int& hours, float& minutes, float& degrees) {
    for (char& c : text)
        if (c == ',') c = '.';
    hours = 0;
    minutes = degrees = 0;
    std::string_view in = text;
    // The scans are chained, so degrees is read only when hours and minutes both were. The result
    // then rests on whether any text is left after trimming. For example, "20 41,50 38,20" gives
    // 20, 41.5 and 38.2 with nothing left over, while "20 41.5" gives degrees 0.
    if (platform::scanInt(in, hours) && platform::scanFloat(in, minutes)) platform::scanFloat(in, degrees);
    return platform::trim(in).empty() && SkyPositionInRange(hours, minutes, degrees);
}

ControlTemplate Label(int x, int y, int w, int h, const char* text) {
    // Labels take the fixed id kLabel and plain style.
    return {kLabel, ControlKind::Static, dialogRect(x, y, w, h), text, StyleNone};
}
ControlTemplate EditBox(int id, int x, int y, int w, unsigned style = StyleNone) {
    // Edit boxes are always 12 dialog units high; the extra style is ORed onto auto-scroll and
    // border, for example to make the box disabled or read-only.
    return {id, ControlKind::Edit, dialogRect(x, y, w, 12), "", StyleAutoHScroll | StyleBorder | style};
}
// Height defaults to 10; the subfolder box passes 18 so its two-line text fits.
ControlTemplate Check(int id, int x, int y, int w, const char* text, int h = 10) {
    return {id, ControlKind::CheckBox, dialogRect(x, y, w, h), text, StyleNone};
}
ControlTemplate Button(int id, int x, int y, int w, int h, const char* text, unsigned style = StyleNone) {
    return {id, ControlKind::PushButton, dialogRect(x, y, w, h), text, style};
}

// ---- Bildserie ----
enum : int {
    // Control ids of Bildserie, shared by its template, exchange and onCommand. Ids need only be
    // distinct within one dialog: 1202 is kOpen here but also kUMinus and kTakeIt in the other
    // two.
    kR = 1126,
    kS = 1085,
    kU = 1084,
    kRpos = 1086,
    kAlign = 1087,
    kNorth = 1133,
    kSouth = 1136,
    kEast = 1135,
    kWest = 1134,
    kInfo = 1127,
    kDetail = 1128,
    kWide = 1129,
    kUsePos = 1131,
    kSavePos = 1132,
    kVarCentre = 1188,
    kDelete = 1141,
    kContinue = 1147,
    kList = 1154,
    kSearch = 1137,
    kSubfolders = 1155,
    kCreaTime = 1204,
    kNumbers = 1206,
    kHotPixel = 1156,
    kAnomaly = 1183,
    kAddStars = 1190,
    kStarList = 1192,
    kClicked = 1150,
    kCaptured = 1149,
    kRaDe = 1138,
    kChart = 1182,
    kCheckStar = 1164,
    kCatalogue = 1170,
    kStarName = 1169,
    kColourIndex = 1148,
    kPath = 1110,
    kAuto = 1157,
    kCopyCatalogue = 1171,
    kEdit = 1152,
    kCopy = 1153,
    kOpen = 1202,
};
// Name and magnitude fields of VARstar and Comp-star 2 to 5.
constexpr int kStarFields[5][4] = {{1158, 1159, 1172, 1177},
                                   {1160, 1161, 1173, 1178},
                                   {1162, 1163, 1174, 1179},
                                   {1165, 1166, 1175, 1180},
                                   {1167, 1168, 1176, 1181}};

// Dialog 151, 440 by 282 dialog units. The left half holds the radii, option boxes and file-list
// settings; the right half holds the sky position, star table, path and buttons.
DialogTemplate BildserieTemplate() {
    DialogTemplate t{151, "Series of pictures   - Settings Parameter and Copmp-Stars", {440, 282}, "MS Shell Dlg", 8,
                     {}};
    auto& c = t.controls;
    const struct {
        int id;
        const char* label;
    } radii[] = {{kR, "Radius of star"},
                 {kS, "Radius  of Widesearch"},
                 {kU, "Radius of Environment"},
                 {kRpos, "RPos"},
                 {kAlign, "Align Distance single star"}};
    // Rows are 15 units apart, and each label sits 2 units below its box: for i = 4 the label is
    // at y 69 and the box at 67.
    for (int i = 0; i < 5; ++i) {
        c.push_back(Label(7, 9 + 15 * i, 82, 8, radii[i].label));
        c.push_back(EditBox(radii[i].id, 90, 7 + 15 * i, 28));
    }
    c.push_back(Button(kAuto, 124, 6, 36, 14, "AUTO"));
    c.push_back({kLabel, ControlKind::GroupBox, dialogRect(164, 2, 48, 76), "Ring", StyleNone});
    c.push_back(Check(kNorth, 170, 14, 38, "North"));
    c.push_back(Check(kSouth, 170, 28, 38, "South"));
    c.push_back(Check(kEast, 170, 42, 38, "East"));
    c.push_back(Check(kWest, 170, 56, 38, "West"));

    c.push_back(Check(kInfo, 7, 86, 100, "INFOMODE"));
    c.push_back(Check(kDetail, 7, 98, 100, "DETAIL"));
    c.push_back(Check(kWide, 7, 110, 100, "WIDESEARCH "));
    c.push_back(Check(kUsePos, 7, 122, 100, "USE POS"));
    c.push_back(Check(kSavePos, 7, 134, 100, "SAVE POS"));
    c.push_back(Check(kVarCentre, 7, 146, 203, "Variable star in center of image"));
    c.push_back(Check(kDelete, 110, 86, 100, "delete  result.txt "));
    c.push_back(Check(kContinue, 110, 98, 100, "continue series"));
    c.push_back(Check(kHotPixel, 110, 110, 100, "HotPixel remove"));
    c.push_back(Check(kAnomaly, 110, 122, 100, "Kill anomaly"));
    c.push_back(Check(kStarList, 110, 134, 100, "create a result-file"));

    c.push_back(Check(kList, 7, 160, 120, "Create a FileListe  "));
    c.push_back(Label(7, 172, 203, 18,
                      "search-string for FileListe  z.B.  sUma  C2  0823   (max 3 space separated conditions)"));
    // Starts disabled; onInit and a click on kList enable it while list mode is on.
    c.push_back(EditBox(kSearch, 7, 192, 203, StyleDisabled));
    c.push_back(Check(kSubfolders, 7, 207, 203, "search in all sub-folders \n(for long periodic variables)", 18));
    // StyleGroup opens the group for the two radio buttons, which exchange reads as one value
    // through kCreaTime.
    c.push_back({kCreaTime, ControlKind::RadioButton, dialogRect(7, 228, 60, 10), "CreaTime", StyleGroup});
    c.push_back({kNumbers, ControlKind::RadioButton, dialogRect(70, 228, 60, 10), "Numbers", StyleNone});
    c.push_back(Label(7, 246, 90, 8, "add stars automatically"));
    c.push_back(EditBox(kAddStars, 100, 244, 30));
    c.push_back(Label(7, 262, 50, 8, "clickedStars"));
    // Read-only: the clicked and captured counts are shown, never typed.
    c.push_back(EditBox(kClicked, 60, 260, 24, StyleReadOnly));
    c.push_back(Label(90, 262, 55, 8, "captured stars"));
    c.push_back(EditBox(kCaptured, 148, 260, 24, StyleReadOnly));

    c.push_back(Label(220, 9, 80, 8, "RA (h m)   DE (Grad) :"));
    c.push_back(EditBox(kRaDe, 302, 7, 90));
    c.push_back(Label(220, 24, 80, 8, "Chart"));
    c.push_back(EditBox(kChart, 302, 22, 90));
    c.push_back(Label(220, 37, 80, 18, "CheckStar\n z.B. 112"));
    c.push_back(EditBox(kCheckStar, 302, 39, 90));
    // Each heading stands over its column; blanks would align them in one font only.
    const char* headings[4] = {"VARstar", "m_vis", "m_blue", "m_red"};
    // Heading m = 0 sits over the 70-wide name column at x 262. The others use 334 + 34 * (m - 1),
    // the same x as the magnitude boxes at 155; for example, m_blue (m = 2) lands at 368.
    for (int m = 0; m < 4; ++m)
        c.push_back(Label(m == 0 ? 262 : 334 + 34 * (m - 1), 60, m == 0 ? 70 : 32, 8, headings[m]));
    const char* rows[5] = {"VARstar", "Comp-star 2", "Comp-star 3", "Comp-star 4", "Comp-star 5"};
    for (int k = 0; k < 5; ++k) {
        // Rows run from y 72 to 132; each row label is 2 units lower than its boxes.
        const int y = 72 + 15 * k;
        c.push_back(Label(220, y + 2, 40, 8, rows[k]));
        c.push_back(EditBox(kStarFields[k][0], 262, y, 70));
        for (int m = 0; m < 3; ++m) c.push_back(EditBox(kStarFields[k][m + 1], 334 + 34 * m, y, 32));
    }
    c.push_back(Label(220, 152, 80, 8, "Katalog z.B. GSC12345."));
    c.push_back(EditBox(kCatalogue, 302, 150, 90));
    c.push_back(Button(kCopyCatalogue, 220, 166, 120, 14, "COPY GDC Feld -> Starname"));
    c.push_back(Label(220, 186, 80, 8, "Star name"));
    c.push_back(EditBox(kStarName, 302, 184, 90));
    c.push_back(Label(220, 201, 80, 8, "Color-index"));
    c.push_back(EditBox(kColourIndex, 302, 199, 90));
    c.push_back(Label(220, 216, 30, 8, "Path"));
    c.push_back(EditBox(kPath, 252, 214, 181));
    c.push_back(Button(kEdit, 220, 232, 70, 14, "EDIT settings"));
    c.push_back(Button(kCopy, 292, 232, 70, 14, "Copy >> starFiles"));
    c.push_back(Button(kOpen, 364, 232, 69, 14, "Open starFiles"));
    c.push_back(Button(IDOK, 310, 262, 60, 14, "OK", StyleDefaultButton));
    c.push_back(Button(IDCANCEL, 373, 262, 60, 14, "Abbrechen"));
    return t;
}

// ---- KurveXXX ----
enum : int {
    kUse = 1120,
    kNotAccept = 1121,
    kOnceAgain = 1172,
    kTwice = 1207,
    kRPlus = 1199,
    kRMinus = 1200,
    kUPlus = 1201,
    kUMinus = 1202,
    kSeriesBreak = 1124,
    kListBreak = 1177,
    kRight = 1205,
    kLeft = 1206,
    kDisplay = 1140,
    kAutoRun = 1139,
    kCallSettings = 1142,
    kWideShift = 1144,
    kWideTriang = 1195,
    kIgnore = 1191,
    kCallOrvane = 1145,
    kProblem = 1125,
    kPicturePath = 1110,
};

DialogTemplate KurveTemplate() {
    DialogTemplate t{153, "What to do?", {260, 170}, "MS Shell Dlg", 8, {}};
    auto& c = t.controls;
    c.push_back(Label(7, 9, 24, 8, "Path"));
    c.push_back(EditBox(kPicturePath, 34, 7, 219, StyleReadOnly));
    // Multi-line box for the text of the problem with the current picture.
    c.push_back({kProblem, ControlKind::MultiLineEdit, dialogRect(7, 22, 246, 30), "", StyleBorder});
    c.push_back(Button(kUse, 7, 56, 90, 16, "USE --> next picture", StyleDefaultButton));
    c.push_back(Button(kNotAccept, 100, 56, 90, 16, "not accept  ==> next"));
    c.push_back(Button(kOnceAgain, 193, 56, 60, 16, "once again"));
    // The radius buttons R+, R-, U+ and U- share one handler case that sets a step code.
    c.push_back(Button(kTwice, 7, 76, 30, 14, "x 2"));
    c.push_back(Button(kRPlus, 40, 76, 26, 14, "R+"));
    c.push_back(Button(kRMinus, 68, 76, 26, 14, "R-"));
    c.push_back(Button(kUPlus, 96, 76, 26, 14, "U+"));
    c.push_back(Button(kUMinus, 124, 76, 26, 14, "U-"));
    c.push_back(Button(kLeft, 195, 76, 28, 14, "<<"));
    c.push_back(Button(kRight, 225, 76, 28, 14, ">>"));
    c.push_back(Check(kDisplay, 7, 94, 60, "DISPLAY"));
    c.push_back(Check(kAutoRun, 70, 94, 60, "AUTO RUN"));
    c.push_back(Check(kCallSettings, 133, 94, 80, "Call Settings"));
    c.push_back(Check(kWideShift, 7, 106, 100, "WIDESEARCH (sfift)"));
    c.push_back(Check(kWideTriang, 110, 106, 100, "WIDESEARCH (Triang)"));
    c.push_back(Check(kIgnore, 7, 118, 80, "ignore warning"));
    c.push_back(Label(7, 132, 246, 8, "click in picture to braek the automatically call of pictures"));
    c.push_back(Button(kSeriesBreak, 7, 146, 80, 16, "Series  BREAK"));
    c.push_back(Button(kListBreak, 90, 146, 90, 16, "ListingSeries  BREAK"));
    // Frames the Call Orvane box, which applies after a break.
    c.push_back({kLabel, ControlKind::GroupBox, dialogRect(184, 140, 69, 26), "after beark", StyleNone});
    c.push_back(Check(kCallOrvane, 189, 151, 60, "Call Orvane"));
    return t;
}

// ---- AllStars ----
enum : int { kAllPath = 1198, kAllSearch = 1087, kAllShort = 1088, kAllSub = 1155, kTakeIt = 1202 };

DialogTemplate AllStarsTemplate() {
    DialogTemplate t{164, "AllStars AllFiles  -  File-Liste wird erstellt", {260, 96}, "MS Shell Dlg", 8, {}};
    auto& c = t.controls;
    c.push_back(EditBox(kAllPath, 7, 7, 246, StyleReadOnly));
    // Multi-line label; at height 18 both lines show.
    c.push_back({kLabel, ControlKind::Static, dialogRect(7, 24, 100, 18), "SuchString für Filesuche\nHier bitte ändern",
                 StyleNone});
    c.push_back(EditBox(kAllSearch, 110, 26, 143));
    c.push_back(EditBox(kAllShort, 110, 42, 143, StyleReadOnly));
    c.push_back(Check(kAllSub, 7, 60, 150, "Alle Neben-Ordner einbeziehen"));
    c.push_back(Label(7, 78, 60, 8, "OK = Start"));
    c.push_back(Button(kTakeIt, 80, 74, 50, 14, "take it"));
    c.push_back(Button(IDOK, 140, 74, 50, 14, "OK", StyleDefaultButton));
    c.push_back(Button(IDCANCEL, 196, 74, 57, 14, "Abbrechen"));
    return t;
}

// With no dash, find gives npos and the whole text is kept; "sUma-C2" gives "sUma", and "-x" gives
// an empty string.
std::string BeforeDash(const std::string& text) { return text.substr(0, text.find('-')); }

} // namespace

// ---- Bildserie ----

Bildserie::Bildserie() : Dialog(BildserieTemplate()) {
    // The values of a new settings file, until the caller sets the settings.
    m_settings.m_nR = 8;
    // AUTO with R = 8 would give 24 for both S and U, so these defaults differ from its rule for
    // U.
    m_settings.m_nS = 24;
    m_settings.m_nU = 16;
    m_settings.m_nRpos = 4;
    m_settings.m_nAlignDist = 8;
    // All four ring sides start switched on.
    for (int& side : m_settings.m_anSides) side = 1;
    m_settings.m_bVarInCentre = 1;
    m_settings.m_bNewResultFile = 1;
}

bool Bildserie::onInit() {
    Dialog::onInit();
    // Mirrors the kList case of onCommand for the list mode held in the settings.
    enableItem(kSearch, m_settings.m_bListMode != 0);
    return true;
}

void Bildserie::exchange(DataExchange& dx) {
    SeriesSettings& s = m_settings;
    // Lower and upper bounds; when saving, a value outside them is refused by the data exchange.
    dx.number(kR, s.m_nR, 1, 50);
    dx.number(kS, s.m_nS, 2, 700);
    dx.number(kU, s.m_nU, 3, 100);
    dx.number(kRpos, s.m_nRpos, 0, 50); // a radius of the star, as R; 0 takes R / 2 at the next read
    dx.number(kAlign, s.m_nAlignDist, 0, 100);
    dx.check(kNorth, s.m_anSides[0]);
    dx.check(kSouth, s.m_anSides[1]);
    dx.check(kEast, s.m_anSides[2]);
    dx.check(kWest, s.m_anSides[3]);
    dx.check(kInfo, s.m_bSeriesInfoMode);
    dx.check(kDetail, s.m_bSeriesDetail);
    dx.check(kWide, s.m_bWideSearch);
    dx.check(kUsePos, s.m_bUsePos);
    dx.check(kSavePos, s.m_bSavePos);
    dx.check(kVarCentre, s.m_bVarInCentre);
    dx.check(kDelete, s.m_bNewResultFile);
    dx.check(kContinue, s.m_bContinue);
    dx.check(kList, s.m_bListMode);
    dx.text(kSearch, m_strSearch);
    dx.check(kSubfolders, s.m_bListSubfolders);
    dx.radio(kCreaTime, m_nSortMode);
    // The HotPixel box is kept in m_nColourIndexMode, and the Kill anomaly box in m_nMeasureFlag.
    dx.check(kHotPixel, s.m_nColourIndexMode);
    dx.check(kAnomaly, s.m_nMeasureFlag);
    // The light-curve program takes at most 198 stars.
    dx.number(kAddStars, s.m_nSeriesCount, 0, 198);
    dx.check(kStarList, s.m_bWriteStarList);
    // The counts carry no range.
    dx.number(kClicked, m_nClicked);
    dx.number(kCaptured, m_nCaptured);
    if (!dx.saving()) {
        // On loading, the three values become one text: 20, 41.5 and 38.2 give "20 41.50   38.20".
        // The chart is cut to 19 characters, the same limit the field gets at 307.
        m_strRaDe = platform::format("%i %5.2f   %5.2f", s.m_nRaHours, s.m_fRaMinutes, s.m_fDecDegrees);
        m_strChart = std::string(s.m_szChart).substr(0, 19);
    }
    dx.text(kRaDe, m_strRaDe);
    dx.text(kChart, m_strChart, 19);
    // The sky position and chart are written back only when saving, and only if the exchanges
    // before it did not fail. The scan result is not checked here, because onOk and CloseWith test
    // the same field with RaDeReadable first.
    if (dx.saving() && !dx.failed()) {
        int hours = 0;
        float minutes = 0, degrees = 0;
        ScanRaDe(m_strRaDe, hours, minutes, degrees);
        s.m_nRaHours = hours;
        s.m_fRaMinutes = minutes;
        s.m_fDecDegrees = degrees;
        // Copies into the fixed char array, bounded by its size.
        platform::copyText(s.m_szChart, sizeof s.m_szChart, m_strChart);
    }
    dx.text(kCheckStar, s.m_szCheckStar, sizeof s.m_szCheckStar);
    for (int k = 0; k < 5; ++k) {
        dx.text(kStarFields[k][0], m_strName[k]);
        for (int m = 0; m < 3; ++m) dx.number(kStarFields[k][m + 1], m_fMag[k][m]);
    }
    dx.text(kCatalogue, m_strCatalogue);
    dx.text(kStarName, m_strStarName);
    // The colour-index box is blanked on every load; no member is bound to it.
    if (!dx.saving()) setItemText(kColourIndex, "");
    dx.text(kPath, m_strPath);
}

// False after a message when the sky position field holds more than its three numbers.
bool Bildserie::RaDeReadable() {
    int hours = 0;
    float minutes = 0, degrees = 0;
    // Reads the control itself rather than m_strRaDe, so the check can run before updateData saves
    // anything.
    if (ScanRaDe(itemText(kRaDe), hours, minutes, degrees)) return true;
    host().messageBox(itemText(kRaDe) + "\nRA (h m)   DE (Grad): drei Zahlen, z.B. 20 41.50   38.20",
                      "Koordinaten des Ver\xC3\xA4nderlichen sind falsch");
    return false;
}

void Bildserie::CloseWith(Request request) {
    // The position is checked before the exchange. If either step fails, the dialog stays open and
    // m_nRequest keeps its old value.
    if (!RaDeReadable() || !updateData(true)) return;
    m_nRequest = request;
    endDialog(IDOK);
}

void Bildserie::onCommand(int id, ControlEvent event) {
    // Only clicks count; other control events are dropped.
    if (event != ControlEvent::Clicked) return;
    switch (id) {
        // SAVE POS and USE POS exclude each other: checking one clears the other, while unchecking
        // leaves the other as it is. The delete and continue boxes work the same way.
        case kSavePos:
            if (isChecked(kSavePos)) setChecked(kUsePos, 0);
            break;
        case kUsePos:
            if (isChecked(kUsePos)) setChecked(kSavePos, 0);
            break;
        case kDelete:
            if (isChecked(kDelete)) setChecked(kContinue, 0);
            break;
        case kContinue:
            if (isChecked(kContinue)) setChecked(kDelete, 0);
            break;
        // Keeps the search box usable only while list mode is checked.
        case kList: enableItem(kSearch, isChecked(kList) != 0); break;
        case kAuto: {
            // A typed R of any size gives its own values: OK refuses those out of range.
            const long long r = platform::atoiC(itemText(kR));
            // For example, R = 20 gives U = S = 60, RPos = 14 and Align = 20. R = 40 gives U =
            // 120, which OK then refuses against the limit of 100.
            setItemText(kU, std::to_string(3 * r));
            setItemText(kS, std::to_string(3 * r));
            setItemText(kRpos, std::to_string(static_cast<int>(0.7 * r)));
            setItemText(kAlign, std::to_string(r));
            break;
        }
        case kCopyCatalogue:
            // Puts the catalogue text into the name field of all five star rows.
            for (const auto& fields : kStarFields) setItemText(fields[0], itemText(kCatalogue));
            break;
        case kEdit: CloseWith(kEditSettings); break;
        case kCopy:
            // Copying wants SAVE POS on. Yes turns it on and clears USE POS to keep that pair
            // exclusive; No ends the command without copying.
            if (!isChecked(kSavePos)) {
                if (host().messageBox("SAVEPOS ist deaktiviert.", "SAVEPOS vor Kopieren aktivieren um zu speichern?",
                                      Buttons::YesNo) != IDYES)
                    break;
                setChecked(kSavePos, 1);
                setChecked(kUsePos, 0);
            }
            if (host().messageBox(itemText(kPath) + "\nDateiname in starFiles: setting_'Stername'.txt\nHinweis: "
                                                    "SAVE_POS sollte 1 sein und Sterne sollten angeklickt sein",
                                  "Soll dieses settingsfile in Ordner 'starFiles' aufgenommen werden?",
                                  Buttons::YesNo) == IDYES)
                CloseWith(kCopyToStarFiles);
            break;
        case kOpen:
            if (host().messageBox(itemText(kPath) + " wird im SerienVerzeichnis gelöscht" +
                                      "\nSettings-File aus 'starFiles' laden",
                                  "Open starFiles?", Buttons::YesNo) == IDYES)
                CloseWith(kOpenStarFiles);
            break;
        default: break;
    }
}

void Bildserie::onOk() {
    // List mode with a new series needs a search string, and text of blanks counts as empty. With
    // continue checked, the string may stay empty.
    if (isChecked(kList) && !isChecked(kContinue) && platform::trim(itemText(kSearch)).empty()) {
        host().messageBox("Wildcard-String ist leer, noch eintragen", "FileListe ist ausgewählt:");
        return;
    }
    if (!RaDeReadable()) return;
    // A plain OK carries no request.
    m_nRequest = kNone;
    Dialog::onOk();
}

// ---- KurveXXX ----

KurveXXX::KurveXXX() : Dialog(KurveTemplate()) {}

bool KurveXXX::onInit() {
    // The action flags are cleared each time the dialog opens, so a flag from the previous picture
    // cannot carry over. m_bAutoRun is cleared too, while the other check boxes keep their values.
    m_bAccept = m_bBreak = m_bListBreak = m_bRepeat = m_bAutoRun = 0;
    m_bDouble = 0;
    m_nRadiusStep = 0;
    // The window's x is the offset plus 100; for example, three >> clicks from offset 0 give 1200,
    // placing the window at x 1300.
    setPosition({m_nOffset + 100, 100}); // ">>" and "<<" move it
    return Dialog::onInit();
}

void KurveXXX::exchange(DataExchange& dx) {
    dx.check(kDisplay, m_bDisplay);
    dx.check(kAutoRun, m_bAutoRun);
    dx.check(kCallSettings, m_bCallSettings);
    dx.check(kWideShift, m_bWideShift);
    dx.check(kWideTriang, m_bWideTriang);
    dx.check(kIgnore, m_bIgnoreWarning);
    dx.check(kCallOrvane, m_bCallOrvane);
    dx.text(kProblem, m_strProblem);
    dx.text(kPicturePath, m_strPath);
}

void KurveXXX::onCommand(int id, ControlEvent event) {
    if (event != ControlEvent::Clicked) return;
    bool close = true;
    switch (id) {
        case kUse: m_bAccept = 1; break;
        case kNotAccept: break;
        case kOnceAgain: m_bRepeat = 1; break;
        case kTwice: m_bRepeat = m_bDouble = 1; break;
        case kRPlus:
        case kRMinus:
        case kUPlus:
        case kUMinus:
            m_bRepeat = 1;
            // Step codes: R+ is 1, R- is 2, U+ is 3 and U- is 4.
            m_nRadiusStep = id == kRPlus ? 1 : id == kRMinus ? 2 : id == kUPlus ? 3 : 4;
            break;
        case kSeriesBreak: m_bBreak = 1; break;
        case kListBreak: m_bListBreak = 1; break;
        case kRight:
        case kLeft:
            // Steps are 400. >> acts only below 1000 and << only above -500, so from 0 the offset
            // can reach 1200 or -800.
            if (id == kRight && m_nOffset < 1000) m_nOffset += 400;
            if (id == kLeft && m_nOffset > -500) m_nOffset -= 400;
            // Moving the window also asks for the picture to be shown again.
            m_bRepeat = 1;
            break;
        // Clicks on the check boxes leave the dialog open.
        default: close = false; break;
    }
    // The dialog closes only when the check boxes and texts were read back without failure.
    if (close && updateData(true)) endDialog(IDOK);
}

// Closing without a button: the picture is not accepted.
void KurveXXX::onCancel() {
    // The check-box states are still read back, so the caller sees them after a cancel.
    updateData(true);
    m_bAccept = 0;
    endDialog(IDCANCEL);
}

// ---- AllStars ----

AllStars::AllStars() : Dialog(AllStarsTemplate()) {}

bool AllStars::onInit() {
    Dialog::onInit();
    // The read-only box shows the part of the search string before the first dash.
    setItemText(kAllShort, BeforeDash(m_strSearch));
    return true;
}

void AllStars::exchange(DataExchange& dx) {
    dx.text(kAllPath, m_strPath);
    dx.text(kAllSearch, m_strSearch);
    dx.check(kAllSub, m_bSubfolders);
}

void AllStars::onCommand(int id, ControlEvent event) {
    // OK and Cancel go to the base dialog; only take it is handled here.
    if (id != kTakeIt || event != ControlEvent::Clicked) return;
    if (!updateData(true)) return;
    // Take it saves the search string cut at the first dash, while OK keeps it whole.
    m_strSearch = BeforeDash(m_strSearch);
    endDialog(IDOK);
}

} // namespace brelmo
