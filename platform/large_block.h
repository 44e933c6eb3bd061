#pragma once

// Zero-filled blocks for the large windows, mapped straight from the kernel: pages that are never touched cost
// nothing, and the block is offered transparent huge pages, so that the first touches and the address
// translations of its large planes cost less (where the kernel has none, the advice is ignored).

#include <cstddef>

namespace platform {

// A zero-filled block of at least size bytes; nullptr when there is no memory for it.
void* AllocateLargeBlock(std::size_t size) noexcept;
// Gives back a block of AllocateLargeBlock with the size it was asked for.
void FreeLargeBlock(void* block, std::size_t size) noexcept;

} // namespace platform
