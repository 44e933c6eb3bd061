// Display of the picture planes: the renderers into the display bitmap, the drawing of the window in 0.1-mm
// units with the status line and the labels of the selected stars, and the display commands.

#include <algorithm>
#include <cstring>

#include "brelmo/picture/render.h"
#include "brelmo/workspace/brelmo_view.h"
#include "platform/app.h"
#include "platform/text.h"

namespace brelmo {

void CBrelmoView::RequestRender(int kind) {
    const int width = std::clamp(m_nWidth, 0, kPlaneColumns);
    const int rows = std::clamp(static_cast<int>(m_sizePicture.cy), 0, kPlaneRows);
    m_render = {kind, m_fContrast, m_nBrightness, m_bLabels == 1, m_bInfoMode != 0, width, rows, true};
    m_vDisplayMarks.clear();
    std::memset(m_abRowRendered, 0, sizeof m_abRowRendered);
    if (width > 0 && rows > 0) m_dibDisplay.Buffer(static_cast<std::size_t>(width) * rows * (kind == 1 ? 3 : 1));
    invalidate();
}

void CBrelmoView::RenderColourBitmap() { RequestRender(1); }

void CBrelmoView::RenderGreyBitmap() { RequestRender(2); }

void CBrelmoView::EnsureRendered(int first, int last) {
    const RenderRequest& r = m_render;
    if (r.kind == 0 || r.width <= 0) return;
    first = std::max(first, 0);
    last = std::min(last, r.rows);
    const bool colour = r.kind == 1;
    std::uint8_t* buffer = m_dibDisplay.Buffer(static_cast<std::size_t>(r.width) * r.rows * (colour ? 3 : 1));
    for (int y = first; y < last;) {
        if (m_abRowRendered[y]) {
            ++y;
            continue;
        }
        int end = y;
        while (end < last && !m_abRowRendered[end]) m_abRowRendered[end++] = 1;
        const PlaneRows planes{&m_anPix[y][0], &m_anPixR[y][0], &m_anPixG[y][0], &m_acOverlay[y][0], kPlaneColumns};
        if (colour) {
            std::uint8_t* out = buffer + static_cast<std::size_t>(y) * r.width * 3;
            RenderColourRows(planes, r.width, end - y, r.contrast, r.brightness, r.labels, out, 0, r.whiteSaturation);
        } else {
            RenderGreyRows(planes, r.width, end - y, r.contrast, r.brightness, r.labels,
                           buffer + static_cast<std::size_t>(y) * r.width);
            // In info mode a mark in rows 4..19 of column 3, in the display only.
            for (int row = std::max(y, 4); r.infoMark && row < std::min(end, 20) && r.width > 3; ++row)
                buffer[static_cast<std::size_t>(row) * r.width + 3] = 250;
        }
        m_dibDisplay.CopyBitsIn(colour, r.width, end, y);
        y = end;
    }
}

void CBrelmoView::RenderByDepth() {
    if (m_nBitsPerPixel == 8)
        RenderGreyBitmap();
    else
        RenderColourBitmap();
}

// A new bitmap shows nothing until the next render.
void CBrelmoView::CreateDisplayBitmap(int height, int width) {
    m_dibDisplay.CreateDisplaySection(height, width);
    m_render.kind = 0;
    m_vDisplayMarks.clear();
}

void CBrelmoView::ShowDisplayBuffer() { invalidate(); }

// The marks are drawn over the display bitmap, never into it: the bitmap is what Save writes, and for a BMP
// picture it is the file's own bitmap. They go with the next render, as marks in the display do.
void CBrelmoView::MarkDisplayPixel(int x, int y) {
    const platform::Size bitmap = m_dibDisplay.GetSize();
    if (x < 0 || y < 0 || x >= std::min(m_nWidth, bitmap.cx) || y >= bitmap.cy) return;
    if (!m_vDisplayMarks.empty() && m_vDisplayMarks.back() == platform::Point{x, y}) return;
    if (m_vDisplayMarks.size() < kMaxDisplayMarks) m_vDisplayMarks.push_back({x, y});
}

platform::Point CBrelmoView::LogicalToPicture(platform::Point logical) const {
    return {static_cast<int>((logical.x - 100) / m_fZoom), static_cast<int>((-logical.y - 100) / m_fZoom)};
}

void CBrelmoView::UpdateScrollSizes() {
    const int zoom = std::max(1, static_cast<int>(m_fZoom));
    const platform::Size total{std::max(11000, 200 + zoom * m_nWidth), std::max(12000, 200 + zoom * m_nHeight)};
    // A page as large as the whole area would make the scroll bars' thumbs meaningless: the page is left to
    // the window (a tenth of the area).
    setScrollSizes(platform::MapMode::LoMetric, total, {}, {36, 40});
}

namespace {

// The width a printed line may take: an A4 page in portrait between margins of 15 mm (0.1 mm units).
constexpr int kPrintedLineWidth = 1800;

} // namespace

void CBrelmoView::onDraw(platform::Canvas& canvas) {
    host().setCursor(platform::CursorShape::Wait);
    const std::string path = m_szFileName;
    const std::string title = "..." + (path.size() > 50 ? path.substr(path.size() - 50) : path);
    if (platform::Document* doc = document(); doc && doc->title() != title) doc->setTitle(title);

    const int zoom = static_cast<int>(m_fZoom);
    // Only the picture rows in the window are drawn into the bitmap (all of them for printing).
    if (m_bPrinting || zoom <= 0) {
        EnsureRendered();
    } else {
        const platform::Point top = canvas.toLogical(platform::Point{0, 0});
        const platform::Point bottom = canvas.toLogical(platform::Point{0, clientSize().cy});
        EnsureRendered((-top.y - 100) / zoom - 1, (-bottom.y - 100) / zoom + 2);
    }
    const platform::Size bitmap = m_dibDisplay.GetSize();
    m_dibDisplay.DrawStretched(canvas, 100, -100, zoom * bitmap.cx, -zoom * bitmap.cy);
    for (const platform::Point& mark : m_vDisplayMarks)
        canvas.fillRect(
            {100 + zoom * mark.x, -100 - zoom * mark.y, 100 + zoom * (mark.x + 1), -100 - zoom * (mark.y + 1)},
            platform::rgb(225, 225, 225));

    // The status line in a font of about 3.5 mm, readable at every zoom. The exposure is held in seconds.
    platform::Font font;
    font.face = "Sans Serif";
    font.height = 35;
    canvas.selectFont(font);
    const std::string picture =
        platform::format("%i x %i   %i Bit/Pix   FileDate=%s  FIT: %s  %i Stars (DeltaHell=%i)", m_nWidth, m_nHeight,
                         m_nBitsPerPixel, m_strFileDate.c_str(), m_szPictureDate, m_nStars, m_nDeltaHell);
    const std::string description =
        platform::format("%i Darks  %i Flats     %s°C   %s   %ss  %s   %s Smodi=%i", m_nDarks, m_nFlats, m_szCcdTemp,
                         m_szColourPattern, m_szExposure, m_szHeaderText1, m_szCamera, m_nSmodi);
    const std::string status = picture + "   " + description;
    if (!m_bPrinting || canvas.textExtent(status).cx <= kPrintedLineWidth) {
        canvas.textOut(0, -10, status);
    } else {
        // On paper the line must not run past the page (an A4 page in portrait): two lines of a smaller font
        // above the title, each made smaller still if it is too long.
        int top = -10;
        for (const std::string& line : {picture, description}) {
            font.height = 20;
            canvas.selectFont(font);
            const int width = canvas.textExtent(line).cx;
            if (width > kPrintedLineWidth) {
                font.height = std::max(1, static_cast<int>(20LL * kPrintedLineWidth / width));
                canvas.selectFont(font);
            }
            canvas.textOut(0, top, line);
            top -= 20;
        }
        font.height = 35;
        canvas.selectFont(font);
    }
    if (m_bPrinting) canvas.textOut(0, -50, title);

    // The selected stars' labels stand beside their stars: the variable's name with a "+" on the star, the number
    // of every other star. A star without a position yet (one of the settings before the capture has tracked
    // it) gets none.
    const int selected = std::min(m_nSelStars, kMaxSelStars);
    if (m_bShowSelLabels && selected > 1) {
        canvas.setBkMode(platform::BackgroundMode::Transparent);
        auto placed = [&](const SelStarRecord& star) {
            return star.x > 0 && star.y > 0 && star.x < m_nWidth && star.y < m_nHeight;
        };
        auto beside = [&](const SelStarRecord& star) {
            return platform::Point{(star.x + static_cast<int>(1.1 * m_nU)) * zoom + 100, -zoom * star.y - 100};
        };
        const SelStarRecord& variable = m_aSelStars[0];
        if (placed(variable)) {
            canvas.setTextColor(platform::rgb(180, 180, 255));
            const platform::Point name = beside(variable);
            canvas.textOut(name.x, name.y, std::string(variable.szName, strnlen(variable.szName, 40)));
        }
        canvas.setTextColor(platform::rgb(255, 180, 180));
        if (placed(variable)) canvas.textOut(variable.x * zoom + 100, -zoom * variable.y - 100, "+");
        for (int i = 1; i < selected; ++i) {
            if (!placed(m_aSelStars[i])) continue;
            const platform::Point p = beside(m_aSelStars[i]);
            canvas.textOut(p.x, p.y, platform::format("%i", i));
        }
    }
    host().setCursor(platform::CursorShape::Arrow);
}

// ---- display commands ----

void CBrelmoView::OnNewBrightness() {
    m_fContrast = 1.0f;
    m_nBrightness = 0;
}

void CBrelmoView::OnToggleSelLabels() {
    m_bShowSelLabels = m_bShowSelLabels ? 0 : 1;
    host().messageBox(m_bShowSelLabels ? "SternBezeichnung ist EIN " : "SternBezeichnung ist AUS ");
}

void CBrelmoView::OnZoomIn() {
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
    m_nBrightness = static_cast<int>(m_nBrightness - 0.1666 * m_fContrast * m_nMeanValue / 3);
    RenderByDepth();
}

void CBrelmoView::OnContrastLower() {
    m_fContrast /= 1.2f;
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

} // namespace brelmo
