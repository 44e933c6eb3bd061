// The series settings of a picture window: the settings file found, read, shown in Bildserie, written back;
// the list file of a series; the reset of the selected stars.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "brelmo/picture/series_files.h"
#include "brelmo/workspace/brelmo_view.h"
#include "brelmo/workspace/series_dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;

namespace {

constexpr const char kNoStarsCaption[] = "Kein Stern selektiert oder Fehler in Koordinaten:";

// Copies a file over another only once the copy is complete: a failed copy leaves the target as it was.
bool ReplaceFileWith(const std::string& source, const std::string& target) {
    const std::optional<std::string> bytes = platform::readWholeFile(source);
    return bytes && platform::writeWholeFile(target, *bytes);
}

} // namespace

void CBrelmoView::ResetSelectedStars() {
    m_nClickIndex = 0;
    m_nSelStarsClicked = 0;
    for (int i = 0; i < 500; ++i) {
        m_anSelMasterX[i] = m_anSelMasterY[i] = 0;
        m_anSelX[i] = m_anSelY[i] = 0;
        SelStarRecord& star = m_aSelStars[i];
        star.fMag1 = star.fMag2 = star.fMag3 = brelmo::kNoMagnitude;
        star.fColourIndex = 0;
        copyText(star.szName, sizeof star.szName, "SternN");
    }
    m_nSelStars = 0;
    m_bShowSelLabels = 0;
    invalidate();
}

int CBrelmoView::BuildListFile(const std::string& path, const std::string& search, int sortMode) {
    m_strListFile.clear(); // a list that cannot be built leaves none behind for the series to take
    const std::string folder = platform::folderOf(path);
    if (m_bInfoMode) host().messageBox(folder + "*.*", "Suche in:");
    const brelmo::ListBuild build = brelmo::WriteListFile(
        folder, host().resolvePath(m_szFileName), search,
        sortMode == 1 ? brelmo::ListSort::Numbers : brelmo::ListSort::CreaTime, m_bListSubfolders != 0);
    for (const brelmo::SeriesNotice& notice : build.notices) host().messageBox(notice.text, notice.caption);
    if (build.result == 1) m_strListFile = build.listPath;
    return build.result;
}

// Outside continue mode: the settings file of the picture folder, or "nosett.txt" there.
bool CBrelmoView::LocateSeriesSettings(const std::string& picture) {
    const std::string found = brelmo::FindSeriesSettingsFile(platform::folderOf(picture));
    if (found.size() >= sizeof m_szSettingsFile) {
        host().messageBox("Problem mit Pathname, wahrscheinlich undefiniert", "Abbruch:");
        return false;
    }
    copyText(m_szSettingsFile, sizeof m_szSettingsFile, found);
    return true;
}

// The text of the settings file. When there is none, the user may take one from the starFiles folder (it is
// copied into the picture folder); otherwise the name of a new file is set and `newFileStem` tells its stem.
std::optional<std::string> CBrelmoView::OpenSeriesSettings(const std::string& picture, std::string& newFileStem) {
    const std::string folder = platform::folderOf(picture);
    std::optional<std::string> text = platform::readWholeFile(m_szSettingsFile);
    if (text) return text;
    if (host().messageBox("Search the settings-file in the folder 'starFiles'",
                          "Settings-file exist not in series folder", platform::Buttons::YesNo) == platform::IDYES) {
        platform::FileDialogRequest request;
        request.filter = "settings-Dateien(*.txt)|*.txt|All Files(*.*)|*.*||";
        request.defaultExtension = "txt";
        request.initialFolder = m_szSettingsBibFolder;
        const std::vector<std::string> chosen = host().fileDialog(request);
        if (!chosen.empty()) {
            const std::string copy = folder + platform::fileNameOf(chosen[0]);
            if (copy.size() < sizeof m_szSettingsFile && ReplaceFileWith(chosen[0], copy)) {
                copyText(m_szSettingsFile, sizeof m_szSettingsFile, copy);
                text = platform::readWholeFile(copy);
            }
        }
        if (!text) {
            m_nR = 5;
            m_nU = 9;
        }
    } else {
        const std::string name = brelmo::NewSettingsFileName(folder, m_nSelStarsClicked, picture);
        if (name.size() < sizeof m_szSettingsFile) copyText(m_szSettingsFile, sizeof m_szSettingsFile, name);
        newFileStem = brelmo::SettingsStemOf(picture);
    }
    return text;
}

// Takes a settings file's text into the settings and, unless a capture runs, its Star lines into the
// selected stars (clicked positions win when two or more stars were clicked).
bool CBrelmoView::TakeSeriesSettings(std::string_view text, bool running) {
    brelmo::SettingsFileStars file;
    std::vector<brelmo::SeriesNotice> notices;
    brelmo::ParseSeriesSettings(text, *this, file, notices);
    const std::string problem = brelmo::SettingsRangeProblem(*this); // the file's values, as it reads them
    for (const brelmo::SeriesNotice& notice : notices)
        if (!notice.infoOnly || m_bInfoMode) host().messageBox(notice.text, notice.caption);
    if (file.rRead && m_nRSettings != 0) {
        m_nR = m_nRSettings;
        m_nRSettings = 0;
    }
    if (file.uRead && m_nUSettings != 0) {
        m_nU = m_nUSettings;
        m_nUSettings = 0;
    }
    // Values never set (a new window) take those of a new file.
    if (m_nS < 2) m_nS = 3 * m_nR;
    if (m_nRpos <= 0) m_nRpos = m_nR / 2;
    if (m_nAlignDist <= 0) m_nAlignDist = m_nR;
    if (file.colourRead)
        for (int i = 0; i < 6; ++i) m_aSelStars[i].fColourIndex = file.colourIndex[i];
    // Lines 0 and 1 give the variable and the check star their roles: with one of them left out, the stars
    // behind it would move up into its role, so the file's stars are not taken.
    int roleLeftOut = -1;
    bool starsBehind = false;
    for (int k = 0; k < brelmo::kSettingsStarLines; ++k) {
        if (!file.stars[k].present && k < 2 && roleLeftOut < 0) roleLeftOut = k;
        if (file.stars[k].present && roleLeftOut >= 0) starsBehind = true;
    }
    if (!running && starsBehind) {
        host().messageBox(platform::format("Star-Zeile %i (%s) fehlt in der settings-Datei.\nDie Sterne der Datei "
                                           "werden nicht übernommen: Zeile 0 ist der Veränderliche, Zeile 1 der "
                                           "Checkstern.\nDie settings-Datei bleibt, wie sie war.",
                                           roleLeftOut, roleLeftOut == 0 ? "Veränderlicher" : "Checkstern"),
                          "settings-Datei unvollständig");
        m_nStarLines = 0;
    } else if (!running) {
        // The stars of the lines present, in their order and one after the other: a comparison star's line left
        // out (or a line given twice) never lets a star of an earlier read stand among them.
        int place = 0;
        for (int k = 0; k < brelmo::kSettingsStarLines; ++k) {
            const brelmo::SettingsStar& star = file.stars[k];
            if (!star.present) continue;
            SelStarRecord& record = m_aSelStars[place];
            copyText(record.szName, sizeof record.szName, star.name);
            record.fMag1 = star.mag[0];
            record.fMag2 = star.mag[1];
            record.fMag3 = star.mag[2];
            // A star that was not clicked keeps the file's position.
            const bool clicked = m_nSelStarsClicked >= 2 && place < m_nSelStarsClicked;
            m_anSelX[place] = clicked ? m_anSelMasterX[place] : star.x;
            m_anSelY[place] = clicked ? m_anSelMasterY[place] : star.y;
            ++place;
        }
        m_nStarLines = place;
    }
    if (!problem.empty()) host().messageBox(problem, "Problem mit settings-Daten:");
    if (!running) m_nSelStars = m_nStarLines;
    return running || !starsBehind;
}

// No settings file: the settings of a new one.
void CBrelmoView::SetNewSeriesSettings(bool running) {
    host().messageBox("A settings-file could not found.\nsettings_default.txt will be created.\n\nNote: the "
                      "variable and comparison stars should be clicked.",
                      "settings_default.txt will be created");
    m_nR = 8;
    m_nU = 2 * m_nR;
    m_nS = 3 * m_nR;
    m_nRpos = m_nR / 2;
    m_nAlignDist = m_nR;
    for (int& side : m_anSides) side = 1;
    if (!running) m_nStarLines = 0;
    m_bSeriesInfoMode = m_bSeriesDetail = 0;
    m_nNoConfirm = 0;
    m_bVarInCentre = 1;
}

// Shows the settings in Bildserie; false when it is cancelled. The dialog edits a copy of the settings,
// taken over on OK, and the names and magnitudes of the variable and comparison stars 2 to 5. With `asTaken`
// it shows the settings as the last dialog took them (nothing read since), presets and path field included.
bool CBrelmoView::AskSeriesSettings(Bildserie& dialog, const std::string& picture, const std::string& newFileStem,
                                    bool resumedList, bool running, bool shownAgain, bool asTaken) {
    if (!asTaken && !running && std::string(m_aSelStars[0].szName).find("Stern") != std::string::npos)
        copyText(m_aSelStars[0].szName, sizeof m_aSelStars[0].szName, newFileStem);
    SeriesSettings& settings = dialog.m_settings;
    settings = *this;
    // Shown again, the checks the file does not hold stay as they were typed.
    if (!asTaken && !shownAgain) {
        settings.m_bContinue = m_bContinue || resumedList ? 1 : 0;
        settings.m_bNewResultFile = settings.m_bContinue ? 0 : 1;
        settings.m_bWriteStarList = 0;
    }
    settings.m_nSeriesCount = std::min(m_nSeriesCount, 198);
    // Shown again after "EDIT settings" or "Open starFiles": the search string typed before stays.
    dialog.m_strSearch = shownAgain || asTaken ? m_strListSearch : brelmo::ListSearchPreset(m_szFileTitle);
    if (asTaken) dialog.m_nSortMode = m_nListSortMode;
    dialog.m_nClicked = m_nSelStarsClicked;
    dialog.m_nCaptured = m_nStarLines;
    const int rows[5] = {0, 2, 3, 4, 5};
    for (int k = 0; k < 5; ++k) {
        const SelStarRecord& star = m_aSelStars[rows[k]];
        dialog.m_strName[k] = star.szName;
        dialog.m_fMag[k][0] = star.fMag1;
        dialog.m_fMag[k][1] = star.fMag2;
        dialog.m_fMag[k][2] = star.fMag3;
    }
    dialog.m_strStarName = m_aSelStars[0].szName;
    dialog.m_strPath = asTaken ? m_strListPath : newFileStem.empty() ? std::string(m_szSettingsFile) : picture;
    if (host().runModal(dialog) != platform::IDOK) return false;

    static_cast<SeriesSettings&>(*this) = settings;
    m_strListSearch = dialog.m_strSearch;
    m_nListSortMode = dialog.m_nSortMode;
    m_strListPath = dialog.m_strPath;
    if (!running) {
        // Shown as taken, a row typed before is still typed over what the settings gave.
        const std::vector<TypedStar> typedBefore = asTaken ? m_vTypedStars : std::vector<TypedStar>();
        m_vTypedStars.clear();
        for (int k = 0; k < 5; ++k) {
            SelStarRecord& star = m_aSelStars[rows[k]];
            TypedStar entry{
                rows[k],
                {0, 0, star.szName, {star.fMag1, star.fMag2, star.fMag3}},
                {0, 0, dialog.m_strName[k], {dialog.m_fMag[k][0], dialog.m_fMag[k][1], dialog.m_fMag[k][2]}}};
            for (const TypedStar& before : typedBefore)
                if (before.index == entry.index) entry.shown = before.shown;
            const std::string shown = brelmo::ResultStarText(entry.shown);
            // Continuing a block: a star the settings give as they gave it when its name was typed for the block,
            // and left as shown, takes the typed name again; the block's header names it so.
            if (m_bContinue && brelmo::ResultStarText(entry.typed) == shown)
                for (const TypedStar& block : m_vBlockTypedStars)
                    if (block.index == entry.index && brelmo::ResultStarText(block.shown) == shown)
                        entry.typed = block.typed;
            copyText(star.szName, sizeof star.szName, entry.typed.name);
            star.fMag1 = entry.typed.mag[0];
            star.fMag2 = entry.typed.mag[1];
            star.fMag3 = entry.typed.mag[2];
            if (brelmo::ResultStarText(entry.typed) != shown) m_vTypedStars.push_back(entry);
        }
    }
    return true;
}

// With SAVEPOS: the clicked stars must be there; the selected stars and their Star lines are taken.
bool CBrelmoView::TakeStarsToSave(brelmo::SettingsStarsToSave& save) {
    if (m_anSelMasterX[0] == 0 || m_anSelMasterY[0] == 0) {
        host().messageBox("SAVEPOS ist falsch, es sind keine Sterne angeklickt", "Abbruch:");
        return false;
    }
    if (m_nSelStarsClicked == 0) {
        m_nSelStars = m_nStarLines;
        for (int i = 0; i < m_nSelStars; ++i) {
            m_anSelMasterX[i] = m_anSelX[i];
            m_anSelMasterY[i] = m_anSelY[i];
        }
    } else {
        m_nSelStars = std::min(m_nSelStarsClicked, kMaxSelStars);
        for (int i = 0; i < m_nSelStars; ++i) {
            m_anSelX[i] = m_anSelMasterX[i];
            m_anSelY[i] = m_anSelMasterY[i];
        }
    }
    for (int i = 0; i < m_nSelStars; ++i) {
        const SelStarRecord& star = m_aSelStars[i];
        save.starLines.push_back(
            {m_anSelMasterX[i], m_anSelMasterY[i], star.szName, {star.fMag1, star.fMag2, star.fMag3}});
    }
    save.width = m_nNaxis1;
    save.height = m_nNaxis2;
    return true;
}

// Stars added automatically: found stars that no selected star claims, up to the wanted count. The claims are
// made afresh first: a star search leaves none.
void CBrelmoView::AddStarsAutomatically() {
    AssignRefStars(0);
    for (int j = 0; j < m_nStars && m_nSelStars < kMaxSelStars; ++j) {
        if (m_anSelId[j] == -100) {
            const int k = m_nSelStars;
            m_anSelX[k] = m_anStarX[j];
            m_anSelY[k] = m_anStarY[j];
            SelStarRecord& star = m_aSelStars[k];
            copyText(star.szName, sizeof star.szName, platform::format("S%02i", k));
            // No catalogue magnitudes: those of a star an earlier read had at this number are not this star's.
            star.fMag1 = star.fMag2 = star.fMag3 = brelmo::kNoMagnitude;
            ++m_nSelStars;
        }
        if (m_nSelStars >= m_nSeriesCount) break;
    }
    AssignRefStars(0);
}

// Writes the settings file with the selected stars and their chart; false when a star lies outside.
bool CBrelmoView::SaveSeriesSettings(brelmo::SettingsStarsToSave& save) {
    for (int i = 0; i < m_nSelStars; ++i) save.chartStars.emplace_back(m_anSelX[i], m_anSelY[i]);
    const std::string lines = brelmo::ComposeSettingsStarLines(*this, save);
    if (m_bInfoMode) host().messageBox(lines, "Koordinaten werden gespeichert und verwendet");
    if (!brelmo::SettingsStarsInside(save)) {
        host().messageBox(lines, kNoStarsCaption);
        return false;
    }
    std::string error;
    if (!platform::writeWholeFile(m_szSettingsFile, platform::toCrLf(brelmo::ComposeSeriesSettings(*this, save)),
                                  &error))
        host().messageBox("Settings-File konnte nicht geschrieben werden:\n" + std::string(m_szSettingsFile) + "\n" +
                              error + "\nDie Datei bleibt, wie sie war.",
                          "Kann File nicht schreiben:");
    return true;
}

// The buttons of Bildserie that close it for the starFiles folder or the editor; -3 after a settings file
// was taken from starFiles, -1 when the settings dialog shown for it again was cancelled, else 0.
int CBrelmoView::RunSettingsRequest(int request, bool fileStarsTaken) {
    switch (request) {
        case Bildserie::kCopyToStarFiles: {
            platform::FileDialogRequest dialogRequest;
            dialogRequest.kind = platform::FileDialogRequest::Kind::Save;
            dialogRequest.initialFolder = m_szSettingsBibFolder;
            dialogRequest.initialName = "settings_" + brelmo::FieldText(m_aSelStars[0].szName) + ".txt";
            dialogRequest.defaultExtension = "txt";
            dialogRequest.mustExist = false;
            const std::vector<std::string> chosen = host().fileDialog(dialogRequest);
            if (!chosen.empty() && !ReplaceFileWith(m_szSettingsFile, chosen[0]))
                host().messageBox("Copy fehlgeschlagen");
            return 0;
        }
        case Bildserie::kOpenStarFiles: {
            platform::FileDialogRequest dialogRequest;
            dialogRequest.initialFolder = m_szSettingsBibFolder;
            dialogRequest.filter = "settings-Dateien(*.txt)|*.txt|All Files(*.*)|*.*||";
            const std::vector<std::string> chosen = host().fileDialog(dialogRequest);
            // The series runs with the file just taken: it is read and shown as the edited one is.
            if (!chosen.empty() && ReplaceFileWith(chosen[0], m_szSettingsFile))
                return ReadSeriesSettings(false) == -1 ? -1 : -3;
            if (!chosen.empty()) host().messageBox("Copy fehlgeschlagen");
            // Nothing taken: the settings are shown again as they were typed (the file is not read again), and
            // their Abbrechen ends the capture.
            return TakeSeriesSettingsDialog(host().resolvePath(m_szFileName), std::string(), fileStarsTaken, false,
                                            true) == -1
                       ? -1
                       : 0;
        }
        case Bildserie::kEditSettings:
            // Read again without the list: the read that asked for the editor builds it once, from the
            // settings taken last. Abbrechen in the settings shown again ends the capture.
            if (!OpenInWordpad(m_szSettingsFile)) {
                host().messageBox("öffnen mit wordpad.exe fehlgeschlagen");
                return 0;
            }
            return ReadSeriesSettings(false) == -1 ? -1 : 0;
        default: return 0;
    }
}

// A new list series: the list is built and offered for editing; false when it could not be built (the
// message says why), and the series does not start.
bool CBrelmoView::BuildSeriesList() {
    if (m_strListSearch.empty()) host().messageBox("Wildcard leer");
    if (m_bInfoMode)
        host().messageBox("Pfad: " + platform::folderOf(m_strListPath) + "           Wildcard: " + m_strListSearch,
                          "ListFile wird erstellt:");
    if (BuildListFile(m_strListPath, m_strListSearch, m_nListSortMode) != 1) return false;
    if (m_bInfoMode) host().messageBox(m_strListFile, "Listfile wurde erstellt:");
    OpenInWordpad(m_strListFile);
    return true;
}

int CBrelmoView::ReadSeriesSettings() { return ReadSeriesSettings(true); }

// "Call Settings" while a series runs: the file is read into the series before its dialog shows it, so a
// cancelled dialog puts back the settings the series ran with.
void CBrelmoView::CallSeriesSettings() {
    const SeriesSettings before = *this;
    float colourIndex[6];
    for (int i = 0; i < 6; ++i) colourIndex[i] = m_aSelStars[i].fColourIndex;
    if (ReadSeriesSettings() != -1) return;
    static_cast<SeriesSettings&>(*this) = before;
    for (int i = 0; i < 6; ++i) m_aSelStars[i].fColourIndex = colourIndex[i];
}

// With buildList, a new list series gets its list here, whichever button closed the settings dialog.
int CBrelmoView::ReadSeriesSettings(bool buildList) {
    const bool running = m_bCaptureRunning != 0; // "Call Settings" while a series runs keeps its stars
    const std::string picture = host().resolvePath(m_szFileName);

    // Continue mode goes on with the settings file of its series; a picture of another folder is another
    // series, whose settings file is looked for. A running series (a list over sub-folders too) reads the
    // file it runs with.
    const bool otherFolder = platform::folderOf(m_szSettingsFile) != platform::folderOf(picture);
    if (!running && (!m_bContinue || otherFolder) && !LocateSeriesSettings(picture)) return -1;
    const std::optional<std::string> seriesFile =
        running ? platform::readWholeFile(m_szSettingsFile) : std::optional<std::string>();
    if (!running || seriesFile) {
        copyText(m_szCheckStar, sizeof m_szCheckStar, "999");
        for (int i = 0; i < 6; ++i) m_aSelStars[i].fColourIndex = 0;
        m_nRaHours = 0;
        m_fRaMinutes = m_fDecDegrees = 0;
    }

    std::string newFileStem;
    // A file whose stars were not taken keeps its names and magnitudes: clicked stars are not saved over them.
    bool fileStarsTaken = true;
    if (running) {
        // A file gone since the series began: its settings stay as the series runs with them.
        if (seriesFile) TakeSeriesSettings(*seriesFile, running);
    } else if (const std::optional<std::string> text = OpenSeriesSettings(picture, newFileStem)) {
        fileStarsTaken = TakeSeriesSettings(*text, running);
    } else {
        SetNewSeriesSettings(running);
    }

    // Positions from the file, or the clicked ones saved.
    m_bUsePos = m_nSelStarsClicked == 0 ? 1 : 0;
    m_bSavePos = m_nSelStarsClicked == 0 ? 0 : 1;

    if (!(m_bStopSeries && m_pListFile.ListOpen()) && !running && !brelmo::IsNumberedPictureName(picture)) {
        host().messageBox("Es wurde festgestellt, dass die Dateinamen nicht durchgehend\r\nnummeriert sind (*XXX.fit)."
                          "\r\nProblem wird jetzt behoben: FindFile wird aktiviert.\r\nEine FileListe wird erstellt "
                          "und diese dann abgearbeitet.\r\nDie Liste kann editiert werden.",
                          "FindFile notwendig");
        m_bListMode = 1;
    }
    return TakeSeriesSettingsDialog(picture, newFileStem, fileStarsTaken, buildList, false);
}

// The settings dialog and what follows it: the positions saved, the stars added, the dialog's request run and
// the list of a new list series built.
int CBrelmoView::TakeSeriesSettingsDialog(const std::string& picture, const std::string& newFileStem,
                                          bool fileStarsTaken, bool buildList, bool asTaken) {
    const bool running = m_bCaptureRunning != 0;
    bool resumedList = m_bStopSeries && m_pListFile.ListOpen();
    Bildserie dialog;
    if (!AskSeriesSettings(dialog, picture, newFileStem, resumedList, running, !buildList, asTaken)) return -1;
    if (resumedList && !m_bContinue && !running) {
        // "continue series" cleared: a new series, which never runs the stopped list.
        m_pListFile.CloseList();
        m_bStopSeries = 0;
        resumedList = false;
    }

    // Saving the positions: checked first, written whole at the end.
    const bool save = m_bSavePos && !running;
    brelmo::SettingsStarsToSave stars;
    if (save && !TakeStarsToSave(stars)) return -1;
    m_nApertureRadius = m_nR;
    m_nEnvironmentRadius = m_nU;
    if (m_nSeriesCount > 0 && !running) AddStarsAutomatically();
    if (save && fileStarsTaken && !SaveSeriesSettings(stars)) return -1;

    const int request = RunSettingsRequest(dialog.m_nRequest, fileStarsTaken);
    if (request == -1) return -1;
    if (buildList && m_bListMode && !resumedList && !m_bContinue && !running && !BuildSeriesList()) return -1;
    return request == -3 ? -3 : 0;
}

} // namespace brelmo
