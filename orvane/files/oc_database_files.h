#pragma once

// The two published collections of extremum times read straight into the O-C list: the GEOS database's CSV
// export of RR Lyrae maxima and the BAV minima database (one text file per star in "MINIMA_LcDB"), and the
// records the user's own timings add to a database file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/files/oc_files.h"

namespace orvane {

// A GEOS export: after the header line, each line's first word (quotes and semicolons count as blanks) is a
// maximum ("max") when it is a time above 2400000.
OCListParse ParseGeosFile(std::string_view text, int room = kMaxOCEntries);

// A database file: each line's first word is an entry when it is a time above 1000, labelled "MIN" when the
// line holds "_min_" and "MAX" when it holds "_max_". "PER=" and "EPO=" give elements: the first period other
// than 1.0 (above 0) and the first epoch other than 0.
struct LcdbParse : OCListParse {
    std::optional<double> period;
    std::optional<double> epoch;
};
LcdbParse ParseLcdbFile(std::string_view text, int room = kMaxOCEntries);

// The user's current timings that the database reader puts in front: the maximum ("MAXp") into an empty list,
// the minimum ("MINp") into a list of at most one entry, each only when it is a time above 2400000 of a kind the
// settings report.
std::vector<OCEntry> OwnLcdbTimings(const LightCurveModel& m, int listCount);

// The heliocentric time of the timed maximum (minimum) when the settings report that kind, else 0: a timing of
// the other kind, made along the way, is no result of the user's.
double ReportedMaximumHel(const LightCurveModel& m);
double ReportedMinimumHel(const LightCurveModel& m);

// The database's folder in the program folder, and a star's file there by name or by its GCVS number.
std::string LcdbFolder(const std::string& programDir);
std::string LcdbFileOfStar(const std::string& programDir, const OCStarName& star);
std::string LcdbFileOfNumber(const std::string& programDir, int number);

// The tolerant search: of the file names, those that hold the constellation (any, when it starts with "?")
// and, from the fourth character on, the designation, both without regard to case; in the given order.
std::vector<std::string> LcdbCandidates(const std::vector<std::string>& names, const OCStarName& star);
// The star name a database file stands for: "CygV0425.txt" gives "Cyg V0425".
std::string StarNameOfLcdbFile(std::string_view fileName);

// One record of the user's own timing, as the database files keep them.
std::string LcdbRecord(double time, std::string_view observer, std::string_view label);
// What saving the current heliocentric minimum ("MINp") and maximum ("MAXp") appends to a database file with
// the text `fileText`: a record for each that is above 2400000 and not yet in the file (compared to four
// decimals), after a line end when the file's last line has none. Empty when there is nothing to add.
std::string LcdbAppendText(std::string_view fileText, double minimumHel, double maximumHel, std::string_view observer);

} // namespace orvane
