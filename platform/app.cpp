#include "platform/app.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/keys.h"
#include "platform/profile.h"

namespace platform {

namespace {

// The n-th field of a document string, fields separated by line feeds.
std::string documentStringField(const std::string& text, int n) {
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = text.find('\n', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    std::size_t end = text.find('\n', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

constexpr const char* kRecentSection = "Recent File List";
// Longer paths are shown by their end, the part that tells files apart.
constexpr std::size_t kRecentLabelLength = 60;

// "&1 path" with the path's own '&' doubled, so that it shows and makes no mnemonic.
std::string recentFileLabel(std::size_t index, const std::string& path) {
    // Texts are appended behind literals: a literal put in front of a string makes GCC 12 at -O3 warn falsely of
    // overlapping copies.
    std::string shown = path.size() > kRecentLabelLength
                            ? std::string("...").append(path, path.size() - kRecentLabelLength, std::string::npos)
                            : path;
    std::string label = "&";
    label += std::to_string(index + 1);
    label += ' ';
    for (char c : shown) {
        if (c == '&') label += '&';
        label += c;
    }
    return label;
}

void insertRecentFiles(std::vector<MenuItem>& items, const std::vector<std::string>& files) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].items.empty()) {
            insertRecentFiles(items[i].items, files);
        } else if (items[i].id == ID_FILE_MRU_FILE1 && !files.empty()) {
            std::vector<MenuItem> entries;
            for (std::size_t n = 0; n < files.size(); ++n)
                entries.push_back(
                    MenuItem::command(ID_FILE_MRU_FILE1 + static_cast<int>(n), recentFileLabel(n, files[n])));
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), entries.begin(), entries.end());
            i += entries.size() - 1;
        }
    }
}

} // namespace

// ---- document ----

Document::Document() {
    addCommand(ID_FILE_CLOSE, [this] { onFileClose(); });
    addCommand(ID_FILE_SAVE_AS, [this] { onFileSaveAs(); });
}

Document::~Document() = default;

void Document::setTitle(const std::string& title) {
    title_ = title;
    if (app_) app_->documentTitleChanged(*this);
}

void Document::onFileClose() { app().closeDocument(*this); }

// An empty file under the chosen name would be worth nothing, and over an existing file it would destroy it.
void Document::onFileSaveAs() {
    app().host().messageBox("Dieses Fenster hat kein eigenes Dokument, das gespeichert werden könnte.\n"
                            "Es wird keine Datei geschrieben.",
                            "Speichern unter", Buttons::Ok, Icon::Information);
}

// ---- application ----

Application::Application(Host& host) : host_(host) {
    addCommand(ID_FILE_NEW, [this] { onFileNew(); });
    addCommand(ID_FILE_OPEN, [this] { onFileOpen(); });
    addCommand(ID_WINDOW_NEW, [this] { onWindowNew(); });
    addUpdate(ID_WINDOW_NEW, [this](CommandState& s) { s.enabled = active_ != nullptr; });
    addCommand(ID_APP_EXIT, [this] { onAppExit(); });
    addCommand(ID_FILE_PRINT_SETUP, [this] { onFilePrintSetup(); });
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxRecentFiles); ++i) {
        const int id = ID_FILE_MRU_FILE1 + static_cast<int>(i);
        addCommand(id, [this, i] { onOpenRecentFile(i); });
        addUpdate(id, [this, i](CommandState& s) { s.enabled = i < recentFiles_.size(); });
    }
}

Application::~Application() { closeAll(); }

void Application::exitInstance() {
    if (host_.pumping()) return;
    closeAll();
}

void Application::addDocTemplate(DocTemplate docTemplate) { templates_.push_back(std::move(docTemplate)); }

bool Application::createMainFrame(std::unique_ptr<MainFrame> frame, int resourceId) {
    frame->app_ = this;
    frame->resourceId_ = resourceId;
    Size screen = host_.screenSize();
    frame->rect_ = {0, 0, screen.cx, screen.cy};
    if (!frame->preCreateWindow(frame->rect_)) return false;
    if (frame->onCreate() != 0) return false;
    mainFrame_ = std::move(frame);
    if (acceleratorTable_ == 0) acceleratorTable_ = resourceId;
    activate(nullptr);
    return true;
}

ChildFrame* Application::newDocument(std::size_t templateIndex) {
    if (templateIndex >= templates_.size()) return nullptr;
    const DocTemplate& docTemplate = templates_[templateIndex];
    std::unique_ptr<Document> document =
        docTemplate.makeDocument ? docTemplate.makeDocument() : std::make_unique<Document>();
    document->app_ = this;
    document->templateIndex_ = templateIndex;
    if (!document->onNewDocument()) return nullptr;
    document->title_ = documentStringField(docTemplate.documentString, 2) + std::to_string(++untitledCount_);
    Document& placed = *documents_.emplace_back(std::move(document));
    ChildFrame* frame = openWindow(docTemplate, placed);
    if (!frame) {
        documents_.pop_back();
        return nullptr;
    }
    return frame;
}

ChildFrame* Application::newWindow() {
    if (!active_ || !active_->document()) return nullptr;
    Document& document = *active_->document();
    return openWindow(templates_[document.templateIndex_], document);
}

ChildFrame* Application::openWindow(const DocTemplate& docTemplate, Document& document) {
    std::unique_ptr<ChildFrame> frame =
        docTemplate.makeFrame ? docTemplate.makeFrame() : std::make_unique<ChildFrame>();
    frame->app_ = this;
    frame->document_ = &document;
    frame->templateId_ = docTemplate.resourceId;
    if (!frame->preCreateWindow()) return nullptr;
    frame->view_ = docTemplate.makeView ? docTemplate.makeView() : nullptr;
    if (!frame->view_) return nullptr;
    if (!frame->view_->create(*frame)) return nullptr;
    ChildFrame* placed = frames_.emplace_back(std::move(frame)).get();
    renumberTitles(document);
    host_.frameCreated(*placed);
    placed->view()->onInitialUpdate();
    activate(placed);
    return placed;
}

// One window shows the document's title; several show "title:1", "title:2", ...
void Application::renumberTitles(Document& document) {
    std::vector<ChildFrame*> windows;
    for (const auto& frame : frames_)
        if (frame->document() == &document) windows.push_back(frame.get());
    for (std::size_t i = 0; i < windows.size(); ++i)
        windows[i]->setTitle(windows.size() == 1 ? document.title() : document.title() + ":" + std::to_string(i + 1));
}

void Application::documentTitleChanged(Document& document) {
    renumberTitles(document);
    if (active_ && active_->document() == &document) activate(active_);
}

void Application::closeFrame(ChildFrame& frame) {
    // The running command may still use the window's view.
    if (host_.pumping()) {
        if (frame.view()) frame.view()->onCloseRefused();
        return;
    }
    auto it = std::find_if(frames_.begin(), frames_.end(), [&](const auto& f) { return f.get() == &frame; });
    if (it == frames_.end()) return;
    Document* document = frame.document();
    std::unique_ptr<ChildFrame> closing = std::move(*it);
    frames_.erase(it);
    if (active_ == &frame) active_ = nullptr;
    host_.frameDestroyed(*closing);
    if (closing->view()) host_.stopAllTimers(*closing->view());
    closing.reset(); // the view goes with its frame

    bool documentStillShown =
        std::any_of(frames_.begin(), frames_.end(), [&](const auto& f) { return f->document() == document; });
    if (documentStillShown)
        renumberTitles(*document);
    else
        std::erase_if(documents_, [&](const auto& d) { return d.get() == document; });
    activate(active_ ? active_ : (frames_.empty() ? nullptr : frames_.back().get()));
}

void Application::closeDocument(Document& document) {
    std::vector<ChildFrame*> windows;
    for (const auto& frame : frames_)
        if (frame->document() == &document) windows.push_back(frame.get());
    for (ChildFrame* frame : windows) closeFrame(*frame);
}

void Application::closeAll() {
    while (!frames_.empty()) closeFrame(*frames_.back());
}

void Application::activate(ChildFrame* frame) {
    active_ = frame;
    if (mainFrame_) {
        std::string base = resources_.string(mainFrame_->resourceId());
        if (auto end = base.find('\n'); end != std::string::npos) base.erase(end);
        host_.setMainTitle(frame ? base + " - " + frame->title() : base);
    }
    host_.frameActivated(frame);
}

View* Application::activeView() const { return active_ ? active_->view() : nullptr; }

int Application::currentMenuId() const {
    if (active_) return active_->templateId();
    return mainFrame_ ? mainFrame_->resourceId() : 0;
}

std::vector<CommandTarget*> Application::commandChain() const {
    std::vector<CommandTarget*> chain;
    if (active_) {
        chain.push_back(active_->view());
        chain.push_back(active_->document());
        chain.push_back(active_);
    }
    chain.push_back(mainFrame_.get());
    chain.push_back(const_cast<Application*>(this));
    return chain;
}

bool Application::routeCommand(int id) {
    if (host_.pumping()) return false;
    return platform::routeCommand(commandChain(), id);
}

CommandState Application::commandState(int id) {
    CommandState state = platform::commandState(commandChain(), id);
    if (host_.pumping()) state.enabled = false;
    return state;
}

void Application::keyPress(unsigned key, unsigned modifiers, unsigned character) {
    if (host_.pumping()) {
        // Space is the stop key of a running command; a view that stops on any key takes every key.
        View* view = activeView();
        if (key != VK_SPACE && !(view && view->takesStopInput())) return;
        if (view) {
            view->onKeyDown(key, 1, 0);
            if (character != 0 && activeView() == view) view->onChar(character, 1, 0);
        }
        return;
    }
    if (auto command = resources_.accelerator(acceleratorTable_, key, modifiers)) {
        if (commandState(*command).enabled) routeCommand(*command);
        return;
    }
    // Keys with Alt belong to the menus and accelerators (system keys), never to the view.
    if (modifiers & ModAlt) return;
    View* view = activeView();
    if (!view) return;
    view->onKeyDown(key, 1, 0);
    // The key-down handler may have closed the window.
    if (character != 0 && activeView() == view) view->onChar(character, 1, 0);
}

void Application::mouseInput(View& view, MouseInput input, unsigned flags, Point point) {
    const bool pumping = host_.pumping();
    switch (input) {
        case MouseInput::Move: view.onMouseMove(flags, point); break;
        case MouseInput::RButtonDown: view.onRButtonDown(flags, point); break;
        case MouseInput::RButtonUp: view.onRButtonUp(flags, point); break;
        case MouseInput::LButtonDown:
            if (!pumping || view.takesStopInput()) view.onLButtonDown(flags, point);
            break;
        case MouseInput::LButtonUp:
            if (!pumping) view.onLButtonUp(flags, point);
            break;
        case MouseInput::LButtonDblClk:
            if (!pumping) view.onLButtonDblClk(flags, point);
            break;
    }
}

void Application::onFileNew() { newDocument(0); }

// The framework's open: a new window for the chosen file, named after it, whose view reads it.
void Application::onFileOpen() {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.filter = openFileFilter_;
    std::vector<std::string> chosen = host_.fileDialog(request);
    if (chosen.empty()) return;
    openDocumentFile(chosen.front());
}

ChildFrame* Application::openDocumentFile(const std::string& path) {
    ChildFrame* frame = newDocument(0);
    if (!frame) return nullptr;
    // Named before the read, so that the read's boxes belong to this window.
    frame->document()->setTitle(fileNameOf(path));
    if (!frame->view()->onOpenDocument(path)) {
        // An empty window named after a file would look as if the file had been read.
        closeFrame(*frame);
        return nullptr;
    }
    addToRecentFiles(path);
    return frame;
}

void Application::onFilePrintSetup() { host_.printerSetup(); }

// ---- recent files ----

namespace {

// The recent files as the profile file holds them now, without empty places and repeats.
std::vector<std::string> storedRecentFiles(const std::string& profileFile, std::size_t maxFiles) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < maxFiles; ++i) {
        const std::string path =
            getProfileString(profileFile, kRecentSection, "File" + std::to_string(i + 1), "", 4096);
        if (!path.empty() && std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    }
    return files;
}

} // namespace

void Application::enableRecentFiles(const std::string& profileFile, int maxFiles) {
    recentFileStore_ = profileFile;
    maxRecentFiles_ = static_cast<std::size_t>(std::clamp(maxFiles, 0, kMaxRecentFiles));
    recentFiles_ = storedRecentFiles(profileFile, maxRecentFiles_);
    unsavedRecentChanges_.clear();
    host_.mainFrameChanged();
}

void Application::addToRecentFiles(const std::string& path) {
    if (maxRecentFiles_ == 0 || path.empty()) return;
    changeRecentFiles({path, true});
}

void Application::applyRecentChange(std::vector<std::string>& files, const RecentChange& change) const {
    std::erase(files, change.path);
    if (!change.added) return;
    files.insert(files.begin(), change.path);
    if (files.size() > maxRecentFiles_) files.resize(maxRecentFiles_);
}

// Another program may share the list (a second run of this one): its changes since this one last wrote are in the
// file, so this program's changes are made to the list as stored now, not to its own copy, and nothing the other
// noted is lost. Every place of the list is written, the empty ones too, so that no file that left the list comes
// back; the whole list in one write, so that the file never holds half an old and half a new list. A list that
// cannot be written stays for this run of the program, and its changes are made again at the next write.
void Application::changeRecentFiles(const RecentChange& change) {
    unsavedRecentChanges_.push_back(change);
    const std::vector<std::string> stored = storedRecentFiles(recentFileStore_, maxRecentFiles_);
    std::vector<std::string> files = stored;
    for (const RecentChange& unsaved : unsavedRecentChanges_) applyRecentChange(files, unsaved);
    if (files == stored) {
        // Nothing to write, as when a command and the framework's Open both note one read.
        recentFiles_ = std::move(files);
        unsavedRecentChanges_.clear();
        host_.mainFrameChanged();
        return;
    }
    std::vector<ProfileEntry> places;
    for (std::size_t i = 0; i < maxRecentFiles_; ++i)
        places.push_back({kRecentSection, "File" + std::to_string(i + 1), i < files.size() ? files[i] : std::string()});
    if (!places.empty() && writeProfileStrings(recentFileStore_, places)) {
        recentFiles_ = std::move(files);
        unsavedRecentChanges_.clear();
    } else {
        applyRecentChange(recentFiles_, change);
    }
    host_.mainFrameChanged();
}

// A file that has gone is said so and leaves the list.
void Application::onOpenRecentFile(std::size_t index) {
    if (index >= recentFiles_.size()) return;
    const std::string path = recentFiles_[index];
    if (!fileExists(path)) {
        host_.messageBox("Die Datei " + path +
                             " gibt es nicht mehr.\nSie wird aus der Liste der letzten Dateien genommen.",
                         "Letzte Datei", Buttons::Ok, Icon::Warning);
        changeRecentFiles({path, false});
        return;
    }
    openDocumentFile(path);
}

std::vector<MenuItem> Application::menu(int menuId) const {
    auto found = resources_.menus.find(menuId);
    if (found == resources_.menus.end()) return {};
    std::vector<MenuItem> items = found->second;
    insertRecentFiles(items, recentFiles_);
    return items;
}

void Application::onWindowNew() { newWindow(); }

void Application::onAppExit() {
    exitInstance();
    host_.quit();
}

std::string commandLineFromArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

} // namespace platform
