// Commands that read O-C files into the O-C list. Each reads its file whole, parses it, and changes the window
// only after a list was read.

#include <string>
#include <vector>

#include "orvane/analysis/oc_diagram.h"
#include "orvane/files/oc_files.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"

namespace orvane {

namespace {

const char kFormatNote[] =
    "Erste Zeile wird überlesen, an erste Stelle einer Zeile muss gjd oder hjd angegeben sein\nBeispiel:\n\t(leer, "
    "wird überlesen)\n\tgjd  (folgende Daten sind gjd, oder hjd)\n\t2455123.567\n\t2455123.568\n\tRA_DE= 1 2.3 "
    "45.6  (RAh RAm DE)\n\n\twenn geozentrische Daten gelesen wurden --> umwandeln in Heliozentrisch\n\t...\n\nBAV-"
    "MiniMax-Files werden auch gelesen";

} // namespace

void CPeriodView::ShowOCList() {
    m_bBRView = 1;
    m_nBlazhkoMode = 0;
    m_bLightCurveView = 0;
    m_bPhaseView = 0;
    m_bSearchPanel = 0;
    ComputeOC(*this, m_dEpoch, m_dPeriod);
    invalidate();
}

void CPeriodView::OnReadOCData() {
    host().messageBox(kFormatNote, "B-R-Diagramm Datenstrukur");
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.defaultExtension = "txt";
    request.filter = "Text (*.txt)|*.txt||";
    request.initialFolder = m_strOCDir;
    const std::vector<std::string> paths = host().fileDialog(request);
    if (paths.empty()) {
        host().messageBox("Kann Datei nicht lesen oder Datei nicht ausgewählt");
        return;
    }
    const std::string& path = paths.front();
    const std::optional<std::string> text = platform::readWholeFile(path);
    if (!text) {
        host().messageBox("File existiert nicht");
        return;
    }
    ReaderDialogue dialogue(HostAsk(host()));
    const OCColumnParse parse = ParseOCColumnFile(*text, dialogue);
    if (parse.refused) return;
    if (parse.times.empty()) {
        host().messageBox("In der Datei wurde keine Zeit gefunden.", path);
        return;
    }
    if (!TakeOCColumnTimes(*this, parse)) {
        host().messageBox("Umwandlung in JDhel nicht möglich, weil Rektaszension und Deklination fehlen, Settings "
                          "aufrufen",
                          "Information:");
        return;
    }
    m_strDataFile[ClampedCount(m_nDataSet, kMaxDataFiles - 1)] = path;
    m_strOCDir = platform::folderOf(path);
    m_strOCSource.clear();
    m_nPoints = 0;
    ShowOCList();
}

} // namespace orvane
