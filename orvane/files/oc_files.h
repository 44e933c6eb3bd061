#pragma once

// Readers of O-C files: text files of extremum times that fill the O-C list. Each format is taken apart by a
// plain function; questions go through a ReaderDialogue; the window's command changes the model only after a
// list was read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/files/light_curve_import.h"
#include "orvane/model/light_curve_model.h"

namespace orvane {

// Time base of an O-C list.
constexpr int kOCTimeUnknown = -1;
constexpr int kOCTimeGeocentric = 0;
constexpr int kOCTimeHeliocentric = 1;
constexpr int kOCTimeMiniMax = 10;

// A column file (each line starts with a time, read as far as it is a number, commas taken as decimal points;
// "gjd" or "hjd" somewhere, optionally "RA_DE= h m deg") or a BAV MiniMax report (its records' HJD texts, as
// written).
struct OCColumnParse {
    bool refused = false; // the user declined to go on
    bool miniMax = false;
    int timeBase = kOCTimeUnknown;
    bool coordinates = false; // "RA_DE=" was present (all 0 when it could not be read)
    int raHours = 0;
    float raMinutes = 0;
    float deDegrees = 0;
    std::vector<double> times; // as read, in file order
    int timesLeft = 0;         // times beyond the list's limit
};
OCColumnParse ParseOCColumnFile(std::string_view text, ReaderDialogue& dialogue, int room = kMaxOCEntries);

// Puts a parsed column file into the list, sorted, with empty labels: geocentric times become heliocentric,
// reduced times (below 2400000) of either base get 2400000 first. Range,
// window and epoch span the list; the time base becomes heliocentric; the new list has no Blazhko term (its
// amplitude becomes 0). False, with nothing changed, when geocentric times meet a star without coordinates.
bool TakeOCColumnTimes(LightCurveModel& m, const OCColumnParse& parse);

// The notice of a read cut at the list's limit.
ResultNotice OCLimitNotice(int timesLeft);

// ---- what the TOM, GEOS and database readers share ----

// One entry of an O-C list as a reader yields it.
constexpr std::size_t kOCTypeLength = 4;     // characters of a type label ("max", "MINp")
constexpr std::size_t kOCObserverLength = 9; // characters of the second label
struct OCEntry {
    double time = 0;
    std::string type;     // at most kOCTypeLength characters
    std::string observer; // at most kOCObserverLength characters
    friend bool operator==(const OCEntry&, const OCEntry&) = default;
};

// The entries a file gave, in file order, and how many more the list had no room for.
struct OCListParse {
    std::vector<OCEntry> entries;
    int timesLeft = 0;
};

// The star name as the O-C readers take it apart: the constellation is its first three characters, the
// designation the rest from the fifth on (blanks at its end dropped). Without a designation no line of a
// collection can be told to belong to the star.
struct OCStarName {
    std::string constellation;
    std::string designation;
    bool usable() const { return constellation.size() == 3 && !designation.empty(); }
};
OCStarName SplitOCStarName(std::string_view name);

// Whether a timing is a finite time above `floor` (timings not made are 0).
bool IsTimingAbove(double time, double floor);

// The user's current timings that the TOM and GEOS readers offer to show: the maximum ("max") when maxima are
// timed, the minimum ("min") for the minimum kinds 1 and 2, each only when it is a time above 2100000. None when
// the timings are of another star than the one named (a timing whose star was never noted counts as its).
std::vector<OCEntry> OwnOCTimings(const LightCurveModel& m);

// Writes the entries into the list from index `first` on (as many as the list holds) and makes the list end
// there; range and window then span the smallest to the largest time of the whole list. A list started anew
// (first 0) has no Blazhko term: its amplitude becomes 0. Returns how many entries found no room.
int StoreOCEntries(LightCurveModel& m, int first, const std::vector<OCEntry>& entries);

// The epoch of an O-C list after the catalogue look-up: catalogues give epochs as JD - 2400000, the list holds
// full JDs, so an epoch between 1000 and 2400000 gets 2400000 added; others stay.
double FullJDEpoch(double epoch);

// The element buttons' steps for the current period: a tenth of the period per list span for the period (kept
// when the list has no span) and a hundredth of the period for the epoch. Both stay without a usable period.
void SetOCElementSteps(LightCurveModel& m);

} // namespace orvane
