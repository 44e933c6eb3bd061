// Reading MUNIWIN light-curve files, and finding the star file of their star.

#include "orvane/files/muniwin_file.h"

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr int kMuniwinNumbers = 18;   // the JD and 17 further numbers
constexpr double kLargestValue = 1e7; // above any JD or magnitude: a garbled number

struct FilterWord {
    const char* word;
    const char* filter;
};
constexpr FilterWord kFilterWords[] = {
    {"Green", "Green"}, {"Red", "Red"}, {"Blue", "Blue"}, {"-Ir", "-Ir"}, {"-I-U", "-I-U"},
    {" V,", "V"},       {" B,", "B"},   {" R,", "R"},     {" I,", "I"},   {" TR", "TR"},
    {" G,", "TG"},      {" TG", "TG"},  {" TB", "TB"},    {" CV", "CV"},
};

// The numbers of a data line; false for a line a value of which is not finite, garbled (beyond any JD) or a
// missing measurement ("99.").
bool LineNumbers(std::string_view line, double (&values)[kMuniwinNumbers], int& count) {
    const std::vector<std::string_view> tokens = BlankTokens(line, kMuniwinNumbers);
    count = 0;
    for (std::string_view token : tokens) {
        std::string_view in = token;
        double value = 0;
        // A token that does not start with a number ends the line's numbers, and the numbers
        // before it are kept.
        if (!platform::scanDouble(in, value)) break;
        if (!std::isfinite(value) || std::fabs(value) >= kLargestValue) return false;
        // The test skips the first value, the JD, so a line such as "2459000.5 99.000 12.1" is
        // dropped whole because its second value is "99.".
        if (count > 0 && token.substr(0, 3) == "99.") return false;
        values[count++] = value;
        if (!in.empty()) break; // "12.3abc": the number ends the line's numbers
    }
    // The unused rest is zeroed so callers can read all kMuniwinNumbers entries. ParseMuniwinRows
    // takes a 0 in a star column as a star that is not there.
    for (int i = count; i < kMuniwinNumbers; ++i) values[i] = 0;
    return true;
}

} // namespace

MuniwinHeader ParseMuniwinHeader(std::string_view text) {
    MuniwinHeader h;
    const std::vector<std::string_view> lines = platform::splitLines(text);
    if (!lines.empty()) h.line1 = std::string(lines[0]);
    if (lines.size() > 1) h.line2 = std::string(lines[1]);
    const std::string& l1 = h.line1;
    const auto has = [&](const char* key) { return l1.find(key) != npos; };
    // Differential is tested first, so a title line that would also fit the instrumental test
    // counts as differential. The blanks around " C1 ", " C " and " K1 " keep these titles from
    // matching inside longer ones.
    if (has("JD") && has("V-C"))
        h.layout = MuniwinLayout::Differential;
    else if (has("JD") && ((has(" C1 ") && has(" C2 ") && has(" K1 ")) || (has(" C ") && has(" K1 "))))
        h.layout = MuniwinLayout::Instrumental;
    // Counting blanks gives the value's index when titles are parted by single blanks: "JD V-C
    // C-K1" has "C-K1" at 7 with two blanks before it, and its number is v[2].
    if (const std::size_t at = l1.find("C-K1"); at != npos)
        h.ck1Column = static_cast<int>(std::count(l1.begin(), l1.begin() + static_cast<long>(at), ' '));
    h.trailingColumns = (has("HELCOR") ? 1 : 0) + (has("AIRMAS") ? 1 : 0) + (has("ALTITU") ? 1 : 0);

    const std::string& l2 = h.line2;
    // "heli" is tested after "geoc", so a line naming both gives 1.
    if (l2.find("geoc") != npos) h.hjd = 0;
    if (l2.find("heli") != npos) h.hjd = 1;
    // Nine characters are skipped: "Aperture" and the one after it. The size check keeps the start
    // of substr inside the line, and hasAperture is true only when an integer is read there.
    if (const std::size_t at = l2.find("Aperture"); at != npos && at + 9 <= l2.size()) {
        std::string_view in = std::string_view(l2).substr(at + 9);
        h.hasAperture = platform::scanInt(in, h.aperture);
    }
    for (const FilterWord& entry : kFilterWords)
        if (l2.find(entry.word) != npos) h.filter = entry.filter;
    return h;
}

MuniwinRows ParseMuniwinRows(std::string_view text, const MuniwinHeader& header, int room) {
    MuniwinRows out;
    const std::vector<std::string_view> lines = platform::splitLines(text);
    const bool differential = header.layout == MuniwinLayout::Differential;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        double v[kMuniwinNumbers];
        int count = 0;
        if (!LineNumbers(lines[i], v, count)) continue;
        // A differential line needs at least the JD, V-C and one more number. An instrumental line
        // needs at least four numbers.
        if (differential ? count < 3 : count <= 3) continue;
        // Lines beyond `room` are still checked, and the ones that would be taken are only
        // counted.
        if (static_cast<int>(out.points.size()) >= room) {
            ++out.rowsLeft;
            continue;
        }
        ImportedPoint point;
        point.jd = v[0];
        if (differential) {
            point.mag[0] = static_cast<float>(v[1]);
            point.star[0][0] = point.mag[0];
            // C-K1 is read only when the header found it behind the JD column and this line has
            // numbers up to that column.
            if (header.ck1Column >= 1 && header.ck1Column < count)
                point.star[0][1] = static_cast<float>(v[header.ck1Column]);
        } else {
            // Columns behind the star columns (heliocentric correction, airmass, altitude) are no magnitudes.
            const int stars = std::max(count - header.trailingColumns, 0);
            // With 15 numbers and HELCOR and AIRMASS named, stars is 13, and v[13] and v[14] are
            // zeroed so they are not read as magnitudes.
            for (int k = stars; k < kMuniwinNumbers; ++k) v[k] = 0;
            for (int k = 0; k < kImportStars; ++k) {
                // Star k's magnitude is taken from column 2k+1 (1, 3, 5, ...). The even columns
                // between them are not read here.
                point.star[0][k] = static_cast<float>(v[2 * k + 1]);
                point.flux[k] = FluxOfMagnitude(v[2 * k + 1]);
            }
            // Only the first point decides the star count and flags.
            if (out.points.empty()) {
                out.stars = 6;
                // stars becomes the smallest k from 1 to 6 whose column 2k+1 is 0, or 6 when none
                // is. If v[5] and v[9] are 0, the loop ends with stars 2. stars is 1 when v[3] is
                // 0.
                for (int k = 6; k >= 1; --k)
                    if (v[2 * k + 1] == 0) out.stars = k;
                out.noComparison = out.stars == 1;
                out.moreThanFive = v[13] != 0;
            }
        }
        out.points.push_back(point);
    }
    return out;
}

std::optional<ResultNotice> MuniwinKindNotice(bool differential, int computeMode, int diffMagnitudes) {
    const bool curveDifferential = computeMode == 1 && diffMagnitudes == 1;
    // A differential file fits a curve of mode 1 with the V-C mark. An instrumental file fits mode
    // 2. Any other pairing returns the message.
    if (differential ? curveDifferential : computeMode == 2) return std::nullopt;
    const char* curve = curveDifferential  ? "MUNIWIN-Differenzhelligkeiten (V-C)"
                        : computeMode == 0 ? "Flüsse einer Result-Datei"
                        : computeMode == 2 ? "instrumentelle Helligkeiten (MUNIWIN, CBA/PERANSO oder JD mag)"
                                           : "fertige Helligkeiten (AAVSO, ASTAP, JD mag oder Survey-Datei)";
    const char* file = differential ? "MUNIWIN-Differenzhelligkeiten (V-C)" : "instrumentelle MUNIWIN-Helligkeiten";
    return ResultNotice{platform::format("Die Datei hat %s, die geladene Lichtkurve %s.\nDie Datei wird nicht "
                                         "hinzugefügt.",
                                         file, curve),
                        "ADD - Abbruch:"};
}

MuniwinStarName MuniwinStarNameOf(const std::string& path) {
    MuniwinStarName n;
    std::string name = platform::fileNameOf(path);
    // The extension is cut only at a dot past the first character, so a name such as ".txt" stays
    // whole.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    n.name = name;
    n.unusual = name.size() < 4 || (name[3] != ' ' && name[3] != '_');
    // The search starts at index 5, so only an underscore at 5 is below 6. "AB_CD_x" has its
    // underscore at 5 and falls back to part1 "XXX" with the whole name as part2, and so does any
    // name of five characters or fewer.
    const std::size_t underscore = name.size() > 5 ? name.find('_', 5) : std::string::npos;
    if (underscore == std::string::npos || underscore < 6) {
        n.part1 = "XXX";
        n.part2 = name;
    } else {
        n.name = name.substr(0, underscore);
        n.part1 = name.substr(0, 3);
        n.part2 = name.substr(4, underscore - 4);
    }
    return n;
}

} // namespace orvane
