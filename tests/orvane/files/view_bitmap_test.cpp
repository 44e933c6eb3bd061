#include "orvane/files/view_bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace orvane;

namespace {

std::uint32_t At32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(k)]);
    return v;
}

// The packed byte of picture row y that holds columns 8 * byte .. 8 * byte + 7.
unsigned char Packed(const std::string& bmp, int y, int byte) {
    return static_cast<unsigned char>(
        bmp[62 + static_cast<std::size_t>(kBmpHeight - 1 - y) * 176 + static_cast<std::size_t>(byte)]);
}

} // namespace

TEST(ViewBitmap, HeaderAndPacking) {
    platform::RgbPicture picture{kBmpPaintWidth, kBmpHeight, {}};
    picture.rgb.assign(static_cast<std::size_t>(kBmpPaintWidth) * kBmpHeight * 3, 255);
    auto set = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* p =
            &picture.rgb[(static_cast<std::size_t>(y) * kBmpPaintWidth + static_cast<std::size_t>(x)) * 3];
        p[0] = r, p[1] = g, p[2] = b;
    };
    set(0, 0, 0, 0, 0);     // top left corner black
    set(1407, 0, 0, 0, 0);  // last painted column
    set(0, 923, 255, 0, 0); // pure red is a mark, not background
    set(1399, 923, 254, 255, 255);
    set(1400, 5, 0, 0, 0); // beyond the declared width, still packed
    set(1403, 5, 10, 10, 10);

    const std::string bmp = PackViewBmp(picture);
    ASSERT_EQ(bmp.size(), static_cast<std::size_t>(kBmpFileSize));
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    const std::uint32_t expected[][2] = {{2, 162686}, {6, 0},  {10, 62},     {14, 40},         {18, 1400},
                                         {22, 924},   {30, 0}, {34, 162624}, {54, 0x00000000}, {58, 0x00FFFFFF}};
    for (const auto& [at, value] : expected) EXPECT_EQ(At32(bmp, at), value) << at;
    EXPECT_EQ(At32(bmp, 26), 0x00010001u); // one plane, one bit

    EXPECT_EQ(Packed(bmp, 0, 0), 0x7F);
    EXPECT_EQ(Packed(bmp, 0, 175), 0xFE);
    EXPECT_EQ(Packed(bmp, 923, 0), 0x7F);
    EXPECT_EQ(Packed(bmp, 923, 174), 0xFE); // column 1399: the last bit of byte 174
    EXPECT_EQ(Packed(bmp, 5, 175), 0x6F);   // columns 1400 and 1403
    EXPECT_EQ(Packed(bmp, 400, 88), 0xFF);
    // The bottom row is stored first.
    EXPECT_EQ(static_cast<unsigned char>(bmp[62]), 0x7F);

    // A smaller picture: what it does not cover is white.
    const std::string small = PackViewBmp({2, 1, {0, 0, 0, 255, 255, 255}});
    EXPECT_EQ(Packed(small, 0, 0), 0x7F);
    EXPECT_EQ(Packed(small, 1, 0), 0xFF);
}
