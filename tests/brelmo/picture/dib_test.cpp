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

} // namespace
