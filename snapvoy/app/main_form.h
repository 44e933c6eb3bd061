#pragma once

// TMainForm: the main window of snapvoy, a multiple-document frame whose child windows each show one picture.
// Its commands run the four captures, each into a new child window, save the active child's picture, open a
// BMP file and arrange the children.

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <optional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QScrollArea;
class QToolBar;

namespace platform {
class Host;
}

namespace snapvoy {

class TQelScreenCapture;

// A child window: a scroll area that holds the picture.
class TMDIChild : public QWidget {
public:
    explicit TMDIChild(QWidget* parent = nullptr);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Width of the frame the scroll area draws around the picture.
    int pictureFrameWidth() const;

private:
    QScrollArea* ScrollBox;
    QLabel* Image;
    QImage picture_;
};

class TMainForm : public QMainWindow {
public:
    explicit TMainForm(platform::Host& host);
    ~TMainForm() override;

    TQelScreenCapture& capture() { return *FCapture; }
    QMdiArea* mdiArea() const { return mdi_; }
    TMDIChild* activeChild() const;

    // A new child window with the name as its caption; it becomes the active one. It loads nothing.
    TMDIChild* CreateChildWindow(const QString& name);
    void placeChildWindow(TMDIChild* child);
    // Enables the commands by the child windows and brings the main window to the front (after a capture or
    // a file command; the children coming and going only enable).
    void UpdateCommandStates();

    void CaptureDesktop1Execute();
    void CaptureArea1Execute();
    void CaptureActive1Execute();
    void CaptureObject1Execute();
    void FileOpen1Execute();
    void FileSaveAs1Execute();
    void FileClose1Execute();
    void FileExit1Execute();
    void WindowCascade1Execute();
    void WindowTileHorizontal1Execute();
    void WindowTileVertical1Execute();
    void WindowArrangeAll1Execute();
    void WindowMinimizeAll1Execute();
    void HelpAbout1Execute();

    QAction* CaptureDesktop1;
    QAction* CaptureArea1;
    QAction* CaptureActive1;
    QAction* CaptureObject1;
    QAction* FileOpen1;
    QAction* FileSaveAs1;
    QAction* FileClose1;
    QAction* FileExit1;
    QAction* WindowCascade1;
    QAction* WindowTileHorizontal1;
    QAction* WindowTileVertical1;
    QAction* WindowArrangeAll1;
    QAction* WindowMinimizeAll1;
    QAction* HelpAbout1;

private:
    // Enables the commands that need a child window while one exists.
    void enableCommands();
    // The active child window, or the one activated last while none is active.
    QMdiSubWindow* activeSubWindow() const;
    void createActions();
    void createMenusAndBars();
    // A menu item that is created but not shown, for a command.
    QAction* hiddenItem(QAction* command);
    // Steps of every capture command: the child first, then the capture into it.
    void captureInto(const QString& caption, std::optional<QImage> (TQelScreenCapture::*operation)());
    // Puts the children in a row or a column, each the same share of the area.
    void tile(bool sideBySide);

    platform::Host& host_;
    TQelScreenCapture* FCapture;
    QMdiArea* mdi_;
    QToolBar* ToolBar2;
};

} // namespace snapvoy
