// The DataMining commands that load survey light curves: ASAS, Catalina, SuperWASP, Kepler and the survey
// text files of NSVS, OGLE, KWS, TAROT and LINEAR.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "orvane/files/point_order.h"
#include "orvane/files/survey_model.h"
#include "orvane/workspace/input_dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

using platform::copyText;

namespace {

// Shown by StoreSurveyCurve, with the file's name as caption, when none of the stored points has a
// time above the curve's threshold.
const char kNoPointText[] = "Keine Messpunkte mit gültiger Zeit gelesen: die Lichtkurve bleibt wie sie war";

// The whole rest of an open stream.
std::string ReadRestOf(std::FILE* file) {
    // Reads 64 KiB blocks until fread yields 0, which happens at the end of the file and also on a
    // read error; after an error the text holds only what came before it.
    std::string text;
    char block[65536];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, got);
    return text;
}

// The header line as LineCursor yields it, or an empty view for an empty text. The CSS and SWASP
// readers look for their marker word in this line.
std::string_view FirstLineOf(std::string_view text) {
    LineCursor lines(text);
    std::string_view line;
    return lines.next(line) ? line : std::string_view();
}

// A null text becomes an empty string, so header fields left as null pointers clear the member
// instead of keeping an earlier file's text.
void SetText(char* member, std::size_t size, const char* text) { copyText(member, size, text ? text : ""); }

}  // namespace

// ---- shared steps ----

std::optional<std::string> ChooseSurveyFile(CPeriodView& v, const char* initialName, const char* cancelText) {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogRequest::Kind::Open;
    request.defaultExtension = "";  // the two blanks of the original mean none
    request.initialName = initialName;
    request.hideReadOnly = true;
    // Only the first chosen path is used. An empty result counts as cancelled: the caller's cancel
    // text is shown and nullopt ends the command before the view changes.
    const std::vector<std::string> paths = v.host().fileDialog(request);
    if (paths.empty()) {
        v.host().messageBox(cancelText);
        return std::nullopt;
    }
    return paths.front();
}

std::optional<std::string> ReadSurveyFileText(CPeriodView& v, const std::string& path, const std::string& caption) {
    // When the file cannot be read, the message uses the caller's caption. The caller then returns
    // with the view unchanged.
    std::optional<std::string> text = platform::readWholeFile(path);
    if (!text) v.host().messageBox("File existiert nicht", caption);
    return text;
}

void ShowSurveyNotices(CPeriodView& v, const std::vector<SurveyNotice>& notices) {
    // One message box per notice, in the order the parser gave them, so each must be closed before
    // the next appears.
    for (const SurveyNotice& notice : notices) v.host().messageBox(notice.text, notice.caption);
}

// Every survey source sets m_bNoCompStrip and clears all other source flags before setting its
// own. ASAS alone keeps m_nAsasCurves, because ReadAsasFile manages that state itself.
void SetSurveySource(CPeriodView& v, SurveySource source) {
    v.m_bNoCompStrip = 1;
    if (source != SurveySource::Asas) v.m_nAsasCurves = 0;
    v.m_bSrcCss = v.m_bSrcNsvs = v.m_bSrcSwasp = v.m_bSrcKepler = v.m_bSrcOgle = 0;
    v.m_nSrcKws = v.m_bSrcTarot = v.m_bSrcLinear = v.m_nSrcMacho = 0;
    switch (source) {
    case SurveySource::Asas: break;  // the ASAS reader keeps its own state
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

// Copies all ten header texts; any field left null clears its member through SetText.
void ApplyHeaderTexts(CPeriodView& v, const SurveyHeaderTexts& t) {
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

}  // namespace

// Only the first kMaxPoints points are taken. When n is 0, or no point's jd is above
// c.jdThreshold, nothing is written and false is returned. Otherwise every array row 0..n-1 is
// overwritten, the counts, ranges, elements and source are reset, and the view is redrawn.
bool StoreSurveyCurve(CPeriodView& v, const std::vector<SurveyPoint>& points, const SurveyCurve& c) {
    const int n = static_cast<int>(std::min<std::size_t>(points.size(), kMaxPoints));
    // A file without a usable time leaves the curve as it was.
    if (!std::any_of(points.begin(), points.begin() + n, [&](const SurveyPoint& p) { return p.jd > c.jdThreshold; })) {
        v.host().messageBox(kNoPointText, c.fileName);
        return false;
    }

    for (int i = 0; i < n; ++i) {
        const SurveyPoint& p = points[i];
        v.m_dJD[i] = p.jd;
        v.m_fMag[i] = v.m_fStarMag[0][i] = p.mag;
        // The flux channels are derived from the stored magnitudes. The red one and the data-set
        // number are cleared so that nothing from an earlier curve remains in these rows.
        v.m_dStarFlux[0][i] = FluxOfMagnitude(p.mag);
        v.m_dStarFluxB[0][i] = c.twoChannels ? FluxOfMagnitude(p.magB) : 0;
        v.m_dStarFluxR[0][i] = 0;
        v.m_nPointDataSet[i] = 0;
        v.m_date[i] = DateTimeRecord{};  // no later calculation takes a JD from an earlier file's date here
        if (c.twoChannels) v.m_fMagB[i] = v.m_fStarMagB[0][i] = p.magB;
        // Row 1 is cleared only when the curve asks for it. SWASP, Kepler and NSVS-type files set
        // clearComparison false and keep what row 1 held.
        if (c.clearComparison) v.m_fStarMag[1][i] = v.m_fStarMagB[1][i] = v.m_fStarMagR[1][i] = 0;
        if (c.keepErrors) {
            v.m_fMagErr[i] = p.error;
            v.m_nCamera[i] = p.camera;
        }
    }
    // Star row 0 holds the survey's star, row 1 the cleared comparison column.
    if (c.sortByTime) SortPointsByJD(v, 0, n, 2);
    // All point counts equal n. m_nPointsBeforeAdd is 0 because this curve replaces the earlier
    // one rather than being appended to it.
    v.m_nRowsRead = v.m_nPoints = v.m_nPointsRead = n;
    v.m_nPointsBeforeAdd = 0;
    // The curve is one file of its own; its magnitudes are final.
    v.m_nDataSet = 1;
    v.m_strDataFile[0] = c.fullPath.empty() ? c.fileName : c.fullPath;
    v.m_nComputeMode = 1;
    v.ClearFoundExtrema();  // the extrema found belong to the curve before
    v.m_b4xBinned = 0;

    // This start value for the magnitude maximum goes to SurveyRangesOf: -100 for two-channel
    // curves, -10 otherwise. The blue channel gets its own ranges with the same start.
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
    }
    // The starting period is the whole time span, and the epoch is its first time. For example,
    // jdMin 2455000.0 and jdMax 2455300.0 give period 300.0 and epoch 2455000.0.
    v.m_dPeriod = v.m_dJDmax - v.m_dJDmin;
    v.m_dEpoch = v.m_dJDmin;
    v.m_bThreeColours = c.twoChannels ? 1 : 0;

    SetSurveySource(v, c.source);
    v.m_nHJD = c.hjd;
    v.m_strStarName = c.starName;
    // m_szFilePath2 changes only when a full path is given. The CSS reader passes its path as
    // fileName and leaves fullPath empty, so that member keeps its earlier value there.
    copyText(v.m_szFilePath, sizeof v.m_szFilePath, c.fileName);
    if (!c.fullPath.empty()) copyText(v.m_szFilePath2, sizeof v.m_szFilePath2, c.fullPath);
    if (c.texts) ApplyHeaderTexts(v, *c.texts);
    v.invalidate();
    return true;
}

// ---- ASAS ----

namespace {

const SurveyHeaderTexts kAsasTexts{"na", "nas", "TG", "ASAS", "na", "f= mm", "na", "na", "Binning: 1x1", "na"};

}  // namespace

// Returns 1 after a curve was stored and -1 otherwise. m_nAsasCurves is 1 while the stream is open
// and 10 after a read; on failure it goes back to its state before the call, except that 1 becomes
// 0. Each success advances m_nAsasCurve, which OnAsasGotoCurve counts against.
int CPeriodView::ReadAsasFile() {
    // The file is read to its end in one call: it is open (state 1) only inside this call.
    const int stateBefore = m_nAsasCurves;
    // Leaving the state at 1 would mark a stream as open that this call has already closed, so
    // state 1 falls back to 0.
    const int stateAfterFailure = stateBefore == 1 ? 0 : stateBefore;
    const std::optional<std::string> chosen =
        ChooseSurveyFile(*this, "*.*", "Kann ASAS-File nicht lesen oder Datei nicht ausgewählt");
    if (!chosen) return -1;
    const std::string path = *chosen;
    // Any stream still held in m_fpData is closed before a new one is opened in its place.
    CloseDataFile();
    m_fpData = std::fopen(path.c_str(), "rb");
    if (!m_fpData) {
        host().messageBox("File existiert nicht", platform::fileNameOf(path));
        m_nAsasCurves = stateAfterFailure;
        return -1;
    }
    m_nAsasCurves = 1;
    const std::string text = ReadRestOf(m_fpData);
    CloseDataFile();
    m_nAsasCurves = 10;

    const std::string name = platform::fileNameOf(path);
    AsasRead read = ParseAsasText(text, kMaxPoints);
    // The notices are shown even when the layout turns out to be unknown and the read fails.
    ShowSurveyNotices(*this, read.notices);
    if (read.layout == AsasLayout::Unknown) {
        m_nAsasCurves = stateAfterFailure;
        return -1;
    }
    SurveyCurve curve;
    curve.source = SurveySource::Asas;
    curve.hjd = 1;
    curve.starName = SurveyStarName(name, false);
    // The coordinate name is used only when the file name gives the default "Sternname" and both
    // RA and DE were found; %f formats each value with six decimals.
    if (curve.starName == "Sternname" && read.raFound && read.decFound)
        curve.starName = platform::format("ra=%f_de=%f", read.ra, read.de);
    curve.fileName = name;
    curve.fullPath = path;
    // Any jd compares above minus infinity, so every point counts except a NaN one.
    curve.jdThreshold = -HUGE_VAL;  // every point counts
    curve.sortByTime = true;        // rows out of time order, data sets one after the other
    curve.texts = &kAsasTexts;
    if (!StoreSurveyCurve(*this, read.points, curve)) {
        m_nAsasCurves = stateAfterFailure;
        return -1;
    }
    // A coordinate the file did not give is stored as 0.
    m_fSurveyRA = read.raFound ? read.ra : 0;
    m_fSurveyDE = read.decFound ? read.de : 0;
    copyText(m_szSurveyId1, sizeof m_szSurveyId1, read.raText);
    copyText(m_szSurveyId2, sizeof m_szSurveyId2, read.deText);
    ++m_nAsasCurve;
    return 1;
}

void CPeriodView::OnOpenAsas2023() { ReadAsasFile(); }

void CPeriodView::OnAsasToolbar() { ReadAsasFile(); }

// Reads files forward, one file dialog per read, until the counter reaches the number entered or a
// read fails. For example, at curve 3, entering 5 asks for two files. A number at or below the
// current one only shows the warning.
void CPeriodView::OnAsasGotoCurve() {
    m_b4xBinned = 0;
    ASAS_Dlg dialog;
    dialog.m_strTitle = "ASAS-Lichtkurve";
    dialog.m_strPrompt = "Nummer der Lichtkuve: ";
    dialog.m_strValue = platform::format("%i", m_nAsasCurve);
    if (host().runModal(dialog) != platform::IDOK) return;
    const int wanted = platform::atoiC(dialog.m_strValue);
    if (m_nAsasCurve < wanted) {
        while (m_nAsasCurve < wanted)
            if (ReadAsasFile() == -1) break;
    } else {
        host().messageBox("geht nur vorwärts, Wert zu klein", "Warnung");
    }
}

// Closes any open stream and resets the ASAS state, the curve counter and the no-comparison flag.
// The loaded curve stays.
void CPeriodView::OnAsasBreak() {
    CloseDataFile();
    m_nAsasCurves = 0;
    m_nAsasCurve = 0;
    m_bNoCompStrip = 0;
}

// ---- Catalina and SuperWASP ----

namespace {

const SurveyHeaderTexts kCatalinaTexts{"", "", "CV", "Catalina1 Sky Survey", "", "", "na", "", "", ""};
const SurveyHeaderTexts kSwaspTexts{"na",        "35s",        "CV",        "SuperWASP",   "2048 x 2048 Pix",
                                    "f = 200 mm f/1.8", "na", "13,5 µm", "Binning: 1x1", "na"};

}  // namespace

void CPeriodView::OnOpenCssFile() {
    const std::optional<std::string> path =
        ChooseSurveyFile(*this, "*.*", "Kann ASAS-File nicht lesen oder Datei nicht ausgewählt");
    if (!path) return;
    const std::optional<std::string> text = ReadSurveyFileText(*this, *path, *path);
    if (!text) return;
    // A header line without the marker asks the user: Yes ends the command, and No reads the file
    // anyway.
    if (FirstLineOf(*text).find(kCatalinaMarker) == std::string_view::npos &&
        host().messageBox(" das ist keine CCS Datei\nDas Wort 'MasterID' fehlt in erster Zeile", "ABBRUCH?",
                          platform::Buttons::YesNo) == platform::IDYES)
        return;
    // For each faulty line the callback returns false when the user answers Yes to aborting. A
    // parse that reports stopped ends the command with nothing stored and no notices shown.
    const CatalinaRead read = ParseCatalinaText(*text, kMaxPoints, [this](std::string_view line) {
        return host().messageBox(platform::toUtf8(line), "CCS: Fehler in Zeile. Abbrechen?",
                                 platform::Buttons::YesNo) != platform::IDYES;
    });
    if (read.stopped) return;
    ShowSurveyNotices(*this, read.notices);

    SurveyCurve curve;
    curve.source = SurveySource::Css;
    // CSS times are stored with hjd 0, not marked heliocentric, unlike ASAS, SWASP and Kepler.
    curve.hjd = 0;
    curve.starName = SurveyStarName(*path, true);
    curve.fileName = *path;
    curve.texts = &kCatalinaTexts;
    if (!StoreSurveyCurve(*this, read.points, curve)) return;
    copyText(m_szResultTelescope, sizeof m_szResultTelescope, "CSS");
    // The error, RA and DE kept here are those of the last row the parser read.
    m_fMagError[0] = read.lastError;
    m_fSurveyRA = read.lastRA;
    m_fSurveyDE = read.lastDE;
}

void CPeriodView::OnOpenSwaspFile() {
    const std::optional<std::string> path =
        ChooseSurveyFile(*this, "*.csv", "Kann csv Datei nicht lesen oder Datei nicht ausgewählt");
    if (!path) return;
    ReadSwaspFile(platform::fileNameOf(*path), *path);
}

// Takes name and path separately: name is used for captions, the star name and m_szFilePath, and
// path for reading and m_strDataFile. A header without the SWASP marker ends the read at once,
// with no question as CSS asks.
void CPeriodView::ReadSwaspFile(const std::string& name, const std::string& path) {
    const std::optional<std::string> text = ReadSurveyFileText(*this, path, name);
    if (!text) return;
    if (FirstLineOf(*text).find(kSwaspMarker) == std::string_view::npos) {
        host().messageBox("Das ist keine SWASP Datei\r\nKopfzeile muss beginnen mit:\r\nHJD,cam...", "ABBRUCH:");
        return;
    }
    const SwaspRead read = ParseSwaspText(*text, kMaxPoints, [this](std::string_view line) {
        return host().messageBox(platform::toUtf8(line), "SWASP: Fehler in Zeile. Abbrechen?",
                                 platform::Buttons::YesNo) != platform::IDYES;
    });
    if (read.stopped) return;
    ShowSurveyNotices(*this, read.notices);

    SurveyCurve curve;
    curve.source = SurveySource::Swasp;
    curve.hjd = 1;
    curve.starName = SurveyStarName(name, false);
    curve.fileName = name;
    curve.fullPath = path;
    // Only points with jd above 100 count for the usable-time check and the ranges. All points are
    // still stored, with their errors and camera numbers kept.
    curve.jdThreshold = 100;
    curve.clearComparison = false;
    curve.keepErrors = true;
    curve.texts = &kSwaspTexts;
    if (!StoreSurveyCurve(*this, read.points, curve)) return;
    copyText(m_szResultTelescope, sizeof m_szResultTelescope, "SuperWASP");
}

// ---- Kepler ----

void CPeriodView::OnOpenKeplerFile() {
    const std::optional<std::string> path =
        ChooseSurveyFile(*this, "*.tbl", "Kann Kepler-File nicht lesen oder Datei nicht ausgewählt");
    if (!path) return;
    const std::string name = platform::fileNameOf(*path);
    const std::optional<std::string> text = ReadSurveyFileText(*this, *path, name);
    if (!text) return;
    const KeplerRead read = ParseKeplerText(*text, kMaxPoints);
    // Without the reference time the table's times cannot be placed, so the read ends before any
    // notice or point is taken.
    if (!read.hasRefI) {
        host().messageBox("Die Tabelle nennt keinen Zeitbezug \\BJDREFI: die Zeiten sind unbestimmt", name);
        return;
    }
    ShowSurveyNotices(*this, read.notices);

    // The exposure text becomes a number with two decimals and "s", e.g. "6.02" gives "6.02s".
    // texts keeps a pointer into exposure, which stays valid because StoreSurveyCurve copies the
    // texts before this method returns.
    const std::string exposure = platform::format("%3.2fs", platform::atofC(read.exposure));
    const SurveyHeaderTexts texts{"",   exposure.c_str(), "", "Schmidt-Spiegel 95cm", "21x2200x2048 Photometer",
                                  "f=1.4m", "50 x 25 mm", "", "1x1", ""};
    SurveyCurve curve;
    curve.source = SurveySource::Kepler;
    curve.hjd = 1;
    curve.starName = SurveyStarName(name, true);
    curve.fileName = name;
    curve.magStep = 0.01f;
    curve.clearComparison = false;
    curve.texts = &texts;
    if (!StoreSurveyCurve(*this, read.points, curve)) return;
    m_bChannelV = 1;
    m_nFourierMode = 0;
    m_fSurveyRA = read.raFound ? read.ra : 0;
    m_fSurveyDE = read.deFound ? read.de : 0;
    m_strMethodNote = platform::format("%s Filter:430-900nm ca. +/- 0.5 mag  Kepler: gmag=%4.3f rmag=%4.3f",
                                       KeplerIdOf(name).c_str(), read.gmag, read.rmag);
}

// Writes the converted list to "new_" plus the chosen file's name, at the path the host resolves
// for that name. The light curve is unchanged; only m_szFilePath takes the chosen name.
void CPeriodView::OnKeplerWgetList() {
    const std::optional<std::string> path =
        ChooseSurveyFile(*this, "*.bat", "Kann wget-File nicht lesen oder Datei nicht ausgewählt");
    if (!path) return;
    const std::string name = platform::fileNameOf(*path);
    const std::optional<std::string> text = ReadSurveyFileText(*this, *path, name);
    if (!text) return;
    copyText(m_szFilePath, sizeof m_szFilePath, name);
    const std::string output = host().resolvePath("new_" + name);
    if (!platform::writeWholeFile(output, KeplerWgetList(*text)))
        host().messageBox("Die Liste konnte nicht angelegt werden", output);
}

// ---- NSVS, OGLE, KWS, TAROT, LINEAR ----

namespace {

// One survey text format's settings: its source flag, whether its times count as heliocentric
// (hjd), and the header texts stored with the curve.
struct SurveyTextSource {
    SurveyTextKind kind;
    SurveySource source;
    int hjd;
    SurveyHeaderTexts texts;
};

const SurveyTextSource kSurveyTextSources[] = {
    {SurveyTextKind::Linear, SurveySource::Linear, 0,
     {"", "", "no filter", "LINEAR D=1m", "CCID-16 2560x1960", "", "2560x1960", "", "1x1", ""}},
    {SurveyTextKind::Nsvs, SurveySource::Nsvs, 0,
     {"", "80s", "I (wide R)", "Northern Sky Var Survey 200/1.8", "Thomson TH7899M CCD", "f=200mm", ".", "14µm", "1x1",
      ""}},
    {SurveyTextKind::KwsV, SurveySource::KwsV, 0,
     {"", "", "V", "KWS", "ST-7e; ST8-XME", "f=50/105mm F/2", "", "??µm", "1x1", ""}},
    {SurveyTextKind::KwsIc, SurveySource::KwsIc, 0,
     {"", "??s", "Ic", "KWS", "ST-7e; ST8-XME", "f=50/105mm F/2", "", "", "1x1", ""}},
    {SurveyTextKind::Ogle, SurveySource::Ogle, 1,
     {"", "", "V or I", "OGLE 1,3m", "CCD 2048x2049", "f=12m", "", "15µm", "1x1", ""}},
    {SurveyTextKind::Tarot, SurveySource::Tarot, 0, {"", "??s", "", "TAROT", "", "f=", "", "", "1x1", ""}},
};

// A kind missing from the table falls back to the first entry, the LINEAR settings.
const SurveyTextSource& SourceOf(SurveyTextKind kind) {
    for (const SurveyTextSource& s : kSurveyTextSources)
        if (s.kind == kind) return s;
    return kSurveyTextSources[0];
}

}  // namespace

// Returns false on a cancelled dialog, an unreadable file or a file without usable time. The parse
// notices are shown before the store, so they appear even when nothing is stored.
bool CPeriodView::ReadSurveyTextFile(SurveyTextKind kind) {
    const std::optional<std::string> path =
        ChooseSurveyFile(*this, "*.*", "Kann File nicht lesen oder Datei nicht ausgewählt");
    if (!path) return false;
    const std::string name = platform::fileNameOf(*path);
    const std::optional<std::string> text = ReadSurveyFileText(*this, *path, name);
    if (!text) return false;
    const SurveyTextRead read = ParseSurveyText(*text, kind, kMaxPoints);
    ShowSurveyNotices(*this, read.notices);

    const SurveyTextSource& source = SourceOf(kind);
    SurveyCurve curve;
    curve.source = source.source;
    curve.hjd = source.hjd;
    curve.starName = SurveyStarName(name, false);
    curve.fileName = name;
    curve.fullPath = *path;
    curve.magStep = 0.01f;
    curve.texts = &source.texts;
    if (!StoreSurveyCurve(*this, read.points, curve)) return false;
    m_bChannelV = 1;
    // m_fMagError[0] changes only when the parser read at least one row, so an empty file keeps
    // the earlier error.
    if (read.anyRow) m_fMagError[0] = read.lastError;
    return true;
}

void CPeriodView::OnOpenLinearFile() { ReadSurveyTextFile(SurveyTextKind::Linear); }
void CPeriodView::OnOpenNsvsFile() { ReadSurveyTextFile(SurveyTextKind::Nsvs); }
void CPeriodView::OnOpenKwsV() { ReadSurveyTextFile(SurveyTextKind::KwsV); }
void CPeriodView::OnOpenKwsIc() { ReadSurveyTextFile(SurveyTextKind::KwsIc); }
void CPeriodView::OnOpenOgleFile() { ReadSurveyTextFile(SurveyTextKind::Ogle); }
void CPeriodView::OnOpenTarotFile() { ReadSurveyTextFile(SurveyTextKind::Tarot); }

}  // namespace orvane
