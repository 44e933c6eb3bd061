/*
 * Reads and writes settings in ini files, line by line. parseLine sorts each line into a section
 * header, a key line or other text, and locate uses it to find the first section with the asked
 * name and the first matching key inside that section. Reads go through findValue. Writes load the
 * old file, or start empty when there is none, apply setKey for each entry in order to the lines
 * in memory, and then write the whole text in one call. Reads and writes share locate, so both
 * always pick the same line.
 */
#include "platform/profile.h"

#include "platform/files.h"
#include "platform/text.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace platform {

namespace {

// One line of an ini file as the profile functions see it.
struct IniLine {
    enum class Kind { Other, Section, Key } kind = Kind::Other;
    std::string name;
    std::string value;
};

// Only the last ']' closes a header, so "[ Main ] x" names "Main". A key splits at the first '=',
// so "a=b=c" gives key "a" and value "b=c". Blank lines, lines starting with ';' and lines without
// '=' count as Other.
IniLine parseLine(std::string_view line) {
    const std::string text = trim(line);
    if (text.empty() || text.front() == ';') return {};
    if (text.front() == '[') {
        const std::size_t close = text.rfind(']');
        if (close == std::string::npos) return {};
        return {IniLine::Kind::Section, trim(std::string_view(text).substr(1, close - 1)), {}};
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return {};
    const std::string_view view = text;
    return {IniLine::Kind::Key, trim(view.substr(0, equals)), trim(view.substr(equals + 1))};
}

// Drops only a matching pair of quotes: "'x'" gives x, while a mismatched "'x\"" or a lone quote
// character stays as it is.
std::string withoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return std::string(value.substr(1, value.size() - 2));
    return std::string(value);
}

// Where a key lives in the lines of a file. Only the first section of a name counts, as on Windows.
struct KeyPosition {
    std::optional<std::size_t> sectionLine;
    std::size_t sectionEnd = 0; // the next section's header, or the end of the file
    std::optional<std::size_t> keyLine;
    std::string storedKey;
};

// The scan breaks at the first header after the matched section, so a later section with the same
// name is never searched. When no section matches, sectionEnd stays at lines.size().
KeyPosition locate(const std::vector<std::string_view>& lines, std::string_view section, std::string_view key) {
    KeyPosition position;
    position.sectionEnd = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        IniLine line = parseLine(lines[i]);
        if (line.kind == IniLine::Kind::Section) {
            if (position.sectionLine) {
                position.sectionEnd = i;
                break;
            }
            if (equalsNoCase(line.name, section)) position.sectionLine = i;
        } else if (position.sectionLine && !position.keyLine && line.kind == IniLine::Kind::Key &&
                   equalsNoCase(line.name, key)) {
            position.keyLine = i;
            position.storedKey = std::move(line.name);
        }
    }
    return position;
}

std::optional<std::string> findValue(const std::string& file, const std::string& section, const std::string& key) {
    const std::optional<std::string> data = readWholeFile(file);
    if (!data) return std::nullopt;
    const std::vector<std::string_view> lines = splitLines(*data);
    const KeyPosition position = locate(lines, trim(section), trim(key));
    if (!position.keyLine) return std::nullopt;
    // The key line is parsed again here because KeyPosition keeps only its index and its name.
    return withoutQuotes(parseLine(lines[*position.keyLine]).value);
}

} // namespace

std::string getProfileString(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& defaultValue, std::size_t bufferSize) {
    // A size of zero holds not even the terminator, so even a found value gives an empty string.
    if (bufferSize == 0) return {};
    std::string value;
    if (std::optional<std::string> found = findValue(file, section, key)) {
        value = std::move(*found);
    } else {
        value = defaultValue;
        while (!value.empty() && value.back() == ' ') value.pop_back();
    }
    // For example, a bufferSize of 4 cuts "hello" to "hel".
    if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
    return value;
}

int getProfileInt(const std::string& file, const std::string& section, const std::string& key, int defaultValue) {
    const std::optional<std::string> value = findValue(file, section, key);
    // An empty value such as "k=" counts as missing, so it gives the default and not 0.
    if (!value || value->empty()) return defaultValue;
    return atoiC(*value);
}

namespace {

// Sets one key in the lines of a file; false for an empty section or key name.
bool setKey(std::vector<std::string>& lines, const std::string& section, const std::string& key,
            const std::string& value) {
    const std::string sectionName = trim(section);
    const std::string keyName = trim(key);
    if (sectionName.empty() || keyName.empty()) return false;
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    const KeyPosition position = locate(views, sectionName, keyName);
    if (position.keyLine) {
        // The key keeps its spelling from the file, but blanks and the old value are dropped: "
        // Key = old" becomes "Key=new".
        lines[*position.keyLine] = position.storedKey + "=" + value;
    } else if (position.sectionLine) {
        // After the section's last non-blank line, so blank lines that close the section stay in front of the next.
        std::size_t insertAt = position.sectionEnd;
        while (insertAt > *position.sectionLine + 1 && trim(lines[insertAt - 1]).empty()) --insertAt;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), keyName + "=" + value);
    } else {
        // A blank line goes before a new section unless the file already ends with one.
        if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + sectionName + "]");
        lines.push_back(keyName + "=" + value);
    }
    return true;
}

} // namespace

bool writeProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value) {
    return writeProfileStrings(file, {{section, key, value}});
}

bool writeProfileStrings(const std::string& file, const std::vector<ProfileEntry>& entries, std::string* error) {
    std::string old;
    struct stat info {};
    // stat tells a missing file, which is simply started empty, from one that exists but cannot be
    // read; the latter fails without touching the file.
    if (::stat(file.c_str(), &info) == 0) {
        std::optional<std::string> data = readWholeFile(file);
        if (!data) {
            // A directory reports EISDIR. Otherwise errno is used when it is set, and EIO when it
            // is 0.
            if (error) *error = describeError(S_ISDIR(info.st_mode) ? EISDIR : errno != 0 ? errno : EIO);
            return false;
        }
        old = std::move(*data);
    } else if (errno != ENOENT) {
        if (error) *error = describeError(errno);
        return false;
    }

    const std::vector<std::string_view> oldLines = splitLines(old);
    std::vector<std::string> lines(oldLines.begin(), oldLines.end());
    // Entries apply to the in-memory lines in order, so a later entry for the same key overwrites
    // an earlier one. One invalid entry fails the whole call before anything is written.
    for (const ProfileEntry& entry : entries)
        if (!setKey(lines, entry.section, entry.key, entry.value)) {
            if (error) *error = describeError(EINVAL);
            return false;
        }

    std::string text;
    // Every line gets CR LF, the last one included.
    for (const std::string& line : lines) text += line + "\r\n";
    removeStaleTemporaryFiles(file); // of an earlier save that was stopped between writing and renaming
    return writeWholeFile(file, text, error);
}

} // namespace platform
