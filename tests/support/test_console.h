#pragma once
// A console and a session on the fakes, with the keys scripted up front,
// for tests that call one routine directly rather than a whole run.

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "commands/session.h"
#include "support/fakes.h"

namespace tallybox::testing {

// The keys of a typed text; "\r" is Enter.
std::vector<Key> typed(std::string_view text);
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b);

struct TestConsole {
    explicit TestConsole(std::vector<Key> script = {}) : keys(std::move(script)) {}
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;

    CountingDisplay display;
    ScriptKeys keys;
    CapturedPrinter printer;
    FixedClock clock;
    MemoryFiles files;
    Console console{Devices{display, keys, printer, clock, files}};
    Session session{console};

    Keyboard& kb() { return console.keyboard(); }
    // Line n of the screen (1-based), trailing blanks removed.
    std::string line(int n) { return console.grid().trimmed_line(n); }
    std::vector<std::string> lines(int from, int to);
    // The first screen line that starts with text, or 0.
    int row_of(std::string_view text);
    int row() { return console.grid().cursor_row(); }
    int col() { return console.grid().cursor_col(); }
};

}  // namespace tallybox::testing
