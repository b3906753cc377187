#include <cstdint>
#include <optional>
#include <string>

#include "commands/commands.h"
#include "commands/field_number_list.h"
#include "commands/record_display.h"
#include "commands/session.h"
#include "commands/value_entry.h"

namespace tallybox {

namespace {

constexpr std::string_view kStopWord = "STOP";

// The value of field j, asked until it passes the entry tests; nothing at
// the stop word. After a refusal the value is typed again at the start of
// the next line, without the field prompt.
std::optional<std::string> read_value(Session& s, int j) {
    Channel& screen = s.screen();
    screen.text(s.store.field_definitions[static_cast<std::size_t>(j)], Sep::Join);
    screen.text(": ", Sep::Join);
    for (;;) {
        std::string value = s.keyboard().line_input("");
        if (value.empty()) value = " ";
        if (value == kStopWord) return std::nullopt;
        if (s.store.numeric(j) && !numeric_entry(value)) {
            s.console.beep();
            screen.text("** Enter NUMERIC information ONLY **");
            continue;
        }
        if (refuse_unsaveable_value(s, value)) continue;
        return value;
    }
}

// Builds record n from typed values, asking the whole record again while it
// does not fit in a record string; false at the stop word.
bool enter_record(Session& s, int n, std::string& record) {
    Channel& screen = s.screen();
    for (;;) {
        record.clear();
        write_record_header(screen, n);
        screen.text("-----");
        bool fits = true;
        for (int j = 1; fits && j <= s.store.field_count; ++j) {
            std::optional<std::string> value = read_value(s, j);
            if (!value) return false;
            fits = append_value(record, *value);
        }
        if (fits) return true;
        screen.text("** RECORD LENGTH EXCEEDED; Re-enter RECORD **");
    }
}

}  // namespace

void add_records(Session& s) {
    Store& store = s.store;
    Channel& screen = s.screen();
    // Without fields every record would be empty and the entry endless.
    if (refuse_fieldless_file(s)) return;
    int added = 0;
    s.keyboard().set_function_key(10, "STOP\r");
    screen.text("Begin entry; press <F10> or enter 'STOP' to end addition.");
    for (;;) {
        if (store.record_count >= kRecordLimit) {
            screen.text("** FILE IS FULL: " + std::to_string(kRecordLimit) + " RECORDS **");
            break;
        }
        const int n = store.record_count + 1;
        std::string record;
        if (!enter_record(s, n, record)) break;
        store.append_record(std::move(record));
        ++added;
        screen.blank_line();
    }
    screen.text("END OF ADDITION");
    screen.number(static_cast<std::int16_t>(added), Sep::Join);
    screen.text(" RECORDS ADDED");
}

}  // namespace tallybox
