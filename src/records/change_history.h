#pragma once
// The change history: the changes to the record table in the order they
// were made, one entry per command, back to the file as it was loaded or
// defined. Entries before the cursor stand in the table; those after it
// were taken back by UNDO and wait for REDO.

#include <cstddef>
#include <vector>

#include "records/record_change.h"

namespace tallybox {

class ChangeHistory {
public:
    // A change just made. A further change of the command under way joins
    // its entry; any other begins an entry, and ends what REDO could put
    // back.
    void enter(RecordChange change);

    // The command under way is done: its entry takes no further change.
    void end_command() { open_ = false; }

    // The entry UNDO takes back, the cursor moved before it; none when every
    // entry has been taken back.
    RecordChange* step_back();
    // The entry REDO puts back, the cursor moved past it; none when no entry
    // waits to be put back.
    RecordChange* step_forward();

    // The bytes the history takes, itself, its entries and all they hold.
    std::size_t bytes_held() const;

private:
    std::vector<RecordChange> entries_;
    std::size_t cursor_ = 0;
    // Whether the last entry is the command under way's.
    bool open_ = false;
};

}  // namespace tallybox
