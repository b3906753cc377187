/*
 * Works out the free text space by subtracting the lengths of the session's texts from a fixed
 * size, then shows it with the record count and the time.
 */
#include "commands/free.h"

#include <string>

#include "commands/commands.h"
#include "commands/session.h"

namespace tallybox {

namespace {

// Counts characters in use, not the capacity the strings have reserved.
template <class Table>
std::size_t bytes_of(const Table& texts) {
    std::size_t n = 0;
    for (const std::string& text : texts) n += text.size();
    return n;
}

}  // namespace

std::size_t free_text_bytes(const Session& s) {
    const Store& store = s.store;
    std::size_t used = bytes_of(store.records) + bytes_of(store.field_definitions) + bytes_of(store.field_values) +
                       store.file_title.size() + store.file_name.size();
    for (int n = 1; n <= 10; ++n) used += s.console.keyboard().function_key(n).size();
    // Both sizes are unsigned, so a plain subtraction would wrap round to a huge number once the
    // texts outgrow the store; 0 is given instead.
    return used < kTextStoreSize ? kTextStoreSize - used : 0;
}

void show_free_space(Session& s) {
    Channel& screen = s.screen();
    screen.text("Displaying free MEMORY allocations:");
    screen.blank_line();
    screen.number(static_cast<double>(free_text_bytes(s)), Sep::Join);
    screen.text(" bytes CHARACTER space,");
    screen.number(static_cast<std::int16_t>(s.store.record_count), Sep::Join);
    screen.text("records used.");
    const DateTime now = s.console.clock().now();
    screen.text(date_text(now), Sep::Zone);
    screen.text(time_text(now));
    screen.blank_line();
}

}  // namespace tallybox
