#pragma once

// The light-curve model of one window: everything the window knows about its data, as fixed arrays sized for the
// largest case the program accepts. Readers fill it, the analysis transforms it in place and the window draws
// it. The window allocates it zero-filled in one block, so members nobody sets start at zero and the large
// per-star arrays cost nothing until data are read into them. No host, no drawing here.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace orvane {

// Limits of one light-curve window.
constexpr int kMaxPoints = 50000;    // points, indices 0 .. 49,999
constexpr int kMaxStars = 200;       // star columns: 0 the variable, 1 .. 199 comparison stars
constexpr int kStarNameSize = 250;   // characters of one star name
constexpr int kMaxDataFiles = 50;    // data files of one window
constexpr int kFourierTerms = 30;    // coefficients per series
constexpr int kMaxOCEntries = 50000; // O-C entries
constexpr int kMaxResiduals = 50000; // residuals of one search
constexpr int kFoundSlots = 1000;    // slots of a finder list; entries 1 .. 998 are filled
constexpr int kPathSize = 4096;      // characters of a whole path, the end mark included
// The BAV picture name before a MiniMax report has formed one: too short to be taken as formed.
constexpr const char* kUnformedPngName = "STB_SN_JD_KZ.png";
constexpr int kZoomLevels = 20; // entries of the zoom history

// What a reader or the magnitude calculation stores for a magnitude that is not there.
constexpr float kNoMagnitude = 33.333f;

// A magnitude is usable when it is a finite number below 33.3: 33.3 and above stand for a missing value.
inline bool IsUsableMagnitude(float magnitude) { return std::isfinite(magnitude) && magnitude < 33.3f; }

// Calendar date and clock time of one measurement as read.
struct DateTimeRecord {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

// The members keep the names the rest of the program knows them by; the window derives from the struct. Never
// value-initialise it (that would touch every page): allocate it zero-filled, as the window and the tests do.
struct LightCurveModel {
    // Per-point arrays.
    double m_dJD[kMaxPoints];            // JD or HJD (see m_nHJD); negative = switched off
    float m_fMag[kMaxPoints];            // variable, channel V (the only channel of one-colour data)
    float m_fMagB[kMaxPoints];           // channel B; comparison star 1 in one-colour data
    float m_fMagR[kMaxPoints];           // channel R; comparison star 2 in one-colour data
    int m_nPointDataSet[kMaxPoints];     // data file the point came from
    DateTimeRecord m_date[kMaxPoints];   // date and clock time as read
    int m_nCamera[kMaxPoints];           // camera of a SuperWASP point
    float m_fMagErr[kMaxPoints];         // magnitude error (survey readers)
    float m_fFourierMag[kMaxPoints];     // input series of the Fourier fit
    float m_fPairScatter[3][kMaxPoints]; // scatter of the values an averaged point was made of (V, B, R)
    int m_nPointPictures[kMaxPoints];    // pictures an averaged point stands for; 0 (as read) counts as one

    // Per-star arrays, index = star column (0 the variable).
    char m_szStarNames[kMaxStars][kStarNameSize];
    float m_fStarMag[kMaxStars][kMaxPoints];
    float m_fStarMagB[kMaxStars][kMaxPoints];
    float m_fStarMagR[kMaxStars][kMaxPoints];
    double m_dStarFlux[kMaxStars][kMaxPoints];
    double m_dStarFluxB[kMaxStars][kMaxPoints];
    double m_dStarFluxR[kMaxStars][kMaxPoints];
    double m_dStarFluxSum[kMaxStars];
    float m_fCompMagV[kMaxStars];
    float m_fCompMagB[kMaxStars];
    float m_fCompMagR[kMaxStars];
    float m_fStarAvg[kMaxStars];
    float m_fStarAvgB[kMaxStars];
    float m_fStarAvgR[kMaxStars];
    float m_fStarSigma[kMaxStars];
    float m_fStarSigmaB[kMaxStars];
    float m_fStarSigmaR[kMaxStars];
    int m_nStarFlagA[kMaxStars]; // x pixel position of the star in its picture
    int m_nStarFlagB[kMaxStars]; // y pixel position

    // Magnitude calculation of three-colour data.
    float m_fInstMagG[kMaxStars][kMaxPoints]; // instrumental magnitudes per star and point
    float m_fInstMagB[kMaxStars][kMaxPoints];
    float m_fInstMagR[kMaxStars][kMaxPoints];
    float m_fCompMagCorrV[kMaxStars]; // catalogue magnitudes after the colour correction of a point
    float m_fCompMagCorrB[kMaxStars];
    float m_fCompMagCorrR[kMaxStars];
    float m_fInstMeanG[kMaxStars]; // instrumental magnitude of the mean flux per comparison star
    float m_fInstMeanB[kMaxStars];
    float m_fInstMeanR[kMaxStars];

    // Counts and current indices.
    int m_nPoints;
    int m_nPointsRead;
    int m_nPointsBeforeAdd;
    int m_nRowsRead;
    int m_nDataSet;
    int m_nLoop;
    int m_nStars;
    // Comparison stars from this star column on are out of the ensemble (a star file with fewer comparison
    // magnitudes than the loaded curve has stars); 0: every column is in. Their columns, fluxes and catalogue
    // values stay as they are.
    int m_nEnsembleStars;
    int m_iStar;
    int m_iJDmin;
    int m_iJDmax;

    // Value ranges and plot geometry.
    double m_dJDmin;
    double m_dJDmax;
    float m_fMagMin;
    float m_fMagMax;
    float m_fMagMinB;
    float m_fMagMaxB;
    float m_fMagMinR;
    float m_fMagMaxR;
    float m_fPlotMagTop;
    float m_fPlotMagBottom;
    int m_bFixedMagRange;
    int m_nPlotLeft;
    int m_nPlotTop;
    double m_dSelJDFrom;
    double m_dSelJDTo;
    double m_dClickValues[3];
    float m_fClickMags[3];
    double m_dUnfoldJDmin;
    double m_dUnfoldJDmax;
    double m_dUnfoldPeriod; // the period the converted fold was folded on
    double m_dOCJDFrom;
    double m_dOCJDTo;
    // The clicks' own states: the second click of a search range on the O-C panel awaited (1; 0 and -1 idle)
    // and its first value, and the x of the first click of an error range.
    int m_nOCRangeState;
    double m_dOCRangeFrom;
    int m_nErrorRangeX;

    // View modes and flags.
    int m_bLightCurveView;
    int m_bPhaseView;
    int m_bBRView;
    int m_nBlazhkoMode;
    int m_bSearchPanel;
    int m_bColouredFold;
    int m_nPhaseCycles;
    int m_bMirror;
    int m_bCutOutMode;
    int m_nZoomLevel;
    int m_nPointSize;
    int m_bClockLabels;
    int m_bChannelV;
    int m_bChannelB;
    int m_bChannelR;
    int m_bCursorLine;
    int m_nCursorX;
    int m_nProbeState;
    double m_dProbeJD;
    int m_nProbeIndex;
    float m_fProbeMag;
    int m_bShowBV;
    int m_bShowVR;
    int m_bThreeColours;
    int m_bNoCompStrip;
    int m_bHelpMode;
    int m_nInfoMode;
    int m_bStopSearch;
    int m_bAskLineFilter;
    int m_bAllFurtherHJD;  // every further JD-magnitude file of the selection is heliocentric
    int m_nJDmagColumns;   // fields of the JD-magnitude layout whose columns were chosen last
    int m_bJDmagIgnoreBad; // JD-magnitude files: no messages about unsuitable lines
    int m_bJDmagOnlyShow;  // JD-magnitude files: show the magnitudes as read, no calculation
    int m_bDataLoaded;
    int m_nComputeMode;
    // 1: the variable's magnitudes are differences to comparison star 1 as read (MUNIWIN V-C files), which a star
    // file with valid comparison values turns into magnitudes. Every reader that sets m_nComputeMode sets it.
    int m_bDiffMagnitudes;
    // 1: the fluxes of a curve whose magnitudes the calculation forms (m_nComputeMode 0) were formed from the
    // magnitudes of JD-magnitude files; 0: they are net counts of result files. The scales differ by orders of
    // magnitude, so one curve holds only one of them.
    int m_bJDMagFluxes;
    int m_bCheckFiles;
    int m_b4xBinned;
    int m_bDayAveraged;
    int m_bColoursBinned; // V holds (R + 2V + B)/4 of the channels: every calculation combines them again
    int m_bPointsMerged;  // the points are means of several (pairs, nights): no calculation can give them again
    int m_nSelCamera;     // SuperWASP camera whose points were switched off last

    // Interaction states that a key arms and the next mouse clicks complete; all 0 when the window opens.
    int m_nMeasureState;     // Shift+D: 1 the next left click starts a time-distance measurement
    int m_nErrorRangeState;  // S: 1 the next two left clicks set the error of the extremum time
    int m_nSearchRangeState; // A with the search panel shown: 1 the next two releases on it choose a range
    int m_nOCClickState;     // A in the O-C view: 1 the next two left clicks choose the O-C time window
    int m_bSwaspKillMode;    // D: 1 the next right click on a SuperWASP point offers to switch off its camera

    // Data-source flags of the survey readers.
    int m_nAsasCurves;
    int m_bSrcCss;
    int m_bSrcNsvs;
    int m_bSrcSwasp;
    int m_bSrcKepler;
    int m_bSrcOgle;
    int m_nSrcKws;
    int m_bSrcTarot;
    int m_bSrcLinear;
    int m_nSrcMacho;

    // Texts of the loaded data.
    std::string m_strDataFile[kMaxDataFiles];
    std::string m_strSourceProgram;
    std::string m_strStarName;
    std::string m_strStarNamePart1; // constellation of the star name
    std::string m_strStarNamePart2; // designation of the star name
    std::string m_strSubtitle;
    std::string m_strHeaderNote;
    std::string m_strMainTitle;
    std::string m_strStatusMark;
    std::string m_strMethodNote;
    std::string m_strReportComment;
    std::string m_strSettingsNote;
    std::string m_strOCSource;
    std::string m_strMiniMaxNote1;
    std::string m_strCompStars2; // comparison stars 5 and up, composed with the remark texts
    double m_dDrawnValue;        // epoch of the middle cycle at the last paint of the phase view
    std::string m_strGcvsLine;
    char m_szMiniMaxFile[kPathSize];
    char m_szPngName[kPathSize];
    char m_szReportFile[kPathSize]; // whole path of the last report file (colour transformation, BAV report)
    std::string m_strExportFile;    // whole path of the last AAVSO export
    char m_szFilePath2[400];
    char m_szSurveyId1[40];
    char m_szSurveyId2[40];
    float m_fSurveyRA;
    float m_fSurveyDE;
    int m_nAsasCurve;
    std::FILE* m_fpData;
    int m_nMachoStar;          // number of the MACHO star to read next
    char m_szMachoColour[100]; // mean instrumental colour of the current MACHO star
    char m_szGcvsType[20];
    double m_dGcvsMax;
    double m_dGcvsMin;
    double m_dGcvsPeriod;
    double m_dGcvsEpoch; // epoch of the look-up by name
    int m_nLcdbNumber;
    int m_nResultFlag;

    // The file being read, and the texts of a result file's header.
    char m_szFilePath[400];
    char m_szResultCamera[100];
    // Clock times of each data file read: 0 not known (the camera token of the last result file decides),
    // 1 local time (its camera token ends in "_LT"), 2 universal time.
    int m_nClockTimeKind[kMaxDataFiles];
    char m_szResultTelescope[100];
    int m_bRenew; // 1 while the current file is read again

    // Settings of observer, instrument and folders (settings file).
    char m_szObserverName[100];
    char m_szObserverName2[100];
    char m_szBavCode[10];
    char m_szBavCode2[10];
    char m_szLocation[100];
    char m_szTelescope[100];
    char m_szFocalLength[100];
    char m_szCamera[100];
    char m_szFilter[100];
    char m_szChipSize[100];
    char m_szPixelPitch[100];
    char m_szExposure[100];
    char m_szISO[20];
    char m_szChipTemp[100];
    char m_szBinning[100];
    char m_szAperture[100];
    char m_szJDmagSpalten[10];
    char m_szChart[100];
    // The chart, camera and telescope of the observer's own: those of the settings file and those changed in the
    // settings dialog. A file that names its own (a result file, a survey or ASTAP file) replaces the ones
    // shown; a fresh curve of a file that names none shows these again.
    char m_szOwnChart[100];
    char m_szOwnCamera[100];
    char m_szOwnTelescope[100];
    // The same for the instrument details that a file may name too.
    char m_szOwnFocalLength[100];
    char m_szOwnFilter[100];
    char m_szOwnChipSize[100];
    char m_szOwnPixelPitch[100];
    char m_szOwnExposure[100];
    char m_szOwnChipTemp[100];
    char m_szOwnBinning[100];
    char m_szCheckStar[52];
    std::string m_strDefaultDir;
    std::string m_strStarFileDir;
    std::string m_strOCDir;
    std::string m_strGeosDir;
    std::string m_strProgramDir;
    std::string m_strBavTeams; // team codes of the BAV observer list, separated by commas
    int m_nExtremaMax;
    int m_nExtremaMin;
    // While a finder's list holds the kinds above, the kinds of the settings are kept here (m_bFinderKinds 1).
    int m_nSettingsExtremaMax;
    int m_nSettingsExtremaMin;
    int m_bFinderKinds;
    char m_szExtremaMax[100]; // texts of the settings file behind the numbers
    char m_szExtremaMin[100];
    char m_szInfoMode[10];

    // Elements, searches and time settings.
    int m_nHJD;
    double m_dPeriod;
    double m_dEpoch;
    double m_dPeriodCopy;
    double m_dCatPeriod;
    double m_dCatEpoch;
    std::string m_strCatStar;   // the star the catalogue elements were taken for; empty: not known
    std::string m_strTextsStar; // the star the BAV name, type, MiniMax comment and GCVS texts belong to
    double m_dQuadTerm;
    int m_bOCFixLeft;
    int m_bOCFixRight;
    double m_dPeriodFrom;
    double m_dPeriodTo;
    double m_dPeriodStep;
    double m_dPeriodFromSaved; // search range before the last choice on the search panel
    double m_dPeriodToSaved;
    double m_dBestPeriod;
    double m_dBestEpoch;
    double m_dSearchBest;
    double m_dSearchResidual[kMaxResiduals];
    float m_fPeriodDelta;
    float m_fEpochDelta;
    double m_dBlazhkoAmp;
    double m_dBlazhkoPeriod;
    double m_dBlazhkoPhase;
    double m_dBlazhkoFrom;
    double m_dBlazhkoTo;
    double m_dBlazhkoBest;
    double m_dBlazhkoMagAmp; // magnitude amplitude of the light-curve Blazhko searches
    float m_fErrorLimit;
    int setSommerzeit;
    int m_bSommerzeit;
    float m_fTimeDiff;
    float m_fFileTimeDiff;
    int m_nRAh;
    float m_fRAmin;
    float m_fDEdeg;

    // Extremum timing results.
    double m_dJDMaximum;
    double m_dJDMinimum;
    double m_dJDMaximumHel;
    double m_dJDMinimumHel;
    float m_fErrMax;
    float m_fErrMin;
    float m_fMaxMag[3];
    float m_fMinMag[3];
    int m_nMaxFound; // last filled entry of the finder lists
    int m_nMinFound;
    int m_nMaxShown; // entry shown
    int m_nMinShown;
    double m_dFoundMaxJD[kFoundSlots];
    double m_dFoundMinJD[kFoundSlots];
    float m_fFoundMaxMag[kFoundSlots];
    float m_fFoundMinMag[kFoundSlots];
    float m_fFindMagFrom; // magnitude window of the finders
    float m_fFindMagTo;
    int m_bSmoothExtrema;
    int m_nSmoothHalf;

    // Fourier fit.
    double m_dFourierA[kFourierTerms];
    double m_dFourierB[kFourierTerms];
    double m_dFourierPeriod;
    int m_nFourierOrder;
    int m_nFourierMode;
    double m_dFourierRms;
    double m_dFourierShift;
    double m_dFourierOrigin;    // time of angle 0 of the coefficients, kept from their fit; 0 before any fit
    double m_dFourierFitPeriod; // base period the coefficients were fitted with; 0 before any fit
    float m_fMaxDeriv1;
    float m_fMaxDeriv2;
    int m_bFitRunning;
    int m_bDerivativeMaximaDeferred; // see DeferDerivativeMaxima
    int m_bDerivativeMaximaPending;
    double m_dFourierGradA[kFourierTerms]; // descent direction of the least-squares fit
    double m_dFourierGradB[kFourierTerms];

    // O-C data.
    int m_nOCCount;
    int m_nOCUsed;
    double m_dOCJD[kMaxOCEntries];
    // 1: the entry's time was negated by the O-C window, which Esc takes back; an entry deleted by the user is
    // negated too but keeps 0 here, so that it stays deleted. Every writer of an entry's time sets it to 0.
    unsigned char m_bOCOutsideWindow[kMaxOCEntries];
    char m_szOCType[kMaxOCEntries][5];
    char m_szOCType2[kMaxOCEntries][10]; // observer of each entry
    int m_nOCPlot[6][kMaxOCEntries];
    float m_fOCCycles;
    float m_fOCOffset;
    double m_dOCScatter;              // mean jump of the O-C values of the last computation
    double m_dOCJDGeo[kMaxOCEntries]; // geocentric times as read, before their conversion
    int m_nOCTimeBase;                // -1 undetermined, 0 gjd, 1 hjd, 10 BAV MiniMax file
    int m_bOCAppend;                  // 1: the TOM reader adds to the list
    std::string m_strLcdbFile;        // the minima database file read last
    std::string m_strLcdbStar;        // the star that database file was read for
    std::string m_strTimingStar;      // the star of the curve on which the extremum was timed

    // Photometry options of the magnitude calculation.
    float m_fTrans[7]; // Tr, Tg, Tb, Tbv, Tvr, Cbvo, Cvro
    int m_bTransValid; // the coefficients were fitted from the comparison stars
    int m_bUseTbvTvr;
    int m_bCompValid;
    float m_fMagError[3];
    float m_fElimLow;
    int m_bElimErrors;
    int m_nOutlierSigma;
    float m_fMagShift;      // magnitude shift applied from the settings (catalogue magnitude of star 1)
    float m_fMagScale;      // amplitude scale of the pier-flip correction
    float m_fPierFlipShift; // magnitude step of the pier-flip correction
    int m_bDetailsAllowed;  // settings check "DETAILs allowed"
    float m_fSwaspMaxErr;   // SuperWASP points with a larger magnitude error are switched off
    int m_nMuniwinComps;

    // Mean colour indices of the loaded points, recomputed by the drawing.
    float m_fMeanBV;
    float m_fMeanVR;

    // Zoom history: the bounds each cut-out replaced; entries 1 to 19 are used.
    double m_dZoomJDmin[kZoomLevels];
    double m_dZoomJDmax[kZoomLevels];
    float m_fZoomMagMin[kZoomLevels];
    float m_fZoomMagMax[kZoomLevels];

    // Forgets the cut-outs of the curve before, so that zooming back never shows its time range, and its pier-flip
    // boundary, and a cut-out half chosen with its line; a reader that starts a fresh curve calls it.
    void ClearZoomHistory();
    // Empties both finder lists, puts the settings' kinds of extremum back in place of the lists' and forgets the
    // picture names the MiniMax report formed of the timing, so that a picture of the next curve is not named
    // after this one; a reader that starts a fresh curve calls it.
    void ClearFoundExtrema() {
        m_nMinFound = m_nMaxFound = m_nMinShown = m_nMaxShown = 0;
        if (m_bFinderKinds) {
            m_nExtremaMax = m_nSettingsExtremaMax;
            m_nExtremaMin = m_nSettingsExtremaMin;
            m_bFinderKinds = 0;
        }
        std::snprintf(m_szPngName, sizeof m_szPngName, "%s", kUnformedPngName);
        m_szMiniMaxFile[0] = '\0';
    }
    // Forgets the times and magnitudes of the last timed maximum and minimum: they belong to the curve they were
    // timed on, and the reports would give them for the next one. A reader that starts a fresh curve calls it.
    void ClearTimings() {
        m_dJDMaximum = m_dJDMinimum = m_dJDMaximumHel = m_dJDMinimumHel = 0;
        for (int channel = 0; channel < 3; ++channel) m_fMaxMag[channel] = m_fMinMag[channel] = 0;
    }
    // Forgets what the window keeps of one curve beside its points: the method note, the note of a converted fold,
    // a time distance, error range, search range or O-C window waiting for its next click, the SuperWASP kill
    // mode (while it is on, the right button switches no point off) and the result panels of a period search and
    // of a Blazhko search on its magnitudes. A reader that starts a fresh curve calls it.
    void ClearCurveNotes() {
        m_bSearchPanel = 0;
        if (m_nBlazhkoMode == 10) m_nBlazhkoMode = 0;
        m_strMethodNote.clear();
        m_dUnfoldJDmin = m_dUnfoldJDmax = m_dUnfoldPeriod = 0;
        m_nMeasureState = 0;
        m_nErrorRangeState = 0;
        m_nSearchRangeState = 0;
        m_nOCClickState = 0;
        m_bSwaspKillMode = 0;
    }
    // Shows the observer's own chart, camera, telescope and instrument details in place of those a file of the
    // curve before named.
    void ShowOwnInstrumentTexts() {
        const auto show = [](char* shown, std::size_t size, const char* own, std::size_t ownSize) {
            std::snprintf(shown, size, "%.*s", static_cast<int>(strnlen(own, ownSize)), own);
        };
        show(m_szChart, sizeof m_szChart, m_szOwnChart, sizeof m_szOwnChart);
        show(m_szCamera, sizeof m_szCamera, m_szOwnCamera, sizeof m_szOwnCamera);
        show(m_szTelescope, sizeof m_szTelescope, m_szOwnTelescope, sizeof m_szOwnTelescope);
        show(m_szFocalLength, sizeof m_szFocalLength, m_szOwnFocalLength, sizeof m_szOwnFocalLength);
        show(m_szFilter, sizeof m_szFilter, m_szOwnFilter, sizeof m_szOwnFilter);
        show(m_szChipSize, sizeof m_szChipSize, m_szOwnChipSize, sizeof m_szOwnChipSize);
        show(m_szPixelPitch, sizeof m_szPixelPitch, m_szOwnPixelPitch, sizeof m_szOwnPixelPitch);
        show(m_szExposure, sizeof m_szExposure, m_szOwnExposure, sizeof m_szOwnExposure);
        show(m_szChipTemp, sizeof m_szChipTemp, m_szOwnChipTemp, sizeof m_szOwnChipTemp);
        show(m_szBinning, sizeof m_szBinning, m_szOwnBinning, sizeof m_szOwnBinning);
    }
    // The kinds of extremum the settings ask for, also while a finder's list holds its own.
    int SettingsExtremaMax() const { return m_bFinderKinds ? m_nSettingsExtremaMax : m_nExtremaMax; }
    int SettingsExtremaMin() const { return m_bFinderKinds ? m_nSettingsExtremaMin : m_nExtremaMin; }
    // Drops the Fourier fit of the curve before (coefficients, mean error, shift, origin and the period they were
    // fitted with) and hides its curve; the order and the base period of the next fit stay as settings. A reader
    // that starts a fresh curve calls it.
    void ClearFourierFit() {
        for (int i = 0; i < kFourierTerms; ++i) m_dFourierA[i] = m_dFourierB[i] = 0;
        m_nFourierMode = 0;
        m_dFourierRms = 0;
        m_dFourierShift = 0;
        m_dFourierOrigin = 0;
        m_dFourierFitPeriod = 0;
    }
    // Forgets the marks of the curve before: its status line, the count of result rows left out and the stars left
    // out of the ensemble. A reader that starts a fresh curve calls it; one that has marks of its own sets them
    // afterwards.
    void ClearCurveMarks() {
        m_strStatusMark = "----  ";
        m_nResultFlag = 0;
        m_nEnsembleStars = 0;
    }
    // The star columns whose comparison stars form the ensemble: the variable's column and those before the
    // first star left out.
    int EnsembleStars() const {
        return m_nEnsembleStars > 0 && m_nEnsembleStars < m_nStars ? m_nEnsembleStars : m_nStars;
    }
    // The base period of the coefficients: the one of their fit. The period search and the O-C computations
    // set m_dFourierPeriod, the base period of the next fit, and must not stretch the curve already fitted.
    double FourierFitPeriod() const { return m_dFourierFitPeriod != 0 ? m_dFourierFitPeriod : m_dFourierPeriod; }
};

// A count of the model held within 0 and the limit of its arrays.
inline int ClampedCount(int count, int limit) { return count < 0 ? 0 : (count > limit ? limit : count); }

} // namespace orvane
