// The inspection dialogs and the shift dialog as the desktop shows them: no control covers another, every
// caption fits, and each drawing area holds all that its dialog draws. With BRELMO_SHOT_DIR set, each is also
// saved there as a PNG.

#include <gtest/gtest.h>

#include <QFrame>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "brelmo/measure/plane.h"
#include "brelmo/workspace/look_dialogs.h"
#include "brelmo/workspace/shift_dialog.h"
#include "platform/qt/qt_dialog.h"
#include "platform/recording_canvas.h"
#include "platform/script_host.h"
#include "tests/support/qt/dialog_layout.h"

using namespace brelmo;

namespace {

// The device pixels that the dialog's paint of area `id` reaches (texts by the recording canvas's metrics).
QSize drawingSize(platform::Dialog& dialog, int id) {
    // onPaint draws into a recording canvas, so nothing reaches the screen; the size is the
    // furthest device pixel that any record reaches.
    platform::RecordingCanvas canvas;
    dialog.onPaint(id, canvas);
    int right = 0, bottom = 0;
    const auto take = [&](int x, int y) {
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    };
    for (const auto& r : canvas.records()) {
        // A point covers its own pixel, hence the +1: a point at (99, 49) needs an area 100 x 50.
        for (const platform::Point& p : r.device) take(p.x + 1, p.y + 1);
        if (r.kind == platform::RecordingCanvas::Kind::Text) {
            // Text extends from its first device point by its extent under the recording canvas's
            // metrics, not Qt's fonts.
            const platform::Size extent = canvas.textExtent(r.text);
            take(r.device[0].x + extent.cx, r.device[0].y + extent.cy);
        } else if (r.device.empty()) {
            take(std::max(r.deviceRect.left, r.deviceRect.right), std::max(r.deviceRect.top, r.deviceRect.bottom));
        }
    }
    return {right, bottom};
}

void checkDialog(platform::Dialog& dialog, int area, const char* name) {
    SCOPED_TRACE(name);
    platform::ScriptHost host;
    host.allowUnscripted(true);
    // The dialog begins on the script host before QtDialog builds its window from it.
    dialog.begin(host);
    platform::QtDialog window(dialog, nullptr);
    const std::vector<QWidget*> parts = testing_support::TopControls(window);
    for (QWidget* w : parts) {
        // A caption fits with a few pixels of margin (Qt's buttons ask for 80 pixels whatever they hold).
        const QString text = testing_support::CaptionOf(w);
        if (!text.isEmpty()) {
            EXPECT_LE(w->fontMetrics().horizontalAdvance(text) + 8, w->width())
                << w->objectName().toStdString() << " " << text.toStdString();
        }
    }
    testing_support::ExpectNoOverlap(parts);
    // The drawing area must be a QFrame; its contentsRect leaves out the frame's border, so
    // drawing must fit inside that border.
    auto* frame = qobject_cast<QFrame*>(window.controlWidget(area));
    ASSERT_TRUE(frame);
    const QSize drawn = drawingSize(dialog, area), room = frame->contentsRect().size();
    EXPECT_LE(drawn.width(), room.width()) << "drawn " << drawn.width() << " x " << drawn.height();
    EXPECT_LE(drawn.height(), room.height()) << "drawn " << drawn.width() << " x " << drawn.height();
    testing_support::SaveShot(window, "BRELMO_SHOT_DIR", name);
}

} // namespace

TEST(LookDialogsLayout, EveryDrawingFitsItsAreaAndNoControlCoversAnother) {
    Lupe lupe;
    lupe.m_strTitle = "Koo: x=120  y=80 ";
    lupe.m_bFit = 1;
    // The 400 values form a 20 x 20 patch with dx and dy from -10 to 9; entry 210 (dx = dy = 0) is
    // the peak, 1200 + 64000 = 65200.
    for (int i = 0; i < 400; ++i) {
        const int dx = i % 20 - 10, dy = i / 20 - 10;
        lupe.m_anPatch[0][i] = 1200 + static_cast<int>(64000 * std::exp(-(dx * dx + dy * dy) / 6.0));
    }
    // Marks the patch's centre cell, where the peak lies.
    lupe.m_acMarks[10][10] = '*';
    checkDialog(lupe, kLupeArea, "Lupe");

    Profil profil;
    profil.m_strTitle = "Helligkeit Profil";
    profil.m_nValues = 120;
    // 120 values at 500/120 each span 500 units across.
    profil.m_fXScale = 500.0f / 120;
    profil.m_bConnect = 1;
    // A peak of 1000 + 20000 = 21000 at value 60 on a floor near 1000.
    for (int i = 0; i < 120; ++i) profil.m_afValues[i] = 1000 + 20000 * std::exp(-(i - 60) * (i - 60) / 20.0f);
    checkDialog(profil, kProfilArea, "Profil");

    Statistic statistic;
    // A histogram peaking at bin 120 with 5000, which m_nMaxCount then matches.
    for (int bin = 0; bin < 999; ++bin)
        statistic.m_anHistogram[bin] = static_cast<int>(5000 * std::exp(-(bin - 120) * (bin - 120) / 800.0));
    statistic.m_nMaxCount = 5000;
    checkDialog(statistic, kStatisticArea, "Statistic");

    // Each display mode gets a fresh Stern, so no state from one mode's paint carries into the
    // next.
    for (int mode = 1; mode <= 3; ++mode) {
        Stern stern;
        stern.m_nDisplayMode = mode;
        stern.m_fScale = 2;
        // A 41 x 41 patch with a peak of 220 at its centre (20, 20) on a floor of 20.
        for (int r = 0; r < 41; ++r)
            for (int c = 0; c < 41; ++c)
                stern.m_anPatch[r][c] =
                    20 + static_cast<int>(200 * std::exp(-((r - 20) * (r - 20) + (c - 20) * (c - 20)) / 18.0));
        stern.m_anExtent[0] = stern.m_anExtent[1] = stern.m_anExtent[2] = stern.m_anExtent[3] = 6;
        stern.m_nRadius = 7;
        stern.m_nRingSum = 20;
        stern.m_strInfo = "_________________________________\nStern-Nr:     3\nX=120 \tY=80\t Art=0";
        const std::string name = "Stern_mode" + std::to_string(mode);
        checkDialog(stern, kSternArea, name.c_str());
        // Checked after layout and painting, which must leave the mode as it was set.
        EXPECT_EQ(stern.m_nDisplayMode, mode) << "the dialog keeps the mode it was given";
    }

    // The shift dialog on two copies of a star field, the second moved by (6, -4).
    constexpr int kW = 300, kH = 200;
    std::vector<std::int32_t> master(static_cast<std::size_t>(kH) * kPlaneStride), moved(master.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Each star is a Gaussian of 30000 counts on a sky of 1500.
            const auto star = [](int dx, int dy) { return 30000 * std::exp(-(dx * dx + dy * dy) / 6.0); };
            master[y * kPlaneStride + x] = 1500 + static_cast<int>(star(x - 150, y - 100) + star(x - 120, y - 130));
            // Both stars of the moved copy sit 6 right and 4 up: (150, 100) becomes (156, 96) and
            // (120, 130) becomes (126, 126).
            moved[y * kPlaneStride + x] = 1500 + static_cast<int>(star(x - 156, y - 96) + star(x - 126, y - 126));
        }
    ShiftDialog shift;
    shift.m_master = {master.data(), kW, kH};
    shift.m_picture = {moved.data(), kW, kH};
    // The align window is placed around the first star, writing its origin straight into the
    // dialog.
    PlaceAlignWindow(150, 100, kW, kH, shift.m_nOriginX, shift.m_nOriginY);
    checkDialog(shift, 1040, "shift");
}
