// The File menu's own commands of the light-curve window: save, print and print preview only tell that they
// do nothing yet (the framework's document handling never runs for this window), and the picture file name
// goes to the clipboard.

#include <cstring>

#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr const char* kNotBuiltYet = "Hier ist noch eine Baustelle";

} // namespace

void CPeriodView::OnFileSave() { host().messageBox(kNotBuiltYet, "FileSave"); }

void CPeriodView::OnFilePrint() { host().messageBox(kNotBuiltYet, "FilePrint"); }

void CPeriodView::OnFilePrintPreview() { host().messageBox(kNotBuiltYet, "FilePrintPreview"); }

void CPeriodView::OnFileNameToClipboard() {
    if (m_nSrcMacho == 1) {
        CopyToClipboard("MACHO" + m_strStarName + ".jpg");
    } else {
        // Until a MiniMax report names the picture, a pattern of the name stands in for it.
        if (std::strlen(m_szMiniMaxFile) < 5) {
            host().messageBox("erst MiniMax-File speichern\nhier nur ein Provisorium", "Hinweis");
            platform::copyText(m_szMiniMaxFile, sizeof m_szMiniMaxFile, "STB_Sternname_JDhel_Bem_Kürzel.jpg");
        }
        CopyToClipboard(m_szMiniMaxFile);
    }
    host().beep(600, 800);
}

} // namespace orvane
