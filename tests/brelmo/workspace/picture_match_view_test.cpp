// The matching of a series in the picture window: the master picture, the shift of a picture against it and
// the master stars found again (generated pictures under known shifts and a turn), Peer Flip, the refusals,
// the figure matches from clicked stars, the triangulation's questions, the wide search, and opening a turned
// FITS picture of a series.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "platform/text.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/series_field.h"
#include "tests/support/star_picture.h"

using namespace brelmo;

using platform::copyText;
using platform::IDNO;
using platform::IDYES;
using platform::Point;
using testing_support::StarPicture;

namespace {

struct TruthStar {
    double x, y, flux;
};

// Stars at least 16 pixels apart and `margin` pixels from the edges, of known flux, seeded.
std::vector<TruthStar> randomStars(int count, int width, int height, std::uint32_t seed, int margin = 40) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> ux(margin, width - margin), uy(margin, height - margin), flux(20000, 90000);
    std::vector<TruthStar> stars;
    while (static_cast<int>(stars.size()) < count) {
        const TruthStar s{std::round(ux(random)), std::round(uy(random)), flux(random)};
        bool free = true;
        for (const TruthStar& t : stars) free = free && (std::abs(t.x - s.x) >= 16 || std::abs(t.y - s.y) >= 16);
        if (free) stars.push_back(s);
    }
    return stars;
}

class MatchWindow : public testing_support::StartedBrelmo {
protected:
    void SetUp() override {
        StartedBrelmo::SetUp();
        CBrelmoView& v = view();
        v.m_nWantedStars = 150;
        v.m_nApertureRadius = 5;
        v.m_nEnvironmentRadius = 9;
    }
    // Puts a generated picture into the planes as the FITS reader leaves a 16-bit picture.
    void load(StarPicture& pic) {
        CBrelmoView& v = view();
        for (int y = 0; y < pic.height(); ++y) {
            std::memcpy(v.m_anPix[y], pic.plane0() + y * brelmo::kPlaneStride, sizeof(std::int32_t) * pic.width());
            std::memcpy(v.m_anPixR[y], pic.plane1() + y * brelmo::kPlaneStride, sizeof(std::int32_t) * pic.width());
            std::memcpy(v.m_anPixG[y], pic.plane2() + y * brelmo::kPlaneStride, sizeof(std::int32_t) * pic.width());
        }
        v.m_nWidth = v.m_nNaxis1 = pic.width();
        v.m_nHeight = pic.height();
        v.m_nNaxis2 = pic.naxis2();
        v.m_nBitsPerPixel = 16;
        v.m_sizePicture = {pic.width(), pic.height()};
        v.CreateDisplayBitmap(pic.height(), pic.width());
        v.m_bPictureLoaded = 1;
        v.m_rcArea[0] = 0;
        v.m_rcArea[1] = pic.width();
        v.m_rcArea[2] = pic.height();
        v.m_rcArea[3] = 0;
        v.m_fZoom = 2;
        v.UpdateScrollSizes();
        v.ResetStarTables();
    }
    void loadStars(int width, int height, const std::vector<TruthStar>& stars, std::uint32_t seed, double noise = 5) {
        StarPicture pic(width, height + 1);
        pic.sky(1000).noise(noise, seed);
        for (const TruthStar& s : stars) pic.star(s.x, s.y, s.flux, 1.5);
        pic.render();
        load(pic);
    }
    // The found-star table as given, without a picture search.
    void setFound(const std::vector<Point>& stars) {
        CBrelmoView& v = view();
        for (std::size_t i = 0; i < stars.size(); ++i) {
            v.m_anStarX[i] = stars[i].x;
            v.m_anStarY[i] = stars[i].y;
            v.m_anStarFlux[i] = 1000;
        }
        v.m_nStars = static_cast<int>(stars.size());
    }
    void setMaster(const std::vector<Point>& stars) {
        CBrelmoView& v = view();
        for (std::size_t i = 0; i < stars.size(); ++i) {
            v.m_anMasterX[i] = stars[i].x;
            v.m_anMasterY[i] = stars[i].y;
        }
        v.m_nMasterStars = static_cast<int>(stars.size());
    }
    Point client(int x, int y) {
        platform::RecordingCanvas canvas;
        view().prepareCanvas(canvas);
        const float zoom = view().m_fZoom;
        return canvas.toDevice(
            Point{static_cast<int>(100 + (x + 0.5f) * zoom), static_cast<int>(-(100 + (y + 0.5f) * zoom))});
    }
    void clickStars(const std::vector<Point>& stars) {
        command(kResetSelectedStars);
        for (const Point& p : stars) view().onLButtonDown(platform::MK_LBUTTON, client(p.x, p.y));
    }
    void command(int id) { ASSERT_TRUE(app.routeCommand(id)) << id; }
    Point selected(int k) { return {view().m_aSelStars[k].x, view().m_aSelStars[k].y}; }
};

// ---- master picture and shift ----

TEST_F(MatchWindow, PicturesUnderKnownShiftsAndATurnMatchTheirMasterStars) {
    const int width = 1000, height = 750;
    const std::vector<TruthStar> truth = randomStars(150, width, height, 3);
    struct Row {
        int sx, sy;
        bool turned;
    };
    const Row rows[] = {{0, 0, false}, {10, -6, false}, {11, 7, false}, {-610, 420, false}, {8, -5, true}};
    CBrelmoView& v = view();
    host.allowUnscripted(true); // stars the shift puts at the edges are refused by the search, with a question
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.sx << "," << row.sy << (row.turned ? " turned" : ""));
        loadStars(width, height, truth, 1);
        v.m_nPicture = -1;
        ASSERT_EQ(v.SetMasterPicture(), 0);
        ASSERT_EQ(v.m_nPicture, 0);
        ASSERT_GE(v.m_nMasterStars, 145);
        const auto place = [&](double x, double y) {
            return row.turned ? std::make_pair(width - x + row.sx, height - y + row.sy)
                              : std::make_pair(x + row.sx, y + row.sy);
        };
        std::vector<TruthStar> moved;
        for (const TruthStar& s : truth) {
            const auto [x, y] = place(s.x, s.y);
            if (x > 3 && x < width - 3 && y > 3 && y < height - 3) moved.push_back({x, y, s.flux});
        }
        loadStars(width, height, moved, 2);
        v.m_nPicture = 1;
        v.SterneSuchen2();
        float peak = v.PicMatch();
        if (row.turned) {
            EXPECT_LT(peak, 2.0f);
            v.MirrorMasterList();
            peak = v.PicMatch();
        }
        EXPECT_GE(peak, 2.0f);
        EXPECT_NEAR(v.m_ptShift.x, row.sx, 1);
        EXPECT_NEAR(v.m_ptShift.y, row.sy, 1);
        EXPECT_EQ(v.m_aPictures[1].ShiftX, v.m_ptShift.x);

        // Every master star is found at its true place in the picture, or not at all once it left it.
        int matched = 0, known = 0, missed = 0;
        for (int k = 0; k < v.m_nMasterStars; ++k) {
            // The master star's own truth star.
            const double mx = row.turned ? width - v.m_anMasterX[k] : v.m_anMasterX[k];
            const double my = row.turned ? height - v.m_anMasterY[k] : v.m_anMasterY[k];
            const TruthStar* own = nullptr;
            for (const TruthStar& s : truth)
                if (std::abs(s.x - mx) <= 2 && std::abs(s.y - my) <= 2) own = &s;
            const int index = v.m_anIndexMatrix[k][1];
            matched += index != CBrelmoView::kNoFoundStar ? 1 : 0;
            if (own == nullptr) continue; // a faint detection of the noise
            ++known;
            const auto [ex, ey] = place(own->x, own->y);
            if (ex < 0 || ex >= width || ey < 0 || ey >= height) {
                EXPECT_EQ(index, CBrelmoView::kNoFoundStar) << k;
            } else if (ex > 40 && ex < width - 40 && ey > 40 && ey < height - 40) {
                // The star found at the true place, if the search found it there.
                int there = -1;
                for (int i = 0; i < v.m_nStars; ++i)
                    if (std::abs(v.m_anStarX[i] - ex) <= 2 && std::abs(v.m_anStarY[i] - ey) <= 2) there = i;
                if (there < 0) {
                    ++missed;
                    continue;
                }
                ASSERT_NE(index, CBrelmoView::kNoFoundStar) << k;
                EXPECT_NEAR(v.m_anStarX[index], ex, 2) << k;
                EXPECT_NEAR(v.m_anStarY[index], ey, 2) << k;
                EXPECT_EQ(v.m_anFluxMatrix[k][1], v.m_anStarFlux[index]);
            }
        }
        EXPECT_LE(missed, 5);
        EXPECT_GE(known, 140);
        EXPECT_EQ(v.m_aPictures[1].FoundStars, matched);
    }
}

TEST_F(MatchWindow, ARefusedMasterPictureChangesNothingAndANewOneClearsTheMasterClicks) {
    CBrelmoView& v = view();
    v.m_nWantedStars = 12;
    const std::vector<TruthStar> field = randomStars(12, 300, 200, 4, 30);
    loadStars(300, 200, field, 1);
    copyText(v.m_szFileName, sizeof v.m_szFileName, "first.fit");
    ASSERT_EQ(v.SetMasterPicture(), 0);
    EXPECT_STREQ(v.m_szMasterFileName, "first.fit");
    const int masters = v.m_nMasterStars;
    EXPECT_EQ(v.m_anFluxMatrix[3][0], v.m_anMasterFlux[3]);
    v.m_anMatchX[0] = v.m_anMatchY[0] = 50;

    // A picture of two stars is refused: master, picture number and path stay.
    loadStars(300, 200, {{100, 100, 50000}, {200, 120, 50000}}, 2, 0);
    copyText(v.m_szFileName, sizeof v.m_szFileName, "second.fit");
    v.m_nPicture = 4;
    host.answerMessage("Zu wenig Sterne!!");
    EXPECT_EQ(v.SetMasterPicture(), -1);
    EXPECT_EQ(v.m_nPicture, 4);
    EXPECT_STREQ(v.m_szMasterFileName, "first.fit");
    EXPECT_EQ(v.m_nMasterStars, masters);
    EXPECT_EQ(v.m_anMatchX[0], 50);

    // With the info mode on, No ends; Yes makes the master and forgets the clicks in the earlier one.
    loadStars(300, 200, field, 3);
    v.m_bInfoMode = 1;
    host.answerMessage("Master-Datensatz", "Dieses Bild wird zum Masterbild definiert", IDNO);
    EXPECT_EQ(v.SetMasterPicture(), -1);
    EXPECT_EQ(v.m_nPicture, 4);
    host.answerMessage("Master-Datensatz", "Dieses Bild wird zum Masterbild definiert", IDYES);
    EXPECT_EQ(v.SetMasterPicture(), 0);
    EXPECT_EQ(v.m_nPicture, 0);
    EXPECT_STREQ(v.m_szMasterFileName, "second.fit");
    EXPECT_EQ(v.m_anMatchX[0], 0);
    EXPECT_EQ(v.m_anMatchY[0], 0);
}

TEST_F(MatchWindow, PicMatchRefusalsLeaveTheRecordAndPeerFlipTwiceRestores) {
    CBrelmoView& v = view();
    const std::vector<Point> five = {{10, 10}, {50, 20}, {90, 70}, {30, 80}, {70, 40}};
    struct Row {
        int masters, found, picture;
        const char* message;
    };
    const Row rows[] = {
        {4, 5, 1, "Zu wenig Sterne im MasterBild"}, {5, 4, 1, "Zu wenig Sterne im aktuellen Bild"},
        {5, 5, 0, "Masterbild nicht definiert"},    {5, 5, -1, "Masterbild nicht definiert"},
        {5, 5, 1000, "Mehr als 999 Bilder"},
    };
    v.m_ptShift = {3, 4};
    for (const Row& row : rows) {
        setMaster(std::vector<Point>(five.begin(), five.begin() + row.masters));
        setFound(std::vector<Point>(five.begin(), five.begin() + row.found));
        v.m_nPicture = row.picture;
        host.answerMessage(row.message);
        EXPECT_EQ(v.PicMatch(), -1.0f) << row.message;
        EXPECT_EQ(v.m_ptShift.x, 3);
    }
    EXPECT_EQ(v.m_aPictures[1].ShiftPeak, 0.0f);
    EXPECT_EQ(v.m_aPictures[1].FoundStars, 0);

    // Five of five: shift 0, all found.
    v.m_nPicture = 1;
    EXPECT_FLOAT_EQ(v.PicMatch(), 5 / 5.0f * 100 / 5);
    EXPECT_EQ(v.m_aPictures[1].FoundStars, 5);

    v.m_nNaxis1 = 100;
    v.m_nNaxis2 = 90;
    host.answerMessage("Sterne im MasterBild werden um 180 Grd gedreht.", "Peer Flip", platform::IDOK);
    command(kPeerFlip);
    EXPECT_EQ(v.m_anMasterX[1], 50);
    EXPECT_EQ(v.m_anMasterY[1], 70);
    host.answerMessage("Sterne im MasterBild werden um 180 Grd gedreht.", "Peer Flip", platform::IDOK);
    command(kPeerFlipAll);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v.m_anMasterX[i], five[i].x);
        EXPECT_EQ(v.m_anMasterY[i], five[i].y);
    }
}

TEST_F(MatchWindow, FindStarAtTakesTheNearestOfZeroToThreeHits) {
    CBrelmoView& v = view();
    setFound({{10, 10}, {13, 10}, {10, 14}, {50, 50}});
    setMaster({{10, 10}});
    struct Row {
        int x, y, box, expect;
    };
    const Row rows[] = {{30, 30, 3, CBrelmoView::kNoFoundStar}, {12, 10, 2, 1}, {10, 12, 3, 2}, {12, 11, 4, 1}};
    for (const Row& row : rows) EXPECT_EQ(v.FindStarAt(row.x, row.y, row.box), row.expect);
    EXPECT_EQ(v.FindMasterStarAt(30, 30, 3), CBrelmoView::kNoMasterStar);
    EXPECT_EQ(v.FindMasterStarAt(11, 11, 3), 0);
    EXPECT_FLOAT_EQ(v.StarDistance(0, 1), 3.0f);
    EXPECT_FLOAT_EQ(v.MasterDistance(0, 0), 0.0f);
}

} // namespace
