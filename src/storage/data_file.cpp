#include "storage/data_file.h"

#include <cstdint>

#include "console/text_file.h"

namespace tallybox {

namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A line of one item between double quotes, written in three pieces so
// that no copy of a record is made.
void quoted_line(TextFileWriter& out, std::string_view text) {
    out.text("\"");
    out.text(text);
    out.text("\"");
    out.end_line();
}

// Line 1 is read back as two unquoted items, which end at a comma or a
// line end and lose their outer blanks; a name or title that would
// not survive that (a loaded title may hold a line end) is written between
// double quotes, which the reader takes whole.
std::string line_one_item(std::string_view text, bool keep_blanks) {
    bool needs_quotes = text.find_first_of(",\r\n") != std::string_view::npos;
    if (keep_blanks && !text.empty()) needs_quotes = needs_quotes || text.front() == ' ' || text.back() == ' ';
    return needs_quotes ? quoted(text) : std::string(text);
}

}  // namespace

std::string data_file_name(std::string typed) {
    if (extension_assumed(typed)) typed += "." + std::string(kDataExtension);
    return typed;
}

std::string backup_file_name(std::string_view name) {
    const std::size_t base = name.find_last_of("/:") + 1;  // npos + 1 is 0
    const std::size_t dot = name.rfind('.');
    std::string_view kept = name;
    if (dot != std::string_view::npos && dot > base) {
        const std::string_view ext = name.substr(dot + 1);
        const bool bak = ext.size() == 3 && (ext[0] | 0x20) == 'b' && (ext[1] | 0x20) == 'a' && (ext[2] | 0x20) == 'k';
        if (!bak) kept = name.substr(0, dot);
    }
    return std::string(kept) + ".BAK";
}

std::string data_file_bytes(const Store& store, std::string_view stored_name) {
    TextFileWriter file;
    // The whole file in one piece from the start: grown line by line, a
    // full file's bytes were copied over again and again.
    std::size_t size = stored_name.size() + store.file_title.size() + 32;
    for (int j = 1; j <= store.field_count; ++j) size += store.field_definitions[static_cast<std::size_t>(j)].size() + 1;
    for (int i = 1; i <= store.record_count; ++i) size += store.records[static_cast<std::size_t>(i)].size() + 4;
    file.reserve(size);
    file.text(line_one_item(stored_name, false));
    file.text(",");
    file.text(line_one_item(store.file_title, true));
    file.end_line();

    file.number(static_cast<std::int16_t>(store.record_count));
    file.number(static_cast<std::int16_t>(store.field_count));
    file.number(static_cast<std::int16_t>(store.field_name_width));
    file.end_line();

    std::string definitions;
    for (int j = 1; j <= store.field_count; ++j) {
        definitions += store.field_definitions[static_cast<std::size_t>(j)];
        definitions += kFieldSeparator;
    }
    quoted_line(file, definitions);

    for (int i = 1; i <= store.record_count; ++i) quoted_line(file, store.records[static_cast<std::size_t>(i)]);
    return file.close();
}

}  // namespace tallybox
