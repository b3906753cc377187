#include "commands/record_selection.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "commands/session.h"

namespace tallybox {

namespace {

// Mode "O": both bounds on the typed record; nothing when no such record.
// A number below 1 names no record either, so it is refused like one above.
std::optional<RecordRange> ask_one(Session& s) {
    const int n = s.keyboard().input_integer("WHICH ONE");
    if (n < 1 || n > s.store.record_count) return std::nullopt;
    return RecordRange{n, n};
}

// Mode "R": asks both bounds until the upper one is not below the lower one;
// nothing as soon as a bound lies beyond the last record.
std::optional<RecordRange> ask_range(Session& s) {
    Keyboard& keyboard = s.keyboard();
    const int count = s.store.record_count;
    for (;;) {
        const int lower = std::max<int>(1, keyboard.input_integer("Enter LOWER BOUND "));
        if (lower > count) return std::nullopt;
        const int upper = keyboard.input_integer("Enter UPPER BOUND ");
        if (upper > count) return std::nullopt;
        if (lower <= upper) return RecordRange{lower, upper};
        s.console.beep();
        s.screen().text("** ERROR: UPPER BOUND < LOWER BOUND; Enter AGAIN **");
    }
}

}  // namespace

void refuse_record_number(Session& s) {
    s.console.beep();
    Channel& screen = s.screen();
    screen.text("This file has ONLY ", Sep::Join);
    screen.number(static_cast<std::int16_t>(s.store.record_count), Sep::Join);
    screen.text(" RECORDS");
}

std::optional<RecordRange> select_records(Session& s) {
    if (s.store.record_count == 0) {
        s.screen().text("FILE IS EMPTY");
        return std::nullopt;
    }
    for (;;) {
        const std::string mode = s.keyboard().line_input("Enter MODE: A(ALL), O(ONE), R(RANGE) ");
        if (mode == "A") return RecordRange{1, s.store.record_count};
        if (mode == "O" || mode == "R") {
            if (std::optional<RecordRange> range = mode == "O" ? ask_one(s) : ask_range(s)) return range;
            refuse_record_number(s);
            continue;
        }
        s.console.beep();
        s.screen().text("** ILLEGAL ENTRY; Enter AGAIN **");
    }
}

std::optional<RecordRange> select_titled_records(Session& s) {
    s.screen().text(s.store.file_title);
    return select_records(s);
}

}  // namespace tallybox
