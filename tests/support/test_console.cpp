/*
 * Turns text into key scripts and reads or searches the fake screen for tests of single routines.
 */
#include "support/test_console.h"

namespace tallybox::testing {

std::vector<Key> typed(std::string_view text) {
    std::vector<Key> keys;
    for (unsigned char ch : text) keys.push_back(Key::character(ch));
    return keys;
}

// Takes a by value so it can grow and be returned, which lets several scripts be chained.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> TestConsole::lines(int from, int to) {
    std::vector<std::string> result;
    for (int n = from; n <= to; ++n) result.push_back(line(n));
    return result;
}

int TestConsole::row_of(std::string_view text) {
    // Rows count from 1, leaving 0 free to mean no match.
    for (int n = 1; n <= ScreenGrid::kRows; ++n)
        if (console.grid().line(n).starts_with(text)) return n;
    return 0;
}

}  // namespace tallybox::testing
