// Sky positions and catalogue identification through the picture window: the references' checks, the
// positions of every found star against cfitsio's gnomonic projection, and a planetarium export read against
// the same field (off-field stars, an ambiguous pair, stars on both sides of 0 h, bad lines).

#include <gtest/gtest.h>

#include <fitsio.h>

#include <cmath>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/measure/plane.h"
#include "brelmo/measure/sky_position.h"
#include "platform/text.h"
#include "tests/support/brelmo_window.h"

using namespace brelmo;
using platform::format;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
// 648000 is the number of arc seconds in 180 degrees, so this is one arc second in radians.
constexpr double kArcsec = kPi / 648000.0;
constexpr int kWidth = 1000, kHeight = 800;

// 1" per pixel, north up and east left, centred on (ra, dec) degrees and turned by `rotation` degrees.
SkyPoint world(double ra, double dec, double rotation, int x, int y) {
    // cfitsio counts pixels from 1 and upward, so x gains 1 and y is flipped; the FITS reference
    // pixel (500, 400) is pixel (499, 401) here. The negative x step makes right ascension grow to
    // the left. Results come back in degrees and are turned into radians, with the right ascension
    // wrapped.
    double outRa = 0, outDec = 0;
    int status = 0;
    char type[] = "-TAN";
    fits_pix_to_world(x + 1.0, kHeight + 1.0 - y, ra, dec, kWidth / 2.0, kHeight / 2.0, -1.0 / 3600, 1.0 / 3600,
                      rotation, type, &outRa, &outDec, &status);
    return SkyPoint{WrapRa(outRa * kDeg), outDec * kDeg};
}

// "12h34m56.78s  +12°34'56.7''" as a planetarium export writes it (northern declinations only).
std::string skyText(SkyPoint p) {
    // Radians are turned into hours, so a right ascension of pi/2 gives 6 h. Minutes and seconds
    // come from the fraction, and the declination is split the same way from its absolute value,
    // with the sign printed in front.
    const double hours = p.ra / kPi * 12.0;
    const int h = static_cast<int>(hours), m = static_cast<int>((hours - h) * 60);
    const double s = ((hours - h) * 60 - m) * 60;
    const double deg = std::fabs(p.dec) / kDeg;
    const int d = static_cast<int>(deg), am = static_cast<int>((deg - d) * 60);
    const double as = ((deg - d) * 60 - am) * 60;
    return format("%02dh%02dm%05.2fs  %s%02d\xC2\xB0%02d'%04.1f''", h, m, s, p.dec < 0 ? "-" : "+", d, am, as);
}

class SkyWindow : public testing::Test, protected testing_support::BrelmoWindow {
protected:
    // Gives the view a 1000 by 800 picture of 16 bits without loading a file; CreateDisplayBitmap
    // takes the height first.
    void SetUp() override {
        ASSERT_TRUE(start());
        CBrelmoView& v = view();
        v.m_nWidth = v.m_nNaxis1 = kWidth;
        v.m_nHeight = v.m_nNaxis2 = kHeight;
        v.m_nBitsPerPixel = 16;
        v.m_sizePicture = {kWidth, kHeight};
        v.CreateDisplayBitmap(kHeight, kWidth);
        v.m_bPictureLoaded = 1;
        v.ResetStarTables();
    }
    // Found stars at the given pixels; P1 and P2 are stars 1 and 2 with their positions entered.
    void stars(const std::vector<PixelPoint>& at, double ra, double dec, double rotation) {
        CBrelmoView& v = view();
        v.m_nStars = static_cast<int>(at.size());
        // truth keeps the projected position of each star in star order and is only ever appended
        // to, so a test that calls this twice must clear it first.
        for (std::size_t i = 0; i < at.size(); ++i) {
            v.m_anStarX[i] = at[i].x;
            v.m_anStarY[i] = at[i].y;
            const SkyPoint s = world(ra, dec, rotation, at[i].x, at[i].y);
            truth.push_back(s);
            // Only stars 1 and 2 get entered positions and the reference flag; every other
            // position is left for the calculation.
            if (i == 1 || i == 2) {
                v.m_aarcStarRa2[i].m_dAngle = s.ra;
                v.m_aarcStarDec2[i].m_dAngle = s.dec;
                v.m_abStarFlags[i] |= kFlagPositionRef;
            }
        }
        v.m_nP1Star = 1;
        v.m_nP2Star = 2;
    }
    double worstArcsec() {
        double worst = 0;
        for (std::size_t i = 0; i < truth.size(); ++i) {
            // Compares the calculated positions, not the entered ones, and returns the largest
            // error in arc seconds over all stars in truth.
            const SkyPoint got{view().m_aarcStarRa[i].m_dAngle, view().m_aarcStarDec[i].m_dAngle};
            worst = std::max(worst, SkyDistance(got, truth[i]) / kArcsec);
        }
        return worst;
    }
    void command(int id) { ASSERT_TRUE(app.routeCommand(id)) << id; }
    std::vector<SkyPoint> truth;
};

std::vector<PixelPoint> field() {
    // Star 0 is the centre and stars 1 and 2 are the references. The grid adds 6 rows (y 20 to
    // 670) by 6 columns (x 10 to 860), so a field has 39 stars.
    std::vector<PixelPoint> at{{500, 400}, {100, 100}, {900, 700}};
    for (int y = 20; y < kHeight; y += 130)
        for (int x = 10; x < kWidth; x += 170) at.push_back({x, y});
    return at;
}

} // namespace

TEST_F(SkyWindow, PositionsOfEveryFoundStarAfterTheExchange) {
    // P2 lies east of P1 (greater right ascension): the two are exchanged first.
    stars(field(), 10, 30, 150);
    host.answerMessage("P1 und P2 werden getauscht!", "Hinweis", platform::IDOK);
    command(kCalculatePosition);
    EXPECT_EQ(view().m_nP1Star, 2);
    EXPECT_LT(worstArcsec(), 0.5);
    EXPECT_NEAR(view().m_dPixelScale / kArcsec, 1.0, 1e-3);
}

TEST_F(SkyWindow, ReferencesTooCloseMissingOrOnOnePosition) {
    struct Case {
        PixelPoint p2;
        bool flagged;
        bool samePosition;
        const char* text;
        const char* caption;
        bool computed;
    };
    // P1 sits at (100, 100). A P2 at x 109 is 9 pixels away and aborts, while at x 110 it is 10
    // pixels away and only warns, so the positions are still computed. The last two cases drop the
    // flag of star 2 or give it star 1's entered position.
    const Case cases[] = {{{109, 100}, true, false, "Distanz AB zu klein (< 10 Pixel)", "ABBRUCH", false},
                          {{110, 100}, true, false, "Distanz AB sehr klein (< 300 Pixel)", "WARNUNG", true},
                          {{900, 700}, false, false, "Referenzstern(e) fehlen", "Abbruch !", false},
                          {{900, 700}, true, true, "gleicher Position", "ABBRUCH", false}};
    for (const Case& c : cases) {
        truth.clear();
        view().ResetStarTables();
        // P2 lies right of P1, west of it: no exchange is announced.
        std::vector<PixelPoint> at = field();
        at[2] = c.p2;
        stars(at, 150, 10, 0);
        if (!c.flagged) view().m_abStarFlags[2] = 0;
        if (c.samePosition)
            view().m_aarcStarRa2[2] = view().m_aarcStarRa2[1], view().m_aarcStarDec2[2] = view().m_aarcStarDec2[1];
        host.answerMessage(c.text, c.caption, platform::IDOK);
        command(kCalculatePosition);
        host.verifyDone();
        // A nonzero declination of grid star 5 shows whether positions were calculated; in a field
        // at declination 10 degrees it is not zero by chance.
        EXPECT_EQ(view().m_aarcStarDec[5].m_dAngle != 0, c.computed) << c.text;
    }
}

TEST_F(SkyWindow, ClearPositionsAndResetForgetTheReferences) {
    stars(field(), 150, 10, 0);
    command(kCalculatePosition);
    // Clearing drops P1, the reference flag and the calculated positions. ResetStarTables
    // afterwards must also clear P2 and the pixel scale.
    command(kClearPositions);
    EXPECT_EQ(view().m_nP1Star, 0);
    EXPECT_EQ(view().m_abStarFlags[1] & kFlagPositionRef, 0);
    EXPECT_EQ(view().m_aarcStarDec[5].m_dAngle, 0);
    stars(field(), 150, 10, 0);
    view().ResetStarTables();
    EXPECT_EQ(view().m_nP1Star, 0);
    EXPECT_EQ(view().m_nP2Star, 0);
    EXPECT_EQ(view().m_dPixelScale, 0);
}

TEST_F(SkyWindow, CatalogueIdentifiesAcrossZeroHoursWithAnAmbiguousPairAndBadLines) {
    // The field is centred on 0 h: its stars lie on both sides.
    stars(field(), 0.0, 20, 0);
    // The exchange is announced here too, with star 1 left of the centre and star 2 right of it.
    host.answerMessage("P1 und P2 werden getauscht!", "Hinweis", platform::IDOK);
    command(kCalculatePosition);
    host.verifyDone();
    ASSERT_LT(view().m_aarcStarRa[3].m_dAngle, 0.01);                                  // left part: just before 24 h
    ASSERT_GT(view().m_aarcStarRa[static_cast<int>(truth.size()) - 1].m_dAngle, 6.27); // right part: after 0 h

    std::string text = "header 1\r\nheader 2\r\nCat: test export\r\nignored\r\n";
    // With 39 stars, the first 36 get a catalogue line with magnitudes 5.00, 5.01 and so on.
    const int named = static_cast<int>(truth.size()) - 3; // the last three stars stay unidentified
    for (int i = 0; i < named; ++i)
        text += format("Star %-4d  %s  m: %.2f  more\r\n", i, skyText(truth[static_cast<std::size_t>(i)]).c_str(),
                       5.0 + i * 0.01);
    // A second catalogue star 3" north of star 4, an off-field star, a southern one and a line without magnitude.
    SkyPoint near = truth[4];
    near.dec += 3 * kArcsec;
    text += format("Star near  %s  m: 12.50\r\n", skyText(near).c_str());
    text += format("Star far   %s  m: 7.00\r\n", skyText(SkyPoint{1.0, 0.5}).c_str());
    text += format("Star sud %s  m: 7.00\r\n", skyText(SkyPoint{0.001, -0.1}).c_str());
    text += format("Star none  %s  without\r\n", skyText(truth[5]).c_str());
    text += "short line\r\n";
    folder.write("export.txt", text);

    host.answerFileDialog({folder.path() + "export.txt"});
    host.answerMessage("Star sud", "Fehler beim Lesen Dekl.", platform::IDOK);
    host.answerMessage("", "Star sud", platform::IDOK);
    // The expected summary is 36 + 4 = 40 catalogue stars, 39 stars in the picture, 37 matches
    // (the 36 plus the second line near star 4), one ambiguous star and two bad lines.
    const int lines = named + 4;
    host.answerMessage(format("Anzahl Katalogsterne:     %i \nAnzahl Sterne im Bild:    %i \nAnzahl "
                              "\xC3\x9C"
                              "bereinstimmungen: %i \nAnzahl Mehrdeutige:       1\nFehlerhafte Zeilen:       2",
                              lines, static_cast<int>(truth.size()), named + 1),
                       "Katalog", platform::IDOK);
    // Star 4 is reported as the ambiguous one, and stars 36 to 38 as the unidentified ones.
    host.answerMessage("4 ", "Mehrdeutige Sterne:", platform::IDOK);
    const int n = static_cast<int>(truth.size());
    host.answerMessage(format("Stern-Nr.:%i %i %i \nAnzahl: 3 ", n - 3, n - 2, n - 1), "Nicht identifizierte Sterne",
                       platform::IDOK);
    command(kReadCatalogue);
    host.verifyDone();
    for (int i = 0; i < n; ++i) {
        const bool identified = i < named;
        EXPECT_EQ((view().m_abStarFlags[i] & kFlagCatalogue) != 0, identified) << i;
        // Star 4 carries 12.5 from the later line near it rather than its own 5.04, and stars
        // without a match are expected at 100.
        const float expected = i == 4 ? 12.5f : identified ? 5.0f + i * 0.01f : 100.0f;
        EXPECT_NEAR(view().m_afStarCatMag[i], expected, 1e-4) << i;
    }
}

TEST_F(SkyWindow, ACatalogueMagnitudeThatIsNoNumberMakesTheLineBad) {
    stars(field(), 150, 10, 0);
    command(kCalculatePosition);
    host.verifyDone();
    std::string text = "header 1\r\nheader 2\r\nCat: test export\r\nignored\r\n";
    text += format("Star 3  %s  m: 8.25\r\n", skyText(truth[3]).c_str());
    // A magnitude written as nan, inf or -infinity must make its line bad. One match and three bad
    // lines are expected, and stars 4 to 6 stay at 100 with no catalogue flag.
    const char* notNumbers[] = {"nan", "inf", "-infinity"};
    for (int i = 0; i < 3; ++i)
        text += format("Star %i  %s  m: %s\r\n", 4 + i, skyText(truth[static_cast<std::size_t>(4 + i)]).c_str(),
                       notNumbers[i]);
    folder.write("export.txt", text);
    host.answerFileDialog({folder.path() + "export.txt"});
    host.answerMessage("", "Star 4", platform::IDOK);
    host.answerMessage("bereinstimmungen: 1 \nAnzahl Mehrdeutige:       0\nFehlerhafte Zeilen:       3", "Katalog",
                       platform::IDOK);
    host.answerMessage("", "Nicht identifizierte Sterne", platform::IDOK);
    command(kReadCatalogue);
    host.verifyDone();
    EXPECT_NE(view().m_abStarFlags[3] & kFlagCatalogue, 0);
    EXPECT_FLOAT_EQ(view().m_afStarCatMag[3], 8.25f);
    for (int i = 4; i <= 6; ++i) {
        EXPECT_EQ(view().m_abStarFlags[i] & kFlagCatalogue, 0) << i;
        EXPECT_EQ(view().m_afStarCatMag[i], 100.0f) << i;
    }
}

TEST_F(SkyWindow, CatalogueWithoutCatLineOrFileIsRefused) {
    stars(field(), 150, 10, 0);
    view().m_afStarCatMag[3] = 9.0f;
    // This file has no "Cat:" line, unlike the exports above, and is refused. A missing file and
    // an empty file-dialog answer follow, and none of the three may touch the magnitude set above.
    folder.write("wrong.txt", "a\nb\nno catalogue here\nd\n");
    host.answerFileDialog({folder.path() + "wrong.txt"});
    host.answerMessage("Falsche Catalog-Datei", platform::IDOK);
    command(kReadCatalogue);
    host.answerFileDialog({folder.path() + "missing.txt"});
    host.answerMessage("Kann '*.txt' Datei nicht", platform::IDOK);
    command(kReadCatalogue);
    host.answerFileDialog({});
    command(kReadCatalogue);
    host.verifyDone();
    EXPECT_EQ(view().m_afStarCatMag[3], 9.0f);
}
