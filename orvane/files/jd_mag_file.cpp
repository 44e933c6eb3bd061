// Reading JD-magnitude tables into the light-curve model.

#include "orvane/files/jd_mag_file.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr std::size_t npos = std::string_view::npos;
// This is the number of characters in a column choice's digits.
constexpr int kRoles = 7;                  // JD, variable, V1 .. V5
constexpr double kLargestMagnitude = 1000; // beyond it a magnitude is garbled

// Fields of a line: ";" and "," count as blanks; at most 14 fields of at most 99 characters.
void LineFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == ';' || c == ','; };
    std::size_t pos = 0;
    // Fields after the fourteenth are never looked at. A field longer than 99 characters is cut
    // short, and the scan resumes after its full length.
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
    // At most seven numbers are read, each stored as '0' + n. Columns 10 to 12 therefore become
    // ':', ';' and '<', and value() subtracts '0' to get the number back. Example: "0 1 2" gives
    // "012", meaning JD in field 0, the variable in field 1 and V1 in field 2.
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
    // Fewer than two numbers keep the previous digits, but both flags are still taken from the
    // answer.
    if (count >= 2) columns.digits = digits;
    columns.ignoreBad = answer.ignoreBad;
    columns.onlyShow = answer.onlyShow;
}

} // namespace

int JDMagComparisonStars(const JDMagColumns& columns) {
    // "0123456" gives 5 comparison stars, and "01" gives 0.
    return std::max(static_cast<int>(std::min<std::size_t>(columns.digits.size(), kRoles)) - 2, 0);
}

JDMagParse ParseJDMag(std::string_view text, const JDMagOptions& options, ReaderDialogue& dialogue) {
    JDMagParse out;
    out.columns = options.columns;
    JDMagColumns& columns = out.columns;
    const std::vector<std::string_view> lines = platform::splitLines(text);
    bool firstCounted = true;
    bool askAgain = false;
    // Unreadable values are told once after the read: the first such line and how many there were.
    int variableErrors = 0;
    int comparisonErrors = 0;
    std::string firstVariableError;
    int firstComparisonError = 0;
    double previous = options.previousJD;
    out.points.reserve(std::min(lines.size(), static_cast<std::size_t>(std::max(options.room, 0))));
    std::vector<std::string_view> fields;
    // The loop starts at 1 because the first line is the header.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view raw = lines[i];
        // Blank lines, "#" comments and any line containing "nan" are skipped before they count as
        // the first line.
        if (TrimField(raw).empty() || raw[0] == '#' || raw.find("nan") != npos) continue;
        LineFields(raw, fields);
        const int count = static_cast<int>(fields.size());
        // Only the first data line's field count is compared with the stored layout. After that,
        // the dialog reopens only when the user picked Cancel at the JD question. Either way, the
        // layout then takes this line's count.
        if ((firstCounted && count != columns.fields) || askAgain) {
            if (options.askColumns) {
                const JDMagColumnAnswer answer = options.askColumns(platform::toUtf8(raw), count, columns);
                if (!answer.ok) { // the file is not read, whatever was read of it so far
                    out.cancelled = true;
                    out.points.clear();
                    out.columns = options.columns;
                    return out;
                }
                TakeColumnAnswer(answer, count, columns, dialogue);
            }
            columns.fields = count;
            askAgain = false;
        }
        firstCounted = false;

        // The roles' values; a field the line lacks or that is no number is unreadable.
        const auto value = [&](int role, double& number) {
            if (role >= static_cast<int>(columns.digits.size())) return false;
            const int column = columns.digits[role] - '0';
            return column >= 0 && column < count && ParseFiniteDouble(fields[column], number);
        };
        double jd = 0, variable = 0;
        // The result is ignored: a failed read leaves jd at 0, and the range test below catches
        // that.
        value(0, jd);
        const auto magnitude = [&](int role, double& number) {
            // A magnitude of exactly 0, or one of 1000 or more in size, counts as unreadable.
            return value(role, number) && number != 0 && std::fabs(number) < kLargestMagnitude;
        };
        const bool variableRead = magnitude(1, variable);
        const int comparisons = JDMagComparisonStars(columns);
        double comparison[6] = {};
        bool comparisonRead[6] = {};
        for (int k = 1; k <= comparisons; ++k) comparisonRead[k] = magnitude(k + 1, comparison[k]);

        if (!columns.ignoreBad) {
            // Only the first bad line is kept, cut to 800 bytes, while the counters grow with each
            // failure.
            if (!variableRead && variableErrors++ == 0) firstVariableError = platform::toUtf8(raw.substr(0, 800));
            for (int k = 1; k <= comparisons; ++k)
                if (!comparisonRead[k] && comparisonErrors++ == 0) firstComparisonError = k;
        }
        // Error counting happens before this skip, so a line without a variable is still reported.
        if (count < 2 || !variableRead) continue;
        // A variable of 25 or more is dropped without any message.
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
            // Yes ends the read once this line is handled. Cancel makes the next counted line
            // reopen the column dialog.
            if (answer == platform::IDYES) out.stopped = true;
            if (answer == platform::IDCANCEL) askAgain = true;
        }
        // A JD without a fractional part is never stored.
        if (jd > 11000 && jd <= 2500000 && jd != std::floor(jd)) {
            // A value below 99000 is taken as a shortened JD, so 59000.5 becomes 2459000.5.
            if (jd < 99000) jd += 2400000;
            if (static_cast<int>(out.points.size()) >= options.room) {
                // Points beyond the window's room are counted but not kept.
                ++out.rowsLeft;
            } else {
                // The first new point is compared with the window's previousJD, so an import that
                // starts earlier than the data already shown counts as unordered.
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
    // Messages are shown only after the whole text is read, once per kind.
    if (variableErrors > 0)
        dialogue.tell(
            platform::format("%s\n\n(%d fehlerhafte Zeilen übergangen)", firstVariableError.c_str(), variableErrors),
            "Lesefehler Var");
    if (comparisonErrors > 0)
        dialogue.tell(
            platform::format("Lesefehler V%i\n\n(%d Werte nicht lesbar)", firstComparisonError, comparisonErrors),
            "Hinweis");
    if (out.rowsLeft > 0) {
        const ResultNotice notice = PointLimitNotice(out.rowsLeft);
        dialogue.tell(notice.text, notice.caption);
    }
    return out;
}

} // namespace orvane
