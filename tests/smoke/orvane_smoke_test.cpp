// orvane on the desktop layer: started as its main() starts it, on the offscreen platform.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <chrono>
#include <filesystem>
#include <thread>

#include "orvane/app/command_ids.h"
#include "orvane/app/period_app.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_run.h"
#include "tests/support/scratch_folder.h"

using namespace orvane;

namespace {

QAction* menuAction(QMenuBar& bar, const QString& menuTitle, int id) {
    for (QAction* top : bar.actions())
        if (top->menu() && top->text() == menuTitle) {
            emit top->menu()->aboutToShow(); // the menu asks for the states of its items
            for (QAction* action : top->menu()->actions())
                if (action->data().toInt() == id) return action;
        }
    return nullptr;
}

} // namespace

TEST(OrvaneSmoke, MainWindowWithOneLightCurveWindowAndItsMenus) {
    testing_support::ScratchFolder folder;
    platform::QtHost host;
    host.setProgramFolder(folder.path());
    CPeriodApp app(host);
    auto window = platform::startQtProgram(app, host);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(window->mdiArea()->subWindowList().front()->windowTitle(), "P1");

    QAction* test = menuAction(*window->menuBar(), "View", kViewTest); // "test" has no handler
    QAction* about = menuAction(*window->menuBar(), "&?", platform::ID_APP_ABOUT);
    ASSERT_TRUE(test && about);
    EXPECT_FALSE(test->isEnabled());
    EXPECT_TRUE(about->isEnabled());

    // Every button says what it does: a short label, never the bare command number, and a tooltip.
    const QList<QAction*> buttons = window->findChild<QToolBar*>("toolbar")->actions();
    int labelled = 0;
    for (QAction* button : buttons) {
        if (button->isSeparator()) continue;
        const QString label = button->text();
        bool isNumber = false;
        label.toInt(&isNumber);
        EXPECT_FALSE(isNumber) << label.toStdString();
        EXPECT_LE(label.size(), 7) << label.toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty()) << label.toStdString();
        ++labelled;
    }
    EXPECT_EQ(labelled, 40);
    const auto periodTwice =
        std::find_if(buttons.begin(), buttons.end(), [](QAction* a) { return a->data().toInt() == kPeriodTimes2; });
    ASSERT_NE(periodTwice, buttons.end());
    EXPECT_EQ((*periodTwice)->text(), "P*2");
    EXPECT_EQ((*periodTwice)->toolTip(), "Periode * 2");

    app.exitInstance(); // the window writes its settings file when it closes
    EXPECT_TRUE(std::filesystem::exists(folder.file("orvane22.ini")));
}

TEST(OrvaneSmoke, TheProgramStartsAndKeepsRunning) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(ORVANE_EXECUTABLE, ORVANE_EXECUTABLE, " Result_test.txt ", static_cast<char*>(nullptr));
        _exit(127);
    }
    // A program that fails to start or crashes ends within moments; a good one waits for its user.
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 30 && ended == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ended = waitpid(child, &status, WNOHANG);
    }
    EXPECT_EQ(ended, 0) << "orvane ended with status " << status;
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
}
