/*
 * Composes AAVSO Extended Format text from a LightCurveModel: the header, the light-curve rows
 * (point by point or averaged per night), the per-channel rows of an averaged report, and the file
 * names for them. Every row passes through AppendRow. AppendRow takes a RowContext built once per
 * export by ContextOf and adds to an AavsoRows the row text, the row counts and the first
 * over-wide MERR, KMAG or NOTES field. AavsoLightCurveRows walks the points and hands each
 * switched-on point to PointRows, or each night's run to NightRows, which take their means from
 * AverageOf and NightMeanOf. The averaged report gets its values from AavsoReportValues and writes
 * them with AavsoAverageRows. Point counts are clamped to kMaxPoints and the check-star index to
 * the star arrays.
 */
#include "orvane/files/aavso_export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "orvane/files/append_format.h"
#include "orvane/files/magnitude.h"
#include "orvane/files/magnitude_statistics.h"
#include "orvane/model/point_interval.h"
#include "platform/text.h"

namespace orvane {

namespace {

// Widths of the fields the format limits.
constexpr std::size_t kNameWidth = 30;
// These widths are only compared, never used to cut a field: a wider text is still written and
// only reported through an AavsoLongField.
constexpr std::size_t kStarNameWidth = 20; // CNAME, KNAME, CHART
constexpr std::size_t kMerrWidth = 6;
constexpr std::size_t kMagWidth = 8; // CMAG, KMAG
constexpr std::size_t kNotesWidth = 100;

// A point is switched on while its JD is above 1; a switched-off point holds a negative time (see
// AavsoReportValues and the file names), so any JD of 1 or less counts as off.
bool IsOn(double jd) { return jd > 1.0; }

// An out-of-range m_iStar picks the nearest valid star instead of reading outside the star arrays;
// e.g. -1 gives 0.
int CheckStar(const LightCurveModel& v) { return std::clamp(v.m_iStar, 0, kMaxStars - 1); }

// The fields every row of one file shares.
struct RowContext {
    // All three fields hold texts already passed through AavsoTextField, so they carry no
    // separators and are "na" when blank.
    std::string name;
    std::string checkName;
    std::string chart;
    // The check-star row holds magnitudes; in a MUNIWIN V-C file it holds the difference C-K1 instead, which no
    // star file turns into a magnitude.
    bool checkMagnitudes = true;
};

// The braces follow RowContext's member order; check-star magnitudes are written unless
// m_bDiffMagnitudes is exactly 1.
RowContext ContextOf(const LightCurveModel& v, const std::string& name) {
    return {AavsoTextField(name), AavsoTextField(v.m_szCheckStar), AavsoTextField(v.m_szChart),
            v.m_bDiffMagnitudes != 1};
}

// Notes the first number field whose text is wider than the format allows.
void NoteLongNumber(AavsoRows& out, const char* field, const std::string& text, std::size_t limit, double date) {
    // Only the first over-wide number is kept: once longNumber is set, later rows leave it alone,
    // so the report names the earliest such row by its date.
    if (!out.longNumber && text.size() > limit) out.longNumber = AavsoLongField{field, text, limit, date};
}

// One row; none when the magnitude is missing. The notes come as a field already.
bool AppendRow(AavsoRows& out, const RowContext& c, double date, float mag, float error, const char* filter,
               const char* trans, float checkMag, const std::string& notes) {
    // A rejected row leaves out untouched, so callers learn whether rows were written by comparing
    // out.rows before and after.
    if (!IsUsableMagnitude(mag)) return false;
    std::string merr = "na", kmag = "na";
    // AppendFormat writes into the emptied string; e.g. error 0.0123 gives "0.0123", exactly the
    // six characters of kMerrWidth, while an error of 10 gives "10.0000" and is noted as too wide.
    if (IsUsableMagnitude(error)) AppendFormat(merr = "", "%5.4f", error);
    // The readers leave 0 in a check-star row they have no value for: no check star was measured there.
    if (c.checkMagnitudes && IsUsableMagnitude(checkMag) && checkMag != 0.0f)
        AppendFormat(kmag = "", "%5.3f", checkMag);
    // The width checks run on the final texts, so "na" is never reported as too long.
    NoteLongNumber(out, "MERR", merr, kMerrWidth, date);
    NoteLongNumber(out, "KMAG", kmag, kMagWidth, date);
    // NOTES has its own slot, longNotes, so it is checked here rather than competing with MERR and
    // KMAG for longNumber.
    if (!out.longNotes && notes.size() > kNotesWidth) out.longNotes = AavsoLongField{"NOTES", notes, kNotesWidth, date};
    ++out.rows;
    // The column order matches the header's column line: MTYPE is always STD, CNAME ENSEMBLE, and
    // CMAG, AMASS and GROUP are "na". The date has four decimals, e.g. 2459000.12345 prints as
    // "2459000.1235".
    AppendFormat(out.text, "\n%s,%12.4f,%5.3f,%s,%s,%s,STD,ENSEMBLE,na,%s,%s,na,na,%s,%s", c.name.c_str(), date, mag,
                 merr.c_str(), filter, trans, c.checkName.c_str(), kmag.c_str(), c.chart.c_str(), notes.c_str());
    return true;
}

// Mean and standard error of the usable values among a group's points.
struct Average {
    // Both members start as kNoMagnitude, so an empty group yields a mean that AppendRow rejects,
    // and no row is written.
    float mean = kNoMagnitude;
    float error = kNoMagnitude;
};

// Averages the inclusive range from..to, skipping switched-off points and unusable values. A
// single value gives itself with a fixed error of 0.1. More values give the standard error of the
// mean, sqrt(squares / ((n-1)·n)); e.g. 10.0 and 10.2 give mean 10.1, squares 0.02, error
// sqrt(0.02/2) = 0.1.
Average AverageOf(const float* values, const double* jd, int from, int to) {
    double sum = 0;
    int n = 0;
    for (int i = from; i <= to; ++i)
        if (IsOn(jd[i]) && IsUsableMagnitude(values[i])) sum += values[i], ++n;
    if (n == 0) return {};
    const double mean = sum / n;
    if (n < 2) return {static_cast<float>(mean), 0.1f};
    double squares = 0;
    for (int i = from; i <= to; ++i)
        if (IsOn(jd[i]) && IsUsableMagnitude(values[i])) squares += (values[i] - mean) * (values[i] - mean);
    return {static_cast<float>(mean), static_cast<float>(std::sqrt(squares / ((n - 1.0) * n)))};
}

// A night of one point that is itself a night mean ("Average day"): the standard error of that mean from its
// scatter (root mean square deviation) and its number of pictures, as the night's own pictures would give it.
Average NightMeanOf(const LightCurveModel& v, const float* values, int channel, int from, int to) {
    // Starts from the plain group average; only the error of the one-point case is replaced below.
    Average a = AverageOf(values, v.m_dJD, from, to);
    // last ends as the index of the last switched-on point, or stays at from when none is on.
    int on = 0, last = from;
    for (int i = from; i <= to; ++i)
        if (IsOn(v.m_dJD[i])) ++on, last = i;
    const int pictures = v.m_nPointPictures[last];
    // The error is replaced only when exactly one point is on, it stands for more than one picture
    // and its mean is usable; e.g. pair scatter 0.03 over 10 pictures gives 0.03 / 3 = 0.01.
    if (on == 1 && pictures > 1 && IsUsableMagnitude(a.mean))
        a.error = static_cast<float>(v.m_fPairScatter[channel][last] / std::sqrt(pictures - 1.0));
    return a;
}

// The points shown: those of the interval m_dJDmin .. m_dJDmax.
IndexInterval ShownPoints(const LightCurveModel& v) {
    // The stored count is clamped to kMaxPoints before the interval is searched, so the search
    // stays within the arrays.
    return PointsOfInterval(v.m_dJD, ClampedCount(v.m_nPoints, kMaxPoints), v.m_dJDmin, v.m_dJDmax);
}

// The first switched-on point shown; the first point shown when none is on.
int FirstPointShown(const LightCurveModel& v) {
    const IndexInterval shown = ShownPoints(v);
    // The start is clamped at 0, so the loop never begins before the first element.
    for (int i = std::max(shown.first, 0); i <= shown.last; ++i)
        if (IsOn(v.m_dJD[i])) return i;
    // Falls back to the first shown index (or 0), so callers always get an index to read a date
    // from.
    return std::max(shown.first, 0);
}

// NOTES of the light-curve rows, as a field.
std::string Notes(const char* prefix, const LightCurveModel& v) {
    std::string notes = prefix;
    // The prefix comes first, then camera and telescope after "CCD:"; commas and semicolons in
    // them become blanks through AavsoTextField.
    AppendFormat(notes, "CCD:%s %s", v.m_szCamera, v.m_szTelescope);
    return AavsoTextField(notes);
}

// The errors of point i's rows (V, B, R): a 4x-binned point's pair scatters, else the curve's errors.
void PointErrors(const LightCurveModel& v, int i, float e[3]) {
    // The order V, B, R (0, 1, 2) matches how PointRows hands e[0], e[1] and e[2] to the V, B and
    // R rows.
    for (int ch = 0; ch < 3; ++ch) e[ch] = v.m_b4xBinned == 1 ? v.m_fPairScatter[ch][i] : v.m_fMagError[ch];
}

// Writes one point's rows according to the curve's filter: one row for TG or CV, three
// single-channel rows for TRTGTB, and for RGB one row per enabled channel in the order B, V, R.
// Any other filter writes nothing.
void PointRows(AavsoRows& out, const LightCurveModel& v, const RowContext& c, const std::string& notes, int i) {
    const std::string filter = v.m_szFilter;
    const int k = CheckStar(v);
    float e[3];
    PointErrors(v, i, e);
    const double jd = v.m_dJD[i];
    // TG and CV take the V plane (m_fMag) and write the filter name as stored.
    if (filter == "TG" || filter == "CV") {
        AppendRow(out, c, jd, v.m_fMag[i], e[0], filter.c_str(), "NO", v.m_fStarMag[k][i], notes);
    } else if (filter == "TRTGTB") {
        // TG first: a reader starts the point with it.
        AppendRow(out, c, jd, v.m_fMag[i], e[0], "TG", "NO", v.m_fStarMag[k][i], notes);
        AppendRow(out, c, jd, v.m_fMagB[i], e[1], "TB", "NO", v.m_fStarMagB[k][i], notes);
        AppendRow(out, c, jd, v.m_fMagR[i], e[2], "TR", "NO", v.m_fStarMagR[k][i], notes);
    } else if (filter == "RGB") {
        // Only RGB rows count as colour rows, and only those AppendRow actually wrote, because
        // rows without a magnitude are skipped.
        const int before = out.rows;
        if (v.m_bChannelB) AppendRow(out, c, jd, v.m_fMagB[i], e[1], "B", "Yes", v.m_fStarMagB[k][i], notes);
        if (v.m_bChannelV) AppendRow(out, c, jd, v.m_fMag[i], e[0], "V", "Yes", v.m_fStarMag[k][i], notes);
        if (v.m_bChannelR) AppendRow(out, c, jd, v.m_fMagR[i], e[2], "R", "YES", v.m_fStarMagR[k][i], notes);
        out.colourRows += out.rows - before;
    }
}

// Writes one night (from..to inclusive), dated by the JD of its last point, to. TRTGTB and any
// other filter write nothing here.
void NightRows(AavsoRows& out, const LightCurveModel& v, const RowContext& c, int from, int to) {
    const std::string filter = v.m_szFilter;
    const int k = CheckStar(v);
    const double* jd = v.m_dJD;
    // Pictures, not points: a point of "Average day" stands for the night's pictures.
    int count = 0;
    // Each switched-on point counts at least one picture; e.g. two points holding 5 and 0 pictures
    // give a count of 6.
    for (int i = from; i <= to; ++i) count += IsOn(jd[i]) ? std::max(v.m_nPointPictures[i], 1) : 0;
    if (filter == "TG" || filter == "CV") {
        // For TG and CV the variable's value comes from star plane 0 (m_fStarMag[0]), while the
        // check value is the mean of plane k.
        const Average var = NightMeanOf(v, v.m_fStarMag[0], kChannelV, from, to);
        std::string notes;
        // %2i pads with a blank, so a count of 7 gives "Average of  7 Pic ".
        AppendFormat(notes, "Average of %2i Pic ", count);
        AppendRow(out, c, jd[to], var.mean, var.error, filter.c_str(), "NO",
                  AverageOf(v.m_fStarMag[k], jd, from, to).mean, Notes(notes.c_str(), v));
    } else if (filter == "RGB") {
        std::string prefix;
        // %02i pads with a zero instead, so a count of 7 gives "Average 07 Pic ".
        AppendFormat(prefix, "Average %02i Pic ", count);
        const std::string notes = Notes(prefix.c_str(), v);
        const int before = out.rows;
        if (v.m_bChannelB) {
            const Average a = NightMeanOf(v, v.m_fMagB, kChannelB, from, to);
            AppendRow(out, c, jd[to], a.mean, a.error, "B", "Yes", AverageOf(v.m_fStarMagB[k], jd, from, to).mean,
                      notes);
        }
        if (v.m_bChannelV) {
            const Average a = NightMeanOf(v, v.m_fMag, kChannelV, from, to);
            AppendRow(out, c, jd[to], a.mean, a.error, "V", "Yes", AverageOf(v.m_fStarMag[k], jd, from, to).mean,
                      notes);
        }
        if (v.m_bChannelR) {
            const Average a = NightMeanOf(v, v.m_fMagR, kChannelR, from, to);
            AppendRow(out, c, jd[to], a.mean, a.error, "R", "YES", AverageOf(v.m_fStarMagR[k], jd, from, to).mean,
                      notes);
        }
        out.colourRows += out.rows - before;
    }
}

} // namespace

std::optional<std::string> AavsoStarName(const std::string& starName) {
    // A name with neither a blank nor '_' gives nothing, so the caller keeps its own name; e.g.
    // "RR_Lyr" gives "RR Lyr".
    if (starName.find_first_of(" _") == std::string::npos) return std::nullopt;
    std::string name = starName;
    std::replace(name.begin(), name.end(), '_', ' ');
    // Each pass removes one blank from the first double blank, for at most four passes; e.g.
    // "A____B" becomes "A    B" and three passes reduce it to "A B".
    for (int k = 0; k < 4; ++k) {
        const std::size_t at = name.find("  ");
        if (at == std::string::npos) break;
        name.erase(at, 1);
    }
    return name;
}

std::optional<AavsoLongField> AavsoLongTextField(const LightCurveModel& v, const std::string& name) {
    // Checks NAME, KNAME and CHART in that order and reports only the first one too wide; a date
    // of 0 marks a text field rather than a row.
    const RowContext c = ContextOf(v, name);
    if (c.name.size() > kNameWidth) return AavsoLongField{"NAME", c.name, kNameWidth, 0};
    if (c.checkName.size() > kStarNameWidth) return AavsoLongField{"KNAME", c.checkName, kStarNameWidth, 0};
    if (c.chart.size() > kStarNameWidth) return AavsoLongField{"CHART", c.chart, kStarNameWidth, 0};
    return std::nullopt;
}

std::string AavsoAppendedParameters(const std::string& fileText, const LightCurveModel& v) {
    // A later line with the same key overwrites an earlier one, so the file's last OBSCODE and
    // DATE lines count.
    std::optional<std::string> observer, date; // a line the file does not give is written
    for (const std::string_view raw : platform::splitLines(fileText)) {
        const std::string line = platform::trim(raw);
        const std::size_t equals = line.find('=');
        // Only lines beginning with '#' and holding '=' count; the key is the text between '#' and
        // the first '='.
        if (line.empty() || line[0] != '#' || equals == std::string::npos) continue;
        const std::string_view key = std::string_view(line).substr(1, equals - 1);
        if (platform::equalsNoCase(key, "OBSCODE")) observer = platform::trim(line.substr(equals + 1));
        if (platform::equalsNoCase(key, "DATE")) date = platform::trim(line.substr(equals + 1));
    }
    // strnlen bounds the read to the array's size, even when the code fills the whole array.
    const std::string ownObserver =
        platform::trim(std::string_view(v.m_szBavCode, strnlen(v.m_szBavCode, sizeof v.m_szBavCode)));
    const char* ownDate = v.m_nHJD == 1 ? "HJD" : "JD";
    std::string t;
    // The comparison ignores case, so "#OBSCODE=abc" in the file matches an own code of "ABC" and
    // nothing is written.
    if (!observer || !platform::equalsNoCase(*observer, ownObserver))
        AppendFormat(t, "\n#OBSCODE=%s", ownObserver.c_str());
    if (!date || !platform::equalsNoCase(*date, ownDate)) AppendFormat(t, "\n#DATE=%s", ownDate);
    return t;
}

std::string AavsoTextField(const std::string& text) {
    // Empty or blank text gives the format's missing-value text.
    if (text.find_first_not_of(' ') == std::string::npos) return "na";
    std::string field = text;
    // Line breaks become blanks too, so one field can never split a row.
    for (char& ch : field)
        if (ch == ',' || ch == ';' || ch == '\n' || ch == '\r') ch = ' ';
    return field;
}

std::string AavsoHeader(const LightCurveModel& v, bool averaged) {
    // The lines are joined with "\n" and end without a break, because every row starts with its
    // own "\n".
    std::string t = "#TYPE=Extended\n#DELIM=,";
    AppendFormat(t, "\n#OBSCODE=%s\n#OBSTYPE=CCD", v.m_szBavCode);
    t += v.m_nHJD == 1 ? "\n#DATE=HJD" : "\n#DATE=JD";
    // SOFTWARE falls back to a fixed text when the model names no source program.
    if (v.m_strSourceProgram.empty())
        t += "\n#SOFTWARE=private software";
    else
        AppendFormat(t, "\n#SOFTWARE=%s & Orvane", v.m_strSourceProgram.c_str());
    if (averaged) t += "\n#BAVCAT=AAVSO";
    // Averaged files carry #BAVCAT as well; point-by-point files describe MERR in the column line
    // instead.
    t += averaged ? "\n#NAME,DATE,MAG,MERR,FILT,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,AMASS,GROUP,CHART,NOTES"
                  : "\n#NAME,DATE,MAG,MERR=root-mean-square error,FILT,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,AMASS,GROUP,"
                    "CHART,NOTES";
    return t;
}

bool HoldsDifferencesToComparison(const LightCurveModel& v) {
    // All three must hold, so any non-zero m_fMagShift makes the result false.
    return v.m_bDiffMagnitudes == 1 && v.m_nComputeMode == 1 && v.m_fMagShift == 0;
}

bool IsAavsoLightCurveFilter(const std::string& filter) {
    // The comparison is exact and case-sensitive, so "tg" is not a known filter.
    return filter == "TG" || filter == "CV" || filter == "RGB" || filter == "TRTGTB";
}

// Check-star sums are gathered for every switched-on point before the point or its night is
// written, so checkMean covers all switched-on points, whether or not their rows were written.
AavsoRows AavsoLightCurveRows(const LightCurveModel& v, const std::string& name) {
    AavsoRows out;
    const RowContext c = ContextOf(v, name);
    const std::string notes = Notes("", v);
    const int points = ClampedCount(v.m_nPoints, kMaxPoints);
    const int k = CheckStar(v);
    // Reserves about 110 characters for each of up to three rows per point, so the text rarely has
    // to grow.
    out.text.reserve(static_cast<std::size_t>(points) * 3 * 110);
    double sums[3] = {};
    int counts[3] = {};
    const float* const checkRows[3] = {v.m_fStarMag[k], v.m_fStarMagB[k], v.m_fStarMagR[k]};
    // A value of -1 means no night is open; the first switched-on point of a night sets it.
    int groupStart = -1;
    for (int i = 0; i < points; ++i) {
        if (!IsOn(v.m_dJD[i])) continue;
        for (int ch = 0; ch < 3; ++ch) // 0 is no check value, as in the rows
            if (IsUsableMagnitude(checkRows[ch][i]) && checkRows[ch][i] != 0.0f)
                sums[ch] += checkRows[ch][i], ++counts[ch];
        if (v.m_bDayAveraged != 1) {
            PointRows(out, v, c, notes, i);
            continue;
        }
        if (groupStart < 0) groupStart = i;
        // next skips switched-off points, so a night closes at its last switched-on point even
        // when off points follow it.
        int next = i + 1;
        while (next < points && !IsOn(v.m_dJD[next])) ++next;
        // Points share a night when the floors of their JDs are equal; e.g. 2459000.7 and
        // 2459001.2 have floors 2459000 and 2459001, so the night closes at the first of them.
        if (next >= points || std::floor(v.m_dJD[next]) != std::floor(v.m_dJD[i])) {
            NightRows(out, v, c, groupStart, i);
            groupStart = -1;
        }
    }
    // A channel without any usable non-zero check value gets 0.
    for (int ch = 0; ch < 3; ++ch) out.checkMean[ch] = counts[ch] > 0 ? static_cast<float>(sums[ch] / counts[ch]) : 0;
    return out;
}

void KeepLastPointErrors(LightCurveModel& v) {
    // Acts only after point-by-point exports of 4x-binned data; otherwise m_fMagError is left as
    // it is.
    if (v.m_b4xBinned != 1 || v.m_bDayAveraged == 1) return;
    // Searches backwards so that the last switched-on point supplies the errors; when no point is
    // on, nothing changes.
    for (int i = ClampedCount(v.m_nPoints, kMaxPoints) - 1; i >= 0; --i)
        if (IsOn(v.m_dJD[i])) {
            // PointErrors writes the three channels straight into m_fMagError, which it only reads
            // for data that is not binned, and this path excludes that case.
            PointErrors(v, i, v.m_fMagError);
            return;
        }
}

AavsoAverageValues AavsoReportValues(const LightCurveModel& v) {
    const int k = CheckStar(v);
    const int points = ClampedCount(v.m_nPoints, kMaxPoints);
    // The points shown are those whose times lie within the cut-out: a night stored between two of its nights
    // (added out of time order) is not among them. The others count as switched off.
    std::vector<double> shownTimes(v.m_dJD, v.m_dJD + points);
    bool leavesOut = false;
    for (double& t : shownTimes) {
        // Compares absolute times, so a switched-off point inside the interval keeps its negative
        // time and stays off.
        if (std::fabs(t) >= v.m_dJDmin && std::fabs(t) <= v.m_dJDmax) continue;
        // Only a switched-on point outside the interval forces the statistics to be recomputed;
        // off points outside do not.
        leavesOut = leavesOut || IsOn(t);
        t = -std::fabs(t);
    }
    AavsoAverageValues values;
    // With nothing left out, the stored statistics are used as they are: index 0 is the variable
    // and index k the check star.
    if (!leavesOut) {
        const float* const avg[3] = {v.m_fStarAvg, v.m_fStarAvgB, v.m_fStarAvgR};
        const float* const sigma[3] = {v.m_fStarSigma, v.m_fStarSigmaB, v.m_fStarSigmaR};
        for (int ch = 0; ch < 3; ++ch) {
            values.mean[ch] = avg[ch][0];
            values.sigma[ch] = sigma[ch][0];
            values.checkMean[ch] = avg[ch][k];
        }
        return values;
    }
    // planes[ch][s] is star s's magnitude row for channel ch; the statistics run over shownTimes,
    // where the left-out points now carry negative times.
    const float(*const planes[3])[kMaxPoints] = {v.m_fStarMag, v.m_fStarMagB, v.m_fStarMagR};
    for (int ch = 0; ch < 3; ++ch) {
        const MagnitudeStatistics var = MagnitudeStatisticsOf(planes[ch][0], shownTimes.data(), points);
        values.mean[ch] = var.mean;
        values.sigma[ch] = var.sigma;
        values.checkMean[ch] = MagnitudeStatisticsOf(planes[ch][k], shownTimes.data(), points).mean;
    }
    return values;
}

// Writes the report rows, all dated date: TG or CV gives one V-channel row, a valid three-colour
// transformation adds B, V and R rows with TRANS YES, and TRTGTB gives TB, TG and TR. The
// conditions are separate, so a TG or CV curve with a valid transformation gets its own row and a
// V row.
AavsoRows AavsoAverageRows(const LightCurveModel& v, const AavsoAverageValues& s, const std::string& name,
                           double date) {
    AavsoRows out;
    const RowContext c = ContextOf(v, name);
    const std::string filter = v.m_szFilter;
    const std::string camera = v.m_szCamera, telescope = v.m_szTelescope;
    auto field = [](const std::string& text) { return AavsoTextField(text); };
    // channelWritten is set only when AppendRow added a row, that is, when the channel's mean was
    // usable.
    const auto wrote = [&out](int before, int channel) {
        if (out.rows > before) out.channelWritten[channel] = true;
    };
    const auto row = [&](int channel, const char* filt, const char* trans, const std::string& notes) {
        const int before = out.rows;
        AppendRow(out, c, date, s.mean[channel], s.sigma[channel], filt, trans, s.checkMean[channel], notes);
        wrote(before, channel);
    };
    if (filter == "TG" || filter == "CV") row(kChannelV, filter.c_str(), "NO", field(camera + " "));
    if (v.m_bTransValid && v.m_bThreeColours == 1) {
        const std::string notes = field(" " + camera + " " + telescope);
        const int before = out.rows;
        row(kChannelB, "B", "YES", notes);
        row(kChannelV, "V", "YES", notes);
        row(kChannelR, "R", "YES", notes);
        out.colourRows += out.rows - before;
    }
    if (filter == "TRTGTB") {
        row(kChannelB, "TB", "NO", field(" " + camera + " " + telescope));
        row(kChannelV, "TG", "NO", field(camera + "  " + telescope));
        row(kChannelR, "TR", "NO", field(camera));
    }
    // Copied channel by channel into the G(V), B, R order that AavsoRows uses for checkMean.
    out.checkMean[0] = s.checkMean[kChannelV];
    out.checkMean[1] = s.checkMean[kChannelB];
    out.checkMean[2] = s.checkMean[kChannelR];
    return out;
}

AavsoRows AavsoAverageRows(const LightCurveModel& v, const std::string& name, double date) {
    // Computes the values from the model first, then writes them.
    return AavsoAverageRows(v, AavsoReportValues(v), name, date);
}

std::string AavsoLightCurveFileName(const LightCurveModel& v, const std::string& name) {
    std::string file;
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    // last is never below 0, so an empty curve still indexes its first element.
    const int last = std::max(n - 1, 0);
    // From the earliest to the latest night, in whatever order the nights were read.
    const DateTimeRecord& a = v.m_date[EarliestPoint(v.m_dJD, n)];
    const DateTimeRecord& b = v.m_date[LatestPoint(v.m_dJD, n)];
    // A year of 0 means the earliest point carries no date, so the JD names the file instead.
    if (a.year == 0) {
        // The last point written: a switched-off point's time is negative.
        int on = last;
        while (on > 0 && !IsOn(v.m_dJD[on])) --on;
        AppendFormat(file, "%s_%.0f.txt", name.c_str(), v.m_dJD[on]);
    } else {
        // Months and days are zero-padded to two digits, e.g. month 3 and day 7 give "0307".
        AppendFormat(file, "%s_%i%02i%02i-%i%02i%02i_%s_.txt", v.m_szBavCode, a.year, a.month, a.day, b.year, b.month,
                     b.day, name.c_str());
    }
    // Blanks in the observer code or the name become '_', so the file name holds no blanks.
    std::replace(file.begin(), file.end(), ' ', '_');
    return file;
}

std::string AavsoAverageFileName(const LightCurveModel& v, const std::string& name) {
    std::string file;
    // The date comes from the first switched-on point shown, so the name follows the report's
    // interval, not the whole curve.
    const int first = FirstPointShown(v);
    const DateTimeRecord& a = v.m_date[first];
    if (a.year == 0) {
        // Curves read with final magnitudes carry no dates: the first point's JD names the observation as the date
        // and time do, so that the reports of two nights never take each other's file.
        AppendFormat(file, "%s_JD%.4f_%s.txt", v.m_szBavCode, std::fabs(v.m_dJD[first]), name.c_str());
    } else {
        AppendFormat(file, "%s_%i%02i%02iGMT%02i%02i_%s.txt", v.m_szBavCode, a.year, a.month, a.day, a.hour, a.minute,
                     name.c_str());
    }
    std::replace(file.begin(), file.end(), ' ', '_');
    return file;
}

} // namespace orvane
