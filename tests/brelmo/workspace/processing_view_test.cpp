#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "platform/recording_canvas.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/star_picture.h"

using namespace brelmo;
using platform::DialogStep;

namespace {

class ProcessingCommands : public testing_support::StartedBrelmo {
protected:
    // A picture of the given depth with every pixel of colour (r, g, b), plane 0 their sum.
    void picture(int bits, int width, int height, int r, int g, int b) {
        CBrelmoView& v = view();
        v.m_nBitsPerPixel = bits;
        v.m_nWidth = v.m_nNaxis1 = width;
        v.m_nHeight = v.m_nNaxis2 = height;
        v.m_sizePicture = {width, height};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) v.m_anPixR[y][x] = r, v.m_anPixG[y][x] = g, v.m_anPix[y][x] = r + g + b;
    }
};

} // namespace

TEST_F(ProcessingCommands, DivideAsksForXAndCancelChangesNothing) {
    picture(24, 10, 10, 5, 5, 5);
    // The dialog opens with a divisor it accepts: OK at once divides by 1.
    host.answerDialog(
        152, {DialogStep::run([](platform::Dialog& d) { EXPECT_EQ(d.itemText(1116), "1"); }), DialogStep::ok()});
    app.routeCommand(kDivide);
    EXPECT_EQ(view().m_anPix[3][3], 15);
    host.answerDialog(152, {DialogStep::setText(1116, "2"), DialogStep::cancel()});
    app.routeCommand(kDivide);
    EXPECT_EQ(view().m_anPix[3][3], 15);
    host.answerDialog(
        152, {DialogStep::setText(1116, "0"), DialogStep::ok(), DialogStep::setText(1116, "2"), DialogStep::ok()});
    host.answerMessage("zwischen 0.001 und 10000");
    app.routeCommand(kDivide);
    EXPECT_EQ(view().m_anPixR[3][3], 2);
    EXPECT_EQ(view().m_anPix[3][3], 6);
    picture(16, 10, 10, 5, 5, 5);
    host.answerDialog(152, {DialogStep::setText(1116, "2"), DialogStep::ok()});
    host.answerMessage("Baustelle");
    app.routeCommand(kDivide);
    EXPECT_EQ(view().m_anPix[3][3], 15);
    host.verifyDone();
}

TEST_F(ProcessingCommands, StatisticsAndTheBackgroundView) {
    host.answerMessage("kein oder zu kleines Bild geladen");
    app.routeCommand(kImageStatistics);

    picture(8, 150, 120, 0, 0, 100);
    view().m_anPix[105][130] = 40; // the smallest value of its 100 x 100 cell, inside the border of 10
    host.answerMessage("häufigste Helligkeit: 100   (");
    app.routeCommand(kImageStatistics);
    const std::string text = host.messages().back().text;
    EXPECT_NE(text.find("Mittelwert=999.00"), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("minimale  Helligkeit: 40       maximale Helligkeit: 100"), std::string::npos);
    EXPECT_EQ(view().m_nHistMin, 40);

    host.answerMessage("Anzeige Hintergrund", "Warnung:", platform::IDYES);
    app.routeCommand(kBackgroundView);
    EXPECT_EQ(view().m_anPix[5][5], 100);
    host.answerMessage("Anzeige Hintergrund", "Warnung:", platform::IDNO);
    app.routeCommand(kBackgroundView);
    EXPECT_EQ(view().m_anPix[5][5], 100);
    EXPECT_EQ(view().m_anPix[105][5], 100);
    EXPECT_EQ(view().m_anPix[105][105], 40);
    EXPECT_EQ(view().m_anPix[119][149], 40);
    host.verifyDone();
}

TEST_F(ProcessingCommands, PsfFindShowsTheKernelOfTheMarkedStars) {
    host.answerMessage("erst Sterne ermitteln!");
    app.routeCommand(kPsfFind);

    picture(16, 100, 100, 0, 0, 100);
    view().m_anPix[50][50] = 1100;
    CBrelmoView& v = view();
    v.m_nStars = 3;
    v.m_anStarX[1] = v.m_anStarY[1] = 50;
    v.m_anStarRadius[1] = 1;
    v.m_anStarX[2] = 5; // near the edge
    v.m_anStarY[2] = 50;
    v.m_anStarRadius[2] = 4;
    v.m_abStarFlags[2] = 0x40;
    host.answerMessage("Bitte vorher PSF-Sterne festlegen", "Abbruch!", platform::IDOK);
    app.routeCommand(kPsfFind);

    v.m_abStarFlags[1] = 0x40;
    std::string shown;
    host.answerDialog(137, {DialogStep::run([&](platform::Dialog& d) { shown = d.itemText(1024); }), DialogStep::ok()});
    app.routeCommand(kPsfFind);
    EXPECT_EQ(v.m_nPsfStars, 1);
    EXPECT_EQ(v.m_nPsfCentre, 4);
    // The 2 x 2 centre (mean 350) less its mean.
    EXPECT_EQ(shown, "AnzPSF=1  radiusPSF=1\n-250\t-250\t\n-250\t750\t");

    // A search that stops keeps the PSF found: no PSF star marked (the next picture), or no stars at all.
    v.m_abStarFlags[1] = 0;
    host.answerMessage("Bitte vorher PSF-Sterne festlegen", "Abbruch!", platform::IDOK);
    app.routeCommand(kPsfFind);
    v.m_nStars = 0;
    host.answerMessage("erst Sterne ermitteln!");
    app.routeCommand(kPsfFind);
    EXPECT_EQ(v.m_nPsfStars, 1);
    EXPECT_EQ(v.m_nPsfRadius, 1);
    EXPECT_EQ(v.m_nPsfCentre, 4);
    EXPECT_EQ(v.m_anPsf[20][20], 750);
    host.verifyDone();
}

TEST_F(ProcessingCommands, CommandsThatStartOtherWork) {
    host.answerMessage("Profil zwischen 2 Punkten, 2x linke Maustaste", "Profil zwischen 2 Punkten", platform::IDOK);
    app.routeCommand(kProfile);
    EXPECT_EQ(view().m_nProfileMode, 1);
    app.routeCommand(kDistanceMeasurement);
    EXPECT_EQ(view().m_nDistanceMode, 1);
    host.answerMessage("Bitte Taste 'a' drücken");
    app.routeCommand(kDefineActiveArea);
    EXPECT_EQ(view().m_nAreaMode, 1);
    EXPECT_EQ(view().m_bCursorCorner1, 1);
    host.verifyDone();
}

TEST_F(ProcessingCommands, TheHistogramDialogShowsTheStatisticsOfThePicture) {
    host.answerMessage("kein oder zu kleines Bild geladen");
    app.routeCommand(kStatisticDialog); // nothing to count: no dialog
    picture(8, 150, 120, 0, 0, 100);
    for (int x = 20; x < 80; ++x) view().m_anPix[50][x] = 40;
    host.answerDialog(136, {DialogStep::ok()});
    app.routeCommand(kStatisticDialog);
    host.verifyDone();
    const platform::RecordingCanvas* drawn = host.lastAreaPaint(136, 1022);
    ASSERT_NE(drawn, nullptr);
    std::vector<std::pair<int, int>> bars; // bin and height
    for (const auto* r : drawn->ofKind(platform::RecordingCanvas::Kind::Line))
        if (r->logical[0].y == 310) bars.emplace_back(r->logical[0].x, 310 - r->logical[1].y);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].first, 40);
    EXPECT_EQ(bars[1], (std::pair<int, int>{100, 300}));
    EXPECT_GT(bars[0].second, 0);
    EXPECT_LT(bars[0].second, 5);

    // A 16-bit picture: a sky of 1000 with a few stars of 3000; the axis starts at the sky, in brightness.
    picture(16, 150, 120, 0, 0, 1000);
    for (int x = 20; x < 80; ++x) view().m_anPix[50][x] = 3000;
    std::string caption;
    host.answerDialog(136, {DialogStep::run([&](platform::Dialog& d) { caption = d.windowText(); }), DialogStep::ok()});
    app.routeCommand(kStatisticDialog);
    host.verifyDone();
    EXPECT_EQ(caption, "Statistic of pixel-brightness");
    drawn = host.lastAreaPaint(136, 1022);
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn->findText("1000"), nullptr);
    int sky = 0;
    for (const auto* r : drawn->ofKind(platform::RecordingCanvas::Kind::Line))
        if (r->logical[0].y == 310 && 310 - r->logical[1].y == 300) ++sky;
    EXPECT_GT(sky, 5) << "the sky's bin is a bar several pixels wide";
}

// A picture of more than 8 bits is never wrecked without a word: a grey one is inverted over its 16-bit range
// (twice gives it back), a colour one is not inverted, and neither is normalised to the 8-bit scale.
TEST_F(ProcessingCommands, InvertAndNormaliseKeepPicturesOfMoreThanEightBits) {
    CBrelmoView& v = view();
    picture(16, 10, 10, 0, 0, 0);
    v.m_bColour = 0;
    const int values[] = {0, 300, 20000, 65535};
    for (int x = 0; x < 4; ++x) v.m_anPix[2][x] = values[x], v.m_anPixR[2][x] = v.m_anPixG[2][x] = values[x] / 3;
    app.routeCommand(kInvertGrey);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(v.m_anPix[2][x], 65535 - values[x]) << x;
        EXPECT_EQ(v.m_anPixG[2][x], (65535 - values[x]) / 3) << x;
    }
    app.routeCommand(kInvertGrey);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(v.m_anPix[2][x], values[x]) << x;

    // The refusal names the picture's depth as the user knows it; a floating-point picture's BITPIX (-32) is not.
    for (const auto& [bits, told] :
         {std::pair{16, "das Bild mit 16 Bit je Pixel"}, std::pair{-32, "das Bild mit 32 Bit Gleitkomma je Pixel"}}) {
        v.m_nBitsPerPixel = bits;
        host.answerMessage(std::string("nur für 8-Bit-Bilder (BMP, JPG):\n") + told + " bleibt unverändert",
                           "Normalisation brightness", platform::IDOK);
        app.routeCommand(kNormaliseBrightness);
        EXPECT_EQ(v.m_anPix[2][2], 20000) << bits;
    }
    v.m_nBitsPerPixel = 16;

    v.m_bColour = 1; // a colour camera's picture: red + green + blue in plane 0
    host.answerMessage("Farbbild bleibt unverändert", "Invert (B/W only)", platform::IDOK);
    app.routeCommand(kInvertGrey);
    EXPECT_EQ(v.m_anPix[2][2], 20000);

    // An 8-bit grey picture is inverted within its byte, and normalised to its own top.
    picture(8, 30, 30, 0, 0, 100);
    app.routeCommand(kInvertGrey);
    EXPECT_EQ(v.m_anPix[4][4], 155);
    app.routeCommand(kNormaliseBrightness);
    EXPECT_EQ(v.m_anPix[4][4], 255);
    host.verifyDone();
}

// The standard processing runs the steps its settings choose, in order: hot pixels, smoothing, a smaller zoom,
// a brighter display, the star search and the measurement of the stars found.
TEST_F(ProcessingCommands, StandardProcessingRunsTheChosenSteps) {
    testing_support::StarPicture pic(300, 201);
    pic.sky(1000);
    const int stars[][2] = {{60, 50}, {150, 60}, {240, 70}, {90, 150}, {200, 140}};
    for (const auto& s : stars) pic.star(s[0], s[1], 60000, 1.5);
    pic.hotPixel(30, 180, 5000).render();
    loadPicture(pic);
    CBrelmoView& v = view();
    v.m_rcArea[0] = 0, v.m_rcArea[1] = pic.width(), v.m_rcArea[2] = pic.height(), v.m_rcArea[3] = 0;
    v.m_nMeanValue = 1000;
    v.m_fZoom = 4;
    v.m_nBrightness = 0;
    v.m_bStdHotPixel = 1;
    v.m_nSmoothings = 1;
    v.m_nSmallerSteps = 1;
    v.m_nBrighterSteps = 2;
    v.m_bStdSearchStars = 1;
    v.m_bStdMeasure = 1;
    v.m_bMethodAperture = 1;
    v.m_nApertureRadius = 5;
    v.m_nEnvironmentRadius = 12;
    v.m_nWantedStars = 5;
    v.m_nDeltaHell = 100;
    app.routeCommand(kStandardProcessing);
    host.verifyDone();

    EXPECT_NEAR(v.m_anPix[180][30], 1000, 2) << "the hot pixel is gone";
    EXPECT_LT(v.m_anPix[50][60], static_cast<int>(pic.at(60, 50))) << "smoothed: the peak is lower";
    EXPECT_EQ(v.m_fZoom, 2.0f);
    EXPECT_EQ(v.m_nBrightness, 80);
    ASSERT_GE(v.m_nStars, 5);
    for (const auto& s : stars) {
        bool found = false;
        for (int i = 0; i < v.m_nStars; ++i)
            found = found || (std::abs(v.m_anStarX[i] - s[0]) <= 1 && std::abs(v.m_anStarY[i] - s[1]) <= 1 &&
                              v.m_anStarFlux[i] > 30000);
        EXPECT_TRUE(found) << "a measured star at " << s[0] << ", " << s[1];
    }
}

// The PSF filter convolves plane 0 with the kernel (less than 20 pixels from the edge nothing changes) and gives
// planes 1 and 2 a third; a 16-bit picture then hears that the rest is not built.
TEST_F(ProcessingCommands, PsfFilterConvolvesPlaneZeroWithTheKernel) {
    picture(16, 100, 100, 0, 0, 100);
    CBrelmoView& v = view();
    v.m_anPix[50][50] = 1100;
    v.m_anPix[10][10] = 5000;
    // A 2 x 2 kernel of ones over the pixel and those above and to its left: the mean of that square.
    v.m_nPsfRadius = 1;
    v.m_nPsfCentre = 4;
    v.m_anPsf[19][19] = v.m_anPsf[19][20] = v.m_anPsf[20][19] = v.m_anPsf[20][20] = 1;
    host.answerMessage("Baustelle");
    app.routeCommand(kSharpen);
    host.verifyDone();
    EXPECT_EQ(v.m_anPix[50][50], 350);
    EXPECT_EQ(v.m_anPix[51][51], 350);
    EXPECT_EQ(v.m_anPix[50][52], 100);
    EXPECT_EQ(v.m_anPixR[51][50], 350 / 3);
    EXPECT_EQ(v.m_anPix[10][10], 5000) << "the edge of 20 pixels stays";
}

// The PSF filter of a colour picture scales the brightest pixel to twice 764: stars of different brightness keep
// their order and their ratio, as the star search and the photometry that follow sum them.
TEST_F(ProcessingCommands, PsfFilterOfAColourPictureKeepsTheStarsApart) {
    picture(24, 120, 90, 16, 16, 16);
    CBrelmoView& v = view();
    v.CreateDisplayBitmap(90, 120);
    const int stars[] = {600, 450, 300};
    for (int i = 0; i < 3; ++i)
        v.m_anPix[45][60 + i] = stars[i], v.m_anPixR[45][60 + i] = v.m_anPixG[45][60 + i] = stars[i] / 3;
    // A kernel that keeps every pixel as it is.
    v.m_nPsfRadius = 1;
    v.m_nPsfCentre = 1;
    v.m_anPsf[20][20] = 1;
    app.routeCommand(kSharpen);
    host.verifyDone();
    EXPECT_EQ(v.m_anPix[45][60], 1528);
    EXPECT_EQ(v.m_anPix[45][61], 1146);
    EXPECT_EQ(v.m_anPix[45][62], 764);
    EXPECT_EQ(v.m_anPix[30][30], 48 * 764 / 300) << "the sky";
}

// "Ceate new image": what the display shows becomes the picture. A 24-bit picture takes the display bitmap's
// bytes; a 16-bit one the displayed brightness of each channel at 16-bit scale.
TEST_F(ProcessingCommands, CreateNewImageTakesTheDisplayedPicture) {
    struct Case {
        int bits;
        float contrast;
        int brightness;
        int r, g, b;
        int plane0, plane1, plane2; // afterwards, at (40, 40)
    };
    const Case cases[] = {
        {24, 2.0f, 5, 10, 20, 30, 65 + 45 + 25, 25, 45},
        {16, 0.2f, -50, 0, 0, 1000, 1000 * 256 / 5 - 50 * 256, 0, 0},
        {16, 0.2f, 300, 0, 0, 1000, 3 * 65535, 65535, 65535}, // every channel shown white
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, brightness " << c.brightness);
        picture(c.bits, 80, 60, c.r, c.g, c.b);
        CBrelmoView& v = view();
        v.CreateDisplayBitmap(60, 80);
        v.m_fContrast = c.contrast;
        v.m_nBrightness = c.brightness;
        v.RenderByDepth();
        v.EnsureRendered();
        app.routeCommand(kCreateNewImage);
        EXPECT_EQ(v.m_anPix[40][40], c.plane0);
        EXPECT_EQ(v.m_anPixR[40][40], c.plane1);
        EXPECT_EQ(v.m_anPixG[40][40], c.plane2);
        EXPECT_EQ(v.m_bPictureLoaded, 1);
    }
}

// "Ceate new image" treats 8, 16 and 24-bit pictures; a 32-bit or floating-point picture stays as it is, and the
// user is told so.
TEST_F(ProcessingCommands, CreateNewImageSaysThatItLeavesThirtyTwoBitPictures) {
    const struct {
        int bits;
        const char* depth;
    } cases[] = {{32, "das Bild mit 32 Bit je Pixel"}, {-32, "das Bild mit 32 Bit Gleitkomma je Pixel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        picture(c.bits, 80, 60, 0, 0, 20000);
        CBrelmoView& v = view();
        v.CreateDisplayBitmap(60, 80);
        v.m_fContrast = 0.1f;
        v.m_nBrightness = 40;
        v.RenderByDepth();
        v.EnsureRendered();
        host.answerMessage(std::string(c.depth) + " bleibt unver\xC3\xA4ndert", "Ceate new image", platform::IDOK);
        app.routeCommand(kCreateNewImage);
        host.verifyDone();
        EXPECT_EQ(v.m_anPix[40][40], 20000);
        EXPECT_EQ(v.m_fContrast, 0.1f);
        EXPECT_EQ(v.m_nBrightness, 40);
    }
}
