#pragma once

// The steps every survey command shares: choosing and reading the file, and writing a read curve into the
// light-curve model. A read changes nothing in the model until it has points to show; then it replaces the
// curve as one file of its own.

#include <optional>
#include <string>
#include <vector>

#include "orvane/files/survey_files.h"
#include "orvane/model/light_curve_model.h"
#include "platform/host.h"

namespace orvane {

enum class SurveySource { Asas, Css, Nsvs, Swasp, Kepler, Ogle, KwsV, KwsIc, Tarot, Linear, Macho };

// The report-header texts a survey gives its curves.
struct SurveyHeaderTexts {
    const char* chipTemp;
    const char* exposure;
    const char* filter;
    const char* telescope;
    const char* camera;
    const char* focalLength;
    const char* chipSize;
    const char* pixelPitch;
    const char* binning;
    const char* chart;
};

// The file dialog of the survey readers; none, without a word, when cancelled.
std::optional<std::string> ChooseSurveyFile(platform::Host& host, const char* initialName);
void ShowSurveyNotices(platform::Host& host, const std::vector<SurveyNotice>& notices);

// Source flags: the comparison strip off, every survey flag cleared, then the reader's own. The ASAS coordinate
// texts are emptied; the ASAS reader fills them again.
void SetSurveySource(LightCurveModel& v, SurveySource source);

// Own measurements after a survey curve: the comparison strip on, every survey flag cleared and the survey
// coordinate texts emptied, so that no survey credit, source tag or coordinate search belongs to them.
void ForgetSurveySource(LightCurveModel& v);

// How a read curve goes into the model.
struct SurveyCurve {
    SurveySource source = SurveySource::Asas;
    int hjd = 0; // time base of the curve
    std::string starName;
    std::string fileName; // into m_szFilePath
    std::string fullPath; // into m_szFilePath2 when not empty; m_strDataFile[0] takes it or the file name
    double jdThreshold = 1000;
    float magStep = 0.1f;
    bool keepErrors = false;  // errors and cameras per point (SuperWASP)
    bool twoChannels = false; // second channel in B (MACHO)
    bool sortByTime = false;  // put the points in time order; equal times keep the file order (ASAS)
    const SurveyHeaderTexts* texts = nullptr;
};

// Replaces the curve with the rows that hold a time and a magnitude (a message counts the others); false, with
// a message, when no point has a usable time (the curve stays then). The caller repaints.
bool StoreSurveyCurve(LightCurveModel& v, platform::Host& host, const std::vector<SurveyPoint>& rows,
                      const SurveyCurve& curve);

} // namespace orvane
