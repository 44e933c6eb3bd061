#pragma once

// Readers of O-C files: text files of extremum times that fill the O-C list. Each format is taken apart by a
// plain function; questions go through a ReaderDialogue; the window's command changes the model only after a
// list was read.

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

// A column file (first column a time, "gjd" or "hjd" somewhere, optionally "RA_DE= h m deg") or a BAV MiniMax
// report (its records' HJD texts, as written).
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

// Puts a parsed column file into the list, sorted, with empty labels: geocentric times become heliocentric
// (corrected for their full JD, reduced times kept reduced), reduced heliocentric ones get 2400000. Range,
// window and epoch span the list; the time base becomes heliocentric. False, with nothing changed, when
// geocentric times meet a star without coordinates.
bool TakeOCColumnTimes(LightCurveModel& m, const OCColumnParse& parse);

// The notice of a read cut at the list's limit.
ResultNotice OCLimitNotice(int timesLeft);

} // namespace orvane
