/*
 * Checks ZeroBlock, a move-only owner of a zero-filled, writable byte block: every asked size is
 * delivered in full, size zero gives an empty block with null data, and moving hands the bytes on
 * and leaves the source empty.
 */
#include "platform/large_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

using platform::ZeroBlock;

bool allZero(const ZeroBlock& block) {
    return std::all_of(block.data(), block.data() + block.size(), [](std::uint8_t b) { return b == 0; });
}

TEST(ZeroBlock, HoldsTheAskedBytesAllZeroAndWritable) {
    // Sizes either side of 4096 and 3 << 21 | 5, which is 6291461 bytes; writing the first and
    // last byte shows the whole range is writable.
    for (std::size_t size : {std::size_t{1}, std::size_t{4095}, std::size_t{4097}, std::size_t{3} << 21 | 5}) {
        ZeroBlock block(size);
        ASSERT_EQ(block.size(), size);
        ASSERT_NE(block.data(), nullptr);
        EXPECT_TRUE(allZero(block)) << size;
        block.data()[0] = 1;
        block.data()[size - 1] = 2;
        EXPECT_EQ(block.data()[size - 1], 2);
    }
    // Size zero gives an empty block with no data pointer.
    const ZeroBlock none(0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.data(), nullptr);
}

TEST(ZeroBlock, MovingHandsTheBytesOnAndLeavesTheSourceEmpty) {
    ZeroBlock a(10000);
    a.data()[9999] = 7;
    ZeroBlock b(std::move(a));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.data(), nullptr);
    ASSERT_EQ(b.size(), 10000u);
    EXPECT_EQ(b.data()[9999], 7);

    ZeroBlock c(3);
    c = std::move(b); // c's own block is given back
    EXPECT_TRUE(b.empty());
    ASSERT_EQ(c.size(), 10000u);
    EXPECT_EQ(c.data()[9999], 7);
    // Assigning a new block brings fresh zero bytes.
    c = ZeroBlock(5);
    EXPECT_EQ(c.size(), 5u);
    EXPECT_TRUE(allZero(c));
    // Assigning empty braces leaves c empty.
    c = {};
    EXPECT_TRUE(c.empty());
}

} // namespace
