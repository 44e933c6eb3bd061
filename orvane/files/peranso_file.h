#pragma once

// Light-curve files in the "PHOTOMETRIC CCD" layout of PERANSO as the CBA network uses it: a header with star,
// program version, coordinates, observer, catalogue elements, aperture, filter and the catalogue magnitudes of up
// to ten comparison stars, then one row per observation with the JD and instrumental magnitudes.

#include <string>
#include <string_view>
#include <vector>

#include "orvane/files/light_curve_import.h"

namespace orvane {

constexpr int kPeransoComparisonStars = 10;

struct PeransoComparison {
    bool given = false;
    float v = 99, b = 99, r = 99; // catalogue magnitudes; 99 = none
    std::string name;
};

struct PeransoParse {
    bool isPeranso = false; // "PHOTOMETRIC CCD" in line 2
    std::string line2;
    std::string starName, constellation, designation;
    std::string version;     // "" when no program line
    bool oldVersion = false; // below 1.0.5.7
    bool hasCoordinates = false;
    int raHours = 0;
    float raMinutes = 0, decDegrees = 0;
    bool hasObserver = false;
    std::string observer;
    bool hasRange = false;
    double gcvsMax = 0, gcvsMin = 0;
    bool hasType = false, hasPeriod = false, hasEpoch = false;
    std::string type;
    double period = 0, epoch = 0;
    bool hasAperture = false;
    int aperture = 0;
    bool hasFilter = false;
    std::string filter, exposure;
    PeransoComparison comparison[kPeransoComparisonStars + 1]; // index 1 .. 10
    int stars = 1;                                             // the variable and the comparison stars named
    int hjd = -1;                                              // 0 JD, 1 HJD, -1 not named
    std::vector<ImportedPoint> points;                         // V fluxes of the variable and comparison stars 1 .. 6
    int rowsLeft = 0;
};

// Messages about the header (old version, elements without range, type, period or epoch) go to the dialogue.
PeransoParse ParsePeranso(std::string_view text, int room, ReaderDialogue& dialogue);

// Takes out the rows that lack the magnitude of a comparison star of the ensemble (a star with a catalogue V): a
// column the row does not give, or a value of 33.3 or more such as 99.999 for a star not measured. The ensemble
// of such a row would hold the catalogue brightness of a star whose flux it lacks. Returns the rows taken out.
int LeaveOutRowsWithoutComparisonStars(PeransoParse& parse);

// The notice of rows taken out by LeaveOutRowsWithoutComparisonStars.
ResultNotice RowsWithoutComparisonStarNotice(int rows);

// "2.5" against "1.0.5.7": the dotted numbers compared part by part.
bool VersionBelow(std::string_view version, std::string_view than);

} // namespace orvane
