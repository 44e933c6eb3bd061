#pragma once

// Text helpers for reading and writing the programs' files: printf-style formatting and scanf-style scanning
// that always use a decimal point whatever the process locale, bounded copies, case-insensitive search,
// Windows-1252 / UTF-8 conversion and CR LF line ends.

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// printf into a string of any length; numbers use a decimal point whatever the locale.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatArgs(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

// Copies at most destSize-1 characters and always terminates (nothing is written when destSize is 0).
void copyText(char* dest, std::size_t destSize, std::string_view src);

// scanf-like field readers: skip leading white space, read one field and advance `in` past it.
// They return false and leave `in` untouched when there is no valid field.
bool scanInt(std::string_view& in, int& out);       // %d; values beyond int are clamped
bool scanDouble(std::string_view& in, double& out); // %lf
bool scanFloat(std::string_view& in, float& out);   // %f
// %f of a finite number: "nan", "inf" and numbers beyond a float are no field.
bool scanFiniteFloat(std::string_view& in, float& out);
// %s: a token ends at white space. Stores at most destSize-1 characters and skips the rest of the token;
// fails when destSize is 0.
bool scanToken(std::string_view& in, char* dest, std::size_t destSize);
bool scanToken(std::string_view& in, std::string& out);

// atof / atoi: the leading number after white space, 0 when there is none.
double atofC(std::string_view text);
int atoiC(std::string_view text);

// ASCII case-insensitive helpers. findNoCase returns std::string::npos when absent; an empty pattern is at 0.
std::size_t findNoCase(std::string_view text, std::string_view pattern);
bool equalsNoCase(std::string_view a, std::string_view b);
std::string toLower(std::string_view text);

// Removes blanks, tabs, CR and LF at both ends.
std::string trim(std::string_view text);

// Encodings. Characters that Windows-1252 cannot hold become '?', as do bytes that are not valid UTF-8.
std::string windows1252ToUtf8(std::string_view text);
std::string utf8ToWindows1252(std::string_view text);
bool isValidUtf8(std::string_view text);
// Text of a file that may be either: unchanged when it is valid UTF-8, else converted from Windows-1252.
std::string toUtf8(std::string_view maybe1252);

// Every lone "\n" becomes "\r\n"; existing "\r\n" pairs are kept.
std::string toCrLf(std::string_view text);
// Splits at LF, dropping the CR of a CR LF. A last line without line end is kept; a final line end does not
// start an extra empty line.
std::vector<std::string_view> splitLines(std::string_view text);

} // namespace platform
