// The picture data file through the picture window: saved after a search, restored by searching again, and
// refused as a whole when it is missing, damaged or found with another star count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/measure/plane.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/star_picture.h"

using namespace brelmo;
using platform::DialogStep;
using testing_support::StarPicture;

namespace {

class DataWindow : public testing_support::StartedBrelmo {
protected:
    void SetUp() override {
        StartedBrelmo::SetUp();
        StarPicture pic(400, 301);
        pic.sky(1000).noise(5, 3);
        for (int i = 0; i < 12; ++i) pic.star(60 + 55 * (i % 6), 90 + 100 * (i / 6), 30000 + 4000 * i, 1.4);
        pic.render();
        loadPicture(pic);
        CBrelmoView& v = view();
        v.m_rcArea[0] = 10;
        v.m_rcArea[1] = 390;
        v.m_rcArea[2] = 290;
        v.m_rcArea[3] = 10;
        v.m_nAreaMode = 1;
        v.m_nWantedStars = 10;
        v.m_nDeltaHell = 100;
        v.m_fMinStarDistance = 10;
        v.m_nApertureRadius = 5;
        v.m_nEnvironmentRadius = 12;
        v.ResetStarTables();
        std::strcpy(v.m_szFileName, (folder.path() + "m13.v.fit").c_str());
        dataFile = folder.path() + "m13.v.dat";
    }
    void command(int id) { ASSERT_TRUE(app.routeCommand(id)) << id; }
    void searched() {
        command(kStarsSearch);
        ASSERT_EQ(view().m_nStars, 10);
    }
    std::string dataFile;
};

} // namespace

TEST_F(DataWindow, SavedStarsComeBackBySearchingAgain) {
    host.answerMessage("es sind noch keine Sterne gesucht");
    command(kSavePictureData);
    EXPECT_FALSE(platform::fileExists(dataFile));

    searched();
    CBrelmoView& v = view();
    v.m_abStarFlags[0] |= kFlagCalibration | kFlagCatalogue;
    v.m_afStarCatMag[0] = 8.5f;
    v.m_abStarFlags[2] |= kFlagPositionRef;
    v.m_abStarFlags[5] |= kFlagPositionRef;
    v.m_aarcStarRa2[5].m_dAngle = 6.2;
    v.m_aarcStarDec2[5].m_dAngle = -1.2;
    host.answerMessage(dataFile, "Speichern in", platform::IDOK);
    command(kSavePictureData);
    host.verifyDone();
    const std::string saved = platform::readWholeFile(dataFile).value_or("");
    EXPECT_NE(saved.find("10 Sterne     Daten zur Datei "), std::string::npos);
    EXPECT_NE(saved.find("\r\n\r0 "), std::string::npos) << "star 0 is written";

    v.ResetStarTables();
    v.m_nStars = 0;
    v.m_nDeltaHell = 400;
    host.answerMessage(dataFile);
    host.answerMessage("Jetzt werden mit gelesenen Parametern Maxima suchen");
    command(kOpenPictureData);
    host.verifyDone();
    ASSERT_EQ(v.m_nStars, 10);
    EXPECT_EQ(v.m_nDeltaHell, 100);
    EXPECT_EQ(v.m_abStarFlags[0] & (kFlagCalibration | kFlagCatalogue), kFlagCalibration | kFlagCatalogue);
    EXPECT_FLOAT_EQ(v.m_afStarCatMag[0], 8.5f);
    EXPECT_NEAR(v.m_aarcStarDec2[5].m_dAngle, -1.2, 1e-6);
    EXPECT_EQ(v.m_nP1Star, 2);
    EXPECT_EQ(v.m_nP2Star, 5);
}

// A compact and a wide star of nearly the same brightness change places in the search's order when the
// aperture radius changes between saving and opening: each star still gets the data saved at its place.
TEST_F(DataWindow, SavedDataGoToTheStarAtTheirPlaceWhenTheOrderChanged) {
    StarPicture pic(400, 301);
    pic.sky(1000).noise(5, 3);
    for (int i = 0; i < 8; ++i) pic.star(60 + 55 * (i % 6), 90 + 100 * (i / 6), 30000 + 4000 * i, 1.4);
    pic.star(200, 190, 62000, 1.2).star(300, 190, 64000, 3.0);
    pic.render();
    loadPicture(pic);
    CBrelmoView& v = view();
    std::strcpy(v.m_szFileName, (folder.path() + "m13.v.fit").c_str());
    v.m_nApertureRadius = 7;
    v.m_nEnvironmentRadius = 14;
    v.ResetStarTables();
    searched();
    std::vector<std::pair<int, int>> places;
    for (int i = 0; i < 10; ++i) {
        places.emplace_back(v.m_anStarX[i], v.m_anStarY[i]);
        v.m_afStarCatMag[i] = 10.0f + 0.1f * static_cast<float>(i);
    }
    host.answerMessage(dataFile, "Speichern in", platform::IDOK);
    command(kSavePictureData);

    v.m_nApertureRadius = 3;
    v.m_nEnvironmentRadius = 9;
    host.answerMessage(dataFile);
    host.answerMessage("Jetzt werden mit gelesenen Parametern Maxima suchen");
    command(kOpenPictureData);
    host.verifyDone();
    ASSERT_EQ(v.m_nStars, 10);
    int moved = 0;
    for (int j = 0; j < 10; ++j) {
        const auto at = std::find_if(places.begin(), places.end(), [&](const std::pair<int, int>& p) {
            return std::abs(p.first - v.m_anStarX[j]) <= 2 && std::abs(p.second - v.m_anStarY[j]) <= 2;
        });
        ASSERT_NE(at, places.end()) << j;
        const int saved = static_cast<int>(at - places.begin());
        moved += saved != j;
        EXPECT_FLOAT_EQ(v.m_afStarCatMag[j], 10.0f + 0.1f * static_cast<float>(saved)) << j;
    }
    EXPECT_GT(moved, 0) << "the pair keeps its order: the picture does not show the case";
}

// Narrow stars placed a few pixels off their centre by the search with a large aperture radius: opened again with
// another radius, each star still gets the data saved for it, for every pair of radii.
TEST_F(DataWindow, SavedDataComeBackAfterTheRadiusChanged) {
    const struct { int savedRadius, openedRadius; } cases[] = {{12, 7}, {12, 10}, {10, 5}, {5, 8}, {8, 5}};
    CBrelmoView& v = view();
    // The synthetic star nearest to a found place.
    const auto trueStar = [this](int x, int y) {
        int best = -1;
        double bestDistance = 0;
        for (int k = 0; k < 12; ++k) {
            const double dx = x - (60 + 55 * (k % 6)), dy = y - (90 + 100 * (k / 6));
            if (best < 0 || dx * dx + dy * dy < bestDistance) best = k, bestDistance = dx * dx + dy * dy;
        }
        return best;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.savedRadius << " -> " << c.openedRadius);
        v.m_nApertureRadius = c.savedRadius;
        v.m_nEnvironmentRadius = 2 * c.savedRadius;
        v.ResetStarTables();
        searched();
        float savedMag[12] = {};
        for (int i = 0; i < 10; ++i) {
            v.m_afStarCatMag[i] = 10.0f + 0.1f * static_cast<float>(i);
            savedMag[trueStar(v.m_anStarX[i], v.m_anStarY[i])] = v.m_afStarCatMag[i];
        }
        host.answerMessage(dataFile, "Speichern in", platform::IDOK);
        command(kSavePictureData);

        v.m_nApertureRadius = c.openedRadius;
        v.m_nEnvironmentRadius = 2 * c.openedRadius;
        host.answerMessage(dataFile);
        host.answerMessage("Jetzt werden mit gelesenen Parametern Maxima suchen");
        command(kOpenPictureData);
        host.verifyDone();
        ASSERT_EQ(v.m_nStars, 10);
        for (int j = 0; j < 10; ++j)
            EXPECT_FLOAT_EQ(v.m_afStarCatMag[j], savedMag[trueStar(v.m_anStarX[j], v.m_anStarY[j])]) << j;
    }
}

// A saved star found again a few pixels off keeps its data; one whose place now shows no star gives its data to no
// other star, even in a field so sparse that no other star lies near: a calibration magnitude on the wrong star
// would be a wrong result.
TEST_F(DataWindow, SavedDataGoOnlyToAStarNearTheirPlace) {
    const struct {
        int offset;
        bool placed;
    } cases[] = {{3, true}, {15, false}};
    CBrelmoView& v = view();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        v.ResetStarTables();
        searched();
        for (int i = 0; i < 10; ++i) v.m_afStarCatMag[i] = 10.0f + 0.1f * static_cast<float>(i);
        host.answerMessage(dataFile, "Speichern in", platform::IDOK);
        command(kSavePictureData);
        // The saved line of star 4 moved sideways, as if that star had stood elsewhere.
        std::string text = platform::readWholeFile(dataFile).value_or("");
        std::string edited;
        std::size_t start = 0;
        for (int line = 0; start < text.size(); ++line) {
            std::size_t end = text.find('\n', start);
            end = end == std::string::npos ? text.size() : end + 1;
            std::string row = text.substr(start, end - start);
            start = end;
            int p = -1, x = 0, y = 0;
            char rest[200] = {};
            if (line >= 3 && std::sscanf(row.c_str(), " %d %d %d %199[^\r\n]", &p, &x, &y, rest) == 4 && p == 4)
                row = std::to_string(p) + " " + std::to_string(x + c.offset) + " " + std::to_string(y) + " " + rest +
                      "\r\n";
            edited += row;
        }
        ASSERT_NE(edited, text);
        folder.write("m13.v.dat", edited);

        v.ResetStarTables();
        const float noMagnitude = v.m_afStarCatMag[4];
        host.answerMessage(dataFile);
        host.answerMessage("Jetzt werden mit gelesenen Parametern Maxima suchen");
        if (!c.placed)
            host.answerMessage("1 Sterne der Datei stehen an keinem gefundenen Stern", "Warnung", platform::IDOK);
        command(kOpenPictureData);
        host.verifyDone();
        ASSERT_EQ(v.m_nStars, 10);
        EXPECT_FLOAT_EQ(v.m_afStarCatMag[4], c.placed ? 10.4f : noMagnitude);
        EXPECT_FLOAT_EQ(v.m_afStarCatMag[5], 10.5f);
    }
}

TEST_F(DataWindow, MissingDamagedOrOtherCountChangesNoStars) {
    searched();
    CBrelmoView& v = view();
    v.m_afStarCatMag[3] = 7.0f;
    host.answerMessage(dataFile);
    host.answerMessage("Kann *.dat Datei nicht");
    command(kOpenPictureData);
    folder.write("m13.v.dat", "title\r\n50 5.5 0 0 100 100 0 0 0 0\r\n10 Sterne\r\n0 1 1 9 0 0 999\r\n");
    host.answerMessage(dataFile);
    host.answerMessage("Zeile 4 ist fehlerhaft", "ABBRUCH:", platform::IDOK);
    command(kOpenPictureData);
    host.verifyDone();
    EXPECT_EQ(v.m_nStars, 10);
    EXPECT_FLOAT_EQ(v.m_afStarCatMag[3], 7.0f);

    // Saved with one star more than the search now finds.
    folder.write("m13.v.dat", "title\r\n100 10 1 10 390 290 10 0 0 0\r\n11 Sterne\r\n");
    host.answerMessage(dataFile);
    host.answerMessage("Jetzt werden");
    host.answerMessage("Sternzahlen stimmem nicht");
    host.answerMessage("alt in Datei: 11  neu: 10");
    command(kOpenPictureData);
    host.verifyDone();
}

// Opened with settings that now find another star count, the file is refused before anything changes: the
// stars keep what the user gave them and the window keeps its own search and processing settings.
TEST_F(DataWindow, AFileRefusedForItsStarCountLeavesTheWindowAsItWas) {
    searched();
    CBrelmoView& v = view();
    host.answerMessage(dataFile, "Speichern in", platform::IDOK);
    command(kSavePictureData);
    command(kFewerStars); // seven wanted
    ASSERT_EQ(v.m_nStars, 7);
    v.m_afStarCatMag[3] = 12.5f;
    v.m_abStarFlags[3] |= kFlagCatalogue | kFlagPositionRef;
    v.m_aarcStarRa2[3].m_dAngle = 1.25;
    v.m_nP1Star = 3;
    v.m_nSmoothings = 2;
    v.m_nDeltaHell = 150;
    v.m_rcArea[1] = 380;
    const std::pair<int, int> star3{v.m_anStarX[3], v.m_anStarY[3]};
    const float distance = v.m_fMinStarDistance;

    host.answerMessage(dataFile);
    host.answerMessage("Jetzt werden");
    host.answerMessage("Abbruch!!!");
    host.answerMessage("alt in Datei: 10  neu: 7");
    command(kOpenPictureData);
    host.verifyDone();
    EXPECT_EQ(v.m_nStars, 7);
    EXPECT_EQ((std::pair<int, int>{v.m_anStarX[3], v.m_anStarY[3]}), star3);
    EXPECT_FLOAT_EQ(v.m_afStarCatMag[3], 12.5f);
    EXPECT_EQ(v.m_abStarFlags[3], kFlagCatalogue | kFlagPositionRef);
    EXPECT_DOUBLE_EQ(v.m_aarcStarRa2[3].m_dAngle, 1.25);
    EXPECT_EQ(v.m_nP1Star, 3);
    EXPECT_EQ(v.m_nSmoothings, 2);
    EXPECT_EQ(v.m_nDeltaHell, 150);
    EXPECT_EQ(v.m_rcArea[1], 380);
    EXPECT_EQ(v.m_fMinStarDistance, distance);
}

// A file saved with the active area set by key A and two corners reads back with that area. An area clicked
// only half when the file was saved is no area: it comes back as none, so the next click is no corner.
TEST_F(DataWindow, TheAreaModeOfTheSavedFileReadsBack) {
    CBrelmoView& v = view();
    v.m_nAreaMode = 0;
    v.m_fZoom = 16;
    v.UpdateScrollSizes();
    const auto click = [&](int x, int y) {
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.onLButtonDown(platform::MK_LBUTTON,
                        canvas.toDevice(platform::Point{static_cast<int>(100 + (x + 0.5f) * v.m_fZoom),
                                                        static_cast<int>(-(100 + (y + 0.5f) * v.m_fZoom))}));
    };
    v.onKeyDown('A', 1, 0);
    click(8, 9);
    click(392, 291);
    ASSERT_EQ(v.m_nAreaMode, 3);
    searched();
    v.m_afStarCatMag[3] = 12.5f;
    host.answerMessage(dataFile, "Speichern in", platform::IDOK);
    command(kSavePictureData);
    const std::string saved = platform::readWholeFile(dataFile).value_or("");
    for (const int mode : {3, 2, 1, 0}) {
        SCOPED_TRACE(mode);
        std::string text = saved;
        const std::size_t at = text.find(" 3 8 392 291 9 ");
        ASSERT_NE(at, std::string::npos) << text.substr(0, 120);
        text[at + 1] = static_cast<char>('0' + mode);
        folder.write("m13.v.dat", text);
        v.ResetStarTables();
        v.m_nAreaMode = 1;
        host.answerMessage(dataFile);
        host.answerMessage("Jetzt werden mit gelesenen Parametern Maxima suchen");
        command(kOpenPictureData);
        host.verifyDone();
        ASSERT_EQ(v.m_nStars, 10);
        EXPECT_FLOAT_EQ(v.m_afStarCatMag[3], 12.5f);
        EXPECT_EQ(v.m_nAreaMode, mode == 3 ? 3 : 0);
        EXPECT_EQ(v.m_rcArea[0], 8);
        EXPECT_EQ(v.m_rcArea[2], 291);
    }
}

TEST_F(DataWindow, TheStarListIsExportedOnlyAfterOkWithItsBoxTicked) {
    searched();
    const std::string listFile = folder.path() + "m13.v.lst";
    host.answerDialog(137, {DialogStep::run([](platform::Dialog& d) {
                                EXPECT_EQ(d.itemText(1024).rfind("Stern Liste 10 Sterne\n\r", 0), 0u);
                                EXPECT_EQ(d.isChecked(1063), 1);
                            }),
                            DialogStep::cancel()});
    command(kListStars);
    host.answerDialog(137, {DialogStep::click(1063), DialogStep::ok()});
    command(kListStars);
    EXPECT_FALSE(platform::fileExists(listFile)) << "neither after Abbrechen nor with the box cleared";

    host.answerDialog(137, {DialogStep::ok()});
    host.answerMessage(listFile, "Export in:", platform::IDOK);
    command(kListStars);
    host.verifyDone();
    const std::string written = platform::readWholeFile(listFile).value_or("");
    EXPECT_EQ(written.rfind("Stern Liste 10 Sterne\r\n\r n\t X\t Y", 0), 0u) << written.substr(0, 80);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 11);
}

// The star lists and the picture data are written beside the picture under its name: without a picture name they
// would be nameless hidden files in the current folder, so they say so and write nothing.
TEST_F(DataWindow, StarListsOfAPictureWithoutANameWriteNoFile) {
    searched();
    view().m_szFileName[0] = '\0';
    const struct {
        int command, dialog;
        const char* file;
    } cases[] = {{kListStars, 137, ".lst"}, {kStarListRing, 133, ".lstr"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        host.answerDialog(c.dialog,
                          {DialogStep::run([](platform::Dialog& d) { d.setChecked(1063, 1); }), DialogStep::ok()});
        host.answerMessage("Dateiname nicht vorhanden oder zu kurz", "Warnung", platform::IDOK);
        command(c.command);
        host.verifyDone();
        EXPECT_FALSE(platform::fileExists(folder.path() + c.file));
    }
    host.answerMessage("Dateiname nicht vorhanden oder zu kurz", "Warnung", platform::IDOK);
    command(kSavePictureData);
    host.verifyDone();
    EXPECT_FALSE(platform::fileExists(folder.path() + ".dat"));
}
