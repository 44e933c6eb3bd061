// orvane on the desktop layer driven by Qt mouse events on its view widget: the sample opened and scrolled, a
// cut-out chosen with two clicks and the minimum timed by a press and release on it. With ORVANE_SHOT_DIR set
// (under a real X server), pictures of the screen go there to be looked at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orvane/app/period_app.h"
#include "orvane/workspace/period_view.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_run.h"
#include "platform/qt/qt_view_widget.h"
#include "platform/text.h"
#include "tests/support/scratch_folder.h"

using namespace orvane;

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void send(QWidget& port, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), port.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&port, &event);
    settle();
}

void shot(const char* name) {
    if (qEnvironmentVariableIsEmpty("ORVANE_SHOT_DIR")) return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(qEnvironmentVariable("ORVANE_SHOT_DIR") + "/" + name + ".png");
}

} // namespace

TEST(OrvaneMouse, SampleCutOutAndMinimumTimedWithMouseEvents) {
    testing_support::ScratchFolder folder;
    platform::QtHost host;
    host.setProgramFolder(folder.path());
    CPeriodApp app(host);
    auto window = platform::startQtProgram(app, host);
    ASSERT_TRUE(window);
    window->setGeometry(0, 0, 1280, 800);
    QMdiSubWindow* sub = window->mdiArea()->subWindowList().front();
    sub->showMaximized();
    auto* widget = qobject_cast<platform::QtViewWidget*>(sub->widget());
    ASSERT_TRUE(widget);
    QWidget& port = *widget->viewport();

    CPeriodView& v = *static_cast<CPeriodView*>(app.activeView());
    const std::string sample = std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt";
    platform::copyText(v.m_szFilePath, sizeof v.m_szFilePath, sample);
    v.m_strDataFile[0] = sample;
    v.ReadResultFile();
    ASSERT_EQ(v.m_nPoints, 400);
    v.m_nExtremaMin = 1;
    v.m_nExtremaMax = 0;
    v.invalidate();
    settle();
    widget->horizontalScrollBar()->setValue(60);
    widget->verticalScrollBar()->setValue(0);
    settle();
    const platform::Point scroll = v.scrollPosition();
    ASSERT_EQ(scroll.x, 60);

    // The deepest point and a cut-out of 0.2 days around it, chosen with key A's command and two clicks.
    int deepest = 0;
    for (int i = 1; i < v.m_nPoints; ++i)
        if (v.m_dJD[i] > 0 && v.m_fMag[i] > v.m_fMag[deepest]) deepest = i;
    const double minimum = v.m_dJD[deepest];
    auto client = [&](double t, double mag) { return QPoint(*v.TimeToX(t) - scroll.x, *v.MagToY(mag) - scroll.y); };
    v.OnImageCutOut();
    for (double t : {minimum - 0.1, minimum + 0.1}) {
        const QPoint at = client(t, v.m_fMag[deepest]);
        send(port, QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(port, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        if (t < minimum) shot("cut_out_first_click");
    }
    EXPECT_EQ(v.m_nZoomLevel, 1);
    EXPECT_NEAR(v.m_dJDmax - v.m_dJDmin, 0.2, 0.01);

    // Press and release on the minimum's mark as it is drawn now.
    settle();
    const QPoint mark = client(minimum, v.m_fMag[deepest]);
    send(port, QEvent::MouseButtonPress, mark, Qt::LeftButton);
    send(port, QEvent::MouseButtonRelease, mark, Qt::LeftButton);
    EXPECT_NEAR(v.m_dJDMinimum, minimum, (v.m_dJDmax - v.m_dJDmin) / 400);
    EXPECT_NEAR(v.m_fMinMag[0], v.m_fMag[deepest], 0.01);

    // The cursor line follows the mouse in long jumps; only one line stays on the screen.
    v.m_bCursorLine = 1;
    for (int x : {300, 700, 400, 900, 500}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 300), port.mapToGlobal(QPointF(x, 300)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&port, &move);
        settle();
    }
    EXPECT_EQ(v.m_nCursorX, 500 + scroll.x);
    shot("minimum_timed");
}

// The bands that the mouse asks for, painted alone over the picture of the whole window, give the picture of
// the whole window: nothing is missing in them and nothing outside them changes.
TEST(OrvaneMouse, BandsPaintedAloneMatchTheWholePaint) {
    testing_support::ScratchFolder folder;
    platform::QtHost host;
    host.setProgramFolder(folder.path());
    CPeriodApp app(host);
    auto window = platform::startQtProgram(app, host);
    ASSERT_TRUE(window);
    CPeriodView& v = *static_cast<CPeriodView*>(app.activeView());
    const std::string sample = std::string(SAMPLES_DIR) + "/Result_Cyg_SynEA_2024-08-10.txt";
    platform::copyText(v.m_szFilePath, sizeof v.m_szFilePath, sample);
    v.m_strDataFile[0] = sample;
    v.ReadResultFile();
    // Running mean, SuperWASP cameras with their brushes, the cursor line.
    v.m_bSmoothExtrema = 1;
    v.m_nSmoothHalf = 6;
    v.m_bSrcSwasp = 1;
    for (int i = 0; i < v.m_nPoints; ++i) v.m_nCamera[i] = 141 + (i / 7) % 8;
    v.m_bCursorLine = 1;
    v.m_nCursorX = 600;

    auto paint = [&](QImage& image, const std::vector<platform::Rect>& parts) {
        QPainter painter(&image);
        platform::QtCanvas canvas(painter);
        if (!parts.empty()) canvas.setRepaintArea(parts);
        v.prepareCanvas(canvas);
        v.OnDraw(canvas);
    };
    for (platform::Point scroll : {platform::Point{0, 0}, platform::Point{150, 40}}) {
        v.scrollTo(scroll);
        QImage whole(1280, 800, QImage::Format_RGB32);
        whole.fill(Qt::white);
        paint(whole, {});
        // The bands of a move from 600 to 380 (logical), in client pixels.
        const std::vector<platform::Rect> parts = {v.toDevice({520, 0, 680, 1000}), v.toDevice({300, 0, 460, 1000})};
        v.m_nCursorX = 380;
        QImage expected(1280, 800, QImage::Format_RGB32);
        expected.fill(Qt::white);
        paint(expected, {});
        QImage part = whole.copy();
        for (const platform::Rect& r : parts)
            for (int y = std::max(r.top, 0); y < std::min(r.bottom, 800); ++y)
                for (int x = std::max(r.left, 0); x < std::min(r.right, 1280); ++x)
                    part.setPixel(x, y, qRgb(255, 255, 255));
        paint(part, parts);
        int differing = 0;
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 1280; ++x)
                if (part.pixel(x, y) != expected.pixel(x, y)) ++differing;
        EXPECT_EQ(differing, 0) << "scroll " << scroll.x << "," << scroll.y;
        v.m_nCursorX = 600;
    }
}
