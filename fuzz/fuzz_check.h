#pragma once
// A broken rule inside a fuzz target: says which, then aborts so that
// libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tallybox::fuzz {

inline void require(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "broken rule: %s\n", what.c_str());
    std::abort();
}

}  // namespace tallybox::fuzz
