// Stacking of a FITS series: the master, the alignment of every further picture in the shift dialog, the exact
// sum of the added pictures and its mean, the file list of the run and the sum's FITS file.

#include <algorithm>
#include <cstring>
#include <string>

#include "brelmo/measure/star_marks.h"
#include "brelmo/picture/stacking.h"
#include "brelmo/picture/sum_fits.h"
#include "brelmo/workspace/brelmo_view.h"
#include "brelmo/workspace/shift_dialog.h"
#include "platform/files.h"
#include "platform/text.h"

namespace brelmo {

using platform::format;

namespace {
const char* const kAddListHeader = "Brelmo: Dateiliste Addition ";

template <std::size_t N>
void copyField(char (&to)[N], const char (&from)[N]) {
    std::memcpy(to, from, N);
}

// What the sum takes from the last picture added: its header, file times and the place of its data for the sum
// file, its name and description for the window that shows the sum, and its active area and display levels (a
// picture read after it but not added, of another size, would leave its own).
struct AddedPicture {
    char header[sizeof PictureModel::m_acFitsHeader];
    FileStatus status;
    std::string fileDate;
    PlaneArea dataArea;
    platform::Size size;
    std::int32_t naxis1, naxis2;
    char fileName[sizeof PictureModel::m_szFileName];
    char fileTitle[sizeof PictureModel::m_szFileTitle];
    std::int32_t bitpix, bitsPerPixel, colour, cameraType;
    char camera[sizeof PictureModel::m_szCamera];
    char pictureDate[sizeof PictureModel::m_szPictureDate];
    char timeKind[sizeof PictureModel::m_szTimeKind];
    char exposure[sizeof PictureModel::m_szExposure];
    char telescope[sizeof PictureModel::m_szHeaderText1];
    char ccdTemp[sizeof PictureModel::m_szCcdTemp];
    char colourPattern[sizeof PictureModel::m_szColourPattern];
    std::int32_t areaIsPicture, area[4], meanValue, brightness;
    float contrast;

    void TakeFrom(const PictureModel& m) {
        copyField(header, m.m_acFitsHeader);
        status = m.m_fileStatus;
        fileDate = m.m_strFileDate;
        dataArea = m.m_dataArea;
        size = m.m_sizePicture;
        naxis1 = m.m_nNaxis1;
        naxis2 = m.m_nNaxis2;
        copyField(fileName, m.m_szFileName);
        copyField(fileTitle, m.m_szFileTitle);
        bitpix = m.m_nBitpix;
        bitsPerPixel = m.m_nBitsPerPixel;
        colour = m.m_bColour;
        cameraType = m.m_nCameraType;
        copyField(camera, m.m_szCamera);
        copyField(pictureDate, m.m_szPictureDate);
        copyField(timeKind, m.m_szTimeKind);
        copyField(exposure, m.m_szExposure);
        copyField(telescope, m.m_szHeaderText1);
        copyField(ccdTemp, m.m_szCcdTemp);
        copyField(colourPattern, m.m_szColourPattern);
        areaIsPicture = m.m_bAreaIsPicture;
        std::copy(std::begin(m.m_rcArea), std::end(m.m_rcArea), area);
        meanValue = m.m_nMeanValue;
        brightness = m.m_nBrightness;
        contrast = m.m_fContrast;
    }
    void GiveTo(PictureModel& m) const {
        copyField(m.m_acFitsHeader, header);
        m.m_fileStatus = status;
        m.m_strFileDate = fileDate;
        m.m_dataArea = dataArea;
        m.m_sizePicture = size;
        m.m_nNaxis1 = naxis1;
        m.m_nNaxis2 = naxis2;
        copyField(m.m_szFileName, fileName);
        copyField(m.m_szFileTitle, fileTitle);
        m.m_nBitpix = bitpix;
        m.m_nBitsPerPixel = bitsPerPixel;
        m.m_bColour = colour;
        m.m_nCameraType = cameraType;
        copyField(m.m_szCamera, camera);
        copyField(m.m_szPictureDate, pictureDate);
        copyField(m.m_szTimeKind, timeKind);
        copyField(m.m_szExposure, exposure);
        copyField(m.m_szHeaderText1, telescope);
        copyField(m.m_szCcdTemp, ccdTemp);
        copyField(m.m_szColourPattern, colourPattern);
        m.m_bAreaIsPicture = areaIsPicture;
        std::copy(std::begin(area), std::end(area), m.m_rcArea);
        m.m_nMeanValue = meanValue;
        m.m_nBrightness = brightness;
        m.m_fContrast = contrast;
    }
};
} // namespace

void CBrelmoView::OnSetStackMaster() {
    if (m_bInfoMode) host().messageBox("Das angezeigte Bild wird Master f\xC3\xBCr die Addition");
    const std::size_t rows = static_cast<std::size_t>(std::clamp(m_nHeight, 0, kPlaneRows));
    std::memcpy(m_anStackMaster, m_anPix, rows * sizeof m_anPix[0]);
    // The sum starts as the master, taken as every added picture is.
    for (std::size_t y = 0; y < rows; ++y)
        for (int x = 0; x < kPlaneColumns; ++x) m_anStackSum[y][x] = StackedValue(m_anPix[y][x]);
    m_nStackAdded = 1;
    m_nStackWidth = m_nWidth;
    m_nStackHeight = m_nHeight;
}

int CBrelmoView::AddPicture() {
    if (m_bInfoMode) host().messageBox("Click auf Abgleichpunkt");
    if (m_ptAlign.x < 10 || m_ptAlign.x > m_nWidth) {
        host().messageBox("Abgleichbereich ist noch nicht definiert", "Abbruch");
        return 2;
    }
    if (m_nWidth < kAlignWindow || m_nHeight < kAlignWindow) {
        host().messageBox("Bild kleiner als 81 x 81 Pixel: keine Addition", "Abbruch");
        return 2;
    }
    if (m_nStackAdded <= 0 || m_nWidth != m_nStackWidth || m_nHeight != m_nStackHeight) {
        host().messageBox(format("%s\nBildgr\xC3\xB6\xC3\x9F"
                                 "e weicht vom Master ab: nicht addiert",
                                 m_szFileName),
                          "Hinweis");
        return 1;
    }
    if (m_nStackAdded >= kMaxStackedPictures) {
        host().messageBox(format("Mehr als %i Bilder k\xC3\xB6nnen nicht addiert werden", kMaxStackedPictures),
                          "Hinweis");
        return 1;
    }
    ShiftDialog dialog;
    dialog.m_master = {&m_anStackMaster[0][0], m_nWidth, m_nHeight};
    dialog.m_picture = {&m_anPix[0][0], m_nWidth, m_nHeight};
    PlaceAlignWindow(m_ptAlign.x, m_ptAlign.y, m_nWidth, m_nHeight, dialog.m_nOriginX, dialog.m_nOriginY);
    dialog.m_nMode = m_nShiftMode;
    dialog.m_nDivisor = m_nBitsPerPixel == 8 ? 1 : m_nBitsPerPixel == 24 ? 3 : 16;
    host().runModal(dialog);
    if (dialog.m_bSkip) return 1;
    if (dialog.m_bStopSeries) return 2;
    m_nShiftMode = dialog.m_nMode;
    m_ptShift = {-dialog.m_nDx, -dialog.m_nDy};
    if (m_bInfoMode) host().messageBox("FIT-Addition");
    host().setCursor(platform::CursorShape::Wait);
    AddShifted(&m_anStackSum[0][0], StackPlane{&m_anPix[0][0], m_nWidth, m_nHeight}, m_ptShift.x, m_ptShift.y,
               m_nStackAdded);
    ++m_nStackAdded;
    m_szAddList += std::string("\n\r") + m_szFileName;
    MeanIntoPlanes(&m_anStackSum[0][0], m_nWidth, m_nHeight, m_nStackAdded, &m_anPix[0][0], &m_anPixR[0][0],
                   &m_anPixG[0][0]);
    host().setCursor(platform::CursorShape::PictureNormal);
    RenderColourBitmap();
    invalidate();
    return 0;
}

void CBrelmoView::OnStackSeries() {
    m_nShiftMode = 0;
    // Every run asks: it closes the picture shown (a sum of the run before too), and the hot-pixel choice is
    // the user's for each run.
    const bool hotPixels =
        host().messageBox("Addieren einer Serie von FIT-Bildern\n\n Noch offene Datei wird geschlossen.\n "
                          "Zu addierende Dateien sind zu klicken.\n Danach kann die Summe gespeichert "
                          "werden.\n\nHotPixel entfernen?",
                          "Hinweis:", platform::Buttons::YesNo) == platform::IDYES;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::OpenMultiple;
    request.initialFolder = platform::folderOf(PictureDialogStart());
    request.initialName = "*.fit";
    request.filter = "Fit Files (*.fit)|*.fit||";
    const std::vector<std::string> files = host().fileDialog(request);
    if (files.empty()) {
        host().messageBox("", "Fehler in CFileDialog");
        return;
    }
    // The picture shown is closed only now that files to add are chosen: Cancel leaves it as it is, and so does
    // No to closing it, which ends the run.
    if (!ClosePicture()) return;
    m_strDefaultPath = files[0];
    m_bColourRedraw = 0;
    m_nStackAdded = 0;
    // A picture is read once, whatever case its extension has.
    const auto read = [&](const std::string& path) {
        NamePicture(path);
        if (ReadFitsFile(0, 1, 1, 1) != 0) return false;
        if (hotPixels) OnProcessHotPix500();
        return true;
    };
    if (!read(files[0])) return;
    // A picture is shown: the picture commands (saving the sum, the file list) are enabled.
    m_bPictureLoaded = 1;
    invalidate();
    if (files.size() < 2) {
        host().messageBox("Es m\xC3\xBCssen mindestens 2 Dateien gew\xC3\xA4hlt werden", "Achtung: Abbruch!");
        return;
    }
    OnSetStackMaster();
    // Samples the reader limited flatten the stars of the sum: the user is told once, for all pictures added.
    long long limitedSamples = m_nLimitedSamples;
    // A picture read but not added (another size, skipped, the series stopped) leaves nothing in the sum file.
    AddedPicture lastAdded;
    lastAdded.TakeFrom(*this);
    m_szAddList = std::string(kAddListHeader) + "\n\r" + files[0];
    m_ptAlign = {m_nNaxis1 / 2, m_nNaxis2 / 2};
    for (std::size_t i = 1; i < files.size(); ++i) {
        if (m_bInfoMode)
            host().messageBox(files[i], "N\xC3\xA4"
                                        "chste Datei:");
        if (!read(files[i])) continue;
        const int added = AddPicture();
        if (added == 0) {
            lastAdded.TakeFrom(*this);
            limitedSamples += m_nLimitedSamples;
        }
        if (added == 2) break;
    }
    lastAdded.GiveTo(*this);
    m_nLimitedSamples = limitedSamples;
    // Whatever the last step left in the planes, they end with the mean of what was added.
    m_bStackClick = 0;
    MeanIntoPlanes(&m_anStackSum[0][0], m_nStackWidth, m_nStackHeight, m_nStackAdded, &m_anPix[0][0], &m_anPixR[0][0],
                   &m_anPixG[0][0]);
    m_nWidth = m_nStackWidth;
    m_nHeight = m_nStackHeight;
    RenderColourBitmap();
    invalidate();
    SayLimitedSamples();

    const std::string& last = files.back();
    platform::FileDialogRequest save;
    save.kind = platform::FileDialogRequest::Kind::Save;
    save.defaultExtension = "fit";
    save.initialName = platform::fileNameOf(last.size() >= 4 ? last.substr(0, last.size() - 4) + "_SUM.fit" : last);
    save.initialFolder = platform::folderOf(last);
    save.mustExist = false;
    const std::vector<std::string> target = host().fileDialog(save);
    if (target.empty()) {
        host().messageBox("CFileDialog: m\xC3\xB6glicherweise Pfadname zu lang", "Abbruch:");
        return;
    }
    WriteSumFits(target[0]);
}

void CBrelmoView::OnWriteAddList() {
    if (!m_bPictureLoaded || m_szFileName[0] == '\0') {
        host().messageBox("Es muss mindestens ein Bild geladen sein", "Abbruch");
        return;
    }
    const std::string path = host().resolvePath(brelmo::exportFileName(m_szFileName, ".AddList"));
    if (!platform::writeWholeFile(path, platform::toCrLf(m_szAddList)))
        host().messageBox("Kann *.dat Datei nicht \xC3\xB6"
                          "ffnen");
}

} // namespace brelmo
