#pragma once

// The star export of a planetarium program: three header lines (the third naming the catalogue with "Cat:"),
// one ignored line, then one star a line with its right ascension ("12h34m56.7s"), declination ("+12°34'56''")
// and magnitude (after " m:"). Lines without a degree sign or shorter than 31 characters are not stars.

#include <string_view>

#include "brelmo/measure/arcus.h"

namespace brelmo {

enum class CatalogueLineKind { NotAStar, Star, BadRa, BadDec, BadMagnitude };

struct CatalogueLine {
    CatalogueLineKind kind = CatalogueLineKind::NotAStar;
    arcus ra;
    arcus dec;
    float magnitude = 0.0f;
};

// Lines before the first star line.
constexpr int kCatalogueHeaderLines = 4;

bool IsCatalogueHeader(std::string_view thirdLine);
CatalogueLine ReadCatalogueLine(std::string_view line);

} // namespace brelmo
