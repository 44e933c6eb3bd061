// The star work of the picture window through the script host: the active area by key and clicks, the
// search and its commands, the brightness methods, marks, lists and exports, right clicks with the star
// dialog, and the clicks of the selected stars, profiles and distances.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/measure/star_marks.h"
#include "brelmo/workspace/look_dialogs.h"
#include "brelmo/workspace/star_dialogs.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/sample_series.h"
#include "tests/support/star_picture.h"

using namespace brelmo;

using platform::DialogStep;
using platform::IDNO;
using platform::IDYES;
using platform::Point;
using testing_support::StarPicture;

namespace {

class StarWindow : public testing_support::StartedBrelmo {
protected:
    // A generated picture loaded, the whole of it the active area, at zoom 16.
    void load(StarPicture& pic, int bits = 16) {
        loadPicture(pic, bits);
        CBrelmoView& v = view();
        v.m_rcArea[0] = 0;
        v.m_rcArea[1] = pic.width();
        v.m_rcArea[2] = pic.height();
        v.m_rcArea[3] = 0;
        v.m_fZoom = 16;
        v.UpdateScrollSizes();
        v.ResetStarTables();
    }
    // The client point of the middle of a picture pixel.
    Point client(int x, int y) {
        platform::RecordingCanvas canvas;
        view().prepareCanvas(canvas);
        const float zoom = view().m_fZoom;
        const Point c = canvas.toDevice(
            Point{static_cast<int>(100 + (x + 0.5f) * zoom), static_cast<int>(-(100 + (y + 0.5f) * zoom))});
        // Positions in the margin are truncated toward 0, so only those in the picture come back whole.
        if (x >= 0 && y >= 0) {
            EXPECT_EQ(view().ClickToPicture(c).x, x);
            EXPECT_EQ(view().ClickToPicture(c).y, y);
        }
        return c;
    }
    void click(int x, int y) { view().onLButtonDown(platform::MK_LBUTTON, client(x, y)); }
    void rightClick(int x, int y) { view().onRButtonDown(platform::MK_RBUTTON, client(x, y)); }
    void command(int id) { ASSERT_TRUE(app.routeCommand(id)) << id; }

    // A flat sky loaded as a picture of `bits` bits.
    void loadSky(int width, int height, double level = 0, int bits = 16) {
        StarPicture pic(width, height);
        pic.sky(level).render();
        load(pic, bits);
    }
    // A field of ten clear stars, loaded.
    void loadField() {
        StarPicture pic(400, 301);
        pic.sky(1000).noise(5, 3);
        for (int i = 0; i < 10; ++i) pic.star(80 + 50 * (i % 5), 90 + 100 * (i / 5), 30000 + 4000 * i, 1.4);
        pic.render();
        load(pic);
    }
    // A search by the given command for `wanted` stars from the threshold `deltaHell`.
    void search(int wanted, int deltaHell, int id = kStarsSearch) {
        view().m_nWantedStars = wanted;
        view().m_nDeltaHell = deltaHell;
        command(id);
    }
};

TEST_F(StarWindow, AreaByKeyAndTwoClicksThenTheSearchFindsMarksAndMeasures) {
    loadField();
    CBrelmoView& v = view();
    v.m_fMinStarDistance = 10;
    v.m_nApertureRadius = 5;
    v.m_nEnvironmentRadius = 12;
    v.onKeyDown('A', 1, 0);
    EXPECT_EQ(v.m_nAreaMode, 1);
    EXPECT_EQ(v.cursor(), platform::CursorShape::CornerUpperLeft);
    click(20, 30);
    EXPECT_EQ(v.m_nAreaMode, 2);
    EXPECT_EQ(v.cursor(), platform::CursorShape::CornerLowerRight);
    EXPECT_EQ(v.m_acOverlay[30][49], 255) << "the corner's line to the right";
    click(380, 280);
    EXPECT_EQ(v.m_nAreaMode, 3);
    EXPECT_EQ((std::vector<int>{v.m_rcArea[0], v.m_rcArea[1], v.m_rcArea[2], v.m_rcArea[3]}),
              (std::vector<int>{20, 380, 280, 30}));
    EXPECT_EQ(v.cursor(), platform::CursorShape::PictureNormal);

    search(10, 100);
    EXPECT_EQ(v.m_nStars, 10);
    EXPECT_EQ(v.m_bStarsSearched, 1);
    EXPECT_EQ(v.m_bLabels, 1);
    for (int i = 1; i < v.m_nStars; ++i) EXPECT_GE(v.m_anStarFlux[i - 1], v.m_anStarFlux[i]);
    // The brightest has about a third of 66,000 counts in the green plane of a grey FITS picture.
    EXPECT_NEAR(v.m_anStarFlux[0], 66000 / 3.0, 66000 / 3.0 * 0.02);
    EXPECT_EQ(v.m_acStarMap[v.m_anStarY[0]][v.m_anStarX[0]], '*');
    EXPECT_EQ(v.m_acOverlay[v.m_anStarY[0] + 10][v.m_anStarX[0] + 10], 253) << "the found-star cross";
    const auto& beeps = host.beeps();
    ASSERT_GE(beeps.size(), 2u);
    EXPECT_EQ(beeps.front().frequency, 800);
    EXPECT_EQ(beeps.back().frequency, 900);
    EXPECT_EQ(v.m_bColour, 0) << "the search leaves the picture's colour switch alone";
    EXPECT_EQ(v.m_nMeasureFlag, 1);

    // The aperture method on the same stars, then the list exports.
    v.m_bMethodAperture = 1;
    v.m_bMethodRing = 1;
    command(kMeasureMagnitude);
    EXPECT_NEAR(v.m_anStarFlux[0], 66000, 660);
    EXPECT_EQ(v.m_anStarRadius[0], -1) << "the ring method walks entries 1 to the count";
    EXPECT_GT(v.m_anStarRadius[1], 4);
}

// A window clicked with its corners the wrong way round is refused and defines no area: the area before key A
// stays, so the next search finds the same stars with what the user gave them, under the same threshold and
// minimum distance.
TEST_F(StarWindow, ARefusedWindowLeavesTheAreaBeforeItInForce) {
    loadField();
    CBrelmoView& v = view();
    v.m_fMinStarDistance = 10;
    search(10, 100);
    ASSERT_EQ(v.m_nStars, 10);
    const int deltaHell = v.m_nDeltaHell;
    const float minDistance = v.m_fMinStarDistance;
    const std::pair<int, int> marked{v.m_anStarX[1], v.m_anStarY[1]};
    v.m_afStarCatMag[1] = 12.25f;

    struct Case {
        Point first, second;
    };
    for (const Case c : {Case{{380, 280}, {20, 30}}, Case{{380, 30}, {20, 280}}, Case{{20, 280}, {380, 30}}}) {
        SCOPED_TRACE(testing::Message() << c.first.x << "," << c.first.y << " then " << c.second.x << ","
                                        << c.second.y);
        v.onKeyDown('A', 1, 0);
        click(c.first.x, c.first.y);
        host.answerMessage("Ung\xC3\xBCltges Fenster ");
        click(c.second.x, c.second.y);
        EXPECT_EQ(v.m_nAreaMode, 0);
        EXPECT_EQ((std::vector<int>{v.m_rcArea[0], v.m_rcArea[1], v.m_rcArea[2], v.m_rcArea[3]}),
                  (std::vector<int>{0, 400, 301, 0}));

        command(kStarsSearch);
        ASSERT_EQ(v.m_nStars, 10);
        EXPECT_EQ(v.m_nDeltaHell, deltaHell);
        EXPECT_EQ(v.m_fMinStarDistance, minDistance);
        int kept = 0;
        for (int p = 0; p < v.m_nStars; ++p)
            if (std::pair<int, int>{v.m_anStarX[p], v.m_anStarY[p]} == marked) {
                EXPECT_EQ(v.m_afStarCatMag[p], 12.25f);
                ++kept;
            }
        EXPECT_EQ(kept, 1);
        host.verifyDone();
    }
}

// The reset of the star tables clears the overlay and the star map of a large picture in bands side by side: every
// row of the picture, and only the picture's columns.
TEST_F(StarWindow, ResetClearsEveryRowOfALargePicture) {
    CBrelmoView& v = view();
    v.m_nWidth = 1203;
    v.m_nHeight = 1001;
    for (int y = 0; y <= 1001; ++y)
        for (const int x : {0, 600, 1202, 1203}) v.m_acOverlay[y][x] = 7, v.m_acStarMap[y][x] = '*';
    v.ResetStarTables();
    for (int y = 0; y < 1001; ++y) {
        for (const int x : {0, 600, 1202}) {
            ASSERT_EQ(v.m_acOverlay[y][x], 0) << x << "," << y;
            ASSERT_EQ(v.m_acStarMap[y][x], ' ') << x << "," << y;
        }
        ASSERT_EQ(v.m_acOverlay[y][1203], 7) << y;
        ASSERT_EQ(v.m_acStarMap[y][1203], '*') << y;
    }
    EXPECT_EQ(v.m_acOverlay[1001][600], 7);
    EXPECT_EQ(v.m_acStarMap[1001][600], '*');
}

TEST_F(StarWindow, EightBitPicturesAreMeasuredInTheirOwnPlane) {
    // An 8-bit BMP fills plane 0 only; planes 1 and 2 still hold an earlier picture.
    StarPicture pic(300, 201);
    pic.sky(20).star(150, 100, 4000, 1.3).star(80, 60, 3000, 1.3).render();
    load(pic, 8);
    CBrelmoView& v = view();
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) v.m_anPixR[y][x] = v.m_anPixG[y][x] = (x * 7 + y * 13) % 60000;
    v.m_nApertureRadius = 5;
    v.m_nEnvironmentRadius = 12;
    search(2, 10);
    ASSERT_EQ(v.m_nStars, 2);
    EXPECT_NEAR(v.m_anStarFlux[0], 4000, 80);
    EXPECT_NEAR(v.m_anStarFlux[1], 3000, 60);
}

TEST_F(StarWindow, MoreAndFewerStarsKeepTheirLimits) {
    loadField();
    CBrelmoView& v = view();
    struct Case {
        int wanted, command, after;
    };
    const Case cases[] = {
        {7, kMoreStars, 10}, {8000, kMoreStarsButton, 9999}, {2, kFewerStars, 2}, {3, kFewerStarsButton, 2}};
    for (const Case& c : cases) {
        search(c.wanted, 100, c.command);
        EXPECT_EQ(v.m_nWantedStars, c.after) << c.command;
    }
}

// Fewer stars than wanted: the search lowers its threshold down to three times the sky's noise and no further,
// keeps only the picture's stars and says that it found fewer. An empty picture; the first picture of the sample
// series (a field of stars down to 15.5 mag on a noisy sky) with the smoothing of a first start, and from a
// threshold an earlier search had left at 0.
TEST_F(StarWindow, FewerStarsThanWantedEndAtTheSkyNoiseAndSaySo) {
    const std::string sample = folder.path() + "night/" + testing_support::SamplePictureName(0);
    std::filesystem::create_directories(folder.path() + "night");
    ASSERT_TRUE(testing_support::WriteSampleSeries(folder.path() + "night/"));
    struct Case {
        const char* what;
        bool samplePicture; // else a flat sky
        int smoothings, deltaHell, wanted;
        std::vector<testing_support::FieldStar> stars;
        int lowestDeltaHell;
    };
    const Case cases[] = {
        {"an empty picture", false, 0, 40, 5, {}, 0},
        {"the sample picture, smoothed", true, 1, 50, 50, testing_support::SampleField(0), 9},
        {"the sample picture from 0", true, 0, 0, 50, testing_support::SampleField(0), 9},
    };
    CBrelmoView& v = view();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        v.m_nSmoothings = c.smoothings;
        if (c.samplePicture) {
            host.answerFileDialog({sample});
            command(kFileOpenFit);
        } else {
            loadSky(200, 201, 700);
        }
        search(c.wanted, c.deltaHell, kSearchAndMeasure);
        ASSERT_LT(v.m_nStars, c.wanted);
        const auto near = [&](int k, const testing_support::FieldStar& star) {
            return std::abs(v.m_anStarX[k] - star.x) <= 1 && std::abs(v.m_anStarY[k] - star.y) <= 1;
        };
        // Every star found is one of the picture's; every one of them that stands well out of the noise (13.5 mag
        // and brighter) and lies where the search looks (50 pixels in from the edges) is found once.
        for (int k = 0; k < v.m_nStars; ++k)
            EXPECT_TRUE(std::any_of(c.stars.begin(), c.stars.end(), [&](const auto& star) { return near(k, star); }))
                << v.m_anStarX[k] << "," << v.m_anStarY[k];
        for (const testing_support::FieldStar& star : c.stars) {
            if (star.flux < testing_support::SampleFlux(13.5) || star.x < 50 || star.y < 50 ||
                star.x > testing_support::kSampleWidth - 50 || star.y > testing_support::kSampleHeight - 50)
                continue;
            int found = 0;
            for (int k = 0; k < v.m_nStars; ++k) found += near(k, star);
            EXPECT_EQ(found, 1) << star.x << "," << star.y;
        }
        EXPECT_GE(v.m_nDeltaHell, c.lowestDeltaHell) << "three times a noise of at least 3 counts";
        ASSERT_FALSE(host.statusTexts().empty());
        EXPECT_EQ(host.statusTexts().back(),
                  platform::format("Nur %i von %i gewünschten Sternen gefunden: schwächere heben sich nicht vom "
                                   "Rauschen des Himmels ab (DeltaHell=%i = 3 x Rauschen)",
                                   v.m_nStars, c.wanted, v.m_nDeltaHell));
    }
}

TEST_F(StarWindow, SaturatedGreyStarStillCountsAfterASearch) {
    StarPicture pic(200, 201);
    pic.sky(1000).star(100, 100, 3e6, 1.5).star(60, 60, 30000, 1.5).render();
    load(pic);
    CBrelmoView& v = view();
    search(2, 100);
    v.m_nR = 5;
    v.m_nU = 10;
    EXPECT_GT(v.MeasureStar(100, 100, 0, 10, 1, 1, 1, 1), 0);
}

TEST_F(StarWindow, RightClickMakesCalibrationAndPositionStars) {
    loadField();
    CBrelmoView& v = view();
    search(10, 100);
    ASSERT_EQ(v.m_nStars, 10);
    v.m_afCalibMag[0] = 11.5f;
    // Star 0, the brightest, becomes calibration star A: its slot records it although its index is 0.
    host.answerDialog(134, {DialogStep::click(1076), DialogStep::ok()});
    rightClick(v.m_anStarX[0] + 3, v.m_anStarY[0] - 2);
    EXPECT_EQ(v.m_abStarFlags[0] & 0x01, 0x01);
    EXPECT_EQ(v.m_aCalibMarks.slot[0][1], v.m_anStarX[0]);
    EXPECT_EQ(v.m_afStarCatMag[0], 11.5f);
    // The next calibration star takes slot B, not A again.
    host.answerDialog(134, {DialogStep::click(1018), DialogStep::setText(1023, "12.25"), DialogStep::ok()});
    rightClick(v.m_anStarX[1], v.m_anStarY[1]);
    EXPECT_EQ(v.m_aCalibMarks.slot[1][0], 1);
    EXPECT_EQ(v.m_afCalibMag[1], 12.25f);
    // Star 0 as P1: refused with a message, no flag. Star 2 as P1 is recorded.
    host.answerDialog(134, {DialogStep::click(1019), DialogStep::ok()});
    host.answerMessage("Stern 0 kann nicht");
    rightClick(v.m_anStarX[0], v.m_anStarY[0]);
    EXPECT_EQ(v.m_abStarFlags[0] & 0x02, 0);
    EXPECT_EQ(v.m_nP1Star, 0);
    host.answerDialog(134, {DialogStep::click(1019), DialogStep::setText(1015, "5"), DialogStep::setText(1011, "22"),
                            DialogStep::ok()});
    rightClick(v.m_anStarX[2], v.m_anStarY[2]);
    EXPECT_EQ(v.m_nP1Star, 2);
    EXPECT_EQ(v.m_abStarFlags[2] & 0x02, 0x02);
    EXPECT_EQ(v.m_aarcStarDec2[2].GetDegrees(), 22);
    // A southern declination, typed with its minus before the degrees ("-0" too); P2 starts the positions.
    host.answerDialog(134, {DialogStep::click(1085), DialogStep::setText(1011, "-0"), DialogStep::setText(1013, "30"),
                            DialogStep::ok()});
    host.answerMessage("Distanz AB sehr klein", "WARNUNG", platform::IDOK);
    rightClick(v.m_anStarX[4], v.m_anStarY[4]);
    EXPECT_EQ(v.m_nP2Star, 4);
    EXPECT_NEAR(v.m_aarcStarDec2[4].m_dAngle, -0.5 * kArcusPi / 180, 1e-7);
    EXPECT_NE(v.m_aarcStarDec[7].m_dAngle, 0.0) << "positions computed";
    // Reopened, the dialog shows the sign before the degrees.
    host.answerDialog(
        134, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.itemText(1011), "-0"); }), DialogStep::cancel()});
    rightClick(v.m_anStarX[4], v.m_anStarY[4]);
    // A cancelled dialog changes nothing; a click far from every star opens none.
    host.answerDialog(134, {DialogStep::click(1076), DialogStep::cancel()});
    rightClick(v.m_anStarX[3], v.m_anStarY[3]);
    EXPECT_EQ(v.m_abStarFlags[3], 0);
    rightClick(5, 5);
}

// Unticking in the star dialog frees what the star held: the calibration slot (five stars ticked and unticked
// one after the other each take slot A), and P1 (a star moved from P1 to P2 is P2 only, and a later P1 is taken).
TEST_F(StarWindow, UntickingAStarFreesItsCalibrationSlotAndItsReference) {
    loadField();
    CBrelmoView& v = view();
    search(10, 100);
    ASSERT_EQ(v.m_nStars, 10);
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        host.answerDialog(134, {DialogStep::click(1018), DialogStep::setText(1023, "12.0"), DialogStep::ok()});
        rightClick(v.m_anStarX[i], v.m_anStarY[i]);
        EXPECT_EQ(v.m_aCalibMarks.slot[0][0], i);
        host.answerDialog(134, {DialogStep::click(1018), DialogStep::ok()});
        rightClick(v.m_anStarX[i], v.m_anStarY[i]);
        EXPECT_EQ(v.m_abStarFlags[i] & kFlagCalibration, 0);
        host.verifyDone();
    }
    for (const auto& slot : v.m_aCalibMarks.slot) EXPECT_EQ(slot[0] + slot[1] + slot[2], 0);

    host.answerDialog(134, {DialogStep::click(1019), DialogStep::setText(1015, "5"), DialogStep::setText(1011, "22"),
                            DialogStep::ok()});
    rightClick(v.m_anStarX[2], v.m_anStarY[2]);
    ASSERT_EQ(v.m_nP1Star, 2);
    // P1 unticked, P2 ticked: P2 alone, and the positions want the P1 that is gone.
    host.answerDialog(134, {DialogStep::click(1019), DialogStep::click(1085), DialogStep::ok()});
    host.answerMessage("Referenzstern(e) fehlen", "Abbruch !", platform::IDOK);
    rightClick(v.m_anStarX[2], v.m_anStarY[2]);
    EXPECT_EQ(v.m_nP1Star, 0);
    EXPECT_EQ(v.m_nP2Star, 2);
    EXPECT_EQ(v.m_abStarFlags[2] & kFlagPositionRef, kFlagPositionRef);
    host.answerDialog(134, {DialogStep::click(1019), DialogStep::setText(1015, "5"), DialogStep::setText(1011, "23"),
                            DialogStep::ok()});
    rightClick(v.m_anStarX[7], v.m_anStarY[7]);
    EXPECT_EQ(v.m_nP1Star, 7);
    EXPECT_EQ(v.m_nP2Star, 2);
    EXPECT_EQ(v.m_abStarFlags[7] & kFlagPositionRef, kFlagPositionRef);
    host.verifyDone();
}

// The test pattern is a picture of its own: the stars found in the picture before, their search state and their
// marks go with it, so a right click where a star was opens no star dialog.
TEST_F(StarWindow, TheTestPatternKeepsNoStarsOfThePictureBefore) {
    loadField();
    CBrelmoView& v = view();
    search(10, 100);
    ASSERT_EQ(v.m_nStars, 10);
    ASSERT_NE(v.m_nSearchState, 0);
    const int x = v.m_anStarX[0], y = v.m_anStarY[0];
    ASSERT_EQ(v.m_acStarMap[y][x], '*');
    command(kTestPattern);
    EXPECT_EQ(v.m_nStars, 0);
    EXPECT_EQ(v.m_nSearchState, 0);
    EXPECT_EQ(v.m_acStarMap[y][x], ' ');
    rightClick(x, y);
    host.verifyDone();
}

// The aperture method sorts the stars by its own fluxes, where a faint neighbour in the background ring of a
// star lowers it behind another. P1 and P2 stay with their stars, as their flags and entered positions do.
TEST_F(StarWindow, TheApertureSortKeepsP1AndP2WithTheirStars) {
    StarPicture pic(400, 301);
    pic.sky(1000).noise(5, 3);
    for (int i = 0; i < 8; ++i) pic.star(60 + 55 * (i % 6), 90 + 100 * (i / 6), 30000 + 4000 * i, 1.4);
    pic.star(250, 190, 44000, 1.4).star(261, 190, 20000, 1.4);
    pic.render();
    load(pic);
    CBrelmoView& v = view();
    v.m_fMinStarDistance = 10;
    v.m_nApertureRadius = 5;
    v.m_nEnvironmentRadius = 14;
    search(9, 100); // the faint neighbour is not taken as a star
    ASSERT_EQ(v.m_nStars, 9);
    const auto numberAt = [&v](int x, int y) {
        for (int p = 0; p < v.m_nStars; ++p)
            if (std::abs(v.m_anStarX[p] - x) <= 2 && std::abs(v.m_anStarY[p] - y) <= 2) return p;
        return -1;
    };
    const int crowded = numberAt(250, 190), other = numberAt(60, 190);
    ASSERT_GT(crowded, 0);
    ASSERT_GT(other, 0);
    v.m_nP1Star = crowded;
    v.m_nP2Star = other;
    v.m_abStarFlags[crowded] |= kFlagPositionRef;
    v.m_abStarFlags[other] |= kFlagPositionRef;

    v.m_bMethodAperture = 1;
    v.m_bMethodRing = 0;
    command(kMeasureMagnitude);
    ASSERT_NE(numberAt(250, 190), crowded) << "the star keeps its number: the picture does not show the case";
    EXPECT_EQ(v.m_nP1Star, numberAt(250, 190));
    EXPECT_EQ(v.m_nP2Star, numberAt(60, 190));
    EXPECT_TRUE(v.m_abStarFlags[v.m_nP1Star] & kFlagPositionRef);
}

// A second search of the same picture (here in a narrower area, so that the star numbers change): each star
// found again keeps its references, sky positions, catalogue magnitude and flags; P1 and P2 follow their stars.
// A second search of the same picture in a smaller area, the area set directly or by key A and two corner clicks
// (key A empties the star list until the search).
TEST_F(StarWindow, ASecondSearchKeepsEachStarsSkyDataWithTheStar) {
    for (const bool byKeyA : {false, true}) {
        SCOPED_TRACE(byKeyA ? "key A" : "area set");
        loadField();
        CBrelmoView& v = view();
        search(10, 100);
        ASSERT_EQ(v.m_nStars, 10);
        const double arcsec = kArcusPi / 648000;
        for (int p : {3, 4}) {
            v.m_aarcStarRa2[p].m_dAngle = 5.0 - v.m_anStarX[p] * 10 * arcsec;
            v.m_aarcStarDec2[p].m_dAngle = 0.5 + (150 - v.m_anStarY[p]) * 10 * arcsec;
            v.m_abStarFlags[p] |= kFlagPositionRef;
        }
        v.m_nP1Star = 3;
        v.m_nP2Star = 4;
        host.answerMessage("Distanz AB sehr klein", "WARNUNG", platform::IDOK);
        host.answerMessage("P1 und P2 werden getauscht!", "Hinweis", platform::IDOK);
        command(kCalculatePosition);
        v.m_afStarCatMag[5] = 12.3f;
        v.m_abStarFlags[5] |= kFlagCatalogue;
        struct Kept {
            double ra, dec, ra2;
            float catMag;
            int flags;
        };
        std::map<std::pair<int, int>, Kept> before;
        for (int p = 0; p < v.m_nStars; ++p)
            before[{v.m_anStarX[p], v.m_anStarY[p]}] = {v.m_aarcStarRa[p].m_dAngle, v.m_aarcStarDec[p].m_dAngle,
                                                        v.m_aarcStarRa2[p].m_dAngle, v.m_afStarCatMag[p],
                                                        v.m_abStarFlags[p]};
        const std::pair<int, int> p1{v.m_anStarX[v.m_nP1Star], v.m_anStarY[v.m_nP1Star]};
        const std::pair<int, int> p2{v.m_anStarX[v.m_nP2Star], v.m_anStarY[v.m_nP2Star]};

        // The two stars right of x = 250, the brightest among them, are left out.
        if (byKeyA) {
            v.onKeyDown('A', 1, 0);
            EXPECT_EQ(v.m_nStars, 0);
            click(0, 0);
            click(300, 301);
        } else {
            v.m_rcArea[1] = 300;
        }
        command(kStarsSearch);
        ASSERT_EQ(v.m_nStars, 8);
        EXPECT_EQ(v.m_nP1Star + v.m_nP2Star, 2 + 3) << "the references have new numbers";
        for (int p = 0; p < v.m_nStars; ++p) {
            SCOPED_TRACE(p);
            const auto was = before.find({v.m_anStarX[p], v.m_anStarY[p]});
            ASSERT_NE(was, before.end());
            EXPECT_EQ(v.m_aarcStarRa[p].m_dAngle, was->second.ra);
            EXPECT_EQ(v.m_aarcStarDec[p].m_dAngle, was->second.dec);
            EXPECT_EQ(v.m_aarcStarRa2[p].m_dAngle, was->second.ra2);
            EXPECT_EQ(v.m_afStarCatMag[p], was->second.catMag);
            EXPECT_EQ(v.m_abStarFlags[p], was->second.flags);
        }
        EXPECT_EQ((std::pair<int, int>{v.m_anStarX[v.m_nP1Star], v.m_anStarY[v.m_nP1Star]}), p1);
        EXPECT_EQ((std::pair<int, int>{v.m_anStarX[v.m_nP2Star], v.m_anStarY[v.m_nP2Star]}), p2);
        host.verifyDone();
        host.answerMessage("Distanz AB sehr klein", "WARNUNG", platform::IDOK);
        command(kCalculatePosition); // the references are still there
        host.verifyDone();
    }
}

// A reference star that a second search makes star 0 (the brightest) cannot stay a reference, as star 0 is
// never one: the user is told to choose it again, and star 0 is no longer marked as one. The other reference
// follows its star, until a search no longer finds it.
TEST_F(StarWindow, AReferenceStarMadeStarZeroOrNotFoundAgainIsGivenUpAndSaid) {
    loadField();
    CBrelmoView& v = view();
    search(10, 100);
    ASSERT_EQ(v.m_nStars, 10);
    ASSERT_EQ(v.m_anStarX[1], 230); // becomes star 0 once the brightest star, at x = 280, is left out
    for (const int p : {1, 3}) v.m_abStarFlags[p] |= kFlagPositionRef;
    v.m_nP1Star = 1;
    v.m_nP2Star = 3;
    const std::pair<int, int> p2{v.m_anStarX[3], v.m_anStarY[3]};

    v.m_rcArea[1] = 300;
    host.answerMessage("P1 ist nach der neuen Suche Stern 0", "Referenzstern verloren", platform::IDOK);
    command(kStarsSearch);
    host.verifyDone();
    ASSERT_EQ(v.m_anStarX[0], 230);
    EXPECT_EQ(v.m_nP1Star, 0);
    EXPECT_EQ(v.m_abStarFlags[0] & kFlagPositionRef, 0);
    ASSERT_GT(v.m_nP2Star, 0);
    EXPECT_EQ((std::pair<int, int>{v.m_anStarX[v.m_nP2Star], v.m_anStarY[v.m_nP2Star]}), p2);
    EXPECT_NE(v.m_abStarFlags[v.m_nP2Star] & kFlagPositionRef, 0);

    // P2's star left out of the next search: P2 is given up too, and said.
    v.m_rcArea[0] = 150;
    host.answerMessage("P2 ist nach der neuen Suche nicht mehr gefunden", "Referenzstern verloren", platform::IDOK);
    command(kStarsSearch);
    host.verifyDone();
    EXPECT_EQ(v.m_nP2Star, 0);
    for (int p = 0; p < v.m_nStars; ++p) EXPECT_EQ(v.m_abStarFlags[p] & kFlagPositionRef, 0) << p;
}

// What the ring method and the borderline measured of a star goes with the star through a second search that
// numbers the stars anew (the area set directly or by key A), as do the components of a close pair; the ring
// list shows each star with its own measures.
TEST_F(StarWindow, ASecondSearchKeepsEachStarsRingAndBorderlineMeasuresWithTheStar) {
    struct Measures {
        std::vector<int> ring;
        float background, colour;
        std::vector<int> border;
        std::pair<int, int> component;
        bool operator==(const Measures&) const = default;
    };
    for (const bool byKeyA : {false, true}) {
        SCOPED_TRACE(byKeyA ? "key A" : "area set");
        StarPicture pic(400, 301);
        pic.sky(1000).noise(5, 3);
        for (int i = 0; i < 10; ++i)
            pic.star(80 + 50 * (i % 5), 90 + 100 * (i / 5), 30000 + 4000 * i, i == 6 ? 3.0 : 1.4);
        pic.star(142, 190, 15000, 3.0); // a fainter companion of the wide star at (130,190)
        pic.render();
        load(pic);
        CBrelmoView& v = view();
        v.m_fMinStarDistance = 6;
        v.m_nApertureRadius = 3;
        v.m_nEnvironmentRadius = 6;
        v.m_bMethodRing = 1;
        v.m_bMethodBorderline = 1;
        search(11, 100, kSearchAndMeasure);
        ASSERT_EQ(v.m_nStars, 11);
        const auto place = [&](int p) { return std::pair<int, int>{v.m_anStarX[p], v.m_anStarY[p]}; };
        const auto measures = [&](int p) {
            Measures m{{v.m_anRingFlux[p], v.m_anRingFluxStop[p], v.m_anStarRadius[p]},
                       v.m_afRingBackground[p],
                       v.m_afStarColour[p],
                       {v.m_anBorderFlux[p], v.m_anStarPeak[p], v.m_anEdgeMax[p], v.m_anEdgeMin[p]},
                       {}};
            for (int q = 0; q < kRings; ++q) m.ring.push_back(v.m_anRingSum[q][p]);
            for (int d = 0; d < 4; ++d) m.border.push_back(v.m_anStarExtent[d][p]);
            for (int s = 0; s < 3; ++s) m.border.push_back(v.m_abStarShape[s][p]);
            const int component = v.m_anComponent[0][p];
            if (component > 0) m.component = component < v.m_nStars ? place(component) : std::pair<int, int>{-1, -1};
            return m;
        };
        std::map<std::pair<int, int>, Measures> before;
        for (int p = 1; p < v.m_nStars; ++p) before[place(p)] = measures(p);
        ASSERT_EQ(before.at({130, 190}).component, (std::pair<int, int>{142, 190}));

        // The two stars right of x = 250, the brightest, are left out.
        if (byKeyA) {
            v.onKeyDown('A', 1, 0);
            click(0, 0);
            click(300, 301);
        } else {
            v.m_rcArea[1] = 300;
        }
        command(kStarsSearch);
        ASSERT_EQ(v.m_nStars, 9);
        std::string list;
        host.answerDialog(133,
                          {DialogStep::run([&](platform::Dialog& d) { list = static_cast<Sternliste&>(d).m_strList; }),
                           DialogStep::ok()});
        command(kStarListRing);
        for (int p = 1; p < v.m_nStars; ++p) {
            SCOPED_TRACE(p);
            const auto was = before.find(place(p));
            ASSERT_NE(was, before.end());
            EXPECT_TRUE(measures(p) == was->second);
            EXPECT_NE(list.find(platform::format("X=%3i\tY=%3i\t H3=%4i", v.m_anStarX[p], v.m_anStarY[p],
                                                 was->second.ring[0])),
                      std::string::npos)
                << list;
        }
        host.verifyDone();
    }
}

// A star removed as the fainter of a close pair ("Calculation of mass centre" with a wide star distance) is
// found and measured again by a new search with a narrower distance: it is listed again, and the aperture
// method keeps all four stars wanted. The user's marks still follow their stars.
TEST_F(StarWindow, ANewSearchDecidesAfreshWhichCloseStarsAreRemoved) {
    StarPicture pic(400, 301);
    pic.sky(1000).noise(5, 3);
    pic.star(150, 150, 60000, 1.4).star(164, 150, 30000, 1.4).star(250, 150, 50000, 1.4).star(100, 100, 40000, 1.4);
    pic.render();
    load(pic);
    CBrelmoView& v = view();
    v.m_nApertureRadius = 3;
    v.m_nEnvironmentRadius = 6;
    v.m_fMinStarDistance = 6;
    v.m_bMethodRing = 1;
    search(4, 100, kSearchAndMeasure);
    ASSERT_EQ(v.m_nStars, 4);
    v.m_fMinStarDistance = 16;
    command(kMassCentre);
    const auto numberAt = [&](int x) {
        for (int p = 0; p < v.m_nStars; ++p)
            if (v.m_anStarX[p] == x && v.m_anStarY[p] == 150) return p;
        return -1;
    };
    ASSERT_GT(numberAt(164), 0);
    ASSERT_EQ(v.m_abStarFlags[numberAt(164)], kFlagRemoved);
    v.m_abStarFlags[numberAt(164)] |= kFlagCatalogue;

    v.m_fMinStarDistance = 6;
    search(4, 100, kStarsSearch);
    ASSERT_EQ(v.m_nStars, 4);
    ASSERT_GT(numberAt(164), 0);
    EXPECT_EQ(v.m_abStarFlags[numberAt(164)], kFlagCatalogue);
    std::string list;
    host.answerDialog(133, {DialogStep::run([&](platform::Dialog& d) { list = static_cast<Sternliste&>(d).m_strList; }),
                            DialogStep::ok()});
    command(kStarListRing);
    EXPECT_NE(list.find("X=164"), std::string::npos) << list;

    v.m_bMethodRing = 0;
    v.m_bMethodAperture = 1;
    command(kMeasureMagnitude);
    EXPECT_EQ(v.m_nStars, 4);
    EXPECT_GT(numberAt(164), 0);
    host.verifyDone();
}

TEST_F(StarWindow, RightClickBetweenTwoCloseStarsOpensTheDialogForEach) {
    loadSky(200, 201);
    CBrelmoView& v = view();
    v.m_nStars = 2;
    v.m_anStarX[0] = 100, v.m_anStarY[0] = 100;
    v.m_anStarX[1] = 104, v.m_anStarY[1] = 103;
    v.m_anSelId[0] = 500; // a link beyond the selected stars names none
    host.answerDialog(134, {DialogStep::run([](platform::Dialog& d) {
                                EXPECT_EQ(static_cast<Stern&>(d).m_strInfo.find("korrADCSum"), std::string::npos);
                            }),
                            DialogStep::ok()});
    host.answerDialog(134, {DialogStep::ok()});
    rightClick(102, 101);
    EXPECT_EQ(host.dialogsRun().size(), 2u);
}

TEST_F(StarWindow, SelectedStarClicksStopAtThirty) {
    loadSky(300, 201);
    CBrelmoView& v = view();
    v.m_nClickIndex = 0;
    v.m_nPicture = 0;
    host.answerMessage("mehr als 30 Vergleichssterne geklickt");
    for (int k = 0; k < 31; ++k) click(5 + 9 * k, 10 + k);
    EXPECT_EQ(v.m_nSelStarsClicked, 30);
    EXPECT_EQ(v.m_anSelMasterX[29], 5 + 9 * 29);
    EXPECT_EQ(v.m_anMatchY[0], 10);
    EXPECT_EQ(v.m_anSelMasterX[30], 0) << "the 31st click is ignored";
    EXPECT_EQ(v.m_acOverlay[10][15], 255) << "the mark of the first click, clipped at the left edge";
}

TEST_F(StarWindow, ProfileAndDistance) {
    loadSky(200, 201, 100);
    CBrelmoView& v = view();
    v.onKeyDown('P', 1, 0);
    EXPECT_EQ(v.cursor(), platform::CursorShape::ProfilePoint);
    click(100, 100);
    host.answerDialog(149, {DialogStep::run([](platform::Dialog& d) {
                                const Profil& p = static_cast<Profil&>(d);
                                EXPECT_EQ(p.m_nValues, 100);
                                EXPECT_EQ(p.m_afValues[0], 100.0f);
                                EXPECT_EQ(p.m_fXScale, 5.0f) << "500 pixels for the values";
                                EXPECT_EQ(p.m_bConnect, 1);
                            }),
                            DialogStep::ok()});
    click(0, 150);
    EXPECT_EQ(v.m_nProfileMode, 0);
    // Both points on one pixel: no values, no dialog.
    v.onKeyDown('P', 1, 0);
    click(70, 70);
    click(70, 70);
    EXPECT_EQ(v.m_nProfileMode, 0);
    EXPECT_EQ(host.dialogsRun().size(), 1u);

    v.m_nDistanceMode = 1;
    v.m_dPixelScale = 3.141592653 / 648000; // one arc second per pixel
    click(10, 20);
    host.answerDialog(132, {DialogStep::ok()}); // the magnifier opens as well
    host.answerMessage("Abstand =   50.0 Pix");
    click(40, 60);
    EXPECT_EQ(v.m_nDistanceMode, 0);
    EXPECT_NE(host.messages().back().text.find("Abstand =   0 G   00'  50.0''"), std::string::npos)
        << host.messages().back().text;
}

// While the variable and comparison stars are clicked, the clicks that set the corners of an area, the points of a
// profile or those of a distance serve only that: the star clicks before and after them are the selected stars.
TEST_F(StarWindow, AreaProfileAndDistanceClicksAreNoSelectedStars) {
    loadSky(300, 201, 100);
    CBrelmoView& v = view();
    const std::function<void()> starts[] = {
        [&] { v.onKeyDown('A', 1, 0); },
        [&] {
            v.onKeyDown('P', 1, 0);
            host.answerDialog(149, {DialogStep::ok()});
        },
        [&] {
            command(kDistanceMeasurement);
            host.answerMessage("Abstandmessung");
        },
    };
    for (const auto& start : starts) {
        command(kClickSelStars);
        click(50, 60);
        start();
        click(10, 20);
        click(250, 180);
        click(120, 90);
        EXPECT_EQ(v.m_nSelStarsClicked, 2);
        EXPECT_EQ((std::vector<int>{v.m_anSelMasterX[0], v.m_anSelMasterY[0], v.m_anSelMasterX[1], v.m_anSelMasterY[1],
                                    v.m_anSelMasterX[2]}),
                  (std::vector<int>{50, 60, 120, 90, 0}));
    }
    EXPECT_EQ((std::vector<int>{v.m_rcArea[0], v.m_rcArea[1], v.m_rcArea[2], v.m_rcArea[3]}),
              (std::vector<int>{10, 250, 180, 20}));
    host.verifyDone();
}

// Closing a picture ends a distance half measured and forgets the picture's statistics: the next picture's first
// click is no distance point, and "Ausgleich (Dunkelwert)" takes nothing of the old picture's minimum.
TEST_F(StarWindow, ClosingAPictureForgetsItsDistancePointAndStatistics) {
    loadSky(200, 201, 900, 24);
    CBrelmoView& v = view();
    host.answerMessage("minimale  Helligkeit: 900");
    command(kImageStatistics);
    command(kDistanceMeasurement);
    click(10, 20);
    command(kCloseFile);

    loadSky(200, 201, 300, 24);
    click(10, 30);
    EXPECT_EQ(v.m_nDistanceMode, 0);
    host.answerMessage("erst Bildstatistik ermitteln", "Ausgleich (Dunkelwert)", platform::IDOK);
    command(kSubtractDark);
    EXPECT_EQ(v.m_anPix[100][100], 300);
    EXPECT_EQ(v.m_anPixG[100][100], 100);
}

TEST_F(StarWindow, ClicksInTheMarginAndPastThePicture) {
    loadSky(100, 101, 50);
    CBrelmoView& v = view();
    // A profile from the margin to far beyond the picture reads only picture pixels.
    v.m_nProfileMode = 1;
    v.onLButtonDown(platform::MK_LBUTTON, client(-3, -4));
    EXPECT_EQ(v.m_ptProfileA.x, 0);
    EXPECT_EQ(v.m_ptProfileA.y, 0);
    host.answerDialog(149, {DialogStep::ok()});
    click(400, 300);
    // Area corners outside the picture draw only inside it; the magnifier stays shut outside its frame.
    v.onKeyDown('A', 1, 0);
    click(-5, -5);
    click(150, 160);
    EXPECT_EQ(v.m_nAreaMode, 3);
    EXPECT_EQ(v.m_acOverlay[50][99], 0);
    v.m_nClickIndex = 100;
    click(10, 50);
    click(200, 50);
    EXPECT_TRUE(host.dialogsRun().size() == 1u) << "only the profile dialog ran";
    host.answerDialog(
        132, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(static_cast<Lupe&>(d).m_anPatch[0][0], 50); }),
              DialogStep::ok()});
    click(50, 50);
}

TEST_F(StarWindow, AKeyOrClickWhileASeriesWaitsOnlyStopsIt) {
    loadSky(200, 201);
    CBrelmoView& v = view();
    v.m_bStopOnInput = 1;
    click(100, 100); // would open the magnifier otherwise
    EXPECT_EQ(v.m_bStopSeries, 1);
    EXPECT_EQ(v.m_bStopOnInput, 0);
    EXPECT_TRUE(host.dialogsRun().empty());
    v.m_bStopOnInput = 1;
    v.m_bStopSeries = 0;
    v.onKeyDown('A', 1, 0);
    EXPECT_EQ(v.m_bStopSeries, 1);
    EXPECT_EQ(v.m_nAreaMode, 0) << "the key does nothing else";
    v.onChar(' ', 1, 0);
    EXPECT_EQ(v.m_nNoConfirm, -2);
    EXPECT_EQ(host.beeps().back().frequency, 200);
}

TEST_F(StarWindow, StarListsExportAsText) {
    loadField();
    CBrelmoView& v = view();
    v.m_bMethodRing = 1;
    search(10, 100, kSearchAndMeasure);
    ASSERT_EQ(v.m_nStars, 10);
    v.m_afStarCatMag[2] = 12.5f;
    const std::string picture = folder.path() + "night.2024/m13.fits";
    std::filesystem::create_directories(folder.path() + "night.2024");
    platform::copyText(v.m_szFileName, sizeof v.m_szFileName, picture);

    host.answerDialog(133, {DialogStep::run([](platform::Dialog& d) {
                                const std::string& list = static_cast<Sternliste&>(d).m_strList;
                                EXPECT_EQ(list.rfind("Liste Methode-Ring 10 Sterne\n\r", 0), 0u);
                                EXPECT_NE(list.find("\n\r  9\tX="), std::string::npos);
                            }),
                            DialogStep::click(1063), DialogStep::ok()});
    host.answerMessage(folder.path() + "night.2024/m13.lstr", "Export in:", platform::IDOK);
    host.answerMessage("m13.lstr", "Nur Katalogsterne", IDYES);
    command(kStarListRing);
    const auto ring = platform::readWholeFile(folder.path() + "night.2024/m13.lstr");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->rfind("Sternliste Methode Ringe\r\n  2\tX= ", 0), 0u) << *ring;
    EXPECT_EQ(ring->find("\n  3\t"), std::string::npos) << "only catalogue stars after Yes";

    host.answerMessage("m13.lst", "Nur Katalogsterne", IDNO);
    command(kSaveSummary);
    const auto summary = platform::readWholeFile(folder.path() + "night.2024/m13.lst");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->rfind("Sternliste   Bild: 301x400 Bogen/Pixel=0.000000  0.000000''/Pixel:\r\n", 0), 0u);
    EXPECT_NE(summary->find("\r\n009\t00h 00m 0.00s \t0\xC2\xB0 00' 0.0'' \tm: 100.00"), std::string::npos) << *summary;
}

TEST_F(StarWindow, MarksStopBeforeTheCountAndShowStarPositionRefusesNegativeNumbers) {
    loadSky(200, 201);
    CBrelmoView& v = view();
    v.m_nStars = 1;
    v.m_anStarX[0] = 50, v.m_anStarY[0] = 50;
    v.m_anStarX[1] = 150, v.m_anStarY[1] = 150; // entry 1 is no star
    v.KennungSterne(1, 5, 20, 1);
    EXPECT_EQ(v.m_acOverlay[50][60], 253);
    EXPECT_EQ(v.m_acOverlay[150][160], 0);
    v.KennzeichnungSterne(1, 1);
    EXPECT_EQ(v.m_acOverlay[150][150 + v.m_nApertureRadius], 0);
    host.answerMessage("mehr Sterne gekennzeichnet");
    v.KennzeichnungSterne(1, 2);

    v.m_nSelStars = 1;
    host.answerDialog(146, {DialogStep::setText(1087, "-1"), DialogStep::click(1189), DialogStep::ok()});
    host.answerMessage("Nummer zu hoch");
    command(kShowStarPosition);
    host.answerDialog(146, {DialogStep::cancel()});
    command(kShowStarPosition);
    EXPECT_EQ(v.m_acOverlay[50 + 10][50 - 10], 253) << "after Cancel found star 0 is marked";
}

TEST_F(StarWindow, BorderlineRunStartsFromFreshExtentsAndFindsComponents) {
    StarPicture pic(200, 201);
    pic.sky(1000).star(100, 100, 60000, 1.5).star(104, 100, 20000, 1.5).render();
    load(pic);
    CBrelmoView& v = view();
    v.m_bStarsSearched = 1;
    v.m_nStars = 2;
    v.m_anStarX[1] = 100, v.m_anStarY[1] = 100;
    v.m_anStarX[2] = 104, v.m_anStarY[2] = 100;
    for (int d = 0; d < 4; ++d) v.m_anStarExtent[d][1] = 30; // left by an earlier picture under the same number
    v.m_anStarPeak[1] = 1 << 30;
    v.MeasureBorderline();
    EXPECT_LE(v.m_anStarExtent[0][1], 20);
    EXPECT_EQ(v.m_anStarPeak[1], static_cast<std::int32_t>(pic.at(100, 100)));
    EXPECT_EQ(v.m_anComponent[0][1], 2);
    EXPECT_EQ(v.m_abStarFlags[1] & 0x0C, 0x04);
    EXPECT_EQ(v.m_abStarFlags[2] & 0x0C, 0x08);
}

// The aperture method sorts the stars by their flux: a star's components are given their new numbers.
TEST_F(StarWindow, TheApertureSortKeepsEachStarsComponents) {
    StarPicture pic(200, 201);
    pic.sky(1000).star(100, 100, 60000, 1.5).star(104, 100, 20000, 1.5).star(150, 150, 90000, 1.5).render();
    load(pic);
    CBrelmoView& v = view();
    v.m_bStarsSearched = 1;
    v.m_nStars = 3;
    const int places[3][2] = {{150, 150}, {104, 100}, {100, 100}};
    for (int p = 0; p < 3; ++p) v.m_anStarX[p] = places[p][0], v.m_anStarY[p] = places[p][1];
    v.MeasureBorderline();
    ASSERT_EQ(v.m_anComponent[0][2], 1);
    v.m_nApertureRadius = 3;
    v.m_nEnvironmentRadius = 6;
    ASSERT_EQ(v.HellBerechnenLochblende(0, 10), 0);
    ASSERT_EQ(v.m_anStarX[1], 100) << "the pair's brighter star is now star 1";
    EXPECT_EQ(v.m_anStarX[v.m_anComponent[0][1]], 104);
    EXPECT_EQ(v.m_anStarY[v.m_anComponent[0][1]], 100);
}

TEST_F(StarWindow, AssignRefStarsLeavesFarSelectedStarsUnassigned) {
    CBrelmoView& v = view();
    v.m_nStars = 2;
    v.m_anStarX[0] = 100, v.m_anStarY[0] = 100;
    v.m_anStarX[1] = 300, v.m_anStarY[1] = 300;
    v.m_nSelStars = 2;
    v.m_anSelX[0] = 110, v.m_anSelY[0] = 105; // 125 squared pixels away
    v.m_anSelX[1] = 200, v.m_anSelY[1] = 200; // nothing near
    v.m_aSelStars[1].bAssigned = 1;
    v.m_anSelStarMatch[1] = 7;
    v.AssignRefStars(0);
    EXPECT_EQ(v.m_anSelId[0], 0);
    EXPECT_EQ(v.m_anSelStarMatch[0], 0);
    EXPECT_EQ(v.m_aSelStars[1].bAssigned, 0);
    EXPECT_EQ(v.m_anSelStarMatch[1], -1);
    EXPECT_EQ(v.m_anSelId[1], -100);
}

TEST_F(StarWindow, BrightnessMethodsEdgeCases) {
    loadSky(200, 201, 100);
    CBrelmoView& v = view();
    v.m_nStars = 1;
    v.m_nApertureRadius = v.m_nEnvironmentRadius = 6;
    host.answerMessage("LochRadius ist gr");
    EXPECT_EQ(v.HellBerechnenLochblende(0, 10), -2);
    v.m_nEnvironmentRadius = 7;
    v.m_anStarX[0] = v.m_anStarY[0] = 100;
    EXPECT_EQ(v.HellBerechnenLochblende(0, 10), 0);
    // A PSF of radius 0 has no divisor.
    v.m_anPsf[20][20] = 5;
    v.m_nPsfCentre = 0;
    host.answerMessage("PSF noch nicht ermittelt");
    v.PsfFilter();
    // The ring method with a stop ring from brelmo.ini far outside 0..20.
    v.m_bStarsSearched = 1;
    v.m_nStars = 1;
    v.m_anStarX[1] = v.m_anStarY[1] = 100;
    v.m_nFixRing = 99;
    v.MeasureRingMethod();
    EXPECT_EQ(v.m_anStarRadius[1], 20);
    // Flux matrices hold 1,000 pictures.
    v.m_nPicture = 1000;
    v.MeasureStars(1);
    v.MatchMasterStars();
}

} // namespace
