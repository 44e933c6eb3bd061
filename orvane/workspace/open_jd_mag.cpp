// Reading JD-magnitude tables into the light-curve window.

#include <algorithm>
#include <cmath>

#include "orvane/files/jd_mag_file.h"
#include "orvane/files/light_curve_import.h"
#include "orvane/files/point_order.h"
#include "orvane/workspace/input_dialogs.h"
#include "orvane/workspace/kept_view_elements.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

// What belongs to the curve a fresh file replaces.
void StartFreshJDMagCurve(CPeriodView& v) {
    v.m_nPoints = 0;
    v.m_nRowsRead = 0;
    v.m_nPointsBeforeAdd = 0;
    v.m_nDataSet = 0;
    v.ClearFoundExtrema();
    v.ClearCurveNotes();
    v.ClearTimings();
    v.ClearFourierFit();
    v.ClearZoomHistory();
    v.ClearCurveMarks();
    v.m_bDayAveraged = 0; // night means were made of the curve before
    v.m_bPointsMerged = 0;
    v.m_bColoursBinned = 0;
    v.m_strStarName = "STB SternName"; // the file names no star: it is not that of the curve before
    ForgetCurveBefore(v);
}

} // namespace

// The added file's points join the loaded ones in one calculation, which would change the loaded points: a file
// with other comparison stars, whose magnitudes are final where the loaded ones are calculated (or the other way
// round), or whose fluxes would stand beside a result file's net counts, is not added. Nor are final magnitudes
// behind differences to comparison star 1: the whole curve would pass for final magnitudes. Refused: true, after
// the message.
bool CPeriodView::JDMagAddRefused(bool fileFinal, int fileStars) {
    const bool curveFinal = m_nComputeMode == 1;
    if (fileFinal && curveFinal && m_bDiffMagnitudes == 1) {
        host().messageBox("Die Datei hat fertige Helligkeiten (JD mag), die geladene Lichtkurve "
                          "MUNIWIN-Differenzhelligkeiten (V-C).\nDie Datei wird nicht hinzugefügt.",
                          "ADD - Abbruch:");
        return true;
    }
    if (fileFinal != curveFinal) {
        host().messageBox(
            platform::format("Die Datei hat %s, die geladene Lichtkurve %s.\nDie Datei wird nicht hinzugefügt.",
                             fileFinal ? "Helligkeiten, die so gezeigt werden (ohne Vergleichssterne)"
                                       : "Helligkeiten, die aus Vergleichssternen berechnet werden",
                             curveFinal ? "fertige Helligkeiten (AAVSO, ASTAP, MUNIWIN V-C, Survey-Datei oder JD mag "
                                          "ohne Berechnung)"
                                        : "berechnete Helligkeiten"),
            "ADD - Abbruch:");
        return true;
    }
    // The faint-point elimination of one calculation over both scales would switch every result row off.
    if (!fileFinal && m_nComputeMode == 0 && m_bJDMagFluxes == 0) {
        host().messageBox("Die Datei hat Flüsse aus Helligkeiten (JD mag), die geladene Lichtkurve Flüsse einer "
                          "Result-Datei.\nDie Datei wird nicht hinzugefügt.",
                          "ADD - Abbruch:");
        return true;
    }
    if (!fileFinal && fileStars != m_nStars) {
        const ResultNotice notice = StarListNotice(fileStars, m_nStars);
        host().messageBox(notice.text, notice.caption);
        return true;
    }
    return false;
}

CPeriodView::FileRead CPeriodView::ReadJDMagFile(const std::string& path, bool fresh) {
    const int set = fresh ? 0 : m_nDataSet;
    if (set < 0 || set >= kMaxDataFiles) {
        host().messageBox(kTooManyDataFilesText, kTooManyDataFilesCaption);
        return FileRead::Stop;
    }
    if (path.size() >= sizeof m_szFilePath) {
        host().messageBox("Pfad zu lang, höchstens 399 Zeichen", path);
        return FileRead::Stop;
    }
    const std::optional<std::string> file = ReadDataFileText(host(), path, path);
    if (!file) return FileRead::Left;

    // Time base from the header.
    const std::vector<std::string_view> lines = platform::splitLines(*file);
    const std::string header = lines.empty() ? std::string() : platform::toUtf8(lines[0]);
    const int loadedHJD = m_nHJD;
    m_nHJD = 0;
    if (header.find("HJD") != std::string::npos || header.find("hjd") != std::string::npos) {
        m_nHJD = 1;
        host().messageBox("Alle daten sind HJD", "String: HJD erkannt");
    } else if (m_bAllFurtherHJD == 1) {
        m_nHJD = 1;
    } else {
        const int answer = host().messageBox(
            header +
                "\n'HJD' wurde in erster Zeile nicht erkannt\n\n\r  JA:   \t\tFalls die Daten HJD sind\n\r  NEIN: "
                "\t\tDaten sind JD/JDgeo\n\r  Abbrechen: \tAlle weiteren Daten sind JDhel\n\n\rHinweis: Nachträgliche "
                "Konvertierung:\n\rLight Curve/ all JD -> JDhel",
            "Sind die Daten HJD (heliozentrisch)?", platform::Buttons::YesNoCancel, platform::Icon::None, 2);
        if (answer == platform::IDYES) m_nHJD = 1;
        if (answer == platform::IDNO) m_bAllFurtherHJD = 0;
        if (answer == platform::IDCANCEL) {
            m_nHJD = 1;
            m_bAllFurtherHJD = 1;
        }
    }

    const int first = fresh ? 0 : std::clamp(m_nPoints, 0, kMaxPoints);
    // One curve holds times of one kind: the time base counts for every point, in every report.
    if (first > 0 && m_nHJD != loadedHJD) {
        host().messageBox(TimeBaseNotice(loadedHJD, m_nHJD).text, path);
        m_nHJD = loadedHJD;
        return FileRead::Left;
    }
    JDMagOptions options;
    options.columns.digits = m_szJDmagSpalten;
    options.columns.fields = m_nJDmagColumns;
    options.columns.ignoreBad = m_bJDmagIgnoreBad != 0;
    options.columns.onlyShow = m_bJDmagOnlyShow != 0;
    options.room = kMaxPoints - first;
    options.previousJD = first > 0 ? m_dJD[first - 1] : 0;
    options.askColumns = [this](const std::string& line, int, const JDMagColumns& columns) {
        ValueDlg dialog;
        dialog.m_strTitle = "JD mag Spalten";
        dialog.m_strPrompt1 =
            line + "\r\n\r\nDatei enthält mehr als JD und mag!\r\nBedeutung der Spalten:\r\nJD  Var V1 V2 V3 "
                   "V4 V5\r\nSiehe Hilfe F1";
        dialog.m_strPrompt2 = "Spalte_JD  Spalte_mag\r\nSpalte = 0 1 2 3 ...";
        for (char c : columns.digits) {
            if (!dialog.m_strValue.empty()) dialog.m_strValue += ' ';
            dialog.m_strValue += std::to_string(c - '0');
        }
        dialog.m_strCheck1Caption = "Unpassende Zeilen ignorieren";
        dialog.m_strCheck2Caption = "mag  n u r  visualisieren";
        dialog.m_nCheck1Init = columns.ignoreBad ? 1 : 0;
        dialog.m_bCheck1 = columns.ignoreBad ? 1 : 0;
        dialog.m_bCheck2 = columns.onlyShow ? 1 : 0;
        JDMagColumnAnswer answer;
        answer.ok = host().runModal(dialog) == platform::IDOK;
        answer.value = dialog.m_strValue;
        answer.ignoreBad = dialog.m_bCheck1 != 0;
        answer.onlyShow = dialog.m_bCheck2 != 0;
        return answer;
    };
    ReaderDialogue dialogue(HostAsk(host()));
    const JDMagParse parse = ParseJDMag(*file, options, dialogue);
    if (parse.cancelled) {
        m_nHJD = loadedHJD;
        return FileRead::Stop;
    }
    // Also a read the user ended before its first point.
    if (parse.points.empty()) {
        m_nHJD = loadedHJD;
        host().messageBox(kNoPointsReadText, path);
        return FileRead::Left;
    }
    const int fileStars = JDMagComparisonStars(parse.columns) + 1;
    const bool fileFinal = parse.columns.onlyShow || fileStars < 2;
    if (first > 0 && JDMagAddRefused(fileFinal, fileStars)) return FileRead::Left;
    const KeepViewElements kept(*this, first > 0);

    if (fresh) StartFreshJDMagCurve(*this);
    m_strDataFile[m_nDataSet] = path;
    platform::copyText(m_szFilePath, sizeof m_szFilePath, path);
    ShowWindowTitle(host(), m_pMainWnd, m_strMainTitle + " - open JD mag:  " + m_strStatusMark + path);

    platform::copyText(m_szJDmagSpalten, sizeof m_szJDmagSpalten, parse.columns.digits);
    m_nJDmagColumns = parse.columns.fields;
    m_bJDmagIgnoreBad = parse.columns.ignoreBad ? 1 : 0;
    m_bJDmagOnlyShow = parse.columns.onlyShow ? 1 : 0;
    // Final magnitudes added take part in no calculation: the curve keeps its star columns, which the reports list.
    if (first == 0 || !fileFinal) m_nStars = fileStars;
    KeepShownComparisonStarWithin(*this);
    if (first == 0)
        for (int k = 1; k <= 5; ++k)
            platform::copyText(m_szStarNames[k], kStarNameSize,
                               k < m_nStars ? platform::format("VerglStern%i", k) : "-");
    StoreImportedPoints(*this, first, parse.points, m_nDataSet);
    m_nPoints = first + static_cast<int>(parse.points.size());
    m_nRowsRead = m_nPoints;
    ++m_nDataSet;
    m_nPointsRead = m_nPoints;
    m_bDataLoaded = 1;
    m_bDiffMagnitudes = 0;
    m_bJDMagFluxes = 1;

    if (m_bJDmagOnlyShow) {
        m_nComputeMode = 1; // the magnitudes as read are final
    } else if (fileStars < 2) {
        m_nComputeMode = 1;
        host().messageBox("Berechnung nicht möglich, keine Vergleichssterne angegeben", "Abbruch");
        invalidate();
        return FileRead::Taken;
    } else {
        m_nComputeMode = 2; // the JDs are final
        m_bThreeColours = 0;
        CalculateAddedMagnitudes(first);
        m_nComputeMode = 0;
    }
    ComputeColumnStatistics();
    if (parse.unordered > 1) {
        if (host().messageBox("Die Daten sind bezüglich JD ungeordnet\nJetzt geordnen?",
                              "Frage:", platform::Buttons::YesNo) == platform::IDYES) {
            SortPointsByJD(*this, 0, m_nPoints, std::max(m_nStars, kImportStars));
        } else {
            m_iJDmin = 0;
            m_iJDmax = std::max(m_nPoints - 1, 0);
        }
    }
    ComputeImportRanges(*this, 0.01f, false);
    m_nPointsRead = CountPointsInRange(*this); // loaded points switched off stay out
    // A fresh curve has one colour; added points (V only, their B and R hold no magnitude) leave the colours of
    // the loaded ones.
    if (first == 0) m_bThreeColours = 0;
    invalidate();
    return FileRead::Taken;
}

} // namespace orvane
