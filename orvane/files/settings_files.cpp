/*
 * Reads and writes the camera, observer and star settings as section/key profile files through the
 * platform profile calls, and checks parts of names. Each reader first opens the file so that an
 * unreadable file is told apart. It then asks its keys through one KeyReader, which counts the
 * keys asked and the keys missing. For camera and observer files, a file lacking every key is the
 * wrong file. Missing keys make a read incomplete. Star files write empty texts as "_", and
 * reading turns "_" back into empty texts.
 */
#include "orvane/files/settings_files.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/profile.h"
#include "platform/text.h"

namespace orvane {

namespace {

// What a missing key reads as; a file cannot hold it as a value (the profile calls drop control characters at
// the ends).
const std::string kMissing = "\x01";

// Whether a finite value converts to T without leaving T's range (integers are cut towards zero).
template <typename T>
bool Fits(double value) {
    // For an int, a value passes only between min - 1 and max + 1, so the cast, which cuts towards
    // zero, stays in range. Example: -2147483648.7 passes and becomes -2147483648, while
    // 2222222222 is not below 2147483648 and fails.
    if constexpr (std::is_integral_v<T>)
        return value > static_cast<double>(std::numeric_limits<T>::min()) - 1.0 &&
               value < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    else
        return std::fabs(value) <= static_cast<double>(std::numeric_limits<T>::max());
}

// Reads keys of one file, counting the missing ones.
class KeyReader {
public:
    explicit KeyReader(const std::string& path) : path_(path) {}

    // The value cut to size - 1 characters (the field's size), or none.
    bool text(const char* section, const char* key, std::size_t size, std::string& value) {
        // Comparing against the default kMissing tells an absent key from an empty value. An empty
        // value reads as "" and counts as present.
        const std::string read = platform::getProfileString(path_, section, key, kMissing, size);
        // Every key asked is counted here once, and each key adds at most one to missing_, so
        // none() holds exactly when every key failed.
        ++asked_;
        if (read == kMissing) {
            ++missing_;
            // A missing text becomes empty, so the caller's earlier value for this field does not
            // survive.
            value.clear();
            return false;
        }
        value = read;
        return true;
    }
    // A number outside what the field can hold (RAh=2222222222 for an int) is not taken: the field is 0 and the
    // key counts as missing, so that the reader is told the data are incomplete.
    template <typename T>
    bool number(const char* section, const char* key, T& value) {
        std::string read;
        if (!text(section, key, 64, read)) {
            value = 0;
            return false;
        }
        // strtod without an end pointer ignores trailing text, and text that holds no number gives
        // 0, which is taken as a value.
        const double parsed = std::strtod(read.c_str(), nullptr);
        if (!std::isfinite(parsed) || !Fits<T>(parsed)) {
            value = 0;
            // The text was present, so text() did not count it; it is counted once here.
            ++missing_;
            return false;
        }
        value = static_cast<T>(parsed);
        return true;
    }
    // A number the field can hold but outside the range the settings dialog takes for it (RAh=30, DE=120.5, a
    // negative error limit) is not taken either: heliocentric times and error ranges would use it unchecked.
    template <typename T>
    bool number(const char* section, const char* key, T& value, double low, double high) {
        if (!number(section, key, value)) return false;
        // The check runs on the converted value. Example: RAm=60.5 fits a float but is above 60,
        // so the field becomes 0 and counts as missing.
        if (value >= low && value <= high) return true;
        value = 0;
        ++missing_;
        return false;
    }
    int missing() const { return missing_; }
    // Also true when no key was asked.
    bool none() const { return missing_ == asked_; }

private:
    std::string path_;
    int asked_ = 0;
    int missing_ = 0;
};

// Any missing key gives Incomplete; firstLine stays empty.
SettingsFileResult Outcome(int missingCounted) {
    SettingsFileResult result;
    result.missing = missingCounted;
    result.outcome = missingCounted > 0 ? SettingsFileRead::Incomplete : SettingsFileRead::Read;
    return result;
}

// Opening the file in binary only tests that it can be opened, before any profile call.
bool Readable(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

constexpr const char* kEmptyFieldMark = "_";

// The largest error limit the settings dialog takes.
constexpr double kLargestError = 100000.0;

std::string OrEmptyFieldMark(const std::string& text) { return text.empty() ? kEmptyFieldMark : text; }

} // namespace

// Reads into a fresh record, so the caller's fields change only when at least one key is found.
// Missing keys then arrive as empty texts.
SettingsFileResult ReadCameraFile(const std::string& path, CameraFileFields& fields) {
    if (!Readable(path)) return {SettingsFileRead::Unreadable, 0, {}};
    CameraFileFields read;
    KeyReader keys(path);
    keys.text("Camera", "Name", 100, read.camera);
    keys.text("Camera", "Chipsize", 100, read.chipSize);
    keys.text("Camera", "Pixelabstand", 100, read.pixelPitch);
    keys.text("Camera", "Binning", 100, read.binning);
    keys.text("Camera", "ISO", 20, read.iso);
    keys.text("Telescope", "Name", 100, read.telescope);
    keys.text("Telescope", "Brennweite", 100, read.focalLength);
    // All seven keys missing means some other file, and the caller's fields stay as they were.
    if (keys.none()) return {SettingsFileRead::WrongFile, keys.missing(), {}};
    fields = read;
    return Outcome(keys.missing());
}

bool WriteCameraFile(const std::string& path, const CameraFileFields& f, std::string* error) {
    return platform::writeProfileStrings(path,
                                         {{"Camera", "Name", f.camera},
                                          {"Camera", "Chipsize", f.chipSize},
                                          {"Camera", "Pixelabstand", f.pixelPitch},
                                          {"Camera", "Binning", f.binning},
                                          {"Camera", "ISO", f.iso},
                                          {"Telescope", "Name", f.telescope},
                                          {"Telescope", "Brennweite", f.focalLength}},
                                         error);
}

SettingsFileResult ReadObserverFile(const std::string& path, ObserverFileFields& fields) {
    if (!Readable(path)) return {SettingsFileRead::Unreadable, 0, {}};
    ObserverFileFields read;
    KeyReader keys(path);
    keys.text("Beobachter", "Name", 100, read.name);
    keys.text("Beobachter", "Ort", 100, read.location);
    keys.text("Beobachter", "Kurzel", 10, read.code);
    // Only the first observer's keys decide Incomplete, so the second observer is optional. Its
    // keys still count towards the wrong-file test.
    const int firstMissing = keys.missing();
    keys.text("Beobachter2", "Name", 100, read.name2);
    keys.text("Beobachter2", "Kurzel", 10, read.code2);
    if (keys.none()) return {SettingsFileRead::WrongFile, keys.missing(), {}};
    fields = read;
    return Outcome(firstMissing);
}

bool WriteObserverFile(const std::string& path, const ObserverFileFields& f, std::string* error) {
    return platform::writeProfileStrings(path,
                                         {{"Beobachter", "Name", f.name},
                                          {"Beobachter", "Ort", f.location},
                                          {"Beobachter", "Kurzel", f.code},
                                          {"Beobachter2", "Name", f.name2},
                                          {"Beobachter2", "Kurzel", f.code2}},
                                         error);
}

// The file is opened and its first line checked before any key is read. Unlike the other readers,
// a file with no keys gives Incomplete, not WrongFile.
SettingsFileResult ReadStarFile(const std::string& path, StarFileFields& fields, bool readFilter) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {SettingsFileRead::Unreadable, 0, {}};
    std::string line;
    std::getline(in, line);
    SettingsFileResult result;
    // At most the first 20 characters are kept, so the caller can show what the file starts with.
    result.firstLine = line.substr(0, 20);
    if (result.firstLine.find("[StarName]") == std::string::npos) {
        result.outcome = SettingsFileRead::Invalid;
        return result;
    }
    // The stream is closed before the profile calls open the same file.
    in.close();

    // The read starts from the caller's fields, but missing keys still end up empty or 0. When
    // readFilter is false, the filter is the only field kept as it was.
    StarFileFields f = fields;
    KeyReader keys(path);
    keys.text("StarName", "name", 250, f.name);
    keys.text("StarName", "BAVname", 250, f.bavName);
    keys.number("FPeriode", "FPeriode", f.fourierPeriod);
    keys.number("Extrema", "AuswahlMax", f.extremaMax);
    keys.number("Extrema", "AuswahlMin", f.extremaMin);
    for (int k = 0; k < 5; ++k) {
        const std::string number = std::to_string(k + 1);
        keys.text("CompStars", ("Name" + number).c_str(), 250, f.compNames[k]);
        keys.number("CompStars", ("mag" + number).c_str(), f.compMags[k]);
    }
    // These are the ranges the settings dialog takes. Example: RAh=24 or DE=-91 gives 0 and counts
    // as missing.
    keys.number("Coord", "RAh", f.raH, 0, 23);
    keys.number("Coord", "RAm", f.raMin, 0, 60);
    keys.number("Coord", "DE", f.deDeg, -90, 90);
    keys.number("ERROR", "Max", f.errMax, 0, kLargestError);
    keys.number("ERROR", "Min", f.errMin, 0, kLargestError);
    keys.number("ERROR", "Minuten", f.errUnit);
    keys.number("VALID", "Cvalid", f.compValid);
    keys.number("Fourier", "Koeff", f.fourierOrder);
    keys.number("VAR", "KPeriode", f.catPeriod);
    keys.number("VAR", "KEpoche", f.catEpoch);
    keys.text("VAR", "Typ", 20, f.type);
    if (readFilter) keys.text("Camera", "Filter", 100, f.filter);
    // Undoes the "_" that WriteStarFile stores for empty texts. The name and the comparison names
    // are written as they are and not mapped.
    f.bavName = WithoutEmptyFieldMark(f.bavName);
    f.type = WithoutEmptyFieldMark(f.type);
    if (readFilter) f.filter = WithoutEmptyFieldMark(f.filter);
    fields = f;
    return Outcome(keys.missing());
}

bool WriteStarFile(const std::string& path, const StarFileFields& f, std::string* error) {
    using platform::format;
    std::vector<platform::ProfileEntry> keys = {{"StarName", "name", f.name},
                                                {"StarName", "BAVname", OrEmptyFieldMark(f.bavName)},
                                                {"FPeriode", "FPeriode", format("%.6f", f.fourierPeriod)},
                                                {"Extrema", "AuswahlMax", format("%i", f.extremaMax)},
                                                {"Extrema", "AuswahlMin", format("%i", f.extremaMin != 0 ? 1 : 0)}};
    for (int k = 0; k < 5; ++k) {
        const std::string number = std::to_string(k + 1);
        keys.push_back({"CompStars", "Name" + number, f.compNames[k]});
        // Five comparison stars, Name1 .. Name5 and mag1 .. mag5, mirror the reader's loop.
        keys.push_back({"CompStars", "mag" + number, format("%.3f", f.compMags[k])});
    }
    keys.insert(keys.end(), {{"Coord", "RAh", format("%i", f.raH)},
                             {"Coord", "RAm", format("%.3f", f.raMin)},
                             {"Coord", "DE", format("%.3f", f.deDeg)},
                             {"ERROR", "Max", format("%.3f", f.errMax)},
                             {"ERROR", "Min", format("%.3f", f.errMin)},
                             {"ERROR", "Minuten", format("%i", f.errUnit)},
                             {"VALID", "Cvalid", format("%i", f.compValid)},
                             {"Fourier", "Koeff", format("%i", f.fourierOrder)},
                             {"VAR", "KPeriode", format("%.9lf", f.catPeriod)},
                             {"VAR", "KEpoche", format("%.6lf", f.catEpoch)},
                             {"VAR", "Typ", OrEmptyFieldMark(f.type)},
                             {"Camera", "Filter", OrEmptyFieldMark(f.filter)}});
    return platform::writeProfileStrings(path, keys, error);
}

// A stored value that really is "_" also reads back empty.
std::string WithoutEmptyFieldMark(const std::string& text) { return text == kEmptyFieldMark ? std::string() : text; }

// Returns 2 .. 6: the first index from 1 to 4 whose magnitude is 0, plus 1, or 6 when none is 0.
// Example: {12.1, 11.8, 0, 0, 0} gives 3.
int StarCountOf(const float (&compMags)[5]) {
    for (int star = 2; star <= 5; ++star)
        if (compMags[star - 1] == 0) return star;
    return 6;
}

// Refuses "..", slashes, backslashes, semicolons, control characters and DEL. Bytes from 0x80 up
// pass, since c is unsigned, and an empty part passes.
bool IsRefusedNamePart(std::string_view part) {
    if (part.find("..") != std::string_view::npos) return true;
    for (unsigned char c : part)
        if (c == '/' || c == '\\' || c == ';' || c < 0x20 || c == 0x7f) return true;
    return false;
}

} // namespace orvane
