#include "records/record_selection.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "session.h"

namespace tallybox {

namespace {

// Mode "O": both bounds on the typed record; false when no such record. A
// number below 1 names no record either, so it is refused like one above.
bool ask_one(Session& s) {
    const int n = s.keyboard().input_integer("WHICH ONE");
    if (n < 1 || n > s.store.record_count) return false;
    s.lower_bound = s.upper_bound = n;
    return true;
}

// Mode "R": asks both bounds until the upper one is not below the lower one;
// false as soon as a bound lies beyond the last record.
bool ask_range(Session& s) {
    Keyboard& keyboard = s.keyboard();
    const int count = s.store.record_count;
    for (;;) {
        const int lower = std::max<int>(1, keyboard.input_integer("Enter LOWER BOUND "));
        if (lower > count) return false;
        const int upper = keyboard.input_integer("Enter UPPER BOUND ");
        if (upper > count) return false;
        if (lower <= upper) {
            s.lower_bound = lower;
            s.upper_bound = upper;
            return true;
        }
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

bool select_records(Session& s) {
    if (s.store.record_count == 0) {
        s.screen().text("FILE IS EMPTY");
        return false;
    }
    for (;;) {
        const std::string mode = s.keyboard().line_input("Enter MODE: A(ALL), O(ONE), R(RANGE) ");
        if (mode == "A") {
            s.lower_bound = 1;
            s.upper_bound = s.store.record_count;
            return true;
        }
        if (mode == "O" || mode == "R") {
            if (mode == "O" ? ask_one(s) : ask_range(s)) return true;
            refuse_record_number(s);
            continue;
        }
        s.console.beep();
        s.screen().text("** ILLEGAL ENTRY; Enter AGAIN **");
    }
}

}  // namespace tallybox
