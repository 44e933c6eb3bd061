#pragma once

// The picture of a window: the pixel planes, the masks, the calibration and stacking planes, the picture
// description taken from the file header, the display state and the settings of brelmo.ini that the
// measurement reads. Plain fixed members sized for the largest picture the program accepts; the window
// derives from this block and allocates it zero-filled, so untouched planes cost nothing. Never
// value-initialise it: that would write every plane.

#include <cstddef>
#include <cstdint>
#include <string>

#include "brelmo/measure/plane.h"
#include "brelmo/picture/dib.h"
#include "brelmo/picture/statistics.h"
#include "platform/geometry.h"

namespace brelmo {

// Geometry of every plane and mask: one row more than the tallest picture, because a FITS picture of N rows
// fills rows 1 .. N.
constexpr int kPlaneColumns = 5000;
constexpr int kMaxPictureRows = kPlaneRows - 1;

using Plane = std::int32_t[kPlaneRows][kPlaneColumns];

// The one size rule of every picture reader: a picture of at least one pixel and at most 5000 columns and 3500
// rows; and the message of a picture beyond it.
constexpr bool PictureSizeFits(long long columns, long long rows) {
    return columns >= 1 && rows >= 1 && columns <= kPlaneColumns && rows <= kMaxPictureRows;
}
std::string PictureTooLargeText(long long columns, long long rows);
constexpr const char* kPictureTooLargeCaption = "Bild zu groß";

// A picture's depth as messages name it: "16 Bit", and "32 Bit Gleitkomma" for floating-point FITS (kept as -32).
std::string DepthText(int bitsPerPixel);

// Cells of the planes: left column, top row, columns, rows.
struct PlaneArea {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};

// A file time (seconds since the epoch) as local time in a strftime pattern.
std::string LocalTimeText(std::int64_t seconds, const char* pattern);

// Status of the picture file: modification time and size.
struct FileStatus {
    std::int64_t mtime;
    std::int64_t size;
};

struct PictureModel {
    // Allocated zero-filled in one piece, as the window is (create it with plain `new PictureModel`).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // Pixel planes: grey or red + green + blue; red; green.
    Plane m_anPix;
    Plane m_anPixR;
    Plane m_anPixG;
    char m_acStarMap[kPlaneRows][kPlaneColumns];
    Plane m_anWork;
    Plane m_anStackMaster;
    // The exact sum of a stacking run, apart from the work plane that every picture's processing uses.
    Plane m_anStackSum;
    Plane m_anDark;
    Plane m_anFlat;
    std::int32_t m_nDarkMin;
    std::int32_t m_nDarks;
    std::int32_t m_nFlats;
    float m_fFlatMean;
    std::uint8_t m_acOverlay[kPlaneRows][kPlaneColumns];

    // Picture description, display state and paths.
    std::int32_t m_bPrinting;
    float m_fZoom;
    platform::Size m_sizePicture;
    std::int32_t m_bStackClick;
    std::int32_t m_nAreaMode;
    std::int32_t m_bAreaIsPicture;
    std::int32_t m_rcArea[4]; // left x, right x, bottom y, top y
    std::int32_t m_nProfileMode;
    float m_fContrast;
    std::int32_t m_nBrightness;
    std::int32_t m_nStackCount;
    std::int32_t m_bInfoMode;
    std::int32_t m_bLabels;
    std::int32_t m_nBitsPerPixel;
    char m_szPictureDate[200];
    std::int32_t m_bColourRedraw;
    std::int32_t m_nNaxis1;
    std::int32_t m_nNaxis2;
    std::int32_t m_nDarkHeight;
    std::int32_t m_nFlatHeight;
    std::int32_t m_nDarkWidth;
    std::int32_t m_nDarkDepth; // CalibrationDepth of the stored darks
    std::int32_t m_nFlatWidth;
    std::int32_t m_nBitpix;
    std::int32_t m_nMeanValue;
    std::int32_t m_nCameraType;
    std::int32_t m_bColour;
    char m_szTimeKind[9];
    char m_szHeaderText1[90];
    char m_szCcdTemp[90];
    char m_szColourPattern[90];
    char m_szExposure[90];
    char m_szCamera[93];
    std::int32_t m_nWidth;
    std::int32_t m_nHeight;
    // The cells that hold the picture's samples, as the reader placed them; the rest of the picture size stays
    // empty (a FITS picture read bottom-up leaves row 0 empty, 2 x 2 colour cells leave columns 0 and 1 empty).
    // Zero width: the whole picture.
    PlaneArea m_dataArea;
    std::int32_t m_bShowSelLabels;
    std::string m_strDefaultPath;
    char m_szFileTitle[200];
    char m_szFileName[650];
    char m_szSettingsBibFolder[650];
    char m_szDarkFolder[650];
    char m_szFlatFolder[650];
    char m_szPathIniFile[600];
    char m_szTimeZone[20];
    char m_acFitsHeader[2880];
    std::string m_strFileDate;
    FileStatus m_fileStatus;
    std::int32_t m_bPictureLoaded;
    CDib m_dibDisplay;

    // Settings kept in brelmo.ini, in the file's order.
    std::int32_t m_nDeltaHell;
    std::int32_t m_nWantedStars;
    float m_fMinStarDistance;
    std::int32_t m_nFilterRuns;
    std::int32_t m_nSmoothings;
    std::int32_t m_nBrighterSteps;
    std::int32_t m_nSmallerSteps;
    std::int32_t m_bStdSearchStars;
    std::int32_t m_bStdMeasure;
    std::int32_t m_bStdCentroid;
    std::int32_t m_bStdRingMax;
    std::int32_t m_bMethodAperture;
    std::int32_t m_bMethodRing;
    std::int32_t m_bMethodMaximum;
    std::int32_t m_bMethodBorderline;
    std::int32_t m_nRangePixels;
    std::int32_t m_bStdSubtract;
    std::int32_t m_bStdFlatten;
    std::int32_t m_bStdPsfFilter;
    std::int32_t m_nApertureRadius;
    std::int32_t m_nEnvironmentRadius;
    std::int32_t m_nFixRing;
    std::int32_t m_bStdHotPixel;
    std::int32_t m_bFirstIsMaster;
    // Settings of the dialog that brelmo.ini does not keep.
    std::int32_t m_nBorder;
    std::int32_t m_nSubtractOffset;
    std::int32_t m_bHideProblemStars;
    std::int32_t m_bInvertRaw;
    double m_fCatalogTolerance; // radians

    // Image statistics: histogram of plane 0, its summary and the per-cell minima of 100 x 100 pixels.
    std::int32_t m_anHistogram[kHistogramBins];
    std::int32_t m_nHistMaxCount;
    std::int32_t m_nHistMode;
    std::int32_t m_nHistMin;
    std::int32_t m_nHistMax;
    float m_fHistMean;
    std::int32_t m_anBackgroundGrid[kGridRows][kGridColumns];
};

// The cells of the picture that hold its samples: the reader's data area within the picture size, or the whole
// picture when no reader placed one.
PlaneArea PictureDataArea(const PictureModel& m);

} // namespace brelmo
