/*
 * Builds the layout of the Einstellungen dialog in code, ties its controls to the members and
 * checks the values on OK. settingsTemplate lays out two columns. On the left are star search
 * rows, each a label and an edit field, stacked by a running y, followed by the brightness
 * measurement group. On the right are the processing, subtraction and catalogue groups at fixed
 * positions. exchange binds each control id to its member, giving many numeric fields a lower and
 * upper bound. onOk first takes the data from the controls, then returns without ending the dialog
 * while any check fails, so the user can correct the value shown in the message.
 */
#include "brelmo/workspace/settings_dialog.h"

namespace brelmo {

using namespace platform;

namespace {

// Control ids of the template. Each one here is placed once in settingsTemplate and bound once in
// exchange, so a new control needs both.
enum : int {
    kDeltaHell = 1002,
    kInfoMode = 1005,
    kMinDistance = 1000,
    kFilterRuns = 1003,
    kRange = 1057,
    kAperture = 1070,
    kMaximum = 1071,
    kBorderline = 1069,
    kRing = 1066,
    kSearchStars = 1067,
    kSmoothings = 1068,
    kBrighter = 1076,
    kSmaller = 1075,
    kSubtractOffset = 1084,
    kBorder = 1058,
    kTolerance = 1086,
    kMeasure = 1072,
    kRadius = 1093,
    kHideProblems = 1094,
    kSave = 1098,
    kSubtract = 1105,
    kFlatten = 1106,
    kPsfFilter = 1107,
    kFixRing = 1115,
    kCentroid = 1073,
    kRingMax = 1074,
    kTimeZone = 1119,
    kEnvironment = 1185,
    kWantedStars = 1187,
    kHotPixel = 1196,
    kFirstIsMaster = 1197,
    kInvert = 1204,
};

// Labels and group boxes take id -1: they are never bound in exchange.
ControlTemplate Label(int x, int y, int w, int h, const char* text) {
    return {-1, ControlKind::Static, dialogRect(x, y, w, h), text, StyleNone};
}
// Edit fields are 12 units high and 36 wide unless a width is given.
ControlTemplate EditBox(int id, int x, int y, int w = 36) {
    return {id, ControlKind::Edit, dialogRect(x, y, w, 12), "", StyleAutoHScroll | StyleBorder};
}
ControlTemplate Check(int id, int x, int y, int w, const char* text) {
    return {id, ControlKind::CheckBox, dialogRect(x, y, w, 10), text, StyleNone};
}
ControlTemplate Group(int x, int y, int w, int h, const char* text) {
    return {-1, ControlKind::GroupBox, dialogRect(x, y, w, h), text, StyleNone};
}

DialogTemplate settingsTemplate() {
    DialogTemplate t{130, "Settings", {430, 326}, "MS Shell Dlg", 8, {}};
    auto& c = t.controls;
    // Star search, left.
    const struct {
        int id;
        const char* label;
        int lines;
    } left[] = {{kDeltaHell, "Limit over environment for identification of stars", 2},
                {kMinDistance, "minimal distance of doubble stars (pixel)", 2},
                {kFilterRuns, "Number of runs for Filter", 1},
                {kRange, "Bereich in Pixel", 1},
                {kBorder, "Border area in the image (non calculated area (not active)", 2},
                {kWantedStars, "Number of stars for measurement", 1},
                {kEnvironment, "environment  u=", 1},
                {kTimeZone, "TimeZone:\n_UT, _MEZ, _MESZ", 2}};
    // Running top of the left column. A two-line label takes 22 units and a one-line label 16.
    // Traced from 7 through the eight rows: 29, 51, 67, 83, 105, 121, 137, 159, so InfoMode sits
    // at 159 and the group box at 175.
    int y = 7;
    for (const auto& row : left) {
        c.push_back(Label(7, y, 150, 8 * row.lines, row.label));
        // The field moves down 2 units per extra label line to line up with the label. The time
        // zone field is wider (50) for its suffix text.
        c.push_back(EditBox(row.id, 162, y + (row.lines - 1) * 2, row.id == kTimeZone ? 50 : 36));
        y += row.lines == 2 ? 22 : 16;
    }
    c.push_back(Check(kInfoMode, 7, y, 100, "InfoMode"));
    y += 16;
    c.push_back(Group(7, y, 205, 82, "Measurement brightness"));
    c.push_back(Check(kAperture, 14, y + 12, 80, "circular aperture:"));
    c.push_back(Label(100, y + 13, 14, 8, "R="));
    c.push_back(EditBox(kRadius, 116, y + 11, 30));
    c.push_back(Label(28, y + 25, 120, 8, "(= circular 2*aperture)"));
    c.push_back(Check(kMaximum, 14, y + 37, 150, "Maximum of brightness"));
    c.push_back(Check(kBorderline, 14, y + 50, 150, "Boarderline (minimum)"));
    c.push_back(Check(kRing, 14, y + 63, 150, "Ring around  star"));
    // Steps past the 82-high measurement group plus a gap, so the FixRing row starts just below
    // the box.
    y += 90;
    c.push_back(Label(7, y + 2, 100, 8, "FixRing (0=variabel)"));
    c.push_back(EditBox(kFixRing, 110, y, 30));
    c.push_back(Check(kCentroid, 7, y + 17, 200, "Pos. Schwerpunkt berechnen"));
    c.push_back(Check(kRingMax, 7, y + 30, 200, "Pos. RingMax berechnen (!)"));
    c.push_back(Check(kHideProblems, 7, y + 43, 200, "Problemsterne Hell ausblenden"));

    // Standard processing and the rest, right.
    const int x = 222;
    c.push_back(Group(x, 4, 200, 136, "standard processing"));
    c.push_back(Check(kHotPixel, x + 7, 16, 180, "HotPixel entfernen"));
    const struct {
        int id;
        const char* label;
    } steps[] = {
        {kSmoothings, "Anzahl Glättungen"}, {kBrighter, "Anzahl Bild -> Heller"}, {kSmaller, "Anzahl Bild -> kleiner"}};
    // Three rows 16 units apart. Each edit field is set 2 units above its label, because the field
    // is 12 high against the label's 8.
    for (int i = 0; i < 3; ++i) {
        c.push_back(Label(x + 7, 31 + 16 * i, 120, 8, steps[i].label));
        c.push_back(EditBox(steps[i].id, x + 150, 29 + 16 * i, 36));
    }
    c.push_back(Check(kPsfFilter, x + 7, 80, 180, "PSF Sternfilter"));
    c.push_back(Check(kSearchStars, x + 7, 93, 180, "search stars"));
    c.push_back(Check(kMeasure, x + 7, 106, 180, "Helligkeit messen"));
    c.push_back(Check(kFlatten, x + 7, 119, 180, "Flatfield Abgleich"));
    c.push_back(Group(x, 146, 200, 46, "Subtraction"));
    c.push_back(Check(kSubtract, x + 7, 158, 180, "Bild subtrahieren"));
    c.push_back(Label(x + 7, 174, 138, 8, "Bei Subtraktion addierter Wert"));
    c.push_back(EditBox(kSubtractOffset, x + 150, 172, 36));
    c.push_back(Group(x, 198, 200, 32, "Katalogzuordnung"));
    c.push_back(Label(x + 7, 213, 138, 8, "Tolleranz beim Suchen in BogenSec"));
    c.push_back(EditBox(kTolerance, x + 150, 211, 36));
    c.push_back(Check(kFirstIsMaster, x + 7, 238, 180, "1. Pic is MaserPic"));
    c.push_back(Check(kInvert, x + 7, 251, 180, "Invertieren (raw, cr2)"));
    c.push_back(Check(kSave, x + 7, 264, 180, "save"));
    c.push_back({IDOK, ControlKind::PushButton, dialogRect(x + 80, 290, 55, 14), "OK", StyleDefaultButton});
    c.push_back({IDCANCEL, ControlKind::PushButton, dialogRect(x + 142, 290, 55, 14), "Abbrechen", StyleNone});
    return t;
}

} // namespace

Einstellungen::Einstellungen() : Dialog(settingsTemplate()) {}

// The number fields with two trailing values bound the entry (for example radius 1 to 50,
// environment 2 to 60). The time zone text is limited to 19 characters.
void Einstellungen::exchange(DataExchange& dx) {
    dx.number(kDeltaHell, m_nDeltaHell);
    dx.check(kInfoMode, m_bInfoMode);
    dx.number(kMinDistance, m_fMinStarDistance);
    dx.number(kFilterRuns, m_nFilterRuns);
    dx.number(kRange, m_nRangePixels, 0, 1000);
    dx.check(kAperture, m_bMethodAperture);
    dx.check(kMaximum, m_bMethodMaximum);
    dx.check(kBorderline, m_bMethodBorderline);
    dx.check(kRing, m_bMethodRing);
    dx.check(kSearchStars, m_bStdSearchStars);
    dx.number(kSmoothings, m_nSmoothings, 0, 100);
    dx.number(kBrighter, m_nBrighterSteps, 0, 100);
    dx.number(kSmaller, m_nSmallerSteps, 0, 100);
    dx.number(kSubtractOffset, m_nSubtractOffset);
    dx.number(kBorder, m_nBorder, 0, 500);
    dx.number(kTolerance, m_dToleranceArcSec);
    dx.check(kMeasure, m_bStdMeasure);
    dx.number(kRadius, m_nApertureRadius, 1, 50);
    dx.check(kHideProblems, m_bHideProblemStars);
    dx.check(kSave, m_bSave);
    dx.check(kSubtract, m_bStdSubtract);
    dx.check(kFlatten, m_bStdFlatten);
    dx.check(kPsfFilter, m_bStdPsfFilter);
    dx.number(kFixRing, m_nFixRing, 0, 18);
    dx.check(kCentroid, m_bStdCentroid);
    dx.check(kRingMax, m_bStdRingMax);
    dx.text(kTimeZone, m_strTimeZone, 19);
    dx.number(kEnvironment, m_nEnvironmentRadius, 2, 60);
    dx.number(kWantedStars, m_nWantedStars, 2, 9999);
    dx.check(kHotPixel, m_bStdHotPixel);
    dx.check(kFirstIsMaster, m_bFirstIsMaster);
    dx.check(kInvert, m_bInvertRaw);
}

// The data is taken first; a failed update returns before any of the checks below run.
void Einstellungen::onOk() {
    if (!updateData(true)) return;
    // The four method check boxes must add to exactly 1. For example, aperture and ring both
    // checked give 2, and the dialog stays open.
    if (m_bMethodAperture + m_bMethodMaximum + m_bMethodBorderline + m_bMethodRing != 1) {
        host().messageBox("Eine (nur eine) Methode zur \nHelligkeitsmessung muss gewählt werden");
        return;
    }
    if (m_bStdRingMax && m_bStdCentroid) {
        host().messageBox("RingMax UND Schwerpunkt machen keinen Sinn", "Warnung");
        return;
    }
    // The aperture radius must be below the environment radius: R=8 with u=16 passes, R=16 with
    // u=16 does not.
    if (m_nApertureRadius >= m_nEnvironmentRadius) {
        host().messageBox("LochRadius muss kleiner als UmgebungsRadius sein", "Warnung");
        return;
    }
    // exchange accepts up to 9999 stars, but OK is refused from 400 on, so 399 is the largest
    // count that closes the dialog.
    if (m_nWantedStars >= 400) {
        host().messageBox("Die Anzahl der Sterne\n(Number of star for measurement)\nist vorerst auf 399 beschränkt",
                          "Abbruch");
        return;
    }
    // brelmo.ini keeps the time zone as one word of its line.
    if (m_strTimeZone.empty() || m_strTimeZone.find_first_of(" \t\r\n") != std::string::npos) {
        host().messageBox("TimeZone: ein Wort ohne Leerzeichen, 1 bis 19 Zeichen (z.B. _MEZ)", "Warnung");
        return;
    }
    // This message only informs: the dialog still closes with OK.
    if (m_bInvertRaw) host().messageBox("BildInvertieren=1", "Ab jetzt: Invertieren");
    endDialog(IDOK);
}

// The notice appears on every cancel before the base class closes the dialog; none of the checks
// in onOk run here.
void Einstellungen::onCancel() {
    host().messageBox("Baustelle", "Prüfungen der eingegebenen Daten sind unwiksam");
    Dialog::onCancel();
}

} // namespace brelmo
