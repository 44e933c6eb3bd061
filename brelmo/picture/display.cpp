// Display of the picture planes: the renderers into the display bitmap, the drawing of the window in 0.1-mm
// units with the status line and the labels of the selected stars, and the display commands.

#include <algorithm>
#include <cstring>

#include "brelmo/picture/brelmo_view.h"
#include "brelmo/picture/render.h"
#include "platform/app.h"
#include "platform/text.h"

namespace {

// Passes the first samples of the brightness, red, green and overlay planes, together with
// kPlaneColumns as the row length.
PlaneRows planesOf(const CBrelmoView& view) {
    return {&view.m_anPix[0][0], &view.m_anPixR[0][0], &view.m_anPixG[0][0], &view.m_acOverlay[0][0],
            kPlaneColumns};
}

}  // namespace

void CBrelmoView::RenderColourBitmap() {
    // Width and rows are clamped to the plane size before the buffer is requested. With nothing to
    // render the window is still invalidated.
    const int width = std::clamp(m_nWidth, 0, kPlaneColumns);
    const int rows = std::clamp(static_cast<int>(m_sizePicture.cy), 0, kPlaneRows);
    if (width > 0 && rows > 0) {
        std::uint8_t* buffer = m_dibDisplay.Buffer(static_cast<std::size_t>(width) * rows * 3);
        RenderColourRows(planesOf(*this), width, rows, m_fContrast, m_nBrightness, m_bLabels == 1, buffer);
        // Reference marks, white in rows 10..19 and black in rows 30..39 of column 3. They are drawn into the
        // display only: the picture itself keeps its pixels there.
        for (int y = 10; y < 40 && y < rows && width > 3; ++y) {
            if (y >= 20 && y < 30) continue;
            std::uint8_t* p = buffer + 3 * (static_cast<std::size_t>(y) * width + 3);
            p[0] = p[1] = p[2] = y < 20 ? 255 : 0;
        }
        m_dibDisplay.CopyBitsIn(true, width, rows);
    }
    invalidate();
}

void CBrelmoView::RenderGreyBitmap() {
    const int width = std::clamp(m_nWidth, 0, kPlaneColumns);
    const int rows = std::clamp(static_cast<int>(m_sizePicture.cy), 0, kPlaneRows);
    if (width > 0 && rows > 0) {
        std::uint8_t* buffer = m_dibDisplay.Buffer(static_cast<std::size_t>(width) * rows);
        RenderGreyRows(planesOf(*this), width, rows, m_fContrast, m_nBrightness, m_bLabels == 1, buffer);
        // In info mode a mark in rows 4..19 of column 3, in the display only.
        if (m_bInfoMode)
            for (int y = 4; y < 20 && y < rows && width > 3; ++y) buffer[static_cast<std::size_t>(y) * width + 3] = 250;
        m_dibDisplay.CopyBitsIn(false, width, rows);
    }
    invalidate();
}

void CBrelmoView::RenderByDepth() {
    // A picture of 8 bits per pixel gets the grey bitmap; every other depth gets the colour one.
    if (m_nBitsPerPixel == 8) RenderGreyBitmap();
    else RenderColourBitmap();
}

void CBrelmoView::CreateDisplayBitmap(int height, int width) { m_dibDisplay.CreateDisplaySection(height, width); }

void CBrelmoView::ShowDisplayBuffer() {
    const int width = std::clamp(m_nWidth, 0, kPlaneColumns);
    const int rows = std::clamp(static_cast<int>(m_sizePicture.cy), 0, kPlaneRows);
    // The buffer is copied as colour, so it must hold 3 bytes a pixel, as MarkDisplayPixel writes
    // it.
    m_dibDisplay.CopyBitsIn(true, width, rows);
    invalidate();
}

// Marks the pixel in the buffer only; the mark shows once ShowDisplayBuffer copies the buffer into
// the bitmap.
void CBrelmoView::MarkDisplayPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_sizePicture.cy) return;
    const std::size_t at = 3 * (static_cast<std::size_t>(y) * m_nWidth + x);
    // Asking for at + 3 bytes makes the buffer cover this pixel's three bytes.
    std::uint8_t* buffer = m_dibDisplay.Buffer(at + 3);
    buffer[at] = buffer[at + 1] = buffer[at + 2] = 225;
}

platform::Point CBrelmoView::LogicalToPicture(platform::Point logical) const {
    // Undoes the drawing offset: the bitmap starts at logical (100, -100) and runs down into
    // negative y, so logical (300, -500) at zoom 2 is pixel (100, 200).
    return {static_cast<int>((logical.x - 100) / m_fZoom), static_cast<int>((-logical.y - 100) / m_fZoom)};
}

void CBrelmoView::UpdateScrollSizes() {
    const int zoom = std::max(1, static_cast<int>(m_fZoom));
    // At least 11000 by 12000 units, or the zoomed picture plus 200 units of margin: zoom 2 and
    // width 6000 give 12200.
    const platform::Size total{std::max(11000, 200 + zoom * m_nWidth), std::max(12000, 200 + zoom * m_nHeight)};
    setScrollSizes(platform::MapMode::LoMetric, total, total, {36, 40});
}

void CBrelmoView::onDraw(platform::Canvas& canvas) {
    host().setCursor(platform::CursorShape::Wait);
    const std::string path = m_szFileName;
    // The title is the last 50 characters of the path behind "...", and it is set only when it
    // differs from the current one.
    const std::string title = "..." + (path.size() > 50 ? path.substr(path.size() - 50) : path);
    if (platform::Document* doc = document(); doc && doc->title() != title) doc->setTitle(title);

    const int zoom = static_cast<int>(m_fZoom);
    const platform::Size bitmap = m_dibDisplay.GetSize();
    // Drawn at (100, -100) and scaled by the zoom truncated to an integer.
    m_dibDisplay.DrawStretched(canvas, 100, -100, zoom * bitmap.cx, -zoom * bitmap.cy);

    // The status line in a font of about 3.5 mm, readable at every zoom.
    platform::Font font;
    font.face = "Sans Serif";
    font.height = 35;
    canvas.selectFont(font);
    canvas.textOut(0, -10,
                   platform::format("%i x %i   %i Bit/Pix   FileDate=%s  FIT: %s  %i Stars (DeltaHell=%i)   %i Darks  "
                                    "%i Flats     %s°C   %s   %sms  %s   %s Smodi=%i",
                                    m_nWidth, m_nHeight, m_nBitsPerPixel, m_strFileDate.c_str(), m_szPictureDate,
                                    m_nStars, m_nDeltaHell, m_nDarks, m_nFlats, m_szCcdTemp, m_szColourPattern,
                                    m_szExposure, m_szHeaderText1, m_szCamera, m_nSmodi));
    if (m_bPrinting) canvas.textOut(0, -50, title);

    // Capped at kMaxSelStars so that m_aSelStars is not read past its end.
    const int selected = std::min(m_nSelStars, kMaxSelStars);
    if (m_bShowSelLabels && selected > 1) {
        canvas.setBkMode(platform::BackgroundMode::Transparent);
        auto at = [&](const SelStarRecord& star) {
            // A label sits 1.1 * m_nU pixels to the right of its star and goes through the
            // bitmap's mapping: zoomed, offset by 100, y negated.
            return platform::Point{(star.x + static_cast<int>(1.1 * m_nU)) * zoom + 100, -zoom * star.y - 100};
        };
        canvas.setTextColor(platform::rgb(180, 180, 255));
        const platform::Point first = at(m_aSelStars[0]);
        // The first star gets its name in light blue, read to at most 40 characters; a light red
        // "+" marks the bitmap origin.
        canvas.textOut(first.x, first.y, std::string(m_aSelStars[0].szName, strnlen(m_aSelStars[0].szName, 40)));
        canvas.setTextColor(platform::rgb(255, 180, 180));
        canvas.textOut(100, -100, "+");
        // The other selected stars are numbered from 1 in light red.
        for (int i = 1; i < selected; ++i) {
            const platform::Point p = at(m_aSelStars[i]);
            canvas.textOut(p.x, p.y, platform::format("%i", i));
        }
    }
    host().setCursor(platform::CursorShape::Arrow);
}

// ---- display commands ----

void CBrelmoView::OnNewBrightness() {
    // Resets contrast and brightness without rendering; the next render uses the new values.
    m_fContrast = 1.0f;
    m_nBrightness = 0;
}

void CBrelmoView::OnToggleSelLabels() {
    m_bShowSelLabels = m_bShowSelLabels ? 0 : 1;
    host().messageBox(m_bShowSelLabels ? "SternBezeichnung ist EIN " : "SternBezeichnung ist AUS ");
}

void CBrelmoView::OnZoomIn() {
    // Doubles the zoom from 1 up to 16, renders the bitmap again and grows the scroll area to
    // match.
    if (m_fZoom >= 16) return;
    m_fZoom *= 2;
    RenderByDepth();
    UpdateScrollSizes();
    invalidate();
}

void CBrelmoView::OnZoomOut() {
    if (m_fZoom <= 1) return;
    m_fZoom /= 2;
    RenderByDepth();
    UpdateScrollSizes();
    invalidate();
}

void CBrelmoView::OnContrastHigher() {
    m_fContrast *= 1.2f;
    // Example: contrast 1 becomes 1.2, and with mean 300 the brightness drops by 0.1666 * 1.2 *
    // 100, about 20; a brightness of 0 becomes -19, as the cast truncates toward zero.
    m_nBrightness = static_cast<int>(m_nBrightness - 0.1666 * m_fContrast * m_nMeanValue / 3);
    RenderByDepth();
}

void CBrelmoView::OnContrastLower() {
    m_fContrast /= 1.2f;
    // Uses the new contrast and a factor of 0.2: from contrast 1, brightness 0 and mean 300, a
    // raise gives -19 and a lowering after it gives 1.
    m_nBrightness = static_cast<int>(m_nBrightness + 0.2 * m_fContrast * m_nMeanValue / 3);
    RenderByDepth();
}

void CBrelmoView::OnDarker() {
    m_nBrightness -= 20;
    RenderByDepth();
}

void CBrelmoView::OnBrighter() {
    m_nBrightness += 40;
    RenderByDepth();
}

void CBrelmoView::OnRenewPicture() {
    RenderByDepth();
    invalidate();
}

void CBrelmoView::OnLabelsOn() {
    m_bLabels = 1;
    RenderByDepth();
}

void CBrelmoView::OnLabelsOff() {
    m_bLabels = 0;
    RenderByDepth();
}
