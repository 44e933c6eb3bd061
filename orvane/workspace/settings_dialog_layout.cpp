// The layout of the settings dialog: its groups, labels, fields and buttons in dialog units.

#include "orvane/workspace/settings_dialog_controls.h"

namespace orvane::settings_dialog {

using namespace platform;

DialogTemplate SettingsDialogTemplate() {
    DialogTemplate t{131, "Settings  Orvane", {512, 353}, "MS Sans Serif", 8, {}};
    // Every helper below appends to this list, so the controls end up in the same order as the
    // calls.
    auto& c = t.controls;
    // Static text and group boxes get id 0 and are never looked up by id. A label is placed 2
    // units below the y it is given, so it lines up with an edit at the same y: label(10, 28, …)
    // lands at 30, next to the edit at 28.
    auto label = [&](int x, int y, int w, int h, const char* text) {
        c.push_back({0, ControlKind::Static, dialogRect(x, y + 2, w, h), text, StyleNone});
    };
    // Edits are always 12 units high and always get a border and horizontal scrolling. Any extra
    // style passed in (read-only, hidden, disabled) is ORed on top.
    auto edit = [&](int id, int x, int y, int w, unsigned style = StyleNone) {
        c.push_back({id, ControlKind::Edit, dialogRect(x, y, w, 12), "", StyleBorder | StyleAutoHScroll | style});
    };
    // Check boxes are fixed at 10 units high. A caption needing two lines has to be pushed
    // directly, as the colour-correction check is.
    auto check = [&](int id, int x, int y, int w, const char* text, unsigned style = StyleNone) {
        c.push_back({id, ControlKind::CheckBox, dialogRect(x, y, w, 10), text, style});
    };
    auto button = [&](int id, int x, int y, int w, int h, const char* text) {
        c.push_back({id, ControlKind::PushButton, dialogRect(x, y, w, h), text, StyleNone});
    };
    auto group = [&](int x, int y, int w, int h, const char* text) {
        c.push_back({0, ControlKind::GroupBox, dialogRect(x, y, w, h), text, StyleNone});
    };

    // Left column: star, comparison stars, colour channels, errors, the comment button and the closing buttons.
    group(4, 2, 170, 112, "Stars");
    // The three columns run from x 4 to 174, 178 to 340 and 344 to 508, with a 4-unit gap between
    // the groups.
    button(kReadStar, 10, 12, 40, 12, "read");
    button(kSaveStar, 54, 12, 40, 12, "save");
    label(10, 28, 70, 10, "VarName  Her  AR");
    edit(kStarName, 82, 28, 86);
    label(10, 42, 70, 10, "BAV Name:");
    edit(kBavName, 82, 42, 86);
    label(10, 56, 70, 10, "Type:");
    edit(kType, 82, 56, 86);
    label(10, 70, 70, 10, "RAh RAm DE");
    // The three coordinate edits (82–104, 106–136, 138–168) together fill the same span as the
    // full-width fields above them.
    edit(kRAh, 82, 70, 22);
    edit(kRAm, 106, 70, 30);
    edit(kDE, 138, 70, 30);
    check(kMaximum, 10, 86, 50, "Maximum");
    check(kMinimum, 70, 86, 60, "Minimum");
    check(kSecMinimum, 10, 99, 100, "Secondary minimum");

    group(4, 116, 170, 92, "C-Stars       mag");
    // The status line is read-only, so only the code fills it.
    edit(kStatus, 10, 126, 120, StyleReadOnly);
    check(kCompValid, 136, 127, 32, "val");
    // The rows are 13 units apart: y 141, 154, …, 193. The last edit ends at 205, inside the
    // group's bottom edge at 208.
    for (int k = 0; k < 5; ++k) {
        edit(kCompNameIds[k], 10, 141 + 13 * k, 110);
        edit(kCompMagIds[k], 124, 141 + 13 * k, 44);
    }

    group(4, 210, 170, 38, "Farbkanäle");
    check(kBlue, 10, 220, 40, "BLUE");
    check(kVisual, 56, 220, 60, "VISUAL (G)");
    check(kRed, 122, 220, 40, "RED");
    check(kShowBV, 10, 234, 40, "B-V");
    check(kShowVR, 56, 234, 40, "V-R");

    group(4, 250, 170, 38, "Estimated error");
    label(10, 260, 34, 10, "for MAX ");
    edit(kErrMax, 44, 260, 36);
    label(88, 260, 34, 10, "for MIN");
    edit(kErrMin, 124, 260, 44);
    // No helper creates radio buttons, so both are pushed directly. Only the first of the pair
    // carries StyleGroup.
    c.push_back({kMinutes, ControlKind::RadioButton, dialogRect(10, 274, 50, 10), "Minutes", StyleGroup});
    c.push_back({kDays, ControlKind::RadioButton, dialogRect(70, 274, 50, 10), "Days", StyleNone});

    // This button is 24 units high to fit its two-line caption.
    c.push_back({kCommentFromData, ControlKind::PushButton, dialogRect(4, 293, 82, 24),
                 "Type, Period, Epoch\nData --> Comment", StyleNone});
    // The button helper takes no style, so the buttons that need StyleDefaultButton are pushed
    // directly.
    c.push_back({IDOK, ControlKind::PushButton, dialogRect(90, 291, 84, 14), "Calculation + OK", StyleDefaultButton});
    c.push_back({IDCANCEL, ControlKind::PushButton, dialogRect(90, 307, 84, 14), "Abbrechen", StyleNone});

    // Middle column: photo, camera and telescope, observers, the outliers of a read.
    group(178, 2, 162, 52, "Photo");
    label(184, 12, 70, 10, "Chip Temperature");
    edit(kChipTemp, 258, 12, 76);
    label(184, 26, 70, 10, "Exposure time");
    edit(kExposure, 258, 26, 76);
    label(184, 40, 70, 10, "Measure Aperture");
    edit(kAperture, 258, 40, 76);

    group(178, 56, 162, 150, "Cam + Tel");
    button(kReadCamera, 184, 66, 40, 12, "read");
    button(kSaveCamera, 228, 66, 40, 12, "save");
    const char* camLabels[] = {"Camera", "Chip size", "Pixel distance", "Binning", "ISO/ GAIN", "Filter"};
    const int camIds[] = {kCamera, kChipSize, kPixelPitch, kBinning, kISO, kFilter};
    // The six rows run from y 80 to 145. The last edit ends at 157, which is exactly where the
    // filter note below begins.
    for (int k = 0; k < 6; ++k) {
        label(184, 80 + 13 * k, 70, 10, camLabels[k]);
        edit(camIds[k], 258, 80 + 13 * k, 76);
    }
    // The note is 20 units high so its long text can wrap onto a second line.
    label(184, 157, 150, 20, "Filter= CV(none), TG,-Ir, TRTGTB, RGB=Farbkorr.");
    label(184, 179, 70, 10, "Telescope");
    edit(kTelescope, 258, 179, 76);
    label(184, 192, 70, 10, "Focal length");
    edit(kFocalLength, 258, 192, 76);

    group(178, 208, 162, 82, "Observer");
    button(kReadObserver, 184, 218, 40, 12, "read");
    button(kSaveObserver, 228, 218, 40, 12, "save");
    // The label's explicit line break makes it two lines high. The two edits sit at 234, level
    // with the label's second half.
    label(184, 231, 60, 20, "Observer+\nBAV-abbr");
    edit(kObserver, 246, 234, 56);
    edit(kBavCode, 304, 234, 30);
    label(184, 254, 60, 10, "Location");
    edit(kLocation, 246, 254, 88);
    label(184, 266, 60, 20, "Observer2+\nBAV-abbr");
    edit(kObserver2, 246, 269, 56);
    edit(kBavCode2, 304, 269, 30);

    label(180, 292, 112, 20, "Ausreißer beim lesen eliminieren\n0,1,2,3");
    edit(kOutlierSigma, 294, 294, 16);
    label(312, 294, 28, 10, "Sigma");

    // Right column: display and Fourier, colour correction, the other options.
    group(344, 2, 164, 164, "Display");
    label(350, 12, 62, 10, "max Helligkeit");
    edit(kMagTop, 414, 12, 40);
    // Placed at y 18, this check box sits between the two magnitude rows at 12 and 25, beside both
    // of them.
    check(kFixedRange, 462, 18, 40, "fix");
    label(350, 25, 62, 10, "min Helligkeit");
    edit(kMagBottom, 414, 25, 40);
    check(kBigPoints, 350, 39, 60, "big points");
    check(kFourier, 414, 39, 90, "Fourier Approx.");
    check(kColouredFold, 350, 52, 150, "- colored conv.  - Vergleich");
    check(kDerivatives, 350, 65, 90, "1.+2. derivation");
    label(350, 78, 62, 10, "Coeff.  1...20");
    edit(kFourierOrder, 414, 78, 24);
    label(350, 91, 62, 10, "Period  (days)");
    edit(kFourierPeriod, 414, 91, 60);
    button(kSpanPeriod, 414, 104, 56, 12, "AnzBereich");
    button(kDoublePeriod, 474, 104, 28, 12, "x2");
    check(kMovingAverage, 350, 106, 62, "Moving average");
    label(350, 116, 122, 20, "Number of values for moving average\n(odd number)");
    edit(kMovingCount, 474, 119, 28);
    // Because it is hidden, this edit leaves the slot to the right of the period field (x 474, y
    // 91) empty on screen.
    edit(kCurrentStar, 474, 91, 28, StyleHidden);
    label(350, 139, 62, 10, "Kat.-Periode");
    edit(kCatPeriod, 414, 139, 88);
    label(350, 152, 62, 10, "Kat-Epoche");
    edit(kCatEpoch, 414, 152, 88);

    group(344, 168, 164, 112, "Color Correction  +  AAVSO");
    check(kDayAveraged, 350, 178, 80, "average of day");
    label(350, 191, 66, 10, "MAG ERROR (mag)");
    edit(kMagError, 418, 191, 40);
    label(350, 204, 66, 10, "KNAME (check star)");
    edit(kCheckStar, 418, 204, 84);
    // The caption is two lines, so the check box needs a height of 20, which the check helper
    // cannot give.
    c.push_back({kUseTbvTvr, ControlKind::CheckBox, dialogRect(350, 217, 62, 20), "use  Tbv Tvr \nCbv Cvr", StyleNone});
    const char* coefLabels[] = {"Tb", "Tg", "Tr", "Tbv", "Tvr", "Cbvo", "Cvro"};
    const int coefIds[] = {kTb, kTg, kTr, kTbv, kTvr, kCbvo, kCvro};
    // The first three coefficients share row 220: labels at 414, 444, 474 and edits at 425, 455,
    // 485. The last edit ends at 503, inside the group edge at 508.
    for (int k = 0; k < 3; ++k) {
        label(414 + 30 * k, 220, 10, 10, coefLabels[k]);
        edit(coefIds[k], 425 + 30 * k, 220, 18);
    }
    // The other four coefficients go on row 240 at 39-unit steps: labels at 350, 389, 428, 467 and
    // edits at 369, 408, 447, 486, the last ending at 504.
    for (int k = 3; k < 7; ++k) {
        label(350 + 39 * (k - 3), 240, 18, 10, coefLabels[k]);
        edit(coefIds[k], 369 + 39 * (k - 3), 240, 18);
    }
    label(350, 253, 24, 10, "Chart");
    edit(kChart, 376, 253, 126);
    check(kDaylight, 350, 267, 70, "Daylight saving", StyleDisabled);
    check(kDetails, 424, 267, 80, "DETAILs allowed", StyleDisabled);

    label(346, 283, 86, 10, "Elimination low values");
    edit(kElimLow, 434, 283, 30);
    label(468, 283, 38, 10, "0...1.0");
    check(kElimErrors, 346, 296, 96, "E elimination of errors");
    label(444, 296, 36, 10, "max Error");
    edit(kSwaspMaxErr, 482, 296, 26);
    label(346, 309, 76, 10, "Time difference(h)");
    edit(kTimeDiff, 424, 309, 30, StyleDisabled);

    // The two comments, one line across the dialog each.
    edit(kMiniMaxComment, 4, 324, 504);
    // Both comment edits span 4 to 508, the full width between the margins. The second one ends at
    // y 350, which still fits within the template's height of 353.
    edit(kReportComment, 4, 338, 504);
    return t;
}

} // namespace orvane::settings_dialog
