/*
 * Checks ComposeRemarkTexts, which turns the star names and catalogue magnitudes of a RemarkInput
 * into two comparison-star lines and a method note. Stars builds that input over its own vectors,
 * so a Stars must outlive every call that uses its input.
 */
#include "orvane/workspace/remark_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace orvane;

namespace {

struct Stars {
    explicit Stars(int count) : names(count), mags(count) {
        for (int i = 0; i < count; ++i) std::snprintf(names[i].name, sizeof names[i].name, "S%i", i);
    }
    struct Name {
        char name[250];
    };
    RemarkInput input() const {
        RemarkInput in;
        // Name holds nothing but its 250-char array, so the vector's storage is read as the rows
        // RemarkInput expects; in these cases index 0, the variable, is never listed.
        in.starNames = reinterpret_cast<const char(*)[250]>(names.data());
        in.catalogueMags = mags.data();
        in.stars = static_cast<int>(names.size());
        return in;
    }
    std::vector<Name> names;
    std::vector<float> mags;
};

} // namespace

TEST(RemarkTexts, SevenComparisonStarsSplitAfterTheFourth) {
    Stars stars(8); // the variable and 7 comparison stars
    // A magnitude of 0 or 33.333 prints the name without a bracket, as S2, S4 and S6 show.
    stars.mags = {0, 11.1f, 0, 12.25f, 33.333f, 10.5f, 0, 9.0f};
    RemarkInput in = stars.input();
    in.subtitle = "sub";
    in.settingsNote = "note";
    const RemarkTexts texts = ComposeRemarkTexts(in);
    EXPECT_EQ(texts.compStars1, "CompStars: S1 (11.100) S2 S3 (12.250) S4 ");
    EXPECT_EQ(texts.compStars2, " S5 (10.500)  S6  S7 (9.000) ");
    EXPECT_EQ(texts.methodNote, " S5 (10.500)  S6  S7 (9.000)  sub  note");
}

TEST(RemarkTexts, MethodNoteFollowsTheTimingMethod) {
    Stars stars(3);
    stars.mags = {0, 11, 12};
    RemarkInput in = stars.input();
    in.subtitle = "sub";
    EXPECT_EQ(ComposeRemarkTexts(in).compStars1, "CompStars: S1 (11.000) S2 (12.000) ");
    EXPECT_EQ(ComposeRemarkTexts(in).compStars2, "");
    EXPECT_EQ(ComposeRemarkTexts(in).methodNote, " sub  ");
    in.fourierMode = 1;
    in.fourierOrder = 5;
    EXPECT_EQ(ComposeRemarkTexts(in).methodNote, " sub   Fourier-Approx 5 Freq.; ");
    in.smoothExtrema = 1;
    in.smoothHalf = 4;
    // smoothHalf 4 gives 2·4+1 = 9 values, and this text replaces the subtitle and Fourier part.
    EXPECT_EQ(ComposeRemarkTexts(in).methodNote, "gleitender Mittelwert über 9 Werte;");
    // A name that fills its whole slot without an end mark is read to the slot's end only.
    std::memset(stars.names[1].name, 'n', sizeof stars.names[1].name);
    in = stars.input();
    // 11 for the prefix, 250 for the name, 10 for " (11.000) " and 12 for "S2 (12.000) ".
    EXPECT_EQ(ComposeRemarkTexts(in).compStars1.size(), std::string("CompStars: ").size() + 250 + 10 + 12);
}
