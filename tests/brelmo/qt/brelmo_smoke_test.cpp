// brelmo on the desktop layer: started as its main() starts it, on the offscreen platform, with a FITS picture
// drawn into its window.

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <cstring>
#include <filesystem>

#include "brelmo/app/brelmo_app.h"
#include "brelmo/workspace/brelmo_view.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_run.h"
#include "tests/support/fits_writer.h"
#include "tests/support/scratch_folder.h"

using namespace brelmo;

TEST(BrelmoSmoke, PictureWindowDrawsAFitsPictureAndEveryButtonSaysWhatItDoes) {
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
    ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);

    const QList<QAction*> buttons = window->findChild<QToolBar*>("toolbar")->actions();
    int labelled = 0;
    for (QAction* button : buttons) {
        if (button->isSeparator()) continue;
        bool isNumber = false;
        button->text().toInt(&isNumber);
        EXPECT_FALSE(isNumber) << button->text().toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->text().toStdString();
        ++labelled;
    }
    EXPECT_EQ(labelled, 24);

    // A bright picture: its pixels on the screen are white, the margin around it stays white too, so the
    // picture is made mid-grey by its display offset and checked for grey.
    testing_support::FitsPicture p;
    p.width = 40;
    p.height = 30;
    p.pixels.assign(40 * 30, 20000);
    p.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")};
    auto& view = *static_cast<CBrelmoView*>(app.activeView());
    std::strcpy(view.m_szFileName, folder.write("grey.fit", testing_support::fitsBytes(p)).c_str());
    ASSERT_EQ(view.ReadFitsFile(0, 1, 1, 0), 0);
    view.m_nBrightness += 100; // 30 + 100: a grey that is neither the white margin nor black
    view.RenderColourBitmap();

    QWidget* viewWidget = window->mdiArea()->subWindowList().front()->widget();
    const QImage shot = viewWidget->grab().toImage();
    int grey = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == QColor(130, 130, 130)) ++grey;
    // 40 x 31 picture pixels at 0.4 mm each: far more than a few hundred screen pixels.
    EXPECT_GT(grey, 500);
    app.exitInstance();
    EXPECT_TRUE(std::filesystem::exists(folder.file("brelmo_path.ini")));
}
