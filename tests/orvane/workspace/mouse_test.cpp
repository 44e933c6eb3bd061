// The mouse in the light-curve window, with the drawing as the oracle: a click at the device centre of a mark
// that a recording canvas kept hits that mark's point, at any scroll position and in every view.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "orvane/analysis/oc_diagram.h"
#include "orvane/app/command_ids.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/curve_in_window.h"
#include "tests/support/orvane_window.h"

using namespace orvane;

using platform::MouseInput;
using platform::Point;
using platform::RecordingCanvas;
using Kind = RecordingCanvas::Kind;
using Beep = platform::ScriptHost::Beep;

namespace {

constexpr double kStart = 2460000.5;
constexpr double kOCEpoch = 2450000.3, kOCPeriod = 0.8372;
constexpr int kCount = 12;

Point Centre(const platform::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A mark of the drawing: where the device shows it and the point (or entry) it stands for.
struct Mark {
    Point device;
    int point;
};

Point MarkOf(const std::vector<Mark>& marks, int point) {
    for (const Mark& m : marks)
        if (m.point == point) return m.device;
    ADD_FAILURE() << "point " << point << " not drawn";
    return {};
}

// Halfway between the marks of two points.
Point MarkBetween(const std::vector<Mark>& marks, int a, int b) {
    const Point p = MarkOf(marks, a), q = MarkOf(marks, b);
    return Point{(p.x + q.x) / 2, (p.y + q.y) / 2};
}

class Window : public testing_support::OrvaneWindow {
public:
    Window() : OrvaneWindow(std::string(), true) { view().setClientSize({1280, 800}); }

    RecordingCanvas Paint() {
        RecordingCanvas canvas;
        view().prepareCanvas(canvas);
        view().OnDraw(canvas);
        return canvas;
    }
    void Input(MouseInput input, Point client) {
        const unsigned flags = input == MouseInput::RButtonDown ? platform::MK_RBUTTON : platform::MK_LBUTTON;
        app.mouseInput(view(), input, flags, client);
    }
    void Press(Point c) { Input(MouseInput::LButtonDown, c); }
    void Release(Point c) { Input(MouseInput::LButtonUp, c); }
    void Click(Point c) {
        Press(c);
        Release(c);
    }
    void Right(Point c) { Input(MouseInput::RButtonDown, c); }
    void Move(Point c) { Input(MouseInput::Move, c); }
    // A logical point as the client sees it at the current scroll position.
    Point Client(Point logical) const {
        const Point scroll = const_cast<Window*>(this)->view().scrollPosition();
        return {logical.x - scroll.x, logical.y - scroll.y};
    }

    // Twelve points 0.1 day apart whose magnitudes the calculation makes from fluxes (so that the way back
    // through the zoom history finds them again), one colour, no comparison strip drawn over the plot.
    void LoadLightCurve() {
        CPeriodView& v = view();
        v.m_nComputeMode = 2;
        v.m_nStars = 2;
        v.m_fCompMagV[1] = 12.0f;
        for (int i = 0; i < kCount; ++i) {
            v.m_dJD[i] = kStart + 0.1 * i;
            v.m_dStarFlux[0][i] = 1000.0 * (1 + 0.15 * ((i * 5) % kCount));
            v.m_dStarFlux[1][i] = 2000.0;
        }
        v.m_nPoints = v.m_nRowsRead = kCount;
        v.OnMagCalculation();
        v.OnViewLightCurve();
        v.m_bNoCompStrip = 1;
    }
    // The points' marks of channel V in the plot box (not those of the comparison strip, which may reach above
    // it), in the order of the points drawn.
    std::vector<Mark> LightCurveMarks(const RecordingCanvas& canvas) {
        std::vector<int> drawn;
        for (int i = 0; i < kCount; ++i)
            if (view().m_dJD[i] >= view().m_dJDmin && view().m_dJD[i] <= view().m_dJDmax) drawn.push_back(i);
        std::vector<Mark> marks;
        for (const auto* r : canvas.ofKind(Kind::Rectangle))
            if (r->pen == LightCurveKit().darkGreenThick && r->logical[0].y > 0 && r->logical[0].y < 520)
                marks.push_back({Centre(r->deviceRect), drawn.at(marks.size())});
        return marks;
    }

    // Twelve points of phases 0.05, 0.12, ... (period 1) at magnitudes 12.00, 12.08, ...: plotted 12.0 to 12.9.
    void LoadPhases() {
        std::vector<double> jd;
        std::vector<float> mags;
        for (int i = 0; i < kCount; ++i) {
            jd.push_back(kStart + 3 * i + 0.05 + 0.07 * i);
            mags.push_back(12.0f + 0.08f * i);
        }
        testing_support::LoadCurve(view(), jd, mags);
        CPeriodView& v = view();
        v.m_dEpoch = kStart;
        v.m_dPeriod = 1.0;
        v.m_bPhaseView = 1;
        v.m_bLightCurveView = 0;
    }
    // Phase marks are 3 x 3 pixels; the point is the one whose magnitude belongs on the mark's row.
    static std::vector<Mark> PhaseMarks(const RecordingCanvas& canvas) {
        const auto pixels = canvas.ofKind(Kind::Pixel);
        std::vector<Mark> marks;
        for (std::size_t m = 4; m < pixels.size(); m += 9) {
            const int y = pixels[m]->logical[0].y;
            for (int i = 0; i < kCount; ++i)
                if (std::abs(y - (600 - static_cast<int>((12.9 - (12.0f + 0.08f * i)) * 500 / 0.9))) <= 1)
                    marks.push_back({pixels[m]->device[0], i});
        }
        return marks;
    }

    // Twelve minima, one every 40 cycles, their O-C growing by 0.03 cycles each.
    void LoadOC() {
        CPeriodView& v = view();
        v.m_nOCCount = kCount;
        for (int i = 0; i < kCount; ++i) {
            v.m_dOCJD[i] = kOCEpoch + (40 * i + 0.03 * i) * kOCPeriod;
            platform::copyText(v.m_szOCType[i], sizeof v.m_szOCType[i], "min");
            platform::copyText(v.m_szOCType2[i], sizeof v.m_szOCType2[i], "Obs");
        }
        v.m_dJDmin = v.m_dOCJDFrom = v.m_dOCJD[0];
        v.m_dJDmax = v.m_dOCJDTo = v.m_dOCJD[kCount - 1];
        v.m_dEpoch = kOCEpoch;
        v.m_dPeriod = kOCPeriod;
        v.m_fOCCycles = 1;
        v.m_bBRView = 1;
        v.m_bLightCurveView = 0;
        ComputeOC(v, kOCEpoch, kOCPeriod);
    }
    // The entries' main marks (5 x 5), in the order of their times.
    static std::vector<Mark> OCMarks(const RecordingCanvas& canvas) {
        std::vector<Mark> marks;
        for (const auto* r : canvas.ofKind(Kind::Rectangle))
            if (r->logical[1].x - r->logical[0].x == 4 && r->logical[1].y - r->logical[0].y == 4 &&
                r->logical[0].y < 700)
                marks.push_back({Centre(r->deviceRect), static_cast<int>(marks.size())});
        return marks;
    }

    std::set<int> SwitchedOff() {
        std::set<int> off;
        for (int i = 0; i < kCount; ++i)
            if (view().m_dJD[i] < 0) off.insert(i);
        return off;
    }
    std::set<int> EntriesOff() {
        std::set<int> off;
        for (int i = 0; i < kCount; ++i)
            if (view().m_dOCJD[i] < 0) off.insert(i);
        return off;
    }
};

// The mark inside the client area nearest its middle, left of x = 1000 (where the phase view's right button and
// probe end).
Mark Target(const std::vector<Mark>& marks, Point scroll) {
    const Mark* best = nullptr;
    long long bestDistance = 0;
    for (const Mark& m : marks) {
        if (m.device.x < 0 || m.device.y < 0 || m.device.x >= 1280 || m.device.y >= 800) continue;
        if (m.device.x + scroll.x >= 1000) continue;
        const long long dx = m.device.x - 640, dy = m.device.y - 400, distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = &m;
            bestDistance = distance;
        }
    }
    EXPECT_TRUE(best);
    return best ? *best : Mark{};
}

std::string Trace(const char* layer, Point scroll) {
    return platform::format("%s at scroll %i,%i", layer, scroll.x, scroll.y);
}

} // namespace

TEST(Mouse, RightClickOnADrawnMarkSwitchesOffExactlyItsPoint) {
    enum class Layer { LightCurve, CutOut, CutOutAndBack, OneCycle, TwoCycles, OC };
    const struct {
        const char* name;
        Layer layer;
    } layers[] = {{"light curve", Layer::LightCurve},         {"cut-out", Layer::CutOut},
                  {"cut-out and back", Layer::CutOutAndBack}, {"phase, 1 cycle", Layer::OneCycle},
                  {"phase, 2 cycles", Layer::TwoCycles},      {"O-C", Layer::OC}};
    for (const auto& layer : layers)
        for (Point scroll : {Point{0, 0}, Point{310, 50}, Point{620, 100}}) {
            SCOPED_TRACE(Trace(layer.name, scroll));
            Window w;
            CPeriodView& v = w.view();
            std::function<std::vector<Mark>(const RecordingCanvas&)> marksOf;
            switch (layer.layer) {
                case Layer::LightCurve:
                case Layer::CutOut:
                case Layer::CutOutAndBack:
                    w.LoadLightCurve();
                    if (layer.layer != Layer::LightCurve) {
                        v.OnImageCutOut();
                        v.m_dSelJDFrom = kStart + 0.25;
                        v.m_dSelJDTo = kStart + 0.85;
                        v.ZoomToSelection();
                    }
                    if (layer.layer == Layer::CutOutAndBack) v.ZoomBack();
                    marksOf = [&](const RecordingCanvas& c) { return w.LightCurveMarks(c); };
                    break;
                case Layer::OneCycle:
                case Layer::TwoCycles:
                    w.LoadPhases();
                    v.m_nPhaseCycles = layer.layer == Layer::TwoCycles ? 2 : 1;
                    marksOf = Window::PhaseMarks;
                    break;
                case Layer::OC:
                    w.LoadOC();
                    marksOf = Window::OCMarks;
                    break;
            }
            v.scrollTo(scroll);
            const std::vector<Mark> marks = marksOf(w.Paint());
            ASSERT_GE(marks.size(), 4u);
            const Mark target = Target(marks, scroll);
            if (layer.layer == Layer::OC) {
                w.host.answerMessage(platform::format("Index=%i ", target.point), "Klick-Datum Punkt", platform::IDYES);
                w.Right(target.device);
                EXPECT_EQ(w.EntriesOff(), std::set<int>{target.point});
                continue;
            }
            if (layer.layer == Layer::OneCycle || layer.layer == Layer::TwoCycles) {
                // The probe shows the same point first.
                v.m_nProbeState = 1;
                w.Move(target.device);
                EXPECT_EQ(v.m_nProbeState, 2);
                EXPECT_EQ(v.m_nProbeIndex, target.point);
                EXPECT_EQ(v.m_dProbeJD, v.m_dJD[target.point]);
            }
            const int shown = v.m_nPointsRead;
            w.Right(target.device);
            EXPECT_EQ(w.SwitchedOff(), std::set<int>{target.point});
            // The count shown (and written into the MiniMax report) loses that point in every view.
            EXPECT_EQ(v.m_nPointsRead, shown - 1);
            if (layer.layer == Layer::OneCycle || layer.layer == Layer::TwoCycles) {
                EXPECT_TRUE(w.Paint().findText(platform::format("%i Aufnahmen", shown - 1)));
            }
        }
}

namespace {

// A plotted range that holds both channels whichever is shown.
void FixRange(CPeriodView& v) {
    v.m_bFixedMagRange = 1;
    v.m_fPlotMagTop = v.m_fMagMin - 0.1f;
    v.m_fPlotMagBottom = v.m_fMagMax + 0.4f;
}

} // namespace

TEST(Mouse, WhatIsNotDrawnIsNeverHit) {
    struct Case {
        const char* name;
        std::function<void(Window&)> load;   // the mark is drawn
        std::function<void(Window&)> hide;   // now it is not
        std::function<Point(Window&)> where; // device centre of the mark while it was drawn
    };
    // The first mark of channel B (light-blue squares) while it is shown.
    const auto firstBlue = [](Window& w) {
        const RecordingCanvas canvas = w.Paint();
        for (const auto* r : canvas.ofKind(Kind::Rectangle))
            if (r->pen == LightCurveKit().lightBlueThick) return Centre(r->deviceRect);
        ADD_FAILURE() << "no mark of channel B";
        return Point{};
    };
    // The light curve with channel B shown, its magnitudes 0.3 below the variable's.
    const auto showChannelB = [](Window& w) {
        w.LoadLightCurve();
        CPeriodView& v = w.view();
        v.m_bThreeColours = 1;
        v.m_bChannelB = 1;
        for (int i = 0; i < kCount; ++i) v.m_fMagB[i] = v.m_fMag[i] + 0.3f;
        FixRange(v);
    };
    const Case cases[] = {
        {"hidden channel B of three-colour data", showChannelB, [](Window& w) { w.view().m_bChannelB = 0; }, firstBlue},
        {"comparison star in channel B of one-colour data", showChannelB,
         [](Window& w) { w.view().m_bThreeColours = 0; }, firstBlue},
        {"phase point outside the active range", [](Window& w) { w.LoadPhases(); },
         [](Window& w) { w.view().m_iJDmax = 5; },
         [](Window& w) {
             for (const Mark& m : Window::PhaseMarks(w.Paint()))
                 if (m.point > 6) return m.device;
             return Point{};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        c.load(w);
        const Point at = c.where(w);
        w.Paint();
        c.hide(w);
        w.Paint();
        w.Right(at);
        EXPECT_TRUE(w.SwitchedOff().empty());
    }

    // An O-C entry off the plot: no question.
    Window oc;
    oc.LoadOC();
    const Mark mark = Window::OCMarks(oc.Paint()).at(3);
    oc.view().m_dOCJDTo = oc.view().m_dOCJD[2]; // the window ends before it: not plotted
    ComputeOC(oc.view(), kOCEpoch, kOCPeriod);
    oc.Right(mark.device);
    EXPECT_TRUE(oc.host.messages().empty());
}

TEST(Mouse, CutOutWithTwoReleasesAndBack) {
    Window w;
    w.LoadLightCurve();
    CPeriodView& v = w.view();
    w.Paint();
    v.scrollTo({100, 0});
    const double jdMin = v.m_dJDmin, jdMax = v.m_dJDmax, span = jdMax - jdMin;
    const double maximum = v.m_dJDMaximum, minimum = v.m_dJDMinimum;
    v.OnImageCutOut(); // key A
    w.Click(w.Client({330, 300}));
    EXPECT_EQ(v.m_bCursorLine, 1);
    EXPECT_EQ(v.m_nCursorX, 330);
    w.Click(w.Client({890, 300}));
    EXPECT_NEAR(v.m_dJDmin, jdMin + 80 * span / 800, 1e-9);
    EXPECT_NEAR(v.m_dJDmax, jdMin + 640 * span / 800, 1e-9);
    EXPECT_EQ(v.m_nZoomLevel, 1);
    EXPECT_EQ(v.m_bCursorLine, 0);
    EXPECT_EQ(w.host.beeps(), (std::vector<Beep>{{350, 100}, {400, 100}, {500, 100}}));
    // The clicks of a cut-out time nothing.
    EXPECT_EQ(v.m_dJDMaximum, maximum);
    EXPECT_EQ(v.m_dJDMinimum, minimum);
    v.ZoomBack(); // Esc
    EXPECT_EQ(v.m_dJDmin, jdMin);
    EXPECT_EQ(v.m_dJDmax, jdMax);
}

// A click on the settings strip left of the plot opens the settings; while a cut-out waits for its clicks it is
// none of them: the cut-out lies between the two clicks in the plot.
TEST(Mouse, ASettingsClickIsNoEdgeOfAWaitingCutOut) {
    Window w;
    w.LoadLightCurve();
    CPeriodView& v = w.view();
    w.Paint();
    const double jdMin = v.m_dJDmin, span = v.m_dJDmax - v.m_dJDmin;
    w.app.keyPress('A', 0, 'a');
    ASSERT_EQ(v.m_bCutOutMode, 1);
    w.host.answerDialog(131, {platform::DialogStep::cancel()});
    w.Click(w.Client({50, 300}));
    EXPECT_EQ(v.m_bCutOutMode, 1);
    EXPECT_LT(v.m_dSelJDFrom, 1);
    EXPECT_EQ(v.m_bCursorLine, 0);
    w.Click(w.Client({330, 300}));
    EXPECT_EQ(v.m_nZoomLevel, 0);
    w.Click(w.Client({890, 300}));
    EXPECT_EQ(v.m_nZoomLevel, 1);
    EXPECT_NEAR(v.m_dJDmin, jdMin + 80 * span / 800, 1e-9);
    EXPECT_NEAR(v.m_dJDmax, jdMin + 640 * span / 800, 1e-9);
    w.host.verifyDone();
}

// A double click after key A gives both ends of the cut-out at one time; the interval is widened around it, and
// the valid count shown is that of the points it holds (not of the empty interval before the widening).
TEST(Mouse, ACutOutOfOneDoubleClickCountsThePointsItShows) {
    Window w;
    w.LoadLightCurve();
    CPeriodView& v = w.view();
    const Point at = MarkOf(w.LightCurveMarks(w.Paint()), 5);
    w.app.keyPress('A', 0, 'a');
    ASSERT_EQ(v.m_bCutOutMode, 1);
    w.Press(at);
    w.Release(at);
    w.Input(MouseInput::LButtonDblClk, at);
    w.Release(at);
    EXPECT_EQ(v.m_nZoomLevel, 1);
    EXPECT_NEAR(v.m_dJDmax - v.m_dJDmin, 0.02, 1e-9);
    ASSERT_LT(v.m_dJDmin, v.m_dJD[5]);
    ASSERT_GT(v.m_dJDmax, v.m_dJD[5]);
    EXPECT_EQ(v.m_nPointsRead, 1);
    EXPECT_NE(w.Paint().findText("AnzValid= 1 von 12"), nullptr);
    // The calculations take that point, not the whole curve.
    const CPeriodView::IndexRange active = v.ActiveRange();
    EXPECT_EQ(active.first, 5);
    EXPECT_EQ(active.last, 5);
}

// A double click after key A on a point's time where the points lie closer than the widening around it: the
// cut-out takes, and counts, every point of the interval it shows, not only the point clicked.
TEST(Mouse, ACutOutOfOneDoubleClickOnAPointTakesAllThePointsItShows) {
    Window w;
    CPeriodView& v = w.view();
    std::vector<double> jd;
    std::vector<float> mags;
    for (int i = 0; i < 20; ++i) {
        jd.push_back(kStart + 0.004 * i);
        mags.push_back(12.0f + 0.1f * static_cast<float>(i % 5));
    }
    testing_support::LoadCurve(v, jd, mags);
    v.m_bNoCompStrip = 1;
    w.Paint();
    const Point at = w.Client({v.m_nPlotLeft, 300}); // the first point's time
    w.app.keyPress('A', 0, 'a');
    w.Press(at);
    w.Release(at);
    w.Input(MouseInput::LButtonDblClk, at);
    w.Release(at);
    ASSERT_EQ(v.m_nZoomLevel, 1);
    ASSERT_NEAR(v.m_dJDmin, jd[0] - 0.01, 1e-9);
    ASSERT_NEAR(v.m_dJDmax, jd[0] + 0.01, 1e-9);
    EXPECT_EQ(v.m_nPointsRead, 3); // the points at +0, +0.004 and +0.008 day
    EXPECT_NE(w.Paint().findText("AnzValid= 3 von 20"), nullptr);
    const CPeriodView::IndexRange active = v.ActiveRange();
    EXPECT_EQ(active.first, 0);
    EXPECT_EQ(active.last, 2);
}

// A cut-out whose edges lie on the times of two points holds them: a right click counts them as the cut-out did,
// losing only the point it switches off.
TEST(Mouse, ARightClickInACutOutWithEdgesOnPointsKeepsTheEdgePointsInTheCount) {
    const struct {
        const char* name;
        int point; // the point clicked, -1 for none
    } cases[] = {
        {"beside every point", -1}, {"on the first edge point", 2}, {"inside", 5}, {"on the last edge point", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.LoadLightCurve();
        CPeriodView& v = w.view();
        v.OnImageCutOut();
        v.m_dSelJDFrom = v.m_dJD[2];
        v.m_dSelJDTo = v.m_dJD[8];
        v.ZoomToSelection();
        ASSERT_EQ(v.m_nPointsRead, 7);
        w.Right(c.point < 0 ? Point{0, 0} : MarkOf(w.LightCurveMarks(w.Paint()), c.point));
        EXPECT_EQ(w.SwitchedOff(), c.point < 0 ? std::set<int>{} : std::set<int>{c.point});
        const int expected = c.point < 0 ? 7 : 6;
        EXPECT_EQ(v.m_nPointsRead, expected);
        EXPECT_NE(w.Paint().findText(platform::format("AnzValid= %i von 12", expected)), nullptr);
    }
}

// A cut-out from the plot's left edge starts exactly at the first point's time: that point is in the cut-out, in
// the points the fit and the search take, and in the valid count shown.
TEST(Mouse, ACutOutWhoseEdgeLiesOnAPointCountsThatPoint) {
    Window w;
    w.LoadLightCurve();
    CPeriodView& v = w.view();
    const std::vector<Mark> marks = w.LightCurveMarks(w.Paint());
    const double first = v.m_dJDmin;
    w.app.keyPress('A', 0, 'a');
    w.Click(w.Client({v.m_nPlotLeft, 300}));
    w.Click(MarkBetween(marks, 3, 4));
    ASSERT_EQ(v.m_nZoomLevel, 1);
    ASSERT_EQ(v.m_dJDmin, first);
    EXPECT_EQ(v.m_iJDmin, 0);
    EXPECT_EQ(v.m_iJDmax, 3);
    EXPECT_EQ(v.m_nPointsRead, 4);
    EXPECT_NE(w.Paint().findText("AnzValid= 4 von 12"), nullptr);
}

// A point switched off by the right button stays out of the valid count after a cut-out and the way back (Esc).
TEST(Mouse, APointSwitchedOffStaysOutOfTheCountThroughACutOutAndBack) {
    Window w;
    w.LoadLightCurve();
    CPeriodView& v = w.view();
    const std::vector<Mark> marks = w.LightCurveMarks(w.Paint());
    w.Right(MarkOf(marks, 4));
    ASSERT_EQ(w.SwitchedOff(), std::set<int>{4});
    EXPECT_EQ(v.m_nPointsRead, 11);
    w.app.keyPress('A', 0, 'a');
    // Halfway between points 2 and 3, and between 7 and 8.
    const auto between = [&](int a, int b) { return MarkBetween(marks, a, b); };
    w.Click(between(2, 3));
    w.Click(between(7, 8));
    ASSERT_EQ(v.m_nZoomLevel, 1);
    EXPECT_EQ(v.m_nPointsRead, 4); // points 3, 5, 6 and 7
    w.app.keyPress(platform::VK_ESCAPE, 0, 27);
    ASSERT_EQ(v.m_nZoomLevel, 0);
    EXPECT_EQ(v.m_nPointsRead, 11);
    EXPECT_NE(w.Paint().findText("AnzValid= 11 von 12"), nullptr);
}

// In a cut-out the right button recounts the valid points of the cut-out, not of the whole curve; a right click
// beside every point recounts as well.
TEST(Mouse, ARightClickInACutOutCountsThePointsOfTheCutOut) {
    Window w;
    w.LoadLightCurve();
    CPeriodView& v = w.view();
    const std::vector<Mark> marks = w.LightCurveMarks(w.Paint());
    const auto between = [&](int a, int b) { return MarkBetween(marks, a, b); };
    w.app.keyPress('A', 0, 'a');
    w.Click(between(2, 3));
    w.Click(between(7, 8));
    ASSERT_EQ(v.m_nZoomLevel, 1);
    ASSERT_EQ(v.m_nPointsRead, 5); // points 3 to 7
    w.Right({0, 0});
    EXPECT_EQ(v.m_nPointsRead, 5);
    w.Right(MarkOf(w.LightCurveMarks(w.Paint()), 5));
    ASSERT_EQ(w.SwitchedOff(), std::set<int>{5});
    EXPECT_EQ(v.m_nPointsRead, 4);
    EXPECT_NE(w.Paint().findText("AnzValid= 4 von 12"), nullptr);
}

TEST(Mouse, MinimumTimedWithItsErrorByClicks) {
    for (int hjd : {0, -1}) {
        SCOPED_TRACE(hjd);
        Window w;
        w.LoadLightCurve();
        CPeriodView& v = w.view();
        v.m_nHJD = hjd;
        v.m_bNoCompStrip = 0; // own photometry: the heliocentric time follows
        v.m_nRAh = 20;
        v.m_fRAmin = 30;
        v.m_fDEdeg = 40;
        v.m_nExtremaMin = 1;
        v.m_nExtremaMax = 0;
        v.scrollTo({200, 0});
        const std::vector<Mark> marks = w.LightCurveMarks(w.Paint());
        const double span = v.m_dJDmax - v.m_dJDmin;

        // Key S, then the error range clicked right to left: a positive half width; no time changes.
        v.m_nErrorRangeState = 1;
        w.Click(w.Client({700, 200}));
        w.Click(w.Client({600, 200}));
        EXPECT_NEAR(v.m_fErrMin, 100 * span / 800 / 2, 1e-6);
        EXPECT_EQ(v.m_nErrorRangeState, 0);
        EXPECT_EQ(v.m_dJDMinimum, 0);
        EXPECT_EQ(v.m_dJDMinimumHel, 0);

        // Press and release on the faintest point: the minimum at its time and magnitude.
        int faintest = 0;
        for (int i = 1; i < kCount; ++i)
            if (v.m_fMag[i] > v.m_fMag[faintest]) faintest = i;
        Mark at{};
        for (const Mark& m : marks)
            if (m.point == faintest) at = m;
        w.Click(at.device);
        EXPECT_NEAR(v.m_dJDMinimum, v.m_dJD[faintest], span / 800);
        EXPECT_NEAR(v.m_fMinMag[0], v.m_fMag[faintest], (v.m_fPlotMagBottom - v.m_fPlotMagTop) / 500);
        if (hjd == 0) {
            EXPECT_NEAR(v.m_dJDMinimumHel, v.HeliocentricJD(v.m_dJDMinimum), 1e-9);
        } else {
            EXPECT_EQ(v.m_dJDMinimumHel, 0);
        }
        EXPECT_NEAR(v.m_fErrMin, 100 * span / 800 / 2, 1e-6); // untouched by the timing

        // The drawn marker stands within a pixel of the click.
        bool marker = false;
        const RecordingCanvas canvas = w.Paint();
        for (const auto* r : canvas.ofKind(Kind::Line))
            if (r->logical[0].x == r->logical[1].x && r->logical[0].y == v.m_nPlotTop + 10 &&
                std::abs(r->device[0].x - at.device.x) <= 1)
                marker = true;
        EXPECT_TRUE(marker);
    }
}

// A time clicked on data of undetermined time base (a MUNIWIN file without its note, a CBA/PERANSO file without
// (JD) or (HJD)) is shown as the time taken, in the clock lines and as a JD of its own; no heliocentric line
// reads 0.
TEST(Mouse, ATimeOfUndeterminedBaseIsShownAsTaken) {
    Window w;
    w.LoadLightCurve();
    CPeriodView& v = w.view();
    v.m_nHJD = -1;
    v.m_bNoCompStrip = 0;
    v.m_nExtremaMin = 1;
    v.m_nExtremaMax = 0;
    const std::vector<Mark> marks = w.LightCurveMarks(w.Paint());
    w.Click(MarkOf(marks, 6));
    const double taken = v.m_dJDMinimum;
    ASSERT_NEAR(taken, v.m_dJD[6], (v.m_dJDmax - v.m_dJDmin) / 800);

    const RecordingCanvas canvas = w.Paint();
    EXPECT_NE(canvas.findText(platform::format("JD:    %9.5f", taken)), nullptr);
    EXPECT_NE(canvas.findText("GMT:   " + CPeriodView::JDToClockText(taken, "GMT")), nullptr);
    EXPECT_EQ(canvas.findText("JDhel"), nullptr);
    EXPECT_EQ(canvas.findText("JDgeo"), nullptr);
    EXPECT_EQ(canvas.findText("12:00:00"), nullptr);
}

// A click that gives the view the keyboard lands anywhere: beside or below the plot box, or inside it but before
// or after every shown point (the ends of a cut-out made with two clicks). Such a press or release times
// nothing; the searched extrema stay for the report.
TEST(Mouse, AStrayClickOutsideThePlotOrThePointsTimesNothing) {
    struct Case {
        const char* what;
        Point press, release; // logical
        bool cutOut;          // the clicks fall on a cut-out made with two clicks between the points
        bool maximumTimed;    // the press lies on the points
    };
    const Case cases[] = {
        {"information area right of and below the plot", {1100, 650}, {1100, 650}, false, false},
        {"comparison strip below the plot", {600, 580}, {600, 580}, false, false},
        {"left of the plot", {200, 300}, {200, 300}, false, false},
        {"above the plot box", {600, 5}, {600, 5}, false, false},
        {"pressed on the points, released beside the plot", {650, 300}, {1080, 300}, false, true},
        {"inside the cut-out's box, before its first point", {252, 300}, {252, 300}, true, false},
        {"inside the cut-out's box, after its last point", {1048, 300}, {1048, 300}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        w.LoadLightCurve();
        CPeriodView& v = w.view();
        v.m_bNoCompStrip = 0;
        v.m_nRAh = 20;
        v.m_fRAmin = 30;
        v.m_fDEdeg = 40;
        v.m_nExtremaMax = 1;
        v.m_nExtremaMin = 1;
        w.Paint();
        if (c.cutOut) {
            // Key A, then two releases between points 2 and 3 and between points 8 and 9.
            const double span = v.m_dJDmax - v.m_dJDmin;
            const auto xOf = [&](double t) { return 250 + static_cast<int>((t - v.m_dJDmin) * 800 / span); };
            v.OnImageCutOut();
            w.Release(w.Client({xOf(kStart + 0.25), 300}));
            w.Release(w.Client({xOf(kStart + 0.85), 300}));
            ASSERT_EQ(v.m_nZoomLevel, 1);
            w.Paint();
        }
        ASSERT_TRUE(w.app.routeCommand(kSearchMaximum));
        ASSERT_TRUE(w.app.routeCommand(kSearchMinimum));
        const double maximum = v.m_dJDMaximum, minimum = v.m_dJDMinimum, minimumHel = v.m_dJDMinimumHel;
        const float minMag = v.m_fMinMag[0];
        ASSERT_GT(minimum, kStart);

        w.Press(w.Client(c.press));
        w.Release(w.Client(c.release));
        EXPECT_EQ(v.m_dJDMinimum, minimum);
        EXPECT_EQ(v.m_dJDMinimumHel, minimumHel);
        EXPECT_EQ(v.m_fMinMag[0], minMag);
        if (c.maximumTimed) {
            EXPECT_NE(v.m_dJDMaximum, maximum);
            EXPECT_GE(v.m_dJDMaximum, kStart);
            EXPECT_LE(v.m_dJDMaximum, kStart + 0.1 * (kCount - 1));
        } else {
            EXPECT_EQ(v.m_dJDMaximum, maximum);
        }
    }
}

TEST(Mouse, RightButtonSwitchesPointsOff) {
    Window w;
    w.LoadLightCurve();
    CPeriodView& v = w.view();
    // Two points on one place go together.
    v.m_dJD[4] = v.m_dJD[3] + 0.001;
    v.m_fMag[4] = v.m_fMag[3];
    w.Right(MarkOf(w.LightCurveMarks(w.Paint()), 3));
    EXPECT_EQ(w.SwitchedOff(), (std::set<int>{3, 4}));
    EXPECT_EQ(w.host.beeps(), (std::vector<Beep>{{800, 20}, {800, 20}}));
    EXPECT_EQ(v.m_nPointsRead, kCount - 2);

    // The last point switched on: the magnitude range stays.
    for (int i = 0; i < kCount; ++i)
        if (i != 7 && v.m_dJD[i] > 0) v.m_dJD[i] = -v.m_dJD[i];
    const float low = v.m_fMagMin, high = v.m_fMagMax;
    w.Right(MarkOf(w.LightCurveMarks(w.Paint()), 7));
    EXPECT_EQ(v.m_dJD[7] < 0, true);
    EXPECT_EQ(v.m_fMagMin, low);
    EXPECT_EQ(v.m_fMagMax, high);
}

TEST(Mouse, SuperWaspKillModeAsksOnceForTheCamera) {
    struct Case {
        const char* name;
        int swasp;
        int answer;        // 0: no question
        std::set<int> off; // points switched off
        int killModeAfter;
    };
    // Points 3 and 4 lie on one place; points 3, 5 and 9 are of camera 144.
    const Case cases[] = {
        {"Yes: the camera's points", 1, platform::IDYES, {3, 5, 9}, 0},
        {"No: nothing, the mode ends", 1, platform::IDNO, {}, 0},
        {"not SuperWASP: nothing, the mode stays", 0, 0, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.LoadLightCurve();
        CPeriodView& v = w.view();
        v.m_bSrcSwasp = c.swasp;
        v.m_dJD[4] = v.m_dJD[3] + 0.001;
        v.m_fMag[4] = v.m_fMag[3];
        for (int i = 0; i < kCount; ++i) v.m_nCamera[i] = (i == 3 || i == 5 || i == 9) ? 144 : 141;
        v.m_bSwaspKillMode = 1; // key D
        const std::vector<Mark> marks = w.LightCurveMarks(w.Paint());
        if (c.answer) w.host.answerMessage("cam=144", "SWASP Alle Werte dieser Kamera", c.answer);
        w.Right(MarkOf(marks, 3));
        EXPECT_EQ(w.SwitchedOff(), c.off);
        EXPECT_EQ(v.m_bSwaspKillMode, c.killModeAfter);
        EXPECT_EQ(static_cast<int>(w.host.messages().size()), c.answer ? 1 : 0);
        if (c.answer == platform::IDYES) {
            EXPECT_EQ(v.m_nSelCamera, 144);
        }
    }
}

TEST(Mouse, TimeDistanceByTwoPressesTimesNothing) {
    Window w;
    w.LoadLightCurve();
    CPeriodView& v = w.view();
    v.m_nExtremaMax = 1;
    w.Paint();
    const double span = v.m_dJDmax - v.m_dJDmin;
    v.m_nMeasureState = 1; // Shift+D
    w.Click({300, 100});
    EXPECT_EQ(v.m_nMeasureState, 2);
    w.host.answerMessage(platform::format("JD -Differenz=   %.3f", 500 * span / 800), "JD Differenz", platform::IDOK);
    w.Click({800, 150});
    EXPECT_EQ(v.m_nMeasureState, 0);
    EXPECT_NEAR(v.m_dPeriodCopy, 500 * span / 800, 1e-9);
    EXPECT_EQ(v.m_dFourierPeriod, static_cast<float>(v.m_dPeriodCopy));
    EXPECT_EQ(v.m_dJDMaximum, 0);
    EXPECT_EQ(v.m_dJDMinimum, 0);
    EXPECT_EQ(w.host.beeps(), (std::vector<Beep>{{600, 300}, {900, 300}}));
}

TEST(Mouse, OCWindowByDragAndByTwoClicks) {
    struct Case {
        const char* name;
        bool clicks;  // key A first
        int from, to; // logical x
        double windowFrom, windowTo;
    };
    const double first = kOCEpoch + 0.0, last = kOCEpoch + (440 + 0.33) * kOCPeriod, span = last - first;
    const auto at = [&](int x) { return first + (x - 100) * span / 800; };
    const Case cases[] = {
        {"drag left to right", false, 300, 700, at(300), at(700)},
        {"drag right to left: the whole range", false, 700, 300, first, last},
        {"drag released beside the box", false, 300, 960, at(300), last},
        {"two clicks", true, 300, 700, at(300), at(700)},
        {"two clicks right to left", true, 700, 300, at(300), at(700)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.LoadOC();
        CPeriodView& v = w.view();
        w.Paint();
        if (c.clicks) {
            v.m_nOCClickState = 1; // key A
            w.Click({c.from, 300});
            w.Click({c.to, 300});
            EXPECT_EQ(v.m_nOCClickState, -1);
            EXPECT_NEAR(v.m_dOCJDFrom, c.windowFrom, 1e-6);
            EXPECT_NEAR(v.m_dOCJDTo, c.windowTo, 1e-6);
            EXPECT_EQ(w.host.beeps(), (std::vector<Beep>{{350, 100}, {550, 100}}));
            continue;
        }
        w.Press({c.from, 300});
        EXPECT_EQ(v.m_nOCClickState, 5);
        w.Release({c.to, 300});
        EXPECT_EQ(v.m_nOCClickState, 0);
        EXPECT_NEAR(v.m_dOCJDFrom, c.windowFrom, 1e-6);
        EXPECT_NEAR(v.m_dOCJDTo, c.windowTo, 1e-6);
        int inside = 0;
        for (int i = 0; i < kCount; ++i)
            if (v.m_dOCJD[i] > v.m_dOCJDFrom && v.m_dOCJD[i] < v.m_dOCJDTo) ++inside;
        EXPECT_EQ(v.m_nOCUsed, inside);
    }
}

// The period panel of the phase view (1100 to 1500, axis 0.5 to 2.5 days) and the B-R panels.
TEST(Mouse, PanelsAnswerOnlyInsideTheirFrame) {
    Window w;
    w.LoadPhases();
    CPeriodView& v = w.view();
    v.m_bSearchPanel = 1;
    v.m_dPeriodFrom = 0.5;
    v.m_dPeriodTo = 2.5;
    // The axis labels of the drawing, at their grid lines.
    std::vector<std::pair<int, double>> labels;
    const RecordingCanvas canvas = w.Paint();
    for (const auto* r : canvas.texts())
        if (r->logical[0].y == 708 && r->logical[0].x >= 1100) labels.emplace_back(r->logical[0].x, std::stod(r->text));
    ASSERT_EQ(labels.size(), 5u);
    const double period = v.m_dPeriod;
    for (const auto& [x, value] : labels) {
        SCOPED_TRACE(x);
        w.Press({x, 400});
        EXPECT_NEAR(v.m_dPeriod, value, 1e-4);
        EXPECT_EQ(v.m_dFourierPeriod, v.m_dPeriod);
    }
    v.m_dPeriod = period;
    for (Point beside : {Point{1095, 400}, Point{1300, 720}, Point{1510, 400}}) {
        w.Press(beside);
        EXPECT_EQ(v.m_dPeriod, period);
    }

    // A new search range picked right to left comes out in order; the axis keeps the range searched over until
    // the second release.
    v.m_nSearchRangeState = 1; // key A
    w.Click({labels[3].first, 400});
    EXPECT_EQ(v.m_nSearchRangeState, 2);
    w.Click({labels[1].first, 400});
    EXPECT_EQ(v.m_nSearchRangeState, 0);
    EXPECT_NEAR(v.m_dPeriodFrom, labels[1].second, 1e-4);
    EXPECT_NEAR(v.m_dPeriodTo, labels[3].second, 1e-4);
    EXPECT_EQ(v.m_dPeriodFromSaved, 0.5);
    EXPECT_EQ(v.m_dPeriodToSaved, 2.5);

    // The period box names what lies under the cursor; beside a panel there is none.
    struct Case {
        const char* name;
        std::function<void(CPeriodView&)> set;
        Point at;
        const char* text; // nullptr: no box
    };
    const Case cases[] = {
        {"phase panel", [](CPeriodView&) {}, {1200, 400}, "Periode =  1.0000 d\nFrequenz =  1.0000 1/d"},
        {"period 0: no frequency",
         [](CPeriodView& m) {
             m.m_dPeriodFrom = 0;
             m.m_dPeriodTo = 4;
         },
         {1100, 400},
         "Periode =  0.0000 d"},
        {"beside the panel", [](CPeriodView&) {}, {1050, 400}, nullptr},
        {"B-R Blazhko panel",
         [](CPeriodView& m) {
             m.m_bPhaseView = 0;
             m.m_bBRView = 1;
             m.m_nBlazhkoMode = 1;
             m.m_dBlazhkoFrom = 10;
             m.m_dBlazhkoTo = 50;
         },
         {1200, 400},
         "Blazhko-Periode = 20.0000 d\nFrequenz =  0.0500 1/d"},
        {"B-R period panel at 1000",
         [](CPeriodView& m) {
             m.m_bPhaseView = 0;
             m.m_bBRView = 1;
             m.m_nBlazhkoMode = 0;
             m.m_dPeriodFrom = 1;
             m.m_dPeriodTo = 5;
         },
         {1000, 400},
         "Periode =  1.0000 d\nFrequenz =  1.0000 1/d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window p;
        p.LoadPhases();
        p.view().m_bSearchPanel = 1;
        p.view().m_dPeriodFrom = 0.5;
        p.view().m_dPeriodTo = 2.5;
        c.set(p.view());
        p.Right(c.at);
        if (!c.text) {
            EXPECT_TRUE(p.host.messages().empty());
            continue;
        }
        ASSERT_EQ(p.host.messages().size(), 1u);
        EXPECT_EQ(p.host.messages()[0].text, c.text);
        EXPECT_EQ(p.host.messages()[0].caption, "Klick-Periode:");
        EXPECT_TRUE(p.SwitchedOff().empty());
    }
}

TEST(Mouse, PhaseClicksShiftTheEpochAndNeedAPeriod) {
    // The clicked point moves to phase 1 and the middle cycle's epoch is the timing: heliocentric data keep it as
    // the heliocentric time, geocentric data as the time, corrected; a maximum when one is wanted.
    struct Case {
        const char* name;
        int cycles;
        int hjd;
        bool maximum;
    };
    const Case cases[] = {
        {"heliocentric minimum, 1 cycle", 1, 1, false},
        {"heliocentric minimum, 2 cycles", 2, 1, false},
        {"geocentric maximum", 1, 0, true},
        {"geocentric minimum", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.LoadPhases();
        CPeriodView& v = w.view();
        v.m_nPhaseCycles = c.cycles;
        v.m_nExtremaMax = c.maximum ? 1 : 0;
        v.m_nExtremaMin = c.maximum ? 0 : 1;
        v.m_nHJD = c.hjd;
        v.m_nRAh = 20;
        v.m_fRAmin = 30;
        v.m_fDEdeg = 40;
        const Mark target = Window::PhaseMarks(w.Paint()).at(2);
        w.Click(target.device);
        const double f = (v.m_dJD[target.point] - v.m_dEpoch) / v.m_dPeriod;
        EXPECT_NEAR(f - std::round(f), 0, 1.0 / (500 * c.cycles) + 1e-9); // within a pixel
        const double middle = std::floor(std::floor((v.m_dJDmax - v.m_dJDmin) / v.m_dPeriod) / 2);
        const double timed = v.m_dEpoch + middle * v.m_dPeriod;
        const double time = c.maximum ? v.m_dJDMaximum : v.m_dJDMinimum;
        const double heliocentric = c.maximum ? v.m_dJDMaximumHel : v.m_dJDMinimumHel;
        if (c.hjd == 1) {
            EXPECT_NEAR(heliocentric, timed, 1e-9);
        } else {
            EXPECT_NEAR(time, timed, 1e-9);
            EXPECT_NEAR(heliocentric, v.HeliocentricJD(time), 1e-9);
        }
        EXPECT_EQ(c.maximum ? v.m_dJDMinimum : v.m_dJDMaximum, 0);
        EXPECT_EQ(w.host.beeps().back(), (Beep{c.maximum ? 600 : 400, 200}));
    }
    // Error range in the phase view: the half width in days for the stretch shown.
    for (int cycles : {1, 2}) {
        Window w;
        w.LoadPhases();
        CPeriodView& v = w.view();
        v.m_nPhaseCycles = cycles;
        w.Paint();
        v.m_nErrorRangeState = 1;
        w.Click({600, 300});
        w.Click({500, 300});
        EXPECT_NEAR(v.m_fErrMin, 100.0 / (500 * cycles) / 2, 1e-6);
    }
    // A curve without a usable period: nothing changes.
    Window w;
    w.LoadPhases();
    CPeriodView& v = w.view();
    v.m_dPeriod = 0;
    w.Paint();
    const double epoch = v.m_dEpoch;
    w.Click({500, 300});
    EXPECT_EQ(v.m_dEpoch, epoch);
    EXPECT_EQ(v.m_dJDMinimum, 0);
    EXPECT_TRUE(w.host.beeps().empty());
}

// The first edge of an error range stays where it was clicked when a cut-out comes before the second: the half
// width is that of the two clicked times. Edges clicked in different views (a time and a phase) have no distance:
// the errors stay, and the second click moves no epoch.
TEST(Mouse, ErrorRangeAcrossACutOutOrAViewChange) {
    {
        Window w;
        w.LoadLightCurve();
        CPeriodView& v = w.view();
        v.m_nExtremaMin = 1;
        v.m_nExtremaMax = 0;
        w.Paint();
        w.app.keyPress('S', 0, 's');
        w.Click({300, 200});
        const double first = *v.XToTime(300);
        w.app.keyPress('A', 0, 'a');
        w.Click({500, 200});
        w.Click({700, 200});
        ASSERT_EQ(v.m_nZoomLevel, 1);
        w.Paint();
        w.Click({900, 200});
        EXPECT_NEAR(v.m_fErrMin, std::fabs(*v.XToTime(900) - first) / 2, 1e-6);
        EXPECT_EQ(v.m_nErrorRangeState, 0);
    }
    struct Case {
        const char* name;
        int firstView, secondView;
    };
    for (const Case c : {Case{"light curve, then fold", kViewLightCurve, kViewFold},
                         Case{"fold, then light curve", kViewFold, kViewLightCurve}}) {
        SCOPED_TRACE(c.name);
        Window w;
        w.LoadLightCurve();
        CPeriodView& v = w.view();
        v.m_nExtremaMin = 1;
        v.m_nExtremaMax = 0;
        v.m_fErrMin = 0.004f;
        ASSERT_TRUE(w.app.routeCommand(c.firstView));
        w.Paint();
        w.app.keyPress('S', 0, 's');
        w.Click({300, 200});
        ASSERT_TRUE(w.app.routeCommand(c.secondView));
        w.Paint();
        const double epoch = v.m_dEpoch;
        w.Click({700, 200});
        EXPECT_EQ(v.m_fErrMin, 0.004f);
        EXPECT_EQ(v.m_nErrorRangeState, 0);
        EXPECT_EQ(v.m_dEpoch, epoch);
    }
}

TEST(Mouse, RightClickAtAPumpOfTheFitStopsItAndSwitchesNothingOff) {
    Window w;
    w.LoadLightCurve();
    CPeriodView& v = w.view();
    const std::vector<Mark> marks = w.LightCurveMarks(w.Paint());
    v.m_dFourierPeriod = 0.4;
    w.host.atPump(1, [&] {
        w.Move(marks[5].device);
        EXPECT_EQ(v.cursor(), platform::CursorShape::Wait);
        w.Right(marks[5].device);
    });
    EXPECT_EQ(v.FitFourierSearch(2), -1);
    EXPECT_EQ(v.m_bFitRunning, 0);
    EXPECT_TRUE(w.SwitchedOff().empty());
}

TEST(Mouse, MovementAsksOnlyForTheBandsOfTheLineAndTheProbe) {
    Window w;
    w.LoadLightCurve();
    CPeriodView& v = w.view();
    w.Paint();
    const int full = w.host.repaintCount(v);
    using Rect = platform::Rect;
    auto parts = [&] {
        std::vector<Rect> rects;
        for (const auto& part : w.host.partRepaints()) rects.push_back(part.logical);
        w.host.clearRecords();
        return rects;
    };
    w.Move({400, 100}); // nothing on
    EXPECT_TRUE(parts().empty());
    v.m_bCursorLine = 1; // key I
    v.m_nCursorX = 400;
    w.Move({700, 100});
    EXPECT_EQ(parts(), (std::vector<Rect>{{320, 0, 480, 1000}, {620, 0, 780, 1000}}));
    w.Move({710, 100});
    EXPECT_EQ(parts(), (std::vector<Rect>{{620, 0, 790, 1000}}));
    v.scrollTo({100, 0});
    w.Move({710, 100}); // logical 810
    EXPECT_EQ(parts(), (std::vector<Rect>{{630, 0, 890, 1000}}));
    EXPECT_EQ(w.host.repaintCount(v), full);

    // A press or release asks for one whole repaint, even when its steps ask several times.
    v.m_bCursorLine = 0;
    v.OnImageCutOut();
    w.Click({300, 100});
    EXPECT_EQ(w.host.repaintCount(v), full + 2);
    w.Press({700, 100});
    EXPECT_EQ(w.host.repaintCount(v), full + 3);
    w.Release({700, 100}); // the second release of the cut-out zooms and repaints
    EXPECT_EQ(v.m_nZoomLevel, 1);
    EXPECT_EQ(w.host.repaintCount(v), full + 4);
}

// A fold without a point shown (nothing read, or a reader that found no time emptied the curve) offers nothing
// to time: a click there neither times an extremum nor moves the epoch.
TEST(Mouse, AFoldWithoutAPointTimesNothing) {
    struct Road {
        const char* name;
        std::function<void(Window&)> empty;
    };
    const std::string muniwin = "JD V-C s1 V-K1 s2\nJD: geocentric, Filter: V, Aperture: 3\n"
                                "2460537.30000 0.500 0.010 1.200 0.010\n2460537.31000 0.520 0.010 1.200 0.010\n";
    const Road roads[] = {
        {"fresh window", [](Window&) {}},
        {"O-C file of JD in the first column read from a MUNIWIN file",
         [&](Window& w) {
             w.host.answerFileDialog({w.folder.write("CYG_SynEA_muniwin.txt", muniwin)});
             ASSERT_TRUE(w.app.routeCommand(kOcReadJDFirst));
         }},
        {"GEOS file read from a result file",
         [](Window& w) {
             w.host.answerFileDialog({std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt"});
             ASSERT_TRUE(w.app.routeCommand(kOcReadGeos));
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Window w;
        road.empty(w);
        ASSERT_EQ(w.view().m_nPoints, 0);
        // The period search finds too few points and shows the fold.
        ASSERT_TRUE(w.app.routeCommand(kPeriodSearch));
        CPeriodView& v = w.view();
        ASSERT_EQ(v.m_bPhaseView, 1);
        w.Paint();
        const double epoch = v.m_dEpoch;
        w.host.clearRecords();
        for (const Point logical : {Point{731, 300}, Point{318, 100}}) {
            w.Click(w.Client(logical));
            w.Input(MouseInput::LButtonDblClk, w.Client(logical));
            w.Release(w.Client(logical));
        }
        EXPECT_EQ(v.m_dJDMinimum, 0);
        EXPECT_EQ(v.m_dJDMinimumHel, 0);
        EXPECT_EQ(v.m_dJDMaximum, 0);
        EXPECT_EQ(v.m_dEpoch, epoch);
        EXPECT_TRUE(w.host.messages().empty());
        EXPECT_TRUE(w.host.beeps().empty());
    }
}

// One night that holds a minimum, folded on a period longer than the night: a click on the dip times the dip's
// own time, whatever the base of the times; a click at a phase the night does not reach times nothing.
TEST(Mouse, AFoldClickTimesTheClickedPhaseWithinTheData) {
    constexpr double kFirst = 2460000.3, kDip = 2460000.4, kPeriod = 0.8;
    for (int hjd : {1, 0}) {
        SCOPED_TRACE(hjd == 1 ? "heliocentric" : "geocentric");
        Window w;
        std::vector<double> jd;
        std::vector<float> mags;
        for (int i = 0; i < 60; ++i) {
            const double t = kFirst + 0.2 * i / 59;
            jd.push_back(t);
            mags.push_back(12.0f + 0.5f * static_cast<float>(std::exp(-std::pow((t - kDip) / 0.02, 2))));
        }
        testing_support::LoadCurve(w.view(), jd, mags);
        CPeriodView& v = w.view();
        v.m_dPeriod = kPeriod;
        v.m_dEpoch = kFirst;
        v.m_bPhaseView = 1;
        v.m_bLightCurveView = 0;
        v.m_nHJD = hjd;
        v.m_nRAh = 20;
        v.m_fRAmin = 30;
        v.m_fDEdeg = 40;
        w.Paint();
        // The dip lies at phase 0.125: 62.5 pixels right of the plot's left edge.
        w.Click(w.Client({v.m_nPlotLeft + 62, 300}));
        const double timed = hjd == 1 ? v.m_dJDMinimumHel : v.m_dJDMinimum;
        EXPECT_NEAR(timed, kDip, kPeriod / 500 + 1e-9);
        if (hjd == 0) {
            EXPECT_NEAR(v.m_dJDMinimumHel, v.HeliocentricJD(v.m_dJDMinimum), 1e-9);
        }
        EXPECT_EQ(w.host.beeps().back(), (Beep{400, 200}));

        // The fold now shows the night from phase 0.875 over 1 to 0.125: at phase 0.6 it shows no point.
        v.m_dJDMinimum = v.m_dJDMinimumHel = 0;
        w.host.clearRecords();
        w.Click(w.Client({v.m_nPlotLeft + 300, 300}));
        EXPECT_EQ(v.m_dJDMinimum, 0);
        EXPECT_EQ(v.m_dJDMinimumHel, 0);
        EXPECT_TRUE(w.host.beeps().empty());
    }
}

// The count shown ("AnzValid", the pictures, the MiniMax report) after a right click is that of the points
// switched on in the shown interval: in a cut-out the cut-out's, as the cut-out counted them; the whole curve's
// at the top level.
TEST(Mouse, ARightClickKeepsTheCountOfTheShownInterval) {
    for (bool cutOut : {true, false}) {
        SCOPED_TRACE(cutOut ? "cut-out" : "whole curve");
        Window w;
        w.LoadLightCurve();
        CPeriodView& v = w.view();
        w.Paint();
        if (cutOut) {
            w.app.keyPress('A', 0, 'a');
            w.Click(w.Client({330, 300}));
            w.Click(w.Client({890, 300}));
            ASSERT_EQ(v.m_nZoomLevel, 1);
        }
        const auto onInInterval = [&] {
            int on = 0;
            for (int i = 0; i < kCount; ++i) on += v.m_dJD[i] > v.m_dJDmin && v.m_dJD[i] < v.m_dJDmax;
            return on;
        };
        const int before = onInInterval();
        ASSERT_EQ(v.m_nPointsRead, cutOut ? before : kCount);
        const std::vector<Mark> marks = w.LightCurveMarks(w.Paint());
        w.Right(Target(marks, v.scrollPosition()).device);
        ASSERT_EQ(onInInterval(), before - 1);
        EXPECT_EQ(v.m_nPointsRead, cutOut ? before - 1 : kCount - 1);
        EXPECT_TRUE(w.Paint().findText(platform::format("AnzValid= %i von %i", v.m_nPointsRead, kCount)));
    }
}

// An entry deleted by the right button is no entry outside a window: Esc gives the window's entries back and
// leaves it deleted, whether it went before the window was chosen or while the window was shown.
TEST(Mouse, ADeletedOCEntryStaysDeletedThroughAWindowAndEsc) {
    Window w;
    w.LoadOC();
    CPeriodView& v = w.view();
    const std::vector<Mark> whole = Window::OCMarks(w.Paint());
    // The marks are drawn in list order, one for each entry plotted.
    const auto markOfEntry = [&](int entry) {
        const std::vector<Mark> marks = Window::OCMarks(w.Paint());
        int drawn = 0;
        for (int i = 0; i < entry; ++i) drawn += v.m_nOCPlot[1][i] != -1;
        return MarkOf(marks, drawn);
    };
    const auto remove = [&](int entry) {
        w.host.answerMessage(platform::format("Index=%i ", entry), "Klick-Datum Punkt", platform::IDYES);
        w.Right(markOfEntry(entry));
    };
    remove(2);
    w.app.keyPress('A', 0, 'a');
    w.Click(MarkBetween(whole, 0, 1));
    w.Click(MarkBetween(whole, 5, 6));
    EXPECT_EQ(w.EntriesOff(), (std::set<int>{0, 2, 6, 7, 8, 9, 10, 11}));
    remove(4);
    w.app.keyPress(platform::VK_ESCAPE, 0, 0);
    EXPECT_EQ(w.EntriesOff(), (std::set<int>{2, 4}));
    EXPECT_EQ(v.m_nOCUsed, kCount - 2);
    EXPECT_EQ(Window::OCMarks(w.Paint()).size(), static_cast<std::size_t>(kCount - 2));
}

// A press and release at one place (a click, not a drag) leaves the O-C window as it was, so the next
// computation still shows the entries inside it.
TEST(Mouse, AClickWithoutADragKeepsTheOCWindow) {
    const struct {
        const char* name;
        bool window; // a window chosen by a drag first
        int releaseOffset;
    } cases[] = {{"whole list", false, 0},
                 {"whole list, a pixel off", false, 1},
                 {"window", true, 0},
                 {"window, a pixel back", true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.LoadOC();
        CPeriodView& v = w.view();
        const std::vector<Mark> marks = Window::OCMarks(w.Paint());
        if (c.window) {
            w.Press(MarkBetween(marks, 1, 2));
            w.Release(MarkBetween(marks, 8, 9));
        }
        const double from = v.m_dOCJDFrom, to = v.m_dOCJDTo;
        const int used = v.m_nOCUsed;
        const Point at = MarkOf(marks, 5);
        w.Press(at);
        w.Release({at.x + c.releaseOffset, at.y});
        EXPECT_EQ(v.m_nOCClickState, 0);
        EXPECT_EQ(v.m_dOCJDFrom, from);
        EXPECT_EQ(v.m_dOCJDTo, to);
        EXPECT_EQ(v.m_nOCUsed, used);
        ASSERT_TRUE(w.app.routeCommand(kEpochPlusStep));
        EXPECT_EQ(v.m_nOCUsed, c.window ? 7 : kCount);
        EXPECT_EQ(Window::OCMarks(w.Paint()).size(), static_cast<std::size_t>(v.m_nOCUsed));
    }
}
