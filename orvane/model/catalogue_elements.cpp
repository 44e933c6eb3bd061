/*
 * Matches star names by their sorted upper-case words, and uses that match to tie the catalogue
 * period and epoch, and the star's own texts, to the star they were taken for.
 * TakeCatalogueElements records the star with the elements. CatalogueElementsOf hands them out, or
 * the default period 1.0. KeepStarTextsWithTheirStar clears the texts when the shown star no
 * longer matches.
 */
#include "orvane/model/catalogue_elements.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace orvane {

namespace {

// The words of a name in upper case, sorted.
std::vector<std::string> WordsOf(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : name) {
        if (c == ' ' || c == '_' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
            continue;
        }
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (!word.empty()) words.push_back(std::move(word));
    // Sorting makes the order of words irrelevant: "Lyr RR" and "RR_LYR" both give {"LYR", "RR"}.
    std::sort(words.begin(), words.end());
    return words;
}

} // namespace

bool SameStar(std::string_view a, std::string_view b) { return WordsOf(a) == WordsOf(b); }

void TakeCatalogueElements(LightCurveModel& v, double period, double epoch, const std::string& star) {
    v.m_dCatPeriod = period;
    v.m_dCatEpoch = epoch;
    v.m_strCatStar = star;
}

CatalogueElements CatalogueElementsOf(const LightCurveModel& v, std::string_view star) {
    // An empty m_strCatStar means the star is not known, so the elements go to any star.
    if (!v.m_strCatStar.empty() && !SameStar(v.m_strCatStar, star)) return {};
    return {v.m_dCatPeriod, v.m_dCatEpoch};
}

void KeepStarTextsWithTheirStar(LightCurveModel& v) {
    if (SameStar(v.m_strTextsStar, v.m_strStarName)) return;
    // With an empty m_strTextsStar nothing is cleared; the shown star is only recorded.
    if (!v.m_strTextsStar.empty()) {
        v.m_strSubtitle.clear();
        v.m_strHeaderNote.clear();
        v.m_strSettingsNote.clear();
        v.m_dGcvsMax = v.m_dGcvsMin = 0;
        v.m_strGcvsLine.clear();
    }
    v.m_strTextsStar = v.m_strStarName;
}

} // namespace orvane
