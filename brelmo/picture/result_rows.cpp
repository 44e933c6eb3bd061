/*
 * Composes the text of a series result file and reads the last block back out of existing text.
 * ComputeNets turns aperture and ring sums into nets, which RowStar carries into ComposeResultRow;
 * there TruncatedNet bounds every printed number and RowErrorNumber adds up the stars' problems.
 * ComposeResultHeader writes the header and the Star lines in a fixed word order. The LastBlock
 * readers depend on that order, and all of them start from LastHeaderAt, which accepts the marker
 * only at the start of a line. No state is shared; every function works on its arguments alone.
 */
#include "brelmo/picture/result_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "brelmo/picture/series_files.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

// The colour types are listed literally, so a camera type missing here gets mono rows even when
// its pictures have three planes.
bool IsColourCameraType(int cameraType) {
    switch (cameraType) {
        case 2:
        case 6:
        case 8:
        case 10:
        case 21:
        case 30: return true;
        default: return false;
    }
}

StarNets ComputeNets(const StarSums& sums, bool colour) {
    StarNets nets;
    // An empty ring would make the scale below a division by zero, so every net stays 0 and only
    // noRing is set.
    if (sums.backPixels <= 0) {
        nets.noRing = true;
        return nets;
    }
    // The ring is scaled to the aperture's size. With 20 aperture pixels and 80 ring pixels the
    // scale is 0.25, so a ring sum of 4000 takes 1000 off the aperture sum.
    const double scale = static_cast<double>(sums.pixels) / static_cast<double>(sums.backPixels);
    nets.net = sums.sum - sums.back * scale;
    if (colour) {
        nets.green = sums.sumG - sums.backG * scale;
        nets.red = sums.sumR - sums.backR * scale;
        // Blue has no sums of its own and is whatever remains of plane 0's net after green and
        // red.
        nets.blue = nets.net - nets.green - nets.red;
    }
    return nets;
}

std::int64_t TruncatedNet(double net) {
    // 2^63 is about 9.223e18, and a double close to it can round to 2^63 itself, which is out of
    // range for the cast; the limit keeps below that.
    constexpr double kLimit = 9.2e18; // inside the 64-bit range, clear of its rounding edge
    if (std::isnan(net)) return 0;
    if (net >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (net <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    // The cast truncates toward zero, so 99.9 gives 99 and -0.5 gives 0.
    return static_cast<std::int64_t>(net);
}

std::int64_t RowErrorNumber(const std::vector<RowStar>& stars) {
    std::int64_t error = 0;
    // Nets below 100 include negative ones, and the plain net is used even for colour rows. Two
    // stars with problems 3 and 0 and nets 50.7 and 500 give 3 + 10000 + 0 = 10003.
    for (const RowStar& star : stars) error += star.problems + (TruncatedNet(star.net) < 100 ? 10000 : 0);
    return error;
}

void ComposeResultRow(std::string& row, std::string_view dateText, const std::vector<RowStar>& stars, bool colour,
                      double peakOfFirst, std::string_view picturePath) {
    char number[48];
    const auto put = [&](const char* fmt, long long value) {
        const int n = std::snprintf(number, sizeof number, fmt, value);
        // snprintf returns the length it would have written, or a negative value on error; the
        // clamp keeps the append inside the buffer and appends nothing on error.
        row.append(number, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof number) - 1)));
    };
    row.clear();
    row += '\n';
    row += dateText;
    row += ' ';
    const long long error = RowErrorNumber(stars);
    if (!colour) {
        // Each net is right-aligned in 9 columns, so the rows of a series line up under one
        // another.
        for (const RowStar& star : stars) put("%9lld ", TruncatedNet(star.net));
        put(" E%lld  ", error);
        // A line end inside the path would split the row.
        for (char c : picturePath) row += c == '\n' || c == '\r' ? '_' : c;
        return;
    }
    // Colour layout: the green nets, then the error number, then the blue and the red nets, each
    // value truncated on its own.
    for (const RowStar& star : stars) put("%8lld ", TruncatedNet(star.green));
    put(" E%lld ", error);
    for (const RowStar& star : stars) put("%8lld ", TruncatedNet(star.blue));
    row += "  ";
    for (const RowStar& star : stars) put("%8lld ", TruncatedNet(star.red));
    put("          %8lld ", TruncatedNet(peakOfFirst));
}

std::string ComposeResultHeader(const ResultBlock& block, bool appendedToText) {
    // The leading line feed puts the "RESULT6.TXT" marker at the start of a line, which
    // LastHeaderAt needs in order to find this block again.
    std::string out = appendedToText ? "\n" : "";
    // The star count written here is what LastBlockStars reads back. Each text field passes
    // through FieldText so it makes exactly one blank-free word.
    out += platform::format(
        "RESULT6.TXT    AnzahlselSterne= %i   %s  %s  %s  %s  %s  %s [AnzahlselSterne (3=1Var+2VerglSterne)  "
        "BelZeit  Temp  Filter Chart Kamera Teleskop]",
        static_cast<int>(block.stars.size()), FieldText(block.exposure).c_str(), FieldText(block.temperature).c_str(),
        FieldText(block.filter).c_str(), FieldText(block.chart).c_str(), FieldText(block.camera).c_str(),
        FieldText(block.telescope).c_str());
    if (block.colour) out += " COLOR_VBR\t";
    for (std::size_t i = 0; i < block.stars.size(); ++i) {
        const ResultStar& star = block.stars[i];
        // Word order "Star i x y name m1 m2 m3": LastBlockStarPlaces reads x and y from it,
        // LastBlockVariable reads the name, and LastBlockStarTexts reads words 5 to 8.
        out += platform::format("\nStar %i  %i %i %s  %5.3f  %5.3f %5.3f", static_cast<int>(i), star.x,
                                star.yFromBottom, FieldText(star.name).c_str(), star.mag[0], star.mag[1], star.mag[2]);
        // The extras of stars 0 and 1 come after the magnitudes, so readers that stop after four
        // fields or eight words never see them.
        if (i == 0)
            out += platform::format("        RA_DE=   %i %5.2f    %5.2f", block.raHours, block.raMinutes,
                                    block.decDegrees);
        if (i == 1)
            out += platform::format("        AAVSO-checkstar=   %s   Chart= %s", FieldText(block.checkStar).c_str(),
                                    FieldText(block.chart).c_str());
    }
    return out;
}

namespace {

// Where the last block's header begins. A header begins its line; the marker elsewhere (in a star name, a chart
// or a picture path) is text.
std::size_t LastHeaderAt(std::string_view text) {
    constexpr std::string_view kHeader = "RESULT6.TXT";
    std::size_t header = text.rfind(kHeader);
    // A hit that does not follow a line feed lies inside text, such as a picture path in the last
    // row, and the search goes on before it. The header > 0 test lets a marker at the very start
    // count and keeps header - 1 from wrapping.
    while (header != std::string_view::npos && header > 0 && text[header - 1] != '\n')
        header = text.rfind(kHeader, header - 1);
    return header;
}

} // namespace

int LastBlockStars(std::string_view text) {
    constexpr std::string_view kCount = "AnzahlselSterne=";
    const std::size_t header = LastHeaderAt(text);
    if (header == std::string_view::npos) return -1;
    // When the header is the last line, find gives npos, and substr clamps the huge length to the
    // end of the text.
    std::string_view line = text.substr(header, text.find('\n', header) - header);
    const std::size_t count = line.find(kCount);
    if (count == std::string_view::npos) return -1;
    line.remove_prefix(count + kCount.size());
    int stars = -1;
    // A negative count gives -1, the same as an unreadable one.
    return platform::scanInt(line, stars) && stars >= 0 ? stars : -1;
}

std::string LastBlockVariable(std::string_view text) {
    const std::size_t header = LastHeaderAt(text);
    if (header == std::string_view::npos) return {};
    // Star 0 is the first Star line ComposeResultHeader writes under a header.
    const std::size_t star = text.find("\nStar 0 ", header);
    if (star == std::string_view::npos) return {};
    // The line is copied so that sscanf gets a NUL-terminated text.
    const std::string line(text.substr(star + 1, text.find('\n', star + 1) - star - 1));
    char name[64] = "";
    int index = 0, x = 0, y = 0;
    // %63s reads one word, which fits name[64]; all four fields must read, or the result is empty.
    return std::sscanf(line.c_str(), "Star %d %d %d %63s", &index, &x, &y, name) == 4 ? name : std::string();
}

namespace {

// The "Star" lines under the last header of a result file, in their order.
std::vector<std::string_view> LastBlockStarLines(std::string_view text) {
    std::vector<std::string_view> lines;
    const std::size_t header = LastHeaderAt(text);
    if (header == std::string_view::npos) return lines;
    bool headerLine = true;
    for (std::string_view line : platform::splitLines(text.substr(header))) {
        if (headerLine) {
            headerLine = false;
            continue;
        }
        // rfind at position 0 tests for a prefix, so the first line that does not start with "Star
        // ", such as a row or an empty line, ends the block.
        if (line.rfind("Star ", 0) != 0) break;
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::vector<std::string> LastBlockStarTexts(std::string_view text) {
    std::vector<std::string> stars;
    for (std::string_view line : LastBlockStarLines(text)) {
        // Words 5 to 8: name and the three magnitudes.
        std::vector<std::string_view> words;
        // At most 8 words are split on blank, tab and CR, which leaves out the RA and check-star
        // words on stars 0 and 1.
        for (std::size_t at = 0; words.size() < 8;) {
            at = line.find_first_not_of(" \t\r", at);
            if (at == std::string_view::npos) break;
            // With no blank after the word, find gives npos, and min turns it into the line's end.
            const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
            words.push_back(line.substr(at, end - at));
            at = end;
        }
        std::string star;
        // Words 4 and up are joined with single blanks. "Star 0  512 300 RCas  7.100  8.200 9.300"
        // gives "RCas 7.100 8.200 9.300"; a shorter line gives fewer words.
        for (std::size_t w = 4; w < words.size(); ++w) (star += star.empty() ? "" : " ") += words[w];
        stars.push_back(star);
    }
    return stars;
}

std::vector<std::pair<int, int>> LastBlockStarPlaces(std::string_view text) {
    std::vector<std::pair<int, int>> places;
    for (std::string_view line : LastBlockStarLines(text)) {
        int index = 0, x = 0, y = 0;
        // The first line whose three numbers do not read ends the list, so there can be fewer
        // places than texts.
        if (std::sscanf(std::string(line).c_str(), "Star %d %d %d", &index, &x, &y) != 3) break;
        places.emplace_back(x, y);
    }
    return places;
}

std::string ResultStarText(const ResultStar& star) {
    // Single blanks between the words make this text equal the one LastBlockStarTexts rebuilds
    // from a header line.
    return FieldText(star.name) + platform::format(" %5.3f %5.3f %5.3f", star.mag[0], star.mag[1], star.mag[2]);
}

std::string ResultFileName(const std::string& folder, std::string_view starName, std::string_view dateText) {
    // The first 11 characters of the date are taken, or the whole date when it is shorter.
    std::string name = "Result_" + FieldText(starName) + std::string(dateText.substr(0, 11)) + ".txt";
    // Starting at 7 skips "Result_", and the folder is added only afterwards, so only the star and
    // date part is changed.
    for (std::size_t i = 7; i < name.size(); ++i) {
        char& c = name[i];
        if (c == '\'' || c == '/' || c == '\\' || c == ' ' || c == '\t' || c == '\r' || c == '\n') c = '_';
    }
    // The folder is joined by plain concatenation, so it must already end with a path separator.
    return folder + name;
}

int CountPoor(const double* savedNets, const double* currentNets, int n) {
    // A saved net of 0 for star 0 turns the whole check off; when n <= 0 nothing is read.
    if (n <= 0 || savedNets[0] == 0) return 0;
    int poor = 0;
    for (int i = 0; i < n; ++i) {
        // One star can add up to three counts. Saved 300 and current 90 give one count because 150
        // > 90, and another because 90 < 100, so 2.
        if (savedNets[i] != 0 && savedNets[i] / 2 > currentNets[i]) ++poor;
        if (savedNets[i] != 0 && savedNets[i] < 10) ++poor;
        if (currentNets[i] < 100) ++poor;
    }
    return poor;
}

} // namespace brelmo
