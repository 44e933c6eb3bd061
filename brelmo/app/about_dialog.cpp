// The about box.

#include "brelmo/app/brelmo_app.h"

namespace brelmo {

using namespace platform;

namespace {

// Returns the whole layout by value: id 100, caption, size 260 x 110, font name and 8, then four
// controls. The three static texts share id -1. Only the OK button has a command id, IDOK, and it
// is the default button.
DialogTemplate aboutTemplate() {
    return {100,
            "Info über Brelmo",
            {260, 110},
            "MS Shell Dlg",
            8,
            {{-1, ControlKind::Static, dialogRect(10, 10, 24, 24), "\xE2\x98\x85", StyleNone},
             {-1, ControlKind::Static, dialogRect(40, 10, 210, 40),
              "Brelmo TestVersion V12.6\n\nAnalysis program for star-fieald imagest\nCalculation of the brightness of "
              "stars",
              StyleNone},
             {-1, ControlKind::Static, dialogRect(40, 60, 210, 10),
              "ATTENTION:    max. size of picture is 5000 x 3000 pixel", StyleNone},
             {IDOK, ControlKind::PushButton, dialogRect(200, 88, 50, 14), "OK", StyleDefaultButton}}};
}

} // namespace

CAboutDlg::CAboutDlg() : Dialog(aboutTemplate()) {}

} // namespace brelmo
