// The panels that show the residual curve of a search beside the plot: one drawing for the whole family and
// a table of its four members. The scale values stand inside the frame at its right edge, clear of the band
// labels of the B-R diagram left of it and, for the period panel, within the 1400 columns that the pictures of
// the view hold; the panels of the B-R view keep their texts clear of its list of entries.

#include <algorithm>
#include <cmath>
#include <string>

#include "orvane/workspace/blazhko_texts.h"
#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr int kTop = 100;
constexpr int kBottom = 700;
constexpr int kWidth = 400;
constexpr int kShown = 400;       // residual entries 0 .. 399
constexpr double kNoResult = 100; // marks a step without result

enum class AxisRange { None, Period, Blazhko };
enum class CurvePen { BlackThin, Selected };

struct PanelMember {
    int left;
    int firstIndex;
    CurvePen pen;
    AxisRange axis;
    bool valueLabels; // the scale values R and R/2 and the zero beside the frame
};

// Right end for the texts of a B-R panel: a gap before the list of entries.
constexpr int kBRTextsEnd = CPeriodView::kOCListLeft - 5;

// A text that must end before `end`: moved left, but not left of `leftmost`, and if it still does not fit,
// written in the smaller font.
void TextBefore(platform::Canvas& dc, int x, int y, const std::string& text, int end, int leftmost,
                const platform::Font& smaller) {
    const int width = dc.textExtent(text).cx;
    if (x + width > end) x = std::max(end - width, leftmost);
    if (x + width <= end) {
        dc.textOut(x, y, text);
        return;
    }
    const platform::Font previous = dc.selectFont(smaller);
    dc.textOut(x, y, text);
    dc.selectFont(previous);
}

PanelMember MemberOf(CPeriodView::SearchPanel panel) {
    switch (panel) {
        case CPeriodView::SearchPanel::PhasePeriod: return {1100, 0, CurvePen::BlackThin, AxisRange::Period, false};
        case CPeriodView::SearchPanel::BlazhkoMagnitude: return {1100, 1, CurvePen::Selected, AxisRange::None, false};
        case CPeriodView::SearchPanel::BRBlazhko: return {1100, 0, CurvePen::BlackThin, AxisRange::Blazhko, true};
        case CPeriodView::SearchPanel::BRPeriod: return {1000, 0, CurvePen::Selected, AxisRange::Period, true};
    }
    return {1100, 0, CurvePen::BlackThin, AxisRange::None, false};
}

} // namespace

void CPeriodView::DrawSearchPanel(platform::Canvas& dc, const DrawingKit& kit, SearchPanel panel) {
    using platform::format;
    const PanelMember member = MemberOf(panel);
    const int left = member.left;
    if (member.pen == CurvePen::BlackThin) dc.selectPen(kit.blackThin);

    // Frame, scale and curve. Residuals that are not finite take no part; 100 marks a step without result
    // and does not set the scale, but is drawn.
    dc.rectangle(left, kTop, left + kWidth, kBottom);
    double scale = 1e-7;
    for (int i = member.firstIndex; i < kShown; ++i) {
        const double r = m_dSearchResidual[i];
        if (std::isfinite(r) && r > scale && r != kNoResult) scale = r;
    }
    dc.moveTo(left, kTop);
    for (int i = member.firstIndex; i < kShown; ++i) {
        const double r = m_dSearchResidual[i];
        if (!std::isfinite(r)) continue;
        if (const auto height = PlotPixel(r * 600 / scale)) dc.lineTo(left + i, kBottom - *height);
    }
    if (member.valueLabels) {
        const int right = left + kWidth - 3;
        const auto label = [&](int y, const std::string& text) { dc.textOut(right - dc.textExtent(text).cx, y, text); };
        label(kTop + 2, format("%5.4f", scale));
        label(400, format("%5.4f", scale / 2));
        label(685, "0");
    }
    if (const auto axis = SearchPanelAxis(panel)) {
        const auto [from, to] = *axis;
        dc.selectPen(kit.greyThin);
        for (int j = 0; j <= 4; ++j) {
            dc.moveTo(left + 100 * j, kBottom);
            dc.lineTo(left + 100 * j, kTop);
            // Below the B-R view's lowest band label, which reaches y 707.
            dc.textOut(left + 100 * j, 708, format("%4.4f", from + j * (to - from) / 4));
        }
    }

    switch (panel) {
        case SearchPanel::PhasePeriod:
            dc.textOut(1240, 728, "Periode in Tagen (linke Maustaste)");
            dc.textOut(1100, 80, "Periodensuche    Anzeige: Länge der gefalteten Kurve");
            dc.textOut(1100, 760, format("Beste Periode nach Suche: %.6f", m_dBestPeriod));
            break;
        case SearchPanel::BlazhkoMagnitude:
            dc.textOut(1100, 710, BlazhkoMagnitudeResultText(m_dBlazhkoFrom, m_dBlazhkoTo, m_dBlazhkoBest, "  "));
            break;
        case SearchPanel::BRBlazhko: {
            TextBefore(dc, 1240, 728, "BlazhkoPeriode in Tagen (rechte Maustaste)", kBRTextsEnd, left, kit.small);
            TextBefore(dc, 1100, 80, "Blazhko-Perioden-Suche    Anzeige: Mitteler Streuung der gefalteten Kurve",
                       kBRTextsEnd, left, kit.small);
            TextBefore(dc, 1100, 760, format("Beste Blazhko-Periode: %.6f", m_dBlazhkoBest), kBRTextsEnd, left,
                       kit.small);
            // Four lines 17 units apart: in the font of that height, so that none covers the one above.
            const platform::Font previous = dc.selectFont(kit.medium);
            dc.textOut(1100, 2, format("Phasen-Mod.Periode  : %2.5f", m_dBlazhkoPeriod));
            dc.textOut(1100, 19, format("Phasen-Mod.Phase    : %2.5f", m_dBlazhkoPhase));
            dc.textOut(1100, 36, format("Phasen-Mod.Amplitude: %2.5f", m_dBlazhkoAmp));
            dc.textOut(1100, 53, format("minimaler Fehler: %2.5f", m_dSearchBest));
            dc.selectFont(previous);
            break;
        }
        case SearchPanel::BRPeriod:
            dc.textOut(1000, 75, "Mittlere Streuung (in Perioden)");
            dc.textOut(1140, 728, "Periode in Tagen");
            dc.textOut(950, 805, "Ergebnisse Periodensuche:");
            dc.textOut(1000, 830, format("beste Periode =  %5.9f", m_dBestPeriod));
            dc.textOut(1000, 850, format("beste Epoche  =  %5.9f", m_dBestEpoch));
            break;
    }
}

std::optional<std::pair<double, double>> CPeriodView::SearchPanelAxis(SearchPanel panel) const {
    switch (MemberOf(panel).axis) {
        case AxisRange::None: return std::nullopt;
        case AxisRange::Blazhko: return std::pair{m_dBlazhkoFrom, m_dBlazhkoTo};
        case AxisRange::Period:
            if (panel == SearchPanel::PhasePeriod && m_nSearchRangeState == 2)
                return std::pair{m_dPeriodFromSaved, m_dPeriodTo};
            return std::pair{m_dPeriodFrom, m_dPeriodTo};
    }
    return std::nullopt;
}

std::optional<CPeriodView::PanelPick> CPeriodView::SearchPanelAt(platform::Point p) const {
    // The panels in the order the layers draw them; each covers those before it.
    SearchPanel drawn[3];
    int count = 0;
    if (m_bPhaseView == 1 && m_bSearchPanel == 1 && m_bColouredFold == 0) drawn[count++] = SearchPanel::PhasePeriod;
    if (m_nBlazhkoMode == 10) drawn[count++] = SearchPanel::BlazhkoMagnitude;
    if (m_bBRView == 1 && m_nBlazhkoMode == 1)
        drawn[count++] = SearchPanel::BRBlazhko;
    else if (m_bBRView == 1 && m_bSearchPanel == 1)
        drawn[count++] = SearchPanel::BRPeriod;
    for (int k = count - 1; k >= 0; --k) {
        const int left = MemberOf(drawn[k]).left;
        if (p.x < left || p.x > left + kWidth || p.y < kTop || p.y > kBottom) continue;
        PanelPick pick{drawn[k], std::nullopt};
        if (const auto axis = SearchPanelAxis(drawn[k])) {
            const double value = axis->first + (p.x - left) * (axis->second - axis->first) / kWidth;
            if (std::isfinite(value)) pick.value = value;
        }
        return pick;
    }
    return std::nullopt;
}

void CPeriodView::DrawBlazhkoMagnitudePanel(platform::Canvas& dc, const DrawingKit& kit) {
    DrawSearchPanel(dc, kit, SearchPanel::BlazhkoMagnitude);
}

} // namespace orvane
