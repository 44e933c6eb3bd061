// The screen grab of the Qt host on a real X server (run under a virtual one of 1600 x 1200): a pattern window is
// grabbed whole and cut, and the PNG files read back are compared pixel for pixel with what the window draws.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <functional>

#include "platform/files.h"
#include "platform/qt/qt_host.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"

namespace {

// Four coloured quarters with a white mark near the top left corner, so that a mirrored grab shows.
class PatternWindow : public QWidget {
public:
    PatternWindow() {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(0, 0, 1600, 1200);
    }
    static QRgb expected(int x, int y) {
        if (x >= 10 && x < 15 && y >= 80 && y < 85) return qRgb(255, 255, 255);
        if (y < 600) return x < 800 ? qRgb(200, 30, 30) : qRgb(30, 200, 30);
        return x < 800 ? qRgb(30, 30, 200) : qRgb(255, 0, 0);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(0, 0, 800, 600, QColor(200, 30, 30));
        p.fillRect(800, 0, 800, 600, QColor(30, 200, 30));
        p.fillRect(0, 600, 800, 600, QColor(30, 30, 200));
        p.fillRect(800, 600, 800, 600, QColor(255, 0, 0));
        p.fillRect(10, 80, 5, 5, Qt::white);
        painted = true;
    }
    bool painted = false;
};

bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

// The pixels of the file that differ from the pattern at their place on the screen (left, top).
int Differences(const QImage& image, int left, int top) {
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != (PatternWindow::expected(left + x, top + y) & 0xffffff)) ++wrong;
    return wrong;
}

} // namespace

TEST(QtHostGrabScreen, WholeScreenAndCutReadBackPixelForPixel) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->geometry().size(), QSize(1600, 1200)) << "run under a 1600 x 1200 virtual screen";
    PatternWindow window;
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isVisible() && window.painted; }));
    window.update();
    QCoreApplication::processEvents();

    testing_support::ScratchFolder folder;
    platform::QtHost host;
    const std::string whole = folder.file("whole.png");
    ASSERT_TRUE(host.grabScreen(whole, std::nullopt).written);
    const QImage all(QString::fromStdString(whole));
    ASSERT_EQ(all.size(), QSize(1600, 1200));
    EXPECT_EQ(Differences(all, 0, 0), 0);

    // The fixed part of the light-curve pictures.
    const std::string cut = folder.file("cut.png");
    ASSERT_TRUE(host.grabScreen(cut, platform::Rect{5, 75, 1400, 1050}).written);
    const QImage part(QString::fromStdString(cut));
    ASSERT_EQ(part.size(), QSize(1395, 975));
    EXPECT_EQ(Differences(part, 5, 75), 0);

    // A part reaching past the screen is clipped to it; one wholly off the screen is refused, with its cause.
    const std::string edge = folder.file("edge.png");
    ASSERT_TRUE(host.grabScreen(edge, platform::Rect{1500, 1100, 1700, 1300}).written);
    const QImage corner(QString::fromStdString(edge));
    ASSERT_EQ(corner.size(), QSize(100, 100));
    EXPECT_EQ(Differences(corner, 1500, 1100), 0);
    const platform::ScreenGrab off = host.grabScreen(folder.file("off.png"), platform::Rect{1700, 0, 1800, 100});
    EXPECT_FALSE(off.written);
    EXPECT_FALSE(off.cause.empty());
    // A file that cannot be written is a failure too.
    const platform::ScreenGrab unwritable = host.grabScreen(folder.file("missing/x.png"), std::nullopt);
    EXPECT_FALSE(unwritable.written);
    EXPECT_FALSE(unwritable.cause.empty());
    // On a full disk the picture of that name stays as it was.
    const std::string kept = folder.write("kept.png", "an older picture");
    {
        testing_support::FileSizeLimit fullDisk(1000);
        const platform::ScreenGrab full = host.grabScreen(kept, std::nullopt);
        EXPECT_FALSE(full.written);
        EXPECT_FALSE(full.cause.empty());
    }
    EXPECT_EQ(platform::readWholeFile(kept), "an older picture");
}
