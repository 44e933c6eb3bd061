#pragma once

// FITS pictures as plain functions: the header read card by card up to its END card, the camera recognised
// from words of the header, the picture time and the description texts, and the decoding of the data into
// the picture planes. They know nothing of windows or messages; the view shows what they report.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelmo {

constexpr int kFitsBlock = 2880;
constexpr int kFitsCard = 80;
// The longest header read: a header without END within these blocks is refused.
constexpr int kFitsMaxHeaderBlocks = 100;

struct FitsHeader {
    std::string text;   // the cards up to and including END, 80 characters each
    long dataStart = 0; // the next block boundary after the END card

    // The card of a keyword (columns 1-8, blank-padded), or nullopt.
    std::optional<std::string_view> card(std::string_view keyword) const;
    bool has(std::string_view keyword) const { return card(keyword).has_value(); }
    // The first blank-delimited word of a keyword's value field (columns 11-80), quotes included; "" when the
    // keyword is absent or has no value.
    std::string word(std::string_view keyword) const;
    // A string value without its quotes and trailing blanks, or a number's text.
    std::string textValue(std::string_view keyword) const;
    std::optional<double> number(std::string_view keyword) const;
    // Whether some card holds these characters anywhere.
    bool contains(std::string_view characters) const { return text.find(characters) != std::string::npos; }
};

enum class FitsHeaderStatus { Ok, Short, NoEnd };

// Reads the header from the start of the file.
FitsHeaderStatus ReadFitsHeader(std::FILE* file, FitsHeader& header);
// The same from bytes in memory.
FitsHeaderStatus ParseFitsHeader(std::string_view bytes, FitsHeader& header);

// The camera recognised from the header words, in table order; later matches override earlier ones.
struct FitsCamera {
    int type = 0;
    std::string name;
    bool colour = false;
    std::string filter = "ka";
    std::string temperature; // set only by the cameras that name it
    bool zoomTwo = false;    // the camera's pictures are shown at zoom 2
};
FitsCamera RecogniseCamera(const FitsHeader& header);

// The picture time after the rules of the header keywords, first rule that applies.
struct FitsTime {
    std::string date; // in single quotes, "'2024-03-01T21:05:13'"; empty when none
    std::string kind; // "LT", "UT", "UT_BEGIN" or empty
    std::vector<std::pair<std::string, std::string>> warnings; // text and caption, in order
    bool failed = false;                                       // the date has no closing quote: the load ends
    std::string failedText;
};
FitsTime ReadFitsTime(const FitsHeader& header);

// Telescope, temperature, filter and exposure texts, single quotes turned into blanks.
struct FitsDescription {
    std::string telescope;
    std::string temperature;
    std::string filter;
    std::string exposure;
};
FitsDescription ReadFitsDescription(const FitsHeader& header, const FitsCamera& camera);

// How the rows of the file land in the planes.
enum class FitsLayout {
    Flipped,  // file row 1 to plane row NAXIS2, down to plane row 1
    Straight, // file row 1 to plane row 0
    Colour,   // 2 x 2 colour cells, row pairs to rows h2 .. 1, columns mirrored; every value is the file's
};

struct FitsDecoding {
    int bitpix = 16;
    int naxis1 = 0; // samples in a file row
    int naxis2 = 0; // file rows
    double bzero = 0;
    double bscale = 1;
    FitsLayout layout = FitsLayout::Flipped;
};

struct FitsPlanes {
    std::int32_t* pix;
    std::int32_t* red;
    std::int32_t* green;
    int stride; // elements a row
    int rows;   // rows of the planes
};

// The layout for a BITPIX and camera type.
FitsLayout FitsLayoutFor(int bitpix, int cameraType);
// Plane columns and rows that the decoding fills, from the header sizes.
int FitsDecodedWidth(const FitsDecoding& decoding);
int FitsDecodedHeight(const FitsDecoding& decoding);

// The largest sample value: red + green + blue of a 2 x 2 colour cell of 16-bit samples, the largest value plane 0
// holds, so that the sum of stacked colour pictures reads back whole.
constexpr std::int32_t kMaxSampleValue = 3 * 65535;

// Bytes of the row buffer of DecodeFitsData: 64 rows of the widest picture at four bytes a sample.
constexpr std::size_t kFitsRowBufferBytes = 64 * 5000 * 4;

// Decodes the data at the file's position: every sample becomes BZERO + BSCALE x value, limited to
// 0..kMaxSampleValue.
// Reads as many whole rows (row pairs for the colour layouts) at a time as rowBuffer holds; it must hold
// kFitsRowBufferBytes. The sizes must fit the planes (checked by the caller). False
// when the file ends early; the planes may then hold part of the picture. A grey picture in a file that holds
// all its data is decoded in `bands` bands of rows side by side (0: as many as its size and the machine's
// cores make worthwhile), with the same result.
bool DecodeFitsData(std::FILE* file, const FitsDecoding& decoding, const FitsPlanes& planes, std::uint8_t* rowBuffer,
                    int bands = 0);

// Mean of plane 0 over the central half, every third column and row.
int FitsMeanValue(const std::int32_t* pix, int stride, int naxis1, int naxis2);

} // namespace brelmo
