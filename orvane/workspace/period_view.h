#pragma once

// CPeriodView: one light-curve window. The object is the window's light-curve model (LightCurveModel) and
// every command of the window is one of its member functions. The object is one zero-filled block: members
// that the window creation does not set start at zero, and the large per-star arrays cost nothing until data
// are read into them.

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvane/files/result_file.h"
#include "orvane/model/light_curve_model.h"
#include "orvane/workspace/drawing_kit.h"
#include "platform/frame.h"
#include "platform/host.h"
#include "platform/profile.h"
#include "platform/view.h"

namespace orvane {

// The line layouts of the survey text files (orvane/files/survey_files.h).
enum class SurveyTextKind;

class CPeriodView : public platform::View, public LightCurveModel {
public:
    // The whole object is allocated zero-filled in one piece; the nothrow form yields null when the memory
    // is not there, and the window is then refused.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, std::size_t size) noexcept;
    // Frees the block of the nothrow form when the constructor throws.
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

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
    // Every key of the settings file with the value this window would store, in the order of the file.
    std::vector<platform::ProfileEntry> SettingsEntries() const;

    // ---- program folder, help mode and outside programs ----
    std::string GetProgramFolder() const;
    // In help mode, opens the topic's help file instead of running the command and clears the flag.
    bool ShowHelpInstead(const std::string& topic);
    void OpenHelpFile(const std::string& topic);
    void RunWordpad(const std::string& filePath);
    void OnStartSnapvoy();
    int CopyToClipboard(const std::string& text);
    void ToggleHelpMode();

    // ---- File menu ----
    void OnFileSave();
    void OnFilePrint();
    void OnFilePrintPreview();
    // The picture file name of the MiniMax report (or of the MACHO star) to the clipboard.
    void OnFileNameToClipboard();

    // ---- time conversions of the loaded curve ----
    void ComputeJDmaximumhel();
    void ComputeJDminimumhel();
    void OnAllJDToJDhel();
    void OnAllDataJDgeoToJDhel();
    // Whether the star's coordinates are known (not all of RA hours, RA minutes and declination 0).
    bool HasStarCoordinates() const;
    // A geocentric JD of the star made heliocentric with the star's coordinates.
    double HeliocentricJD(double jd) const;
    // Whether the curve's own times are heliocentric: HJD data, or the heliocentric times of Kepler, SuperWASP
    // and ASAS.
    bool CurveTimesAreHeliocentric() const;
    // The geocentric JD whose heliocentric JD is `hjd`; none when the star has no coordinates.
    std::optional<double> GeocentricJD(double hjd) const;

    // ---- magnitude calculation ----
    void OnMagCalculation();
    // The menu's calculation: means of merged points (pairs, nights) stay, with a box, as their fluxes would give
    // other magnitudes.
    void OnMagCalculationCommand();
    // The calculation after a file was added behind the points 0 .. first - 1. Averaged points hold means of
    // magnitudes, which the means of their fluxes do not give again: behind them only the added points are
    // measured (times, ranges and statistics take every point). Otherwise the whole curve, as OnMagCalculation.
    void CalculateAddedMagnitudes(int first);
    // The calculation with the points `first` on measured; the points before keep their magnitudes.
    void CalculateMagnitudesFrom(int first);
    int OnSommerzeit(int point);

    // ---- result files of the photometry program ----
    void ReadResultFile();
    void OnOpenResult();
    // Öffnen and the recent files: the file is read as a result file; every result file read enters the list.
    bool onOpenDocument(const std::string& path) override;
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
    // False when the file was not taken (not readable, no point): the loaded curve stays.
    bool ReadAstapFile(const std::string& path);
    void OnOpenJDMag();
    void OnOpenJDMagLightCurve();
    // Taken: the file's points are in the curve. Left: nothing of the file was taken (unreadable, refused,
    // without a point); the next selected file may be read. Stop: the user cancelled, or no further file fits.
    enum class FileRead { Taken, Left, Stop };
    // `fresh`: the file replaces the loaded curve, which goes only once the file is taken.
    FileRead ReadJDMagFile(const std::string& path, bool fresh);
    bool JDMagAddRefused(bool fileFinal, int fileStars);
    // The light-curve settings dialog and what follows it.
    void OnSettingsLichtkurve();
    // What accepted settings change in the data: the shift of V-C magnitudes, the SuperWASP error limit, a new
    // magnitude calculation, the result file read again when the error rows are to be left out or taken.
    void ApplySettingsToData(float swaspLimitBefore, int elimErrorsBefore);

    // ---- data cleaning and editing ----
    void OnDataCleaning();
    void OnKillOutlier();
    void OnMaximaOnly();
    void OnAverageTwoValues();
    void OnToolbarAverageTwoValues();
    void AverageTwoValues();
    void OnAverageDay();
    void OnBinningRVB();
    void OnMagCorrection();
    void ApplyMagShift(float newShift);
    // U with -1, Z with +1: rescales or shifts the curve after the boundary set with 'a' and one click.
    void PierFlipCorrection(float direction);
    // Forgets the pier flip's parameters, so that the next correction asks for new ones.
    void ResetPierFlip();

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

    int ShownTimedChannel(const float* mags) const;

    // ---- BAV MiniMax report and screen pictures ----
    void WriteBavMiniMaxReport(int openInWordpad);
    void OnBavMiniMax();
    // The screen grabber under m_szPngName; with offerReport, a name not formed yet offers the report first.
    // 0 taken, -1 a blank in the name, -2 no picture, -3 an existing picture the user kept.
    int SaveScreenPng(int cut, bool offerReport = true);
    void OnScreenToPng();
    void OnFullScreenToPng();
    // The view painted off the screen into a black-and-white BMP file the user names.
    void SaveViewAsBmp();

    // ---- colour transformation and reports ----
    void OnColourTransformation();
    void OnTransformationOpen();
    void OnTransformationSave();
    int ReadTransformationIni();
    int SaveTransformationIni();
    // Writes the report text to `path` (append or anew); on failure tells the user and returns false.
    bool WriteReportText(const std::string& path, const char* mode, const std::string& text);
    // Whether the report may empty the file: it is not there, or the user agrees to replace it.
    bool ReplaceReportAllowed(const std::string& path);
    // Before a report names the time base of data whose file named none (m_nHJD neither 0 nor 1): the user says
    // which it is, and the answer holds from now on. False on Abbrechen: nothing is to be written.
    bool AskTimeBaseIfUnknown();
    // mode 0 a new report, 1 appended to m_szReportFile; open 1 shows it afterwards.
    void WriteBavReport(int mode, int open);
    void OnBavReport();
    void OnBavReportAdd();
    void OnEtdReport();
    void OnHadsReport();
    void OnLiKu2Report();
    void WriteLiKu2Report(int open);
    void OnBavAavsoLightCurve();
    void OnBavAavsoReportAverage();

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
    // Their inverses: the time under a plot x and the magnitude under a plot y (the phase layer places
    // magnitudes the same way); none when the scale is unusable.
    std::optional<double> XToTime(int x) const;
    std::optional<double> YToMag(int y) const;
    // Whether the light-curve layer draws a mark of point i in the channel (0 V, 1 B, 2 R): the point inside the
    // shown interval and the channel shown with a usable magnitude (one-colour data: V only, always).
    bool LightCurveMarkDrawn(int i, int channel) const;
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
    // Per point: whether its running mean can be left out of a paint of these columns (logical x, right
    // excluded) of the window.
    std::vector<char> HiddenMeans(const std::vector<std::pair<int, int>>& columns) const;
    void DrawFourierCurve(platform::Canvas& dc, const DrawingKit& kit);
    void DrawPhaseLayer(platform::Canvas& dc, const DrawingKit& kit);
    void DrawBlazhkoMagnitudePanel(platform::Canvas& dc, const DrawingKit& kit);
    // The points of the phase layer, with the phase axis stretched by cycles (1 or 2).
    void DrawPhasePoints(platform::Canvas& dc, int cycles);
    // The stretch of the phase axis shown: 1 or 2 cycles.
    int PhaseCyclesShown() const { return m_nPhaseCycles == 2 ? 2 : 1; }
    // Where the phase layer draws point i of n: its phase (0 to 1) and the y of its marks; none when it draws
    // none. The plot origin and magnitude range are those of the last paint.
    struct PhasePlace {
        double phase;
        int y;
        float mag; // of the channel drawn
    };
    std::optional<PhasePlace> PhasePlaceOf(int i, int n) const;
    // The x of the marks of a phase, as far as they are drawn: main mark, repetition, and with the mirror the two
    // mirror images (small marks).
    struct PhaseMarks {
        int count = 0;
        int x[4] = {};
        bool small[4] = {};
    };
    PhaseMarks PhaseMarksOf(double phase, int cycles) const;
    // The phase under a plot x for the stretch shown, not reduced to 0 .. 1: the inverse of the main marks'
    // mapping, which the repetition continues. Phase 1 lies at the plot's left edge + 500 in both stretches.
    double XToPhase(int x) const;
    // The number of the middle cycle of the observed interval; none without a usable period.
    std::optional<double> MiddleCycle() const;
    // The family of search-result panels beside the plot.
    enum class SearchPanel { PhasePeriod, BlazhkoMagnitude, BRBlazhko, BRPeriod };
    void DrawSearchPanel(platform::Canvas& dc, const DrawingKit& kit, SearchPanel panel);
    // The range a panel's axis shows; none for a panel without an axis. While a new search range is being chosen
    // on the phase view's panel, its axis keeps the range its curve was searched over.
    std::optional<std::pair<double, double>> SearchPanelAxis(SearchPanel panel) const;
    // The panel drawn under a point of the view (the one drawn last where panels lie on each other), and the
    // value of its axis under the point; none outside the frames of the panels drawn, no value without an axis.
    struct PanelPick {
        SearchPanel panel;
        std::optional<double> value;
    };
    std::optional<PanelPick> SearchPanelAt(platform::Point p) const;
    void DrawBRLayer(platform::Canvas& dc, const DrawingKit& kit);
    // Left edge of the B-R view's list of entries, which the panels beside it keep clear of.
    static constexpr int kOCListLeft = 1630;

    // ---- view modes and small view commands ----
    void OnViewLightCurve();
    // The time range and the active range of every valid point, no cut-out; the magnitude bounds grow to the
    // points. False (nothing changed) without a valid point.
    bool ShowWholeCurve();
    void OnViewFold();
    // In help mode the fold's help opens instead (true): a command that starts with the fold then runs nothing.
    bool ShowFoldHelpInstead();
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
    // The magnitude calculation with the shown time interval (a cut-out) kept.
    void CalculateMagnitudesInShownInterval();
    // The magnitude calculation of the whole curve with the elements of the fold and the O-C view kept.
    void CalculateMagnitudesKeepingElements();

    // ---- folding and period search ----
    // The active index range, clamped to the loaded points; a reversed range (a file of earlier dates added
    // behind later ones) means all loaded points. Empty without points and for a cut-out without a point.
    // A cut-out takes only the points of the range whose times lie within it (edges included): a night stored
    // between its points out of time order is not taken.
    struct IndexRange {
        int first = 0;
        int last = -1; // inclusive
        bool reversed = false;
        double from = -HUGE_VAL, to = HUGE_VAL; // the times taken
        int outside = 0;                        // switched-on points of the range whose times lie outside
        bool empty() const { return last < first; }
        bool takes(double jd) const { return std::fabs(jd) >= from && std::fabs(jd) <= to; }
    };
    IndexRange ActiveRange() const;
    // Scatter of the curve folded on one trial period (lower is better); count is not used.
    float PhaseBinScatter(const double* jd, const float* mag, int count, double epoch, double period, double jdLow,
                          double jdHigh);
    void OnPeriodSearch();
    void OnFoldSettings();
    void RunPeriodeDialog();

    // The O-C view (oc_commands.cpp, oc_file_commands.cpp).
    void OnViewBRDiagram();
    void OnOcSettings();
    void ShowChangedPeriod();
    void RecomputeOC();
    void OnEpochMinus();
    void OnEpochPlus();
    void OnPeriodMinus();
    void OnPeriodPlus();
    void OnPeriodMinusTenth();
    void OnPeriodPlusTenth();
    void OnQuadTermUp();
    void OnQuadTermDown();
    void OnFindBestEpoch();
    void OnOcPeriodSearch();
    void OnBlazhkoPeriodSearch();
    void OnOcBlazhkoSearch();
    void StepBlazhkoPeriod(double fraction);
    void OnBlazhkoPeriodDown400();
    void OnBlazhkoPeriodUp400();
    void OnBlazhkoPeriodDown100();
    void OnBlazhkoPeriodUp100();
    void OnBlazhkoPhaseScan();
    void StepBlazhkoPhase(double step);
    void OnBlazhkoPhaseDownFine();
    void OnBlazhkoPhaseUpFine();
    void OnBlazhkoPhaseDownCoarse();
    void OnBlazhkoPhaseUpCoarse();
    void OnOcBinning();
    void RunLightCurveBlazhkoSearch(bool magnitude);
    void OnBlazhkoSearchJD();
    void OnBlazhkoSearchMag();
    void OnReadOCData();
    void ShowOCList();
    // A list read from a heliocentric collection or database: its element steps, its source, the O-C view, and
    // the notice of the times the list had no room for.
    void ShowReadOCList(const std::string& source, int timesLeft);
    void OnOcReadFiles();
    void OnTomRead();
    // Reads TOM collections and column files into the O-C list, after its entries with `append`
    // when the O-C view is shown; the window changes only when some file held the star.
    void ReadTomFiles(const std::vector<std::string>& paths, bool append);
    // oc_database_commands.cpp
    void OnGeosRead();
    void OnLcdbRead();
    void OnLcdbSave();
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

    // ---- the mouse (points are client pixels) ----
    void onLButtonDown(unsigned flags, platform::Point point) override;
    void onLButtonUp(unsigned flags, platform::Point point) override;
    void onLButtonDblClk(unsigned flags, platform::Point point) override;
    void onRButtonDown(unsigned flags, platform::Point point) override;
    void onMouseMove(unsigned flags, platform::Point point) override;

    // The window of the main frame; its title shows the file read.
    platform::MainFrame* m_pMainWnd;
    // The star lines the loaded result rows were measured against, as the file that began the curve gave them: an
    // ADD is compared with these, not with that file as it may lie on disk by then.
    std::vector<ResultStarLine> m_resultStarLines;

private:
    void SetWindowDefaults();
    void RegisterCommands();
    // The Fourier fits: why they end, the checks before they change anything, their input channel, their start
    // and end (running flag and cursor).
    enum class FitEnd { Finished, Stopped, Refused };
    // The search fit; `rmsBefore` and `rmsAfter`, when given, get the mean error of the series before and after.
    FitEnd RunFourierSearch(int n, double* rmsBefore = nullptr, double* rmsAfter = nullptr);
    FitEnd RunFourierLeastSquares(int n);
    bool RefuseFourierFit();
    void CopyFourierChannel();
    bool BeginFourierFit(int n);
    void EndFourierFit();
    void ComputeDerivativeMaxima();

    // The parts of the mouse handlers, in logical units.
    void PressOCWindow(platform::Point p);
    void PressOCSearchRange(platform::Point p);
    void PressLightCurve(platform::Point p);
    void PressPhase(platform::Point p);
    void StepErrorRange(platform::Point p, bool phase, std::optional<double> at, double daysPerUnit);
    void PressTimeDistance(platform::Point p);
    void ReleaseCutOut(platform::Point p);
    void ReleaseSearchRange(platform::Point p);
    // The first and last time of the switched-on points in the shown interval; none without such a point.
    struct TimeSpan {
        double first, last;
    };
    std::optional<TimeSpan> ShownPointSpan() const;
    // The time under a click inside the plot box and the span of the shown points; none elsewhere.
    std::optional<double> ExtremumTimeAt(platform::Point p) const;
    // The time of the phase that a fold click moved to phase 1, within the span of the shown points.
    std::optional<double> FoldExtremumTime() const;
    // The time under x and the magnitude under y into the maximum or minimum, its heliocentric time after it.
    void TimeExtremumAt(platform::Point p, bool maximum);
    // The magnitude under y into the extremum magnitudes of the shown channels.
    void ExtremumMagsAt(int y, bool maximum);
    void RightClickOC(platform::Point p);
    void ShowPeriodUnderCursor(platform::Point p);
    void RightClickPhase(platform::Point p);
    void RightClickLightCurve(platform::Point p);
    void ProbeAt(platform::Point p);
    // Calls hit(i, place) for every point of the phase layer with a mark drawn within reach of p: nearer than
    // `phaseReach` in phase along x and than a hundredth of the magnitude range along y.
    template <class Hit>
    void ForEachPhaseHit(platform::Point p, double phaseReach, Hit hit) const;

    // Set by a left press that timed (or could time) a maximum, so that its release times the minimum.
    bool m_bPressTimes = false;

    // The press that started a drag in the O-C view: its x and the window before it, which a release at the
    // press (a click, no drag) gives back.
    struct OCDragStart {
        int x = 0;
        double windowFrom = 0;
        int used = 0;
    };
    OCDragStart m_ocDragStart;

    // The first edge of an error range as a value of the view it was clicked in: a time in the light-curve view
    // (a cut-out before the second click leaves it in place) or a phase in the phase view.
    struct ErrorRangeEdge {
        bool phase = false;
        std::optional<double> at;
    };
    ErrorRangeEdge m_errorRangeFrom;

    // Set while SaveScreenPng runs, so that the MiniMax report it starts takes no picture of its own.
    bool m_bTakingScreenPng = false;

    // The settings as this window read them (SettingsEntries() right after reading): at closing, only what the
    // window changed is written, so that what another window or program stored meanwhile stays.
    std::vector<platform::ProfileEntry> m_settingsAsRead;
};

// Shows a file in the viewer of reports and help files and waits until the viewer ends. When nothing was shown (no
// viewer, no desktop, no program for the file, no file), a box gives the file's full path, so that the user can
// open it by hand; false then.
bool ShowInViewer(platform::Host& host, const std::string& programFolder, const std::string& file);

// Shows a help file of the program folder's Help folder with ShowInViewer.
bool OpenHelpInWordpad(platform::Host& host, const std::string& topic);

// Position of the first occurrence of pattern in text, letters compared in lower case; none when absent.
std::optional<std::size_t> FindNoCase(const std::string& text, const std::string& pattern);

} // namespace orvane
