#pragma once

// The BAV extremum collection (TOM): lines of fields separated by "|", the star's lines told apart by its name
// near the line's start; and blank-separated column files read the same way with the columns the user names.

#include <optional>
#include <string_view>

#include "orvane/files/oc_files.h"

namespace orvane {

// Fields of a line that the reader looks at (0 .. 17).
constexpr int kTomFields = 18;

// Where a line's fields are: "|" with the collection's columns, or blanks with the user's JD and type columns.
// A blank-separated line gets a blank in front, so field 0 is empty and its first column is field 1; a run of
// blanks or tabs is one separator.
struct TomLayout {
    char separator = '|';
    int jdField = 5;
    int typeField = 3;
    int observerField = 15;
};

// Whether a path names a file of the collection (it lies in a folder "TOM").
bool IsTomCollectionPath(std::string_view path);

// The column file's layout from the user's answer "JD-column type-column"; none unless two whole numbers
// within 0 .. 17 were given.
std::optional<TomLayout> TomColumnLayout(std::string_view answer);

// The star's entries: a line belongs to the star when its first 40 characters hold the constellation and the
// designation between the separator (a blank in column files) and a blank. The type field becomes the label
// when it has at most four characters (blanks around it dropped); the JD field's leading number, 2400000 added
// below 2400000, makes an entry when it is a number above 0; the observer field is cut to fit. At most `room`
// entries; the rest are counted.
OCListParse ParseTomFile(std::string_view text, const OCStarName& star, const TomLayout& layout,
                         int room = kMaxOCEntries);

} // namespace orvane
