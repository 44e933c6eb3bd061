/*
 * Writes a picture as FITS bytes: a first scan finds the largest value, which picks 16- or 32-bit
 * samples; the mandatory cards follow from that and the sizes, then the old header's cards pass
 * through filters, and the rows go out bottom first, with header and data each padded to whole
 * blocks.
 */
#include "brelmo/picture/sum_fits.h"

#include <algorithm>

#include "brelmo/picture/fits_reader.h"
#include "platform/text.h"

namespace brelmo {
namespace {

std::string card(std::string_view text) {
    // Longer text is cut at the card's end, shorter text filled with spaces.
    std::string c(text.substr(0, kFitsCard));
    c.resize(kFitsCard, ' ');
    return c;
}

std::string valueCard(const char* keyword, const std::string& value) {
    // The keyword takes 8 columns, then the equals sign and a space, then the value right-aligned
    // in 20, so the value ends in column 30.
    return card(platform::format("%-8s= %20s", keyword, value.c_str()));
}

// Keywords the sum writes itself or that would describe the old data wrongly.
bool replacedKeyword(std::string_view keyword) {
    static const char* const kReplaced[] = {"SIMPLE", "BITPIX", "NAXIS", "NAXIS1",   "NAXIS2",  "NAXIS3", "BZERO",
                                            "BSCALE", "BLANK",  "END",   "CHECKSUM", "DATASUM", "EXTEND"};
    const std::string trimmed = platform::trim(keyword);
    return std::any_of(std::begin(kReplaced), std::end(kReplaced), [&](const char* k) { return trimmed == k; });
}

// A card that on its own names a camera whose pictures are read as colour cells or unflipped rows.
bool namesOtherLayout(const std::string& c) {
    FitsHeader single;
    single.text = c + card("END");
    // RecogniseCamera sees just this card; any layout other than Flipped at 16 bits drops the
    // card.
    return FitsLayoutFor(16, RecogniseCamera(single).type) != FitsLayout::Flipped;
}

void pad(std::string& bytes, char with) {
    // A header of 10 cards, 800 bytes, gets 2080 bytes to fill one 2880-byte block.
    const std::size_t rest = bytes.size() % kFitsBlock;
    if (rest) bytes.append(kFitsBlock - rest, with);
}

} // namespace

std::string FormatSumFits(std::string_view header, const std::int32_t* topLeft, int stride, int naxis1, int naxis2) {
    auto row = [&](int y) { return topLeft + static_cast<std::ptrdiff_t>(y) * stride; };
    std::int32_t largest = 0;
    for (int y = 0; y < naxis2; ++y)
        for (int x = 0; x < naxis1; ++x) largest = std::max(largest, row(y)[x]);
    const bool wide = largest > 65535;

    std::string bytes;
    bytes += valueCard("SIMPLE", "T");
    bytes += valueCard("BITPIX", wide ? "32" : "16");
    bytes += valueCard("NAXIS", "2");
    bytes += valueCard("NAXIS1", std::to_string(naxis1));
    bytes += valueCard("NAXIS2", std::to_string(naxis2));
    bytes += valueCard("BZERO", wide ? "0" : "32768");
    bytes += valueCard("BSCALE", "1");
    // A trailing piece shorter than a card is never read.
    for (std::size_t at = 0; at + kFitsCard <= header.size(); at += kFitsCard) {
        const std::string c = card(header.substr(at, kFitsCard));
        const std::string_view keyword = std::string_view(c).substr(0, 8);
        if (platform::trim(keyword) == "END") break;
        if (replacedKeyword(keyword) || namesOtherLayout(c)) continue;
        // Only printable ASCII belongs in a header.
        if (std::any_of(c.begin(), c.end(), [](char ch) { return ch < 32 || ch > 126; })) continue;
        bytes += c;
    }
    bytes += card("END");
    pad(bytes, ' ');
    bytes.reserve(bytes.size() + static_cast<std::size_t>(naxis1) * naxis2 * (wide ? 4 : 2) + kFitsBlock);
    // File row 1 is the picture's bottom row.
    for (int y = naxis2 - 1; y >= 0; --y) {
        for (int x = 0; x < naxis1; ++x) {
            // Negative values become 0, so a 16-bit sample carries no sign bits.
            const std::int32_t value = std::max<std::int32_t>(row(y)[x], 0);
            const std::uint32_t word =
                wide ? static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value ^ 0x8000);
            // Most significant byte first; for 16 bits only the low two bytes of word are written.
            for (int shift = wide ? 24 : 8; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<char>(word >> shift & 0xFF));
        }
    }
    // The data are padded with zero bytes, while the header was padded with spaces.
    pad(bytes, '\0');
    return bytes;
}

} // namespace brelmo
