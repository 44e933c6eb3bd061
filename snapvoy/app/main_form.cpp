/*
 * The main window is an MDI frame, and each TMDIChild in it shows one picture in a scroll area.
 * TMainForm builds its actions from a table, puts them into menus and a toolbar, and connects each
 * one to its Execute method. All capture commands go through captureInto: it creates the child
 * window first, runs the capture, then gives the picture to the child and sizes the child's window
 * to fit it. File commands and capture commands both end in UpdateCommandStates. The commands that
 * need a child are enabled again whenever a child window is activated.
 */
#include "snapvoy/app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "platform/host.h"
#include "snapvoy/app/drawn_icons.h"
#include "snapvoy/app/picture_files.h"
#include "snapvoy/app/screen_capture.h"
#include "snapvoy/core/child_window_geometry.h"

namespace snapvoy {

// Image is created without a parent. setWidget below makes it a child of the scroll area.
TMDIChild::TMDIChild(QWidget* parent) : QWidget(parent), ScrollBox(new QScrollArea(this)), Image(new QLabel) {
    setWindowTitle("MDI Child");
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox->setWidget(Image);
    // Widget resizing is off, so the label keeps the picture's size and the scroll bars appear
    // when the picture is larger than the window.
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setBackgroundRole(QPalette::Dark);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox);
    resize(290, 207);
}

void TMDIChild::setPicture(const QImage& picture) {
    picture_ = picture;
    // A null picture clears the label and sizes it to 0 by 0, leaving an empty child window.
    Image->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    // The size is in device-independent pixels. For example, a 1920 by 1080 grab at a device pixel
    // ratio of 2 becomes 960 by 540.
    Image->resize(picture.isNull() ? QSize(0, 0) : picture.deviceIndependentSize().toSize());
    Image->update();
}

// placeChildWindow adds this border on both sides when it works out the window size a picture
// needs.
int TMDIChild::pictureFrameWidth() const { return ScrollBox->frameWidth(); }

TMainForm::TMainForm(platform::Host& host)
    : host_(host), FCapture(new TQelScreenCapture(host, this)), mdi_(new QMdiArea(this)) {
    setWindowTitle("Snapvoy 2.3");
    setWindowIcon(programIcon());
    mdi_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_);
    // The actions must exist before createMenusAndBars places them.
    createActions();
    createMenusAndBars();
    // The window gets a 692 by 446 client area plus the heights of the menu bar, the toolbar and
    // the status bar. That is why this runs only after ToolBar2 exists.
    resize(692,
           446 + menuBar()->sizeHint().height() + ToolBar2->sizeHint().height() + statusBar()->sizeHint().height());
    // Each change of the active child runs enableCommands again, so the commands follow the
    // children as they come and go.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { enableCommands(); });
    // No child exists yet, so the commands that need a child start out disabled.
    UpdateCommandStates();
}

// The child windows go after this destructor; their activation must no longer reach this form.
TMainForm::~TMainForm() { disconnect(mdi_, nullptr, this, nullptr); }

void TMainForm::createActions() {
    struct ActionEntry {
        // This is a reference to the member pointer, so the loop below stores each new action in
        // its member.
        QAction*& action;
        const char* caption;
        const char* hint; // "short|long"
        void (TMainForm::*handler)();
    };
    const ActionEntry entries[] = {
        {CaptureDesktop1, "Desktop", "", &TMainForm::CaptureDesktop1Execute},
        {CaptureArea1, "Area", "", &TMainForm::CaptureArea1Execute},
        {CaptureActive1, "Active Window", "", &TMainForm::CaptureActive1Execute},
        {CaptureObject1, "Select Object", "", &TMainForm::CaptureObject1Execute},
        {FileOpen1, "&Open", "Open|Open a file", &TMainForm::FileOpen1Execute},
        {FileSaveAs1, "Save &As...", "Save As|Save current file with different name", &TMainForm::FileSaveAs1Execute},
        {FileClose1, "&Close", "Close|Close current file", &TMainForm::FileClose1Execute},
        {FileExit1, "E&xit", "Exit|Exit application", &TMainForm::FileExit1Execute},
        {WindowCascade1, "&Cascade", "Cascade", &TMainForm::WindowCascade1Execute},
        {WindowTileHorizontal1, "Tile &Horizontally", "Tile Horizontally", &TMainForm::WindowTileHorizontal1Execute},
        {WindowTileVertical1, "Tile &Vertically", "Tile Vertically", &TMainForm::WindowTileVertical1Execute},
        {WindowArrangeAll1, "&Arrange All", "Arrange All", &TMainForm::WindowArrangeAll1Execute},
        {WindowMinimizeAll1, "&Minimize All", "Minimize All", &TMainForm::WindowMinimizeAll1Execute},
        {HelpAbout1, "&About...", "", &TMainForm::HelpAbout1Execute},
    };
    for (const ActionEntry& entry : entries) {
        entry.action = new QAction(entry.caption, this);
        const QString hint = entry.hint;
        if (!hint.isEmpty()) {
            // The short part is the tool tip, the long part goes to the status bar.
            const qsizetype bar = hint.indexOf('|');
            entry.action->setToolTip(bar < 0 ? hint : hint.left(bar));
            entry.action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
        }
        connect(entry.action, &QAction::triggered, this, entry.handler);
    }
    CaptureDesktop1->setIcon(desktopIcon());
    CaptureArea1->setIcon(areaIcon());
    CaptureActive1->setIcon(activeWindowIcon());
    CaptureObject1->setIcon(objectIcon());
    FileSaveAs1->setIcon(saveIcon());
    FileOpen1->setShortcut(QKeySequence("Ctrl+O"));
    FileSaveAs1->setShortcut(QKeySequence("Ctrl+S"));
    // Exit also gets the Alt+F4 key as its shortcut.
    FileExit1->setShortcut(QKeySequence("Alt+F4"));
    // Open has no menu item and no button: the window itself carries it for its key.
    addAction(FileOpen1);
}

QAction* TMainForm::hiddenItem(QAction* command) {
    // A hidden action is a disabled one in Qt: the hidden item is an action of its own, and the command keeps
    // its enabled state.
    auto* item = new QAction(command->text(), this);
    item->setVisible(false);
    // Triggering the hidden item triggers the command, so the command's own handler runs.
    connect(item, &QAction::triggered, command, &QAction::trigger);
    return item;
}

void TMainForm::createMenusAndBars() {
    QMenu* captureMenu = menuBar()->addMenu("Capture");
    captureMenu->addAction(CaptureDesktop1);
    captureMenu->addAction(CaptureArea1);
    captureMenu->addAction(CaptureActive1);
    captureMenu->addAction(CaptureObject1);
    captureMenu->addSeparator();
    captureMenu->addAction(FileSaveAs1);
    // This separator exists in the menu but is not shown, like the Close item after it.
    captureMenu->addSeparator()->setVisible(false);
    captureMenu->addAction(hiddenItem(FileClose1));
    captureMenu->addSeparator();
    captureMenu->addAction(FileExit1);

    QMenu* windowMenu = menuBar()->addMenu("&Window");
    windowMenu->menuAction()->setStatusTip("Window related commands");
    windowMenu->addAction(WindowCascade1);
    windowMenu->addAction(WindowTileHorizontal1);
    windowMenu->addAction(WindowTileVertical1);
    windowMenu->addAction(hiddenItem(WindowArrangeAll1));
    windowMenu->addAction(hiddenItem(WindowMinimizeAll1));

    QMenu* helpMenu = menuBar()->addMenu("&Help");
    helpMenu->menuAction()->setStatusTip("Help topics");
    helpMenu->addAction(HelpAbout1);

    // The capture toolbar is fixed in place, with 24 by 24 icons and each caption shown under its
    // icon.
    ToolBar2 = addToolBar("Capture");
    ToolBar2->setObjectName("ToolBar2");
    ToolBar2->setMovable(false);
    ToolBar2->setIconSize(QSize(24, 24));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar2->setMinimumHeight(48);
    ToolBar2->setContentsMargins(5, 0, 0, 0);
    for (QAction* action : {CaptureDesktop1, CaptureArea1, CaptureActive1, CaptureObject1}) ToolBar2->addAction(action);
    // An 8-pixel gap separates the four capture buttons from Save As.
    auto* gap = new QWidget(ToolBar2);
    gap->setFixedWidth(8);
    ToolBar2->addWidget(gap);
    ToolBar2->addAction(FileSaveAs1);
    // widgetForAction also returns the gap widget for its action. The cast lets only tool buttons
    // get the 78 by 44 minimum size, so the gap stays 8 pixels wide.
    for (QAction* action : ToolBar2->actions())
        if (QWidget* button = ToolBar2->widgetForAction(action); qobject_cast<QToolButton*>(button)) {
            button->setMinimumSize(78, 44);
            // Return after a capture must not press the last button again.
            button->setFocusPolicy(Qt::NoFocus);
        }
    // An empty message makes the status bar start out empty.
    statusBar()->showMessage({});
}

// The MDI area has no active child while the main window is minimised, nor after it comes back until the user
// clicks a child: the child activated last is still the one the user works on.
QMdiSubWindow* TMainForm::activeSubWindow() const {
    if (QMdiSubWindow* window = mdi_->activeSubWindow()) return window;
    const QList<QMdiSubWindow*> history = mdi_->subWindowList(QMdiArea::ActivationHistoryOrder);
    // ActivationHistoryOrder lists the most recently activated window last, so back() is the child
    // used last.
    return history.isEmpty() ? nullptr : history.back();
}

TMDIChild* TMainForm::activeChild() const {
    QMdiSubWindow* window = activeSubWindow();
    // dynamic_cast gives null when the sub-window holds some other widget.
    return window ? dynamic_cast<TMDIChild*>(window->widget()) : nullptr;
}

TMDIChild* TMainForm::CreateChildWindow(const QString& name) {
    auto* child = new TMDIChild;
    QMdiSubWindow* window = mdi_->addSubWindow(child);
    // Closing the sub-window deletes it along with its child, so FileClose1Execute frees the
    // picture.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(programIcon());
    child->setWindowTitle(name);
    // This is a starting size. placeChildWindow replaces it once the picture is known.
    window->resize(290, 207);
    window->show();
    // The new window is made active so that activeChild() returns it right after this call, which
    // captureInto relies on.
    mdi_->setActiveSubWindow(window);
    return child;
}

// A window of the picture's size, cut to the MDI area and cascaded inside it.
void TMainForm::placeChildWindow(TMDIChild* child) {
    auto* window = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    // A maximised window is left as it is.
    if (!window || window->isMaximized()) return;
    const int border = 2 * child->pictureFrameWidth();
    // The frame is the sub-window's title bar and borders plus the scroll area's border on both
    // sides. For example, a 290 by 207 window around a 282 by 178 child, with a frame width of 1,
    // gives 10 by 31.
    const QSize frame = window->size() - child->size() + QSize(border, border);
    const QSize picture = child->picture().isNull() ? QSize(0, 0) : child->picture().deviceIndependentSize().toSize();
    const QSize area = mdi_->viewport()->size();
    // The new window is already in the list, so the first child gets index 0 and each later one
    // gets one more.
    const int index = static_cast<int>(mdi_->subWindowList().size()) - 1;
    // The cascade step is one title bar height plus 4 pixels.
    const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + 4;
    const platform::Rect rect = ChildWindowRect({picture.width(), picture.height()}, {frame.width(), frame.height()},
                                                {area.width(), area.height()}, index, step);
    window->setGeometry(rect.left, rect.top, rect.width(), rect.height());
}

void TMainForm::enableCommands() {
    const bool any = !mdi_->subWindowList().isEmpty();
    // Open never depends on the children, so it stays enabled.
    FileOpen1->setEnabled(true);
    for (QAction* action : {FileClose1, FileSaveAs1, WindowCascade1, WindowTileHorizontal1, WindowTileVertical1,
                            WindowMinimizeAll1, WindowArrangeAll1})
        action->setEnabled(any);
}

void TMainForm::UpdateCommandStates() {
    enableCommands();
    // raise and activateWindow bring the main window back to the front after overlays and dialogs
    // have been on top.
    raise();
    activateWindow();
}

void TMainForm::captureInto(const QString& caption, std::optional<QImage> (TQelScreenCapture::*operation)()) {
    // The child is created before the capture runs.
    CreateChildWindow(caption);
    // The overlays run their own event loops: the child is watched in case it goes meanwhile.
    const QPointer<TMDIChild> child = activeChild();
    // The capture runs through the member-function pointer, so every capture command shares these
    // steps.
    const std::optional<QImage> picture = (FCapture->*operation)();
    if (child) {
        // A cancelled or failed capture still leaves its new child window, showing an empty
        // picture.
        child->setPicture(picture ? *picture : QImage());
        placeChildWindow(child);
    }
    UpdateCommandStates();
}

void TMainForm::CaptureDesktop1Execute() { captureInto("Captured Desktop", &TQelScreenCapture::CaptureDesktop); }
void TMainForm::CaptureActive1Execute() {
    captureInto("Captured Active Window", &TQelScreenCapture::CaptureActiveWindow);
}
void TMainForm::CaptureObject1Execute() { captureInto("Captured Object", &TQelScreenCapture::CaptureObject); }
void TMainForm::CaptureArea1Execute() { captureInto("Captured Rect", &TQelScreenCapture::CaptureRect); }

void TMainForm::FileOpen1Execute() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.filter = bitmapOpenFilter();
    request.defaultExtension = "bmp";
    const std::vector<std::string> chosen = host_.fileDialog(request);
    if (!chosen.empty()) {
        // Only the first chosen name is used. A relative name is resolved through the host.
        const std::string path = chosenFilePath(host_, chosen.front());
        if (std::optional<QImage> picture = openBitmap(host_, path)) {
            // The child window is created only after the file has been read, so a failed open
            // leaves no empty window. The window's caption is the file's path.
            TMDIChild* child = CreateChildWindow(QString::fromStdString(path));
            child->setPicture(*picture);
            placeChildWindow(child);
        }
    }
    UpdateCommandStates();
}

void TMainForm::FileSaveAs1Execute() {
    // With no child window, Save As does nothing.
    if (TMDIChild* child = activeChild()) savePictureAs(host_, child->picture());
}

void TMainForm::FileClose1Execute() {
    if (QMdiSubWindow* window = activeSubWindow()) window->close();
    UpdateCommandStates();
}

void TMainForm::FileExit1Execute() { close(); }

void TMainForm::WindowCascade1Execute() { mdi_->cascadeSubWindows(); }

void TMainForm::tile(bool sideBySide) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (!window->isMinimized()) windows.push_back(window);
    if (windows.isEmpty()) return;
    const QRect area = mdi_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* window = windows[i];
        // A maximised window is shown normally first, so that it takes its share instead of
        // staying maximised.
        if (window->isMaximized()) window->showNormal();
        if (sideBySide) {
            // Integer division splits the space with no gap and no overlap. For example, a width
            // of 1000 and 3 windows give edges at 0, 333, 666 and 1000, so the widths are 333, 333
            // and 334.
            const int left = area.width() * i / n, right = area.width() * (i + 1) / n;
            window->setGeometry(left, 0, right - left, area.height());
        } else {
            const int top = area.height() * i / n, bottom = area.height() * (i + 1) / n;
            window->setGeometry(0, top, area.width(), bottom - top);
        }
    }
}

// Tile Horizontally stacks the children one above another, each as wide as the area.
void TMainForm::WindowTileHorizontal1Execute() { tile(false); }
void TMainForm::WindowTileVertical1Execute() { tile(true); }

void TMainForm::WindowArrangeAll1Execute() {
    // Minimised children line up along the bottom edge.
    int x = 0;
    const int bottom = mdi_->viewport()->height();
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (window->isMinimized()) {
            window->move(x, bottom - window->height());
            // Each minimised window starts where the one before it ends, from left to right.
            x += window->width();
        }
}

void TMainForm::WindowMinimizeAll1Execute() {
    // Every child is minimised, including those that already are.
    for (QMdiSubWindow* window : mdi_->subWindowList()) window->showMinimized();
}

void TMainForm::HelpAbout1Execute() {
    host_.messageBox("Snapvoy 2.3\nScreen captures for the variable-star programs orvane and brelmo.", "About Snapvoy",
                     platform::Buttons::Ok, platform::Icon::Information);
}

} // namespace snapvoy
