// The sensor PGM reader into the picture model: each 2 x 2 colour cell of the sensor becomes one pixel.

#include <sys/stat.h>

#include "brelmo/picture/picture_reading.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;

// Reads the whole file into memory and passes it to ReadPgmBytes; an unreadable file gives a
// message and a result of -1.
PictureRead ReadPgmPicture(PictureModel& m, const std::string& path, const std::string& name,
                           const SensorPicture& sensor, platform::Host& host) {
    const std::optional<std::string> bytes = platform::readWholeFile(path);
    if (!bytes) {
        host.messageBox(name, "File kommte nicht geöffnet werden");
        return {-1};
    }
    return ReadPgmBytes(m, *bytes, name, sensor, host);
}

// Each header problem is shown in a message box and returns -1. Only after the header passes are
// the time, the planes and the model fields set; success returns 0 and the plane height rows + 1.
PictureRead ReadPgmBytes(PictureModel& m, std::string_view bytes, const std::string& name, const SensorPicture& sensor,
                         platform::Host& host) {
    PgmHeader header;
    switch (ParsePgmHeader(bytes, header)) {
        case PgmProblem::None: break;
        case PgmProblem::NotP5: host.messageBox(name, "File ist kein pgm-File, P5 fehlt"); return {-1};
        case PgmProblem::TooLarge:
            // The sizes shown are half the sensor sizes, which is the picture size.
            host.messageBox(PictureTooLargeText(header.width / 2, header.height / 2), kPictureTooLargeCaption);
            return {-1};
        case PgmProblem::BadHeader:
        case PgmProblem::Truncated:
            host.messageBox("pgm-Datei ist unvollständig oder ihr Kopf ist fehlerhaft:\n" + name, "Abbruch Dateilesen");
            return {-1};
    }

    // The picture's time is the exposure time when it is known, else the time of the picture file the user chose.
    struct stat info {};
    // m_fileStatus is replaced only when stat succeeds; otherwise the earlier values feed both
    // dates.
    if (stat(sensor.timeFile.c_str(), &info) == 0)
        m.m_fileStatus = {static_cast<std::int64_t>(info.st_mtime), static_cast<std::int64_t>(info.st_size)};
    m.m_strFileDate = LocalTimeText(m.m_fileStatus.mtime, "%d.%m.%Y  %H:%M:%S");
    copyText(m.m_szPictureDate, sizeof m.m_szPictureDate,
             sensor.time.empty() ? LocalTimeText(m.m_fileStatus.mtime, "'%Y-%m-%dT%H:%M:%S'") : sensor.time);

    const int width = PgmPictureWidth(header), rows = PgmPictureHeight(header);
    // The planes start at row 0, and the decoding fills rows 1 .. rows, which is why the height is
    // rows + 1 and the data area starts at row 1.
    const PixelPlanes planes{&m.m_anPix[0][0], &m.m_anPixR[0][0], &m.m_anPixG[0][0], width, rows};
    DecodeSensorPgm(bytes, header, sensor.pattern, planes);
    if (m.m_bInvertRaw == 1) InvertRawPlanes(planes);

    m.m_nBitsPerPixel = 16;
    // Counts the pictures of a stack. Contrast and brightness are set only for the first one, so
    // adding pictures keeps the current view settings.
    ++m.m_nStackCount;
    m.m_nNaxis1 = width;
    m.m_nNaxis2 = rows;
    m.m_nCameraType = 6;
    m.m_bColour = 1;
    // Taken from row 1, the first decoded row.
    m.m_nMeanValue = static_cast<std::int32_t>(CentralMean(&m.m_anPix[1][0], width, rows));
    m.m_nWidth = width;
    m.m_nHeight = rows + 1;
    m.m_sizePicture = {m.m_nWidth, m.m_nHeight};
    m.m_dataArea = {0, 1, width, rows};
    if (m.m_nStackCount == 1) {
        // Example: mean 8000 gives contrast 0.2 and brightness 50 - 8000 x 0.2 / 3 = -483 after
        // truncation; mean 30000 gives 0.1 and -950.
        m.m_fContrast = m.m_nMeanValue <= 10000 ? 0.2f : 0.1f;
        m.m_nBrightness = static_cast<std::int32_t>(50 - m.m_nMeanValue * m.m_fContrast / 3);
    }
    m.m_bAreaIsPicture = 1;
    // The marked area covers the whole picture.
    m.m_rcArea[0] = 0;
    m.m_rcArea[1] = m.m_nWidth;
    m.m_rcArea[2] = m.m_nHeight;
    m.m_rcArea[3] = 0;
    // The description of a picture without a FITS header, as for BMP pictures.
    copyText(m.m_szCamera, sizeof m.m_szCamera, sensor.camera);
    m.m_szTimeKind[0] = '\0';
    copyText(m.m_szCcdTemp, sizeof m.m_szCcdTemp, "ungekühlt");
    copyText(m.m_szColourPattern, sizeof m.m_szColourPattern, "TRTGTB");
    copyText(m.m_szExposure, sizeof m.m_szExposure, "ka");
    copyText(m.m_szHeaderText1, sizeof m.m_szHeaderText1, "ka");
    m.m_nBitpix = 2;
    m.m_bPictureLoaded = 1;
    return {0, rows + 1};
}

} // namespace brelmo
