/*
 * Builds the name and the text of the BAV report from a LightCurveModel. SplitBavReportStar cuts
 * the star name into a first word and a dashed rest, and BavReportName joins these with the
 * minimum JD and the observer codes. HasForbiddenReportCharacter checks the folder and name
 * against kForbiddenNameCharacters. ComposeBavReport appends, through AppendFormat, the equipment
 * header, the comparison stars and colour coefficients (only when m_bNoCompStrip is 0), the
 * Fourier coefficients and one row per usable point.
 */
#include "orvane/files/bav_report.h"

#include <algorithm>
#include <cstring>

#include "orvane/files/append_format.h"

namespace orvane {

std::optional<BavReportStar> SplitBavReportStar(const std::string& starName) {
    if (starName.find_first_of(" _") == std::string::npos) return std::nullopt;
    std::string copy = starName;
    std::replace(copy.begin(), copy.end(), '_', ' ');
    // After the replacement a blank is certain, because the check above found a blank or "_":
    // "SS_Cyg V" gives first "SS" and rest "Cyg-V".
    const std::size_t blank = copy.find(' ');
    BavReportStar star{copy.substr(0, blank), copy.substr(blank + 1)};
    std::replace(star.rest.begin(), star.rest.end(), ' ', '-');
    return star;
}

std::string BavReportName(const LightCurveModel& v, const BavReportStar& star) {
    std::string path;
    // "%5.0f" of the JD less 2400000 rounds it to a whole day: a minimum of 2459000.4 gives
    // "59000".
    AppendFormat(path, v.m_b4xBinned == 1 ? "%s_%s_%5.0f_%s%s_report_4xbin.txt" : "%s_%s_%5.0f_%s%s_report.txt",
                 star.first.c_str(), star.rest.c_str(), v.m_dJDmin - 2400000, v.m_szBavCode, v.m_szBavCode2);
    return path;
}

bool HasForbiddenReportCharacter(const std::string& folder, const std::string& name) {
    const std::string path = folder + name;
    // The scan starts at index 1, so the first character is never tested; a "/" is passed over
    // only inside the folder part, and one in the name counts as forbidden.
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/' && i < folder.size()) continue;
        if (std::strchr(kForbiddenNameCharacters, path[i]) != nullptr) return true;
    }
    return false;
}

namespace {

// A magnitude as "%5.3f", or "na" in the same width when there is none.
std::string MagnitudeText(float mag) {
    std::string text;
    if (IsUsableMagnitude(mag))
        AppendFormat(text, "%5.3f", mag);
    else
        text = "   na";
    return text;
}

} // namespace

std::string ComposeBavReport(const LightCurveModel& v) {
    // Counts are clamped to the array sizes, so the loops below stay inside the model's arrays.
    const int stars = ClampedCount(v.m_nStars, kMaxStars);
    const int points = ClampedCount(v.m_nPoints, kMaxPoints);
    std::string t;
    // The reserve is an estimate per point, larger in three-colour mode, plus room for the header.
    t.reserve(static_cast<std::size_t>(points) * (v.m_bThreeColours == 1 ? 90 + 22 * stars : 30 + 9 * stars) + 4096);
    AppendFormat(t, "Report-Datei %s\n", v.m_strStarName.c_str());
    // A comment of three characters or fewer is left out.
    if (v.m_strReportComment.size() > 3) {
        t += "\nComment Report:";
        AppendFormat(t, "\n%s\n", v.m_strReportComment.c_str());
    }
    AppendFormat(t, "\nKamera       = %s", v.m_szCamera);
    if (v.m_b4xBinned == 1) t += "    Mittelwert aus 4 Messungen";
    AppendFormat(t, "\nChipsize     = %s", v.m_szChipSize);
    AppendFormat(t, "\nPixelabstand = %s", v.m_szPixelPitch);
    AppendFormat(t, "\nBinning      = %s", v.m_szBinning);
    AppendFormat(t, "\nBelichtung   = %s", v.m_szExposure);
    AppendFormat(t, "\nISO          = %s", v.m_szISO);
    AppendFormat(t, "\nTeleskop     = %s", v.m_szTelescope);
    AppendFormat(t, "\nBrennweite   = %s", v.m_szFocalLength);
    AppendFormat(t, "\nBeobachter   = %s", v.m_szObserverName);
    AppendFormat(t, "\nOrt          = %s", v.m_szLocation);

    if (v.m_bNoCompStrip == 0) {
        // The stars of the ensemble: one a star file left out has no catalogue magnitude to list.
        const int ensemble = std::min(stars, v.EnsembleStars());
        t += "\n\nVergleichssterne (Katalogwerte):";
        for (int s = 1; s < ensemble; ++s)
            AppendFormat(t, "\n %s  %5.3f  %5.3f  %5.3f   (V,B,R)", v.m_szStarNames[s], v.m_fCompMagV[s],
                         v.m_fCompMagB[s], v.m_fCompMagR[s]);
        t += "\n\nVergleichssterne (Katalog und MW sowie SA berechnet aus anderen Vergleichssternen):";
        for (int s = 1; s < ensemble; ++s)
            AppendFormat(t,
                         "\n %s \t Katalog_V=%6.3f  MW_V=%6.3f  SA_V=%6.4f \t Katalog_B=%6.3f  MW_B=%6.3f  SA_B=%6.4f "
                         "\t Katalog_R=%6.3f  MW_R=%6.3f  SA_R=%6.4f",
                         v.m_szStarNames[s], v.m_fCompMagV[s], v.m_fStarAvg[s], v.m_fStarSigma[s], v.m_fCompMagB[s],
                         v.m_fStarAvgB[s], v.m_fStarSigmaB[s], v.m_fCompMagR[s], v.m_fStarAvgR[s], v.m_fStarSigmaR[s]);
        // The coefficients are printed in another order than they are stored: Tg is c[1], Tb c[2],
        // Tr c[0], Tbv c[3], Cbv c[5], Tvro c[4], Cvro c[6].
        const float* c = v.m_fTrans;
        AppendFormat(t,
                     "\n\nErgebnisse Farbkorrektur: \n  Tg= %4.3f   Tb= %4.3f   Tr= %4.3f    Tbv= %4.3f  Cbv= %4.3f  "
                     "Tvro= %4.3f  Cvro= %4.3f\n",
                     c[1], c[2], c[0], c[3], c[5], c[4], c[6]);
    }

    AppendFormat(t, "\nFourier-Koeffizienten:\nFourier-Periode= %f d\nNr      A         B", v.FourierFitPeriod());
    // The order is clamped so that n from 0 to order inclusive stays inside the coefficient
    // arrays.
    const int order = std::min(v.m_nFourierOrder, kFourierTerms - 1);
    for (int n = 0; n <= order; ++n) AppendFormat(t, "\n%2i  %9lf %9lf", n, v.m_dFourierA[n], v.m_dFourierB[n]);

    AppendFormat(t, "\n\n#%s              mags ", v.m_nHJD == 1 ? "HJD" : "JD ");
    const bool three = v.m_bThreeColours == 1;
    for (int i = 0; i < points; ++i) {
        // Written as a negation, this also skips a NaN JD, for which any comparison is false.
        if (!(v.m_dJD[i] > 5000)) continue;
        // A band without a magnitude (the channel's "no value" of a point taken in another band) is "na", never
        // a number; a point without any magnitude shown is no measurement.
        const float g = v.m_fMag[i], b = v.m_fMagB[i], r = v.m_fMagR[i];
        // In single-colour mode only the G magnitude decides whether the point is written.
        if (!IsUsableMagnitude(g) && (!three || (!IsUsableMagnitude(b) && !IsUsableMagnitude(r)))) continue;
        AppendFormat(t, "\n%5.6f   ", v.m_dJD[i]);
        if (!three) {
            AppendFormat(t, "%5.4f  ", g);
            continue;
        }
        AppendFormat(t, "%s  %s  %s  (G,B,R)  B-R= %s   instr_mag(Var, V1,V2,..;G,B,R)=", MagnitudeText(g).c_str(),
                     MagnitudeText(b).c_str(), MagnitudeText(r).c_str(),
                     IsUsableMagnitude(b) && IsUsableMagnitude(r) ? MagnitudeText(b - r).c_str() : "   na");
        // Instrumental magnitudes run from s = 0, the variable included.
        for (int s = 0; s < stars; ++s)
            AppendFormat(t, "   %s %s %s ", MagnitudeText(v.m_fInstMagG[s][i]).c_str(),
                         MagnitudeText(v.m_fInstMagB[s][i]).c_str(), MagnitudeText(v.m_fInstMagR[s][i]).c_str());
    }
    // The separate list of comparison-star instrumental magnitudes appears only in single-colour
    // mode; three-colour rows already carry them.
    if (v.m_bNoCompStrip == 0 && !three) {
        t += "\n\n Instrumenten-Helligkeiten Vergleichsstern 1 2 ... :";
        for (int i = 0; i < points; ++i) {
            t += '\n';
            for (int s = 1; s < stars; ++s) AppendFormat(t, "  %s ", MagnitudeText(v.m_fStarMag[s][i]).c_str());
        }
    }
    t += "\n\n\n";
    return t;
}

} // namespace orvane
