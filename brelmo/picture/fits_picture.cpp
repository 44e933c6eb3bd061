// The FITS reader into the picture model: header, camera, time and description into the description members,
// the data into the planes, and the values every later step reads (mean, display gain and offset, active area).

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "brelmo/picture/fits_reader.h"
#include "brelmo/picture/picture_reading.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;

namespace {

struct FileCloser {
    std::FILE* file;
    ~FileCloser() { std::fclose(file); }
};

// A header number as an int; nullopt when it is absent or out of the int range.
std::optional<int> headerInt(const FitsHeader& header, std::string_view keyword) {
    const std::optional<double> value = header.number(keyword);
    if (!value || *value < -2147483648.0 || *value > 2147483647.0) return std::nullopt;
    return static_cast<int>(*value);
}

// The cells the decoding fills: rows 1 .. NAXIS2 when flipped, 0 .. NAXIS2 - 1 when not; the colour cells of
// the h1 x h2 picture in columns 2 .. h1 + 1 of rows 1 .. h2.
PlaneArea decodedArea(const FitsDecoding& d) {
    switch (d.layout) {
        case FitsLayout::Straight: return {0, 0, d.naxis1, d.naxis2};
        case FitsLayout::Colour: return {2, 1, d.naxis1 / 2, d.naxis2 / 2};
        case FitsLayout::Flipped: break;
    }
    return {0, 1, d.naxis1, d.naxis2};
}

// Pixels of the decoded area that hold a sample limited to kMaxSampleValue: a grey picture's plane 0 at that value;
// a colour cell with a channel at it (plane 0 of a colour cell is the sum of three channels and reaches the value
// unlimited when the cell is saturated in all three).
long long limitedSamples(const PictureModel& m, const FitsDecoding& d) {
    const PlaneArea area = decodedArea(d);
    const bool colour = d.layout == FitsLayout::Colour;
    const int top = std::min(area.top + area.height, kPlaneRows),
              right = std::min(area.left + area.width, kPlaneColumns);
    long long limited = 0;
    for (int y = std::max(area.top, 0); y < top; ++y)
        for (int x = std::max(area.left, 0); x < right; ++x) {
            const std::int64_t all = m.m_anPix[y][x], red = m.m_anPixR[y][x], green = m.m_anPixG[y][x];
            if (colour ? red >= kMaxSampleValue || green >= kMaxSampleValue || all - red - green >= kMaxSampleValue
                       : all >= kMaxSampleValue)
                ++limited;
        }
    return limited;
}

} // namespace

PictureRead ReadFitsPicture(PictureModel& m, const std::string& path, platform::Host& host, std::uint8_t* rowBuffer,
                            bool showHeader) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        host.messageBox("FIT-File existiert nicht", m.m_szFileName);
        return {-1};
    }
    FileCloser closer{file};
    return ReadFitsPicture(m, file, host, rowBuffer, showHeader);
}

PictureRead ReadFitsPicture(PictureModel& m, std::FILE* file, platform::Host& host, std::uint8_t* rowBuffer,
                            bool showHeader) {
    FitsHeader header;
    if (ReadFitsHeader(file, header) != FitsHeaderStatus::Ok) {
        host.messageBox("FIT-Header ohne END-Karte: keine FIT-Datei oder Datei beschädigt", "Abbruch:");
        return {-5};
    }
    // The picture shown keeps its own description until this file is known to be readable: a refused file
    // must not lend it its time, camera or cards.
    const FitsCamera camera = RecogniseCamera(header);

    if (header.contains("Compressed")) {
        host.messageBox("Compressed Files werden nicht verarbeitet", "ABBRUCH");
        return {-12};
    }

    const FitsTime time = ReadFitsTime(header);
    for (const auto& [text, caption] : time.warnings) host.messageBox(text, caption);
    if (time.failed) {
        host.messageBox(time.failedText, "Fehler im Header (Zeit)");
        return {-8};
    }
    const FitsDescription description = ReadFitsDescription(header, camera);

    // The first 30 cards, 78 characters each, for the header message.
    std::string headerText;
    for (int i = 0; i < 30 && (i + 1) * kFitsCard <= static_cast<int>(header.text.size()); ++i) {
        if (i) headerText += '\n';
        headerText.append(header.text, static_cast<std::size_t>(i) * kFitsCard, 78);
    }

    // Sizes and sample kind; a picture the planes cannot hold is refused before anything is decoded.
    const std::optional<int> naxis = headerInt(header, "NAXIS");
    const int bitpix = headerInt(header, "BITPIX").value_or(0);
    const int naxis1 = headerInt(header, "NAXIS1").value_or(0);
    const int naxis2 = headerInt(header, "NAXIS2").value_or(0);
    if (naxis.value_or(0) != 2) {
        host.messageBox(platform::format("Das ist kein zweidimensionales FIT-Bild (NAXIS=%i)", naxis.value_or(0)),
                        "Abbruch:");
        return {-4};
    }
    if (!PictureSizeFits(naxis1, naxis2)) {
        host.messageBox(PictureTooLargeText(naxis1, naxis2), kPictureTooLargeCaption);
        return {-4};
    }
    if (bitpix != 16 && bitpix != 32 && bitpix != -32) {
        host.messageBox("Das ist kein FIT mit 16 oder 32 Bit per Pixel", "Abbruch:");
        return {-3};
    }

    FitsDecoding decoding;
    decoding.bitpix = bitpix;
    decoding.naxis1 = naxis1;
    decoding.naxis2 = naxis2;
    decoding.bzero = header.number("BZERO").value_or(0.0);
    decoding.bscale = header.number("BSCALE").value_or(1.0);
    decoding.layout = FitsLayoutFor(bitpix, camera.type);
    const bool colourCells = decoding.layout == FitsLayout::Colour;

    // A file shorter than its header says is refused: the planes keep the previous picture.
    const long long dataBytes = static_cast<long long>(naxis1) * naxis2 * (bitpix == 16 ? 2 : 4);
    const long long fileBytes = fseeko(file, 0, SEEK_END) == 0 ? static_cast<long long>(ftello(file)) : -1;
    if (fileBytes < header.dataStart + dataBytes) {
        host.messageBox("FIT-Datei ist kürzer als ihr Header angibt", "Abbruch:");
        return {-5};
    }

    // The file can be read: its description becomes the picture's.
    std::memset(m.m_acFitsHeader, ' ', sizeof m.m_acFitsHeader);
    std::memcpy(m.m_acFitsHeader, header.text.data(),
                std::min<std::size_t>(header.text.size(), sizeof m.m_acFitsHeader));
    for (int i = 0; i < 30; ++i) m.m_acFitsHeader[i * kFitsCard + 78] = ' ';
    m.m_nCameraType = camera.type;
    copyText(m.m_szCamera, sizeof m.m_szCamera, camera.name);
    m.m_bColour = camera.colour ? 1 : 0;
    if (camera.zoomTwo) m.m_fZoom = 2.0f;
    copyText(m.m_szPictureDate, sizeof m.m_szPictureDate, time.date);
    copyText(m.m_szTimeKind, sizeof m.m_szTimeKind, time.kind);
    if (m.m_szCamera[0] == '\0') {
        const std::string instrument = header.textValue("INSTRUME");
        copyText(m.m_szCamera, sizeof m.m_szCamera,
                 (header.has("INSTRUME") ? instrument : std::string("NoCam")) + "_" + m.m_szTimeKind);
    }
    copyText(m.m_szHeaderText1, sizeof m.m_szHeaderText1, description.telescope);
    copyText(m.m_szCcdTemp, sizeof m.m_szCcdTemp, description.temperature);
    copyText(m.m_szColourPattern, sizeof m.m_szColourPattern, description.filter);
    copyText(m.m_szExposure, sizeof m.m_szExposure, description.exposure);

    struct stat info {};
    m.m_fileStatus = {fstat(fileno(file), &info) == 0 ? static_cast<std::int64_t>(info.st_mtime) : 0, fileBytes};
    m.m_strFileDate = LocalTimeText(m.m_fileStatus.mtime, "%d.%m.%Y  %H:%M:%S");
    const int height = FitsDecodedHeight(decoding);
    const int width = FitsDecodedWidth(decoding);

    const FitsPlanes planes{&m.m_anPix[0][0], &m.m_anPixR[0][0], &m.m_anPixG[0][0], kPlaneColumns, kPlaneRows};
    if (std::fseek(file, header.dataStart, SEEK_SET) != 0 || !DecodeFitsData(file, decoding, planes, rowBuffer)) {
        host.messageBox("FIT-Datei ist kürzer als ihr Header angibt", "Abbruch:");
        return {-5, height};
    }

    m.m_nBitpix = bitpix;
    m.m_nBitsPerPixel = bitpix;
    m.m_nNaxis1 = colourCells ? naxis1 / 2 : naxis1;
    m.m_nNaxis2 = colourCells ? naxis2 / 2 : naxis2;
    // This camera's width is given one column more; its rows stay as the file has them.
    if (m.m_nCameraType == 13 && naxis1 % 2 == 0) m.m_nNaxis1 = naxis1 + 1;

    // The fixed active area is this camera's own: every other picture is measured over its whole area.
    m.m_bAreaIsPicture = 1;
    if (decoding.layout == FitsLayout::Straight && bitpix == 16) {
        m.m_bAreaIsPicture = 0;
        m.m_rcArea[0] = 50;
        m.m_rcArea[1] = naxis1 - 100;
        m.m_rcArea[2] = naxis2 - 30;
        m.m_rcArea[3] = 50;
    }

    m.m_nMeanValue = FitsMeanValue(&m.m_anPix[0][0], kPlaneColumns, colourCells ? naxis1 / 2 : naxis1,
                                   colourCells ? naxis2 / 2 : naxis2);
    m.m_bColourRedraw = 1;
    m.m_nWidth = width;
    m.m_nHeight = height;
    m.m_sizePicture = {m.m_nWidth, m.m_nHeight};
    m.m_dataArea = decodedArea(decoding);

    m.m_fContrast = m.m_nMeanValue <= 10000 ? 0.2f : 0.1f;
    m.m_nBrightness = static_cast<int>(30 - m.m_nMeanValue * m.m_fContrast / 3);

    if (m.m_bInfoMode || showHeader) host.messageBox(headerText, m.m_strFileDate);
    if (m.m_bAreaIsPicture == 1) {
        m.m_rcArea[0] = 0;
        m.m_rcArea[1] = m.m_nWidth;
        m.m_rcArea[2] = m.m_nHeight;
        m.m_rcArea[3] = 0;
    }
    return {0, height, limitedSamples(m, decoding)};
}

} // namespace brelmo
