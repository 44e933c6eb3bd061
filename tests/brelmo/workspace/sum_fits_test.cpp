// The FITS file the picture window writes ("Save as FIT", and the stacked sum): cfitsio and fitsverify accept
// it, it holds the planes' values (16 bits, or 32 where they go beyond) and the source's cards and file time, and
// brelmo reads back the same picture, wherever the source's layout put it in the planes.

#include <gtest/gtest.h>

#include <fitsio.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/picture/sum_fits.h"
#include "platform/files.h"
#include "tests/support/brelmo_window.h"
#include "tests/support/fits_writer.h"
#include "tests/support/picture_bytes.h"

using namespace brelmo;

namespace {

constexpr int kWidth = 37, kHeight = 23;
constexpr std::int64_t kSourceTime = 1700000000;

class SumFits : public testing_support::StartedBrelmo {
protected:
    void openSource() {
        testing_support::FitsPicture p;
        p.width = kWidth;
        p.height = kHeight;
        for (int i = 0; i < kWidth * kHeight; ++i) p.pixels.push_back(1000 + (i * 37) % 5000);
        p.cards = {testing_support::fitsCard("DATE-OBS= '2024-03-01T21:05:13'"),
                   testing_support::fitsCard("OBJECT  = 'M 13    '"),
                   testing_support::fitsCard("CHECKSUM= 'abcdefghijklmnop'")};
        const std::string source = folder.write("m13.fit", testing_support::fitsBytes(p));
        ASSERT_TRUE(platform::setFileModifiedTime(source, kSourceTime));
        host.answerFileDialog({source});
        ASSERT_TRUE(app.routeCommand(kFileOpenFit));
        ASSERT_EQ(view().m_nNaxis2, kHeight);
    }
};

} // namespace

TEST_F(SumFits, SavedPictureIsValidFitsWithClampedPlanesCardsAndTime) {
    openSource();
    CBrelmoView& v = view();
    v.m_anPix[1][0] = 65535;    // file row NAXIS2
    v.m_anPix[kHeight][5] = -7; // file row 1
    std::filesystem::create_directories(folder.path() + "out");
    const std::string target = folder.path() + "out/sum.fit";
    host.answerFileDialog({target});
    host.answerMessage("", target, platform::IDOK);
    ASSERT_TRUE(app.routeCommand(kFileSaveAsFit));
    host.verifyDone();
    EXPECT_EQ(platform::fileModifiedTime(target), kSourceTime);
    EXPECT_FALSE(platform::fileExists(target + ".tmp"));

    fitsfile* f = nullptr;
    int status = 0;
    ASSERT_EQ(fits_open_file(&f, target.c_str(), READONLY, &status), 0);
    int bitpix = 0, naxis = 0;
    long sizes[2] = {};
    fits_get_img_param(f, 2, &bitpix, &naxis, sizes, &status);
    EXPECT_EQ(bitpix, 16);
    EXPECT_EQ(sizes[0], kWidth);
    EXPECT_EQ(sizes[1], kHeight);
    char date[80] = {};
    fits_read_key(f, TSTRING, "DATE-OBS", date, nullptr, &status);
    EXPECT_STREQ(date, "2024-03-01T21:05:13");
    std::vector<long> values(kWidth * kHeight);
    long first[2] = {1, 1};
    fits_read_pix(f, TLONG, first, kWidth * kHeight, nullptr, values.data(), nullptr, &status);
    EXPECT_EQ(status, 0);
    fits_close_file(f, &status);
    for (int row = 1; row <= kHeight; ++row)
        for (int x = 0; x < kWidth; ++x) {
            const long expected = std::clamp<long>(v.m_anPix[kHeight + 1 - row][x], 0, 65535);
            ASSERT_EQ(values[static_cast<std::size_t>((row - 1) * kWidth + x)], expected) << row << " " << x;
        }

    const std::string verify = "fitsverify -q '" + target + "' > '" + folder.path() + "verify.txt' 2>&1";
    EXPECT_EQ(std::system(verify.c_str()), 0) << platform::readWholeFile(folder.path() + "verify.txt").value_or("");

    // Read back by brelmo: the same planes.
    const std::vector<std::int32_t> row1(v.m_anPix[1], v.m_anPix[1] + kWidth);
    const std::vector<std::int32_t> rowLast(v.m_anPix[kHeight], v.m_anPix[kHeight] + kWidth);
    host.answerFileDialog({target});
    ASSERT_TRUE(app.routeCommand(kFileOpenFit));
    EXPECT_EQ(v.m_anPix[1][0], 65535);
    EXPECT_EQ(v.m_anPix[kHeight][5], 0);
    for (int x = 1; x < kWidth; ++x) EXPECT_EQ(v.m_anPix[1][x], row1[static_cast<std::size_t>(x)]);
    for (int x = 6; x < kWidth; ++x) EXPECT_EQ(v.m_anPix[kHeight][x], rowLast[static_cast<std::size_t>(x)]);
}

TEST_F(SumFits, OtherPicturesAndUnwritablePlacesAreRefused) {
    // No picture: no name is asked for.
    host.answerMessage("Es muss mindestens ein Bild geladen sein", "Abbruch", platform::IDOK);
    ASSERT_TRUE(app.routeCommand(kFileSaveAsFit));
    EXPECT_TRUE(host.fileDialogs().empty());
    openSource();
    host.answerFileDialog({folder.path() + "missing/folder/x.fit"});
    host.answerMessage("FIT-Datei kann nicht geschrieben werden:\n" + folder.path() + "missing/folder/x.fit\n");
    ASSERT_TRUE(app.routeCommand(kFileSaveAsFit));
    host.verifyDone();
}

// Written and read back, a picture comes back as it was shown, whichever rows and columns its reader filled:
// grey pictures read bottom-up (row 0 empty, odd widths padded), unflipped ones (QHY9, floating point) and the
// colour cameras' cells (columns 0 and 1 empty); values beyond 16 bits come back too.
TEST_F(SumFits, EveryLayoutComesBackAsItWasShown) {
    struct Case {
        const char* name;
        int bitpix;
        std::vector<std::string> cards;
        int top, left; // where the reader puts the picture's top left pixel
        int scale;     // values from scale x 100 to scale x 20099
    };
    const std::string date = testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'");
    const Case cases[] = {
        {"grey", 16, {date}, 1, 0, 1},
        {"qhy9", 16, {date, testing_support::fitsValueCard("INSTRUME", "'QHY9'")}, 0, 0, 1},
        {"float", -32, {date}, 0, 0, 1},
        {"thirtytwo", 32, {date}, 1, 0, 9},
        {"qhy8", 16, {date, testing_support::fitsValueCard("INSTRUME", "'QHY8'")}, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FitsPicture p;
        p.bitpix = c.bitpix;
        if (c.bitpix != 16) p.bzero.reset();
        p.width = 31;
        p.height = 12;
        for (int i = 0; i < p.width * p.height; ++i) p.pixels.push_back(c.scale * (100 + i * 53 % 20000));
        p.cards = c.cards;
        host.answerFileDialog({folder.write(std::string(c.name) + ".fit", testing_support::fitsBytes(p))});
        ASSERT_TRUE(app.routeCommand(kFileOpenFit));
        const CBrelmoView& v = view();
        const int width = v.m_nNaxis1, height = v.m_nNaxis2;
        std::vector<std::int32_t> shown;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width && c.left + x < v.m_nWidth; ++x)
                shown.push_back(v.m_anPix[c.top + y][c.left + x]);

        const std::string sum = folder.path() + c.name + "_SUM.fit";
        host.answerMessage("", sum, platform::IDOK);
        view().WriteSumFits(sum);
        host.answerFileDialog({sum});
        ASSERT_TRUE(app.routeCommand(kFileOpenFit));
        host.verifyDone();
        EXPECT_EQ(v.m_nBitpix, c.scale > 1 ? 32 : 16);
        std::vector<std::int32_t> back;
        for (int y = 0; y < v.m_nNaxis2; ++y)
            for (int x = 0; x < v.m_nNaxis1; ++x) back.push_back(v.m_anPix[1 + y][x]);
        EXPECT_EQ(back, shown);
    }
}

TEST(SumFitsFormat, BlocksAndCardsOfTheWrittenFile) {
    std::vector<std::int32_t> plane(4 * 3, 100);
    std::string header = testing_support::fitsCard("SIMPLE  =                    T") +
                         testing_support::fitsCard("NAXIS1  =                 5000") +
                         testing_support::fitsCard("TELESCOP= 'C14'") + testing_support::fitsCard("END");
    const std::string bytes = FormatSumFits(header, plane.data() + 4, 4, 4, 2);
    ASSERT_EQ(bytes.size(), 2u * 2880);
    EXPECT_EQ(bytes.find("NAXIS1  =                    4"), 3u * 80);
    EXPECT_EQ(bytes.find("NAXIS1  =                 5000"), std::string::npos);
    EXPECT_EQ(bytes.find("TELESCOP= 'C14'"), 7u * 80);
    EXPECT_EQ(bytes.substr(8 * 80, 3), "END");
    // 100 - 32768 = 0x8064, big-endian.
    EXPECT_EQ(static_cast<unsigned char>(bytes[2880]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2881]), 0x64);
}

// "Save as FIT" writes a picture only under the cards of its own FITS file: a BMP or JPEG opened after a 16-bit
// FITS picture is refused as a fresh window's would be, and after Close File nothing is written at all.
TEST_F(SumFits, PicturesWithoutCardsOfTheirOwnAreRefused) {
    const std::string target = folder.path() + "out.fit";
    for (const bool jpeg : {false, true}) {
        openSource();
        if (jpeg) {
            host.answerFileDialog({folder.write("m13.jpg", testing_support::jpegBytes(16, 8))});
            host.answerMessage("."); // the file date of the picture
            ASSERT_TRUE(app.routeCommand(kFileOpenJpg));
        } else {
            host.answerFileDialog(
                {folder.write("m13.bmp", testing_support::bmpBytes(8, 8, 8, [](int, int) { return 9u; }))});
            ASSERT_TRUE(app.routeCommand(kFileOpenBmp));
        }
        ASSERT_EQ(view().m_bPictureLoaded, 1);
        host.answerFileDialog({target});
        host.answerMessage("Die aktuelle Datei ist kein 16 Bit FIT-File", "Abbruch", platform::IDOK);
        ASSERT_TRUE(app.routeCommand(kFileSaveAsFit));
        EXPECT_FALSE(platform::fileExists(target)) << (jpeg ? "JPEG" : "BMP");
        std::remove(folder.file("m13.bmp").c_str());
    }

    openSource();
    ASSERT_TRUE(app.routeCommand(kCloseFile));
    const std::size_t dialogs = host.fileDialogs().size();
    host.answerMessage("Es muss mindestens ein Bild geladen sein", "Abbruch", platform::IDOK);
    ASSERT_TRUE(app.routeCommand(kFileSaveAsFit));
    EXPECT_EQ(host.fileDialogs().size(), dialogs);
    EXPECT_FALSE(platform::fileExists(target));
    host.verifyDone();
}
