/*
 * Maps private anonymous memory for large blocks and gives ZeroBlock ownership of it, unmapped on
 * destruction.
 */
#include "platform/large_block.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace platform {

void* AllocateLargeBlock(std::size_t size) noexcept {
    // mmap refuses a length of 0, so one byte is mapped; FreeLargeBlock rounds 0 up alike.
    if (size == 0) size = 1;
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
#if defined(MADV_HUGEPAGE)
    madvise(block, size, MADV_HUGEPAGE); // advice only: a kernel without huge pages refuses it harmlessly
#endif
    return block;
}

void FreeLargeBlock(void* block, std::size_t size) noexcept {
    if (block) munmap(block, size == 0 ? 1 : size);
}

ZeroBlock::ZeroBlock(std::size_t size) {
    if (size == 0) return;
    data_ = static_cast<std::uint8_t*>(AllocateLargeBlock(size));
    if (!data_) throw std::bad_alloc();
    size_ = size;
}

ZeroBlock& ZeroBlock::operator=(ZeroBlock&& other) noexcept {
    // The swaps hand this block to taken, which unmaps it on leaving scope.
    ZeroBlock taken(std::move(other));
    std::swap(data_, taken.data_);
    std::swap(size_, taken.size_);
    return *this;
}

} // namespace platform
