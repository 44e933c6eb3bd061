/*
 * Sorts one line of a planetarium star export into a kind. A line shorter than 31 characters or
 * without a degree sign is not a star. Otherwise right ascension, declination and the magnitude
 * after " m:" are parsed in that order, and the first part that fails gives the line its kind.
 */
#include "brelmo/picture/catalogue_file.h"

#include <string>

#include "platform/text.h"

namespace brelmo {

bool IsCatalogueHeader(std::string_view thirdLine) { return thirdLine.find("Cat:") != std::string_view::npos; }

CatalogueLine ReadCatalogueLine(std::string_view line) {
    CatalogueLine out;
    // The degree sign is accepted both as its two UTF-8 bytes and as a single Latin-1 byte.
    const bool degreeSign =
        line.find("\xC2\xB0") != std::string_view::npos || line.find('\xB0') != std::string_view::npos;
    if (line.size() < 31 || !degreeSign) return out;
    const std::string text(line);
    if (!out.ra.ParseHours(text.c_str())) {
        out.kind = CatalogueLineKind::BadRa;
        return out;
    }
    if (!out.dec.ParseDegrees(text.c_str())) {
        out.kind = CatalogueLineKind::BadDec;
        return out;
    }
    const std::size_t at = line.find(" m:");
    std::string_view rest = at == std::string_view::npos ? std::string_view{} : line.substr(at + 3);
    // "nan" and "inf" read as numbers but are no magnitude: such a line is bad like one without a magnitude.
    if (at == std::string_view::npos || !platform::scanFiniteFloat(rest, out.magnitude)) {
        out.kind = CatalogueLineKind::BadMagnitude;
        return out;
    }
    out.kind = CatalogueLineKind::Star;
    return out;
}

} // namespace brelmo
