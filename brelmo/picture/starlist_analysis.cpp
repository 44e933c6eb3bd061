/*
 * Builds the text of the star-list analysis: the master stars with 0 < x < naxis1 and their flux,
 * every found star with its flux and instrumental magnitude, and, only when a triangle is given
 * and both lists hold fewer than kMatrixStars stars, three matrices of the found stars. These are
 * the distances from sideMatrix, the matrix after pruneMatrix, and a copy in which each entry
 * closing a triangle of the reference perimeter is marked; the stars of marked entries become the
 * hits.
 */
#include "brelmo/picture/starlist_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "brelmo/measure/star_figures.h"
#include "platform/text.h"

namespace brelmo {

using platform::format;

namespace {

// Tolerance handed to sideMatrix; the perimeter test allows three times as much, 15 pixels.
constexpr int kTolerance = 5;
constexpr int kMatrixStars = 100;
// Only a star's first 30 partners, by rising index, are tried as third corners.
constexpr int kPartners = 30;
// Added to a matching entry so that it stands out among the plain distances.
constexpr int kHit = 10000;

void headerRow(std::string& text, int n) {
    for (int j = 0; j < n; ++j) text += format("\t%3i", j);
}

void matrixRows(std::string& text, int n, const std::vector<int>& values) {
    for (int i = 0; i < n; ++i) {
        text += "\n";
        text += format("%2i", i);
        for (int j = 0; j < n; ++j) text += format("\t%4i", values[static_cast<std::size_t>(i) * n + j]);
    }
}

} // namespace

StarlistAnalysis starlistAnalysis(const StarPoints& master, const std::int32_t* masterFlux, int naxis1,
                                  const StarPoints& found, const std::int32_t* foundFlux,
                                  const std::optional<std::array<int, 3>>& sides) {
    StarlistAnalysis out;
    std::string& text = out.text;
    text += "Sterndaten\n";
    text += format("Stern Liste Masterbild  %i Sterne\n", master.count);
    text += " n\t Xm\tYm\tILoch ";
    for (int i = 0; i < master.count; ++i)
        if (master.x[i] > 0 && master.x[i] < naxis1)
            text += format("\n%3i \t%4i \t%4i \t%7i ", i, master.x[i], master.y[i], masterFlux[i]);
    text += format("\n\nStern Liste Bild  %i Sterne\n", found.count);
    text += " n\t X\tY\tILoch \tmag instr";
    for (int i = 0; i < found.count; ++i)
        text += format("\n%3i \t%4i \t%4i \t%7i \t%5.3f", i, found.x[i], found.y[i], foundFlux[i],
                       -2.5 * std::log10(foundFlux[i] / 5000000.0));

    if (!sides || master.count >= kMatrixStars || found.count >= kMatrixStars) return out;
    out.matrices = true;
    const auto& s = *sides;
    // Sides 40, 55 and 70 give a limit of 80 and a perimeter of 165.
    const int limit = std::max({s[0], s[1], s[2]}) + 10;
    const int perimeter = s[0] + s[1] + s[2];
    DistanceMatrix rr = sideMatrix(found, found.count, {s[0], s[1], s[2]}, kTolerance, limit);
    const int n = rr.n;
    text += "\n\nAbstandsmatrix Bild,\tRR[i][j] Abstand zwischen i und j  in Pixeln\n";
    headerRow(text, n);
    matrixRows(text, n, rr.cells);

    pruneMatrix(rr, 2);
    text += "\n\nAbstandsmatrix2 Bild,\tRR[i][j] Abstand zwischen i und j  in Pixeln alleinstehende gel\xC3\xB6scht\n";
    headerRow(text, n);

    // An entry closes a triangle with a third star k of both its partner lists whose perimeter fits.
    std::vector<int> partners(static_cast<std::size_t>(n) * kPartners, -1);
    for (int i = 0; i < n; ++i) {
        int taken = 0;
        for (int k = 0; k < n && taken < kPartners; ++k)
            if (rr.at(i, k) != 0) partners[static_cast<std::size_t>(i) * kPartners + taken++] = k;
    }
    // Marks go into a copy, so the later tests still read the unmarked distances of rr.
    std::vector<int> shown = rr.cells;
    std::vector<bool> hit(static_cast<std::size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const int ij = rr.at(i, j);
            if (ij == 0) continue;
            for (int p = 0; p < kPartners; ++p) {
                const int k = partners[static_cast<std::size_t>(i) * kPartners + p];
                if (k < 0) break;
                if (k == j || rr.at(k, j) == 0) continue;
                // With ij 40, ik 55 and kj 72 the sum 167 is 2 off a perimeter of 165, within 15,
                // so the entry is a hit.
                if (std::abs(ij + rr.at(i, k) + rr.at(k, j) - perimeter) > 3 * kTolerance) continue;
                shown[static_cast<std::size_t>(i) * n + j] = ij + kHit;
                // Only i and j are marked; k becomes a hit only through an entry of its own.
                hit[i] = hit[j] = true;
                break;
            }
        }
    }
    text += "\n\nT r e f f e r  Abstandsmatrix3 Bild,\tRR[i][j] Abstand zwischen i und j  in Pixeln;  Treffer +1000\n";
    headerRow(text, n);
    matrixRows(text, n, shown);
    // i rises, so hits come out ascending without a sort.
    for (int i = 0; i < n; ++i)
        if (hit[i]) out.hits.push_back(i);
    return out;
}

} // namespace brelmo
