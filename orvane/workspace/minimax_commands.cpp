// The BAV MiniMax report of the timed extremum or of the finders' lists: the checks with their messages, the
// report file, the names of its pictures, the picture name on the clipboard, the screen picture and WordPad.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "orvane/analysis/minimax_report.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

// The accepted team codes of the settings file: a list separated by commas, blanks around a code ignored.
std::vector<std::string> TeamCodes(const std::string& list) {
    std::vector<std::string> codes;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string code = platform::trim(std::string_view(list).substr(start, comma - start));
        if (!code.empty()) codes.push_back(code);
        start = comma + 1;
    }
    return codes;
}

bool ContainsTeamCode(const std::string& observer, const std::vector<std::string>& codes) {
    for (const std::string& code : codes)
        if (observer.find(code) != std::string::npos) return true;
    return false;
}

// The texts of one timed extremum: its JD and HJD, "na" where not known.
struct TimeTexts {
    std::string jd = minimax::kNotAvailable;
    std::string hjd = minimax::kNotAvailable;
};

// Magnitude of the shown channel, R, then V, then B, the last shown winning; V when none is shown. A channel the
// timing did not fill (0: the point and running-mean timings fill V only) is passed over.
float ShownMagnitude(const CPeriodView& v, const float* mags) {
    float mag = mags[0];
    if (v.m_bChannelR && mags[2] != 0) mag = mags[2];
    if (v.m_bChannelV && mags[0] != 0) mag = mags[0];
    if (v.m_bChannelB && mags[1] != 0) mag = mags[1];
    return mag;
}

} // namespace

void CPeriodView::OnBavMiniMax() { WriteBavMiniMaxReport(1); }

void CPeriodView::WriteBavMiniMaxReport(int openInWordpad) {
    platform::Host& h = host();
    const bool phaseView = m_bPhaseView == 1;
    const bool survey = m_bNoCompStrip == 1;
    const bool reportMax = m_nExtremaMax > 0;
    const bool reportMin = m_nExtremaMin == 1 || m_nExtremaMin == 2;

    // 1, 2: comment, constellation and designation.
    std::string comment = m_strMethodNote + " " + m_strMiniMaxNote1;
    if (phaseView) comment = "#RED " + comment;
    const minimax::StarName star = minimax::SplitStarName(m_strStarName);
    if (star.constellation.size() != 3)
        h.messageBox("Sternbild Kürzel möglicherweise falsch, muss 3 Zeichen lang sein.", star.constellation);

    // 3: an observer code of more than six characters is cut after its seventh.
    if (strnlen(m_szBavCode, sizeof m_szBavCode) > 6) {
        h.messageBox("BAV Kürzel möglicherweise falsch,",
                     std::string(m_szBavCode, strnlen(m_szBavCode, sizeof m_szBavCode)));
        m_szBavCode[7] = '\0';
    }

    // 4 to 7: the stops.
    if (!(m_dJDmin >= 10000 && m_dJDmin <= 2499999)) {
        h.messageBox("JDmin falsch", "Abbruch:");
        return;
    }
    if (m_nExtremaMax == 0 && m_nExtremaMin == 0) {
        h.messageBox("weder Max- noch Minimum angeklickt", "Abbruch:");
        return;
    }
    if (m_dJDMaximum == m_dJDMinimum && m_dJDMaximum > 1000) h.messageBox("JD Maximum = JD Minimum", "WARNUNG/FEHLER");
    if (m_dJDMaximumHel == m_dJDMinimumHel && m_dJDMaximumHel > 1000)
        h.messageBox("JDhel Maximum = JDhel Minimum", "WARNUNG/FEHLER");
    if (!survey) {
        // Only a timed geocentric extremum can lack its heliocentric time: one not timed yet is the cause the
        // stop below names, and heliocentric data have no other time. With coordinates given, the time was
        // taken before them.
        const bool coordinates = !(m_nRAh == 0 && m_fRAmin == 0 && m_fDEdeg == 0);
        const char* noHeliocentric =
            coordinates
                ? "JD heliozentrisch ist nicht berechnet worden.\r Die Koordinaten kamen nach der Zeitbestimmung: "
                  "bitte das Extremum neu bestimmen!"
                : "JD heliozentrisch ist nicht berechnet worden.\r Bitte Koordinaten eingeben!";
        if (m_nHJD == 0 && reportMax && m_dJDMaximum != 0 && m_dJDMaximumHel == 0)
            h.messageBox(noHeliocentric, "Warnung für das Maximum:");
        if (m_nHJD == 0 && reportMin && m_dJDMinimum != 0 && m_dJDMinimumHel == 0)
            h.messageBox(noHeliocentric, "Warnung für das Minimum:");
        const char* stop = nullptr;
        if (m_nHJD < 0) {
            // Neither geocentric nor heliocentric: a time of these data fits in no field of the report.
            if (reportMax)
                stop = "Fehler beim Maximum\nDie Zeitbasis der Daten ist unbestimmt (JD oder HJD?): die Zeit kann "
                       "weder als JD noch als HJD berichtet werden.";
            else if (reportMin)
                stop = "Fehler beim Minimum\nDie Zeitbasis der Daten ist unbestimmt (JD oder HJD?): die Zeit kann "
                       "weder als JD noch als HJD berichtet werden.";
        } else if (m_nHJD == 0) {
            if (reportMax && m_dJDMaximum == 0)
                stop = "Fehler beim Maximum\nJD ist geo JDmaximum(geo) ist 0";
            else if (reportMin && m_dJDMinimum == 0)
                stop = "Fehler beim Minimum\nJD ist geo JDminimum(geo) ist 0";
        } else {
            if (reportMax && m_dJDMaximumHel == 0)
                stop = "Fehler beim Maximumhel\nJD ist heliozentrisch JDmaximumhel == 0";
            else if (reportMin && m_dJDMinimumHel == 0)
                stop = "Fehler beim Minimumhel\nJD ist heliozentrisch JDminimumhel == 0";
        }
        if (stop) {
            h.messageBox(stop, "Abbruch:");
            return;
        }
    }

    // 8: scatter of the times against the shown span or the period.
    auto scatter = [&](bool maximum, float error) {
        double ratio;
        if (phaseView)
            ratio = error / m_dPeriod;
        else if (m_bLightCurveView == 1 && m_bSrcKepler != 1)
            ratio = error / (m_dJDmax - m_dJDmin);
        else
            return;
        const char* view = phaseView ? "FA" : "LK";
        const char* kind = maximum ? "Maximum" : "Minimum";
        if (ratio < 0.01)
            h.messageBox(platform::format("%s: Streuung für %s-Zeitpunkt wahrscheinlich zu klein, < 1%%", view, kind),
                         "Warnung");
        if (ratio > 0.25)
            h.messageBox(platform::format("%s: Streuung für %s-Zeitpunkt wahrscheinlich zu groß, > 25%%", view, kind),
                         "Warnung");
    };
    if (reportMax) scatter(true, m_fErrMax);
    if (reportMin) scatter(false, m_fErrMin);

    // 9: the time in the names: the minimum's when both are reported.
    double nameTime = 0;
    if (reportMax) nameTime = m_dJDMaximumHel > 1000 ? m_dJDMaximumHel : m_dJDMaximum;
    if (reportMin) nameTime = m_dJDMinimumHel > 1000 ? m_dJDMinimumHel : m_dJDMinimum;

    // 10, 21: the time texts, from the survey's own times or from the photometry's JD and HJD.
    TimeTexts maxTexts, minTexts;
    if (survey) {
        // Without a time there is nothing to report: after the warning no report is written.
        if (phaseView && m_dDrawnValue <= 0) {
            h.messageBox("kein Max/min vorhanden", "Faltung - Warnung!");
            return;
        }
        if (phaseView && m_strMethodNote.find("Faltungskurve") == std::string::npos)
            comment = m_strMethodNote + "Faltungskurve";
        auto surveyTexts = [&](bool reported, double jd, double hjd, TimeTexts& texts, const char* none) {
            if (!reported) return true;
            const double time = phaseView ? m_dDrawnValue : (m_nHJD != 0 ? hjd : jd);
            (m_nHJD != 0 ? texts.hjd : texts.jd) = minimax::TimeText(time);
            nameTime = time;
            if (time > 0) return true;
            h.messageBox(none, "Warnung!");
            return false;
        };
        if (!surveyTexts(reportMax, m_dJDMaximum, m_dJDMaximumHel, maxTexts, "kein Maximum vorhanden")) return;
        if (!surveyTexts(reportMin, m_dJDMinimum, m_dJDMinimumHel, minTexts, "kein Minimum vorhanden")) return;
    } else {
        auto ownTexts = [&](double jd, double hjd, TimeTexts& texts) {
            if (m_nHJD == 1) {
                if (hjd > 1000) texts.hjd = minimax::TimeText(hjd);
            } else {
                // A heliocentric time on another whole day than its JD is left out; the JD is written.
                if (std::floor(hjd) == std::floor(jd)) texts.hjd = minimax::TimeText(hjd);
                texts.jd = minimax::TimeText(jd);
            }
        };
        ownTexts(m_dJDMaximum, m_dJDMaximumHel, maxTexts);
        ownTexts(m_dJDMinimum, m_dJDMinimumHel, minTexts);
    }

    // 11: observer code, with the second observer's, and its checks.
    std::string observer(m_szBavCode, strnlen(m_szBavCode, sizeof m_szBavCode));
    const std::string observer2(m_szBavCode2, strnlen(m_szBavCode2, sizeof m_szBavCode2));
    if (observer2.size() > 1) {
        observer += observer2;
        if (observer.size() > 6) h.messageBox(observer, "BAV-Kürzel zu lang");
        const std::vector<std::string> teams = TeamCodes(m_strBavTeams);
        if (!teams.empty() && !ContainsTeamCode(observer, teams))
            h.messageBox(observer, "Team, muss in BAV-Beobachterliste eingetragen sein");
    }

    // 12 to 14: source tag, filter tag, type letters.
    std::string source;
    if (m_bNoCompStrip) source = "DATAMINING";
    if (m_nAsasCurves > 0) source = "ASAS";
    if (m_bSrcCss) source = "CSS";
    if (m_bSrcNsvs) source = "NSCS";
    if (m_bSrcSwasp) source = "SWASP";
    if (m_bSrcKepler) source = "KEPLER";
    if (m_nSrcMacho) source = "MACHO";
    const std::string filterText(m_szFilter, strnlen(m_szFilter, sizeof m_szFilter));
    const std::string filterTag = filterText.find("na") != std::string::npos ? "" : filterText;
    std::string types;
    if (reportMax) types = "X";
    if (m_nExtremaMin == 1) types += "N";
    if (m_nExtremaMin == 2) types += "Ns";

    // 15 to 17: names. The folder is that of the default path; a name that does not fit is refused whole.
    const std::string folder = platform::folderOf(m_strDefaultDir);
    std::string reportName = minimax::ReportFileName(star, nameTime, filterTag, observer, types, source);
    const std::string jpegName = minimax::PictureName(folder, star, nameTime, filterTag, observer, ".jpg");
    const std::string pngName = minimax::PictureName(folder, star, nameTime, filterTag, observer, ".png");
    for (const std::string& name : {folder + reportName, jpegName, pngName}) {
        if (name.size() >= static_cast<std::size_t>(kPathSize)) {
            h.messageBox(name, "Abbruch: Pfad und Dateiname sind zu lang");
            return;
        }
    }
    platform::copyText(m_szMiniMaxFile, sizeof m_szMiniMaxFile, jpegName);
    platform::copyText(m_szPngName, sizeof m_szPngName, pngName);
    if (std::size_t blank = reportName.find(' '); blank != std::string::npos) reportName[blank] = '!';
    // Without a folder the report goes to the current folder.
    const std::string reportPath = h.resolvePath(folder + reportName);
    if ((folder + reportName).find(' ') != std::string::npos)
        h.messageBox("Pfad, BAV-Kürzel, Filter\n dürfen keine Leerzeichen enthalten", "Problem aufgetreten!");

    // 18: the picture name for the user to paste.
    CopyToClipboard(m_szMiniMaxFile);

    // 23, 24: the records.
    minimax::Record common;
    common.constellation = star.constellation;
    common.designation = star.designation;
    common.camera = std::string(m_szCamera, strnlen(m_szCamera, sizeof m_szCamera));
    common.filter = filterText;
    common.pointsRead = m_nPointsRead;
    common.observer = observer;
    common.telescope = std::string(m_szTelescope, strnlen(m_szTelescope, sizeof m_szTelescope));
    common.focalLength = std::string(m_szFocalLength, strnlen(m_szFocalLength, sizeof m_szFocalLength));
    common.comment = comment;
    const std::string secondary = m_nExtremaMin == 2 ? "s" : minimax::kNotAvailable;
    // A finder's list is reported while the window shows one of its entries; an extremum timed afterwards is
    // reported by itself, as the time in the report's name says.
    const auto showsListEntry = [](int found, int shown, const double* times, double jd, double hjd) {
        if (found <= 0 || shown < 1 || shown > std::min(found, kFoundSlots - 1)) return false;
        return times[shown] == jd || times[shown] == hjd;
    };
    const bool maxList = showsListEntry(m_nMaxFound, m_nMaxShown, m_dFoundMaxJD, m_dJDMaximum, m_dJDMaximumHel);
    const bool minList = showsListEntry(m_nMinFound, m_nMinShown, m_dFoundMinJD, m_dJDMinimum, m_dJDMinimumHel);
    std::vector<minimax::Record> records;
    if (!maxList && reportMax) {
        minimax::Record r = common;
        r.maximum = true;
        r.jdText = maxTexts.jd;
        r.hjdText = maxTexts.hjd;
        r.error = m_fErrMax;
        r.magnitude = ShownMagnitude(*this, m_fMaxMag);
        records.push_back(r);
    }
    if (!minList && reportMin) {
        minimax::Record r = common;
        r.jdText = minTexts.jd;
        r.hjdText = minTexts.hjd;
        r.error = m_fErrMin;
        r.secondary = secondary;
        r.magnitude = ShownMagnitude(*this, m_fMinMag);
        records.push_back(r);
    }
    // Every entry of a finder list carries its own time, in the phase view too, in the curve's own time base:
    // heliocentric times as HJD; other times as JD, for own photometry of geocentric data with the HJD that the
    // star's coordinates give when it falls on the same whole day (as for the timed extremum).
    const bool heliocentricTimes = CurveTimesAreHeliocentric();
    const bool heliocentricTwin = !survey && m_nHJD == 0 && HasStarCoordinates();
    auto listRecords = [&](bool maximum, const double* times, const float* mags, int found) {
        for (int k = 1; k <= std::min(found, kFoundSlots - 1); ++k) {
            minimax::Record r = common;
            r.maximum = maximum;
            const double t = times[k];
            if (heliocentricTimes) {
                r.hjdText = minimax::TimeText(t);
            } else {
                r.jdText = minimax::TimeText(t);
                const double hjd = heliocentricTwin ? HeliocentricJD(t) : 0;
                if (heliocentricTwin && std::floor(hjd) == std::floor(t)) r.hjdText = minimax::TimeText(hjd);
            }
            r.error = maximum ? m_fErrMax : m_fErrMin;
            r.secondary = maximum ? minimax::kNotAvailable : secondary;
            r.magnitude = mags[k];
            records.push_back(r);
        }
    };
    if (reportMin && minList) listRecords(false, m_dFoundMinJD, m_fFoundMinMag, m_nMinFound);
    if (reportMax && maxList) listRecords(true, m_dFoundMaxJD, m_fFoundMaxMag, m_nMaxFound);

    // 19, 20, 25: the file, replacing an old one.
    std::string writeError;
    if (!platform::writeWholeFile(reportPath, minimax::ComposeReport(records), &writeError)) {
        h.messageBox(reportPath + "\n" + writeError, "Fehler: File konnte nicht geschrieben werden");
        return;
    }

    // 22: the filter check.
    static const char* const kFilters[] = {"TG", "o", "-Ir", "-I-U", "TR", "TB",  "U",
                                           "B",  "V", "R",   "I",    "CV", "RGB", "na"};
    bool knownFilter = false;
    for (const char* f : kFilters) knownFilter = knownFilter || filterText == f;
    if (m_nInfoMode == 1 && !knownFilter)
        h.messageBox(
            "Filter sollte TR, TG, TB, RGB, o, -Ir, -I-U\noder U,B,V (Johnson), R,I (Cousins),\nCV oder na sein",
            "Warnung Filter");

    h.beep(800, 100);
    // The report's own screen picture: its name is formed now, so it never offers the report again.
    SaveScreenPng(1, false);
    if (openInWordpad == 1) RunWordpad(reportPath);
}

} // namespace orvane
