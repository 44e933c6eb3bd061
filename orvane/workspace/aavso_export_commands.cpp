// The AAVSO Extended exports: the light curve (point by point or per night) and the averaged report. The rows
// are composed first; a file is made only when there is something to write.

#include <string>

#include "orvane/files/aavso_export.h"
#include "orvane/files/bav_report.h"
#include "orvane/files/magnitude.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr const char* kNothingToWrite = "Nichts zu schreiben: keine gültigen Messwerte für diesen Filter";

bool AllColourTermsZero(const float* t) { return t[0] == 0 && t[1] == 0 && t[2] == 0; }

// The message for a text field wider than the format allows: the user shortens it in the settings.
void RefuseLongText(platform::Host& h, const AavsoLongField& field) {
    h.messageBox(platform::format("%s darf höchstens %zu Zeichen lang sein:\n%s\n\nÄndern in Light curve/Settings.",
                                  field.field.c_str(), field.limit, field.text.c_str()),
                 "Abbruch:");
}

// The star name as NAME: none, after the message, when it has no blank or "_", holds a character a report may
// not hold, or the name, check star or chart is wider than the format allows.
std::optional<std::string> CheckedName(CPeriodView& v) {
    platform::Host& h = v.host();
    const std::optional<std::string> name = AavsoStarName(v.m_strStarName);
    if (!name) {
        h.messageBox("Name muss _ oder Space enthalten", "Abbruch:");
        return std::nullopt;
    }
    if (v.m_strStarName.find_first_of(kForbiddenNameCharacters) != std::string::npos) {
        h.messageBox(kForbiddenNameText, "Abbruch");
        return std::nullopt;
    }
    if (const std::optional<AavsoLongField> field = AavsoLongTextField(v, *name)) {
        RefuseLongText(h, *field);
        return std::nullopt;
    }
    return name;
}

// False, after the message, when a NOTES, MERR or KMAG of the rows is wider than the format allows.
bool RowsFit(CPeriodView& v, const AavsoRows& rows) {
    if (rows.longNotes) {
        RefuseLongText(v.host(), *rows.longNotes);
        return false;
    }
    if (!rows.longNumber) return true;
    const AavsoLongField& field = *rows.longNumber;
    v.host().messageBox(platform::format("%s darf höchstens %zu Zeichen lang sein: %s in der Zeile mit DATE %.4f\n\n"
                                         "Den Messpunkt prüfen oder ausschalten.",
                                         field.field.c_str(), field.limit, field.text.c_str(), field.date),
                        "Abbruch:");
    return false;
}

// V-C differences would go out as standard magnitudes: refused, after the message, until a star file gives the
// comparison star's catalogue magnitude.
bool RefuseDifferences(CPeriodView& v) {
    if (!HoldsDifferencesToComparison(v)) return false;
    v.host().messageBox(
        "Die Helligkeiten sind Differenzen zum Vergleichsstern (MUNIWIN V-C), keine Standardhelligkeiten.\n"
        "Die AAVSO-Datei würde sie als Helligkeiten des Sterns melden.\n\n"
        "Zuerst eine star-Datei mit der Katalog-Helligkeit des Vergleichssterns laden (Light curve/Settings, "
        "'val' gesetzt).",
        "Abbruch:");
    return true;
}

} // namespace

// Data whose file named no time base: a MUNIWIN file without "heliocentric" or "geocentric".
bool CPeriodView::AskTimeBaseIfUnknown() {
    if (m_nHJD == 0 || m_nHJD == 1) return true;
    const int answer = host().messageBox("Es wurde kein Hinweis auf JD oder HJD gefunden", "Sind die Daten HJD?",
                                         platform::Buttons::YesNoCancel);
    if (answer == platform::IDCANCEL) return false;
    m_nHJD = answer == platform::IDYES ? 1 : 0;
    return true;
}

void CPeriodView::OnBavAavsoLightCurve() {
    platform::Host& h = host();
    const std::optional<std::string> name = CheckedName(*this);
    if (!name || RefuseDifferences(*this)) return;
    if (m_b4xBinned == 1 && m_bDayAveraged == 1) {
        h.messageBox(" MittelWert4==1 UND  tagesMittel== TRUE, das geht nicht", "ABBRUCH:");
        return;
    }
    if (std::string(m_szCheckStar).find("na") != std::string::npos)
        h.messageBox("KNAME (check star) ist nicht eingegeben", "Abbruch:");
    if (std::string(m_szChart).find("na") != std::string::npos) h.messageBox("ChartDatum = na ", "WARNUNG");
    const std::string filter = m_szFilter;
    if (!IsAavsoLightCurveFilter(filter)) {
        h.messageBox("Filter muss TG (grün), CV (ohneFilter), RGB (Farbkorrektur) oder TRTGTB sein", "Abbruch:");
        return;
    }
    if (filter == "TRTGTB" && !AllColourTermsZero(m_fTrans)) {
        h.messageBox("Bei TRTGTB muss Tr=Tv=Tb=0 sein", "Abbruch:");
        return;
    }
    if (filter == "TRTGTB" && m_bDayAveraged == 1) {
        h.messageBox("TRTGTB für Tagesmittel ist noch nicht programmiert", "ABBRUCH:");
        return;
    }
    const AavsoRows rows = AavsoLightCurveRows(*this, *name);
    if (rows.rows == 0) {
        h.messageBox(kNothingToWrite, "Abbruch:");
        return;
    }
    if (!RowsFit(*this, rows) || !AskTimeBaseIfUnknown()) return;
    if (rows.colourRows > 0 && AllColourTermsZero(m_fTrans))
        h.messageBox("Tr, Tv und Tg sind 0.0, das kann nicht Farbtransformation sein", "WARNUBG!!");

    const std::string path = h.resolvePath(platform::folderOf(m_strDefaultDir) + AavsoLightCurveFileName(*this, *name));
    if (!ReplaceReportAllowed(path)) return; // averaged reports may have been appended to it
    if (!WriteReportText(path, "w+", AavsoHeader(*this, false) + rows.text)) return;
    m_strExportFile = path;
    KeepLastPointErrors(*this);

    const int k = m_iStar < 0 || m_iStar >= kMaxStars ? 0 : m_iStar;
    const char* caption = "Check-Star: Mittelwert von Messwert (Katalogwert)";
    if (filter == "TG" || filter == "CV")
        h.messageBox(platform::format("Quality check-star:   magG= %4.3f (%4.3f) ", rows.checkMean[0], m_fCompMagV[k]),
                     caption);
    else
        h.messageBox(
            platform::format("Quality check-star:  magR= %4.3f (%4.3f) magG= %4.3f (%4.3f) magB= %4.3f (%4.3f)",
                             rows.checkMean[2], m_fCompMagR[k], rows.checkMean[0], m_fCompMagV[k], rows.checkMean[1],
                             m_fCompMagB[k]),
            caption);
    RunWordpad(path);
}

void CPeriodView::OnBavAavsoReportAverage() {
    platform::Host& h = host();
    const std::optional<std::string> name = CheckedName(*this);
    if (!name || RefuseDifferences(*this)) return;
    if (std::string(m_szCheckStar).find("na") != std::string::npos)
        h.messageBox("KNAME (check star) ist nicht eingegeben", "Warnung:");
    const std::string filter = m_szFilter;
    if (!IsAavsoLightCurveFilter(filter)) {
        h.messageBox("Filter muss TG (grün),CV (ohneFilter) oder RGB/TRTGTB sein", "Abbruch:");
        return;
    }
    // An untimed maximum is dated in the middle of the curve, without taking that as a timing.
    const bool inRange = m_dJDMaximum >= m_dJDmin && m_dJDMaximum <= m_dJDmax;
    const double date = inRange ? m_dJDMaximum : (m_dJDmin + m_dJDmax) / 2;
    const AavsoAverageValues values = AavsoReportValues(*this);
    const AavsoRows rows = AavsoAverageRows(*this, values, *name, date);
    if (rows.rows == 0) {
        h.messageBox(kNothingToWrite, "Abbruch:");
        return;
    }
    if (!RowsFit(*this, rows) || !AskTimeBaseIfUnknown()) return;

    bool append = false;
    if (!m_strExportFile.empty())
        append =
            h.messageBox(m_strExportFile, "Ergebnis an Datei anhängen?", platform::Buttons::YesNo) == platform::IDYES;
    const std::string path =
        append ? m_strExportFile
               : h.resolvePath(platform::folderOf(m_strDefaultDir) + AavsoAverageFileName(*this, *name));
    // A file that is gone gets its header again.
    const bool header = !append || !platform::fileExists(path);
    if (!append && !ReplaceReportAllowed(path)) return;

    const char* scatter = "Warnung!";
    auto odd = [](float sigma) { return sigma < 0.01f || sigma > 2.0f; };
    // Only the channels written: one-colour data have no blue and red scatter.
    if (rows.channelWritten[kChannelV] && odd(values.sigma[kChannelV]))
        h.messageBox("Streuung visuell (G) problematisch, < 0,01, > 2.0", scatter);
    if (rows.channelWritten[kChannelR] && odd(values.sigma[kChannelR]))
        h.messageBox("Streuung Rot problematisch, < 0,01, > 2.0", scatter);
    if (rows.channelWritten[kChannelB] && odd(values.sigma[kChannelB]))
        h.messageBox("Streuung Blau problematisch, < 0,01, > 2.0", scatter);
    if (rows.colourRows > 0 && AllColourTermsZero(m_fTrans))
        h.messageBox("Tr, Tv und Tg sind 0.0, das kann nicht Farbtransformation sein", "WARNUBG!!");

    // Appended rows follow the file's last observer code and date type: where these differ, they are given again.
    const std::string text =
        header ? AavsoHeader(*this, true) + rows.text
               : AavsoAppendedParameters(platform::readWholeFile(path).value_or(""), *this) + rows.text;
    if (!WriteReportText(path, header ? "w" : "a", text)) return;
    m_strExportFile = path;

    const int k = m_iStar < 0 || m_iStar >= kMaxStars ? 0 : m_iStar;
    const char* caption = "Check-Star: Mittelwert von Messwert, (Katalogwert)";
    if (filter == "TG" || filter == "CV")
        h.messageBox(platform::format("Quality check-star:  magG= %4.3f (%4.3f)", rows.checkMean[0], m_fCompMagV[k]),
                     caption);
    else
        h.messageBox(
            platform::format("Quality check-star:  magR= %4.3f (%4.3f) magG= %4.3f (%4.3f) magB= %4.3f (%4.3f)",
                             rows.checkMean[2], m_fCompMagR[k], rows.checkMean[0], m_fCompMagV[k], rows.checkMean[1],
                             m_fCompMagB[k]),
            caption);
    RunWordpad(path);
}

} // namespace orvane
