// The BMP reader into the picture model: the file's bitmap becomes the display bitmap and its pixels the planes.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "brelmo/picture/fits_reader.h"
#include "brelmo/picture/picture_reading.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;

PictureRead ReadBmpPicture(PictureModel& m, const std::string& path, platform::Host& host) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (m.m_bInfoMode) host.messageBox("File existiert nicht", m.m_szFileName);
        return {2};
    }
    const PictureRead read = ReadBmpPicture(m, file, host);
    std::fclose(file);
    return read;
}

PictureRead ReadBmpPicture(PictureModel& m, std::FILE* file, platform::Host& host) {
    FileStatus status = m.m_fileStatus;
    struct stat info {};
    if (fstat(fileno(file), &info) == 0)
        status = {static_cast<std::int64_t>(info.st_mtime), static_cast<std::int64_t>(info.st_size)};
    const std::string fileDate = LocalTimeText(status.mtime, "%Y-%m-%dT%H:%M:%S");
    if (m.m_bInfoMode) host.messageBox(fileDate);

    // Read beside the display first: a refused file leaves the picture on the screen and in the planes.
    CDib dib;
    if (!dib.ReadSection(file, host)) {
        host.messageBox("Fehler beim Lesen einer BitMap-Datei", "Abbruch Dateilesen");
        return {2};
    }
    dib.MakeHalftonePalette();
    const int bits = dib.BitCount();
    if (m.m_bInfoMode) host.messageBox(bits == 8 ? "SW-Bitmap Bild 8 Bit/Pixel" : "Color-Biltmap Bild  24 Bit/Pixel");
    if (bits != 8 && bits != 24) {
        host.messageBox("Das ist kein monchrom BMP mit 8 Bit, 24 Bit BMP-Farbbild oder JPG-Bild", "FEHLER");
        return {2};
    }
    const platform::Size size = dib.GetSize();
    if (!PictureSizeFits(size.cx, size.cy)) {
        host.messageBox(PictureTooLargeText(size.cx, size.cy), kPictureTooLargeCaption);
        return {2};
    }

    // The file's bitmap is the display now.
    m.m_dibDisplay.Swap(dib);
    m.m_fileStatus = status;
    m.m_strFileDate = fileDate;
    m.m_nBitsPerPixel = bits;
    m.m_sizePicture = size;
    m.m_nHeight = size.cy;
    m.m_nWidth = size.cx + (size.cx & 1);
    m.m_dataArea = {0, 0, size.cx, size.cy};
    // A fixed active area belongs to the camera picture that set it: a BMP is measured over its whole area.
    m.m_bAreaIsPicture = 1;
    m.m_rcArea[0] = 0;
    m.m_rcArea[1] = m.m_nWidth;
    m.m_rcArea[2] = m.m_nHeight;
    m.m_rcArea[3] = 0;
    copyText(m.m_szPictureDate, sizeof m.m_szPictureDate, "'" + m.m_strFileDate + "'");
    m.m_nCameraType = 10;
    // No FITS header describes this picture: an earlier FITS picture's cards are not its own.
    m.m_nBitpix = 0;
    copyText(m.m_szCamera, sizeof m.m_szCamera, "Canon-EOS");
    m.m_nNaxis1 = m.m_nWidth;
    m.m_nNaxis2 = m.m_nHeight;
    copyText(m.m_szCcdTemp, sizeof m.m_szCcdTemp, "ungekühlt");
    copyText(m.m_szColourPattern, sizeof m.m_szColourPattern, "TRTGTB");
    // Nor does it tell exposure, telescope or time kind, as a PGM does not.
    copyText(m.m_szExposure, sizeof m.m_szExposure, "ka");
    copyText(m.m_szHeaderText1, sizeof m.m_szHeaderText1, "ka");
    m.m_szTimeKind[0] = '\0';
    m.m_bColour = bits == 24 ? 1 : 0;
    m.m_bPictureLoaded = 1;
    const int rows = DisplayBitmapIntoPlanes(m);
    // A BMP brings no display settings of its own: it is shown as its bytes are, whatever picture came before,
    // and the contrast commands and the hot-pixel test take its own mean.
    m.m_fContrast = 1.0f;
    m.m_nBrightness = 0;
    m.m_nMeanValue = FitsMeanValue(&m.m_anPix[0][0], kPlaneColumns, m.m_nWidth, m.m_nHeight);
    return {0, rows};
}

int DisplayBitmapIntoPlanes(PictureModel& m) {
    const int width = std::clamp(m.m_nWidth, 0, kPlaneColumns);
    const int rows = std::clamp(static_cast<int>(m.m_dibDisplay.GetSize().cy), 0, kPlaneRows);
    CDib& dib = m.m_dibDisplay;
    if (m.m_nBitsPerPixel == 8 && width > 0 && rows > 0) {
        dib.CopyBitsOut(false, width, rows);
        const std::uint8_t* buffer = dib.Buffer(static_cast<std::size_t>(width) * rows);
        // Planes 1 and 2 take a third of the grey value each, as a grey FITS picture gives them: whatever reads
        // the channels (the star dialog's saturation test, the magnifier) reads this picture, not the one before.
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x) {
                const std::int32_t grey = buffer[static_cast<std::size_t>(y) * width + x];
                m.m_anPix[y][x] = grey;
                m.m_anPixR[y][x] = m.m_anPixG[y][x] = grey / 3;
            }
        return rows;
    }
    if (m.m_nBitsPerPixel == 24 && width > 0 && rows > 0) {
        dib.CopyBitsOut(true, width, rows);
        const std::uint8_t* buffer = dib.Buffer(static_cast<std::size_t>(width) * rows * 3);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = buffer + 3 * (static_cast<std::size_t>(y) * width + x);
                m.m_anPix[y][x] = p[0] + p[1] + p[2];
                m.m_anPixG[y][x] = p[1];
                m.m_anPixR[y][x] = p[2];
            }
        }
        return rows;
    }
    if (m.m_nBitsPerPixel == 16) {
        // Each channel takes the brightness it is shown with, at 16-bit scale (a shown level of 30 becomes
        // 7680), and the display then shows the new values as they were shown before. The channels are
        // those of the colour renderer: plane 1 red, plane 2 green, blue the rest of plane 0.
        const int planeRows = std::clamp(m.m_nHeight, 0, kPlaneRows);
        auto shown = [&](std::uint32_t value) {
            const double level = (value * static_cast<double>(m.m_fContrast) + m.m_nBrightness) * 256.0;
            return static_cast<std::uint32_t>(std::clamp(level, 0.0, 65535.0));
        };
        for (int y = 0; y < planeRows; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t red = static_cast<std::uint32_t>(m.m_anPixR[y][x]);
                const std::uint32_t green = static_cast<std::uint32_t>(m.m_anPixG[y][x]);
                const std::uint32_t blue = static_cast<std::uint32_t>(m.m_anPix[y][x]) - red - green;
                m.m_anPixR[y][x] = static_cast<std::int32_t>(shown(red));
                m.m_anPixG[y][x] = static_cast<std::int32_t>(shown(green));
                m.m_anPix[y][x] = static_cast<std::int32_t>(shown(blue) + shown(red) + shown(green));
            }
        }
        m.m_fContrast = 1.0f / 256.0f;
        m.m_nBrightness = 0;
        return planeRows;
    }
    return 0;
}

} // namespace brelmo
