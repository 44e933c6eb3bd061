// The measurement of all master stars in every picture of a series: a list file of the pictures taken after
// the master picture, each picture searched and matched to the master, its column of the flux matrix filled;
// then the evaluation. Also the scatter graph's way back to a star of the master picture.

#include <algorithm>
#include <cstring>

#include "brelmo/measure/star_marks.h"
#include "brelmo/picture/series_run.h"
#include "brelmo/workspace/brelmo_view.h"
#include "brelmo/workspace/series_dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;

namespace {

std::string TitleOf(const std::string& path) {
    std::string name = platform::fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

void CBrelmoView::MeasureAllPictures() {
    // Everything is asked before anything changes.
    bool makeMaster = false;
    if (m_nPicture != 0) {
        const int answer =
            host().messageBox("aktuelles Bild ist nicht Masterbild.\nYES: aktuelles Bild wird Masterbild, "
                              "-> continue\nNO:  continue serie\nCancel: Abbruch",
                              "Start Serie?", platform::Buttons::YesNoCancel);
        if (answer == platform::IDCANCEL) return;
        makeMaster = answer == platform::IDYES;
        // No goes on from the current picture, which needs a master picture to be matched to.
        if (!makeMaster && m_nPicture < 0) return;
    }
    const std::string picture = host().resolvePath(m_szFileName);
    if (std::strlen(m_szFileTitle) >= 51) {
        host().messageBox(m_szFileTitle, "Filename > 50");
        return;
    }
    if (platform::fileNameOf(picture).rfind("ende", 0) == 0) {
        host().messageBox(picture, "Vorher: erste Datei der neuen Serie öffnen");
        return;
    }
    AllStars dialog;
    dialog.m_strPath = picture;
    dialog.m_strSearch = m_szFileTitle;
    dialog.m_bSubfolders = 0;
    if (host().runModal(dialog) != platform::IDOK) return;

    if (makeMaster && SetMasterPicture() != 0) return;
    host().setCursor(platform::CursorShape::Wait);
    if (m_nPicture == 0) ResetStarTables();
    host().beep(1000, 50);
    m_bListMode = 1;
    m_bListSubfolders = dialog.m_bSubfolders;
    if (BuildListFile(dialog.m_strPath, dialog.m_strSearch, 0) != 1) return;

    // The list begins at the current picture's minute; the picture of the last filled column is skipped
    // wherever it stands, and so is every picture of an earlier column (the window may show the master again,
    // put there by the scatter graph); every other one fills the next column. The last filled picture is the
    // master for column 0, the one this measurement filled column m_nPicture from, else the current one.
    PictureSequence list;
    if (!list.OpenList(m_strListFile)) {
        host().messageBox(m_strListFile, "Kann File nicht öffnen:");
        return;
    }
    std::string lastFilled = m_nPicture == 0                     ? host().resolvePath(m_szMasterFileName)
                             : m_nLastFilledColumn == m_nPicture ? m_strLastFilledPicture
                                                                 : picture;
    m_bAllStarsRunning = 1;
    m_bStopAllStars = 0;
    std::string path;
    while (list.Next(path) == PictureSequence::Step::Path) {
        if (path == lastFilled || ColumnOfPicture(host().resolvePath(path)) >= 0) continue;
        if (m_nPicture >= kMaxPictures - 1) {
            host().messageBox(platform::format("Anzahl Bilder > %i", kMaxPictures - 1), "Abbruch der Serie");
            break;
        }
        const std::string previousName = m_szFileName, previousTitle = m_szFileTitle;
        copyText(m_szFileName, sizeof m_szFileName, path);
        copyText(m_szFileTitle, sizeof m_szFileTitle, TitleOf(path));
        if (ReadFitsFile(0, 1, 1, 0) != 0) {
            copyText(m_szFileName, sizeof m_szFileName, previousName);
            copyText(m_szFileTitle, sizeof m_szFileTitle, previousTitle);
            break;
        }
        m_bPictureLoaded = 1;
        TakeColumn(host().resolvePath(path));
        SterneSuchen2();
        const float peak = PicMatch();
        if (peak < 2) {
            if (peak >= 0) host().messageBox("Wahrscheinlich Peer Flip", "Abbruch der Serie");
            GiveBackColumn();
            invalidate();
            break;
        }
        lastFilled = path;
        m_nLastFilledColumn = m_nPicture;
        m_strLastFilledPicture = path;
        invalidate();
        host().pump(20);
        if (m_bStopAllStars) break;
    }
    m_bAllStarsRunning = 0;
    list.CloseList();
    m_nAllStarsPicture = m_nPicture;
    EvaluateSeries(0);
}

void CBrelmoView::ShowStarInMaster(int k) {
    const std::string previousName = m_szFileName;
    copyText(m_szFileName, sizeof m_szFileName, m_szMasterFileName);
    if (ReadFitsFile(0, 1, 1, 0) != 0) {
        copyText(m_szFileName, sizeof m_szFileName, previousName);
        return;
    }
    copyText(m_szFileTitle, sizeof m_szFileTitle, TitleOf(m_szMasterFileName));
    m_bPictureLoaded = 1;
    SterneSuchen2();
    ClearOverlay();
    // After a Peer Flip the list is turned for the later pictures: the star lies at the turned-back place.
    if (m_bMasterListTurned && k >= 0 && k < std::min(m_nMasterStars, kStars))
        brelmo::markMasterCross(OverlayRef(), m_nNaxis1 - m_anMasterX[k], m_nNaxis2 - m_anMasterY[k]);
    else
        MarkMasterStar(k);
    RenderByDepth();
    invalidate();
}

} // namespace brelmo
