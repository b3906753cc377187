#pragma once
// Drives whole runs of the program with scripted keys. Each look at the
// result runs the program afresh from start-up with every key typed so far,
// until the keys run out or the program ends; the test then reads the
// 80x25 screen, the printer bytes and the record store.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "commands/session.h"
#include "commands/program.h"
#include "support/fakes.h"

namespace tallybox::testing {

inline constexpr Key F1 = Key::function(1);
inline constexpr Key F2 = Key::function(2);
inline constexpr Key F3 = Key::function(3);
inline constexpr Key F10 = Key::function(10);

class ScriptedSession {
public:
    ScriptedSession() = default;
    // A session past structure definition of a new file, at the command prompt.
    static ScriptedSession new_file(std::string_view title, const std::vector<std::string>& fields);

    // Types the characters of text; "\r" is Enter.
    ScriptedSession& type(std::string_view text);
    ScriptedSession& key(Key k);
    ScriptedSession& keys(const std::vector<Key>& ks);
    // A file in the folder when the program starts.
    ScriptedSession& file(const std::string& name, std::string bytes);
    // Every write to the folder fails with the error code.
    ScriptedSession& failing_writes(int code);
    // The printer fails with the error code from its from_write-th write
    // on (counted from 1), for count writes; -1 for all of them.
    ScriptedSession& failing_printer(int code, int from_write, int count = -1);
    // Adds the records through ADD, one line per value, then ends ADD with F10.
    ScriptedSession& add(const std::vector<std::vector<std::string>>& records);

    // Line n of the screen (1-based), trailing blanks removed.
    std::string screen_line(int n);
    std::vector<std::string> screen_lines(int from, int to);
    // Line n exactly, all 80 columns.
    std::string raw_line(int n);
    // What the display showed last (a history page while one is shown):
    // line n exactly, all 80 columns, and whether the cursor showed.
    std::string shown_line(int n);
    bool cursor_shown();
    // Every non-empty line, for failure messages.
    std::string screen_dump();
    int cursor_row();
    int cursor_col();

    const std::string& printer_bytes();
    CapturedPrinter& printer();
    int beeps();
    int warnings();
    Store& store();
    // The folder as the run left it.
    MemoryFiles& files();
    Session& session();

    // True once the program has ended, and how.
    bool ended();
    RunEnd run_end();

private:
    struct Run;
    Run& run();

    std::vector<Key> keys_;
    std::map<std::string, std::string> files_;
    int write_fails_with_ = 0;
    int printer_fails_with_ = 0, printer_fails_from_ = 1, printer_fail_count_ = -1;
    std::shared_ptr<Run> run_;
};

std::vector<std::string> lines(std::initializer_list<std::string> l);

}  // namespace tallybox::testing
