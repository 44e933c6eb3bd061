// The picture encoders, read back by Qt's own readers.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <random>
#include <zlib.h>

#include "snapvoy/app/picture_files.h"
#include "snapvoy/core/gif_writer.h"
#include "snapvoy/core/jpeg_writer.h"
#include "snapvoy/core/png_writer.h"
#include "tests/snapvoy/test_pictures.h"
#include "tests/support/png_zlib_reference.h"

using namespace snapvoy;
using snapvoy_test::cornerFixture;
using snapvoy_test::decode;

namespace {

// A single pixel of an uneven colour, so a swapped channel or a broken edge case for tiny pictures
// shows up.
QImage onePixel() {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(12, 200, 77));
    return image;
}

// A failure is reported with its error text, but the bytes are still returned so the calling test
// can go on.
std::vector<std::uint8_t> encoded(const QImage& picture, PictureFormat format) {
    const Encoded result = encodePicture(picture, format);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.bytes;
}

// The offset of the first marker of this kind in a JPEG stream; npos when there is none.
std::size_t findMarker(const std::vector<std::uint8_t>& bytes, std::uint8_t marker) {
    // Starts at 2 to skip the start-of-image marker, and stops one byte early so that bytes[i + 1]
    // exists. The first match is taken; header markers come before the scan data, where JPEG
    // stuffs each 0xFF with a zero byte.
    for (std::size_t i = 2; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xff && bytes[i + 1] == marker) return i;
    return std::string::npos;
}

// The filtered rows of a PNG: its IDAT chunks joined and inflated; empty when the stream is not one valid zlib
// stream of exactly the expected size.
std::vector<std::uint8_t> filteredRows(const std::vector<std::uint8_t>& png, std::size_t expected) {
    std::vector<std::uint8_t> stream;
    // Skips the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, its data and a
    // 4-byte CRC, hence length + 12; the loop stops when fewer than 12 bytes remain.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        // The chunk length is big-endian.
        const std::size_t length =
            static_cast<std::size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT")
            stream.insert(stream.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
        at += length + 12;
    }
    std::vector<std::uint8_t> rows(expected + 1);
    uLongf size = static_cast<uLongf>(rows.size());
    // A stream that inflates short fails the size check, and one that inflates long fails with a
    // buffer error; either way the result is empty.
    if (uncompress(rows.data(), &size, stream.data(), static_cast<uLong>(stream.size())) != Z_OK || size != expected)
        return {};
    rows.resize(size);
    return rows;
}

} // namespace

// Compares the inflated rows of encodePng with those of a zlib-based reference encoder. The filter
// byte of each row must therefore match, and all IDAT data must inflate as one stream.
TEST(Encoders, PngRowsKeepTheirFiltersAndFormOneZlibStream) {
    // Text-like strokes over noise and flat areas, so that every filter type wins some rows.
    std::mt19937 random(4);
    QImage picture(301, 97, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // The top 30 rows are flat, rows 30–59 are random, and the rest is a diagonal ramp.
            const int v = y < 30 ? 200 : y < 60 ? static_cast<int>(random() % 256) : (x * 7 + y * 3) % 256;
            picture.setPixel(x, y, qRgb(v, (v + x) % 256, y % 2 ? 40 : 41));
        }
    // Pixels points into the QImage's memory; the stride is bytesPerLine counted in 32-bit words.
    const Pixels pixels{picture.width(), picture.height(), picture.bytesPerLine() / 4,
                        reinterpret_cast<const std::uint32_t*>(picture.constBits())};
    // Three bytes per pixel plus one filter byte per row: (3 × 301 + 1) × 97 = 87688.
    const std::size_t size = (3 * static_cast<std::size_t>(picture.width()) + 1) * picture.height();
    const std::vector<std::uint8_t> rows = filteredRows(encodePng(pixels).bytes, size);
    // An inflate failure yields an empty vector; the assertion stops the test before comparing.
    ASSERT_EQ(rows.size(), size);
    EXPECT_EQ(rows, filteredRows(snapvoy_test::encodePngWithZlib(pixels).bytes, size));
}

TEST(Encoders, PngAndBmpGiveBackEveryPixel) {
    // PNG and BMP are lossless, so both pictures must come back pixel for pixel.
    for (const QImage& picture : {cornerFixture(), onePixel()})
        for (auto [format, name] : {std::pair{PictureFormat::Png, "PNG"}, std::pair{PictureFormat::Bmp, "BMP"}}) {
            const std::vector<std::uint8_t> bytes = encoded(picture, format);
            EXPECT_TRUE(snapvoy_test::samePixels(decode(bytes, name), picture)) << name << " " << picture.width();
        }
}

TEST(Encoders, BmpOfACaptureHas24BitsPerPixel) {
    const std::vector<std::uint8_t> bytes = encoded(cornerFixture(), PictureFormat::Bmp);
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes[0], 'B');
    // Bytes 28–29 hold the bits-per-pixel field of the BMP info header, little-endian.
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 24);
}

TEST(Encoders, JpegIsBaselineOfThreeComponentsAtQuality90) {
    const QImage picture = cornerFixture();
    const std::vector<std::uint8_t> bytes = encoded(picture, PictureFormat::Jpeg);
    // 0xC0 marks a baseline frame and 0xC2 a progressive one.
    const std::size_t sof0 = findMarker(bytes, 0xc0);
    ASSERT_NE(sof0, std::string::npos) << "no baseline frame";
    EXPECT_EQ(findMarker(bytes, 0xc2), std::string::npos) << "progressive";
    // After the marker (2 bytes), length (2), precision (1), height (2) and width (2), offset 9
    // holds the component count.
    EXPECT_EQ(bytes[sof0 + 9], 3) << "components";
    // The luminance table is the standard one scaled to quality 90; its first entries in zigzag order:
    const std::size_t dqt = findMarker(bytes, 0xdb);
    ASSERT_NE(dqt, std::string::npos);
    // The byte after the marker and length holds precision and table id; 0 means 8-bit table 0.
    EXPECT_EQ(bytes[dqt + 4], 0) << "8-bit table 0";
    const std::vector<std::uint8_t> first(bytes.begin() + dqt + 5, bytes.begin() + dqt + 13);
    // Quality 90 scales the standard table to 20 % with rounding, e.g. 16 → 3 and 11 → 2.
    EXPECT_EQ(first, (std::vector<std::uint8_t>{3, 2, 2, 3, 2, 2, 3, 3}));

    const QImage back = decode(bytes, "JPEG");
    ASSERT_EQ(back.size(), picture.size());
    // Saturated patches on an odd grid cost some levels in any JPEG: no more than in Qt's own at quality 90.
    QByteArray reference;
    QBuffer buffer(&reference);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPEG", 90));
    // Qt's own JPEG at quality 90 sets the bound: the mean error may be at most half a level
    // higher and the largest at most 8 higher, with the mean under 6 regardless.
    const snapvoy_test::Difference qt = snapvoy_test::difference(QImage::fromData(reference, "JPEG"), picture);
    const snapvoy_test::Difference d = snapvoy_test::difference(back, picture);
    EXPECT_LT(d.mean, 6.0);
    EXPECT_LE(d.mean, qt.mean + 0.5);
    EXPECT_LE(d.largest, qt.largest + 8);
    // The middle of each corner patch keeps its colour within a few levels.
    for (QPoint p : {QPoint(2, 2), QPoint(34, 2), QPoint(2, 20)}) {
        // The summed channel difference at each patch centre must stay at or below 24.
        const QRgb was = picture.pixel(p), is = back.pixel(p);
        EXPECT_LE(
            std::abs(qRed(was) - qRed(is)) + std::abs(qGreen(was) - qGreen(is)) + std::abs(qBlue(was) - qBlue(is)), 24)
            << p.x() << "," << p.y();
    }
    // A 1 x 1 picture still fills one coded block; its largest error may be at most 6.
    const QImage one = decode(encoded(onePixel(), PictureFormat::Jpeg), "JPEG");
    ASSERT_EQ(one.size(), QSize(1, 1));
    EXPECT_LE(snapvoy_test::difference(one, onePixel()).largest, 6);
}

// A GIF palette holds up to 256 colours, so each picture here must come back exactly.
TEST(Encoders, GifKeepsPicturesOf256ColoursOrFewerExactly) {
    QImage uniform(5, 3, QImage::Format_RGB32);
    uniform.fill(qRgb(1, 2, 3));
    QImage twoColours = cornerFixture();
    for (int y = 0; y < twoColours.height(); ++y)
        for (int x = 0; x < twoColours.width(); ++x)
            twoColours.setPixel(x, y, (x * 3 + y) % 5 < 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    QImage all256 = cornerFixture();
    for (int y = 0; y < all256.height(); ++y)
        for (int x = 0; x < all256.width(); ++x) {
            // The index wraps at 256, giving up to 256 distinct colours.
            const int i = (x + y * 37) % 256;
            all256.setPixel(x, y, qRgb(i, 255 - i, i * 7 & 255));
        }
    // Noise over a palette of 256 colours: the code table fills and is cleared many times.
    QImage noise(512, 512, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            const int i = static_cast<int>(random() % 256);
            // Every colour is a function of i alone, so the noise has at most 256 colours.
            noise.setPixel(x, y, qRgb(i, (i * 37) & 255, (i * 101) & 255));
        }
    for (const QImage& picture : {uniform, onePixel(), twoColours, all256, noise}) {
        const QImage back = decode(encoded(picture, PictureFormat::Gif), "GIF");
        // decode gives a null image when Qt cannot read a GIF, so this is checked before the pixel
        // comparison.
        ASSERT_FALSE(back.isNull()) << "Qt's GIF reader is missing or refused the file, " << picture.width() << " wide";
        EXPECT_TRUE(snapvoy_test::samePixels(back, picture)) << picture.width() << " x " << picture.height();
    }
}

// Far more than 256 colours must be quantised: the mean difference must stay under 6 and the
// largest at or below 32.
TEST(Encoders, GifOfThousandsOfColoursStaysWithinTheQuantisationError) {
    QImage gradient(256, 96, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x) gradient.setPixel(x, y, qRgb(x, y * 8 / 3, (x + 3 * y) & 255));
    const QImage back = decode(encoded(gradient, PictureFormat::Gif), "GIF");
    ASSERT_FALSE(back.isNull());
    const snapvoy_test::Difference d = snapvoy_test::difference(back, gradient);
    EXPECT_LT(d.mean, 6.0);
    EXPECT_LE(d.largest, 32);
}

TEST(Encoders, RefuseWhatTheirFormatCannotHold) {
    // A side over 65535 does not fit a GIF; the pixels themselves are never read.
    std::vector<std::uint32_t> row(70000, 0xff000000u);
    const Pixels wide{70000, 1, 70000, row.data()};
    EXPECT_FALSE(encodeGif(wide).ok());
    EXPECT_FALSE(encodeJpeg(wide).ok());
    // A null QImage must be refused by every format.
    for (PictureFormat format : {PictureFormat::Jpeg, PictureFormat::Png, PictureFormat::Gif, PictureFormat::Bmp})
        EXPECT_FALSE(encodePicture(QImage(), format).ok());
}
