/*
 * Writes small FITS files into a scratch folder with the test support writer and checks what the
 * FITS reader leaves in a picture model. It covers the flipped and padded planes, BZERO and
 * BSCALE, clamping of large and negative samples, colour camera cells, header times, description
 * texts and display settings. The FitsReading fixture owns the folder, a test host that answers
 * the reader's messages, one model reused by every read of a test, and the row buffer. Other tests
 * call the header parser, the time and description readers, the banded decoder and the centre mean
 * directly. They compare these with cfitsio or with sums worked out in the test.
 */
#include <fitsio.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "brelmo/picture/fits_reader.h"
#include "brelmo/picture/picture_reading.h"
#include "tests/support/fits_writer.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_host.h"

using namespace brelmo;

using testing_support::fitsBytes;
using testing_support::fitsCard;
using testing_support::FitsPicture;
using testing_support::fitsString;
using testing_support::fitsValueCard;

namespace {

// A picture model read from a file of the folder by the FITS reader, as a window reads it.
class FitsReading : public testing::Test {
protected:
    // Serialises the picture with fitsBytes, writes it into the scratch folder under name and
    // reads the written path, returning the reader's result code, 0 on success.
    int read(const FitsPicture& picture, const std::string& name = "picture.fit") {
        return readFile(folder.write(name, fitsBytes(picture)));
    }
    // Stores the path in the model's file name before the read, then calls ReadFitsPicture with
    // the fixture's host and row buffer and false as last argument; only the result field is
    // returned.
    int readFile(const std::string& path) {
        std::strcpy(model->m_szFileName, path.c_str());
        return ReadFitsPicture(*model, path, host, rowBuffer.data(), false).result;
    }
    // Fills the planes with something that a reader must not leave behind.
    void dirtyPlanes() {
        // The 20 x 20 corner covers every cell used by the small pictures read after this call, so
        // a 777 left there shows a cell the reader did not write.
        PictureModel& v = *model;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) v.m_anPix[y][x] = v.m_anPixR[y][x] = v.m_anPixG[y][x] = 777;
    }
    // Runs after every test; tests that expect a refused read queue the expected message with
    // answerMessage before the read.
    void TearDown() override { host.verifyDone(); }

    // Each test gets its own folder, so file names such as picture.fit can be reused between
    // tests.
    testing_support::ScratchFolder folder;
    testing_support::TestHost host;
    // One model on the heap, reused by every read of a test; this lets a later read be checked
    // against what an earlier one left behind.
    std::unique_ptr<PictureModel> model{new PictureModel};
    // Sized to kFitsRowBufferBytes and handed to every ReadFitsPicture call.
    std::vector<std::uint8_t> rowBuffer = std::vector<std::uint8_t>(kFitsRowBufferBytes);
};

// The default DATE-OBS card gives the reader a full date and time, so no time warning is raised;
// passing cards replaces that card entirely.
FitsPicture picture(int bitpix, int width, int height, std::vector<double> pixels,
                    std::vector<std::string> cards = {fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")}) {
    FitsPicture p;
    p.bitpix = bitpix;
    p.width = width;
    p.height = height;
    p.pixels = std::move(pixels);
    p.cards = std::move(cards);
    // Only 16-bit pictures keep the writer's BZERO; 32-bit and float pictures are written without
    // one.
    if (bitpix != 16) p.bzero.reset();
    return p;
}

} // namespace

TEST_F(FitsReading, SixteenBitSamplesAreFlippedIntoRowsOneToNaxis2WithBzero) {
    // With 777 in every cell first, the zeros checked in row 0 and in the padding column show that
    // the reader cleared them.
    dirtyPlanes();
    // Three columns, two rows; file row 1 lands in plane row 2. An odd width is padded to an even one.
    ASSERT_EQ(read(picture(16, 3, 2, {0, 32768, 65535, 1, 20000, 40000})), 0);
    // Worked: width 3 is padded to 4, and NAXIS2 2 gives height 3 because plane rows run 1..NAXIS2
    // with row 0 empty. File row 0 {0, 32768, 65535} lands in plane row 2 and file row 1 in plane
    // row 1. The red and green planes hold a third of the value: 20000 / 3 = 6666 and 40000 / 3 =
    // 13333.
    PictureModel& v = *model;
    EXPECT_EQ(v.m_nWidth, 4);
    EXPECT_EQ(v.m_nHeight, 3);
    EXPECT_EQ(v.m_sizePicture, (platform::Size{4, 3}));
    EXPECT_EQ(v.m_nBitsPerPixel, 16);
    EXPECT_EQ(v.m_anPix[2][0], 0);
    EXPECT_EQ(v.m_anPix[2][1], 32768);
    EXPECT_EQ(v.m_anPix[2][2], 65535);
    EXPECT_EQ(v.m_anPix[1][1], 20000);
    EXPECT_EQ(v.m_anPixR[1][1], 6666);
    EXPECT_EQ(v.m_anPixG[1][2], 13333);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(v.m_anPix[0][x], 0) << "row 0 stays empty, column " << x;
    EXPECT_EQ(v.m_anPix[1][3], 0) << "the padding column holds no earlier picture";
    // The date keeps its quotes; a DATE-OBS date is of time kind UT.
    EXPECT_STREQ(v.m_szPictureDate, "'2024-03-01T21:05:13'");
    EXPECT_STREQ(v.m_szTimeKind, "UT");
    EXPECT_STREQ(v.m_szCamera, "NoCam_UT");
}

TEST_F(FitsReading, BzeroAndBscaleAreAppliedAsFitsDefinesThem) {
    struct Case {
        std::optional<double> bzero;
        std::optional<double> bscale;
        std::vector<double> physical;
        std::vector<int> expected;
    };
    // FITS gives physical = BZERO + BSCALE x stored. In case three, physical 40000 is stored as
    // (40000 - 32768) / 2 = 3616 and comes back as 32768 + 2 x 3616 = 40000. Physical values below
    // 0 come back as 0.
    const Case cases[] = {
        {0.0, {}, {-5, 0, 1234, 32767}, {0, 0, 1234, 32767}}, // signed data: not shifted, negatives clamp
        {{}, {}, {7, -7, 100, 200}, {7, 0, 100, 200}},        // no BZERO card: FITS's default 0
        {32768.0, 2.0, {0, 2, 40000, 65534}, {0, 2, 40000, 65534}},
    };
    // Every case reads into the same model; each read overwrites the one row checked.
    for (const Case& c : cases) {
        FitsPicture p = picture(16, 4, 1, c.physical);
        p.bzero = c.bzero;
        p.bscale = c.bscale;
        ASSERT_EQ(read(p), 0);
        // A one-row 16-bit picture lands in plane row 1.
        for (int x = 0; x < 4; ++x) EXPECT_EQ(model->m_anPix[1][x], c.expected[x]) << x;
    }
}

// Samples beyond 16 bits are kept up to the largest value of a colour cell (red + green + blue), which the sum
// of a colour camera's stack holds.
TEST_F(FitsReading, ThirtyTwoBitAndFloatSamplesAreLimitedToAColourCellsSum) {
    // 196605 is 3 x 65535, so 196606 is clamped down to it and -3 up to 0.
    ASSERT_EQ(read(picture(32, 4, 1, {5, 196605, 196606, -3})), 0);
    EXPECT_EQ(model->m_anPix[1][0], 5);
    EXPECT_EQ(model->m_anPix[1][1], 196605);
    EXPECT_EQ(model->m_anPix[1][2], 196605);
    EXPECT_EQ(model->m_anPix[1][3], 0);
    // m_nBitsPerPixel keeps BITPIX as written, 32 here and -32 below.
    EXPECT_EQ(model->m_nBitsPerPixel, 32);

    // Floating point: file row 1 to plane row 0, no flip; integer part; below 0 and above the limit limited.
    dirtyPlanes();
    // Worked: 1234.7 gives 1234, 0.5 and -20 give 0, and 1e9 is clamped to 196605. The second file
    // row {3, 4, 5, 6} lands in plane row 1.
    ASSERT_EQ(read(picture(-32, 4, 2, {1234.7, 0.5, -20.0, 1e9, 3, 4, 5, 6})), 0);
    EXPECT_EQ(model->m_anPix[0][0], 1234);
    EXPECT_EQ(model->m_anPix[0][1], 0);
    EXPECT_EQ(model->m_anPix[0][2], 0);
    EXPECT_EQ(model->m_anPix[0][3], 196605);
    EXPECT_EQ(model->m_anPix[1][3], 6);
    // dirtyPlanes ran before this read, so the zero in row 2 shows the reader cleared the row
    // below a float picture.
    EXPECT_EQ(model->m_anPix[2][0], 0) << "the row below the picture holds nothing of an earlier one";
    EXPECT_EQ(model->m_nBitsPerPixel, -32);
}

TEST_F(FitsReading, KeywordsAndDataOfAHeaderOfSeveralBlocksAreFound) {
    std::vector<std::string> cards;
    // 40 HISTORY cards plus the mandatory ones exceed the 36 cards of one 2880-byte block.
    // DATE-OBS, EXPTIME and the data therefore lie past the first block.
    for (int i = 0; i < 40; ++i) cards.push_back(testing_support::fitsCard("HISTORY filler card"));
    cards.push_back(fitsValueCard("DATE-OBS", "'2024-05-06T01:02:03'"));
    cards.push_back(fitsValueCard("EXPTIME", "120.0"));
    ASSERT_EQ(read(picture(16, 2, 1, {1000, 2000}, cards)), 0);
    EXPECT_STREQ(model->m_szPictureDate, "'2024-05-06T01:02:03'");
    // The EXPTIME value is kept as its text, 120.0.
    EXPECT_STREQ(model->m_szExposure, "120.0");
    EXPECT_EQ(model->m_anPix[1][0], 1000);
    EXPECT_EQ(model->m_anPix[1][1], 2000);
}

TEST_F(FitsReading, ColourCamerasAreDecodedInTwoByTwoCellsMirrored) {
    // An ASCOM camera counts as a QHY8: 4 x 2 samples give two cells in plane row 1, columns 3 and 2.
    const FitsPicture p =
        picture(16, 4, 2,
                {100, 200, 110, 210, //
                 300, 400, 310, 410},
                {fitsValueCard("INSTRUME", "'ASCOM Camera'"), fitsValueCard("DATE-LOC", "'2024-01-02T03:04:05'")});
    // No cell of this picture fills columns 0 and 1, so they must come back 0 and not 777.
    dirtyPlanes();
    ASSERT_EQ(read(p), 0);
    PictureModel& v = *model;
    // An ASCOM camera gets camera type 2 and the QHY8 name with the LT time kind of DATE-LOC.
    EXPECT_EQ(v.m_nCameraType, 2);
    EXPECT_STREQ(v.m_szCamera, "QHY8_LT");
    EXPECT_EQ(v.m_bColour, 1);
    // NAXIS values count cells: 4 x 2 samples give 2 x 1 cells, and the height is 1 cell row plus
    // the empty row 0.
    EXPECT_EQ(v.m_nNaxis1, 2);
    EXPECT_EQ(v.m_nNaxis2, 1);
    EXPECT_EQ(v.m_nHeight, 2);
    // Cell 0: red 100, green (200 + 300) / 2, blue 400, at column h1 + 1 = 3.
    EXPECT_EQ(v.m_anPixR[1][3], 100);
    EXPECT_EQ(v.m_anPixG[1][3], 250);
    EXPECT_EQ(v.m_anPix[1][3], 100 + 250 + 400);
    // Cell 1 sits left of cell 0, at column 2: red 110, green (210 + 310) / 2 = 260, blue 410.
    EXPECT_EQ(v.m_anPixR[1][2], 110);
    EXPECT_EQ(v.m_anPix[1][2], 110 + 260 + 410);
    EXPECT_EQ(v.m_anPix[1][0], 0);
    EXPECT_EQ(v.m_anPix[1][1], 0);
    EXPECT_STREQ(v.m_szColourPattern, "TRTGTB");
}

TEST_F(FitsReading, CameraRowsThatChangeTheDecoding) {
    // QHY9: no flip, zoom 2 and a fixed active area.
    ASSERT_EQ(read(picture(16, 200, 100, {42},
                           {fitsValueCard("INSTRUME", "'QHY9'"), fitsValueCard("DATE", "'2024-01-01'"),
                            fitsValueCard("TIME", "'10:00:00'")})),
              0);
    PictureModel& v = *model;
    // QHY9 is camera type 12. Only the first sample is given, and finding it in plane row 0 shows
    // that file row 0 is not flipped.
    EXPECT_EQ(v.m_nCameraType, 12);
    EXPECT_EQ(v.m_anPix[0][0], 42);
    EXPECT_EQ(v.m_fZoom, 2.0f);
    EXPECT_EQ(v.m_bAreaIsPicture, 0);
    // The active area is fixed for this camera and does not follow the picture's 200 x 100 size.
    EXPECT_EQ(v.m_rcArea[0], 50);
    EXPECT_EQ(v.m_rcArea[1], 100);
    EXPECT_EQ(v.m_rcArea[2], 70);
    EXPECT_EQ(v.m_rcArea[3], 50);

    // ST-8 with an even width: its rows stay aligned with the file's rows.
    ASSERT_EQ(read(picture(16, 2, 2, {1, 2, 3, 4},
                           {fitsValueCard("INSTRUME", "'ST-8'"), fitsValueCard("DATE-OBS", "'2024-01-01T00:00:00'")})),
              0);
    // For ST-8, file row 0 {1, 2} lands in plane row 2 and file row 1 {3, 4} in plane row 1, the
    // same flipped layout as the generic 16-bit case.
    EXPECT_EQ(v.m_nCameraType, 13);
    EXPECT_EQ(v.m_nNaxis1, 3);
    EXPECT_EQ(v.m_anPix[2][0], 1);
    EXPECT_EQ(v.m_anPix[2][1], 2);
    EXPECT_EQ(v.m_anPix[1][0], 3);
    EXPECT_EQ(v.m_anPix[1][1], 4);

    // Seestar: colour cells.
    ASSERT_EQ(
        read(picture(16, 2, 2, {10, 20, 30, 40},
                     {fitsValueCard("INSTRUME", "'Seestar S50'"), fitsValueCard("DATE-OBS", "'2024-01-01T00:00:00'")})),
        0);
    // Seestar is camera type 30; its 2 x 2 samples form one cell: 10 + (20 + 30) / 2 + 40 = 75, in
    // plane row 1, column 2.
    EXPECT_EQ(v.m_nCameraType, 30);
    EXPECT_STREQ(v.m_szCamera, "Seestar_S69");
    EXPECT_EQ(v.m_anPix[1][2], 10 + 25 + 40);
}

TEST(FitsTime, EveryRuleOfThePictureTime) {
    struct Case {
        std::vector<std::string> cards;
        const char* date;
        const char* kind;
        bool failed;
        std::vector<std::string> warnings;
    };
    // DATE-LOC wins over DATE-OBS and gives LT. A date without a time is kept and warned about.
    // Decimal hours 20.2505 give 20 h, 0.2505 x 60 = 15.03 min and 0.03 x 60 = 1.8 s, written as
    // 02. A DATE-OBS without its closing quote makes the read fail. A DATE in day.month.year order
    // comes back year first.
    const Case cases[] = {
        {{fitsValueCard("DATE-LOC", "'2024-03-01T21:05:13'"), fitsValueCard("DATE-OBS", "'2000-01-01T00:00:00'")},
         "'2024-03-01T21:05:13'",
         "LT",
         false,
         {}},
        {{fitsValueCard("DATE-LOC", "'2024-03-01'")}, "'2024-03-01'", "LT", false, {"DATE-LOC= ist ohne Zeitangabe"}},
        {{fitsValueCard("DATE-BEG", "'2024-03-01T01:00:00'")}, "'2024-03-01T01:00:00'", "UT_BEGIN", false, {}},
        {{fitsValueCard("DATE-BEG", "'2024-03-01'")},
         "'2024-03-01'",
         "UT_BEGIN",
         false,
         {"DATE-BEG= ist ohne Zeitangabe"}},
        {{fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13.25'")}, "'2024-03-01T21:05:13.25'", "UT", false, {}},
        {{fitsValueCard("DATE-OBS", "'2024-03-01'"), fitsValueCard("TIME-OBS", "'21:05:13'")},
         "'2024-03-01T21:05:13'",
         "UT",
         false,
         {}},
        // A CCD frame with the date alone in DATE-OBS and its time in UT, as a string or as decimal hours.
        {{fitsValueCard("DATE-OBS", "'2013-07-13'"), fitsValueCard("UT", "'20:15:02.5 '")},
         "'2013-07-13T20:15:02.5'",
         "UT",
         false,
         {}},
        {{fitsValueCard("DATE-OBS", "'2013-07-13'"), fitsValueCard("UT", "20.2505 / hours")},
         "'2013-07-13T20:15:02'",
         "UT",
         false,
         {}},
        {{fitsValueCard("DATE-OBS", "'2013-07-13'")}, "", "", false, {"Fehler mit Zeit im Header"}},
        {{fitsValueCard("DATE-OBS", "'2024-03-01"), fitsValueCard("TIME-OBS", "'21:05:13'")}, "", "UT", true, {}},
        {{fitsValueCard("DATE", "'01.03.2024'"), fitsValueCard("TIME", "'21:05:13'")},
         "'2024-03-01T21:05:13'",
         "LT",
         false,
         {}},
        {{fitsValueCard("DATE", "'2024-03-01'"), fitsValueCard("TIME", "'21:05:13'")},
         "'2024-03-01T21:05:13'",
         "LT",
         false,
         {}},
        {{}, "", "", false, {"Fehler mit Zeit im Header"}},
        {{testing_support::fitsCard("COMMENT Date = 1.3.2024"), testing_support::fitsCard("COMMENT Time = 21:05")},
         "",
         "",
         false,
         {"ERROR  Kamera ist wahrscheinlich eine ST-7, compressed File  ", "Fehler mit Zeit im Header"}},
    };
    for (const Case& c : cases) {
        // Each case builds a 1 x 1 picture without pixels whose cards are only the case's own, so
        // no default DATE-OBS is present.
        FitsPicture p = picture(16, 1, 1, {}, c.cards);
        FitsHeader header;
        ASSERT_EQ(ParseFitsHeader(fitsBytes(p), header), FitsHeaderStatus::Ok);
        const FitsTime t = ReadFitsTime(header);
        // The first card names the case in failure messages.
        const std::string label = c.cards.empty() ? "no cards" : c.cards[0];
        EXPECT_EQ(t.failed, c.failed) << label;
        // Date and kind are compared only when the read did not fail.
        if (!c.failed) {
            EXPECT_EQ(t.date, c.date) << label;
            EXPECT_EQ(t.kind, c.kind) << label;
        }
        std::vector<std::string> warnings;
        // Warnings are pairs; only their first strings are compared, in order.
        for (const auto& w : t.warnings) warnings.push_back(w.first);
        EXPECT_EQ(warnings, c.warnings) << label;
    }
}

TEST(FitsDescription, TextsFromTheHeaderKeywords) {
    FitsPicture p =
        picture(16, 1, 1, {},
                {fitsValueCard("TELESCOP", "'C11'"), fitsValueCard("CCD-TEMP", "-10.25"),
                 fitsValueCard("FILTER", "'V'"), fitsValueCard("EXPTIME", "30"), fitsValueCard("EXPOSURE", "45.56")});
    FitsHeader header;
    ASSERT_EQ(ParseFitsHeader(fitsBytes(p), header), FitsHeaderStatus::Ok);
    // EXPOSURE 45.56 is used over EXPTIME 30. Numbers are written with one decimal: -10.25 gives
    // -10.2 and 45.56 gives 45.6. Quoted texts come back with a space on either side.
    FitsDescription d = ReadFitsDescription(header, RecogniseCamera(header));
    EXPECT_EQ(d.telescope, " C11 ");
    EXPECT_EQ(d.temperature, "-10.2");
    EXPECT_EQ(d.filter, " V ");
    EXPECT_EQ(d.exposure, "45.6");

    // The EZCAP QHY8L writes its exposure in milliseconds; without texts the words are "ka".
    p.cards = {fitsValueCard("INSTRUME", "'QHY8L'"), fitsValueCard("DATE", "'2024-01-01'"),
               fitsValueCard("EXPOSURE", "30000")};
    ASSERT_EQ(ParseFitsHeader(fitsBytes(p), header), FitsHeaderStatus::Ok);
    const FitsCamera camera = RecogniseCamera(header);
    // QHY8L is recognised as camera type 21, and its EXPOSURE of 30000 ms is written as 30.0
    // seconds.
    EXPECT_EQ(camera.type, 21);
    d = ReadFitsDescription(header, camera);
    EXPECT_EQ(d.exposure, "30.0");
    EXPECT_EQ(d.telescope, "ka");
    EXPECT_EQ(d.temperature, "ka");
    // Without a FILTER card this camera's filter text is its colour pattern.
    EXPECT_EQ(d.filter, "TRTGTB");

    // A temperature text is read within its card; one that runs into the next card is none (found by fuzzing).
    p.cards = {fitsCard("COMMENT" + std::string(68, ' ') + "Tempe"), fitsCard("rature of chip -12 C")};
    ASSERT_EQ(ParseFitsHeader(fitsBytes(p), header), FitsHeaderStatus::Ok);
    EXPECT_EQ(ReadFitsDescription(header, RecogniseCamera(header)).temperature, "ka");
    p.cards = {fitsCard("COMMENT" + std::string(68, ' ') + "Tempe"), fitsCard("rature")};
    ASSERT_EQ(ParseFitsHeader(fitsBytes(p), header), FitsHeaderStatus::Ok);
    EXPECT_EQ(ReadFitsDescription(header, RecogniseCamera(header)).temperature, "ka");
}

TEST_F(FitsReading, DisplayGainAndOffsetFollowTheMeanOfTheCentre) {
    // An 8 x 8 flat picture has a centre mean equal to its fill. A mean of 20000 pins contrast 0.1
    // and brightness -636, and a mean of 3000 pins 0.2 and -170.
    ASSERT_EQ(read(picture(16, 8, 8, std::vector<double>(64, 20000))), 0);
    EXPECT_EQ(model->m_nMeanValue, 20000);
    EXPECT_FLOAT_EQ(model->m_fContrast, 0.1f);
    EXPECT_EQ(model->m_nBrightness, -636);
    ASSERT_EQ(read(picture(16, 8, 8, std::vector<double>(64, 3000))), 0);
    EXPECT_FLOAT_EQ(model->m_fContrast, 0.2f);
    EXPECT_EQ(model->m_nBrightness, -170);
}

TEST_F(FitsReading, RefusedFilesLeaveThePreviousPicture) {
    // The good picture's 111 and 222 must survive every refused read below.
    ASSERT_EQ(read(picture(16, 2, 1, {111, 222})), 0);
    struct Case {
        FitsPicture picture;
        int result;
        const char* message;
    };
    // The reader takes this COMMENT card's text as the sign of a compressed file.
    FitsPicture compressed = picture(16, 2, 1, {1, 2}, {testing_support::fitsCard("COMMENT Compressed data")});
    FitsPicture eightBit = picture(8, 2, 1, {1, 2});
    FitsPicture cube = picture(16, 2, 1, {1, 2});
    cube.naxis = 3;
    // 5001 and 3501 lie just past the 5000 x 3500 limit.
    FitsPicture wide = picture(16, 5001, 1, {});
    FitsPicture tall = picture(16, 1, 3501, {});
    FitsPicture empty = picture(16, 0, 1, {});
    // 2000 x 2 16-bit samples are 8000 data bytes, of which the last 2000 are cut off.
    FitsPicture truncated = picture(16, 2000, 2, std::vector<double>(4000, 5));
    truncated.cutBytes = 2000;
    const Case cases[] = {
        {compressed, -12, "Compressed Files werden nicht verarbeitet"},
        {eightBit, -3, "Das ist kein FIT mit 16 oder 32 Bit per Pixel"},
        {cube, -4, "NAXIS=3"},
        {wide, -4, "Breit=5001\nHoch=1\nerlaubt sind 5000x3500"},
        {tall, -4, "Breit=1\nHoch=3501\nerlaubt sind 5000x3500"},
        {empty, -4, "Breit=0"},
        {truncated, -5, "kürzer als ihr Header"},
    };
    for (const Case& c : cases) {
        // The message the host is to receive is queued before each read.
        host.answerMessage(c.message);
        EXPECT_EQ(read(c.picture), c.result) << c.message;
        EXPECT_EQ(model->m_anPix[1][0], 111) << c.message;
        EXPECT_EQ(model->m_nWidth, 2) << c.message;
        EXPECT_EQ(model->m_nBitsPerPixel, 16) << c.message;
    }

    host.answerMessage("FIT-Header ohne END-Karte");
    // Three 2880-byte blocks of spaces hold no END card.
    EXPECT_EQ(readFile(folder.write("noend.fit", std::string(2880 * 3, ' '))), -5);
    host.answerMessage("FIT-File existiert nicht");
    EXPECT_EQ(readFile(folder.file("missing.fit")), -1);
    // The missing file gives -1 and still leaves the earlier picture.
    EXPECT_EQ(model->m_anPix[1][1], 222);
}

TEST_F(FitsReading, SixteenBitDecodingMatchesCfitsioPixelForPixel) {
    // An odd width, and more rows than one read of the reader takes.
    constexpr int kWidth = 701, kHeight = 1000;
    std::vector<double> pixels(kWidth * kHeight);
    // The factor 7919 spreads the values over 0..65535, so every bit pattern of a 16-bit sample
    // occurs.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<double>((i * 7919) % 65536);
    ASSERT_EQ(read(picture(16, kWidth, kHeight, pixels), "cross.fit"), 0);

    fitsfile* fits = nullptr;
    int status = 0;
    ASSERT_EQ(fits_open_file(&fits, folder.file("cross.fit").c_str(), READONLY, &status), 0);
    std::vector<unsigned short> values(kWidth * kHeight);
    long first[2] = {1, 1};
    // cfitsio's read with TUSHORT applies BZERO, so values holds the same unsigned samples the
    // reader should produce.
    ASSERT_EQ(
        fits_read_pix(fits, TUSHORT, first, static_cast<long>(values.size()), nullptr, values.data(), nullptr, &status),
        0);
    fits_close_file(fits, &status);
    for (int row = 0; row < kHeight; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            // File row r lands in plane row kHeight - r, and green holds a third of the grey
            // value.
            ASSERT_EQ(model->m_anPix[kHeight - row][x], values[row * kWidth + x]) << x << "," << row;
            ASSERT_EQ(model->m_anPixG[kHeight - row][x], values[row * kWidth + x] / 3) << x << "," << row;
        }
    }
}

// Decoding in bands of rows on several threads gives the planes, the result and the file position of the one
// pass, for every sample kind, both grey layouts, widths narrower than the planes' even width, more bands than
// rows; a file that ends early is decoded in one pass as before.
TEST(FitsBands, DecodeAsTheOnePassDoes) {
    struct Case {
        int bitpix;
        std::optional<double> bzero;
        int width, height;
        FitsLayout layout;
    };
    const Case cases[] = {
        {16, 32768.0, 5000, 67, FitsLayout::Flipped},    {16, 32768.0, 333, 130, FitsLayout::Straight},
        {16, 1000.0, 7, 5, FitsLayout::Flipped},         {32, std::nullopt, 101, 40, FitsLayout::Straight},
        {-32, std::nullopt, 64, 9, FitsLayout::Flipped}, {16, 32768.0, 1, 1, FitsLayout::Flipped},
    };
    testing_support::ScratchFolder folder;
    // The planes have 5002 columns, enough for width 5000 with padding, and 140 rows, enough for
    // the 130-row case plus row 0.
    constexpr int kStride = 5002, kRows = 140;
    constexpr std::size_t kCells = static_cast<std::size_t>(kStride) * kRows;
    for (const Case& c : cases) {
        FitsPicture p;
        p.bitpix = c.bitpix;
        p.bzero = c.bzero;
        p.width = c.width;
        p.height = c.height;
        std::uint32_t seed = 99;
        for (int i = 0; i < c.width * c.height; ++i) {
            // seed >> 15 lies in 0..131071, so after subtracting 3000 the samples range from -3000
            // to 128071.
            seed = seed * 1664525u + 1013904223u;
            p.pixels.push_back(static_cast<double>(seed >> 15) - 3000.0); // some below 0 and above 65535
        }
        const std::string bytes = fitsBytes(p);
        // Cutting 2880 bytes drops the last block, so the data ends early and every decode of that
        // file must report failure.
        for (const std::size_t cut : {std::size_t{0}, std::size_t{2880}}) {
            const std::string path = folder.write("bands.fit", bytes.substr(0, bytes.size() - cut));
            FitsDecoding d;
            d.bitpix = c.bitpix;
            d.naxis1 = c.width;
            d.naxis2 = c.height;
            d.bzero = c.bzero.value_or(0);
            d.layout = c.layout;
            auto decode = [&](int bands, std::vector<std::int32_t>& cells, long& position) {
                // 0x5A5A5A5A marks every cell beforehand, so cells written by one pass but not by
                // another show up in the comparison.
                cells.assign(3 * kCells, 0x5A5A5A5A); // what no decoding writes
                std::vector<std::uint8_t> rowBuffer(kFitsRowBufferBytes);
                std::FILE* file = std::fopen(path.c_str(), "rb");
                FitsHeader header;
                EXPECT_EQ(ReadFitsHeader(file, header), FitsHeaderStatus::Ok);
                // Decoding starts at the data offset that the header read reports.
                std::fseek(file, header.dataStart, SEEK_SET);
                const bool ok = DecodeFitsData(
                    file, d, {cells.data(), cells.data() + kCells, cells.data() + 2 * kCells, kStride, kRows},
                    rowBuffer.data(), bands);
                // The file position after decoding is compared, so banded decoding must leave the
                // file where the one pass does.
                position = std::ftell(file);
                std::fclose(file);
                return ok;
            };
            std::vector<std::int32_t> onePass, banded;
            long onePassAt = 0, bandedAt = 0;
            const bool onePassOk = decode(1, onePass, onePassAt);
            EXPECT_EQ(onePassOk, cut == 0);
            // 200 bands exceeds every height in the cases.
            for (const int bands : {2, 3, 7, 200}) {
                EXPECT_EQ(decode(bands, banded, bandedAt), onePassOk) << c.width << " " << bands;
                EXPECT_EQ(bandedAt, onePassAt) << c.width << " " << bands;
                EXPECT_TRUE(banded == onePass)
                    << c.width << " x " << c.height << " in " << bands << " bands, cut " << cut;
            }
        }
    }
}

// The mean of the centre as its definition sums it, in doubles, on the largest planes with the largest values of
// either sign, and on small ones.
TEST(FitsMean, EqualsTheMeanSummedInDoubles) {
    struct Case {
        int width, height;
        std::uint32_t spread; // values drawn from [-spread, spread)
    };
    // The largest planes, with values spread over the whole int32 range, give sums far beyond 32
    // bits; the 3 x 3 case checks a small centre.
    for (const Case c : {Case{5000, 3500, 0x80000000u}, Case{7, 9, 0x80000000u}, Case{3, 3, 100}}) {
        std::vector<std::int32_t> pix(static_cast<std::size_t>(c.width) * c.height);
        std::uint32_t seed = 5u + c.spread;
        for (std::int32_t& v : pix) {
            seed = seed * 1664525u + 1013904223u;
            // With spread 2^31, seed % 2^32 - 2^31 spans every int32 value.
            v = static_cast<std::int32_t>(static_cast<std::int64_t>(seed % (2ull * c.spread)) - c.spread);
        }
        double sum = 0;
        long count = 0;
        // Every third row and column of the centre half is sampled, starting a quarter in.
        for (int y = c.height / 4; y < 3 * c.height / 4; y += 3)
            for (int x = c.width / 4; x < 3 * c.width / 4; x += 3, ++count)
                sum += pix[static_cast<std::size_t>(y) * c.width + x];
        // The mean is truncated toward zero, and an empty sample gives 0.
        const int want = count ? static_cast<int>(sum / static_cast<double>(count)) : 0;
        EXPECT_EQ(FitsMeanValue(pix.data(), c.width, c.width, c.height), want) << c.width << " x " << c.height;
    }
}
