#include "orvane/files/survey_model.h"

#include <algorithm>
#include <cmath>

#include "orvane/files/light_curve_import.h"
#include "orvane/files/point_order.h"
#include "orvane/files/read_curve_statistics.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

using platform::copyText;

namespace {

const char kNoPointText[] = "Keine Messpunkte mit gültiger Zeit gelesen: die Lichtkurve bleibt wie sie war";

void SetText(char* member, std::size_t size, const char* text) { copyText(member, size, text ? text : ""); }

} // namespace

std::optional<std::string> ChooseSurveyFile(platform::Host& host, const char* initialName) {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.defaultExtension = ""; // no extension is added to a name typed without one
    request.initialName = initialName;
    request.hideReadOnly = true;
    const std::vector<std::string> paths = host.fileDialog(request);
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

void ShowSurveyNotices(platform::Host& host, const std::vector<SurveyNotice>& notices) {
    for (const SurveyNotice& notice : notices) host.messageBox(notice.text, notice.caption);
}

namespace {

void ClearSurveyMarks(LightCurveModel& v) {
    v.m_bSrcCss = v.m_bSrcNsvs = v.m_bSrcSwasp = v.m_bSrcKepler = v.m_bSrcOgle = 0;
    v.m_nSrcKws = v.m_bSrcTarot = v.m_bSrcLinear = v.m_nSrcMacho = 0;
    // The coordinates of an ASAS star are searched in the GCVS as those of the curve loaded.
    v.m_szSurveyId1[0] = v.m_szSurveyId2[0] = '\0';
}

} // namespace

void ForgetSurveySource(LightCurveModel& v) {
    v.m_bNoCompStrip = 0;
    v.m_nAsasCurves = 0;
    v.m_nAsasCurve = 0; // the number of the ASAS curve shown
    ClearSurveyMarks(v);
}

void SetSurveySource(LightCurveModel& v, SurveySource source) {
    v.m_bNoCompStrip = 1;
    if (source != SurveySource::Asas) v.m_nAsasCurves = v.m_nAsasCurve = 0;
    ClearSurveyMarks(v);
    switch (source) {
        case SurveySource::Asas: break; // the ASAS reader keeps its own state
        case SurveySource::Css: v.m_bSrcCss = 1; break;
        case SurveySource::Nsvs: v.m_bSrcNsvs = 1; break;
        case SurveySource::Swasp: v.m_bSrcSwasp = 1; break;
        case SurveySource::Kepler: v.m_bSrcKepler = 1; break;
        case SurveySource::Ogle: v.m_bSrcOgle = 1; break;
        case SurveySource::KwsV: v.m_nSrcKws = 1; break;
        case SurveySource::KwsIc: v.m_nSrcKws = 2; break;
        case SurveySource::Tarot: v.m_bSrcTarot = 1; break;
        case SurveySource::Linear: v.m_bSrcLinear = 1; break;
        case SurveySource::Macho: v.m_nSrcMacho = 1; break;
    }
}

namespace {

void ApplyHeaderTexts(LightCurveModel& v, const SurveyHeaderTexts& t) {
    SetText(v.m_szChipTemp, sizeof v.m_szChipTemp, t.chipTemp);
    SetText(v.m_szExposure, sizeof v.m_szExposure, t.exposure);
    SetText(v.m_szFilter, sizeof v.m_szFilter, t.filter);
    SetText(v.m_szTelescope, sizeof v.m_szTelescope, t.telescope);
    SetText(v.m_szCamera, sizeof v.m_szCamera, t.camera);
    SetText(v.m_szFocalLength, sizeof v.m_szFocalLength, t.focalLength);
    SetText(v.m_szChipSize, sizeof v.m_szChipSize, t.chipSize);
    SetText(v.m_szPixelPitch, sizeof v.m_szPixelPitch, t.pixelPitch);
    SetText(v.m_szBinning, sizeof v.m_szBinning, t.binning);
    SetText(v.m_szChart, sizeof v.m_szChart, t.chart);
}

} // namespace

bool StoreSurveyCurve(LightCurveModel& v, platform::Host& host, const std::vector<SurveyPoint>& rows,
                      const SurveyCurve& c) {
    // A row whose time is no number, or whose magnitude is none ("nan", "inf", a value no star has), is no
    // measurement: it would stand in every report as one.
    std::vector<SurveyPoint> points;
    points.reserve(rows.size());
    for (const SurveyPoint& p : rows)
        if (std::isfinite(p.jd) && IsUsableMagnitude(p.mag)) points.push_back(p);
    if (points.size() < rows.size())
        host.messageBox(platform::format("%zu Zeilen ohne gültige Zeit oder Helligkeit wurden übergangen",
                                         rows.size() - points.size()),
                        c.fileName);
    const int n = static_cast<int>(std::min<std::size_t>(points.size(), kMaxPoints));
    // A file without a usable time leaves the curve as it was.
    if (!std::any_of(points.begin(), points.begin() + n, [&](const SurveyPoint& p) { return p.jd > c.jdThreshold; })) {
        host.messageBox(kNoPointText, c.fileName);
        return false;
    }

    // The star rows of the curve before, up to the one on show as check star, hold nothing of the survey's star.
    const int staleRows = std::min(std::max({v.m_nStars, v.m_iStar + 1, 2}), kMaxStars);
    for (int i = 0; i < n; ++i) {
        const SurveyPoint& p = points[i];
        for (int k = 1; k < staleRows; ++k) v.m_fStarMag[k][i] = v.m_fStarMagB[k][i] = v.m_fStarMagR[k][i] = 0;
        v.m_dJD[i] = p.jd;
        v.m_fMag[i] = v.m_fStarMag[0][i] = p.mag;
        v.m_dStarFlux[0][i] = FluxOfMagnitude(p.mag);
        v.m_dStarFluxB[0][i] = c.twoChannels ? FluxOfMagnitude(p.magB) : 0;
        v.m_dStarFluxR[0][i] = 0;
        v.m_nPointDataSet[i] = 0;
        v.m_nPointPictures[i] = 0;
        v.m_date[i] = DateTimeRecord{}; // no later calculation takes a JD from an earlier file's date here
        if (c.twoChannels) {
            v.m_fMagB[i] = v.m_fStarMagB[0][i] = p.magB;
            // The survey has no third channel: R of a three-colour curve before is no value of this star.
            v.m_fMagR[i] = v.m_fStarMagR[0][i] = kNoChannelMagnitude;
        }
        if (c.keepErrors) {
            v.m_fMagErr[i] = p.error;
            v.m_nCamera[i] = p.camera;
        }
    }
    // Star row 0 holds the survey's star, row 1 the cleared comparison column.
    if (c.sortByTime) SortPointsByJD(v, 0, n, 2);
    v.m_nRowsRead = v.m_nPoints = v.m_nPointsRead = n;
    v.m_nPointsBeforeAdd = 0;
    // The curve is one file of its own; its magnitudes are final.
    v.m_nDataSet = 1;
    v.m_strDataFile[0] = c.fullPath.empty() ? c.fileName : c.fullPath;
    v.m_nComputeMode = 1;
    v.m_bDiffMagnitudes = 0;
    v.m_nStars = 0; // no comparison star of the curve before is one of the survey's
    ForgetComparisonStars(v);
    v.m_strSourceProgram.clear(); // nor is the program its data came from
    v.ClearFoundExtrema();        // the extrema found belong to the curve before
    v.ClearCurveNotes();          // and so do its notes and waiting clicks
    v.ClearTimings();             // and so do its timings
    v.ClearFourierFit();          // and so does the fit
    v.ClearZoomHistory();         // and so do its cut-outs
    v.ClearCurveMarks();          // and so do its status line and counts
    v.m_b4xBinned = 0;
    v.m_bDayAveraged = 0; // night means were made of the curve before
    v.m_bPointsMerged = 0;
    v.m_bColoursBinned = 0;

    const float magMaxStart = c.twoChannels ? -100.0f : -10.0f;
    const SurveyRanges ranges = SurveyRangesOf(v.m_dJD, v.m_fMag, n, c.jdThreshold, c.magStep, magMaxStart);
    v.m_fMagMin = ranges.magMin;
    v.m_fMagMax = ranges.magMax;
    v.m_dJDmin = ranges.jdMin;
    v.m_dJDmax = ranges.jdMax;
    v.m_iJDmin = ranges.iJDmin;
    v.m_iJDmax = ranges.iJDmax;
    if (c.twoChannels) {
        const SurveyRanges blue = SurveyRangesOf(v.m_dJD, v.m_fMagB, n, c.jdThreshold, c.magStep, magMaxStart);
        v.m_fMagMinB = blue.magMin;
        v.m_fMagMaxB = blue.magMax;
        v.m_fMagMinR = 33.3f; // the empty range of a channel without magnitudes
        v.m_fMagMaxR = -10.0f;
    }
    v.m_dPeriod = v.m_dJDmax - v.m_dJDmin;
    v.m_dEpoch = v.m_dJDmin;
    v.m_bThreeColours = c.twoChannels ? 1 : 0;
    // The survey's star is the only one: means and scatter of the curve before must not pass for its own.
    StoreReadCurveStatistics(v, 1, c.twoChannels ? 2 : 1);

    SetSurveySource(v, c.source);
    v.m_nHJD = c.hjd;
    v.m_strStarName = c.starName;
    copyText(v.m_szFilePath, sizeof v.m_szFilePath, c.fileName);
    if (!c.fullPath.empty()) copyText(v.m_szFilePath2, sizeof v.m_szFilePath2, c.fullPath);
    if (c.texts) ApplyHeaderTexts(v, *c.texts);
    return true;
}

} // namespace orvane
