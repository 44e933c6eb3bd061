#include "platform/large_block.h"

#include <sys/mman.h>

namespace platform {

void* AllocateLargeBlock(std::size_t size) noexcept {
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

} // namespace platform
