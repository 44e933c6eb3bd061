// Captures against the X server's own pixels, also where Qt scales its windows (run once more with
// QT_SCALE_FACTOR 2 and 1.5): every root pixel lands where it is, whatever the scale.

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "snapvoy/app/screen_capture.h"
#include "snapvoy/app/x11_windows.h"
#include "tests/snapvoy/x11/overlay_input.h"
#include "tests/support/test_host.h"

using namespace snapvoy;

namespace {

xcb_connection_t* connection() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

// The root's pixels in a rectangle of root pixels, read straight from the server (a 24-bit screen).
QImage rootPixels(const QRect& rect) {
    xcb_connection_t* c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(rect.x()),
                                          static_cast<int16_t>(rect.y()), static_cast<uint16_t>(rect.width()),
                                          static_cast<uint16_t>(rect.height()), ~0u),
                            nullptr),
        &std::free);
    if (!reply || reply->depth != 24) return {};
    return QImage(xcb_get_image_data(reply.get()), rect.width(), rect.height(), rect.width() * 4, QImage::Format_RGB32)
        .copy();
}

bool samePixels(const QImage& a, const QImage& b) {
    return !a.isNull() && a.size() == b.size() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// Covers the screen with a pattern in which every device pixel differs from its neighbours.
class DevicePattern : public QWidget {
public:
    DevicePattern() {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(QGuiApplication::primaryScreen()->geometry().adjusted(0, 0, 1, 1));
    }
    void paintEvent(QPaintEvent*) override {
        const qreal ratio = devicePixelRatioF();
        QImage pattern(qCeil(width() * ratio), qCeil(height() * ratio), QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(pattern.scanLine(y));
            for (int x = 0; x < pattern.width(); ++x)
                row[x] = qRgb((x * 37) & 255, (y * 53) & 255, (x * 11 + y * 7) & 255);
        }
        pattern.setDevicePixelRatio(ratio);
        QPainter(this).drawImage(QPoint(0, 0), pattern);
    }
};

class X11RootPixels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(onX11()) << "run on an X server";
        pattern = new DevicePattern;
        pattern->show();
        QDeadlineTimer deadline(10000);
        while (!pattern->windowHandle()->isExposed() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // Painted and on the screen once the server has handled it.
        pattern->repaint();
        x11RoundTrip();
    }
    static void TearDownTestSuite() { delete pattern; }

    static DevicePattern* pattern;
};

DevicePattern* X11RootPixels::pattern = nullptr;

TEST_F(X11RootPixels, RectanglesOfAnyPositionAndSizeAreTheRootsPixels) {
    for (const QRect& rect :
         {QRect(151, 181, 200, 150), QRect(100, 100, 301, 201), QRect(7, 11, 13, 17), QRect(1, 0, 1279, 1024)}) {
        const QImage root = rootPixels(rect);
        ASSERT_FALSE(root.isNull());
        EXPECT_TRUE(samePixels(grabRoot(rect), root))
            << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height() << " at ratio "
            << qApp->devicePixelRatio() << ": grabbed " << grabRoot(rect).width() << "x" << grabRoot(rect).height();
    }
}

TEST_F(X11RootPixels, TheDesktopIsTheWholeScreenPixelForPixel) {
    testing_support::TestHost host;
    TQelScreenCapture capture(host);
    capture.Minimize = false;
    capture.Delay = 0;
    capture.Auto = false;
    const std::optional<QImage> shot = capture.CaptureDesktop();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->size(), QSize(1280, 1024)) << "at ratio " << qApp->devicePixelRatio();
    EXPECT_TRUE(samePixels(*shot, rootPixels(QRect(0, 0, 1280, 1024))));
}

// A drag that ends beyond the overlay (on a screen beside it) stops at the screen's edge: the picture is the
// screen's pixels up to its last row and column, none added.
TEST_F(X11RootPixels, ADragBeyondTheRectangleOverlayStopsAtTheScreensEdge) {
    testing_support::TestHost host;
    TQelScreenCapture capture(host);
    capture.Minimize = false;
    capture.Delay = 0;
    capture.Auto = false;
    snapvoy_test::OnOverlay dragging("Capture Rect", [](QWidget* overlay) {
        snapvoy_test::drag(overlay, {100, 100}, {5000, 5000});
    });
    const std::optional<QImage> shot = capture.CaptureRect();
    ASSERT_TRUE(shot);
    const int start = qRound(100 * qApp->devicePixelRatio());
    const QRect part(start, start, 1280 - start, 1024 - start);
    EXPECT_TRUE(samePixels(*shot, rootPixels(part)))
        << "at ratio " << qApp->devicePixelRatio() << ": " << shot->width() << " x " << shot->height();
}

// A drag selects the device pixels from the one pressed up to the one released, whatever the scale puts between
// the overlay's own pixels; a drag of one device pixel selects that pixel.
TEST_F(X11RootPixels, ADraggedRectangleIsTheDevicePixelsFromPressToRelease) {
    testing_support::TestHost host;
    TQelScreenCapture capture(host);
    capture.Minimize = false;
    capture.Delay = 0;
    capture.Auto = false;
    const qreal ratio = qApp->devicePixelRatio();
    for (const QRect& part : {QRect(100, 100, 201, 101), QRect(11, 13, 1, 1), QRect(0, 0, 1279, 1023)}) {
        snapvoy_test::OnOverlay dragging("Capture Rect", [&](QWidget* overlay) {
            // The pointer at a device pixel, as the overlay gets it.
            const auto at = [ratio](QPoint device) { return QPointF(device) / ratio; };
            snapvoy_test::drag(overlay, at(part.topLeft()), at(part.bottomRight() + QPoint(1, 1)));
        });
        const std::optional<QImage> shot = capture.CaptureRect();
        ASSERT_TRUE(shot) << part.width() << "x" << part.height() << " at ratio " << ratio;
        EXPECT_TRUE(samePixels(*shot, rootPixels(part))) << part.width() << "x" << part.height() << " at ratio "
                                                         << ratio << ": " << shot->width() << " x " << shot->height();
    }
}

} // namespace
