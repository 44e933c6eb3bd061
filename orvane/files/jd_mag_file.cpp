// Reading JD-magnitude tables into the light-curve model.

#include "orvane/files/jd_mag_file.h"

#include <algorithm>
#include <cmath>

#include "orvane/files/point_order.h"
#include "orvane/workspace/input_dialogs.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr int kRoles = 7;  // JD, variable, V1 .. V5
constexpr int kShownVariableErrors = 5;
constexpr int kShownComparisonErrors = 2;
constexpr double kLargestMagnitude = 1000;  // beyond it a magnitude is garbled

// Fields of a line: ";" and "," count as blanks; at most 14 fields of at most 99 characters.
void LineFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == ';' || c == ','; };
    std::size_t pos = 0;
    while (fields.size() < static_cast<std::size_t>(kJDMagFields)) {
        while (pos < line.size() && blank(line[pos])) ++pos;
        if (pos >= line.size()) break;
        const std::size_t start = pos;
        while (pos < line.size() && !blank(line[pos])) ++pos;
        fields.push_back(line.substr(start, std::min<std::size_t>(pos - start, 99)));
    }
}

// The column dialog's numbers taken into the choice. A number outside 0 .. 12 ends the list; fewer than two
// numbers leave the choice as it was.
void TakeColumnAnswer(const JDMagColumnAnswer& answer, int fields, JDMagColumns& columns, ReaderDialogue& dialogue) {
    std::string_view in = answer.value;
    std::string digits;
    int n = 0;
    bool outside = false;
    while (static_cast<int>(digits.size()) < kRoles && platform::scanInt(in, n)) {
        if (n < 0 || n > kJDMagMaxColumn) {
            outside = true;
            break;
        }
        digits += static_cast<char>('0' + n);
    }
    const int count = static_cast<int>(digits.size());
    if (fields > count && count >= 2)
        dialogue.tell(platform::format("Es werden von %i nur %i Spalten gelesen", fields, count), "Hinweis");
    if (outside) dialogue.tell("Es können maximal 12 Spalten gelesen werden", "Hinweis");
    if (count >= 2) columns.digits = digits;
    columns.ignoreBad = answer.ignoreBad;
    columns.onlyShow = answer.onlyShow;
}

}  // namespace

int JDMagComparisonStars(const JDMagColumns& columns) {
    return std::max(static_cast<int>(std::min<std::size_t>(columns.digits.size(), kRoles)) - 2, 0);
}

JDMagParse ParseJDMag(std::string_view text, const JDMagOptions& options, ReaderDialogue& dialogue) {
    JDMagParse out;
    out.columns = options.columns;
    JDMagColumns& columns = out.columns;
    const std::vector<std::string_view> lines = platform::splitLines(text);
    bool firstCounted = true;
    bool askAgain = false;
    int variableErrors = 0;
    int comparisonErrors = 0;
    double previous = options.previousJD;
    out.points.reserve(std::min(lines.size(), static_cast<std::size_t>(std::max(options.room, 0))));
    std::vector<std::string_view> fields;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view raw = lines[i];
        if (TrimField(raw).empty() || raw[0] == '#' || raw.find("nan") != npos) continue;
        LineFields(raw, fields);
        const int count = static_cast<int>(fields.size());
        if ((firstCounted && count != columns.fields) || askAgain) {
            if (options.askColumns) {
                const JDMagColumnAnswer answer = options.askColumns(platform::toUtf8(raw), count, columns);
                if (answer.ok) TakeColumnAnswer(answer, count, columns, dialogue);
            }
            columns.fields = count;
            askAgain = false;
        }
        firstCounted = false;

        // The roles' values; a field the line lacks or that is no number is unreadable.
        const auto value = [&](int role, double& read) {
            if (role >= static_cast<int>(columns.digits.size())) return false;
            const int column = columns.digits[role] - '0';
            return column >= 0 && column < count && ParseFiniteDouble(fields[column], read);
        };
        double jd = 0, variable = 0;
        value(0, jd);
        const auto magnitude = [&](int role, double& read) {
            return value(role, read) && read != 0 && std::fabs(read) < kLargestMagnitude;
        };
        const bool variableRead = magnitude(1, variable);
        const int comparisons = JDMagComparisonStars(columns);
        double comparison[6] = {};
        bool comparisonRead[6] = {};
        for (int k = 1; k <= comparisons; ++k) comparisonRead[k] = magnitude(k + 1, comparison[k]);

        if (!columns.ignoreBad) {
            if (!variableRead && variableErrors++ <= kShownVariableErrors)
                dialogue.tell(platform::toUtf8(raw), "Lesefehler Var");
            for (int k = 1; k <= comparisons; ++k)
                if (!comparisonRead[k] && comparisonErrors++ <= kShownComparisonErrors)
                    dialogue.tell(platform::format("Lesefehler V%i", k), "Hinweis");
        }
        if (count < 2 || !variableRead) continue;
        if (variable >= 25) continue;

        bool implausible = variable > 33;
        for (int k = 1; k <= comparisons; ++k)
            if (comparisonRead[k] && comparison[k] > (k == 1 ? 33.3 : 33)) implausible = true;
        if (implausible) jd = 0;
        if (!columns.ignoreBad && (jd < 11000 || jd > 2500000)) {
            const int answer = dialogue.question(
                "JD-Spalte ist nicht JD oder mag>33:  Abbruch?\nJa     = Abbruch?\nNEIN   = Weiter\nCANCEL = Andere "
                "Spalte auswählen\n      oder ignore",
                platform::toUtf8(raw), platform::Buttons::YesNoCancel, 1);
            if (answer == platform::IDYES) out.stopped = true;
            if (answer == platform::IDCANCEL) askAgain = true;
        }
        if (jd > 11000 && jd <= 2500000 && jd != std::floor(jd)) {
            if (jd < 99000) jd += 2400000;
            if (static_cast<int>(out.points.size()) >= options.room) {
                ++out.rowsLeft;
            } else {
                if (previous > jd) ++out.unordered;
                previous = jd;
                ImportedPoint point;
                point.jd = jd;
                point.mag[0] = static_cast<float>(variable);
                point.star[0][0] = point.mag[0];
                point.flux[0] = FluxOfMagnitude(variable);
                // An unreadable comparison star gets no flux: the calculation switches its point off.
                for (int k = 1; k <= comparisons; ++k) {
                    point.star[0][k] = comparisonRead[k] ? static_cast<float>(comparison[k]) : 0.0f;
                    point.flux[k] = comparisonRead[k] ? FluxOfMagnitude(comparison[k]) : 0;
                }
                out.points.push_back(point);
            }
        }
        if (out.stopped) break;
    }
    if (out.rowsLeft > 0) {
        const ResultNotice notice = PointLimitNotice(out.rowsLeft);
        dialogue.tell(notice.text, notice.caption);
    }
    return out;
}

// ---- the command side ----

void CPeriodView::ReadJDMagFile(const std::string& path) {
    if (m_nDataSet < 0 || m_nDataSet >= kMaxDataFiles) {
        host().messageBox(kTooManyDataFilesText, kTooManyDataFilesCaption);
        return;
    }
    m_strDataFile[m_nDataSet] = path;
    const std::string title = m_strMainTitle + " - open JD mag:  " + m_strStatusMark + path;
    ShowWindowTitle(host(), m_pMainWnd, title);
    const std::optional<std::string> file = platform::readWholeFile(path);
    if (!file) {
        host().messageBox("File existiert nicht", path);
        return;
    }

    // Time base from the header.
    const std::vector<std::string_view> lines = platform::splitLines(*file);
    const std::string header = lines.empty() ? std::string() : platform::toUtf8(lines[0]);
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

    const int first = std::clamp(m_nPoints, 0, kMaxPoints);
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
        dialog.m_strPrompt1 = line +
                              "\r\n\r\nDatei enthält mehr als JD und mag!\r\nBedeutung der Spalten:\r\nJD  Var V1 V2 V3 "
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

    platform::copyText(m_szJDmagSpalten, sizeof m_szJDmagSpalten, parse.columns.digits);
    m_nJDmagColumns = parse.columns.fields;
    m_bJDmagIgnoreBad = parse.columns.ignoreBad ? 1 : 0;
    m_bJDmagOnlyShow = parse.columns.onlyShow ? 1 : 0;
    m_nStars = JDMagComparisonStars(parse.columns) + 1;
    StoreImportedPoints(*this, first, parse.points, m_nDataSet);
    m_nPoints = first + static_cast<int>(parse.points.size());
    m_nRowsRead = m_nPoints;
    ++m_nDataSet;
    m_nPointsRead = m_nPoints;
    m_bDataLoaded = 1;

    if (m_bJDmagOnlyShow) {
        m_nComputeMode = 1;  // the magnitudes as read are final
    } else if (m_nStars < 2) {
        m_nComputeMode = 1;
        host().messageBox("Berechnung nicht möglich, keine Vergleichssterne angegeben", "Abbruch");
        invalidate();
        return;
    } else {
        m_nComputeMode = 2;  // the JDs are final
        m_bThreeColours = 0;
        OnMagCalculation();
        m_nComputeMode = 0;
    }
    ComputeColumnStatistics();
    if (parse.unordered > 1) {
        if (host().messageBox("Die Daten sind bezüglich JD ungeordnet\nJetzt geordnen?", "Frage:",
                              platform::Buttons::YesNo) == platform::IDYES) {
            SortPointsByJD(*this, 0, m_nPoints, std::max(m_nStars, kImportStars));
        } else {
            m_iJDmin = 0;
            m_iJDmax = std::max(m_nPoints - 1, 0);
        }
    }
    ComputeImportRanges(*this, 0.01f, false);
    m_nPointsRead = m_nPoints;
    m_bThreeColours = 0;
    invalidate();
}
