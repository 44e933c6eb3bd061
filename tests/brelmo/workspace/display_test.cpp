/*
 * Tests the picture display: the colour and grey renderers that turn 32-bit planes into display
 * bytes, and a started window that draws a loaded FITS picture. The renderer tests push single
 * rows through two small helpers, then check that rendering in bands or row by row gives the same
 * bytes as one pass. The window tests load a picture through the open-FITS command with a scripted
 * file dialog, then call prepareCanvas before each onDraw on a recording canvas. They inspect the
 * recorded image and texts, the display bitmap, zoom, scrolled size and status line.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <tuple>

#include "brelmo/app/command_ids.h"
#include "brelmo/picture/render.h"
#include "platform/recording_canvas.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/fits_writer.h"

using namespace brelmo;

using testing_support::StartedBrelmo;

namespace {

// One row of pixels, each given as plane 0, red, green and overlay code.
struct Pixel {
    // Plane values as the window keeps them; a negative one stands for a large unsigned value in
    // the renderer.
    std::int32_t pix, red, green;
    // 0 means no mark; the tests use 100, 200 and 252 to 255 as marks.
    std::uint8_t overlay;
};

// Splits the pixels into separate plane vectors and renders them as one row of width pixels,
// giving three bytes per pixel.
std::vector<std::uint8_t> renderColour(const std::vector<Pixel>& pixels, float contrast, int brightness, bool labels) {
    std::vector<std::int32_t> pix, red, green;
    std::vector<std::uint8_t> overlay;
    for (const Pixel& p : pixels)
        pix.push_back(p.pix), red.push_back(p.red), green.push_back(p.green), overlay.push_back(p.overlay);
    std::vector<std::uint8_t> out(3 * pixels.size());
    // The last PlaneRows field is the row stride in pixels, equal to the width for a single row.
    RenderColourRows({pix.data(), red.data(), green.data(), overlay.data(), static_cast<int>(pixels.size())},
                     static_cast<int>(pixels.size()), 1, contrast, brightness, labels, out.data());
    return out;
}

// Renders the same row with plane 0 and the overlay only, one byte per pixel; the red and green
// planes are passed as null.
std::vector<std::uint8_t> renderGrey(const std::vector<Pixel>& pixels, float contrast, int brightness, bool labels) {
    std::vector<std::int32_t> pix;
    std::vector<std::uint8_t> overlay;
    for (const Pixel& p : pixels) pix.push_back(p.pix), overlay.push_back(p.overlay);
    std::vector<std::uint8_t> out(pixels.size());
    // Only the first and fourth plane pointers are given; the grey renderer reads no colour planes
    // in this test.
    RenderGreyRows({pix.data(), nullptr, nullptr, overlay.data(), static_cast<int>(pixels.size())},
                   static_cast<int>(pixels.size()), 1, contrast, brightness, labels, out.data());
    return out;
}

} // namespace

TEST(PictureRenderers, GainOffsetSaturationAndOverlayCodes) {
    // A grey 16-bit picture of mean 20000: gain 0.1, offset -636.
    const std::vector<Pixel> pixels = {
        {20000, 6666, 6666, 0},     // 30 in every byte
        {30000, 10000, 10000, 0},   // saturated: white
        {-1, 0, 0, 0},              // read as 4294967295: white
        {30000, 10000, 10000, 254}, // saturated under a mark: the mark wins in colour
        {20000, 6666, 6666, 253},
        {6000, 2000, 2000, 255},
        {0, 0, 0, 0}, // below zero after the offset: black
    };
    // Each byte is value × contrast + brightness, cut off at 0 and 255, e.g. 6666 × 0.1 − 636 =
    // 30.6 gives 30. A mark code of 253, 254 or 255 sets one byte to 254 or 255 and the other two
    // to 150.
    EXPECT_EQ(renderColour(pixels, 0.1f, -636, true),
              (std::vector<std::uint8_t>{30,  30,  30,  255, 255, 255, 255, 255, 255, 150, 255,
                                         150, 150, 150, 254, 254, 150, 150, 0,   0,   0}));
    // With labels off, overlay codes are ignored: the marked pixels show their plane values.
    const std::vector<std::uint8_t> noLabels = renderColour(pixels, 0.1f, -636, false);
    // Bytes 9 to 14 are the two marked pixels: saturated white, then plain 30.
    EXPECT_EQ(std::vector<std::uint8_t>(noLabels.begin() + 9, noLabels.begin() + 15),
              (std::vector<std::uint8_t>{255, 255, 255, 30, 30, 30}));

    // Grey: a mark above 128 shows 254, but a saturated pixel stays 255.
    EXPECT_EQ(renderGrey(
                  {{100, 0, 0, 0}, {300, 0, 0, 0}, {-1, 0, 0, 0}, {100, 0, 0, 200}, {300, 0, 0, 200}, {100, 0, 0, 100}},
                  1.0f, -50, true),
              (std::vector<std::uint8_t>{50, 250, 255, 254, 254, 50}));
    // 400 × 1 + 0 passes 255, so saturation beats the mark even though the code is above 128.
    EXPECT_EQ(renderGrey({{400, 0, 0, 200}}, 1.0f, 0, true), (std::vector<std::uint8_t>{255}));
}

// The renderers split their rows into bands on several threads: the bytes are those of one pass over all rows,
// and of a render row by row, for planes with values beyond 16 bits and below 0, every overlay code, labels on
// and off, odd sizes and more bands than rows.
TEST(PictureRenderers, BandsGiveTheBytesOfOnePass) {
    // Sizes include a wide, short picture and a tiny one, so some band counts exceed the rows.
    struct Case {
        int width, rows;
    };
    for (const Case c : {Case{701, 413}, Case{3, 2}, Case{5000, 60}}) {
        const std::size_t cells = static_cast<std::size_t>(c.width) * c.rows;
        std::vector<std::int32_t> pix(cells), red(cells), green(cells);
        std::vector<std::uint8_t> overlay(cells);
        // A fixed seed keeps the random planes the same on every run.
        std::uint32_t seed = 5;
        for (std::size_t i = 0; i < cells; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // seed >> 17 gives red values up to 32767.
            red[i] = static_cast<std::int32_t>(seed >> 17);
            // Green runs up to 69999, past the 16-bit range.
            green[i] = static_cast<std::int32_t>((seed >> 3) % 70000);
            // About one pixel in eleven gets a negative plane 0, which the renderer reads as a
            // large unsigned value.
            pix[i] = seed % 11 == 0 ? -static_cast<std::int32_t>(seed % 5000) : red[i] + green[i] + (seed >> 20);
            // Codes 252 to 255 each appear for one seed residue in nine; the other five residues
            // leave the pixel unmarked.
            overlay[i] = static_cast<std::uint8_t>(seed % 9 < 4 ? 252 + seed % 9 : 0);
        }
        const PlaneRows planes{pix.data(), red.data(), green.data(), overlay.data(), c.width};
        for (const bool labels : {false, true}) {
            std::vector<std::uint8_t> colourOnce(3 * cells), greyOnce(cells);
            // A final band count of 1 makes the single-pass reference.
            RenderColourRows(planes, c.width, c.rows, 0.013f, -20, labels, colourOnce.data(), 1);
            RenderGreyRows(planes, c.width, c.rows, 0.013f, -20, labels, greyOnce.data(), 1);
            // 0 and 500 test the edge cases: no bands requested, and more bands than rows for the
            // two smaller sizes.
            for (const int bands : {0, 2, 3, 7, 500}) {
                // Filled with 77 first, so any byte a band leaves unwritten shows up as a
                // mismatch.
                std::vector<std::uint8_t> colour(3 * cells, 77), grey(cells, 77);
                RenderColourRows(planes, c.width, c.rows, 0.013f, -20, labels, colour.data(), bands);
                RenderGreyRows(planes, c.width, c.rows, 0.013f, -20, labels, grey.data(), bands);
                EXPECT_TRUE(colour == colourOnce) << c.width << " x " << c.rows << " in " << bands << " bands";
                EXPECT_TRUE(grey == greyOnce) << c.width << " x " << c.rows << " in " << bands << " bands";
            }
            // Row by row, as the window draws the rows that come into view: the same bytes.
            std::vector<std::uint8_t> byRows(3 * cells, 77);
            for (int y = 0; y < c.rows; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * c.width;
                // Each call gets pointers moved to the row's first pixel and writes three bytes
                // per pixel at the same offset.
                RenderColourRows({pix.data() + at, red.data() + at, green.data() + at, overlay.data() + at, c.width},
                                 c.width, 1, 0.013f, -20, labels, byRows.data() + 3 * at);
            }
            EXPECT_TRUE(byRows == colourOnce) << c.width << " x " << c.rows << " row by row";
        }
    }
}

class PictureDisplay : public StartedBrelmo {
protected:
    // Writes a flat FITS picture with a date and camera card, then opens it through the window's
    // command.
    void load(int width, int height, double value) {
        testing_support::FitsPicture p;
        p.width = width;
        p.height = height;
        p.pixels.assign(static_cast<std::size_t>(width) * height, value);
        p.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'"),
                   testing_support::fitsValueCard("INSTRUME", "'ATIK'")};
        host.answerFileDialog({folder.write("m31.fit", testing_support::fitsBytes(p))});
        app.routeCommand(kFileOpenFit);
        // The open must succeed, since every later check reads the planes it fills.
        ASSERT_EQ(view().m_bPictureLoaded, 1);
    }
};

TEST_F(PictureDisplay, DrawingPlacesThePictureInTenthMillimetresWithTheStatusLine) {
    load(6, 4, 20000);
    platform::RecordingCanvas canvas;
    view().prepareCanvas(canvas);
    view().onDraw(canvas);

    const auto images = canvas.ofKind(platform::RecordingCanvas::Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    // The zoom is 4 and the margin 100: 6 × 4 + 100 = 124 across, and 5 plane rows × 4 + 100 = 120
    // down, with y negative downwards.
    EXPECT_EQ(images[0]->logical, (std::vector<platform::Point>{{100, -100}, {124, -120}}));
    // A FITS picture of height 4 takes 5 plane rows, because its rows start at 1.
    EXPECT_EQ(images[0]->imageSize, (platform::Size{6, 5}));
    const auto* status = canvas.findText("6 x 5   16 Bit/Pix   FileDate=");
    ASSERT_NE(status, nullptr);
    // The status line sits above the picture at y = −10.
    EXPECT_EQ(status->logical[0], (platform::Point{0, -10}));
    EXPECT_NE(status->text.find("FIT: '2024-03-01T21:05:13'  0 Stars (DeltaHell=50)   0 Darks  0 Flats     ka°C   ka   "
                                "kas  ka   ATIK_UT Smodi=0"),
              std::string::npos)
        << status->text;
    const std::string path = folder.file("m31.fit");
    // The title shows "..." and the last 50 characters of a longer path.
    EXPECT_EQ(view().document()->title(), "..." + (path.size() > 50 ? path.substr(path.size() - 50) : path));

    // At zoom 4 a click at logical (500, -900) is picture pixel (100, 200).
    EXPECT_EQ(view().LogicalToPicture({500, -900}), (platform::Point{100, 200}));
}

TEST_F(PictureDisplay, ZoomStaysWithinOneToSixteenAndTheScrolledAreaFollowsThePicture) {
    load(3000, 800, 1000);
    CBrelmoView& v = view();
    // At zoom 4 the height 200 + 4 × 801 = 3404 stays under a floor of 12000, which is used
    // instead.
    EXPECT_EQ(v.totalSize(), (platform::Size{200 + 4 * 3000, 12000}));
    for (int i = 0; i < 3; ++i) app.routeCommand(kZoomIn);
    // The zoom ends at the upper limit of 16.
    EXPECT_EQ(v.m_fZoom, 16.0f);
    // At zoom 16, 200 + 16 × 801 = 13016 passes the height floor, so the picture sets the size.
    EXPECT_EQ(v.totalSize(), (platform::Size{200 + 16 * 3000, 200 + 16 * 801}));
    for (int i = 0; i < 5; ++i) app.routeCommand(kZoomOut);
    EXPECT_EQ(v.m_fZoom, 1.0f);
    // At zoom 1 both sides fall back to the floor: 3200 becomes 11000.
    EXPECT_EQ(v.totalSize(), (platform::Size{11000, 12000}));
}

TEST_F(PictureDisplay, BrightnessAndContrastCommandsChangeTheDisplayOnly) {
    load(4, 4, 20000);
    CBrelmoView& v = view();
    const int brightness = v.m_nBrightness;
    app.routeCommand(kBrighter);
    app.routeCommand(kDarker);
    // A Brighter followed by a Darker leaves the brightness 20 higher.
    EXPECT_EQ(v.m_nBrightness, brightness + 20);
    app.routeCommand(kContrastHigher);
    EXPECT_FLOAT_EQ(v.m_fContrast, 0.12f);
    // Higher contrast sets 0.12 and lowers the brightness by 0.1666 × 0.12 × 20000 / 3 = 133.28,
    // truncated.
    EXPECT_EQ(v.m_nBrightness, static_cast<int>(brightness + 20 - 0.1666 * 0.12f * 20000 / 3));
    // The commands change only the display; the picture's plane values stay as loaded.
    EXPECT_EQ(v.m_anPix[1][1], 20000);

    // The display bitmap holds the rendered bytes, bottom row first.
    v.m_fContrast = 0.1f;
    v.m_nBrightness = -636;
    app.routeCommand(kRenewPicture);
    v.EnsureRendered();
    // The renderer fills the bitmap only when EnsureRendered is called after the renew command.
    const std::uint8_t* bits = v.m_dibDisplay.Bits();
    // 20000 is rendered as 30 with these settings, the same value as in the renderer test.
    EXPECT_EQ(bits[0], 30);
    // Row 3, fourth byte: the second pixel's first byte, also 30.
    EXPECT_EQ(bits[v.m_dibDisplay.RowStride() * 3 + 3], 30);

    host.answerMessage("SternBezeichnung ist AUS ");
    app.routeCommand(kToggleSelLabels);
    EXPECT_EQ(v.m_bShowSelLabels, 0);
    // New brightness resets the contrast to 1 and the brightness to 0.
    app.routeCommand(kNewBrightness);
    EXPECT_EQ(v.m_fContrast, 1.0f);
    EXPECT_EQ(v.m_nBrightness, 0);
}

TEST_F(PictureDisplay, SelectedStarLabelsAreWrittenBesideTheirStarsOnly) {
    load(80, 40, 100);
    CBrelmoView& v = view();
    // Three stars are selected; only the first has a name.
    v.m_nSelStars = 3;
    v.m_nU = 10;
    std::strcpy(v.m_aSelStars[0].szName, "RR Lyr");
    // Labels drawn: text, position and colour of each.
    auto labels = [&] {
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.onDraw(canvas);
        std::vector<std::tuple<std::string, platform::Point, platform::Color>> drawn;
        for (const auto* text : canvas.texts())
            if (text->logical[0].y != -10) drawn.emplace_back(text->text, text->logical[0], text->textColor);
        return drawn;
    };
    // Read from the settings, not yet tracked: the stars have no position and no label stands anywhere.
    EXPECT_TRUE(labels().empty());

    v.m_aSelStars[0].x = 50;
    v.m_aSelStars[0].y = 20;
    v.m_aSelStars[2].x = 5;
    v.m_aSelStars[2].y = 7;
    const platform::Color blue = platform::rgb(180, 180, 255), red = platform::rgb(255, 180, 180);
    using Label = std::tuple<std::string, platform::Point, platform::Color>;
    // A named star gets its name in blue at 11 pixels to the right and a red "+" at its centre;
    // star 1 has no position and gets no label.
    EXPECT_EQ(labels(), (std::vector<Label>{{"RR Lyr", {(50 + 11) * 4 + 100, -4 * 20 - 100}, blue},
                                            {"+", {50 * 4 + 100, -4 * 20 - 100}, red},
                                            {"2", {(5 + 11) * 4 + 100, -4 * 7 - 100}, red}}));

    v.m_bShowSelLabels = 0;
    EXPECT_TRUE(labels().empty());

    // A closed picture takes its labels with it: the next picture shows none of them.
    v.m_bShowSelLabels = 1;
    // Closing the picture clears the stars' positions, but their names stay.
    app.routeCommand(kCloseFile);
    load(80, 40, 300);
    EXPECT_TRUE(labels().empty());
    EXPECT_STREQ(v.m_aSelStars[0].szName, "RR Lyr") << "the selected stars stay";
}

// The display shows the picture and its marks, nothing else: a flat picture is flat in every displayed pixel (the
// bitmap's rows run bottom-up; its last is the FITS picture's empty row 0).
TEST_F(PictureDisplay, AFlatPictureShowsNoMarksOfItsOwn) {
    load(12, 60, 20000);
    CBrelmoView& v = view();
    v.EnsureRendered();
    const std::uint8_t* bits = v.m_dibDisplay.Bits();
    // 60 rows are checked; the bitmap's last row stands for the empty FITS row 0.
    for (int row = 0; row < 60; ++row)
        for (int byte = 0; byte < 3 * 12; ++byte)
            ASSERT_EQ(bits[row * v.m_dibDisplay.RowStride() + byte], 30) << "bitmap row " << row << ", byte " << byte;
}

TEST_F(PictureDisplay, OnlyTheRowsInTheWindowAreRenderedUntilTheWholeBitmapIsNeeded) {
    load(10, 3000, 20000);
    CBrelmoView& v = view();
    // A 600-unit-high client shows only the top rows of a 3000-row picture.
    v.setClientSize({800, 600});
    platform::RecordingCanvas canvas;
    v.prepareCanvas(canvas);
    v.onDraw(canvas);
    const std::uint8_t* bits = v.m_dibDisplay.Bits();
    const std::size_t stride = v.m_dibDisplay.RowStride();
    // Picture row r is bitmap row 3000 − r, so row 1 lies near the bitmap's end.
    auto displayed = [&](int row) { return bits[(3000 - row) * stride]; }; // bitmap rows run bottom-up
    EXPECT_EQ(displayed(1), 30);
    // Unrendered rows are still zero.
    EXPECT_EQ(displayed(2900), 0) << "far below the window: not drawn yet";

    // Saving needs the whole bitmap.
    host.answerFileDialog({folder.file("all.bmp")});
    host.answerMessage(".");
    app.routeCommand(platform::ID_FILE_SAVE_AS);
    // Save As renders the whole bitmap before writing it.
    EXPECT_EQ(displayed(2900), 30);
}

// After Close File the status line shows no description of the picture that went: no date, temperature, filter,
// exposure, telescope or camera.
TEST_F(PictureDisplay, TheStatusLineAfterCloseFileKeepsNothingOfThePicture) {
    testing_support::FitsPicture p;
    p.width = 8;
    p.height = 6;
    p.pixels.assign(48, 1000);
    p.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'"),
               testing_support::fitsValueCard("INSTRUME", "'ATIK'"),
               testing_support::fitsValueCard("TELESCOP", "'C14'"),
               testing_support::fitsValueCard("CCD-TEMP", "-12.5"),
               testing_support::fitsValueCard("FILTER", "'V'"),
               testing_support::fitsValueCard("EXPTIME", "30.0")};
    host.answerFileDialog({folder.write("m31.fit", testing_support::fitsBytes(p))});
    app.routeCommand(kFileOpenFit);
    ASSERT_EQ(view().m_bPictureLoaded, 1);
    const auto status = [&] {
        platform::RecordingCanvas canvas;
        view().prepareCanvas(canvas);
        view().onDraw(canvas);
        const auto* line = canvas.findText("Bit/Pix");
        return line ? line->text : std::string();
    };
    const std::string loaded = status();
    // Each field of the loaded picture appears in the status line before closing.
    for (const char* shown : {"2024-03-01T21:05:13", "-12.5°C", "  V  ", "30.0s", "C14", "ATIK_UT"})
        EXPECT_NE(loaded.find(shown), std::string::npos) << shown << " in " << loaded;

    app.routeCommand(kCloseFile);
    const std::string closed = status();
    // After the close every field is empty, and the sizes and depth are 0.
    EXPECT_EQ(closed,
              "0 x 0   0 Bit/Pix   FileDate=  FIT:   0 Stars (DeltaHell=50)   0 Darks  0 Flats     °C      s     "
              " Smodi=0");
}
