#pragma once

// Light curves downloaded from survey archives (ASAS, Catalina, SuperWASP, Kepler, NSVS, OGLE, KWS, TAROT,
// LINEAR, MACHO). The functions here take a file's text apart line by line and return the points and the
// notices of the read; they know nothing of windows or message boxes, so that tests, fuzz targets and
// benchmarks call them directly. The commands of the light-curve window ask, open files and write the model.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/files/light_curve_import.h"

namespace orvane {

// The lines of a text one by one, without their line ends (LF or CR LF).
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    bool next(std::string_view& line);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// True when the line holds nothing but blanks.
bool IsBlankLine(std::string_view line);

// One point of a survey light curve.
struct SurveyPoint {
    double jd = 0;
    float mag = 0;
    float magB = 0;  // second channel (MACHO)
    float error = 0; // magnitude error of the point
    int camera = 0;  // SuperWASP camera
};

using SurveyNotice = ResultNotice;

// What a survey read gives: the points in file order and the messages for the user.
struct SurveyRead {
    std::vector<SurveyPoint> points;
    int rowsLeftOver = 0; // data rows behind the point limit
    std::vector<SurveyNotice> notices;

    // Stores a point while there is room; counts the row as left over otherwise.
    void add(const SurveyPoint& point, int capacity);
};

// The star name a survey file's name gives: a name like CYG_V1143.dat gives "CYG V1143" (with
// secondWordFirst "V1143 CYG"); a name whose fourth character is no "_" gives "Sternname"; a name that is too
// short or lacks the "_" or "." behind its fourth character gives "Stern Name".
std::string SurveyStarName(std::string_view fileName, bool secondWordFirst);

// Magnitude and time ranges of a survey curve: the points whose JD lies above the threshold widen them; the
// indices are those of the first and the last point inside the time range, in whatever order the rows come.
// Equal magnitude limits are moved apart by magStep, equal JD limits by 0.1. `any` is false when no point
// counted.
struct SurveyRanges {
    bool any = false;
    float magMin = 30;
    float magMax = -10;
    double jdMin = 5599999;
    double jdMax = 0;
    int iJDmin = 0;
    int iJDmax = 0;
};
SurveyRanges SurveyRangesOf(const double* jd, const float* mag, int points, double jdThreshold, float magStep,
                            float magMaxStart = -10);

// ---- ASAS ----

// Layouts of ASAS files, told by their first line.
enum class AsasLayout { Unknown = 0, Csv = 1, Semicolon = 2, Asas3 = 3 };
AsasLayout AsasLayoutOf(std::string_view firstLine);

constexpr std::size_t kSurveyIdSize = 40; // the right-ascension and declination texts

struct AsasRead : SurveyRead {
    AsasLayout layout = AsasLayout::Unknown;
    bool raFound = false;
    bool decFound = false;
    float ra = 0;
    float de = 0;
    std::string raText; // at most kSurveyIdSize - 1 characters
    std::string deText;
    int repeatedFrames = 0; // rows whose HJD this file had given already
};

// Reads an ASAS file: the first line tells the layout; "#ra=" and "#dec=" lines give the coordinates (the
// last ones win); data rows with a magnitude below 25 become points. A row whose HJD an earlier row of the
// text gave is left out.
AsasRead ParseAsasText(std::string_view text, int capacity);

// ---- Catalina and SuperWASP ----

// What to do with a faulty row: true goes on, false stops the read.
using FaultyRowHandler = std::function<bool(std::string_view line)>;

struct CatalinaRead : SurveyRead {
    bool stopped = false; // the handler stopped the read
    bool anyRow = false;
    float lastError = 0;
    float lastRA = 0;
    float lastDE = 0;
};
constexpr std::string_view kCatalinaMarker = "MasterID,";
// The rows behind the first line: identifier, magnitude, error, RA, DE, MJD.
CatalinaRead ParseCatalinaText(std::string_view text, int capacity, const FaultyRowHandler& onFaultyRow);

struct SwaspRead : SurveyRead {
    bool stopped = false;
};
constexpr std::string_view kSwaspMarker = "HJD,ca";
// The rows behind the first line: HJD, camera, magnitude, error. A faulty row that still gave its time and
// magnitude is kept when the handler goes on.
SwaspRead ParseSwaspText(std::string_view text, int capacity, const FaultyRowHandler& onFaultyRow);

// ---- Kepler ----

struct KeplerRead : SurveyRead {
    bool hasRefI = false; // a "\BJDREFI" line was there
    double refI = 0;
    double refF = 0;
    float ra = 0;
    float de = 0;
    bool raFound = false;
    bool deFound = false;
    std::string exposure;
    float gmag = 0;
    float rmag = 0;
};
// Reads a Kepler table: keyword lines, then data lines beginning with a blank whose flux above 0 gives a
// point. Without "\BJDREFI" no point is made.
KeplerRead ParseKeplerText(std::string_view text, int capacity);
// The 13 characters from "kplr" on in a file name, or "".
std::string KeplerIdOf(std::string_view fileName);
// The download list without the lines that name fits files, apostrophes turned into blanks, CR LF ends.
std::string KeplerWgetList(std::string_view text);

// ---- NSVS, OGLE, KWS, TAROT, LINEAR ----

enum class SurveyTextKind { Nsvs, Ogle, KwsV, KwsIc, Tarot, Linear };

struct SurveyTextRead : SurveyRead {
    int faultyRows = 0;
    std::string firstFaultyRow;
    bool anyRow = false;
    float lastError = 0;
};
// Reads whitespace-separated rows of one survey's layout. Faulty rows are counted, the first one kept; blank
// lines are skipped.
SurveyTextRead ParseSurveyText(std::string_view text, SurveyTextKind kind, int capacity);
// The caption of the faulty-row message of a layout ("NSVS: Fehler in Zeile" ...); none for KWS.
const char* SurveyTextFaultCaption(SurveyTextKind kind);

// ---- MACHO ----

// The fields of one MACHO measurement line that the reader uses.
struct MachoLine {
    int field = 0;
    int tile = 0;
    int star = 0;
    double mjd = 0;
    int exposure = 0;
    float airmass = 0;
    float r = 0;
    float rError = 0;
    float b = 0;
    float bError = 0;
};
// Parses ";field;tile;star;MJD;...;" with all 25 fields; none when a field is missing.
std::optional<MachoLine> ParseMachoLine(std::string_view line);
// The star number (third field) of a line, when the line gives it.
std::optional<int> MachoStarOf(std::string_view line);
// Calibrated red and blue magnitudes of a measurement.
float MachoRedMagnitude(const MachoLine& line);
float MachoBlueMagnitude(const MachoLine& line);
// Whether a line's measurement is usable: -30 < r < 30, both errors below 2.
bool MachoLineUsable(const MachoLine& line);

struct MachoStatistics {
    float mean = 0;
    float scatter = 0;      // sample standard deviation
    float pointScatter = 0; // point-to-point scatter
    float quality = 0;      // scatter / point-to-point scatter; 0 when that is 0
};
// Statistics of a star's magnitudes; all 0 with 10 points or fewer.
MachoStatistics MachoStatisticsOf(const float* mag, int points);
// A star of more than 50 points whose statistics look variable.
bool MachoLooksVariable(int points, const MachoStatistics& stats);

// The two catalogue values of a star dump file's line for the star named "field-tile-star[,...]", as
// "%s & %s"; "Error" when the name gives no three numbers or no line begins with the star's key.
std::string DumpStarValues(std::string_view dumpText, std::string_view starName);

} // namespace orvane
