#pragma once

// A small FITS writer for tests and benchmarks: one picture of 16-bit, 32-bit or floating-point samples with
// the mandatory cards, optional BZERO and BSCALE, and any further cards, padded to whole 2880-byte blocks.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct FitsPicture {
    int bitpix = 16;
    int naxis = 2;
    int width = 0;  // NAXIS1
    int height = 0; // NAXIS2
    std::optional<double> bzero = 32768.0;
    std::optional<double> bscale;
    // Physical values (after BZERO and BSCALE), file row 1 first; missing values are 0.
    std::vector<double> pixels;
    // Further cards, written before END: whole 80-column texts ("DATE-OBS= '2024-03-01'").
    std::vector<std::string> cards;
    // Data bytes left out at the end, for truncated files.
    std::size_t cutBytes = 0;
};

// One card: the text padded or cut to 80 columns.
inline std::string fitsCard(const std::string& text) {
    std::string card = text.substr(0, 80);
    card.resize(80, ' ');
    return card;
}

// "KEYWORD = value" with the keyword in columns 1-8 and the value from column 11.
inline std::string fitsValueCard(const std::string& keyword, const std::string& value) {
    std::string name = keyword;
    name.resize(8, ' ');
    return fitsCard(name + "= " + value);
}

inline std::string fitsString(const std::string& text) { return "'" + text + "'"; }

inline std::string fitsBytes(const FitsPicture& picture) {
    auto number = [](double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%20.10g", v);
        return std::string(text);
    };
    std::string header = fitsValueCard("SIMPLE", "                   T");
    header += fitsValueCard("BITPIX", number(picture.bitpix));
    header += fitsValueCard("NAXIS", number(picture.naxis));
    header += fitsValueCard("NAXIS1", number(picture.width));
    header += fitsValueCard("NAXIS2", number(picture.height));
    if (picture.bzero) header += fitsValueCard("BZERO", number(*picture.bzero));
    if (picture.bscale) header += fitsValueCard("BSCALE", number(*picture.bscale));
    for (const std::string& card : picture.cards) header += fitsCard(card);
    header += fitsCard("END");
    header.resize((header.size() + 2879) / 2880 * 2880, ' ');

    const double zero = picture.bzero.value_or(0.0);
    const double scale = picture.bscale.value_or(1.0);
    const std::size_t samples = static_cast<std::size_t>(std::max(picture.width, 0)) * std::max(picture.height, 0);
    const int bytes = picture.bitpix == 16 ? 2 : 4;
    std::string data(samples * bytes, '\0');
    for (std::size_t i = 0; i < samples && i < picture.pixels.size(); ++i) {
        const double raw = (picture.pixels[i] - zero) / scale;
        std::uint32_t bits;
        if (picture.bitpix == 16)
            bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(raw)));
        else if (picture.bitpix == 32)
            bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::llround(raw)));
        else {
            const float f = static_cast<float>(raw);
            std::memcpy(&bits, &f, 4);
        }
        for (int b = 0; b < bytes; ++b) data[i * bytes + b] = static_cast<char>(bits >> (8 * (bytes - 1 - b)));
    }
    data.resize((data.size() + 2879) / 2880 * 2880, '\0');
    std::string file = header + data;
    file.resize(file.size() - std::min(picture.cutBytes, file.size()));
    return file;
}

} // namespace testing_support
