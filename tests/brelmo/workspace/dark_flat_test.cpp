#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "platform/files.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/fits_writer.h"
#include "tests/support/picture_bytes.h"

using namespace brelmo;

namespace {

class DarkFlat : public testing_support::StartedBrelmo {
protected:
    // Puts a grey picture of the given size into the window as a reader leaves it, under the given path.
    void load(const std::string& path, int width, int height, const std::function<int(int, int)>& value) {
        CBrelmoView& v = view();
        std::strcpy(v.m_szFileName, path.c_str());
        v.m_nWidth = v.m_nNaxis1 = width;
        v.m_nHeight = v.m_nNaxis2 = height;
        v.m_bColour = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                v.m_anPix[y][x] = value(x, y);
                v.m_anPixR[y][x] = v.m_anPixG[y][x] = value(x, y) / 3;
            }
    }
    void correct(const std::string& path, int width, int height, const std::function<int(int, int)>& value) {
        load(path, width, height, value);
        view().DarkFlatCorrection();
    }
};

// Net flux of a star: the sum within radius 6 less the mean of the ring 9 .. 12 times the aperture's pixels.
double netFlux(const CBrelmoView& v, int cx, int cy) {
    double sum = 0, ring = 0;
    int inner = 0, outer = 0;
    for (int y = cy - 12; y <= cy + 12; ++y)
        for (int x = cx - 12; x <= cx + 12; ++x) {
            const double r = std::hypot(x - cx, y - cy);
            if (r <= 6)
                sum += v.m_anPix[y][x], ++inner;
            else if (r >= 9 && r <= 12)
                ring += v.m_anPix[y][x], ++outer;
        }
    return sum - inner * ring / outer;
}

} // namespace

TEST_F(DarkFlat, EqualStarsAtCentreAndCornerAfterDarkAndFlat) {
    constexpr int W = 240, H = 180;
    const auto vignetting = [](int x, int y) {
        const double dx = (x - W / 2.0) / (W / 2.0), dy = (y - H / 2.0) / (H / 2.0);
        return 1.0 - 0.3 * (dx * dx + dy * dy);
    };
    // A dark of 100 with hot pixels, one of them inside the corner star. (The correction keeps the dark's
    // minimum as a pedestal, which the flat then bends: a small one keeps that bend below the test's limit.)
    const auto dark = [](int x, int y) {
        if ((x == 25 && y == 22) || (x * 7 + y * 13) % 97 == 0) return 30000;
        return 100 + (x + y) % 5;
    };
    const auto star = [](int x, int y, int cx, int cy) {
        const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return 200000.0 / (2 * M_PI * 2.25) * std::exp(-r2 / (2 * 2.25));
    };
    const auto sky = [&](int x, int y) {
        return (500.0 + star(x, y, W / 2, H / 2) + star(x, y, 24, 22)) * vignetting(x, y);
    };

    host.answerMessage("Als Dark-Field speichern?", platform::IDYES);
    correct("/night/Darks2025/d1.fit", W, H, dark);
    host.answerMessage("/night/flats/f1.fit", "Wird als Flat-Field gespeichert", platform::IDOK);
    correct("/night/flats/f1.fit", W, H, [&](int x, int y) { return static_cast<int>(20000 * vignetting(x, y)); });
    host.answerMessage("/night/flats/f2.fit", "Wird als Flat-Field gespeichert", platform::IDOK);
    correct("/night/flats/f2.fit", W, H, [&](int x, int y) { return static_cast<int>(20000 * vignetting(x, y)); });
    ASSERT_EQ(view().m_nDarks, 1);
    ASSERT_EQ(view().m_nFlats, 2);
    EXPECT_EQ(view().m_nDarkMin, 100);

    // Without the flat, the corner star loses a third of its flux.
    load("/night/v1.fit", W, H, [&](int x, int y) { return static_cast<int>(sky(x, y)); });
    EXPECT_LT(netFlux(view(), 24, 22) / netFlux(view(), W / 2, H / 2), 0.7);
    load("/night/v1.fit", W, H, [&](int x, int y) { return static_cast<int>(sky(x, y)) + dark(x, y); });
    view().DarkFlatCorrection();
    const double centre = netFlux(view(), W / 2, H / 2), corner = netFlux(view(), 24, 22);
    EXPECT_NEAR(corner / centre, 1.0, 0.005);
    EXPECT_NEAR(centre, 200000 * view().m_fFlatMean / 20000, 0.01 * centre);
    host.verifyDone();
}

TEST_F(DarkFlat, FramesAverageRestartAndSwitchOffAsTheirPicturesSay) {
    // The first flat is copied, the second gives the mean of both.
    host.answerMessage("FLAT/a.fit", "Wird als Flat-Field gespeichert", platform::IDOK);
    correct("/x/FLAT/a.fit", 8, 8, [](int, int) { return 1000; });
    EXPECT_EQ(view().m_anFlat[3][3], 1000);
    host.answerMessage("flat/b.fit", "Wird als Flat-Field gespeichert", platform::IDOK);
    correct("/x/flat/b.fit", 8, 8, [](int, int) { return 3000; });
    EXPECT_EQ(view().m_anFlat[3][3], 2000);
    EXPECT_FLOAT_EQ(view().m_fFlatMean, 2000);

    // A flat pixel 0 leaves the picture's pixel as it is; the others are divided by flat / mean.
    view().m_anFlat[2][5] = 0;
    view().m_anFlat[2][6] = 4000;
    correct("/x/light.fit", 8, 8, [](int, int) { return 900; });
    EXPECT_EQ(view().m_anPix[2][5], 900);
    EXPECT_EQ(view().m_anPix[2][6], 450);
    EXPECT_EQ(view().m_anPixR[2][6], 150);
    EXPECT_EQ(view().m_anPix[4][4], 900);
    // A value that would pass int32 is clamped.
    view().m_anFlat[1][1] = 1;
    correct("/x/light.fit", 8, 8, [](int x, int y) { return x == 1 && y == 1 ? 2000000000 : 900; });
    EXPECT_EQ(view().m_anPix[1][1], INT32_MAX);

    // A flat of another size starts the frame anew; a picture of another width stops the flat correction.
    host.answerMessage("flat/c.fit", "Wird als Flat-Field gespeichert", platform::IDOK);
    host.answerMessage("andere Bildgröße", platform::IDOK);
    correct("/x/flat/c.fit", 10, 8, [](int, int) { return 500; });
    EXPECT_EQ(view().m_nFlats, 1);
    EXPECT_EQ(view().m_anFlat[3][3], 500);
    host.answerMessage("flat und aktuelle Datei haben nicht das gleich Bildformat", "Abbruch flat.Field",
                       platform::IDOK);
    correct("/x/light.fit", 8, 8, [](int, int) { return 900; });
    EXPECT_EQ(view().m_nFlats, 0);
    EXPECT_EQ(view().m_anPix[3][3], 900);
    host.verifyDone();
}

TEST_F(DarkFlat, DarkEdgeCases) {
    // A dark of a colour camera is refused; No keeps the frame empty.
    view().m_bColour = 1;
    std::strcpy(view().m_szFileName, "/n/dark.fit");
    host.answerMessage("/n/dark.fit", "Dark-Korrektur ist bei Farb-Bildern noch nicht möglich", platform::IDOK);
    view().DarkFlatCorrection();
    host.answerMessage("Als Dark-Field speichern?", platform::IDNO);
    correct("/n/dark.fit", 8, 8, [](int, int) { return 100; });
    EXPECT_EQ(view().m_nDarks, 0);

    host.answerMessage("Als Dark-Field speichern?", platform::IDYES);
    correct("/n/dark.fit", 8, 8, [](int x, int) { return 100 + x; });
    EXPECT_EQ(view().m_nDarkMin, 100);
    // A picture equal to the dark ends at the dark's minimum and counts as not darker.
    correct("/n/light.fit", 8, 8, [](int x, int) { return 100 + x; });
    EXPECT_EQ(view().m_anPix[5][7], 100);
    EXPECT_EQ(view().m_nDarks, 1);
    // Planes 1 and 2 lose (d - min) / 3 and stop at 0.
    load("/n/light.fit", 8, 8, [](int x, int) { return 100 + x; });
    view().m_anPixR[5][7] = 1;
    view().DarkFlatCorrection();
    EXPECT_EQ(view().m_anPixR[5][7], 0);
    EXPECT_EQ(view().m_anPixG[5][7], (107 / 3) - 7 / 3);

    // Another height: the message once, no correction, and none for later pictures.
    host.answerMessage("dark und aktuelle Datei haben nicht das gleiche Bildgröße", "Abbruch dark-Field",
                       platform::IDOK);
    correct("/n/light.fit", 8, 9, [](int, int) { return 500; });
    EXPECT_EQ(view().m_anPix[4][4], 500);
    correct("/n/light.fit", 8, 8, [](int, int) { return 500; });
    EXPECT_EQ(view().m_anPix[4][4], 500);

    // Clear keeps the minimum.
    host.answerMessage("Darkfields werden gelöscht");
    app.routeCommand(kClearDarks);
    EXPECT_EQ(view().m_nDarks, 0);
    EXPECT_EQ(view().m_nDarkMin, 100);
    EXPECT_EQ(view().m_anDark[0][1], 0);
    host.verifyDone();
}

TEST_F(DarkFlat, DarkBrighterThanMoreThanAMillionPixelsSwitchesOff) {
    constexpr int W = 1001, H = 1000; // 1,001,000 pixels
    host.answerMessage("Als Dark-Field speichern?", platform::IDYES);
    correct("/n/dark.fit", W, H, [](int, int) { return 2000; });
    host.answerMessage("dark-File ist heller als Bild", "dark unwirksam", platform::IDOK);
    correct("/n/light.fit", W, H, [](int, int) { return 1000; });
    EXPECT_EQ(view().m_nDarks, 0);
    EXPECT_EQ(view().m_anPix[500][500], 2000); // the correction made stays
    EXPECT_EQ(view().m_nMeanValue, 2000);
    host.answerMessage("Darkfield-Dateien:  0", "Dark & Flatfield Status", platform::IDOK);
    app.routeCommand(kDarkFlatStatus);
    host.verifyDone();
}

// The status shows the smallest value of the dark as read, whichever rows and columns of the planes the picture
// fills: FITS pictures read bottom-up leave row 0 empty, floating-point ones the row below them, odd widths a
// padding column.
TEST_F(DarkFlat, StatusShowsTheMinimumOfTheDarksPixels) {
    for (const int bitpix : {16, -32}) {
        SCOPED_TRACE(bitpix);
        testing_support::FitsPicture p;
        p.bitpix = bitpix;
        if (bitpix != 16) p.bzero.reset();
        p.width = 41;
        p.height = 30;
        p.pixels.assign(41 * 30, 310);
        p.pixels[77] = 296;
        p.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")};
        host.answerFileDialog(
            {folder.write("dark/dark_" + std::to_string(bitpix + 100) + ".fit", testing_support::fitsBytes(p))});
        host.answerMessage("Als Dark-Field speichern?", platform::IDYES);
        app.routeCommand(kFileOpenDarkFlat);
        host.answerMessage("Minimum Dark-Fields:  296\n", "Dark & Flatfield Status", platform::IDOK);
        app.routeCommand(kDarkFlatStatus);
        host.answerMessage("Darkfields werden gelöscht");
        app.routeCommand(kClearDarks);
        host.verifyDone();
    }
}

// A dark holds the values of the pictures it was taken with: a 16-bit FITS dark is not taken off a BMP of the
// same size (its 8- or 24-bit pixels all lay below the dark and became its minimum of 1000), and the stored darks
// still correct the FITS pictures after it.
TEST_F(DarkFlat, ADarkCorrectsOnlyPicturesOfItsOwnDepth) {
    testing_support::FitsPicture dark;
    dark.width = 40;
    dark.height = 30;
    dark.pixels.assign(40 * 30, 1000);
    dark.cards = {testing_support::fitsCard("DATE-OBS= '2024-03-01T21:05:13'")};
    host.answerFileDialog({folder.write("dark/dark1.fit", testing_support::fitsBytes(dark))});
    host.answerMessage("Als Dark-Field speichern?", platform::IDYES);
    app.routeCommand(kFileOpenDarkFlat);
    ASSERT_EQ(view().m_nDarks, 1);
    ASSERT_EQ(view().m_nHeight, 31) << "a FITS picture's rows start at 1";

    const auto value = [](int x, int y) { return static_cast<std::uint32_t>((x + 3 * y) % 200); };
    for (int bits : {24, 8}) {
        SCOPED_TRACE(bits);
        host.answerFileDialog({folder.write("light.bmp", testing_support::bmpBytes(bits, 40, 31, [&](int x, int y) {
                                                return bits == 8 ? value(x, y) : value(x, y) * 0x010101u;
                                            }))});
        host.answerMessage("Bittiefe", "Abbruch dark-Field", platform::IDOK);
        app.routeCommand(kFileOpenBmp);
        host.verifyDone();
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{17, 9}, std::pair{39, 30}})
            EXPECT_EQ(view().m_anPix[y][x], static_cast<int>(value(x, y) * (bits == 24 ? 3 : 1))) << x << "," << y;
        EXPECT_EQ(view().m_nDarks, 1) << "the darks stay for the pictures they belong to";
    }
    testing_support::FitsPicture light = dark;
    light.pixels.assign(40 * 30, 5000);
    host.answerFileDialog({folder.write("light.fit", testing_support::fitsBytes(light))});
    app.routeCommand(kFileOpenFit);
    host.verifyDone();
    EXPECT_EQ(view().m_anPix[10][10], 5000 - 1000 + view().m_nDarkMin) << "dark-corrected";

    // A dark of another depth is not averaged into the stored ones: the dark frame begins anew.
    host.answerFileDialog(
        {folder.write("dark/dark2.bmp", testing_support::bmpBytes(8, 40, 31, [](int, int) { return 7u; }))});
    host.answerMessage("Als Dark-Field speichern?", platform::IDYES);
    host.answerMessage("andere Bittiefe", "Dark-Field", platform::IDOK);
    app.routeCommand(kFileOpenBmp);
    host.verifyDone();
    EXPECT_EQ(view().m_nDarks, 1);
    EXPECT_EQ(view().m_anDark[10][10], 7);
}

// FITS darks of 16-bit, 32-bit and floating-point values are kept apart as the BMP ones are: a 32-bit dark of
// 200000 taken off a 16-bit picture made every pixel the dark's minimum without a word, and a 16-bit dark took
// its hot pixels off a 32-bit picture that had none there.
TEST_F(DarkFlat, AFitsDarkCorrectsOnlyFitsPicturesOfItsOwnBitpix) {
    const auto fits = [](int bitpix, const std::function<double(int)>& value) {
        testing_support::FitsPicture p;
        p.bitpix = bitpix;
        if (bitpix != 16) p.bzero.reset();
        p.width = 40;
        p.height = 30;
        for (int i = 0; i < 40 * 30; ++i) p.pixels.push_back(value(i % 40));
        p.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")};
        return testing_support::fitsBytes(p);
    };
    const auto darkValue = [](int bitpix) {
        return [bitpix](int x) { return bitpix == 16 ? 3000.0 + (x % 2) * 100 : 200000.0 + (x % 2) * 100; };
    };
    const auto lightValue = [](int x) { return 5000.0 + x; };
    // The message names a floating-point depth as the user knows it, not by its BITPIX.
    struct Case {
        int darkBitpix, lightBitpix;
        const char* told;
    };
    const Case cases[] = {
        {32, 16, "Dark (32 Bit) und aktuelle Datei (16 Bit)"},
        {-32, 16, "Dark (32 Bit Gleitkomma) und aktuelle Datei (16 Bit)"},
        {16, 32, "Dark (16 Bit) und aktuelle Datei (32 Bit)"},
        {16, -32, "Dark (16 Bit) und aktuelle Datei (32 Bit Gleitkomma)"},
        {32, -32, "Dark (32 Bit) und aktuelle Datei (32 Bit Gleitkomma)"},
    };
    for (const auto& [darkBitpix, lightBitpix, told] : cases) {
        SCOPED_TRACE(std::to_string(darkBitpix) + " dark, " + std::to_string(lightBitpix) + " picture");
        host.answerMessage("Darkfields werden gelöscht");
        app.routeCommand(kClearDarks);
        host.answerFileDialog({folder.write("dark/dark.fit", fits(darkBitpix, darkValue(darkBitpix)))});
        host.answerMessage("Als Dark-Field speichern?", platform::IDYES);
        // The 32-bit darks lie above the largest value a plane holds: the open says so.
        if (darkBitpix != 16)
            host.answerMessage("1200 Pixel mit Werten ab 196605 auf 196605 begrenzt", "FIT-Datei", platform::IDOK);
        app.routeCommand(kFileOpenDarkFlat);
        ASSERT_EQ(view().m_nDarks, 1);

        host.answerFileDialog({folder.write("light.fit", fits(lightBitpix, lightValue))});
        host.answerMessage(told, "Abbruch dark-Field", platform::IDOK);
        app.routeCommand(kFileOpenFit);
        host.verifyDone();
        for (const int x : {0, 1, 20, 39}) EXPECT_EQ(view().m_anPix[10][x], lightValue(x)) << x;
        EXPECT_EQ(view().m_nDarks, 1) << "the darks stay for the pictures they belong to";
    }
}

// A dark- or flat-corrected BMP is shown as the corrected picture that is measured, and Save and Save As write
// it (Save wrote the file's bytes back uncorrected, and "Ceate new image" undid the correction). It is shown as
// its bytes are: the dark step gives it no display offset (one of -6 for a sky of 110 was written into the file).
TEST_F(DarkFlat, ACorrectedBmpIsSavedAsItIsMeasured) {
    constexpr int W = 40, H = 10;
    struct Case {
        const char* name;
        int bits;
        const char* frame; // the calibration picture, by its path a dark or a flat
        std::function<std::uint32_t(int)> frameValue, lightValue;
        int corrected; // plane 0 at column 30 after the correction
    };
    const Case cases[] = {
        {"8-bit dark", 8, "dark/d1.bmp", [](int x) { return x < 20 ? 40u : 60u; }, [](int x) { return 100u + x; }, 110},
        {"24-bit flat", 24, "flat/f1.bmp", [](int x) { return x < 20 ? 0x404040u : 0x808080u; },
         [](int x) { return x < 20 ? 0x202020u : 0x404040u; }, 137},
    };
    // Plane 0 of a grey pixel, or the blue, green and red bytes of a colour one, as the file holds them.
    const auto pixelsOf = [](int bits, const std::string& file, int x, int y) {
        const std::size_t offset = bits == 8 ? 54 + 4 * 256 : 54, stride = (W * bits / 8 + 3) / 4 * 4;
        const std::size_t at = offset + (H - 1 - y) * stride + static_cast<std::size_t>(x) * (bits / 8);
        std::vector<int> bytes;
        for (int i = 0; i < bits / 8; ++i) bytes.push_back(static_cast<unsigned char>(file.at(at + i)));
        return bytes;
    };
    const auto pixelsOfPlanes = [&](int bits, int x, int y) {
        const CBrelmoView& v = view();
        if (bits == 8) return std::vector<int>{v.m_anPix[y][x]};
        return std::vector<int>{v.m_anPix[y][x] - v.m_anPixR[y][x] - v.m_anPixG[y][x], v.m_anPixG[y][x],
                                v.m_anPixR[y][x]};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = [&](const std::function<std::uint32_t(int)>& value) {
            return testing_support::bmpBytes(c.bits, W, H, [&](int x, int) { return value(x); });
        };
        host.answerFileDialog({folder.write(c.frame, picture(c.frameValue))});
        const bool dark = std::string(c.frame).starts_with("dark");
        if (dark)
            host.answerMessage("Als Dark-Field speichern?", platform::IDYES);
        else
            host.answerMessage("f1.bmp", "Wird als Flat-Field gespeichert", platform::IDOK);
        app.routeCommand(kFileOpenBmp);
        host.answerFileDialog({folder.write("light.bmp", picture(c.lightValue))});
        app.routeCommand(kFileOpenBmp);
        ASSERT_EQ(view().m_anPix[5][30], c.corrected);
        EXPECT_EQ(view().m_nBrightness, 0);

        app.routeCommand(platform::ID_FILE_SAVE);
        const std::string saved = *platform::readWholeFile(folder.file("light.bmp"));
        host.answerFileDialog({folder.file("copy.bmp")});
        host.answerMessage("."); // the picture's file time
        app.routeCommand(platform::ID_FILE_SAVE_AS);
        const std::string copy = *platform::readWholeFile(folder.file("copy.bmp"));
        for (const int x : {0, 5, 19, 20, 30, 39}) {
            EXPECT_EQ(pixelsOf(c.bits, saved, x, 5), pixelsOfPlanes(c.bits, x, 5)) << "Save, column " << x;
            EXPECT_EQ(pixelsOf(c.bits, copy, x, 5), pixelsOfPlanes(c.bits, x, 5)) << "Save As, column " << x;
        }
        // The picture made anew from the display is the corrected one.
        app.routeCommand(kCreateNewImage);
        EXPECT_EQ(view().m_anPix[5][30], c.corrected);
        host.verifyDone();
        host.answerMessage("gelöscht");
        app.routeCommand(dark ? kClearDarks : kClearFlats);
    }
}

// A folder's name that holds "dark" ("darksky_site") does not make its pictures darks: the question is asked, and a
// picture the user does not store as a dark is corrected as any other. A dark by its file name stays a dark.
TEST_F(DarkFlat, APictureInADarkNamedFolderTurnedDownAsADarkIsCorrected) {
    const auto fits = [](double base, int step) {
        testing_support::FitsPicture p;
        p.width = 40;
        p.height = 30;
        for (int i = 0; i < 40 * 30; ++i) p.pixels.push_back(base + (i % 40) % 5 * step);
        p.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")};
        return testing_support::fitsBytes(p);
    };
    host.answerFileDialog({folder.write("dark/dark_001.fit", fits(300, 100))});
    host.answerMessage("Als Dark-Field speichern?", platform::IDYES);
    app.routeCommand(kFileOpenDarkFlat);
    ASSERT_EQ(view().m_nDarks, 1);
    ASSERT_EQ(view().m_nDarkMin, 300);

    struct Case {
        const char* path;
        int answer; // to "Als Dark-Field speichern?", 0 when it is not asked
        bool corrected;
    };
    const Case cases[] = {
        {"lights/v_001.fit", 0, true},
        {"darksky_site/v_001.fit", platform::IDNO, true},
        {"lights/dark_002.fit", platform::IDNO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        host.answerFileDialog({folder.write(c.path, fits(1300, 0))});
        if (c.answer != 0) host.answerMessage("Als Dark-Field speichern?", c.answer);
        app.routeCommand(kFileOpenFit);
        host.verifyDone();
        EXPECT_EQ(view().m_anPix[10][3], c.corrected ? 1300 - 600 + 300 : 1300) << "the dark is 600 there";
        EXPECT_EQ(view().m_nDarks, 1);
    }
}

// A folder's name that holds "flat" ("Flatirons_site") makes no picture the flat without the user's consent: a
// light taken as the flat divided its stars away in every later picture. A flat by its file name is stored as
// before.
TEST_F(DarkFlat, APictureInAFlatNamedFolderBecomesTheFlatOnlyWithConsent) {
    const auto fits = [](int starPeak) {
        testing_support::FitsPicture p;
        p.width = 40;
        p.height = 30;
        p.pixels.assign(40 * 30, 1000);
        p.pixels[15 * 40 + 20] += starPeak;
        p.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")};
        return testing_support::fitsBytes(p);
    };
    struct Case {
        const char* path;
        platform::Buttons buttons;
        int answer;
        int flats;
    };
    const Case cases[] = {
        {"Flatirons_site/v_001.fit", platform::Buttons::OkCancel, platform::IDCANCEL, 0},
        {"flats/f_001.fit", platform::Buttons::OkCancel, platform::IDOK, 1},
        {"lights/flat_001.fit", platform::Buttons::Ok, platform::IDOK, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        host.answerFileDialog({folder.write(c.path, fits(20000))});
        host.answerMessage(c.path, "Wird als Flat-Field gespeichert", c.answer);
        app.routeCommand(kFileOpenFit);
        ASSERT_FALSE(host.messages().empty());
        EXPECT_EQ(host.messages().back().buttons, c.buttons);
        EXPECT_EQ(view().m_nFlats, c.flats);

        // The next light keeps its star unless the flat is a picture of it.
        host.answerFileDialog({folder.write("night2/v_002.fit", fits(20000))});
        app.routeCommand(kFileOpenFit);
        host.verifyDone();
        const int star = view().m_anPix[30 - 15][20],
                  sky = view().m_anPix[10][10]; // picture row 15 is plane row NAXIS2 - 15
        if (c.flats == 0)
            EXPECT_EQ(star - sky, 20000);
        else
            EXPECT_LT(star - sky, 1000) << "divided by a flat that holds the same star";
        host.answerMessage("Flatfields werden gelöscht");
        app.routeCommand(kClearFlats);
    }
}
