// The B-R view: the O-C entries in their box with one to three cycle bands, the time axis, the window, the
// current ephemeris, the list of the entries and the hints for the mouse.

#include <cmath>
#include <cstring>
#include <string>

#include "orvane/analysis/oc_diagram.h"
#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

namespace {

// Edges of the plot box in pixels: 800 wide and 600 high, the same 800 and 600 that scale the
// times and the cycle bands below.
constexpr int kLeft = 100, kRight = 900, kTop = 100, kBottom = 700;

// The test is strict, so a y lying on the box's top or bottom edge counts as outside and its entry
// is not drawn.
bool Inside(int y) { return y > kTop && y < kBottom; }

} // namespace

// Layers are drawn in a fixed order: header, ephemeris, search panel, hints, cycle bands, time
// axis, window, entries, frames, legend and list. Later pens and fonts carry over from earlier
// steps. The entry count is clamped to the arrays' size, so a larger m_nOCCount only shows in the
// header text.
void CPeriodView::DrawBRLayer(platform::Canvas& dc, const DrawingKit& kit) {
    using platform::format;
    const int count = ClampedCount(m_nOCCount, kMaxOCEntries);

    // Title, box and the window's years.
    dc.textOut(0, 2, m_strStarName);
    dc.rectangle(kLeft, kTop, kRight, kBottom);
    dc.textOut(100, 75,
               format("B-R-Diagrammm   %6.1f  bis %6.1f  Auswahl: %i von: %i    Offset=%3.2f", JDToYear(m_dOCJDFrom),
                      JDToYear(m_dOCJDTo), m_nOCUsed, m_nOCCount, m_fOCOffset));

    // The ephemeris.
    dc.selectFont(kit.large);
    dc.textOut(250, 5, format("Epoche  = %.10lf", m_dEpoch));
    dc.textOut(250, 29, format("Periode = %.10lf", m_dPeriod));
    if (m_dQuadTerm != 0) dc.textOut(250, 52, format("quardKoeff = %.3e", m_dQuadTerm));
    dc.textOut(550, 5, format("Type = %s", m_szGcvsType));
    dc.textOut(550, 29, format("mag  = %.3f -  %.3f", m_dGcvsMax, m_dGcvsMin));

    // A Blazhko mode of 1 shows the Blazhko panel in place of the period panel; any other mode
    // leaves the choice to m_bSearchPanel.
    if (m_nBlazhkoMode == 1)
        DrawSearchPanel(dc, kit, SearchPanel::BRBlazhko);
    else if (m_bSearchPanel == 1)
        DrawSearchPanel(dc, kit, SearchPanel::BRPeriod);

    // Source and hints.
    dc.selectFont(kit.small);
    dc.textOut(300, 780, m_strOCSource);
    dc.textOut(100, 820, "Hinweise:");
    dc.textOut(100, 835, "linkes Feld: Bereich wählen mit linke Maustaste down, über Bereich fahren, up");
    dc.textOut(100, 850, "rechte Maustaste down, Information über Punkt, Löschen");
    dc.textOut(100, 865, "rechtes Feld: rechte Maustaste Info über Punkt");
    dc.textOut(100, 880, "Abbruch der Berechnnungen: Space-Taste");

    // Cycle bands.
    dc.selectPen(kit.greyThin);
    dc.textOut(50, 708, "0"); // below the lowest band's label, which reaches y 707
    const float c = OCCycles(*this);
    float t = 0;
    // The bands step by a tenth of the cycle span c, bottom to top. For example, with c = 1, t
    // runs 0, 0.1 … 1.0, so y runs 0, 60 … 600 and lines fall at 700 … 100. The labels run from
    // -c/2 to +c/2, shifted by the offset. The band limit of 11 bounds the loop when float steps
    // overshoot.
    for (int band = 0; band <= 11 && t <= c; ++band, t += 0.1f * c) {
        const float v = t - 0.5f * c + m_fOCOffset;
        const int y = static_cast<int>(t * 600 / c);
        dc.textOut(30, 692 - y, format("%2.3f P", v));
        dc.textOut(903, 692 - y, format("%4.3fd   %4.2fh", v * m_dPeriod, v * m_dPeriod * 24));
        dc.moveTo(kLeft, kBottom - y);
        dc.lineTo(kRight, kBottom - y);
    }
    // At t = c/2 the band lies at y 400, where the label equals the offset. This fixed line sits
    // one pixel below it.
    dc.moveTo(kLeft, 401);
    dc.lineTo(kRight, 401);
    // With c = 2 the 600 pixels hold two cycles, 300 pixels per cycle, so an error limit of 0.05
    // gives e = 15 and lines at 415 and 385. A limit that yields no pixel leaves both lines on
    // 400.
    if (c == 2) {
        const int e = PlotPixel(m_fErrorLimit * 300.0).value_or(0);
        for (int y : {400 + e, 400 - e}) {
            dc.moveTo(kLeft, y);
            dc.lineTo(kRight, y);
        }
    }

    // Time axis.
    dc.textOut(420, 740, "Jahr und JD");
    // There are six ticks, 160 pixels apart, from x 100 to 900. Each is labelled with the year and
    // JD one fifth of the span further on, the text starting 20 pixels left of its tick.
    for (int i = 0; i <= 5; ++i) {
        const double time = m_dJDmin + i * (m_dJDmax - m_dJDmin) / 5;
        dc.textOut(80 + 160 * i, 710, format("%6.1f", JDToYear(time)));
        dc.textOut(80 + 160 * i, 725, format("%6.1f", time));
        dc.moveTo(100 + 160 * i, 705);
        dc.lineTo(100 + 160 * i, 698);
    }

    // The window; without a time span there is no line to draw and every entry counts as inside.
    const double span = m_dJDmax - m_dJDmin;
    const bool spread = span > 0 && std::isfinite(span);
    int xf = 0, xt = 0;
    if (spread) {
        // The pixel is the fraction of the span times 800, plus the left edge. For example, with
        // JDmin 2450000, a span of 1000 and a window start of 2450250, this gives 200 + 100 = 300.
        xf = PlotPixel((m_dOCJDFrom - m_dJDmin) * 800 / span).value_or(0) + 100;
        xt = PlotPixel((m_dOCJDTo - m_dJDmin) * 800 / span).value_or(0) + 100;
        dc.moveTo(xf, 698);
        dc.lineTo(xt, 698);
    }

    // Entries.
    for (int p = 0; p < count; ++p) {
        // Row 0 of m_nOCPlot holds the entry's x; rows 1 to 5 hold the y values drawn below.
        const int x = m_nOCPlot[0][p];
        const char* type = m_szOCType[p];
        // strnlen keeps the label within the field, even where the type text fills it without a
        // terminator.
        const std::string label(type, strnlen(type, sizeof m_szOCType[p]));
        // The window test comes first, so entries outside the window are grey whatever their type.
        // "MAX" is tested before the minima, so a label with both is blue. A lower-case "min"
        // counts as a minimum, but no lower-case form counts as a maximum.
        if (spread && (x < xf || x > xt))
            dc.selectPen(kit.greyThin);
        else if (label.find("MAX") != std::string::npos)
            dc.selectPen(kit.blueThick);
        else if (label.find("MIN") != std::string::npos || label.find("min") != std::string::npos)
            dc.selectPen(kit.redThick);
        else
            dc.selectPen(kit.blackThick);
        for (int row = 1; row <= 5; ++row) {
            const int y = m_nOCPlot[row][p];
            if (!Inside(y)) continue;
            // Rows 1 and 2 are drawn 5 pixels wide, rows 3 to 5 only 3.
            const int w = row <= 2 ? 2 : 1;
            dc.rectangle(x - w, y - 2, x + w, y + 2);
        }
    }

    // The current timings: frames around the entries that hold them.
    dc.selectPen(kit.redThick);
    // Only timings above 2100000 are looked for. Each timing frames the first entry with exactly
    // that JD whose row-1 point is inside the box, and the break keeps it to one frame.
    for (double timing : {m_dJDMaximumHel, m_dJDMinimumHel}) {
        if (!(timing > 2100000)) continue;
        for (int p = 0; p < count; ++p) {
            if (m_dOCJD[p] != timing || !Inside(m_nOCPlot[1][p])) continue;
            const int x = m_nOCPlot[0][p], y = m_nOCPlot[1][p];
            dc.rectangle(x - 6, y - 6, x + 6, y + 6);
            break;
        }
    }

    // Legend.
    dc.textOut(110, 770, "Minimum");
    dc.textOut(110, 785, "Maximum:");
    // This square is drawn with the red pen still selected from the frames, matching the minima's
    // colour.
    dc.rectangle(98, 776, 102, 780);
    dc.selectPen(kit.blueThick);
    dc.rectangle(98, 791, 102, 795);

    // List of the entries.
    dc.selectFont(kit.small);
    // At most the first 49 entries are listed, 15 pixels apart. When there are 50 or more, the
    // last one follows: for 120 entries, entries 0 to 48 take y 10 to 730 and entry 119 goes at 13
    // + 735 = 748.
    const int shown = count < 50 ? count : 49;
    auto listLine = [&](int i, int y) {
        dc.textOut(kOCListLeft, y, format("%03i     %lf    %6.1f", i, m_dOCJD[i], JDToYear(m_dOCJD[i])));
    };
    for (int i = 0; i < shown; ++i) listLine(i, 10 + 15 * i);
    if (count >= 50) listLine(count - 1, 13 + 15 * shown);
}

} // namespace orvane
