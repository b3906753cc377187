#include <cstdint>
#include <string>

#include "commands/commands.h"
#include "commands/session.h"
#include "records/match.h"

namespace tallybox {

void count_records(Session& s) {
    const std::string text = s.keyboard().input_text("COUNT - ENTER STRING TO SEARCH FOR");
    const Store& store = s.store;
    // The record strings are searched in place, never split, so a text may
    // span two fields with the separator between them.
    std::int16_t matches = 0;
    for (int i = 1; i <= store.record_count; ++i)
        if (occurs(text, store.records[static_cast<std::size_t>(i)])) ++matches;
    Channel& screen = s.screen();
    if (matches == 0) {
        screen.text("No matches");
        return;
    }
    screen.number(matches, Sep::Join);
    screen.text("RECORDS MATCHED.");
}

}  // namespace tallybox
