/*
 * Formats the two tab-separated star reports of a series capture as whole strings. The master list
 * shows the selected stars with positions, names and three magnitudes, then the found stars with
 * brightness, match and four distances. The per-picture list shows the selected stars with net
 * counts and rough magnitudes, then the found stars with rough magnitudes and matched names. Rough
 * magnitudes are measured against selected star 2, and a found star's selId is turned into a
 * selected star's name.
 */
#include "brelmo/picture/series_star_lists.h"

#include <cmath>

#include "platform/text.h"

namespace brelmo {

namespace {

// The name of the selected star a found star is matched to, or empty.
const char* MatchedName(int selId, const std::vector<ListedSelStar>& selected) {
    // selId -100, or any index outside the list, gives an empty name, so the name column stays
    // blank.
    return selId >= 0 && selId < static_cast<int>(selected.size()) ? selected[selId].name.c_str() : "";
}

} // namespace

double RoughMagnitude(double flux, const std::vector<ListedSelStar>& selected) {
    if (selected.size() < 3 || flux <= 0 || selected[2].net <= 0) return 99.99;
    // Example: a flux 100 times star 2's net gives -2.5 × 2 = -5 plus star 2's magnitude, so a
    // magnitude of 10 yields 5.
    return -2.5 * std::log10(flux / selected[2].net) + selected[2].mag[0];
}

std::string ComposeStarList(const std::vector<ListedSelStar>& selected, const std::vector<ListedFoundStar>& found) {
    std::string out = "Sterndaten\n";
    // The count in the header is the number of found stars, not selected ones.
    out += platform::format("Stern Liste %i Sterne\n", static_cast<int>(found.size()));
    out += " n\t mX\t mY\tmSumADC\tfound\tmSternName ";
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const ListedSelStar& s = selected[i];
        // The net count is cut toward zero, and a value that is not finite is printed as 0.
        out += platform::format("\n%3i\t%3i\t%3i\t%6lld \t%5i\t%16s ", static_cast<int>(i), s.x, s.y,
                                static_cast<long long>(std::isfinite(s.net) ? std::trunc(s.net) : 0), s.match,
                                s.name.c_str());
        out += platform::format("\tmag= %4.2f ", RoughMagnitude(s.net, selected));
    }
    out += "\n\nSternliste des aktuellen Bildes\n\t X\t Y\tIloch\tselID\tmag (grob)\t mSternName ";
    for (std::size_t j = 0; j < found.size(); ++j) {
        const ListedFoundStar& f = found[j];
        out += platform::format("\n%3i\t%3i\t%3i\t%5lld\t%5i \tmag=%4.1f  ", static_cast<int>(j), f.x, f.y,
                                static_cast<long long>(f.brightness), f.selId,
                                RoughMagnitude(static_cast<double>(f.brightness), selected));
        // Only a found star matched to a selected star gets a name column.
        if (f.selId >= 0 && f.selId < static_cast<int>(selected.size()))
            out += platform::format("\t%16s ", MatchedName(f.selId, selected));
    }
    return out;
}

std::string ComposeMasterStarList(const std::vector<ListedSelStar>& selected,
                                  const std::vector<ListedFoundStar>& found) {
    std::string out = "Sterndaten Master\nSelektierte Sterne (auch aus Settings)\n";
    out += " n\tXsel\tYsel\tSternName\tmagV\tmagB\tmagR ";
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const ListedSelStar& s = selected[i];
        out += platform::format("\n%3i\t%3i\t%3i\t%15s \t%6.3f \t%6.3f \t%6.3f", static_cast<int>(i), s.x, s.y,
                                s.name.c_str(), s.mag[0], s.mag[1], s.mag[2]);
    }
    // The master list has no rough magnitudes, so selected stars need no net counts here.
    out += platform::format("\n\nStern Liste %i Sterne\n", static_cast<int>(found.size()));
    out += "\n n\t Xm\t Ym\tSumADCm\tselID \td0S \td1S \td2S \td3S\tSternName ";
    for (std::size_t j = 0; j < found.size(); ++j) {
        const ListedFoundStar& f = found[j];
        out +=
            platform::format("\n%3i\t%3i\t%3i\t%5lld\t%3i \t%6.1f \t%6.1f \t%6.1f \t%6.1f \t%18s ", static_cast<int>(j),
                             f.x, f.y, static_cast<long long>(f.brightness), f.selId, f.distance[0], f.distance[1],
                             f.distance[2], f.distance[3], MatchedName(f.selId, selected));
    }
    return out;
}

} // namespace brelmo
