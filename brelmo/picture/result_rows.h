#pragma once

// The result file of a series capture, as its writer composes it: the file name, the header with the star
// lines of a block, and one row of net counts per accepted picture. Plain functions on plain values; the
// capture measures, asks and writes around them. Lines begin with "\n"; the file is written with CR LF.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelmo {

// Camera types whose pictures carry three colour planes and give colour rows; every other type gives mono
// rows.
bool IsColourCameraType(int cameraType);

// Sums of one measured star: aperture sum and background-ring sum with their pixel counts, and for colour
// pictures the green and red planes' sums.
struct StarSums {
    double sum = 0, back = 0;
    double sumG = 0, backG = 0;
    double sumR = 0, backR = 0;
    std::int64_t pixels = 0, backPixels = 0;
};

struct StarNets {
    double net = 0, green = 0, red = 0, blue = 0;
    bool noRing = false; // the ring held no pixels: the nets are 0 and the star counts as a problem
};

// Net = sum - background / ring pixels x aperture pixels, per plane; blue = net - green - red.
StarNets ComputeNets(const StarSums& sums, bool colour);

// A net count as written: truncated toward zero and held within 64 bits (not a number gives 0).
std::int64_t TruncatedNet(double net);

struct RowStar {
    double net = 0, green = 0, blue = 0, red = 0;
    std::int64_t problems = 0; // border hits of the re-centring, +1000 for a measuring problem
    bool measured = true;      // false: the star gave no sums (its position refused, no ring pixels)
};

// The error number of a row: the stars' problem counters plus 10000 for every star whose truncated net is
// below 100.
std::int64_t RowErrorNumber(const std::vector<RowStar>& stars);

// One row into `row` (its old text goes; its room is kept, so a series composes its rows without
// allocating): the date text, then the nets of the stars (mono: nets, error number and picture path;
// colour: green nets, error number, blue nets, red nets and the peak of star 0).
void ComposeResultRow(std::string& row, std::string_view dateText, const std::vector<RowStar>& stars, bool colour,
                      double peakOfFirst, std::string_view picturePath);

struct ResultStar {
    int x = 0;
    int yFromBottom = 0; // picture height minus the clicked y
    std::string name;
    float mag[3] = {33.333f, 33.333f, 33.333f};
};

struct ResultBlock {
    std::string exposure, temperature, filter, chart, camera, telescope;
    bool colour = false;
    std::vector<ResultStar> stars;
    int raHours = 0;
    float raMinutes = 0, decDegrees = 0;
    std::string checkStar;
};

// Header line and star lines of one block. A block appended behind existing text begins with a line feed,
// which leaves an empty line that readers skip. Text fields go through FieldText.
std::string ComposeResultHeader(const ResultBlock& block, bool appendedToText);

// The number of stars ("AnzahlselSterne=") of the last block's header (the last line that begins with
// "RESULT6.TXT") in a result file's text; -1 when the text holds no readable header or a negative count. Rows
// continued under that header must carry that many stars.
int LastBlockStars(std::string_view text);

// The name of star 0 (the variable) in the last block's header of a result file's text; empty when there is
// none to read.
std::string LastBlockVariable(std::string_view text);

// The stars of the last block's header as its Star lines name them: "name mag1 mag2 mag3" (the words as written),
// one per line in their order; empty when there is no header.
std::vector<std::string> LastBlockStarTexts(std::string_view text);

// The places of the stars of the last block's header as its Star lines give them: x and the y counted from the
// picture's bottom, in their order; empty when there is no header.
std::vector<std::pair<int, int>> LastBlockStarPlaces(std::string_view text);

// A star as a header's Star line names it: "name mag1 mag2 mag3", the name through FieldText and the magnitudes
// with three decimals, as the header writes them.
std::string ResultStarText(const ResultStar& star);

// "<folder>Result_<star>_<first 11 characters of the date with ' made _>.txt". Separators and blanks in the
// star name or date become '_', so the name stays one file in the picture folder.
std::string ResultFileName(const std::string& folder, std::string_view starName, std::string_view dateText);

// Stars of the current picture whose measurement looks poor against the previous accepted picture: 0 when
// the saved net of star 0 is 0; else one count for each saved net that is not 0 and more than twice the
// current one, for each saved net that is not 0 and below 10, and for each current net below 100.
int CountPoor(const double* savedNets, const double* currentNets, int n);

} // namespace brelmo
