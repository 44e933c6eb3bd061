#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/workspace/look_dialogs.h"
#include "platform/files.h"
#include "platform/script_host.h"
#include "platform/text.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/fits_writer.h"

using namespace brelmo;
using platform::DialogStep;

namespace {

constexpr int kAllStarsDialog = 164;
constexpr int kSearchField = 1087;
constexpr int kWidth = 800, kHeight = 600, kFieldStars = 150;

struct NightStar {
    double x, y, flux;
};

// 150 stars kept 25 pixels apart (none in another's background ring), 20,000 to 200,000 counts, sparse enough that a
// turned copy of the field matches nowhere.
std::vector<NightStar> NightField() {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(40, kWidth - 40), y(30, kHeight - 30),
        logFlux(std::log(2e4), std::log(2e5));
    std::vector<NightStar> stars;
    while (static_cast<int>(stars.size()) < kFieldStars) {
        const NightStar s{x(random), y(random), std::exp(logFlux(random))};
        bool apart = true;
        for (const NightStar& o : stars) apart = apart && std::hypot(s.x - o.x, s.y - o.y) > 25;
        if (apart) stars.push_back(s);
    }
    return stars;
}

// Star i in picture k: shifted 2 pixels right and 1 up a picture, its flux wavering by up to 8 %; a turned
// picture (after the pier flip) shows the field through 180 degrees.
NightStar StarIn(const NightStar& s, int i, int k, bool turned) {
    NightStar out{s.x + 2 * k, s.y - k, s.flux * (1 + 0.08 * std::sin(0.7 * k + i))};
    if (turned) out = {kWidth - out.x, kHeight - out.y, out.flux};
    return out;
}

// A 16-bit FITS picture: Gaussian stars (sigma 1.6) on a sky of 1000 with noise 8; y counts from the top row,
// which is the file's last.
std::string NightPicture(int k, bool turned) {
    static const std::vector<NightStar> field = NightField();
    testing_support::FitsPicture fits;
    fits.width = kWidth;
    fits.height = kHeight;
    std::vector<double> value(static_cast<std::size_t>(kWidth) * kHeight);
    std::mt19937 random(100 + k);
    std::normal_distribution<double> noise(0, 8);
    for (double& v : value) v = 1000 + noise(random);
    const double sigma = 1.6;
    for (int i = 0; i < kFieldStars; ++i) {
        const NightStar s = StarIn(field[i], i, k, turned);
        for (int y = static_cast<int>(s.y) - 8; y <= static_cast<int>(s.y) + 8; ++y)
            for (int x = static_cast<int>(s.x) - 8; x <= static_cast<int>(s.x) + 8; ++x) {
                if (x < 0 || x >= kWidth || y < 1 || y > kHeight) continue;
                const double d2 = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);
                value[static_cast<std::size_t>(kHeight - y) * kWidth + x] +=
                    s.flux / (2 * M_PI * sigma * sigma) * std::exp(-d2 / (2 * sigma * sigma));
            }
    }
    fits.pixels.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) fits.pixels[i] = std::min(std::round(value[i]), 65000.0);
    fits.cards = {testing_support::fitsValueCard(
        "DATE-OBS", testing_support::fitsString(platform::format("2024-03-05T21:%02d:10", k)))};
    return testing_support::fitsBytes(fits);
}

class MeasureAllStars : public testing_support::StartedBrelmo {
protected:
    void SetUp() override {
        StartedBrelmo::SetUp();
        view().m_nWantedStars = kFieldStars;
        view().m_nApertureRadius = 5;
        view().m_nEnvironmentRadius = 10;
    }
    // Pictures 0 .. count-1 of the night in `folderName`, a minute apart; from `turnedFrom` on turned.
    std::vector<std::string> WriteNight(const std::string& folderName, int count, int turnedFrom = 1000) {
        const std::string night = folder.path() + folderName + "/";
        std::filesystem::create_directories(night);
        const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::hours(3);
        std::vector<std::string> paths;
        for (int k = 0; k < count; ++k) {
            paths.push_back(night + platform::format("n_%03d.fit", k));
            platform::writeWholeFile(paths.back(), NightPicture(k, k >= turnedFrom));
            std::filesystem::last_write_time(paths.back(), start + std::chrono::minutes(k));
        }
        return paths;
    }
    void Open(const std::string& path) {
        host.answerFileDialog({path});
        ASSERT_TRUE(app.routeCommand(kFileOpenFit));
    }
    // Runs the measurement: the answer to "Start Serie?" (0: not asked), the search string "n_", then the
    // messages given.
    void Measure(int startAnswer, const std::vector<std::pair<std::string, std::string>>& later = {}) {
        if (startAnswer != 0) host.answerMessage("aktuelles Bild ist nicht Masterbild", "Start Serie?", startAnswer);
        host.answerDialog(kAllStarsDialog, {DialogStep::setText(kSearchField, "n_"), DialogStep::ok()});
        for (const auto& [text, caption] : later) host.answerMessage(text, caption, platform::IDOK);
        ASSERT_TRUE(app.routeCommand(kMeasureAllPictures));
    }
    // Column `column` holds the fluxes of picture k: each master star's entry is the flux of the field star
    // at its place (after a Peer Flip the master list is turned); nearly all of them are found.
    void ExpectColumn(int column, int k, bool masterTurned = false) {
        static const std::vector<NightStar> field = NightField();
        const CBrelmoView& v = view();
        int checked = 0;
        for (int r = 0; r < v.m_nMasterStars; ++r) {
            const double mx = masterTurned ? kWidth - v.m_anMasterX[r] : v.m_anMasterX[r];
            const double my = masterTurned ? kHeight - v.m_anMasterY[r] : v.m_anMasterY[r];
            int nearest = 0;
            double best = 1e9;
            for (int i = 0; i < kFieldStars; ++i) {
                const double d = std::hypot(mx - field[i].x, my - field[i].y);
                if (d < best) best = d, nearest = i;
            }
            // A noise peak the search took in place of a faint star, or a faint star it missed here: no row to
            // compare. Every star that is compared must show the flux of its own row.
            if (best >= 3 || v.m_anFluxMatrix[r][column] == 0) continue;
            // A grey FITS picture gives planes 1 and 2 a third of plane 0 each, and the search measures plane 2.
            // The master's own measurement of a star is near its flux; each further column holds the same star's
            // flux relative to it.
            const double master = v.m_anFluxMatrix[r][0];
            const double flux = StarIn(field[nearest], nearest, k, false).flux;
            const double masterFlux = StarIn(field[nearest], nearest, 0, false).flux;
            EXPECT_NEAR(master, masterFlux / 3, 0.15 * masterFlux / 3) << "master star " << r;
            EXPECT_NEAR(v.m_anFluxMatrix[r][column] / master, flux / masterFlux, 0.03)
                << "master star " << r << ", column " << column;
            ++checked;
        }
        EXPECT_GE(checked, kFieldStars - 25);
    }
    // The evaluation covered the pictures `pictures` (column c holds picture pictures[c]): nearly every master
    // star is valid, and each valid star's SA is the scatter of its true flux relative to the mean of the
    // other valid stars' true fluxes.
    void ExpectScatterOf(const std::vector<int>& pictures) {
        static const std::vector<NightStar> field = NightField();
        const CBrelmoView& v = view();
        ASSERT_EQ(v.m_nEvaluatedPicture, static_cast<int>(pictures.size()) - 1);
        std::vector<int> own(v.m_nEvaluatedStars, -1); // the field star of each valid master star
        int valid = 0;
        for (int r = 0; r < v.m_nEvaluatedStars; ++r) {
            if (v.m_anStarValid[r] != 1) continue;
            ++valid;
            double best = 3;
            for (int i = 0; i < kFieldStars; ++i) {
                const double d = std::hypot(v.m_anMasterX[r] - field[i].x, v.m_anMasterY[r] - field[i].y);
                if (d < best) best = d, own[r] = i;
            }
        }
        EXPECT_GE(valid, kFieldStars - 25);
        for (int r = 0; r < v.m_nEvaluatedStars; ++r) {
            if (own[r] < 0) continue;
            std::vector<double> rel;
            for (const int k : pictures) {
                double others = 0;
                int count = 0;
                for (int o = 0; o < v.m_nEvaluatedStars; ++o)
                    if (o != r && own[o] >= 0) others += StarIn(field[own[o]], own[o], k, false).flux, ++count;
                rel.push_back(StarIn(field[own[r]], own[r], k, false).flux / (others / count));
            }
            double mean = 0, square = 0;
            for (const double x : rel) mean += x / rel.size();
            for (const double x : rel) square += (x - mean) * (x - mean) / rel.size();
            EXPECT_NEAR(v.m_afStarSA[r], std::sqrt(square) / mean, 0.01) << "master star " << r;
        }
    }
};

} // namespace

TEST_F(MeasureAllStars, ATurnedPictureStopsTheRunAndAfterPeerFlipItGoesOnFromThere) {
    const std::vector<std::string> night = WriteNight("night", 8, 4);
    Open(night[0]);
    Measure(platform::IDYES, {{"Wahrscheinlich Peer Flip", "Abbruch der Serie"}});
    host.verifyDone();
    CBrelmoView& v = view();
    ASSERT_EQ(v.m_nPicture, 3);
    EXPECT_EQ(std::string(v.m_szFileName), night[4]);
    EXPECT_EQ(std::string(v.m_szMasterFileName), night[0]);
    EXPECT_EQ(v.m_nEvaluatedPicture, 3);
    EXPECT_EQ(v.m_nEvaluatedStars, v.m_nMasterStars);
    for (int k = 0; k <= 3; ++k) ExpectColumn(k, k);
    EXPECT_EQ(v.m_aPictures[2].ShiftX, 4);
    EXPECT_EQ(v.m_aPictures[2].ShiftY, -2);

    host.answerMessage("180 Grd", "Peer Flip", platform::IDOK);
    app.routeCommand(kPeerFlipAll);
    Measure(platform::IDNO);
    host.verifyDone();
    ASSERT_EQ(v.m_nPicture, 7);
    for (int k = 0; k <= 7; ++k) ExpectColumn(k, k, true);
    EXPECT_EQ(v.m_nEvaluatedPicture, 7);
    EXPECT_EQ(std::string(v.m_szFileName), night[7]);

    // The scatter graph hands back star 3: the master picture is shown as it was taken, the mark on the star
    // (the master list is turned for the pictures after the flip).
    host.answerDialog(
        149, {DialogStep::run([](platform::Dialog& d) { static_cast<Profil&>(d).m_nResult = 3; }), DialogStep::ok()});
    ASSERT_TRUE(app.routeCommand(kShowScatterSA));
    ASSERT_EQ(std::string(v.m_szFileName), night[0]);
    const int listedX = v.m_anMasterX[3], listedY = v.m_anMasterY[3];
    const int starX = kWidth - listedX, starY = kHeight - listedY;
    int nearest = 1000;
    for (int j = 0; j < v.m_nStars; ++j)
        nearest = std::min(nearest, std::abs(v.m_anStarX[j] - starX) + std::abs(v.m_anStarY[j] - starY));
    ASSERT_LE(nearest, 2) << "a star of the master picture lies there";
    EXPECT_EQ(v.m_acOverlay[starY + 10][starX + 10], 253);
    EXPECT_EQ(v.m_acOverlay[listedY + 10][listedX + 10], 0);

    // A new master picture: nothing is evaluated any more, the scatter shows nothing and says so.
    app.routeCommand(kSetMasterPicture);
    EXPECT_EQ(v.m_nPicture, 0);
    EXPECT_EQ(v.m_nEvaluatedStars, 0);
    EXPECT_EQ(v.m_nAllStarsPicture, 0);
    host.answerMessage("Noch keine Sterne ausgewertet", "Keine Auswertung:", platform::IDOK);
    app.routeCommand(kShowScatterSA);
    host.verifyDone();
}

TEST_F(MeasureAllStars, AWeekendFolderRunsAndCancelChangesNothing) {
    const std::vector<std::string> night = WriteNight("weekend", 3);
    Open(night[0]);
    CBrelmoView& v = view();
    const int stars = v.m_nStars;

    // Cancel in the question, then in the list dialog: nothing changed, no list written.
    host.answerMessage("aktuelles Bild ist nicht Masterbild", "Start Serie?", platform::IDCANCEL);
    app.routeCommand(kMeasureAllPictures);
    host.answerMessage("aktuelles Bild ist nicht Masterbild", "Start Serie?", platform::IDYES);
    host.answerDialog(kAllStarsDialog, {DialogStep::cancel()});
    app.routeCommand(kMeasureAllPictures);
    host.verifyDone();
    EXPECT_EQ(v.m_nPicture, -1);
    EXPECT_EQ(v.m_nMasterStars, 0);
    EXPECT_EQ(v.m_bListMode, 0);
    EXPECT_EQ(v.m_nStars, stars);
    EXPECT_FALSE(platform::fileExists(platform::folderOf(night[0]) + "ListFile.txt"));
    EXPECT_TRUE(host.beeps().empty());

    Measure(platform::IDYES);
    host.verifyDone();
    EXPECT_EQ(v.m_nPicture, 2);
    EXPECT_EQ(v.m_bListMode, 1);
    for (int k = 0; k <= 2; ++k) ExpectColumn(k, k);

    // A picture whose own name begins with "ende" is refused.
    const std::string ende = platform::folderOf(night[0]) + "ende_001.fit";
    std::filesystem::copy_file(night[0], ende);
    Open(ende);
    host.answerMessage("aktuelles Bild ist nicht Masterbild", "Start Serie?", platform::IDNO);
    host.answerMessage(ende, "Vorher: erste Datei der neuen Serie öffnen", platform::IDOK);
    app.routeCommand(kMeasureAllPictures);
    host.verifyDone();
}

TEST_F(MeasureAllStars, ARunFromPicture998StopsAfter999) {
    const std::vector<std::string> night = WriteNight("night", 4);
    Open(night[0]);
    ASSERT_EQ(view().SetMasterPicture(), 0);
    view().m_nPicture = 998;
    Measure(platform::IDNO, {{"Anzahl Bilder > 999", "Abbruch der Serie"},
                             {"Anzahl Bilder > 199", "Warnung"},
                             {"Zu wenige Vergleichssterne", "Warnung"}});
    host.verifyDone();
    EXPECT_EQ(view().m_nPicture, 999);
    EXPECT_EQ(std::string(view().m_szFileName), night[1]);
    ExpectColumn(999, 1);
}

TEST_F(MeasureAllStars, AClosedWindowStopsTheRunAfterItsPicture) {
    const std::vector<std::string> night = WriteNight("night", 6);
    Open(night[0]);
    host.atPump(2, [this] { app.closeFrame(*app.activeFrame()); });
    Measure(platform::IDYES);
    host.verifyDone();
    EXPECT_EQ(view().m_nPicture, 2);
    EXPECT_EQ(view().m_nEvaluatedPicture, 2);
    EXPECT_EQ(app.frames().size(), 1u);
}

// A light-curve capture that writes its star list files in the middle of an all-stars series leaves the
// series' master list alone: the next picture is matched against the master and fills its column with the
// master's stars.
TEST_F(MeasureAllStars, ACaptureWritingItsStarListKeepsTheMasterList) {
    std::vector<std::string> night = WriteNight("night", 5);
    Open(night[0]);
    Measure(platform::IDYES);
    host.verifyDone();
    CBrelmoView& v = view();
    ASSERT_EQ(v.m_nPicture, 4);
    const std::vector<int> masterX(v.m_anMasterX, v.m_anMasterX + v.m_nMasterStars);
    const std::vector<int> masterY(v.m_anMasterY, v.m_anMasterY + v.m_nMasterStars);

    // Three stars of the picture in the window (n_004) as the series' stars.
    static const std::vector<NightStar> field = NightField();
    std::string settings = "SETTINGS6 for Astroart4 plug-in USEPOS\r\nR= 5 \r\nU= 10 \r\n";
    for (int i = 0; i < 3; ++i) {
        const NightStar s = StarIn(field[i], i, 4, false);
        settings += platform::format("Star  %d  %4.0f %4.0f  S%d  10.000  10.000 10.000\r\n", i, s.x, s.y, i);
    }
    platform::writeWholeFile(platform::folderOf(night[0]) + "settings_n.txt", settings);
    host.answerDialog(151, {DialogStep::click(1192), DialogStep::ok()});
    host.answerDialog(153, {DialogStep::click(1124)});
    host.answerMessage("Anzahl Bilder = 1", "Serie Beendet", platform::IDOK);
    ASSERT_TRUE(app.routeCommand(kCaptureLightCurve));
    host.verifyDone();
    EXPECT_EQ(std::vector<int>(v.m_anMasterX, v.m_anMasterX + v.m_nMasterStars), masterX);
    EXPECT_EQ(std::vector<int>(v.m_anMasterY, v.m_anMasterY + v.m_nMasterStars), masterY);

    night = WriteNight("night", 6);
    Open(night[5]);
    ASSERT_EQ(v.m_nPicture, 5);
    EXPECT_EQ(v.m_aPictures[5].ShiftX, 10);
    ExpectColumn(5, 5);
}

// A star shown from the scatter graph puts the master picture into the window. PicMATCH of the master against
// itself is refused and leaves the last column as measured; a continued measurement then measures only the
// pictures that have no column yet.
TEST_F(MeasureAllStars, AContinuedRunAfterTheScatterShowedAStarMeasuresOnlyNewPictures) {
    std::vector<std::string> night = WriteNight("night", 5);
    Open(night[0]);
    Measure(platform::IDYES);
    host.answerDialog(
        149, {DialogStep::run([](platform::Dialog& d) { static_cast<Profil&>(d).m_nResult = 3; }), DialogStep::ok()});
    ASSERT_TRUE(app.routeCommand(kShowScatterSA));
    host.verifyDone();
    CBrelmoView& v = view();
    ASSERT_EQ(std::string(v.m_szFileName), night[0]);
    ASSERT_EQ(v.m_nPicture, 4);
    host.answerMessage("Masterbild nicht definiert oder ein n\xC3\xA4"
                       "chstes Bild noch nicht analysiert");
    ASSERT_TRUE(app.routeCommand(kPicMatch));
    host.verifyDone();
    EXPECT_EQ(v.m_aPictures[4].ShiftX, 8);
    ExpectColumn(4, 4);

    night = WriteNight("night", 7);
    Measure(platform::IDNO);
    host.verifyDone();
    EXPECT_EQ(v.m_nPicture, 6);
    EXPECT_EQ(v.m_aPictures[5].ShiftX, 10);
    EXPECT_EQ(v.m_aPictures[6].ShiftX, 12);
    ExpectColumn(5, 5);
    ExpectColumn(6, 6);
}

// "Close File" and "Close Serie" close the series with its master picture: its scatter graphs and light curves
// are no longer shown, and each command says what to run first.
TEST_F(MeasureAllStars, AClosedSeriesShowsNoScatterAndNoLightCurves) {
    const std::vector<std::string> night = WriteNight("closed", 3);
    for (const int close : {static_cast<int>(kCloseFile), static_cast<int>(platform::ID_FILE_CLOSE)}) {
        SCOPED_TRACE(close);
        Open(night[0]);
        Measure(platform::IDYES);
        host.verifyDone();
        ASSERT_GT(view().m_nEvaluatedStars, 0);
        ASSERT_TRUE(app.routeCommand(close));
        for (const int show : {kShowScatterSA, kShowScatterDSA, kShowLightCurves}) {
            host.answerMessage("Noch keine Sterne ausgewertet", "Keine Auswertung:", platform::IDOK);
            ASSERT_TRUE(app.routeCommand(show));
        }
        host.verifyDone();
        EXPECT_EQ(view().m_nPicture, -1);
    }
}

namespace {

// The master picture, then two pictures opened (each searched and matched against it): the evaluation covers
// the three pictures matched so far, as the list of their fluxes does.
TEST_F(MeasureAllStars, PicturesMatchedByHandAreEvaluated) {
    const std::vector<std::string> paths = WriteNight("hand", 3);
    Open(paths[0]);
    ASSERT_TRUE(app.routeCommand(kSetMasterPicture));
    Open(paths[1]);
    Open(paths[2]);
    CBrelmoView& v = view();
    ASSERT_EQ(v.m_nPicture, 2);
    v.m_strDefaultPath = paths[0];
    ASSERT_TRUE(app.routeCommand(kEvaluateSeries));
    EXPECT_EQ(v.m_nEvaluatedPicture, 2);
    int scattered = 0;
    for (int r = 0; r < v.m_nEvaluatedStars; ++r) scattered += v.m_anStarValid[r] == 1 && v.m_afStarSA[r] > 0.001f;
    EXPECT_GT(scattered, v.m_nEvaluatedStars / 2);
}

} // namespace

// A turned picture answered No to "PeerFlip?" takes no column: the next picture opened takes it, and the
// evaluation covers the matched pictures only. The measurement of all pictures, which begins at that picture,
// stops there again.
TEST_F(MeasureAllStars, APictureThatDidNotMatchTakesNoColumn) {
    struct Row {
        const char* name;
        bool measured; // the measurement of all pictures follows, else n_002 and n_003 are opened
        std::vector<int> pictures;
    };
    const Row rows[] = {{"opened", false, {0, 2, 3}}, {"measured", true, {0}}};
    CBrelmoView& v = view();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> night = WriteNight(row.name, 4);
        platform::writeWholeFile(night[1], NightPicture(1, true));
        ASSERT_TRUE(app.routeCommand(kCloseFile));
        Open(night[0]);
        ASSERT_TRUE(app.routeCommand(kSetMasterPicture));
        host.answerMessage("no MATCH", "PeerFlip?", platform::IDNO);
        Open(night[1]);
        EXPECT_EQ(v.m_nPicture, 0);
        if (row.measured) {
            Measure(0, {{"Wahrscheinlich Peer Flip", "Abbruch der Serie"}});
        } else {
            Open(night[2]);
            Open(night[3]);
            v.m_strDefaultPath = night[0];
            ASSERT_TRUE(app.routeCommand(kEvaluateSeries));
        }
        host.verifyDone();
        ASSERT_EQ(v.m_nPicture, static_cast<int>(row.pictures.size()) - 1);
        for (std::size_t c = 1; c < row.pictures.size(); ++c) ExpectColumn(static_cast<int>(c), row.pictures[c]);
        ExpectScatterOf(row.pictures);
    }
}

// A picture opened again is shown and fills no second column.
TEST_F(MeasureAllStars, APictureOpenedTwiceFillsOneColumn) {
    const std::vector<std::string> night = WriteNight("twice", 4);
    Open(night[0]);
    ASSERT_TRUE(app.routeCommand(kSetMasterPicture));
    for (const int k : {1, 2, 2, 1, 3}) Open(night[k]);
    host.verifyDone();
    CBrelmoView& v = view();
    EXPECT_EQ(std::string(v.m_szFileName), night[3]);
    ASSERT_EQ(v.m_nPicture, 3);
    for (int k = 1; k <= 3; ++k) ExpectColumn(k, k);
    v.m_strDefaultPath = night[0];
    ASSERT_TRUE(app.routeCommand(kEvaluateSeries));
    ExpectScatterOf({0, 1, 2, 3});
}

// PicMATCH matches only the picture of the last column: another picture shown (opened again, or by the list
// open) is refused and every column stays; the last picture shown again is matched into its own column. A
// picture that no longer matches (after a Peer Flip it did not need) leaves the series.
TEST_F(MeasureAllStars, PicMatchWritesOnlyTheColumnOfThePictureShown) {
    const std::vector<std::string> night = WriteNight("shown", 4);
    Open(night[0]);
    ASSERT_TRUE(app.routeCommand(kSetMasterPicture));
    Open(night[1]);
    Open(night[2]);
    CBrelmoView& v = view();
    ASSERT_EQ(v.m_nPicture, 2);
    struct Row {
        const char* name;
        int command;
        int picture;
        bool refused;
    };
    const Row rows[] = {{"list open of another picture", kFileOpenFitList, 3, true},
                        {"an earlier picture opened again", kFileOpenFit, 1, true},
                        {"the last picture opened again", kFileOpenFit, 2, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host.answerFileDialog({night[row.picture]});
        ASSERT_TRUE(app.routeCommand(row.command));
        ASSERT_EQ(std::string(v.m_szFileName), night[row.picture]);
        ASSERT_TRUE(app.routeCommand(kStarsSearch));
        if (row.refused)
            host.answerMessage("Masterbild nicht definiert oder ein n\xC3\xA4"
                               "chstes Bild noch nicht analysiert");
        ASSERT_TRUE(app.routeCommand(kPicMatch));
        host.verifyDone();
        EXPECT_EQ(v.m_nPicture, 2);
        EXPECT_EQ(v.m_aPictures[2].ShiftX, 4);
        ExpectColumn(1, 1);
        ExpectColumn(2, 2);
    }

    host.answerMessage("180 Grd", "Peer Flip", platform::IDOK);
    ASSERT_TRUE(app.routeCommand(kPeerFlip));
    host.answerMessage("no MATCH", "PicMATCH", platform::IDOK);
    ASSERT_TRUE(app.routeCommand(kPicMatch));
    host.verifyDone();
    EXPECT_EQ(v.m_nPicture, 1);
    host.answerMessage("180 Grd", "Peer Flip", platform::IDOK);
    ASSERT_TRUE(app.routeCommand(kPeerFlip));
    v.m_strDefaultPath = night[0];
    ASSERT_TRUE(app.routeCommand(kEvaluateSeries));
    ExpectScatterOf({0, 1});
}
