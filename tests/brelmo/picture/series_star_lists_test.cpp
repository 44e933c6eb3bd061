// The star list files of a capture: layout of both lists, rough magnitudes and names of matched stars.

#include <gtest/gtest.h>

#include "brelmo/picture/series_star_lists.h"

namespace {

using namespace brelmo;

std::vector<ListedSelStar> Selected() {
    return {{100, 200, 5000.7, 3, "V1234Cyg", {33.333f, 33.333f, 33.333f}},
            {120, 210, 40000, 1, "C1", {11.2f, 12.0f, 10.9f}},
            {130, 220, 10000, 0, "C2", {10.5f, 11.0f, 10.1f}}};
}

TEST(SeriesStarLists, PictureListWithRoughMagnitudes) {
    const std::vector<ListedFoundStar> found = {{130, 220, 10000, 2, {}}, {5, 6, 100, -100, {}}, {7, 8, 0, 7, {}}};
    const std::string text = ComposeStarList(Selected(), found);
    EXPECT_EQ(text.substr(0, 38), "Sterndaten\nStern Liste 3 Sterne\n n\t mX");
    // The variable: 2.5 magnitudes per factor of ten below C2.
    EXPECT_NE(text.find("\n  0\t100\t200\t  5000 \t    3\t        V1234Cyg \tmag= 11.25 "), std::string::npos);
    EXPECT_NE(text.find("\n  0\t130\t220\t10000\t    2 \tmag=10.5  \t              C2 "), std::string::npos);
    EXPECT_NE(text.find("\n  1\t  5\t  6\t  100\t -100 \tmag=15.5  "), std::string::npos);
    // A star without flux, matched to no existing selected star: no magnitude, no name.
    EXPECT_NE(text.find("\n  2\t  7\t  8\t    0\t    7 \tmag=100.0  "), std::string::npos);
    EXPECT_EQ(text.find("\n  2\t  7\t  8\t    0\t    7 \tmag=100.0  \t"), std::string::npos);
}

TEST(SeriesStarLists, MasterListWithDistances) {
    const std::vector<ListedFoundStar> found = {{130, 220, 10000, 2, {36.1f, 14.1f, 0, 0}}};
    const std::string text = ComposeMasterStarList(Selected(), found);
    EXPECT_EQ(text.substr(0, 57), "Sterndaten Master\nSelektierte Sterne (auch aus Settings)\n");
    EXPECT_NE(text.find("\n  1\t120\t210\t             C1 \t11.200 \t12.000 \t10.900"), std::string::npos);
    EXPECT_NE(text.find("\n\nStern Liste 1 Sterne\n\n n\t Xm"), std::string::npos);
    EXPECT_NE(text.find("\n  0\t130\t220\t10000\t  2 \t  36.1 \t  14.1 \t   0.0 \t   0.0 \t                C2 "),
              std::string::npos);
    // Fewer than three selected stars: no reference for magnitudes.
    EXPECT_EQ(RoughMagnitude(5000, {Selected()[0]}), 99.99);
}

} // namespace
