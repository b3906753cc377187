#include "storage/data_file.h"

#include <cstdint>

#include "console/text_file.h"

namespace tallybox {

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Line 1 is read back as two unquoted items, which end at a comma and lose
// their outer blanks; a name or title that would not survive that is
// written between double quotes, which the reader takes whole.
std::string line_one_item(std::string_view text, bool keep_blanks) {
    bool needs_quotes = text.find(',') != std::string_view::npos;
    if (keep_blanks && !text.empty()) needs_quotes = needs_quotes || text.front() == ' ' || text.back() == ' ';
    return needs_quotes ? quoted(text) : std::string(text);
}

}  // namespace

std::string data_file_bytes(const Store& store, std::string_view stored_name) {
    TextFileWriter file;
    Channel& out = file.channel();
    out.text(line_one_item(stored_name, false), Sep::Join);
    out.text(",", Sep::Join);
    out.text(line_one_item(store.file_title, true));

    out.number(static_cast<std::int16_t>(store.record_count), Sep::Join);
    out.number(static_cast<std::int16_t>(store.field_count), Sep::Join);
    out.number(static_cast<std::int16_t>(store.field_name_width));

    std::string definitions;
    for (int j = 1; j <= store.field_count; ++j) {
        definitions += store.field_definitions[static_cast<std::size_t>(j)];
        definitions += kFieldSeparator;
    }
    out.text(quoted(definitions));

    for (int i = 1; i <= store.record_count; ++i) out.text(quoted(store.records[static_cast<std::size_t>(i)]));
    return file.close();
}

}  // namespace tallybox
