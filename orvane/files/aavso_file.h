#pragma once

// AAVSO files: the Extended File Format (header lines "#TYPE=EXTENDED", "#DELIM=", then NAME, DATE, MAG, MERR,
// FILT, TRANS, MTYPE, CNAME, CMAG, KNAME, KMAG, AMASS, GROUP, CHART, NOTES per line) and the files the AAVSO data
// archive delivers (a title line with "Magnitude", then comma- or tab-separated observations). Both carry final
// magnitudes.

#include <string>
#include <string_view>
#include <vector>

#include "orvane/files/light_curve_import.h"

namespace orvane {

struct AavsoExtendedOptions {
    int firstRow = 0;          // points the window holds already
    int capacity = kMaxPoints; // points the window can hold in all
};

struct AavsoExtendedParse {
    bool isAavso = false;      // "TYPE=" in the first line
    bool refused = false;      // a DATE that is no JD, or Cancel to the time-base question: nothing is taken
    bool heliocentric = false; // a header line names HJD
    bool channel[3] = {};      // V, B, R lines met
    std::vector<ImportedPoint> points;
    bool namesTaken = false; // the line that made the window's second point named comparison and check star
    std::string starName, compName, checkName;
    std::string filter;  // FILT of the last V line read (TG, CV, V, G); without V lines of the last line
    std::string notes;   // NOTES of the last complete line
    float lastError = 0; // MERR of that line
};

// A file whose rows come under "#DATE=HJD" and "#DATE=JD" lines both asks which of them to read.
AavsoExtendedParse ParseAavsoExtended(std::string_view text, const AavsoExtendedOptions& options,
                                      ReaderDialogue& dialogue);

struct AavsoDownloadOptions {
    std::string lineFilter; // only lines that contain it; empty: every line
    int capacity = kMaxPoints;
};

struct AavsoDownloadParse {
    bool isAavso = false;              // "agnitude" in the first line
    bool heliocentric = false;         // the times come from a column titled HJD
    std::vector<ImportedPoint> points; // in file order
    bool nameFound = false;
    std::string starName, constellation, designation;
    std::string filter;  // band text of the last V point; without V points of the last point
    float lastError = 0; // uncertainty of that point
    bool anyVorR = false;
    int fainterThan = 0; // "<11.7": no measurement
    int foreign = 0;     // bands outside the table
    int unreadable = 0;  // lines without JD and magnitude
    int rowsLeft = 0;    // lines beyond the window's capacity
};

AavsoDownloadParse ParseAavsoDownload(std::string_view text, const AavsoDownloadOptions& options,
                                      ReaderDialogue& dialogue);

// Fields of one CSV record split at the separator. A field in quotes may hold separators, doubled quotes and
// quotes escaped with a backslash; a quote still open at the end of the line closes there.
std::vector<std::string> SplitCsvRecord(std::string_view line, char separator);

// Constellation and designation of an archive star name: "SS CYG" gives CYG and SS; a name without a final word of
// three letters ("NSV 12345") gives "XXX" and the whole name.
void SplitStarName(const std::string& name, std::string& constellation, std::string& designation);

} // namespace orvane
