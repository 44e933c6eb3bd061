// The FITS reader of the picture window: header, camera, time and description into the members, the data
// into the planes, then the steps every picture load ends with.

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "brelmo/picture/fits_reader.h"
#include "brelmo/workspace/brelmo_view.h"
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

} // namespace

int CBrelmoView::ReadFitsFile(int a, int b, int c, int d) {
    std::FILE* file = std::fopen(ResolvedFileName().c_str(), "rb");
    if (!file) {
        host().messageBox("FIT-File existiert nicht", m_szFileName);
        return -1;
    }
    FileCloser closer{file};

    FitsHeader header;
    if (ReadFitsHeader(file, header) != FitsHeaderStatus::Ok) {
        host().messageBox("FIT-Header ohne END-Karte: keine FIT-Datei oder Datei beschädigt", "Abbruch:");
        return -5;
    }
    std::memset(m_acFitsHeader, ' ', sizeof m_acFitsHeader);
    std::memcpy(m_acFitsHeader, header.text.data(), std::min<std::size_t>(header.text.size(), sizeof m_acFitsHeader));

    const FitsCamera camera = RecogniseCamera(header);
    m_nCameraType = camera.type;
    copyText(m_szCamera, sizeof m_szCamera, camera.name);
    m_szTimeKind[0] = '\0';
    m_bColour = camera.colour ? 1 : 0;
    if (camera.zoomTwo) m_fZoom = 2.0f;

    if (header.contains("Compressed")) {
        host().messageBox("Compressed Files werden nicht verarbeitet", "ABBRUCH");
        return -12;
    }

    const FitsTime time = ReadFitsTime(header);
    for (const auto& [text, caption] : time.warnings) host().messageBox(text, caption);
    if (time.failed) {
        host().messageBox(time.failedText, "Fehler im Header (Zeit)");
        return -8;
    }
    copyText(m_szPictureDate, sizeof m_szPictureDate, time.date);
    copyText(m_szTimeKind, sizeof m_szTimeKind, time.kind);

    if (m_szCamera[0] == '\0') {
        const std::string instrument = header.textValue("INSTRUME");
        copyText(m_szCamera, sizeof m_szCamera,
                 (header.has("INSTRUME") ? instrument : std::string("NoCam")) + "_" + m_szTimeKind);
    }

    const FitsDescription description = ReadFitsDescription(header, camera);
    copyText(m_szHeaderText1, sizeof m_szHeaderText1, description.telescope);
    copyText(m_szCcdTemp, sizeof m_szCcdTemp, description.temperature);
    copyText(m_szColourPattern, sizeof m_szColourPattern, description.filter);
    copyText(m_szExposure, sizeof m_szExposure, description.exposure);

    // The first 30 cards, 78 characters each, for the header message.
    std::string headerText;
    for (int i = 0; i < 30 && (i + 1) * kFitsCard <= static_cast<int>(header.text.size()); ++i) {
        if (i) headerText += '\n';
        headerText.append(header.text, static_cast<std::size_t>(i) * kFitsCard, 78);
    }
    for (int i = 0; i < 30; ++i) m_acFitsHeader[i * kFitsCard + 78] = ' ';

    // Sizes and sample kind; a picture the planes cannot hold is refused before anything is decoded.
    const std::optional<int> naxis = headerInt(header, "NAXIS");
    const int bitpix = headerInt(header, "BITPIX").value_or(0);
    const int naxis1 = headerInt(header, "NAXIS1").value_or(0);
    const int naxis2 = headerInt(header, "NAXIS2").value_or(0);
    if (naxis.value_or(0) != 2) {
        host().messageBox(platform::format("Das ist kein zweidimensionales FIT-Bild (NAXIS=%i)", naxis.value_or(0)),
                          "Abbruch:");
        return -4;
    }
    if (naxis1 <= 0 || naxis2 <= 0 || naxis1 > kPlaneColumns || naxis2 > kMaxPictureRows) {
        host().messageBox(platform::format("Breit=%i\nHoch=%i\nerlaubt sind 5000x3500", naxis1, naxis2),
                          "Bild zu groß");
        return -4;
    }
    if (bitpix != 16 && bitpix != 32 && bitpix != -32) {
        host().messageBox("Das ist kein FIT mit 16 oder 32 Bit per Pixel", "Abbruch:");
        return -3;
    }

    FitsDecoding decoding;
    decoding.bitpix = bitpix;
    decoding.naxis1 = naxis1;
    decoding.naxis2 = naxis2;
    decoding.bzero = header.number("BZERO").value_or(0.0);
    decoding.bscale = header.number("BSCALE").value_or(1.0);
    decoding.layout = FitsLayoutFor(bitpix, m_nCameraType);
    const bool colourCells = decoding.layout == FitsLayout::Colour || decoding.layout == FitsLayout::ColourMarked;

    // A file shorter than its header says is refused: the planes keep the previous picture.
    const long long dataBytes = static_cast<long long>(naxis1) * naxis2 * (bitpix == 16 ? 2 : 4);
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || info.st_size < header.dataStart + dataBytes) {
        host().messageBox("FIT-Datei ist kürzer als ihr Header angibt", "Abbruch:");
        return -5;
    }

    m_fileStatus = {static_cast<std::int64_t>(info.st_mtime), static_cast<std::int64_t>(info.st_size)};
    m_strFileDate = LocalTimeText(m_fileStatus.mtime, "%d.%m.%Y  %H:%M:%S");
    const int height = FitsDecodedHeight(decoding);
    const int width = FitsDecodedWidth(decoding);

    if (d == 1 && m_bColourRedraw == 1 && m_nStackCount == 1 && m_nStackAdded == 0) {
        // The first picture of a stacking run, still in the planes, becomes the master.
        if (m_bInfoMode) host().messageBox("Master");
        OnSetStackMaster();
    }

    TouchRows(height);
    const FitsPlanes planes{&m_anPix[0][0], &m_anPixR[0][0], &m_anPixG[0][0], kPlaneColumns, kPlaneRows};
    if (std::fseek(file, header.dataStart, SEEK_SET) != 0 || !DecodeFitsData(file, decoding, planes, m_abFitsRows)) {
        host().messageBox("FIT-Datei ist kürzer als ihr Header angibt", "Abbruch:");
        return -5;
    }

    m_nBitpix = bitpix;
    m_nBitsPerPixel = bitpix;
    m_nNaxis1 = colourCells ? naxis1 / 2 : naxis1;
    m_nNaxis2 = colourCells ? naxis2 / 2 : naxis2;
    // This camera's width is given one column more; its rows stay as the file has them.
    if (m_nCameraType == 13 && naxis1 % 2 == 0) m_nNaxis1 = naxis1 + 1;

    if (m_bColourRedraw == 1 && d == 0) {
        if (c == 1) CreateDisplayBitmap(height, width);
        m_nStackCount = 0;
    } else if (m_bColourRedraw == 1) {
        m_bStackClick = 1;
        ++m_nStackCount;
    } else {
        if (c == 1) CreateDisplayBitmap(height, width);
        ++m_nStackCount;
    }

    if (decoding.layout == FitsLayout::Straight && bitpix == 16) {
        m_bAreaIsPicture = 0;
        m_rcArea[0] = 50;
        m_rcArea[1] = naxis1 - 100;
        m_rcArea[2] = naxis2 - 30;
        m_rcArea[3] = 50;
    }

    m_nMeanValue = FitsMeanValue(&m_anPix[0][0], kPlaneColumns, colourCells ? naxis1 / 2 : naxis1,
                                 colourCells ? naxis2 / 2 : naxis2);
    m_bColourRedraw = 1;
    m_nWidth = width;
    m_nHeight = height;
    m_sizePicture = {m_nWidth, m_nHeight};

    m_fContrast = m_nMeanValue <= 10000 ? 0.2f : 0.1f;
    m_nBrightness = static_cast<int>(30 - m_nMeanValue * m_fContrast / 3);

    if (m_bInfoMode || a == 1) host().messageBox(headerText, m_strFileDate);
    if (m_bAreaIsPicture == 1) {
        m_rcArea[0] = 0;
        m_rcArea[1] = m_nWidth;
        m_rcArea[2] = m_nHeight;
        m_rcArea[3] = 0;
    }

    DarkFlatCorrection();
    m_nStars = 0;
    ResetStarTables();
    UpdateScrollSizes();
    if (b == 1) RenderColourBitmap();
    StandardProcessing();
    return 0;
}

} // namespace brelmo
