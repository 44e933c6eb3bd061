#pragma once

// Binary PGM pictures of a camera sensor (as dcraw writes them): the header, and the decoding of each 2 x 2
// colour cell into one picture pixel of the three planes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "brelmo/picture/dark_flat.h"

namespace brelmo {

// The colours of the sensor's 2 x 2 cell, row by row: GRBG is green and red above blue and green.
enum class BayerPattern { RGGB, GRBG, GBRG, BGGR };

enum class PgmProblem { None, NotP5, BadHeader, TooLarge, Truncated };

struct PgmHeader {
    int width = 0;  // sensor samples a row
    int height = 0; // sensor rows
    int maxValue = 0;
    int bytesPerSample = 2; // 1 when the maximum is below 256
    std::size_t dataOffset = 0;
};

// Reads the header: "P5", whitespace, comments from '#' to the line end, width, height and maximum as decimal
// numbers, then exactly one whitespace byte. Checks that the picture of the sensor (PgmPictureWidth x
// PgmPictureHeight) keeps the size rule of every picture and that every sample is present.
PgmProblem ParsePgmHeader(std::string_view bytes, PgmHeader& header);

// Picture size of a sensor of the header: half the sensor rows, half the samples a row rounded down to an even
// number of pixels.
inline int PgmPictureWidth(const PgmHeader& h) { return (h.width / 2) & ~1; }
inline int PgmPictureHeight(const PgmHeader& h) { return h.height / 2; }

// Decodes the samples into rows 1 .. height/2 of the planes (row 0 is cleared): plane 1 = red, plane 2 = the
// mean of both greens, plane 0 = red + green + blue, each exactly as the file holds them. The header must have
// passed ParsePgmHeader.
void DecodeSensorPgm(std::string_view bytes, const PgmHeader& header, BayerPattern pattern, const PixelPlanes& planes);

// Inverts a RAW picture in rows 1 .. height: plane 0 = 196608 - plane 0, planes 1 and 2 = 65536 - value.
void InvertRawPlanes(const PixelPlanes& planes);

} // namespace brelmo
