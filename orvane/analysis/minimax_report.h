#pragma once

// The records and names of the BAV MiniMax report: one comma-separated record per timed extremum, the report
// text with its two header lines, and the names of the report and of its pictures. No view and no file here:
// the report command gathers the values, these functions only put them together.

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

namespace minimax {

// The text of a time that is not known.
inline constexpr const char* kNotAvailable = "na";

// Constellation (the first three characters) and designation (from the fifth character on; empty for a
// shorter name) of a star name such as "And V0425".
struct StarName {
    std::string constellation;
    std::string designation;
};
StarName SplitStarName(std::string_view name);

// A text as one field of a record: a comma would start a new field and a line break a new record, so commas
// become ';' and line breaks blanks.
std::string FieldText(std::string_view text);

// "%10.5f" of a time minus 2400000.
std::string TimeText(double time);

struct Record {
    bool maximum = false;
    std::string constellation;
    std::string designation;
    std::string jdText = kNotAvailable;    // JD - 2400000, or "na"
    std::string hjdText = kNotAvailable;   // HJD - 2400000, or "na"
    double error = 0;                      // of the time, in days
    std::string secondary = kNotAvailable; // "s" for a secondary minimum, else "na"
    double magnitude = 0;
    std::string camera;
    std::string filter;
    int pointsRead = 0;
    std::string observer;
    std::string telescope;
    std::string focalLength;
    std::string comment;
};

// One record: constellation, designation, X or N, JD, HJD, error, na, secondary, magnitude, CCD, camera,
// filter, points, observer, na, and telescope, focal length and comment separated by blanks. Empty times
// become "na".
std::string FormatRecord(const Record& record);

// "#TYPE= BAVMiniMax", "#DELIM=," and the records, with CR LF between the lines and none after the last.
std::string ComposeReport(const std::vector<Record>& records);

// The name of the report file for time t: constellation, designation, t - 2400000, filter tag, observer,
// type letters and source tag joined by '_', ending in "_MiniMax.txt".
std::string ReportFileName(const StarName& star, double t, const std::string& filterTag, const std::string& observer,
                           const std::string& typeLetters, const std::string& sourceTag);

// The name of a picture of the curve in `folder` with the extension (".jpg", ".png"); the filter tag is left
// out when it is empty.
std::string PictureName(const std::string& folder, const StarName& star, double t, const std::string& filterTag,
                        const std::string& observer, const std::string& extension);

} // namespace minimax

} // namespace orvane
