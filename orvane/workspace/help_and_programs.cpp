// Small services of every command: the program folder, help mode and help files, the viewer of help files and
// reports, the screen-capture tool, the clipboard and a case-insensitive search.

#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

// The viewer of reports and help files, in WordPad's place: a program named "wordpad" in the program folder when
// there is one, else the desktop's viewer for the file through xdg-open.
std::string ViewerProgram(const std::string& programFolder) {
    const std::string own = programFolder + "wordpad";
    return platform::fileExists(own) ? own : "xdg-open";
}

} // namespace

bool ShowInViewer(platform::Host& host, const std::string& programFolder, const std::string& file) {
    platform::ProcessRequest request;
    request.program = ViewerProgram(programFolder);
    request.arguments = {host.resolvePath(file)};
    request.wait = true;
    // xdg-open ends with a code other than 0 when the file is missing or it finds no program for it.
    const platform::ProcessOutcome outcome = host.startProcess(request);
    if (outcome.started && outcome.exitCode == 0) return true;
    const std::string& path = request.arguments.front();
    if (!platform::fileExists(path))
        host.messageBox("Datei nicht gefunden:\n" + path, "Anzeige nicht möglich");
    else
        host.messageBox(request.program +
                            (outcome.started
                                 ? " fand kein Programm zum Anzeigen\n(kein Desktop, oder keins für diese Datei)."
                                 : " ließ sich nicht starten.") +
                            "\n\nDie Datei lässt sich von Hand öffnen:\n" + path,
                        "Anzeige nicht möglich");
    return false;
}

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
    return ShowInViewer(host, folder, folder + name);
}

void CPeriodView::OpenHelpFile(const std::string& topic) { OpenHelpInWordpad(host(), topic); }

void CPeriodView::RunWordpad(const std::string& filePath) { ShowInViewer(host(), m_strProgramDir, filePath); }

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
