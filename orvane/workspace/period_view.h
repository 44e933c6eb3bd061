#pragma once

// CPeriodView: one light-curve window. The object holds the whole light-curve model of the window in fixed
// arrays sized for the largest case the program accepts, and every command of the window is one of its
// member functions. The object is one zero-filled block: members that the window creation does not set start
// at zero, and the large per-star arrays cost nothing until data are read into them.

#include <cstddef>
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "orvane/workspace/drawing_kit.h"
#include "platform/frame.h"
#include "platform/host.h"
#include "platform/view.h"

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
constexpr int kZoomLevels = 20;      // entries of the zoom history

// The line layouts of the survey text files (orvane/files/survey_files.h).
enum class SurveyTextKind;

// Calendar date and clock time of one measurement as read.
struct DateTimeRecord {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

class CPeriodView : public platform::View {
public:
    // The whole object is allocated zero-filled in one piece; the nothrow form yields null when the memory
    // is not there, and the window is then refused.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;

    // Reads the settings file into the settings members; sets nothing else.
    explicit CPeriodView(platform::Host& host);
    // Writes the settings file back and closes an open data file.
    ~CPeriodView() override;

    // Window creation: gives every member its default, then creates the window.
    bool create(platform::ChildFrame& frame) override;
    void onInitialUpdate() override;
    void onDraw(platform::Canvas& canvas) override;
    void onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

    // ---- settings file ----
    void ReadSettings();
    void WriteSettings();
    std::string SettingsFilePath() const;

    // ---- program folder, help mode and outside programs ----
    std::string GetProgramFolder() const;
    // In help mode, opens the topic's help file instead of running the command and clears the flag.
    bool ShowHelpInstead(const std::string& topic);
    void OpenHelpFile(const std::string& topic);
    void RunWordpad(const std::string& filePath);
    void OnStartSnapvoy();
    int CopyToClipboard(const std::string& text);
    void ToggleHelpMode();

    // ---- time conversions of the loaded curve ----
    void ComputeJDmaximumhel();
    void ComputeJDminimumhel();
    void OnAllJDToJDhel();
    void OnAllDataJDgeoToJDhel();
    // A geocentric JD of the star made heliocentric with the star's coordinates.
    double HeliocentricJD(double jd) const;

    // ---- magnitude calculation ----
    void OnMagCalculation();
    int OnSommerzeit(int point);

    // ---- result files of the photometry program ----
    void ReadResultFile();
    void OnOpenResult();
    void OnOpenResultAdd();
    void OnRenew();
    void OnOpenResultFile();

    // ---- survey-archive light curves ----
    int ReadAsasFile();
    void OnOpenAsas2023();
    void OnAsasToolbar();
    void OnAsasGotoCurve();
    void OnAsasBreak();
    void OnOpenCssFile();
    void OnOpenSwaspFile();
    void ReadSwaspFile(const std::string& name, const std::string& path);
    void OnOpenKeplerFile();
    void OnKeplerWgetList();
    // Reads an NSVS, OGLE, KWS, TAROT or LINEAR file; true when it replaced the curve.
    bool ReadSurveyTextFile(SurveyTextKind kind);
    void OnOpenLinearFile();
    void OnOpenNsvsFile();
    void OnOpenKwsV();
    void OnOpenKwsIc();
    void OnOpenOgleFile();
    void OnOpenTarotFile();
    void OnOpenMacho();
    int ReadMachoStar(int star);
    void OnMachoNextStar();
    void OnMachoNextVar();
    void OnSaveMachoVar();
    std::string ReadDumpStar(const std::string& file);
    // Closes the survey file read record by record, if one is open.
    void CloseDataFile();

    // ---- GCVS and VSX look-ups ----
    int SearchGcvsByName(const std::string& constellation, const std::string& designation);
    std::string SearchGcvsByCoordinates(const std::string& ra, const std::string& de, float tolerance);
    void SearchVsx();
    void OnSearchGcvsVsx();
    void OnAsasSearchGcvs();
    void OnOpenVsx();
    void OnCopySurveyCoordinates();
    // ---- files of other photometry programs ----
    void OnOpenAavsoFile();
    void OnOpenAavsoExtended();
    void ReadAavsoFile(const std::string& path);
    void ReadAavsoDownloadFile();
    void OnOpenMuniwin();
    // False when the file was not taken (not readable, refused by the user, layout unknown).
    bool ReadMuniwinFiles();
    // 0 = no star file taken, 1 = one of the star-file folder taken, 2 = one of a sub-folder taken.
    int FindStarFile(const std::string& part1, const std::string& part2);
    void OnOpenPhoranso();
    void OnOpenAstap();
    void ReadAstapFile(const std::string& path);
    void OnOpenJDMag();
    void OnOpenJDMagLightCurve();
    void ReadJDMagFile(const std::string& path);
    // The light-curve settings dialog and what follows it.
    void OnSettingsLichtkurve();

    // ---- extremum timing ----
    void OnSearchMaximum();
    void OnSearchMinimum();
    void OnToolbarSearchMaximum();
    void OnToolbarSearchMinimum();
    void OnEstimateExtremumError();
    void OnFindMaxima();
    void OnFindMinima();
    void OnFindSecondaryMinima();
    void OnShowNextExtremum();
    // Empties both finder lists; a reader that starts a fresh curve calls it.
    void ClearFoundExtrema();

    // ---- BAV MiniMax report and screen pictures ----
    void WriteBavMiniMaxReport(int openInWordpad);
    void OnBavMiniMax();
    // The screen grabber under m_szPngName; with offerReport, a name not formed yet offers the report first.
    int SaveScreenPng(int cut, bool offerReport = true);

    // ---- information texts ----
    // The three remark texts of the MiniMax report from the comparison stars and the timing method.
    void UpdateRemarkTexts();

    // ---- drawing ----
    // Paints the whole window from the model: the kit, then the layers the view flags switch on.
    void OnDraw(platform::Canvas& dc);
    static float JDToYear(double jd);
    static std::string JDToDateText(double jd);
    // Clock time of a JD (the JD day starts at noon) in the zone "GMT", "MEZ" or "MESZ".
    static std::string JDToClockText(double jd, const std::string& zone);
    // Plot coordinates of the light-curve layer: x of a time (m_dEpoch at the left edge, m_dPeriod the width)
    // and y of a magnitude (m_fPlotMagTop at the top edge); none when the scale or the value is unusable.
    std::optional<int> TimeToX(double t) const;
    std::optional<int> MagToY(double mag) const;
    // The plotted magnitude range of the light-curve layer into m_fPlotMagTop and m_fPlotMagBottom.
    void ComputeLightCurveMagRange();

    // Layers and their parts.
    void DrawLightCurveLayer(platform::Canvas& dc, const DrawingKit& kit);
    void DrawLightCurveFrame(platform::Canvas& dc, const DrawingKit& kit);
    void DrawMagnitudeScale(platform::Canvas& dc, const DrawingKit& kit);
    void DrawTimeAxis(platform::Canvas& dc, const DrawingKit& kit);
    void DrawLightCurveTexts(platform::Canvas& dc, const DrawingKit& kit);
    void DrawCompStarSummary(platform::Canvas& dc, const DrawingKit& kit);
    void DrawStarPositionMap(platform::Canvas& dc, const DrawingKit& kit);
    void DrawExtremumBlock(platform::Canvas& dc, const DrawingKit& kit, bool maximum);
    void DrawExtremumMarker(platform::Canvas& dc, const DrawingKit& kit, bool maximum);
    void DrawTimeAxisCaption(platform::Canvas& dc, const DrawingKit& kit);
    void DrawMeanColourIndices(platform::Canvas& dc, const DrawingKit& kit);
    void DrawLightCurvePoints(platform::Canvas& dc, const DrawingKit& kit);
    void DrawFourierCurve(platform::Canvas& dc, const DrawingKit& kit);
    void DrawPhaseLayer(platform::Canvas& dc, const DrawingKit& kit);
    void DrawBlazhkoMagnitudePanel(platform::Canvas& dc, const DrawingKit& kit);
    // The points of the phase layer, with the phase axis stretched by cycles (1 or 2).
    void DrawPhasePoints(platform::Canvas& dc, int cycles);
    // The family of search-result panels beside the plot.
    enum class SearchPanel { PhasePeriod, BlazhkoMagnitude, BRBlazhko, BRPeriod };
    void DrawSearchPanel(platform::Canvas& dc, const DrawingKit& kit, SearchPanel panel);
    void DrawBRLayer(platform::Canvas& dc, const DrawingKit& kit);

    // ---- view modes and small view commands ----
    void OnViewLightCurve();
    void OnViewFold();
    void OnViewPartFold();
    void OnFoldToLightCurve();
    void OnNextStar();
    void OnJulianDate();
    // Mean and sample deviation of every star column over all points, switched-off points included.
    void ComputeStarStatistics();
    // Mean and deviation of star columns 0 to 5 over the valid points.
    void ComputeColumnStatistics();

    // ---- cut-out and zoom history ----
    void OnImageCutOut();
    void ZoomToSelection();
    void ZoomBack();

    // ---- folding and period search ----
    // The active index range, clamped to the loaded points; a reversed range (a file of earlier dates added
    // behind later ones) means all loaded points. Empty without points.
    struct IndexRange {
        int first = 0;
        int last = -1;  // inclusive
        bool reversed = false;
        bool empty() const { return last < first; }
    };
    IndexRange ActiveRange() const;
    // Scatter of the curve folded on one trial period (lower is better); count is not used.
    float PhaseBinScatter(const double* jd, const float* mag, int count, double epoch, double period, double jdLow,
                          double jdHigh);
    void OnPeriodSearch();
    void OnFoldSettings();
    void OnPeriodDiv2();
    void OnPeriodDiv3();
    void OnToolbarPeriodDiv2();
    void OnToolbarPeriodDiv3();
    void OnPeriodTimes2();
    void OnPeriodTimes3();
    void OnMirror();

    // ---- Fourier series ----
    double FourierValue(double t, int n);
    double FourierDerivative(double t, int n);
    double FourierSecondDerivative(double t, int n);
    double FourierValueShifted(double t, int n, float shift);
    int FitFourierSearch(int n);
    int FitFourierLeastSquares(int n);
    // While deferred, the fits leave the largest derivatives for later; letting go computes them once for the
    // last fit. The finders' walk fits hundreds of cut-outs whose derivatives nobody draws.
    void DeferDerivativeMaxima(bool defer);
    void FourierGradient(int n);
    void FindFourierShift();
    void OnFourierApproximation();
    void OnFourierContinue();
    void OnFourierTimeErrorReduce();
    void OnFourierMagFit();
    void OnFourierOrderPlus2();
    void OnMagMinus();
    void OnMagPlus();
    void OnFourierOrderUp();
    void OnFourierOrderDown();
    void OnFourierShow();
    void OnFourierHide();
    void OnFourierPeriodTwiceSpan();
    void OnFourierPeriodSpan();

    void onRButtonDown(unsigned flags, platform::Point point) override;

    // ======== the light-curve model ========

    // Per-point arrays.
    double m_dJD[kMaxPoints];          // JD or HJD (see m_nHJD); negative = switched off
    float m_fMag[kMaxPoints];          // variable, channel V (the only channel of one-colour data)
    float m_fMagB[kMaxPoints];         // channel B; comparison star 1 in one-colour data
    float m_fMagR[kMaxPoints];         // channel R; comparison star 2 in one-colour data
    int m_nPointDataSet[kMaxPoints];   // data file the point came from
    DateTimeRecord m_date[kMaxPoints]; // date and clock time as read
    int m_nCamera[kMaxPoints];         // camera of a SuperWASP point
    float m_fMagErr[kMaxPoints];       // magnitude error (survey readers)
    float m_fFourierMag[kMaxPoints];   // input series of the Fourier fit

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
    int m_nStarFlagA[kMaxStars];  // x pixel position of the star in its picture
    int m_nStarFlagB[kMaxStars];  // y pixel position

    // Magnitude calculation of three-colour data.
    float m_fInstMagG[kMaxStars][kMaxPoints];  // instrumental magnitudes per star and point
    float m_fInstMagB[kMaxStars][kMaxPoints];
    float m_fInstMagR[kMaxStars][kMaxPoints];
    float m_fCompMagCorrV[kMaxStars];  // catalogue magnitudes after the colour correction of a point
    float m_fCompMagCorrB[kMaxStars];
    float m_fCompMagCorrR[kMaxStars];
    float m_fInstMeanG[kMaxStars];  // instrumental magnitude of the mean flux per comparison star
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
    double m_dOCJDFrom;
    double m_dOCJDTo;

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
    int m_bAllFurtherHJD;   // every further JD-magnitude file of the selection is heliocentric
    int m_nJDmagColumns;    // fields of the JD-magnitude layout whose columns were chosen last
    int m_bJDmagIgnoreBad;  // JD-magnitude files: no messages about unsuitable lines
    int m_bJDmagOnlyShow;   // JD-magnitude files: show the magnitudes as read, no calculation
    int m_bDataLoaded;
    int m_nComputeMode;
    int m_bCheckFiles;
    int m_b4xBinned;
    int m_bDayAveraged;
    int m_nSelCamera;  // SuperWASP camera whose points were switched off last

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
    std::string m_strStarNamePart1;  // constellation of the star name
    std::string m_strStarNamePart2;  // designation of the star name
    std::string m_strSubtitle;
    std::string m_strHeaderNote;
    std::string m_strMainTitle;
    platform::MainFrame* m_pMainWnd;
    std::string m_strStatusMark;
    std::string m_strMethodNote;
    std::string m_strReportComment;
    std::string m_strSettingsNote;
    std::string m_strOCSource;
    std::string m_strMiniMaxNote1;
    std::string m_strCompStars2;  // comparison stars 5 and up, composed with the remark texts
    double m_dDrawnValue;  // epoch of the middle cycle at the last paint of the phase view
    std::string m_strGcvsLine;
    char m_szMiniMaxFile[kPathSize];
    char m_szPngName[kPathSize];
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
    double m_dGcvsEpoch;  // epoch of the look-up by name
    int m_nLcdbNumber;
    int m_nResultFlag;

    // The file being read, and the texts of a result file's header.
    char m_szFilePath[400];
    char m_szResultCamera[100];
    // Clock times of each data file read: 0 not known (the camera token of the last result file decides),
    // 1 local time (its camera token ends in "_LT"), 2 universal time.
    int m_nClockTimeKind[kMaxDataFiles];
    char m_szResultTelescope[100];
    int m_bRenew;  // 1 while the current file is read again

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
    char m_szCheckStar[52];
    std::string m_strDefaultDir;
    std::string m_strStarFileDir;
    std::string m_strOCDir;
    std::string m_strGeosDir;
    std::string m_strProgramDir;
    std::string m_strBavTeams;  // team codes of the BAV observer list, separated by commas
    int m_nExtremaMax;
    int m_nExtremaMin;
    char m_szExtremaMax[100];  // texts of the settings file behind the numbers
    char m_szExtremaMin[100];
    char m_szInfoMode[10];

    // Elements, searches and time settings.
    int m_nHJD;
    double m_dPeriod;
    double m_dEpoch;
    double m_dPeriodCopy;
    double m_dCatPeriod;
    double m_dCatEpoch;
    double m_dQuadTerm;
    int m_bOCFixLeft;
    int m_bOCFixRight;
    double m_dPeriodFrom;
    double m_dPeriodTo;
    double m_dPeriodStep;
    double m_dPeriodFromSaved;  // search range before the last choice on the search panel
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
    int m_nMaxFound;  // last filled entry of the finder lists
    int m_nMinFound;
    int m_nMaxShown;  // entry shown
    int m_nMinShown;
    double m_dFoundMaxJD[kFoundSlots];
    double m_dFoundMinJD[kFoundSlots];
    float m_fFoundMaxMag[kFoundSlots];
    float m_fFoundMinMag[kFoundSlots];
    float m_fFindMagFrom;  // magnitude window of the finders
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
    float m_fMaxDeriv1;
    float m_fMaxDeriv2;
    int m_bFitRunning;
    int m_bDerivativeMaximaDeferred;  // see DeferDerivativeMaxima
    int m_bDerivativeMaximaPending;
    double m_dFourierGradA[kFourierTerms];  // descent direction of the least-squares fit
    double m_dFourierGradB[kFourierTerms];

    // O-C data.
    int m_nOCCount;
    int m_nOCUsed;
    double m_dOCJD[kMaxOCEntries];
    char m_szOCType[kMaxOCEntries][5];
    char m_szOCType2[kMaxOCEntries][10];  // observer of each entry
    int m_nOCPlot[6][kMaxOCEntries];
    float m_fOCCycles;
    float m_fOCOffset;

    // Photometry options of the magnitude calculation.
    float m_fTrans[7];  // Tr, Tg, Tb, Tbv, Tvr, Cbvo, Cvro
    int m_bUseTbvTvr;
    int m_bCompValid;
    float m_fMagError[3];
    float m_fElimLow;
    int m_bElimErrors;
    int m_nOutlierSigma;
    float m_fMagShift;
    float m_fMagScale;
    int m_nMuniwinComps;

    // Mean colour indices of the loaded points, recomputed by the drawing.
    float m_fMeanBV;
    float m_fMeanVR;

    // Zoom history: the bounds each cut-out replaced; entries 1 to 19 are used.
    double m_dZoomJDmin[kZoomLevels];
    double m_dZoomJDmax[kZoomLevels];
    float m_fZoomMagMin[kZoomLevels];
    float m_fZoomMagMax[kZoomLevels];

private:
    void SetWindowDefaults();
    void RegisterCommands();
    // The Fourier fits: why they end, the checks before they change anything, their input channel, their start
    // and end (running flag and cursor).
    enum class FitEnd { Finished, Stopped, Refused };
    FitEnd RunFourierSearch(int n);
    FitEnd RunFourierLeastSquares(int n);
    bool RefuseFourierFit();
    void CopyFourierChannel();
    bool BeginFourierFit(int n);
    void EndFourierFit();
    void ComputeDerivativeMaxima();
};

// A count of the model held within 0 and the limit of its arrays.
inline int ClampedCount(int count, int limit) { return count < 0 ? 0 : (count > limit ? limit : count); }

// Day of the week, 0 = Sunday .. 6 = Saturday.
int DayOfWeek(int year, int month, int day);

// Opens a help file of the program folder's Help folder in WordPad and waits until it closes; false when
// WordPad could not be started.
bool OpenHelpInWordpad(platform::Host& host, const std::string& topic);

// Position of the first occurrence of pattern in text, letters compared in lower case; none when absent.
std::optional<std::size_t> FindNoCase(const std::string& text, const std::string& pattern);

}  // namespace orvane
