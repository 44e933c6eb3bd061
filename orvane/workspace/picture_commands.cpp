// Pictures of the light-curve view: the view as a black-and-white BMP file, and the screen (whole or a fixed
// part) as a PNG file under the BAV picture name. A picture already at that name, whichever command took it, is
// replaced only when the user says so; the status bar names where a picture went.

#include <string>

#include "orvane/files/colour_transformation.h"
#include "orvane/files/view_bitmap.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

void CPeriodView::SaveViewAsBmp() {
    platform::Host& h = host();
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Save;
    request.initialName = "*.bmp";
    request.defaultExtension = "bmp"; // a name typed without one gets it
    request.mustExist = false;
    request.hideReadOnly = true;
    const std::vector<std::string> chosen = h.fileDialog(request);
    if (chosen.empty()) return; // a cancelled dialog says nothing
    const std::string path = h.resolvePath(chosen[0]);
    h.setCursor(platform::CursorShape::Wait);
    const std::string bmp = PackViewBmp(h.paintOffscreen(*this, {kBmpPaintWidth, kBmpHeight}));
    std::string cause;
    const bool written = platform::writeWholeFile(path, bmp, &cause);
    h.setCursor(platform::CursorShape::Arrow);
    if (!written) {
        h.messageBox(path + "\n" + cause, "Datei konnte nicht geschrieben werden");
        return;
    }
    h.beep(800, 50);
}

void CPeriodView::OnScreenToPng() { SaveScreenPng(1); }

void CPeriodView::OnFullScreenToPng() { SaveScreenPng(0); }

int CPeriodView::SaveScreenPng(int cut, bool offerReport) {
    // The MiniMax report started from here takes no picture: this command takes the one.
    if (m_bTakingScreenPng) return 0;
    platform::Host& h = host();
    if (offerReport && CharacterCount(m_szPngName) < 19) {
        const int answer = h.messageBox("Der BAV-Filename ist noch nicht gebildet.\nEmpfehlung:\nSTB_Sternname_JD_"
                                        "BAVKürzel.png\nLösung: Jetzt MiniMax erzeugen.",
                                        "MiniMax erzeugen?", platform::Buttons::YesNo);
        if (answer == platform::IDYES) {
            m_bTakingScreenPng = true;
            WriteBavMiniMaxReport(1);
            m_bTakingScreenPng = false;
            if (CharacterCount(m_szPngName) < 19) return -2; // the report formed no name
        } else {
            platform::copyText(m_szPngName, sizeof m_szPngName, "STB_Sternname_JD_BAVKürzel.png");
        }
    }
    const std::string name = m_szPngName;
    if (platform::fileNameOf(name).find(' ') != std::string::npos) {
        h.messageBox(name, "Abbruch: Dateiname (Sternname) enthält Space");
        return -1;
    }
    const std::string path = h.resolvePath(name);
    if (platform::fileExists(path) && h.messageBox("Das Bild gibt es schon:\n" + path + "\nErsetzen?", "Bild ersetzen?",
                                                   platform::Buttons::YesNo) != platform::IDYES)
        return -3;
    const std::optional<platform::Rect> part =
        cut == 1 ? std::optional<platform::Rect>(platform::Rect{5, 75, 1400, 1050}) : std::nullopt;
    const platform::ScreenGrab grab = h.grabScreen(path, part);
    if (!grab.written) {
        h.messageBox(path + "\n" + grab.cause, "boxcutter failed");
        return -2;
    }
    h.setStatusText("Bild gespeichert: " + path);
    h.beep(400, 200);
    h.beep(800, 200);
    return 0;
}

} // namespace orvane
