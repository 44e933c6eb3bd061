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

#include "brelmo/measure/sky_position.h"
#include "brelmo/model/picture_model.h"
#include "brelmo/model/series_settings.h"
#include "brelmo/model/star_tables.h"
#include "brelmo/picture/dark_flat.h"
#include "brelmo/picture/result_rows.h"
#include "brelmo/picture/series_run.h"
#include "platform/frame.h"
#include "platform/host.h"
#include "platform/view.h"

namespace brelmo {

class Bildserie;
struct CaptureRun;
struct SettingsStarsToSave;

// A file time (seconds since the epoch) as local time in a strftime pattern.
std::string LocalTimeText(std::int64_t seconds, const char* pattern);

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

    // Reads nothing; the settings files are read when the window opens.
    explicit CBrelmoView(platform::Host& host);
    // Writes brelmo_path.ini.
    ~CBrelmoView() override;

    void onInitialUpdate() override;
    void onDraw(platform::Canvas& canvas) override;
    void onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

    // ---- picture model ----
    void ResetPictureData();
    void ResetStarTables();
    // ---- camera RAW and PGM pictures ----
    int ReadRawFile(const std::string& path);
    int ReadPgmFile(const std::string& path);
    void OnFileOpenRaw();
    void OnFileOpenRawNegative();
    void OnFileOpenPgm();
    void OnFileClearPgm();
    // Reads a sensor PGM into the planes; the camera name goes into the picture description.
    int ReadSensorPgm(const std::string& path, const std::string& camera);
    // How long dcraw may take for one RAW file.
    int m_nConverterTimeLimitMs = 60000;

    // ---- dark and flat frames ----
    // Builds the frames from dark and flat pictures and corrects every other picture with them.
    void DarkFlatCorrection();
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
    void OnRButtonDown(platform::Point client);
    void OnMouseMove();
    // The picture pixel under a client point.
    platform::Point ClickToPicture(platform::Point client) const;
    // Placeholder of later work.
    void ShowScatter(int type);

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
    void NormaliseBrightness(float factor);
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
    // Placeholder until the picture matching arrives: no star found.
    int FindStarAt(int x, int y, int box);

    // ---- marks and star lists ----
    void KennungSterne(int clear, int gap, int length, int last);
    void KennzeichnungSterne(int clear, int last);
    void ClearOverlay();
    void OnStarListRing();
    void OnSaveSummary();
    // Renders where the star Parts render: grey for 8-bit pictures, colour otherwise.
    void RenderForMarks();
    brelmo::Picture PictureRef() const;
    brelmo::Overlay OverlayRef();
    brelmo::StarMap StarMapRef();

    // ---- settings files ----
    void ReadIniFile(const std::string& path);
    void LoadIniSettings();
    void OnFileSaveIni();
    void OnSettings();
    bool WriteIniFile(); // brelmo.ini of the program folder with the current values; false when it cannot
    // brelmo_path.ini: false when it is missing or its first line is too short (defaults are then set).
    bool ReadPathIni();
    void WritePathIni();

    // ---- program folder, help mode and outside programs ----
    std::string GetProgramFolder() const;
    void ToggleHelpMode();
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
    void CreateDisplayBitmap(int height, int width);
    void ShowDisplayBuffer();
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
    void OnFileOpenFit();
    void OnFileOpenDarkFlat();
    void OnFileOpenFitList();
    void OnFileOpenBmp();
    void OnFileOpenJpg();
    void CloseFile();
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

    // ---- picture series (brelmo/picture/series_settings.cpp, series_capture.cpp) ----
    int ReadSeriesSettings();
    int BuildListFile(const std::string& path, const std::string& search, int sortMode);
    void OnCaptureLightCurve();         // kCaptureLightCurve
    void OnCaptureLightCurveContinue(); // kCaptureLightCurveContinue
    void CaptureLightCurve();
    void ResetSelectedStars(); // kResetSelectedStars
    int CountPoorMeasurements(int n);
    void WriteStarListFile(int mode);
    // Later work, doing the least until its issue: the positions stay, the result is 0.
    int wideSearch(int stars, int searchWidth);
    int Triangulation();
    // Hot-pixel removal of the image processing (menu kProcessHotPix500); does nothing until that work arrives.
    void OnProcessHotPix500();
    // Distances of the found stars to the first four selected stars, for the master star list.
    void ComputeStarDistances();
    // While the capture runs, any key and a left click stop it; a refused close stops it too.
    bool takesStopInput() const override { return m_bStopOnInput == 1; }
    void onCloseRefused() override;

    // Capture state.
    brelmo::PictureSequence m_pListFile; // the list file while a list series runs or waits to resume
    std::int32_t m_nSeriesPicture;
    char m_szResultFile[400];
    char m_szLastFileName[650];
    std::int32_t m_bCurveProgramStarted;
    std::int32_t m_bCaptureRunning;               // the capture loop runs: "Call Settings" keeps the selected stars
    float m_afStarDistance[4][brelmo::kMaxStars]; // found stars to the first four selected stars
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
    void TakeSeriesSettings(std::string_view text, bool running);
    void SetNewSeriesSettings(bool running);
    bool AskSeriesSettings(Bildserie& dialog, const std::string& picture, const std::string& newFileStem,
                           bool resumedList, bool running);
    bool TakeStarsToSave(brelmo::SettingsStarsToSave& save);
    void AddStarsAutomatically();
    bool SaveSeriesSettings(brelmo::SettingsStarsToSave& save);
    int RunSettingsRequest(int request);
    void BuildSeriesList(const Bildserie& dialog);

    void RegisterCommands();
    void RegisterStarCommands();
    void RegisterProcessingCommands();
    void UpdatePictureCommand(platform::CommandState& state) const;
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
    };
    RenderRequest m_render;
    std::uint8_t m_abRowRendered[kPlaneRows];
    void RequestRender(int kind);

    // Row buffer of the FITS reader (kFitsRowBufferBytes).
    std::uint8_t m_abFitsRows[64 * kPlaneColumns * 4];
};

} // namespace brelmo
