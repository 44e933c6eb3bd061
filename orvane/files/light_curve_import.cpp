/*
 * Shared helpers for the readers of other programs' light-curve files. They turn magnitudes into
 * fluxes, split and check text fields, and build the German notices a read may give.
 * ReaderDialogue records every message in order and answers questions either through its ask
 * callback or with each question's default. A new curve starts with StartFreshCurve, and an added
 * file with TakeDataFile. StoreImportedPoints then writes the parsed points into the model's
 * per-point planes. ComputeImportRanges and CountPointsInRange then derive the shown limits and
 * the count of valid points from what was stored.
 */
#include "orvane/files/light_curve_import.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "orvane/files/magnitude.h"
#include "orvane/files/survey_model.h"
#include "orvane/model/point_interval.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

double FluxOfMagnitude(double magnitude) {
    constexpr double kLn10 = 2.302585092994045684;
    // exp(-0.4·ln10·m) is 10^(-0.4 m), scaled by 1e13: m = 0 gives 1e13 and m = 5 gives 1e11. A
    // very bright (large negative) magnitude overflows to infinity and so yields 0.
    const double flux = std::exp(-0.4 * kLn10 * magnitude) * 1e13;
    return std::isfinite(flux) ? flux : 0; // an absurd magnitude is no measurement
}

void ReaderDialogue::tell(const std::string& text, const std::string& caption) {
    // The notice is recorded before the user is asked, so notices() lists every message whether or
    // not an ask callback exists.
    notices_.push_back({text, caption});
    if (ask_) ask_(text, caption, platform::Buttons::Ok, 0);
}

int ReaderDialogue::question(const std::string& text, const std::string& caption, platform::Buttons buttons,
                             int defaultButton) {
    notices_.push_back({text, caption});
    if (ask_) return ask_(text, caption, buttons, defaultButton);
    // Without a callback, defaultButton counts buttons from the left. With YesNoCancel, 0 is Yes,
    // 1 is No and anything else is Cancel; with OkCancel, every value but 0 is Cancel.
    switch (buttons) {
        case platform::Buttons::YesNo: return defaultButton == 0 ? platform::IDYES : platform::IDNO;
        case platform::Buttons::YesNoCancel:
            return defaultButton == 0 ? platform::IDYES : defaultButton == 1 ? platform::IDNO : platform::IDCANCEL;
        case platform::Buttons::OkCancel: return defaultButton == 0 ? platform::IDOK : platform::IDCANCEL;
        case platform::Buttons::Ok: break;
    }
    return platform::IDOK;
}

ReaderDialogue::Ask HostAsk(platform::Host& host) {
    // The lambda keeps a reference to host, so the host must outlive every dialogue holding this
    // Ask.
    return [&host](const std::string& text, const std::string& caption, platform::Buttons buttons, int defaultButton) {
        return host.messageBox(text, caption, buttons, platform::Icon::None, defaultButton);
    };
}

std::vector<std::string_view> BlankTokens(std::string_view line, std::size_t maxTokens) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // Tokens beyond maxTokens are never scanned: "  a\tbc d" with maxTokens 2 yields "a" and "bc",
    // and maxTokens 0 yields none.
    while (tokens.size() < maxTokens) {
        while (pos < line.size() && blank(line[pos])) ++pos;
        if (pos >= line.size()) break;
        const std::size_t start = pos;
        while (pos < line.size() && !blank(line[pos])) ++pos;
        tokens.push_back(line.substr(start, pos - start));
    }
    return tokens;
}

std::string_view TrimField(std::string_view field) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!field.empty() && blank(field.front())) field.remove_prefix(1);
    while (!field.empty() && blank(field.back())) field.remove_suffix(1);
    return field;
}

bool ParseFiniteDouble(std::string_view field, double& out) {
    std::string_view in = TrimField(field);
    double value = 0;
    // `in` is tested again after scanDouble, so anything left in the view after the number rejects
    // the field; an infinite result is also rejected.
    if (in.empty() || !platform::scanDouble(in, value) || !in.empty() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ParseFiniteFloat(std::string_view field, float& out) {
    double value = 0;
    // The limit of 3.0e38 stays below the largest float (about 3.4e38), so the cast to float can
    // never turn a finite value into infinity.
    if (!ParseFiniteDouble(field, value) || std::fabs(value) > 3.0e38) return false;
    out = static_cast<float>(value);
    return true;
}

std::string TitleKey(std::string_view title) {
    std::string key;
    for (char c : title)
        if (c != ' ' && c != '\t' && c != '"' && c != '\r') key += c;
    return platform::toLower(key);
}

ResultNotice PointLimitNotice(int rowsLeft) {
    return {platform::format("Mehr als %d Messpunkte: %d weitere Zeilen wurden nicht gelesen", kMaxPoints, rowsLeft),
            "Warnung:"};
}

ResultNotice StarListNotice(int fileStars, int curveStars) {
    return {platform::format("Die Sternliste der Datei weicht von der geladenen Lichtkurve ab:\n%d Sterne in der "
                             "Datei, %d in der Lichtkurve.\nDie Datei wird nicht hinzugefügt.",
                             fileStars, curveStars),
            "ADD - Abbruch:"};
}

ResultNotice TimeBaseNotice(int curveHJD, int fileHJD) {
    const auto kind = [](int hjd) {
        return hjd == 1 ? "HJD (heliozentrisch)" : hjd == 0 ? "JD (geozentrisch)" : "JD ohne Angabe geo/helio";
    };
    return {platform::format("Die geladenen Daten sind %s, diese Datei ist %s.\nDie Datei wird nicht addiert.\n\n"
                             "Hinweis: zuerst die JD-Daten laden, Light Curve/ all JD -> JDhel, dann die HJD-Daten "
                             "addieren.",
                             kind(curveHJD), kind(fileHJD)),
            "ADD - Abbruch:"};
}

// ---- writing into the window ----

void StoreImportedPoints(LightCurveModel& v, int first, const std::vector<ImportedPoint>& points, int dataSet) {
    // The count is cut so no index passes kMaxPoints: with first = kMaxPoints - 3 and 10 points,
    // only 3 are stored and the other 7 are dropped.
    const int count = std::min(static_cast<int>(points.size()), kMaxPoints - std::max(first, 0));
    for (int i = 0; i < count; ++i) {
        const ImportedPoint& point = points[i];
        const int p = first + i;
        v.m_dJD[p] = point.jd;
        v.m_fMag[p] = point.mag[0];
        v.m_fMagB[p] = point.mag[1];
        v.m_fMagR[p] = point.mag[2];
        v.m_nPointDataSet[p] = dataSet;
        v.m_nPointPictures[p] = 0;
        v.m_date[p] = DateTimeRecord{};
        for (int k = 0; k < kImportStars; ++k) {
            v.m_fStarMag[k][p] = point.star[0][k];
            v.m_fStarMagB[k][p] = point.star[1][k];
            v.m_fStarMagR[k][p] = point.star[2][k];
            // Only the V flux comes from the point; the B and R flux planes are zeroed so values
            // an earlier file left at this index are not kept.
            v.m_dStarFlux[k][p] = point.flux[k];
            v.m_dStarFluxB[k][p] = 0;
            v.m_dStarFluxR[k][p] = 0;
            // No instrumental magnitudes: the files hold magnitudes, not the counts they come from.
            v.m_fInstMagG[k][p] = v.m_fInstMagB[k][p] = v.m_fInstMagR[k][p] = kNoMagnitude;
        }
    }
}

void StartFreshCurve(LightCurveModel& v, const std::string& path) {
    // All counters return to 0 so the file read next becomes data set 0 and its points start at
    // index 0.
    v.m_nRowsRead = 0;
    v.m_nPoints = 0;
    v.m_nPointsBeforeAdd = 0;
    v.m_nDataSet = 0;
    v.ClearFoundExtrema();   // the extrema found belong to the curve before
    v.ClearCurveNotes();     // and so do its notes and waiting clicks
    v.ClearTimings();        // and so do its timings
    v.ClearFourierFit();     // and so does the fit
    v.ClearZoomHistory();    // and so do its cut-outs
    v.ClearCurveMarks();     // and so do its status line and counts
    v.m_dStarFluxSum[1] = 0; // and so does the flux reference of the transparency curve
    v.m_bDayAveraged = 0;    // night means were made of the curve before
    v.m_bPointsMerged = 0;
    v.m_bColoursBinned = 0; // and so were the combined colours
    // The path is kept both as data file 0 and in the fixed-size path buffer, which copyText fills
    // within its size.
    v.m_strDataFile[0] = path;
    platform::copyText(v.m_szFilePath, sizeof v.m_szFilePath, path);
    // This runs last, after the counters and derived results are cleared, so the comparison stars,
    // filter, survey source and program name are reset too.
    ForgetCurveBefore(v);
}

void KeepShownComparisonStarWithin(LightCurveModel& v) {
    // The fallback is 1, not 0, because column 0 holds the variable: with m_iStar 5 and m_nStars
    // 4, star 1 is shown.
    if (v.m_iStar >= v.m_nStars) v.m_iStar = 1;
}

void ForgetComparisonStars(LightCurveModel& v) {
    // The loop starts at 1, so column 0, the variable, keeps its values.
    for (int k = 1; k < kMaxStars; ++k) {
        v.m_fCompMagV[k] = v.m_fCompMagB[k] = v.m_fCompMagR[k] = 0; // no catalogue value: as in a new window
        platform::copyText(v.m_szStarNames[k], kStarNameSize, "-");
    }
}

void ForgetCurveBefore(LightCurveModel& v) {
    ForgetComparisonStars(v);
    v.ShowOwnInstrumentTexts(); // a file of the curve before may have named its own
    // Only the filter name "RGB" is replaced; any other filter name stays as the curve before left
    // it.
    if (std::strcmp(v.m_szFilter, "RGB") == 0) platform::copyText(v.m_szFilter, sizeof v.m_szFilter, "na");
    ForgetSurveySource(v);
    v.m_strSourceProgram.clear(); // a reader whose files name their program sets it afterwards
}

void ShowWindowTitle(platform::Host& host, platform::MainFrame* mainWnd, const std::string& title) {
    if (mainWnd)
        mainWnd->setWindowText(title);
    else
        host.setMainTitle(title);
}

const char kNoPointsReadText[] = "Keine gültigen Messwerte gelesen: die Lichtkurve bleibt wie sie war";

std::string UnreadableFileText(const std::string& path) {
    std::error_code error;
    // The error_code form of status does not throw. A path that does not exist is reported first,
    // before any other cause is looked for.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return "File existiert nicht";
    int cause = error ? error.value() : 0;
    // A folder is reported as EISDIR. Otherwise an fopen attempt supplies errno, and if the file
    // opens after all, the generic "Lesefehler" is used.
    if (cause == 0 && std::filesystem::is_directory(status)) cause = EISDIR;
    if (cause == 0) {
        errno = 0;
        if (std::FILE* file = std::fopen(path.c_str(), "rb"))
            std::fclose(file);
        else
            cause = errno;
    }
    return "File kann nicht gelesen werden:\n" +
           (cause != 0 ? platform::describeError(cause) : std::string("Lesefehler"));
}

std::optional<std::string> ReadDataFileText(platform::Host& host, const std::string& path, const std::string& caption) {
    std::optional<std::string> text = platform::readWholeFile(path);
    // The message appears only when reading fails; a successful read passes the text through
    // without showing anything.
    if (!text) host.messageBox(UnreadableFileText(path), caption);
    return text;
}

bool TakeDataFile(LightCurveModel& v, platform::Host& host, const std::string& path) {
    // m_nDataSet indexes m_strDataFile, so it is checked against kMaxDataFiles before being used
    // as an index.
    if (v.m_nDataSet < 0 || v.m_nDataSet >= kMaxDataFiles) {
        host.messageBox(kTooManyDataFilesText, kTooManyDataFilesCaption);
        return false;
    }
    // A path as long as the buffer is refused because copyText also needs one byte for the
    // terminating zero.
    if (path.size() >= sizeof v.m_szFilePath) {
        host.messageBox("Pfad zu lang, höchstens 399 Zeichen", path);
        return false;
    }
    platform::copyText(v.m_szFilePath, sizeof v.m_szFilePath, path);
    v.m_strDataFile[v.m_nDataSet] = path;
    return true;
}

namespace {

void TakeIntoRange(float m, float& low, float& high) {
    if (m < low) low = m;
    if (m > high) high = m;
}

} // namespace

void ComputeImportRanges(LightCurveModel& v, float widen, bool colourChannels) {
    // The limits start inverted, so the first usable magnitude of a channel sets both its low and
    // its high.
    float low[3] = {33.3f, 33.3f, 33.3f};
    float high[3] = {-10.0f, -10.0f, -10.0f};
    double jdLow = 0, jdHigh = 0;
    bool any = false;
    const float* channels[3] = {v.m_fMag, v.m_fMagB, v.m_fMagR};
    for (int p = 0; p < std::min(v.m_nPoints, kMaxPoints); ++p) {
        const double jd = v.m_dJD[p];
        // The test is written as !(jd > 100), so a NaN JD is also skipped. Switched-off points,
        // whose JD is negative, fail this test as well.
        if (!(jd > 100) || !std::isfinite(jd)) continue;
        bool usable = false;
        for (int c = 0; c < (colourChannels ? 3 : 1); ++c)
            if (IsUsableMagnitude(channels[c][p])) {
                TakeIntoRange(channels[c][p], low[c], high[c]);
                usable = true;
            }
        if (!usable) continue;
        // The JD limits come only from points that have at least one usable magnitude in the
        // channels checked.
        if (!any || jd < jdLow) jdLow = jd;
        if (!any || jd > jdHigh) jdHigh = jd;
        any = true;
    }
    // Without any usable point, the model keeps its earlier limits, period, epoch and zoom
    // history.
    if (!any) return;
    float* lows[3] = {&v.m_fMagMin, &v.m_fMagMinB, &v.m_fMagMinR};
    float* highs[3] = {&v.m_fMagMax, &v.m_fMagMaxB, &v.m_fMagMaxR};
    for (int c = 0; c < (colourChannels ? 3 : 1); ++c) {
        // A channel without magnitudes gets the empty range (33.3 down to -10), not an earlier curve's.
        if (low[c] == high[c]) {
            low[c] -= widen;
            high[c] += widen;
        }
        *lows[c] = low[c];
        *highs[c] = high[c];
    }
    // Equal JD limits are widened in the same way as magnitudes, so the period computed below is
    // never 0 after this step.
    if (jdLow == jdHigh) {
        jdLow -= widen;
        jdHigh += widen;
    }
    v.m_dJDmin = jdLow;
    v.m_dJDmax = jdHigh;
    // Every point of the shown interval is active, also where files were added out of time order.
    const IndexInterval shown = PointsOfInterval(v.m_dJD, std::min(v.m_nPoints, kMaxPoints), jdLow, jdHigh);
    v.m_iJDmin = shown.first;
    v.m_iJDmax = shown.last;
    v.m_dPeriod = jdHigh - jdLow;
    v.m_dEpoch = jdLow;
    // The whole curve is shown: a cut-out of the curve before a file was added is no level of it.
    v.ClearZoomHistory();
}

int CountPointsInRange(const LightCurveModel& v) {
    int n = 0;
    // The clamp also keeps a negative m_nPoints from starting the loop, and each bool comparison
    // adds 0 or 1 to the count.
    for (int p = 0; p < std::clamp(v.m_nPoints, 0, kMaxPoints); ++p)
        n += v.m_dJD[p] > 0 && v.m_dJD[p] >= v.m_dJDmin && v.m_dJD[p] <= v.m_dJDmax;
    return n;
}

} // namespace orvane
