#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "brelmo/app/command_ids.h"
#include "brelmo/picture/jpeg_bmp.h"
#include "brelmo/workspace/look_dialogs.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/recording_canvas.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/fits_writer.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/sensor_pgm.h"

using namespace brelmo;

using testing_support::bmpBytes;
using testing_support::jpegBytes;
using testing_support::putLe;
using testing_support::StartedBrelmo;

namespace {

class PictureFiles : public StartedBrelmo {
protected:
    void openBmp(const std::string& name, const std::string& bytes) {
        host.answerFileDialog({folder.write(name, bytes)});
        app.routeCommand(kFileOpenBmp);
    }
    void openFits(const std::string& name, const testing_support::FitsPicture& picture) {
        host.answerFileDialog({folder.write(name, testing_support::fitsBytes(picture))});
        app.routeCommand(kFileOpenFit);
    }
    // The client point of the middle of a picture pixel.
    platform::Point client(int x, int y) {
        platform::RecordingCanvas canvas;
        view().prepareCanvas(canvas);
        const float zoom = view().m_fZoom;
        return canvas.toDevice(
            platform::Point{static_cast<int>(100 + (x + 0.5f) * zoom), static_cast<int>(-(100 + (y + 0.5f) * zoom))});
    }
    // A left click on the middle of a picture pixel.
    void click(int x, int y) { view().onLButtonDown(platform::MK_LBUTTON, client(x, y)); }
    static testing_support::FitsPicture smallFits() {
        testing_support::FitsPicture p;
        p.width = 4;
        p.height = 2;
        p.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
        p.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")};
        return p;
    }
};

} // namespace

TEST(Dib, WriteKeepsTheLayoutAndTheImageSizeComesFromTheFormulaWhenTheHeaderHasNone) {
    testing_support::ScratchFolder folder;
    testing_support::TestHost host;
    for (int bits : {24, 8}) {
        const std::string path = folder.write("in.bmp", bmpBytes(bits, 101, 10, [](int x, int y) { return x + y; }));
        std::FILE* in = std::fopen(path.c_str(), "rb");
        CDib dib;
        ASSERT_EQ(dib.ReadSection(in, host), 1);
        std::fclose(in);
        EXPECT_EQ(dib.ImageSize(), bits == 24 ? 3040u : 1040u);
        EXPECT_EQ(dib.GetSize(), (platform::Size{101, 10}));
        EXPECT_EQ(dib.PaletteSize(), bits == 8 ? 256u : 0u);

        std::FILE* out = std::fopen(folder.file("out.bmp").c_str(), "wb");
        ASSERT_EQ(dib.Write(out, host), 1);
        std::fclose(out);
        const auto written = platform::readWholeFile(folder.file("out.bmp"));
        ASSERT_TRUE(written);
        const std::string original = *platform::readWholeFile(path);
        EXPECT_EQ(written->substr(0, 2), "BM");
        EXPECT_EQ(written->substr(2, 4), std::string(4, '\0')) << "file size written as 0";
        EXPECT_EQ(static_cast<unsigned char>((*written)[10]) | static_cast<unsigned char>((*written)[11]) << 8,
                  54 + 4 * (bits == 8 ? 256 : 0));
        EXPECT_EQ(written->substr(54 + 20 + 0), original.substr(54 + 20)) << "table and pixels as read";
    }
}

TEST_F(PictureFiles, OddAndEvenWidthBmpsLandInThePlanesWithoutShear) {
    struct Case {
        int bits, width, height;
    };
    for (const Case c : {Case{8, 5, 3}, Case{8, 6, 2}, Case{24, 7, 3}, Case{24, 641, 2}}) {
        auto value = [](int x, int y) { return static_cast<std::uint32_t>((x * 7 + y * 31) % 251); };
        openBmp("p.bmp", bmpBytes(c.bits, c.width, c.height, [&](int x, int y) {
                    const std::uint32_t v = value(x, y);
                    return c.bits == 8 ? v : v | (v / 2) << 8 | (v / 3) << 16; // blue v, green v/2, red v/3
                }));
        CBrelmoView& v = view();
        ASSERT_EQ(v.m_bPictureLoaded, 1);
        const int even = c.width + (c.width & 1);
        EXPECT_EQ(v.m_nWidth, even) << c.width;
        EXPECT_EQ(v.m_nNaxis1, even);
        EXPECT_EQ(v.m_nHeight, c.height);
        EXPECT_EQ(v.m_nBitsPerPixel, c.bits);
        EXPECT_EQ(v.m_nCameraType, 10);
        EXPECT_STREQ(v.m_szCamera, "Canon-EOS");
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int b = static_cast<int>(value(x, y));
                if (c.bits == 8) {
                    ASSERT_EQ(v.m_anPix[y][x], b) << x << "," << y;
                } else {
                    ASSERT_EQ(v.m_anPixR[y][x], b / 3) << x << "," << y;
                    ASSERT_EQ(v.m_anPixG[y][x], b / 2) << x << "," << y;
                    ASSERT_EQ(v.m_anPix[y][x], b + b / 2 + b / 3) << x << "," << y;
                }
            }
            if (even != c.width) {
                EXPECT_EQ(v.m_anPix[y][c.width], 0) << "padding column";
            }
        }
    }
}

TEST_F(PictureFiles, DamagedOrForeignBmpsAreRefusedAndThePreviousPictureStays) {
    openBmp("good.bmp", bmpBytes(8, 4, 2, [](int, int) { return 77u; }));
    const std::string good = bmpBytes(8, 4, 2, [](int, int) { return 1u; });
    std::string notBm = good;
    notBm[0] = 'X';
    std::string compressed = good;
    putLe(compressed, 30, 1, 4);
    std::string badOffset = good;
    putLe(badOffset, 10, 5000000, 4);
    std::string noWidth = good;
    putLe(noWidth, 18, 0, 4);
    std::string huge = good;
    putLe(huge, 18, 100000, 4);
    putLe(huge, 22, 100000, 4);
    std::string thirtyTwo = bmpBytes(24, 4, 2, [](int, int) { return 5u; });
    putLe(thirtyTwo, 28, 32, 2);
    thirtyTwo += std::string(64, '\0');
    struct Case {
        std::string bytes;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"BM12", {"Lesefehler1 cdib ReadSection()", "Fehler beim Lesen einer BitMap-Datei"}},
        {notBm, {"Lesefehler2 cdib ReadSection()", "Fehler beim Lesen einer BitMap-Datei"}},
        {compressed, {"Lesefehler3 cdib ReadSection()", "Fehler beim Lesen einer BitMap-Datei"}},
        {badOffset, {"Fehler in ReadSection", "Fehler beim Lesen einer BitMap-Datei"}},
        {noWidth, {"Fehler in ReadSection", "Fehler beim Lesen einer BitMap-Datei"}},
        {huge, {"Fehler in ReadSection", "Fehler beim Lesen einer BitMap-Datei"}},
        {good.substr(0, good.size() - 3), {"Fehler in ReadSection", "Fehler beim Lesen einer BitMap-Datei"}},
        {thirtyTwo, {"Das ist kein monchrom BMP mit 8 Bit, 24 Bit BMP-Farbbild oder JPG-Bild"}},
        {bmpBytes(8, 5001, 1, [](int, int) { return 1u; }), {"Breit=5001"}},
        // The rows of every reader: at most 3500.
        {bmpBytes(8, 1, 3501, [](int, int) { return 1u; }), {"Breit=1\nHoch=3501\nerlaubt sind 5000x3500"}},
    };
    for (const Case& c : cases) {
        for (const std::string& m : c.messages) host.answerMessage(m);
        openBmp("bad.bmp", c.bytes);
        EXPECT_EQ(view().m_anPix[1][3], 77) << c.messages[0];
        EXPECT_EQ(view().m_nWidth, 4) << c.messages[0];
        EXPECT_EQ(view().m_nBitsPerPixel, 8) << c.messages[0];
        EXPECT_EQ(view().m_dibDisplay.GetSize(), (platform::Size{4, 2})) << c.messages[0];
        EXPECT_EQ(std::string(view().m_szFileName), folder.file("good.bmp")) << c.messages[0];
    }
}

TEST_F(PictureFiles, JpegIsDecodedIntoABmpBesideItAndRead) {
    const std::string jpeg = folder.write("IMG_00001.JPG", jpegBytes(16, 8));
    host.answerFileDialog({jpeg});
    host.answerMessage("."); // the file date of the picture
    app.routeCommand(kFileOpenJpg);
    CBrelmoView& v = view();
    ASSERT_EQ(v.m_bPictureLoaded, 1);
    EXPECT_EQ(std::string(v.m_szFileName), folder.file("IMG_00001.bmp"));
    EXPECT_TRUE(platform::fileExists(folder.file("IMG_00001.bmp")));
    EXPECT_EQ(v.m_nBitsPerPixel, 24);
    EXPECT_EQ(v.m_nWidth, 16);
    EXPECT_EQ(v.m_nHeight, 8);
    EXPECT_NEAR(v.m_anPixR[3][1], 255, 8);
    EXPECT_NEAR(v.m_anPixG[3][1], 0, 8);
    EXPECT_NEAR(v.m_anPixR[3][14], 0, 8);
    EXPECT_NEAR(v.m_anPix[3][14], 255, 10);
    EXPECT_EQ(platform::fileModifiedTime(folder.file("IMG_00001.bmp")), platform::fileModifiedTime(jpeg));

    std::string bmp, error;
    EXPECT_FALSE(JpegToBmp("not a jpeg at all", bmp, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(bmp.empty());

    // An unreadable JPEG says why and leaves the picture.
    host.answerFileDialog({folder.write("broken.jpg", jpeg.substr(0, 20))});
    host.answerMessage(".");
    host.answerMessage("JPG-Datei kann nicht gelesen werden");
    app.routeCommand(kFileOpenJpg);
    EXPECT_EQ(std::string(v.m_szFileName), folder.file("IMG_00001.bmp"));
}

TEST_F(PictureFiles, SaveWritesInPlaceOnlyOverABmpAndAsksForANameOtherwise) {
    openFits("m31.fit", smallFits());
    ASSERT_EQ(view().m_bPictureLoaded, 1);
    const std::string fits = *platform::readWholeFile(folder.file("m31.fit"));
    host.answerFileDialog({}); // the name is asked for; cancelled
    app.routeCommand(platform::ID_FILE_SAVE);
    ASSERT_EQ(host.fileDialogs().size(), 2u);
    EXPECT_EQ(host.fileDialogs()[1].kind, platform::FileDialogRequest::Kind::Save);
    EXPECT_EQ(*platform::readWholeFile(folder.file("m31.fit")), fits) << "the FITS file is never overwritten";

    host.answerFileDialog({folder.file("m31.bmp")});
    host.answerMessage("."); // the picture's file time
    app.routeCommand(platform::ID_FILE_SAVE_AS);
    EXPECT_EQ(std::string(view().m_szFileName), folder.file("m31.bmp"));
    const auto saved = platform::readWholeFile(folder.file("m31.bmp"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->substr(0, 2), "BM");
    EXPECT_EQ(saved->size(), 54u + 12u * 3u); // 4 x 3 pixels of 3 bytes, rows of 12 bytes

    // Now the picture is a BMP: Save writes it in place without asking.
    std::remove(folder.file("m31.bmp").c_str());
    app.routeCommand(platform::ID_FILE_SAVE);
    EXPECT_EQ(host.fileDialogs().size(), 3u);
    EXPECT_TRUE(platform::fileExists(folder.file("m31.bmp")));

    // A place that cannot take the file says so, and the name stays the picture's.
    std::filesystem::create_directories(folder.file("taken.bmp"));
    host.answerFileDialog({folder.file("taken.bmp")});
    host.answerMessage("Fehler beim Schreiben einer BitMap-Datei\n" + folder.file("taken.bmp"), "FEHLER",
                       platform::IDOK);
    app.routeCommand(platform::ID_FILE_SAVE_AS);
    host.verifyDone();
    EXPECT_EQ(std::string(view().m_szFileName), folder.file("m31.bmp"));
}

TEST_F(PictureFiles, AFailedFitsOpenDoesNotCountAsLoaded) {
    host.answerMessage("Das ist kein FIT mit 16 oder 32 Bit per Pixel");
    testing_support::FitsPicture eight = smallFits();
    eight.bitpix = 8;
    openFits("eight.fit", eight);
    EXPECT_EQ(view().m_bPictureLoaded, 0);
    EXPECT_STREQ(view().m_szFileName, "");

    host.answerFileDialog({});
    host.answerMessage("FIT-Datei nicht lesbar oder Auswahl nicht erfolgt");
    app.routeCommand(kFileOpenFit);

    openFits("m31.fit", smallFits());
    EXPECT_EQ(view().m_bPictureLoaded, 1);
    app.routeCommand(kCloseFile); // close
    EXPECT_EQ(view().m_bPictureLoaded, 0);
    EXPECT_EQ(view().m_nWidth, 0);
    EXPECT_EQ(view().m_anPix[1][0], 0);
    EXPECT_EQ(view().m_dibDisplay.GetSize(), (platform::Size{0, 0}));
}

// The test pattern and Close File leave nothing of the picture before: no picture time, camera, exposure,
// temperature, telescope or title to be shown or measured under, and the pattern is a colour picture (the
// magnifier shows its colour channels) whatever the picture before was.
TEST_F(PictureFiles, TheTestPatternAndCloseFileKeepNoDescriptionOfThePictureBefore) {
    testing_support::FitsPicture fits = smallFits();
    fits.width = 40;
    fits.height = 30;
    fits.pixels.assign(40 * 30, 2000);
    for (const auto& [key, value] : {std::pair{"EXPTIME", "30.0"}, std::pair{"CCD-TEMP", "-10.0"},
                                     std::pair{"TELESCOP", "'C11'"}, std::pair{"INSTRUME", "'ATIK'"}})
        fits.cards.push_back(testing_support::fitsValueCard(key, value));
    CBrelmoView& v = view();
    const auto describesNothing = [&](const char* after) {
        SCOPED_TRACE(after);
        for (const char* text : {v.m_szPictureDate, v.m_szCamera, v.m_szTimeKind, v.m_szExposure, v.m_szCcdTemp,
                                 v.m_szHeaderText1, v.m_szColourPattern, v.m_szFileTitle})
            EXPECT_STREQ(text, "");
    };
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"FITS", [&] { openFits("a.fit", fits); }},
        {"8-bit BMP", [&] { openBmp("b.bmp", bmpBytes(8, 40, 30, [](int x, int) { return 20u + x; })); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_EQ(v.m_bPictureLoaded, 1);
        ASSERT_STRNE(v.m_szCamera, "");
        app.routeCommand(kTestPattern);
        describesNothing("the test pattern");
        EXPECT_EQ(v.m_bColour, 1);
    }
    openFits("a.fit", fits);
    ASSERT_STREQ(v.m_szFileTitle, "a");
    app.routeCommand(kCloseFile);
    describesNothing("Close File");
    host.verifyDone();
}

TEST_F(PictureFiles, TestPatternWithoutPictureSetsOnlyTheStarsAndPoints) {
    app.routeCommand(kTestPattern);
    CBrelmoView& v = view();
    EXPECT_EQ(v.m_nBitsPerPixel, 24);
    EXPECT_EQ(v.m_anPix[150 + 23 + 1][30], 3 * 10 + 90);
    EXPECT_EQ(v.m_anPixR[151 + 23 * 4 + 4][121], 155 + 30);
    EXPECT_EQ(v.m_anPix[700][400], 255) << "a point: blue at its top, no red or green without a picture";
    EXPECT_EQ(v.m_anPixG[100][100], 250);
    EXPECT_EQ(v.m_anPix[0][0], 0);
}

TEST_F(PictureFiles, DarkFlatAndListOpensReadEveryChosenFile) {
    testing_support::FitsPicture wide = smallFits();
    wide.width = 6;
    wide.height = 3;
    wide.pixels.assign(18, 9);
    const std::string first = folder.write("list/first.fit", testing_support::fitsBytes(smallFits()));
    const std::string second = folder.write("list/second.fit", testing_support::fitsBytes(wide));

    // The list: the later files reuse the first one's display bitmap where it fits; this one is larger.
    host.answerFileDialog({first, second});
    app.routeCommand(kFileOpenFitList);
    CBrelmoView& v = view();
    EXPECT_EQ(host.fileDialogs().back().kind, platform::FileDialogRequest::Kind::OpenMultiple);
    EXPECT_EQ(host.fileDialogs().back().initialFolder, folder.path() + "dark/");
    EXPECT_EQ(v.m_bPictureLoaded, 1);
    EXPECT_EQ(v.m_nWidth, 6);
    EXPECT_EQ(v.m_anPix[1][5], 9);
    EXPECT_EQ(v.m_dibDisplay.GetSize(), (platform::Size{6, 4}));
    EXPECT_EQ(v.m_strDefaultPath, folder.path() + "list/");

    // Dark or flat files: the dark folder follows the choice, and the active area is the whole picture.
    host.answerFileDialog({first});
    app.routeCommand(kFileOpenDarkFlat);
    EXPECT_STREQ(v.m_szDarkFolder, (folder.path() + "list/").c_str());
    EXPECT_EQ(v.m_rcArea[1], 4);
    EXPECT_EQ(v.m_rcArea[2], 3);

    host.answerFileDialog({});
    host.answerMessage("Dateiliste ist leer");
    app.routeCommand(kFileOpenFitList);
}

// The picture dialogs start in the folder of the last picture chosen, whatever its kind; on a first start (the
// default path still the program folder) in the sample series beside the program when it is there.
TEST_F(PictureFiles, PictureDialogsStartWhereThePicturesAre) {
    const auto startOf = [&](int command) {
        host.answerFileDialog({});
        if (command == kFileOpenFit || command == kFileOpenBmp) host.answerMessage("Auswahl nicht erfolgt");
        if (command == kFileOpenRaw) host.answerMessage("raw-Datei nicht lesbar");
        app.routeCommand(command);
        return host.fileDialogs().back().initialFolder;
    };
    EXPECT_EQ(startOf(kFileOpenFit), folder.path()) << "no sample series";
    std::filesystem::create_directories(folder.path() + "samples/Cyg_SynEA");
    for (const int command : {kFileOpenFit, kFileOpenBmp, kFileOpenJpg, kFileOpenRaw})
        EXPECT_EQ(startOf(command), folder.path() + "samples/Cyg_SynEA/") << command;

    openBmp("night/m31.bmp", bmpBytes(8, 4, 2, [](int, int) { return 7u; }));
    for (const int command : {kFileOpenFit, kFileOpenBmp, kFileOpenJpg, kFileOpenRaw})
        EXPECT_EQ(startOf(command), folder.path() + "night/") << command;
    host.verifyDone();
}

// A brightness profile marks its pixels on the display only: the rest of the display, the planes and the file that
// Save writes keep the picture, for an 8-bit picture opened first and after a 16-bit FITS picture (whose display
// left a wider colour render behind).
TEST_F(PictureFiles, AProfileMarksTheDisplayOnlyAndSaveWritesThePictureUnchanged) {
    const auto grey = [](int x, int y) { return static_cast<std::uint32_t>((x * 3 + y * 7) % 200 + 20); };
    const std::string original = bmpBytes(8, 120, 90, grey);
    const std::size_t pixels = 54 + 4 * 256;
    for (const bool fitsBefore : {false, true}) {
        app.routeCommand(kCloseFile);
        if (fitsBefore) {
            testing_support::FitsPicture wide = smallFits();
            wide.width = 300;
            wide.height = 200;
            wide.pixels.assign(300 * 200, 20000);
            openFits("wide.fit", wide);
            app.routeCommand(kZoomIn);
            view().EnsureRendered();
        }
        openBmp("grey.bmp", original);
        CBrelmoView& v = view();
        ASSERT_EQ(v.m_nBitsPerPixel, 8);
        app.routeCommand(kZoomIn);
        v.onKeyDown('P', 1, 0);
        click(10, 20);
        host.answerDialog(149, {platform::DialogStep::ok()});
        click(60, 20);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x)
                ASSERT_EQ(v.m_anPix[y][x], static_cast<std::int32_t>(grey(x, y))) << x << "," << y;

        // The marks are drawn over the picture, on the profile's pixels.
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.onDraw(canvas);
        int marks = 0;
        for (const auto* fill : canvas.ofKind(platform::RecordingCanvas::Kind::Fill))
            if (fill->color == platform::rgb(225, 225, 225)) ++marks;
        EXPECT_EQ(marks, 2 * 50) << "two pixels of each of the 50 profile steps";

        app.routeCommand(platform::ID_FILE_SAVE);
        const auto saved = platform::readWholeFile(folder.file("grey.bmp"));
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->size(), original.size());
        EXPECT_TRUE(saved->substr(pixels) == original.substr(pixels)) << "fits before: " << fitsBefore;
        EXPECT_EQ(saved->substr(54, 1024), original.substr(54, 1024)) << "the grey palette";
    }
    host.verifyDone();
}

// A BMP or JPEG opened after a FITS picture is shown as its own bytes: the FITS picture's display gain and offset
// (0.1 and -636 for a sky of 20000) do not follow it into the first display command.
TEST_F(PictureFiles, ABmpOrJpegAfterAFitsPictureIsShownWithItsOwnDisplaySettings) {
    testing_support::FitsPicture sky = smallFits();
    sky.width = 40;
    sky.height = 30;
    sky.pixels.assign(40 * 30, 20000);
    struct Case {
        const char* name;
        int command;
    };
    const Case cases[] = {{"ZOOM+", kZoomIn},
                          {"Labeling ON", kLabelsOn},
                          {"Contrast higher", kContrastHigher},
                          {"brighter", kBrighter},
                          {"Renew", kRenewPicture}};
    for (const bool jpeg : {false, true}) {
        for (const Case& c : cases) {
            app.routeCommand(kCloseFile);
            openFits("sky.fit", sky);
            ASSERT_FLOAT_EQ(view().m_fContrast, 0.1f);
            if (jpeg) {
                std::remove(folder.file("red.bmp").c_str());
                host.answerFileDialog({folder.write("red.jpg", jpegBytes(16, 8))});
                host.answerMessage("."); // the file date of the picture
                app.routeCommand(kFileOpenJpg);
            } else {
                openBmp("grey.bmp", bmpBytes(8, 16, 8, [](int, int) { return 100u; }));
            }
            CBrelmoView& v = view();
            ASSERT_EQ(v.m_nBitsPerPixel, jpeg ? 24 : 8);
            EXPECT_FLOAT_EQ(v.m_fContrast, 1.0f) << c.name;
            EXPECT_EQ(v.m_nBrightness, 0) << c.name;
            app.routeCommand(c.command);
            v.EnsureRendered();
            // Bottom-up bitmap: the first bytes are the bottom row's first pixel (red, or grey 100).
            const std::uint8_t* bits = v.m_dibDisplay.Bits();
            const int shown = jpeg ? bits[2] : bits[0];
            EXPECT_GE(shown, jpeg ? 200 : 90) << c.name << (jpeg ? " JPEG" : " BMP");
        }
    }
    host.verifyDone();
}

// Opening a JPEG never replaces a BMP of the same name beside it (the picture processed and saved the last time):
// the user is asked, and the JPEG is converted under a free name or not at all.
TEST_F(PictureFiles, OpeningAJpegKeepsABmpOfTheSameNameBesideIt) {
    const std::string jpeg = folder.write("M42.jpg", jpegBytes(16, 8));
    host.answerFileDialog({jpeg});
    host.answerMessage("."); // the file date of the picture
    app.routeCommand(kFileOpenJpg);
    ASSERT_EQ(std::string(view().m_szFileName), folder.file("M42.bmp"));
    // Processed and saved over the converted BMP.
    app.routeCommand(kInvertColour);
    app.routeCommand(platform::ID_FILE_SAVE);
    const std::string processed = *platform::readWholeFile(folder.file("M42.bmp"));

    // No: nothing is converted, the processed picture stays on the screen and on the disk.
    host.answerFileDialog({jpeg});
    host.answerMessage(".");
    host.answerMessage("Die Datei " + folder.file("M42.bmp") +
                           " existiert bereits und bleibt erhalten.\n\nDas JPG als "
                           "M42_1.bmp umwandeln und laden?",
                       "JPG öffnen", platform::IDNO);
    app.routeCommand(kFileOpenJpg);
    EXPECT_EQ(*platform::readWholeFile(folder.file("M42.bmp")), processed);
    EXPECT_FALSE(platform::fileExists(folder.file("M42_1.bmp")));
    EXPECT_EQ(std::string(view().m_szFileName), folder.file("M42.bmp"));

    // Yes: converted beside it under the first free name, and loaded from there.
    for (const char* name : {"M42_1.bmp", "M42_2.bmp"}) {
        host.answerFileDialog({jpeg});
        host.answerMessage(".");
        host.answerMessage(std::string("umwandeln und laden?"), "JPG öffnen", platform::IDYES);
        app.routeCommand(kFileOpenJpg);
        EXPECT_EQ(std::string(view().m_szFileName), folder.file(name));
        EXPECT_TRUE(platform::fileExists(folder.file(name)));
        EXPECT_EQ(view().m_nBitsPerPixel, 24);
        EXPECT_NEAR(view().m_anPixR[3][1], 255, 8) << "the JPEG's own picture";
    }
    EXPECT_EQ(*platform::readWholeFile(folder.file("M42.bmp")), processed);
    host.verifyDone();
}

// A JPEG that is not loaded (unreadable, or its conversion declined) leaves the picture shown its own file time:
// Save as dates the new file by the picture's time, not by the JPEG's.
TEST_F(PictureFiles, AJpegNotLoadedLeavesThePictureItsOwnTime) {
    constexpr std::int64_t pictureTime = 1700000000, jpegTime = 1200000000;
    struct Road {
        const char* jpeg;
        bool readable;
    };
    for (const Road road : {Road{"bad.jpg", false}, Road{"m.jpg", true}}) {
        SCOPED_TRACE(road.jpeg);
        const std::string picture =
            folder.write("a.bmp", bmpBytes(24, 40, 30, [](int x, int) { return 0x102030u + x; }));
        ASSERT_TRUE(platform::setFileModifiedTime(picture, pictureTime));
        host.answerFileDialog({picture});
        app.routeCommand(kFileOpenBmp);
        const std::string fileDate = view().m_strFileDate;

        const std::string jpeg = folder.write(road.jpeg, road.readable ? jpegBytes(16, 8) : std::string("no jpeg"));
        ASSERT_TRUE(platform::setFileModifiedTime(jpeg, jpegTime));
        host.answerFileDialog({jpeg});
        host.answerMessage("."); // the JPEG's file date
        if (road.readable) {
            folder.write("m.bmp", bmpBytes(8, 4, 2, [](int, int) { return 1u; }));
            host.answerMessage("umwandeln und laden?", "JPG öffnen", platform::IDNO);
        } else {
            host.answerMessage("JPG-Datei kann nicht gelesen werden");
        }
        app.routeCommand(kFileOpenJpg);
        EXPECT_EQ(std::string(view().m_szFileName), picture);
        EXPECT_EQ(view().m_strFileDate, fileDate);

        host.answerFileDialog({folder.file("out.bmp")});
        host.answerMessage("."); // the picture's file time
        app.routeCommand(platform::ID_FILE_SAVE_AS);
        EXPECT_EQ(platform::fileModifiedTime(folder.file("out.bmp")), pictureTime);
        host.verifyDone();
    }
}

// The fixed active area of a QHY9 picture belongs to that picture: a BMP or a FITS picture of another camera
// opened after it gets its whole area, and the star search finds a star outside the QHY9 area.
TEST_F(PictureFiles, APictureAfterAQhy9PictureGetsItsWholeArea) {
    testing_support::FitsPicture qhy9;
    qhy9.width = 400;
    qhy9.height = 300;
    qhy9.pixels.assign(400 * 300, 1000);
    qhy9.cards = {testing_support::fitsValueCard("INSTRUME", "'QHY9'"),
                  testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")};
    testing_support::FitsPicture grey = qhy9;
    grey.width = 800;
    grey.height = 600;
    grey.pixels.assign(800 * 600, 1000);
    for (int y = 300; y <= 302; ++y)
        for (int x = 399; x <= 401; ++x) grey.pixels[static_cast<std::size_t>(y) * 800 + x] = 40000;
    grey.cards.erase(grey.cards.begin());
    struct Case {
        const char* name;
        std::function<void()> open;
        int width, height; // of the picture opened after the QHY9 one
    };
    const Case cases[] = {
        {"BMP",
         [&] {
             openBmp("star.bmp", bmpBytes(24, 800, 600, [](int x, int y) {
                         return std::abs(x - 400) <= 1 && std::abs(y - 300) <= 1 ? 0xFFFFFFu : 0x101010u;
                     }));
         },
         800, 600},
        {"FITS", [&] { openFits("star.fit", grey); }, 800, 601},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openFits("q.fit", qhy9);
        ASSERT_EQ(view().m_rcArea[1], 300) << "the QHY9 area";
        c.open();
        CBrelmoView& v = view();
        EXPECT_EQ(v.m_rcArea[0], 0);
        EXPECT_EQ(v.m_rcArea[1], c.width);
        EXPECT_EQ(v.m_rcArea[2], c.height);
        EXPECT_EQ(v.m_rcArea[3], 0);
        v.m_nWantedStars = 1;
        v.m_nDeltaHell = 50;
        app.routeCommand(kStarsSearch);
        host.verifyDone();
        ASSERT_EQ(v.m_nStars, 1);
        // The star lies right of and below the QHY9 area (right 300, bottom 270).
        EXPECT_LE(std::abs(v.m_anStarX[0] - 400), 4) << v.m_anStarX[0];
        EXPECT_LE(std::abs(v.m_anStarY[0] - 300), 4) << v.m_anStarY[0];
    }
}

// A picture is titled by its own name (the title presets the picture search of the series dialogs and names the
// measurement of all stars), not by the FITS picture before it, through every open; a refused BMP leaves the
// picture shown its title.
TEST_F(PictureFiles, EveryOpenTitlesThePictureByItsOwnName) {
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* title;
    };
    const Case cases[] = {
        {"BMP", [&] { openBmp("RZCas_001.bmp", bmpBytes(8, 4, 2, [](int, int) { return 7u; })); }, "RZCas_001"},
        {"JPEG",
         [&] {
             host.answerFileDialog({folder.write("TXCnc_002.jpg", jpegBytes(16, 8))});
             host.answerMessage("."); // the file date of the picture
             app.routeCommand(kFileOpenJpg);
         },
         "TXCnc_002"},
        {"refused BMP",
         [&] {
             std::string foreign = bmpBytes(8, 4, 2, [](int, int) { return 7u; });
             foreign[0] = 'X';
             host.answerMessage("Lesefehler2 cdib ReadSection()");
             host.answerMessage("Fehler beim Lesen einer BitMap-Datei");
             openBmp("other.bmp", foreign);
         },
         "V1234_001"},
        {"FIT list",
         [&] {
             host.answerFileDialog({folder.write("SSCyg_003.fit", testing_support::fitsBytes(smallFits())),
                                    folder.write("SSCyg_004.fit", testing_support::fitsBytes(smallFits()))});
             app.routeCommand(kFileOpenFitList);
         },
         "SSCyg_004"},
        {"dark or flat",
         [&] {
             host.answerFileDialog({folder.write("dark_120s.fit", testing_support::fitsBytes(smallFits()))});
             host.answerMessage("Als Dark-Field speichern?", platform::IDNO);
             app.routeCommand(kFileOpenDarkFlat);
         },
         "dark_120s"},
        {"PGM",
         [&] {
             host.answerFileDialog(
                 {folder.write("UGem_005.pgm", testing_support::sensorPgm(16, 8, [](int x, int y) { return x + y; }))});
             host.answerMessage("Deshalb bitte die Zeitangaben");
             app.routeCommand(kFileOpenPgm);
         },
         "UGem_005"},
        {"refused PGM",
         [&] {
             host.answerFileDialog({folder.write("cut.pgm", "P5\n0 0\n65535\n")});
             host.answerMessage("Deshalb bitte die Zeitangaben");
             host.answerMessage("unvollst\xC3\xA4ndig", "Abbruch Dateilesen", platform::IDOK);
             app.routeCommand(kFileOpenPgm);
         },
         "V1234_001"},
        {"RAW",
         [&] {
             host.runProcessesReally("dcraw");
             host.answerFileDialog({folder.write(
                 "XZCyg_006.raw", testing_support::nokiaRaw(32, 24, [](int x, int y) { return x + y; }))});
             host.answerMessage("FileType: RAW", "Kamera-Daten in RAW-Datei:", platform::IDOK);
             app.routeCommand(kFileOpenRaw);
         },
         "XZCyg_006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openFits("V1234_001.fit", smallFits());
        ASSERT_STREQ(view().m_szFileTitle, "V1234_001");
        c.open();
        host.verifyDone();
        EXPECT_STREQ(view().m_szFileTitle, c.title);
    }
}

// The 2 x 2 colour pictures of the Canon cameras (Fitswork and the EOS 300D) hold the file's values in every
// column of the planes: no marker in a measured column, which Save as FIT and the stacking sum would carry on.
TEST_F(PictureFiles, ColourCameraPicturesHoldTheFilesValuesInEveryColumn) {
    const std::vector<std::string> cameras[] = {
        {testing_support::fitsValueCard("INSTRUME", "'Canon EOS 350D'"),
         testing_support::fitsValueCard("SWCREATE", "'Fitswork'")},
        {testing_support::fitsValueCard("INSTRUME", "'Canon EOS 300D'")},
    };
    for (const auto& cards : cameras) {
        testing_support::FitsPicture p;
        p.width = 40;
        p.height = 4;
        for (int row = 0; row < 4; ++row)
            for (int x = 0; x < 40; ++x) p.pixels.push_back(1000);
        p.cards = cards;
        p.cards.push_back(testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'"));
        openFits("canon.fit", p);
        CBrelmoView& v = view();
        ASSERT_EQ(v.m_bPictureLoaded, 1) << cards[0];
        ASSERT_EQ(v.m_bColour, 1) << cards[0];
        for (int y = 1; y <= 2; ++y) {
            for (int x = 2; x < 22; ++x) {
                EXPECT_EQ(v.m_anPixR[y][x], 1000) << cards[0] << " column " << x << " row " << y;
                EXPECT_EQ(v.m_anPixG[y][x], 1000) << cards[0] << " column " << x << " row " << y;
                EXPECT_EQ(v.m_anPix[y][x], 3000) << cards[0] << " column " << x << " row " << y;
            }
        }
    }
}

// "Invert (B/W only)" on a 16-bit FITS picture shows the inverted picture: its display follows the values, so a
// dark sky with bright stars becomes a light sky with dark stars (before, every inverted pixel showed white).
TEST_F(PictureFiles, AnInverted16BitPictureShowsDarkStarsOnALightSky) {
    testing_support::FitsPicture sky = smallFits();
    sky.width = 40;
    sky.height = 30;
    sky.pixels.assign(40 * 30, 2000);
    sky.pixels[10 * 40 + 20] = 30000; // a star in file row 11: plane row 20
    openFits("sky.fit", sky);
    CBrelmoView& v = view();
    // The display byte (blue) of picture pixel (x, y): the bitmap's rows run bottom-up.
    const auto shown = [&](int x, int y) {
        v.EnsureRendered();
        return static_cast<int>(
            v.m_dibDisplay.Bits()[(v.m_dibDisplay.GetSize().cy - 1 - y) * v.m_dibDisplay.RowStride() + 3 * x]);
    };
    ASSERT_EQ(v.m_anPix[20][20], 30000);
    EXPECT_LE(shown(5, 5), 60) << "a dark sky";
    EXPECT_EQ(shown(20, 20), 255) << "a bright star";

    app.routeCommand(kInvertGrey);
    ASSERT_EQ(v.m_anPix[20][20], 65535 - 30000);
    EXPECT_GE(shown(5, 5), 190) << "a light sky";
    EXPECT_LT(shown(5, 5), 255) << "not saturated white";
    EXPECT_LE(shown(20, 20), 20) << "a dark star";
    // The display commands go on from there: darker makes the sky darker, not white.
    for (int i = 0; i < 5; ++i) app.routeCommand(kDarker);
    EXPECT_LT(shown(5, 5), 190);
    EXPECT_GT(shown(5, 5), 60);

    // Inverted back, the picture is shown as it was.
    app.routeCommand(kInvertGrey);
    for (int i = 0; i < 5; ++i) app.routeCommand(kDarker);
    EXPECT_LE(shown(5, 5), 60);
    EXPECT_EQ(shown(20, 20), 255);
    host.verifyDone();
}

// The statistics of 32-bit and floating-point FITS pictures bin their values as a 16-bit picture's are binned
// (100 values a bin): a sky of 2000 gives mode, minimum, maximum and mean 2000 and a bar in the histogram.
TEST_F(PictureFiles, StatisticsOfThirtyTwoBitAndFloatFitsAreThoseOfTheirValues) {
    for (const int bitpix : {16, 32, -32}) {
        testing_support::FitsPicture sky = smallFits();
        sky.bitpix = bitpix;
        if (bitpix != 16) sky.bzero.reset();
        sky.width = 60;
        sky.height = 50;
        sky.pixels.assign(60 * 50, 2000);
        openFits("sky.fit", sky);
        ASSERT_EQ(view().m_nBitsPerPixel, bitpix);
        host.answerMessage("häufigste Helligkeit: 2000   (");
        app.routeCommand(kImageStatistics);
        const std::string text = host.messages().back().text;
        EXPECT_NE(text.find("Mittelwert=2000.00"), std::string::npos) << bitpix << ": " << text.substr(0, 200);
        EXPECT_NE(text.find("minimale  Helligkeit: 2000       maximale Helligkeit: 2000"), std::string::npos)
            << bitpix << ": " << text.substr(0, 200);

        host.answerDialog(136, {platform::DialogStep::ok()});
        app.routeCommand(kStatisticDialog);
        const platform::RecordingCanvas* drawn = host.lastAreaPaint(136, 1022);
        ASSERT_NE(drawn, nullptr);
        int fullBars = 0;
        for (const auto* r : drawn->ofKind(platform::RecordingCanvas::Kind::Line))
            if (r->logical[0].y == 310 && 310 - r->logical[1].y == 300) ++fullBars;
        EXPECT_GT(fullBars, 0) << bitpix << ": the sky's bin";
    }
    host.verifyDone();
}

// A write that fails on a full disk says what could not be written, where, and the system's reason, and leaves the
// file that was there: the settings file, a FITS file of "Save as FIT" (the stacked sum is written the same way)
// and the BMP a JPEG is converted into.
TEST_F(PictureFiles, FailedWritesNameTheFileAndTheSystemsReason) {
    openFits("m31.fit", smallFits());
    const std::string jpeg = folder.write("M42.jpg", jpegBytes(16, 8));
    const std::string ini = *platform::readWholeFile(folder.file("brelmo.ini"));
    struct Case {
        std::string what, path;
        int command;
        std::function<void()> before; // the answers the command needs before its failure
    };
    const Case cases[] = {
        {"brelmo.ini", folder.file("brelmo.ini"), kFileSaveIni, [] {}},
        {"FIT-Datei", folder.file("out.fit"), kFileSaveAsFit, [&] { host.answerFileDialog({folder.file("out.fit")}); }},
        {"BMP-Datei", folder.file("M42.bmp"), kFileOpenJpg,
         [&] {
             host.answerFileDialog({jpeg});
             host.answerMessage("."); // the file date of the picture
         }},
    };
    for (const Case& c : cases) {
        const std::string expected =
            c.what + " kann nicht geschrieben werden:\n" + c.path + "\n" + std::strerror(EFBIG);
        c.before();
        host.answerMessage(expected, "FEHLER", platform::IDOK);
        {
            testing_support::FileSizeLimit fullDisk(20);
            app.routeCommand(c.command);
        }
        host.verifyDone();
        EXPECT_EQ(host.messages().back().text, expected) << c.what;
    }
    EXPECT_EQ(*platform::readWholeFile(folder.file("brelmo.ini")), ini);
    EXPECT_FALSE(platform::fileExists(folder.file("out.fit")));
    EXPECT_FALSE(platform::fileExists(folder.file("M42.bmp")));
    EXPECT_EQ(std::string(view().m_szFileName), folder.file("m31.fit")) << "the picture stays";
}

// A colour picture keeps its colours in the files it is saved to: a channel at 255 is shown white on the screen
// (saturation), but written as it is, whether the display was rendered again (ZOOM+) or not, by Save and Save as.
TEST_F(PictureFiles, SavedColourPicturesKeepChannelsAtTheirTop) {
    const auto colour = [](int x, int y) -> std::uint32_t {
        const std::uint32_t pure[] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0x204060u};
        return pure[(x + y) % 5];
    };
    const std::string original = bmpBytes(24, 5, 3, colour);
    const std::size_t pixels = 54;
    struct Case {
        const char* name;
        bool zoomFirst, saveAs;
    };
    for (const Case c :
         {Case{"Save as", false, true}, Case{"ZOOM+, Save", true, false}, Case{"ZOOM+, Save as", true, true}}) {
        openBmp("colours.bmp", original);
        if (c.zoomFirst) app.routeCommand(kZoomIn);
        std::string written = folder.file("colours.bmp");
        if (c.saveAs) {
            written = folder.file("copy.bmp");
            host.answerFileDialog({written});
            host.answerMessage("."); // the picture's file time
            app.routeCommand(platform::ID_FILE_SAVE_AS);
        } else {
            app.routeCommand(platform::ID_FILE_SAVE);
        }
        const auto saved = platform::readWholeFile(written);
        ASSERT_TRUE(saved) << c.name;
        ASSERT_EQ(saved->size(), original.size()) << c.name;
        EXPECT_TRUE(saved->substr(pixels) == original.substr(pixels)) << c.name;
        // The screen still marks the saturated channels white.
        view().EnsureRendered();
        EXPECT_EQ(view().m_dibDisplay.Bits()[0], 255) << c.name;
        EXPECT_EQ(view().m_dibDisplay.Bits()[1], 255) << c.name;
    }
    host.verifyDone();
}

// The test pattern is a picture of its own, drawn in colour over the size of the picture before it: it has no
// file yet and no FITS cards, so Save asks for a name instead of replacing the picture before it, Save as FIT
// refuses it as a picture that is not a 16-bit FITS, and Save as writes it as the colour picture it is.
TEST_F(PictureFiles, TheTestPatternTakesNeitherTheFileNorTheCardsOfThePictureBefore) {
    testing_support::FitsPicture fits = smallFits();
    fits.width = 40;
    fits.height = 30;
    fits.pixels.assign(40 * 30, 2000);
    fits.cards.push_back(testing_support::fitsValueCard("OBJECT", "'M31'"));
    const std::string colour = bmpBytes(24, 40, 30, [](int, int) { return 0x102030u; });
    const std::string grey = bmpBytes(8, 40, 30, [](int, int) { return 100u; });
    struct Case {
        const char* name;
        std::function<void()> open;
        std::string file, bytes;
    };
    const Case cases[] = {
        {"16-bit FITS", [&] { openFits("m31.fit", fits); }, "m31.fit", testing_support::fitsBytes(fits)},
        {"24-bit BMP", [&] { openBmp("colour.bmp", colour); }, "colour.bmp", colour},
        {"8-bit BMP", [&] { openBmp("grey.bmp", grey); }, "grey.bmp", grey},
    };
    for (const Case& c : cases) {
        app.routeCommand(kCloseFile);
        std::remove(folder.file("pattern.fit").c_str());
        c.open();
        ASSERT_EQ(view().m_bPictureLoaded, 1) << c.name;
        app.routeCommand(kTestPattern);

        host.answerFileDialog({folder.file("pattern.fit")});
        host.answerMessage("Die aktuelle Datei ist kein 16 Bit FIT-File", "Abbruch", platform::IDOK);
        app.routeCommand(kFileSaveAsFit);
        host.verifyDone();
        EXPECT_FALSE(platform::fileExists(folder.file("pattern.fit"))) << c.name;

        const std::size_t dialogs = host.fileDialogs().size();
        host.answerFileDialog({}); // Save asks for a name; cancelled
        app.routeCommand(platform::ID_FILE_SAVE);
        host.verifyDone();
        EXPECT_EQ(host.fileDialogs().size(), dialogs + 1) << c.name;
        EXPECT_TRUE(*platform::readWholeFile(folder.file(c.file)) == c.bytes) << c.name << ": the picture before stays";

        std::remove(folder.file("pattern.bmp").c_str());
        host.answerFileDialog({folder.file("pattern.bmp")});
        host.answerMessage("."); // the file time
        app.routeCommand(platform::ID_FILE_SAVE_AS);
        host.verifyDone();
        const auto saved = platform::readWholeFile(folder.file("pattern.bmp"));
        ASSERT_TRUE(saved) << c.name;
        EXPECT_EQ(static_cast<unsigned char>((*saved)[28]), 24) << c.name << ": a colour picture";
        EXPECT_EQ(static_cast<unsigned char>((*saved)[18]), 40) << c.name << ": as wide as the picture before";
    }
}

// The pattern is a colour picture of bytes: every pixel holds a red, green and blue of 0..255, also at its nine
// bright points and after a picture of another depth, and it is shown as its bytes are (its points white), not
// through the display gain and offset of the picture before.
TEST_F(PictureFiles, TheTestPatternHoldsColourBytesAndShowsItsPointsWhiteAfterAnyPicture) {
    testing_support::FitsPicture fits = smallFits();
    fits.width = 702;
    fits.height = 702;
    fits.pixels.assign(702 * 702, 20000);
    const std::string colour = bmpBytes(24, 702, 702, [](int x, int y) { return static_cast<std::uint32_t>(x ^ y); });
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"16-bit FITS", [&] { openFits("sky.fit", fits); }},
        {"24-bit BMP", [&] { openBmp("colour.bmp", colour); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.routeCommand(kCloseFile);
        c.open();
        ASSERT_EQ(view().m_bPictureLoaded, 1);
        app.routeCommand(kTestPattern);
        CBrelmoView& v = view();
        ASSERT_EQ(v.m_nBitsPerPixel, 24);
        for (int y = 0; y < v.m_nHeight; ++y) {
            for (int x = 0; x < v.m_nWidth; ++x) {
                const int red = v.m_anPixR[y][x], green = v.m_anPixG[y][x], blue = v.m_anPix[y][x] - red - green;
                ASSERT_TRUE(red >= 0 && red <= 255 && green >= 0 && green <= 255 && blue >= 0 && blue <= 255)
                    << "at " << x << "," << y << ": " << v.m_anPix[y][x] << " " << red << " " << green;
            }
        }
        EXPECT_EQ(v.m_anPixR[100][100], 250);
        EXPECT_EQ(v.m_anPixG[100][100], 250);
        v.EnsureRendered();
        const std::uint8_t* bits = v.m_dibDisplay.Bits();
        const int height = v.m_dibDisplay.GetSize().cy;
        const std::size_t stride = (3 * static_cast<std::size_t>(v.m_dibDisplay.GetSize().cx) + 3) / 4 * 4;
        auto shown = [&](int x, int y) { return bits + (height - 1 - y) * stride + 3 * static_cast<std::size_t>(x); };
        for (int y : {100, 400, 700}) {
            for (int x : {100, 400, 700}) {
                EXPECT_EQ(v.m_anPix[y][x] - v.m_anPixR[y][x] - v.m_anPixG[y][x], 255) << x << "," << y;
                EXPECT_EQ(shown(x, y)[0] + shown(x, y)[1] + shown(x, y)[2], 3 * 255) << x << "," << y << ": white";
            }
        }
        EXPECT_EQ(shown(50, 50)[0], v.m_anPix[50][50] - v.m_anPixR[50][50] - v.m_anPixG[50][50]) << "blue as it is";
        EXPECT_EQ(shown(50, 50)[2], v.m_anPixR[50][50]) << "red as it is";
    }
}

// A file that "Open dark or flat" or the list open refuses (here a BMP chosen under "All Files") does not name
// the window: the picture shown keeps its own name, so Save cannot write it over the refused file.
TEST_F(PictureFiles, AFileRefusedByTheDarkFlatOrListOpenDoesNotNameThePictureShown) {
    const std::string shownBmp = folder.write(
        "shown.bmp", bmpBytes(24, 20, 20, [](int x, int y) { return static_cast<std::uint32_t>(x + 7 * y); }));
    const std::string refused = bmpBytes(24, 20, 20, [](int, int) { return 0x808080u; });
    testing_support::FitsPicture fits = smallFits();
    const std::string good = folder.write("good.fit", testing_support::fitsBytes(fits));
    struct Case {
        const char* name;
        int command;
        bool withGoodFirst;
        std::string shownName;
    };
    const Case cases[] = {
        {"dark or flat open", kFileOpenDarkFlat, false, shownBmp},
        {"list open", kFileOpenFitList, false, shownBmp},
        {"list open after a FITS read", kFileOpenFitList, true, good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.routeCommand(kCloseFile);
        openBmp("shown.bmp", *platform::readWholeFile(shownBmp));
        const std::string other = folder.write("other.bmp", refused);
        std::vector<std::string> chosen = {other};
        if (c.withGoodFirst) chosen.insert(chosen.begin(), good);
        host.answerFileDialog(chosen);
        host.answerMessage("keine FIT-Datei", "Abbruch:", platform::IDOK);
        app.routeCommand(c.command);
        host.verifyDone();
        EXPECT_EQ(std::string(view().m_szFileName), c.shownName);
        if (c.shownName == shownBmp) {
            app.routeCommand(platform::ID_FILE_SAVE); // saved in place, as the BMP it is
        } else {
            host.answerFileDialog({}); // a FITS picture's name is asked for
            app.routeCommand(platform::ID_FILE_SAVE);
        }
        host.verifyDone();
        EXPECT_TRUE(*platform::readWholeFile(other) == refused) << "the refused file stays as it was";
    }
}

// A FITS picture read into the display bitmap of the picture before (the later files of the list open) gets a
// bitmap of its own when that one does not fit it: after a refused first file the bitmap was the 8-bit one of
// an earlier BMP, and a larger later file was shown and saved cut to the first one's size.
TEST_F(PictureFiles, ListFilesOfAnotherSizeThanTheBitmapBeforeAreShownAndSavedWhole) {
    testing_support::FitsPicture small = smallFits(), large = smallFits();
    small.width = 40;
    small.height = 30;
    small.pixels.assign(40 * 30, 3000);
    large.width = 60;
    large.height = 50;
    large.pixels.assign(60 * 50, 3000);
    const std::string bad = folder.write("list/bad.fit", "no FITS file");
    const std::string s = folder.write("list/small.fit", testing_support::fitsBytes(small));
    const std::string l = folder.write("list/large.fit", testing_support::fitsBytes(large));
    struct Case {
        const char* name;
        std::vector<std::string> files;
        int width, height;
    };
    const Case cases[] = {
        {"refused first file after an 8-bit BMP", {bad, s}, 40, 31},
        {"larger second file", {s, l}, 60, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.routeCommand(kCloseFile);
        openBmp("grey.bmp", bmpBytes(8, 20, 20, [](int x, int y) { return static_cast<std::uint32_t>(x + y); }));
        host.answerFileDialog(c.files);
        if (c.files[0] == bad) host.answerMessage("keine FIT-Datei", "Abbruch:", platform::IDOK);
        app.routeCommand(kFileOpenFitList);
        host.verifyDone();
        ASSERT_EQ(view().m_nWidth, c.width);
        EXPECT_EQ(view().m_dibDisplay.GetSize(), (platform::Size{c.width, c.height}));
        EXPECT_EQ(view().m_dibDisplay.BitCount(), 24);

        std::remove(folder.file("out.bmp").c_str());
        host.answerFileDialog({folder.file("out.bmp")});
        host.answerMessage("."); // the file time
        app.routeCommand(platform::ID_FILE_SAVE_AS);
        host.verifyDone();
        const auto saved = platform::readWholeFile(folder.file("out.bmp"));
        ASSERT_TRUE(saved);
        EXPECT_EQ(static_cast<unsigned char>((*saved)[28]), 24);
        EXPECT_EQ(static_cast<unsigned char>((*saved)[18]), c.width);
        EXPECT_EQ(static_cast<unsigned char>((*saved)[22]), c.height);
    }
}

// The magnifier and the star dialog take the kind of the picture shown, not whether a FITS picture was read
// earlier in the window: a BMP after a FITS picture showed its star patch divided by 256 (all black) and was
// called "FIT-Bild"; the FITS picture itself keeps both.
TEST_F(PictureFiles, InspectionDialogsTakeTheKindOfThePictureShown) {
    testing_support::FitsPicture fits = smallFits();
    fits.width = 60;
    fits.height = 60;
    fits.pixels.assign(60 * 60, 20);
    fits.pixels[(60 - 30) * 60 + 30] = 25600; // file row 30 from the bottom: plane row 30
    const std::string grey = bmpBytes(8, 60, 60, [](int x, int y) { return x == 30 && y == 30 ? 250u : 20u; });
    struct Case {
        const char* name;
        std::function<void()> open;
        int fit, patch;
    };
    const Case cases[] = {
        {"BMP in a fresh window", [&] { openBmp("a.bmp", grey); }, 0, 250},
        {"BMP after a FITS picture",
         [&] {
             openFits("a.fit", fits);
             openBmp("a.bmp", grey);
         },
         0, 250},
        {"FITS picture", [&] { openFits("a.fit", fits); }, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.routeCommand(kCloseFile);
        c.open();
        CBrelmoView& v = view();
        ASSERT_EQ(v.m_nWidth, 60);
        v.m_nStars = 1;
        v.m_anStarX[0] = v.m_anStarY[0] = 30;
        v.m_abStarFlags[0] = 0;
        int fit = -1, patch = -1;
        host.answerDialog(132,
                          {platform::DialogStep::run([&](platform::Dialog& d) { fit = static_cast<Lupe&>(d).m_bFit; }),
                           platform::DialogStep::ok()});
        click(30, 30);
        host.answerDialog(134, {platform::DialogStep::run(
                                    [&](platform::Dialog& d) { patch = static_cast<Stern&>(d).m_anPatch[20][20]; }),
                                platform::DialogStep::cancel()});
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        const float zoom = v.m_fZoom;
        v.onRButtonDown(platform::MK_RBUTTON,
                        canvas.toDevice(platform::Point{static_cast<int>(100 + 30.5f * zoom),
                                                        static_cast<int>(-(100 + 30.5f * zoom))}));
        host.verifyDone();
        EXPECT_EQ(fit, c.fit);
        EXPECT_EQ(patch, c.patch);
    }
}

// A FITS file that is refused leaves the picture shown with its own description: its time, camera and cards are
// those of the file it was read from, and Save as FIT writes them, not the refused file's.
TEST_F(PictureFiles, ARefusedFitsFileLeavesThePictureItsOwnCards) {
    testing_support::FitsPicture good;
    good.width = 40;
    good.height = 30;
    good.pixels.assign(40 * 30, 3000);
    good.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'"),
                  testing_support::fitsValueCard("OBJECT", "'M31'"), testing_support::fitsValueCard("EXPTIME", "30.0")};
    openFits("m31.fit", good);
    ASSERT_EQ(view().m_bPictureLoaded, 1);
    const std::string date = view().m_szPictureDate;
    const std::string exposure = view().m_szExposure;
    const int camera = view().m_nCameraType;

    testing_support::FitsPicture refused = good;
    refused.cards = {testing_support::fitsValueCard("DATE-OBS", "'2099-09-09T01:02:03'"),
                     testing_support::fitsValueCard("OBJECT", "'WRONG'"),
                     testing_support::fitsValueCard("EXPTIME", "999.0"),
                     testing_support::fitsValueCard("INSTRUME", "'Canon EOS 350D'")};
    struct Case {
        const char* name;
        std::function<void(testing_support::FitsPicture&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"8 bits", [](auto& p) { p.bitpix = 8; }, "kein FIT mit 16 oder 32 Bit"},
        {"cube", [](auto& p) { p.naxis = 3; }, "NAXIS=3"},
        {"short", [](auto& p) { p.cutBytes = 500; }, "kürzer als ihr Header"},
        {"compressed", [](auto& p) { p.cards.push_back(testing_support::fitsCard("COMMENT Compressed data")); },
         "Compressed Files"},
    };
    for (const Case& c : cases) {
        testing_support::FitsPicture bad = refused;
        c.spoil(bad);
        host.answerMessage(c.message);
        openFits("bad.fit", bad);
        host.verifyDone();
        EXPECT_EQ(view().m_anPix[10][10], 3000) << c.name;
        EXPECT_EQ(view().m_szPictureDate, date) << c.name;
        EXPECT_EQ(view().m_szExposure, exposure) << c.name;
        EXPECT_EQ(view().m_nCameraType, camera) << c.name;

        const std::string out = folder.file(std::string("saved ") + c.name + ".fit");
        host.answerFileDialog({out});
        host.answerMessage("."); // the file time
        app.routeCommand(kFileSaveAsFit);
        host.verifyDone();
        const std::string saved = platform::readWholeFile(out).value_or("");
        const std::string header = saved.substr(0, std::min<std::size_t>(saved.size(), 2880));
        EXPECT_NE(header.find("2024-03-01T21:05:13"), std::string::npos) << c.name;
        EXPECT_NE(header.find("'M31'"), std::string::npos) << c.name;
        EXPECT_EQ(header.find("2099"), std::string::npos) << c.name;
        EXPECT_EQ(header.find("WRONG"), std::string::npos) << c.name;
    }
}

// A BMP has no exposure, telescope or time kind of its own: those of the picture before were shown in its status
// line and written into the result file of its series. Its colour is its own too: after a colour picture an
// 8-bit BMP was measured with the earlier picture's red and green and its darks refused as a colour camera's.
TEST_F(PictureFiles, ABmpIsDescribedByItselfNotByThePictureBefore) {
    testing_support::FitsPicture fits = smallFits();
    fits.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'"),
                  testing_support::fitsValueCard("EXPTIME", "30.0"),
                  testing_support::fitsValueCard("TELESCOP", "'C8'")};
    const auto grey = [](int x, int y) { return (x + y) % 200; };
    for (const bool pgmBefore : {false, true}) {
        for (const int bits : {8, 24}) {
            SCOPED_TRACE(std::string(pgmBefore ? "PGM" : "FITS") + " before a " + std::to_string(bits) + "-bit BMP");
            if (pgmBefore) {
                host.answerFileDialog({folder.write("sensor.pgm", testing_support::sensorPgm(16, 8, grey))});
                host.answerMessage("Deshalb bitte die Zeitangaben prüfen.");
                app.routeCommand(kFileOpenPgm);
                ASSERT_EQ(view().m_bColour, 1);
            } else {
                openFits("m31.fit", fits);
                ASSERT_NE(std::string(view().m_szExposure), "ka");
            }
            openBmp("picture.bmp", bmpBytes(bits, 16, 8, [](int x, int) { return x * 0x010101u; }));
            host.verifyDone();
            const CBrelmoView& v = view();
            EXPECT_EQ(std::string(v.m_szExposure), "ka");
            EXPECT_EQ(std::string(v.m_szHeaderText1), "ka");
            EXPECT_EQ(std::string(v.m_szTimeKind), "");
            EXPECT_EQ(v.m_bColour, bits == 24 ? 1 : 0);
        }
    }
}

// The test pattern is made when it is made: Save as gave it the file time of the picture before it.
TEST_F(PictureFiles, TheTestPatternIsSavedWithItsOwnTimeNotThatOfThePictureBefore) {
    constexpr std::int64_t old = 1577880000; // 2020-01-01 noon
    const std::string grey = folder.write("old.bmp", bmpBytes(8, 40, 30, [](int, int) { return 100u; }));
    ASSERT_TRUE(platform::setFileModifiedTime(grey, old));
    host.answerFileDialog({grey});
    app.routeCommand(kFileOpenBmp);
    app.routeCommand(kTestPattern);
    host.answerFileDialog({folder.file("pattern.bmp")});
    host.answerMessage("."); // the pattern's time
    app.routeCommand(platform::ID_FILE_SAVE_AS);
    host.verifyDone();
    EXPECT_EQ(messages().back().first.find("2020"), std::string::npos) << messages().back().first;
    EXPECT_GT(platform::fileModifiedTime(folder.file("pattern.bmp")).value_or(0), old + 86400);
}

// A profile, an active area or a distance half clicked on one picture is not finished on the next one: its first
// point lay on the picture before (an area's first corner was even replaced by the new picture's whole area).
TEST_F(PictureFiles, AHalfClickedProfileAreaOrDistanceEndsWithANewPicture) {
    const std::string first = bmpBytes(8, 40, 30, [](int x, int) { return 50u + x; });
    struct Start {
        const char* name;
        std::function<void()> begin;
    };
    const Start starts[] = {
        {"profile", [&] { view().onKeyDown('P', 1, 0); }},
        {"area", [&] { view().onKeyDown('A', 1, 0); }},
        {"distance", [&] { app.routeCommand(kDistanceMeasurement); }},
    };
    for (const Start& s : starts) {
        for (const bool fitsNext : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (fitsNext ? ", then a FITS picture" : ", then a BMP"));
            app.routeCommand(kCloseFile);
            openBmp("first.bmp", first);
            s.begin();
            click(30, 20);
            if (fitsNext)
                openFits("next.fit", smallFits());
            else
                openBmp("next.bmp", bmpBytes(8, 40, 30, [](int, int) { return 90u; }));
            CBrelmoView& v = view();
            EXPECT_EQ(v.m_nProfileMode, 0);
            EXPECT_EQ(v.m_nAreaMode, 0);
            const std::vector<int> whole = {0, v.m_nWidth, v.m_nHeight, 0};
            click(1, 1); // would end the profile, area or distance; opens nothing of its own so near the edge
            host.verifyDone();
            EXPECT_EQ(std::vector<int>(v.m_rcArea, v.m_rcArea + 4), whole) << "the active area is the picture";
        }
    }
}

// The hot-pixel commands find nothing hot in a smooth 8-bit picture; it stays grey on the screen and Save writes
// its own bytes back, also when a colour picture came before it and left its channels in planes 1 and 2 (the
// standard processing's hot-pixel step included).
TEST_F(PictureFiles, HotPixelCommandsKeepAnEightBitPictureAfterAColourOne) {
    const std::string colour = bmpBytes(24, 40, 30, [](int, int) { return 0x3C4650u; });
    const std::string grey = bmpBytes(8, 40, 30, [](int x, int) { return 100u + x; });
    const std::size_t pixels = 54 + 4 * 256;
    struct Case {
        const char* name;
        int command; // 0: the standard processing's hot-pixel step while the picture is read
    };
    for (const Case& c :
         {Case{"HotPix +500", kProcessHotPix500}, Case{"HotPix +100", kHotPix100}, Case{"standard processing", 0}}) {
        app.routeCommand(kCloseFile);
        openBmp("colour.bmp", colour);
        view().m_bStdHotPixel = c.command == 0;
        openBmp("grey.bmp", grey);
        view().m_bStdHotPixel = 0;
        CBrelmoView& v = view();
        ASSERT_EQ(v.m_nBitsPerPixel, 8);
        if (c.command != 0) app.routeCommand(c.command);
        EXPECT_EQ(v.m_anPix[10][5], 105) << c.name;
        app.routeCommand(platform::ID_FILE_SAVE);
        const auto saved = platform::readWholeFile(folder.file("grey.bmp"));
        ASSERT_TRUE(saved) << c.name;
        ASSERT_EQ(saved->size(), grey.size()) << c.name;
        EXPECT_TRUE(saved->substr(pixels) == grey.substr(pixels)) << c.name;
    }
    host.verifyDone();
}

// A grey 8-bit BMP holds its own values in every plane, a third of the grey in planes 1 and 2 as a grey FITS
// picture: after a FITS or a white colour picture, the star dialog of a star of 170 warns of no saturation (the
// channels of the picture before made its blue wrap around).
TEST_F(PictureFiles, AnEightBitPictureFillsEveryPlaneWithItsOwnValues) {
    testing_support::FitsPicture sky = smallFits();
    sky.width = 160;
    sky.height = 120;
    sky.pixels.assign(160 * 120, 1000);
    const std::string grey = bmpBytes(8, 160, 120, [](int x, int y) {
        const double dx = x - 60, dy = y - 50;
        return static_cast<std::uint32_t>(20 + 150 * std::exp(-(dx * dx + dy * dy) / 6.0));
    });
    struct Case {
        const char* name;
        std::function<void()> open;
        int processing = 0; // a command that changes plane 0 only, run on the grey picture
    };
    const Case cases[] = {
        {"after a 16-bit FITS picture", [&] { openFits("sky.fit", sky); }},
        {"after a white colour picture",
         [&] { openBmp("white.bmp", bmpBytes(24, 160, 120, [](int, int) { return 0xFFFFFFu; })); }},
        // Plane 0 below red plus green: the blue of the star is none, not a wrapped-around huge value.
        {"smoothed", [] {}, kSmooth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.routeCommand(kCloseFile);
        c.open();
        openBmp("grey.bmp", grey);
        CBrelmoView& v = view();
        ASSERT_EQ(v.m_nBitsPerPixel, 8);
        for (const auto& [x, y] : {std::pair{60, 50}, std::pair{5, 5}, std::pair{159, 119}}) {
            EXPECT_EQ(v.m_anPixR[y][x], v.m_anPix[y][x] / 3) << x << "," << y;
            EXPECT_EQ(v.m_anPixG[y][x], v.m_anPix[y][x] / 3) << x << "," << y;
        }
        // Smoothed four times, the star's peak in plane 0 falls below red plus green.
        for (int k = 0; c.processing && k < 4; ++k) app.routeCommand(c.processing);
        v.m_nWantedStars = 1;
        v.m_nDeltaHell = 30;
        app.routeCommand(kStarsSearch);
        ASSERT_EQ(v.m_nStars, 1);
        std::string info;
        host.answerDialog(
            134, {platform::DialogStep::run([&](platform::Dialog& d) { info = static_cast<Stern&>(d).m_strInfo; }),
                  platform::DialogStep::cancel()});
        view().onRButtonDown(platform::MK_RBUTTON, client(v.m_anStarX[0], v.m_anStarY[0]));
        host.verifyDone();
        EXPECT_NE(info.find("Stern-Nr:"), std::string::npos);
        EXPECT_EQ(info.find("ttigung"), std::string::npos) << info;
    }
}

// "Ceate new image" makes the picture what the display shows, in every row (the window draws only the rows it
// shows), and the picture looks the same afterwards: Save as writes what was shown, and saturated colours keep
// their channels (white is the screen's mark only).
TEST_F(PictureFiles, CreateNewImageTakesTheWholeDisplayAsItLooks) {
    using Pixel = std::function<std::uint32_t(int, int)>;
    struct Case {
        const char* name;
        int bits, width, height;
        Pixel before;
        int display; // command before the copy
        Pixel after;
    };
    const Pixel pureRed = [](int x, int) { return x < 4 ? 0xFF0000u : 0x0A141Eu; };
    const Case cases[] = {
        {"24 bits, brighter", 24, 40, 3000, [](int, int) { return 0x0A141Eu; }, kBrighter,
         [](int, int) { return 0x323C46u; }},
        {"8 bits, brighter", 8, 40, 3000, [](int, int) { return 50u; }, kBrighter, [](int, int) { return 90u; }},
        {"pure red, Renew", 24, 8, 4, pureRed, kRenewPicture, pureRed},
    };
    for (const Case& c : cases) {
        openBmp("before.bmp", bmpBytes(c.bits, c.width, c.height, c.before));
        CBrelmoView& v = view();
        v.setClientSize({800, 600});
        app.routeCommand(c.display);
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.onDraw(canvas);
        app.routeCommand(kCreateNewImage);
        for (const int row : {1, c.height - 2}) {
            const std::uint32_t p = c.after(1, row);
            const std::int32_t sum = c.bits == 8 ? p : (p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16);
            EXPECT_EQ(v.m_anPix[row][1], sum) << c.name << ", row " << row;
        }
        host.answerFileDialog({folder.file("after.bmp")});
        host.answerMessage("."); // the picture's file time
        app.routeCommand(platform::ID_FILE_SAVE_AS);
        const auto saved = platform::readWholeFile(folder.file("after.bmp"));
        ASSERT_TRUE(saved) << c.name;
        const std::string expected = bmpBytes(c.bits, c.width, c.height, c.after);
        ASSERT_EQ(saved->size(), expected.size()) << c.name;
        const std::size_t pixels = c.bits == 8 ? 54 + 4 * 256 : 54;
        EXPECT_TRUE(saved->substr(pixels) == expected.substr(pixels)) << c.name;
    }
    host.verifyDone();
}

// "Ceate new image" on a 16-bit FITS picture: each channel takes the brightness it was shown with at 16-bit scale
// (a sky shown at 30 becomes about 30 x 256 a channel, a column shown white the top), and the picture is shown as
// it was before.
TEST_F(PictureFiles, CreateNewImageOfASixteenBitPictureKeepsWhatWasShown) {
    testing_support::FitsPicture sky = smallFits();
    sky.width = 100;
    sky.height = 100;
    sky.pixels.assign(100 * 100, 20000);
    for (int y = 0; y < 100; ++y) sky.pixels[y * 100 + 50] = 30000;
    openFits("sky.fit", sky);
    CBrelmoView& v = view();
    ASSERT_EQ(v.m_nBitsPerPixel, 16);
    app.routeCommand(kRenewPicture);
    v.EnsureRendered();
    const std::size_t bytes = static_cast<std::size_t>(v.m_dibDisplay.RowStride()) * 100;
    const std::string before(reinterpret_cast<const char*>(v.m_dibDisplay.Bits()), bytes);
    ASSERT_EQ(static_cast<std::uint8_t>(before[3 * 10]), 30) << "the sky's blue as shown";

    app.routeCommand(kCreateNewImage);
    EXPECT_GE(v.m_anPix[40][10], 3 * 30 * 256);
    EXPECT_LT(v.m_anPix[40][10], 3 * 31 * 256);
    EXPECT_EQ(v.m_anPixR[40][10], v.m_anPixG[40][10]);
    EXPECT_EQ(v.m_anPix[40][50], 3 * 65535) << "shown white: every channel at the top";
    app.routeCommand(kZoomIn);
    v.EnsureRendered();
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(v.m_dibDisplay.Bits()), bytes) == before);
    host.verifyDone();
}

// The active area's frame is drawn on the screen only: Save writes the picture's own pixels, grey or colour, and
// the screen shows the frame again afterwards.
TEST_F(PictureFiles, SaveKeepsTheActiveAreaFrameOutOfTheFile) {
    for (const int bits : {8, 24}) {
        const std::string original = bmpBytes(bits, 40, 30, [](int, int) { return 0x646464u; });
        openBmp("area.bmp", original);
        CBrelmoView& v = view();
        v.onKeyDown('A', 1, 0);
        click(5, 5);
        click(30, 20);
        ASSERT_EQ(v.m_nAreaMode, 3) << bits;
        app.routeCommand(platform::ID_FILE_SAVE);
        const auto saved = platform::readWholeFile(folder.file("area.bmp"));
        ASSERT_TRUE(saved) << bits;
        ASSERT_EQ(saved->size(), original.size()) << bits;
        const std::size_t pixels = bits == 8 ? 54 + 4 * 256 : 54;
        EXPECT_TRUE(saved->substr(pixels) == original.substr(pixels)) << bits << " bits";
        v.EnsureRendered();
        const std::size_t frameCorner = static_cast<std::size_t>(29 - 5) * v.m_dibDisplay.RowStride() + 5 * bits / 8;
        EXPECT_NE(v.m_dibDisplay.Bits()[frameCorner], 100) << bits << " bits: the frame on the screen";
        app.routeCommand(kCloseFile);
    }
    host.verifyDone();
}

// "Ausgleich (Dunkelwert)" takes the dark level from the statistics of the picture shown, never those of the
// picture before (here a FITS picture), and takes a third of the darkest sum of the channels from each channel.
TEST_F(PictureFiles, SubtractDarkTakesTheLevelOfEachChannelOfThePictureShown) {
    testing_support::FitsPicture sky = smallFits();
    sky.width = 100;
    sky.height = 100;
    sky.pixels.assign(100 * 100, 20000);
    openFits("sky.fit", sky);
    host.answerMessage("häufigste Helligkeit");
    app.routeCommand(kImageStatistics);
    openBmp("c.bmp", bmpBytes(24, 120, 90, [](int x, int) { return 0x0A141Eu + 0x010101u * x; }));
    CBrelmoView& v = view();
    host.answerMessage("erst Bildstatistik ermitteln", "Ausgleich (Dunkelwert)", platform::IDOK);
    app.routeCommand(kSubtractDark);
    EXPECT_EQ(v.m_anPix[40][30], 60 + 3 * 30) << "no statistics of this picture yet: nothing taken";
    host.answerMessage("häufigste Helligkeit");
    app.routeCommand(kImageStatistics);
    app.routeCommand(kSubtractDark);
    // The darkest sum inside the border lies in one of the first columns (60 + 3 x).
    ASSERT_LT(v.m_nHistMin, 60 + 3 * 20);
    const int level = v.m_nHistMin / 3;
    for (const int x : {30, 100}) {
        EXPECT_EQ(v.m_anPixR[40][x], 10 + x - level) << x;
        EXPECT_EQ(v.m_anPixG[40][x], 20 + x - level) << x;
        EXPECT_EQ(v.m_anPix[40][x], 60 + 3 * x - 3 * level) << x;
    }
    host.verifyDone();
}

// Statistics belong to the picture they were taken of: after a command that makes a new picture or changes its
// values, "Ausgleich (Dunkelwert)" takes no level, and says so, until statistics of the picture shown are taken
// (the pattern's stars, the divided channels would go black with the level of the picture before).
TEST_F(PictureFiles, SubtractDarkTakesNoLevelOfStatisticsTheChangedPictureNoLongerHas) {
    const std::string colours = bmpBytes(24, 120, 90, [](int x, int) { return 0x0A141Eu + 0x010101u * x; });
    testing_support::FitsPicture sky = smallFits();
    sky.width = sky.height = 800;
    sky.pixels.assign(800 * 800, 20000);
    struct Case {
        const char* name;
        std::function<void()> open, change;
    };
    const Case cases[] = {
        {"test pattern after a FITS picture", [&] { openFits("sky.fit", sky); },
         [&] { app.routeCommand(kTestPattern); }},
        {"division", [&] { openBmp("c.bmp", colours); },
         [&] {
             host.answerDialog(152, {platform::DialogStep::setText(1116, "4"), platform::DialogStep::ok()});
             app.routeCommand(kDivide);
         }},
        {"inversion", [&] { openBmp("c.bmp", colours); }, [&] { app.routeCommand(kInvertColour); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        host.answerMessage("häufigste Helligkeit");
        app.routeCommand(kImageStatistics);
        ASSERT_GT(view().m_nHistMin, 3);
        c.change();
        const CBrelmoView& v = view();
        const int at[][2] = {{100, 100}, {30, 173}, {60, 40}, {119, 40}};
        int before[4][3];
        for (int i = 0; i < 4; ++i)
            before[i][0] = v.m_anPix[at[i][1]][at[i][0]], before[i][1] = v.m_anPixR[at[i][1]][at[i][0]],
            before[i][2] = v.m_anPixG[at[i][1]][at[i][0]];
        host.answerMessage("erst Bildstatistik ermitteln", "Ausgleich (Dunkelwert)", platform::IDOK);
        app.routeCommand(kSubtractDark);
        host.verifyDone();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v.m_anPix[at[i][1]][at[i][0]], before[i][0]) << at[i][0] << "," << at[i][1];
            EXPECT_EQ(v.m_anPixR[at[i][1]][at[i][0]], before[i][1]) << at[i][0] << "," << at[i][1];
            EXPECT_EQ(v.m_anPixG[at[i][1]][at[i][0]], before[i][2]) << at[i][0] << "," << at[i][1];
        }
    }
}

// "Normalisation brightness" brings an 8-bit grey picture's brightest pixel to 255, its own top, and Save writes
// the scaled picture (a colour picture's top of 764 would make everything above a third of the star white).
TEST_F(PictureFiles, NormalisationOfAGreyPictureReachesItsOwnTop) {
    const auto star = [](int x, int y) { return std::abs(x - 60) <= 1 && std::abs(y - 45) <= 1; };
    const std::string original = bmpBytes(8, 120, 90, [&](int x, int y) { return star(x, y) ? 215u : 70u; });
    openBmp("n.bmp", original);
    app.routeCommand(kNormaliseBrightness);
    app.routeCommand(platform::ID_FILE_SAVE);
    const auto saved = platform::readWholeFile(folder.file("n.bmp"));
    ASSERT_TRUE(saved);
    const std::string expected = bmpBytes(8, 120, 90, [&](int x, int y) { return star(x, y) ? 255u : 83u; });
    ASSERT_EQ(saved->size(), expected.size());
    EXPECT_TRUE(saved->substr(54 + 4 * 256) == expected.substr(54 + 4 * 256));
    EXPECT_EQ(view().m_anPix[45][60], 255);
    host.verifyDone();
}

// A colour picture's channels stay within their byte and its sum within three of them: the brightest pixel is
// sought inside the border, so a brighter one on the border, and a pure colour, would be scaled beyond them.
TEST_F(PictureFiles, NormalisationOfAColourPictureKeepsItsChannelsWithinTheirByte) {
    const std::string original = bmpBytes(24, 120, 90, [](int x, int y) -> std::uint32_t {
        if (x == 5 && y == 0) return 0xFFFFFFu;   // on the border
        if (x == 60 && y == 45) return 0xC8C8C8u; // the brightest inside: 600
        if (x == 30 && y == 30) return 0xFF0000u; // pure red
        if (x == 31 && y == 30) return 0x00FF00u; // pure green
        if (x == 32 && y == 30) return 0x0000FFu; // pure blue
        return 0x202020u;
    });
    openBmp("c.bmp", original);
    app.routeCommand(kNormaliseBrightness);
    const CBrelmoView& v = view();
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            ASSERT_TRUE(v.m_anPix[y][x] >= 0 && v.m_anPix[y][x] <= 765) << x << "," << y << " " << v.m_anPix[y][x];
            ASSERT_TRUE(v.m_anPixR[y][x] >= 0 && v.m_anPixR[y][x] <= 255) << x << "," << y << " " << v.m_anPixR[y][x];
            ASSERT_TRUE(v.m_anPixG[y][x] >= 0 && v.m_anPixG[y][x] <= 255) << x << "," << y << " " << v.m_anPixG[y][x];
        }
    EXPECT_EQ(v.m_anPix[45][60], 764);
    // A pure colour stays pure: what a channel loses at its top goes nowhere else (blue is plane 0 beyond red
    // and green).
    const int row = 30;
    EXPECT_EQ(v.m_anPixR[row][30], 255);
    EXPECT_EQ(v.m_anPixG[row][30], 0);
    EXPECT_EQ(v.m_anPix[row][30], 255) << "no blue";
    EXPECT_EQ(v.m_anPixR[row][31], 0);
    EXPECT_EQ(v.m_anPixG[row][31], 255);
    EXPECT_EQ(v.m_anPix[row][31], 255) << "no blue";
    EXPECT_EQ(v.m_anPixR[row][32] + v.m_anPixG[row][32], 0);
    EXPECT_EQ(v.m_anPix[row][32], 255) << "blue within its byte";
    host.verifyDone();
}

// Samples beyond the largest value a plane holds are limited to it; opening such a picture says how many were, as
// stars of 250000 and 600000 would otherwise read as one flat value without a word. A picture within it says
// nothing.
TEST_F(PictureFiles, OpeningAFitsPictureSaysHowManySamplesWereLimited) {
    testing_support::FitsPicture bright = smallFits();
    bright.bitpix = 32;
    bright.bzero.reset();
    bright.pixels = {100, 250000, 600000, 100, 100, 196604, 100, 100};
    host.answerMessage("2 Pixel mit Werten ab 196605 auf 196605 begrenzt", "FIT-Datei", platform::IDOK);
    openFits("bright.fit", bright);
    EXPECT_EQ(view().m_bPictureLoaded, 1);
    EXPECT_EQ(view().m_anPix[2][1], 196605);
    bright.pixels = {100, 196604, 100, 100, 100, 100, 100, 100};
    openFits("within.fit", bright);
    host.verifyDone();
}

// A floating-point picture is read as the integer part of its values, so one scaled to 0..1 reads all black:
// opening it says so, with the count of pixels that read 0. A picture with values of 2 and more says nothing.
TEST_F(PictureFiles, OpeningAFloatPictureOfValuesBelowOneSaysItReadsBlack) {
    struct Case {
        const char* name;
        std::vector<double> pixels;
        const char* told; // nullptr: no message
    };
    const Case cases[] = {
        {"all below 1",
         {0.1, 0.12, 0.95, 0.5, 0.1, 0.11, 0.13, 0.0},
         "Das Bild hat keinen Wert über 0, 8 von 8 Pixeln sind 0"},
        {"scaled to 0..1",
         {0.1, 0.12, 1.0, 0.5, 0.1, 0.11, 0.13, 0.0},
         "Das Bild hat keinen Wert über 1, 7 von 8 Pixeln sind 0"},
        {"values of 2 and more", {0.1, 0.12, 2.5, 0.5, 0.1, 0.11, 0.13, 0.0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FitsPicture picture = smallFits();
        picture.bitpix = -32;
        picture.bzero.reset();
        picture.pixels = c.pixels;
        if (c.told) host.answerMessage(c.told, "FIT-Datei", platform::IDOK);
        openFits("normalised.fits", picture);
        EXPECT_EQ(view().m_bPictureLoaded, 1);
        EXPECT_EQ(view().m_anPix[0][2], static_cast<int>(c.pixels[2])) << "the integer part is read";
        host.verifyDone();
    }
}

// The word about limited samples comes whichever command reads the picture, and counts what the reader limited:
// a star smoothed after reading was limited all the same, and a colour cell saturated in every channel of a
// 16-bit camera picture was not limited at all.
TEST_F(PictureFiles, EveryFitsOpenSaysHowManySamplesTheReaderLimited) {
    testing_support::FitsPicture star;
    star.bitpix = 32;
    star.bzero.reset();
    star.width = 120;
    star.height = 90;
    star.pixels.assign(120 * 90, 100);
    for (int y = 44; y <= 46; ++y)
        for (int x = 59; x <= 61; ++x) star.pixels[static_cast<std::size_t>(y) * 120 + x] = 250000;
    star.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")};
    testing_support::FitsPicture colour;
    colour.width = colour.height = 40;
    colour.pixels.assign(40 * 40, 1000);
    for (int y = 10; y <= 11; ++y)
        for (int x = 10; x <= 11; ++x) colour.pixels[static_cast<std::size_t>(y) * 40 + x] = 65535;
    colour.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'"),
                    testing_support::fitsValueCard("INSTRUME", "'QHY8'")};
    const std::string limited = "9 Pixel mit Werten ab 196605 auf 196605 begrenzt";
    struct Case {
        const char* name;
        const testing_support::FitsPicture& picture;
        int command;
        int smoothings;
        std::string message; // empty: none
    };
    const Case cases[] = {
        {"Open FIT", star, kFileOpenFit, 0, limited},
        {"Open FIT, smoothed twice", star, kFileOpenFit, 2, limited},
        {"FIT list", star, kFileOpenFitList, 0, limited},
        {"dark or flat open of a picture", star, kFileOpenDarkFlat, 0, limited},
        {"saturated colour camera cell", colour, kFileOpenFit, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view().m_nSmoothings = c.smoothings;
        host.answerFileDialog({folder.write("bright.fit", testing_support::fitsBytes(c.picture))});
        if (!c.message.empty()) host.answerMessage(c.message, "FIT-Datei", platform::IDOK);
        app.routeCommand(c.command);
        host.verifyDone();
        EXPECT_EQ(view().m_bPictureLoaded, 1);
    }
}
