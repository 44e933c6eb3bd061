// Reading the result file of the photometry program into the light-curve model.

#include "orvane/files/result_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "orvane/files/light_curve_import.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

const char kTooManyDataFilesText[] = "Mehr als 50 Dateien in einem Fenster: die Datei wird nicht gelesen";
const char kTooManyDataFilesCaption[] = "Abbruch";

namespace {

constexpr std::string_view kResultMarker = "RESULT6.TXT";
constexpr std::size_t npos = std::string_view::npos;

const std::array<InstrumentEntry, 11> kInstruments = {{
    {"Artemis4021", 0, "Art4021", "15,2 x 15,2 mm", "7,4 µm", "10inchSNewton", "f=1.0m", false},
    {"QHY8 ", 1, "QHY8", "17,4 x 25,1 mm", "7,8 µm", "18inchNewton", "f=2.0m", false},
    {"QHY8L", 1, "QHY8L", "17,4 x 25,1 mm", "7,8 µm", nullptr, nullptr, false},
    {"QHY8L_AA5", 1, "QHY8L", "17,4 x 25,1 mm", "7,8 µm", nullptr, nullptr, false},
    {"QHY9", 0, "QHY9", "17,4 x 25,1 mm", "7,8 µm", nullptr, nullptr, false},
    {"ST-7", 0, "ST-7", nullptr, nullptr, nullptr, nullptr, false},
    {"Pro-DSI1", 0, "Pro-DSI1", nullptr, nullptr, nullptr, nullptr, false},
    {"ST7E", 0, "ST7E", nullptr, nullptr, nullptr, nullptr, false},
    {"Fitswork", 1, "EOS???D_Fitsw", "22,2 x 14,7 mm", "5,2 µm", nullptr, nullptr, true},
    {"G2-1600", 0, "G2-1600", "13,8 x 9,2 mm", "9 µm", nullptr, nullptr, false},
    {"COLOR_VBR", 1, nullptr, nullptr, nullptr, nullptr, nullptr, false},
}};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// End of the line that starts at `start`: the position of its line feed, or the end of the text.
std::size_t lineEnd(std::string_view text, std::size_t start) {
    if (start >= text.size()) return text.size();
    const void* lf = std::memchr(text.data() + start, '\n', text.size() - start);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
}

// The text from `start` to the end of its line, without the carriage return of a CR LF.
std::string_view restOfLine(std::string_view text, std::size_t start) {
    std::string_view line = text.substr(start, lineEnd(text, start) - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Start of the last block: the last line that begins with the marker (the marker inside a line, as in a star
// name, a chart or a picture path, is text); 0 when no line does.
std::size_t lastBlockStart(std::string_view text) {
    std::size_t header = text.rfind(kResultMarker);
    while (header != npos && header > 0 && text[header - 1] != '\n') header = text.rfind(kResultMarker, header - 1);
    return header == npos ? 0 : header;
}

// "%s" into nowhere: skips blanks and one token.
bool skipToken(std::string_view& in) {
    std::size_t pos = 0;
    while (pos < in.size() && isBlank(in[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < in.size() && !isBlank(in[pos])) ++pos;
    if (pos == start) return false;
    in.remove_prefix(pos);
    return true;
}

// The first occurrence of a key at or behind a position, for positions that only grow: every part of the
// text is searched at most once, however many star lines ask.
class ForwardFinder {
public:
    ForwardFinder(std::string_view text, std::string_view key) : text_(text), key_(key) {}
    std::size_t from(std::size_t pos) {
        const bool searched = searchedFrom_ != npos && searchedFrom_ <= pos;
        if (searched && (found_ == npos || found_ >= pos)) return found_;
        searchedFrom_ = pos;
        found_ = text_.find(key_, pos);
        return found_;
    }

private:
    std::string_view text_;
    std::string_view key_;
    std::size_t searchedFrom_ = npos;
    std::size_t found_ = npos;
};

// One pass over the lines behind the header: star lines wherever they stand, data rows of the last block.
class BodyReader {
public:
    BodyReader(std::string_view text, int stars, bool colour, const ResultReadOptions& options,
               const ResultTarget& target, ResultParse& out)
        : text_(text), stars_(stars), colour_(colour), options_(options), target_(target), out_(out),
          trbg_(text, "Trbg="), raDe_(text, "RA_DE="), checkStar_(text, "AAVSO-checkstar=") {}

    void run() {
        // Rows in front of the last header belong to an earlier block.
        const std::size_t lastHeader = lastBlockStart(text_);
        int row = options_.firstRow;
        for (std::size_t lf = lineEnd(text_, 0); lf < text_.size(); lf = lineEnd(text_, lf + 1)) {
            const std::size_t start = lf + 1;
            if (start < text_.size() && text_[start] == 'S') {
                readStarLine(start);
                continue;
            }
            if (lf + 20 >= text_.size() || lf < lastHeader) continue;
            std::string_view line = restOfLine(text_, start);
            if (line.empty() || line[0] != '\'') {
                noteOnce(badStartNoted_,
                         "Zeitstring beginnt nicht mit '  oder letzte Zeile ist leer oder unvollständig", "Abbruch");
                continue;
            }
            if (row >= target_.rowCapacity) {
                note(platform::format("Mehr als %d Messpunkte: die weiteren Zeilen werden nicht gelesen",
                                      target_.rowCapacity),
                     "Warnung:");
                return;
            }
            bool dateFailed = false;
            switch (readRow(line, row, dateFailed)) {
                case RowFate::Kept:
                    ++row;
                    ++out_.rowsStored;
                    break;
                case RowFate::LeftOut: ++out_.rowsLeftOut; break;
                case RowFate::Unreadable: break;
            }
            if (dateFailed) return;
        }
    }

private:
    enum class RowFate { Kept, LeftOut, Unreadable };

    void note(std::string text, std::string caption) { out_.notices.push_back({std::move(text), std::move(caption)}); }
    void noteOnce(bool& noted, const char* text, const char* caption) {
        if (noted) return;
        noted = true;
        note(text, caption);
    }

    // "Star i x y name V B R": the index written in the line decides where the values go.
    void readStarLine(std::size_t start) {
        std::string_view in = restOfLine(text_, start);
        const int needed = colour_ ? 8 : 6;
        int fields = 0;
        int index = 0;
        if (skipToken(in)) ++fields;
        if (fields == 1 && platform::scanInt(in, index)) ++fields;
        if (fields == 2 && (index < 0 || index >= kMaxStars)) {
            noteOnce(indexNoted_, "Sternnummer außerhalb 0 .. 199: die Zeile wird übersprungen", "Warnung:");
            return;
        }
        if (fields == 2) {
            const ResultTarget& t = target_;
            if (platform::scanInt(in, t.starX[index])) ++fields;
            if (fields == 3 && platform::scanInt(in, t.starY[index])) ++fields;
            if (fields == 4 && platform::scanToken(in, t.starNames[index], kStarNameSize)) ++fields;
            if (fields == 5 && platform::scanFloat(in, t.magV[index])) ++fields;
            // One-colour lines carry B and R as well; the calculation does not use them, the reports list them.
            if (fields == 6 && platform::scanFloat(in, t.magB[index])) ++fields;
            if (fields == 7 && platform::scanFloat(in, t.magR[index])) ++fields;
        }
        if (fields < needed)
            noteOnce(shortLineNoted_,
                     colour_ ? "bei color==1 weniger als 8 Werte gelesen" : "bei color==0 weniger als 5 Werte gelesen",
                     "Warnung:");
        if (fields < 2) return; // no index: the line names no star
        readKeys(start - 1);
    }

    // The keys behind a star line: each star line takes the first of each behind it.
    void readKeys(std::size_t from) {
        const ResultTarget& t = target_;
        if (std::size_t at = trbg_.from(from); at != npos) {
            std::string_view in = restOfLine(text_, at);
            float tr = 0, tb = 0, tg = 0;
            if (skipToken(in) && platform::scanFloat(in, tr) && platform::scanFloat(in, tb) &&
                platform::scanFloat(in, tg)) {
                t.trans[0] = tr;
                t.trans[2] = tb;
                t.trans[1] = tg;
            } else {
                t.trans[0] = t.trans[1] = t.trans[2] = 0;
                noteOnce(trbgNoted_, "Tregb= Tr Tg Tb nicht korrekt", "Warnung Transformationskoeffizienten fehlen");
            }
        }
        if (std::size_t at = raDe_.from(from); at != npos) {
            std::string_view in = restOfLine(text_, at);
            int hours = 0;
            float minutes = 0, degrees = 0;
            if (skipToken(in) && platform::scanInt(in, hours) && platform::scanFloat(in, minutes) &&
                platform::scanFloat(in, degrees)) {
                *t.raHours = hours;
                *t.raMinutes = minutes;
                *t.decDegrees = degrees;
            } else {
                *t.raHours = 0;
                *t.raMinutes = 0;
                *t.decDegrees = 0;
                noteOnce(raDeNoted_, "RA_DE=  nicht korrekt", "Warnung Koordinaten fehlen oder falsch");
            }
        }
        if (std::size_t at = checkStar_.from(from); at != npos) {
            // The name stands one character behind the key's "=" and its blank.
            std::string_view in = restOfLine(text_, at);
            if (in.size() > 17) {
                in.remove_prefix(17);
                platform::scanToken(in, t.checkStar, t.checkStarSize);
            }
        }
    }

    // One data row: date and time, the V fluxes, the error count, then in colour rows the B and R fluxes.
    RowFate readRow(std::string_view line, int row, bool& dateFailed) {
        const ResultTarget& t = target_;
        DateTimeRecord date{};
        std::size_t mark = 0; // the last separator found, from which the values are walked
        std::string_view in = line.substr(1);
        platform::scanInt(in, date.year);
        const auto fieldBehind = [&](char separator, int& field) {
            const std::size_t at = line.find(separator, mark + 1);
            if (at == npos) return;
            mark = at;
            std::string_view value = line.substr(at + 1);
            platform::scanInt(value, field);
        };
        fieldBehind('-', date.month);
        fieldBehind('-', date.day);
        fieldBehind('T', date.hour);
        fieldBehind(':', date.minute);
        fieldBehind(':', date.second);
        t.dates[row] = date;

        std::size_t valueAt = mark;
        std::size_t valueEnd = mark + 1;
        // Moves to the next blank, over the blanks, and reads a flux; only a positive finite flux is usable.
        const auto nextFlux = [&](double& flux) {
            std::size_t pos = valueAt + 1;
            while (pos < line.size() && !isBlank(line[pos])) ++pos;
            while (pos < line.size() && isBlank(line[pos])) ++pos;
            std::string_view value = line.substr(std::min(pos, line.size()));
            double read = 0;
            if (!platform::scanDouble(value, read) || !std::isfinite(read) || read <= 0) return false;
            valueAt = pos;
            valueEnd = line.size() - value.size();
            flux = read;
            return true;
        };
        const auto group = [&](double* plane) {
            for (int star = 0; star < stars_; ++star)
                if (!nextFlux(plane[star * t.starStride + row])) return false;
            return true;
        };

        if (!group(t.fluxV)) return RowFate::Unreadable;
        char errorDigit = '0'; // a row without error count counts as clean
        if (const std::size_t e = line.find('E', valueEnd); e != npos) {
            errorDigit = e + 1 < line.size() ? line[e + 1] : '\0';
            valueAt = e;
        }
        for (int star = stars_; star < kZeroedFluxColumns; ++star) t.fluxV[star * t.starStride + row] = 0;

        const bool dateValid = date.year >= 1800 && date.year <= 2050 && date.month >= 1 && date.month <= 12 &&
                               date.day >= 1 && date.day <= 31 && date.hour >= 0 && date.hour <= 23;
        if (!dateValid) {
            dateFailed = true;
            const std::string shown = platform::toUtf8(line.substr(0, 150));
            note(platform::format("MW=%i\n %s", row, shown.c_str()), "ABBRUCH Datenfehler im Datum/Zeit:");
        }
        if (colour_ && (!group(t.fluxB) || !group(t.fluxR))) return RowFate::Unreadable;

        t.dataSets[row] = options_.dataSet;
        if (options_.dropErrorRows && errorDigit != '0') return RowFate::LeftOut;
        return RowFate::Kept;
    }

    std::string_view text_;
    int stars_;
    bool colour_;
    const ResultReadOptions& options_;
    const ResultTarget& target_;
    ResultParse& out_;
    ForwardFinder trbg_;
    ForwardFinder raDe_;
    ForwardFinder checkStar_;
    // Every star line that finds the same fault would report it again: each message comes once per file.
    bool badStartNoted_ = false;
    bool indexNoted_ = false;
    bool shortLineNoted_ = false;
    bool trbgNoted_ = false;
    bool raDeNoted_ = false;
};

} // namespace

ResultHeader ParseResultHeader(std::string_view text) {
    ResultHeader header;
    std::string_view in = restOfLine(text, 0);
    if (!skipToken(in) || !skipToken(in)) return header;
    header.starsRead = platform::scanInt(in, header.stars);
    if (!header.starsRead) return header;
    for (char* token : {header.exposure, header.chipTemp, header.filter, header.chart, header.camera, header.telescope})
        if (!platform::scanToken(in, token, kHeaderTextSize)) break;
    return header;
}

std::vector<const InstrumentEntry*> MatchInstruments(std::string_view text) {
    std::vector<const InstrumentEntry*> found;
    for (const InstrumentEntry& entry : kInstruments)
        if (text.find(entry.marker) != npos) found.push_back(&entry);
    return found;
}

ResultParse ParseResultText(std::string_view text, const ResultReadOptions& options, const ResultTarget& target) {
    ResultParse out;
    out.instruments = MatchInstruments(text);
    for (const InstrumentEntry* entry : out.instruments)
        if (entry->colour >= 0) out.colour = entry->colour;
    out.isResultFile = text.find(kResultMarker) != npos;
    if (!out.isResultFile) {
        out.notices.push_back({"Datenfehler, möglicherweise altes Format", ""});
        return out;
    }
    out.header = ParseResultHeader(text);
    // The texts come from the first line; the rows read are those of the last block, so its header tells how
    // many stars they carry (a series captured again with other settings appends a block of another count).
    if (const std::size_t last = lastBlockStart(text); last > 0) {
        const ResultHeader lastBlock = ParseResultHeader(text.substr(last));
        out.header.starsRead = lastBlock.starsRead;
        out.header.stars = lastBlock.stars;
    }
    if (!out.header.starsRead || out.header.stars < kMinResultStars) {
        out.notices.push_back({"Die Zahl der Sterne im Dateikopf fehlt oder ist kleiner als 1", "Abbruch"});
        return out;
    }
    if (out.header.stars > kMaxResultStars) {
        out.notices.push_back({"zu viele Vergeichssterne, mehr als 199", ""});
        return out;
    }
    out.accepted = true;
    BodyReader(text, out.header.stars, out.colour != 0, options, target, out).run();
    return out;
}

namespace {

// One row of every array a read writes; the flux planes hold every star of that row.
struct OneRow {
    int starX[kMaxStars] = {}, starY[kMaxStars] = {};
    char starNames[kMaxStars][kStarNameSize] = {};
    float magV[kMaxStars] = {}, magB[kMaxStars] = {}, magR[kMaxStars] = {};
    float trans[3] = {};
    int raHours = 0;
    float raMinutes = 0, decDegrees = 0;
    char checkStar[64] = {};
    DateTimeRecord date{};
    int dataSet = 0;
    double fluxV[kMaxStars] = {}, fluxB[kMaxStars] = {}, fluxR[kMaxStars] = {};
};

ResultTarget OneRowTarget(OneRow& room) {
    ResultTarget target;
    target.starX = room.starX;
    target.starY = room.starY;
    target.starNames = room.starNames;
    target.magV = room.magV;
    target.magB = room.magB;
    target.magR = room.magR;
    target.trans = room.trans;
    target.raHours = &room.raHours;
    target.raMinutes = &room.raMinutes;
    target.decDegrees = &room.decDegrees;
    target.checkStar = room.checkStar;
    target.checkStarSize = sizeof room.checkStar;
    target.dates = &room.date;
    target.dataSets = &room.dataSet;
    target.fluxV = room.fluxV;
    target.fluxB = room.fluxB;
    target.fluxR = room.fluxR;
    target.starStride = 1;
    target.rowCapacity = 1;
    return target;
}

} // namespace

ResultParse CheckResultText(std::string_view text, bool dropErrorRows) {
    const auto room = std::make_unique<OneRow>();
    ResultReadOptions options;
    options.dropErrorRows = dropErrorRows;
    return ParseResultText(text, options, OneRowTarget(*room));
}

std::vector<ResultStarLine> ResultStarLines(std::string_view text) {
    const auto room = std::make_unique<OneRow>();
    const ResultParse parse = ParseResultText(text, ResultReadOptions{}, OneRowTarget(*room));
    std::vector<ResultStarLine> stars;
    if (!parse.accepted) return stars;
    for (int k = 0; k < std::min(parse.header.stars, kMaxStars); ++k)
        stars.push_back({room->starNames[k], room->magV[k], room->magB[k], room->magR[k]});
    return stars;
}

std::string CurveNameOf(const std::string& starName) {
    if (starName.find("GSC") != std::string::npos || starName.find("gsc") != std::string::npos) return starName;
    std::string name = starName;
    if (name.find('_') != std::string::npos) {
        for (char& c : name)
            if (c == '_') c = ' ';
    } else if (name.size() > 3) {
        name.insert(name.size() - 3, 1, ' ');
    }
    return name;
}

} // namespace orvane
