// The series settings of a picture window: the settings file found, read, shown in Bildserie, written back;
// the list file of a series; the reset of the selected stars.

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "brelmo/measure/series_dialogs.h"
#include "brelmo/measure/series_files.h"
#include "brelmo/picture/brelmo_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;

namespace {

constexpr const char kNoStarsCaption[] = "Kein Stern selektiert oder Fehler in Koordinaten:";

// Copies a file over another only once the copy is complete: a failed copy leaves the target as it was.
bool ReplaceFileWith(const std::string& source, const std::string& target) {
    std::error_code ec;
    // The copy goes to "<target>.part" next to the target, so the rename that follows stays within
    // one folder.
    const std::string temporary = target + ".part";
    // overwrite_existing lets a ".part" file left behind by an earlier run be overwritten instead
    // of stopping the copy.
    std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) std::filesystem::rename(temporary, target, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

// Writes a whole text file (CR LF) through a temporary file renamed over it.
bool WriteFileWhole(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".part";
    // The text gets CR LF line ends first; if writing the temporary fails, nothing is renamed and
    // the file at path is left as it was.
    if (!platform::writeWholeFile(temporary, platform::toCrLf(text))) return false;
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

}  // namespace

// Empties the selection: both click counters are set to zero, and all 500 slots get 0 for master
// and current positions, kNoMagnitude for the three magnitudes, 0 for the colour index and the
// name "SternN". The window is then repainted.
void CBrelmoView::ResetSelectedStars() {
    m_nClickIndex = 0;
    m_nSelStarsClicked = 0;
    for (int i = 0; i < 500; ++i) {
        m_anSelMasterX[i] = m_anSelMasterY[i] = 0;
        m_anSelX[i] = m_anSelY[i] = 0;
        SelStarRecord& star = m_aSelStars[i];
        star.fMag1 = star.fMag2 = star.fMag3 = brelmo::kNoMagnitude;
        star.fColourIndex = 0;
        // The placeholder name contains "Stern", which ReadSeriesSettings tests to decide whether
        // the first star's name is replaced by a new file stem.
        copyText(star.szName, sizeof star.szName, "SternN");
    }
    m_nSelStars = 0;
    m_bShowSelLabels = 0;
    invalidate();
}

int CBrelmoView::wideSearch(int, int) { return 0; }
int CBrelmoView::Triangulation() { return 0; }
void CBrelmoView::OnProcessHotPix500() {}

// Lists the pictures in the folder of path that match search, sorted by number when sortMode is 1
// and by creation time for any other value. Every notice from the build is shown. Returns the
// build result; the caller treats 1 as success.
int CBrelmoView::BuildListFile(const std::string& path, const std::string& search, int sortMode) {
    const std::string folder = platform::folderOf(path);
    if (m_bInfoMode) host().messageBox(folder + "*.*", "Suche in:");
    const brelmo::ListBuild build =
        brelmo::WriteListFile(folder, host().resolvePath(m_szFileName), search,
                              sortMode == 1 ? brelmo::ListSort::Numbers : brelmo::ListSort::CreaTime,
                              m_bListSubfolders != 0);
    for (const brelmo::SeriesNotice& notice : build.notices) host().messageBox(notice.text, notice.caption);
    // The list path is kept only on result 1, so a failed build leaves the previous m_strListFile
    // in place.
    if (build.result == 1) m_strListFile = build.listPath;
    return build.result;
}

// Fills the series settings from the settings file, or from defaults when there is none, then runs
// the Bildserie dialog and copies its values back. Clicked positions and stars added automatically
// are saved when SAVEPOS is set. A button request or a new list series is handled last. Returns -1
// when the path is too long, the dialog is cancelled, SAVEPOS has no clicked stars or the stars
// fail the inside check. Returns -3 after "open from star files" and 0 otherwise.
int CBrelmoView::ReadSeriesSettings() {
    const bool running = m_bCaptureRunning != 0;  // "Call Settings" while a series runs keeps its stars
    const std::string picture = host().resolvePath(m_szFileName);
    const std::string folder = platform::folderOf(picture);

    // "999" is only the preset; a file that is read replaces it with its check star.
    copyText(m_szCheckStar, sizeof m_szCheckStar, "999");
    // The colour indices of the first six stars are cleared, so a file without a colour line does
    // not keep the values of an earlier read.
    for (int i = 0; i < 6; ++i) m_aSelStars[i].fColourIndex = 0;

    // When continuing, the settings path found by the previous call is kept and the folder is not
    // searched again.
    if (!m_bContinue) {
        const std::string found = brelmo::FindSeriesSettingsFile(folder);
        // The test uses >= because copyText needs room for the terminating zero. A path that would
        // not fit stops the call instead of being cut short.
        if (found.size() >= sizeof m_szSettingsFile) {
            host().messageBox("Problem mit Pathname, wahrscheinlich undefiniert", "Abbruch:");
            return -1;
        }
        copyText(m_szSettingsFile, sizeof m_szSettingsFile, found);
    }
    // RA and Dec start at zero, so they stay 0 when there is no file or the file lacks them.
    m_nRaHours = 0;
    m_fRaMinutes = m_fDecDegrees = 0;

    // newFileStem is set only when the user declines to search for a file. A non-empty stem later
    // changes the dialog's path and the first star's name.
    std::string newFileStem;
    std::optional<std::string> text = platform::readWholeFile(m_szSettingsFile);
    if (!text) {
        // Yes opens a file dialog in m_szSettingsBibFolder; the chosen file is copied into the
        // series folder and read from there. No chooses a new settings file name in the series
        // folder.
        if (host().messageBox("Search the settings-file in the folder 'starFiles'", "Settings-file exist not in series folder",
                              platform::Buttons::YesNo) == platform::IDYES) {
            platform::FileDialogRequest request;
            request.filter = "settings-Dateien(*.txt)|*.txt|All Files(*.*)|*.*||";
            request.defaultExtension = "txt";
            request.initialFolder = m_szSettingsBibFolder;
            const std::vector<std::string> chosen = host().fileDialog(request);
            if (!chosen.empty()) {
                const std::string copy = folder + platform::fileNameOf(chosen[0]);
                // The copy is made only if its name fits m_szSettingsFile; otherwise text stays
                // empty and the defaults below apply.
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
    }

    if (text) {
        brelmo::SeriesSettings s;
        // The current S, Rpos, alignDist, sides and chart go into s before parsing, so the parser
        // has them to keep.
        s.S = m_nS;
        s.Rpos = m_nRpos;
        s.alignDist = m_nAlignDist;
        for (int i = 0; i < 4; ++i) s.sides[i] = m_anSides[i];
        copyText(s.chart, sizeof s.chart, m_szChart);
        std::vector<brelmo::SeriesNotice> notices;
        brelmo::ParseSeriesSettings(*text, s, notices);
        for (const brelmo::SeriesNotice& notice : notices)
            if (!notice.infoOnly || m_bInfoMode) host().messageBox(notice.text, notice.caption);
        m_bSeriesInfoMode = s.infoMode;
        m_bSeriesDetail = s.detail;
        m_bWideSearch = s.wideSearch;
        m_nNoConfirm = s.noConfirm ? 1 : 0;
        m_bUsePos = s.usePos;
        m_bSavePos = s.savePos;
        m_bVarInCentre = s.varInCentre;
        m_nR = s.R;
        // A non-zero m_nRSettings replaces the file's R once when the file has an R key, and is
        // then cleared so that the next read uses the file's value again. U works the same way
        // below.
        if (s.rRead && m_nRSettings != 0) {
            m_nR = m_nRSettings;
            m_nRSettings = 0;
        }
        m_nU = s.U;
        if (s.uRead && m_nUSettings != 0) {
            m_nU = m_nUSettings;
            m_nUSettings = 0;
        }
        // Keys the file lacks keep their values; values never set (a new window) take those of a new file.
        m_nS = s.S >= 2 ? s.S : 3 * m_nR;
        m_nRpos = s.Rpos > 0 ? s.Rpos : m_nR / 2;
        m_nAlignDist = s.alignDist > 0 ? s.alignDist : m_nR;
        for (int i = 0; i < 4; ++i) m_anSides[i] = s.sides[i];
        m_nRaHours = s.raHours;
        m_fRaMinutes = s.raMinutes;
        m_fDecDegrees = s.decDegrees;
        // Colour values replace the cleared ones only when the file had a colour line; otherwise
        // they stay 0.
        if (s.colourRead) {
            for (int i = 0; i < 6; ++i) m_aSelStars[i].fColourIndex = s.colourIndex[i];
            m_strColourLine = s.colourLine;
        }
        copyText(m_szCheckStar, sizeof m_szCheckStar, s.checkStar);
        copyText(m_szChart, sizeof m_szChart, s.chart);
        // While a series runs, star names, magnitudes, positions and m_nStarLines are left as they
        // are.
        if (!running) {
            for (int k = 0; k < brelmo::kSettingsStarLines; ++k) {
                const brelmo::SettingsStar& star = s.stars[k];
                if (!star.present) continue;
                SelStarRecord& record = m_aSelStars[k];
                copyText(record.szName, sizeof record.szName, star.name);
                record.fMag1 = star.mag[0];
                record.fMag2 = star.mag[1];
                record.fMag3 = star.mag[2];
                // With two or more clicked stars, the clicked master positions win over the file's
                // coordinates, and only names and magnitudes come from the file.
                m_anSelX[k] = m_nSelStarsClicked >= 2 ? m_anSelMasterX[k] : star.x;
                m_anSelY[k] = m_nSelStarsClicked >= 2 ? m_anSelMasterY[k] : star.y;
            }
            m_nStarLines = s.starLines;
        }
        // A range problem is only reported; reading goes on with the values as they are.
        if (const std::string problem = brelmo::SettingsRangeProblem(s); !problem.empty())
            host().messageBox(problem, "Problem mit settings-Daten:");
        if (!running) m_nSelStars = m_nStarLines;
    } else {
        // Without a file: R 8 gives U 16, S 24, Rpos 4 and alignDist 8, and all four sides are
        // switched on.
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

    // Positions from the file, or the clicked ones saved.
    m_bUsePos = m_nSelStarsClicked == 0 ? 1 : 0;
    // These replace the usePos and savePos read from the file. With no clicks the file's positions
    // are used; with any click the clicked positions are saved.
    m_bSavePos = m_nSelStarsClicked == 0 ? 0 : 1;

    // A stopped series whose list file is still open is treated as resumed: the numbering check is
    // skipped and the dialog starts with continue checked.
    const bool resumedList = m_bStopSeries && m_pListFile.ListOpen();
    // Picture names that are not numbered switch list mode on, so the series is worked from a list
    // file.
    if (!resumedList && !running && !brelmo::IsNumberedPictureName(picture)) {
        host().messageBox("Es wurde festgestellt, dass die Dateinamen nicht durchgehend\r\nnummeriert sind (*XXX.fit)."
                          "\r\nProblem wird jetzt behoben: FindFile wird aktiviert.\r\nEine FileListe wird erstellt "
                          "und diese dann abgearbeitet.\r\nDie Liste kann editiert werden.",
                          "FindFile notwendig");
        m_bListMode = 1;
    }

    // The dialog.
    if (!running && std::string(m_aSelStars[0].szName).find("Stern") != std::string::npos)
        copyText(m_aSelStars[0].szName, sizeof m_aSelStars[0].szName, newFileStem);
    // The dialog gets a copy of every value, and nothing is copied back unless it closes with OK.
    Bildserie dialog;
    dialog.m_nR = m_nR;
    dialog.m_nS = m_nS;
    dialog.m_nU = m_nU;
    dialog.m_nRpos = m_nRpos;
    dialog.m_nAlignDist = m_nAlignDist;
    dialog.m_bNorth = m_anSides[0];
    dialog.m_bSouth = m_anSides[1];
    dialog.m_bEast = m_anSides[2];
    dialog.m_bWest = m_anSides[3];
    dialog.m_bInfoMode = m_bSeriesInfoMode;
    dialog.m_bDetail = m_bSeriesDetail;
    dialog.m_bWideSearch = m_bWideSearch;
    dialog.m_bUsePos = m_bUsePos;
    dialog.m_bSavePos = m_bSavePos;
    dialog.m_bVarInCentre = m_bVarInCentre;
    dialog.m_bContinue = m_bContinue || resumedList ? 1 : 0;
    // A new result file is preset only when the series does not continue.
    dialog.m_bNewResultFile = dialog.m_bContinue ? 0 : 1;
    dialog.m_bListMode = m_bListMode;
    dialog.m_bSubfolders = m_bListSubfolders;
    dialog.m_strSearch = brelmo::ListSearchPreset(m_szFileTitle);
    dialog.m_bHotPixel = m_nColourIndexMode;
    dialog.m_bKillAnomaly = m_nMeasureFlag;
    // The dialog is given at most 198 stars to add.
    dialog.m_nSeriesCount = std::min(m_nSeriesCount, 198);
    dialog.m_bWriteStarList = 0;
    dialog.m_nClicked = m_nSelStarsClicked;
    dialog.m_nCaptured = m_nStarLines;
    // RA and Dec travel as one text and are scanned back after the dialog; for example 5, 34.5 and
    // 22.01 give "5 34.50   22.01".
    dialog.m_strRaDe = platform::format("%i %5.2f   %5.2f", m_nRaHours, m_fRaMinutes, m_fDecDegrees);
    // The chart name is cut to 19 characters for the dialog.
    dialog.m_strChart = std::string(m_szChart).substr(0, 19);
    dialog.m_strCheckStar = m_szCheckStar;
    // The dialog's five star rows show selected stars 0, 2, 3, 4 and 5. Star 1 is not offered and
    // is left unchanged on return.
    const int rows[5] = {0, 2, 3, 4, 5};
    for (int k = 0; k < 5; ++k) {
        const SelStarRecord& star = m_aSelStars[rows[k]];
        dialog.m_strName[k] = star.szName;
        dialog.m_fMag[k][0] = star.fMag1;
        dialog.m_fMag[k][1] = star.fMag2;
        dialog.m_fMag[k][2] = star.fMag3;
    }
    dialog.m_strStarName = m_aSelStars[0].szName;
    // With a new stem the picture path is passed, otherwise the settings file. The list file is
    // later built in the folder of this path.
    dialog.m_strPath = newFileStem.empty() ? std::string(m_szSettingsFile) : picture;
    if (host().runModal(dialog) != platform::IDOK) return -1;

    m_nR = dialog.m_nR;
    m_nS = dialog.m_nS;
    m_nU = dialog.m_nU;
    m_nRpos = dialog.m_nRpos;
    m_nAlignDist = dialog.m_nAlignDist;
    m_anSides[0] = dialog.m_bNorth;
    m_anSides[1] = dialog.m_bSouth;
    m_anSides[2] = dialog.m_bEast;
    m_anSides[3] = dialog.m_bWest;
    m_bSeriesInfoMode = dialog.m_bInfoMode;
    m_bSeriesDetail = dialog.m_bDetail;
    m_bWideSearch = dialog.m_bWideSearch;
    m_bUsePos = dialog.m_bUsePos;
    m_bSavePos = dialog.m_bSavePos;
    m_bVarInCentre = dialog.m_bVarInCentre;
    m_bNewResultFile = dialog.m_bNewResultFile;
    m_bContinue = dialog.m_bContinue;
    m_bListMode = dialog.m_bListMode;
    m_bListSubfolders = dialog.m_bSubfolders;
    m_nColourIndexMode = dialog.m_bHotPixel;
    m_nMeasureFlag = dialog.m_bKillAnomaly;
    m_nSeriesCount = dialog.m_nSeriesCount;
    m_bWriteStarList = dialog.m_bWriteStarList;
    {
        std::string_view in = dialog.m_strRaDe;
        int hours = 0;
        float minutes = 0, degrees = 0;
        // Scanning stops at the first field that fails, and fields not scanned stay 0; for example
        // "5 34.50" gives hours 5, minutes 34.5 and degrees 0.
        platform::scanInt(in, hours) && platform::scanFloat(in, minutes) && platform::scanFloat(in, degrees);
        m_nRaHours = hours;
        m_fRaMinutes = minutes;
        m_fDecDegrees = degrees;
    }
    copyText(m_szChart, sizeof m_szChart, dialog.m_strChart);
    copyText(m_szCheckStar, sizeof m_szCheckStar, dialog.m_strCheckStar);
    if (!running) {
        for (int k = 0; k < 5; ++k) {
            SelStarRecord& star = m_aSelStars[rows[k]];
            copyText(star.szName, sizeof star.szName, dialog.m_strName[k]);
            star.fMag1 = dialog.m_fMag[k][0];
            star.fMag2 = dialog.m_fMag[k][1];
            star.fMag3 = dialog.m_fMag[k][2];
        }
    }

    // Saving the positions: checked first, written whole at the end.
    brelmo::SettingsToSave save;
    // SAVEPOS needs a first master position that is non-zero in both coordinates; otherwise the
    // call stops before anything is written.
    if (m_bSavePos && !running) {
        if (m_anSelMasterX[0] == 0 || m_anSelMasterY[0] == 0) {
            host().messageBox("SAVEPOS ist falsch, es sind keine Sterne angeklickt", "Abbruch:");
            return -1;
        }
        // With no clicks, the file's positions become the master positions. With clicks, the
        // clicked master positions, at most kMaxSelStars of them, become the current positions.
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
        save.infoMode = m_bSeriesInfoMode;
        save.detail = m_bSeriesDetail;
        save.wideSearch = m_bWideSearch;
        save.usePos = m_bUsePos;
        save.savePos = m_bSavePos;
        save.varInCentre = m_bVarInCentre;
        save.R = m_nR;
        save.U = m_nU;
        save.S = m_nS;
        save.Rpos = m_nRpos;
        save.alignDist = m_nAlignDist;
        for (int i = 0; i < 4; ++i) save.sides[i] = m_anSides[i];
        save.raHours = m_nRaHours;
        save.raMinutes = m_fRaMinutes;
        save.decDegrees = m_fDecDegrees;
        // Each selected star gives one star line made of its master position, name and three
        // magnitudes.
        for (int i = 0; i < m_nSelStars; ++i) {
            const SelStarRecord& star = m_aSelStars[i];
            save.starLines.push_back({m_anSelMasterX[i], m_anSelMasterY[i], star.szName, {star.fMag1, star.fMag2, star.fMag3}});
        }
        save.checkStar = m_szCheckStar;
        save.chart = m_szChart;
        save.colourLine = m_strColourLine;
        save.width = m_nNaxis1;
        save.height = m_nNaxis2;
    }

    // R and U are copied only after the dialog, so values edited in the dialog take effect.
    m_nApertureRadius = m_nR;
    m_nEnvironmentRadius = m_nU;

    // Stars added automatically: found stars that no selected star claims, up to the wanted count.
    if (m_nSeriesCount > 0 && !running) {
        // Found stars with selId -100 are appended with names from their slot number; for example
        // slot 7 becomes "S07". Adding stops at kMaxSelStars or once m_nSeriesCount is reached.
        for (int j = 0; j < m_nStars && m_nSelStars < kMaxSelStars; ++j) {
            if (m_anSelId[j] == -100) {
                const int k = m_nSelStars;
                m_anSelX[k] = m_anStarX[j];
                m_anSelY[k] = m_anStarY[j];
                copyText(m_aSelStars[k].szName, sizeof m_aSelStars[k].szName, platform::format("S%02i", k));
                ++m_nSelStars;
            }
            if (m_nSelStars >= m_nSeriesCount) break;
        }
        AssignRefStars(0);
    }

    // The file is written only after the automatic stars are added, because chartStars lists them
    // too. It is not written at all when SettingsStarsInside rejects the stars.
    if (m_bSavePos && !running) {
        for (int i = 0; i < m_nSelStars; ++i) save.chartStars.emplace_back(m_anSelX[i], m_anSelY[i]);
        const std::string lines = brelmo::ComposeSettingsStarLines(save);
        if (m_bInfoMode) host().messageBox(lines, "Koordinaten werden gespeichert und verwendet");
        if (!brelmo::SettingsStarsInside(save)) {
            host().messageBox(lines, kNoStarsCaption);
            return -1;
        }
        if (!WriteFileWhole(m_szSettingsFile, brelmo::ComposeSeriesSettings(save)))
            host().messageBox(m_szSettingsFile, "Kann File nicht öffnen:");
    }

    // Handles a button pressed in the dialog after the settings are saved: copy the settings file
    // into the star files folder, replace it from there, or edit it.
    switch (dialog.m_nRequest) {
        case Bildserie::kCopyToStarFiles: {
            platform::FileDialogRequest request;
            request.kind = platform::FileDialogRequest::Kind::Save;
            request.initialFolder = m_szSettingsBibFolder;
            // The proposed name is "settings_" followed by the first star's name, as FieldText
            // gives it, and ".txt".
            request.initialName = "settings_" + brelmo::FieldText(m_aSelStars[0].szName) + ".txt";
            request.defaultExtension = "txt";
            request.mustExist = false;
            const std::vector<std::string> chosen = host().fileDialog(request);
            if (!chosen.empty() && !ReplaceFileWith(m_szSettingsFile, chosen[0])) host().messageBox("Copy fehlgeschlagen");
            break;
        }
        case Bildserie::kOpenStarFiles: {
            platform::FileDialogRequest request;
            request.initialFolder = m_szSettingsBibFolder;
            request.filter = "settings-Dateien(*.txt)|*.txt|All Files(*.*)|*.*||";
            const std::vector<std::string> chosen = host().fileDialog(request);
            if (!chosen.empty() && !ReplaceFileWith(chosen[0], m_szSettingsFile)) host().messageBox("Copy fehlgeschlagen");
            // After "open from star files", the call returns -3 whether or not the copy worked.
            return -3;
        }
        case Bildserie::kEditSettings:
            if (!OpenInWordpad(m_szSettingsFile)) {
                host().messageBox("öffnen mit wordpad.exe fehlgeschlagen");
            } else {
                // The nested call reads the edited file and shows the dialog again; its return
                // value is not used.
                ReadSeriesSettings();
            }
            break;
        default: break;
    }

    // A new list series: the list is built and offered for editing.
    if (m_bListMode && !resumedList && !m_bContinue && !running) {
        // An empty wildcard is only reported, and the list is still built.
        if (dialog.m_strSearch.empty()) host().messageBox("Wildcard leer");
        if (m_bInfoMode)
            host().messageBox("Pfad: " + platform::folderOf(dialog.m_strPath) + "           Wildcard: " + dialog.m_strSearch,
                              "ListFile wird erstellt:");
        // On result 1 the list file is written and m_strListFile is set, so it can be opened for
        // editing.
        if (BuildListFile(dialog.m_strPath, dialog.m_strSearch, dialog.m_nSortMode) == 1) {
            if (m_bInfoMode) host().messageBox(m_strListFile, "Listfile wurde erstellt:");
            OpenInWordpad(m_strListFile);
        }
    }
    return 0;
}

}  // namespace brelmo
