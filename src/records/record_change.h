#pragma once
// One command's change to the record table, kept so that UNDO can take it
// back and REDO put it back. A change keeps only what the table does not
// hold while it stands as it is: the records a DELETE took out, the text a
// CHANGE replaced, the order a SORT left, and after an UNDO the records an
// ADD had put in. It never keeps a copy of the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tallybox {

struct Store;

// Records put into or taken out of the slots from first on, the records
// after them moving up or down. `out` holds them while they are out of the
// table, and is empty while they stand in it.
struct SlotRun {
    std::uint16_t first = 0;
    std::uint16_t count = 0;
    std::vector<std::string> out;
};

// ADD: the records it appended.
struct Addition : SlotRun {};

// DELETE: the records it removed.
struct Deletion : SlotRun {};

// CHANGE: the part of each record that it retyped. A record string holds
// at most 255 characters, so a place in it fits in a byte.
struct RecordEdit {
    std::uint16_t slot = 0;
    // The record holds `length` characters from `at` on where it held (or,
    // after an UNDO, will hold again) `other`; the text around them is the
    // same before and after the edit.
    std::uint8_t at = 0;
    std::uint8_t length = 0;
    std::string other;
};
struct Editing {
    std::vector<RecordEdit> edits;
};

// SORT: for each slot of the new order from 1 on, the slot its record
// came from.
struct Sorting {
    std::vector<std::uint16_t> from;
    std::uint8_t field = 0;
    bool by_last_word = false;
};

// DUP: count copies of the record in slot source, appended from slot first.
// Nothing of the record is kept: whenever they are put back, the record
// stands in its slot as it did when they were made.
struct Duplication {
    std::uint16_t source = 0;
    std::uint16_t first = 0;
    std::uint16_t count = 0;
};

using RecordChange = std::variant<Addition, Editing, Deletion, Sorting, Duplication>;

// What a change did, for the line that tells of its undoing.
struct ChangeSummary {
    enum class Kind { Addition, Editing, Deletion, Sorting, Duplication };
    Kind kind = Kind::Addition;
    // The records added, changed, removed or sorted, or the copies made.
    int records = 0;
    // SORT's field and whether its last word was the key.
    int field = 0;
    bool by_last_word = false;
};

// The change made again to the table as it stood before it (REDO), and
// taken back from the table as it stood after it (UNDO).
void redo(Store& store, RecordChange& change);
void undo(Store& store, RecordChange& change);

ChangeSummary summary(const RecordChange& change);

// Folds more, a further change of the same command, into change; false when
// the two are of kinds that cannot make one change.
bool fold(RecordChange& change, RecordChange& more);

// The bytes the change takes beyond its own size: the capacity of its
// vectors and of every string kept outside the string itself.
std::size_t bytes_held(const RecordChange& change);

}  // namespace tallybox
