#include "brelmo/workspace/brelmo_view.h"

#include <cstdlib>
#include <cstring>

#include "brelmo/app/command_ids.h"
#include "brelmo/app/command_rules.h"
#include "platform/keys.h"
#include "platform/large_block.h"
#include "platform/text.h"

namespace brelmo {

using platform::copyText;

void* CBrelmoView::operator new(std::size_t size) {
    void* block = platform::AllocateLargeBlock(size);
    if (!block) throw std::bad_alloc();
    return block;
}

void* CBrelmoView::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return platform::AllocateLargeBlock(size);
}

void CBrelmoView::operator delete(void* block, std::size_t size) noexcept { platform::FreeLargeBlock(block, size); }

// Called only for a CBrelmoView itself (the program makes no derived windows), so its size is the block's.
void CBrelmoView::operator delete(void* block, const std::nothrow_t&) noexcept {
    platform::FreeLargeBlock(block, sizeof(CBrelmoView));
}

CBrelmoView::CBrelmoView(platform::Host& host) : platform::View(host) { RegisterCommands(); }

CBrelmoView::~CBrelmoView() { WritePathIni(); }

void CBrelmoView::RegisterCommands() {
    // File menu and toolbar.
    addCommand(kFileOpenFit, &CBrelmoView::OnFileOpenFit);
    addCommand(kFileOpenDarkFlat, &CBrelmoView::OnFileOpenDarkFlat);
    addCommand(kFileOpenFitList, &CBrelmoView::OnFileOpenFitList);
    addCommand(kFileOpenBmp, &CBrelmoView::OnFileOpenBmp);
    addCommand(kFileOpenJpg, &CBrelmoView::OnFileOpenJpg);
    addCommand(kCloseFile, &CBrelmoView::CloseFile);
    addCommand(platform::ID_FILE_CLOSE, &CBrelmoView::CloseFile);
    addCommand(platform::ID_FILE_SAVE, &CBrelmoView::OnFileSave);
    addCommand(platform::ID_FILE_SAVE_AS, &CBrelmoView::OnFileSaveAs);
    addCommand(platform::ID_FILE_PRINT, [this] { onFilePrint(); });
    addCommand(platform::ID_FILE_PRINT_PREVIEW, [this] { onFilePrintPreview(); });
    addCommand(kFileSaveAsFit, &CBrelmoView::OnFileSaveAsFit);
    addCommand(kSetStackMaster, &CBrelmoView::OnSetStackMaster);
    addCommand(kStackSeries, &CBrelmoView::OnStackSeries);
    addCommand(kWriteAddList, &CBrelmoView::OnWriteAddList);
    addCommand(kTestPattern, &CBrelmoView::OnTestPattern);
    addCommand(kFileSaveIni, &CBrelmoView::OnFileSaveIni);
    addCommand(kStarsSettings, &CBrelmoView::OnSettings);
    addCommand(kFileSettings, &CBrelmoView::OnSettings);
    // Display.
    addCommand(kNewBrightness, &CBrelmoView::OnNewBrightness);
    addCommand(kToggleSelLabels, &CBrelmoView::OnToggleSelLabels);
    addCommand(kZoomIn, &CBrelmoView::OnZoomIn);
    addCommand(kZoomOut, &CBrelmoView::OnZoomOut);
    addCommand(kContrastHigher, &CBrelmoView::OnContrastHigher);
    addCommand(kContrastLower, &CBrelmoView::OnContrastLower);
    addCommand(kDarker, &CBrelmoView::OnDarker);
    addCommand(kBrighter, &CBrelmoView::OnBrighter);
    addCommand(kRenewPicture, &CBrelmoView::OnRenewPicture);
    addCommand(kLabelsOn, &CBrelmoView::OnLabelsOn);
    addCommand(kLabelsOff, &CBrelmoView::OnLabelsOff);
    // Help and outside programs.
    addCommand(kHelpOverview, &CBrelmoView::OnHelpOverview);
    addCommand(kScreenToJpg, &CBrelmoView::OnScreenToJpg);
    addCommand(kClickSelStars, &CBrelmoView::OnClickSelStars);
    addCommand(kStartPhotometry, &CBrelmoView::OnStartPhotometry);
    addCommand(kContinueSeries, &CBrelmoView::OnContinueSeries);
    RegisterStarCommands();
    RegisterProcessingCommands();
    addCommand(kFileOpenRaw, &CBrelmoView::OnFileOpenRaw);
    addCommand(kFileOpenRawNegative, &CBrelmoView::OnFileOpenRawNegative);
    addCommand(kFileOpenPgm, &CBrelmoView::OnFileOpenPgm);
    addCommand(kFileClearPgm, &CBrelmoView::OnFileClearPgm);
    addCommand(kDarkFlatStatus, &CBrelmoView::OnDarkFlatStatus);
    addCommand(kClearDarks, &CBrelmoView::OnClearDarks);
    addCommand(kClearFlats, &CBrelmoView::OnClearFlats);
    addCommand(kCaptureLightCurve, &CBrelmoView::OnCaptureLightCurve);
    addCommand(kCaptureLightCurveContinue, &CBrelmoView::OnCaptureLightCurveContinue);
    addCommand(kResetSelectedStars, &CBrelmoView::ResetSelectedStars);
    addCommand(kSetMasterPicture, [this] { SetMasterPicture(); });
    addCommand(kMakeMasterPicture, [this] { SetMasterPicture(); });
    addCommand(kPicMatch, &CBrelmoView::OnPicMatch);
    addCommand(kPeerFlip, &CBrelmoView::OnPeerFlip);
    addCommand(kPeerFlipAll, &CBrelmoView::OnPeerFlip);
    addCommand(kSaveStarlist, &CBrelmoView::OnSaveStarlist);
    addCommand(kMatchTriangle, [this] {
        TakeClickedStars();
        MATCH_selTriangle();
    });
    addCommand(kMatchQuad, [this] {
        TakeClickedStars();
        MATCH_selQuad();
    });
    RegisterAllStarsCommands();
    RegisterCommandRules();
}

void CBrelmoView::RegisterCommandRules() {
    for (const CommandRuleEntry& entry : PictureCommandRules()) {
        const int id = entry.id;
        addUpdate(id, [this, id](platform::CommandState& state) { UpdatePictureCommand(id, state); });
    }
}

void CBrelmoView::UpdatePictureCommand(int id, platform::CommandState& state) const {
    const auto rule = RuleOfCommand(id);
    if (!rule) return;
    // The state comes in enabled exactly when this window handles the command.
    switch (*rule) {
        case CommandRule::PictureLoaded: state.enabled = state.enabled && m_bPictureLoaded == 1; break;
        case CommandRule::Searched: state.enabled = state.enabled && m_nSearchState != 0; break;
        case CommandRule::Never: state.enabled = false; break;
        case CommandRule::Always: break;
    }
}

void CBrelmoView::onInitialUpdate() {
    invalidate();
    UpdateScrollSizes();

    const bool pathIniMissing = !LoadPathIni();

    m_bShowSelLabels = 1;
    m_fSeriesSaved = 0;
    m_bInfoMode = 0;
    m_nMeasureFlag = 1;
    m_nSeriesCount = 0;

    ResetPictureData();

    m_nPicture = -1;
    copyText(m_szTimeZone, sizeof m_szTimeZone, "_");

    m_nDeltaHell = 50;
    m_fMinStarDistance = 5.0f;
    m_fContrast = 1.0f;
    m_nBrightness = 0;
    m_nSubtractOffset = 0;
    m_fCatalogTolerance = 10.0 * 3.141592653 / 648000.0;
    m_nFixRing = 0;
    m_bMethodRing = 1;
    m_bMethodMaximum = m_bMethodBorderline = m_bMethodAperture = 0;
    m_nApertureRadius = 5;
    m_bStdHotPixel = m_bStdSubtract = m_bStdFlatten = m_bStdPsfFilter = 0;
    m_bStdSearchStars = m_bStdMeasure = m_bStdCentroid = m_bStdRingMax = 0;
    m_nSmoothings = 1;
    m_nBrighterSteps = m_nSmallerSteps = 0;
    m_nRangePixels = 20;
    m_nBorder = 10;
    m_bHideProblemStars = 1;
    m_nClickIndex = 100;
    m_bContinue = m_bStopSeries = 0;
    // Start values a first search can work with, for a brelmo.ini that does not set them: a field's worth of
    // stars, and the background ring of a new series settings file.
    m_nWantedStars = 50;
    m_nEnvironmentRadius = 16;

    // The calibration frames are empty at every start; the fresh object is all zero already.
    m_nDarkMin = m_nDarks = m_nFlats = 0;
    m_fFlatMean = 0;

    m_nSelStars = 0;

    const bool iniMissing = !LoadIniSettings();

    m_szPictureDate[0] = m_szCamera[0] = m_szHeaderText1[0] = m_szChart[0] = '\0';
    m_szColourPattern[0] = m_szCcdTemp[0] = m_szExposure[0] = '\0';
    m_nColourIndexMode = m_nRSettings = m_nUSettings = 0;
    CreateFirstSettings(pathIniMissing, iniMissing);
}

// The statistics belong to the picture that goes: "Ausgleich (Dunkelwert)" must not take its minimum.
void CBrelmoView::ForgetStatistics() {
    std::memset(m_anHistogram, 0, sizeof m_anHistogram);
    std::memset(m_anBackgroundGrid, 0, sizeof m_anBackgroundGrid);
    m_nHistMaxCount = m_nHistMode = m_nHistMin = m_nHistMax = 0;
    m_fHistMean = 0;
}

void CBrelmoView::ResetPictureData() {
    invalidate();
    m_bListSubfolders = 0;
    m_bPrinting = 0;
    m_szFileName[0] = '\0';
    m_fZoom = 4.0f;
    m_nWidth = m_nHeight = 0;
    m_nStars = 0;

    ForgetStatistics();

    m_fContrast = 1.0f;
    m_bAreaIsPicture = 1;
    m_bLabels = 0;
    m_nAreaMode = 0;
    for (std::int32_t& v : m_rcArea) v = 0;
    m_bStackClick = 0;
    m_dPixelScale = 0;
    m_nP1Star = m_nP2Star = 0;
    m_nFilterRuns = 1;

    m_nStackCount = 0;
    m_nStackAdded = 0;
    ResetStarTables();
    // The selected stars' labels stand where the stars were in the picture that goes, not in the next one: their
    // places go with it (a capture takes them anew from the clicked or settings positions).
    for (SelStarRecord& star : m_aSelStars) star.x = star.y = 0;

    m_bColourRedraw = 0;
    m_sizePicture = {0, 0};
    m_render.kind = 0;
    m_vDisplayMarks.clear();
    m_nBitsPerPixel = 0;
    m_nBitpix = 0;
    // A distance or an area half clicked ends with its picture: the next picture's first click is its own.
    m_nDistanceMode = m_bDistancePointA = 0;
    m_ptDistanceA = m_ptDistanceB = {0, 0};
    m_bCursorCorner1 = m_bCursorCorner2 = 0;

    // Rows that no picture has reached are still zero from the allocation.
    const std::size_t rows = static_cast<std::size_t>(m_nRowsTouched);
    std::memset(m_anStackMaster, 0, rows * sizeof m_anStackMaster[0]);
    std::memset(m_anWork, 0, rows * sizeof m_anWork[0]);
    std::memset(m_anPix, 0, rows * sizeof m_anPix[0]);
    std::memset(m_acStarMap, 0, rows * sizeof m_acStarMap[0]);
    std::memset(m_acOverlay, 0, rows * sizeof m_acOverlay[0]);

    m_bPictureLoaded = 0;
    m_nProfileMode = 0;
    m_strFileDate.clear();
    // The description of the picture goes with it: the status line shows none of it.
    for (char* text :
         {m_szPictureDate, m_szCcdTemp, m_szColourPattern, m_szExposure, m_szHeaderText1, m_szCamera, m_szTimeKind})
        text[0] = '\0';
    UpdateScrollSizes();
}

void CBrelmoView::onKeyDown(unsigned key, unsigned, unsigned) { OnKeyDown(key); }

std::string CBrelmoView::ResolvedFileName() const { return host().resolvePath(m_szFileName); }

} // namespace brelmo
