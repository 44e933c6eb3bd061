#pragma once

// What the processor offers beyond the instructions of every x86-64 processor, for the loops that have a faster
// way on it.

namespace platform {

// Whether the processor runs AVX2 instructions; false on other architectures.
inline bool hasAvx2() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

} // namespace platform
