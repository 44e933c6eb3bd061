// Reading AAVSO Extended files and AAVSO archive files into the light-curve window: the file read, the
// questions and the curve stored.

#include <cctype>
#include <cstring>

#include "orvane/files/aavso_file.h"
#include "orvane/files/light_curve_import.h"
#include "orvane/files/point_order.h"
#include "orvane/files/read_curve_statistics.h"
#include "orvane/model/catalogue_elements.h"
#include "orvane/workspace/input_dialogs.h"
#include "orvane/workspace/kept_view_elements.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

void CPeriodView::ReadAavsoFile(const std::string& path) {
    const std::optional<std::string> file = ReadDataFileText(host(), path, path);
    if (!file) return;
    // Final magnitudes behind differences to a comparison star would make the whole curve pass for final ones.
    if (m_nPoints > 0 && m_nComputeMode == 1 && m_bDiffMagnitudes == 1) {
        host().messageBox("Die Datei hat fertige Helligkeiten (AAVSO), die geladene Lichtkurve "
                          "MUNIWIN-Differenzhelligkeiten (V-C).\nDie Datei wird nicht hinzugefügt.",
                          "ADD - Abbruch:");
        return;
    }
    // Behind magnitudes the calculation forms (result file, MUNIWIN instrumental, CBA/PERANSO, JD mag with
    // comparison stars) they would stop the calculation for the loaded points too.
    if (m_nPoints > 0 && m_nComputeMode != 1) {
        host().messageBox("Die Datei hat fertige Helligkeiten (AAVSO), die geladene Lichtkurve berechnete "
                          "Helligkeiten (Result-Datei, MUNIWIN, CBA/PERANSO oder JD mag).\nDie Datei wird nicht "
                          "hinzugefügt.",
                          "ADD - Abbruch:");
        return;
    }
    AavsoExtendedOptions options;
    options.firstRow = std::min(std::max(m_nRowsRead, 0), kMaxPoints);
    ReaderDialogue dialogue(HostAsk(host()));
    const AavsoExtendedParse parse = ParseAavsoExtended(*file, options, dialogue);
    if (!parse.isAavso || parse.refused) return; // the loaded curve stays as it was
    // One curve holds times of one kind: the time base counts for every point, in every report.
    const int fileHJD = parse.heliocentric ? 1 : 0;
    if (m_nPoints > 0 && fileHJD != m_nHJD) {
        const ResultNotice notice = TimeBaseNotice(m_nHJD, fileHJD);
        host().messageBox(notice.text, notice.caption);
        return;
    }

    const KeepViewElements kept(*this, m_nPoints > 0);
    m_strSourceProgram = "AAVSO";
    m_bShowBV = 0;
    m_nStars = 3;
    m_bChannelV = parse.channel[0];
    m_bChannelB = parse.channel[1];
    m_bChannelR = parse.channel[2];
    m_nHJD = fileHJD;
    if (!parse.starName.empty()) m_strStarName = parse.starName;
    KeepStarTextsWithTheirStar(*this);
    if (!parse.filter.empty()) platform::copyText(m_szFilter, sizeof m_szFilter, parse.filter);
    m_fMagError[0] = parse.lastError;
    if (parse.namesTaken) {
        platform::copyText(m_szStarNames[1], kStarNameSize, parse.compName);
        platform::copyText(m_szStarNames[2], kStarNameSize, parse.checkName);
    }
    m_strSettingsNote = "SIPS-Comment:    " + parse.notes;

    StoreImportedPoints(*this, options.firstRow, parse.points, m_nDataSet);
    m_nRowsRead = options.firstRow + static_cast<int>(parse.points.size());
    m_nPoints = m_nRowsRead;
    m_nComputeMode = 1; // final magnitudes: no later calculation touches them
    m_bDiffMagnitudes = 0;
    ComputeImportRanges(*this, 0.1f, true);
    m_nPointsRead = CountPointsInRange(*this); // loaded points switched off stay out
    ComputeColumnStatistics();
    m_bThreeColours = 1;
    invalidate();
    ++m_nDataSet;
}

void CPeriodView::ReadAavsoDownloadFile() {
    if (ShowHelpInstead("Help\\Hilfe_AAVSO_JD_mag.rtf")) return;

    AavsoDownloadOptions options;
    if (m_bAskLineFilter == 1) {
        ValueDlg dialog;
        dialog.m_strPrompt1 =
            "AAVSO Datei lesen\r\n\r\nNur Zeilen mit diesem String lesen\r\nBeispiel: ,TG,  nur Daten\r\n"
            "mit Filter TG lesen und anzeigen";
        dialog.m_strPrompt2 = "String:";
        dialog.m_strValue = ",B,";
        if (host().runModal(dialog) == platform::IDOK) {
            std::string_view value = dialog.m_strValue;
            char filter[11] = {};
            if (platform::scanToken(value, filter, sizeof filter))
                options.lineFilter = filter;
            else
                host().messageBox("Eingabe;\n" + dialog.m_strValue, "Es muss ein String eingegeben werden");
        }
    }

    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.defaultExtension = "txt";
    request.filter = "AAVSO Files (*.*)|*.*|txt Files (*.txt)|*.txt|csv Files (*.csv)|*.csv||";
    const std::vector<std::string> paths = host().fileDialog(request);
    if (paths.empty()) return; // a cancelled dialog says nothing and keeps the request for a line filter
    m_bAskLineFilter = 0;
    const std::string& path = paths.front();
    const std::optional<std::string> file = ReadDataFileText(host(), path, path);
    if (!file) return;
    host().setCursor(platform::CursorShape::Wait);
    ReaderDialogue dialogue(HostAsk(host()));
    const AavsoDownloadParse parse = ParseAavsoDownload(*file, options, dialogue);
    host().setCursor(platform::CursorShape::Arrow);
    if (!parse.isAavso) return;
    if (parse.points.empty()) { // no line taken (none in the file, or none through the line filter)
        host().messageBox(kNoPointsReadText, path);
        return;
    }

    // A fresh curve of the file's points in time order.
    StartFreshCurve(*this, path);
    m_bLightCurveView = 1;
    m_bPhaseView = 0;
    m_nHJD = parse.heliocentric ? 1 : 0;
    StoreImportedPoints(*this, 0, parse.points, 0);
    m_nRowsRead = static_cast<int>(parse.points.size());
    m_nPoints = m_nRowsRead;
    SortPointsByJD(*this, 0, m_nPoints, kImportStars);
    m_nDataSet = 1;
    // The archive's star alone: no comparison star columns, and without a name in the file the name of a new
    // window, not that of the curve before.
    m_nStars = 1;
    KeepShownComparisonStarWithin(*this);
    m_strStarNamePart1 = parse.constellation;
    m_strStarNamePart2 = parse.designation;
    m_strStarName = parse.nameFound ? parse.starName : "STB SternName";
    platform::copyText(m_szFilter, sizeof m_szFilter, parse.filter);
    m_fMagError[0] = parse.lastError;
    if (parse.anyVorR) m_szCheckStar[0] = '\0';
    m_bChannelV = m_bChannelB = m_bChannelR = 1;
    m_bShowBV = 0;
    m_bThreeColours = 1;
    m_nComputeMode = 1;
    m_bDiffMagnitudes = 0;
    m_iJDmin = 0;
    m_iJDmax = std::max(m_nPoints - 1, 0);
    ComputeImportRanges(*this, 0.1f, true);
    m_nPointsRead = CountPointsInRange(*this);
    StoreReadCurveStatistics(*this, 1, 3); // the archive's star only: nothing of the curve before
    invalidate();
}

} // namespace orvane
