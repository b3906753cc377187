/*
 * Answers with text: the first broken rule met, or an empty string when there is none. One check
 * reads the store as it stands in memory. The other writes it as the bytes of a data file, reads
 * those back and compares the two stores piece by piece. Both stop at the first difference, so the
 * order of their tests decides which fault is told.
 */
#include "support/store_invariants.h"

#include <algorithm>

#include "storage/data_file.h"
#include "storage/data_file_reading.h"

namespace tallybox::testing {

namespace {
std::string slot(int i) { return "record " + std::to_string(i) + ": "; }
}  // namespace

// The counts come first because the field count then limits the loop over the definitions; an
// unbounded one would index past them.
std::string store_fault(const Store& s, bool records_built) {
    if (s.record_count < 0 || s.record_count > kRecordLimit)
        return "record count " + std::to_string(s.record_count) + " is outside 0..301";
    if (s.field_count < 0 || s.field_count > kMaxFields)
        return "field count " + std::to_string(s.field_count) + " is outside 0..21";
    for (int j = 1; j <= s.field_count; ++j) {
        const std::string& d = s.field_definitions[static_cast<std::size_t>(j)];
        if (!d.ends_with(",A") && !d.ends_with(",N")) return "field " + std::to_string(j) + " has no type: " + d;
    }
    // Runs to the limit, not to the record count, so that text left behind a removed record is
    // found: with a count of 3, anything in slot 4 is a fault.
    for (int i = 1; i <= kRecordLimit; ++i) {
        const std::string& r = s.records[static_cast<std::size_t>(i)];
        if (i > s.record_count) {
            if (!r.empty()) return slot(i) + "a record above the record count: " + r;
            continue;
        }
        if (r.size() > kMaxRecordLength) return slot(i) + std::to_string(r.size()) + " characters";
        // The separators have a lower limit only. With two fields, SMITH~42 holds one and is a
        // fault, while SMITH~4~2~ holds three and passes.
        auto separators = std::count(r.begin(), r.end(), kFieldSeparator);
        if (records_built && separators < s.field_count)
            return slot(i) + "only " + std::to_string(separators) + " separators: " + r;
    }
    return {};
}

std::string round_trip_fault(const Store& s, const std::string& stored_name) {
    const std::string bytes = data_file_bytes(s, stored_name);
    DataFileReading back = read_data_file(bytes);
    if (!back.problem.empty()) return "the saved file does not load: " + back.problem;
    // A note is a fault here even though the file loads: a file just written should give the
    // reader nothing to remark on.
    if (!back.notes.empty()) return "the saved file loads with a note: " + back.notes.front();
    const Store& b = back.store;
    if (b.file_title != s.file_title) return "title " + s.file_title + " comes back as " + b.file_title;
    // Both stores must agree on the counts before the loops below, which index the two by the
    // counts of the first.
    if (b.record_count != s.record_count || b.field_count != s.field_count ||
        b.field_name_width != s.field_name_width)
        return "the counts of the file header come back changed";
    for (int j = 1; j <= s.field_count; ++j)
        if (b.field_definitions[static_cast<std::size_t>(j)] != s.field_definitions[static_cast<std::size_t>(j)])
            return "field " + std::to_string(j) + " comes back changed";
    for (int i = 1; i <= s.record_count; ++i)
        if (b.records[static_cast<std::size_t>(i)] != s.records[static_cast<std::size_t>(i)])
            return slot(i) + s.records[static_cast<std::size_t>(i)] + " comes back as " +
                   b.records[static_cast<std::size_t>(i)];
    // The stored name is shown by LOAD and dropped, so only the store counts.
    if (data_file_bytes(b, stored_name) != bytes) return "the loaded store saves to other bytes";
    return {};
}

}  // namespace tallybox::testing
