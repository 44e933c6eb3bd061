// The BAV report and the column exports (ETD, HADS, LiKu2): check, name, write and show.

#include <string>

#include "orvane/files/bav_report.h"
#include "orvane/files/colour_transformation.h"
#include "orvane/files/column_exports.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

// A new report (mode 0) that is opened after writing; the menu's add command below passes mode 1
// instead.
void CPeriodView::OnBavReport() { WriteBavReport(0, 1); }

void CPeriodView::OnBavReportAdd() { WriteBavReport(1, 1); }

// Mode 0 starts a new file named from the star, asks before replacing one and writes with "w+".
// Mode 1 appends with "a+" to the file the last successful write recorded. Open 1 shows the file
// afterwards.
void CPeriodView::WriteBavReport(int mode, int open) {
    platform::Host& h = host();
    // More than 40 characters cancels before anything is split or written.
    if (CharacterCount(m_strStarName) > 40) {
        h.messageBox(m_strStarName, "BAV Abbruch: Name darf höchstens 40 Zeichen lang sein");
        return;
    }
    const std::optional<BavReportStar> star = SplitBavReportStar(m_strStarName);
    // A name that cannot be split cancels silently unless info mode is 1.
    if (!star) {
        if (m_nInfoMode == 1) h.messageBox("Name muss _ oder Space enthalten", "Abbruch:");
        return;
    }
    std::string folder, name;
    if (mode == 0) {
        folder = platform::folderOf(m_strDefaultDir);
        name = BavReportName(*this, *star);
    } else {
        // An empty path means no report has been written yet, so there is nothing to append to.
        if (m_szReportFile[0] == '\0') {
            h.messageBox("Noch keine Report-Datei: zuerst BAV Report", "Abbruch:");
            return;
        }
        folder = platform::folderOf(m_szReportFile);
        name = platform::fileNameOf(m_szReportFile);
    }
    if (HasForbiddenReportCharacter(folder, name)) {
        h.messageBox(kForbiddenNameText, "Abbruch");
        return;
    }
    if (!AskTimeBaseIfUnknown()) return; // the points' head line names it
    const std::string path = h.resolvePath(folder + name);
    // Only a new report asks before replacing; an append never does.
    if (mode == 0 && !ReplaceReportAllowed(path)) return;
    if (!WriteReportText(path, mode == 0 ? "w+" : "a+", ComposeBavReport(*this))) return;
    // Recorded only after a successful write, so a later append goes to this file.
    platform::copyText(m_szReportFile, sizeof m_szReportFile, path);
    if (open == 1) RunWordpad(path);
    h.beep(500, 100);
    h.beep(1000, 100);
}

void CPeriodView::OnEtdReport() {
    if (m_nInfoMode == 1)
        host().messageBox("1. Clean Data, als Streuung wird die vom ersten Vergleichsstern genommen", "ETD-Report");
    // The collection takes only measured points: switched-off ones are removed first.
    OnDataCleaning();
    const std::string path = host().resolvePath(EtdReportPath(*this, platform::folderOf(m_strDefaultDir)));
    if (!WriteReportText(path, "w+", ComposeEtdReport(*this))) return;
    host().beep(800, 500);
    RunWordpad(path);
}

void CPeriodView::OnHadsReport() {
    // Any value other than 1 warns: YES cancels, NO takes the times as heliocentric.
    if (m_nHJD != 1) {
        if (host().messageBox("Es wurde nicht erkannt, dass JDhel gelesen wurden.\n\rEs müssen aber JDhel Zeiten "
                              "gespeichert sein.\n\rBitte Koordinaten eingeben (Light curve/Settings),\n\rund Light "
                              "curve/all JD --> JDhel klicken.\n\r\n\rYES = Abbruch\n\rNO  = Warnung ignorieren, JD "
                              "ist bereits JDhel",
                              "HDAS-Report Warnung", platform::Buttons::YesNo) == platform::IDYES)
            return;
        // Kept, so the warning does not come again for these times.
        m_nHJD = 1;
    }
    const std::string path = host().resolvePath(HadsReportPath(*this, platform::folderOf(m_strDefaultDir)));
    if (!WriteReportText(path, "w+", ComposeHadsReport(*this))) return;
    host().beep(800, 500);
    RunWordpad(path);
}

void CPeriodView::OnLiKu2Report() { WriteLiKu2Report(1); }

void CPeriodView::WriteLiKu2Report(int open) {
    if (m_nInfoMode == 1) host().messageBox("Diese Datei ist für das Programm LiKu2 bestimmt.", "LiKu2-Report");
    // Unlike the ETD and HADS paths, the name gets no folder of the default directory; resolvePath
    // alone makes it a full path.
    const std::string path = host().resolvePath(LiKu2ReportName(*this));
    if (!WriteReportText(path, "w+", ComposeLiKu2Report(*this))) return;
    host().beep(800, 500);
    if (open == 1) RunWordpad(path);
}

} // namespace orvane
