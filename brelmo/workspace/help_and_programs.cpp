// Help mode of the toolbar, help texts in the viewer, the screen-capture tool and the series buttons.

#include <algorithm>

#include "brelmo/picture/series_files.h"
#include "brelmo/workspace/brelmo_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

std::string CBrelmoView::GetProgramFolder() const { return host().programFolder(); }

void CBrelmoView::ToggleHelpMode() {
    m_bHelpMode = m_bHelpMode ? 0 : 1;
    host().beep(m_bHelpMode ? 1200 : 800, 200);
}

namespace {

// The viewer of help and text files, in WordPad's place: a program named "wordpad" in the program folder when
// there is one, else the desktop's viewer for the file through xdg-open.
platform::ProcessRequest ViewerRequest(const std::string& programFolder, const std::string& file, bool wait) {
    platform::ProcessRequest request;
    const std::string own = programFolder + "wordpad";
    request.program = platform::fileExists(own) ? own : "xdg-open";
    request.arguments = {file};
    request.wait = wait;
    return request;
}

} // namespace

// xdg-open ends with a code other than 0 when the file is missing or it finds no program for it, which only a
// start that waits learns; a start that does not wait looks for the file first.
bool CBrelmoView::ShowInViewer(const std::string& file, bool wait) {
    const platform::ProcessRequest request = ViewerRequest(GetProgramFolder(), host().resolvePath(file), wait);
    const std::string& path = request.arguments.front();
    const bool missing = !platform::fileExists(path);
    platform::ProcessOutcome outcome;
    if (wait || !missing) {
        outcome = host().startProcess(request);
        if (outcome.started && (!wait || outcome.exitCode == 0)) return true;
    }
    if (missing)
        host().messageBox("Datei nicht gefunden:\n" + path, "Anzeige nicht möglich");
    else
        host().messageBox(request.program +
                              (outcome.started
                                   ? " fand kein Programm zum Anzeigen\n(kein Desktop, oder keins für diese "
                                     "Datei)."
                                   : " ließ sich nicht starten.") +
                              "\n\nDie Datei lässt sich von Hand öffnen:\n" + path,
                          "Anzeige nicht möglich");
    return false;
}

// Waits until the viewer ends.
bool CBrelmoView::OpenInWordpad(const std::string& file) { return ShowInViewer(file, true); }

// The overview starts without waiting.
void CBrelmoView::OnHelpOverview() { ShowInViewer(GetProgramFolder() + "Help/QV_Hilfe_Uebersicht.rtf", false); }

void CBrelmoView::OnScreenToJpg() {
    std::string folder = GetProgramFolder();
    for (std::size_t at; (at = folder.find("/./")) != std::string::npos;) folder.erase(at, 2);
    const std::string program = folder + "snapvoy";
    host().messageBox(program, "Sceen to jpg");
    platform::ProcessRequest request;
    request.program = program;
    if (!host().startProcess(request).started) host().messageBox("snapvoy failed");
}

// The series buttons. In help mode "Var+Vergl" and "Fotometrie" open their help texts instead of running;
// "Weiter" does not look at help mode.
void CBrelmoView::OnClickSelStars() {
    if (m_bHelpMode) {
        OpenInWordpad(GetProgramFolder() + "Help/QV_Hilfe_Klick_Vergleichssterne.rtf");
        m_bHelpMode = 0;
        return;
    }
    ResetSelectedStars();
}

// Names and magnitudes of the selected stars start anew (the clicked positions stay), then the capture runs.
void CBrelmoView::OnStartPhotometry() {
    if (m_bHelpMode) {
        OpenInWordpad(GetProgramFolder() + "Help/QV_Hilfe_Klick_Settings.rtf");
        m_bHelpMode = 0;
        return;
    }
    if (m_bCaptureRunning) return;
    for (int i = 0; i < 990; ++i) {
        SelStarRecord& star = m_aSelStars[i];
        star.x = star.y = 0;
        star.fMag1 = star.fMag2 = star.fMag3 = brelmo::kNoMagnitude;
        platform::copyText(star.szName, sizeof star.szName, "SternN");
    }
    for (int i = 1; i < std::min(m_nSelStarsClicked, 990); ++i) m_aSelStars[i].fMag1 = 0;
    CaptureLightCurve();
}

void CBrelmoView::OnContinueSeries() { OnCaptureLightCurveContinue(); }

} // namespace brelmo
