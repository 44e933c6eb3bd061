#include "platform/qt/qt_main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/app.h"
#include "platform/qt/qt_command_labels.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_view_widget.h"
#include "platform/qt/qt_x11_keyboard.h"

namespace platform {

namespace {

// How often the toolbar buttons are enabled anew, as the framework's idle update does.
constexpr int kIdleUpdateMilliseconds = 250;

int commandOf(const QAction* action) { return action->data().toInt(); }

void applyState(QAction& action, const CommandState& state) {
    action.setEnabled(state.enabled);
    action.setCheckable(state.checked);
    action.setChecked(state.checked);
}

} // namespace

QtMainWindow::QtMainWindow(Application& app, QtHost& host) : app_(app), host_(host) {
    mdi_ = new QMdiArea(this);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &QtMainWindow::onSubWindowActivated);

    toolbar_ = addToolBar(QString());
    toolbar_->setObjectName("toolbar");
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);

    message_ = new QLabel(this);
    message_->setObjectName("message");
    statusBar()->addWidget(message_, 1);

    connect(&idleUpdate_, &QTimer::timeout, this, &QtMainWindow::updateCommandStates);
    idleUpdate_.start(kIdleUpdateMilliseconds);

    host_.setMainWindow(this);
    refreshFrame();
}

QtMainWindow::~QtMainWindow() {
    idleUpdate_.stop();
    // The children go after this destructor; nothing they signal may reach this window any more.
    disconnect(mdi_, nullptr, this, nullptr);
    for (const FrameWindow& entry : frames_) {
        entry.window->removeEventFilter(this);
        entry.view->detach();
    }
    if (host_.mainWindow() == this) host_.setMainWindow(nullptr);
}

void QtMainWindow::showFromFrame() {
    refreshFrame();
    MainFrame* frame = app_.mainFrame();
    if (!frame) {
        show();
        return;
    }
    frame->activateFrame();
    const Rect& rect = frame->rect();
    if (rect.width() > 0 && rect.height() > 0) {
        move(rect.left, rect.top);
        resize(rect.width(), rect.height());
    }
    if (frame->maximized())
        showMaximized();
    else
        show();
}

// ---- menus ----

void QtMainWindow::buildMenus() {
    // Old menus may still be on the stack of the event that led here; they go once it is over.
    menuBar()->clear();
    for (QMenu* menu : menus_) menu->deleteLater();
    menus_.clear();
    menuId_ = app_.currentMenuId();
    for (const MenuItem& item : app_.menu(menuId_)) {
        if (item.separator) continue;
        if (item.items.empty() && item.id != 0) { // a command right in the menu bar
            QAction* action = menuBar()->addAction(QString::fromStdString(item.text));
            action->setData(item.id);
            connect(action, &QAction::triggered, this, [this, id = item.id] { runCommandLater(id); });
            continue;
        }
        auto* menu = new QMenu(QString::fromStdString(item.text), menuBar());
        menus_.push_back(menu);
        fillMenu(*menu, item.items);
        menuBar()->addMenu(menu);
    }
}

// Item texts keep their '&' marks; the part after a tab is shown in the shortcut column (a label only:
// the keys themselves are the application's accelerators).
void QtMainWindow::fillMenu(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu.addSeparator();
        } else if (item.id == 0) {
            fillMenu(*menu.addMenu(QString::fromStdString(item.text)), item.items);
        } else {
            QAction* action = menu.addAction(QString::fromStdString(item.text));
            action->setData(item.id);
            action->setStatusTip(QString::fromStdString(app_.resources().prompt(item.id)));
            connect(action, &QAction::triggered, this, [this, id = item.id] { runCommandLater(id); });
        }
    }
    connect(&menu, &QMenu::aboutToShow, this, [this, m = &menu] { updateMenuStates(*m); });
    connect(&menu, &QMenu::aboutToHide, this, [this] { setMessage(idleMessage()); });
}

void QtMainWindow::updateMenuStates(QMenu& menu) {
    for (QAction* action : menu.actions())
        if (commandOf(action) > 0) applyState(*action, app_.commandState(commandOf(action)));
}

void QtMainWindow::runCommandLater(int id) {
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            if (app_.commandState(id).enabled) app_.routeCommand(id);
            // The command may have changed what is enabled (a picture closed, a long run ended).
            updateCommandStates();
        },
        Qt::QueuedConnection);
}

// ---- toolbar and status bar ----

void QtMainWindow::buildToolbar() {
    for (QAction* action : toolbar_->actions()) {
        toolbar_->removeAction(action);
        if (action->parent() == toolbar_) action->deleteLater();
    }
    const MainFrame* frame = app_.mainFrame();
    toolbarId_ = frame ? frame->toolbarId() : 0;
    const Resources& resources = app_.resources();
    const auto found = resources.toolbars.find(toolbarId_);
    if (found == resources.toolbars.end()) return;
    for (int id : found->second) {
        if (id == 0) {
            toolbar_->addSeparator();
            continue;
        }
        auto* action = new QAction(QString::fromStdString(buttonLabel(resources, id)), toolbar_);
        action->setData(id);
        action->setToolTip(QString::fromStdString(buttonTooltip(resources, id)));
        action->setStatusTip(QString::fromStdString(resources.prompt(id)));
        connect(action, &QAction::triggered, this, [this, id] { runCommandLater(id); });
        toolbar_->addAction(action);
    }
    updateCommandStates();
}

// The message pane, then one pane per indicator of the main frame.
void QtMainWindow::buildStatusBar() {
    const MainFrame* frame = app_.mainFrame();
    const std::vector<std::string> texts = frame ? frame->statusIndicators() : std::vector<std::string>();
    if (texts != indicatorTexts_) {
        for (QLabel* label : indicators_) {
            statusBar()->removeWidget(label);
            delete label;
        }
        indicators_.clear();
        for (const std::string& text : texts) {
            auto* label = new QLabel(QString::fromStdString(text), this);
            // The pane keeps its width while its lock is off and it shows nothing.
            label->setMinimumWidth(label->sizeHint().width());
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            statusBar()->addPermanentWidget(label);
            indicators_.push_back(label);
        }
        indicatorTexts_ = texts;
    }
    setMessage(idleMessage());
}

void QtMainWindow::refreshFrame() {
    buildMenus();
    buildToolbar();
    buildStatusBar();
    const MainFrame* frame = app_.mainFrame();
    toolbar_->setVisible(frame && frame->toolbarVisible() && !toolbar_->actions().isEmpty());
    statusBar()->setVisible(!frame || frame->statusBarVisible());
}

void QtMainWindow::updateCommandStates() {
    for (QAction* action : toolbar_->actions())
        if (commandOf(action) > 0) applyState(*action, app_.commandState(commandOf(action)));
    for (const FrameWindow& entry : frames_) entry.view->syncScrollBars();
    showLockKeys();
}

// The indicators of Caps Lock, Num Lock and Scroll Lock, in that order, show their text while their lock is on.
// Where the locks cannot be asked, every indicator shows its text.
void QtMainWindow::showLockKeys() {
    const std::optional<LockKeys> locks = x11LockKeys();
    const bool on[] = {!locks || locks->caps, !locks || locks->num, !locks || locks->scroll};
    for (std::size_t i = 0; i < indicators_.size() && i < std::size(on); ++i) {
        const QString text = on[i] ? QString::fromStdString(indicatorTexts_[i]) : QString();
        if (indicators_[i]->text() != text) indicators_[i]->setText(text);
    }
}

void QtMainWindow::setMessage(const std::string& text) { message_->setText(QString::fromStdString(text)); }

std::string QtMainWindow::idleMessage() const { return app_.resources().string(AFX_IDS_IDLEMESSAGE); }

// Menu items and toolbar buttons report their prompt while the pointer is on them, and an empty one when
// it leaves: the message pane shows the prompt, then the idle message again.
bool QtMainWindow::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        message_->setText(tip.isEmpty() ? QString::fromStdString(idleMessage()) : tip);
        return true;
    }
    // Back from another program: what is enabled is decided anew before the first click counts.
    if (event->type() == QEvent::WindowActivate) updateCommandStates();
    return QMainWindow::event(event);
}

// ---- child windows ----

const QtMainWindow::FrameWindow* QtMainWindow::find(const ChildFrame& frame) const {
    for (const FrameWindow& entry : frames_)
        if (entry.frame == &frame) return &entry;
    return nullptr;
}

QMdiSubWindow* QtMainWindow::subWindow(const ChildFrame& frame) const {
    const FrameWindow* entry = find(frame);
    return entry ? entry->window : nullptr;
}

QtViewWidget* QtMainWindow::viewWidget(const View& view) const {
    for (const FrameWindow& entry : frames_)
        if (entry.view->view() == &view) return entry.view;
    return nullptr;
}

void QtMainWindow::addFrame(ChildFrame& frame) {
    if (!frame.view() || find(frame)) return;
    auto* view = new QtViewWidget(*frame.view());
    auto* window = new QMdiSubWindow;
    window->setWidget(view);
    window->setWindowTitle(QString::fromStdString(frame.title()));
    window->installEventFilter(this);
    frames_.push_back({&frame, window, view});
    changingWindows_ = true;
    mdi_->addSubWindow(window);
    if (frame.maximized()) {
        window->showMaximized();
    } else {
        window->resize(std::max(200, mdi_->width() * 2 / 3), std::max(150, mdi_->height() * 2 / 3));
        window->show();
    }
    changingWindows_ = false;
}

// The frame and its view are about to go. The window may be deep in one of its own events (a key that
// closed it), so it is hidden now and deleted once the event loop comes back.
void QtMainWindow::removeFrame(ChildFrame& frame) {
    auto it = std::find_if(frames_.begin(), frames_.end(), [&](const FrameWindow& e) { return e.frame == &frame; });
    if (it == frames_.end()) return;
    const FrameWindow entry = *it;
    frames_.erase(it);
    entry.view->detach();
    entry.window->removeEventFilter(this);
    changingWindows_ = true;
    entry.window->hide();
    changingWindows_ = false;
    entry.window->deleteLater();
}

void QtMainWindow::setFrameTitle(ChildFrame& frame) {
    if (QMdiSubWindow* window = subWindow(frame)) window->setWindowTitle(QString::fromStdString(frame.title()));
}

void QtMainWindow::showActiveFrame(ChildFrame* frame) {
    if (app_.currentMenuId() != menuId_) buildMenus();
    const MainFrame* mainFrame = app_.mainFrame();
    if (mainFrame && mainFrame->toolbarId() != toolbarId_) refreshFrame();
    updateCommandStates();
    const FrameWindow* entry = frame ? find(*frame) : nullptr;
    if (!entry) return;
    changingWindows_ = true;
    mdi_->setActiveSubWindow(entry->window);
    changingWindows_ = false;
    entry->view->setFocus();
}

void QtMainWindow::onSubWindowActivated(QMdiSubWindow* window) {
    // A null window is the whole window losing the focus (a message box, another program): the application
    // keeps its active frame.
    if (changingWindows_ || !window) return;
    for (const FrameWindow& entry : frames_)
        if (entry.window == window && entry.frame != app_.activeFrame()) app_.activate(entry.frame);
}

// Qt keeps minimised sub-windows in a row of their own, so arranging icons has nothing left to do.
void QtMainWindow::arrange(int command) {
    if (command == ID_WINDOW_CASCADE) {
        mdi_->cascadeSubWindows();
        // Qt cascades at each window's size hint, which a view does not have: each window gets two thirds of
        // the area, cut where it would leave the area.
        const QSize area = mdi_->viewport()->size();
        for (QMdiSubWindow* window : mdi_->subWindowList()) {
            if (window->isMinimized() || window->isMaximized() || !window->isVisible()) continue;
            const QPoint at = window->pos();
            window->resize(std::max(std::min(area.width() * 2 / 3, area.width() - at.x()), 200),
                           std::max(std::min(area.height() * 2 / 3, area.height() - at.y()), 150));
        }
    } else if (command == ID_WINDOW_TILE_HORZ) {
        mdi_->tileSubWindows();
    }
}

void QtMainWindow::invalidate(View& view) {
    if (QtViewWidget* widget = viewWidget(view)) widget->refresh();
}

void QtMainWindow::invalidate(View& view, const Rect& client) {
    if (QtViewWidget* widget = viewWidget(view)) widget->refreshPart(client);
}

// The user closes a child window: the application closes the frame once this event is over, and the frame's
// going removes the window.
bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        for (const FrameWindow& entry : frames_) {
            if (entry.window != watched) continue;
            event->ignore();
            ChildFrame* frame = entry.frame;
            QMetaObject::invokeMethod(
                this,
                [this, frame] {
                    const bool stillOpen = std::any_of(frames_.begin(), frames_.end(),
                                                       [&](const FrameWindow& e) { return e.frame == frame; });
                    if (stillOpen) app_.closeFrame(*frame);
                },
                Qt::QueuedConnection);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Closing the main window ends the program: every child window closes (its view is destroyed), then the
// event loop ends.
void QtMainWindow::closeEvent(QCloseEvent* event) {
    if (!app_.canExit()) {
        event->ignore(); // a running command pumps messages; it still uses its window
        return;
    }
    app_.exitInstance();
    host_.quit();
    event->accept();
}

// Keys that no view takes (no child window has the focus) still reach the accelerators.
void QtMainWindow::keyPressEvent(QKeyEvent* event) {
    deliverKeyPress(app_, *event);
    updateCommandStates();
}

} // namespace platform
