// Reading AAVSO Extended files and AAVSO archive files into the light-curve model.

#include "orvane/files/aavso_file.h"

#include <cctype>
#include <cstring>

#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr std::size_t npos = std::string_view::npos;
// An Extended row has exactly 15 fields, NAME through NOTES, so index 14 is NOTES.
constexpr int kExtendedFields = 15;
// Only the first five unreadable archive lines are shown one by one; the rest are summed up in one
// message.
constexpr int kShownUnreadableLines = 5;

// Every star magnitude of every channel starts as kNoChannelMagnitude, so only the values a row
// supplies count as measured.
ImportedPoint BlankPoint(double jd) {
    ImportedPoint point;
    point.jd = jd;
    for (auto& channel : point.star)
        for (float& m : channel) m = kNoChannelMagnitude;
    return point;
}

// The separator a "#DELIM=" line names: the format's words "tab" and "comma", else its first character.
char DelimiterOf(std::string_view line) {
    // Callers pass only lines that hold "DELIM="; the value starts right after it.
    std::string_view value = line.substr(line.find("DELIM=") + 6);
    value = TrimField(value);
    // An empty value gives '\xff', the parser's no-separator value, so rows then split only at
    // ';'.
    if (value.empty()) return '\xff';
    // The words count only at the start of the value and in any case, so "Tab" gives a tab; any
    // other value uses its first character, e.g. "|" gives '|'.
    if (platform::findNoCase(value, "tab") == 0) return '\t';
    if (platform::findNoCase(value, "comma") == 0) return ',';
    return value[0];
}

// The fields of an Extended line split at the separator and at ";"; blanks inside a field become "_".
std::vector<std::string> ExtendedFields(std::string_view line, char separator) {
    // Starts with one empty field, so a line without separators gives one field, and each
    // separator opens a new one; carriage returns are dropped.
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == separator || c == ';')
            fields.emplace_back();
        else if (c != '\r')
            fields.back() += c;
    }
    for (std::string& field : fields) {
        // Fields are trimmed before blanks become '_', so only inner blanks turn into underscores;
        // e.g. " RR Lyr " gives "RR_Lyr".
        field = std::string(TrimField(field));
        for (char& c : field)
            if (c == ' ' || c == '\t') c = '_';
    }
    // A separator inside the notes would give more fields: they belong to the notes.
    if (fields.size() > static_cast<std::size_t>(kExtendedFields)) {
        std::string notes = fields[kExtendedFields - 1];
        for (std::size_t i = kExtendedFields; i < fields.size(); ++i) notes += std::string(1, separator) + fields[i];
        fields.resize(kExtendedFields);
        fields.back() = notes;
    }
    return fields;
}

// CMAG and KMAG: a number, else none ("na").
float CatalogueMagnitude(const std::string& field) {
    // Any text that is not a finite number, "na" included, gives kNoChannelMagnitude.
    float m = 0;
    return ParseFiniteFloat(field, m) ? m : kNoChannelMagnitude;
}

// channel is the curve's channel (0 V, 1 B, 2 R) and filter the filter name the curve takes for
// that band.
struct BandEntry {
    const char* name;
    int channel;
    const char* filter;
};

// Bands of the archive and the channel each is shown in.
constexpr BandEntry kBands[] = {
    {"B", 1, "B"},  {"V", 0, "V"},  {"R", 2, "R"},  {"TB", 1, "TB"},  {"TG", 0, "TG"},  {"TR", 2, "TR"},
    {"CB", 1, "B"}, {"CV", 0, "V"}, {"CR", 2, "R"}, {"vis.", 0, "V"}, {"Vis.", 0, "V"},
};

// The band of a whole Band field; null for a band outside the table.
const BandEntry* BandOfField(std::string_view value) {
    // Matches the whole field exactly and case-sensitively, so "v" is no band.
    for (const BandEntry& entry : kBands)
        if (value == entry.name) return &entry;
    return nullptr;
}

// Without a Band column: the band as a blank-framed word anywhere in the line, a later table entry winning.
const BandEntry* BandInLine(std::string_view line, char separator) {
    // Separators, commas and tabs become blanks and the line is framed by blanks, so a band
    // matches only as a whole word; e.g. "2459000.5,12.3,V" finds "V", but "VIS" finds nothing.
    std::string words = " ";
    for (char c : line) words += (c == separator || c == ',' || c == '\t') ? ' ' : c;
    words += ' ';
    const BandEntry* found = nullptr;
    // Every entry is tried and the last match kept, so a line with both "B" and "V" words is read
    // as V.
    for (const BandEntry& entry : kBands)
        if (words.find(std::string(" ") + entry.name + " ") != npos) found = &entry;
    return found;
}

// Counts tabs and commas outside double quotes, and a quote after a backslash does not toggle; a
// tie or a line with neither gives ','.
char SeparatorOfTitles(std::string_view titles) {
    std::size_t tabs = 0, commas = 0;
    bool quoted = false;
    char before = 0;
    for (char c : titles) {
        if (c == '"' && before != '\\') quoted = !quoted;
        before = c;
        if (quoted) continue;
        if (c == '\t') ++tabs;
        if (c == ',') ++commas;
    }
    return tabs > commas ? '\t' : ',';
}

} // namespace

std::vector<std::string> SplitCsvRecord(std::string_view line, char separator) {
    // Splits at the separator; a quote opens a quoted part only at a field's start, and blanks
    // before it keep the field at its start but stay in its text.
    std::vector<std::string> fields(1);
    std::size_t pos = 0;
    bool fieldStart = true;
    while (pos < line.size()) {
        const char c = line[pos];
        if (fieldStart && c == '"') {
            // A quoted part: separators are text, "" and \" are one quote each (the archive writes the latter).
            ++pos;
            while (pos < line.size()) {
                if (line[pos] == '\\' && pos + 1 < line.size() && line[pos + 1] == '"') {
                    fields.back() += '"';
                    pos += 2;
                    continue;
                }
                if (line[pos] == '"') {
                    if (pos + 1 < line.size() && line[pos + 1] == '"') {
                        fields.back() += '"';
                        pos += 2;
                        continue;
                    }
                    // The closing quote ends the quoted part; text after it up to the next
                    // separator is added to the same field as plain text.
                    ++pos;
                    break;
                }
                fields.back() += line[pos++];
            }
            // An unclosed quote runs to the end of the line.
            fieldStart = false;
            continue;
        }
        if (c == separator) {
            fields.emplace_back();
            fieldStart = true;
        } else if (c != '\r') {
            if (c != ' ') fieldStart = false;
            fields.back() += c;
        }
        ++pos;
    }
    return fields;
}

// Splits at the last blank or tab when the last word is exactly three letters, e.g. "RR Lyr" gives
// "Lyr" and "RR"; otherwise the constellation is "XXX" and the whole trimmed name the designation,
// e.g. "V1500".
void SplitStarName(const std::string& name, std::string& constellation, std::string& designation) {
    const std::string whole(TrimField(name));
    const std::size_t blank = whole.find_last_of(" \t");
    if (blank != std::string::npos) {
        const std::string last = whole.substr(blank + 1);
        bool letters = last.size() == 3;
        for (char c : last) letters = letters && std::isalpha(static_cast<unsigned char>(c));
        if (letters) {
            constellation = last;
            designation = std::string(TrimField(std::string_view(whole).substr(0, blank)));
            return;
        }
    }
    constellation = "XXX";
    designation = whole;
}

namespace {

// The time base a "#DATE=" line sets for the rows after it (1 HJD, 0 JD); -1 for any other header line.
int TimeBaseOfHeader(std::string_view line) {
    // Only lines starting exactly with "#DATE=" count, and any "HJD" in them gives 1; e.g.
    // "#DATE=JD" gives 0.
    if (line.substr(0, 6) != "#DATE=") return -1;
    return line.find("HJD") != npos ? 1 : 0;
}

// The time base whose rows are read when rows of both come under their own "#DATE=" lines (a report appended in
// the other time base): the one the user chooses, none on Cancel. Every row (kAllRows) when the rows share one.
constexpr int kAllRows = -1;
std::optional<int> TimeBaseToRead(const std::vector<std::string_view>& lines, ReaderDialogue& dialogue) {
    // Rows before any #DATE= line count as JD; a row is any non-'#' line of at least four
    // characters, the same test the parser applies.
    int base = 0, rows[2] = {};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] == '#') {
            if (const int set = TimeBaseOfHeader(lines[i]); set >= 0) base = set;
        } else if (lines[i].size() >= 4) {
            ++rows[base];
        }
    }
    // The question comes only when both time bases have rows; rows[1] is HJD and rows[0] JD, in
    // the order of the question's text.
    if (rows[0] == 0 || rows[1] == 0) return kAllRows;
    const int answer = dialogue.question(
        platform::format("Die Datei enthält %d Zeilen mit HJD und %d Zeilen mit JD.\nEine Lichtkurve hat nur eine "
                         "Zeitbasis.\n\nJa: nur die HJD-Zeilen lesen\nNein: nur die JD-Zeilen lesen\nAbbrechen: "
                         "nichts lesen",
                         rows[1], rows[0]),
        "#DATE=HJD und #DATE=JD in einer Datei", platform::Buttons::YesNoCancel, 2);
    // Cancel gives nothing, Yes gives HJD (1), and any other answer JD (0).
    if (answer == platform::IDCANCEL) return std::nullopt;
    return answer == platform::IDYES ? 1 : 0;
}

} // namespace

AavsoExtendedParse ParseAavsoExtended(std::string_view text, const AavsoExtendedOptions& options,
                                      ReaderDialogue& dialogue) {
    AavsoExtendedParse out;
    const std::vector<std::string_view> lines = platform::splitLines(text);
    const std::string_view first = lines.empty() ? std::string_view() : lines[0];
    // Without "TYPE=" in the first line, the user is told so and the result returns with isAavso
    // false and no points.
    if (first.find("TYPE=") == npos) {
        dialogue.tell("Das ist keine AASVSO Datei\r\nTYPE= fehlt in ersten Zeile", "ABBRUCH:");
        return out;
    }
    out.isAavso = true;
    // A missing "EXT" only informs the user; reading continues.
    if (platform::findNoCase(first, "EXT") == npos) dialogue.tell("EXTENDED fehlt in erster Zeile.", "Abbruch:");

    const std::optional<int> chosen = TimeBaseToRead(lines, dialogue);
    // Cancel on the time-base question sets refused and reads no row.
    if (!chosen) {
        out.refused = true;
        return out;
    }
    const int baseToRead = *chosen;
    // '\xff' splits nothing, so until a DELIM line names a separator, rows split only at ';'.
    char separator = '\xff'; // none until a DELIM line names one
    int rowsLeft = 0, base = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (!line.empty() && line[0] == '#') {
            // Any header line mentioning HJD sets heliocentric, unless the JD rows alone were
            // chosen.
            if (line.find("HJD") != npos && baseToRead != 0) out.heliocentric = true;
            if (const int set = TimeBaseOfHeader(line); set >= 0) base = set;
            if (line.find("DELIM=") != npos) {
                separator = DelimiterOf(line);
                // Any separator other than a comma is shown to the user; reading goes on with it.
                if (separator != ',')
                    dialogue.tell(platform::toUtf8(line), "Unsicheres Trennzeichen, das Komma ist optimal");
            }
            continue;
        }
        // Short lines and rows of the time base not chosen are skipped; with kAllRows every row
        // counts.
        if (line.size() < 4 || (baseToRead != kAllRows && base != baseToRead)) continue;

        const std::vector<std::string> f = ExtendedFields(line, separator);
        float mag = 0;
        const bool complete = f.size() == static_cast<std::size_t>(kExtendedFields);
        if (complete) {
            double jd = 0;
            // A 15-field row whose second field is not a JD between 100 and 2500000 ends the whole
            // read: the points gathered so far are dropped and refused is set.
            if (!ParseFiniteDouble(f[1], jd) || jd < 100 || jd > 2500000) {
                dialogue.tell("In der 2. Spalte muss JD sein\nDas ist wahrscheinlich keine AAVSO-Datei", "Dateifehler");
                out.refused = true;
                out.points.clear();
                return out;
            }
        }
        // A row with the wrong field count or no readable magnitude asks whether to stop: Yes ends
        // the loop and keeps the points so far, No skips the row.
        if (!complete || !ParseFiniteFloat(f[2], mag)) {
            if (dialogue.question(platform::toUtf8(line), "WARNUNG:  Lesefehler in AAVSO-Datei,   Abbruch?",
                                  platform::Buttons::YesNo, 1) == platform::IDYES)
                break;
            continue;
        }
        double jd = 0;
        // For a complete row the JD already parsed above, so this parse succeeds.
        ParseFiniteDouble(f[1], jd);
        // Each row read, even one with an unknown filter, overwrites the star name and notes, so
        // those of the last such row remain.
        out.starName = f[0];
        out.notes = f[14];
        const float cmag = CatalogueMagnitude(f[8]);
        const float kmag = CatalogueMagnitude(f[10]);

        const std::string& filter = f[4];
        // TG, CV, V and G map to channel 0, B and TB to 1, R and TR to 2; only TG and CV start a
        // new point.
        int channel = -1;
        bool startsPoint = false;
        if (filter == "TG" || filter == "CV") {
            channel = 0;
            startsPoint = true;
        } else if (filter == "B" || filter == "TB") {
            channel = 1;
        } else if (filter == "V" || filter == "G") {
            channel = 0;
        } else if (filter == "R" || filter == "TR") {
            channel = 2;
        }
        // The curve carries the filter and error of the band its magnitudes hold (V); a file without V lines
        // those of its last line.
        if (channel == 0 || !out.channel[0]) {
            out.filter = filter;
            float error = 0;
            out.lastError = ParseFiniteFloat(f[3], error) ? error : 0;
        }
        if (channel < 0) continue; // a filter this program does not show
        out.channel[channel] = true;

        // Lines of several filters taken at one time form one point.
        const bool joins = !startsPoint && !out.points.empty() && out.points.back().jd == jd;
        if (!joins) {
            // A new point is refused once options.firstRow plus the points read reaches
            // options.capacity; refused rows are counted in rowsLeft and reported once at the end.
            if (options.firstRow + static_cast<int>(out.points.size()) >= options.capacity) {
                ++rowsLeft;
                continue;
            }
            out.points.push_back(BlankPoint(jd));
        }
        ImportedPoint& point = out.points.back();
        point.mag[channel] = mag;
        // The magnitude also goes into star plane 0 of its channel, so the variable is found both
        // as the curve magnitude and as star 0.
        point.star[channel][0] = mag;
        // A TG or CV row also stores KMAG as star 1 of channel 0, and a CV row stores CMAG as star
        // 2.
        if (startsPoint) {
            point.star[0][1] = kmag;
            if (filter == "CV") point.star[0][2] = cmag;
        }
        // While the total stands at two points, each row copies the comparison and check names, so
        // the names come from the last row of that second point.
        if (options.firstRow + static_cast<int>(out.points.size()) == 2) {
            out.namesTaken = true;
            out.compName = f[7];
            out.checkName = f[9];
        }
    }
    if (rowsLeft > 0) {
        const ResultNotice notice = PointLimitNotice(rowsLeft);
        dialogue.tell(notice.text, notice.caption);
    }
    return out;
}

AavsoDownloadParse ParseAavsoDownload(std::string_view text, const AavsoDownloadOptions& options,
                                      ReaderDialogue& dialogue) {
    AavsoDownloadParse out;
    const std::vector<std::string_view> lines = platform::splitLines(text);
    const std::string_view first = lines.empty() ? std::string_view() : lines[0];
    // The title line only has to contain "agnitude", so "Magnitude" and "magnitude" both pass.
    if (first.find("agnitude") == npos) {
        dialogue.tell("das ist keine AASVSO Datei\r\n'Magnitude'  fehlt in ersten Zeile", "ABBRUCH:");
        return out;
    }
    out.isAavso = true;

    // Columns by their titles; where a title is missing, the archive's positions.
    const char separator = SeparatorOfTitles(first);
    const std::vector<std::string> titles = SplitCsvRecord(first, separator);
    const auto column = [&](const char* key) {
        for (std::size_t i = 0; i < titles.size(); ++i)
            if (TitleKey(titles[i]) == key) return static_cast<int>(i);
        return -1;
    };
    const int jdColumn = column("jd");
    const int hjdColumn = column("hjd");
    // JD is preferred over HJD, and heliocentric is set only when the chosen column's title is
    // hjd, so a file with both columns reads JD.
    const int timeColumn = jdColumn >= 0 ? jdColumn : hjdColumn >= 0 ? hjdColumn : 0;
    out.heliocentric = timeColumn < static_cast<int>(titles.size()) && TitleKey(titles[timeColumn]) == "hjd";
    const int magColumn = column("magnitude") >= 0 ? column("magnitude") : 1;
    const int errorColumn = column("uncertainty") >= 0 ? column("uncertainty") : 2;
    const int bandColumn = column("band");
    const int nameColumn = column("starname") >= 0 ? column("starname") : 17;
    // True while the last filter taken came from a V-channel row.
    bool tookV = false;

    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (TrimField(line).empty()) continue;
        // With a line filter set, only lines containing that text are read.
        if (!options.lineFilter.empty() && line.find(options.lineFilter) == npos) continue;
        if (line[0] == '#') continue;
        const std::vector<std::string> fields = SplitCsvRecord(line, separator);
        // A missing column reads as empty, so a short line fails the number parse below.
        const auto field = [&](int index) -> std::string_view {
            return index >= 0 && index < static_cast<int>(fields.size()) ? TrimField(fields[index])
                                                                         : std::string_view();
        };
        // Fainter-than estimates ("<") are counted and skipped, not read as magnitudes.
        if (!field(magColumn).empty() && field(magColumn)[0] == '<') {
            ++out.fainterThan;
            continue;
        }
        double jd = 0;
        float mag = 0;
        if (!ParseFiniteDouble(field(timeColumn), jd) || !ParseFiniteFloat(field(magColumn), mag)) {
            if (++out.unreadable <= kShownUnreadableLines)
                dialogue.tell(platform::toUtf8(line), "Lesefehler in AAVSO-Datei, JD, MAG, &MAGERR");
            continue;
        }
        // With a Band column, the whole field must match a table entry; without one, the band is
        // searched for as a word in the line.
        const BandEntry* band = bandColumn >= 0 ? BandOfField(field(bandColumn)) : BandInLine(line, separator);
        if (!band) {
            ++out.foreign;
            continue;
        }
        // Here capacity limits only this file's points, with no firstRow offset as in the Extended
        // reader.
        if (static_cast<int>(out.points.size()) >= options.capacity) {
            ++out.rowsLeft;
            continue;
        }
        // The first non-empty star name is split once and shown constellation first; e.g. "RR Lyr"
        // gives "Lyr RR", while a name without a three-letter last word stays as given.
        if (!out.nameFound && !field(nameColumn).empty()) {
            out.nameFound = true;
            SplitStarName(platform::toUtf8(field(nameColumn)), out.constellation, out.designation);
            out.starName = out.constellation == "XXX" ? out.designation : out.constellation + " " + out.designation;
        }
        // The filter and error of the band the curve's magnitudes hold (V), as long as there is one.
        if (band->channel == 0 || !tookV) {
            float error = 0;
            out.lastError = ParseFiniteFloat(field(errorColumn), error) ? error : 0;
            out.filter = band->filter;
            tookV = band->channel == 0;
        }
        // Becomes true as soon as any row is in a channel other than B.
        out.anyVorR = out.anyVorR || band->channel != 1;
        // Each archive row becomes its own point, even when several share one JD.
        ImportedPoint point = BlankPoint(jd);
        point.mag[band->channel] = mag;
        point.star[band->channel][0] = mag;
        out.points.push_back(point);
    }
    // The lines beyond the first five were counted but not shown, so only their number is
    // reported.
    if (out.unreadable > kShownUnreadableLines)
        dialogue.tell(platform::format("%d weitere Zeilen ohne JD und Helligkeit wurden übersprungen",
                                       out.unreadable - kShownUnreadableLines),
                      "Lesefehler in AAVSO-Datei, JD, MAG, &MAGERR");
    if (out.rowsLeft > 0) {
        const ResultNotice notice = PointLimitNotice(out.rowsLeft);
        dialogue.tell(notice.text, notice.caption);
    }
    if (out.fainterThan > 0)
        dialogue.tell(platform::format("%d Beobachtungen \"schwächer als\" (<) sind keine Messung und wurden "
                                       "nicht gelesen",
                                       out.fainterThan),
                      "Hinweis");
    if (out.foreign > 0)
        dialogue.tell("Unbekannte Filter gefunden.\nEs werden nur R,G,B,TR,TB,TG,CR,CV,CB und vis dargestellt\n"
                      "andere werden nicht dargestellt.",
                      "Warnung");
    return out;
}

} // namespace orvane
