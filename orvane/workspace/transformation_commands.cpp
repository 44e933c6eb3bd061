// The colour transformation commands: fit the coefficients from the comparison stars, report them, and keep
// them in transformation.ini in the program folder.

#include <string>

#include "orvane/files/colour_transformation.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr const char* kIniName = "transformation.ini";

} // namespace

// A report is written whole or not at all (TextFile): a failed write leaves the file as it was, and the message
// says whether the file could not be opened or not be written, and why.
bool CPeriodView::WriteReportText(const std::string& path, const char* mode, const std::string& text) {
    platform::TextFile file;
    if (!file.open(path, mode)) {
        host().messageBox(path + "\n" + file.error(), "Fehler: File konnte nicht geöffnet werden");
        return false;
    }
    const bool written = file.write(text);
    if (!file.close() || !written) {
        host().messageBox(path + "\n" + file.error() + "\nDie Datei ist unverändert.",
                          "Fehler: File konnte nicht geschrieben werden");
        return false;
    }
    return true;
}

// A report file that is there may hold more than this report would write (nights appended to it): it is
// emptied only when the user says so.
bool CPeriodView::ReplaceReportAllowed(const std::string& path) {
    return !platform::fileExists(path) ||
           host().messageBox("Die Datei gibt es schon:\n" + path + "\nErsetzen?", "Datei ersetzen?",
                             platform::Buttons::YesNo) == platform::IDYES;
}

void CPeriodView::OnColourTransformation() {
    platform::Host& h = host();
    // Final magnitudes as read carry no instrumental values of their own.
    if (m_bThreeColours != 1 || m_nComputeMode == 1) {
        h.beep(800, 500);
        return;
    }
    // Means of merged points are no magnitudes their fluxes give again: the coefficients could not be applied,
    // and the means would pass for transformed ones.
    if (m_bPointsMerged) {
        h.messageBox("Die Punkte sind Mittelwerte: ihre Helligkeiten werden nicht neu berechnet.\nDie "
                     "Farbtransformation vor dem Mitteln durchführen.",
                     "Abbruch:");
        return;
    }
    if (h.messageBox("Transformationkeffizienten werden aus Vergleichssternen\r\n berechnet,zugewiesen und verwendet.",
                     "Farbkorrektur durchführen?", platform::Buttons::YesNo) != platform::IDYES)
        return;
    if (CharacterCount(m_strStarName) > 40) {
        h.messageBox(m_strStarName, "BAV Abbruch: Name darf höchstens 40 Zeichen lang sein (z.B. AR_HER oder ORI "
                                    "GSC12345-12345");
        return;
    }
    if (m_strStarName.find_first_of(" _") == std::string::npos) {
        h.messageBox("Name muss _ oder Space enthalten", "Abbruch:");
        return;
    }
    const std::optional<ColourFit> fit = FitColourTransformation(*this);
    if (!fit) {
        h.messageBox("Zu wenige Vergleichssterne für die Farbtransformation", "Abbruch:");
        return;
    }
    const std::string path =
        h.resolvePath(TransformationReportName(m_strStarName, m_dJDmin, m_szBavCode, m_b4xBinned == 1));
    if (!WriteReportText(path, "a+", ComposeTransformationReport(*this, *fit))) return;

    platform::copyText(m_szReportFile, sizeof m_szReportFile, path);
    for (std::size_t k = 0; k < fit->coefficients.size(); ++k) m_fTrans[k] = fit->coefficients[k];
    m_bTransValid = 1;
    m_nPointsBeforeAdd = 0;
    CalculateMagnitudesKeepingElements();
    platform::copyText(m_szFilter, sizeof m_szFilter, "RGB");
    invalidate();
    RunWordpad(path);
    h.beep(800, 500);
}

void CPeriodView::OnTransformationOpen() { ReadTransformationIni(); }

void CPeriodView::OnTransformationSave() { SaveTransformationIni(); }

int CPeriodView::ReadTransformationIni() {
    const std::string path = platform::joinPath(m_strProgramDir, kIniName);
    const std::optional<std::string> text = platform::readWholeFile(path);
    if (!text) {
        host().messageBox("File existiert nicht", path);
        return 1;
    }
    const std::optional<TransformationCoefficients> read = ParseTransformationIni(*text);
    if (!read) {
        host().messageBox("INI nicht korrekt", "WARNUNG");
        return 1;
    }
    for (std::size_t k = 0; k < read->size(); ++k) m_fTrans[k] = (*read)[k];
    return 1;
}

int CPeriodView::SaveTransformationIni() {
    const std::string path = platform::joinPath(m_strProgramDir, kIniName);
    std::string error;
    if (!platform::writeWholeFile(path, FormatTransformationIni(m_fTrans), &error))
        host().messageBox(path + "\n" + error + "\nDie Datei ist unverändert.",
                          "Fehler: File konnte nicht geschrieben werden");
    return 1;
}

} // namespace orvane
