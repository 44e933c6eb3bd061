// The main window on the offscreen platform: its commands, menus and bar, the child windows, opening and saving,
// and captures where the screen cannot be read.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "snapvoy/app/main_form.h"
#include "snapvoy/app/screen_capture.h"
#include "tests/snapvoy/test_pictures.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

using namespace snapvoy;

namespace {

// Lists only visible actions, with separators as "-", so hidden actions do not disturb the
// expected lists.
QStringList visibleItems(QMenu* menu) {
    QStringList items;
    for (QAction* action : menu->actions())
        if (action->isVisible()) items << (action->isSeparator() ? "-" : action->text());
    return items;
}

// Titles are matched exactly, mnemonic '&' included; gives nullptr when no menu matches.
QMenu* menuNamed(QMainWindow& window, const QString& title) {
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == title) return action->menu();
    return nullptr;
}

// host is declared first, so it is built before the form and destroyed after it. The destructor
// body flushes deferred deletions while both still exist.
struct Form {
    Form() : form(host) {}
    ~Form() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    testing_support::TestHost host;
    TMainForm form;
};

} // namespace

TEST(MainForm, MenusToolBarAndHints) {
    Form f;
    EXPECT_EQ(f.form.windowTitle(), "Snapvoy 2.3");
    // "Capture" has no mnemonic, while the other two titles do.
    ASSERT_TRUE(menuNamed(f.form, "Capture") && menuNamed(f.form, "&Window") && menuNamed(f.form, "&Help"));
    EXPECT_EQ(visibleItems(menuNamed(f.form, "Capture")),
              QStringList({"Desktop", "Area", "Active Window", "Select Object", "-", "Save &As...", "-", "E&xit"}));
    EXPECT_EQ(visibleItems(menuNamed(f.form, "&Window")),
              QStringList({"&Cascade", "Tile &Horizontally", "Tile &Vertically"}));
    EXPECT_EQ(visibleItems(menuNamed(f.form, "&Help")), QStringList({"&About..."}));
    EXPECT_EQ(f.form.FileExit1->shortcut(), QKeySequence("Alt+F4"));
    EXPECT_EQ(f.form.FileOpen1->shortcut(), QKeySequence("Ctrl+O"));

    QToolBar* bar = f.form.findChild<QToolBar*>("ToolBar2");
    ASSERT_TRUE(bar);
    QStringList buttons;
    for (QAction* action : bar->actions())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
            buttons << action->text();
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
            EXPECT_GE(button->minimumWidth(), 78);
            // With no focus, Return does not press the button again.
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << "Return must not press it again";
        }
    EXPECT_EQ(buttons, QStringList({"Desktop", "Area", "Active Window", "Select Object", "Save &As..."}));
    EXPECT_EQ(f.form.FileSaveAs1->toolTip(), "Save As");
    EXPECT_EQ(f.form.FileSaveAs1->statusTip(), "Save current file with different name");
}

TEST(MainForm, CommandsNeedingAChildFollowTheChildWindows) {
    Form f;
    // The five commands that need a child; Open stays enabled throughout.
    const std::vector<QAction*> needChild = {f.form.FileSaveAs1, f.form.FileClose1, f.form.WindowCascade1,
                                             f.form.WindowTileHorizontal1, f.form.WindowTileVertical1};
    auto states = [&] {
        std::vector<bool> enabled;
        for (QAction* action : needChild) enabled.push_back(action->isEnabled());
        return enabled;
    };
    EXPECT_TRUE(f.form.FileOpen1->isEnabled());
    EXPECT_EQ(states(), std::vector<bool>(5, false));
    f.form.CreateChildWindow("one");
    // The states are updated explicitly after creating the child.
    f.form.UpdateCommandStates();
    EXPECT_EQ(states(), std::vector<bool>(5, true));
    f.form.FileClose1Execute();
    // Closing defers the deletion; flushing it lets the window list and the states reflect the
    // close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.form.mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(states(), std::vector<bool>(5, false));
}

TEST(MainForm, TilingPutsChildrenAboveOneAnotherOrSideBySide) {
    Form f;
    f.form.resize(800, 600);
    f.form.CreateChildWindow("a");
    f.form.CreateChildWindow("b");
    const QList<QMdiSubWindow*> windows = f.form.mdiArea()->subWindowList();
    // The viewport width is read before tiling.
    const int width = f.form.mdiArea()->viewport()->width();
    f.form.WindowTileHorizontal1Execute();
    // Horizontal tiling stacks the windows: same x, full width, and the first ends above the
    // second.
    EXPECT_EQ(windows[0]->x(), windows[1]->x());
    EXPECT_EQ(windows[0]->width(), width);
    EXPECT_LE(windows[0]->geometry().bottom(), windows[1]->y());
    f.form.WindowTileVertical1Execute();
    // Vertical tiling puts them side by side: same y, and the first ends left of the second.
    EXPECT_EQ(windows[0]->y(), windows[1]->y());
    EXPECT_LE(windows[0]->geometry().right(), windows[1]->x());
}

TEST(MainForm, WithoutAnX11ScreenACaptureSaysWhyAndKeepsTheClipboard) {
    Form f;
    QGuiApplication::clipboard()->setText("kept text");
    // The host's answer is given before the command that shows the message.
    f.host.answerMessage("need an X11 session");
    f.form.CaptureDesktop1Execute();
    ASSERT_EQ(f.form.mdiArea()->subWindowList().size(), 1);
    // A failed capture still opens a titled child, with a null picture.
    EXPECT_EQ(f.form.activeChild()->windowTitle(), "Captured Desktop");
    EXPECT_TRUE(f.form.activeChild()->picture().isNull());
    EXPECT_TRUE(f.form.capture().bitmap().isNull());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept text");
    // The empty picture of the failed capture is not saved.
    f.host.answerMessage("Nothing to save");
    f.form.FileSaveAs1Execute();
    // No file dialog opens for the null picture.
    EXPECT_TRUE(f.host.fileDialogs().empty());
}

TEST(MainForm, OpenMakesAChildOnlyForAReadableBitmap) {
    Form f;
    testing_support::ScratchFolder folder;
    const std::string good = folder.file("shot.bmp");
    ASSERT_TRUE(snapvoy_test::cornerFixture().save(QString::fromStdString(good), "BMP"));
    const std::string bad = folder.write("bad.bmp", "BM not really");
    // The three Open calls use the queued answers in order: a good file, a bad one (which raises
    // "Cannot open"), and no file. Only the first makes a child.
    f.host.answerFileDialog({good});
    f.host.answerFileDialog({bad});
    f.host.answerMessage("Cannot open");
    f.host.answerFileDialog({});
    f.form.FileOpen1Execute();
    f.form.FileOpen1Execute();
    f.form.FileOpen1Execute();
    ASSERT_EQ(f.form.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(f.form.activeChild()->windowTitle().toStdString(), good);
    EXPECT_TRUE(snapvoy_test::samePixels(f.form.activeChild()->picture(), snapvoy_test::cornerFixture()));
    // Only the first dialog's filter is checked.
    EXPECT_EQ(f.host.fileDialogs().front().filter, "Bitmaps (*.bmp)|*.bmp||");
    // A capture's caption is no file name: a file named like it is not loaded.
    const std::string named = folder.file("Captured Rect");
    ASSERT_TRUE(snapvoy_test::cornerFixture().save(QString::fromStdString(named), "BMP"));
    // With the current folder holding a bitmap named "Captured Rect", creating a child of that
    // title must still give a null picture.
    f.host.setCurrentFolder(folder.path());
    EXPECT_TRUE(f.form.CreateChildWindow("Captured Rect")->picture().isNull());
}

TEST(MainForm, APictureWindowOpensAtThePicturesSizeInsideTheArea) {
    Form f;
    f.form.resize(900, 700);
    f.form.show();
    const QSize area = f.form.mdiArea()->viewport()->size();
    for (const QSize picture : {QSize(300, 200), QSize(3000, 2000), QSize(300, 200)}) {
        TMDIChild* child = f.form.CreateChildWindow("picture");
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::white);
        child->setPicture(image);
        // Placing comes after setPicture because the window's size follows the picture.
        f.form.placeChildWindow(child);
        const QRect window = qobject_cast<QMdiSubWindow*>(child->parentWidget())->geometry();
        EXPECT_GE(window.left(), 0);
        EXPECT_GE(window.top(), 0);
        EXPECT_LE(window.right(), area.width());
        EXPECT_LE(window.bottom(), area.height());
        // Width is checked only for pictures narrower than the area; the large one is cut.
        if (picture.width() < area.width()) {
            EXPECT_GE(window.width(), picture.width());
        }
    }
    // The third window is cascaded off the first.
    const auto windows = f.form.mdiArea()->subWindowList();
    // The third window has the same size as the first but a different position.
    EXPECT_NE(windows[0]->pos(), windows[2]->pos());
}

TEST(MainForm, SaveAsWritesTheActiveChildsPicture) {
    Form f;
    testing_support::ScratchFolder folder;
    f.form.CreateChildWindow("picture")->setPicture(snapvoy_test::cornerFixture());
    f.host.answerFileDialog({folder.file("out.png")});
    f.form.FileSaveAs1Execute();
    QImage back(QString::fromStdString(folder.file("out.png")), "PNG");
    EXPECT_TRUE(snapvoy_test::samePixels(back, snapvoy_test::cornerFixture()));
}

// On Linux a backslash is an ordinary character of a file name: the name chosen in the dialog is the file
// written and opened, and the file in a folder of the name before the backslash stays as it was.
TEST(MainForm, ANameWithABackslashIsSavedAndOpenedAsChosen) {
    Form f;
    testing_support::ScratchFolder folder;
    std::filesystem::create_directory(folder.file("a"));
    const std::string other = folder.write("a/b.bmp", "older picture");
    // On Linux the backslash stays part of the file name.
    const std::string chosen = folder.file("a\\b.bmp");
    f.form.CreateChildWindow("picture")->setPicture(snapvoy_test::cornerFixture());
    f.host.answerFileDialog({chosen});
    f.form.FileSaveAs1Execute();
    EXPECT_TRUE(f.host.messages().empty());
    EXPECT_TRUE(snapvoy_test::samePixels(QImage(QString::fromStdString(chosen), "BMP"), snapvoy_test::cornerFixture()));
    std::ifstream in(other);
    // The file inside folder a must be unchanged.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == "older picture") << "a/b.bmp was replaced";

    f.host.answerFileDialog({chosen});
    f.form.FileOpen1Execute();
    // One child comes from the save and one from the open.
    ASSERT_EQ(f.form.mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(f.form.activeChild()->windowTitle().toStdString(), chosen);
    EXPECT_TRUE(snapvoy_test::samePixels(f.form.activeChild()->picture(), snapvoy_test::cornerFixture()));
}

// While the main window is minimised and after it comes back, no child window is active in the MDI area; Save As
// and Close then act on the child the user chose last, not on the newest one.
TEST(MainForm, AfterTheWindowWasMinimisedSaveAsAndCloseTakeTheChildChosenLast) {
    Form f;
    testing_support::ScratchFolder folder;
    f.form.show();
    f.form.activateWindow();
    // Events are processed so the window is shown and active before children are made.
    QCoreApplication::processEvents();
    QImage newer(snapvoy_test::cornerFixture().size(), QImage::Format_RGB32);
    newer.fill(Qt::white);
    TMDIChild* chosen = f.form.CreateChildWindow("chosen");
    chosen->setPicture(snapvoy_test::cornerFixture());
    f.form.CreateChildWindow("newer")->setPicture(newer);
    // The older child is made active, though "newer" was created last.
    f.form.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(chosen->parentWidget()));
    f.form.showMinimized();
    // Each state change is followed by event processing.
    QCoreApplication::processEvents();
    f.form.showNormal();
    f.form.activateWindow();
    QCoreApplication::processEvents();

    f.host.answerFileDialog({folder.file("out.png")});
    f.form.FileSaveAs1Execute();
    // Saving the newer child's white picture would fail this check.
    EXPECT_TRUE(snapvoy_test::samePixels(QImage(QString::fromStdString(folder.file("out.png")), "PNG"),
                                         snapvoy_test::cornerFixture()))
        << "the newer child's picture was saved";

    f.form.FileClose1Execute();
    // The deletion is flushed; the remaining child must be "newer".
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(f.form.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(f.form.mdiArea()->subWindowList().front()->windowTitle(), "newer");
}
