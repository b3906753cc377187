#include <algorithm>
#include <cstdint>

#include "commands/commands.h"
#include "commands/record_display.h"
#include "commands/record_selection.h"
#include "commands/session.h"
#include "records/record_walk.h"

namespace tallybox {

namespace {

constexpr std::string_view kQuestion = "Is this the right record?";

// The record to copy, asked until it names a record; 0 (Enter alone) ends DUP.
int ask_record(Session& s) {
    for (;;) {
        const int n = s.keyboard().input_integer("Enter RECORD to be DUPLICATED");
        if (n >= 0 && n <= s.store.record_count) return n;
        refuse_record_number(s);
    }
}

// Shows record n as LIST shows it and asks until "Y" or "N"; every other
// key repeats the question behind the last one.
bool confirmed(Session& s, int n) {
    for (int i : RecordWalk(s.store, {n, n})) show_record(s, i, Output::Screen);
    Channel& screen = s.screen();
    for (;;) {
        screen.text(kQuestion, Sep::Join);
        const unsigned char key = s.keyboard().key_input();
        if (key == 'Y') {
            screen.text("Y");
            return true;
        }
        if (key == 'N') return false;
    }
}

// The number of copies, asked again while it is negative.
int ask_copies(Session& s) {
    for (;;) {
        const int c = s.keyboard().input_integer("Enter NUMBER of copies wanted");
        if (c >= 0) return c;
        s.console.beep();
        s.screen().text("** NUMBER OF COPIES MUST NOT BE NEGATIVE **");
    }
}

// Appends copies of record n up to the record limit, and says so when the
// table could not take all of them.
void append_copies(Session& s, int n, int wanted) {
    Store& store = s.store;
    const int made = std::min(wanted, kRecordLimit - store.record_count);
    if (made > 0) store.copy_record(n, made);
    if (made < wanted) {
        Channel& screen = s.screen();
        screen.text("** FILE IS FULL: ONLY", Sep::Join);
        screen.number(static_cast<std::int16_t>(made), Sep::Join);
        screen.text(" COPIES MADE **");
    }
}

}  // namespace

void dup_record(Session& s) {
    Channel& screen = s.screen();
    for (;;) {
        s.console.clear_screen();
        screen.text("DUPlicate routine. This will replicate ONE record N times");
        screen.text("Press ENTER to ABORT.");
        screen.blank_line();
        // No number could name a record, and Enter alone would be the only way out.
        if (s.store.record_count == 0) {
            s.console.beep();
            screen.text("FILE IS EMPTY");
            return;
        }
        const int n = ask_record(s);
        if (n == 0) return;
        if (!confirmed(s, n)) continue;
        append_copies(s, n, ask_copies(s));
        screen.text("Done.");
        return;
    }
}

}  // namespace tallybox
