/*
 * Implements Host's own services on its protected hooks: dialogs go through showMessage,
 * showFileDialog and showModal, folders are stored ending in '/', and pump counts its nesting so
 * that pumping() tells a pump is under way.
 */
#include "platform/host.h"

#include "platform/dialog.h"
#include "platform/files.h"

namespace platform {

namespace {

// An empty folder gives "./", and a missing final '/' is added, so "data" gives "data/".
std::string withTrailingSlash(std::string folder) {
    folder = toSlashes(std::move(folder));
    if (folder.empty()) return "./";
    if (folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

int Host::messageBox(const std::string& text, const std::string& caption, Buttons buttons, Icon icon,
                     int defaultButton) {
    return showMessage({text, caption, buttons, icon, defaultButton});
}

std::vector<std::string> Host::fileDialog(const FileDialogRequest& request) {
    std::vector<std::string> chosen = showFileDialog(request);
    if (!chosen.empty()) {
        // The dialog gives a path of this system, where only '/' parts folders: a '\\' belongs to the name.
        const std::string& path = chosen.front();
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos) setCurrentFolder(path.substr(0, slash + 1));
    }
    return chosen;
}

int Host::runModal(Dialog& dialog) {
    dialog.begin(*this);
    // A dialog that ended already inside begin returns its result without being shown; its timers
    // are stopped either way.
    int result = dialog.ended() ? dialog.result() : showModal(dialog);
    stopAllTimers(dialog);
    return result;
}

void Host::setProgramFolder(const std::string& folder) { programFolder_ = withTrailingSlash(folder); }

void Host::setCurrentFolder(const std::string& folder) { currentFolder_ = withTrailingSlash(folder); }

std::string Host::resolvePath(const std::string& name) const { return resolveAgainst(currentFolder_, name); }

int Host::pump(int maxMessages) {
    ++pumpDepth_;
    const int delivered = pumpMessages(maxMessages);
    --pumpDepth_;
    return delivered;
}

} // namespace platform
