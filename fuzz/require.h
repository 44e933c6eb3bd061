#pragma once

// The check of every fuzz target: a broken promise of a reader ends the run as a crash does, so that libFuzzer
// keeps the input that broke it.

#include <cstdlib>

inline void Require(bool condition) {
    if (!condition) std::abort();
}
