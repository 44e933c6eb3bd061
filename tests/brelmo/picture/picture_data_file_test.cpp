// The picture data file's text: its exact bytes, the round trip under a German locale, the line ends it
// accepts and the lines it refuses as a whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>

#include "brelmo/picture/picture_data_file.h"
#include "platform/text.h"

using namespace brelmo;

namespace {

PictureData sample() {
    PictureData d;
    d.settings = {50, 5.5f, 1, {10, 300, 200, 20}, 2, 1, 0};
    d.starCount = 2;
    d.stars = {{0, 101, 52, 9.25f, 1.5, -0.25, 0x41}, {1, 7, 9, 100.0f, 0.0, 0.0, 0x02}};
    return d;
}

} // namespace

TEST(PictureDataFile, BytesOnDiskAndRoundTripUnderGermanLocale) {
    const char* const previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const std::string onDisk = platform::toCrLf(FormatPictureData(sample(), "bilder/m13.fit"));
    EXPECT_EQ(onDisk, "F\xC3\xBCr Sternfindung wichtige Einstellungen Astro\r\n\r"
                      "50 5.500000 1 10 300 200 20 2 1 0\r\n\r"
                      "2 Sterne     Daten zur Datei bilder/m13.fit\r\n\r"
                      "0 101 52 9.250000 1.500000 -0.250000 65\r\n\r"
                      "1 7 9 100.000000 0.000000 0.000000 2\r\n\r");
    // The file as written, with CR LF and with LF line ends.
    std::string crLf = platform::toCrLf(FormatPictureData(sample(), "x"));
    std::string lf;
    for (char c : crLf)
        if (c != '\r') lf += c;
    for (const std::string& text : {onDisk, crLf, lf}) {
        const PictureDataResult r = ParsePictureData(text, 5000, 3501);
        ASSERT_TRUE(r.ok) << r.errorLine;
        EXPECT_EQ(r.data.settings.area[1], 300);
        EXPECT_FLOAT_EQ(r.data.settings.minStarDistance, 5.5f);
        ASSERT_EQ(r.data.stars.size(), 2u);
        EXPECT_EQ(r.data.stars[0].flags, 0x41);
        EXPECT_DOUBLE_EQ(r.data.stars[0].dec, -0.25);
        EXPECT_FLOAT_EQ(r.data.stars[0].catalogueMagnitude, 9.25f);
    }
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(PictureDataFile, DamagedLinesAreNamed) {
    const std::string head = "title\n";
    const std::string settings = "50 5.5 0 0 100 100 0 0 0 0\n";
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {head, 2},
        {head + "50 5.5 0 0 100\n3 Sterne\n", 2},                          // settings cut short
        {head + "50 5.5 0 0 6000 100 0 0 0 0\n3 Sterne\n", 2},             // area beyond the planes
        {head + "50 5.5 0 50 10 100 0 0 0 0\n3 Sterne\n", 2},              // left beyond right
        {head + "50 5.5 0 0 100 100 0 101 0 0\n3 Sterne\n", 2},            // 101 smoothings
        {head + "-1 5.5 0 0 100 100 0 0 0 0\n3 Sterne\n", 2},              // negative threshold
        {head + "50 5.5 4 0 100 100 0 0 0 0\n3 Sterne\n", 2},              // no area mode
        {head + "50 5.5 -1 0 100 100 0 0 0 0\n3 Sterne\n", 2},             // no area mode
        {head + settings + "Sterne\n", 3},                                 // no count
        {head + settings + "10001 Sterne\n", 3},                           // count beyond the tables
        {head + settings + "2 Sterne\n0 1 1 9 0 0 1\n3 1 1 9 0 0 1\n", 5}, // number beyond the count
        {head + settings + "2 Sterne\n0 1 1 9 0 0 256\n", 4},              // flags beyond a byte
        {head + settings + "2 Sterne\n0 1 1 nan 0 0 1\n", 4},              // magnitude not a number
        {head + settings + "2 Sterne\n0 1 1 9 0\n", 4},                    // line cut short
    };
    for (const Case& c : cases) {
        const PictureDataResult r = ParsePictureData(c.text, 5000, 3501);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.errorLine, c.line) << c.text;
    }
    // Older files numbered the stars 1 to the count.
    EXPECT_TRUE(ParsePictureData(head + settings + "2 Sterne\n1 1 1 9 0 0 1\n2 0 0 0 0 0 0\n", 5000, 3501).ok);
}

TEST(StarListText, TheBrightestFiftyOneFoundStarsOrNone) {
    std::int32_t x[60], y[60], level[60], flux[60];
    std::uint8_t flags[60];
    for (int p = 0; p < 60; ++p) x[p] = 10 + p, y[p] = 20 + p, level[p] = 900 - p, flux[p] = 50000, flags[p] = 0;
    flags[1] = 0x03;
    flux[2] = 0; // no magnitude for a flux of 0 or below
    struct Case {
        int stars;
        int lineFeeds; // the title's and one a star
        const char* last;
    };
    for (const Case& k : {Case{60, 52, "\n 50\t 60\t 70\t      850\t    50000\t 5.000 0"},
                          Case{3, 4, "\n  2\t 12\t 22\t      898\t        0\t 100.000 0"}}) {
        SCOPED_TRACE(k.stars);
        const std::string text = StarListText(x, y, level, flux, flags, k.stars);
        EXPECT_EQ(
            text.rfind(platform::format("Stern Liste %i Sterne\n\r n\t X\t Y\tHellMax\t\tILoch\t mag inst \tArt\n  "
                                        "0\t 10\t 20\t      900\t    50000\t 5.000 0\n  1\t 11\t 21\t      899\t  "
                                        "  50000\t 5.000 3",
                                        k.stars),
                       0),
            0u)
            << text;
        EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), k.lineFeeds);
        EXPECT_TRUE(text.ends_with(k.last)) << text.substr(text.size() - 60);
    }
    EXPECT_EQ(StarListText(x, y, level, flux, flags, 0), "Keine Sterne gefunden");
}
