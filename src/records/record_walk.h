#pragma once
// The one walk over the records that every listing, search, sum, label run,
// sort and export takes: the records of a range in ascending order, those
// that pass a match when there is one, each split into the field-value
// table as it is reached.

#include <iterator>
#include <optional>

#include "records/match.h"
#include "records/store.h"

namespace tallybox {

// The records a command works on, lower bound to upper bound.
struct RecordRange {
    int lower_bound = 1;
    int upper_bound = 0;
};

// Records 1 to record count.
inline RecordRange all_records(const Store& store) { return {1, store.record_count}; }

class RecordWalk {
public:
    // The records of range (record numbers outside 1 to record count are
    // never reached) that pass match, when one is given; a record is split
    // into all its fields, or into its first `fields` when fewer are asked
    // for and there is no match. The store is read afresh at each step, so
    // a step may change the record it stands on.
    RecordWalk(Store& store, RecordRange range, const Match* match = nullptr, std::optional<int> fields = {});

    class Iterator {
    public:
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        // The number of the record reached.
        int operator*() const { return record_; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return record_ > walk_->last_; }

    private:
        friend class RecordWalk;
        Iterator(const RecordWalk& walk, int from);
        // From record_ on, the first record that passes, split.
        void reach();

        const RecordWalk* walk_ = nullptr;
        int record_ = 0;
    };

    Iterator begin() const { return Iterator(*this, first_); }
    std::default_sentinel_t end() const { return {}; }

private:
    Store& store_;
    int first_, last_;
    const Match* match_;
    int fields_;
};

}  // namespace tallybox
