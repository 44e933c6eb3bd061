// Openers of light-curve files: result files (a fresh light curve, files added to the loaded curve, the current
// file read again), AAVSO, MUNIWIN and JD-magnitude files. The file comes from the command line the program was
// started with, from the file dialog, or is the one read last.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "orvane/app/period_app.h"
#include "orvane/files/light_curve_import.h"
#include "orvane/files/result_file.h"
#include "orvane/files/survey_model.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

// The file named on the command line; the photometry program passes it with a blank on each side.
std::string CommandLinePath(const CPeriodView& v) { return v.host().resolvePath(platform::trim(g_strCmdLine)); }

bool HasCommandLine() { return !platform::trim(g_strCmdLine).empty(); }

// The command line serves the first open command only, whether its file is there or not; later opens ask.
std::string TakeCommandLine() {
    std::string commandLine;
    commandLine.swap(g_strCmdLine);
    return commandLine;
}

// The note on the result file of the command line; gives its path. The note comes before the curve is cleared,
// so that the view behind the box still draws the curve it holds.
std::string AnnounceCommandLineFile(const CPeriodView& v) {
    const std::string path = CommandLinePath(v);
    v.host().messageBox("periode: CmdLine Create: \r\nHinweis: Der Pfad darf keine Leerzeichen enthalten",
                        TakeCommandLine());
    return path;
}

const char kRenewSurveyText[] = "renew liest eine Result-Datei neu.\nEine Survey-Lichtkurve wird mit ihrem Befehl im "
                                "Menü DataMining neu gelesen.";

// The model before a fresh result file.
void ResetForResultFile(CPeriodView& v) {
    ForgetSurveySource(v);      // an own curve after a survey curve keeps none of its credit, tag or coordinates
    v.ShowOwnInstrumentTexts(); // nor the chart, camera and telescope of the file before: the header names its own
    v.m_nComputeMode = 0;
    v.m_bDiffMagnitudes = 0;
    v.m_strStatusMark = "Brelmo Result  ";
    v.m_fMagShift = 0;
    v.m_fPierFlipShift = 0;
    v.m_fMagScale = 1.0f;
    v.m_b4xBinned = 0;
    v.m_bDayAveraged = 0; // night means were made of the curve before
    v.m_bPointsMerged = 0;
    v.m_bColoursBinned = 0;
    v.m_bLightCurveView = 1;
    v.m_bPhaseView = 0;
    v.m_bBRView = 0;
    v.m_nBlazhkoMode = 0;
    v.m_nRowsRead = 0;
    v.m_nPoints = 0;
    v.m_nPointsBeforeAdd = 0;
    v.m_nDataSet = 0;      // data files are numbered from 0 in every fresh curve
    v.ClearFoundExtrema(); // the extrema found belong to the curve before
    v.ClearCurveNotes();   // and so do its notes and waiting clicks
    v.ClearFourierFit();   // and so does the fit
    v.ClearZoomHistory();  // and so do its cut-outs
    v.m_nResultFlag = 0;   // rows left out count for the loaded curve only
    v.ClearTimings();      // and so do its timings
    v.m_dJDmin = 246400000;
    v.m_dJDmax = 0;
    v.m_fMagMin = v.m_fMagMinB = v.m_fMagMinR = 30;
    v.m_fMagMax = v.m_fMagMaxB = v.m_fMagMaxR = -10;
    v.m_nHJD = 0;
    v.m_nFourierOrder = 3;
    for (int point = 0; point < 30000; ++point) {
        v.m_dStarFlux[0][point] = 0;
        v.m_dJD[point] = 1.0;
        v.m_fMag[point] = 0;
        v.m_nPointDataSet[point] = 0;
    }
}

// A multi-select dialog; a cancelled one gives no path and says nothing.
std::vector<std::string> AskForFiles(CPeriodView& v, const char* filter, const std::string& initialFolder) {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::OpenMultiple;
    request.defaultExtension = "txt";
    request.filter = filter;
    request.initialFolder = initialFolder;
    return v.host().fileDialog(request);
}

std::vector<std::string> AskForResultFiles(CPeriodView& v) {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::OpenMultiple;
    request.defaultExtension = "txt";
    request.filter = "Result Files (Result*.txt)|*.txt||";
    request.initialFolder = v.m_strDefaultDir;
    return v.host().fileDialog(request);
}

// Takes the path as the next data file and reads it with `read`. A refused file leaves the path that "renew"
// reads and the data-set slot as they were. Accepted (the file took a data-set number): true. No further data
// file fits: false, after the message, with `full` set.
template <typename Read>
bool ReadAsDataFile(CPeriodView& v, const std::string& path, bool& full, Read read) {
    const int sets = v.m_nDataSet;
    full = sets < 0 || sets >= kMaxDataFiles;
    if (full) {
        v.host().messageBox(kTooManyDataFilesText, kTooManyDataFilesCaption);
        return false;
    }
    const std::string previousPath = v.m_szFilePath;
    const std::string previousFile = v.m_strDataFile[sets];
    if (!TakeDataFile(v, v.host(), path)) return false;
    read();
    if (v.m_nDataSet != sets) return true;
    platform::copyText(v.m_szFilePath, sizeof v.m_szFilePath, previousPath);
    v.m_strDataFile[sets] = previousFile;
    return false;
}

// Every result file read goes to the top of the recent files. Accepted: whether any was read.
bool ReadChosenFiles(CPeriodView& v, const std::vector<std::string>& paths) {
    bool full = false, accepted = false;
    for (const std::string& path : paths) {
        if (ReadAsDataFile(v, path, full, [&] {
                v.m_strDefaultDir = platform::folderOf(path);
                v.ReadResultFile();
            })) {
            v.noteRecentFile(path);
            accepted = true;
        }
        if (full) break;
    }
    return accepted;
}

// Whether the reader will take the file: readable, a result file, a usable star count in its header and a row
// to keep. A fresh curve starts only for such a file, so that a wrong choice, a file gone or one without rows
// leaves the loaded curve.
bool ReadsAsResultFile(const CPeriodView& v, const std::string& path) {
    const std::optional<std::string> text = platform::readWholeFile(path);
    if (!text) return false;
    const ResultParse check = CheckResultText(*text, v.m_bElimErrors != 0);
    return check.accepted && check.rowsStored > 0;
}

// Reads the result file named on the command line into the curve.
void ReadCommandLineResult(CPeriodView& v, const std::string& path) {
    bool full = false;
    if (ReadAsDataFile(v, path, full, [&] {
            v.m_strDefaultDir = platform::folderOf(path);
            v.ReadResultFile();
        }))
        v.noteRecentFile(path);
}

// A result file's rows get their times and magnitudes from the magnitude calculation, which leaves a curve of
// final magnitudes or final times alone: such a curve takes no result file. Nor does a curve of JD-magnitude
// points (final times), whose fluxes, formed from magnitudes, are of another scale than a result file's net
// counts. Refused: true, after the message.
bool RefuseResultBehindFinalData(CPeriodView& v) {
    if (v.m_nPoints <= 0 || (v.m_nComputeMode == 0 && v.m_bJDMagFluxes == 0)) return false;
    v.host().messageBox("Die geladene Lichtkurve hat fertige Helligkeiten oder Zeiten (AAVSO, MUNIWIN, ASTAP, "
                        "CBA/PERANSO, JD mag oder Survey-Datei).\nDie Zeiten und Helligkeiten einer Result-Datei "
                        "werden berechnet; sie kann nicht hinzugefügt werden.",
                        "ADD - Abbruch:");
    return true;
}

} // namespace

void CPeriodView::OnOpenResult() {
    if (HasCommandLine()) {
        // A file that is not there, no result file or one without a row leaves the loaded curve; the read reports it.
        const std::string path = AnnounceCommandLineFile(*this);
        if (ReadsAsResultFile(*this, path)) ResetForResultFile(*this);
        ReadCommandLineResult(*this, path);
    } else if (m_bRenew == 1) {
        if (ReadsAsResultFile(*this, m_szFilePath)) ResetForResultFile(*this);
        OnOpenResultFile();
    } else {
        // Ask first: a cancelled dialog keeps the loaded curve, and so do files the reader refuses (it says why).
        const std::vector<std::string> paths = AskForResultFiles(*this);
        if (paths.empty()) return;
        if (std::any_of(paths.begin(), paths.end(),
                        [this](const std::string& path) { return ReadsAsResultFile(*this, path); })) {
            ResetForResultFile(*this);
            m_strSourceProgram = "Brelmo";
        }
        ReadChosenFiles(*this, paths);
    }
    invalidate();
}

// Öffnen and the recent files read a result file into the new window as "open result.txt" reads a chosen one.
bool CPeriodView::onOpenDocument(const std::string& path) {
    ResetForResultFile(*this);
    m_strSourceProgram = "Brelmo";
    const bool read = ReadChosenFiles(*this, {path});
    invalidate();
    return read;
}

void CPeriodView::OnOpenResultAdd() {
    if (m_nPoints == 0) {
        host().messageBox("es existiert noch keine Lichtkurve", "ADD - Abbruch:");
        return;
    }
    if (RefuseResultBehindFinalData(*this)) return;
    m_bLightCurveView = 1;
    m_bPhaseView = 0;
    m_bBRView = 0;
    m_nBlazhkoMode = 0;
    m_nPointsBeforeAdd = m_nPoints;
    g_strCmdLine.clear(); // from now on the openers ask for their files
    OnOpenResultFile();
}

void CPeriodView::OnRenew() {
    // A survey curve keeps its file's name without the folder, and is no result file: its own command reads it.
    if (m_bNoCompStrip == 1) {
        host().messageBox(kRenewSurveyText, m_szFilePath);
        return;
    }
    m_bRenew = 1;
    OnOpenResult();
    m_bRenew = 0;
    invalidate();
}

void CPeriodView::OnOpenResultFile() {
    if (m_bRenew != 1 && RefuseResultBehindFinalData(*this)) return;
    if (HasCommandLine()) {
        ReadCommandLineResult(*this, AnnounceCommandLineFile(*this));
        return;
    }
    if (m_bRenew == 1) {
        if (!TakeDataFile(*this, host(), std::string(m_szFilePath))) return;
        ReadResultFile();
    } else {
        ReadChosenFiles(*this, AskForResultFiles(*this));
    }
}

void CPeriodView::OnOpenAavsoFile() {
    // Each file read sets the time base; one of another base than the loaded points is not added (the reader
    // says so), and with none accepted the base stays that of the loaded curve.
    bool accepted = false, full = false;
    if (HasCommandLine() || m_bRenew == 1) {
        std::string path = std::string(m_szFilePath);
        if (HasCommandLine()) {
            path = CommandLinePath(*this);
            host().messageBox(TakeCommandLine(), "periode: CmdLine Create:");
        }
        accepted = ReadAsDataFile(*this, path, full, [&] { ReadAavsoFile(path); });
        if (accepted && m_nHJD == 1)
            host().messageBox("mindestens eine Datei ist in JDhel. Alle Werte werden jetzt als JDhel angesehen.",
                              "Warnung");
    } else {
        for (const std::string& path : AskForFiles(*this, "Result Files (Result*.txt)|*.txt||", "")) {
            accepted = ReadAsDataFile(*this, path, full, [&] { ReadAavsoFile(path); }) || accepted;
            if (full) break;
        }
    }
}

void CPeriodView::OnOpenAavsoExtended() {
    if (ShowHelpInstead("Help\\Hilfe_AAVSO_extended.rtf")) return;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.defaultExtension = "  ";
    request.initialName = "*.txt";
    request.hideReadOnly = true;
    const std::vector<std::string> paths = host().fileDialog(request);
    if (paths.empty()) return;
    // Nothing of the loaded curve changes before the file is accepted: its time base (the reader sets that of the
    // file), and the date of its first point, which the next magnitude calculation reads.
    bool full = false;
    if (!ReadAsDataFile(*this, paths.front(), full, [&] { ReadAavsoFile(paths.front()); })) return;
    m_date[0].year = 0; // no start date is drawn
    if (m_nHJD == 1) host().messageBox("Es wurden HJD Daten gelesen, alle JD sind ab jetzt HJD", "Information:");
}

void CPeriodView::OnOpenMuniwin() {
    if (ShowHelpInstead("Help\\Hilfe_MUNIWIN.rtf")) return;
    const std::vector<std::string> paths =
        AskForFiles(*this, "MUNIWIN Files (Result*.txt)|*.txt|MUNIWIN Files (Result*.mun)|*.mun|", m_strDefaultDir);
    for (const std::string& path : paths) {
        // A refused file leaves the path that "renew" reads and the data-set slot as they were.
        const std::string previousPath = m_szFilePath;
        const int sets = m_nDataSet;
        const std::string previousFile = sets >= 0 && sets < kMaxDataFiles ? m_strDataFile[sets] : std::string();
        if (!TakeDataFile(*this, host(), path)) return;
        m_strDefaultDir = platform::folderOf(path);
        if (ReadMuniwinFiles()) {
            ++m_nDataSet;
            continue;
        }
        platform::copyText(m_szFilePath, sizeof m_szFilePath, previousPath);
        m_strDataFile[sets] = previousFile;
    }
}

void CPeriodView::OnOpenJDMag() {
    if (ShowHelpInstead("Help\\Hilfe_JDmag.rtf")) return;
    m_bAllFurtherHJD = 0;
    m_nJDmagColumns = 0;
    const std::vector<std::string> paths = AskForFiles(
        *this, "all Files (*.*)|*.*|JD mag Files (*.csv)|*.csv|JD mag Files (*.txt)|*.txt||", m_strDefaultDir);
    if (paths.empty()) return;
    m_strDefaultDir = platform::folderOf(paths.back());

    bool keep = false;
    if (m_nPoints >= 11)
        keep = host().messageBox("Es sind bereits Daten geladen", "ADDIEREN ?", platform::Buttons::YesNo) ==
               platform::IDYES;
    // The loaded curve goes with the first file taken: one that cannot be read, gives no point or is refused
    // leaves it, and a cancelled one ends the command. Where the added points start changes only with a file
    // taken.
    bool fresh = !keep;
    for (const std::string& path : paths) {
        const FileRead read = ReadJDMagFile(path, fresh);
        if (read == FileRead::Stop) return;
        if (read == FileRead::Left) continue;
        fresh = false;
        m_nPointsBeforeAdd = m_nPoints;
    }
}

void CPeriodView::OnOpenJDMagLightCurve() { OnOpenJDMag(); }

} // namespace orvane
