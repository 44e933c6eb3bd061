#pragma once

// Pages of address space the process holds: a window's large block shows here when it is not given back.

#include <cstdio>

namespace testing_support {

inline long MappedPages() {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages;
}

} // namespace testing_support
