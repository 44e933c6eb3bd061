#include "brelmo/picture/fits_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/side_by_side.h"
#include "platform/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brelmo {

// ---- header ----

std::optional<std::string_view> FitsHeader::card(std::string_view keyword) const {
    for (std::size_t at = 0; at + kFitsCard <= text.size(); at += kFitsCard) {
        std::string_view c(text.data() + at, kFitsCard);
        std::string_view name = c.substr(0, 8);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name == keyword) return c;
    }
    return std::nullopt;
}

std::string FitsHeader::word(std::string_view keyword) const {
    const auto c = card(keyword);
    if (!c || c->substr(8, 2) != "= ") return {};
    std::string_view value = c->substr(10);
    std::string result;
    if (!platform::scanToken(value, result)) return {};
    return result;
}

std::string FitsHeader::textValue(std::string_view keyword) const {
    const auto c = card(keyword);
    if (!c || c->substr(8, 2) != "= ") return {};
    std::string_view value = c->substr(10);
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    value.remove_prefix(first);
    if (value.front() == '\'') {
        const std::size_t close = value.find('\'', 1);
        std::string inner(value.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return platform::trim(inner);
    }
    return platform::trim(value.substr(0, value.find('/')));
}

std::optional<double> FitsHeader::number(std::string_view keyword) const {
    std::string value = word(keyword);
    std::string_view in = value;
    double result = 0;
    if (!platform::scanDouble(in, result) || !std::isfinite(result)) return std::nullopt;
    return result;
}

FitsHeaderStatus ParseFitsHeader(std::string_view bytes, FitsHeader& header) {
    header = {};
    for (int block = 0; block < kFitsMaxHeaderBlocks; ++block) {
        const std::size_t start = static_cast<std::size_t>(block) * kFitsBlock;
        if (bytes.size() < start + kFitsBlock) return FitsHeaderStatus::Short;
        for (std::size_t at = start; at < start + kFitsBlock; at += kFitsCard) {
            std::string_view c = bytes.substr(at, kFitsCard);
            header.text.append(c);
            if (c.substr(0, 8) == "END     ") {
                header.dataStart = static_cast<long>(start + kFitsBlock);
                return FitsHeaderStatus::Ok;
            }
        }
    }
    return FitsHeaderStatus::NoEnd;
}

FitsHeaderStatus ReadFitsHeader(std::FILE* file, FitsHeader& header) {
    std::string bytes;
    char block[kFitsBlock];
    for (int i = 0; i < kFitsMaxHeaderBlocks; ++i) {
        if (std::fread(block, 1, kFitsBlock, file) != static_cast<std::size_t>(kFitsBlock)) break;
        bytes.append(block, kFitsBlock);
        // Stop at the block that holds the END card.
        bool end = false;
        for (int at = 0; at < kFitsBlock && !end; at += kFitsCard) end = std::memcmp(block + at, "END     ", 8) == 0;
        if (end) break;
    }
    return ParseFitsHeader(bytes, header);
}

// ---- camera ----

FitsCamera RecogniseCamera(const FitsHeader& h) {
    FitsCamera cam;
    auto set = [&cam](int type, const char* name, int colour) {
        cam.type = type;
        cam.name = name;
        if (colour >= 0) cam.colour = colour == 1;
    };
    // An ASCOM camera is a QHY8 that names itself differently.
    const bool qhy8 = h.contains("QHY8") || h.contains("ASCOM Camera");
    if (h.contains("ART-")) set(1, "Artemis4021_UT", 0);
    if (qhy8) set(2, "QHY8_LT", 1), cam.filter = "TRTGTB";
    if (h.contains("QHY8L") && h.contains("DATE ")) set(21, "QHY8L_EZCAP_LT", 1), cam.filter = "TRTGTB";
    if (h.contains("QHY8L") && h.contains("DATE-LOC")) set(2, "QHY8L_AA5_LT", 1), cam.filter = "TRTGTB";
    if (h.contains("ST-7")) set(3, "ST-7_UT", 0);
    if (h.contains("ST-8")) set(13, "ST-8_UT", 0);
    if (h.contains("Pro-DSI1")) set(4, "Pro-DSI1_UT", 0);
    if (h.contains("ST7E")) set(5, "ST7E_UT", 0);
    if (h.contains("Canon") && h.contains("Fitswork")) {
        set(6, "Canon_Fitswork_UT", 1);
        cam.filter = "TRTGTB";
        cam.temperature = "ungekühlt";
    }
    if (h.contains("Canon") && h.contains("ArgusPro")) {
        set(7, "Canon_ArgusPro", 1);
        cam.filter = "TRTGTB";
        cam.temperature = "ungekühlt";
    }
    if (h.contains("EOS 300D")) set(8, "EOS300D_Fitswork_LT", 1), cam.filter = "TRTGTB";
    if (h.contains("G2-1600")) set(11, "G2-1600_UT", 0);
    if (h.contains("QHY9")) set(12, "QHY9_EZCAP_LT", -1), cam.zoomTwo = true;
    if (h.contains("PTF/MOSA")) set(14, "PTF/MOSAIC", 0);
    if (h.contains("Seestar S50")) set(30, "Seestar_S69", 1);
    return cam;
}

// ---- time ----

namespace {

// A time value as hh:mm:ss[.s]: quotes and blanks dropped, and decimal hours (some cameras write UT as a number)
// turned into hours, minutes and seconds.
std::string timeOfDay(std::string time) {
    time.erase(std::remove(time.begin(), time.end(), '\''), time.end());
    time = platform::trim(time);
    std::string_view in = time;
    double hours = 0;
    if (time.find(':') == std::string::npos && platform::scanDouble(in, hours) && in.empty() && hours >= 0 &&
        hours < 24) {
        const long seconds = std::lround(hours * 3600);
        return platform::format("%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return time;
}

// Replaces the closing quote of a quoted date by 'T' and appends the time of day and a closing quote.
bool joinDateAndTime(std::string& date, const std::string& time) {
    const std::size_t close = date.size() > 1 ? date.find('\'', 1) : std::string::npos;
    if (close == std::string::npos) return false;
    date.resize(close);
    date += 'T' + timeOfDay(time) + '\'';
    return true;
}

} // namespace

FitsTime ReadFitsTime(const FitsHeader& h) {
    FitsTime t;
    if (h.has("DATE-LOC")) {
        t.date = h.word("DATE-LOC");
        t.kind = "LT";
        if (t.date.find('T') == std::string::npos) t.warnings.push_back({"DATE-LOC= ist ohne Zeitangabe", "ABBRUCH"});
        return t;
    }
    if (h.has("DATE-BEG")) {
        t.date = h.word("DATE-BEG");
        t.kind = "UT_BEGIN";
        if (t.date.find('T') == std::string::npos) t.warnings.push_back({"DATE-BEG= ist ohne Zeitangabe", "ABBRUCH"});
        return t;
    }
    const std::string dateObs = h.word("DATE-OBS");
    if (h.has("DATE-OBS") && dateObs.find('T') != std::string::npos) {
        t.date = dateObs;
        t.kind = "UT";
        return t;
    }
    // A date alone in DATE-OBS, its time in TIME-OBS or UT.
    if (h.has("DATE-OBS") && (h.has("TIME-OBS") || h.has("UT"))) {
        t.date = dateObs;
        t.kind = "UT";
        if (!joinDateAndTime(t.date, h.textValue(h.has("TIME-OBS") ? "TIME-OBS" : "UT"))) {
            t.failed = true;
            t.failedText = dateObs;
        }
        return t;
    }
    if (h.has("DATE") && h.has("TIME")) {
        std::string date = h.word("DATE");
        if (date.find('.') != std::string::npos) {
            // Day, month and year with points, such as '01.03.2024'.
            std::string fields = date.substr(date.empty() || date.front() != '\'' ? 0 : 1);
            std::replace(fields.begin(), fields.end(), '.', ' ');
            std::string_view in = fields;
            int day = 0, month = 0, year = 0;
            // Fields that are missing stay 0.
            (void)(platform::scanInt(in, day) && platform::scanInt(in, month) && platform::scanInt(in, year));
            date = platform::format("'%04i-%02i-%02i'", std::clamp(year, 0, 9999), std::clamp(month, 0, 99),
                                    std::clamp(day, 0, 99));
        }
        t.kind = "LT";
        t.date = date;
        if (!joinDateAndTime(t.date, h.textValue("TIME"))) {
            t.failed = true;
            t.failedText = date;
        }
        return t;
    }
    if (h.contains("COMMENT Date =") && h.contains("COMMENT Time ="))
        t.warnings.push_back({"ERROR  Kamera ist wahrscheinlich eine ST-7, compressed File  ", "FEHLER"});
    t.warnings.push_back({"Fehler mit Zeit im Header", "Warnung"});
    return t;
}

// ---- description ----

namespace {

std::string withoutQuotes(std::string text) {
    std::replace(text.begin(), text.end(), '\'', ' ');
    return text;
}

// A number's text rewritten with one decimal; a text that is no number stays as it is.
std::string oneDecimal(const std::string& text, double divisor = 1) {
    const std::string plain = withoutQuotes(text);
    std::string_view in = plain;
    double value = 0;
    if (!platform::scanDouble(in, value) || !std::isfinite(value)) return text;
    return platform::format("%4.1f", value / divisor);
}

// The rest of the card after the first `word` of the header; empty when there is none or the word runs over the
// end of its card.
std::string_view RestOfCardAfter(const std::string& text, std::string_view word) {
    const std::size_t at = text.find(word);
    if (at == std::string::npos) return {};
    const std::size_t cardEnd = std::min((at / kFitsCard + 1) * kFitsCard, text.size());
    if (at + word.size() > cardEnd) return {};
    return std::string_view(text).substr(at + word.size(), cardEnd - at - word.size());
}

} // namespace

FitsDescription ReadFitsDescription(const FitsHeader& h, const FitsCamera& camera) {
    FitsDescription d;
    d.filter = camera.filter;
    d.temperature = camera.temperature;

    d.telescope = h.word("TELESCOP");
    if (camera.type == 1) {
        // This camera writes telescope, temperature and filter as three words of the telescope card.
        const auto c = h.card("TELESCOP");
        std::string_view value = c && c->substr(8, 2) == "= " ? c->substr(10) : std::string_view{};
        std::string words[3];
        for (std::string& w : words) platform::scanToken(value, w);
        d.telescope = words[0];
        if (!words[1].empty()) d.temperature = words[1];
        if (!words[2].empty()) d.filter = words[2];
    }
    if (d.telescope.empty()) d.telescope = "ka";

    // The third word after "Temperature" within its card, its first character dropped.
    if (std::string_view rest = RestOfCardAfter(h.text, "Temperature"); !rest.empty()) {
        std::string w;
        for (int i = 0; i < 3; ++i) {
            if (!platform::scanToken(rest, w)) {
                w.clear();
                break;
            }
        }
        if (!w.empty()) d.temperature = std::string(1, ' ').append(w, 1);
    }
    if (h.has("CCD-TEMP")) d.temperature = h.word("CCD-TEMP");
    d.temperature = d.temperature.empty() ? "ka" : oneDecimal(d.temperature);

    if (const std::string f = h.word("FILTER"); !f.empty()) d.filter = f;
    if (d.filter.empty()) d.filter = "ka";

    if (camera.type == 21 && h.has("EXPOSURE"))
        d.exposure = oneDecimal(h.word("EXPOSURE"), 1000);
    else if (h.has("EXPOSURE"))
        d.exposure = oneDecimal(h.word("EXPOSURE"));
    else if (h.has("EXPTIME"))
        d.exposure = oneDecimal(h.word("EXPTIME"));
    if (d.exposure.empty()) d.exposure = "ka";

    d.telescope = withoutQuotes(d.telescope);
    d.temperature = withoutQuotes(d.temperature);
    d.filter = withoutQuotes(d.filter);
    d.exposure = withoutQuotes(d.exposure);
    return d;
}

// ---- data ----

FitsLayout FitsLayoutFor(int bitpix, int cameraType) {
    if (bitpix == -32) return FitsLayout::Straight;
    if (bitpix != 16) return FitsLayout::Flipped;
    switch (cameraType) {
        case 12: return FitsLayout::Straight;
        case 2:
        case 21:
        case 30:
        case 6:
        case 8: return FitsLayout::Colour;
        default: return FitsLayout::Flipped;
    }
}

namespace {

bool isColour(FitsLayout layout) { return layout == FitsLayout::Colour; }

int roundUpEven(int n) { return n + (n & 1); }

// One sample as a value of 0..kMaxSampleValue.
struct SampleDecoder {
    int bitpix;
    double bzero;
    double bscale;
    bool offsetOnly; // BSCALE 1 and BZERO 32768: the top bit flipped

    std::int32_t operator()(const std::uint8_t* p) const {
        double value;
        if (bitpix == 16) {
            const std::uint16_t raw = static_cast<std::uint16_t>(p[0] << 8 | p[1]);
            if (offsetOnly) return raw ^ 0x8000;
            value = static_cast<std::int16_t>(raw);
        } else {
            const std::uint32_t raw = static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
                                      static_cast<std::uint32_t>(p[2]) << 8 | p[3];
            if (bitpix == 32) {
                value = static_cast<std::int32_t>(raw);
            } else {
                float f;
                std::memcpy(&f, &raw, 4);
                if (!std::isfinite(f)) return f > 0 ? kMaxSampleValue : 0;
                value = f;
            }
        }
        const double physical = bzero + bscale * value;
        if (!(physical > 0)) return 0;
        if (physical >= kMaxSampleValue) return kMaxSampleValue;
        return static_cast<std::int32_t>(physical);
    }
};

} // namespace

namespace {

// The usual 16-bit samples with BZERO 32768: the top bit flipped; planes 1 and 2 get a third.
inline void decodeOffsetSamples(const std::uint8_t* p, int from, int to, std::int32_t* pix, std::int32_t* red,
                                std::int32_t* green) {
    for (int x = from; x < to; ++x) {
        const std::uint32_t v = ((static_cast<std::uint32_t>(p[2 * x]) << 8) | p[2 * x + 1]) ^ 0x8000u;
        // v / 3, exact below 2^17.
        const std::uint32_t third = (v * 43691u) >> 17;
        pix[x] = static_cast<std::int32_t>(v);
        red[x] = static_cast<std::int32_t>(third);
        green[x] = static_cast<std::int32_t>(third);
    }
}

// One file row into one plane row: plane 0 the value, planes 1 and 2 a third of it. The three planes are far
// larger than the caches, so the usual 16-bit rows are written with streaming stores, eight samples at a time,
// once the planes' addresses are aligned (all three planes and all rows share one alignment).
void decodeRow(const std::uint8_t* p, int samples, const SampleDecoder& sample, std::int32_t* pix, std::int32_t* red,
               std::int32_t* green) {
    if (sample.offsetOnly) {
        int x = 0;
#if defined(__SSE2__)
        const bool sameAlignment =
            (reinterpret_cast<std::uintptr_t>(pix) - reinterpret_cast<std::uintptr_t>(red)) % 16 == 0 &&
            (reinterpret_cast<std::uintptr_t>(pix) - reinterpret_cast<std::uintptr_t>(green)) % 16 == 0;
        if (sameAlignment && reinterpret_cast<std::uintptr_t>(pix) % 4 == 0) {
            const int lead =
                std::min(samples, static_cast<int>((16 - reinterpret_cast<std::uintptr_t>(pix) % 16) % 16 / 4));
            decodeOffsetSamples(p, 0, lead, pix, red, green);
            x = lead;
            const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
            const __m128i thirdFactor = _mm_set1_epi16(static_cast<short>(43691));
            const __m128i zero = _mm_setzero_si128();
            for (; x + 8 <= samples; x += 8) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * x));
                v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)); // big-endian
                v = _mm_xor_si128(v, flip);
                const __m128i third = _mm_srli_epi16(_mm_mulhi_epu16(v, thirdFactor), 1);
                const __m128i vLow = _mm_unpacklo_epi16(v, zero), vHigh = _mm_unpackhi_epi16(v, zero);
                const __m128i tLow = _mm_unpacklo_epi16(third, zero), tHigh = _mm_unpackhi_epi16(third, zero);
                _mm_stream_si128(reinterpret_cast<__m128i*>(pix + x), vLow);
                _mm_stream_si128(reinterpret_cast<__m128i*>(pix + x + 4), vHigh);
                _mm_stream_si128(reinterpret_cast<__m128i*>(red + x), tLow);
                _mm_stream_si128(reinterpret_cast<__m128i*>(red + x + 4), tHigh);
                _mm_stream_si128(reinterpret_cast<__m128i*>(green + x), tLow);
                _mm_stream_si128(reinterpret_cast<__m128i*>(green + x + 4), tHigh);
            }
            _mm_sfence();
        }
#endif
        decodeOffsetSamples(p, x, samples, pix, red, green);
        return;
    }
    const int bytesPerSample = sample.bitpix == 16 ? 2 : 4;
    for (int x = 0; x < samples; ++x, p += bytesPerSample) {
        const std::int32_t v = sample(p);
        pix[x] = v;
        red[x] = green[x] = v / 3;
    }
}

// Reads exactly `bytes` at `offset` of the file; false when it ends before.
bool readAt(int fd, std::uint8_t* into, std::size_t bytes, off_t offset) {
    while (bytes > 0) {
        const ssize_t got = pread(fd, into, bytes, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        bytes -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// Bands of rows for a grey picture: one below about a million samples, else up to four.
int automaticBands(const FitsDecoding& d) {
    return platform::partsFor(static_cast<long long>(d.naxis1) * d.naxis2, 1 << 20, 4);
}

} // namespace

int FitsDecodedWidth(const FitsDecoding& d) {
    return std::min(roundUpEven(isColour(d.layout) ? d.naxis1 / 2 : d.naxis1), 5000);
}

int FitsDecodedHeight(const FitsDecoding& d) { return (isColour(d.layout) ? d.naxis2 / 2 : d.naxis2) + 1; }

bool DecodeFitsData(std::FILE* file, const FitsDecoding& d, const FitsPlanes& planes, std::uint8_t* rowBuffer,
                    int bands) {
    const int bytesPerSample = d.bitpix == 16 ? 2 : 4;
    const std::size_t rowBytes = static_cast<std::size_t>(d.naxis1) * bytesPerSample;
    const SampleDecoder sample{d.bitpix, d.bzero, d.bscale, d.bitpix == 16 && d.bzero == 32768 && d.bscale == 1};
    const int width = std::max(FitsDecodedWidth(d), 0);
    const int height = std::min(FitsDecodedHeight(d), planes.rows);
    auto row = [&](std::int32_t* plane, int y) { return plane + static_cast<std::ptrdiff_t>(y) * planes.stride; };
    auto clearCells = [&](int y, int from, int to) {
        for (std::int32_t* plane : {planes.pix, planes.red, planes.green})
            std::fill(row(plane, y) + from, row(plane, y) + std::max(from, to), 0);
    };

    if (!isColour(d.layout)) {
        const bool flipped = d.layout == FitsLayout::Flipped;
        clearCells(flipped ? 0 : height - 1, 0, width);
        // File rows r0 .. r1-1, read `rows` at a time into buffer by read(buffer, first row, rows).
        auto decodeRows = [&](int r0, int r1, std::uint8_t* buffer, int rowsPerRead, auto read) {
            for (int r = r0; r < r1;) {
                const int count = std::min(rowsPerRead, r1 - r);
                if (!read(buffer, r, count)) return false;
                for (int i = 0; i < count; ++i, ++r) {
                    const int y = flipped ? d.naxis2 - r : r;
                    decodeRow(buffer + rowBytes * i, d.naxis1, sample, row(planes.pix, y), row(planes.red, y),
                              row(planes.green, y));
                    clearCells(y, d.naxis1, width);
                }
            }
            return true;
        };
        const int rowsInBuffer =
            std::max(1, static_cast<int>(kFitsRowBufferBytes / std::max<std::size_t>(rowBytes, 1)));
        const int count = std::clamp(bands > 0 ? bands : automaticBands(d), 1, std::max(1, rowsInBuffer));
        const int fd = count > 1 ? fileno(file) : -1;
        const off_t start = fd >= 0 ? ftello(file) : -1;
        const off_t total = static_cast<off_t>(rowBytes) * d.naxis2;
        struct stat info {};
        if (start < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size - start < total) {
            // One pass in file order; a file that ends early leaves the rows before its end decoded.
            return decodeRows(0, d.naxis2, rowBuffer, rowsInBuffer, [&](std::uint8_t* buffer, int, int rows) {
                return std::fread(buffer, 1, rowBytes * rows, file) == rowBytes * rows;
            });
        }
        // A large picture in bands of rows on several threads, each with its share of the row buffer: the
        // decoding and the first touches of the planes' pages run side by side. Every row is written once, by
        // the band that holds it, exactly as the one pass writes it.
        const int rowsPerRead = rowsInBuffer / count;
        std::vector<char> done(static_cast<std::size_t>(count), 0);
        auto band = [&](int b) {
            std::uint8_t* buffer = rowBuffer + static_cast<std::size_t>(b) * rowsPerRead * rowBytes;
            done[static_cast<std::size_t>(b)] =
                decodeRows(static_cast<int>(static_cast<long long>(d.naxis2) * b / count),
                           static_cast<int>(static_cast<long long>(d.naxis2) * (b + 1) / count), buffer, rowsPerRead,
                           [&](std::uint8_t* into, int first, int rows) {
                               return readAt(fd, into, rowBytes * rows, start + static_cast<off_t>(rowBytes) * first);
                           });
        };
        platform::runSideBySide(count, band);
        // The file is left where the one pass leaves it: behind the data.
        return fseeko(file, start + total, SEEK_SET) == 0 &&
               std::all_of(done.begin(), done.end(), [](char ok) { return ok != 0; });
    }

    // 2 x 2 colour cells: red top left, green top right and bottom left, blue bottom right.
    const int h1 = d.naxis1 / 2;
    const int h2 = d.naxis2 / 2;
    clearCells(0, 0, width);
    for (int pair = 0; pair < h2; ++pair) {
        if (std::fread(rowBuffer, 1, 2 * rowBytes, file) != 2 * rowBytes) return false;
        const std::uint8_t* a = rowBuffer;
        const std::uint8_t* b = rowBuffer + rowBytes;
        const int y = h2 - pair;
        std::int32_t* pix = row(planes.pix, y);
        std::int32_t* red = row(planes.red, y);
        std::int32_t* green = row(planes.green, y);
        clearCells(y, 0, std::min(2, width));
        for (int k = 0; k < h1; ++k) {
            const std::int32_t r = sample(a + (2 * k) * bytesPerSample);
            const std::int32_t g =
                (sample(a + (2 * k + 1) * bytesPerSample) + sample(b + (2 * k) * bytesPerSample)) / 2;
            const std::int32_t bl = sample(b + (2 * k + 1) * bytesPerSample);
            const int x = h1 + 1 - k;
            red[x] = r;
            green[x] = g;
            pix[x] = r + g + bl;
        }
    }
    return true;
}

int FitsMeanValue(const std::int32_t* pix, int stride, int naxis1, int naxis2) {
    // Summed in 64-bit integers: exact, so the same as a sum in doubles for every picture the planes hold
    // (below 2^22 samples), without waiting for each floating-point addition.
    std::int64_t sum = 0;
    long count = 0;
    for (int y = naxis2 / 4; y < 3 * naxis2 / 4; y += 3) {
        const std::int32_t* line = pix + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = naxis1 / 4; x < 3 * naxis1 / 4; x += 3, ++count) sum += line[x];
    }
    return count ? static_cast<int>(static_cast<double>(sum) / static_cast<double>(count)) : 0;
}

} // namespace brelmo
