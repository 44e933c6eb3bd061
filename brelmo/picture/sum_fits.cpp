#include "brelmo/picture/sum_fits.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "brelmo/picture/fits_reader.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {
namespace {

std::string card(std::string_view text) {
    std::string c(text.substr(0, kFitsCard));
    c.resize(kFitsCard, ' ');
    return c;
}

std::string valueCard(const char* keyword, const std::string& value) {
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
    return FitsLayoutFor(16, RecogniseCamera(single).type) != FitsLayout::Flipped;
}

void pad(std::string& bytes, char with) {
    const std::size_t rest = bytes.size() % kFitsBlock;
    if (rest) bytes.append(kFitsBlock - rest, with);
}

} // namespace

std::string FormatSumFits(std::string_view header, const std::int32_t* plane, int stride, int naxis1, int naxis2) {
    std::string bytes;
    bytes += valueCard("SIMPLE", "T");
    bytes += valueCard("BITPIX", "16");
    bytes += valueCard("NAXIS", "2");
    bytes += valueCard("NAXIS1", std::to_string(naxis1));
    bytes += valueCard("NAXIS2", std::to_string(naxis2));
    bytes += valueCard("BZERO", "32768");
    bytes += valueCard("BSCALE", "1");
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
    bytes.reserve(bytes.size() + static_cast<std::size_t>(naxis1) * naxis2 * 2 + kFitsBlock);
    for (int row = naxis2; row >= 1; --row) {
        const std::int32_t* values = plane + static_cast<std::ptrdiff_t>(row) * stride;
        for (int column = 0; column < naxis1; ++column) {
            const int stored = std::clamp<std::int32_t>(values[column], 0, 65535) - 32768;
            const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(stored));
            bytes.push_back(static_cast<char>(word >> 8));
            bytes.push_back(static_cast<char>(word & 0xFF));
        }
    }
    pad(bytes, '\0');
    return bytes;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
    const std::string temporary = path + ".tmp";
    std::error_code error;
    if (!platform::writeWholeFile(temporary, bytes)) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

} // namespace brelmo
