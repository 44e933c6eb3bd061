// The FITS reader of the picture window: the plain reader fills the planes and the description, then the window
// takes the steps every picture load ends with.

#include "brelmo/picture/picture_reading.h"
#include "brelmo/workspace/brelmo_view.h"

namespace brelmo {

int CBrelmoView::ReadFitsFile(int a, int b, int c, int d) {
    if (d == 1 && m_bColourRedraw == 1 && m_nStackCount == 1 && m_nStackAdded == 0) {
        // The first picture of a stacking run, still in the planes, becomes the master.
        if (m_bInfoMode) host().messageBox("Master");
        OnSetStackMaster();
    }
    const bool earlierFits = m_bColourRedraw == 1;
    const PictureRead read = ReadFitsPicture(*this, ResolvedFileName(), host(), m_abFitsRows, a == 1);
    TouchRows(read.rowsWritten);
    // Counted as read, before any processing changes the values.
    m_nLimitedSamples = read.limitedSamples;
    if (read.result != 0) return read.result;
    ForgetStatistics();

    // A picture read into the bitmap of the one before keeps it only where it fits: the bitmap of an 8-bit BMP,
    // or one of another size, would show (and save) the picture grey or cut.
    const bool bitmapFits =
        m_dibDisplay.BitCount() == 24 && m_dibDisplay.GetSize() == platform::Size{m_nWidth, m_nHeight};
    if (earlierFits && d == 0) {
        if (c == 1 || !bitmapFits) CreateDisplayBitmap(m_nHeight, m_nWidth);
        m_nStackCount = 0;
    } else if (earlierFits) {
        m_bStackClick = 1;
        ++m_nStackCount;
    } else {
        if (c == 1 || !bitmapFits) CreateDisplayBitmap(m_nHeight, m_nWidth);
        ++m_nStackCount;
    }

    DarkFlatCorrection();
    m_nStars = 0;
    ResetStarTables();
    ForgetUnfinishedClicks();
    UpdateScrollSizes();
    if (b == 1) RenderColourBitmap();
    StandardProcessing();
    return 0;
}

} // namespace brelmo
