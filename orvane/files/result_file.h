#pragma once

// Result files of the photometry program. A file holds one or more blocks; a block is a header line, one
// line per selected star ("Star i x y name V B R", with RA_DE= behind star 0 and AAVSO-checkstar= behind
// star 1) and one row of net counts per picture ("'YYYY-MM-DDThh:mm:ss" and the values). The functions here
// take the text apart in one pass and write into plain arrays; they know nothing of windows or message
// boxes, so that tests and benchmarks call them directly. the light-curve window does the user-facing
// steps around them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/model/light_curve_model.h"

namespace orvane {

// Star counts a result file may give in its header: the variable plus up to 197 comparison stars.
constexpr int kMinResultStars = 1;
constexpr int kMaxResultStars = 198;
// Flux rows every read fills with zeros behind the stars of the file, so that six columns are always set.
constexpr int kZeroedFluxColumns = 6;

// Messages shared by the reader and the openers.
extern const char kTooManyDataFilesText[];
extern const char kTooManyDataFilesCaption[];

// The tokens of the header line (the file's first line). A token the line does not hold stays empty.
constexpr std::size_t kHeaderTextSize = 100;
struct ResultHeader {
    bool starsRead = false; // token 3 was a number
    int stars = 0;          // selected stars: the variable plus the comparison stars
    char exposure[kHeaderTextSize] = {};
    char chipTemp[kHeaderTextSize] = {};
    char filter[kHeaderTextSize] = {};
    char chart[kHeaderTextSize] = {};
    char camera[kHeaderTextSize] = {};
    char telescope[kHeaderTextSize] = {};
};

ResultHeader ParseResultHeader(std::string_view text);

// A camera or telescope that a text anywhere in the file reveals. Null texts and a colour of -1 leave the
// member as it is.
struct InstrumentEntry {
    const char* marker;
    int colour; // 1 = the rows carry three colour channels
    const char* camera;
    const char* chipSize;
    const char* pixelPitch;
    const char* telescope;
    const char* focalLength;
    bool allChannels; // switch on the V, B and R channels and set the filter to "TRTGTB"
};

// The entries whose marker occurs in the text, in table order: a later one overrides an earlier one.
std::vector<const InstrumentEntry*> MatchInstruments(std::string_view text);

// Where a read puts its data: the light-curve model's arrays, or a caller's own arrays of the same shape.
struct ResultTarget {
    // Per star, kMaxStars entries each.
    int* starX = nullptr;
    int* starY = nullptr;
    char (*starNames)[kStarNameSize] = nullptr;
    float* magV = nullptr;
    float* magB = nullptr;
    float* magR = nullptr;
    float* trans = nullptr; // Tr, Tg, Tb at 0, 1, 2
    int* raHours = nullptr;
    float* raMinutes = nullptr;
    float* decDegrees = nullptr;
    char* checkStar = nullptr;
    std::size_t checkStarSize = 0;

    // Per row, rowCapacity entries each. The flux of star k in row r is flux[k * starStride + r]; the flux
    // planes hold at least max(stars, kZeroedFluxColumns) stars, the B and R planes are needed for colour rows.
    DateTimeRecord* dates = nullptr;
    int* dataSets = nullptr;
    double* fluxV = nullptr;
    double* fluxB = nullptr;
    double* fluxR = nullptr;
    std::size_t starStride = 0;
    int rowCapacity = 0;
};

struct ResultReadOptions {
    int firstRow = 0;           // rows go to firstRow, firstRow + 1, ...
    int dataSet = 0;            // data-set number recorded with each row
    bool dropErrorRows = false; // leave out rows whose error count does not begin with 0
};

struct ResultNotice {
    std::string text;
    std::string caption;
};

struct ResultParse {
    bool isResultFile = false; // "RESULT6.TXT" occurs in the text
    bool accepted = false;     // a result file whose header gives a usable star count: its lines were read
    int colour = 0;            // 1 = colour rows (from the instrument table)
    std::vector<const InstrumentEntry*> instruments;
    ResultHeader header;
    int rowsStored = 0;                // rows kept, from firstRow on
    int rowsLeftOut = 0;               // rows left out for their error count
    std::vector<ResultNotice> notices; // the messages of the read, in order
};

// Takes a result file's text apart: instruments, header texts of the first line, star lines and the rows of
// the last block, whose own header gives the star count. Writes into the target only when that count is
// 1 .. 198.
ResultParse ParseResultText(std::string_view text, const ResultReadOptions& options, const ResultTarget& target);

// Reads the text as ParseResultText does, into room of its own for one row and writing nowhere else: whether the
// reader takes the file and finds a row in it (rowsStored 0 or 1). The notices are those of the header and of the
// lines in front of the first row kept.
ResultParse CheckResultText(std::string_view text, bool dropErrorRows);

// A star as the star lines of a result file give it: its name and catalogue magnitudes V, B, R.
struct ResultStarLine {
    std::string name;
    float v = 0, b = 0, r = 0;
};

// The stars of the rows a read takes (the variable first), as their star lines give them; none when the reader
// does not take the file.
std::vector<ResultStarLine> ResultStarLines(std::string_view text);

// Curve name from the variable's star name: "_" become blanks, or a name without "_" gets a blank before
// its last three letters (the constellation); names of GSC stars stay as they are.
std::string CurveNameOf(const std::string& starName);

} // namespace orvane
