// The settings dialog and the small processing dialogs as the desktop shows them: no control covers another
// and every caption fits its control; a sensor PGM shows in colour. With BRELMO_SHOT_DIR set, each is also saved
// there as a PNG.

#include <gtest/gtest.h>

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "brelmo/app/brelmo_app.h"
#include "brelmo/workspace/brelmo_view.h"
#include "brelmo/workspace/processing_dialogs.h"
#include "brelmo/workspace/settings_dialog.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_run.h"
#include "platform/script_host.h"
#include "tests/support/qt/dialog_layout.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sensor_pgm.h"

using namespace brelmo;

namespace {

void checkLayout(platform::Dialog& dialog, const char* name) {
    SCOPED_TRACE(name);
    platform::ScriptHost host;
    host.allowUnscripted(true);
    dialog.begin(host);
    platform::QtDialog window(dialog, nullptr);
    window.adjustSize();
    const std::vector<QWidget*> parts = testing_support::TopControls(window);
    for (QWidget* w : parts) {
        const QString text = testing_support::CaptionOf(w);
        if (!text.isEmpty()) {
            EXPECT_LE(w->sizeHint().width(), w->width() + 1) << text.toStdString();
        }
    }
    testing_support::ExpectNoOverlap(parts);
    testing_support::SaveShot(window, "BRELMO_SHOT_DIR", name);
}

} // namespace

TEST(ProcessingDialogsLayout, NoControlCoversAnotherAndEveryCaptionFits) {
    Einstellungen settings;
    settings.m_strTimeZone = "_MESZ";
    checkLayout(settings, "Einstellungen");
    inputW divisor;
    checkLayout(divisor, "inputW");
    SListeMin list;
    list.m_strList = "AnzPSF=2  radiusPSF=2\n-120\t-40\t-40\t-120\t\n-40\t300\t300\t-40\t";
    list.m_bExport = 1;
    checkLayout(list, "SListeMin");
}

TEST(ProcessingDialogsLayout, SensorPgmShowsInColourOnTheDesktop) {
    testing_support::ScratchFolder folder;
    folder.write("brelmo_path.ini", "brelmo_path.ini  defaultPath, settingsBibFolder, darkFolder, flatFolder\r\n" +
                                        folder.path() + "\r\n" + folder.path() + "\r\n" + folder.path() + "\r\n" +
                                        folder.path());
    folder.write("brelmo.ini",
                 "Einstellungen Brelmo\r\n50 2 5.0 1 0 0 0 0 0 1 0 0 0 0 0 0 0 1 0 0 20 0 0 0 5 2 0 _ 0 0\r\n");
    platform::QtHost host;
    host.setProgramFolder(folder.path());
    CBrelmoApp app(host);
    auto window = platform::startQtProgram(app, host);
    ASSERT_TRUE(window);
    // Red cells on the left half, blue on the right, bright enough to show and not so bright that the display's
    // gain for the picture's mean saturates them to white.
    const std::string pgm = testing_support::sensorPgm(160, 120, [](int x, int y) {
        const bool red = x % 2 == 0 && y % 2 == 0, blue = x % 2 == 1 && y % 2 == 1;
        return x < 80 ? (red ? 1000 : 200) : (blue ? 1000 : 200);
    });
    auto& view = *static_cast<CBrelmoView*>(app.activeView());
    const std::string path = folder.write("colour.pgm", pgm);
    std::strcpy(view.m_szFileName, path.c_str());
    ASSERT_EQ(view.ReadPgmFile(path), 0);
    QWidget* viewWidget = window->mdiArea()->subWindowList().front()->widget();
    window->resize(900, 700);
    const QImage shot = viewWidget->grab().toImage();
    int reddish = 0, bluish = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            reddish += c.red() > c.blue() + 60 && c.red() > c.green() + 60;
            bluish += c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
        }
    EXPECT_GT(reddish, 500);
    EXPECT_GT(bluish, 500);
    testing_support::SaveShot(*window, "BRELMO_SHOT_DIR", "pgm_colour");
    app.exitInstance();
}
