#pragma once

// Zero-filled blocks for the large windows, mapped straight from the kernel: pages that are never touched cost
// nothing, and the block is offered transparent huge pages, so that the first touches and the address
// translations of its large planes cost less (where the kernel has none, the advice is ignored).

#include <cstddef>
#include <cstdint>

namespace platform {

// A zero-filled block of at least size bytes; nullptr when there is no memory for it.
void* AllocateLargeBlock(std::size_t size) noexcept;
// Gives back a block of AllocateLargeBlock with the size it was asked for.
void FreeLargeBlock(void* block, std::size_t size) noexcept;

// An owned zero-filled byte block of AllocateLargeBlock, for large buffers of which often only a part is
// written (the display bitmaps): unlike a zero-filled vector it writes none of its bytes when it is made.
class ZeroBlock {
public:
    ZeroBlock() noexcept = default;
    // size bytes, all zero (none for 0); throws std::bad_alloc when there is no memory for them.
    explicit ZeroBlock(std::size_t size);
    ~ZeroBlock() { FreeLargeBlock(data_, size_); }
    ZeroBlock(ZeroBlock&& other) noexcept : data_(other.data_), size_(other.size_) {
        other.data_ = nullptr;
        other.size_ = 0;
    }
    ZeroBlock& operator=(ZeroBlock&& other) noexcept;
    ZeroBlock(const ZeroBlock&) = delete;
    ZeroBlock& operator=(const ZeroBlock&) = delete;

    std::uint8_t* data() noexcept { return data_; }
    const std::uint8_t* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace platform
