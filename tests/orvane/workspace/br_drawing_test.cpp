// The B-R view's bands: two and three cycles with their marks, the error-limit lines, and the time axis in
// years and JD.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "orvane/analysis/oc_diagram.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/orvane_window.h"

using namespace orvane;
using platform::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

namespace {

// JD 2433282.0 is the year 1950.0; the box spans ten years of 365.25 days.
constexpr double kFrom = 2433282.0, kTo = kFrom + 3652.5;
constexpr double kE0 = 2433282.3, kP = 0.8372;

class BRBands : public testing::Test, protected testing_support::OrvaneWindow {
protected:
    // Four minima whose O-C is 0.0125 cycles, shown in `cycles` bands moved by `offset`.
    RecordingCanvas Draw(float cycles, float offset, float errorLimit = 0.1f) {
        CPeriodView& v = view();
        v.m_nOCCount = 4;
        for (int i = 0; i < 4; ++i) {
            v.m_dOCJD[i] = kE0 + (1000 * (i + 1) + 0.0125) * kP;
            platform::copyText(v.m_szOCType[i], sizeof v.m_szOCType[i], "min");
        }
        v.m_dJDmin = v.m_dOCJDFrom = kFrom;
        v.m_dJDmax = v.m_dOCJDTo = kTo;
        v.m_dEpoch = kE0;
        v.m_dPeriod = kP;
        v.m_fOCCycles = cycles;
        v.m_fOCOffset = offset;
        v.m_fErrorLimit = errorLimit;
        v.m_dBlazhkoAmp = 0;
        v.m_bBRView = 1;
        v.m_bLightCurveView = 0;
        ComputeOC(v, kE0, kP);
        RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.OnDraw(canvas);
        return canvas;
    }
    // The marks of the entries: (x, half width, y) of every small square inside the box.
    static std::set<std::tuple<int, int, int>> Marks(const RecordingCanvas& canvas) {
        std::set<std::tuple<int, int, int>> marks;
        for (const auto* r : canvas.ofKind(Kind::Rectangle)) {
            const int w = r->logical[1].x - r->logical[0].x, h = r->logical[1].y - r->logical[0].y;
            if (h == 4 && w <= 4 && r->logical[0].y > 100 && r->logical[1].y < 700)
                marks.insert({(r->logical[0].x + r->logical[1].x) / 2, w / 2, r->logical[0].y + 2});
        }
        return marks;
    }
    // The heights of the grey lines across the box.
    static std::set<int> Lines(const RecordingCanvas& canvas) {
        std::set<int> ys;
        for (const auto* r : canvas.ofKind(Kind::Line))
            if (r->logical[0].x == 100 && r->logical[1].x == 900 && r->logical[0].y == r->logical[1].y)
                ys.insert(r->logical[0].y);
        return ys;
    }
};

} // namespace

TEST_F(BRBands, TwoAndThreeCyclesShowTheShiftedMarksTheThirdNarrower) {
    struct Case {
        const char* name;
        float cycles, offset;
        std::vector<std::pair<int, int>> marks; // half width and height of each entry's marks
    };
    // d = 0.0125 - offset and h = 600 / cycles: the heights 400 - int(h (d + k)) for k = 0, +1, -1, +2, -2 that lie
    // inside the box; the main and +1 marks are 5 wide, the others 3.
    const Case cases[] = {
        {"two cycles", 2, 0, {{2, 397}, {1, 696}}},
        {"three cycles moved by 0.9", 3, 0.9f, {{2, 577}, {2, 378}, {1, 178}}},
        {"three cycles moved by -0.9", 3, -0.9f, {{2, 218}, {1, 417}, {1, 617}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto marks = Marks(Draw(c.cycles, c.offset));
        const CPeriodView& v = view();
        std::set<std::tuple<int, int, int>> expected;
        for (int i = 0; i < 4; ++i)
            for (const auto& [halfWidth, y] : c.marks) expected.insert({v.m_nOCPlot[0][i], halfWidth, y});
        EXPECT_EQ(marks, expected);
    }
}

TEST_F(BRBands, ErrorLimitLinesOnlyInTwoCycles) {
    for (float cycles : {1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(cycles);
        const std::set<int> lines = Lines(Draw(cycles, 0, 0.1f));
        EXPECT_EQ(lines.count(430) == 1 && lines.count(370) == 1, cycles == 2);
        EXPECT_EQ(lines.count(401), 1u); // zero O-C
        // Bands from the bottom of the box up, every tenth of its height (within the rounding of the float steps).
        for (int k = 0; k < 10; ++k) EXPECT_TRUE(lines.count(700 - 60 * k) == 1 || lines.count(701 - 60 * k) == 1) << k;
    }
}

TEST_F(BRBands, TimeAxisInYearsAndJD) {
    const RecordingCanvas canvas = Draw(1, 0);
    EXPECT_NE(canvas.findText("Jahr und JD"), nullptr);
    const char* years[] = {"1950.0", "1952.0", "1954.0", "1956.0", "1958.0", "1960.0"};
    const char* days[] = {"2433282.0", "2434012.5", "2434743.0", "2435473.5", "2436204.0", "2436934.5"};
    const auto textAt = [&](platform::Point at) {
        for (const auto* r : canvas.texts())
            if (r->logical[0] == at) return r->text;
        return std::string("(none)");
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(textAt({80 + 160 * i, 710}), years[i]);
        EXPECT_EQ(textAt({80 + 160 * i, 725}), days[i]);
        bool tick = false;
        for (const auto* r : canvas.ofKind(Kind::Line))
            tick = tick || (r->logical[0] == platform::Point{100 + 160 * i, 705} &&
                            r->logical[1] == platform::Point{100 + 160 * i, 698});
        EXPECT_TRUE(tick);
    }
}
