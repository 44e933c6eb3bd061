// Commands that read column files, MiniMax reports and TOM collections into the O-C list. Each reads its files
// whole, parses them, and changes the window only after a list was read.

#include <string>
#include <vector>

#include "orvane/analysis/oc_diagram.h"
#include "orvane/files/oc_files.h"
#include "orvane/files/tom_file.h"
#include "orvane/workspace/input_dialogs.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"

namespace orvane {

namespace {

// Shown before the file dialog of OnReadOCData to describe the layout it reads.
const char kFormatNote[] =
    "Erste Zeile wird überlesen, an erste Stelle einer Zeile muss gjd oder hjd angegeben sein\nBeispiel:\n\t(leer, "
    "wird überlesen)\n\tgjd  (folgende Daten sind gjd, oder hjd)\n\t2455123.567\n\t2455123.568\n\tRA_DE= 1 2.3 "
    "45.6  (RAh RAm DE)\n\n\twenn geozentrische Daten gelesen wurden --> umwandeln in Heliozentrisch\n\t...\n\nBAV-"
    "MiniMax-Files werden auch gelesen";

const char kStarNotFoundText[] =
    "'Sternbild'   'Sternname' nicht gefunden\n\n\rHinweis: in Settings (Shift s) vorgeben";
const char kColumnsExplanation[] =
    "Es muss angegeben werden, in\r\nwelcher Spalte JD und MinMax stehen\r\nTrennzeichen "
    "ist Space";

// The JD and type columns of a column file, asked of the user; none when cancelled or not usable.
std::optional<TomLayout> AskTomColumns(platform::Host& host, const std::string& path) {
    // Returns nothing when the dialog is cancelled, which is silent, or when TomColumnLayout
    // refuses the text, which shows a message.
    ValueDlg dialog;
    dialog.m_strPrompt1 = std::string(kColumnsExplanation) + "\r\n" + platform::fileNameOf(path);
    dialog.m_strPrompt2 = "Spalte_JD  Spalte_MinMax\r\nSpalte = 0, 1, 2, ...";
    // The default names column 3 for JD and column 4 for the type, counting from 0 as the prompt
    // says.
    dialog.m_strValue = "3  4";
    if (host.runModal(dialog) != platform::IDOK) return std::nullopt;
    const std::optional<TomLayout> layout = TomColumnLayout(dialog.m_strValue);
    if (!layout) host.messageBox("Eingabe;\n" + dialog.m_strValue, "Es müssen 2 Zahlen eingegeben werden");
    return layout;
}

} // namespace

// Unlike OnViewBRDiagram, this keeps m_nOCCount and computes O-C before repainting.
void CPeriodView::ShowOCList() {
    m_bBRView = 1;
    m_nBlazhkoMode = 0;
    m_bLightCurveView = 0;
    m_bPhaseView = 0;
    m_bSearchPanel = 0;
    ComputeOC(*this, m_dEpoch, m_dPeriod);
    invalidate();
}

void CPeriodView::ShowReadOCList(const std::string& source, int timesLeft) {
    // Each read list sets the element steps, marks the time base as heliocentric and remembers its
    // source. The limit notice only appears when some times were left out.
    SetOCElementSteps(*this);
    m_nOCTimeBase = kOCTimeHeliocentric;
    m_strOCSource = source;
    ShowOCList();
    if (timesLeft > 0) {
        const ResultNotice notice = OCLimitNotice(timesLeft);
        host().messageBox(notice.text, notice.caption);
    }
}

void CPeriodView::OnReadOCData() {
    host().messageBox(kFormatNote, "B-R-Diagramm Datenstrukur");
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.defaultExtension = "txt";
    request.filter = "Text (*.txt)|*.txt||";
    request.initialFolder = m_strOCDir;
    const std::vector<std::string> paths = host().fileDialog(request);
    if (paths.empty()) return; // a cancelled dialog says nothing
    const std::string& path = paths.front();
    const std::optional<std::string> text = platform::readWholeFile(path);
    if (!text) {
        host().messageBox("File existiert nicht");
        return;
    }
    ReaderDialogue dialogue(HostAsk(host()));
    const OCColumnParse parse = ParseOCColumnFile(*text, dialogue);
    // A refused parse returns without any message.
    if (parse.refused) return;
    if (parse.times.empty()) {
        host().messageBox("In der Datei wurde keine Zeit gefunden.", path);
        return;
    }
    // A false result means the times could not be converted to heliocentric; the window is then
    // left unchanged.
    if (!TakeOCColumnTimes(*this, parse)) {
        host().messageBox("Umwandlung in JDhel nicht möglich, weil Rektaszension und Deklination fehlen, Settings "
                          "aufrufen",
                          "Information:");
        return;
    }
    // The data-set index is clamped against kMaxDataFiles - 1 before it indexes m_strDataFile.
    m_strDataFile[ClampedCount(m_nDataSet, kMaxDataFiles - 1)] = path;
    m_strOCDir = platform::folderOf(path);
    m_strOCSource.clear();
    // The light curve stays, as the other O-C readers leave it: the list is compared with its timings, and the
    // user's work on the curve is not thrown away.
    ShowOCList();
}

// A star name that does not split into a usable name stops the command before any file is read.
void CPeriodView::ReadTomFiles(const std::vector<std::string>& paths, bool append) {
    const OCStarName star = SplitOCStarName(m_strStarName);
    if (!star.usable()) {
        host().messageBox(kStarNotFoundText, m_strStarName);
        return;
    }
    // Without the O-C view shown there is no list to add to.
    const int first = append && m_bBRView == 1 ? ClampedCount(m_nOCCount, kMaxOCEntries) : 0;
    std::vector<OCEntry> read;
    int timesLeft = 0;
    for (const std::string& path : paths) {
        TomLayout layout;
        if (!IsTomCollectionPath(path)) {
            const std::optional<TomLayout> columns = AskTomColumns(host(), path);
            // Cancelling the column dialog for any file ends the whole command, and entries read
            // from earlier files are dropped.
            if (!columns) return;
            layout = *columns;
        }
        const std::optional<std::string> text = platform::readWholeFile(path);
        if (!text) {
            host().messageBox(path, "File existiert nicht");
            continue;
        }
        // Room left for this file: with first at 100 and 50 entries already read, room is
        // kMaxOCEntries - 150.
        const int room = kMaxOCEntries - first - static_cast<int>(read.size());
        const OCListParse parse = ParseTomFile(*text, star, layout, room);
        // The message is shown, but later files are still read.
        if (parse.entries.empty() && parse.timesLeft == 0) host().messageBox(kStarNotFoundText, m_strStarName);
        read.insert(read.end(), parse.entries.begin(), parse.entries.end());
        timesLeft += parse.timesLeft;
    }
    // When no file gave an entry, the list and the window stay as they were.
    if (read.empty()) return;

    std::vector<OCEntry> entries = OwnOCTimings(*this);
    // The user's own timings go in front of the read entries only when the user agrees.
    if (!entries.empty() &&
        host().messageBox("Soll es anzeigen werden?", "Ein Maximum oder/und Minimum einer Lichtkurve wurde ermittelt",
                          platform::Buttons::YesNo) != platform::IDYES)
        entries.clear();
    entries.insert(entries.end(), read.begin(), read.end());
    timesLeft += StoreOCEntries(*this, first, entries);
    // The epoch is set to m_dJDmin before the GCVS look-up, and the look-up's result is ignored
    // here.
    m_dEpoch = m_dJDmin;
    SearchGcvsByName(star.constellation, star.designation);
    m_dEpoch = FullJDEpoch(m_dEpoch);
    m_dGcvsPeriod = m_dPeriod;
    ShowReadOCList("Data from BAV-TOM ", timesLeft);
}

void CPeriodView::OnTomRead() {
    if (ShowHelpInstead("Help\\Hilfe_BR_TOM_lesen.rtf")) return;
    // The TOM collection comes from a fixed path under the program folder; whether it appends
    // follows m_bOCAppend.
    ReadTomFiles({m_strProgramDir + "TOM/BAVD_MM_TOM.txt"}, m_bOCAppend == 1);
}

void CPeriodView::OnOcReadFiles() {
    if (ShowHelpInstead("Help\\Hilfe_BR_X_lesen.rtf")) return;
    // Clearing the flag makes a later OnTomRead replace the list rather than add to it.
    m_bOCAppend = 0;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::OpenMultiple;
    request.defaultExtension = "txt";
    request.filter = "O-C Files (O-C File *.txt)|*.txt||";
    const std::vector<std::string> paths = host().fileDialog(request);
    if (paths.empty()) return;  // a cancelled dialog says nothing
    ReadTomFiles(paths, false); // the first file starts the list, the others add to it
}

} // namespace orvane
