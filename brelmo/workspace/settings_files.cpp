// The two settings files of the program folder: brelmo_path.ini (four folders, read when a window opens and
// written when it closes) and brelmo.ini (thirty measurement and processing values on one line).

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "brelmo/workspace/brelmo_view.h"
#include "brelmo/workspace/settings_dialog.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;

namespace {

// The first line written into brelmo_path.ini. ReadPathIni only checks that its first line is
// longer than nine characters, so this text is never compared on reading.
constexpr const char* kPathIniHeader = "brelmo_path.ini  defaultPath, settingsBibFolder, darkFolder, flatFolder";

} // namespace

// Reads five lines: the header, then the folders in the order SavePathIni writes them (default
// path, settings folder, dark folder, flat folder). A missing line reads as empty, so a file
// holding only a valid header gives four empty folders and still returns true. It returns false
// when the file cannot be opened or the header is too short, and in those cases no folder member
// is changed.
bool CBrelmoView::ReadPathIni() {
    // m_szPathIniFile is shared by both ini files. Here it names brelmo_path.ini, and LoadPathIni
    // relies on that when it checks the path after a failed read; LoadIniSettings later points it
    // at brelmo.ini.
    copyText(m_szPathIniFile, sizeof m_szPathIniFile, GetProgramFolder() + "brelmo_path.ini");
    platform::TextFile file;
    if (!file.open(m_szPathIniFile, "r")) return false;
    std::string lines[5];
    for (std::string& line : lines) {
        if (!file.readLine(line)) line.clear();
    }
    // An empty file gives an empty first line, which is rejected here before any folder is taken.
    if (lines[0].size() <= 9) {
        host().messageBox(m_szPathIniFile, "Warnung: erste Zeile fast leer und falsch");
        return false;
    }
    // Folder lines are kept whole: a long path is not cut and so not lost at the next write.
    m_strDefaultPath = lines[1];
    copyText(m_szSettingsBibFolder, sizeof m_szSettingsBibFolder, lines[2]);
    copyText(m_szDarkFolder, sizeof m_szDarkFolder, lines[3]);
    copyText(m_szFlatFolder, sizeof m_szFlatFolder, lines[4]);
    return true;
}

// Writes the header and then each folder after a newline, so the file ends without a newline and
// the line order matches ReadPathIni. The result of close counts, so a write that fails only at
// closing is reported too. On failure the platform's error text goes into cause when one is given.
bool CBrelmoView::SavePathIni(std::string* cause) {
    copyText(m_szPathIniFile, sizeof m_szPathIniFile, GetProgramFolder() + "brelmo_path.ini");
    platform::TextFile file;
    bool ok = file.open(m_szPathIniFile, "w");
    if (ok) {
        file.printf("%s", kPathIniHeader);
        for (const char* folder : {m_strDefaultPath.c_str(), static_cast<const char*>(m_szSettingsBibFolder),
                                   static_cast<const char*>(m_szDarkFolder), static_cast<const char*>(m_szFlatFolder)})
            file.printf("\n%s", folder);
        ok = file.close();
    }
    if (!ok && cause) *cause = file.error();
    return ok;
}

// The warning box shows the default path as its text and the file name as its title.
void CBrelmoView::WritePathIni() {
    if (!SavePathIni(nullptr)) host().messageBox(m_strDefaultPath, "brelmo_path.ini Kann nicht gespeichert werden");
}

namespace {

// Nothing at all stands at the path: a first start, not a damaged or unreadable file.
bool NothingAt(const std::string& path) {
    // With an error_code, symlink_status does not throw. Only a path that is really absent gives
    // not_found; an entry that cannot be examined gives another type, and a dangling link counts
    // as something standing there.
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

} // namespace

// True here means "no first-start note is needed", not that reading worked. After a failed read
// the four folders get defaults under the program folder. The result is false only when no file
// exists at all, which leaves creating it to CreateFirstSettings. A file that exists but could not
// be read or was damaged is warned about, and the result is true.
bool CBrelmoView::LoadPathIni() {
    if (ReadPathIni()) return true;
    m_strDefaultPath = GetProgramFolder();
    copyText(m_szSettingsBibFolder, sizeof m_szSettingsBibFolder, GetProgramFolder() + "starFiles/");
    copyText(m_szDarkFolder, sizeof m_szDarkFolder, GetProgramFolder() + "dark/");
    copyText(m_szFlatFolder, sizeof m_szFlatFolder, GetProgramFolder() + "flat/");
    // A first start is said once with brelmo.ini; a file that cannot be read or is damaged is warned about.
    if (NothingAt(m_szPathIniFile)) return false;
    host().messageBox(m_szPathIniFile,
                      "Warnung: brelmo_path.ini konnte nicht geöffnet werden; Datei neu wird angelegt");
    return true;
}

// Returns false only when nothing stands at brelmo.ini. Otherwise the file is read and the result
// is true, even when ReadIniFile rejected the file.
bool CBrelmoView::LoadIniSettings() {
    copyText(m_szPathIniFile, sizeof m_szPathIniFile, GetProgramFolder() + "brelmo.ini");
    if (NothingAt(m_szPathIniFile)) return false;
    ReadIniFile(m_szPathIniFile);
    return true;
}

// Writes each file whose flag is true from the current member values. It then shows one box that
// names, per file, whether it was created, with the platform's cause when it was not. With both
// flags false nothing is written or shown.
void CBrelmoView::CreateFirstSettings(bool pathIni, bool ini) {
    if (!pathIni && !ini) return;
    std::string text = "Erster Start: die Einstellungen beginnen mit Standardwerten.";
    auto report = [&](bool written, const std::string& path, const std::string& cause) {
        text += written ? "\nAngelegt: " + path : "\nNicht angelegt: " + path + " (" + cause + ")";
    };
    // One cause string serves both writes. report reads it only for a failed write, so a cause
    // left over from the first file never shows next to a second file that was written.
    std::string cause;
    if (ini) report(WriteIniFile(&cause), GetProgramFolder() + "brelmo.ini", cause);
    if (pathIni) report(SavePathIni(&cause), GetProgramFolder() + "brelmo_path.ini", cause);
    host().messageBox(text, "brelmo");
}

// Expects the word Brelmo within the first 39 characters of the header, then all thirty values on
// the second line in WriteIniFile's order. Values read before the first failing field are kept.
// The rest keep their former values.
void CBrelmoView::ReadIniFile(const std::string& path) {
    platform::TextFile file;
    if (!file.open(path, "r")) {
        host().messageBox(path, "Kann ini-Datei nicht öffnen:");
        return;
    }
    if (m_bInfoMode) host().messageBox(path, "erfolgreich geöffnete ini-Datei:");
    std::string header;
    // On a header shorter than 39 characters, substr takes the whole line. The header WriteIniFile
    // prints passes this check.
    if (!file.readLine(header) || header.substr(0, 39).find("Brelmo") == std::string::npos) {
        host().messageBox("Falsche ini-Datei");
        return;
    }
    std::string line;
    if (!file.readLine(line)) line.clear();

    // Each value is taken as soon as it is scanned; the first field that fails ends the scan.
    std::string_view in = line;
    int count = 0;
    bool ok = true;
    // Once ok is false, later calls leave their targets alone, so count ends as the number of
    // fields read before the first failure.
    auto scanI = [&](std::int32_t& target) {
        int value = 0;
        if (ok && platform::scanInt(in, value)) {
            target = value;
            ++count;
        } else {
            ok = false;
        }
    };
    scanI(m_nDeltaHell);
    scanI(m_nWantedStars);
    float distance = 0;
    if (ok && platform::scanFiniteFloat(in, distance)) {
        m_fMinStarDistance = distance;
        ++count;
    } else {
        ok = false;
    }
    for (std::int32_t* target :
         {&m_nFilterRuns,    &m_nAreaMode,         &m_rcArea[0],          &m_rcArea[1],       &m_rcArea[2],
          &m_rcArea[3],      &m_nSmoothings,       &m_nBrighterSteps,     &m_nSmallerSteps,   &m_bStdSearchStars,
          &m_bStdMeasure,    &m_bStdCentroid,      &m_bStdRingMax,        &m_bMethodAperture, &m_bMethodRing,
          &m_bMethodMaximum, &m_bMethodBorderline, &m_nRangePixels,       &m_bStdSubtract,    &m_bStdFlatten,
          &m_bStdPsfFilter,  &m_nApertureRadius,   &m_nEnvironmentRadius, &m_nFixRing})
        scanI(*target);
    // The time-zone word is bounded by its member; a word of NUL bytes (a damaged file) is no word, as it would
    // be written back as none.
    std::string zone;
    if (ok && platform::scanToken(in, zone) && zone[0] != '\0') {
        copyText(m_szTimeZone, sizeof m_szTimeZone, zone);
        ++count;
    } else {
        ok = false;
    }
    scanI(m_bStdHotPixel);
    scanI(m_bFirstIsMaster);
    // Counts that run at every picture load, and the radii and reaches that index the planes, stay in range.
    m_nSmoothings = std::clamp(m_nSmoothings, 0, 100);
    m_nBrighterSteps = std::clamp(m_nBrighterSteps, 0, 100);
    m_nSmallerSteps = std::clamp(m_nSmallerSteps, 0, 100);
    m_nApertureRadius = std::clamp(m_nApertureRadius, 1, 50);
    m_nRangePixels = std::clamp(m_nRangePixels, 0, 1000);
    // Thirty is the full count: two integers, the distance, twenty-four integers, the time-zone
    // word and two more integers. A line ending after 29 fields gives this single warning.
    if (count < 30) host().messageBox(" es konnten nicht alle Parameter in .ini gelesen werden", "WARNUNG");
    if (m_bInfoMode) host().messageBox(line);
}

void CBrelmoView::OnFileSaveIni() {
    if (m_bInfoMode) host().messageBox("Einstellungen werden gespeichert in '*.ini'");
    std::string cause;
    if (!WriteIniFile(&cause))
        host().messageBox("brelmo.ini kann nicht geschrieben werden:\n" + GetProgramFolder() + "brelmo.ini\n" + cause,
                          "FEHLER");
}

// Caps m_bFirstIsMaster at 1 in the member itself before writing. The value line must stay in step
// with ReadIniFile field by field. The time zone goes out with %s, so it must be one word without
// blanks, or every later field shifts by one on reading. The distance is printed with six
// decimals.
bool CBrelmoView::WriteIniFile(std::string* cause) {
    platform::TextFile file;
    if (!file.open(GetProgramFolder() + "brelmo.ini", "w")) {
        if (cause) *cause = file.error();
        return false;
    }
    if (m_bFirstIsMaster > 1) m_bFirstIsMaster = 1;
    file.printf("Einstellungen Brelmo\n");
    file.printf(
        "%i %i %f %i %i   %i %i %i %i   %i %i %i %i %i %i %i   %i %i %i %i   %i %i %i %i   %i %i   %i %s %i %i\n",
        m_nDeltaHell, m_nWantedStars, m_fMinStarDistance, m_nFilterRuns, m_nAreaMode, m_rcArea[0], m_rcArea[1],
        m_rcArea[2], m_rcArea[3], m_nSmoothings, m_nBrighterSteps, m_nSmallerSteps, m_bStdSearchStars, m_bStdMeasure,
        m_bStdCentroid, m_bStdRingMax, m_bMethodAperture, m_bMethodRing, m_bMethodMaximum, m_bMethodBorderline,
        m_nRangePixels, m_bStdSubtract, m_bStdFlatten, m_bStdPsfFilter, m_nApertureRadius, m_nEnvironmentRadius,
        m_nFixRing, m_szTimeZone, m_bStdHotPixel, m_bFirstIsMaster);
    if (file.close()) return true;
    if (cause) *cause = file.error();
    return false;
}

} // namespace brelmo

namespace brelmo {

// Copies the view's values into the dialog, runs it modally, and copies them back only after OK.
// m_nAreaMode and m_rcArea are not part of the dialog. m_bInfoMode is set here but is not stored
// in brelmo.ini.
void CBrelmoView::OnSettings() {
    Einstellungen d;
    d.m_nDeltaHell = m_nDeltaHell;
    d.m_bInfoMode = m_bInfoMode;
    d.m_fMinStarDistance = m_fMinStarDistance;
    d.m_nFilterRuns = m_nFilterRuns;
    d.m_nRangePixels = m_nRangePixels;
    d.m_bMethodAperture = m_bMethodAperture;
    d.m_bMethodMaximum = m_bMethodMaximum;
    d.m_bMethodBorderline = m_bMethodBorderline;
    d.m_bMethodRing = m_bMethodRing;
    d.m_bStdSearchStars = m_bStdSearchStars;
    d.m_nSmoothings = m_nSmoothings;
    d.m_nBrighterSteps = m_nBrighterSteps;
    d.m_nSmallerSteps = m_nSmallerSteps;
    d.m_nSubtractOffset = m_nSubtractOffset;
    d.m_nBorder = m_nBorder;
    // The tolerance is kept in radians and shown in arcseconds, with 648000/π arcseconds to a
    // radian. For example, 1e-5 rad becomes about 2.06".
    d.m_dToleranceArcSec = m_fCatalogTolerance * 648000.0 / m_dPi;
    d.m_bStdMeasure = m_bStdMeasure;
    d.m_nApertureRadius = m_nApertureRadius;
    d.m_bHideProblemStars = m_bHideProblemStars;
    // Saving is always proposed, whatever was chosen the last time.
    d.m_bSave = 1;
    d.m_bStdSubtract = m_bStdSubtract;
    d.m_bStdFlatten = m_bStdFlatten;
    d.m_bStdPsfFilter = m_bStdPsfFilter;
    d.m_nFixRing = m_nFixRing;
    d.m_bStdCentroid = m_bStdCentroid;
    d.m_bStdRingMax = m_bStdRingMax;
    // strnlen bounds the read to the buffer, so a time-zone buffer without a terminating NUL is
    // not read past its end.
    d.m_strTimeZone = std::string(m_szTimeZone, strnlen(m_szTimeZone, sizeof m_szTimeZone));
    d.m_nEnvironmentRadius = m_nEnvironmentRadius;
    d.m_nWantedStars = m_nWantedStars;
    d.m_bStdHotPixel = m_bStdHotPixel;
    d.m_bFirstIsMaster = m_bFirstIsMaster;
    d.m_bInvertRaw = m_bInvertRaw;

    // Abbrechen changes nothing and writes nothing; after OK the save box decides about brelmo.ini.
    if (host().runModal(d) != platform::IDOK) return;
    m_nDeltaHell = d.m_nDeltaHell;
    m_bInfoMode = d.m_bInfoMode;
    m_fMinStarDistance = d.m_fMinStarDistance;
    m_nFilterRuns = d.m_nFilterRuns;
    m_nRangePixels = d.m_nRangePixels;
    m_bMethodAperture = d.m_bMethodAperture;
    m_bMethodMaximum = d.m_bMethodMaximum;
    m_bMethodBorderline = d.m_bMethodBorderline;
    m_bMethodRing = d.m_bMethodRing;
    m_bStdSearchStars = d.m_bStdSearchStars;
    m_nSmoothings = d.m_nSmoothings;
    m_nBrighterSteps = d.m_nBrighterSteps;
    m_nSmallerSteps = d.m_nSmallerSteps;
    m_nSubtractOffset = d.m_nSubtractOffset;
    m_nBorder = d.m_nBorder;
    // The reverse conversion: for example, 2.06" gives back about 1e-5 rad.
    m_fCatalogTolerance = d.m_dToleranceArcSec * m_dPi / 648000.0;
    m_bStdMeasure = d.m_bStdMeasure;
    m_nApertureRadius = d.m_nApertureRadius;
    m_bHideProblemStars = d.m_bHideProblemStars;
    m_bStdSubtract = d.m_bStdSubtract;
    m_bStdFlatten = d.m_bStdFlatten;
    m_bStdPsfFilter = d.m_bStdPsfFilter;
    m_nFixRing = d.m_nFixRing;
    m_bStdCentroid = d.m_bStdCentroid;
    m_bStdRingMax = d.m_bStdRingMax;
    // copyText bounds a time zone longer than the member.
    copyText(m_szTimeZone, sizeof m_szTimeZone, d.m_strTimeZone);
    m_nEnvironmentRadius = d.m_nEnvironmentRadius;
    m_nWantedStars = d.m_nWantedStars;
    m_bStdHotPixel = d.m_bStdHotPixel;
    m_bFirstIsMaster = d.m_bFirstIsMaster;
    m_bInvertRaw = d.m_bInvertRaw;
    // brelmo.ini is rewritten only when the save box stays checked; the repaint follows in either
    // case.
    if (d.m_bSave) OnFileSaveIni();
    invalidate();
}

} // namespace brelmo
