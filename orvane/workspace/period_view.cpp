/*
 * Sets up and tears down a light-curve window. The objects come from platform large blocks through
 * class-specific new and delete, and the nothrow new gives null instead of throwing. The
 * constructor reads the settings file and then registers every command handler. create then resets
 * the window's working members in SetWindowDefaults, records the main frame and its title, and
 * creates the platform window. Because SetWindowDefaults runs after ReadSettings, a setting keeps
 * its value only where SetWindowDefaults leaves that member alone or assigns it conditionally. The
 * destructor writes the settings back and then closes the survey data file.
 */
#include "orvane/workspace/period_view.h"

#include <cstdlib>
#include <cstring>

#include "orvane/app/command_ids.h"
#include "platform/app.h"
#include "platform/large_block.h"
#include "platform/text.h"

namespace orvane {

using platform::copyText;

// The throwing form turns a null block into std::bad_alloc, so a plain new-expression never yields
// null. Callers that must cope with a failed allocation use the nothrow form below.
void* CPeriodView::operator new(std::size_t size) {
    void* block = platform::AllocateLargeBlock(size);
    if (!block) throw std::bad_alloc();
    return block;
}

// Returns the platform's result unchanged. On a null block a nothrow new-expression skips the
// constructor and yields null, which the window creation then refuses.
void* CPeriodView::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return platform::AllocateLargeBlock(size);
}

// The size passed in by the language is the size of the object being deleted, which is the size
// requested from AllocateLargeBlock for it.
void CPeriodView::operator delete(void* block, std::size_t size) noexcept { platform::FreeLargeBlock(block, size); }

// Called only for a CPeriodView itself (the program makes no derived windows), so its size is the block's.
void CPeriodView::operator delete(void* block, const std::nothrow_t&) noexcept {
    platform::FreeLargeBlock(block, sizeof(CPeriodView));
}

// Settings are read before any command is registered and before create runs SetWindowDefaults on
// the same object.
CPeriodView::CPeriodView(platform::Host& host) : platform::View(host) {
    ReadSettings();
    RegisterCommands();
}

// The settings are written while the members still hold this window's values; only then is any
// open survey file released.
CPeriodView::~CPeriodView() {
    WriteSettings();
    CloseDataFile();
}

// Resetting the pointer makes a second call do nothing, such as the destructor's call after an
// earlier close.
void CPeriodView::CloseDataFile() {
    if (m_fpData) std::fclose(m_fpData);
    m_fpData = nullptr;
}

// The order matters: SetWindowDefaults clears m_pMainWnd and sets m_strMainTitle from the host, so
// the main frame must be fetched after it. Without a main frame the host's title stays in
// m_strMainTitle. The result is whatever platform::View::create returns.
bool CPeriodView::create(platform::ChildFrame& frame) {
    SetWindowDefaults();
    m_pMainWnd = frame.app().mainFrame();
    if (m_pMainWnd) m_strMainTitle = m_pMainWnd->windowText();
    return platform::View::create(frame);
}

// The defaults of a new window. Only the members listed here are written; everything else keeps the zero of
// the fresh block, so that the large per-star arrays stay untouched.
void CPeriodView::SetWindowDefaults() {
    m_bHelpMode = 0;

    // Program folder; a blank in it would break the command lines of the outside programs, so it is warned about.
    m_strProgramDir = GetProgramFolder();
    // Each pass erases the "/." of the first "/./" and then searches again from the start, so runs
    // collapse: "a/././b" becomes "a/./b" and then "a/b".
    for (std::size_t at; (at = m_strProgramDir.find("/./")) != std::string::npos;) m_strProgramDir.erase(at, 2);
    // The box only informs the user. Its answer is not used, and the defaults go on being set.
    if (m_strProgramDir.find(' ') != std::string::npos)
        host().messageBox("Im Pfad von orvane.exe darf kein Space sein.\nEs wurde ein Space gefunden.\n"
                          "Probleme treten beim Speichern von Reports auf.",
                          "Grundsätzliche Warnung");

    m_strSourceProgram.clear();
    m_pMainWnd = nullptr;
    // This is a fallback title; create replaces it with the main frame's window text when a main
    // frame exists.
    m_strMainTitle = host().mainTitle();

    m_strStarName = "STB SternName";
    m_szMiniMaxFile[0] = '\0';
    m_szReportFile[0] = '\0';
    m_strExportFile.clear();
    // SaveScreenPng treats kUnformedPngName as a picture name not formed yet, and in that case
    // offers the MiniMax report first.
    copyText(m_szPngName, sizeof m_szPngName, kUnformedPngName);
    copyText(m_szChart, sizeof m_szChart, "na");
    // This copies the chart value set on the line above, so it must stay after that line.
    copyText(m_szOwnChart, sizeof m_szOwnChart, m_szChart);
    copyText(m_szCheckStar, sizeof m_szCheckStar, "na");
    // Unlike most lines here, this line and the next two test the current value first, so a value
    // that ReadSettings stored is kept. That means a non-empty aperture, a column text of at most
    // six characters, and any extremum choice other than both off.
    if (m_szAperture[0] == '\0') copyText(m_szAperture, sizeof m_szAperture, "na.");
    if (std::strlen(m_szJDmagSpalten) > 6) copyText(m_szJDmagSpalten, sizeof m_szJDmagSpalten, "0123456");
    if (m_nExtremaMax == 0 && m_nExtremaMin == 0) m_nExtremaMin = 1; // minima are timed by default

    // Texts of the loaded data.
    m_strDataFile[0].clear();
    m_strSubtitle.clear();
    m_strHeaderNote.clear();
    m_strStatusMark = "----  ";
    m_strOCSource.clear();
    m_strMiniMaxNote1.clear();
    m_strCompStars2.clear();
    m_strGcvsLine.clear();
    m_szFilePath2[0] = '\0';
    m_szSurveyId1[0] = '\0';
    m_szSurveyId2[0] = '\0';
    m_nAsasCurve = 0;
    m_szGcvsType[0] = '\0';
    m_dGcvsMax = 0;
    m_dGcvsMin = 0;
    m_dGcvsPeriod = 1.0;
    m_dGcvsEpoch = 0;
    m_nMachoStar = 0;
    m_szMachoColour[0] = '\0';
    m_nResultFlag = 0;
    m_bRenew = 0;

    // Star columns.
    for (int star = 0; star < 10; ++star) {
        copyText(m_szStarNames[star], kStarNameSize, "Vergleichsstern");
        m_fCompMagV[star] = 0;
        m_fCompMagB[star] = 0;
        m_fCompMagR[star] = 0;
    }
    // Only index 1 of the star averages and deviations is reset; the other entries keep what the
    // block held.
    m_fStarAvg[1] = 0;
    m_fStarSigma[1] = 0;

    // Counts.
    m_nPoints = 0;
    m_nEnsembleStars = 0;
    m_nPointsRead = 0;
    m_nPointsBeforeAdd = 0;
    m_nRowsRead = 0;
    m_nDataSet = 0;
    m_nLoop = 0;
    m_nStars = 0;
    m_iStar = 1;

    // Ranges.
    m_dJDmin = 2458000.0;
    m_dJDmax = 2458000.0;
    m_fMagMin = 17.0f;
    m_fMagMax = -1.0f;
    m_fMagMinB = 17.0f;
    m_fMagMaxB = -1.0f;
    m_fMagMinR = 17.0f;
    m_fMagMaxR = -1.0f;
    m_bFixedMagRange = 0;
    for (int i = 0; i < 3; ++i) {
        m_dClickValues[i] = 0;
        m_fClickMags[i] = 0;
    }
    m_dUnfoldJDmin = 0;
    m_dUnfoldJDmax = 0;
    m_dUnfoldPeriod = 0;
    m_dOCJDFrom = 0;
    m_dOCJDTo = 1.0;

    // View modes and flags.
    m_bLightCurveView = 1;
    m_bPhaseView = 0;
    m_bBRView = 0;
    m_nBlazhkoMode = 0;
    m_bSearchPanel = 0;
    m_bColouredFold = 0;
    m_nPhaseCycles = 1;
    m_bCutOutMode = 0;
    m_nZoomLevel = 0;
    m_nPointSize = 1;
    m_bClockLabels = 1;
    m_bChannelV = 1;
    m_bChannelB = 0;
    m_bChannelR = 0;
    m_bCursorLine = 0;
    m_nCursorX = 0;
    m_nProbeState = 0;
    m_dProbeJD = 0;
    m_nProbeIndex = 0;
    m_fProbeMag = 0;
    m_bShowBV = 0;
    m_bShowVR = 0;
    m_bNoCompStrip = 0;
    m_bAskLineFilter = 0;
    m_bDataLoaded = 0;
    m_nComputeMode = 0;
    m_bDiffMagnitudes = 0;
    m_bJDMagFluxes = 0;
    m_bCheckFiles = 0;
    m_b4xBinned = 0;
    m_bDayAveraged = 0;
    m_bColoursBinned = 0;
    m_bPointsMerged = 0;
    m_nSelCamera = 0;
    m_nMeasureState = 0;
    m_nErrorRangeState = 0;
    m_nSearchRangeState = 0;
    m_nOCClickState = 0;
    m_bSwaspKillMode = 0;
    m_nAsasCurves = 0;
    m_bSrcCss = 0;
    m_bSrcSwasp = 0;
    m_bSrcKepler = 0;
    m_nSrcKws = 0;
    m_bSrcLinear = 0;

    // Elements, searches and time settings.
    m_nHJD = 0;
    m_dPeriod = 1.0;
    m_dEpoch = 0;
    m_dCatPeriod = 1.0;
    m_dCatEpoch = 0;
    m_dQuadTerm = 0;
    m_bOCFixLeft = 0;
    m_bOCFixRight = 0;
    // The default period search covers 0.1 to 50, which is (50 - 0.1) / 0.01 = 4990 steps of the
    // given width.
    m_dPeriodFrom = 0.1;
    m_dPeriodTo = 50.0;
    m_dPeriodStep = 0.01;
    m_dPeriodFromSaved = 0;
    m_dPeriodToSaved = 0;
    m_dBestPeriod = 0;
    m_dBestEpoch = 0;
    m_dSearchBest = 0;
    m_fPeriodDelta = 0.1f;
    m_fEpochDelta = 0.1f;
    m_dBlazhkoAmp = 0; // no Blazhko term in the O-C values until the user sets one
    m_dBlazhkoPeriod = 1.0;
    m_dBlazhkoPhase = 0;
    m_dBlazhkoFrom = 10.0;
    m_dBlazhkoTo = 50.0;
    m_dBlazhkoMagAmp = 0.1;
    m_nOCTimeBase = -1;
    m_dBlazhkoBest = 1.0;
    m_fErrorLimit = 1.0f;
    setSommerzeit = 2;
    m_bSommerzeit = 0;
    m_fTimeDiff = 0;
    m_fFileTimeDiff = 99.0f;
    m_nRAh = 0;
    m_fRAmin = 0;
    m_fDEdeg = 0;

    // Extremum timing.
    m_dJDMaximum = 0;
    m_dJDMinimum = 0;
    m_dJDMaximumHel = 0;
    m_dJDMinimumHel = 0;
    // Both error estimates are fractions of a day: 5 / 1440 = 0.0034722.
    m_fErrMax = 0.0034722f; // five minutes
    m_fErrMin = 0.0034722f;
    m_fMaxMag[0] = 0;
    m_fMinMag[0] = 0;
    m_nMaxFound = 0;
    m_nMinFound = 0;
    m_nMaxShown = 0;
    m_nMinShown = 0;
    m_fFindMagFrom = 10.0f;
    m_fFindMagTo = 12.0f;
    m_dDrawnValue = 0;
    m_bSmoothExtrema = 0;
    m_nSmoothHalf = 24;

    // Fourier fit.
    m_dFourierPeriod = 1.0;
    m_nFourierOrder = 3;
    m_nFourierMode = 0;
    m_dFourierRms = 0;
    m_dFourierShift = 0;
    m_bFitRunning = 0;
    m_bDerivativeMaximaDeferred = 0;
    m_bDerivativeMaximaPending = 0;

    // O-C data.
    m_nOCCount = 0;
    m_nOCUsed = 0;
    m_fOCCycles = 1.0f;
    m_fOCOffset = 0;

    // Photometry options.
    const float transformation[7] = {0, 0, 0, 1, 1, 0, 0};
    for (int i = 0; i < 7; ++i) m_fTrans[i] = transformation[i];
    m_bTransValid = 0;
    m_bUseTbvTvr = 0;
    m_bCompValid = 0;
    // The range-for reaches every element of m_fMagError, however many it has.
    for (float& error : m_fMagError) error = 0.1f;
    m_fElimLow = 0.01f;
    m_bElimErrors = 0;
    m_nOutlierSigma = 0;
    m_fMagShift = 0;
    m_fMagScale = 1.0f;
    m_fPierFlipShift = 0;
    m_bDetailsAllowed = 0;
    m_fSwaspMaxErr = 1.0f;

    // The points: all of them read as switched off until data arrive.
    for (int point = 0; point < kMaxPoints; ++point) {
        m_dJD[point] = 1.0;
        m_fMag[point] = 0;
        m_fMagB[point] = 0;
        m_fMagR[point] = 0;
        m_nPointDataSet[point] = 0;
        m_dStarFlux[0][point] = 0;
    }
    // Only the first date entry is cleared.
    m_date[0].year = 0;
    m_date[0].month = 0;
    m_date[0].day = 0;
    // The O-C times and search residuals are cleared over 5000 entries, the Fourier coefficient
    // arrays below over indices 0 to 20 (21 entries each), and the star flags over 30 entries.
    for (int i = 0; i < 5000; ++i) {
        m_dOCJD[i] = 0;
        m_dSearchResidual[i] = 0;
    }
    for (int i = 0; i <= 20; ++i) {
        m_dFourierA[i] = 0;
        m_dFourierB[i] = 0;
    }
    for (int star = 0; star < 30; ++star) {
        m_nStarFlagA[star] = 0;
        m_nStarFlagB[star] = 0;
    }

    m_strSettingsNote.clear();
    m_strReportComment.clear();
    m_strMethodNote.clear();
    m_nMuniwinComps = 0;
}

// The last size is a hundredth of the first in each direction (1900 / 100 = 19, 900 / 100 = 9),
// and the first two sizes are equal.
void CPeriodView::onInitialUpdate() { setScrollSizes(platform::MapMode::Text, {1900, 900}, {1900, 900}, {19, 9}); }

// Binds each command id to a member handler that takes no arguments. Several ids share one
// handler, and some ids call a worker directly rather than an On handler.
void CPeriodView::RegisterCommands() {
    addCommand(kStartSnapvoy, &CPeriodView::OnStartSnapvoy);
    addCommand(platform::ID_FILE_SAVE, &CPeriodView::OnFileSave);
    addCommand(platform::ID_FILE_PRINT, &CPeriodView::OnFilePrint);
    addCommand(platform::ID_FILE_PRINT_PREVIEW, &CPeriodView::OnFilePrintPreview);
    addCommand(kCopyFileName, &CPeriodView::OnFileNameToClipboard);

    // The O-C view.
    addCommand(kViewOcDiagram, &CPeriodView::OnViewBRDiagram);
    addCommand(kOcSettings, &CPeriodView::OnOcSettings);
    addCommand(kOcBestEpoch, &CPeriodView::OnFindBestEpoch);
    addCommand(kOcPeriodSearch, &CPeriodView::OnOcPeriodSearch);
    addCommand(kEpochMinusStep, &CPeriodView::OnEpochMinus);
    addCommand(kEpochPlusStep, &CPeriodView::OnEpochPlus);
    addCommand(kPeriodMinusStep, &CPeriodView::OnPeriodMinus);
    addCommand(kPeriodPlusStep, &CPeriodView::OnPeriodPlus);
    addCommand(kPeriodMinusTenthStep, &CPeriodView::OnPeriodMinusTenth);
    addCommand(kPeriodPlusTenthStep, &CPeriodView::OnPeriodPlusTenth);
    addCommand(kQuadraticTermUp, &CPeriodView::OnQuadTermUp);
    addCommand(kQuadraticTermDown, &CPeriodView::OnQuadTermDown);
    addCommand(kOcSearchBlazhkoPeriod, &CPeriodView::OnBlazhkoPeriodSearch);
    addCommand(kOcSearchBlazhkoPeriodButton, &CPeriodView::OnOcBlazhkoSearch);
    addCommand(kBlazhkoPeriodMinusQuarterPercent, &CPeriodView::OnBlazhkoPeriodDown400);
    addCommand(kBlazhkoPeriodPlusQuarterPercent, &CPeriodView::OnBlazhkoPeriodUp400);
    addCommand(kBlazhkoPeriodMinusPercent, &CPeriodView::OnBlazhkoPeriodDown100);
    addCommand(kBlazhkoPeriodPlusPercent, &CPeriodView::OnBlazhkoPeriodUp100);
    addCommand(kSearchBlazhkoPhase, &CPeriodView::OnBlazhkoPhaseScan);
    addCommand(kBlazhkoPhaseMinusSmall, &CPeriodView::OnBlazhkoPhaseDownFine);
    addCommand(kBlazhkoPhasePlusSmall, &CPeriodView::OnBlazhkoPhaseUpFine);
    addCommand(kBlazhkoPhaseMinus, &CPeriodView::OnBlazhkoPhaseDownCoarse);
    addCommand(kBlazhkoPhasePlus, &CPeriodView::OnBlazhkoPhaseUpCoarse);
    addCommand(kOcBinning, &CPeriodView::OnOcBinning);
    addCommand(kBlazhkoPeriodSearchJD, &CPeriodView::OnBlazhkoSearchJD);
    addCommand(kBlazhkoPeriodSearchMag, &CPeriodView::OnBlazhkoSearchMag);
    addCommand(kOcReadJDFirst, &CPeriodView::OnReadOCData);
    addCommand(kOcReadColumn, &CPeriodView::OnOcReadFiles);
    addCommand(kOcReadTom, &CPeriodView::OnTomRead);
    addCommand(kOcReadGeos, &CPeriodView::OnGeosRead);
    addCommand(kOcReadLcdb, &CPeriodView::OnLcdbRead);
    addCommand(kOcSaveLcdb, &CPeriodView::OnLcdbSave);
    addCommand(kAllJDToJDhel, &CPeriodView::OnAllJDToJDhel);
    addCommand(kAllDataJDgeoToJDhel, &CPeriodView::OnAllDataJDgeoToJDhel);
    // The menu's calculation goes to OnMagCalculationCommand, not OnMagCalculation, so the means
    // of merged points are kept.
    addCommand(kMagCalculation, &CPeriodView::OnMagCalculationCommand);
    addCommand(kOpenResult, &CPeriodView::OnOpenResult);
    addCommand(kOpenResultAdd, &CPeriodView::OnOpenResultAdd);
    addCommand(kRenew, &CPeriodView::OnRenew);
    addCommand(kOpenResultFile, &CPeriodView::OnOpenResultFile);
    addCommand(kOpenAsas2023, &CPeriodView::OnOpenAsas2023);
    addCommand(kAsasToolbar, &CPeriodView::OnAsasToolbar);
    addCommand(kAsasGotoCurve, &CPeriodView::OnAsasGotoCurve);
    addCommand(kAsasBreak, &CPeriodView::OnAsasBreak);
    addCommand(kOpenCss, &CPeriodView::OnOpenCssFile);
    addCommand(kOpenSwasp, &CPeriodView::OnOpenSwaspFile);
    addCommand(kOpenKepler, &CPeriodView::OnOpenKeplerFile);
    addCommand(kKeplerWget, &CPeriodView::OnKeplerWgetList);
    addCommand(kOpenLinear, &CPeriodView::OnOpenLinearFile);
    addCommand(kOpenNsvs, &CPeriodView::OnOpenNsvsFile);
    addCommand(kOpenKwsV, &CPeriodView::OnOpenKwsV);
    addCommand(kOpenKwsIc, &CPeriodView::OnOpenKwsIc);
    addCommand(kOpenOgle, &CPeriodView::OnOpenOgleFile);
    addCommand(kOpenTarot, &CPeriodView::OnOpenTarotFile);
    addCommand(kOpenMacho, &CPeriodView::OnOpenMacho);
    addCommand(kMachoNextStar, &CPeriodView::OnMachoNextStar);
    addCommand(kMachoNextVar, &CPeriodView::OnMachoNextVar);
    addCommand(kSaveMachoVar, &CPeriodView::OnSaveMachoVar);
    addCommand(kSearchGcvsVsx, &CPeriodView::OnSearchGcvsVsx);
    addCommand(kAsasSearchGcvs, &CPeriodView::OnAsasSearchGcvs);
    addCommand(kOpenVsx, &CPeriodView::OnOpenVsx);
    addCommand(kCopySurveyCoordinates, &CPeriodView::OnCopySurveyCoordinates);
    addCommand(kOpenAavsoFile, &CPeriodView::OnOpenAavsoFile);
    addCommand(kOpenAavsoExtended, &CPeriodView::OnOpenAavsoExtended);
    // This id runs the reader itself, with no On handler in between.
    addCommand(kOpenAavsoDownload, &CPeriodView::ReadAavsoDownloadFile);
    addCommand(kOpenMuniwin, &CPeriodView::OnOpenMuniwin);
    // The standard open command reuses the Muniwin handler.
    addCommand(platform::ID_FILE_OPEN, &CPeriodView::OnOpenMuniwin);
    addCommand(kOpenPhoranso, &CPeriodView::OnOpenPhoranso);
    addCommand(kOpenAstap, &CPeriodView::OnOpenAstap);
    addCommand(kOpenJDMag, &CPeriodView::OnOpenJDMag);
    addCommand(kOpenJDMagLightCurve, &CPeriodView::OnOpenJDMagLightCurve);
    // All three ids run the same handler.
    for (int id : {kViewLightCurve, kFoldViewLightCurve, kOcViewLightCurve})
        addCommand(id, &CPeriodView::OnViewLightCurve);
    addCommand(kViewFold, &CPeriodView::OnViewFold);
    addCommand(kViewPartFold, &CPeriodView::OnViewPartFold);
    addCommand(kFoldToLightCurve, &CPeriodView::OnFoldToLightCurve);
    addCommand(kNextStar, &CPeriodView::OnNextStar);
    addCommand(kJulianDate, &CPeriodView::OnJulianDate);
    addCommand(kImageCutOut, &CPeriodView::OnImageCutOut);

    // Data cleaning and editing.
    addCommand(kDataCleaning, &CPeriodView::OnDataCleaning);
    addCommand(kKillOutlier, &CPeriodView::OnKillOutlier);
    addCommand(kMaximaOnly, &CPeriodView::OnMaximaOnly);
    addCommand(kAverageTwoValues, &CPeriodView::OnAverageTwoValues);
    addCommand(kAverageTwoButton, &CPeriodView::OnToolbarAverageTwoValues);
    addCommand(kAverageDay, &CPeriodView::OnAverageDay);
    addCommand(kBinningColours, &CPeriodView::OnBinningRVB);
    addCommand(kMagCorrection, &CPeriodView::OnMagCorrection);
    // Both settings ids open the same dialog handler.
    addCommand(kLightCurveSettings, &CPeriodView::OnSettingsLichtkurve);
    addCommand(kFoldLightCurveSettings, &CPeriodView::OnSettingsLichtkurve);

    // Folding and period search.
    addCommand(kFoldSettings, &CPeriodView::OnFoldSettings);
    addCommand(kPeriodSearch, &CPeriodView::OnPeriodSearch);
    // Continuing from the fold runs the same period search as kPeriodSearch.
    addCommand(kViewFoldContinue, &CPeriodView::OnPeriodSearch);
    addCommand(kPeriodDiv2, &CPeriodView::OnPeriodDiv2);
    addCommand(kPeriodDiv3, &CPeriodView::OnPeriodDiv3);
    addCommand(kToolbarPeriodDiv2, &CPeriodView::OnToolbarPeriodDiv2);
    addCommand(kToolbarPeriodDiv3, &CPeriodView::OnToolbarPeriodDiv3);
    addCommand(kPeriodTimes2, &CPeriodView::OnPeriodTimes2);
    addCommand(kPeriodTimes3, &CPeriodView::OnPeriodTimes3);
    addCommand(kMirror, &CPeriodView::OnMirror);

    // Fourier series.
    addCommand(kFourierApproximation, &CPeriodView::OnFourierApproximation);
    addCommand(kFourierContinue, &CPeriodView::OnFourierContinue);
    addCommand(kFourierTimeErrorReduce, &CPeriodView::OnFourierTimeErrorReduce);
    addCommand(kFourierMagFit, &CPeriodView::OnFourierMagFit);
    addCommand(kFourierOrderPlus2, &CPeriodView::OnFourierOrderPlus2);
    addCommand(kMagMinus, &CPeriodView::OnMagMinus);
    addCommand(kMagPlus, &CPeriodView::OnMagPlus);
    addCommand(kFourierOrderUp, &CPeriodView::OnFourierOrderUp);
    addCommand(kFourierOrderDown, &CPeriodView::OnFourierOrderDown);
    addCommand(kFourierShow, &CPeriodView::OnFourierShow);
    addCommand(kFourierHide, &CPeriodView::OnFourierHide);
    addCommand(kFourierPeriodTwiceSpan, &CPeriodView::OnFourierPeriodTwiceSpan);
    addCommand(kFourierPeriodSpan, &CPeriodView::OnFourierPeriodSpan);

    // Extremum timing and the MiniMax report.
    addCommand(kSearchMaximum, &CPeriodView::OnSearchMaximum);
    addCommand(kSearchMinimum, &CPeriodView::OnSearchMinimum);
    addCommand(kToolbarSearchMaximum, &CPeriodView::OnToolbarSearchMaximum);
    addCommand(kToolbarSearchMinimum, &CPeriodView::OnToolbarSearchMinimum);
    addCommand(kEstimateExtremumError, &CPeriodView::OnEstimateExtremumError);
    addCommand(kFindMaxima, &CPeriodView::OnFindMaxima);
    addCommand(kFindMinima, &CPeriodView::OnFindMinima);
    addCommand(kFindSecondaryMinima, &CPeriodView::OnFindSecondaryMinima);
    addCommand(kShowNextExtremum, &CPeriodView::OnShowNextExtremum);
    addCommand(kBavMiniMax, &CPeriodView::OnBavMiniMax);

    // Colour transformation and reports.
    addCommand(kColourTransformation, &CPeriodView::OnColourTransformation);
    addCommand(kTransformationOpen, &CPeriodView::OnTransformationOpen);
    addCommand(kTransformationSave, &CPeriodView::OnTransformationSave);
    addCommand(kBavReport, &CPeriodView::OnBavReport);
    addCommand(kBavReportAdd, &CPeriodView::OnBavReportAdd);
    // The JD-magnitude export id runs OnEtdReport.
    addCommand(kExportJDMag, &CPeriodView::OnEtdReport);
    addCommand(kHadsReport, &CPeriodView::OnHadsReport);
    addCommand(kLiku2Report, &CPeriodView::OnLiKu2Report);
    addCommand(kBavAavsoLightCurve, &CPeriodView::OnBavAavsoLightCurve);
    addCommand(kBavAavsoReportAverage, &CPeriodView::OnBavAavsoReportAverage);
    // SaveViewAsBmp paints the view off the screen into a BMP file, while the two PNG commands go
    // through the screen grabber.
    addCommand(kSaveAsBmp, &CPeriodView::SaveViewAsBmp);
    addCommand(kScreenToPng, &CPeriodView::OnScreenToPng);
    addCommand(kFullScreenToPng, &CPeriodView::OnFullScreenToPng);
}

} // namespace orvane
