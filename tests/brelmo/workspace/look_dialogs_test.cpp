// The inspection dialogs as the script host shows them: what each draws for a small known picture, their
// buttons, the clicks of the profile plot and the edge cases of empty, all-zero and out-of-range data.

#include "brelmo/workspace/look_dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/recording_canvas.h"
#include "tests/support/test_host.h"

using namespace brelmo;
using platform::Color;
using platform::DialogStep;
using platform::Point;
using platform::RecordingCanvas;
using platform::rgb;
using Kind = platform::RecordingCanvas::Kind;

namespace {

// The colour of the last fill whose rectangle starts at (x, y); -1 without one.
long long fillAt(const RecordingCanvas& canvas, int x, int y) {
    // Every fill is scanned, and a later match overwrites an earlier one, so a cell painted twice
    // reports the colour drawn last, the one left on screen.
    long long colour = -1;
    for (const auto* r : canvas.ofKind(Kind::Fill))
        if (r->logical[0] == Point{x, y}) colour = r->color;
    return colour;
}

// Returns the first text record that starts exactly at (x, y), or nullptr; callers that
// dereference the result directly rely on the text being there.
const RecordingCanvas::Record* textAt(const RecordingCanvas& canvas, int x, int y) {
    for (const auto* r : canvas.texts())
        if (r->logical[0] == Point{x, y}) return r;
    return nullptr;
}

// A missing text becomes "(none)", so a failed EXPECT_EQ prints a readable value instead of
// following a null pointer.
std::string textOf(const RecordingCanvas& canvas, int x, int y) {
    const auto* r = textAt(canvas, x, y);
    return r ? r->text : std::string("(none)");
}

// The device rectangle that holds every drawing call.
platform::Rect extentOf(const RecordingCanvas& canvas) {
    // The box starts at the origin, so left and top never rise above 0; the tests bound only right
    // and bottom.
    platform::Rect e{0, 0, 0, 0};
    const auto take = [&](Point p) {
        e.right = std::max(e.right, p.x);
        e.bottom = std::max(e.bottom, p.y);
        e.left = std::min(e.left, p.x);
        e.top = std::min(e.top, p.y);
    };
    for (const auto& r : canvas.records()) {
        for (Point p : r.device) take(p);
        if (r.kind == Kind::Text) {
            // Font heights may be negative, so the absolute value is taken. A text's width is
            // estimated at half its height per character: height 16 and "499" reach 8 x 3 = 24
            // pixels right of the start.
            const int height = std::abs(r.font.height);
            take({r.device[0].x + height / 2 * static_cast<int>(r.text.size()), r.device[0].y + height});
        }
        // These kinds record a device rectangle whose far corner lies beyond their points, so both
        // corners are taken.
        if (r.kind == Kind::Fill || r.kind == Kind::Rectangle || r.kind == Kind::Image) {
            take({r.deviceRect.left, r.deviceRect.top});
            take({r.deviceRect.right, r.deviceRect.bottom});
        }
    }
    return e;
}

constexpr Color kRed = rgb(255, 0, 0);

} // namespace

TEST(LupeDialog, NumbersPreviewAndStatisticsOfAGreyPatch) {
    testing_support::TestHost host;
    Lupe lupe;
    lupe.m_strTitle = "Koo: x=50  y=60 ";
    // The patch is filled row by row, 20 cells a row, so cell (row r, column c) holds 100 + 20 r +
    // c. With numbers drawn 38 pixels apart in x and 17 in y, 143 lands at row 2, column 3.
    for (int i = 0; i < 400; ++i) lupe.m_anPatch[0][i] = 100 + i;
    // Marks that same cell, which must be drawn on an opaque background while its neighbour stays
    // transparent.
    lupe.m_acMarks[2][3] = '*';
    host.answerMessage("this is a monochrome camera", "No Color", platform::IDOK);
    // Button 1083 asks for a colour view. On this picture the scripted "No Color" message answers
    // it and nothing repaints, while 1025 brightens and repaints.
    host.answerDialog(132, {DialogStep::click(1083), DialogStep::click(1025), DialogStep::ok()});
    host.runModal(lupe);
    EXPECT_EQ(lupe.windowText(), "Koo: x=50  y=60 ");
    EXPECT_EQ(lupe.m_dMin, 100) << "the smallest starts from the first value";
    ASSERT_EQ(host.areaPaints().size(), 2u) << "on opening and after brighter; the refused colour paints nothing";
    const RecordingCanvas& first = *host.areaPaints()[0].canvas;
    EXPECT_EQ(first.texts().size(), 403u) << "400 numbers and three lines below the grey scale";
    EXPECT_EQ(textOf(first, 0, 0), "100");
    EXPECT_EQ(textOf(first, 38 * 19, 17 * 19), "499");
    EXPECT_EQ(textAt(first, 38 * 3, 17 * 2)->text, "143");
    EXPECT_EQ(textAt(first, 38 * 3, 17 * 2)->bkMode, platform::BackgroundMode::Opaque) << "a found star";
    EXPECT_EQ(textAt(first, 38 * 4, 17 * 2)->bkMode, platform::BackgroundMode::Transparent);
    // A grey picture previews grey: 100 x 256 / 499 = 51; the largest is held at 254; the star's yellow dot.
    EXPECT_EQ(fillAt(first, 770, 10), rgb(51, 51, 51));
    // Preview cells are drawn 8 pixels apart from (770, 10), so this fill is row 19, column 19.
    EXPECT_EQ(fillAt(first, 770 + 8 * 19, 10 + 8 * 19), rgb(254, 254, 254));
    // Column 3 and row 2 start 24 and 16 pixels into the preview; the dot sits 3 pixels inside
    // that cell.
    EXPECT_EQ(fillAt(first, 770 + 24 + 3, 10 + 16 + 3), rgb(255, 255, 0));
    EXPECT_EQ(fillAt(first, 770 + 8 * 19, 186), rgb(190, 190, 190)) << "the grey scale";
    EXPECT_EQ(textOf(first, 770, 198), "0, ............ , 499");
    // For the 400 consecutive values 100 to 499 the mean is 299.5 and the deviation is sqrt((400^2
    // - 1) / 12) = 115.47, shown as 115.5.
    EXPECT_EQ(textOf(first, 770, 218), "MW=299.5 +/- 115.5");
    EXPECT_EQ(textOf(first, 770, 238), "Min=  100   Max=  499");
    // A grey picture that is not FITS shows neither the FITS note nor the saturation warning.
    EXPECT_EQ(first.findText("FIT-Bild"), nullptr);
    EXPECT_EQ(first.findText("ttigung"), nullptr);
    // 51 x 1.2 = 61.2, cut to 61.
    EXPECT_EQ(fillAt(*host.areaPaints()[1].canvas, 770, 10), rgb(61, 61, 61)) << "brighter: the scale x 1.2";
}

TEST(LupeDialog, ColourChannelsFitsAndSaturation) {
    testing_support::TestHost host;
    Lupe colour;
    colour.m_bColour = 1;
    for (int i = 0; i < 400; ++i) {
        // Plane 0 holds the brightness and planes 1 to 3 red, green and blue. Each channel is
        // scaled by 256 over the largest brightness: 100 x 256 / 600 = 42.7 becomes 42, 200 gives
        // 85 and 300 gives 128.
        colour.m_anPatch[0][i] = 600;
        colour.m_anPatch[1][i] = 100;
        colour.m_anPatch[2][i] = 200;
        colour.m_anPatch[3][i] = 300;
    }
    colour.m_anPatch[3][399] = -5; // blue below 0 after the subtraction of red and green
    host.answerDialog(132, {DialogStep::click(1083), DialogStep::ok()});
    host.runModal(colour);
    const RecordingCanvas& all = *host.areaPaints()[0].canvas;
    // The second paint follows the click on 1083, which here shows red alone. Its numbers and
    // statistics come only from plane 1, all 100, so the spread is 0.
    const RecordingCanvas& red = *host.areaPaints()[1].canvas;
    EXPECT_EQ(fillAt(all, 770, 10), rgb(42, 85, 128)) << "the brightness of a colour picture shows its colours";
    // The last cell's blue of -5 is held at 0.
    EXPECT_EQ(fillAt(all, 770 + 8 * 19, 10 + 8 * 19), rgb(42, 85, 0));
    EXPECT_EQ(fillAt(red, 770, 10), rgb(42, 0, 0)) << "a chosen channel shows only its colour";
    EXPECT_EQ(textOf(red, 0, 0), "100");
    EXPECT_EQ(textOf(red, 770, 218), "MW=100.0 +/-  0.0");

    Lupe fits;
    fits.m_bColour = 1;
    fits.m_bFit = 1;
    for (int i = 0; i < 400; ++i) fits.m_anPatch[0][i] = 1000, fits.m_anPatch[1][i] = 100;
    // This one value becomes the largest brightness and sets the preview scale: 1000 x 256 / 65280
    // = 3.9, cut to 3. It also brings up the saturation warning checked below.
    fits.m_anPatch[0][7] = 65280;
    host.answerDialog(132, {DialogStep::ok()});
    host.runModal(fits);
    // The host keeps the paints of earlier dialogs, so only the last paint belongs to this dialog.
    const RecordingCanvas& shown = *host.areaPaints().back().canvas;
    EXPECT_EQ(fillAt(shown, 770, 10), rgb(3, 3, 3)) << "the brightness of a FITS picture shows grey";
    EXPECT_NE(shown.findText("FIT-Bild"), nullptr);
    EXPECT_NE(shown.findText("Pixel in S\xC3\xA4ttigung!!!"), nullptr);
    // Even with the extra FITS and saturation lines, the drawing must stay within 940 x 350.
    EXPECT_LE(extentOf(shown).right, 940);
    EXPECT_LE(extentOf(shown).bottom, 350);
}

namespace {

// Five values a hundred pixels apart; the largest, 40, stands 300 pixels above the axis.
void fillFive(ProfilGraph& p) {
    // The largest value, 40, gives a y scale of 300 / 40 = 7.5, so the value 10 lands at 320 - 75
    // = 245.
    const float values[5] = {10, 20, 0, 40, 30};
    for (int i = 0; i < 5; ++i) p.m_afValues[i] = values[i];
    p.m_nValues = 5;
    p.m_fXScale = 100;
    p.m_bConnect = 1;
}

} // namespace

TEST(ProfilDialog, DrawsAxesGridAndJoinedPoints) {
    testing_support::TestHost host;
    Profil profil;
    fillFive(profil);
    profil.m_strTitle = "Helligkeit Profil";
    // 149 is the profile dialog; only its opening paint is inspected, with 1102 clicked before
    // closing.
    host.answerDialog(149, {DialogStep::click(1102), DialogStep::ok()});
    host.runModal(profil);
    EXPECT_EQ(profil.windowText(), "Helligkeit Profil");
    EXPECT_FLOAT_EQ(profil.m_fYScale, 7.5f);
    const RecordingCanvas& c = *host.areaPaints()[0].canvas;
    // Points: 4 x 4 squares centred at x 10 + 100 i, y 320 - 7.5 v.
    std::vector<Point> centres;
    // Each point is a 4 x 4 fill whose logical start is its top-left corner, so adding 2 gives its
    // centre.
    for (const auto* r : c.ofKind(Kind::Fill)) centres.push_back({r->logical[0].x + 2, r->logical[0].y + 2});
    EXPECT_EQ(centres, (std::vector<Point>{{10, 245}, {110, 170}, {210, 320}, {310, 20}, {410, 95}}));
    // Lines: nine grid lines, the red line, the two axes and the joins of neighbours both not 0.
    int grey = 0, red = 0, joins = 0;
    for (const auto* r : c.ofKind(Kind::Line)) {
        if (r->pen.color == rgb(192, 192, 192)) ++grey;
        // The red line marks the top of the plot, 320 - 7.5 x 40 = 20, the height of the largest
        // value.
        if (r->pen.color == kRed) {
            ++red;
            EXPECT_EQ(r->logical[0].y, 20);
        }
        // Both axes start at the origin (10, 320), so the black lines starting elsewhere are the
        // joins.
        if (r->pen.color == 0 && r->logical[0] != Point{10, 320}) ++joins;
    }
    EXPECT_EQ(grey, 9);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(joins, 2) << "0-1 and 3-4; none to the 0 at index 2";
    // The scale's top label reads the largest value.
    EXPECT_EQ(textOf(c, 14, 2), "40");
    EXPECT_EQ(textOf(c, 20, 330), "X-Achse");
    // No star number is shown before a point has been clicked.
    EXPECT_EQ(c.findText("SternNr"), nullptr);
    EXPECT_LE(extentOf(c).right, 530);
    EXPECT_LE(extentOf(c).bottom, 350);
}

TEST(ProfilDialog, AClickNearAPointAsksAndHandsTheStarBack) {
    testing_support::TestHost host;
    struct Case {
        const char* name;
        int answer;
        int result;
        ProfilChoice::Kind kind;
    };
    for (const Case& k :
         {Case{"Yes: the star", platform::IDYES, 3, ProfilChoice::Kind::ShowStar},
          Case{"Cancel: its light curve", platform::IDCANCEL, -3, ProfilChoice::Kind::ShowLightCurve}}) {
        SCOPED_TRACE(k.name);
        Profil profil;
        fillFive(profil);
        // The same question is answered Yes in one case and Cancel in the other; only the fifth
        // click may raise it.
        host.answerMessage("Stern-Nr: 3\n\nNein = weiter\nCancel=LightCurve anzeigen", "Stern in Master-Bild anzeigen?",
                           k.answer);
        // 6 pixels beside the point and far out nothing happens; 5 pixels off in x and y the point counts.
        host.answerDialog(149,
                          {DialogStep::clickAt(kProfilArea, {316, 20}), DialogStep::clickAt(kProfilArea, {310, 27}),
                           DialogStep::clickAt(kProfilArea, {3000, -40}), DialogStep::clickAt(kProfilArea, {-500, 0}),
                           DialogStep::clickAt(kProfilArea, {305, 25})});
        // Either answer closes the dialog with IDOK; the sign of m_nResult tells the star (3) from
        // its light curve (-3).
        EXPECT_EQ(host.runModal(profil), platform::IDOK);
        EXPECT_EQ(profil.m_nResult, k.result);
        EXPECT_EQ(profil.choice().kind, k.kind);
        EXPECT_EQ(profil.choice().index, 3);
        // Confirms that the message and all steps were used, so the four misses asked nothing.
        host.verifyDone();
    }
    // No keeps the dialog open with 9999 and shows the number; star 0 on Cancel is a light curve, not a star.
    host.clearRecords();
    Profil profil;
    fillFive(profil);
    host.answerMessage("Stern-Nr: 0", "", platform::IDNO);
    host.answerMessage("Stern-Nr: 0", "", platform::IDCANCEL);
    // The first click hits point 0 at (10, 245) and is answered No; the second, one pixel off, is
    // answered Cancel.
    host.answerDialog(149, {DialogStep::clickAt(kProfilArea, {10, 245}), DialogStep::run([](platform::Dialog& d) {
                                EXPECT_EQ(static_cast<Profil&>(d).m_nResult, 9999);
                            }),
                            DialogStep::clickAt(kProfilArea, {11, 244})});
    host.runModal(profil);
    EXPECT_NE(host.areaPaints()[1].canvas->findText("SternNr=0"), nullptr);
    // -0 equals 0, so m_nResult alone cannot tell star 0 from its light curve; choice() carries
    // the kind.
    EXPECT_EQ(profil.m_nResult, 0);
    EXPECT_EQ(profil.choice().kind, ProfilChoice::Kind::ShowLightCurve);
    // Ende hands back -1; OK without a choice hands back nothing.
    Profil ended;
    // Button 1203 is Ende.
    host.answerDialog(149, {DialogStep::click(1203)});
    host.runModal(ended);
    EXPECT_EQ(ended.m_nResult, -1);
    EXPECT_EQ(ended.choice().kind, ProfilChoice::Kind::End);
    Profil closed;
    host.answerDialog(149, {DialogStep::ok()});
    host.runModal(closed);
    EXPECT_EQ(closed.choice().kind, ProfilChoice::Kind::None);
}

TEST(ProfilDialog, ScalesPastTheirEndsDrawAndHitOnlyTheGivenValues) {
    // Halved 40 times the points crowd at x 10: the click takes the nearest. Halved 200 times the scale is 0,
    // doubled 200 times endless: nothing is drawn or hit.
    ProfilGraph halved;
    fillFive(halved);
    halved.m_fYScale = 7.5f;
    // 100 / 2^40 is about 9e-11, so all five points sit at x 10 and only their heights set them
    // apart.
    for (int k = 0; k < 40; ++k) halved.m_fXScale /= 2;
    EXPECT_EQ(ProfilIndexAt(halved, {10, 245}), 0);
    EXPECT_EQ(ProfilIndexAt(halved, {10, 170}), -1) << "the nearest index is 0, whose point lies elsewhere";
    // After 200 halvings, 100 x 2^-200 is below the smallest float and rounds to 0.
    for (int k = 0; k < 160; ++k) halved.m_fXScale /= 2;
    EXPECT_EQ(halved.m_fXScale, 0.0f);
    EXPECT_EQ(ProfilIndexAt(halved, {10, 245}), -1);
    RecordingCanvas none;
    DrawProfilGraph(none, halved);
    EXPECT_TRUE(none.ofKind(Kind::Fill).empty());

    ProfilGraph doubled;
    fillFive(doubled);
    doubled.m_fYScale = 7.5f;
    // At 100 x 2^10 = 102400 pixels between points, only indexes 0 and 1 fit the 500-pixel plot.
    for (int k = 0; k < 10; ++k) doubled.m_fXScale *= 2;
    RecordingCanvas two;
    DrawProfilGraph(two, doubled);
    EXPECT_EQ(two.ofKind(Kind::Fill).size(), 2u) << "points while (i - 1) x scale < 500";
    EXPECT_EQ(ProfilIndexAt(doubled, {10, 245}), 0);
    // 100 x 2^200 overflows float to infinity.
    for (int k = 0; k < 190; ++k) doubled.m_fXScale *= 2;
    RecordingCanvas endless;
    DrawProfilGraph(endless, doubled);
    EXPECT_TRUE(endless.ofKind(Kind::Fill).empty());
    EXPECT_EQ(ProfilIndexAt(doubled, {10, 245}), -1) << "an endless scale hits nothing";

    // More values than the array holds, a count below 0, and values of every kind stay within the plot.
    ProfilGraph wild;
    wild.m_nValues = 5000;
    wild.m_fXScale = 0.25f;
    wild.m_afValues[1] = NAN;
    wild.m_afValues[2] = 1e30f;
    wild.m_afValues[3] = -1e30f;
    wild.m_fYScale = 1;
    RecordingCanvas many;
    DrawProfilGraph(many, wild);
    EXPECT_EQ(many.ofKind(Kind::Fill).size(), 1999u) << "2000 values, the NaN left out";
    // At 0.25 pixels a value, index i lies at x 10 + i / 4, so (509, 320) finds index 1996, a
    // value of 0 sitting on the axis.
    EXPECT_EQ(ProfilIndexAt(wild, {509, 320}), 1996);
    EXPECT_EQ(ProfilIndexAt(wild, {520, 320}), -1) << "past the last value";
    // A count below 0 draws nothing.
    wild.m_nValues = -3;
    RecordingCanvas empty;
    DrawProfilGraph(empty, wild);
    EXPECT_TRUE(empty.ofKind(Kind::Fill).empty());
}

TEST(ProfilDialog, AllZeroValuesSitOnTheAxisAndMaxKeepsAScale) {
    testing_support::TestHost host;
    Profil zero;
    zero.m_nValues = 3;
    // All values stay 0, with the three spread over the 500-pixel width.
    zero.m_fXScale = 500.0f / 3;
    // After 1100 the top label reads 1 / 0.7 = 1.42857, the scale having been multiplied by 0.7;
    // 1102 gives the third paint.
    host.answerDialog(149, {DialogStep::click(1100), DialogStep::click(1102), DialogStep::ok()});
    host.runModal(zero);
    EXPECT_FLOAT_EQ(zero.m_fYScale, 300.0f) << "a largest value of 0 counts as 1";
    ASSERT_EQ(host.areaPaints().size(), 3u);
    EXPECT_EQ(textOf(*host.areaPaints()[1].canvas, 14, 2), "1.42857") << "x 0,7";
    // With every value 0, each 4 x 4 point starts 2 pixels above the axis at 320, centred on it.
    for (const auto* r : host.areaPaints()[2].canvas->ofKind(Kind::Fill)) EXPECT_EQ(r->logical[0].y, 318);
}

// The top of the scale reads as the largest value, not as the float scale's rounding of it.
TEST(ProfilDialog, TheScaleShowsTheLargestValueAsItIs) {
    for (const float largest : {3942.0f, 0.0523f, 65535.0f, 123456789.0f}) {
        const std::string text = ProfilScaleText(ProfilYScale(largest));
        // Each text must read back within a relative 1e-6 of its value and stay at most 9
        // characters, even for 123456789.
        EXPECT_NEAR(std::stod(text), largest, largest * 1e-6) << text;
        EXPECT_LE(text.size(), 9u) << text;
    }
    EXPECT_EQ(ProfilScaleText(ProfilYScale(3942.0f)), "3942");
}

TEST(StatisticDialog, BarsOfTheFirst512BinsMeasuredByTheFullest) {
    Statistic s;
    // Bars rise from y 310 by count x 300 / m_nMaxCount: 40 gives 300 (top at 10), 10 gives 75
    // (top at 235) and 20 gives 150 (top at 160). Bin 600 lies past the 512 that are drawn.
    s.m_anHistogram[5] = 40;
    s.m_anHistogram[100] = 10;
    s.m_anHistogram[511] = 20;
    s.m_anHistogram[600] = 80;
    s.m_nMaxCount = 40;
    const auto bars = [](const RecordingCanvas& c) {
        std::vector<std::pair<Point, Point>> found;
        for (const auto* r : c.ofKind(Kind::Line))
            if (r->logical[0].y == 310) found.emplace_back(r->logical[0], r->logical[1]);
        return found;
    };
    RecordingCanvas plain;
    s.onPaint(kStatisticArea, plain);
    using Bars = std::vector<std::pair<Point, Point>>;
    EXPECT_EQ(bars(plain), (Bars{{{5, 310}, {5, 10}}, {{100, 310}, {100, 235}}, {{511, 310}, {511, 160}}}))
        << "the fullest 300 pixels high; no bin above 511";
    for (const char* label : {"0", "255", "511"}) EXPECT_NE(plain.findText(label), nullptr) << label;
    EXPECT_LE(extentOf(plain).right, 530);

    // Zoom 2 doubles each height: 10 gives 150 and 20 gives 300, while 40 would give 600 and is
    // held at 300.
    s.m_fZoom = 2;
    RecordingCanvas zoomed;
    s.onPaint(kStatisticArea, zoomed);
    EXPECT_EQ(bars(zoomed), (Bars{{{5, 310}, {5, 10}}, {{100, 310}, {100, 160}}, {{511, 310}, {511, 10}}}))
        << "at most 300 pixels";

    s.m_nMaxCount = 0; // the statistics found nothing: no bars, the scale stays
    RecordingCanvas empty;
    s.onPaint(kStatisticArea, empty);
    EXPECT_TRUE(bars(empty).empty());
    // Only the three axis labels remain.
    EXPECT_EQ(empty.texts().size(), 3u);
}

// Bins of 100 values (16-bit pictures): the axis spans the bins that hold pixels, each a bar as wide as its
// share of the 512 pixels, and is labelled in brightness.
TEST(StatisticDialog, SixteenBitBinsSpreadOverTheAxis) {
    Statistic s;
    // Bins 9 to 59 are in use, 51 of them, and bin 10 is the fullest.
    for (int bin = 9; bin <= 59; ++bin) s.m_anHistogram[bin] = bin == 10 ? 4000 : 20;
    s.m_nMaxCount = 4000;
    s.showBinsInUse(100);
    EXPECT_EQ(s.m_nFirstBin, 9);
    EXPECT_EQ(s.m_nBinsShown, 51);
    RecordingCanvas c;
    s.onPaint(kStatisticArea, c);
    std::vector<int> full; // the columns of the fullest bin's bar
    int columns = 0;
    // 512 / 51 is about 10 columns a bin, so bin 10, the second one shown, covers columns 10 to 19
    // and reaches the top at y 10.
    for (const auto* r : c.ofKind(Kind::Line))
        if (r->logical[0].y == 310) {
            ++columns;
            if (r->logical[1].y == 10) full.push_back(r->logical[0].x);
        }
    EXPECT_EQ(columns, 512) << "every pixel of the axis belongs to a bin";
    EXPECT_EQ(full, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // Labels read bin x 100: 900 for the first bin, 5900 for the last and 3400 between them.
    for (const char* label : {"900", "3400", "5900"}) EXPECT_NE(c.findText(label), nullptr) << label;

    Statistic narrow; // one bin in use: at least 50 bins are shown, within the 999
    narrow.m_anHistogram[990] = 7;
    narrow.showBinsInUse(100);
    // The single bin 990 is widened to the 50 bins 949 to 998, which end inside the 999.
    EXPECT_EQ(narrow.m_nFirstBin, 949);
    EXPECT_EQ(narrow.m_nBinsShown, 50);
}

namespace {

// A patch that grows 4 counts a column, with its edges 3 right, 4 left, 5 up and 6 down and a ring at 5.
void fillStar(Stern& s) {
    // Cell (r, c) holds 4 c, so at scale 1 column 10 reads 40 and column 40 reads 160.
    for (int r = 0; r < 41; ++r)
        for (int c = 0; c < 41; ++c) s.m_anPatch[r][c] = 4 * c;
    s.m_anExtent[0] = 3, s.m_anExtent[1] = 4, s.m_anExtent[2] = 5, s.m_anExtent[3] = 6;
    s.m_nRadius = 5;
    s.m_nRingSum = 100;
}

// The colour of the patch cell (row, column) as drawn.
long long cell(const RecordingCanvas& c, int row, int column) { return fillAt(c, 2 * column, 30 + 2 * row); }

} // namespace

TEST(SternDialog, EachModeDrawsThePatchItsEdgesOrItsProfiles) {
    testing_support::TestHost host;
    Stern stern;
    fillStar(stern);
    // The three clicks cycle the display from mode 2 through 3 and 1 back to 2. Every click
    // repaints, giving 1 + 3 + 6 + 1 = 11 paints.
    std::vector<DialogStep> steps{DialogStep::click(kSternDisplay), DialogStep::click(kSternDisplay),
                                  DialogStep::click(kSternDisplay)};
    // The scale doubles 1, 2, 4, 8, 16, 32, and the sixth click finds 32 not below 20 and keeps
    // it; darker then halves it to 16. paints[8] is the fifth brighter click at 32, so a cell
    // holding 4 shows 4 x 32 = 128.
    for (int k = 0; k < 6; ++k) steps.push_back(DialogStep::click(kSternBrighter));
    steps.push_back(DialogStep::click(kSternDarker));
    steps.push_back(DialogStep::cancel());
    host.answerDialog(134, steps);
    host.runModal(stern);
    EXPECT_EQ(stern.windowText(), "Identifzierter Stern");
    EXPECT_EQ(stern.m_bCancelled, 1);
    EXPECT_EQ(stern.m_fScale, 16.0f) << "doubled to 32, then no more: only a scale below 20 doubles";
    const auto& paints = host.areaPaints();
    ASSERT_EQ(paints.size(), 11u);

    const RecordingCanvas& grey = *paints[0].canvas; // mode 2
    EXPECT_EQ(grey.ofKind(Kind::Fill).size(), 41u * 41u);
    EXPECT_EQ(cell(grey, 0, 10), rgb(40, 40, 40));
    EXPECT_EQ(cell(grey, 40, 40), rgb(160, 160, 160));
    // 41 cells of 2 pixels are 82 wide, and starting at y 30 they end at 112.
    EXPECT_EQ(extentOf(grey).right, 82);
    EXPECT_EQ(extentOf(grey).bottom, 112);

    const RecordingCanvas& profiles = *paints[1].canvas; // mode 3
    EXPECT_TRUE(profiles.ofKind(Kind::Fill).empty());
    ASSERT_EQ(profiles.ofKind(Kind::Rectangle).size(), 1u);
    EXPECT_EQ(profiles.ofKind(Kind::Rectangle)[0]->logical, (std::vector<Point>{{0, 30}, {83, 231}}));
    const auto lines = profiles.ofKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->logical.size(), 41u);
    // Point 40 lies at x 2 x 40 + 1 = 81, and 160 x 0.26 = 41.6 is cut to 41 above the bottom at
    // 230.
    EXPECT_EQ(lines[0]->logical[40], (Point{81, 230 - 41})) << "the middle row: 160 x 0.26 from the bottom";
    EXPECT_EQ(lines[1]->logical[40], (Point{81, 230 - 20})) << "the middle column: 80 x 0.26";
    bool background = false;
    std::vector<int> ticks;
    for (const auto* r : profiles.ofKind(Kind::Line)) {
        // The yellow background line sits 100 x 0.26 = 26 above the bottom; the ticks are 8-pixel
        // marks rising from 230.
        if (r->pen.color == rgb(255, 255, 0)) background = r->logical[0].y == 230 - 26;
        if (r->logical[0].y == 230 && r->logical[1].y == 222) ticks.push_back(r->logical[0].x);
    }
    EXPECT_TRUE(background) << "the background level at 100 x 0.26";
    // The centre column 20 lies at x 40, and the ticks sit 2 x radius 5 = 10 pixels to either
    // side.
    EXPECT_EQ(ticks, (std::vector<int>{30, 50})) << "the ring radius left and right of the centre";

    const RecordingCanvas& edges = *paints[2].canvas; // mode 1
    // The edges lie at the centre 20 less 4 to the left, plus 3 to the right, less 5 up and plus 6
    // down: columns 16 and 23, rows 15 and 26.
    EXPECT_EQ(cell(edges, 0, 16), kRed) << "the left edge column";
    EXPECT_EQ(cell(edges, 40, 23), rgb(0, 255, 0)) << "the right edge column";
    EXPECT_EQ(cell(edges, 15, 0), rgb(0, 0, 255)) << "the upper edge row";
    EXPECT_EQ(cell(edges, 26, 40), rgb(155, 155, 155)) << "the lower edge row";
    // Rings at 5, 6 and 7 columns from the centre are red; column 28 keeps its grey of 4 x 28 =
    // 112.
    EXPECT_EQ(cell(edges, 20, 25), kRed) << "ring 5";
    EXPECT_EQ(cell(edges, 20, 27), kRed) << "ring 7";
    EXPECT_EQ(cell(edges, 20, 28), rgb(112, 112, 112)) << "ring 8 is past the three rings";
    // 4 x 25 = 100 at scale 1.
    EXPECT_EQ(cell(*paints[3].canvas, 20, 25), rgb(100, 100, 100)) << "mode 2 again";
    EXPECT_EQ(cell(*paints[8].canvas, 0, 1), rgb(128, 128, 128)) << "scale 32";

    // Edges beyond the patch and no ring draw nothing outside it.
    Stern wide;
    fillStar(wide);
    wide.m_nDisplayMode = 1;
    // Extents past the 41-cell patch and a radius of 21 draw nothing beyond it, so the extent
    // stays 82 x 112 and column 25 keeps its grey.
    wide.m_anExtent[1] = 25;
    wide.m_anExtent[3] = 400;
    wide.m_nRadius = 21;
    RecordingCanvas c;
    wide.onPaint(kSternArea, c);
    EXPECT_EQ(extentOf(c).right, 82);
    EXPECT_EQ(extentOf(c).bottom, 112);
    EXPECT_EQ(cell(c, 20, 25), rgb(100, 100, 100)) << "no ring";
}

TEST(SternDialog, MarksAndReferenceButtonsFillTheFieldsFromTheirPresets) {
    testing_support::TestHost host;
    Stern stern;
    stern.m_afPresetMag[1] = 11.25f;
    arcus ra, dec;
    ra.SetHours(5, 10, 20);
    // For a declination of -0° 30' 15" an integer 0 cannot carry the minus sign, so the degrees
    // are kept as the text "-0".
    dec.SetSignedDegrees(true, 0, 30, 15);
    stern.m_aPresetP2 = SternPositionOf(ra, dec);
    EXPECT_EQ(stern.m_aPresetP2.decDegrees, "-0");
    // Button 1077 takes the magnitude of preset 1 into field 1023 and checks 1018; kSternP2 copies
    // the preset position and marks P2 only.
    host.answerDialog(134, {DialogStep::click(1077), DialogStep::run([](platform::Dialog& d) {
                                EXPECT_EQ(d.itemText(1023), "11.25");
                                EXPECT_EQ(d.isChecked(1018), 1);
                            }),
                            DialogStep::click(kSternP2), DialogStep::ok()});
    host.runModal(stern);
    EXPECT_EQ(stern.m_fCatalogMag, 11.25f);
    EXPECT_EQ(stern.m_bCalibration, 1);
    EXPECT_EQ(stern.m_abMark[1], 1);
    EXPECT_EQ(stern.m_nRaHours, 5);
    EXPECT_EQ(stern.m_nRaMinutes, 10);
    EXPECT_NEAR(stern.m_fRaSeconds, 20, 0.01);
    EXPECT_EQ(stern.m_strDecDegrees, "-0");
    EXPECT_EQ(stern.m_nDecMinutes, 30);
    EXPECT_NEAR(stern.m_fDecSeconds, 15, 0.01);
    EXPECT_EQ(stern.m_bP2, 1);
    EXPECT_EQ(stern.m_bP1, 0);
    EXPECT_EQ(stern.m_bPresetTaken, 1);
}
