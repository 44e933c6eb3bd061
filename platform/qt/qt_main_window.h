#pragma once

// The main window of a program: an MDI area with one sub-window per child frame, the menus of the current
// menu resource, the toolbar and the status bar of the main frame. User actions go to the application
// (commands, activation, closing); the host tells the window what the application did.

#include <QMainWindow>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/geometry.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace platform {

class Application;
class ChildFrame;
class QtHost;
class QtViewWidget;
class View;
struct MenuItem;

class QtMainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Attaches itself to the host; the menus follow the application's current menu from the start.
    QtMainWindow(Application& app, QtHost& host);
    ~QtMainWindow() override;

    // Places the window on the main frame's rectangle and shows it, maximised when the frame says so.
    void showFromFrame();

    // Told by the host.
    void addFrame(ChildFrame& frame);
    void removeFrame(ChildFrame& frame);
    void setFrameTitle(ChildFrame& frame);
    void showActiveFrame(ChildFrame* frame);
    void refreshFrame(); // menus, toolbar and status bar anew
    void arrange(int command);
    void setMessage(const std::string& text);
    void invalidate(View& view);
    // A part of the view, in client pixels.
    void invalidate(View& view, const Rect& client);

    QMdiArea* mdiArea() const { return mdi_; }
    QMdiSubWindow* subWindow(const ChildFrame& frame) const;
    QtViewWidget* viewWidget(const View& view) const;
    // Enables and checks the toolbar buttons from the commands' states and shows the lock keys, as the idle
    // update does; also at once after every command and key and whenever the window becomes active.
    void updateCommandStates();

    // No menu of bars on a right click: the bars are shown and hidden by the main frame's commands only.
    QMenu* createPopupMenu() override { return nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct FrameWindow {
        ChildFrame* frame = nullptr;
        QMdiSubWindow* window = nullptr;
        QtViewWidget* view = nullptr;
    };

    void buildMenus();
    void fillMenu(QMenu& menu, const std::vector<MenuItem>& items);
    void updateMenuStates(QMenu& menu);
    void buildToolbar();
    void buildStatusBar();
    void showLockKeys();
    // Runs a command once the event that asked for it is over: the command may rebuild the menus or close
    // the window whose event is being handled.
    void runCommandLater(int id);
    void onSubWindowActivated(QMdiSubWindow* window);
    const FrameWindow* find(const ChildFrame& frame) const;
    std::string idleMessage() const;

    Application& app_;
    QtHost& host_;
    QMdiArea* mdi_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QLabel* message_ = nullptr;
    std::vector<QLabel*> indicators_;
    std::vector<FrameWindow> frames_;
    std::vector<QMenu*> menus_;
    int menuId_ = -1;
    int toolbarId_ = -1;
    std::vector<std::string> indicatorTexts_;
    // Set while the window itself changes the MDI area, whose signals then are not the user's.
    bool changingWindows_ = false;
    QTimer idleUpdate_;
};

} // namespace platform
