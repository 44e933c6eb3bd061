#pragma once

// CBrelmoView: one picture window of the photometry program. Its data are the picture model and the star
// tables it derives from; every command of the window is one of its member functions. The object is one
// zero-filled block, so the planes cost nothing until a picture is read into them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brelmo/measure/series_scatter.h"
#include "brelmo/measure/sky_position.h"
#include "brelmo/model/picture_model.h"
#include "brelmo/model/series_settings.h"
#include "brelmo/model/star_tables.h"
#include "brelmo/picture/dark_flat.h"
#include "brelmo/picture/picture_reading.h"
#include "brelmo/picture/result_rows.h"
#include "brelmo/picture/series_run.h"
#include "platform/frame.h"
#include "platform/host.h"
#include "platform/view.h"

namespace brelmo {

class Bildserie;
struct CaptureRun;
struct SettingsStarsToSave;

// One picture of a series: its shift against the master picture and the master stars found in it.
struct PictureRecord {
    std::int32_t ShiftX;
    std::int32_t ShiftY;
    float ShiftPeak;
    std::int32_t FoundStars;
};

class CBrelmoView : public platform::View, public PictureModel, public StarTables, public SeriesSettings {
public:
    // The whole object is allocated zero-filled in one piece; the nothrow form yields null when the memory
    // is not there, and the window is then refused.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, std::size_t size) noexcept;
    // Gives the block back when the constructor of a window made by the nothrow form throws.
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

    // Reads nothing; the settings files are read when the window opens.
    explicit CBrelmoView(platform::Host& host);
    // Writes brelmo_path.ini.
    ~CBrelmoView() override;

    void onInitialUpdate() override;
    void onDraw(platform::Canvas& canvas) override;
    // Printing and the print preview draw through onDraw with m_bPrinting set.
    void onBeginPrinting(platform::Canvas&) override { m_bPrinting = 1; }
    void onEndPrinting(platform::Canvas&) override { m_bPrinting = 0; }
    void onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

    // ---- picture model ----
    // The statistics of a picture that is replaced or whose values change are gone: nothing reads them as the new
    // picture's.
    void ForgetStatistics();
    void ResetPictureData();
    void ResetStarTables();
    // ---- camera RAW and PGM pictures ----
    int ReadRawFile(const std::string& path);
    int ReadPgmFile(const std::string& path);
    void OnFileOpenRaw();
    void OnFileOpenRawNegative();
    void OnFileOpenPgm();
    // The open commands after their dialog: true when the picture was read (it then goes to the recent files).
    bool OpenRawFile(const std::string& path);
    bool OpenPgmFile(const std::string& path);
    void OnFileClearPgm();
    // Reads a sensor PGM into the planes; what is known of the sensor goes into the picture description.
    int ReadSensorPgm(const std::string& path, const SensorPicture& sensor);
    // How long dcraw may take for one RAW file.
    int m_nConverterTimeLimitMs = 60000;

    // ---- dark and flat frames ----
    // Builds the frames from dark and flat pictures and corrects every other picture with them. True when a dark
    // or a flat was taken off the picture's planes.
    bool DarkFlatCorrection();
    void OnDarkFlatStatus();
    void OnClearDarks();
    void OnClearFlats();
    brelmo::PixelPlanes PlanesRef();

    // ---- mouse and keyboard ----
    void onChar(unsigned character, unsigned repeat, unsigned flags) override;
    void onLButtonDown(unsigned flags, platform::Point point) override;
    void onRButtonDown(unsigned flags, platform::Point point) override;
    void onMouseMove(unsigned flags, platform::Point point) override;
    void OnKeyDown(unsigned key);
    void OnChar(unsigned character);
    void OnLButtonDown(platform::Point client);
    bool IsFitsPicture() const;
    void OnRButtonDown(platform::Point client);
    void OnMouseMove();
    // The picture pixel under a client point.
    platform::Point ClickToPicture(platform::Point client) const;
    // Ends a profile, an active area or a distance whose first point was clicked on the picture before.
    void ForgetUnfinishedClicks();
    void FreeCalibrationSlot(int x, int y);

    // ---- stacking ----
    void OnSetStackMaster();
    void OnStackSeries();
    void OnWriteAddList();
    // 0 added, 1 skipped, 2 stop the series.
    int AddPicture();
    // The automatic mode of the shift dialog kept from picture to picture; pictures in the sum; the master's size.
    std::int32_t m_nShiftMode;
    std::int32_t m_nStackAdded;
    std::int32_t m_nStackWidth;
    std::int32_t m_nStackHeight;

    // ---- sky positions and catalogue identification ----
    void OnClearPositions();
    void OnCalculatePosition();
    void ComputeStarPosition(int i);
    void OnReadCatalogue();
    brelmo::PositionReference PositionReferences() const;

    // ---- picture data file ----
    void OnSavePictureData();
    void OnOpenPictureData();
    void OnListStars();

    // ---- angles ----
    static constexpr double m_dPi = 3.141592653;
    int RadToDegrees(double x) const;
    int RadToArcMin(double x) const;
    float RadToArcSec(double x) const;

    // ---- star search ----
    void OnStarsSearch();
    void OnMoreStars();
    void OnFewerStars();
    void OnSearchAndMeasure();
    void OnRingMaxCorrection();
    void SterneSuchen2();
    // The stars of a search as the next search of the same picture finds them again.
    struct StarsBefore {
        struct Data {
            std::uint8_t flags = 0;
            float catalogueMagnitude = 100;
            double ra = 0, dec = 0, enteredRa = 0, enteredDec = 0;
        };
        // What the ring method and the borderline measured of a star: it depends only on the star's place.
        struct Measured {
            std::int32_t ringSum[brelmo::kRings] = {};
            std::int32_t radius = -1, ringFluxStop = 0, ringFlux = 0;
            float ringBackground = 0, colour = 0;
            std::int32_t borderFlux = 0, peak = 0, edgeMax = 0, edgeMin = 255;
            std::uint8_t shape[3] = {};
            std::int32_t extent[4] = {};
            std::int32_t component[3] = {}; // star numbers of the search they were found in
        };
        std::vector<std::int32_t> x, y;
        std::vector<Data> data;
        std::vector<Measured> measured;
        int p1 = 0, p2 = 0;
    };
    StarsBefore KeepStarsBefore() const;
    brelmo::SearchSettings SearchSettingsWith(int deltaHell, float minStarDistance, const std::int32_t area[4]) const;
    int CountStarsWith(int deltaHell, float minStarDistance, const std::int32_t area[4]);
    // The stars of the search before key A emptied the star list for a new area: the next search of the
    // picture gives them their data back.
    std::optional<StarsBefore> m_starsBeforeArea;
    void KeepStarsForNewArea();
    // The active area when key A began a new one: a refused window gives it back.
    std::int32_t m_rcAreaBeforeKey[4] = {};
    void GiveStarsTheirData(const StarsBefore& before);
    void MeasureStars(int count);
    void RemoveCloseStars();
    void MassCentre();
    void RingMaxCorrection(int R);
    void MarkFoundStar(int k);
    void MarkMasterStar(int k);
    void MarkSelectedStar(int k);
    void OnShowStarPosition();
    void PsfFilter();
    void OnPsfFilter();
    void StandardProcessing();

    // ---- image processing and statistics ----
    // The standard processing's hot-pixel step: the one of OnProcessHotPix500.
    void RemoveHotPixels(int above);
    void OnSmooth();
    // Scales the planes so that the brightest pixel times factor becomes the top; withinDepth then holds
    // every value within the picture's depth.
    void NormaliseBrightness(float factor, bool withinDepth = false);
    void OnNormaliseBrightness();
    void OnHotPix100();
    void OnInvertGrey();
    void OnInvertColour();
    void OnGreyImage();
    void OnSubtractDark();
    void OnDivide();
    void OnHighPass();
    // False when there is no picture of at least 8 x 8 pixels (after its message).
    bool ComputeImageStatistics();
    void OnImageStatistics();
    void OnStatisticDialog();
    void OnBackgroundView();
    void OnPsfFind();
    void OnProfile();
    void OnDistanceMeasurement();
    void OnDefineActiveArea();
    void OnCreateNewImage();

    // ---- one star and the brightness methods ----
    int MeasureStar(int x, int y, int kind, int box, int s1, int s2, int s3, int s4);
    int TrackStar(int x, int y, int box);
    void MeasureStarRegion(int k);
    void OnMeasureMagnitude();
    int HellBerechnenLochblende(int mark, int maxStars);
    void MeasureRingMethod();
    void MeasureBorderline();
    // Measures with the ring and the borderline method, each when it is chosen, and redraws after each.
    void MeasureChosenRingAndBorderline();
    void FindComponents(int k);
    void MatchMasterStars();
    void AssignRefStars(int mode);

    // ---- master picture and picture shift (master_picture.cpp) ----
    // Makes the current picture the master picture of the series: 0 done, -1 refused (nothing changed).
    int SetMasterPicture(); // kSetMasterPicture, kMakeMasterPicture
    // Shift of the current picture against the master picture by a vote over all star pairs; the master
    // stars are then matched. ShiftPeak, or -1 when refused.
    float PicMatch(); // kPicMatch
    // Turns the master list by 180 degrees about the picture centre (after a meridian flip).
    void MirrorMasterList();
    // The master list is turned against the master picture (an odd number of turns since it was made).
    std::int32_t m_bMasterListTurned = 0;
    // The window shows the master picture itself: matching it would fill a column with the master's stars.
    bool ShowsMasterPicture();
    // The column of the flux matrix a picture (a resolved path) fills; -1 when it has none.
    int ColumnOfPicture(const std::string& path) const;
    // PicMatch writes column m_nPicture: true when the window shows that column's picture, or when no picture
    // is on record for the column.
    bool ShowsPictureOfLastColumn();
    // The next column (m_nPicture + 1) is the picture's; a picture that does not match gives it back.
    void TakeColumn(const std::string& path);
    void GiveBackColumn();
    void OnPicMatch();     // kPicMatch: a picture that no longer matches leaves the series
    void OnPeerFlip();     // kPeerFlip, kPeerFlipAll: message, then MirrorMasterList
    void OnSaveStarlist(); // kSaveStarlist: the analysis file "_starlist.txt"
    // Nearest found star (or master star) strictly inside the box of half-width box around (x, y);
    // kNoFoundStar / kNoMasterStar when none.
    static constexpr int kNoFoundStar = 9999;
    static constexpr int kNoMasterStar = 11111;
    int FindStarAt(int x, int y, int box) const;
    int FindMasterStarAt(int x, int y, int box) const;
    float StarDistance(int i, int j) const;
    float MasterDistance(int i, int j) const;
    float SelStarDistance(int i, int j) const;
    // Clears what the series evaluation computed (a new master picture makes it stale).
    void ClearSeriesEvaluation();
    // Vote grid of PicMatch: one cell per 2 x 2 pixels of shift.
    static constexpr int kVoteGrid = 800;
    std::int32_t m_anVoteGrid[kVoteGrid][kVoteGrid];
    std::vector<int> m_vVoteCells; // the cells that got votes, cleared again after the vote
    char m_szMasterFileName[650];  // path of the master picture

    // ---- finding the selected stars again by their pattern (pattern_match_view.cpp) ----
    int MATCH_selTriangle();       // kMatchTriangle: 1 done, -1 wrong number of selected stars
    int MATCH_selQuad();           // kMatchQuad: 1 done, -1 wrong number, -2 not all stars found
    int MATCH_selTriangle2(int n); // 0 done, -1 wrong number or no triangle
    // From the capture: makes a master picture when there is none and runs MATCH_selTriangle2; always 0.
    int Triangulation();
    // Moves the selected stars to the brightest fitting place within +-searchWidth: 0 moved, -1 no maximum,
    // -2 a measurement position was refused.
    int wideSearch(int stars, int searchWidth);

    // ---- marks and star lists ----
    void KennungSterne(int clear, int gap, int length, int last);
    void KennzeichnungSterne(int clear, int last);
    void ClearOverlay();
    void OnStarListRing();
    void OnSaveSummary();
    // Renders after marks were drawn: grey for 8-bit pictures, colour otherwise.
    void RenderForMarks();
    brelmo::Picture PictureRef() const;
    brelmo::Overlay OverlayRef();
    brelmo::StarMap StarMapRef();

    // ---- settings files ----
    void ReadIniFile(const std::string& path);
    // Reads brelmo.ini; false, with the start values kept, when there is none yet.
    bool LoadIniSettings();
    void OnFileSaveIni();
    void OnSettings();
    // brelmo.ini of the program folder with the current values; false, with the cause, when it cannot.
    bool WriteIniFile(std::string* cause = nullptr);
    // brelmo_path.ini: false when it is missing or its first line is too short (defaults are then set).
    bool ReadPathIni();
    // Reads brelmo_path.ini or sets the default folders; false when there is none yet.
    bool LoadPathIni();
    void WritePathIni();
    bool SavePathIni(std::string* cause);
    // A first start: the settings files that are not there yet are written with the start values, and one box
    // says so.
    void CreateFirstSettings(bool pathIni, bool ini);

    // ---- program folder, help mode and outside programs ----
    std::string GetProgramFolder() const;
    void ToggleHelpMode();
    // Shows a file in the viewer of help and text files; false, after a box that gives the file's full path, when
    // the file is missing or no viewer showed it (no desktop, no program for the file).
    bool ShowInViewer(const std::string& file, bool wait);
    bool OpenInWordpad(const std::string& file);
    void OnHelpOverview();
    void OnScreenToJpg();
    void OnClickSelStars();
    void OnStartPhotometry();
    void OnContinueSeries();

    // ---- FITS ----
    int ReadFitsFile(int a, int b, int c, int d);

    // ---- display ----
    // The renderers take the display gain, offset and labels as they are now; the rows are drawn into the
    // display bitmap when they come into view (or when the whole bitmap is needed).
    void RenderColourBitmap();
    void RenderGreyBitmap();
    // Draws the rows first .. last-1 of the display bitmap that are not drawn yet.
    void EnsureRendered(int first, int last);
    void EnsureRendered() { EnsureRendered(0, kPlaneRows); }
    // Grey renderer for 8-bit pictures, colour renderer for every other kind.
    void RenderByDepth();
    // Writes the display bitmap as the picture's file, with its colours; false (and a message) on failure.
    bool WritePictureBitmap(const std::string& path);
    void CreateDisplayBitmap(int height, int width);
    // Shows the marks of MarkDisplayPixel.
    void ShowDisplayBuffer();
    // Marks picture pixel (x, y) light grey on the display only, until the next render.
    void MarkDisplayPixel(int x, int y);
    void OnNewBrightness();
    void OnToggleSelLabels();
    void OnZoomIn();
    void OnZoomOut();
    void OnContrastHigher();
    void OnContrastLower();
    void OnDarker();
    void OnBrighter();
    void OnRenewPicture();
    void OnLabelsOn();
    void OnLabelsOff();
    // The scrolled area follows the picture at the current zoom.
    void UpdateScrollSizes();
    // A logical point of the 0.1-mm mapping as picture pixel coordinates.
    platform::Point LogicalToPicture(platform::Point logical) const;

    // ---- picture files ----
    // Öffnen and the recent files: the open command of the file's kind reads it.
    bool onOpenDocument(const std::string& path) override;
    void OnFileOpenFit();
    // The open commands after their dialog: true when the picture was read (it then goes to the recent files).
    bool OpenFitFile(const std::string& path);
    // Tells how many pixels of the FITS picture last read hold samples the reader limited (nothing when none).
    void SayLimitedSamples();
    bool PictureNamedForExport();
    // Tells why a floating-point picture of values up to 1 reads black.
    void SayFloatBelowOne();
    // The picture shown is named by its path, and titled by its name without folder and extension.
    void NamePicture(const std::string& path);
    bool OpenBmpFile(const std::string& path);
    bool OpenJpgFile(const std::string& path);
    // Where the picture dialogs start: the last picture chosen, or on a first start the sample series of the
    // program folder when it is there.
    std::string PictureDialogStart() const;
    void OnFileOpenDarkFlat();
    void OnFileOpenFitList();
    void OnFileOpenBmp();
    void OnFileOpenJpg();
    void CloseFile();
    // Close File; false when the user answered No and the picture stays open.
    bool ClosePicture();
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileSaveAsFit();
    // The 16-bit FITS file of plane 0 under the last FITS picture's cards, with that picture's file time.
    void WriteSumFits(const std::string& path);
    void OnTestPattern();
    int LoadBmp();
    bool ConvertJpgToBmp();
    void DibToPlanes();

    // ======== members ========

    // Help mode of the toolbar (F1).
    std::int32_t m_bHelpMode;
    // Full path of the JPEG whose BMP is loaded; file list text of a stacking run.
    char m_szJpgPath[650];
    std::string m_szAddList;

    // The star tables, the master list and the selected stars are the StarTables part of the view, the
    // series settings its SeriesSettings part. The search width of the running capture:
    std::int32_t m_nSmodi;

    // Series state set when the window opens.
    float m_fSeriesSaved;
    std::int32_t m_nClickIndex;
    std::int32_t m_bStopSeries;

    // Series members the star work touches.
    std::int32_t m_bStopOnInput;
    std::int32_t m_nSelStarsClicked;
    platform::Point m_ptShift;
    platform::Point m_ptAlign;
    PictureRecord m_aPictures[kMaxPictures];

    // Mouse and keyboard state of the picture view.
    std::int32_t m_bCursorCorner1;
    std::int32_t m_bCursorCorner2;
    std::int32_t m_bCursorNormal;
    platform::Point m_ptProfileA;
    platform::Point m_ptProfileB;
    std::int32_t m_nDistanceMode;
    std::int32_t m_bDistancePointA;
    platform::Point m_ptDistanceA;
    platform::Point m_ptDistanceB;

    // ---- all stars of a series: measured in every picture, evaluated, shown (all_stars_view.cpp) ----
    static constexpr int kEvaluationStars = 1000;
    void MeasureAllPictures();  // kMeasureAllPictures; evaluates without file at the end
    void EvaluateSeries(int a); // a = 1: "AllStars_MW_SA.txt" written and shown
    void WriteAllStarsAllPic(); // kWriteAllStarsAllPic
    bool HasMasterStars();      // a master picture gave stars to evaluate; else says how to get them
    void ShowScatter(int type); // 1 SA, 2 SA / dSA; also the S key
    int ShowLightCurve(int k);  // -1 when the dialog was ended, else 0
    void OnShowLightCurves();   // kShowLightCurves: stars 0 to 19 until one is ended
    bool HasSeriesEvaluation(); // an evaluation gave stars to show; else says what to run first
    // Relative flux [master star][picture], valid flag, SA and dSA of the last evaluation.
    float m_afRelFlux[kEvaluationStars][kMaxPictures];
    std::int32_t m_anStarValid[kEvaluationStars];
    float m_afStarSA[kEvaluationStars];
    float m_afStarDSA[kEvaluationStars];
    // The last picture the measurement of all stars filled (the capture keeps m_nSeriesPicture for itself);
    // the stars and last picture the evaluation covered (0 stars: nothing evaluated).
    std::int32_t m_nAllStarsPicture;
    std::int32_t m_nEvaluatedStars;
    std::int32_t m_nEvaluatedPicture;
    // The column the measurement of all stars filled last and the picture it filled it from.
    std::int32_t m_nLastFilledColumn;
    std::string m_strLastFilledPicture;
    // The picture of each column, index = column, the master first: no picture fills two columns, and a
    // continued measurement measures none again.
    std::vector<std::string> m_vColumnPictures;
    // The measurement of all stars runs; a refused close asks it to stop after its picture.
    std::int32_t m_bAllStarsRunning;
    std::int32_t m_bStopAllStars;

    // ---- picture series (brelmo/picture/series_settings.cpp, series_capture.cpp) ----
    int ReadSeriesSettings();
    void CallSeriesSettings(); // "Call Settings" while a series runs: a cancelled dialog changes nothing
    int BuildListFile(const std::string& path, const std::string& search, int sortMode);
    void OnCaptureLightCurve();         // kCaptureLightCurve
    void OnCaptureLightCurveContinue(); // kCaptureLightCurveContinue
    void CaptureLightCurve();
    void ResetSelectedStars(); // kResetSelectedStars
    int CountPoorMeasurements(int n);
    void WriteStarListFile(int mode);
    // Hot-pixel removal of the image processing (menu kProcessHotPix500), also run by the standard processing,
    // the series and stacking: a pixel more than 500 above the mean of its four neighbours on the background
    // takes that mean.
    void OnProcessHotPix500();
    // Distances of the found stars to the first four selected stars, for the master star list.
    void ComputeStarDistances();
    // While the capture runs, any key and a left click stop it; a refused close stops it too.
    bool takesStopInput() const override { return m_bStopOnInput == 1; }
    void onCloseRefused() override;

    // Capture state.
    // The list the next new list series is built with: the search string, sort mode and path field of the
    // last settings dialog taken.
    std::string m_strListSearch, m_strListPath;
    std::int32_t m_nListSortMode;
    brelmo::PictureSequence m_pListFile; // the list file while a list series runs or waits to resume
    std::int32_t m_nSeriesPicture;
    char m_szResultFile[400];
    char m_szLastFileName[650];
    std::int32_t m_bCurveProgramStarted;
    std::int32_t m_bCaptureRunning;               // the capture loop runs: "Call Settings" keeps the selected stars
    float m_afStarDistance[4][brelmo::kMaxStars]; // found stars to the first four selected stars
    // The picture of the last row this window wrote into the result file; a series taken up again goes on
    // behind it.
    std::string m_strLastRowPicture;
    // The pictures with a row in the result file's last block, as this window wrote them: none gets a second.
    std::vector<std::string> m_vBlockPictures;
    // The result file's last block never got its first row: its header goes with the next row written.
    std::int32_t m_bResultHeaderPending;
    // A name or magnitudes typed in the settings dialog in place of those the settings gave (a dialog row: the
    // variable or comparison star 2 to 5).
    struct TypedStar {
        int index = 0;
        brelmo::ResultStar shown, typed;
    };
    // Typed in the last settings dialog taken; and for the result file's last block, whose continuation takes
    // them again where the settings still give the star as it was shown then.
    std::vector<TypedStar> m_vTypedStars, m_vBlockTypedStars;
    // The folder of the picture the selected stars were clicked in ("" before the first click).
    std::string m_strClickFolder;
    // The series' row text, kept so that rows are composed without allocating.
    std::string m_strRow;
    std::vector<brelmo::RowStar> m_vRowStars;
    double m_adSavedNets[kMaxSelStars]; // the nets CountPoorMeasurements compares
    double m_adCurrentNets[kMaxSelStars];

private:
    // The steps of CaptureLightCurve.
    bool PrepareCapture(CaptureRun& run);
    bool OpenCaptureFiles(CaptureRun& run);
    void StartCaptureStars(CaptureRun& run);
    void MeasureSeriesPicture(CaptureRun& run);
    void JudgeSeriesPicture(CaptureRun& run);
    void AskAboutSeriesPicture(CaptureRun& run);
    void WriteSeriesRow(CaptureRun& run);
    void LoadNextSeriesPicture(CaptureRun& run);
    void FinishCapture(CaptureRun& run);

    // The steps of ReadSeriesSettings.
    bool LocateSeriesSettings(const std::string& picture);
    std::optional<std::string> OpenSeriesSettings(const std::string& picture, std::string& newFileStem);
    // False when the file's stars were not taken (a role's Star line left out): the file is then not rewritten.
    bool TakeSeriesSettings(std::string_view text, bool running);
    void SetNewSeriesSettings(bool running);
    bool AskSeriesSettings(Bildserie& dialog, const std::string& picture, const std::string& newFileStem,
                           bool resumedList, bool running, bool shownAgain, bool asTaken);
    bool TakeStarsToSave(brelmo::SettingsStarsToSave& save);
    void AddStarsAutomatically();
    bool SaveSeriesSettings(brelmo::SettingsStarsToSave& save);
    int RunSettingsRequest(int request, bool fileStarsTaken);
    int ReadSeriesSettings(bool buildList);
    int TakeSeriesSettingsDialog(const std::string& picture, const std::string& newFileStem, bool fileStarsTaken,
                                 bool buildList, bool asTaken);
    bool BuildSeriesList();
    // The list of a list series opened for the capture; false after the message that says why it cannot be.
    bool OpenSeriesList(const CaptureRun& run);
    // The picture of the result file's last row ("" when the file holds no row of this window).
    std::string LastRowPicture() const;
    // The result file holds a block to continue: it has text and its last block got its first row.
    bool HasBlockToContinue() const;
    // The rows of a continued block go under its header only where the settings name the header's stars (and
    // have the stars added automatically where the header places them); false after the message that says what
    // differs.
    bool BlockNamesTheseStars(const CaptureRun& run);
    // Clicking of selected stars ends: the clicked stars are no longer the next series' stars.
    void EndClickSet();

    // The stars clicked since the last reset become the selected stars at their clicked positions.
    void TakeClickedStars();
    // The sides of the figure of the first n selected stars: from the master stars at the clicked positions when
    // stars were clicked in the master picture and each has one (quad: the positions clicked in the master
    // picture), else from the selected-star positions.
    void FigureSides(int n, bool clickedInMaster, int (&sides)[6][6]);

    void RegisterCommands();
    void RegisterStarCommands();
    void RegisterProcessingCommands();
    void RegisterAllStarsCommands();
    // Shows a graph in the profile dialog; the star number it hands back.
    int RunProfil(const brelmo::ProfilePlot& plot);
    // Loads the master picture again, searches its stars and marks master star k.
    void ShowStarInMaster(int k);
    // Enables the commands of the rule table by the picture's state; registered for each of them.
    void UpdatePictureCommand(int id, platform::CommandState& state) const;
    void RegisterCommandRules();
    // The file a stored name stands for: bare names lie in the current folder.
    std::string ResolvedFileName() const;

    // Rows of the planes that a picture may have written since the object was made or last cleared; the
    // reset clears only these, so that a fresh window costs no memory.
    int m_nRowsTouched;
    void TouchRows(int rows) {
        if (rows > m_nRowsTouched) m_nRowsTouched = rows > kPlaneRows ? kPlaneRows : rows;
    }

    // What the display bitmap is to show, as the last render asked, and which of its rows already do.
    struct RenderRequest {
        int kind; // 0 nothing, 1 colour, 2 grey
        float contrast;
        int brightness;
        bool labels;
        bool infoMark;
        int width;
        int rows;
        bool whiteSaturation; // off while a picture file is written
    };
    RenderRequest m_render;
    // Renders the whole bitmap without the screen's marks, for a file or the planes; returns the screen's render.
    RenderRequest RenderWithoutMarks();
    std::uint8_t m_abRowRendered[kPlaneRows];
    // Pixels marked over the display (a profile's two pixels a step, at most 2000 steps, and its first point).
    static constexpr std::size_t kMaxDisplayMarks = 4001;
    std::vector<platform::Point> m_vDisplayMarks;
    void RequestRender(int kind);

    // Row buffer of the FITS reader (kFitsRowBufferBytes).
    std::uint8_t m_abFitsRows[64 * kPlaneColumns * 4];
    // Pixels of the FITS picture last read whose samples the reader limited.
    long long m_nLimitedSamples;
};

} // namespace brelmo
