#pragma once

// Looking stars up in the catalogue exports GCVS_iii.sdx (fixed columns, also separated by "|") and vsx.dat
// (fixed columns). The functions work on the catalogue's text and know nothing of windows; the commands of
// the light-curve window ask the user and take the values into the model.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// A field of a fixed-column line: the first word (up to white space or "|") inside [position, position +
// width); empty when the line ends before it.
struct CatalogueField {
    std::size_t position;
    std::size_t width;
};
std::string_view FieldWord(std::string_view line, CatalogueField field);

// The columns of GCVS_iii.sdx as the look-up by name reads them.
struct GcvsNameColumns {
    static constexpr CatalogueField number{0, 7};
    static constexpr CatalogueField designation{7, 7};
    static constexpr CatalogueField constellation{14, 3};
    static constexpr CatalogueField type{41, 9};
    static constexpr CatalogueField magnitude1{53, 10};
    static constexpr CatalogueField magnitude2{63, 10};
    static constexpr CatalogueField epoch{91, 12};
    static constexpr CatalogueField period{111, 19};
};

// The columns of GCVS_iii.sdx as the look-up by coordinates reads them.
struct GcvsCoordinateColumns {
    static constexpr CatalogueField designation{7, 7};
    static constexpr CatalogueField constellation{14, 3};
    static constexpr CatalogueField raHours{20, 2};
    static constexpr CatalogueField raMinutes{22, 2};
    static constexpr CatalogueField raSeconds{24, 2};
    static constexpr CatalogueField raText{20, 8};
    static constexpr CatalogueField deDegrees{28, 3};
    static constexpr CatalogueField deMinutes{31, 2};
    static constexpr CatalogueField deSeconds{33, 2};
    static constexpr CatalogueField firstText{37, 3};
    static constexpr CatalogueField magnitude{49, 5};
    static constexpr CatalogueField epoch{74, 9};
    static constexpr CatalogueField period{94, 13};
};

// The columns of vsx.dat.
struct VsxColumns {
    static constexpr std::size_t name = 0;
    static constexpr std::size_t nameWidth = 39;
    static constexpr std::size_t coordinates = 41;
    static constexpr std::size_t coordinatesWidth = 18;
    static constexpr std::size_t type = 62;
    static constexpr std::size_t typeWidth = 10;
    static constexpr std::size_t magnitude = 95;
    static constexpr std::size_t epoch = 138;
    static constexpr std::size_t period = 158;
};

// "hh:mm:ss" or "±dd:mm:ss" (seconds may carry a fraction) as hours or degrees; the sign covers the whole
// value. None when the text is not of that form or a part is out of range.
std::optional<double> ParseSexagesimal(std::string_view text);

// The distance of two right ascensions in hours, the short way round 0 h.
double RaDistance(double hoursA, double hoursB);

// Coordinates of a GCVS line from its fixed columns; none when they are missing.
struct SkyPosition {
    double raHours = 0;
    double deDegrees = 0;
};
std::optional<SkyPosition> GcvsLinePosition(std::string_view line);

// GCVS's coordinate field "hhmmss.s ±ddmmss" as hours and degrees.
std::optional<SkyPosition> GcvsFieldPosition(std::string_view field);

// The look-up by name over the catalogue's text (its first line is skipped): constellation and designation
// are compared as whole words, without regard to case; the last matching line wins.
struct GcvsNameMatch {
    bool found = false;
    int number = 0;
    std::string type; // at most 19 characters
    double magnitude1 = 0;
    double magnitude2 = 0;
    double epoch = 0;
    std::optional<double> period; // none when the line gives no period above 0
};
GcvsNameMatch FindGcvsByName(std::string_view catalogue, std::string_view constellation, std::string_view designation);

// The look-up by coordinates: every line within ±15·tolerance hours of right ascension and ±tolerance
// degrees of declination.
struct GcvsCoordinateMatch {
    int count = 0;
    std::string starName; // "no GCVS" without a match; " ++" behind it with more than one
    std::string gcvsLine; // "... max=...mag  E=...  P=..." of the last match
    std::string designation;
    std::string constellation;
    std::string raText; // the catalogue's right-ascension text of the last match
};
GcvsCoordinateMatch FindGcvsByCoordinates(std::string_view catalogue, SkyPosition target, double tolerance);

// The interactive look-up by name: a line whose designation (with its blank) stands at position 8 and that
// names the constellation; the caller splits it into its "|" fields and checks field 1.
bool IsGcvsNameLine(std::string_view line, std::string_view constellation, std::string_view designationBlank);
// The "|" fields of a GCVS line: at most 12, each kept to 30 characters.
std::vector<std::string> SplitGcvsFields(std::string_view line);

// The VSX search for a star name "constellation designation": a designation longer than 5 characters is
// searched without its constellation ("XXX"). `valid` is false when the name has fewer than two words.
struct VsxQuery {
    bool valid = false;
    std::string constellation;
    std::string designation; // with its blank when searched together with the constellation
};
VsxQuery VsxQueryOf(std::string_view starName);
bool IsVsxHit(std::string_view line, const VsxQuery& query);

struct VsxEntry {
    std::string name;
    std::string coordinates;
    std::string type;
    double ra = 0; // degrees
    double de = 0;
    double magnitude = 0;
    double epoch = 0;
    double period = 0;
};
VsxEntry VsxEntryOf(std::string_view line);

} // namespace orvane
