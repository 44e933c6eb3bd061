// The display bitmap's bits and working buffer come from zero pages instead of zero-filled vectors: the bytes
// a caller sees stay those of the vectors.

#include "brelmo/picture/dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using brelmo::CDib;

TEST(DibBuffer, GrowsAndKeepsItsBytesAsAZeroFilledVectorDid) {
    struct Step {
        std::size_t asked;
        std::size_t writeAt; // a byte written after the request, within it
        std::uint8_t value;
    };
    const std::vector<Step> steps = {{0, 0, 0},       {100, 99, 1}, {50, 10, 2},
                                     {5000, 4999, 3}, {20, 0, 4},   {CDib::kBufferBytes + 9, 123456, 5},
                                     {7000, 6999, 6}};
    CDib dib;
    std::vector<std::uint8_t> reference; // the buffer as a vector resized to the largest request so far
    for (const Step& s : steps) {
        const std::size_t bytes = std::min(s.asked, CDib::kBufferBytes);
        if (reference.size() < bytes) reference.resize(bytes);
        std::uint8_t* buffer = dib.Buffer(s.asked);
        ASSERT_EQ(dib.BufferSize(), reference.size()) << s.asked;
        if (bytes > 0) {
            buffer[s.writeAt] = s.value;
            reference[s.writeAt] = s.value;
        }
        ASSERT_TRUE(std::equal(reference.begin(), reference.end(), buffer)) << s.asked;
    }
}

TEST(DibDisplaySection, IsBlackUntilRowsAreCopiedInAndBlackAgainWhenMadeAnew) {
    CDib dib;
    dib.CreateDisplaySection(3, 5); // rows of 15 bytes padded to 16
    ASSERT_EQ(dib.ImageSize(), 48u);
    EXPECT_TRUE(std::all_of(dib.Bits(), dib.Bits() + 48, [](std::uint8_t b) { return b == 0; }));

    std::uint8_t* buffer = dib.Buffer(45);
    for (int i = 0; i < 45; ++i) buffer[i] = static_cast<std::uint8_t>(i + 1);
    dib.CopyBitsIn(true, 5, 2, 1); // buffer row 1 only: the bitmap's middle row
    std::vector<std::uint8_t> expected(48, 0);
    for (int i = 0; i < 15; ++i) expected[16 + i] = static_cast<std::uint8_t>(15 + i + 1);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), dib.Bits()));

    CDib other;
    other.CreateDisplaySection(1, 1);
    dib.Swap(other);
    EXPECT_EQ(dib.ImageSize(), 4u);
    ASSERT_EQ(other.ImageSize(), 48u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), other.Bits()));

    other.CreateDisplaySection(3, 5);
    EXPECT_TRUE(std::all_of(other.Bits(), other.Bits() + 48, [](std::uint8_t b) { return b == 0; }));
    other.Clear();
    EXPECT_EQ(other.GetSize(), (platform::Size{0, 0}));
    EXPECT_EQ(other.Bits(), nullptr);
}

// A large copy runs in bands of rows side by side: every row lands bottom-up where one pass puts it, grey buffer
// bytes fill all three bytes of a pixel, rows before firstRow and the fill bytes stay as they were.
TEST(DibDisplaySection, LargeCopiesInPutEveryRowInItsPlace) {
    constexpr int kWidth = 2501, kHeight = 420, kFirst = 3;
    for (const bool colour : {true, false}) {
        CDib dib;
        dib.CreateDisplaySection(kHeight, kWidth);
        const std::size_t stride = dib.RowStride();
        const int bytes = colour ? 3 : 1;
        std::uint8_t* buffer = dib.Buffer(static_cast<std::size_t>(kWidth) * kHeight * bytes);
        for (std::size_t i = 0; i < static_cast<std::size_t>(kWidth) * kHeight * bytes; ++i)
            buffer[i] = static_cast<std::uint8_t>(i * 7 + i / 5000);
        dib.CopyBitsIn(colour, kWidth, kHeight, kFirst);
        std::vector<std::uint8_t> expected(stride * kHeight, 0);
        for (int y = kFirst; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    expected[(kHeight - 1 - y) * stride + 3 * x + c] =
                        buffer[(static_cast<std::size_t>(y) * kWidth + x) * bytes + (colour ? c : 0)];
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), dib.Bits())) << colour;
    }
}

} // namespace
