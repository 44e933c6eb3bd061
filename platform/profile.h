#pragma once

// Settings in ini files with the rules of the Windows profile-string functions: section and key names are
// compared without regard to ASCII case, blanks around keys and values do not count, quotes around a value
// are dropped, and a missing file, section or key gives the default. Files are written with CR LF line ends;
// both CR LF and LF are read.

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The value, or the default (without trailing blanks) when there is none; cut to bufferSize-1 characters as
// a buffer of that size would hold it.
std::string getProfileString(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& defaultValue, std::size_t bufferSize);

// The decimal value of the leading digits (with an optional sign); the default when the key is missing or
// empty, 0 when the value does not start with a number.
int getProfileInt(const std::string& file, const std::string& section, const std::string& key, int defaultValue);

// Sets one key, creating the file and the section when needed and keeping every other line as it was.
// Returns false when the file cannot be written; the old file then stays as it was.
bool writeProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value);

struct ProfileEntry {
    std::string section;
    std::string key;
    std::string value;
};

// Sets every key of `entries` in order, as writeProfileString would one after the other, in one whole-file
// write: either every key lands or the file stays exactly as it was (a file that exists but cannot be read is
// not touched). `error` (when given) names the cause of a failure.
bool writeProfileStrings(const std::string& file, const std::vector<ProfileEntry>& entries,
                         std::string* error = nullptr);

} // namespace platform
