// Small services of every command: the program folder, help mode and help files, WordPad for help and
// reports, the screen-capture tool, the clipboard and a case-insensitive search.

#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

// WordPad of the original: a program named "wordpad" in the program folder when there is one, else the
// desktop's viewer for the file. The caller waits until it ends.
platform::ProcessRequest wordpadRequest(const std::string& programFolder, const std::string& file) {
    platform::ProcessRequest request;
    std::string own = programFolder + "wordpad";
    request.program = platform::fileExists(own) ? own : "xdg-open";
    request.arguments = {file};
    request.wait = true;
    return request;
}

} // namespace

std::string CPeriodView::GetProgramFolder() const { return host().programFolder(); }

void CPeriodView::ToggleHelpMode() {
    m_bHelpMode = m_bHelpMode ? 0 : 1;
    if (m_bHelpMode)
        host().beep(1200, 200);
    else
        host().beep(800, 200);
}

bool CPeriodView::ShowHelpInstead(const std::string& topic) {
    if (!m_bHelpMode) return false;
    OpenHelpFile(topic);
    m_bHelpMode = 0;
    return true;
}

// Help files lie in the program folder's Help folder, whatever the current folder is.
bool OpenHelpInWordpad(platform::Host& host, const std::string& topic) {
    std::string name = platform::toSlashes(topic);
    if (name.rfind("Help/", 0) != 0) name = "Help/" + name;
    const std::string& folder = host.programFolder();
    return host.startProcess(wordpadRequest(folder, folder + name)).started;
}

void CPeriodView::OpenHelpFile(const std::string& topic) {
    if (!OpenHelpInWordpad(host(), topic)) host().messageBox("wordpad failed");
}

void CPeriodView::RunWordpad(const std::string& filePath) {
    if (!host().startProcess(wordpadRequest(m_strProgramDir, filePath)).started)
        host().messageBox("wordpad failed:\nwordpad.exe missing?\nOr: space in Path or Filename?", "wordpad ERROR");
}

void CPeriodView::OnStartSnapvoy() {
    platform::ProcessRequest request;
    request.program = m_strProgramDir + "snapvoy";
    request.wait = false;
    if (!host().startProcess(request).started) host().messageBox("snapvoy failed");
}

int CPeriodView::CopyToClipboard(const std::string& text) { return host().setClipboardText(text) ? 1 : -1; }

std::optional<std::size_t> FindNoCase(const std::string& text, const std::string& pattern) {
    std::size_t at = platform::findNoCase(text, pattern);
    if (at == std::string::npos) return std::nullopt;
    return at;
}

} // namespace orvane
