#pragma once

// What the readers of other programs' light-curve files share: the point a parse yields, the way a parse talks
// to the user without knowing a window, field and number helpers, and the steps that write parsed points into
// the light-curve model. Each reader takes its text apart in a plain function (aavso_file.h, muniwin_file.h,
// peranso_file.h, astap_file.h, jd_mag_file.h); the window's members do the asking and the writing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/files/result_file.h"
#include "orvane/model/light_curve_model.h"
#include "platform/frame.h"
#include "platform/host.h"

namespace orvane {

// Star columns a reader of these formats fills: the variable and six comparison or check stars.
constexpr int kImportStars = 7;
// The magnitude of a channel that a point does not carry.
constexpr float kNoChannelMagnitude = 99.9f;

struct ImportedPoint {
    double jd = 0;
    float mag[3] = {kNoChannelMagnitude, kNoChannelMagnitude, kNoChannelMagnitude}; // the variable in V, B, R
    // Magnitudes per channel and star column (row 0 = the variable).
    float star[3][kImportStars] = {};
    double flux[kImportStars] = {}; // V flux per star column; B and R fluxes are always 0
};

// The flux a magnitude stands for: 10^(-0.4 m) x 1e13; 0 where that is not a finite number.
double FluxOfMagnitude(double magnitude);

// How a parse talks to the user. Every message and question is kept in order with its answer; with an `ask`
// the user is asked, without one every question gets its default answer (tests, fuzzing, benchmarks).
class ReaderDialogue {
public:
    using Ask = std::function<int(const std::string& text, const std::string& caption, platform::Buttons buttons,
                                  int defaultButton)>;
    ReaderDialogue() = default;
    explicit ReaderDialogue(Ask ask) : ask_(std::move(ask)) {}

    void tell(const std::string& text, const std::string& caption);
    // Returns IDYES, IDNO or IDCANCEL; without an ask the default button's answer.
    int question(const std::string& text, const std::string& caption, platform::Buttons buttons, int defaultButton = 0);
    const std::vector<ResultNotice>& notices() const { return notices_; }

private:
    Ask ask_;
    std::vector<ResultNotice> notices_;
};

// A reader's dialogue that asks through the host.
ReaderDialogue::Ask HostAsk(platform::Host& host);

// ---- text helpers ----

// Blank-separated tokens, at most maxTokens (the rest of the line is dropped).
std::vector<std::string_view> BlankTokens(std::string_view line, std::size_t maxTokens);
// The field without blanks, tabs and CR at either end.
std::string_view TrimField(std::string_view field);
// A whole field as a finite number: blanks around it allowed, nothing else. "nan", "inf" and "12abc" fail.
bool ParseFiniteDouble(std::string_view field, double& out);
bool ParseFiniteFloat(std::string_view field, float& out);
// Letters of a text case-insensitively, with blanks and quotes left out: "Star Name" and "\"starname\"" match.
std::string TitleKey(std::string_view title);

// Notice of a read cut at the window's point limit.
ResultNotice PointLimitNotice(int rowsLeft);

// A file whose star columns differ from those of the loaded curve is not added: the ensemble of one point
// would hold stars it never measured.
ResultNotice StarListNotice(int fileStars, int curveStars);

// A file of another time base than the loaded points (m_nHJD: 0 JD, 1 HJD, -1 not given) is not added: one curve
// holds times of one kind, and every report names one.
ResultNotice TimeBaseNotice(int curveHJD, int fileHJD);

// ---- writing into the light-curve model ----

// Writes the points at first, first + 1, ... with the data-set number. Each point's clock date is cleared, so
// that no later calculation derives its JD from a date an earlier file left at that index, and its star columns
// carry no instrumental magnitude until a calculation forms one.
void StoreImportedPoints(LightCurveModel& v, int first, const std::vector<ImportedPoint>& points, int dataSet);

// Starts a fresh curve that the file at `path` fills as data set 0; it forgets the curve before (below).
void StartFreshCurve(LightCurveModel& v, const std::string& path);

// The comparison star on show (`m_iStar`) is one of the curve's `m_nStars` columns: one of a curve read before
// with more stars becomes comparison star 1.
void KeepShownComparisonStarWithin(LightCurveModel& v);

// The comparison stars' names and catalogue magnitudes of the curve before, as in a new window.
void ForgetComparisonStars(LightCurveModel& v);

// What the curve before leaves that a reader of another curve may not set itself: the comparison stars' names
// and catalogue magnitudes (the magnitude calculation would take them as this curve's), the filter "RGB" of a
// colour transformation (which a one-colour curve is not), the survey source and coordinates, the program the
// data came from, and the chart, camera, telescope and instrument details a file named (the observer's own are
// shown again).
void ForgetCurveBefore(LightCurveModel& v);

// The title on the window's main frame, or on the host's main window when there is none.
void ShowWindowTitle(platform::Host& host, platform::MainFrame* mainWnd, const std::string& title);

// V (and with colourChannels B and R) magnitude limits and JD limits over the points with a JD above 100 and a
// finite magnitude below 33.3; equal limits widened by `widen` each way; a channel without magnitudes gets the
// empty range 33.3 down to -10. The active range is the first and the last index of the points inside the JD
// limits, in whatever order the points are stored. Period = JD span, epoch = smallest JD; the zoom history is
// cleared. Without such a point ranges, period, epoch and the history stay.
void ComputeImportRanges(LightCurveModel& v, float widen, bool colourChannels);

// The points switched on (JD above 0) within m_dJDmin .. m_dJDmax: the valid points a read shows.
int CountPointsInRange(const LightCurveModel& v);

// Why a data file could not be read: "File existiert nicht" only when nothing is at the path; otherwise
// "File kann nicht gelesen werden:" and the system's words for the cause (no permission, a folder, ...).
std::string UnreadableFileText(const std::string& path);

// Said, with the file's path as caption, when a file gave no point: the loaded curve is not replaced by an empty one.
extern const char kNoPointsReadText[];

// The whole text of a data file; none, after a message with the text above and `caption`, when it cannot be read.
std::optional<std::string> ReadDataFileText(platform::Host& host, const std::string& path, const std::string& caption);

// Makes the path the file to read and records it as the next data file; false, with a message, when the
// window holds no further data file or the path does not fit.
bool TakeDataFile(LightCurveModel& v, platform::Host& host, const std::string& path);

} // namespace orvane
