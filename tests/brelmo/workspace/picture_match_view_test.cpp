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
    // A generated picture loaded, the whole of it the active area, at zoom 16.
    void load(StarPicture& pic) {
        loadPicture(pic);
        CBrelmoView& v = view();
        v.m_rcArea[0] = 0;
        v.m_rcArea[1] = pic.width();
        v.m_rcArea[2] = pic.height();
        v.m_rcArea[3] = 0;
        v.m_fZoom = 16; // clicks land on whole pixels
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
    // The master list holds the stars the search scans, 50 pixels inside the picture, and no noise.
    int scanned = 0;
    for (const TruthStar& s : truth) scanned += s.x >= 50 && s.x < width - 50 && s.y >= 50 && s.y < height + 1 - 50;
    host.allowUnscripted(true); // stars the shift puts at the edges are refused by the search, with a question
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.sx << "," << row.sy << (row.turned ? " turned" : ""));
        loadStars(width, height, truth, 1);
        v.m_nPicture = -1;
        ASSERT_EQ(v.SetMasterPicture(), 0);
        ASSERT_EQ(v.m_nPicture, 0);
        ASSERT_EQ(v.m_nMasterStars, scanned);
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

// ---- figures from clicked stars ----

// Six stars whose fifteen distances differ by 8 pixels or more, and copies of them.
const std::vector<Point> kFigure = {{136, 138}, {81, 179}, {178, 232}, {237, 238}, {268, 227}, {117, 61}};

std::vector<Point> figureAt(int n, int dx, int dy) {
    std::vector<Point> stars;
    for (int k = 0; k < n; ++k) stars.push_back({kFigure[k].x + dx, kFigure[k].y + dy});
    return stars;
}

// Stars far from every figure and from each other's figure distances.
const std::vector<Point> kFiller = {{560, 20}, {590, 420}, {20, 430}, {480, 440}, {575, 250}};

std::vector<Point> joined(std::vector<std::vector<Point>> parts) {
    std::vector<Point> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class FigureWindow : public MatchWindow {
protected:
    void SetUp() override {
        MatchWindow::SetUp();
        loadStars(600, 450, {}, 1, 0);
        view().m_nPicture = 1;
        view().m_nR = 3;
    }
    void expectSelected(const std::vector<Point>& expect) {
        for (std::size_t k = 0; k < expect.size(); ++k) {
            EXPECT_EQ(selected(static_cast<int>(k)).x, expect[k].x) << k;
            EXPECT_EQ(selected(static_cast<int>(k)).y, expect[k].y) << k;
        }
    }
};

TEST_F(FigureWindow, TriangleFromClickedStars) {
    CBrelmoView& v = view();
    const auto clicked = figureAt(3, 0, 0);
    // A triangle twice: the copy of the lower star numbers.
    setFound(joined({figureAt(3, 200, 50), figureAt(3, 300, 200), kFiller}));
    clickStars(clicked);
    command(kMatchTriangle);
    expectSelected(figureAt(3, 200, 50));
    EXPECT_EQ(v.m_nSelStars, 3);

    // Without a master picture it says so and goes on.
    v.m_nPicture = -1;
    host.answerMessage("MasterBild nicht definiert");
    command(kMatchTriangle);
    expectSelected(figureAt(3, 200, 50));
    v.m_nPicture = 1;

    // No triangle of these sides: every star keeps its clicked position.
    setFound(kFiller);
    host.answerMessage("keine \xC3\x9C"
                       "bereinstimmung",
                       "MATCH_selTrnagle", platform::IDOK);
    command(kMatchTriangle);
    expectSelected(clicked);

    // Two stars clicked.
    clickStars(figureAt(2, 0, 0));
    host.answerMessage("Vorher m\xC3\xBCssen 3 Sterne", "MATCH_selTriangle: ABBRUCH", platform::IDOK);
    command(kMatchTriangle);
}

TEST_F(FigureWindow, TriangleSidesFromTheMasterStarsAtTheClicks) {
    CBrelmoView& v = view();
    // Clicked in the master picture two pixels beside its stars: the sides come from the master list.
    v.m_nPicture = 0;
    setMaster(figureAt(3, 0, 0));
    clickStars(figureAt(3, 2, 2));
    EXPECT_EQ(v.m_anMatchX[0], kFigure[0].x + 2);
    v.m_nPicture = 1;
    setFound(joined({kFiller, figureAt(3, 150, 90)}));
    command(kMatchTriangle);
    expectSelected(figureAt(3, 150, 90));

    // A click without a master star: said, and the figure is taken from the clicked positions.
    v.m_nPicture = 0;
    setMaster({kFigure[0], kFigure[2]});
    clickStars(figureAt(3, 0, 0));
    v.m_nPicture = 1;
    host.answerMessage("Stern1 nicht im Masterbild gefunden");
    command(kMatchTriangle);
    expectSelected(figureAt(3, 150, 90));
}

TEST_F(FigureWindow, QuadrangleFromClickedStars) {
    CBrelmoView& v = view();
    const auto clicked = figureAt(4, 0, 0);
    setFound(joined({kFiller, figureAt(4, 250, 120)}));
    clickStars(clicked);
    command(kMatchQuad);
    expectSelected(figureAt(4, 250, 120));
    EXPECT_EQ(v.m_anSelMasterX[3], kFigure[3].x + 250);

    // One corner missing: said, and nothing moves.
    clickStars(clicked);
    setFound(joined({kFiller, figureAt(3, 250, 120)}));
    host.answerMessage("nicht alle Sterne wurden gefunden", " MATCH_selQuad", platform::IDOK);
    command(kMatchQuad);
    expectSelected(clicked);

    // Clicked in the master picture where one corner has no master star: one beep, sides from the clicks.
    v.m_nPicture = 0;
    setMaster(joined({figureAt(2, 0, 0), {kFigure[3]}}));
    clickStars(clicked);
    v.m_nPicture = 1;
    setFound(joined({kFiller, figureAt(4, 250, 120)}));
    const std::size_t beeps = host.beeps().size();
    command(kMatchQuad);
    expectSelected(figureAt(4, 250, 120));
    int lowBeeps = 0;
    for (std::size_t i = beeps; i < host.beeps().size(); ++i)
        lowBeeps += host.beeps()[i] == platform::ScriptHost::Beep{200, 100} ? 1 : 0;
    EXPECT_EQ(lowBeeps, 1);

    clickStars(figureAt(3, 0, 0));
    host.answerMessage("Vorher m\xC3\xBCssen 4 Sterne angeklickt worden sein", "MATCH_selQuad: ABBRUCH444",
                       platform::IDOK);
    command(kMatchQuad);
}

TEST_F(FigureWindow, TriangulationAsksAmongCandidatesAndTakesOnlyWhatIsAccepted) {
    CBrelmoView& v = view();
    const auto useFigure = [&](int n) {
        v.m_nSelStars = n;
        for (int k = 0; k < n; ++k) {
            v.m_anSelX[k] = v.m_aSelStars[k].x = kFigure[k].x - 60;
            v.m_anSelY[k] = v.m_aSelStars[k].y = kFigure[k].y + 150;
        }
    };
    const auto unchanged = [&](int n) {
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(selected(k).x, kFigure[k].x - 60);
            EXPECT_EQ(selected(k).y, kFigure[k].y + 150);
        }
    };
    const auto copies = joined({figureAt(3, 0, 0), figureAt(3, 200, 0), figureAt(3, 0, -60), kFiller});
    struct Row {
        const char* name;
        int n;
        std::vector<Point> found;
        std::vector<int> answers; // to "Diese Konfiguration verwenden?"
        int expectCopy;           // index of the first star of the copy taken, -1 none
    };
    const std::vector<Row> rows = {
        {"one candidate", 3, joined({figureAt(3, 150, 40), kFiller, {{300, 20}, {420, 400}}}), {}, 0},
        {"No No Yes", 3, copies, {IDNO, IDNO, IDYES}, 6},
        {"all No", 3, copies, {IDNO, IDNO, IDNO}, -1},
        {"four stars, one fit", 4, joined({figureAt(4, 120, 30), kFiller, {{300, 20}}}), {}, 0},
        {"six stars, one fit", 6, joined({figureAt(6, 120, 100), kFiller}), {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setFound(row.found);
        useFigure(row.n);
        for (const int answer : row.answers)
            host.answerMessage("Mehrfache Kofiguration\n3 Dreiecke gefunden", "Diese Konfiguration verwenden?", answer);
        EXPECT_EQ(v.Triangulation(), 0);
        EXPECT_EQ(v.m_nStars, static_cast<int>(row.found.size()));
        if (row.expectCopy < 0) {
            unchanged(row.n);
            continue;
        }
        for (int k = 0; k < row.n; ++k) {
            EXPECT_EQ(selected(k).x, row.found[row.expectCopy + k].x) << k;
            EXPECT_EQ(selected(k).y, row.found[row.expectCopy + k].y) << k;
        }
    }

    // A picture of only the six stars: found, and the star count stays.
    setFound(figureAt(6, 120, 100));
    useFigure(6);
    host.answerMessage("AnzahlSterne wird auf 399 gesetzt", "MATCH_selTriangle2 Warnung: Anzahl Sterne (<10) zu gering",
                       platform::IDOK);
    EXPECT_EQ(v.MATCH_selTriangle2(6), 0);
    EXPECT_EQ(v.m_nStars, 6);
    expectSelected(figureAt(6, 120, 100));

    // An active area of zeros lets no triangle through; more than six stars are refused.
    setFound(joined({figureAt(3, 150, 40), kFiller, {{300, 20}, {420, 400}}}));
    useFigure(3);
    std::fill(std::begin(v.m_rcArea), std::end(v.m_rcArea), 0);
    host.answerMessage("kein Dreieck gefunden\nToleranz diff=3", "MATCH_selTriangle2 Abbruch", platform::IDOK);
    EXPECT_EQ(v.MATCH_selTriangle2(3), -1);
    unchanged(3);
    v.m_nSelStars = 7;
    host.answerMessage("mehr als 6 Sterne", "Triangulation nicht m\xC3\xB6glich", platform::IDOK);
    EXPECT_EQ(v.Triangulation(), 0);
}

// The variable (star 0 of the figure) is looked for in the left and upper 70 % of the active area: with the whole
// picture as the area that is left of 0.7 of its width and above 0.7 of its height; an area set by key A on the
// right or lower part of the picture has its own 70 %, so a figure in it can be found.
TEST_F(FigureWindow, TriangulationLooksForTheVariableWithinTheActiveArea) {
    CBrelmoView& v = view();
    const struct {
        const char* name;
        int dx, dy;           // star 0 of the figure at (136 + dx, 138 + dy)
        std::int32_t area[4]; // left x, right x, bottom y, top y
        bool found;
    } rows[] = {
        {"whole picture, x 300", 164, 62, {0, 600, 451, 0}, true},
        {"whole picture, x 500", 364, 62, {0, 600, 451, 0}, false},
        {"whole picture, y 340", 164, 202, {0, 600, 451, 0}, false},
        {"area x 450..600, x 520", 384, 62, {450, 600, 451, 0}, true},
        {"area y 200..451, y 340", 164, 202, {0, 600, 451, 200}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Point> figure = figureAt(3, row.dx, row.dy);
        // Ten stars at the least, so that the star count stays.
        setFound(joined(
            {figure, {{20, 20}, {40, 400}, {100, 300}, {200, 60}, {250, 420}, {330, 30}, {590, 440}, {560, 20}}}));
        std::copy(std::begin(row.area), std::end(row.area), v.m_rcArea);
        // The selected stars where the picture before had them.
        v.m_nSelStars = 3;
        for (int k = 0; k < 3; ++k) {
            v.m_anSelX[k] = v.m_aSelStars[k].x = figure[static_cast<std::size_t>(k)].x - 6;
            v.m_anSelY[k] = v.m_aSelStars[k].y = figure[static_cast<std::size_t>(k)].y + 4;
        }
        if (!row.found)
            host.answerMessage("kein Dreieck gefunden\nToleranz diff=3", "MATCH_selTriangle2 Abbruch", platform::IDOK);
        EXPECT_EQ(v.Triangulation(), 0);
        host.verifyDone();
        EXPECT_EQ(selected(0).x, figure[0].x - (row.found ? 0 : 6));
        EXPECT_EQ(selected(0).y, figure[0].y + (row.found ? 0 : 4));
    }
}

TEST_F(FigureWindow, StarListAnalysisFileShowsWhereTheClickedTriangleLies) {
    CBrelmoView& v = view();
    v.m_nPicture = 0;
    setMaster(joined({figureAt(3, 0, 0), {{599, 20}, {600, 30}}}));
    clickStars(figureAt(3, 0, 0));
    v.m_nPicture = 1;
    setFound(joined({figureAt(3, 150, 90), kFiller}));
    copyText(v.m_szFileName, sizeof v.m_szFileName, folder.file("night_001.fit"));
    command(kSaveStarlist);
    const std::string text = platform::readWholeFile(folder.file("night_001_starlist.txt")).value_or("");
    EXPECT_NE(text.find("Stern Liste Masterbild  5 Sterne\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n  3 \t 599 \t  20 \t"), std::string::npos);
    EXPECT_EQ(text.find("\r\n  4 \t 600 \t"), std::string::npos); // not inside the picture
    const int d01 = static_cast<int>(std::hypot(kFigure[0].x - kFigure[1].x, kFigure[0].y - kFigure[1].y));
    const std::size_t hits = text.find("T r e f f e r");
    ASSERT_NE(hits, std::string::npos);
    EXPECT_NE(text.find(platform::format("\t%4i", 10000 + d01), hits), std::string::npos);
    EXPECT_EQ(v.m_bLabels, 1);

    // No triangle in the picture: said.
    setFound(kFiller);
    host.answerMessage("keine \xC3\x9C"
                       "bereinstimmung",
                       "MATCH", platform::IDOK);
    command(kSaveStarlist);

    // A clicked position without a master star: the lists only.
    setMaster(kFiller);
    command(kSaveStarlist);
    const std::string lists = platform::readWholeFile(folder.file("night_001_starlist.txt")).value_or("");
    EXPECT_NE(lists.find("Stern Liste Bild  5 Sterne"), std::string::npos);
    EXPECT_EQ(lists.find("Abstandsmatrix"), std::string::npos);
}

// ---- wide search ----

TEST_F(MatchWindow, WideSearchFindsTheFigureWithinSAndAtEachEdge) {
    CBrelmoView& v = view();
    v.m_nR = 5;
    v.m_nU = 9;
    for (int& side : v.m_anSides) side = 1;
    const int width = 400, height = 300;
    struct Row {
        const char* name;
        Point saved; // star 0 in the previous picture; star 1 lies 40 right and 30 down of it
        Point now;   // star 0 in this picture
    };
    const Row rows[] = {
        {"within S", {150, 120}, {187, 95}},     {"left edge", {12, 120}, {25, 140}},
        {"right edge", {380, 120}, {340, 110}},  {"top edge", {150, 5}, {170, 22}},
        {"bottom edge", {150, 290}, {160, 250}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        loadStars(
            width, height,
            {{double(row.now.x), double(row.now.y), 60000}, {double(row.now.x + 40), double(row.now.y + 30), 50000}}, 7,
            3);
        v.m_aSelStarsSaved[0].x = row.saved.x;
        v.m_aSelStarsSaved[0].y = row.saved.y;
        v.m_aSelStarsSaved[1].x = row.saved.x + 40;
        v.m_aSelStarsSaved[1].y = row.saved.y + 30;
        EXPECT_EQ(v.wideSearch(2, 60), 0);
        EXPECT_EQ(selected(0).x, row.now.x);
        EXPECT_EQ(selected(0).y, row.now.y);
        EXPECT_EQ(selected(1).x, row.now.x + 40);
        EXPECT_EQ(selected(1).y, row.now.y + 30);
    }

    // A flat picture has no peak.
    loadStars(width, height, {}, 7, 0);
    host.answerMessage("kein Maximum gefunden", "Fehler in wideSearch", platform::IDOK);
    EXPECT_EQ(v.wideSearch(2, 60), -1);
}

// ---- a series opened picture by picture ----

// A 16-bit FITS file of generated stars.
std::string fitsOf(int width, int height, const std::vector<TruthStar>& stars, std::uint32_t seed) {
    StarPicture pic(width, height + 1);
    pic.sky(1000).noise(5, seed);
    for (const TruthStar& s : stars) pic.star(s.x, s.y, s.flux, 1.5);
    pic.render();
    testing_support::FitsPicture fits;
    fits.width = width;
    fits.height = height;
    fits.cards = {testing_support::fitsValueCard("DATE-OBS", testing_support::fitsString("2024-03-05T20:00:00"))};
    for (int row = 1; row <= height; ++row)
        for (int x = 0; x < width; ++x) fits.pixels.push_back(pic.at(x, row));
    return testing_support::fitsBytes(fits);
}

TEST_F(MatchWindow, ATurnedPictureOfTheSeriesIsMatchedAfterPeerFlip) {
    CBrelmoView& v = view();
    const int width = 1000, height = 750;
    std::vector<TruthStar> turned;
    const std::vector<TruthStar> stars = randomStars(150, width, height, 9);
    for (const TruthStar& s : stars) turned.push_back({width - s.x, height - s.y, s.flux});
    const std::string master = folder.write("m_001.fit", fitsOf(width, height, stars, 1));
    const std::string next = folder.write("m_002.fit", fitsOf(width, height, turned, 2));
    host.answerFileDialog({master});
    command(kFileOpenFit);
    EXPECT_EQ(v.m_nPicture, -1);
    command(kMakeMasterPicture);
    ASSERT_EQ(v.m_nPicture, 0);
    const int masters = v.m_nMasterStars;

    host.answerFileDialog({next});
    host.answerMessage("no MATCH", "PeerFlip?", IDYES);
    command(kFileOpenFit);
    EXPECT_EQ(v.m_nPicture, 1);
    EXPECT_GE(v.m_aPictures[1].ShiftPeak, 2.0f);
    EXPECT_GE(v.m_aPictures[1].FoundStars, masters - 15);
}

// With a master picture defined, a dark or a flat opened with Open FIT, the master picture opened again, or a
// picture whose match is refused (too few stars) asks nothing about a Peer Flip. None of them joins the series;
// the master list stays as it is.
TEST_F(MatchWindow, CalibrationFramesTheMasterAgainAndRefusedMatchesLeaveTheMasterListAlone) {
    CBrelmoView& v = view();
    const int width = 400, height = 300;
    const std::vector<TruthStar> stars = randomStars(30, width, height, 4);
    const std::string master = folder.write("m_001.fit", fitsOf(width, height, stars, 1));
    host.answerFileDialog({master});
    command(kFileOpenFit);
    command(kMakeMasterPicture);
    ASSERT_EQ(v.m_nPicture, 0);
    const std::vector<int> masterX(v.m_anMasterX, v.m_anMasterX + v.m_nMasterStars);
    const struct {
        std::string name;
        std::vector<TruthStar> stars;
        std::string text, caption; // the one message the open gives, if any
        int picture;
    } opens[] = {
        {"darks/dark_001.fit", {}, "Als Dark-Field speichern?", "", 0},
        {"flat_001.fit", {}, "", "Wird als Flat-Field gespeichert", 0},
        {"m_001.fit", stars, "", "", 0},
        {"m_002.fit", {stars.begin(), stars.begin() + 3}, "Zu wenig Sterne im aktuellen Bild", "", 0},
        // A picture of a folder whose name holds "dark" is asked about, and joins the series when it is no dark.
        {"darksky_site/m_003.fit", stars, "Als Dark-Field speichern?", "", 1},
    };
    for (const auto& open : opens) {
        SCOPED_TRACE(open.name);
        const std::string path =
            open.name == "m_001.fit" ? master : folder.write(open.name, fitsOf(width, height, open.stars, 2));
        host.answerFileDialog({path});
        if (!open.text.empty() || !open.caption.empty()) host.answerMessage(open.text, open.caption, IDNO);
        command(kFileOpenFit);
        host.verifyDone();
        EXPECT_EQ(v.m_nPicture, open.picture);
        EXPECT_EQ(std::vector<int>(v.m_anMasterX, v.m_anMasterX + v.m_nMasterStars), masterX);
    }
    EXPECT_EQ(v.m_nFlats, 1);
}

} // namespace
