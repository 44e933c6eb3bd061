/*
 * Builds the file names and texts of three column exports from the light-curve model. The ETD and
 * HADS paths include a folder, while the LiKu2 name has none. Each composer walks the points up to
 * the count that Points returns and writes only points whose variable magnitude IsUsableMagnitude
 * accepts. HADS also needs a JD above 100, and LiKu2 a JD above 1000.
 */
#include "orvane/files/column_exports.h"

#include <algorithm>

#include "orvane/files/append_format.h"

namespace orvane {

namespace {

std::string Replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

std::string WithoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

int Points(const LightCurveModel& v) { return ClampedCount(v.m_nPoints, kMaxPoints); }

// A point whose variable has no magnitude (a point of another band only, or a value no reader could take) is no
// observation of these columns.
bool HasMagnitude(const LightCurveModel& v, int i) { return IsUsableMagnitude(v.m_fMag[i]); }

} // namespace

std::string EtdReportPath(const LightCurveModel& v, const std::string& folder) {
    return folder + "ETD-Report-" + Replaced(v.m_strStarName, ' ', '_') + ".txt";
}

std::string ComposeEtdReport(const LightCurveModel& v) {
    std::string text;
    for (int i = 0; i < Points(v); ++i)
        if (HasMagnitude(v, i))
            AppendFormat(text, "%5.5f   %5.4f   %5.4f\n", v.m_dJD[i], v.m_fMag[i], v.m_fStarSigma[1]);
    return text;
}

std::string HadsReportPath(const LightCurveModel& v, const std::string& folder) {
    return folder + "HADS-Report-" + WithoutBlanks(v.m_strStarName) + ".txt";
}

std::string ComposeHadsReport(const LightCurveModel& v) {
    std::string text = "#  \n";
    AppendFormat(text, "#Object: %s \n", v.m_strStarName.c_str());
    AppendFormat(text, "#Author: %s  BAV: %s\n", v.m_szObserverName, v.m_szBavCode);
    AppendFormat(text, "#Observatory: %s\n", v.m_szLocation);
    AppendFormat(text, "#Telescope: %s %s\n", v.m_szTelescope, v.m_szFocalLength);
    AppendFormat(text, "#Detector: %s Binning: %s\n", v.m_szCamera, v.m_szBinning);
    AppendFormat(text, "#Filter: %s\n", v.m_szFilter);
    AppendFormat(text, "\n# HJD    %s  mag\n", v.m_szFilter);
    for (int i = 0; i < Points(v); ++i)
        if (v.m_dJD[i] > 100 && HasMagnitude(v, i)) AppendFormat(text, "%5.5f   %5.4f\n", v.m_dJD[i], v.m_fMag[i]);
    return text;
}

std::string LiKu2ReportName(const LightCurveModel& v) {
    std::string name;
    // With %.2f, a JDmin of 2459000.456 gives "2459000.46". Blanks in the star name, observer code
    // and filter all become "_" afterwards.
    AppendFormat(name, "LiKu2-Report-%s_%.2f_%s_%s.txt", v.m_strStarName.c_str(), v.m_dJDmin, v.m_szBavCode,
                 v.m_szFilter);
    return Replaced(name, ' ', '_');
}

std::string ComposeLiKu2Report(const LightCurveModel& v) {
    std::string text;
    for (int i = 0; i < Points(v); ++i)
        if (v.m_dJD[i] > 1000 && HasMagnitude(v, i)) AppendFormat(text, "%5.5f  %5.4f  10\n", v.m_dJD[i], v.m_fMag[i]);
    return text;
}

} // namespace orvane
