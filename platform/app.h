#pragma once

// The application: document templates, the main frame, the child windows and their lifecycle, command routing
// and the way keys reach the active view.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/commands.h"
#include "platform/frame.h"
#include "platform/host.h"
#include "platform/view.h"

namespace platform {

class Document : public CommandTarget {
public:
    Document();
    ~Document() override;
    virtual bool onNewDocument() { return true; }
    // Save As of a document that stores nothing: one box says so, and no file is written or replaced.
    virtual void onFileSaveAs();
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    Application& app() const { return *app_; }

private:
    friend class Application;
    void onFileClose();
    Application* app_ = nullptr;
    std::size_t templateIndex_ = 0;
    std::string title_;
};

// What a document template makes for one window. A view factory may return null when the view cannot be
// allocated; the window is then refused.
struct DocTemplate {
    int resourceId = 0;         // menu and document string
    std::string documentString; // "\nP\nP\n\n\nP Document\nP Document": the third field names documents
    std::function<std::unique_ptr<Document>()> makeDocument;
    std::function<std::unique_ptr<ChildFrame>()> makeFrame;
    std::function<std::unique_ptr<View>()> makeView;
};

// Mouse input of a view, delivered through the application.
enum class MouseInput { LButtonDown, LButtonUp, LButtonDblClk, RButtonDown, RButtonUp, Move };

class Application : public CommandTarget {
public:
    explicit Application(Host& host);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up of the program; false ends it.
    virtual bool initInstance() = 0;
    // End of the program: every window closes.
    virtual void exitInstance();

    Host& host() const { return host_; }
    Resources& resources() { return resources_; }
    const Resources& resources() const { return resources_; }

    void addDocTemplate(DocTemplate docTemplate);
    // Makes the main frame from a resource: its rectangle, its bars; false when onCreate fails.
    bool createMainFrame(std::unique_ptr<MainFrame> frame, int resourceId);
    MainFrame* mainFrame() const { return mainFrame_.get(); }

    // A new document in a new child window (the new-file command); null when it fails.
    ChildFrame* newDocument(std::size_t templateIndex = 0);
    // A further window on the active document.
    ChildFrame* newWindow();
    // Closes one child window; its document goes with its last window. Refused while a command pumps (the
    // view is told).
    void closeFrame(ChildFrame& frame);
    void closeDocument(Document& document);
    void closeAll();
    void activate(ChildFrame* frame);
    ChildFrame* activeFrame() const { return active_; }
    View* activeView() const;
    const std::vector<std::unique_ptr<ChildFrame>>& frames() const { return frames_; }
    // Window titles follow their document's title.
    void documentTitleChanged(Document& document);
    // The menu shown now: the active window's template menu, else the main frame's own.
    int currentMenuId() const;

    // Commands: view, document, child frame, main frame, application. While a command pumps, every command
    // is disabled and refused (routeCommand returns false).
    bool routeCommand(int id);
    CommandState commandState(int id);

    // A key pressed in the active view: the accelerators first, else key-down and then the character; a key
    // with Alt that is no accelerator reaches no view. While a command pumps only Space reaches the view, or
    // every key a view that takes stop input.
    void keyPress(unsigned key, unsigned modifiers, unsigned character);
    // A mouse event of a view. While a command pumps only movement and the right button reach it, and the
    // left button's press a view that takes stop input.
    void mouseInput(View& view, MouseInput input, unsigned flags, Point point);
    // Whether the program may end now (not while a command pumps).
    bool canExit() const { return !host_.pumping(); }
    void setAcceleratorTable(int tableId) { acceleratorTable_ = tableId; }

    // The framework's Open and the recent-file entries: a new window for the file, named after it, whose view
    // reads the file (View::onOpenDocument). A file read goes to the top of the recent files; one the view
    // cannot read (it has said why) closes the window again and stays out of the list.
    ChildFrame* openDocumentFile(const std::string& path);
    // The filter of the framework's Open dialog, in the framework's form.
    void setOpenFileFilter(std::string filter) { openFileFilter_ = std::move(filter); }

    // Recent files: the files opened through the framework's Open and the commands that note them, newest first, at
    // most `maxFiles` (up to kMaxRecentFiles), kept in the section "Recent File List" of a profile file and shown in
    // place of the menu item ID_FILE_MRU_FILE1. Loads the list from the file.
    static constexpr int kMaxRecentFiles = 16;
    void enableRecentFiles(const std::string& profileFile, int maxFiles);
    const std::vector<std::string>& recentFiles() const { return recentFiles_; }
    // A file that a command read goes to the top of the recent files (the list of its open command's kind).
    void addToRecentFiles(const std::string& path);
    // A menu of the resources as it is shown: the recent files numbered in place of ID_FILE_MRU_FILE1.
    std::vector<MenuItem> menu(int menuId) const;

    // The command line as the system passed it, unparsed.
    void setCommandLine(std::string commandLine) { commandLine_ = std::move(commandLine); }
    const std::string& commandLine() const { return commandLine_; }

private:
    void onFileNew();
    void onFileOpen();
    void onWindowNew();
    void onFilePrintSetup();
    void onOpenRecentFile(std::size_t index);
    // A file put on top of the recent files, or taken out of them.
    struct RecentChange {
        std::string path;
        bool added = true;
    };
    void changeRecentFiles(const RecentChange& change);
    void applyRecentChange(std::vector<std::string>& files, const RecentChange& change) const;
    void onAppExit();
    ChildFrame* openWindow(const DocTemplate& docTemplate, Document& document);
    std::vector<CommandTarget*> commandChain() const;
    void renumberTitles(Document& document);

    Host& host_;
    Resources resources_;
    std::vector<DocTemplate> templates_;
    std::unique_ptr<MainFrame> mainFrame_;
    std::vector<std::unique_ptr<Document>> documents_;
    std::vector<std::unique_ptr<ChildFrame>> frames_;
    ChildFrame* active_ = nullptr;
    int acceleratorTable_ = 0;
    int untitledCount_ = 0;
    std::string commandLine_;
    std::string openFileFilter_ = "Alle Dateien (*.*)|*.*||";
    std::string recentFileStore_;
    std::size_t maxRecentFiles_ = 0;
    std::vector<std::string> recentFiles_;
    std::vector<RecentChange> unsavedRecentChanges_; // not yet in the profile file: its write failed
};

// The command line as a program received it: the arguments after the program name joined by single blanks,
// each argument with its own blanks kept.
std::string commandLineFromArguments(int argc, char** argv);

} // namespace platform
