#pragma once

// Plain text tables of JD and magnitudes: line 1 a header (HJD or hjd in it marks heliocentric times), then one
// line per observation, fields separated by blanks, ";" or ",". The user names once per layout which field holds
// the JD, the variable and up to five comparison stars.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/files/light_curve_import.h"

namespace orvane {

constexpr int kJDMagFields = 14;    // fields of a line that are looked at
constexpr int kJDMagMaxColumn = 12; // highest column number a role may name

// The column choice: one character per role (JD, variable, V1 .. V5), '0' + the field number.
struct JDMagColumns {
    std::string digits = "0123456";
    int fields = 0;         // fields of the layout the choice was made for
    bool ignoreBad = false; // no messages about unsuitable lines
    bool onlyShow = false;  // magnitudes shown as read, no calculation
};

// What the column dialog returned.
struct JDMagColumnAnswer {
    bool ok = false;
    std::string value; // column numbers separated by blanks
    bool ignoreBad = false;
    bool onlyShow = false;
};

struct JDMagOptions {
    JDMagColumns columns;
    int room = kMaxPoints; // points the window can still take
    double previousJD = 0; // JD of the point in front of the first new one; 0 none
    // Shows the column dialog for a line with this many fields, the current choice preset. Without it the
    // choice stays.
    std::function<JDMagColumnAnswer(const std::string& line, int fields, const JDMagColumns& columns)> askColumns;
};

struct JDMagParse {
    JDMagColumns columns; // the choice after the read
    std::vector<ImportedPoint> points;
    int unordered = 0;      // points whose JD is below the one before
    bool stopped = false;   // the user ended the read
    bool cancelled = false; // Abbrechen in the column dialog: no point is given
    int rowsLeft = 0;       // lines beyond the window's capacity
};

// The comparison stars of a choice: roles behind JD and the variable.
int JDMagComparisonStars(const JDMagColumns& columns);

JDMagParse ParseJDMag(std::string_view text, const JDMagOptions& options, ReaderDialogue& dialogue);

} // namespace orvane
