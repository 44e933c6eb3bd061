// The settings dialog's camera, observer and star files: "read" fills the fields from a file, "save" writes
// them to one, each with its messages.

#include <filesystem>

#include "orvane/files/settings_files.h"
#include "orvane/workspace/settings_dialog.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

using namespace platform;

// With an empty name this gives the userFiles folder itself, with its trailing '/', as the open
// dialogs' starting folder.
std::string SET_Lichtkurve::UserFilesPath(const std::string& name) const {
    return m_strProgramDir + "userFiles/" + name;
}

// No trailing '/': OnSaveStar adds one before the file name.
std::string SET_Lichtkurve::StarFolder() const { return m_strProgramDir + "starFiles"; }

// The values follow the order of the fields of CameraFileFields; a changed order there would put
// each value in the wrong field.
CameraFileFields SET_Lichtkurve::CameraFields() const {
    return {m_strCamera, m_strChipSize, m_strPixelPitch, m_strBinning, m_strISO, m_strTelescope, m_strFocalLength};
}

ObserverFileFields SET_Lichtkurve::ObserverFields() const {
    return {m_strObserver, m_strLocation, m_strBavCode, m_strObserver2, m_strBavCode2};
}

namespace {

// Returns the first chosen path, or an empty string when the dialog is cancelled.
std::string OpenOne(Host& host, const std::string& folder, const std::string& name, const std::string& filter,
                    const std::string& title) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.initialFolder = folder;
    request.initialName = name;
    request.filter = filter;
    request.title = title;
    request.mustExist = true;
    const std::vector<std::string> chosen = host.fileDialog(request);
    return chosen.empty() ? std::string() : chosen.front();
}

// Why a save failed, as a line under the path: a missing folder by name (the folders are not made), otherwise the
// system's cause.
std::string SaveFailure(const std::string& path, const std::string& error) {
    const std::string folder = folderOf(path);
    std::error_code ignored;
    // With the error_code overload nothing throws; a folder that cannot be checked counts as
    // missing.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ignored))
        return "\nDas Verzeichnis " + folder + " gibt es nicht; es wird nicht angelegt.";
    // An existing folder and an empty cause add no line at all.
    return error.empty() ? std::string() : "\n" + error;
}

// A kept star-file path may name a folder (the settings file keeps one).
bool isFolder(const std::string& path) {
    // A trailing separator counts as a folder even if it does not exist.
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) return true;
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

} // namespace

void SET_Lichtkurve::OnReadCamera() {
    const std::string path = OpenOne(host(), UserFilesPath(""), "*.cam", "Camera Files(*.cam)|*.cam||", "");
    if (path.empty()) return; // a cancelled dialog says nothing
    host().messageBox(path, "Camera-Datei wird gelesen");
    // The current fields are taken first, so a field the file leaves out keeps what the user
    // typed.
    updateData(true);
    CameraFileFields f = CameraFields();
    const SettingsFileResult read = ReadCameraFile(path, f);
    // A wrong or unreadable file leaves every member as it was; any other outcome copies all seven
    // fields back.
    if (read.outcome == SettingsFileRead::WrongFile || read.outcome == SettingsFileRead::Unreadable) {
        host().messageBox(path, "Keine Camera-Datei, Felder bleiben");
        return;
    }
    m_strCamera = f.camera;
    m_strChipSize = f.chipSize;
    m_strPixelPitch = f.pixelPitch;
    m_strBinning = f.binning;
    m_strISO = f.iso;
    m_strTelescope = f.telescope;
    m_strFocalLength = f.focalLength;
    // An incomplete file is still taken; the message only says so.
    if (read.outcome == SettingsFileRead::Incomplete) host().messageBox(path, "Daten sind unvollständig, leere Felder");
    updateData(false);
}

void SET_Lichtkurve::OnSaveCamera() {
    if (!updateData(true)) return;
    if (m_strCamera.empty()) {
        host().messageBox("Kameraname ist leer", "Abbruch");
        return;
    }
    if (IsRefusedNamePart(m_strCamera)) {
        host().messageBox("Kameraname enthält '/' oder ';'", "Abbruch");
        return;
    }
    // The camera's name is the file name, so a changed name writes a new file and leaves the old
    // one.
    const std::string path = UserFilesPath(m_strCamera + ".cam");
    host().messageBox(path, "Camera-Datei wird gespeichert");
    if (std::string error; !WriteCameraFile(path, CameraFields(), &error))
        host().messageBox(path + SaveFailure(path, error), "Beim speichern ist ein Fehler aufgetreten");
}

void SET_Lichtkurve::OnReadObserver() {
    const std::string path = OpenOne(host(), UserFilesPath(""), "*.obs", "Observer Files(*.obs)|*.obs||", "");
    if (path.empty()) return; // a cancelled dialog says nothing
    host().messageBox(path, "Observer-Datei wird gelesen");
    updateData(true);
    ObserverFileFields f = ObserverFields();
    const SettingsFileRead outcome = ReadObserverFile(path, f).outcome;
    if (outcome == SettingsFileRead::WrongFile || outcome == SettingsFileRead::Unreadable) {
        host().messageBox(path, "Keine Observer-Datei, Felder bleiben");
        return;
    }
    m_strObserver = f.name;
    m_strLocation = f.location;
    m_strBavCode = f.code;
    m_strObserver2 = f.name2;
    m_strBavCode2 = f.code2;
    if (outcome == SettingsFileRead::Incomplete) host().messageBox(path, "Daten sind unvollständig");
    updateData(false);
}

void SET_Lichtkurve::OnSaveObserver() {
    if (!updateData(true)) return;
    // The second observer and second code are part neither of the check nor of the file name.
    if (IsRefusedNamePart(m_strObserver) || IsRefusedNamePart(m_strLocation) || IsRefusedNamePart(m_strBavCode)) {
        host().messageBox("Text enthält '/' oder ';'", "Abbruch");
        return;
    }
    // For example observer "A", location "B" and code "C" give userFiles/A_B_C.obs.
    const std::string path = UserFilesPath(m_strObserver + "_" + m_strLocation + "_" + m_strBavCode + ".obs");
    host().messageBox(path, "Observer-Datei wird gespeichert");
    if (std::string error; !WriteObserverFile(path, ObserverFields(), &error))
        host().messageBox(path + SaveFailure(path, error), "Beim speichern ist ein Fehler aufgetreten");
}

StarFileFields SET_Lichtkurve::StarFields() const {
    StarFileFields f;
    f.name = m_strStarName;
    f.bavName = m_strBavName;
    f.fourierPeriod = m_dFourierPeriod;
    f.extremaMax = m_bMaximum;
    // 2 marks a secondary minimum, 1 a minimum and 0 none; the secondary wins if both boxes are
    // set.
    f.extremaMin = m_bSecMinimum ? 2 : m_bMinimum;
    for (int k = 0; k < 5; ++k) {
        f.compNames[k] = m_strCompName[k];
        f.compMags[k] = m_fCompMag[k];
    }
    f.raH = m_nRAh;
    f.raMin = m_fRAmin;
    f.deDeg = m_fDEdeg;
    f.errMax = m_fErrMax;
    f.errMin = m_fErrMin;
    f.errUnit = m_nErrUnit;
    f.compValid = m_bCompValid;
    f.fourierOrder = m_nFourierOrder;
    f.catPeriod = m_dCatPeriod;
    f.catEpoch = m_dCatEpoch;
    f.type = m_strType;
    f.filter = m_strFilter;
    return f;
}

void SET_Lichtkurve::TakeStarFields(const StarFileFields& f) {
    m_strStarName = f.name;
    m_strBavName = f.bavName;
    m_dFourierPeriod = f.fourierPeriod;
    m_bMaximum = f.extremaMax;
    // Any value other than 0 and 2 counts as a minimum: 3, for instance, sets the minimum and
    // clears the secondary.
    m_bMinimum = f.extremaMin == 1 || (f.extremaMin != 0 && f.extremaMin != 2);
    m_bSecMinimum = f.extremaMin == 2;
    for (int k = 0; k < 5; ++k) {
        m_strCompName[k] = f.compNames[k];
        m_fCompMag[k] = f.compMags[k];
    }
    m_nRAh = f.raH;
    m_fRAmin = f.raMin;
    m_fDEdeg = f.deDeg;
    m_fErrMax = f.errMax;
    m_fErrMin = f.errMin;
    // A unit other than 0 or 1 becomes -1, no unit.
    m_nErrUnit = f.errUnit == 0 || f.errUnit == 1 ? f.errUnit : -1;
    m_bCompValid = f.compValid;
    m_nFourierOrder = f.fourierOrder;
    m_dCatPeriod = f.catPeriod;
    m_dCatEpoch = f.catEpoch;
    m_strType = f.type;
    m_strFilter = f.filter;
}

void SET_Lichtkurve::OnReadStar() {
    // A kept path of more than 5 characters that is no folder starts the dialog at that file. A
    // folder is the starting folder. A shorter path falls back to starFiles.
    const bool pathKept = m_strStarFilePath.size() > 5 && !isFolder(m_strStarFilePath);
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.initialFolder =
        pathKept ? folderOf(m_strStarFilePath) : (m_strStarFilePath.size() > 5 ? m_strStarFilePath : StarFolder());
    request.initialName = pathKept ? m_strStarFilePath : "*.star";
    // The second filter entry matches the star's name: for "RR Lyr" it is "*RR Lyr*.star".
    request.filter = format("Star Files(*.star)|*.star|All Files(*name*.star)|*%s*.star||", m_strStarName.c_str());
    request.title = "read star-File";
    request.mustExist = true;
    const std::vector<std::string> chosen = host().fileDialog(request);
    if (chosen.empty()) return; // a cancelled dialog says nothing
    const std::string path = chosen.front();
    if (m_nInfoMode == 1) host().messageBox(path, "Stern-Datei wird gelesen");
    // As with the camera, fields the file lacks keep the values on screen.
    updateData(true);
    StarFileFields f = StarFields();
    const SettingsFileResult read = ReadStarFile(path, f, m_strFilter.empty());
    if (read.outcome == SettingsFileRead::Unreadable) {
        host().messageBox(path, "star-Datei kann nicht geöffnet werden");
        return;
    }
    // An invalid file shows its first line as the message.
    if (read.outcome == SettingsFileRead::Invalid) {
        host().messageBox(read.firstLine, "star-Datei ungültig");
        return;
    }
    // Only a file read as a star file becomes the one "save" writes: a refused file is left as it is.
    m_strStarFilePath = path;
    TakeStarFields(f);
    // A file that sets both keeps the minimum.
    if (m_bMinimum && m_bSecMinimum) m_bSecMinimum = 0;
    m_nStars = StarCountOf(f.compMags);
    // The shown texts are renewed, so TakeCatalogueElements treats the loaded elements as
    // untouched and keeps their exact numbers.
    ShowCatalogueElements();
    updateData(false);
    if (read.outcome == SettingsFileRead::Incomplete)
        host().messageBox(path, "Hinweis: Die gelesenen Daten sind unvollständig.");
}

void SET_Lichtkurve::OnSaveStar() {
    if (!updateData(true)) return;
    TakeCatalogueElements(); // the file gets the elements the fields show, as OK takes them
    if (m_strStarName.empty()) {
        host().messageBox("Sternname ist leer", "Abbruch");
        return;
    }
    if (IsRefusedNamePart(m_strStarName)) {
        host().messageBox("Sternname enthält '/' oder ';'", "Abbruch");
        return;
    }
    // A kept folder (the settings file keeps one) gets the star's own file name.
    std::string path = StarFolder() + "/" + m_strStarName + ".star";
    // A kept file path is written over as it stands; a kept folder gets the star's file.
    if (m_strStarFilePath.size() > 5)
        path = isFolder(m_strStarFilePath) ? joinPath(m_strStarFilePath, m_strStarName + ".star") : m_strStarFilePath;
    // Any answer but Ja opens the save dialog, starting at the chosen path.
    if (host().messageBox(path + "\nJa    = speichern\nNein = anderen Dateinamen wählen",
                          "Stern-Datei wird gespeichert", Buttons::YesNo) != IDYES) {
        FileDialogRequest request;
        request.kind = FileDialogRequest::Kind::Save;
        request.filter = format("Star Files(*.star)|*.star|All Files(*name*.star)|*%s*.star||", m_strStarName.c_str());
        request.initialFolder = folderOf(path);
        request.initialName = path;
        request.mustExist = false;
        const std::vector<std::string> chosen = host().fileDialog(request);
        // A cancelled save dialog leaves the files and the fields as they are.
        if (chosen.empty()) return; // declined: nothing written
        path = chosen.front();
    }
    // An empty BAV name, type or filter is marked "_" in the file only: the fields stay empty.
    if (m_bSecMinimum) {
        // A secondary minimum is saved, and shown, as a minimum: StarFields then writes 1, so a
        // saved file never carries 2.
        m_bSecMinimum = 0;
        m_bMinimum = 1;
    }
    updateData(false);
    // Success only beeps; a failure names the path, asks about the starFiles folder and adds the
    // cause from SaveFailure.
    if (std::string error; WriteStarFile(path, StarFields(), &error))
        host().beep(800, 300);
    else
        host().messageBox(path + "\nexistiert Verzeichnis 'starFiles'?" + SaveFailure(path, error),
                          "Beim speichern ist ein Fehler aufgetreten");
}

} // namespace orvane
