// Reading ASTAP photometry files into the light-curve window.

#include <algorithm>

#include "orvane/files/astap_file.h"
#include "orvane/files/light_curve_import.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr int kShownFaultyLines = 3;

} // namespace

void CPeriodView::OnOpenAstap() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.defaultExtension = "txt";
    request.filter = "ASTAP Files (*.csv)|*.csv|txt Files (*.txt)|*.txt||";
    const std::vector<std::string> paths = host().fileDialog(request);
    if (paths.empty()) return; // a cancelled dialog says nothing
    const std::string& path = paths.front();
    if (!platform::fileExists(path)) {
        host().messageBox(UnreadableFileText(path), path); // the loaded curve keeps its names
        return;
    }
    // The curve is named after the file only once the file has replaced it.
    if (!ReadAstapFile(path)) return;
    platform::copyText(m_szFilePath2, sizeof m_szFilePath2, path);
    const AstapStarName star = AstapStarNameOf(path);
    m_strStarNamePart1 = star.part1;
    m_strStarNamePart2 = star.part2;
    m_strStarName = star.name;
}

bool CPeriodView::ReadAstapFile(const std::string& path) {
    const std::optional<std::string> file = ReadDataFileText(host(), path, path);
    if (!file) return false;
    const AstapParse parse = ParseAstap(*file);
    if (!parse.heliocentric)
        host().messageBox(platform::toUtf8(parse.line1),
                          "Problem: String 'HJD' wurde in der ersten Zeile nicht gefunden");

    // Faulty lines: the first three are shown and removed; from the fourth on the user decides.
    std::vector<ImportedPoint> points;
    int faulty = 0;
    int rowsLeft = 0;
    bool removeAll = false;
    for (const AstapRow& row : parse.rows) {
        if (row.faulty) {
            ++faulty;
            if (faulty <= kShownFaultyLines) {
                host().messageBox(
                    platform::toUtf8(row.line),
                    platform::format("ASTAP Datenfehler in Zeile %i,  Zeile wird entfernt", row.lineNumber));
                continue;
            }
            if (!removeAll)
                removeAll = host().messageBox("Es wurden mehr als 3 Fehlerhafte Zeilen erkannt.",
                                              "Alle fehlerhaften Zeilen entfernen",
                                              platform::Buttons::YesNo) == platform::IDYES;
            if (removeAll) continue;
        }
        if (static_cast<int>(points.size()) >= kMaxPoints) {
            ++rowsLeft;
            continue;
        }
        ImportedPoint point;
        point.jd = row.jd;
        point.mag[0] = row.mag;
        point.star[0][0] = row.mag;
        point.star[0][1] = row.check;
        points.push_back(point);
    }
    if (rowsLeft > 0) {
        const ResultNotice notice = PointLimitNotice(rowsLeft);
        host().messageBox(notice.text, notice.caption);
    }
    if (points.empty()) {
        host().messageBox(kNoPointsReadText, path);
        return false;
    }

    // The file replaces the loaded curve as data set 0.
    ShowWindowTitle(host(), m_pMainWnd, m_strMainTitle + " - open ASTAP:  " + m_strStatusMark + path);
    StartFreshCurve(*this, path);
    m_strDefaultDir = platform::folderOf(path);
    m_strSourceProgram = "ASTAP";
    m_nHJD = parse.heliocentric ? 1 : 0;
    m_nStars = 1;
    m_bThreeColours = 0; // one band: no B and R of a colour curve read before
    KeepShownComparisonStarWithin(*this);
    StoreImportedPoints(*this, 0, points, 0);
    m_nPoints = static_cast<int>(points.size());
    m_nRowsRead = m_nPoints;
    m_nPointsRead = m_nPoints;
    m_nDataSet = 1;
    m_nComputeMode = 1; // final magnitudes
    m_bDiffMagnitudes = 0;
    // The ranges start empty: a file whose only rows are faulty ones kept without a time shows no range of the
    // curve before, and the shown count is that of the points switched on within the range.
    m_fMagMin = 30;
    m_fMagMax = -10;
    m_dJDmin = 2499999;
    m_dJDmax = 0;
    m_iJDmin = 0;
    m_iJDmax = std::max(m_nPoints - 1, 0);
    ComputeImportRanges(*this, 0.1f, false);
    m_nPointsRead = CountPointsInRange(*this);
    ComputeColumnStatistics();

    using platform::copyText;
    for (char(*text)[100] :
         {&m_szChipTemp, &m_szExposure, &m_szCamera, &m_szFocalLength, &m_szChipSize, &m_szPixelPitch, &m_szChart})
        copyText(*text, sizeof *text, "na");
    copyText(m_szTelescope, sizeof m_szTelescope, "ASTAP");
    copyText(m_szFilter, sizeof m_szFilter, parse.filter);
    copyText(m_szBinning, sizeof m_szBinning, parse.binning);
    invalidate();
    return true;
}

} // namespace orvane
