#include "storage/data_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "console/failure.h"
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

namespace {

std::string out_of_range(std::string_view what, int value, int low, int high) {
    return "** NOT A DATA FILE: " + std::string(what) + " " + std::to_string(value) + " IS NOT IN " +
           std::to_string(low) + " TO " + std::to_string(high) + " **";
}

// Why the header's counts cannot be used, or empty.
std::string header_problem(const Store& s) {
    if (s.record_count < 0) return out_of_range("RECORD COUNT", s.record_count, 0, kRecordLimit);
    if (s.field_count < 0 || s.field_count > kMaxFields) return out_of_range("FIELD COUNT", s.field_count, 0, kMaxFields);
    if (s.field_name_width < 1 || s.field_name_width > kMaxFieldNameWidth)
        return out_of_range("FIELD-NAME WIDTH", s.field_name_width, 1, kMaxFieldNameWidth);
    return {};
}

// Splits the line of field definitions into the field-definition table;
// false unless it holds exactly field-count definitions, each ending in a
// type letter.
bool take_definitions(Store& s, std::string_view line) {
    for (int j = 1; j <= s.field_count; ++j) {
        std::size_t end = line.find(kFieldSeparator);
        if (end == std::string_view::npos) return false;
        std::string_view definition = line.substr(0, end);
        if (!definition.ends_with(",A") && !definition.ends_with(",N")) return false;
        s.field_definitions[static_cast<std::size_t>(j)] = std::string(definition);
        line.remove_prefix(end + 1);
    }
    return line.empty();
}

// The next quoted line, or nothing at the end of the file. Blanks that
// stand alone after the last line end hold no item: the file ends there.
std::optional<std::string> next_line_item(TextFileReader& file) {
    if (file.at_end()) return std::nullopt;
    try {
        return file.read_text();
    } catch (const Failure& failure) {
        if (failure.code != error::InputPastEnd) throw;
        return std::nullopt;
    }
}

}  // namespace

DataFileReading read_data_file(std::string bytes) {
    DataFileReading r;
    Store& s = r.store;
    TextFileReader file(std::move(bytes));
    try {
        r.stored_name = file.read_text();
        s.file_title = file.read_text();
        s.record_count = file.read_integer();
        s.field_count = file.read_integer();
        s.field_name_width = file.read_integer();
    } catch (const Failure& failure) {
        r.problem = failure.code == error::Overflow ? "** NOT A DATA FILE: A NUMBER OF ITS HEADER IS TOO LARGE **"
                                                    : "** NOT A DATA FILE: IT ENDS INSIDE ITS FILE HEADER **";
        return r;
    }
    r.header_read = true;
    if (r.problem = header_problem(s); !r.problem.empty()) return r;

    std::optional<std::string> definitions = next_line_item(file);
    if (!definitions) {
        r.problem = "** NOT A DATA FILE: IT HAS NO LINE OF FIELD DEFINITIONS **";
        return r;
    }
    s.records[0] = std::move(*definitions);
    if (!take_definitions(s, s.records[0])) {
        r.problem = "** NOT A DATA FILE: ITS FIELD DEFINITIONS DO NOT MATCH ITS FIELD COUNT **";
        return r;
    }

    int found = 0;
    for (std::optional<std::string> line; (line = next_line_item(file)); ++found) {
        std::string& record = *line;
        if (record.size() > kMaxRecordLength) {
            r.problem = "** NOT A DATA FILE: RECORD " + std::to_string(found + 1) + " IS LONGER THAN " +
                        std::to_string(kMaxRecordLength) + " CHARACTERS **";
            return r;
        }
        // A double quote comes only from a line that has lost its opening
        // one; SAVE could not write such a record back, so it is damage.
        if (record.find('"') != std::string::npos) {
            r.problem = "** NOT A DATA FILE: RECORD " + std::to_string(found + 1) + " HOLDS A DOUBLE QUOTE **";
            return r;
        }
        if (found < kRecordLimit) s.records[static_cast<std::size_t>(found + 1)] = std::move(record);
    }
    if (found != s.record_count)
        r.notes.push_back("** THE FILE HEADER SAYS " + std::to_string(s.record_count) + " RECORDS, THE FILE HOLDS " +
                          std::to_string(found) + " **");
    if (found > kRecordLimit)
        r.notes.push_back("** ONLY " + std::to_string(kRecordLimit) + " RECORDS FIT: " +
                          std::to_string(found - kRecordLimit) + " RECORD LINES LEFT OUT **");
    s.record_count = std::min(found, kRecordLimit);
    return r;
}

}  // namespace tallybox
