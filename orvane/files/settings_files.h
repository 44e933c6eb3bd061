#pragma once

// The small files in which the light-curve settings keep an instrument, the observers and a star: camera files
// (.cam) and observer files (.obs) in the program folder's userFiles, star files (.star) in its starFiles. All
// three are ini files. Plain functions over plain fields; the settings dialog asks and tells. A writer sets its keys
// in one whole-file write: when it returns false the file is as it was (a new file was not made, a file that
// cannot be read is not touched), and `error` (when given) names the cause.

#include <string>
#include <string_view>

namespace orvane {

struct CameraFileFields {
    std::string camera, chipSize, pixelPitch, binning, iso, telescope, focalLength;
};

struct ObserverFileFields {
    std::string name, location, code, name2, code2;
};

struct StarFileFields {
    std::string name, bavName;
    double fourierPeriod = 0;
    int extremaMax = 0, extremaMin = 0; // extremaMin: 0 none, 1 minimum, 2 secondary minimum
    std::string compNames[5];
    float compMags[5] = {};
    int raH = 0;
    float raMin = 0, deDeg = 0;
    float errMax = 0, errMin = 0;
    int errUnit = 0; // 0 minutes, 1 days
    int compValid = 0;
    int fourierOrder = 0;
    double catPeriod = 0, catEpoch = 0;
    std::string type, filter;
};

enum class SettingsFileRead {
    Read,       // every key was there
    Incomplete, // some keys were missing: their fields are empty (0)
    WrongFile,  // none of the file's keys: the fields are kept
    Unreadable, // the file cannot be opened: the fields are kept
    Invalid,    // a star file without "[StarName]" in its first 20 characters: the fields are kept
};

struct SettingsFileResult {
    SettingsFileRead outcome = SettingsFileRead::Read;
    int missing = 0;
    std::string firstLine; // star files: the first line as checked (at most 20 characters)
};

SettingsFileResult ReadCameraFile(const std::string& path, CameraFileFields& fields);
bool WriteCameraFile(const std::string& path, const CameraFileFields& fields, std::string* error = nullptr);

// Incomplete counts the three keys of the first observer only.
SettingsFileResult ReadObserverFile(const std::string& path, ObserverFileFields& fields);
bool WriteObserverFile(const std::string& path, const ObserverFileFields& fields, std::string* error = nullptr);

// The filter is taken only when readFilter is set (the dialog's filter field is empty). A secondary minimum
// together with a minimum reads as the minimum. A BAV name, type or filter of "_" reads as empty.
SettingsFileResult ReadStarFile(const std::string& path, StarFileFields& fields, bool readFilter);
// Writes a secondary minimum as the minimum (AuswahlMin=1), an empty BAV name, type or filter as "_".
bool WriteStarFile(const std::string& path, const StarFileFields& fields, std::string* error = nullptr);

// A star file keeps an empty BAV name, type or filter as the mark "_". It stands for "no value": read back it is
// the empty text again, so it never reaches a report, a file name or the screen as if it were one.
std::string WithoutEmptyFieldMark(const std::string& text);

// The star count a star file gives: 6, or 5, 4, 3, 2 when comparison star 5, 4, 3, 2 has magnitude 0 (the
// brightest-numbered star without a magnitude ends the ensemble).
int StarCountOf(const float (&compMags)[5]);

// True when a part of a file name given by the user cannot stand in one: with '/', '\', ';', a control
// character, or "..". An empty part may (an observer file without a location); callers that need a name say so.
bool IsRefusedNamePart(std::string_view part);

} // namespace orvane
