// The DataMining commands that load survey light curves: ASAS, Catalina, SuperWASP, Kepler and the survey
// text files of NSVS, OGLE, KWS, TAROT and LINEAR.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "orvane/files/point_order.h"
#include "orvane/files/survey_model.h"
#include "orvane/workspace/input_dialogs.h"
#include "orvane/workspace/period_view.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

using platform::copyText;

namespace {

// The whole rest of an open stream.
std::string ReadRestOf(std::FILE* file) {
    // Appends 64 KiB blocks until fread yields nothing, so a read error ends the text just as the
    // end of the file does, with no sign of which it was.
    std::string text;
    char block[65536];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, got);
    return text;
}

std::string_view FirstLineOf(std::string_view text) {
    LineCursor lines(text);
    std::string_view line;
    // Text without a line gives an empty view, which holds no marker, so the marker checks below
    // treat an empty file as foreign.
    return lines.next(line) ? line : std::string_view();
}

} // namespace

// ---- ASAS ----

namespace {

// Static, because curve.texts keeps only its address: the header texts must outlive the call to
// StoreSurveyCurve.
const SurveyHeaderTexts kAsasTexts{"na", "nas", "TG", "ASAS", "na", "f= mm", "na", "na", "Binning: 1x1", "na"};

} // namespace

int CPeriodView::ReadAsasFile() {
    // The file is read to its end in one call: it is open (state 1) only inside this call.
    const int stateBefore = m_nAsasCurves;
    // State 1 means the stream is open, and a failure must never leave it behind: from 1 it falls
    // back to 0, while any other state stays. For example, 10 after an earlier curve is still 10
    // after a failed read.
    const int stateAfterFailure = stateBefore == 1 ? 0 : stateBefore;
    const std::optional<std::string> chosen = ChooseSurveyFile(host(), "*.*");
    // A cancelled dialog returns before the state or the stream is touched.
    if (!chosen) return -1;
    const std::string path = *chosen;
    CloseDataFile();
    // A folder opens as a stream too: only a file is read.
    if (platform::fileExists(path)) m_fpData = std::fopen(path.c_str(), "rb");
    if (!m_fpData) {
        host().messageBox(UnreadableFileText(path), platform::fileNameOf(path));
        m_nAsasCurves = stateAfterFailure;
        return -1;
    }
    m_nAsasCurves = 1;
    const std::string text = ReadRestOf(m_fpData);
    CloseDataFile();
    // 10 marks a file read to its end and closed again; any later failure in this call keeps it
    // through stateAfterFailure.
    m_nAsasCurves = 10;

    const std::string name = platform::fileNameOf(path);
    AsasRead read = ParseAsasText(text, kMaxPoints);
    // Notices are shown before the layout check, so a file of unknown layout still reports what
    // the parser found.
    ShowSurveyNotices(host(), read.notices);
    if (read.layout == AsasLayout::Unknown) {
        m_nAsasCurves = stateAfterFailure;
        return -1;
    }
    SurveyCurve curve;
    curve.source = SurveySource::Asas;
    curve.hjd = 1;
    curve.starName = SurveyStarName(name, false);
    // A name built from the coordinates is used only where the file name gave no star name and
    // both coordinates were found, e.g. "ra=12.500000_de=-3.250000".
    if (curve.starName == "Sternname" && read.raFound && read.decFound)
        curve.starName = platform::format("ra=%f_de=%f", read.ra, read.de);
    curve.fileName = name;
    curve.fullPath = path;
    curve.jdThreshold = -HUGE_VAL; // every point counts
    curve.sortByTime = true;       // rows out of time order, data sets one after the other
    curve.texts = &kAsasTexts;
    // A curve that is not stored counts as a failed read: the state falls back and m_nAsasCurve
    // stays, so the coordinates and ids of the curve before are kept.
    if (!StoreSurveyCurve(*this, host(), read.points, curve)) {
        m_nAsasCurves = stateAfterFailure;
        return -1;
    }
    invalidate();
    m_fSurveyRA = read.raFound ? read.ra : 0;
    m_fSurveyDE = read.decFound ? read.de : 0;
    copyText(m_szSurveyId1, sizeof m_szSurveyId1, read.raText);
    copyText(m_szSurveyId2, sizeof m_szSurveyId2, read.deText);
    // Counts the curves read since the last break; OnAsasGotoCurve compares against it.
    ++m_nAsasCurve;
    return 1;
}

void CPeriodView::OnOpenAsas2023() { ReadAsasFile(); }

void CPeriodView::OnAsasToolbar() { ReadAsasFile(); }

void CPeriodView::OnAsasGotoCurve() {
    m_b4xBinned = 0;
    ASAS_Dlg dialog;
    dialog.m_strTitle = "ASAS-Lichtkurve";
    dialog.m_strPrompt = "Nummer der Lichtkuve: ";
    dialog.m_strValue = platform::format("%i", m_nAsasCurve);
    if (host().runModal(dialog) != platform::IDOK) return;
    const int wanted = platform::atoiC(dialog.m_strValue);
    // Each ReadAsasFile opens its own file dialog: from 3 to 5, two files are asked for, and a
    // cancel or a failure (-1) ends the loop early. A value equal to the current count gets the
    // warning as well.
    if (m_nAsasCurve < wanted) {
        while (m_nAsasCurve < wanted)
            if (ReadAsasFile() == -1) break;
    } else {
        host().messageBox("geht nur vorwärts, Wert zu klein", "Warnung");
    }
}

// Resets both counters, so that a later goto counts from 0 again.
void CPeriodView::OnAsasBreak() {
    CloseDataFile();
    m_nAsasCurves = 0;
    m_nAsasCurve = 0;
    m_bNoCompStrip = 0;
}

// ---- Catalina and SuperWASP ----

namespace {

const SurveyHeaderTexts kCatalinaTexts{"", "", "CV", "Catalina1 Sky Survey", "", "", "na", "", "", ""};
const SurveyHeaderTexts kSwaspTexts{"na", "35s",     "CV",           "SuperWASP", "2048 x 2048 Pix", "f = 200 mm f/1.8",
                                    "na", "13,5 µm", "Binning: 1x1", "na"};

} // namespace

void CPeriodView::OnOpenCssFile() {
    const std::optional<std::string> path = ChooseSurveyFile(host(), "*.*");
    if (!path) return;
    const std::optional<std::string> text = ReadDataFileText(host(), *path, *path);
    if (!text) return;
    // A missing marker only asks: Yes ends the command, and No reads the file anyway.
    if (FirstLineOf(*text).find(kCatalinaMarker) == std::string_view::npos &&
        host().messageBox(" das ist keine CCS Datei\nDas Wort 'MasterID' fehlt in erster Zeile", "ABBRUCH?",
                          platform::Buttons::YesNo) == platform::IDYES)
        return;
    // The callback answers whether to go on: Yes to "Abbrechen?" gives false, and the parse
    // reports that as stopped.
    const CatalinaRead read = ParseCatalinaText(*text, kMaxPoints, [this](std::string_view line) {
        return host().messageBox(platform::toUtf8(line), "CCS: Fehler in Zeile. Abbrechen?",
                                 platform::Buttons::YesNo) != platform::IDYES;
    });
    if (read.stopped) return;
    ShowSurveyNotices(host(), read.notices);

    SurveyCurve curve;
    curve.source = SurveySource::Css;
    curve.hjd = 0;
    // Unlike the other readers, this one passes the full path both for the star name and as the
    // file name.
    curve.starName = SurveyStarName(*path, true);
    curve.fileName = *path;
    curve.texts = &kCatalinaTexts;
    if (!StoreSurveyCurve(*this, host(), read.points, curve)) return;
    invalidate();
    copyText(m_szResultTelescope, sizeof m_szResultTelescope, "CSS");
    // The error and coordinates of the last row read stand for the whole curve.
    m_fMagError[0] = read.lastError;
    m_fSurveyRA = read.lastRA;
    m_fSurveyDE = read.lastDE;
}

void CPeriodView::OnOpenSwaspFile() {
    const std::optional<std::string> path = ChooseSurveyFile(host(), "*.csv");
    if (!path) return;
    ReadSwaspFile(platform::fileNameOf(*path), *path);
}

void CPeriodView::ReadSwaspFile(const std::string& name, const std::string& path) {
    const std::optional<std::string> text = ReadDataFileText(host(), path, name);
    if (!text) return;
    // Unlike Catalina, a missing header marker always ends the read, with no choice to go on.
    if (FirstLineOf(*text).find(kSwaspMarker) == std::string_view::npos) {
        host().messageBox("Das ist keine SWASP Datei\r\nKopfzeile muss beginnen mit:\r\nHJD,cam...", "ABBRUCH:");
        return;
    }
    const SwaspRead read = ParseSwaspText(*text, kMaxPoints, [this](std::string_view line) {
        return host().messageBox(platform::toUtf8(line), "SWASP: Fehler in Zeile. Abbrechen?",
                                 platform::Buttons::YesNo) != platform::IDYES;
    });
    if (read.stopped) return;
    ShowSurveyNotices(host(), read.notices);

    SurveyCurve curve;
    curve.source = SurveySource::Swasp;
    curve.hjd = 1;
    curve.starName = SurveyStarName(name, false);
    curve.fileName = name;
    curve.fullPath = path;
    curve.jdThreshold = 100;
    // Only SuperWASP keeps the errors of its points.
    curve.keepErrors = true;
    curve.texts = &kSwaspTexts;
    if (!StoreSurveyCurve(*this, host(), read.points, curve)) return;
    invalidate();
    copyText(m_szResultTelescope, sizeof m_szResultTelescope, "SuperWASP");
}

// ---- Kepler ----

void CPeriodView::OnOpenKeplerFile() {
    const std::optional<std::string> path = ChooseSurveyFile(host(), "*.tbl");
    if (!path) return;
    const std::string name = platform::fileNameOf(*path);
    const std::optional<std::string> text = ReadDataFileText(host(), *path, name);
    if (!text) return;
    const KeplerRead read = ParseKeplerText(*text, kMaxPoints);
    // The command ends before any notice is shown, and the loaded curve stays.
    if (!read.hasRefI) {
        host().messageBox("Die Tabelle nennt keinen Zeitbezug \\BJDREFI: die Zeiten sind unbestimmt", name);
        return;
    }
    ShowSurveyNotices(host(), read.notices);

    // The exposure text is reformatted with two decimals: "6.02" gives "6.02s", and "1765.5" gives
    // "1765.50s".
    const std::string exposure = platform::format("%3.2fs", platform::atofC(read.exposure));
    // Local, unlike the other header tables: curve.texts and the exposure entry point into this
    // frame, so they hold only until the function returns, after StoreSurveyCurve has used them.
    const SurveyHeaderTexts texts{
        "", exposure.c_str(), "", "Schmidt-Spiegel 95cm", "21x2200x2048 Photometer", "f=1.4m", "50 x 25 mm", "", "1x1",
        ""};
    SurveyCurve curve;
    curve.source = SurveySource::Kepler;
    curve.hjd = 1;
    curve.starName = SurveyStarName(name, true);
    curve.fileName = name;
    curve.magStep = 0.01f;
    curve.texts = &texts;
    if (!StoreSurveyCurve(*this, host(), read.points, curve)) return;
    invalidate();
    m_bChannelV = 1;
    m_nFourierMode = 0;
    m_fSurveyRA = read.raFound ? read.ra : 0;
    m_fSurveyDE = read.deFound ? read.de : 0;
    // The note is built only after the curve is stored, from the Kepler id of the file name and
    // the g and r magnitudes with three decimals.
    m_strMethodNote = platform::format("%s Filter:430-900nm ca. +/- 0.5 mag  Kepler: gmag=%4.3f rmag=%4.3f",
                                       KeplerIdOf(name).c_str(), read.gmag, read.rmag);
}

void CPeriodView::OnKeplerWgetList() {
    const std::optional<std::string> path = ChooseSurveyFile(host(), "*.bat");
    if (!path) return;
    const std::string name = platform::fileNameOf(*path);
    const std::optional<std::string> text = ReadDataFileText(host(), *path, name);
    if (!text) return;
    // The file name is taken as the current path before the list is written, so it stays even when
    // writing fails.
    copyText(m_szFilePath, sizeof m_szFilePath, name);
    // The list goes to "new_" plus the input's file name, as host().resolvePath places it; writing
    // a file of that name again replaces its text only if writeWholeFile does so.
    const std::string output = host().resolvePath("new_" + name);
    if (!platform::writeWholeFile(output, KeplerWgetList(*text)))
        host().messageBox("Die Liste konnte nicht angelegt werden", output);
}

// ---- NSVS, OGLE, KWS, TAROT, LINEAR ----

namespace {

// One row per survey text format: the kind the parser reads, the source tag of the curve, its hjd
// flag and its header texts.
struct SurveyTextSource {
    SurveyTextKind kind;
    SurveySource source;
    int hjd;
    SurveyHeaderTexts texts;
};

// The rows are searched in order and the first match wins, so each kind must appear once.
const SurveyTextSource kSurveyTextSources[] = {
    {SurveyTextKind::Linear,
     SurveySource::Linear,
     0,
     {"", "", "no filter", "LINEAR D=1m", "CCID-16 2560x1960", "", "2560x1960", "", "1x1", ""}},
    {SurveyTextKind::Nsvs,
     SurveySource::Nsvs,
     0,
     {"", "80s", "I (wide R)", "Northern Sky Var Survey 200/1.8", "Thomson TH7899M CCD", "f=200mm", ".", "14µm", "1x1",
      ""}},
    {SurveyTextKind::KwsV,
     SurveySource::KwsV,
     0,
     {"", "", "V", "KWS", "ST-7e; ST8-XME", "f=50/105mm F/2", "", "??µm", "1x1", ""}},
    {SurveyTextKind::KwsIc,
     SurveySource::KwsIc,
     0,
     {"", "??s", "Ic", "KWS", "ST-7e; ST8-XME", "f=50/105mm F/2", "", "", "1x1", ""}},
    {SurveyTextKind::Ogle,
     SurveySource::Ogle,
     1,
     {"", "", "V or I", "OGLE 1,3m", "CCD 2048x2049", "f=12m", "", "15µm", "1x1", ""}},
    {SurveyTextKind::Tarot, SurveySource::Tarot, 0, {"", "??s", "", "TAROT", "", "f=", "", "", "1x1", ""}},
};

const SurveyTextSource& SourceOf(SurveyTextKind kind) {
    for (const SurveyTextSource& s : kSurveyTextSources)
        if (s.kind == kind) return s;
    // A kind with no row falls back to the first row, the LINEAR one.
    return kSurveyTextSources[0];
}

} // namespace

bool CPeriodView::ReadSurveyTextFile(SurveyTextKind kind) {
    const std::optional<std::string> path = ChooseSurveyFile(host(), "*.*");
    if (!path) return false;
    const std::string name = platform::fileNameOf(*path);
    const std::optional<std::string> text = ReadDataFileText(host(), *path, name);
    if (!text) return false;
    const SurveyTextRead read = ParseSurveyText(*text, kind, kMaxPoints);
    // Notices are shown even when no point is stored afterwards.
    ShowSurveyNotices(host(), read.notices);

    const SurveyTextSource& source = SourceOf(kind);
    SurveyCurve curve;
    curve.source = source.source;
    curve.hjd = source.hjd;
    curve.starName = SurveyStarName(name, false);
    curve.fileName = name;
    curve.fullPath = *path;
    curve.magStep = 0.01f;
    // A reference into the static table, so the pointer stays valid past this call.
    curve.texts = &source.texts;
    if (!StoreSurveyCurve(*this, host(), read.points, curve)) return false;
    invalidate();
    m_bChannelV = 1;
    // Without any row, the error of the curve before is kept.
    if (read.anyRow) m_fMagError[0] = read.lastError;
    return true;
}

// Each menu command only chooses its table row; the file dialog, parsing and storing are the same
// for all of them.
void CPeriodView::OnOpenLinearFile() { ReadSurveyTextFile(SurveyTextKind::Linear); }
void CPeriodView::OnOpenNsvsFile() { ReadSurveyTextFile(SurveyTextKind::Nsvs); }
void CPeriodView::OnOpenKwsV() { ReadSurveyTextFile(SurveyTextKind::KwsV); }
void CPeriodView::OnOpenKwsIc() { ReadSurveyTextFile(SurveyTextKind::KwsIc); }
void CPeriodView::OnOpenOgleFile() { ReadSurveyTextFile(SurveyTextKind::Ogle); }
void CPeriodView::OnOpenTarotFile() { ReadSurveyTextFile(SurveyTextKind::Tarot); }

} // namespace orvane
