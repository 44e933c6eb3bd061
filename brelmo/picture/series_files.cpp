#include "brelmo/picture/series_files.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

namespace {

// CR and LF count as blanks, so FieldText also replaces line ends inside a field.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view FileNamePart(std::string_view path) {
    // Both separators are accepted, so Windows and slash paths give the same name.
    std::size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// The text of a line behind the key at `pos` plus `skip` characters, or empty when the line is shorter.
std::string_view Behind(std::string_view line, std::size_t pos, std::size_t skip) {
    // When the key reaches exactly to the line's end, substr gives an empty view; a position
    // beyond the end gives empty without throwing.
    return pos + skip <= line.size() ? line.substr(pos + skip) : std::string_view();
}

void ParseLineOne(std::string_view line, SeriesSettings& s, SettingsFileStars& file,
                  std::vector<SeriesNotice>& notices) {
    // The line itself goes into the notice, so the caller can show what was read.
    file.hasSettingsWord = Contains(line, "SETTINGS");
    if (!file.hasSettingsWord)
        notices.push_back({std::string(line), "1. Zeile in 'settings.txt' muss das Wort 'SETTINGS' enthalten!"});
    // Each flag is a case-sensitive substring test, so a word turns its flag on wherever it
    // appears on the first line.
    s.m_bSeriesInfoMode = Contains(line, "INFOMODE");
    s.m_bSeriesDetail = Contains(line, "DETAIL");
    s.m_bWideSearch = Contains(line, "WIDESEARCH");
    s.m_nNoConfirm = Contains(line, "NOCONFIRM");
    s.m_bUsePos = Contains(line, "USEPOS");
    s.m_bSavePos = Contains(line, "SAVEPOS");
    s.m_bVarInCentre = Contains(line, "VARinCENTR");
}

void ParseStarLine(std::string_view line, SettingsFileStars& file) {
    std::string_view in = line;
    std::string word;
    int k = -1;
    // The first word must contain "Star" and the index must lie in 0 .. kSettingsStarLines-1; any
    // other line is left alone.
    if (!platform::scanToken(in, word) || !platform::scanInt(in, k)) return;
    if (k < 0 || k >= kSettingsStarLines || !Contains(word, "Star")) return;
    SettingsStar& star = file.stars[k];
    // The entry is reset before it is read, so a later line with the same index replaces the
    // earlier one completely.
    star = SettingsStar{};
    star.present = true;
    // "SNam" and kNoMagnitude remain wherever the fields stop reading.
    platform::copyText(star.name, sizeof star.name, "SNam");
    star.mag[0] = star.mag[1] = star.mag[2] = kNoMagnitude;
    // Word and index again, then x, y, name and up to three magnitudes; a field that does not read ends it.
    if (platform::scanInt(in, star.x) && platform::scanInt(in, star.y) &&
        platform::scanToken(in, star.name, sizeof star.name) && platform::scanFiniteFloat(in, star.mag[0]) &&
        platform::scanFiniteFloat(in, star.mag[1])) {
        platform::scanFiniteFloat(in, star.mag[2]);
    }
    // Every accepted line counts, including a repeated index, so starLines can be larger than the
    // number of distinct stars.
    ++file.starLines;
}

// " %s %s " behind a key: the key word, then the value into `dest` when there is one.
void ParseNamedValue(std::string_view line, std::size_t pos, char* dest, std::size_t destSize) {
    // The key word is the first token and is skipped; the value is the token after it.
    std::string_view in = line.substr(pos);
    std::string key;
    std::string value;
    // Without a value, dest keeps whatever it held before.
    if (platform::scanToken(in, key) && platform::scanToken(in, value)) platform::copyText(dest, destSize, value);
}

} // namespace

std::string FieldText(std::string_view text) {
    std::string out = platform::trim(text);
    // Empty or blank-only text becomes "ka", so the field still takes one word.
    if (out.empty()) return "ka";
    for (char& c : out)
        if (IsBlank(c)) c = '_';
    return out;
}

void ParseSeriesSettings(std::string_view text, SeriesSettings& s, SettingsFileStars& file,
                         std::vector<SeriesNotice>& notices) {
    // Only these fields get defaults here: R 5, U 9, the check star "999" and no sky position. S,
    // Rpos, DIST_NSOW, the chart and the colour line keep the caller's values unless a line sets
    // them.
    file = SettingsFileStars{};
    s.m_bSeriesInfoMode = s.m_bSeriesDetail = s.m_bWideSearch = s.m_nNoConfirm = 0;
    s.m_bUsePos = s.m_bSavePos = s.m_bVarInCentre = 0;
    s.m_nR = 5;
    s.m_nU = 9;
    s.m_nRaHours = 0;
    s.m_fRaMinutes = s.m_fDecDegrees = 0;
    platform::copyText(s.m_szCheckStar, sizeof s.m_szCheckStar, "999");

    bool first = true;
    for (std::string_view line : platform::splitLines(text)) {
        // The CR of a CR LF line end is removed so that it does not stick to the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The first line also goes through every key test below.
        if (first) {
            ParseLineOne(line, s, file, notices);
            first = false;
        }
        std::size_t pos;
        // Every key is searched on every line on its own, so one line can set several keys, and
        // the last line holding a key decides its value.
        if ((pos = line.find("R=")) != std::string_view::npos) {
            std::string_view in = Behind(line, pos, 2);
            file.rRead = platform::scanInt(in, s.m_nR);
        }
        if ((pos = line.find("U=")) != std::string_view::npos) {
            std::string_view in = Behind(line, pos, 2);
            file.uRead = platform::scanInt(in, s.m_nU);
        }
        if ((pos = line.find("S=")) != std::string_view::npos) {
            std::string_view in = Behind(line, pos, 2);
            platform::scanInt(in, s.m_nS);
        }
        if ((pos = line.find("Rpos=")) != std::string_view::npos) {
            std::string_view in = Behind(line, pos, 5);
            platform::scanInt(in, s.m_nRpos);
        }
        if ((pos = line.find("DIST_NSOW=")) != std::string_view::npos) {
            std::string_view in = Behind(line, pos, 10);
            int read = 0;
            // DIST_NSOW holds the distance, then the sides. Fewer than five numbers, or fewer than
            // two sides that are not 0, set every side to 1; "DIST_NSOW= 20 1 0 0 0" keeps 20 but
            // turns all sides to 1.
            if (platform::scanInt(in, s.m_nAlignDist)) {
                ++read;
                for (int& side : s.m_anSides) {
                    if (!platform::scanInt(in, side)) break;
                    ++read;
                }
            }
            const int on = static_cast<int>(
                std::count_if(std::begin(s.m_anSides), std::end(s.m_anSides), [](int v) { return v != 0; }));
            if (read < 5 || on < 2) std::fill(std::begin(s.m_anSides), std::end(s.m_anSides), 1);
        }
        if ((pos = line.find("RA_DE=")) != std::string_view::npos) {
            std::string_view in = Behind(line, pos, 6);
            // All three numbers must read and lie in range. Otherwise the position goes back to
            // all zero, which ComposeSeriesSettings treats as no position at all.
            const bool read = platform::scanInt(in, s.m_nRaHours) && platform::scanFiniteFloat(in, s.m_fRaMinutes) &&
                              platform::scanFiniteFloat(in, s.m_fDecDegrees);
            if (!read || !SkyPositionInRange(s.m_nRaHours, s.m_fRaMinutes, s.m_fDecDegrees)) {
                notices.push_back(
                    {"Koordinaten des Veränderlichen sind falsch und werden gelöscht", "RA_DE - Warnung"});
                s.m_nRaHours = 0;
                s.m_fRaMinutes = s.m_fDecDegrees = 0;
            }
        }
        if ((pos = line.find("Farbindex")) != std::string_view::npos) {
            // The values are zeroed first, so unread ones stay 0. colourRead is set even when no
            // number reads, and the trimmed line is kept whole so that it can be written back
            // unchanged.
            std::fill(std::begin(file.colourIndex), std::end(file.colourIndex), 0.0f);
            std::string_view in = Behind(line, pos, 9);
            for (float& value : file.colourIndex)
                if (!platform::scanFiniteFloat(in, value)) break;
            file.colourRead = true;
            s.m_strColourLine = platform::trim(line);
            notices.push_back({std::string(line), "Sternfarben gelesen"});
        }
        // ParseStarLine checks the first word itself, so a "Star " further along the line is
        // ignored there.
        if (Contains(line, "Star ")) ParseStarLine(line, file);
        if ((pos = line.find("AAVSO-checkstar=")) != std::string_view::npos) {
            ParseNamedValue(line, pos, s.m_szCheckStar, sizeof s.m_szCheckStar);
            notices.push_back({s.m_szCheckStar, "AAVSO-chackstar name:", true});
        }
        if ((pos = line.find("Chart=")) != std::string_view::npos) {
            ParseNamedValue(line, pos, s.m_szChart, sizeof s.m_szChart);
            notices.push_back({s.m_szChart, "AAVSO-Chart:", true});
        }
    }
}

bool SkyPositionInRange(int hours, float minutes, float degrees) {
    // Both bounds are inclusive, so 60 minutes and ±90 degrees pass; hours must be 0 to 23.
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 60 && degrees >= -90 && degrees <= 90;
}

std::string SettingsRangeProblem(const SeriesSettings& s) {
    // S has only an upper bound and Rpos has none, but Rpos is shown in the message. An empty
    // result means everything is in range.
    if (s.m_nR >= 1 && s.m_nR <= 150 && s.m_nU >= 2 && s.m_nU <= 160 && s.m_nS <= 500) return {};
    return platform::format("Rpos=%i R= %i   U= %i   S= %i", s.m_nRpos, s.m_nR, s.m_nU, s.m_nS);
}

std::string ComposeSettingsStarLines(const SeriesSettings& s, const SettingsStarsToSave& stars) {
    std::string out;
    for (std::size_t i = 0; i < stars.starLines.size(); ++i) {
        const SavedStar& star = stars.starLines[i];
        // The fields are written in the order ParseStarLine reads them: word, index, x, y, name
        // and magnitudes. The name is right-aligned in 18 columns.
        out += platform::format("\nStar %2i  %4i %4i  %18s  %5.3f  %5.3f %5.3f", static_cast<int>(i), star.x, star.y,
                                FieldText(star.name).c_str(), star.mag[0], star.mag[1], star.mag[2]);
        // Star 1's line carries the check star and the chart, and ParseSeriesSettings finds them
        // there again.
        if (i == 1)
            out += platform::format("   AAVSO-checkstar= %s   Chart= %s", FieldText(s.m_szCheckStar).c_str(),
                                    FieldText(s.m_szChart).c_str());
    }
    return out;
}

bool SettingsStarsInside(const SettingsStarsToSave& stars) {
    // Only x is tested, against a 10-pixel margin; an empty list counts as inside.
    return std::all_of(stars.chartStars.begin(), stars.chartStars.end(),
                       [&](const std::pair<int, int>& p) { return p.first >= 10 && p.first <= stars.width - 10; });
}

std::vector<std::string> SettingsChart(const std::vector<std::pair<int, int>>& stars, int width, int height) {
    // The chart is a frame of '.' 40 lines high and 99 columns wide.
    constexpr int kLines = 40;
    constexpr int kColumns = 99;
    std::vector<std::string> chart(kLines, std::string(kColumns, ' '));
    for (int line = 0; line < kLines; ++line) {
        chart[line][0] = chart[line][kColumns - 1] = '.';
        if (line == 0 || line == kLines - 1) chart[line].assign(kColumns, '.');
    }
    // A size of zero or below returns the empty frame before any division by it.
    if (width <= 0 || height <= 0) return chart;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const long long x = stars[i].first, y = stars[i].second;
        const int line = static_cast<int>(std::clamp<long long>(y * (kLines - 1) / height, 0, kLines - 1));
        const int column = static_cast<int>(std::clamp<long long>(x * kColumns / width, 0, kColumns - 1));
        // Star i is marked with the character '0' + i up to '~' (i = 78), and later ones with '*';
        // a later star overwrites an earlier one on the same cell.
        chart[line][column] = i <= static_cast<std::size_t>('~' - '0') ? static_cast<char>('0' + i) : '*';
    }
    return chart;
}

std::string ComposeSeriesSettings(const SeriesSettings& s, const SettingsStarsToSave& stars) {
    // The first line contains "SETTINGS", which ParseLineOne requires.
    std::string out = "SETTINGS6 for Astroart4 plug-in";
    const std::pair<int, const char*> words[] = {{s.m_bSeriesInfoMode, " INFOMODE"}, {s.m_bSeriesDetail, " DETAIL"},
                                                 {s.m_bWideSearch, " WIDESEARCH"},   {s.m_bUsePos, " USEPOS"},
                                                 {s.m_bSavePos, " SAVEPOS"},         {s.m_bVarInCentre, " VARinCENTR"}};
    for (const auto& [on, word] : words)
        if (on) out += word;
    // Each key gets a line of its own, with a trailing blank after its value.
    out += ' ';
    out += platform::format("\nR= %i ", s.m_nR);
    out += platform::format("\nU= %i ", s.m_nU);
    out += platform::format("\nS= %i ", s.m_nS);
    out += platform::format("\nRpos= %i ", s.m_nRpos);
    out += platform::format("\nDIST_NSOW= %i   %i %i %i %i ", s.m_nAlignDist, s.m_anSides[0], s.m_anSides[1],
                            s.m_anSides[2], s.m_anSides[3]);
    // An all-zero position is left out, matching the parser, which uses zero for a cleared
    // position. RA_DE shares the DIST_NSOW line, and the independent key search still finds both.
    if (s.m_nRaHours != 0 || s.m_fRaMinutes != 0 || s.m_fDecDegrees != 0)
        out += platform::format("   RA_DE= %i %5.2f %5.2f", s.m_nRaHours, s.m_fRaMinutes, s.m_fDecDegrees);
    out += ComposeSettingsStarLines(s, stars);
    // The kept colour line on a line of its own, so that it neither joins the last Star line nor grows.
    out += s.m_strColourLine.empty() ? " \n" : "\n" + s.m_strColourLine + " \n";
    out += "\nVar + Vergleichsstern-Position für 1000 x 1000 Pixel-Bild, Norden ist oben";
    for (const std::string& line : SettingsChart(stars.chartStars, stars.width, stars.height)) out += "\n" + line;
    return out;
}

std::string FindSeriesSettingsFile(const std::string& folder) {
    // The first .txt name that contains "settings" (case-sensitive, in findFiles order) wins.
    // Otherwise the path of "nosett.txt" is returned whether that file exists or not.
    for (const std::string& name : platform::findFiles(folder, "*.txt"))
        if (Contains(name, "settings")) return platform::joinPath(folder, name);
    return platform::joinPath(folder, "nosett.txt");
}

std::string SettingsStemOf(std::string_view picturePath) {
    // The stem is the text before the last '_', else before the last '-', else before the first
    // '.', else the whole name: "M42_0001.fit" gives "M42".
    std::string_view name = FileNamePart(picturePath);
    std::size_t cut = name.rfind('_');
    if (cut == std::string_view::npos) cut = name.rfind('-');
    if (cut == std::string_view::npos) cut = name.find('.');
    return std::string(name.substr(0, cut));
}

std::string NewSettingsFileName(const std::string& folder, int clickedStars, std::string_view picturePath) {
    // Three clicked stars on "M42_0001.fit" give "settings_3stars_M42.txt".
    return platform::joinPath(
        folder, platform::format("settings_%istars_%s.txt", clickedStars, SettingsStemOf(picturePath).c_str()));
}

std::string SeriesStemOf(std::string_view picturePath) {
    std::string_view name = FileNamePart(picturePath);
    // The stem ends at the first '_', '.' or '-' and is at most 10 characters long; one shorter
    // than 3 becomes "Stern". "RCas_001.fit" gives "RCas", and "AB.fit" gives "Stern".
    name = name.substr(0, std::min(name.find_first_of("_.-"), std::size_t{10}));
    return name.size() < 3 ? std::string("Stern") : std::string(name);
}

std::string ListSearchPreset(std::string_view fileTitle) {
    // Titles of up to 8 characters stay whole. A longer one is cut at the first '_' or '-' from
    // index 8 on, so "Cygnus_field_01" gives "Cygnus_field".
    std::size_t cut = fileTitle.size() > 8 ? fileTitle.find_first_of("_-", 8) : std::string_view::npos;
    return std::string(fileTitle.substr(0, cut));
}

bool IsNumberedPictureName(std::string_view picturePath) {
    std::string_view name = FileNamePart(picturePath);
    std::size_t dot = name.find('.');
    // The three characters before the first dot must all be digits: "img001.fit" qualifies,
    // "img01.fit" does not.
    if (dot == std::string_view::npos || dot < 3) return false;
    return std::all_of(name.begin() + dot - 3, name.begin() + dot,
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

CountStep CountUpPictureNumber(std::string& path) {
    // nameStart is the index where the file name begins, so a dot or digits in a folder name are
    // never touched.
    const std::size_t nameStart = path.size() - FileNamePart(path).size();
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) return CountStep::NotNumbered;
    auto isDigit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(path[i])) != 0; };
    std::size_t last = dot; // one behind the last digit
    // Up to two non-digits may sit between the number and the dot, so "img001b.fit" counts its
    // "001" up.
    for (int passed = 0; passed < 2 && last > nameStart && !isDigit(last - 1); ++passed) --last;
    if (last == nameStart || !isDigit(last - 1)) return CountStep::NotNumbered;
    // Three digits at most take the carry; all nines there end the count instead of wrapping.
    std::size_t first = last;
    while (first > nameStart && last - first < 3 && isDigit(first - 1)) --first;
    // "img999.fit" returns Exhausted and is left unchanged.
    if (std::all_of(path.begin() + first, path.begin() + last, [](char c) { return c == '9'; }))
        return CountStep::Exhausted;
    // The carry runs from the last digit backward: "img019.fit" becomes "img020.fit", and the
    // width of the number never changes.
    for (std::size_t i = last; i-- > first;) {
        if (path[i] != '9') {
            ++path[i];
            break;
        }
        path[i] = '0';
    }
    return CountStep::Counted;
}

ListSearch SplitListSearch(std::string_view search) {
    ListSearch out;
    while (out.count < 3 && platform::scanToken(search, out.conditions[out.count])) ++out.count;
    return out;
}

bool ListNameQualifies(std::string_view name, std::string_view extension, const ListSearch& search) {
    // The extension may appear anywhere after the first two characters of the name, compared
    // without case. The conditions are plain case-sensitive substrings, and all of them must
    // match.
    if (name.size() < 2 || platform::findNoCase(name.substr(2), extension) == std::string::npos) return false;
    for (int i = 0; i < search.count; ++i)
        if (!Contains(name, search.conditions[i])) return false;
    return true;
}

std::int64_t CreationTimeKey(std::int64_t secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // A time that cannot be converted gives key 0.
    if (!localtime_r(&t, &local)) return 0;
    // The local time as the digits yyyymmddhhmm, so numeric order follows time order to the
    // minute.
    return (local.tm_year + 1900LL) * 100000000LL + (local.tm_mon + 1LL) * 1000000LL + local.tm_mday * 10000LL +
           local.tm_hour * 100LL + local.tm_min;
}

std::int64_t NumbersKey(std::string_view name) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t key = 1;
    int parts = 0;
    std::size_t start = 0;
    // Up to six parts separated by '_', '-' or ' '. Each part's leading digits form its number,
    // which becomes 1 when there are none or it is 0, and the key is the product. "M42_3_15.fit"
    // gives 1 * 3 * 15 = 45, so different names can share a key.
    while (parts < 6 && start <= name.size()) {
        std::size_t end = name.find_first_of("_- ", start);
        if (end == std::string_view::npos) end = name.size();
        if (end > start) { // empty parts between two separators are not counted
            std::int64_t number = 0;
            for (std::size_t i = start; i < end && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
                number = number > (kMax - 9) / 10 ? kMax : number * 10 + (name[i] - '0');
            if (number == 0) number = 1;
            key = key > kMax / number ? kMax : key * number;
            ++parts;
        }
        start = end + 1;
    }
    return key;
}

ListBuild CollectListEntries(const std::string& folder, const std::string& picturePath, std::string_view search,
                             ListSort sort, bool subfolders) {
    ListBuild build;
    const ListSearch conditions = SplitListSearch(search);
    const std::string pictureName(FileNamePart(picturePath));
    const std::size_t dot = pictureName.rfind('.');
    // The extension includes its dot and is taken at the last dot; a name without a dot gives an
    // empty extension.
    const std::string extension = dot == std::string::npos ? std::string() : pictureName.substr(dot);

    std::int64_t lowest = 0;
    // Under CreaTime, files whose minute key is lower than the picture's own are left out; when
    // the picture's time cannot be read, the limit stays 0 and nothing is excluded by it.
    if (sort == ListSort::CreaTime) {
        if (auto t = platform::fileModifiedTime(picturePath)) lowest = CreationTimeKey(*t);
    }

    // The folders to search: the picture folder, or its parent and the parent's sub-folders.
    std::vector<std::pair<std::string, bool>> folders;
    if (!subfolders) {
        folders.emplace_back(folder, false);
    } else {
        std::error_code ec;
        // After normalising, a trailing slash leaves an empty file name, which is stripped first
        // so that parent_path goes up one real level.
        std::filesystem::path base = std::filesystem::path(platform::toSlashes(folder)).lexically_normal();
        if (!base.has_filename()) base = base.parent_path();
        const std::filesystem::path parent = base.parent_path();
        // The parent folder itself counts as not a sub-folder; every folder under it, the
        // picture's own included, counts as one.
        folders.emplace_back(parent.string() + "/", false);
        std::vector<std::string> subs;
        // The error_code overloads end the listing quietly on an unreadable folder instead of
        // throwing.
        for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec)) subs.push_back(it->path().string() + "/");
        // The sub-folders are searched in name order.
        std::sort(subs.begin(), subs.end());
        // Numbers sorting is refused as soon as the parent has sub-folders, before any entry is
        // collected, and result keeps its default.
        if (!subs.empty() && sort == ListSort::Numbers) {
            build.notices.push_back({"Diese ListMode-Funktion (Numbers) steht hier noch nicht zur Verfügung.\n "
                                     "Bitte CreaTime wählen.",
                                     "Abbruch"});
            return build;
        }
        for (const std::string& sub : subs) folders.emplace_back(sub, true);
    }

    for (const auto& [dir, inSub] : folders) {
        for (const std::string& name : platform::findFiles(dir, "*.*")) {
            if (!ListNameQualifies(name, extension, conditions)) continue;
            ListEntry entry{platform::joinPath(dir, name), 0, inSub};
            if (sort == ListSort::Numbers) {
                entry.key = NumbersKey(name);
            } else {
                auto t = platform::fileModifiedTime(entry.path);
                entry.key = t ? CreationTimeKey(*t) : 0;
                // Under CreaTime, a file whose time cannot be read gets key 0 and is dropped
                // whenever the limit is above 0.
                if (entry.key < lowest) continue;
            }
            build.entries.push_back(std::move(entry));
        }
    }
    // The sort is stable, so entries with equal keys keep their folder and find order.
    std::stable_sort(build.entries.begin(), build.entries.end(),
                     [](const ListEntry& a, const ListEntry& b) { return a.key < b.key; });
    if (build.entries.empty()) {
        build.notices.push_back(
            {std::string(search) + "\nSuche in: " + folders.front().first + (subfolders ? " (mit Unterordnern)" : ""),
             "Kein File mit diesen Kriterien gefunden!"});
        return build;
    }
    // result becomes 1 only when at least one entry was found.
    build.result = 1;
    return build;
}

std::string ComposeListFile(const ListSearch& search, const std::vector<ListEntry>& entries) {
    std::string out = platform::format("Listfile  Bedingung: %s & %s & %s\n", search.conditions[0].c_str(),
                                       search.conditions[1].c_str(), search.conditions[2].c_str());
    for (const ListEntry& entry : entries) {
        // Keys here are never negative (NumbersKey is at least 1, CreationTimeKey at least 0), so
        // the signed and unsigned formats print the same digits.
        out += entry.inSubfolder
                   ? platform::format("\n%s %llu", entry.path.c_str(), static_cast<unsigned long long>(entry.key))
                   : platform::format("\n%s %lld", entry.path.c_str(), static_cast<long long>(entry.key));
    }
    // The closing "ende" line is what ReadListLine reports as End.
    out += platform::format("\nende Anzahl Files %i\n", static_cast<int>(entries.size()));
    return out;
}

ListBuild WriteListFile(const std::string& folder, const std::string& picturePath, std::string_view search,
                        ListSort sort, bool subfolders) {
    ListBuild build = CollectListEntries(folder, picturePath, search, sort, subfolders);
    // listPath is set even when no file is written, so the caller can still name it.
    build.listPath = platform::joinPath(folder, "ListFile.txt");
    if (build.result != 1) return build;
    std::string error;
    if (!platform::writeWholeFile(build.listPath,
                                  platform::toCrLf(ComposeListFile(SplitListSearch(search), build.entries)), &error)) {
        build.notices.push_back({build.listPath + "\n" + error, "Kann File nicht öffnen:"});
        build.result = -1;
    }
    return build;
}

ListLineKind ReadListLine(std::string_view line, std::string& path) {
    path.clear();
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    // Trailing CR and LF are removed first; any line starting with "ende" ends the list.
    if (line.substr(0, 4) == "ende") return ListLineKind::End;
    std::string words[3];
    int count = 0;
    std::string_view in = line;
    while (count < 3 && platform::scanToken(in, words[count])) ++count;
    if (count == 0) return ListLineKind::Empty;
    path = words[0];
    return count > 2 ? ListLineKind::Blank : ListLineKind::Path;
}

// The path must match exactly, and the search stops at the "ende" line.
bool ListHoldsPicture(std::string_view listText, const std::string& picture) {
    std::string path;
    for (std::string_view line : platform::splitLines(listText)) {
        const ListLineKind kind = ReadListLine(line, path);
        if (kind == ListLineKind::End) return false;
        if (kind == ListLineKind::Path && path == picture) return true;
    }
    return false;
}

} // namespace brelmo
