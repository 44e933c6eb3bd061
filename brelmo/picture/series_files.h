#pragma once

// The two small text files of a picture series: the series settings file (radii, search widths, the selected
// stars with names and catalogue magnitudes, the variable's sky position, the chart) and the list file of the
// pictures to process. Parsing and composing are plain functions here; the picture view asks, warns and
// writes around them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brelmo/model/series_settings.h"

namespace brelmo {

// A message the caller shows: text and caption.
struct SeriesNotice {
    std::string text;
    std::string caption;
    bool infoOnly = false; // shown only with the view's info mode on
};

// A text field of the series files and the result file holds no blank: inner blanks become '_', and a text
// that is empty after trimming becomes "ka".
std::string FieldText(std::string_view text);

constexpr int kSettingsStarLines = 50; // Star lines take indices 0 .. 49
constexpr int kSettingsNameSize = 40;  // name of a selected star
constexpr float kNoMagnitude = 33.333f;

struct SettingsStar {
    bool present = false; // a valid Star line gave this index
    int x = 0;
    int y = 0;
    char name[kSettingsNameSize] = {};
    float mag[3] = {};
};

// What a settings file holds beside the series settings: its Star lines, the colour indices of its
// "Farbindex" line, and which keys it had.
struct SettingsFileStars {
    bool hasSettingsWord = false; // line 1 holds "SETTINGS"
    bool rRead = false, uRead = false;
    bool colourRead = false;
    float colourIndex[6] = {};
    SettingsStar stars[kSettingsStarLines];
    int starLines = 0; // valid Star lines read
};

// Reads a settings file's text into `s` and `file`. The keywords of line 1, R, U, the sky position and the
// check star take the defaults of a read first; keys that the file lacks leave the other members as they
// are (S, Rpos, the box half-width and sides, the chart, the colour line). Lines are taken whole; keys are
// found anywhere in a line, the keywords only in line 1.
void ParseSeriesSettings(std::string_view text, SeriesSettings& s, SettingsFileStars& file,
                         std::vector<SeriesNotice>& notices);

// A sky position of the variable within the sky: hours 0..23, minutes 0..60, a declination from pole to pole.
// The settings dialog takes it and the settings file reads it back with this one check.
bool SkyPositionInRange(int hours, float minutes, float degrees);

// R, U and S outside 1..150, 2..160 and up to 500: the problem text, else empty.
std::string SettingsRangeProblem(const SeriesSettings& s);

// One Star line of a saved file and one digit of its chart.
struct SavedStar {
    int x = 0;
    int y = 0;
    std::string name;
    float mag[3] = {kNoMagnitude, kNoMagnitude, kNoMagnitude};
};

// The stars of a saved settings file.
struct SettingsStarsToSave {
    std::vector<SavedStar> starLines;            // the selected stars with a Star line
    std::vector<std::pair<int, int>> chartStars; // every selected star, added ones included
    int width = 0, height = 0;                   // NAXIS1, NAXIS2 of the picture
};

// The whole settings file ("\n" line ends; the caller writes CR LF).
std::string ComposeSeriesSettings(const SeriesSettings& s, const SettingsStarsToSave& stars);
// The composed Star lines alone (what the user is shown before the save and after a failed check).
std::string ComposeSettingsStarLines(const SeriesSettings& s, const SettingsStarsToSave& stars);
// Every star's x must lie in 10 .. width - 10 before anything is written.
bool SettingsStarsInside(const SettingsStarsToSave& stars);

// The chart of the settings file: 40 lines of 99 characters, a border of '.', selected star i as '0' + i
// ('*' for stars from 79 on, so that the file stays plain text); stars outside the picture are clamped to
// the border.
std::vector<std::string> SettingsChart(const std::vector<std::pair<int, int>>& stars, int width, int height);

// Settings file of a picture folder: the first "*.txt" file whose name contains "settings", else
// folder + "nosett.txt".
std::string FindSeriesSettingsFile(const std::string& folder);

// Stem of a picture name for a new settings file: the characters between the last separator and the last
// '_' (the last '-' when there is none; the name up to its first '.' when there is neither).
std::string SettingsStemOf(std::string_view picturePath);
// "<folder>settings_<n>stars_<stem>.txt".
std::string NewSettingsFileName(const std::string& folder, int clickedStars, std::string_view picturePath);

// Star name of a series from its picture name: the file name up to the first '_', '.' or '-', at most 10
// characters; fewer than 3 give "Stern".
std::string SeriesStemOf(std::string_view picturePath);

// The search string offered for a list file: the file title up to the first '_' or '-' at or behind its
// ninth character.
std::string ListSearchPreset(std::string_view fileTitle);

// ---- Numbered pictures -------------------------------------------------------------------------------

// A picture name is numbered when the three characters before the first '.' of its file name are digits.
bool IsNumberedPictureName(std::string_view picturePath);

enum class CountStep { Counted, NotNumbered, Exhausted };
// Counts the number in front of the file name's extension up by one: up to two non-digit characters in front
// of the last '.' are passed over, the carry runs over three digits at most ("009" -> "010"); "999" stops.
CountStep CountUpPictureNumber(std::string& path);

// ---- List file -------------------------------------------------------------------------------------

struct ListSearch {
    std::string conditions[3];
    int count = 0;
};
ListSearch SplitListSearch(std::string_view search);

// A file qualifies when its name holds the extension (searched from its third character, in any case) and
// every condition.
bool ListNameQualifies(std::string_view name, std::string_view extension, const ListSearch& search);

// Sort keys: year x 10^8 + month x 10^6 + day x 10^4 + hour x 100 + minute of a local file time; and for
// the "Numbers" mode the product of the numbers of the first six parts of the name split at '_', '-' and
// blank (a part reading 0 counts 1), saturated at the largest key.
std::int64_t CreationTimeKey(std::int64_t secondsSinceEpoch);
std::int64_t NumbersKey(std::string_view name);

struct ListEntry {
    std::string path;
    std::int64_t key = 0;
    bool inSubfolder = false;
};

enum class ListSort { CreaTime = 0, Numbers = 1 };

struct ListBuild {
    int result = -1; // 1 written, -1 nothing found or refused
    std::vector<ListEntry> entries;
    std::string listPath;
    std::vector<SeriesNotice> notices;
};

// Collects and orders the entries of a list file for the picture `picturePath`: the files of `folder` (with
// `subfolders`, of its parent folder and the parent's sub-folders one level deep) that qualify and, in time
// mode, are not older than the picture; ordered by key, ties in the order found (names sorted).
ListBuild CollectListEntries(const std::string& folder, const std::string& picturePath, std::string_view search,
                             ListSort sort, bool subfolders);
std::string ComposeListFile(const ListSearch& search, const std::vector<ListEntry>& entries);
// Collects, then writes "ListFile.txt" into `folder` (CR LF).
ListBuild WriteListFile(const std::string& folder, const std::string& picturePath, std::string_view search,
                        ListSort sort, bool subfolders);

enum class ListLineKind { Path, End, Empty, Blank };
// One line of a list file as the capture reads it: a line beginning with "ende" ends the series; a line of
// one or two words gives its first word as the path; more words mean a path with a blank.
ListLineKind ReadListLine(std::string_view line, std::string& path);
// A list file's text names this picture on one of its picture lines (before its "ende" line).
bool ListHoldsPicture(std::string_view listText, const std::string& picture);

} // namespace brelmo
